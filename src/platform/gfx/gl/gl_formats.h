// Direct3D formats as GL upload and render-target formats.
#pragma once

#include <epoxy/gl.h>

#include "platform/gfx/d3d9_types.h"

namespace platform::gfx::gl {

struct UploadFormat {
    GLint internal = GL_RGBA8;
    GLenum format = GL_BGRA;
    GLenum type = GL_UNSIGNED_BYTE;
    bool compressed = false;
};

// How the CPU copy of `format` goes to GL as it is; false when it must be converted to A8R8G8B8
// first (block formats without S3TC support).
bool UploadFormatFor(D3DFORMAT format, bool s3tc, UploadFormat& out);

struct TargetFormat {
    GLint internal = GL_RGBA8;
    GLenum format = GL_BGRA;  // what glReadPixels returns in the Direct3D layout
    GLenum type = GL_UNSIGNED_BYTE;
};

// Colour formats of render targets; X formats get no alpha channel, so blending with the
// destination's alpha reads 1 as on Direct3D.
TargetFormat RenderTargetFormat(D3DFORMAT format);
GLenum DepthFormat(D3DFORMAT format);
bool HasStencil(D3DFORMAT format);
// Bits of a depth format's depth part.
int DepthBits(D3DFORMAT format);

}  // namespace platform::gfx::gl
