#include "ui/shop_rows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "data/character_record.h"
#include "data/item_fields.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/premium_record.h"
#include "data/shared_rules.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_rules.h"
#include "data/trade_entries.h"
#include "platform/system/system.h"
#include "render/colours.h"
#include "ui/list_rows.h"
#include "ui/row_parts.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"

namespace {

// Colours hold their opacity in the top byte: kFaded is white at 0x88, 136 of 255 or about half,
// and kCountBox is black at about a quarter.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kColumn = 0xFFF0F0F0;
constexpr uint32_t kRowText = 0xFFDED9BE;
constexpr uint32_t kCountBox = 0x44000000;
constexpr uint32_t kFaded = 0x88FFFFFF;
constexpr int kItemImage = 5;
constexpr int kFrameImage = 0;
constexpr int kRowPicture = 208;
constexpr float kIconSize = 42;
constexpr int kKindCharge = 205;
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsText = 78;
constexpr int kMinutesText = 79;
constexpr int kHoursText = 80;
// Counted in bytes, not characters, and without the two dots that SetRow adds after a cut.
constexpr int kSaleNameLimit = 26;

constexpr int kCurrencyText = 931;
constexpr int kValueText = 933;
constexpr int kDiscountText = 936;
constexpr int kBuyText = 939;
constexpr int kCardPicture = 268;
constexpr int kBadgeImage = 272;
constexpr int kBuyPicture = 273;
constexpr int kBrokenImage = 360;
constexpr uint32_t kDiscountColor = 0xFFFF9900;
constexpr uint32_t kIdleCaption = 0xAA888888;
// Edition 1's arrow before the full price, in its code page.
constexpr const char* kArrow = "<-";
constexpr const char* kWideArrow = "\xA1\xE7";
constexpr int kWideArrowEdition = 1;

// Without a character record the level is 0, so ShowItem marks every required level from 2 up in
// red.
int OwnLevel() {
    return g_pCharacterRecord != nullptr ? g_pCharacterRecord->sLevel : 0;
}

// Without a character record the money is 0, so ColorPrice turns any price above 0 red.
int64_t OwnMoney() {
    return g_pCharacterRecord != nullptr ? g_pCharacterRecord->llMoney : 0;
}

// The text starts empty. The caller stores the control in one of the row's column members, which
// ~TradeEntryRow deletes.
SText* NewColumn(int16_t x, int16_t y, int16_t w, int16_t h) {
    return new SText(0, "", kColumn, x, y, w, h, 0, 0, 1, kAlignCentre);
}

// Columns are optional: an auction row without a seller has no m_pSeller, for instance, so null is
// an ordinary case here.
void DrawIfShown(SControl* pChild, UISpriteLayer* pLayers, float x, float y, int nLayer) {
    if (pChild != nullptr && pChild->m_bVisible == 1) pChild->Draw(pLayers, x, y, nLayer, 0);
}

void ShowChild(SControl* pChild, bool bShown) {
    if (pChild != nullptr) pChild->Show(bShown ? 1 : 0);
}

// The seconds between the end and now in hours from two hours on, else in minutes, else in
// seconds, with their unit (an hour and a half shows as 90 minutes).
void FormatTimeLeft(char* szOut, size_t nSize, int64_t llSeconds) {
    // An end time already passed shows as 0 seconds instead of a negative number. The divisions
    // drop the rest: 7199 seconds show as 119 minutes, 7200 as 2 hours, and 10799 still as 2
    // hours.
    llSeconds = std::max<int64_t>(llSeconds, 0);
    if (llSeconds < kSecondsPerMinute)
        std::snprintf(szOut, nSize, "%d %s", static_cast<int>(llSeconds), StrDef(kSecondsText));
    else if (llSeconds < 2 * kSecondsPerHour)
        std::snprintf(szOut, nSize, "%d %s", static_cast<int>(llSeconds / kSecondsPerMinute),
                      StrDef(kMinutesText));
    else
        std::snprintf(szOut, nSize, "%lld %s", static_cast<long long>(llSeconds / kSecondsPerHour),
                      StrDef(kHoursText));
}

}  // namespace

// ---- what the auction and sale rows share ----

TradeEntryRow::TradeEntryRow(int16_t w) : SListBoxItem("", kRowText, 0, 0, w, 42, 1, kWhite, 0, kAlignLeft) {
    m_Icon.Init(kPanelSpriteType, kItemImage, 0, 0, kIconSize, kIconSize, kWhite);
}

TradeEntryRow::~TradeEntryRow() {
    // Drawing puts this sprite, a member of the row, into the layers, so it has to be taken out
    // before the row's memory goes.
    RemoveFromCurrentLayers(m_Icon);
    DeleteAndNull(&m_pRealIcon);
    DeleteAndNull(&m_pRealIconFrame);
    DeleteAndNull(&m_pLevel);
    DeleteAndNull(&m_pSeller);
    DeleteAndNull(&m_pTextColumn);
    DeleteAndNull(&m_pPrice);
    DeleteAndNull(&m_pCount);
}

// Fills picture, name and level together, and leaves count, seller, time and price to the caller.
// For an item that is not in the table it empties the name and level, and m_bHasPicture stops the
// draws from placing the old picture. Auction rows pass true to get the small icon made on first
// need; sale rows pass false because their constructor has already made it.
bool TradeEntryRow::ShowItem(const ItemInstance& item, bool bCreateSmallIcon) {
    const ItemRecord* record = game_tables::FindItem(item.wItemId);
    m_bHasPicture = record != nullptr;
    // Hidden first because a sale row is refilled with other items: an earlier entry may have had
    // a look item, and the small icon must not stay for one that has none.
    ShowChild(m_pRealIcon, false);
    ShowChild(m_pRealIconFrame, false);
    if (record == nullptr) {
        SetText("");
        if (m_pLevel != nullptr) m_pLevel->SetText("");
        return false;
    }
    const ItemRecord* look = nullptr;
    // A look id of 0, or one equal to the item's own id, means no separate look. Item 100 with
    // look 250 gets the large picture of 250 and a small icon of 100; if 250 is not in the table,
    // look stays null and 100 shows its own picture alone.
    if (item.wAppearanceId >= 1 && item.wAppearanceId != item.wItemId && record->sKind != kKindCharge)
        look = game_tables::FindItem(item.wAppearanceId);
    // A negative icon number becomes frame 0.
    m_Icon.nFrame = std::max<int>((look != nullptr ? look : record)->sIcon, 0);
    if (look != nullptr) {
        if (bCreateSmallIcon && m_pRealIcon == nullptr) {
            m_pRealIconFrame = NewPicture(kFrameImage, 0, 0, 16, 16);
            m_pRealIcon = NewPicture(kItemImage, 1, 1, 14, 14);
        }
        SetPictureFrame(m_pRealIcon, record->sIcon);
        ShowChild(m_pRealIcon, true);
        ShowChild(m_pRealIconFrame, true);
    }
    char name[kControlTextLimit + 1];
    GetItemDisplayName(item.wItemId, name, sizeof(name));
    SetText(name);
    if (m_pLevel != nullptr) {
        char level[16];
        std::snprintf(level, sizeof(level), "%d", record->sReqLevel);
        m_pLevel->SetText(level);
        // The level turns red when it is at least 2 above the character's sLevel: with sLevel 9, a
        // required 10 keeps the normal colour and 11 is red.
        m_pLevel->SetColor(OwnLevel() + 1 < record->sReqLevel ? kRed : kColumn);
    }
    return true;
}

// The control is made on the first stack of 2 or more and then kept. A later call for a single
// item only hides it, so a refilled row does not show the old count.
void TradeEntryRow::ShowCount(const ItemInstance& item) {
    const ItemRecord* record = game_tables::FindItem(item.wItemId);
    const bool shown = record != nullptr && item_fields::IsCounted(*record) &&
                       !item_fields::IsFixed(*record) && item_fields::Count(item, *record) >= 2;
    if (shown) {
        char count[16];
        std::snprintf(count, sizeof(count), "%u", item_fields::Count(item, *record));
        if (m_pCount == nullptr)
            m_pCount = new SText(0, "", kColumn, 0, 22, 40, 15, 0, kCountBox, 3, kAlignRight);
        m_pCount->SetText(count);
        m_pCount->SetColor(kColumn);
    }
    ShowChild(m_pCount, shown);
}

// Having exactly the price is enough: with 500 in money, 500 keeps the normal colour and 501 is
// red. The colour does not follow the money by itself, so it lasts until the next call.
void TradeEntryRow::ColorPrice(int64_t llPrice) {
    if (m_pPrice != nullptr) m_pPrice->SetColor(OwnMoney() >= llPrice ? kColumn : kRed);
}

void TradeEntryRow::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) {
    SListBoxItem::Draw(pLayers, fParentX + 42, fParentY, nLayer, bSelected);
    m_BackgroundSprite.nImageSet = kRowPicture;
    m_BackgroundSprite.dwColor = kWhite;
    if (m_bHasPicture) {
        // The picture is at full strength only in the selected row. The colour stays in the sprite
        // after the draw, and DrawCell uses it as it finds it.
        m_Icon.dwColor = bSelected == 1 ? kWhite : kFaded;
        PlaceSprite(pLayers, m_Icon, fParentX, fParentY, kIconSize, kIconSize, nLayer);
    }
    // The 16 pixel frame comes before the 14 pixel icon, which sits one pixel inside it.
    for (SControl* column : {static_cast<SControl*>(m_pLevel), static_cast<SControl*>(m_pSeller),
                             static_cast<SControl*>(m_pTextColumn), static_cast<SControl*>(m_pPrice),
                             static_cast<SControl*>(m_pCount), static_cast<SControl*>(m_pRealIconFrame),
                             static_cast<SControl*>(m_pRealIcon)})
        DrawIfShown(column, pLayers, fParentX, fParentY, nLayer);
}

// Draws the picture alone, without name or columns, in the colour the last Draw left, or white if
// the row has not been drawn as a list row.
void TradeEntryRow::DrawCell(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int) {
    if (m_bHasPicture) PlaceSprite(pLayers, m_Icon, fParentX, fParentY, kIconSize, kIconSize, nLayer);
}

// ---- auction entry ----

SListBoxAuctionItem::SListBoxAuctionItem(const AuctionEntry* pEntries, const char* szSeller, int nRowIndex)
    : TradeEntryRow(420), m_pEntries(pEntries) {
    m_nKind = kControlKindAuctionRow;
    m_sRowIndex = static_cast<int16_t>(nRowIndex);
    const bool seller = szSeller != nullptr;
    m_sContainer = seller ? kContainerAuctionSeller : kContainerAuction;
    // With no table or a negative index the row stays without columns, and Item() returns null for
    // it. There is no upper check, because the array's length is not known here: the caller must
    // pass an index inside it.
    const AuctionEntry* entry = pEntries != nullptr && nRowIndex >= 0 ? &pEntries[nRowIndex] : nullptr;
    if (entry == nullptr) return;
    // Made before ShowItem, which fills the level only if the column exists. With a seller it
    // moves left from 290 to 200, which frees the space from 230 to 320 for the seller column.
    m_pLevel = new SText(0, "", kColumn, seller ? 200 : 290, 10, 30, 18, 0, 0, 1, kAlignCentre);
    ShowItem(entry->Item, true);
    if (seller) {
        m_pSeller = NewColumn(230, 10, 90, 18);
        m_pSeller->SetText(szSeller);
    }
    ShowCount(entry->Item);
    // Until the first refresh an entry shows whole hours, at least one.
    char text[kControlTextLimit + 1];
    // With 1800 seconds left this shows 1 hour, and UpdateTimeLeft later turns it into 30 minutes;
    // 9000 seconds show as 2 hours.
    const int64_t left =
        std::max<int64_t>(entry->nEndTime - platform::GetWallClockSeconds(), kSecondsPerHour);
    std::snprintf(text, sizeof(text), "%lld %s", static_cast<long long>(left / kSecondsPerHour),
                  StrDef(kHoursText));
    m_pTextColumn = NewColumn(320, 10, 45, 18);
    m_pTextColumn->SetText(text);
    FormatGroupedNumber(text, sizeof(text), entry->llPrice);
    m_pPrice = NewColumn(365, 10, 95, 18);
    m_pPrice->SetText(text);
    ColorPrice(entry->llPrice);
}

// Points into the shared entry array, not at a copy, so it follows changes to the entry and is
// valid only as long as the array.
const ItemInstance* SListBoxAuctionItem::Item() const {
    return m_pEntries != nullptr && m_sRowIndex >= 0 ? &m_pEntries[m_sRowIndex].Item : nullptr;
}

// Refreshes the time and the price's colour, since both the clock and the own money move on. Name,
// picture, count and price text stay as the constructor set them, so an entry that gets another
// item needs a new row.
void SListBoxAuctionItem::UpdateTimeLeft() {
    if (m_pEntries == nullptr || m_sRowIndex < 0 || m_pTextColumn == nullptr) return;
    const AuctionEntry& entry = m_pEntries[m_sRowIndex];
    char text[kControlTextLimit + 1];
    FormatTimeLeft(text, sizeof(text), entry.nEndTime - platform::GetWallClockSeconds());
    m_pTextColumn->SetText(text);
    ColorPrice(entry.llPrice);
}

// ---- personal-shop entry ----

SListBoxSaleItem::SListBoxSaleItem(const SaleEntry* pEntries, const char* szSeller, int nRowIndex)
    : TradeEntryRow(446) {
    const bool seller = szSeller != nullptr;
    // The level's place is fixed here by whether there is a seller, and SetRow does not move it,
    // so a row should keep to the mode it was built in.
    m_pLevel = new SText(0, "", kColumn, seller ? 200 : 290, 10, 30, 18, 0, 0, 1, kAlignCentre);
    m_pSeller = NewColumn(230, 10, 90, 18);
    m_pCount = new SText(0, "", kColumn, 0, 22, 40, 15, 0, kCountBox, 3, kAlignRight);
    m_pTextColumn = NewColumn(320, 10, 91, 18);
    m_pPrice = NewColumn(409, 10, 95, 18);
    m_pRealIconFrame = NewPicture(kFrameImage, 0, 0, 16, 16);
    m_pRealIcon = NewPicture(kItemImage, 1, 1, 14, 14);
    // Has to come last: SetRow writes to the seller, text and price columns without testing them
    // for null.
    SetRow(pEntries, szSeller, nRowIndex);
}

const ItemInstance* SListBoxSaleItem::Item() const {
    if (m_pEntries == nullptr || m_sRowIndex < 0 || m_sRowIndex >= kSaleEntryCount) return nullptr;
    return &m_pEntries[m_sRowIndex].Item;
}

// Repoints the row and rewrites its controls in place, so the row object and its children survive
// a change of entry. The container code and the seller column follow szSeller, where null means no
// seller.
void SListBoxSaleItem::SetRow(const SaleEntry* pEntries, const char* szSeller, int nRowIndex) {
    m_nKind = kControlKindSaleRow;
    m_pEntries = pEntries;
    m_sRowIndex = static_cast<int16_t>(nRowIndex);
    const bool seller = szSeller != nullptr;
    m_sContainer = seller ? kContainerSaleSeller : kContainerSale;
    const ItemInstance* item = Item();
    // The id is read as signed, so 0 and ids from 32768 up both count as empty. The controls then
    // keep their old texts, but Draw makes the same test and shows none of them.
    if (item == nullptr || static_cast<int16_t>(item->wItemId) < 1) return;
    const SaleEntry& entry = m_pEntries[m_sRowIndex];
    ShowItem(*item, false);
    // Only rows with a seller cut the name, as their level column starts further left. A name of
    // 26 bytes stays whole; counting up to 27 is enough to know that it is longer.
    if (seller && strnlen(GetText(), kSaleNameLimit + 1) > kSaleNameLimit) {
        // A cut keeps whole characters: one byte more when byte 26 is the second of a pair.
        char name[kControlTextLimit + 1];
        // If a two-byte character fills bytes 25 and 26, counted from 0, a cut after 26 bytes
        // would split it, so 27 are kept and the result is 29 bytes with the dots.
        const int keep = IsCharBoundary(GetText(), kSaleNameLimit) ? kSaleNameLimit : kSaleNameLimit + 1;
        std::snprintf(name, sizeof(name), "%.*s..", keep, GetText());
        SetText(name);
    }
    ShowChild(m_pSeller, seller);
    if (seller) {
        m_pSeller->SetText(szSeller);
        m_pSeller->SetColor(kColumn);
    }
    ShowCount(*item);
    char text[kControlTextLimit + 1];
    CopyField(text, sizeof(text), entry.szText, sizeof(entry.szText));
    m_pTextColumn->SetText(text);
    m_pTextColumn->SetColor(kColumn);
    FormatGroupedNumber(text, sizeof(text), entry.nPrice);
    m_pPrice->SetText(text);
    ColorPrice(entry.nPrice);
}

void SListBoxSaleItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                            int bSelected) {
    // Repeats SetRow's test on the live entry, so a row disappears as soon as its entry is
    // emptied, even before SetRow runs again.
    const ItemInstance* item = Item();
    if (item == nullptr || static_cast<int16_t>(item->wItemId) < 1) return;
    TradeEntryRow::Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
}

// ---- premium shop card ----

namespace {

// An index out of range yields entry 0, so the reference is valid for any argument.
const PremiumItemRecord& PremiumEntry(int nEntry) {
    return g_PremiumItem[nEntry >= 0 && nEntry < kPremiumItemCount ? nEntry : 0];
}

}  // namespace

// Formats all texts once. A later change of the entry's name or price needs a new card, although
// Draw reads the discount from the table again for the strike line. nValue is only stored.
SListBoxPremiumItem::SListBoxPremiumItem(int nEntry, int nValue)
    : SListBoxItem("", kWhite, 0, 0, 230, 90, 1, kWhite, 0, kAlignCentre),
      m_nEntry(nEntry >= 0 && nEntry < kPremiumItemCount ? nEntry : 0),
      m_nCallerValue(nValue) {
    m_nKind = kControlKindPremiumRow;
    const PremiumItemRecord& entry = PremiumEntry(m_nEntry);
    char text[kControlTextLimit + 1];
    CopyField(text, sizeof(text), entry.szName, sizeof(entry.szName));
    SetText(text);

    // The card uses two items: the first content item gives m_sItemId and decides on the overlay,
    // while sIconItem gives the picture. They need not be the same.
    m_sItemId = entry.sContentFirst[0];
    const ItemRecord* shown = game_tables::FindItem(entry.sIconItem);
    m_Icon.Init(kPanelSpriteType, kItemImage, 0, 0, kIconSize, kIconSize, kWhite);
    m_Icon.nFrame = shown != nullptr ? std::max<int>(shown->sIcon, 0) : 0;
    // Image set -1 means there is nothing to draw: Draw places the badge and the overlay only when
    // theirs is 0 or above.
    m_Badge.Init(kPanelSpriteType, -1, 0, 0, 44, 12, kWhite);
    m_StrikeLine.Init(kPanelSpriteType, kFrameImage, 0, 0, 0, 2, kRed);
    m_BrokenOverlay.Init(kPanelSpriteType, -1, 0, 0, kIconSize, kIconSize, kWhite);
    const ItemRecord* item = game_tables::FindItem(m_sItemId);
    if (item != nullptr && item->byField460 != 0) m_BrokenOverlay.nImageSet = kBrokenImage;

    char price[32];
    char line[kControlTextLimit + 1];
    FormatGroupedNumber(price, sizeof(price), BASE_ApplyDiscount(entry.nPrice, entry.sDiscount));
    std::snprintf(line, sizeof(line), "%s %s", price, StrDef(kCurrencyText));
    if (entry.sDiscount > 0) {
        // The reduced price is already in line, so the buffer can be reused for the full one. If
        // 1000 is reduced to 800, the line reads 800, currency, arrow, 1000, currency. The second
        // part is appended within the space left, so a long line is cut and does not overflow.
        FormatGroupedNumber(price, sizeof(price), entry.nPrice);
        const size_t used = strnlen(line, sizeof(line));
        std::snprintf(line + used, sizeof(line) - used, " %s %s %s",
                      g_nEdition == kWideArrowEdition ? kWideArrow : kArrow, price, StrDef(kCurrencyText));
    }
    m_pPrice = new SText(-1, line, kRowText, 60, 30, 80, 16, 0, 0, 1, kAlignLeft);
    FormatTableText(text, sizeof(text), StrDef(kValueText), static_cast<int>(entry.sField334));
    m_pValueText = new SText(-1, text, kWhite, 60, 46, 80, 16, 0, 0, 1, kAlignLeft);
    // A card has one badge, and a discount takes it over whatever byField5 says. Otherwise
    // byField5 is read as signed: 2 gives frame 0, other positive values give frame 1, and 0 or a
    // negative value gives none.
    if (entry.sDiscount > 0) {
        FormatTableText(text, sizeof(text), StrDef(kDiscountText), static_cast<int>(entry.sDiscount));
        m_pDiscount = new SText(-1, text, kDiscountColor, 100, 60, 80, 16, 0, 0, 1, kAlignLeft);
        m_Badge.nImageSet = kBadgeImage;
        m_Badge.nFrame = 2;
    } else if (static_cast<int8_t>(entry.byField5) > 0) {
        m_Badge.nImageSet = kBadgeImage;
        m_Badge.nFrame = entry.byField5 == 2 ? 0 : 1;
    }
    m_pBuyCaption =
        new SText(kBuyPicture, StrDef(kBuyText), kWhite, 158, 47, 64, 30, 1, kIdleCaption, 1, kAlignLeft);
}

// Copies the entry index, item id and picture frame and keeps no pointer to the source, which may
// be deleted afterwards. It makes no child texts; its kind sends Draw straight to DrawCell. With a
// null source, entry and item id stay 0.
SListBoxPremiumItem::SListBoxPremiumItem(const SListBoxPremiumItem* pSource, int16_t w, int16_t h,
                                         uint32_t dwColor)
    : SListBoxItem("", kWhite, 0, 0, 230, 90, 1, kWhite, 0, kAlignCentre) {
    m_nKind = kControlKindPremiumRow2;
    m_Icon.Init(kPanelSpriteType, kItemImage, 0, 0, w, h, dwColor);
    if (pSource == nullptr) return;
    m_nEntry = pSource->m_nEntry;
    m_sItemId = pSource->m_sItemId;
    m_Icon.nFrame = pSource->m_Icon.nFrame;
}

SListBoxPremiumItem::~SListBoxPremiumItem() {
    for (UISprite* sprite : {&m_Icon, &m_Badge, &m_StrikeLine, &m_BrokenOverlay})
        RemoveFromCurrentLayers(*sprite);
    DeleteAndNull(&m_pPrice);
    DeleteAndNull(&m_pValueText);
    DeleteAndNull(&m_pDiscount);
    DeleteAndNull(&m_pBuyCaption);
}

void SListBoxPremiumItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                               int bSelected) {
    if (m_nKind == kControlKindPremiumRow2) {
        DrawCell(pLayers, fParentX, fParentY, nLayer, bSelected);
        return;
    }
    // Places background and name itself and does not call the base draw, so the selection shows
    // only in the buy caption's background, set further down.
    m_BackgroundSprite.nImageSet = kCardPicture;
    m_BackgroundSprite.dwColor = kFaded;
    PlaceSprite(pLayers, m_BackgroundSprite, fParentX, fParentY, m_sW, m_sH, nLayer);
    m_Icon.dwColor = kWhite;
    PlaceSprite(pLayers, m_Icon, fParentX + 15, fParentY + 34, kIconSize, kIconSize, nLayer);
    m_TextSprite.nType = 2;
    // Comes after the picture, at the same place and size, so that it lies over it.
    if (m_BrokenOverlay.nImageSet >= 0)
        PlaceSprite(pLayers, m_BrokenOverlay, fParentX + 15, fParentY + 34, kIconSize, kIconSize, nLayer);
    if (m_Badge.nImageSet >= 0) PlaceSprite(pLayers, m_Badge, fParentX + 60, fParentY + 63, 44, 12, nLayer);
    DrawChild(m_pPrice, pLayers, fParentX, fParentY, nLayer, 0);
    DrawChild(m_pValueText, pLayers, fParentX, fParentY, nLayer, 0);
    DrawChild(m_pDiscount, pLayers, fParentX, fParentY, nLayer, 0);
    if (m_pBuyCaption != nullptr) {
        m_pBuyCaption->SetBackgroundColor(bSelected == 1 ? kWhite : kIdleCaption);
        m_pBuyCaption->Draw(pLayers, fParentX, fParentY, nLayer, 0);
    }
    if (PremiumEntry(m_nEntry).sDiscount > 0 && m_pPrice != nullptr) {
        // An estimate that puts the line over the right half of the price text, where the full
        // price stands; the number itself is not measured. For a text 110 pixels wide, w is 50 and
        // the line runs from x 130 to 180, while the text starts at 60.
        const int w = (m_pPrice->GetTextWidth() - 10) / 2;
        PlaceSprite(pLayers, m_StrikeLine, fParentX + 80 + static_cast<float>(w), fParentY + 38,
                    static_cast<float>(w), 2, nLayer);
    }
    // A name with fully transparent text colour is left out. Otherwise it is centred on the card:
    // 100 pixels of text in a width of 230 start at 65, and a name wider than the card sticks out
    // equally on both sides.
    if ((m_Font.dwTextColor >> 24) != 0) {
        m_TextSprite.fX = fParentX + static_cast<float>((m_sW - GetTextWidth()) / 2);
        m_TextSprite.fY = fParentY + 4;
        m_TextSprite.fWidth = m_sW;
        m_TextSprite.fHeight = m_sH;
        AddSpriteToLayer(pLayers, &m_TextSprite, nLayer);
    }
}

// The copy is drawn in the size its constructor was given, shifted by (4, -10); a full card shows
// its picture at the usual 42 pixels with no shift.
void SListBoxPremiumItem::DrawCell(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int) {
    if (m_nKind == kControlKindPremiumRow2) {
        PlaceSprite(pLayers, m_Icon, fParentX + 4, fParentY - 10, m_Icon.fWidth, m_Icon.fHeight, nLayer);
        return;
    }
    PlaceSprite(pLayers, m_Icon, fParentX, fParentY, kIconSize, kIconSize, nLayer);
}

// ---- the sort of the auction and premium lists ----

namespace {

// Reduces a 64-bit difference to -1, 0 or 1 before it becomes an int. A plain cast could lose the
// upper half: a price difference of 4294967296 would come out as 0, a tie.
int Sign(int64_t value) {
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// Compares byte by byte, so capital ASCII letters come before small ones. strcmp may return any
// size of number, and Sign brings it to -1, 0 or 1.
int CompareTexts(const char* a, const char* b) {
    return Sign(std::strcmp(a, b));
}

// A column the row does not have compares as an empty text, so it comes before any filled one in
// ascending order.
const char* ColumnText(const SText* pText) {
    return pText != nullptr ? pText->m_TextSprite.szCaption : "";
}

// The pointers refer to the row's captions and the item table, so the keys are good only during
// one comparison.
struct TradeSortKeys {
    const ItemRecord* item;
    const char* name;
    const char* second;
    int64_t order;  // the text column's order: the end time of an auction
    int64_t price;
    bool numeric_order;
};

// False for a row of another class or one without an item. True does not promise a table record:
// pKeys->item is null for an unknown id, which is why the caller tests both.
bool SortKeys(const SListBoxItem* pRow, TradeSortKeys* pKeys) {
    const auto* row = dynamic_cast<const TradeEntryRow*>(pRow);
    const ItemInstance* item = row != nullptr ? row->Item() : nullptr;
    if (item == nullptr) return false;
    pKeys->item = game_tables::FindItem(item->wItemId);
    pKeys->name = row->m_TextSprite.szCaption;
    pKeys->second = ColumnText(row->m_pTextColumn);
    if (const auto* auction = dynamic_cast<const SListBoxAuctionItem*>(row)) {
        const AuctionEntry& entry = auction->m_pEntries[auction->m_sRowIndex];
        pKeys->price = entry.llPrice;
        pKeys->order = entry.nEndTime;
        pKeys->numeric_order = true;
    } else {
        // Whatever is not an auction row is taken for a sale row, so a third class derived from
        // TradeEntryRow would need its own branch here. Item() returned non-null above, so the
        // table pointer and index are already checked.
        const auto* sale = static_cast<const SListBoxSaleItem*>(row);
        pKeys->price = sale->m_pEntries[sale->m_sRowIndex].nPrice;
        pKeys->order = 0;
        pKeys->numeric_order = false;
    }
    return true;
}

}  // namespace

// Serves both auction and sale rows. Negative puts a first, positive puts b first, and 0 leaves
// the two equal for the sort.
int CompareAuctionRows(const SListBoxItem* a, const SListBoxItem* b) {
    TradeSortKeys ka{}, kb{};
    const bool has_a = SortKeys(a, &ka) && ka.item != nullptr;
    const bool has_b = SortKeys(b, &kb) && kb.item != nullptr;
    // Rows without an item go last, whatever the column.
    if (has_a != has_b) return has_a ? -1 : 1;
    // From here on either both rows have an item record or neither does. Two without one tie, and
    // this must come before the switch, which reads ka.item and kb.item.
    if (!has_a) return 0;
    const int column = g_nSortColumn;
    // Also protects the index into g_nSortDirection at the end.
    if (column < 0 || column >= kSortColumnCount) return 0;
    int result;
    switch (column) {
        case 5:
            result = CompareTexts(ka.name, kb.name);
            break;
        case 6:
            result = Sign(ka.item->sReqLevel - kb.item->sReqLevel);
            break;
        case 7:
            result = CompareTexts(ColumnText(dynamic_cast<const TradeEntryRow*>(a)->m_pSeller),
                                  ColumnText(dynamic_cast<const TradeEntryRow*>(b)->m_pSeller));
            break;
        case 8:
            // Auctions compare by end time, as their shown texts mix units: as text, "90 minutes"
            // would come after "2 hours" because 9 is greater than 2. Sale rows have no such
            // number and compare by the text itself.
            result = ka.numeric_order && kb.numeric_order ? Sign(ka.order - kb.order)
                                                          : CompareTexts(ka.second, kb.second);
            break;
        case 9:
            // The operands are swapped against the other columns, so direction 1 puts the highest
            // price first: with a at 100 and b at 300 the result is 1, and b goes ahead.
            result = Sign(kb.price - ka.price);
            break;
        default:
            return 0;
    }
    return result * g_nSortDirection[column];
}

// Orders only columns 10 and 11. With another column chosen, or a row that is not a premium card,
// each pair ties, so the sort gets no order from here.
int ComparePremiumRows(const SListBoxItem* a, const SListBoxItem* b) {
    const auto* ra = dynamic_cast<const SListBoxPremiumItem*>(a);
    const auto* rb = dynamic_cast<const SListBoxPremiumItem*>(b);
    if (ra == nullptr || rb == nullptr) return 0;
    const int column = g_nSortColumn;
    if (column < 0 || column >= kSortColumnCount) return 0;
    int result;
    switch (column) {
        case 10:
            result = CompareTexts(ra->m_TextSprite.szCaption, rb->m_TextSprite.szCaption);
            break;
        case 11:
            result = Sign(PremiumEntry(ra->m_nEntry).byField5 - PremiumEntry(rb->m_nEntry).byField5);
            break;
        default:
            return 0;
    }
    // A negative direction reverses the order; ties stay 0 either way.
    return result * g_nSortDirection[column];
}
