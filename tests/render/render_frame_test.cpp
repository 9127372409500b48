// The render device's frame bracket on the recording backend: clearing, presenting (around the
// embedded browser), and a lost device that costs frames until it can be reset.
#include <gtest/gtest.h>

#include "base/edition.h"
#include "frame/veyl_app.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using FrameTest = RenderDeviceTest;

// The frame in mode 1 runs first and the one in mode 0 second, so the six recorded calls split
// into four and two. The second frame adds just BeginScene and EndScene at indices 4 and 5, and a
// stray clear or present would change the count. The clear colour is set before BeginScene because
// that call does the clearing.
TEST_F(FrameTest, ModeOneClearsAndPresentsModeZeroDoesNeither) {
    ASSERT_TRUE(Create());
    device->m_dwClearColor = 0xFF102030;
    ASSERT_EQ(device->BeginScene(1), 1);
    EXPECT_EQ(device->m_bInScene, 1);
    ASSERT_EQ(device->EndScene(1), 1);
    EXPECT_EQ(device->m_bInScene, 0);
    ASSERT_EQ(device->BeginScene(0), 1);
    ASSERT_EQ(device->EndScene(0), 1);
    auto calls = Calls({Op::kClear, Op::kBeginScene, Op::kEndScene, Op::kPresent});
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].op, Op::kClear);
    // The integer arguments are the rectangle count (0 for the whole target), the flags, the
    // colour and the stencil value. The depth, 1.0, is recorded separately among the floats.
    EXPECT_EQ(calls[0].args, (std::vector<uint32_t>{0, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 0}));
    EXPECT_EQ(calls[0].floats, std::vector<float>{1.0f});
    EXPECT_EQ(calls[1].op, Op::kBeginScene);
    EXPECT_EQ(calls[2].op, Op::kEndScene);
    EXPECT_EQ(calls[3].op, Op::kPresent);
    EXPECT_TRUE(calls[3].args.empty()) << "the whole back buffer";
    EXPECT_EQ(calls[4].op, Op::kBeginScene);
    EXPECT_EQ(calls[5].op, Op::kEndScene);
}

// The cooperative level that the recorder reports steers BeginScene through the recovery: lost
// gives 0 and no calls, not-reset gives 0 and one Reset, and usable gives 1 and a normal frame.
TEST_F(FrameTest, ALostDeviceCostsFramesUntilItIsResetAndRestored) {
    ASSERT_TRUE(Create());
    IDirect3DTexture9* texture = nullptr;
    // A managed texture survives a Direct3D 9 reset, so the same pointer can be bound again
    // afterwards. A texture in the default pool would have to be released before Reset.
    ASSERT_EQ(
        device->m_pd3dDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
        D3D_OK);
    device->SetTexture(0, texture);

    ASSERT_EQ(device->BeginScene(1), 1);
    Recorder()->SetPresentResult(D3DERR_DEVICELOST);
    // The failed present still counts as a finished frame: EndScene returns 1, and the loss shows
    // only in m_bDeviceLost, which the next BeginScene acts on.
    EXPECT_EQ(device->EndScene(1), 1);
    EXPECT_TRUE(device->m_bDeviceLost);
    Recorder()->SetPresentResult(D3D_OK);

    Recorder()->SetCooperativeLevel(D3DERR_DEVICELOST);
    Recorder()->ClearCalls();
    EXPECT_EQ(device->BeginScene(1), 0);
    EXPECT_EQ(device->BeginScene(1), 0);
    EXPECT_TRUE(Recorder()->Calls().empty()) << "nothing is drawn or presented while lost";

    Recorder()->SetCooperativeLevel(D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device->BeginScene(1), 0) << "the frame of the reset is skipped";
    // The calls were last cleared before the two lost frames, so this count shows that neither of
    // them tried a reset.
    EXPECT_EQ(Calls({Op::kReset}).size(), 1u);
    EXPECT_TRUE(device->m_bDeviceLost) << "cleared once the device reports itself usable";
    EXPECT_TRUE(device->m_bObjectsRestored);
    EXPECT_NE(device->m_pBackBufferSurface, nullptr);

    Recorder()->SetCooperativeLevel(D3D_OK);
    Recorder()->ClearCalls();
    EXPECT_EQ(device->BeginScene(1), 1);
    EXPECT_FALSE(device->m_bDeviceLost);
    EXPECT_EQ(Calls({Op::kClear}).size(), 1u);
    // The reset unbound every texture: binding the same one again reaches the device.
    device->SetTexture(0, texture);
    EXPECT_EQ(Calls({Op::kSetTexture}), (std::vector<Call>{platform::gfx::rec::TextureCall(0, texture)}));
    device->EndScene(1);
    // Stage 0 is unbound before the release, so the device is not left naming a texture that the
    // test has given up.
    device->SetTexture(0, nullptr);
    texture->Release();
}

// The four rectangles surround a hole from (230, 67) to (795, 702), 565 by 635 pixels. The strips
// above and below span the full width, and the side strips cover only rows 67 to 702, so no pixel
// is presented twice.
TEST_F(FrameTest, WithTheBrowserShownItsAreaIsNeverPresented) {
    ASSERT_TRUE(Create());
    {
        // The device is not handed this object, so EndScene reaches it through global state. The
        // block ends its life before TearDown destroys the device.
        VeylApp app;
        app.m_nScreenWidth = 1024;
        app.m_nScreenHeight = 768;
        app.m_bBrowserShown = 1;
        ASSERT_EQ(device->BeginScene(1), 1);
        Recorder()->ClearCalls();
        ASSERT_EQ(device->EndScene(1), 1);
        auto presents = Calls({Op::kPresent});
        std::vector<std::vector<uint32_t>> rects;
        for (const Call& call : presents) rects.push_back(call.args);
        // Source and destination are the same rectangle: above, below, left and right.
        EXPECT_EQ(rects, (std::vector<std::vector<uint32_t>>{
                             {0, 0, 1024, 67, 0, 0, 1024, 67},
                             {0, 702, 1024, 768, 0, 702, 1024, 768},
                             {0, 67, 230, 702, 0, 67, 230, 702},
                             {795, 67, 1024, 702, 795, 67, 1024, 702},
                         }));
        app.m_bBrowserShown = 0;
        ASSERT_EQ(device->BeginScene(1), 1);
        // Without this the four presents of the first frame would be counted together with the
        // single one expected here.
        Recorder()->ClearCalls();
        ASSERT_EQ(device->EndScene(1), 1);
        ASSERT_EQ(Calls({Op::kPresent}).size(), 1u);
        EXPECT_TRUE(Calls({Op::kPresent})[0].args.empty());
    }
}

TEST(CaptureStamp, TheEditionsTimeInTheStampsFormat) {
    struct Case {
        int64_t seconds;
        int edition;
        const char* stamp;
    };
    // The tests run with TZ=UTC: the local time is UTC.
    const Case cases[] = {
        {1700000000, 0, "2023/11/14 22:13:20"},
        {1700000000, 8, "2023/11/14 18:13:20"},  // four hours behind UTC
        {1704070800, 0, "2024/01/1 01:00:00"},   // the day is not padded
        {1704070800, 8, "2023/12/31 21:00:00"},
    };
    for (const Case& c : cases) {
        // FormatCaptureStamp takes no edition argument and reads this global instead. The value
        // goes back to 0 after the loop so that later tests do not inherit edition 8.
        g_nEdition = c.edition;
        char stamp[256];
        FormatCaptureStamp(c.seconds, stamp, sizeof stamp);
        EXPECT_STREQ(stamp, c.stamp) << c.seconds << " " << c.edition;
    }
    g_nEdition = 0;
}

}  // namespace
}  // namespace render_test
