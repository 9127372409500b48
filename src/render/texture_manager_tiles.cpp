// The terrain tables: tile names built from the terrain texture numbers, the ground classes the
// character code reads for footsteps and marks, and the blank terrain texture.
#include <cstdio>

#include "base/log.h"
#include "render/texture_manager.h"

int g_nTerrainDetail = 0;

namespace {

// Sorts a terrain number into one of seven classes by range; 12 gives 1 and 38 gives 6. Callers
// pass j, the lower number of the pair.
int8_t BaseClass(int j) {
    if (j <= 9) return 0;
    if (j <= 19) return 1;
    if (j <= 29) return 2;
    if (j <= 32) return 3;
    if (j <= 35) return 4;
    if (j <= 37) return 5;
    return 6;
}

struct GroundKinds {
    int8_t first;
    int8_t second;
};

// The first matching rule wins, so the order of the tests sets the priority: the pair (5, 27)
// gives {27, 27}, not the {25, 0} of 5. A pair that matches no rule, such as (12, 15), takes the
// base class of j and gives {1, 0}.
GroundKinds KindsOf(int j, int k, int v) {
    auto either = [&](int n) { return j == n || k == n; };
    // For the pair (26, 27), variant 2 gives {26, 26} and the other variants {27, 27}.
    if (j == 26) return k == 27 && v != 2 ? GroundKinds{27, 27} : GroundKinds{26, 26};
    if (k == 26) return {26, 26};
    if (either(27)) return {27, 27};
    if (either(5) || either(6)) return {25, 0};
    if (either(24) || either(25)) return {2, 25};
    if (either(29)) return {29, 29};
    if (either(30)) return {30, 30};
    if (either(31)) return {31, 0};
    if (either(32)) return {32, 3};
    return {BaseClass(j), 0};
}

struct TileFormats {
    const char* tile;
    const char* mtile;
    const char* ttile;
};

// The tile and mtile formats take j, k and v in that order, ttile a single number. With j = 3, k =
// 12 and v = 4 the small set gives "Env/STile/Tile03124.jit".
TileFormats FormatsForDetail(int detail) {
    if (detail == 2)
        return {"Env/LTile/Tile%02d%02d%d.jit", "Env/LTile/MTile%02d%02d%d.jit", "Env/LTile/TTile%02d.jit"};
    if (detail == 1)
        return {"Env/MTile/Tile%02d%02d%d.jit", "Env/MTile/MTile%02d%02d%d.jit", "Env/MTile/TTile%02d.jit"};
    return {"Env/STile/Tile%02d%02d%d.jit", "Env/STile/MTile%02d%02d%d.jit", "Env/STile/TTile%02d.jit"};
}

}  // namespace

// Row j holds 40 - j pairs, because k starts at j, and each pair has 5 variants. (0, 39, 4) gives
// 199, (1, 1, 0) gives 200 and (39, 39, 4) gives 4099, the last slot of the table.
int TileIndex(int j, int k, int v) {
    const int pairs_before = kTerrainTextureKinds * j - j * (j - 1) / 2 + (k - j);
    return 5 * pairs_before + v;
}

// Only names and ground classes are rewritten. Tiles already loaded stay in their slots, so after
// a change of detail ReleaseTileTextures is needed as well.
int TextureManager::BuildTileNames() {
    const TileFormats formats = FormatsForDetail(g_nTerrainDetail);
    {
        // Every lock is held because loader threads may be reading these names.
        AllSlotsLock all(*this);
        for (int j = 0; j < kTerrainTextureKinds; ++j) {
            for (int k = j; k < kTerrainTextureKinds; ++k) {
                for (int v = 0; v < 5; ++v) {
                    const int i = TileIndex(j, k, v);
                    std::snprintf(m_TileTextureName[i].szName, sizeof m_TileTextureName[i].szName,
                                  formats.tile, j, k, v);
                    std::snprintf(m_MTileTextureName[i].szName, sizeof m_MTileTextureName[i].szName,
                                  formats.mtile, j, k, v);
                    m_cTileBaseClass[i] = BaseClass(j);
                    const GroundKinds kinds = KindsOf(j, k, v);
                    m_cTileGroundKind1[i] = kinds.first;
                    m_cTileGroundKind2[i] = kinds.second;
                }
            }
        }
        for (int n = 0; n < kTTileTextureCount; ++n) {
            std::snprintf(m_TTileTextureName[n].szName, sizeof m_TTileTextureName[n].szName, formats.ttile,
                          n);
        }
    }
    // Called outside the block above because it takes a slot lock itself, and a std::mutex must
    // not be locked twice by the same thread.
    LoadBlank();
    return 1;
}

void TextureManager::LoadBlank() {
    std::lock_guard lock(SlotLock(Table::kBlank, 0));
    if (m_pBlankTexture != nullptr) return;
    IDirect3DTexture9* texture = nullptr;
    JitLoadResult result =
        LoadJitTexture(m_pDevice, kBlankTerrainTexture, JitTable::kBlank, m_JitTemplates, false, &texture);
    // The field is set only after a successful decode. Otherwise it stays null, and a later call
    // tries again.
    if (result == JitLoadResult::kDecoded) {
        m_pBlankTexture = texture;
    } else if (result == JitLoadResult::kFailed) {
        DebugTrace("LoadBlank() Fail: %s\r\n", kBlankTerrainTexture);
    }
}

// The caller must not hold a slot lock, since all of them are taken here. The names stay, so later
// fetches reload the tiles from them; the blank texture comes back through LoadBlank.
void TextureManager::ReleaseTileTextures() {
    AllSlotsLock all(*this);
    for (int i = 0; i < kTileTextureCount; ++i) {
        ReleaseSlot(m_pTileTexture[i]);
        ReleaseSlot(m_pMTileTexture[i]);
        m_TileTextureName[i].dwLastUse = 0;
        m_MTileTextureName[i].dwLastUse = 0;
    }
    for (int i = 0; i < kTTileTextureCount; ++i) {
        ReleaseSlot(m_pTTileTexture[i]);
        m_TTileTextureName[i].dwLastUse = 0;
    }
    ReleaseSlot(m_pBlankTexture);
}
