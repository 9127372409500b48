// Every reader of the table catalogue on arbitrary file content: the first byte picks the row, the
// rest is written as each of the row's files.
#include <memory>
#include <vector>

#include "data/object_manager_tables.h"
#include "data/startup_tables.h"
#include "data/table_catalogue.h"
#include "data/table_readers.h"
#include "data/text_loaders.h"
#include "fuzz_seeds.h"
#include "table_fuzz_support.h"

namespace {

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

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    auto rows = AllRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        std::vector<uint8_t> content(64, static_cast<uint8_t>(i));
        seeds.push_back(fuzz_support::Seed(static_cast<uint8_t>(i), content));
    }
    return seeds;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzz_support::PrepareTableFolder();
    static const std::vector<TableRow> rows = AllRows();
    static auto tables = std::make_unique<ObjectManagerTables>();
    const TableRow& row = rows[data[0] % rows.size()];
    std::span<const uint8_t> content(data + 1, size - 1);
    for (const char* file : row.szFiles)
        if (file != nullptr) fuzz_support::WriteInput(TableRowFileName(file), content);
    row.Read(tables.get());
    BASE_FreeNQT();
    BASE_FreeNM();
    return 0;
}
