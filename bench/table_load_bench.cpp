// Loading the whole start-up table catalogue from a warm page cache, next to reading the same
// files with one read each into buffers of their size (the physical limit of the loaders).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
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

// Times the client's table loaders and plain whole-file reads over the same sample files, first
// apart and then interleaved. One Folder, built on first use and shared by the benchmarks, writes
// the files into a temporary directory, makes that the program folder and keeps one buffer per
// file found. The load path runs the loaders in start-up style and calls the free functions after
// each pass, while the read path refills the kept buffers. The handler below answers IDOK at once,
// so a loader that reports an error through it cannot hold up the run waiting for a click.
class SilentMessageBox : public platform::MessageBoxHandler {
public:
    int Show(HWND, std::string_view, std::string_view, UINT) override { return IDOK; }
};

// The constructor's order matters: the files are written and the program folder set before any
// name is resolved. The handler is registered by the address of the member box, so a Folder must
// stay where it was built, as the static in TheFolder does.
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
        // Null entries in szFiles are skipped. Names are not made unique: a file named by two rows
        // gets two entries, is read twice per pass and counts twice in bytes.
        for (auto rows : {CreateTableRows(), ObjectManagerTableRows()})
            for (const TableRow& row : rows)
                for (const char* file : row.szFiles)
                    if (file != nullptr) names.push_back(file);
        for (const char* name : names) {
            auto resolved = platform::fs::Resolve(TableRowFileName(name));
            std::error_code ec;
            if (!resolved || !std::filesystem::is_regular_file(*resolved, ec)) continue;
            // The buffer gets its full size here, so the timed reads allocate no buffers of their
            // own.
            files.push_back(
                {resolved->string(), std::vector<uint8_t>(std::filesystem::file_size(*resolved))});
            bytes += files.back().buffer.size();
        }
    }
    ~Folder() {
        // The handler goes first because box dies with this object. The error_code overload keeps
        // a failed removal from throwing out of the destructor.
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
    auto load = [&] {
        BASE_LoadStrDef();
        // The chain stops at the first loader that fails, so the order here decides which later
        // tables are left unread. The two frees below stand outside the chain and run after a
        // failure too.
        bool ok = BASE_ReadSL() && BASE_LoadTCC() && LoadCreateTables() && ReadObjectManagerTables(*tables) &&
                  tables->InitEventOrder();
        BASE_FreeNQT();
        BASE_FreeNM();
        return ok;
    };
    // Warm-up: the freshly written files read once, the tables' memory touched once.
    if (!load()) state.SkipWithError("a table failed to load");
    for (auto _ : state) {
        if (!load()) state.SkipWithError("a table failed to load");
    }
    // Counts bytes on disk, not the size of the tables in memory, so this rate compares directly
    // with that of the plain reads.
    state.SetBytesProcessed(state.iterations() * folder.bytes);
}
BENCHMARK(BM_LoadStartupCatalogue)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadSameBytesOnce(benchmark::State& state) {
    Folder& folder = TheFolder();
    auto read = [&] {
        bool ok = true;
        for (Folder::File& file : folder.files) {
            std::FILE* f = std::fopen(file.path.c_str(), "rb");
            // A short read counts as failure. Once ok is false, the remaining files are still
            // opened and closed but no longer read.
            ok = ok && f != nullptr &&
                 std::fread(file.buffer.data(), 1, file.buffer.size(), f) == file.buffer.size();
            if (f != nullptr) std::fclose(f);
            benchmark::DoNotOptimize(file.buffer.data());
        }
        return ok;
    };
    if (!read()) state.SkipWithError("read failed");
    for (auto _ : state) {
        if (!read()) state.SkipWithError("read failed");
    }
    state.SetBytesProcessed(state.iterations() * folder.bytes);
}
BENCHMARK(BM_ReadSameBytesOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two side by side, alternating each iteration, so that the machine's load falls on both alike:
// the medians of each and the catalogue's time over the plain reads' (goal: 2 or less).
void BM_CatalogueVersusPlainReads(benchmark::State& state) {
    Folder& folder = TheFolder();
    auto tables = std::make_unique<ObjectManagerTables>();
    auto load = [&] {
        BASE_LoadStrDef();
        bool ok = BASE_ReadSL() && BASE_LoadTCC() && LoadCreateTables() && ReadObjectManagerTables(*tables) &&
                  tables->InitEventOrder();
        BASE_FreeNQT();
        BASE_FreeNM();
        return ok;
    };
    auto read = [&] {
        bool ok = true;
        for (Folder::File& file : folder.files) {
            std::FILE* f = std::fopen(file.path.c_str(), "rb");
            ok = ok && f != nullptr &&
                 std::fread(file.buffer.data(), 1, file.buffer.size(), f) == file.buffer.size();
            if (f != nullptr) std::fclose(f);
            benchmark::DoNotOptimize(file.buffer.data());
        }
        return ok;
    };
    // Both jobs run once untimed, so neither pays alone for cold files or untouched memory. After
    // an error here the loop below makes no passes.
    if (!load() || !read()) state.SkipWithError("a table failed to load");
    std::vector<double> catalogue, plain;
    auto timed = [](std::vector<double>& into, auto&& work) {
        auto start = std::chrono::steady_clock::now();
        work();
        into.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    };
    // The order flips each iteration: catalogue then reads, reads then catalogue, and so on, so
    // neither job keeps the advantage of running second. The benchmark's own time covers both jobs
    // together; only the counters tell them apart.
    bool catalogue_first = true;
    for (auto _ : state) {
        if (catalogue_first) {
            timed(catalogue, load);
            timed(plain, read);
        } else {
            timed(plain, read);
            timed(catalogue, load);
        }
        catalogue_first = !catalogue_first;
    }
    // Takes its vector by value because nth_element reorders it. With an even count it gives the
    // upper middle value: 10, 12, 11 and 30 ms give index 2 of the sorted order, 12 ms, and the 30
    // ms outlier has no weight. No samples give 0, which the ratio below guards against.
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["catalogue_ms"] = median(catalogue);
    state.counters["reads_ms"] = median(plain);
    state.counters["ratio"] = median(plain) > 0 ? median(catalogue) / median(plain) : 0;
}
BENCHMARK(BM_CatalogueVersusPlainReads)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
