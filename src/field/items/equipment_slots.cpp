// The character window's equipment places 1..15: a press picks the worn item up (or puts it on the
// repair list, or links it into the chat), a drop puts the dragged item on under the weapon and
// ammunition rules, and a double click takes the item off into the bag. The server's item-slot
// answers move the items; nothing here changes a slot.
#include <cstdint>

#include "base/game_clock.h"
#include "base/login_state.h"
#include "data/character_record.h"
#include "data/inventory.h"
#include "data/item_ids.h"
#include "data/object_manager_state.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/items/item_slots.h"
#include "scene/event_translator_state.h"
#include "ui/item_rows.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/sgrid_box.h"
#include "world/jhuman.h"

using field_rules::ItemKind;

namespace {

using S = JFieldSceneAB;

// The base to which the place number is added: place 1 is control 8707 and place 15 is control
// 8721.
constexpr int kFirstPlaceControl = 8706;
constexpr int kLastPlace = 15;
constexpr int kPlaceMount = 6;
constexpr int kPlaceSeven = 7;
constexpr int kPlaceCompanion = 10;
constexpr int kPlaceAmmunition = 15;
constexpr int kMountKind = 1019;
constexpr int kWndRepair = 29600;
constexpr int kWndTradeA = 28835;
constexpr int kWndTradeB = 28967;
constexpr int kWndExchangeA = 9729;
constexpr int kWndExchangeB = 9809;

// Null when there is no control container, so callers must test the result before using it.
SCursor* CursorOf(S& s) {
    return s.m_pControlContainer != nullptr ? s.m_pControlContainer->m_pCursor : nullptr;
}

void EndDrag(S& s) {
    if (SCursor* cursor = CursorOf(s)) cursor->StopDragging();
}

// The upper range includes both ends: 1001 and 1008 pass, 1000 and 1009 do not. Kinds from 8 to
// 1000 are refused.
bool Repairable(int nKind) {
    return nKind <= 7 || (nKind >= 1001 && nKind <= 1008);
}

// An id of 0 or -1 marks an empty place.
bool Holds(const ItemInstance& item) {
    return item.wItemId != 0 && item.wItemId != 0xFFFF;
}

bool IsBait(int nKind) {
    return nKind == 102 || nKind == 103;
}

// The dragged item of a drop: the own equipment, bag or Pran equipment only, holding an item.
const ItemInstance* DraggedSource(S& s, const SCursor& cursor) {
    // Each container has its own slot limit, checked before its array is indexed. The returned
    // pointer leads into the live record, not to a copy, and is null for another container, a slot
    // out of range or an empty slot.
    const int slot = cursor.m_nDragSlot;
    const ItemInstance* item = nullptr;
    switch (cursor.m_nDragKind) {
        case kItemEquipment:
            if (slot >= 0 && slot < kEquipSlotCount) item = &s.OwnRecord().Equip[slot];
            break;
        case kItemBag:
            if (slot >= 0 && slot < kBagSlotCount) item = &s.OwnRecord().Bag[slot];
            break;
        case kItemPranEquipment:
            if (g_pObjectManager != nullptr && slot >= 0 && slot < kPranEquipSlotCount)
                item = &g_pObjectManager->m_PranRecord.Equip[slot];
            break;
        default:
            break;
    }
    return item != nullptr && Holds(*item) ? item : nullptr;
}

// The notice that refuses putting an item of kind K on the place, 0 when the rules allow it.
int DropRefusal(S& s, int nKind, int nPlace) {
    const CharacterRecord& record = s.OwnRecord();
    // The kind of whatever is worn on place 6. The rules below compare it with 1019, since other
    // kinds can be worn there too.
    const int mount = ItemKind(record.Equip[kPlaceMount].wItemId);
    const ItemInstance& ammunition = record.Equip[kPlaceAmmunition];
    const int ammunitionKind = ItemKind(ammunition.wItemId);
    if (nKind == kMountKind) {
        // An item of kind 1019 needs place 7 empty and place 15 either empty or holding kind 102
        // or 103. It is also refused while the own character is alive with a mount index of 0 or
        // more. The first rule broken picks the notice.
        if (Holds(record.Equip[kPlaceSeven])) return 1811;
        if (Holds(ammunition) && !IsBait(ammunitionKind)) return 1860;
        const JHuman* own = s.m_pMyHuman;
        if (own != nullptr && own->m_nHP > 0 && own->m_sMountIndex >= 0) return 1862;
        return 0;
    }
    // Kinds 102 and 103 need an item of kind 1019 on place 6, while kinds 50 and 52 are refused
    // beside one. Kind 7 is refused beside it too, and also when place 15 holds kind 102; kind 103
    // there does not matter.
    if (IsBait(nKind)) return mount == kMountKind ? 0 : 1812;
    if (nKind == 50 || nKind == 52) return mount == kMountKind ? 1863 : 0;
    if (nKind == 7) return mount == kMountKind || ammunitionKind == 102 ? 1813 : 0;
    // Keeps 102 or 103 from staying on place 15 after the 1019 item they depend on is replaced.
    // With 103 worn, dropping kind 3 on place 6 gives 1864, but dropping it on place 2 gives 0.
    return nPlace == kPlaceMount && IsBait(ammunitionKind) ? 1864 : 0;
}

// The checks run from the open trade windows through the source item and the wearing rules to the
// block on place 10, and the move is sent only after all of them pass.
void Drop(S& s, SCursor& cursor, int nPlace) {
    if (s.IsControlShown(kWndTradeA) || s.IsControlShown(kWndTradeB)) {
        cursor.StopDragging();
        s.ShowNoticeText(2289);
        return;
    }
    const ItemInstance* source = DraggedSource(s, cursor);
    if (source == nullptr) return;
    if (const int refusal = DropRefusal(s, ItemKind(source->wItemId), nPlace); refusal != 0) {
        s.ShowNoticeText(refusal);
        cursor.StopDragging();
        return;
    }
    const auto container = static_cast<int16_t>(cursor.m_nDragKind);
    const auto slot = static_cast<int16_t>(cursor.m_nDragSlot);
    if (s.IsItemUseRefused(container, slot) != 0) return;
    if (nPlace == kPlaceCompanion && s.m_nSlot10Block != 0) {
        s.ShowNoticeText(2039);
        cursor.StopDragging();
        return;
    }
    // The destination comes first and the source second. The drag ends whether or not the message
    // went out, but the equip time is recorded only for a move that was sent.
    const bool sent = SendItemMove(s, {kItemEquipment, static_cast<uint16_t>(nPlace)},
                                   {static_cast<uint16_t>(container), static_cast<uint16_t>(slot)});
    cursor.StopDragging();
    if (sent) s.m_dwLastEquipTime = GameTime();
}

// What keeps a worn item where it is on a double click: the notice, or -1 for a silent refusal,
// 0 when it may come off.
int TakeOffRefusal(S& s, int nPlace) {
    // The order decides which notice appears when several reasons hold at once. nPlace indexes the
    // equipment directly, so the caller must have checked its range.
    if (s.IsControlShown(kWndExchangeA) || s.IsControlShown(kWndExchangeB)) return 1509;
    if (!Holds(s.OwnRecord().Equip[nPlace]) || s.IsControlShown(kWndTradeA) || s.IsControlShown(kWndTradeB))
        return -1;
    if (s.IsWorkSlotInUse(kWork13233) || s.IsWorkSlotInUse(kWork13233Second)) return 1509;
    if (s.IsWorkSlotInUse(kWorkItemProcessing)) return 1501;
    if (s.m_dwProcessStart != 0) return 1509;
    // A full bag is refused silently. Passing this test is what lets the double click look up a
    // free slot again and use it unchecked.
    if (BASE_FindEmptyInvenSlot(&s.OwnRecord()) < 0) return -1;
    for (int32_t slot : s.m_nProcessSlot)
        if (slot >= 0) return 1014;
    if (s.m_nItemWorkBagSlot >= 0) return 1014;
    if (s.IsWorkSlotInUse(kWorkPersonalShop)) return 2077;
    if (s.IsWorkSlotInUse(kWork26417)) return 2078;
    if (nPlace == kPlaceCompanion && s.m_nSlot10Block != 0) return 2039;
    return 0;
}

}  // namespace

int JFieldSceneB::OnEquipmentSlot(int nPlace) {
    if (m_cEventPhase[1] >= 0) {
        ShowNoticeText(1011);
        return 1;
    }
    if (m_bActionLockBuff == 1) {
        ShowNoticeText(2130);
        return 1;
    }
    SCursor* cursor = CursorOf(*this);
    const bool dragging = cursor != nullptr && cursor->m_nDragKind != kDragNothing;
    if (nPlace < 1 || nPlace > kLastPlace) {
        if (dragging) EndDrag(*this);
        return 1;
    }
    auto* grid = dynamic_cast<SGridBox*>(ControlById(kFirstPlaceControl + nPlace));
    if (grid == nullptr) return 1;
    const int action = grid->m_nLastAction;
    const ItemInstance& worn = OwnRecord().Equip[nPlace];

    if (action == kGridLeftDown && IsControlShown(kWndRepair)) {
        const auto* icon = dynamic_cast<SListBoxIconItem*>(grid->GetIconAt(0, 0));
        if (worn.wItemId >= 1 && worn.wItemId <= kLastItemId &&
            (icon == nullptr || icon->m_byMark == kMarkNone) && Repairable(ItemKind(worn.wItemId)))
            AddItemToRepairList(kItemEquipment, nPlace);
        return 1;
    }
    if (action == kGridLeftDown && m_nPendingRepairSlot >= 0) {
        AskRepairItem(0, nPlace, 0);
        return 1;
    }
    if (action == kGridLeftDown && !dragging) {
        if (g_pEventTranslator != nullptr && g_pEventTranslator->m_nModifier == kModifierCtrl)
            SendItemChat(kItemEquipment, nPlace);
        if (cursor != nullptr && grid->GetIconAt(0, 0) != nullptr) cursor->SetDragIcon(grid->GetIconAt(0, 0));
        return 1;
    }
    if (action == kGridLeftUp && dragging) {
        Drop(*this, *cursor, nPlace);
        return 1;
    }
    if (action == kGridDoubleClick && !dragging) {
        const int refusal = TakeOffRefusal(*this, nPlace);
        if (refusal > 0) ShowNoticeText(refusal);
        if (refusal != 0) return 1;
        const int slot = BASE_FindEmptyInvenSlot(&OwnRecord());
        SendItemMove(*this, {kItemBag, static_cast<uint16_t>(slot)},
                     {kItemEquipment, static_cast<uint16_t>(nPlace)});
    }
    return 1;
}
