// One line of the war information table: the row's title and, for rows 0 to 3, its four values
// (a letter, a percentage, Y or N, a number), read from the war information table "UI\BK.bin".
#pragma once

#include <cstdint>

#include "ui/slist_box_item.h"

class SListBoxLeoWarInfo : public SListBoxItem {
public:
    SListBoxLeoWarInfo(int nRow, int16_t x, int16_t y, int16_t w, int16_t h, uint8_t bHasBackground,
                       uint32_t dwBackgroundColor, int nStyle, uint8_t byAlignment);
    ~SListBoxLeoWarInfo() override;

    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;

    SText* m_pTitle = nullptr;
    SText* m_pValues[4] = {};
};
