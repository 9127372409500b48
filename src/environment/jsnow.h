// JSnow: the snow of a scene (see jrain.h for the weather's common rules). A storm level above 0
// brings more and faster flakes that drift aside; levels above 2 fall black.
#pragma once

#include <cstdint>

#include "environment/jrain.h"

inline constexpr int kSnowFlakes = 800;

class JSnow : public JEffect {
public:
    // Flakes scattered around the world origin with the shared rand; quad size factor `n` (the
    // scenes pass 1); shown, calm.
    explicit JSnow(int n);
    // Moves the flakes for game time `dwNow`; returns 1.
    int FrameMove(DWORD dwNow) override;
    // Draws the flakes facing the camera, fading over the last 2 units above the ground; returns 1.
    int Render() override;

    DWORD m_dwLastTime = 0;
    float m_fFlakeSpeed[kSnowFlakes] = {};
    D3DXVECTOR3 m_vFlake[kSnowFlakes] = {};
    EffectQuadVertex m_FlakeQuad[4];
    float m_fFlakeSize = 0;
    // 0 calm; else the ground tile's weather byte minus 2, set by the in-game scene.
    int32_t m_nStormLevel = 0;
};
