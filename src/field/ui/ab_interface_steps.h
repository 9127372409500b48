// The AB layer's share of the in-game interface construction: one function per group of windows,
// in the order InitUIAB runs them, and the small pieces those groups share (tab sets, plain text
// rows, the strip lists of image rows, the level lists of the trade windows).
#pragma once

#include <cstddef>
#include <cstdint>

#include "field/ui/interface_binding.h"

class JFieldSceneAB;
class SButton;
class SListBox;
class SListBoxItem;

namespace field_ui::ab {

// Skill, trainer and reset windows, the options, help and quest windows.
void BuildSkillAndOptionWindows(JFieldSceneAB& w, const Binder& b, const Screen& screen);
// Item window 13153, the item processing windows, window 26548 and the option-change panels.
void BuildItemServiceWindows(JFieldSceneAB& w, const Binder& b, const Screen& screen);
// Service window 21841, the Pran windows, request buttons, community, party, friend, emotion,
// relic and ranking windows, and the pass that hides the JFieldScene layer's service windows.
void BuildPranAndSocialWindows(JFieldSceneAB& w, const Binder& b, const Screen& screen);
// The spell bar, the bottom bar with its entry panels and the one message to the server, the
// mini-map, the quest information windows and the memo.
void BuildBarsAndMiniMap(JFieldSceneAB& w, const Binder& b, const Screen& screen);
// The random board, the world map, pop-up menu 12545, the server list, the cinematic frames and
// the travel windows.
void BuildBoardMapAndTravel(JFieldSceneAB& w, const Binder& b, const Screen& screen);
// The auction, the personal shop, the mailbox, window 18800 and the cash shop.
void BuildTradeWindows(JFieldSceneAB& w, const Binder& b, const Screen& screen);
// The browser frame, item work windows, position and code lists, hot keys, the small windows, the
// loading panel, the title window, the tooltip bars and the item type change window.
void BuildRemainingWindows(JFieldSceneAB& w, const Binder& b, const Screen& screen);
// Deletes the tooltip bars when this scene made them.
void ReleaseTooltipBars(const JFieldSceneAB* pOwner);

// ---- shared by the groups ----

// The first `nCount` members from consecutive ids (an older form of a window binds fewer).
template <class T, size_t N>
void BindFirst(const Binder& b, T* (&pMembers)[N], int nFirstId, int nCount) {
    for (int i = 0; i < nCount && i < static_cast<int>(N); ++i) pMembers[i] = b.Find<T>(nFirstId + i);
}

// The window bound and, when found, its controls from consecutive ids (or its one control) bound
// and the window hidden.
template <class T, size_t N>
void BindHiddenWindow(const Binder& b, SControl*& pWindow, int nWindowId, T* (&pControls)[N], int nFirstId) {
    if (b.Bind(pWindow, nWindowId) == nullptr) return;
    b.BindRange(pControls, nFirstId);
    Hide(pWindow);
}
inline void BindHiddenWindow(const Binder& b, SControl*& pWindow, int nWindowId, SControl*& pControl,
                             int nId) {
    if (b.Bind(pWindow, nWindowId) == nullptr) return;
    b.Bind(pControl, nId);
    Hide(pWindow);
}

// Every tab unselected with its page hidden (with row tooltips when asked), then the first tab
// selected and its page shown; pages and tabs that are missing are skipped.
void TabSetOf(JFieldSceneAB& w, SButton* const* pTabs, SControl* const* pPages, int nCount,
              bool bRowTooltips);
template <class Page, size_t N>
void TabSet(JFieldSceneAB& w, SButton* (&pTabs)[N], Page* (&pPages)[N], int nCount, bool bRowTooltips) {
    SControl* pages[N] = {};
    for (size_t i = 0; i < N; ++i) pages[i] = pPages[i];
    TabSetOf(w, pTabs, pages, nCount, bRowTooltips);
}

// A plain text row appended to the list (nothing when the control is not a list); the row, or
// null when none was added.
SListBoxItem* AddTextRow(SControl* pList, const char* szText, uint32_t dwColour, int nWidth, int nHeight,
                         uint8_t byBox = 0, int nStyle = 1, uint8_t byAlignment = 0);
// Empty rows with colour mark-up (the search lists' suggestions), 270 x 16.
void AddMarkupRows(SControl* pList, int nCount);
// "%d %s" with the number and text n, the way the duration rows read.
void FormatNumberAndText(char* szOut, size_t nSize, int nNumber, int nText);

// A strip list: 20 image rows of 28 x 28 without a picture, the visible row at index 2 enlarged
// to 44 x 44, and the list sized to (visible rows x 38) by 28.
void AddStripRows(SListBox* pList);
void SizeStripRows(SListBox* pList);
void ResizeStrip(SListBox* pList);

// A level list of the trade windows: `nSteps` + 1 rows ("1", then 10, 20, ... and the level cap
// last), sized by its row height with its partner control a little taller. The text of the last
// row, or an empty text.
const char* FillLevelList(SControl* pList, SControl* pPartner, int nSteps, int nRowWidth, int nRowHeight,
                          int nLevelCap);

}  // namespace field_ui::ab
