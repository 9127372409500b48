// The modal question box of a scene: a title, up to five centred lines and up to three buttons. A
// window fills it with a text and a purpose code and shows it; the player's answer reaches the
// box's listener as (box id, 0) yes, (box id, 2) no or (box id, 1) the third button, from a click
// or from the Enter, Y and N keys.
#pragma once

#include <cstdint>

#include "ui/spanel.h"

class SButton;
class SText;

// The answers.
inline constexpr int kAnswerYes = 0;
inline constexpr int kAnswerThird = 1;
inline constexpr int kAnswerNo = 2;

// Box types: yes and no buttons, or one button; other values have neither.
inline constexpr uint8_t kBoxYesNo = 0;
inline constexpr uint8_t kBoxSingle = 4;

inline constexpr int kMessageLineCount = 5;
// Purposes with their own layouts.
inline constexpr int kPurposeAnswerWhenDown = 12348;
inline constexpr int kPurposeTitleChoice = 12385;

class SMessageBox : public SPanel, public IEventListener {
public:
    SMessageBox(int bTakesInput, const char* szText, uint8_t byBoxType, int16_t x, int16_t y);

    // Modal: every message is taken; a left press inside takes the focus.
    int OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) override;
    // Enter or Y answers yes, N no, while the box is shown and has a listener.
    int OnKeyUp(int32_t nKey) override;
    int OnChar(int32_t, int32_t) override { return 0; }
    // Shown, the box has the focus; hidden, nothing has.
    void Show(uint8_t bVisible) override;
    virtual void SetLineColor(uint32_t dwColor);
    virtual void SetPurpose(int nPurpose) { m_nPurpose = nPurpose; }
    // Fills and lays the box out for the purpose; it does not show it. Lines 2 to 5 are optional
    // (null or empty); a long first text without them is split over two or three lines.
    virtual void ShowMessage(const char* szText, int nPurpose, const char* szLine2, uint32_t dwColor2,
                             const char* szLine3, uint32_t dwColor3, const char* szLine4, uint32_t dwColor4,
                             const char* szLine5, uint32_t dwColor5);
    virtual int GetPurpose() { return m_nPurpose; }

    // The buttons' clicks.
    int OnEvent(int nControlId, int nEventCode) override;
    // Titles above 34 bytes are ignored.
    void SetTitle(const char* szTitle);

    // Stored with the question by the window that asks it; the box does not read it.
    int32_t m_nValue = 0;
    int32_t m_nPurpose = -1;
    SButton* m_pYesButton = nullptr;
    SButton* m_pNoButton = nullptr;
    SButton* m_pThirdButton;
    SText* m_pLines[kMessageLineCount];
    SText* m_pTitle;
    uint8_t m_byBoxType;

private:
    // Hides the box and answers the listener.
    int Answer(int nAnswer);
    // The lines of a first text over 34 bytes; returns the number of free line steps g (1 or 2).
    int SplitText(const char* szText);
    void PlaceButtons(int nGap, bool bFifthLine);
};
