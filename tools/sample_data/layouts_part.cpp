// The interface layouts of the sample folder: the control-name table and the login scene's layout
// of the chosen edition (its account form, logo, server, channel-group and channel panels and
// buttons) in the sample's interface skin.
#include <string>
#include <utility>
#include <vector>

#include "sample_data.h"
#include "support/writers.h"
#include "support/writers/interface_skin_writers.h"
#include "support/writers/layout_writers.h"

namespace {

using test_support::LayoutRect;

// Writes two files for the login scene: UI/RC.bin, which maps control names to numbers, and the
// edition's layout, which places the controls carrying those numbers. Nothing but the literal ids
// ties the two together, so a renumbered control must change in both. Controls gather in one
// LayoutWriter in drawing order, and its bytes are saved after the last is added. A failed write
// ends the work with false.
constexpr uint32_t kFieldColour = 0xFF000000;
constexpr uint32_t kCaptionColour = 0xFFE0E0E0;

bool WriteLayouts(const std::filesystem::path& folder) {
    // Each number is the id of a control added below: LOGIN_OK is 23, the "Sign in" button on form
    // 17. Texts 34 and 60 and the two field frames have no entry here.
    const std::vector<std::pair<std::string, int32_t>> names = {
        {"LOGIN_FORM", 17},     {"LOGIN_ID_CAPTION", 18}, {"LOGIN_PW_CAPTION", 19}, {"LOGIN_ID", 20},
        {"LOGIN_PW", 21},       {"LOGIN_OK", 23},         {"LOGIN_EXIT", 24},       {"LOGIN_WEB", 25},
        {"LOGIN_BACKDROP", 27}, {"LOGIN_TOP_BAR", 29},    {"LOGIN_BOTTOM_BAR", 30}, {"LOGIN_BACK", 31},
        {"SERVER_PANEL", 37},   {"SERVER_LIST", 38},      {"SERVER_CAPTION", 39},   {"CHANNEL_LIST", 40},
        {"CHANNEL_PANEL", 43},  {"LOGIN_REMEMBER", 26},   {"LOGIN_LOGO", 28},       {"GROUP_PANEL", 46},
        {"GROUP_LIST", 49},     {"GROUP_OK", 50},         {"CHANNEL_OK", 51},
    };
    if (!test_support::WriteFileBytes(folder, "UI/RC.bin", test_support::ResourceTableFile(names)))
        return false;

    // Windows are frame panels of the skin, buttons the skin's buttons, captions outlined.
    using test_support::kSkinButtonImage;
    using test_support::kSkinWindowImage;
    constexpr uint32_t kWhite = 0xFFFFFFFF;
    constexpr uint32_t kButtonText = 0xFFF0E6C8;
    constexpr int32_t kOutlined = 3;
    test_support::LayoutWriter login;
    // Appends to the same writer as the chained calls, so the place of each call decides the
    // button's depth.
    const auto button = [&](int32_t id, int32_t parent, LayoutRect r, const char* caption) {
        login.Button(id, parent, kSkinButtonImage, r, kWhite, caption, 0, {}, 0, kButtonText);
    };
    // A control earlier in the file draws above the later ones: the buttons before the bars, the
    // fields' edits before their frames.
    login.Panel(27, 0, -1, LayoutRect{0, 0, 1024, 768}, 0xFF000000, 6, 0);
    // Both buttons lie on the bottom bar (y 736 to 762 within 728 to 768), so they must come
    // before panel 30.
    button(24, 0, LayoutRect{924, 736, 90, 26}, "Exit");
    button(25, 0, LayoutRect{824, 736, 90, 26}, "Home page");
    // Parent 0 means top level; a child's rectangle counts from its parent's corner. The panel is
    // centred: (1024 - 200) / 2 = 412.
    login.Panel3(37, 0, kSkinWindowImage, LayoutRect{412, 200, 200, 320}, kWhite, 6, 1, 0x01)
        .Text(39, 37, LayoutRect{0, 8, 200, 20}, "Servers", kCaptionColour, -1, 0, 0, kOutlined, 1)
        .ListBox(38, 37, -1, 16, 10, LayoutRect{10, 36, 180, 270})
        .Panel(28, 0, test_support::kSkinPlateImage, LayoutRect{362, 60, 300, 100}, kWhite, 6, 0)
        .Text(60, 28, LayoutRect{0, 40, 300, 20}, "Veyl", 0xFFF0D890, -1, 0, 0, kOutlined, 1)
        .Panel3(46, 0, kSkinWindowImage, LayoutRect{412, 200, 200, 200}, kWhite, 6, 1, 0x01)
        .ListBox(49, 46, -1, 5, 5, LayoutRect{10, 10, 180, 150});
    button(50, 46, LayoutRect{57, 166, 85, 26}, "Choose");
    // Starts at y 400, just where the group panel ends (200 + 200), so the two can show together
    // without overlapping.
    login.Panel3(43, 0, kSkinWindowImage, LayoutRect{412, 400, 200, 200}, kWhite, 6, 1, 0x01)
        .ListBox(40, 43, -1, 25, 5, LayoutRect{10, 10, 180, 150});
    button(51, 43, LayoutRect{57, 166, 85, 26}, "Enter");
    // Each field frame surrounds its edit by 4 units at the sides and 2 above and below: the edit
    // at (100, 20), 180 by 22, gets a frame at (96, 18), 188 by 26.
    login.Panel3(17, 0, kSkinWindowImage, LayoutRect{362, 300, 300, 170}, kWhite, 6, 1, 0x01)
        .Text(18, 17, LayoutRect{10, 20, 90, 20}, "Account", kCaptionColour, -1, 0, 0, kOutlined)
        .Text(19, 17, LayoutRect{10, 55, 90, 20}, "Password", kCaptionColour, -1, 0, 0, kOutlined)
        .Edit(20, 17, LayoutRect{100, 20, 180, 22}, 20, {}, 0, 0xFFFFFFFF, -1, 0, kFieldColour)
        .Edit(21, 17, LayoutRect{100, 55, 180, 22}, 20, {}, 1, 0xFFFFFFFF, -1, 0, kFieldColour)
        .Panel(0x2000001, 17, test_support::kSkinFieldImage, LayoutRect{96, 18, 188, 26}, kWhite, 6, 0)
        .Panel(0x2000002, 17, test_support::kSkinFieldImage, LayoutRect{96, 53, 188, 26}, kWhite, 6, 0);
    button(23, 17, LayoutRect{100, 100, 85, 26}, "Sign in");
    // Called directly because the helper above fixes the larger button image.
    login.Button(26, 17, test_support::kSkinSmallButtonImage, LayoutRect{10, 104, 18, 18}, kWhite, "");
    login.Text(34, 17, LayoutRect{32, 104, 60, 18}, "Remember", kCaptionColour, -1, 0, 0, kOutlined);
    button(31, 17, LayoutRect{195, 100, 85, 26}, "Back");
    login.Panel(29, 0, test_support::kSkinBarImage, LayoutRect{0, 0, 1024, 40}, kWhite, 6, 0)
        .Panel(30, 0, test_support::kSkinBarImage, LayoutRect{0, 728, 1024, 40}, kWhite, 6, 0);
    // Edition 3 gives UI/LoginScene3.bin; the name table has no edition in its name.
    const std::string name = "UI/LoginScene" + std::to_string(sample_data::Options().edition) + ".bin";
    return test_support::WriteFileBytes(folder, name, login.Bytes());
}

// After the tables part, whose empty control-name table this one replaces.
VEYL_SAMPLE_DATA_PART("layouts", 20, WriteLayouts);

}  // namespace
