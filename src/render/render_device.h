// RenderDevice: the client's one render device on the device framework. It owns the shaders, the
// sprite, the lights, the brightness ramp and the pre-built 2-D vertex records; it sets every
// render state, texture-stage state, sampler state and texture through caches that skip unchanged
// values, puts the pipeline into the client's three drawing modes (presets), owns the camera
// transforms and the pick ray, brackets each frame (lost-device recovery, clear, present around the
// browser), takes screenshots and switches the display for full-screen play.
//
// Every drawing subsystem reaches it through g_pRenderDevice.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gfx/dx/d3dx_math.h"
#include "platform/gfx/dx/d3dx_objects.h"
#include "platform/window/display_settings.h"
#include "render/d3d_device.h"
#include "render/label_device.h"
#include "render/text_styles.h"

class TextureManager;
struct UISprite;
class MeshManager;

// One vertex of the 2-D records: pre-transformed position, colour and one coordinate pair
// (D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1).
struct UIVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
static_assert(sizeof(UIVertex) == 28);

// The same with two coordinate pairs (D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX2).
struct UIVertex2 {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u1, v1;
    float u2, v2;
};
static_assert(sizeof(UIVertex2) == 36);

inline constexpr DWORD kUIVertexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
inline constexpr DWORD kUIVertex2Fvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX2;

inline constexpr int kSkinShaderCount = 32;
inline constexpr int kEffectShaderCount = 24;
inline constexpr int kEffectPixelShaderCount = 9;
// The weapons' own shaders: four static-mesh variants (0 plain and 1 glowing for shine-lit meshes,
// 2 glowing and 3 plain for blended ones) and their two glow pixel shaders.
inline constexpr int kStaticShaderCount = 4;
inline constexpr int kWeaponGlowShaderCount = 2;

// The state caches: render states 0..255, texture-stage states 0..28 and sampler states 0..13 of
// stages and samplers 0..7.
inline constexpr DWORD kCachedRenderStates = 256;
inline constexpr DWORD kCachedStages = 8;
inline constexpr DWORD kCachedStageStates = 29;
inline constexpr DWORD kCachedSamplerStates = 14;
// What the caches hold after a reset: a value no caller sends, so the first call of each state
// reaches the device.
inline constexpr DWORD kStateCacheReset = 0x7FFFFFFF;

// The presets of ApplyRenderPreset.
inline constexpr int kPresetUnlit = 0;
inline constexpr int kPresetWorld = 1;
inline constexpr int kPresetInterface = 2;

// Projection parameters, set by the camera and the scenes: vertical field of view in units of pi,
// the near plane as a factor of 1.4, the far plane.
extern float g_fFieldOfView;
extern float g_fNearFactor;
extern float g_fFarPlane;
// Gates every sampler filter the presets set; 1 and never changed.
extern int g_bTextureFilter;

class RenderDevice : public D3DDevice {
public:
    // The screen size, the desktop's colour depth (0 when not measured) and a flag that is kept.
    RenderDevice(int nWidth, int nHeight, int nBitsPerPixel, int nFlag);
    ~RenderDevice() override;

    int Create(HWND hWnd) override;
    HRESULT RestoreDeviceResources() override;
    HRESULT ReleaseDeviceResources() override;

    // Releases everything the device owns and the device itself.
    virtual void Release();
    // Stores and sets the viewport (depth 0..1), then recomputes the world projection; the
    // projection's SetTransform result.
    virtual HRESULT SetViewport(int x, int y, int nWidth, int nHeight);
    // 1 when the scene has begun (mode 1 also clears), 0 when this frame must be skipped.
    virtual int BeginScene(int nMode);
    // 1 after the end of the scene (presented when mode is 1), 0 when the device's EndScene failed.
    virtual int EndScene(int nMode);
    // E_FAIL for hardware vertex processing, else 0 (nothing calls it).
    virtual HRESULT AcceptDevice(DWORD dwBehaviourFlags);

    // Creates the mesh store on the first call and runs one staged load step on each later one; 1 to
    // go on, 0 on failure.
    int InitMeshManager();
    int LoadVertexShaders();
    int LoadPixelShaders();
    void CreateBlurPassShader();
    // The weapons' static-mesh variants, their shadow shader and declarations, and (with pixel
    // shaders 1.1) their glow pixel shaders; a refusal leaves a slot empty and that weapon draw fails.
    void CreateWeaponShaders();
    void CreateWeaponGlowShaders();
    // The Bright option (50 = unchanged) through the device's gamma ramp.
    void ApplyBrightness();

    // The caches: a value equal to the cached one, or an index outside the cache, makes no call.
    void SetRenderState(DWORD dwState, DWORD dwValue);
    void SetTextureStageState(DWORD dwStage, DWORD dwType, DWORD dwValue);
    void SetSamplerState(DWORD dwSampler, DWORD dwType, DWORD dwValue);
    void SetTexture(DWORD dwStage, IDirect3DBaseTexture9* pTexture);
    // World matrix to identity (sent), every state cache to kStateCacheReset; the bound textures
    // stay. Returns 1.
    int ResetStateCache();
    // Presets 0 (unlit objects), 1 (lit, fogged world), 2 (2-D interface); other values only zero
    // the depth bias. Returns 1.
    int ApplyRenderPreset(int nPreset);
    // The caches as text files in the working folder (nothing calls them).
    void DumpRenderStates();
    void DumpSamplerStates();
    void DumpTextureStageStates();

    // The world projection from the screen size less the cuts; also written transposed to
    // vertex-shader constants c2..c5.
    HRESULT UpdateProjection();
    // 1 when the view was set.
    int SetViewLookAt(float fEyeX, float fEyeY, float fEyeZ, float fTargetX, float fTargetY, float fTargetZ);
    // The fixed projection and view of the interface layers (not stored). Returns 1.
    int SetUIViewProjection();
    HRESULT SetLights();
    // The ray under the cursor: origin and (not normalised) direction.
    void GetPickRay(D3DXVECTOR3* pOrigin, D3DXVECTOR3* pDirection);
    // The same for a point in client pixels.
    void GetPickRayAt(int x, int y, D3DXVECTOR3* pOrigin, D3DXVECTOR3* pDirection);
    // True with pixel coordinates when the point is in front of the eye and inside the view.
    bool WorldToScreen(float x, float y, float z, int* pScreenX, int* pScreenY);

    // One screenshot: a frame is drawn with the date stamp, then saved as
    // "Screenshot/Capture%04d.jpg" with the first free number.
    void CaptureScreen();
    // Switches the display to the device's size and depth for full screen; 1 on success.
    int ApplyDisplayMode();

    // Interface sprites (render_device_sprites.cpp). DrawSprite draws one record by its type and
    // then its caption; a null record or one whose bVisible is not 1 draws nothing.
    void DrawSprite(UISprite* pSprite);
    void DrawFrame(UISprite* pSprite);
    void DrawMaskedFrame(int nType, UISprite* pSprite);
    void DrawDualFrame(int nType, UISprite* pSprite);
    // The quads: source rectangles in texels, positions and sizes in screen pixels. Blend mode 1
    // draws alpha-blended; angles within 0.1 radian are drawn unturned.
    void DrawFrameQuad(float sx, float sy, float sw, float sh, float x, float y, float w, float h,
                       IDirect3DTexture9* pTexture, DWORD dwColor, int nBlend, float fRotation, float fScale);
    void DrawColourRect(float x, float y, float w, float h, DWORD dwColor, int nBlend);
    // A clockwise sector from twelve o'clock covering `fFraction` (0 < f <= 1) of the rectangle.
    void DrawSweep(float x, float y, float w, float h, float fFraction, DWORD dwColor);
    void DrawTexturedSweep(float sx, float sy, float sw, float sh, float x, float y, float w, float h,
                           IDirect3DTexture9* pTexture, DWORD dwColor, int nBlend, float fFraction,
                           float fScale);
    // The shown texture multiplied by a frame (a render-target slot, or the minimap of UI slot 0).
    void DrawSlotTextureMasked(float sx, float sy, float sw, float sh, float x, float y, float w, float h,
                               IDirect3DTexture9* pShown, IDirect3DTexture9* pFrame, DWORD dwColor,
                               int nBlend, float fRotation, float fScale);
    void DrawMinimapMasked(float sx, float sy, float sw, float sh, float x, float y, float w, float h,
                           IDirect3DTexture9* pShown, IDirect3DTexture9* pFrame, DWORD dwColor, int nBlend,
                           float fRotation, float fScale);
    // The cut of the minimap picture its quad shows, in texture coordinates; the corners take
    // (left, top), (right, top), (right, bottom), (left, bottom).
    void SetMinimapCorners(float fLeft, float fTop, float fRight, float fBottom);
    void DrawDualTextureQuad(float sxA, float syA, float swA, float shA, float sxB, float syB, float swB,
                             float shB, float x, float y, float w, float h, IDirect3DTexture9* pFirst,
                             IDirect3DTexture9* pSecond, DWORD dwColor, int nBlend, float fRotation,
                             float fScale);
    // One quad of a label's text surface (coordinates over the surface size); effects 1..6 take
    // the decorated variant.
    void DrawQuad(float sx, float sy, float sw, float sh, float x, float y, IDirect3DTexture9* pTexture,
                  DWORD dwColor, float kx, float ky, int nEffect, int bLarge);
    void DrawEffectQuad(float sx, float sy, float sw, float sh, float x, float y, IDirect3DTexture9* pTexture,
                        DWORD dwColor, float kx, float ky, int nEffect, int bLarge);
    void DrawTextureRegion(float x, float y, float w, float h, IDirect3DTexture9* pTexture, DWORD dwColor,
                           float p, float q);
    // A quad of size x (fw, fh) centred on (cx, cy); a diamond angle beyond 0.1 shows the source
    // turned by 45 degrees.
    void DrawCentredQuad(float sx, float sy, float sw, float sh, float cx, float cy, float fw, float fh,
                         IDirect3DTexture9* pTexture, DWORD dwColor, int nBlend, float fDiamond, float fSize);

    D3DVIEWPORT9 m_Viewport{};
    int m_nViewCutX = 0;
    int m_nViewCutY = 0;
    D3DXMATRIX m_matProj{};
    D3DXMATRIX m_matView{};
    D3DXMATRIX m_matWorld{};
    // The view of the water reflection pass, set by it; objects test their boxes against it there.
    D3DXMATRIX m_matReflectView{};
    D3DXVECTOR3 m_vEye{};
    D3DXVECTOR3 m_vLookAt{};
    IDirect3DBaseTexture9* m_pTextureCache[kCachedStages] = {};
    // The device's own targets, which render-target passes switch back to.
    IDirect3DSurface9* m_pBackBufferSurface = nullptr;
    IDirect3DSurface9* m_pDepthSurface = nullptr;
    D3DXVECTOR3 m_vPickOrigin{};
    D3DXVECTOR3 m_vPickDir{};
    IDirect3DVertexShader9* m_pSkinShader[kSkinShaderCount] = {};
    IDirect3DVertexDeclaration9* m_pSkinDecl[kSkinShaderCount] = {};
    IDirect3DVertexShader9* m_pEffectShader[kEffectShaderCount] = {};
    // One declaration per effect shader: the vertex layout of the static-mesh draw mode of that
    // number.
    IDirect3DVertexDeclaration9* m_pEffectDecl[kEffectShaderCount] = {};
    IDirect3DPixelShader9* m_pPixelShader[kEffectPixelShaderCount] = {};
    // The blur passes' vertex shader and its layout (BlurPassVertex), made with the effect shaders.
    IDirect3DVertexShader9* m_pBlurPassShader = nullptr;
    IDirect3DVertexDeclaration9* m_pBlurPassDecl = nullptr;
    IDirect3DVertexShader9* m_pStaticShader[kStaticShaderCount] = {};
    IDirect3DVertexDeclaration9* m_pStaticDecl[kStaticShaderCount] = {};
    IDirect3DPixelShader9* m_pWeaponGlowShader[kWeaponGlowShaderCount] = {};
    IDirect3DVertexShader9* m_pStaticShadowShader = nullptr;
    IDirect3DVertexDeclaration9* m_pStaticShadowDecl = nullptr;
    D3DCOLORVALUE m_LightColor[2]{};
    ID3DXSprite* m_pSprite = nullptr;
    JFont* m_pLabelFont = nullptr;
    ID3DXFont* m_pSystemFont = nullptr;
    ID3DXFont* m_pLargeSystemFont = nullptr;
    JFont* m_pLargeLabelFont = nullptr;
    TextureManager* m_pTextureManager = nullptr;
    MeshManager* m_pMeshManager = nullptr;
    UIVertex m_UIQuad[4]{};
    UIVertex m_UIStrip[10]{};
    UIVertex2 m_UIQuad2[3][4]{};
    D3DLIGHT9 m_Light[2]{};
    // The ambient colour static and skinned meshes pass to their shaders; the sky's zone
    // environment sets it.
    D3DCOLORVALUE m_ModelAmbient{0.5f, 0.5f, 0.5f, 1.0f};
    D3DXVECTOR3 m_vKeyLightDir{};
    ID3DXFont* m_pTextFont[kTextStyleCount] = {};
    // The seven text styles' GDI surfaces (fonts, memory DCs, DIB sections and their pixels).
    TextStyleSurfaces m_TextSurfaces;
    DWORD m_dwSoftwareUsage = 0;
    DWORD m_dwVertexBufferUsage = 0;
    DWORD m_dwRenderStateCache[kCachedRenderStates] = {};
    DWORD m_dwTextureStageStateCache[kCachedStages][kCachedStageStates] = {};
    DWORD m_dwSamplerStateCache[kCachedStages][kCachedSamplerStates] = {};
    D3DCOLOR m_dwFogColor = 0;
    D3DCOLOR m_dwClearColor = 0;
    int m_bFogEnable = 1;
    float m_fFogStart = 60.0f;
    float m_fFogEnd = 256.0f;
    int m_bInScene = 0;
    int m_bCapturing = 0;
    int m_bPixelShader11 = 0;
    int m_bPixelShader12 = 0;
    int m_bVertexShader20 = 0;
    int m_nTargetEdge = 64;
    int m_nFlag = 0;

private:
    void SetSpriteAlphaRef();
    void SetPointFiltering();
    void SetLinearFiltering();
    void SetSpriteBlending(int nBlend);
    void SetSweepStates();
    void DrawUIQuad();
    void DrawSpriteSweep(UISprite* pSprite);
    void DrawTwoTextureQuad(UIVertex2* quad, IDirect3DTexture9* pFirst, IDirect3DTexture9* pSecond);
    void DrawMaskedQuad(int nQuad, float sx, float sy, float sw, float sh, float x, float y, float w, float h,
                        IDirect3DTexture9* pShown, IDirect3DTexture9* pFrame, DWORD dwColor, float fScale);

    // The label services (g_pLabelDevice) while the device exists.
    std::unique_ptr<LabelDevice> m_pLabelServices;
};

// ---- Saved render target ----
// What a render-target pass puts back when it ends: colour target 0, the depth surface and the
// viewport bound when Save ran, not the back buffer, so a pass inside another pass (a reflection
// inside a glow capture) leaves the outer pass's target bound. Each surface holds a reference
// until Restore or Release.
struct SavedRenderTarget {
    IDirect3DSurface9* pColor = nullptr;
    IDirect3DSurface9* pDepth = nullptr;
    D3DVIEWPORT9 viewport{};

    // False when colour target 0 could not be read (nothing is held then).
    bool Save(IDirect3DDevice9* pDevice);
    // Binds what was saved and drops the references; nothing when nothing was saved.
    void Restore(IDirect3DDevice9* pDevice);
    void Release();
    bool IsSaved() const { return pColor != nullptr; }
};

// The one render device while it exists (its constructor sets it, its destructor clears it).
extern RenderDevice* g_pRenderDevice;

// The display as the application found it, back; the last ChangeDisplaySettingsA result.
LONG RestoreDisplayMode();
// The display mode of the desktop's size and depth; true when one was found.
bool FindCurrentDisplayMode(DEVMODEA* pMode);
// Switches the display to that mode (the refresh rate kept when 0); true on success. Nothing in the
// client calls it.
bool ChangeDisplayMode(int nWidth, int nHeight, int nBitsPerPixel, int nRefreshRate);

// The screenshot's date stamp: "%d/%02d/%d %02d:%02d:%02d" of a time in seconds, in the running
// edition's time.
void FormatCaptureStamp(int64_t seconds, char* szOut, size_t nSize);
