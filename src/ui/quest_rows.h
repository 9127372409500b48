// The rows of the quest window, the quest information list, the teleport window and the puzzle
// reward list. (The war information row has its own file.)
#pragma once

#include <cstdint>

#include "data/item_instance.h"
#include "ui/slist_box_item.h"

class SButton;
class SPanel;

class SListBoxQuestItem : public SListBoxItem {
public:
    SListBoxQuestItem(int nQuestIndex, int nValue, const char* szText, uint32_t dwColor, int16_t x, int16_t y,
                      int16_t w, int16_t h, uint8_t bHasBackground, uint32_t dwBackgroundColor, int nStyle,
                      uint8_t byAlignment);
    ~SListBoxQuestItem() override;

    // The text stands 60 pixels further right than a plain text's, after the tag and the button.
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;

    SText* m_pLevelTag = nullptr;
    SButton* m_pTrackButton = nullptr;
    int16_t m_sQuestIndex;
    int16_t m_sValue;
};

class SListBoxQuestInfoItem : public SListBoxItem {
public:
    SListBoxQuestInfoItem(int nValue, const char* szText, uint32_t dwColor, int16_t x, int16_t y, int16_t w,
                          int16_t h, uint8_t bHasBackground, uint32_t dwBackgroundColor, int nStyle,
                          uint8_t byAlignment);

    // Once drawn selected, the row keeps the highlight colour for its life.
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;

    int16_t m_sValue;
};

class SListBoxTeleportItem : public SListBoxItem {
public:
    // `pPositions` holds (x, z) pairs of 16-bit values; a non-zero value makes a notice row.
    SListBoxTeleportItem(const int16_t* pPositions, int nIndex, int nValue);
    ~SListBoxTeleportItem() override;

    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;

    int16_t m_sValue;
    int16_t m_sIndex;
    SText* m_pCoordinates = nullptr;
    SPanel* m_pBack = nullptr;
};

class SListBoxPuzzleItem : public SListBoxItem {
public:
    SListBoxPuzzleItem(int nItemId, int nCoupon, int nCount);
    ~SListBoxPuzzleItem() override;

    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;
    void DrawCell(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nState) override;

    UISprite m_Picture;
    SText* m_pCoupon = nullptr;
    SText* m_pCount = nullptr;
    int32_t m_nItemId;
    int32_t m_nCoupon;
    int32_t m_nCount;
    // The reward as an item, for its tooltip.
    ItemInstance* m_pItem = nullptr;
};
