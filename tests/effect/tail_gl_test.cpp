// Ribbons and swing bands on the OpenGL device (Mesa): an additive beam across the middle of the
// view and a swing band swept through it light the pixels they cover and leave the rest.
#include <gtest/gtest.h>

#include <memory>

#include "effect/effect_manager.h"
#include "effect/jeffect_tail.h"
#include "render/render_device.h"
#include "support/skin_model_fake.h"
#include "support/writers/tail_skin_writers.h"
#include "world/jeffect_swing.h"
#include "world/world_fixture.h"

namespace effect_test {
namespace {

using test_support::ColorNear;

// Real frames are drawn on the OpenGL device and single pixels are read back, so geometry, texture
// and blending are checked together. The fixture joins the device test with the object world,
// writes a plain orange texture and sets the clock before a test starts. Each test builds its
// ribbon or band around the view axis at depth 5, draws it inside DrawFrame, then compares the
// middle pixel with the lit colour and one near the border with the clear colour.
constexpr D3DCOLOR kClear = 0xFF404040;
constexpr D3DCOLOR kOrange = 0xFFFF8000;
// Orange added to the clear colour by channel: FF + 40 saturates at FF, 80 + 40 is C0 and 00 + 40
// stays 40.
constexpr D3DCOLOR kLit = 0xFFFFC040;
constexpr int kOrangeTexture = 7;
constexpr DWORD kStartTime = 10000;

class RibbonsGl : public test_support::GlDeviceTest, protected world_test::ObjectWorld {
protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        ASSERT_NE(device_, nullptr);
        // The world gets a reference of its own to the device that GlDeviceTest goes on using.
        device_->AddRef();
        StartObjects(device_, kWidth, kHeight, {});
        folder.Write("effect/e" + std::to_string(kOrangeTexture) + ".jit", SolidJit(kOrange));
        // The bone beams need the mesh store.
        StartMeshes({{1, "Objects\\Sword.ms2"}});
        effects = std::make_unique<EffectManager>();
        LookFrom({0, 0, 0}, {0, 0, 1});
        tick.Advance(kStartTime - static_cast<DWORD>(clock.GetTime()));
        clock.Update();
    }
    void TearDown() override {
        // The effects go first, while the world they were created in still stands.
        effects.reset();
        StopObjects();
        GlDeviceTest::TearDown();
    }
    template <typename Draw>
    void DrawFrame(Draw draw) {
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
        render->ResetStateCache();
        draw();
        ASSERT_EQ(device_->EndScene(), D3D_OK);
    }

    std::unique_ptr<EffectManager> effects;
};

TEST_F(RibbonsGl, AnAdditiveBeamLightsTheMiddleOfTheView) {
    TailEffectRecord r = test_support::TwoKeyTail(1, 6);
    r.nTexture = kOrangeTexture;
    r.cBlend = 1;
    // With no owner or target both ends are offsets from (0, 0, 5), so the beam spans x = -2 to 2
    // through the view axis.
    for (int k = 0; k < 2; ++k) {
        r.fStartOffsetX[k] = -2;
        r.fEndOffsetX[k] = 2;
    }
    effects->m_pTables->TailEffect[3] = r;
    int32_t handle = -1;
    auto* e = static_cast<JEffectTail*>(effects->AcquireEffect(kEffectGroupTail, &handle, 0));
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->Start(handle, 3, 0, 0, 5, 0, 0, nullptr, nullptr, 0), 1);
    tick.Advance(100);
    clock.Update();
    e->FrameMove(static_cast<DWORD>(clock.GetTime()));
    int drawn = 0;
    DrawFrame([&] { drawn = e->Render(); });
    EXPECT_EQ(drawn, 1);
    EXPECT_TRUE(ColorNear(Pixel(kWidth / 2, kHeight / 2), kLit, 8)) << "orange added to the grey";
    EXPECT_TRUE(ColorNear(Pixel(kWidth / 2, 1), kClear, 2)) << "above the ribbon";
}

TEST_F(RibbonsGl, ASwingBandSweptThroughTheViewIsDrawn) {
    JEffectSwing trail;
    trail.Init();
    trail.m_sTrailTexture = kOrangeTexture;
    D3DXMATRIX history[3];
    // The blade sinks through y = 1, 0 and -1, so the band covers the middle of the view.
    for (int i = 0; i < 3; ++i) D3DXMatrixTranslation(&history[i], 0, 1.0f - static_cast<float>(i), 5);
    test_support::FeedSwingTrail(trail, history, 3, {-1, 0, 0}, {1, 0, 0});
    ASSERT_EQ(trail.BuildTrail(0), 1);
    ASSERT_EQ(trail.m_bBuilt, 1);
    DrawFrame([&] { trail.Render(); });
    EXPECT_TRUE(ColorNear(Pixel(kWidth / 2, kHeight / 2), kLit, 8));
    EXPECT_TRUE(ColorNear(Pixel(1, kHeight / 2), kClear, 2)) << "beside the blade";
}

}  // namespace
}  // namespace effect_test
