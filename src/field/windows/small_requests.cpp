// Short requests that windows, hot keys and handlers ask the scene for (information about a party
// member or a character, the premium shop, the Devir values, a siege row, the Pran sequence, the
// mail list), choosing a party member as the target, and the price slot that shows what a dropped
// bag item is worth.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/game_clock.h"
#include "base/message_types.h"
#include "base/msg_header.h"
#include "data/battle_tables.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene_b.h"
#include "field/messages/item_cells.h"
#include "field/windows/control_events.h"
#include "field/windows/window_requests.h"
#include "ui/item_rows.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/slist_box.h"
#include "ui/social_rows.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

namespace {

constexpr DWORD kSpacing = 500;
constexpr int kSiegeRowBytes = 24;
constexpr int kSiegeSecondHalf = 10;
constexpr int kMailbox = 17297;
constexpr int kCombinationWindows[] = {28835, 28967};
constexpr int kMatchRunsText = 1011;
constexpr int kCombinationOpenText = 1359;
constexpr int kPriceSlot = 17993;
constexpr int kPriceSlotName = 17994;
constexpr int kPriceSlotValue = 17995;
constexpr int kPriceNameText = 1037;
constexpr int kPriceValueText = 1038;
constexpr int kBagStyle = 1;
constexpr int kPartyFrameLists = 11269;
// The refine factors of an unstacked item by (refine level - 1); levels past the table are worth
// nothing.
constexpr float kRefineFactors[15] = {1.0f, 1.1f, 1.2f, 1.2f, 1.3f, 1.4f, 1.5f, 1.5f,
                                      1.6f, 1.6f, 1.7f, 0.0f, 0.0f, 0.0f, 0.0f};

// A request that is not asked again within 500 ms of the last; true when this one may go.
bool Spaced(DWORD* pLast) {
    const DWORD now = GameTime();
    if (*pLast != 0 && now - *pLast < kSpacing) return false;
    *pLast = now;
    return true;
}

void SendBare(uint16_t wType) {
    SendHeaderOnly(wType);
}

bool AnyShown(JFieldSceneAB& scene, const int (&ids)[2]) {
    return scene.IsControlShown(ids[0]) || scene.IsControlShown(ids[1]);
}

// What an item in the price slot is worth: price x factor x count, truncated. A stacked item counts
// its units at the plain price; any other item counts once, at the factor of its refine level
// (the refine byte's upper four bits; its lower bits and the byte after it do not choose it).
int64_t PriceSlotValue(const ItemInstance& item, const ItemRecord& record) {
    double factor = 1.0;
    int count = 1;
    if (record.sStackKind != 0) {
        count = item.wCount > 0 ? item.wCount : 1;
    } else if (item.byRefine >= 16) {
        factor = kRefineFactors[(item.byRefine >> 4) - 1];
    }
    return static_cast<int64_t>(static_cast<double>(record.nField428) * factor * count);
}

}  // namespace

void JFieldSceneAB::RequestPartyMemberInfo() {
    JHuman* target = m_pSelectedTarget;
    if (target == nullptr || target->m_bPartyMember == 0) return;
    if (m_pMyHuman != nullptr && m_pMyHuman->m_bPartyMember == 0) return;
    if (!Spaced(&m_dwPartyInfoTime)) return;
    window_requests::SendValues(kMsgTargetSelection, target->m_nId, 0);
}

void JFieldSceneAB::SendRequest200A() {
    SendBare(kMsgPremiumShop);
}

void JFieldSceneAB::RequestDevirInfo(int nValue) {
    window_requests::SendValue(kMsgDevirInfo, nValue);
}

void JFieldSceneAB::OpenMailbox() {
    if (m_cEventMode10AA >= 0) {
        ShowNoticeText(kMatchRunsText);
        return;
    }
    if (AnyShown(*this, kCombinationWindows)) {
        ShowNoticeText(kCombinationOpenText);
        return;
    }
    control_events::Show(*this, kMailbox);
    SendBare(kMsgMailList);
}

void JFieldSceneAB::RequestEntityInfo(int nId, int nKind) {
    if (nId == 0 || m_pHumanContainer == nullptr) return;
    bool free = false;
    for (int i = 0; i < m_pHumanContainer->Capacity() && !free; ++i) {
        const JHuman* human = m_pHumanContainer->GetHuman(i);
        free = human != nullptr && human->m_sSkinType < 0;
    }
    if (!free || !Spaced(&m_dwEntityInfoTime)) return;
    MSG_EntityInfoRequest msg{};
    msg.nId = nId;
    msg.nKind = nKind;
    SendTypedRecord(msg, kMsgEntityInfoRequest);
}

void JFieldSceneAB::SendSelectedEntry(int nRow, int bSecondHalf) {
    if (nRow < 0) return;
    const Siege02Record* row = game_tables::FindSiege02(nRow + (bSecondHalf != 0 ? kSiegeSecondHalf : 0));
    if (row == nullptr) return;
    MSG_ColourRecord msg{};
    static_assert(sizeof(msg.Row) == kSiegeRowBytes && sizeof(Siege02Record) >= kSiegeRowBytes);
    std::memcpy(msg.Row, row, sizeof(msg.Row));
    SendTypedRecord(msg, kMsgColourRecord);
}

void JFieldSceneAB::SendRequest2026() {
    SendBare(kMsgGiftTaken);
}

void JFieldSceneB::ForwardPacket(const char* pMsg) {
    if (pMsg != nullptr) RemoveMail(pMsg);
}

void JFieldSceneAB::SelectPartyMemberTarget(int nGroup, int nRow) {
    if (nGroup < 0 || nGroup >= kPartyGroups || nRow < 0 || nRow >= kPartyGroupMembers) return;
    // The frame lists the own character first, so a row names its member's place itself.
    auto* list = dynamic_cast<SListBox*>(ControlById(kPartyFrameLists + nGroup));
    auto* row = list != nullptr ? dynamic_cast<SListBoxPartyItem*>(list->GetItem(nRow)) : nullptr;
    if (row == nullptr || row->m_sMember < 0 || row->m_sMember >= kPartyGroupMembers) return;
    const int16_t id = m_PartyTable.Groups[nGroup].sIds[row->m_sMember];
    if (id == 0) return;
    if (JHuman* member = FindHumanById(id)) SelectTarget(member);
}

int JFieldSceneAB::DropOnPriceSlot() {
    SCursor* cursor = m_pControlContainer != nullptr ? m_pControlContainer->m_pCursor : nullptr;
    if (cursor == nullptr) return 1;
    if (cursor->m_nDragKind == kDragNothing) {
        cursor->StopDragging();
        return 1;
    }
    const int slot = cursor->m_nDragSlot;
    if (cursor->m_nDragKind != kContainerBag || slot < 0 || slot >= kBagSlotCount) return 1;
    const ItemInstance& item = OwnRecord().Bag[slot];
    const ItemRecord* record = game_tables::FindItem(item.wItemId);
    if (record == nullptr || record->nField428 == 0) return 1;
    ClearInventoryMarks(-1);
    m_nPriceSlotBagSlot = slot;
    m_PriceSlotItem = item;
    item_cells::PutItemCell(ControlById(kPriceSlot), 0, 0, &m_PriceSlotItem, 0, kBagStyle);
    RefreshInventorySlot(slot, kMarkCyan);
    cursor->StopDragging();

    char name[kStrDefLength];
    GetItemDisplayName(item.wItemId, name, sizeof(name));
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof(text), StrDef(kPriceNameText), name);
    control_events::SetTextOf(*this, kPriceSlotName, text);
    FormatTableText(
        text, sizeof(text), StrDef(kPriceValueText),
        static_cast<int>(std::clamp<int64_t>(PriceSlotValue(item, *record), INT32_MIN, INT32_MAX)));
    control_events::SetTextOf(*this, kPriceSlotValue, text);
    return 1;
}
