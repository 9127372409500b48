// The sample folder's sky, sun, moon and weather textures and meshes, and the sample zone's tile
// textures (after the texture and mesh stores' files).
#include "sample_data.h"
#include "support/writers/sky_writers.h"

namespace {

VEYL_SAMPLE_DATA_PART("sky", 85, test_support::WriteSampleSky);

}  // namespace
