// The one mesh and animation store: static meshes by object type id from the mesh and low-detail
// lists, the animation data of the skinned-model kinds with the motion table, the skin-part cache,
// the shadow and decal pools, the swing-trail map, the spawn-record cache, the terrain patch grid,
// the navigation meshes and three small tables. Reached through g_pMeshManager.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/gfx/d3d9.h"
#include "platform/gfx/dx/d3dx_math.h"

class JMesh;
class JShadow;
class JDecal;

// ---- File records -------------------------------------------------------------------------------

// One entry of "Objects\MeshList.bin" and "Objects\LODList.bin"; its index is the object type id.
struct MeshListRecord {
    uint8_t byUnused0[4];
    char szFileName[64];
    // Run-time slots in the game's own memory image; the file holds 0 and the store keeps the mesh
    // and its state beside the table.
    uint32_t dwMeshSlot;
    uint8_t byFailedSlot;
    uint8_t byUnused73[23];
};
static_assert(sizeof(MeshListRecord) == 96);
static_assert(offsetof(MeshListRecord, szFileName) == 4);
static_assert(offsetof(MeshListRecord, dwMeshSlot) == 68);
static_assert(offsetof(MeshListRecord, byFailedSlot) == 72);

inline constexpr int kMeshTableSize = 15000;

struct AnimationEvent {
    uint32_t dwValue;
    uint8_t byFlag;
    uint8_t byUnused[3];
};
static_assert(sizeof(AnimationEvent) == 8);

inline constexpr int kSkinKindCount = 160;
inline constexpr int kMaxAnimations = 256;
inline constexpr int kEventsPerAnimation = 8;

// One skinned-model kind: the record of "Ani\BoneAniList.bin" and what the loaders add to it. The
// owned buffers live in SkinKindData beside it; the file's pointer slots stay placeholders.
struct SkinKind {
    char szName[128];
    int32_t nBoneCount;
    int32_t nPartCount;
    uint32_t dwBonSlot;
    int32_t nAniCount;
    uint32_t dwFrameCount[kMaxAnimations];
    uint32_t dwAniBoneCount;
    float fDefaultHalfWidth;
    float fDefaultHalfHeight;
    uint32_t dwRotKeyBytes;
    uint32_t dwPosKeyBytes;
    uint32_t dwScaleKeyBytes;
    int32_t bUseScaleKeys;
    int32_t nFrameTimeOverride;
    float fEmissiveBoost;
    int32_t nLitFlag;
    // Nonzero: trees of this kind are drawn like walls (listed with them, seen from afar).
    int32_t nVisibilityKind;
    uint32_t dwRotKeySlot;
    uint32_t dwPosKeySlot;
    uint32_t dwScaleKeySlot;
    uint32_t dwAniValue[kMaxAnimations];
    AnimationEvent Events[kMaxAnimations][kEventsPerAnimation];
    // Per motion four swing windows of four bytes: trail-0 start frame, trail-1 start frame,
    // trail-0 end frame, trail-1 end frame.
    uint8_t byAniBlock[kMaxAnimations][16];
};
static_assert(sizeof(SkinKind) == 22728);
static_assert(offsetof(SkinKind, nBoneCount) == 128);
static_assert(offsetof(SkinKind, nPartCount) == 132);
static_assert(offsetof(SkinKind, fDefaultHalfWidth) == 1172);
static_assert(offsetof(SkinKind, nFrameTimeOverride) == 1196);
static_assert(offsetof(SkinKind, dwBonSlot) == 136);
static_assert(offsetof(SkinKind, nAniCount) == 140);
static_assert(offsetof(SkinKind, dwFrameCount) == 144);
static_assert(offsetof(SkinKind, dwAniBoneCount) == 1168);
static_assert(offsetof(SkinKind, dwRotKeyBytes) == 1180);
static_assert(offsetof(SkinKind, dwPosKeyBytes) == 1184);
static_assert(offsetof(SkinKind, dwScaleKeyBytes) == 1188);
static_assert(offsetof(SkinKind, bUseScaleKeys) == 1192);
static_assert(offsetof(SkinKind, nVisibilityKind) == 1208);
static_assert(offsetof(SkinKind, dwRotKeySlot) == 1212);
static_assert(offsetof(SkinKind, dwPosKeySlot) == 1216);
static_assert(offsetof(SkinKind, dwScaleKeySlot) == 1220);
static_assert(offsetof(SkinKind, dwAniValue) == 1224);
static_assert(offsetof(SkinKind, Events) == 2248);
static_assert(offsetof(SkinKind, byAniBlock) == 18632);

// The buffers a kind owns: the ".bon" file whole and the keys of all its animations, animation
// after animation (rotations four floats, positions and scales three floats per key).
struct SkinKindData {
    std::vector<uint8_t> Bones;
    std::vector<float> RotKeys;
    std::vector<float> PosKeys;
    std::vector<float> ScaleKeys;
};

// The second and third blocks of "Ani\BoneAniList.bin".
struct WeaponBoneSet {
    int16_t sBone[4];
};
static_assert(sizeof(WeaponBoneSet) == 8);
struct BodyShapeBones {
    uint8_t byData[24];
};
inline constexpr int kWeaponBoneSetCount = 100;
inline constexpr int kBodyShapeCount = 140;

// One entry of the motion table "Ani\AniTable.bin".
struct AniTableEntry {
    uint16_t wAnimation;
    int16_t sSound;
    int8_t cValue;
    char szName[9];
};
static_assert(sizeof(AniTableEntry) == 14);
inline constexpr int kMotionKinds = 100;
inline constexpr int kMotionStances = 20;
inline constexpr int kMotionsPerStance = 72;
inline constexpr int kAniTableEntries = kMotionKinds * kMotionStances * kMotionsPerStance;
constexpr int AniTableIndex(int nKind, int nStance, int nMotion) {
    return (nKind * kMotionStances + nStance) * kMotionsPerStance + nMotion;
}

struct TreeScaleRecord {
    char szName[8];
    uint8_t byData[24];
};
static_assert(sizeof(TreeScaleRecord) == 32);
inline constexpr int kTreeScaleCount = 140;

// One weapon swing-trail definition of "Effect\SwingEF.bin".
struct SwingEffectRecord {
    uint64_t qwKey;
    // The bones of trails A, B and C (1..159 set; 0 and 160 up no trail).
    uint8_t byBone[3];
    // Which of trails A and B lends trail C its swing windows; -1 none.
    int8_t cWindowSource;
    // Start and end point of trails A, B and C, in the bone's space.
    float fPoint[6][3];
    uint8_t byUnused84[4];
};
static_assert(sizeof(SwingEffectRecord) == 88);
static_assert(offsetof(SwingEffectRecord, byBone) == 8);
static_assert(offsetof(SwingEffectRecord, cWindowSource) == 11);
static_assert(offsetof(SwingEffectRecord, fPoint) == 12);
static_assert(offsetof(SwingEffectRecord, byUnused84) == 84);

// One entry of the spawn-record cache.
struct SpawnRecordEntry {
    uint8_t byMessage[508];
    uint32_t dwStoredTime;
    uint32_t dwHold;
};
static_assert(sizeof(SpawnRecordEntry) == 516);
static_assert(offsetof(SpawnRecordEntry, dwStoredTime) == 508);
inline constexpr int kSpawnRecordCount = 4096;

// ---- Run-time records ---------------------------------------------------------------------------

// One level of a skin-part cache entry; the skinned-model loader fills it from a body-part file and
// the models' part records borrow its mesh, offset matrices and bone indices.
struct SkinPartLevel {
    int32_t nPartId = 0;
    // Maps the file to a part slot of the model.
    int32_t nNode = 0;
    int32_t nInfluences = 0;
    uint32_t dwBoneCount = 0;
    uint8_t bCullBack = 1;
    uint8_t byBlendKind = 0;
    JMesh* pPart = nullptr;
    std::vector<D3DXMATRIX> OffsetMatrices;
    // Always 40 entries once the part has bones.
    std::vector<int32_t> BoneIndices;
};
struct SkinPartEntry {
    SkinPartLevel Level[3];
};
inline constexpr int kSkinPartCacheSize = 4900;

struct NaviVertex {
    float x, y, z;
    uint32_t dwColour;
};
static_assert(sizeof(NaviVertex) == 16);

struct NaviCell {
    int32_t nVertexCount = 0;
    int32_t nTriangleCount = 0;
    std::vector<NaviVertex> Vertices;
    std::vector<uint16_t> Indices;
};
inline constexpr int kNaviCellCount = 16384;
constexpr int NaviCellIndex(int nZoneX, int nZoneZ, int nCellX, int nCellZ) {
    return nZoneX * 1024 + nZoneZ * 64 + nCellX * 8 + nCellZ;
}

struct VehicleNavi {
    int32_t nVertexCount = 0;
    int32_t nTriangleCount = 0;
    std::vector<NaviVertex> Vertices;
    std::vector<uint16_t> Indices;
    // Maximum x, minimum x, maximum y, minimum y, maximum z, minimum z.
    float fBounds[6] = {};
};
inline constexpr int kVehicleNaviCount = 3;

// The terrain patch grid's vertex.
struct TerrainGridVertex {
    float x, y, z;
    uint32_t dwDiffuse;
    float u, v;
};
static_assert(sizeof(TerrainGridVertex) == 24);
inline constexpr DWORD kTerrainGridFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
inline constexpr int kTerrainGridTriangles = 8192;
inline constexpr int kTerrainGridIndices = 24576;

// ---- The store ----------------------------------------------------------------------------------

class MeshManager {
public:
    // `pDevice` (borrowed, may be null) creates the terrain grid's buffers and draws the navigation
    // cells. Sets g_pMeshManager.
    explicit MeshManager(IDirect3DDevice9* pDevice = nullptr);
    virtual ~MeshManager();
    MeshManager(const MeshManager&) = delete;
    MeshManager& operator=(const MeshManager&) = delete;

    // Meshes by object type id (1..14999 but 600..610); null when refused or not loadable.
    JMesh* GetMesh(int nId, int nEffectMesh);
    JMesh* GetLODMesh(int nId, int nEffectMesh);
    const char* GetMeshInfo(int nId);
    const char* GetLODMeshInfo(int nId);
    int FindTreeScale(const char* szName) const;
    void EvictIdleMeshes();

    // The staged loading: one step by the loading progress (0-9, 10-39, 40 and on).
    bool InitAnimationTable();
    bool LoadBoneAniList();
    bool LoadAnimations();
    bool LoadAn2Chunk();
    bool SaveAn2Chunk();
    void SaveAniTime();
    void LoadDamageSounds();
    bool FindSkinPartSlot(int nPartId, int* pSlot) const;
    // Releases one skin-part cache entry (all three levels).
    void ReleaseSkinPart(int nSlot);

    // Shadows.
    JShadow* AllocShadow(int nSizeClass, int16_t* pIndex, int16_t sOwner);
    JShadow* GetShadow(int16_t sIndex);
    int FreeShadow(int16_t sIndex);
    int ShadowCount() const { return m_nShadowCount; }

    // Decals.
    void CreateDecalPool();
    JDecal* AllocDecal(int nKind, uint8_t* pIndex, int16_t sOwner);
    JDecal* GetDecal(int8_t cIndex);
    int FreeDecal(int8_t cIndex);
    int DecalCount() const { return m_nDecalCount; }

    // Swing trails.
    void ReadSwingEffects();
    const SwingEffectRecord* FindSwingRecord(uint64_t qwKey) const;
    const SwingEffectRecord* FindSwingEffect(uint64_t qwKey, int64_t nClassNumber, int* pKind) const;
    bool InsertSwingRecord(const SwingEffectRecord& record);
    void EraseSwingRecord(uint64_t qwKey);
    size_t SwingRecordCount() const { return m_SwingEffects.size(); }

    // Spawn records.
    SpawnRecordEntry* AllocSpawnRecord(uint32_t dwNow);
    SpawnRecordEntry* FindSpawnRecord(uint16_t wId);
    int ClearSpawnRecords();
    SpawnRecordEntry* SpawnRecord(int nIndex) { return &m_SpawnRecords[static_cast<size_t>(nIndex)]; }

    // Terrain grid, navigation.
    bool CreateTerrainGridBuffers();
    bool LoadNaviMeshData(const char* szFileName);
    void InitVehicleNavi();
    void DrawNaviMesh(int nZoneX, int nZoneZ, int nCellX, int nCellZ);

    // Small tables.
    int16_t m_sDamageSound[60] = {};
    uint8_t m_byHelmet[186] = {};
    TreeScaleRecord m_TreeScale[kTreeScaleCount] = {};

    // Navigation.
    std::vector<NaviCell> m_NaviCells;
    VehicleNavi m_VehicleNavi[kVehicleNaviCount];

    // Mesh lists.
    std::vector<MeshListRecord> m_MeshList;
    std::vector<MeshListRecord> m_LODList;

    // Terrain patch grid.
    IDirect3DVertexBuffer9* m_pTerrainVB = nullptr;
    IDirect3DIndexBuffer9* m_pTerrainIB = nullptr;
    std::vector<uint16_t> m_TerrainIndices;
    uint32_t m_dwTerrainVBSize = 0;
    int m_nTerrainVertexCount = 0;
    int m_nTerrainTriangleCount = 0;

    // Skin-part cache, motion table, animation file numbers.
    std::vector<SkinPartEntry> m_SkinParts;
    std::vector<AniTableEntry> m_AniTable;
    std::vector<std::array<int32_t, kMaxAnimations>> m_AniFileNumber;

private:
    // A table slot's load state; one slot is loaded by one thread at a time.
    struct MeshSlot {
        std::atomic<JMesh*> pMesh{nullptr};
        std::atomic<uint8_t> byState{0};
    };
    enum : uint8_t { kSlotEmpty = 0, kSlotLoading = 1, kSlotReady = 2, kSlotFailed = 3 };

    JMesh* FetchMesh(std::vector<MeshListRecord>& table, MeshSlot* slots, int nId, int nEffectMesh,
                     bool bLowDetail);
    void DeleteMeshes(MeshSlot* slots);
    bool ReadMeshLists();
    bool BuildAn2Chunk();
    void CreateShadowPool();
    void ReleaseTerrainGrid();

    IDirect3DDevice9* m_pDevice;
    std::unique_ptr<MeshSlot[]> m_MeshSlots;
    std::unique_ptr<MeshSlot[]> m_LODSlots;
    std::map<uint64_t, std::unique_ptr<SwingEffectRecord>> m_SwingEffects;
    std::unique_ptr<JShadow[]> m_pShadows;
    int m_nShadowCount = 0;
    std::unique_ptr<JDecal[]> m_pDecals;
    int m_nDecalCount = 0;
    std::vector<SpawnRecordEntry> m_SpawnRecords;
};

extern MeshManager* g_pMeshManager;

// The skinned-model kinds and the two tables that come with them.
extern SkinKind g_SkinKinds[kSkinKindCount];
extern SkinKindData g_SkinKindData[kSkinKindCount];
extern WeaponBoneSet g_WeaponBoneSets[kWeaponBoneSetCount];
extern BodyShapeBones g_BodyShapeBones[kBodyShapeCount];

// The render device's mesh-store step of the staged loading: the first call creates the store on
// the device, each later one runs its next load step. 0 on failure.
int InitMeshManager(IDirect3DDevice9* pDevice);

// Reads the animation chunk's bytes into the kinds (the kinds' names and scale flags must be set).
// False when a size runs past the data; the kinds are then left as far as they were read.
bool ReadAn2Chunk(const uint8_t* pData, size_t nSize);
// Reads the navigation cells from the bytes of a ".nvi" file; false when malformed (every cell is
// then empty).
bool ReadNaviMeshData(const uint8_t* pData, size_t nSize, std::vector<NaviCell>& cells);
// How a vehicle's deck mesh was read: whole, a mesh without geometry (it is passed over), or
// refused (the decks after it are not read either).
enum class VehicleRead { kDone, kNoGeometry, kStop };
// Reads vehicle `nVehicle`'s deck (0 or 1: its vertex colour) from the bytes of its MS3 file.
VehicleRead ReadVehicleNavi(const std::vector<uint8_t>& bytes, const char* szName, int nVehicle,
                            VehicleNavi& entry);
