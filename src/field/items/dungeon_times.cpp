// The dungeon entry times: the server's 38 entry stamps (message 0x184C) shown in the time window
// 16897 with their dates and the hours left, and the two entry windows from which an entry is
// picked, 25857 for the weekly entries 30..37 and 29632 for the daily entries 0..29. A daily
// entry opens again at the first 06:00 local time after its stamp.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/edition.h"
#include "data/character_record.h"
#include "data/shared_rules.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene_ab.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "platform/system/system.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/smessage_panel.h"
#include "ui/text_rows.h"

namespace {

using S = JFieldSceneAB;

constexpr int kEntries = 38;
constexpr int kDailyEntries = 30;
constexpr int kTimeList = 16900;
constexpr int kCountLabel = 16901;
constexpr int kTimeWindow = 16897;
constexpr int kHoursText = 80;
constexpr int kMinutesText = 79;
constexpr int kReopenHour = 6;
constexpr int64_t kDay = 86400;
// Seven days less sixty seconds, 7 * 86400 - 60 = 604740.
constexpr int64_t kWeekLessAMinute = 604740;
constexpr uint32_t kRowColour = 0xFFFFFFFF;
constexpr uint32_t kDateColour = 0xFFDED9BE;
constexpr int kRowWidth = 104;
constexpr int kRowHeight = 16;

// Reads the 32-bit stamp of entry k out of the raw message bytes, after the first 12: entry 0 lies
// at byte 12, entry 37 at bytes 160..163. The copy avoids reading an integer at an address that
// may not be aligned. k must be within 0..37, as nothing is checked here.
int32_t Stamp(const S& s, int k) {
    int32_t stamp = 0;
    std::memcpy(&stamp, s.m_DungeonStamps + 12 + 4 * k, sizeof(stamp));
    return stamp;
}

const char* NameOf(const S& s, int k) {
    return s.m_szDungeonNames[k];
}

// Whole seconds that the callers subtract directly from the stamps, so both must count from the
// same origin.
int64_t LocalNow() {
    return platform::GetWallClockSeconds();
}

// Three rows an entry and the weekly entries ending at their stamp in these editions, four rows and
// the weekly entries ending a week later elsewhere.
bool ShortRows() {
    const int e = g_nEdition;
    return e == 1 || e == 2 || e == 3 || e == 4 || e == 6;
}

// The entry windows exist in these editions only.
bool EntryWindowsOn() {
    return (g_nEdition >= 0 && g_nEdition <= 6) || g_nEdition == 10;
}

// The row is allocated here and handed over to the list; nothing here deletes it. nValue carries
// the entry index in the two entry windows and stays 0 in the time window, where the rows stand
// for no choice.
void AddRow(SListBox* pList, const char* szText, uint32_t dwColour, int nValue = 0) {
    if (pList == nullptr) return;
    pList->AddItem(new SListBoxCountItem(szText, nValue, dwColour, 0, 0, kRowWidth, kRowHeight, 0, 0, 0, 0));
}

void DateRow(SListBox* pList, int nText, int64_t llTime) {
    const std::tm t = EditionLocalTime(&llTime);
    char text[kStrDefLength + 64];
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions. The day is not padded:
    // tm_year 124, tm_mon 2, tm_mday 5 at six o'clock gives 2024/03/5 06:00.
    std::snprintf(text, sizeof(text), "[%s: %d/%02d/%d %02d:%02d]", StrDef(nText), t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min);
    AddRow(pList, text, kDateColour);
}

// Whole hours, cut towards zero: 7199 seconds left give 1, the last 59 minutes give 0, and an end
// two hours past gives -2.
long HoursLeft(int64_t llEnd, int64_t llNow) {
    return static_cast<long>((llEnd - llNow) / 3600);
}

// Shows or hides an entry window; shown, it is the active window and its list is rebuilt.
int ToggleEntryWindow(S& s, SControl* pWindow, void (S::*pRefresh)()) {
    if (pWindow == nullptr) return 1;
    pWindow->Show(pWindow->m_bVisible != 0 ? 0 : 1);
    s.RegisterToggledWindow(pWindow);
    // The flag is read again after Show, so the list is rebuilt on opening and left alone on
    // hiding.
    if (pWindow->m_bVisible != 0) (s.*pRefresh)();
    return 1;
}

}  // namespace

namespace dungeon_times {

int64_t ReopeningTime(int64_t llStamp) {
    const std::tm at = EditionLocalTime(&llStamp);
    const int64_t sinceMidnight = int64_t{at.tm_hour} * 3600 + at.tm_min * 60 + at.tm_sec;
    // Taking the time of day off the stamp gives the local midnight before it, still in the
    // stamp's own seconds.
    const int64_t midnight = llStamp - sinceMidnight;
    // A stamp at 05:30 reopens half an hour later on the same day. One at 06:00 exactly already
    // counts as past the hour and waits 24 hours, and one at 14:00 waits 16. The result is
    // therefore later than the stamp even on the boundary.
    return midnight + (at.tm_hour < kReopenHour ? 0 : kDay) + kReopenHour * 3600;
}

}  // namespace dungeon_times

void JFieldSceneAB::RefreshDungeonTimeList() {
    auto* list = dynamic_cast<SListBox*>(ControlById(kTimeList));
    if (list == nullptr) return;
    list->Clear();
    const int64_t now = LocalNow();
    const bool shortRows = ShortRows();
    int shown = 0;
    char text[3 * kStrDefLength];
    for (int k = 0; k < kEntries; ++k) {
        const int64_t stamp = Stamp(*this, k);
        // A stamp of zero or below means there is no entry to show, so the number of rows can
        // differ from one refresh to the next.
        if (stamp <= 0) continue;
        const bool daily = k < kDailyEntries;
        int64_t end = daily ? dungeon_times::ReopeningTime(stamp) : stamp;
        // Applies to weekly entries in the four-row editions only. Right at its stamp such an
        // entry shows 604740 / 3600 = 167 hours left.
        if (!daily && !shortRows) end = stamp + kWeekLessAMinute;
        std::snprintf(text, sizeof(text), "<R>%s</R><W> - %s(%ld%s)</W>", NameOf(*this, k), StrDef(739),
                      HoursLeft(end, now), StrDef(kHoursText));
        AddRow(list, text, kRowColour);
        if (shortRows) {
            // Text 766 goes with a starting stamp and 781 with an end. With a single date row a
            // weekly stamp is itself the end, so it takes 781.
            DateRow(list, daily ? 766 : 781, stamp);
        } else {
            DateRow(list, 766, stamp);
            DateRow(list, 781, end);
        }
        AddRow(list, " ", kRowColour);
        ++shown;
    }
    char count[kStrDefLength + 16];
    // Counts entries, not list rows: two entries in a three-row edition fill six rows but show 2.
    FormatTableText(count, sizeof(count), StrDef(782), shown);
    control_events::SetTextOf(*this, kCountLabel, count);
}

void JFieldSceneAB::RefreshDungeonWeeklyList() {
    if (!EntryWindowsOn()) return;
    auto* list = dynamic_cast<SListBox*>(m_pControl25859);
    if (list == nullptr) return;
    list->Clear();
    // The table maps a list row to its entry index and is emptied together with the list, so rows
    // beyond the new count read -1.
    for (int& entry : m_nDungeonWeeklyRows) entry = -1;
    const int64_t now = LocalNow();
    int rows = 0;
    char text[3 * kStrDefLength];
    for (int k = kDailyEntries; k < kEntries; ++k) {
        const int64_t stamp = Stamp(*this, k);
        if (stamp <= 0) continue;
        std::snprintf(text, sizeof(text), "%s - %s(%ld%s)", NameOf(*this, k), StrDef(739),
                      HoursLeft(stamp, now), StrDef(kHoursText));
        AddRow(list, text, kRowColour, k);
        m_nDungeonWeeklyRows[rows++] = k;
    }
    // Fewer rows than at the last refresh means an entry has gone. Going from 3 to 2 gives the
    // notice, while 2 to 2 or 2 to 3 stays silent. The old count must be compared before the next
    // line overwrites it.
    if (rows < m_nDungeonWeeklyCount) ShowNoticeText(2053);
    m_nDungeonWeeklyCount = rows;
}

void JFieldSceneAB::RefreshDungeonDailyList() {
    if (!EntryWindowsOn()) return;
    auto* list = dynamic_cast<SListBox*>(m_pControl29634);
    if (list == nullptr) return;
    int before[kEntries];
    // The old rows must be saved before the loop below clears them, since the notice names an
    // entry that is no longer listed. The copy takes 38 integers, so the member table must hold at
    // least that many.
    std::memcpy(before, m_nDungeonDailyRows, sizeof(before));
    list->Clear();
    for (int& entry : m_nDungeonDailyRows) entry = -1;
    const int64_t now = LocalNow();
    int rows = 0;
    char text[3 * kStrDefLength];
    for (int k = 0; k < kDailyEntries; ++k) {
        const int64_t stamp = Stamp(*this, k);
        if (stamp <= 0) continue;
        std::snprintf(text, sizeof(text), "%s - %s(%ld%s)", NameOf(*this, k), StrDef(739),
                      HoursLeft(dungeon_times::ReopeningTime(stamp), now), StrDef(kHoursText));
        AddRow(list, text, kRowColour, k);
        m_nDungeonDailyRows[rows++] = k;
    }
    if (rows < m_nDungeonDailyCount) {
        // Looks for the first old row whose entry is missing from the new table. With old rows 2,
        // 5, 9 and new rows 2, 9, entry 5 is named. The -1 fillers are skipped, and the break
        // limits the notice to one name even if several entries went.
        for (int old : before) {
            if (old < 0 || old >= kEntries) continue;
            bool kept = false;
            for (int now_entry : m_nDungeonDailyRows) kept = kept || now_entry == old;
            if (kept) continue;
            char notice[2 * kStrDefLength];
            FormatTableText(notice, sizeof(notice), StrDef(2346), NameOf(*this, old));
            if (m_pNoticePanel != nullptr) m_pNoticePanel->ShowNotice(notice, 0, 0, 3000);
            break;
        }
    }
    m_nDungeonDailyCount = rows;
}

int JFieldSceneAB::ToggleDungeonTimeWindow() {
    SControl* window = ControlById(kTimeWindow);
    if (window == nullptr) return 1;
    char text[kStrDefLength + 16];
    for (int k = 0; k < 2; ++k) {
        // Integer division, so 150 shows as 2. The texts are written on each toggle, before the
        // window is shown, and so are current when it opens.
        std::snprintf(text, sizeof(text), "%d %s", OwnRecord().nTimeLimit[k] / 60, StrDef(kMinutesText));
        field_ui::SetText(m_pWnd16897Rows[16 + k], text);
    }
    return ToggleEntryWindow(*this, window, &S::RefreshDungeonTimeList);
}

int JFieldSceneAB::ToggleDungeonWeeklyWindow() {
    return ToggleEntryWindow(*this, m_pWnd25857, &S::RefreshDungeonWeeklyList);
}

int JFieldSceneAB::ToggleDungeonDailyWindow() {
    return ToggleEntryWindow(*this, m_pWnd29632, &S::RefreshDungeonDailyList);
}
