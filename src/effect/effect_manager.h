// The effect store as the application frame, the loading thread and the scene manager use it: the
// definition tables read in order while loading, its per-frame update and render, and stopping
// every live effect on a scene switch. The effect subsystem builds the tables and the pool behind
// these; until then every table reads as present.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

class EffectManager {
public:
    virtual ~EffectManager() = default;
    virtual void Render() {}
    virtual void FrameMove(DWORD /*dwTime*/) {}

    // The definition tables, read by the loading thread in this order; 0 on failure.
    virtual int LoadSwing() { return 1; }
    virtual int LoadBillEffect() { return 1; }
    virtual int LoadPartEffect() { return 1; }
    virtual int LoadMeshEffect() { return 1; }
    virtual int LoadSkinEffect() { return 1; }
    virtual int LoadTailEffect() { return 1; }
    virtual int LoadDecalEffect() { return 1; }
    virtual int LoadContainEffect() { return 1; }
    virtual int LoadSkillEffect() { return 1; }
    // Read after those; their results are not looked at.
    virtual int LoadMobEffect() { return 1; }
    virtual int LoadEffects() { return 1; }

    // Ends every live effect of the pool (the pool arrives with the effect subsystem).
    void StopAll() {}

    // Light-map effects; sizes the decal pool of the mesh store.
    int32_t m_nLightMapCount = 100;
};
