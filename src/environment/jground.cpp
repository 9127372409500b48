// The terrain tile's life: construction, its zone, the paths derived from its ".akm" name, the
// three textures with the light map, and the per-frame step.
#include "environment/jground.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/game_clock.h"
#include "base/log.h"
#include "environment/terrain_settings.h"
#include "platform/fs/path_resolver.h"
#include "platform/gfx/dx/d3dx_texture.h"
#include "render/jit_reader.h"
#include "render/render_device.h"
#include "render/texture_manager.h"
#include "world/world_scene_base.h"

namespace {

constexpr size_t kLightMapBytes = kGroundLightMap * kGroundLightMap * sizeof(uint16_t);
// Shadow textures above this size are the 1024-texel ones.
constexpr size_t kLargeShadowFileBytes = 520000;
// Texture files are read whole; anything larger is not a terrain texture.
constexpr size_t kMaxTextureFileBytes = size_t{64} << 20;
// Point mip filtering with mirroring: the minimap's edges do not bleed into each other.
constexpr DWORD kMinimapMipFilter = D3DX_FILTER_POINT | D3DX_FILTER_MIRROR;
// The colour key for the minimap: D3DX turns texels of exactly this colour into transparent black.
constexpr D3DCOLOR kOpaqueBlackKey = 0xFF000000;

IDirect3DDevice9* Device() {
    return g_pRenderDevice != nullptr ? g_pRenderDevice->m_pd3dDevice : nullptr;
}

// Built on first use and then shared by all tiles.
const JitTemplates& Templates() {
    static const JitTemplates templates;
    return templates;
}

// Takes the pointer by reference and clears it, so a second call does nothing.
void ReleaseTexture(IDirect3DTexture9*& texture) {
    if (texture != nullptr) {
        texture->Release();
        texture = nullptr;
    }
}

// `path` with its last three characters replaced by "jit".
std::string WithJitExtension(std::string path) {
    if (path.size() >= 3) path.resize(path.size() - 3);
    return path + "jit";
}

// A path too long for the field is cut, and the field stays null-terminated.
void StorePath(char (&field)[kGroundPathLength], const std::string& path) {
    std::snprintf(field, sizeof field, "%s", path.c_str());
}

// The light map beside a shadow texture: its extension from the last '.' becomes ".clr".
std::string LightMapPath(const char* szShadowPath) {
    std::string path = szShadowPath;
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos) path.resize(dot);
    return path + ".clr";
}

}  // namespace

// Starts from the default light, which remains wherever no light map file overwrites it.
JGround::JGround() {
    std::fill(std::begin(m_wLightMap), std::end(m_wLightMap), kGroundDefaultLight);
}

// The state flags drop before the textures are released, so they do not announce textures that are
// already gone.
JGround::~JGround() {
    m_bMapLoaded.store(0);
    m_bTexturesLoaded.store(0);
    m_bReady.store(0);
    m_bValid.store(0);
    ReleaseTexture(m_pTexture);
    ReleaseTexture(m_pMinimapTexture);
    ReleaseTexture(m_pShadowTexture);
}

// Neighbouring zones lie 2 * kGroundCells world units apart, so zone 3 starts at 6 * kGroundCells.
void JGround::SetZone(int x, int z) {
    m_nZoneX = x;
    m_nZoneZ = z;
    m_fOriginX = static_cast<float>(x * 2 * kGroundCells);
    m_fOriginZ = static_cast<float>(z * 2 * kGroundCells);
}

// Must run before LoadTextures and ReloadTextures, which read the paths stored here. Only the
// minimap is loaded at this point.
int JGround::LoadMinimap(const char* szPath) {
    const std::string path = szPath != nullptr ? szPath : "";
    StorePath(m_szMapFile, path);
    // "Env\Z010700.akm" -> "Env\Z010700.jit", "Env\MMZ010700.jit", "Env\SZ010700.jit".
    const std::string stem = WithJitExtension(std::string(m_szMapFile));
    // Drops the four characters of "Env\" so that the prefixes can go between folder and name.
    const std::string name = stem.size() > 4 ? stem.substr(4) : std::string();
    StorePath(m_szTextureFile, stem);
    StorePath(m_szMinimapFile, "Env\\MM" + name);
    StorePath(m_szShadowFile, "Env\\S" + name);
    const int result = LoadTextureFile(m_szMinimapFile, kGroundTextureMinimap);
    if (result == 0) DebugTrace("Minimap Texture Load Failed %s\r\n", m_szMinimapFile);
    return result;
}

int JGround::LoadTextures() {
    if (LoadTextureFile(m_szTextureFile, kGroundTextureBase) == 0)
        DebugTrace("Terrain Texture Load Failed %s\r\n", m_szTextureFile);
    if (LoadTextureFile(m_szShadowFile, kGroundTextureShadow) == 0)
        DebugTrace("Shadow Texture Load Failed %s\r\n", m_szShadowFile);
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene != nullptr && scene->m_bZoneWindowReloaded) FetchCellTextures();
    m_bTexturesLoaded.store(1, std::memory_order_release);
    return 1;
}

// Requests the tile textures of each cell from the manager and drops the results. The blend
// textures are requested only when the terrain uses four texture sets and the device has pixel
// shader 1.1.
void JGround::FetchCellTextures() {
    TextureManager* store = g_pTextureManager;
    if (store == nullptr) return;
    const bool four_sets = g_dwTerrainFVF == kTerrainFvfFourSets && g_pRenderDevice != nullptr &&
                           g_pRenderDevice->m_bPixelShader11;
    for (const GroundCell& cell : m_Cells) {
        store->GetTileTexture(cell.sTileTexture);
        if (four_sets) store->GetMTileTexture(cell.sBlendTexture);
    }
}

// Returns 0 with an empty slot when reading, parsing or creation fails. A readable file without
// the expected tag returns 1 and creates nothing: the base and shadow slots then keep their former
// texture, while the minimap slot has already been emptied.
int JGround::LoadTextureFile(const char* szPath, int nKind) {
    // Indexed by nKind, so the order must match the kGroundTexture constants; the range check
    // below comes before the access.
    IDirect3DTexture9** slots[] = {&m_pTexture, &m_pMinimapTexture, &m_pShadowTexture};
    if (nKind < kGroundTextureBase || nKind > kGroundTextureShadow) return 0;
    IDirect3DTexture9*& slot = *slots[nKind];
    if (nKind == kGroundTextureMinimap) ReleaseTexture(slot);

    std::vector<uint8_t> file;
    if (szPath == nullptr || szPath[0] == '\0' ||
        !platform::fs::ReadFile(szPath, file, kMaxTextureFileBytes)) {
        ReleaseTexture(slot);
        return 0;
    }
    // Only DXT bodies are terrain textures; anything else is left alone.
    if (file.size() < kJitTagBytes || file[0] != 'J' || file[2] != '3') return 1;

    JitImage image;
    const bool parsed = ParseJit(file, Templates(), image);
    // Released before creation, because D3DX overwrites the pointer and the old reference would be
    // lost.
    ReleaseTexture(slot);
    // A body too short for its width and height makes no texture.
    if (!parsed) return 0;

    IDirect3DDevice9* device = Device();
    const auto size = static_cast<UINT>(image.bytes.size());
    // Without a device no case changes this value, so the load ends in the failure branch.
    HRESULT hr = E_FAIL;
    switch (nKind) {
        case kGroundTextureBase:
            if (device != nullptr)
                hr = D3DXCreateTextureFromFileInMemory(device, image.bytes.data(), size, &slot);
            break;
        case kGroundTextureMinimap:
            if (device != nullptr) {
                hr = D3DXCreateTextureFromFileInMemoryEx(device, image.bytes.data(), size, D3DX_DEFAULT,
                                                         D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_DXT1,
                                                         D3DPOOL_MANAGED, D3DX_DEFAULT, kMinimapMipFilter,
                                                         kOpaqueBlackKey, nullptr, nullptr, &slot);
            }
            break;
        default:
            // Judged by the file's bytes, not its dimensions: 1024 x 1024 texels at DXT1's half
            // byte each take 524288 bytes, just above the limit.
            m_bShadowLarge = file.size() > kLargeShadowFileBytes ? 1 : 0;
            if (device != nullptr) {
                hr = D3DXCreateTextureFromFileInMemoryEx(
                    device, image.bytes.data(), size, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN,
                    D3DPOOL_MANAGED, D3DX_FILTER_POINT, D3DX_FILTER_NONE, 0, nullptr, nullptr, &slot);
            }
            break;
    }
    if (FAILED(hr)) {
        slot = nullptr;
        return 0;
    }
    // The light map is read only after its shadow texture was created. Its result is ignored, so a
    // missing file leaves the present light values and the load still succeeds.
    if (nKind == kGroundTextureShadow) LoadLightMap(LightMapPath(szPath).c_str());
    return 1;
}

int JGround::LoadLightMap(const char* szPath) {
    std::FILE* file = platform::fs::OpenFile(szPath != nullptr ? szPath : "", "rb");
    if (file == nullptr) return 0;
    // A short file overwrites only the texels it holds.
    static_cast<void>(std::fread(m_wLightMap, 1, kLightMapBytes, file));
    std::fclose(file);
    return 1;
}

// Uses the stored paths; a successful shadow load also reads the light map again.
void JGround::ReloadTextures() {
    LoadTextureFile(m_szTextureFile, kGroundTextureBase);
    LoadTextureFile(m_szMinimapFile, kGroundTextureMinimap);
    LoadTextureFile(m_szShadowFile, kGroundTextureShadow);
}

// Leaves the shadow texture in place; it goes when it is loaded again or the tile is destroyed.
void JGround::ReleaseTextures() {
    ReleaseTexture(m_pTexture);
    ReleaseTexture(m_pMinimapTexture);
}

int JGround::FrameMove() {
    m_dwLastFrameTime = GameTime();
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene != nullptr && scene->m_nSceneID == kSceneField && scene->m_pCurrentGround != this &&
        m_nZoneX == scene->m_nZoneX && m_nZoneZ == scene->m_nZoneZ)
        scene->m_pCurrentGround = this;
    return 1;
}
