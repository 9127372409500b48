// The party frames (one per party group, members with bars and buff icons), the party window with
// the experience and item modes and the allied parties' lists, the party target marks over the
// marked characters, and the party requests of the frame and window buttons.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/login_state.h"
#include "base/message_types.h"
#include "data/social_records.h"
#include "data/strdef_table.h"
#include "field/core/field_scene_ab.h"
#include "field/messages/message_sending.h"
#include "field/messages/spawn_messages.h"
#include "field/social/social_requests.h"
#include "field/windows/control_events.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/scontrol.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_box.h"
#include "ui/social_rows.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

using namespace control_events;

namespace {

using S = JFieldSceneAB;

constexpr int kFrames = 11265;
// One list per party group: the id is this base plus the group's index, and kFrames, kCountTexts,
// kLeaderCaptions and kMemberLists are counted the same way.
constexpr int kFrameLists = 11269;
constexpr int kDockButton = 11297;
constexpr int kPartyWindow = 16129;
constexpr int kExpText = 16134;
constexpr int kExpDropDown = 16137;
constexpr int kExpList = 16136;
constexpr int kItemText = 16139;
constexpr int kItemDropDown = 16142;
constexpr int kItemList = 16141;
constexpr int kOwnView = 16146;
constexpr int kAlliedView = 16147;
constexpr int kCountTexts = 16165;
constexpr int kLeaderCaptions = 16169;
constexpr int kMemberLists = 16173;
constexpr int kLeaderControls[] = {16143, 16144, 16135, 16140};
// Indexed by item mode minus 1, so mode 3 gives text 716, which also serves as the experience text
// for modes other than 1.
constexpr int kItemModeTexts[] = {717, 718, 716, 719};
// Indexed by the tens digit of the class: class 23 takes the third colour.
constexpr uint32_t kGroupColours[] = {0xFF73D3FF, 0xFFFAF79A, 0xFFE49335, 0xFFB8F775, 0xFFD2A5FE, 0xFFF7F7F7};
constexpr uint32_t kSecondLine = 0xFFFFFF88;
constexpr uint32_t kMagenta = 0xFFFF00FF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr int kJoinedText = 2060;
constexpr int kRefusedText = 1011;
constexpr int kRowWidth = 145;
constexpr int kRowHeight = 44;
constexpr int kMarkCount = 8;

bool EventPhaseABlocks(const S& s) {
    return s.m_cEventMode1099 >= 1 && s.m_cEventMode1099 <= 5;
}

// Refusal 1011 while event phase A is 1..5; true when refused.
bool RefusedInEvent(S& s) {
    if (!EventPhaseABlocks(s)) return false;
    s.ShowNoticeText(kRefusedText);
    return true;
}

// Group 0 is the own party. The zero test matters: with no own id yet, an empty group whose leader
// is also 0 would look like a party led by the player.
bool OwnLeadsParty(const S& s) {
    return OwnCharacterId != 0 && s.m_PartyTable.Groups[0].sLeaderId == OwnCharacterId;
}

void SetCaption(S& s, int nId, const char* szText, uint32_t dwColour) {
    SControl* control = s.ControlById(nId);
    if (control == nullptr) return;
    // The kind decides the static cast, so it must be tested before. Edit boxes are handled as
    // texts. Colour 0 keeps the present colour, and buttons take no colour at all.
    if (control->m_nKind == kControlKindButton) {
        static_cast<SButton*>(control)->SetText(szText);
    } else if (control->m_nKind == kControlKindText || control->m_nKind == kControlKindEditBox) {
        auto* text = static_cast<SText*>(control);
        text->SetText(szText);
        if (dwColour != 0) text->SetColor(dwColour);
    }
}

void SetButtonCaption(S& s, int nId, const char* szText) {
    SetCaption(s, nId, szText, 0);
}

// Text 715 for experience mode 1, 716 for anything else.
const char* ExpModeText(int nMode) {
    return StrDef(nMode == 1 ? 715 : 716);
}

// The text of item mode 1..4; null for any other mode.
const char* ItemModeText(int nMode) {
    if (nMode < 1 || nMode > 4) return nullptr;
    return StrDef(kItemModeTexts[nMode - 1]);
}

// Modes outside the list's rows select no row.
void SelectModeRow(S& s, int nList, int nMode, int nRows) {
    if (SListBox* list = ListById(s, nList))
        list->SetSelection(nMode >= 1 && nMode <= nRows ? nMode - 1 : -1);
}

void HideDropDowns(S& s) {
    Hide(s, kExpDropDown);
    Hide(s, kItemDropDown);
}

void SendMemberRemove(int32_t nMemberId) {
    MSG_PartyMemberRemove msg{};
    msg.nMemberId = nMemberId;
    SendTypedRecord(msg, kMsgPartyMemberRemove);
}

void ShowJoinedNotice(S& s) {
    if (g_nEdition != 5) s.ShowNoticeText(kJoinedText);
}

// The party box: the scene message box with the selected name as its second line.
void OpenPartyBox(S& s, int nPurpose, int nText, bool bNameLine, int32_t nValue) {
    OpenMessageBox(s, nPurpose, StrDef(nText), bNameLine ? s.m_szNameField : nullptr, kSecondLine);
    // The value can be stored only after the box was opened, and it is set on every call, so a
    // value from an earlier question does not carry over.
    if (s.m_pMessageBox != nullptr) s.m_pMessageBox->m_nValue = nValue;
}

}  // namespace

// ---- the frames and the window ----

void JFieldSceneAB::RefreshPartyList() {
    // Rebuilds the frames from m_PartyTable each time instead of adjusting rows, so call it after
    // any change to that table. It ends by refreshing the party window as well.
    S& s = *this;
    const int team = g_bBattleRunning != 0 ? g_sOwnBattleTeam : 0;
    m_nOwnPartyPlace = -1;
    bool inParty = false;
    for (int g = 0; g < kPartyGroups; ++g) {
        auto* list = dynamic_cast<SListBox*>(ControlById(kFrameLists + g));
        if (list == nullptr) continue;
        list->Clear();
        // The frame is hidden first and shown again below only if the group has members, so an
        // emptied group disappears.
        Hide(s, kFrames + g);
        PartyGroupRecord& group = m_PartyTable.Groups[g];
        // The row is given the address of the group inside the scene's party table, not of a local
        // copy. The icons are updated only for members whose character is found in the world.
        auto addRow = [&](int place) {
            auto* row = new SListBoxPartyItem(&group, nullptr, team, place, m_PartyTable.sOutOfView[g], 0, 0,
                                              kRowWidth, kRowHeight, 0, 0, 0, 0);
            list->AddItem(row);
            if (JHuman* human = FindHumanById(group.sIds[place])) UpdatePartyMemberIcons(human);
        };
        int count = 0;
        // The own character always gets the first row, whatever its place. With ids 7, 5, 9 and
        // own id 5 the rows are 5, 7, 9; the second loop skips the own id so that it is not added
        // twice.
        if (OwnCharacterId != 0) {
            for (int place = 0; place < kPartyGroupMembers; ++place) {
                if (group.sIds[place] != OwnCharacterId) continue;
                addRow(place);
                ++count;
                m_nOwnPartyPlace = place;
                inParty = true;
                break;
            }
        }
        for (int place = 0; place < kPartyGroupMembers; ++place) {
            const int id = group.sIds[place];
            if (id == 0 || id == OwnCharacterId) continue;
            addRow(place);
            ++count;
        }
        if (count != 0) {
            // An observer's lists are filled as well, but the frames stay hidden.
            if (g_bObserverMode == 0) Show(s, kFrames + g);
            SButton* dock = ButtonById(s, kDockButton);
            SControl* frame = ControlById(kFrames);
            // Only the first frame can be docked, and its position follows the number of members.
            if (g == 0 && dock != nullptr && dock->m_bSelected != 0 && frame != nullptr) {
                const int x = g_bBattleRunning != 0 && g_sOwnBattleTeam == 2 ? 27 : 0;
                auto yOf = [this](int id) {
                    const SControl* control = ControlById(id);
                    return control != nullptr ? control->m_sY : 0;
                };
                // The frame moves up by 41 for each member plus 25: with three members it stands
                // 148 above the sum of the three controls' positions. A missing control counts as
                // 0.
                const int y = yOf(8194) + yOf(24646) + yOf(24645) - 41 * count - 25;
                frame->SetPosition(static_cast<int16_t>(x), static_cast<int16_t>(y));
            }
        }
        // Ids are stored by their place in the group, not by row, and empty places store 0.
        for (int place = 0; place < kPartyGroupMembers; ++place)
            m_PartyValues[g][place].nId = group.sIds[place];
    }

    const PartyGroupRecord& own = m_PartyTable.Groups[0];
    if (SControl* alliance = ControlById(11841))
        alliance->Show(OwnLeadsParty(s) && own.byLeaderFlag != 0 ? 1 : 0);
    Hide(s, 11282);
    // Without a party an all-zero mark message takes the marks off the characters, and the notice
    // state returns to -1 so that the next party is announced again.
    if (!inParty) {
        uint8_t none[sizeof(m_PartyMarkMessage)] = {};
        ApplyPartyTargetMarks(none);
        ResetPartyMatchState();
        // The notice state is -1 without a party, 1 once the own party was announced and 2 once
        // allies were. It keeps repeated refreshes from showing the notice again.
        m_nPartyNoticeState = -1;
    } else if (m_nPartyNoticeState == -1) {
        ShowJoinedNotice(s);
        m_nPartyNoticeState = 1;
    }
    // Must come last: the window's refresh announces allies only from state 1, which may just have
    // been set above.
    RefreshPartyWindow();
}

void JFieldSceneAB::RefreshPartyWindow() {
    S& s = *this;
    HideDropDowns(s);
    bool allies = false;
    // Group 0 is left out because it is the own party; a single positive id in another group is
    // enough for an alliance.
    for (int g = 1; g < kPartyGroups; ++g) {
        for (int16_t id : m_PartyTable.Groups[g].sIds) allies = allies || id > 0;
    }
    if (allies && m_nPartyNoticeState == 1) {
        ShowJoinedNotice(s);
        m_nPartyNoticeState = 2;
    }
    const PartyGroupRecord& own = m_PartyTable.Groups[0];
    // In an alliance, leading the own party is not enough: the group's leader flag must be set
    // too, or the setting controls stay hidden.
    const bool leader = OwnLeadsParty(s) && (!allies || own.byLeaderFlag != 0);
    for (int id : kLeaderControls) {
        if (SControl* control = ControlById(id)) control->Show(leader ? 1 : 0);
    }
    const char* chat = StrDef(allies ? 801 : 800);
    SetButtonCaption(s, 12960, chat);
    SetButtonCaption(s, 8297, chat);
    // Control 8293 takes the new caption only while chat mode 2 is chosen, since it shows another
    // mode's caption otherwise.
    if (m_nChatMode == 2) SetButtonCaption(s, 8293, chat);

    SetTextOf(s, kExpText, ExpModeText(own.byShareMode));
    SelectModeRow(s, kExpList, own.byShareMode, 2);
    // An unknown item mode keeps the text shown before, while the list below loses its selection.
    if (const char* text = ItemModeText(own.byLootMode)) SetTextOf(s, kItemText, text);
    SelectModeRow(s, kItemList, own.byLootMode, 4);

    if (!allies) {
        Show(s, kOwnView);
        Hide(s, kAlliedView);
        return;
    }
    Hide(s, kOwnView);
    Show(s, kAlliedView);
    for (int k = 0; k < kPartyGroups; ++k) {
        const PartyGroupRecord& group = m_PartyTable.Groups[k];
        SListBox* list = ListById(s, kMemberLists + k);
        if (list != nullptr) list->Clear();
        int count = 0;
        for (int place = 0; place < kPartyGroupMembers; ++place) {
            const int id = group.sIds[place];
            char name[17];
            CopyField(name, sizeof(name), group.szNames[place], sizeof(group.szNames[place]));
            // Group leader 0 means an unused group: the caption is blanked, no member is listed
            // and the count stays 0.
            if (group.sLeaderId == 0) {
                SetCaption(s, kLeaderCaptions + k, " ", kMagenta);
            } else if (id > 0 && id == group.sLeaderId) {
                // The leader stands in the caption and not in the list, but is counted. A leader
                // with three members gives three rows and "(4/6)".
                SetCaption(s, kLeaderCaptions + k, name, group.byLeaderFlag != 0 ? kRed : kMagenta);
                ++count;
            } else if (id > 0) {
                const int tens = group.cClass[place] / 10;
                // A class whose tens digit lies outside the colour table keeps no colour of its own.
                const uint32_t colour = tens >= 0 && tens < 6 ? kGroupColours[tens] : 0xFFFFFFFF;
                if (list != nullptr) list->AddItem(new SListBoxItem(name, colour, 0, 0, 112, 16, 0, 0, 0, 0));
                ++count;
            }
        }
        char counted[16];
        std::snprintf(counted, sizeof(counted), "(%d/6)", count);
        SetTextOf(s, kCountTexts + k, counted);
    }
}

int JFieldSceneAB::TogglePartyWindow() {
    SControl* window = ControlById(kPartyWindow);
    if (window == nullptr) return 1;
    // Outside a party the button can only close the window, never open it.
    if (m_pMyHuman != nullptr && m_pMyHuman->m_bPartyMember == 0) {
        window->Show(0);
        return 1;
    }
    window->Show(window->m_bVisible != 0 ? 0 : 1);
    // Tested after Show, so the content is rebuilt when the window opens and not when it closes.
    if (window->m_bVisible != 0) RefreshPartyWindow();
    return 1;
}

// ---- the marks ----

void JFieldSceneAB::ApplyPartyTargetMarks(const uint8_t* pMarks) {
    // The last marks are kept as raw message bytes, and only differences from them are applied.
    // pMarks must point to a full message, because its whole size is read twice.
    MSG_PartyTargetMarks kept;
    MSG_PartyTargetMarks next;
    static_assert(sizeof(kept) == sizeof(m_PartyMarkMessage));
    std::memcpy(&kept, m_PartyMarkMessage, sizeof(kept));
    std::memcpy(&next, pMarks, sizeof(next));
    // All removals run before any new mark is set. A character moving from slot 2 to slot 5 first
    // loses its old mark and then gets the new one; in the other order the removal would wipe the
    // new mark.
    for (int i = 0; i < kMarkCount; ++i) {
        if (kept.sMarkedId[i] == next.sMarkedId[i] || kept.byMarkKind[i] == 0) continue;
        if (JHuman* human = FindHumanById(kept.sMarkedId[i])) human->SetPartyMarkEffect(-1);
    }
    for (int i = 0; i < kMarkCount; ++i) {
        // The kind is read as signed, so 0 and values from 128 up set no mark. The effect shown is
        // the slot number i, not the kind.
        if (static_cast<int8_t>(next.byMarkKind[i]) <= 0 || kept.sMarkedId[i] == next.sMarkedId[i]) continue;
        if (JHuman* human = FindHumanById(next.sMarkedId[i])) human->SetPartyMarkEffect(i);
    }
    std::memcpy(m_PartyMarkMessage, pMarks, sizeof(m_PartyMarkMessage));
}

// ---- leaving and the matching state ----

int JFieldSceneAB::LeaveParty() {
    SendMemberRemove(OwnCharacterId);
    ResetPartyMatchState();
    return 1;
}

void JFieldSceneAB::ResetPartyMatchState() {
    for (int32_t& value : m_nMatchRoomValues) value = -1;
    m_nMatchRoomMembers = 0;
    m_bPmRegistered = 0;
    // At most one window is closed per call: 16055 is looked at only when 22272 is not shown.
    if (IsControlShown(22272)) {
        Hide(*this, 22272);
    } else if (IsControlShown(16055)) {
        Hide(*this, 16055);
    }
}

// ---- the frame and window buttons ----

int JFieldSceneAB::OnPartyFrameDockButton() {
    SButton* dock = ButtonById(*this, kDockButton);
    if (dock == nullptr) return 1;
    // The button is switched first; the tests below therefore read the new state.
    dock->SetSelected(dock->m_bSelected != 0 ? 0 : 1);
    if (auto* frame = dynamic_cast<SPanel*>(ControlById(kFrames))) {
        if (dock->m_bSelected != 0) {
            // A docked frame gives up its window flag and gets it back when undocked. The other
            // flag bits are kept.
            frame->m_byFlags = static_cast<uint8_t>(frame->m_byFlags & ~kPanelWindow);
        } else {
            frame->m_byFlags = static_cast<uint8_t>(frame->m_byFlags | kPanelWindow);
        }
    }
    // The docked position is worked out in RefreshPartyList, so docking has to run it. An undocked
    // frame simply stays where it is.
    if (dock->m_bSelected != 0) RefreshPartyList();
    return 1;
}

int JFieldSceneAB::ConfirmPartyLeaderAction() {
    if (RefusedInEvent(*this)) return 1;
    // A player who does not lead the party gets neither a box nor a notice.
    if (OwnLeadsParty(*this)) OpenPartyBox(*this, 11284, 92, false, 0);
    return 1;
}

int JFieldSceneAB::OnPartyButton11286() {
    if (OwnLeadsParty(*this)) OpenPartyBox(*this, 11286, 790, true, 0);
    return 1;
}

int JFieldSceneAB::OnPartyButton11285() {
    if (RefusedInEvent(*this)) return 1;
    // The chosen player travels in the box as its value, while the selected name is only shown as
    // the second line.
    OpenPartyBox(*this, 11285, 90, true, m_nChosenPlayer);
    return 1;
}

int JFieldSceneAB::OnPartyButton11283() {
    if (RefusedInEvent(*this)) return 1;
    OpenPartyBox(*this, 11283, 91, false, 0);
    return 1;
}

int JFieldSceneAB::OnPartyButton11290() {
    if (OwnLeadsParty(*this)) OpenPartyBox(*this, 11290, 732, true, 0);
    return 1;
}

int JFieldSceneAB::OnPartyButton11287(int nKind) {
    if (RefusedInEvent(*this)) return 1;
    const int text = nKind == 0 ? 729 : nKind == 1 ? 730 : 731;
    // All three kinds open the box with purpose 11289 and differ in their text; only kind 1
    // carries a value, the active party list.
    OpenPartyBox(*this, 11289, text, false, nKind == 1 ? m_nActivePartyList : 0);
    return 1;
}

int JFieldSceneAB::TogglePartyExpDropDown() {
    ToggleShown(*this, kExpDropDown);
    return 1;
}

int JFieldSceneAB::TogglePartyItemDropDown() {
    ToggleShown(*this, kItemDropDown);
    return 1;
}

int JFieldSceneAB::OnPartyExpModePicked(int nRow) {
    // Picking a row changes only the text shown. The setting is sent by OnPartySettingsApply,
    // which reads the selection of the list itself.
    SetTextOf(*this, kExpText, StrDef(nRow == 0 ? 715 : 716));
    HideDropDowns(*this);
    return 1;
}

int JFieldSceneAB::OnPartyItemModePicked(int nRow) {
    // Rows count from 0 and item modes from 1. A row outside 0 to 3 has no text and leaves the old
    // one, but the drop-downs close all the same.
    if (const char* text = ItemModeText(nRow + 1)) SetTextOf(*this, kItemText, text);
    HideDropDowns(*this);
    return 1;
}

int JFieldSceneAB::OnPartySettingsApply() {
    const SListBox* exp = ListById(*this, kExpList);
    const SListBox* item = ListById(*this, kItemList);
    MSG_PartyGroup msg{};
    msg.nExpMode = (exp != nullptr ? exp->m_nSelection : -1) + 1;
    msg.nItemMode = (item != nullptr ? item->m_nSelection : -1) + 1;
    SendTypedRecord(msg, kMsgPartyGroup);
    return 1;
}

int JFieldSceneAB::OnPartySettingsCancel() {
    // The refresh sets texts and selections from the party table again, which discards picks that
    // were not applied before the window is hidden.
    RefreshPartyWindow();
    Hide(*this, kPartyWindow);
    return 1;
}
