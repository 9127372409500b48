// The war server's status panel: the war mode with its duration, three countdowns, five nation
// gauges, the standing of the nations (which also sets the war rate from the war table) and five
// gauge pairs. Every message has one exact size and changes nothing off the war server (the war
// mode still stores its flag there).
#include "field/messages/war_messages.h"

#include <algorithm>
#include <cstdio>

#include "base/edition.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/ui_tables.h"
#include "field/core/field_scene.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/message_support.h"
#include "render/texture_set.h"
#include "ui/spanel.h"

namespace {

using namespace field_controls;

constexpr int kWarTitle = 24629;
constexpr int kWarDuration = 24630;
constexpr int kWarMapText = 19427;
constexpr int kWarRunsTitle = 1897;
constexpr int kWarEndsTitle = 1898;
constexpr int kDurationText = 1899;
constexpr int kWarRunsMapText = 1903;
constexpr int kWarEndsMapText = 1902;
constexpr int kCountdownIdle = 1896;
constexpr int kGaugeText = 963;
constexpr int kOwnStandingText = 1888;
constexpr int kOtherStandingText = 1901;
constexpr int kGaugePairDetail = 1964;
constexpr int kGaugeHeight = 6;
// The standing shows 68 minus a nation's grade.
constexpr int kStandingBase = 68;
// The war table (UI\BK.bin): four rows of a 16-byte label and four 16-bit values; the standing
// reads the second row.
constexpr int kWarTableRow = 24;
constexpr int kWarTableLabel = 16;
constexpr int kWarTableRateRow = 1;
constexpr int kWarGrades = 4;
// The status window's detail texts show only with this edition switch.
constexpr int kDetailSwitch = 9;

bool OnWarServer() {
    return CurrentChannelIndex == kWarServer;
}

// The full width of a gauge: its image frame's, 0 without one.
int GaugeFullWidth(const SControl* pGauge) {
    const auto* panel = dynamic_cast<const SPanel*>(pGauge);
    if (panel == nullptr) return 0;
    const TextureSetFrame* frame = ImageFrame(panel->m_Sprite.nImageSet, panel->m_Sprite.nFrame);
    return frame != nullptr ? std::max(0, frame->nWidth) : 0;
}

void SizeGauge(SControl* pGauge, int32_t nValue, int32_t nMax) {
    if (pGauge != nullptr) pGauge->SetSize(GaugeWidth(nValue, nMax, GaugeFullWidth(pGauge)), kGaugeHeight);
}

}  // namespace

void FormatWarDuration(char* szOut, size_t nSize, int32_t nSeconds, bool bHours, bool bTrailingSpace) {
    const char* form = bTrailingSpace ? "%d %s " : "%d %s";
    if (nSeconds < 60) {
        FormatTableText(szOut, nSize, form, nSeconds, StrDef(78));
    } else if (nSeconds < 3600) {
        FormatTableText(szOut, nSize, form, nSeconds / 60, StrDef(79));
    } else if (bHours && nSeconds < 86400) {
        FormatTableText(szOut, nSize, form, nSeconds / 3600, StrDef(80));
    } else if (nSize > 0) {
        szOut[0] = '\0';
    }
}

void JFieldScene::OnPacketWarMode(char* pMsg) {
    const auto msg = ReadMessage<MSG_WarMode>(pMsg);
    if (msg.Header.Size != sizeof(msg) || m_cEventMode1099 >= 0 || m_cEventMode10AA >= 0) return;
    m_bWarMode = msg.nMode;
    if (!OnWarServer() || g_pObjectManager == nullptr) return;
    const bool runs = msg.nMode != 0;
    Show(m_pWarStatusWnd, runs);
    if (!runs) Show(m_pWarInfoWnd, false);
    SetText(Find(*this, kWarTitle), StrDef(runs ? kWarRunsTitle : kWarEndsTitle));
    g_pObjectManager->m_nWarCounts[3] = msg.nSeconds;
    char duration[128];
    FormatWarDuration(duration, sizeof duration, msg.nSeconds, true, false);
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof text, StrDef(kDurationText), static_cast<const char*>(duration));
    SetText(Find(*this, kWarDuration), text);
    SetText(Find(*this, kWarMapText), StrDef(runs ? kWarRunsMapText : kWarEndsMapText));
    if (runs) {
        for (int i = 0; i < 3; ++i) {
            g_pObjectManager->m_nWarCounts[i] = 0;
            SetText(m_pWarTimerText[i], StrDef(kCountdownIdle));
        }
    } else {
        struct {
            MSG_Header Header;
        } request{};
        SendTypedRecord(request, kMsgWarInfo);
    }
    m_dwWarTimeTick = GameTime();
}

void JFieldScene::OnPacketWarState(char* pMsg) {
    const auto msg = ReadMessage<MSG_WarCountdowns>(pMsg);
    if (msg.Header.Size != sizeof(msg) || !OnWarServer() || g_pObjectManager == nullptr) return;
    for (int i = 0; i < 3; ++i) {
        const int32_t seconds = msg.nSeconds[i];
        g_pObjectManager->m_nWarCounts[i] = seconds;
        if (seconds > 0) {
            char text[128];
            FormatWarDuration(text, sizeof text, seconds, false, false);
            SetText(m_pWarTimerText[i], text);
            m_dwWarTimerTick[i] = GameTime();
        } else {
            SetText(m_pWarTimerText[i], StrDef(kCountdownIdle));
        }
    }
}

void JFieldScene::OnPacketWarGauges(char* pMsg) {
    const auto msg = ReadMessage<MSG_WarNationBytes>(pMsg);
    if (msg.Header.Size != sizeof(msg) || !OnWarServer()) return;
    for (int t = 0; t < kWarNations; ++t) {
        SizeGauge(m_pWarStatusRows[t][1], msg.byValue[t], 100);
        char text[kStrDefLength * 2];
        FormatTableText(text, sizeof text, StrDef(kGaugeText), static_cast<int>(msg.byValue[t]));
        SetText(m_pWarStatusRows[t][2], text);
    }
}

void JFieldScene::OnPacketWarInfo(char* pMsg) {
    const auto msg = ReadMessage<MSG_WarNationBytes>(pMsg);
    if (msg.Header.Size != sizeof(msg) || !OnWarServer() || g_pObjectManager == nullptr) return;
    const int own = static_cast<uint8_t>(g_pObjectManager->m_CharacterRecord.cNation);
    // Without a nation of the five there is no row of its own to fill.
    if (own < 1 || own > kWarNations) return;
    const int ally = g_sAlliedNation;
    SetFrame(m_pWarInfoRows[0][1], own - 1);
    m_byWarStanding[0] = msg.byValue[own - 1];
    const bool allied = ally >= 1 && ally <= kWarNations;
    if (allied) m_byWarStanding[1] = msg.byValue[ally - 1];
    const int grade = std::max<int>(m_byWarStanding[0], allied ? m_byWarStanding[1] : 0);
    // A grade past the table's four values has no rate to read.
    if (grade < kWarGrades) {
        const int at = kWarTableRow * kWarTableRateRow + kWarTableLabel + 2 * (kWarGrades - 1 - grade);
        g_pObjectManager->m_byWarRate = g_BK[at];
    }
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof text, StrDef(kOwnStandingText), kStandingBase - msg.byValue[own - 1]);
    SetText(m_pWarInfoRows[0][0], text);
    int row = 1;
    for (int nation = 1; nation <= kWarNations; ++nation) {
        if (nation == own) continue;
        SetFrame(m_pWarInfoRows[row][1], nation - 1);
        FormatTableText(text, sizeof text, StrDef(kOtherStandingText),
                        kStandingBase - msg.byValue[nation - 1]);
        SetText(m_pWarInfoRows[row][0], text);
        ++row;
    }
}

void JFieldScene::OnPacketWarPercent(char* pMsg) {
    const auto msg = ReadMessage<MSG_WarGaugePairs>(pMsg);
    if (msg.Header.Size != sizeof(msg) || !OnWarServer()) return;
    for (int t = 0; t < kWarNations; ++t) {
        const int32_t value = msg.nValue[t];
        const int32_t max = msg.nMax[t];
        SizeGauge(m_pWarStatusRows[t][1], value, max);
        // A maximum of 0 or less has no share to show: 0%.
        const int64_t percent = max > 0 ? int64_t{value} * 100 / max : 0;
        char text[64];
        std::snprintf(text, sizeof text, "%lld%%", static_cast<long long>(percent));
        SetText(m_pWarStatusRows[t][2], text);
        if (EditionSwitches[kDetailSwitch] != 0) {
            char detail[kStrDefLength * 2];
            FormatTableText(detail, sizeof detail, StrDef(kGaugePairDetail), value, max);
            SetText(m_pWarStatusRows[t][3], detail);
        }
    }
}
