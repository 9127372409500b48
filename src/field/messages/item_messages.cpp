// One slot of a container, the whole storage, the money, the equipment's durability, a repair's
// result, the trade partner's offer and the end of a trade. Each handler writes what the server
// sent into the own records of the scene manager first and then refreshes what shows them: the own
// model, the item grids it fills itself, and the windows of the item, Pran and skill code. A slot
// outside its container, or an item id the tables cannot hold, changes nothing.
#include "field/messages/item_messages.h"

#include <cstdio>
#include <cstring>

#include "data/abilities.h"
#include "data/character_record.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/object_manager_state.h"
#include "data/skill_record.h"
#include "data/skill_sets.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/combat/combat_requests.h"
#include "field/core/field_scene.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/item_cells.h"
#include "field/messages/message_support.h"
#include "field/ui/tooltip_text_builders.h"
#include "navigation/auto_hunting.h"
#include "scene/event_translator_state.h"
#include "ui/hotkey_rows.h"
#include "ui/item_rows.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"
#include "ui/tooltip_panels.h"
#include "world/jhuman.h"

using namespace field_controls;
using item_cells::IsItem;
using item_cells::PutItemCell;

namespace {

constexpr int kEquipSlots = 16;
constexpr int kGuildStorageSlots = 50;
constexpr int kPranEquipSlots = 7;
constexpr int kDevirSlots = 5;
constexpr int kPremiumSlots = 24;
constexpr int kGridColumns = 5;
// One page is 5 columns by 4 rows, so a slot's page is slot / 20, its column slot % 5 and its row
// (slot % 20) / 5.
constexpr int kPageSlots = 20;
constexpr int kGuildGridColumns = 10;
constexpr int kGridPageRows = 4;

// The equipment slots that the body wears, the mount, the Pran and the ammunition.
constexpr int kLastBodySlot = 9;
// The mount is also the last body slot, so a change of slot 9 both rebuilds the own model and runs
// the mount's own steps.
constexpr int kMountSlot = 9;
constexpr int kAmmunitionSlot = 15;
// The character window's slot controls start at equipment slot 2, so control index 0 is slot 2 and
// index 13 is slot 15.
constexpr int kFirstGridSlot = 2;
constexpr int kFirstArmourSlot = 2;
constexpr int kLastArmourSlot = 7;
// The own character's attached model is the Pran item's id less this.
constexpr int kPranModelBase = 99;

constexpr int kMountBuffAbility = 262;
constexpr int kMountSkillKind = 9;
// Skill ids come in blocks of 960 per class family; the offset below picks one skill inside the
// block.
constexpr int kSkillsPerFamily = 960;
constexpr int kClassSkillOffset = 65;
constexpr int kHotKeySlots = 32;

constexpr int kTextObtained = 1421;
constexpr int kTextWornOut = 787;
constexpr int kTextBroken = 788;

// The whole item interface after a change it cannot follow slot by slot.
constexpr int kRefreshItems = 1;

// Windows these handlers read or refresh by id.
constexpr int kItemProcessWindow = 13057;
constexpr int kItemWindow = 13153;
constexpr int kRecipeWindow = 13201;
constexpr int kCoreWindowA = 28999;
constexpr int kCoreWindowB = 29024;
constexpr int kPranEquipGrid = 15136;  // + slot 1..5
constexpr int kPranBagPageGrids[] = {15143, 15144};
constexpr int kPranBagExtraGrid = 15145;
// The empty Pran bag page: an empty row marked as locked.
constexpr int kPlaceholderStyle = 31;
constexpr uint8_t kLockedMark = 3;

// Trade window 9729: the partner's grid, money text and lock box, and the own lock box; the
// message box purpose of the trade request.
constexpr int kPartnerGrid = 9732;
constexpr int kPartnerMoneyText = 9734;
constexpr int kPartnerLockBox = 9741;
constexpr int kOwnLockBox = 9742;
constexpr int kPurposeTradeRequest = 9738;
// Index of the own lock flag in the pending trade; the same number as the offset of byLocked in
// MSG_TradeContents.
constexpr int kTradeOfferLock = 232;
constexpr int kTradeItems = 10;

// The kinds of bag items a full repair mends: weapons 1001..1008 and armour up to kind 7.
constexpr int kFirstWeaponKind = 1001;
constexpr int kLastWeaponKind = 1008;
constexpr int kLastArmourKind = 7;

ObjectManagerState& Manager() {
    return *g_pObjectManager;
}

// An appearance id above 0 replaces the item's own id for the look alone; rules such as durability
// go by wItemId.
int DisplayId(const ItemInstance& item) {
    return item.wAppearanceId > 0 ? item.wAppearanceId : item.wItemId;
}
int Grade(const ItemInstance& item) {
    // The grade is the upper four bits: a byRefine of 0x53 gives 5, and the lower 3 is dropped.
    return item.byRefine >> 4;
}

void SetToggle(SControl* pControl, int bOn) {
    // The cast gives null for a null control as well as for one that is no button, so callers can
    // pass a lookup's result straight in.
    if (auto* button = dynamic_cast<SButton*>(pControl)) button->SetSelected(bOn);
}

// The notice and system line of an item the player obtained, its name in its grade's colour.
void AnnounceObtained(JFieldSceneAB& scene, int nItemId) {
    char name[128];
    GetItemDisplayName(nItemId, name, sizeof(name));
    // The two tags add seven characters, which the eight extra bytes hold even when the name fills
    // its buffer.
    char coloured[sizeof(name) + 8];
    std::snprintf(coloured, sizeof(coloured), "<C>%s</C>", name);
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof(text), StrDef(kTextObtained), static_cast<const char*>(coloured));
    if (scene.m_pNoticePanel != nullptr)
        scene.m_pNoticePanel->ShowColoredNotice(text, GetItemGradeColor(nItemId), 3000);
    // The text is built a second time with the plain name, because the system line is not given
    // the colour tags. This line is written even when there is no notice panel.
    FormatTableText(text, sizeof(text), StrDef(kTextObtained), static_cast<const char*>(name));
    scene.AddSystemRow(text);
}

// The item, its name filled into a table text, as a centre notice.
void ItemNotice(JFieldSceneAB& scene, int nText, int nItemId) {
    if (scene.m_pNoticePanel == nullptr) return;
    char name[128];
    GetItemDisplayName(nItemId, name, sizeof(name));
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof(text), StrDef(nText), static_cast<const char*>(name));
    scene.m_pNoticePanel->ShowNotice(text, 0, 0, 3000);
}

// Whether an item wears out: it is an item and its record does not spare it.
bool HasDurability(int nItemId) {
    // The range is tested before the lookup, so an empty slot (id 0) counts as not wearing out, as
    // does an id without a record.
    const ItemRecord* item = IsItem(nItemId) ? game_tables::FindItem(nItemId) : nullptr;
    return item != nullptr && item->byNoRefine == 0;
}

// Sets the durability in the local record to the item's maximum; nothing is sent. Items that do
// not wear out, and empty slots, stay as they are, so callers can pass a slot without testing it.
void Repair(ItemInstance& item) {
    if (!HasDurability(item.wItemId)) return;
    item.byDurability = static_cast<uint8_t>(BASE_GetMaxDurability(&item));
}

// The model of a character wears the item in a body row: the model is rebuilt and turned as it
// stood; the own character keeps playing its motion.
void Wear(JHuman& human, int nRow, const ItemInstance& item, bool bKeepMotion) {
    // The motion is read before the rebuild so that the same one can be set again afterwards. The
    // angle is likewise passed back to the model from its own fields once BuildModel has run.
    const int motion = human.m_nMotion;
    human.SetEquip(nRow, DisplayId(item), Grade(item));
    human.BuildModel();
    human.SetAngle(human.m_vAngle[0], human.m_vAngle[1], human.m_vAngle[2]);
    if (bKeepMotion) human.SetMotion(motion);
}

// The hot keys that use the class's ammunition are drawn again after slot 15 changed: the class
// skill, and the family's basic attack for families 2 and 3 (only as a skill entry for 3).
void RedrawAmmunitionHotKeys(JFieldSceneAB& scene) {
    // The tens of the class value give the family. Class 23 is family 2, so its class skill is 2 *
    // 960 + 65 = 1985 and its basic attack 2 * 960 + 1 = 1921.
    const int family = scene.OwnRecord().cClass / 10;
    const int classSkill = family * kSkillsPerFamily + kClassSkillOffset;
    const int basic = family * kSkillsPerFamily + 1;
    const bool battle = g_pEventTranslator != nullptr && g_pEventTranslator->m_bBattleHotKeyMode != 0;
    for (int slot = 0; slot < kHotKeySlots; ++slot) {
        const uint32_t word = OwnBarWord(slot);
        const int kind = HotKeySlotKind(word);
        const int id = HotKeySlotId(word);
        const bool skill = kind == static_cast<int>(kHotKeySkill);
        // For family 2 the basic attack's id matches whatever the entry's kind is; the other two
        // cases also need the entry to be a skill.
        const bool uses = (skill && id == classSkill) || (family == 2 && id == basic) ||
                          (family == 3 && skill && id == basic);
        if (!uses) continue;
        // The mode is read once before the loop, and a matching slot is redrawn in only one of the
        // two sets of bars.
        if (battle)
            scene.RefreshBattleHotKeyBars(slot);
        else
            scene.RefreshHotKeyBars(slot);
    }
}

// Taking off the mount ends the buffs that came with it.
void CancelMountBuffs(const CharacterRecord& record) {
    // Two searches are made: one buff found by its ability 262, then each entry of sBuff1 whose
    // skill record has kind 9. Both only send cancel requests; the record's buff list is not
    // changed here.
    if (const int buff = BASE_FindBuffByAbility(&record, kMountBuffAbility, 0); buff != 0)
        combat::SendCancelBuff(buff);
    for (const int16_t skill : record.sBuff1) {
        const SkillRecord* entry = game_tables::FindSkill(skill);
        if (entry != nullptr && entry->nField16 == kMountSkillKind) combat::SendCancelBuff(skill);
    }
}

// The own confirmation of a trade is withdrawn.
void UnlockOwnOffer(JFieldSceneAB& scene) {
    // The box on screen and the flag in the pending trade are cleared together, so that what the
    // player sees and what is kept agree.
    SetToggle(scene.ControlById(kOwnLockBox), 0);
    g_PendingTrade[kTradeOfferLock] = 0;
}

}  // namespace

// The result is the exclusive upper bound for a slot index. OnPacketItemSlot relies on it before
// it touches an array, so each count must fit the array behind its container. A container not
// listed, such as 4, gives 0.
int ItemContainerSlots(int nContainer) {
    switch (nContainer) {
        case kItemContainerEquipment:
            return kEquipSlots;
        case kItemContainerBag:
            return kBagSlotsWithPages;
        case kItemContainerStorage:
            return kStorageSlotCount;
        case kItemContainerGuildStorage:
            return kGuildStorageSlots;
        case kItemContainerPranEquipment:
            return kPranEquipSlots;
        case kItemContainerPranBag:
            return kPranBagSlotsWithPages;
        case kItemContainerDevir:
            return kDevirSlots;
        case kItemContainerPremium:
            return kPremiumSlots;
        default:
            return 0;
    }
}

int64_t JoinHalves(const uint32_t (&dwHalves)[2]) {
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // Halves {5, 1} give 4294967296 + 5 = 4294967301.
    return static_cast<int64_t>((static_cast<uint64_t>(dwHalves[1]) << 32) | dwHalves[0]);
}

// With a base of 100 the limit is 20: a change from 25 to 15 gives 787, from 15 to 10 gives 0
// because the old value was already below it, and from 15 to 0 gives 788. The warning therefore
// comes on the crossing and not with each further loss. A base under 5 makes the limit 0, which
// leaves only 788 possible.
int DurabilityNotice(int nBase, int nOld, int nNew) {
    const int fifth = nBase / 5;
    if (nOld > fifth && nNew > 0 && nNew < fifth) return kTextWornOut;
    if (nOld != 0 && nNew == 0) return kTextBroken;
    return 0;
}

// ---- one slot ----

void JFieldScene::OnPacketItemSlot(char* pMsg) {
    const auto msg = ReadMessage<MSG_ItemSlot>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg)) || g_pObjectManager == nullptr) return;
    TooltipStale = 1;
    const int slots = ItemContainerSlots(msg.byContainer);
    if (slots == 0) {
        RefreshAllHotKeys(kRefreshItems);
        return;
    }
    const int slot = msg.sSlot;
    if (slot < 0 || slot >= slots) return;
    const int id = msg.Item.wItemId;
    const bool checksId = msg.byContainer != kItemContainerDevir && msg.byContainer != kItemContainerPremium;
    if (checksId && id > 25999) return;

    ObjectManagerState& manager = Manager();
    CharacterRecord& record = OwnRecord();
    PranRecord& pran = manager.m_PranRecord;
    switch (msg.byContainer) {
        case kItemContainerEquipment: {
            const int previous = record.Equip[slot].wItemId;
            record.Equip[slot] = msg.Item;
            UpdateDurabilityWarning();
            if (slot <= kLastBodySlot && m_pMyHuman != nullptr) Wear(*m_pMyHuman, slot, msg.Item, true);
            if (slot == kMountSlot) {
                ShowMountInfo(-1);
                if (id == 0) m_nMountForm = -1;
                if (previous > 0) CancelMountBuffs(record);
            }
            if (id != previous) BASE_CollectEquippedSets(&record, m_EquippedSets, kSetListLength, &pran);
            if (slot == kAmmunitionSlot) RedrawAmmunitionHotKeys(*this);
            if (slot == kEquipSlotPran) {
                if (m_pMyHuman != nullptr) m_pMyHuman->SetAttachedModel(DisplayId(msg.Item) - kPranModelBase);
                RefreshPranWindow();
                RefreshPranEquipment();
                RefreshPranBag();
                if (id == 0) {
                    OnPacketNpcTalkEnd(pMsg);
                    if (g_nPranInteractionMode != 0) SetPranInteractionMode(0);
                }
            }
            if (slot >= kFirstGridSlot) {
                PutItemCell(m_pCharacterSlots[slot - kFirstGridSlot], 0, 0, record.Equip, slot,
                            kContainerEquipment);
                if (slot == kEquipSlotPran && id == 0) std::memset(&pran, 0, sizeof(pran));
                RefreshEquipmentSlots();
            }
            return;
        }
        case kItemContainerBag: {
            if (slot == m_nProcessedBagSlot) {
                std::memcpy(m_ProcessedItemMessage, pMsg, sizeof(m_ProcessedItemMessage));
                return;
            }
            const bool marks = IsControlShown(kItemProcessWindow) || IsControlShown(kCoreWindowA);
            const int mark = marks ? GetInventorySlotMark(slot) : 0;
            *BagSlot(record, slot) = msg.Item;
            if (msg.byNotice == 1 && IsItem(id)) {
                AnnounceObtained(*this, id);
                OfferItemToPrompt(id, 0);
            }
            UpdateInventoryCounts(slot, mark);
            if (IsControlShown(kItemWindow)) RefreshItemWindowCounters();
            if (IsControlShown(kRecipeWindow)) RefreshItemWindow13201();
            CloseItemTypeChangeWindow(1, slot);
            if (m_bBagHighlight != 0) {
                if (IsControlShown(kCoreWindowA))
                    HighlightInventoryItems(1, nullptr);
                else if (IsControlShown(kCoreWindowB))
                    HighlightInventoryItems(2, nullptr);
            }
            return;
        }
        case kItemContainerStorage:
            manager.m_Storage[slot] = msg.Item;
            if (slot >= kStoragePageItemSlot && slot < kStoredPranSlot) {
                PutItemCell(m_pWnd9217Controls[2], slot - kStoragePageItemSlot, 0, manager.m_Storage, slot,
                            kItemContainerStorage);
                if (msg.byNotice == 1 && IsItem(id)) AnnounceObtained(*this, id);
                return;
            }
            if (slot == kStoredPranSlot || slot == kStoredPranSlot + 1) {
                RefreshPranSlotsWindow();
                return;
            }
            if (slot < kStoragePageItemSlot) {
                PutItemCell(m_pWnd9217Tabs[slot / kPageSlots], slot % kGridColumns,
                            (slot % kPageSlots) / kGridColumns, manager.m_Storage, slot,
                            kItemContainerStorage);
            }
            RefreshAllHotKeys(kRefreshItems);
            return;
        case kItemContainerGuildStorage:
            manager.m_GuildStorage[slot] = msg.Item;
            RefreshGuildStorageSlot(slot);
            RefreshAllHotKeys(kRefreshItems);
            return;
        case kItemContainerPranEquipment:
            pran.Equip[slot] = msg.Item;
            if (m_pOwnPran != nullptr) {
                Wear(*m_pOwnPran, slot, msg.Item, false);
                if (slot == 6) {
                    m_pOwnPran->RemoveEffect(132);
                    m_pOwnPran->AddEffect(130);
                }
            }
            RefreshPranWindow();
            if (slot >= 1 && slot <= 5)
                PutItemCell(ControlById(kPranEquipGrid + slot), 0, 0, pran.Equip, slot,
                            kContainerPranEquipment);
            return;
        case kItemContainerPranBag:
            *PranBagSlot(pran, slot) = msg.Item;
            if (slot >= kPranBagSlotCount) {
                const int row = slot - kPranBagSlotCount;
                SControl* grid = ControlById(kPranBagExtraGrid);
                if (IsItem(id)) {
                    if (SListBoxIconItem* cell =
                            PutItemCell(grid, 0, row, pran.BagPage, row, kContainerPranBag))
                        cell->m_sSlotIndex = static_cast<int16_t>(slot);
                } else {
                    item_cells::PutPlaceholderCell(grid, 0, row, kPlaceholderStyle, kLockedMark);
                }
                if (msg.byNotice == 1 && IsItem(id)) {
                    AnnounceObtained(*this, id);
                    OfferItemToPrompt(id, 0);
                }
                return;
            }
            PutItemCell(ControlById(kPranBagPageGrids[slot / kPageSlots]), slot % kGridColumns,
                        (slot % kPageSlots) / kGridColumns, pran.Bag, slot, kContainerPranBag);
            OfferItemToPrompt(id, 1);
            return;
        case kItemContainerDevir:
            manager.m_DevirItems[kDevirListCount - 1][slot] = msg.Item;
            ShowDevirDescPage(kDevirListCount - 1, -1);
            RefreshAllHotKeys(kRefreshItems);
            return;
        case kItemContainerPremium:
            std::memcpy(manager.m_PremiumShopList[slot], &msg.Item, sizeof(manager.m_PremiumShopList[slot]));
            RefreshPremiumStorage(slot);
            return;
        default:
            return;
    }
}

// ---- the storage and the money ----

void JFieldScene::OnPacketStorageList(char* pMsg) {
    const auto msg = ReadMessage<MSG_StorageList>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg)) || g_pObjectManager == nullptr) return;
    ObjectManagerState& manager = Manager();
    static_assert(sizeof(msg.Items) == sizeof(manager.m_Storage));
    std::memcpy(manager.m_Storage, msg.Items, sizeof(manager.m_Storage));
    manager.m_llStorageMoney = JoinHalves(msg.dwMoney);
    RefreshStorageGrids();
    RefreshPranSlotsWindow();
}

void JFieldScene::OnPacketMoney(char* pMsg) {
    const auto msg = ReadMessage<MSG_Money>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg)) || g_pObjectManager == nullptr) return;
    // The message carries both amounts, so the carried money and the storage money are replaced
    // together before either label is drawn.
    OwnRecord().llMoney = JoinHalves(msg.dwMoney);
    Manager().m_llStorageMoney = JoinHalves(msg.dwStorageMoney);
    RefreshMoneyLabels();
    RefreshWindow9217Money();
}

// ---- durability and repair ----

void JFieldScene::OnPacketEquipDurability(char* pMsg) {
    const auto msg = ReadMessage<MSG_EquipDurability>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg)) || g_pObjectManager == nullptr) return;
    CharacterRecord& record = OwnRecord();
    // The message has a value for all 16 slots, but only slots 2 to 7 are taken over here.
    for (int slot = kFirstArmourSlot; slot <= kLastArmourSlot; ++slot) {
        ItemInstance& item = record.Equip[slot];
        if (item.wItemId == 0 || !HasDurability(item.wItemId)) continue;
        const int now = msg.byDurability[slot];
        // The notice compares the old value with the new one, so it must be asked for before the
        // record is overwritten.
        if (const int text = DurabilityNotice(item.byMaxDurability, item.byDurability, now); text != 0)
            ItemNotice(*this, text, item.wItemId);
        item.byDurability = static_cast<uint8_t>(now);
        // The automatic repair is called for the slot after its new durability is stored.
        if (m_pAutoHunting != nullptr) m_pAutoHunting->AutoRepairEquipment(slot);
        UpdateDurabilityWarning();
    }
    TooltipStale = 1;
}

void JFieldScene::OnPacketRepairResult(char* pMsg) {
    const auto msg = ReadMessage<MSG_RepairResult>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg)) || g_pObjectManager == nullptr) return;
    // The window closes for any result, also for a negative mode, which repairs nothing.
    CloseRepairWindow();
    CharacterRecord& record = OwnRecord();
    if (msg.nMode == 1) {
        // Mode 1 covers the worn slots 2 to 7 and then the bag. Repair itself skips empty slots
        // and items that do not wear out.
        for (int slot = kFirstArmourSlot; slot <= kLastArmourSlot; ++slot) Repair(record.Equip[slot]);
        for (ItemInstance& item : record.Bag) {
            const ItemRecord* entry = IsItem(item.wItemId) ? game_tables::FindItem(item.wItemId) : nullptr;
            if (entry == nullptr) continue;
            const int kind = entry->sKind;
            // Kinds 1001 to 1008 and kinds up to 7 are repaired; a bag item of kind 500, for
            // instance, is left alone.
            if ((kind >= kFirstWeaponKind && kind <= kLastWeaponKind) || kind <= kLastArmourKind)
                Repair(item);
        }
    } else if (msg.nMode >= 0) {
        // Any other mode from 0 up reads ten pairs of slot and container. The slot is unsigned, so
        // only its upper end is tested, and a pair with another container or a slot out of range
        // is passed over.
        for (int k = 0; k < 10; ++k) {
            const int slot = msg.bySlot[k];
            if (msg.byContainer[k] == kItemContainerEquipment && slot < kEquipSlots)
                Repair(record.Equip[slot]);
            if (msg.byContainer[k] == kItemContainerBag && slot < kBagSlotsWithPages)
                Repair(*BagSlot(record, slot));
        }
    }
    UpdateDurabilityWarning();
    TooltipStale = 1;
}

// ---- trade ----

void JFieldScene::OnPacketTradeContents(char* pMsg) {
    const auto msg = ReadMessage<MSG_TradeContents>(pMsg);
    if (!Reaches(msg.Header, offsetof(MSG_TradeContents, byLocked) + 1) || g_pObjectManager == nullptr)
        return;
    Show(m_pInventoryWnd, true);
    Show(m_pTradeWnd, true);
    SControl* grid = ControlById(kPartnerGrid);
    item_cells::ClearGrid(grid);
    static_assert(sizeof(msg.Items) == sizeof(m_PartnerTradeItems));
    std::memcpy(m_PartnerTradeItems, msg.Items, sizeof(m_PartnerTradeItems));
    for (int k = 0; k < kTradeItems; ++k)
        PutItemCell(grid, k % kGridColumns, k / kGridColumns, m_PartnerTradeItems, k, kContainerTradeOffer);

    ObjectManagerState& manager = Manager();
    const int32_t money[2] = {static_cast<int32_t>(msg.dwMoney[0]), static_cast<int32_t>(msg.dwMoney[1])};
    if (SControl* text = ControlById(kPartnerMoneyText)) {
        char grouped[40];
        FormatGroupedNumber(grouped, sizeof(grouped), JoinHalves(msg.dwMoney));
        SetText(text, grouped);
    }
    if (money[0] != manager.m_nTradeValues[0] || money[1] != manager.m_nTradeValues[1]) {
        manager.m_nTradeValues[0] = money[0];
        manager.m_nTradeValues[1] = money[1];
        UnlockOwnOffer(*this);
    }
    auto* partnerLock = dynamic_cast<SButton*>(ControlById(kPartnerLockBox));
    const bool wasLocked = partnerLock != nullptr && partnerLock->m_bSelected != 0;
    SetToggle(partnerLock, msg.byLocked);
    if (wasLocked && msg.byLocked == 0) UnlockOwnOffer(*this);
    TooltipStale = 1;
}

void JFieldScene::OnPacketTradeEnd(char*) {
    // The reset and the clearing of the partner's grid run only for an open trade window; the
    // steps further down run in any case.
    if (Shown(m_pTradeWnd)) {
        ResetTradeWindow();
        item_cells::ClearGrid(ControlById(kPartnerGrid));
    }
    // The message box serves several purposes, so it is hidden only while it shows the trade
    // request.
    if (Shown(m_pMessageBox) && MessageBoxPurpose() == kPurposeTradeRequest) m_pMessageBox->Show(0);
    g_PendingTrade[kTradeOfferLock] = 0;
    // Zeroed so that the next trade starts from no money: a first offer of 0 then counts as
    // unchanged, and any other amount as a change.
    if (g_pObjectManager != nullptr) Manager().m_nTradeValues[0] = Manager().m_nTradeValues[1] = 0;
    Show(m_pInventoryWnd, false);
    TooltipStale = 1;
}
