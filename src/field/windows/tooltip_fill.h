// What every tooltip routine does with a panel set's lines: hide them, write one line (colour,
// text, shown), cut a long text into pieces of a byte width without splitting a character, and
// size the lines and the panel after the widest text. Also the name colours of item grades and
// the texts of ability ids that the item, reward and set tooltips share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "render/colours.h"
#include "ui/tooltip_panels.h"

namespace tooltip {

// The panel sets by number: 0 main, 1 compare (beside an item tooltip), 2 pinned (a chat link).
inline constexpr int kMainSet = 0;
inline constexpr int kCompareSet = 1;
inline constexpr int kPinnedSet = 2;

inline constexpr int kPieceBytes = 30;
inline constexpr int kTooltipNameBytes = 160;
inline constexpr int kTooltipTextBytes = 320;
inline constexpr int kMinWidth = 230;
inline constexpr int16_t kLineX = 23;
// The title line's alignment while a tooltip shows it.
inline constexpr uint8_t kTitleAlignment = 4;

using ::kWhite;
inline constexpr uint32_t kRed = 0xFFFF0000;
inline constexpr uint32_t kDescriptionColor = 0xFFFFFFAA;
inline constexpr uint32_t kAbilityColor = 0xFFC2DEFE;
inline constexpr uint32_t kNoteColor = 0xFFFFAA66;

// The panel and the set panel of set 0, 1 or 2; any other number is the main set.
TooltipPanel& Panel(int nSet);
TooltipPanel& SetPanel(int nSet);

// Hides all 48 lines (their texts stay until rewritten).
void HideLines(TooltipPanel& tooltip);
// Every line at x, the title too, with line wrapping off.
void PutLinesAt(TooltipPanel& tooltip, int16_t x);
// Colour, text, shown; a line index outside 0..47 writes nothing. Returns n + 1.
int WriteLine(TooltipPanel& tooltip, int n, const char* szText, uint32_t dwColor);
// The blank line " " written and kept hidden. Returns n + 1.
int BlankLine(TooltipPanel& tooltip, int n);
// The title: line 0 in alignment mode 4.
void WriteTitle(TooltipPanel& tooltip, const char* szText, uint32_t dwColor);
// Writes the text from line n in pieces of `nBytes` (one more where the cut would end inside a
// double-byte character); the next free line.
int WriteCutLines(TooltipPanel& tooltip, int n, const char* szText, int nBytes, uint32_t dwColor);
// The largest of `nMinimum` and, over the shown lines below `nLines`, text width + `nMargin` (with
// the line's x added when `bWithX`).
int FitWidth(const TooltipPanel& tooltip, int nLines, int nMargin, bool bWithX, int nMinimum = kMinWidth);
// Shown lines (width - 10, 12); the panel (width, lines x 14 + nExtraHeight), shown.
void SizePanel(TooltipPanel& tooltip, int nLines, int nWidth, int nExtraHeight = 15);
// Sizing rule 3: width from x + text width + 20, then SizePanel. Returns the width.
int SizeByRule3(TooltipPanel& tooltip, int nLines);

// A table text field (not always terminated) as a string.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// The name colour of an item grade; the item tooltip's instance rules come on top.
uint32_t GradeColor(int nGrade);
// An ability id 1..254 written through its format text (the effect table's entry when set, else
// table text 400 + id) with the value.
std::string AbilityText(int nAbility, int nValue);

// The type line of editions 1, 4 and 6 ("<%s>" and a hidden blank); other editions write nothing.
// Returns the next free line.
int TypeLine(TooltipPanel& tooltip, int n, const char* szType, uint32_t dwColor);

}  // namespace tooltip

class JFieldSceneAB;
class SControl;

// The edition's premium price mode: non-zero shows the price-mode lines of the premium-shop
// tooltip. No edition sets it yet.
extern uint8_t PremiumPriceMode;

namespace tooltip {

// The item branch of the control tooltip: an item icon, auction or sale row, chat link or puzzle
// piece; `nExtra` is the hovered item's kind while the compare set is filled.
void FillItemTooltip(JFieldSceneAB& world, SControl* pSource, int nOwnerId, int nExtra, int nSet);
// The title branch: title `nTitle` at level `nLevel` (0..3) in the main set.
void FillTitleTooltip(int nTitle, int nLevel);

}  // namespace tooltip
