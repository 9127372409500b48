// Interface sprites on the OpenGL device: pixel probes of what each drawing path covers.
#include <gtest/gtest.h>

#include "sprite_fixture.h"
#include "support/gfx_devices.h"

namespace {

using sprite_test::Solid;
using test_support::ColorNear;

constexpr D3DCOLOR kBlack = 0xFF000000;
// Texture slot of the sheet. Slot 4 holds the mask, and slot 0 stays free for the map that the
// masked test adds.
constexpr int kSheet = 3;
constexpr int kImage = 20;

// Joins the OpenGL test device to the sprite fixture: the base supplies device_ and Pixel, the
// fixture supplies render_ and store_. Tests fill UISprite records, draw them through Frame and
// probe single pixels.
class SpriteGl : public test_support::GlDeviceTest, public sprite_test::SpriteDeviceFixture {
protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        ASSERT_NE(device_, nullptr);
        // Build takes over one reference and Teardown releases it, so this extra one leaves the
        // base class its own.
        device_->AddRef();
        Build(device_, kWidth, kHeight);
        // A 16 x 16 sheet: red left half, blue right half; a round mask of 32 x 32 beside it.
        AddTexture(kSheet, "sheet.jit", test_support::MakePixels(16, 16, [](uint32_t x, uint32_t) {
                       return x < 8 ? 0xFFFF0000u : 0xFF0000FFu;
                   }));
        AddTexture(4, "mask.jit", test_support::MakePixels(32, 32, [](uint32_t x, uint32_t y) {
                       const float dx = static_cast<float>(x) - 15.5f, dy = static_cast<float>(y) - 15.5f;
                       // The centre is 15.5, midway between texels 15 and 16, and the radius is
                       // 14. Corner texel (0, 0) gives 480.5 against 196, so it is transparent.
                       return dx * dx + dy * dy < 14.0f * 14.0f ? 0xFFFFFFFFu : 0x00000000u;
                   }));
        // Frame 0 is the whole sheet and frame 1 only its top texel row.
        AddImage(kImage, {{kSheet, 0, 0, 16, 16, 0, 0}, {kSheet, 0, 0, 16, 1, 0, 0}});
        AddImage(kImage + 1, {{4, 0, 0, 32, 32, 0, 0}});
    }
    void TearDown() override {
        // The store and the render device go first, while the base class still holds the device
        // they were built on.
        Teardown();
        GlDeviceTest::TearDown();
    }

    // One frame of the given sprites on black, drawn as the interface pass draws them.
    void Frame(std::initializer_list<UISprite*> sprites) {
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        // Each call starts from black, so a second Frame in a test shows nothing of the first.
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
        render_->ApplyRenderPreset(kPresetInterface);
        for (UISprite* sprite : sprites) render_->DrawSprite(sprite);
        ASSERT_EQ(device_->EndScene(), D3D_OK);
    }
};

TEST_F(SpriteGl, APlainRectangleCoversExactlyItsBounds) {
    UISprite rect;
    rect.Init(4, 2, 10, 8, 20, 12, 0xFF00FF00);
    Frame({&rect});
    struct Probe {
        UINT x, y;
        // The far edges are exclusive: x runs from 10 to 10 + 20 - 1 = 29 and y from 8 to 8 + 12 -
        // 1 = 19.
        D3DCOLOR colour;
    } probes[] = {{10, 8, 0xFF00FF00}, {29, 8, 0xFF00FF00}, {10, 19, 0xFF00FF00}, {29, 19, 0xFF00FF00},
                  {9, 8, kBlack},      {30, 8, kBlack},     {10, 7, kBlack},      {10, 20, kBlack}};
    for (const Probe& p : probes) EXPECT_TRUE(ColorNear(Pixel(p.x, p.y), p.colour, 2)) << p.x << "," << p.y;
}

TEST_F(SpriteGl, AFrameIsStretchedTexelExactWithPointFiltering) {
    UISprite frame;
    frame.Init(4, kImage, 8, 8, 32, 16, 0xFFFFFFFF);
    Frame({&frame});
    // Texels 0..7 are red and 8..15 blue; each covers two pixels.
    EXPECT_TRUE(ColorNear(Pixel(8, 10), 0xFFFF0000, 2));
    // The colours meet at x = 8 + 8 * 2 = 24. Blended filtering would mix red and blue at 23 and
    // 24 and miss the tolerance of 2.
    EXPECT_TRUE(ColorNear(Pixel(23, 23), 0xFFFF0000, 2));
    EXPECT_TRUE(ColorNear(Pixel(24, 10), 0xFF0000FF, 2));
    EXPECT_TRUE(ColorNear(Pixel(39, 23), 0xFF0000FF, 2));
    EXPECT_TRUE(ColorNear(Pixel(40, 10), kBlack, 2));
    EXPECT_TRUE(ColorNear(Pixel(8, 24), kBlack, 2));
}

TEST_F(SpriteGl, SweepsCoverAnEighthAndTheWholeRectangle) {
    UISprite sweep;
    sweep.Init(10, -1, 16, 8, 32, 32, 0xFFFFFF00);
    // For a sweep this is a share of a full turn: 0.125 is 45 degrees clockwise from twelve, about
    // the centre (32, 24).
    sweep.fRotation = 0.125f;
    Frame({&sweep});
    EXPECT_TRUE(ColorNear(Pixel(40, 12), 0xFFFFFF00, 2));  // between twelve o'clock and the corner
    EXPECT_TRUE(ColorNear(Pixel(45, 20), kBlack, 2));      // past the diagonal
    EXPECT_TRUE(ColorNear(Pixel(24, 12), kBlack, 2));      // the left half
    sweep.fRotation = 1.0f;
    Frame({&sweep});
    for (auto [x, y] : {std::pair{24u, 12u}, {40u, 30u}, {20u, 36u}, {45u, 20u}})
        EXPECT_TRUE(ColorNear(Pixel(x, y), 0xFFFFFF00, 2)) << x << "," << y;
    EXPECT_TRUE(ColorNear(Pixel(10, 24), kBlack, 2));
}

TEST_F(SpriteGl, FramesTurnOnlyBeyondTheThreshold) {
    // A 60 x 4 bar about (32, 24), from a one-texel-high strip of the sheet.
    UISprite bar;
    bar.Init(4, kImage, 2, 22, 60, 4, 0xFFFFFFFF);
    bar.nFrame = 1;
    bar.fRotation = 0.05f;
    Frame({&bar});
    EXPECT_FALSE(ColorNear(Pixel(57, 24), kBlack, 8));
    EXPECT_TRUE(ColorNear(Pixel(57, 29), kBlack, 8));
    // For a frame the rotation is in radians, unlike a sweep's: 25.5 * tan(0.2) is about 5.2,
    // which puts the bar's middle near y = 29 at x = 57.
    bar.fRotation = 0.2f;  // the right end goes about 5 pixels down
    Frame({&bar});
    EXPECT_TRUE(ColorNear(Pixel(57, 23), kBlack, 8));
    EXPECT_FALSE(ColorNear(Pixel(57, 29), kBlack, 8));
}

TEST_F(SpriteGl, AMaskedFrameShowsTheMinimapThroughItsShape) {
    AddTexture(0, "map.jit", Solid(64, 64, 0xFF00FF00));
    UISprite masked;
    masked.Init(8, kImage + 1, 16, 8, 32, 32, 0xFFFFFFFF);
    Frame({&masked});
    // The colour comes from slot 0, the shape from the mask. At this size one mask texel covers
    // one pixel, so (18, 10) reads texel (2, 2), outside the circle.
    EXPECT_TRUE(ColorNear(Pixel(32, 24), 0xFF00FF00, 4));
    EXPECT_TRUE(ColorNear(Pixel(18, 10), kBlack, 4));  // outside the round mask
    EXPECT_TRUE(ColorNear(Pixel(46, 38), kBlack, 4));
}

TEST_F(SpriteGl, InvisibleSpritesLeaveTheFrameUntouched) {
    UISprite rect;
    rect.Init(4, 2, 0, 0, 64, 48, 0xFFFFFFFF);
    rect.bVisible = 0;
    UISprite sweep;
    sweep.Init(10, -1, 0, 0, 64, 48, 0xFFFFFFFF);
    sweep.fRotation = 1.0f;
    // A value of 2 hides the sprite too, so a plain non-zero check would paint this full sweep
    // white.
    sweep.bVisible = 2;
    Frame({&rect, &sweep});
    EXPECT_TRUE(ColorNear(Pixel(32, 24), kBlack, 0));
    EXPECT_TRUE(ColorNear(Pixel(1, 1), kBlack, 0));
}

}  // namespace
