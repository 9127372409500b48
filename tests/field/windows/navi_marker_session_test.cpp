// The navigation panel as a player meets it: the sample client enters the world against the
// scripted servers (SDL offscreen, GL on Mesa, loopback); the server reports the sample quest
// (0x3031) and the navigation button shows, its list holding the quest's record and four empty
// rows (with the map's first region laid around the character); the window opens
// and picks the record; the server reports the quest done and the ground marker moves to the NPC that
// completes it; the server removes the quest (0x302F) and the button goes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/map_tables.h"
#include "field/core/field_scene.h"
#include "support/world_session.h"
#include "support/writers/table_writers.h"
#include "ui/navigation_rows.h"
#include "ui/slist_box.h"

namespace field_windows_test {
namespace {

using test_support::WorldSession;
namespace input = test_support::sdl_input;

// 0x3031's body: the quest id at +12, the done flag at +40.
std::vector<uint8_t> QuestUpdate(int16_t quest, uint8_t done) {
    std::vector<uint8_t> body(32, 0);
    std::memcpy(body.data(), &quest, sizeof(quest));
    body[40 - 12] = done;
    return body;
}

void CentreOf(SControl* pControl, int nRow, int* x, int* y) {
    pControl->GetAbsolutePosition(x, y);
    auto* list = dynamic_cast<SListBox*>(pControl);
    if (list == nullptr) {
        *x += pControl->m_sW / 2;
        *y += pControl->m_sH / 2;
        return;
    }
    const int height = list->m_nVisibleRows > 0 ? list->m_sH / list->m_nVisibleRows : 0;
    *x += list->m_sW / 2;
    *y += height * nRow + height / 2;
}

TEST(NaviMarkerSession, TheServersQuestMessagesDriveThePanelAndItsMarker) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    enum { kSettle, kReported, kOpened, kPicked, kDone, kRemoved } phase = kSettle;
    DWORD since = 0;
    std::string failure;
    std::vector<int> rows;
    int shownAfterReport = -1;
    int targetAfterPick = -2;
    float markerX = 0, markerZ = 0;
    bool markerOn = false;
    int shownAfterRemoval = -1;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        const auto elapsed = static_cast<int32_t>(now - since);
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        SControl* button = world.ControlById(22469);
        auto* list = dynamic_cast<SListBox*>(world.ControlById(22468));
        int x = 0, y = 0;
        switch (phase) {
            case kSettle:
                if (elapsed < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled)
                    return elapsed < 60000;
                if (button == nullptr || list == nullptr) {
                    failure = "no navigation button or list";
                    return false;
                }
                // The navigation button shows only inside the first two map regions; the sample map
                // has none, so region 0 is laid around the character here.
                g_MapRegionRect[0] = MapRect{1024, 1024, 3072, 3072};
                session.SendToClient(0x3031, QuestUpdate(test_support::kSampleQuestId, 0));
                next(kReported);
                return true;
            case kReported:
                if (elapsed < 600) return true;
                shownAfterReport = button->m_bVisible;
                for (int i = 0; i < list->m_sCount; ++i)
                    rows.push_back(dynamic_cast<SListBoxNaviListItem*>(list->GetItem(i))->m_sEntry);
                // The window opens as the button's toggle opens it.
                if (world.m_pNaviWnd != nullptr) world.m_pNaviWnd->Show(1);
                next(kOpened);
                return true;
            case kOpened:
                if (elapsed < 400) return true;
                if (world.m_pNaviWnd == nullptr || world.m_pNaviWnd->m_bVisible == 0) {
                    failure = "the navigation window did not open";
                    return false;
                }
                CentreOf(list, 0, &x, &y);
                input::Click(x, y);
                next(kPicked);
                return true;
            case kPicked:
                if (elapsed < 400) return true;
                targetAfterPick = world.m_sNaviEntry;
                session.SendToClient(0x3031, QuestUpdate(test_support::kSampleQuestId, 1));
                next(kDone);
                return true;
            case kDone:
                if (elapsed < 600) return true;
                markerX = world.m_fMarkerX;
                markerZ = world.m_fMarkerZ;
                // The sample has no effect definitions, so the marker is told by its flag.
                markerOn = world.m_bNaviMarker == 1;
                {
                    std::vector<uint8_t> body(4, 0);
                    const int16_t quest = test_support::kSampleQuestId;
                    std::memcpy(body.data(), &quest, sizeof(quest));
                    session.SendToClient(0x302F, body);
                }
                next(kRemoved);
                return true;
            case kRemoved:
                if (elapsed < 600) return true;
                shownAfterRemoval = button->m_bVisible;
                return false;
        }
        return false;
    });
    g_MapRegionRect[0] = MapRect{};
    ASSERT_EQ(failure, "");
    ASSERT_TRUE(entered) << "state " << session.final_state;
    EXPECT_EQ(shownAfterReport, 1);
    EXPECT_EQ(rows, (std::vector<int>{0, -1, -1, -1, -1}));
    EXPECT_EQ(targetAfterPick, 0);
    EXPECT_TRUE(markerOn);
    EXPECT_FLOAT_EQ(markerX, 2150);
    EXPECT_FLOAT_EQ(markerZ, 2150);
    EXPECT_EQ(shownAfterRemoval, 0);
}

}  // namespace
}  // namespace field_windows_test
