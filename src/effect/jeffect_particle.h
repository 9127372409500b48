// The particle emitter effect (pool group 4): up to 15 particles whose timing, colour, size,
// rotation and motion come from one particle record, re-emitted at every wrap of the cycle. It may
// sit on a character's attachment point, on a map object, in the world, or be a child of a
// composite effect that moves it and hands it its matrices.
//
// jeffect_particle.cpp: start, emission, the per-frame update and the colour;
// jeffect_particle_motion.cpp: each particle's motion and its placement in a frame of reference;
// jeffect_particle_draw.cpp: drawing as camera-facing quads or as meshes.
#pragma once

#include <cstdint>

#include "effect/effect_records.h"
#include "effect/jeffect.h"

class JEffectContain;
class JHuman;
class JMesh;

inline constexpr int kMaxParticles = 15;
inline constexpr int kParticleKeys = 8;

// One corner of the quad a particle is drawn as (D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1).
struct ParticleVertex {
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};
static_assert(sizeof(ParticleVertex) == 24);
inline constexpr DWORD kParticleVertexFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
static_assert(kParticleVertexFvf == 0x142);

// What one particle carries from frame to frame.
struct ParticleState {
    // Position at the end of the previous update (motion stretch).
    D3DVECTOR vPrevPosition = {};
    // The effect's position less the owner's reference bone.
    D3DVECTOR vBoneOffset = {};
    // Last world position the launch placement wrote.
    D3DVECTOR vPlaced = {};
    // Offset before the frame of reference was applied.
    D3DVECTOR vLocal = {};
    // Added to the quad's top edge.
    float fStretch = 0;
    // Screen-space angle of the particle's movement; -20000 not yet moved, -10000 no value.
    float fScreenAngle = 0;
    uint32_t dwLastUpdate = 0;
    // Random start angles added to the three rotation curves.
    float fRotationOffset[3] = {};
    // World position (or offset, for the composite's frames).
    D3DVECTOR vPosition = {};
    // Value of the offset curves times the offset scale.
    D3DVECTOR vCurveOffset = {};
    // Launch direction times speed (launch types 1, 3, 5).
    D3DVECTOR vVelocity = {};
    // Distance travelled from the launch point (types 1, 5).
    D3DVECTOR vDisplacement = {};
    float fTilt = 0;
    float fAzimuth = 0;
    // ARGB of a quad particle; red, green, blue, alpha 0..1 of a mesh particle.
    uint32_t dwColour = 0;
    float fColour[4] = {};
    float fWidth = 0;
    float fHeight = 0;
    // Current angles of the rotation curves A, B and C.
    float fRotation[3] = {};
    D3DVECTOR vDrift = {};
};

class JEffectParticle : public JEffect {
public:
    JEffectParticle();

    // Starts record `nRecord` (0..3499; others are ignored) at (x, y, z). The direction turns an
    // emitter of direction mode 3. Life and period 0 take the record's. A parent of -1 or less
    // keeps the current one; a world flag of 0 or less keeps the current one. `dwElapsed` starts
    // the emitter as if started that long ago. 1 when started; 0 leaves the entry free (record
    // out of range, a particle count outside 0..15, a parent handle naming nothing).
    int Start(int nHandle, int nRecord, float x, float y, float z, float fDirX, float fDirY, float fDirZ,
              int nLife, int nPeriod, float fOffsetScale, int nParent, int8_t cWorldFlag, int8_t cAttachMode,
              int bRestartParent, float fSizeScale, float fSpeedScale, DWORD dwElapsed);
    // Tints the live particles (quad colour and mesh colour alike).
    void SetColour(uint32_t dwColour);

    // 0 when a missing owner, parent or texture kept it from drawing, else 1.
    int Render() override;
    // 0 when out of view; 1 otherwise. Its real output is m_bVisible.
    int FrameMove(DWORD dwNow) override;

    // A new emission cycle: drifts, launch speeds and angles drawn anew, positions cleared.
    void Emit();

    // ---- Motion and placement (jeffect_particle_motion.cpp) ----
    // `a` is the parent attach kind, -1 without one.
    void MoveByCurves(int p, int i, float K, int a);
    void MoveByVelocity(int p, int i, float K, int a);
    void PlaceCurveParticle(JEffectContain* P, int p, int a, const D3DVECTOR& d);
    void PlaceVelocityParticle(JEffectContain* P, int p, int a);
    void PlaceByYaw(int p, int a, int f, const D3DVECTOR& d, const JHuman* pOwner);
    void PlaceByYawAccumulated(JEffectContain* P, int o, int f, int p, int a, const JHuman* pOwner);
    // The stretch of particle p from its speed; -10000 when there is no value.
    float GetStretch(int p, DWORD dwNow);
    // The screen angle of particle p's movement, 0..2 pi; -20000 not yet moved, -10000 no value.
    float GetScreenMotionAngle(int dm, int p);
    // 1 when the bone offset of particle p was stored.
    int StoreBoneOffset(JEffectContain* P, int p);

    // ---- Drawing (jeffect_particle_draw.cpp) ----
    int DrawQuad(JEffectContain* P, int p, int nQuadKind, float fCameraYaw, float fCameraPitch, float fRotB,
                 float fRotA, float fRotC, int dm, int a);
    int DrawMesh(JEffectContain* P, const JHuman* pOwner, int p, int nMesh, float fRotB, float fRotA,
                 float fRotC, int dm, int a);
    int DrawMeshShaded(JMesh* pMesh, const D3DXMATRIX& world, const D3DXMATRIX& texture, int p);

    uint16_t m_wFirstFrame = 0;
    uint16_t m_wFrameCount = 1;
    uint16_t m_wCurFrame = 0;
    // 0 default, 1 take the parent's placement matrix, 2 ignore the parent, 3 sit on its anchor.
    int16_t m_sAttachMode = 0;
    int8_t m_cCount = 0;
    uint8_t m_cMotionType = 0;
    uint8_t m_bRestartParent = 0;
    uint8_t m_cColourMode = 0;
    // Frozen displacement axes: 1 x, 2 y, 4 z.
    uint8_t m_cAxisLock = 0;
    float m_fFall = 0;
    uint8_t m_bStretch = 0;
    int8_t m_cStretchFactor = 0;
    ParticleState m_Particles[kMaxParticles];
    uint32_t m_dwLastFrameTime = 0;
    // Time since the previous update in units of 20 ms.
    float m_fFrameStep = 0;
    ParticleVertex m_Quad[4] = {};
    // Per-particle world matrices of the matrix placement; mesh particles draw with them.
    D3DXMATRIX m_matParticle[kMaxParticles];
    // The parent composite's placement matrix (attach mode 1); its translation is the parent's point.
    D3DXMATRIX m_matParent;

private:
    const ParticleEffectRecord* Record() const;
    // The parent composite at m_nParentIndex, or null; `missing` when the index names no entry.
    JEffectContain* Parent(bool* pMissing) const;
    // Takes the parent's position and its two attachment matrices.
    void FollowParent(const JEffectContain& parent);
    void UpdateKeys(int p, int i, float K, int a, DWORD dwNow);
};

// The particle record of a definition index, or null outside 0..3499 or without the effect store.
const ParticleEffectRecord* ParticleRecordOf(int nIndex);
