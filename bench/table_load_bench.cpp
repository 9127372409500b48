// Loading the whole start-up table catalogue from a warm page cache, next to reading the same
// files with one read each into buffers of their size (the physical limit of the loaders).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/object_manager_tables.h"
#include "data/startup_tables.h"
#include "data/table_catalogue.h"
#include "data/text_loaders.h"
#include "platform/fs/path_resolver.h"
#include "platform/window/message_box.h"
#include "support/writers/table_writers.h"

namespace {

class SilentMessageBox : public platform::MessageBoxHandler {
public:
    int Show(HWND, std::string_view, std::string_view, UINT) override { return IDOK; }
};

struct Folder {
    Folder() {
        path = (std::filesystem::temp_directory_path() / "veyl-table-bench-XXXXXX").string();
        if (mkdtemp(path.data()) == nullptr) std::abort();
        test_support::WriteTableSet(path, 0);
        platform::fs::SetProgramFolder(path);
        test_support::UseSampleKeys();
        platform::SetMessageBoxHandler(&box);
        // Every file the loading places read, resolved once, with a buffer of its size.
        std::vector<const char*> names = {"UI/strdef%d.bin", "SL.bin"};
        for (auto rows : {CreateTableRows(), ObjectManagerTableRows()})
            for (const TableRow& row : rows)
                for (const char* file : row.szFiles)
                    if (file != nullptr) names.push_back(file);
        for (const char* name : names) {
            auto resolved = platform::fs::Resolve(TableRowFileName(name));
            std::error_code ec;
            if (!resolved || !std::filesystem::is_regular_file(*resolved, ec)) continue;
            files.push_back(
                {resolved->string(), std::vector<uint8_t>(std::filesystem::file_size(*resolved))});
            bytes += files.back().buffer.size();
        }
    }
    ~Folder() {
        platform::SetMessageBoxHandler(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }

    struct File {
        std::string path;
        std::vector<uint8_t> buffer;
    };
    std::string path;
    SilentMessageBox box;
    std::vector<File> files;
    int64_t bytes = 0;
};

Folder& TheFolder() {
    static Folder folder;
    return folder;
}

void BM_LoadStartupCatalogue(benchmark::State& state) {
    Folder& folder = TheFolder();
    auto tables = std::make_unique<ObjectManagerTables>();
    for (auto _ : state) {
        BASE_LoadStrDef();
        bool ok = BASE_ReadSL() && BASE_LoadTCC() && LoadCreateTables() && ReadObjectManagerTables(*tables) &&
                  tables->InitEventOrder();
        if (!ok) state.SkipWithError("a table failed to load");
        BASE_FreeNQT();
        BASE_FreeNM();
    }
    state.SetBytesProcessed(state.iterations() * folder.bytes);
}
BENCHMARK(BM_LoadStartupCatalogue)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadSameBytesOnce(benchmark::State& state) {
    Folder& folder = TheFolder();
    for (auto _ : state) {
        for (Folder::File& file : folder.files) {
            std::FILE* f = std::fopen(file.path.c_str(), "rb");
            if (f == nullptr ||
                std::fread(file.buffer.data(), 1, file.buffer.size(), f) != file.buffer.size())
                state.SkipWithError("read failed");
            if (f != nullptr) std::fclose(f);
            benchmark::DoNotOptimize(file.buffer.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * folder.bytes);
}
BENCHMARK(BM_ReadSameBytesOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
