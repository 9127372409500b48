// Warp: the zone window discarded and read anew around a map position in one step, textures and
// object blocks included, so that the zone crossings carry on from there.
#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "base/app_state.h"
#include "base/game_clock.h"
#include "data/map_attribute.h"
#include "environment/jground.h"
#include "platform/text/code_page.h"
#include "platform/window/message_box.h"
#include "render/texture_manager.h"
#include "scene/jscene.h"
#include "scene/zone_window.h"
#include "world/jhuman.h"
#include "world/jobject_container.h"

namespace {

using namespace zone_window;

constexpr DWORD kWarpRetryMs = 1000;
constexpr int kEmptyZonePicture = 5;
constexpr int kMinimapTexture = 0;
constexpr int kNormalCursor = 0;
// A player whose height is below this at the end of a warp is put back at ground height.
constexpr float kBuriedHeight = -900.0f;

// The notice of a damaged attribute file, as the client ships it (code page 949): "the game data
// is not valid" under "please reinstall the client".
constexpr const char* kDamagedDataText =
    "\xB0\xD4\xC0\xD3 \xB5\xA5\xC0\xCC\xC5\xB8\xB0\xA1 \xBF\xC3\xB9\xD9\xB8\xA3\xC1\xF6 "
    "\xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9.";
constexpr const char* kDamagedDataCaption =
    "\xC5\xAC\xB6\xF3\xC0\xCC\xBE\xF0\xC6\xAE\xB8\xA6 \xB4\xD9\xBD\xC3 "
    "\xBC\xB3\xC4\xA1\xC7\xD8 \xC1\xD6\xBD\xCA\xBD\xC3\xBF\xC0.";
constexpr int kNoticeCodePage = 949;

// The text goes through UTF-8 because its bytes are in kNoticeCodePage, whatever code page the
// message box call expects.
std::string FromNoticeCodePage(const char* szText) {
    return platform::text::FromUtf8(platform::text::ToUtf8(szText, kNoticeCodePage));
}

// The base carries no extension, so one string serves all four files of a zone. Map numbers in
// file names start at 1: map 0, zone (5, 12) gives Env\Z010512.
std::string ZoneBase(int nMap, int x, int z) {
    char name[64];
    std::snprintf(name, sizeof name, "Env\\Z%02d%02d%02d", nMap + 1, x, z);
    return name;
}

// The slots a warp into zone (x, z) reads: the centre, the linked edges, and a corner reached
// through either edge zone beside it.
bool WarpReads(int x, int z, int nRow, int nColumn) {
    // Slot row 0 is the north row, so dz falls as the row grows: slot (0, 2) gives dx = 1, dz = 1,
    // the north-east corner.
    const int dx = nColumn - 1;
    const int dz = 1 - nRow;
    if (dx == 0 && dz == 0) return true;
    if (dx == 0 || dz == 0) return Links(x, z, DirectionOf(dx, dz));
    return CornerLinks(x, z, DirectionOf(dx, 0), DirectionOf(0, dz));
}

}  // namespace

// x and z are map units, 256 to a zone, so x = 1300 lies in zone 5. Returns 1 once the window has
// been read, -2 when an attribute file is damaged, and 0 when the position is off the map, the
// warp is postponed or the zone is already the centre.
int JScene::Warp(int nMap, int x, int z, int bForce) {
    const int zx = x >> 8;
    const int zz = z >> 8;
    // A position from the server off the map names no zone files: nothing changes.
    if (!OnMap(zx, zz)) return 0;
    // A pending request means the loader thread may still be using the tiles this function
    // deletes, so the arguments are only stored for a later attempt.
    if (m_nLoadRequest.load() != 0) {
        m_nWarpArgs[0] = nMap;
        m_nWarpArgs[1] = x;
        m_nWarpArgs[2] = z;
        // One field is both flag and due time. Setting the low bit keeps it nonzero even if the
        // sum wraps to 0, and moves the time by 1 ms at most.
        m_bWarpPending = static_cast<int>(GameTime() + kWarpRetryMs) | 1;
        m_bWarping = 0;
        return 0;
    }
    m_bWarping = 1;
    SetCursor(g_hCursors[kLoadingCursor]);
    const JGround* centre = m_pGround[1][1];
    if (bForce == 0 && nMap == g_nCurrentMap && centre != nullptr && centre->m_nZoneX == zx &&
        centre->m_nZoneZ == zz) {
        QueryMemoryStatus();
        m_bWarping = 0;
        m_bWarpPending = 0;
        return 0;
    }
    if (g_pApp != nullptr) QueryMemoryStatus();

    // No zone on the map equals -1, so the next crossing finds the window differing from its
    // target and shifts it.
    m_nWindowZoneX = m_nWindowZoneZ = -1;
    m_nLoadRequest.store(0);
    m_dwLoadRequestTime.store(0);
    m_bWarpPending = 0;
    m_nWarpArgs[0] = m_nWarpArgs[1] = m_nWarpArgs[2] = 0;
    // This must precede the loop, which tests zone links. On a map change the arrival zone is also
    // recorded as named, so CheckZoneCrossing sees no change there.
    if (nMap != g_nCurrentMap) {
        g_nCurrentMap = nMap;
        LoadMapNames(nMap);
        LoadZoneConnections(nMap);
        // The arrival zone is not announced.
        m_nNamedZoneX = zx;
        m_nNamedZoneZ = zz;
    }
    // Marks left from the former zones would make LoadStrip skip these slots.
    for (auto& row : m_nZoneMissing) std::fill(std::begin(row), std::end(row), 0);
    m_pCurrentGround = nullptr;
    m_bZoneWindowReloaded = 1;

    TextureManager* store = g_pTextureManager;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // The slot is emptied before the link test, so an unlinked one does not keep its
            // former tile.
            DeleteSlot(*this, row, col);
            if (!WarpReads(zx, zz, row, col)) {
                if (store != nullptr)
                    store->CopyToUITexture(kMinimapTexture, store->GetUITexture(kEmptyZonePicture),
                                           col * kZoneUnits, row * kZoneUnits, 0, 0, kZoneUnits, kZoneUnits);
                continue;
            }
            // Around zone (5, 12), slot (0, 2) reads zone (6, 13).
            const int tx = zx - 1 + col;
            const int tz = zz + 1 - row;
            const std::string base = ZoneBase(nMap, tx, tz);
            auto* tile = new (std::nothrow) JGround;
            if (tile == nullptr) continue;
            tile->SetZone(tx, tz);
            tile->LoadMinimap((base + ".akm").c_str());
            // The tile enters its slot only after loading. A failure sets no missing mark, so
            // later checks may try the zone again.
            if (tile->Load() != 1) {
                delete tile;
                continue;
            }
            m_pGround[row][col] = tile;
            if (auto* block = new (std::nothrow) JObjectContainer(tile)) {
                char path[kGroundPathLength];
                std::snprintf(path, sizeof path, "%s.dat", base.c_str());
                // Only a fully read block is stored; otherwise the tile stays without objects.
                if (block->Load(path, sizeof path) == 1) {
                    m_pObjectContainer[row][col].store(block);
                } else {
                    delete block;
                }
            } else {
                continue;
            }
            // Grid rows count from the south and slot rows from the north, hence the conversion.
            // The result is not tested, so a missing height file does not hold back the
            // attributes.
            tile->LoadHeightMap((base + ".hgt").c_str(), GridColumn(col), GridRow(row));
            if (tile->LoadAttributeMap((base + ".att").c_str(), GridColumn(col), GridRow(row)) == -2) {
                platform::MessageBoxA(nullptr, FromNoticeCodePage(kDamagedDataText),
                                      FromNoticeCodePage(kDamagedDataCaption), MB_OK | MB_SYSTEMMODAL);
                // No tile may keep a link to one deleted above.
                LinkGroundTiles();
                m_bWarping = 0;
                return -2;
            }
        }
    }
    // This also points m_pCurrentGround, cleared above, at the new centre tile if there is one.
    LinkGroundTiles();
    // The window's origin lies one zone before the centre's on both axes: 1280 becomes 1024.
    // Without a centre tile the previous origin and zone numbers stay.
    if (const JGround* loaded = m_pGround[1][1]) {
        g_nWindowOriginX = static_cast<int>(loaded->m_fOriginX) - kZoneUnits;
        g_nWindowOriginZ = static_cast<int>(loaded->m_fOriginZ) - kZoneUnits;
        m_nZoneX = m_nLoadedZoneX = loaded->m_nZoneX;
        m_nZoneZ = m_nLoadedZoneZ = loaded->m_nZoneZ;
    }
    if (m_nSceneID == kSceneField && g_bSuppressZoneBanner == 0) g_dwBannerTime = GameTime();
    // The height is taken at the player's own position, not at the warp's x and z, and only after
    // the new tiles are in place.
    if (m_pMyHuman != nullptr && m_pMyHuman->m_fHeight < kBuriedHeight) {
        float px = 0, pz = 0;
        const float h = GetHeight(m_pMyHuman->m_fX, m_pMyHuman->m_fZ, nullptr, 1, -1);
        m_pMyHuman->GetPosition(&px, &pz);
        m_pMyHuman->SetPosition(px, h, pz);
    }
    SetCursor(g_hCursors[kNormalCursor]);
    m_bWarping = 0;
    if (IsZoneEventZone(m_nZoneX, m_nZoneZ)) UpdateZoneEvent();
    return 1;
}
