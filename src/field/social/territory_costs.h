// A facility's row of the territory upgrade table ("UI\DU.bin"): what reaching a level costs and
// the four values it gives, by territory (0..4), facility (0..5) and level (0..3).
#pragma once

#include <cstdint>

struct UpgradeValues {
    int64_t llCost;
    int32_t nValues[4];
};

// Zero for a cell outside the table.
UpgradeValues TerritoryUpgradeRecord(int nRow, int nColumn, int nLevel);
