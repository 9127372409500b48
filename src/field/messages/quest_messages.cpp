// The own character's running quests as the server reports them: a quest's progress record written
// into the scene's quest table (33 entries of 44 bytes, m_QuestLog), a quest removed, and a quest
// finished, which is announced and then removed. The quest windows, the tracking rows and the
// quest log file read the table.
#include <cstdio>
#include <cstring>

#include "base/game_clock.h"
#include "base/options.h"
#include "base/world_entry.h"
#include "data/character_record.h"
#include "data/object_manager_state.h"
#include "data/quest_record.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene.h"
#include "field/messages/message_support.h"
#include "field/social/quest_progress.h"
#include "platform/system/system.h"
#include "ui/smessage_panel.h"

using namespace field_controls;

namespace {

using S = JFieldSceneAB;

constexpr int kTextCompleted = 1467;
constexpr int kTextFinished = 1465;
constexpr int kTimedObjective = 44;
constexpr uint8_t kCompletedState = 1;
// Quests the server counts up to: the finished message names the last range only.
constexpr int kLastQuestId = kQuestRecordCount - 1;
constexpr int kFirstFinishedId = 6144;
// Repeatable quests (3072..6143) are forgotten while the record's word at 532 is 0.
constexpr int kFirstRepeatableId = 3072;
constexpr int kLastRepeatableId = 6143;
constexpr size_t kRepeatableSwitchAt = 532;
constexpr size_t kFinishedSize = 16;
constexpr int kTrackedPlaces = 33;
// The quest list's mode after a removal.
constexpr int kListAfterRemoval = 2;

#pragma pack(push, 1)
struct MSG_QuestRemoved {
    MSG_Header Header;
    int16_t sQuestId;
};
struct MSG_QuestFinished {
    MSG_Header Header;
    int32_t nQuestId;
};
#pragma pack(pop)
static_assert(sizeof(QuestProgress) == S::kQuestEntrySize);
static_assert(sizeof(MSG_QuestFinished) == kFinishedSize);
static_assert(S::kQuestEntries * S::kQuestEntrySize == kQuestLogBlockSize);

uint8_t* Entry(S& s, int nEntry) {
    return s.m_QuestLog + nEntry * S::kQuestEntrySize;
}

int16_t EntryId(S& s, int nEntry) {
    int16_t id = 0;
    std::memcpy(&id, Entry(s, nEntry) + offsetof(QuestProgress, sQuestId), sizeof(id));
    return id;
}

uint8_t EntryState(S& s, int nEntry) {
    return Entry(s, nEntry)[offsetof(QuestProgress, byDone)];
}

void ClearEntry(S& s, int nEntry) {
    std::memset(Entry(s, nEntry), 0, S::kQuestEntrySize);
    s.m_QuestIds[nEntry] = 0;
    for (int64_t& due : s.m_QuestDueTimes[nEntry]) due = 0;
}

int FindEntry(S& s, int nQuestId) {
    for (int k = 0; k < S::kQuestEntries; ++k) {
        if (EntryId(s, k) == nQuestId) return k;
    }
    return -1;
}

void Announce(S& s, const char* szText) {
    if (s.m_pNoticePanel != nullptr) s.m_pNoticePanel->ShowNotice(szText, 0, 0, 3000);
    s.AddSystemRow(szText);
}

// The entry takes the record; a quest of the last range that turns completed is announced.
void WriteEntry(S& s, int nEntry, const QuestProgress& record) {
    const bool turnsCompleted =
        record.sQuestId > kLastRepeatableId && EntryState(s, nEntry) == 0 && record.byDone == kCompletedState;
    if (turnsCompleted) Announce(s, StrDef(kTextCompleted));
    std::memcpy(Entry(s, nEntry), &record, sizeof(record));
    s.m_QuestIds[nEntry] = record.sQuestId;
}

// The quest joins the tracked list at its first free place unless it is there already.
void TrackQuest(int nQuestId) {
    if (g_pObjectManager == nullptr) return;
    uint8_t* places = g_pObjectManager->m_TrackedQuests;
    static_assert(sizeof(g_pObjectManager->m_TrackedQuests) == kTrackedPlaces * sizeof(int32_t));
    int free = -1;
    for (int k = 0; k < kTrackedPlaces; ++k) {
        int32_t id = 0;
        std::memcpy(&id, places + k * sizeof(id), sizeof(id));
        if (id == nQuestId) return;
        if (id == 0 && free < 0) free = k;
    }
    if (free < 0) return;
    const int32_t id = nQuestId;
    std::memcpy(places + free * sizeof(id), &id, sizeof(id));
}

void RemoveQuest(JFieldScene& s, int nQuestId) {
    const int entry = FindEntry(s, nQuestId);
    if (entry >= 0) ClearEntry(s, entry);
    s.UpdateNaviMarker();
    s.RefreshQuestList(kListAfterRemoval);
}

}  // namespace

void JFieldScene::OnPacketQuestUpdate(char* pMsg) {
    const auto record = ReadMessage<QuestProgress>(pMsg);
    if (!Reaches(record.Header, sizeof(record))) return;
    // An id the quest table cannot hold would become an entry every reader indexes the table by.
    if (record.sQuestId < 1 || record.sQuestId > kLastQuestId) return;

    int16_t repeatableSwitch = 0;
    std::memcpy(&repeatableSwitch, reinterpret_cast<const uint8_t*>(&OwnRecord()) + kRepeatableSwitchAt,
                sizeof(repeatableSwitch));
    if (repeatableSwitch == 0) {
        for (int k = 0; k < kQuestEntries; ++k) {
            const int id = EntryId(*this, k);
            if (id >= kFirstRepeatableId && id <= kLastRepeatableId) ClearEntry(*this, k);
        }
    }
    m_nLastQuestEntry = -1;

    const int found = FindEntry(*this, record.sQuestId);
    if (found >= 0) {
        WriteEntry(*this, found, record);
    } else if (const int free = FindEntry(*this, 0); free >= 0) {
        WriteEntry(*this, free, record);
        m_nLastQuestEntry = free;
        const int64_t now = platform::GetWallClockSeconds();
        for (int i = 0; i < kQuestObjectives; ++i) {
            if (record.byKind[i] != kTimedObjective) continue;
            m_QuestDueTimes[free][i] = int64_t{record.sTarget[i]} + ServerClockOffset + now;
        }
        if (g_Options.QuestLog != 0) TrackQuest(record.sQuestId);
    }
    m_dwQuestUpdateTime = GameTime();
}

void JFieldScene::OnPacketQuestRemoved(char* pMsg) {
    const auto msg = ReadMessage<MSG_QuestRemoved>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    RemoveQuest(*this, msg.sQuestId);
}

void JFieldScene::OnPacketQuestFinished(char* pMsg) {
    const auto msg = ReadMessage<MSG_QuestFinished>(pMsg);
    if (msg.Header.Size != kFinishedSize) return;
    if (msg.nQuestId < kFirstFinishedId || msg.nQuestId > kLastQuestId) return;
    char name[sizeof(QuestRecord::szTitle) + 1] = {};
    if (g_pQuestTable != nullptr) {
        const QuestRecord& quest = g_pQuestTable[msg.nQuestId];
        std::memcpy(name, quest.szTitle, sizeof(quest.szTitle));
    }
    char text[kStrDefLength + sizeof(name)];
    FormatTableText(text, sizeof(text), StrDef(kTextFinished), static_cast<const char*>(name));
    Announce(*this, text);
    RemoveQuest(*this, msg.nQuestId);
}
