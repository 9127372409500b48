#include "ui/smessage_panel.h"

#include <algorithm>
#include <cstring>

#include "base/edition.h"
#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "data/text_rules.h"
#include "render/colours.h"
#include "render/text_boundary.h"
#include "render/text_styles.h"
#include "ui/char_steps.h"
#include "ui/scene_ids.h"
#include "ui/smulticolor_text.h"
#include "ui/stext.h"

int32_t g_bInterfaceShown = 1;

namespace {

constexpr uint32_t kPanelColor = 0x88000000;
constexpr uint32_t kColorChannels = 0x00FFFFFF;
constexpr int16_t kRowY[kNoticeRowCount] = {90, 73, 56, 39, 22};
constexpr int16_t kRowHeight = 17;
constexpr int16_t kChatLineY = 120;
constexpr int kRowStyle = 1;
// The newest row's font, and the smaller font of a notice split over two lines outside the world.
constexpr int16_t kNewestRowFont = 5;
constexpr int16_t kTwoLineFont = 1;
// The text line height notices are centred on is the newest row's font's height.
constexpr int kLineHeightStyle = 5;
constexpr int kTwoLineDrop = 9;
constexpr DWORD kRepeatMs = 500;
constexpr int kNoticeSound = 101;
// Notices from this length on are split in two; some editions allow more.
constexpr int kNoticeLimit = 50;
constexpr int kNoticeLimitEdition4 = 56;
constexpr int kColoredLimitEdition1 = 60;
constexpr int kColoredLimitEditions3And4 = 56;
// The world's fade: fully shown for 3 s, then fading for 3 s; coloured rows are dropped after 9 s.
constexpr DWORD kFadeStartMs = 3000;
constexpr float kFadeMs = 3000.0f;
constexpr DWORD kColoredRowLifeMs = 9000;
// Tag characters a coloured notice's split point moves past, so that no tag is cut.
constexpr char kTagCharacters[] = "</C>";
constexpr char kClosingHighlight[] = "</C>";

bool InWorld() {
    return CurrentSceneState() == kSceneField;
}

// The fade of a row of this age: 0 below 3001 ms, then growing to 1 at 6000 ms.
float Fade(DWORD age) {
    if (age <= kFadeStartMs) return 0;
    return std::min(static_cast<float>(age - kFadeStartMs) / kFadeMs, 1.0f);
}

uint32_t WithAlpha(uint32_t colour, float fraction) {
    return (colour & kColorChannels) | (static_cast<uint32_t>(fraction * 255.0f) << 24);
}

void SetTextColour(SText& text, uint32_t colour) {
    text.m_TextSprite.dwColor = colour;
    text.m_Font.dwTextColor = colour;
}

void SetRunFonts(SMulitColorText& row, int16_t font) {
    for (JFont& label : row.m_Labels) label.nTextStyle = font;
}

}  // namespace

SMessagePanel::SMessagePanel(int16_t x, int16_t y, int16_t w, int16_t h)
    : SPanel(0, x, y, w, h, kPanelColor, kPanelSpriteType, 1, 0) {
    m_nKind = kControlKindMessagePanel;
    for (int i = 0; i < kNoticeRowCount; ++i) {
        m_pPlainRows[i] =
            new SText(-1, " ", kWhite, 0, kRowY[i], w, kRowHeight, 0, 0, kRowStyle, kAlignCentre);
        m_pColorRows[i] = new SMulitColorText("", 0, kRowY[i], w, kRowHeight, kRowStyle, kAlignCentre);
    }
    for (int i = 0; i < kChatLineCount; ++i) {
        const int y_line = kChatLineY + i * g_nFontHeight[kLineHeightStyle];
        m_pChatLines[i] = new SText(-1, "", kWhite, 0, ToControlCoord(y_line), w, kRowHeight, 0, 0, kRowStyle,
                                    kAlignCentre);
    }
    m_pPlainRows[0]->m_Font.nTextStyle = kNewestRowFont;
    SetRunFonts(*m_pColorRows[0], kNewestRowFont);
    m_pChatLines[0]->m_Font.nTextStyle = kNewestRowFont;
}

SMessagePanel::~SMessagePanel() {
    for (SText*& row : m_pPlainRows) DeleteAndNull(&row);
    for (SMulitColorText*& row : m_pColorRows) DeleteAndNull(&row);
    for (SText*& line : m_pChatLines) DeleteAndNull(&line);
}

// ---- notices ----

void SMessagePanel::ShowNotice(const char* szText, int, int, int nDuration) {
    Notice(szText, nDuration, kNoticeLimit);
}

void SMessagePanel::ShowNoticeEx(const char* szText, int, int, int nDuration, int nLineLimit) {
    Notice(szText, nDuration, nLineLimit);
}

void SMessagePanel::Notice(const char* szText, int nDuration, int nLineLimit) {
    if (!g_bInterfaceShown) return;
    char text[kControlTextLimit + 1];
    const int length = CopyControlText(text, szText, kControlTextLimit);
    const DWORD now = GameTime();
    if (std::strcmp(m_pPlainRows[0]->GetText(), text) == 0 && now - m_dwRowTimes[0] <= kRepeatMs) return;
    const int limit = g_nEdition == 4 ? kNoticeLimitEdition4 : nLineLimit;
    if (length < limit) {
        m_pPlainRows[0]->m_Font.nTextStyle = kNewestRowFont;
        PushLine(text, nDuration);
        return;
    }
    if (!InWorld()) {
        m_pPlainRows[0]->m_Font.nTextStyle = kTwoLineFont;
        m_pPlainRows[1]->m_Font.nTextStyle = kTwoLineFont;
    }
    const int middle = length / 2 + 2;
    const int space = SpaceNearMiddle(text, middle, length / 4);
    // A caller's limit may be as small as the text: the split stays inside it.
    const int split = std::min(space >= 0 ? space : middle, length);
    // Never half a double-byte character on the first row.
    const int end = split < 1 || IsSafeCutAt(text, split - 1) ? split : split - 1;
    char first[kControlTextLimit + 1];
    std::memcpy(first, text, static_cast<size_t>(end));
    first[end] = '\0';
    PushLine(first, nDuration);
    PushLine(text + end, nDuration);
}

void SMessagePanel::ShowColoredNotice(const char* szText, uint32_t dwColor, int nDuration) {
    if (!g_bInterfaceShown) return;
    char text[kControlTextLimit + 1];
    const int length = CopyControlText(text, szText, kControlTextLimit);
    const DWORD now = GameTime();
    if (std::strcmp(m_pColorRows[0]->m_szSource, text) == 0 && now - m_dwRowTimes[0] <= kRepeatMs) return;
    const int limit = g_nEdition == 1                      ? kColoredLimitEdition1
                      : g_nEdition == 3 || g_nEdition == 4 ? kColoredLimitEditions3And4
                                                           : kNoticeLimit;
    if (length < limit) {
        SetRunFonts(*m_pColorRows[0], kNewestRowFont);
        PushColoredLine(text, dwColor, nDuration);
        return;
    }
    int split = limit;
    if (!InWorld()) {
        SetRunFonts(*m_pColorRows[0], kTwoLineFont);
        SetRunFonts(*m_pColorRows[1], kTwoLineFont);
        split = length / 2 + 2;
    }
    if (!IsSafeCutAt(text, split - 1)) --split;
    // A split just inside a tag moves behind it; each row is parsed on its own. The second byte
    // of a double-byte character is no tag character, so the split never halves the next one.
    while (split < length && IsCharBoundary(text, split - 1) &&
           std::strchr(kTagCharacters, text[split - 1]) != nullptr)
        ++split;
    char first[kControlTextLimit + 1];
    std::memcpy(first, text, static_cast<size_t>(split));
    first[split] = '\0';
    PushColoredLine(first, dwColor, nDuration);
    if (std::strcmp(text + split, kClosingHighlight) != 0) PushColoredLine(text + split, dwColor, nDuration);
}

void SMessagePanel::ShiftRows(int nDuration) {
    m_nDuration = nDuration;
    m_sHidden = 0;
    const DWORD now = GameTime();
    if (now - m_dwRowTimes[0] > kRepeatMs && g_pFModManager != nullptr) {
        g_pFModManager->PlaySound(kNoticeSound, 0, kFlatSoundCoordinate, kFlatSoundCoordinate,
                                  kFlatSoundCoordinate, 1.0f, 0, -1, 0);
    }
    for (int i = kNoticeRowCount - 1; i > 0; --i) {
        m_pColorRows[i]->CopyTextFrom(*m_pColorRows[i - 1]);
        m_pPlainRows[i]->SetText(m_pPlainRows[i - 1]->GetText());
        m_bRowIsColored[i] = m_bRowIsColored[i - 1];
        m_dwRowTimes[i] = m_dwRowTimes[i - 1];
    }
    m_pColorRows[0]->SetTextWithHighlight("", kWhite);
    m_dwRowTimes[0] = now;
}

void SMessagePanel::PushLine(const char* szText, int nDuration) {
    if (!g_bInterfaceShown) return;
    ShiftRows(nDuration);
    if (szText != nullptr) m_pPlainRows[0]->SetText(szText);
    m_pPlainRows[0]->SetColor(kWhite);
    m_bRowIsColored[0] = 0;
    Show(1);
}

void SMessagePanel::PushColoredLine(const char* szText, uint32_t dwColor, int nDuration) {
    if (!g_bInterfaceShown) return;
    ShiftRows(nDuration);
    m_pColorRows[0]->SetTextWithHighlight(szText, dwColor);
    m_pPlainRows[0]->SetText("");
    m_bRowIsColored[0] = 1;
    Show(1);
}

namespace {

// A row still showing is made at least `age` old; a row that has faded out (time 0) stays out, so an
// old notice whose text is still in its label never comes back.
void AgeRow(DWORD& dwTime, DWORD now, DWORD age) {
    if (dwTime != 0 && now - dwTime < age) dwTime = now - age;
}

}  // namespace

void SMessagePanel::ResetRowTimes() {
    const DWORD now = GameTime();
    for (int i = 0; i < kNoticeRowCount; ++i) {
        AgeRow(m_dwRowTimes[i], now, 1500 * static_cast<DWORD>(i + 1));
        m_bRowIsColored[i] = 0;
    }
    for (int i = 0; i < kChatLineCount; ++i)
        AgeRow(m_dwChatLineTimes[i], now, 1500 * static_cast<DWORD>(i + 1));
}

void SMessagePanel::ShowChatLine(const char* szText, uint32_t dwColor) {
    m_pChatLines[1]->SetText(m_pChatLines[0]->GetText());
    m_dwChatLineTimes[1] = m_dwChatLineTimes[0];
    m_dwChatLineColors[1] = m_dwChatLineColors[0];
    m_pChatLines[0]->SetText(szText);
    m_dwChatLineColors[0] = dwColor;
    m_dwChatLineTimes[0] = GameTime();
}

// ---- drawing ----

void SMessagePanel::DrawWorldRows(UISpriteLayer* pLayers, float x, float y, int nLayer, int nFlag) {
    const DWORD now = GameTime();
    for (int i = 0; i < kNoticeRowCount; ++i) {
        if (m_dwRowTimes[i] == 0) continue;
        const DWORD age = now - m_dwRowTimes[i];
        const float fade = Fade(age);
        if (m_bRowIsColored[i]) {
            m_pColorRows[i]->SetAlpha(1.0f - fade);
            if (age > kColoredRowLifeMs) m_dwRowTimes[i] = 0;
        } else {
            SetTextColour(*m_pPlainRows[i], WithAlpha(kWhite, 1.0f - fade));
            if (fade >= 1.0f) m_dwRowTimes[i] = 0;
        }
    }
    for (int i = 0; i < kChatLineCount; ++i) {
        if (m_dwChatLineTimes[i] == 0) continue;
        const DWORD age = now - m_dwChatLineTimes[i];
        SetTextColour(*m_pChatLines[i], WithAlpha(m_dwChatLineColors[i], 1.0f - Fade(age)));
        if (age > kColoredRowLifeMs) m_dwChatLineTimes[i] = 0;
    }
    for (int i = 0; i < kNoticeRowCount; ++i) {
        if (m_dwRowTimes[i] == 0) continue;
        if (m_bRowIsColored[i])
            m_pColorRows[i]->Draw(pLayers, x, y, nLayer, nFlag);
        else
            m_pPlainRows[i]->Draw(pLayers, x, y, nLayer, nFlag);
    }
    for (int i = 0; i < kChatLineCount; ++i) {
        if (m_dwChatLineTimes[i] != 0) m_pChatLines[i]->Draw(pLayers, x, y, nLayer, nFlag);
    }
}

void SMessagePanel::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nFlag) {
    const DWORD now = GameTime();
    if (static_cast<int64_t>(now - m_dwRowTimes[0]) > m_nDuration) m_sHidden = 1;
    const float x = fParentX + static_cast<float>(m_sX);
    const float y = fParentY + static_cast<float>(m_sY);
    if (InWorld()) {
        DrawWorldRows(pLayers, x, y, nLayer, nFlag);
        return;
    }
    SPanel::Draw(pLayers, fParentX, fParentY, nLayer, nFlag);
    if (m_sHidden) Show(0);
    // Row 0's top on the box's middle line; a two-line notice stands 9 pixels lower, row 1 above it.
    SText& newest = *m_pPlainRows[0];
    float origin_y = y + static_cast<float>((m_sH - g_nFontHeight[kLineHeightStyle]) / 2 - newest.m_sY);
    if (newest.m_Font.nTextStyle == kTwoLineFont) {
        origin_y += kTwoLineDrop;
        m_pPlainRows[1]->Draw(pLayers, x, origin_y, nLayer, nFlag);
    }
    newest.Draw(pLayers, x, origin_y, nLayer, nFlag);
}
