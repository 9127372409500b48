// The 3 x 3 zone window around the player: the crossing check that moves it by one zone, the four
// shifts of the slots and the two window grids, the strips that enter it (their map data read on
// the main thread, their textures and object blocks completed by the object-load thread), the
// main-thread fill of whatever is still missing, the tiles' edge links and the minimap.
//
// The main thread and the object-load thread share the window without a lock: the main thread
// posts a request at the very end of a strip load and leaves the window alone while it is
// pending; the loader clears it as its last step.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <thread>

#include "base/app_state.h"
#include "base/edition.h"
#include "base/game_clock.h"
#include "data/map_attribute.h"
#include "data/strdef_table.h"
#include "environment/jground.h"
#include "render/jfont.h"
#include "render/render_device.h"
#include "render/texture_manager.h"
#include "scene/jscene.h"
#include "scene/loader_threads.h"
#include "scene/zone_window.h"
#include "world/jhuman.h"
#include "world/jobject_container.h"

int g_nCurrentMap = -1;
int32_t g_bSuppressZoneBanner = 0;
int g_nProcessorCount = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

namespace {

using namespace zone_window;

constexpr uint8_t kShiftedState = 100;
constexpr int kEmptyZonePicture = 5;
constexpr int kMinimapTexture = 0;
constexpr int kNormalCursor = 0;
constexpr int kSpecialZoneText = 1969;
constexpr DWORD kBannerLead = 500;
constexpr DWORD kBannerColor = 0xFFFFFFFF;
// A zone load farther than this from the player (squared) is refused; farther still once a strip
// load has taken more than 10 s.
constexpr float kLoadReachSq = 40000.0f;
constexpr float kSlowLoadReachSq = 60000.0f;
constexpr uint32_t kSlowLoadMs = 10000;

// The strips that enter the window: the direction from the centre, the direction of element 0
// (element 2 lies the other way), the request code, and whether a missing height file skips the
// element's attribute file.
struct Strip {
    int nDirection;
    int nFirstSide;
    int nCode;
    bool bHeightsGateAttributes;
};
constexpr Strip kStripSouth{kSouth, kWest, 9, false};
constexpr Strip kStripWest{kWest, kNorth, 1, true};
constexpr Strip kStripEast{kEast, kNorth, 5, false};
constexpr Strip kStripNorth{kNorth, kWest, 13, true};

// The offset of strip element j from the centre, and the side it leans to (-1 for the middle).
int ElementSide(const Strip& strip, int j) {
    if (j == 0) return strip.nFirstSide;
    if (j == 2) return Opposite(strip.nFirstSide);
    return -1;
}
void ElementOffset(const Strip& strip, int j, int* pDx, int* pDz) {
    *pDx = kDirectionDx[strip.nDirection];
    *pDz = kDirectionDz[strip.nDirection];
    const int side = ElementSide(strip, j);
    if (side >= 0) {
        *pDx += kDirectionDx[side];
        *pDz += kDirectionDz[side];
    }
}

std::string ZoneFile(int nMap, int x, int z, const char* szExtension) {
    char name[64];
    std::snprintf(name, sizeof name, "Env\\Z%02d%02d%02d.%s", nMap + 1, x, z, szExtension);
    return name;
}

void ShowCursor(JScene& scene, int nCursor) {
    scene.SetCursor(g_hCursors[nCursor]);
}

// The loader's priority is the system scheduler's business here; raising it is a no-op.
void RaiseLoaderPriority() {}

// The crossing rules of one axis: the player's zone, the window's and the last loaded zone on it,
// the links and empty-slot test for either way along it, and the shifts and strips.
struct Axis {
    bool bAlongX;
    int JScene::*pZone;
    int JScene::*pWindow;
    int JScene::*pLoaded;
};
constexpr Axis kAxisX{true, &JScene::m_nZoneX, &JScene::m_nWindowZoneX, &JScene::m_nLoadedZoneX};
constexpr Axis kAxisZ{false, &JScene::m_nZoneZ, &JScene::m_nWindowZoneZ, &JScene::m_nLoadedZoneZ};

struct Crossing {
    const Axis& axis;
    int nDirection;
    void (JScene::*pShift)();
    int (JScene::*pLoadStrip)(int, int);
};

}  // namespace

namespace zone_window {

bool Links(int x, int z, int nDirection) {
    return LinkValue(x, z, nDirection) > 0;
}

int LinkValue(int x, int z, int nDirection) {
    if (x < 0 || x >= kMapZones || z < 0 || z >= kMapZones) return 0;
    return ZoneLinkTable[z * kMapZones + x][nDirection];
}

bool CornerLinks(int x, int z, int nSideA, int nSideB) {
    return Links(x + kDirectionDx[nSideA], z + kDirectionDz[nSideA], nSideB) ||
           Links(x + kDirectionDx[nSideB], z + kDirectionDz[nSideB], nSideA);
}

void DeleteSlot(JScene& scene, int nRow, int nColumn) {
    delete scene.m_pObjectContainer[nRow][nColumn].exchange(nullptr);
    JGround*& tile = scene.m_pGround[nRow][nColumn];
    if (tile != nullptr && tile == scene.m_pCurrentGround) scene.m_pCurrentGround = nullptr;
    delete tile;
    tile = nullptr;
}

void ShiftSlots(JScene& scene, int dx, int dz) {
    // Slot (row, column) moves to (row + dz, column - dx); the strip with nowhere to go is dropped.
    JGround* tiles[3][3] = {};
    JObjectContainer* blocks[3][3] = {};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const int to_row = row + dz;
            const int to_col = col - dx;
            if (to_row < 0 || to_row > 2 || to_col < 0 || to_col > 2) {
                DeleteSlot(scene, row, col);
                continue;
            }
            tiles[to_row][to_col] = scene.m_pGround[row][col];
            blocks[to_row][to_col] = scene.m_pObjectContainer[row][col].load();
        }
    }
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            scene.m_pGround[row][col] = tiles[row][col];
            scene.m_pObjectContainer[row][col].store(blocks[row][col]);
            // Only the entering strip's missing marks start over.
            const bool entering = row - dz < 0 || row - dz > 2 || col + dx < 0 || col + dx > 2;
            if (entering) scene.m_nZoneMissing[row][col] = 0;
        }
    }
}

void ShiftGrids(int dx, int dz) {
    constexpr size_t kThird = kWindowSize / 3;
    constexpr size_t kKept = kWindowSize - kThird;
    auto shift = [&](auto* grid) {
        using Cell = std::remove_pointer_t<decltype(grid)>;
        if (dx != 0) {
            // Within each grid row: east drops the west third, west the east third.
            const size_t from = dx > 0 ? kThird : 0;
            const size_t to = dx > 0 ? 0 : kThird;
            for (size_t row = 0; row < kWindowSize; ++row) {
                Cell* line = grid + row * kWindowSize;
                std::memmove(line + to, line + from, kKept * sizeof(Cell));
            }
        } else {
            // Grid row 0 is the south edge: north drops the south third, south the north third.
            const size_t from = dz > 0 ? kThird : 0;
            const size_t to = dz > 0 ? 0 : kThird;
            std::memmove(grid + to * kWindowSize, grid + from * kWindowSize,
                         kKept * kWindowSize * sizeof(Cell));
        }
    };
    shift(WindowHeightGrid);
    shift(WindowAttributeGrid);
}

}  // namespace zone_window

namespace {

void ShiftWindow(JScene& scene, int dx, int dz) {
    scene.m_bShiftingWindow = 1;
    ShiftSlots(scene, dx, dz);
    scene.LinkGroundTiles();
    ShiftGrids(dx, dz);
    scene.m_byZoneLoadState.store(kShiftedState);
    scene.m_bShiftingWindow = 0;
}

// The map data of the strip entering the window around centre zone (x, z), then its request.
int LoadStrip(JScene& scene, const Strip& strip, int x, int z) {
    for (int j = 0; j < 3; ++j) {
        const int side = ElementSide(strip, j);
        const bool linked =
            side < 0 ? Links(x, z, strip.nDirection) : CornerLinks(x, z, strip.nDirection, side);
        if (!linked) continue;
        int dx = 0, dz = 0;
        ElementOffset(strip, j, &dx, &dz);
        const int row = RowOf(dz);
        const int col = ColumnOf(dx);
        const int zx = x + dx;
        const int zz = z + dz;
        // Zones off the map have no files (and no entries in the zone tables).
        if (scene.m_nZoneMissing[row][col] == kZoneMissing || !OnMap(zx, zz)) continue;

        const std::string map_file = ZoneFile(g_nCurrentMap, zx, zz, "akm");
        JGround* tile = scene.m_pGround[row][col];
        if (tile != nullptr && strcasecmp(tile->m_szMapFile, map_file.c_str()) == 0) continue;
        if (tile != nullptr) DeleteSlot(scene, row, col);
        tile = new (std::nothrow) JGround;
        if (tile == nullptr) continue;
        scene.m_pGround[row][col] = tile;
        tile->SetZone(zx, zz);
        tile->LoadMinimap(map_file.c_str());
        const int loaded = tile->LoadMapFile();
        if (loaded == -2) return 0;
        if (loaded == -1) {
            scene.m_nZoneMissing[row][col] = kZoneMissing;
            DeleteSlot(scene, row, col);
            continue;
        }
        const int heights = tile->LoadHeightMap(ZoneFile(g_nCurrentMap, zx, zz, "hgt").c_str(),
                                                GridColumn(col), GridRow(row));
        if (heights == -2) return 0;
        if (heights == -1 && strip.bHeightsGateAttributes) continue;
        if (tile->LoadAttributeMap(ZoneFile(g_nCurrentMap, zx, zz, "att").c_str(), GridColumn(col),
                                   GridRow(row)) == -2)
            return 0;
    }
    scene.m_nLoadRequest.store(strip.nCode);
    scene.m_dwLoadRequestTime.store(GameTime());
    return 1;
}

bool MapReady(const JGround* tile) {
    return tile != nullptr && tile->m_bValid.load() && tile->m_bMapLoaded.load();
}

// The loader-thread half of a strip: textures, then object blocks, middle element first.
void CompleteStrip(JScene& scene, const Strip& strip) {
    scene.m_byZoneLoadState.store(static_cast<uint8_t>(strip.nCode));
    constexpr int kOrder[3] = {1, 0, 2};
    for (int j : kOrder) {
        int dx = 0, dz = 0;
        ElementOffset(strip, j, &dx, &dz);
        JGround* tile = scene.m_pGround[RowOf(dz)][ColumnOf(dx)];
        if (MapReady(tile) && tile->LoadTextures() == -2) return;
    }
    for (int j : kOrder) {
        int dx = 0, dz = 0;
        ElementOffset(strip, j, &dx, &dz);
        const int row = RowOf(dz);
        const int col = ColumnOf(dx);
        JGround* tile = scene.m_pGround[row][col];
        if (!MapReady(tile) || scene.m_pObjectContainer[row][col].load() != nullptr) continue;
        auto* block = new (std::nothrow) JObjectContainer(tile);
        if (block == nullptr) continue;
        std::string path = ZoneFile(g_nCurrentMap, scene.m_nZoneX + dx, scene.m_nZoneZ + dz, "dat");
        char buffer[kGroundPathLength];
        std::snprintf(buffer, sizeof buffer, "%s", path.c_str());
        // Published only once read: the main thread never sees a block that is about to go.
        const int result = block->Load(buffer, sizeof buffer);
        if (result == -1) {
            delete block;
            continue;
        }
        scene.m_pObjectContainer[row][col].store(block);
        if (result == -2) return;
    }
    scene.m_nLoadRequest.store(0);
    scene.m_dwLoadRequestTime.store(0);
    if (scene.m_byZoneLoadState.load() > 0) scene.m_byZoneLoadState.store(0);
}

// The centre zone from the centre tile; (-1, -1) while it is not loaded.
void CentreZone(const JScene& scene, int* pX, int* pZ) {
    const JGround* centre = scene.m_pGround[1][1];
    *pX = *pZ = -1;
    if (MapReady(centre)) {
        *pX = centre->m_nZoneX;
        *pZ = centre->m_nZoneZ;
    }
}

// The neighbours the fills visit, in their order, with the request code of their side and the
// link that admits them (a corner by the link of the edge zone beside it, only when the centre
// links that way).
struct Neighbour {
    int dx, dz, nCode;
};
constexpr Neighbour kFillOrder[8] = {{-1, 0, 1}, {1, 0, 5},  {0, -1, 9},  {-1, -1, 9},
                                     {1, -1, 9}, {0, 1, 13}, {-1, 1, 13}, {1, 1, 13}};

bool NeighbourLinked(int x, int z, const Neighbour& n) {
    if (n.dz == 0) return Links(x, z, DirectionOf(n.dx, 0));
    const int vertical = DirectionOf(0, n.dz);
    if (!Links(x, z, vertical)) return false;
    return n.dx == 0 || Links(x, z + n.dz, DirectionOf(n.dx, 0));
}

// The ground load a slot needs: 1 map and textures, 0 textures only, -1 none.
int GroundLoadMode(const JGround* tile, bool bEmptyCounts) {
    if (tile == nullptr) return bEmptyCounts ? 1 : -1;
    if (!tile->m_bMapLoaded.load()) return 1;
    if (!tile->m_bTexturesLoaded.load()) return 0;
    return -1;
}

}  // namespace

// ---- the crossing check ----

int JScene::CheckZoneCrossing(float x, float z) {
    const int d = static_cast<int>(x * 0.00390625f);
    const int e = static_cast<int>(z * 0.00390625f);
    if (m_nLoadRequest.load() != 0) {
        if (d != m_nZoneX || e != m_nZoneZ) RaiseLoaderPriority();
        return 1;
    }
    if (!OnMap(m_nZoneX, m_nZoneZ)) return 1;

    const Crossing crossings[4] = {{kAxisX, kEast, &JScene::ShiftWindowEast, &JScene::LoadZoneStripC},
                                   {kAxisZ, kNorth, &JScene::ShiftWindowNorth, &JScene::LoadZoneStripD},
                                   {kAxisX, kWest, &JScene::ShiftWindowWest, &JScene::LoadZoneStripB},
                                   {kAxisZ, kSouth, &JScene::ShiftWindowSouth, &JScene::LoadZoneStripA}};
    bool changed = false;
    for (const Crossing& c : crossings) {
        const Axis& axis = c.axis;
        const bool forward = c.nDirection == kEast || c.nDirection == kNorth;
        const float pos = axis.bAlongX ? x : z;
        const int target = axis.bAlongX ? d : e;
        int& zone = this->*axis.pZone;
        int& window = this->*axis.pWindow;
        int& loaded = this->*axis.pLoaded;
        // The strip's centre: the target zone on this axis, the current one on the other.
        auto load_strip = [&]() {
            return axis.bAlongX ? (this->*c.pLoadStrip)(target, m_nZoneZ)
                                : (this->*c.pLoadStrip)(m_nZoneX, target);
        };
        const bool crossed = forward ? pos > static_cast<float>((zone + 1) * kZoneUnits)
                                     : pos < static_cast<float>(zone * kZoneUnits);
        if (crossed && Links(m_nZoneX, m_nZoneZ, c.nDirection)) {
            bool shifted = false;
            if (window != target) {
                (this->*c.pShift)();
                window = target;
                shifted = true;
            }
            if ((forward ? target - loaded : loaded - target) >= 1) {
                ShowCursor(*this, kLoadingCursor);
                const bool onward = axis.bAlongX ? Links(m_nWindowZoneX, m_nZoneZ, c.nDirection)
                                                 : Links(m_nZoneX, m_nWindowZoneZ, c.nDirection);
                if (!shifted || onward) {
                    if (load_strip() == 0) return 0;
                    loaded = target;
                }
            }
            LinkGroundTiles();
            zone = target;
            changed = true;
        }
        // A linked neighbour whose slot is still empty is asked for again from the nearer half.
        const float half = static_cast<float>(loaded * kZoneUnits + kZoneUnits / 2);
        const int dx = kDirectionDx[c.nDirection];
        const int dz = kDirectionDz[c.nDirection];
        if ((forward ? pos > half : pos < half) && Links(m_nZoneX, m_nZoneZ, c.nDirection) &&
            m_pGround[RowOf(dz)][ColumnOf(dx)] == nullptr) {
            ShowCursor(*this, kLoadingCursor);
            if (load_strip() == 0) return 0;
            loaded = target;
            LinkGroundTiles();
            changed = true;
        }
    }
    if (changed && m_pCurrentGround != nullptr) {
        g_nWindowOriginX = static_cast<int>(m_pCurrentGround->m_fOriginX) - kZoneUnits;
        g_nWindowOriginZ = static_cast<int>(m_pCurrentGround->m_fOriginZ) - kZoneUnits;
    }

    const int zx = static_cast<int>(x) >> 8;
    const int zz = static_cast<int>(z) >> 8;
    if ((OnMap(zx, 0) && zx != m_nNamedZoneX) || (OnMap(0, zz) && zz != m_nNamedZoneZ)) {
        m_nNamedZoneX = zx;
        m_nNamedZoneZ = zz;
        ShowZoneName(zx, zz);
    }
    if (m_bZoneWindowReloaded || changed) {
        UpdateMinimap();
        m_bZoneWindowReloaded = 0;
        ShowCursor(*this, kNormalCursor);
    }
    return 1;
}

void JScene::ShowZoneName(int nZoneX, int nZoneZ) {
    // Both are on the map unless only one of them changed; the other keeps its last value.
    if (!OnMap(nZoneX, nZoneZ)) return;
    char* name = ZoneNameTable[nZoneZ * kMapZones + nZoneX];
    const bool special_zone = (nZoneX == 8 && nZoneZ == 13) || (nZoneX == 11 && nZoneZ == 10) ||
                              (nZoneX == 12 && nZoneZ == 10) || (nZoneX == 12 && nZoneZ == 12);
    char label[kZoneNameLength + 2];
    if ((g_nEdition == 1 || g_nEdition == 3) && special_zone && GetSpecialZoneState() == -1) {
        std::snprintf(label, sizeof label, "%s", StrDef(kSpecialZoneText));
    } else {
        std::snprintf(label, sizeof label, "<%s>", name);
    }
    SetZoneNameLabel(label);

    if ((g_pBannerText == nullptr || std::strcmp(g_pBannerText, name) != 0) && g_bSuppressZoneBanner == 0) {
        if (name[0] == '_') name[0] = ' ';
        g_pBannerText = name;
        g_dwBannerTime = GameTime() - kBannerLead;
        AdvanceZoneEntryNotice();
        if (g_pRenderDevice != nullptr && g_pRenderDevice->m_pLabelFont != nullptr)
            g_pRenderDevice->m_pLabelFont->SetText(name, kBannerColor);
    }
    if (IsZoneEventZone(m_nZoneX, m_nZoneZ)) UpdateZoneEvent();
}

// ---- shifts ----

void JScene::ShiftWindowEast() {
    ShiftWindow(*this, 1, 0);
}
void JScene::ShiftWindowWest() {
    ShiftWindow(*this, -1, 0);
}
void JScene::ShiftWindowNorth() {
    ShiftWindow(*this, 0, 1);
}
void JScene::ShiftWindowSouth() {
    ShiftWindow(*this, 0, -1);
}

// ---- strips ----

int JScene::LoadZoneStripA(int x, int z) {
    return LoadStrip(*this, kStripSouth, x, z);
}
int JScene::LoadZoneStripB(int x, int z) {
    return LoadStrip(*this, kStripWest, x, z);
}
int JScene::LoadZoneStripC(int x, int z) {
    return LoadStrip(*this, kStripEast, x, z);
}
int JScene::LoadZoneStripD(int x, int z) {
    return LoadStrip(*this, kStripNorth, x, z);
}

void JScene::ThreadLoadZoneStripA() {
    CompleteStrip(*this, kStripSouth);
}
void JScene::ThreadLoadZoneStripB() {
    CompleteStrip(*this, kStripWest);
}
void JScene::ThreadLoadZoneStripC() {
    CompleteStrip(*this, kStripEast);
}
void JScene::ThreadLoadZoneStripD() {
    CompleteStrip(*this, kStripNorth);
}

// ---- fills ----

int JScene::CheckNeighbourZones() {
    if (g_pCurrentScene.load() == nullptr || m_pMyHuman != nullptr) return 0;
    int x = 0, z = 0;
    CentreZone(*this, &x, &z);
    bool loaded[8] = {};
    bool any = false;
    for (int i = 0; i < 8; ++i) {
        const Neighbour& n = kFillOrder[i];
        if (!NeighbourLinked(x, z, n)) continue;
        const int mode = GroundLoadMode(m_pGround[RowOf(n.dz)][ColumnOf(n.dx)], false);
        if (mode < 0) continue;
        loaded[i] = LoadGroundZone(RowOf(n.dz), ColumnOf(n.dx), x + n.dx, z + n.dz, n.nCode, mode) == 1;
        any = any || loaded[i];
    }
    for (int i = 0; i < 8; ++i) {
        const Neighbour& n = kFillOrder[i];
        if (loaded[i]) LoadObjectZone(RowOf(n.dz), ColumnOf(n.dx), x + n.dx, z + n.dz);
    }
    if (!any) return 0;
    m_nLoadRequest.store(0);
    m_dwLoadRequestTime.store(0);
    if (m_byZoneLoadState.load() > 0) m_byZoneLoadState.store(0);
    return 1;
}

int JScene::StreamZones() {
    if (m_nLoadRequest.load() != 0 || g_pCurrentScene.load() == nullptr || m_pMyHuman == nullptr) return 0;
    int x = 0, z = 0;
    CentreZone(*this, &x, &z);
    if (x != m_nStreamedZoneX || z != m_nStreamedZoneZ) m_bStreamChecked = 0;
    if (m_bStreamChecked) return 1;
    m_nStreamedZoneX = x;
    m_nStreamedZoneZ = z;
    m_bStreamChecked = 1;

    // The centre's ground first, its objects last.
    const int centre_mode = GroundLoadMode(m_pGround[1][1], true);
    const bool centre = centre_mode >= 0 && LoadGroundZone(1, 1, x, z, 0, centre_mode) == 1;
    bool loaded[8] = {};
    for (int i = 0; i < 8; ++i) {
        const Neighbour& n = kFillOrder[i];
        if (!NeighbourLinked(x, z, n)) continue;
        const int mode = GroundLoadMode(m_pGround[RowOf(n.dz)][ColumnOf(n.dx)], true);
        if (mode >= 0)
            loaded[i] = LoadGroundZone(RowOf(n.dz), ColumnOf(n.dx), x + n.dx, z + n.dz, n.nCode, mode) == 1;
    }
    for (int i = 0; i < 8; ++i) {
        const Neighbour& n = kFillOrder[i];
        if (loaded[i]) LoadObjectZone(RowOf(n.dz), ColumnOf(n.dx), x + n.dx, z + n.dz);
    }
    if (centre) LoadObjectZone(1, 1, x, z);
    return 1;
}

int JScene::LoadGroundZone(int nRow, int nColumn, int nZoneX, int nZoneZ, int nCode, int nMode) {
    if (nRow < 0 || nRow > 2 || nColumn < 0 || nColumn > 2 || !OnMap(nZoneX, nZoneZ)) return 0;
    float px = 0, pz = 0;
    if (m_pMyHuman != nullptr) m_pMyHuman->GetPosition(&px, &pz);
    const float dx = px - static_cast<float>(nZoneX * kZoneUnits + kZoneUnits / 2);
    const float dz = pz - static_cast<float>(nZoneZ * kZoneUnits + kZoneUnits / 2);
    const float reach = g_dwLastZoneLoadTime.load() > kSlowLoadMs ? kSlowLoadReachSq : kLoadReachSq;
    if (dx * dx + dz * dz > reach) return 0;

    const std::string map_file = ZoneFile(g_nCurrentMap, nZoneX, nZoneZ, "akm");
    JGround*& tile = m_pGround[nRow][nColumn];
    if (tile == nullptr) {
        tile = new (std::nothrow) JGround;
        if (tile == nullptr) return 0;
    } else if (strcasecmp(tile->m_szMapFile, map_file.c_str()) != 0) {
        return 0;
    }
    tile->SetZone(nZoneX, nZoneZ);
    tile->LoadMinimap(map_file.c_str());
    if (nMode == 0) return tile->LoadTextures() == -2 ? 0 : 1;
    if (nMode != 1) return 1;

    const int result = tile->Load();
    if (result == -1) {
        m_nZoneMissing[nRow][nColumn] = kZoneMissing;
        DeleteSlot(*this, nRow, nColumn);
        return 0;
    }
    if (result == 1) m_nZoneMissing[nRow][nColumn] = 0;

    const int request = m_nLoadRequest.load();
    const int code = request != 0 ? request : nCode;
    int column = -1, row = -1;
    if (nRow == 0 && code == 13) {
        column = nColumn, row = 2;
    } else if (nRow == 2 && code == 9) {
        column = nColumn, row = 0;
    } else if (nColumn == 0 && code == 1) {
        column = 0, row = 2 - nRow;
    } else if (nColumn == 2 && code == 5) {
        column = 2, row = 2 - nRow;
    } else if (request == 0 && nRow == 1 && nColumn == 1) {
        column = row = 1;
    }
    // A slot the code does not place stays out of the grids: its part belongs to another zone.
    if (column < 0) return 1;
    if (tile->LoadHeightMap(ZoneFile(g_nCurrentMap, nZoneX, nZoneZ, "hgt").c_str(), column, row) < 0)
        return 0;
    if (tile->LoadAttributeMap(ZoneFile(g_nCurrentMap, nZoneX, nZoneZ, "att").c_str(), column, row) < 0)
        return 0;
    return 1;
}

int JScene::LoadObjectZone(int nRow, int nColumn, int nZoneX, int nZoneZ) {
    if (nRow < 0 || nRow > 2 || nColumn < 0 || nColumn > 2) return 0;
    JGround* tile = m_pGround[nRow][nColumn];
    if (tile == nullptr) return 1;
    JObjectContainer* block = m_pObjectContainer[nRow][nColumn].load();
    // A block that holds its objects, or is being read, is left alone: reading it again would
    // place every object twice, and deleting it would pull it from under its reader.
    if (block != nullptr && (block->m_bLoaded.load() || block->m_bBusy.load())) return 1;
    const bool made = block == nullptr;
    if (made) {
        block = new (std::nothrow) JObjectContainer(tile);
        if (block == nullptr) return 1;
    }
    char path[kGroundPathLength];
    std::snprintf(path, sizeof path, "%s", ZoneFile(g_nCurrentMap, nZoneX, nZoneZ, "dat").c_str());
    const int result = block->Load(path, sizeof path);
    if (result == -1) {
        if (!made) m_pObjectContainer[nRow][nColumn].store(nullptr);
        delete block;
        return 0;
    }
    if (made) m_pObjectContainer[nRow][nColumn].store(block);
    return result == -2 ? 0 : 1;
}

// ---- links and minimap ----

void JScene::LinkGroundTiles() {
    for (auto& row : m_pGround) {
        for (JGround* tile : row) {
            if (tile != nullptr)
                std::fill(std::begin(tile->m_pNeighbour), std::end(tile->m_pNeighbour), nullptr);
        }
    }
    auto link = [this](int row_a, int col_a, int row_b, int col_b) {
        JGround* a = m_pGround[row_a][col_a];
        JGround* b = m_pGround[row_b][col_b];
        if (a != nullptr && b != nullptr) a->LinkNeighbour(b);
    };
    constexpr int kAround[8][2] = {{0, 0}, {0, 1}, {0, 2}, {2, 1}, {1, 0}, {1, 2}, {2, 0}, {2, 2}};
    for (const auto& slot : kAround) link(1, 1, slot[0], slot[1]);
    link(0, 0, 0, 1);
    link(0, 0, 1, 0);
    link(0, 2, 0, 1);
    link(0, 2, 1, 2);
    link(2, 0, 1, 0);
    link(2, 0, 2, 1);
    link(2, 2, 2, 1);
    link(2, 2, 1, 2);
    if (m_pGround[1][1] != nullptr) m_pCurrentGround = m_pGround[1][1];
}

void JScene::UpdateMinimap() {
    if (m_pCurrentGround == nullptr || !OnMap(m_nZoneX, m_nZoneZ)) return;
    TextureManager* store = g_pTextureManager;
    if (store == nullptr) return;
    IDirect3DTexture9* empty = store->GetUITexture(kEmptyZonePicture);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const JGround* tile = m_pGround[row][col];
            const int dx = col - 1;
            const int dz = 1 - row;
            IDirect3DTexture9* source = empty;
            if (tile != nullptr &&
                ((dx == 0 && dz == 0) || ShowsNeighbourPicture(m_nZoneX, m_nZoneZ, dx, dz)))
                source = tile->m_pMinimapTexture;
            store->CopyToUITexture(kMinimapTexture, source, col * kZoneUnits, row * kZoneUnits, 0, 0,
                                   kZoneUnits, kZoneUnits);
        }
    }
}

namespace zone_window {

bool ShowsNeighbourPicture(int x, int z, int dx, int dz) {
    if (dx == 0 || dz == 0) return LinkValue(x, z, DirectionOf(dx, dz)) == 1;
    const int across = DirectionOf(dx, 0);
    const int along = DirectionOf(0, dz);
    return (LinkValue(x, z, across) == 1 && LinkValue(x + dx, z, along) == 1) ||
           (LinkValue(x, z, along) == 1 && LinkValue(x, z + dz, across) == 1);
}

}  // namespace zone_window
