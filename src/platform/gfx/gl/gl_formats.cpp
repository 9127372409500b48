/*
 * Translates Direct3D formats into GL enums for uploading CPU pixels, for creating and reading
 * back render targets, and for depth buffers. Each function is a plain lookup without state or GL
 * calls. The upload lookup can refuse a format, while the others fall back to a default for
 * formats they don't list.
 */
#include "platform/gfx/gl/gl_formats.h"

namespace platform::gfx::gl {

// Go by the return value, not by `out`: an unlisted format leaves the A8R8G8B8 defaults there,
// while a DXT format without S3TC returns false with its compressed entry already filled in.
bool UploadFormatFor(D3DFORMAT f, bool s3tc, UploadFormat& out) {
    out = UploadFormat{};
    switch (f) {
        case D3DFMT_A8R8G8B8:
            out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, false};
            return true;
        case D3DFMT_X8R8G8B8:
            // A texel still takes four bytes, so the transfer format is BGRA; the GL_RGB8 storage
            // drops the X byte and alpha samples as 1.
            out = {GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE, false};
            return true;
        case D3DFMT_R8G8B8:
            out = {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, false};
            return true;
        case D3DFMT_A8B8G8R8:
            out = {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, false};
            return true;
        case D3DFMT_X8B8G8R8:
            out = {GL_RGB8, GL_RGBA, GL_UNSIGNED_BYTE, false};
            return true;
        case D3DFMT_R5G6B5:
            out = {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false};
            return true;
        case D3DFMT_A1R5G5B5:
            // The _REV types count components from the low bits, so BGRA puts blue lowest and
            // alpha in bit 15: 0xFC00 is opaque pure red.
            out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false};
            return true;
        case D3DFMT_X1R5G5B5:
            out = {GL_RGB8, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false};
            return true;
        case D3DFMT_A4R4G4B4:
            out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false};
            return true;
        case D3DFMT_X4R4G4B4:
            out = {GL_RGB8, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false};
            return true;
        case D3DFMT_L8:
            out = {GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE, false};
            return true;
        case D3DFMT_A8:
            out = {GL_ALPHA8, GL_ALPHA, GL_UNSIGNED_BYTE, false};
            return true;
        case D3DFMT_A8L8:
            out = {GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, false};
            return true;
        case D3DFMT_V8U8:
            // Signed bytes, so texels arrive in -1 to 1 with U in red and V in green.
            out = {GL_RG8_SNORM, GL_RG, GL_BYTE, false};
            return true;
        case D3DFMT_DXT1:
            // Direct3D decodes DXT1's 1-bit alpha, so the RGBA form.
            out = {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, true};
            return s3tc;
        case D3DFMT_DXT2:
        case D3DFMT_DXT3:
            out = {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, true};
            return s3tc;
        case D3DFMT_DXT4:
        case D3DFMT_DXT5:
            out = {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, true};
            return s3tc;
        default:
            return false;
    }
}

TargetFormat RenderTargetFormat(D3DFORMAT f) {
    switch (f) {
        case D3DFMT_X8R8G8B8:
            return {GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE};
        case D3DFMT_R5G6B5:
            return {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        case D3DFMT_A1R5G5B5:
            return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
        case D3DFMT_X1R5G5B5:
            return {GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
        default:
            return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
    }
}

GLenum DepthFormat(D3DFORMAT f) {
    switch (f) {
        case D3DFMT_D16:
            return GL_DEPTH_COMPONENT16;
        case D3DFMT_D24X8:
            return GL_DEPTH_COMPONENT24;
        case D3DFMT_D32:
            return GL_DEPTH_COMPONENT32;
        default:
            // D15S1 and D24X4S4 also land here, so the buffer has a stencil part whenever
            // HasStencil says so.
            return GL_DEPTH24_STENCIL8;
    }
}

// Reports the Direct3D format's own depth, not GL's storage: D15S1 gives 15 although DepthFormat
// picks a 24-bit buffer for it.
int DepthBits(D3DFORMAT f) {
    switch (f) {
        case D3DFMT_D16:
            return 16;
        case D3DFMT_D32:
            return 32;
        case D3DFMT_D15S1:
            return 15;
        default:
            return 24;
    }
}

bool HasStencil(D3DFORMAT f) {
    return f == D3DFMT_D24S8 || f == D3DFMT_D24X4S4 || f == D3DFMT_D15S1;
}

}  // namespace platform::gfx::gl
