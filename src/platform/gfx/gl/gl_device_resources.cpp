// Uploads of textures, surfaces and buffers from their CPU copies, on the device's thread.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gfx/core/pixel_convert.h"
#include "platform/gfx/gl/gl_device.h"
#include "platform/gfx/gl/gl_formats.h"

namespace platform::gfx::gl {
namespace {

// GL samples of a surface's multisample type; 0 when it is not multisampled.
GLsizei SamplesOf(const core::Surface* surface) {
    // The enum's values from two samples up equal the sample count, so the cast is the count:
    // D3DMULTISAMPLE_4_SAMPLES gives 4. D3DMULTISAMPLE_NONE and D3DMULTISAMPLE_NONMASKABLE lie
    // below that range and both give 0.
    D3DMULTISAMPLE_TYPE type = surface->MultiSample();
    return type >= D3DMULTISAMPLE_2_SAMPLES ? static_cast<GLsizei>(type) : 0;
}

}  // namespace

// Binds the texture on the active unit only when there is GL work to do on it.
GlTexture* GlDevice::PrepareTexture(core::Texture* texture) {
    // The GL texture is made on first use and kept as the resource's backend, so later calls find
    // it here and only compare versions. The pointer handed back stays owned by the texture.
    auto* gl = static_cast<GlTexture*>(texture->Backend());
    if (gl == nullptr) {
        auto made = std::make_unique<GlTexture>();
        glGenTextures(1, &made->name);
        BindTexture2D(made->name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        // GL calls a texture incomplete when levels up to its maximum are missing, and the default
        // maximum is far above what a short chain has. A texture of 4 levels gets 3 here.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(texture->LevelCount()) - 1);
        // Direct3D reads the channels a format lacks as 1; GL reads blue as 0 (the bump
        // luminance of V8U8).
        if (texture->Format() == D3DFMT_V8U8) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        // The raw pointer is taken before the move, which leaves `made` empty.
        gl = made.get();
        texture->SetBackend(std::move(made));
    }
    // Without a CPU copy the pixels live in GL alone, so storage is allocated once with no data
    // and never uploaded again. Version numbers play no part on this path.
    if (!texture->HasCpuCopy()) {
        if (!gl->storage) {
            BindTexture2D(gl->name);
            TargetFormat target = RenderTargetFormat(texture->Format());
            gl->internal_format = target.internal;
            for (UINT level = 0; level < texture->LevelCount(); ++level) {
                const core::PixelStore& store = texture->Level(level);
                glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), target.internal,
                             static_cast<GLsizei>(store.width), static_cast<GLsizei>(store.height), 0,
                             target.format, target.type, nullptr);
            }
            gl->storage = true;
        }
        // Drawing changes one level, so the smaller ones are rebuilt from the base level before
        // the texture is next used. The flag is cleared below even for a single level, where there
        // is nothing to rebuild.
        if (gl->rendered && texture->LevelCount() > 1) {
            BindTexture2D(gl->name);
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        gl->rendered = false;
        return gl;
    }
    // When UploadTexture gives up on a locked texture the version stays behind, so the next use
    // tries again and this one samples the older contents.
    if (gl->version != texture->Version()) {
        BindTexture2D(gl->name);
        UploadTexture(texture, gl);
    }
    return gl;
}

// Sends every level from the CPU copy and records the version sent. The texture must already be
// bound on the active unit, as PrepareTexture does, because the calls here address the binding and
// not `gl->name`. False means that nothing was sent.
bool GlDevice::UploadTexture(core::Texture* texture, GlTexture* gl) {
    std::lock_guard lock(texture->Mutex());
    // A loader still filling it: keep what was uploaded before.
    if (texture->AnyLevelLocked()) return false;
    // Read while the mutex is held and stored only after the last level, so that it names the
    // contents GL really received.
    uint64_t version = texture->Version();
    D3DFORMAT format = texture->Format();
    UploadFormat up;
    bool direct = UploadFormatFor(format, s3tc_, up);
    // The level-of-detail setting becomes GL's base level, clamped to the last level there is:
    // with 4 levels a setting of 2 stays 2 and a setting of 9 becomes 3.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL,
                    static_cast<GLint>(std::min<DWORD>(texture->GetLOD(), texture->LevelCount() - 1)));
    std::vector<uint8_t> converted;
    for (UINT level = 0; level < texture->LevelCount(); ++level) {
        const core::PixelStore& store = texture->Level(level);
        GLsizei w = static_cast<GLsizei>(store.width), h = static_cast<GLsizei>(store.height);
        if (direct && up.compressed) {
            glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLenum>(up.internal),
                                   w, h, 0, static_cast<GLsizei>(store.bytes.size()), store.bytes.data());
        } else if (direct) {
            // GL counts the row length in pixels and the store in bytes, so a pitch of 1024 in a
            // 4-byte format becomes 256. This lets padded rows go up without a copy.
            glPixelStorei(GL_UNPACK_ROW_LENGTH,
                          static_cast<GLint>(store.pitch / D3DFormatBytesPerPixel(format)));
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), up.internal, w, h, 0, up.format, up.type,
                         store.bytes.data());
            // The row length is context-wide, and the other uploads pass tightly packed rows or
            // expect the default, so it goes back to 0 at once.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        } else {
            // Formats GL cannot take as they are (DXT without S3TC) go through A8R8G8B8.
            converted.assign(static_cast<size_t>(store.width) * store.height * 4, 0);
            core::ToArgb(format, store.bytes.data(), store.pitch, store.width, store.height, converted.data(),
                         store.width * 4);
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, w, h, 0, GL_BGRA,
                         GL_UNSIGNED_BYTE, converted.data());
        }
    }
    gl->version = version;
    return true;
}

// Makes the sample storage and the single-sampled texture together, both in the same internal
// format so that one can be resolved into the other. Neither has defined contents until something
// is drawn.
GlMultisampleSurface* GlDevice::PrepareMultisample(core::Surface* surface) {
    auto* gl = static_cast<GlMultisampleSurface*>(surface->Backend());
    if (gl) return gl;
    auto made = std::make_unique<GlMultisampleSurface>();
    TargetFormat target = RenderTargetFormat(surface->Format());
    GLsizei w = static_cast<GLsizei>(surface->Width()), h = static_cast<GLsizei>(surface->Height());
    glGenRenderbuffers(1, &made->renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, made->renderbuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, SamplesOf(surface),
                                     static_cast<GLenum>(target.internal), w, h);
    glGenTextures(1, &made->resolved.name);
    BindTexture2D(made->resolved.name);
    // The texture has one level; with the default maximum level GL could find it incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, target.internal, w, h, 0, target.format, target.type, nullptr);
    made->resolved.storage = true;
    made->resolved.internal_format = target.internal;
    gl = made.get();
    surface->SetBackend(std::move(made));
    return gl;
}

// Averages the samples into the texture, but only when something was drawn since the last time. It
// changes both framebuffer bindings, so a caller about to draw must bind its target again
// afterwards.
void GlDevice::Resolve(GlMultisampleSurface* surface, UINT width, UINT height) {
    if (!surface->drawn) return;
    surface->drawn = false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read_fbo_);
    glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              surface->renderbuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, blit_fbo_);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->resolved.name,
                           0);
    // The scissor test would clip the blit. Both settings go through the helpers, which keeps the
    // shadowed state true to GL.
    Enable(GL_SCISSOR_TEST, false);
    ColorMask(0xF);
    GLint w = static_cast<GLint>(width), h = static_cast<GLint>(height);
    // Source and destination rectangles are the same because GL refuses to scale while resolving
    // samples.
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    // The framebuffers were bound behind BindDrawFramebuffer's back, so its record no longer
    // holds. The raster group is marked as well, because the colour mask set above belongs to it
    // and ApplyState must restore the program's own.
    ForgetFramebufferBinding();
    state_dirty_ |= kDirtyRaster;
}

void GlDevice::TouchTarget() {
    core::Surface* target = state_.render_targets[0];
    if (target && SamplesOf(target) > 0) {
        if (auto* gl = static_cast<GlMultisampleSurface*>(target->Backend())) gl->drawn = true;
    }
}

// The cases go from special to plain: a texture's level is served by its container, a depth
// surface gives null, a multisampled surface is resolved first, and what remains gets a texture of
// its own. `level` is 0 except for a container's level. The result need not be bound, since
// PrepareTexture binds only when it has work.
GlTexture* GlDevice::PrepareSurfaceTexture(core::Surface* surface, GLint& level) {
    level = 0;
    if (core::Texture* container = surface->Container()) {
        level = static_cast<GLint>(surface->ContainerLevel());
        return PrepareTexture(container);
    }
    if (surface->Usage() & D3DUSAGE_DEPTHSTENCIL) return nullptr;
    if (SamplesOf(surface) > 0) {
        GlMultisampleSurface* gl = PrepareMultisample(surface);
        Resolve(gl, surface->Width(), surface->Height());
        BindTexture2D(gl->resolved.name);
        return &gl->resolved;
    }
    auto* gl = static_cast<GlTexture*>(surface->Backend());
    if (gl == nullptr) {
        auto made = std::make_unique<GlTexture>();
        glGenTextures(1, &made->name);
        BindTexture2D(made->name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl = made.get();
        surface->SetBackend(std::move(made));
    } else {
        BindTexture2D(gl->name);
    }
    if (!surface->HasCpuCopy()) {
        if (!gl->storage) {
            TargetFormat target = RenderTargetFormat(surface->Format());
            gl->internal_format = target.internal;
            glTexImage2D(GL_TEXTURE_2D, 0, target.internal, static_cast<GLsizei>(surface->Width()),
                         static_cast<GLsizei>(surface->Height()), 0, target.format, target.type, nullptr);
            gl->storage = true;
        }
        return gl;
    }
    std::lock_guard lock(surface->Mutex());
    core::PixelStore* store = surface->Pixels();
    // A locked surface keeps its last upload, and the version is left alone so that a later use
    // catches up. Other uploads here always go through A8R8G8B8, whatever the surface's format.
    if (store == nullptr || store->locked || gl->version == surface->Version()) return gl;
    std::vector<uint8_t> converted(static_cast<size_t>(store->width) * store->height * 4, 0);
    core::ToArgb(surface->Format(), store->bytes.data(), store->pitch, store->width, store->height,
                 converted.data(), store->width * 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(store->width),
                 static_cast<GLsizei>(store->height), 0, GL_BGRA, GL_UNSIGNED_BYTE, converted.data());
    gl->version = surface->Version();
    return gl;
}

GLuint GlDevice::PrepareDepth(core::Surface* surface) {
    auto* gl = static_cast<GlRenderbuffer*>(surface->Backend());
    if (gl == nullptr) {
        auto made = std::make_unique<GlRenderbuffer>();
        glGenRenderbuffers(1, &made->name);
        glBindRenderbuffer(GL_RENDERBUFFER, made->name);
        // The automatic surface takes the window's storage format, so that it can move between the
        // window and its renderbuffer by a blit.
        GLenum format = surface == auto_depth_ && WindowHoldsDepth(surface->Format())
                            ? window_depth_format_
                            : DepthFormat(surface->Format());
        // A sample count of 0 gives ordinary storage, so one call serves plain and multisampled
        // surfaces.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, SamplesOf(surface), format,
                                         static_cast<GLsizei>(surface->Width()),
                                         static_cast<GLsizei>(surface->Height()));
        gl = made.get();
        surface->SetBackend(std::move(made));
    }
    return gl->name;
}

namespace {

// Widens [low, high] to the indices of `bytes`.
void WidenIndexBounds(const uint8_t* bytes, size_t count, UINT index_size, uint32_t& low, uint32_t& high) {
    // Bounds only move outwards: starting from UINT32_MAX and 0, the indices 3, 7 and 5 give 3 and
    // 7. Copying each value out with memcpy avoids any demand on the alignment of `bytes`.
    uint32_t lo = low, hi = high;
    if (index_size == 4) {
        for (size_t i = 0; i < count; ++i) {
            uint32_t v;
            std::memcpy(&v, bytes + i * 4, 4);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    } else {
        for (size_t i = 0; i < count; ++i) {
            uint16_t v;
            std::memcpy(&v, bytes + i * 2, 2);
            lo = std::min<uint32_t>(lo, v);
            hi = std::max<uint32_t>(hi, v);
        }
    }
    low = lo;
    high = hi;
}

}  // namespace

// Brings the GL buffer up to date by sending the changed byte range, or everything when the size
// differs. A fresh GlBuffer has size 0, so its first use with data takes the full path even if the
// version numbers happen to agree.
GlBuffer* GlDevice::PrepareBuffer(core::ResourceCore* resource, core::BufferData& data, UINT index_size) {
    auto* gl = static_cast<GlBuffer*>(resource->Backend());
    if (gl == nullptr) {
        auto made = std::make_unique<GlBuffer>();
        glGenBuffers(1, &made->name);
        gl = made.get();
        resource->SetBackend(std::move(made));
    }
    if (gl->version == resource->Version() && gl->size == data.Size()) return gl;
    std::lock_guard lock(resource->Mutex());
    // While a writer holds the buffer, the old contents are used and the version is left behind,
    // so a later call retries. A size mismatch cannot wait, because a draw could then reach past
    // GL's storage.
    if (data.Locked() && gl->size == data.Size()) return gl;
    // This binding point is used by no draw, so the shadowed array and element bindings stay
    // correct.
    glBindBuffer(GL_COPY_WRITE_BUFFER, gl->name);
    UINT begin = 0, end = 0;
    data.TakeDirty(begin, end);
    if (gl->size != data.Size()) {
        glBufferData(GL_COPY_WRITE_BUFFER, data.Size(), data.Bytes(), GL_DYNAMIC_DRAW);
        gl->size = data.Size();
        begin = 0;
        end = data.Size();
        // The old storage is gone with its indices, so the bounds start again from empty.
        gl->min_index = UINT32_MAX;
        gl->max_index = 0;
    } else if (end > begin) {
        glBufferSubData(GL_COPY_WRITE_BUFFER, begin, end - begin, data.Bytes() + begin);
    }
    // The bounds only ever widen: they cover every index GL may hold.
    if (index_size != 0 && end > begin) {
        // The byte range is rounded outwards to whole indices. With 2-byte indices, bytes 3 to 9
        // give first 1 and last 5, so indices 1 to 4 are read. The minimum leaves out an
        // incomplete index at the buffer's end.
        UINT first = begin / index_size,
             last = std::min(data.Size() / index_size, (end + index_size - 1) / index_size);
        if (last > first) {
            WidenIndexBounds(data.Bytes() + static_cast<size_t>(first) * index_size, last - first, index_size,
                             gl->min_index, gl->max_index);
        }
    }
    gl->version = resource->Version();
    return gl;
}

}  // namespace platform::gfx::gl
