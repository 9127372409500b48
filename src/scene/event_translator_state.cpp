// The input state's hot-key table and skill hot-key sets: loading, finding, clearing and saving
// them.
#include "scene/event_translator_state.h"

#include <algorithm>
#include <cstring>

#include "base/edition.h"
#include "base/hot_keys.h"
#include "base/log.h"
#include "data/skill_sets.h"
#include "platform/fs/path_resolver.h"

EventTranslatorState* g_pEventTranslator = nullptr;

int EventTranslatorState::SetDefaultHotKeys() {
    FillDefaultHotKeys(m_HotKey, g_nEdition);
    return 1;
}

int EventTranslatorState::ReloadHotKeys(const char* szFileName) {
    std::memset(m_HotKey, 0, sizeof(m_HotKey));
    std::FILE* file = szFileName != nullptr ? platform::fs::OpenFile(szFileName, "rb") : nullptr;
    if (file == nullptr) return SetDefaultHotKeys();
    int read = ReadHotKeyFile(file, m_HotKey);
    std::fclose(file);
    if (!read) {
        DebugTrace("%s is shorter than the hot-key table; the default keys are used\n", szFileName);
        SetDefaultHotKeys();
    }
    return 1;
}

int EventTranslatorState::SaveHotKeys(const char* szFileName) {
    return ReplaceFileContents(szFileName, m_HotKey, sizeof(m_HotKey));
}

int EventTranslatorState::FindHotKey(int nKeyWord, int nSkip) {
    const auto key = static_cast<uint8_t>(nKeyWord & 0xFF);
    const auto modifier = static_cast<uint8_t>((nKeyWord >> 8) & 0xFF);
    for (int i = 0; i < kHotKeyCount; ++i) {
        if (i != nSkip && m_HotKey[i].byKey == key && m_HotKey[i].byModifier == modifier) return i;
    }
    return -1;
}

bool EventTranslatorState::IsHotKey(int nEntry, int nKey) const {
    const HotKeyEntry& entry = m_HotKey[nEntry];
    return entry.byKey == nKey && entry.byModifier == m_nModifier;
}

// ---- skill hot-key sets ----

int EventTranslatorState::LoadSkillSets(const char* szFileName) {
    std::FILE* file = szFileName != nullptr ? platform::fs::OpenFile(szFileName, "rb") : nullptr;
    ReadSkillSetFile(file, m_SkillSets);
    if (file != nullptr) std::fclose(file);
    return 1;
}

int EventTranslatorState::LoadBASkillSets(const char* szFileName) {
    std::FILE* file = szFileName != nullptr ? platform::fs::OpenFile(szFileName, "rb") : nullptr;
    ReadSkillSetFile(file, m_BASkillSets);
    if (file != nullptr) std::fclose(file);
    return 1;
}

int EventTranslatorState::FindSkillSet(const char* szName) {
    return FindOrAppendSet(m_SkillSets, szName);
}

int EventTranslatorState::FindBASkillSet(const char* szName) {
    return FindOrAppendSet(m_BASkillSets, szName);
}

int EventTranslatorState::ClearSkillSet(const char* szName) {
    if (szName == nullptr) return 1;
    for (SkillHotKeySet& set : m_SkillSets) {
        if (std::strcmp(set.szName, szName) != 0) continue;
        std::memset(set.dwSlot, 0, sizeof(set.dwSlot));
        break;
    }
    return 1;
}

int EventTranslatorState::ClearBASkillSet(const char* szName) {
    if (szName == nullptr) return 1;
    for (BattleSkillHotKeySet& set : m_BASkillSets) {
        if (std::strcmp(set.szName, szName) != 0) continue;
        std::fill_n(set.dwSlot, kSkillSetSlots, 0u);
        break;
    }
    return 1;
}

int EventTranslatorState::SaveSkillSets(const char* szFileName) {
    std::vector<uint8_t> bytes = WriteSkillSetFile(m_SkillSets);
    return ReplaceFileContents(szFileName, bytes.data(), bytes.size());
}

int EventTranslatorState::SaveBASkillSets(const char* szFileName) {
    std::vector<uint8_t> bytes = WriteSkillSetFile(m_BASkillSets);
    return ReplaceFileContents(szFileName, bytes.data(), bytes.size());
}

void EventTranslatorState::AddPlaceholderSkillSet() {
    AppendNamedSet(m_SkillSets, kPlaceholderSetName);
}

void EventTranslatorState::AddPlaceholderBASkillSet(int bSkip) {
    if (bSkip == 0) AppendNamedSet(m_BASkillSets, kPlaceholderSetName);
}
