#include "field/social/quest_slots.h"

#include <cstring>

#include "data/character_record.h"
#include "data/object_manager_state.h"
#include "data/quest_record.h"
#include "field/core/field_scene_ab.h"
#include "field/messages/message_sending.h"
#include "field/social/social_requests.h"
#include "field/windows/control_events.h"
#include "ui/row_parts.h"

namespace quest_slots {

namespace {

constexpr int kFirstPranQuest = 3072;
constexpr int kLastPranQuest = 6143;

static_assert(JFieldSceneAB::kQuestEntries == kSlots);
static_assert(JFieldSceneAB::kQuestEntrySize == sizeof(QuestProgress));
static_assert(sizeof(ObjectManagerState::m_TrackedQuests) == kTrackedCount * sizeof(int32_t));

}  // namespace

QuestProgress Read(const JFieldSceneAB& scene, int nSlot) {
    QuestProgress record{};
    // A slot out of range yields the zeroed record, which callers see as an empty slot.
    if (nSlot >= 0 && nSlot < kSlots)
        std::memcpy(&record, scene.m_QuestLog + nSlot * sizeof(record), sizeof(record));
    return record;
}

void Write(JFieldSceneAB& scene, int nSlot, const QuestProgress& record) {
    if (nSlot >= 0 && nSlot < kSlots)
        std::memcpy(scene.m_QuestLog + nSlot * sizeof(record), &record, sizeof(record));
}

bool IsLive(const JFieldSceneAB& scene, int nSlot) {
    if (nSlot < 0 || nSlot >= kSlots) return false;
    const int id = Read(scene, nSlot).sQuestId;
    return id != 0 && id == scene.m_QuestIds[nSlot];
}

bool HiddenWithoutPran(JFieldSceneAB& scene, int nQuestId) {
    if (nQuestId < kFirstPranQuest || nQuestId > kLastPranQuest) return false;
    return scene.OwnRecord().Equip[kEquipSlotPran].wItemId == 0;
}

void DropUnconfirmed(JFieldSceneAB& scene) {
    for (int k = 0; k < kSlots; ++k) {
        const QuestProgress record = Read(scene, k);
        // Drops a slot with no confirmed id at all; one whose confirmed id differs is left alone,
        // though IsLive rejects it.
        if (record.sQuestId == 0 || scene.m_QuestIds[k] != 0) continue;
        Untrack(record.sQuestId);
        Write(scene, k, QuestProgress{});
    }
}

int32_t Tracked(int nIndex) {
    if (g_pObjectManager == nullptr || nIndex < 0 || nIndex >= kTrackedCount) return 0;
    int32_t id = 0;
    std::memcpy(&id, g_pObjectManager->m_TrackedQuests + nIndex * sizeof(id), sizeof(id));
    return id;
}

void SetTracked(int nIndex, int32_t nQuestId) {
    if (g_pObjectManager == nullptr || nIndex < 0 || nIndex >= kTrackedCount) return;
    std::memcpy(g_pObjectManager->m_TrackedQuests + nIndex * sizeof(nQuestId), &nQuestId, sizeof(nQuestId));
}

int FindTracked(int32_t nQuestId) {
    for (int i = 0; i < kTrackedCount; ++i) {
        if (Tracked(i) == nQuestId) return i;
    }
    return -1;
}

bool Untrack(int32_t nQuestId) {
    const int at = FindTracked(nQuestId);
    if (at < 0) return false;
    SetTracked(at, 0);
    return true;
}

bool Track(int32_t nQuestId) {
    // Without the scene manager Tracked returns 0 for a valid index, so FindTracked(0) would
    // report entry 0 as free and Track would claim success.
    const int free = g_pObjectManager != nullptr ? FindTracked(0) : -1;
    if (free < 0) return false;
    SetTracked(free, nQuestId);
    return true;
}

const QuestRecord* Quest(int nQuestId) {
    if (g_pQuestTable == nullptr || nQuestId < kFirstQuestId || nQuestId > kLastQuestId) return nullptr;
    return &g_pQuestTable[nQuestId];
}

void QuestName(int nQuestId, char* szOut, size_t nSize) {
    if (szOut == nullptr || nSize == 0) return;
    szOut[0] = '\0';
    if (const QuestRecord* quest = Quest(nQuestId))
        CopyField(szOut, nSize, quest->szTitle, sizeof(quest->szTitle));
}

void SendAbandon(int32_t nQuestId) {
    MSG_QuestRemoved msg{};
    msg.nQuestId = nQuestId;
    SendTypedRecord(msg, kMsgQuestRemoved);
}

}  // namespace quest_slots
