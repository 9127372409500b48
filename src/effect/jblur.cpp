// The full-screen blur: the glow capture, its quarter- and half-size passes and composition, and
// the trail of the previous picture.
#include "effect/jblur.h"

#include <algorithm>
#include <cmath>

#include "base/edition.h"
#include "environment/jcamera.h"
#include "render/texture_manager.h"

namespace {

// Composite adds this to the camera pitch, so a pitch of minus a quarter turn maps to zero grey.
constexpr float kHalfPi = 1.57079632679489661923f;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
// These shader numbers count from 1, and PixelShader turns them into array indices.
constexpr int kBlurPassShader = 2;
constexpr int kGlowShader = 3;
constexpr int kWarmGlowShader = 6;
constexpr int kTintedGlowShader = 9;

// Treats a render object whose Direct3D device is absent like no render object at all, so callers
// need only one null check.
RenderDevice* Device() {
    RenderDevice* rd = g_pRenderDevice;
    return rd != nullptr && rd->m_pd3dDevice != nullptr ? rd : nullptr;
}

BlurTargets* Targets() {
    return g_pTextureManager != nullptr ? &g_pTextureManager->m_Blur : nullptr;
}

void SetPixelConstant(IDirect3DDevice9* device, UINT n, float x, float y, float z, float w) {
    const float value[4] = {x, y, z, w};
    device->SetPixelShaderConstantF(n, value, 1);
}

// Number n lives at index n - 1. An out-of-range number gives null, and binding null selects the
// fixed-function pipeline.
IDirect3DPixelShader9* PixelShader(const RenderDevice* rd, int n) {
    return n >= 1 && n <= kEffectPixelShaderCount ? rd->m_pPixelShader[n - 1] : nullptr;
}

}  // namespace

JBlur::JBlur() = default;

JBlur::~JBlur() {
    m_SavedTarget.Release();
}

int JBlur::Init() {
    InitQuads();
    return 1;
}

// Fills the three full-screen quads in triangle-strip order: top left, top right, bottom left,
// bottom right. Their size is taken from the back buffer at this moment, so a change of resolution
// needs another call.
void JBlur::InitQuads() {
    const RenderDevice* rd = g_pRenderDevice;
    const float w = rd != nullptr ? static_cast<float>(std::max<UINT>(rd->m_BackBufferDesc.Width, 1)) : 1.0f;
    const float h = rd != nullptr ? static_cast<float>(std::max<UINT>(rd->m_BackBufferDesc.Height, 1)) : 1.0f;
    // Direct3D 9 puts pixel centres on whole coordinates but texel centres on halves, so the
    // texture coordinates shift by half a texel. At a width of 1024 that is 0.5 / 1024, about
    // 0.00049; without it the copies would be smeared.
    const float du = 0.5f / w;
    const float dv = 0.5f / h;
    const float u[4] = {du, 1 + du, du, 1 + du};
    const float v[4] = {dv, dv, 1 + dv, 1 + dv};
    // The pass quad is centred on the origin because it goes through an orthographic projection.
    // The other two quads hold screen coordinates with the origin at the top left.
    const float pass_x[4] = {-w / 2, w / 2, -w / 2, w / 2};
    const float pass_y[4] = {h / 2, h / 2, -h / 2, -h / 2};
    const float screen_x[4] = {0, w, 0, w};
    const float screen_y[4] = {0, 0, h, h};
    for (int i = 0; i < 4; ++i) {
        // Depth 1 lies between the near plane 0.5 and far plane 100 that SetPassConstants uses, so
        // the quad is not clipped.
        m_PassQuad[i] = BlurPassVertex{pass_x[i], pass_y[i], 1.0f, {}};
        m_GlowQuad[i] = GlowVertex{screen_x[i], screen_y[i], 0, 1.0f, i < 2 ? kOpaqueWhite : 0u, {}};
        for (int set = 0; set < 4; ++set) {
            m_PassQuad[i].uv[set][0] = m_GlowQuad[i].uv[set][0] = u[i];
            m_PassQuad[i].uv[set][1] = m_GlowQuad[i].uv[set][1] = v[i];
        }
        m_TrailQuad[i] = TrailVertex{screen_x[i], screen_y[i], 0, 1.0f, 0, u[i], v[i]};
    }
    SetTrailColour();
}

// While m_bGradient is set, Composite leaves the vertex colours alone, so those written here stay.
// Edition 10 gets white at all four corners; other values fade from white at the top to zero at
// the bottom.
void JBlur::Enable() {
    m_bGradient = 1;
    const uint32_t bottom = g_nEdition == 10 ? kOpaqueWhite : 0u;
    for (int i = 0; i < 4; ++i) m_GlowQuad[i].color = i < 2 ? kOpaqueWhite : bottom;
}

// Resets the bottom corners too, since Enable may have made them white. With the flag at 0,
// Composite recolours the top two corners from the camera pitch at each call.
void JBlur::Disable() {
    m_bGradient = 0;
    for (int i = 0; i < 4; ++i) m_GlowQuad[i].color = i < 2 ? kOpaqueWhite : 0u;
}

// Selects which set of surfaces is used. The begin and end of a capture each ask again, so the
// answer has to stay the same between them.
bool JBlur::Multisampled() const {
    const RenderDevice* rd = g_pRenderDevice;
    return rd != nullptr && rd->m_nMultiSampleType > 0;
}

// n is the alternating slot, 0 or 1, and s is the size: 0 for the quarter-size chain, 1 for the
// half-size one. The arrays are indexed slot first. StepSurface has to choose the same set, or a
// pass would write where the next one does not read.
IDirect3DTexture9* JBlur::StepTexture(int s, int n) const {
    const BlurTargets* t = Targets();
    if (t == nullptr || n < 0 || n > 1) return nullptr;
    return Multisampled() ? t->pStepTexture[n][s] : t->pGlowStepTexture[n][s];
}

IDirect3DSurface9* JBlur::StepSurface(int s, int n) const {
    const BlurTargets* t = Targets();
    if (t == nullptr || n < 0 || n > 1) return nullptr;
    return Multisampled() ? t->pStepSurface[n][s] : t->pGlowStepSurface[n][s];
}

// Redirects drawing into the scene target until EndCapture. On failure the earlier target is bound
// again and 0 is returned, so the caller still draws to where it did before.
int JBlur::BeginCapture() {
    RenderDevice* rd = Device();
    BlurTargets* t = Targets();
    if (rd == nullptr || t == nullptr) return 0;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    if (!m_SavedTarget.Save(device)) return 0;
    IDirect3DSurface9* scene = Multisampled() ? t->pSceneColor : t->pSceneSurface[0];
    if (scene == nullptr || FAILED(device->SetRenderTarget(0, scene)) ||
        FAILED(device->SetDepthStencilSurface(t->pSceneDepth))) {
        m_SavedTarget.Restore(device);
        return 0;
    }
    return 1;
}

void JBlur::EndCapture() {
    RenderDevice* rd = Device();
    BlurTargets* t = Targets();
    if (rd == nullptr || t == nullptr) return;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    // The restore comes first so that the clear below hits the earlier target and not the picture
    // just captured.
    m_SavedTarget.Restore(device);
    if (!Multisampled()) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, rd->m_dwClearColor, 1.0f, 0);
    } else if (t->pSceneColor != nullptr && t->pSceneSurface[0] != nullptr) {
        // A multisampled surface cannot be sampled as a texture, so it is resolved into the plain
        // scene surface before the blur passes run.
        device->StretchRect(t->pSceneColor, nullptr, t->pSceneSurface[0], nullptr, D3DTEXF_NONE);
    }
    RunBlurPasses();
}

// Alternates between two slots, since a texture must not be read while it is the render target.
// The scene goes to slot 1, the first round reads 1 and writes 0, the second reads 0 and writes 1.
// After the last swap m_nSource is 1, the slot with the finished blur that Composite reads.
void JBlur::RunBlurPasses() {
    RenderDevice* rd = Device();
    BlurTargets* t = Targets();
    if (rd == nullptr || t == nullptr) return;
    m_nSource = 0;
    m_nTarget = 1;
    rd->SetRenderState(D3DRS_FOGENABLE, FALSE);
    // BlurPass does not change these colour operations. They matter where Composite draws without
    // a pixel shader: stage 0 multiplies its texture by the vertex colour and stage 1 adds the
    // second texture.
    rd->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    rd->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    rd->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
    rd->SetTextureStageState(3, D3DTSS_COLOROP, D3DTOP_DISABLE);

    const bool multisampled = Multisampled();
    auto pass = [&](int level, IDirect3DTexture9* source, IDirect3DSurface9* dest, float x) {
        if (multisampled) {
            BlurPassMultisampled(level, source, dest, x);
        } else {
            BlurPass(level, source, dest, x);
        }
    };
    IDirect3DTexture9* scene = t->pSceneTexture[0];
    // Both sizes start from the sharp scene at level 0; the smaller destination's viewport does
    // the shrinking.
    pass(0, scene, StepSurface(0, m_nTarget), 1.0f);
    pass(0, scene, StepSurface(1, m_nTarget), 1.0f);
    std::swap(m_nSource, m_nTarget);
    for (int i = 1; i <= 2; ++i) {
        // The sample spread grows with the round, 1 and then 2, which widens the blur without more
        // samples per pass.
        pass(2, StepTexture(0, m_nSource), StepSurface(0, m_nTarget), static_cast<float>(i));
        // With simple glow the half-size chain gets no further rounds and keeps its first copy of
        // the scene.
        if (m_bSimpleGlow == 0)
            pass(1, StepTexture(1, m_nSource), StepSurface(1, m_nTarget), static_cast<float>(i));
        std::swap(m_nSource, m_nTarget);
    }
}

// Loads vertex constants 0 to 3 with one sample offset each and 4 to 7 with the projection. u and
// v are half a texel of the pass size, and x spreads the samples around that point. With x = 1 the
// horizontal offsets are 0 and 2u, one whole texel apart; with x = 2 they are -u and 3u, two
// texels apart.
void JBlur::SetPassConstants(float s, float w, float h, float u, float v, float x) {
    RenderDevice* rd = Device();
    if (rd == nullptr) return;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    const float offsets[16] = {u - u * x, v - v * x, 0, 0, u + u * x, v - v * x, 0, 0,
                               u - u * x, v + v * x, 0, 0, u + u * x, v + v * x, 0, 0};
    device->SetVertexShaderConstantF(0, offsets, 4);
    D3DXMATRIX scaling;
    D3DXMatrixScaling(&scaling, s, s, 1.0f);
    D3DXMATRIX ortho;
    D3DXMatrixOrthoLH(&ortho, w, h, 0.5f, 100.0f);
    D3DXMATRIX projection;
    // Direct3D matrices multiply row vectors, so the scaling on the left is applied first.
    D3DXMatrixMultiply(&projection, &scaling, &ortho);
    D3DXMATRIX transposed;
    // Transposed so that each constant register holds one column of the matrix, which lets a
    // vertex shader form each output coordinate with a dot product.
    D3DXMatrixTranspose(&transposed, &projection);
    device->SetVertexShaderConstantF(4, static_cast<const float*>(transposed), 4);
}

// Draws pSource over the whole of pDest with four offset samples, then puts the previous target
// back. It keeps that target in a local, so m_SavedTarget is left alone.
void JBlur::BlurPass(int nLevel, IDirect3DTexture9* pSource, IDirect3DSurface9* pDest, float x) {
    RenderDevice* rd = Device();
    if (rd == nullptr || pDest == nullptr) return;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    SavedRenderTarget saved;
    saved.Save(device);
    // A failed bind leaves the old target in place, so the saved one is only released, not
    // restored.
    if (FAILED(device->SetRenderTarget(0, pDest))) {
        saved.Release();
        return;
    }
    D3DSURFACE_DESC desc{};
    pDest->GetDesc(&desc);
    const D3DVIEWPORT9 viewport{0, 0, desc.Width, desc.Height, 0.0f, 1.0f};
    device->SetViewport(&viewport);

    const int w = static_cast<int>(rd->m_BackBufferDesc.Width) >> nLevel;
    const int h = static_cast<int>(rd->m_BackBufferDesc.Height) >> nLevel;
    // The scale shrinks the full-size quad to the width of the projection. At 1024 pixels, level 2
    // gives 1024 * 0.25 = 256, which equals 1024 >> 2. The formula matches the shift for levels 1
    // and 2 only; level 3 would give a sixth instead of an eighth.
    const float s = nLevel == 0 ? 1.0f : 0.5f / static_cast<float>(nLevel);
    // At least 1, so that the half-texel divisions below cannot divide by zero.
    const float fw = static_cast<float>(std::max(w, 1));
    const float fh = static_cast<float>(std::max(h, 1));
    SetPassConstants(s, fw, fh, 0.5f / fw, 0.5f / fh, x);
    device->SetVertexDeclaration(rd->m_pBlurPassDecl);
    device->SetVertexShader(rd->m_pBlurPassShader);
    device->SetPixelShader(PixelShader(rd, kBlurPassShader));
    for (DWORD stage = 0; stage < 4; ++stage) {
        // The same texture sits on all four stages, each with its own coordinate set, so one draw
        // can take four differently shifted samples.
        rd->SetTexture(stage, pSource);
        rd->SetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        rd->SetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        rd->SetSamplerState(stage, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
        rd->SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, stage);
    }
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, m_PassQuad, sizeof(BlurPassVertex));
    // Unbinds both shaders so that later fixed-function draws are not run through them.
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    saved.Restore(device);
}

// Prepares the destination for a multisampled device and then leaves the actual drawing to
// BlurPass.
void JBlur::BlurPassMultisampled(int nLevel, IDirect3DTexture9* pSource, IDirect3DSurface9* pDest, float x) {
    RenderDevice* rd = Device();
    BlurTargets* t = Targets();
    if (rd == nullptr || t == nullptr || pDest == nullptr) return;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    // The multisampled colour target of the destination's size holds the last picture of that size.
    for (int n = 0; n < 2; ++n) {
        for (int s = 0; s < 2; ++s) {
            if (t->pStepSurface[n][s] == pDest && t->pStepColor[n][s] != nullptr)
                device->StretchRect(t->pStepColor[n][s], nullptr, pDest, nullptr, D3DTEXF_NONE);
        }
    }
    SavedRenderTarget saved;
    saved.Save(device);
    if (SUCCEEDED(device->SetRenderTarget(0, pDest)))
        device->Clear(0, nullptr, D3DCLEAR_TARGET, rd->m_dwClearColor, 1.0f, 0);
    saved.Restore(device);
    BlurPass(nLevel, pSource, pDest, x);
}

// Redirects the world into trail target B, which Render later blends and shows. At zero strength
// it returns 1 with nothing redirected, so the picture goes straight to the current target.
int JBlur::BeginCapture2() {
    if (m_nStrength <= 0) return 1;
    RenderDevice* rd = Device();
    BlurTargets* t = Targets();
    if (rd == nullptr || t == nullptr) return 0;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    if (!m_SavedTarget.Save(device)) return 0;
    const bool multisampled = Multisampled();
    IDirect3DSurface9* trail = multisampled ? t->pGlowColor : t->pGlowSurface2;
    if (trail == nullptr || FAILED(device->SetRenderTarget(0, trail))) {
        m_SavedTarget.Restore(device);
        return 0;
    }
    // Direct3D 9 needs the depth surface to have the same multisampling as the colour target, so
    // this case brings its own. The plain case keeps the depth surface already bound.
    if (multisampled && FAILED(device->SetDepthStencilSurface(t->pGlowDepth))) {
        m_SavedTarget.Restore(device);
        return 0;
    }
    return 1;
}

// Draws the sharp scene and its blur together over the current target. It relies on RunBlurPasses
// having left the finished slot in m_nSource.
void JBlur::Composite() {
    RenderDevice* rd = Device();
    BlurTargets* t = Targets();
    if (rd == nullptr || t == nullptr) return;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    if (m_bGradient == 0) {
        const JCamera* camera = CurrentCamera();
        const float pitch = camera != nullptr ? camera->m_fPitch : 0.0f;
        // Maps pitch to grey: minus a quarter turn gives 0, level gives about 138, and an eighth
        // of a turn upwards in value gives about 207. The clamp keeps steeper values within one
        // byte, as overflow would spill into the neighbouring colour channels.
        const float grey = (pitch + kHalfPi) * 207.0f / 2.3561945f;
        const auto g = static_cast<uint32_t>(std::clamp(std::trunc(grey), 0.0f, 255.0f));
        m_GlowQuad[0].color = m_GlowQuad[1].color = 0xFF000000u | g << 16 | g << 8 | g;
    }
    SetPixelConstant(device, 0, 0.75f, 0.75f, 0.75f, 0.75f);
    SetPixelConstant(device, 1, 0.15f, 0.15f, 0.15f, 0.15f);
    SetPixelConstant(device, 2, 0.2f, 0.2f, 0.2f, 0.2f);
    SetPixelConstant(device, 3, 0, 0, 0, 0);
    SetPixelConstant(device, 4, 0.5f, 0.5f, 0.5f, 0.5f);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);

    IDirect3DPixelShader9* shader = m_bSimpleGlow != 0 ? nullptr : PixelShader(rd, kGlowShader);
    const bool tinted = m_bWarmTint != 0 || m_bCustomTint != 0;
    // The warm tint wins when both tints are set. Each tint overwrites some of the default
    // constants above, so these writes must come after them.
    if (m_bWarmTint != 0) {
        SetPixelConstant(device, 1, 1.0f, 0.6f, 0.4f, 0);
        shader = PixelShader(rd, kWarmGlowShader);
    } else if (m_bCustomTint != 0) {
        SetPixelConstant(device, 0, m_vTintA[0], m_vTintA[1], m_vTintA[2], 0);
        SetPixelConstant(device, 1, m_vTintB[0], m_vTintB[1], m_vTintB[2], 0);
        shader = PixelShader(rd, kTintedGlowShader);
    }
    device->SetPixelShader(shader);
    // A tint always needs the shader's texture order, with the scene first and both blurs after
    // it, even when simple glow is on.
    if (m_bSimpleGlow == 0 || tinted) {
        rd->SetTexture(0, t->pSceneTexture[0]);
        rd->SetTexture(1, StepTexture(0, m_nSource));
        rd->SetTexture(2, StepTexture(1, m_nSource));
        rd->SetTexture(3, nullptr);
    } else {
        // Without a shader the blur must be on stage 0, where the vertex colour dims it, while the
        // scene on stage 1 is added at full brightness.
        rd->SetTexture(0, StepTexture(0, m_nSource));
        rd->SetTexture(1, t->pSceneTexture[0]);
        rd->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
        rd->SetTextureStageState(3, D3DTSS_COLOROP, D3DTOP_DISABLE);
    }
    rd->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetFVF(kGlowVertexFvf);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, m_GlowQuad, sizeof(GlowVertex));
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
}

// Puts the strength into the alpha byte over white, so a strength of 64 becomes 0x40FFFFFF. The
// clamp stops a value past 255 from overflowing the byte.
void JBlur::SetTrailColour() {
    const uint32_t colour = static_cast<uint32_t>(std::clamp(m_nStrength, 0, 255)) << 24 | 0xFFFFFFu;
    for (TrailVertex& vertex : m_TrailQuad) vertex.color = colour;
}

// Does not check the device itself; Render calls it only after Device has returned one.
void JBlur::DrawTrailQuad(IDirect3DTexture9* pTexture) {
    RenderDevice* rd = g_pRenderDevice;
    rd->SetTexture(0, pTexture);
    rd->m_pd3dDevice->SetFVF(kTrailVertexFvf);
    rd->m_pd3dDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, m_TrailQuad, sizeof(TrailVertex));
}

// Ramps the trail strength by one step per call, then blends and shows the captured picture. When
// fading out reaches 0 the rest still runs, because the capture was begun at a positive strength
// and its target must be restored.
void JBlur::Render() {
    if (m_bTrailWanted == 0) {
        if (m_nStrength == 0) return;
        m_nStrength -= kTrailStrengthStep;
    } else if (m_nStrength == 0) {
        // BeginCapture2 saw zero strength and redirected nothing, so there is no picture to blend
        // yet. The raised strength makes the next capture start.
        m_nStrength = kTrailStrengthStep;
        return;
    } else if (m_nStrength < kTrailStrengthMax) {
        m_nStrength += kTrailStrengthStep;
    }
    SetTrailColour();
    RenderDevice* rd = Device();
    BlurTargets* t = Targets();
    if (rd == nullptr || t == nullptr) return;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    // The world went to the back buffer when trail target B could not be bound: nothing to blend.
    if (!m_SavedTarget.IsSaved()) return;

    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    rd->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // Alpha comes from the vertex colour, so the whole previous picture is weighted by the
    // strength. At 128 it counts for about half, and as the blended result is kept for the next
    // frame, older pictures fade out gradually.
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    rd->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    // The previous picture fades in over the new one.
    DrawTrailQuad(t->pGlowTexture);

    // The remaining draws are plain copies, so blending has to be off or the old contents would
    // show through.
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    if (Multisampled()) {
        if (t->pGlowColor != nullptr && t->pGlowSurface != nullptr)
            device->StretchRect(t->pGlowColor, nullptr, t->pGlowSurface, nullptr, D3DTEXF_NONE);
        // The resolve has already put the blended picture into A, so one draw onto the restored
        // target is enough here.
        m_SavedTarget.Restore(device);
        DrawTrailQuad(t->pGlowTexture);
        return;
    }
    // A keeps the new picture for the next frame, then it goes onto the saved target.
    if (t->pGlowSurface != nullptr && SUCCEEDED(device->SetRenderTarget(0, t->pGlowSurface)))
        DrawTrailQuad(t->pGlowTexture2);
    // The earlier target is bound again before the last draw, which puts the blended picture where
    // the world would have gone without the trail.
    m_SavedTarget.Restore(device);
    DrawTrailQuad(t->pGlowTexture2);
}
