// The sample folder's files of the in-game scene: one scripted dialogue, the captions of the intro
// camera path, a few help pages and the code kinds.
#include "sample_data.h"
#include "support/writers.h"
#include "support/writers/field_scene_writers.h"

namespace {

bool WriteFieldSceneFiles(const std::filesystem::path& folder) {
    using test_support::WriteFileBytes;
    return WriteFileBytes(folder, "UI/Dialog.bin",
                          test_support::DialogFile(2, {{1, 0, "Welcome to the valley, traveller."},
                                                       {1, 1, "The road east leads to the old keep."}})) &&
           WriteFileBytes(folder, "UI/ActionText.bin",
                          test_support::ActionTextFile({{0, 0, 1000, "Morning comes to the valley."},
                                                        {0, 1, 4000, "The gates open."}})) &&
           WriteFileBytes(folder, "UI/Help.bin", test_support::HelpFile({"Moving", "Fighting", "Items"})) &&
           test_support::WriteFileText(folder, "UI/TK.dat", "1 gift\n2 event\n");
}

}  // namespace

VEYL_SAMPLE_DATA_PART("field scene", 70, WriteFieldSceneFiles);
