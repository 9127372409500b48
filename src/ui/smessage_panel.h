// The centre notice panel of a scene: five notice rows, the newest at the bottom, each a plain text
// or a text with colour mark-up, and two chat lines below them. In the world scene each row stays
// 3 s and fades out over the next 3 s; in the other scenes the panel shows the newest notice, on one
// or two lines, on a dark box that hides itself after the notice's duration. A notice equal to the
// newest one is dropped when it comes again within 500 ms, and every notice is dropped while the
// interface is hidden.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"
#include "ui/spanel.h"

// Cleared by a cinematic camera action and set again at its end; the banner shows only while set.
extern int32_t g_bInterfaceShown;

class SText;
class SMulitColorText;

inline constexpr int kNoticeRowCount = 5;
inline constexpr int kChatLineCount = 2;

class SMessagePanel : public SPanel {
public:
    // A half-transparent black box of draw type 6 at the given place; the rows span its width.
    SMessagePanel(int16_t x, int16_t y, int16_t w, int16_t h);
    ~SMessagePanel() override;

    // World scene: the rows with their fades, without the box. Elsewhere: the box and the newest
    // notice centred on it.
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nFlag) override;

    // A notice shown for the duration in milliseconds; a long one is split over two rows. The style
    // and value come with the servers' notices and change nothing here.
    void ShowNotice(const char* szText, int nStyle, int nValue, int nDuration);
    // The same with the caller's length at which a notice is split.
    void ShowNoticeEx(const char* szText, int nStyle, int nValue, int nDuration, int nLineLimit);
    // A notice whose "<C>" ... "</C>" part shows in the colour, the rest in white.
    void ShowColoredNotice(const char* szText, uint32_t dwColor, int nDuration);
    // Ages the rows so that the panel fades out within 4.5 s.
    void ResetRowTimes();
    // The two chat lines below the rows move down by one; line 0 takes the text.
    void ShowChatLine(const char* szText, uint32_t dwColor);
    // The row pushers: every row moves up by one and row 0 takes the text.
    void PushLine(const char* szText, int nDuration);
    void PushColoredLine(const char* szText, uint32_t dwColor, int nDuration);

    SText* m_pPlainRows[kNoticeRowCount];
    SMulitColorText* m_pColorRows[kNoticeRowCount];
    uint8_t m_bRowIsColored[kNoticeRowCount] = {};
    SText* m_pChatLines[kChatLineCount];
    // 1: the panel hides itself at its next draw outside the world scene.
    int16_t m_sHidden = 1;
    // The game time each row was filled at; 0 for a row not shown.
    DWORD m_dwRowTimes[kNoticeRowCount] = {};
    DWORD m_dwChatLineTimes[kChatLineCount] = {};
    uint32_t m_dwChatLineColors[kChatLineCount] = {0xFFFFFFFF, 0xFFFFFFFF};
    int32_t m_nDuration = 0;

private:
    void Notice(const char* szText, int nDuration, int nLineLimit);
    // Shifts the rows up, stamping row 0 with now; plays the notice sound unless a row came within
    // the last 500 ms.
    void ShiftRows(int nDuration);
    void DrawWorldRows(UISpriteLayer* pLayers, float x, float y, int nLayer, int nFlag);
};
