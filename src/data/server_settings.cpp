// The name-value tables, the castle war settings, the server list text, the local server, the
// unique-id counter, the table check list and the zone heights of server_tables.h.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/framework_utils.h"
#include "data/server_sources.h"
#include "data/server_tables.h"
#include "data/shared_rules.h"
#include "data/startup_records.h"
#include "platform/fs/path_resolver.h"
#include "platform/win/win_types.h"
#include "platform/window/message_box.h"

// Loads text settings, and one binary height file, into globals. A loader returns 0 when its
// source cannot be opened, and a castle war line refused later on does not undo what earlier lines
// stored. BASE_LoadUniqueID seeds a new counter from g_ServerTable, so the server list has to be
// loaded before it. The check list loader gives the named files a size, a time and a checksum,
// using ReadInfo and TableFileSum.
uint8_t g_LevelTermTable[12] = {100, 90, 80, 70, 65, 60, 50, 45, 30, 20, 10, 0};
uint8_t g_MobGradeTable[4] = {10, 28, 30, 30};
uint8_t g_PartyBonusTable[6] = {10, 15, 19, 20, 27, 32};
// Start values, like the three tables above: LoadNameValues overwrites them from index 0 upwards,
// so an absent or short source leaves the remaining entries as written here.
int32_t g_ItemIndex[31] = {1660, 1690, 1720, 1750, 1035, 1780, 1810, 1840, 1870, 1000, 1280,
                           1900, 1930, 1960, 1990, 1175, 2020, 2050, 2080, 2110, 1140, 2140,
                           2170, 2200, 2230, 1245, 2260, 2290, 2320, 2350, 1210};
CastleWarConfig g_CastleWarConfig;
int g_nLocalServer;
char g_CheckTableName[kCheckTableCount][512];
TableFileInfo g_CheckTableInfo[kCheckTableCount];
int g_nCheckTableCount;
int g_nCheckTableDB = -1;
int g_nCheckTableDBA = -1;
std::unique_ptr<uint8_t[]> g_pZoneHeight;
int32_t g_nZoneHeightValue;

using server_sources::InRange;
using server_sources::ReadNumbers;
using server_sources::Source;

namespace {

void Box(const char* text, const char* caption) {
    platform::MessageBoxA(nullptr, text, caption, MB_OK);
}

// Each row after the heading gives the next value: the number after the name's comma (in
// ItemIndex.csv after the first blank or comma).
template <typename T, size_t N>
int LoadNameValues(const char* path, T (&table)[N], bool blanks_separate) {
    Source source(path, 1024);
    if (!source.IsOpen()) return 0;
    std::string line;
    source.Next(line);
    size_t filled = 0;
    while (filled < N && source.Next(line)) {
        size_t position = 0;
        if (blanks_separate) {
            server_sources::Token(line, position);
        } else {
            position = line.find(',');
            if (position == std::string::npos) continue;
        }
        int64_t v = 0;
        // A row without a number does not use up an index: the next good row takes its place, so
        // values are matched by order and not by name.
        if (ReadNumbers(std::string_view(line).substr(position), &v, 1) < 1) continue;
        table[filled++] = static_cast<T>(v);
    }
    return 1;
}

}  // namespace

int BASE_LoadLevelTermTable() {
    return LoadNameValues("./LevelTermTable.csv", g_LevelTermTable, false);
}

int BASE_LoadMobGradeTable() {
    return LoadNameValues("./MobGradeTable.csv", g_MobGradeTable, false);
}

int BASE_LoadPartyBonusTable() {
    return LoadNameValues("./PartyBonusTable.csv", g_PartyBonusTable, false);
}

int BASE_LoadItemIndex() {
    return LoadNameValues("./ItemIndex.csv", g_ItemIndex, true);
}

// Reads one setting a line: a bracketed key, a space and its numbers. Too few or out-of-range
// numbers for a known key end the load with 0, while an unknown key is passed over.
int BASE_LoadCMConfig(const char* path) {
    Source source(path, 1024);
    if (!source.IsOpen()) {
        Box("CMConfig.txt File open error!", "Error");
        return 0;
    }
    CastleWarConfig& c = g_CastleWarConfig;
    std::string line;
    while (source.Next(line)) {
        if (line.empty() || line[0] == '/') continue;
        const size_t blank = line.find(' ');
        const std::string_view key = std::string_view(line).substr(0, blank);
        const std::string_view rest =
            blank == std::string::npos ? std::string_view() : std::string_view(line).substr(blank);
        int64_t v[5] = {};
        const int read = ReadNumbers(rest, v, 5);
        auto need = [&](int count) { return read >= count; };
        if (key == "[CastleWarEntry]") {
            if (!need(1)) return 0;
            c.nEntry = static_cast<int32_t>(v[0]);
            c.bEntrySet = 1;
        } else if (key == "[CastleWarSelect]") {
            if (!need(2)) return 0;
            c.nSelect[0] = static_cast<int32_t>(v[0]);
            c.nSelect[1] = static_cast<int32_t>(v[1]);
            c.bSelectSet = 1;
        } else if (key == "[CastleWarStart]") {
            // The count is tested first so that the range tests see numbers that were read. Both
            // indices are checked before use: the numbers 6 4 20 30 0 put 20, 30 and 0 into
            // byStart[6][4].
            if (!need(5) || !InRange(v[0], 0, 6) || !InRange(v[1], 0, 4)) return 0;
            for (int i = 0; i < 3; ++i) c.byStart[v[0]][v[1]][i] = static_cast<uint8_t>(v[2 + i]);
            c.bStartSet[v[0]][v[1]] = 1;
        } else if (key == "[CastleWarTime]") {
            if (!need(1)) return 0;
            c.nTime = static_cast<int32_t>(v[0]);
        } else if (key == "[CastleWarEnterDefenderTime]") {
            if (!need(1)) return 0;
            c.nEnterDefenderTime = static_cast<int32_t>(v[0]);
        } else if (key == "[CreateRareItem]") {
            if (!need(2) || !InRange(v[0], 0, 24) || !InRange(v[1], 0, 24)) return 0;
            c.nCreateRareItem[0] = static_cast<int32_t>(v[0]);
            c.nCreateRareItem[1] = static_cast<int32_t>(v[1]);
        } else if (key == "[AltarStealTime]") {
            if (!need(3) || !InRange(v[0], 0, 6) || !InRange(v[1], 0, 24) || !InRange(v[2], 0, 24)) return 0;
            c.nAltarStealTime[v[0]][0] = static_cast<int32_t>(v[1]);
            c.nAltarStealTime[v[0]][1] = static_cast<int32_t>(v[2]);
            c.bAltarStealSet[v[0]] = 1;
        }
    }
    return 1;
}

int BASE_LoadServerListText() {
    Source source("./serverlistL.txt", 1024);
    if (!source.IsOpen()) {
        Box("Can't open serverlist.txt", "address");
        return 0;
    }
    std::memset(g_ServerTable, 0, sizeof(g_ServerTable));
    std::string line;
    while (source.Next(line)) {
        // The cast keeps bytes from 128 up from counting as negative where char is signed;
        // otherwise a line beginning with such a byte would be skipped as a control character.
        if (line.empty() || static_cast<unsigned char>(line[0]) <= 12 || line[0] == '/') continue;
        int64_t v[4];
        size_t position = 0;
        if (ReadNumbers(line, v, 4, &position) < 4) continue;
        const std::string address = server_sources::Token(line, position);
        const std::string name = server_sources::Token(line, position);
        if (address.empty() || name.empty()) continue;
        if (!InRange(v[0], 0, kServerGroupCount - 1) || !InRange(v[1], 0, kServerChannelCount - 1)) {
            Box(line.c_str(), "can't parse serverlist.txt 2");
            return 1;
        }
        ServerEntry& entry = g_ServerTable[v[0]][v[1]];
        CopyTextBounded(entry.szAddress, address.c_str(), sizeof(entry.szAddress));
        CopyTextBounded(entry.szName, name.c_str(), sizeof(entry.szName));
        unsigned parts[4] = {};
        // IP is written when all four parts are found; for an address in another form, such as a
        // host name, it keeps its former bytes.
        if (std::sscanf(address.c_str(), "%3u.%3u.%3u.%3u", &parts[0], &parts[1], &parts[2], &parts[3]) == 4)
            for (int i = 0; i < 4; ++i) entry.IP[i] = static_cast<uint8_t>(parts[i]);
        entry.nCurrent = -1;
        entry.nNation = static_cast<int32_t>(v[2]);
        entry.nChannel = static_cast<int32_t>(v[3]);
    }
    return 1;
}

int BASE_LoadLocalServer() {
    Source source("./localserver.txt", 1024);
    if (!source.IsOpen()) source = Source("../../localserver.txt", 1024);
    if (!source.IsOpen()) {
        Box("Can't open localserver.txt", "Error");
        return 0;
    }
    std::string line;
    std::string last;
    while (source.Next(line)) last = line;
    int64_t number = 0;
    if (ReadNumbers(last, &number, 1) == 1) g_nLocalServer = static_cast<int>(number);
    return 1;
}

// Restores the counter from its file, or builds a first one from the server's list entry when the
// file holds nothing but blanks or line breaks, and then saves it again.
int BASE_LoadUniqueID(int group, int server) {
    if (!InRange(group, 0, kServerGroupCount - 1) || !InRange(server, 0, kServerChannelCount - 1)) return 0;
    std::FILE* file = platform::fs::OpenFile("UniqueID.txt", "r");
    if (file == nullptr) {
        Box("UniqueID.txt File open(rt) error!", "Error");
        return 0;
    }
    // Zeroed and read one byte short, so the text stays terminated for strtoull.
    char text[64] = {};
    const size_t length = std::fread(text, 1, sizeof(text) - 1, file);
    std::fclose(file);
    std::string_view content(text, length);
    while (!content.empty() && (content.back() == '\n' || content.back() == '\r' || content.back() == ' '))
        content.remove_suffix(1);
    uint32_t counter = 0;
    if (content.empty()) {
        const ServerEntry& entry = g_ServerTable[group][server];
        // The nation goes from bit 29 up and the channel into bits 27 and 28, leaving the low 27
        // bits to count from 1. Nation 2 and channel 1 give 0x40000000 | 0x08000000 | 1 =
        // 0x48000001. A channel above 3 would run into the nation's bits.
        counter =
            (static_cast<uint32_t>(entry.nNation) << 29) | (static_cast<uint32_t>(entry.nChannel) << 27) | 1u;
    } else {
        char* end = nullptr;
        const unsigned long long v = std::strtoull(text, &end, 10);
        // strtoull accepts a minus sign and wraps the value, hence the separate test for it; a
        // number too long for 64 bits comes back as the largest value and fails the 32-bit limit.
        if (end == text || text[0] == '-' || v > 0xFFFFFFFFull) return 0;
        counter = static_cast<uint32_t>(v);
    }
    g_dwUniqueID = counter;
    return BASE_SaveUniqueID();
}

// Puts a position-weighted sum in the upper half and a plain sum in the lower one. Bytes 1, 2, 3
// give 0*1 + 1*2 + 2*3 = 8 and 6, so 0x00080006; in the order 3, 2, 1 the upper half is 4.
// Unsigned wrap-around does not disturb the low 16 bits that are kept, and an empty file gives 0.
uint32_t TableFileSum(const uint8_t* bytes, size_t size) {
    uint32_t weighted = 0, plain = 0;
    for (size_t i = 0; i < size; ++i) {
        weighted += static_cast<uint32_t>(bytes[i]) * static_cast<uint32_t>(i);
        plain += bytes[i];
    }
    return ((weighted & 0xFFFFu) << 16) | (plain & 0xFFFFu);
}

namespace {

bool IsProgram(std::string_view name, std::string_view prefix) {
    return name.starts_with(prefix) && name.ends_with(".exe");
}

// 100-ns ticks since 1601 of the file's last change. The file systems here keep no creation
// time, so both times of an entry are this one.
uint64_t FileTicks(const std::filesystem::path& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error) return 0;
    const auto system = std::chrono::file_clock::to_sys(time);
    const auto since_1970 =
        std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(
            system.time_since_epoch());
    return static_cast<uint64_t>(since_1970.count() + 116444736000000000LL);
}

bool ReadInfo(const std::string& game_path, TableFileInfo& info) {
    std::vector<uint8_t> bytes;
    const auto real = platform::fs::Resolve(game_path);
    if (!real || !platform::fs::ReadFile(game_path, bytes)) return false;
    const uint64_t ticks = FileTicks(*real);
    info.dwSize = static_cast<uint32_t>(bytes.size());
    info.CreationTime[0] = info.LastWriteTime[0] = static_cast<uint32_t>(ticks);
    info.CreationTime[1] = info.LastWriteTime[1] = static_cast<uint32_t>(ticks >> 32);
    info.dwSum = TableFileSum(bytes.data(), bytes.size());
    return true;
}

}  // namespace

// Kind 0 keeps the names on the list and notes where the two programs stand; kind 1 keeps programs
// with the shorter prefix, which the longer one also satisfies; kind 2 keeps those with the longer
// prefix.
int BASE_LoadCheckTableList(const char* folder, int kind) {
    if (folder == nullptr || !InRange(kind, 0, 2)) return 0;
    const std::string base(folder);
    Source source((base + "/CheckTableList.txt").c_str(), 512);
    if (!source.IsOpen()) {
        Box("Can't read CheckTableList.txt", "Error");
        return 0;
    }
    std::memset(g_CheckTableName, 0, sizeof(g_CheckTableName));
    std::memset(g_CheckTableInfo, 0, sizeof(g_CheckTableInfo));
    g_nCheckTableCount = 0;
    g_nCheckTableDB = g_nCheckTableDBA = -1;
    std::string line;
    for (int lines = 0; lines < 512 && g_nCheckTableCount < kCheckTableCount && source.Next(line); ++lines) {
        size_t position = 0;
        const std::string name = server_sources::Token(line, position);
        if (name.empty()) continue;
        // Tested first because the longer prefix begins with the shorter one, so such a name would
        // match both.
        const bool dba = IsProgram(name, "VeylDBA");
        const bool db = !dba && IsProgram(name, "VeylDB");
        if (kind == 1 && !IsProgram(name, "VeylDB")) continue;
        if (kind == 2 && !dba) continue;
        const int index = g_nCheckTableCount++;
        CopyTextBounded(g_CheckTableName[index], name.c_str(), sizeof(g_CheckTableName[index]));
        // In a kind 0 list the two programs keep their slot with zeroed info; their files are not
        // opened.
        if (kind == 0 && (db || dba)) {
            (dba ? g_nCheckTableDBA : g_nCheckTableDB) = index;
            continue;
        }
        if (!ReadInfo(base + "/" + name, g_CheckTableInfo[index])) Box(name.c_str(), "Can't read file info");
    }
    return 1;
}

// Zones count from 0 and files from 1: zone 0 reads z01.hgt and zone 98 reads z99.hgt.
int BASE_LoadZoneHeight(int zone) {
    if (zone < 0 || zone > 98) return 0;
    char path[32];
    std::snprintf(path, sizeof(path), "Env\\z%02d.hgt", zone + 1);
    g_pZoneHeight.reset(new (std::nothrow) uint8_t[kZoneHeightBytes]);
    if (!g_pZoneHeight) return 0;
    // Heights that a missing or short file does not supply stay 0.
    std::memset(g_pZoneHeight.get(), 0, kZoneHeightBytes);
    g_nZoneHeightValue = 0;
    std::FILE* file = platform::fs::OpenFile(path, "rb");
    if (file == nullptr) return 0;
    // The file starts with a 4-byte value; the heights follow directly and are read only after it
    // came in whole.
    if (std::fread(&g_nZoneHeightValue, sizeof(g_nZoneHeightValue), 1, file) == 1)
        std::fread(g_pZoneHeight.get(), 1, kZoneHeightBytes, file);
    std::fclose(file);
    return 1;
}
