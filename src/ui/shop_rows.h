// The wide rows of the trading windows: an auction entry, a personal-shop entry and a card of the
// premium shop (with its small copy, the preview cell of a request box). Their item pictures are
// records of the row appended by its draw.
#pragma once

#include <cstdint>

#include "ui/slist_box_item.h"

class SPanel;
struct AuctionEntry;
struct ItemInstance;
struct SaleEntry;

// Container codes of the rows: auction with and without the seller column, sale with and without.
inline constexpr int16_t kContainerAuctionSeller = 28;
inline constexpr int16_t kContainerAuction = 29;
inline constexpr int16_t kContainerSaleSeller = 37;
inline constexpr int16_t kContainerSale = 38;

// What the auction and sale rows share: the item picture with the small icon of the real item,
// the columns, and where the row's entry lies.
class TradeEntryRow : public SListBoxItem {
public:
    explicit TradeEntryRow(int16_t w);
    ~TradeEntryRow() override;

    // Draws the selection look with the text 42 pixels in, the picture, the visible columns and the
    // small icon.
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;
    void DrawCell(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nState) override;

    // The entry's item; null for a row without one.
    virtual const ItemInstance* Item() const = 0;

    UISprite m_Icon;
    SPanel* m_pRealIcon = nullptr;
    SPanel* m_pRealIconFrame = nullptr;
    SText* m_pLevel = nullptr;
    SText* m_pSeller = nullptr;
    SText* m_pTextColumn = nullptr;
    SText* m_pPrice = nullptr;
    SText* m_pCount = nullptr;
    int16_t m_sRowIndex = 0;
    int16_t m_sContainer = 0;

protected:
    // The picture of the item (or of its look item, with the small real icon), the name and the
    // level column; false for an item not in the table.
    bool ShowItem(const ItemInstance& item, bool bCreateSmallIcon);
    // The count column when the item shows a stack count of 2 or more.
    void ShowCount(const ItemInstance& item);
    void ColorPrice(int64_t llPrice);

    bool m_bHasPicture = false;
};

class SListBoxAuctionItem : public TradeEntryRow {
public:
    SListBoxAuctionItem(const AuctionEntry* pEntries, const char* szSeller, int nRowIndex);

    // The time left by hours, minutes or seconds, and the price's colour against the own money.
    void UpdateTimeLeft();
    const ItemInstance* Item() const override;

    const AuctionEntry* m_pEntries;
};

class SListBoxSaleItem : public TradeEntryRow {
public:
    SListBoxSaleItem(const SaleEntry* pEntries, const char* szSeller, int nRowIndex);

    // Refills every column from entry `nRowIndex` (0 to 39) after the server changed it.
    void SetRow(const SaleEntry* pEntries, const char* szSeller, int nRowIndex);
    // Nothing for an empty entry.
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;
    const ItemInstance* Item() const override;

    const SaleEntry* m_pEntries = nullptr;
};

class SListBoxPremiumItem : public SListBoxItem {
public:
    // A card of shop entry `nEntry` (0 to 5999).
    SListBoxPremiumItem(int nEntry, int nValue);
    // The small copy of a card for a preview cell: the source's entry and picture, w x h in the colour.
    SListBoxPremiumItem(const SListBoxPremiumItem* pSource, int16_t w, int16_t h, uint32_t dwColor);
    ~SListBoxPremiumItem() override;

    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;
    void DrawCell(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nState) override;

    UISprite m_Icon;
    UISprite m_Badge;
    UISprite m_StrikeLine;
    UISprite m_BrokenOverlay;
    SText* m_pPrice = nullptr;
    SText* m_pValueText = nullptr;
    SText* m_pDiscount = nullptr;
    SText* m_pBuyCaption = nullptr;
    int32_t m_nEntry = 0;
    int16_t m_sItemId = 0;
    int32_t m_nCallerValue = 0;
};
