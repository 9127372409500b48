// The world scene's interface layouts of the sample folder: a small head-up display (menu bar with
// its fillers and quick-slot grids, chat window with its input bar, system list, status and target
// windows, the bottom bar and the mini-map) on the white interface picture, and an empty second
// layout.
#include <string>

#include "sample_data.h"
#include "support/writers.h"
#include "support/writers/field_interface_layouts.h"

namespace {

bool WriteInterfaceLayouts(const std::filesystem::path& folder) {
    const std::string edition = std::to_string(sample_data::Options().edition);
    return test_support::WriteFileBytes(folder, "UI/FieldScene" + edition + ".bin",
                                        test_support::FieldLayoutFile(test_support::SampleHudManifest())) &&
           test_support::WriteFileBytes(folder, "UI/FieldSceneB" + edition + ".bin", {});
}

VEYL_SAMPLE_DATA_PART("interface layouts", 20, WriteInterfaceLayouts);

}  // namespace
