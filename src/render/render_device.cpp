// The render device's construction, creation, resources, restore after a loss and teardown.
#include "render/render_device.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/framework_utils.h"
#include "base/log.h"
#include "base/options.h"
#include "platform/fs/path_resolver.h"
#include "platform/gfx/shader_assembler.h"
#include "platform/gfx/shader_bytecode.h"
#include "render/jfont.h"
#include "render/render_answers.h"
#include "render/texture_manager.h"

RenderDevice* g_pRenderDevice = nullptr;

namespace {

// Shader files are a few kilobytes; anything near this is not a shader.
constexpr size_t kMaxShaderFileBytes = 1u << 20;

constexpr D3DVERTEXELEMENT9 Element(WORD offset, D3DDECLTYPE type, D3DDECLUSAGE usage) {
    return D3DVERTEXELEMENT9{
        0, offset, static_cast<BYTE>(type), D3DDECLMETHOD_DEFAULT, static_cast<BYTE>(usage), 0};
}

// The four skinning vertex layouts, by the number of blend weights (0 to 3) they carry.
const D3DVERTEXELEMENT9 kSkinDeclaration0[] = {Element(0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION),
                                               Element(12, D3DDECLTYPE_UBYTE4, D3DDECLUSAGE_BLENDINDICES),
                                               Element(16, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL),
                                               Element(28, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD),
                                               D3DDECL_END()};
const D3DVERTEXELEMENT9 kSkinDeclaration1[] = {Element(0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION),
                                               Element(12, D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_BLENDWEIGHT),
                                               Element(16, D3DDECLTYPE_UBYTE4, D3DDECLUSAGE_BLENDINDICES),
                                               Element(20, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL),
                                               Element(32, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD),
                                               D3DDECL_END()};
const D3DVERTEXELEMENT9 kSkinDeclaration2[] = {Element(0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION),
                                               Element(12, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_BLENDWEIGHT),
                                               Element(20, D3DDECLTYPE_UBYTE4, D3DDECLUSAGE_BLENDINDICES),
                                               Element(24, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL),
                                               Element(36, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD),
                                               D3DDECL_END()};
const D3DVERTEXELEMENT9 kSkinDeclaration3[] = {Element(0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION),
                                               Element(12, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_BLENDWEIGHT),
                                               Element(24, D3DDECLTYPE_UBYTE4, D3DDECLUSAGE_BLENDINDICES),
                                               Element(28, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL),
                                               Element(40, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD),
                                               D3DDECL_END()};
const D3DVERTEXELEMENT9* const kSkinDeclarations[4] = {kSkinDeclaration0, kSkinDeclaration1,
                                                       kSkinDeclaration2, kSkinDeclaration3};

// The vertex layout of each effect shader number: the layout the static-mesh readers give the draw
// mode of that number (the reflecting water's meshes for 19); numbers no reader gives take the
// widened static layout.
DWORD EffectVertexFormat(int n) {
    switch (n) {
        case 4:
        case 6:
        case 23:
            return D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
        case 10:
        case 15:
        case 17:
        case 18:
        case 19:
            return D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2;
        case 12:
            return D3DFVF_XYZ | D3DFVF_TEX1;
        case 13:
            return D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
        case 14:
            return D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
        default:
            return D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX2;
    }
}

// The declaration of a position, normal, colour and two-float coordinate sets format (at most
// eight sets and the end marker).
using EffectDeclaration = std::array<D3DVERTEXELEMENT9, 12>;
EffectDeclaration DeclarationOf(DWORD fvf) {
    EffectDeclaration elements{};
    size_t count = 0;
    WORD offset = 0;
    auto add = [&](D3DDECLTYPE type, D3DDECLUSAGE usage, BYTE index, WORD size) {
        elements[count++] = D3DVERTEXELEMENT9{
            0, offset, static_cast<BYTE>(type), D3DDECLMETHOD_DEFAULT, static_cast<BYTE>(usage), index};
        offset = static_cast<WORD>(offset + size);
    };
    add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0, 12);
    if (fvf & D3DFVF_NORMAL) add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0, 12);
    if (fvf & D3DFVF_DIFFUSE) add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0, 4);
    const DWORD sets = std::min<DWORD>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT, 8);
    for (DWORD i = 0; i < sets; ++i) add(D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, static_cast<BYTE>(i), 8);
    elements[count] = D3DDECL_END();
    return elements;
}

std::string ShaderPath(const char* format, int n) {
    char path[64];
    std::snprintf(path, sizeof path, format, n);
    return path;
}

// A shader file whole in a D3DX buffer (whose size bounds the bytecode's reader); null when the
// file is missing or unreadable.
ID3DXBuffer* ReadShaderFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!platform::fs::ReadFile(path, bytes, kMaxShaderFileBytes)) return nullptr;
    ID3DXBuffer* buffer = nullptr;
    if (FAILED(D3DXCreateBuffer(static_cast<DWORD>(bytes.size()), &buffer))) return nullptr;
    if (!bytes.empty()) std::memcpy(buffer->GetBufferPointer(), bytes.data(), bytes.size());
    return buffer;
}

const DWORD* Bytecode(ID3DXBuffer* buffer) {
    return buffer->GetBufferSize() >= sizeof(DWORD) ? static_cast<const DWORD*>(buffer->GetBufferPointer())
                                                    : nullptr;
}

// A shader file that is not taken ends the start (`fatal`) or leaves an effect without its shader;
// the log says which file and why. `buffer` is null when the file could not be read.
void LogRefusedShader(const std::string& path, ID3DXBuffer* buffer, bool pixel, bool fatal) {
    std::string reason = "missing or unreadable";
    if (buffer != nullptr) {
        reason = "the device cannot translate it";
        std::string error;
        if (platform::gfx::CheckShaderBytecode(Bytecode(buffer), buffer->GetBufferSize() / sizeof(DWORD),
                                               pixel, &error) == 0)
            reason = error;
    }
    if (fatal)
        ReportFatal("%s: %s; the start ends", path.c_str(), reason.c_str());
    else
        WriteLog("%s: %s\r\n", path.c_str(), reason.c_str());
}

D3DXVECTOR3 Normalised(float x, float y, float z) {
    D3DXVECTOR3 v(x, y, z);
    D3DXVec3Normalize(&v, &v);
    return v;
}

// The label services on the render device: textures from the blank image, and the quads drawn in
// the interface preset.
class RenderLabelDevice final : public DeviceLabelTextures {
public:
    explicit RenderLabelDevice(RenderDevice& device)
        : DeviceLabelTextures(device.m_pd3dDevice), device_(device) {}
    IDirect3DTexture9* CreateLabelTexture(const std::vector<uint8_t>& blank_image, int width,
                                          int height) override {
        m_pLabelDevice = device_.m_pd3dDevice;
        return DeviceLabelTextures::CreateLabelTexture(blank_image, width, height);
    }
    void DrawLabelQuads(IDirect3DTexture9* texture, const LabelQuad* quads, int count) override {
        device_.ApplyRenderPreset(kPresetInterface);
        for (int i = 0; i < count; ++i) {
            const LabelQuad& q = quads[i];
            device_.DrawQuad(q.sx, q.sy, q.sw, q.sh, q.x, q.y, texture, q.colour, q.kx, q.ky, q.effect,
                             q.large ? 1 : 0);
        }
    }

private:
    RenderDevice& device_;
};

// A D3DX font of a style's height, weight and face; null when it cannot be made.
ID3DXFont* MakeFont(IDirect3DDevice9* device, int height, UINT width, int weight, DWORD quality,
                    const char* face) {
    ID3DXFont* font = nullptr;
    if (FAILED(D3DXCreateFontA(device, height, width, static_cast<UINT>(weight), 0, FALSE, DEFAULT_CHARSET,
                               OUT_TT_PRECIS, quality, VARIABLE_PITCH, face, &font))) {
        return nullptr;
    }
    return font;
}

void SetQuadCorners(UIVertex* quad) {
    static constexpr float kU[4] = {0, 1, 1, 0};
    static constexpr float kV[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) quad[i] = UIVertex{0, 0, 0, 1.0f, 0xFFFFFFFF, kU[i], kV[i]};
}

}  // namespace

RenderDevice::RenderDevice(int nWidth, int nHeight, int nBitsPerPixel, int nFlag) {
    m_dwWidth = static_cast<DWORD>(nWidth);
    m_dwHeight = static_cast<DWORD>(nHeight);
    m_dwBitsPerPixel = static_cast<DWORD>(nBitsPerPixel);
    m_nFlag = nFlag;
    m_Enumeration.m_bUsesDepthBuffer = true;
    m_Enumeration.m_bUsesMixedVP = true;

    m_dwVertexBufferUsage = D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING;
    m_dwFogColor = 0;
    m_nViewCutX = 0;
    m_nViewCutY = 0;
    m_fFramesPerSecond = 0;
    m_bFogEnable = 1;
    m_fFogStart = 60.0f;
    m_fFogEnd = 256.0f;
    m_bInScene = 0;
    m_bCapturing = 0;

    // The text-style table starts from its defaults and takes the screen size (interface scale,
    // large font base and its surface height).
    ResetTextStyleTable();
    ApplyScreenSizeToTextStyles(nWidth, nHeight);

    std::fill(std::begin(m_dwRenderStateCache), std::end(m_dwRenderStateCache), 0xFFFFFFFFu);
    for (auto& sampler : m_dwSamplerStateCache)
        std::fill(std::begin(sampler), std::end(sampler), 0xFFFFFFFFu);
    for (auto& stage : m_dwTextureStageStateCache) std::fill(std::begin(stage), std::end(stage), 0u);
    std::fill(std::begin(m_pTextureCache), std::end(m_pTextureCache), nullptr);

    for (D3DLIGHT9& light : m_Light) {
        light = D3DLIGHT9{};
        light.Type = D3DLIGHT_DIRECTIONAL;
    }
    m_Light[0].Direction = Normalised(-10.0f, 14.0f, -6.0f);
    m_vKeyLightDir = Normalised(-10.0f, 1.0f, -6.0f);
    m_Light[1].Direction = Normalised(10.0f, -14.0f, 6.0f);
    m_LightColor[0] = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 0.0f};
    m_LightColor[1] = D3DCOLORVALUE{0.7f, 0.7f, 0.7f, 0.0f};
    m_vPickOrigin = D3DXVECTOR3(0, 0, 0);
    m_vPickDir = D3DXVECTOR3(0, 0, 0);

    g_pRenderDevice = this;
}

RenderDevice::~RenderDevice() {
    RenderDevice::Release();
    if (g_pRenderDevice == this) g_pRenderDevice = nullptr;
}

int RenderDevice::Create(HWND hWnd) {
    // Surface widths, "font.ini" with the private font file, the screen-height rules; style 6 takes
    // style 2's face and weight.
    ReadFontIni(static_cast<int>(m_dwWidth), static_cast<int>(m_dwHeight), g_nEdition);

    if (!D3DDevice::Create(hWnd)) return 0;
    if (!m_pLabelServices) {
        m_pLabelServices = std::make_unique<RenderLabelDevice>(*this);
        g_pLabelDevice = m_pLabelServices.get();
    }

    if (m_pTextureManager == nullptr) {
        m_pTextureManager = new TextureManager(m_pd3dDevice);
        m_pTextureManager->SetRenderTargetSettings(m_nTargetEdge, m_nMultiSampleType);
        if (!m_pTextureManager->Init()) {
            DebugTrace("Initialize Texture Manager Failed\r\n");
            return 0;
        }
    }

    if (m_pLabelFont == nullptr) m_pLabelFont = new JFont;
    // Editions 3 and 4 let the font choose its own width.
    const bool own_width = g_nEdition == 3 || g_nEdition == 4;
    if (m_pSystemFont == nullptr) {
        m_pSystemFont = MakeFont(m_pd3dDevice, g_nFontHeight[0], own_width ? 0 : g_nFontHeight[0] / 2,
                                 g_nFontWeight[0], ANTIALIASED_QUALITY, g_szFontFace[1]);
        if (m_pSystemFont == nullptr) DebugTrace("Can't Create Font\r\n");
    }
    if (m_pLargeSystemFont == nullptr) {
        m_pLargeSystemFont = MakeFont(m_pd3dDevice, g_nLargeFontBase, own_width ? 0 : g_nLargeFontBase / 2,
                                      g_nFontWeight[2], ANTIALIASED_QUALITY, g_szFontFace[2]);
        if (m_pLargeSystemFont == nullptr) DebugTrace("Can't Create Font\r\n");
    }
    if (m_pLargeLabelFont == nullptr) {
        m_pLargeLabelFont = new JFont;
        m_pLargeLabelFont->nTextStyle = kLargeTextStyle;
    }

    if (m_pSprite == nullptr && FAILED(D3DXCreateSprite(m_pd3dDevice, &m_pSprite))) {
        DebugTrace("Can't Create Sprite\r\n");
        ReportFatal("The sprite drawer of the render device cannot be made: the start ends");
        return 0;
    }
    if (!LoadVertexShaders()) {
        DebugTrace("Init VS Failed\r\n");
        return 0;
    }
    if (!LoadPixelShaders()) {
        DebugTrace("Init PS Failed\r\n");
        return 0;
    }
    if (!ResetStateCache()) {
        DebugTrace("Init RenderState Failed\r\n");
        ReportFatal("The render states cannot be set: the start ends");
        return 0;
    }

    SetQuadCorners(m_UIQuad);
    for (UIVertex& vertex : m_UIStrip) vertex = UIVertex{0, 0, 0, 1.0f, 0xFFFFFFFF, 0, 0};
    // The first coordinate pair stays inside the texture's border: render targets are shown whole.
    static constexpr float kInnerU[4] = {0.01f, 0.99f, 0.99f, 0.01f};
    static constexpr float kInnerV[4] = {0.01f, 0.01f, 0.99f, 0.99f};
    static constexpr float kU[4] = {0, 1, 1, 0};
    static constexpr float kV[4] = {0, 0, 1, 1};
    for (auto& quad : m_UIQuad2) {
        for (int i = 0; i < 4; ++i)
            quad[i] = UIVertex2{0, 0, 0, 1.0f, 0xFFFFFFFF, kInnerU[i], kInnerV[i], kU[i], kV[i]};
    }

    ApplyBrightness();
    return 1;
}

int RenderDevice::LoadVertexShaders() {
    m_dwSoftwareUsage = D3DUSAGE_SOFTWAREPROCESSING;
    D3DCAPS9 caps{};
    m_pd3dDevice->GetDeviceCaps(&caps);
    if (caps.VertexShaderVersion >= D3DVS_VERSION(1, 1)) {
        m_dwSoftwareUsage = 0;
        m_dwVertexBufferUsage = D3DUSAGE_WRITEONLY;
        DebugTrace("VertexShader HW Accel Enabled\r\n");
    } else {
        DebugTrace("VertexShader SW Mode \r\n");
    }

    if (m_pSkinShader[0] == nullptr) {
        for (int n = 1; n <= kSkinShaderCount; ++n) {
            const std::string path = ShaderPath("Shader\\skinmesh%d.bin", n);
            ID3DXBuffer* buffer = ReadShaderFile(path);
            if (buffer == nullptr) {
                DebugTrace("Read VertexShader %d Error.. \r\n", n);
                LogRefusedShader(path, nullptr, false, true);
                return 0;
            }
            SafeRelease(m_pSkinDecl[n - 1]);
            SafeRelease(m_pSkinShader[n - 1]);
            bool made = SUCCEEDED(m_pd3dDevice->CreateVertexDeclaration(kSkinDeclarations[(n - 1) % 4],
                                                                        &m_pSkinDecl[n - 1])) &&
                        SUCCEEDED(m_pd3dDevice->CreateVertexShader(Bytecode(buffer), &m_pSkinShader[n - 1]));
            if (!made) LogRefusedShader(path, buffer, false, true);
            buffer->Release();
            if (!made) return 0;
        }
        D3DXMATRIX transposed;
        D3DXMatrixTranspose(&transposed, &m_matProj);
        m_pd3dDevice->SetVertexShaderConstantF(2, transposed, 4);
    }

    if (m_pEffectShader[0] == nullptr) {
        for (int n = 1; n <= kEffectShaderCount; ++n) {
            const std::string path = ShaderPath("Shader\\vseffect%d.bin", n);
            ID3DXBuffer* buffer = ReadShaderFile(path);
            if (buffer == nullptr) {
                DebugTrace("Read VertexShader %d Error.. \r\n", n);
                LogRefusedShader(path, nullptr, false, true);
                return 0;
            }
            // A shader the device refuses leaves its slot empty; the draws that need it fail.
            SafeRelease(m_pEffectShader[n - 1]);
            if (FAILED(m_pd3dDevice->CreateVertexShader(Bytecode(buffer), &m_pEffectShader[n - 1]))) {
                m_pEffectShader[n - 1] = nullptr;
                LogRefusedShader(path, buffer, false, false);
            }
            buffer->Release();
            SafeRelease(m_pEffectDecl[n - 1]);
            if (FAILED(m_pd3dDevice->CreateVertexDeclaration(DeclarationOf(EffectVertexFormat(n)).data(),
                                                             &m_pEffectDecl[n - 1])))
                m_pEffectDecl[n - 1] = nullptr;
        }
    }
    CreateBlurPassShader();
    CreateWeaponShaders();
    return 1;
}

// The blur passes' own vertex shader: the quad's position through c4..c7 (a transposed
// orthographic projection) and four coordinate pairs moved by the sample offsets c0..c3. It is no
// data file: effect shader 4 belongs to draw mode 4. A refusal leaves the passes without it.
void RenderDevice::CreateBlurPassShader() {
    if (m_pBlurPassShader != nullptr) return;
    static constexpr const char* kSource =
        "vs_1_1\n"
        "dcl_position v0\n"
        "dcl_texcoord0 v1\n"
        "dcl_texcoord1 v2\n"
        "dcl_texcoord2 v3\n"
        "dcl_texcoord3 v4\n"
        "dp4 oPos.x, v0, c4\n"
        "dp4 oPos.y, v0, c5\n"
        "dp4 oPos.z, v0, c6\n"
        "dp4 oPos.w, v0, c7\n"
        "add oT0.xy, v1, c0\n"
        "add oT1.xy, v2, c1\n"
        "add oT2.xy, v3, c2\n"
        "add oT3.xy, v4, c3\n";
    std::vector<uint8_t> bytecode;
    std::string error;
    if (!platform::gfx::AssembleShader(kSource, bytecode, &error)) {
        DebugTrace("Blur pass shader: %s\r\n", error.c_str());
        return;
    }
    if (FAILED(m_pd3dDevice->CreateVertexShader(reinterpret_cast<const DWORD*>(bytecode.data()),
                                                &m_pBlurPassShader)))
        m_pBlurPassShader = nullptr;
    if (FAILED(m_pd3dDevice->CreateVertexDeclaration(
            DeclarationOf(D3DFVF_XYZ | (4 << D3DFVF_TEXCOUNT_SHIFT)).data(), &m_pBlurPassDecl)))
        m_pBlurPassDecl = nullptr;
}

namespace {

// What the weapon variants share: the position through the world rows c9..c11 and view x
// projection c2..c5, the normal lit by the light vector c1 over the colour c8 with the base c7, a
// highlight of power c0.y and strength c91 towards the view direction c94, and fog from the eye c6.
constexpr const char* kStaticLitHead =
    "vs_1_1\n"
    "def c96, 0.5, 1.0, 0.0, 0.0\n"
    "dcl_position v0\n"
    "dcl_normal v3\n"
    "dcl_texcoord0 v4\n"
    "dp4 r1.x, v0, c9\n"
    "dp4 r1.y, v0, c10\n"
    "dp4 r1.z, v0, c11\n"
    "mov r1.w, c0.x\n"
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
    "max r7.x, r7.x, c0.z\n"
    "mov r3, c1\n"
    "add r3.xyz, r3, -c94\n"
    "dp3 r6.x, r3, r3\n"
    "rsq r6.x, r6.x\n"
    "mul r3.xyz, r3, r6.x\n"
    "dp3 r4.y, r2, r3\n"
    "mov r4.x, r7.x\n"
    "mov r4.w, c0.y\n"
    "lit r5, r4\n"
    "mul r8, r7.x, c8\n"
    "add r8.xyz, r8, c7\n"
    "mad r8.xyz, r5.z, c91, r8\n"
    "mov r8.w, c8.w\n"
    "mov oD0, r8\n"
    "mov oT0.xy, v4\n"
    "add r10.xyz, c6, -r1\n"
    "dp3 r10.x, r10, r10\n"
    "rsq r10.x, r10.x\n"
    "rcp r10.x, r10.x\n"
    "add r10.x, c95.y, -r10.x\n"
    "mul oFog, r10.x, c95.z\n";

// The shine picture follows the normal: its x and y halved into 0..1 through the texture rows
// c30 and c31.
constexpr const char* kShineCoordinates =
    "mov r9, c96\n"
    "mad r4.xy, r2, r9.x, r9.x\n"
    "mov r4.z, r9.z\n"
    "mov r4.w, r9.y\n"
    "dp4 oT1.x, r4, c30\n"
    "dp4 oT1.y, r4, c31\n";

std::string StaticVariantSource(int nVariant) {
    std::string source = kStaticLitHead;
    if (nVariant == 0 || nVariant == 1) source += kShineCoordinates;
    // The glow picture lies on the mesh's own coordinates: after the shine, or in its place.
    if (nVariant == 1) source += "mov oT2.xy, v4\n";
    if (nVariant == 2) source += "mov oT1.xy, v4\n";
    return source;
}

// The weapon's shadow: the flat colour c88 at the world rows c9..c11.
constexpr const char* kStaticShadowSource =
    "vs_1_1\n"
    "dcl_position v0\n"
    "dcl_texcoord0 v4\n"
    "dp4 r1.x, v0, c9\n"
    "dp4 r1.y, v0, c10\n"
    "dp4 r1.z, v0, c11\n"
    "mov r1.w, c88.x\n"
    "dp4 oPos.x, r1, c2\n"
    "dp4 oPos.y, r1, c3\n"
    "dp4 oPos.z, r1, c4\n"
    "dp4 oPos.w, r1, c5\n"
    "mov oD0, c88\n"
    "mov oT0.xy, v4\n";

// The glow over a shine-lit weapon (the picture, the shine by its alpha, the glow picture on stage
// 2), and over a blended one (the glow picture on stage 1): the glow colour c0 at strength c1.
constexpr const char* kWeaponGlowSources[kWeaponGlowShaderCount] = {
    "ps_1_1\n"
    "tex t0\n"
    "tex t1\n"
    "tex t2\n"
    "mul r0, t0, v0\n"
    "mad r0.rgb, t1, r0.a, r0\n"
    "mul r1, t2, c0\n"
    "mad r0.rgb, r1, c1, r0\n",
    "ps_1_1\n"
    "tex t0\n"
    "tex t1\n"
    "mul r0, t0, v0\n"
    "mul r1, t1, c0\n"
    "mad r0.rgb, r1, c1, r0\n"};

// Weapon meshes are static meshes with a normal and their coordinates.
constexpr DWORD kWeaponVertexFormat = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

bool Assemble(const char* what, const std::string& source, std::vector<uint8_t>& bytecode) {
    std::string error;
    if (platform::gfx::AssembleShader(source, bytecode, &error)) return true;
    DebugTrace("%s: %s\r\n", what, error.c_str());
    return false;
}

}  // namespace

void RenderDevice::CreateWeaponShaders() {
    auto make = [&](const char* what, const std::string& source, IDirect3DVertexShader9** ppShader,
                    IDirect3DVertexDeclaration9** ppDecl) {
        if (*ppShader != nullptr) return;
        std::vector<uint8_t> bytecode;
        if (Assemble(what, source, bytecode) &&
            FAILED(
                m_pd3dDevice->CreateVertexShader(reinterpret_cast<const DWORD*>(bytecode.data()), ppShader)))
            *ppShader = nullptr;
        SafeRelease(*ppDecl);
        if (FAILED(m_pd3dDevice->CreateVertexDeclaration(DeclarationOf(kWeaponVertexFormat).data(), ppDecl)))
            *ppDecl = nullptr;
    };
    for (int v = 0; v < kStaticShaderCount; ++v)
        make("Weapon shader", StaticVariantSource(v), &m_pStaticShader[v], &m_pStaticDecl[v]);
    make("Weapon shadow shader", kStaticShadowSource, &m_pStaticShadowShader, &m_pStaticShadowDecl);
}

void RenderDevice::CreateWeaponGlowShaders() {
    for (int i = 0; i < kWeaponGlowShaderCount; ++i) {
        if (m_pWeaponGlowShader[i] != nullptr) continue;
        std::vector<uint8_t> bytecode;
        if (Assemble("Weapon glow shader", kWeaponGlowSources[i], bytecode) &&
            FAILED(m_pd3dDevice->CreatePixelShader(reinterpret_cast<const DWORD*>(bytecode.data()),
                                                   &m_pWeaponGlowShader[i])))
            m_pWeaponGlowShader[i] = nullptr;
    }
}

int RenderDevice::LoadPixelShaders() {
    D3DCAPS9 caps{};
    m_pd3dDevice->GetDeviceCaps(&caps);
    if (caps.PixelShaderVersion < D3DPS_VERSION(1, 1)) {
        m_bPixelShader11 = 0;
        m_nTargetEdge = 64;
        return 1;
    }
    CreateWeaponGlowShaders();
    if (m_pPixelShader[0] != nullptr) return 1;
    for (int n = 1; n <= kEffectPixelShaderCount; ++n) {
        const std::string path = ShaderPath("Shader\\pseffect%d.bin", n);
        ID3DXBuffer* buffer = ReadShaderFile(path);
        if (buffer == nullptr) {
            DebugTrace("Read PixelShader %d Error.. \r\n", n);
            LogRefusedShader(path, nullptr, true, true);
            return 0;
        }
        SafeRelease(m_pPixelShader[n - 1]);
        bool made = SUCCEEDED(m_pd3dDevice->CreatePixelShader(Bytecode(buffer), &m_pPixelShader[n - 1]));
        if (!made) LogRefusedShader(path, buffer, true, true);
        buffer->Release();
        if (!made) return 0;
    }
    return 1;
}

void RenderDevice::ApplyBrightness() {
    if (g_Options.Bright == 50 || m_pd3dDevice == nullptr) return;
    D3DGAMMARAMP ramp{};
    m_pd3dDevice->GetGammaRamp(0, &ramp);
    for (int i = 0; i < 256; ++i) {
        // The option comes from config.txt: a negative brightness is black, not a wrapped value.
        double value = std::trunc(i * static_cast<double>(g_Options.Bright) * 0.02 * 256.0);
        WORD entry = static_cast<WORD>(std::clamp(value, 0.0, 65535.0));
        ramp.red[i] = entry;
        ramp.green[i] = entry;
        ramp.blue[i] = entry;
    }
    m_pd3dDevice->SetGammaRamp(0, D3DSGR_NO_CALIBRATION, &ramp);
}

HRESULT RenderDevice::RestoreDeviceResources() {
    D3DCAPS9 caps{};
    m_pd3dDevice->GetDeviceCaps(&caps);
    if (caps.PixelShaderVersion < D3DPS_VERSION(1, 1)) {
        m_bPixelShader11 = 0;
        m_nTargetEdge = 64;
        if (g_Options.Reflection > 0) g_Options.Reflection = 0;
        if (g_Options.BlurEffect > 0) g_Options.BlurEffect = 0;
    } else {
        m_bPixelShader11 = 1;
        m_nTargetEdge = 128;
    }
    m_bPixelShader12 = caps.PixelShaderVersion >= D3DPS_VERSION(1, 2) ? 1 : 0;
    m_bVertexShader20 = caps.VertexShaderVersion >= D3DVS_VERSION(2, 0) ? 1 : 0;

    SetViewport(0, 0, static_cast<int>(m_dwWidth), static_cast<int>(m_dwHeight));

    // The device forgets its textures with the reset; the cache forgets them too, or the next
    // SetTexture of a texture bound before would be skipped and draw untextured.
    for (DWORD stage = 0; stage < 10; ++stage) m_pd3dDevice->SetTexture(stage, nullptr);
    std::fill(std::begin(m_pTextureCache), std::end(m_pTextureCache), nullptr);

    if (m_pSprite == nullptr) {
        HRESULT hr = D3DXCreateSprite(m_pd3dDevice, &m_pSprite);
        // Without the sprite nothing of the interface draws: the restore fails like its others.
        if (FAILED(hr)) return hr;
    }

    // The surfaces first: a style whose measured cell height differs takes the measured one, which
    // its D3DX font is then made with.
    m_TextSurfaces.Restore(g_nEdition);
    for (int i = 0; i < kTextStyleCount; ++i) {
        if (m_pTextFont[i] != nullptr) {
            m_pTextFont[i]->OnResetDevice();
        } else {
            m_pTextFont[i] = MakeFont(m_pd3dDevice, g_nFontHeight[i], 0, g_nFontWeight[i],
                                      TextStyleQuality(i, g_nEdition), g_szFontFace[i]);
        }
    }

    SafeRelease(m_pBackBufferSurface);
    SafeRelease(m_pDepthSurface);
    HRESULT hr = m_pd3dDevice->GetRenderTarget(0, &m_pBackBufferSurface);
    if (FAILED(hr)) return hr;
    hr = m_pd3dDevice->GetDepthStencilSurface(&m_pDepthSurface);
    if (FAILED(hr)) return hr;

    if (m_pSystemFont != nullptr) m_pSystemFont->OnResetDevice();
    if (m_pLargeSystemFont != nullptr) m_pLargeSystemFont->OnResetDevice();
    ResetStateCache();

    if (m_pTextureManager != nullptr) {
        m_pTextureManager->SetRenderTargetSettings(m_nTargetEdge, m_nMultiSampleType);
        m_pTextureManager->RestoreRenderTargets();
    }
    if (g_pRenderScene != nullptr) g_pRenderScene->UpdateMinimap();
    return S_OK;
}

HRESULT RenderDevice::ReleaseDeviceResources() {
    if (m_pTextureManager != nullptr) m_pTextureManager->ReleaseRenderTargets();
    m_TextSurfaces.Release();
    for (ID3DXFont* font : m_pTextFont) {
        if (font != nullptr) font->OnLostDevice();
    }
    SafeRelease(m_pBackBufferSurface);
    SafeRelease(m_pDepthSurface);
    if (m_pSystemFont != nullptr) m_pSystemFont->OnLostDevice();
    if (m_pLargeSystemFont != nullptr) m_pLargeSystemFont->OnLostDevice();
    SafeRelease(m_pSprite);
    return S_OK;
}

void RenderDevice::Release() {
    RemovePrivateFontFile();
    // The mesh store is deleted here with the labels.
    SafeDelete(m_pTextureManager);
    SafeDelete(m_pLargeLabelFont);
    SafeDelete(m_pLabelFont);
    SafeRelease(m_pSprite);
    SafeRelease(m_pSystemFont);
    SafeRelease(m_pLargeSystemFont);
    for (ID3DXFont*& font : m_pTextFont) SafeRelease(font);
    for (int i = 0; i < kSkinShaderCount; ++i) {
        SafeRelease(m_pSkinShader[i]);
        SafeRelease(m_pSkinDecl[i]);
    }
    for (IDirect3DVertexShader9*& shader : m_pEffectShader) SafeRelease(shader);
    for (IDirect3DVertexDeclaration9*& declaration : m_pEffectDecl) SafeRelease(declaration);
    SafeRelease(m_pBlurPassShader);
    SafeRelease(m_pBlurPassDecl);
    for (int v = 0; v < kStaticShaderCount; ++v) {
        SafeRelease(m_pStaticShader[v]);
        SafeRelease(m_pStaticDecl[v]);
    }
    SafeRelease(m_pStaticShadowShader);
    SafeRelease(m_pStaticShadowDecl);
    for (IDirect3DPixelShader9*& shader : m_pWeaponGlowShader) SafeRelease(shader);
    for (IDirect3DPixelShader9*& shader : m_pPixelShader) SafeRelease(shader);
    ReleaseDeviceAndObjects();
    m_TextSurfaces.Release();
    if (g_pLabelDevice == m_pLabelServices.get()) g_pLabelDevice = nullptr;
    m_pLabelServices.reset();
    m_Enumeration.SetDirect3D(nullptr);
    SafeRelease(m_pD3D);
}

int RenderDevice::InitMeshManager() {
    // The first call creates the mesh store on this device; every later call runs its next
    // staged load step.
    if (g_pRenderMeshes == nullptr) return 0;
    return g_pRenderMeshes->InitMeshStore(m_pd3dDevice, &m_pMeshManager);
}

HRESULT RenderDevice::AcceptDevice(DWORD dwBehaviourFlags) {
    return (dwBehaviourFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING) ? E_FAIL : S_OK;
}
