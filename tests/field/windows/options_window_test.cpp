// The options window over the full interface: "config.txt" written line by line in the start-up
// reader's order (and read back by it, with LF or CR LF line ends), kept as it was by the defaults
// button and by a folder that cannot be written, the resolution list's extra row, the view
// distances that follow each other, the sliders and their limits, and the notices of the choices.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/fmod_manager.h"
#include "base/options.h"
#include "data/strdef_table.h"
#include "field/core/interface_build_fixture.h"
#include "ui/sbutton.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_panel.h"
#include "ui/sscroll_bar.h"
#include "ui/stext.h"

namespace field_windows_test {
namespace {

constexpr int kMusicSlider = 11652;
constexpr int kSoundSlider = 11655;
constexpr int kResolutionList = 11650;
constexpr int kFieldDistanceList = 11620;
constexpr int kObjectDistanceList = 11625;
constexpr int kMaxHumanList = 11661;

// The keys in the order the start-up reader expects them.
constexpr const char* kKeys[kConfigOptionCount] = {
    "Version",         "Resolution",    "Bright",         "FullScreen",   "BlurEffect",  "Reflection",
    "MeshDetail",      "FieldDistance", "ObjectDistance", "Shadow",       "Music",       "3DSound",
    "SoundVolume",     "Mouse",         "MouseMove",      "MouseAutoRun", "ChatBalloon", "ChatType",
    "PopupMsg",        "Antialias",     "HideHelp",       "KeyType",      "Effect",      "Tile",
    "Camera",          "Guild",         "Friend",         "Nation",       "Devir",       "Pran",
    "PranName",        "QuestLog",      "MailNotice",     "MaxHuman",     "Blood",       "SPellBarMove",
    "DamageShowToSys", "MegaPhone"};

int* OptionValues(GameOptions& options) {
    return reinterpret_cast<int*>(&options);
}

class OptionsWindow : public field_core_test::InterfaceBuildTest {
protected:
    void SetUp() override {
        InterfaceBuildTest::SetUp();
        for (int n : {762, 763, 1635, 889, 890, 891, 892}) {
            std::snprintf(StrDefTable[n], kStrDefLength, "T%d", n);
        }
        g_Options = GameOptions{};
        auto manifest = test_support::FieldInterfaceManifest();
        // The two volume numbers' sliders are scroll bars of range 100.
        std::erase_if(manifest, [](const auto& e) { return e.id == kMusicSlider || e.id == kSoundSlider; });
        Build(manifest);
        for (int id : {kMusicSlider, kSoundSlider}) {
            auto* slider = new SScrollBar(-1, 0, 100, 10, 10, 100, 16, 1, 0xFFFFFFFF, 0xFFFFFFFF, -1);
            slider->m_nId = id;
            world->m_pControlContainer->AddControl(slider);
        }
    }
    void TearDown() override {
        for (int n : {762, 763, 1635, 889, 890, 891, 892}) StrDefTable[n][0] = '\0';
        g_Options = GameOptions{};
        InterfaceBuildTest::TearDown();
    }
    std::string Config() { return folder.ReadText("config.txt"); }
    std::string LastNotice() { return world->m_pNoticePanel->m_pPlainRows[0]->GetText(); }
    std::string Caption(int id) { return dynamic_cast<SText*>(Find(id))->GetText(); }
    // A click on a row of a drop-down's list.
    int Choose(int list_id, int row) {
        dynamic_cast<SListBox*>(Find(list_id))->m_nButtonState = 2;
        return world->OnOptionsChoice(list_id, row);
    }
    // The options written into "config.txt", read back by the start-up reader.
    GameOptions ReadBack(const std::string& text) {
        folder.WriteText("config.txt", text);
        g_Options = GameOptions{};
        std::FILE* file = std::fopen((folder.Path() / "config.txt").c_str(), "r");
        EXPECT_NE(file, nullptr);
        if (file == nullptr) return {};
        EXPECT_EQ(ReadConfigOptions(file), kConfigOptionCount);
        std::fclose(file);
        return g_Options;
    }
};

TEST_F(OptionsWindow, TheSaveButtonWritesTheThirtyEightLinesThatStartUpReadsBack) {
    int* values = OptionValues(g_Options);
    std::string golden;
    for (int i = 0; i < kConfigOptionCount; ++i) {
        values[i] = i % 3 == 0 ? -i : i;
        golden += "[" + std::string(kKeys[i]) + "] " + std::to_string(values[i]) + "\n";
    }
    // The reader clamps these two to 0..1 and the brightness to its usable range.
    g_Options.Effect = 1;
    g_Options.MailNotice = 0;
    g_Options.Bright = 40;
    const GameOptions written = g_Options;
    golden.replace(golden.find("[Bright] 2"), 10, "[Bright] 40");
    golden.replace(golden.find("[Effect] 22"), 11, "[Effect] 1");
    golden.replace(golden.find("[MailNotice] 32"), 15, "[MailNotice] 0");

    EXPECT_EQ(world->OnOptionsButton(11769), 1);
    const std::string text = Config();
    EXPECT_EQ(text, golden);
    EXPECT_FALSE(folder.Exists("config.txt.replacing"));

    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string& copy : {text, crlf}) {
        const GameOptions read = ReadBack(copy);
        EXPECT_EQ(std::memcmp(&read, &written, sizeof(GameOptions)), 0) << (copy == crlf ? "CR LF" : "LF");
    }
}

TEST_F(OptionsWindow, OnlyTheSaveButtonAndAResolutionChoiceWriteTheFile) {
    folder.WriteText("config.txt", "old\n");
    EXPECT_EQ(world->OnOptionsButton(11770), 1);
    EXPECT_EQ(Config(), "old\n");

    // The fourteenth resolution row is the extra entry: -1, written at once, with its notice.
    EXPECT_EQ(Choose(kResolutionList, 13), 1);
    EXPECT_EQ(g_Options.Resolution, -1);
    EXPECT_NE(Config().find("[Resolution] -1\n"), std::string::npos);
    EXPECT_EQ(LastNotice(), "T763");
    EXPECT_EQ(Caption(11647), "T762");

    // A row past the list, or -1, changes nothing.
    EXPECT_EQ(Choose(kResolutionList, 14), 0);
    EXPECT_EQ(world->OnOptionsChoice(kResolutionList, -1), 0);
    EXPECT_EQ(g_Options.Resolution, -1);
}

TEST_F(OptionsWindow, AFileThatCannotBeWrittenKeepsTheOldOne) {
    folder.WriteText("config.txt", "old\n");
    // A folder stands where the new file would be written first, so the write fails.
    folder.WriteText("config.txt.replacing/blocked", "x");
    EXPECT_EQ(world->OnOptionsButton(11769), 1);
    EXPECT_EQ(Config(), "old\n");
}

TEST_F(OptionsWindow, TheViewDistancesFollowEachOther) {
    struct Case {
        int field, object, list, row, field_after, object_after;
    };
    const Case cases[] = {
        {3, 2, kFieldDistanceList, 1, 1, 1},   // the terrain below the objects lowers them
        {3, 2, kFieldDistanceList, 2, 2, 2},   // equal: nothing follows
        {0, 0, kObjectDistanceList, 2, 2, 2},  // the objects beyond the terrain raise it
        {3, 0, kObjectDistanceList, 1, 3, 1},
    };
    for (const Case& c : cases) {
        g_Options.FieldDistance = c.field;
        g_Options.ObjectDistance = c.object;
        EXPECT_EQ(Choose(c.list, c.row), 1);
        EXPECT_EQ(g_Options.FieldDistance, c.field_after) << c.list << " row " << c.row;
        EXPECT_EQ(g_Options.ObjectDistance, c.object_after) << c.list << " row " << c.row;
    }
    // The follower's caption shows its new row.
    g_Options.FieldDistance = 3;
    g_Options.ObjectDistance = 2;
    Choose(kFieldDistanceList, 0);
    EXPECT_EQ(Caption(11622), "T889");
}

TEST_F(OptionsWindow, TheSlidersSetTheVolumesWithinTheirRange) {
    FModManager sound(nullptr);
    sound.m_bMusicOn = 1;
    g_Options.Music = 30;
    EXPECT_EQ(world->OnOptionsSlider(kMusicSlider, 101), 0);
    EXPECT_EQ(g_Options.Music, 30);
    EXPECT_EQ(world->OnOptionsSlider(kMusicSlider, 50), 1);
    EXPECT_EQ(g_Options.Music, 50);
    EXPECT_EQ(sound.m_fMusicVolume, 127.0f);
    EXPECT_EQ(Caption(11653), "50");
    EXPECT_EQ(world->OnOptionsSlider(kSoundSlider, 100), 1);
    EXPECT_EQ(sound.m_fEffectVolume, 255.0f);
    EXPECT_EQ(Caption(11656), "100");
}

TEST_F(OptionsWindow, TheChoiceButtonsOpenOneDropDownAndTheMaxHumanChoiceTellsOfItsRestart) {
    SControl* resolution_panel = Find(11649);
    SControl* mesh_panel = Find(11609);
    EXPECT_EQ(world->OnOptionsChoice(11608, 0), 1);
    EXPECT_EQ(mesh_panel->m_bVisible, 1);
    EXPECT_EQ(world->OnOptionsChoice(11648, 0), 1);
    EXPECT_EQ(resolution_panel->m_bVisible, 1);
    EXPECT_EQ(mesh_panel->m_bVisible, 0);
    EXPECT_EQ(world->OnOptionsChoice(11648, 0), 1);
    EXPECT_EQ(resolution_panel->m_bVisible, 0);

    EXPECT_EQ(Choose(kMaxHumanList, 3), 1);
    EXPECT_EQ(g_Options.MaxHuman, 3);
    EXPECT_EQ(LastNotice(), "T1635");
}

TEST_F(OptionsWindow, TheGamePageShowsEachPairByItsOption) {
    g_Options.MouseMove = 0;
    g_Options.Guild = 1;
    world->RefreshGameOptionsPage();
    auto selected = [this](int id) { return dynamic_cast<SButton*>(Find(id))->m_bSelected; };
    EXPECT_EQ(selected(11529), 0);
    EXPECT_EQ(selected(11530), 1);
    EXPECT_EQ(selected(11579), 1);
    EXPECT_EQ(selected(11580), 0);
    EXPECT_EQ(dynamic_cast<SScrollBar*>(Find(kSoundSlider))->GetPosition(), g_Options.SoundVolume);
}

}  // namespace
}  // namespace field_windows_test
