// Writers of the texture store's files: ".jit" containers (TGA and DXT bodies), the texture list
// files of 260-byte name records, and the interface image table "UI\TextureSet.bin".
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/writers/image_writers.h"

namespace test_support {

// A '2' body: the TGA file of `image` without the last 18 bytes of its 2.0 footer. `tag1` is the
// byte the reader does not examine.
std::vector<uint8_t> MakeJitTga(const ArgbPixels& image, int depth = 32, uint8_t tag1 = 'T');

// A '3' or '4' body: width, height and the DXT blocks as given.
std::vector<uint8_t> MakeJitDxt(char version, char fourcc_last, uint32_t width, uint32_t height,
                                const std::vector<uint8_t>& blocks, uint8_t tag1 = 'T');

// The blocks of a width x height level filled with one colour, as DXT1 (`fourcc_last` '1') or
// DXT3/DXT5 ('3', '5'; the colour's alpha in the alpha block).
std::vector<uint8_t> SolidDxtBlocks(char fourcc_last, uint32_t width, uint32_t height, uint32_t argb);

// A list file of `count` name records with the names given for the first ones (status and use
// time 0).
std::vector<uint8_t> TextureNameList(const std::vector<std::string>& names, size_t count);

struct TextureSetFrameSpec {
    int32_t texture, src_x, src_y, width, height, offset_x, offset_y;
};
struct TextureSetRecordSpec {
    int32_t image;
    std::vector<TextureSetFrameSpec> frames;
    // Written as the record's count when set (to write a count the frames do not match).
    int32_t count_override = INT32_MIN;
};
std::vector<uint8_t> TextureSetFile(const std::vector<TextureSetRecordSpec>& records);

// The client's texture files, as the sample program folder has them: the UI, effect (main and
// small) and model lists, a few interface pictures (a sheet of panels, buttons and a round mask,
// the glyphs of floating combat text, a loading background, a logo), the interface image table
// that cuts them into frames (the loading screen, the glyphs, the fade panel), the labels' blank
// image and the blank terrain texture.
bool WriteClientTextures(const std::filesystem::path& folder);

}  // namespace test_support
