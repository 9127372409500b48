// Characters in the real window: the client's start-up and main loop (SDL offscreen window, GL on
// Mesa) enter the sample zone's flat meadow against the scripted servers, two characters of the
// sample's skinned model stand in front of the camera with their names, and the finished frames
// (world and interface, read just before they are presented) show both with their name labels; the
// mouse moved over one, as a player moves it, makes it the scene's picked character.
#include <gtest/gtest.h>

#include <algorithm>

#include "field/core/field_scene.h"
#include "render/render_device.h"
#include "support/forwarding_device.h"
#include "support/sample_world_view.h"
#include "support/world_session.h"
#include "support/writers/zone_writers.h"
#include "world/jhuman.h"

namespace world_test {
namespace {

using test_support::Rgb;
using test_support::ScreenPicture;

constexpr float kOwnX = test_support::kSampleSpawnX, kOwnZ = test_support::kSampleSpawnZ;

bool Reddish(const Rgb& c) {
    return c.r > 90 && c.r > c.g + 50 && c.r > c.b + 50;
}

// The brightest pixel's channel sum in the rectangle (x, y, w, h).
int Brightest(const ScreenPicture& picture, float x, float y, float w, float h) {
    int best = 0;
    for (int py = std::max(0, static_cast<int>(y)); py < std::min(picture.height, static_cast<int>(y + h));
         ++py) {
        for (int px = std::max(0, static_cast<int>(x)); px < std::min(picture.width, static_cast<int>(x + w));
             ++px) {
            const D3DCOLOR c = picture.pixels[static_cast<size_t>(py) * picture.width + px];
            best = std::max(best, static_cast<int>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)));
        }
    }
    return best;
}

TEST(HumanWindow, TwoCharactersAreDrawnWithTheirNamesAndTheMouseOverOnePicksIt) {
    test_support::WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    session.record.saved_x = static_cast<int16_t>(kOwnX);
    session.record.saved_z = static_cast<int16_t>(kOwnZ);

    DWORD since = 0;
    int frame = -1;
    int ready = -1;  // the frame at which both characters stand whole
    JHuman* left = nullptr;
    JHuman* right = nullptr;
    test_support::ForwardingDevice* forwarding = nullptr;
    IDirect3DDevice9* gl = nullptr;
    ScreenPicture picture;
    bool capture = false;
    bool picked_left = false;
    bool picked_right = false;
    // What the test reads of the two characters while they are alive.
    struct Seen {
        float x = 0, height = 0, z = 0;
        int visible = 0;
        float name_x = 0, name_y = 0;
        int name_width = 0;
    } seen[2];
    // The window point of a character's middle.
    const auto middle = [](const JHuman& h) {
        int x = 0, y = 0;
        g_pRenderDevice->WorldToScreen(h.m_fX, h.m_fHeight + 0.3f, h.m_fZ, &x, &y);
        return POINT{x, y};
    };
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        if (frame < 0) {
            if (now - since < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled)
                return true;  // the session gives up on its own, generous bound
            left = test_support::PlaceKnight(world, 701, kOwnX - 1.5f, kOwnZ + 8);
            right = test_support::PlaceKnight(world, 702, kOwnX + 1.5f, kOwnZ + 8);
            if (left == nullptr || right == nullptr) return false;
            left->SetName("Ash", 0xFFFFFFFF, 0);
            right->SetName("Birch", 0xFFFFFFFF, 0);
            test_support::AimSampleWorldCamera();
            gl = g_pRenderDevice->m_pd3dDevice;
            forwarding = new test_support::ForwardingDevice(gl);
            forwarding->before_present = [&](IDirect3DDevice9* device) {
                if (!capture) return;
                picture = test_support::ReadBackPicture(device);
                capture = false;
            };
            g_pRenderDevice->m_pd3dDevice = forwarding;
            frame = 0;
            return true;
        }
        ++frame;
        // A character fades in over its first second in the world: the picture is taken once both
        // stand whole, however many frames that takes.
        if (ready < 0 && frame >= 20 && left->m_fAlpha >= 1.0f && right->m_fAlpha >= 1.0f) {
            ready = frame;
            capture = true;
        }
        const int after = ready < 0 ? 0 : frame - ready;
        if (ready < 0 && frame < 20000) return true;
        if (after == 1) {
            for (int i = 0; i < 2; ++i) {
                const JHuman& h = i == 0 ? *left : *right;
                seen[i] = {h.m_fX,
                           h.m_fHeight,
                           h.m_fZ,
                           h.m_bVisible,
                           h.m_NameLabel.m_TextSprite.fX,
                           h.m_NameLabel.m_TextSprite.fY,
                           h.m_NameLabel.GetTextWidth()};
            }
        }
        if (after == 2) {
            const POINT at = middle(*left);
            test_support::sdl_input::Move(at.x, at.y);
        }
        if (after > 2 && after < 60 && world.m_pPickedHuman == left) picked_left = true;
        if (after == 60) {
            const POINT at = middle(*right);
            test_support::sdl_input::Move(at.x, at.y);
        }
        if (after > 60 && world.m_pPickedHuman == right) picked_right = true;
        if (ready >= 0 && after < 120 && !picked_right) return true;
        g_pRenderDevice->m_pd3dDevice = gl;
        forwarding->Release();
        return false;
    });
    ASSERT_TRUE(entered) << "state " << session.final_state << " frame " << frame << " ready " << ready;
    ASSERT_FALSE(picture.pixels.empty());

    for (const Seen& h : seen) {
        SCOPED_TRACE(h.x);
        EXPECT_EQ(h.visible, 1);
        const Rgb body = picture.AtWorld(h.x, h.height + 0.3f, h.z);
        EXPECT_TRUE(Reddish(body)) << body;
        // The name sits above the character, and its letters are drawn there.
        const D3DXVECTOR3 at = picture.Project(h.x, h.height + 0.3f, h.z);
        EXPECT_LT(h.name_y, at.y);
        EXPECT_NEAR(h.name_x + static_cast<float>(h.name_width) / 2.0f, at.x, 12.0f);
        EXPECT_GT(Brightest(picture, h.name_x, h.name_y, static_cast<float>(h.name_width), 14), 600);
    }
    EXPECT_TRUE(picked_left) << "the mouse over the left one picks it";
    EXPECT_TRUE(picked_right) << "and over the right one, that one";
}

}  // namespace
}  // namespace world_test
