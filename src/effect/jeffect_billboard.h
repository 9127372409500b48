// The billboard effect (pool group 5): a textured quad, or two crossed quads for a beam, whose
// colour, size, rotation and offset follow a key table of 8 keys over a repeating cycle, with an
// optional flip-book of effect textures and a spinning texture. A billboard started by a composite
// effect is its child and follows it.
#pragma once

#include <cstdint>

#include "effect/effect_records.h"
#include "effect/jeffect.h"
#include "environment/jsky_vertex.h"

class JHuman;

// The shapes of nBillType.
inline constexpr int kBillFlat = 0;
inline constexpr int kBillFacing = 1;
inline constexpr int kBillUpright = 2;
inline constexpr int kBillBeam = 3;

class JEffectBillBoard : public JEffect {
public:
    JEffectBillBoard();

    // Starts definition `nDef` (0..1499; others start nothing) at (x, y, z). Life and cycle 0 take
    // the record's; `dwElapsed` ms are taken off the start time. A composite's child takes the
    // composite's position and size scale (attach type 2: neither).
    int Start(int nHandle, int nDef, float x, float y, float z, DWORD dwLife, DWORD dwCycle,
              float fPositionScale, int16_t sAttachType, float fSizeScale, DWORD dwElapsed);
    int Render() override;
    int FrameMove(DWORD dwNow) override;

    // Rotation and offset of key pair k at fraction t, then the placement.
    void UpdateMotion(const BillEffectRecord& record, int k, float t, int nFollow,
                      const D3DVECTOR& vPartOffset, JHuman* pOwner);
    // The world matrix from the attachment point, the attach mode and the follow mode.
    void PlaceByAttachment(const BillEffectRecord& record, const D3DVECTOR& vKeyOffset,
                           const D3DVECTOR& vPartOffset, int nFollow, JHuman* pOwner);
    // Translates to the base point plus the offset turned by the owner's (or the effect's) facing.
    void PlaceAlongFacing(const D3DVECTOR& vOffset, int nFollow, JHuman* pOwner);
    // The beam's vertices at its two ends.
    void SetBeamStart(const D3DVECTOR& a);
    void SetBeamEnd(const D3DVECTOR& b);

    int16_t m_sBillType = kBillFacing;
    int16_t m_sFirstFrame = 0;
    int16_t m_sFrame = 0;
    int16_t m_sFrameCount = 1;
    float m_fWidth = 1.0f;
    float m_fHeight = 1.0f;
    float m_fRotation = 0;
    float m_fRandomYaw = 0;
    D3DVECTOR m_vRandomOffset = {};
    // 1 anchored to the composite's placement, 2 independent of the composite, 3 glued to its point.
    int16_t m_sAttachType = 0;
    uint32_t m_dwFixedColour = 0xFFFFFFFF;
    uint8_t m_byColourSource = 0;
    // 0-3 the main strip, 4-7 the beam's second strip.
    EffectQuadVertex m_Vertices[8] = {};
    D3DVECTOR m_vAnchor = {};
    // The placement the last keyed update made; the drawing turns it afresh each time, so a frame
    // whose phase lies outside the keys does not turn the quad again.
    D3DXMATRIX m_matPlaced;
};
