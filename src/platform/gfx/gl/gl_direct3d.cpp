// The Direct3D object of the OpenGL backend: one adapter (the SDL display 0, described by the
// capability provider), one HAL device type.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/gfx/adapter_info.h"
#include "platform/gfx/core/caps.h"
#include "platform/gfx/gl/gl_device.h"
#include "platform/window/video.h"

namespace platform::gfx::gl {
namespace {

// Answers the questions a program asks before it has a device, from data gathered once in the
// constructor, and then creates the device. Adapter 0 and the HAL type are the only ones accepted.
// The mode list does not change after construction, so a count and a later enumeration agree.
class GlDirect3D final : public IDirect3D9 {
public:
    explicit GlDirect3D(const AdapterInfo& info) : identifier_(IdentifyAdapter(info)) {
        // A desktop without a size keeps the default held in desktop_, so there is a usable
        // display mode in either case.
        if (info.desktop.Width > 0 && info.desktop.Height > 0) desktop_ = info.desktop;
        for (const D3DDISPLAYMODE& mode : info.modes) Add(mode);
        // Add drops duplicates, so the desktop mode is listed once even if the provider's list
        // already has it.
        Add(desktop_);
        // Drivers without a mode list (the offscreen one) still offer the common window sizes.
        if (modes_.size() == 1) {
            static constexpr UINT kSizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};
            for (const auto& size : kSizes) {
                if (size[0] <= desktop_.Width && size[1] <= desktop_.Height) {
                    Add(D3DDISPLAYMODE{size[0], size[1], desktop_.RefreshRate, desktop_.Format});
                }
            }
        }
        max_texture_size_ = info.max_texture_size;
    }
    // SDL's video stays up once started (SDL_Quit at exit ends it): stopping it would unload the
    // GL driver under every later device.
    ~GlDirect3D() = default;

    ULONG AddRef() override { return ++refs_; }
    // The new count is kept in a local because no member may be read after delete. The atomic
    // decrement lets exactly one caller see 0.
    ULONG Release() override {
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    UINT GetAdapterCount() override { return 1; }
    HRESULT GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* id) override {
        if (adapter != 0 || id == nullptr) return D3DERR_INVALIDCALL;
        *id = identifier_;
        return D3D_OK;
    }
    // Counts with the same format filter as EnumAdapterModes, so the indices from 0 to this count
    // less one are the valid ones there.
    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override {
        if (adapter != 0) return 0;
        return static_cast<UINT>(std::count_if(modes_.begin(), modes_.end(),
                                               [&](const D3DDISPLAYMODE& m) { return m.Format == format; }));
    }
    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out) override {
        if (adapter != 0 || out == nullptr) return D3DERR_INVALIDCALL;
        for (const D3DDISPLAYMODE& m : modes_) {
            // The index goes down only on modes of the wanted format, because && skips the
            // decrement for the rest. With formats X, Y, X and index 1 for X, the third entry is
            // returned.
            if (m.Format == format && mode-- == 0) {
                *out = m;
                return D3D_OK;
            }
        }
        return D3DERR_INVALIDCALL;
    }
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override {
        if (adapter != 0 || mode == nullptr) return D3DERR_INVALIDCALL;
        *mode = desktop_;
        return D3D_OK;
    }
    // The display format must be one without alpha, while the back buffer may carry alpha as long
    // as both have the same number of bits.
    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapter_format,
                            D3DFORMAT back_buffer_format, BOOL) override {
        if (adapter != 0 || type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
        UINT bits = core::DisplayFormatBits(adapter_format);
        if (bits == 0 || adapter_format == D3DFMT_A8R8G8B8 || adapter_format == D3DFMT_A1R5G5B5) {
            return D3DERR_NOTAVAILABLE;
        }
        return core::IsRenderTargetFormat(back_buffer_format) &&
                       core::DisplayFormatBits(back_buffer_format) == bits
                   ? D3D_OK
                   : D3DERR_NOTAVAILABLE;
    }
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT, DWORD usage, D3DRESOURCETYPE,
                              D3DFORMAT format) override {
        if (adapter != 0 || type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
        // The depth-stencil flag is looked at first and decides alone when both flags are set;
        // without either flag the format has to be one that can be sampled.
        bool ok = (usage & D3DUSAGE_DEPTHSTENCIL)   ? core::IsSupportedDepthFormat(format)
                  : (usage & D3DUSAGE_RENDERTARGET) ? core::IsRenderTargetFormat(format)
                                                    : core::IsSampledFormat(format);
        return ok ? D3D_OK : D3DERR_NOTAVAILABLE;
    }
    HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT, BOOL,
                                       D3DMULTISAMPLE_TYPE multisample, DWORD* quality_levels) override {
        // GL guarantees four samples; two are given at least that.
        bool offered = multisample == D3DMULTISAMPLE_NONE || multisample == D3DMULTISAMPLE_2_SAMPLES ||
                       multisample == D3DMULTISAMPLE_4_SAMPLES;
        if (adapter != 0 || type != D3DDEVTYPE_HAL || !offered) return D3DERR_NOTAVAILABLE;
        // The pointer is optional, and it is written only when the sample type is offered.
        if (quality_levels) *quality_levels = 1;
        return D3D_OK;
    }
    // Only the depth format decides; the adapter and render target formats are accepted without a
    // look.
    HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT, D3DFORMAT,
                                   D3DFORMAT depth) override {
        if (adapter != 0 || type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
        return core::IsSupportedDepthFormat(depth) ? D3D_OK : D3DERR_NOTAVAILABLE;
    }
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override {
        if (caps == nullptr) return D3DERR_INVALIDCALL;
        if (adapter != 0 || type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
        *caps = Caps(type, adapter);
        return D3D_OK;
    }
    // Checks the parameters that can be refused without a window, then leaves the rest to
    // GlDevice::Create, which reports its outcome through result.
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus_window, DWORD,
                         D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device) override {
        if (params == nullptr || device == nullptr) return D3DERR_INVALIDCALL;
        *device = nullptr;
        if (adapter != 0 || type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
        // The depth format counts only if an automatic depth surface is asked for; otherwise the
        // field may hold anything.
        if (params->EnableAutoDepthStencil && !core::IsSupportedDepthFormat(params->AutoDepthStencilFormat)) {
            return D3DERR_INVALIDCALL;
        }
        // D3DFMT_UNKNOWN is let through, as in Direct3D 9 it asks for the current display format;
        // desktop_ goes to Create along with it.
        if (params->BackBufferFormat != D3DFMT_UNKNOWN &&
            !core::IsRenderTargetFormat(params->BackBufferFormat)) {
            return D3DERR_INVALIDCALL;
        }
        // The device window takes precedence, and the focus window serves when none is given.
        HWND window = params->hDeviceWindow ? params->hDeviceWindow : focus_window;
        HRESULT result = D3D_OK;
        D3DCAPS9 caps = Caps(type, adapter);
        *device = GlDevice::Create(caps, *params, desktop_, window, result);
        return result;
    }

private:
    // Shared by GetDeviceCaps and CreateDevice, so a device starts with the same limits the
    // program was told. The limit only ever lowers the defaults: a default of 8192 with a limit of
    // 4096 gives 4096, and a limit of 0 changes nothing.
    D3DCAPS9 Caps(D3DDEVTYPE type, UINT adapter) const {
        D3DCAPS9 caps = core::DefaultCaps(type, adapter);
        if (max_texture_size_ > 0) {
            caps.MaxTextureWidth =
                std::min<DWORD>(caps.MaxTextureWidth, static_cast<DWORD>(max_texture_size_));
            caps.MaxTextureHeight =
                std::min<DWORD>(caps.MaxTextureHeight, static_cast<DWORD>(max_texture_size_));
        }
        return caps;
    }
    // Two modes are the same only if all four fields agree, so one size at two refresh rates gives
    // two entries. The order of insertion is the order of enumeration.
    void Add(const D3DDISPLAYMODE& mode) {
        for (const D3DDISPLAYMODE& m : modes_) {
            if (m.Width == mode.Width && m.Height == mode.Height && m.RefreshRate == mode.RefreshRate &&
                m.Format == mode.Format) {
                return;
            }
        }
        modes_.push_back(mode);
    }
    D3DADAPTER_IDENTIFIER9 identifier_;
    int max_texture_size_ = 0;
    D3DDISPLAYMODE desktop_{1024, 768, 60, D3DFMT_X8R8G8B8};
    std::vector<D3DDISPLAYMODE> modes_;
    // Starts at 1 for the reference that the creator receives.
    std::atomic<ULONG> refs_{1};
};

}  // namespace

// Null when SDL's video cannot start.
IDirect3D9* CreateDirect3D() {
    // Why video did not start is the window module's to say.
    if (!platform::StartVideo()) return nullptr;
    AdapterInfo info;
    QueryAdapterInfo(info);
    // The caller owns the one reference and gives it up with Release, which deletes the object.
    return new GlDirect3D(info);
}

}  // namespace platform::gfx::gl
