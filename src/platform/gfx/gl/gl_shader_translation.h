// The game's compiled vertex and pixel shaders (Direct3D 9 bytecode) as GLSL, translated by
// MojoShader. Translation is pure CPU work and happens when the shader object is made; the device
// wraps the GLSL with its own entry point (the Direct3D clip-space conventions, fog and clip
// planes, alpha test) when it links a program.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/win_types.h"

namespace platform::gfx::gl {

// Registers a range of uniform-array slots reads: `count` consecutive registers from `first`.
struct RegisterRun {
    int first = 0;
    int count = 1;
};

// A value of a register defined inside the shader (def/defi/defb) that a relatively addressed
// array must carry in place of the register file's value.
struct SlotOverride {
    int slot = 0;
    std::array<float, 4> f{};
    std::array<int, 4> i{};
};

struct ShaderInput {
    std::string name;
    int usage = 0;  // D3DDECLUSAGE
    int index = 0;
};

struct ShaderTranslation {
    bool pixel = false;
    int major = 0, minor = 0;
    uint32_t serial = 0;  // unique per translation, the program cache's key
    // GLSL with its entry point renamed to vs_main / ps_main.
    std::string source;
    // Slots of the uniform arrays <prefix>_uniforms_vec4 / _ivec4 / _bool, in slot order.
    std::vector<RegisterRun> float_runs, int_runs, bool_runs;
    std::vector<SlotOverride> float_overrides, int_overrides, bool_overrides;
    int float_slots = 0, int_slots = 0, bool_slots = 0;  // array lengths as declared
    std::vector<ShaderInput> inputs;                     // vertex shaders: attribute names
    std::vector<int> samplers;                           // sampler registers read
    // Legacy bump mapping (texbem/texbeml): the sampler and the vec4 slot of its matrix; the
    // luminance scale and offset follow in the next slot.
    std::vector<std::pair<int, int>> texbem_slots;
    std::string fog_output;  // the fog output's name when the vertex shader writes one
};

// Translates tokens (version token to end token, as the device keeps them). Null with `error` set
// when MojoShader refuses the bytecode or cannot express it in GLSL.
std::shared_ptr<const ShaderTranslation> TranslateShader(const std::vector<DWORD>& tokens, bool pixel,
                                                         std::string& error);

}  // namespace platform::gfx::gl
