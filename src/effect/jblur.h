// JBlur: the one full-screen post-process of the client, around the drawing of the world. The
// glow draws the world into the scene texture, blurs it at quarter and half size and composes it
// back; the trail blends the previous picture over the new one with a strength that ramps up
// while wanted and down afterwards. The application creates it during loading and its frame calls
// it; other subsystems only switch its flags and tints.
#pragma once

#include <cstdint>

#include "platform/gfx/d3d9.h"
#include "render/render_device.h"

// Quad of the blur passes: position and four coordinate pairs.
struct BlurPassVertex {
    float x, y, z;
    float uv[4][2];
};
static_assert(sizeof(BlurPassVertex) == 44);

// Quad of the glow composition: pre-transformed, coloured, four coordinate pairs.
struct GlowVertex {
    float x, y, z, rhw;
    uint32_t color;
    float uv[4][2];
};
static_assert(sizeof(GlowVertex) == 52);
inline constexpr DWORD kGlowVertexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX4;

// Quad of the trail: pre-transformed, coloured, one coordinate pair.
struct TrailVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(TrailVertex) == 28);
inline constexpr DWORD kTrailVertexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

inline constexpr int32_t kTrailStrengthStep = 10;
inline constexpr int32_t kTrailStrengthMax = 200;

class JBlur {
public:
    JBlur();
    // The frame steps are virtual so that the frame's tests can record them.
    virtual ~JBlur();
    JBlur(const JBlur&) = delete;
    JBlur& operator=(const JBlur&) = delete;

    // The three quads for the current back buffer. Returns 1.
    virtual int Init();
    // The login gradient: on (edition 10 shows it plain white) and off.
    virtual void Enable();
    virtual void Disable();

    // Frame steps. BeginCapture: 1 when the scene target was bound.
    virtual int BeginCapture();
    virtual void EndCapture();
    // 1, or 0 on a failing device call; binds trail target B only while a trail shows.
    virtual int BeginCapture2();
    virtual void Composite();
    virtual void Render();

    void InitQuads();
    void RunBlurPasses();
    // One pass of level L (0 full, 1 half, 2 quarter size) from `pSource` into `pDest` with scale
    // factor x.
    void BlurPass(int nLevel, IDirect3DTexture9* pSource, IDirect3DSurface9* pDest, float x);
    void BlurPassMultisampled(int nLevel, IDirect3DTexture9* pSource, IDirect3DSurface9* pDest, float x);
    void SetPassConstants(float s, float w, float h, float u, float v, float x);

    // Colour target and depth surface bound before a capture (and the viewport), restored after.
    SavedRenderTarget m_SavedTarget;
    int32_t m_nSource = 0;
    int32_t m_nTarget = 1;
    int32_t m_bGradient = 0;
    BlurPassVertex m_PassQuad[4] = {};
    GlowVertex m_GlowQuad[4] = {};
    int32_t m_nStrength = 0;
    TrailVertex m_TrailQuad[4] = {};
    int32_t m_bTrailWanted = 0;
    int32_t m_bWarmTint = 0;
    int32_t m_bCustomTint = 0;
    float m_vTintA[3] = {1.0f, 1.0f, 1.0f};
    float m_vTintB[3] = {1.0f, 1.0f, 1.0f};
    // The capture switch and the simple-glow switch the blur option sets.
    int32_t m_bGlow = 0;
    int32_t m_bSimpleGlow = 0;

private:
    bool Multisampled() const;
    // The blur textures of size s (0 quarter, 1 half) and index n, with their surfaces.
    IDirect3DTexture9* StepTexture(int s, int n) const;
    IDirect3DSurface9* StepSurface(int s, int n) const;
    void SetTrailColour();
    void DrawTrailQuad(IDirect3DTexture9* pTexture);
};

// Null until the loading thread creates it (and when the blur option was 0 at start).
extern JBlur* g_pBlur;
