// The vehicles' deck meshes (MS3 files) as the mesh store reads them for walking on a vehicle: any
// bytes, read for either vehicle. A deck it accepts must hold only triangles over its own vertices.
//
// Input: byte 0 bit 0 picks the vehicle; the rest is the file.
#include <cstdlib>
#include <vector>

#include "fuzz_seeds.h"
#include "support/writers/mesh_writers.h"
#include "world/mesh_manager.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

std::vector<uint8_t> Seed(uint8_t vehicle, const test_support::Ms3Spec& spec) {
    std::vector<uint8_t> seed{vehicle};
    std::vector<uint8_t> file = test_support::Ms3File(spec);
    seed.insert(seed.end(), file.begin(), file.end());
    return seed;
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    test_support::Ms3Spec deck;
    deck.layers = {2, 0};
    deck.positions = {{0, 0, 0}, {8, 1, 0}, {0, 2, 8}, {8, 2, 8}};
    deck.vertex_positions = {2, 1, 0, 3};
    deck.indices = {0, 1, 2, 2, 1, 3};
    deck.bounds = {8, 0, 2, 0, 8, 0};
    test_support::Ms3Spec subsets = deck;
    subsets.layers = {1};
    subsets.subset_boxes = {{5, -1, 3, -2, 4, 1}, {2, -3, 6, 0, 1, 0.5f}};
    test_support::Ms3Spec unindexed = deck;
    unindexed.index_mode_none = true;
    unindexed.textured = false;
    return {Seed(0, deck), Seed(1, subsets), Seed(0, unindexed)};
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    VehicleNavi deck;
    if (ReadVehicleNavi(bytes, "Objects\\Deck.ms3", data[0] & 1, deck) != VehicleRead::kDone) return 0;
    Check(deck.Vertices.size() == static_cast<size_t>(deck.nVertexCount));
    Check(deck.Indices.size() == 3 * static_cast<size_t>(deck.nTriangleCount));
    for (uint16_t index : deck.Indices) Check(index < deck.Vertices.size());
    return 0;
}
