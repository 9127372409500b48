// The render device's creation on the recording backend: shaders and their layouts, lights, the
// brightness ramp, capability flags, and what a missing or damaged shader file does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/edition.h"
#include "platform/gfx/core/caps.h"
#include "render/jfont.h"
#include "render_fixture.h"
#include "support/log_capture.h"

namespace render_test {
namespace {

using CreateTest = RenderDeviceTest;

// Reads a shader's bytecode back from the device so it can be compared with the file. The flag
// must match the real kind of the shader, because the cast from IUnknown is not checked. A failed
// size query gives an empty vector.
std::vector<uint8_t> FunctionOf(IUnknown* shader, bool pixel) {
    UINT size = 0;
    auto get = [&](void* data) {
        return pixel ? static_cast<IDirect3DPixelShader9*>(shader)->GetFunction(data, &size)
                     : static_cast<IDirect3DVertexShader9*>(shader)->GetFunction(data, &size);
    };
    // The first call passes no buffer and just fills in the size. The second, after the vector is
    // sized, copies the bytes.
    if (FAILED(get(nullptr))) return {};
    std::vector<uint8_t> bytes(size);
    get(bytes.data());
    return bytes;
}

TEST_F(CreateTest, CreateLoadsEveryShaderFileWithItsLayout) {
    // The pause count is shared by the process, so the test compares with the value before
    // construction instead of with a fixed number. The constructor adds one pause and a successful
    // Create takes it back.
    const int pauses = D3DDevice::PauseCount();
    device = std::make_unique<RenderDevice>(kWidth, kHeight, 32, 0);
    EXPECT_EQ(D3DDevice::PauseCount(), pauses + 1) << "paused until created";
    ASSERT_EQ(device->Create(nullptr), 1);
    EXPECT_EQ(D3DDevice::PauseCount(), pauses);
    EXPECT_EQ(g_pRenderDevice, device.get());

    std::vector<test_support::ShaderFile> files;
    ASSERT_TRUE(test_support::BuildClientShaders(files));
    // Finds the expected bytes by path among freshly built shaders. A path that is not in the list
    // gives an empty vector.
    auto file = [&](const std::string& path) {
        for (const auto& f : files) {
            if (f.path == path) return f.bytes;
        }
        return std::vector<uint8_t>{};
    };
    // File names count from 1 and slots from 0, so slot 0 holds skinmesh1.bin. The effect and
    // pixel shaders below follow the same rule.
    for (int i = 0; i < kSkinShaderCount; ++i) {
        ASSERT_NE(device->m_pSkinShader[i], nullptr) << i;
        ASSERT_NE(device->m_pSkinDecl[i], nullptr) << i;
        EXPECT_EQ(FunctionOf(device->m_pSkinShader[i], false),
                  file("Shader/skinmesh" + std::to_string(i + 1) + ".bin"));
    }
    for (int i = 0; i < kEffectShaderCount; ++i) {
        ASSERT_NE(device->m_pEffectShader[i], nullptr) << i;
        EXPECT_EQ(FunctionOf(device->m_pEffectShader[i], false),
                  file("Shader/vseffect" + std::to_string(i + 1) + ".bin"));
    }
    for (int i = 0; i < kEffectPixelShaderCount; ++i) {
        ASSERT_NE(device->m_pPixelShader[i], nullptr) << i;
        EXPECT_EQ(FunctionOf(device->m_pPixelShader[i], true),
                  file("Shader/pseffect" + std::to_string(i + 1) + ".bin"));
    }
    // The weapons' shaders are the device's own, made with the files' shaders.
    for (int v = 0; v < kStaticShaderCount; ++v) {
        EXPECT_NE(device->m_pStaticShader[v], nullptr) << v;
        EXPECT_NE(device->m_pStaticDecl[v], nullptr) << v;
    }
    EXPECT_NE(device->m_pStaticShadowShader, nullptr);
    EXPECT_NE(device->m_pStaticShadowDecl, nullptr);
    for (IDirect3DPixelShader9* glow : device->m_pWeaponGlowShader) EXPECT_NE(glow, nullptr);

    // Declaration (n - 1) % 4: offsets of position, weights, indices, normal, coordinates.
    struct Layout {
        int weights;  // FLOAT1..FLOAT3, 0 none
        WORD indices, normal, coordinates;
    };
    // The offsets follow from the sizes before them: 12 bytes of position, 4 per weight, 4 for the
    // indices and 12 for the normal. With two weights the indices start at 12 + 8 = 20, the normal
    // at 24 and the coordinates at 36.
    const Layout layouts[4] = {{0, 12, 16, 28}, {1, 16, 20, 32}, {2, 20, 24, 36}, {3, 24, 28, 40}};
    for (int n = 1; n <= kSkinShaderCount; ++n) {
        SCOPED_TRACE(n);
        // The layouts repeat every four shaders: shader 6 gives (6 - 1) % 4 = 1, the layout with
        // one weight.
        const Layout& layout = layouts[(n - 1) % 4];
        D3DVERTEXELEMENT9 elements[8]{};
        // On input the count is the room in the array, on return the number of elements, including
        // the end marker. The largest layout needs five elements and the marker, so eight is
        // enough.
        UINT count = 8;
        ASSERT_EQ(device->m_pSkinDecl[n - 1]->GetDeclaration(elements, &count), D3D_OK);
        std::vector<std::pair<BYTE, WORD>> got;  // usage, offset
        // The bound of i + 1 leaves out the last element, which is the end marker.
        for (UINT i = 0; i + 1 < count; ++i) {
            got.emplace_back(elements[i].Usage, elements[i].Offset);
            EXPECT_EQ(elements[i].Stream, 0);
            if (elements[i].Usage == D3DDECLUSAGE_BLENDWEIGHT) {
                // The float types are numbered in sequence from FLOAT1, so three weights give
                // FLOAT1 + 2, which is FLOAT3.
                EXPECT_EQ(elements[i].Type, D3DDECLTYPE_FLOAT1 + layout.weights - 1);
            }
            if (elements[i].Usage == D3DDECLUSAGE_BLENDINDICES) {
                EXPECT_EQ(elements[i].Type, D3DDECLTYPE_UBYTE4);
            }
        }
        std::vector<std::pair<BYTE, WORD>> expected = {{D3DDECLUSAGE_POSITION, 0}};
        // The layout without weights has no weight element at all, so its list is one shorter.
        // Comparing whole lists also checks the order and that nothing extra is declared.
        if (layout.weights > 0) expected.emplace_back(D3DDECLUSAGE_BLENDWEIGHT, 12);
        expected.emplace_back(D3DDECLUSAGE_BLENDINDICES, layout.indices);
        expected.emplace_back(D3DDECLUSAGE_NORMAL, layout.normal);
        expected.emplace_back(D3DDECLUSAGE_TEXCOORD, layout.coordinates);
        EXPECT_EQ(got, expected);
    }

    // The recording machine has vertex and pixel shaders 2.0 and mixed processing.
    EXPECT_EQ(device->m_dwSoftwareUsage, 0u);
    // Before Create the constructor leaves this usage at 24, write-only plus software processing.
    // On this machine Create drops the software part.
    EXPECT_EQ(device->m_dwVertexBufferUsage, D3DUSAGE_WRITEONLY);
    EXPECT_EQ(device->m_bPixelShader11, 1);
    EXPECT_EQ(device->m_bPixelShader12, 1);
    EXPECT_EQ(device->m_bVertexShader20, 1);
    EXPECT_EQ(device->m_nTargetEdge, 128);
    ASSERT_EQ(graphics.Direct3D()->Creations().size(), 1u);
    EXPECT_EQ(graphics.Direct3D()->Creations()[0].behaviour_flags,
              D3DCREATE_MIXED_VERTEXPROCESSING | D3DCREATE_MULTITHREADED);
    EXPECT_NE(device->m_pSprite, nullptr);
    EXPECT_NE(device->m_pBackBufferSurface, nullptr);
    EXPECT_NE(device->m_pDepthSurface, nullptr);

    device.reset();
    // The destructor clears the global, so code that runs after the device has gone finds null and
    // not a stale pointer.
    EXPECT_EQ(g_pRenderDevice, nullptr);
}

TEST_F(CreateTest, CreateBuildsTheTextStylesFontsAndLabels) {
    // The edition takes part in the choice of the surface width, so it is set before Create works
    // out the sizes.
    g_nEdition = 0;
    ASSERT_TRUE(Create(32, 1024, 768));
    // 40 x 1024 / 800 for the large style; 1024-wide surfaces in edition 0 and up to 1024 pixels.
    EXPECT_EQ(g_nLargeFontBase, 51);
    EXPECT_EQ(g_nFontHeight[kLargeTextStyle], 51);
    EXPECT_EQ(g_nTextSurfaceWidth, 1024);
    EXPECT_EQ(g_nLargeSurfaceWidth, 1024);
    EXPECT_FLOAT_EQ(g_fUIScaleY, 768.0f / 600.0f);
    for (int i = 0; i < kTextStyleCount; ++i) {
        EXPECT_NE(device->m_pTextFont[i], nullptr) << i;
        EXPECT_NE(device->m_TextSurfaces.m_pTextBits[i], nullptr) << i;
    }
    // The global points at a member of the device, not at an object of its own. It is valid no
    // longer than the device, which is why it must be null after the reset below.
    EXPECT_EQ(g_pTextSurfaces, &device->m_TextSurfaces);
    EXPECT_NE(device->m_pSystemFont, nullptr);
    EXPECT_NE(device->m_pLargeSystemFont, nullptr);
    ASSERT_NE(device->m_pLabelFont, nullptr);
    ASSERT_NE(device->m_pLargeLabelFont, nullptr);
    EXPECT_EQ(device->m_pLargeLabelFont->nTextStyle, kLargeTextStyle);
    EXPECT_NE(g_pLabelDevice, nullptr);

    // The lost device drops the surfaces and the restore builds them again.
    device->ReleaseDeviceResources();
    EXPECT_EQ(device->m_TextSurfaces.m_pTextBits[0], nullptr);
    EXPECT_EQ(device->RestoreDeviceResources(), S_OK);
    EXPECT_NE(device->m_TextSurfaces.m_pTextBits[0], nullptr);

    device.reset();
    EXPECT_EQ(g_pLabelDevice, nullptr);
    EXPECT_EQ(g_pTextSurfaces, nullptr);
}

TEST_F(CreateTest, ConstructionSetsTheLightsAndTheSkinningProjectionConstants) {
    // Create is held back until the lights are checked, which shows that the constructor alone
    // sets them.
    device = std::make_unique<RenderDevice>(kWidth, kHeight, 32, 0);
    // Scales a vector with the components 10, 14 and 6 to unit length. Its length is the root of
    // 332, about 18.22, so the 14 becomes about 0.768 and the 10 about 0.549.
    const float n14 = 1.0f / std::sqrt(100.0f + 196.0f + 36.0f);
    EXPECT_EQ(device->m_Light[0].Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_NEAR(device->m_Light[0].Direction.y, 14.0f * n14, 1e-6);
    EXPECT_NEAR(device->m_Light[1].Direction.x, 10.0f * n14, 1e-6);
    // This direction is normalised as well: its length is the root of 137, about 11.70, which
    // makes x about -0.854.
    EXPECT_NEAR(device->m_vKeyLightDir.x, -10.0f / std::sqrt(137.0f), 1e-6);
    EXPECT_FLOAT_EQ(device->m_LightColor[1].g, 0.7f);
    // 24 is D3DUSAGE_WRITEONLY (8) plus D3DUSAGE_SOFTWAREPROCESSING (16), the value held before
    // Create has looked at the machine's capabilities.
    EXPECT_EQ(device->m_dwVertexBufferUsage, 24u);
    ASSERT_EQ(device->Create(nullptr), 1);
    // The last write of c2..c5 holds the transposed world projection.
    std::optional<Call> last;
    for (const Call& call : Recorder()->Calls({Op::kSetVertexShaderConstantF})) {
        // Each match replaces the one before, so after the loop the value is the latest write that
        // started at c2.
        if (call.args[0] == 2) last = call;
    }
    ASSERT_TRUE(last.has_value());
    EXPECT_FLOAT_EQ(last->floats[4 * 1 + 1], device->m_matProj._22);
    // Float 14 is register 3, component 2. In transposed form that is _34, and _43 sits at float
    // 11; without the transposition the two would change places. The _22 check above is on the
    // diagonal and cannot tell.
    EXPECT_FLOAT_EQ(last->floats[4 * 3 + 2], device->m_matProj._34);
    EXPECT_FLOAT_EQ(last->floats[4 * 2 + 3], device->m_matProj._43);
}

// The skinning shaders, the effect pixel shaders and missing files end the creation; an effect
// vertex shader the device refuses only leaves its slot empty.
TEST_F(CreateTest, AMissingOrDamagedShaderFileEndsCreate) {
    std::vector<test_support::ShaderFile> files;
    ASSERT_TRUE(test_support::BuildClientShaders(files));
    // The list ends with a pixel shader and begins with a vertex shader. Put in the place of the
    // other kind, either one is refused at its version token, before the rest of the code matters.
    std::vector<uint8_t> pixel_bytes = files.back().bytes;
    std::vector<uint8_t> truncated = files.front().bytes;
    truncated.resize(truncated.size() - 4);  // the end token lost
    const std::vector<uint8_t> damaged = test_support::DamagedShaderFile();

    struct Case {
        const char* path;
        std::optional<std::vector<uint8_t>> bytes;  // none: the file is missing
        int created;
        // The slot is the file's number less one: a refused vseffect3.bin leaves slot 2 empty.
        int empty_effect_slot;  // -1: every slot filled
        const char* log_line;
    };
    // Fewer than four bytes cannot hold even one token, so three bytes and an empty file are both
    // reported as having no bytecode. A missing effect vertex shader still ends the creation,
    // while a damaged one does not.
    const Case cases[] = {
        {"Shader/skinmesh7.bin", std::nullopt, 0, -1, "Shader\\skinmesh7.bin: missing or unreadable"},
        {"Shader/skinmesh7.bin", std::vector<uint8_t>{1, 2, 3}, 0, -1, "Shader\\skinmesh7.bin: no bytecode"},
        {"Shader/skinmesh1.bin", std::vector<uint8_t>{}, 0, -1, "Shader\\skinmesh1.bin: no bytecode"},
        {"Shader/skinmesh1.bin", truncated, 0, -1, "Shader\\skinmesh1.bin: token"},
        {"Shader/skinmesh32.bin", pixel_bytes, 0, -1, "Shader\\skinmesh32.bin: version token"},
        {"Shader/skinmesh3.bin", damaged, 0, -1, "destination register out of range"},
        {"Shader/vseffect24.bin", std::nullopt, 0, -1, "Shader\\vseffect24.bin: missing or unreadable"},
        {"Shader/pseffect9.bin", std::nullopt, 0, -1, "Shader\\pseffect9.bin: missing or unreadable"},
        {"Shader/pseffect2.bin", truncated, 0, -1, "Shader\\pseffect2.bin: version token"},
        {"Shader/vseffect3.bin", pixel_bytes, 1, 2, "Shader\\vseffect3.bin: version token"},
        {"Shader/vseffect5.bin", truncated, 1, 4, "Shader\\vseffect5.bin: token"},
        {"Shader/vseffect1.bin", damaged, 1, 0, "Shader\\vseffect1.bin: token 13: destination register"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << (c.bytes ? " damaged" : " missing"));
        // The folder is shared by all the cases, so the full set is written again to repair the
        // file that the previous case damaged or removed.
        ASSERT_TRUE(test_support::WriteClientShaders(folder.Path()));
        ASSERT_TRUE(test_support::WriteClientTextures(folder.Path()));
        if (c.bytes) {
            folder.Write(c.path, *c.bytes);
        } else {
            std::filesystem::remove(folder.Path() / c.path);
        }
        // The capture starts before the device is made, so that it takes in the lines logged
        // during construction and creation.
        test_support::LogCapture log;
        device = std::make_unique<RenderDevice>(kWidth, kHeight, 32, 0);
        EXPECT_EQ(device->Create(nullptr), c.created);
        // After a failed creation the slots are not looked at, since loading may have stopped
        // before it reached them. Otherwise exactly the named slot is empty, and with -1 none
        // would be.
        for (int i = 0; c.created && i < kEffectShaderCount; ++i)
            EXPECT_EQ(device->m_pEffectShader[i] == nullptr, i == c.empty_effect_slot) << i;
        device.reset();
        // One line names the file and says why it was not taken.
        const std::string lines = log.Lines();
        EXPECT_NE(lines.find(c.log_line), std::string::npos) << lines;
        // One line is expected even where Create goes on after the refusal, so neither a repeated
        // message nor a second complaint about the same file passes.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    }
    EXPECT_TRUE(boxes.shown.empty());
}

// This test does without the shared fixture because the machine's capabilities must be lowered
// before the graphics backend is made from them.
TEST(RenderDeviceCaps, WithoutPixelShadersTheReflectionAndBlurOptionsAreOff) {
    test_support::TempProgramFolder folder;
    ASSERT_TRUE(test_support::WriteClientShaders(folder.Path()));
    ASSERT_TRUE(test_support::WriteClientTextures(folder.Path()));
    auto machine = platform::gfx::rec::DefaultMachine();
    // Pixel shader version 1.0 is below the 1.1 that the device's lowest pixel shader flag stands
    // for, so that flag ends up 0.
    machine.adapters[0].caps.PixelShaderVersion = D3DPS_VERSION(1, 0);
    machine.adapters[0].caps.VertexShaderVersion = D3DVS_VERSION(1, 0);
    test_support::RecordingGraphics graphics(machine);
    // Both options start switched on, so the zeros found at the end can only come from the device
    // having turned them off.
    g_Options.Reflection = 2;
    g_Options.BlurEffect = 3;
    {
        // Without pixel shaders their files are not even read.
        std::filesystem::remove(folder.Path() / "Shader/pseffect1.bin");
        // The device is local to this block and is destroyed before the backend declared above it.
        // Create succeeds although pseffect1.bin was just removed, which shows that the pixel
        // shader files were skipped.
        RenderDevice device(800, 600, 32, 0);
        ASSERT_EQ(device.Create(nullptr), 1);
        EXPECT_EQ(device.m_bPixelShader11, 0);
        EXPECT_EQ(device.m_nTargetEdge, 64);
        EXPECT_EQ(device.m_pPixelShader[0], nullptr);
        EXPECT_EQ(device.m_pWeaponGlowShader[0], nullptr);
        // With vertex shaders below the needed version the vertex work is done in software, and
        // the vertex buffers keep the software flag: 24 is 8 + 16.
        EXPECT_EQ(device.m_dwSoftwareUsage, D3DUSAGE_SOFTWAREPROCESSING);
        EXPECT_EQ(device.m_dwVertexBufferUsage, 24u);
    }
    EXPECT_EQ(g_Options.Reflection, 0);
    EXPECT_EQ(g_Options.BlurEffect, 0);
    // The options are global, so they go back to their defaults and do not carry over into later
    // tests.
    g_Options = GameOptions{};
}

// Entry i of the ramp is i * brightness * 0.02 * 256, cut to a whole number and held between 0 and
// 65535.
TEST_F(CreateTest, TheBrightnessGoesThroughTheGammaRamp) {
    struct Case {
        int bright;
        bool set;
        uint32_t entry1, entry100, entry255;
    };
    // A brightness of 50 gives a factor of 50 * 0.02 = 1, an unchanged picture, and no ramp is
    // set. At 60, entry 1 is 307.2, cut to 307, and entry 255 would be 78336, so it is held at
    // 65535. At 10, entry 255 is 13056.
    const Case cases[] = {
        {50, false, 0, 0, 0},
        {60, true, 307, 30720, 65535},  // 255 x 60 x 0.02 x 256 is past the top
        {10, true, 51, 5120, 13056},
        {-10, true, 0, 0, 0},  // a negative value from the options file is black, not wrapped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bright);
        // The brightness is in place before the device is made, because the ramp is set in the
        // course of Create.
        g_Options.Bright = c.bright;
        device = std::make_unique<RenderDevice>(kWidth, kHeight, 32, 0);
        ASSERT_EQ(device->Create(nullptr), 1);
        auto ramps = Recorder()->Calls({Op::kSetGammaRamp});
        // This check must stop the test on failure, because the ones below read the first ramp.
        ASSERT_EQ(ramps.size(), c.set ? 1u : 0u);
        if (c.set) {
            EXPECT_EQ(ramps[0].args[0], 0u);
            EXPECT_EQ(ramps[0].args[1], c.entry1);
            EXPECT_EQ(ramps[0].args[100], c.entry100);
            EXPECT_EQ(ramps[0].args[255], c.entry255);
        }
        device.reset();
    }
}

TEST_F(CreateTest, TheTwoCoordinateQuadsShowTheirTargetWhole) {
    ASSERT_TRUE(Create());
    // The first coordinate set is drawn in by 0.01 at the edges, running from 0.01 to 0.99, while
    // the second reaches the full 1.0. Corner 2 is the far one, where both u and v are at their
    // largest.
    for (const auto& quad : device->m_UIQuad2) {
        EXPECT_FLOAT_EQ(quad[0].u1, 0.01f);
        EXPECT_FLOAT_EQ(quad[2].u1, 0.99f);
        EXPECT_FLOAT_EQ(quad[2].v1, 0.99f);
        EXPECT_FLOAT_EQ(quad[2].u2, 1.0f);
    }
    EXPECT_FLOAT_EQ(device->m_UIQuad[1].u, 1.0f);
    EXPECT_FLOAT_EQ(device->m_UIQuad[3].v, 1.0f);
    // A pre-transformed vertex carries rhw itself; the value 1 means that no perspective is
    // applied across the strip.
    EXPECT_FLOAT_EQ(device->m_UIStrip[9].rhw, 1.0f);
}

// No Create is needed here, since AcceptDevice judges the behaviour flags it is handed. Mixed
// processing together with the multithreaded flag is the combination that Create is seen to use on
// the recording machine.
TEST_F(CreateTest, AcceptDeviceRefusesHardwareVertexProcessing) {
    RenderDevice device(kWidth, kHeight, 32, 0);
    EXPECT_EQ(device.AcceptDevice(D3DCREATE_HARDWARE_VERTEXPROCESSING), E_FAIL);
    EXPECT_EQ(device.AcceptDevice(D3DCREATE_MIXED_VERTEXPROCESSING | D3DCREATE_MULTITHREADED), S_OK);
}

}  // namespace
}  // namespace render_test
