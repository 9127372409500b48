// The OpenGL device: a compatibility-profile context through SDL. Render targets are framebuffer
// objects whose rows are kept in Direct3D order (top row first), so rendering, sampling and read-back
// need no flips. The back buffer and the automatic depth-stencil surface have two homes: framebuffer
// objects like any target (presented by a flipped blit, through the gamma ramp when one is set), or,
// while frames are presented whole and unramped, the window's own framebuffer, drawn into directly
// with an upper-left origin and presented by swapping; read-back and copies flip there. Resources
// keep their data on the CPU and are uploaded on first use on the device's thread; only that thread
// makes GL calls.
#pragma once

#include <SDL.h>
#include <epoxy/gl.h>

#include <array>
#include <memory>

#include "platform/gfx/core/device_base.h"
#include "platform/gfx/gl/gl_program.h"

namespace platform::gfx::gl {

// GL objects a resource owns; deleted on the device's thread.
struct GlObject : core::BackendObject {
    virtual void DeleteGl() = 0;
};

struct GlTexture final : GlObject {
    GLuint name = 0;
    uint64_t version = 0;   // the resource version last uploaded
    bool storage = false;   // levels allocated (render targets)
    bool rendered = false;  // drawn into since its mip levels were made
    GLint internal_format = 0;
    void DeleteGl() override;
};

struct GlRenderbuffer final : GlObject {
    GLuint name = 0;
    void DeleteGl() override;
};

struct GlBuffer final : GlObject {
    GLuint name = 0;
    uint64_t version = 0;
    UINT size = 0;
    // Index buffers: bounds of every index uploaded, so that a draw whose vertices cover them needs
    // no look at its indices (empty while max < min).
    uint32_t min_index = UINT32_MAX;
    uint32_t max_index = 0;
    void DeleteGl() override;
};

// A shader object's translation; its GL programs live in the program cache.
struct GlShader final : GlObject {
    std::shared_ptr<const ShaderTranslation> translation;
    void DeleteGl() override {}
};

// A multisampled colour surface: the samples in a renderbuffer and, resolved on demand, a texture
// that sampling, copies, read-back and presenting use.
struct GlMultisampleSurface final : GlObject {
    GLuint renderbuffer = 0;
    GlTexture resolved;
    bool drawn = false;  // rendered into since the last resolve
    void DeleteGl() override;
};

class GlDevice final : public core::DeviceBase {
public:
    // Null with `result` set when the window or the context cannot be had.
    static GlDevice* Create(const D3DCAPS9& caps, D3DPRESENT_PARAMETERS& params, const D3DDISPLAYMODE& mode,
                            HWND window, HRESULT& result);

    HRESULT Reset(D3DPRESENT_PARAMETERS* params) override;
    // Shaders are translated when they are made; one MojoShader cannot express is refused.
    HRESULT CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader) override;
    HRESULT CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader) override;

    // The window the device draws into is about to be destroyed: the context moves to a hidden
    // window of the device's own, so that the device can still be released (or draw, unseen).
    void LeaveWindow(SDL_Window* window);

    // Figures for tests and benchmarks.
    int ProgramCompilations() const { return programs_.Compilations(); }
    bool DrawsIntoWindow() const { return window_home_; }
    bool CompressedUploads() const { return s3tc_; }

protected:
    bool KeepsCpuCopy(DWORD usage, D3DPOOL pool) const override;
    void OnStateCall(core::StateCall call, UINT index, UINT sub) override;
    HRESULT DoDraw(const core::DrawRequest& request) override;
    HRESULT DoClear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                    DWORD stencil) override;
    HRESULT DoPresent(const RECT* source, const RECT* dest) override;
    HRESULT DoStretchRect(core::Surface* source, const RECT& source_rect, core::Surface* dest,
                          const RECT& dest_rect, D3DTEXTUREFILTERTYPE filter) override;
    bool ReadSurface(core::Surface* surface, std::vector<uint8_t>& out) override;
    void OnGammaRamp() override;
    void WillChangeState() override {
        FlushBatch();
        state_changing_ = true;
    }

private:
    GlDevice(const D3DCAPS9& caps, const D3DPRESENT_PARAMETERS& params, const D3DDISPLAYMODE& mode);
    ~GlDevice() override;
    bool Init(HWND window);
    bool OnOwnerThread() const { return std::this_thread::get_id() == owner_thread_; }
    void MakeCurrent();
    void CollectGarbage();

    // Textures and surfaces (gl_device_textures.cpp).
    GlTexture* PrepareTexture(core::Texture* texture);
    bool UploadTexture(core::Texture* texture, GlTexture* gl);
    // The texture holding a surface's pixels (a multisampled surface's resolved copy).
    GlTexture* PrepareSurfaceTexture(core::Surface* surface, GLint& level);
    GlMultisampleSurface* PrepareMultisample(core::Surface* surface);
    void Resolve(GlMultisampleSurface* surface, UINT width, UINT height);
    // Marks a multisampled render target drawn, so that its next use resolves it.
    void TouchTarget();
    GLuint PrepareDepth(core::Surface* surface);
    // `index_size` 2 or 4 for index buffers (their bounds are kept), 0 for vertex buffers.
    GlBuffer* PrepareBuffer(core::ResourceCore* resource, core::BufferData& data, UINT index_size);
    // Whether every index of an indexed buffer draw names a vertex inside the stream.
    bool IndicesInside(const core::DrawRequest& request, GlBuffer* gl, UINT vertices);

    // Targets (gl_device_targets.cpp).
    bool BindTargets();
    bool AttachColor(core::Surface* surface);
    HRESULT BlitToWindow(const RECT& source, const RECT& dest);
    // The window's framebuffer as the home of the swap chain's surfaces (see the file comment).
    void QueryWindowFramebuffer();
    bool WindowCanHoldSwapChain() const;
    void EnterWindowHome();
    void LeaveWindowHome();
    // Copies the swap chain's colour (and depth-stencil) between the window and their objects;
    // false when the driver refused.
    bool CopySwapChain(bool to_window);
    bool IsWindowSurface(const core::Surface* surface) const {
        return window_home_ && surface != nullptr && (surface == back_buffer_ || surface == auto_depth_);
    }
    // Binds a draw framebuffer (0: the window) with the origin its rows need.
    void BindDrawFramebuffer(GLuint framebuffer);
    void ForgetFramebufferBinding() { bound_framebuffer_ = kUnknownName; }

    // State (gl_device_state.cpp).
    void ApplyState();
    void ApplySamplers(UINT used_stages);
    // The layout of the current FVF or declaration, rebuilt only when they change.
    const core::VertexLayout* Layout();
    Program* CurrentProgram(const core::VertexLayout& layout);
    void BuildKey(const core::VertexLayout& layout, ProgramKey& key);
    void SetUniforms(Program* program);
    void SetShaderConstants(Program* program);
    void MarkAllDirty();
    const std::shared_ptr<const ShaderTranslation>* Translation(core::ResourceCore* shader) const;
    // Texture units the current program samples.
    UINT UnitsUsed() const;
    // Depth-buffer bits of the bound depth surface's storage.
    int BoundDepthBits() const;
    static uint32_t GroupOf(UINT render_state);
    // Whether the window's depth-stencil storage can stand for an automatic surface of `format`.
    bool WindowHoldsDepth(D3DFORMAT format) const;

    // GL state as last sent, so that only what differs is sent again (gl_device_state.cpp).
    void Enable(GLenum capability, bool on);
    void ColorMask(DWORD mask);
    void DepthMask(bool on);
    void ActiveUnit(UINT unit);
    // Binds a 2-D texture on the active unit.
    void BindTexture2D(GLuint name);
    void BindArrayBuffer(GLuint name);
    void BindElementBuffer(GLuint name);
    // Everything unknown again: after code that sets GL state without these helpers.
    void ForgetGlState();

    // Drawing (gl_device.cpp).
    // Points the current layout's attributes into `buffer` from byte `base` on.
    void SetAttributes(GLuint buffer, uintptr_t base, UINT stride);
    // Appends `size` bytes to a stream buffer at an offset that is a multiple of `align` (16 for
    // indices; a vertex's stride for vertices, so that vertex arrays stay pointed at the buffer's
    // start and draws pass the first vertex instead); returns the offset.
    UINT StreamUpload(GLuint buffer, UINT& offset, UINT capacity, const void* data, UINT size,
                      UINT align = 16);

    // Consecutive user-pointer triangle draws under one state are drawn as one triangle list when
    // the state next changes (or anything else needs the target): the interface draws every quad
    // on its own, and each GL draw costs more than its pixels on a software rasteriser.
    bool CanJoinBatch(const core::DrawRequest& request) const;
    void AppendToBatch(const core::DrawRequest& request);
    void FlushBatch();

    static constexpr GLuint kUnknownName = ~0u;

    SDL_Window* window_ = nullptr;
    bool own_window_ = false;
    SDL_GLContext context_ = nullptr;
    bool s3tc_ = false;
    bool anisotropy_ = false;
    bool clip_control_ = false;
    GLuint vao_ = 0;
    GLuint draw_fbo_ = 0;
    GLuint read_fbo_ = 0;
    GLuint blit_fbo_ = 0;
    GLuint stream_vbo_ = 0;
    GLuint stream_ibo_ = 0;
    UINT stream_vbo_offset_ = 0;
    UINT stream_ibo_offset_ = 0;
    std::array<GLuint, 8> samplers_{};
    GLuint present_program_ = 0;
    GLuint ramp_texture_ = 0;
    bool ramp_dirty_ = true;
    bool identity_ramp_ = true;
    ProgramCache programs_;

    // The window's framebuffer as the swap chain's home.
    GLenum window_depth_format_ = 0;  // the window's depth-stencil storage; 0 when it has none
    int window_depth_bits_ = 0;
    bool window_home_ = false;
    bool window_home_refused_ = false;
    static constexpr int kWholePresentsBeforeWindow = 2;
    int whole_presents_ = 0;      // presents in a row that the window's framebuffer could have served
    bool home_conflict_ = false;  // this frame needed the swap chain in its objects
    GLuint bound_framebuffer_ = kUnknownName;
    int origin_upper_left_ = -1;  // clip-control origin set (-1 unknown)
    // The presented frames the driver may still be working on: a present waits for the oldest,
    // as a Direct3D driver holds the program to a few queued frames, so a software driver that
    // rasterises behind the program never piles up more than that many frames' commands.
    static constexpr int kFramesInFlight = 2;
    std::array<GLsync, kFramesInFlight> frame_fences_{};
    int next_fence_ = 0;

    // Groups of fixed-function state, re-applied when one of their render states changes.
    enum : uint32_t {
        kDirtyViewport = 1,
        kDirtyBlend = 2,
        kDirtyDepth = 4,
        kDirtyRaster = 8,
        kDirtyStencil = 16,
        kDirtyAll = 31
    };

    // What must be applied again before the next draw.
    bool targets_dirty_ = true;
    bool depth_attached_ = false;
    uint32_t state_dirty_ = kDirtyAll;
    bool state_changing_ = false;  // the state call being heard changes a value
    bool key_dirty_ = true;
    UINT texture_stages_bound_ = 0;  // bit per stage with a texture set (the key depends on it)
    bool layout_dirty_ = true;
    bool layout_valid_ = false;
    uint64_t layout_serial_ = 0;
    core::VertexLayout layout_;
    uint32_t sampler_dirty_ = 0xFFFF;
    std::array<uint64_t, kGroupCount> serials_{};
    UINT enabled_clip_planes_ = 0;  // GL clip distances enabled, bit per plane
    ProgramKey key_{};
    Program* program_ = nullptr;
    UINT enabled_attributes_ = 0;  // bit per attribute location

    // Vertex attributes as last pointed: a draw from the same buffer, offset and layout re-uses them.
    struct AttributeSource {
        GLuint buffer = kUnknownName;
        uintptr_t base = 0;
        UINT stride = 0;
        uint64_t layout = 0;
    };
    AttributeSource attributes_;

    struct GlShadow {
        std::array<int8_t, 10> enabled;  // by capability slot; -1 unknown
        std::array<GLint, 4> viewport;
        std::array<float, 2> depth_range;
        std::array<GLenum, 4> blend_func;
        std::array<GLenum, 2> blend_equation;
        int64_t blend_color;  // D3DCOLOR, -1 unknown
        GLenum depth_func;
        int depth_mask;
        GLenum cull_face;
        GLenum polygon_mode;
        GLenum shade_model;
        DWORD color_mask;
        std::array<float, 2> polygon_offset;
        UINT active_unit;
        std::array<GLuint, 8> textures;
        GLuint array_buffer;
        GLuint element_buffer;
        GlShadow() { Forget(); }
        void Forget();
    };
    GlShadow gl_;
    // Scratch for packing shader constants (kept to spare an allocation per upload).
    std::vector<float> packed_floats_;
    std::vector<int> packed_ints_;

    // The batch draws with the current layout: changing it ends the batch first.
    struct Batch {
        bool active = false;
        UINT stride = 0;
        UINT vertices = 0;
        std::vector<uint8_t> bytes;
    };
    Batch batch_;
};

// Every live device drawing into `window` leaves it (main thread, before the window goes).
void LeaveSdlWindow(SDL_Window* window);

}  // namespace platform::gfx::gl
