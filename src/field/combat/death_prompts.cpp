// What the own character's death offers: the battlefield's revive question, a resurrection another
// player offered, the timed revives of the battles (30000 ms on a battlefield, 10000 ms in the
// other battles), a revive item of the bag in a request box, or the plain revive box; and the
// revive request once the player chose it.
#include "base/game_clock.h"
#include "base/login_state.h"
#include "data/strdef_table.h"
#include "field/combat/combat_requests.h"
#include "field/core/field_scene_ab.h"
#include "field/core/field_scene_rules.h"
#include "field/windows/control_events.h"
#include "scene/cmsgbox.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/smessage_box.h"
#include "world/jhuman.h"

using namespace field_rules;

namespace {

constexpr int kPurposeRevive = 5;
constexpr int kPurposeBattleRoom = 25488;
constexpr int kPurposeBattlefield = 28894;
constexpr int kWndBattlefieldRevive = 28932;
constexpr int kWndTimedAction = 8337;
constexpr int kTimedActionCancel = 8342;
constexpr int kWndDeathNotice = 11793;
constexpr int kTimedReviveZone = 5;
constexpr int kTimedBattlefield = 7;
constexpr int kTimedBattle = 8;
constexpr int kTimedOffer = 9;
constexpr int kBattlefieldReviveMs = 30000;
constexpr int kBattleReviveMs = 10000;
constexpr int kZoneReviveMs = 10000;
constexpr int kReviveItemKind = 237;
constexpr int kRequestReviveItem = 6;
constexpr int kFirstInstanceLand = 100;

// Kinds 0 to 9 count, except 6, which falls through to the later cases of OnOwnDeath.
bool BattlefieldKind(int nKind) {
    return (nKind >= 0 && nKind <= 5) || (nKind >= 7 && nKind <= 9);
}

bool Hidden(const SControl* pControl) {
    return pControl == nullptr || pControl->m_bVisible == 0;
}

}  // namespace

// The shown flag set at the end keeps OnOwnDeath from asking again once the player has closed the
// box.
void JFieldSceneAB::ShowRevivePrompt() {
    SMessageBox* box = m_pMessageBox;
    if (box == nullptr) return;
    box->SetTitle(StrDef(2040));
    control_events::OpenMessageBox(*this, kPurposeBattlefield, StrDef(2041));
    if (box->m_pYesButton != nullptr) box->m_pYesButton->SetText(StrDef(2042));
    if (box->m_pNoButton != nullptr) box->m_pNoButton->SetText(StrDef(2043));
    m_dwRevivePromptTime = GameTime();
    m_bRevivePromptShown = 1;
}

// The cases are tried in a fixed order and the first that applies returns, so a battlefield or
// battle never reaches the bag search. The result is 1 only at the end: when the plain box opens
// or a leftover offer is cleared.
int JFieldSceneAB::OnOwnDeath() {
    const bool eventState2 = g_bZoneEvent != 0 && m_cEventStage == 2;
    if (eventState2) return 0;
    const DWORD now = GameTime();

    // The battlefield's own region asks first.
    if (m_nRegionId == 3 && GetPlayerRegion() == kRegionNoTravel) {
        SControl* window = ControlById(kWndBattlefieldRevive);
        if (window != nullptr && window->m_bVisible == 0 && Hidden(m_pMessageBox) &&
            m_bRevivePromptShown == 0)
            ShowRevivePrompt();
        // An offer that arrived here is dropped, otherwise the next call outside this region would
        // start its timed action.
        m_bOfferedRevive = 0;
        m_nOfferedReviveValue[0] = m_nOfferedReviveValue[1] = 0;
        return 0;
    }
    // Another player's resurrection runs as a timed action of its length.
    if (m_bOfferedRevive == 1) {
        if (IsControlShown(kWndTimedAction)) return 0;
        // Start time 0 means no action runs yet; without this test a repeated call would start the
        // offer's countdown afresh.
        if (m_dwTimedActionStart == 0) {
            StartTimedAction(kTimedOffer, m_nOfferedReviveValue[1], 0, 0);
            if (SControl* cancel = ControlById(kTimedActionCancel)) cancel->Show(0);
        }
        return 0;
    }
    // When the wanted type is already set and only its window is hidden, the window is shown again
    // without a new start, so hiding it does not restart the countdown.
    auto timedRevive = [&](int nType, int nLength) {
        if (IsControlShown(kWndTimedAction)) return;
        if (m_nTimedActionType == nType) {
            if (SControl* window = ControlById(kWndTimedAction)) window->Show(1);
        } else {
            StartTimedAction(nType, nLength, 0, 0);
        }
    };
    if (BattlefieldKind(m_nZoneKind)) {
        timedRevive(kTimedBattlefield, kBattlefieldReviveMs);
        return 0;
    }
    if (m_cBattleMode > 0 || m_cBattleMode2 > 0) {
        if (g_nBattleRoom != 0) {
            control_events::OpenMessageBox(*this, kPurposeBattleRoom, " ");
            m_dwRevivePromptTime = now;
        } else {
            timedRevive(kTimedBattle, kBattleReviveMs);
        }
        return 0;
    }

    // The ordinary field: a revive item of the bag, else the revive box.
    if (SControl* notice = ControlById(kWndDeathNotice)) notice->Show(0);
    const int ownNation = OwnRecord().cNation;
    if (g_bFactionZone == 0 && g_bZoneEvent == 0 && ownNation != 0) {
        // Owner 0 stands for an unowned zone, and also for a zone or server group outside the
        // table, which is never read there.
        int owner = 0;
        if (m_nZoneX >= 0 && m_nZoneX < kOwnedZones && g_nServerGroup >= 0 && g_nServerGroup < 7)
            owner = g_nZoneOwner[m_nZoneX][g_nServerGroup];
        int slot = -1;
        // A zone held by a nation that is neither the own nor the allied one is tested before the
        // land number, so there only an item of variant 2 is looked for.
        if (owner != 0 && owner != ownNation && owner != g_sAlliedNation) {
            slot = FindInventorySlotByKind(kReviveItemKind, 2);
        } else if (m_sLandNumber >= kFirstInstanceLand) {
            const int value = m_nLandReviveValue;
            // The land's value picks the variant: 2 looks for variant 3, 4 and 5 look for their
            // own number, and -1 or 6 leave the slot at -1, which leads to the plain revive box.
            if (value < 4 && value != -1) slot = FindInventorySlotByKind(kReviveItemKind, 3);
            if (value == 4 || value == 5) slot = FindInventorySlotByKind(kReviveItemKind, value);
        } else {
            // In a zone held by the own or allied nation variant 1 is preferred, with variant 2 as
            // the fallback; an unowned zone tries variant 2 directly.
            if (owner != 0) slot = FindInventorySlotByKind(kReviveItemKind, 1);
            if (slot < 0) slot = FindInventorySlotByKind(kReviveItemKind, 2);
        }
        if (slot >= 0 && m_pMsgBox != nullptr) {
            const int box = m_pMsgBox->ShowRequest(kRequestReviveItem, slot, -1, 1);
            if (box >= 0 && box < kRequestBoxCount && m_pControlContainer != nullptr)
                m_pControlContainer->SetFocus(m_pMsgBox->m_pBox[box]);
            return 0;
        }
    }
    if (m_pMessageBox == nullptr || m_pMessageBox->m_bVisible != 0) return 0;
    // Clearing a leftover offer uses up this call; the revive box can open on the next one.
    if (m_bOfferedRevive != 0) {
        m_bOfferedRevive = 0;
        m_nOfferedReviveValue[0] = m_nOfferedReviveValue[1] = 0;
        return 1;
    }
    m_pMessageBox->SetTitle(StrDef(16));
    control_events::OpenMessageBox(*this, kPurposeRevive,
                                   m_sLandNumber >= kFirstInstanceLand ? StrDef(941) : " ");
    return 1;
}

void JFieldSceneAB::ConfirmRevive() {
    if (g_bFactionZone != 0 || g_bZoneEvent != 0) {
        const bool eventState2 = g_bZoneEvent != 0 && m_cEventStage == 2;
        if (m_dwRevivePendingTime != 0 || eventState2) return;
        const DWORD now = GameTime();
        StartTimedAction(kTimedReviveZone, kZoneReviveMs, 0, 0);
        m_dwRevivePendingTime = RunningTime(now);
        m_dwTimedActionStart = RunningTime(now);
        return;
    }
    MSG_Revive msg{};
    SendTypedRecord(msg, kMsgRevive);
}
