// The rows that show a picture: an item slot (the cell of every item grid, and a list row with the
// item's name), a gesture of the emotion grid, and a text line with a check box in front of it.
#pragma once

#include <cstdint>

#include "data/item_instance.h"
#include "ui/slist_box_item.h"

class SPanel;
struct ItemRecord;

// Container codes the icon row tests; any other code passes through for the windows.
inline constexpr int kContainerEquipment = 0;
inline constexpr int kContainerBag = 1;
inline constexpr int kContainerPranEquipment = 5;
inline constexpr int kContainerPranBag = 6;
inline constexpr int kContainerShopList = 10;
inline constexpr int kContainerTradeOffer = 12;
inline constexpr int kContainerNamedA = 17;
inline constexpr int kContainerStateWord = 18;
inline constexpr int kContainerNamedB = 20;
inline constexpr int kContainerNamedC = 24;
inline constexpr int kContainerCountAll = 34;

// Cell marks the windows set: red, cyan, dark.
inline constexpr uint8_t kMarkNone = 0;
inline constexpr uint8_t kMarkRed = 1;
inline constexpr uint8_t kMarkCyan = 2;
inline constexpr uint8_t kMarkDark = 3;

class SListBoxIconItem : public SListBoxItem {
public:
    // Slot `nSlot` of `pSlots`. A count override of 0 or more is shown in place of the slot's count.
    // A slot whose item id is not an item (outside 1..25999) makes an empty cell: no icon, name or
    // count.
    SListBoxIconItem(const ItemInstance* pSlots, int nSlot, int nContainer, uint32_t dwTextColor,
                     uint32_t dwFrameColor, int16_t x, int16_t y, int16_t sFrameWidth, int16_t sFrameHeight,
                     int nCountOverride);
    // The preview cell: no count and no name suffix; the caller sets the custom-size flag (the row
    // base's value) so that the cell draws in the given size and colour.
    SListBoxIconItem(int nContainer, const ItemInstance* pSlots, int nSlot, int nCellWidth, int nCellHeight,
                     uint32_t dwCellColor);
    ~SListBoxIconItem() override;

    // Recomputes the unusable flag from the slot; without a slot array the own character's array of
    // the container is read (equipment, bag, Pran equipment, Pran bag), and any other container
    // stays usable.
    void UpdateUsable(const ItemInstance* pSlots);
    // Below 2 removes the count; otherwise shows n at y 23.
    void SetCount(int n);

    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;
    // State 0 no selection, 1 this cell selected, 2 another cell selected.
    void DrawCell(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nState) override;

    int16_t m_sSlotIndex;
    int16_t m_sContainer;
    uint8_t m_byMark = kMarkNone;
    uint8_t m_bUnusable = 0;
    int16_t m_sItemId = 0;
    uint32_t m_bBroken = 0;
    SPanel* m_pIcon = nullptr;
    SPanel* m_pFrame = nullptr;
    SPanel* m_pRealIcon = nullptr;
    SText* m_pCount = nullptr;
    int32_t m_nCellWidth = 0;
    int32_t m_nCellHeight = 0;
    uint32_t m_dwCellColor = 0;
    // The item the cell shows, for windows whose container code alone does not name an array.
    // Null by default; a window that sets it keeps the item in an array that lives as long as the
    // interface (a scene member, an object-manager member or a global), so it outlives the cell.
    const ItemInstance* m_pItem = nullptr;

private:
    // The slot the row was made from, or null (no array, a negative index, or past the own
    // character's array).
    const ItemInstance* SlotOf(const ItemInstance* pSlots) const;
    // The icon of the look item when the slot shows another item's picture (with the small icon of
    // its own item), else of the item itself.
    void ApplyLook(const ItemInstance& slot, const ItemRecord& item);
    void SetItemName(const ItemRecord& item);
    void MakeCount(const ItemInstance& slot, const ItemRecord& item, int nCountOverride);
    void AppendBestRefine(const ItemRecord& item);
};

class SListBoxEmotionItem : public SListBoxItem {
public:
    explicit SListBoxEmotionItem(int nGesture);
    ~SListBoxEmotionItem() override;

    // Both draw the gesture picture only.
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;
    void DrawCell(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nState) override;

    int16_t m_sGesture;
    SPanel* m_pGesture = nullptr;
};

class SListBoxCheckItem : public SListBoxItem {
public:
    SListBoxCheckItem(const char* szText, int nValue, int nState, int16_t x, int16_t y, int16_t w, int16_t h);
    ~SListBoxCheckItem() override;

    // The windows flip the state on a click.
    void SetState(int nState);
    // The box, the selection look, then the text 20 pixels to the right.
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;

    int16_t m_sValue;
    int16_t m_sState;
    SPanel* m_pCheckBox = nullptr;
};
