// The vocabulary of the in-game interface construction: controls are found by id in the scene's
// tree and kept in scene members (null when the layouts lack the id or hold a control of another
// kind), and every operation on a member is skipped while it is null. Positions follow the screen:
// W and H the back buffer, s = H / 768, sx = W / 1024 and u = H / 600.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

#include "ui/scontrol.h"
#include "ui/scontrol_container.h"

class SButton;

namespace field_ui {

class Binder {
public:
    explicit Binder(SControlContainer* pContainer) : m_pContainer(pContainer) {}

    // The control of that id when it is of kind T (any control for SControl); null otherwise.
    template <class T = SControl>
    T* Find(int nId) const {
        SControl* control = m_pContainer != nullptr ? m_pContainer->FindControl(nId) : nullptr;
        if constexpr (std::is_same_v<T, SControl>) {
            return control;
        } else {
            return dynamic_cast<T*>(control);
        }
    }
    template <class T>
    T* Bind(T*& pMember, int nId) const {
        pMember = Find<T>(nId);
        return pMember;
    }
    // Members filled in order from consecutive ids, or from a list of ids.
    template <class T, size_t N>
    void BindRange(T* (&pMembers)[N], int nFirstId) const {
        for (size_t i = 0; i < N; ++i) pMembers[i] = Find<T>(nFirstId + static_cast<int>(i));
    }
    template <class T, size_t N>
    void BindIds(T* (&pMembers)[N], std::initializer_list<int> ids) const {
        size_t i = 0;
        for (int id : ids) {
            if (i < N) pMembers[i++] = Find<T>(id);
        }
    }

private:
    SControlContainer* m_pContainer;
};

// Screen quantities of one build.
struct Screen {
    int W = 1024;
    int H = 768;
    float s = 1.0f;
    float sx = 1.0f;
    float u = 1.28f;
};
// The back buffer's size and the three scales.
Screen CurrentScreen();

void Hide(SControl* pControl);
void Show(SControl* pControl, uint8_t bVisible);
// Positions and sizes beyond the controls' 16-bit fields are clamped.
void Place(SControl* pControl, int64_t x, int64_t y);
void Resize(SControl* pControl, int64_t w, int64_t h);
void Centre(SControl* pControl, const Screen& screen);
// A value scaled and truncated; a control's size scaled so, side by side.
int Scaled(int nValue, float fScale);
void ResizeBy(SControl* pControl, float fScale);
// The offset of a part from its base part, scaled when asked; (0, 0) when either is missing.
void OffsetFrom(const SControl* pPart, const SControl* pBase, bool bScaled, float fScale, int* pDx, int* pDy);
void CentreAtY(SControl* pControl, const Screen& screen, int64_t y);
// The window's right edge touches the left edge of `pOf`.
void PlaceLeftOf(SControl* pControl, const SControl* pOf);
// Enabled state 0 with the caption colour given (0: unchanged) for buttons, or the plain enabled
// flag.
void Disable(SControl* pControl, uint32_t dwCaptionColour = 0);
// The sprite frame of a panel or button; nothing for other kinds.
void SetFrame(SControl* pControl, int nFrame);
void SetImage(SControl* pControl, int nImage);
// The text of a text control or the caption of a button.
void SetText(SControl* pControl, const char* szText);
// A text control's style, or a button caption's font style (rendered again).
void SetCaptionStyle(SControl* pControl, int nStyle);
// A panel's drag strip: right margin (negative: unchanged) and height from its top-left corner.
void SetDragStrip(SControl* pControl, int nRightMargin, int nHeight);
// A grid's selection highlight with cells of that size.
void SetGridHighlight(SControl* pControl, int nCellSize);
// Stores the window in the container's slot, marked modal (or not).
void RegisterSlot(SControlContainer* pContainer, SControl* pWindow, int nSlot, bool bModal = true);
// The selected state of a button.
void SetSelected(SControl* pControl, int bSelected);
// A list's row tooltips (on or off) or hover selection.
void SetRowTooltips(SControl* pControl, uint8_t bOn = 1);
void SetHoverSelection(SControl* pControl);
// A list's capacity and rows per page.
void SetListRows(SControl* pControl, int nCapacity, int nVisibleRows);
// A text's font size class, which takes effect when its text is rendered again; a text or a
// button's caption rendered again.
void SetFontClass(SControl* pControl, int nClass);
void RenderTextAgain(SControl* pControl);
// An edit box's change reports (1 every change, 2 also the composition), its length limit, its
// digits-only flag and whether it opens with the input method on; nothing for other kinds.
void SetEditReports(SControl* pControl, uint8_t byMode);
void SetEditMaxLength(SControl* pControl, int nLength);
void SetEditDigitsOnly(SControl* pControl);
void SetEditImeOpen(SControl* pControl);
// A panel's drag flag byte (1: the panel follows the mouse while pressed).
void SetDragFlag(SControl* pControl, uint8_t byFlag);
// The control reports its events to the scene (through the container's listener).
void ReportToScene(SControlContainer* pContainer, SControl* pControl);
// A button's caption colour.
void SetCaptionColour(SControl* pControl, uint32_t dwColour);
// A grid's selection frame image, and a grid emptied of its icons.
void SetSelectionFrame(SControl* pControl, int nImage);
void ClearGrid(SControl* pControl);
// The text of a text control (empty for others and for null).
const char* TextOf(SControl* pControl);

// The configured resolution (the back buffer's size without an application).
int ConfiguredWidth(const Screen& screen);
int ConfiguredHeight(const Screen& screen);
// Name n (0..4) of the server group chosen at login from the name table, terminated; empty for a
// group outside the table.
void ServerGroupName(int n, char* szOut, size_t nSize);

}  // namespace field_ui
