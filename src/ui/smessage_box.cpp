#include "ui/smessage_box.h"

#include <cstring>

#include "data/character_record.h"
#include "data/strdef_table.h"
#include "platform/win/virtual_keys.h"
#include "render/colours.h"
#include "ui/char_steps.h"
#include "ui/control_host.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/stext.h"
#include "ui/world_controls.h"

namespace {

constexpr int kBoxImage = 174;
constexpr int16_t kBoxWidth = 286;
constexpr int16_t kBoxHeight = 180;
constexpr int16_t kWideBoxWidth = 386;
constexpr uint32_t kCaptionColor = 0xFFDED9BE;
constexpr int kYesText = 11;
constexpr int kNoText = 12;
constexpr int kTitleChoiceYesText = 2321;
constexpr int kTitleChoiceThirdText = 2319;
constexpr int kTitleChoiceOtherText = 2320;
constexpr int kButtonImage = 9;
constexpr int kYesSound = 101;
constexpr int kNoSound = 102;
constexpr int kYesId = 1;
constexpr int kThirdId = 2;
constexpr int kNoId = 3;
constexpr int kLineIds[kMessageLineCount] = {0, 2, 3, 6, 7};
constexpr int16_t kTextInset = 8;
constexpr int16_t kFirstLineY = 50;
constexpr int16_t kLineStep = 20;
constexpr int16_t kLineHeight = 12;
constexpr int kTitleLimit = 34;
// Where a first text is split: beyond this it needs two lines, from the next limits three.
constexpr int kLineLimit = 34;
constexpr int kTwoPieceLimit = 64;
constexpr int kThreePieceLimit = 68;
// Purposes whose second line is in the smaller font, and the purposes with their own buttons.
constexpr int kPurposeSmallLine2A = 12546;
constexpr int kPurposeSmallLine2B = 9738;
constexpr int kPurposeSingleYes = 6156;
constexpr int kPurposeBothButtons = 26562;
constexpr int kPurposeSingleYesA = 29637;
constexpr int kPurposeSingleYesB = 29641;
constexpr int kPurposeBothButtonsA = 29638;
constexpr int kPurposeBothButtonsB = 29648;
constexpr int kSmallLineStyle = 11;
constexpr int kLineStyle = 1;
// A class code's units digit 3: the class that is offered the title choice's third button.
constexpr int kTitleChoiceStage = 3;

bool Given(const char* text) {
    return text != nullptr && text[0] != '\0';
}

// Box types differ in which buttons they create, so a null button is skipped here and the layout
// code need not check.
void Place(SButton* button, int x, int y, bool shown) {
    if (button == nullptr) return;
    button->SetPosition(ToControlCoord(x), ToControlCoord(y));
    button->Show(shown ? 1 : 0);
}

SButton* MakeButton(int takes_input, int x, int y, int width, int sound, int caption, int id,
                    IEventListener* listener) {
    auto* button = new SButton(takes_input, kButtonImage, static_cast<int16_t>(x), static_cast<int16_t>(y),
                               static_cast<int16_t>(width), 24, kWhite, sound, StrDef(caption), kCaptionColor,
                               0, nullptr);
    button->SetId(id);
    button->SetListener(listener);
    return button;
}

// The own character is in the scene and has no hit points left.
bool OwnCharacterDown() {
    return ControlScene().HasOwnCharacter() && g_pCharacterRecord != nullptr && g_pCharacterRecord->nHP == 0;
}

}  // namespace

SMessageBox::SMessageBox(int bTakesInput, const char* szText, uint8_t byBoxType, int16_t x, int16_t y)
    : SPanel(kBoxImage, x, y, kBoxWidth, kBoxHeight, kWhite, kPanelSpriteType, 1, 0), m_byBoxType(byBoxType) {
    m_Sprite.nFrame = 0;
    m_nKind = kControlKindMessageBox;
    // The listener receives this id with each answer: 5 from a single-button box, 1 from the other
    // types.
    m_nId = byBoxType == kBoxSingle ? 5 : 1;
    // With an inset of 8 on both sides a line is 270 wide; the tops run 50, 70, 90 and so on.
    for (int i = 0; i < kMessageLineCount; ++i) {
        m_pLines[i] =
            new SText(-1, szText, kWhite, kTextInset, static_cast<int16_t>(kFirstLineY + kLineStep * i),
                      kBoxWidth - 2 * kTextInset, kLineHeight, 0, 0, kLineStyle, kAlignCentre);
        m_pLines[i]->SetId(kLineIds[i]);
        AddChild(m_pLines[i]);
    }
    m_pTitle = new SText(-1, szText, kCaptionColor, kTextInset, 10, kBoxWidth - 2 * kTextInset, kLineHeight,
                         0, 0, kLineStyle, kAlignCentre);
    AddChild(m_pTitle);
    for (SText* text : m_pLines) text->SetText("");
    m_pTitle->SetText("");

    if (byBoxType == kBoxYesNo) {
        m_pYesButton = MakeButton(bTakesInput, 43, 145, 100, kYesSound, kYesText, kYesId, this);
        m_pNoButton = MakeButton(bTakesInput, 148, 145, 100, kNoSound, kNoText, kNoId, this);
    } else if (byBoxType == kBoxSingle) {
        // 88 + 110 + 88 = 286, so the lone button stands centred in the box.
        m_pYesButton = MakeButton(bTakesInput, 88, 145, 110, kYesSound, kYesText, kYesId, this);
    }
    // Created for every box type and hidden until PlaceButtons offers the title choice, so later
    // code uses it without a null check.
    m_pThirdButton = MakeButton(bTakesInput, 148, 145, 100, kYesSound, kYesText, kThirdId, this);
    m_pThirdButton->Show(0);
    for (SButton* button : {m_pYesButton, m_pNoButton, m_pThirdButton}) {
        if (button != nullptr) AddChild(button);
    }
}

// An interactive box reports the message as taken even when the point lies outside it; only the
// hover handling and the focus depend on the hit.
int SMessageBox::OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) {
    if (!m_bInteractive) return kMouseNotTaken;
    m_bHover = Contains(x, y);
    if (m_bHover) SControl::OnMouse(nMessage, wParam, x, y);
    if (nMessage == kLeftButtonDown && m_bHover) {
        if (SControlContainer* container = CurrentContainer()) container->SetFocus(this);
    }
    return kMouseTaken;
}

// Only the value 1 gives the box the focus; any other value clears the container's focus.
void SMessageBox::Show(uint8_t bVisible) {
    m_bVisible = bVisible;
    if (SControlContainer* container = CurrentContainer())
        container->SetFocus(bVisible == 1 ? this : nullptr);
}

// Hides first, because the listener may open this box again with a follow-up question, which a
// later Show(0) would close. The caller must have checked that there is a listener.
int SMessageBox::Answer(int nAnswer) {
    Show(0);
    m_pListener->OnEvent(m_nId, nAnswer);
    return 1;
}

int SMessageBox::OnKeyUp(int32_t nKey) {
    if (m_bVisible != 1 || m_pListener == nullptr) return 0;
    if (nKey == static_cast<int>(VK_RETURN) || nKey == 'Y') {
        // Enter does not confirm while the own character is down, but for the one question asked then.
        if (nKey == static_cast<int>(VK_RETURN) && OwnCharacterDown() &&
            m_nPurpose != kPurposeAnswerWhenDown) {
            IControlInput* input = ControlApplication().Input();
            const bool battle_keys = input != nullptr && input->BattleHotKeyMode();
            if (!battle_keys) Show(0);
            return 1;
        }
        return Answer(kAnswerYes);
    }
    if (nKey == 'N') return Answer(kAnswerNo);
    return 0;
}

// Turns a button's id into an answer. Other events and unknown ids return 0 and leave the box
// open.
int SMessageBox::OnEvent(int nControlId, int nEventCode) {
    if (nEventCode != kButtonLeftClick || m_pListener == nullptr) return 0;
    int answer = 0;
    if (nControlId == kYesId)
        answer = kAnswerYes;
    else if (nControlId == kNoId)
        answer = kAnswerNo;
    else if (nControlId == kThirdId)
        answer = kAnswerThird;
    else
        return 0;
    Show(0);
    // ShowMessage recolours the lines after the first and never touches the title, so the first
    // line's colour and the title are reset here, before the listener can set up another question.
    for (int i = 0; i < kMessageLineCount - 1; ++i) m_pLines[i]->SetColor(kWhite);
    m_pTitle->SetText("");
    m_pListener->OnEvent(m_nId, answer);
    return 1;
}

void SMessageBox::SetLineColor(uint32_t dwColor) {
    m_pLines[0]->SetColor(dwColor);
}

void SMessageBox::SetTitle(const char* szTitle) {
    // A title of 34 bytes fits and one of 35 is refused, leaving the former title. The bounded
    // count reads at most 35 bytes.
    if (szTitle != nullptr && strnlen(szTitle, kTitleLimit + 1) <= kTitleLimit) m_pTitle->SetText(szTitle);
}

// Spreads one long text over two or three lines and returns the number of unused line steps, 2 or
// 1, by which PlaceButtons shrinks the box. It works on a local copy, since the text passed in
// belongs to the first line, which is itself rewritten here.
int SMessageBox::SplitText(const char* szText) {
    char text[kControlTextLimit + 1];
    const int length = CopyControlText(text, szText, kControlTextLimit);
    for (int i = 2; i < kMessageLineCount - 1; ++i) m_pLines[i]->SetText("");
    if (length < kTwoPieceLimit) {
        // At a space near the middle when there is one, which then begins the second line.
        const int space = SpaceNearMiddle(text, length / 2, length / 4);
        // For 40 bytes the search is given middle 20 and reach 10. A space at 18 makes the split
        // 19, so the space stays on the first line; without one the split is 20. PrevCharStart
        // then settles the final cut.
        const int split = space >= 0 ? space + 1 : length / 2;
        const int cut = PrevCharStart(text, split);
        // The tail is handed over before the terminator overwrites its first byte; the longer
        // splits below keep the same order, last piece first.
        m_pLines[1]->SetText(text + cut);
        text[cut] = '\0';
        m_pLines[0]->SetText(text);
        return 2;
    }
    // From 64 bytes on, the cut is sought at 34 instead of the middle. A text of 64 to 67 bytes
    // then leaves about 30 to 33 for the second line.
    const int first = PrevCharStart(text, kLineLimit);
    char* rest = text + first;
    if (length < kThreePieceLimit) {
        m_pLines[1]->SetText(rest);
        text[first] = '\0';
        m_pLines[0]->SetText(text);
        return 2;
    }
    // A text of 100 bytes gives about 34, 34 and 32. The last piece takes whatever remains and is
    // not split again.
    const int second = PrevCharStart(rest, kLineLimit);
    m_pLines[2]->SetText(rest + second);
    rest[second] = '\0';
    m_pLines[1]->SetText(rest);
    text[first] = '\0';
    m_pLines[0]->SetText(text);
    return 1;
}

void SMessageBox::ShowMessage(const char* szText, int nPurpose, const char* szLine2, uint32_t dwColor2,
                              const char* szLine3, uint32_t dwColor3, const char* szLine4, uint32_t dwColor4,
                              const char* szLine5, uint32_t dwColor5) {
    m_nPurpose = nPurpose;
    // Takes back the widening that a title choice gave the lines; the third button and the Yes
    // caption are reset for the same reason.
    for (SText* line : m_pLines) line->SetSize(kBoxWidth, kLineHeight);
    m_pThirdButton->Show(0);
    if (m_pYesButton != nullptr) m_pYesButton->SetText(StrDef(kYesText));

    if (nPurpose == kPurposeSmallLine2A || nPurpose == kPurposeSmallLine2B) {
        m_pLines[1]->SetStyle(kSmallLineStyle);
    } else {
        m_pLines[1]->SetStyle(kLineStyle);
        m_pLines[1]->m_Font.nTextStyle = 0;
    }
    const uint32_t colours[] = {dwColor2, dwColor3, dwColor4, dwColor5};
    // Colour i belongs to line i + 1. The first line has no colour parameter and keeps what
    // SetLineColor gave it.
    for (int i = 0; i < 4; ++i) m_pLines[i + 1]->SetColor(colours[i]);
    m_pLines[4]->SetText("");

    m_pLines[0]->SetText(szText);
    int gap = 2;
    const bool fifth = Given(szLine5);
    // The length is measured on what the line now holds, not on the argument. Splitting needs
    // lines two to four to be free, as it writes to them.
    if (std::strlen(m_pLines[0]->GetText()) > kLineLimit && !Given(szLine2) && !Given(szLine3) &&
        !Given(szLine4)) {
        gap = SplitText(m_pLines[0]->GetText());
    } else {
        m_pLines[1]->SetText(szLine2);
        m_pLines[2]->SetText(szLine3);
        // A question without a fourth line shows none, not the last question's.
        m_pLines[3]->SetText(Given(szLine4) ? szLine4 : "");
        if (fifth) m_pLines[4]->SetText(szLine5);
        // The gap counts unused line steps: 0 with a fourth line, 1 with a third, otherwise 2.
        gap = Given(szLine4) ? 0 : Given(szLine3) ? 1 : 2;
    }
    PlaceButtons(gap, fifth);
}

void SMessageBox::PlaceButtons(int nGap, bool bFifthLine) {
    const int shift = kLineStep * nGap;
    const int row = (bFifthLine ? 170 : 145) - shift;
    const int height = (bFifthLine ? 210 : 180) - shift;
    if (m_byBoxType == kBoxYesNo) {
        Place(m_pYesButton, 43, row, true);
        Place(m_pNoButton, 148, row, true);
    } else if (m_byBoxType == kBoxSingle) {
        Place(m_pYesButton, 88, row, true);
    }
    if (m_nPurpose == kPurposeSingleYes) {
        Place(m_pYesButton, 88, row, true);
        Place(m_pNoButton, 148, row, false);
    } else if (m_nPurpose == kPurposeBothButtons) {
        Place(m_pYesButton, 43, row, true);
        Place(m_pNoButton, 148, row, true);
    }
    SetSize(kBoxWidth, static_cast<int16_t>(height));

    const int low_row = 145 - shift;
    const int high_row = 170 - shift;
    const bool title_choice = m_nPurpose == kPurposeTitleChoice && g_pCharacterRecord != nullptr &&
                              g_pCharacterRecord->cClass % 10 == kTitleChoiceStage;
    if (title_choice) {
        SetSize(kWideBoxWidth, static_cast<int16_t>(210 - shift));
        for (SText* line : m_pLines) line->SetSize(kWideBoxWidth, kLineHeight);
        Place(m_pYesButton, 25, high_row, true);
        if (m_pYesButton != nullptr) m_pYesButton->SetText(StrDef(kTitleChoiceYesText));
        const IWorldControls* world = CurrentWorldControls();
        const bool other = world != nullptr && world->TitleChoiceCaption();
        m_pThirdButton->SetText(StrDef(other ? kTitleChoiceOtherText : kTitleChoiceThirdText));
        Place(m_pThirdButton, 140, high_row, true);
        Place(m_pNoButton, 255, high_row, true);
    } else if (m_nPurpose == kPurposeSingleYesA || m_nPurpose == kPurposeSingleYesB) {
        Place(m_pYesButton, 88, low_row, true);
        Place(m_pNoButton, 148, low_row, false);
    } else if (m_nPurpose == kPurposeBothButtonsA || m_nPurpose == kPurposeBothButtonsB) {
        Place(m_pYesButton, 43, low_row, true);
        Place(m_pNoButton, 148, low_row, true);
    }
}
