// The edit box through the container: typed characters and keys with the events they report, the
// length limit (a full box keeps its size, whatever is typed into it), digits-only and password
// boxes, double-byte characters of code page 949 that the caret and Backspace treat whole, the
// window onto a text wider than the box, the composition, and the blinking caret.
#include <gmock/gmock.h>

#include <cstring>
#include <string>

#include "data/strdef_table.h"
#include "data/text_rules.h"
#include "platform/text/code_page.h"
#include "platform/win/virtual_keys.h"
#include "render/text_measure.h"
#include "render/text_styles.h"
#include "ui/seditable_text.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Box() gives this id to the box and Event() writes it into the expected strings, so both sides of
// a trace check agree.
constexpr int kBoxId = 300;
// Two Hangul syllables in code page 949.
const std::string kGa = "\xB0\xA1";
const std::string kNa = "\xB3\xAA";

// Fixture for single-box tests. Box() builds a focused box, Type() feeds it bytes, and the tests
// compare the trace with strings made by Event().
class EditBox : public UiFixture {
protected:
    void TearDown() override {
        // The active code page outlives a test, so the value that Korean() sets has to be put back
        // here.
        platform::text::SetActiveCodePage(1252);
        ClearLayers();
        UiFixture::TearDown();
    }
    // A focused box of the scene, reporting to the scene.
    SEditableText* Box(const char* text, int max_length, uint8_t password = 0, int16_t w = 200) {
        auto* box = Add(new SEditableText(-1, text, max_length, password, 0xFFFFFFFF, 10, 10, w, 20, 0, 0, 0,
                                          kAlignLeft));
        box->SetId(kBoxId);
        box->SetListener(container().Listener());
        container().SetFocus(box);
        // Cleared last, so whatever was reported while the box was set up and focused does not
        // count as a result of the test.
        trace.clear();
        return box;
    }
    // Sends one OnChar per byte, so a double-byte character arrives as two calls, lead byte first.
    // The loop variable is unsigned so that 0xB0 is passed as 176 and not as a negative number.
    void Type(const std::string& bytes) {
        for (unsigned char c : bytes) container().OnChar(c, 1);
    }
    // Builds the line that a report leaves in the trace, for example "event(300,8)" for code 8.
    static std::string Event(int code) {
        return "event(" + std::to_string(kBoxId) + "," + std::to_string(code) + ")";
    }
    // Sets the edition together with the code page. Under code page 1252 the bytes of kGa would be
    // two separate characters.
    void Korean() {
        g_nEdition = 1;
        platform::text::SetActiveCodePage(949);
    }
};

// Each row starts a new box from a text and a caret, types some bytes and checks both the text and
// the reports in order.
TEST_F(EditBox, TypingReportsItsEventsAndKeepsTheLimit) {
    struct Case {
        const char* name;
        const char* text;
        int max_length;
        int caret;
        bool digits_only;
        std::string typed;
        std::string expected;
        std::vector<std::string> events;
    };
    // In the first row "a" goes in at offset 2 of "1234", giving "12a34", and the limit of 4 cuts
    // that to "12a3". Event 8 marks a box that is full. In the Backspace and insertion rows, event
    // 9 comes with an edit that starts or ends at caret 0.
    const Case cases[] = {
        {"full, in the middle: the last character drops out", "1234", 4, 2, false, "a", "12a3", {Event(8)}},
        {"full, at the end: nothing changes", "1234", 4, 4, false, "a", "1234", {Event(8)}},
        {"digits only: a letter does nothing", "12", 4, 2, true, "a", "12", {}},
        {"a first character, then a leading zero", "", 8, 0, true, "05", "05", {Event(9), Event(10)}},
        {"Backspace at the start", "ab", 8, 0, false, "\b", "ab", {Event(7)}},
        {"Backspace behind the first character", "ab", 8, 1, false, "\b", "b", {Event(9)}},
        {"a character in front of the text", "bc", 8, 0, false, "a", "abc", {Event(9)}},
        {"no room at all", "", 0, 0, false, "a", "", {Event(8), Event(9)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SEditableText* box = Box(c.text, c.max_length);
        box->m_bDigitsOnly = c.digits_only ? 1 : 0;
        // The caret is written directly, without sending keys, so no key event gets into the trace
        // before typing starts.
        box->m_nCaret = c.caret;
        Type(c.typed);
        EXPECT_EQ(box->GetText(), c.expected);
        EXPECT_EQ(trace, c.events);
        // The box goes before the next round makes another one with the same id.
        delete box;
    }
}

// Event 11 follows an edit and event 12 a change of the composition, each only under the report
// setting that asks for it.
TEST_F(EditBox, ChangeReportsFollowEveryEditWhenAsked) {
    SEditableText* box = Box("ab", 8);
    box->m_byChangeReports = kReportEdits;
    // From caret 2, "c" is appended and Backspace removes it again. The caret stays away from 0,
    // so event 9 does not mix with the two reports.
    box->m_nCaret = 2;
    Type("c\b");
    EXPECT_THAT(trace, ElementsAre(Event(11), Event(11)));
    trace.clear();
    box->m_byChangeReports = kReportEditsAndComposition;
    container().OnImeComposition("x");
    EXPECT_THAT(trace, ElementsAre(Event(12)));
    trace.clear();
    Type("\b");
    EXPECT_THAT(trace, IsEmpty()) << "no Backspace while composing";
    EXPECT_STREQ(box->GetText(), "ab");
}

// The asked limit of 400 is lowered to 255. At that size each insertion must push out the last
// character before the text could grow.
TEST_F(EditBox, AFullBoxOfTheLargestSizeTakesCharactersInTheMiddle) {
    const std::string full(255, 'x');
    SEditableText* box = Box(full.c_str(), 400);
    EXPECT_EQ(box->m_sMaxLength, 255) << "the limit stays within the buffer";
    box->m_nCaret = 100;
    Type("abc");
    const std::string text = box->GetText();
    ASSERT_EQ(text.size(), 255u);
    // Offsets 98 and 99 are still "x", 100 to 102 hold the typed letters, and 103 is the old text
    // moved right by three.
    EXPECT_EQ(text.substr(98, 6), "xxabcx");
    EXPECT_EQ(box->m_nCaret, 103);
    // Behind the last character nothing can be pushed out, so the typed byte is dropped and the
    // length stays 255.
    box->m_nCaret = 255;
    Type("d");
    EXPECT_EQ(std::string(box->GetText()).size(), 255u);
}

TEST_F(EditBox, EnterAndTabReportAndEditionTwoReportsThemOnRelease) {
    SEditableText* box = Box("ab", 8);
    Type("\r\t");
    EXPECT_THAT(trace, ElementsAre(Event(0), Event(1)));
    EXPECT_EQ(container().OnKeyUp(VK_RETURN), 0) << "other editions ignore releases";

    // The same box changes its behaviour, so the edition is read at each key and not stored when
    // the box is made.
    g_nEdition = 2;
    trace.clear();
    Type("\r\t");
    EXPECT_THAT(trace, IsEmpty());
    container().OnKeyUp(VK_RETURN);
    container().OnKeyUp(VK_TAB);
    container().OnKeyUp(VK_LEFT);
    // Releasing Left reports event 9 although no press of that key was sent before it.
    EXPECT_THAT(trace, ElementsAre(Event(0), Event(1), Event(9)));
    // In edition 2 a focused box takes the release of an ordinary letter too. The focus is then
    // removed to show that the return value depends on it.
    EXPECT_EQ(box->OnKeyUp('A'), 1);
    box->SetFocused(0);
    EXPECT_EQ(box->OnKeyUp(VK_RETURN), 0) << "only while focused";
}

// Ten presses leave five events in the trace, so at least five of these keys move the caret or
// edit without a report.
TEST_F(EditBox, KeysMoveTheCaretAndReportTheirEvents) {
    SEditableText* box = Box("abcd", 8);
    container().OnKeyDown(VK_HOME);
    EXPECT_EQ(box->m_nCaret, 0);
    container().OnKeyDown(VK_RIGHT);
    container().OnKeyDown(VK_RIGHT);
    EXPECT_EQ(box->m_nCaret, 2);
    container().OnKeyDown(VK_DELETE);
    EXPECT_STREQ(box->GetText(), "abd");
    container().OnKeyDown(VK_END);
    EXPECT_EQ(box->m_nCaret, 3);
    container().OnKeyDown(VK_RIGHT);
    EXPECT_EQ(box->m_nCaret, 3) << "the caret stops at the end";
    for (int key : {VK_PRIOR, VK_UP, VK_NEXT, VK_DOWN}) container().OnKeyDown(key);
    EXPECT_THAT(trace, ElementsAre(Event(6), Event(2), Event(3), Event(4), Event(5)));
}

// The caret counts bytes: "a" is one and each syllable two, so the text ends at 5 and the stops
// are 0, 1, 3 and 5.
TEST_F(EditBox, DoubleByteCharactersAreOneStepForTheCaretAndBackspace) {
    Korean();
    SEditableText* box = Box(("a" + kGa + kNa).c_str(), 16);
    container().OnKeyDown(VK_END);
    EXPECT_EQ(box->m_nCaret, 5);
    container().OnKeyDown(VK_LEFT);
    EXPECT_EQ(box->m_nCaret, 3) << "left from behind a double-byte character moves 2";
    container().OnKeyDown(VK_LEFT);
    EXPECT_EQ(box->m_nCaret, 1);
    container().OnKeyDown(VK_RIGHT);
    EXPECT_EQ(box->m_nCaret, 3);
    container().OnKeyDown(VK_DELETE);
    EXPECT_EQ(box->GetText(), "a" + kGa) << "Delete takes the whole character";
    Type("\b");
    EXPECT_STREQ(box->GetText(), "a") << "Backspace removes it whole";
    EXPECT_EQ(box->m_nCaret, 1);

    // A text ending in a lead byte: the lead byte is a character of its own.
    box->SetText(("a" + kGa.substr(0, 1)).c_str());
    // The caret stood at 1 before SetText. Left brings it to 1 again, which shows that SetText had
    // put it behind the two new bytes.
    container().OnKeyDown(VK_LEFT);
    EXPECT_EQ(box->m_nCaret, 1);
    Type("\b");
    EXPECT_EQ(box->GetText(), kGa.substr(0, 1));
}

// The two bytes come in separate calls, so the box has to keep the pair whole across them. From
// "abc", the lead byte makes four bytes; the trail byte makes five, and the limit of 4 removes
// "c".
TEST_F(EditBox, ADoubleByteCharacterTypedIntoAFullBoxNeverStaysHalf) {
    Korean();
    SEditableText* box = Box("abc", 4);
    box->m_nCaret = 1;
    Type(kGa);
    // The lead byte still fits; with the trail byte "c" drops out.
    EXPECT_EQ(box->GetText(), "a" + kGa + "b");
    box->SetText("abcd");
    // SetText leaves the caret at the end, where a full box has no character to give up for the
    // new one.
    Type(kGa);
    EXPECT_STREQ(box->GetText(), "abcd") << "at the end neither byte stays";
}

TEST_F(EditBox, APasswordBoxShowsAsterisksAndKeepsNoInputMode) {
    Korean();
    SEditableText* box = Box(("a" + kGa + kNa).c_str(), 16, 1);
    // Refresh() rebuilds the caption from the buffer. The mask has one asterisk per byte, so "a"
    // and two syllables give five, while the buffer keeps the real text.
    box->Refresh();
    EXPECT_STREQ(box->m_TextSprite.szCaption, "*****");
    EXPECT_EQ(box->GetText(), "a" + kGa + kNa);
    EXPECT_EQ(box->UpdateImeMode(), 0);
}

TEST_F(EditBox, TheInputModeShowsOnTheScenesIndicator) {
    std::snprintf(StrDefTable[87], kStrDefLength, "EN");
    auto* indicator = Add(new SText(-1, "", 0xFFFFFFFF, 0, 0, 40, 20, 0, 0, 0, kAlignLeft));
    scene().m_pImeIndicator = indicator;
    // Starts from a value other than the expected 0, so the check below proves that
    // UpdateImeMode() wrote the field.
    container().m_nImeMode = 5;
    SEditableText* box = Box("", 16);
    EXPECT_EQ(box->UpdateImeMode(), 1);
    EXPECT_STREQ(indicator->GetText(), "EN") << "without an input method: alphanumeric";
    EXPECT_EQ(container().m_nImeMode, 0);
    box->SetFocused(0);
    EXPECT_EQ(box->UpdateImeMode(), 0);
    // The scene holds a plain pointer to the label and the string table is global, so both are
    // emptied before the test ends.
    scene().m_pImeIndicator = nullptr;
    StrDefTable[87][0] = '\0';
}

TEST_F(EditBox, EditionOneShowsTheCompositionInsideTheTextUntilItPassesTheLimit) {
    Korean();
    SEditableText* box = Box("ab", 6);
    box->m_nCaret = 1;
    container().OnImeComposition(kGa.c_str());
    box->Refresh();
    EXPECT_EQ(std::string(box->m_TextSprite.szCaption), "a" + kGa + "b");
    EXPECT_EQ(box->GetText(), std::string("ab")) << "the buffer takes only the finished characters";

    // 300 bytes pass both the limit of 6 and the size of the composition buffer, so the two ways
    // of handling an excess can be compared.
    const std::string too_long(300, '\xB0');
    container().OnImeComposition(too_long.c_str());
    EXPECT_THAT(trace, ElementsAre(Event(8)));
    EXPECT_STREQ(box->m_szComposition, "") << "a composition past the limit is emptied";
    box->m_bMemoLine = 1;
    container().OnImeComposition(too_long.c_str());
    // Each pair of bytes is one character, so 254 bytes are 127 whole ones; a 255th byte would be
    // half of the next.
    EXPECT_EQ(std::strlen(box->m_szComposition), 254u) << "a memo line keeps it, cut at a character";
}

TEST_F(EditBox, TheCaretBlinksInFrontOfTheTextAndBehindAComposition) {
    SEditableText* box = Box("ab", 8);
    const DWORD now = GameTime();
    // Moves the time to a multiple of 400. With now at 1130 the remainder is 330, the step is 70
    // and the time becomes 1200, which is six steps of 200.
    Tick(400 - now % 400);  // an even step of 200 ms
    container().Draw();
    auto layer = Layer(1);
    ASSERT_EQ(layer.size(), 2u);
    EXPECT_EQ(layer[0], &box->m_TextSprite);
    EXPECT_EQ(layer[1], &box->m_CaretSprite);
    EXPECT_EQ(box->m_CaretSprite.fWidth, 2);
    EXPECT_EQ(box->m_CaretSprite.dwColor, 0x88FFFFFFu);
    // Draw() adds to the layers, so without this the next check would still see the records of the
    // last one.
    ClearLayers();

    Tick(200);
    container().Draw();
    EXPECT_THAT(Layer(1), ElementsAre(&box->m_TextSprite)) << "hidden for the next 200 ms";
    ClearLayers();

    // Back on an even step, so a blinking caret would be in its visible phase while the
    // composition is checked.
    Tick(200);
    container().OnImeComposition("x");
    container().Draw();
    layer = Layer(1);
    ASSERT_EQ(layer.size(), 2u);
    EXPECT_EQ(layer[0], &box->m_CaretSprite) << "a composition's square stands behind the text";
    EXPECT_EQ(box->m_CaretSprite.fWidth, box->m_CaretSprite.fHeight);
}

// For tests that compare pixel widths. The text styles have to be ready before a box measures its
// text.
class EditBoxWithFonts : public EditBox {
protected:
    void SetUp() override {
        EditBox::SetUp();
        ResetTextStyleTable();
        surfaces.Restore(0);
    }
    TextStyleSurfaces surfaces;
};

TEST_F(EditBoxWithFonts, AWideTextShowsTheWindowAroundTheCaret) {
    SEditableText* box = Box("", 40, 0, 60);
    Type("abcdefghijklmnopqrstuvwxyz");
    const std::string shown = box->m_TextSprite.szCaption;
    ASSERT_FALSE(shown.empty());
    // The box is 60 wide and 6 pixels of that are not available to the text, which leaves 54 for
    // the visible part.
    EXPECT_LE(GetTextWidth(shown.c_str(), 0), 60 - 6);
    EXPECT_EQ(shown.back(), 'z') << "typing at the end keeps the end in view";
    // The caret stands behind the last visible letter, so its offset equals the width of the
    // visible part, not of all 26 letters.
    EXPECT_EQ(box->m_nCaretOffset, GetTextWidth(shown.c_str(), 0));

    container().OnKeyDown(VK_HOME);
    EXPECT_EQ(std::string(box->m_TextSprite.szCaption).front(), 'a') << "the start comes back into view";
    EXPECT_EQ(box->m_nCaretOffset, 0);
}

TEST_F(EditBoxWithFonts, TheCaretFromAPointNeverLandsInsideACharacter) {
    Korean();
    const std::string text = "a" + kGa + "b" + kNa + kGa + "c";
    SEditableText* box = Box(text.c_str(), 32);
    const int width = GetTextWidth(text.c_str(), 0);
    ASSERT_GT(width, 0);
    // Tries each pixel from left of the text to past its end. The bytes 2, 5 and 7 are trail bytes
    // and must not come out as a caret.
    for (int x = -2; x <= width + 4; ++x) {
        box->SetCaretFromX(x);
        EXPECT_TRUE(IsCharBoundary(text.c_str(), box->m_nCaret)) << "x " << x << " caret " << box->m_nCaret;
    }
    // Between the middles of "a" and the first syllable: the caret stands behind "a".
    box->SetCaretFromX(GetTextWidth("a", 0) + 1);
    EXPECT_EQ(box->m_nCaret, 1);
}

TEST_F(EditBoxWithFonts, AClickFocusesTheBoxAndPlacesTheCaret) {
    SEditableText* box = Box("abcdef", 16);
    container().SetFocus(nullptr);
    // One pixel into "c" is left of that letter's middle, so the caret goes in front of it, behind
    // "ab". Box() gave the focus, so it is taken away first to show that the click sets it.
    Mouse(kLeftButtonDown, 10 + GetTextWidth("ab", 0) + 1, 15, 1);
    EXPECT_EQ(container().m_pFocus, box);
    EXPECT_EQ(box->m_nCaret, 2);
    box->m_bInteractive = 0;
    container().SetFocus(nullptr);
    Mouse(kLeftButtonDown, 15, 15, 1);
    EXPECT_EQ(container().m_pFocus, nullptr);
}

}  // namespace
}  // namespace ui_test
