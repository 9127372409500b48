// The image readers behind texture creation: header reading and full preparation (decode, colour
// key, resize, mip chain, format conversion) of whatever bytes a texture file holds.
#include <cstdint>
#include <vector>

#include "fuzz_seeds.h"
#include "platform/gfx/dx/d3dx_image.h"
#include "support/writers/image_writers.h"

namespace {

// Feeds one byte buffer to two independent readers: the header query, then the full texture
// preparation, which runs whatever the query returned. The seeds give the fuzzer a small valid
// start in several containers and pixel formats, so that mutations reach the decoders behind the
// header checks. Nothing is kept from one input to the next; the prepared image is a local of the
// run.
std::vector<std::vector<uint8_t>> MakeSeeds() {
    // Every third diagonal is opaque black, the very value 0xFF000000 that several parameter rows
    // use as colour key; the other pixels have alpha 0x80 and cannot match it. The largest channel
    // values are 216, 200 and 216, so none spills into its neighbour: pixel (1, 1) is 0x80243209.
    const auto image = test_support::MakePixels(7, 5, [](uint32_t x, uint32_t y) -> uint32_t {
        return ((x + y) % 3 == 0) ? 0xFF000000u
                                  : 0x80000000u | (x * 36u << 16) | (y * 50u << 8) | (x * y * 9u);
    });
    std::vector<std::vector<uint8_t>> seeds = {
        test_support::MakeBmp(image, 24),       test_support::MakeBmp(image, 32, true),
        test_support::MakeTga(image, 32),       test_support::MakeTga(image, 24, true, true, true),
        test_support::MakeTga(image, 16, true), test_support::MakePng(image, true),
        test_support::MakePng(image, false),
    };
    // DXT files: 8 x 8 with a stored mip chain, and the stored-size form of one level.
    std::vector<uint8_t> dxt1(32), dxt5(64);
    for (size_t i = 0; i < dxt1.size(); ++i) dxt1[i] = static_cast<uint8_t>(i * 37);
    for (size_t i = 0; i < dxt5.size(); ++i) dxt5[i] = static_cast<uint8_t>(i * 53);
    // An 8 x 8 DXT1 level is 2 x 2 blocks of 8 bytes, so 32 bytes; the 4 x 4, 2 x 2 and 1 x 1
    // levels still take one whole block each.
    seeds.push_back(test_support::MakeDds(D3DFMT_DXT1, 8, 8,
                                          {dxt1,
                                           {dxt1.begin(), dxt1.begin() + 8},
                                           {dxt1.begin(), dxt1.begin() + 8},
                                           {dxt1.begin(), dxt1.begin() + 8}}));
    seeds.push_back(test_support::MakeDds(D3DFMT_DXT3, 8, 8, {dxt5}));
    // Width 6 rounds up to two blocks, so this needs the same 64 bytes as 8 x 8: four blocks of
    // 16.
    seeds.push_back(test_support::MakeDds(D3DFMT_DXT5, 6, 8, {dxt5}));
    std::vector<uint8_t> argb(7 * 5 * 4);
    for (size_t i = 0; i < argb.size(); ++i) argb[i] = static_cast<uint8_t>(i);
    seeds.push_back(test_support::MakeDds(D3DFMT_A8R8G8B8, 7, 5, {argb}));
    // Two bytes a pixel: 7 x 5 x 2 = 70, half of the 140-byte ARGB data.
    seeds.push_back(test_support::MakeDds(D3DFMT_R5G6B5, 7, 5, {{argb.begin(), argb.begin() + 70}}));
    std::vector<uint8_t> jpeg;
    // The pitch of 28 is 7 pixels of 4 bytes. The JPEG is added last and only if encoding works,
    // so the other seeds keep their numbers either way.
    if (platform::gfx::dx::EncodeJpeg(reinterpret_cast<const uint8_t*>(image.pixels.data()), 7, 5, 28, 75,
                                      jpeg))
        seeds.push_back(jpeg);
    return seeds;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> file(data, size);
    D3DXIMAGE_INFO info{};
    platform::gfx::dx::GetImageInfoFromMemory(file, info);

    // The creation parameters the texture loaders use, chosen by the input's length so every file
    // meets each of them.
    struct Params {
        UINT width, height, levels;
        D3DFORMAT format;
        DWORD filter, mip_filter;
        D3DCOLOR key;
    };
    static const Params kParams[] = {
        {D3DX_DEFAULT, D3DX_DEFAULT, 1, D3DFMT_A8R8G8B8, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0xFF000000},
        {D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DX_DEFAULT, D3DX_DEFAULT, 0},
        {D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_DXT1, D3DX_DEFAULT, 0x70002, 0xFF000000},
        {D3DX_DEFAULT, D3DX_DEFAULT, 2, D3DFMT_UNKNOWN, D3DX_FILTER_LINEAR, D3DX_FILTER_NONE, 0xFF000000},
        {D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, D3DFMT_R5G6B5, D3DX_FILTER_POINT, D3DX_FILTER_NONE,
         0},
        {16, 8, 1, D3DFMT_A4R4G4B4, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0xFF000000},
        {D3DX_FROM_FILE, D3DX_FROM_FILE, D3DX_FROM_FILE, D3DFMT_DXT5, D3DX_FILTER_BOX, D3DX_FILTER_TRIANGLE,
         0},
    };
    // With the seven rows here a 70-byte file takes row 0 and a 71-byte file row 1. Adding or
    // removing a row changes the row that saved inputs meet.
    const Params& p = kParams[size % (sizeof kParams / sizeof kParams[0])];
    platform::gfx::dx::PreparedImage out;
    platform::gfx::dx::PrepareTextureFromMemory(file, p.width, p.height, p.levels, p.format, p.filter,
                                                p.mip_filter, p.key, out);
    return 0;
}
