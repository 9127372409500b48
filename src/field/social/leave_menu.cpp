// The leave-game menu (12801) with its three confirmations and the options window, and the move to
// another channel from the channel window (14593): the automatic hunting is told to stop, then
// the move is asked for with 0x3C05.
#include <cstdint>

#include "base/login_state.h"
#include "base/message_types.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/message_sending.h"
#include "field/messages/message_support.h"
#include "field/social/social_requests.h"
#include "field/windows/control_events.h"
#include "navigation/auto_hunting.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/server_rows.h"
#include "ui/slist_box.h"

using field_controls::Find;
using field_controls::Show;
using field_controls::Shown;

namespace {

constexpr int kLeaveMenu = 12801;
constexpr int kOptionsWindow = 11521;
constexpr int kChannelWindow = 14593;
constexpr int kChannelList = 14594;
constexpr int kMoveButton = 14595;
constexpr int kModeButton = 25378;
constexpr int8_t kClosedChannel = 2;

// The menu is closed before the box opens, so the two never stand together. nPurpose tells the
// box's later handling which question was answered.
void Ask(JFieldSceneAB& s, int nText, int nPurpose) {
    Show(Find(s, kLeaveMenu), false);
    control_events::OpenMessageBox(s, nPurpose, StrDef(nText));
}

// The start time doubles as the flag: zero means that no countdown is running.
bool LeaveCountdownRuns(const JFieldSceneAB& s) {
    return s.m_dwExitCountdownStart != 0;
}

}  // namespace

int JFieldSceneB::CloseLeaveMenu() {
    Show(Find(*this, kLeaveMenu), false);
    return 1;
}

int JFieldSceneB::AskBackToCharacterSelect() {
    const int nation = OwnRecord().cNation;
    if (nation != 0 && nation != field_rules::CurrentChannelNation()) {
        ShowNoticeText(1145);
        return 1;
    }
    Ask(*this, 31, 12804);
    return 1;
}

int JFieldSceneB::AskBackToServerSelect() {
    Ask(*this, 32, 12805);
    return 1;
}

int JFieldSceneB::AskQuitGame() {
    Ask(*this, 14, 12806);
    return 1;
}

int JFieldSceneB::ToggleOptionsWindow() {
    SControl* options = Find(*this, kOptionsWindow);
    if (options == nullptr) return 1;
    Show(Find(*this, kLeaveMenu), false);
    const bool shown = !Shown(options);
    options->Show(shown ? 1 : 0);
    if (m_pControlContainer == nullptr) return 1;
    if (shown)
        m_pControlContainer->m_pActiveWindow = options;
    else if (m_pControlContainer->m_pActiveWindow == options)
        m_pControlContainer->m_pActiveWindow = nullptr;
    return 1;
}

int JFieldSceneAB::OnChannelMoveButton() {
    // Set before the countdown test, so the flag is on even when that test ends the call.
    m_bChannelMoveByButton = 1;
    if (LeaveCountdownRuns(*this)) return 1;
    auto* list = dynamic_cast<SListBox*>(Find(*this, kChannelList));
    // A missing list is passed on as row -1, which RequestChannelMove turns down like an empty
    // selection.
    RequestChannelMove(list != nullptr ? list->m_nSelection : -1);
    return 1;
}

int JFieldSceneAB::OnChannelRow(int nRow) {
    // A single click only selects a row; the move needs a double click and no running countdown.
    if (LeaveCountdownRuns(*this) ||
        control_events::LastListAction(*this, kChannelList) != control_events::kListDoubleClick)
        return 1;
    RequestChannelMove(nRow);
    return 1;
}

int JFieldSceneAB::RequestChannelMove(int nRow) {
    auto* list = dynamic_cast<SListBox*>(Find(*this, kChannelList));
    auto* row =
        list != nullptr && nRow >= 0 ? dynamic_cast<SListBoxServerItem*>(list->GetItem(nRow)) : nullptr;
    if (row == nullptr) return 0;
    if (row->m_sIndex == CurrentChannelIndex) {
        ShowNoticeText(139);
        return 0;
    }
    if (row->m_cState == kClosedChannel) {
        ShowNoticeText(43);
        return 0;
    }
    m_nAutoMoveState[0] = m_nAutoMoveState[1] = 0;
    if (auto* button = dynamic_cast<SButton*>(Find(*this, kMoveButton))) button->SetEnabled(0, 0);
    if (m_pAutoHunting != nullptr) m_pAutoHunting->SendAutoHuntState(0);
    MSG_GiveMoveServer msg{};
    msg.nZone = row->m_sIndex;
    msg.nValue = m_nMovePurpose;
    SendTypedRecord(msg, kMsgGiveMoveServer);
    m_nRequestedChannel = row->m_sIndex;
    g_bSeated = 0;
    if (auto* mode = dynamic_cast<SButton*>(Find(*this, kModeButton))) mode->SetSelected(0);
    Show(Find(*this, kChannelWindow), false);
    return 1;
}
