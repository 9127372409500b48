/*
 * Builds one row of a table as text controls, a title and four formatted values, from a fixed-size
 * record in g_BK. The constructor does all reading and formatting, so later changes to the table
 * do not reach an existing row. Draw then paints the title, the values and the row's own text, and
 * the destructor frees the child texts.
 */
#include "ui/war_info_row.h"

#include <cstdio>
#include <cstring>

#include "data/ui_tables.h"

namespace {

constexpr uint32_t kWarInfoColour = 0xFFBEBCB3;
// A record is 16 title bytes followed by four 2-byte values.
constexpr int kRowSize = 24;
constexpr int kTitleSize = 16;
constexpr int kRows = 4;

}  // namespace

SListBoxLeoWarInfo::SListBoxLeoWarInfo(int nRow, int16_t x, int16_t y, int16_t w, int16_t h,
                                       uint8_t bHasBackground, uint32_t dwBackgroundColor, int nStyle,
                                       uint8_t byAlignment)
    : SListBoxItem("", 0xFFFFFFFF, x, y, w, h, bHasBackground, dwBackgroundColor, nStyle, byAlignment) {
    const bool known = nRow >= 0 && nRow < kRows;
    // The extra zero byte ends a title that fills all 16 bytes.
    char title[kTitleSize + 1] = {};
    if (known) std::memcpy(title, &g_BK[kRowSize * nRow], kTitleSize);
    m_pTitle = new SText(-1, title, kWarInfoColour, 3, 3, 69, 16, 0, 0, 1, kAlignCentre);
    // An unknown row keeps its values null, so it must leave before the resize at the end.
    if (!known) return;
    int16_t x_column = 75;
    for (int j = 0; j < 4; ++j) {
        int16_t value = 0;
        // For row 2 and j = 1 this reads bytes 66 and 67.
        std::memcpy(&value, &g_BK[kRowSize * nRow + kTitleSize + 2 * j], sizeof(value));
        char text[16];
        switch (nRow) {
            case 0:
                // Value 1 gives "A", 2 gives "B".
                std::snprintf(text, sizeof(text), "%c", static_cast<char>(value + 64));
                break;
            case 1:
                std::snprintf(text, sizeof(text), "%d%%", value);
                break;
            case 2:
                std::snprintf(text, sizeof(text), "%s", value == 1 ? "Y" : "N");
                break;
            default:
                std::snprintf(text, sizeof(text), "%d", value);
                break;
        }
        // At most three characters a value.
        text[3] = '\0';
        // Widths shrink 58, 57, 56, 55 with gaps of 3, which puts the columns at 75, 136, 196 and
        // 255.
        const int16_t width = static_cast<int16_t>(58 - j);
        m_pValues[j] = new SText(-1, text, kWarInfoColour, x_column, 3, width, 16, 0, 0, 1, kAlignCentre);
        x_column = static_cast<int16_t>(x_column + width + 3);
    }
    m_pValues[3]->SetSize(56, 16);
}

SListBoxLeoWarInfo::~SListBoxLeoWarInfo() {
    DeleteAndNull(&m_pTitle);
    for (SText*& value : m_pValues) DeleteAndNull(&value);
}

void SListBoxLeoWarInfo::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                              int bSelected) {
    if (m_pTitle != nullptr) m_pTitle->Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
    for (SText* value : m_pValues) {
        if (value != nullptr) value->Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
    }
    SText::Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
}
