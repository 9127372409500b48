#include "platform/system/stack_trace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "platform/system/crash_signals.h"

namespace platform {

namespace {

std::atomic<bool> g_available{true};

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
    int angle = 0;
    for (size_t i = 0; i < declaration.size(); ++i) {
        char c = declaration[i];
        if (c == '<') ++angle;
        if (c == '>' && angle > 0) --angle;
        if (c == '(' && angle == 0 && i > 0) return declaration.substr(0, i);
    }
    return declaration;
}

int CollectModule(dl_phdr_info* info, size_t, void* data) {
    auto* modules = static_cast<std::vector<LoadedModule>*>(data);
    LoadedModule module;
    uintptr_t low = UINTPTR_MAX;
    uintptr_t high = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD) continue;
        uintptr_t start = info->dlpi_addr + header.p_vaddr;
        if (start < low) low = start;
        if (start + header.p_memsz > high) high = start + header.p_memsz;
    }
    if (high <= low) return 0;
    module.image_path = info->dlpi_name != nullptr ? info->dlpi_name : "";
    if (module.image_path.empty()) module.image_path = ProgramFileName();
    module.module_name = std::filesystem::path(module.image_path).filename().string();
    module.base = low;
    module.size = high - low;
    modules->push_back(std::move(module));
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
        if (address >= candidate.base && address - candidate.base < candidate.size) {
            module = std::move(candidate);
            return true;
        }
    }
    return false;
}

bool LookupSymbol(uintptr_t address, SymbolInfo& symbol) {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(address), &info) == 0 || info.dli_sname == nullptr) return false;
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
        if (pc == 0 || fp == 0 || fp % sizeof(uintptr_t) != 0) break;
        uintptr_t record[2] = {0, 0};  // the caller's frame pointer, the return address
        if (ReadMemoryNoFault(fp, record, sizeof(record)) != sizeof(record)) break;
        if (record[1] == 0) break;
        pc = record[1];
        // The stack grows down: a caller's frame lies above; anything else is not a frame chain.
        if (record[0] != 0 && record[0] <= fp) {
            if (frames.size() < max_frames) frames.push_back(pc);
            break;
        }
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
