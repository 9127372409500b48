// The AB layer's share of the in-game interface construction: its groups of windows in their
// order, and the pieces the groups share.
#include <algorithm>
#include <cstdio>

#include "data/strdef_table.h"
#include "field/core/field_scene_b.h"
#include "field/ui/ab_interface_steps.h"
#include "render/colours.h"
#include "ui/sbutton.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/text_rows.h"

namespace field_ui::ab {
namespace {

constexpr int kStripRows = 20;
constexpr int16_t kStripCell = 28;
constexpr int16_t kStripCellLarge = 44;
// Counted from the first visible row, not from the start of the list, so this is the third cell in
// view.
constexpr int kStripLargeRow = 2;
constexpr int kStripPitch = 38;
constexpr uint32_t kSuggestionColour = 0xFFFFAA00;

}  // namespace

// Both arrays must hold nCount entries that belong together by index. Everything is reset first
// and the first pair is switched on afterwards, so exactly one page is left open whatever the
// layout had shown.
void TabSetOf(JFieldSceneAB& w, SButton* const* pTabs, SControl* const* pPages, int nCount,
              bool bRowTooltips) {
    for (int k = 0; k < nCount; ++k) {
        w.SetTabButtonLook(pTabs[k], 0);
        Hide(pPages[k]);
        if (bRowTooltips) SetRowTooltips(pPages[k]);
    }
    // With no tabs there is no entry 0 to read.
    if (nCount < 1) return;
    w.SetTabButtonLook(pTabs[0], 1);
    Show(pPages[0], 1);
}

// Returns null both when the control is not a list box and when the list does not take the row, so
// callers must test the result before using it, as FillLevelList does.
SListBoxItem* AddTextRow(SControl* pList, const char* szText, uint32_t dwColour, int nWidth, int nHeight,
                         uint8_t byBox, int nStyle, uint8_t byAlignment) {
    auto* list = dynamic_cast<SListBox*>(pList);
    if (list == nullptr) return nullptr;
    auto* row = new SListBoxItem(szText, dwColour, 0, 0, ToControlCoord(nWidth), ToControlCoord(nHeight),
                                 byBox, 0, nStyle, byAlignment);
    return list->AddItem(row) != 0 ? row : nullptr;
}

void AddMarkupRows(SControl* pList, int nCount) {
    auto* list = dynamic_cast<SListBox*>(pList);
    if (list == nullptr) return;
    for (int k = 0; k < nCount; ++k)
        list->AddItem(new SListBoxColorItem("", kSuggestionColour, 0, 0, 270, 16, 0, 0, 1, 0, 0));
}

void FormatNumberAndText(char* szOut, size_t nSize, int nNumber, int nText) {
    std::snprintf(szOut, nSize, "%d %s", nNumber, StrDef(nText));
}

void AddStripRows(SListBox* pList) {
    if (pList == nullptr) return;
    for (int i = 0; i < kStripRows; ++i) {
        pList->AddItem(new SListBoxImageItem(0, "", kWhite, 0, 0, kStripCell, kStripCell, 0, 0, 1, 0));
    }
}

// Must run again after the strip scrolls, because the size depends on a row's place in view. With
// a top index of 4, row 6 gets 44 and the other visible rows return to 28. Rows out of view keep
// the size they last had.
void SizeStripRows(SListBox* pList) {
    if (pList == nullptr) return;
    for (int i = 0; i < pList->m_nVisibleRows; ++i) {
        SListBoxItem* row = pList->GetItem(pList->m_nTopIndex + i);
        // Near the end of the list the visible span can reach past the last row.
        if (row == nullptr) continue;
        const int16_t size = i == kStripLargeRow ? kStripCellLarge : kStripCell;
        row->SetSize(size, size);
    }
}

void ResizeStrip(SListBox* pList) {
    if (pList != nullptr)
        Resize(pList, static_cast<int64_t>(pList->m_nVisibleRows) * kStripPitch, kStripCell);
}

// Fills the list with "1", then the multiples of ten, then the cap itself, and returns the text of
// that last row, or an empty string if it could not be added. With nSteps 5 and a cap of 50 the
// rows are 1, 10, 20, 30, 40 and 50, which are the steps + 1 rows set below.
const char* FillLevelList(SControl* pList, SControl* pPartner, int nSteps, int nRowWidth, int nRowHeight,
                          int nLevelCap) {
    auto* list = dynamic_cast<SListBox*>(pList);
    if (list == nullptr) return "";
    // The rows never pass a list's capacity, whatever the cap.
    const int steps = std::clamp(nSteps, 0, kListRowLimit - 2);
    SetHoverSelection(list);
    SetListRows(list, steps + 1, steps + 1);
    // One row is 17 high, so 5 steps give 102. The partner control gets 5 more, 107, and the same
    // width.
    Resize(list, 35, 17 * steps + 17);
    Resize(pPartner, 35, 17 * steps + 22);
    AddTextRow(list, "1", kWhite, nRowWidth, nRowHeight);
    char text[16];
    // Starts at 1 and stops before steps, because the first and last rows are added outside the
    // loop.
    for (int k = 1; k < steps; ++k) {
        std::snprintf(text, sizeof(text), "%d", 10 * k);
        AddTextRow(list, text, kWhite, nRowWidth, nRowHeight);
    }
    std::snprintf(text, sizeof(text), "%d", nLevelCap);
    SListBoxItem* last = AddTextRow(list, text, kWhite, nRowWidth, nRowHeight);
    return last != nullptr ? last->GetText() : "";
}

}  // namespace field_ui::ab

void JFieldSceneB::InitUIAB() {
    const field_ui::Binder binder(m_pControlContainer);
    const field_ui::Screen screen = field_ui::CurrentScreen();
    field_ui::ab::BuildSkillAndOptionWindows(*this, binder, screen);
    field_ui::ab::BuildItemServiceWindows(*this, binder, screen);
    field_ui::ab::BuildPranAndSocialWindows(*this, binder, screen);
    field_ui::ab::BuildBarsAndMiniMap(*this, binder, screen);
    field_ui::ab::BuildBoardMapAndTravel(*this, binder, screen);
    field_ui::ab::BuildTradeWindows(*this, binder, screen);
    field_ui::ab::BuildRemainingWindows(*this, binder, screen);
}
