// The render device's state caches and its three drawing presets.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/options.h"
#include "platform/fs/path_resolver.h"
#include "render/render_answers.h"
#include "render/render_device.h"

// When zero, ApplyRenderPreset leaves the mag, min and mip filter states as they are; the flag
// does not choose between filters.
int g_bTextureFilter = 1;

namespace {

DWORD FloatBits(float f) {
    DWORD bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

}  // namespace

// Write-through cache: a value is stored and sent to the device when it differs from the cached
// one. A state number at or above kCachedRenderStates is dropped, not forwarded uncached. Code
// that sets a state directly on the device leaves the cache stale, and a later call here with the
// old value would be skipped.
void RenderDevice::SetRenderState(DWORD dwState, DWORD dwValue) {
    if (m_pd3dDevice == nullptr || dwState >= kCachedRenderStates) return;
    if (m_dwRenderStateCache[dwState] == dwValue) return;
    m_dwRenderStateCache[dwState] = dwValue;
    m_pd3dDevice->SetRenderState(static_cast<D3DRENDERSTATETYPE>(dwState), dwValue);
}

// Same scheme as SetRenderState, with one cache row per stage and one column per state type;
// either index out of range drops the call.
void RenderDevice::SetTextureStageState(DWORD dwStage, DWORD dwType, DWORD dwValue) {
    if (m_pd3dDevice == nullptr || dwStage >= kCachedStages || dwType >= kCachedStageStates) return;
    if (m_dwTextureStageStateCache[dwStage][dwType] == dwValue) return;
    m_dwTextureStageStateCache[dwStage][dwType] = dwValue;
    m_pd3dDevice->SetTextureStageState(dwStage, static_cast<D3DTEXTURESTAGESTATETYPE>(dwType), dwValue);
}

// Samplers share the bound kCachedStages but have their own table, because Direct3D 9 numbers
// sampler state types separately from stage state types.
void RenderDevice::SetSamplerState(DWORD dwSampler, DWORD dwType, DWORD dwValue) {
    if (m_pd3dDevice == nullptr || dwSampler >= kCachedStages || dwType >= kCachedSamplerStates) return;
    if (m_dwSamplerStateCache[dwSampler][dwType] == dwValue) return;
    m_dwSamplerStateCache[dwSampler][dwType] = dwValue;
    m_pd3dDevice->SetSamplerState(dwSampler, static_cast<D3DSAMPLERSTATETYPE>(dwType), dwValue);
}

// Textures are compared by address, so new contents in the same texture object cause no new bind.
// Null is cached like other values and unbinds the stage.
void RenderDevice::SetTexture(DWORD dwStage, IDirect3DBaseTexture9* pTexture) {
    if (m_pd3dDevice == nullptr || dwStage >= kCachedStages) return;
    if (m_pTextureCache[dwStage] == pTexture) return;
    m_pTextureCache[dwStage] = pTexture;
    m_pd3dDevice->SetTexture(dwStage, pTexture);
}

// Overwrites the cached state values with kStateCacheReset, so the next setter call with any other
// value reaches the device even if it repeats an earlier one. The device's own states are
// untouched here, apart from the world transform, which goes back to identity.
int RenderDevice::ResetStateCache() {
    D3DXMatrixIdentity(&m_matWorld);
    if (m_pd3dDevice != nullptr) m_pd3dDevice->SetTransform(D3DTS_WORLD, &m_matWorld);
    std::fill(std::begin(m_dwRenderStateCache), std::end(m_dwRenderStateCache), kStateCacheReset);
    for (auto& stage : m_dwTextureStageStateCache)
        std::fill(std::begin(stage), std::end(stage), kStateCacheReset);
    for (auto& sampler : m_dwSamplerStateCache)
        std::fill(std::begin(sampler), std::end(sampler), kStateCacheReset);
    return 1;
}

int RenderDevice::ApplyRenderPreset(int nPreset) {
    SetRenderState(D3DRS_DEPTHBIAS, 0);
    auto filters = [&](DWORD sampler, DWORD mag, DWORD min, DWORD mip) {
        if (!g_bTextureFilter) return;
        SetSamplerState(sampler, D3DSAMP_MAGFILTER, mag);
        SetSamplerState(sampler, D3DSAMP_MINFILTER, min);
        SetSamplerState(sampler, D3DSAMP_MIPFILTER, mip);
    };
    const bool multisampled = m_nMultiSampleType > 0 && g_Options.BlurEffect > 0;

    if (nPreset == kPresetUnlit) {
        SetRenderState(D3DRS_ZENABLE, 1);
        SetRenderState(D3DRS_FOGENABLE, 0);
        SetRenderState(D3DRS_LIGHTING, 0);
        SetRenderState(D3DRS_SPECULARENABLE, 1);
        SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
        SetRenderState(D3DRS_AMBIENT, 0x00AAAAAA);
        SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        SetRenderState(D3DRS_DESTBLEND, D3DBLEND_DESTALPHA);
        SetRenderState(D3DRS_COLORVERTEX, 1);
        SetRenderState(D3DRS_DITHERENABLE, 1);
        SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
        SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        filters(0, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_NONE);
        SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
        if (multisampled) {
            SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, 1);
            SetRenderState(D3DRS_ANTIALIASEDLINEENABLE, 1);
        }
        if (m_pd3dDevice != nullptr) m_pd3dDevice->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    } else if (nPreset == kPresetWorld) {
        m_Light[0].Specular = m_LightColor[0];
        m_LightColor[1].r = m_LightColor[1].g = m_LightColor[1].b = 0.5f;
        m_Light[1].Specular = m_LightColor[1];
        SetLights();

        SetRenderState(D3DRS_ALPHAREF, m_dwBitsPerPixel == 32 ? 0xDD : 0xFF);
        SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
        SetRenderState(D3DRS_ZENABLE, 1);
        SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        SetRenderState(D3DRS_DEPTHBIAS, 0);
        SetRenderState(D3DRS_ZWRITEENABLE, 1);
        SetRenderState(D3DRS_LIGHTING, 1);
        SetRenderState(D3DRS_SPECULARENABLE, 0);
        SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
        SetRenderState(D3DRS_COLORVERTEX, 1);
        SetRenderState(D3DRS_NORMALIZENORMALS, 1);
        SetRenderState(D3DRS_DITHERENABLE, 1);
        SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        SetRenderState(D3DRS_FOGENABLE, static_cast<DWORD>(m_bFogEnable));
        SetRenderState(D3DRS_RANGEFOGENABLE, 0);

        // With both blur switches on, the cleared background is the fog colour darkened by a fifth,
        // so the glow passes have room above it.
        m_dwClearColor = m_dwFogColor;
        if (g_Options.BlurEffect != 0 && g_nBlurEffectAtStart != 0 && g_pRenderBlur != nullptr &&
            g_pRenderBlur->SimpleGlowOn()) {
            auto darker = [&](int shift) {
                return static_cast<DWORD>(((m_dwFogColor >> shift) & 0xFF) * 0.8) << shift;
            };
            m_dwClearColor = darker(16) | darker(8) | darker(0);
        }
        SetRenderState(D3DRS_FOGCOLOR, m_dwClearColor);

        SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
        SetRenderState(D3DRS_FOGSTART, FloatBits(m_fFogStart));
        SetRenderState(D3DRS_FOGEND, FloatBits(m_fFogEnd));
        SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFF);
        SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
        SetRenderState(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2);
        if (multisampled) {
            SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, 1);
            SetRenderState(D3DRS_ANTIALIASEDLINEENABLE, 1);
        }
        SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        filters(0, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR);
        SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
        SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADDSMOOTH);
        SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
        SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        filters(1, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR);
        SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
        SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
        filters(2, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR);
        filters(3, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR);
    } else if (nPreset == kPresetInterface) {
        SetRenderState(D3DRS_ZENABLE, 0);
        SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        SetRenderState(D3DRS_ALPHAREF, 8);
        SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
        SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        SetRenderState(D3DRS_STENCILENABLE, 0);
        SetRenderState(D3DRS_CLIPPING, 1);
        SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, 0);
        SetRenderState(D3DRS_ANTIALIASEDLINEENABLE, 0);
        SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
        SetRenderState(D3DRS_VERTEXBLEND, 0);
        SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, 0);
        SetRenderState(D3DRS_FOGENABLE, 0);
        SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        filters(0, D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_NONE);
        SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
        SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
        SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }
    return 1;
}

namespace {

// Writes a table stored row after row: the entry for a row and column is at row * columns +
// column. The values come from the caches and are not read back from the device. Stage and sampler
// values print as signed numbers, so 0xFFFFFFFF appears as -1. If the file cannot be opened,
// nothing is written.
void DumpTable(const char* file_name, DWORD rows, DWORD columns, const DWORD* values, bool render_states) {
    std::FILE* file = platform::fs::OpenFile(file_name, "w");
    if (file == nullptr) return;
    for (DWORD row = 0; row < rows; ++row) {
        for (DWORD column = 0; column < columns; ++column) {
            DWORD value = values[row * columns + column];
            if (render_states) {
                std::fprintf(file, "Index:%u Val=%lu\n", column, static_cast<unsigned long>(value));
            } else {
                std::fprintf(file, "Stage:%u State:%u  Val=%d\n", row, column, static_cast<int>(value));
            }
        }
    }
    std::fclose(file);
}

}  // namespace

void RenderDevice::DumpRenderStates() {
    DumpTable("RenderStateLog.txt", 1, kCachedRenderStates, m_dwRenderStateCache, true);
}

void RenderDevice::DumpSamplerStates() {
    // The two-dimensional cache is passed as a flat array, so the column count must equal its
    // inner dimension or the rows shift.
    DumpTable("SamplerStateLog.txt", kCachedStages, kCachedSamplerStates, &m_dwSamplerStateCache[0][0],
              false);
}

void RenderDevice::DumpTextureStageStates() {
    DumpTable("TextureStageStateLog.txt", kCachedStages, kCachedStageStates,
              &m_dwTextureStageStateCache[0][0], false);
}
