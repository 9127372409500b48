#include "field/ui/interface_binding.h"

#include "ui/sbutton.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace field_ui {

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

void Place(SControl* pControl, int64_t x, int64_t y) {
    if (pControl != nullptr) pControl->SetPosition(ToControlCoord(x), ToControlCoord(y));
}

void Resize(SControl* pControl, int64_t w, int64_t h) {
    if (pControl != nullptr) pControl->SetSize(ToControlCoord(w), ToControlCoord(h));
}

void Centre(SControl* pControl, const Screen& screen) {
    if (pControl != nullptr)
        Place(pControl, (screen.W - pControl->m_sW) / 2, (screen.H - pControl->m_sH) / 2);
}

void CentreAtY(SControl* pControl, const Screen& screen, int64_t y) {
    if (pControl != nullptr) Place(pControl, (screen.W - pControl->m_sW) / 2, y);
}

void PlaceLeftOf(SControl* pControl, const SControl* pOf) {
    if (pControl != nullptr && pOf != nullptr) Place(pControl, pOf->m_sX - pControl->m_sW, pOf->m_sY);
}

void Disable(SControl* pControl) {
    if (auto* button = dynamic_cast<SButton*>(pControl))
        button->SetEnabled(0, 0);
    else if (pControl != nullptr)
        pControl->Enable(0);
}

void SetFrame(SControl* pControl, int nFrame) {
    if (auto* panel = dynamic_cast<SPanel*>(pControl)) panel->SetFrame(nFrame);
}

void SetImage(SControl* pControl, int nImage) {
    if (auto* panel = dynamic_cast<SPanel*>(pControl)) panel->SetImage(nImage);
}

void SetText(SControl* pControl, const char* szText) {
    if (auto* text = dynamic_cast<SText*>(pControl))
        text->SetText(szText);
    else if (auto* button = dynamic_cast<SButton*>(pControl))
        button->SetText(szText);
}

void SetCaptionStyle(SControl* pControl, int nStyle) {
    if (auto* text = dynamic_cast<SText*>(pControl)) {
        text->SetStyle(nStyle);
        return;
    }
    auto* button = dynamic_cast<SButton*>(pControl);
    if (button == nullptr || button->m_pFont == nullptr) return;
    // A caption's font style picks its text surface; the styles past the surfaces name one.
    const TextStyle style = TextStyleOf(nStyle);
    const int surface = style.nFontIndex >= 0 ? style.nFontIndex : nStyle;
    if (surface >= 0 && surface <= 6) button->m_pFont->nTextStyle = static_cast<int16_t>(surface);
    char caption[sizeof(button->m_Sprite.szCaption)];
    CopyControlText(caption, button->m_Sprite.szCaption, kControlTextLimit);
    button->m_pFont->szText[0] = '\0';
    button->SetText(caption);
}

void SetDragStrip(SControl* pControl, int nRightMargin, int nHeight) {
    if (auto* panel = dynamic_cast<SPanel*>(pControl)) {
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

void RegisterSlot(SControlContainer* pContainer, SControl* pWindow, int nSlot, bool bModal) {
    if (pContainer == nullptr || pWindow == nullptr || nSlot < 0 || nSlot >= kWindowSlotCount) return;
    pWindow->m_bModal = bModal ? 1 : 0;
    pContainer->m_pWindowSlots[nSlot] = pWindow;
}

void SetSelected(SControl* pControl, int bSelected) {
    if (auto* button = dynamic_cast<SButton*>(pControl)) button->SetSelected(bSelected);
}

void SetRowTooltips(SControl* pControl) {
    if (auto* list = dynamic_cast<SListBox*>(pControl)) list->m_bTooltips = 1;
}

void SetHoverSelection(SControl* pControl) {
    if (auto* list = dynamic_cast<SListBox*>(pControl)) list->m_bMarkMode = 1;
}

}  // namespace field_ui
