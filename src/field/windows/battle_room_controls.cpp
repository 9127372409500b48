// The battle-room window's own controls: the form's six selectors, the result lists' page buttons,
// the room-size check, the host's menu on another member of the room grid and the confirmations
// it opens. The answers of the confirmations are the scene message box's purposes.
#include <cstring>

#include "base/login_state.h"
#include "data/battle_tables.h"
#include "data/strdef_table.h"
#include "field/core/field_scene.h"
#include "field/messages/battle_room_messages.h"
#include "field/windows/battle_room_window.h"
#include "field/windows/control_events.h"
#include "ui/battle_rows.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"

using namespace battle_room;
using namespace control_events;

namespace {

constexpr int kNamesPerPage = 12;
constexpr int kFullRoomSize = 24;
constexpr int kRoomSizeMark = 17759;
constexpr int kRoomSizePurpose = 21760;
constexpr int kRoomSizeText = 1785;
constexpr int kFullRoomText = 1800;
constexpr DWORD kFullRoomMs = 1000;
constexpr int kAskPurpose = 17818;
constexpr int kAskText = 1000;
constexpr int kMovePurpose = 17751;
constexpr int kMoveText = 723;
constexpr int kSecondPurpose = 17755;
constexpr int kSecondText = 722;
constexpr uint32_t kNameColour = 0xFFFFFFAA;
constexpr int kMenuOffset = 2;
constexpr int kSelectorTexts = 0x1000000;

using S = JFieldScene;

bool ValidEntry(int nEntry) {
    return nEntry >= 0 && nEntry < kSlots;
}

// Opens the scene message box about a room member: the text, the member's name and the entry as
// its first value; the room code of the answer takes the room's number and the entry's slot
// number.
void AskAboutEntry(S& s, int nPurpose, int nText, int nEntry) {
    char name[kSlotNameBytes + 1] = {};
    std::memcpy(name, s.m_BattleRoom.Slots[nEntry], kSlotNameBytes);
    s.m_nRoomValue = s.m_BattleRoom.Header[kRoomNumberByte];
    s.m_nSelectedRoomEntryValue = s.m_BattleRoom.Slots[nEntry][kSlotNumberByte];
    OpenMessageBox(s, nPurpose, StrDef(nText), name, kNameColour);
    if (s.m_pMessageBox != nullptr) s.m_pMessageBox->m_nValue = nEntry;
}

int ConfirmEntry(S& s, int nPurpose, int nText) {
    Hide(s, kEntryMenu);
    if (ValidEntry(s.m_nBattleRoomSelected)) AskAboutEntry(s, nPurpose, nText, s.m_nBattleRoomSelected);
    return 1;
}

}  // namespace

int JFieldScene::OnRoomSelector(int nControlId, int nRow) {
    const int k = nControlId - kSelectorLists;
    if (k < 0 || k >= kSelectorCount) return 0;
    if (k == 0) {
        if (static_cast<unsigned>(nRow) >= kOfferedModeRows) nRow = 0;
        int entry = 0;
        for (int i = 0, seen = 0; i < kOfferedModeRows; ++i) {
            if (g_Battlefield[i].nField36[0] == 0) continue;
            if (seen++ == nRow) {
                entry = i;
                break;
            }
        }
        // The form's lists follow the chosen mode until a room message names the room's own.
        m_nBattleRoomKind = entry;
        RefreshBattleRoomList(-1);
        SelectBattleRoomMap(g_Battlefield[entry].nField36[0] - kLowestMapId);
    }
    if (SControl* drop = m_pBattleRoomSelectors[k][2]) drop->Show(0);
    SListBox* list = SelectorList(*this, k);
    if (list != nullptr && nRow >= 0 && nRow < list->m_sCount) {
        if (SListBoxItem* row = list->GetItem(nRow)) SetTextOf(*this, kSelectorTexts + k, row->GetText());
    }
    return 1;
}

int JFieldScene::OnBattleRoomPage(int nControlId) {
    const int team = nControlId >= 17798 ? 1 : 0;
    const bool forward = nControlId == 17796 || nControlId == 17799;
    int& page = m_nBattleResultPages[team];
    if (!forward) {
        page = page > 0 ? page - 1 : 0;
    } else {
        int names = 0;
        for (int i = 0; i < kBattleTeamSlots; ++i)
            names += m_BattleRoom.Results[team * kBattleTeamSlots + i][0] != 0;
        page = names > kNamesPerPage ? 1 : 0;
    }
    FillBattleResultList(page, team);
    return 1;
}

int JFieldScene::CheckRoomSize() {
    const int mode = m_nBattleRoomKind;
    if (mode == 1) {
        if (SControl* mark = ControlById(kRoomSizeMark)) mark->SetUserFlag(1);
    }
    // Every size of the team battle on server group 6 is below a full room.
    const int size = BattleRoomSideSize(mode, m_BattleRoom.Header[kRoomTeamSizeByte]);
    if (size < kFullRoomSize) {
        OpenMessageBox(*this, kRoomSizePurpose, StrDef(kRoomSizeText));
        return 1;
    }
    if (m_pNoticePanel != nullptr) m_pNoticePanel->ShowNotice(StrDef(kFullRoomText), 0, 0, kFullRoomMs);
    AddSystemRow(StrDef(kFullRoomText));
    return 1;
}

int JFieldScene::AskBox17818() {
    OpenMessageBox(*this, kAskPurpose, StrDef(kAskText));
    return 1;
}

int JFieldScene::ConfirmRoomEntry17842() {
    return ConfirmEntry(*this, kMovePurpose, kMoveText);
}

int JFieldScene::ConfirmRoomEntry17843() {
    return ConfirmEntry(*this, kSecondPurpose, kSecondText);
}

int JFieldScene::OnRoomGridCell(int nRow, int nColumn) {
    if (nRow < 0 || nRow >= kGridRows || nColumn < 0 || nColumn >= kGridColumns) return 0;
    const int own = m_BattleRoom.nOwnSlot;
    if (!ValidEntry(own) || own != m_BattleRoom.Header[kRoomMasterByte]) return 0;
    const int entry = nRow * kGridColumns + nColumn;
    if (entry == own || m_BattleRoom.Slots[entry][0] == 0) return 0;
    if (LastListAction(*this, kFirstGridList + nRow) != kListRightUp) return 0;
    if (m_pBattleRoomDlg == nullptr) {
        AskAboutEntry(*this, kMovePurpose, kMoveText, entry);
        return 1;
    }
    m_pBattleRoomDlg->SetPosition(static_cast<int16_t>(m_nCursorX + kMenuOffset),
                                  static_cast<int16_t>(m_nCursorY + kMenuOffset));
    m_pBattleRoomDlg->Show(1);
    m_nBattleRoomSelected = entry;
    return 1;
}
