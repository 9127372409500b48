#include "data/item_record.h"

#include <cstring>

#include "data/table_file.h"

int BASE_ItemHasAbility(int item_id, int ability) {
    // Ids up to 25999 are asked as they stand (record 0 included); a negative id is outside.
    const ItemRecord* item = table_io::RowAt(g_ItemList, item_id);
    if (item == nullptr || ability <= 0) return 0;
    for (int16_t id : item->sEffectAbility)
        if (id == ability) return 1;
    return 0;
}

namespace game_tables {
namespace {

// Entry names may fill their 64 bytes without a terminator.
std::string_view EntryName(const ItemEffectEntry& entry) {
    return {entry.szName, strnlen(entry.szName, sizeof(entry.szName))};
}

}  // namespace

const ItemRecord* FindItem(int item_id) {
    if (item_id < 1) return nullptr;
    return table_io::RowAt(g_ItemList, item_id);
}

int ItemEffectValue(const ItemRecord& item, int ability) {
    if (ability <= 0) return 0;
    int total = 0;
    for (int k = 0; k < kItemEffectPairCount; ++k)
        if (item.sEffectAbility[k] == ability) total += item.sEffectValue[k];
    return total;
}

uint32_t ItemGradeColor(int grade) {
    static constexpr uint32_t kColors[8] = {0xFFFFFFFF, 0xFFCCAAFF, 0xFF44DB2B, 0xFFFF8888,
                                            0xFF999999, 0xFF8888FF, 0xFFE49335, 0xFFFF009C};
    return grade >= 0 && grade < 8 ? kColors[grade] : 0xFFFFFFFF;
}

std::optional<uint32_t> LastItemEffect(std::string_view name) {
    std::optional<uint32_t> found;
    if (name.empty()) return found;  // empty entries are free, never a match
    for (const ItemEffectEntry& entry : g_ItemEffect)
        if (EntryName(entry) == name) found = entry.dwAbility;
    return found;
}

uint32_t FirstItemEffect(std::string_view name) {
    if (name.empty()) return 0;
    for (const ItemEffectEntry& entry : g_ItemEffect)
        if (EntryName(entry) == name) return entry.dwAbility;
    return 0;
}

}  // namespace game_tables
