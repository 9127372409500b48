// The player trade: each side edits its own offer of up to ten bag items and an amount of money,
// and every change sends the whole offer (0x3017, 240 bytes) to the server, which shows it to the
// partner. A side locks its offer; once both are locked, and not sooner than two seconds after the
// last lock change, either side gives the final acceptance. Beside them the openers of the trade
// money and storage money dialogs, the trade request's answer box and the own cells' detail
// requests.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/message_types.h"
#include "data/character_record.h"
#include "data/item_record.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene_ab.h"
#include "field/messages/item_cells.h"
#include "field/messages/item_messages.h"
#include "field/messages/message_sending.h"
#include "field/windows/control_events.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/sgrid_box.h"
#include "ui/stext.h"
#include "world/jhuman.h"

using namespace control_events;

namespace {

using S = JFieldSceneAB;

// The offer record's fields.
constexpr int kOfferItems = 12;
constexpr int kOfferSlots = 212;
constexpr int kOfferMoney = 224;
constexpr int kOfferLock = 232;
constexpr int kOfferFinal = 233;
constexpr int kOfferPartner = 234;
constexpr int kOfferRows = 10;

constexpr int kBagWindow = 29585;
constexpr int kOwnGrid = 9733;
constexpr int kOwnMoneyText = 9735;
constexpr int kPartnerName = 9736;
constexpr int kRequestButton = 9738;
constexpr int kFinalButton = 9739;
constexpr int kPartnerLockBox = 9741;
constexpr int kOwnLockBox = 9742;
constexpr int kRequestPopup = 13393;
constexpr int kGridColumns = 5;
constexpr int kBagContainer = 1;
constexpr int kBagSlots = 80;
constexpr int kGuardedKind = 71;
constexpr uint32_t kDisabledCaption = 0xFF808080;
constexpr uint32_t kGreyCaption = 0xFFAAAAAA;
constexpr DWORD kLockSettleMs = 2000;

int8_t& RowSlot(int nRow) {
    return reinterpret_cast<int8_t&>(g_PendingTrade[kOfferSlots + nRow]);
}

ItemInstance RowItem(int nRow) {
    ItemInstance item;
    std::memcpy(&item, g_PendingTrade + kOfferItems + nRow * sizeof(ItemInstance), sizeof(item));
    return item;
}

void SetChecked(S& s, int nId, int bOn) {
    if (SButton* button = ButtonById(s, nId)) button->SetSelected(bOn);
}

// The whole offer goes out as it stands, with the partner the request named.
void SendOffer() {
    std::memcpy(g_PendingTrade + kOfferPartner, &g_sPendingPranId, sizeof(g_sPendingPranId));
    static_assert(sizeof(MSG_TradeContents) == kPendingTradeSize);
    MSG_TradeContents msg;
    std::memcpy(&msg, g_PendingTrade, sizeof(msg));
    SendTypedRecord(msg, kMsgTradeContents);
}

bool HoldsKind(const ItemInstance* pItems, int nCount, int nKind) {
    for (int k = 0; k < nCount; ++k) {
        const ItemRecord* item = game_tables::FindItem(pItems[k].wItemId);
        if (item != nullptr && item->sKind == nKind) return true;
    }
    return false;
}

}  // namespace

int JFieldSceneAB::AddItemToTrade(int nBagSlot) {
    if (g_PendingTrade[kOfferLock] != 0 || !IsControlShown(9729)) return 1;
    if (nBagSlot < 0 || nBagSlot >= kBagSlots) return 1;
    int row = -1;
    for (int k = 0; k < kOfferRows; ++k) {
        if (RowSlot(k) == nBagSlot) return 1;
        if (RowSlot(k) == -1) {
            row = k;
            break;
        }
    }
    // A full offer takes nothing: no mark, no message.
    if (row < 0) return 1;
    const ItemInstance& item = OwnRecord().Bag[nBagSlot];
    RowSlot(row) = static_cast<int8_t>(nBagSlot);
    std::memcpy(g_PendingTrade + kOfferItems + row * sizeof(ItemInstance), &item, sizeof(item));
    if (item.wItemId != 0) RefreshInventorySlot(nBagSlot, 1);

    g_PendingTrade[kOfferLock] = 0;
    SendOffer();
    item_cells::PutItemCell(ControlById(kOwnGrid), row % kGridColumns, row / kGridColumns, OwnRecord().Bag,
                            nBagSlot, kBagContainer);
    SetChecked(*this, kOwnLockBox, g_PendingTrade[kOfferLock]);
    DropHeldIcon();
    return 1;
}

int JFieldSceneAB::ToggleTradeLock() {
    g_PendingTrade[kOfferLock] = g_PendingTrade[kOfferLock] != 0 ? 0 : 1;
    SetChecked(*this, kOwnLockBox, g_PendingTrade[kOfferLock]);
    if (g_PendingTrade[kOfferLock] == 0) SetChecked(*this, kPartnerLockBox, 0);
    SendOffer();
    m_dwTradeLockTime = GameTime();
    return 1;
}

int JFieldSceneAB::AcceptTrade() {
    if (g_PendingTrade[kOfferLock] == 0) {
        ShowNoticeText(46);
        return 1;
    }
    if (Checked(*this, kPartnerLockBox) == 0) {
        ShowNoticeText(47);
        return 1;
    }
    if (GameTime() - m_dwTradeLockTime < kLockSettleMs) {
        ShowNoticeText(934);
        return 1;
    }
    JHuman* partner = FindHumanById(g_sPendingPranId);
    if (partner == nullptr || m_pMyHuman == nullptr) return 1;
    ItemInstance own[kOfferRows];
    for (int k = 0; k < kOfferRows; ++k) own[k] = RowItem(k);
    const int ownNation = m_pMyHuman->m_cNation;
    const int partnerNation = partner->m_cNation;
    if ((ownNation == 0 && partnerNation > 0 && HoldsKind(own, kOfferRows, kGuardedKind)) ||
        (ownNation > 0 && partnerNation == 0 && HoldsKind(m_PartnerTradeItems, kOfferRows, kGuardedKind))) {
        ShowNoticeText(1966);
        return 1;
    }
    g_PendingTrade[kOfferFinal] = 1;
    SendOffer();
    if (SButton* button = ButtonById(*this, kFinalButton)) button->SetEnabled(0, kDisabledCaption);
    return 1;
}

int JFieldSceneAB::AskTradeMoney() {
    if (!IsControlShown(kBagWindow) || g_PendingTrade[kOfferLock] != 0) return 1;
    OpenAmountDialog(9743, 50, 51, 9, 0);
    return 1;
}

void JFieldSceneAB::SetTradeMoney(int64_t llAmount) {
    if (llAmount <= 0 || llAmount > OwnRecord().llMoney) {
        char text[kStrDefLength * 2];
        FormatTableText(text, sizeof(text), StrDef(52), OwnRecord().llMoney);
        ShowNoticeLine(*this, text);
        return;
    }
    std::memcpy(g_PendingTrade + kOfferMoney, &llAmount, sizeof(llAmount));
    g_PendingTrade[kOfferLock] = 0;
    SetChecked(*this, kOwnLockBox, 0);
    SendOffer();
    char grouped[40];
    FormatGroupedNumber(grouped, sizeof(grouped), llAmount);
    SetTextOf(*this, kOwnMoneyText, grouped);
}

int JFieldSceneAB::AskStorageMoney() {
    if (!IsControlShown(kBagWindow)) return 1;
    OpenAmountDialog(9226, 49, 51, 9, 0);
    return 1;
}

int JFieldSceneAB::AskTradeRequest() {
    Hide(*this, kRequestPopup);
    // The request button is lit and greyed by its caption, as the request messages do.
    if (SButton* button = ButtonById(*this, kRequestButton)) button->SetTextColor(kGreyCaption);
    JHuman* partner = g_sPendingPranId != 0 ? FindHumanById(g_sPendingPranId) : nullptr;
    if (partner == nullptr) {
        ShowNoticeText(44);
        return 1;
    }
    const char* name = partner->m_NameLabel.GetText();
    OpenMessageBox(*this, kRequestButton, StrDef(45), name);
    SetTextOf(*this, kPartnerName, name);
    return 1;
}

int JFieldSceneAB::RequestOwnTradeItemDetail(int nCell) {
    if (nCell < 0 || nCell >= kOfferRows) {
        DropHeldIcon();
        return 1;
    }
    const auto* grid = dynamic_cast<SGridBox*>(ControlById(kOwnGrid));
    if (grid == nullptr || grid->m_nLastAction != kGridRightDown) return 1;
    SendItemRowRequest(RowItem(nCell), nCell, 11, OwnCharacterId);
    return 1;
}
