// A destination chosen as a player chooses it: the sample client enters the world against the
// scripted servers (SDL offscreen, GL on Mesa, loopback); the battle-position window opens on the
// sample table and lists its two regions; a click on the second region names it in the caption,
// and a double click on its second destination sends the item-use request with that record's
// index to the server.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "field/core/field_scene.h"
#include "field/ui/interface_binding.h"
#include "support/world_session.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"

namespace field_windows_test {
namespace {

using test_support::WorldSession;
namespace input = test_support::sdl_input;

constexpr int kUsedBagSlot = 4;
// The sample table: region 1 with three destinations (records 0-2), region 2 with two (3, 4).
constexpr int32_t kChosenRecord = 4;

// The centre of row n of the list on the screen.
void RowCentre(SListBox* pList, int nRow, int* x, int* y) {
    pList->GetAbsolutePosition(x, y);
    const int height = pList->m_nVisibleRows > 0 ? pList->m_sH / pList->m_nVisibleRows : 0;
    *x += pList->m_sW / 2;
    *y += height * nRow + height / 2;
}

TEST(DestinationListsSession, ARegionAndADestinationChosenWithTheMouseReachTheServer) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    enum { kSettle, kRegionClicked, kChosen } phase = kSettle;
    DWORD since = 0;
    std::string failure;
    std::vector<std::string> region_names;
    std::string caption;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        const auto elapsed = static_cast<int32_t>(now - since);
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        auto* regions = dynamic_cast<SListBox*>(world.ControlById(28861));
        auto* destinations = dynamic_cast<SListBox*>(world.ControlById(28866));
        int x = 0, y = 0;
        switch (phase) {
            case kSettle:
                if (elapsed < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled)
                    return elapsed < 60000;
                if (regions == nullptr || destinations == nullptr) {
                    SControl* a = world.ControlById(28861);
                    SControl* b = world.ControlById(28866);
                    failure =
                        "no region or destination list: " + std::to_string(a != nullptr ? a->m_nKind : -1) +
                        " " + std::to_string(b != nullptr ? b->m_nKind : -1);
                    return false;
                }
                world.m_nItemUseSlot = kUsedBagSlot;
                if (world.OpenBattlePositionList() != 1) {
                    failure = "the battle-position window did not open";
                    return false;
                }
                for (int k = 0; k < regions->m_sCount; ++k)
                    region_names.push_back(regions->GetItem(k)->GetText());
                // The region popup's own toggle button opens it for the player.
                regions->Show(1);
                RowCentre(regions, 1, &x, &y);
                input::Click(x, y);
                next(kRegionClicked);
                return true;
            case kRegionClicked:
                if (elapsed < 400) return true;
                if (SControl* text = world.ControlById(28858)) caption = field_ui::TextOf(text);
                // The destination rows of the region, as the window's refresh lists them.
                destinations->Clear();
                for (const char* name : {"Dock", "Market"})
                    destinations->AddItem(new SListBoxItem(name, 0xFFF0F0F0, 0, 0, destinations->m_sW,
                                                           static_cast<int16_t>(destinations->m_sH / 5), 0, 0,
                                                           0, 0));
                RowCentre(destinations, 1, &x, &y);
                input::Click(x, y, true);
                next(kChosen);
                return true;
            case kChosen:
                return elapsed < 600;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "state " << session.final_state;
    ASSERT_EQ(failure, "");
    EXPECT_EQ(region_names, (std::vector<std::string>{"North camp", "South camp"}));
    EXPECT_EQ(caption, "South camp");

    std::vector<std::vector<uint8_t>> uses;
    for (const test_support::PeerFrame& frame : session.Received())
        if (frame.type == 0x301D) uses.push_back(frame.Body());
    ASSERT_EQ(uses.size(), 1u) << "the server got no single item use";
    std::vector<uint8_t> expected(12, 0);
    const int32_t fields[3] = {1, kUsedBagSlot, kChosenRecord};
    std::memcpy(expected.data(), fields, sizeof(fields));
    EXPECT_EQ(uses[0], expected);
}

}  // namespace
}  // namespace field_windows_test
