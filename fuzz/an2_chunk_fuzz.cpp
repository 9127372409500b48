// The animation chunk reader: the first byte says which of the first eight kinds use scale keys,
// the rest is the chunk.
#include <cstring>
#include <vector>

#include "fuzz_seeds.h"
#include "support/writers/mesh_writers.h"
#include "world/mesh_manager.h"

namespace {

std::vector<uint8_t> Seed(uint8_t scale_kinds, const std::vector<uint8_t>& chunk) {
    std::vector<uint8_t> out{scale_kinds};
    out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    test_support::ChunkKind plain;
    plain.animation_bones = 1;
    plain.frames = {2};
    plain.position = {1, 2, 3, 4, 5, 6};
    plain.rotation = {1, 0, 0, 0, 0, 1, 0, 0};
    test_support::ChunkKind scaled = plain;
    scaled.write_scale = true;
    scaled.scale = {1, 1, 1, 2, 2, 2};
    return {Seed(0, test_support::An2ChunkFile({{0, plain}})),
            Seed(2, test_support::An2ChunkFile({{0, plain}, {1, scaled}}))};
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    for (int t = 0; t < kSkinKindCount; ++t) {
        std::memset(&g_SkinKinds[t], 0, sizeof(SkinKind));
        g_SkinKinds[t].bUseScaleKeys = t < 8 && (data[0] >> t) & 1 ? 1 : 0;
    }
    if (ReadAn2Chunk(data + 1, size - 1)) {
        // Every key array holds the bytes its kind says it has.
        for (int t = 0; t < kSkinKindCount; ++t) {
            const SkinKind& kind = g_SkinKinds[t];
            const SkinKindData& keys = g_SkinKindData[t];
            if (keys.PosKeys.size() * 4 < kind.dwPosKeyBytes ||
                keys.RotKeys.size() * 4 < kind.dwRotKeyBytes ||
                keys.ScaleKeys.size() * 4 < kind.dwScaleKeyBytes) {
                __builtin_trap();
            }
        }
    }
    for (SkinKindData& keys : g_SkinKindData) keys = {};
    return 0;
}
