// The Direct3D 9 shaped interfaces the game draws through: the Direct3D object, the device and its
// resources, reference counted like COM objects (AddRef/Release; the last Release frees). Two
// implementations exist: the OpenGL device and the recording device of the tests
// (platform/gfx/gl, platform/gfx/rec); Direct3DCreate9 makes the one selected.
#pragma once

#include <functional>

#include "platform/gfx/d3d9_types.h"

// Declared ahead because resources hand back their device, while the device interface in turn
// names the resource types.
struct IDirect3DDevice9;

// Lifetime base of the interfaces here. There is no QueryInterface, so a resource's concrete kind
// is learned from GetType instead.
struct IUnknown {
    // Pair each AddRef with one Release, and don't touch a pointer after giving up your own
    // reference, as that may have been the last.
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    // Protected, so `delete` on an interface pointer doesn't compile outside the class family and
    // callers have to go through Release.
    virtual ~IUnknown() = default;
};

// Shared by surfaces, textures and buffers. Shaders and vertex declarations derive from IUnknown
// directly, so they have no priority or resource type.
struct IDirect3DResource9 : IUnknown {
    // By Direct3D 9 convention the returned device carries a new reference that the caller must
    // release.
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
    virtual DWORD SetPriority(DWORD priority) = 0;
    virtual DWORD GetPriority() = 0;
    virtual void PreLoad() = 0;
    // Tells which derived interface a base pointer can be cast to: D3DRTYPE_TEXTURE means
    // IDirect3DTexture9, for example.
    virtual D3DRESOURCETYPE GetType() = 0;
};

// One image, whatever its origin: texture levels, back buffers, render targets, depth buffers and
// plain surfaces are handed out through this type.
struct IDirect3DSurface9 : IDirect3DResource9 {
    virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) = 0;
    // A null `rect` means the whole surface. Step from row to row by the returned Pitch, which may
    // be larger than the packed row size.
    virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
    virtual HRESULT UnlockRect() = 0;
};

// The part SetTexture and GetTexture work with, so binding code need not know the kind of texture.
struct IDirect3DBaseTexture9 : IDirect3DResource9 {
    virtual DWORD SetLOD(DWORD lod) = 0;
    virtual DWORD GetLOD() = 0;
    virtual DWORD GetLevelCount() = 0;
    virtual void GenerateMipSubLevels() = 0;
};

struct IDirect3DTexture9 : IDirect3DBaseTexture9 {
    virtual HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) = 0;
    // The surface of a level; the caller releases it.
    virtual HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) = 0;
    // Levels are locked one by one; each locked level needs its own UnlockRect with the same
    // number.
    virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
    virtual HRESULT UnlockRect(UINT level) = 0;
    virtual HRESULT AddDirtyRect(const RECT* rect) = 0;
};

struct IDirect3DVertexBuffer9 : IDirect3DResource9 {
    // `offset` and `size` count bytes, not vertices. In Direct3D 9, zero for both locks the whole
    // buffer.
    virtual HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) = 0;
};

// Locks work in bytes here too; whether an index takes two or four bytes is told by Format in the
// description.
struct IDirect3DIndexBuffer9 : IDirect3DResource9 {
    virtual HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) = 0;
};

// A vertex layout as an object. There are no setters, so a different layout needs a new
// declaration from the device.
struct IDirect3DVertexDeclaration9 : IUnknown {
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
    // With null `elements` writes the count (including the end marker) only.
    virtual HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) = 0;
};

struct IDirect3DVertexShader9 : IUnknown {
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
    // With null `data` writes the size in bytes only.
    virtual HRESULT GetFunction(void* data, UINT* size) = 0;
};

struct IDirect3DPixelShader9 : IUnknown {
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
    // Follows the same two calls as the vertex shader's: ask for the size with null `data`,
    // allocate, then ask again.
    virtual HRESULT GetFunction(void* data, UINT* size) = 0;
};

// A state machine: targets, transforms, textures, shaders, streams and indices are set by separate
// calls, and a draw call names little more than a primitive type and ranges. State set for one
// draw therefore remains for the next unless it is set again.
struct IDirect3DDevice9 : IUnknown {
    // In Direct3D 9, D3DERR_DEVICELOST means wait and ask again, while D3DERR_DEVICENOTRESET means
    // Reset may now be tried.
    virtual HRESULT TestCooperativeLevel() = 0;
    virtual HRESULT GetDeviceCaps(D3DCAPS9* caps) = 0;
    virtual HRESULT GetDisplayMode(UINT swap_chain, D3DDISPLAYMODE* mode) = 0;
    // Direct3D 9 requires resources of D3DPOOL_DEFAULT to be released before this call and created
    // again after it.
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* params) = 0;
    virtual HRESULT Present(const RECT* source, const RECT* dest, HWND dest_window,
                            const void* dirty_region) = 0;
    virtual HRESULT GetBackBuffer(UINT swap_chain, UINT index, D3DBACKBUFFER_TYPE type,
                                  IDirect3DSurface9** surface) = 0;
    virtual void SetGammaRamp(UINT swap_chain, DWORD flags, const D3DGAMMARAMP* ramp) = 0;
    virtual void GetGammaRamp(UINT swap_chain, D3DGAMMARAMP* ramp) = 0;

    // In Direct3D 9, zero `levels` asks for the full mip chain down to 1x1, so the real number has
    // to be read back with GetLevelCount.
    virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                  D3DPOOL pool, IDirect3DTexture9** texture, void* shared_handle) = 0;
    // `length` is in bytes. `fvf` is zero for a buffer whose layout comes from a vertex
    // declaration.
    virtual HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                       IDirect3DVertexBuffer9** buffer, void* shared_handle) = 0;
    // `format` sets the index width and is D3DFMT_INDEX16 or D3DFMT_INDEX32; `length` is still in
    // bytes.
    virtual HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DIndexBuffer9** buffer, void* shared_handle) = 0;
    virtual HRESULT CreateRenderTarget(UINT width, UINT height, D3DFORMAT format,
                                       D3DMULTISAMPLE_TYPE multisample, DWORD quality, BOOL lockable,
                                       IDirect3DSurface9** surface, void* shared_handle) = 0;
    virtual HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                              D3DMULTISAMPLE_TYPE multisample, DWORD quality, BOOL discard,
                                              IDirect3DSurface9** surface, void* shared_handle) = 0;
    virtual HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                                IDirect3DSurface9** surface, void* shared_handle) = 0;
    // Copies a render target into a system-memory surface of the same size and format.
    virtual HRESULT GetRenderTargetData(IDirect3DSurface9* render_target, IDirect3DSurface9* dest) = 0;
    // Null rectangles stand for the full surfaces; when the two sizes differ, `filter` decides how
    // the pixels are sampled.
    virtual HRESULT StretchRect(IDirect3DSurface9* source, const RECT* source_rect, IDirect3DSurface9* dest,
                                const RECT* dest_rect, D3DTEXTUREFILTERTYPE filter) = 0;
    // Direct3D 9 also sets the viewport to the full new target here, so a custom viewport must be
    // set after this call.
    virtual HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) = 0;
    virtual HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) = 0;
    virtual HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) = 0;
    virtual HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) = 0;

    // Drawing belongs between BeginScene and EndScene, and the two must be paired.
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    // A zero `count` with null `rects` covers the whole viewport. `flags` picks which of `color`,
    // `z` and `stencil` are used.
    virtual HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                          DWORD stencil) = 0;

    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
    virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) = 0;
    virtual HRESULT SetViewport(const D3DVIEWPORT9* viewport) = 0;
    virtual HRESULT GetViewport(D3DVIEWPORT9* viewport) = 0;
    virtual HRESULT SetMaterial(const D3DMATERIAL9* material) = 0;
    virtual HRESULT GetMaterial(D3DMATERIAL9* material) = 0;
    virtual HRESULT SetLight(DWORD index, const D3DLIGHT9* light) = 0;
    virtual HRESULT GetLight(DWORD index, D3DLIGHT9* light) = 0;
    virtual HRESULT LightEnable(DWORD index, BOOL enable) = 0;
    virtual HRESULT GetLightEnable(DWORD index, BOOL* enable) = 0;
    virtual HRESULT SetClipPlane(DWORD index, const float* plane) = 0;
    virtual HRESULT GetClipPlane(DWORD index, float* plane) = 0;
    // The value is always a DWORD. States that hold a float, such as D3DRS_FOGSTART, take the
    // float's bit pattern, not a converted integer.
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) = 0;
    virtual HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) = 0;
    // Null empties the stage.
    virtual HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) = 0;
    virtual HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) = 0;
    virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) = 0;
    virtual HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) = 0;
    virtual HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) = 0;
    virtual HRESULT SetSoftwareVertexProcessing(BOOL software) = 0;
    virtual BOOL GetSoftwareVertexProcessing() = 0;

    // Draw calls count primitives, not vertices: two triangles read six vertices as a list but
    // four as a strip. VertexCountFor does this conversion.
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT start_vertex, UINT primitive_count) = 0;
    // `base_vertex` is added to each index before the fetch, while `min_index` and `vertex_count`
    // describe the range of vertices used, before that addition.
    virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT base_vertex, UINT min_index,
                                         UINT vertex_count, UINT start_index, UINT primitive_count) = 0;
    // Reads vertices straight from the caller's memory, so no buffer is needed. Direct3D 9 clears
    // stream 0 afterwards, so a later buffer draw must set it again.
    virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitive_count, const void* vertices,
                                    UINT stride) = 0;
    virtual HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT min_index, UINT vertex_count,
                                           UINT primitive_count, const void* indices, D3DFORMAT index_format,
                                           const void* vertices, UINT stride) = 0;

    // The array carries no length; it must end with D3DDECL_END().
    virtual HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                            IDirect3DVertexDeclaration9** declaration) = 0;
    virtual HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) = 0;
    virtual HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) = 0;
    // An alternative to SetVertexDeclaration: the FVF describes a single packed vertex in stream
    // 0, and the later of the two calls is the one in effect.
    virtual HRESULT SetFVF(DWORD fvf) = 0;
    virtual HRESULT GetFVF(DWORD* fvf) = 0;
    virtual HRESULT CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader) = 0;
    virtual HRESULT SetVertexShader(IDirect3DVertexShader9* shader) = 0;
    virtual HRESULT GetVertexShader(IDirect3DVertexShader9** shader) = 0;
    // Counts registers of four floats: `start` 4 with a count of 2 reads eight floats and sets
    // registers 4 and 5.
    virtual HRESULT SetVertexShaderConstantF(UINT start, const float* data, UINT vector4f_count) = 0;
    virtual HRESULT GetVertexShaderConstantF(UINT start, float* data, UINT vector4f_count) = 0;
    virtual HRESULT SetVertexShaderConstantI(UINT start, const int* data, UINT vector4i_count) = 0;
    // Boolean registers are single values, so the count is of BOOLs and not of groups of four.
    virtual HRESULT SetVertexShaderConstantB(UINT start, const BOOL* data, UINT bool_count) = 0;
    // `offset` and `stride` are in bytes. The stride is given here because a vertex declaration
    // holds offsets but no total size.
    virtual HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset,
                                    UINT stride) = 0;
    virtual HRESULT GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset,
                                    UINT* stride) = 0;
    virtual HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) = 0;
    virtual HRESULT GetIndices(IDirect3DIndexBuffer9** buffer) = 0;
    virtual HRESULT CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader) = 0;
    virtual HRESULT SetPixelShader(IDirect3DPixelShader9* shader) = 0;
    virtual HRESULT GetPixelShader(IDirect3DPixelShader9** shader) = 0;
    virtual HRESULT SetPixelShaderConstantF(UINT start, const float* data, UINT vector4f_count) = 0;
    virtual HRESULT GetPixelShaderConstantF(UINT start, float* data, UINT vector4f_count) = 0;
    virtual HRESULT SetPixelShaderConstantI(UINT start, const int* data, UINT vector4i_count) = 0;
    virtual HRESULT SetPixelShaderConstantB(UINT start, const BOOL* data, UINT bool_count) = 0;
};

// The starting point: it answers questions about adapters, modes and formats before a device
// exists, then creates the device.
struct IDirect3D9 : IUnknown {
    virtual UINT GetAdapterCount() = 0;
    virtual HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) = 0;
    virtual UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) = 0;
    // `mode` runs from 0 to GetAdapterModeCount for the same format, less one.
    virtual HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out) = 0;
    virtual HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) = 0;
    virtual HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapter_format,
                                    D3DFORMAT back_buffer_format, BOOL windowed) = 0;
    virtual HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapter_format, DWORD usage,
                                      D3DRESOURCETYPE resource_type, D3DFORMAT format) = 0;
    // In Direct3D 9, `quality_levels` receives a count, so valid quality values run from 0 to one
    // below it.
    virtual HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surface_format,
                                               BOOL windowed, D3DMULTISAMPLE_TYPE multisample,
                                               DWORD* quality_levels) = 0;
    virtual HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapter_format,
                                           D3DFORMAT render_target_format, D3DFORMAT depth_format) = 0;
    virtual HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) = 0;
    // `params` is not const: Direct3D 9 writes back values it filled in, such as a back buffer
    // size given as zero.
    virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus_window, DWORD behaviour_flags,
                                 D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device) = 0;
};

using LPDIRECT3D9 = IDirect3D9*;
using LPDIRECT3DDEVICE9 = IDirect3DDevice9*;
using LPDIRECT3DSURFACE9 = IDirect3DSurface9*;
using LPDIRECT3DBASETEXTURE9 = IDirect3DBaseTexture9*;
using LPDIRECT3DTEXTURE9 = IDirect3DTexture9*;
using LPDIRECT3DVERTEXBUFFER9 = IDirect3DVertexBuffer9*;
using LPDIRECT3DINDEXBUFFER9 = IDirect3DIndexBuffer9*;
using LPDIRECT3DVERTEXDECLARATION9 = IDirect3DVertexDeclaration9*;
using LPDIRECT3DVERTEXSHADER9 = IDirect3DVertexShader9*;
using LPDIRECT3DPIXELSHADER9 = IDirect3DPixelShader9*;

// Makes the Direct3D object of the selected backend (the OpenGL one unless a test chose another).
// Null when the SDK version is not D3D_SDK_VERSION.
IDirect3D9* Direct3DCreate9(UINT sdk_version);

namespace platform::gfx {

// Replaces the backend Direct3DCreate9 makes; an empty function restores the OpenGL one.
void SetDirect3DFactory(std::function<IDirect3D9*()> factory);

}  // namespace platform::gfx
