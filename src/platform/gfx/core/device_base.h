// What both devices share: the whole Direct3D state with its defaults, argument checks, references
// held on bound objects, resource creation, the swap chain's surfaces and the gamma ramp. A backend
// adds drawing, clearing, presenting and surface copies, and hears of every state call through
// OnStateCall (the recording device records it, the OpenGL device marks what it must re-apply).
#pragma once

#include <array>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "platform/gfx/core/resources.h"
#include "platform/gfx/core/vertex_format.h"

namespace platform::gfx::core {

inline constexpr UINT kMaxStreams = 16;
inline constexpr UINT kMaxRenderTargets = 4;
inline constexpr UINT kMaxClipPlanes = 6;
inline constexpr UINT kVertexShaderConstantsF = 256;
inline constexpr UINT kPixelShaderConstantsF = 224;
inline constexpr UINT kShaderConstantsIB = 16;
inline constexpr UINT kTransformCount = 512;  // 0..255 view, projection, textures; 256.. world matrices
inline constexpr UINT kMaxPrimitives = 0x00FFFFFF;

// The kind of state a call changed, as told to OnStateCall.
enum class StateCall {
    kRenderState,        // index = state
    kTextureStageState,  // index = stage, sub = type
    kSamplerState,       // index = sampler, sub = type
    kTexture,            // index = stage
    kTransform,          // index = D3DTRANSFORMSTATETYPE
    kViewport,
    kMaterial,
    kLight,        // index = light
    kLightEnable,  // index = light
    kClipPlane,    // index = plane
    kFvf,
    kVertexDeclaration,
    kVertexShader,
    kPixelShader,
    kVertexShaderConstantF,  // index = first register, sub = count (likewise for the others)
    kVertexShaderConstantI,
    kVertexShaderConstantB,
    kPixelShaderConstantF,
    kPixelShaderConstantI,
    kPixelShaderConstantB,
    kStreamSource,  // index = stream
    kIndices,
    kRenderTarget,  // index = target
    kDepthStencil,
    kSoftwareVertexProcessing,
};

struct LightSlot {
    D3DLIGHT9 light{};
    bool enabled = false;
};

struct StreamSlot {
    VertexBuffer* buffer = nullptr;
    UINT offset = 0;
    UINT stride = 0;
};

struct DeviceState {
    std::array<DWORD, D3DRS_STATE_COUNT> render{};
    std::array<std::array<DWORD, D3DTSS_STATE_COUNT>, D3D_MAX_TEXTURE_STAGES> stage{};
    std::array<std::array<DWORD, D3DSAMP_STATE_COUNT>, D3D_MAX_SAMPLERS> sampler{};
    std::array<IDirect3DBaseTexture9*, D3D_MAX_SAMPLERS> textures{};
    std::vector<D3DMATRIX> transforms;
    D3DVIEWPORT9 viewport{};
    D3DMATERIAL9 material{};
    std::map<DWORD, LightSlot> lights;
    std::array<std::array<float, 4>, kMaxClipPlanes> clip_planes{};
    DWORD fvf = 0;
    VertexDeclaration* declaration = nullptr;
    VertexShader* vertex_shader = nullptr;
    PixelShader* pixel_shader = nullptr;
    std::array<StreamSlot, kMaxStreams> streams{};
    IndexBuffer* indices = nullptr;
    std::vector<float> vs_float;  // 4 per register
    std::vector<int> vs_int;
    std::vector<BOOL> vs_bool;
    std::vector<float> ps_float;
    std::vector<int> ps_int;
    std::vector<BOOL> ps_bool;
    std::array<Surface*, kMaxRenderTargets> render_targets{};
    Surface* depth_stencil = nullptr;
    BOOL software_vertex_processing = FALSE;
};

// Fills the Direct3D defaults (`z_enable`: whether the device has an automatic depth buffer).
void SetDefaultState(DeviceState& state, bool z_enable);
D3DMATRIX IdentityMatrix();

// One draw after its arguments were checked.
struct DrawRequest {
    D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
    UINT primitive_count = 0;
    UINT vertex_count = 0;  // vertices (non-indexed) or indices (indexed) the primitives use
    bool indexed = false;
    // User-pointer draws (DrawPrimitiveUP, DrawIndexedPrimitiveUP).
    const void* up_vertices = nullptr;
    UINT up_stride = 0;
    const void* up_indices = nullptr;
    D3DFORMAT index_format = D3DFMT_INDEX16;
    // Buffer draws.
    UINT start_vertex = 0;
    INT base_vertex = 0;
    UINT min_index = 0;
    UINT num_vertices = 0;  // the index range's vertex span (indexed)
    UINT start_index = 0;
};

class DeviceBase : public IDirect3DDevice9 {
public:
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT TestCooperativeLevel() override { return D3D_OK; }
    HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
    HRESULT GetDisplayMode(UINT swap_chain, D3DDISPLAYMODE* mode) override;
    HRESULT GetBackBuffer(UINT swap_chain, UINT index, D3DBACKBUFFER_TYPE type,
                          IDirect3DSurface9** surface) override;
    void SetGammaRamp(UINT swap_chain, DWORD flags, const D3DGAMMARAMP* ramp) override;
    void GetGammaRamp(UINT swap_chain, D3DGAMMARAMP* ramp) override;

    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, void* shared_handle) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer9** buffer, void* shared_handle) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer9** buffer, void* shared_handle) override;
    HRESULT CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multisample,
                               DWORD quality, BOOL lockable, IDirect3DSurface9** surface,
                               void* shared_handle) override;
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                      D3DMULTISAMPLE_TYPE multisample, DWORD quality, BOOL discard,
                                      IDirect3DSurface9** surface, void* shared_handle) override;
    HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DSurface9** surface, void* shared_handle) override;
    HRESULT GetRenderTargetData(IDirect3DSurface9* render_target, IDirect3DSurface9* dest) override;
    HRESULT StretchRect(IDirect3DSurface9* source, const RECT* source_rect, IDirect3DSurface9* dest,
                        const RECT* dest_rect, D3DTEXTUREFILTERTYPE filter) override;
    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override;
    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) override;
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) override;

    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override;
    HRESULT Present(const RECT* source, const RECT* dest, HWND dest_window,
                    const void* dirty_region) override;

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
    HRESULT SetMaterial(const D3DMATERIAL9* material) override;
    HRESULT GetMaterial(D3DMATERIAL9* material) override;
    HRESULT SetLight(DWORD index, const D3DLIGHT9* light) override;
    HRESULT GetLight(DWORD index, D3DLIGHT9* light) override;
    HRESULT LightEnable(DWORD index, BOOL enable) override;
    HRESULT GetLightEnable(DWORD index, BOOL* enable) override;
    HRESULT SetClipPlane(DWORD index, const float* plane) override;
    HRESULT GetClipPlane(DWORD index, float* plane) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override;
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
    HRESULT SetSoftwareVertexProcessing(BOOL software) override;
    BOOL GetSoftwareVertexProcessing() override { return state_.software_vertex_processing; }

    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT start_vertex, UINT primitive_count) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT base_vertex, UINT min_index, UINT vertex_count,
                                 UINT start_index, UINT primitive_count) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitive_count, const void* vertices,
                            UINT stride) override;
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT min_index, UINT vertex_count,
                                   UINT primitive_count, const void* indices, D3DFORMAT index_format,
                                   const void* vertices, UINT stride) override;

    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                    IDirect3DVertexDeclaration9** declaration) override;
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override;
    HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) override;
    HRESULT SetFVF(DWORD fvf) override;
    HRESULT GetFVF(DWORD* fvf) override;
    HRESULT CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader) override;
    HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override;
    HRESULT GetVertexShader(IDirect3DVertexShader9** shader) override;
    HRESULT SetVertexShaderConstantF(UINT start, const float* data, UINT count) override;
    HRESULT GetVertexShaderConstantF(UINT start, float* data, UINT count) override;
    HRESULT SetVertexShaderConstantI(UINT start, const int* data, UINT count) override;
    HRESULT SetVertexShaderConstantB(UINT start, const BOOL* data, UINT count) override;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override;
    HRESULT GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset,
                            UINT* stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override;
    HRESULT GetIndices(IDirect3DIndexBuffer9** buffer) override;
    HRESULT CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader) override;
    HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override;
    HRESULT GetPixelShader(IDirect3DPixelShader9** shader) override;
    HRESULT SetPixelShaderConstantF(UINT start, const float* data, UINT count) override;
    HRESULT GetPixelShaderConstantF(UINT start, float* data, UINT count) override;
    HRESULT SetPixelShaderConstantI(UINT start, const int* data, UINT count) override;
    HRESULT SetPixelShaderConstantB(UINT start, const BOOL* data, UINT count) override;

    const DeviceState& State() const { return state_; }
    const D3DPRESENT_PARAMETERS& PresentParameters() const { return params_; }
    const D3DGAMMARAMP& GammaRamp() const { return gamma_; }
    bool InScene() const { return in_scene_; }
    Surface* BackBuffer() const { return back_buffer_; }
    // The vertex layout of the current FVF or declaration; false when neither describes one.
    bool CurrentLayout(VertexLayout& out) const;

protected:
    DeviceBase(const D3DCAPS9& caps, const D3DPRESENT_PARAMETERS& params, const D3DDISPLAYMODE& display_mode);
    ~DeviceBase() override;

    // Makes the back buffer and the automatic depth-stencil surface of the present parameters and
    // binds them (called by the backend's constructor and by Reset). False when one cannot be made.
    bool CreateSwapChainSurfaces();
    void ReleaseSwapChainSurfaces();
    // Back to the Direct3D defaults (Reset), releasing every bound object.
    void ResetState();

    // Resources whose pixels only the backend holds (render targets on the GL device) return false.
    virtual bool KeepsCpuCopy(DWORD usage, D3DPOOL pool) const = 0;
    virtual void OnStateCall(StateCall call, UINT index, UINT sub) = 0;
    // Called before a call changes a state (the value differs from the one held): work deferred
    // under the old state must be finished now.
    virtual void WillChangeState() {}
    virtual HRESULT DoDraw(const DrawRequest& request) = 0;
    virtual HRESULT DoClear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                            DWORD stencil) = 0;
    virtual HRESULT DoPresent(const RECT* source, const RECT* dest) = 0;
    virtual HRESULT DoStretchRect(Surface* source, const RECT& source_rect, Surface* dest,
                                  const RECT& dest_rect, D3DTEXTUREFILTERTYPE filter) = 0;
    // Copies a surface's pixels into `out` (rows packed, its own format). The GL device reads back.
    virtual bool ReadSurface(Surface* surface, std::vector<uint8_t>& out) = 0;
    // Told of BeginScene/EndScene and resource creation (the recording device records them).
    virtual void OnSceneCall(bool begin) {}
    virtual void OnGammaRamp() {}

    std::shared_ptr<DeviceLink> link_;
    DeviceState state_;
    D3DCAPS9 caps_{};
    D3DPRESENT_PARAMETERS params_{};
    D3DDISPLAYMODE display_mode_{};
    D3DGAMMARAMP gamma_{};
    Surface* back_buffer_ = nullptr;
    Surface* auto_depth_ = nullptr;
    bool in_scene_ = false;
    std::thread::id owner_thread_;

private:
    void SetBound(IUnknown*& slot, IUnknown* object);
    std::atomic<ULONG> refs_{1};
};

// Checks a surface rectangle (null = the whole surface) and returns it filled in.
bool ResolveRect(const RECT* rect, UINT width, UINT height, RECT& out);

}  // namespace platform::gfx::core
