// The lookups of the game records over arbitrary table content: the first byte picks the table that
// the rest overwrites from its start; then every lookup runs with ids and names taken from the input.
#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "data/battle_tables.h"
#include "data/crafting_records.h"
#include "data/item_record.h"
#include "data/mount_tables.h"
#include "data/premium_record.h"
#include "data/refining_records.h"
#include "data/relic_records.h"
#include "data/set_item_record.h"
#include "data/skill_record.h"
#include "data/title_records.h"
#include "fuzz_seeds.h"

namespace {

// Stresses the record lookups with whatever a table may hold. Each global table is listed as raw
// memory; an input's first byte chooses one and its other bytes are copied over that table's
// start. The same bytes are then cut into ids and a name for the lookups, so one input can hold
// both a record and the id that asks for it. The tables are process-wide and are not put back
// between inputs.
struct Table {
    void* data;
    size_t size;
};

// Taking the table by reference keeps its array type, so sizeof gives the bytes of the whole
// table; by value an array would decay to a pointer.
template <typename T>
Table Of(T& table) {
    return {&table, sizeof(table)};
}

const std::vector<Table>& Tables() {
    // The position here is the selector: 0 is g_ItemList, 14 is g_MakeItems, and byte 15 wraps to
    // 0. A table inserted in the middle changes what saved inputs mean.
    static const std::vector<Table> tables = {
        Of(g_ItemList),     Of(g_ItemEffect),    Of(g_SkillData),  Of(g_SetItem),    Of(g_PremiumItem),
        Of(g_Recipe),       Of(g_RecipeRate),    Of(g_GearCore),   Of(g_OverCore),   Of(g_TitleLevel),
        Of(g_RelicUpgrade), Of(g_SafetimeValue), Of(g_Reinforce2), Of(g_Reinforce3), Of(g_MakeItems),
    };
    return tables;
}

// Reads the k-th group of four bytes, or gives 0 when the input ends before the group does: k = 1
// needs 8 bytes.
int IdAt(std::span<const uint8_t> bytes, size_t k) {
    int32_t id = 0;
    if (bytes.size() >= 4 * (k + 1)) std::memcpy(&id, bytes.data() + 4 * k, 4);
    return id;
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    for (size_t i = 0; i < Tables().size(); ++i) {
        // Table 3 gets the fill byte 21, so its ids all read as 0x15151515.
        std::vector<uint8_t> seed(1 + 64, static_cast<uint8_t>(i * 7));
        seed[0] = static_cast<uint8_t>(i);
        seeds.push_back(seed);
    }
    return seeds;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const Table& table = Tables()[data[0] % Tables().size()];
    std::span<const uint8_t> content(data + 1, size - 1);
    // The smaller size wins: a long input stops at the table's end, a short one leaves the table's
    // tail as it was.
    std::memcpy(table.data, content.data(), std::min(content.size(), table.size));

    using namespace game_tables;
    const std::string_view name(reinterpret_cast<const char*>(content.data()),
                                std::min<size_t>(content.size(), 80));
    // Volatile, so the compiler must keep the results and cannot drop the lookups as unused.
    volatile int64_t sink = 0;
    int32_t field = 0;
    sink = sink + StoreItemEffect(name, field) + FirstItemEffect(name);
    for (size_t k = 0; k < 8; ++k) {
        const int id = IdAt(content, k);
        sink = sink + BASE_ItemHasAbility(id, IdAt(content, k + 1)) + ItemGradeColor(id);
        if (const ItemRecord* item = FindItem(id)) sink = sink + ItemEffectValue(*item, IdAt(content, k + 1));
        if (const SkillRecord* skill = FindSkill(id))
            sink = sink + LargestSkillPairValue(*skill, SkillPairs::kBuff, IdAt(content, k + 1));
        if (const SetItemRecord* set = FindSet(id))
            sink = sink + SetHasPiece(*set, IdAt(content, k + 1)) + SetComplete(*set, id) +
                   SetTierValue(*set, id, IdAt(content, k + 1));
        sink = sink + BASE_FindRecipeIndex(id) + BASE_FindRecipeRateIndex(id) + OverCoreGroup(id) +
               FindGearCoreRow(id, IdAt(content, k + 1), id) + FindRuRowById(id);
        sink = sink + RecipeRate(g_RecipeRate[0], id);
        // The masks keep the arguments in 0..255 and 0..3, also for negative ids: 0x0215 asks for
        // 21 and 2.
        if (const TitleLevelRecord* level = FindTitleLevel(id & 0xFF, id >> 8 & 3))
            sink = sink + TitleName(*level).size();
        if (const Reinforce2Row* row = FindReinforce2Row(id)) sink = sink + Reinforce2Bonus(*row, id & 1, id);
        if (const Reinforce3Row* row = FindReinforce3Row(id)) sink = sink + Reinforce3Value(*row, id & 1, id);
        sink = sink + (FindPremiumItem(id) != nullptr) + (FindMakeItem(id) != nullptr) +
               (FindSafetimeValue(id) != nullptr) + (FindMount(id) != nullptr) +
               (FindDungeon(id, id) != nullptr) + (FindStoneReinforce(id, id) != nullptr);
    }
    return 0;
}
