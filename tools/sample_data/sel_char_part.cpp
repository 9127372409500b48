// The character-selection scene's files: its layout (the selection and creation views, the PIN
// keypad, the deletion, option and rename panels, drawn as plain coloured panels), the places of
// the class and slot models, the camera paths that look at them, the class descriptions, the new
// character's story, and the flat ground of zone (15, 15) the scene builds its world on.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sample_data.h"
#include "scene/sel_char_scene.h"
#include "support/writers.h"
#include "support/writers/layout_writers.h"
#include "support/writers/map_object_writers.h"
#include "support/writers/texture_writers.h"
#include "support/writers/zone_writers.h"

namespace {

using test_support::CameraKeySpec;
using test_support::LayoutRect;

constexpr uint32_t kPanelColour = 0xC0202830;
constexpr uint32_t kBarColour = 0xFF101418;
constexpr uint32_t kButtonColour = 0xFF506070;
constexpr uint32_t kCaptionColour = 0xFFE0E0E0;
constexpr float kSpot = 4080.0f;

std::vector<uint8_t> SelectionLayout() {
    test_support::LayoutWriter w;
    const LayoutRect button{0, 0, 110, 30};
    w.Panel(kSelSelectionView, 0, -1, LayoutRect{0, 0, 1024, 768}, 0, 6, 0)
        .Panel(kSelTopBar, 0, -1, LayoutRect{0, 0, 1024, 66}, kBarColour, 6, 0)
        .Panel(kSelBottomBar, 0, -1, LayoutRect{0, 702, 1024, 66}, kBarColour, 6, 0)
        .Button(kSelCreate, 0, -1, button, kButtonColour, "Create")
        .Button(kSelStart, 0, -1, button, kButtonColour, "Start")
        .Button(kSelBack, 0, -1, button, kButtonColour, "Back")
        .Button(kSelDeselect, 0, -1, button, kButtonColour, "Others")
        .Button(kSelDelete, 0, -1, button, kButtonColour, "Delete")
        .Button(kSelCancelDelete, 0, -1, button, kButtonColour, "Keep")
        .Panel(kSelCreateFrame, 0, -1, LayoutRect{0, 600, 120, 40}, 0, 6, 0)
        .Panel(kSelCharacterPanel, 0, -1, LayoutRect{0, 0, 220, 260}, kPanelColour)
        .Text(kSelInfoName, kSelCharacterPanel, LayoutRect{10, 10, 200, 18}, "", kCaptionColour)
        .Text(kSelInfoClass, kSelCharacterPanel, LayoutRect{10, 32, 200, 18}, "", kCaptionColour)
        .Text(kSelInfoLevel, kSelCharacterPanel, LayoutRect{10, 54, 200, 18}, "", kCaptionColour)
        .Text(kSelInfoExperience, kSelCharacterPanel, LayoutRect{10, 76, 200, 18}, "", kCaptionColour)
        .Text(kSelInfoMoney, kSelCharacterPanel, LayoutRect{10, 98, 200, 18}, "", kCaptionColour);
    for (int a = 0; a < kShownAttributes; ++a)
        w.Text(kSelInfoAttribute0 + 2 * a, kSelCharacterPanel, LayoutRect{10, 120 + 22 * a, 200, 18}, "",
               kCaptionColour);
    w.Panel(kSelCreationView, 0, -1, LayoutRect{0, 0, 1024, 768}, 0, 6, 0)
        .Button(kSelLeaveCreation, kSelCreationView, -1, button, kButtonColour, "Back")
        .Panel(kSelClassPanel, 0, -1, LayoutRect{0, 0, 240, 300}, kPanelColour)
        .Edit(kSelNameBox, kSelClassPanel, LayoutRect{10, 10, 200, 22}, 14, {}, 0, 0xFFFFFFFF, -1, 1,
              0xFF000000)
        .Text(kSelHairStyleText, kSelClassPanel, LayoutRect{60, 50, 60, 18}, "", kCaptionColour)
        .Button(kSelHairStylePrev, kSelClassPanel, -1, LayoutRect{10, 50, 40, 20}, kButtonColour, "<")
        .Button(kSelHairStyleNext, kSelClassPanel, -1, LayoutRect{130, 50, 40, 20}, kButtonColour, ">")
        .Text(kSelHairColourText, kSelClassPanel, LayoutRect{60, 80, 60, 18}, "", kCaptionColour)
        .Button(kSelHairColourPrev, kSelClassPanel, -1, LayoutRect{10, 80, 40, 20}, kButtonColour, "<")
        .Button(kSelHairColourNext, kSelClassPanel, -1, LayoutRect{130, 80, 40, 20}, kButtonColour, ">")
        .Text(kSelFaceText, kSelClassPanel, LayoutRect{60, 110, 60, 18}, "", kCaptionColour)
        .Button(kSelFacePrev, kSelClassPanel, -1, LayoutRect{10, 110, 40, 20}, kButtonColour, "<")
        .Button(kSelFaceNext, kSelClassPanel, -1, LayoutRect{130, 110, 40, 20}, kButtonColour, ">")
        .Button(kSelCreateCharacter, 0, -1, button, kButtonColour, "Create")
        .Button(kSelResetCreation, 0, -1, button, kButtonColour, "Again");
    for (int c = 0; c < kClassModels; ++c)
        w.ListBox(kSelClassInfo0 + c, 0, -1, 32, 8, LayoutRect{20, 100, 300, 200});
    for (int id = kSelTurnLeft; id <= kSelCloseUpOff; ++id)
        w.Button(id, 0, -1, LayoutRect{0, 0, 40, 30}, kButtonColour, id >= kSelCloseUpOn ? "View" : "*");
    w.Panel(kSelOptionPanel, 0, -1, LayoutRect{0, 0, 260, 120}, kPanelColour)
        .Button(kSelOption0, kSelOptionPanel, -1, LayoutRect{10, 60, 110, 30}, kButtonColour, "Plain")
        .Button(kSelOption1, kSelOptionPanel, -1, LayoutRect{140, 60, 110, 30}, kButtonColour, "Guided")
        .Button(kSelOptionClose, kSelOptionPanel, -1, LayoutRect{230, 5, 25, 20}, kButtonColour, "x")
        .Panel(kSelDeletePanel, 0, -1, LayoutRect{0, 0, 260, 140}, kPanelColour)
        .Text(kSelDeleteNumberText, kSelDeletePanel, LayoutRect{10, 10, 240, 18}, "", kCaptionColour)
        .Edit(kSelDeleteNumberBox, kSelDeletePanel, LayoutRect{10, 40, 240, 22}, 12, {}, 0, 0xFFFFFFFF, -1, 1,
              0xFF000000)
        .Button(kSelDeleteOk, kSelDeletePanel, -1, LayoutRect{10, 90, 110, 30}, kButtonColour, "Delete")
        .Button(kSelDeleteCancel, kSelDeletePanel, -1, LayoutRect{140, 90, 110, 30}, kButtonColour, "Keep")
        .Panel(kSelPinPanel, 0, -1, LayoutRect{0, 0, 250, 230}, kPanelColour)
        .Text(kSelPinCaption, kSelPinPanel, LayoutRect{10, 8, 230, 18}, "PIN", kCaptionColour)
        .Text(kSelPinMask, kSelPinPanel, LayoutRect{10, 30, 230, 18}, "", kCaptionColour)
        .Button(kSelPinClear, kSelPinPanel, -1, LayoutRect{10, 190, 110, 30}, kButtonColour, "Clear")
        .Button(kSelPinChange, kSelPinPanel, -1, LayoutRect{130, 190, 110, 30}, kButtonColour, "Change");
    for (int d = 0; d < 10; ++d)
        w.Button(kSelPinDigit0 + d, kSelPinPanel, -1,
                 LayoutRect{10 + 46 * (d % 5), 60 + 60 * (d / 5), 40, 50}, kButtonColour, "");
    w.Panel(kSelRenamePanel, 0, -1, LayoutRect{0, 0, 260, 100}, kPanelColour)
        .Edit(kSelRenameBox, kSelRenamePanel, LayoutRect{10, 10, 240, 22}, 14, {}, 0, 0xFFFFFFFF, -1, 1,
              0xFF000000)
        .Button(kSelRenameOk, kSelRenamePanel, -1, LayoutRect{10, 50, 110, 30}, kButtonColour, "Rename")
        .Button(kSelRenameCancel, kSelRenamePanel, -1, LayoutRect{140, 50, 110, 30}, kButtonColour, "Cancel");
    for (int id : {kSelStoryCover, kSelStoryAbove, kSelStoryBelow, kSelStoryBlack})
        w.Panel(id, 0, -1, LayoutRect{0, 0, 1024, 768}, 0xFF000000, 6, 0);
    for (int b = 0; b < 4; ++b)
        w.Panel(kSelStoryBand0 + b, 0, -1, LayoutRect{0, 0, 1024, 512}, 0xFF303848, 6, 0);
    w.ListBox(kSelStoryList, 0, -1, 64, 32, LayoutRect{0, 768, 600, 400});
    return w.Bytes();
}

// Six class models in an arc behind the spot the chosen one walks to, the three characters in a
// row in front of it.
std::vector<uint8_t> ModelPlaces() {
    std::vector<SelPosition> places;
    for (int c = 0; c < kClassModels; ++c)
        places.push_back({kSpot - 5.0f + 2.0f * static_cast<float>(c), kSpot + 6.0f, 3.14159f});
    for (int b = 0; b < 3; ++b)
        places.push_back({kSpot - 2.0f + 2.0f * static_cast<float>(b), kSpot, 3.14159f});
    std::vector<uint8_t> bytes(places.size() * sizeof(SelPosition));
    std::memcpy(bytes.data(), places.data(), bytes.size());
    return bytes;
}

// A view of the point (x, y, z) from the south, a little above it: the characters face south, and
// the eye stays above the ground. The views hold for ten minutes, while the player chooses (once a
// path ends the orbit camera takes over, ten units out).
std::vector<uint8_t> LookAt(float x, float y, float z, float distance, float pitch,
                            uint32_t hold_ms = 600000) {
    const CameraKeySpec key{0, 2, x, y, z, 1.5707964f, pitch, distance};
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
        !WriteFileBytes(folder, "UI/CreateCamAction.bin", LookAt(kSpot, 1.8f, kSpot + 6.0f, 7.0f, -0.12f)) ||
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

// The zone the models stand in: flat grass without placed objects, written before the zone
// checksums are listed.
bool WriteSelectionGround(const std::filesystem::path& folder) {
    using test_support::WriteFileBytes;
    constexpr int kZone = static_cast<int>(kSpot) / 256;
    const std::string stem = test_support::ZoneStem(0, kZone, kZone);
    test_support::AkmSpec akm;
    akm.name = "Sample Gate";
    akm.zone_x = akm.zone_z = static_cast<uint8_t>(kZone);
    // The models stand at 0.93.
    akm.height = [](int, int) { return int16_t{9}; };
    const auto flat = [](int, int) { return uint16_t{0}; };
    const auto stage = [](int, int) { return uint16_t{9}; };
    const auto texture = [](uint32_t edge, uint32_t argb) {
        return test_support::MakeJitDxt('3', '1', edge, edge,
                                        test_support::SolidDxtBlocks('1', edge, edge, argb));
    };
    return WriteFileBytes(folder, stem + ".akm", test_support::AkmFile(akm)) &&
           WriteFileBytes(folder, stem + ".hgt", test_support::GridFile(stage)) &&
           WriteFileBytes(folder, stem + ".att", test_support::GridFile(flat)) &&
           WriteFileBytes(folder, stem + ".dat", test_support::MapObjectFile(kZone, kZone, {})) &&
           WriteFileBytes(folder, stem + ".jit", texture(256, 0xFF4A7A3A)) &&
           WriteFileBytes(folder, "Env/MM" + stem.substr(4) + ".jit", texture(256, 0xFF5A8A4A)) &&
           WriteFileBytes(folder, "Env/S" + stem.substr(4) + ".jit", texture(512, 0xFFA0A0A0)) &&
           WriteFileBytes(folder, "Env/S" + stem.substr(4) + ".clr",
                          test_support::LightMapFile([](int, int) { return uint16_t{0x8410}; }));
}

}  // namespace

// After the layouts part, whose control-name table it leaves as it is.
VEYL_SAMPLE_DATA_PART("character selection", 21, WriteSelectionFiles);
VEYL_SAMPLE_DATA_PART("character selection ground", 71, WriteSelectionGround);
