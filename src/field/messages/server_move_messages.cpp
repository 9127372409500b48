// Leaving the current game server: the move order (0x3C05) cleans the scene and arms the move the
// frame update carries out; the new server's answer to the move login (0x1050) makes it current;
// 0x1801 returns to character selection. Beside them, the table check (0x10A4) compares the
// server's table checksums with the local file and tells the result in the system list.
#include "field/messages/server_move_messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/app_state.h"
#include "base/cpsock.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/timer_manager.h"
#include "base/world_entry.h"
#include "data/object_manager_state.h"
#include "data/startup_records.h"
#include "data/strdef_table.h"
#include "effect/effect_manager.h"
#include "field/core/field_scene.h"
#include "field/messages/message_support.h"
#include "field/messages/npc_talk_messages.h"
#include "field/messages/service_window_messages.h"
#include "field/messages/spawn_messages.h"
#include "field/messages/table_checksums.h"
#include "platform/system/system.h"
#include "platform/window/message_box.h"
#include "scene/jscene.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

int32_t g_nMoveLoginValue = 0;

namespace {

using namespace field_controls;

constexpr int kWarServer = 15;
constexpr int kSpecialServer16 = 16;
constexpr int kSpecialServer17 = 17;
constexpr int kPictureWar = 1;
constexpr int kPictureSpecial = 2;
constexpr int kPictureBack = 0;
constexpr int kPictureHidden = -1;
constexpr int kPromptWindow = 22016;
constexpr int kMoneyPanel = 10641;
constexpr int kMoneyInput = 10642;
constexpr int kQuestInfoWindow = 11793;
constexpr int kFriendWindow = 14081;
constexpr int kChannelList = 14593;
constexpr int kChannelListButton = 14595;
constexpr int kServerNameText = 11786;
constexpr int kWarPanel = 24624;
constexpr int kAutoAttackButton = 25377;
constexpr int kKeptAnswerPanel = 20;
constexpr int kAnswerClosedText = 2123;
constexpr int kEventAServerText = 1985;
constexpr int kMoveWaitStepMs = 100;
constexpr int kMoveWaitSlots = 5;
constexpr int kClearedWindows[] = {20768, 20774, 20777, 20803, 20801};
constexpr const char* kTablesSame = "All that Tables are Same";
constexpr const char* kTablesDifferent = "Some Tables are Different, Check VeylClient.log Files";
constexpr uint8_t kNoticeToSystemList = 32;

bool IsSpecialServer(int nServer) {
    return nServer == kWarServer || nServer == kSpecialServer16 || nServer == kSpecialServer17;
}

bool Between(int n, int lo, int hi) {
    return n >= lo && n <= hi;
}

// The picture shown while moving between servers; kPictureHidden for an ordinary move.
int MovePicture(int nFrom, int nTo) {
    if (nFrom != kWarServer && nTo == kWarServer) return kPictureWar;
    if (nFrom != kSpecialServer16 && nTo == kSpecialServer16) return kPictureSpecial;
    if ((nFrom == kWarServer || nFrom == kSpecialServer16) && nTo != kWarServer && nTo != kSpecialServer16)
        return kPictureBack;
    return kPictureHidden;
}

void HideMoneyPanel(JFieldSceneAB& scene) {
    SControl* panel = Find(scene, kMoneyPanel);
    if (!Shown(panel)) return;
    panel->Show(0);
    SetText(Find(scene, kMoneyInput), "");
    if (scene.m_pControlContainer != nullptr) scene.m_pControlContainer->SetFocus(nullptr);
}

void HideIfShown(SControl* pControl) {
    if (Shown(pControl)) pControl->Show(0);
}

DWORD MoveWaitMs() {
    return static_cast<DWORD>(OwnCharacterId % kMoveWaitSlots) * kMoveWaitStepMs;
}

}  // namespace

// ---- the move order ----

void JFieldScene::OnPacketGiveMoveServer(char* pMsg) {
    const auto msg = ReadMessage<MSG_GiveMoveServer>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    g_nMoveKey = msg.nMoveKey;
    const int from = CurrentChannelIndex;
    m_nServerMoveChannel = msg.nServer;
    g_bMovingServer = 1;
    if (m_pMyHuman == nullptr || g_pTimerManager == nullptr || g_pObjectManager == nullptr ||
        g_pApp == nullptr)
        return;

    HideIfShown(Find(*this, 16385));

    const int picture = MovePicture(from, msg.nServer);
    ShowLandLoadingPicture(picture);
    if (picture == kPictureWar || picture == kPictureSpecial) m_wLandKind = static_cast<int16_t>(picture);

    // A fishing attempt or a pending prompt is answered with -1 before the connection goes.
    EndFishingAttempt(GameTime());

    if (g_pApp->m_pSock != nullptr) g_pApp->m_pSock->CloseSocket();
    platform::SleepMs(MoveWaitMs());

    const DWORD now = GameTime();
    const bool inParty = m_PartyTable.Groups[0].sLeaderId != 0;
    m_dwServerMoveStart =
        inParty || m_pMyHuman->m_bPartyMember == 0 ? now : now - MoveWaitMs() - kMoveWaitStepMs;
    m_cServerMovePhase = 0;

    for (int id : kClearedWindows) Show(Find(*this, id), false);
    if (g_bCinematic != 0) OnPacketNpcTalkEnd(nullptr);
    if (SControl* friends = Find(*this, kFriendWindow)) {
        if (m_pControlContainer != nullptr && m_pControlContainer->m_pActiveWindow == friends)
            m_pControlContainer->m_pActiveWindow = nullptr;
        // Back to the friend list page: the chat rooms belong to the server left.
        OnFriendButton14145();
        friends->Show(0);
    }
    std::memset(m_SlotListBlocks, 0, sizeof(m_SlotListBlocks));
    m_sSlotListValue = 0;
    RefreshSlotList25(0);
    // The leader names and rank texts beside the buff icons belong to the server left.
    LayoutBuffIcons();
    CloseWindow17153();
    if (Shown(Find(*this, kMoneyPanel))) {
        HideMoneyPanel(*this);
        if (m_pControlContainer != nullptr) m_pControlContainer->m_pActiveWindow = nullptr;
    }
    HideIfShown(Find(*this, kQuestInfoWindow));
    CancelTrade();
}

// ---- back to character selection ----

void JFieldScene::OnPacketBackToCharacterSelect(char* pMsg) {
    const auto header = ReadMessage<MSG_Header>(pMsg);
    if (!Reaches(header, kCharacterListRecordSize)) return;
    std::memcpy(CharacterListRecord, pMsg, kCharacterListRecordSize);
    if (PremiumShopOpen()) ClosePremiumShop();
    // Character selection moved the kept keypad code on when it closed; it is to match again.
    for (int i = 0; i < static_cast<int>(sizeof(LoginPinPrefix)); ++i)
        LoginPinPrefix[i] = static_cast<char>(LoginPinPrefix[i] - (i + 1));
    if (g_pObjectManager != nullptr) g_pObjectManager->SetCurrentState(kSceneSelChar, 1, 0);
}

// ---- the move login's answer ----

void JFieldScene::OnPacketCharacterMoveServerLogin(char* pMsg) {
    const auto msg = ReadMessage<MSG_CharacterMoveServerLogin>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    g_bMovingServer = 0;
    if (m_dwHourlyReminderDue != 0)
        m_dwHourlyReminderDue = ReaimedHourlyReminder(m_dwHourlyReminderDue, GameTime());

    if (g_pTimerManager != nullptr) g_pTimerManager->SetServerTime(static_cast<int>(msg.Header.TimeStamp));
    OwnCharacterId = static_cast<uint16_t>(msg.sOwnId);
    g_nMoveLoginValue = msg.nValue;
    CurrentChannelIndex = m_nServerMoveChannel;
    m_dwServerMoveStart = 0;
    m_cServerMovePhase = 0;

    const bool eventA = Between(m_cEventMode1099, 0, 6);
    const bool eventB = Between(m_cEventMode10AA, 0, 4);
    if (CurrentChannelIndex == kWarServer && !eventA && !eventB) Show(Find(*this, kWarPanel), true);
    // Any two clocks the server may send: the difference wraps instead of overflowing.
    ServerClockOffset = static_cast<int32_t>(static_cast<uint32_t>(msg.nWallClock) -
                                             static_cast<uint32_t>(platform::GetWallClockSeconds()));
    if (msg.nAnswerPanel != kKeptAnswerPanel) FinishAnswerPanel(StrDef(kAnswerClosedText));

    CloseTopmostRequest();
    ResetFieldState();
    ResetGaugeTimers();
    if (m_pHumanContainer != nullptr) m_pHumanContainer->Clear();
    if (g_pEffectManager != nullptr) g_pEffectManager->StopAll();

    SControl* serverName = Find(*this, kServerNameText);
    if (Between(m_cEventMode1099, 0, 3)) {
        SetText(serverName, StrDef(kEventAServerText));
    } else if (Between(m_cEventMode10AA, 0, 1)) {
        SetText(serverName, " ");
    } else if (Between(g_nServerGroup, 0, kServerGroupCount - 1) &&
               Between(CurrentChannelIndex, 0, kServerChannelCount - 1)) {
        const ServerEntry& entry = g_ServerTable[g_nServerGroup][CurrentChannelIndex];
        char name[sizeof(entry.szName) + 1];
        std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof(entry.szName)), entry.szName);
        SetText(serverName, name);
    }
    if (SControl* list = Find(*this, kChannelList)) {
        list->Show(0);
        if (auto* button = dynamic_cast<SButton*>(Find(*this, kChannelListButton))) button->SetEnabled(1, 0);
    }
    m_nMovePurpose = 0;
    SetCursor(m_hCursor);

    if (!IsSpecialServer(CurrentChannelIndex)) {
        const int nation = CurrentServerNation();
        if (!Between(nation, 1, 5)) {
            WriteLog("OnPacketCharacterMoveServerLogin Nation:%d\r\n", nation - 1);
            return;
        }
    }

    if (auto* button = dynamic_cast<SButton*>(Find(*this, kAutoAttackButton)))
        m_bAutoAttackOn = button->m_bSelected != 0 ? 1 : 0;
    if (m_pControlContainer != nullptr) m_pControlContainer->SetFocus(nullptr);
    if (m_pHumanContainer != nullptr) {
        m_pHumanContainer->UpdateNameColours();
        m_pHumanContainer->ClearRelationFlags();
    }
    HideMoneyPanel(*this);
    HideIfShown(Find(*this, kQuestInfoWindow));
    CloseWindow8196();
    SendPing();
    m_dwHourlyReminderDue = ReaimedHourlyReminder(m_dwHourlyReminderDue, GameTime());
}

// ---- the table check ----

void JFieldScene::OnPacketServerTableCheckSum(char* pMsg) {
    const std::optional<std::vector<TableChecksumRecord>> local = ReadTableChecksumFile();
    if (!local) {
        platform::MessageBoxA(g_pApp != nullptr ? g_pApp->m_hWnd : nullptr,
                              "Can't read ServerTableCheckSum.bin", "Error", MB_OK);
        return;
    }
    const auto header = ReadMessage<MSG_Header>(pMsg);
    // The receive copy holds no more than its size, whatever the head says.
    const size_t size = std::min<size_t>(header.Size, kMessageCopySize);
    const bool differ = !local->empty() && TablesDiffer(*local, pMsg, size);
    // Handed to the scene's own entry as a system notice, in a zeroed copy as every message is.
    std::vector<char> notice(kMessageCopySize, 0);
    MSG_TableCheckNotice record{};
    record.Header.Size = sizeof(record);
    record.Header.Type = kMsgSystemNotice;
    record.byFlags = kNoticeToSystemList;
    std::snprintf(record.szText, sizeof record.szText, "%s", differ ? kTablesDifferent : kTablesSame);
    std::memcpy(notice.data(), &record, sizeof(record));
    OnPacket(kMsgSystemNotice, notice.data());
}
