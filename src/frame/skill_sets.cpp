// The translator's skill hot-key sets: loading, finding, clearing and saving them.
#include <algorithm>
#include <cstring>

#include "data/skill_sets.h"
#include "frame/event_translator.h"
#include "frame/hot_keys.h"
#include "platform/fs/path_resolver.h"

int EventTranslator::LoadSkillSets(const char* szFileName) {
    // A null name is handled like a file that did not open: the reader gets null and adds the
    // placeholder, and the return is 1 either way.
    std::FILE* file = szFileName != nullptr ? platform::fs::OpenFile(szFileName, "rb") : nullptr;
    ReadSkillSetFile(file, m_SkillSets);
    if (file != nullptr) std::fclose(file);
    return 1;
}

int EventTranslator::LoadBASkillSets(const char* szFileName) {
    std::FILE* file = szFileName != nullptr ? platform::fs::OpenFile(szFileName, "rb") : nullptr;
    ReadSkillSetFile(file, m_BASkillSets);
    if (file != nullptr) std::fclose(file);
    return 1;
}

int EventTranslator::FindSkillSet(const char* szName) {
    return FindOrAppendSet(m_SkillSets, szName);
}

int EventTranslator::FindBASkillSet(const char* szName) {
    return FindOrAppendSet(m_BASkillSets, szName);
}

// Empties the slots but keeps the set and its name, so the indexes of other sets do not shift. An
// unknown name adds nothing, unlike in FindSkillSet.
int EventTranslator::ClearSkillSet(const char* szName) {
    if (szName == nullptr) return 1;
    for (SkillHotKeySet& set : m_SkillSets) {
        if (std::strcmp(set.szName, szName) != 0) continue;
        std::memset(set.dwSlot, 0, sizeof(set.dwSlot));
        break;
    }
    return 1;
}

int EventTranslator::ClearBASkillSet(const char* szName) {
    if (szName == nullptr) return 1;
    for (BattleSkillHotKeySet& set : m_BASkillSets) {
        if (std::strcmp(set.szName, szName) != 0) continue;
        std::fill_n(set.dwSlot, kSkillSetSlots, 0u);
        break;
    }
    return 1;
}

int EventTranslator::SaveSkillSets(const char* szFileName) {
    std::vector<uint8_t> bytes = WriteSkillSetFile(m_SkillSets);
    return ReplaceFileContents(szFileName, bytes.data(), bytes.size());
}

int EventTranslator::SaveBASkillSets(const char* szFileName) {
    std::vector<uint8_t> bytes = WriteSkillSetFile(m_BASkillSets);
    return ReplaceFileContents(szFileName, bytes.data(), bytes.size());
}

void EventTranslator::AddPlaceholderSkillSet() {
    AppendNamedSet(m_SkillSets, kPlaceholderSetName);
}

void EventTranslator::AddPlaceholderBASkillSet(int bSkip) {
    if (bSkip == 0) AppendNamedSet(m_BASkillSets, kPlaceholderSetName);
}
