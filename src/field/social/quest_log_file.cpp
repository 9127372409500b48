// The quest log file: per account and server, the quest slots and the tracked quests of each of the
// account's three characters, so that the tracker shows the same quests after a restart. The scene
// mirrors the whole file in one buffer (read when the world is entered), so that writing the
// playing character's part keeps the other two as they were read.
#include <cstdio>
#include <cstring>
#include <span>

#include "base/login_state.h"
#include "data/object_manager_state.h"
#include "field/core/field_scene_ab.h"
#include "field/social/quest_slots.h"
#include "platform/fs/file_replace.h"

static_assert(sizeof(QuestLogFile::Blocks[0]) == sizeof(JFieldSceneAB::m_QuestLog));
static_assert(sizeof(QuestLogFile::Tracked[0]) == sizeof(ObjectManagerState::m_TrackedQuests));

int JFieldSceneAB::SaveQuestLog() {
    if (m_bQuestLogDirty == 0 || g_nServerGroup < 0) return 0;
    // A slot index outside the file's three parts would write past them: nothing is kept then.
    const int slot = m_cCharSlot;
    if (slot < 0 || slot >= kCharacterSlots) return 0;
    quest_slots::DropUnconfirmed(*this);
    if (m_QuestLogFile.nOwner != g_nAccountNumber) {
        std::memset(&m_QuestLogFile, 0, sizeof(m_QuestLogFile));
        m_QuestLogFile.nOwner = g_nAccountNumber;
    }
    if (g_pObjectManager != nullptr)
        std::memcpy(m_QuestLogFile.Tracked[slot], g_pObjectManager->m_TrackedQuests,
                    sizeof(m_QuestLogFile.Tracked[slot]));
    std::memcpy(m_QuestLogFile.Blocks[slot], m_QuestLog, sizeof(m_QuestLogFile.Blocks[slot]));
    char path[64];
    std::snprintf(path, sizeof(path), "UI\\QuestLog%010d%03d.bin", g_nAccountNumber, g_nServerGroup);
    // The file goes to a temporary beside it first: a write cut short leaves the old file whole.
    platform::fs::WriteFileReplacing(
        path, std::span(reinterpret_cast<const uint8_t*>(&m_QuestLogFile), sizeof(m_QuestLogFile)));
    m_bQuestLogDirty = 0;
    return 1;
}
