// JTree: a placed tree or plant (types 7501..7650). A skinned model of a tree skin type that loops
// an idle motion and now and then sways with a sound; far away it becomes a camera-facing billboard
// that cross-fades with the model. It is lit by the terrain light at its foot and can carry map
// effects attached to points of its skeleton.
//
// jtree.cpp: construction from the mesh-table name, the model, the sway and the visibility;
// jtree_draw.cpp: the light, the model and the billboard; jtree_effects.cpp: the map effects.
#pragma once

#include <cstdint>

#include "platform/gfx/dx/d3dx_math.h"
#include "world/jobject.h"

struct AniTableEntry;
class JEffect;
class JSkinMesh;

inline constexpr int kTreePoints = 24;
inline constexpr int kTreeSlotsPerPoint = 60;

// One corner of the billboard strip: position, ARGB colour, texture coordinates.
struct TreeBillboardVertex {
    float x, y, z;
    uint32_t dwColour;
    float u, v;
};

class JTree : public JObject {
public:
    // Built from the mesh table's file name of its type and a fallback motion slot (the blocks
    // pass 0).
    JTree(const char* szMeshName, int16_t sFallbackMotion);
    // Stops every filed effect and deletes the model.
    ~JTree() override;

    void ReleaseMesh() override;
    // Builds and loads the model. Returns 1.
    int Init() override;
    void SetPosition(float x, float fHeight, float z) override;
    // The yaw turned half round (the model faces the other way), wrapped once.
    void SetAngle(float a0, float a1, float a2) override;
    void SetAngleNow(float a0, float a1, float a2) override;
    // Visibility, sway, detail level and the attached effects: 1 when visible.
    int FrameMove() override;
    // The main pass: the model and, for billboard kinds, the cross-faded billboard.
    int Render() override;
    // The billboard alone, within 8000 squared.
    int RenderLarge() override;
    int IsPicked() override { return 0; }
    // Stores the squared distance from the eye and returns whether the tree is to be drawn.
    virtual int UpdateVisible();
    // 1 when the tree's box may be on screen.
    virtual int IsOnScreen();

    // The map effects (jtree_effects.cpp).
    void LinkTreeEffects();
    // 0 when the pool ran out of composites or tails, or nothing can be done; else 1.
    int StartTreeEffects();
    void RegisterEffect(int nPoint, int16_t sHandle, JEffect* pEffect);
    void UpdateEffectAttachments();

    TreeBillboardVertex m_Billboard[4];
    int16_t m_sModelNumber = 1;
    // 0 idle, 1 swaying, -1 restart pending.
    int8_t m_cSwayState = 0;
    int8_t m_cEffectVariant = 0;
    // The model's skin type 0..159.
    int16_t m_sSkinType = 100;
    // Effect definition of the tree's map effects, -1 none.
    int16_t m_sEffectDef = -1;
    int16_t m_sBillboardTexture = -1;
    int16_t m_sTreeScaleIndex = -1;
    // Not yet computed (lit trees, first frames): white.
    uint32_t m_dwBillboardColour = 0xFFFFFFFFu;
    float m_fHalfWidth = 1.0f;
    float m_fHalfHeight = 1.0f;
    float m_fHeightOffset = 0;
    float m_fNearDistSq = 2304.0f;
    float m_fMidDistSq = 3600.0f;
    float m_fFarDistSq = 6400.0f;
    float m_fLodFactor = 1.0f;
    int32_t m_nTextureVariant = 1;
    int16_t m_sMotionSlot = 0;
    // Pool handles of the filed effects by attachment point and slot, -1 free.
    int16_t m_sEffectSlots[kTreePoints][kTreeSlotsPerPoint];
    // The skinned model, owned; null until Init.
    JSkinMesh* m_pModel = nullptr;
    // Which second of the 20-second window the tree sways in (creation order).
    uint32_t m_dwSwaySecond = 0;

private:
    // The motion-table entry of the tree's slot: 0 idle, 1 sway. Null without a table row.
    const AniTableEntry* MotionEntry(int nEntry) const;
    bool MotionFinished(uint32_t dwNow) const;
    // Samples the terrain light of the tree's block; true when a tile matched.
    bool SampleLight(float x, float z);
    void UpdateLight(bool bMainPass);
    void DrawModel();
    void DrawBillboard();
    // The attach matrix of point g (false: leave the effect's alone).
    bool PointMatrix(int nPoint, D3DXMATRIX* pOut) const;
    void StopFiled();
};
