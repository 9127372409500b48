// The bag window: its four page grids, what a click on a bag cell does, and what the grids show.
// A click goes by the grid's last action (press, release, double click, right click); a press with
// nothing dragged goes to the first open window or waiting item that takes it, a right click to
// the first of the item's own prompts, the open shop or the use. Both orders are the row order of
// the tables below. The pages' icons, the extension slots and the count text, the dimming of the
// bag by a window's filter, the marks on single slots, the hot-key bars' item counts, and the
// character window's equipment cells that are filled with the bag, follow.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "base/app_state.h"
#include "base/edition.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/message_types.h"
#include "data/abilities.h"
#include "data/character_record.h"
#include "data/crafting_records.h"
#include "data/inventory.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/skill_record.h"
#include "data/special_items.h"
#include "data/strdef_table.h"
#include "field/core/field_scene_ab.h"
#include "field/core/field_scene_rules.h"
#include "field/items/item_slots.h"
#include "field/messages/item_cells.h"
#include "field/messages/message_sending.h"
#include "field/social/quest_slots.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "field/windows/item_moves.h"
#include "scene/event_translator_state.h"
#include "ui/hotkey_rows.h"
#include "ui/item_rows.h"
#include "ui/row_parts.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/sgrid_box.h"
#include "ui/smessage_box.h"
#include "world/jhuman.h"

using namespace item_moves;

namespace {

using S = JFieldSceneAB;
using item_cells::IsItem;

constexpr int kPageSlots = 20;
constexpr int kColumns = 5;
constexpr int kFirstBagGrid = 29588;
constexpr int kLastPage = 3;
// Windows that take a pressed bag item, or keep the bag still.
constexpr int kWindow28800 = 28800;
constexpr int kShopSetupWindow = 9809;
constexpr int kPlayerTradeWindow = 9729;
constexpr int kTradeWindows[] = {9729, 9809};
constexpr int kRepairWindow = 29600;
constexpr int kSplitWindow = 28673;
constexpr int kRecipeWindow = 13201;
constexpr int kItemServiceWindow = 13057;
// Notices.
constexpr int kNoSaleKind = 71;
constexpr int kNoSaleText = 1937;
constexpr int kStaysInBagText = 1537;
constexpr int kStaysInBagByte = 1;
constexpr int kPartnerGuardText = 1966;
constexpr int kRepairWaitText = 366;
constexpr int kTargetWaitText = 292;
// The cursors of the two waits.
constexpr int kTargetCursor = 2;
constexpr int kRepairCursor = 6;
constexpr int kMountSkillText = 1861;
constexpr int kMountSkillZoneText = 1905;
constexpr int kCompanionBlockText = 2039;
constexpr int kConfirmText1 = 1604;
constexpr int kConfirmText2 = 1605;
// Two bag stacks merge while their counts stay within this.
constexpr int kMergeLimit = 256;
// Equipment slots and kinds of the double click.
constexpr int kEquipSlotMount = 6;
constexpr int kEquipSlotSeven = 7;
constexpr int kEquipSlotCompanion = 10;
constexpr int kEquipSlotAmmunition = 15;
constexpr int kMountKind = 1019;
// The right click's own prompts.
constexpr int kTargetItemKind = 203;
constexpr int kFirstRepairKind = 706;
constexpr int kLastRepairKind = 709;
constexpr int kKind712 = 712;
constexpr int kKind712LastLevel = 29;
constexpr int kQuestScrollKind = 711;
constexpr int kQuestBoxPurpose = 713;
constexpr int kQuestBoxCaption = 670;
constexpr int kLastQuest = 7167;
constexpr int kConfirmPurpose = 20192;
constexpr int kMountSkills[] = {6169, 7259};
constexpr int kRidingAbility = 262;
constexpr int kWarZone = 15;
constexpr int kZoneBlockedBuff = 356;
constexpr int kZoneBlockedItemKind = 41;
// What the pages show: the extension slots, the count text, the style of their cells, the kind
// that is counted apart, the hot-key bars whose item entries count the bag's items.
constexpr int kBagExtensionGrid = 29595;
constexpr int kBagCountText = 29594;
constexpr int kBagStyle = 1;
constexpr int kCountedKind = 233;
constexpr int kQuickSlotBars = 3;
constexpr int kHotKeyGrids[] = {8334, 8335, 18789, 26452};
constexpr int kHotKeyCells = 8;
// The character window's equipment grids start at this equipment slot.
constexpr int kFirstGridSlot = 2;
// What the Pran's presence shows: the controls hidden without one, those shown with one, and the
// button that is enabled only then.
constexpr int kPranOnlyControls[] = {8513, 8517, 8518, 25360};
constexpr int kPranShownControls[] = {25360, 8517};
constexpr int kPranButton = 4099;

// The trade partner in view with a nation while the own character has none: kind-71 items stay
// out of the offer.
bool PartnerRefusesKind71(S& s) {
    const JHuman* partner = g_sPendingPranId != 0 ? s.FindHumanById(g_sPendingPranId) : nullptr;
    return partner != nullptr && s.m_pMyHuman != nullptr && partner->m_cNation > 0 &&
           s.m_pMyHuman->m_cNation == 0;
}

// Whether a skill of the second buff list grants the ability as its first buff.
bool SecondBuffListHolds(const CharacterRecord& record, int nAbility) {
    return std::any_of(std::begin(record.sBuff2), std::end(record.sBuff2), [nAbility](int16_t sSkill) {
        const SkillRecord* skill = sSkill > 0 ? game_tables::FindSkill(sSkill) : nullptr;
        return skill != nullptr && skill->nBuffAbility[0] == nAbility;
    });
}

// Items the repair window lists: weapons and armour and the mount pieces, when they take repair.
bool RepairListed(const ItemRecord& item) {
    return item.byNoRefine == 0 && (item.sKind <= 7 || (item.sKind >= 1001 && item.sKind <= 1008));
}

// The equipment slot a double click puts the bag item into; -1 when it may not go (with the
// notice that says why).
int EquipSlotFor(S& s, int nKind) {
    const CharacterRecord& record = s.OwnRecord();
    const int mount = KindOf(&record.Equip[kEquipSlotMount]);
    const int ammunition = KindOf(&record.Equip[kEquipSlotAmmunition]);
    // A slot holds an item only with an id the tables hold (0 and -1 mark it empty).
    const bool ammunitionFree =
        !IsItem(record.Equip[kEquipSlotAmmunition].wItemId) || ammunition == 102 || ammunition == 103;
    // Riding shows only on a living character.
    const JHuman* own = s.m_pMyHuman;
    const bool mounted = own != nullptr && own->m_nHP > 0 && own->m_sMountIndex >= 0;
    int slot = -1;
    if (nKind == 50 || nKind == 52 || nKind == 102 || nKind == 103) slot = kEquipSlotAmmunition;
    if (nKind >= 0 && nKind <= 14) slot = nKind;
    if (nKind > 1000) slot = kEquipSlotMount;
    if (slot < 0) return -1;
    int refusal = 0;
    if (nKind == 7 && (mount == kMountKind || ammunition == 102)) refusal = 1813;
    if ((nKind == 50 || nKind == 52) && mount == kMountKind) refusal = 1863;
    if (nKind == 102 || nKind == 103) refusal = mount == kMountKind ? 0 : 1812;
    if (nKind == kMountKind) {
        if (IsItem(record.Equip[kEquipSlotSeven].wItemId))
            refusal = 1811;
        else if (!ammunitionFree)
            refusal = 1860;
        else if (mounted)
            refusal = 1862;
    } else if (slot == kEquipSlotMount && (ammunition == 102 || ammunition == 103)) {
        refusal = 1864;
    }
    if (refusal != 0) {
        s.ShowNoticeText(refusal);
        return -1;
    }
    return slot;
}

// ---- a click on a bag cell ----

// The clicked cell: its page grid, its bag slot and item, the icon on it and the cursor.
struct BagCell {
    S& s;
    SCursor* cursor;
    int gridId;
    int slot;
    ItemInstance& item;
    SListBoxIconItem* icon;
};

// A press with nothing dragged: the first row whose test holds takes it.
bool LinkKeyHeld(BagCell& c) {
    const SGridBox* grid = GridOf(c.s, c.gridId);
    return Modifier(kModifierCtrl) && grid != nullptr && grid->m_bSelectionMode == 0;
}

void LinkIntoChat(BagCell& c) {
    c.s.SendItemChat(kItemBag, c.slot);
}

// The shop setup, the trade and the repair window take a pressed item instead of a drag; an item
// that may not be sold (record byte 393) goes to neither of the first two.
bool ShopSetupShown(BagCell& c) {
    return c.s.IsControlShown(kShopSetupWindow);
}

void OfferToShop(BagCell& c) {
    const ItemRecord* definition = RecordOf(&c.item);
    if (definition == nullptr || definition->byField393 != 0) return;
    if (definition->byMoveValue == kStaysInBagByte)
        c.s.ShowNoticeText(kStaysInBagText);
    else if (definition->sKind == kNoSaleKind)
        c.s.ShowNoticeText(kNoSaleText);
    else if (!Locked(c.icon))
        c.s.AddItemToSaleList(c.slot);
}

bool TradeShown(BagCell& c) {
    return c.s.IsControlShown(kPlayerTradeWindow);
}

void OfferToTrade(BagCell& c) {
    const ItemRecord* definition = RecordOf(&c.item);
    if (definition == nullptr || definition->byField393 != 0) return;
    if (definition->sKind == kNoSaleKind && PartnerRefusesKind71(c.s)) {
        c.s.ShowNoticeText(kPartnerGuardText);
        return;
    }
    if (!Locked(c.icon)) c.s.AddItemToTrade(c.slot);
}

bool RepairShown(BagCell& c) {
    return c.s.IsControlShown(kRepairWindow);
}

void ListForRepair(BagCell& c) {
    const ItemRecord* definition = RecordOf(&c.item);
    if (definition != nullptr && !Locked(c.icon) && RepairListed(*definition))
        c.s.AddItemToRepairList(kItemBag, c.slot);
}

bool IconLocked(BagCell& c) {
    return Locked(c.icon);
}

void Ignore(BagCell&) {}

bool SplitKeyHeld(BagCell&) {
    return Modifier(kModifierShift);
}

void AskSplitOfStack(BagCell& c) {
    if (c.s.IsControlShown(kSplitWindow) || c.s.RefuseWhileTrading()) return;
    AskSplit(c.s, c.item, c.slot, kItemBag, BASE_CountEmptyInvenSlots(&c.s.OwnRecord()) > 0);
}

bool WaitsForTarget(BagCell& c) {
    return c.s.m_nIdentifyValues[0] >= 0;
}

void ApplyWaitingTarget(BagCell& c) {
    ApplyTargetItem(c.s, c.item, kItemBag, c.slot);
}

bool WaitsForRepair(BagCell& c) {
    return c.s.m_nPendingRepairSlot >= 0;
}

void AskRepair(BagCell& c) {
    c.s.AskRepairItem(kItemBag, c.slot, 0);
}

bool Always(BagCell&) {
    return true;
}

void StartDrag(BagCell& c) {
    c.cursor->SetDragIcon(c.icon);
}

struct PressRow {
    bool (*takes)(BagCell&);
    void (*run)(BagCell&);
};

constexpr PressRow kPressRows[] = {
    {LinkKeyHeld, LinkIntoChat},           // Ctrl in an ordinary grid: the item's link into the chat
    {ShopSetupShown, OfferToShop},         // the own shop being set up
    {TradeShown, OfferToTrade},            // the player trade
    {RepairShown, ListForRepair},          // the repair window
    {IconLocked, Ignore},                  // an icon a window holds
    {SplitKeyHeld, AskSplitOfStack},       // Shift: split the stack
    {WaitsForTarget, ApplyWaitingTarget},  // a kind-203 item waits for its target
    {WaitsForRepair, AskRepair},           // a repair item waits for the item it repairs
    {Always, StartDrag},                   // else the icon is picked up
};

void PickUp(BagCell& c) {
    if (c.icon == nullptr || c.cursor == nullptr) return;
    for (const PressRow& row : kPressRows) {
        if (row.takes(c)) {
            row.run(c);
            return;
        }
    }
}

// A release with something dragged: an item of the description window's cells comes back by the
// exchange; any other drag, past the refusals, merges two bag stacks of one item or moves.
void Drop(BagCell& c) {
    S& s = c.s;
    SCursor* cursor = c.cursor;
    if (cursor->m_nDragKind == 22) {
        SendExchange(kItemBag, kItemDescriptionGrid, c.slot, cursor->m_nDragSlot, OwnCharacterId);
        cursor->StopDragging();
        return;
    }
    if (s.RefuseWhileTrading() || cursor->m_nDragKind == 10 || s.RefuseWhileItemReserved()) return;
    const ItemInstance* source = DraggedItem(s, *cursor);
    const bool fromBag = cursor->m_nDragKind == kItemBag;
    if (!fromBag && (StaysInBag(source) || StaysInBag(&c.item))) {
        s.ShowNoticeText(kStaysInBagText);
        cursor->StopDragging();
        return;
    }
    const ItemRecord* kind = RecordOf(source);
    if (fromBag && source != nullptr && source != &c.item && kind != nullptr &&
        source->wItemId == c.item.wItemId && source->wCount + c.item.wCount <= kMergeLimit &&
        kind->sStackKind > 0 && kind->byNoRefine == 0) {
        MSG_MergeStacks msg{};
        msg.nSourceSlot = cursor->m_nDragSlot;
        msg.nDestSlot = c.slot;
        SendTypedRecord(msg, kMsgMergeStacks);
        cursor->StopDragging();
        return;
    }
    DropItemMove(s, *cursor, {kItemBag, static_cast<uint16_t>(c.slot)});
}

// A double click equips: into the slot the item's kind goes to, unless a rule of that slot or the
// item's use refuses it.
void Equip(BagCell& c) {
    S& s = c.s;
    if (s.IsControlShown(kTradeWindows[0]) || s.IsControlShown(kTradeWindows[1]) || !IsItem(c.item.wItemId))
        return;
    const ItemRecord* definition = RecordOf(&c.item);
    if (definition == nullptr) return;
    const int equipSlot = EquipSlotFor(s, definition->sKind);
    if (equipSlot < 0 || Locked(c.icon) || s.IsItemUseRefused(kItemBag, static_cast<int16_t>(c.slot)) != 0)
        return;
    if (equipSlot == kEquipSlotCompanion && s.m_nSlot10Block != 0) {
        s.ShowNoticeText(kCompanionBlockText);
        return;
    }
    if (SendItemMove(s, {kItemEquipment, static_cast<uint16_t>(equipSlot)},
                     {kItemBag, static_cast<uint16_t>(c.slot)}))
        s.m_dwLastEquipTime = GameTime();
    s.DropHeldIcon();
}

void Use(BagCell& c) {
    c.s.UseClickedBagItem(c.slot);
}

// The grid's last action, with whether something is dragged then.
struct ActionRow {
    int nAction;
    bool bDragging;
    void (*run)(BagCell&);
};

constexpr ActionRow kActionRows[] = {
    {kGridLeftDown, false, PickUp},
    {kGridLeftUp, true, Drop},
    {kGridDoubleClick, false, Equip},
    {kGridRightUp, false, Use},
};

// ---- a right click: the item's use ----

// The right-clicked item: its slot, its record and kind, and whether its first use asks first.
struct BagUse {
    S& s;
    int slot;
    const ItemInstance& item;
    const ItemRecord& definition;
    int kind;
    bool confirm;
};

bool IsTargetItem(const BagUse& u) {
    return u.kind == kTargetItemKind;
}

// A kind-203 item waits for the item it is applied to, under its own cursor: the next bag press
// applies it.
void WaitForTarget(const BagUse& u) {
    if (u.s.CheckSkillBlockedByState(0) == 0) return;
    u.s.m_nIdentifyValues[0] = u.slot;
    u.s.ShowNoticeText(kTargetWaitText);
    u.s.SetCursor(g_hCursors[kTargetCursor]);
}

bool IsRepairItem(const BagUse& u) {
    return u.kind >= kFirstRepairKind && u.kind <= kLastRepairKind;
}

// A repair item waits for the item it repairs, under the repair cursor: the next bag press asks
// about it.
void WaitForRepair(const BagUse& u) {
    if (u.s.CheckSkillBlockedByState(0) == 0) return;
    u.s.m_nPendingRepairSlot = u.slot;
    u.s.ShowNoticeText(kRepairWaitText);
    u.s.SetCursor(g_hCursors[kRepairCursor]);
}

bool IsKind712Item(const BagUse& u) {
    return u.kind == kKind712;
}

void AskKind712Item(const BagUse& u) {
    if (u.definition.nLevel > kKind712LastLevel) return;
    char name[kStrDefLength];
    GetItemDisplayName(u.item.wItemId, name, sizeof(name));
    control_events::OpenMessageBox(u.s, kKind712, name, StrDef(kQuestBoxCaption));
    if (u.s.m_pMessageBox != nullptr) u.s.m_pMessageBox->m_nValue = u.slot;
}

// A quest scroll, or any item while the quest box is open, shows the quest it names.
bool IsQuestScroll(const BagUse& u) {
    const SMessageBox* box = u.s.m_pMessageBox;
    const bool questBox = box != nullptr && box->m_bVisible != 0 && box->m_nPurpose == kQuestBoxPurpose;
    return u.kind == kQuestScrollKind || questBox;
}

void AskQuestScroll(const BagUse& u) {
    const int quest = u.definition.nLevel;
    if (quest < 1 || quest > kLastQuest) return;
    char name[kStrDefLength];
    quest_slots::QuestName(quest, name, sizeof(name));
    control_events::OpenMessageBox(u.s, u.kind, StrDef(kQuestBoxCaption), name);
    if (u.s.m_pMessageBox != nullptr) u.s.m_pMessageBox->m_nValue = u.slot;
    u.s.FillQuestPreview(quest);
    u.s.ShowQuestPreviewPanel(1);
}

// A recipe goes to the open recipe window instead of being used.
bool GoesToRecipeWindow(const BagUse& u) {
    return u.s.IsControlShown(kRecipeWindow) && BASE_FindRecipeIndex(u.item.wItemId) >= 0;
}

void PutInRecipeWindow(const BagUse& u) {
    if (u.s.IsControlShown(kItemServiceWindow)) u.s.CloseItemServiceWindow();
    if (u.s.OpenRecipeWindow(u.slot) != 0) u.s.RefreshInventorySlot(u.slot, kMarkCyan);
}

bool AsksFirst(const BagUse& u) {
    return u.confirm;
}

void AskConfirmation(const BagUse& u) {
    u.s.m_nItemUseSlot = u.slot;
    control_events::OpenMessageBox(u.s, kConfirmPurpose, StrDef(kConfirmText1), StrDef(kConfirmText2));
}

bool ShopShown(const BagUse& u) {
    return u.s.m_pShopWnd != nullptr && u.s.m_pShopWnd->m_bVisible != 0;
}

void OfferForSale(const BagUse& u) {
    u.s.AskSellPrice(u.slot);
}

bool AnyItem(const BagUse&) {
    return true;
}

void UseNow(const BagUse& u) {
    u.s.UseInventoryItem(u.slot, kItemBag);
}

struct UseRow {
    bool (*takes)(const BagUse&);
    void (*run)(const BagUse&);
};

constexpr UseRow kUseRows[] = {
    {IsTargetItem, WaitForTarget},            // kind 203: wait for the item it is applied to
    {IsRepairItem, WaitForRepair},            // kinds 706-709: wait for the item to repair
    {IsKind712Item, AskKind712Item},          // kind 712: the box with the item's name
    {IsQuestScroll, AskQuestScroll},          // kind 711 or the quest box open: the quest's box
    {GoesToRecipeWindow, PutInRecipeWindow},  // a recipe while the recipe window is open
    {AsksFirst, AskConfirmation},             // the first use of an item that asks
    {ShopShown, OfferForSale},                // the shop open: offered for sale
    {AnyItem, UseNow},                        // else used at once
};

// Items that cast a riding skill: refused on a mount, and in the war zone under a blocking buff or
// with a blocking item in the bag.
bool RidingSkillRefused(S& s, const ItemRecord& definition) {
    if (std::find(std::begin(kMountSkills), std::end(kMountSkills), definition.nLevel) ==
        std::end(kMountSkills))
        return false;
    const SkillRecord* skill = game_tables::FindSkill(definition.nLevel);
    if (KindOf(&s.OwnRecord().Equip[kEquipSlotMount]) == kMountKind && skill != nullptr &&
        skill->nBuffAbility[0] == kRidingAbility) {
        s.ShowNoticeText(kMountSkillText);
        return true;
    }
    if (CurrentChannelIndex == kWarZone &&
        (SecondBuffListHolds(s.OwnRecord(), kZoneBlockedBuff) ||
         BASE_CountInvenItemsOfKind(&s.OwnRecord(), kZoneBlockedItemKind) > 0)) {
        s.ShowNoticeText(kMountSkillZoneText);
        return true;
    }
    return false;
}

// ---- what the pages show ----

SGridBox* BagPageGrid(S& s, int nSlot) {
    if (nSlot < 0 || nSlot >= kBagSlotCount) return nullptr;
    return GridOf(s, kFirstBagGrid + nSlot / kPageSlots);
}

SListBoxIconItem* BagIcon(S& s, int nSlot) {
    SGridBox* grid = BagPageGrid(s, nSlot);
    if (grid == nullptr) return nullptr;
    return dynamic_cast<SListBoxIconItem*>(
        grid->GetIconAt(nSlot % kColumns, (nSlot % kPageSlots) / kColumns));
}

int KindOfId(int nItemId) {
    const ItemRecord* item = game_tables::FindItem(nItemId);
    return item != nullptr ? item->sKind : -1;
}

// The item of a filter check: kind, grade and upgrade level of the icon's bag item.
bool MatchesFilter(int nMode, const int32_t (&filter)[10], const ItemRecord& item) {
    const int kind = item.sKind;
    const int grade = item.cSecondGrade;
    if (nMode == 1) {
        return kind == filter[1] || (kind == filter[2] && grade == filter[9]) ||
               (kind == filter[3] && grade == filter[9]);
    }
    return (kind == filter[1] && grade == filter[9] && item.nField444 > 9) ||
           (kind == filter[2] && grade == filter[9]);
}

}  // namespace

int JFieldSceneAB::OnInventorySlotClick(int nPage, int nCell) {
    if (RefuseWhileMenuLocked()) return 1;
    if (IsControlShown(kWindow28800) || m_dwItemWnd28999ResultTime != 0 || nPage < 0 || nPage > kLastPage)
        return 1;
    SCursor* cursor = CursorOf(*this);
    if (nCell < 0 || nCell >= kPageSlots) {
        if (nCell >= kPageSlots) DropHeldIcon();
        return 1;
    }
    const int gridId = kFirstBagGrid + nPage;
    const int slot = nPage * kPageSlots + nCell;
    BagCell cell{*this, cursor, gridId, slot, OwnRecord().Bag[slot], IconOf(*this, gridId, nCell)};
    const int action = LastAction(*this, gridId);
    for (const ActionRow& row : kActionRows) {
        if (row.nAction == action && row.bDragging == Dragging(cursor)) {
            row.run(cell);
            break;
        }
    }
    return 1;
}

// A right click on a bag item: a target or confirmation first where the item asks for one, an
// offer to the open shop, else the use.
void JFieldSceneAB::UseClickedBagItem(int nSlot) {
    if (nSlot < 0 || nSlot >= kBagSlotCount || !IsItem(OwnRecord().Bag[nSlot].wItemId)) return;
    const ItemInstance& item = OwnRecord().Bag[nSlot];
    const ItemRecord* definition = RecordOf(&item);
    if (definition == nullptr) return;
    const int kind = definition->sKind;
    const bool unused = kind == 9 ? FieldAt<uint16_t>(item, 18) == 0 : item.dwCount == 0;
    bool confirm = unused && definition->byField460 != 0;
    if (g_nEdition == 7 && kind >= 217 && kind <= 219) confirm = definition->byField460 != 0;
    if (RidingSkillRefused(*this, *definition)) return;
    const BagUse use{*this, nSlot, item, *definition, kind, confirm};
    for (const UseRow& row : kUseRows) {
        if (row.takes(use)) {
            row.run(use);
            return;
        }
    }
}

// ---- the pages' icons, the extension slots and the count ----

void JFieldSceneAB::RefreshEquipmentSlots() {
    const CharacterRecord& record = OwnRecord();
    for (int grid = 0; grid < static_cast<int>(std::size(m_pCharacterSlots)); ++grid) {
        const int slot = kFirstGridSlot + grid;
        item_cells::ClearGrid(m_pCharacterSlots[grid]);
        if (IsItem(record.Equip[slot].wItemId))
            item_cells::PutItemCell(m_pCharacterSlots[grid], 0, 0, record.Equip, slot, kContainerEquipment);
    }
}

void JFieldSceneAB::RefreshInventoryGrid() {
    CharacterRecord& record = OwnRecord();
    for (int page = 0; page < kBagPageCount; ++page)
        item_cells::ClearGrid(GridOf(*this, kFirstBagGrid + page));
    m_nBagItemCount = 0;
    m_byKind233Count = 0;
    for (int slot = 0; slot < kBagSlotCount; ++slot) {
        SGridBox* grid = GridOf(*this, kFirstBagGrid + slot / kPageSlots);
        if (grid == nullptr || !IsItem(record.Bag[slot].wItemId)) continue;
        item_cells::PutItemCell(grid, slot % kColumns, (slot % kPageSlots) / kColumns, record.Bag, slot,
                                kContainerBag);
        ++m_nBagItemCount;
        if (field_rules::ItemKind(record.Bag[slot].wItemId) == kCountedKind) ++m_byKind233Count;
    }
    RefreshQuickSlotItemCounts(kQuickSlotBars);

    SControl* extensions = ControlById(kBagExtensionGrid);
    item_cells::ClearGrid(extensions);
    m_nOpenBagPages = 0;
    for (int page = 0; page < kBagPageCount; ++page) {
        if (!IsItem(record.BagPage[page].wItemId)) {
            item_cells::PutPlaceholderCell(extensions, page, 0, kBagStyle, kMarkDark);
            continue;
        }
        if (SListBoxIconItem* icon =
                item_cells::PutItemCell(extensions, page, 0, record.BagPage, page, kBagStyle))
            icon->m_sSlotIndex = static_cast<int16_t>(kBagSlotCount + page);
        ++m_nOpenBagPages;
    }

    const bool pran = record.Equip[kEquipSlotPran].wItemId != 0;
    if (!pran) {
        for (int id : kPranOnlyControls) field_ui::Hide(ControlById(id));
    } else {
        for (int id : kPranShownControls) field_ui::Show(ControlById(id), 1);
    }
    if (SControl* button = ControlById(kPranButton)) button->Enable(pran ? 1 : 0);

    char text[32];
    std::snprintf(text, sizeof(text), "%d/%d", m_nBagItemCount, kPageSlots * m_nOpenBagPages);
    control_events::SetTextOf(*this, kBagCountText, text);
    RefreshMoneyLabels();
}

void JFieldSceneAB::ResetInventoryIconStates() {
    const CharacterRecord& record = OwnRecord();
    for (int slot = 0; slot < kBagSlotCount; ++slot) {
        if (!IsItem(record.Bag[slot].wItemId)) continue;
        SListBoxIconItem* icon = BagIcon(*this, slot);
        if (icon == nullptr) continue;
        icon->m_byMark = kMarkNone;
        icon->UpdateUsable(nullptr);
    }
    const int marked = m_nOptionChangeMarkedSlot;
    if (marked >= 0 && marked < kBagSlotCount && IsItem(record.Bag[marked].wItemId)) {
        if (SListBoxIconItem* icon = BagIcon(*this, marked)) icon->m_byMark = kMarkCyan;
    }
}

// ---- the dimming by a window's filter, the marks and the counts ----

int JFieldSceneAB::HighlightInventoryItems(int nMode, const uint8_t* pFilter) {
    if (pFilter != nullptr) std::memcpy(m_nHighlightFilter, pFilter, sizeof(m_nHighlightFilter));
    if (nMode == 0) {
        std::memset(m_nHighlightFilter, 0, sizeof(m_nHighlightFilter));
        ClearInventoryHighlight();
        return 1;
    }
    if (nMode != 1 && nMode != 2) return 1;
    m_bBagHighlight = 1;
    const CharacterRecord& record = OwnRecord();
    for (int slot = 0; slot < kBagSlotCount; ++slot) {
        SListBoxIconItem* icon = BagIcon(*this, slot);
        if (icon == nullptr || icon->m_byMark != kMarkNone) continue;
        icon->m_byMark = kMarkDark;
        const ItemRecord* item = game_tables::FindItem(record.Bag[slot].wItemId);
        if (item != nullptr && MatchesFilter(nMode, m_nHighlightFilter, *item)) icon->m_byMark = kMarkNone;
    }
    return 1;
}

void JFieldSceneAB::ClearInventoryHighlight() {
    m_bBagHighlight = 0;
    for (int slot = 0; slot < kBagSlotCount; ++slot) {
        if (SListBoxIconItem* icon = BagIcon(*this, slot)) icon->m_byMark = kMarkNone;
    }
}

void JFieldSceneAB::HighlightItemsById(int nItemId, int nState) {
    if (m_bBagHighlight != 0 && nState == 0) return;
    const CharacterRecord& record = OwnRecord();
    for (int slot = 0; slot < kBagSlotCount; ++slot) {
        if (!IsItem(record.BagPage[slot / kPageSlots].wItemId) || record.Bag[slot].wItemId != nItemId)
            continue;
        if (SListBoxIconItem* icon = BagIcon(*this, slot)) icon->m_byMark = static_cast<uint8_t>(nState);
    }
}

int JFieldSceneAB::RefreshInventorySlot(int nSlot, int nFlag) {
    if (m_bBagHighlight != 0 && nFlag == 0) return 1;
    if (nSlot < 0 || nSlot >= kBagSlotCount || !IsItem(OwnRecord().Bag[nSlot].wItemId)) return 0;
    if (SListBoxIconItem* icon = BagIcon(*this, nSlot)) icon->m_byMark = static_cast<uint8_t>(nFlag);
    return 1;
}

void JFieldSceneAB::UpdateInventoryCounts(int nSlot, int nState) {
    CharacterRecord& record = OwnRecord();
    if (SGridBox* grid = BagPageGrid(*this, nSlot)) {
        const int column = nSlot % kColumns;
        const int row = (nSlot % kPageSlots) / kColumns;
        if (auto* old = dynamic_cast<SListBoxIconItem*>(grid->GetIconAt(column, row))) {
            if (m_nBagItemCount > 0) --m_nBagItemCount;
            if (KindOfId(old->m_sItemId) == kCountedKind && m_byKind233Count > 0) --m_byKind233Count;
        }
        if (SListBoxIconItem* icon =
                item_cells::PutItemCell(grid, column, row, record.Bag, nSlot, kBagStyle)) {
            icon->m_byMark = static_cast<uint8_t>(nState);
            ++m_nBagItemCount;
            if (KindOfId(record.Bag[nSlot].wItemId) == kCountedKind) ++m_byKind233Count;
        }
    } else if (nSlot >= kBagSlotCount && nSlot < kBagSlotsWithPages) {
        const int page = nSlot - kBagSlotCount;
        if (SListBoxIconItem* icon = item_cells::PutItemCell(ControlById(kBagExtensionGrid), page, 0,
                                                             record.BagPage, page, kBagStyle))
            icon->m_sSlotIndex = static_cast<int16_t>(nSlot);
    }
    m_nOpenBagPages = 0;
    for (const ItemInstance& page : record.BagPage) m_nOpenBagPages += IsItem(page.wItemId) ? 1 : 0;
    char text[32];
    std::snprintf(text, sizeof(text), "%d/%d", m_nBagItemCount, kPageSlots * m_nOpenBagPages);
    control_events::SetTextOf(*this, kBagCountText, text);
    RefreshQuickSlotItemCounts(static_cast<int>(std::size(kHotKeyGrids)));
}

// The bars' item entries show how many the bag still holds.
void JFieldSceneAB::RefreshQuickSlotItemCounts(int nBars) {
    const CharacterRecord& record = OwnRecord();
    char text[32];
    for (int bar = 0; bar < nBars && bar < static_cast<int>(std::size(kHotKeyGrids)); ++bar) {
        SGridBox* grid = GridOf(*this, kHotKeyGrids[bar]);
        if (grid == nullptr) continue;
        for (int cell = 0; cell < kHotKeyCells; ++cell) {
            auto* key = dynamic_cast<SListBoxHotKeyItem*>(grid->GetIconAt(cell, 0));
            if (key == nullptr || (key->m_dwKind != kHotKeyBagItem && key->m_dwKind != kHotKeyItem)) continue;
            // An item entry names its item; a bag entry a special list's item or a bag slot.
            int itemId = static_cast<int>(std::min<uint32_t>(key->m_dwId, INT32_MAX));
            if (key->m_dwId >= kFirstSpecialEntry && key->m_dwId < kSpecialEntryEnd)
                itemId = SpecialEntryItem(key->m_dwId);
            else if (key->m_dwKind == kHotKeyBagItem)
                itemId = key->m_dwId < kBagSlotCount ? record.Bag[key->m_dwId].wItemId : 0;
            int count = BASE_CountItemInInven(&record, itemId);
            if (key->m_pFrame != nullptr) key->m_pFrame->SetFrame(count == 0 ? 2 : 0);
            if (key->m_pCount == nullptr) continue;
            const int kind = KindOfId(itemId);
            const ItemInstance& ammunition = record.Equip[kEquipSlotAmmunition];
            if ((kind == 102 || kind == 103) && ammunition.wItemId == itemId) count += ammunition.wCount;
            std::snprintf(text, sizeof(text), "%d", count);
            key->m_pCount->SetText(text);
        }
    }
}
