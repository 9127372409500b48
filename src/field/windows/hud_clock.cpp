// The head-up display's clock: the blink of a nearly empty hit-point gauge, and every frame the
// cooldowns the quick-slot grids shade (the mount skills, the 43 skill groups, the Pran's ten
// skills): the remaining fraction and time are written for the grids, and a cooldown whose time
// has passed ends here.
#include <cstdio>
#include <cstring>

#include "data/character_record.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "field/core/field_scene_b.h"
#include "field/windows/hud_text.h"
#include "ui/scontrol.h"

namespace {

constexpr int kHpGauge = 8501;
constexpr int kHpGaugeBlink = 8511;
constexpr float kLowGaugeWidth = 25.4f;

// One running cooldown of the clock: its shade and, when asked, its text; past its time it ends.
void StepCooldown(DWORD dwNow, DWORD& dwStart, DWORD& dwEnd, float& fFraction, char* szText,
                  size_t nTextSize) {
    const DWORD total = dwEnd - dwStart;
    const DWORD elapsed = dwNow - dwStart;
    if (total != 0) {
        fFraction = 1.0f - static_cast<float>(elapsed) / static_cast<float>(total);
        if (szText != nullptr)
            hud_text::FormatRemaining(szText, nTextSize, elapsed < total ? total - elapsed : 0);
    }
    if (elapsed <= total) return;
    fFraction = 0;
    dwStart = dwEnd = 0;
}

}  // namespace

namespace hud_text {

RemainingTime SplitRemaining(DWORD dwRemainingMs, bool bRoundSecondsUp) {
    const DWORD s = dwRemainingMs / 1000;
    if (s < 60) return {static_cast<int>(bRoundSecondsUp ? s + 1 : s), 78};
    if (s < 3600) return {static_cast<int>(s / 60), 79};
    if (s < 86400) return {static_cast<int>(s / 3600), 80};
    if (s < 2592000) return {static_cast<int>(s / 86400), 81};
    return {static_cast<int>(s / 2592000), 82};
}

void FormatRemaining(char* szOut, size_t nSize, DWORD dwRemainingMs) {
    constexpr int kTextLength = 14;
    const RemainingTime time = SplitRemaining(dwRemainingMs, true);
    char text[64];
    std::snprintf(text, sizeof(text), "%d%s ", time.nValue, StrDef(time.nUnitText));
    std::snprintf(szOut, nSize, "%.*s", kTextLength, text);
}

}  // namespace hud_text

void JFieldSceneB::UpdateHudClock(DWORD dwTime) {
    SControl* gauge = ControlById(kHpGauge);
    SControl* blink = ControlById(kHpGaugeBlink);
    if (gauge != nullptr && gauge->m_sW >= 1 && gauge->m_sW < kLowGaugeWidth) {
        if (blink != nullptr) blink->Show((dwTime / 100) % 2 == 1 ? 1 : 0);
    } else if (blink != nullptr && blink->m_bVisible != 0) {
        blink->Show(0);
    }
    UpdateMountSkillCooldowns(dwTime);
    if (g_pObjectManager == nullptr) return;
    SkillCooldownDisplay& shades = g_pObjectManager->m_SkillCooldowns;
    for (int group = 0; group < kCooldownGroupCount; ++group) {
        if (m_dwGroupStart[group] == 0) continue;
        CooldownShadeEntry& shade = shades.Groups[group];
        StepCooldown(dwTime, m_dwGroupStart[group], m_dwGroupEnd[group], shade.fFraction, shade.szText,
                     sizeof(shade.szText));
    }
    if (OwnRecord().Equip[kEquipSlotPran].wItemId == 0) return;
    for (int slot = 0; slot < kPranCooldownCount; ++slot) {
        if (m_dwPranSkillStart[slot] == 0) continue;
        StepCooldown(dwTime, m_dwPranSkillStart[slot], m_dwPranSkillEnd[slot], shades.fPranFractions[slot],
                     nullptr, 0);
    }
}

void JFieldSceneAB::UpdateMountSkillCooldowns(DWORD dwTime) {
    if (g_pObjectManager == nullptr) return;
    for (int k = 0; k < kMountCooldownCount; ++k) {
        if (m_dwMountSkillStart[k] == 0) continue;
        CooldownShadeEntry& shade = g_pObjectManager->m_SkillCooldowns.Mount[k];
        StepCooldown(dwTime, m_dwMountSkillStart[k], m_dwMountSkillEnd[k], shade.fFraction, shade.szText,
                     sizeof(shade.szText));
    }
}
