// The Pran window's equipment places 1..5 (grids 15137..15141): a press picks the worn item up (or
// links it into the chat), a drop puts the dragged item on, and a double click takes the item off
// into the Pran's bag. The server's item-slot answers move the items; nothing here changes a slot.
#include <cstdint>

#include "data/character_record.h"
#include "data/inventory.h"
#include "data/object_manager_state.h"
#include "field/core/field_scene_b.h"
#include "field/items/item_slots.h"
#include "scene/event_translator_state.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/sgrid_box.h"

namespace {

using S = JFieldSceneAB;

constexpr int kFirstPlaceControl = 15136;
constexpr int kLastPlace = 7;
constexpr int kMoneyDrag = 10;

// The notice that keeps an item from moving onto or off a place while other work holds items; 0
// when the move may go.
int MoveRefusal(S& s) {
    for (int32_t slot : s.m_nProcessSlot)
        if (slot >= 0) return 1014;
    if (s.m_nItemWorkBagSlot >= 0) return 1014;
    if (s.IsWorkSlotInUse(kWorkPersonalShop)) return 2077;
    if (s.IsWorkSlotInUse(kWork26417)) return 2078;
    return 0;
}

}  // namespace

int JFieldSceneB::ClickPranEquipmentPlace(int nPlace) {
    if (m_bActionLockBuff == 1) {
        ShowNoticeText(2130);
        return 1;
    }
    SCursor* cursor = m_pControlContainer != nullptr ? m_pControlContainer->m_pCursor : nullptr;
    if (nPlace < 1 || nPlace > kLastPlace) {
        if (cursor != nullptr) cursor->StopDragging();
        return 1;
    }
    if (g_nPendingItemRequest[0] >= 0 || g_nPendingItemRequest[1] >= 0) {
        ShowNoticeText(1509);
        return 1;
    }
    auto* grid = dynamic_cast<SGridBox*>(ControlById(kFirstPlaceControl + nPlace));
    if (grid == nullptr || cursor == nullptr || g_pObjectManager == nullptr) return 1;
    const bool dragging = cursor->m_nDragKind != kDragNothing;

    switch (grid->m_nLastAction) {
        case kGridLeftDown: {
            SListBoxItem* icon = grid->GetIconAt(0, 0);
            if (icon != nullptr && g_pEventTranslator != nullptr &&
                g_pEventTranslator->m_nModifier == kModifierCtrl)
                SendItemChat(kItemPranEquipment, nPlace);
            if (icon != nullptr)
                cursor->SetDragIcon(icon);
            else
                cursor->StopDragging();
            return 1;
        }
        case kGridLeftUp: {
            if (!dragging) return 1;
            if (cursor->m_nDragKind == kMoneyDrag) {
                cursor->StopDragging();
                return 1;
            }
            if (const int refusal = MoveRefusal(*this); refusal != 0) {
                ShowNoticeText(refusal);
                return 1;
            }
            SendItemMove(
                *this, {kItemPranEquipment, static_cast<uint16_t>(nPlace)},
                {static_cast<uint16_t>(cursor->m_nDragKind), static_cast<uint16_t>(cursor->m_nDragSlot)});
            cursor->StopDragging();
            return 1;
        }
        case kGridDoubleClick: {
            if (dragging) return 1;
            const int slot = BASE_FindEmptyPranBagSlot(&g_pObjectManager->m_PranRecord);
            if (slot < 0) return 1;
            if (const int refusal = MoveRefusal(*this); refusal != 0) {
                ShowNoticeText(refusal);
                return 1;
            }
            SendItemMove(*this, {kItemPranBag, static_cast<uint16_t>(slot)},
                         {kItemPranEquipment, static_cast<uint16_t>(nPlace)});
            return 1;
        }
        default:
            return 1;
    }
}
