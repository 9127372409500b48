// The battle-room window's own controls: the mode selector over the offered modes, the result
// lists' pages, the room-size check and the host's menu on the room grid with its confirmation.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "battle_room_fixture.h"
#include "ui/smessage_panel.h"

namespace control_events_test {
namespace {

// A row counts offered modes only, so the handler has to skip mode 1: row 1 is mode 2 and row 2 is
// mode 3. The caption is text 958 plus the mode, and the first map is 38 plus the mode.
TEST_F(BattleRoomTest, TheModeSelectorCountsOnlyOfferedModes) {
    s->RefreshBattleRoomList(-1);
    struct Case {
        int row, mode;
        const char* text;
    };
    // Offered are rows 0, 2 and 3; a row past them takes mode 0, whose row the refreshed list shows.
    const Case cases[] = {{1, 2, "T960"}, {5, 0, "T958"}, {-1, 0, "T958"}, {3, 0, "T958"}, {2, 3, "T961"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Show(*s, 0x1000020);
        // The pop-up is opened and the caption emptied before each pick, so the outcome of an
        // earlier pick cannot pass for this one.
        SetTextOf(*s, 0x1000000, "");
        Report(0x1000030, c.row);
        EXPECT_EQ(s->m_nBattleRoomKind, c.mode);
        EXPECT_FALSE(IsShown(0x1000020));
        EXPECT_EQ(TextAt(0x1000000), c.text);
        EXPECT_EQ(Rows(0x1000031).front(), "Map" + std::to_string(38 + c.mode));
        EXPECT_EQ(TextAt(17701), "Map" + std::to_string(38 + c.mode));
    }
    // The other selectors show the picked row.
    Report(0x1000033, 1);
    EXPECT_EQ(TextAt(0x1000003), "20 T79");
    // Unlike the mode selector, which falls back to mode 0, this one ignores a row past its end
    // and keeps the second time, 20.
    Report(0x1000033, 9);
    EXPECT_EQ(TextAt(0x1000003), "20 T79");
}

TEST_F(BattleRoomTest, AResultListMovesToItsSecondPageOnlyPastTwelveNames) {
    // Both sides share one array, 24 names each and 12 to a page, and a first byte that is not
    // zero marks an entry as taken. Twelve names fill page 0 exactly; entry 12 is the first that
    // needs page 1.
    for (int i = 0; i < 12; ++i) Room().Results[i][0] = 'a';
    Report(17796, 0);
    Report(17796, 0);
    EXPECT_EQ(s->m_nBattleResultPages[0], 0);
    Room().Results[12][0] = 'a';
    Report(17796, 0);
    Report(17796, 0);
    EXPECT_EQ(s->m_nBattleResultPages[0], 1);
    Report(17795, 0);
    Report(17795, 0);
    EXPECT_EQ(s->m_nBattleResultPages[0], 0);
    // Entries 24 to 36 are thirteen names of the second side, enough for its second page.
    for (int i = 24; i < 37; ++i) Room().Results[i][0] = 'b';
    Report(17799, 0);
    Report(17798, 0);
    // The arguments are page and side. Every press fills the list again, even one that could not
    // move the page, so eight presses leave eight calls.
    EXPECT_EQ(s->fills, (std::vector<std::string>{"FillBattleResultList(0,0)", "FillBattleResultList(0,0)",
                                                  "FillBattleResultList(1,0)", "FillBattleResultList(1,0)",
                                                  "FillBattleResultList(0,0)", "FillBattleResultList(0,0)",
                                                  "FillBattleResultList(1,1)", "FillBattleResultList(0,1)"}));
}

TEST_F(BattleRoomTest, TheRoomSizeCheckAsksBelowAFullRoom) {
    struct Case {
        int mode, group, size;
        bool asks;
    };
    const Case cases[] = {{1, 0, 3, false}, {1, 0, 2, true}, {0, 0, 2, true},
                          {0, 0, 3, false}, {2, 6, 2, true}, {1, 0, 9, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.group << " " << c.size);
        ForgetNotice();
        box->Show(0);
        // A purpose of 21760 left from an earlier case would hide a box that failed to open.
        box->m_nPurpose = -1;
        const int rows = system_list->m_sCount;
        s->m_nBattleRoomKind = c.mode;
        g_nServerGroup = c.group;
        // Of the sizes tried only 3 passes without a question; 9 asks just as 2 does.
        Header()[38] = static_cast<uint8_t>(c.size);
        Report(21760, 0);
        if (c.asks) {
            EXPECT_EQ(box->GetPurpose(), 21760);
            EXPECT_TRUE(box->m_bVisible);
            EXPECT_EQ(std::string(box->m_pLines[0]->GetText()), "T1785");
            EXPECT_EQ(system_list->m_sCount, rows);
        } else {
            EXPECT_FALSE(box->m_bVisible);
            EXPECT_EQ(Notice(), "T1800");
            EXPECT_EQ(s->m_pNoticePanel->m_nDuration, 1000);
            EXPECT_EQ(system_list->m_sCount, rows + 1);
        }
    }
}

TEST_F(BattleRoomTest, TheHostsRightReleaseOnAnotherMemberOpensItsMenu) {
    // The own character sits in slot 0 and the next line makes slot 0 the host, which the menu
    // requires.
    InRoom(3, 0);
    Header()[40] = 0;
    Member(7, "Bo");
    s->m_nCursorX = 100;
    s->m_nCursorY = 50;
    SPanel* menu = Window(17841, false);
    s->m_pBattleRoomDlg = menu;
    // State 4 is the right button's release. List 17752 is row 1 of the grid, and with six columns
    // to a row its column 1 is slot 1 * 6 + 1 = 7.
    ListOf(17752)->m_nButtonState = 4;
    Report(17752, 1);
    EXPECT_TRUE(menu->m_bVisible);
    EXPECT_EQ(menu->m_sX, 102);
    EXPECT_EQ(menu->m_sY, 52);
    EXPECT_EQ(s->m_nBattleRoomSelected, 7);

    Report(17842, 0);
    EXPECT_FALSE(menu->m_bVisible);
    EXPECT_EQ(box->GetPurpose(), 17751);
    EXPECT_EQ(box->m_nValue, 7);
    EXPECT_EQ(std::string(box->m_pLines[0]->GetText()), "T723");
    EXPECT_EQ(std::string(box->m_pLines[1]->GetText()), "Bo");
    // The answer moves member 7 of room 3.
    s->OnMessageBoxOk();
    // The first value packs the room into the low six bits and the member above them: 3 + 7 * 64 =
    // 451. The second is the member alone.
    ExpectOne(0x2012, Body(20).At<int32_t>(12, 3 | 7 << 6).At<int32_t>(16, 7));
    Report(17843, 0);
    EXPECT_EQ(box->GetPurpose(), 17755);
    EXPECT_EQ(std::string(box->m_pLines[0]->GetText()), "T722");

    // Without the menu the confirmation opens at once.
    s->m_pBattleRoomDlg = nullptr;
    box->m_nPurpose = -1;
    Report(17752, 1);
    EXPECT_EQ(box->GetPurpose(), 17751);
    EXPECT_EQ(box->m_nValue, 7);

    struct Refused {
        const char* why;
        int row, column, action, own, master;
    };
    // Each case breaks one condition of the release that worked above, so a failure points to the
    // check that is missing.
    const Refused refused[] = {
        {"not the host", 1, 1, 4, 0, 1}, {"the own entry", 0, 0, 4, 0, 0}, {"an empty entry", 1, 2, 4, 0, 0},
        {"row 8", 8, 0, 4, 0, 0},        {"column 6", 1, 6, 4, 0, 0},      {"a left release", 1, 1, 2, 0, 0},
    };
    s->m_pBattleRoomDlg = menu;
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.why);
        box->m_nPurpose = -1;
        box->Show(0);
        menu->Show(0);
        Room().nOwnSlot = r.own;
        Header()[40] = static_cast<uint8_t>(r.master);
        // The grid has eight lists, 17751 to 17758, so row 8 has none to set. For the same reason
        // the cell handler is called directly instead of through a control's event.
        if (r.row < 8) ListOf(17751 + r.row)->m_nButtonState = r.action;
        EXPECT_EQ(s->OnRoomGridCell(r.row, r.column), 0);
        EXPECT_FALSE(menu->m_bVisible);
        EXPECT_EQ(box->GetPurpose(), -1);
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(BattleRoomTest, TheTwoAsksOpenTheirBoxes) {
    Report(17818, 0);
    EXPECT_EQ(box->GetPurpose(), 17818);
    EXPECT_EQ(std::string(box->m_pLines[0]->GetText()), "T1000");
    // No entry chosen: the menu only closes.
    s->m_nBattleRoomSelected = -1;
    box->m_nPurpose = -1;
    Report(17843, 0);
    EXPECT_EQ(box->GetPurpose(), -1);
}

}  // namespace
}  // namespace control_events_test
