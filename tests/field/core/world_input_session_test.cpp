// Playing in the world as a player does: the client's real loop (SDL offscreen, GL on Mesa, the
// sample folder) signs in, selects and enters the world against the scripted servers; SDL input
// then steers and turns the own character, clicks reach their controls and the ground, and the
// view key hides the head-up display. The game server sees the facing messages.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "environment/jcamera.h"
#include "field/core/field_scene.h"
#include "frame/event_translator.h"
#include "frame/object_manager.h"
#include "platform/system/math_constants.h"
#include "support/world_session.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "world/jhuman.h"

namespace field_core_test {
namespace {

using test_support::CoveredByControl;
using test_support::WorldSession;
namespace input = test_support::sdl_input;

// The test's script in the world: each phase waits for its condition, acts, and checks what the
// player would see before the next begins.
struct Script {
    enum Phase {
        kSettle,
        kTurn,
        kTurnHeld,
        kWalk,
        kWalkHeld,
        kWalkReleased,
        kLock,
        kLockCheck,
        kGroundHover,
        kGround,
        kGroundCheck,
        kView,
        kViewCheck,
        kDone
    };
    Phase phase = kSettle;
    DWORD since = 0;
    // What the phases saw.
    bool turned_camera = false;
    float facing_degrees = 0;
    float goal_ahead = 0;
    bool walk_stopped = false;
    int lock_before = -1;
    int lock_after = -1;
    int click_x = 0;
    int click_y = 0;
    float aim[3] = {};
    float picked[3] = {};
    int hud_after_one = -1;
    int hud_after_two = -1;
    std::string failure;
};

TEST(WorldInputSession, KeysSteerAndTurnTheCharacterClicksReachTheirHandlersAndTheServerSeesTheFacing) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    Script s;
    auto centre = [](SControl* control, int* x, int* y) {
        control->GetAbsolutePosition(x, y);
        *x += control->m_sW / 2;
        *y += control->m_sH / 2;
    };
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        JHuman* own = world.m_pMyHuman;
        JCamera* camera = g_pObjectManager->GetCamera();
        if (s.since == 0) s.since = now;
        const int32_t elapsed = static_cast<int32_t>(now - s.since);
        auto next = [&](Script::Phase phase) {
            s.phase = phase;
            s.since = now;
        };
        switch (s.phase) {
            case Script::kSettle:
                if (elapsed < 2500 || own == nullptr || !world.m_bRenderEnabled ||
                    g_pEventTranslator == nullptr)
                    return elapsed < 60000;
                input::Key(SDL_SCANCODE_A, true);
                next(Script::kTurn);
                return true;
            case Script::kTurn:
                if (elapsed < 1600) return true;
                input::Key(SDL_SCANCODE_A, false);
                s.turned_camera = camera->m_fYaw != 0;
                s.facing_degrees = own->m_fFacing * 180.0f / kPi;
                next(Script::kTurnHeld);
                return true;
            case Script::kTurnHeld:
                if (elapsed < 200) return true;
                input::Key(SDL_SCANCODE_W, true);
                next(Script::kWalk);
                return true;
            case Script::kWalk:
                if (elapsed < 300) return true;
                // The goal lies ahead along the camera's direction.
                s.goal_ahead = (world.m_fMoveGoalX - own->m_fX) * std::cos(camera->m_fYaw) +
                               (world.m_fMoveGoalZ - own->m_fZ) * std::sin(camera->m_fYaw);
                input::Key(SDL_SCANCODE_W, false);
                next(Script::kWalkHeld);
                return true;
            case Script::kWalkHeld:
                if (elapsed < 300) return true;
                s.walk_stopped = world.m_dwMoveKeyReleaseTime == 0 && world.m_nKeyMoving == 0;
                next(Script::kWalkReleased);
                return true;
            case Script::kWalkReleased: {
                // The buff window shows its quick-item lock; the player clicks it.
                if (world.m_pBuffWnd == nullptr || world.m_pBuffButton8268 == nullptr) {
                    s.failure = "no buff window";
                    return false;
                }
                world.m_pBuffWnd->Show(1);
                s.lock_before = world.m_pBuffButton8268->m_bSelected;
                int x = 0, y = 0;
                centre(world.m_pBuffButton8268, &x, &y);
                input::Move(x, y);
                input::Button(x, y, true);
                input::Button(x, y, false);
                next(Script::kLock);
                return true;
            }
            case Script::kLock:
                if (elapsed < 300) return true;
                s.lock_after = world.m_pBuffButton8268->m_bSelected;
                world.m_pBuffWnd->Show(0);
                next(Script::kLockCheck);
                return true;
            case Script::kLockCheck: {
                // Open ground near the middle of the screen, where no control lies.
                int x = 0, y = 0;
                for (const auto& [cx, cy] : {std::pair{512, 420}, {512, 380}, {300, 400}, {700, 400}}) {
                    if (!CoveredByControl(world.m_pControlContainer->m_pRoot, world.m_pRootWindow, cx, cy)) {
                        x = cx;
                        y = cy;
                        break;
                    }
                }
                // The player points at the ground first, then clicks.
                input::Move(x, y);
                s.click_x = x;
                s.click_y = y;
                next(Script::kGroundHover);
                return true;
            }
            case Script::kGroundHover:
                if (elapsed < 200) return true;
                input::Button(s.click_x, s.click_y, true);
                input::Button(s.click_x, s.click_y, false);
                next(Script::kGround);
                return true;
            case Script::kGround:
                if (elapsed < 300) return true;
                std::memcpy(s.aim, own->m_vAimPoint, sizeof(s.aim));
                {
                    D3DXVECTOR3 point;
                    world.PickGroundPoint(&point, 24, 0);
                    s.picked[0] = point.x;
                    s.picked[1] = point.y;
                    s.picked[2] = point.z;
                }
                next(Script::kGroundCheck);
                return true;
            case Script::kGroundCheck:
                input::Key(SDL_SCANCODE_F11, true);
                input::Key(SDL_SCANCODE_F11, false);
                next(Script::kView);
                return true;
            case Script::kView:
                if (elapsed < 200) return true;
                s.hud_after_one = world.m_pRootWindow != nullptr ? world.m_pRootWindow->m_bVisible : -1;
                input::Key(SDL_SCANCODE_F11, true);
                input::Key(SDL_SCANCODE_F11, false);
                next(Script::kViewCheck);
                return true;
            case Script::kViewCheck:
                if (elapsed < 200) return true;
                s.hud_after_two = world.m_pRootWindow != nullptr ? world.m_pRootWindow->m_bVisible : -1;
                next(Script::kDone);
                return false;
            case Script::kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "final state " << session.final_state;
    EXPECT_EQ(s.phase, Script::kDone) << s.failure;

    // Turning: the camera turned, the character faced along it, and the server was told at most
    // once every 700 ms with the character's facing in whole degrees.
    EXPECT_TRUE(s.turned_camera);
    std::vector<test_support::PeerFrame> facings;
    for (const auto& frame : session.Received()) {
        if (frame.type == 0x3005) facings.push_back(frame);
    }
    ASSERT_GE(facings.size(), 2u);
    for (size_t i = 1; i < facings.size(); ++i) {
        EXPECT_GE(static_cast<int32_t>(facings[i].time_stamp - facings[i - 1].time_stamp), 700) << i;
    }
    for (const auto& f : facings) {
        EXPECT_EQ(f.size, 16);
        EXPECT_EQ(f.sender_id, WorldSession::kOwnId);
    }
    int32_t degrees = 0;
    std::memcpy(&degrees, facings.back().plain.data() + 12, 4);
    EXPECT_NEAR(degrees, s.facing_degrees, 1.0f);

    // Walking: W put the goal ahead; after its release the frame ended the walk by keys.
    EXPECT_GT(s.goal_ahead, 0.5f);
    EXPECT_TRUE(s.walk_stopped);

    // The quick-item lock toggled through the container and the routing.
    EXPECT_EQ(s.lock_before, 0);
    EXPECT_EQ(s.lock_after, 1);

    // The click on open ground became the own target point.
    EXPECT_GT(s.aim[1], -9000.0f);
    EXPECT_FLOAT_EQ(s.aim[0], s.picked[0]);
    EXPECT_FLOAT_EQ(s.aim[2], s.picked[2]);

    // The view key: shown in mode 1, hidden in mode 2.
    EXPECT_EQ(s.hud_after_one, 1);
    EXPECT_EQ(s.hud_after_two, 0);
}

}  // namespace
}  // namespace field_core_test
