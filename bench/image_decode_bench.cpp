// Texture decoding throughput: the file formats the loaders read, prepared as the loaders ask
// (TGA bodies at their own size, one level; DXT bodies with a full mip chain), and DXT decoding
// alone. Bytes processed are the decoded A8R8G8B8 bytes of the top level.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/gfx/dx/d3dx_image.h"
#include "support/writers/image_writers.h"

namespace {

// Times texture preparation for four encodings of one synthetic picture, then bare DXT1 decoding.
// Each case encodes the picture once into a static buffer, outside the timed loop, and Prepare
// runs the loop the four file cases share.
constexpr uint32_t kSize = 512;

// Blue is the low byte of x XOR y, so neighbouring pixels differ. The red and green ramps end at
// 254, as 511 * 255 / 512 rounds down.
test_support::ArgbPixels Picture() {
    return test_support::MakePixels(kSize, kSize, [](uint32_t x, uint32_t y) -> uint32_t {
        return 0xFF000000u | ((x * 255 / kSize) << 16) | ((y * 255 / kSize) << 8) | ((x ^ y) & 0xFF);
    });
}

std::vector<uint8_t> Dxt1Blocks(const test_support::ArgbPixels& picture) {
    // A row of blocks covers four pixel rows: 128 rows of 1024 bytes, 131072 bytes in all.
    std::vector<uint8_t> blocks(D3DFormatRowPitch(D3DFMT_DXT1, kSize) * (kSize / 4));
    platform::gfx::dx::ConvertFromArgb(D3DFMT_DXT1, reinterpret_cast<const uint8_t*>(picture.pixels.data()),
                                       kSize * 4, kSize, kSize, blocks.data(),
                                       D3DFormatRowPitch(D3DFMT_DXT1, kSize));
    return blocks;
}

void Prepare(benchmark::State& state, const std::vector<uint8_t>& file, UINT levels, D3DFORMAT format,
             DWORD filter, D3DCOLOR key) {
    for (auto _ : state) {
        platform::gfx::dx::PreparedImage out;
        bool ok = platform::gfx::dx::PrepareTextureFromMemory(file, D3DX_DEFAULT, D3DX_DEFAULT, levels,
                                                              format, filter, D3DX_DEFAULT, key, out);
        benchmark::DoNotOptimize(ok);
    }
    // The cast comes first so that the product is made in 64 bits; one iteration counts 512 * 512
    // * 4 = 1048576 bytes, whatever the file's size.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSize * kSize * 4);
}

void BM_PrepareTga32(benchmark::State& state) {
    static const auto file = test_support::MakeTga(Picture(), 32);
    // The colour key is opaque black, which only the pixels (0,0), (1,1) and (2,2) of the picture
    // match.
    Prepare(state, file, 1, D3DFMT_A8R8G8B8, D3DX_FILTER_NONE, 0xFF000000);
}
BENCHMARK(BM_PrepareTga32);

void BM_PrepareTga32Rle(benchmark::State& state) {
    static const auto file = test_support::MakeTga(Picture(), 32, true);
    Prepare(state, file, 1, D3DFMT_A8R8G8B8, D3DX_FILTER_NONE, 0xFF000000);
}
BENCHMARK(BM_PrepareTga32Rle);

void BM_PrepareDxt1KeptWithMipChain(benchmark::State& state) {
    static const auto file = test_support::MakeDds(D3DFMT_DXT1, kSize, kSize, {Dxt1Blocks(Picture())});
    // The file holds one level; a level count of 0 asks for the whole chain, ten levels from 512
    // down to 1, so the smaller ones are made inside the timed call.
    Prepare(state, file, 0, D3DFMT_UNKNOWN, D3DX_DEFAULT, 0);
}
BENCHMARK(BM_PrepareDxt1KeptWithMipChain);

void BM_PrepareJpeg(benchmark::State& state) {
    static const auto file = [] {
        auto picture = Picture();
        std::vector<uint8_t> jpeg;
        platform::gfx::dx::EncodeJpeg(reinterpret_cast<const uint8_t*>(picture.pixels.data()), kSize, kSize,
                                      kSize * 4, 90, jpeg);
        return jpeg;
    }();
    Prepare(state, file, 1, D3DFMT_X8R8G8B8, D3DX_FILTER_NONE, 0);
}
BENCHMARK(BM_PrepareJpeg);

void BM_DecodeDxt1(benchmark::State& state) {
    static const auto blocks = Dxt1Blocks(Picture());
    // Allocated once before the loop, so that the figure holds decoding alone.
    std::vector<uint8_t> out(kSize * kSize * 4);
    for (auto _ : state) {
        platform::gfx::dx::DecodeDxt(D3DFMT_DXT1, blocks.data(), blocks.size(), kSize, kSize, out.data(),
                                     kSize * 4);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSize * kSize * 4);
}
BENCHMARK(BM_DecodeDxt1);

}  // namespace
