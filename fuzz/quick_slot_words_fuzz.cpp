// The quick-slot words over arbitrary values, as the server's record, the skill-set files and the
// battle sets may hold them: every word is built into the bars and used, in normal and battle mode,
// and the observer camera keys read battlefield and preset records of arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "data/battle_tables.h"
#include "frame/event_translator.h"
#include "fuzz_seeds.h"
#include "fuzz_world.h"

namespace {

// The input is one control byte, then 64 words, then raw battlefield and camera preset records.
// Words 0 to 23 go to the character record's presets, 24 to 31 to the normal skill set and 32 to
// 63 to the battle set. The bars are then refreshed and each slot used, and last the observer keys
// run over the records. World, translator and tables outlive a run, so each run writes them anew.
constexpr size_t kWords = 24 + 8 + 32;

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    const uint32_t words[] = {
        PackHotKeySlot(1, 530),     PackHotKeySlot(1, 79), PackHotKeySlot(1, 80), PackHotKeySlot(2, 1921),
        PackHotKeySlot(2, 0x1FFFF), PackHotKeySlot(4, 10), PackHotKeySlot(4, 11), PackHotKeySlot(6, 4350),
        PackHotKeySlot(6, 0),       PackHotKeySlot(15, 3), 0xFFFFFFFFu,           PackHotKeySlot(3, 5761)};
    for (int battle = 0; battle < 2; ++battle) {
        std::vector<uint8_t> seed(1 + 4 * kWords, 0);
        seed[0] = static_cast<uint8_t>(battle);
        // Twelve words repeat over 64 places, so the battle set, starting at place 32, begins with
        // words[8].
        for (size_t i = 0; i < kWords; ++i) {
            const uint32_t word = words[i % std::size(words)];
            std::memcpy(seed.data() + 1 + 4 * i, &word, 4);
        }
        seeds.push_back(seed);
    }
    return seeds;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    JFieldScene& world = fuzz_support::FuzzWorld(5);
    static EventTranslator* keys = new EventTranslator;
    CharacterRecord& record = g_pObjectManager->m_CharacterRecord;
    // Five bytes include the terminator. The fixed name lets later runs find the same sets instead
    // of adding more.
    std::memcpy(record.szName, "Fuzz", 5);
    const int normal = FindOrAppendSet(keys->m_SkillSets, record.szName);
    const int battle = FindOrAppendSet(keys->m_BASkillSets, record.szName);
    uint32_t words[kWords] = {};
    // Words the input does not reach stay zero, and the size test keeps size - 1 from wrapping on
    // empty input.
    const size_t taken = size > 1 ? std::min(size - 1, sizeof(words)) : 0;
    if (taken > 0) std::memcpy(words, data + 1, taken);
    std::memcpy(record.SkillPreset, words, sizeof(record.SkillPreset));
    std::memcpy(keys->m_SkillSets[normal].dwSlot, words + 24, sizeof(keys->m_SkillSets[normal].dwSlot));
    std::memcpy(keys->m_BASkillSets[battle].dwSlot, words + 32, sizeof(keys->m_BASkillSets[battle].dwSlot));
    keys->m_bBattleHotKeyMode = size > 0 ? (data[0] & 1) : 0;
    record.nHP = 100;
    // The shift leaves 0 to 127, so the class is never negative.
    record.cClass = size > 0 ? static_cast<int8_t>(data[0] >> 1) : 0;

    world.RefreshHotKeyBars(-1);
    world.UpdateHotKeySkillStates();
    // Goes one step past both ends of the 32 battle slots, to -1 and 32.
    for (int slot = -1; slot <= 32; ++slot) {
        world.ActivateQuickSlot(slot);
        world.RefreshHotKeyBars(slot);
    }

    // The rest of the input, as battlefield and camera preset records.
    const size_t rest = size > 1 + sizeof(words) ? size - 1 - sizeof(words) : 0;
    const uint8_t* tail = data + 1 + sizeof(words);
    // Both tables are zeroed first, since a short input would otherwise leave the previous one's
    // records in place.
    std::memset(g_Battlefield, 0, sizeof(g_Battlefield));
    std::memset(world.m_BFCamRecords, 0, sizeof(world.m_BFCamRecords));
    std::memcpy(g_Battlefield, tail, std::min(rest, sizeof(g_Battlefield)));
    if (rest > sizeof(g_Battlefield))
        std::memcpy(world.m_BFCamRecords, tail + sizeof(g_Battlefield),
                    std::min(rest - sizeof(g_Battlefield), sizeof(world.m_BFCamRecords)));
    g_bObserverMode = 1;
    world.m_nBattleRoomKind = size > 0 ? data[0] : 0;
    world.m_nObserverSlot = size > 2 ? static_cast<int8_t>(data[size - 1]) : 0;
    for (int key : {-1, int{'a'}, int{'m'}, 0, 255}) world.OnObserverKey(key);
    // The flag is global; left set, it would carry into the next input's hot key pass.
    g_bObserverMode = 0;
    return 0;
}
