// The mesh effect (pool group 0): a static mesh of the mesh store, scaled, turned and coloured
// over a repeating key cycle of 10 keys, with an optional flip-book texture, texture scrolling and
// spin. A direction or a target point given at start can turn it. The update and placement are in
// jeffect_mesh.cpp, the drawing in jeffect_mesh_draw.cpp.
#pragma once

#include <cstdint>

#include "effect/effect_records.h"
#include "effect/jeffect.h"

class JEffectContain;
class JHuman;
class JMesh;

class JEffectMesh : public JEffect {
public:
    JEffectMesh() { m_sKind = kEffectKindMesh; }

    // Starts definition `nDef` (0..1499; others start nothing) at (x, y, z). The direction turns
    // attach mode 3; attach mode 5 keeps its x and z as the point to face. Life and cycle 0 take
    // the record's; `dwElapsed` ms are taken off the start time.
    int Start(int nHandle, int nDef, float x, float y, float z, float fDirX, float fDirY, float fDirZ,
              DWORD dwLife, DWORD dwCycle, float fPositionScale, int16_t sAttachType, float fSizeScale,
              DWORD dwElapsed);
    // The colour as four floats from an ARGB word.
    void SetColour(uint32_t dwColour);
    int Render() override;
    int FrameMove(DWORD dwNow) override;

    // A composite child's re-attachment to its parent (every frame or at a cycle wrap).
    void FollowComposite(const JEffectContain& parent, int nFollow, JHuman* pOwner);
    // The rotation R and the offset of key pair k at fraction t.
    void UpdateMotion(const MeshEffectRecord& record, int k, float t, int nFollow,
                      const D3DVECTOR& vPartOffset, JHuman* pOwner, D3DXMATRIX* pR, D3DVECTOR* pOffset,
                      D3DVECTOR* pKeyAngles);
    // Combines the rotation and offset with the world matrix (the key scaling).
    void PlaceByAttachment(const MeshEffectRecord& record, const D3DXMATRIX& R, const D3DVECTOR& vOffset,
                           const D3DVECTOR& vKeyAngles, int nFollow, JHuman* pOwner);
    void PlaceAlongFacing(const D3DXMATRIX& R, const D3DVECTOR& vOffset);
    // The point the second-texture drawing lights from: toward the eye by the mesh's size.
    void UpdateLightPoint(const JMesh& mesh);
    // Drawing mode 2.
    void RenderSecondTexture(JMesh& mesh);

    int16_t m_sMeshId = -1;
    // Set by the character code on the weapon and set-item glows it starts: such an effect is not
    // displaced from a full handle table. The pool's release clears it.
    uint8_t m_bItemGlow = 0;
    int16_t m_sFirstFrame = 0;
    int16_t m_sFrame = 0;
    int16_t m_sFrameCount = 0;
    // 1 anchored to the composite's placement, 2 independent of the composite, 3 glued to its point.
    int16_t m_sAttachType = 0;
    float m_fScaleXZ = 1.0f;
    float m_fScaleY = 1.0f;
    // Random yaw, pitch and roll drawn at start.
    D3DVECTOR m_vRandomAngles = {};
    D3DVECTOR m_vRandomOffset = {};
    float m_fTargetX = 0;
    float m_fTargetZ = 0;
    uint8_t m_byColourSource = 0;
    // Red, green, blue, alpha.
    float m_fColour[4] = {};
    float m_vLightPoint[4] = {};
    // The base light colour the keyed colour is pulled toward; it is white and never changes.
    static constexpr float kBaseLight = 1.0f;
    D3DVECTOR m_vAnchor = {};
};
