// Item moves between the grids: a left press picks a cell's icon up into the cursor, a release over
// another grid's cell turns the drop into a request (move, exchange, hot-key slot). The client
// changes no slot itself: the server's slot messages do. Here are the storage, the Pran's bag, the
// stored Prans, the description window's cells, the hot-key bars and the skill lists (the bag's
// pages are the bag window's), the refusals they share and the check that keeps pointless or
// refused moves from being sent.
#include <algorithm>
#include <cstdint>
#include <cstring>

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
#include "data/object_manager_state.h"
#include "data/skill_record.h"
#include "data/skill_sets.h"
#include "data/strdef_table.h"
#include "field/combat/combat_requests.h"
#include "field/core/field_scene.h"
#include "field/core/field_scene_rules.h"
#include "field/items/item_slots.h"
#include "field/messages/message_sending.h"
#include "field/social/quest_slots.h"
#include "field/windows/control_events.h"
#include "field/windows/item_moves.h"
#include "scene/event_translator_state.h"
#include "ui/hotkey_rows.h"
#include "ui/item_rows.h"
#include "ui/row_parts.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "world/jhuman.h"

using namespace item_moves;

namespace {

using S = JFieldSceneAB;

constexpr int kPageSlots = 20;
constexpr int kFirstStorageGrid = 9220;
constexpr int kPranBagGrids[] = {15143, 15144};
constexpr int kStoredPranGrids[] = {14852, 14853};
constexpr int kDescriptionWindow = 11953;
constexpr int kDescriptionGrid = 11960;
constexpr int kHotKeyBarGrids[] = {8334, 8335, 18789};
constexpr int kPranQuickBar = 25364;
constexpr int kTradeWindows[] = {9729, 9809};
constexpr int kFishingGauge = 22016;
// The description window's page whose grid trades items.
constexpr int kDescriptionTradePage = 5;
constexpr int kMenuLockText = 2130;
constexpr int kTradeOpenText = 2289;
constexpr int kStaysInBagText = 1537;
constexpr int kStaysInBagByte = 1;
constexpr int kDescriptionCells = 5;
constexpr int kLockedDescriptionIcon = 5790;
constexpr int kHotKeySlotsPerBar = 8;
constexpr int kHotKeySlots = 32;
constexpr int kServerHotKeySlots = 24;
constexpr int kFirstPranSkill = 5761;
constexpr uint32_t kPranBarKind = 3;
constexpr int kPranSkillBases[] = {5761, 5861, 5961};
constexpr int kSplitCaptionA = 219;
constexpr int kSplitCaptionB = 218;
constexpr int kSplitDigits = 4;
constexpr int kTargetItemKind = 203;
constexpr int kTargetAbility = 39;
constexpr int kTargetActionLength = 5000;
constexpr int kNoTargetText = 289;
constexpr int kNormalCursor = 0;
constexpr int kMountKind = 1019;
constexpr int kBlockedAbilities[] = {140, 141};
constexpr int kPranSplitWindows[] = {20784, 28673, 27008};
constexpr uint8_t kNoMailAttachment = 255;

}  // namespace

namespace item_moves {

const ItemRecord* RecordOf(const ItemInstance* pItem) {
    return pItem != nullptr ? game_tables::FindItem(pItem->wItemId) : nullptr;
}

// Returns 0 when there is no item or no record, but 0 is also a kind that EquipSlotFor maps to
// slot 0. Where that difference matters, test RecordOf first, as the double click on the bag does.
int KindOf(const ItemInstance* pItem) {
    const ItemRecord* item = RecordOf(pItem);
    return item != nullptr ? item->sKind : 0;
}

SCursor* CursorOf(S& s) {
    return s.m_pControlContainer != nullptr ? s.m_pControlContainer->m_pCursor : nullptr;
}

// A null cursor counts as not dragging. A test for "no drag" therefore does not prove that a
// cursor exists, and the press branches check the pointer again before they start a drag.
bool Dragging(const SCursor* pCursor) {
    return pCursor != nullptr && pCursor->m_nDragKind != kDragNothing;
}

SGridBox* GridOf(S& s, int nId) {
    return dynamic_cast<SGridBox*>(s.ControlById(nId));
}

int LastAction(S& s, int nGridId) {
    const SGridBox* grid = GridOf(s, nGridId);
    return grid != nullptr ? grid->m_nLastAction : 0;
}

// Turns a running cell number into column and row by the grid's own column count. With 5 columns,
// cell 13 is column 3, row 2. A missing grid or an index outside the limit gives null. The grid
// must have at least one column, because the count is used as a divisor.
SListBoxItem* CellOf(S& s, int nGridId, int nCell) {
    SGridBox* grid = GridOf(s, nGridId);
    if (grid == nullptr || nCell < 0 || nCell >= kGridCellLimit) return nullptr;
    return grid->GetIconAt(nCell % grid->m_nColumns, nCell / grid->m_nColumns);
}

SListBoxIconItem* IconOf(S& s, int nGridId, int nCell) {
    return dynamic_cast<SListBoxIconItem*>(CellOf(s, nGridId, nCell));
}

// An icon a window has taken (offered in a trade, chosen as material).
bool Locked(const SListBoxIconItem* pIcon) {
    return pIcon != nullptr && pIcon->m_byMark != kMarkNone && pIcon->m_byMark != kMarkDark;
}

bool Modifier(int nModifier) {
    return g_pEventTranslator != nullptr && g_pEventTranslator->m_nModifier == nModifier;
}

// The slot an item reference names; null for a container or slot outside the tables.
ItemInstance* Resolve(S& s, ItemSlotRef ref) {
    if (g_pObjectManager == nullptr) return nullptr;
    CharacterRecord& record = s.OwnRecord();
    PranRecord& pran = g_pObjectManager->m_PranRecord;
    const int slot = ref.wSlot;
    switch (ref.wContainer) {
        case kItemEquipment:
            return slot < kEquipSlotCount ? &record.Equip[slot] : nullptr;
        case kItemBag:
            return BagSlot(record, slot);
        case kItemStorage:
            return slot < kStorageSlotCount ? &g_pObjectManager->m_Storage[slot] : nullptr;
        case kItemGuildStorage:
            return slot < kGuildStorageSlotCount ? &g_pObjectManager->m_GuildStorage[slot] : nullptr;
        case kItemPranEquipment:
            return slot < kPranEquipSlotCount ? &pran.Equip[slot] : nullptr;
        case kItemPranBag:
            return PranBagSlot(pran, slot);
        default:
            return nullptr;
    }
}

// The dragged item as a drop reads it: the container's own slots only (equipment also when it may
// be touched now); null for any other drag.
ItemInstance* DraggedItem(S& s, const SCursor& cursor) {
    const int slot = cursor.m_nDragSlot;
    int limit = 0;
    switch (cursor.m_nDragKind) {
        case kItemEquipment:
            // The range is tested first because the slot is handed on to IsItemUseRefused.
            if (slot < 0 || slot >= kEquipSlotCount || s.IsItemUseRefused(kItemEquipment, slot) != 0)
                return nullptr;
            limit = kEquipSlotCount;
            break;
        case kItemBag:
            limit = kBagSlotCount;
            break;
        case kItemStorage:
            // The two stored Prans sit in the storage array directly from kStoredPranSlot on, so a
            // drag out of their cells arrives as a storage drag and must pass this limit.
            limit = kStoredPranSlot + 2;
            break;
        case kItemPranEquipment:
            limit = kPranEquipSlotCount;
            break;
        case kItemPranBag:
            limit = kPranBagSlotsWithPages;
            break;
        default:
            return nullptr;
    }
    if (slot < 0 || slot >= limit) return nullptr;
    return Resolve(s, {static_cast<uint16_t>(cursor.m_nDragKind), static_cast<uint16_t>(slot)});
}

// An empty reference or an item without a record counts as free to move, so callers can pass the
// result of DraggedItem or Resolve without a null test.
bool StaysInBag(const ItemInstance* pItem) {
    const ItemRecord* item = RecordOf(pItem);
    return item != nullptr && item->byMoveValue == kStaysInBagByte;
}

void SendExchange(int nDest, int nSource, int nDestSlot, int nSourceSlot, int nSender) {
    MSG_ExchangeMove msg{};
    msg.Header.Size = sizeof(msg);
    msg.Header.SenderId = static_cast<uint16_t>(nSender);
    msg.Header.Type = kMsgExchangeMove;
    msg.byDestContainer = static_cast<uint8_t>(nDest);
    msg.bySourceContainer = static_cast<uint8_t>(nSource);
    msg.sDestSlot = static_cast<int16_t>(nDestSlot);
    msg.sSourceSlot = static_cast<int16_t>(nSourceSlot);
    SendRecord(msg);
}

// A drop of another container's item onto the slot, after the shared refusals; the drag ends.
void DropItemMove(S& s, SCursor& cursor, ItemSlotRef dest) {
    const ItemSlotRef from{static_cast<uint16_t>(cursor.m_nDragKind),
                           static_cast<uint16_t>(cursor.m_nDragSlot)};
    if (SendItemMove(s, dest, from) && from.wContainer == kItemEquipment) s.m_dwLastEquipTime = GameTime();
    cursor.StopDragging();
}

// The amount dialog of a split: at most the count less one, and less than the largest stack.
void AskSplit(S& s, const ItemInstance& item, int nSlot, int nContainer, bool bHasRoom) {
    const ItemRecord* record = RecordOf(&item);
    if (record == nullptr || record->sStackKind <= 0 || item.wCount <= 1 || !bHasRoom) return;
    // One piece has to stay behind and the new stack must remain below a full one. A count of 10
    // with a largest stack of 250 allows 9; the same count with a largest stack of 5 allows 4.
    // Counts of 0 and 1 were turned away above, so the first term is at least 1.
    const int bound = std::min(item.wCount - 1, record->sMaxStack - 1);
    s.OpenAmountDialog(kMsgSplitStack, kSplitCaptionA, kSplitCaptionB, kSplitDigits, bound);
    s.m_AmountDialog.nArg1 = nSlot;
    s.m_AmountDialog.nArg2 = nContainer;
}

// The waiting kind-203 item is applied to the clicked item: the cursor turns normal again; an item
// that takes it starts the timed action and is kept as the target (the action's end sends both
// slots), any other ends the wait with a notice.
void ApplyTargetItem(S& s, const ItemInstance& item, int nContainer, int nSlot) {
    s.SetCursor(g_hCursors[kNormalCursor]);
    if (BASE_GetItemAbility(&item, kTargetAbility, 0, 0, 0) != 0) {
        s.StartTimedAction(kTargetItemKind, kTargetActionLength, nContainer, item.wItemId);
        s.m_nIdentifyValues[1] = nSlot;
        return;
    }
    s.ShowNoticeText(kNoTargetText);
    s.m_nIdentifyValues[0] = -1;
}

}  // namespace item_moves

namespace {

// The destination comes first and the source second, here and in SendItemMove. Both have the same
// type, so the compiler does not notice when they are swapped. The braces zero the fields that are
// not set below.
MSG_ItemMove MoveRequest(ItemSlotRef dest, ItemSlotRef source) {
    MSG_ItemMove msg{};
    msg.Header.Size = sizeof(msg);
    msg.Header.SenderId = static_cast<uint16_t>(OwnCharacterId);
    msg.Header.Type = kMsgMoveItem;
    msg.Dest = dest;
    msg.Source = source;
    return msg;
}

void SendHotKeySlot(int nSlot, int nKind, int nId) {
    MSG_HotKeySlot msg{};
    msg.nSlot = nSlot;
    msg.nKind = nKind;
    msg.nId = nId;
    SendTypedRecord(msg, kMsgHotkeySlot);
}

// The buffer is one byte longer than the record's field, which leaves room for the terminator when
// the name fills the field completely.
void OwnName(S& s, char (&szName)[sizeof(CharacterRecord::szName) + 1]) {
    CopyField(szName, sizeof(szName), s.OwnRecord().szName, sizeof(s.OwnRecord().szName));
}

// A dragged hot-key cell dropped on another bar slot: the source slot first takes the word the
// destination held (the server's words by request, the skill set's locally), then the destination
// the dragged word.
void SwapHotKeys(S& s, const SCursor& cursor, int nDest) {
    s.StopSkillCast(1);
    const int source = cursor.m_sDragCell;
    if (source >= 0 && source < kHotKeySlots) {
        const uint32_t word = OwnBarWord(nDest);
        if (source < kServerHotKeySlots) {
            SendHotKeySlot(source, HotKeySlotKind(word), HotKeySlotId(word));
        } else if (EventTranslatorState* input = g_pEventTranslator) {
            char name[sizeof(CharacterRecord::szName) + 1];
            OwnName(s, name);
            const int set = input->FindSkillSet(name);
            if (set >= 0 && set < static_cast<int>(input->m_SkillSets.size())) {
                input->m_SkillSets[set].dwSlot[source - kServerHotKeySlots] = word;
                g_bHotKeysChanged = 1;
            }
            s.RefreshHotKeyBars(source);
        }
    }
    const auto dragged = static_cast<uint32_t>(cursor.m_nDragSlot);
    SendHotKeySlot(nDest, HotKeySlotKind(dragged), HotKeySlotId(dragged));
}

// While the own character is busy or an own ability keeps skills still, no skill is dragged.
bool SkillDragBlocked(S& s) {
    // Without the object manager there is no Pran record for the ability total below, so the
    // answer is "blocked".
    if (g_pObjectManager == nullptr) return true;
    if (s.m_pMyHuman != nullptr && s.m_pMyHuman->m_bBusy.load(std::memory_order_acquire) != 0) return true;
    for (int ability : kBlockedAbilities) {
        if (BASE_GetTotalAbility(&s.OwnRecord(), &g_pObjectManager->m_PranRecord, ability,
                                 s.m_EquippedSets) != 0)
            return true;
    }
    return false;
}

}  // namespace

bool SendItemMove(JFieldSceneAB& s, ItemSlotRef dest, ItemSlotRef source) {
    MSG_ItemMove msg = MoveRequest(dest, source);
    if (s.CanCombineItemSlots(reinterpret_cast<const char*>(&msg)) != 0) return false;
    SendTypedRecord(msg, kMsgMoveItem);
    return true;
}

// ---- the shared refusals ----

int JFieldSceneAB::RefuseWhileMenuLocked() {
    if (m_bActionLockBuff == 0) return 0;
    ShowNoticeText(kMenuLockText);
    return 1;
}

// Ends the drag itself, so the drop branches return at once after it without calling StopDragging.
int JFieldSceneAB::RefuseWhileTrading() {
    if (!std::any_of(std::begin(kTradeWindows), std::end(kTradeWindows),
                     [this](int id) { return IsControlShown(id); }))
        return 0;
    DropHeldIcon();
    ShowNoticeText(kTradeOpenText);
    return 1;
}

// A bag item placed in a work window stays reserved for that work until it ends or the window
// closes. The crafting and personal-shop works keep no such slot.
int JFieldSceneAB::IsWorkSlotInUse(int nWork) {
    // Free work slots hold a negative number. Zero is the first bag slot and counts as taken.
    const auto taken = [](int32_t nSlot) { return nSlot >= 0; };
    switch (nWork) {
        case kWorkItemProcessing:
            return std::any_of(std::begin(m_nProcessSlot), std::end(m_nProcessSlot), taken) ? 1 : 0;
        case kWork13233:
            return taken(m_nWnd13233Work) ? 1 : 0;
        case kWork13233Second:
            return taken(m_nItemWorkBagSlot) ? 1 : 0;
        case kWork26113:
            return taken(m_nWnd26113Work) ? 1 : 0;
        case kWork26417:
            return taken(m_nTypeChangeSlot) ? 1 : 0;
        case kWorkMailAttachment:
            return std::any_of(std::begin(m_MailComposeSlots), std::end(m_MailComposeSlots),
                               [](uint8_t bySlot) { return bySlot != kNoMailAttachment; })
                       ? 1
                       : 0;
        default:
            return 0;
    }
}

int JFieldSceneAB::RefuseWhileItemReserved() {
    // The order decides which notice appears when several works hold an item, as the first match
    // returns. kWork13233Second and the mail attachment are not in the table, so by themselves
    // they do not stop a drop through this check.
    const struct {
        int nWork;
        int nText;
    } works[] = {{kWorkItemProcessing, 1014}, {kWork13233, 1014}, {kWork26113, 2077}, {kWork26417, 2078}};
    for (const auto& work : works) {
        if (IsWorkSlotInUse(work.nWork)) {
            ShowNoticeText(work.nText);
            DropHeldIcon();
            return 1;
        }
    }
    return 0;
}

// ---- whether a move is worth sending ----

int JFieldSceneAB::CanCombineItemSlots(const char* pMsg) {
    if (pMsg == nullptr) return 1;
    // The argument is raw bytes and must point to at least a whole MSG_ItemMove. Copying it makes
    // the alignment of the caller's buffer irrelevant.
    MSG_ItemMove msg;
    std::memcpy(&msg, pMsg, sizeof(msg));
    if (msg.Dest == msg.Source) return 1;
    const ItemInstance* dest = Resolve(*this, msg.Dest);
    const ItemInstance* source = Resolve(*this, msg.Source);
    // A container or slot that this code cannot look up is no reason to hold the request back; the
    // decision is left to the server.
    if (dest == nullptr || source == nullptr) return 0;
    if (dest == source) return 1;
    const int s = KindOf(source);
    const int d = KindOf(dest);
    // A move that touches the fishing rod (or its bait) ends a running fishing prompt first.
    if (s == kMountKind || d == kMountKind || s == 102 || s == 103) {
        // A running swing, reel or recast wait, or a visible gauge, is enough to end the attempt.
        // With none of them, moving kind 1019 just clears the cast cursor, and kinds 102 and 103
        // leave it as it is. This runs before the refusals below, so a move that is then held back
        // has still ended the fishing.
        const SControl* gauge = ControlById(kFishingGauge);
        if (m_dwFishSwingStart != 0 || m_dwFishReelStart != 0 || m_dwFishRecastWait != 0 ||
            (gauge != nullptr && gauge->m_bVisible != 0))
            EndFishingAttempt(GameTime());
        else if (s == kMountKind || d == kMountKind)
            m_bFishCastCursor = 0;
    }
    // Kind 1019 dropped on an item of kind 1000 or above needs at least one empty bag slot, else a
    // notice is shown and nothing is sent.
    if (s == kMountKind && d > 999 && BASE_CountEmptyInvenSlots(&OwnRecord()) < 1) {
        ShowNoticeText(998);
        return 1;
    }
    // With one side empty there is nothing to exchange or compare, so the move is worth sending.
    // The tests below may rely on two real items.
    if (dest->wItemId == 0 || source->wItemId == 0) return 0;
    // Dropping worn Pran equipment on an occupied cell is an exchange, and it would bring the
    // other item into the equipment slot. Another kind does not belong there, so a kind 20 dropped
    // on a kind 21 is not sent.
    if (s >= 19 && s <= 23 && msg.Source.wContainer == kItemPranEquipment &&
        msg.Dest.wContainer == kItemPranBag && s != d)
        return 1;
    // The same rule for the character's own equipment, kinds 2 to 14: kind 3 on a kind 4 stops
    // here, kind 3 on another kind 3 goes on to the comparison below. Kinds 0 and 1 are not
    // covered.
    if (s >= 2 && s <= 14 && msg.Source.wContainer == kItemEquipment && msg.Dest.wContainer == kItemBag &&
        s != d)
        return 1;
    const ItemRecord* sourceItem = RecordOf(source);
    const ItemRecord* destItem = RecordOf(dest);
    // What remains is the search for two equal items, whose exchange would change nothing. Any
    // difference in id, appearance or kind, or an item with byNoRefine at 0, makes the move worth
    // sending.
    if (source->wItemId != dest->wItemId || source->wAppearanceId != dest->wAppearanceId ||
        sourceItem == nullptr || destItem == nullptr || sourceItem->byNoRefine == 0 ||
        destItem->byNoRefine == 0 || s != d)
        return 0;
    const bool sameOptions = FieldAt<uint32_t>(*source, 8) == FieldAt<uint32_t>(*dest, 8);
    // Kind 9 compares all four bytes at offset 12 and the refine value as well. For the other
    // kinds just the two bytes at offset 12 count, so a difference in the next two does not make
    // the move worth sending.
    if (s == 9)
        return sameOptions && FieldAt<uint32_t>(*source, 12) == FieldAt<uint32_t>(*dest, 12) &&
                       source->byRefine == dest->byRefine
                   ? 1
                   : 0;
    return sameOptions && FieldAt<uint16_t>(*source, 12) == FieldAt<uint16_t>(*dest, 12) ? 1 : 0;
}

// ---- storage, the Pran's bag and the stored Prans ----

int JFieldSceneAB::OnBankSlotClick(int nPage, int nCell) {
    if (RefuseWhileMenuLocked()) return 1;
    if (nPage < 0 || nPage > 3 || nCell < 0) return 1;
    if (nCell >= kPageSlots) {
        DropHeldIcon();
        return 1;
    }
    const int gridId = kFirstStorageGrid + nPage;
    const int slot = nPage * kPageSlots + nCell;
    SCursor* cursor = CursorOf(*this);
    const int action = LastAction(*this, gridId);
    if (action == kGridLeftDown && !Dragging(cursor)) {
        SListBoxIconItem* icon = IconOf(*this, gridId, nCell);
        if (icon == nullptr || cursor == nullptr) return 1;
        if (Modifier(kModifierCtrl)) {
            SendItemChat(kItemStorage, slot);
            return 1;
        }
        cursor->SetDragIcon(icon);
        return 1;
    }
    if (action == kGridLeftUp && Dragging(cursor)) {
        if (RefuseWhileTrading() || cursor->m_nDragKind == 10 || RefuseWhileItemReserved()) return 1;
        const ItemInstance* source = DraggedItem(*this, *cursor);
        if (cursor->m_nDragKind != kItemStorage && StaysInBag(source)) {
            ShowNoticeText(kStaysInBagText);
            cursor->StopDragging();
            return 1;
        }
        DropItemMove(*this, *cursor, {kItemStorage, static_cast<uint16_t>(slot)});
        return 1;
    }
    if (action == kGridRightDown && g_pObjectManager != nullptr)
        control_events::SendItemRowRequest(g_pObjectManager->m_Storage[slot], slot, kItemStorage, 0);
    return 1;
}

int JFieldSceneAB::OnPranBagSlotClick(int nPage, int nCell) {
    if (RefuseWhileMenuLocked() || g_pObjectManager == nullptr) return 1;
    if (nPage < 0 || nPage > 1 || nCell < 0) return 1;
    if (nCell >= kPageSlots) {
        DropHeldIcon();
        return 1;
    }
    const int gridId = kPranBagGrids[nPage];
    const int slot = nPage * kPageSlots + nCell;
    PranRecord& pran = g_pObjectManager->m_PranRecord;
    ItemInstance& item = pran.Bag[slot];
    SCursor* cursor = CursorOf(*this);
    const int action = LastAction(*this, gridId);
    if (action == kGridLeftDown && !Dragging(cursor)) {
        SListBoxIconItem* icon = IconOf(*this, gridId, nCell);
        if (icon == nullptr || cursor == nullptr || Locked(icon)) return 1;
        if (Modifier(kModifierCtrl)) {
            SendItemChat(kItemPranBag, slot);
            return 1;
        }
        if (Modifier(kModifierShift)) {
            if (std::any_of(std::begin(kPranSplitWindows), std::end(kPranSplitWindows),
                            [this](int id) { return IsControlShown(id); }) ||
                RefuseWhileTrading())
                return 1;
            AskSplit(*this, item, slot, kItemPranBag, BASE_FindEmptyPranBagSlot(&pran) >= 0);
            return 1;
        }
        if (m_nIdentifyValues[0] >= 0) {
            ApplyTargetItem(*this, item, kItemPranBag, slot);
            return 1;
        }
        cursor->SetDragIcon(icon);
        return 1;
    }
    if (action == kGridLeftUp && Dragging(cursor)) {
        if (RefuseWhileTrading()) return 1;
        const int motion = m_pMyHuman != nullptr ? m_pMyHuman->m_nMotion : 0;
        if (m_wPathMoving != 0 || motion == 3 || motion == 4 || motion == 25) {
            AddSystemRow(StrDef(1437));
            return 1;
        }
        if (cursor->m_nDragKind == 10 || RefuseWhileItemReserved()) return 1;
        // Only a bag item or the item it would swap with is held back by the stay-in-bag mark.
        const ItemInstance* source = cursor->m_nDragKind == kItemBag ? DraggedItem(*this, *cursor) : nullptr;
        if (StaysInBag(source) || StaysInBag(&item)) {
            ShowNoticeText(kStaysInBagText);
            cursor->StopDragging();
            return 1;
        }
        DropItemMove(*this, *cursor, {kItemPranBag, static_cast<uint16_t>(slot)});
        return 1;
    }
    if (action == kGridDoubleClick && !Dragging(cursor)) {
        const int kind = KindOf(&item);
        if (kind < 18 || kind > 23 || RefuseWhileTrading() || RefuseWhileItemReserved()) return 1;
        SendItemMove(*this, {kItemPranEquipment, static_cast<uint16_t>(kind - 18)},
                     {kItemPranBag, static_cast<uint16_t>(slot)});
        return 1;
    }
    if (action == kGridRightDown && control_events::SendItemRowRequest(item, slot, kItemPranBag, 0))
        ClearInventoryHighlight();
    return 1;
}

int JFieldSceneAB::OnStoredPranSlotClick(int nSlot) {
    if (RefuseWhileMenuLocked() || g_pObjectManager == nullptr || nSlot < 0 || nSlot > 1) return 1;
    const int gridId = kStoredPranGrids[nSlot];
    const auto storageSlot = static_cast<uint16_t>(kStoredPranSlot + nSlot);
    const ItemInstance& item = g_pObjectManager->m_Storage[storageSlot];
    SCursor* cursor = CursorOf(*this);
    const int action = LastAction(*this, gridId);
    if (action == kGridLeftUp && Dragging(cursor)) {
        if (RefuseWhileItemReserved()) return 1;
        DropItemMove(*this, *cursor, {kItemStorage, storageSlot});
        return 1;
    }
    // A stored Pran may be taken only while its entry in the Pran data is present.
    const int entry = item.byMaxDurability;
    const uint8_t* entries = g_pObjectManager->m_PranRecord.Unnamed1248;
    const bool present = entry < 16 && entries[entry * 16] != 0 && item.byOptionValue[2] != 1;
    SListBoxIconItem* icon = IconOf(*this, gridId, 0);
    if (!present || Locked(icon) || Dragging(cursor)) return 1;
    if (action == kGridLeftDown && icon != nullptr && cursor != nullptr) {
        cursor->SetDragIcon(icon);
    } else if (action == kGridDoubleClick) {
        const int free = BASE_FindEmptyInvenSlot(&OwnRecord());
        if (free < 0 || RefuseWhileItemReserved()) return 1;
        SendItemMove(*this, {kItemBag, static_cast<uint16_t>(free)}, {kItemStorage, storageSlot});
    }
    return 1;
}

// ---- the description window's five cells ----

int JFieldSceneAB::OnTradeSlotClick(int nCell) {
    SCursor* cursor = CursorOf(*this);
    // A click while another page of the window is open, or beyond the five cells, just drops what
    // is held.
    if (!IsControlShown(kDescriptionWindow) || m_nWnd11953Mode != kDescriptionTradePage || nCell < 0 ||
        nCell >= kDescriptionCells) {
        DropHeldIcon();
        return 1;
    }
    const int action = LastAction(*this, kDescriptionGrid);
    if (action == kGridLeftUp && Dragging(cursor)) {
        // This grid accepts items from the bag alone; any other drag simply ends. The exchange
        // goes out with sender 0.
        if (cursor->m_nDragKind == kItemBag)
            SendExchange(kItemDescriptionGrid, kItemBag, nCell, cursor->m_nDragSlot, 0);
        cursor->StopDragging();
        return 1;
    }
    if (action == kGridLeftDown && !Dragging(cursor) && cursor != nullptr) {
        SListBoxIconItem* icon = IconOf(*this, kDescriptionGrid, nCell);
        if (icon != nullptr && icon->m_sItemId != kLockedDescriptionIcon) cursor->SetDragIcon(icon);
    }
    return 1;
}

// ---- the hot-key bars and the Pran quick bar ----

int JFieldSceneAB::OnHotKeyBarSlotClick(int nBar, int nCell) {
    // Serves the three bars that the server keeps, so slots run from 0 to 23. A drop here sends a
    // request and leaves the bar words alone, apart from a source slot on the fourth bar, which
    // SwapHotKeys changes locally.
    if (nBar < 0 || nBar > 2 || nCell < 0 || nCell >= kHotKeySlotsPerBar) return 1;
    const int slot = nBar * kHotKeySlotsPerBar + nCell;
    const int gridId = kHotKeyBarGrids[nBar];
    SCursor* cursor = CursorOf(*this);
    const int action = LastAction(*this, gridId);
    if (action == kGridLeftUp && Dragging(cursor)) {
        if (RefuseWhileMenuLocked()) return 1;
        switch (cursor->m_nDragKind) {
            case kItemBag: {
                const int dragged = cursor->m_nDragSlot;
                if (dragged < 0 || dragged >= kBagSlotCount) break;
                const int itemId = OwnRecord().Bag[dragged].wItemId;
                if (itemId != 0 && IsItemKindRestricted(itemId) == 0)
                    SendHotKeySlot(slot, kHotKeyItem, itemId);
                break;
            }
            case kDragSlotRow:
                if (SkillDragBlocked(*this) || RefusePassiveSkill(cursor->m_nDragSlot) != 0) break;
                // Skills from 5761 on belong to the Pran and are kept off these bars; they go to
                // the Pran quick bar.
                if (cursor->m_nDragSlot > 0 && cursor->m_nDragSlot < kFirstPranSkill)
                    SendHotKeySlot(slot, kHotKeySkill, cursor->m_nDragSlot);
                break;
            case kDragRowIcon:
                SendHotKeySlot(slot, kHotKeyAction, cursor->m_nDragSlot);
                break;
            case kDragGridCell:
                if (cursor->m_sDragFromSet == kHotKeyBarCell) SwapHotKeys(*this, *cursor, slot);
                break;
            default:
                break;
        }
        cursor->StopDragging();
        return 1;
    }
    if (action == kGridLeftDown && !Dragging(cursor)) {
        if (RefuseWhileMenuLocked() || SkillDragBlocked(*this) || cursor == nullptr) return 1;
        // The slot number goes along with the cell, so that the later drop knows which slot must
        // receive the other word.
        if (SListBoxItem* cell = CellOf(*this, gridId, nCell)) cursor->SetDragGridCell(cell, slot);
        return 1;
    }
    if (action == kGridRightUp && !Dragging(cursor)) ActivateQuickSlot(slot);
    return 1;
}

// ---- the fourth bar and the battle bars: their words are kept here, not by the server ----

namespace {

constexpr int kFourthBarGrid = 26452;
constexpr int kPranSkillSlots = 3;
// The low 21 bits hold the kind and id that PackHotKeySlot builds. The 11 bits above them are what
// SetSlot preserves.
constexpr uint32_t kSlotWordField = 0x1FFFFFu;

int BarGrid(int nBar) {
    return nBar < 3 ? kHotKeyBarGrids[nBar] : kFourthBarGrid;
}

// Where a bar slot's word lives: the record's words for slots 0-23 and the skill set's for 24-31 in
// normal mode, the battle set's for all 32 in battle mode; null when there is no such place.
uint32_t* BarWordPlace(S& s, int nSlot, bool bBattle) {
    EventTranslatorState* input = g_pEventTranslator;
    if (!bBattle && nSlot < kServerHotKeySlots) {
        static_assert(sizeof(CharacterRecord::SkillPreset) == kServerHotKeySlots * sizeof(uint32_t));
        return reinterpret_cast<uint32_t*>(s.OwnRecord().SkillPreset) + nSlot;
    }
    if (input == nullptr) return nullptr;
    char name[sizeof(CharacterRecord::szName) + 1];
    OwnName(s, name);
    if (bBattle) {
        const int set = input->FindBASkillSet(name);
        if (set < 0 || set >= static_cast<int>(input->m_BASkillSets.size())) return nullptr;
        return &input->m_BASkillSets[set].dwSlot[nSlot];
    }
    const int set = input->FindSkillSet(name);
    if (set < 0 || set >= static_cast<int>(input->m_SkillSets.size())) return nullptr;
    return &input->m_SkillSets[set].dwSlot[nSlot - kServerHotKeySlots];
}

void RefreshBar(S& s, int nSlot, bool bBattle) {
    if (bBattle)
        s.RefreshBattleHotKeyBars(nSlot);
    else
        s.RefreshHotKeyBars(nSlot);
}

// A Pran-skill word goes to the Pran's skill byte of slots 0-2 and is dropped anywhere else; any
// other word is stored whole. True when something was written.
bool PutWord(S& s, int nSlot, uint32_t dwWord, bool bBattle) {
    if (HotKeySlotKind(dwWord) == kPranBarKind) {
        // Slots 3 and above have no Pran skill byte, so the word is not stored. The id is cut to a
        // byte, and the change flag is not set on this path.
        if (nSlot >= kPranSkillSlots || g_pObjectManager == nullptr) return false;
        g_pObjectManager->m_PranRecord.byQuickBar[nSlot] = static_cast<uint8_t>(HotKeySlotId(dwWord));
        s.RefreshPranQuickBar();
        return true;
    }
    uint32_t* place = BarWordPlace(s, nSlot, bBattle);
    if (place == nullptr) return false;
    *place = dwWord;
    // Marks the words held in the local sets as changed. Normal slots 0-23 are part of the
    // character record and do not set the flag.
    if (bBattle || nSlot >= kServerHotKeySlots) g_bHotKeysChanged = 1;
    return true;
}

// A kind and an id written over the slot's word; its bits past the id stay as they were.
void SetSlot(S& s, int nSlot, uint32_t dwKind, int nId, bool bBattle) {
    uint32_t* place = BarWordPlace(s, nSlot, bBattle);
    if (place == nullptr) return;
    // With an old word of 0xABE00001 the mask leaves 0xABE00000, and the new kind and id fill the
    // cleared low bits.
    PutWord(s, nSlot, (*place & ~kSlotWordField) | PackHotKeySlot(static_cast<int32_t>(dwKind), nId),
            bBattle);
    RefreshBar(s, nSlot, bBattle);
}

// The click on bar slot `nSlot` (0..31) in either mode; see OnHotKeyBarSlot.
int OnOwnBarSlot(S& s, int nBar, int nCell, bool bBattle) {
    if (nBar < 0 || nBar > 3 || nCell < 0 || nCell >= kHotKeySlotsPerBar) return 1;
    const int slot = nBar * kHotKeySlotsPerBar + nCell;
    const int gridId = BarGrid(nBar);
    SCursor* cursor = CursorOf(s);
    const int action = LastAction(s, gridId);
    // Everything that is not a drop is settled here. While something is held, other actions are
    // ignored; with empty hands a left press starts a drag and a right release uses the slot.
    if (action != kGridLeftUp || !Dragging(cursor)) {
        if (Dragging(cursor)) return 1;
        if (action == kGridLeftDown) {
            if (s.RefuseWhileMenuLocked() || SkillDragBlocked(s) || cursor == nullptr) return 1;
            if (SListBoxItem* cell = CellOf(s, gridId, nCell)) cursor->SetDragGridCell(cell, slot);
        } else if (action == kGridRightUp) {
            s.ActivateQuickSlot(slot);
        }
        return 1;
    }
    switch (cursor->m_nDragKind) {
        case kItemBag: {
            // The battle bars take no items. The drag is not ended, so it can still be dropped
            // elsewhere.
            if (bBattle) return 1;
            if (s.RefuseWhileMenuLocked()) return 1;
            const int dragged = cursor->m_nDragSlot;
            // A slot outside the bag is treated as id 0, which the next test turns away like an
            // empty cell.
            const int itemId =
                dragged >= 0 && dragged < kBagSlotCount ? s.OwnRecord().Bag[dragged].wItemId : 0;
            if (itemId != 0 && s.IsItemKindRestricted(itemId) == 0)
                SetSlot(s, slot, kHotKeyItem, itemId, false);
            break;
        }
        case kDragSlotRow: {
            if (s.RefuseWhileMenuLocked()) return 1;
            const int skill = cursor->m_nDragSlot;
            if (!SkillDragBlocked(s) && s.RefusePassiveSkill(skill) == 0 && skill > 0 &&
                skill < kFirstPranSkill)
                SetSlot(s, slot, kHotKeySkill, skill, bBattle);
            break;
        }
        case kDragRowIcon:
            if (s.RefuseWhileMenuLocked()) return 1;
            SetSlot(s, slot, kHotKeyAction, cursor->m_nDragSlot, bBattle);
            break;
        case kDragGridCell: {
            if (s.RefuseWhileMenuLocked()) return 1;
            const int source = cursor->m_sDragCell;
            if (cursor->m_sDragFromSet != kHotKeyBarCell || source < 0 || source >= kHotKeySlots) break;
            s.StopSkillCast(1);
            const uint32_t* target = BarWordPlace(s, slot, bBattle);
            // Saved before either write, since PutWord overwrites the slots. With word A dragged
            // from slot 3 onto slot 9 holding B, slot 3 receives B and then slot 9 receives A.
            // When the target has no place, 0 is used and the source slot is emptied.
            const uint32_t held = target != nullptr ? *target : 0;
            if (!bBattle) SendHotKeySlot(source, HotKeySlotKind(held), HotKeySlotId(held));
            PutWord(s, source, held, bBattle);
            PutWord(s, slot, static_cast<uint32_t>(cursor->m_nDragSlot), bBattle);
            RefreshBar(s, source, bBattle);
            RefreshBar(s, slot, bBattle);
            break;
        }
        default:
            break;
    }
    cursor->StopDragging();
    return 1;
}

}  // namespace

int JFieldScene::OnHotKeyBarSlot(int nBar, int nSlot) {
    return OnOwnBarSlot(*this, nBar, nSlot, false);
}

int JFieldScene::OnBattleHotKeyBarSlot(int nBar, int nSlot) {
    return OnOwnBarSlot(*this, nBar, nSlot, true);
}

int JFieldSceneAB::OnQuickBarSlotClick(int nCell) {
    if (nCell < 0 || nCell >= kPranQuickBarSlots || g_pObjectManager == nullptr) return 1;
    PranRecord& pran = g_pObjectManager->m_PranRecord;
    SCursor* cursor = CursorOf(*this);
    const int action = LastAction(*this, kPranQuickBar);
    if (action == kGridLeftUp && Dragging(cursor)) {
        if (cursor->m_nDragKind == kDragSlotRow) {
            const int family = pran.cClass / 10;
            // The class divided by ten picks the skill family: class 72 gives 7 and base 5861.
            // Outside families 6-8 the base is 0.
            const int base = family >= 6 && family <= 8 ? kPranSkillBases[family - 6] : 0;
            // Sent as the position within the family counted from 1, so skill 5863 with base 5861
            // goes out as 3.
            if (RefusePassiveSkill(cursor->m_nDragSlot) == 0)
                SendHotKeySlot(nCell, kPranBarKind, cursor->m_nDragSlot - base + 1);
        } else if (cursor->m_nDragKind == kDragGridCell && cursor->m_sDragFromSet == kPranBarCell) {
            const int source = cursor->m_sDragCell;
            if (source >= 0 && source < kPranQuickBarSlots) {
                // Both requests can be sent in sequence because neither changes the local bytes:
                // the source receives what this cell still holds, then this cell the dragged id.
                // That id comes from m_nDragId here, whereas the other bars read the packed word
                // from m_nDragSlot.
                SendHotKeySlot(source, kPranBarKind, pran.byQuickBar[nCell] & 0xFFF);
                SendHotKeySlot(nCell, kPranBarKind, cursor->m_nDragId & 0xFFF);
            }
        }
        cursor->StopDragging();
        return 1;
    }
    if (action == kGridLeftDown && !Dragging(cursor) && cursor != nullptr) {
        if (SListBoxItem* cell = CellOf(*this, kPranQuickBar, nCell)) cursor->SetDragGridCell(cell, nCell);
        return 1;
    }
    if (action == kGridRightUp && !Dragging(cursor)) UsePranQuickSkill(nCell);
    return 1;
}

// ---- the skill lists ----

int JFieldSceneAB::OnPranSkillListClick(int nControlId, int nRow) {
    auto* list = dynamic_cast<SListBox*>(ControlById(nControlId));
    if (list == nullptr || nRow < 0 || nRow >= list->m_sCount) return 1;
    SListBoxItem* row = list->GetItem(nRow);
    const int action = list->m_nButtonState;
    SCursor* cursor = CursorOf(*this);
    if (action == control_events::kListLeftDown && cursor != nullptr) {
        cursor->SetDragSlotIcon(row);
    } else if (action == control_events::kListRightUp) {
        RowDragSource source;
        // The spell goes to the own character at its current position, so this needs the character
        // to exist and a skill id above 0.
        if (row != nullptr && GetRowDragSource(row, &source) && source.nSlot > 0 && m_pMyHuman != nullptr)
            SendPranSpell(source.nSlot, OwnCharacterId, m_pMyHuman->m_fX, m_pMyHuman->m_fZ);
    }
    return 1;
}

int JFieldSceneAB::OnSkillListClick(int nList, int nRow) {
    if (m_pMyHuman == nullptr || RefuseWhileMenuLocked()) return 1;
    // Checks both the index and the list pointer, since an entry of the table may be null.
    if (nList < 0 || nList >= static_cast<int>(std::size(m_pSkillLists)) || m_pSkillLists[nList] == nullptr)
        return 1;
    SListBox* list = m_pSkillLists[nList];
    if (nRow < 0 || nRow >= list->m_sCount) return 1;
    SListBoxItem* row = list->GetItem(nRow);
    SCursor* cursor = CursorOf(*this);
    if (list->m_nButtonState == control_events::kListLeftDown && cursor != nullptr) {
        // The press picks the skill up as a slot-row drag, the kind that the bars accept as a
        // skill. The right release uses it directly and leaves the readiness test to
        // UseSkillIfReady.
        cursor->SetDragSlotIcon(row);
    } else if (list->m_nButtonState == control_events::kListRightUp) {
        RowDragSource source;
        if (row != nullptr && GetRowDragSource(row, &source)) UseSkillIfReady(source.nSlot);
    }
    return 1;
}
