// The recording device: draws nothing, keeps every resource on the CPU and writes down every call
// in order (state changes, bound textures, constants, draws with the vertices they used, clears,
// presents), so a test can assert a drawing recipe exactly. Clears fill the CPU-side targets, so
// a read-back (a screenshot) sees the clear colour. The recording Direct3D object answers the
// adapter questions from a machine description a test can shape.
#pragma once

#include <array>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gfx/core/device_base.h"

namespace platform::gfx::rec {

enum class Op {
    kSetRenderState,
    kSetTextureStageState,
    kSetSamplerState,
    kSetTexture,
    kSetTransform,
    kSetViewport,
    kSetMaterial,
    kSetLight,
    kLightEnable,
    kSetClipPlane,
    kSetFVF,
    kSetVertexDeclaration,
    kSetVertexShader,
    kSetPixelShader,
    kSetVertexShaderConstantF,
    kSetVertexShaderConstantI,
    kSetVertexShaderConstantB,
    kSetPixelShaderConstantF,
    kSetPixelShaderConstantI,
    kSetPixelShaderConstantB,
    kSetStreamSource,
    kSetIndices,
    kSetRenderTarget,
    kSetDepthStencilSurface,
    kSetSoftwareVertexProcessing,
    kBeginScene,
    kEndScene,
    kClear,
    kDraw,
    kPresent,
    kSetGammaRamp,
    kStretchRect,
    kReset,
};

// The vertices of a draw, decoded by the layout it was drawn with.
struct DrawnVertex {
    float x = 0, y = 0, z = 0, rhw = 1;
    D3DCOLOR diffuse = 0xFFFFFFFF;
    D3DCOLOR specular = 0;
    std::array<std::array<float, 4>, 8> tex{};
};

struct DrawRecord {
    D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
    UINT primitive_count = 0;
    DWORD fvf = 0;  // 0 when a declaration was set
    UINT stride = 0;
    bool user_pointer = false;
    bool indexed = false;
    // The vertices the draw read, in the order the primitives use them (indices resolved).
    std::vector<uint8_t> vertex_bytes;
    std::vector<UINT> indices;  // indexed draws: as given, before the base vertex is added
    std::array<const void*, 8> textures{};
    core::VertexLayout layout;
    std::vector<DrawnVertex> Vertices() const;
};

struct Call {
    Op op = Op::kSetRenderState;
    std::vector<uint32_t> args;  // the integer arguments in call order
    const void* object = nullptr;
    std::vector<float> floats;  // matrix, viewport depth range, plane, constants, clear depth
    std::shared_ptr<const DrawRecord> draw;

    std::string Text() const;
    bool operator==(const Call& other) const;
};
void PrintTo(const Call& call, std::ostream* os);

// Expected calls for comparisons.
Call RenderState(D3DRENDERSTATETYPE state, DWORD value);
Call StageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
Call SamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value);
Call TextureCall(DWORD stage, const void* texture);
Call FvfCall(DWORD fvf);

const char* RenderStateName(DWORD state);
const char* StageStateName(DWORD type);
const char* SamplerStateName(DWORD type);

class RecordingDevice final : public core::DeviceBase {
public:
    RecordingDevice(const D3DCAPS9& caps, const D3DPRESENT_PARAMETERS& params, const D3DDISPLAYMODE& mode);
    bool Ok() const { return ok_; }

    HRESULT TestCooperativeLevel() override { return cooperative_level_; }
    HRESULT Reset(D3DPRESENT_PARAMETERS* params) override;

    // The calls so far (thread-safe; the loaders' resource creation is not recorded).
    std::vector<Call> Calls() const;
    // Only the calls of these kinds.
    std::vector<Call> Calls(std::initializer_list<Op> ops) const;
    std::vector<std::shared_ptr<const DrawRecord>> Draws() const;
    void ClearCalls();
    int PresentCount() const { return present_count_; }
    // What TestCooperativeLevel answers next (a test simulates a lost device).
    void SetCooperativeLevel(HRESULT hr) { cooperative_level_ = hr; }
    // What the next Present returns.
    void SetPresentResult(HRESULT hr) { present_result_ = hr; }

protected:
    bool KeepsCpuCopy(DWORD, D3DPOOL) const override { return true; }
    void OnStateCall(core::StateCall call, UINT index, UINT sub) override;
    HRESULT DoDraw(const core::DrawRequest& request) override;
    HRESULT DoClear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                    DWORD stencil) override;
    HRESULT DoPresent(const RECT* source, const RECT* dest) override;
    HRESULT DoStretchRect(core::Surface* source, const RECT& source_rect, core::Surface* dest,
                          const RECT& dest_rect, D3DTEXTUREFILTERTYPE filter) override;
    bool ReadSurface(core::Surface* surface, std::vector<uint8_t>& out) override;
    void OnSceneCall(bool begin) override;
    void OnGammaRamp() override;

private:
    void Add(Call call);
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    bool ok_ = false;
    int present_count_ = 0;
    HRESULT cooperative_level_ = D3D_OK;
    HRESULT present_result_ = D3D_OK;
};

// The adapters the recording Direct3D object describes.
struct AdapterDescription {
    D3DADAPTER_IDENTIFIER9 identifier{};
    D3DDISPLAYMODE desktop{1024, 768, 60, D3DFMT_X8R8G8B8};
    std::vector<D3DDISPLAYMODE> modes;
    std::vector<D3DDEVTYPE> device_types{D3DDEVTYPE_HAL};
    D3DCAPS9 caps{};  // reported for every listed device type (DeviceType filled in)
    std::vector<D3DFORMAT> back_buffer_formats{D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5};
    std::vector<D3DFORMAT> depth_formats{D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8};
    std::vector<D3DMULTISAMPLE_TYPE> multisample_types{D3DMULTISAMPLE_NONE};
    DWORD multisample_quality_levels = 1;
    HRESULT create_result = D3D_OK;  // what CreateDevice answers
    // Device types whose creation fails (D3DERR_NOTAVAILABLE) although they are listed.
    std::vector<D3DDEVTYPE> failing_device_types;
};

struct MachineDescription {
    std::vector<AdapterDescription> adapters;
};

// One adapter shaped like the OpenGL device: 32-bit desktop of 1024 x 768, the common modes.
MachineDescription DefaultMachine();

class RecordingDirect3D final : public IDirect3D9 {
public:
    explicit RecordingDirect3D(MachineDescription machine,
                               std::function<void(RecordingDevice*)> on_device = nullptr);
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override;
    UINT GetAdapterCount() override;
    HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) override;
    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override;
    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out) override;
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override;
    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapter_format,
                            D3DFORMAT back_buffer_format, BOOL windowed) override;
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapter_format, DWORD usage,
                              D3DRESOURCETYPE resource_type, D3DFORMAT format) override;
    HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surface_format, BOOL windowed,
                                       D3DMULTISAMPLE_TYPE multisample, DWORD* quality_levels) override;
    HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapter_format,
                                   D3DFORMAT render_target_format, D3DFORMAT depth_format) override;
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override;
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus_window, DWORD behaviour_flags,
                         D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device) override;

    // The arguments of the CreateDevice calls, in order.
    struct Creation {
        UINT adapter;
        D3DDEVTYPE type;
        HWND focus_window;
        DWORD behaviour_flags;
        D3DPRESENT_PARAMETERS params;
    };
    const std::vector<Creation>& Creations() const { return creations_; }

private:
    const AdapterDescription* Adapter(UINT adapter, D3DDEVTYPE type) const;
    MachineDescription machine_;
    std::function<void(RecordingDevice*)> on_device_;
    std::vector<Creation> creations_;
    std::atomic<ULONG> refs_{1};
};

}  // namespace platform::gfx::rec
