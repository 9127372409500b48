// Particles on the OpenGL device (Mesa): an additive camera-facing quad drawn where it stands.
#include <gtest/gtest.h>

#include <memory>

#include "effect/effect_manager.h"
#include "effect/jeffect_particle.h"
#include "particle_fixture.h"

namespace particle_test {
namespace {

using test_support::ColorNear;

// A grey backdrop keeps the additive result apart from a plain overwrite: opaque drawing would
// leave the quad's own green at 0x80 and its blue at 0.
constexpr D3DCOLOR kClear = 0xFF404040;
constexpr D3DCOLOR kOrange = 0xFFFF8000;
constexpr int kOrangeFrame = 7;

class ParticleGl : public test_support::GlDeviceTest, protected world_test::ObjectWorld {
protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        ASSERT_NE(device_, nullptr);
        device_->AddRef();
        StartObjects(device_, kWidth, kHeight, {});
        // The file name carries the frame number that Orange() puts in nFirstFrame. A solid colour
        // makes the sampled texel the same wherever the centre pixel falls on the quad.
        folder.Write("effect/e" + std::to_string(kOrangeFrame) + ".jit", SolidJit(kOrange));
        effects = std::make_unique<EffectManager>();
        LookFrom({0, 0, 0}, {0, 0, 1});
        // The camera's yaw for a view along +z: camera-facing quads turn to it.
        Camera().m_fYaw = kPi / 2;
        // Advancing by the difference lands the clock on kStart whatever it showed after the world
        // was started.
        tick.Advance(kStart - static_cast<DWORD>(clock.GetTime()));
        clock.Update();
    }
    void TearDown() override {
        effects.reset();
        StopObjects();
        GlDeviceTest::TearDown();
    }
    // Starts the record at (0, 0, 5), moves it 100 ms on and draws it in one frame; Render's result.
    int DrawOne(const ParticleEffectRecord& record) {
        // The record must be in the table before Start, which is given only its index.
        effects->m_pTables->PartEffect[kRecord] = record;
        int32_t handle = -1;
        auto* e = static_cast<JEffectParticle*>(effects->AcquireEffect(kEffectGroupParticle, &handle, 0));
        if (e == nullptr ||
            e->Start(handle, kRecord, 0, 0, 5, 0, 0, 0, 0, 0, 1.0f, -1, 0, 0, 0, 1.0f, 1.0f, 0) != 1)
            return -1;
        // A tenth of the record's 1000 ms cycle, so the emitter has had an update inside its first
        // cycle before it is drawn.
        tick.Advance(100);
        clock.Update();
        e->FrameMove(static_cast<DWORD>(clock.GetTime()));
        int result = -1;
        EXPECT_EQ(device_->BeginScene(), D3D_OK);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
        render->ResetStateCache();
        result = e->Render();
        EXPECT_EQ(device_->EndScene(), D3D_OK);
        return result;
    }
    static ParticleEffectRecord Orange() {
        ParticleEffectRecord r = QuadRecord();
        r.nFirstFrame = kOrangeFrame;
        // Both keys hold the same size, so the quad is 2 x 2 at any moment of the cycle.
        for (int k = 0; k < 2; ++k) r.fWidth[0][k] = r.fHeight[0][k] = 2;
        return r;
    }

    std::unique_ptr<EffectManager> effects;
};

TEST_F(ParticleGl, AnAdditiveQuadLightsTheMiddleOfTheScreen) {
    ParticleEffectRecord r = Orange();
    r.sBlend = 1;
    ASSERT_EQ(DrawOne(r), 1);
    // Per channel: red 0x40 + 0xFF saturates at 0xFF, green 0x40 + 0x80 gives 0xC0, blue 0x40 + 0
    // stays 0x40.
    EXPECT_TRUE(ColorNear(Pixel(kWidth / 2, kHeight / 2), 0xFFFFC040, 8)) << "orange added to the grey";
    // The corner keeps the clear colour, so the quad did not cover the whole screen.
    EXPECT_TRUE(ColorNear(Pixel(1, 1), kClear, 2));
}

}  // namespace
}  // namespace particle_test
