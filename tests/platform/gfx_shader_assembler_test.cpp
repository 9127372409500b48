// Shader assembly to Direct3D 9 bytecode, and the devices taking it.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gfx/shader_assembler.h"
#include "support/gfx_devices.h"

namespace {

using platform::gfx::AssembleShader;

// Each source goes through the assembler, then its tokens go to the recording device as a vertex
// or pixel shader, so both the framing of the bytecode and its acceptance are checked.
TEST(GfxShaderAssembler, SourcesBecomeBytecodeTheDevicesTake) {
    struct Case {
        const char* source;
        // The high half tells the shader kind, 0xFFFE for vertex and 0xFFFF for pixel; the low
        // half holds major and minor, so vs_2_0 gives 0xFFFE0200.
        uint32_t version;
        bool pixel;
    };
    const Case cases[] = {
        {"vs_1_1\ndcl_position v0\nmov oPos, v0\n", 0xFFFE0101, false},
        {"vs_2_0\ndcl_position v0\ndp4 oPos.x, v0, c2\ndp4 oPos.y, v0, c3\ndp4 oPos.z, v0, c4\n"
         "dp4 oPos.w, v0, c5\n",
         0xFFFE0200, false},
        {"ps_1_1\ntex t0\nmul r0, t0, v0\n", 0xFFFF0101, true},
    };
    auto* device = test_support::MakeRecordingDevice();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        std::vector<uint32_t> tokens;
        std::string error;
        ASSERT_TRUE(AssembleShader(c.source, tokens, &error)) << error;
        // This has to stop the test, because front() and back() are undefined on an empty vector.
        ASSERT_GE(tokens.size(), 2u);
        EXPECT_EQ(tokens.front(), c.version);
        EXPECT_EQ(tokens.back(), 0x0000FFFFu);
        if (c.pixel) {
            IDirect3DPixelShader9* shader = nullptr;
            ASSERT_EQ(device->CreatePixelShader(reinterpret_cast<const DWORD*>(tokens.data()), &shader),
                      D3D_OK);
            shader->Release();
        } else {
            IDirect3DVertexShader9* shader = nullptr;
            ASSERT_EQ(device->CreateVertexShader(reinterpret_cast<const DWORD*>(tokens.data()), &shader),
                      D3D_OK);
            shader->Release();
        }
    }
    device->Release();
}

TEST(GfxShaderAssembler, TextThatDoesNotAssembleIsRefusedWithTheMessage) {
    // Filled beforehand, so that the empty check below proves a failed call discards old tokens.
    std::vector<uint32_t> tokens{1, 2, 3};
    std::string error;
    EXPECT_FALSE(AssembleShader("vs_1_1\nmov oPos, q7\n", tokens, &error));
    EXPECT_TRUE(tokens.empty());
    EXPECT_NE(error.find("line"), std::string::npos) << error;
    EXPECT_FALSE(AssembleShader("", tokens, &error));
}

// An indexed constant array is described in the bytecode's constant table ("CTAB" comment).
TEST(GfxShaderAssembler, IndexedArraysGetAConstantTable) {
    const char* source =
        "vs_2_0\ndcl_position v0\ndcl_blendindices v2\nmova a0.x, v2.x\ndp4 oPos.x, v0, c9[a0.x]\nmov "
        "oPos.yzw, v0\n";
    const platform::gfx::ShaderConstantArray arrays[] = {{"palette", 9, 120}};
    std::vector<uint32_t> with, without;
    ASSERT_TRUE(AssembleShader(source, with, nullptr, arrays));
    // The same source without the array list: a difference in the result can only come from that
    // argument.
    ASSERT_TRUE(AssembleShader(source, without));
    auto has_table = [](const std::vector<uint32_t>& tokens) {
        // Written as i + 1 < size() because size() - 1 would wrap around on an empty vector.
        for (size_t i = 0; i + 1 < tokens.size(); ++i) {
            // The mask drops the comment's length in the high half. A vertex version token such as
            // 0xFFFE0200 leaves 0x0200 and does not match.
            if ((tokens[i] & 0xFFFF) == 0xFFFE && tokens[i + 1] == 0x42415443u) return true;  // "CTAB"
        }
        return false;
    };
    EXPECT_TRUE(has_table(with));
    EXPECT_FALSE(has_table(without));
}

}  // namespace
