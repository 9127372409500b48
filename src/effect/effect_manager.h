// The effect store as the application frame, the loading thread and the scene manager use it: the
// definition tables read in order while loading, its per-frame update and render, and stopping
// every live effect on a scene switch. The effect subsystem builds the tables and the pool behind
// these; until then every table reads as present.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

class EffectManager;
// The one effect store while it exists (its constructor sets it, its destructor clears it).
extern EffectManager* g_pEffectManager;

class EffectManager {
public:
    EffectManager() { g_pEffectManager = this; }
    virtual ~EffectManager() {
        if (g_pEffectManager == this) g_pEffectManager = nullptr;
    }
    EffectManager(const EffectManager&) = delete;
    EffectManager& operator=(const EffectManager&) = delete;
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
    // 1 when the definition `nIndex` of map effect kind `nKind` (0 mesh, 1 skin, 2 light map,
    // 3 composite, 4 particle, 5 billboard) is in use: its default cycle, for composites its period,
    // is not 0. The map object blocks make effect carriers only for such records; none is before
    // the effect tables exist.
    virtual int IsEffectRecordUsed(int /*nKind*/, int /*nIndex*/) { return 0; }

    // The part colour-code table ("UI\SetColor.bin"): the ARGB glow colour and the glow period in
    // ms of colour code 2..255; 0 (no colour) for other codes and before the table is read.
    virtual int GetPartColour(int /*nCode*/, uint32_t* /*pColour*/, uint32_t* /*pPeriod*/) { return 0; }

    // Light-map effects; sizes the decal pool of the mesh store.
    int32_t m_nLightMapCount = 100;
};
