// The labels that count down to an end time, rewritten once a frame: the buff icons, the special
// buffs, the dungeon offer and the tracker's timed quest objectives. The same pass switches a
// buff's blur off after three seconds, starts the special buff kind's timer and gives up a timed
// quest whose time has run out.
#include <cinttypes>
#include <cstdio>

#include "base/game_clock.h"
#include "base/options.h"
#include "base/world_entry.h"
#include "data/character_record.h"
#include "data/object_manager_state.h"
#include "data/skill_record.h"
#include "data/strdef_table.h"
#include "effect/jblur.h"
#include "field/core/field_scene_b.h"
#include "field/social/quest_slots.h"
#include "field/windows/control_events.h"
#include "platform/system/system.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/stext.h"

namespace {

using S = JFieldSceneAB;

// In milliseconds. UpdateRemainingTimes tests for more than this, so a blur begun at 10000 is
// still on at 13000 and goes off at 13001.
constexpr DWORD kBlurLength = 3000;
constexpr int kBuffLabels = 60;
constexpr int kSpecialLabels = 6;
constexpr int kSpecialTimerKind = 391;
// Both ends of this range count: 5345 and 5360 themselves set the flag in UpdateBuffLabels.
constexpr int kFirstFlaggedSkill = 5345;
constexpr int kLastFlaggedSkill = 5360;
constexpr int32_t kUnlimited = -1;
constexpr int kTextUnlimited = 1210;
constexpr int kDungeonWindow = 15361;
constexpr int kDungeonText = 15377;
constexpr int kTrackerList = 12305;
constexpr int kTextTimeLeft = 739;
// Only the first three objectives of a quest count down.
constexpr int kTimedObjectives = 3;
// In milliseconds, since it is compared with the frame time and not with the wall clock seconds
// that the due times use.
constexpr DWORD kAbandonInterval = 1000;

constexpr int kTextSeconds = 78;
constexpr int kTextMinutes = 79;
// The unit lengths are in seconds, as are the remaining times they divide.
constexpr int64_t kMinute = 60;
constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;
constexpr int64_t kMonth = 2592000;

struct Amount {
    int64_t llValue;
    int nUnitText;
};

// The largest unit that fits: seconds, minutes, hours, days or months of 30 days.
Amount InUnits(int64_t llSeconds) {
    // The tests are strict and the divisions drop the rest: 59 stays in seconds, 60 becomes 1
    // minute and 7199 becomes 1 hour. A negative value would fall into the seconds case, so
    // callers deal with a passed end first.
    if (llSeconds < kMinute) return {llSeconds, kTextSeconds};
    if (llSeconds < kHour) return {llSeconds / kMinute, kTextMinutes};
    if (llSeconds < kDay) return {llSeconds / kHour, 80};
    if (llSeconds < kMonth) return {llSeconds / kDay, 81};
    return {llSeconds / kMonth, 82};
}

void SetLabel(SControl* pLabel, const char* szText) {
    // The cast gives null for a missing control as well as for one of another kind, so callers may
    // pass either and nothing is written.
    if (auto* text = dynamic_cast<SText*>(pLabel)) text->SetText(szText);
}

// "59 s ", "1 h ": the remaining time in its unit.
void SetTimeLabel(SControl* pLabel, int64_t llSeconds) {
    const Amount amount = InUnits(llSeconds);
    char text[256];
    std::snprintf(text, sizeof(text), "%" PRId64 " %s ", amount.llValue, StrDef(amount.nUnitText));
    SetLabel(pLabel, text);
}

struct BuffEntry {
    int nSkill;
    int64_t llEnd;
};

// Display entry e of the own buffs: the first list 0..19, the second 20..39, the third 40..59.
BuffEntry BuffOf(const CharacterRecord& own, int nEntry) {
    // Each step moves the index down by one list length, so entry 45 fails twice and reads index 5
    // of the third list. A negative index stays negative through both steps and ends, like one
    // past 59, as the empty entry {0, 0}.
    if (nEntry >= 0 && nEntry < kBuffListLength) return {own.sBuff1[nEntry], own.dwBuff1End[nEntry]};
    nEntry -= kBuffListLength;
    if (nEntry >= 0 && nEntry < kBuffListLength) return {own.sBuff2[nEntry], own.dwBuff2End[nEntry]};
    nEntry -= kBuffListLength;
    if (nEntry >= 0 && nEntry < kBuffListLength) return {own.sBuff3[nEntry], own.dwBuff3End[nEntry]};
    return {0, 0};
}

// A skill without a record counts as limited, so its label counts down from the end time alone.
bool Unlimited(const SkillRecord* pSkill) {
    return pSkill != nullptr && pSkill->nField292 == kUnlimited;
}

void UpdateBuffLabels(S& s, int64_t llLocal) {
    const CharacterRecord& own = s.OwnRecord();
    for (int i = 0; i < kBuffLabels; ++i) {
        // i is the place on screen, and the display order turns it into an entry of the three
        // lists. The label below is taken by i, the skill and end time by the entry.
        const BuffEntry buff = BuffOf(own, s.m_BuffDisplayOrder[i]);
        const SkillRecord* skill = game_tables::FindSkill(buff.nSkill);
        if (skill != nullptr && skill->nBuffAbility[0] == kSpecialTimerKind) {
            if (buff.nSkill >= kFirstFlaggedSkill && buff.nSkill <= kLastFlaggedSkill) s.m_bKind391Flag = 1;
            // The timer is set up once. Without this test every frame would push the end forward
            // and the countdown would never advance.
            if (s.m_Kind391Timer.bStarted == 0) {
                s.m_Kind391Timer.bStarted = 1;
                // This end is on the game clock in whole seconds, not on the server clock as the
                // buff ends are, while the length is kept in milliseconds. A value of 30 gives an
                // end 30 seconds ahead and a length of 30000.
                s.m_Kind391Timer.llEnd = int64_t{GameTime() / 1000} + skill->nBuffValue[0];
                s.m_Kind391Timer.nLength = skill->nBuffValue[0] * 1000;
            }
        }
        // An empty entry leaves its label's text as it was.
        if (buff.nSkill == 0) continue;
        SControl* label = s.m_pBuffSlots[2][i];
        if (Unlimited(skill)) {
            SetLabel(label, StrDef(kTextUnlimited));
            continue;
        }
        // Taking off the offset moves the server's end time to the local clock. With an end of
        // 1000500, an offset of 100 and a local time of 1000350, 50 seconds are left.
        const int64_t left = buff.llEnd - ServerClockOffset - llLocal;
        if (left < 0)
            SetLabel(label, "0");
        else
            SetTimeLabel(label, left);
    }
}

// A label whose time has passed keeps its last text.
void UpdateSpecialLabels(S& s, int64_t llLocal) {
    const ObjectManagerState* manager = g_pObjectManager;
    if (manager == nullptr) return;
    for (int i = 0; i < kSpecialLabels; ++i) {
        const int slot = s.m_SpecialSlotOrder[i];
        if (slot >= ObjectManagerState::kSpecialSlots) continue;
        const int skill = manager->m_sSpecialSlotSkills[slot];
        if (skill == 0) continue;
        SControl* label = s.m_pSpecialSlots[2][i];
        if (Unlimited(game_tables::FindSkill(skill))) {
            SetLabel(label, StrDef(kTextUnlimited));
            continue;
        }
        const int64_t left = int64_t{manager->m_nSpecialSlotEnds[slot]} - llLocal;
        if (left >= 0) SetTimeLabel(label, left);
    }
}

void UpdateDungeonOffer(S& s, int64_t llLocal) {
    // An end time of 0 means there is no offer to count down.
    if (!s.IsControlShown(kDungeonWindow) || s.m_llDungeonOfferEnd == 0) return;
    const int64_t left = s.m_llDungeonOfferEnd - llLocal;
    SControl* label = s.ControlById(kDungeonText);
    if (left < 0)
        SetLabel(label, "0");
    else
        SetTimeLabel(label, left);
}

void FormatObjectiveTime(int64_t llSeconds, char* szOut, size_t nSize) {
    // From one minute up to an hour the text has two units, so 125 seconds reads as 2 minutes 5
    // seconds. Below and above that range a single unit from InUnits is enough.
    if (llSeconds >= kMinute && llSeconds < kHour) {
        std::snprintf(szOut, nSize, "%s : %" PRId64 " %s %" PRId64 " %s", StrDef(kTextTimeLeft),
                      llSeconds / kMinute, StrDef(kTextMinutes), llSeconds % kMinute, StrDef(kTextSeconds));
        return;
    }
    const Amount amount = InUnits(llSeconds);
    std::snprintf(szOut, nSize, "%s : %" PRId64 " %s ", StrDef(kTextTimeLeft), amount.llValue,
                  StrDef(amount.nUnitText));
}

void UpdateQuestCountdowns(S& s, DWORD dwNow, int64_t llLocal) {
    // The list may be missing. It is tested further down, where a line is written, so that expired
    // quests are still given up without it.
    SListBox* tracker = control_events::ListById(s, kTrackerList);
    for (int k = 0; k < S::kQuestEntries; ++k) {
        for (int m = 0; m < kTimedObjectives; ++m) {
            const int row = s.m_QuestTimerRows.nRow[k][m];
            const int64_t end = s.m_QuestDueTimes[k][m];
            // A negative row means the objective has no line in the tracker, and an end of 0 or
            // less that it has no time limit.
            if (row < 0 || end <= 0) continue;
            const int64_t left = end - ServerClockOffset - llLocal;
            if (left < 0) {
                // Asked again each second until the server removes the quest, not every frame.
                DWORD& sent = s.m_dwQuestAbandonTime[k];
                // The stamp belongs to the quest, so two expired objectives of one quest share a
                // single request per second. The unsigned difference stays right when the clock
                // wraps: from 0xFFFFFF00 to 0x100 is 512 ms.
                if (sent != 0 && dwNow - sent < kAbandonInterval) continue;
                // 0 is kept for "not sent yet", so a request sent at time 0 is stamped 1.
                sent = dwNow != 0 ? dwNow : 1;
                quest_slots::SendAbandon(quest_slots::Read(s, k).sQuestId);
                continue;
            }
            SListBoxItem* line = tracker != nullptr ? tracker->GetItem(row) : nullptr;
            if (line == nullptr) continue;
            char text[512];
            FormatObjectiveTime(left, text, sizeof(text));
            line->SetText(text);
        }
    }
}

}  // namespace

void JFieldSceneB::UpdateRemainingTimes(DWORD dwTime) {
    const int64_t local = platform::GetWallClockSeconds();
    if (m_dwBlurOnTime != 0 && dwTime - m_dwBlurOnTime > kBlurLength) {
        if (g_pBlur != nullptr && g_Options.BlurEffect != 0) g_nBlurBuffValue = 0;
        m_dwBlurOnTime = 0;
    }
    if (g_pObjectManager == nullptr) return;
    UpdateBuffLabels(*this, local);
    UpdateSpecialLabels(*this, local);
    UpdateDungeonOffer(*this, local);
    UpdateQuestCountdowns(*this, dwTime, local);
}
