/*
 * Turns the bytes of a cursor, icon or animated cursor file into a CursorImage, or into nothing
 * when a check fails. ReadCursorFile goes by the RIFF tag: an animation is walked by ReadAniFile,
 * which hands its icon chunks to ReadCurFile, and other input goes to ReadCurFile directly. That
 * takes the first directory entry and picks DecodePng or DecodeDib by the PNG signature. Sizes and
 * offsets come from the file, so they are compared with the buffer before they are used.
 */
#include "platform/window/cursor_file.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#include <stb/stb_image.h>

namespace platform {
namespace {

// Bounds-checked little-endian reads over a byte span: every read past the end fails.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // Subtracts instead of adding so that huge values cannot wrap: with 100 bytes, offset 96 and
    // count 8, the test is 8 <= 4 and fails.
    bool Has(uint64_t offset, uint64_t count) const {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }
    // U16, U32 and Sub do not check the range themselves; the caller must have proved it with Has
    // or an equal test.
    uint16_t U16(size_t at) const { return static_cast<uint16_t>(bytes_[at] | (bytes_[at + 1] << 8)); }
    uint32_t U32(size_t at) const {
        return static_cast<uint32_t>(bytes_[at]) | (static_cast<uint32_t>(bytes_[at + 1]) << 8) |
               (static_cast<uint32_t>(bytes_[at + 2]) << 16) | (static_cast<uint32_t>(bytes_[at + 3]) << 24);
    }
    // Does its own range check, so it may be called at any offset and is simply false near the
    // end.
    bool Tag(size_t at, std::string_view tag) const {
        return Has(at, tag.size()) && std::memcmp(bytes_.data() + at, tag.data(), tag.size()) == 0;
    }
    std::span<const uint8_t> Sub(size_t at, size_t count) const { return bytes_.subspan(at, count); }
    size_t Size() const { return bytes_.size(); }

private:
    std::span<const uint8_t> bytes_;
};

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint32_t kAniIconFrames = 0x1;  // frames are icon/cursor files (not raw bitmaps)
constexpr uint32_t kAniSequence = 0x2;    // the "seq " chunk orders the frames

// Walks the chunks: each lies within the image, and no data chunk is empty (the decoder would
// copy zero bytes from a null buffer, which is undefined behaviour).
bool PngChunksSound(std::span<const uint8_t> data) {
    size_t at = 8;
    // A chunk has 12 bytes besides its data: length, type and checksum, 4 each. This condition
    // also keeps the subtraction below from wrapping.
    while (at + 12 <= data.size()) {
        // PNG lengths are big-endian, unlike the fields that Reader handles.
        uint32_t length = (uint32_t{data[at]} << 24) | (uint32_t{data[at + 1]} << 16) |
                          (uint32_t{data[at + 2]} << 8) | data[at + 3];
        if (length > data.size() - at - 12) return false;
        if (std::memcmp(data.data() + at + 4, "IDAT", 4) == 0 && length == 0) return false;
        if (std::memcmp(data.data() + at + 4, "IEND", 4) == 0) return true;
        at += 12 + size_t{length};
    }
    // The data ran out before an IEND chunk, so a truncated image is refused.
    return false;
}

std::optional<CursorFrame> DecodePng(std::span<const uint8_t> data) {
    // The decoder takes its length as an int, so the size has to fit one before the cast below.
    if (data.size() > static_cast<size_t>(INT32_MAX) || !PngChunksSound(data)) return std::nullopt;
    int w = 0, h = 0, channels = 0;
    auto size = static_cast<int>(data.size());
    // Refuse oversized images before anything is decompressed.
    if (stbi_info_from_memory(data.data(), size, &w, &h, &channels) == 0) return std::nullopt;
    if (w < 1 || h < 1 || w > kMaxCursorSide || h > kMaxCursorSide) return std::nullopt;
    // Asking for 4 channels gives R, G, B, A bytes whatever the file stores, which the packing
    // loop relies on.
    stbi_uc* rgba = stbi_load_from_memory(data.data(), size, &w, &h, &channels, 4);
    if (rgba == nullptr) return std::nullopt;
    CursorFrame frame;
    frame.width = w;
    frame.height = h;
    frame.pixels.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
        const stbi_uc* p = rgba + i * 4;
        // Packs to 0xAARRGGBB, the layout cursor.cpp hands to SDL: R 0x11, G 0x22, B 0x33, A 0xFF
        // become 0xFF112233.
        frame.pixels[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    stbi_image_free(rgba);
    return frame;
}

// A device-independent bitmap of twice the cursor's height: the colour (XOR) rows, then the
// 1-bit mask (AND) rows, both bottom-up with rows padded to 4 bytes.
std::optional<CursorFrame> DecodeDib(std::span<const uint8_t> data) {
    Reader r(data);
    if (!r.Has(0, 40)) return std::nullopt;
    uint32_t header_size = r.U32(0);
    auto dib_width = static_cast<int32_t>(r.U32(4));
    auto dib_height = static_cast<int32_t>(r.U32(8));
    uint16_t bits = r.U16(14);
    uint32_t compression = r.U32(16);
    uint32_t colours_used = r.U32(32);
    if (header_size < 40 || header_size > data.size()) return std::nullopt;
    if (compression != 0) return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
    int width = dib_width;
    // A stored height of 64 means a 32-row cursor. Top-down bitmaps have a negative height and
    // fail the range check below.
    int height = dib_height / 2;
    if (width < 1 || width > kMaxCursorSide || height < 1 || height > kMaxCursorSide) return std::nullopt;

    uint64_t palette_count = 0;
    if (bits <= 8) {
        // A count of 0 means the full palette, so 4 bits give 16 colours. Above 8 bits the count
        // stays 0 and the pixels follow the header directly.
        palette_count = colours_used != 0 ? colours_used : (1u << bits);
        if (palette_count > (1u << bits)) return std::nullopt;
    }
    uint64_t palette_at = header_size;
    uint64_t xor_at = palette_at + palette_count * 4;
    // Rounds the row up to whole 32-bit units: 17 pixels of 24 bits are 51 bytes and take 52.
    uint64_t xor_stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
    // For 32x32 at 4 bits with a 40-byte header and full palette, the colours start at 40 + 64 =
    // 104, take 32 rows of 16 bytes, and the mask starts at 616.
    uint64_t and_at = xor_at + xor_stride * height;
    uint64_t and_stride = ((static_cast<uint64_t>(width) + 31) / 32) * 4;
    if (!r.Has(palette_at, palette_count * 4) || !r.Has(xor_at, xor_stride * height)) return std::nullopt;
    // A 32-bit image carries its own alpha; its mask may be left out.
    bool has_mask = r.Has(and_at, and_stride * height);
    if (!has_mask && bits != 32) return std::nullopt;

    CursorFrame frame;
    frame.width = width;
    frame.height = height;
    frame.pixels.resize(static_cast<size_t>(width) * height);
    bool any_alpha = false;
    for (int row = 0; row < height; ++row) {
        // Row 0 of the result is the last one stored: with 32 rows it is read from stored row 31.
        size_t line = xor_at + static_cast<size_t>(xor_stride) * (height - 1 - row);
        for (int x = 0; x < width; ++x) {
            uint32_t colour = 0;
            if (bits == 32) {
                size_t at = line + static_cast<size_t>(x) * 4;
                colour = r.U32(at);  // B, G, R, A in memory order is 0xAARRGGBB
                if ((colour >> 24) != 0) any_alpha = true;
            } else if (bits == 24) {
                size_t at = line + static_cast<size_t>(x) * 3;
                // Read as two bytes plus one, because U32 would mix in a byte that belongs to the
                // next pixel or row.
                colour = r.U16(at) | (static_cast<uint32_t>(r.Sub(at + 2, 1)[0]) << 16);
            } else {
                size_t bit = static_cast<size_t>(x) * bits;
                uint8_t byte = r.Sub(line + bit / 8, 1)[0];
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and x
                // = 1 by 0; at 1 bit, x = 10 is byte 1 shifted by 5.
                uint32_t index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // An index past a short palette is black, not a read past it.
                if (index < palette_count) colour = r.U32(palette_at + index * 4) & 0x00FFFFFF;
            }
            frame.pixels[static_cast<size_t>(row) * width + x] = colour;
        }
    }
    // If every alpha byte is 0 the image would be invisible, so it is treated as having no alpha
    // and goes through the mask, or becomes opaque when there is none.
    if (bits == 32 && any_alpha) return frame;
    for (int row = 0; row < height; ++row) {
        size_t line = and_at + static_cast<size_t>(and_stride) * (height - 1 - row);
        for (int x = 0; x < width; ++x) {
            uint32_t& pixel = frame.pixels[static_cast<size_t>(row) * width + x];
            uint32_t colour = pixel & 0x00FFFFFF;
            bool masked = has_mask && ((r.Sub(line + x / 8, 1)[0] >> (7 - x % 8)) & 1) != 0;
            if (!masked) {
                pixel = 0xFF000000 | colour;
            } else {
                // Mask set and colour set inverts the screen there; SDL cannot, so it shows black,
                // which keeps the shape of beam-like cursors visible.
                pixel = colour != 0 ? 0xFF000000 : 0;
            }
        }
    }
    return frame;
}

}  // namespace

std::optional<CursorFrame> ReadCurFile(std::span<const uint8_t> bytes) {
    Reader r(bytes);
    if (!r.Has(0, 6) || bytes.size() > kMaxCursorFileBytes) return std::nullopt;
    uint16_t reserved = r.U16(0);
    uint16_t type = r.U16(2);
    uint16_t count = r.U16(4);
    if (reserved != 0 || (type != 1 && type != 2) || count == 0) return std::nullopt;
    // Each directory entry takes 16 bytes, and the whole directory must be present although only
    // the first entry is read.
    if (!r.Has(6, uint64_t{16} * count)) return std::nullopt;
    // The first image is the cursor, as the system takes it when asked for the file's own size.
    constexpr size_t entry = 6;
    // In an icon (type 1) these two fields do not hold a hotspot, so it is left at the top-left
    // corner.
    int hotspot_x = type == 2 ? r.U16(entry + 4) : 0;
    int hotspot_y = type == 2 ? r.U16(entry + 6) : 0;
    uint32_t size = r.U32(entry + 8);
    uint32_t offset = r.U32(entry + 12);
    // The minimum of 8 bytes lets the signature comparison below read its full length.
    if (!r.Has(offset, size) || size < 8) return std::nullopt;
    std::span<const uint8_t> image = r.Sub(offset, size);
    std::optional<CursorFrame> frame =
        std::memcmp(image.data(), kPngSignature, 8) == 0 ? DecodePng(image) : DecodeDib(image);
    if (!frame) return std::nullopt;
    // Stored as found, possibly outside the image; MakeSystemCursor clamps it.
    frame->hotspot_x = hotspot_x;
    frame->hotspot_y = hotspot_y;
    return frame;
}

std::optional<CursorImage> ReadAniFile(std::span<const uint8_t> bytes) {
    Reader r(bytes);
    if (bytes.size() > kMaxCursorFileBytes || !r.Tag(0, "RIFF") || !r.Tag(8, "ACON")) return std::nullopt;
    // A RIFF size beyond the file is taken as "to the end"; chunks are checked one by one.
    uint64_t end = std::min<uint64_t>(uint64_t{8} + r.U32(4), bytes.size());

    bool have_header = false;
    uint32_t frame_count = 0, step_count = 0, display_rate = 0, flags = 0;
    std::optional<size_t> rate_at, seq_at;
    uint32_t rate_size = 0, seq_size = 0;
    std::vector<std::span<const uint8_t>> icons;

    uint64_t at = 12;
    while (at + 8 <= end) {
        uint32_t chunk_size = r.U32(at + 4);
        uint64_t data = at + 8;
        if (chunk_size > end - data) return std::nullopt;
        if (r.Tag(at, "anih")) {
            if (chunk_size < 36) return std::nullopt;
            frame_count = r.U32(data + 4);
            step_count = r.U32(data + 8);
            display_rate = r.U32(data + 28);
            flags = r.U32(data + 32);
            have_header = true;
        } else if (r.Tag(at, "rate")) {
            // Only the position is kept, since chunks may come in any order and the step count may
            // not be known yet.
            rate_at = data;
            rate_size = chunk_size;
        } else if (r.Tag(at, "seq ")) {
            seq_at = data;
            seq_size = chunk_size;
        } else if (r.Tag(at, "LIST") && chunk_size >= 4 && r.Tag(data, "fram")) {
            uint64_t list_end = data + chunk_size;
            uint64_t sub = data + 4;
            while (sub + 8 <= list_end) {
                uint32_t sub_size = r.U32(sub + 4);
                if (sub_size > list_end - (sub + 8)) return std::nullopt;
                if (r.Tag(sub, "icon")) {
                    if (icons.size() >= kMaxCursorFrames) return std::nullopt;
                    icons.push_back(r.Sub(sub + 8, sub_size));
                }
                // Chunks are padded to an even length that their size does not count: 5 data bytes
                // advance by 8 + 5 + 1 = 14.
                sub += 8 + uint64_t{sub_size} + (sub_size & 1);
            }
        }
        at = data + chunk_size + (chunk_size & 1);
    }

    if (!have_header || (flags & kAniIconFrames) == 0) return std::nullopt;
    // Fewer icons than the header promises is an error; surplus ones are ignored.
    if (frame_count == 0 || frame_count > kMaxCursorFrames || icons.size() < frame_count) return std::nullopt;
    // No step count means one pass through the frames.
    if (step_count == 0) step_count = frame_count;
    // Checked before the vectors below are sized from this number.
    if (step_count > kMaxCursorSteps) return std::nullopt;

    CursorImage image;
    for (uint32_t i = 0; i < frame_count; ++i) {
        std::optional<CursorFrame> frame = ReadCurFile(icons[i]);
        if (!frame) return std::nullopt;
        image.frames.push_back(std::move(*frame));
    }
    image.step_frames.resize(step_count);
    image.step_jiffies.resize(step_count);
    bool sequenced = (flags & kAniSequence) != 0;
    // Dividing avoids an overflow in step_count * 4. Ten steps need 40 bytes; 39 / 4 is 9 and is
    // refused.
    if (sequenced && (!seq_at || seq_size / 4 < step_count)) return std::nullopt;
    if (rate_at && rate_size / 4 < step_count) return std::nullopt;
    for (uint32_t i = 0; i < step_count; ++i) {
        uint32_t frame = sequenced ? r.U32(*seq_at + size_t{i} * 4) : i;
        // Guarantees that each step names an existing frame, which cursor.cpp relies on when it
        // indexes. Without a sequence it also refuses more steps than frames.
        if (frame >= frame_count) return std::nullopt;
        image.step_frames[i] = frame;
        // Without a "rate" chunk each step lasts the header's default rate.
        image.step_jiffies[i] = rate_at ? r.U32(*rate_at + size_t{i} * 4) : display_rate;
    }
    return image;
}

std::optional<CursorImage> ReadCursorFile(std::span<const uint8_t> bytes) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return ReadAniFile(bytes);
    std::optional<CursorFrame> frame = ReadCurFile(bytes);
    if (!frame) return std::nullopt;
    CursorImage image;
    image.frames.push_back(std::move(*frame));
    // A still cursor is an animation of one step, so SetCursor can read step_frames[0] for both
    // kinds. Its rate of 0 is harmless, as StepAt returns early for a single step.
    image.step_frames = {0};
    image.step_jiffies = {0};
    return image;
}

}  // namespace platform
