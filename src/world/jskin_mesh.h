// JSkinMesh: the skinned, animated model of a character, monster, NPC, mount, companion, tree,
// grass tuft or skinned effect. It holds up to ten body parts in three detail levels, the bone list
// whose matrices drive them, the playing motion, the body-shape and pose factors and, for the
// player-like skin types below 100, three weapon swing trails.
//
// Body-part geometry is shared between all models through the mesh store's skin-part cache: a
// model's part records only borrow the cached mesh, offset matrices and bone indices.
//
// jskin_mesh.cpp: construction, loading and the body-part file; jskin_mesh_anim.cpp: motions and
// the bone composition; jskin_mesh_draw.cpp: drawing; jskin_mesh_weapons.cpp: weapons and trails.
//
// Threads: Load runs on the character-loading thread. The model's loading flag (1 during Load) and
// each part's busy flag are written after the data they guard; drawing skips a loading model and
// stops at a busy part.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/d3d9.h"
#include "platform/gfx/dx/d3dx_math.h"

class JEffectSwing;
class JMesh;
struct SkinKind;

inline constexpr int kSkinTypeCount = 160;
inline constexpr int kSkinPartSlots = 10;
inline constexpr int kSkinLevels = 3;
inline constexpr int kSkinPartMaxBones = 40;
inline constexpr int kSkinAnimatedBoneLimit = 160;
inline constexpr int kSkinTrails = 3;
// Appearance entries: entries 9, 10 and 11 are the weapons (8 is the third Pran form's extra one).
inline constexpr int kAppearanceEntries = 13;
inline constexpr int kFirstWeaponEntry = 9;
// The vertex layout a skinned part has when the drawing reads its vertices itself: position, one
// blend weight, four bone-index bytes, normal, texture coordinates.
inline constexpr uint32_t kSkinVertexStride = 40;
inline constexpr uint32_t kSkinVertexFvf = 0x1118;

// The owner's description of the model's body parts.
struct SkinAppearance {
    uint16_t wMesh[kAppearanceEntries];
    uint16_t wTexture[kAppearanceEntries];
    // 0 and 1: no colour; 2..255 index the part colour-code table.
    uint8_t byColourCode[kAppearanceEntries];
    uint8_t byUnused[3];
};
static_assert(sizeof(SkinAppearance) == 68);

struct SkinBone {
    D3DXMATRIX matLocal;
    D3DXMATRIX matComposed[kSkinLevels];
    int32_t nId = 0;
    int32_t nParent = 0;
    SkinBone();
};

// One body part in one detail level.
struct SkinPart {
    JMesh* pMesh = nullptr;
    uint32_t dwBoneCount = 0;
    const D3DXMATRIX* pOffsetMatrices = nullptr;
    const D3DXMATRIX* pPalette[kSkinPartMaxBones] = {};
    const int32_t* pBoneIndices = nullptr;
    int32_t nInfluences = 0;
    int16_t sTexture = 0;
    int16_t sGlowTexture = -1;
    uint8_t byColourCode = 0;
    std::atomic<uint8_t> bBusy{1};
    uint8_t byShaderIndex = 0;
    uint8_t bInUse = 0;
    uint32_t dwTriangleCount = 0;
    uint8_t bCullBack = 1;
    uint8_t byBlendKind = 1;
    uint8_t bVisible = 1;
    uint8_t bLoaded = 0;
    int16_t sSkinType = 0;
    int16_t sOwnerId = -1;
};

// The companion's bone boxes the in-game scene reads while the player touches the companion.
struct PranBoneBox {
    D3DXVECTOR3 vCorner[8];
    D3DXMATRIX matBone;
};
inline constexpr int kPranLookBox = 0;
inline constexpr int kPranBoxB = 1;
inline constexpr int kPranBoxA = 2;
extern PranBoneBox g_PranBoneBoxes[3];
extern bool g_bPranBoxesComputed;

// The companion interaction state the in-game scene keeps; the companion's head bones follow it.
struct PranInteraction {
    int32_t bActive = 0;
    float fRollA = 0;
    float fRollB = 0;
    float fYawA = 0;
    float fYawB = 0;
    float fSquashA = 1.0f;
    float fSquashB = 1.0f;
};
extern PranInteraction g_PranInteraction;

// The three companion forms.
inline bool IsPranSkinType(int nSkinType) {
    return nSkinType == 28 || nSkinType == 35 || nSkinType == 90;
}

// Result of a .msh read: the part's numbers and where its blocks lie in the bytes.
struct SkinPartFile {
    int32_t nVersion = 0;
    int32_t nNode = 0;
    uint32_t dwFvf = 0;
    int32_t nStride = 0;
    int32_t nInfluences = 0;
    uint32_t dwBoneCount = 0;
    uint32_t dwVertexCount = 0;
    uint32_t dwIndexCount = 0;
    std::vector<D3DXMATRIX> OffsetMatrices;
    std::vector<int32_t> BoneIndices;
    const uint8_t* pVertices = nullptr;
    const uint8_t* pIndices = nullptr;
    uint8_t bDoubleSided = 0;
    uint8_t byBlendKind = 0;
};
enum class SkinPartRead { kOk, kEmpty, kBad };
// Reads the whole body-part file. kEmpty: stride -1 (nothing follows). kBad: shorter than its
// counts, more than 40 bones, a zero or too small stride, or bytes past its end.
SkinPartRead ReadSkinPartFile(const uint8_t* pData, size_t nSize, SkinPartFile* pOut);

class JSkinMesh final {
public:
    JSkinMesh(const SkinAppearance* pAppearance, int nSkinType, int8_t cTicksPerKey, int8_t cWeapon10,
              int8_t cWeapon9, int16_t sFallbackKey);
    ~JSkinMesh();
    JSkinMesh(const JSkinMesh&) = delete;
    JSkinMesh& operator=(const JSkinMesh&) = delete;

    // Nothing calls these two; they answer 1.
    virtual int ReservedSlot0() { return 1; }
    virtual int ReservedSlot1() { return 1; }

    // ---- Loading (jskin_mesh.cpp) ----
    void Reset(int nOwnerId);
    // 0 on success; -1 for a skin type outside 0..159; E_FAIL without the mesh store or bones.
    int Load(int nOwnerId);
    // One part in one level; 1 when the part record was bound to a mesh.
    int LoadPart(const char* szBasePath, int nSlot, int nPartMeshId, int nLevel, int bFound, int nOwnerId,
                 int nFallbackCounter, int* pFallbackUsed, int nTexture, int nGlowTexture,
                 uint8_t byColourCode);
    void BindBoneMatrices();
    void ReleaseParts();
    void SetEffectTexture();
    void SetWeaponTexture();

    // ---- Animation and composition (jskin_mesh_anim.cpp) ----
    // 1 when the motion was started, 0 when refused.
    int SetMotion(int nMotion, int nPlayMode, int bBlend, uint16_t wFrameTime);
    void Animate(int nOwner);
    void ComposeBones(const D3DXMATRIX& world, const D3DXMATRIX& scale, int bApplyWorld);
    void ComposeBonesScaled(const D3DXMATRIX& world, const D3DXMATRIX& scale);
    float GetBoneShapeScale(int nBone, int nSkinType, int nOtherBone) const;

    // ---- Drawing (jskin_mesh_draw.cpp) ----
    int Render(int nMode, int bNoBlend, int bDraw, const float* pUnused, int bOpaqueOnly, int nOwnerTag,
               int bLightMap, int8_t cShadowVariant, float fShadowHeight, int nUnused);
    int RenderSimple(int nMode, int bNoBlend, int bDraw, const float* pUnused, int bOpaqueOnly, int nOwnerTag,
                     int bLightMap, int8_t cShadowVariant, float fShadowHeight, int nUnused);
    int DrawParts(int nPartCount, int nMode, int bNoBlend, int bDraw, int bOpaqueOnly, int nOwnerTag,
                  int bLightMap);
    void SetPosition(float x, float fHeight, float z);
    void SetAngle(float fYaw, float fPitch, float fRoll);
    void SetAngleVector(float fPitch, float fYaw, float fRoll);

    // ---- Weapons and trails (jskin_mesh_weapons.cpp) ----
    void CreateSwingTrails(int8_t cWeapon10, int8_t cWeapon9, int nFallbackKey);
    void UpdateSwingTrails();
    int DrawAttachment(JMesh* pMesh, int nEntry, const D3DXMATRIX& identity, const D3DXMATRIX& bone,
                       int nMode, int nBone, int nColourCode, uint32_t dwPeriod, uint32_t dwColour,
                       int nTexture);

    // The current frame of the playing motion (the trails' history is keyed by it).
    int32_t CurrentFrame() const { return m_nFrame; }
    int32_t PhaseOffset() const { return m_nPhaseOffset; }

    uint8_t m_bAttachmentPending = 0;
    uint8_t m_bHoldRelease = 1;
    uint8_t m_byPlayMode = 0;
    int8_t m_cLevel = 0;
    int8_t m_cShadowLevel = 0;
    uint8_t m_bAnimated = 0;
    int16_t m_sSkinType = 0;
    int16_t m_sShineTexture = 35;
    int16_t m_sAdditiveParts = 0;
    D3DXVECTOR3 m_vPosition{0, 0, 0};
    // Pitch, yaw, roll.
    D3DXVECTOR3 m_vAngles{0, 0, 0};
    D3DXVECTOR3 m_vScale{1, 1, 1};
    D3DXMATRIX m_matAttach;
    D3DXMATRIX m_matAttachPoint;
    D3DXMATRIX m_matWeapon[2];
    uint16_t m_wCacheSlot = 0;
    uint16_t m_wMotionFrames = 0;
    int16_t m_sWeaponGlowTexture[3] = {};
    uint8_t m_byCachedBoneCount = 0;
    uint8_t m_bAttached = 0;
    int8_t m_cTicksPerKey = 0;
    int8_t m_cBlendSteps = 10;
    std::unique_ptr<SkinPart> m_pParts[kSkinPartSlots][kSkinLevels];
    int16_t m_sWeaponTexture[3] = {};
    std::vector<SkinBone> m_Bones;
    SkinAppearance m_Appearance{};
    uint32_t m_dwAlphaRef = 102;
    D3DMATERIAL9 m_Material{};

    // Motion state.
    int32_t m_nStartFrame = 0;
    int32_t m_nMotion = 0;
    int32_t m_nBlendMotion = -1;
    int32_t m_nBlendKeyBase = 0;
    int32_t m_nPhaseOffset = 0;
    int32_t m_nFrame = 0;
    uint32_t m_dwChangeTime = 0;
    uint16_t m_wPreviousFrameTime = 20;
    uint16_t m_wFrameTime = 20;
    uint32_t m_dwStartTime = 0;
    uint8_t m_bFinished = 0;

    std::atomic<uint8_t> m_bLoading{1};
    D3DXVECTOR4 m_vLightPosition{0, 0, 0, 2.0f};

    // Pose and shape factors.
    float m_fLookPitch = 0;
    float m_fLookYaw = 0;
    float m_fLookRoll = 0;
    float m_fSegmentYaw = 0;
    uint8_t m_bHoldFrame = 0;
    uint8_t m_bDrawWeapons = 0;
    uint8_t m_bShaping = 0;
    float m_fShapeScale1 = 1.0f;
    float m_fShapeScale2 = 1.0f;
    float m_fShapeScale3 = 1.0f;
    float m_fShapeScale4 = 1.0f;
    float m_fSegmentPitch = 0;
    float m_fPranHeadWidth = 1.0f;
    float m_fPranHeadTilt = 0;

    JEffectSwing* m_pTrails[kSkinTrails] = {};

    // What the owning character sets on its model: drawn with the shape and tint factors, its own
    // colour, brightness and hue.
    uint8_t m_bScaled = 0;
    uint8_t m_bOwnColour = 0;
    float m_fBrightness = 1.0f;
    float m_fHue = 0;
    // The highlight the companion and dialogue views give the model (0.3 or 0.2); 0 none.
    float m_fHighlight = 0;
    // 1 while the model holds a locked pose.
    uint8_t m_byLock = 0;
    // A start of motion 0 or 2 that did not take: the per-frame update starts it again.
    uint8_t m_bRetryMotion = 0;
    // The alternative death animation has played for this death.
    uint8_t m_bDeathPlayed = 0;
    // Weapon parts drawn for two hands (right, left).
    uint8_t m_bWideWeapon[2] = {};

private:
    bool ValidSkinType() const { return m_sSkinType >= 0 && m_sSkinType < kSkinTypeCount; }
    const SkinKind& Kind() const;
    void SetMaterialDefaults();
    void DrawPhaseOffset();
    // Binds a part record to cache entry (slot, level); 1 when it got a usable mesh.
    int BindCachedPart(SkinPart& part, int nSlot, int nLevel, int nOwnerId, int nTexture, int nGlowTexture,
                       uint8_t byColourCode);
    // Reads the file of a part not yet cached into cache entry (slot, level).
    int LoadPartFile(const std::string& path, int nSlot, int nLevel, int nPartMeshId, SkinPart& part,
                     int nOwnerId, int nTexture, int nGlowTexture, uint8_t byColourCode);
    // The pose of key k (S x R x T); false when a key index lies outside its array.
    bool KeyPose(int64_t k, D3DXMATRIX* pOut) const;
    bool BlendPose(int64_t from, int64_t to, float w, D3DXMATRIX* pOut) const;
    void ApplyShaping(int nBone, D3DXMATRIX* pComposed) const;
    void FeedTrails(int nBone, const D3DXMATRIX& composed, bool bScaled);
    // Weapon walk for bone i of the composed level.
    void WeaponBone(int nBone, const D3DXMATRIX& composed, int nMode, int bDraw);
    void DrawWeaponEntry(int nEntry, int nTrail, const D3DXMATRIX& bone, int nMode, int nBone);
    void ComputePranBoxes();
    void SetPartLighting(int nShaderIndex, int nBlendKind);
    void SetPartTextures(int nShaderIndex, int nTexture, int bLightMap);
    int DrawOnePart(int nPart, SkinPart& part, int nMode, int bNoBlend, int bOpaqueOnly, int bLightMap);
};

// The part mesh id that keys the skin-part cache.
constexpr int SkinPartMeshId(int nSkinType, int nPart, int nMesh) {
    return nSkinType * 10000 + nPart * 100 + nMesh;
}

// The part colour-code table's colour and period of code `nCode` (2..255); false (zeros) when there
// is none.
bool PartColour(int nCode, uint32_t* pColour, uint32_t* pPeriod);
