#include "data/skill_sets.h"

#include <cstring>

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
    if (pFile == nullptr || std::fread(&count, sizeof(count), 1, pFile) != 1) count = 0;
    if (count <= 0) {
        AppendNamed(sets, kPlaceholderSetName);
        return;
    }
    // The count is not trusted for anything but a limit: the file's end stops the reading.
    SkillSetFileRecord<kSlots> record;
    for (int32_t i = 0; i < count; ++i) {
        if (std::fread(&record, sizeof(record), 1, pFile) != 1) break;
        Set set{};
        std::memcpy(set.szName, record.szName, kSkillSetNameSize - 1);
        set.szName[kSkillSetNameSize - 1] = '\0';
        for (int slot = 0; slot < kSlots; ++slot)
            set.dwSlot[slot] = PackHotKeySlot(record.Slot[slot].nKind, record.Slot[slot].nId);
        sets.push_back(set);
    }
}

template <typename Set>
std::vector<uint8_t> WriteSets(const std::vector<Set>& sets) {
    constexpr int kSlots = SlotsOf<Set>();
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

void AppendNamedSet(std::vector<SkillHotKeySet>& sets, const char* szName) {
    AppendNamed(sets, szName);
}

void AppendNamedSet(std::vector<BattleSkillHotKeySet>& sets, const char* szName) {
    AppendNamed(sets, szName);
}

int FindOrAppendSet(std::vector<SkillHotKeySet>& sets, const char* szName) {
    return FindOrAppend(sets, szName);
}

int FindOrAppendSet(std::vector<BattleSkillHotKeySet>& sets, const char* szName) {
    return FindOrAppend(sets, szName);
}
