// What the trailing-ribbon tests stand on: the keyed effects' world (recording device, clock, camera
// with its eye at the origin looking down +z, a scene with its characters) with a mesh store, and
// helpers that start a ribbon of a record and read its vertices.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "effect/jeffect_tail.h"
#include "keyed_effect_fixture.h"
#include "support/skin_model_fake.h"
#include "support/writers/tail_skin_writers.h"

namespace effect_test {

inline constexpr int kTailRecord = 7;

class Tails : public KeyedEffects {
protected:
    void SetUp() override {
        KeyedEffects::SetUp();
        StartMeshes({{1, "Objects\\Sword.ms2"}});
    }
    TailEffectRecord& Record() { return Tables().TailEffect[kTailRecord]; }
    // A ribbon of the record started at `at` (owner slot -1 none); null when it did not start.
    JEffectTail* StartTail(const TailEffectRecord& r, D3DVECTOR at = {0, 0, 5}, int owner = -1,
                           JHuman* target = nullptr, JSkinMesh* bones = nullptr, DWORD life = 0) {
        Record() = r;
        int32_t handle = -1;
        auto* e = Take<JEffectTail>(kEffectGroupTail, &handle);
        if (e == nullptr) return nullptr;
        e->m_sOwnerIndex = static_cast<int16_t>(owner);
        return e->Start(handle, kTailRecord, at.x, at.y, at.z, life, 0, target, bones, 0) == 1 ? e : nullptr;
    }
    int Move(JEffectTail* e, DWORD t) {
        SetTime(t);
        return e->FrameMove(t);
    }
    // A character of the slot whose model's bones stand at the points.
    JHuman& Owner(int slot, float x, float y, float z, const std::vector<D3DVECTOR>& bones = {}) {
        JHuman& human = Character(slot, x, z);
        human.m_fHeight = y;
        if (!bones.empty()) {
            delete human.m_pSkinModel;
            human.m_pSkinModel = test_support::FakeSkinModel(0, bones).release();
        }
        return human;
    }
    static D3DVECTOR At(const EffectQuadVertex& v) { return {v.x, v.y, v.z}; }
    static D3DVECTOR MainAt(const JEffectTail* e, int i) {
        return At(e->m_MainVertices[static_cast<size_t>(i)]);
    }
    DWORD RenderState(D3DRENDERSTATETYPE state) {
        DWORD value = 0xDEADBEEF;
        for (const Call& call : Calls({Op::kSetRenderState}))
            if (call.args[0] == static_cast<uint32_t>(state)) value = call.args[1];
        return value;
    }
};

inline ::testing::AssertionResult Near(const D3DVECTOR& a, const D3DVECTOR& b, float tolerance = 1e-4f) {
    if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
        std::fabs(a.z - b.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") != (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

}  // namespace effect_test
