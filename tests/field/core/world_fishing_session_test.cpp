// Fishing in the sample world as a player does: with a rod in the weapon slot, a bait in the
// ammunition slot and the cast cursor armed, a click on water (SDL input through the client's real
// loop) sends the 32-byte cast request with the clicked point to the scripted game server.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "data/item_record.h"
#include "data/map_attribute.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "support/world_session.h"
#include "ui/scontrol_container.h"
#include "world/jhuman.h"

namespace field_core_test {
namespace {

using test_support::CoveredByControl;
using test_support::WorldSession;
namespace input = test_support::sdl_input;

constexpr int kRod = 4301;
constexpr int kBait = 4302;
constexpr uint16_t kWater = 0x1000;

// Marks the window cells around a world point as water.
void MakeWater(float x, float z) {
    for (int dz = -2; dz <= 2; ++dz) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int cx = static_cast<int>(x) + dx - g_nWindowOriginX;
            const int cz = static_cast<int>(z) + dz - g_nWindowOriginZ;
            if (cx >= 0 && cx < kWindowSize && cz >= 0 && cz < kWindowSize)
                WindowAttributeGrid[cz * kWindowSize + cx] |= kWater;
        }
    }
}

TEST(WorldFishingSession, AClickOnWaterWithARodAndBaitSendsTheCast) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    enum Phase { kSettle, kHover, kClick, kDone } phase = kSettle;
    DWORD since = 0;
    float picked[3] = {};
    bool found_ground = false;
    int click_x = 0, click_y = 0;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        const int32_t elapsed = static_cast<int32_t>(now - since);
        switch (phase) {
            case kSettle: {
                if (elapsed < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled)
                    return elapsed < 60000;
                // The player carries a rod and a bait and has taken the rod in hand.
                g_ItemList[kRod].sKind = 1019;
                g_ItemList[kBait].sKind = 102;
                CharacterRecord& record = g_pObjectManager->m_CharacterRecord;
                record.Equip[kEquipSlotWeapon].wItemId = kRod;
                record.Equip[15].wItemId = kBait;
                world.m_bFishCastCursor = 1;
                for (const auto& [cx, cy] : {std::pair{512, 420}, {512, 380}, {300, 400}, {700, 400}}) {
                    if (!CoveredByControl(world.m_pControlContainer->m_pRoot, world.m_pRootWindow, cx, cy)) {
                        click_x = cx;
                        click_y = cy;
                        break;
                    }
                }
                input::Move(click_x, click_y);
                phase = kHover;
                since = now;
                return true;
            }
            case kHover: {
                if (elapsed < 200) return true;
                // The ground under the cursor is water.
                D3DXVECTOR3 point;
                world.PickGroundPoint(&point, 24, 0);
                found_ground = point.y > -9000.0f;
                picked[0] = point.x;
                picked[1] = point.y;
                picked[2] = point.z;
                MakeWater(point.x, point.z);
                input::Button(click_x, click_y, true);
                input::Button(click_x, click_y, false);
                phase = kClick;
                since = now;
                return true;
            }
            case kClick:
                if (elapsed < 500) return true;
                phase = kDone;
                return false;
            case kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "final state " << session.final_state;
    EXPECT_EQ(phase, kDone);
    ASSERT_TRUE(found_ground);

    std::vector<test_support::PeerFrame> casts;
    for (const auto& frame : session.Received()) {
        if (frame.type == 0x3062) casts.push_back(frame);
    }
    ASSERT_EQ(casts.size(), 1u);
    const test_support::PeerFrame& cast = casts[0];
    EXPECT_EQ(cast.size, 32);
    EXPECT_EQ(cast.sender_id, WorldSession::kOwnId);
    float x = 0, z = 0;
    int32_t at_target = -1;
    std::memcpy(&x, cast.plain.data() + 12, 4);
    std::memcpy(&z, cast.plain.data() + 16, 4);
    std::memcpy(&at_target, cast.plain.data() + 24, 4);
    EXPECT_NEAR(x, picked[0], 1.0f);
    EXPECT_NEAR(z, picked[2], 1.0f);
    EXPECT_EQ(at_target, 0);
}

}  // namespace
}  // namespace field_core_test
