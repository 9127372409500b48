// The skinned-model effect (pool group 1, kind 4): up to five animated models of one skin type, each
// driven over the effect's cycle by its own key track of colour, motion, offset, angles and frame
// time. It may sit on a character's attachment point, on a map object, in the world, at the
// camera's target, or be a child of a composite effect that places it.
#pragma once

#include <cstdint>

#include "effect/effect_records.h"
#include "effect/jeffect.h"

class JEffectContain;
class JSkinMesh;

inline constexpr int kSkinEffectModels = 5;
inline constexpr int kSkinEffectKeys = 24;

class JEffectSkin : public JEffect {
public:
    JEffectSkin();
    ~JEffectSkin() override;

    // Slot 1: deletes the models and returns the entry to the pool.
    void Stop() override;
    // Slot 2: draws the models; 1.
    int Render() override;
    // Slot 3: 1, or 0 out of view or without a camera.
    int FrameMove(DWORD dwNow) override;

    // Starts record `nRecord` (0..49) at (x, y, z) as if `dwElapsed` ms had passed, its models
    // scaled by `fPositionScale` (also the offset scale). 1 when started; 0 leaves the entry free
    // (record out of range, a skin type the mesh store does not have).
    int Start(int nHandle, int nRecord, float x, float y, float z, float fPositionScale, float fSizeScale,
              DWORD dwElapsed);

    // Owned; null when not in use.
    JSkinMesh* m_pModels[kSkinEffectModels] = {};

private:
    const SkinEffectRecord* Record() const;
    void DeleteModels();
    // The composite parent at m_nParentIndex, or null.
    JEffectContain* Parent() const;
    void ApplyKey(const SkinEffectRecord& record, int m, int k, float t, DWORD dwNow,
                  const JEffectContain* pParent);
    void ApplyMotion(const SkinEffectRecord& record, JSkinMesh& model, int nKeyMotion, DWORD dwNow);
};

// The skin record of a definition index, or null outside 0..49 or without the effect store.
const SkinEffectRecord* SkinRecordOf(int nIndex);
