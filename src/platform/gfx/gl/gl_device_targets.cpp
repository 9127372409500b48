// Render targets, clearing, presenting, surface copies and read-back.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/gfx/gl/gl_device.h"
#include "platform/gfx/gl/gl_driver_scope.h"
#include "platform/gfx/gl/gl_formats.h"

namespace platform::gfx::gl {
namespace {

// How long a present waits for an old frame before going on regardless (a hung driver must not
// hang the program).
constexpr GLuint64 kFenceWaitNs = 2'000'000'000;

// The corners come from gl_VertexID alone, so the draw needs no vertex buffer: ids 0 to 3 give c =
// (0,0), (1,0), (0,1), (1,1), a strip that fills the viewport. Id 0 lands at clip (-1, 1), the top
// left, and takes the source's left and top edge from u_src.xy; id 3 lands at (1, -1) and takes
// u_src.zw.
const char* kPresentVertex = R"(#version 130
uniform vec4 u_src;
out vec2 v_uv;
void main() {
  vec2 c = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  v_uv = vec2(mix(u_src.x, u_src.z, c.x), mix(u_src.y, u_src.w, c.y));
  gl_Position = vec4(c.x * 2.0 - 1.0, 1.0 - c.y * 2.0, 0.0, 1.0);
}
)";

// The gamma ramp maps each channel through its 256 entries.
const char* kPresentFragment = R"(#version 130
uniform sampler2D u_image;
uniform sampler2D u_ramp;
in vec2 v_uv;
out vec4 o_color;
void main() {
  vec3 c = (texture(u_image, v_uv).rgb * 255.0 + 0.5) / 256.0;
  o_color = vec4(texture(u_ramp, vec2(c.r, 0.5)).r, texture(u_ramp, vec2(c.g, 0.5)).g,
                 texture(u_ramp, vec2(c.b, 0.5)).b, 1.0);
}
)";

}  // namespace

// Attachment calls on GL_FRAMEBUFFER act on the draw binding, so BindTargets must bind draw_fbo_
// before it calls this. A multisampled surface is attached as a renderbuffer, any other as one
// level of a texture. False means that no texture could be prepared; the old attachment is then
// still in place.
bool GlDevice::AttachColor(core::Surface* surface) {
    if (surface == nullptr) {
        // Texture name 0 detaches. Without it the previous colour target would stay attached and
        // go on receiving the draws.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        return true;
    }
    if (surface->MultiSample() >= D3DMULTISAMPLE_2_SAMPLES) {
        GlMultisampleSurface* ms = PrepareMultisample(surface);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, ms->renderbuffer);
        return true;
    }
    GLint level = 0;
    GlTexture* gl = PrepareSurfaceTexture(surface, level);
    if (gl == nullptr) return false;
    gl->rendered = true;
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl->name, level);
    return true;
}

// Makes the framebuffer match state_: the window itself while the swap chain lives there and the
// targets allow it, otherwise draw_fbo_ with its attachments renewed when targets_dirty_ is set.
// Callers must stop on false, since no usable framebuffer is bound then.
bool GlDevice::BindTargets() {
    core::Surface* color = state_.render_targets[0];
    core::Surface* depth = state_.depth_stencil;
    if (window_home_) {
        const bool back = color == back_buffer_;
        // The window can stand for one pairing only: the back buffer with the automatic depth
        // surface or with no depth at all. targets_dirty_ is left alone on this path because the
        // attachments of draw_fbo_ have not been brought up to date.
        if (back && (depth == nullptr || depth == auto_depth_)) {
            BindDrawFramebuffer(0);
            depth_attached_ = depth != nullptr;
            return true;
        }
        // The back buffer with another depth surface, or the automatic depth surface under another
        // target: GL pairs only objects, so the swap chain goes back to them.
        if (back || (depth != nullptr && depth == auto_depth_)) LeaveWindowHome();
    }
    // The binding comes before the dirty test: the attachments may be current while another
    // framebuffer is bound.
    BindDrawFramebuffer(draw_fbo_);
    if (!targets_dirty_) return true;
    if (!AttachColor(color)) return false;
    // GL cannot pair a depth buffer with a colour target of another sample count; such a pair
    // draws without depth rather than not at all.
    auto samples = [](core::Surface* s) {
        // Sample types below two count as 0, the same boundary AttachColor uses to choose between
        // texture and renderbuffer.
        return s->MultiSample() >= D3DMULTISAMPLE_2_SAMPLES ? static_cast<int>(s->MultiSample()) : 0;
    };
    if (depth && color && samples(depth) != samples(color)) depth = nullptr;
    if (depth) {
        GLuint rb = PrepareDepth(depth);
        bool stencil = HasStencil(depth->Format());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, rb);
        // The combined attachment point fills both depth and stencil. When a format without
        // stencil follows one with it, the old buffer would stay on the stencil point beside the
        // new depth buffer.
        if (!stencil) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    } else {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    }
    // Records what was really attached, not what the state asks for. When a 4-sample colour target
    // meets a depth surface without samples, 4 differs from 0, depth is dropped, and DoClear then
    // leaves out its depth and stencil bits too.
    depth_attached_ = depth != nullptr;
    // The dirty flag is cleared only once GL accepts the set, so a refused combination is attached
    // and checked again on the next call.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    targets_dirty_ = false;
    return true;
}

// Keeps bound_framebuffer_ in step with GL's draw binding. Code that binds a draw framebuffer
// directly has to call ForgetFramebufferBinding afterwards, or the early return here would trust
// an old name and skip a bind that is needed.
void GlDevice::BindDrawFramebuffer(GLuint framebuffer) {
    if (bound_framebuffer_ == framebuffer) return;
    // The viewport's rows are counted differently in the window.
    if (bound_framebuffer_ == kUnknownName || (bound_framebuffer_ == 0) != (framebuffer == 0))
        state_dirty_ |= kDirtyViewport;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    bound_framebuffer_ = framebuffer;
    // The window's rows run bottom-up: an upper-left origin makes them read in Direct3D order to
    // every draw (the same rasterisation rules, the same winding) as they do in the objects.
    const int upper_left = framebuffer == 0 && clip_control_ ? 1 : 0;
    // The origin is global GL state and not part of a framebuffer, so it has to be switched on
    // each move between window and objects. origin_upper_left_ holds the last value set and saves
    // repeated calls. The depth mode keeps GL's usual -1 to 1 range.
    if (clip_control_ && origin_upper_left_ != upper_left) {
        glClipControl(upper_left ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
        origin_upper_left_ = upper_left;
    }
}

// Finds out which depth format the window has, because GL refuses a depth or stencil blit between
// different formats and CopySwapChain depends on that blit. Without clip control the window is
// never used as a home, so both fields stay 0.
void GlDevice::QueryWindowFramebuffer() {
    window_depth_format_ = 0;
    window_depth_bits_ = 0;
    if (!clip_control_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    auto size = [](GLenum attachment, GLenum parameter) {
        GLint type = GL_NONE, bits = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        // An attachment of type GL_NONE has no size to ask for, and the query would raise an
        // error; it counts as 0 bits.
        if (type != GL_NONE)
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, parameter, &bits);
        return bits;
    };
    GLint depth = size(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
    GLint stencil = size(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE);
    // Errors raised by the queries are dropped here so that a later glGetError does not take them
    // for its own.
    while (glGetError() != GL_NO_ERROR) {
    }
    // A window with 24 depth and 8 stencil bits is taken as the packed format, and 24 with another
    // stencil size as plain depth. Other layouts, such as 16 with 8 or 32 with 8, leave the format
    // at 0, which makes WindowHoldsDepth refuse every surface.
    if (depth == 16 && stencil == 0) {
        window_depth_format_ = GL_DEPTH_COMPONENT16;
    } else if (depth == 24) {
        window_depth_format_ = stencil == 8 ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
    }
    window_depth_bits_ = window_depth_format_ != 0 ? depth : 0;
    // Framebuffer 0 was bound directly above, so the recorded binding no longer holds.
    ForgetFramebufferBinding();
}

// Tells whether the window's depth buffer can take the place of a surface of this format. A D16
// surface fits a 24-bit window, as 16 <= 24, while D24X8 does not fit a 16-bit one.
bool GlDevice::WindowHoldsDepth(D3DFORMAT format) const {
    if (window_depth_format_ == 0) return false;
    // Never fewer bits than the format has, and stencil only where the format has it too.
    if (HasStencil(format)) return format == D3DFMT_D24S8 && window_depth_format_ == GL_DEPTH24_STENCIL8;
    return (format == D3DFMT_D16 || format == D3DFMT_D24X8) && DepthBits(format) <= window_depth_bits_;
}

// Checked both before the move into the window and at each present, because the drawable can
// change size in between. The sizes must be equal: in the window the back buffer's pixels are the
// window's pixels, with no copy left that could scale them.
bool GlDevice::WindowCanHoldSwapChain() const {
    if (!clip_control_ || window_home_refused_ || window_ == nullptr || back_buffer_ == nullptr) return false;
    // The window keeps no alpha and no samples.
    if (back_buffer_->Format() != D3DFMT_X8R8G8B8 || back_buffer_->MultiSample() >= D3DMULTISAMPLE_2_SAMPLES)
        return false;
    if (auto_depth_ != nullptr &&
        (!WindowHoldsDepth(auto_depth_->Format()) || auto_depth_->MultiSample() >= D3DMULTISAMPLE_2_SAMPLES))
        return false;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return static_cast<UINT>(w) == back_buffer_->Width() && static_cast<UINT>(h) == back_buffer_->Height();
}

// Moves colour, and depth if there is an automatic depth surface, between the swap chain's objects
// and the window. Both callers run it while window_home_ is false. It reports false when the
// colour texture cannot be prepared or GL raises an error in the blit.
bool GlDevice::CopySwapChain(bool to_window) {
    GLint level = 0;
    GlTexture* color = PrepareSurfaceTexture(back_buffer_, level);
    if (color == nullptr) return false;
    GLuint depth = auto_depth_ ? PrepareDepth(auto_depth_) : 0;
    // The attachment point follows the window's depth format, since the blit pairs the object with
    // the window's own buffer.
    const GLenum depth_attachment =
        window_depth_format_ == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    GLbitfield mask = GL_COLOR_BUFFER_BIT;
    if (depth)
        mask |= GL_DEPTH_BUFFER_BIT |
                (depth_attachment == GL_DEPTH_STENCIL_ATTACHMENT ? GL_STENCIL_BUFFER_BIT : 0);
    const GLenum objects_target = to_window ? GL_READ_FRAMEBUFFER : GL_DRAW_FRAMEBUFFER;
    glBindFramebuffer(objects_target, to_window ? read_fbo_ : blit_fbo_);
    glFramebufferTexture2D(objects_target, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color->name, level);
    if (depth) glFramebufferRenderbuffer(objects_target, depth_attachment, GL_RENDERBUFFER, depth);
    glBindFramebuffer(to_window ? GL_DRAW_FRAMEBUFFER : GL_READ_FRAMEBUFFER, 0);
    ForgetFramebufferBinding();
    // A blit is cut by the scissor box, so the test must be off or only part of the surfaces would
    // move. The record of GL state now differs from what draws want, hence the dirty bits.
    Enable(GL_SCISSOR_TEST, false);
    ColorMask(0xF);
    DepthMask(true);
    glStencilMask(0xFFFFFFFF);
    state_dirty_ |= kDirtyRaster | kDirtyDepth | kDirtyStencil;
    // Emptying the error queue first means that the check after the blit reports the blit alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    const GLint w = static_cast<GLint>(back_buffer_->Width()), h = static_cast<GLint>(back_buffer_->Height());
    // Direct3D's rows in the objects, the window's bottom-up.
    glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, mask, GL_NEAREST);
    const bool copied = glGetError() == GL_NO_ERROR;
    // read_fbo_ and blit_fbo_ also serve colour-only copies, so the depth buffer is not left
    // attached to them.
    if (depth) glFramebufferRenderbuffer(objects_target, depth_attachment, GL_RENDERBUFFER, 0);
    return copied;
}

// DoPresent calls this after the swap, when the window's contents are undefined; the copy refills
// them from the objects. One failed copy sets window_home_refused_, after which
// WindowCanHoldSwapChain answers false and the copy is not tried at each present.
void GlDevice::EnterWindowHome() {
    if (window_home_ || !WindowCanHoldSwapChain()) return;
    if (!CopySwapChain(true)) {
        // This driver cannot move the surfaces between the two: they stay in their objects.
        std::fprintf(stderr,
                     "gfx: the window's framebuffer cannot take the swap chain; presenting by copy\n");
        window_home_refused_ = true;
        return;
    }
    window_home_ = true;
    // draw_fbo_ was last set up for the objects, so its attachments must be renewed when it is
    // next used.
    targets_dirty_ = true;
}

// Brings the swap chain back into its objects. home_conflict_ makes the next present count as 0 in
// the streak, so a frame that forced the move does not help to start the next stay in the window.
void GlDevice::LeaveWindowHome() {
    if (!window_home_) return;
    window_home_ = false;
    CopySwapChain(false);
    home_conflict_ = true;
    whole_presents_ = 0;
    targets_dirty_ = true;
}

// Turns a Direct3D clear into one scissored glClear for each rectangle. The batch is flushed first
// so that earlier draws land before the clear and are not drawn over it.
HRESULT GlDevice::DoClear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                          DWORD stencil) {
    if (!OnOwnerThread()) return D3DERR_INVALIDCALL;
    DriverScope driver;
    MakeCurrent();
    FlushBatch();
    CollectGarbage();
    if (!BindTargets()) return D3DERR_INVALIDCALL;
    GLbitfield mask = 0;
    if ((flags & D3DCLEAR_TARGET) && state_.render_targets[0]) mask |= GL_COLOR_BUFFER_BIT;
    // depth_attached_ is tested instead of the state's pointer, since BindTargets may have dropped
    // the depth surface for its sample count.
    if ((flags & D3DCLEAR_ZBUFFER) && depth_attached_) mask |= GL_DEPTH_BUFFER_BIT;
    if ((flags & D3DCLEAR_STENCIL) && depth_attached_ && HasStencil(state_.depth_stencil->Format())) {
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (mask == 0) return D3D_OK;
    if (mask & GL_COLOR_BUFFER_BIT) TouchTarget();
    // Direct3D clears ignore the write masks; they are set again before the next draw.
    ColorMask(0xF);
    DepthMask(true);
    glStencilMask(0xFFFFFFFF);
    state_dirty_ |= kDirtyRaster | kDirtyDepth | kDirtyStencil;
    // D3DCOLOR holds alpha in the top byte, then red, green and blue: 0x80FF4000 becomes red 1.0,
    // green 64/255, blue 0 and alpha 128/255.
    glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
                 (color >> 24) / 255.0f);
    glClearDepth(std::clamp(z, 0.0f, 1.0f));
    glClearStencil(static_cast<GLint>(stencil));
    Enable(GL_SCISSOR_TEST, true);
    const D3DVIEWPORT9& v = state_.viewport;
    // The scissor box is in the framebuffer's own rows: the window's run bottom-up.
    const bool window = bound_framebuffer_ == 0;
    const LONG height = static_cast<LONG>(back_buffer_->Height());
    // Cuts a rectangle to the viewport, as Direct3D clears require. In a 640 by 480 viewport at
    // the origin, (600, 400)-(700, 500) shrinks to (600, 400)-(640, 480).
    auto clear_rect = [&](LONG x1, LONG y1, LONG x2, LONG y2) {
        x1 = std::max<LONG>(x1, static_cast<LONG>(v.X));
        y1 = std::max<LONG>(y1, static_cast<LONG>(v.Y));
        x2 = std::min<LONG>(x2, static_cast<LONG>(v.X + v.Width));
        y2 = std::min<LONG>(y2, static_cast<LONG>(v.Y + v.Height));
        // What lies outside the viewport leaves nothing to clear, and a negative width or height
        // would be an error in glScissor.
        if (x2 <= x1 || y2 <= y1) return;
        // With a window 600 rows high, rows 100 to 200 from the top start at 600 - 200 = 400 from
        // the bottom.
        glScissor(x1, window ? height - y2 : y1, x2 - x1, y2 - y1);
        glClear(mask);
    };
    if (count == 0) {
        clear_rect(static_cast<LONG>(v.X), static_cast<LONG>(v.Y), static_cast<LONG>(v.X + v.Width),
                   static_cast<LONG>(v.Y + v.Height));
    } else {
        for (DWORD i = 0; i < count; ++i) clear_rect(rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);
    }
    Enable(GL_SCISSOR_TEST, false);
    return D3D_OK;
}

// Draws the back buffer's object into the window: by a plain blit when the gamma ramp changes
// nothing, otherwise through the present program. The swap chain must be in its objects; DoPresent
// calls this only while window_home_ is false.
HRESULT GlDevice::BlitToWindow(const RECT& s, const RECT& d) {
    GLint level = 0;
    GlTexture* image = PrepareSurfaceTexture(back_buffer_, level);
    if (image == nullptr) return D3DERR_INVALIDCALL;
    int window_w = 0, window_h = 0;
    SDL_GL_GetDrawableSize(window_, &window_w, &window_h);
    // Window rows count from the bottom. In a window 600 high, a target from 100 to 300 gives dy0
    // = 500 and dy1 = 300; passing them in that order mirrors the image upright, and dy1 is also
    // the lower edge the viewport needs.
    GLint dy0 = window_h - d.top, dy1 = window_h - d.bottom;
    bool scaled = (s.right - s.left) != (d.right - d.left) || (s.bottom - s.top) != (d.bottom - d.top);
    Enable(GL_SCISSOR_TEST, false);
    ColorMask(0xF);
    state_dirty_ |= kDirtyRaster;
    if (identity_ramp_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, read_fbo_);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, image->name, level);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        ForgetFramebufferBinding();
        glBlitFramebuffer(s.left, s.top, s.right, s.bottom, d.left, dy0, d.right, dy1, GL_COLOR_BUFFER_BIT,
                          scaled ? GL_LINEAR : GL_NEAREST);
        return D3D_OK;
    }
    // Built on the first present with a ramp and then kept. The sampler units belong to the
    // program object, so setting them once is enough; u_src changes with the rectangle and is set
    // at each draw.
    if (present_program_ == 0) {
        present_program_ = CompileProgram(kPresentVertex, kPresentFragment);
        if (present_program_ == 0) return D3DERR_DRIVERINTERNALERROR;
        glUseProgram(present_program_);
        glUniform1i(glGetUniformLocation(present_program_, "u_image"), 0);
        glUniform1i(glGetUniformLocation(present_program_, "u_ramp"), 1);
    }
    // Everything below is set without the record of GL state, which is forgotten at the end.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, ramp_texture_);
    if (ramp_dirty_) {
        WORD ramp[256 * 3];
        // The gamma structure keeps three separate arrays, while the texture wants the channels
        // side by side: entry 2 fills elements 6, 7 and 8.
        for (int i = 0; i < 256; ++i) {
            ramp[i * 3] = gamma_.red[i];
            ramp[i * 3 + 1] = gamma_.green[i];
            ramp[i * 3 + 2] = gamma_.blue[i];
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB16, 256, 1, 0, GL_RGB, GL_UNSIGNED_SHORT, ramp);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        ramp_dirty_ = false;
    }
    // A bound sampler object overrides the texture's own filters, so both units are cleared before
    // the filters are set. The samplers are bound again after the draw.
    glBindSampler(0, 0);
    glBindSampler(1, 0);
    // Unit 1 is still active, so these two apply to the ramp. The shader aims at texel centres, 0
    // at 0.5/256 and 1.0 at 255.5/256, and nearest filtering then returns exact entries.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, image->name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, scaled ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, scaled ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The viewport's dy1 and the shader's clip positions both assume the lower-left origin, which
    // a stay in the window may have changed.
    if (clip_control_) glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    glUseProgram(present_program_);
    float w = static_cast<float>(back_buffer_->Width()), h = static_cast<float>(back_buffer_->Height());
    glUniform4f(glGetUniformLocation(present_program_, "u_src"), s.left / w, s.top / h, s.right / w,
                s.bottom / h);
    glViewport(d.left, dy1, d.right - d.left, d.bottom - d.top);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The program reads no attributes. Arrays left on would still belong to this draw, so they are
    // switched off and the mask is cleared to agree with GL.
    for (GLuint i = 0; i < 16; ++i) {
        if (enabled_attributes_ & (1u << i)) glDisableVertexAttribArray(i);
    }
    enabled_attributes_ = 0;
    // The blit program writes no clip distances.
    for (GLuint i = 0; i < core::kMaxClipPlanes; ++i) {
        if (enabled_clip_planes_ & (1u << i)) glDisable(GL_CLIP_DISTANCE0 + i);
    }
    enabled_clip_planes_ = 0;
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindSampler(0, samplers_[0]);
    glBindSampler(1, samplers_[1]);
    // The present program is still in use in GL, so the device must not believe that its last draw
    // program is current.
    program_ = nullptr;
    ForgetGlState();
    return D3D_OK;
}

// Shows the frame either by the swap alone, when the swap chain lives in the window, or by
// BlitToWindow before the swap. It also limits the frames in flight and counts the presents that
// qualify for a move into the window.
HRESULT GlDevice::DoPresent(const RECT* source, const RECT* dest) {
    if (!OnOwnerThread()) return D3DERR_INVALIDCALL;
    MakeCurrent();
    FlushBatch();
    int window_w = 0, window_h = 0;
    SDL_GL_GetDrawableSize(window_, &window_w, &window_h);
    RECT s, d;
    if (!core::ResolveRect(source, back_buffer_->Width(), back_buffer_->Height(), s))
        return D3DERR_INVALIDCALL;
    // A drawable of zero size is taken as 1 by 1, so the target rectangle is resolved against a
    // size that is not empty.
    if (!core::ResolveRect(dest, static_cast<UINT>(std::max(1, window_w)),
                           static_cast<UINT>(std::max(1, window_h)), d)) {
        return D3DERR_INVALIDCALL;
    }
    DriverScope driver;
    // A whole, unramped frame of the window's size is what the window's own framebuffer can show
    // by a swap alone; anything else is drawn from the back buffer's object.
    const RECT whole{0, 0, static_cast<LONG>(back_buffer_->Width()),
                     static_cast<LONG>(back_buffer_->Height())};
    auto same = [](const RECT& a, const RECT& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    const bool swap_serves = same(s, whole) && same(d, whole) && identity_ramp_ && WindowCanHoldSwapChain();
    if (!swap_serves) LeaveWindowHome();
    if (!window_home_) {
        // A failed copy returns before the swap, so neither the fence ring nor the streak moves
        // on.
        HRESULT hr = BlitToWindow(s, d);
        if (FAILED(hr)) return hr;
    }
    // The frame's commands go to the driver before the swap: on a window without a front buffer
    // (an offscreen or pbuffer surface) the swap hands nothing over, and a software driver would
    // keep binning frame after frame into memory it never gives back.
    glFlush();
    SDL_GL_SwapWindow(window_);
    // The slot about to be reused holds the oldest fence. With two slots, for example, the third
    // present waits for the first, which keeps the program from running further ahead of the GPU.
    GLsync& oldest = frame_fences_[next_fence_];
    if (oldest != nullptr) {
        glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kFenceWaitNs);
        glDeleteSync(oldest);
    }
    oldest = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    next_fence_ = (next_fence_ + 1) % kFramesInFlight;
    // After a few such frames in a row the swap chain moves into the window.
    whole_presents_ = swap_serves && !home_conflict_ ? whole_presents_ + 1 : 0;
    home_conflict_ = false;
    if (!window_home_ && whole_presents_ >= kWholePresentsBeforeWindow) EnterWindowHome();
    CollectGarbage();
    return D3D_OK;
}

// Copies and scales between colour surfaces. A target with a CPU copy is filled by the processor
// from a read-back; other pairs go through glBlitFramebuffer, with the window as either side if
// the back buffer lives there.
HRESULT GlDevice::DoStretchRect(core::Surface* source, const RECT& s, core::Surface* dest, const RECT& d,
                                D3DTEXTUREFILTERTYPE filter) {
    if (!OnOwnerThread()) return D3DERR_INVALIDCALL;
    if ((source->Usage() | dest->Usage()) & D3DUSAGE_DEPTHSTENCIL) return D3DERR_INVALIDCALL;
    // Samples are only ever resolved out of a multisampled surface, never written into one.
    if (dest->MultiSample() >= D3DMULTISAMPLE_2_SAMPLES) return D3DERR_INVALIDCALL;
    MakeCurrent();
    FlushBatch();
    if (dest->HasCpuCopy()) {
        // Into a CPU-side surface: read back and copy with point sampling, same format only.
        if (source->Format() != dest->Format() || D3DFormatIsCompressed(source->Format()))
            return D3DERR_INVALIDCALL;
        std::vector<uint8_t> pixels;
        // ReadSurface may take the source owner's lock, and has let it go before the target
        // owner's lock is taken below.
        if (!ReadSurface(source, pixels)) return D3DERR_INVALIDCALL;
        UINT bpp = D3DFormatBytesPerPixel(source->Format());
        UINT src_pitch = source->Width() * bpp;
        std::lock_guard lock(dest->OwnerMutex());
        core::PixelStore* store = dest->Pixels();
        if (store == nullptr || store->locked) return D3DERR_INVALIDCALL;
        LONG dw = d.right - d.left, dh = d.bottom - d.top, sw = s.right - s.left, sh = s.bottom - s.top;
        for (LONG y = 0; y < dh; ++y) {
            // Integer division picks the source row: 4 rows into 2 read rows 0 and 2, and 2 rows
            // into 4 read 0, 0, 1, 1. As y stays below dh, the result stays below s.bottom.
            LONG sy = s.top + y * sh / dh;
            for (LONG x = 0; x < dw; ++x) {
                LONG sx = s.left + x * sw / dw;
                std::memcpy(
                    store->bytes.data() + static_cast<size_t>(d.top + y) * store->pitch +
                        static_cast<size_t>(d.left + x) * bpp,
                    pixels.data() + static_cast<size_t>(sy) * src_pitch + static_cast<size_t>(sx) * bpp, bpp);
            }
        }
        dest->TouchOwner();
        return D3D_OK;
    }
    // The back buffer may live in the window, whose rows run bottom-up.
    const bool from_window = IsWindowSurface(source), to_window = IsWindowSurface(dest);
    const LONG height = static_cast<LONG>(back_buffer_->Height());
    GLint source_level = 0, dest_level = 0;
    GlTexture* from = from_window ? nullptr : PrepareSurfaceTexture(source, source_level);
    GlTexture* to = to_window ? nullptr : PrepareSurfaceTexture(dest, dest_level);
    // A null texture is expected for the window side and is a failure only for a side that is an
    // object.
    if ((!from_window && from == nullptr) || (!to_window && to == nullptr)) return D3DERR_INVALIDCALL;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from_window ? 0 : read_fbo_);
    if (!from_window)
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, from->name,
                               source_level);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to_window ? 0 : blit_fbo_);
    ForgetFramebufferBinding();
    if (!to_window)
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, to->name,
                               dest_level);
    Enable(GL_SCISSOR_TEST, false);
    ColorMask(0xF);
    state_dirty_ |= kDirtyRaster;
    DriverScope driver;
    // Only the window's side is flipped. With a height of 600, rows 0 to 100 become 600 to 500;
    // against an object's 0 to 100 the blit then mirrors the rows and the picture stays upright.
    const LONG sy0 = from_window ? height - s.top : s.top, sy1 = from_window ? height - s.bottom : s.bottom;
    const LONG dy0 = to_window ? height - d.top : d.top, dy1 = to_window ? height - d.bottom : d.bottom;
    glBlitFramebuffer(s.left, sy0, s.right, sy1, d.left, dy0, d.right, dy1, GL_COLOR_BUFFER_BIT,
                      filter == D3DTEXF_LINEAR || filter == D3DTEXF_ANISOTROPIC ? GL_LINEAR : GL_NEAREST);
    if (to) to->rendered = true;
    return D3D_OK;
}

// Fills out with the surface's rows, top row first and packed at the format's row pitch. Surfaces
// with a CPU copy are read under their owner's lock on any thread; the others need GL and so the
// owner thread.
bool GlDevice::ReadSurface(core::Surface* surface, std::vector<uint8_t>& out) {
    UINT w = surface->Width(), h = surface->Height();
    D3DFORMAT format = surface->Format();
    UINT row = D3DFormatRowPitch(format, w);
    if (surface->HasCpuCopy()) {
        std::lock_guard lock(surface->OwnerMutex());
        core::PixelStore* store = surface->Pixels();
        if (store == nullptr) return false;
        // The count comes from the store and not from the surface's height, and rows are copied
        // singly because the store's pitch may be wider than the packed row.
        out.resize(static_cast<size_t>(row) * store->rows);
        for (UINT y = 0; y < store->rows; ++y) {
            std::memcpy(out.data() + static_cast<size_t>(y) * row,
                        store->bytes.data() + static_cast<size_t>(y) * store->pitch, row);
        }
        return true;
    }
    if (!OnOwnerThread() || (surface->Usage() & D3DUSAGE_DEPTHSTENCIL)) return false;
    MakeCurrent();
    FlushBatch();
    TargetFormat target = RenderTargetFormat(format);
    out.assign(static_cast<size_t>(row) * h, 0);
    if (IsWindowSurface(surface)) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        DriverScope driver;
        glReadPixels(0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h), target.format, target.type,
                     out.data());
        // The window's rows come bottom-up.
        std::vector<uint8_t> swap(row);
        // Swaps rows from both ends towards the middle. With h = 5, rows 0 and 4 and rows 1 and 3
        // change places, and row 2 stays.
        for (UINT y = 0; y < h / 2; ++y) {
            uint8_t* top = out.data() + static_cast<size_t>(y) * row;
            uint8_t* bottom = out.data() + static_cast<size_t>(h - 1 - y) * row;
            std::memcpy(swap.data(), top, row);
            std::memcpy(top, bottom, row);
            std::memcpy(bottom, swap.data(), row);
        }
        return true;
    }
    GLint level = 0;
    GlTexture* gl = PrepareSurfaceTexture(surface, level);
    if (gl == nullptr) return false;
    // Only the read binding changes here, so bound_framebuffer_, which follows the draw binding,
    // still holds.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read_fbo_);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl->name, level);
    DriverScope driver;
    // Rows are in Direct3D order already: the first row read is the top one.
    glReadPixels(0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h), target.format, target.type,
                 out.data());
    return true;
}

}  // namespace platform::gfx::gl
