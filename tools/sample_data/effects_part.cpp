// The sample folder's effect tables, each at its whole size, with a few records that start
// something: the loading thread reads them at its step 80.
#include "sample_data.h"
#include "support/writers/effect_writers.h"

namespace {

bool WriteEffects(const std::filesystem::path& folder) {
    return test_support::WriteEffectTables(folder, true);
}

VEYL_SAMPLE_DATA_PART("effects", 85, WriteEffects);

}  // namespace
