/*
 * Carries a Direct3D 9 device on an OpenGL context that SDL creates on the game's window or on a
 * hidden one. A draw enters through DoDraw, which brings targets, state, program, samplers and
 * textures up to date and then draws from the application's buffers or from streaming buffers
 * filled by StreamUpload. Small runs of triangles given by pointer are gathered in a batch that
 * reaches GL at the next FlushBatch, so a draw that has returned may still be waiting. The
 * bindings GL holds are mirrored in members to skip repeated calls, and must be forgotten whenever
 * GL objects are deleted. GL work belongs to the owner thread with the context current; a mutex
 * guards the list of live devices.
 */
#include "platform/gfx/gl/gl_device.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/gfx/gl/gl_driver_scope.h"
#include "platform/gfx/gl/gl_figures.h"
#include "platform/gfx/gl/gl_window.h"

namespace platform::gfx::gl {
namespace {

// These are the normal sizes of the streaming buffers, 4 MiB of vertices and 1 MiB of indices. A
// single larger upload still works, because StreamUpload then allocates what it needs. DoDraw
// stops adding to a batch that has reached half of the vertex size, 2 MiB.
constexpr UINT kStreamVertexBytes = 4 << 20;
constexpr UINT kStreamIndexBytes = 1 << 20;

// Triangle lists take the default branch, as does a value outside the enumeration.
GLenum PrimitiveMode(D3DPRIMITIVETYPE type) {
    switch (type) {
        case D3DPT_POINTLIST:
            return GL_POINTS;
        case D3DPT_LINELIST:
            return GL_LINES;
        case D3DPT_LINESTRIP:
            return GL_LINE_STRIP;
        case D3DPT_TRIANGLESTRIP:
            return GL_TRIANGLE_STRIP;
        case D3DPT_TRIANGLEFAN:
            return GL_TRIANGLE_FAN;
        default:
            return GL_TRIANGLES;
    }
}

// The pointer is an offset into the buffer bound to GL_ARRAY_BUFFER at the time of the call, so
// that buffer must be bound first. A type without a case sets nothing.
void AttributePointer(GLuint location, uint8_t type, GLsizei stride, const void* pointer) {
    switch (type) {
        case D3DDECLTYPE_FLOAT1:
        case D3DDECLTYPE_FLOAT2:
        case D3DDECLTYPE_FLOAT3:
        case D3DDECLTYPE_FLOAT4:
            // FLOAT1 to FLOAT4 have the values 0 to 3, so the type plus one is the component
            // count: FLOAT3 is 2 and gives 3.
            glVertexAttribPointer(location, type + 1, GL_FLOAT, GL_FALSE, stride, pointer);
            break;
        case D3DDECLTYPE_D3DCOLOR:
            // B, G, R, A in memory.
            glVertexAttribPointer(location, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, pointer);
            break;
        case D3DDECLTYPE_UBYTE4:
            // Not normalised: a byte of 255 reaches the shader as 255.0, while UBYTE4N below turns
            // it into 1.0.
            glVertexAttribPointer(location, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride, pointer);
            break;
        case D3DDECLTYPE_UBYTE4N:
            glVertexAttribPointer(location, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, pointer);
            break;
        case D3DDECLTYPE_SHORT2:
        case D3DDECLTYPE_SHORT4:
            glVertexAttribPointer(location, type == D3DDECLTYPE_SHORT2 ? 2 : 4, GL_SHORT, GL_FALSE, stride,
                                  pointer);
            break;
        case D3DDECLTYPE_SHORT2N:
        case D3DDECLTYPE_SHORT4N:
            glVertexAttribPointer(location, type == D3DDECLTYPE_SHORT2N ? 2 : 4, GL_SHORT, GL_TRUE, stride,
                                  pointer);
            break;
        case D3DDECLTYPE_USHORT2N:
        case D3DDECLTYPE_USHORT4N:
            glVertexAttribPointer(location, type == D3DDECLTYPE_USHORT2N ? 2 : 4, GL_UNSIGNED_SHORT, GL_TRUE,
                                  stride, pointer);
            break;
        case D3DDECLTYPE_FLOAT16_2:
        case D3DDECLTYPE_FLOAT16_4:
            glVertexAttribPointer(location, type == D3DDECLTYPE_FLOAT16_2 ? 2 : 4, GL_HALF_FLOAT, GL_FALSE,
                                  stride, pointer);
            break;
        case D3DDECLTYPE_UDEC3:
            // GL takes this packed type with four components, though the declaration names three;
            // the top two bits arrive as the fourth.
            glVertexAttribPointer(location, 4, GL_UNSIGNED_INT_2_10_10_10_REV, GL_FALSE, stride, pointer);
            break;
        case D3DDECLTYPE_DEC3N:
            glVertexAttribPointer(location, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride, pointer);
            break;
        default:
            break;
    }
}

}  // namespace

// Needs the context current, which CollectGarbage's callers see to. Clearing the name makes a
// second call harmless.
void GlTexture::DeleteGl() {
    if (name) glDeleteTextures(1, &name);
    name = 0;
}
void GlRenderbuffer::DeleteGl() {
    if (name) glDeleteRenderbuffers(1, &name);
    name = 0;
}
// The multisampled storage and the object it resolves into are a pair and are deleted together.
void GlMultisampleSurface::DeleteGl() {
    if (renderbuffer) glDeleteRenderbuffers(1, &renderbuffer);
    renderbuffer = 0;
    resolved.DeleteGl();
}
void GlBuffer::DeleteGl() {
    if (name) glDeleteBuffers(1, &name);
    name = 0;
}

namespace {

// The live devices, for the window module's notice that a window goes.
std::mutex g_devices_mutex;
// Callers hold g_devices_mutex. The list is a local static so that it exists by the time the first
// device registers, whatever the order of static initialisation.
std::vector<GlDevice*>& LiveDevices() {
    static std::vector<GlDevice*> devices;
    return devices;
}

}  // namespace

// The list is copied under the lock and walked without it, so the window and driver calls in
// LeaveWindow do not run with the mutex held. Each device decides for itself whether the window is
// its own.
void LeaveSdlWindow(SDL_Window* window) {
    std::vector<GlDevice*> devices;
    {
        std::lock_guard lock(g_devices_mutex);
        devices = LiveDevices();
    }
    for (GlDevice* device : devices) device->LeaveWindow(window);
}

// No GL call is made here, as the context comes with Init. Registering in the constructor pairs
// with the removal in the destructor, which also runs for a device whose Init failed.
GlDevice::GlDevice(const D3DCAPS9& caps, const D3DPRESENT_PARAMETERS& params, const D3DDISPLAYMODE& mode)
    : DeviceBase(caps, params, mode) {
    // Programs start having seen serial 0: every group is sent on first use.
    serials_.fill(1);
    std::lock_guard lock(g_devices_mutex);
    LiveDevices().push_back(this);
}

// Moves the context to a hidden 1 by 1 window so that textures, buffers and programs outlive the
// window that goes. Nothing happens for a window the device does not use, for one it created
// itself, or on a thread other than the owner's.
void GlDevice::LeaveWindow(SDL_Window* window) {
    if (window == nullptr || window != window_ || own_window_ || !OnOwnerThread()) return;
    if (context_ != nullptr) {
        MakeCurrent();
        // Waiting draws belong to the frame in the old window, so they are sent while its
        // framebuffer still exists.
        FlushBatch();
        // The frame in the window's framebuffer goes with the window.
        LeaveWindowHome();
    }
    // SDL reads the GL attributes when a window is created. They are set again here so that the
    // hidden window gets a pixel format the existing context can be made current on.
    PrepareSdlGlAttributes();
    SDL_Window* hidden = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (hidden != nullptr && (context_ == nullptr || SDL_GL_MakeCurrent(hidden, context_) == 0)) {
        window_ = hidden;
        own_window_ = true;
        return;
    }
    std::fprintf(stderr, "gfx: the device's window goes and no other could be had: %s\n", SDL_GetError());
    if (hidden != nullptr) SDL_DestroyWindow(hidden);
    // Without a window the context cannot be made current again: the device only deletes it.
    if (context_ != nullptr) SDL_GL_MakeCurrent(window_, nullptr);
    window_ = nullptr;
}

// On success the caller gets the device and `params` with the back buffer size filled in. On
// failure the half-built device is released, which leaves the cleanup to the destructor, and
// `params` stays as it was.
GlDevice* GlDevice::Create(const D3DCAPS9& caps, D3DPRESENT_PARAMETERS& params, const D3DDISPLAYMODE& mode,
                           HWND window, HRESULT& result) {
    auto* device = new GlDevice(caps, params, mode);
    if (!device->Init(window)) {
        device->Release();
        result = D3DERR_NOTAVAILABLE;
        return nullptr;
    }
    params = device->params_;
    result = D3D_OK;
    return device;
}

// The steps build on each other: the context needs a window, the version and extension queries
// need a current context, and the swap chain comes last because it needs the objects made before
// it. A false return leaves what was already made for the destructor.
bool GlDevice::Init(HWND window) {
    window_ = LookUpSdlWindow(window);
    if (window_ == nullptr) {
        PrepareSdlGlAttributes();
        // With no window to take a size from, a zero width or height becomes 640 or 480.
        int w = params_.BackBufferWidth ? static_cast<int>(params_.BackBufferWidth) : 640;
        int h = params_.BackBufferHeight ? static_cast<int>(params_.BackBufferHeight) : 480;
        window_ = SDL_CreateWindow("", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_ == nullptr) {
            std::fprintf(stderr, "gfx: no window for the device: %s\n", SDL_GetError());
            return false;
        }
        own_window_ = true;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        std::fprintf(stderr, "gfx: no GL context: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // The version is ten times the major number plus the minor, so 3.2 reads as 32. Sampler
    // objects joined the core in 3.3, hence the extension check for 3.2 alone.
    if (epoxy_gl_version() < 32 ||
        (epoxy_gl_version() < 33 && !epoxy_has_gl_extension("GL_ARB_sampler_objects"))) {
        std::fprintf(stderr, "gfx: OpenGL 3.3 (or 3.2 with sampler objects) is needed, found %d\n",
                     epoxy_gl_version());
        return false;
    }
    s3tc_ = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    anisotropy_ = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic");
    // Clip control is core from 4.5 on; older contexts may still offer it as an extension.
    clip_control_ = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
    QueryWindowFramebuffer();
    if (params_.BackBufferWidth == 0 || params_.BackBufferHeight == 0) {
        int w = 0, h = 0;
        // The drawable size is in pixels and can differ from the window's size on a high-density
        // display. The lower bound of 1 keeps the surfaces from having an empty dimension.
        SDL_GL_GetDrawableSize(window_, &w, &h);
        params_.BackBufferWidth = std::max(1, w);
        params_.BackBufferHeight = std::max(1, h);
    }
    // Immediate presentation turns vertical sync off; the other intervals, longer ones included,
    // wait for one refresh.
    SDL_GL_SetSwapInterval(params_.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);

    glGenVertexArrays(1, &vao_);
    // A core profile refuses to draw without a vertex array object. It also stores the element
    // buffer binding, so it has to be bound before BindElementBuffer below.
    glBindVertexArray(vao_);
    glGenFramebuffers(1, &draw_fbo_);
    glGenFramebuffers(1, &read_fbo_);
    glGenFramebuffers(1, &blit_fbo_);
    glGenBuffers(1, &stream_vbo_);
    BindArrayBuffer(stream_vbo_);
    glBufferData(GL_ARRAY_BUFFER, kStreamVertexBytes, nullptr, GL_STREAM_DRAW);
    glGenBuffers(1, &stream_ibo_);
    BindElementBuffer(stream_ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, kStreamIndexBytes, nullptr, GL_STREAM_DRAW);
    glGenSamplers(static_cast<GLsizei>(samplers_.size()), samplers_.data());
    // Sampler i stays with texture unit i. A bound sampler object overrides the texture's own
    // filtering and wrapping, so one texture can be sampled differently on two units.
    for (GLuint i = 0; i < samplers_.size(); ++i) glBindSampler(i, samplers_[i]);
    glGenTextures(1, &ramp_texture_);
    // Rows are packed tightly. With GL's default alignment of 4, a row of three 2-byte pixels
    // would be taken as 8 bytes instead of 6 and the image would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Direct3D takes a flat-shaded triangle's colour from its first vertex, where GL's default is
    // the last.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    glFrontFace(GL_CCW);
    return CreateSwapChainSurfaces();
}

// The device leaves the list first, so a later window notice cannot find it. GL objects go while
// the context is current, then the context, then the window.
GlDevice::~GlDevice() {
    {
        std::lock_guard lock(g_devices_mutex);
        auto& devices = LiveDevices();
        devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
    }
    // The batch is dropped, not drawn; a FlushBatch from here on returns at once.
    batch_.active = false;
    // LeaveWindow found no replacement window, so the context cannot be made current and no GL
    // call may be made. The objects go with the context.
    if (context_ && window_ == nullptr) {
        SDL_GL_DeleteContext(context_);
    } else if (context_) {
        MakeCurrent();
        CollectGarbage();
        for (GLsync fence : frame_fences_)
            if (fence != nullptr) glDeleteSync(fence);
        programs_.DeleteAll();
        if (present_program_) glDeleteProgram(present_program_);
        glDeleteTextures(1, &ramp_texture_);
        glDeleteSamplers(static_cast<GLsizei>(samplers_.size()), samplers_.data());
        glDeleteBuffers(1, &stream_vbo_);
        glDeleteBuffers(1, &stream_ibo_);
        glDeleteFramebuffers(1, &draw_fbo_);
        glDeleteFramebuffers(1, &read_fbo_);
        glDeleteFramebuffers(1, &blit_fbo_);
        glDeleteVertexArrays(1, &vao_);
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
    }
    // A window that was looked up belongs to someone else and is left alone.
    if (own_window_ && window_) SDL_DestroyWindow(window_);
}

// Compares the context alone, not the window. Code that moves the same context to another window
// must therefore call SDL_GL_MakeCurrent itself, as LeaveWindow does.
void GlDevice::MakeCurrent() {
    if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
}

// Retired GL objects wait in the link until this runs with the context current. When nothing was
// retired, the mirrored bindings stay valid and the call costs little.
void GlDevice::CollectGarbage() {
    auto retired = link_->TakeRetired();
    if (retired.empty()) return;
    for (auto& object : retired) static_cast<GlObject*>(object.get())->DeleteGl();
    // Deleted names unbind and may be handed out again: what is bound is no longer known.
    ForgetGlState();
}

// The order matters: the batch is drawn while its targets exist, the state lets go of its
// resources, and the old surfaces are released before the garbage is collected, so their memory is
// free when the new ones are created. `params` receives the final size on success and is untouched
// on failure.
HRESULT GlDevice::Reset(D3DPRESENT_PARAMETERS* params) {
    if (params == nullptr || !OnOwnerThread()) return D3DERR_INVALIDCALL;
    MakeCurrent();
    FlushBatch();
    ResetState();
    ReleaseSwapChainSurfaces();
    CollectGarbage();
    params_ = *params;
    if (params_.BackBufferWidth == 0 || params_.BackBufferHeight == 0) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        params_.BackBufferWidth = std::max(1, w);
        params_.BackBufferHeight = std::max(1, h);
    }
    SetDefaultState(state_, params_.EnableAutoDepthStencil != FALSE);
    SDL_GL_SetSwapInterval(params_.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    // The new swap chain starts in its objects, like the first one.
    window_home_ = false;
    whole_presents_ = 0;
    home_conflict_ = false;
    // Nothing known about GL or about state already sent survives the reset, so the next draw
    // sends its state afresh.
    ForgetGlState();
    MarkAllDirty();
    if (!CreateSwapChainSurfaces()) return D3DERR_OUTOFVIDEOMEMORY;
    *params = params_;
    return D3D_OK;
}

// The base class makes the shader object, and its translation is attached at once, so a shader
// that cannot be translated fails here and not at its first draw. On failure the object is
// released and the caller's pointer cleared.
HRESULT GlDevice::CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader) {
    HRESULT hr = DeviceBase::CreateVertexShader(function, shader);
    if (FAILED(hr)) return hr;
    auto* made = static_cast<core::VertexShader*>(*shader);
    std::string error;
    auto translation = TranslateShader(made->Tokens(), false, error);
    if (translation == nullptr) {
        std::fprintf(stderr, "gfx: vertex shader not translatable: %s\n", error.c_str());
        made->Release();
        *shader = nullptr;
        return D3DERR_INVALIDCALL;
    }
    auto backend = std::make_unique<GlShader>();
    backend->translation = std::move(translation);
    made->SetBackend(std::move(backend));
    return D3D_OK;
}

// Follows the same path as the vertex shader; the `true` passed to TranslateShader marks the
// tokens as a pixel shader's.
HRESULT GlDevice::CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader) {
    HRESULT hr = DeviceBase::CreatePixelShader(function, shader);
    if (FAILED(hr)) return hr;
    auto* made = static_cast<core::PixelShader*>(*shader);
    std::string error;
    auto translation = TranslateShader(made->Tokens(), true, error);
    if (translation == nullptr) {
        std::fprintf(stderr, "gfx: pixel shader not translatable: %s\n", error.c_str());
        made->Release();
        *shader = nullptr;
        return D3DERR_INVALIDCALL;
    }
    auto backend = std::make_unique<GlShader>();
    backend->translation = std::move(translation);
    made->SetBackend(std::move(backend));
    return D3D_OK;
}

// Render targets and depth surfaces are written by the GPU, so a CPU copy would go stale. The pool
// makes no difference.
bool GlDevice::KeepsCpuCopy(DWORD usage, D3DPOOL) const {
    return (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) == 0;
}

// Points the vertex attributes at a buffer and does nothing when buffer, base, stride and layout
// all match the last call. Streamed draws pass base 0 and select their data by first vertex, so
// successive uploads with one stride and layout need no new pointers.
void GlDevice::SetAttributes(GLuint buffer, uintptr_t base, UINT stride) {
    const AttributeSource source{buffer, base, stride, layout_serial_};
    if (attributes_.buffer == source.buffer && attributes_.base == source.base &&
        attributes_.stride == source.stride && attributes_.layout == source.layout) {
        return;
    }
    BindArrayBuffer(buffer);
    UINT wanted = 0;
    for (const core::VertexAttribute& a : layout_.attributes) {
        // Stream 0 is the one source of vertices here; elements of other streams get no pointer.
        if (a.stream != 0) continue;
        GLint location = AttributeLocationFor(a.usage, a.usage_index);
        if (location < 0) continue;
        wanted |= 1u << location;
        AttributePointer(static_cast<GLuint>(location), a.type, static_cast<GLsizei>(stride),
                         reinterpret_cast<const void*>(base + a.offset));
    }
    // Only the differences are switched: with locations 0, 1 and 2 enabled and 0 and 2 wanted, the
    // one call made disables 1.
    for (GLuint i = 0; i < 16; ++i) {
        bool want = (wanted >> i) & 1, have = (enabled_attributes_ >> i) & 1;
        if (want && !have) glEnableVertexAttribArray(i);
        if (!want && have) glDisableVertexAttribArray(i);
    }
    enabled_attributes_ = wanted;
    attributes_ = source;
}

// Appends data to a streaming buffer and returns the byte offset where it landed. `offset` moves
// past the data, so ranges written since the storage was last replaced are not overwritten while
// draws may still read them.
UINT GlDevice::StreamUpload(GLuint buffer, UINT& offset, UINT capacity, const void* data, UINT size,
                            UINT align) {
    const bool indices = buffer == stream_ibo_;
    GLenum target = indices ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
    indices ? BindElementBuffer(buffer) : BindArrayBuffer(buffer);
    align = std::max(align, 1u);
    // Rounds up to a multiple of `align`, which is often a vertex stride and need not be a power
    // of two. Offset 100 with stride 24 gives 123 / 24 * 24 = 120, vertex 5. The sum is 64-bit so
    // that it cannot wrap.
    UINT aligned = static_cast<UINT>((static_cast<uint64_t>(offset) + align - 1) / align * align);
    // An upload larger than the capacity gets storage of its own size. It leaves `offset` beyond
    // the capacity, so the next upload replaces the storage again.
    if (aligned + static_cast<uint64_t>(size) > capacity) {
        // Orphan the storage: the draws still reading the old one keep it.
        glBufferData(target, std::max(capacity, size), nullptr, GL_STREAM_DRAW);
        aligned = 0;
    }
    glBufferSubData(target, aligned, size, data);
    offset = aligned + size;
    return aligned;
}

// Tells whether a draw may join the running batch or start one. A joined draw sends no state, so a
// change of render state, layout or targets has to flush the batch before it takes effect; the
// checks here cover what the draw itself brings and refilled textures.
bool GlDevice::CanJoinBatch(const core::DrawRequest& r) const {
    // Joined strips reorder vertices, which moves flat shading's provoking vertex.
    if (r.up_vertices == nullptr || r.indexed || state_.render[D3DRS_SHADEMODE] == D3DSHADE_FLAT)
        return false;
    // These three types can be rewritten as separate triangles, which is the form the batch is
    // drawn in.
    if (r.type != D3DPT_TRIANGLELIST && r.type != D3DPT_TRIANGLEFAN && r.type != D3DPT_TRIANGLESTRIP)
        return false;
    if (batch_.active && r.up_stride != batch_.stride) return false;
    // A texture refilled since the batch began: the draws before must show its old content.
    for (UINT i = 0, units = UnitsUsed(); i < units; ++i) {
        IDirect3DBaseTexture9* bound = state_.textures[i];
        if (bound == nullptr || bound->GetType() != D3DRTYPE_TEXTURE) continue;
        auto* texture = static_cast<core::Texture*>(static_cast<IDirect3DTexture9*>(bound));
        auto* gl = static_cast<GlTexture*>(texture->Backend());
        // A texture without a GL object, or with one made from an older version, still needs an
        // upload. DoDraw does that on its full path, after the flush.
        if (texture->HasCpuCopy() && (gl == nullptr || gl->version != texture->Version())) return false;
    }
    return true;
}

// Copies the vertices, since the caller's memory need not outlive the call, and expands them to a
// triangle list. A fan of four vertices has two primitives and becomes 0 1 2, 0 2 3: six vertices.
void GlDevice::AppendToBatch(const core::DrawRequest& r) {
    const auto* v = static_cast<const uint8_t*>(r.up_vertices);
    UINT stride = r.up_stride;
    auto push = [&](UINT i) {
        batch_.bytes.insert(batch_.bytes.end(), v + static_cast<size_t>(i) * stride,
                            v + static_cast<size_t>(i + 1) * stride);
    };
    for (UINT k = 0; k < r.primitive_count; ++k) {
        switch (r.type) {
            case D3DPT_TRIANGLEFAN:
                push(0), push(k + 1), push(k + 2);
                break;
            case D3DPT_TRIANGLESTRIP:
                // Odd triangles of a strip swap their first two vertices to keep the winding.
                if (k % 2 == 0) {
                    push(k), push(k + 1), push(k + 2);
                } else {
                    // For k = 1 this pushes vertices 2, 1, 3. In the order 1, 2, 3 the triangle
                    // would face the other way and could be culled.
                    push(k + 1), push(k), push(k + 2);
                }
                break;
            default:
                push(3 * k), push(3 * k + 1), push(3 * k + 2);
                break;
        }
    }
    batch_.vertices += 3 * r.primitive_count;
}

// Sends the gathered triangles as one draw. It must run before anything that changes or reads what
// the batch depends on.
void GlDevice::FlushBatch() {
    if (!batch_.active) return;
    batch_.active = false;
    if (batch_.vertices == 0 || !OnOwnerThread()) return;
    DriverScope driver;
    MakeCurrent();
    // Everything else was bound by the batch's first draw and has not changed since.
    UINT offset = StreamUpload(stream_vbo_, stream_vbo_offset_, kStreamVertexBytes, batch_.bytes.data(),
                               static_cast<UINT>(batch_.bytes.size()), batch_.stride);
    SetAttributes(stream_vbo_, 0, batch_.stride);
    // The upload was aligned to the stride, so the division is exact: offset 240 with stride 24
    // starts at vertex 10. The lower bound of 1 avoids dividing by zero.
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(offset / std::max(batch_.stride, 1u)),
                 static_cast<GLsizei>(batch_.vertices));
    // Clearing keeps the vector's memory for the next batch.
    batch_.bytes.clear();
    batch_.vertices = 0;
}

// A draw that fits the running batch is copied and returns early. Any other first flushes the
// batch and then takes the full path, on which a missing layout, target or program fails the call
// before anything is drawn.
HRESULT GlDevice::DoDraw(const core::DrawRequest& r) {
    if (!OnOwnerThread()) return D3DERR_INVALIDCALL;
    DriverScope driver;
    MakeCurrent();
    if (batch_.active) {
        // The size is tested before appending, so the last draw may carry the batch past the 2 MiB
        // mark.
        if (CanJoinBatch(r) && batch_.bytes.size() < kStreamVertexBytes / 2) {
            AppendToBatch(r);
            return D3D_OK;
        }
        FlushBatch();
    }
    // Comes before the binding below because it may forget the mirrored GL state, and after the
    // flush because the batch relies on that state.
    CollectGarbage();
    const core::VertexLayout* layout = Layout();
    if (layout == nullptr) return D3DERR_INVALIDCALL;
    if (!BindTargets()) return D3DERR_INVALIDCALL;
    TouchTarget();
    ApplyState();
    Program* program = CurrentProgram(*layout);
    if (program == nullptr) return D3DERR_INVALIDCALL;

    UINT stages = UnitsUsed();
    ApplySamplers(stages);
    // Preparing may bind on whichever unit is active: every texture is prepared before any is bound.
    std::array<GLuint, 8> names{};  // UnitsUsed() is at most 8
    for (UINT i = 0; i < stages; ++i) {
        IDirect3DBaseTexture9* bound = state_.textures[i];
        core::Texture* texture = bound && bound->GetType() == D3DRTYPE_TEXTURE
                                     ? static_cast<core::Texture*>(static_cast<IDirect3DTexture9*>(bound))
                                     : nullptr;
        GlTexture* gl = texture ? PrepareTexture(texture) : nullptr;
        names[i] = gl ? gl->name : 0;
    }
    for (UINT i = 0; i < stages; ++i) {
        // Skipping units that already hold the right texture also saves the switch of the active
        // unit.
        if (gl_.textures[i] == names[i]) continue;
        ActiveUnit(i);
        BindTexture2D(names[i]);
    }
    SetUniforms(program);
    // The mask has one bit per plane. Just the planes whose bit changed are switched, and an
    // unchanged mask costs one comparison.
    if (key_.clip_planes != enabled_clip_planes_) {
        for (UINT i = 0; i < core::kMaxClipPlanes; ++i) {
            bool want = (key_.clip_planes >> i) & 1, have = (enabled_clip_planes_ >> i) & 1;
            if (want && !have) glEnable(GL_CLIP_DISTANCE0 + i);
            if (!want && have) glDisable(GL_CLIP_DISTANCE0 + i);
        }
        enabled_clip_planes_ = key_.clip_planes;
    }
    GLenum mode = PrimitiveMode(r.type);

    // The first draw of a batch has gone through the whole setup above, so its state is bound and
    // the triangles can wait for FlushBatch.
    if (CanJoinBatch(r)) {
        batch_.active = true;
        batch_.stride = r.up_stride;
        AppendToBatch(r);
        return D3D_OK;
    }
    if (r.up_vertices) {
        // An indexed draw uploads just the vertices from min_index on that it declares, not the
        // whole array.
        UINT first = r.indexed ? r.min_index : 0;
        UINT count = r.indexed ? r.num_vertices : r.vertex_count;
        const auto* bytes =
            static_cast<const uint8_t*>(r.up_vertices) + static_cast<size_t>(first) * r.up_stride;
        UINT size = count * r.up_stride;
        UINT offset =
            StreamUpload(stream_vbo_, stream_vbo_offset_, kStreamVertexBytes, bytes, size, r.up_stride);
        SetAttributes(stream_vbo_, 0, r.up_stride);
        const auto at = static_cast<GLint>(offset / std::max(r.up_stride, 1u));
        if (r.indexed) {
            UINT index_size = r.index_format == D3DFMT_INDEX32 ? 4 : 2;
            UINT index_offset = StreamUpload(stream_ibo_, stream_ibo_offset_, kStreamIndexBytes, r.up_indices,
                                             r.vertex_count * index_size);
            // The base vertex makes up for the part of the array that was not uploaded. With
            // min_index 100 and the data placed at vertex 40, the base is -60 and index 100 reads
            // vertex 40. For indexed draws vertex_count is the number of indices.
            glDrawElementsBaseVertex(mode, static_cast<GLsizei>(r.vertex_count),
                                     index_size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                                     reinterpret_cast<const void*>(static_cast<uintptr_t>(index_offset)),
                                     at - static_cast<GLint>(first));
        } else {
            glDrawArrays(mode, at, static_cast<GLsizei>(r.vertex_count));
        }
        return D3D_OK;
    }

    const core::StreamSlot& stream = state_.streams[0];
    GlBuffer* vertices = PrepareBuffer(stream.buffer, stream.buffer->Data(), 0);
    if (vertices == nullptr) return D3DERR_INVALIDCALL;
    // Counts the whole vertices between the stream's offset and the buffer's end: 1000 bytes,
    // offset 40 and stride 32 give 30. The minimum turns an offset past the end into 0 where the
    // unsigned subtraction would wrap. The stride must not be zero.
    UINT capacity = (stream.buffer->Data().Size() - std::min(stream.offset, stream.buffer->Data().Size())) /
                    stream.stride;
    SetAttributes(vertices->name, stream.offset, stream.stride);
    if (!r.indexed) {
        glDrawArrays(mode, static_cast<GLint>(r.start_vertex), static_cast<GLsizei>(r.vertex_count));
        return D3D_OK;
    }
    core::IndexBuffer* indices = state_.indices;
    UINT index_size = indices->Format() == D3DFMT_INDEX32 ? 4 : 2;
    GlBuffer* gl_indices = PrepareBuffer(indices, indices->Data(), index_size);
    // Indices come from files: one outside the vertex buffer would make GL read beyond it.
    if (gl_indices == nullptr || !IndicesInside(r, gl_indices, capacity)) return D3DERR_INVALIDCALL;
    BindElementBuffer(gl_indices->name);
    glDrawElementsBaseVertex(
        mode, static_cast<GLsizei>(r.vertex_count), index_size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
        reinterpret_cast<const void*>(static_cast<uintptr_t>(r.start_index) * index_size), r.base_vertex);
    return D3D_OK;
}

// Checks that each index plus the base vertex falls within `vertices`. The bounds of the whole
// index buffer settle most draws; when they are unset (minimum above maximum) or too wide, the
// draw's own indices are read. With bounds 0 to 99, base 10 and 100 vertices the quick test fails,
// yet a draw that uses indices 0 to 50 passes the scan.
bool GlDevice::IndicesInside(const core::DrawRequest& r, GlBuffer* gl, UINT vertices) {
    // What GL holds stays within these bounds: most draws need no look at their indices.
    if (gl->min_index <= gl->max_index && static_cast<int64_t>(gl->min_index) + r.base_vertex >= 0 &&
        static_cast<int64_t>(gl->max_index) + r.base_vertex < vertices) {
        return true;
    }
    core::IndexBuffer* indices = state_.indices;
    // The lock keeps the CPU copy from changing under the scan on code paths that take the same
    // mutex.
    std::lock_guard lock(indices->Mutex());
    const UINT index_size = indices->Format() == D3DFMT_INDEX32 ? 4 : 2;
    const uint8_t* data = indices->Data().Bytes() + static_cast<size_t>(r.start_index) * index_size;
    auto inside = [&](uint32_t index) {
        // Signed 64-bit arithmetic keeps a negative base or a very large 32-bit index from
        // wrapping into the valid range.
        int64_t vertex = static_cast<int64_t>(index) + r.base_vertex;
        return vertex >= 0 && vertex < vertices;
    };
    for (UINT i = 0; i < r.vertex_count; ++i) {
        uint32_t index = 0;
        if (index_size == 4) {
            // Copied bytewise because the data is held as bytes, with no promise of alignment for
            // the index type.
            std::memcpy(&index, data + static_cast<size_t>(i) * 4, 4);
        } else {
            uint16_t small = 0;
            std::memcpy(&small, data + static_cast<size_t>(i) * 2, 2);
            index = small;
        }
        if (!inside(index)) return false;
    }
    return true;
}

// Notes that the ramp changed and whether it leaves colours as they are. The loop ends at the
// first entry that differs in one of the three channels.
void GlDevice::OnGammaRamp() {
    ramp_dirty_ = true;
    identity_ramp_ = true;
    for (int i = 0; i < 256 && identity_ramp_; ++i) {
        // Multiplying by 257 spreads 0 to 255 evenly over 16 bits: 1 gives 257 and 255 gives
        // 65535.
        WORD identity = static_cast<WORD>(i * 257);
        identity_ramp_ =
            gamma_.red[i] == identity && gamma_.green[i] == identity && gamma_.blue[i] == identity;
    }
}

}  // namespace platform::gfx::gl

namespace platform::gfx::gl {

// A null device, or one that is not a GlDevice, gives -1, which keeps it apart from a GL device
// that has compiled nothing.
int ProgramCompilations(IDirect3DDevice9* device) {
    auto* gl = dynamic_cast<GlDevice*>(device);
    return gl ? gl->ProgramCompilations() : -1;
}

// Null and devices of another kind count as not drawing into the window.
bool DrawsIntoWindow(IDirect3DDevice9* device) {
    auto* gl = dynamic_cast<GlDevice*>(device);
    return gl && gl->DrawsIntoWindow();
}

}  // namespace platform::gfx::gl
