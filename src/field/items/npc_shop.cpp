// The NPC shop: a click on a good of the shop grid works out how the good is paid (points, tokens,
// a trade item or money) and how many the character can pay for, then asks for the amount in the
// amount dialog (goods bought in amounts) or confirms one unit in the message box. The purchase
// itself goes out when that dialog or box is confirmed. Beside it the repair-all quote the server
// asks for with window kind 15.
#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "base/edition.h"
#include "base/login_state.h"
#include "data/abilities.h"
#include "data/character_record.h"
#include "data/inventory.h"
#include "data/item_ids.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/object_manager_state.h"
#include "data/shared_rules.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/web_requests.h"
#include "field/core/field_scene.h"
#include "field/items/core_windows.h"
#include "field/windows/control_events.h"
#include "render/colours.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/smessage_box.h"

using namespace control_events;

namespace {

using S = JFieldSceneAB;

constexpr int kShopRows = 40;
constexpr int kPurposePurchase = 0x3013;
// The second point price is paid in bag items of this id, so the carried count stands in for a
// balance when a token price is checked.
constexpr int kTokenItem = 4204;
// Goods of this kind keep the bare name as the dialog title and skip both the money limit and the
// refusal for an amount below one.
constexpr int kPlainNameKind = 712;
constexpr int kAmountDigits = 4;
constexpr int kAmountTitle = 8322;
constexpr uint32_t kPriceColour = 0xFFAAFFAA;
constexpr uint32_t kCostColour = 0xFFABB8E9;
constexpr int kPurposeRepair = 29605;
// With six slots from 2 on, the repair sum covers Equip[2] to Equip[7]; slots 0 and 1 stay out of
// it.
constexpr int kFirstWornSlot = 2;
constexpr int kWornSlots = 6;

// A missing control container or cursor counts as no drag, so the caller needs no null test of its
// own.
bool Dragging(S& s) {
    const SCursor* cursor = s.m_pControlContainer != nullptr ? s.m_pControlContainer->m_pCursor : nullptr;
    return cursor != nullptr && cursor->m_nDragKind != kDragNothing;
}

// The money price with the zone's tax.
int64_t TaxedPrice(S& s, const ItemRecord& item) {
    // BASE_CalcTax takes a pointer for the rate; only the returned amount is used here and the
    // rate is dropped.
    int rate = 0;
    const int64_t tax = BASE_CalcTax(&s.OwnRecord(), item.nBuyPrice, s.m_nTaxNation, s.m_nTaxRates[0],
                                     s.m_nTaxRates[1], &rate, CurrentChannelIndex);
    // A negative tax counts as zero, so the result is never below nBuyPrice. The price is widened
    // before the addition so that a large price plus tax does not overflow an int.
    return int64_t{item.nBuyPrice} + std::max<int64_t>(tax, 0);
}

// Edition 1's price line of a good bought one at a time.
void PriceLine(S& s, const ItemRecord& item, char* szOut, size_t nSize) {
    const int points = item.nPointPrice;
    const int tokens = item.nSecondPointPrice;
    // The cases run from the most specific to the most general, and the first match wins: a good
    // with points, tokens and a shop value shows points and tokens only.
    if (points >= 1 && tokens >= 1) {
        std::snprintf(szOut, nSize, "[%s %d, %s %d]", StrDef(783), points, StrDef(1906), tokens);
    } else if (points >= 1 && item.sShopValue >= 1) {
        std::snprintf(szOut, nSize, "[%s %d, %s %d]", StrDef(783), points, StrDef(2176), item.sShopValue);
    } else if (points >= 1 && tokens == 0) {
        // Reached with points only when the shop value is below 1, because the case above takes
        // the others.
        std::snprintf(szOut, nSize, "[%s %d]", StrDef(783), points);
    } else if (points == 0 && tokens >= 1) {
        std::snprintf(szOut, nSize, "[%s %d]", StrDef(1906), tokens);
    } else if (item.sTradeItem >= 1 && item.sTradeCount >= 1) {
        // A trade price needs both an item and a count; with either missing the line falls through
        // to the money price.
        char name[kStrDefLength];
        GetItemDisplayName(item.sTradeItem, name, sizeof(name));
        char units[kStrDefLength];
        FormatTableText(units, sizeof(units), StrDef(933), static_cast<int>(item.sTradeCount));
        std::snprintf(szOut, nSize, "%s : %s %s", StrDef(37), name, units);
    } else {
        char grouped[48];
        core_windows::FormatMoney(grouped, sizeof(grouped), TaxedPrice(s, item));
        std::snprintf(szOut, nSize, "%s : %s", StrDef(37), grouped);
    }
}

}  // namespace

// A row outside 0 to 39 gives item id 0 instead of reading past the list.
int JFieldScene::ShopRowItem(int nRow) {
    return nRow >= 0 && nRow < kShopRows ? m_NpcItemList[nRow].wItemId : 0;
}

// Returns 1 on every path, refused or not, so the result does not tell whether a dialog was
// opened. Checks run from the cheapest to the dearest, and each refusal leaves before a dialog is
// touched.
int JFieldSceneAB::BeginShopPurchase(int nRow) {
    if (nRow < 0 || nRow >= kShopRows || Dragging(*this)) return 1;
    const int id = ShopRowItem(nRow);
    const ItemRecord* item = game_tables::FindItem(id);
    if (item == nullptr) return 1;
    const CharacterRecord& record = OwnRecord();
    // Without an object manager the grade is 0, which refuses each good whose nStateReq is above
    // 0.
    const int grade =
        g_pObjectManager != nullptr ? static_cast<int8_t>(g_pObjectManager->m_byServiceGrade) : 0;
    if (item->nStateReq > grade) {
        ShowNoticeText(1361);
        return 1;
    }
    if (CheckItemUsable(id) != 0) return 1;

    const int points = item->nPointPrice;
    const int tokens = item->nSecondPointPrice;
    // The stack size is the upper bound; the ways of paying below can only lower the amount from
    // here.
    int64_t amount = item->sMaxStack;
    // Set only when the good has no point, token or trade item price. The money limit itself waits
    // until the amount dialog is prepared, where the taxed price is needed.
    bool money = false;
    if (points > 0 || tokens > 0) {
        const int carried = BASE_CountItemInInven(&record, kTokenItem);
        // Both prices must cover at least one unit before the divisions below, so a price in use
        // never yields an amount of 0.
        if (record.nPoint1 < points) {
            ShowNoticeText(785);
            return 1;
        }
        if (carried < tokens) {
            ShowNoticeText(1907);
            return 1;
        }
        const int64_t byPoints = points > 0 ? int64_t{record.nPoint1} / points : 0;
        const int64_t byTokens = tokens > 0 ? int64_t{carried} / tokens : 0;
        // With both prices set, the scarcer one decides. At 30 points and 2 tokens a unit, 100
        // points and 5 tokens give 3 and 2, so the amount is 2, then capped by the stack size.
        amount = points > 0 ? byPoints : byTokens;
        if (points > 0 && tokens > 0) amount = std::min(amount, byTokens);
        amount = std::min<int64_t>(amount, item->sMaxStack);
    } else if (item->sTradeItem > 0) {
        // The test also keeps the division below from dividing by zero; with a count of 0 the
        // amount stays at the stack size.
        if (item->sTradeCount > 0) {
            const int carried = BASE_CountItemInInven(&record, item->sTradeItem);
            if (carried < item->sTradeCount) {
                char name[kStrDefLength];
                GetItemDisplayName(item->sTradeItem, name, sizeof(name));
                char text[kStrDefLength * 2];
                FormatTableText(text, sizeof(text), StrDef(1360), static_cast<const char*>(name));
                ShowNoticeLine(*this, text);
                return 1;
            }
            // The integer division drops an incomplete set: 25 carried at 10 a unit pay for 2.
            amount = std::min<int64_t>(amount, carried / item->sTradeCount);
        }
    } else {
        money = true;
    }

    char name[kStrDefLength];
    GetItemDisplayName(id, name, sizeof(name));
    // Only a good with a stack kind and a stack size other than 1 is bought by amount; the rest go
    // on to the message box as one unit.
    if (item->sStackKind != 0 && item->sMaxStack != 1) {
        char title[kStrDefLength * 2];
        std::snprintf(title, sizeof(title), "%s", name);
        if (item->sKind != kPlainNameKind) {
            // A buy price above 0 makes the taxed unit price positive too, so the division is
            // defined. With 1000 money, a price of 90 and a tax of 10, the limit is 10 units.
            if (money && item->nBuyPrice > 0) {
                const int64_t unit = TaxedPrice(*this, *item);
                amount = std::min(amount, record.llMoney / unit);
            }
            if (amount < 1) {
                ShowNoticeText(1377);
                DropHeldIcon();
                return 1;
            }
            FormatTableText(title, sizeof(title), StrDef(36), static_cast<const char*>(name));
        }
        // The amount is 64 bits wide while the dialog takes an int, so it is clamped before
        // narrowing.
        const int largest = static_cast<int>(std::clamp<int64_t>(amount, 0, INT32_MAX));
        OpenAmountDialog(kPurposePurchase, 0, 34, kAmountDigits, largest);
        // The dialog carries the shop row, not the item id, so the purchase can be tied to the row
        // once the amount is confirmed.
        m_AmountDialog.nArg1 = nRow;
        SetTextOf(*this, kAmountTitle, title);
        return 1;
    }

    char price[kStrDefLength * 4] = "";
    if (g_nEdition == 1) PriceLine(*this, *item, price, sizeof(price));
    OpenMessageBox(*this, kPurposePurchase, StrDef(33), name, kWhite, g_nEdition == 1 ? price : nullptr,
                   kPriceColour);
    if (m_pMessageBox != nullptr) {
        // The row travels with the box because the answer comes after this method has returned.
        m_pMessageBox->m_nValue = nRow;
        m_nMessageBoxValue2 = 1;
    }
    return 1;
}

// Adds the repair cost of worn and carried equipment, scales the sum by the character's band and
// shows it in a message box. Nothing is repaired or paid here.
int JFieldScene::ShowRepairAllQuote() {
    const CharacterRecord& record = OwnRecord();
    int multiplier = 1;
    // Bands 2, 3 and 4 multiply the cost by 2, 3 and 5; any other band leaves it at 1. A sum of
    // 1200 in band 4 is quoted as 6000.
    switch (BASE_GetBand(record.sBandCount)) {
        case 2:
            multiplier = 2;
            break;
        case 3:
            multiplier = 3;
            break;
        case 4:
            multiplier = 5;
            break;
        default:
            break;
    }
    int64_t sum = 0;
    for (int slot = kFirstWornSlot; slot < kFirstWornSlot + kWornSlots; ++slot) {
        const ItemInstance& item = record.Equip[slot];
        // The id range test skips empty slots and ids beyond the item table.
        if (item.wItemId >= 1 && item.wItemId <= kLastItemId) sum += BASE_CalcRepairCost(&item);
    }
    for (const ItemInstance& item : record.Bag) {
        const ItemRecord* definition = game_tables::FindItem(item.wItemId);
        if (definition == nullptr) continue;
        const int kind = definition->sKind;
        // The bag also holds things that are not equipment, so only kinds up to 7 and 1001 to 1008
        // are added. Worn items need no such test.
        if ((kind >= 1001 && kind <= 1008) || kind <= 7) sum += BASE_CalcRepairCost(&item);
    }
    char cost[48];
    core_windows::FormatMoney(cost, sizeof(cost), sum * multiplier);
    OpenMessageBox(*this, kPurposeRepair, StrDef(368), StrDef(369), kWhite, cost, kCostColour);
    if (m_pMessageBox != nullptr) {
        m_pMessageBox->m_nValue = 1;
        m_nMessageBoxValue2 = 0;
    }
    return 1;
}
