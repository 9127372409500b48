// The sample zone's woods: its broadleaves and conifers (the figures part writes their models)
// with their mesh-table names, far pictures and tree-scale records, placed among the zone's
// objects (after the world objects part, before the zone checksums are listed).
#include <cstring>

#include "sample_data.h"
#include "support/writers.h"
#include "support/writers/figure_writers.h"
#include "support/writers/map_object_writers.h"
#include "support/writers/sample_world.h"
#include "support/writers/texture_writers.h"
#include "support/writers/zone_writers.h"

namespace {

// A tree-scale record: the key, then the far picture's width and height and its lift, and the
// motion slot.
void PutTreeScale(std::vector<uint8_t>& table, int record, const char* key, float width, float height) {
    const size_t at = static_cast<size_t>(record) * 32;
    if (at + 32 > table.size()) return;
    std::memset(&table[at], 0, 32);
    std::memcpy(&table[at], key, std::min<size_t>(std::strlen(key), 8));
    const float values[3] = {width, height, 0};
    std::memcpy(&table[at + 16], values, sizeof(values));
}

bool WriteTrees(const std::filesystem::path& folder) {
    std::vector<test_support::FigureKind> trees;
    for (const test_support::FigureKind& figure : test_support::SampleFigureKinds())
        if (test_support::IsTreeFigure(figure)) trees.push_back(figure);
    std::vector<uint8_t> scales = test_support::ReadFileBytes(folder / "Ani/TreeScale.bin");
    std::vector<std::string> pictures;
    for (size_t i = 0; i < trees.size(); ++i) {
        const test_support::FigureKind& tree = trees[i];
        const std::string key = "TR0" + std::to_string(tree.skin_type - 99) + "aa01";
        PutTreeScale(scales, static_cast<int>(i) + 1, key.c_str(), test_support::TreeWidth(tree),
                     test_support::TreeHeight(tree));
        const std::string picture = "tr0" + std::to_string(tree.skin_type - 99) + "aa0151.jit";
        pictures.push_back("texture\\" + picture);
        if (!test_support::WriteFileBytes(
                folder, "Texture/" + picture,
                test_support::MakeJitTga(test_support::TreeBillboard(tree, 64, 128), 32)))
            return false;
    }
    // The objects go after the block's others.
    const std::string dat =
        test_support::ZoneStem(0, test_support::kSampleZoneX, test_support::kSampleZoneZ) + ".dat";
    std::vector<uint8_t> block = test_support::ReadFileBytes(folder / dat);
    std::vector<test_support::MapObjectSpec> placed;
    for (const test_support::TreePlace& t : test_support::SampleTreePlaces()) {
        placed.push_back({.type = t.type,
                          .x = t.x - test_support::kSampleZoneX * 256.0f,
                          .z = t.z - test_support::kSampleZoneZ * 256.0f,
                          .height = test_support::SampleZoneHeight(t.x, t.z) - 0.1f,
                          .angle = {t.scale * 5.0f, 0, 0},
                          .scale = t.scale});
    }
    const std::vector<uint8_t> records = test_support::MapObjectFile(0, 0, placed);
    block.insert(block.end(), records.begin() + 2, records.end());
    return test_support::WriteFileBytes(folder, "Ani/TreeScale.bin", scales) &&
           test_support::AddModelTextureNames(folder, pictures) &&
           test_support::AddMeshListNames(folder,
                                          {{test_support::kSampleBroadleafType, "Ani\\Tree\\TR02aa0101"},
                                           {test_support::kSampleConiferType, "Ani\\Tree\\TR03aa0101"}}) &&
           test_support::WriteFileBytes(folder, dat, block);
}

}  // namespace

VEYL_SAMPLE_DATA_PART("trees", 81, WriteTrees);
