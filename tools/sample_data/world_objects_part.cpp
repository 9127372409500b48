// The sample zone's placed objects: their meshes and textures, and the map object file of zone
// (8, 8), written before the zone checksums are listed.
#include "sample_data.h"
#include "support/writers/map_object_writers.h"

namespace {

VEYL_SAMPLE_DATA_PART("world objects", 80, test_support::WriteSampleWorldObjects);

}  // namespace
