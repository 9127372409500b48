// The zone files of a terrain tile: the ".akm" file (cells, vertex heights and the zone's light
// block) and the ".hgt" and ".att" files that fill the tile's block of the two window grids. Each
// is checked against its expected checksum before anything of it is used.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/app_state.h"
#include "base/log.h"
#include "data/map_attribute.h"
#include "data/map_tables.h"
#include "data/strdef_table.h"
#include "data/zone_checksum.h"
#include "environment/jground.h"
#include "environment/terrain_settings.h"
#include "platform/fs/path_resolver.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "ui/smessage_panel.h"
#include "world/world_scene_base.h"

std::atomic<int32_t> MapFileInvalid{0};

namespace {

// The ".akm" layout after the name: zone x and z, the cells, the vertex heights, the light block.
constexpr size_t kAkmCellsAt = 3;
constexpr size_t kAkmCellBytes = sizeof(GroundCell) * kGroundCells * kGroundCells;  // 163840
constexpr size_t kAkmHeightsAt = kAkmCellsAt + kAkmCellBytes;
constexpr size_t kAkmHeightBytes = sizeof(int16_t) * kGroundVertices * kGroundVertices;  // 33282
constexpr size_t kAkmLightAt = kAkmHeightsAt + kAkmHeightBytes;
constexpr size_t kAkmLightBytes = 80;
constexpr size_t kAkmEnd = kAkmLightAt + kAkmLightBytes;  // 197205 after the name
static_assert(kAkmEnd == 197205);

constexpr int kGridBlock = 256;
constexpr size_t kGridRowBytes = kGridBlock * sizeof(uint16_t);
constexpr size_t kGridFileBytes = kGridRowBytes * kGridBlock;  // 131072

constexpr int kNoticeText = 910;
constexpr int kNoticeMs = 3000;
constexpr const char* kLoadErrorCaption = "File Loading Error";

HWND AppWindow() {
    return g_pApp != nullptr ? g_pApp->m_hWnd : nullptr;
}

// The notice of a zone file that fails its check; the client carries on with what it has.
void ReportInvalidZoneFile() {
    MapFileInvalid.store(1);
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene != nullptr && scene->m_pNoticePanel != nullptr)
        scene->m_pNoticePanel->ShowNotice(StrDef(kNoticeText), 0, 0, kNoticeMs);
}

// A message box on the application's window, then WM_QUIT: the client ends at its next message.
void ReportFatalZoneFile(const char* szFormat, const char* szPath) {
    char text[256 + kGroundPathLength];
    std::snprintf(text, sizeof text, szFormat, szPath);
    ReportFatal("%s: the client closes", text);
    platform::MessageBoxA(AppWindow(), text, kLoadErrorCaption, MB_OK);
    platform::PostMessage(AppWindow(), WM_QUIT, 0, 0);
}

template <typename T>
T ReadLittle(const uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Fills a zone light record from the 80-byte light block of an ".akm" file; the zone colour's
// alpha is not in the file.
void FillZoneLight(ZoneLight& light, const uint8_t* block) {
    light.dwFogColor = ReadLittle<uint32_t>(block + 0);
    light.sSky = ReadLittle<int16_t>(block + 4);
    light.byWeather = block[6];
    light.fFogStart = ReadLittle<float>(block + 8);
    light.fFogEnd = ReadLittle<float>(block + 12);
    light.dwLight0Color = ReadLittle<uint32_t>(block + 16);
    light.dwLight1Color = ReadLittle<uint32_t>(block + 20);
    for (int i = 0; i < 3; ++i) light.fZoneColor[i] = ReadLittle<float>(block + 24 + 4 * i);
    for (int i = 0; i < 3; ++i) light.dwSkyColor[i] = ReadLittle<uint32_t>(block + 36 + 4 * i);
    for (int i = 0; i < 2; ++i) light.dwSunColor[i] = ReadLittle<uint32_t>(block + 48 + 4 * i);
    for (int i = 0; i < 2; ++i) light.dwMoonColor[i] = ReadLittle<uint32_t>(block + 56 + 4 * i);
    for (int i = 0; i < 2; ++i) light.fSunValue[i] = ReadLittle<float>(block + 64 + 4 * i);
    for (int i = 0; i < 2; ++i) light.fMoonValue[i] = ReadLittle<float>(block + 72 + 4 * i);
}

// What distinguishes the two grid readers.
struct GridKind {
    void* grid;  // 768 x 768 cells of 16 bits
    const char* exempt[2];
    const char* not_found;
    const char* not_valid;
};

const GridKind kHeightGrid = {WindowHeightGrid,
                              {"Env\\Z010700.hgt", "Env\\Z011402.hgt"},
                              "hgt file is not found : %s",
                              "hgt file is not valid : %s"};
const GridKind kAttributeGrid = {WindowAttributeGrid,
                                 {"Env\\Z010700.att", "Env\\Z011402.att"},
                                 "att file is not found : %s",
                                 "att file is not vaild : %s"};

uint8_t* GridRow(const GridKind& kind, int nColumn, int nRow, int k) {
    const size_t cell = static_cast<size_t>(nRow * kGridBlock + k) * kWindowSize + nColumn * kGridBlock;
    return static_cast<uint8_t*>(kind.grid) + cell * sizeof(uint16_t);
}

// Reads one grid file into the block at (column, row). The rows a short file lacks are zeroed;
// bytes past the block are covered by the checksum only.
int LoadGridFile(const GridKind& kind, const char* szPath, int nColumn, int nRow, JGround& tile) {
    if (nColumn < 0 || nColumn > 2 || nRow < 0 || nRow > 2) {
        DebugTrace("Grid block out of the window: %d, %d\r\n", nColumn, nRow);
        return -1;
    }
    const char* path = szPath != nullptr ? szPath : "";
    std::vector<uint8_t> file;
    if (!platform::fs::ReadFile(path, file)) {
        for (int k = 0; k < kGridBlock; ++k) std::memset(GridRow(kind, nColumn, nRow, k), 0, kGridRowBytes);
        // Two zones of the first map ship without these files.
        const bool exempt =
            std::string_view(path) == kind.exempt[0] || std::string_view(path) == kind.exempt[1];
        if (!exempt) ReportFatalZoneFile(kind.not_found, path);
        return -1;
    }
    if (!CheckZoneFile(path, file)) {
        tile.m_bValid.store(0);
        ReportInvalidZoneFile();
        ReportFatalZoneFile(kind.not_valid, path);
        return -2;
    }
    file.resize(kGridFileBytes, 0);
    for (int k = 0; k < kGridBlock; ++k)
        std::memcpy(GridRow(kind, nColumn, nRow, k), file.data() + k * kGridRowBytes, kGridRowBytes);
    return 1;
}

}  // namespace

int JGround::ReadMapFile() {
    if (m_szMapFile[0] == '\0') return -1;
    std::vector<uint8_t> file;
    if (!platform::fs::ReadFile(m_szMapFile, file)) {
        m_bValid.store(0);
        DebugTrace("\r\nCannot Find [%s]\r\n", m_szMapFile);
        return -1;
    }
    if (!CheckZoneFile(m_szMapFile, file)) {
        m_bValid.store(0);
        ReportInvalidZoneFile();
        return -2;
    }
    // A file that passes its check but lacks its blocks is treated as absent.
    const size_t name = file.empty() ? 0 : file[0];
    if (file.size() < name + kAkmEnd) {
        m_bValid.store(0);
        DebugTrace("\r\nShort map file [%s]\r\n", m_szMapFile);
        return -1;
    }
    const uint8_t* body = file.data() + name;
    // The file's own zone numbers; values outside the map would index past the zone tables.
    if (body[1] <= 15 && body[2] <= 15) SetZone(body[1], body[2]);
    std::memcpy(m_Cells, body + kAkmCellsAt, kAkmCellBytes);
    std::memcpy(m_sHeights, body + kAkmHeightsAt, kAkmHeightBytes);

    // The path's zone (the checksum test has vouched for its numbers) picks the zone's records.
    int map = 0, column = 0, row = 0;
    ParseZoneFileName(m_szMapFile, &map, &column, &row);
    const int zone = column * 16 + row;
    m_sAmbientSound = g_MapAtt[zone].sValue;
    const uint8_t* light = body + kAkmLightAt;
    m_byWeather = light[6];
    // The first file read for a zone decides its light for the rest of the run.
    if (IsZoneLightUnset(g_ZoneLights[zone])) FillZoneLight(g_ZoneLights[zone], light);
    return 1;
}

int JGround::LoadMapFile() {
    const int result = ReadMapFile();
    if (result == 1) {
        m_bMapLoaded.store(1, std::memory_order_release);
        m_bValid.store(1, std::memory_order_release);
    }
    m_bLoading.store(0, std::memory_order_release);
    return result;
}

int JGround::Load() {
    const int result = ReadMapFile();
    if (result == 1) {
        LoadTextures();
        m_bMapLoaded.store(1, std::memory_order_release);
        m_bValid.store(1, std::memory_order_release);
    }
    m_bLoading.store(0, std::memory_order_release);
    return result;
}

int JGround::LoadHeightMap(const char* szPath, int nColumn, int nRow) {
    return LoadGridFile(kHeightGrid, szPath, nColumn, nRow, *this);
}

int JGround::LoadAttributeMap(const char* szPath, int nColumn, int nRow) {
    return LoadGridFile(kAttributeGrid, szPath, nColumn, nRow, *this);
}
