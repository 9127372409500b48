// The OpenGL device on Mesa: a 2-D interface frame of 2000 textured quads drawn the way the sprite
// paths draw them (one DrawPrimitiveUP fan each), and texture upload throughput.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_device.h"
#include "platform/gfx/d3d9.h"
#include "platform/gfx/dx/d3dx_surface.h"

namespace {

// Measures two costs of 2-D drawing: many small immediate-mode quads in a frame, and refilling a
// texture that is then drawn. Both benchmarks use the same pretransformed vertex, whose field
// order must match the FVF flags, and the same blending states, set once before timing. The sprite
// frame remembers the last bound texture so that only real changes reach the device, and it runs
// three untimed frames first. The upload benchmark has no warm-up and draws a single pixel, so the
// refill dominates as the texture grows.
struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
constexpr DWORD kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr int kSpritesPerFrame = 2000;

// The caller owns the reference. Alpha is 0x80 in every texel, well above the alpha-test reference
// of 8 but not opaque, so each sprite really blends with what lies beneath it. The seed shifts the
// grey level to tell atlases apart.
IDirect3DTexture9* MakeAtlas(IDirect3DDevice9* device, uint32_t seed) {
    IDirect3DTexture9* texture = nullptr;
    device->CreateTexture(256, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    D3DLOCKED_RECT locked{};
    texture->LockRect(0, &locked, nullptr, 0);
    for (int y = 0; y < 256; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
        for (int x = 0; x < 256; ++x) row[x] = 0x80000000u | (seed * 0x10101u) | static_cast<uint32_t>(x ^ y);
    }
    texture->UnlockRect(0);
    return texture;
}

// The 2-D preset's states, as the interface sets them once per pass.
void InterfaceStates(IDirect3DDevice9* device) {
    // Sprites all sit at z 0 and overlap, so the draw order alone decides what lies on top.
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAREF, 8);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    // Point sampling fits sprites drawn at one texel per pixel, where filtering would have nothing
    // to blend.
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device->SetFVF(kFvf);
}

// range(0): how many atlases the sprites cycle through (1 = one texture for the frame);
// range(1): the sprites' edge in pixels.
void BM_SpriteFrame(benchmark::State& state) {
    BenchDevice d(1024, 768);
    if (d.device == nullptr) {
        state.SkipWithError("no GL device");
        return;
    }
    std::vector<IDirect3DTexture9*> atlases;
    for (int i = 0; i < state.range(0); ++i) atlases.push_back(MakeAtlas(d.device, static_cast<uint32_t>(i)));
    InterfaceStates(d.device);
    // A sprite shows the atlas corner of its own size: an edge of 48 gives uv 48 / 256 = 0.1875,
    // one texel to a pixel.
    const float edge = static_cast<float>(state.range(1)), uv = edge / 256.0f;
    // Lives outside the frame, so the binding carries over between frames. With one atlas
    // SetTexture runs once in the whole run; with four it runs for every sprite. Code that binds
    // stage 0 elsewhere in the frame must update this too.
    IDirect3DTexture9* bound = nullptr;
    auto frame = [&] {
        d.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        d.device->BeginScene();
        for (int i = 0; i < kSpritesPerFrame; ++i) {
            // The multipliers scatter the sprites without random numbers, so every frame is
            // identical: sprite 30 lands at 150, 190. The moduli keep the largest sprite on the
            // 1024 x 768 target, as 959 + 48 = 1007 and 699 + 48 = 747.
            float x = static_cast<float>((i * 37) % 960), y = static_cast<float>((i * 53) % 700);
            // Corners run clockwise from the top left, so the fan makes triangles 0-1-2 and 0-2-3.
            ScreenVertex quad[4] = {{x, y, 0, 1, 0xFFFFFFFF, 0.0f, 0.0f},
                                    {x + edge, y, 0, 1, 0xFFFFFFFF, uv, 0.0f},
                                    {x + edge, y + edge, 0, 1, 0xFFFFFFFF, uv, uv},
                                    {x, y + edge, 0, 1, 0xFFFFFFFF, 0.0f, uv}};
            // The render device's texture cache passes only changes on.
            IDirect3DTexture9* texture = atlases[static_cast<size_t>(i) % atlases.size()];
            if (texture != bound) {
                d.device->SetTexture(0, texture);
                bound = texture;
            }
            d.device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(ScreenVertex));
        }
        d.device->EndScene();
        d.device->Present(nullptr, nullptr, nullptr, nullptr);
        d.Finish();
    };
    // Warm-up: the program compiled (slow on a cold shader cache), the atlases uploaded, the
    // driver's caches filled.
    for (int warm = 0; warm < 3; ++warm) frame();
    for (auto _ : state) frame();
    state.SetItemsProcessed(state.iterations() * kSpritesPerFrame);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Unbinds the last atlas before the references are released.
    d.device->SetTexture(0, nullptr);
    for (IDirect3DTexture9* t : atlases) t->Release();
}
// Each pair is atlas count, then edge. One atlas against four shows the cost of texture changes;
// 48 against 16 covers nine times the pixels with the same number of calls, which separates fill
// cost from call cost.
BENCHMARK(BM_SpriteFrame)
    ->Args({1, 48})
    ->Args({4, 48})
    ->Args({1, 16})
    ->Args({4, 16})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// range(0): edge of the square texture; every iteration refills it and draws with it once.
void BM_TextureUpload(benchmark::State& state) {
    BenchDevice d(64, 64);
    if (d.device == nullptr) {
        state.SkipWithError("no GL device");
        return;
    }
    UINT edge = static_cast<UINT>(state.range(0));
    IDirect3DTexture9* texture = nullptr;
    d.device->CreateTexture(edge, edge, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    InterfaceStates(d.device);
    // Bound once; the loop changes the contents, not the binding.
    d.device->SetTexture(0, texture);
    // One pixel is covered by the whole texture, which keeps the draw itself cheap. The draw is
    // still needed, since a managed texture may be uploaded only when something uses it.
    ScreenVertex quad[4] = {{0, 0, 0, 1, 0xFFFFFFFF, 0, 0},
                            {1, 0, 0, 1, 0xFFFFFFFF, 1, 0},
                            {1, 1, 0, 1, 0xFFFFFFFF, 1, 1},
                            {0, 1, 0, 1, 0xFFFFFFFF, 0, 1}};
    uint32_t fill = 0;
    for (auto _ : state) {
        D3DLOCKED_RECT locked{};
        texture->LockRect(0, &locked, nullptr, 0);
        // The byte changes with each iteration and wraps after 255, so successive fills differ.
        // Pitch times edge also covers any padding at the row ends.
        std::memset(locked.pBits, static_cast<int>(++fill & 0xFF), static_cast<size_t>(locked.Pitch) * edge);
        texture->UnlockRect(0);
        d.device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(ScreenVertex));
        d.Finish();
    }
    // Counts texels only, without row padding: 4,194,304 bytes an iteration at an edge of 1024.
    // The cast comes first so that the product is formed in 64 bits.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * edge * edge * 4);
    d.device->SetTexture(0, nullptr);
    texture->Release();
}
BENCHMARK(BM_TextureUpload)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
