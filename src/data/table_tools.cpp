#include "data/table_tools.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "data/character_record.h"
#include "data/exp_tables.h"
#include "data/mount_tables.h"
#include "data/number_text.h"
#include "data/quest_record.h"
#include "data/set_item_record.h"
#include "data/startup_records.h"
#include "data/strdef_table.h"
#include "data/table_file.h"
#include "data/table_keys.h"
#include "data/table_scramble.h"
#include "data/text_tables.h"
#include "data/ui_tables.h"
#include "platform/fs/path_resolver.h"

using table_io::BytesOf;

// Does not own its memory: DialogStorage does. Null before the first load and after a release.
uint8_t* g_pDialogTable = nullptr;

namespace table_tools {

// A failed open leaves file_ null; Write then does nothing and Commit returns false.
AtomicFile::AtomicFile(std::string_view game_path)
    : target_(game_path), temp_(std::string(game_path) + ".tmp") {
    file_ = platform::fs::OpenFile(temp_, "wb");
}

AtomicFile::~AtomicFile() {
    // Commit clears file_, so a handle still here means the write was abandoned: the half-made
    // temporary file goes and the target stays untouched.
    if (file_ != nullptr) {
        std::fclose(file_);
        platform::fs::RemoveFile(temp_);
    }
}

void AtomicFile::Write(std::span<const uint8_t> bytes) {
    if (file_ == nullptr || bytes.empty()) return;
    // A short write is remembered in ok_ and reported by Commit, so callers can chain writes
    // without testing each.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) ok_ = false;
}

bool AtomicFile::Commit() {
    if (file_ == nullptr) return false;
    // fclose stands first so that the file is closed even after a failed write. It also flushes
    // buffered bytes, so a full disk may show up only here.
    bool ok = std::fclose(file_) == 0 && ok_;
    // Keeps the destructor from closing the handle a second time.
    file_ = nullptr;
    if (ok) ok = platform::fs::RenameFile(temp_, target_);
    if (!ok) platform::fs::RemoveFile(temp_);
    return ok;
}

bool WriteWhole(std::string_view game_path, std::span<const uint8_t> bytes) {
    AtomicFile file(game_path);
    if (!file.IsOpen()) return false;
    file.Write(bytes);
    return file.Commit();
}

}  // namespace table_tools

namespace {

using table_tools::AtomicFile;
using table_tools::WriteWhole;

// The bytes are the object's memory image, so field order, padding and byte order become the file
// format. Given a pointer it would view the pointer itself, not the table behind it. The span is
// valid only while the object lives.
template <typename T>
std::span<const uint8_t> ConstBytes(const T& object) {
    return std::span(reinterpret_cast<const uint8_t*>(&object), sizeof(T));
}

int Result(bool ok) {
    return ok ? 1 : 0;
}

// The keyed tables are scrambled in a copy, so the table in memory never leaves its plain state,
// even when the write fails half way.
bool WriteKeyed(std::string_view game_path, std::span<const uint8_t> plain, const KeyText& key) {
    // Tested before the file is opened, so a missing key creates no temporary file.
    if (!key.Valid()) {
        DebugTrace("Can't write %.*s : key not set\r\n", static_cast<int>(game_path.size()),
                   game_path.data());
        return false;
    }
    AtomicFile file(game_path);
    if (!file.IsOpen()) return false;
    std::vector<uint8_t> stored(plain.begin(), plain.end());
    // Adds key[i mod L] + i to byte i, modulo 256: a plain 250 at i = 3 with key byte 10 is stored
    // as 263 - 256 = 7.
    table_scramble::ScrambleKeyed(stored, key.Bytes());
    file.Write(stored);
    return file.Commit();
}

constexpr uint32_t kExpListMarker = 0xFB705891;

}  // namespace

// The four parts follow one another with no lengths between them, so a reader must take them in
// this order and with these sizes.
int BASE_WriteExpList() {
    AtomicFile file("UI\\ExpList.bin");
    if (!file.IsOpen()) return 0;
    const uint32_t marker = kExpListMarker;
    // The copy fixes the field at four bytes, whatever type MaxLevel has.
    const int32_t cap = MaxLevel;
    file.Write(ConstBytes(g_ExpTable));
    file.Write(ConstBytes(marker));
    file.Write(ConstBytes(cap));
    file.Write(ConstBytes(g_ExpLevelValue));
    return Result(file.Commit());
}

int BASE_WriteGM() {
    return Result(WriteWhole("UI\\GM.bin", ConstBytes(g_GM)));
}

int BASE_WriteGuild() {
    AtomicFile file("UI/Guild.bin");
    if (!file.IsOpen()) return 0;
    for (const auto& block : g_GuildTable) file.Write(ConstBytes(block));
    for (const auto& block : g_GuildTableWide) file.Write(ConstBytes(block));
    return Result(file.Commit());
}

int BASE_WriteLoadText(const char* table_name) {
    if (table_name == nullptr) return 0;
    return Result(WriteWhole(table_name, ConstBytes(g_szLoadTip)));
}

int BASE_WriteMount(const char* table_name) {
    if (table_name == nullptr) return 0;
    return Result(WriteWhole(table_name, ConstBytes(g_Mount)));
}

int BASE_WriteNN() {
    return Result(WriteWhole("UI/NN.bin", ConstBytes(g_szNationName)));
}

int BASE_WritePranExpList() {
    AtomicFile file("UI\\PranExpList.bin");
    if (!file.IsOpen()) return 0;
    file.Write(ConstBytes(g_PranExpTable));
    file.Write(ConstBytes(g_PranExpValue));
    return Result(file.Commit());
}

int BASE_WritePranRSP02() {
    return Result(WriteWhole("UI/pranRSP02.bin", ConstBytes(g_PranDraw)));
}

// The table is reached through a pointer, so its size comes from the record count instead of
// ConstBytes.
int BASE_WriteQuest(const char* table_name) {
    if (table_name == nullptr || g_pQuestTable == nullptr) return 0;
    std::span<const uint8_t> table(reinterpret_cast<const uint8_t*>(g_pQuestTable),
                                   sizeof(QuestRecord) * kQuestRecordCount);
    return Result(WriteKeyed(table_name, table, TableKey()));
}

int BASE_WriteSL() {
    AtomicFile file("SL.bin");
    if (!file.IsOpen()) return 0;
    std::vector<uint8_t> stored(ConstBytes(g_ServerTable).begin(), ConstBytes(g_ServerTable).end());
    // Byte i gains i mod 5, so the byte at position 7 is raised by 2; no key is involved.
    table_scramble::ScrambleFive(stored);
    file.Write(stored);
    return Result(file.Commit());
}

int BASE_WriteSetItem() {
    const char* name = "UI\\SetItem.bin";
    AtomicFile file(name);
    const KeyText key = ItemTableKey();
    // The file is already open when the key is tested; on this return the destructor removes the
    // temporary file.
    if (!file.IsOpen() || !key.Valid()) {
        DebugTrace("Can't write %s\r\n", name);
        return 0;
    }
    std::span<const uint8_t> plain = ConstBytes(g_SetItem);
    std::vector<uint8_t> stored(plain.begin(), plain.end());
    table_scramble::ScrambleKeyed(stored, key.Bytes());
    // Taken over the plain records, not the scrambled copy, and skipping the first 64 bytes of
    // each. A byte v at offset 64 of record 2 contributes v + 64 * 2. The sum is appended
    // unscrambled.
    const uint32_t checksum = table_scramble::RecordChecksum(plain, sizeof(SetItemRecord), 64);
    file.Write(stored);
    file.Write(ConstBytes(checksum));
    return Result(file.Commit());
}

int BASE_WriteStrDef(const char* table_name) {
    if (table_name == nullptr) return 0;
    return Result(WriteWhole(table_name, ConstBytes(StrDefTable)));
}

// --- Cut-scene paths ---

namespace {

constexpr int kEventPathCount = 5;
// Six four-byte floats: three coordinates, two angles and the view value.
constexpr size_t kEventKeySize = 24;
constexpr int32_t kMaxEventKeys = 0xFFFF;  // the file holds the count in 16 bits

// One line without its end; false at the end of the file. A longer line is read whole.
bool ReadLine(std::FILE* file, std::string& line) {
    // The newline, when there is one, stays in the string. A line of 700 characters arrives as
    // 511, then the other 189 with the newline.
    line.clear();
    char chunk[512];
    bool any = false;
    while (std::fgets(chunk, sizeof(chunk), file) != nullptr) {
        any = true;
        line += chunk;
        if (!line.empty() && line.back() == '\n') break;
    }
    return any;
}

// "%s %d": a word, then a number.
bool ReadHeading(std::FILE* file, int32_t& value) {
    std::string line;
    if (!ReadLine(file, line)) return false;
    const char* p = line.c_str();
    while (*p == ' ' || *p == '\t') ++p;
    // A blank line is a failed heading. The word itself is skipped without being compared, so only
    // the order of the headings gives them meaning.
    if (*p == 0 || *p == '\n' || *p == '\r') return false;
    while (*p != 0 && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') ++p;
    return number_text::ReadInt(p, value);
}

// The slot counts floats, so slot 5 fills bytes 20 to 23, the last of a key. memcpy avoids any
// alignment demand on the byte buffer.
void PutFloat(uint8_t* key, int slot, double value) {
    const float stored = static_cast<float>(value);
    std::memcpy(key + 4 * slot, &stored, sizeof(stored));
}

void ConvertEventPath(int number) {
    char name[32];
    std::snprintf(name, sizeof(name), "UI\\Event%02d.txt", number);
    std::FILE* source = platform::fs::OpenFile(name, "r");
    if (source == nullptr) return;
    int32_t count = 0;
    int32_t flag = 0;
    int32_t unused = 0;
    // The third number is dropped, but its line must be present and readable to move the source
    // past it.
    const bool headed =
        ReadHeading(source, count) && ReadHeading(source, flag) && ReadHeading(source, unused);
    // A count the 16-bit field cannot hold would write a file whose keys its reader miscounts.
    if (!headed || count < 1 || count > kMaxEventKeys) {
        if (headed && count > kMaxEventKeys) DebugTrace("%s : too many keys %d\r\n", name, count);
        std::fclose(source);
        return;
    }
    std::string line;
    // Five lines between the headings and the keys are passed over unread.
    for (int i = 0; i < 5; ++i) ReadLine(source, line);
    // Sized from the heading, not from the lines found, so the output is 3 + 24 * count bytes: 51
    // for two keys.
    std::vector<uint8_t> keys(static_cast<size_t>(count) * kEventKeySize, 0);
    for (int32_t i = 0; i < count && ReadLine(source, line); ++i) {
        float x = 0, y = 0, z = 0, q1 = 0, q2 = 0, q3 = 0, q4 = 0, view = 0;
        if (std::sscanf(line.c_str(), "\t( %f %f %f ) ( %f %f %f %f ) %f", &x, &y, &z, &q1, &q2, &q3, &q4,
                        &view) != 8) {
            // The keys from here on stay zero, as those of a text that ends early.
            DebugTrace("%s : key line %d unreadable\r\n", name, i + 1);
            break;
        }
        uint8_t* key = keys.data() + static_cast<size_t>(i) * kEventKeySize;
        const double a = q1, b = q2, c = q3, d = q4;
        PutFloat(key, 0, x);
        PutFloat(key, 1, y);
        PutFloat(key, 2, z);
        // Four rotation numbers become two angles in radians. Both atan2 arguments grow with the
        // square of the numbers' scale, so they need not be normalised. With b = d = 0.7071 and a
        // = c = 0, slot 3 gets 0 and slot 4 gets atan2(1, 0), about 1.5708.
        PutFloat(key, 3, -std::atan2(2 * (d * c + b * a), d * d - a * a + b * b - c * c));
        PutFloat(key, 4, std::atan2(2 * (d * b + c * a), d * d - a * a - b * b + c * c));
        PutFloat(key, 5, view);
    }
    std::fclose(source);

    std::snprintf(name, sizeof(name), "UI\\Event%02d.bin", number);
    AtomicFile out(name);
    if (!out.IsOpen()) return;
    const uint16_t stored_count = static_cast<uint16_t>(count);
    const uint8_t stored_flag = static_cast<uint8_t>(flag);
    // Count and flag are written separately, which keeps the header at three bytes; a struct could
    // bring padding. The flag keeps only its low eight bits.
    out.Write(ConstBytes(stored_count));
    out.Write(ConstBytes(stored_flag));
    out.Write(keys);
    if (!out.Commit()) DebugTrace("Can't write %s\r\n", name);
}

}  // namespace

void BASE_ConvertEventPaths() {
    // Each path stands alone: a missing or rejected text does not stop the next.
    for (int k = 1; k <= kEventPathCount; ++k) ConvertEventPath(k);
}

// --- Readers of developer and server files ---

namespace {

std::unique_ptr<uint8_t[]>& DialogStorage() {
    static std::unique_ptr<uint8_t[]> storage;
    return storage;
}

}  // namespace

int BASE_LoadDialog() {
    const KeyText key = TableKey();
    table_io::TableFile file("UI\\Dialog.bin");
    // Returns before the storage is touched, so a failed open or a missing key leaves an earlier
    // table in place.
    if (!file.IsOpen() || !key.Valid()) return 0;
    constexpr size_t kSize = kDialogRecordSize * kDialogRecordCount;
    auto& storage = DialogStorage();
    // Frees the block of an earlier load, so pointers into it must not be kept across a reload.
    storage.reset(new uint8_t[kSize]());
    g_pDialogTable = storage.get();
    file.Read(g_pDialogTable, kSize);
    table_scramble::UnscrambleKeyed(std::span(g_pDialogTable, kSize), key.Bytes());
    return 1;
}

void BASE_ReleaseDialog() {
    DialogStorage().reset();
    // Cleared together with the storage, or it would point at freed memory.
    g_pDialogTable = nullptr;
}

int BASE_ReadNpcFile(CharacterRecord* record, const char* folder) {
    if (record == nullptr || folder == nullptr) return 0;
    // The record's name may fill its field without a terminator: copy it bounded.
    char saved[sizeof(record->szName)];
    std::memcpy(saved, record->szName, sizeof(saved));
    char name[sizeof(record->szName) + 1] = {};
    std::memcpy(name, saved, sizeof(saved));
    std::string path = std::string("./") + folder + "/" + name + ".npc";
    // The path resolver keeps the path inside the program folder whatever the name holds.
    std::FILE* file = platform::fs::OpenFile(path, "rb");
    if (file == nullptr) return 0;
    const size_t read = std::fread(record, 1, sizeof(CharacterRecord), file);
    (void)read;  // a short file leaves the rest of the record as it was
    std::fclose(file);
    // The read covers the whole record, name included; this puts the caller's name back over the
    // one from the file.
    std::memcpy(record->szName, saved, sizeof(saved));
    // A name starting with 'm' gives 0 although the record was filled, so 0 alone does not mean
    // the read failed.
    return name[0] == 'm' ? 0 : 1;
}

int BASE_LoadSS() {
    std::FILE* file = platform::fs::OpenFile("ss.dat", "rb");
    if (file == nullptr) {
        DebugTrace("Can't read ss.dat");
        return -1;
    }
    int32_t value = -1;
    // A file shorter than the value is wrong data, not an indeterminate number.
    const bool got = std::fread(&value, 1, sizeof(value), file) == sizeof(value);
    std::fclose(file);
    // Refusing negative values keeps -1 free to mean failure.
    if (!got || value < 0) {
        DebugTrace("Wrong Data ss.dat");
        return -1;
    }
    return value;
}
