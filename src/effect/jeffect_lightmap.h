// The light-map effect (pool group 2): a patch of light on the ground under a point, a decal of
// the mesh store's pool fitted to the terrain or to walkable object floors, whose colour, offset
// and flip-book frame follow a key cycle of 8 keys.
#pragma once

#include <cstdint>

#include "effect/effect_records.h"
#include "effect/jeffect.h"

class JDecal;
class JGround;

class JEffectLightMap : public JEffect {
public:
    JEffectLightMap();

    // Starts definition `nDef` (0..249; others start nothing) at (x, y, z) with a decal from the
    // pool: 1, or 0 when no decal was free (the entry stays free). Life and cycle 0 take the
    // record's; `dwElapsed` ms are taken off the start time.
    int Start(int nHandle, int nDef, float x, float y, float z, DWORD dwLife, DWORD dwCycle, float fSizeScale,
              DWORD dwElapsed);
    // Red, green and blue that replace the key colour (0: the keys' again); the decal is fitted anew.
    void SetColour(uint32_t dwColour);
    int Render() override;
    int FrameMove(DWORD dwNow) override;

    // The key offset turned by the yaw about the vertical axis.
    D3DVECTOR TurnOffset(const D3DVECTOR& vOffset) const;

    uint32_t m_dwFixedColour = 0;
    int16_t m_sFirstFrame = 0;
    int16_t m_sFrame = 0;
    int8_t m_cFrameCount = 1;
    // Slot of the effect's decal in the mesh store's decal pool, -1 none.
    int8_t m_cDecalSlot = -1;
    // The tile of the scene's 3 x 3 terrain window under the start point.
    int8_t m_cBlockColumn = 1;
    int8_t m_cBlockRow = 1;
    // Texture zoom of colour mode 4, else 0.
    float m_fZoom = 0;
    D3DVECTOR m_vTarget = {};
    D3DVECTOR m_vLastFitted = {};

private:
    JDecal* Decal() const;
    JGround* GroundBlock() const;
    void FitOnGround();
    void FitOnFloor();
};
