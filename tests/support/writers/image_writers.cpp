/*
 * Encodes pixels, or ready texture levels for DDS, into complete image files held in memory. BMP,
 * TGA and DDS go field by field through a ByteWriter, while PNG fills plain byte vectors because
 * its numbers are big-endian and its chunks need checksums. The single-letter helpers split a
 * 0xAARRGGBB word into channels. Sizes and pixel counts are taken as given, so an image must hold
 * width * height pixels before it comes here.
 */
#include "support/writers/image_writers.h"

#include <array>
#include <cstring>

#include "support/writers.h"

namespace test_support {

namespace {

uint8_t R(uint32_t argb) {
    return static_cast<uint8_t>(argb >> 16);
}
uint8_t G(uint32_t argb) {
    return static_cast<uint8_t>(argb >> 8);
}
uint8_t B(uint32_t argb) {
    return static_cast<uint8_t>(argb);
}
uint8_t A(uint32_t argb) {
    return static_cast<uint8_t>(argb >> 24);
}

// The first character goes into the lowest byte, so it comes first in a little-endian file: 'D',
// 'X', 'T', '1' gives 0x31545844.
constexpr uint32_t FourCc(char a, char b, char c, char d) {
    return static_cast<uint32_t>(a) | (static_cast<uint32_t>(b) << 8) | (static_cast<uint32_t>(c) << 16) |
           (static_cast<uint32_t>(d) << 24);
}

void PutBigU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The CRC that PNG asks for, in its reflected form: the table holds the result of eight shifts for
// each byte value and is built once, on the first call. The register starts with all bits set and
// is inverted at the end; without either step readers would reject the chunks.
uint32_t Crc32(const uint8_t* data, size_t size) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The length counts the data alone, but the checksum covers the type and the data, which is why
// `start` is taken after the length. An empty chunk such as IEND still gets its length of 0 and a
// checksum over its four type letters.
void PngChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutBigU32(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigU32(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace

std::vector<uint8_t> MakeBmp(const ArgbPixels& image, int bits, bool top_down) {
    const uint32_t bytes = static_cast<uint32_t>(bits / 8);
    // BMP rows end on a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes and are stored as
    // 12.
    const uint32_t row = (image.width * bytes + 3) & ~3u;
    ByteWriter w;
    w.U8('B');
    w.U8('M');
    // The pixels begin at byte 54, after a 14-byte file header and the 40-byte info header.
    w.U32(54 + row * image.height);
    w.U32(0);
    w.U32(54);
    w.U32(40);
    w.I32(static_cast<int32_t>(image.width));
    // A negative height tells the reader that the first stored row is the top one; the loop below
    // has to follow the same choice.
    w.I32(top_down ? -static_cast<int32_t>(image.height) : static_cast<int32_t>(image.height));
    w.U16(1);
    w.U16(static_cast<uint16_t>(bits));
    w.U32(0);
    w.U32(row * image.height);
    w.U32(2835);
    w.U32(2835);
    w.U32(0);
    w.U32(0);
    for (uint32_t i = 0; i < image.height; ++i) {
        uint32_t y = top_down ? i : image.height - 1 - i;
        for (uint32_t x = 0; x < image.width; ++x) {
            uint32_t p = image.At(x, y);
            w.U8(B(p));
            w.U8(G(p));
            w.U8(R(p));
            if (bytes == 4) w.U8(A(p));
        }
        w.Zeros(row - image.width * bytes);
    }
    return w.Data();
}

std::vector<uint8_t> MakeTga(const ArgbPixels& image, int depth, bool rle, bool top_down, bool footer) {
    ByteWriter w;
    w.U8(0);             // no id
    w.U8(0);             // no colour map
    w.U8(rle ? 10 : 2);  // true colour
    w.Zeros(5);          // colour map spec
    w.U16(0);            // x origin
    w.U16(0);            // y origin
    w.U16(static_cast<uint16_t>(image.width));
    w.U16(static_cast<uint16_t>(image.height));
    w.U8(static_cast<uint8_t>(depth));
    // The low bits give the number of alpha bits and 0x20 marks the top row as first. Depth 16
    // declares no alpha although its pixels carry a set top bit.
    w.U8(static_cast<uint8_t>((depth == 32 ? 8 : 0) | (top_down ? 0x20 : 0)));
    auto pixel = [&](uint32_t p) {
        if (depth == 16) {
            // Each channel keeps its upper five bits: 0xFFFF8040 has red 31, green 16 and blue 8,
            // which packs to 0xFE08.
            w.U16(static_cast<uint16_t>(0x8000 | ((R(p) >> 3) << 10) | ((G(p) >> 3) << 5) | (B(p) >> 3)));
            return;
        }
        w.U8(B(p));
        w.U8(G(p));
        w.U8(R(p));
        if (depth == 32) w.U8(A(p));
    };
    for (uint32_t i = 0; i < image.height; ++i) {
        uint32_t y = top_down ? i : image.height - 1 - i;
        uint32_t x = 0;
        while (x < image.width) {
            if (!rle) {
                pixel(image.At(x++, y));
                continue;
            }
            // Runs of equal pixels as run packets, the rest one raw packet per pixel.
            uint32_t run = 1;
            while (x + run < image.width && run < 128 && image.At(x + run, y) == image.At(x, y)) ++run;
            // The high bit marks a run packet and the low seven bits hold the length less one,
            // hence the limit of 128. Five equal pixels give 0x84 and one pixel; a single pixel
            // gives 0x00. The search stops at the row's end, so no packet crosses rows.
            w.U8(static_cast<uint8_t>((run > 1 ? 0x80 : 0) | (run - 1)));
            pixel(image.At(x, y));
            x += run;
        }
    }
    if (footer) {
        w.U32(0);
        w.U32(0);
        w.FixedText("TRUEVISION-XFILE.", 18);
    }
    return w.Data();
}

std::vector<uint8_t> MakeDds(uint32_t format, uint32_t width, uint32_t height,
                             const std::vector<std::vector<uint8_t>>& levels) {
    struct Layout {
        uint32_t format, flags, bits, r, g, b, a;
    };
    static const Layout kLayouts[] = {
        {21, 0x41, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},  // A8R8G8B8
        {22, 0x40, 32, 0xFF0000, 0xFF00, 0xFF, 0},           // X8R8G8B8
        {23, 0x40, 16, 0xF800, 0x7E0, 0x1F, 0},              // R5G6B5
        {26, 0x41, 16, 0xF00, 0xF0, 0xF, 0xF000},            // A4R4G4B4
        {50, 0x20000, 8, 0xFF, 0, 0, 0},                     // L8
        {28, 0x2, 8, 0, 0, 0, 0xFF},                         // A8
    };
    const bool fourcc = format == FourCc('D', 'X', 'T', '1') || format == FourCc('D', 'X', 'T', '2') ||
                        format == FourCc('D', 'X', 'T', '3') || format == FourCc('D', 'X', 'T', '4') ||
                        format == FourCc('D', 'X', 'T', '5');
    // The FourCC case keeps these values: flag 0x4 and no bit count or masks. The mask formats
    // replace them from the table.
    Layout layout{format, 0x4, 0, 0, 0, 0, 0};
    if (!fourcc)
        for (const Layout& l : kLayouts)
            if (l.format == format) layout = l;
    ByteWriter w;
    w.U32(FourCc('D', 'D', 'S', ' '));
    w.U32(124);
    // 0x1007 declares the caps, height, width and pixel format fields; 0x20000 adds the mip count.
    // A single level leaves the count at 0 and the matching caps bits below unset.
    w.U32(0x1007 | (levels.size() > 1 ? 0x20000 : 0));
    w.U32(height);
    w.U32(width);
    w.U32(0);  // pitch or linear size: not needed by readers
    w.U32(0);  // depth
    w.U32(levels.size() > 1 ? static_cast<uint32_t>(levels.size()) : 0);
    w.Zeros(44);
    w.U32(32);
    w.U32(layout.flags);
    w.U32(fourcc ? format : 0);
    w.U32(layout.bits);
    w.U32(layout.r);
    w.U32(layout.g);
    w.U32(layout.b);
    w.U32(layout.a);
    w.U32(0x1000 | (levels.size() > 1 ? 0x400008 : 0));
    w.Zeros(16);
    for (const auto& level : levels) w.Bytes(level);
    return w.Data();
}

std::vector<uint8_t> MakePng(const ArgbPixels& image, bool alpha) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> header;
    PutBigU32(header, image.width);
    PutBigU32(header, image.height);
    header.push_back(8);
    // Colour type 6 is RGBA and 2 is RGB; the rows below must store the same number of channels.
    header.push_back(alpha ? 6 : 2);
    header.push_back(0);
    header.push_back(0);
    header.push_back(0);
    PngChunk(out, "IHDR", header);

    std::vector<uint8_t> raw;
    for (uint32_t y = 0; y < image.height; ++y) {
        raw.push_back(0);  // filter: none
        for (uint32_t x = 0; x < image.width; ++x) {
            uint32_t p = image.At(x, y);
            raw.push_back(R(p));
            raw.push_back(G(p));
            raw.push_back(B(p));
            if (alpha) raw.push_back(A(p));
        }
    }
    // The two zlib header bytes, read as one big-endian number, must divide by 31: 0x7801 is 31 *
    // 991.
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t at = 0;
    do {
        // A stored block has a 16-bit length, so 70000 raw bytes become blocks of 65535 and 4465.
        // The do loop writes one final block even when there are no bytes, as the stream needs
        // one.
        size_t n = std::min<size_t>(raw.size() - at, 65535);
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        // The length is repeated with its bits inverted, low byte first, and a decoder checks the
        // pair.
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<ptrdiff_t>(at),
                 raw.begin() + static_cast<ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    // Adler-32 over the raw bytes, not over the block headers; zlib ends with it in big-endian
    // order.
    uint32_t s1 = 1, s2 = 0;
    for (uint8_t b : raw) {
        s1 = (s1 + b) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    PutBigU32(z, (s2 << 16) | s1);
    PngChunk(out, "IDAT", z);
    PngChunk(out, "IEND", {});
    return out;
}

}  // namespace test_support
