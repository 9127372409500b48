/*
 * Loads, saves, searches and edits the named hot-key sets, with the same templates serving the
 * 8-slot and the 32-slot kind. On disk a slot is a pair of 32-bit numbers, in memory one packed
 * word; reading packs and writing unpacks. The EventTranslator methods apply this to its two
 * lists. Loading adds to a list without emptying it, so a second load of the same file doubles its
 * sets.
 */
#include "frame/skill_sets.h"

#include <algorithm>
#include <cstring>

#include "frame/event_translator.h"
#include "frame/hot_keys.h"
#include "platform/fs/path_resolver.h"

namespace {

template <typename Set>
constexpr int SlotsOf() {
    return static_cast<int>(sizeof(Set::dwSlot) / sizeof(uint32_t));
}

template <typename Set>
void AppendNamed(std::vector<Set>& sets, const char* szName) {
    Set set{};
    // At most 127 characters: the name field keeps its terminator.
    std::strncpy(set.szName, szName, kSkillSetNameSize - 1);
    sets.push_back(set);
}

template <typename Set>
void ReadSets(std::FILE* pFile, std::vector<Set>& sets) {
    constexpr int kSlots = SlotsOf<Set>();
    int32_t count = 0;
    // A missing file and one too short for the count both end up as zero and take the placeholder
    // path.
    if (pFile == nullptr || std::fread(&count, sizeof(count), 1, pFile) != 1) count = 0;
    if (count <= 0) {
        AppendNamed(sets, kPlaceholderSetName);
        return;
    }
    // The count is not trusted for anything but a limit: the file's end stops the reading.
    SkillSetFileRecord<kSlots> record;
    for (int32_t i = 0; i < count; ++i) {
        // With a count of 5 and only two whole records, two sets are added; with no whole record,
        // the list stays as it was and gets no placeholder.
        if (std::fread(&record, sizeof(record), 1, pFile) != 1) break;
        Set set{};
        std::memcpy(set.szName, record.szName, kSkillSetNameSize - 1);
        set.szName[kSkillSetNameSize - 1] = '\0';
        // Packing keeps 4 bits of the kind and 17 of the id: kind 2 with id 5 gives 2 + 5 * 16 =
        // 82, and an id of 131072 becomes 0.
        for (int slot = 0; slot < kSlots; ++slot)
            set.dwSlot[slot] = PackHotKeySlot(record.Slot[slot].nKind, record.Slot[slot].nId);
        sets.push_back(set);
    }
}

template <typename Set>
std::vector<uint8_t> WriteSets(const std::vector<Set>& sets) {
    constexpr int kSlots = SlotsOf<Set>();
    // Two 8-slot sets take 4 + 2 * 192 = 388 bytes. An empty list gives just the zero count, which
    // reads back as the placeholder set.
    std::vector<uint8_t> bytes(sizeof(int32_t) + sets.size() * sizeof(SkillSetFileRecord<kSlots>));
    auto count = static_cast<int32_t>(sets.size());
    std::memcpy(bytes.data(), &count, sizeof(count));
    size_t offset = sizeof(count);
    for (const Set& set : sets) {
        SkillSetFileRecord<kSlots> record{};
        std::strncpy(record.szName, set.szName, kSkillSetNameSize - 1);
        for (int slot = 0; slot < kSlots; ++slot) {
            record.Slot[slot].nKind = HotKeySlotKind(set.dwSlot[slot]);
            record.Slot[slot].nId = HotKeySlotId(set.dwSlot[slot]);
        }
        std::memcpy(bytes.data() + offset, &record, sizeof(record));
        offset += sizeof(record);
    }
    return bytes;
}

// Appending may move the vector's storage, so references to sets taken before the call can go
// stale, while indexes stay good.
template <typename Set>
int FindOrAppend(std::vector<Set>& sets, const char* szName) {
    if (szName == nullptr) szName = "";
    for (size_t i = 0; i < sets.size(); ++i) {
        if (std::strcmp(sets[i].szName, szName) == 0) return static_cast<int>(i);
    }
    AppendNamed(sets, szName);
    return static_cast<int>(sets.size() - 1);
}

}  // namespace

void ReadSkillSetFile(std::FILE* pFile, std::vector<SkillHotKeySet>& sets) {
    ReadSets(pFile, sets);
}

void ReadSkillSetFile(std::FILE* pFile, std::vector<BattleSkillHotKeySet>& sets) {
    ReadSets(pFile, sets);
}

std::vector<uint8_t> WriteSkillSetFile(const std::vector<SkillHotKeySet>& sets) {
    return WriteSets(sets);
}

std::vector<uint8_t> WriteSkillSetFile(const std::vector<BattleSkillHotKeySet>& sets) {
    return WriteSets(sets);
}

int FindOrAppendSet(std::vector<SkillHotKeySet>& sets, const char* szName) {
    return FindOrAppend(sets, szName);
}

int FindOrAppendSet(std::vector<BattleSkillHotKeySet>& sets, const char* szName) {
    return FindOrAppend(sets, szName);
}

// The translator's lists.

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

// Appends without a search, so repeated calls pile up equal names, of which a lookup finds the
// first.
void EventTranslator::AddPlaceholderSkillSet() {
    AppendNamed(m_SkillSets, kPlaceholderSetName);
}

void EventTranslator::AddPlaceholderBASkillSet(int bSkip) {
    if (bSkip == 0) AppendNamed(m_BASkillSets, kPlaceholderSetName);
}
