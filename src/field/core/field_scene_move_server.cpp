// Leaving the world and moving to another server, run once a frame as two timed machines. The exit
// machine counts five seconds down in the notice panel and then returns to the login scene, asks
// the server for character selection or closes the program. The server-move machine waits five
// seconds after the server's move order, connects to the new server, logs in there and gives up
// when no answer comes. Beside them, a slot-selection window left unanswered for three minutes is
// answered for the player.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/app_state.h"
#include "base/cpsock.h"
#include "base/fmod_manager.h"
#include "base/login_state.h"
#include "base/message_types.h"
#include "base/msg_header.h"
#include "base/world_entry.h"
#include "data/abilities.h"
#include "data/object_manager_state.h"
#include "data/skill_record.h"
#include "data/startup_records.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/combat/combat_requests.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "platform/window/message_queue.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_panel.h"
#include "world/jhuman.h"

namespace {
void StepServerMove(JFieldSceneAB& scene, DWORD now);
}  // namespace

namespace {
void SendBuffCancellation(JFieldSceneAB& scene);
}  // namespace

namespace {
bool StepExitCountdown(JFieldSceneAB& scene, DWORD dwTime);
}  // namespace

namespace {
void SendMoveServerLogin(JFieldSceneAB& scene);
}  // namespace

namespace {
void LeaveToLogin(JFieldSceneAB& scene);
}  // namespace

namespace {

constexpr DWORD kSlotWindowAnswerMs = 180000;
constexpr int kSlotDeclineButton = 17834;
constexpr int kCountdownSeconds = 5;
constexpr int kCancelBuffAbility = 250;
constexpr int kFishingGauge = 22016;
constexpr int kExitToLogin = 0;
constexpr int kExitToSelection = 1;
constexpr int kMoveFailedNotice = 9;
constexpr int kMoveNoticeWindow = 8199;
// The move-machine phases: waiting to connect, one failed connection, the login sent (first or
// second try), waiting once more for the answer.
constexpr int8_t kPhaseWait = 0;
constexpr int8_t kPhaseSent = 10;
constexpr int8_t kPhaseSecondWait = 20;
constexpr int kSoundsStoppedOnLeave[] = {54, 63, 65};
constexpr int kCancelRowHead = 30;

// Whole seconds left of a five-second wait begun at `dwStart`; negative once a late frame overshot.
int SecondsLeft(DWORD dwNow, DWORD dwStart) {
    const int64_t elapsed = static_cast<int32_t>(dwNow - dwStart);
    return kCountdownSeconds - static_cast<int>(elapsed / 1000);
}

void StopLeavingSounds() {
    if (g_pFModManager == nullptr) return;
    for (int sound : kSoundsStoppedOnLeave) g_pFModManager->StopSound(sound);
}

void CloseMainConnection() {
    if (g_pApp != nullptr && g_pApp->m_pSock != nullptr) g_pApp->m_pSock->CloseSocket();
}

void PostCloseToAppWindow() {
    HWND window = g_pApp != nullptr ? g_pApp->m_hWnd : g_hWnd;
    if (window != nullptr) platform::PostMessage(window, WM_CLOSE, 0, 0);
}

}  // namespace

void JFieldSceneB::ProcessMoveServer(DWORD dwTime) {
    // Answered once: the open time is cleared, so the decline is not sent again every frame.
    if (m_dwSlotWindowOpenTime != 0 && static_cast<int32_t>(dwTime - m_dwSlotWindowOpenTime) > 0 &&
        dwTime - m_dwSlotWindowOpenTime > kSlotWindowAnswerMs) {
        m_dwSlotWindowOpenTime = 0;
        SendSlotSelection(kSlotDeclineButton);
    }
    if (m_dwExitCountdownStart != 0 && !StepExitCountdown(*this, dwTime)) return;
    if (m_dwServerMoveStart != 0) StepServerMove(*this, dwTime);
}

void JFieldSceneAB::EndFishingAttempt(DWORD dwTime) {
    SControl* gauge = ControlById(kFishingGauge);
    const bool gaugeShown = gauge != nullptr && gauge->m_bVisible != 0;
    if ((m_dwFishSwingStart != 0 && m_dwFishReelStart != 0) || gaugeShown) {
        m_dwFishSwingStart = m_dwFishReelStart = 0;
        SendRequest3063(-1);
        if (gauge != nullptr) gauge->Show(0);
    } else if (m_dwFishRecastWait != 0) {
        m_dwFishRecastWait = 0;
        // The cast's point goes with it, so nothing casts there again.
        if (m_pMyHuman != nullptr) std::memset(m_pMyHuman->m_vAimPoint, 0, sizeof(m_pMyHuman->m_vAimPoint));
        SendRequest3063(-1);
        if (gaugeShown) m_dwFishGaugeFade = dwTime;
    }
}

namespace {

// One frame of the exit countdown; false when the frame's work ends here.
bool StepExitCountdown(JFieldSceneAB& scene, DWORD dwTime) {
    const bool cancelBuff =
        g_pCharacterRecord != nullptr && BASE_GetBuffAbility(g_pCharacterRecord, kCancelBuffAbility) > 0;
    if (scene.m_dwActionBusyTime > 0 || cancelBuff) {
        if (scene.m_pNoticePanel != nullptr) scene.m_pNoticePanel->ShowNotice(StrDef(2038), 0, 0, 3000);
        g_bConfirmClose = 1;
        scene.m_dwExitCountdownStart = 0;
        return false;
    }

    // A fishing attempt under way ends with the exit.
    scene.EndFishingAttempt(dwTime);

    if (scene.m_wCancelBuffId != 0) SendBuffCancellation(scene);

    const int left = SecondsLeft(dwTime, scene.m_dwExitCountdownStart);
    if (scene.m_pNoticePanel != nullptr) {
        char text[kStrDefLength * 2];
        if (left >= 0) {
            FormatTableText(text, sizeof(text), StrDef(350), left);
        } else {
            std::snprintf(text, sizeof(text), "%s", StrDef(1528));
        }
        scene.m_pNoticePanel->ShowNotice(text, 0, 0, 1000);
    }
    if (left > 0) return true;

    if (scene.m_nSceneID == kSceneField) scene.SendScenePacket12296();
    StopLeavingSounds();
    if (scene.m_bExitQuit == 1) {
        g_bConfirmClose = 0;
        scene.m_dwExitCountdownStart = 0;
        PostCloseToAppWindow();
        return false;
    }
    scene.m_dwExitCountdownStart = 0;
    if (scene.m_nExitKind == kExitToLogin) {
        LeaveToLogin(scene);
        return false;
    }
    if (scene.m_nExitKind == kExitToSelection) {
        struct {
            MSG_Header Header;
        } msg{};
        SendTypedRecord(msg, kMsgBackToSelection);
        return false;
    }
    g_bConfirmClose = 0;
    PostCloseToAppWindow();
    return false;
}

// The cancellation of the own ability-250 buff, told in the notice panel and the system list.
void SendBuffCancellation(JFieldSceneAB& scene) {
    combat::SendCancelBuff(scene.m_wCancelBuffId);
    const SkillRecord* skill = game_tables::FindSkill(scene.m_wCancelBuffId);
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof(text), StrDef(1917), skill != nullptr ? skill->szName : "");
    scene.m_wCancelBuffId = 0;
    if (scene.m_pNoticePanel != nullptr) scene.m_pNoticePanel->ShowNotice(text, 0, 0, 1000);
    if (scene.m_pSystemMessageList == nullptr) return;
    const size_t length = std::strlen(text);
    const size_t head = std::min<size_t>(length, kCancelRowHead);
    char row[kStrDefLength * 2];
    std::memcpy(row, text, head);
    row[head] = '\0';
    scene.m_pSystemMessageList->AddItem(
        new SListBoxItem(row, 0xFFAAAAAA, -10, 0, 30, 16, 1, 0xFF535353, 0, 0));
    scene.m_pSystemMessageList->AddItem(
        new SListBoxItem(text + head, 0xFFAAAAAA, -10, 0, 30, 16, 1, 0xFF535353, 0, 0));
}

}  // namespace

// A pending cancellation goes out on the first step a second after the last look.
void JFieldSceneAB::UpdatePendingBuffCancel(DWORD dwTime) {
    constexpr DWORD kCancelStepInterval = 1000;
    if (m_dwCancelBuffStep != 0 && dwTime - m_dwCancelBuffStep < kCancelStepInterval) return;
    m_dwCancelBuffStep = dwTime;
    if (m_wCancelBuffId != 0) SendBuffCancellation(*this);
}

namespace {

// Back to the login scene: the premium shop is closed when open, the connection ends and the scene
// manager switches (which retires this scene: nothing may touch it afterwards).
void LeaveToLogin(JFieldSceneAB& scene) {
    if (scene.PremiumShopOpen()) scene.ClosePremiumShop();
    CloseMainConnection();
    if (g_pObjectManager != nullptr) g_pObjectManager->SetCurrentState(kSceneLogin, 0, 0);
}

void FailServerMove(JFieldSceneAB& scene) {
    g_nPendingLoginNotice = kMoveFailedNotice;
    g_bMovingServer = 0;
    LeaveToLogin(scene);
}

void StepServerMove(JFieldSceneAB& scene, DWORD now) {
    scene.m_sHotKeyCaptureMarks[0] = -1;
    scene.m_nGroundTargetSkill = 0;
    scene.m_nGroundTargetSlot = 0;

    const int left = SecondsLeft(now, scene.m_dwServerMoveStart);
    SControl* moveWindow = scene.ControlById(kMoveNoticeWindow);
    if ((moveWindow == nullptr || moveWindow->m_bVisible == 0) && scene.m_pNoticePanel != nullptr &&
        scene.m_cServerMovePhase == kPhaseWait && left >= 0) {
        char text[kStrDefLength * 2];
        FormatTableText(text, sizeof(text), StrDef(138), left);
        scene.m_pNoticePanel->ShowNotice(text, 0, 0, 1000);
    }
    if (left > 0) return;

    if (scene.m_cServerMovePhase == kPhaseWait) {
        if (scene.m_nSceneID == kSceneField) scene.SendScenePacket12296();
        StopLeavingSounds();
    }
    if (scene.m_cServerMovePhase == kPhaseSent) {
        scene.m_cServerMovePhase = kPhaseSecondWait;
        scene.m_dwServerMoveStart = now;
        return;
    }
    if (scene.m_cServerMovePhase > kPhaseSent) {
        FailServerMove(scene);
        return;
    }

    // A channel or group outside the server table cannot be connected to: the move fails as after
    // two failed connections.
    if (scene.m_nServerMoveChannel < 0 || scene.m_nServerMoveChannel >= kServerChannelCount ||
        g_nServerGroup < 0 || g_nServerGroup >= kServerGroupCount) {
        FailServerMove(scene);
        return;
    }
    const ServerEntry& server = g_ServerTable[g_nServerGroup][scene.m_nServerMoveChannel];
    if (g_pApp == nullptr || g_pApp->ConnectGameServer(server.szAddress) == 0) {
        ++scene.m_cServerMovePhase;
        if (scene.m_cServerMovePhase == 1) {
            if (scene.m_pNoticePanel != nullptr) scene.m_pNoticePanel->ShowNotice(StrDef(2045), 0, 0, 3000);
            return;
        }
        // The second failure: its half-made connection is closed before leaving.
        FailServerMove(scene);
        return;
    }
    g_nPrevChannel = CurrentChannelIndex;
    g_nPrevChannelAux = -1;
    scene.m_cServerMovePhase = static_cast<int8_t>(scene.m_cServerMovePhase + kPhaseSent);
    scene.m_dwServerMoveStart = now;
    SendMoveServerLogin(scene);
}

}  // namespace

namespace {

void SendMoveServerLogin(JFieldSceneAB& scene) {
    MSG_MoveServerLogin msg{};
    msg.nMoveKey = g_nMoveKey;
    // The terminator always stays inside the field.
    for (size_t i = 0; i + 1 < sizeof(msg.szAccount) && LoginAccountName[i] != '\0'; ++i)
        msg.szAccount[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(LoginAccountName[i])));
    msg.nLoginValue1 = static_cast<int32_t>(LoginKey);
    msg.nLoginValue2 = g_nSessionNumber;
    SendTypedRecord(msg, kMsgMoveServerLogin);
}

}  // namespace
