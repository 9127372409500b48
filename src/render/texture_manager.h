// TextureManager: the one texture store. Textures are fetched by table and index and loaded from
// their ".jit" files on first use; every fetch stamps the game time, and textures idle for more
// than 200000 ms are released whenever the client reads the memory status. The store also holds
// the interface image table, the ground classes of the terrain tiles and the render targets of
// shadows, water, the blur and the 2-D drawing. Callers never own what a fetch returns.
//
// The loader threads fetch while the main thread draws and evicts: each slot is guarded by one of
// a set of locks, so a slot is never loaded twice at once and never released while fetched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/gfx/d3d9.h"
#include "render/jit_reader.h"
#include "render/texture_set.h"

// One name record; the list files are arrays of them.
struct TextureNameRecord {
    char szName[255];
    uint8_t byStatus;
    uint32_t dwLastUse;
};
static_assert(sizeof(TextureNameRecord) == 260);
static_assert(offsetof(TextureNameRecord, byStatus) == 255);
static_assert(offsetof(TextureNameRecord, dwLastUse) == 256);

// Name record statuses.
inline constexpr uint8_t kTextureReady = 0;
inline constexpr uint8_t kTextureFailed = 1;
inline constexpr uint8_t kTextureCharacter = 2;
inline constexpr uint8_t kTextureLoading = 3;
inline constexpr uint8_t kTexturePinned = 4;

inline constexpr int kUITextureCount = 256;
inline constexpr int kEffectTextureCount = 2048;
inline constexpr int kMeshTextureCount = 5800;
inline constexpr int kTileTextureCount = 4100;
inline constexpr int kTTileTextureCount = 40;
inline constexpr int kTerrainTextureKinds = 40;

// Textures unused for longer than this (game ms) go at the next eviction.
inline constexpr uint32_t kTextureIdleMs = 200000;

inline constexpr const char* kUITextureList = "UI\\UITextureList.bin";
inline constexpr const char* kEffectTextureList = "Effect\\EffectTextureList.bin";
inline constexpr const char* kEffectSTextureList = "Effect\\EffectSTextureList.bin";
inline constexpr const char* kMeshTextureList = "Texture\\MeshTextureList.bin";
inline constexpr const char* kPranFaceFile = "UI\\PranFace.bin";
inline constexpr const char* kBlankTerrainTexture = "Env/Blank.jit";

// The tile detail the terrain settings choose: 2 large, 1 medium, anything else small tiles.
extern int g_nTerrainDetail;

// The index of tile (j, k, v), 0 <= j <= k <= 39, v 0..4.
int TileIndex(int j, int k, int v);

// The scene and glow targets of the blur, by the back buffer's size (W x H) and multisampling.
struct BlurTargets {
    // Multisampled scene: depth and colour with M samples, two W x H textures, then two passes of
    // quarter- and half-size depth surfaces, multisampled colour surfaces and textures.
    IDirect3DSurface9* pSceneDepth = nullptr;
    IDirect3DSurface9* pSceneColor = nullptr;
    IDirect3DTexture9* pSceneTexture[2] = {};
    IDirect3DSurface9* pSceneSurface[2] = {};
    IDirect3DSurface9* pStepDepth[2][2] = {};  // [pass][quarter, half]
    IDirect3DSurface9* pStepColor[2][2] = {};
    IDirect3DTexture9* pStepTexture[2][2] = {};
    IDirect3DSurface9* pStepSurface[2][2] = {};
    // Glow: multisampled depth and colour, a texture, a plain depth surface, a second colour
    // surface and texture; or, without multisampling, two black textures and two passes of
    // quarter- and half-size textures.
    IDirect3DSurface9* pGlowDepth = nullptr;
    IDirect3DSurface9* pGlowColor = nullptr;
    IDirect3DTexture9* pGlowTexture = nullptr;
    IDirect3DSurface9* pGlowSurface = nullptr;
    IDirect3DSurface9* pGlowPlainDepth = nullptr;
    IDirect3DSurface9* pGlowColor2 = nullptr;
    IDirect3DTexture9* pGlowTexture2 = nullptr;
    IDirect3DSurface9* pGlowSurface2 = nullptr;
    IDirect3DTexture9* pGlowStepTexture[2][2] = {};  // [pass][quarter, half]
    IDirect3DSurface9* pGlowStepSurface[2][2] = {};
};

class TextureManager {
public:
    // Builds the templates, clears every record and slot and makes itself the one store.
    explicit TextureManager(IDirect3DDevice9* pDevice);
    virtual ~TextureManager();
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    // Reads the lists and the image table, builds the tile names and creates the render targets,
    // stopping at the first failure (traced). True when all succeed.
    bool Init();

    // What the render targets are sized by; the render device sets them before Init and before
    // every restore (the shadow edge and the multisample type in use).
    void SetRenderTargetSettings(int nTargetEdge, int nMultiSampleType);

    // Fetches: the texture, or null (outside the table, refused by status, or not loadable).
    IDirect3DTexture9* GetUITexture(int i);
    IDirect3DTexture9* GetEffectTexture(int i);
    IDirect3DTexture9* GetMeshTexture(int i);
    IDirect3DTexture9* GetTileTexture(int i);
    IDirect3DTexture9* GetMTileTexture(int i);
    IDirect3DTexture9* GetTTileTexture(int i);
    // The interface image entry, null outside 0..799.
    TextureSet* GetTextureSet(int i);

    // Lookups by exact name; -1 when absent or for a null name.
    int FindEffectTexture(const char* szName);
    int FindEffectSTexture(const char* szName);
    // With fallbacks to related names of the same model family.
    int FindMeshTexture(const char* szName);
    // The name and the flag byte after it of model-texture list entry i; false outside the list.
    bool GetMeshTextureEntry(int i, std::string* pName, uint8_t* pFlag) const;

    // Copies a rectangle of `pSource`'s top level into UI slot `slot` (a 1024 x 1024 texture of the
    // source's format, made when needed). 1 on success, 0 for a null source or a failed creation.
    int CopyToUITexture(int slot, IDirect3DTexture9* pSource, int dstX, int dstY, int srcX, int srcY,
                        int width, int height);
    // Releases UI texture i (0..255); its next fetch loads it again.
    void ReleaseUITexture(int i);
    // Points UI record 104 at guild mark n + 1 and fetches it.
    void LoadGuildMark(int n);
    // Edition 1: reads the Pran face flag and re-reads the UI names, turning records 51..89 to the
    // other face set when the flag is 1. 0 when the flag file is missing.
    int ApplyPranFaceOption();
    // Loads every "ch0" model texture and marks it a character texture.
    void PreloadCharacterTextures();

    void EvictIdleTextures();
    void EvictIdleTileTextures();
    // Releases every terrain texture and the blank one and clears the tile use times.
    void ReleaseTileTextures();
    // Names the Tile, MTile and TTile records for the terrain detail, fills the ground classes
    // and loads the blank terrain texture. Returns 1.
    int BuildTileNames();
    void LoadBlank();

    bool CreateRenderTargets();
    void ReleaseRenderTargets();
    void RestoreRenderTargets();

    // Loaders (the fetches call them; the slot must be empty).
    void LoadUITexture(int i);
    // 1 when the main file was used, 2 the small file, 0 on failure.
    int LoadEffectTexture(int i);
    void LoadMeshTexture(int i);
    void LoadTileTexture(int i);
    void LoadMTileTexture(int i);
    void LoadTTileTexture(int i);

    // The readers of Init.
    bool ReadUITextureList();
    bool ReadEffectTextureLists();
    bool ReadMeshTextureList();
    bool LoadTextureSets();
    // The effect list ReadEffectTextureLists read last (the one that failed when it fails).
    const char* m_szFailedList = nullptr;

    IDirect3DDevice9* m_pDevice;
    JitTemplates m_JitTemplates;
    int32_t m_nPranFace = 0;
    TextureSet m_TextureSets[kTextureSetCount];

    std::unique_ptr<TextureNameRecord[]> m_UITextureName;
    std::unique_ptr<TextureNameRecord[]> m_EffectTextureName;
    std::unique_ptr<TextureNameRecord[]> m_EffectSTextureName;
    std::unique_ptr<TextureNameRecord[]> m_MeshTextureName;
    std::unique_ptr<TextureNameRecord[]> m_TileTextureName;
    std::unique_ptr<TextureNameRecord[]> m_MTileTextureName;
    std::unique_ptr<TextureNameRecord[]> m_TTileTextureName;

    // Ground classes of the tile indices, read by the character code.
    int8_t m_cTileBaseClass[kTileTextureCount] = {};
    int8_t m_cTileGroundKind1[kTileTextureCount] = {};
    int8_t m_cTileGroundKind2[kTileTextureCount] = {};

    std::unique_ptr<IDirect3DTexture9*[]> m_pUITexture;
    std::unique_ptr<IDirect3DTexture9*[]> m_pEffectTexture;
    std::unique_ptr<IDirect3DTexture9*[]> m_pMeshTexture;
    std::unique_ptr<IDirect3DTexture9*[]> m_pTileTexture;
    std::unique_ptr<IDirect3DTexture9*[]> m_pMTileTexture;
    std::unique_ptr<IDirect3DTexture9*[]> m_pTTileTexture;
    IDirect3DTexture9* m_pBlankTexture = nullptr;

    // Interface targets 0..2 (128, 128, 512 pixels), shown by 2-D drawing through a frame's alpha.
    IDirect3DTexture9* m_pUITargetTexture[3] = {};
    IDirect3DSurface9* m_pUITargetSurface[3] = {};
    // Shadow maps: two S x S textures (the first is drawn into) and their depth surface.
    IDirect3DTexture9* m_pShadowTexture[2] = {};
    IDirect3DSurface9* m_pShadowSurface[2] = {};
    IDirect3DSurface9* m_pShadowDepth = nullptr;
    // Water reflection, 512 x 512.
    IDirect3DTexture9* m_pReflectionTexture = nullptr;
    IDirect3DSurface9* m_pReflectionSurface = nullptr;
    IDirect3DSurface9* m_pReflectionDepth = nullptr;
    BlurTargets m_Blur;

    int m_nTargetEdge = 128;
    int m_nMultiSampleType = 0;

private:
    enum class Table { kUI, kEffect, kMesh, kTile, kMTile, kTTile, kBlank };
    std::mutex& SlotLock(Table table, int i);
    // A terrain texture of one of the tile tables, loaded on first use and stamped.
    IDirect3DTexture9* FetchTerrainTexture(Table table, int i, int nCount, TextureNameRecord* records,
                                           IDirect3DTexture9** slots, void (TextureManager::*load)(int));
    static void ReleaseSlot(IDirect3DTexture9*& slot);
    bool CreateInterfaceTargets();
    bool CreateBlurTargets(UINT width, UINT height);

    static constexpr int kSlotLocks = 64;
    std::mutex m_SlotLocks[kSlotLocks];

    // Every slot lock, taken in one order (anything else holds at most one).
    class AllSlotsLock {
    public:
        explicit AllSlotsLock(TextureManager& store) : store_(store) {
            for (std::mutex& m : store_.m_SlotLocks) m.lock();
        }
        ~AllSlotsLock() {
            for (std::mutex& m : store_.m_SlotLocks) m.unlock();
        }
        AllSlotsLock(const AllSlotsLock&) = delete;
        AllSlotsLock& operator=(const AllSlotsLock&) = delete;

    private:
        TextureManager& store_;
    };
};

// The one texture store (null until the render device creates it).
extern TextureManager* g_pTextureManager;

// Writes the machine's total physical memory in KB to `pnTotalKB`, then releases idle textures
// unless the current scene waits for a zone load. Returns 1.
// Evicts the idle textures and idle tile textures of the store, unless the current scene has a
// zone load pending (its loader is about to ask for them).
void ReleaseIdleTextures();
int GetTotalMemoryKB(int* pnTotalKB);
