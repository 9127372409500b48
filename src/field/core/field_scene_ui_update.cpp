// The per-frame interface step of the in-game scene: it runs down the countdowns and delayed
// actions that the server's messages and the windows started (the zone event stage, stage hints
// and results, revives, status countdowns, the event scene, the blinking notice), keeps a few
// windows in step with the scene's state and drives the follow, route and stuck-watch objects.
// Every block stands alone and skips what the layout lacks.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/message_types.h"
#include "base/msg_header.h"
#include "base/options.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/ui_tables.h"
#include "field/combat/combat_requests.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/core/service_closers.h"
#include "field/messages/message_sending.h"
#include "field/ui/interface_binding.h"
#include "field/windows/follow_target.h"
#include "navigation/move_guard.h"
#include "navigation/route_navigator.h"
#include "render/colours.h"
#include "scene/cmsgbox.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"
#include "ui/spanel.h"
#include "ui/sscroll_bar.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace {
void UpdateStatusCountdown(JFieldSceneAB& scene, DWORD t);
}  // namespace

namespace {
void CloseWindowsAfterStage(JFieldSceneAB& scene);
}  // namespace

using field_rules::TimeBefore;

namespace {
constexpr int kRequestBoxStageEntry = 24945;
constexpr int kStageCap = 26;
constexpr int kFirstInstanceRegion = 100;
constexpr int kRegionNoTravel = 59;
constexpr int kEventSceneEveryFrame = 2;
// The buffs that the team event of message 0x1099 does not allow.
constexpr int kEventBannedBuffFirst = 1377;
constexpr int kEventBannedBuffLast = 1392;
constexpr int kBlinkHour = 3600000;

// The zone event's step table ("UI\ETSMsg.bin"): nine records of 200 bytes.
constexpr int kEventStepCount = 9;
struct EventStepRecord {
    int32_t nColour;
    int16_t sStartSecond;
    uint8_t byStage;
    uint8_t byUnused;
    char szLines[2][96];
};
static_assert(sizeof(EventStepRecord) == 200);
static_assert(sizeof(EventStepRecord) * kEventStepCount == sizeof(g_ETSMsg));
// The level table ("UI\ETSSCMsg.bin"): six rows of 64 bytes, the entry period's length at byte 2.
constexpr int kStageLengthRows = 6;
constexpr int kStageLengthRowSize = 64;
static_assert(kStageLengthRows * kStageLengthRowSize == sizeof(g_ETSSCMsg));

#pragma pack(push, 1)
struct MSG_HeaderOnly {
    MSG_Header Header;
};
#pragma pack(pop)

// The entry period of a level-table row in seconds; 0 for a row outside the table.
int StageLength(int nRow) {
    if (nRow < 0 || nRow >= kStageLengthRows) return 0;
    int16_t length = 0;
    std::memcpy(&length, g_ETSSCMsg + nRow * kStageLengthRowSize + 2, sizeof(length));
    return length;
}

EventStepRecord StepRecord(int nIndex) {
    EventStepRecord record;
    std::memcpy(&record, g_ETSMsg + nIndex * sizeof(EventStepRecord), sizeof(record));
    return record;
}

// "%d%s" of a count and a unit text, the way the countdowns read.
void FormatCount(char* szOut, size_t nSize, int nCount, int nUnitText) {
    std::snprintf(szOut, nSize, "%d%s", nCount, StrDef(nUnitText));
}

}  // namespace

void JFieldSceneB::UpdateUI(DWORD t) {
    const DWORD s = t / 1000;
    char text[1024];

    // The zone event stage.
    if (m_dwEventStageEnd != 0) {
        const int32_t r = static_cast<int32_t>(m_dwEventStageEnd - s);
        SControl* stageText = m_pIndexWnd24949Controls[1];  // 24951
        if (m_cEventMode1094 == 4) {
            field_ui::SetText(stageText, "");
        } else if (field_rules::EventMode1094Runs(m_cEventMode1094)) {
            if (stageText != nullptr) {
                FormatTableText(text, sizeof(text), StrDef(1979), r > 0 ? r : 0);
                field_ui::SetText(stageText, text);
            }
            if (m_cEventMode1094 == 2) {
                for (EventGroundMarker& marker : m_EventMarkers) {
                    if (marker.nEndTime != 0 && TimeBefore(static_cast<DWORD>(marker.nEndTime), t))
                        marker.nEndTime = 0;
                }
                // A step index the server set outside the table shows nothing.
                if (m_cEventStep >= 0 && m_cEventStep < kEventStepCount) {
                    const EventStepRecord step = StepRecord(m_cEventStep);
                    if (step.byStage == 2 && step.sStartSecond < m_wEventStageSeconds - r) {
                        m_dwBannerStart = t;
                        for (int i = 0; i < 2; ++i) {
                            char line[sizeof(step.szLines[i]) + 1];
                            std::snprintf(line, sizeof(line), "%.*s",
                                          static_cast<int>(sizeof(step.szLines[i])), step.szLines[i]);
                            field_ui::SetText(m_pEventNoticeLines[i], line);
                        }
                        field_ui::SetColour(m_pEventNoticePanel, static_cast<uint32_t>(step.nColour));
                        ++m_cEventStep;
                    }
                }
            }
        } else if (m_cEventMode1094 == -1) {
            if (r > 0) {
                FormatCount(text, sizeof(text), r, 78);
                field_ui::SetText(m_pWnd24945Controls[1], text);  // 24947
                // A row outside the table, or one without a length, leaves the gauge full.
                const int length = StageLength(m_wEventGaugeTable);
                const float fraction = length > 0 ? std::min(static_cast<float>(r) / length, 1.0f) : 1.0f;
                if (SControl* gauge = m_pWnd24945Controls[2])  // 24948
                    gauge->SetSize(static_cast<int16_t>(fraction * 210), 18);
            } else {
                if (m_pWnd24945 != nullptr) m_pWnd24945->Show(0);
                if (m_pMsgBox != nullptr) {
                    const int box = m_pMsgBox->FindSlotByType(kRequestBoxStageEntry);
                    if (box >= 0) m_pMsgBox->Close(-1, box);
                }
                m_cEventMode1094 = -2;
            }
        }
    }

    // The index countdown.
    if (m_dwIndexEnd != 0) {
        int32_t r = static_cast<int32_t>(m_dwIndexEnd - s);
        if (r < 0) {
            r = 0;
            m_dwIndexEnd = 0;
        }
        if (SControl* index = m_pIndexWnd26369Controls[1]) {  // 26371
            FormatTableText(text, sizeof(text), StrDef(1989), r);
            field_ui::SetText(index, text);
        }
    }

    // The megaphone panel follows its option.
    if (SControl* megaphone = m_pMegaphonePanel) {
        if (g_Options.MegaPhone == 0 && megaphone->m_bVisible != 0) megaphone->Show(0);
        if (g_Options.MegaPhone == 1 && megaphone->m_bVisible == 0) megaphone->Show(1);
    }

    auto stopFollowing = [this](JHuman* pTarget) {
        if (m_pFollowTarget != nullptr) {
            m_pFollowTarget->ClearIf(pTarget);
            m_pFollowTarget->Set(nullptr, 0, 1, 2.0f);
        }
        SelectTarget(nullptr);
    };
    if (m_pSelectedTarget != nullptr && m_pSelectedTarget->m_bHidden != 0) stopFollowing(m_pSelectedTarget);

    // The armed self-revival runs out.
    if (m_nAutoReviveState == 1 && m_dwAutoReviveEnd > 0 && m_dwAutoReviveEnd < s) {
        m_nAutoReviveState = 0;
        m_dwAutoReviveEnd = 0;
        m_dwAutoReviveWait = 0;
    }

    // The stage hint, 3000 ms after the stage changed.
    if (m_dwStageHintTime != 0 && static_cast<int32_t>(t - m_dwStageHintTime) > 3000) {
        static constexpr int kHints[5][2] = {{1882, 0}, {1883, 0}, {1884, 1887}, {1885, 1887}, {1886, 0}};
        if (m_wStageHintKind >= 0 && m_wStageHintKind < 5 && m_pNoticePanel != nullptr) {
            for (int hint : kHints[m_wStageHintKind]) {
                if (hint != 0) m_pNoticePanel->ShowNotice(StrDef(hint), 0, 0, 3000);
            }
        }
        m_dwStageHintTime = 0;
    }

    // The stage result, 6000 ms after it came: the notices, then every service window closes.
    if (m_dwStageResultTime != 0 && static_cast<int32_t>(t - m_dwStageResultTime) > 6000) {
        if (m_pNoticePanel != nullptr) {
            FormatTableText(text, sizeof(text), StrDef(1889), static_cast<int>(m_wStageGain));
            m_pNoticePanel->ShowNotice(text, 0, 0, 3000);
            FormatTableText(text, sizeof(text), StrDef(1890), std::min(m_wStage + m_wStageGain, kStageCap));
            m_pNoticePanel->ShowNotice(text, 0, 0, 3000);
        }
        m_dwStageResultTime = 0;
        m_bStageCleared = 1;
        CloseWindowsAfterStage(*this);
    }

    if (m_dwFriendRefreshTime != 0 && static_cast<int32_t>(t - m_dwFriendRefreshTime) > 1000)
        RefreshFriendList();

    UpdateEventScene(t);

    // The hourly blinking notice.
    if (g_nEdition == 1 && m_pWnd8240 != nullptr && TimeBefore(m_dwBlinkTime, t)) {
        SControl* notice = m_pWnd8240;
        notice->Show(1);
        const DWORD elapsed = t - m_dwBlinkTime;
        if (elapsed < 1000) {
            field_ui::SetColour(notice,
                                (static_cast<uint32_t>(elapsed * 255 / 1000) << 24) | (kWhite & 0x00FFFFFF));
        } else if (elapsed >= 2000 && elapsed < 3000) {
            field_ui::SetColour(
                notice, (static_cast<uint32_t>((3000 - elapsed) * 255 / 1000) << 24) | (kWhite & 0x00FFFFFF));
        } else if (elapsed > 3000) {
            notice->Show(0);
            m_dwBlinkTime = t + kBlinkHour;
        }
    }

    if (field_ui::Shown(m_pWnd22048) && m_nRegionId < kFirstInstanceRegion) m_pWnd22048->Show(0);
    UpdatePendingBuffCancel(t);

    // The item agreement dialog's confirm waits until its text was read to the end.
    if (SControl* dialog = ControlById(24665); field_ui::Shown(dialog)) {
        auto* list = dynamic_cast<SListBox*>(ControlById(24668));
        SScrollBar* bar = list != nullptr ? list->m_pScrollBar : nullptr;
        if (bar != nullptr && bar->GetPosition() >= bar->GetRange()) {
            if (auto* button = dynamic_cast<SButton*>(ControlById(24666)))
                button->SetEnabled(1, static_cast<uint32_t>(-1));
        }
    }

    if (m_dwActionBusyTime > 0) {
        const int32_t since = static_cast<int32_t>(t - m_dwActionBusyTime);
        // A busy mark far ahead of now is left from a clock that went back.
        if (since >= 5000 || since < -15000) m_dwActionBusyTime = 0;
    }

    // The event map's revive box answers itself after 10 s.
    if (m_dwEventDeathTime != 0 && static_cast<int32_t>(t - m_dwEventDeathTime) >= 10000) {
        if (m_pMessageBox != nullptr) m_pMessageBox->Show(0);
        m_dwEventDeathTime = 0;
        m_bEventReviveReady = 1;
        if (field_rules::EventMode10AARuns(m_cEventMode10AA)) {
            SendHeaderOnly(kMsgEventRevive);
            m_cEventMode10AA = -1;
        } else {
            SendHeaderOnly(kMsgEventDeathRevive);
        }
    }
    // So does the death box of map state 3, inside its region.
    if (m_dwRegionDeathTime != 0 && static_cast<int32_t>(t - m_dwRegionDeathTime) >= 10000 &&
        m_cMapState3C81 == 3 && m_bRegionDeathBox == 1 && GetPlayerRegion() == kRegionNoTravel) {
        if (m_pMessageBox != nullptr) m_pMessageBox->Show(0);
        m_dwRegionDeathTime = 0;
        m_bRegionDeathBox = 0;
        SendHeaderOnly(kMsgRegionRevive);
    }

    UpdateStatusCountdown(*this, t);

    if (m_dwRequestGuard > 0) {
        m_dwRequestGuard -= t - m_dwRequestGuardTick;
        m_dwRequestGuardTick = t;
        // A guard that wrapped (a clock that went back) ends as well.
        const DWORD seconds = m_dwRequestGuard / 1000;
        if (seconds <= 1 || seconds >= 5500) {
            m_dwRequestGuard = 0;
            m_dwRequestGuardTick = 0;
        }
    }

    if (static_cast<int32_t>(m_dwTimedGaugeLength) > 0) UpdateCountdownWindow(t);
    if (m_pSelectedTarget == nullptr && m_pFollowTarget != nullptr && m_pFollowTarget->m_bActive != 0)
        stopFollowing(nullptr);
    if (m_pFollowTarget != nullptr) m_pFollowTarget->Update(t);
    if (m_pRouteNavigator != nullptr) m_pRouteNavigator->Update(t);
    if (m_pMoveGuard != nullptr) m_pMoveGuard->Update(t);
    if (field_ui::Shown(m_pWorldMapWnd) && IsControlShown(26576)) UpdateNationRaceWindow(t);
    if (m_cEventMode1099 == 0) SelectTarget(nullptr);
    CheckZoneEntry();
    if (field_rules::EventMode1099Runs(m_cEventMode1099)) {
        if (SControl* control = ControlById(8518)) control->Show(0);
    }
    if (OwnRecord().cClass % 10 != 3) {
        if (SControl* family = ControlById(29621); field_ui::Shown(family)) family->Show(0);
    }
    if (m_cEventMode1099 == 2 || m_cEventMode1099 == 3) {
        for (int16_t buff : OwnRecord().sBuff1) {
            if (buff < kEventBannedBuffFirst || buff > kEventBannedBuffLast) continue;
            combat::SendCancelBuff(buff);
        }
    }
    if (m_cEventMode1099 >= 0 && m_cEventMode1099 <= 5) {
        if (SControl* board = ControlById(19713); field_ui::Shown(board)) {
            SendCloseNotice(33);
            board->Show(0);
        }
    }
    if (m_dwActionBusyTime > 0) {
        if (m_pMsgBox != nullptr) {
            for (int i = 0; i < kRequestBoxCount; ++i) {
                const int type = m_pMsgBox->m_nType[i];
                if ((type == 14 || type == 15 || type == 17) && m_pMsgBox->m_pBox[i] != nullptr)
                    m_pMsgBox->m_pBox[i]->Show(0);
            }
        }
        for (SControl* window : {ControlById(17921), ControlById(28855), m_pWnd18192}) {
            if (window != nullptr) window->Show(0);
        }
    }
}

namespace {

// Every service window closes once the stage result was shown.
void CloseWindowsAfterStage(JFieldSceneAB& scene) {
    field_closers::CloseServiceWindows(scene);
    scene.CloseItemProcessSubWindow(scene.m_nProcessMode);
    scene.CloseWindow13233(scene.m_nItemWork13233Kind);
    scene.CloseWindow17999();
    scene.CloseWindow17153();
    scene.ClearPendingItem();
    scene.CloseSaleMarket();
    scene.ClearSaleRegistration();
    if (scene.IsControlShown(21841)) scene.CloseWindow21841();
    if (SControl* board = scene.ControlById(19713); field_ui::Shown(board)) {
        scene.SendCloseNotice(33);
        board->Show(0);
    }
    if (g_nPranInteractionMode == 4) scene.SetPranInteractionMode(0);
    if (g_nPranInteractionMode != 0) {
        if (scene.m_nCameraMode == 3) scene.EndCameraPath();
        scene.SetPranInteractionMode(0);
        scene.SendCloseNotice(12);
    }
}

}  // namespace

// The scene manager's cut-scene event, while the server's event scene involves the player.
void JFieldSceneAB::UpdateEventScene(DWORD t) {
    ObjectManagerState* manager = g_pObjectManager;
    if (manager == nullptr) return;
    auto playOn = [this, manager]() {
        if (manager->AdvanceEventScene() == 2) {
            SendHeaderOnly(kMsgStopEventScene);
            m_cEventSceneState = 0;
        }
    };
    if (m_cEventSceneState == kEventSceneEveryFrame) {
        playOn();
    } else {
        const DWORD start = manager->m_dwEventStepStart;
        const DWORD end = manager->m_dwEventWaitUntil;
        if (start == 0 || end == 0) return;
        if (m_cEventSceneState != 0 && TimeBefore(end - 500, t) && manager->m_cEventStep > 0) {
            SendHeaderOnly(kMsgStopEventScene);
            m_cEventSceneState = 0;
        }
        if (TimeBefore(end, t)) playOn();
    }
    InterpolateCameraDistance(t);
    manager->UpdateEventEffects();
    manager->UpdateEventScale(t);
    if (m_wPendingDialogue != 0 && TimeBefore(m_dwPendingDialogueTime, t)) {
        m_wDialogueId = static_cast<int16_t>(m_wPendingDialogue);
        m_wDialogueStep = 0;
        ShowDialogueStep();
        m_wPendingDialogue = 0;
    }
}

namespace {

// The status panel's countdown: minutes while one is left, then seconds; a countdown that ran out
// or wrapped (the clock went back) ends with its closing text.
void UpdateStatusCountdown(JFieldSceneAB& scene, DWORD t) {
    if (scene.m_dwStatusCountdown == 0) return;
    static char s_szCountdown[1024];
    scene.m_dwStatusCountdown = scene.m_dwStatusCountdown + scene.m_dwStatusCountdownTick - t;
    const DWORD seconds = scene.m_dwStatusCountdown / 1000;
    if (seconds >= 60)
        FormatCount(s_szCountdown, sizeof(s_szCountdown), static_cast<int>(seconds / 60), 79);
    else
        FormatCount(s_szCountdown, sizeof(s_szCountdown), static_cast<int>(seconds), 78);
    if (seconds <= 1 || seconds >= 4000) {
        scene.m_dwStatusCountdown = 0;
        std::snprintf(s_szCountdown, sizeof(s_szCountdown), "%s", StrDef(2292));
    }
    scene.m_dwStatusCountdownTick = t;
    field_ui::SetText(scene.m_pStatusCountdownLabel, s_szCountdown);
}

}  // namespace
