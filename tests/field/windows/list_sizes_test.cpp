// The chat and system lists grow by their size steps over the full interface and sit on the menu
// bar or above the bottom by the screen's width, the windows hanging on them follow, the minimap
// window is laid out by its scale class, and a zone notice takes one or two system rows, cut at a
// blank and never inside a double-byte character.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/options.h"
#include "data/strdef_table.h"
#include "field/core/interface_build_fixture.h"
#include "platform/text/code_page.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"

namespace field_windows_test {
namespace {

class ListSizes : public field_core_test::InterfaceBuildTest {
protected:
    void TearDown() override {
        g_fInterfaceScale = 1.0f;
        StrDefTable[2268][0] = '\0';
        platform::text::SetActiveCodePage(1252);
        InterfaceBuildTest::TearDown();
    }
    std::pair<int, int> At(int id) {
        SControl* c = Find(id);
        return {c->m_sX, c->m_sY};
    }
    std::pair<int, int> Size(int id) {
        SControl* c = Find(id);
        return {c->m_sW, c->m_sH};
    }
    SListBox* List(int id) { return dynamic_cast<SListBox*>(Find(id)); }
};

TEST_F(ListSizes, TheStepsGiveTheListsTheirRowsAndHeights) {
    Build();
    struct Case {
        int step, chat_rows, system_rows;
    };
    for (const Case& c : {Case{0, 5, 4}, Case{12, 77, 52}, Case{40, 77, 52}, Case{-1, 5, 4}}) {
        world->SetChatListSize(c.step);
        world->SetSystemListSize(c.step);
        EXPECT_EQ(List(8224)->m_nVisibleRows, c.chat_rows) << c.step;
        EXPECT_EQ(Find(8224)->m_sH, 17 * c.chat_rows) << c.step;
        EXPECT_EQ(Find(8194)->m_sH, 17 * c.chat_rows + 34) << c.step;
        EXPECT_EQ(At(8198), (std::pair{0, 17 * c.chat_rows})) << c.step;
        EXPECT_EQ(List(8221)->m_nVisibleRows, c.system_rows) << c.step;
        EXPECT_EQ(Find(8221)->m_sH, 17 * c.system_rows) << c.step;
        EXPECT_EQ(At(8223), (std::pair{0, 17 * c.system_rows})) << c.step;
    }
}

TEST_F(ListSizes, NarrowScreensHangTheListsOnTheBarWideOnesSetThemAboveTheBottom) {
    for (int width : {1440, 1441}) {
        SetScreen(width, 900);
        Build();
        world->SetChatListSize(1);
        world->SetSystemListSize(1);
        SControl* bar = Find(8193);
        SControl* chat = Find(8194);
        SControl* system = Find(8221);
        if (width == 1440) {
            EXPECT_EQ(chat->m_sY, bar->m_sY - chat->m_sH);
            EXPECT_EQ(system->m_sY, bar->m_sY - system->m_sH - 20);
        } else {
            EXPECT_EQ(chat->m_sY, 900 - chat->m_sH - 10);
            EXPECT_EQ(system->m_sY, 900 - system->m_sH - 10);
        }
        EXPECT_EQ(chat->m_sX, 0);
        EXPECT_EQ(system->m_sX, width - system->m_sW);
        // The countdown panel hangs over the system list.
        EXPECT_EQ(At(18645), (std::pair<int, int>{system->m_sX, system->m_sY - 35})) << width;
    }
}

TEST_F(ListSizes, TheMinimapWindowIsLaidOutByItsScaleClass) {
    Build();
    SControl* window = Find(11777);
    g_fInterfaceScale = 1.5f;
    window->SetPosition(100, 100);
    world->LayoutMinimapWindow();
    EXPECT_EQ(Size(11777), (std::pair{217, 243}));
    EXPECT_EQ(At(11790), (std::pair{180, 155}));
    EXPECT_EQ(At(11778), (std::pair{0, 30}));
    EXPECT_EQ(Size(11778), (std::pair{217, 217}));

    // Small, away from the right edge and within 40 pixels of it.
    g_fInterfaceScale = 1.0f;
    world->LayoutMinimapWindow();
    EXPECT_EQ(At(11790), (std::pair{121, 94}));
    window->SetPosition(1024 - 145 - 40, 100);
    world->LayoutMinimapWindow();
    EXPECT_EQ(At(11790), (std::pair{-18, 95}));

    // Beyond the bottom it moves up.
    window->SetPosition(100, 700);
    world->LayoutMinimapWindow();
    EXPECT_EQ(window->m_sY, 768 - 162 - 11);
}

TEST_F(ListSizes, AZoneNoticeTakesOneRowBelowFiftyBytesAndTwoCutAtABlankFromThere) {
    Build();
    SListBox* system = List(8221);
    auto notice = [&](const std::string& text) {
        std::snprintf(StrDefTable[2268], kStrDefLength, "%s", text.c_str());
        const int before = system->m_sCount;
        world->ShowZoneNoticeA();
        std::vector<std::string> rows;
        for (int i = before; i < system->m_sCount; ++i) rows.push_back(system->GetItem(i)->GetText());
        return rows;
    };
    const std::string forty_nine(49, 'a');
    EXPECT_EQ(notice(forty_nine), std::vector<std::string>{forty_nine});
    // 50 bytes: the search starts at 27 and finds the blank at 30.
    const std::string fifty = std::string(30, 'a') + " " + std::string(19, 'b');
    EXPECT_EQ(notice(fifty), (std::vector<std::string>{std::string(30, 'a'), " " + std::string(19, 'b')}));
    // No blank near the middle: cut at the start, one byte back where a double-byte character
    // would be split.
    platform::text::SetActiveCodePage(949);
    std::string wide(26, 'a');
    for (int i = 0; i < 12; ++i) wide += "\xB0\xA1";
    const std::vector<std::string> rows = notice(wide);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].size(), 26u);
    EXPECT_EQ(rows[0] + rows[1], wide);
}

}  // namespace
}  // namespace field_windows_test
