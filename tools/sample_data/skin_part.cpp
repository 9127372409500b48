// The sample skinned model's body-part files and texture (its kind, animation and swing record are
// among the mesh store's files).
#include "sample_data.h"
#include "support/writers/skin_writers.h"

namespace {

VEYL_SAMPLE_DATA_PART("skinned model", 85, test_support::WriteSampleSkinnedModel);

}  // namespace
