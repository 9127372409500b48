#include "support/writers/table_writers.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "base/deploy_settings.h"
#include "data/battle_tables.h"
#include "data/item_record.h"
#include "data/premium_record.h"
#include "data/quest_record.h"
#include "data/set_item_record.h"
#include "data/skill_record.h"
#include "data/startup_records.h"
#include "data/table_keys.h"
#include "data/table_scramble.h"
#include "data/zone_checksum.h"
#include "support/writers.h"
#include "support/writers/map_writers.h"
#include "support/writers/sample_world.h"

namespace test_support {
namespace {

// Steps a linear congruential generator once per byte, so the same seed and length give the same
// key on every run. The remainder is 0 to 254 and the added 1 shifts it to 1 to 255. With one
// seed, a shorter key is a prefix of a longer one.
std::vector<uint8_t> MakeKey(uint32_t seed, int length) {
    std::vector<uint8_t> key(static_cast<size_t>(length));
    uint32_t x = seed;
    for (uint8_t& b : key) {
        x = x * 214013u + 2531011u;
        b = static_cast<uint8_t>(1 + (x >> 16) % 255);  // never 0: a key text has no terminator inside
    }
    return key;
}

// Two uppercase digits per byte, high half first, so a small byte keeps its leading zero: 0x0F
// becomes "0F".
std::string Hex(std::span<const uint8_t> bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (uint8_t b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return out;
}

// The table_scramble calls change their buffer in place. Working on a copy leaves the caller's
// plain bytes intact, which RecordTableFile relies on when it computes the checksum after
// scrambling.
std::vector<uint8_t> Copy(std::span<const uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

// Copies the value in the machine's own byte order, at an offset that need not be aligned. Nothing
// is bounds-checked: offset + sizeof(T) must lie within the vector. Callers name T explicitly
// because it decides how many bytes are overwritten.
template <typename T>
void Put(std::vector<uint8_t>& bytes, size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

}  // namespace

std::vector<uint8_t> SampleTableKey() {
    return MakeKey(0x7AB1E, kTableKeyLength);
}

std::vector<uint8_t> SampleItemTableKey() {
    return MakeKey(0x17E3, kItemTableKeyLength);
}

// Both the seed and the length depend on the number, so each zone check key has its own generator
// start. The table writer and the settings text must pass the same number to get matching bytes.
std::vector<uint8_t> SampleZoneCheckKey(int number) {
    return MakeKey(0x20E0 + static_cast<uint32_t>(number), ZoneCheckKeyLength(number));
}

// One "name = hex" line per key. The zone check keys are numbered from 1 up to and including
// kZoneCheckKeyCount, hence the loop bounds.
std::string SampleKeySettings() {
    std::string lines;
    lines += std::string(kTableKeySetting) + " = " + Hex(SampleTableKey()) + "\n";
    lines += std::string(kItemTableKeySetting) + " = " + Hex(SampleItemTableKey()) + "\n";
    for (int n = 1; n <= kZoneCheckKeyCount; ++n)
        lines += ZoneCheckKeySetting(n) + " = " + Hex(SampleZoneCheckKey(n)) + "\n";
    return lines;
}

void UseSampleKeys() {
    DeploySettings().Parse(SampleKeySettings());
}

std::vector<uint8_t> ScrambledKeyed(std::span<const uint8_t> plain, std::span<const uint8_t> key) {
    auto out = Copy(plain);
    table_scramble::ScrambleKeyed(out, key);
    return out;
}

std::vector<uint8_t> ScrambledKeyedProduct(std::span<const uint8_t> plain, std::span<const uint8_t> key) {
    auto out = Copy(plain);
    table_scramble::ScrambleKeyedProduct(out, key);
    return out;
}

std::vector<uint8_t> ScrambledFive(std::span<const uint8_t> plain) {
    auto out = Copy(plain);
    table_scramble::ScrambleFive(out);
    return out;
}

std::vector<uint8_t> ScrambledPosition(std::span<const uint8_t> plain) {
    auto out = Copy(plain);
    table_scramble::ScramblePosition(out);
    return out;
}

std::vector<uint8_t> Complemented(std::span<const uint8_t> plain) {
    auto out = Copy(plain);
    table_scramble::Complement(out);
    return out;
}

std::vector<uint8_t> ScrambledSale(std::span<const uint8_t> plain) {
    auto out = Copy(plain);
    table_scramble::ScrambleSale(out);
    return out;
}

// Two parts stay unscrambled: the optional version in front and the checksum at the end. The
// checksum is taken over the plain records, so a reader has to unscramble the block before it can
// compare. Passing a null version drops the 12-byte prefix and the records then start at byte 0.
std::vector<uint8_t> RecordTableFile(std::span<const uint8_t> plain_records, size_t record_size,
                                     size_t first_offset, std::span<const uint8_t> key, const char* version) {
    ByteWriter w;
    if (version != nullptr) w.FixedText(version, 12);
    w.Bytes(ScrambledKeyed(plain_records, key));
    w.U32(table_scramble::RecordChecksum(plain_records, record_size, first_offset));
    return w.Data();
}

// The record size, the checksum's first offset and the key belong together for each table. Of the
// four record tables only the skill table uses SampleTableKey; the item, premium and set item
// tables use SampleItemTableKey. The premium and set item writers pass no version, so their files
// have no prefix.
std::vector<uint8_t> ItemListFile(std::span<const uint8_t> plain, const char* version) {
    return RecordTableFile(plain, sizeof(ItemRecord), 192, SampleItemTableKey(), version);
}

std::vector<uint8_t> SkillDataFile(std::span<const uint8_t> plain, const char* version) {
    return RecordTableFile(plain, sizeof(SkillRecord), 72, SampleTableKey(), version);
}

std::vector<uint8_t> PremiumFile(std::span<const uint8_t> plain) {
    return RecordTableFile(plain, sizeof(PremiumItemRecord), 320, SampleItemTableKey());
}

std::vector<uint8_t> SetItemFile(std::span<const uint8_t> plain) {
    return RecordTableFile(plain, sizeof(SetItemRecord), 64, SampleItemTableKey());
}

// Each array is scrambled by a separate call and followed at once by its own guard. Unlike in
// RecordTableFile, the guard sums the scrambled bytes, so it can be checked before unscrambling.
// The input must hold at least kZoneFileKindCount * kZoneCheckEntryCount bytes, because subspan
// does not check its range.
std::vector<uint8_t> CheckSumTableFile(std::span<const uint8_t> plain_arrays, std::span<const uint8_t> key) {
    ByteWriter w;
    for (int k = 0; k < kZoneFileKindCount; ++k) {
        auto array =
            ScrambledKeyedProduct(plain_arrays.subspan(k * kZoneCheckEntryCount, kZoneCheckEntryCount), key);
        w.Bytes(array);
        w.I32(table_scramble::SignedByteSum(array));
    }
    return w.Data();
}

// Adds key[i % key size] * i + bytes[i] over all positions and keeps the low 8 bits. With key {3,
// 5} and bytes {10, 20, 30} the terms are 10, 25 and 36, giving 71. Position 0 contributes its
// byte alone, since the key byte is multiplied by 0. No bytes give 0; with any bytes the key must
// not be empty, or the remainder divides by zero.
uint8_t ZoneChecksumOf(std::span<const uint8_t> bytes, std::span<const uint8_t> key) {
    uint32_t c = 0;
    for (size_t i = 0; i < bytes.size(); ++i) c += static_cast<uint8_t>(key[i % key.size()] * i + bytes[i]);
    return static_cast<uint8_t>(c);
}

// The block has `count` slots whatever the size of `texts`: missing entries become empty fields
// and entries past `count` are dropped. Callers can therefore pass just the first few texts, or {}
// for a blank table.
std::vector<uint8_t> TextBlock(const std::vector<std::string>& texts, size_t width, size_t count) {
    ByteWriter w;
    for (size_t i = 0; i < count; ++i) w.FixedText(i < texts.size() ? texts[i] : std::string(), width);
    return w.Data();
}

// The block starts zeroed, so a field that a test never sets reads as 0 or as an empty text.
RecordBytes::RecordBytes(size_t record_size, size_t count)
    : record_size_(record_size), bytes_(record_size * count, 0) {}

// Writes the lowest byte first, independent of the machine's byte order. With 10-byte records,
// record 2, offset 4, width 2 and value -2 put FE at byte 24 and FF at byte 25. at() throws beyond
// the whole block, but an offset past the record's end lands in the next record unnoticed.
// Returning *this lets calls be chained.
RecordBytes& RecordBytes::Int(size_t record, size_t offset, int width, int64_t value) {
    auto bits = static_cast<uint64_t>(value);
    for (int i = 0; i < width; ++i)
        bytes_.at(record * record_size_ + offset + i) = static_cast<uint8_t>(bits >> (8 * i));
    return *this;
}

// Passes the float's bit pattern, not its numeric value, on to Int: 1.0f is 0x3F800000 and is
// stored as 00 00 80 3F.
RecordBytes& RecordBytes::Float(size_t record, size_t offset, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return Int(record, offset, 4, bits);
}

// Writes all `width` bytes even for a short text, so setting a field twice leaves nothing of the
// longer earlier text behind.
RecordBytes& RecordBytes::Text(size_t record, size_t offset, size_t width, std::string_view text) {
    for (size_t i = 0; i < width; ++i)
        bytes_.at(record * record_size_ + offset + i) = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
    return *this;
}

std::vector<uint8_t> TableKeyFile(std::span<const uint8_t> plain) {
    return ScrambledKeyed(plain, SampleTableKey());
}

// A title takes 224 bytes, four level records of 56, so level runs from 0 to 3; a higher one would
// fall into the next title. Title 2, level 3 is at 448 + 168 = 616.
size_t TitleLevelOffset(int title, int level) {
    return static_cast<size_t>(title) * 224 + static_cast<size_t>(level) * 56;
}

// The level texts begin at 57344, which is 256 titles of 224 bytes. Each title has four texts of
// 64 bytes, so title 1, level 2 is at 57344 + 256 + 128 = 57728.
size_t TitleLevelTextOffset(int title, int level) {
    return 57344 + static_cast<size_t>(title) * 256 + static_cast<size_t>(level) * 64;
}

// The title texts follow the level texts: 57344 + 256 * 256 = 122880. 256 texts of 128 bytes then
// end exactly at kTitleFileSize, 155648, so title must stay below 256.
size_t TitleTextOffset(int title) {
    return 122880 + static_cast<size_t>(title) * 128;
}

// The count is written as given and not taken from `kinds`, so a file whose count disagrees with
// its content can be built. Negative kinds keep their 16-bit pattern: -1 is stored as FF FF.
std::vector<uint8_t> NQTFile(int32_t count, const std::vector<int16_t>& kinds) {
    ByteWriter w;
    w.I32(count);
    for (int16_t kind : kinds) w.U16(static_cast<uint16_t>(kind));
    return w.Data();
}

// Neither group_count nor a group's `lines` is compared with what follows, so mismatched files are
// possible here too. A group's size must not be negative when it has texts, because the cast to
// size_t would turn it into an enormous width.
std::vector<uint8_t> NMFile(int16_t group_count, const std::vector<NMGroupSource>& groups) {
    ByteWriter w;
    w.U16(static_cast<uint16_t>(group_count));
    for (const NMGroupSource& group : groups) {
        w.I32(group.lines);
        w.I32(group.size);
        for (const std::string& text : group.texts) w.FixedText(text, static_cast<size_t>(group.size));
    }
    return w.Data();
}

// Fills each 12-byte entry from its index so that a test can predict it: entry 2 holds 3, 200,
// 400. `count` goes into the header alone and does not limit the entries written.
std::vector<uint8_t> NpcPosFile(int32_t count, size_t entries_written) {
    ByteWriter w;
    w.I32(count);
    for (size_t i = 0; i < entries_written; ++i) {
        w.I32(static_cast<int32_t>(i + 1));
        w.I32(static_cast<int32_t>(100 * i));
        w.I32(static_cast<int32_t>(200 * i));
    }
    return w.Data();
}

// A row's place comes from its index in `rows`, not from its `mode` field, so unused modes need a
// placeholder row. Within the 100 bytes, mode is at 0, times at 20, maps at 36, goals at 60 and
// extras at 80; bytes 4 to 19 stay zero. The result is 400 bytes even for fewer rows, and rows
// after the fourth are dropped.
std::vector<uint8_t> BattleModeTableFile(const std::vector<BattleModeRow>& rows) {
    constexpr size_t kRowSize = 100;
    std::vector<uint8_t> bytes(4 * kRowSize, 0);
    for (size_t n = 0; n < rows.size() && n < 4; ++n) {
        const BattleModeRow& row = rows[n];
        const size_t at = n * kRowSize;
        Put<int32_t>(bytes, at, row.mode);
        for (size_t i = 0; i < row.times.size(); ++i) Put<int32_t>(bytes, at + 20 + 4 * i, row.times[i]);
        for (size_t i = 0; i < row.maps.size(); ++i) Put<int32_t>(bytes, at + 36 + 4 * i, row.maps[i]);
        for (size_t i = 0; i < row.goals.size(); ++i) Put<int32_t>(bytes, at + 60 + 4 * i, row.goals[i]);
        for (size_t i = 0; i < row.extras.size(); ++i) Put<int32_t>(bytes, at + 80 + 4 * i, row.extras[i]);
    }
    return bytes;
}

// Names fill the first 56 * 64 = 3584 bytes and the descriptions follow. Map 38 has its name at 38
// * 64 = 2432 and its description at 3584 + 38 * 1024 = 42496. Texts are cut to 63 and 1023 bytes
// so that the zero fill leaves a terminator. Ids must be distinct, since a repeated id writes over
// the earlier text without clearing it.
std::vector<uint8_t> MapNameTableFile(const std::vector<MapNameEntry>& entries) {
    constexpr size_t kMaps = 56, kNameSize = 64, kTextSize = 1024;
    std::vector<uint8_t> bytes(kMaps * (kNameSize + kTextSize), 0);
    for (const MapNameEntry& entry : entries) {
        // An id outside 0 to 55 has no slot, and writing it would run into other data or past the
        // vector, so the entry is skipped.
        if (entry.id < 0 || static_cast<size_t>(entry.id) >= kMaps) continue;
        const size_t id = static_cast<size_t>(entry.id);
        std::memcpy(bytes.data() + id * kNameSize, entry.name.data(),
                    std::min(entry.name.size(), kNameSize - 1));
        std::memcpy(bytes.data() + kMaps * kNameSize + id * kTextSize, entry.description.data(),
                    std::min(entry.description.size(), kTextSize - 1));
    }
    return bytes;
}

std::vector<BattleModeRow> SampleBattleModes() {
    BattleModeRow free_battle{
        0, {10, 20, 30, 0}, {38, 39, 0, 0, 0, 0}, {10, 20, 30, 40, 50}, {0, 0, 0, 0, 0}};
    // Keeps position 1 occupied so that team_battle lands in row 2. Its map ids are all 0, which
    // marks the mode as not offered.
    BattleModeRow unused{1, {}, {}, {}, {}};
    BattleModeRow team_battle{2, {10, 15, 0, 0}, {40, 0, 0, 0, 0, 0}, {1, 2, 3, 4, 5}, {0, 5, 10, 0, 0}};
    BattleModeRow unused_last{3, {}, {}, {}, {}};
    return {free_battle, unused, team_battle, unused_last};
}

// These ids have to cover the maps listed in SampleBattleModes (38, 39 and 40); a map without an
// entry here would have an empty name.
std::vector<MapNameEntry> SampleBattleMaps() {
    return {{38, "Sample arena", "A round arena of sand and stone."},
            {39, "Sample ruins", "Broken walls around an old square."},
            {40, "Sample field", "An open field between two camps."}};
}

// Only the 6144 words of 48 bytes are scrambled; the count follows them in plain form. It is
// independent of words.size().
std::vector<uint8_t> BanWordFile(const std::vector<std::string>& words, int32_t count) {
    ByteWriter w;
    w.Bytes(ScrambledKeyed(TextBlock(words, 48, 6144), SampleTableKey()));
    w.I32(count);
    return w.Data();
}

// Both arrays have 101 entries, with 0 for the missing ones and any surplus ignored. The first
// holds 64-bit values as a low half followed by a high half: 0x100000002 is written as 2, then 1.
std::vector<uint8_t> ExpListFile(const std::vector<int64_t>& exp, const std::vector<uint32_t>& values,
                                 int32_t cap, bool new_layout) {
    ByteWriter w;
    for (size_t i = 0; i < 101; ++i) {
        uint64_t v = i < exp.size() ? static_cast<uint64_t>(exp[i]) : 0;
        w.U32(static_cast<uint32_t>(v));
        w.U32(static_cast<uint32_t>(v >> 32));
    }
    // These eight bytes sit between the two arrays, so the second array starts at byte 816 in the
    // new layout and at 808 in the old one. `cap` is ignored for the old layout.
    if (new_layout) {
        w.U32(0xFB705891u);
        w.I32(cap);
    }
    for (size_t i = 0; i < 101; ++i) w.U32(i < values.size() ? values[i] : 0);
    return w.Data();
}

std::string AniSoundText(int blocks) {
    std::string text;
    for (int k = 0; k < blocks; ++k) {
        text += "Block" + std::to_string(k) + "\n";
        for (int j = 0; j < 48; ++j)
            text += "sound_" + std::to_string(j) + " " + std::to_string(k * 1000 + j) + " " +
                    std::to_string(-j) + " " + std::to_string(k) + "\n";
    }
    return text;
}

namespace {

// Says whether WriteTableSet stores a blank table as it is or first scrambles it with
// SampleTableKey.
enum class Scheme { kPlain, kTableKey };

// The path is relative to the folder given to WriteTableSet, and size is the length of the whole
// file in bytes.
struct PlainFile {
    const char* path;
    size_t size;
    Scheme scheme;
};

// Tables whose sample content is all zero; keyed ones are stored scrambled.
constexpr PlainFile kPlainFiles[] = {
    {"UI/TCC.bin", 16, Scheme::kPlain},
    {"UI/ItemEffect.bin", 34816, Scheme::kPlain},
    {"UI/Mount.bin", 32000, Scheme::kPlain},
    {"UI/VehicleInfo.bin", 1440, Scheme::kPlain},
    {"UI/MeshVehicleInfo.bin", 100, Scheme::kPlain},
    {"UI/woodensign.bin", 140288, Scheme::kPlain},
    {"UI/dicestage.bin", 54, Scheme::kPlain},
    {"UI/BK.bin", 96, Scheme::kPlain},
    {"UI/BKT.bin", 512, Scheme::kPlain},
    {"UI/veyl_randomoption.bin", 8160, Scheme::kPlain},
    {"UI/veyl_randomoption_str.bin", 21760, Scheme::kPlain},
    {"UI/EGBSchedule.bin", 476, Scheme::kPlain},
    {"UI/ART.bin", 2020, Scheme::kPlain},
    {"UI/MobPos.bin", 1703936, Scheme::kPlain},
    {"UI/ObjPos.bin", 69632, Scheme::kPlain},
    {"UI/EFDesc.bin", 49152, Scheme::kPlain},
    {"UI/veyl_randomoption_str2.bin", 49152, Scheme::kPlain},
    {"UI/Navi.bin", 7600, Scheme::kPlain},
    {"UI/ETSSCMsg.bin", 384, Scheme::kPlain},
    {"UI/ETSMsg.bin", 1800, Scheme::kPlain},
    {"UI/ETSSetting.bin", 1280, Scheme::kPlain},
    {"UI/ETSStage2Obj.bin", 700, Scheme::kPlain},
    {"UI/EAMsg.bin", 1040, Scheme::kPlain},
    {"UI/GCDesc.bin", 8100, Scheme::kPlain},
    {"UI/ConvertCoreDesc.bin", 5160, Scheme::kPlain},
    {"UI/OverCoreDesc.bin", 8700, Scheme::kPlain},
    {"UI/EventTradeDesc.bin", 680, Scheme::kPlain},
    {"UI/PuzzleShopMenu.bin", 6664, Scheme::kPlain},
    {"UI/PuzzleCoupon.bin", 2400, Scheme::kPlain},
    {"UI/PuzzleShop.bin", 6400, Scheme::kPlain},
    {"UI/Map.bin", 69184, Scheme::kPlain},
    {"UI/EMD.bin", 12800, Scheme::kPlain},
    {"UI/MM.bin", 532480, Scheme::kPlain},
    {"UI/StatusPoint.bin", 200100, Scheme::kPlain},
    {"UI/Stat.bin", 72, Scheme::kPlain},
    {"UI/MakeItems.bin", 1352000, Scheme::kTableKey},
    {"UI/Recipe.bin", 276000, Scheme::kTableKey},
    {"UI/RecipeRate.bin", 15400, Scheme::kTableKey},
    {"UI/ReinforceA01.bin", 4200, Scheme::kTableKey},
    {"UI/ReinforceW01.bin", 4200, Scheme::kTableKey},
    {"UI/Reinforce2.bin", 368640, Scheme::kTableKey},
    {"UI/Reinforce3.bin", 57728, Scheme::kTableKey},
    {"UI/Easing.bin", 12600, Scheme::kTableKey},
    {"UI/Siege01.bin", 3952, Scheme::kTableKey},
    {"UI/Siege02.bin", 3680, Scheme::kTableKey},
    {"UI/DU.bin", 3840, Scheme::kPlain},
    {"UI/SPosition.bin", 14400, Scheme::kPlain},
    {"UI/BPosition.bin", 14400, Scheme::kPlain},
    {"UI/RU.bin", 21504, Scheme::kPlain},
    {"UI/Dun.bin", 8960, Scheme::kPlain},
    {"UI/ExtractEvent.bin", 2080, Scheme::kPlain},
    {"UI/PRR.bin", 240, Scheme::kPlain},
    {"UI/ReliqueIcon.bin", 2048, Scheme::kPlain},
    {"UI/RSV.bin", 5160, Scheme::kPlain},
    {"UI/MountChange.bin", 3240, Scheme::kPlain},
    {"UI/GearCore.bin", 16000, Scheme::kPlain},
    {"UI/ConvertCore.bin", 496, Scheme::kPlain},
    {"UI/OverCore.bin", 383, Scheme::kPlain},
    {"UI/StoneReinforce.bin", 448, Scheme::kPlain},
    {"UI/StoneSynthesize.bin", 36, Scheme::kPlain},
    {"UI/EventTradeReward.bin", 128, Scheme::kPlain},
    {"UI/EventTrade.bin", 128, Scheme::kPlain},
    {"UI/Title.bin", 155648, Scheme::kPlain},
    {"UI/ACInfo.bin", 1296, Scheme::kPlain},
    {"UI/PranExpList.bin", 606, Scheme::kPlain},
    {"UI/Quest.bin", 19324928, Scheme::kTableKey},
    {"UI/Guild.bin", 320, Scheme::kPlain},
    {"UI/pranRSP02.bin", 4800, Scheme::kPlain},
    {"UI/CG.bin", 56, Scheme::kPlain},
    {"UI/ScrambleTowerPos.bin", 56, Scheme::kPlain},
    {"Env/MapAtt01.bin", 4096, Scheme::kPlain},
    {"UI/RC.bin", 416000, Scheme::kPlain},
    {"Effect/ObjEffect.bin", 12288, Scheme::kPlain},
    {"UI/emotion.bin", 3564, Scheme::kPlain},
    {"UI/AdultPranWing.bin", 30, Scheme::kPlain},
    {"UI/EventOrder.bin", 1840, Scheme::kPlain},
};

// The pattern must contain exactly one conversion that takes an int. "UI/strdef%d.bin" with
// edition 4 gives "UI/strdef4.bin"; a result longer than 63 characters would be cut.
std::string EditionName(const char* pattern, int edition) {
    char name[64];
    std::snprintf(name, sizeof(name), pattern, edition);
    return name;
}

}  // namespace

// Fills four entries of group 0 and leaves the rest of the list zero. An entry's place is group *
// kServerChannelCount + channel, so group 0, channel 27 is entry 27.
std::vector<uint8_t> SampleServerList(const std::array<uint8_t, 4>& address, int32_t population) {
    char text[16];
    std::snprintf(text, sizeof(text), "%u.%u.%u.%u", address[0], address[1], address[2], address[3]);
    std::vector<uint8_t> servers(sizeof(ServerEntry) * kServerGroupCount * kServerChannelCount, 0);
    // Every entry written here gets the binary address and the population, even when its address
    // text is empty. nChannel counts from 1, so slot 27 stores 28. The snprintf calls cut long
    // texts to the field and keep them terminated.
    auto put_entry = [&](int group, int channel, const char* entry_address, const char* name) {
        ServerEntry entry{};
        std::snprintf(entry.szAddress, sizeof(entry.szAddress), "%s", entry_address);
        std::memcpy(entry.IP, address.data(), sizeof(entry.IP));
        std::snprintf(entry.szName, sizeof(entry.szName), "%s", name);
        entry.nCurrent = population;
        entry.nNation = 1;
        entry.nChannel = channel + 1;
        std::memcpy(servers.data() + (group * kServerChannelCount + channel) * sizeof(ServerEntry), &entry,
                    sizeof(entry));
    };
    put_entry(0, 0, text, "Sample 1");
    // The slots after channel 0 are not ordinary channels: 27 carries a name without an address
    // text, 30 carries the address in its name field, and 31 carries an address without a name.
    put_entry(0, 27, "", "Sample");
    // The channel-list service's host.
    put_entry(0, 30, "", text);
    put_entry(0, 31, text, "");
    return servers;
}

// Row k becomes record k, and the table has kPositionCount records whatever the number of rows;
// surplus rows are dropped. Copying one byte less than each name field into a zeroed record keeps
// the names terminated.
std::vector<uint8_t> PositionTableFile(const std::vector<PositionRow>& rows) {
    std::vector<uint8_t> bytes(sizeof(PositionRecord) * kPositionCount, 0);
    for (size_t k = 0; k < rows.size() && k < static_cast<size_t>(kPositionCount); ++k) {
        PositionRecord record{};
        record.sHigh = rows[k].region;
        record.sLow = rows[k].number;
        record.byField12 = rows[k].area;
        std::strncpy(record.szFirstName, rows[k].first_name.c_str(), sizeof(record.szFirstName) - 1);
        std::strncpy(record.szSecondName, rows[k].second_name.c_str(), sizeof(record.szSecondName) - 1);
        std::memcpy(bytes.data() + k * sizeof(record), &record, sizeof(record));
    }
    return bytes;
}

std::vector<PositionRow> SamplePositionRows() {
    return {{1, 1, 0, "North camp", "Gate"},
            {1, 2, 0, "North camp", "Well"},
            {1, 3, 0, "North camp", "Tower"},
            {2, 1, 0, "South camp", "Dock"},
            {2, 2, 0, "South camp", "Market"}};
}

// Keeps going after a failed write, so one bad path does not stop the other tables; the result is
// true only when every write succeeded.
bool WriteTableSet(const std::filesystem::path& folder, int edition) {
    bool ok = true;
    auto write = [&](const std::string& path, std::span<const uint8_t> bytes) {
        // The write stands to the left of &&. With `ok` first, one failure would short-circuit the
        // expression and skip all later writes.
        ok = WriteFileBytes(folder, path, bytes) && ok;
    };

    // Has to run before the writes below: Navi, MobPos, Map, Quest, BPosition and SPosition are in
    // this list too, and a blank written last would replace their content.
    for (const PlainFile& file : kPlainFiles) {
        std::vector<uint8_t> bytes(file.size, 0);
        if (file.scheme == Scheme::kTableKey) bytes = ScrambledKeyed(bytes, SampleTableKey());
        write(file.path, bytes);
    }

    write("UI/BF.bin", BattleModeTableFile(SampleBattleModes()));
    write("UI/Dungeon.bin", MapNameTableFile(SampleBattleMaps()));

    const std::vector<uint8_t> positions = PositionTableFile(SamplePositionRows());
    write("UI/BPosition.bin", positions);
    write("UI/SPosition.bin", positions);

    // Program entry: the text table, the server list (one channel on this machine).
    std::vector<std::string> texts = {"Sample text 0", "Sample text 1"};
    // Makes the fixed indices assigned below valid and matches the 3096 slots of the text block;
    // the entries in between stay empty.
    texts.resize(3096);
    // The texts the start-up and the loading screen show.
    texts[1076] = "Tip";
    texts[1825] = "The display does not support this screen mode.";
    // The battle-room window's two offered modes.
    texts[958] = "Free battle";
    texts[959] = "Team battle";
    write(EditionName("UI/strdef%d.bin", edition), TextBlock(texts, 128, 3096));
    write("SL.bin", ScrambledFive(SampleServerList({127, 0, 0, 1}, -1)));

    // VeylApp::Create.
    write("UI/loadtext.bin", TextBlock({"A sample loading tip."}, 640, 30));
    // One errand near the sample's entry point (2100, 2100): quest 2, finished at NPC index 1,
    // its navigation record, and the sample monster's group.
    write("UI/npcpos.bin", NpcPosEntriesFile({{0, 0, 0}, {kSampleQuestNpcId, 2150, 2150}}));
    write("UI/Navi.bin", NaviFile({{0, kSampleQuestId, 1, 2080, 2080, 2120, 2120, "Visit the sample camp"}}));
    write("UI/MobPos.bin", MobPosFile({{1, 1, {{2140, 2100}, {2160, 2120}}}}));
    // The map's regions and the waypoint network around the spawn.
    write("UI/Map.bin", MapFile(SampleMapRegions()));
    write("UI/YPoint.dat", WaypointFile(SampleWaypoints()));
    write("UI/YPointL.dat", WaypointLinkFile(SampleWaypointLinks()));
    // A quest's record sits at the index equal to its quest number, so the sample quest fills
    // record 2 and the others stay zero.
    std::vector<uint8_t> quests(sizeof(QuestRecord) * kQuestRecordCount, 0);
    {
        QuestRecord quest{};
        quest.wQuestNumber = kSampleQuestId;
        quest.sClearNpc = kSampleQuestNpcId;
        // Copies 13 characters without a terminator; the zero-initialised record supplies it.
        std::memcpy(quest.szTitle, "Sample errand", 13);
        std::memcpy(quests.data() + sizeof(QuestRecord) * kSampleQuestId, &quest, sizeof(quest));
    }
    write("UI/Quest.bin", ScrambledKeyed(quests, SampleTableKey()));
    write("UI/CCEG.bin", std::vector<uint8_t>(6, 7));
    // A count of 0 with nothing after it is a complete counted table, as is the NM table below.
    write("UI/NQT.bin", NQTFile(0, {}));
    write("UI/NM.bin", NMFile(0, {}));

    std::vector<uint8_t> items(sizeof(ItemRecord) * kItemRecordCount, 0);
    // Fills record 1 and leaves record 0 blank. The name is copied without its terminator, which
    // the zeroed block provides.
    std::memcpy(items.data() + sizeof(ItemRecord), "Sample item", 11);
    Put<int16_t>(items, sizeof(ItemRecord) + 258, 1);
    write(EditionName("ItemList%d.bin", edition), ItemListFile(items));
    std::vector<uint8_t> skills(sizeof(SkillRecord) * kSkillRecordCount, 0);
    std::memcpy(skills.data() + sizeof(SkillRecord) + 84, "Sample skill", 12);
    // Skills of the sample class (line 0), one per way of aiming: the basic attack, a targeted
    // cast, a ground area, a repeating cast and a self-cast; each heads its own cooldown group.
    struct SampleSkill {
        // Three members are stored under different field names: `hostile` goes to nField216,
        // `interval` to nFireTime and `motion` to nField344. `aim` becomes nTargetType and
        // `use_kind` becomes nKind.
        int id, use_kind, aim, hostile, range, area, cooldown, cast_time, interval, motion;
        const char* name;
    };
    // The id is also the record index. The ids are 16 apart (1, 17, 33, 49, 65), which is what
    // puts each skill at the head of a separate group.
    const SampleSkill sample_skills[] = {
        // The basic attack has no aim of its own: it goes at the target the click chose.
        {1, 0, 0, 1, 2, 0, 0, 0, 0, 0, "Sample skill"},
        {17, 0, 20, 1, 12, 0, 3000, 1500, 0, 31, "Sample bolt"},
        {33, 0, 11, 1, 16, 3, 6000, 1000, 0, 32, "Sample quake"},
        {49, 4, 10, 1, 10, 0, 8000, 2000, 500, 33, "Sample volley"},
        {65, 0, 1, 0, 0, 0, 5000, 500, 0, 34, "Sample mend"},
    };
    for (const SampleSkill& k : sample_skills) {
        const size_t at = sizeof(SkillRecord) * static_cast<size_t>(k.id);
        std::memcpy(skills.data() + at + offsetof(SkillRecord, szName), k.name, std::strlen(k.name));
        Put<int32_t>(skills, at + offsetof(SkillRecord, nKind), k.use_kind);
        Put<int32_t>(skills, at + offsetof(SkillRecord, nCooldown), k.cooldown);
        Put<int32_t>(skills, at + offsetof(SkillRecord, nTargetType), k.aim);
        Put<int32_t>(skills, at + offsetof(SkillRecord, nRange), k.range);
        Put<int32_t>(skills, at + offsetof(SkillRecord, nAreaRadius), k.area);
        Put<int32_t>(skills, at + offsetof(SkillRecord, nField216), k.hostile);
        Put<int32_t>(skills, at + offsetof(SkillRecord, nCastTime), k.cast_time);
        Put<int32_t>(skills, at + offsetof(SkillRecord, nFireTime), k.interval);
        Put<int32_t>(skills, at + offsetof(SkillRecord, nField344), k.motion);
    }
    // Every other class line's basic attack, as line 0's: what the auto-attack repeats.
    for (int line = 1; line <= 5; ++line) {
        const size_t at = sizeof(SkillRecord) * static_cast<size_t>(line * 960 + 1);
        std::memcpy(skills.data() + at + offsetof(SkillRecord, szName), "Sample skill", 12);
        Put<int32_t>(skills, at + offsetof(SkillRecord, nRange), 2);
        Put<int32_t>(skills, at + offsetof(SkillRecord, nField216), 1);
    }
    write(EditionName("SkillData%d.bin", edition), SkillDataFile(skills));
    write("UI/PI.bin", PremiumFile(std::vector<uint8_t>(sizeof(PremiumItemRecord) * kPremiumItemCount, 0)));
    // Just long enough to reach the sample NPC's row; TextBlock pads the table to 4096 names. The
    // row must be below 4096, or the name would be dropped.
    std::vector<std::string> mob_names(kSampleNpcNameRow + 1);
    mob_names[kSampleNpcNameRow] = kSampleNpcName;
    write("UI/MN.bin", ScrambledPosition(TextBlock(mob_names, 128, 4096)));
    write("UI/curse.bin", Complemented(TextBlock({}, 96, 6144)));
    write("UI/BW.bin", BanWordFile({}, 0));
    std::vector<uint8_t> grids(32768, 0);
    grids[0] = 1;  // the guard refuses a table whose bytes sum to 0
    write("UI/GM.bin", grids);

    // The scene manager's constructor.
    std::vector<int64_t> exp(101);
    // A running total that starts from exp[0] = 0 and rises at every step: 100, 500, 1400 and so
    // on, up to 33,835,000 at index 100.
    for (size_t i = 1; i < exp.size(); ++i) exp[i] = exp[i - 1] + static_cast<int64_t>(100 * i * i);
    write("UI/ExpList.bin", ExpListFile(exp, {}, 70, true));
    write("UI/NN.bin", TextBlock({"Sample nation"}, 32, 35));
    write("UI/SetItem.bin", SetItemFile(std::vector<uint8_t>(sizeof(SetItemRecord) * kSetItemCount, 0)));
    // All expected checksums are 0, but the arrays are still scrambled and guarded. The key is
    // picked by edition through ZoneCheckKeyNumber, so another edition may need a different file.
    std::vector<uint8_t> sums(kZoneFileKindCount * kZoneCheckEntryCount, 0);
    write("Env/CData.bin", CheckSumTableFile(sums, SampleZoneCheckKey(ZoneCheckKeyNumber(edition))));
    std::string ani = AniSoundText(72);
    // The span only views the string's characters, so `ani` has to outlive the call.
    write("AniSound2.txt", std::span(reinterpret_cast<const uint8_t*>(ani.data()), ani.size()));

    // Read later by the scenes.
    std::vector<uint8_t> sale_names = TextBlock({"Sample sale"}, 64, 17);
    std::vector<uint8_t> sale_rows(26928, 0);
    // Names and rows are scrambled by separate calls and joined afterwards. Joining them first
    // would scramble the rows as a continuation of the names, which need not give the same bytes.
    // The file is 17 * 64 + 26928 = 28016 bytes long.
    auto scrambled_names = ScrambledSale(sale_names);
    auto scrambled_rows = ScrambledSale(sale_rows);
    scrambled_names.insert(scrambled_names.end(), scrambled_rows.begin(), scrambled_rows.end());
    write("UI/SaleType.bin", scrambled_names);
    ok = WriteFileText(folder, "UserGroup.ini", "Group code prefix name\nSAMPLE sample Sample\n") && ok;
    return ok;
}

}  // namespace test_support
