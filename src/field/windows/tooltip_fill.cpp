/*
 * Writes tooltip texts into the fixed line controls of global panels, which are picked by set
 * number. A caller passes a running line index through the line writers, takes the next index from
 * each return value and hands the final count to the sizing routines. Writing a line shows it, and
 * only shown lines are measured, so the texts must be in place before the width is taken. A blank
 * line stays hidden but still uses up an index, which gives it height in the panel.
 */
#include "field/windows/tooltip_fill.h"

#include <algorithm>
#include <cstdio>

#include "data/item_record.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_rules.h"
#include "data/text_tables.h"
#include "field/ui/tooltip_text_builders.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace tooltip {
namespace {

constexpr int kPieceBuffer = 128;

}  // namespace

TooltipPanel& Panel(int nSet) {
    return nSet == kCompareSet ? g_CompareTooltip : nSet == kPinnedSet ? g_FixedTooltip : g_Tooltip;
}

TooltipPanel& SetPanel(int nSet) {
    return nSet == kCompareSet ? g_CompareTooltip2 : nSet == kPinnedSet ? g_FixedTooltip2 : g_Tooltip2;
}

void HideLines(TooltipPanel& tooltip) {
    for (SText* line : tooltip.pLines) {
        if (line != nullptr) line->Show(0);
    }
}

void PutLinesAt(TooltipPanel& tooltip, int16_t x) {
    for (SText* line : tooltip.pLines) {
        if (line == nullptr) continue;
        line->SetPosition(x, line->m_sY);
        line->m_Font.nLineMode = 0;
    }
}

int WriteLine(TooltipPanel& tooltip, int n, const char* szText, uint32_t dwColor) {
    // The index advances even when nothing can be written, so a caller's count may run past the
    // last line. The sizing routines limit it again.
    if (n < 0 || n >= kTooltipLineCount) return n + 1;
    SText* line = tooltip.pLines[n];
    if (line == nullptr) return n + 1;
    line->SetColor(dwColor);
    line->SetText(szText);
    line->Show(1);
    return n + 1;
}

int BlankLine(TooltipPanel& tooltip, int n) {
    // The blank replaces whatever text the line held before, and hiding it right after keeps it
    // out of the width.
    WriteLine(tooltip, n, " ", kWhite);
    if (n >= 0 && n < kTooltipLineCount && tooltip.pLines[n] != nullptr) tooltip.pLines[n]->Show(0);
    return n + 1;
}

void WriteTitle(TooltipPanel& tooltip, const char* szText, uint32_t dwColor) {
    if (tooltip.pLines[0] != nullptr) tooltip.pLines[0]->m_byAlignment = kTitleAlignment;
    WriteLine(tooltip, 0, szText, dwColor);
}

int WriteCutLines(TooltipPanel& tooltip, int n, const char* szText, int nBytes, uint32_t dwColor) {
    // A piece may take nBytes + 1 bytes and needs a terminator, so 126 is the largest width that
    // fits the buffer of 128. Refused input leaves the line index as it was.
    if (szText == nullptr || nBytes < 1 || nBytes >= kPieceBuffer - 1) return n;
    const char* rest = szText;
    while (rest[0] != '\0' && n < kTooltipLineCount) {
        // Looking one byte past the width is enough to tell whether text remains after this piece,
        // without measuring the whole rest.
        const int left = static_cast<int>(strnlen(rest, nBytes + 1));
        int step = left;
        if (left > nBytes) step = IsCharBoundary(rest, nBytes) ? nBytes : nBytes + 1;
        char piece[kPieceBuffer];
        std::memcpy(piece, rest, static_cast<size_t>(step));
        piece[step] = '\0';
        n = WriteLine(tooltip, n, piece, dwColor);
        rest += step;
    }
    return n;
}

int FitWidth(const TooltipPanel& tooltip, int nLines, int nMargin, bool bWithX, int nMinimum) {
    int width = nMinimum;
    for (int i = 0; i < std::min(nLines, kTooltipLineCount); ++i) {
        const SText* line = tooltip.pLines[i];
        if (line == nullptr || line->m_bVisible != 1) continue;
        // With x 23, a text 150 wide and margin 20 a line needs 193, so the default minimum of 230
        // still decides.
        width = std::max(width, (bWithX ? line->m_sX : 0) + line->GetTextWidth() + nMargin);
    }
    return width;
}

void SizePanel(TooltipPanel& tooltip, int nLines, int nWidth, int nExtraHeight) {
    const int lines = std::clamp(nLines, 0, kTooltipLineCount);
    for (int i = 0; i < lines; ++i) {
        if (tooltip.pLines[i] != nullptr) tooltip.pLines[i]->SetSize(static_cast<int16_t>(nWidth - 10), 12);
    }
    if (tooltip.pPanel == nullptr) return;
    // Hidden blanks count in the height: 5 lines with the default extra of 15 make 5 * 14 + 15 =
    // 85.
    tooltip.pPanel->SetSize(static_cast<int16_t>(nWidth), static_cast<int16_t>(lines * 14 + nExtraHeight));
    tooltip.pPanel->Show(1);
}

int SizeByRule3(TooltipPanel& tooltip, int nLines) {
    const int width = FitWidth(tooltip, nLines, 20, true);
    SizePanel(tooltip, nLines, width);
    return width;
}

uint32_t GradeColor(int nGrade) {
    return game_tables::ItemGradeColor(nGrade);
}

std::string AbilityText(int nAbility, int nValue) {
    if (nAbility < 1 || nAbility > 254) return {};
    const std::string own = FieldText(g_szEffectDesc[nAbility]);
    // The format may point into own, so that string has to live until the text has been formatted.
    const char* format = own.empty() ? StrDef(400 + nAbility) : own.c_str();
    char text[kPieceBuffer * 2];
    FormatTableText(text, sizeof(text), format, nValue);
    return text;
}

int TypeLine(TooltipPanel& tooltip, int n, const char* szType, uint32_t dwColor) {
    // Here n comes back unchanged and the next text takes this place; otherwise two lines are used
    // up, the type and a hidden blank.
    if (!EditionShowsItemSecondName()) return n;
    char text[kPieceBuffer];
    std::snprintf(text, sizeof(text), "<%s>", szType != nullptr ? szType : "");
    n = WriteLine(tooltip, n, text, dwColor);
    return BlankLine(tooltip, n);
}

}  // namespace tooltip
