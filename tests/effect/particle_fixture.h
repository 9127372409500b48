// What the particle tests stand on: the static-mesh tests' world (program folder with effect
// textures 0..99, a game clock on a fake tick, the camera with its eye at the origin, a recording
// render device with the client's shaders, a texture store and a current scene) plus an effect store
// whose particle and composite tables a test fills in memory.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "effect/effect_manager.h"
#include "effect/jeffect_contain.h"
#include "effect/jeffect_particle.h"
#include "platform/system/math_constants.h"
#include "support/fakes.h"
#include "world/world_fixture.h"

namespace particle_test {

using platform::gfx::rec::Call;
using platform::gfx::rec::Op;

// The game time the tests start at.
inline constexpr DWORD kStart = 10000;
inline constexpr int kRecord = 5;
using ::kPi;

// A quad record of `count` particles: two keys over the whole cycle, white, 1 x 1.
inline ParticleEffectRecord QuadRecord(int count = 1, uint32_t cycle = 1000) {
    ParticleEffectRecord r = {};
    r.nMeshOrQuad = -1;
    r.nFrameCount = 1;
    r.nKeyCount = 2;
    r.nParticleCount = count;
    r.dwCycle = cycle;
    r.cMotionType = 2;
    for (int p = 0; p < kMaxParticles; ++p) {
        r.fKeyTime[p][1] = 1.0f;
        r.dwKeyColour[p][0] = r.dwKeyColour[p][1] = 0xFFFFFFFF;
        r.fWidth[p][0] = r.fWidth[p][1] = r.fHeight[p][0] = r.fHeight[p][1] = 1.0f;
    }
    return r;
}

class ParticleWorld : public world_test::ObjectTest {
protected:
    void SetUp() override {
        Start({});
        effects = std::make_unique<EffectManager>();
        LookFrom({0, 0, 0}, {0, 0, 1});
        SetTime(kStart);
    }
    void TearDown() override {
        effects.reset();
        ObjectTest::TearDown();
    }

    ParticleEffectRecord& Record(int index = kRecord) { return effects->m_pTables->PartEffect[index]; }
    DWORD Now() { return static_cast<DWORD>(clock.GetTime()); }
    void SetTime(DWORD t) {
        tick.Advance(t - Now());
        clock.Update();
    }
    // An idle emitter from the pool, with its handle.
    JEffectParticle* Take(int32_t* handle) {
        *handle = -1;
        return static_cast<JEffectParticle*>(effects->AcquireEffect(kEffectGroupParticle, handle, 0));
    }
    // An emitter of the record started at `at` as most callers start one; null when it did not start.
    JEffectParticle* StartAt(D3DVECTOR at, int index = kRecord, DWORD elapsed = 0) {
        int32_t handle = 0;
        JEffectParticle* e = Take(&handle);
        if (e == nullptr) return nullptr;
        const int started =
            e->Start(handle, index, at.x, at.y, at.z, 0, 0, 0, 0, 0, 1.0f, -1, 0, 0, 0, 1.0f, 1.0f, elapsed);
        return started == 1 ? e : nullptr;
    }
    // Updates at time t.
    int Move(JEffectParticle* e, DWORD t) {
        SetTime(t);
        return e->FrameMove(t);
    }
    // The last value written to vertex-shader constant register `reg`.
    std::vector<float> Constant(UINT reg) {
        std::vector<float> value;
        for (const Call& c : Calls({Op::kSetVertexShaderConstantF})) {
            if (c.args.size() == 2 && reg >= c.args[0] && reg < c.args[0] + c.args[1])
                value.assign(c.floats.begin() + (reg - c.args[0]) * 4,
                             c.floats.begin() + (reg - c.args[0]) * 4 + 4);
        }
        return value;
    }

    std::unique_ptr<EffectManager> effects;
};

}  // namespace particle_test
