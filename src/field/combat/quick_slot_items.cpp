// A quick slot that names an item by its id: the key keeps working after the item moves or is
// replaced by another copy. Potions go to their routines; equipment is put on from the bag's last
// copy under the weapon and ammunition rules; anything else is used as from the bag.
#include "base/edition.h"
#include "base/game_clock.h"
#include "data/item_ids.h"
#include "data/item_record.h"
#include "data/strdef_table.h"
#include "field/core/field_scene_ab.h"
#include "field/core/field_scene_rules.h"
#include "field/items/item_slots.h"
#include "field/windows/control_events.h"
#include "world/jhuman.h"

using namespace field_rules;

namespace {

constexpr int kLastBagSlot = 79;
constexpr int kWeaponSlot = 6;
constexpr int kShieldSlot = 7;
constexpr int kPurposeConfirmUse = 20192;

// The equipment slot an item kind goes to; -1 when it is not equipment.
int DestinationOf(int nKind) {
    if (nKind > 1000) return kWeaponSlot;
    if (nKind == 50 || nKind == 52 || IsBaitKind(nKind)) return kEquipSlotAmmunition;
    if (nKind >= 0 && nKind <= 14) return nKind;
    return -1;
}

// The text that refuses putting the item on now; 0 when it may go on.
int EquipRefusal(JFieldSceneAB& scene, int nKind, int nDestination) {
    const CharacterRecord& record = scene.OwnRecord();
    const int weapon = ItemKind(record.Equip[kWeaponSlot].wItemId);
    const int ammo = ItemKind(record.Equip[kEquipSlotAmmunition].wItemId);
    const bool ammoHeld = record.Equip[kEquipSlotAmmunition].wItemId != 0;
    if (nKind == kFishingRodKind) {
        if (record.Equip[kShieldSlot].wItemId != 0) return 1811;
        if (ammoHeld && !IsBaitKind(ammo)) return 1860;
        const JHuman* own = scene.m_pMyHuman;
        if (own != nullptr && own->m_nHP > 0 && own->m_sMountIndex >= 0) return 1862;
        return 0;
    }
    if (IsBaitKind(nKind)) return weapon != kFishingRodKind ? 1812 : 0;
    if (nKind == 7) return weapon == kFishingRodKind || (ammoHeld && ammo == 102) ? 1813 : 0;
    if (nKind == 50 || nKind == 52) return weapon == kFishingRodKind ? 1863 : 0;
    if (nDestination == kWeaponSlot && ammoHeld && IsBaitKind(ammo)) return 1864;
    return 0;
}

}  // namespace

int JFieldSceneAB::UseQuickSlotItem(int nItemId) {
    if (!PassesItemUseGuards()) return 1;
    const int kind = ItemKind(nItemId);
    switch (kind) {
        case 29:
        case 700:
        case 800:
            UsePotionA(nItemId);
            return 1;
        case 701:
            UsePotionB(nItemId);
            return 1;
        case 726:
            UsePotionC(nItemId);
            return 1;
        default:
            break;
    }
    if (ItemLockRefuses()) return 1;
    if (nItemId < 1 || nItemId > kLastItemId) return 1;
    CharacterRecord& record = OwnRecord();
    int slot = kLastBagSlot;
    while (slot >= 0 && record.Bag[slot].wItemId != nItemId) --slot;
    if (slot < 0) return 1;

    const int destination = DestinationOf(kind);
    if (destination >= 0) {
        if (const int text = EquipRefusal(*this, kind, destination); text != 0) {
            ShowNoticeText(text);
            DropHeldIcon();
            return 1;
        }
        if (GetInventorySlotMark(slot) != 0 || IsItemUseRefused(kItemBag, static_cast<int16_t>(slot)) != 0)
            return 1;
        MSG_ItemMove msg{};
        msg.Dest = {kItemEquipment, static_cast<uint16_t>(destination)};
        msg.Source = {kItemBag, static_cast<uint16_t>(slot)};
        msg.Header.Size = sizeof(msg);
        msg.Header.SenderId = OwnCharacterId;
        msg.Header.Type = kMsgMoveItem;
        if (CanCombineItemSlots(reinterpret_cast<const char*>(&msg)) != 0) {
            DropHeldIcon();
            return 1;
        }
        SendTypedRecord(msg, kMsgMoveItem);
        DropHeldIcon();
        m_dwLastItemActionTime = GameTime();
        return 1;
    }

    // Used as a double click in the bag would use it; a marked item asks first.
    const ItemRecord* item = game_tables::FindItem(nItemId);
    const ItemInstance& entry = record.Bag[slot];
    const bool ownValueZero = kind == 9 ? entry.wCount == 0 : entry.dwCount == 0;
    bool confirm = item != nullptr && item->byField460 != 0 && ownValueZero;
    if (g_nEdition == 7 && item != nullptr && item->byField460 != 0 && kind >= kBagPageKind &&
        kind <= kPranBagPageKind)
        confirm = true;
    if (confirm) {
        if (CheckSkillBlockedByState(0) == 0) return 1;
        m_nItemUseSlot = slot;
        control_events::OpenMessageBox(*this, kPurposeConfirmUse, StrDef(1604), StrDef(1605));
        return 1;
    }
    UseInventoryItem(slot, 1);
    return 1;
}
