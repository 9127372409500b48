// Direct3D 9 shader assembly to bytecode, for the tools that write shader files and for tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gfx {

// Assembles `source` (vs_1_1 .. vs_3_0, ps_1_1 .. ps_3_0) into bytecode. Vertex shaders get a
// constant table naming the whole float register file, so that relatively addressed constants
// (c[a0.x + n]) translate; the assembler writes relative addressing only from vs_2_0 on.
// False with a message in `error` (when given) on any assembly error.
bool AssembleShader(std::string_view source, std::vector<uint8_t>& bytecode, std::string* error);

}  // namespace platform::gfx
