// The device helpers the skinned-model drawing and its weapons share: constants, stage operations,
// textures, the lights they read and the glow pulse.
#pragma once

#include <cmath>
#include <cstdint>

#include "base/timer_manager.h"
#include "data/object_manager_state.h"
#include "environment/jcamera.h"
#include "render/render_device.h"
#include "render/texture_manager.h"

// Small inline helpers that put the device into the state a skinned or weapon draw needs. They
// upload vertex and pixel constants, set texture stage operations, and read the light, fog and
// glow shader fields of RenderDevice. The lookups through the global managers return null, or fall
// back to a default, when a manager is missing, so callers must test the textures and the camera
// they get.
inline constexpr float kSkinPi = 3.14159265f;

namespace skin_states {

// The glow pixel shaders of the skinned parts and weapons: shader mode 4 and mode 7.
inline constexpr int kGlowPixelShaderA = 4;
inline constexpr int kGlowPixelShaderB = 5;

inline bool MixedVertexProcessing(const RenderDevice* rd) {
    return (rd->m_dwBehaviourFlags & D3DCREATE_MIXED_VERTEXPROCESSING) != 0;
}

inline void SetConstant(IDirect3DDevice9* device, UINT reg, float x, float y, float z, float w) {
    const float value[4] = {x, y, z, w};
    device->SetVertexShaderConstantF(reg, value, 1);
}

inline void SetColourConstant(IDirect3DDevice9* device, UINT reg, const D3DCOLORVALUE& c) {
    SetConstant(device, reg, c.r, c.g, c.b, c.a);
}

// The arguments follow Direct3D's naming, so for D3DTOP_SELECTARG1 only arg1 takes effect and arg2
// is a filler.
inline void ColourOp(RenderDevice* rd, DWORD stage, DWORD op, DWORD arg1, DWORD arg2) {
    rd->SetTextureStageState(stage, D3DTSS_COLORARG1, arg1);
    rd->SetTextureStageState(stage, D3DTSS_COLORARG2, arg2);
    rd->SetTextureStageState(stage, D3DTSS_COLOROP, op);
}

inline void AlphaOp(RenderDevice* rd, DWORD stage, DWORD op, DWORD arg1, DWORD arg2) {
    rd->SetTextureStageState(stage, D3DTSS_ALPHAARG1, arg1);
    rd->SetTextureStageState(stage, D3DTSS_ALPHAARG2, arg2);
    rd->SetTextureStageState(stage, D3DTSS_ALPHAOP, op);
}

inline IDirect3DTexture9* EffectTexture(int i) {
    return g_pTextureManager != nullptr ? g_pTextureManager->GetEffectTexture(i) : nullptr;
}

// A negative index counts as no texture and gives null without asking the manager.
inline IDirect3DTexture9* ModelTexture(int i) {
    return g_pTextureManager != nullptr && i >= 0 ? g_pTextureManager->GetMeshTexture(i) : nullptr;
}

// c2..c5 = (view x projection) transposed.
inline void SetViewProjection(IDirect3DDevice9* device, const D3DXMATRIX& view,
                              const D3DXMATRIX& projection) {
    D3DXMATRIX product;
    D3DXMatrixMultiply(&product, &view, &projection);
    D3DXMATRIX transposed;
    D3DXMatrixTranspose(&transposed, &product);
    // D3DX matrices multiply row vectors, so after the transpose each register holds one column
    // and the shader can form each output component with one dot product.
    device->SetVertexShaderConstantF(2, &transposed._11, 4);
}

inline JCamera* Camera() {
    return g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
}

inline void SetViewDirection(IDirect3DDevice9* device, UINT reg) {
    // This default is uploaded when there is no camera or its direction has zero length, since a
    // zero vector has no direction to normalize.
    D3DXVECTOR3 direction(0, 0, 1);
    if (JCamera* camera = Camera()) {
        const D3DXVECTOR3 raw(camera->m_vDirection.x, camera->m_vDirection.y, camera->m_vDirection.z);
        if (D3DXVec3LengthSq(&raw) > 0) D3DXVec3Normalize(&direction, &raw);
    }
    SetConstant(device, reg, direction.x, direction.y, direction.z, 0);
}

// c95 = (fog start, fog end, 1 / (end - start), 0).
inline void SetFogConstant(const RenderDevice* rd, IDirect3DDevice9* device) {
    const float span = rd->m_fFogEnd - rd->m_fFogStart;
    // The shader gets the reciprocal so that it can multiply instead of divide. Start 100 and end
    // 600 give 1 / 500 = 0.002. An empty range is treated as 0.01, which gives 100 and avoids a
    // division by zero.
    SetConstant(device, 95, rd->m_fFogStart, rd->m_fFogEnd, 1.0f / (span != 0 ? span : 0.01f), 0);
}

inline bool GlowShadersReady(const RenderDevice* rd) {
    return rd->m_bPixelShader11 != 0 && rd->m_pPixelShader[kGlowPixelShaderA] != nullptr &&
           rd->m_pPixelShader[kGlowPixelShaderB] != nullptr;
}

inline bool WeaponGlowShadersReady(const RenderDevice* rd) {
    return rd->m_bPixelShader11 != 0 && rd->m_pWeaponGlowShader[0] != nullptr &&
           rd->m_pWeaponGlowShader[1] != nullptr;
}

// Pixel c0 = the colour, c1 = its alpha pulsing once per period.
inline void SetGlowConstants(IDirect3DDevice9* device, uint32_t colour, uint32_t period, int32_t phase) {
    const uint32_t clock = g_pTimerManager != nullptr ? static_cast<uint32_t>(g_pTimerManager->GetTime()) : 0;
    // The ratio runs from 0 up to just below 1, so the sine covers a single half wave and fades
    // from 0 to 1 and back. With period 2000 and a clock plus phase of 500, the pulse is sin(pi /
    // 4), about 0.71. The phase is added as unsigned, so a negative one wraps around and still
    // subtracts.
    const float pulse = std::sin(static_cast<float>((clock + static_cast<uint32_t>(phase)) % period) /
                                 static_cast<float>(period) * kSkinPi);
    const float a = static_cast<float>(colour >> 24) / 255.0f * pulse;
    const float c0[4] = {static_cast<float>((colour >> 16) & 0xFF) / 255.0f,
                         static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
                         static_cast<float>(colour & 0xFF) / 255.0f, 0};
    const float c1[4] = {a, a, a, a};
    device->SetPixelShaderConstantF(0, c0, 1);
    device->SetPixelShaderConstantF(1, c1, 1);
}

// The lights of the device's two lights stand for the character light (the key light) and the
// monster light (the second one).
inline D3DXVECTOR3 CharacterLightVector(const RenderDevice* rd) {
    return D3DXVECTOR3(rd->m_Light[0].Direction.x, rd->m_Light[0].Direction.y, rd->m_Light[0].Direction.z);
}
inline D3DXVECTOR3 MonsterLightVector(const RenderDevice* rd) {
    return D3DXVECTOR3(rd->m_Light[1].Direction.x, rd->m_Light[1].Direction.y, rd->m_Light[1].Direction.z);
}

// The material diffuse as a texture factor (each channel x 255).
inline DWORD MaterialFactor(const D3DMATERIAL9& material) {
    // Clamping comes first so that a channel cannot spill into its neighbour's byte. The fraction
    // is cut off, not rounded: 0.5 becomes 127.
    auto channel = [](float v) { return static_cast<DWORD>(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f); };
    return (channel(material.Diffuse.a) << 24) | (channel(material.Diffuse.r) << 16) |
           (channel(material.Diffuse.g) << 8) | channel(material.Diffuse.b);
}

}  // namespace skin_states
