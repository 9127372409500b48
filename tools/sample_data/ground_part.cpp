// The sample folder's painted ground: the tile, blend and pattern textures, and the sample zone's
// cells, base, minimap and shadow textures and light map painted from its hills and roads (after
// the sky part's plain tiles, before the zone checksums are listed).
#include "sample_data.h"
#include "support/writers.h"
#include "support/writers/ground_writers.h"
#include "support/writers/zone_writers.h"

namespace {

bool WriteGround(const std::filesystem::path& folder) {
    const test_support::GroundPlan plan = test_support::SampleZonePlanWithTrees();
    test_support::AkmSpec akm = test_support::SampleZoneAkm();
    akm.cell = test_support::GroundCells(plan);
    const std::string stem = test_support::ZoneStem(0, plan.zone_x, plan.zone_z);
    return test_support::WriteSampleGroundTiles(folder) &&
           test_support::WriteFileBytes(folder, stem + ".akm", test_support::AkmFile(akm)) &&
           test_support::WriteGroundPictures(folder, plan);
}

}  // namespace

VEYL_SAMPLE_DATA_PART("ground", 86, WriteGround);
