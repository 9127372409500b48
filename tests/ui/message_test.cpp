// The message box and the notice panel through the container: how a question is split over the
// lines and laid out by its purpose, how it is answered by its buttons and keys (and not by Enter
// while the own character is down), and how notices are stacked, split, dropped as repeats, faded
// in the world and shown on a box elsewhere, with their sound.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "base/fmod_manager.h"
#include "data/strdef_table.h"
#include "frame/object_manager.h"
#include "platform/text/code_page.h"
#include "platform/win/virtual_keys.h"
#include "render/text_styles.h"
#include "support/recording_sound_backend.h"
#include "support/writers/sound_writers.h"
#include "ui/sbutton.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"
#include "ui/smulticolor_text.h"
#include "ui/stext.h"
#include "ui_fixture.h"
#include "world/jhuman.h"

namespace ui_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string Repeat(char c, int n) {
    return std::string(static_cast<size_t>(n), c);
}

// Drives one yes/no box, with id 1 at (100, 100), through the container. A test asks a question,
// sends a key or a click, and reads the answer from the trace as event(id, answer), where 0 is
// yes, 1 the third button and 2 no. The captions go into the string table before the box is built,
// and the box starts hidden with a listener set.
class MessageBox : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        for (auto [n, text] :
             {std::pair{11, "Yes"}, {12, "No"}, {2319, "Keep"}, {2320, "Other"}, {2321, "Take"}})
            std::snprintf(StrDefTable[n], kStrDefLength, "%s", text);
        box = Add(new SMessageBox(1, nullptr, kBoxYesNo, 100, 100));
        box->SetListener(container().Listener());
        box->Show(0);
        trace.clear();
    }
    // Undoes the global state the tests change. The pointer to the own character must go because
    // it refers to a local of a test that has ended by now, and the code page because one test
    // switches it to 949.
    void TearDown() override {
        for (int n : {11, 12, 2319, 2320, 2321}) StrDefTable[n][0] = '\0';
        scene().m_pMyHuman = nullptr;
        g_pObjectManager->m_CharacterRecord = CharacterRecord{};
        platform::text::SetActiveCodePage(1252);
        UiFixture::TearDown();
    }
    std::string Line(int i) const { return box->m_pLines[i]->GetText(); }
    // ShowMessage fills in the lines and the layout, and Show(1) then makes the box visible and
    // gives it the focus. The trace is emptied last, so that what a test finds in it comes from
    // the answer alone.
    void Ask(const std::string& text, int purpose = 1) {
        box->ShowMessage(text.c_str(), purpose, nullptr, 0xFFFFFFFF, nullptr, 0xFFFFFFFF, nullptr, 0xFFFFFFFF,
                         nullptr, 0xFFFFFFFF);
        box->Show(1);
        trace.clear();
    }

    SMessageBox* box = nullptr;
};

TEST_F(MessageBox, ALongQuestionIsSplitOverTheLinesAndTheBoxShrinks) {
    // 40 bytes with a space at 22: the split is there, and the space begins the second line.
    const std::string forty = Repeat('a', 22) + " " + Repeat('b', 17);
    // The middle of 40 bytes is 20, and the space at 22 is near enough to be used. Two lines make
    // the box 140 high, with the buttons 35 above its lower edge.
    Ask(forty);
    EXPECT_EQ(Line(0), Repeat('a', 22));
    EXPECT_EQ(Line(1), " " + Repeat('b', 17));
    EXPECT_EQ(box->m_sH, 140);
    EXPECT_EQ(box->m_pYesButton->m_sY, 105);

    // No space near the middle: the cut stops one character short of it.
    Ask(Repeat('c', 40));
    EXPECT_EQ(Line(0), Repeat('c', 19));
    EXPECT_EQ(Line(1), Repeat('c', 21));

    // From 64 bytes, pieces of 33; from 68, three lines and the box one step higher.
    Ask(Repeat('d', 66));
    EXPECT_EQ(Line(0).size(), 33u);
    EXPECT_EQ(Line(1).size(), 33u);
    EXPECT_EQ(box->m_sH, 140);
    // 80 bytes fill two pieces of 33 and leave 14 for the third line, which adds 20 to the height.
    Ask(Repeat('e', 80));
    EXPECT_EQ(Line(0).size(), 33u);
    EXPECT_EQ(Line(1).size(), 33u);
    EXPECT_EQ(Line(2).size(), 14u);
    EXPECT_EQ(box->m_sH, 160);

    // In code page 949 the 34-byte piece stops before a double-byte character.
    platform::text::SetActiveCodePage(949);
    // The first double-byte character takes bytes 32 and 33, counted from 0. A piece of 33 bytes
    // would end on its first half and spoil both lines, so the cut moves back to 32.
    Ask(Repeat('f', 32) + Repeat('\xB0', 40));
    EXPECT_EQ(Line(0), Repeat('f', 32));

    // A short question keeps one line and the given ones.
    box->ShowMessage("short", 1, "two", 0xFF00FF00, "three", 0xFFFFFFFF, nullptr, 0, "five", 0xFFFFFFFF);
    EXPECT_EQ(Line(1), "two");
    EXPECT_EQ(box->m_pLines[1]->m_TextSprite.dwColor, 0xFF00FF00u);
    EXPECT_EQ(Line(3), "") << "a fourth line from an earlier question is not kept";
    EXPECT_EQ(Line(4), "five");
    EXPECT_EQ(box->m_sH, 190) << "three lines and a fifth: 210 - 20";
}

// Answering does three things together: it reports the event, hides the box and gives up the
// focus. N answers 2; Y and Enter both answer 0.
TEST_F(MessageBox, ButtonsAndKeysAnswerAndHideTheBox) {
    Ask("Leave?");
    EXPECT_EQ(container().m_pFocus, box);
    container().OnKeyUp('N');
    EXPECT_THAT(trace, ElementsAre("event(1,2)"));
    EXPECT_EQ(box->m_bVisible, 0);
    EXPECT_EQ(container().m_pFocus, nullptr);
    EXPECT_EQ(container().OnKeyUp('Y'), 0) << "a hidden box answers nothing";

    Ask("Leave?");
    container().OnKeyUp('Y');
    EXPECT_THAT(trace, ElementsAre("event(1,0)"));
    Ask("Leave?");
    container().OnKeyUp(VK_RETURN);
    EXPECT_THAT(trace, ElementsAre("event(1,0)"));

    // The title and the line colour set here belong to this question. The answer clears them, so
    // that the next question does not show them.
    Ask("Leave?");
    box->SetTitle("Title");
    box->m_pLines[0]->SetColor(0xFFFF0000);
    Tick(1000);
    // The box stands at (100, 100), so this is the point (150, 110) inside it, on the no button
    // whose top is at 105.
    Click(100 + 150, 100 + 145 - 40 + 5);
    EXPECT_THAT(trace, ElementsAre("event(1,2)")) << "the no button";
    EXPECT_EQ(box->m_pLines[0]->m_TextSprite.dwColor, 0xFFFFFFFFu);
    EXPECT_STREQ(box->m_pTitle->GetText(), "");

    box->SetTitle(Repeat('t', 35).c_str());
    EXPECT_STREQ(box->m_pTitle->GetText(), "") << "titles over 34 bytes are ignored";
    // Without a listener there is nobody to receive the answer, and the key is reported as not
    // handled.
    box->SetListener(nullptr);
    Ask("Leave?");
    EXPECT_EQ(container().OnKeyUp('Y'), 0) << "no listener, no answer";
}

// Down means that there is an own character and its HP is 0. Enter must not then count as a yes:
// the key is taken, but no event is sent. Y stays a deliberate answer and works in either mode,
// and a question asked with kPurposeAnswerWhenDown accepts Enter too.
TEST_F(MessageBox, EnterDoesNotConfirmWhileTheOwnCharacterIsDown) {
    JHuman own;
    scene().m_pMyHuman = &own;
    g_pObjectManager->m_CharacterRecord.nHP = 0;
    Ask("Use the scroll?");
    EXPECT_EQ(container().OnKeyUp(VK_RETURN), 1);
    EXPECT_THAT(trace, IsEmpty());
    EXPECT_EQ(box->m_bVisible, 0) << "it closes without an answer";

    // The box is not handed this object, yet its mode counts as long as it lives. It stays in
    // battle hot-key mode to the end of the test, so the last question also shows that the mode
    // holds Enter back only while the character is down.
    EventTranslator translator;
    translator.m_bBattleHotKeyMode = 1;
    Ask("Use the scroll?");
    container().OnKeyUp(VK_RETURN);
    EXPECT_THAT(trace, IsEmpty());
    EXPECT_EQ(box->m_bVisible, 1) << "in battle hot-key mode it stays";

    container().OnKeyUp('Y');
    EXPECT_THAT(trace, ElementsAre("event(1,0)")) << "Y still answers";
    Ask("Revive here?", kPurposeAnswerWhenDown);
    container().OnKeyUp(VK_RETURN);
    EXPECT_THAT(trace, ElementsAre("event(1,0)")) << "the question asked while down takes Enter";

    g_pObjectManager->m_CharacterRecord.nHP = 10;
    Ask("Use the scroll?");
    container().OnKeyUp(VK_RETURN);
    EXPECT_THAT(trace, ElementsAre("event(1,0)"));
}

// Class 23 gets a third button between yes and no. The box and its text line grow by 100 to 386,
// and the three buttons stand 115 apart, at 25, 140 and 255.
TEST_F(MessageBox, TheTitleChoiceOffersAThirdButtonToItsClass) {
    g_pObjectManager->m_CharacterRecord.cClass = 23;
    Ask("Take the title?", kPurposeTitleChoice);
    EXPECT_EQ(box->m_sW, 386);
    EXPECT_EQ(box->m_sH, 170);
    EXPECT_EQ(box->m_pLines[0]->m_sW, 386);
    for (SButton* button : {box->m_pYesButton, box->m_pThirdButton, box->m_pNoButton})
        EXPECT_EQ(button->m_bVisible, 1);
    EXPECT_EQ(box->m_pYesButton->m_sX, 25);
    EXPECT_EQ(box->m_pThirdButton->m_sX, 140);
    EXPECT_EQ(box->m_pNoButton->m_sX, 255);
    EXPECT_EQ(box->m_pYesButton->m_sY, 130);
    EXPECT_STREQ(box->m_pYesButton->m_Sprite.szCaption, "Take");
    EXPECT_STREQ(box->m_pThirdButton->m_Sprite.szCaption, "Keep");
    // The flag is read when the question is set up, so it has to be set before Ask; it changes the
    // third button's caption and not its answer.
    scene().m_bTitleChoiceCaption = 1;
    Ask("Take the title?", kPurposeTitleChoice);
    EXPECT_STREQ(box->m_pThirdButton->m_Sprite.szCaption, "Other");

    Tick(1000);
    Click(100 + 150, 100 + 135);
    EXPECT_THAT(trace, ElementsAre("event(1,1)")) << "the third button";

    // Asking again with another class has to undo the wide layout completely: width, third button
    // and the yes caption all return to the usual ones.
    g_pObjectManager->m_CharacterRecord.cClass = 21;
    Ask("Take the title?", kPurposeTitleChoice);
    EXPECT_EQ(box->m_sW, 286);
    EXPECT_EQ(box->m_pThirdButton->m_bVisible, 0);
    EXPECT_STREQ(box->m_pYesButton->m_Sprite.szCaption, "Yes");
}

// Where the no button is hidden, the yes button moves to the middle: in a box 286 wide a button of
// 110 belongs at (286 - 110) / 2 = 88. With both shown it stands at 43. One box serves all the
// cases in turn, so each question must set both the position and the visibility anew.
TEST_F(MessageBox, PurposesPlaceTheirButtons) {
    struct Case {
        int purpose;
        int yes_x;
        bool no_shown;
    };
    for (const Case& c : {Case{6156, 88, false}, Case{26562, 43, true}, Case{29637, 88, false},
                          Case{29648, 43, true}, Case{1, 43, true}}) {
        Ask("?", c.purpose);
        EXPECT_EQ(box->m_pYesButton->m_sX, c.yes_x) << c.purpose;
        EXPECT_EQ(box->m_pNoButton->m_bVisible, c.no_shown ? 1 : 0) << c.purpose;
        EXPECT_EQ(box->m_pYesButton->m_sY, 105) << c.purpose;
    }
    // The single-button box gets 1 as its first argument like the fixture's box, but ends up with
    // id 5. It has no no button at all, so its layout must cope with m_pNoButton being null.
    auto* single = Add(new SMessageBox(1, nullptr, kBoxSingle, 0, 0));
    EXPECT_EQ(single->GetId(), 5);
    EXPECT_EQ(single->m_pNoButton, nullptr);
    single->ShowMessage("?", 1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
    EXPECT_EQ(single->m_pYesButton->m_sX, 88);
    EXPECT_EQ(single->m_pYesButton->m_sW, 110);
}

// ---- the notice panel ----

class NoticePanel : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        panel = Add(new SMessagePanel(100, 200, 400, 120));
    }
    // The layers are emptied first, while the panel whose sprites they point to still exists. The
    // interface flag is put back because one test hides the interface, and notices would otherwise
    // be dropped in the tests after it.
    void TearDown() override {
        ClearLayers();
        g_bInterfaceShown = 1;
        UiFixture::TearDown();
    }
    // Adds a second panel after the scene has changed. From here on the helpers work on that one.
    void InWorld() {
        g_pObjectManager->SetCurrentState(kSceneField, 0, 0);
        panel = Add(new SMessagePanel(100, 200, 400, 120));
        trace.clear();
    }
    // The texts of the rows that are shown, newest first.
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        for (int i = 0; i < kNoticeRowCount; ++i) {
            // A row time of 0 means that the row is not shown, whatever text its label still
            // holds. Tests use this too and free a row by setting its time to 0.
            if (panel->m_dwRowTimes[i] == 0) continue;
            // Each row has a plain and a coloured label, and this flag tells which one counts. The
            // "C:" in front lets a test tell the two apart once the tags are stripped.
            if (panel->m_bRowIsColored[i]) {
                char plain[256] = "";
                panel->m_pColorRows[i]->GetPlainText(plain, sizeof(plain));
                out.push_back(std::string("C:") + plain);
            } else {
                out.push_back(panel->m_pPlainRows[i]->GetText());
            }
        }
        return out;
    }
    void Notice(const std::string& text) { panel->ShowNotice(text.c_str(), 0, 0, 3000); }

    SMessagePanel* panel = nullptr;
};

// The limit is inclusive: after exactly 500 ms the repeat is still dropped, and 1 ms later it is
// taken as a new row.
TEST_F(NoticePanel, ARepeatWithin500MsIsDroppedAndLongNoticesTakeTwoRows) {
    Notice("Saved");
    Tick(500);
    Notice("Saved");
    EXPECT_THAT(Rows(), ElementsAre("Saved"));
    Tick(1);
    Notice("Saved");
    EXPECT_THAT(Rows(), ElementsAre("Saved", "Saved"));

    panel->m_dwRowTimes[0] = panel->m_dwRowTimes[1] = 0;
    Notice(Repeat('a', 49));
    EXPECT_EQ(Rows().size(), 1u) << "49 bytes: one row";
    panel->m_dwRowTimes[0] = 0;
    // 50 bytes, a space at 26 (the middle + 2 is 27): the first row ends before it.
    Notice(Repeat('a', 26) + " " + Repeat('b', 23));
    EXPECT_THAT(Rows(), ElementsAre(" " + Repeat('b', 23), Repeat('a', 26)));
    EXPECT_EQ(panel->m_pPlainRows[0]->m_Font.nTextStyle, 1) << "outside the world the two rows are smaller";

    g_nEdition = 4;
    panel->m_dwRowTimes[0] = panel->m_dwRowTimes[1] = 0;
    Notice(Repeat('c', 55));
    EXPECT_EQ(Rows().size(), 1u) << "edition 4 splits from 56 bytes";
    g_bInterfaceShown = 0;
    Notice("hidden");
    panel->ShowColoredNotice("hidden", 0xFFFF0000, 3000);
    EXPECT_EQ(Rows().size(), 1u) << "nothing while the interface is hidden";
}

// Splitting must not cut a tag in two, since each row is parsed by itself. The three parts cover a
// remainder that is nothing but a closing tag, a split that lands inside an opening tag, and a
// byte that merely looks like part of a tag.
TEST_F(NoticePanel, ColouredNoticesSplitOutsideTheirTags) {
    InWorld();
    // 54 bytes: the split at 50 leaves exactly "</C>", which makes no row of its own.
    panel->ShowColoredNotice(("<C>" + Repeat('a', 47) + "</C>").c_str(), 0xFFFF0000, 3000);
    EXPECT_THAT(Rows(), ElementsAre("C:" + Repeat('a', 47)));

    // A split inside a tag moves on until no tag character stands before it, so that both rows
    // parse: the highlight goes on from the first row into the second.
    Tick(1000);
    // At 50 the byte before the split is the C of the tag, at 51 it is the closing bracket, and at
    // 52 it is the h. So the first row takes 52 bytes and the second begins with the i.
    panel->ShowColoredNotice((Repeat('x', 48) + "<C>hi</C>yz").c_str(), 0xFFFF0000, 3000);
    EXPECT_EQ(panel->m_pColorRows[1]->m_szSource, Repeat('x', 48) + "<C>h");
    EXPECT_STREQ(panel->m_pColorRows[0]->m_szSource, "i</C>yz");
    EXPECT_EQ(panel->m_pColorRows[0]->m_Runs[0].dwColor, 0xFFFF0000u) << "the highlight up to its close";

    Tick(100);
    // The repeat check compares the source text, tags included, with the newest row. That row
    // holds just the second half of the last notice, which is why this half alone counts as a
    // repeat.
    panel->ShowColoredNotice("i</C>yz", 0xFFFF0000, 3000);
    EXPECT_EQ(Rows().size(), 3u) << "a coloured repeat within 500 ms is dropped";

    // A double-byte character whose second byte reads as a 'C' just before the split: no tag
    // stands there, and the next character stays whole on the second row.
    Tick(1000);
    g_nEdition = 3;
    platform::text::SetActiveCodePage(936);
    const std::string wide = "\xB0\xA1";
    // The split falls at 54 + 2 = 56. Looking at single bytes would take the C for a tag and move
    // on to 57, into the middle of the character B0 A1. The scan has to step by whole characters
    // of code page 936.
    panel->ShowColoredNotice((Repeat('x', 54) +
                              "\xB0"
                              "C" +
                              wide + "yz")
                                 .c_str(),
                             0xFFFF0000, 3000);
    EXPECT_EQ(panel->m_pColorRows[1]->m_szSource, Repeat('x', 54) +
                                                      "\xB0"
                                                      "C");
    EXPECT_EQ(panel->m_pColorRows[0]->m_szSource, wide + "yz");
    // Put back here because the NoticePanel TearDown resets neither the edition nor the code page.
    g_nEdition = 0;
    platform::text::SetActiveCodePage(1252);
}

// Both kinds are opaque up to 3 s and fade to nothing at 6 s. They differ in when the row is given
// up: the plain one at 6 s, the coloured one just after 9 s.
TEST_F(NoticePanel, InTheWorldRowsFadeFromThreeSecondsAndGo) {
    InWorld();
    Notice("plain");
    panel->ShowColoredNotice("a <C>b</C>", 0xFFFF0000, 3000);
    const DWORD start = GameTime();
    // Moves the clock to an age counted from the start, draws, and returns the row's alpha.
    // Drawing is what updates the colours and ends old rows. The ages must not go backwards,
    // because the difference is unsigned and would wrap.
    const auto alpha_at = [&](DWORD age, int row) {
        Tick(start + age - GameTime());
        ClearLayers();
        container().Draw();
        const uint32_t colour = panel->m_bRowIsColored[row] ? panel->m_pColorRows[row]->m_Runs[0].dwColor
                                                            : panel->m_pPlainRows[row]->m_TextSprite.dwColor;
        return colour >> 24;
    };
    EXPECT_EQ(alpha_at(2999, 1), 0xFFu);
    EXPECT_EQ(alpha_at(2999, 0), 0xFFu);
    // Half way through the fade: 255 x 1500 / 3000 = 127, which is 0x7F.
    EXPECT_EQ(alpha_at(4500, 1), 0x7Fu);
    EXPECT_EQ(alpha_at(4500, 0), 0x7Fu);
    EXPECT_EQ(panel->m_Sprite.nLayer, -1) << "no box in the world";
    alpha_at(6000, 0);
    EXPECT_THAT(Rows(), ElementsAre("C:a b")) << "the plain row is gone at 6 s";
    alpha_at(9000, 0);
    EXPECT_EQ(Rows().size(), 1u) << "the coloured row stays, invisible, until 9 s have passed";
    alpha_at(9001, 0);
    EXPECT_THAT(Rows(), IsEmpty());
}

TEST_F(NoticePanel, ElsewhereTheNewestNoticeStandsOnTheBoxUntilItsTimeIsUp) {
    // Brings the font heights to a known state, as the expected positions below are worked out
    // from one of them.
    ResetTextStyleTable();
    Notice("Welcome");
    container().Draw();
    const auto layer = Layer(1);
    ASSERT_EQ(layer.size(), 2u);
    EXPECT_EQ(layer[0], &panel->m_Sprite);
    EXPECT_EQ(layer[1], &panel->m_pPlainRows[0]->m_TextSprite);
    const int line = g_nFontHeight[5];
    EXPECT_EQ(layer[1]->fY, 200 + (120 - line) / 2 + (17 - 16) / 2 + 2) << "row 0 on the box's middle";
    ClearLayers();

    Notice(Repeat('a', 26) + " " + Repeat('b', 23));
    container().Draw();
    // A notice in two rows is centred as a pair: row 0, the later part, moves down by 9, and row 1
    // stands one row height of 17 above it. The text thus reads from top to bottom.
    EXPECT_EQ(panel->m_pPlainRows[0]->m_TextSprite.fY, 200 + (120 - line) / 2 + 9 + 2);
    EXPECT_EQ(panel->m_pPlainRows[1]->m_TextSprite.fY, 200 + (120 - line) / 2 + 9 - 17 + 2);
    ClearLayers();

    // The duration given by Notice is 3000 ms. The panel notices that it is over while drawing, so
    // the clock alone does not hide it.
    Tick(3001);
    container().Draw();
    EXPECT_EQ(panel->m_bVisible, 0) << "the box hides itself after the duration";
}

// The wait is measured from the newest row and not from the last sound. "two" is silent but
// becomes the newest row, so "three" must come more than 500 ms after it to be heard.
TEST_F(NoticePanel, TheSoundPlaysOnlyWhenTheNewestRowIsOlderThan500Ms) {
    folder.Write("Sound/soundlist.bin", test_support::SoundListFile({{101, "Sound\\notice.wav", 10.0f}}));
    folder.Write("Sound/EnvIndex.bin", test_support::EnvIndexFile({}));
    test_support::RecordingSoundBackend backend;
    FModLink link;
    // The sound manager gets the game clock of the tests, so that Tick moves the sounds and the
    // notices together.
    link.now = [] { return GameTime(); };
    link.sound_volume = [] { return 100; };
    FModManager sound(nullptr, link);
    ASSERT_EQ(sound.LoadSoundLists(), 1);
    // Counts the slots that hold sound 101. This gives the number of plays as long as each play
    // takes a slot of its own.
    const auto plays = [&] {
        return std::count_if(std::begin(sound.m_FlatSlots), std::end(sound.m_FlatSlots),
                             [](const FModFlatSlot& s) { return s.nSoundIndex == 101; });
    };
    Notice("one");
    EXPECT_EQ(plays(), 1);
    Tick(500);
    Notice("two");
    EXPECT_EQ(plays(), 1);
    Tick(501);
    Notice("three");
    EXPECT_EQ(plays(), 2);
}

// New chat lines enter at 0 and push the older ones down with their colours. ResetRowTimes makes
// what is shown look older, notices by 1500 ms and chat lines by 3000 ms, so that it fades sooner.
TEST_F(NoticePanel, ResetAgesTheRowsAndChatLinesMoveDown) {
    InWorld();
    panel->ShowChatLine("hello", 0xFF00FF00);
    panel->ShowChatLine("again", 0xFF0000FF);
    EXPECT_STREQ(panel->m_pChatLines[1]->GetText(), "hello");
    EXPECT_EQ(panel->m_dwChatLineColors[1], 0xFF00FF00u);
    Notice("a");
    panel->ResetRowTimes();
    const DWORD now = GameTime();
    EXPECT_EQ(panel->m_dwRowTimes[0], now - 1500);
    EXPECT_EQ(panel->m_dwChatLineTimes[1], now - 3000);
    EXPECT_EQ(panel->m_dwRowTimes[4], 0u) << "a row that never showed stays out";
    // The reset notice already counts as 1500 ms old, so 4501 ms more bring it to 6001, past the 6
    // s at which a plain row ends.
    Tick(4501);
    container().Draw();
    EXPECT_THAT(Rows(), IsEmpty()) << "faded out within 4.5 s";
    // The faded rows keep their texts in their labels: a later reset must not bring them back.
    panel->ResetRowTimes();
    container().Draw();
    EXPECT_THAT(Rows(), IsEmpty()) << "an old notice does not come back";
}

}  // namespace
}  // namespace ui_test
