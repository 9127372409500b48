// Every reader of the table catalogue on arbitrary file content. Byte 0 picks the row (low seven
// bits) and the mode (high bit):
// - plain: the rest is written as each of the row's files;
// - patch: bytes 1 to 4 are an offset, the rest is laid over the sample table of the row (the
//   files the sample-data maker writes) at that offset, and the record checksum of the tables that
//   carry one is set to match. A mutated record then passes the check and reaches the readers'
//   handling of accepted records, which a random file never would.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/edition.h"
#include "data/item_record.h"
#include "data/object_manager_tables.h"
#include "data/premium_record.h"
#include "data/set_item_record.h"
#include "data/skill_record.h"
#include "data/startup_tables.h"
#include "data/table_catalogue.h"
#include "data/table_keys.h"
#include "data/table_readers.h"
#include "data/table_scramble.h"
#include "data/text_loaders.h"
#include "fuzz_seeds.h"
#include "table_fuzz_support.h"

namespace {

constexpr uint8_t kPatchMode = 0x80;
constexpr size_t kPlainSeedLimit = 64 * 1024;

std::vector<TableRow> AllRows() {
    std::vector<TableRow> rows;
    for (const TableRow& row : CreateTableRows()) rows.push_back(row);
    for (const TableRow& row : ObjectManagerTableRows()) rows.push_back(row);
    rows.push_back(
        {1, "BASE_LoadStrDef", {"UI/strdef%d.bin"}, TableFailure::kIgnored, [](ObjectManagerTables*) {
             return BASE_LoadStrDef();
         }});
    rows.push_back({2, "BASE_ReadSL", {"SL.bin"}, TableFailure::kFatal, [](ObjectManagerTables*) {
                        return BASE_ReadSL();
                    }});
    rows.push_back({3, "BASE_LoadTCC", {"UI/TCC.bin"}, TableFailure::kIgnored, [](ObjectManagerTables*) {
                        return BASE_LoadTCC();
                    }});
    rows.push_back(
        {0, "BASE_LoadSaleType", {"UI/SaleType.bin"}, TableFailure::kIgnored, [](ObjectManagerTables*) {
             return BASE_LoadSaleType();
         }});
    return rows;
}

const std::vector<TableRow>& Rows() {
    static const std::vector<TableRow> rows = AllRows();
    return rows;
}

// The record tables whose trailer is the checksum of their descrambled records.
struct CheckedTable {
    const char* reader;
    size_t version_bytes;
    size_t record_size;
    size_t records_bytes;
    size_t first_offset;
    bool item_key;  // ItemTableKey, else TableKey
};
const CheckedTable kCheckedTables[] = {
    {"BASE_ReadItemList", 12, sizeof(ItemRecord), sizeof(g_ItemList), 192, true},
    {"BASE_ReadSkillData", 12, sizeof(SkillRecord), sizeof(g_SkillData), 72, false},
    {"BASE_LoadPI", 0, sizeof(PremiumItemRecord), sizeof(g_PremiumItem), 320, true},
    {"BASE_ReadSetItem", 0, sizeof(SetItemRecord), sizeof(g_SetItem), 64, true},
};

const CheckedTable* CheckedTableOf(const TableRow& row) {
    for (const CheckedTable& table : kCheckedTables)
        if (std::strcmp(row.szReader, table.reader) == 0) return &table;
    return nullptr;
}

// The sum of the plain bytes a record checksum counts in `bytes`, which stand at `position` of the
// record block. The checksum's other terms depend only on positions, so a patch changes the
// checksum by the difference of these sums before and after it.
uint32_t CountedPlainSum(const CheckedTable& table, std::span<const uint8_t> bytes, size_t position) {
    std::vector<uint8_t> plain(bytes.begin(), bytes.end());
    const KeyText key = table.item_key ? ItemTableKey() : TableKey();
    table_scramble::UnscrambleKeyed(plain, key.Bytes(), position);
    uint32_t sum = 0;
    for (size_t i = 0; i < plain.size(); ++i)
        if ((position + i) % table.record_size >= table.first_offset) sum += plain[i];
    return sum;
}

// A sample table on disk. Patches are written over it in place and taken back after the read, so
// an input costs the bytes it changes, not the table's size (some are megabytes).
struct SampleFile {
    std::filesystem::path path;
    std::vector<uint8_t> bytes;
    bool replaced = false;  // a plain input took its place
};

// The sample program folder's tables, written once into the scratch folder and kept by file name.
std::map<std::string, SampleFile>& SampleTables() {
    static std::map<std::string, SampleFile> tables = [] {
        fuzz_support::PrepareTableFolder();
        g_nEdition = 0;
        if (!test_support::WriteTableSet(fuzz_support::ScratchFolder(), 0)) std::abort();
        std::map<std::string, SampleFile> read;
        for (const TableRow& row : Rows()) {
            for (const char* pattern : row.szFiles) {
                if (pattern == nullptr) continue;
                const std::string name = TableRowFileName(pattern);
                SampleFile file;
                std::optional<std::filesystem::path> path = platform::fs::Resolve(name);
                if (path && platform::fs::ReadFile(name, file.bytes) && !file.bytes.empty()) {
                    file.path = *path;
                    read[name] = std::move(file);
                }
            }
        }
        return read;
    }();
    return tables;
}

void WriteAt(const std::filesystem::path& path, size_t offset, const uint8_t* bytes, size_t count,
             int flags = 0) {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | flags);
    if (fd < 0) std::abort();
    if (pwrite(fd, bytes, count, static_cast<off_t>(offset)) != static_cast<ssize_t>(count)) std::abort();
    close(fd);
}

// Puts the sample table back where a plain input replaced it.
void Restore(SampleFile& file) {
    if (!file.replaced) return;
    WriteAt(file.path, 0, file.bytes.data(), file.bytes.size(), O_TRUNC);
    file.replaced = false;
}

// A patch over a sample table: what it changed, to be taken back after the read.
struct Patch {
    SampleFile* file = nullptr;
    size_t at = 0;
    size_t count = 0;
    size_t trailer = 0;  // where a corrected checksum was written; 0 for none
};

Patch ApplyPatch(const TableRow& row, SampleFile& file, uint32_t offset, std::span<const uint8_t> bytes) {
    Restore(file);
    Patch patch{&file, offset % file.bytes.size(), 0, 0};
    patch.count = std::min(bytes.size(), file.bytes.size() - patch.at);
    WriteAt(file.path, patch.at, bytes.data(), patch.count);
    const CheckedTable* table = CheckedTableOf(row);
    if (table == nullptr) return patch;
    const size_t first = table->version_bytes;
    const size_t trailer = first + table->records_bytes;
    if (file.bytes.size() < trailer + 4) return patch;
    // The part of the patch inside the record block changes the checksum.
    const size_t from = std::max(patch.at, first);
    const size_t to = std::min(patch.at + patch.count, trailer);
    uint32_t sum = 0;
    std::memcpy(&sum, file.bytes.data() + trailer, sizeof(sum));
    if (from < to) {
        sum += CountedPlainSum(*table, bytes.subspan(from - patch.at, to - from), from - first);
        sum -= CountedPlainSum(*table, std::span(file.bytes).subspan(from, to - from), from - first);
    }
    WriteAt(file.path, trailer, reinterpret_cast<const uint8_t*>(&sum), sizeof(sum));
    patch.trailer = trailer;
    return patch;
}

void TakeBack(const Patch& patch) {
    const std::vector<uint8_t>& original = patch.file->bytes;
    WriteAt(patch.file->path, patch.at, original.data() + patch.at, patch.count);
    if (patch.trailer != 0) WriteAt(patch.file->path, patch.trailer, original.data() + patch.trailer, 4);
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    for (size_t i = 0; i < Rows().size(); ++i) {
        const TableRow& row = Rows()[i];
        const uint8_t selector = static_cast<uint8_t>(i);
        const char* pattern = row.szFiles[0];
        auto found = SampleTables().find(TableRowFileName(pattern));
        if (found == SampleTables().end()) {
            seeds.push_back(fuzz_support::Seed(selector, std::vector<uint8_t>(64, selector)));
            continue;
        }
        const std::vector<uint8_t>& table = found->second.bytes;
        // The whole table where it is small; else its start and one record further in, as patches.
        if (table.size() <= kPlainSeedLimit) seeds.push_back(fuzz_support::Seed(selector, table));
        for (uint32_t offset : {uint32_t{0}, static_cast<uint32_t>(table.size() / 3)}) {
            std::vector<uint8_t> seed{static_cast<uint8_t>(selector | kPatchMode)};
            for (int b = 0; b < 4; ++b) seed.push_back(static_cast<uint8_t>(offset >> (8 * b)));
            const size_t n = std::min<size_t>(512, table.size() - offset);
            seed.insert(seed.end(), table.begin() + offset,
                        table.begin() + offset + static_cast<std::ptrdiff_t>(n));
            seeds.push_back(std::move(seed));
        }
    }
    return seeds;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::map<std::string, SampleFile>& samples = SampleTables();
    static auto tables = std::make_unique<ObjectManagerTables>();
    const TableRow& row = Rows()[(data[0] & 0x7F) % Rows().size()];
    const bool patch_mode = (data[0] & kPatchMode) != 0;
    if (patch_mode && size < 5) return 0;
    std::vector<Patch> patches;
    for (const char* pattern : row.szFiles) {
        if (pattern == nullptr) continue;
        const std::string name = TableRowFileName(pattern);
        auto sample = samples.find(name);
        if (patch_mode && sample != samples.end()) {
            uint32_t offset = 0;
            std::memcpy(&offset, data + 1, sizeof(offset));
            patches.push_back(ApplyPatch(row, sample->second, offset, std::span(data + 5, size - 5)));
        } else {
            const size_t skip = patch_mode ? 5 : 1;
            fuzz_support::WriteInput(name, std::span(data + skip, size - skip));
            if (sample != samples.end()) sample->second.replaced = true;
        }
    }
    row.Read(tables.get());
    for (const Patch& patch : patches) TakeBack(patch);
    BASE_FreeNQT();
    BASE_FreeNM();
    return 0;
}
