// Relic upgrade rows, safe-time values by ability id and the relic icon rows.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kRelicUpgradeCount = 384;
// The upgrade check searches only the first 128 rows; the relic window lists them all.
inline constexpr int kRelicUpgradeSearchCount = 128;
inline constexpr int kRelicMaterialCount = 10;
inline constexpr int kSafetimeValueCount = 516;

// UI/RU.bin, in source order.
struct RelicUpgradeRow {
    int32_t nRequirement;                    // 0 passes, else the given amount must reach it
    int16_t sRelicId;                        // the key of a row
    int16_t sMaterial[kRelicMaterialCount];  // material item ids (0 none)
    int16_t sCount[kRelicMaterialCount];     // count of each material
    int16_t sField46;                        // always 0
    int64_t llField48;                       // a source value widened with its sign
};
static_assert(sizeof(RelicUpgradeRow) == 56);
static_assert(offsetof(RelicUpgradeRow, sRelicId) == 4);
static_assert(offsetof(RelicUpgradeRow, sMaterial) == 6);
static_assert(offsetof(RelicUpgradeRow, sCount) == 26);
static_assert(offsetof(RelicUpgradeRow, sField46) == 46);
static_assert(offsetof(RelicUpgradeRow, llField48) == 48);

// UI/RSV.bin: record n for ability id n; kind k goes with value k.
struct SafetimeValueRecord {
    uint8_t byKind[3];  // the first below 1 only for ability ids 0 to 2; the others at least 1
    uint8_t Unnamed3;   // always 0
    int16_t sValue[3];  // the first is read by the skill tooltip
};
static_assert(sizeof(SafetimeValueRecord) == 10);
static_assert(offsetof(SafetimeValueRecord, sValue) == 4);

// Looked up by item id by the slot lists.
struct ReliqueIconRow {
    int32_t nItemId;
    uint8_t Unnamed4[4];
    int32_t nValue[2];
};
static_assert(sizeof(ReliqueIconRow) == 16);

extern RelicUpgradeRow g_RelicUpgrade[kRelicUpgradeCount];
extern SafetimeValueRecord g_SafetimeValue[kSafetimeValueCount];
extern ReliqueIconRow g_ReliqueIcon[128];

namespace game_tables {

// A row of the relic window's list, null outside 0..383.
const RelicUpgradeRow* FindRelicUpgradeRow(int row);
// The upgrade row of a relic id: the first of the first 128 rows with that id; -1 when none.
int FindRuRowById(int relic_id);
// The safe-time record of an ability id, null outside 0..515.
const SafetimeValueRecord* FindSafetimeValue(int ability);

}  // namespace game_tables
