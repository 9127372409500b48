#include "ui/seditable_text.h"

#include <algorithm>
#include <cstring>

#include "base/edition.h"
#include "base/game_clock.h"
#include "data/strdef_table.h"
#include "data/text_rules.h"
#include "platform/win/virtual_keys.h"
#include "render/text_measure.h"
#include "render/text_styles.h"
#include "ui/char_steps.h"
#include "ui/control_host.h"
#include "ui/scontrol_container.h"

namespace {

constexpr uint32_t kCaretSpriteType = 6;
constexpr uint32_t kCaretColor = 0xAAFFFFAA;
constexpr uint32_t kCaretAlpha = 0x88000000;
constexpr uint32_t kMemoCaretAlpha = 0x55000000;
constexpr uint32_t kColorChannels = 0x00FFFFFF;
// The caret shows for this long, then hides for as long.
constexpr DWORD kBlinkMs = 200;
// The text window leaves this much of the box's width free.
constexpr int kWindowMargin = 6;
constexpr int kNativeIndicatorText = 86;
constexpr int kAlphanumericIndicatorText = 87;
// Edition 7's combining marks that go with the character a Delete removes.
constexpr int kDeletedMarksLimit = 2;

// Plain comparisons work for the whole int range, so a negative or large character code is simply
// not a digit.
bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

int Length(const char* text) {
    return static_cast<int>(std::strlen(text));
}

// Cuts the text's last character: one byte when the last byte starts a character, else two when the
// byte before does. A text whose last two bytes both continue a character loses one byte, so the
// text always gets shorter.
void CutLastCharacter(char* text) {
    const int length = Length(text);
    if (length == 0) return;
    int keep = length - 1;
    // In a text of 5 bytes whose last character fills bytes 3 and 4, position 4 is no boundary but
    // 3 is, so 3 bytes are kept.
    if (!IsCharBoundary(text, length - 1) && length >= 2 && IsCharBoundary(text, length - 2))
        keep = length - 2;
    text[keep] = '\0';
}

// Needs from <= to <= length. The count includes the terminator: removing 1 to 3 from "abcdef"
// moves the 4 bytes of "def" and its zero, giving "adef". The ranges can overlap, hence memmove.
void RemoveRange(char* text, int from, int to) {
    const int length = Length(text);
    std::memmove(text + from, text + to, static_cast<size_t>(length - to + 1));
}

}  // namespace

SEditableText::SEditableText(int nImage, const char* szText, int nMaxLength, uint8_t bPassword,
                             uint32_t dwColor, int16_t x, int16_t y, int16_t w, int16_t h,
                             uint8_t bHasBackground, uint32_t dwBackgroundColor, int nStyle,
                             uint8_t byAlignment)
    : SText(nImage, "", dwColor, x, y, w, h, bHasBackground, dwBackgroundColor, nStyle, byAlignment),
      m_sMaxLength(static_cast<int16_t>(std::clamp(nMaxLength, 0, kEditTextLimit))),
      m_bPassword(bPassword) {
    m_nKind = kControlKindEditBox;
    // The limit was clamped to kEditTextLimit in the initialiser list, which is what lets the
    // scratch buffers in the other methods have a fixed size.
    CopyControlText(m_szBuffer, szText, m_sMaxLength);
    // Size and colour are starting values; Draw sets both again whenever it shows the caret.
    m_CaretSprite.Init(kCaretSpriteType, -1, 0, 0, 2, static_cast<float>(h - 2), kCaretColor);
}

SEditableText::~SEditableText() {
    RemoveFromCurrentLayers(m_CaretSprite);
}

// ---- the shown text ----

int SEditableText::MeasureWidth(const char* szText, int nFrom, int nTo) const {
    // An empty or reversed range is 0 wide. Otherwise the range is copied out, because the
    // measuring function takes a whole terminated text.
    if (nTo <= nFrom) return 0;
    char part[kEditTextLimit + 1];
    const int length = std::min(nTo - nFrom, kEditTextLimit);
    std::memcpy(part, szText + nFrom, static_cast<size_t>(length));
    part[length] = '\0';
    return ::GetTextWidth(part, m_Font.nTextStyle);
}

// `szShown` needs room for kEditTextLimit + 1 bytes. The composition is merged in only when the
// sum stays within m_sMaxLength, so the result fits too.
int SEditableText::BuildShownText(char* szShown) const {
    const int length = Length(m_szBuffer);
    if (m_bPassword) {
        // One star for each byte, not for each character, so that caret and window positions mean
        // the same in the stars as in the buffer.
        std::memset(szShown, '*', static_cast<size_t>(length));
        szShown[length] = '\0';
        return length;
    }
    const int composed = Length(m_szComposition);
    // Only this edition shows the composition inside the text. With "abcd", the caret at 2 and a
    // composition "XY", the result is "abXYcd"; the last copy takes the terminator along.
    if (g_nEdition == 1 && composed > 0 && length + composed <= m_sMaxLength) {
        const int at = std::clamp(m_nCaret, 0, length);
        std::memcpy(szShown, m_szBuffer, static_cast<size_t>(at));
        std::memcpy(szShown + at, m_szComposition, static_cast<size_t>(composed));
        std::memcpy(szShown + at + composed, m_szBuffer + at, static_cast<size_t>(length - at + 1));
        return length + composed;
    }
    std::memcpy(szShown, m_szBuffer, static_cast<size_t>(length + 1));
    return length;
}

// Called when the text is wider than the box. A caret inside the old window keeps the window's
// end, a caret left of it makes the window start at the caret, and a caret right of it makes the
// window end there.
void SEditableText::PlaceWindow(const char* szShown, int nShownLength, int nCaret) {
    const int room = m_sW - kWindowMargin;
    const auto fits = [&](int from, int to) { return MeasureWidth(szShown, from, to) <= room; };
    // The first start, counting up from the text's start, from which the text up to `to` fits.
    const auto first_start_fitting = [&](int to) {
        int start = 0;
        while (start < to && !fits(start, to)) start = NextCharEnd(szShown, start);
        return start;
    };
    const auto to_boundary = [&](int position) {
        while (position < nShownLength && !IsCharBoundary(szShown, position)) ++position;
        return position;
    };
    if (nCaret >= m_nFirstVisible && nCaret <= m_nEndVisible) {
        // The search starts from 0 each time, so the start can also move left again once the text
        // before the end has become narrower.
        m_nFirstVisible = first_start_fitting(m_nEndVisible);
    } else if (nCaret < m_nFirstVisible) {
        m_nFirstVisible = to_boundary(nCaret);
        // Starts with the whole rest of the text and drops characters from the end until it fits.
        int end = nShownLength;
        while (end > m_nFirstVisible && !fits(m_nFirstVisible, end)) end = PrevCharStart(szShown, end);
        m_nEndVisible = end;
    } else {
        m_nFirstVisible = first_start_fitting(nCaret);
        m_nEndVisible = to_boundary(nCaret);
    }
}

// Cuts at most one character, then rebuilds. Typing calls Rebuild directly, because InsertAtCaret
// has already cut the text to the limit.
void SEditableText::Refresh() {
    if (Length(m_szBuffer) > m_sMaxLength) CutLastCharacter(m_szBuffer);
    Rebuild();
}

void SEditableText::Rebuild() {
    char shown[kEditTextLimit + 1];
    const int length = BuildShownText(shown);
    // The caret may be past the end after the text shrank or an insertion was cut back; callers
    // rely on this clamp.
    m_nCaret = std::clamp<int>(m_nCaret, 0, std::max(0, std::min<int>(m_sMaxLength, length)));
    // With the caret inside a two-byte character the width is measured up to the character's end,
    // so that half a character is not measured.
    int measure_end = m_nCaret;
    if (!IsCharBoundary(shown, measure_end)) ++measure_end;
    // The old window may lie beyond a shorter text. The start is clamped first because it is the
    // lower bound for the end, which keeps start <= end <= length.
    m_nFirstVisible = std::clamp(m_nFirstVisible, 0, length);
    m_nEndVisible = std::clamp(m_nEndVisible, m_nFirstVisible, length);
    if (!IsCharBoundary(shown, m_nEndVisible)) m_nEndVisible = std::min(m_nEndVisible + 1, length);

    // A memo line is not scrolled, and a text that fits needs no scrolling.
    if (m_bMemoLine || MeasureWidth(shown, 0, length) <= m_sW - kWindowMargin) {
        m_nFirstVisible = 0;
        m_nEndVisible = length;
    } else {
        PlaceWindow(shown, length, m_nCaret);
    }
    int cut = m_nEndVisible;
    // A composition standing at the window's end keeps its first character in view.
    const bool composing_shown = !m_bPassword && length > Length(m_szBuffer);
    // With "abcd", the caret at 4 and a composition of 4 bytes, a window ending at 4 would hide
    // the composition; the cut moves to 6.
    if (composing_shown && cut == m_nCaret) cut = std::min(cut + 2, length);
    shown[cut] = '\0';

    CopyControlText(m_TextSprite.szCaption, shown + m_nFirstVisible, kControlTextLimit);
    m_Font.SetText(m_TextSprite.szCaption, m_TextSprite.dwColor);
    // Measured from the first visible byte, so Draw can add it to the text's left edge. It stops
    // at the cut, since nothing beyond it is shown.
    m_nCaretOffset = MeasureWidth(shown, m_nFirstVisible, std::min(measure_end, cut));
}

// ---- keys and characters ----

void SEditableText::InsertAtCaret(char c) {
    // The insertion is made in a buffer with room for one more byte; the cut back to the limit then
    // leaves a text that fits the edit buffer.
    char scratch[kEditTextLimit + 2];
    const int length = Length(m_szBuffer);
    const int at = std::clamp(m_nCaret, 0, length);
    std::memcpy(scratch, m_szBuffer, static_cast<size_t>(at));
    scratch[at] = c;
    std::memcpy(scratch + at + 1, m_szBuffer + at, static_cast<size_t>(length - at + 1));
    // With a limit of 5, typing X at 2 in "abcde" gives "abXcde" and then "abXcd". Typing it at
    // the end gives "abcdeX" and then "abcde" again.
    if (length + 1 > m_sMaxLength) CutLastCharacter(scratch);
    CopyControlText(m_szBuffer, scratch, kEditTextLimit);
    // Can be one past the text when the new byte was cut off again; the Rebuild that follows in
    // OnChar brings it back.
    m_nCaret = at + 1;
}

int SEditableText::OnChar(int32_t nChar, int32_t) {
    if (!m_bEnabled || !m_bFocused) return 0;
    if (nChar == '\r' || nChar == '\t') {
        // Edition 2 reports them on the key's release.
        if (g_nEdition == 2) return 0;
        if (nChar == '\r') {
            // Its release must do nothing more.
            if (IControlInput* input = ControlApplication().Input()) input->ReleaseKey(VK_RETURN);
            return Report(kEditEnter);
        }
        return Report(kEditTab);
    }
    if (nChar == '\b') {
        if (m_szComposition[0] != '\0') return 1;
        if (m_nCaret <= 0) return Report(kEditBackspaceAtStart);
        const int caret = std::min<int>(m_nCaret, Length(m_szBuffer));
        const int start = PrevCharStart(m_szBuffer, caret);
        RemoveRange(m_szBuffer, start, caret);
        m_nCaret = start;
        Refresh();
        if (m_byChangeReports != kReportNoChanges) Report(kEditChanged);
        if (caret == 1) Report(kEditFirstCharacter);
        return 1;
    }
    // A zero byte would end the text where it went in.
    if ((nChar & 0xFF) == 0) return 1;
    if (m_bDigitsOnly && !IsDigit(nChar)) return 1;

    const int length = Length(m_szBuffer);
    const bool composing = m_szComposition[0] != '\0';
    if (length > m_sMaxLength && !composing) {
        m_szComposition[0] = '\0';
        Refresh();
        Report(kEditFull);
        return 1;
    }
    if (length >= m_sMaxLength) {
        // Still inserted: at the end the cut back takes it out again, in the middle the last
        // character drops out.
        Report(kEditFull);
        Refresh();
        m_szComposition[0] = '\0';
    }
    InsertAtCaret(static_cast<char>(nChar));
    Rebuild();

    if (Length(m_szBuffer) == 1 || m_nCaret <= 1) return Report(kEditFirstCharacter);
    if (m_byChangeReports != kReportNoChanges) Report(kEditChanged);
    if (Length(m_szBuffer) == 2 && m_szBuffer[0] == '0' && IsDigit(nChar) && m_szBuffer[1] == nChar)
        return Report(kEditLeadingZero);
    return 1;
}

int SEditableText::StepLeft(int nPosition) const {
    return std::max(nPosition - 1, 0);
}

// The left and right keys and unknown keys return 0, so the container's key walk goes on to other
// controls; Home and End return 1.
int SEditableText::OnKeyDown(int32_t nKey) {
    if (!m_bEnabled || !m_bFocused) return 0;
    const int length = Length(m_szBuffer);
    switch (nKey) {
        case VK_PRIOR:
            Refresh();
            return Report(kEditPageUp);
        case VK_UP:
            Refresh();
            return Report(kEditUp);
        case VK_NEXT:
            Refresh();
            return Report(kEditPageDown);
        case VK_DOWN:
            Refresh();
            return Report(kEditDown);
        case VK_END:
            m_nCaret = length;
            Refresh();
            return 1;
        case VK_HOME:
            m_nCaret = 0;
            Refresh();
            return 1;
        case VK_LEFT: {
            // Steps one byte and then off any position inside a character: from 3, behind a
            // two-byte character that starts at 1, it goes to 2 and then to 1.
            int caret = StepLeft(m_nCaret);
            if (!IsCharBoundary(m_szBuffer, caret)) caret = StepLeft(caret);
            // A base character with its combining marks is one step.
            if (g_nEdition == 7 && !IsCharBoundary(m_szBuffer, caret)) caret = StepLeft(caret);
            m_nCaret = caret;
            Refresh();
            return 0;
        }
        case VK_RIGHT: {
            const int cap = std::max(0, std::min<int>(m_sMaxLength, length));
            int caret = std::min(m_nCaret + 1, cap);
            // Up to two further steps carry the caret over the remaining bytes of a character or
            // its marks; the cap keeps it inside the text.
            for (int check = 0; check < 2; ++check) {
                if (!IsCharBoundary(m_szBuffer, caret)) caret = std::min(caret + 1, cap);
            }
            m_nCaret = caret;
            Refresh();
            return 0;
        }
        case VK_DELETE: {
            const int at = std::clamp(m_nCaret, 0, length);
            int end = NextCharEnd(m_szBuffer, at);
            if (g_nEdition == 7) {
                // A mark left behind would attach itself to the character before the caret.
                for (int mark = 0; mark < kDeletedMarksLimit && m_szBuffer[end] != '\0' &&
                                   IsThaiCombiningMark(static_cast<uint8_t>(m_szBuffer[end]));
                     ++mark)
                    ++end;
            }
            RemoveRange(m_szBuffer, at, end);
            Refresh();
            return Report(kEditDelete);
        }
        default:
            return 0;
    }
}

// The counterpart of OnChar, which ignores Enter and Tab in this edition so that they are reported
// once, here. The focused box takes the release of other keys without acting on it.
int SEditableText::OnKeyUp(int32_t nKey) {
    if (g_nEdition != 2 || !m_bEnabled || !m_bFocused) return 0;
    switch (nKey) {
        case VK_RETURN:
            return Report(kEditEnter);
        case VK_TAB:
            return Report(kEditTab);
        case VK_LEFT:
            return Report(kEditFirstCharacter);
        default:
            return 1;
    }
}

// ---- the input method ----

int SEditableText::UpdateImeMode() {
    if (!m_bFocused || m_bPassword) return 0;
    IControlInput* ime = ControlApplication().Input();
    m_bImeMode = ime != nullptr && ime->IsImeNative() == 1 ? 1 : 0;
    int indicator_text = m_bImeMode ? kNativeIndicatorText : kAlphanumericIndicatorText;
    if (g_nEdition == 2 && (ime == nullptr || ime->IsImeOpen() == 0)) {
        indicator_text = kAlphanumericIndicatorText;
        m_bImeMode = 0;
    }
    const IControlScene& scene = ControlScene();
    if (auto* indicator = dynamic_cast<SText*>(scene.ImeIndicator()))
        indicator->SetText(StrDef(indicator_text));
    if (SControlContainer* container = scene.ControlContainer()) container->m_nImeMode = m_bImeMode;
    return 1;
}

int SEditableText::OnImeComposition(const char* szComposition) {
    if (!m_bFocused) return 0;
    CopyControlText(m_szComposition, szComposition, kEditTextLimit);
    // A composition that would overrun the limit is reported and dropped. A memo line keeps it,
    // though BuildShownText leaves it out of the shown text for the same lack of room.
    if (g_nEdition == 1 && m_szComposition[0] != '\0' &&
        Length(m_szBuffer) + Length(m_szComposition) > m_sMaxLength) {
        Report(kEditFull);
        if (!m_bMemoLine) m_szComposition[0] = '\0';
    }
    Refresh();
    if (m_byChangeReports == kReportEditsAndComposition) Report(kEditComposition);
    return 1;
}

// ---- focus, text, mouse ----

void SEditableText::SetFocused(uint8_t bFocused) {
    m_bFocused = bFocused;
    if (bFocused) Refresh();
}

void SEditableText::SetText(const char* szText) {
    // The caret needs no reset here: Rebuild clamps it to 0 for an empty text.
    if (szText == nullptr || szText[0] == '\0') {
        m_szBuffer[0] = '\0';
        Refresh();
        return;
    }
    m_nCaret = CopyControlText(m_szBuffer, szText, m_sMaxLength);
    Refresh();
    // A text of one byte is reported even though nobody typed it, so an owner that calls SetText
    // can get this event back from inside the call.
    if (Length(m_szBuffer) == 1) Report(kEditFirstCharacter);
}

int SEditableText::OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) {
    if (!m_bInteractive) return kMouseNotTaken;
    // Only a left press is special; other messages get the plain text's handling.
    if (nMessage != kLeftButtonDown) return SText::OnMouse(nMessage, wParam, x, y);
    if (!Contains(x, y)) return kMouseNotTaken;
    m_bFocused = 1;
    // Focus comes before the caret: gaining it rebuilds the visible range, and SetCaretFromX
    // measures against that range.
    if (SControlContainer* container = CurrentContainer()) container->SetFocus(this);
    SetCaretFromX(x - m_sX);
    return kMouseTaken;
}

void SEditableText::SetCaretFromX(int x) {
    // The caption starts at m_nFirstVisible, so adding that turns an offset in the caption into an
    // offset in the shown text.
    const char* visible = m_TextSprite.szCaption;
    const int length = Length(visible);
    if (length < 2) return;
    // Two or three visible bytes are not searched; the caret goes behind them.
    if (length <= 3) {
        m_nCaret = m_nFirstVisible + length;
        Refresh();
        return;
    }
    // Stands when no character below contains the point, as with a click to the right of the text.
    int caret = m_nFirstVisible + length;
    for (int p = NextCharEnd(visible, 0); p <= length - 2; p = NextCharEnd(visible, p)) {
        const int before = MeasureWidth(visible, 0, p);
        const int after = MeasureWidth(visible, 0, NextCharEnd(visible, p));
        // Puts the caret in front of the character under the point. With characters 8 wide and x
        // at 20, offset 2 spans 16 to 24, so the caret becomes m_nFirstVisible + 2.
        if (before < x && x < after) {
            caret = m_nFirstVisible + p;
            break;
        }
    }
    if (!IsCharBoundary(m_szBuffer, caret)) ++caret;
    m_nCaret = caret;
    Refresh();
}

// ---- drawing ----

void SEditableText::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                         int nForceBackground) {
    // Even blink periods show the caret: it is on from 0 to 199 ms, off from 200 to 399 and on
    // again at 400. The phase comes from the shared clock, not from the moment of focus.
    const bool shown = m_bFocused && (GameTime() / kBlinkMs) % 2 == 0;
    if (!shown) {
        SText::Draw(pLayers, fParentX, fParentY, nLayer, nForceBackground);
        return;
    }
    const bool composing = m_szComposition[0] != '\0';
    const float left = fParentX + static_cast<float>(m_sX);
    const float top = fParentY + static_cast<float>(m_sY);
    const bool empty = m_TextSprite.szCaption[0] == '\0' && !(g_nEdition == 1 && composing);
    // The style indexes the font height table, so it is held inside the table's range.
    const int style = std::clamp<int>(m_Font.nTextStyle, 0, kTextStyleCount - 1);
    const auto height = static_cast<float>(g_nFontHeight[style]);
    m_CaretSprite.fX = TextX(left) + (empty ? 0.0f : static_cast<float>(m_nCaretOffset));
    m_CaretSprite.fY = TextY(top);
    // While composing, the caret becomes a square as wide as the font is high, marking the
    // character being composed.
    m_CaretSprite.fWidth = composing ? height : 2.0f;
    m_CaretSprite.fHeight = height;
    // Takes the text's colour and replaces its alpha, so the caret follows a change of text
    // colour.
    m_CaretSprite.dwColor =
        (m_TextSprite.dwColor & kColorChannels) | (m_bMemoLine ? kMemoCaretAlpha : kCaretAlpha);
    // The composition's square stands behind its characters; the line caret in front of the text.
    if (composing) AddSpriteToLayer(pLayers, &m_CaretSprite, nLayer);
    SText::Draw(pLayers, fParentX, fParentY, nLayer, nForceBackground);
    if (!composing) AddSpriteToLayer(pLayers, &m_CaretSprite, nLayer);
}
