/*
 * Keeps an array of owned rows and shows a page of them from m_nTopIndex on, with an optional
 * scroll bar and an optional edit line for typing. Adding and removing rows updates the bar's
 * range, and the bar's events come back through OnEvent to move the page. RowOrigin turns a place
 * on the page into pixels for drawing and RowAt turns pixels into a row for the mouse, so a change
 * of layout concerns both. In memo mode the edit line stands in for row m_cEditRow, which can be a
 * stored row that Draw skips, or one past the last, not stored yet.
 */
#include "ui/slist_box.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_rules.h"
#include "platform/win/virtual_keys.h"
#include "ui/char_steps.h"
#include "ui/list_rows.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/seditable_text.h"
#include "ui/slist_box_item.h"
#include "ui/sscroll_bar.h"
#include "ui/tooltip_panels.h"
#include "ui/world_controls.h"

int32_t g_nSortColumn = 1;
int32_t g_nSortDirection[kSortColumnCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

namespace {

constexpr int16_t kScrollBarWidth = 14;
// A list with a scroll bar loses this band on its right to it; the bar stands this far outside the
// left edge, or inside the right one.
constexpr int kScrollBarBand = 18;
constexpr int kInsideLeftBarX = 2;
constexpr int kRightButtonDoubleClick = 518;
constexpr uint32_t kThumbColor = 0xFFFFFFFF;
constexpr uint32_t kCapColor = 0x88FFFFFF;
constexpr int kInsideLeftPad = 16;
constexpr int kScrollBarTopPad = 10;
// A list with more rows than it shows hit-tests 5 pixels higher.
constexpr int kOverflowShift = 5;
constexpr uint8_t kStripAlignment = 4;
constexpr int kStripFourthRowShift = 16;
constexpr int kStripThirdRowRise = 8;
constexpr int kLeftEdgeWidth = 42;
constexpr int kRightClickTextMargin = 20;
constexpr int kTakesClicksQuietly = 2;
constexpr int kBattleResultNumberText = 972;
// The memo editor's lines.
constexpr int kMemoLineLength = 40;
constexpr int16_t kMemoRowWidth = 300;
constexpr int16_t kMemoRowHeight = 16;
constexpr int kMemoEditImage = -2;

// Each button's press, release and double click gets a number of its own. 0 marks any other
// message, which OnMouse passes on; 3, a right press, is compared with there.
int ButtonState(int message) {
    switch (message) {
        case kLeftButtonDown:
            return 1;
        case kLeftButtonUp:
            return 2;
        case kLeftButtonDoubleClick:
            return 5;
        case kRightButtonDown:
            return 3;
        case kRightButtonUp:
            return 4;
        case kRightButtonDoubleClick:
            return 6;
        default:
            return 0;
    }
}

int Length(const char* text) {
    return static_cast<int>(std::strlen(text));
}

}  // namespace

// The capacity is held to kListRowLimit and the visible count to 0 or more. A visible count of 0
// is allowed, so code that divides by it must test it first or run just for rows on the page.
SListBox::SListBox(int nImage, int nCapacity, int nVisibleRows, int16_t x, int16_t y, int16_t w, int16_t h,
                   uint32_t dwColor, int nSpriteType, int bInteractive, uint8_t byScrollBarPlacement,
                   uint8_t bMemoMode, int nCapImage, int nThumbImage)
    : SPanel(nImage, x, y, w, h, dwColor, nSpriteType, bInteractive, 0),
      m_byScrollBarPlacement(byScrollBarPlacement),
      m_nCapacity(std::clamp(nCapacity, 0, kListRowLimit)),
      m_nVisibleRows(std::clamp<int>(nVisibleRows, 0, INT16_MAX)),
      m_nBaseWidth(w),
      m_nBaseHeight(h) {
    m_nKind = kControlKindListBox;
    // Any other placement makes no bar, and m_pScrollBar stays null, which is why its uses are
    // tested.
    if (byScrollBarPlacement >= kScrollBarOutsideLeft && byScrollBarPlacement <= kScrollBarInsideLeft) {
        // For a list 200 wide the bar stands at -18, 200, 182 or 2, counted from the list's left
        // edge.
        const int bar_x = byScrollBarPlacement == kScrollBarOutsideLeft    ? -kScrollBarBand
                          : byScrollBarPlacement == kScrollBarOutsideRight ? w
                          : byScrollBarPlacement == kScrollBarInsideRight  ? w - kScrollBarBand
                                                                           : kInsideLeftBarX;
        m_pScrollBar =
            new SScrollBar(nCapImage, 0, m_nCapacity, ToControlCoord(bar_x), 0, kScrollBarWidth,
                           ToControlCoord(h - 1), kScrollVertical, kThumbColor, kCapColor, nThumbImage);
        m_pScrollBar->SetId(kListScrollBarId);
        // The bar reports to this list, where OnEvent knows it by its id.
        m_pScrollBar->SetListener(this);
        AddChild(m_pScrollBar);
        m_pScrollBar->Show(0);
    }
    // The list is still empty here, so the edit line starts at row 0.
    if (bMemoMode) EditLine(1);
}

SListBox::~SListBox() {
    // Rows belong to the list. The scroll bar and the edit line went to AddChild and are not
    // deleted here.
    for (int i = 0; i < m_sCount; ++i) DeleteAndNull(&m_pRows[i]);
}

// ---- rows ----

void SListBox::ScrollToEnd(bool bSetPosition) {
    // The caller must have a scroll bar. With 10 rows and 8 visible the last page starts at 2; in
    // memo mode the view goes one line further, to 3, which leaves room for the edit line after
    // the last row.
    const int last_page = m_sCount - m_nVisibleRows;
    SetTopIndex(last_page + m_bMemoMode);
    m_pScrollBar->SetRange(last_page);
    if (!bSetPosition) return;
    m_pScrollBar->SetPosition(last_page);
    m_pScrollBar->SetPosition(last_page + m_bMemoMode);
}

// Takes ownership of the row: it is stored or deleted, and the caller must not delete it. A full
// list drops its oldest row to make room.
int SListBox::AddItem(SListBoxItem* pRow) {
    if (pRow == nullptr) return 0;
    // Memo mode keeps one place free for the line being edited: a capacity of 100 then holds 99
    // rows.
    if (m_sCount < m_nCapacity - m_bMemoMode) {
        m_pRows[m_sCount++] = pRow;
    } else {
        if (m_sCount < 1) {
            // A list that can hold no row: the row goes.
            delete pRow;
            return 0;
        }
        delete m_pRows[0];
        std::memmove(m_pRows, m_pRows + 1, sizeof(m_pRows[0]) * static_cast<size_t>(m_sCount - 1));
        m_pRows[m_sCount - 1] = pRow;
    }
    if (m_pScrollBar != nullptr) {
        // With exactly as many rows as fit, the last page is 0 and nothing scrolls, so the bar is
        // shown from one row more.
        if (m_sCount >= m_nVisibleRows)
            ScrollToEnd(true);
        else
            m_pScrollBar->SetRange(0);
        if (!m_pScrollBar->m_bVisible && m_sCount > m_nVisibleRows) m_pScrollBar->Show(1);
    }
    return 1;
}

// Unlike with AddItem, a refused row stays with the caller, who must delete it. An index equal to
// the count appends.
int SListBox::InsertItem(SListBoxItem* pRow, int nIndex) {
    if (pRow == nullptr || m_sCount >= m_nCapacity || nIndex < 0 || nIndex > m_sCount) return 0;
    // The rows from nIndex on move up one place before the new one is written; the capacity test
    // above guarantees the free place at the end.
    std::memmove(m_pRows + nIndex + 1, m_pRows + nIndex,
                 sizeof(m_pRows[0]) * static_cast<size_t>(m_sCount - nIndex));
    m_pRows[nIndex] = pRow;
    ++m_sCount;
    if (m_pScrollBar != nullptr) {
        if (m_sCount < m_nVisibleRows) {
            m_pScrollBar->SetRange(0);
        } else {
            // A tree row opening its branch keeps the view where it is.
            ScrollToEnd(false);
            if (pRow->m_nKind != kControlKindTreeRow) m_pScrollBar->SetPosition(m_sCount - m_nVisibleRows);
            if (!m_pScrollBar->m_bVisible) m_pScrollBar->Show(1);
        }
    }
    return 1;
}

int SListBox::RemoveItem(int nIndex) {
    // EditLine relies on this test: for an empty list it passes -1 and expects nothing to happen.
    if (nIndex < 0 || nIndex >= m_sCount) return 0;
    delete m_pRows[nIndex];
    std::memmove(m_pRows + nIndex, m_pRows + nIndex + 1,
                 sizeof(m_pRows[0]) * static_cast<size_t>(m_sCount - nIndex - 1));
    // After the move the last pointer stands in two places, so the old last place is cleared.
    m_pRows[--m_sCount] = nullptr;
    if (m_pScrollBar != nullptr) {
        m_pScrollBar->SetRange(m_sCount < m_nVisibleRows ? 0 : m_sCount - m_nVisibleRows);
        if (m_pScrollBar->m_bVisible && m_sCount < m_nVisibleRows) m_pScrollBar->Show(0);
    }
    return 1;
}

// Compares addresses, not contents, and deletes the row it finds, so the caller's pointer must not
// be used afterwards.
int SListBox::RemoveRow(SListBoxItem* pRow) {
    for (int i = 0; i < m_sCount && i < kListRowLimit; ++i) {
        if (m_pRows[i] == pRow) return RemoveItem(i);
    }
    return 0;
}

// The indexes are reset with the rows, because an old selection or top index would point past the
// end. Memo mode itself stays as it was.
void SListBox::Clear() {
    for (int i = 0; i < m_sCount; ++i) DeleteAndNull(&m_pRows[i]);
    m_sCount = 0;
    m_cEditRow = 0;
    m_nSelection = -1;
    m_nTopIndex = 0;
    if (m_pScrollBar != nullptr) {
        m_pScrollBar->SetRange(0);
        if (m_pScrollBar->m_bVisible) m_pScrollBar->Show(0);
    }
}

// The memo code uses the null answer: for m_cEditRow it means that the edited line has no stored
// row yet.
SListBoxItem* SListBox::GetItem(int nIndex) {
    return nIndex >= 0 && nIndex < m_sCount ? m_pRows[nIndex] : nullptr;
}

// A bad index leaves the selection as it was and returns it, so passing -1 does not clear it.
int SListBox::SetSelection(int nIndex) {
    if (nIndex >= 0 && nIndex < m_sCount) m_nSelection = nIndex;
    return m_nSelection;
}

// Allows one line past the last page, which the edit line needs. With 10 rows and 8 visible, 1
// stays 1 and 50 becomes 3; with fewer rows than fit the result is 0.
void SListBox::SetTopIndex(int nIndex) {
    const int last_page = m_sCount - m_nVisibleRows;
    if (nIndex <= last_page)
        m_nTopIndex = std::max(nIndex, 0);
    else
        m_nTopIndex = std::max(last_page + 1, 0);
}

void SListBox::UpdateScrollRange() {
    if (m_pScrollBar != nullptr)
        m_pScrollBar->SetRange(m_sCount < m_nVisibleRows ? 0 : m_sCount - m_nVisibleRows);
}

void SListBox::Sort(int nFirstNumber) {
    int (*compare)(const SListBoxItem*, const SListBoxItem*) = nullptr;
    switch (m_bySortMode) {
        case kSortGuildMembers:
            compare = CompareGuildRows;
            break;
        case kSortBattleResults:
            compare = CompareBattleResultRows;
            break;
        case kSortAuction:
            compare = CompareAuctionRows;
            break;
        case kSortPremium:
            compare = ComparePremiumRows;
            break;
        default:
            return;
    }
    // A merge sort: whatever a comparison answers, it never reaches outside the rows.
    std::stable_sort(m_pRows, m_pRows + m_sCount,
                     [compare](const SListBoxItem* a, const SListBoxItem* b) { return compare(a, b) < 0; });
    // Battle results carry their place as text, so they are numbered again after the sort:
    // starting from 11, the third row gets 13.
    if (m_bySortMode != kSortBattleResults) return;
    for (int i = 0; i < m_sCount; ++i) {
        char number[kControlTextLimit + 1];
        FormatTableText(number, sizeof(number), StrDef(kBattleResultNumberText), nFirstNumber + i);
        m_pRows[i]->SetText(number);
    }
}

// ---- layout and drawing ----

void SListBox::RowOrigin(int nPageIndex, const SListBoxItem& row, float* pX, float* pY) const {
    // nPageIndex counts from the top of the page, not from row 0, and the visible count must not
    // be 0 here. The top pad applies as soon as a bar exists, even while it is hidden.
    const int y_pad = m_pScrollBar != nullptr ? kScrollBarTopPad : 0;
    if (row.m_byAlignment == kStripAlignment) {
        // Strip rows run from left to right. In a list 400 wide with 4 visible they stand at 0,
        // 100, 200 and 300 + 16 = 316, and the third is 8 pixels higher.
        int x = m_sX + m_sW * nPageIndex / m_nVisibleRows;
        if (nPageIndex >= 3) x += kStripFourthRowShift;
        int y = m_sY + y_pad;
        if (nPageIndex == 2) y -= kStripThirdRowRise;
        *pX = static_cast<float>(x);
        *pY = static_cast<float>(y);
        return;
    }
    const int x_pad = m_byScrollBarPlacement == kScrollBarInsideLeft ? kInsideLeftPad : 0;
    *pX = static_cast<float>(m_sX + x_pad);
    *pY = static_cast<float>(m_sY + y_pad + m_sH * nPageIndex / m_nVisibleRows);
}

void SListBox::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nFlag) {
    SPanel::Draw(pLayers, fParentX, fParentY, nLayer, nFlag);
    // Near the end fewer rows are left than fit; zero or a negative number skips the loop.
    const int shown = std::min(m_nVisibleRows, m_sCount - m_nTopIndex);
    for (int i = 0; i < shown; ++i) {
        const int r = m_nTopIndex + i;
        if (m_bMemoMode && r == m_cEditRow) continue;
        if (r < 0 || r >= kListRowLimit || m_pRows[r] == nullptr) continue;
        float x = 0, y = 0;
        RowOrigin(i, *m_pRows[r], &x, &y);
        int selected = 0;
        // Mark mode shows the row under the mouse instead of the selection. A list that is not
        // interactive shows its selection just when m_bShowSelection is 1.
        if (m_bMarkMode)
            selected = r == m_cMarkedRow ? 1 : 0;
        else if (m_bInteractive || m_bShowSelection == 1)
            selected = r == m_nSelection ? 1 : 0;
        m_pRows[r]->Draw(pLayers, fParentX + x, fParentY + y, nLayer, selected);
    }
    if (m_bMemoMode && m_pEditBox != nullptr && m_nVisibleRows > 0) {
        // Finds the edit line's place by the same sum as RowOrigin: row 5 with top index 2, a
        // height of 160 and 10 visible gives 3 * 160 / 10 = 48, plus 10 with a bar.
        const int page_row = m_cEditRow - m_nTopIndex;
        const int y_pad = m_pScrollBar != nullptr ? kScrollBarTopPad : 0;
        m_pEditBox->SetPosition(0, ToControlCoord(page_row * m_sH / m_nVisibleRows + y_pad));
        // The edit line may stand at page_row equal to shown, one below the last stored row;
        // outside the page it is hidden.
        m_pEditBox->Show(page_row >= 0 && page_row <= shown ? 1 : 0);
    }
}

void SListBox::SetSize(int16_t w, int16_t h) {
    m_sW = w;
    m_sH = h;
    // OnMouse tests the point against the base size, so it has to follow the new size.
    m_nBaseWidth = w;
    m_nBaseHeight = h;
    if (m_pScrollBar != nullptr) m_pScrollBar->SetSize(kScrollBarWidth, ToControlCoord(h - 1));
}

// ---- the mouse and keys ----

int SListBox::RowAt(int x, int y, bool bStrip) const {
    // A page of no rows, or rows less than a pixel high, would lead to a division by zero below.
    if (m_nVisibleRows <= 0) return -1;
    const int row_height = m_sH / m_nVisibleRows;
    if (row_height <= 0) return -1;
    if (m_pScrollBar != nullptr && m_sCount > m_nVisibleRows) y -= kOverflowShift;
    if (y < m_sY) return -1;
    // With the list at y 20, rows 16 high and top index 4, a point at y 70 is 50 / 16 = 3 rows
    // down, which is row 7.
    int row = m_nTopIndex + (y - m_sY) / row_height;
    // Strip rows stand side by side, so y finds that this is a strip and x then picks the column:
    // 250 pixels in, with columns 100 wide, is the third.
    if (bStrip && row >= 0 && row < m_sCount && m_pRows[row]->m_byAlignment == kStripAlignment) {
        const int column_width = m_sW / m_nVisibleRows;
        if (column_width <= 0 || x < m_sX) return -1;
        row = m_nTopIndex + (x - m_sX) / column_width;
    }
    return row >= 0 && row < m_sCount ? row : -1;
}

void SListBox::HoverRow(int nRow) {
    SListBoxItem* row = m_pRows[nRow];
    if (g_Tooltip.pPanel != nullptr) {
        PositionTooltipAtCursor();
        g_Tooltip.pPanel->Show(1);
        // The content is built again for another row or when marked stale; a move within the same
        // row just shifts the panel.
        if (row != TooltipSource || TooltipStale == 1) {
            TooltipSource = row;
            TooltipStale = 0;
            g_nTooltipLastSkillId = -1;
            g_nTooltipLastItemId = -1;
            if (IWorldControls* world = CurrentWorldControls()) world->ShowItemTooltip(row, m_nId, 0, 0);
        }
    }
    g_bTooltipShown = 1;
}

int SListBox::OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) {
    if (!m_bInteractive && !m_bMemoMode) return kMouseNotTaken;
    // When a bar exists, 18 pixels at the right do not count as the list: one at x 10 with a width
    // of 300 takes points below x 292.
    const int right = m_sX + m_nBaseWidth - (m_pScrollBar != nullptr ? kScrollBarBand : 0);
    const bool inside = x >= m_sX && y >= m_sY && x < right && y < m_sY + m_nBaseHeight;
    // A left press outside takes the focus away. With an edit line the list does not take it
    // either, so OnKeyDown leaves the keys alone.
    if (nMessage == kLeftButtonDown && m_bInteractive) m_bFocused = inside && m_pEditBox == nullptr ? 1 : 0;
    if (!inside) {
        if (m_bMarkMode) m_cMarkedRow = -1;
        return kMouseNotTaken;
    }
    const int row = RowAt(x, y, nMessage == kMouseMove);
    // Turns the point into the row's own coordinates. It reads m_pRows[row], so it may be called
    // just with a valid row.
    const auto relative = [&](int* rx, int* ry) {
        float ox = 0, oy = 0;
        RowOrigin(row - m_nTopIndex, *m_pRows[row], &ox, &oy);
        *rx = x - static_cast<int>(ox);
        *ry = y - static_cast<int>(oy);
    };

    if (nMessage == kMouseMove) {
        const bool dragging = g_pCursor != nullptr && g_pCursor->m_nDragKind != kDragNothing;
        if (!dragging && m_bTooltips && row >= 0) HoverRow(row);
        // Over no row the next hover rebuilds, even over the row shown before.
        if (m_bTooltips && row < 0) TooltipStale = 1;
        if (m_bMarkMode) m_cMarkedRow = static_cast<int8_t>(row);
        if (row >= 0) {
            int rx = 0, ry = 0;
            relative(&rx, &ry);
            m_pRows[row]->OnMouse(nMessage, wParam, rx, ry);
        }
        // A move counts as not taken even when a row has handled it.
        return kMouseNotTaken;
    }
    const int state = ButtonState(nMessage);
    if (state == 0) return kMouseNotTaken;

    if (nMessage == kLeftButtonUp && m_bMemoMode && m_pEditBox != nullptr) {
        if (SControlContainer* container = CurrentContainer()) container->SetFocus(m_pEditBox);
    }
    // Keeping the previous state lets a right release count as a click just when a right press
    // came before it.
    m_nLastButtonState = m_nButtonState;
    m_nButtonState = state;
    // While the cursor is dragging, a button event over the list clears the selection and is
    // reported as -1; no row receives it.
    if (g_pCursor != nullptr && g_pCursor->m_nMode == kCursorDragging) {
        m_nSelection = -1;
        Report(-1);
    } else if (row >= 0) {
        m_nSelection = row;
        SListBoxItem* item = m_pRows[row];
        int rx = 0, ry = 0;
        relative(&rx, &ry);
        const int taken = item->OnMouse(nMessage, wParam, rx, ry);
        if (m_pListener != nullptr) m_bClickedLeftEdge = x - m_sX < kLeftEdgeWidth ? 1 : 0;
        // In this mode the list reports one thing, a right click on a chat row near its text: with
        // text 80 wide, up to 100 from the row's left. A click the row handled itself ends here.
        if (m_bInteractive == kTakesClicksQuietly) {
            if (taken != 0) return kMouseTaken;
            const bool right_click = nMessage == kRightButtonUp && m_nLastButtonState == 3;
            if (right_click && item->m_nKind == kControlKindChatRow &&
                rx <= item->GetTextWidth() + kRightClickTextMargin)
                Report(row);
        } else {
            if (m_bMemoMode && nMessage == kLeftButtonDown && row != m_cEditRow && m_pEditBox != nullptr) {
                // The old line must be stored before m_cEditRow changes, or its text would be
                // lost. A line without a stored row is added at the end, so the clicked index
                // still holds.
                AddTextRow();
                m_cEditRow = static_cast<int8_t>(row);
                // The edit line takes over the clicked row's text, which it then stands in for.
                m_pEditBox->SetText(m_pRows[row]->GetText());
                m_pEditBox->SetCaretFromX(x - m_sX);
            }
            Report(m_nSelection);
        }
    } else {
        m_nSelection = -1;
        if (m_bReportEmptyClicks) Report(-1);
    }
    return m_bInteractive == 1 ? kMouseTaken : kMouseNotTaken;
}

void SListBox::ScrollTo(int nTopIndex) {
    if (m_pScrollBar != nullptr) m_pScrollBar->SetPosition(nTopIndex);
    // With a visible bar the top index is left to the bar's event, which OnEvent hands to
    // SetTopIndex; OnEvent ignores a hidden bar, so the index is set here.
    if (m_pScrollBar == nullptr || !m_pScrollBar->m_bVisible) SetTopIndex(nTopIndex);
}

int SListBox::OnKeyDown(int32_t nKey) {
    if ((!m_bInteractive && !m_bMemoMode) || !m_bEnabled || !m_bFocused) return 0;
    switch (nKey) {
        case VK_UP:
            if (m_nSelection > 0) {
                --m_nSelection;
                if (m_nSelection < m_nTopIndex) ScrollTo(m_nSelection);
            }
            break;
        case VK_DOWN:
            // With nothing selected, -1 goes up to row 0.
            if (m_nSelection < m_sCount - 1) {
                ++m_nSelection;
                // Scrolls just far enough to make the row the last one shown: row 8 with 8 visible
                // needs top index 1.
                if (m_nSelection >= m_nTopIndex + m_nVisibleRows) ScrollTo(m_nSelection - m_nVisibleRows + 1);
            }
            break;
        case VK_HOME:
            if (m_sCount > 0) m_nSelection = 0;
            break;
        case VK_END:
            if (m_sCount > 0) {
                m_nSelection = m_sCount - 1;
                if (m_nSelection >= m_nTopIndex + m_nVisibleRows) ScrollTo(m_nSelection - m_nVisibleRows + 1);
            }
            break;
        default:
            return 0;
    }
    // A key has no mouse position, so an earlier click on the left edge must not count for this
    // report. The report is sent even when the selection could not move.
    m_bClickedLeftEdge = 0;
    Report(m_nSelection);
    return 1;
}

// ---- the memo editor ----

SListBoxItem* SListBox::MakeMemoRow(const char* szText) {
    auto* row = new SListBoxItem(szText, m_dwMemoTextColor, 0, 0, kMemoRowWidth, kMemoRowHeight, 0, 0, 0, 0);
    row->m_bHighlightable = 0;
    return row;
}

// InsertItem leaves a refused row to its caller, so it is deleted here and the caller has nothing
// to free.
bool SListBox::InsertMemoRow(const char* szText, int nIndex) {
    SListBoxItem* row = MakeMemoRow(szText);
    if (InsertItem(row, nIndex)) return true;
    delete row;
    return false;
}

void SListBox::AddTextRow() {
    if (!m_bMemoMode || m_pEditBox == nullptr) return;
    // Writes the edit line back to its stored row, or makes one when the line stands past the last
    // row.
    if (SListBoxItem* row = GetItem(m_cEditRow))
        row->SetText(m_pEditBox->GetText());
    else
        InsertMemoRow(m_pEditBox->GetText(), m_cEditRow);
}

void SListBox::EditLine(int nMode) {
    if (nMode != 1) {
        // Memo mode ends before AddItem runs, so the place kept for the edit line is free for this
        // row. An empty line adds no row.
        m_bMemoMode = 0;
        if (m_pEditBox == nullptr) return;
        m_pEditBox->Show(0);
        if (m_pEditBox->GetText()[0] != '\0') AddItem(MakeMemoRow(m_pEditBox->GetText()));
        return;
    }
    if (m_pEditBox == nullptr) {
        m_bMemoMode = 1;
        // Editing starts on the last row. Its text must be read before the row is removed below;
        // after that m_cEditRow equals the count. An empty list starts at 0 and has no row to
        // remove.
        m_cEditRow = static_cast<int8_t>(std::max<int>(m_sCount - 1, 0));
        m_pEditBox = new SEditableText(kMemoEditImage, "", kMemoLineLength, 0, m_dwMemoTextColor, 0, 0, m_sW,
                                       kMemoRowHeight, 0, 0, 0, kAlignLeft);
        if (SListBoxItem* row = GetItem(m_cEditRow)) m_pEditBox->SetText(row->GetText());
        m_pEditBox->Show(1);
        m_pEditBox->SetId(kListEditLineId);
        m_pEditBox->SetListener(this);
        m_pEditBox->m_bMemoLine = 1;
        RemoveItem(m_sCount - 1);
        AddChild(m_pEditBox);
        return;
    }
    // The edit line is left from an earlier session, so the last row's text goes into it and the
    // row is taken out.
    if (SListBoxItem* last = GetItem(m_sCount - 1)) {
        m_pEditBox->SetText(last->GetText());
        RemoveItem(m_sCount - 1);
    }
    m_bMemoMode = 1;
    m_pEditBox->Show(1);
}

int SListBox::OnEvent(int nControlId, int nEventCode) {
    if (nControlId == kListScrollBarId) {
        // From the bar, the event code is the new top index.
        if (m_pScrollBar != nullptr && m_pScrollBar->m_bVisible) SetTopIndex(nEventCode);
        return 1;
    }
    if (nControlId == kListEditLineId) {
        if (m_pEditBox != nullptr) OnEditLineEvent(nEventCode);
        return 1;
    }
    return 0;
}

void SListBox::OnEditLineEvent(int nEventCode) {
    SEditableText& edit = *m_pEditBox;
    // A copy, because SetText on the edit line below replaces the text that GetText gives.
    const std::string text = edit.GetText();
    const int caret = std::clamp<int>(edit.m_nCaret, 0, static_cast<int>(text.size()));
    const int limit = edit.m_sMaxLength;
    // The highest index a row can have. Enter and a full line both need a further row, so they
    // stop here.
    const int last_row = m_nCapacity - 1;
    // The edit line takes a row's text with the caret where it was, within the text.
    const auto take_row = [&](int row, int at) {
        edit.SetText(m_pRows[row]->GetText());
        edit.m_nCaret = std::min(at, Length(edit.GetText()));
        edit.Refresh();
    };
    switch (nEventCode) {
        case kEditEnter:
            if (m_cEditRow >= last_row) return;
            // Enter splits the line at the caret: "abcdef" with the caret at 2 stores "ab" above
            // and leaves "cdef" in the edit line. The insert comes first, so a refusal leaves
            // everything as it was.
            if (!InsertMemoRow(text.substr(0, static_cast<size_t>(caret)).c_str(), m_cEditRow)) return;
            edit.SetText(text.c_str() + caret);
            edit.m_nCaret = 0;
            edit.Refresh();
            ++m_cEditRow;
            return;
        case kEditPageUp:
            if (m_pScrollBar != nullptr) m_pScrollBar->ScrollUp();
            return;
        case kEditPageDown:
            if (m_pScrollBar != nullptr) m_pScrollBar->ScrollDown();
            return;
        case kEditUp:
            if (m_cEditRow <= 0) return;
            // A line past the last row has no stored row yet, so going up has to make one to keep
            // its text.
            if (SListBoxItem* row = GetItem(m_cEditRow)) {
                row->SetText(text.c_str());
            } else if (InsertMemoRow(text.c_str(), m_cEditRow)) {
                m_pRows[m_cEditRow]->SetStyle(0);
            }
            --m_cEditRow;
            if (GetItem(m_cEditRow) != nullptr) take_row(m_cEditRow, caret);
            return;
        case kEditDown:
            // Past this test both the current and the next row are stored, so they are used
            // without a check.
            if (m_cEditRow >= last_row || m_cEditRow >= m_sCount - 1) return;
            m_pRows[m_cEditRow]->SetText(text.c_str());
            ++m_cEditRow;
            take_row(m_cEditRow, caret);
            return;
        case kEditDelete: {
            SListBoxItem* next = GetItem(m_cEditRow + 1);
            // Delete joins lines just from the end of the text. With a limit of 40, 25 and 14
            // bytes join to 39, while 25 and 15 reach 40 and do not.
            if (caret != static_cast<int>(text.size()) || next == nullptr) return;
            const std::string joined = text + next->GetText();
            if (static_cast<int>(joined.size()) >= limit) return;
            edit.SetText(joined.c_str());
            edit.m_nCaret = caret;
            edit.Refresh();
            RemoveItem(m_cEditRow + 1);
            return;
        }
        case kEditBackspaceAtStart: {
            SListBoxItem* previous = GetItem(m_cEditRow - 1);
            if (m_cEditRow <= 0 || previous == nullptr) return;
            const std::string before = previous->GetText();
            const std::string joined = before + text;
            if (static_cast<int>(joined.size()) > limit) return;
            previous->SetText(joined.c_str());
            --m_cEditRow;
            edit.SetText(joined.c_str());
            // The caret stays at the seam: "ab" before "cd" gives "abcd" with the caret at 2.
            edit.m_nCaret = static_cast<int>(before.size());
            edit.Refresh();
            // m_cEditRow now names the row above, and that row goes. If the edited line had a
            // stored row, it moves into this index; if not, the index equals the count again. In
            // both cases the edit line stands for one line.
            RemoveItem(m_cEditRow);
            return;
        }
        case kEditFull: {
            if (m_cEditRow >= last_row) return;
            std::string kept = text;
            std::string carried;
            // With the caret inside the line, the last character moves to the next line to make
            // room for the typed one. PrevCharStart finds where it begins, so a character of
            // several bytes is not cut.
            if (caret < static_cast<int>(text.size()) && IsCharBoundary(text.c_str(), caret)) {
                const int start = PrevCharStart(text.c_str(), static_cast<int>(text.size()));
                carried = text.substr(static_cast<size_t>(start));
                kept.resize(static_cast<size_t>(start));
                edit.SetText(kept.c_str());
                edit.m_nCaret = caret;
                edit.Refresh();
            }
            // Storing this line first makes m_cEditRow + 1 a valid place to insert the next one.
            if (SListBoxItem* row = GetItem(m_cEditRow))
                row->SetText(kept.c_str());
            else
                InsertMemoRow(kept.c_str(), m_cEditRow);
            SListBoxItem* next = GetItem(m_cEditRow + 1);
            const std::string joined = next != nullptr ? carried + next->GetText() : carried;
            // Carried text goes before the next row's own if the sum stays below the limit: with
            // 40, 1 + 38 fits, while 1 + 39 gets a line of its own. With the caret at the end
            // nothing is carried, and a missing or full next row still leads to an empty line.
            if (next != nullptr && static_cast<int>(joined.size()) < limit)
                next->SetText(joined.c_str());
            else
                InsertMemoRow(carried.c_str(), m_cEditRow + 1);
            // The typed character goes to the next line when the caret stood at the line's end.
            if (caret + Length(edit.m_szComposition) >= limit && GetItem(m_cEditRow + 1) != nullptr) {
                ++m_cEditRow;
                take_row(m_cEditRow, 0);
            }
            return;
        }
        default:
            return;
    }
}
