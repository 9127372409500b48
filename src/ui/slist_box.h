// The list control of every window: at most 128 rows it owns, a page of visibleRows of them, an
// optional vertical scroll bar kept in step with the first visible row, a selection, reports of
// clicks and keys to its owner as (list id, row) or (list id, -1), a sort by one of four
// comparators, and a memo mode in which an edit line floats over one row so that the rows form a
// multi-line text editor.
#pragma once

#include <cstdint>

#include "ui/spanel.h"

class SListBoxItem;
class SEditableText;
class SScrollBar;

inline constexpr int kListRowLimit = 128;

// Where the scroll bar stands: none, outside left, outside right, inside right, inside left.
inline constexpr uint8_t kScrollBarNone = 0;
inline constexpr uint8_t kScrollBarOutsideLeft = 1;
inline constexpr uint8_t kScrollBarOutsideRight = 2;
inline constexpr uint8_t kScrollBarInsideRight = 3;
inline constexpr uint8_t kScrollBarInsideLeft = 4;

// The ids of the list's own children, which report to it.
inline constexpr int kListScrollBarId = 1;
inline constexpr int kListEditLineId = 2;

// Sort modes.
inline constexpr uint8_t kSortGuildMembers = 0;
inline constexpr uint8_t kSortBattleResults = 1;
inline constexpr uint8_t kSortAuction = 2;
inline constexpr uint8_t kSortPremium = 3;

// The sort column the windows pick (1 at start) and each column's direction (+1 or -1), shared by
// every list.
inline constexpr int kSortColumnCount = 12;
extern int32_t g_nSortColumn;
extern int32_t g_nSortDirection[kSortColumnCount];

class SListBox : public SPanel, public IEventListener {
public:
    SListBox(int nImage, int nCapacity, int nVisibleRows, int16_t x, int16_t y, int16_t w, int16_t h,
             uint32_t dwColor, int nSpriteType, int bInteractive, uint8_t byScrollBarPlacement,
             uint8_t bMemoMode, int nCapImage, int nThumbImage);
    // Deletes its rows.
    ~SListBox() override;

    int OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) override;
    int OnKeyDown(int32_t nKey) override;
    int OnKeyUp(int32_t) override { return 0; }
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nFlag) override;
    void SetSize(int16_t w, int16_t h) override;

    // The scroll bar's position and the memo edit line's events.
    int OnEvent(int nControlId, int nEventCode) override;

    // The list owns every row handed to it, even one it refuses (0: no row, or a list that holds
    // none; the row is deleted). Appending scrolls to the end; a full list drops its oldest row.
    int AddItem(SListBoxItem* pRow);
    // 0 (the row not taken) when the list is full or the index lies outside 0..count.
    int InsertItem(SListBoxItem* pRow, int nIndex);
    int RemoveItem(int nIndex);
    int RemoveRow(SListBoxItem* pRow);
    void Clear();
    SListBoxItem* GetItem(int nIndex);
    int SetSelection(int nIndex);
    // Beyond the last page the index stops one row further, leaving room for the memo edit line.
    void SetTopIndex(int nIndex);
    void UpdateScrollRange();
    // Sorts by the sort mode; battlefield results are then numbered from `nFirstNumber`.
    void Sort(int nFirstNumber);
    // 1 opens the memo edit line, anything else closes it.
    void EditLine(int nMode);
    // Stores the edit line's text into the row under it.
    void AddTextRow();

    uint8_t m_byScrollBarPlacement;
    uint8_t m_bMemoMode = 0;
    int8_t m_cEditRow = 0;
    uint8_t m_bReportEmptyClicks = 1;
    int32_t m_nLastButtonState = 0;
    int32_t m_nButtonState = 0;
    uint8_t m_bClickedLeftEdge = 0;
    uint8_t m_bTooltips = 0;
    uint8_t m_bMarkMode = 0;
    int8_t m_cMarkedRow = -1;
    int32_t m_nCapacity;
    // Rows per page, 0 to 32767; a list of none shows and hits no row.
    int32_t m_nVisibleRows;
    int32_t m_nTopIndex = 0;
    int32_t m_nSelection = -1;
    int32_t m_nBaseWidth;
    int32_t m_nBaseHeight;
    SEditableText* m_pEditBox = nullptr;
    SScrollBar* m_pScrollBar = nullptr;
    int16_t m_sCount = 0;
    uint8_t m_bySortMode = 0;
    uint32_t m_dwMemoTextColor = 0xFF341C0C;
    SListBoxItem* m_pRows[kListRowLimit] = {};
    // 1: the selection is drawn even when the list does not take input.
    int32_t m_bShowSelection = 0;

private:
    // The row under the point (parent coordinates), or -1; for a move, a strip row is picked by
    // its column.
    int RowAt(int x, int y, bool bStrip) const;
    // Where row `nIndex` of the page is drawn, relative to the list's parent.
    void RowOrigin(int nPageIndex, const SListBoxItem& row, float* pX, float* pY) const;
    // Scrolls so that the range ends at the last page (memo lists one row further).
    void ScrollToEnd(bool bSetPosition);
    void ScrollTo(int nTopIndex);
    // Shows the shared tooltip for the row.
    void HoverRow(int nRow);
    SListBoxItem* MakeMemoRow(const char* szText);
    // Inserts a memo row at the index; a refused row is deleted. False when refused.
    bool InsertMemoRow(const char* szText, int nIndex);
    void OnEditLineEvent(int nEventCode);
};
