// What the crash logger needs of a symbol library: the loaded modules, the frames of a stack and
// the names of code addresses. Built on the dynamic loader's own tables; there are no line tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// False when the symbol services cannot be had (the logger then reports its library as missing).
bool LoadSymbolLibrary();
void UnloadSymbolLibrary();
// Tests take the library away to reach the missing-library path.
void SetSymbolLibraryAvailable(bool available);

struct LoadedModule {
    std::string image_path;
    std::string module_name;  // the file name of the image
    uintptr_t base = 0;
    size_t size = 0;
    uintptr_t load_bias = 0;  // added to the addresses the image's own tables give
};
std::vector<LoadedModule> ListLoadedModules();

// The module holding `address`; false when none does.
bool FindModule(uintptr_t address, LoadedModule& module);

struct SymbolInfo {
    std::string raw_name;     // as the image stores it
    std::string name;         // demangled, without its parameter list
    std::string declaration;  // demangled in full
    long displacement = 0;    // address - symbol start
};
// The exported symbols first, then the image's own symbol table. False when no symbol covers the
// address.
bool LookupSymbol(uintptr_t address, SymbolInfo& symbol);

// The program counters of a stack, the first being `instruction_pointer`, following the chain of
// saved frame pointers from `frame_pointer`. Ends at a return address of 0, an unreadable frame or
// a chain that does not climb the stack. Never faults.
std::vector<uintptr_t> WalkStack(uintptr_t instruction_pointer, uintptr_t frame_pointer, size_t max_frames);

// The file name of the running program (without its folder); empty when it cannot be had.
std::string ProgramFileName();

}  // namespace platform
