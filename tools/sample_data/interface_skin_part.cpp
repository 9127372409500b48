// The sample folder's interface skin: its painted sheet and the images cut from it (after the
// textures part's lists and image table).
#include "sample_data.h"
#include "support/writers/interface_skin_writers.h"

namespace {

VEYL_SAMPLE_DATA_PART("interface skin", 12, test_support::WriteInterfaceSkin);

}  // namespace
