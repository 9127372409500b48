// The world of the sample folder: one zone of map 0 with its terrain files and textures, and the
// zone checksum table rewritten to list every zone file the folder holds (run after the parts that
// write zone files).
#include "sample_data.h"
#include "support/writers/zone_writers.h"

namespace {

bool WriteZoneCheckSums(const std::filesystem::path& folder) {
    return test_support::WriteZoneCheckSums(folder, sample_data::Options().edition);
}

VEYL_SAMPLE_DATA_PART("world", 70, test_support::WriteSampleZone);
VEYL_SAMPLE_DATA_PART("zone checksums", 90, WriteZoneCheckSums);

}  // namespace
