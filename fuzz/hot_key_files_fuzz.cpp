// The per-player key files over arbitrary bytes: every input is read as "UI\HotKey.bin" and as
// both skill-set files; what is read must write back and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/hot_keys.h"
#include "data/skill_sets.h"
#include "fuzz_seeds.h"
#include "support/writers/hot_key_writers.h"

namespace {

// Checks the key file readers by their results as well as by surviving the input. One input goes
// through the hot key reader and then through the skill-set reader once for each set type, each
// time from a fresh stream at the first byte. A broken rule ends in a trap, which the fuzzer
// reports as a crash.
std::vector<std::vector<uint8_t>> MakeSeeds() {
    const std::vector<test_support::SkillSetRecord> sets = {
        {"Arwen", {{2, 1921}, {1, 530}, {6, 4350}}}, {"testinit", {}}, {std::string(130, 'x'), {{15, -1}}}};
    return {
        test_support::HotKeyFile({{0, 'W', 1}, {64, 'H', 1}, {98, 0x7B, 3}}),
        test_support::HotKeyFile({{0, 'W', 1}}, 200),
        test_support::SkillSetFile(sets, 8),
        test_support::SkillSetFile(sets, 32),
        test_support::SkillSetFile(sets, 8, 100000),
        test_support::SkillSetFile(sets, 8, -1),
        test_support::SkillSetFile(sets, 32, {}, 5),
    };
}

// A read-only stream over the bytes (null for none, as for a missing file).
std::FILE* Open(const uint8_t* data, size_t size) {
    if (size == 0) return nullptr;
    // The cast only satisfies fmemopen's signature; mode "rb" never writes to the input.
    return fmemopen(const_cast<uint8_t*>(data), size, "rb");
}

template <typename Set>
void CheckSets(const uint8_t* data, size_t size) {
    std::vector<Set> sets;
    std::FILE* file = Open(data, size);
    ReadSkillSetFile(file, sets);
    if (file != nullptr) std::fclose(file);
    for (const Set& set : sets) {
        // A terminator must lie inside the name array, since strcmp below relies on it.
        if (std::memchr(set.szName, 0, sizeof(set.szName)) == nullptr) __builtin_trap();
        // A slot may use only its low 21 bits: 0x1FFFFF passes, 0x200000 traps.
        for (uint32_t slot : set.dwSlot)
            if (slot >> 21 != 0) __builtin_trap();
    }
    if (sets.empty()) return;
    std::vector<uint8_t> bytes = WriteSkillSetFile(sets);
    std::vector<Set> again;
    file = Open(bytes.data(), bytes.size());
    ReadSkillSetFile(file, again);
    if (file != nullptr) std::fclose(file);
    // Checked before the loop, which indexes both lists with the same i.
    if (again.size() != sets.size()) __builtin_trap();
    for (size_t i = 0; i < sets.size(); ++i) {
        // Names are compared up to the terminator, slots over their whole array.
        if (std::strcmp(again[i].szName, sets[i].szName) != 0) __builtin_trap();
        if (std::memcmp(again[i].dwSlot, sets[i].dwSlot, sizeof(sets[i].dwSlot)) != 0) __builtin_trap();
    }
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HotKeyEntry table[kHotKeyCount] = {};
    std::FILE* file = Open(data, size);
    int read = ReadHotKeyFile(file, table);
    if (file != nullptr) std::fclose(file);
    // The reader must return exactly 1 once the file has kHotKeyFileSize bytes, with extra bytes
    // allowed, and 0 for anything shorter.
    if (read != (size >= kHotKeyFileSize ? 1 : 0)) __builtin_trap();
    // A successful read proves that data holds at least kHotKeyFileSize bytes, so the comparison
    // stays inside the input.
    if (read && std::memcmp(table, data, kHotKeyFileSize) != 0) __builtin_trap();

    CheckSets<SkillHotKeySet>(data, size);
    CheckSets<BattleSkillHotKeySet>(data, size);
    return 0;
}
