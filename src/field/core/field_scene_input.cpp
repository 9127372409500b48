// The in-game scene's raw input: key-down, key-up, characters, mouse messages and the accelerator
// commands. Each operation offers the event to the interface controls first; only what no control
// takes reaches the world: movement, camera turning, the action key, the view key, the fishing
// gauge, clicks on characters and ground, and the window toggles of the commands.
#include <cstdint>

#include "base/app_state.h"
#include "base/edition.h"
#include "base/game_clock.h"
#include "base/message_types.h"
#include "data/item_record.h"
#include "data/object_manager_state.h"
#include "environment/jcamera.h"
#include "field/combat/combat_requests.h"
#include "field/core/field_input_common.h"
#include "field/core/field_scene.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/message_sending.h"
#include "field/messages/motion_messages.h"
#include "field/windows/follow_target.h"
#include "field/windows/window_requests.h"
#include "render/render_device.h"
#include "scene/event_translator_state.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

using combat::Rides;
using namespace field_input;

int16_t g_nBattleRoom = 0;
// Raised before UpdateMovement when a movement key goes down, or comes up while the character
// keeps moving. The action key's call to UpdateMovement leaves it alone.
int32_t g_bMoveDirty = 0;
// Runs from 0 to 3 and indexes the two tables in CycleViewMode, so a new mode needs an entry in
// both.
int32_t g_nViewMode = 0;
int32_t g_bIntroCameraDone = 1;
int32_t g_bBigTurn = 0;

namespace {

constexpr int kKeyEnter = 13;
constexpr int kKeySpace = 32;
constexpr int kKeyF10 = 121;
// The kHotKey values are indexes into the translator's hot key table, not key codes. HotKeyCode
// turns one into the key to compare with, while the kKey values above are compared directly.
constexpr int kHotKeyForward = 0;
constexpr int kHotKeyBackward = 1;
constexpr int kHotKeyAction = 6;
constexpr int kHotKeyView = 86;
constexpr int kActionMotion = 25;
constexpr int kNoCursor = 3;
constexpr int kFishingRodKind = 1019;
constexpr int kFishBaitKind = 102;
constexpr DWORD kFishEarlyMs = 5000;

// Windows and controls by id.
constexpr int kWndProgress = 8337;
constexpr int kWndFishGauge = 22016;
constexpr int kFishMarker = 22017;
constexpr int kWndSystemList = 8221;
constexpr int kWndObserverPanel = 8194;
constexpr int kWndHudRoot = 8192;
constexpr int kWndCinemaTop = 12033;
constexpr int kWndCinemaBottom = 12057;
constexpr int kWndBattleRoom = 17665;
constexpr int kPopup14161 = 14161;
constexpr int kWndLoading = 8199;
constexpr int kExpBar = 8503;
constexpr int kExpText = 8504;
constexpr int kMenuBar = 8193;

// The accelerator commands.
constexpr int kCmdTerritory = 32771;
constexpr int kCmdSkill = 32772;
constexpr int kCmdInventory = 32773;
constexpr int kCmdCharacter = 32774;
constexpr int kCmdServerList = 32776;
constexpr int kCmdFriend = 32777;
constexpr int kCmdF10Release = 32781;
constexpr int kCmdGuild = 32783;
constexpr int kCmdQuest = 32784;
constexpr int kCmdInventory2 = 32786;
constexpr int kCmdHelpTopics = 32787;
constexpr int kCmdQuestInfo = 32788;
constexpr int kCmdPran = 32790;
constexpr int kCmdFirstMark = 32791;
constexpr int kCmdLastMark = 32798;
constexpr int kCmdFirstQuickSlot = 32799;
constexpr int kCmdLastQuickSlot = 32806;

// The fishing answer: the marker's place on the gauge, or -1 to give up.
void SendFishAnswer(int32_t nValue) {
    MSG_FishingAnswer msg{};
    msg.nValue = nValue;
    SendTypedRecord(msg, kMsgGaugeSkillResult);
}

void ShowIfPresent(SControl* pControl, int bShow) {
    if (pControl != nullptr) pControl->Show(bShow);
}

}  // namespace

// ---- keys ----

void JFieldScene::EndFishingGame(DWORD dwNow) {
    // Gives up whichever fishing stage is running and answers -1. A running reel with its gauge on
    // screen loses both timers and the gauge at once. Otherwise a pending recast wait is dropped
    // together with the aim point, and a visible gauge gets a fade time instead of being hidden
    // here. With neither stage running nothing is sent, so movement keys may call this freely.
    SControl* gauge = ControlById(kWndFishGauge);
    const bool gaugeShown = gauge != nullptr && gauge->m_bVisible != 0;
    if (m_dwFishReelStart != 0 && gaugeShown) {
        m_dwFishSwingStart = 0;
        m_dwFishReelStart = 0;
        SendFishAnswer(-1);
        gauge->Show(0);
    } else if (m_dwFishRecastWait != 0) {
        m_dwFishRecastWait = 0;
        ClearOwnTargetPoint();
        SendFishAnswer(-1);
        if (gaugeShown) m_dwFishGaugeFade = dwNow;
    }
}

void JFieldScene::ClearOwnTargetPoint() {
    if (m_pMyHuman == nullptr) return;
    for (float& v : m_pMyHuman->m_vAimPoint) v = 0;
}

// Works from m_nCastingSkill, and both callers run it ahead of StopSkillCast; keep that order.
// Zero or negative values of the skill or of its effect mean there is nothing to remove.
void JFieldScene::RemoveCastEffect() {
    if (m_nCastingSkill <= 0 || m_pMyHuman == nullptr) return;
    const int effect = field_rules::SkillView(m_nCastingSkill).CastEffect();
    if (effect > 0) m_pMyHuman->RemoveEffect(effect);
}

int JFieldScene::OnKeyDown(int nKey) {
    if (JScene::OnKeyDown(nKey) == 1) return 1;
    if (EditFieldFocused(*this) || g_bCinematic || g_nPranInteractionMode != 0 || m_bInputLockBuff ||
        EventHoldsPlayer())
        return 0;
    const DWORD now = GameTime();

    EventTranslatorState* translator = g_pEventTranslator;
    JCamera* camera = CurrentCamera();
    for (int i = 0; i < 2; ++i) {
        if (translator == nullptr || nKey != HotKeyCode(m_nTurnKey[i])) continue;
        if (camera != nullptr) camera->m_fTurnBaseYaw = camera->m_fYaw;
        translator->m_dwTurnStart = now;
        translator->m_fTurnRate = i == 0 ? kKeyboardTurnRate : -kKeyboardTurnRate;
    }
    if ((nKey == HotKeyCode(kHotKeyForward) || nKey == HotKeyCode(kHotKeyBackward)) && m_bAutoRun == 1) {
        m_bAutoRun = 0;
        if (m_pAutoRunButton != nullptr) m_pAutoRunButton->SetSelected(0);
    }

    JHuman* own = m_pMyHuman;
    if (m_bMoveLockBuff || (own != nullptr && own->m_byDisabled != 0)) return 0;
    if (m_dwExitCountdownStart != 0 || m_dwServerMoveStart != 0 || IsControlShown(kWndProgress)) return 1;

    if (m_dwFishSwingStart != 0 && m_dwFishReelStart != 0 && nKey == kKeySpace &&
        field_rules::ItemKind(OwnRecord().Equip[6].wItemId) == kFishingRodKind &&
        field_rules::ItemKind(m_nFishBaitItem) == kFishBaitKind) {
        if (field_rules::TimeBefore(now, m_dwFishReelStart + kFishEarlyMs)) return 1;
        m_dwFishSwingStart = 0;
        m_dwFishReelStart = 0;
        const SControl* marker = ControlById(kFishMarker);
        SendFishAnswer((marker != nullptr ? marker->m_sX : 0) - 27);
        return 1;
    }
    if (m_dwFishRecastWait != 0 && nKey == kKeySpace) {
        m_dwFishRecastWait = 0;
        ClearOwnTargetPoint();
        SendFishAnswer(-1);
        if (IsControlShown(kWndFishGauge)) m_dwFishGaugeFade = now;
    }

    if (translator != nullptr && own != nullptr && own->m_nMotion != kActionMotion &&
        translator->m_nModifier == translator->m_HotKey[kHotKeyAction].byModifier &&
        nKey == HotKeyCode(kHotKeyAction)) {
        if (m_bActionLockBuff || own->m_nMotion > 4 || OwnRecord().nHP < 1 || Rides(*own)) return 1;
        RemoveCastEffect();
        StopSkillCast(1);
        if (m_dwTimedActionStart != 0) CancelTimedAction();
        UpdateKeyboardSteering(now);
        if (own->m_nMotion == 3 || own->m_nMotion == 4 || m_wPathMoving != 0) {
            UpdateMovement(now, kActionMotion);
        } else {
            MSG_Motion msg{};
            msg.nMotion = kActionMotion;
            SendTypedRecord(msg, kMsgMotion);
        }
        own->SetMotion(kActionMotion, 0, 1, 0, 1, 0, 1.0f);
        own->m_dwMotionChangeTime = now;
    }

    if (!IsMovementKey(nKey)) return 1;
    g_bMoveDirty = 1;
    if (m_pFollowTarget != nullptr) m_pFollowTarget->Set(nullptr, 0, 1.0f, 2.0f);
    m_bStopPending = 0;
    m_bCastStopPending = 0;
    RemoveCastEffect();
    EndFishingGame(now);
    StopSkillCast(1);
    if (m_dwTimedActionStart != 0) CancelTimedAction();
    UpdateKeyboardSteering(now);
    UpdateMovement(now, 0);
    return 1;
}

int JFieldScene::OnKeyUp(int nKey) {
    if (JScene::OnKeyUp(nKey) == 1) return 1;
    if (EditFieldFocused(*this) || (m_bInputLockBuff && nKey != kKeyEnter)) return 0;
    if (g_bMovingServer) return 1;
    const DWORD now = GameTime();
    if (g_nEdition == 2 && ProcessHotKey(nKey) == 1) return 1;
    if (nKey == kKeyEnter && OnEnterKey() == 1) return 1;

    const EventTranslatorState* translator = g_pEventTranslator;
    if (translator != nullptr && translator->m_nModifier == translator->m_HotKey[kHotKeyView].byModifier &&
        nKey == HotKeyCode(kHotKeyView)) {
        if (g_nPranInteractionMode != 0) return 1;
        if (g_bObserverMode) {
            for (int id : {kWndSystemList, kWndObserverPanel}) {
                if (SControl* window = ControlById(id)) window->Show(window->m_bVisible ? 0 : 1);
            }
            return 1;
        }
        const JCamera* camera = CurrentCamera();
        // A camera without a target follows the own character.
        if (m_pMyHuman != nullptr && camera != nullptr &&
            (camera->m_pTarget == nullptr || camera->m_pTarget == m_pMyHuman)) {
            CycleViewMode();
        } else if (g_pObjectManager != nullptr && !g_pObjectManager->EventBlocksInput() &&
                   g_pObjectManager->m_cEventSequence < 0) {
            const int show = IsControlShown(kWndCinemaTop) ? 0 : 1;
            if (!show && m_pMyHuman != nullptr && m_pMyHuman->m_sBodyChangeIndex != -1)
                g_fFieldOfView = 0.38f;
            ShowIfPresent(ControlById(kWndCinemaTop), show);
            ShowIfPresent(ControlById(kWndCinemaBottom), show);
            if (m_pHumanContainer != nullptr) m_pHumanContainer->m_cOverlayMode = static_cast<uint8_t>(show);
        }
    }

    if (nKey == kKeyF10 && g_bBattle) {
        if (SControl* room = ControlById(kWndBattleRoom); room != nullptr && room->m_bVisible) {
            room->Show(0);
        } else if (m_nBattleRoomKind == 2) {
            ShowLocalBattleProgress();
        } else {
            SendHeaderOnly(kMsgBattleProgress);
        }
        return 1;
    }

    for (int i = 0; i < 2; ++i) {
        if (nKey == HotKeyCode(m_nTurnKey[i]) && !HotKeyHeld(m_nTurnKey[1 - i]) &&
            g_pEventTranslator != nullptr)
            g_pEventTranslator->m_dwTurnStart = 0;
    }
    if (IsMovementKey(nKey)) {
        const bool held = HotKeyHeld(kHotKeyForward) || HotKeyHeld(kHotKeyBackward) ||
                          HotKeyHeld(m_nStrafeKey[0]) || HotKeyHeld(m_nStrafeKey[1]);
        if (held || m_bAutoRun) {
            g_bMoveDirty = 1;
            UpdateKeyboardSteering(now);
            UpdateMovement(now, 0);
        } else {
            m_dwMoveKeyReleaseTime = now;
        }
    }
    return 1;
}

void JFieldScene::CycleViewMode() {
    // Mode 3 wraps to 0. From 0 the steps are: 1 shows the display with overlay 2, 2 hides it with
    // overlay 0, 3 keeps it hidden with overlay 1, and 0 shows it again with overlay 1.
    g_nViewMode = (g_nViewMode + 1) % 4;
    // Per mode: whether the head-up display shows, and the characters' overlay mode.
    static constexpr int kShown[4] = {1, 1, 0, 0};
    static constexpr uint8_t kOverlay[4] = {1, 2, 0, 1};
    ShowIfPresent(ControlById(kWndHudRoot), kShown[g_nViewMode]);
    if (m_pHumanContainer != nullptr) m_pHumanContainer->m_cOverlayMode = kOverlay[g_nViewMode];
}

// Turn keys do not count as movement. The strafe members hold hot key indexes, so they go through
// HotKeyCode too.
bool JFieldScene::IsMovementKey(int nKey) const {
    return nKey == HotKeyCode(kHotKeyForward) || nKey == HotKeyCode(kHotKeyBackward) ||
           nKey == HotKeyCode(m_nStrafeKey[0]) || nKey == HotKeyCode(m_nStrafeKey[1]);
}

int JFieldScene::OnChar(int nChar, int nKeyData) {
    JScene::OnChar(nChar, nKeyData);
    return 1;
}

// ---- mouse ----

int JFieldScene::OnMouse(int nMessage, int nKeyState, int x, int y) {
    if (JFieldSceneB::OnMouse(nMessage, nKeyState, x, y) == 1) {
        if (g_pObjectManager != nullptr && g_pObjectManager->m_nState == kSceneField) {
            m_nCursorX = x;
            m_nCursorY = y;
            if (nMessage == WM_RBUTTONDOWN) {
                if (SControl* popup = ControlById(kPopup14161); popup != nullptr && popup->m_bVisible) {
                    popup->Show(0);
                    m_sPopup14161Entry = -1;
                }
            }
        }
        return 1;
    }
    if (m_pMyHuman == nullptr || g_bMovingServer || g_nPranInteractionMode != 0 ||
        IsControlShown(kWndLoading))
        return 1;

    const SControl* bar = ControlById(kExpBar);
    const SControl* menu = ControlById(kMenuBar);
    if (bar != nullptr && menu != nullptr) {
        const int left = bar->m_sX + menu->m_sX;
        const int top = bar->m_sY + menu->m_sY;
        const bool inside = x >= left && x < left + bar->m_sW && y >= top && y < top + bar->m_sH;
        ShowIfPresent(ControlById(kExpText), inside ? 1 : 0);
    }

    const bool noCursor = m_hCursor != nullptr && m_hCursor == g_hCursors[kNoCursor];
    switch (nMessage) {
        case WM_LBUTTONDOWN:
            if (noCursor) return 1;
            if (m_pPickedHuman != nullptr && m_pPickedHuman == m_pSelectedTarget)
                return ClickSelectedTarget(nKeyState, x, y);
            return ClickWorld(nKeyState, x, y);
        case WM_LBUTTONDBLCLK:
            if (noCursor) return 1;
            return ClickSelectedTarget(nKeyState, x, y);
        case WM_LBUTTONUP:
            return OnLButtonUp(nKeyState, x, y);
        case WM_RBUTTONDOWN:
            return OnRButtonDown(nKeyState, x, y);
        case WM_RBUTTONUP:
            if (m_pMyHuman->m_nMotion == 3 || m_pMyHuman->m_nMotion == 4) {
                // The walk follows the camera the right-button drag turned.
                EventTranslatorState* translator = g_pEventTranslator;
                JCamera* camera = CurrentCamera();
                if (translator != nullptr) translator->m_bCameraDrag = 1;
                if (camera != nullptr) camera->m_fMoveYaw = camera->m_fYaw;
                UpdateKeyboardSteering(GameTime());
                if (translator != nullptr) translator->m_bCameraDrag = 0;
            }
            return OnRButtonUp(nKeyState, x, y);
        case WM_MOUSEMOVE:
            if (ShowSpecialSlotTooltip(x, y) != 0 || HitTestWindow24673(x, y) != 0) return 1;
            return OnMouseMoveTooltips(nKeyState, x, y);
        default:
            return 0;
    }
}

// ---- commands ----

int JFieldScene::OnCommand(int nCommand) {
    if (JScene::OnCommand(nCommand) == 1) return 1;
    if (g_bMovingServer) return 1;
    // Escape is handled before the entry wait is tested, so it works while the other commands are
    // still swallowed.
    if (nCommand == kCommandEscape) return OnEscapeKey();
    if (m_bEntryWait == 1) return 1;
    switch (nCommand) {
        case kCmdTerritory:
            return ToggleTerritoryWindow();
        case kCmdSkill:
            return ToggleSkillWindow();
        case kCmdInventory:
        case kCmdInventory2:
            return ToggleInventoryWindow();
        case kCmdCharacter:
            return ToggleCharacterWindow();
        // The ids' names do not always tell the window: this one toggles the options, and
        // kCmdQuestInfo toggles the map.
        case kCmdServerList:
            return ToggleOptionsWindow();
        case kCmdFriend:
            return ToggleFriendWindow();
        case kCmdF10Release:
            // Runs the whole key-up path, so controls, a focused edit box and the input lock still
            // come before the battle room.
            return OnKeyUp(kKeyF10);
        case kCmdGuild:
            return ToggleGuildWindow();
        case kCmdQuest:
            return ToggleQuestWindow();
        case kCmdHelpTopics:
            return ToggleHelpTopicsWindow();
        case kCmdQuestInfo:
            return ToggleMapWindow();
        case kCmdPran:
            return TogglePranWindow();
        default:
            break;
    }
    // The eight mark commands become 0 to 7: 32791 gives 0 and 32798 gives 7.
    if (nCommand >= kCmdFirstMark && nCommand <= kCmdLastMark)
        return MarkPartyTarget(nCommand - kCmdFirstMark);
    if (nCommand >= kCmdFirstQuickSlot && nCommand <= kCmdLastQuickSlot)
        return ActivateQuickSlot(nCommand - kCmdFirstMark);
    return 1;
}
