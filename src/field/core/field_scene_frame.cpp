// The in-game scene's frame: every per-frame task of the world in one fixed order, ending with the
// scene base's frame.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/app_state.h"
#include "base/edition.h"
#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/msg_header.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "environment/jcamera.h"
#include "field/core/field_input_common.h"
#include "field/core/field_scene.h"
#include "field/messages/message_sending.h"
#include "field/messages/war_messages.h"
#include "navigation/auto_hunting.h"
#include "platform/system/math_constants.h"
#include "render/render_device.h"
#include "scene/cmsgbox.h"
#include "scene/event_translator_state.h"
#include "ui/spanel.h"
#include "ui/sprogress_bar.h"
#include "ui/stext.h"
#include "world/jhuman.h"

using field_input::HotKeyHeld;

namespace {

// Drives the world forward from the single time value that FrameMove receives and hands on to its
// helpers. Many timers here are fields holding a start time, with zero meaning idle: the frame
// measures them with Since, acts when the span is over, then zeroes or restarts them. The own
// character is steered and turned before the view angle, windows and gauges are refreshed.
// UpdateFadeAndFlash lets two effects share one panel, the later write winning. UpdateFacing
// relies on its caller having checked the own character for null.
constexpr int kWarChannel = 15;
// The editions of the extra war controls keep the short war-time label hidden.
constexpr int kWarLabelSwitch = 9;
constexpr DWORD kFadeInLength = 3000;
constexpr DWORD kFadeClearAfter = 2000;
constexpr DWORD kFlashLength = 1500;
constexpr DWORD kFacingInterval = 700;
constexpr uint16_t kFacingMessage = 0x3005;
constexpr float kCameraNormalMaxDistance = 10.0f;

// Signed difference of two game times, so that a clock that went back reads as negative.
int32_t Since(DWORD dwNow, DWORD dwThen) {
    // The unsigned subtraction wraps first, so a span across the clock's wrap stays right: now 5
    // and then 0xFFFFFFFB give 10.
    return static_cast<int32_t>(dwNow - dwThen);
}

// The position is worked out from the size just stored, which keeps the panel centred at any
// scale. 1024x768 at scale 1 gives 9216x6912 at -4096, -3072.
void PlaceFlashPanel(SPanel* panel, float fScale) {
    const int width = g_pApp != nullptr ? g_pApp->m_nScreenWidth : 1024;
    const int height = g_pApp != nullptr ? g_pApp->m_nScreenHeight : 768;
    panel->m_sW = ToControlCoord(static_cast<int64_t>(9.0f * static_cast<float>(width) * fScale));
    panel->m_sH = ToControlCoord(static_cast<int64_t>(9.0f * static_cast<float>(height) * fScale));
    panel->m_sX = ToControlCoord((int64_t{width} - panel->m_sW) / 2);
    panel->m_sY = ToControlCoord((int64_t{height} - panel->m_sH) / 2);
}

}  // namespace

int JFieldScene::FrameMove(DWORD dwTime) {
    const DWORD t = dwTime;
    // Zero stands for a fade not yet begun, so writing zero to the field makes the next frame
    // start the fade-in over.
    if (m_dwFadeStartTime == 0) m_dwFadeStartTime = t;
    const int area = GetAreaKind();
    if (m_pAutoHunting != nullptr) m_pAutoHunting->Update(t);
    UpdateAreaFlags();
    if (m_pMsgBox != nullptr) m_pMsgBox->UpdateCountdowns(t);
    if (m_dwSkillBlockTime != 0 && Since(t, m_dwSkillBlockTime) > 5100) m_dwSkillBlockTime = 0;

    FModManager* sound = g_pFModManager;
    if (sound != nullptr && sound->m_bMusicOn && !m_bBgmHold &&
        (sound->m_nCurrentBGM != area ||
         Since(t, m_dwBgmStartTime) > static_cast<int32_t>(m_dwBgmInterval))) {
        sound->PlayBGM(area, 0);
        m_dwBgmStartTime = t;
        const DWORD length = static_cast<DWORD>(sound->GetBGMLengthMs());
        if (m_nEventMusicKind >= 5 && m_nEventMusicKind <= 7) {
            m_dwBgmInterval = length + 1000;
        } else {
            // The interval is the track length plus a pause, and a length of 0 counts as 300000
            // ms. A 120000 ms track thus restarts after 125000 ms in areas 39 and 40 and after
            // 150000 ms elsewhere.
            m_dwBgmInterval = (length != 0 ? length : 300000) + (area == 39 || area == 40 ? 5000 : 30000);
        }
    }
    if (Since(t, m_dwNpcTalkStart + m_dwNpcTalkLength) > 0) m_dwNpcTalkStart = 0;

    UpdateZoneAmbience();
    UpdateDevirSpots();
    UpdateMinimap(t);
    CheckRegionChange();
    if (CurrentChannelIndex == kWarChannel) UpdateWarTimers();

    if (m_bCameraDistRestore) {
        // The step is per frame, not per millisecond: from 13.0 the distance needs six frames to
        // reach 10.0, where the clamp ends the easing.
        g_fCameraMaxDistance -= 0.5f;
        if (g_fCameraMaxDistance <= kCameraNormalMaxDistance) {
            g_fCameraMaxDistance = kCameraNormalMaxDistance;
            m_bCameraDistRestore = 0;
        }
    }
    UpdateFadeAndFlash(t);

    UpdateActionProgressBar(t);
    UpdateWindowTimers(t);
    UpdateHudClock(t);
    UpdateCasting(t);
    ApplyDueActionResults(t);
    UpdateRemainingTimes(t);
    UpdateHourlyNotice(t);
    UpdatePeriodicRequest(t);
    UpdatePuzzleBoard(t);
    UpdateBattleGatesAndParty();
    // Reading and clearing in one exchange keeps a mark raised in between from being lost. The
    // stale flag then waits until a battle is running, so a change noticed earlier is still
    // applied.
    if (g_bModelsChanged[kModelsChangedBattleTeams].exchange(0) != 0) g_bBattleTeamsStale = 1;
    if (g_bBattle && g_bBattleTeamsStale) {
        g_bBattleTeamsStale = 0;
        ApplyBattleTeamsToCharacters();
    }
    UpdateBattleRosters();
    UpdateBattleScoreboard();
    UpdateCombineProgress5(t);
    UpdateCombineProgress10(t);

    if (m_pPopupPanel != nullptr && m_dwPopupTime != 0 && Since(t, m_dwPopupTime) >= 5000) {
        m_pPopupPanel->Show(0);
        m_dwPopupTime = 0;
    }
    if (m_bAutoAttack) {
        UpdateAutoAttack(t);
    } else if (m_dwFishReelStart == 0) {
        UpdateMovement(t, 0);
    }
    // Steering is tested first because it has to run every frame, even without an own character;
    // UpdateFacing dereferences m_pMyHuman unchecked and needs the second test.
    if (UpdateKeyboardSteering(t) == 1 && m_pMyHuman != nullptr) UpdateFacing(t);

    // The 50 ms wait lets a quick change between movement keys pass without a follow step. The
    // release time is cleared either way, so one release is judged once.
    if (m_dwMoveKeyReleaseTime != 0 && Since(t, m_dwMoveKeyReleaseTime) > 50 && m_dwFishReelStart == 0) {
        const bool held =
            HotKeyHeld(0) || HotKeyHeld(1) || HotKeyHeld(m_nStrafeKey[0]) || HotKeyHeld(m_nStrafeKey[1]);
        if (!held && !m_bAutoRun) UpdateFollowStep();
        m_dwMoveKeyReleaseTime = 0;
    }
    JHuman* own = m_pMyHuman;
    if (own != nullptr && m_bFaceTarget && m_pSelectedTarget != nullptr && m_pSelectedTarget != own) {
        // With the x difference as first argument, angle 0 looks along +Z and a target straight
        // along +X gives pi / 2.
        const float angle =
            std::atan2(m_pSelectedTarget->m_fX - own->m_fX, m_pSelectedTarget->m_fZ - own->m_fZ);
        own->m_fFacing = angle;
        own->SetTargetAngle(angle);
    }
    SendFacing(t);
    UpdateCameraShake(t);
    if (m_dwFocusTime > 0) UpdateFocusTimer(t);
    UpdatePranTouch();
    UpdateSelectionMarker();
    // Position and goal are compared in truncated tenths: 12.34 and 12.38 both become 123 and
    // count as arrived, while 12.39 and 12.41 become 123 and 124 and do not.
    if (own != nullptr && static_cast<int>(own->m_fX * 10) == static_cast<int>(m_fMoveGoalX * 10) &&
        static_cast<int>(own->m_fZ * 10) == static_cast<int>(m_fMoveGoalZ * 10)) {
        m_bMoveToGoal = 0;
    }
    UpdateCountdownText(t);
    if (m_dwLandNoticeTime != 0 && Since(t, m_dwLandNoticeTime) >= 5000) {
        ShowLandLoadingPicture(-1);
        m_dwLandNoticeTime = 0;
    }
    if (m_dwListRefreshTime != 0 && Since(t, m_dwListRefreshTime) > 5000) {
        FillListColumn(-1);
        m_dwListRefreshTime = 0;
    }
    if (m_dwActionBusyTime != 0 && Since(t, m_dwActionBusyTime) > 5000) m_dwActionBusyTime = 0;

    const JCamera* camera = g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
    if (camera == nullptr || camera->m_nSavedMarker == 0) {
        // Riding widens the view (the mount is what also enlarges the character's picking size and
        // what the talk view tests).
        const bool riding = own != nullptr && own->RiddenMount() != nullptr;
        g_fFieldOfView = riding ? 0.38f : 0.28f;
    }

    UpdateUI(t);
    UpdateTimers(t);
    if (Since(t, m_dwGaugeTime) > 500) {
        m_dwGaugeTime = t;
        UpdateGauges(t);
    } else if (Since(t + 1000, m_dwGaugeTime) < 0) {
        // The clock went back by more than 1000 ms; keeping the old mark would stop the gauges
        // until that time came round again. With a mark of 10000, a time of 8500 resets it and
        // 9500 does not.
        m_dwGaugeTime = t;
    }
    ProcessMoveServer(t);
    return JScene::FrameMove(t) != 0 ? 1 : 0;
}

void JFieldScene::UpdateWarTimers() {
    ObjectManagerState* manager = g_pObjectManager;
    if (manager == nullptr) return;
    const DWORD now = GameTime();
    char text[256];
    for (int i = 0; i < 3; ++i) {
        if (m_dwWarTimerTick[i] == 0 || Since(now, m_dwWarTimerTick[i]) < 1000) continue;
        int32_t& count = manager->m_nWarCounts[i];
        if (count > 0) {
            --count;
            FormatWarDuration(text, sizeof(text), count, false, true);
            if (m_pWarTimerText[i] != nullptr) m_pWarTimerText[i]->SetText(text);
            m_dwWarTimerTick[i] = now;
        } else {
            m_dwWarTimerTick[i] = 0;
            if (m_pWarTimerText[i] != nullptr) m_pWarTimerText[i]->SetText(StrDef(1896));
        }
    }
    if (m_dwWarTimeTick == 0 || Since(now, m_dwWarTimeTick) < 1000) return;
    int32_t& count = manager->m_nWarCounts[3];
    --count;
    char shortText[128];
    FormatWarDuration(shortText, sizeof(shortText), count, true, false);
    FormatTableText(text, sizeof(text), StrDef(1899), static_cast<const char*>(shortText));
    if (m_pWarTimeText != nullptr) m_pWarTimeText->SetText(text);
    if (m_pWarTimeLabel != nullptr) {
        if (EditionSwitches[kWarLabelSwitch] != 0) {
            m_pWarTimeLabel->Show(0);
        } else {
            m_pWarTimeLabel->SetText(shortText);
        }
    }
    if (m_pWarTimeGauge != nullptr) {
        // The fill 1 - count / span: the gauge's value is span - count out of span.
        const int span = m_bWarMode ? 3600 : 64800;
        m_pWarTimeGauge->SetMax(span);
        m_pWarTimeGauge->SetValue(span - count);
    }
    m_dwWarTimeTick = now;
}

void JFieldScene::UpdateFadeAndFlash(DWORD t) {
    SPanel* panel = g_pObjectManager != nullptr ? g_pObjectManager->m_pFadePanel : nullptr;
    if (panel == nullptr) return;
    const int32_t sinceStart = Since(t, m_dwFadeStartTime);
    if (m_dwFadeStartTime != 0 && sinceStart <= static_cast<int32_t>(kFadeInLength)) {
        // A clock gone back before the fade's start shows the fade's start, not a wrapped alpha.
        const float fraction =
            std::fmin(1.0f - static_cast<float>(sinceStart) / static_cast<float>(kFadeInLength), 1.0f);
        const auto alpha = static_cast<uint32_t>(fraction * 255.0f);
        panel->SetColor(alpha << 24);
        panel->Show(1);
    } else if (sinceStart > static_cast<int32_t>(kFadeClearAfter)) {
        // After the fade this runs every frame, so a flash has to set its colour again each frame,
        // after this write.
        panel->SetColor(0);
    }

    if (m_dwFlashStartTime == 0) return;
    const int32_t elapsed = Since(t, m_dwFlashStartTime);
    const float f = std::fmin(static_cast<float>(elapsed) / static_cast<float>(kFlashLength), 1.0f);
    if (m_nFlashKind == 1) {
        panel->Show(1);
        panel->SetColor(0xFFFFFFFF);
        // The white panel grows from the centre, fast at first: after 500 ms the sine is 0.5 and
        // the size half the full one. This kind leaves its start time set, so the panel then stays
        // at full size.
        PlaceFlashPanel(panel, std::sin(f * kPi / 2));
    } else if (m_nFlashKind == 2) {
        panel->Show(1);
        // The square keeps the white strong early on: at 750 ms alpha is 191, not 127. Unlike kind
        // 1, this kind ends itself by clearing the time and the kind.
        const auto alpha = static_cast<uint32_t>((1.0f - f * f) * 255.0f);
        panel->SetColor((alpha << 24) | 0x00FFFFFF);
        PlaceFlashPanel(panel, 1.0f);
        if (elapsed > static_cast<int32_t>(kFlashLength)) {
            m_dwFlashStartTime = 0;
            m_nFlashKind = 0;
        }
    }
}

void JFieldScene::UpdateFacing(DWORD t) {
    JHuman* own = m_pMyHuman;
    if (own->m_nMotion == 33 && own->m_nHP > 0 && own->m_byMotionFlag == 0) return;
    if (Since(t, m_dwFacingSendTime) <= static_cast<int32_t>(kFacingInterval)) return;
    m_dwFacingSendTime = t;
    const EventTranslatorState* translator = g_pEventTranslator;
    const bool dragging = translator != nullptr && translator->m_bCameraDrag != 0;
    const JCamera* camera = g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
    if (!HotKeyHeld(m_nTurnKey[0]) && !HotKeyHeld(m_nTurnKey[1]) && !dragging && camera != nullptr) {
        const float base = HotKeyHeld(1) ? 3 * kPi / 2 : kPi / 2;
        own->SetTargetAngle(base - camera->m_fYaw);
    }
    struct {
        MSG_Header header;
        int32_t nDegrees;
    } message{};
    static_assert(sizeof(message) == 16);
    message.header.Size = sizeof(message);
    message.header.SenderId = OwnCharacterId;
    message.header.Type = kFacingMessage;
    message.nDegrees = static_cast<int32_t>(own->m_fFacing * 180.0f / kPi);
    SendRecord(message);
}
