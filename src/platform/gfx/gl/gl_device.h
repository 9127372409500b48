// The OpenGL device: a compatibility-profile context through SDL. The back buffer and every render
// target are framebuffer objects whose rows are kept in Direct3D order (top row first), so
// rendering, sampling and read-back need no flips; Present blits the back buffer to the window
// (flipped there, through the gamma ramp when one is set). Resources keep their data on the CPU and
// are uploaded on first use on the device's thread; only that thread makes GL calls.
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
    void OnGammaRamp() override { ramp_dirty_ = true; }
    void WillChangeState() override { FlushBatch(); }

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
    GLuint PrepareBuffer(core::ResourceCore* resource, core::BufferData& data);

    // Targets (gl_device_targets.cpp).
    bool BindTargets();
    bool AttachColor(core::Surface* surface);
    HRESULT BlitToWindow(const RECT& source, const RECT& dest);

    // State (gl_device_state.cpp).
    bool ApplyState();
    void ApplySamplers(UINT used_stages);
    Program* CurrentProgram(const core::VertexLayout& layout);
    void BuildKey(const core::VertexLayout& layout, ProgramKey& key);
    void SetUniforms(Program* program);
    void SetShaderConstants(Program* program);
    void MarkAllDirty();
    const std::shared_ptr<const ShaderTranslation>* Translation(core::ResourceCore* shader) const;
    // Texture units the current program samples.
    UINT UnitsUsed() const;

    // Drawing (gl_device.cpp).
    void SetAttributes(const core::VertexLayout& layout, const uint8_t* base, UINT stride);
    UINT StreamUpload(GLuint buffer, UINT& offset, UINT capacity, const void* data, UINT size);

    // Consecutive user-pointer triangle draws under one state are drawn as one triangle list when
    // the state next changes (or anything else needs the target): the interface draws every quad
    // on its own, and each GL draw costs more than its pixels on a software rasteriser.
    bool CanJoinBatch(const core::DrawRequest& request) const;
    void AppendToBatch(const core::DrawRequest& request);
    void FlushBatch();

    SDL_Window* window_ = nullptr;
    bool own_window_ = false;
    SDL_GLContext context_ = nullptr;
    bool s3tc_ = false;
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
    ProgramCache programs_;

    // What must be applied again before the next draw.
    bool targets_dirty_ = true;
    bool depth_attached_ = false;
    bool state_dirty_ = true;
    bool key_dirty_ = true;
    uint32_t sampler_dirty_ = 0xFFFF;
    std::array<uint64_t, kGroupCount> serials_{};
    UINT enabled_clip_planes_ = 0;  // GL clip distances enabled, bit per plane
    ProgramKey key_{};
    Program* program_ = nullptr;
    UINT enabled_attributes_ = 0;  // bit per attribute location

    struct Batch {
        bool active = false;
        UINT stride = 0;
        UINT vertices = 0;
        core::VertexLayout layout;
        std::vector<uint8_t> bytes;
    };
    Batch batch_;
};

// Every live device drawing into `window` leaves it (main thread, before the window goes).
void LeaveSdlWindow(SDL_Window* window);

}  // namespace platform::gfx::gl
