// What the billboard, mesh and composite effect tests stand on: the static-mesh tests' world (a
// program folder with effect textures 0..99, a game clock on a fake tick, the camera, a recording
// render device with the client's shaders, a texture store and a current scene with its character
// container), plus an effect store whose tables a test fills in memory.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "effect/effect_manager.h"
#include "effect/jeffect.h"
#include "effect/jeffect_billboard.h"
#include "effect/jeffect_contain.h"
#include "effect/jeffect_mesh.h"
#include "support/fakes.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/world_fixture.h"

namespace effect_test {

using platform::gfx::rec::Call;
using platform::gfx::rec::Op;

// The game time the tests start at.
inline constexpr DWORD kStart = 10000;

class KeyedEffects : public world_test::ObjectTest {
protected:
    void SetUp() override {
        Start({});
        effects = std::make_unique<EffectManager>();
        // The eye at the origin: a test places effects by their distance from it.
        LookFrom({0, 0, 0}, {0, 0, 1});
        SetTime(kStart);
    }
    void TearDown() override {
        effects.reset();
        ObjectTest::TearDown();
    }

    EffectTables& Tables() { return *effects->m_pTables; }
    DWORD Now() { return static_cast<DWORD>(clock.GetTime()); }
    void SetTime(DWORD t) {
        tick.Advance(t - Now());
        clock.Update();
    }
    // One frame of the pool at time t.
    void Frame(DWORD t) {
        SetTime(t);
        effects->FrameMove(t);
    }
    // An idle object of the group, reset, with its handle.
    template <typename T>
    T* Take(int group, int32_t* handle) {
        *handle = -1;
        return static_cast<T*>(effects->AcquireEffect(group, handle, 0));
    }
    JEffectBillBoard* TakeBillboard(int32_t* handle) {
        return Take<JEffectBillBoard>(kEffectGroupBillboard, handle);
    }
    JEffectMesh* TakeMesh(int32_t* handle) { return Take<JEffectMesh>(kEffectGroupMesh, handle); }
    JEffectContain* TakeContain(int32_t* handle) { return Take<JEffectContain>(kEffectGroupContain, handle); }
    // A character with a built-in-place model state at a slot of the scene's container.
    JHuman& Character(int slot, float x, float z, float facing = 0) {
        JHuman& human = *scene.m_pHumanContainer->GetHuman(slot);
        human.m_nId = 100 + slot;
        human.m_sSkinType = 0;
        human.m_fX = x;
        human.m_fZ = z;
        human.m_vAngle[1] = facing;
        return human;
    }
    // The live effects of a group's kind whose parent is `parent`.
    std::vector<JEffect*> ChildrenOf(int32_t parent) {
        std::vector<JEffect*> out;
        for (int i = 1; i < kEffectPoolSize; ++i) {
            JEffect* e = effects->m_pEffects[i];
            if (!e->m_bFree && e->m_nParentIndex == parent) out.push_back(e);
        }
        return out;
    }

    std::unique_ptr<EffectManager> effects;
};

// A billboard record with two keys over the whole cycle.
inline BillEffectRecord TwoKeyBillboard(uint32_t cycle = 1000) {
    BillEffectRecord r = {};
    r.nFrameCount = 1;
    r.nBillType = 1;
    r.nKeyCount = 2;
    r.dwCycle = cycle;
    r.fKeyTime[1] = 1.0f;
    r.dwKeyColour[0] = r.dwKeyColour[1] = 0xFFFFFFFF;
    for (int k = 0; k < 2; ++k) r.fKeyWidth[k] = r.fKeyHeight[k] = 1.0f;
    return r;
}

// A mesh effect record with two keys over the whole cycle.
inline MeshEffectRecord TwoKeyMesh(uint32_t cycle = 1000) {
    MeshEffectRecord r = {};
    r.nMeshId = 1;
    r.dwCycle = cycle;
    r.dwFramePeriod = 100;
    r.nKeyCount = 2;
    r.fKeyTime[1] = 1.0f;
    r.dwKeyColour[0] = r.dwKeyColour[1] = 0xFFFFFFFF;
    for (int k = 0; k < 2; ++k) r.fKeyScaleXZ[k] = r.fKeyScaleY[k] = 1.0f;
    return r;
}

}  // namespace effect_test
