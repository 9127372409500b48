/*
 * Implements the Direct3D 9 device calls that do not depend on a backend: it validates arguments,
 * keeps the whole pipeline state in state_, owns references to whatever is bound, and creates
 * resources. The real work goes to calls such as DoDraw, DoClear, DoPresent and ReadSurface once
 * the arguments have passed. Most setters follow one order: validate, call WillChangeState while
 * state_ still holds the old values, write, then call OnStateCall with the new state in place.
 * Many skip WillChangeState when the value is unchanged, but still make the OnStateCall. Getters
 * of bound objects add a reference that the caller must release.
 */
#include "platform/gfx/core/device_base.h"

#include "platform/gfx/core/readable_ranges.h"

#include <algorithm>
#include <cstring>

namespace platform::gfx::core {
namespace {

// Float-valued render states travel in a DWORD as the float's raw bits, so 1.0f is stored as
// 0x3F800000, not as 1. memcpy does this without breaking aliasing rules.
DWORD FloatBits(float f) {
    DWORD d;
    std::memcpy(&d, &f, sizeof d);
    return d;
}

// Replaces a bound object and moves the slot's reference with it. The new object is referenced
// before the old one is released, and the slot is already updated when Release runs, so anything
// that Release triggers finds no stale pointer there. Rebinding the same object leaves its count
// alone; null unbinds.
template <class T>
void Rebind(T*& slot, T* object) {
    if (slot == object) return;
    if (object) object->AddRef();
    T* old = slot;
    slot = object;
    if (old) old->Release();
}

// Hands out a bound object the COM way: the caller receives its own reference and must release it.
// An empty slot writes null, which callers then report as they see fit.
template <class T>
void GiveOut(T* object, T** out) {
    *out = object;
    if (object) object->AddRef();
}

bool IsDepthFormat(D3DFORMAT f) {
    return f == D3DFMT_D16 || f == D3DFMT_D15S1 || f == D3DFMT_D24X8 || f == D3DFMT_D24S8 ||
           f == D3DFMT_D24X4S4 || f == D3DFMT_D32;
}

// Shader bytecode carries no length: inside a registered block (a D3DX buffer) the block's end
// bounds the scan, elsewhere only a generous token count does.
size_t ShaderTokenLimit(const DWORD* function) {
    // 262144 tokens, or 1 MiB of bytecode.
    constexpr size_t kMaxTokens = 1 << 18;
    size_t bytes = ReadableBytesFrom(function);
    // SIZE_MAX means the pointer lies in no registered block. Otherwise whole tokens are counted:
    // 1030 readable bytes give 257 tokens, and the odd two bytes are left out.
    return bytes == SIZE_MAX ? kMaxTokens : std::min(kMaxTokens, bytes / sizeof(DWORD));
}

// Accepts colour formats with a known pixel size or block compression. Textures, render targets
// and plain surfaces all go through this test, so a format without a size in
// D3DFormatBytesPerPixel can be created by none of them.
bool IsTextureFormat(D3DFORMAT f) {
    return !IsDepthFormat(f) && f != D3DFMT_INDEX16 && f != D3DFMT_INDEX32 && f != D3DFMT_VERTEXDATA &&
           (D3DFormatBytesPerPixel(f) > 0 || D3DFormatIsCompressed(f));
}

}  // namespace

D3DMATRIX IdentityMatrix() {
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

// Writes Direct3D's documented starting values over every plain value in the state. Bound objects
// and the viewport are left untouched: overwriting a pointer here would lose its reference, so
// ResetState unbinds those first.
void SetDefaultState(DeviceState& s, bool z_enable) {
    // Cleared first, so each render state not named below starts at 0.
    s.render.fill(0);
    auto& r = s.render;
    // Depth testing starts on only when the device makes its own depth buffer.
    r[D3DRS_ZENABLE] = z_enable ? D3DZB_TRUE : D3DZB_FALSE;
    r[D3DRS_FILLMODE] = D3DFILL_SOLID;
    r[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    r[D3DRS_ZWRITEENABLE] = TRUE;
    r[D3DRS_LASTPIXEL] = TRUE;
    r[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    r[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    r[D3DRS_CULLMODE] = D3DCULL_CCW;
    r[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    r[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    r[D3DRS_FOGSTART] = FloatBits(0.0f);
    r[D3DRS_FOGEND] = FloatBits(1.0f);
    r[D3DRS_FOGDENSITY] = FloatBits(1.0f);
    r[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
    r[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    r[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
    r[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    r[D3DRS_STENCILMASK] = 0xFFFFFFFF;
    r[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFF;
    r[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
    r[D3DRS_CLIPPING] = TRUE;
    r[D3DRS_LIGHTING] = TRUE;
    r[D3DRS_COLORVERTEX] = TRUE;
    r[D3DRS_LOCALVIEWER] = TRUE;
    r[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    r[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    r[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
    r[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
    r[D3DRS_POINTSIZE] = FloatBits(1.0f);
    r[D3DRS_POINTSIZE_MIN] = FloatBits(1.0f);
    r[D3DRS_POINTSCALE_A] = FloatBits(1.0f);
    r[D3DRS_POINTSCALE_B] = FloatBits(0.0f);
    r[D3DRS_POINTSCALE_C] = FloatBits(0.0f);
    r[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
    r[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFF;
    r[D3DRS_DEBUGMONITORTOKEN] = 0;
    // The same 64 that DefaultCaps reports as MaxPointSize.
    r[D3DRS_POINTSIZE_MAX] = FloatBits(64.0f);
    r[D3DRS_COLORWRITEENABLE] = 0xF;
    r[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    r[D3DRS_POSITIONDEGREE] = 3;  // cubic
    r[D3DRS_NORMALDEGREE] = 1;    // linear
    r[D3DRS_MINTESSELLATIONLEVEL] = FloatBits(1.0f);
    r[D3DRS_MAXTESSELLATIONLEVEL] = FloatBits(1.0f);
    r[D3DRS_ADAPTIVETESS_Z] = FloatBits(1.0f);
    r[D3DRS_CCW_STENCILFAIL] = D3DSTENCILOP_KEEP;
    r[D3DRS_CCW_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    r[D3DRS_CCW_STENCILPASS] = D3DSTENCILOP_KEEP;
    r[D3DRS_CCW_STENCILFUNC] = D3DCMP_ALWAYS;
    r[D3DRS_COLORWRITEENABLE1] = 0xF;
    r[D3DRS_COLORWRITEENABLE2] = 0xF;
    r[D3DRS_COLORWRITEENABLE3] = 0xF;
    r[D3DRS_BLENDFACTOR] = 0xFFFFFFFF;
    r[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
    r[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
    r[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;

    for (UINT i = 0; i < D3D_MAX_TEXTURE_STAGES; ++i) {
        auto& t = s.stage[i];
        t.fill(0);
        // Only stage 0 starts active; the first disabled stage ends the cascade, so by default a
        // single texture is modulated.
        t[D3DTSS_COLOROP] = i == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        t[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        t[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        t[D3DTSS_ALPHAOP] = i == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        t[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        t[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // Each stage starts out reading the texture coordinate set of its own number.
        t[D3DTSS_TEXCOORDINDEX] = i;
        t[D3DTSS_COLORARG0] = D3DTA_CURRENT;
        t[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
        t[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    }
    for (auto& sampler : s.sampler) {
        sampler.fill(0);
        sampler[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
        sampler[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        sampler[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        sampler[D3DSAMP_MAXANISOTROPY] = 1;
    }
    // The table is indexed directly by the D3DTRANSFORMSTATETYPE value, so it needs an entry for
    // every number below kTransformCount, used or not.
    s.transforms.assign(kTransformCount, IdentityMatrix());
    s.material = D3DMATERIAL9{};
    s.lights.clear();
    for (auto& plane : s.clip_planes) plane.fill(0.0f);
    s.fvf = 0;
    // Float and int registers take four elements each, bool registers one. CopyConstants and
    // ReadConstants derive the register count from these sizes, so the sizes must not change
    // afterwards.
    s.vs_float.assign(kVertexShaderConstantsF * 4, 0.0f);
    s.vs_int.assign(kShaderConstantsIB * 4, 0);
    s.vs_bool.assign(kShaderConstantsIB, FALSE);
    s.ps_float.assign(kPixelShaderConstantsF * 4, 0.0f);
    s.ps_int.assign(kShaderConstantsIB * 4, 0);
    s.ps_bool.assign(kShaderConstantsIB, FALSE);
    s.software_vertex_processing = FALSE;
}

// Turns an optional rectangle into a definite one. Null means the whole surface; anything empty,
// inverted or reaching outside is refused rather than clipped. On a 640 wide surface a right edge
// of 640 passes and 641 fails.
bool ResolveRect(const RECT* rect, UINT width, UINT height, RECT& out) {
    if (rect == nullptr) {
        out = RECT{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
        return true;
    }
    // The sign and order tests come first: once they pass, right and bottom are positive and the
    // casts to UINT cannot turn a negative value into a huge one.
    if (rect->left < 0 || rect->top < 0 || rect->right <= rect->left || rect->bottom <= rect->top ||
        static_cast<UINT>(rect->right) > width || static_cast<UINT>(rect->bottom) > height) {
        return false;
    }
    out = *rect;
    return true;
}

// Only sets up values; the back buffer and depth buffer come from CreateSwapChainSurfaces, which
// can report failure where a constructor cannot.
DeviceBase::DeviceBase(const D3DCAPS9& caps, const D3DPRESENT_PARAMETERS& params,
                       const D3DDISPLAYMODE& display_mode)
    : link_(std::make_shared<DeviceLink>(this)),
      caps_(caps),
      params_(params),
      display_mode_(display_mode),
      owner_thread_(std::this_thread::get_id()) {
    for (UINT i = 0; i < 256; ++i) {
        // An identity ramp. Multiplying by 257 spreads 0..255 over the full 16 bits: 128 gives
        // 32896 and 255 gives 65535.
        gamma_.red[i] = gamma_.green[i] = gamma_.blue[i] = static_cast<WORD>(i * 257);
    }
    SetDefaultState(state_, params_.EnableAutoDepthStencil != FALSE);
}

DeviceBase::~DeviceBase() {
    // The shared link was handed to the resources this device made and may outlive it, so it is
    // cut from the device here.
    link_->Detach();
}

ULONG DeviceBase::AddRef() {
    return ++refs_;
}

// The last release tears down in steps: ResetState drops the references held by bindings,
// ReleaseSwapChainSurfaces drops the device's own, then the object deletes itself. The count is
// returned from a local because the member no longer exists by then.
ULONG DeviceBase::Release() {
    ULONG left = --refs_;
    if (left == 0) {
        ResetState();
        ReleaseSwapChainSurfaces();
        delete this;
    }
    return left;
}

// Unbinds everything, giving back one reference per occupied slot, and then restores the default
// values. The viewport and the gamma ramp keep what they had.
void DeviceBase::ResetState() {
    // The template argument is spelled out because T cannot be deduced from nullptr.
    for (auto& texture : state_.textures) Rebind<IDirect3DBaseTexture9>(texture, nullptr);
    for (auto& stream : state_.streams) {
        Rebind<VertexBuffer>(stream.buffer, nullptr);
        // Clears the offset and stride as well, so nothing of the old binding is left for a later
        // buffer.
        stream = StreamSlot{};
    }
    Rebind<IndexBuffer>(state_.indices, nullptr);
    Rebind<VertexDeclaration>(state_.declaration, nullptr);
    Rebind<VertexShader>(state_.vertex_shader, nullptr);
    Rebind<PixelShader>(state_.pixel_shader, nullptr);
    for (auto& target : state_.render_targets) Rebind<Surface>(target, nullptr);
    Rebind<Surface>(state_.depth_stencil, nullptr);
    // Comes after the unbinding, and uses the same depth rule as the constructor.
    SetDefaultState(state_, params_.EnableAutoDepthStencil != FALSE);
}

// Makes the back buffer and, if asked for, the depth buffer, and binds both. Each then carries two
// references, one for the member and one for the binding, so SetRenderTarget can unbind the back
// buffer without destroying it. On failure it returns false and leaves what was already made in
// place for ReleaseSwapChainSurfaces.
bool DeviceBase::CreateSwapChainSurfaces() {
    UINT w = params_.BackBufferWidth, h = params_.BackBufferHeight;
    D3DFORMAT format =
        params_.BackBufferFormat == D3DFMT_UNKNOWN ? D3DFMT_X8R8G8B8 : params_.BackBufferFormat;
    // Written back so that params_ names the format really used instead of D3DFMT_UNKNOWN.
    params_.BackBufferFormat = format;
    bool lockable = (params_.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0;
    back_buffer_ = Surface::Standalone(link_, w, h, format, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT,
                                       params_.MultiSampleType, lockable,
                                       KeepsCpuCopy(D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT));
    if (back_buffer_ == nullptr) return false;
    Rebind(state_.render_targets[0], back_buffer_);
    if (params_.EnableAutoDepthStencil) {
        auto_depth_ = Surface::Standalone(link_, w, h, params_.AutoDepthStencilFormat, D3DUSAGE_DEPTHSTENCIL,
                                          D3DPOOL_DEFAULT, params_.MultiSampleType, false,
                                          KeepsCpuCopy(D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT));
        if (auto_depth_ == nullptr) return false;
        Rebind(state_.depth_stencil, auto_depth_);
    }
    // Covers the whole back buffer with the full depth range of 0 to 1.
    state_.viewport = D3DVIEWPORT9{0, 0, w, h, 0.0f, 1.0f};
    return true;
}

// Gives up only the device's own references; a surface still bound or held by the game lives on.
// Clearing the pointers makes a second call harmless and lets GetBackBuffer refuse.
void DeviceBase::ReleaseSwapChainSurfaces() {
    if (back_buffer_) back_buffer_->Release();
    if (auto_depth_) auto_depth_->Release();
    back_buffer_ = nullptr;
    auto_depth_ = nullptr;
}

HRESULT DeviceBase::GetDeviceCaps(D3DCAPS9* caps) {
    if (caps == nullptr) return D3DERR_INVALIDCALL;
    *caps = caps_;
    return D3D_OK;
}

HRESULT DeviceBase::GetDisplayMode(UINT swap_chain, D3DDISPLAYMODE* mode) {
    if (mode == nullptr || swap_chain != 0) return D3DERR_INVALIDCALL;
    *mode = display_mode_;
    return D3D_OK;
}

HRESULT DeviceBase::GetBackBuffer(UINT swap_chain, UINT index, D3DBACKBUFFER_TYPE,
                                  IDirect3DSurface9** surface) {
    // There is one swap chain with one back buffer, so any index but 0 is refused.
    if (surface == nullptr || swap_chain != 0 || index != 0 || back_buffer_ == nullptr)
        return D3DERR_INVALIDCALL;
    // The interface type is named explicitly because the member is a Surface* while the out
    // pointer has the interface type, and deduction would find two different types.
    GiveOut<IDirect3DSurface9>(back_buffer_, surface);
    return D3D_OK;
}

void DeviceBase::SetGammaRamp(UINT swap_chain, DWORD, const D3DGAMMARAMP* ramp) {
    // The Direct3D call returns nothing, so bad arguments are silently ignored.
    if (swap_chain != 0 || ramp == nullptr) return;
    gamma_ = *ramp;
    OnGammaRamp();
}

void DeviceBase::GetGammaRamp(UINT swap_chain, D3DGAMMARAMP* ramp) {
    if (swap_chain != 0 || ramp == nullptr) return;
    *ramp = gamma_;
}

// The result is nulled before the other checks, so the caller never keeps a stale pointer after a
// failure; the other Create methods do the same. Sizes are bounded by the capabilities given to
// the constructor.
HRESULT DeviceBase::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                  D3DPOOL pool, IDirect3DTexture9** texture, void*) {
    if (texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    // Scratch is the last of the Direct3D pools, so a greater value is no pool at all.
    if (width == 0 || height == 0 || width > caps_.MaxTextureWidth || height > caps_.MaxTextureHeight ||
        !IsTextureFormat(format) || pool > D3DPOOL_SCRATCH) {
        return D3DERR_INVALIDCALL;
    }
    if ((usage & D3DUSAGE_RENDERTARGET) && pool != D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
    // With automatic mipmaps the application may see only the top level, so a count of 0 or 1
    // passes and 2 is refused.
    if ((usage & D3DUSAGE_AUTOGENMIPMAP) && levels > 1) return D3DERR_INVALIDCALL;
    Texture* made =
        Texture::Create(link_, width, height, levels, usage, format, pool, KeepsCpuCopy(usage, pool));
    if (made == nullptr) return E_OUTOFMEMORY;
    *texture = made;
    return D3D_OK;
}

HRESULT DeviceBase::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                       IDirect3DVertexBuffer9** buffer, void*) {
    if (buffer == nullptr) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    if (length == 0 || pool > D3DPOOL_SCRATCH) return D3DERR_INVALIDCALL;
    VertexBuffer* made = VertexBuffer::Create(link_, length, usage, fvf, pool);
    if (made == nullptr) return E_OUTOFMEMORY;
    *buffer = made;
    return D3D_OK;
}

HRESULT DeviceBase::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DIndexBuffer9** buffer, void*) {
    if (buffer == nullptr) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    // An index buffer must be of 16-bit or 32-bit indices; DrawIndexedPrimitive later derives the
    // index size from this format.
    if (length == 0 || pool > D3DPOOL_SCRATCH || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32)) {
        return D3DERR_INVALIDCALL;
    }
    IndexBuffer* made = IndexBuffer::Create(link_, length, usage, format, pool);
    if (made == nullptr) return E_OUTOFMEMORY;
    *buffer = made;
    return D3D_OK;
}

// The unnamed DWORD is the multisample quality, which is not used. The surface always gets
// render-target usage, which SetRenderTarget insists on.
HRESULT DeviceBase::CreateRenderTarget(UINT width, UINT height, D3DFORMAT format,
                                       D3DMULTISAMPLE_TYPE multisample, DWORD, BOOL lockable,
                                       IDirect3DSurface9** surface, void*) {
    if (surface == nullptr) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (width == 0 || height == 0 || width > caps_.MaxTextureWidth || height > caps_.MaxTextureHeight ||
        !IsTextureFormat(format) || D3DFormatIsCompressed(format)) {
        return D3DERR_INVALIDCALL;
    }
    Surface* made =
        Surface::Standalone(link_, width, height, format, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, multisample,
                            lockable != FALSE, KeepsCpuCopy(D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT));
    if (made == nullptr) return E_OUTOFMEMORY;
    *surface = made;
    return D3D_OK;
}

// The quality and discard arguments are ignored and the surface is never lockable. Its
// depth-stencil usage is what SetDepthStencilSurface checks for.
HRESULT DeviceBase::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                              D3DMULTISAMPLE_TYPE multisample, DWORD, BOOL,
                                              IDirect3DSurface9** surface, void*) {
    if (surface == nullptr) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (width == 0 || height == 0 || width > caps_.MaxTextureWidth || height > caps_.MaxTextureHeight ||
        !IsDepthFormat(format)) {
        return D3DERR_INVALIDCALL;
    }
    Surface* made =
        Surface::Standalone(link_, width, height, format, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, multisample,
                            false, KeepsCpuCopy(D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT));
    if (made == nullptr) return E_OUTOFMEMORY;
    *surface = made;
    return D3D_OK;
}

// A plain surface has no usage flags, so it cannot be bound as a render target or depth buffer. It
// is always lockable and always keeps a CPU copy, which makes it a valid destination for
// GetRenderTargetData.
HRESULT DeviceBase::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                                IDirect3DSurface9** surface, void*) {
    if (surface == nullptr) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (width == 0 || height == 0 || width > caps_.MaxTextureWidth || height > caps_.MaxTextureHeight ||
        !IsTextureFormat(format) || pool == D3DPOOL_MANAGED) {
        return D3DERR_INVALIDCALL;
    }
    Surface* made =
        Surface::Standalone(link_, width, height, format, 0, pool, D3DMULTISAMPLE_NONE, true, true);
    if (made == nullptr) return E_OUTOFMEMORY;
    *surface = made;
    return D3D_OK;
}

// Copies a render target into a surface the CPU can read. Size and format must match exactly,
// since rows are copied as raw bytes without scaling or conversion.
HRESULT DeviceBase::GetRenderTargetData(IDirect3DSurface9* render_target, IDirect3DSurface9* dest) {
    auto* source = static_cast<Surface*>(render_target);
    auto* target = static_cast<Surface*>(dest);
    if (source == nullptr || target == nullptr || source->Width() != target->Width() ||
        source->Height() != target->Height() || source->Format() != target->Format() ||
        !target->HasCpuCopy()) {
        return D3DERR_INVALIDCALL;
    }
    std::vector<uint8_t> pixels;
    // The pixels are read into a temporary first; the destination's mutex is taken only
    // afterwards, so it is not held during the read.
    if (!ReadSurface(source, pixels)) return D3DERR_INVALIDCALL;
    std::lock_guard lock(target->OwnerMutex());
    PixelStore* store = target->Pixels();
    // A surface the game has locked is refused, since the copy would change memory it is working
    // on.
    if (store == nullptr || store->locked) return D3DERR_INVALIDCALL;
    UINT row = D3DFormatRowPitch(target->Format(), target->Width());
    // The source rows are tightly packed while the destination has its own pitch, hence a copy per
    // row. The size test stops at the last complete row: with 256-byte rows and 1000 bytes, rows 0
    // to 2 are copied and row 3, which would end at 1024, is not.
    for (UINT y = 0; y < store->rows && (y + 1) * static_cast<size_t>(row) <= pixels.size(); ++y) {
        std::memcpy(store->bytes.data() + static_cast<size_t>(y) * store->pitch,
                    pixels.data() + static_cast<size_t>(y) * row, row);
    }
    // Called after the bytes are written and still under the lock.
    target->TouchOwner();
    return D3D_OK;
}

// Both rectangles are resolved to explicit coordinates here, so DoStretchRect never sees a null or
// out-of-range one. Copying within one surface is refused even when the rectangles do not overlap.
HRESULT DeviceBase::StretchRect(IDirect3DSurface9* source, const RECT* source_rect, IDirect3DSurface9* dest,
                                const RECT* dest_rect, D3DTEXTUREFILTERTYPE filter) {
    auto* from = static_cast<Surface*>(source);
    auto* to = static_cast<Surface*>(dest);
    if (from == nullptr || to == nullptr || from == to) return D3DERR_INVALIDCALL;
    RECT s, d;
    if (!ResolveRect(source_rect, from->Width(), from->Height(), s) ||
        !ResolveRect(dest_rect, to->Width(), to->Height(), d)) {
        return D3DERR_INVALIDCALL;
    }
    return DoStretchRect(from, s, to, d, filter);
}

// Target 0 must always be a surface, while the others can be unbound with null. Only surfaces made
// with render-target usage are accepted.
HRESULT DeviceBase::SetRenderTarget(DWORD index, IDirect3DSurface9* surface) {
    if (index >= kMaxRenderTargets || (index == 0 && surface == nullptr)) return D3DERR_INVALIDCALL;
    auto* target = static_cast<Surface*>(surface);
    if (target && (target->Usage() & D3DUSAGE_RENDERTARGET) == 0) return D3DERR_INVALIDCALL;
    // Called even when the same surface is set again, because for index 0 the viewport is reset in
    // any case.
    WillChangeState();
    Rebind(state_.render_targets[index], target);
    if (index == 0 && target) {
        // Setting target 0 resets the viewport to the whole target, as Direct3D does.
        state_.viewport = D3DVIEWPORT9{0, 0, target->Width(), target->Height(), 0.0f, 1.0f};
        // The viewport is reported before the target, and both values are already in state_ by
        // then.
        OnStateCall(StateCall::kViewport, 0, 0);
    }
    OnStateCall(StateCall::kRenderTarget, index, 0);
    return D3D_OK;
}

HRESULT DeviceBase::GetRenderTarget(DWORD index, IDirect3DSurface9** surface) {
    if (surface == nullptr || index >= kMaxRenderTargets) return D3DERR_INVALIDCALL;
    GiveOut<IDirect3DSurface9>(state_.render_targets[index], surface);
    // An empty slot is reported as D3DERR_NOTFOUND with a null surface, unlike GetTexture, where
    // an empty slot is a success.
    return *surface ? D3D_OK : D3DERR_NOTFOUND;
}

// Null is allowed and removes the depth buffer; after that, Clear refuses any depth or stencil
// flag.
HRESULT DeviceBase::SetDepthStencilSurface(IDirect3DSurface9* surface) {
    auto* depth = static_cast<Surface*>(surface);
    if (depth && (depth->Usage() & D3DUSAGE_DEPTHSTENCIL) == 0) return D3DERR_INVALIDCALL;
    if (depth != state_.depth_stencil) WillChangeState();
    Rebind(state_.depth_stencil, depth);
    OnStateCall(StateCall::kDepthStencil, 0, 0);
    return D3D_OK;
}

HRESULT DeviceBase::GetDepthStencilSurface(IDirect3DSurface9** surface) {
    if (surface == nullptr) return D3DERR_INVALIDCALL;
    GiveOut<IDirect3DSurface9>(state_.depth_stencil, surface);
    return *surface ? D3D_OK : D3DERR_NOTFOUND;
}

// BeginScene and EndScene must alternate: a second begin or an end without a begin is refused and
// leaves the flag as it was. Present is refused while the flag is set.
HRESULT DeviceBase::BeginScene() {
    if (in_scene_) return D3DERR_INVALIDCALL;
    in_scene_ = true;
    OnSceneCall(true);
    return D3D_OK;
}

HRESULT DeviceBase::EndScene() {
    if (!in_scene_) return D3DERR_INVALIDCALL;
    in_scene_ = false;
    OnSceneCall(false);
    return D3D_OK;
}

HRESULT DeviceBase::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                          DWORD stencil) {
    // A positive count needs rectangles; a count of 0 passes with or without them. Unknown flag
    // bits are refused.
    if ((count > 0 && rects == nullptr) ||
        (flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL))) {
        return D3DERR_INVALIDCALL;
    }
    // Asking for depth or stencil without a bound depth surface fails the whole call, so the
    // colour target is not cleared either.
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && state_.depth_stencil == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    return DoClear(count, rects, flags, color, z, stencil);
}

// The window override and the dirty region are ignored.
HRESULT DeviceBase::Present(const RECT* source, const RECT* dest, HWND, const void*) {
    if (in_scene_) return D3DERR_INVALIDCALL;
    return DoPresent(source, dest);
}

HRESULT DeviceBase::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    if (matrix == nullptr || state >= kTransformCount) return D3DERR_INVALIDCALL;
    // The comparison is by bytes, so 0.0 and -0.0 count as different. That costs at most an extra
    // WillChangeState and cannot miss a real change.
    if (std::memcmp(&state_.transforms[state], matrix, sizeof(D3DMATRIX)) != 0) WillChangeState();
    state_.transforms[state] = *matrix;
    OnStateCall(StateCall::kTransform, state, 0);
    return D3D_OK;
}

HRESULT DeviceBase::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
    if (matrix == nullptr || state >= kTransformCount) return D3DERR_INVALIDCALL;
    *matrix = state_.transforms[state];
    return D3D_OK;
}

HRESULT DeviceBase::SetViewport(const D3DVIEWPORT9* viewport) {
    if (viewport == nullptr) return D3DERR_INVALIDCALL;
    Surface* target = state_.render_targets[0];
    // Summed in 64 bits: X = 0xFFFFFFFF with Width = 2 would wrap to 1 in 32 bits and pass.
    // Without a target 0 there is nothing to measure against and any viewport is taken.
    if (target && (viewport->X + static_cast<uint64_t>(viewport->Width) > target->Width() ||
                   viewport->Y + static_cast<uint64_t>(viewport->Height) > target->Height())) {
        return D3DERR_INVALIDCALL;
    }
    if (std::memcmp(&state_.viewport, viewport, sizeof(D3DVIEWPORT9)) != 0) WillChangeState();
    state_.viewport = *viewport;
    OnStateCall(StateCall::kViewport, 0, 0);
    return D3D_OK;
}

HRESULT DeviceBase::GetViewport(D3DVIEWPORT9* viewport) {
    if (viewport == nullptr) return D3DERR_INVALIDCALL;
    *viewport = state_.viewport;
    return D3D_OK;
}

HRESULT DeviceBase::SetMaterial(const D3DMATERIAL9* material) {
    if (material == nullptr) return D3DERR_INVALIDCALL;
    WillChangeState();
    state_.material = *material;
    OnStateCall(StateCall::kMaterial, 0, 0);
    return D3D_OK;
}

HRESULT DeviceBase::GetMaterial(D3DMATERIAL9* material) {
    if (material == nullptr) return D3DERR_INVALIDCALL;
    *material = state_.material;
    return D3D_OK;
}

// Lights live in a map, so any index is allowed, not just those below MaxActiveLights. Setting an
// existing light replaces its parameters and keeps its enabled flag.
HRESULT DeviceBase::SetLight(DWORD index, const D3DLIGHT9* light) {
    if (light == nullptr || light->Type < D3DLIGHT_POINT || light->Type > D3DLIGHT_DIRECTIONAL) {
        return D3DERR_INVALIDCALL;
    }
    WillChangeState();
    state_.lights[index].light = *light;
    OnStateCall(StateCall::kLight, index, 0);
    return D3D_OK;
}

HRESULT DeviceBase::GetLight(DWORD index, D3DLIGHT9* light) {
    auto it = state_.lights.find(index);
    if (light == nullptr || it == state_.lights.end()) return D3DERR_INVALIDCALL;
    *light = it->second.light;
    return D3D_OK;
}

HRESULT DeviceBase::LightEnable(DWORD index, BOOL enable) {
    // Comes before the lookup because the call may add a light as well as flip a flag.
    WillChangeState();
    auto it = state_.lights.find(index);
    if (it == state_.lights.end()) {
        // Enabling a light never set gives it Direct3D's default: white, pointing along +z.
        LightSlot slot;
        slot.light.Type = D3DLIGHT_DIRECTIONAL;
        slot.light.Diffuse = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 0.0f};
        slot.light.Direction = D3DVECTOR{0.0f, 0.0f, 1.0f};
        // The slot is created even when the call disables the light, so GetLight and
        // GetLightEnable succeed for this index from then on.
        it = state_.lights.emplace(index, slot).first;
    }
    it->second.enabled = enable != FALSE;
    OnStateCall(StateCall::kLightEnable, index, 0);
    return D3D_OK;
}

HRESULT DeviceBase::GetLightEnable(DWORD index, BOOL* enable) {
    auto it = state_.lights.find(index);
    if (enable == nullptr || it == state_.lights.end()) return D3DERR_INVALIDCALL;
    *enable = it->second.enabled ? TRUE : FALSE;
    return D3D_OK;
}

HRESULT DeviceBase::SetClipPlane(DWORD index, const float* plane) {
    if (plane == nullptr || index >= kMaxClipPlanes) return D3DERR_INVALIDCALL;
    WillChangeState();
    // Reads exactly four floats, the plane's coefficients, from the caller's pointer.
    std::copy(plane, plane + 4, state_.clip_planes[index].begin());
    OnStateCall(StateCall::kClipPlane, index, 0);
    return D3D_OK;
}

HRESULT DeviceBase::GetClipPlane(DWORD index, float* plane) {
    if (plane == nullptr || index >= kMaxClipPlanes) return D3DERR_INVALIDCALL;
    std::copy(state_.clip_planes[index].begin(), state_.clip_planes[index].end(), plane);
    return D3D_OK;
}

// Values are stored as given; only the state number is checked, because it indexes the array.
// Setting the current value again skips WillChangeState but still reaches OnStateCall.
HRESULT DeviceBase::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    if (state >= D3DRS_STATE_COUNT) return D3DERR_INVALIDCALL;
    if (state_.render[state] != value) WillChangeState();
    state_.render[state] = value;
    OnStateCall(StateCall::kRenderState, state, 0);
    return D3D_OK;
}

HRESULT DeviceBase::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    if (value == nullptr || state >= D3DRS_STATE_COUNT) return D3DERR_INVALIDCALL;
    *value = state_.render[state];
    return D3D_OK;
}

HRESULT DeviceBase::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) {
    if (texture == nullptr || stage >= D3D_MAX_SAMPLERS) return D3DERR_INVALIDCALL;
    GiveOut(state_.textures[stage], texture);
    // An empty stage is a valid answer: null with D3D_OK.
    return D3D_OK;
}

// The slots are counted by samplers, not by texture stages, so the limit differs from that of
// SetTextureStageState. Null unbinds.
HRESULT DeviceBase::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
    if (stage >= D3D_MAX_SAMPLERS) return D3DERR_INVALIDCALL;
    if (state_.textures[stage] != texture) WillChangeState();
    Rebind(state_.textures[stage], texture);
    OnStateCall(StateCall::kTexture, stage, 0);
    return D3D_OK;
}

HRESULT DeviceBase::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
    if (value == nullptr || stage >= D3D_MAX_TEXTURE_STAGES || type >= D3DTSS_STATE_COUNT) {
        return D3DERR_INVALIDCALL;
    }
    *value = state_.stage[stage][type];
    return D3D_OK;
}

HRESULT DeviceBase::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    if (stage >= D3D_MAX_TEXTURE_STAGES || type >= D3DTSS_STATE_COUNT) return D3DERR_INVALIDCALL;
    if (state_.stage[stage][type] != value) WillChangeState();
    state_.stage[stage][type] = value;
    OnStateCall(StateCall::kTextureStageState, stage, type);
    return D3D_OK;
}

HRESULT DeviceBase::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) {
    if (value == nullptr || sampler >= D3D_MAX_SAMPLERS || type >= D3DSAMP_STATE_COUNT)
        return D3DERR_INVALIDCALL;
    *value = state_.sampler[sampler][type];
    return D3D_OK;
}

HRESULT DeviceBase::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
    if (sampler >= D3D_MAX_SAMPLERS || type >= D3DSAMP_STATE_COUNT) return D3DERR_INVALIDCALL;
    if (state_.sampler[sampler][type] != value) WillChangeState();
    state_.sampler[sampler][type] = value;
    OnStateCall(StateCall::kSamplerState, sampler, type);
    return D3D_OK;
}

HRESULT DeviceBase::SetSoftwareVertexProcessing(BOOL software) {
    if (state_.software_vertex_processing != software) WillChangeState();
    state_.software_vertex_processing = software;
    OnStateCall(StateCall::kSoftwareVertexProcessing, 0, 0);
    return D3D_OK;
}

// Describes the current vertex format. A bound declaration takes precedence over the FVF; false
// means that neither gives a usable layout.
bool DeviceBase::CurrentLayout(VertexLayout& out) const {
    if (state_.declaration) {
        LayoutFromDeclaration(state_.declaration->Elements(), out);
        return !out.attributes.empty();
    }
    return state_.fvf != 0 && LayoutFromFvf(state_.fvf, out);
}

// Checks that the vertices to be drawn lie inside stream 0 before passing the draw on. Other
// streams are not examined here.
HRESULT DeviceBase::DrawPrimitive(D3DPRIMITIVETYPE type, UINT start_vertex, UINT primitive_count) {
    UINT count = VertexCountFor(type, primitive_count);
    const StreamSlot& stream = state_.streams[0];
    if (count == 0 || primitive_count > kMaxPrimitives || stream.buffer == nullptr || stream.stride == 0) {
        return D3DERR_INVALIDCALL;
    }
    // The byte just past the last vertex, in 64 bits so that a large start_vertex cannot wrap.
    // With offset 16, start 10, six vertices and stride 20 it is 16 + 16 * 20 = 336, which a
    // buffer of 336 bytes still satisfies.
    uint64_t end = stream.offset + (static_cast<uint64_t>(start_vertex) + count) * stream.stride;
    if (end > stream.buffer->Data().Size()) return D3DERR_INVALIDCALL;
    DrawRequest request;
    request.type = type;
    request.primitive_count = primitive_count;
    request.vertex_count = count;
    request.start_vertex = start_vertex;
    return DoDraw(request);
}

HRESULT DeviceBase::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT base_vertex, UINT min_index,
                                         UINT vertex_count, UINT start_index, UINT primitive_count) {
    UINT count = VertexCountFor(type, primitive_count);
    if (count == 0 || primitive_count > kMaxPrimitives || state_.indices == nullptr ||
        state_.streams[0].buffer == nullptr || state_.streams[0].stride == 0) {
        return D3DERR_INVALIDCALL;
    }
    UINT index_size = state_.indices->Format() == D3DFMT_INDEX32 ? 4 : 2;
    // Checks the range of indices read from the index buffer: start 6 with 6 indices of 2 bytes
    // needs 24 bytes.
    if ((static_cast<uint64_t>(start_index) + count) * index_size > state_.indices->Data().Size()) {
        return D3DERR_INVALIDCALL;
    }
    DrawRequest request;
    request.type = type;
    request.primitive_count = primitive_count;
    // For an indexed draw vertex_count is the number of indices to process; the caller's size of
    // the vertex range goes into num_vertices below.
    request.vertex_count = count;
    request.indexed = true;
    request.index_format = state_.indices->Format();
    request.base_vertex = base_vertex;
    request.min_index = min_index;
    request.num_vertices = vertex_count;
    request.start_index = start_index;
    return DoDraw(request);
}

// Draws from the caller's own memory. The request carries the bare pointer and nothing is copied
// here; the array's length is unknown, so it must hold count vertices of stride bytes.
HRESULT DeviceBase::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitive_count, const void* vertices,
                                    UINT stride) {
    UINT count = VertexCountFor(type, primitive_count);
    if (count == 0 || primitive_count > kMaxPrimitives || vertices == nullptr || stride == 0) {
        return D3DERR_INVALIDCALL;
    }
    DrawRequest request;
    request.type = type;
    request.primitive_count = primitive_count;
    request.vertex_count = count;
    request.up_vertices = vertices;
    request.up_stride = stride;
    // The result is kept until the end because stream 0 is unbound whether or not the draw
    // succeeded. Only a call refused by the checks above leaves the binding alone.
    HRESULT hr = DoDraw(request);
    // As in Direct3D, a user-pointer draw leaves stream 0 unbound.
    if (state_.streams[0].buffer) {
        WillChangeState();
        Rebind<VertexBuffer>(state_.streams[0].buffer, nullptr);
        state_.streams[0] = StreamSlot{};
        OnStateCall(StateCall::kStreamSource, 0, 0);
    }
    return hr;
}

HRESULT DeviceBase::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT min_index, UINT vertex_count,
                                           UINT primitive_count, const void* indices, D3DFORMAT index_format,
                                           const void* vertices, UINT stride) {
    UINT count = VertexCountFor(type, primitive_count);
    if (count == 0 || primitive_count > kMaxPrimitives || indices == nullptr || vertices == nullptr ||
        stride == 0 || vertex_count == 0 ||
        (index_format != D3DFMT_INDEX16 && index_format != D3DFMT_INDEX32)) {
        return D3DERR_INVALIDCALL;
    }
    // An index outside the declared vertex range would read beyond the caller's array.
    for (UINT i = 0; i < count; ++i) {
        UINT index = index_format == D3DFMT_INDEX16 ? static_cast<const uint16_t*>(indices)[i]
                                                    : static_cast<const uint32_t*>(indices)[i];
        // The lower bound is tested first so that the subtraction cannot wrap. With min_index 10
        // and vertex_count 4, indices 10 to 13 pass and 14 fails.
        if (index < min_index || index - min_index >= vertex_count) return D3DERR_INVALIDCALL;
    }
    DrawRequest request;
    request.type = type;
    request.primitive_count = primitive_count;
    request.vertex_count = count;
    request.indexed = true;
    request.up_vertices = vertices;
    request.up_stride = stride;
    request.up_indices = indices;
    request.index_format = index_format;
    request.min_index = min_index;
    request.num_vertices = vertex_count;
    HRESULT hr = DoDraw(request);
    // This form drops both stream 0 and the index buffer, even if just one of them was bound, and
    // reports both slots.
    if (state_.streams[0].buffer || state_.indices) {
        WillChangeState();
        Rebind<VertexBuffer>(state_.streams[0].buffer, nullptr);
        state_.streams[0] = StreamSlot{};
        Rebind<IndexBuffer>(state_.indices, nullptr);
        OnStateCall(StateCall::kStreamSource, 0, 0);
        OnStateCall(StateCall::kIndices, 0, 0);
    }
    return hr;
}

HRESULT DeviceBase::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                            IDirect3DVertexDeclaration9** declaration) {
    if (declaration == nullptr) return D3DERR_INVALIDCALL;
    *declaration = VertexDeclaration::Create(link_, elements);
    // A declaration that cannot be made is reported as an invalid call, whatever the reason.
    return *declaration ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT DeviceBase::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
    if (static_cast<VertexDeclaration*>(declaration) != state_.declaration) WillChangeState();
    Rebind(state_.declaration, static_cast<VertexDeclaration*>(declaration));
    // Together with SetFVF this keeps at most one of the declaration and the FVF in force. Passing
    // null removes the declaration and leaves the FVF as it is.
    if (declaration) state_.fvf = 0;
    OnStateCall(StateCall::kVertexDeclaration, 0, 0);
    return D3D_OK;
}

HRESULT DeviceBase::GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) {
    if (declaration == nullptr) return D3DERR_INVALIDCALL;
    GiveOut<IDirect3DVertexDeclaration9>(state_.declaration, declaration);
    return D3D_OK;
}

HRESULT DeviceBase::SetFVF(DWORD fvf) {
    // 0 is allowed and clears the format; any other code must describe a vertex with a size.
    if (fvf != 0 && FvfVertexSize(fvf) == 0) return D3DERR_INVALIDCALL;
    if (state_.fvf != fvf || state_.declaration) WillChangeState();
    state_.fvf = fvf;
    // An FVF replaces the declaration, as Direct3D makes one from it.
    Rebind<VertexDeclaration>(state_.declaration, nullptr);
    OnStateCall(StateCall::kFvf, 0, 0);
    return D3D_OK;
}

HRESULT DeviceBase::GetFVF(DWORD* fvf) {
    if (fvf == nullptr) return D3DERR_INVALIDCALL;
    *fvf = state_.fvf;
    return D3D_OK;
}

HRESULT DeviceBase::CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader) {
    if (shader == nullptr) return D3DERR_INVALIDCALL;
    *shader = nullptr;
    std::vector<DWORD> tokens;
    // The tokens are gathered into a vector that the shader takes over, with ShaderTokenLimit
    // bounding the scan. The false selects vertex shader bytecode; CreatePixelShader passes true.
    if (!ReadShaderTokens(function, false, tokens, ShaderTokenLimit(function))) return D3DERR_INVALIDCALL;
    *shader = new (std::nothrow) VertexShader(link_, std::move(tokens));
    return *shader ? D3D_OK : E_OUTOFMEMORY;
}

HRESULT DeviceBase::SetVertexShader(IDirect3DVertexShader9* shader) {
    // Null is accepted and unbinds the shader.
    if (static_cast<VertexShader*>(shader) != state_.vertex_shader) WillChangeState();
    Rebind(state_.vertex_shader, static_cast<VertexShader*>(shader));
    OnStateCall(StateCall::kVertexShader, 0, 0);
    return D3D_OK;
}

HRESULT DeviceBase::GetVertexShader(IDirect3DVertexShader9** shader) {
    if (shader == nullptr) return D3DERR_INVALIDCALL;
    GiveOut<IDirect3DVertexShader9>(state_.vertex_shader, shader);
    return D3D_OK;
}

HRESULT DeviceBase::CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader) {
    if (shader == nullptr) return D3DERR_INVALIDCALL;
    *shader = nullptr;
    std::vector<DWORD> tokens;
    if (!ReadShaderTokens(function, true, tokens, ShaderTokenLimit(function))) return D3DERR_INVALIDCALL;
    *shader = new (std::nothrow) PixelShader(link_, std::move(tokens));
    return *shader ? D3D_OK : E_OUTOFMEMORY;
}

HRESULT DeviceBase::SetPixelShader(IDirect3DPixelShader9* shader) {
    if (static_cast<PixelShader*>(shader) != state_.pixel_shader) WillChangeState();
    Rebind(state_.pixel_shader, static_cast<PixelShader*>(shader));
    OnStateCall(StateCall::kPixelShader, 0, 0);
    return D3D_OK;
}

HRESULT DeviceBase::GetPixelShader(IDirect3DPixelShader9** shader) {
    if (shader == nullptr) return D3DERR_INVALIDCALL;
    GiveOut<IDirect3DPixelShader9>(state_.pixel_shader, shader);
    return D3D_OK;
}

namespace {

// Writes count registers from start, or nothing at all if the range does not fit. Start and count
// are in registers, not elements: with four elements each, start 4 and count 2 fill elements 16 to
// 23.
template <class T>
bool CopyConstants(std::vector<T>& store, UINT per_register, UINT start, const T* data, UINT count) {
    // The 64-bit sum keeps a huge count from wrapping past the limit. A store of 1024 floats has
    // 256 registers, so start 250 with count 6 passes and with count 7 is refused.
    if (data == nullptr || static_cast<uint64_t>(start) + count > store.size() / per_register) return false;
    std::copy(data, data + static_cast<size_t>(count) * per_register, store.begin() + start * per_register);
    return true;
}

// The counterpart for reading, with the same range rule; a refused read leaves the caller's buffer
// untouched.
template <class T>
bool ReadConstants(const std::vector<T>& store, UINT per_register, UINT start, T* data, UINT count) {
    if (data == nullptr || static_cast<uint64_t>(start) + count > store.size() / per_register) return false;
    std::copy(store.begin() + start * per_register, store.begin() + (start + count) * per_register, data);
    return true;
}

}  // namespace

HRESULT DeviceBase::SetVertexShaderConstantF(UINT start, const float* data, UINT count) {
    // Comes before CopyConstants because that checks and writes in one step, leaving no point in
    // between. The other constant setters keep this order.
    WillChangeState();
    if (!CopyConstants(state_.vs_float, 4, start, data, count)) return D3DERR_INVALIDCALL;
    OnStateCall(StateCall::kVertexShaderConstantF, start, count);
    return D3D_OK;
}

HRESULT DeviceBase::GetVertexShaderConstantF(UINT start, float* data, UINT count) {
    return ReadConstants(state_.vs_float, 4, start, data, count) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT DeviceBase::SetVertexShaderConstantI(UINT start, const int* data, UINT count) {
    WillChangeState();
    if (!CopyConstants(state_.vs_int, 4, start, data, count)) return D3DERR_INVALIDCALL;
    OnStateCall(StateCall::kVertexShaderConstantI, start, count);
    return D3D_OK;
}

HRESULT DeviceBase::SetVertexShaderConstantB(UINT start, const BOOL* data, UINT count) {
    WillChangeState();
    // A bool register is one BOOL, not a group of four.
    if (!CopyConstants(state_.vs_bool, 1, start, data, count)) return D3DERR_INVALIDCALL;
    OnStateCall(StateCall::kVertexShaderConstantB, start, count);
    return D3D_OK;
}

HRESULT DeviceBase::SetPixelShaderConstantF(UINT start, const float* data, UINT count) {
    WillChangeState();
    if (!CopyConstants(state_.ps_float, 4, start, data, count)) return D3DERR_INVALIDCALL;
    OnStateCall(StateCall::kPixelShaderConstantF, start, count);
    return D3D_OK;
}

HRESULT DeviceBase::GetPixelShaderConstantF(UINT start, float* data, UINT count) {
    return ReadConstants(state_.ps_float, 4, start, data, count) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT DeviceBase::SetPixelShaderConstantI(UINT start, const int* data, UINT count) {
    WillChangeState();
    if (!CopyConstants(state_.ps_int, 4, start, data, count)) return D3DERR_INVALIDCALL;
    OnStateCall(StateCall::kPixelShaderConstantI, start, count);
    return D3D_OK;
}

HRESULT DeviceBase::SetPixelShaderConstantB(UINT start, const BOOL* data, UINT count) {
    WillChangeState();
    if (!CopyConstants(state_.ps_bool, 1, start, data, count)) return D3DERR_INVALIDCALL;
    OnStateCall(StateCall::kPixelShaderConstantB, start, count);
    return D3D_OK;
}

// Null unbinds the stream. Offset and stride are stored unchecked, since only a draw knows how
// much it will read; DrawPrimitive tests them against the buffer and refuses a stride of 0.
HRESULT DeviceBase::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) {
    if (stream >= kMaxStreams) return D3DERR_INVALIDCALL;
    StreamSlot& slot = state_.streams[stream];
    // All three values make up the binding, so moving just the offset within the same buffer
    // counts as a change too.
    if (slot.buffer != static_cast<VertexBuffer*>(buffer) || slot.offset != offset || slot.stride != stride) {
        WillChangeState();
    }
    Rebind(slot.buffer, static_cast<VertexBuffer*>(buffer));
    slot.offset = offset;
    slot.stride = stride;
    OnStateCall(StateCall::kStreamSource, stream, 0);
    return D3D_OK;
}

HRESULT DeviceBase::GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset,
                                    UINT* stride) {
    // All three out pointers are required; if one is null, nothing is written and no reference is
    // added.
    if (stream >= kMaxStreams || buffer == nullptr || offset == nullptr || stride == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const StreamSlot& slot = state_.streams[stream];
    GiveOut<IDirect3DVertexBuffer9>(slot.buffer, buffer);
    *offset = slot.offset;
    *stride = slot.stride;
    return D3D_OK;
}

// The buffer brings its index format with it, which is why no format is passed here. Null unbinds,
// after which DrawIndexedPrimitive refuses to draw.
HRESULT DeviceBase::SetIndices(IDirect3DIndexBuffer9* buffer) {
    if (static_cast<IndexBuffer*>(buffer) != state_.indices) WillChangeState();
    Rebind(state_.indices, static_cast<IndexBuffer*>(buffer));
    OnStateCall(StateCall::kIndices, 0, 0);
    return D3D_OK;
}

HRESULT DeviceBase::GetIndices(IDirect3DIndexBuffer9** buffer) {
    if (buffer == nullptr) return D3DERR_INVALIDCALL;
    GiveOut<IDirect3DIndexBuffer9>(state_.indices, buffer);
    return D3D_OK;
}

}  // namespace platform::gfx::core
