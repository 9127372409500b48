// Writers of the game tables: the write direction of every scrambling scheme, the checksummed
// record files, the zone checksum table, the counted and text tables, and the whole catalogue of
// start-up tables (for tests and the sample program folder).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// Key texts of the tests and the sample folder (their own values, bytes 1 to 255).
std::vector<uint8_t> SampleTableKey();
std::vector<uint8_t> SampleItemTableKey();
std::vector<uint8_t> SampleZoneCheckKey(int number);  // 1 to 9
// The deploy.ini lines that hold the sample keys.
std::string SampleKeySettings();
// Puts the sample keys into the running process's deployment settings.
void UseSampleKeys();

// Write direction of each scheme, on a copy of the plain bytes.
std::vector<uint8_t> ScrambledKeyed(std::span<const uint8_t> plain, std::span<const uint8_t> key);
std::vector<uint8_t> ScrambledKeyedProduct(std::span<const uint8_t> plain, std::span<const uint8_t> key);
std::vector<uint8_t> ScrambledFive(std::span<const uint8_t> plain);
std::vector<uint8_t> ScrambledPosition(std::span<const uint8_t> plain);
std::vector<uint8_t> Complemented(std::span<const uint8_t> plain);
std::vector<uint8_t> ScrambledSale(std::span<const uint8_t> plain);

// A checksummed record file: the version text (when given, 12 bytes), the records scrambled with
// `key`, then the checksum of the plain records from `first_offset`.
std::vector<uint8_t> RecordTableFile(std::span<const uint8_t> plain_records, size_t record_size,
                                     size_t first_offset, std::span<const uint8_t> key,
                                     const char* version = nullptr);
// The four record tables with the sample keys; `plain` must be the whole record block.
std::vector<uint8_t> ItemListFile(std::span<const uint8_t> plain, const char* version = "1.0.0");
std::vector<uint8_t> SkillDataFile(std::span<const uint8_t> plain, const char* version = "1.0.0");
std::vector<uint8_t> PremiumFile(std::span<const uint8_t> plain);
std::vector<uint8_t> SetItemFile(std::span<const uint8_t> plain);

// "Env\CData.bin" from four plain arrays of 6400 expected checksums, with right guards.
std::vector<uint8_t> CheckSumTableFile(std::span<const uint8_t> plain_arrays, std::span<const uint8_t> key);
// The checksum a zone file of these bytes must be listed with.
uint8_t ZoneChecksumOf(std::span<const uint8_t> bytes, std::span<const uint8_t> key);

// Fixed-width texts in one block: text i of `texts` at i * width.
std::vector<uint8_t> TextBlock(const std::vector<std::string>& texts, size_t width, size_t count);

// Plain records built field by field at explicit byte offsets, for the round trips of the record
// layouts: the offsets come from the file formats, never from the client's structs.
class RecordBytes {
public:
    RecordBytes(size_t record_size, size_t count);
    // The low `width` bytes (1, 2, 4 or 8) of `value`, little-endian.
    RecordBytes& Int(size_t record, size_t offset, int width, int64_t value);
    RecordBytes& Float(size_t record, size_t offset, float value);
    // `text` in a field of `width` bytes, zero-padded; cut when longer (no terminator then).
    RecordBytes& Text(size_t record, size_t offset, size_t width, std::string_view text);
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    size_t record_size_;
    std::vector<uint8_t> bytes_;
};

// A table scrambled with the sample `TableKey` from its first byte (the crafting, refining, easing
// and siege tables).
std::vector<uint8_t> TableKeyFile(std::span<const uint8_t> plain);

// "UI/Title.bin": the byte offsets of a title's level record, level text and title text.
inline constexpr size_t kTitleFileSize = 155648;
size_t TitleLevelOffset(int title, int level);
size_t TitleLevelTextOffset(int title, int level);
size_t TitleTextOffset(int title);

// Counted tables.
std::vector<uint8_t> NQTFile(int32_t count, const std::vector<int16_t>& kinds);
struct NMGroupSource {
    int32_t lines;
    int32_t size;
    std::vector<std::string> texts;  // each written into `size` bytes
};
std::vector<uint8_t> NMFile(int16_t group_count, const std::vector<NMGroupSource>& groups);
std::vector<uint8_t> NpcPosFile(int32_t count, size_t entries_written);
std::vector<uint8_t> BanWordFile(const std::vector<std::string>& words, int32_t count);

// "UI\ExpList.bin": the new layout with a cap, or the old one.
std::vector<uint8_t> ExpListFile(const std::vector<int64_t>& exp, const std::vector<uint32_t>& values,
                                 int32_t cap, bool new_layout);
// AniSound2.txt: block k, line j holds a = k * 1000 + j, b = -j, c = k.
std::string AniSoundText(int blocks);

// The plain bytes of a server list: server 0 with channel 0 (its name "Sample 1", `population`
// people), its name, and its login server, game server and channel-list service all at `address`.
std::vector<uint8_t> SampleServerList(const std::array<uint8_t, 4>& address, int32_t population);

// A position table (UI\BPosition.bin, UI\SPosition.bin): the rows in file order as the
// client's records hold them, the other records empty.
struct PositionRow {
    int16_t region;  // the region id, 0 = an empty record
    int16_t number;  // the destination number within the region, from 1
    uint8_t area;    // the area the region belongs to
    std::string first_name;
    std::string second_name;
};
std::vector<uint8_t> PositionTableFile(const std::vector<PositionRow>& rows);
// The sample folder's position rows: two regions of area 0 with three and two destinations.
std::vector<PositionRow> SamplePositionRows();

// The battle modes table (UI\BF.bin): four rows of 100 bytes, row n for mode n. A row whose first
// map id is 0 is not offered.
struct BattleModeRow {
    int32_t mode = 0;
    std::array<int32_t, 4> times = {};
    std::array<int32_t, 6> maps = {};
    std::array<int32_t, 5> goals = {};
    std::array<int32_t, 5> extras = {};
};
std::vector<uint8_t> BattleModeTableFile(const std::vector<BattleModeRow>& rows);
// The battle maps' names and descriptions (UI\Dungeon.bin): 56 names of 64 bytes, then 56
// descriptions of 1024 bytes, entry n for map id n; the others empty.
struct MapNameEntry {
    int id = 0;
    std::string name;
    std::string description;
};
std::vector<uint8_t> MapNameTableFile(const std::vector<MapNameEntry>& entries);
// The sample folder's battle modes: modes 0 and 2 offered, on maps 38 and 39 and on map 40.
std::vector<BattleModeRow> SampleBattleModes();
std::vector<MapNameEntry> SampleBattleMaps();

// Writes every table of the start-up catalogue for `edition` into `folder`: small, valid, and
// passing every check, so that the program entry, `VeylApp::Create` and the scene manager's
// constructor all succeed. The key texts used are the sample keys.
// The sample's one quest and the NPC index that finishes it.
inline constexpr int16_t kSampleQuestId = 2;
inline constexpr int16_t kSampleQuestNpcId = 1;
bool WriteTableSet(const std::filesystem::path& folder, int edition);

}  // namespace test_support
