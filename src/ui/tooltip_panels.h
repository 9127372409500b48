// The tooltip panels of the in-game interface. The in-game interface creates them and fills them;
// every scene's container draws them above the tree at the top layer, next to the cursor, while a
// control under the cursor says a tooltip is shown. Every pointer may be null.
#pragma once

#include <cstdint>

class SControl;
class SPanel;
class SText;

inline constexpr int kTooltipLineCount = 48;
inline constexpr int kTooltipDecorationCount = 8;
inline constexpr int kCompareDecorationCount = 6;
// Rows of tooltip text are this far apart; a decoration row index places the decorations.
inline constexpr int kTooltipRowHeight = 14;

// The main tooltip: its panel, line texts, row decorations (a group of 6, then a group of 2) and
// their row index (-1 none).
extern SPanel* g_pTooltipPanel;
extern SText* g_pTooltipLines[kTooltipLineCount];
extern SPanel* g_pTooltipDecorations[kTooltipDecorationCount];
extern int32_t g_nTooltipDecorationRow;
// The second panel beside the main one, shown while its flag is set.
extern SPanel* g_pTooltipPanel2;
extern SText* g_pTooltipLines2[kTooltipLineCount];
extern int32_t g_bTooltipPanel2Shown;
// The two comparison panels left of the main one; the first has row decorations.
extern SPanel* g_pComparePanel;
extern SText* g_pCompareLines[kTooltipLineCount];
extern SPanel* g_pCompareDecorations[kCompareDecorationCount];
extern int32_t g_nCompareDecorationRow;
extern SPanel* g_pComparePanel2;
extern SText* g_pCompareLines2[kTooltipLineCount];
// The fixed tooltip (a control of the tree, closed with Esc) and its second panel.
extern SPanel* g_pFixedTooltipPanel;
extern SText* g_pFixedTooltipLines[kTooltipLineCount];
extern SPanel* g_pFixedTooltipDecorations[kCompareDecorationCount];
extern int32_t g_nFixedTooltipDecorationRow;
extern SPanel* g_pFixedTooltipPanel2;
extern SText* g_pFixedTooltipLines2[kTooltipLineCount];
// Set when a control places a tooltip at the cursor; every mouse dispatch clears it first.
extern int32_t g_bTooltipShown;
// The control whose tooltip the main panel was last filled for, and the request to refill it at
// the next hover (windows whose data change set it).
extern void* TooltipSource;
extern int32_t TooltipStale;
