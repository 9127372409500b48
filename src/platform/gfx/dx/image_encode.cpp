// Saving 32-bit pixels as a 24-bit BMP or as a JPEG (libjpeg-turbo).
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "platform/gfx/dx/d3dx_image.h"

namespace platform::gfx::dx {

namespace {

void PutU16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(uint8_t* p, uint32_t v) {
    PutU16(p, v);
    PutU16(p + 2, v >> 16);
}

// libjpeg reports fatal errors through error_exit, which must not return: we jump back to the
// encoder's frame, which holds nothing that needs destroying.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

void IgnoreJpegMessage(j_common_ptr) {}

// Plain C data only between setjmp and longjmp. The memory destination's buffer is returned in
// *buffer (malloc'd by libjpeg, also after a failure) for the caller to free.
bool CompressJpeg(const uint8_t* pixels, UINT width, UINT height, int pitch, int quality,
                  unsigned char** buffer, unsigned long* size) {
    jpeg_compress_struct cinfo;
    JpegError error;
    cinfo.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    error.manager.output_message = IgnoreJpegMessage;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, buffer, size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;  // A8R8G8B8 in memory order
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels + static_cast<size_t>(cinfo.next_scanline) * pitch);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

bool EncodeBmp(const uint8_t* pixels, UINT width, UINT height, int pitch, std::vector<uint8_t>& out) {
    if (pixels == nullptr || width == 0 || height == 0 || pitch < 0 ||
        static_cast<uint64_t>(pitch) < static_cast<uint64_t>(width) * 4)
        return false;
    const uint64_t row = (static_cast<uint64_t>(width) * 3 + 3) & ~uint64_t{3};
    const uint64_t image = row * height;
    if (image + 54 > 0xFFFFFFFFu) return false;
    out.assign(static_cast<size_t>(54 + image), 0);
    uint8_t* h = out.data();
    h[0] = 'B', h[1] = 'M';
    PutU32(h + 2, static_cast<uint32_t>(out.size()));
    PutU32(h + 10, 54);
    PutU32(h + 14, 40);
    PutU32(h + 18, width);
    PutU32(h + 22, height);  // positive: rows bottom-up
    PutU16(h + 26, 1);
    PutU16(h + 28, 24);
    PutU32(h + 34, static_cast<uint32_t>(image));
    PutU32(h + 38, 2835);  // 72 dots per inch
    PutU32(h + 42, 2835);
    for (UINT y = 0; y < height; ++y) {
        const uint8_t* src = pixels + static_cast<size_t>(height - 1 - y) * pitch;
        uint8_t* dst = out.data() + 54 + y * row;
        for (UINT x = 0; x < width; ++x) std::memcpy(dst + x * 3, src + x * 4, 3);  // B, G, R
    }
    return true;
}

bool EncodeJpeg(const uint8_t* pixels, UINT width, UINT height, int pitch, int quality,
                std::vector<uint8_t>& out) {
    if (pixels == nullptr || width == 0 || height == 0 || width > JPEG_MAX_DIMENSION ||
        height > JPEG_MAX_DIMENSION || pitch < 0 ||
        static_cast<uint64_t>(pitch) < static_cast<uint64_t>(width) * 4)
        return false;
    quality = quality < 1 ? 1 : quality > 100 ? 100 : quality;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    bool ok = CompressJpeg(pixels, width, height, pitch, quality, &buffer, &size);
    if (ok) out.assign(buffer, buffer + size);
    std::free(buffer);
    return ok;
}

}  // namespace platform::gfx::dx
