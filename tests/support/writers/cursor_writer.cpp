/*
 * Builds cursor files in memory: a one-image cursor, and a RIFF animation that wraps ready-made
 * frame files. The image becomes either a bitmap with a transparency mask or a PNG, and its bytes
 * are finished first because the header in front of them stores their size. The animation is built
 * from the inside out for the same reason, as a chunk's length goes before its data. The pixel
 * vector must hold at least width times height entries.
 */
#include "support/writers/cursor_writer.h"

#include <algorithm>
#include <string_view>

#include "support/writers.h"

namespace test_support {
namespace {

// Bit-by-bit CRC-32, lowest bit first. The value 0u - (crc & 1u) is all ones when the low bit is
// set and 0 otherwise, so the polynomial is mixed in without a branch.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void BigEndian32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts only the data, while the checksum covers type and data; that is why the two
// are joined in `body` first.
void PngChunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& data) {
    BigEndian32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type.begin(), type.end());
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    BigEndian32(out, Crc32(body.data(), body.size()));
}

// An RGBA PNG with stored (uncompressed) deflate blocks: valid and simple.
std::vector<uint8_t> WritePng(const CursorBitmap& image) {
    std::vector<uint8_t> raw;
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < image.width; ++x) {
            uint32_t p = image.pixels[static_cast<size_t>(y) * image.width + x];
            // PNG wants red, green, blue, alpha, so 0x80FF4020 is stored as FF 40 20 80.
            raw.push_back(static_cast<uint8_t>(p >> 16));
            raw.push_back(static_cast<uint8_t>(p >> 8));
            raw.push_back(static_cast<uint8_t>(p));
            raw.push_back(static_cast<uint8_t>(p >> 24));
        }
    }
    std::vector<uint8_t> zlib = {0x78, 0x01};
    size_t at = 0;
    do {
        // A stored block has a 16-bit length, hence the limit: 70000 raw bytes give blocks of
        // 65535 and 4465, and just the second has the final flag. The do-while still emits one
        // final block when there are no raw bytes.
        size_t n = std::min<size_t>(raw.size() - at, 65535);
        bool last = at + n == raw.size();
        zlib.push_back(last ? 1 : 0);
        zlib.push_back(static_cast<uint8_t>(n));
        zlib.push_back(static_cast<uint8_t>(n >> 8));
        zlib.push_back(static_cast<uint8_t>(~n));
        zlib.push_back(static_cast<uint8_t>(~n >> 8));
        zlib.insert(zlib.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
        at += n;
    } while (at < raw.size());
    // The Adler-32 that ends a zlib stream is taken over the uncompressed bytes, not over the
    // blocks.
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    BigEndian32(zlib, (b << 16) | a);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> header;
    BigEndian32(header, static_cast<uint32_t>(image.width));
    BigEndian32(header, static_cast<uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});
    PngChunk(out, "IHDR", header);
    PngChunk(out, "IDAT", zlib);
    PngChunk(out, "IEND", {});
    return out;
}

std::vector<uint8_t> WriteDib(const CursorBitmap& image) {
    ByteWriter w;
    const int bits = image.bits;
    const size_t palette_count = bits <= 8 ? size_t{1} << bits : 0;
    w.U32(40);
    w.I32(image.width);
    // A cursor's bitmap header counts the colour rows and the mask rows together, so the height is
    // doubled.
    w.I32(image.height * 2);
    w.U16(1);
    w.U16(static_cast<uint16_t>(bits));
    w.U32(0);  // uncompressed
    w.U32(0);
    w.I32(0);
    w.I32(0);
    w.U32(0);  // all palette entries
    w.U32(0);
    for (size_t i = 0; i < palette_count; ++i) w.U32(i < image.palette.size() ? image.palette[i] : 0);
    // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits are 120 bits, and (120 + 31) /
    // 32 * 4 gives 16 bytes.
    const size_t xor_stride = ((static_cast<size_t>(image.width) * bits + 31) / 32) * 4;
    // Bitmap rows are stored bottom up, while `pixels` has the top row first.
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(xor_stride, 0);
        for (int x = 0; x < image.width; ++x) {
            uint32_t p = image.pixels[static_cast<size_t>(y) * image.width + x];
            size_t bit = static_cast<size_t>(x) * bits;
            if (bits == 32) {
                for (int k = 0; k < 4; ++k) row[bit / 8 + k] = static_cast<uint8_t>(p >> (8 * k));
            } else if (bits == 24) {
                for (int k = 0; k < 3; ++k) row[bit / 8 + k] = static_cast<uint8_t>(p >> (8 * k));
            } else {
                // The leftmost pixel takes the highest bits: at 4 bits, pixel 0 shifts left by 4
                // and pixel 1 by 0. An index has to fit in `bits`, or it sets bits of its
                // neighbour.
                row[bit / 8] |= static_cast<uint8_t>(p << (8 - bits - bit % 8));
            }
        }
        w.Bytes(row);
    }
    const size_t and_stride = ((static_cast<size_t>(image.width) + 31) / 32) * 4;
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(and_stride, 0);
        for (int x = 0; x < image.width; ++x) {
            size_t i = static_cast<size_t>(y) * image.width + x;
            if (i < image.mask.size() && image.mask[i]) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        w.Bytes(row);
    }
    return w.Data();
}

void Chunk(ByteWriter& w, std::string_view id, const std::vector<uint8_t>& data) {
    w.Bytes({reinterpret_cast<const uint8_t*>(id.data()), 4});
    w.U32(static_cast<uint32_t>(data.size()));
    w.Bytes(data);
    // The pad byte keeps the next chunk on an even offset and is not part of the stored size.
    if (data.size() & 1) w.U8(0);
}

std::vector<uint8_t> Words(const std::vector<uint32_t>& values) {
    ByteWriter w;
    for (uint32_t v : values) w.U32(v);
    return w.Data();
}

}  // namespace

std::vector<uint8_t> WriteCurFile(const CursorBitmap& image) {
    std::vector<uint8_t> data = image.png ? WritePng(image) : WriteDib(image);
    ByteWriter w;
    w.U16(0);
    w.U16(2);  // cursor
    w.U16(1);
    // A byte cannot hold 256, which the format writes as 0.
    w.U8(static_cast<uint8_t>(image.width >= 256 ? 0 : image.width));
    w.U8(static_cast<uint8_t>(image.height >= 256 ? 0 : image.height));
    w.U8(0);
    w.U8(0);
    w.U16(static_cast<uint16_t>(image.hotspot_x));
    w.U16(static_cast<uint16_t>(image.hotspot_y));
    w.U32(static_cast<uint32_t>(data.size()));
    w.U32(6 + 16);
    w.Bytes(data);
    return w.Data();
}

std::vector<uint8_t> WriteAniFile(const AniSpec& spec) {
    auto derived = [](uint32_t value, size_t fallback) {
        return value == kAniDerived ? static_cast<uint32_t>(fallback) : value;
    };
    // The sequence decides first, then the rates, then the frames: 2 frames with the sequence 0,
    // 1, 0 give 3 steps.
    size_t steps = !spec.sequence.empty() ? spec.sequence.size()
                                          : (!spec.rates.empty() ? spec.rates.size() : spec.frames.size());
    ByteWriter header;
    header.U32(36);
    header.U32(derived(spec.frame_count, spec.frames.size()));
    header.U32(derived(spec.step_count, steps));
    header.U32(0);
    header.U32(0);
    header.U32(0);
    header.U32(1);
    header.U32(spec.display_rate);
    header.U32(derived(spec.flags, spec.sequence.empty() ? 1 : 3));

    ByteWriter body;
    body.Bytes({reinterpret_cast<const uint8_t*>("ACON"), 4});
    Chunk(body, "anih", header.Data());
    if (!spec.rates.empty()) Chunk(body, "rate", Words(spec.rates));
    if (!spec.sequence.empty()) Chunk(body, "seq ", Words(spec.sequence));
    ByteWriter list;
    list.Bytes({reinterpret_cast<const uint8_t*>("fram"), 4});
    for (const auto& frame : spec.frames) Chunk(list, "icon", frame);
    Chunk(body, "LIST", list.Data());

    ByteWriter file;
    file.Bytes({reinterpret_cast<const uint8_t*>("RIFF"), 4});
    // Counts "ACON" and the chunks, but not the 8 bytes of "RIFF" and this size.
    file.U32(static_cast<uint32_t>(body.Size()));
    file.Bytes(body.Data());
    return file.Data();
}

}  // namespace test_support
