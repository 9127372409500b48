#include "support/writers/texture_writers.h"

#include "support/writers.h"

namespace test_support {

namespace {

constexpr size_t kTgaSignatureBytes = 18;
constexpr size_t kNameBytes = 255;

uint16_t To565(uint32_t argb) {
    const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

}  // namespace

std::vector<uint8_t> MakeJitTga(const ArgbPixels& image, int depth, uint8_t tag1) {
    std::vector<uint8_t> tga = MakeTga(image, depth, false, false, true);
    if (tga.size() >= kTgaSignatureBytes) tga.erase(tga.end() - kTgaSignatureBytes, tga.end());
    ByteWriter w;
    w.U8('J');
    w.U8(tag1);
    w.U8('2');
    w.U8(0);
    w.Bytes(tga);
    return w.Data();
}

std::vector<uint8_t> MakeJitDxt(char version, char fourcc_last, uint32_t width, uint32_t height,
                                const std::vector<uint8_t>& blocks, uint8_t tag1) {
    ByteWriter w;
    w.U8('J');
    w.U8(tag1);
    w.U8(static_cast<uint8_t>(version));
    w.U8(static_cast<uint8_t>(fourcc_last));
    w.U32(width);
    w.U32(height);
    w.Bytes(blocks);
    return w.Data();
}

std::vector<uint8_t> SolidDxtBlocks(char fourcc_last, uint32_t width, uint32_t height, uint32_t argb) {
    const uint32_t blocks = ((width + 3) / 4) * ((height + 3) / 4);
    const uint16_t c = To565(argb);
    const uint8_t alpha = static_cast<uint8_t>(argb >> 24);
    ByteWriter w;
    for (uint32_t i = 0; i < blocks; ++i) {
        if (fourcc_last == '5') {
            w.U8(alpha);
            w.U8(alpha);
            w.Zeros(6);
        } else if (fourcc_last != '1') {
            const uint8_t nibbles = static_cast<uint8_t>((alpha >> 4) | (alpha & 0xF0));
            for (int k = 0; k < 8; ++k) w.U8(nibbles);
        }
        // color0 > color1 keeps DXT1 in its four-colour mode; every index picks color0.
        w.U16(c);
        w.U16(0);
        w.U32(0);
    }
    return w.Data();
}

std::vector<uint8_t> TextureNameList(const std::vector<std::string>& names, size_t count) {
    ByteWriter w;
    for (size_t i = 0; i < count; ++i) {
        w.FixedText(i < names.size() ? names[i] : std::string(), kNameBytes);
        w.U8(0);
        w.U32(0);
    }
    return w.Data();
}

std::vector<uint8_t> TextureSetFile(const std::vector<TextureSetRecordSpec>& records) {
    ByteWriter w;
    for (const TextureSetRecordSpec& r : records) {
        w.I32(r.image);
        w.I32(r.count_override != INT32_MIN ? r.count_override : static_cast<int32_t>(r.frames.size()));
        for (const TextureSetFrameSpec& f : r.frames) {
            for (int32_t v : {f.texture, f.src_x, f.src_y, f.width, f.height, f.offset_x, f.offset_y})
                w.I32(v);
        }
    }
    return w.Data();
}

}  // namespace test_support
