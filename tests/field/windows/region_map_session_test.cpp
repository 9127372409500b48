// The minimap, the region window, memos and the minimap marker as a player meets them: the sample
// client enters the world against the scripted servers (SDL offscreen, GL on Mesa, loopback). The
// minimap's quad shows the cut of the zone picture round the character; the map key opens the
// region window on the sample meadow and, once the server places the character on the east
// shore, the window names the shore; a stored memo lands in the program folder's UI\Memo.bin; a
// click on the minimap with marker kind 1 reaches the server as 0x303B.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/options.h"
#include "field/core/field_scene.h"
#include "field/ui/interface_binding.h"
#include "render/render_device.h"
#include "support/peer_fields.h"
#include "support/world_session.h"
#include "support/writers/zone_writers.h"
#include "ui/scontrol_container.h"
#include "ui/seditable_text.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace field_windows_test {
namespace {

using test_support::WorldSession;
namespace input = test_support::sdl_input;

constexpr uint16_t kObjectMove = 0x30BF;
constexpr uint16_t kMinimapMarker = 0x303B;

// The server places the own character at (x, z).
std::vector<uint8_t> PlaceAt(float x, float z) {
    std::vector<uint8_t> body(20, 0);
    std::memcpy(&body[0], &x, 4);
    std::memcpy(&body[4], &z, 4);
    body[14] = 0x01;  // placed, not walked
    return body;
}

test_support::FrameOptions MovedBySender() {
    test_support::FrameOptions options;
    options.sender_id = WorldSession::kOwnId;
    return options;
}

std::string Text(SControl* control) {
    auto* text = dynamic_cast<SText*>(control);
    return text != nullptr ? text->GetText() : "";
}

TEST(RegionMapSession, TheMapsFollowTheCharacterAndAMarkerReachesTheServer) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    enum { kSettle, kKeyUp, kOpened, kPlaced, kMarker, kDone } phase = kSettle;
    DWORD since = 0;
    std::string failure, first_name, placed_name;
    float centre_u = -1, centre_v = -1, expected_u = 0, expected_v = 0;
    int shown = -1;
    bool memo_saved = false;
    int marker_x = 0, marker_z = 0;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        const auto elapsed = static_cast<int32_t>(now - since);
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        JHuman* own = world.m_pMyHuman;
        switch (phase) {
            case kSettle: {
                if (elapsed < 2500 || own == nullptr || !world.m_bRenderEnabled) return elapsed < 60000;
                const UIVertex2* quad = g_pRenderDevice->m_UIQuad2[2];
                centre_u = (quad[0].u1 + quad[1].u1) / 2;
                centre_v = (quad[1].v1 + quad[2].v1) / 2;
                expected_u = (own->m_fX - (world.m_nZoneX - 1) * 256.0f) / 1024;
                expected_v = ((world.m_nZoneZ + 2) * 256.0f - own->m_fZ) / 1024;
                input::Key(SDL_SCANCODE_M, true);
                next(kKeyUp);
                return true;
            }
            case kKeyUp:
                if (elapsed < 100) return true;
                input::Key(SDL_SCANCODE_M, false);
                next(kOpened);
                return true;
            case kOpened:
                if (elapsed < 1200) return true;
                shown = world.m_pMiniMapWnd != nullptr ? world.m_pMiniMapWnd->m_bVisible : -1;
                first_name = Text(world.m_pMiniMapButtons[0]);
                session.SendToClient(kObjectMove,
                                     PlaceAt(test_support::kSampleZoneX * 256 + 230.5f, own->m_fZ),
                                     MovedBySender());
                next(kPlaced);
                return true;
            case kPlaced: {
                if (elapsed < 1500) return true;
                placed_name = Text(world.m_pMiniMapButtons[0]);
                // A memo at the picked point, written as the editor's store button does.
                world.m_nMapGoalX = static_cast<int32_t>(own->m_fX);
                world.m_nMapGoalZ = static_cast<int32_t>(own->m_fZ);
                if (world.m_pMiniMapBoxList == nullptr || world.m_pMiniMapBoxList->m_pEditBox == nullptr) {
                    failure = "no memo editor";
                    return false;
                }
                world.m_pMiniMapBoxList->m_pEditBox->SetText("Camp fire");
                world.OnControlEvent(11814, 0);
                memo_saved = true;
                // The minimap's own picture: 11847 over the character, reporting to the scene.
                auto* map = new SPanel(-1, 820, 450, 115, 115, 0x00000000, 6, 1, 0);
                map->m_nId = 11847;
                world.m_pControlContainer->AddControl(map);
                field_ui::ReportToScene(world.m_pControlContainer, map);
                world.m_nMinimapMarkerKind = 1;
                {
                    // 84 pixels right of the map's corner and 64 down: right of its centre.
                    const float zoom_factor[3] = {2.0f, 1.0f, 0.5f};
                    const float scale = g_fInterfaceScale;
                    const int zoom = world.m_nMinimapZoom;
                    if (zoom < 0 || zoom > 2 || scale <= 0) {
                        failure = "no minimap zoom";
                        return false;
                    }
                    marker_x = static_cast<int>(own->m_fX + (84 / scale - 64) / zoom_factor[zoom]);
                    marker_z = static_cast<int>(own->m_fZ + (64 - 64 / scale) / zoom_factor[zoom]);
                }
                input::Click(820 + 84, 450 + 64);
                next(kMarker);
                return true;
            }
            case kMarker:
                if (elapsed < 800) return true;
                next(kDone);
                return false;
            case kDone:
                return false;
        }
        return false;
    });
    ASSERT_EQ(failure, "");
    ASSERT_TRUE(entered) << "state " << session.final_state;
    EXPECT_NEAR(centre_u, expected_u, 1e-4f);
    EXPECT_NEAR(centre_v, expected_v, 1e-4f);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(first_name, "Sample Meadow");
    EXPECT_EQ(placed_name, "East Shore");

    ASSERT_TRUE(memo_saved);
    ASSERT_TRUE(session.Folder().Exists("UI/Memo.bin"));
    const std::string memo = session.Folder().ReadText("UI/Memo.bin");
    ASSERT_EQ(memo.size(), 98304u);
    EXPECT_EQ(std::string(memo.c_str() + 12), "Camp fire");

    std::vector<test_support::PeerFrame> markers;
    for (const test_support::PeerFrame& frame : session.Received())
        if (frame.type == kMinimapMarker) markers.push_back(frame);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].size, 20);
    EXPECT_EQ(test_support::FrameField<int32_t>(markers[0], 12), 1);
    EXPECT_NEAR(test_support::FrameField<int16_t>(markers[0], 16), marker_x, 1);
    EXPECT_NEAR(test_support::FrameField<int16_t>(markers[0], 18), marker_z, 1);
}

}  // namespace
}  // namespace field_windows_test
