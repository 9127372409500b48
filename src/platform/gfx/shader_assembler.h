// Direct3D 9 shader assembly (vs_1_1 .. vs_3_0, ps_1_1 .. ps_3_0 text) to the bytecode that
// CreateVertexShader and CreatePixelShader take, through MojoShader's assembler. For the tools
// that write the client's compiled shader files and for tests that need a shader.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gfx {

// A run of float constant registers that the shader indexes through the address register. The
// bytecode describes it in its constant table, which the GLSL translation needs for such indexing.
struct ShaderConstantArray {
    const char* name;
    unsigned first_register;
    unsigned count;
};

// The bytecode as little-endian 32-bit tokens, version token first, end token last. False with
// the assembler's first message (and its line) in `error` when the text does not assemble.
bool AssembleShader(std::string_view source, std::vector<uint32_t>& tokens, std::string* error = nullptr,
                    std::span<const ShaderConstantArray> arrays = {});

// The same as bytes. Vertex shaders get a constant table naming the whole float register file,
// so that relatively addressed constants (c[a0.x + n]) translate; the assembler writes relative
// addressing only from vs_2_0 on.
bool AssembleShader(std::string_view source, std::vector<uint8_t>& bytecode, std::string* error);

}  // namespace platform::gfx
