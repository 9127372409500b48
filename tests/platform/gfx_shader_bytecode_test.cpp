// The check of compiled shaders before the device or its translator reads them: what each shader
// model the device offers may hold, and the damaged files that are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/gfx/shader_assembler.h"
#include "platform/gfx/shader_bytecode.h"
#include "support/gfx_devices.h"
#include "support/writers/shader_writers.h"

namespace {

using platform::gfx::CheckShaderBytecode;

constexpr DWORD kEnd = 0x0000FFFF;

// Parameter tokens: register type split over bits 28-30 and 11-12, number in bits 0-10.
DWORD Register(int type, int number, DWORD middle) {
    return 0x80000000u | (static_cast<DWORD>(type & 7) << 28) | (static_cast<DWORD>(type & 0x18) << 8) |
           middle | static_cast<DWORD>(number);
}
DWORD Dst(int type, int number) {
    return Register(type, number, 0xFu << 16);
}
DWORD Src(int type, int number) {
    return Register(type, number, 0xE4u << 16);
}
constexpr int kTemp = 0, kInput = 1, kConst = 2, kAddr = 3, kTexCoordOut = 6, kSampler = 10;

std::vector<DWORD> Assembled(const char* source) {
    std::vector<uint32_t> tokens;
    std::string error;
    EXPECT_TRUE(platform::gfx::AssembleShader(source, tokens, &error)) << error << "\n" << source;
    return {tokens.begin(), tokens.end()};
}

// Sources that use what each model offers: declarations, definitions, relative addressing, flow
// control, the texture-addressing families, co-issue and the ps_1_4 phase.
TEST(GfxShaderBytecode, EveryModelTheDeviceOffersIsAcceptedWhole) {
    const char* const sources[] = {
        "vs_1_1\ndef c95, 1.0, 0.5, 0.0, 2.0\ndcl_position v0\ndcl_normal v3\ndcl_texcoord v7\n"
        "dcl_color v15\nmov a0.x, v7.x\nm4x4 oPos, v0, c2\nmov r11, c255\nexpp r1, v0.x\n"
        "logp r2, v0.y\nlit r3, v3\nmov oFog, r1.x\nmov oPts, r1.x\nmov oD1, v15\nmov oT7, v7\n",
        "vs_2_0\ndefi i0, 4, 0, 1, 0\ndefb b3, true\ndcl_position v0\ndcl_blendindices v2\n"
        "dcl_texcoord3 v4\nmova a0.x, v2.x\ndp4 oPos.x, v0, c9[a0.x]\nmov r0, c255\nrep i0\n"
        "add r0, r0, c1\nendrep\nif b3\nsincos r1.xy, r0.x, c10, c11\nendif\nloop aL, i0\n"
        "add r0, r0, c[aL + 20]\nendloop\ncall l2\nmov oT0, r0\nret\nlabel l2\nnrm r2.xyz, r0\nret\n",
        "ps_1_1\ndef c7, 1, 1, 1, 1\ntex t0\ntexcrd t1\ntexm3x2pad t2, t0\ntexm3x2tex t3, t0\n"
        "mul r0, t0, v0\n+mov r0.a, t1.a\ncnd r1, r0.a, t3, c7\nmov r0, r1\n",
        "ps_1_3\ntex t0\ntexm3x2pad t1, t0\ntexm3x2depth t2, t0\ncmp r0, t0, v0, v1\n",
        "ps_1_4\ndef c0, 0.5, 0.5, 0.5, 0.5\ntexld r0, t0\ntexcrd r1.xyz, t5\nphase\ntexld r2, r0\n"
        "bem r3.xy, r0, r1\nmov r0, r2\n",
        "ps_2_0\ndcl t0.xy\ndcl v1\ndcl_2d s0\ndcl_cube s15\ntexld r0, t0, s0\ntexldp r1, t0, s15\n"
        "dp2add r2, r0, r1, c31.x\ntexkill t0\nmov oC0, r2\nmov oDepth, r2.x\n",
    };
    for (const char* source : sources) {
        SCOPED_TRACE(source);
        std::vector<DWORD> tokens = Assembled(source);
        ASSERT_FALSE(tokens.empty());
        bool pixel = (tokens[0] >> 16) == 0xFFFF;
        std::string error;
        EXPECT_EQ(CheckShaderBytecode(tokens.data(), tokens.size(), pixel, &error), tokens.size()) << error;
        // Whatever follows the end token is not read.
        tokens.push_back(0xDEADBEEF);
        EXPECT_EQ(CheckShaderBytecode(tokens.data(), tokens.size(), pixel), tokens.size() - 1);
    }
}

TEST(GfxShaderBytecode, DamagedShadersAreRefusedWithTheReason) {
    const DWORD vs11 = 0xFFFE0101, vs20 = 0xFFFE0200, ps11 = 0xFFFF0101, ps20 = 0xFFFF0200;
    // The file whose translation came back with attributes nobody had filled.
    const std::vector<uint8_t> file = test_support::DamagedShaderFile();
    std::vector<DWORD> damaged_file(file.size() / 4);
    std::memcpy(damaged_file.data(), file.data(), file.size());
    struct Case {
        const char* name;
        std::vector<DWORD> tokens;
        bool pixel;
        const char* reason;
    };
    const Case cases[] = {
        {"the damaged effect shader", damaged_file, false, "destination register out of range"},
        {"vs_3_0", {0xFFFE0300, kEnd}, false, "version token"},
        {"ps_3_0", {0xFFFF0300, kEnd}, true, "version token"},
        {"vs_1_0", {0xFFFE0100, kEnd}, false, "version token"},
        {"a pixel shader as a vertex shader", {ps11, kEnd}, false, "version token"},
        {"no end token", {vs11, 0x00000001, Dst(kTemp, 0), Src(kInput, 0)}, false, "no end token"},
        {"a comment past the end", {vs11, 0x0005FFFE, 1, 2, kEnd}, false, "comment runs past the end"},
        {"operands past the end", {vs11, 0x00000004, Dst(kTemp, 0), Src(kInput, 0)}, false, "past the end"},
        {"an unknown opcode", {vs11, 0x00000FF0, Dst(kTemp, 0), kEnd}, false, "unknown opcode"},
        {"a pixel opcode in a vertex shader",
         {vs11, 0x00000047, Dst(kTemp, 0), Src(kInput, 0), kEnd},
         false,
         "not part of this shader model"},
        {"lrp in vs_1_1",
         {vs11, 18, Dst(kTemp, 0), Src(kInput, 0), Src(kInput, 1), Src(kInput, 2), kEnd},
         false,
         "not part of this shader model"},
        {"a parameter instead of an instruction", {vs11, Src(kInput, 0), kEnd}, false, "parameter"},
        {"r12 in vs_2_0",
         {vs20, 0x02000001, Dst(kTemp, 12), Src(kInput, 0), kEnd},
         false,
         "destination register out of range"},
        {"oT8",
         {vs11, 0x00000001, Dst(kTexCoordOut, 8), Src(kInput, 0), kEnd},
         false,
         "destination register out of range"},
        {"c256",
         {vs11, 0x00000001, Dst(kTemp, 0), Src(kConst, 256), kEnd},
         false,
         "source register out of range"},
        {"c8 in ps_1_1",
         {ps11, 0x00000001, Dst(kTemp, 0), Src(kConst, 8), kEnd},
         true,
         "source register out of range"},
        {"r2 in ps_1_1",
         {ps11, 0x00000001, Dst(kTemp, 2), Src(kConst, 0), kEnd},
         true,
         "destination register out of range"},
        {"a constant written",
         {vs11, 0x00000001, Dst(kConst, 0), Src(kInput, 0), kEnd},
         false,
         "destination register out of range"},
        {"a length that does not match",
         {vs20, 0x03000001, Dst(kTemp, 0), Src(kInput, 0), kEnd},
         false,
         "instruction length"},
        {"a declaration usage past the last",
         {vs11, 0x0000001F, 0x8000000E, Dst(kInput, 0), kEnd},
         false,
         "usage out of range"},
        {"a sampler of no texture type",
         {ps20, 0x0200001F, 0x80000000, Dst(kSampler, 0), kEnd},
         true,
         "texture type"},
        {"a relative address that is no register",
         {vs20, 0x03000001, Dst(kTemp, 0), Src(kConst, 0) | (1u << 13), 0x00000001, kEnd},
         false,
         "relative address"},
        {"relative addressing of an input",
         {vs11, 0x00000001, Dst(kTemp, 0), Src(kInput, 0) | (1u << 13), kEnd},
         false,
         "relative addressing"},
        {"an unknown source modifier",
         {vs11, 0x00000001, Dst(kTemp, 0), Src(kInput, 0) | (14u << 24), kEnd},
         false,
         "source modifier"},
        {"a predicated instruction",
         {vs20, 0x12000001, Dst(kTemp, 0), Src(kInput, 0), kEnd},
         false,
         "predicated"},
        {"a phase marker outside ps_1_4", {ps11, 0x0000FFFD, kEnd}, true, "phase"},
        {"a0 written in a pixel shader",
         {ps11, 0x00000001, Dst(kAddr, 4), Src(kConst, 0), kEnd},
         true,
         "destination register out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(CheckShaderBytecode(c.tokens.data(), c.tokens.size(), c.pixel, &error), 0u);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    EXPECT_EQ(CheckShaderBytecode(nullptr, 4, false), 0u);
    EXPECT_EQ(CheckShaderBytecode(damaged_file.data(), 0, false), 0u);
}

// A vs_1_1 shader whose comment holds a constant table: one constant, a structure of one float4
// member. Offsets count in bytes from the table's first word, the one after "CTAB".
struct TableShader {
    TableShader() {
        // Header: size, creator, version, constant count, records, flags, target.
        Add({28, 88, 0xFFFE0101, 1, 28, 0, 92});
        // At 28, "m": float4 registers from c0, one of them, type at 48, no default.
        Add({88, 2, 1, 48, 0});
        // At 48, a structure of one member listed at 64; at 64, the member "m" of the type at 72.
        Add({0x00000005, 0x00010001, 0x00010001, 64});
        Add({88, 72});
        // At 72, a float4 vector; at 88, "m" and "vs_1_1".
        Add({0x00030001, 0x00040001, 0x00000001, 0});
        Add({0x0000006D, 0x315F7376, 0x0000315F});
        tokens[1] = 0xFFFEu | static_cast<DWORD>(tokens.size() - 2) << 16;
        tokens.push_back(kEnd);
    }
    void Add(std::initializer_list<DWORD> words) { tokens.insert(tokens.end(), words); }
    DWORD& At(size_t byte) { return tokens[kTable + byte / 4]; }

    static constexpr size_t kTable = 3;
    std::vector<DWORD> tokens{0xFFFE0101, 0, 0x42415443};
};

// The translator follows a constant table's offsets as they stand: every one has to stay inside its
// comment, whatever wraps around 32 bits, and structure types may not refer back to themselves.
TEST(GfxShaderBytecode, ConstantTablesStayInsideTheirComment) {
    TableShader whole;
    ASSERT_EQ(CheckShaderBytecode(whole.tokens.data(), whole.tokens.size(), false), whole.tokens.size());
    struct Case {
        const char* name;
        size_t byte;
        DWORD value;
        const char* reason;
    } cases[] = {
        {"a header of another size", 0, 32, "header size"},
        {"a creator past the table", 4, 100, "name outside"},
        {"a target that wraps", 24, 0xFFFFFFFF, "name outside"},
        {"records past the table", 12, 4, "records outside"},
        {"a record count that wraps", 12, 0x0CCCCCCD, "records outside"},
        {"a constant name past the table", 28, 0x7FFFFFFF, "constant name outside"},
        {"an unknown register set", 32, 0x00000004, "register set"},
        {"a type past the table", 40, 96, "type outside"},
        {"members listed past the table", 60, 0xFFFFFFFC, "type outside"},
        {"a member type past the table", 68, 0xFFFFFFF8, "type outside"},
        {"a structure that is its own member", 68, 48, "type outside"},
        {"a default value past the table", 44, 100, "default outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableShader shader;
        shader.At(c.byte) = c.value;
        std::string error;
        EXPECT_EQ(CheckShaderBytecode(shader.tokens.data(), shader.tokens.size(), false, &error), 0u);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// The devices take only what the check accepts, so the translator never sees the rest.
TEST(GfxShaderBytecode, TheDevicesRefuseWhatTheCheckRefuses) {
    auto* device = test_support::MakeRecordingDevice();
    const DWORD out_of_range[] = {0xFFFE0101, 0x00000001, Dst(kTexCoordOut, 768), Src(kInput, 0), kEnd};
    IDirect3DVertexShader9* shader = nullptr;
    EXPECT_EQ(device->CreateVertexShader(out_of_range, &shader), D3DERR_INVALIDCALL);
    EXPECT_EQ(shader, nullptr);
    // A definition's literal that reads like the end token is not taken for it.
    const DWORD literal[] = {0xFFFE0101, 0x00000051, Dst(kConst, 0), kEnd, kEnd, kEnd, kEnd, kEnd};
    ASSERT_EQ(device->CreateVertexShader(literal, &shader), D3D_OK);
    UINT size = 0;
    ASSERT_EQ(shader->GetFunction(nullptr, &size), D3D_OK);
    EXPECT_EQ(size, sizeof literal);
    shader->Release();
    device->Release();
}

}  // namespace
