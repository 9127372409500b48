// Map 0's zone names and links in the sample folder: names around the sample zone (8, 8), and a
// link file in which it links nowhere, since the folder holds no other zone (a linked neighbour
// without files would be asked for on every frame). Written before the zone checksums are listed.
#include "sample_data.h"
#include "support/writers.h"
#include "support/writers/zone_window_writers.h"
#include "support/writers/zone_writers.h"

namespace {

bool WriteZoneNamesAndLinks(const std::filesystem::path& folder) {
    using test_support::kSampleZoneX;
    using test_support::kSampleZoneZ;
    const auto names = test_support::MapNamesFile({{{kSampleZoneX, kSampleZoneZ}, "Sample Meadow"},
                                                   {{kSampleZoneX + 1, kSampleZoneZ}, "Eastern Fields"},
                                                   {{kSampleZoneX - 1, kSampleZoneZ}, "Western Fields"}});
    const auto links = test_support::ZoneConnectFile({});
    return test_support::WriteFileBytes(folder, "UI/Mapname0001.bin", names) &&
           test_support::WriteFileBytes(folder, "Env/ZoneConnect01.bin", links);
}

VEYL_SAMPLE_DATA_PART("zone names and links", 75, WriteZoneNamesAndLinks);

}  // namespace
