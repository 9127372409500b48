#include "support/writers/shader_writers.h"

#include <cstring>

#include "platform/gfx/shader_assembler.h"
#include "support/writers.h"

namespace test_support {
namespace {

using platform::gfx::ShaderConstantArray;

// Vertex-shader constant registers shared by the skinned and static mesh shaders:
//   c1 light direction, c2..c5 view x projection (transposed), c6 eye position, c7 colour term,
//   c8 diffuse colour, c9.. the bone palette (three rows a bone, 40 bones) or, for static meshes,
//   the first three rows of the transposed world matrix, c88 flat colour, c95 fog (start, end,
//   1 / (end - start)), c96 the shaders' own numbers.
constexpr unsigned kPaletteFirst = 9;
constexpr unsigned kPaletteRegisters = 40 * 3;

const char* const kComponents = "xyzw";

std::string Component(int i) {
    return std::string(1, kComponents[i]);
}

// Fog from the eye distance of the world position in r1.
const char* const kDistanceFog =
    "add r9.xyz, c6, -r1\n"
    "dp3 r9.x, r9, r9\n"
    "rsq r9.x, r9.x\n"
    "rcp r9.x, r9.x\n"
    "add r9.x, c95.y, -r9.x\n"
    "mul oFog, r9.x, c95.z\n";

// Skinning shader with `influences` bones a vertex (1..4) for shader mode `mode` (0..7): mode 2
// draws the flat shadow colour, the others light the vertex with light c1 (modes 4 to 7 over the
// ambient colour c92); modes 6 and 7 pass the coordinates on for a second (glow) texture.
std::string SkinShader(int influences, int mode) {
    std::string s = "vs_2_0\n";
    s += "def c96, 3.0, 1.0, 0.0, 0.0\n";
    s += "dcl_position v0\n";
    if (influences > 1) s += "dcl_blendweight v1\n";
    s += "dcl_blendindices v2\n";
    s += "dcl_normal v3\n";
    s += "dcl_texcoord v4\n";
    s += "mul r0, v2, c96.x\n";
    s += "mov r5.x, c96.y\n";
    for (int i = 0; i < influences; ++i) {
        const std::string c = Component(i);
        s += "mova a0.x, r0." + c + "\n";
        s += "dp4 r3.x, v0, c9[a0.x]\n";
        s += "dp4 r3.y, v0, c10[a0.x]\n";
        s += "dp4 r3.z, v0, c11[a0.x]\n";
        s += "dp3 r4.x, v3, c9[a0.x]\n";
        s += "dp3 r4.y, v3, c10[a0.x]\n";
        s += "dp3 r4.z, v3, c11[a0.x]\n";
        std::string weight = "r5.x";
        if (i < influences - 1) {
            weight = "v1." + c;
            s += "add r5.x, r5.x, -v1." + c + "\n";
        }
        if (i == 0) {
            s += "mul r1.xyz, r3, " + weight + "\n";
            s += "mul r2.xyz, r4, " + weight + "\n";
        } else {
            s += "mad r1.xyz, r3, " + weight + ", r1\n";
            s += "mad r2.xyz, r4, " + weight + ", r2\n";
        }
    }
    s += "mov r1.w, c96.y\n";
    s += "dp4 oPos.x, r1, c2\n";
    s += "dp4 oPos.y, r1, c3\n";
    s += "dp4 oPos.z, r1, c4\n";
    s += "dp4 oPos.w, r1, c5\n";
    s += "mov oT0.xy, v4\n";
    if (mode == 2) {
        s += "mov oD0, c88\n";
        return s;
    }
    s += "dp3 r6.x, r2, r2\n";
    s += "rsq r6.x, r6.x\n";
    s += "mul r2.xyz, r2, r6.x\n";
    s += "dp3 r7.x, r2, c1\n";
    s += "max r7.x, r7.x, c96.z\n";
    s += "mad r8, c8, r7.x, c7\n";
    // The character modes add the part's ambient colour (c92).
    if (mode >= 4) s += "add r8.xyz, r8, c92\n";
    s += "mov r8.w, c8.w\n";
    s += "mov oD0, r8\n";
    if (mode == 6 || mode == 7) s += "mov oT1.xy, v4\n";
    s += kDistanceFog;
    return s;
}

// Static meshes: world rows c9..c11, lit by c1 with colours c7 and c8.
std::string StaticShader() {
    return "vs_1_1\n"
           "def c96, 1.0, 0.0, 0.0, 0.0\n"
           "dcl_position v0\n"
           "dcl_normal v3\n"
           "dcl_texcoord0 v4\n"
           "dcl_texcoord1 v5\n"
           "dp4 r1.x, v0, c9\n"
           "dp4 r1.y, v0, c10\n"
           "dp4 r1.z, v0, c11\n"
           "mov r1.w, c96.x\n"
           "dp4 oPos.x, r1, c2\n"
           "dp4 oPos.y, r1, c3\n"
           "dp4 oPos.z, r1, c4\n"
           "dp4 oPos.w, r1, c5\n"
           "dp3 r2.x, v3, c9\n"
           "dp3 r2.y, v3, c10\n"
           "dp3 r2.z, v3, c11\n"
           "dp3 r6.x, r2, r2\n"
           "rsq r6.x, r6.x\n"
           "mul r2.xyz, r2, r6.x\n"
           "dp3 r7.x, r2, c1\n"
           "max r7.x, r7.x, c96.y\n"
           "mul r8, r7.x, c8\n"
           "add r8.xyz, r8, c7\n"
           "mov oD0, r8\n"
           "mov oT0.xy, v4\n"
           "mov oT1.xy, v5\n" +
           std::string(kDistanceFog);
}

// The start both coloured static-mesh shaders share: the position through the world rows c9..c11
// and the view-projection rows c2..c5.
constexpr const char* kColouredMeshHead =
    "vs_1_1\n"
    "def c96, 1.0, 0.0, 0.0, 0.0\n"
    "dcl_position v0\n"
    "dcl_color v1\n"
    "dcl_texcoord0 v4\n"
    "dcl_texcoord1 v5\n"
    "dp4 r1.x, v0, c9\n"
    "dp4 r1.y, v0, c10\n"
    "dp4 r1.z, v0, c11\n"
    "mov r1.w, c96.x\n"
    "dp4 oPos.x, r1, c2\n"
    "dp4 oPos.y, r1, c3\n"
    "dp4 oPos.z, r1, c4\n"
    "dp4 oPos.w, r1, c5\n";

// Static meshes that carry their own vertex colour: as it stands (the blended and particle-like
// modes), or times the material's diffuse colour c8 (the coloured mode).
std::string ColouredShader(bool bLitByMaterial) {
    return std::string(kColouredMeshHead) + (bLitByMaterial ? "mul oD0, v1, c8\n" : "mov oD0, v1\n") +
           "mov oT0.xy, v4\n"
           "mov oT1.xy, v5\n" +
           std::string(kDistanceFog);
}

// Reflecting water: c2..c5 the rows of world x view x projection and c8..c11 the rows of the
// reflection texture matrix, as they stand (a row vector times them); c20 and c21 the two scroll
// offsets. The bump picture takes the scrolled first set (oT0), the reflection the projected
// position (oT1, divided per pixel), the vertex colour its alpha.
std::string WaterShader() {
    return "vs_1_1\n"
           "dcl_position v0\n"
           "dcl_color v1\n"
           "dcl_texcoord v4\n"
           "mul r1, v0.x, c2\n"
           "mad r1, v0.y, c3, r1\n"
           "mad r1, v0.z, c4, r1\n"
           "add oPos, c5, r1\n"
           "mul r2, v0.x, c8\n"
           "mad r2, v0.y, c9, r2\n"
           "mad r2, v0.z, c10, r2\n"
           "add oT1, c11, r2\n"
           "add oT0.xy, v4, c20\n"
           "add oT2.xy, v4, c21\n"
           "mov oD0, v1\n";
}

// The sky: c9..c11 the world rows, c2..c5 view x projection, c0.x 1.0, c30..c32 the texture
// rows (identity), c12 the colour (its alpha the dome's cross-fade weight).
std::string SkyShader() {
    return "vs_1_1\n"
           "dcl_position v0\n"
           "dcl_texcoord0 v4\n"
           "dp4 r1.x, v0, c9\n"
           "dp4 r1.y, v0, c10\n"
           "dp4 r1.z, v0, c11\n"
           "mov r1.w, c0.x\n"
           "dp4 oPos.x, r1, c2\n"
           "dp4 oPos.y, r1, c3\n"
           "dp4 oPos.z, r1, c4\n"
           "dp4 oPos.w, r1, c5\n"
           "mov r2, c0.yyyy\n"
           "mov r2.xy, v4\n"
           "mov r2.z, c0.x\n"
           "dp4 oT0.x, r2, c30\n"
           "dp4 oT0.y, r2, c31\n"
           "dp4 oT0.z, r2, c32\n"
           "mov oD0, c12\n";
}

// The blended modes as mesh effects draw them: the vertex colour times the effect colour c12, the
// coordinates through the texture matrix rows c30..c31 and moved by the scroll c0.yz.
std::string EffectColourShader() {
    return std::string(kColouredMeshHead) +
           "mul oD0, v1, c12\n"
           "mov r2, c96.yyyy\n"
           "mov r2.xy, v4\n"
           "mov r2.z, c96.x\n"
           "dp4 r3.x, r2, c30\n"
           "dp4 r3.y, r2, c31\n"
           "add oT0.xy, r3, c0.yzzz\n"
           "mov oT1.xy, v5\n" +
           std::string(kDistanceFog);
}

// The selected light-mapped mode: its own colour, the coordinates moved by the scroll c80.
std::string ScrolledShader() {
    std::string s = ColouredShader(false);
    const std::string plain = "mov oT0.xy, v4\n";
    s.replace(s.find(plain), plain.size(), "add oT0.xy, v4, c80\n");
    return s;
}

std::string EffectVertexShader(int n) {
    if (n == 4) return ColouredShader(true);
    if (n == 7) return SkyShader();
    if (n == 19) return WaterShader();
    if (n == 15) return ScrolledShader();
    if (n == 6 || n == 17 || n == 23) return EffectColourShader();
    return StaticShader();
}

// Pixel shaders: c0 the glow or tint colour, c1 its strength.
std::string EffectPixelShader(int n) {
    switch (n) {
        case 1:  // weapon glow: textured, lit, plus the glow colour
        case 4:  // skinned glow
            return "ps_1_1\n"
                   "tex t0\n"
                   "mul r0, t0, v0\n"
                   "mul r1, c0, c1\n"
                   "add r0.rgb, r0, r1\n";
        case 2:  // blur pass: the mean of four samples
            return "ps_1_1\n"
                   "def c7, 0.25, 0.25, 0.25, 0.25\n"
                   "tex t0\n"
                   "tex t1\n"
                   "tex t2\n"
                   "tex t3\n"
                   "mul r0, t0, c7\n"
                   "mad r0, t1, c7, r0\n"
                   "mad r0, t2, c7, r0\n"
                   "mad r0, t3, c7, r0\n";
        case 3:  // glow composition: the picture plus the blurred glow
            return "ps_1_1\n"
                   "tex t0\n"
                   "tex t1\n"
                   "mad_sat r0, t1, c1, t0\n";
        case 5:  // second skinned glow: a glow texture over the lit texture
            return "ps_1_1\n"
                   "tex t0\n"
                   "tex t1\n"
                   "mul r0, t0, v0\n"
                   "mul r1, t1, c0\n"
                   "mad r0.rgb, r1, c1, r0\n";
        case 6:  // warm-tinted composition
            return "ps_1_1\n"
                   "def c7, 1.0, 0.9, 0.75, 1.0\n"
                   "tex t0\n"
                   "tex t1\n"
                   "add_sat r0, t0, t1\n"
                   "mul r0, r0, c7\n";
        case 8:  // two textures multiplied, lit
            return "ps_1_1\n"
                   "tex t0\n"
                   "tex t1\n"
                   "mul r0, t0, t1\n"
                   "mul r0, r0, v0\n";
        case 9:  // custom-tinted composition
            return "ps_1_1\n"
                   "tex t0\n"
                   "tex t1\n"
                   "mul r1, t1, c0\n"
                   "add_sat r0, t0, r1\n";
        default:  // 7: textured and lit
            return "ps_1_1\n"
                   "tex t0\n"
                   "mul r0, t0, v0\n";
    }
}

std::vector<uint8_t> Bytes(const std::vector<uint32_t>& tokens) {
    std::vector<uint8_t> bytes(tokens.size() * 4);
    if (!tokens.empty()) std::memcpy(bytes.data(), tokens.data(), bytes.size());
    return bytes;
}

}  // namespace

std::vector<uint8_t> AssembleShaderFile(const std::string& source) {
    std::vector<uint32_t> tokens;
    if (!platform::gfx::AssembleShader(source, tokens)) return {};
    return Bytes(tokens);
}

bool BuildClientShaders(std::vector<ShaderFile>& out, std::string* error) {
    out.clear();
    const ShaderConstantArray palette[] = {{"palette", kPaletteFirst, kPaletteRegisters}};
    auto add = [&](std::string path, const std::string& source, std::span<const ShaderConstantArray> arrays) {
        std::vector<uint32_t> tokens;
        std::string message;
        if (!platform::gfx::AssembleShader(source, tokens, &message, arrays)) {
            if (error) *error = path + ": " + message;
            return false;
        }
        out.push_back(ShaderFile{std::move(path), Bytes(tokens)});
        return true;
    };
    // Skinning shader n is for (n - 1) % 4 + 1 influences in shader mode (n - 1) / 4.
    for (int n = 1; n <= 32; ++n) {
        if (!add("Shader/skinmesh" + std::to_string(n) + ".bin", SkinShader((n - 1) % 4 + 1, (n - 1) / 4),
                 palette))
            return false;
    }
    for (int n = 1; n <= 24; ++n) {
        if (!add("Shader/vseffect" + std::to_string(n) + ".bin", EffectVertexShader(n), {})) return false;
    }
    for (int n = 1; n <= 9; ++n) {
        if (!add("Shader/pseffect" + std::to_string(n) + ".bin", EffectPixelShader(n), {})) return false;
    }
    return true;
}

std::vector<uint8_t> DamagedShaderFile() {
    const std::vector<uint32_t> tokens = {
        0xfffe0101, 0x000afffe, 0x90e40000, 0xe0e40005, 0x00000009, 0xc0040000, 0x90e40000, 0xa0e40106,
        0x00000009, 0xc0080000, 0x90e40000, 0xa0e40007, 0x00000002, 0xe0000300, 0x90e40004, 0xa0e40000,
        0x00000002, 0xe0030001, 0xc0010004, 0xa0e40000, 0x00000002, 0xe0030002, 0x90e40004, 0xa0e40002,
        0x00000002, 0xe0030003, 0x90e40004, 0xa0e40003, 0x0000ffff};
    return Bytes(tokens);
}

bool WriteClientShaders(const std::filesystem::path& folder) {
    std::vector<ShaderFile> files;
    if (!BuildClientShaders(files)) return false;
    for (const ShaderFile& file : files) {
        if (!WriteFileBytes(folder, file.path, file.bytes)) return false;
    }
    return true;
}

}  // namespace test_support
