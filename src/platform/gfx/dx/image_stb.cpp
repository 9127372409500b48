// TGA, BMP and PNG through stb_image. This is the one file that holds stb_image's implementation;
// it is limited to the three formats and to our largest dimension, and every
// allocation it makes is held to a budget derived from the header, so a compressed stream that
// claims a small image cannot inflate without bound.
#include <cstdlib>

#include "platform/gfx/dx/image_internal.h"

namespace {

thread_local size_t g_allocation_budget = 0;

void* BudgetMalloc(size_t size) {
    return size <= g_allocation_budget ? std::malloc(size) : nullptr;
}
void* BudgetRealloc(void* p, size_t size) {
    return size <= g_allocation_budget ? std::realloc(p, size) : nullptr;
}

}  // namespace

#define STBI_MALLOC(size) BudgetMalloc(size)
#define STBI_REALLOC(p, size) BudgetRealloc(p, size)
#define STBI_FREE(p) std::free(p)
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_MAX_DIMENSIONS 8192
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace platform::gfx::dx::image {

static_assert(STBI_MAX_DIMENSIONS == kMaxDimension);

bool StbInfo(std::span<const uint8_t> file, int& width, int& height, int& components) {
    if (file.empty() || file.size() > static_cast<size_t>(INT32_MAX)) return false;
    g_allocation_budget = 1 << 20;  // headers only
    bool ok =
        stbi_info_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &components) != 0;
    g_allocation_budget = 0;
    // stb reports a top-down BMP's height as the header has it, negative.
    if (ok && height < 0) height = height == INT32_MIN ? 0 : -height;
    return ok && width > 0 && height > 0;
}

bool StbDecode(std::span<const uint8_t> file, ArgbImage& out, std::string& error) {
    int width = 0, height = 0, components = 0;
    if (!StbInfo(file, width, height, components)) {
        error = "unreadable image header";
        return false;
    }
    // The decoded image, 16-bit channels included, twice over for stb's growing buffers, plus room
    // for tables and palettes.
    g_allocation_budget = static_cast<size_t>(width) * static_cast<size_t>(height) * 16 + (size_t{1} << 20);
    int w = 0, h = 0, n = 0;
    stbi_uc* rgba = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &n, 4);
    g_allocation_budget = 0;
    if (rgba == nullptr) {
        const char* reason = stbi_failure_reason();
        error = std::string("image decoding failed: ") + (reason ? reason : "unknown");
        return false;
    }
    if (w != width || h != height) {
        stbi_image_free(rgba);
        error = "image size differs from its header";
        return false;
    }
    out.width = static_cast<UINT>(w);
    out.height = static_cast<UINT>(h);
    out.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    const stbi_uc* p = rgba;
    for (uint32_t& px : out.pixels) {
        px = (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[0]) << 16) |
             (static_cast<uint32_t>(p[1]) << 8) | p[2];
        p += 4;
    }
    stbi_image_free(rgba);
    return true;
}

}  // namespace platform::gfx::dx::image
