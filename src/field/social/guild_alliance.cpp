// The guild alliance (up to four guilds led by the guild at position 0), the guild funds and the
// 50-slot guild storage with the drops into it. The alliance slots are the guild information's
// four 24-byte records (guild id, position, name: m_GuildRanks), the leader's guild id is the guild
// block's wValues[0].
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/login_state.h"
#include "data/character_record.h"
#include "data/item_ids.h"
#include "data/item_record.h"
#include "data/object_manager_state.h"
#include "data/premium_record.h"
#include "data/social_records.h"
#include "data/strdef_table.h"
#include "data/web_requests.h"
#include "field/core/field_scene_b.h"
#include "field/items/item_slots.h"
#include "field/messages/message_sending.h"
#include "field/social/social_requests.h"
#include "field/windows/control_events.h"
#include "scene/event_translator_state.h"
#include "ui/item_rows.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/sgrid_box.h"
#include "ui/smessage_box.h"

using namespace control_events;

namespace {

using S = JFieldSceneAB;

// Shows the alliance and the guild storage and turns clicks on them into requests. A click on an
// alliance position is kept in m_nAlliancePosition, and the popup's buttons work on it; leaving
// and expelling ask through a message box first, and the Send methods do the rest. The storage
// grid is drawn from the object manager's m_GuildStorage. A drop sends a move request and does not
// change that array here.
constexpr int kPopup = 10801;
constexpr int kStorageGrid = 10836;
constexpr int kColumns = 10;
constexpr int kMoneyContainer = 10;
constexpr uint32_t kSecondLine = 0xFFFFFF88;
constexpr uint32_t kStorageColour = 0xAAEEFFFF;
constexpr uint32_t kDisabledCaption = 0xFFAAAAAA;
constexpr int kGuildWarText = 825;

bool OwnMaster(const S& s) {
    const int own = s.m_nOwnGuildMemberIndex;
    // The index is -1 without a guild, so the range is tested before the member is read; ranks
    // above 3 count as master.
    return own >= 0 && own < kGuildMemberCount && s.m_GuildMembers[own].cRank > 3;
}

int AllianceLeader(const S& s) {
    // Read as a signed 16-bit value so it compares with the signed ids in the alliance slots; 0
    // means no alliance.
    return static_cast<int16_t>(s.m_GuildBlock.wValues[0]);
}

// The slot filling alliance position p (-1 none); slots with a position outside 0..3 count nowhere.
int SlotAt(const S& s, int nPosition) {
    // A slot's place in the array is not its position: the slot at index 2 with sIndex 0 is the
    // leader's. A zero sValue marks an empty slot.
    for (int k = 0; k < kGuildRankCount; ++k) {
        const GuildRank& slot = s.m_GuildRanks[k];
        if (slot.sValue != 0 && slot.sIndex == nPosition && nPosition >= 0 && nPosition <= 3) return k;
    }
    return -1;
}

int GuildAt(const S& s, int nPosition) {
    const int k = SlotAt(s, nPosition);
    // Gives 0 when nobody fills the position, so callers can test for an empty place without
    // looking up the slot.
    return k >= 0 ? s.m_GuildRanks[k].sValue : 0;
}

// Position 0 is held by another guild than the own one.
bool LedByOther(const S& s) {
    // Taken from the slots and not from the guild block; with position 0 empty the answer is
    // false.
    const int leader = GuildAt(s, 0);
    return leader != 0 && leader != s.m_GuildBlock.wGuildId;
}

// Shows the notice itself, so a caller that gets true just has to return.
bool RefusedInWar(S& s) {
    if (s.m_bGuildWar == 0) return false;
    s.ShowNoticeText(kGuildWarText);
    return true;
}

// The item id a drag from a container names (0 for none or another kind of source).
int DraggedItemId(const S& s, int nContainer, int nSlot) {
    // The cast is there to call OwnRecord on a const scene; the record is just read.
    const CharacterRecord& record = const_cast<S&>(s).OwnRecord();
    auto from = [nSlot](const ItemInstance* items, int nCount) {
        // A slot outside its container gives 0 instead of reading past the array.
        return nSlot >= 0 && nSlot < nCount ? static_cast<int>(items[nSlot].wItemId) : 0;
    };
    switch (nContainer) {
        case kItemEquipment:
            return from(record.Equip, kEquipSlotCount);
        case kItemBag:
            return from(record.Bag, kBagSlotCount);
        case kItemStorage:
            return g_pObjectManager != nullptr ? from(g_pObjectManager->m_Storage, kStorageSlotCount) : 0;
        case kItemPranEquipment:
            return g_pObjectManager != nullptr
                       ? from(g_pObjectManager->m_PranRecord.Equip, kPranEquipSlotCount)
                       : 0;
        case kItemPranBag:
            return g_pObjectManager != nullptr ? from(g_pObjectManager->m_PranRecord.Bag, kPranBagSlotCount)
                                               : 0;
        default:
            // A container not listed here gives -1, which is distinct from the 0 of an empty slot;
            // OnGuildStorageSlot ends the drag on it.
            return -1;
    }
}

// Cell (slot mod 10, slot div 10) of the storage grid shows the slot's item, or nothing; true when
// the slot holds an item. A cell the grid does not have keeps nothing.
bool PutStorageCell(SGridBox& grid, int nSlot) {
    // Slot 37 is column 7, row 3. The old icon is taken out of the grid and deleted first, so an
    // emptied slot loses its picture and a changed one does not leak it. Callers must have checked
    // the object manager and the slot.
    delete grid.RemoveIconAt(nSlot % kColumns, nSlot / kColumns);
    const ItemInstance& item = g_pObjectManager->m_GuildStorage[nSlot];
    if (item.wItemId < 1 || item.wItemId > kLastItemId) return false;
    auto* icon = new SListBoxIconItem(g_pObjectManager->m_GuildStorage, nSlot, kItemGuildStorage,
                                      kStorageColour, kStorageColour, 0, 0, 0, 0, -1);
    // A refused icon was not taken over by the grid and is deleted here. The result is still true,
    // since it tells about the slot and not about the cell.
    if (grid.AddIconAt(icon, nSlot % kColumns, nSlot / kColumns) == 0) delete icon;
    return true;
}

}  // namespace

// Chooses between buttons 10792 and 10793. Without an alliance 10793 shows; the master of the
// leading guild gets 10793 and 11843; everyone else in an alliance gets 10792. OnAlliancePosition
// relies on 10793 being hidden when nobody may be added.
void JFieldSceneAB::RefreshAllianceButtons() {
    S& s = *this;
    Hide(s, 11843);
    if (AllianceLeader(s) != 0) {
        if (OwnMaster(s) && m_GuildRanks[0].sValue >= 0 && m_GuildBlock.wGuildId > 0 &&
            AllianceLeader(s) == m_GuildBlock.wGuildId) {
            Hide(s, 10792);
            Show(s, 10793);
            Show(s, 11843);
            // With all four slots taken there is no place left, so 10793 is hidden again.
            bool full = true;
            for (const GuildRank& slot : m_GuildRanks) full = full && slot.sValue != 0;
            if (full) Hide(s, 10793);
        } else {
            Show(s, 10792);
            Hide(s, 10793);
        }
    } else {
        Show(s, 10793);
        Hide(s, 10792);
    }
}

int JFieldSceneB::OnAlliancePosition(int nPosition, int nEventCode) {
    S& s = *this;
    if (!OwnMaster(s) || nPosition < 0 || nPosition > 3) return 1;
    if (nEventCode == 1) {
        if (LedByOther(s)) {
            Hide(s, kPopup);
            return 1;
        }
        const int k = SlotAt(s, nPosition);
        if (k < 0 || m_GuildRanks[k].szName[0] == '\0') return 1;
        if (SControl* popup = ControlById(kPopup))
            popup->SetPosition(static_cast<int16_t>(m_nCursorX), static_cast<int16_t>(m_nCursorY));
        m_nAlliancePosition = nPosition;
        const bool leads = AllianceLeader(s) == m_GuildBlock.wGuildId;
        for (int id : {10802, 10803}) {
            if (SControl* button = ControlById(id)) button->Show(leads ? 1 : 0);
        }
        if (SControl* leave = ControlById(10804)) leave->Show(leads ? 0 : 1);
        Show(s, kPopup);
        return 1;
    }
    if (!IsControlShown(10793)) return 1;
    OpenAmountDialog(10768, 214, 215, 19, 0);
    LayoutAmountDialog(19, " ", 0, 0);
    m_AmountDialog.nArg1 = nPosition;
    FocusId(s, 8324);
    return 1;
}

int JFieldSceneB::TransferAllianceLead() {
    Hide(*this, kPopup);
    if (RefusedInWar(*this) || LedByOther(*this)) return 1;
    const int guild = GuildAt(*this, m_nAlliancePosition);
    if (guild != m_GuildBlock.wGuildId) {
        MSG_AllianceGuild msg{};
        msg.nGuildId = guild;
        SendTypedRecord(msg, kMsgRequest2415);
    }
    return 1;
}

int JFieldSceneB::AskExpelAlly() {
    Hide(*this, kPopup);
    if (RefusedInWar(*this)) return 1;
    char name[21] = {};
    const int k = SlotAt(*this, m_nAlliancePosition);
    if (k >= 0) CopyField(name, sizeof(name), m_GuildRanks[k].szName, sizeof(m_GuildRanks[k].szName));
    OpenMessageBox(*this, 10803, StrDef(821), name, kSecondLine);
    return 1;
}

void JFieldSceneAB::SendExpelAlly() {
    Hide(*this, kPopup);
    if (LedByOther(*this)) return;
    MSG_AllianceGuild msg{};
    msg.nGuildId = GuildAt(*this, m_nAlliancePosition);
    SendTypedRecord(msg, kMsgRequest2417);
}

int JFieldSceneAB::AskLeaveAlliance() {
    Hide(*this, kPopup);
    if (RefusedInWar(*this)) return 1;
    OpenMessageBox(*this, 10804, StrDef(820));
    return 1;
}

int JFieldSceneB::AskLeaveAllianceFromGuildPage() {
    return AskLeaveAlliance();
}

void JFieldSceneAB::SendLeaveAlliance() {
    SendHeaderOnly(kMsgRequest2416);
}

int JFieldSceneB::ShowAllianceNotice() {
    OpenMessageBox(*this, 10795, StrDef(222));
    return 1;
}

int JFieldSceneB::OpenAllianceAnswer() {
    Hide(*this, 13393);
    if (SButton* button = ButtonById(*this, 10794)) button->SetEnabled(0, kDisabledCaption);
    Show(*this, 10849);
    FocusId(*this, 10849);
    return 1;
}

int JFieldSceneB::AnswerAllianceRequest(int nControlId) {
    if (nControlId == 10851) SendHeaderOnly(kMsgRequest2413);
    if (nControlId == 10852) SendHeaderOnly(kMsgMessengerNotesGone);
    Hide(*this, 10849);
    return 1;
}

// ---- funds and storage ----

void JFieldSceneAB::RefreshGuildFunds() {
    auto* grid = dynamic_cast<SGridBox*>(ControlById(kStorageGrid));
    // Stays 0 without the grid or the object manager; the count and the funds texts are written
    // all the same.
    int count = 0;
    if (grid != nullptr && g_pObjectManager != nullptr) {
        for (int i = 0; i < kGuildStorageSlotCount; ++i) {
            if (PutStorageCell(*grid, i)) ++count;
        }
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%d/%d", count, kGuildStorageSlotCount);
    SetTextOf(*this, 10842, text);
    char funds[40];
    FormatGroupedNumber(funds, sizeof(funds), m_llGuildFunds);
    SetTextOf(*this, 10821, funds);
}

// Redraws a single cell after a change to one slot; the count text is left as it is.
void JFieldSceneAB::RefreshGuildStorageSlot(int nSlot) {
    auto* grid = dynamic_cast<SGridBox*>(ControlById(kStorageGrid));
    if (grid == nullptr || g_pObjectManager == nullptr || nSlot < 0 || nSlot >= kGuildStorageSlotCount)
        return;
    PutStorageCell(*grid, nSlot);
}

int JFieldSceneAB::IsItemExcludedFromGuildStorage(int nItemId) {
    // Narrowed to 16 bits to compare with the int16_t contents of the goods records.
    const int16_t id = static_cast<int16_t>(nItemId);
    // Goods 0..999 hold eight item ids; the other ranges one, the goods x000 not being looked at.
    const int ranges[6][2] = {{0, 999}, {1001, 1999}, {2001, 2999}, {3001, 3999}, {4001, 4999}, {5001, 5999}};
    for (int r = 0; r < 6; ++r) {
        for (int n = ranges[r][0]; n <= ranges[r][1]; ++n) {
            const PremiumItemRecord& goods = g_PremiumItem[n];
            if (goods.sIconItem != 0) break;
            if (r == 0) {
                for (int16_t content : goods.sContentFirst) {
                    if (content == id) return 1;
                }
            } else if (goods.sContentFirst[0] == id) {
                return 1;
            }
        }
    }
    return 0;
}

int JFieldSceneB::OnGuildStorageSlot(int nSlot) {
    SCursor* cursor = g_pCursor;
    auto drop = [cursor] {
        if (cursor != nullptr) cursor->SetDragIcon(nullptr);
    };
    if (m_bGuildStorageOpen == 0) {
        ShowNoticeText(338);
        drop();
        return 1;
    }
    if (nSlot < 0 || nSlot >= 128) {
        drop();
        return 1;
    }
    auto* grid = dynamic_cast<SGridBox*>(ControlById(kStorageGrid));
    const int action = grid != nullptr ? grid->m_nLastAction : 0;
    const bool dragging = cursor != nullptr && cursor->m_nDragKind != kDragNothing;
    if (action == 1 && !dragging) {
        if (grid != nullptr) {
            if (SListBoxItem* icon = grid->GetIconAt(nSlot % kColumns, nSlot / kColumns); icon != nullptr) {
                if (cursor != nullptr) cursor->SetDragIcon(icon);
                // Linked into the chat only while the link key is held, as from every other grid.
                if (g_pEventTranslator != nullptr && g_pEventTranslator->m_nModifier == kModifierCtrl)
                    SendItemChat(kItemGuildStorage, nSlot);
            }
        }
        return 1;
    }
    if (action == 2 && dragging) {
        const int container = cursor->m_nDragKind;
        const int source = cursor->m_nDragSlot;
        if (container == kMoneyContainer) {
            drop();
            return 1;
        }
        const int busy = m_nProcessSlot[0] >= 0 || m_nProcessSlot[1] >= 0 || m_nProcessSlot[2] >= 0 ||
                                 m_nItemWorkBagSlot >= 0
                             ? 1014
                         : IsWorkSlotInUse(kWorkPersonalShop) ? 2077
                         : IsWorkSlotInUse(kWork26417)        ? 2078
                                                              : 0;
        if (busy != 0) {
            ShowNoticeText(busy);
            drop();
            return 1;
        }
        const int item = DraggedItemId(*this, container, source);
        if (item < 0) {
            drop();
            return 1;
        }
        if (item > kLastItemId || IsItemExcludedFromGuildStorage(item) != 0) {
            drop();
            return 1;
        }
        const ItemRecord& record = g_ItemList[item];
        if (record.byNoRefine == 1) {
            ShowNoticeText(1151);
        } else if (record.byMoveValue == 1) {
            ShowNoticeText(1537);
        } else if (record.sKind == 71) {
            ShowNoticeText(1927);
        } else {
            MSG_ItemMove msg{};
            msg.Header.Size = sizeof(msg);
            msg.Header.SenderId = OwnCharacterId;
            msg.Header.Type = kMsgMoveItem;
            msg.Dest = {kItemGuildStorage, static_cast<uint16_t>(nSlot)};
            msg.Source = {static_cast<uint16_t>(container), static_cast<uint16_t>(source)};
            if (CanCombineItemSlots(reinterpret_cast<const char*>(&msg)) == 0)
                SendTypedRecord(msg, kMsgMoveItem);
        }
        drop();
        return 1;
    }
    if (action == 3 && g_pObjectManager != nullptr && nSlot < kGuildStorageSlotCount) {
        SendItemRowRequest(g_pObjectManager->m_GuildStorage[nSlot], nSlot, kItemGuildStorage, 0);
    }
    return 1;
}
