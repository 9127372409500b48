// The one-line edit box: account and password fields, chat input, amounts, names. It keeps the text
// being typed (bytes of the edition's code page) with a length limit, a caret that blinks while the
// box has the focus, optional password masking and digits-only input, a window onto a text wider
// than the box, and the input method's composition; it reports keys and changes to its listener.
#pragma once

#include <cstdint>

#include "ui/stext.h"

// Edit box events.
inline constexpr int kEditEnter = 0;
inline constexpr int kEditTab = 1;
inline constexpr int kEditPageUp = 2;
inline constexpr int kEditUp = 3;
inline constexpr int kEditPageDown = 4;
inline constexpr int kEditDown = 5;
inline constexpr int kEditDelete = 6;
inline constexpr int kEditBackspaceAtStart = 7;
inline constexpr int kEditFull = 8;
inline constexpr int kEditFirstCharacter = 9;
inline constexpr int kEditLeadingZero = 10;
inline constexpr int kEditChanged = 11;
inline constexpr int kEditComposition = 12;

// What changeReports asks for: no change events, event 11 after every edit, and also event 12 on
// every composition change.
inline constexpr uint8_t kReportNoChanges = 0;
inline constexpr uint8_t kReportEdits = 1;
inline constexpr uint8_t kReportEditsAndComposition = 2;

// The buffer holds at most this many bytes, whatever limit a box is given.
inline constexpr int kEditTextLimit = 255;

class SEditableText : public SText {
public:
    // The initial text is cut to the limit (clamped to 0..255) and shown from the first refresh.
    SEditableText(int nImage, const char* szText, int nMaxLength, uint8_t bPassword, uint32_t dwColor,
                  int16_t x, int16_t y, int16_t w, int16_t h, uint8_t bHasBackground,
                  uint32_t dwBackgroundColor, int nStyle, uint8_t byAlignment);
    ~SEditableText() override;

    // A left press inside focuses the box and places the caret at the click.
    int OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) override;
    int OnKeyDown(int32_t nKey) override;
    // Edition 2 reports Enter, Tab and Left on their release.
    int OnKeyUp(int32_t nKey) override;
    int OnChar(int32_t nChar, int32_t lParam) override;
    // Asks the input translator for the native mode and shows it on the scene's indicator.
    int UpdateImeMode() override;
    int OnImeComposition(const char* szComposition) override;
    int GetImeMode() override { return m_bImeMode; }
    // Cuts an over-long text, rebuilds what is shown and the window onto it, and measures the caret.
    void Refresh() override;
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
              int nForceBackground) override;
    void SetFocused(uint8_t bFocused) override;
    void SetText(const char* szText) override;
    const char* GetText() override { return m_szBuffer; }

    // Places the caret at the character boundary under pixel x, measured from the box's left edge.
    void SetCaretFromX(int x);

    char m_szBuffer[kEditTextLimit + 1] = {};
    char m_szComposition[kEditTextLimit + 1] = {};
    uint8_t m_bDigitsOnly = 0;
    int16_t m_sMaxLength;
    uint8_t m_bPassword;
    // The edit line of a memo list: no window, a fainter caret, an over-long composition is kept.
    uint8_t m_bMemoLine = 0;
    // 1 while the input method is in native mode; the container restores it when the box takes the
    // focus.
    uint8_t m_bImeMode = 0;
    uint8_t m_byChangeReports = kReportNoChanges;
    // Byte positions in the buffer (the caret) and in the shown text (the window onto it).
    int32_t m_nCaret = 0;
    int32_t m_nFirstVisible = 0;
    int32_t m_nEndVisible = 0;
    // The pixel width of the shown text from the window's start to the caret; each box keeps its own.
    int32_t m_nCaretOffset = 0;
    UISprite m_CaretSprite;

private:
    // Refresh without the cut: the shown text, the window and the caret's offset.
    void Rebuild();
    // The text the label shows: asterisks for a password, the composition inside it in edition 1.
    int BuildShownText(char* szShown) const;
    void PlaceWindow(const char* szShown, int nShownLength, int nCaret);
    // Inserts the byte at the caret and cuts the text back to the limit as a refresh would; the
    // buffer never grows past its size.
    void InsertAtCaret(char c);
    int MeasureWidth(const char* szText, int nFrom, int nTo) const;
    int StepLeft(int nPosition) const;
};
