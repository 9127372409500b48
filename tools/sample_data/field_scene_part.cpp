// The sample folder's files of the in-game scene: one scripted dialogue, the captions of the intro
// camera path, a few help pages, the code kinds and the Pran's touch-game values and hair list.
#include "sample_data.h"
#include "support/writers.h"
#include "support/writers/field_scene_writers.h"

namespace {

// Stroke lengths, pull band and times, counts, strike thresholds and units, divisors, glove swipe,
// pose angles and the spray and butterfly rectangles, in the file's order.
const std::vector<int32_t> kPranTouchFields = {
    500, 1500, 0,  60, 100, 0,   1000, 3000, 0,  0,  2,  3,  0,   5,   8,   0,  10, 7,
    5,   5,    3,  1,  5,   10,  0,    1,    3,  0,  10, 2,  2,   3,   5,   10, 0,  20,
    10,  15,   25, 30, 15,  130, 130,  70,   30, 45, 50, 50, 130, 150, 130, 150};

bool WriteFieldSceneFiles(const std::filesystem::path& folder) {
    using test_support::WriteFileBytes;
    return WriteFileBytes(folder, "UI/Dialog.bin",
                          test_support::DialogFile(2, {{1, 0, "Welcome to the valley, traveller."},
                                                       {1, 1, "The road east leads to the old keep."}})) &&
           WriteFileBytes(folder, "UI/ActionText.bin",
                          test_support::ActionTextFile({{0, 0, 1000, "Morning comes to the valley."},
                                                        {0, 1, 4000, "The gates open."}})) &&
           WriteFileBytes(folder, "UI/Help.bin", test_support::HelpFile({"Moving", "Fighting", "Items"})) &&
           test_support::WriteFileText(folder, "UI/TK.dat", "1 gift\n2 event\n") &&
           WriteFileBytes(
               folder, "UI/PranTouch.bin",
               test_support::PranTouchFile(kPranTouchFields, {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}})) &&
           WriteFileBytes(folder, "UI/PranHair.bin", test_support::PranHairFile({}));
}

}  // namespace

VEYL_SAMPLE_DATA_PART("field scene", 70, WriteFieldSceneFiles);
