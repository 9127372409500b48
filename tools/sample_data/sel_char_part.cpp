// The character-selection scene's files: its layout (the selection and creation views, the PIN
// keypad, the deletion, option and rename panels, in the interface skin), the places of the class
// and slot models, the camera paths that look at them, the class descriptions, the new character's
// story, and the glade of zone (15, 15) the scene builds its world on.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sample_data.h"
#include "scene/sel_char_scene.h"
#include "support/writers.h"
#include "support/writers/ground_writers.h"
#include "support/writers/interface_skin_writers.h"
#include "support/writers/layout_writers.h"
#include "support/writers/map_object_writers.h"
#include "support/writers/sample_world.h"
#include "support/writers/texture_writers.h"
#include "support/writers/zone_writers.h"

namespace {

using test_support::CameraKeySpec;
using test_support::LayoutRect;

using test_support::kSkinBarImage;
using test_support::kSkinButtonImage;
using test_support::kSkinWindowImage;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kButtonText = 0xFFF0E6C8;
constexpr uint32_t kCaptionColour = 0xFFE8E0C8;
constexpr int32_t kOutlined = 3;
constexpr float kSpot = 4080.0f;

std::vector<uint8_t> SelectionLayout() {
    // A control earlier in the file draws above the later ones: the story (its text over the fading
    // black, over the letterbox, over the pictures, over the cover) first, the bars last.
    test_support::LayoutWriter w;
    w.ListBox(kSelStoryList, 0, -1, 64, 32, LayoutRect{0, 768, 600, 400});
    for (int id : {kSelStoryBlack, kSelStoryAbove, kSelStoryBelow})
        w.Panel(id, 0, -1, LayoutRect{0, 0, 1024, 768}, 0xFF000000, 6, 0);
    for (int b = 3; b >= 0; --b)
        w.Panel(kSelStoryBand0 + b, 0, -1, LayoutRect{0, 0, 1024, 512}, 0xFF303848, 6, 0);
    w.Panel(kSelStoryCover, 0, -1, LayoutRect{0, 0, 1024, 768}, 0xFF000000, 6, 0);
    const LayoutRect button{0, 0, 110, 30};
    // The selection view holds its own buttons, so that the creation view, which hides it, shows
    // only its own: its "Back" lies where the selection's "Back" does.
    w.Panel(kSelSelectionView, 0, -1, LayoutRect{0, 0, 1024, 768}, 0, 6, 0)
        .Button(kSelCreate, kSelSelectionView, kSkinButtonImage, button, kWhite, "Create", 0, {}, 0,
                kButtonText)
        .Button(kSelStart, kSelSelectionView, kSkinButtonImage, button, kWhite, "Start", 0, {}, 0,
                kButtonText)
        .Button(kSelBack, kSelSelectionView, kSkinButtonImage, button, kWhite, "Back", 0, {}, 0, kButtonText)
        .Button(kSelDeselect, kSelSelectionView, kSkinButtonImage, button, kWhite, "Others", 0, {}, 0,
                kButtonText)
        .Button(kSelDelete, kSelSelectionView, kSkinButtonImage, button, kWhite, "Delete", 0, {}, 0,
                kButtonText)
        .Button(kSelCancelDelete, kSelSelectionView, kSkinButtonImage, button, kWhite, "Keep", 0, {}, 0,
                kButtonText)
        .Panel(kSelCreateFrame, kSelSelectionView, -1, LayoutRect{0, 600, 120, 40}, 0, 6, 0)
        .Panel3(kSelCharacterPanel, kSelSelectionView, kSkinWindowImage, LayoutRect{0, 0, 220, 260}, kWhite)
        .Text(kSelInfoName, kSelCharacterPanel, LayoutRect{10, 10, 200, 18}, "", kCaptionColour, -1, 0, 0,
              kOutlined)
        .Text(kSelInfoClass, kSelCharacterPanel, LayoutRect{10, 32, 200, 18}, "", kCaptionColour, -1, 0, 0,
              kOutlined)
        .Text(kSelInfoLevel, kSelCharacterPanel, LayoutRect{10, 54, 200, 18}, "", kCaptionColour, -1, 0, 0,
              kOutlined)
        .Text(kSelInfoExperience, kSelCharacterPanel, LayoutRect{10, 76, 200, 18}, "", kCaptionColour, -1, 0,
              0, kOutlined)
        .Text(kSelInfoMoney, kSelCharacterPanel, LayoutRect{10, 98, 200, 18}, "", kCaptionColour, -1, 0, 0,
              kOutlined);
    for (int a = 0; a < kShownAttributes; ++a)
        w.Text(kSelInfoAttribute0 + 2 * a, kSelCharacterPanel, LayoutRect{10, 120 + 22 * a, 200, 18}, "",
               kCaptionColour, -1, 0, 0, kOutlined);
    w.Panel(kSelCreationView, 0, -1, LayoutRect{0, 0, 1024, 768}, 0, 6, 0)
        .Button(kSelLeaveCreation, kSelCreationView, kSkinButtonImage, button, kWhite, "Back", 0, {}, 0,
                kButtonText)
        .Panel3(kSelClassPanel, 0, kSkinWindowImage, LayoutRect{0, 0, 240, 300}, kWhite)
        .Edit(kSelNameBox, kSelClassPanel, LayoutRect{10, 10, 200, 22}, 14, {}, 0, 0xFFFFFFFF, -1, 1,
              0xFF000000)
        .Text(kSelHairStyleText, kSelClassPanel, LayoutRect{60, 50, 60, 18}, "", kCaptionColour, -1, 0, 0,
              kOutlined)
        .Button(kSelHairStylePrev, kSelClassPanel, kSkinButtonImage, LayoutRect{10, 50, 40, 20}, kWhite, "<",
                0, {}, 0, kButtonText)
        .Button(kSelHairStyleNext, kSelClassPanel, kSkinButtonImage, LayoutRect{130, 50, 40, 20}, kWhite, ">",
                0, {}, 0, kButtonText)
        .Text(kSelHairColourText, kSelClassPanel, LayoutRect{60, 80, 60, 18}, "", kCaptionColour, -1, 0, 0,
              kOutlined)
        .Button(kSelHairColourPrev, kSelClassPanel, kSkinButtonImage, LayoutRect{10, 80, 40, 20}, kWhite, "<",
                0, {}, 0, kButtonText)
        .Button(kSelHairColourNext, kSelClassPanel, kSkinButtonImage, LayoutRect{130, 80, 40, 20}, kWhite,
                ">", 0, {}, 0, kButtonText)
        .Text(kSelFaceText, kSelClassPanel, LayoutRect{60, 110, 60, 18}, "", kCaptionColour, -1, 0, 0,
              kOutlined)
        .Button(kSelFacePrev, kSelClassPanel, kSkinButtonImage, LayoutRect{10, 110, 40, 20}, kWhite, "<", 0,
                {}, 0, kButtonText)
        .Button(kSelFaceNext, kSelClassPanel, kSkinButtonImage, LayoutRect{130, 110, 40, 20}, kWhite, ">", 0,
                {}, 0, kButtonText)
        .Button(kSelCreateCharacter, 0, kSkinButtonImage, button, kWhite, "Create", 0, {}, 0, kButtonText)
        .Button(kSelResetCreation, 0, kSkinButtonImage, button, kWhite, "Again", 0, {}, 0, kButtonText);
    for (int c = 0; c < kClassModels; ++c)
        w.ListBox(kSelClassInfo0 + c, 0, -1, 32, 8, LayoutRect{20, 100, 300, 200});
    for (int id = kSelTurnLeft; id <= kSelCloseUpOff; ++id)
        w.Button(id, 0, kSkinButtonImage, LayoutRect{0, 0, 40, 30}, kWhite,
                 id >= kSelCloseUpOn ? "View" : "*", 0, {}, 0, kButtonText);
    w.Panel3(kSelOptionPanel, 0, kSkinWindowImage, LayoutRect{0, 0, 260, 120}, kWhite)
        .Button(kSelOption0, kSelOptionPanel, kSkinButtonImage, LayoutRect{10, 60, 110, 30}, kWhite, "Plain",
                0, {}, 0, kButtonText)
        .Button(kSelOption1, kSelOptionPanel, kSkinButtonImage, LayoutRect{140, 60, 110, 30}, kWhite,
                "Guided", 0, {}, 0, kButtonText)
        .Button(kSelOptionClose, kSelOptionPanel, kSkinButtonImage, LayoutRect{230, 5, 25, 20}, kWhite, "x",
                0, {}, 0, kButtonText)
        .Panel3(kSelDeletePanel, 0, kSkinWindowImage, LayoutRect{0, 0, 260, 140}, kWhite)
        .Text(kSelDeleteNumberText, kSelDeletePanel, LayoutRect{10, 10, 240, 18}, "", kCaptionColour, -1, 0,
              0, kOutlined)
        .Edit(kSelDeleteNumberBox, kSelDeletePanel, LayoutRect{10, 40, 240, 22}, 12, {}, 0, 0xFFFFFFFF, -1, 1,
              0xFF000000)
        .Button(kSelDeleteOk, kSelDeletePanel, kSkinButtonImage, LayoutRect{10, 90, 110, 30}, kWhite,
                "Delete", 0, {}, 0, kButtonText)
        .Button(kSelDeleteCancel, kSelDeletePanel, kSkinButtonImage, LayoutRect{140, 90, 110, 30}, kWhite,
                "Keep", 0, {}, 0, kButtonText)
        .Panel3(kSelPinPanel, 0, kSkinWindowImage, LayoutRect{0, 0, 250, 230}, kWhite)
        .Text(kSelPinCaption, kSelPinPanel, LayoutRect{10, 8, 230, 18}, "PIN", kCaptionColour, -1, 0, 0,
              kOutlined)
        .Text(kSelPinMask, kSelPinPanel, LayoutRect{10, 30, 230, 18}, "", kCaptionColour, -1, 0, 0, kOutlined)
        .Button(kSelPinClear, kSelPinPanel, kSkinButtonImage, LayoutRect{10, 190, 110, 30}, kWhite, "Clear",
                0, {}, 0, kButtonText)
        .Button(kSelPinChange, kSelPinPanel, kSkinButtonImage, LayoutRect{130, 190, 110, 30}, kWhite,
                "Change", 0, {}, 0, kButtonText);
    for (int d = 0; d < 10; ++d)
        w.Button(kSelPinDigit0 + d, kSelPinPanel, kSkinButtonImage,
                 LayoutRect{10 + 46 * (d % 5), 60 + 60 * (d / 5), 40, 50}, kWhite, "", 0, {}, 0, kButtonText);
    w.Panel3(kSelRenamePanel, 0, kSkinWindowImage, LayoutRect{0, 0, 260, 100}, kWhite)
        .Edit(kSelRenameBox, kSelRenamePanel, LayoutRect{10, 10, 240, 22}, 14, {}, 0, 0xFFFFFFFF, -1, 1,
              0xFF000000)
        .Button(kSelRenameOk, kSelRenamePanel, kSkinButtonImage, LayoutRect{10, 50, 110, 30}, kWhite,
                "Rename", 0, {}, 0, kButtonText)
        .Button(kSelRenameCancel, kSelRenamePanel, kSkinButtonImage, LayoutRect{140, 50, 110, 30}, kWhite,
                "Cancel", 0, {}, 0, kButtonText);
    // The bars behind the buttons on them.
    w.Panel(kSelTopBar, 0, kSkinBarImage, LayoutRect{0, 0, 1024, 66}, kWhite, 6, 0)
        .Panel(kSelBottomBar, 0, kSkinBarImage, LayoutRect{0, 702, 1024, 66}, kWhite, 6, 0);
    return w.Bytes();
}

// Six class models in a row behind the spot the chosen one walks to, the three characters in a
// row on it, all facing north: the spot lies near the map's north-east corner (the world ends at
// 4096), so the views look from the north over the zone.
std::vector<uint8_t> ModelPlaces() {
    std::vector<SelPosition> places;
    for (int c = 0; c < kClassModels; ++c)
        places.push_back({kSpot - 5.0f + 2.0f * static_cast<float>(c), kSpot - 6.0f, 0.0f});
    for (int b = 0; b < 3; ++b) places.push_back({kSpot - 2.0f + 2.0f * static_cast<float>(b), kSpot, 0.0f});
    std::vector<uint8_t> bytes(places.size() * sizeof(SelPosition));
    std::memcpy(bytes.data(), places.data(), bytes.size());
    return bytes;
}

// A view of the point (x, y, z) from the north, a little above it: the characters face north, and
// the eye stays above the ground. The views hold for ten minutes, while the player chooses (once a
// path ends the orbit camera takes over, ten units out).
std::vector<uint8_t> LookAt(float x, float y, float z, float distance, float pitch,
                            uint32_t hold_ms = 600000) {
    const CameraKeySpec key{0, 2, x, y, z, 4.712389f, pitch, distance};
    CameraKeySpec end = key;
    end.time = hold_ms;
    return test_support::CameraPathFile({key, end});
}

bool WriteSelectionFiles(const std::filesystem::path& folder) {
    using test_support::WriteFileBytes;
    using test_support::WriteFileText;
    const std::string layout = "UI/SelCharScene" + std::to_string(sample_data::Options().edition) + ".bin";
    if (!WriteFileBytes(folder, layout, SelectionLayout()) ||
        !WriteFileBytes(folder, "UI/SelPos.bin", ModelPlaces()))
        return false;
    if (!WriteFileBytes(folder, "UI/SelCamAction.bin", LookAt(kSpot, 1.75f, kSpot, 4.6f, -0.1f)) ||
        !WriteFileBytes(folder, "UI/CreateCamAction.bin", LookAt(kSpot, 1.8f, kSpot - 6.0f, 7.0f, -0.12f)) ||
        !WriteFileBytes(folder, "UI/CreateCamAction0.bin", LookAt(kSpot, 1.75f, kSpot, 2.6f, -0.08f)))
        return false;
    for (int b = 0; b < 3; ++b) {
        const std::string name = "UI/SelCamAction" + std::to_string(b) + ".bin";
        const float x = kSpot - 2.0f + 2.0f * static_cast<float>(b);
        if (!WriteFileBytes(folder, name, LookAt(x, 1.8f, kSpot, 2.8f, -0.08f))) return false;
    }
    const char* classes[kClassModels] = {"Warrior", "Guardian", "Scout", "Marksman", "Mage", "Cleric"};
    for (int c = 0; c < kClassModels; ++c) {
        char name[32];
        std::snprintf(name, sizeof(name), "UI/CharInfo%02d.dat", c + 1);
        const std::string text = std::string("FFDD88 ") + classes[c] + "\nFFFFFF A class of the valley.\n";
        if (!WriteFileText(folder, name, text)) return false;
    }
    return WriteFileText(folder, "UI/Story.dat",
                         "FFFFFF Long ago the valley slept under snow.\n"
                         "FFFFFF Then the gates of the old keep opened.\n"
                         "FFDD88 Your road begins here.\n");
}

// The selection's glade: flat where the models stand (0.93), rising to wooded hills behind and
// beside them, a path running out from the spot to the south.
float GladeHeight(float x, float z) {
    const float d = std::hypot(x - kSpot, (z - kSpot - 3.0f) * 0.8f);
    const float t = std::clamp((d - 14.0f) / 40.0f, 0.0f, 1.0f);
    const float hills = 2.0f * std::sin(x / 13.0f) * std::cos(z / 11.0f) + 1.5f * std::sin((x - z) / 23.0f);
    return 0.9f + t * t * (3.0f - 2.0f * t) * (9.0f + hills) +
           (z > kSpot + 20.0f ? (z - kSpot - 20.0f) * 0.3f : 0.0f);
}

// The zone the models stand in, painted, with a few woods round the glade; written before the zone
// checksums are listed.
bool WriteSelectionGround(const std::filesystem::path& folder) {
    using test_support::WriteFileBytes;
    constexpr int kZone = static_cast<int>(kSpot) / 256;
    constexpr float kOrigin = kZone * 256.0f;
    test_support::GroundPlan plan;
    plan.zone_x = plan.zone_z = kZone;
    plan.height = GladeHeight;
    plan.road = [](float x, float z) {
        return z < kSpot - 2.0f ? std::fabs(x - kSpot - 1.5f * std::sin(z / 6.0f)) : 1e9f;
    };
    plan.road_half_width = 1.6f;
    std::vector<test_support::MapObjectSpec> trees;
    for (int k = 0; k < 40; ++k) {
        const float a = 2.399963f * static_cast<float>(k);
        const float r = 17.0f + 1.1f * static_cast<float>(k);
        const float x = kSpot - 4.0f + r * std::cos(a), z = kSpot - 6.0f + r * std::sin(a) * 0.9f;
        // The map ends at 4096; the models' row stays open.
        if (x > 4094.0f || z > 4094.0f || (std::fabs(x - kSpot) < 9.0f && z > kSpot - 12.0f)) continue;
        const int type = k % 3 == 0 ? test_support::kSampleBroadleafType : test_support::kSampleConiferType;
        const float scale = 0.85f + 0.04f * static_cast<float>(k % 7);
        trees.push_back({.type = type,
                         .x = x - kOrigin,
                         .z = z - kOrigin,
                         .height = GladeHeight(x, z) - 0.1f,
                         .angle = {a, 0, 0},
                         .scale = scale});
        plan.shade.push_back({x, z, 2.0f * scale});
    }
    test_support::AkmSpec akm;
    akm.name = "Sample Gate";
    akm.zone_x = akm.zone_z = static_cast<uint8_t>(kZone);
    akm.cell = test_support::GroundCells(plan);
    akm.height = [](int i, int j) {
        return static_cast<int16_t>(std::lround(GladeHeight(kOrigin + 2.0f * i, kOrigin + 2.0f * j) * 10.0f));
    };
    const auto heights = [](int m, int k) {
        return static_cast<uint16_t>(std::lround(GladeHeight(kOrigin + m, kOrigin + k) * 10.0f));
    };
    const std::string stem = test_support::ZoneStem(0, kZone, kZone);
    return WriteFileBytes(folder, stem + ".akm", test_support::AkmFile(akm)) &&
           WriteFileBytes(folder, stem + ".hgt", test_support::GridFile(heights)) &&
           WriteFileBytes(folder, stem + ".att", test_support::GridFile({})) &&
           WriteFileBytes(folder, stem + ".dat", test_support::MapObjectFile(kZone, kZone, trees)) &&
           test_support::WriteGroundPictures(folder, plan);
}

}  // namespace

// After the layouts part, whose control-name table it leaves as it is.
VEYL_SAMPLE_DATA_PART("character selection", 21, WriteSelectionFiles);
VEYL_SAMPLE_DATA_PART("character selection ground", 71, WriteSelectionGround);
