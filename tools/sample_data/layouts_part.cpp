// The interface layouts of the sample folder: the control-name table and the login scene's layout
// of the chosen edition (its account form, logo, server, channel-group and channel panels and
// buttons), drawn as plain coloured panels since the sample folder has no interface pictures for them.
#include <string>
#include <utility>
#include <vector>

#include "sample_data.h"
#include "support/writers.h"
#include "support/writers/layout_writers.h"

namespace {

using test_support::LayoutRect;

constexpr uint32_t kPanelColour = 0xC0202830;
constexpr uint32_t kBarColour = 0xFF101418;
constexpr uint32_t kFieldColour = 0xFF000000;
constexpr uint32_t kButtonColour = 0xFF506070;
constexpr uint32_t kCaptionColour = 0xFFE0E0E0;

bool WriteLayouts(const std::filesystem::path& folder) {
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

    test_support::LayoutWriter login;
    login.Panel(27, 0, -1, LayoutRect{0, 0, 1024, 768}, 0xFF000000, 6, 0)
        .Panel(29, 0, -1, LayoutRect{0, 0, 1024, 40}, kBarColour, 6, 0)
        .Panel(30, 0, -1, LayoutRect{0, 728, 1024, 40}, kBarColour, 6, 0)
        .Panel(37, 0, -1, LayoutRect{412, 200, 200, 320}, kPanelColour, 6, 1, 0x01)
        .Text(39, 37, LayoutRect{0, 8, 200, 20}, "Servers", kCaptionColour, -1, 0, 0, 0, 1)
        .ListBox(38, 37, -1, 16, 10, LayoutRect{10, 36, 180, 270})
        .Panel(28, 0, -1, LayoutRect{362, 60, 300, 100}, kPanelColour, 6, 0)
        .Text(60, 28, LayoutRect{0, 40, 300, 20}, "Veyl", kCaptionColour, -1, 0, 0, 0, 1)
        .Panel(46, 0, -1, LayoutRect{412, 200, 200, 200}, kPanelColour, 6, 1, 0x01)
        .ListBox(49, 46, -1, 5, 5, LayoutRect{10, 10, 180, 150})
        .Button(50, 46, -1, LayoutRect{57, 166, 85, 26}, kButtonColour, "Choose")
        .Panel(43, 0, -1, LayoutRect{412, 400, 200, 200}, kPanelColour, 6, 1, 0x01)
        .ListBox(40, 43, -1, 25, 5, LayoutRect{10, 10, 180, 150})
        .Button(51, 43, -1, LayoutRect{57, 166, 85, 26}, kButtonColour, "Enter")
        .Panel(17, 0, -1, LayoutRect{362, 300, 300, 170}, kPanelColour, 6, 1, 0x01)
        .Text(18, 17, LayoutRect{10, 20, 90, 20}, "Account", kCaptionColour)
        .Text(19, 17, LayoutRect{10, 55, 90, 20}, "Password", kCaptionColour)
        .Edit(20, 17, LayoutRect{100, 20, 180, 22}, 20, {}, 0, 0xFFFFFFFF, -1, 1, kFieldColour)
        .Edit(21, 17, LayoutRect{100, 55, 180, 22}, 20, {}, 1, 0xFFFFFFFF, -1, 1, kFieldColour)
        .Button(23, 17, -1, LayoutRect{100, 100, 85, 26}, kButtonColour, "Sign in")
        .Button(26, 17, -1, LayoutRect{10, 104, 18, 18}, kButtonColour, "")
        .Text(34, 17, LayoutRect{32, 104, 60, 18}, "Remember", kCaptionColour)
        .Button(31, 17, -1, LayoutRect{195, 100, 85, 26}, kButtonColour, "Back")
        .Button(24, 0, -1, LayoutRect{924, 736, 90, 26}, kButtonColour, "Exit")
        .Button(25, 0, -1, LayoutRect{824, 736, 90, 26}, kButtonColour, "Home page");
    const std::string name = "UI/LoginScene" + std::to_string(sample_data::Options().edition) + ".bin";
    return test_support::WriteFileBytes(folder, name, login.Bytes());
}

// After the tables part, whose empty control-name table this one replaces.
VEYL_SAMPLE_DATA_PART("layouts", 20, WriteLayouts);

}  // namespace
