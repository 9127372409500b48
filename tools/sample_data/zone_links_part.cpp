// Map 0's zone names and links in the sample folder: names of every edition for the sample zone
// (8, 8) and its neighbours, the selection's glade and the login's valley, and a link file in which
// it links nowhere (a linked neighbour without files would be asked for on every frame). Written
// before the zone checksums are listed.
#include <cstdio>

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
                                                   {{kSampleZoneX - 1, kSampleZoneZ}, "Western Fields"},
                                                   {{kSampleZoneX, kSampleZoneZ + 1}, "Northern Heights"},
                                                   {{kSampleZoneX, kSampleZoneZ - 1}, "Southern Downs"},
                                                   {{15, 15}, "Sample Gate"},
                                                   {{0, 0}, "Sample Valley"}});
    for (int edition = 0; edition <= 11; ++edition) {
        char name[32];
        std::snprintf(name, sizeof(name), "UI/Mapname%02d01.bin", edition);
        if (!test_support::WriteFileBytes(folder, name, names)) return false;
    }
    return test_support::WriteFileBytes(folder, "Env/ZoneConnect01.bin", test_support::ZoneConnectFile({}));
}

VEYL_SAMPLE_DATA_PART("zone names and links", 75, WriteZoneNamesAndLinks);

}  // namespace
