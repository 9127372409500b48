// Arena battles around the rooms: the countdown to a scheduled battle (its window, a minute notice
// and one request box), the battle's status, the sides of the members in view, the room list
// cleared, and the progress view of a running battle.
#include "field/messages/arena_messages.h"

#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/game_clock.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/ui_tables.h"
#include "field/core/field_scene.h"
#include "field/messages/battle_room_messages.h"
#include "field/messages/message_reading.h"
#include "field/messages/message_support.h"
#include "scene/cmsgbox.h"
#include "ui/scontrol_container.h"
#include "ui/smessage_panel.h"
#include "world/jhuman.h"

namespace {

using namespace field_controls;
using field_messages::HoldsFields;

constexpr int kCountdownWindow = 18645;
constexpr int kCountdownTitle = 18647;
constexpr int kScheduleTitles = 1213;
constexpr int kMinuteNotice = 1235;
constexpr int kScheduleEntries = 14;
constexpr int kScheduleEntrySize = 34;
constexpr int kQuietZoneEdition = 2;
constexpr uint8_t kCountdownShown = 1;
constexpr uint8_t kStatusReceived = 3;

// The schedule entry's name (zero-terminated within its 34 bytes), or null for no entry.
const char* ScheduleName(int nIndex, char (&szName)[kScheduleEntrySize + 1]) {
    // Entries are 34 bytes each, one after another: index 2 starts at byte 68. Index 14 and
    // negative ones have no entry, and neither does an entry whose first byte is zero.
    if (nIndex < 0 || nIndex >= kScheduleEntries) return nullptr;
    const auto* entry = reinterpret_cast<const char*>(g_EGBSchedule) + kScheduleEntrySize * nIndex;
    if (entry[0] == '\0') return nullptr;
    // The precision stops the read at the entry's 34 bytes, so a name that fills them without a
    // zero does not run into the next entry. The caller's buffer has one byte more for the ending
    // zero.
    std::snprintf(szName, sizeof szName, "%.*s", kScheduleEntrySize, entry);
    return szName;
}

// A table title without the green mark-up around it.
void PlainTitle(const char* szTitle, char* szOut, size_t nSize) {
    constexpr char kOpen[] = "<G>";
    constexpr char kClose[] = "</G>";
    // The opening and closing marks are tested separately, so a title with only one of them loses
    // just that one. A title of 10 characters with three letters between the marks goes to 7 and
    // then to 3.
    size_t length = std::strlen(szTitle);
    if (std::strncmp(szTitle, kOpen, 3) == 0) {
        szTitle += 3;
        length -= 3;
    }
    if (length >= 4 && std::strcmp(szTitle + length - 4, kClose) == 0) length -= 4;
    std::snprintf(szOut, nSize, "%.*s", static_cast<int>(length), szTitle);
}

}  // namespace

void JFieldScene::OnPacketCountdown(char* pMsg) {
    const auto msg = ReadMessage<MSG_ArenaCountdown>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg))) return;
    // In this edition the notice is dropped while the own character stands in one map square: X
    // from 256 up to but not including 512, and Z below 256. The return comes before any countdown
    // state changes.
    if (g_nEdition == kQuietZoneEdition && m_pMyHuman != nullptr &&
        static_cast<int>(m_pMyHuman->m_fX / 256) == 1 && static_cast<int>(m_pMyHuman->m_fZ / 256) == 0)
        return;
    // Kept in whole seconds, unlike m_dwBattleStatusEnd, which is in milliseconds. At game time
    // 50000, a message with 90 seconds gives 140.
    m_dwArenaCountdownEnd = GameTime() / 1000 + static_cast<DWORD>(msg.nSeconds);

    char name[kScheduleEntrySize + 1];
    const char* entry = ScheduleName(msg.nSchedule, name);
    char title[kStrDefLength * 2];
    char plain[kStrDefLength * 2];
    if (entry != nullptr) {
        m_byArenaSchedule = static_cast<uint8_t>((msg.nSchedule & 0x80) != 0 ? 0 : msg.nSchedule);
        std::snprintf(title, sizeof title, "<G>%s</G>", entry);
        std::snprintf(plain, sizeof plain, "%s", entry);
    } else {
        // No entry (also an index outside the schedule): one of the four table titles.
        const int remainder = msg.nSchedule % 4;
        // In C++ the remainder of a negative number is not positive, so -3 gives -3 and is set to
        // 0. Index 17 gives 1 and so title 1214.
        m_byArenaSchedule = static_cast<uint8_t>(remainder < 0 ? 0 : remainder);
        std::snprintf(title, sizeof title, "%s", StrDef(kScheduleTitles + m_byArenaSchedule));
        PlainTitle(title, plain, sizeof plain);
    }
    SControl* window = Find(*this, kCountdownWindow);
    // A window already on screen keeps its title, so repeated countdown messages do not open it
    // again.
    if (window != nullptr && !Shown(window) && g_sOwnFaction == 0) {
        SetText(Find(*this, kCountdownTitle), title);
        Show(window, true);
    }
    // The notice counts whole minutes: 150 seconds shows 2, and below 60 there is no notice. It
    // uses the plain title, without the colour marks.
    if (msg.nSeconds >= 60) {
        char notice[kStrDefLength * 3];
        FormatTableText(notice, sizeof notice, StrDef(kMinuteNotice), static_cast<const char*>(plain),
                        msg.nSeconds / 60);
        if (m_pNoticePanel != nullptr) m_pNoticePanel->ShowNotice(notice, 0, 0, 3000);
        AddSystemRow(notice);
    }
    // The request box is offered only in state 0. The state moves on even without a message box,
    // and a battle status sets it to 3, so later countdown messages refresh the end time but do
    // not ask again.
    if (m_byArenaCountdownState == 0) {
        if (m_pMsgBox != nullptr) {
            const int box =
                m_pMsgBox->ShowRequest(kCountdownWindow, m_byArenaSchedule,
                                       static_cast<int>(m_dwArenaCountdownEnd), kLayoutTwoButtons);
            // The returned number is used as an index into m_pBox, so it is checked against both
            // ends first.
            if (box >= 0 && box < kRequestBoxCount && m_pControlContainer != nullptr)
                m_pControlContainer->SetFocus(m_pMsgBox->m_pBox[box]);
        }
        m_byArenaCountdownState = kCountdownShown;
    }
}

void JFieldScene::OnPacketBattleStatus(char* pMsg) {
    const auto msg = ReadMessage<MSG_BattleStatus>(pMsg);
    // The size must match exactly here. The values are kept because OnPacketBattleProgress shows
    // the last two as the sides' values outside team battles.
    if (msg.Header.Size != sizeof(msg)) return;
    std::memcpy(m_wBattleStatus, msg.wValue, sizeof(m_wBattleStatus));
    // The end time is in milliseconds: 90 seconds left puts it 90000 after the current game time.
    m_dwBattleStatusEnd = GameTime() + 1000u * msg.wSecondsLeft;
    m_byArenaCountdownState = kStatusReceived;
}

void JFieldScene::OnPacketBattleMembers(char* pMsg) {
    const auto msg = ReadMessage<MSG_BattleMembers>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg))) return;
    for (int i = 0; i < kBattleSlots; ++i) {
        // wId and bySide run in parallel. An id with no human in view is skipped, so its side is
        // not stored in m_BattleSides either.
        JHuman* human = InView(*this, msg.wId[i]);
        if (human == nullptr) continue;
        m_BattleSides[msg.wId[i]] = msg.bySide[i];
        human->m_sTeam = msg.bySide[i];
    }
}

void JFieldScene::OnPacketBattleRoomListClear(char*) {
    m_BattleRoom.nPage = 0;
    std::memset(m_BattleRoom.Rooms, 0, sizeof(m_BattleRoom.Rooms));
    std::memset(m_BattleRoom.Slots, 0, sizeof(m_BattleRoom.Slots));
    std::memset(m_BattleRoom.Results, 0, sizeof(m_BattleRoom.Results));
    // Comes last, so that the page is drawn from the emptied tables.
    RefreshBattleRoomPage();
}

void JFieldScene::OnPacketBattleProgress(char* pMsg) {
    const auto msg = ReadMessage<MSG_BattleProgress>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg))) return;
    // Keeps the copy below exact: if either table changed its size alone, the build would stop
    // here.
    static_assert(sizeof(m_BattleRoom.Results) == sizeof(msg.Members));
    std::memcpy(m_BattleRoom.Results, msg.Members, sizeof(msg.Members));
    ActivateBattleRoomWindow(*this);
    ShowBattleRoomTab(*this, 3);
    const bool team = m_nBattleRoomKind == kTeamBattleMode;
    int first[2] = {}, second[2] = {};
    if (team) {
        // Per side: the members with a value above 0, and the sum of their counters.
        for (int i = 0; i < kBattleSlots; ++i) {
            const uint8_t* member = msg.Members[i];
            const int t = i / kBattleTeamSlots;
            // A member whose value is 0 is not counted, but its counter still goes into the sum.
            // Two members of one side with value and counter 5, 2 and 0, 3 give a count of 1 and a
            // sum of 5.
            first[t] += member[kProgressValueByte] > 0 ? 1 : 0;
            second[t] += member[kProgressCounterByte];
        }
    } else {
        // Outside team battles the numbers come from the last battle status message, not from this
        // one, and both second values stay 0.
        first[0] = m_wBattleStatus[2];
        first[1] = m_wBattleStatus[3];
    }
    SetBattleTeamLines(*this, team, first, second);
    for (int id : {17801, 17802, 17803, 17804}) SetText(Find(*this, id), " ");
    FillBattleResultList(0, 0);
    FillBattleResultList(0, 1);
    g_bBattle = g_bBattleRunning = 1;
    StopSkillCast(0);
}
