// The skill hot-key sets: per character name, the slot words of the local hot-key slots, kept in
// "UI\HKSkill.bin" (8 words a set) and "UI\BAHKSkill.bin" (32 words a set, the battle bars).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

inline constexpr const char* kSkillSetFile = "UI\\HKSkill.bin";
inline constexpr const char* kBattleSkillSetFile = "UI\\BAHKSkill.bin";
inline constexpr const char* kPlaceholderSetName = "testinit";
inline constexpr int kSkillSetNameSize = 128;
inline constexpr int kSkillSetSlots = 8;
inline constexpr int kBattleSkillSetSlots = 32;

// A slot word: kind in bits 0 to 3, id in bits 4 to 20.
inline constexpr uint32_t PackHotKeySlot(int32_t nKind, int32_t nId) {
    return (static_cast<uint32_t>(nKind) & 15u) | ((static_cast<uint32_t>(nId) & 0x1FFFFu) << 4);
}
inline constexpr int32_t HotKeySlotKind(uint32_t dwSlot) {
    return static_cast<int32_t>(dwSlot & 15u);
}
inline constexpr int32_t HotKeySlotId(uint32_t dwSlot) {
    return static_cast<int32_t>((dwSlot >> 4) & 0x1FFFFu);
}

struct SkillHotKeySet {
    char szName[kSkillSetNameSize];
    uint32_t dwSlot[kSkillSetSlots];
};

struct BattleSkillHotKeySet {
    char szName[kSkillSetNameSize];
    uint32_t dwSlot[kBattleSkillSetSlots];
};

// One record of the files: the name, then a (kind, id) pair per slot.
template <int N>
struct SkillSetFileRecord {
    char szName[kSkillSetNameSize];
    struct {
        int32_t nKind;
        int32_t nId;
    } Slot[N];
};
static_assert(sizeof(SkillSetFileRecord<kSkillSetSlots>) == 192);
static_assert(sizeof(SkillSetFileRecord<kBattleSkillSetSlots>) == 384);
static_assert(offsetof(SkillSetFileRecord<kSkillSetSlots>, Slot) == 128);

// Appends the sets of an open skill-set file: a signed 32-bit count, then that many records, as
// far as the file holds whole records. A count of 0 or below (or none) gives the "testinit" set.
// A name without a terminator in its 128 bytes is cut to 127 characters.
void ReadSkillSetFile(std::FILE* pFile, std::vector<SkillHotKeySet>& sets);
void ReadSkillSetFile(std::FILE* pFile, std::vector<BattleSkillHotKeySet>& sets);

// The file bytes of a list: count, then the records with zero-filled names.
std::vector<uint8_t> WriteSkillSetFile(const std::vector<SkillHotKeySet>& sets);
std::vector<uint8_t> WriteSkillSetFile(const std::vector<BattleSkillHotKeySet>& sets);

// Appends a new empty set of that name, cut to 127 characters.
void AppendNamedSet(std::vector<SkillHotKeySet>& sets, const char* szName);
void AppendNamedSet(std::vector<BattleSkillHotKeySet>& sets, const char* szName);

// The index of the first set named exactly `szName`; without one, a new empty set of that name
// (cut to 127 characters) is appended and its index returned.
int FindOrAppendSet(std::vector<SkillHotKeySet>& sets, const char* szName);
int FindOrAppendSet(std::vector<BattleSkillHotKeySet>& sets, const char* szName);
