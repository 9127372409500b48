// Compiled shader files ("Shader\skinmesh%d.bin", "vseffect%d.bin", "pseffect%d.bin") as the device
// takes them: the bytecode check, then, for what it accepts, the translation to GLSL. Nothing the
// check lets through may make the translator read what it never filled.
//
// Input: byte 0 bit 0 says pixel shader; the rest is the file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_seeds.h"
#include "platform/gfx/gl/gl_shader_translation.h"
#include "platform/gfx/shader_bytecode.h"
#include "support/writers/shader_writers.h"

namespace {

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    std::vector<test_support::ShaderFile> files;
    if (!test_support::BuildClientShaders(files)) std::abort();
    for (const test_support::ShaderFile& file : files) {
        std::vector<uint8_t> seed{static_cast<uint8_t>(file.path.find("pseffect") != std::string::npos)};
        seed.insert(seed.end(), file.bytes.begin(), file.bytes.end());
        seeds.push_back(std::move(seed));
    }
    std::vector<uint8_t> damaged{0};
    for (uint8_t b : test_support::DamagedShaderFile()) damaged.push_back(b);
    seeds.push_back(std::move(damaged));
    for (const char* source : {"ps_1_4\ntexld r0, t0\ntexcrd r1.xyz, t5\nphase\ntexld r2, r0\nmov r0, r2\n",
                               "ps_1_1\ntex t0\ntexm3x2pad t1, t0\ntexm3x2tex t2, t0\nmul r0, t2, v0\n",
                               "vs_1_1\ndcl_position v0\ndcl_color v1\nmov a0.x, v1.x\nmov oPos, v0\n"
                               "mov oFog, v1.x\nmov oT7, v1\n"}) {
        std::vector<uint8_t> seed{static_cast<uint8_t>(source[0] == 'p')};
        std::vector<uint8_t> bytes = test_support::AssembleShaderFile(source);
        seed.insert(seed.end(), bytes.begin(), bytes.end());
        seeds.push_back(std::move(seed));
    }
    return seeds;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool pixel = (data[0] & 1) != 0;
    // The file as the device sees it: whole words in a buffer of its size.
    std::vector<DWORD> words((size - 1) / sizeof(DWORD));
    if (!words.empty()) std::memcpy(words.data(), data + 1, words.size() * sizeof(DWORD));
    std::string error;
    const size_t length = platform::gfx::CheckShaderBytecode(words.data(), words.size(), pixel, &error);
    if (length == 0) {
        if (error.empty()) std::abort();  // every refusal says why
        return 0;
    }
    if (length > words.size() || words[length - 1] != 0x0000FFFF) std::abort();
    words.resize(length);
    auto translation = platform::gfx::gl::TranslateShader(words, pixel, error);
    if (translation == nullptr) return 0;
    for (const platform::gfx::gl::ShaderInput& input : translation->inputs) {
        if (input.usage < 0 || input.usage > 13 || input.name.empty()) std::abort();
    }
    return 0;
}
