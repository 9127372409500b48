// The effect store as the application frame and the scene manager use it: its per-frame update
// and render, and stopping every live effect on a scene switch. The effect subsystem builds the
// tables and the pool behind these.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

class EffectManager {
public:
    virtual ~EffectManager() = default;
    virtual void Render() {}
    virtual void FrameMove(DWORD /*dwTime*/) {}

    // Ends every live effect of the pool (the pool arrives with the effect subsystem).
    void StopAll() {}

    // Light-map effects; sizes the decal pool of the mesh store.
    int32_t m_nLightMapCount = 100;
};
