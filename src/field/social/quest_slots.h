// What the quest window, the tracker, the countdowns and the quest log file share: the scene's 33
// quest slots read and written as records, whether a slot is live (confirmed by the server since
// the world was entered), the tracked-quest list the scene manager keeps, the quest table's rows
// and names, and the abandon request.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/message_types.h"
#include "field/social/quest_progress.h"

class JFieldSceneAB;
struct QuestRecord;

namespace quest_slots {

inline constexpr int kSlots = 33;
inline constexpr int kTrackedCount = 33;
inline constexpr int kFirstQuestId = 1;
inline constexpr int kLastQuestId = 7167;

QuestProgress Read(const JFieldSceneAB& scene, int nSlot);
void Write(JFieldSceneAB& scene, int nSlot, const QuestProgress& record);
// The slot holds a quest the server confirmed since the world was entered.
bool IsLive(const JFieldSceneAB& scene, int nSlot);
// A quest of the companion range while the character has no companion.
bool HiddenWithoutPran(JFieldSceneAB& scene, int nQuestId);
// Every slot restored from the file and never confirmed is emptied, its quest untracked.
void DropUnconfirmed(JFieldSceneAB& scene);

// The tracked quests in tracker order (0 free); nothing without the scene manager.
int32_t Tracked(int nIndex);
void SetTracked(int nIndex, int32_t nQuestId);
int FindTracked(int32_t nQuestId);
// The first entry holding the quest becomes free; false when none held it.
bool Untrack(int32_t nQuestId);
// The quest goes into the first free entry; false when all are used.
bool Track(int32_t nQuestId);

// The quest table's row for an id in 1..7167, else null.
const QuestRecord* Quest(int nQuestId);
// The quest's name, empty for an id outside the table.
void QuestName(int nQuestId, char* szOut, size_t nSize);

// Gives the quest up: 0x302F, 16 bytes, +12 the quest id.
void SendAbandon(int32_t nQuestId);

}  // namespace quest_slots
