/*
 * Lists the loaded modules, walks a stack by its frame pointers and puts names to code addresses.
 * LookupSymbol asks dladdr first and falls back to LookupImageSymbol, which finds the module,
 * reads the symbol table of its file and searches it by address. Both ways fill a SymbolInfo
 * through Demangle and NameOnly. The symbol tables read are kept in a map under a mutex, while the
 * module list is fetched anew for each search.
 */
#include "platform/system/stack_trace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <elf.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "platform/system/crash_signals.h"

namespace platform {

namespace {

// Only LoadSymbolLibrary reports this flag; the lookups and the stack walk do not look at it.
std::atomic<bool> g_available{true};

// A name that is not a mangled one, such as "main", comes back unchanged. The demangler allocates
// its result with malloc, hence the free.
std::string Demangle(const char* raw) {
    int status = 0;
    char* text = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    if (status != 0 || text == nullptr) {
        std::free(text);
        return raw;
    }
    std::string result(text);
    std::free(text);
    return result;
}

// The part of a declaration before its parameter list (templates' own parentheses excepted).
std::string NameOnly(const std::string& declaration) {
    // Depth of open angle brackets. In "F<int (*)(char)>::g(int)" the first parentheses are at
    // depth 1, so the cut falls after "g".
    int angle = 0;
    for (size_t i = 0; i < declaration.size(); ++i) {
        char c = declaration[i];
        if (c == '<') ++angle;
        if (c == '>' && angle > 0) --angle;
        // The test on i keeps a leading "(anonymous namespace)::" from yielding an empty name.
        if (c == '(' && angle == 0 && i > 0) return declaration.substr(0, i);
    }
    return declaration;
}

// The start is the address as the image file gives it, without the load bias.
struct ImageSymbol {
    uintptr_t start;
    uintptr_t size;
    std::string raw_name;
};

// Bounds the memory taken on the word of sizes read from the file.
constexpr uint64_t kMaxSymbolTableBytes = 256ull * 1024 * 1024;

bool ReadAt(std::ifstream& file, uint64_t offset, void* out, uint64_t size, uint64_t file_size) {
    // Subtracting after the first test cannot wrap, where offset + size could. With a file of 150
    // bytes and offset 100, a size of 60 is refused because only 50 remain.
    if (offset > file_size || size > file_size - offset) return false;
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(static_cast<char*>(out), static_cast<std::streamsize>(size));
    return static_cast<bool>(file);
}

// The function symbols of an ELF image's own symbol table, sorted by address; empty for anything
// that is not a well-formed 64-bit image.
std::vector<ImageSymbol> ReadImageSymbols(const std::string& path) {
    std::vector<ImageSymbol> symbols;
    std::ifstream file(path, std::ios::binary);
    std::error_code error;
    uint64_t file_size = std::filesystem::file_size(path, error);
    if (!file || error) return symbols;
    Elf64_Ehdr header{};
    if (!ReadAt(file, 0, &header, sizeof(header), file_size)) return symbols;
    // The section headers are read straight into an array of Elf64_Shdr, so their size in the file
    // must match exactly.
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_shentsize != sizeof(Elf64_Shdr)) {
        return symbols;
    }
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    if (!ReadAt(file, header.e_shoff, sections.data(), sections.size() * sizeof(Elf64_Shdr), file_size)) {
        return symbols;
    }
    for (const Elf64_Shdr& table : sections) {
        // The dynamic symbol table has another type and is passed over here; its names are the
        // ones dladdr can give.
        if (table.sh_type != SHT_SYMTAB || table.sh_entsize != sizeof(Elf64_Sym)) continue;
        if (table.sh_link >= sections.size() || table.sh_size > kMaxSymbolTableBytes) continue;
        const Elf64_Shdr& strings = sections[table.sh_link];
        if (strings.sh_size > kMaxSymbolTableBytes) continue;
        std::vector<Elf64_Sym> entries(table.sh_size / sizeof(Elf64_Sym));
        // The extra zero byte ends a name that runs up to the end of the string table.
        std::vector<char> names(strings.sh_size + 1, '\0');
        if (!ReadAt(file, table.sh_offset, entries.data(), entries.size() * sizeof(Elf64_Sym), file_size) ||
            !ReadAt(file, strings.sh_offset, names.data(), strings.sh_size, file_size)) {
            continue;
        }
        for (const Elf64_Sym& entry : entries) {
            // A value of 0 marks functions that the image imports and does not define.
            if (ELF64_ST_TYPE(entry.st_info) != STT_FUNC || entry.st_value == 0) continue;
            if (entry.st_name >= strings.sh_size) continue;
            symbols.push_back({static_cast<uintptr_t>(entry.st_value), static_cast<uintptr_t>(entry.st_size),
                               std::string(names.data() + entry.st_name)});
        }
    }
    // LookupImageSymbol does a binary search and relies on this order.
    std::sort(symbols.begin(), symbols.end(),
              [](const ImageSymbol& a, const ImageSymbol& b) { return a.start < b.start; });
    return symbols;
}

// Each image is read once.
std::mutex g_image_mutex;
// An empty result is kept as well, so a file that gave no symbols is not read again.
std::map<std::string, std::vector<ImageSymbol>> g_image_symbols;

bool LookupImageSymbol(uintptr_t address, SymbolInfo& symbol) {
    LoadedModule module;
    if (!FindModule(address, module) || module.image_path.empty()) return false;
    std::string path = module.image_path;
    // The loader gives the main program an empty name, which CollectModule replaces by a bare file
    // name. The link in /proc reaches the file whatever the current folder is.
    if (!path.starts_with("/")) path = "/proc/self/exe";
    std::lock_guard<std::mutex> lock(g_image_mutex);
    auto found = g_image_symbols.find(path);
    if (found == g_image_symbols.end()) found = g_image_symbols.emplace(path, ReadImageSymbols(path)).first;
    const std::vector<ImageSymbol>& symbols = found->second;
    // The file's symbols know nothing of where the image was loaded: address 0x555555555140 with a
    // bias of 0x555555554000 is looked up as 0x1140.
    uintptr_t relative = address - module.load_bias;
    // This finds the first symbol starting above the address, so the one before it is the nearest
    // that starts at or below.
    auto after = std::upper_bound(symbols.begin(), symbols.end(), relative,
                                  [](uintptr_t value, const ImageSymbol& s) { return value < s.start; });
    if (after == symbols.begin()) return false;
    const ImageSymbol& hit = *std::prev(after);
    // A symbol at 0x1000 of size 0x40 covers up to 0x103F. One without a size is taken to reach to
    // the next symbol.
    if (hit.size != 0 && relative - hit.start >= hit.size) return false;
    symbol.raw_name = hit.raw_name;
    symbol.declaration = Demangle(hit.raw_name.c_str());
    symbol.name = NameOnly(symbol.declaration);
    symbol.displacement = static_cast<long>(relative - hit.start);
    return true;
}

int CollectModule(dl_phdr_info* info, size_t, void* data) {
    auto* modules = static_cast<std::vector<LoadedModule>*>(data);
    LoadedModule module;
    // The range starts inverted, so an image without a loadable segment leaves high below low and
    // is skipped.
    uintptr_t low = UINTPTR_MAX;
    uintptr_t high = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD) continue;
        uintptr_t start = info->dlpi_addr + header.p_vaddr;
        if (start < low) low = start;
        // The range spans all loadable segments, gaps included: 0x0 to 0x1000 and 0x3000 to 0x3800
        // give a size of 0x3800.
        if (start + header.p_memsz > high) high = start + header.p_memsz;
    }
    if (high <= low) return 0;
    module.image_path = info->dlpi_name != nullptr ? info->dlpi_name : "";
    if (module.image_path.empty()) module.image_path = ProgramFileName();
    module.module_name = std::filesystem::path(module.image_path).filename().string();
    module.base = low;
    module.size = high - low;
    module.load_bias = info->dlpi_addr;
    modules->push_back(std::move(module));
    // Any other value would stop dl_iterate_phdr before the remaining modules.
    return 0;
}

}  // namespace

bool LoadSymbolLibrary() {
    return g_available.load();
}

void UnloadSymbolLibrary() {}

void SetSymbolLibraryAvailable(bool available) {
    g_available.store(available);
}

std::vector<LoadedModule> ListLoadedModules() {
    std::vector<LoadedModule> modules;
    dl_iterate_phdr(CollectModule, &modules);
    return modules;
}

bool FindModule(uintptr_t address, LoadedModule& module) {
    for (LoadedModule& candidate : ListLoadedModules()) {
        // The end is exclusive, and comparing the distance avoids a sum that could wrap.
        if (address >= candidate.base && address - candidate.base < candidate.size) {
            // The list is a temporary of this call, so its strings can be moved out.
            module = std::move(candidate);
            return true;
        }
    }
    return false;
}

bool LookupSymbol(uintptr_t address, SymbolInfo& symbol) {
    Dl_info info{};
    // dladdr can succeed with a null name when it knows the module but no exported symbol for the
    // address.
    if (dladdr(reinterpret_cast<void*>(address), &info) == 0 || info.dli_sname == nullptr) {
        return LookupImageSymbol(address, symbol);
    }
    symbol.raw_name = info.dli_sname;
    symbol.declaration = Demangle(info.dli_sname);
    symbol.name = NameOnly(symbol.declaration);
    symbol.displacement = static_cast<long>(address - reinterpret_cast<uintptr_t>(info.dli_saddr));
    return true;
}

std::vector<uintptr_t> WalkStack(uintptr_t instruction_pointer, uintptr_t frame_pointer, size_t max_frames) {
    std::vector<uintptr_t> frames;
    uintptr_t pc = instruction_pointer;
    uintptr_t fp = frame_pointer;
    while (frames.size() < max_frames) {
        frames.push_back(pc);
        // The counter is stored before this test, so even a zero instruction pointer gives one
        // frame.
        if (pc == 0 || fp == 0 || fp % sizeof(uintptr_t) != 0) break;
        uintptr_t record[2] = {0, 0};  // the caller's frame pointer, the return address
        // A damaged frame pointer may point anywhere, so the record is fetched by a read that
        // reports a short count.
        if (ReadMemoryNoFault(fp, record, sizeof(record)) != sizeof(record)) break;
        if (record[1] == 0) break;
        pc = record[1];
        // The stack grows down: a caller's frame lies above; anything else is not a frame chain.
        if (record[0] != 0 && record[0] <= fp) {
            if (frames.size() < max_frames) frames.push_back(pc);
            break;
        }
        // A link of 0 gets here too: the next round stores the counter and then stops.
        fp = record[0];
    }
    return frames;
}

std::string ProgramFileName() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return path.filename().string();
}

}  // namespace platform
