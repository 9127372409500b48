#include "field/ui/interface_binding.h"

#include <cstdio>

#include "base/app_state.h"
#include "base/login_state.h"
#include "data/text_tables.h"
#include "ui/sbutton.h"
#include "ui/seditable_text.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace field_ui {
namespace {

// Together these describe the layout of g_szNationName: seven groups in a row with five names
// each.
constexpr int kNameGroups = 7;
constexpr int kNamesPerGroup = 5;

}  // namespace

// s and u both follow the height, against 768 and 600 lines, while sx follows the width against
// 1024. A 1280 by 960 back buffer gives s 1.25, sx 1.25 and u 1.6. The values are a snapshot, so
// take a new one after the back buffer changes size.
Screen CurrentScreen() {
    Screen screen;
    screen.W = BackBufferWidth();
    screen.H = BackBufferHeight();
    screen.s = static_cast<float>(screen.H) / 768.0f;
    screen.sx = static_cast<float>(screen.W) / 1024.0f;
    screen.u = static_cast<float>(screen.H) / 600.0f;
    return screen;
}

void Hide(SControl* pControl) {
    if (pControl != nullptr) pControl->Show(0);
}

void Show(SControl* pControl, uint8_t bVisible) {
    if (pControl != nullptr) pControl->Show(bVisible);
}

// Coordinates stay 64-bit until ToControlCoord, so a caller's sum isn't narrowed on the way in.
void Place(SControl* pControl, int64_t x, int64_t y) {
    if (pControl != nullptr) pControl->SetPosition(ToControlCoord(x), ToControlCoord(y));
}

void Resize(SControl* pControl, int64_t w, int64_t h) {
    if (pControl != nullptr) pControl->SetSize(ToControlCoord(w), ToControlCoord(h));
}

// A control wider than the screen gets a negative x and hangs over both sides equally.
void Centre(SControl* pControl, const Screen& screen) {
    if (pControl != nullptr)
        Place(pControl, (screen.W - pControl->m_sW) / 2, (screen.H - pControl->m_sH) / 2);
}

// The cast drops the fraction towards zero: 25 at 1.5 gives 37, and -25 gives -37.
int Scaled(int nValue, float fScale) {
    return static_cast<int>(static_cast<float>(nValue) * fScale);
}

// Works from the current size, so calls add up: 100 scaled twice by 1.5 ends at 225. Call it once
// per layout.
void ResizeBy(SControl* pControl, float fScale) {
    if (pControl != nullptr) Resize(pControl, Scaled(pControl->m_sW, fScale), Scaled(pControl->m_sH, fScale));
}

// Gives the distance from pBase to pPart, to be read before either is moved. Both outputs are
// written even when a control is null, then as 0, so pDx and pDy themselves must be valid.
void OffsetFrom(const SControl* pPart, const SControl* pBase, bool bScaled, float fScale, int* pDx,
                int* pDy) {
    *pDx = *pDy = 0;
    if (pPart == nullptr || pBase == nullptr) return;
    *pDx = pPart->m_sX - pBase->m_sX;
    *pDy = pPart->m_sY - pBase->m_sY;
    // Only the distance is scaled, not the positions: a part at x 130 on a base at 100 with scale
    // 1.5 yields 45.
    if (!bScaled) return;
    *pDx = Scaled(*pDx, fScale);
    *pDy = Scaled(*pDy, fScale);
}

void CentreAtY(SControl* pControl, const Screen& screen, int64_t y) {
    if (pControl != nullptr) Place(pControl, (screen.W - pControl->m_sW) / 2, y);
}

// The control's right edge meets the left edge of pOf and their tops line up: with pOf at x 200
// and a width of 50, x becomes 150.
void PlaceLeftOf(SControl* pControl, const SControl* pOf) {
    if (pControl != nullptr && pOf != nullptr) Place(pControl, pOf->m_sX - pControl->m_sW, pOf->m_sY);
}

// The colour reaches buttons only; other controls are disabled through Enable and ignore it.
void Disable(SControl* pControl, uint32_t dwCaptionColour) {
    if (auto* button = dynamic_cast<SButton*>(pControl))
        button->SetEnabled(0, dwCaptionColour);
    else if (pControl != nullptr)
        pControl->Enable(0);
}

void SetFrame(SControl* pControl, int nFrame) {
    if (auto* panel = dynamic_cast<SPanel*>(pControl)) panel->SetFrame(nFrame);
}

void SetImage(SControl* pControl, int nImage) {
    if (auto* panel = dynamic_cast<SPanel*>(pControl)) panel->SetImage(nImage);
}

// Texts and buttons are the two kinds handled here; on other controls the call has no effect.
void SetText(SControl* pControl, const char* szText) {
    if (auto* text = dynamic_cast<SText*>(pControl))
        text->SetText(szText);
    else if (auto* button = dynamic_cast<SButton*>(pControl))
        button->SetText(szText);
}

bool Shown(const SControl* pControl) {
    return pControl != nullptr && pControl->m_bVisible != 0;
}

void SetColour(SControl* pControl, uint32_t dwColour) {
    if (auto* panel = dynamic_cast<SPanel*>(pControl))
        panel->SetColor(dwColour);
    else if (auto* text = dynamic_cast<SText*>(pControl))
        text->SetColor(dwColour);
    else if (auto* button = dynamic_cast<SButton*>(pControl))
        button->SetColor(dwColour);
}

// A text takes the style directly. A button has its font's surface changed instead, and its
// caption must then be rendered again to show it.
void SetCaptionStyle(SControl* pControl, int nStyle) {
    if (auto* text = dynamic_cast<SText*>(pControl)) {
        text->SetStyle(nStyle);
        return;
    }
    auto* button = dynamic_cast<SButton*>(pControl);
    if (button == nullptr || button->m_pFont == nullptr) return;
    // A caption's font style picks its text surface; the styles past the surfaces name one.
    const TextStyle style = TextStyleOf(nStyle);
    // A negative font index means the style has no surface of its own, and the style number is
    // then used as the surface. A result outside 0 to 6 leaves the font's present surface in
    // place.
    const int surface = style.nFontIndex >= 0 ? style.nFontIndex : nStyle;
    if (surface >= 0 && surface <= 6) button->m_pFont->nTextStyle = static_cast<int16_t>(surface);
    RenderTextAgain(button);
}

void SetDragStrip(SControl* pControl, int nRightMargin, int nHeight) {
    if (auto* panel = dynamic_cast<SPanel*>(pControl)) {
        // A negative margin keeps the present right edge of the strip, while the height is written
        // in either case.
        if (nRightMargin >= 0) panel->m_sHandleRight = ToControlCoord(nRightMargin);
        panel->m_sHandleBottom = ToControlCoord(nHeight);
    }
}

void SetGridHighlight(SControl* pControl, int nCellSize) {
    if (auto* grid = dynamic_cast<SGridBox*>(pControl)) {
        grid->m_bSelectionMode = 1;
        grid->m_nCellSize = nCellSize;
    }
}

// Stores the pointer in the container's slot, replacing the one before without hiding or deleting
// it. A rejected call changes nothing, the modal flag included.
void RegisterSlot(SControlContainer* pContainer, SControl* pWindow, int nSlot, bool bModal) {
    if (pContainer == nullptr || pWindow == nullptr || nSlot < 0 || nSlot >= kWindowSlotCount) return;
    pWindow->m_bModal = bModal ? 1 : 0;
    pContainer->m_pWindowSlots[nSlot] = pWindow;
}

void SetSelected(SControl* pControl, int bSelected) {
    if (auto* button = dynamic_cast<SButton*>(pControl)) button->SetSelected(bSelected);
}

void SetRowTooltips(SControl* pControl, uint8_t bOn) {
    if (auto* list = dynamic_cast<SListBox*>(pControl)) list->m_bTooltips = bOn;
}

// Switches the mode on only; there is no argument to turn it off again.
void SetHoverSelection(SControl* pControl) {
    if (auto* list = dynamic_cast<SListBox*>(pControl)) list->m_bMarkMode = 1;
}

void SetListRows(SControl* pControl, int nCapacity, int nVisibleRows) {
    if (auto* list = dynamic_cast<SListBox*>(pControl)) {
        list->m_nCapacity = nCapacity;
        list->m_nVisibleRows = nVisibleRows;
    }
}

// Only records the class. Unlike SetCaptionStyle it doesn't render, so call RenderTextAgain for
// text that is already set.
void SetFontClass(SControl* pControl, int nClass) {
    if (auto* text = dynamic_cast<SText*>(pControl)) text->m_Font.nTextStyle = static_cast<int16_t>(nClass);
}

// Sets a control's own text once more so that it is drawn with the current font settings. The text
// goes through a local copy, so SetText isn't handed the storage it belongs to.
void RenderTextAgain(SControl* pControl) {
    char copy[kControlTextLimit + 1];
    if (auto* text = dynamic_cast<SText*>(pControl)) {
        CopyControlText(copy, text->GetText(), kControlTextLimit);
        text->SetText(copy);
    } else if (auto* button = dynamic_cast<SButton*>(pControl)) {
        CopyControlText(copy, button->m_Sprite.szCaption, kControlTextLimit);
        // The font's stored text is emptied before SetText, so the font no longer holds the same
        // caption when it arrives. This is done after the copy is taken.
        if (button->m_pFont != nullptr) button->m_pFont->szText[0] = '\0';
        button->SetText(copy);
    }
}

void SetEditReports(SControl* pControl, uint8_t byMode) {
    if (auto* edit = dynamic_cast<SEditableText*>(pControl)) edit->m_byChangeReports = byMode;
}

void SetEditMaxLength(SControl* pControl, int nLength) {
    if (auto* edit = dynamic_cast<SEditableText*>(pControl))
        edit->m_sMaxLength = static_cast<int16_t>(nLength);
}

void SetEditDigitsOnly(SControl* pControl) {
    if (auto* edit = dynamic_cast<SEditableText*>(pControl)) edit->m_bDigitsOnly = 1;
}

void SetEditImeOpen(SControl* pControl) {
    if (auto* edit = dynamic_cast<SEditableText*>(pControl)) edit->m_bImeMode = 1;
}

void SetDragFlag(SControl* pControl, uint8_t byFlag) {
    if (auto* panel = dynamic_cast<SPanel*>(pControl)) panel->m_byFlags = byFlag;
}

// The container's listener becomes the control's listener, replacing the one set before.
void ReportToScene(SControlContainer* pContainer, SControl* pControl) {
    if (pContainer != nullptr && pControl != nullptr) pControl->SetListener(pContainer->Listener());
}

void SetCaptionColour(SControl* pControl, uint32_t dwColour) {
    if (auto* button = dynamic_cast<SButton*>(pControl)) button->SetTextColor(dwColour);
}

void SetSelectionFrame(SControl* pControl, int nImage) {
    if (auto* grid = dynamic_cast<SGridBox*>(pControl)) grid->m_Highlight.nImageSet = nImage;
}

void ClearGrid(SControl* pControl) {
    if (auto* grid = dynamic_cast<SGridBox*>(pControl)) grid->Clear();
}

// Anything that isn't an SText, null included, reads as an empty string.
const char* TextOf(SControl* pControl) {
    auto* text = dynamic_cast<SText*>(pControl);
    return text != nullptr ? text->GetText() : "";
}

// Prefers the application's own width setting, which is separate from the back buffer's; the
// latter serves only while no application object exists.
int ConfiguredWidth(const Screen& screen) {
    return g_pApp != nullptr ? g_pApp->m_nScreenWidth : screen.W;
}

int ConfiguredHeight(const Screen& screen) {
    return g_pApp != nullptr ? g_pApp->m_nScreenHeight : screen.H;
}

// Here n counts from 0 within the current server group: group 1 with n 2 reads entry 7. An index
// or group out of range gives an empty name.
void ServerGroupName(int n, char* szOut, size_t nSize) {
    const bool known = g_nServerGroup >= 0 && g_nServerGroup < kNameGroups && n >= 0 && n < kNamesPerGroup;
    // The precision stops the read at the field's width, since a name may fill it without a
    // terminator.
    std::snprintf(szOut, nSize, "%.*s", static_cast<int>(sizeof(g_szNationName[0])),
                  known ? g_szNationName[g_nServerGroup * kNamesPerGroup + n] : "");
}

}  // namespace field_ui
