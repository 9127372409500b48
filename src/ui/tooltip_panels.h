// The tooltip panels of the in-game interface. The in-game interface creates them and fills them;
// every scene's container draws them above the tree at the top layer, next to the cursor, while a
// control under the cursor says a tooltip is shown. Every pointer may be null.
#pragma once

#include <cstdint>

class SPanel;
class SText;

inline constexpr int kTooltipLineCount = 48;
// The main tooltip has two groups of row decorations (6, then 2); the others one of 6 at most.
inline constexpr int kTooltipDecorationCount = 8;
inline constexpr int kCompareDecorationCount = 6;
// Rows of tooltip text are this far apart; a decoration row index places the decorations.
inline constexpr int kTooltipRowHeight = 14;

struct TooltipPanel {
    SPanel* pPanel = nullptr;
    SText* pLines[kTooltipLineCount] = {};
    SPanel* pDecorations[kTooltipDecorationCount] = {};
    // The row the decorations stand on; -1 hides them.
    int32_t nDecorationRow = -1;
};

// The main tooltip, and the second panel beside it (shown while its flag is set).
extern TooltipPanel g_Tooltip;
extern TooltipPanel g_Tooltip2;
extern int32_t g_bTooltip2Shown;
// The two comparison panels left of the main one.
extern TooltipPanel g_CompareTooltip;
extern TooltipPanel g_CompareTooltip2;
// The fixed tooltip (a control of the tree, closed with Esc) and its second panel.
extern TooltipPanel g_FixedTooltip;
extern TooltipPanel g_FixedTooltip2;
// The two bar panels the tooltip code draws in its panels (images 318 and 466), made by the world
// scene's interface construction; outside the control tree.
extern SPanel* g_pTooltipBars[2];
// Set when a control places a tooltip at the cursor; every mouse dispatch clears it first.
extern int32_t g_bTooltipShown;
// The control whose tooltip the main panel was last filled for, and the request to refill it at
// the next hover (windows whose data change set it).
extern void* TooltipSource;
extern int32_t TooltipStale;
// The skill, item and premium entry (mode x 65536 + entry) the id-based tooltips last filled the
// main panel for, so that hovering one source again rebuilds nothing; -1 = none.
extern int32_t g_nTooltipLastSkillId;
extern int32_t g_nTooltipLastItemId;
extern int32_t g_nTooltipLastPremiumKey;

// Moves the main tooltip panel beside the cursor (24 right, 10 down), keeping it and the second
// panel (while its flag is set) on the back buffer, 20 pixels above its bottom; nothing without a
// main panel. The hover handlers and the container's draw use it as it stands.
void PositionTooltipAtCursor();
// The same placement for a tooltip that window code filled: it is shown this frame, the next hover
// rebuilds it, and the skill and requirement icons are forgotten.
void PlaceTooltipAtCursor();
