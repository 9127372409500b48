// The weather of a scene: JRain (drops with short-lived splashes) and, in jsnow.h, JSnow (flakes).
// Each keeps a fixed set of particles in a small region near the camera and places a particle anew
// above it once it falls below the ground. A scene holds at most one of each in its rain and snow
// slots; the in-game scene shows one or the other by the weather byte of the ground under the
// player, and the effect manager moves and draws them after its pooled effects while they are on.
#pragma once

#include <cstdint>

#include "effect/jeffect.h"
#include "environment/jsky_vertex.h"
#include "platform/gfx/dx/d3dx_math.h"
#include "platform/win/win_types.h"

inline constexpr int kRainDrops = 200;
inline constexpr int kRainSplashes = 30;

// Rain and snow are effects of kind 0 outside the effect pool: the effect store moves and draws
// them from the scene's slots while their active flag (m_bVisible) is set.
class JRain : public JEffect {
public:
    // The drops scattered around the world origin with the shared rand (four draws a drop: x, z,
    // height, speed); shown.
    JRain();
    // Moves the drops and places the splashes for game time `dwNow`; returns 1.
    int FrameMove(DWORD dwNow) override;
    // Draws the drops additively and the splashes of their first 71 ms; returns 1.
    int Render() override;

    DWORD m_dwLastTime = 0;
    float m_fDropSpeed[kRainDrops] = {};
    D3DXVECTOR3 m_vDrop[kRainDrops] = {};
    D3DXVECTOR3 m_vSplash[kRainSplashes] = {};
    // Game time a splash shows from; 0 never placed.
    DWORD m_dwSplashTime[kRainSplashes] = {};
    EffectQuadVertex m_DropQuad[4];
    EffectQuadVertex m_SplashQuad[4];
};

// Shared by rain and snow.
namespace weather {

// The particle count of the [Effect] option (clamped to 0..1): `full` at 1, half of it at 0.
int OptionCount(int full);
// True when world (x, z) lies on a cell of the special-area bit: its particles are not drawn.
bool OverSpecialArea(float x, float z);
// The textured fan states every weather quad is drawn with, and the corners of a camera-facing
// quad of half size `h` from the view's right and up axes.
void SetQuadStates(DWORD dwDestBlend, DWORD dwAlphaOp, int nTexture);
void RestoreStates();
void DrawParticle(D3DXMATRIX& world, const D3DXVECTOR3& at, const EffectQuadVertex* pQuad);

}  // namespace weather
