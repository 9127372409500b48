// The road of a control's report (control id, event code) through the in-game scene: the request
// boxes, the auto-hunting window, the B layer, the chat line's Tab, the early dispatcher of the
// close buttons, the server-move guard, the scene's own cases, and the late dispatcher. The first
// stage that takes the report ends it; whatever reaches the late dispatcher answers 1.
#include <cstdint>

#include "base/edition.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/message_types.h"
#include "data/abilities.h"
#include "field/core/field_input_common.h"
#include "field/core/field_scene.h"
#include "field/core/field_scene_rules.h"
#include "field/ui/interface_binding.h"
#include "navigation/auto_hunting.h"
#include "navigation/world_map_picker.h"
#include "scene/cmsgbox.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"

using namespace field_input;

namespace {

// Maps a control id and event code to one scene action by comparing the id with fixed ids and id
// ranges, and turns an id inside a range into a zero-based index or slot number by subtraction.
// OnControlEvent runs the stages in order. RouteDirectCase first asks RouteCommunityControl and
// then walks its own chain, and both report a hit through a flag, separate from the handler's
// result. OnServiceMenuEntry and OnSystemMenuEntry sit behind that chain and check the timed event
// modes, the battle room and the busy state before they pass a command on.
constexpr int kChatInput = 8195;
constexpr int kChatEventEnter = 0;
constexpr int kChatEventTab = 1;
constexpr int kChatEventFirstChar = 9;
constexpr int kSceneMessageBox = 1;
constexpr int kRefusedText = 1011;
constexpr int kBusyText = 2038;
constexpr int kNationText = 1146;
constexpr int kNoBattleEventText = 1150;
constexpr int kBusyAbility = 250;
constexpr int kSpecialChannel = 17;
constexpr int kAreaKindNoChannelChange = 24;
constexpr int kWndWarInfo = 22864;
constexpr int kWndFourSlots = 28800;
constexpr int kFourSlotConfirm = 28813;
constexpr int kQuickItemLock = 8268;

// Both ends belong to the range, so In(id, 29588, 29591) accepts four ids.
bool In(int nId, int nFirst, int nLast) {
    return nId >= nFirst && nId <= nLast;
}

// The router asks this last, so an id added here has no effect if an earlier branch already claims
// it. An id missing here goes to the late dispatcher and skips the event checks of
// OnServiceMenuEntry.
bool IsServiceMenuEntry(int nId) {
    return nId == 10845 || In(nId, 12546, 12554) || nId == 12561 || nId == 14163 || nId == 14164 ||
           nId == 14168 || nId == 14169 || In(nId, 16066, 16070) || nId == 24750 || nId == 24751 ||
           nId == 25104;
}

void ToggleButton(SButton* pButton) {
    if (pButton != nullptr) pButton->SetSelected(pButton->m_bSelected ? 0 : 1);
}

}  // namespace

int JFieldScene::OnControlEvent(int nControlId, int nEventCode) {
    // Only an answer of exactly 1 ends the road here. The request boxes come first, so a report
    // they take cannot also trigger a scene action underneath.
    if (m_pMsgBox != nullptr && m_pMsgBox->OnControlEvent(nControlId, nEventCode) == 1) return 1;
    if (m_pAutoHunting != nullptr && m_pAutoHunting->OnEvent(nControlId, nEventCode) == 1) return 1;
    if (JFieldSceneB::OnControlEvent(nControlId, nEventCode) == 1) return 1;
    // Tab is answered ahead of the server-move guard, so it still reaches OnChatChannelKey while
    // g_bMovingServer is set.
    if (nControlId == kChatInput && nEventCode == kChatEventTab) return OnChatChannelKey();
    // This stage gets the id without the event code, so it cannot tell a click from another event
    // of the same control. It too runs before the server-move guard.
    if (DispatchEventEarly(nControlId) == 1) return 1;
    // Nothing else reacts while the client moves to another server.
    if (g_bMovingServer) return 1;
    // A handler may return something other than 1 and still have taken the report, so the flag
    // decides whether to go on, and the handler's own result is passed up unchanged.
    bool matched = false;
    const int result = RouteDirectCase(nControlId, nEventCode, &matched);
    if (matched) return result;
    DispatchEventMore(nControlId, nEventCode);
    return 1;
}

// The scene's own cases; *pMatched stays false for a report they leave to the late dispatcher.
int JFieldScene::RouteDirectCase(int id, int ev, bool* pMatched) {
    *pMatched = true;
    const int r = RouteCommunityControl(id, ev, pMatched);
    if (*pMatched) return r;
    *pMatched = true;
    const bool hunting = m_pAutoHunting != nullptr && m_pAutoHunting->m_bRunning != 0;

    if (id == kChatInput) {
        if (ev == kChatEventEnter) return SendChat(nullptr);
        if (ev == kChatEventFirstChar) return ParseChatPrefix();
    } else if (id == 18408) {
        if (ev == 0) return ShowWindowA();
    } else if (id == 17243) {
        return OnSellAmountEntered();
    } else if (In(id, 4097, 8191) || id == 18640 || id == 20736) {
        return OnMainMenu(id, ev);
    } else if (id == kSceneMessageBox) {
        if (ev == 0) {
            OnMessageBoxOk();
            return 1;
        }
        if (ev == 2) return OnMessageBoxCancel();
        if (ev == 1) return OnMessageBoxThirdButton();
    } else if ((id == 8324 && ev == 0) || id == 8325) {
        return OnAmountDialogOk();
    } else if (In(id, 29588, 29591)) {
        return OnInventorySlotClick(id - 29588, ev);
    } else if (id == 29595) {
        return SelectPageOf4B(ev);
    } else if (id == 15146 || id == 29596) {
        return OnShopBuyButton(id);
    } else if (id == 29599) {
        return OnShopSlotClick(ev);
    } else if (id == 29639 || id == 29640) {
        return AskUseItemOnStoredPran(id);
    } else if (id == 17442) {
        return AskPremiumStorageItem(ev);
    } else if (id == 17492) {
        return AskPremiumGift(ev);
    } else if (id == 15136) {
        return TogglePranPanel15185();
    } else if (In(id, 15137, 15141)) {
        return ClickPranEquipmentPlace(id - 15136);
    } else if (id == 15143 || id == 15144) {
        return OnPranBagSlotClick(id - 15143, ev);
    } else if (id == 15145) {
        return SelectPageOf2(ev);
    } else if (id == 15186 || id == 15188) {
        return OnPranSkillListClick(id, ev);
    } else if (id == 11960) {
        return OnTradeSlotClick(ev);
    } else if (id == 14852 || id == 14853) {
        return OnStoredPranSlotClick(id - 14852);
    } else if (id == 14858 || id == 14859) {
        return AskRenameStoredPran(id);
    } else if (id == 14860 || id == 14861) {
        return ShowNotSupportedYet(id);
    } else if (In(id, 12049, 12054)) {
        return OnNpcChoice(id);
    } else if (id == 12055 || id == 12056) {
        return OnNpcTalkButton(id);
    } else if (id == 12294 || id == 12295) {
        return OnQuestListClick(id - 12294, ev, 1);
    } else if (id == 12302) {
        return OnQuestAbandonButton();
    } else if (id == 12303) {
        return ShowQuestRewardChoice();
    } else if (id == 12307 || id == 12308) {
        return SelectQuestTab(id - 12307);
    } else if (id == 12375) {
        return OnRewardChoiceIcon(ev);
    } else if (id == 12310) {
        if (SControl* window = ControlById(12305)) {
            window->Show(window->m_bVisible ? 0 : 1);
            field_ui::SetFrame(ControlById(12310), window->m_bVisible ? 38 : 39);
        }
        return 1;
    } else if (id == 12562) {
        return CloseItemPopup();
    } else if (id == 12802) {
        return CloseLeaveMenu();
    } else if (In(id, 12803, 12806)) {
        return OnSystemMenuEntry(id);
    } else if (id == 12807) {
        return ToggleOptionsWindow();
    } else if (In(id, 8708, 8721)) {
        return OnEquipmentSlot(id - 8706);
    } else if (In(id, 9220, 9223)) {
        return OnBankSlotClick(id - 9220, ev);
    } else if (id == 9225) {
        return SelectPageOf4A(ev);
    } else if (In(id, 9988, 9992)) {
        return SelectTabOf9(id - 9988);
    } else if (In(id, 10068, 10075)) {
        return SelectTabOf9(id - 10068);
    } else if (In(id, 9993, 9997)) {
        return OnSkillListClick(id - 9993, ev);
    } else if (In(id, 10076, 10083)) {
        return OnSkillListClick(id - 10076, ev);
    } else if (In(id, 10248, 10251)) {
        return SelectTabOf8(id - 10248);
    } else if (In(id, 10522, 10528)) {
        return SelectTabOf8(id - 10522);
    } else if (id == 10252 || id == 10529) {
        return ShowMoneyConfirm();
    } else if (id == 11780 || id == 11781) {
        return StepMinimapZoom(id);
    } else if (id == 11788) {
        return ToggleQuestInfoFromMap();
    } else if (id == 11789) {
        return OnControl11789();
    } else if (id == 11790) {
        return ToggleWindow11790();
    } else if (In(id, 11841, 11843)) {
        return SelectPageOf3(id);
    } else if (In(id, 11844, 11846)) {
        return SetMinimapScale(id);
    } else if (id == kQuickItemLock) {
        ToggleButton(m_pBuffButton8268);
        return 1;
    } else if (In(id, 26625, 26660)) {
        if (m_pBuffButton8268 != nullptr && m_pBuffButton8268->m_bSelected) return 1;
        return UseActionButton(id - 26625);
    } else if (In(id, 8285, 8291)) {
        return ToggleChatFilter(id - 8285);
    } else if (id == 8293) {
        return OpenChatModeMenu();
    } else if (In(id, 8295, 8301)) {
        return SetChatMode(id - 8295);
    } else if (id == 8302) {
        SetChatMode(g_nEdition == 3 ? 10 : 9);
        return 1;
    } else if (id == 8317 || id == 8318) {
        return StepWindowSize(id == 8317 ? 1 : -1);
    } else if (id == 8330 || id == 8331) {
        return StepChatLines(id);
    } else if (id == 8332 || id == 8333) {
        return StepPanelSize(id);
    } else if (id == 8336) {
        return ShowCountText();
    } else if (id == 8518) {
        return TalkToOwnPran();
    } else if (id == 19436) {
        if (SControl* window = ControlById(19434)) window->Show(0);
        return 1;
    } else if (id == 19920) {
        return ShowQuestOnMap(0, 0);
    } else if (id == 22866 || id == 22867) {
        if (SControl* window = ControlById(kWndWarInfo)) window->Show(0);
        return 1;
    } else if (id == 24625) {
        SControl* window = ControlById(kWndWarInfo);
        if (window != nullptr && window->m_bVisible && m_pControlContainer != nullptr)
            m_pControlContainer->m_pActiveWindow = window;
        return 1;
    } else if (id == 24626) {
        SControl* window = ControlById(kWndWarInfo);
        if (!m_bWarMode && window != nullptr && !window->m_bVisible) {
            if (m_pControlContainer != nullptr) m_pControlContainer->m_pActiveWindow = window;
            SendHeaderOnly(kMsgWarInfo);
            window->Show(1);
        }
        return 1;
    } else if (id == 25364) {
        return OnQuickBarSlotClick(ev);
    } else if (id == 25376) {
        if (!hunting) ToggleHudButton8242();
        return 1;
    } else if (id == 25377) {
        if (m_pAutoAttackButton != nullptr && !hunting)
            SetAutoAttackButton(m_pAutoAttackButton->m_bSelected ? 0 : 1);
        return 1;
    } else if (id == 25378) {
        if (hunting) return 1;
        return RequestToggleCharacterState(-1, 1);
    } else if (id == 25379) {
        if (!hunting) {
            SControl* button = ControlById(25379);
            if (button != nullptr && button->m_nKind == kControlKindButton)
                ToggleButton(static_cast<SButton*>(button));
        }
        return 1;
    } else if (id == 25504) {
        return WorldMapPicker::MoveToRegion(this);
    } else if (In(id, 28802, 28811)) {
        OnNumberButton(id);
        return 1;
    } else if (id == 28812) {
        for (int i = 3; i >= 0; --i) {
            if (m_nFourSlotEntries[i] != -1) {
                m_nFourSlotEntries[i] = -1;
                break;
            }
        }
        RefreshNumberDigits();
        return 1;
    } else if (id == kFourSlotConfirm) {
        if (m_nFourSlotEntries[3] != -1 && m_pMsgBox != nullptr) {
            const int box = m_pMsgBox->ShowRequest(kFourSlotConfirm, -1, -1, 0);
            if (box >= 0 && box < kRequestBoxCount && m_pControlContainer != nullptr)
                m_pControlContainer->SetFocus(m_pMsgBox->m_pBox[box]);
        }
        return 1;
    } else if (id == 28814) {
        CloseNumberWindow();
        return 1;
    } else if (IsServiceMenuEntry(id)) {
        return OnServiceMenuEntry(id);
    }
    *pMatched = false;
    return 0;
}

// Keeps the same contract as RouteDirectCase: the flag is true for a handled id, and with a false
// flag the returned 0 is to be ignored.
int JFieldScene::RouteCommunityControl(int id, int ev, bool* pMatched) {
    *pMatched = true;
    switch (id) {
        case 10768:
            return ToggleGuildInfoPage();
        case 10770:
            return ToggleGuildRightsEditor();
        case 10777:
            return OnGuildMemberRow(ev);
        case 10788:
        case 10789:
        case 10790:
        case 10791:
            return OnAlliancePosition(id - 10788, ev);
        case 10792:
            return AskLeaveAllianceFromGuildPage();
        case 10793:
            // Acts exactly as if position control 10789 had reported event 0.
            return OnAlliancePosition(1, 0);
        case 10794:
            return OpenAllianceAnswer();
        case 10795:
            return ShowAllianceNotice();
        case 10802:
            return TransferAllianceLead();
        case 10803:
            return AskExpelAlly();
        case 10804:
            return AskLeaveAlliance();
        case 10809:
            return AskAnswerGuildRequest();
        case 10813:
            return WhisperGuildMember();
        case 10814:
            return AskExpelGuildMember();
        case 10815:
            return AskLeaveGuild();
        case 10816:
            return ShowGuildRankChoices();
        case 10817:
            return AskHandOverGuild();
        case 10818:
            return OpenGuildHomepage();
        case 10819:
            return EditGuildHomepage();
        case 10822:
        case 10823:
        case 10824:
            return EditGuildNotice(id);
        case 10836:
            return OnGuildStorageSlot(ev);
        case 10851:
        case 10852:
            return AnswerAllianceRequest(id);
        case 10926:
            return AskClearGuildRights();
        case 10955:
            return AskSaveGuildRights();
        case 10964:
            return OnTypedConfirmationOk();
        default:
            break;
    }
    // Ids that stand for an index are handled as ranges after the switch: 10869 to 10872 give the
    // ranks 0 to 3, and 10929 to 10936 the rights 0 to 7.
    if (In(id, 10869, 10872)) return AskSetGuildRank(id - 10869);
    if (In(id, 10917, 10920)) return SelectGuildRightsTab(id - 10917);
    if (In(id, 10929, 10936)) return ToggleGuildRight(id - 10929);
    *pMatched = false;
    return 0;
}

// The NPC service menu: some services are closed while a timed map event or a battle room runs.
int JFieldScene::OnServiceMenuEntry(int id) {
    // A refusal returns 1, so the click counts as handled and goes no further.
    auto refuse = [this] {
        ShowNoticeText(kRefusedText);
        return 1;
    };
    const bool event1099 = field_rules::EventMode1099Runs(m_cEventMode1099);
    const bool event10AA = field_rules::EventMode10AARuns(m_cEventMode10AA);
    // This test is wider than EventMode10AARuns, which ends at 2: a mode of 3 closes these two
    // entries as well.
    if ((id == 25104 || id == 12561) && m_cEventMode10AA >= 0) return refuse();
    if (id == 12552 && g_nBattleRoom != 0) {
        // Inside a battle room, two negative modes mean there is no event, and that has its own
        // text. With mode 1099 at 5 and 10AA at -1, neither refusal here applies and the later
        // checks decide.
        if (m_cEventMode1099 < 0 && m_cEventMode10AA < 0) {
            ShowNoticeText(kNoBattleEventText);
            return 1;
        }
        if (event1099) return refuse();
    }
    if (id == 12549 && g_nBattleRoom != 0 && event1099) return refuse();
    // These three are closed while event 10AA runs, whether or not the player is in a battle room.
    if (id == 12546 || id == 12549 || id == 12552) {
        if (event10AA) return refuse();
    } else if (id == 14169 || id == 24750 || id == 24751) {
        if (event10AA || event1099) return refuse();
        // With the switch off the click is swallowed without a notice. The event refusals come
        // first, so their text still appears.
        if (EditionSwitches[16] == 0) return 1;
    }
    return RunPlayerMenuOption(id);
}

// The system menu: change channel, back to character selection, log out, quit.
int JFieldScene::OnSystemMenuEntry(int id) {
    // Either an action time that is not 0 or the buff ability makes the character busy. The
    // channel change reports its other refusals before this one.
    const bool busy = m_dwActionBusyTime != 0 || BASE_GetBuffAbility(&OwnRecord(), kBusyAbility) != 0;
    if (id == 12803) {
        if ((field_rules::EventMode1099Runs(m_cEventMode1099) &&
             field_rules::EventMode10AARuns(m_cEventMode10AA)) ||
            field_rules::EventMode1094Runs(m_cEventMode1094) || g_nBattleRoom != 0 ||
            GetAreaKind() == kAreaKindNoChannelChange) {
            ShowNoticeText(kRefusedText);
            return 1;
        }
        const int nation = OwnRecord().cNation;
        // Nation 0 may change from anywhere, and channel 17 is exempt for everyone. A character of
        // nation 2 on a channel of nation 3 is refused, unless that channel is 17.
        if (nation != 0 && nation != field_rules::CurrentChannelNation() &&
            CurrentChannelIndex != kSpecialChannel) {
            ShowNoticeText(kNationText);
            return 1;
        }
        if (busy) {
            ShowNoticeText(kBusyText);
            return 1;
        }
        // The purpose is stored before the channel list is toggled: 19 for land kind 4, otherwise
        // 2.
        m_nMovePurpose = m_wLandKind == 4 ? 19 : 2;
        return ToggleChannelList(99);
    }
    if (busy) {
        ShowNoticeText(kBusyText);
        return 1;
    }
    if (id == 12804) return AskBackToCharacterSelect();
    if (id == 12805) return AskBackToServerSelect();
    // The router sends only 12803 to 12806 here, so what remains is 12806.
    return AskQuitGame();
}
