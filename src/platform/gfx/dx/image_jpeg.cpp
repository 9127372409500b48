// JPEG decoding through libjpeg-turbo (stb_image's JPEG reader writes past its Huffman tables on
// a table with more than 256 codes, so JPEG files never reach it).
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "platform/gfx/dx/image_internal.h"

namespace platform::gfx::dx::image {

namespace {

struct ReadError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char text[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
    auto* error = reinterpret_cast<ReadError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, error->text);
    std::longjmp(error->jump, 1);
}

// Warnings (a stream that ends early, a bad restart marker) leave the rest of the image grey, as
// every JPEG reader does; they are not failures.
void IgnoreMessage(j_common_ptr) {}

// Reads the header and, when `rows` is given, the pixels as B, G, R, A rows: `rows` holds
// width x height x 4 bytes for the size passed in, and a header of another size is refused. Only
// plain data lives in this frame, since libjpeg's errors jump back into it.
bool Run(std::span<const uint8_t> file, UINT& width, UINT& height, int& components, uint8_t* rows,
         char* reason) {
    jpeg_decompress_struct cinfo;
    ReadError error;
    cinfo.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnError;
    error.manager.output_message = IgnoreMessage;
    error.text[0] = '\0';
    reason[0] = '\0';
    if (setjmp(error.jump)) {
        std::snprintf(reason, JMSG_LENGTH_MAX, "%s", error.text);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    components = cinfo.num_components;
    if (rows == nullptr) {
        width = cinfo.image_width;
        height = cinfo.image_height;
        jpeg_destroy_decompress(&cinfo);
        return true;
    }
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_width != width || cinfo.output_height != height) {
        std::snprintf(reason, JMSG_LENGTH_MAX, "size differs from the header read before");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = rows + static_cast<size_t>(cinfo.output_scanline) * width * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

bool JpegInfo(std::span<const uint8_t> file, UINT& width, UINT& height, int& components) {
    char reason[JMSG_LENGTH_MAX];
    return !file.empty() && Run(file, width, height, components, nullptr, reason);
}

bool JpegDecode(std::span<const uint8_t> file, ArgbImage& out, std::string& error) {
    // out.width and out.height come from the header, already checked against our limits.
    UINT width = out.width, height = out.height;
    int components = 0;
    out.pixels.assign(static_cast<size_t>(width) * height, 0);
    char reason[JMSG_LENGTH_MAX];
    if (!Run(file, width, height, components, reinterpret_cast<uint8_t*>(out.pixels.data()), reason)) {
        error = std::string("JPEG decoding failed: ") + reason;
        out.pixels.clear();
        return false;
    }
    return true;
}

}  // namespace platform::gfx::dx::image
