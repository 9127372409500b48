// The range of item ids: the item table's records 1 to 25999 (record 0 is never an item).
#pragma once

inline constexpr int kLastItemId = 25999;
