// TGA, BMP and PNG through stb_image. This is the one file that holds stb_image's implementation;
// it is limited to the three formats and to our largest dimension, and every
// allocation it makes is held to a budget derived from the header, so a compressed stream that
// claims a small image cannot inflate without bound.
#include <algorithm>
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

namespace {

// stb_image hands a null buffer to memcpy when the first IDAT chunk of a PNG is empty; empty IDAT
// chunks carry nothing, so such files are passed on without them.
std::span<const uint8_t> WithoutEmptyIdat(std::span<const uint8_t> file, std::vector<uint8_t>& storage) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (file.size() < 8 || !std::equal(kSignature, kSignature + 8, file.begin())) return file;
    static const uint8_t kEmptyIdat[8] = {0, 0, 0, 0, 'I', 'D', 'A', 'T'};
    bool dropped = false;
    storage.assign(file.begin(), file.begin() + 8);
    size_t at = 8;
    while (at + 8 <= file.size()) {
        const size_t length = (size_t{file[at]} << 24) | (size_t{file[at + 1]} << 16) |
                              (size_t{file[at + 2]} << 8) | file[at + 3];
        // The chunk with its CRC, or what is left of the file when it is cut short.
        const size_t end =
            length <= file.size() - at - 8 ? std::min(file.size(), at + 12 + length) : file.size();
        if (std::equal(kEmptyIdat, kEmptyIdat + 8, file.begin() + at)) {
            dropped = true;
        } else {
            storage.insert(storage.end(), file.begin() + at, file.begin() + end);
        }
        at = end;
    }
    if (!dropped) return file;
    storage.insert(storage.end(), file.begin() + at, file.end());
    return storage;
}

}  // namespace

bool StbInfo(std::span<const uint8_t> original, int& width, int& height, int& components) {
    std::vector<uint8_t> storage;
    std::span<const uint8_t> file = WithoutEmptyIdat(original, storage);
    if (file.empty() || file.size() > static_cast<size_t>(INT32_MAX)) return false;
    g_allocation_budget = 1 << 20;  // headers only
    bool ok =
        stbi_info_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &components) != 0;
    g_allocation_budget = 0;
    // stb reports a top-down BMP's height as the header has it, negative.
    if (ok && height < 0) height = height == INT32_MIN ? 0 : -height;
    return ok && width > 0 && height > 0;
}

bool StbDecode(std::span<const uint8_t> original, ArgbImage& out, std::string& error) {
    std::vector<uint8_t> storage;
    std::span<const uint8_t> file = WithoutEmptyIdat(original, storage);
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
