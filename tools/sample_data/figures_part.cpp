// The sample folder's characters: the skinned figures of the six classes, the monster and the NPC
// (their kinds, bones, key frames, motion table rows, body parts and textures) beside the mesh
// store's other kinds, whose files this part writes again with the figures among them.
#include <algorithm>

#include "sample_data.h"
#include "support/writers/figure_writers.h"
#include "support/writers/mesh_writers.h"

namespace {

bool WriteFigures(const std::filesystem::path& folder) {
    test_support::MeshStoreKinds set = test_support::SampleMeshStoreKinds();
    const std::vector<test_support::FigureKind> figures = test_support::SampleFigureKinds();
    // The figures take their skin types; what stood there before (the first class's stand-in) goes.
    for (const test_support::FigureKind& figure : figures) {
        std::erase_if(set.kinds,
                      [&](const test_support::SkinKindSpec& k) { return k.index == figure.skin_type; });
        set.chunks.erase(figure.skin_type);
        std::erase_if(set.motions, [&](const test_support::AniTableSpec& m) {
            return m.index / (20 * 72) == figure.skin_type;
        });
    }
    std::erase_if(set.bones, [&](const auto& entry) {
        return std::none_of(set.kinds.begin(), set.kinds.end(),
                            [&](const test_support::SkinKindSpec& k) { return k.name == entry.first; });
    });
    for (const test_support::FigureKind& figure : figures) {
        set.kinds.push_back(test_support::FigureKindSpec(figure));
        set.chunks[figure.skin_type] = test_support::FigureChunk(figure);
        set.bones[figure.name] = test_support::FigureBones(figure);
        const auto rows = test_support::FigureMotionTable(figure);
        set.motions.insert(set.motions.end(), rows.begin(), rows.end());
        if (!test_support::WriteFigureParts(folder, figure)) return false;
    }
    return test_support::WriteMeshStoreKinds(folder, set);
}

}  // namespace

// After the mesh store's files and the texture lists.
VEYL_SAMPLE_DATA_PART("figures", 62, WriteFigures);
