// The texture store's hot paths on the recording device: the per-draw fetch of a loaded interface
// texture (slot lock and use stamp), and the first fetch of a texture from its ".jit" file (read,
// container rebuilt, decoded, texture made) for a 256 x 256 TGA body and a DXT1 body. Bytes are
// the file bytes read.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_recording.h"
#include "platform/fs/path_resolver.h"
#include "platform/gfx/core/caps.h"
#include "platform/gfx/rec/recording_device.h"
#include "render/texture_manager.h"
#include "support/writers.h"
#include "support/writers/texture_writers.h"

namespace {

constexpr uint32_t kSize = 256;

std::vector<uint8_t> TgaFile() {
    return test_support::MakeJitTga(test_support::MakePixels(kSize, kSize, [](uint32_t x, uint32_t y) {
        return 0xFF000000u | (x << 16) | (y << 8) | ((x ^ y) & 0xFF);
    }));
}

std::vector<uint8_t> DxtFile() {
    return test_support::MakeJitDxt('3', '1', kSize, kSize,
                                    test_support::SolidDxtBlocks('1', kSize, kSize, 0xFF4080C0));
}

void FirstFetch(benchmark::State& state, const std::vector<uint8_t>& file) {
    BenchFolder folder("texture");
    test_support::WriteFileBytes(folder.path, "UI/t.jit", file);
    IDirect3DDevice9* device = MakeRecordingDevice(64, 64);
    {
        TextureManager store(device);
        std::snprintf(store.m_UITextureName[1].szName, 255, "UI\\t.jit");
        for (auto _ : state) {
            benchmark::DoNotOptimize(store.GetUITexture(1));
            state.PauseTiming();
            store.m_pUITexture[1]->Release();
            store.m_pUITexture[1] = nullptr;
            state.ResumeTiming();
        }
    }
    device->Release();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}

void BM_FirstFetchTgaBody(benchmark::State& state) {
    FirstFetch(state, TgaFile());
}
BENCHMARK(BM_FirstFetchTgaBody);

void BM_FirstFetchDxtBody(benchmark::State& state) {
    FirstFetch(state, DxtFile());
}
BENCHMARK(BM_FirstFetchDxtBody);

void BM_FetchLoadedTexture(benchmark::State& state) {
    BenchFolder folder("texture");
    test_support::WriteFileBytes(folder.path, "UI/t.jit", TgaFile());
    IDirect3DDevice9* device = MakeRecordingDevice(64, 64);
    {
        TextureManager store(device);
        std::snprintf(store.m_UITextureName[1].szName, 255, "UI\\t.jit");
        store.GetUITexture(1);
        for (auto _ : state) benchmark::DoNotOptimize(store.GetUITexture(1));
    }
    device->Release();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FetchLoadedTexture);

}  // namespace
