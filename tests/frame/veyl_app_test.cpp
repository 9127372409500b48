#include "frame/veyl_app.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "base/log.h"
#include "base/options.h"
#include "environment/terrain_settings.h"
#include "platform/window/message_queue.h"
#include "render/texture_manager.h"
#include "support/temp_folder.h"

namespace {

// Stands in for the real computer, so that window sizes and memory classes come out the same
// wherever the tests run.
class FixedMachine : public MachineFacts {
public:
    uint64_t TotalPhysicalMemoryKB() override { return memory_kb; }
    // The 1920 by 1080 given here is the window size expected when the resolution option asks for
    // the desktop.
    bool QueryDesktopDisplay(platform::DesktopDisplayMode* mode) override {
        *mode = {1920, 1080, 32, 60};
        return true;
    }
    uint64_t memory_kb = 4000000;
};

// One amount from inside each class used below: 500000 is under the 990000 where class 1 starts,
// 1100000 lies between 990000 and 1200000, and 4000000 is above the 2200000 where class 4 starts.
constexpr uint64_t kClass0 = 500000;
constexpr uint64_t kClass1 = 1100000;
constexpr uint64_t kClass4 = 4000000;

// All 38 lines in order with their defaults, except the values given.
std::string ConfigText(const std::map<std::string, int>& values = {}) {
    std::string text;
    GameOptions defaults;
    // The order of the key table is the order of the lines, and the reader depends on it: a line
    // whose name is not the expected one ends the reading. A key in `values` that the table lacks
    // is ignored, so a misspelt key would quietly test the defaults.
    for (const auto& option : kConfigOptionKeys) {
        auto found = values.find(option.key);
        int value = found != values.end() ? found->second : defaults.*option.member;
        text += "[" + std::string(option.key) + "] " + std::to_string(value) + "\n";
    }
    return text;
}

// The text with line `number` (1-based) replaced.
std::string WithLine(std::string text, int number, const std::string& line) {
    size_t begin = 0;
    // `number` has to be an existing line. When no further line end is found, npos + 1 becomes 0
    // and the search starts again at the top.
    for (int i = 1; i < number; ++i) begin = text.find('\n', begin) + 1;
    size_t end = text.find('\n', begin);
    // The line end itself stays, because `end` is the position of the newline.
    return text.replace(begin, end - begin, line);
}

bool SameOptions(const GameOptions& a, const GameOptions& b) {
    // Comparing bytes covers a newly added option without a change here, but it needs a
    // GameOptions that has no padding between its members.
    return std::memcmp(&a, &b, sizeof(GameOptions)) == 0;
}

struct ConfigCase {
    const char* name;
    std::optional<std::string> file;  // nullopt: no config.txt
    uint64_t memory_kb;
    // Null when the options are expected to equal the defaults.
    std::function<void(GameOptions&)> expected_options;  // changes from the defaults
    int width, height, full_screen, aspect, memory_class, slots;
};

class VeylAppConfig : public ::testing::Test {
protected:
    // Also called by the table test before each row, since one application's results would
    // otherwise be taken for those of the next.
    void SetUp() override {
        g_Options = GameOptions{};
        g_nCharacterSlots = 210;
        g_nShadowAtStart = 0;
        g_nBlurEffectAtStart = 0;
        g_DesktopDisplay = {};
        SetMachineFacts(&machine_);
        ResetTerrainSettings();
    }
    void TearDown() override {
        // The installed pointer refers to a member of this fixture, so it has to be withdrawn
        // before the fixture is destroyed.
        SetMachineFacts(nullptr);
        ResetTerrainSettings();
    }
    // Every application built from a config file applies the terrain settings.
    static void ResetTerrainSettings() {
        g_nDetailDistance = 20;
        g_nFarDistance = 90;
        g_nObjectDistance = 20;
        g_nTerrainDetail = 0;
    }

    FixedMachine machine_;
    test_support::TempProgramFolder folder_;
};

}  // namespace

TEST_F(VeylAppConfig, OptionsScreenAndMemoryFollowTheFile) {
    const std::string defaults = ConfigText();
    // The numbers at the end of a row are width, height, full screen, aspect, memory class and
    // slots. Without a file the class stays 0 and the slots 210 although the machine has class 4
    // memory, while an empty file is enough to have memory measured. The Resolution option keeps
    // the raw number and just the window size is derived from its low 8 bits: 0x10C gives 12 and
    // so 2560 by 1600, and 13 or 27 give 800 by 600.
    const ConfigCase cases[] = {
        {"absent: defaults, nothing derived", std::nullopt, kClass4, nullptr, 800, 600, 0, 1, 0, 210},
        {"empty file: memory still measured", "", kClass1, nullptr, 800, 600, 0, 1, 1, 180},
        {"defaults written out", defaults, kClass4, nullptr, 800, 600, 0, 1, 4, 210},
        {"clamps", ConfigText({{"Effect", 7}, {"Reflection", 9}, {"MailNotice", 5}, {"Bright", 1000}}),
         kClass4,
         [](GameOptions& o) {
             // Effect 7 and MailNotice 5 are not listed because their clamped values equal the
             // defaults.
             o.Reflection = 3;
             o.Bright = kBrightHighest;
         },
         800, 600, 0, 1, 4, 210},
        {"a black brightness is raised to the lowest", ConfigText({{"Bright", 0}}), kClass4,
         [](GameOptions& o) { o.Bright = kBrightLowest; }, 800, 600, 0, 1, 4, 210},
        {"no lower clamp on Reflection", ConfigText({{"Effect", -4}, {"Reflection", -2}, {"MailNotice", -1}}),
         kClass4,
         [](GameOptions& o) {
             o.Effect = 0;
             o.Reflection = -2;
             o.MailNotice = 0;
         },
         800, 600, 0, 1, 4, 210},
        {"resolution 13 wraps", ConfigText({{"Resolution", 13}}), kClass4,
         [](GameOptions& o) { o.Resolution = 13; }, 800, 600, 0, 1, 4, 210},
        {"resolution 27 is above 26", ConfigText({{"Resolution", 27}}), kClass4,
         [](GameOptions& o) { o.Resolution = 27; }, 800, 600, 0, 1, 4, 210},
        {"resolution 6 is wide", ConfigText({{"Resolution", 6}, {"FullScreen", 1}}), kClass4,
         [](GameOptions& o) { o.Resolution = 6, o.FullScreen = 1; }, 1440, 900, 1, 7, 4, 210},
        {"resolution 5 is not wide", ConfigText({{"Resolution", 5}}), kClass4,
         [](GameOptions& o) { o.Resolution = 5; }, 1280, 1024, 0, 1, 4, 210},
        {"only the low 8 bits count", ConfigText({{"Resolution", 0x10C}, {"FullScreen", 0x100}}), kClass4,
         [](GameOptions& o) { o.Resolution = 0x10C, o.FullScreen = 0x100; }, 2560, 1600, 0, 7, 4, 210},
        {"255 asks for the desktop", ConfigText({{"Resolution", 255}}), kClass4,
         [](GameOptions& o) { o.Resolution = 255; }, 1920, 1080, 1, 7, 4, 210},
        {"MaxHuman below -1 keeps 210", ConfigText({{"MaxHuman", -5}}), kClass4,
         [](GameOptions& o) { o.MaxHuman = -5; }, 800, 600, 0, 1, 4, 210},
        {"MaxHuman 9, class 4", ConfigText({{"MaxHuman", 9}}), kClass4,
         [](GameOptions& o) { o.MaxHuman = 9; }, 800, 600, 0, 1, 4, 300},
        {"MaxHuman 9, class 1", ConfigText({{"MaxHuman", 9}}), kClass1,
         [](GameOptions& o) { o.MaxHuman = 9; }, 800, 600, 0, 1, 1, 180},
        {"MaxHuman 9, class 0", ConfigText({{"MaxHuman", 9}}), kClass0,
         [](GameOptions& o) { o.MaxHuman = 9; }, 800, 600, 0, 1, 0, 120},
        {"MaxHuman 1, class 1 stays", ConfigText({{"MaxHuman", 1}}), kClass1,
         [](GameOptions& o) { o.MaxHuman = 1; }, 800, 600, 0, 1, 1, 150},
        {"misnamed line 5 ends the reading",
         WithLine(ConfigText({{"Version", 3}, {"Bright", 70}, {"Shadow", 4}, {"MegaPhone", 0}}), 5,
                  "[Blur] 3"),
         kClass4,
         [](GameOptions& o) {
             // Lines before the misnamed one keep their effect, whereas the Shadow and MegaPhone
             // values given in the file must not arrive.
             o.Version = 3;
             o.Bright = 70;
         },
         800, 600, 0, 1, 4, 210},
        {"garbage value ends the reading",
         WithLine(ConfigText({{"Version", 2}, {"Shadow", 4}}), 3, "[Bright] abc"), kClass4,
         [](GameOptions& o) { o.Version = 2; }, 800, 600, 0, 1, 4, 210},
        {"lines in another order", "[Resolution] 2\n[Version] 1\n" + defaults, kClass4, nullptr, 800, 600, 0,
         1, 4, 210},
        {"a blank first line", "\n" + ConfigText({{"Version", 1}}), kClass4, nullptr, 800, 600, 0, 1, 4, 210},
        {"overlong white space and an oversized number",
         WithLine(WithLine(ConfigText({{"Shadow", 2}}), 2, "[Resolution]" + std::string(100000, ' ') + "2"),
                  3, "[Bright] " + std::string(5000, '9')),
         kClass4,
         [](GameOptions& o) {
             // An oversized number, unlike a garbage one, does not end the reading: Bright
             // finishes at its default and the later Shadow line still counts.
             o.Resolution = 2;
             o.Shadow = 2;
         },
         1024, 768, 0, 1, 4, 210},
        {"CR LF line ends, no final line end",
         [] {
             std::string text = ConfigText({{"MegaPhone", 0}});
             std::string crlf;
             for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
             // Drops the last CR LF, so the final line is ended by the end of the file.
             crlf.resize(crlf.size() - 2);
             return crlf;
         }(),
         kClass4, [](GameOptions& o) { o.MegaPhone = 0; }, 800, 600, 0, 1, 4, 210},
        {"binary junk", std::string("\0\xff[\x01Version]\0 7", 15), kClass4, nullptr, 800, 600, 0, 1, 4, 210},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Removes the file of the previous row, which a row without a file would otherwise read.
        std::filesystem::remove(folder_.Path() / "config.txt");
        if (c.file) folder_.WriteText("config.txt", *c.file);
        machine_.memory_kb = c.memory_kb;
        VeylApp app;
        // Starts from the defaults, so an option that changes without being listed in the row
        // fails the comparison too.
        GameOptions expected;
        if (c.expected_options) c.expected_options(expected);
        EXPECT_TRUE(SameOptions(g_Options, expected));
        EXPECT_EQ(app.m_nScreenWidth, c.width);
        EXPECT_EQ(app.m_nScreenHeight, c.height);
        EXPECT_EQ(app.m_bFullScreen, c.full_screen);
        EXPECT_EQ(app.m_byAspect, c.aspect);
        EXPECT_EQ(app.m_byMemoryClass, c.memory_class);
        EXPECT_EQ(g_nCharacterSlots, c.slots);
        EXPECT_EQ(g_pApp, &app);
    }
}

TEST_F(VeylAppConfig, StartCopiesAndDesktopModeAreTakenOnlyFromAReadFile) {
    {
        VeylApp app;
        EXPECT_EQ(g_nShadowAtStart, 0);
        EXPECT_EQ(g_nBlurEffectAtStart, 0);
    }
    // The low 8 bits of -1 are 255, the number that asks for the desktop.
    folder_.WriteText("config.txt", ConfigText({{"Resolution", -1}, {"BlurEffect", 2}, {"Shadow", 3}}));
    VeylApp app;
    EXPECT_EQ(g_nShadowAtStart, 3);
    EXPECT_EQ(g_nBlurEffectAtStart, 2);
    EXPECT_EQ(g_DesktopDisplay.width, 1920);
    EXPECT_EQ(g_DesktopDisplay.height, 1080);
    EXPECT_EQ(g_DesktopDisplay.bits_per_pixel, 32);
    EXPECT_EQ(g_DesktopDisplay.refresh_rate, 60);
}

TEST_F(VeylAppConfig, TerrainSettingsAreAppliedFromTheFileAndTheZoneLightsReset) {
    // Any value that differs from the unset state will do; the application below must clear it
    // even though there is no file yet.
    g_ZoneLights[5].dwFogColor = 0x10203040;
    {
        VeylApp app;
        EXPECT_EQ(g_nFarDistance, 90);
        EXPECT_TRUE(IsZoneLightUnset(g_ZoneLights[5]));
    }
    folder_.WriteText("config.txt", ConfigText({{"FieldDistance", 3}, {"ObjectDistance", 1}, {"Tile", 2}}));
    VeylApp app;
    EXPECT_EQ(g_nDetailDistance, 35);
    EXPECT_EQ(g_nFarDistance, 130);
    EXPECT_EQ(g_nObjectDistance, 24);
    EXPECT_EQ(g_nTerrainDetail, 2);
}

TEST_F(VeylAppConfig, EachApplicationOpensTheLogWithABannerAndClosesIt) {
    const std::string banner = std::string(74, '-') + "\r\n>>> Logging System turn on.\r\n";
    {
        VeylApp first;
        // Writing succeeds while an application lives, and gives -1 once its destructor has closed
        // the log.
        EXPECT_EQ(WriteLog("%s\r\n", "running"), 0);
    }
    EXPECT_EQ(WriteLog("after\r\n"), -1);
    EXPECT_EQ(g_pApp, nullptr);
    { VeylApp second; }
    // The second application appends its banner to the existing log, and the line written between
    // the two applications is absent.
    EXPECT_EQ(folder_.ReadText("VeylClient.log"), banner + "running\r\n" + banner);
}

// Tests the last value before and the first value of each class. The final entry is 2 to the power
// 32, which would become 0, and so class 0, if the amount were cut to 32 bits.
TEST(MemoryClass, BoundariesBelongToTheClassThatStartsThere) {
    const struct {
        uint64_t kb;
        int memory_class;
    } cases[] = {
        {0, 0},       {989999, 0},  {990000, 1},  {990001, 1},  {1199999, 1},        {1200000, 2},
        {1599999, 2}, {1600000, 3}, {2199999, 3}, {2200000, 4}, {0x100000000ull, 4},
    };
    for (const auto& c : cases) EXPECT_EQ(MemoryClassForKB(c.kb), c.memory_class) << c.kb;
}

TEST_F(VeylAppConfig, ALostConnectionTakesTheOrdinaryClosePathOfTheCurrentSocketMessage) {
    // Empties the queue first, so that the message taken out below is the one posted by
    // OnConnectionLost.
    platform::ResetMessageQueue();
    VeylApp app;
    app.m_hWnd = platform::CreateMessageWindow(&platform::DefWindowProc);
    for (uint8_t toggle : {0, 1}) {
        app.m_bySocketToggle = toggle;
        app.OnConnectionLost();
        MSG msg{};
        ASSERT_TRUE(platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.hwnd, app.m_hWnd);
        // The toggle selects which of two socket messages is current, and the loss has to be
        // reported through that one.
        EXPECT_EQ(msg.message, toggle == 0 ? 0x464u : 0x463u);
        // Winsock's asynchronous notifications carry the event in the low word of lParam, so a
        // handler sees this as a normal close.
        EXPECT_EQ(LOWORD(msg.lParam), FD_CLOSE);
    }
    platform::ResetMessageQueue();
}
