// The client's compiled shader files, assembled from Direct3D 9 shader assembly: 32 skinning vertex
// shaders "Shader/skinmesh%d.bin", 24 effect vertex shaders "Shader/vseffect%d.bin" and 9 effect
// pixel shaders "Shader/pseffect%d.bin", with the input layouts and constant registers the drawing
// code uses. The sample program folder and the tests write the same files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

struct ShaderFile {
    std::string path;  // game path, '/' separators
    std::vector<uint8_t> bytes;
};

// All 65 files; false with the assembler's message when a source does not assemble.
bool BuildClientShaders(std::vector<ShaderFile>& out, std::string* error = nullptr);
bool WriteClientShaders(const std::filesystem::path& folder);

// A vs_1_1 shader file whose first instruction was overwritten by a comment header, so that what
// follows writes oT768: a corrupt file as it was found in a program folder.
std::vector<uint8_t> DamagedShaderFile();

// The bytecode of one shader source (vs_x_x / ps_x_x text); empty when it does not assemble.
std::vector<uint8_t> AssembleShaderFile(const std::string& source);

}  // namespace test_support
