// The B layer's timed displays: the gauges redrawn twice a second (the hourly play notice, the
// skill wait, the timed notice window and the event panel's countdowns) and the timers run every
// frame (hint rotations, the entry answer, the camera shake, the banner, the event bars, the
// fishing game, the team events, the duel countdown, the battle hot keys and the Pran record kept
// over a team event). Other code starts a timer by setting its member; these run it down.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/timer_manager.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "environment/jcamera.h"
#include "environment/jdecal.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/ui/interface_binding.h"
#include "platform/system/system.h"
#include "render/colours.h"
#include "render/render_device.h"
#include "scene/cmsgbox.h"
#include "scene/event_translator_state.h"
#include "ui/sbutton.h"
#include "ui/smessage_panel.h"
#include "ui/spanel.h"
#include "ui/sprogress_bar.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace {

constexpr DWORD kHour = 3600000;
constexpr int kGaugeWidth = 147;
constexpr uint32_t kWaitDoneColour = 0xFFDED9BE;
constexpr uint32_t kWaitingColour = 0xFF908F87;
constexpr uint32_t kBannerColour = 0xFFFF4742;
constexpr uint32_t kGrey = 0xFF666666;
constexpr uint32_t kHostileMark = 0xAAFF2200;
constexpr int kBarWidth = 244;
constexpr int kTeamGaugeWidth = 210;
constexpr int kTeamEventRequest = 24736;
constexpr int kSpecialChannel = 15;
// The edition switch of the team event of message 0x1099.
constexpr int kSwitchEvent1099 = 13;
constexpr float kTwoPi = 6.28318530718f;

// A short duration: seconds up to a minute, whole minutes beyond.
void ShortDuration(char* szOut, size_t nSize, int nSeconds) {
    if (nSeconds <= 60)
        std::snprintf(szOut, nSize, "%d%s", nSeconds, StrDef(78));
    else
        std::snprintf(szOut, nSize, "%d%s", nSeconds / 60, StrDef(79));
}

// An event duration: the seconds text up to a minute, the minutes text beyond.
void EventDuration(char* szOut, size_t nSize, int nSeconds) {
    if (nSeconds <= 60)
        FormatTableText(szOut, nSize, StrDef(1224), nSeconds);
    else
        FormatTableText(szOut, nSize, StrDef(1223), nSeconds / 60);
}

// Game seconds are compared as signed numbers: an end in the past gives a negative count.
int32_t SecondsTo(DWORD dwEndSeconds, DWORD dwNow) {
    return static_cast<int32_t>(dwEndSeconds - dwNow / 1000);
}

int32_t Since(DWORD dwNow, DWORD dwThen) {
    return static_cast<int32_t>(dwNow - dwThen);
}

// A control that blinks every 500 ms until its end and then stays shown.
void Blink(SControl* pControl, DWORD& dwEnd, DWORD dwNow) {
    if (dwEnd != 0 && field_rules::TimeBefore(dwNow, dwEnd)) {
        if (pControl != nullptr) pControl->Show((dwEnd - dwNow) / 500 % 2 == 1 ? 1 : 0);
        return;
    }
    dwEnd = 0;
    if (pControl != nullptr) pControl->Show(1);
}

bool NoticePanelIdle(const SMessagePanel* pPanel, DWORD dwNow) {
    if (pPanel == nullptr) return false;
    return pPanel->m_sHidden != 0 || Since(dwNow, pPanel->m_dwRowTimes[0]) > pPanel->m_nDuration;
}

}  // namespace

int JFieldSceneB::ResetGaugeTimers() {
    m_dwSkillWaitEnd = 0;
    m_nSkillWaitTotal = 0;
    m_nSkillWaitSkill = 0;
    return 0;
}

int JFieldSceneB::UpdateGauges(DWORD now) {
    if (g_pTimerManager == nullptr) return 0;
    char text[kStrDefLength * 2];

    // The hourly play notice needs both an hour of updates and its time to have come.
    if (m_dwPlayNoticeTime < now && m_dwPlayTimeAccum > kHour) {
        m_dwPlayNoticeTime = now + m_dwPlayTimeAccum;
        ++m_nPlayHours;
        m_dwPlayTimeAccum = 0;
        if (g_nEdition != 5) {
            AddSystemRow(StrDef(2046));
            FormatTableText(text, sizeof(text), StrDef(2047), m_nPlayHours);
            AddSystemRow(text);
        }
    } else {
        if (m_dwPlayNoticeTime < now && m_dwPlayTimeAccum < kHour)
            m_dwPlayNoticeTime = now + kHour - m_dwPlayTimeAccum;
        else if (m_dwPlayNoticeTime > now + kHour)
            m_dwPlayNoticeTime = now;
        m_dwPlayTimeAccum += 500;
    }

    // The skill wait.
    if (m_nSkillWaitTotal != 0) {
        const uint32_t left = m_dwSkillWaitEnd > now ? (m_dwSkillWaitEnd - now) / 1000 : 0;
        float fraction = 1.0f - static_cast<float>(left) / static_cast<float>(m_nSkillWaitTotal);
        auto* button = dynamic_cast<SButton*>(m_pWnd25472Controls[1]);  // 25475
        SControl* gauge = m_pWnd25472Controls[0];                       // 25477
        if (fraction >= 1.0f) {
            m_nSkillWaitTotal = 0;
            if (button != nullptr) {
                button->SetTextColor(kWaitDoneColour);
                button->SetText(StrDef(2044));
                button->SetEnabled(1, 0);
            }
            if (gauge != nullptr) gauge->SetSize(kGaugeWidth, 9);
        } else {
            fraction = std::max(fraction, 0.0f);
            if (button != nullptr) {
                ShortDuration(text, sizeof(text), static_cast<int>(left));
                button->SetText(text);
                button->SetEnabled(0, kWaitingColour);
            }
            if (gauge != nullptr) gauge->SetSize(static_cast<int16_t>(fraction * kGaugeWidth), 9);
        }
    }

    // The timed notice window 19472.
    if (m_dwTimedWindowEnd != 0) {
        const int32_t left = SecondsTo(m_dwTimedWindowEnd, now);
        if (left < 1) {
            if (g_nPranInteractionMode != 0) SetPranInteractionMode(0);
            if (m_pWnd19472 != nullptr) m_pWnd19472->Show(0);
            m_dwTimedWindowEnd = 0;
        } else if (m_pWnd19472Text != nullptr) {
            if (left / 60 >= 1)
                FormatTableText(text, sizeof(text), StrDef(1562), left / 60, StrDef(79));
            else
                FormatTableText(text, sizeof(text), StrDef(1562), left, StrDef(78));
            field_ui::SetText(m_pWnd19472Text, text);
        }
    }

    // The event panel's countdowns A, B and C.
    SControl* countdown = m_pWnd20768Controls[1];  // 20771
    for (DWORD* end : {&m_dwEventEndA, &m_dwEventEndB}) {
        if (*end == 0) continue;
        const int32_t left = SecondsTo(*end, now);
        if (left < 0) {
            *end = 0;
        } else {
            EventDuration(text, sizeof(text), left);
            field_ui::SetText(countdown, text);
        }
    }
    if (m_dwEventEndC != 0) {
        const int32_t left = SecondsTo(m_dwEventEndC, now);
        if (left < 0) {
            m_dwEventEndC = 0;
            std::snprintf(text, sizeof(text), "0%%");
            if (auto* gauge = dynamic_cast<SProgressBar2*>(m_pWnd20768Controls[4]))  // 20770
                gauge->m_fFraction = 1.0f;
        } else {
            EventDuration(text, sizeof(text), left);
        }
        field_ui::SetText(countdown, text);
    }
    return 1;
}

int JFieldSceneB::UpdateTimers(DWORD now) {
    char text[kStrDefLength * 2];

    // The hint rotations of the option-change panels: six pairs of 5 s, then from the start; a
    // gap of 35 s or more leaves the texts as they are.
    static constexpr int kHintPairs[6][2] = {{2134, 2135}, {2136, 2137}, {2138, 2139},
                                             {2140, 2141}, {2144, 2145}, {2169, 2170}};
    const struct {
        SControl* pPanel;
        DWORD* pStart;
        SControl* const* pTexts;
    } rotations[2] = {{m_pOptionChangePanel1, &m_dwHintTime1, m_OptionChangeFirst[0].pCaptions},
                      {m_pOptionChangePanel4, &m_dwHintTime2, m_OptionChangeSecond[0].pCaptions}};
    for (const auto& rotation : rotations) {
        if (!field_ui::Shown(rotation.pPanel)) continue;
        const DWORD elapsed = now - *rotation.pStart;
        if (elapsed < 30000) {
            for (int k = 0; k < 2; ++k)
                field_ui::SetText(rotation.pTexts[k], StrDef(kHintPairs[elapsed / 5000][k]));
        } else if (elapsed < 35000) {
            *rotation.pStart = now;
        }
    }

    // The entry answer panel counts 20 s down and then declines by itself.
    const int32_t answerLeft = 20 - static_cast<int32_t>((now - m_dwEntryPromptStart) / 1000);
    if (field_ui::Shown(m_pEntryAnswerPanel)) {
        if (m_pEntryAnswerText != nullptr) {
            FormatTableText(text, sizeof(text), m_szEntryPromptFormat, answerLeft);
            field_ui::SetText(m_pEntryAnswerText, text);
        }
        if (answerLeft < 0) {
            SendEntryDecline(StrDef(2099));
            if (m_pEntryPanelControls[1] != nullptr) m_pEntryPanelControls[1]->Show(1);  // 26436
            if (m_pEntryPanelControls[2] != nullptr) m_pEntryPanelControls[2]->Show(0);  // 26437
        }
    }
    if (m_bEntryWait == 1 && answerLeft > 0 && NoticePanelIdle(m_pNoticePanel, now)) {
        FormatTableText(text, sizeof(text), StrDef(2110), answerLeft);
        m_pNoticePanel->ShowNotice(text, 0, 0, 1000);
    }

    // The camera shake.
    if (m_dwShakeEnd != 0) {
        JCamera* camera = g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
        if (field_rules::TimeBefore(now, m_dwShakeEnd)) {
            const float left = static_cast<float>(m_dwShakeEnd - now);
            const float swing = std::sin(left / 100.0f * kTwoPi) * 0.005f;
            if (camera != nullptr) {
                camera->m_fShakeYaw = static_cast<float>(m_nShakeDigits % 10) * swing;
                camera->m_fShakePitch = static_cast<float>(m_nShakeDigits % 100 / 10) * swing;
            }
        } else {
            m_dwShakeEnd = 0;
            if (camera != nullptr) camera->m_fShakeYaw = camera->m_fShakePitch = 0;
        }
    }

    // An item service the server did not answer in time is closed by force.
    if (m_dwItemServiceCloseTime != 0 && Since(now, m_dwItemServiceCloseTime) > 5000) {
        m_dwItemServiceCloseTime = 0;
        CloseItemServiceWindow();
        ShowNoticeText(1602);
        AddSystemRow(StrDef(1602));
    }

    UpdateBanner(now);

    // The event panel's main countdown and its blinking marker.
    if (m_dwEventCountdownEnd > 0) {
        const int32_t left = SecondsTo(static_cast<DWORD>(m_dwEventCountdownEnd), now);
        SControl* marker = m_pWnd20768Controls[4];  // 20770
        if (m_dwBarEnd1 != 0) {
            if (marker != nullptr) marker->Show(1);
        } else {
            Blink(marker, m_dwEventBlinkEnd, now);
        }
        if (left < 0) {
            m_dwEventCountdownEnd = 0;
        } else {
            EventDuration(text, sizeof(text), left);
            field_ui::SetText(m_pWnd20768Controls[1], text);  // 20771
        }
    }
    if (m_dwBlinkEnd20802 != 0) Blink(m_pWnd20801Controls[0], m_dwBlinkEnd20802, now);

    UpdateEventBar(now, m_nBarTotal1, m_dwBarEnd1, 1754, true);
    UpdateEventBar(now, m_nBarTotal2, m_dwBarEnd2, 1755, false);

    UpdateFishingReel(now);
    UpdateFishingFade(now);
    UpdateFishingRecast(now);

    // The navigation button blinks for 3 s.
    if (m_dwNaviBlinkStart != 0) {
        if (Since(now, m_dwNaviBlinkStart) < 3000) {
            field_ui::SetColour(m_pNaviControls[1], now / 500 % 2 == 1 ? kWhite : kGrey);
        } else {
            m_dwNaviBlinkStart = 0;
            field_ui::SetColour(m_pNaviControls[1], kWhite);
        }
    }
    if (m_dwEntryRequestTime != 0 && Since(now, m_dwEntryRequestTime) >= 3000) m_dwEntryRequestTime = 0;

    UpdateTeamEvents(now);
    UpdateDuelCountdown(now);

    if (m_pNaviControls[1] != nullptr) UpdateNaviMarker();
    UpdateNaviArea();
    UpdateRegionMarker();
    if (m_dwRegionMarkHold != 0 && Since(now, m_dwRegionMarkHold) >= 6000) {
        m_bRegionMark = 0;
        m_dwRegionMarkHold = 0;
        UpdateRegionMarker();
    }
    UpdateEventEffects(now);
    if (EditionSwitches[kSwitchEvent1099] != 0 && m_cEventMode1099 >= 0) ShowEventScores1099(now);
    UpdateTeamHotKeys(now);
    return 0;
}

// The sliding banner: it comes in from the right within 500 ms, stands in the middle until 5000 ms,
// leaves to the left until 5500 ms and is put back after 6000 ms.
void JFieldSceneB::UpdateBanner(DWORD now) {
    if (m_dwBannerStart == 0) return;
    SControl* banner = m_pWnd20768Controls[5];  // 20774
    SControl* line = m_pWnd20768Controls[8];    // 20777
    const int32_t elapsed = Since(now, m_dwBannerStart);
    if (elapsed > 6000) {
        m_dwBannerStart = 0;
        field_ui::SetColour(banner, kBannerColour);
        if (banner != nullptr) banner->Show(0);
        if (line != nullptr) line->Show(0);
        m_bBannerHold = 0;
        return;
    }
    if (elapsed > 0 && banner != nullptr && m_bBannerHold == 0) banner->Show(1);
    if (!field_ui::Shown(line)) return;
    const int W = BackBufferWidth();
    const int H = BackBufferHeight();
    const int w = line->m_sW;
    const int y = H / 2 - line->m_sH - 10;
    const int centre = (W - w) / 2;
    const int travel = (W + w) / 2;
    int x = centre;
    if (elapsed < 500) {
        x = static_cast<int>((1.0f - static_cast<float>(elapsed) / 500.0f) * static_cast<float>(travel)) +
            centre;
    } else if (elapsed < 5000) {
        x = centre;
    } else if (elapsed < 5500) {
        x = centre - (elapsed - 5000) * travel / 500;
    } else {
        line->Show(0);
        return;
    }
    line->SetPosition(ToControlCoord(x), ToControlCoord(y));
}

// A bar of window 20803 fills as its time runs; at its end the window goes.
void JFieldSceneB::UpdateEventBar(DWORD now, int32_t& nTotal, int32_t& nEnd, int nText, bool bFirst) {
    if (nEnd <= 0) return;
    const float left = static_cast<float>(nEnd) - static_cast<float>(now / 1000);
    if (left < 0) {
        if (bFirst) nTotal = 0;
        nEnd = 0;
        if (m_pWnd20803 != nullptr) m_pWnd20803->Show(0);
        return;
    }
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof(text), StrDef(nText), static_cast<int>(left));
    field_ui::SetText(m_pWnd20803Controls[2], text);  // 20806
    // A bar without a length stays empty while it runs (its share of no time is past every
    // bound); a negative length is held to a full bar.
    float fraction = 0.0f;
    if (nTotal > 0)
        fraction = std::max(0.0f, 1.0f - left / static_cast<float>(nTotal));
    else if (nTotal < 0)
        fraction = 1.0f;
    const int width = static_cast<int>(fraction * kBarWidth);
    if (auto* bar = dynamic_cast<SPanel*>(m_pWnd20803Controls[0]))  // 20804
        bar->SetImageSize(ToControlCoord(width), 26);
    if (SControl* knob = m_pWnd20803Controls[1])  // 20805
        knob->SetPosition(ToControlCoord(std::max(0, width - 8)), 0);
}

// The two team events count down on the system clock: their gauge of window 18645, their
// countdown text, and their ends.
void JFieldSceneB::UpdateTeamEvents(DWORD now) {
    (void)now;
    const DWORD seconds = platform::GetTickMs() / 1000;
    char text[kStrDefLength * 2];
    auto gauge = [&](int32_t nTotal, DWORD dwEnd) {
        if (nTotal <= 0 || !field_ui::Shown(m_pWnd18645)) return;
        const int32_t left = static_cast<int32_t>(dwEnd - seconds) - 30;
        // The gauge runs over the event's length less its last 30 s: a length of exactly 30 s
        // stands full until the end, a shorter one has no gauge at all.
        float fraction = 1.0f;
        if (nTotal > 30)
            fraction = std::min(static_cast<float>(left) / static_cast<float>(nTotal - 30), 1.0f);
        else if (nTotal < 30)
            fraction = -1.0f;
        if (fraction < 0 || left <= 0) {
            m_pWnd18645->Show(0);
            if (m_pMsgBox != nullptr) {
                const int box = m_pMsgBox->FindSlotByType(kTeamEventRequest);
                if (box >= 0) m_pMsgBox->Close(-1, box);
            }
            return;
        }
        ShortDuration(text, sizeof(text), left);
        field_ui::SetText(m_pWnd18645Controls[1], text);  // 18648
        if (SControl* bar = m_pWnd18645Controls[2])       // 18649
            bar->SetSize(static_cast<int16_t>(fraction * kTeamGaugeWidth), 18);
    };
    auto countdown = [&](DWORD& dwEnd) {
        const int32_t left = static_cast<int32_t>(dwEnd - seconds);
        EventDuration(text, sizeof(text), left);
        field_ui::SetText(m_pWnd24737Controls[4], text);  // 24742
        if (left <= 0) dwEnd = 0;
        return left;
    };
    const bool outsideSpecial = CurrentChannelIndex != kSpecialChannel;

    gauge(m_nEvent10AATotal, m_dwEvent10AAEnd);
    if (m_cEventMode10AA >= 0) {
        if (m_cEventMode10AA == 4) EndEvent10AA();
        if (m_dwEvent10AAEnd != 0 && m_dwEvent10AAEnd + 1 >= seconds) countdown(m_dwEvent10AAEnd);
    }
    gauge(m_nEvent1099Total, m_dwEvent1099End);
    if (EditionSwitches[kSwitchEvent1099] != 0 && m_cEventMode1099 >= 0) {
        if (m_cEventMode1099 == 6 && outsideSpecial) EndEvent1099();
        if (m_dwEvent1099End == 0 || m_dwEvent1099End + 1 < seconds) {
            if (outsideSpecial) EndEvent1099();
        } else if (countdown(m_dwEvent1099End) <= 0 && m_cEventMode1099 != 0 && outsideSpecial) {
            EndEvent1099();
        }
    }
}

// The duel counts its seconds down with notices and then starts the fight.
void JFieldSceneB::UpdateDuelCountdown(DWORD now) {
    if (m_dwDuelTick == 0 || Since(now, m_dwDuelTick) < 1000) return;
    m_dwDuelTick += 1000;
    ++m_nDuelStep;
    // The server's count may be any number: the seconds left are taken in 64 bits.
    char text[24];
    std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(m_nDuelCount) - m_nDuelStep);
    if (m_pNoticePanel != nullptr) m_pNoticePanel->ShowNotice(text, 0, 0, 1000);
    if (m_nDuelStep < m_nDuelCount) return;
    m_bDuelFighting = 1;
    m_dwDuelTick = 0;
    m_nDuelCount = 0;
    m_nDuelStep = 0;
    if (JHuman* opponent = FindHumanById(m_nDuelOpponent)) opponent->m_HpBar.dwColor = kHostileMark;
    if (m_pSelectDecal != nullptr) {
        const bool hostile = m_pSelectedTarget != nullptr && m_pSelectedTarget->IsHostile() != 0;
        m_pSelectDecal->SetColor(hostile ? kRingYellow : kRingGreen);
    }
    if (m_pNoticePanel != nullptr) m_pNoticePanel->ShowNotice("Fight!", 0, 0, 1000);
    RequestToggleCharacterState(0, 1);
}

// The battle hot keys of the team event of message 0x10AA, and the Pran record kept over it.
void JFieldSceneB::UpdateTeamHotKeys(DWORD now) {
    EventTranslatorState* translator = g_pEventTranslator;
    if (m_cEventMode10AA >= 0) {
        ShowEventScores10AA(now);
        if (m_bTeamHotKeys == 0) {
            m_bTeamHotKeys = 1;
            if (translator != nullptr) {
                translator->m_bBattleHotKeyMode = 1;
                translator->m_bPranRecordSaved = 0;
            }
            CloseAllWindows();
            RefreshBattleHotKeyBars(-3);
        }
    } else if (m_cEventMode10AA == -1 && m_bTeamHotKeys == 1) {
        if (translator != nullptr) translator->m_bBattleHotKeyMode = 0;
        m_bTeamHotKeys = 0;
        ShowServerName();
        RefreshHotKeyBars(-3);
        // Only a record kept at the entry goes back: an empty one would wipe the real one.
        if (m_bSavedPranRecordTaken != 0 && g_pObjectManager != nullptr) {
            std::memcpy(&g_pObjectManager->m_PranRecord, &m_SavedPranRecord, sizeof(PranRecord));
            m_bSavedPranRecordTaken = 0;
        }
        RefreshPranWindow();
        RefreshPranEquipment();
        RefreshPranBag();
        RefreshPranQuickBar();
        RefreshPranSkillList();
        SyncPranSkillCooldowns();
    } else if (m_bTeamHotKeys == 1 || (translator != nullptr && translator->m_bBattleHotKeyMode != 0)) {
        if (translator != nullptr) translator->m_bBattleHotKeyMode = 0;
        m_bTeamHotKeys = 0;
    }

    if (m_bEntryWait == 1 && translator != nullptr && translator->m_bPranRecordSaved == 0) {
        translator->m_bPranRecordSaved = 1;
        std::memset(&m_SavedPranRecord, 0, sizeof(m_SavedPranRecord));
        if (g_pObjectManager != nullptr) {
            std::memcpy(&m_SavedPranRecord, &g_pObjectManager->m_PranRecord, sizeof(PranRecord));
            m_bSavedPranRecordTaken = 1;
        }
    }
}
