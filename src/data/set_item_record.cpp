/*
 * Answers questions about item sets from their table records: which pieces belong and what a
 * number of worn pieces earns, a number the caller must count.
 */
#include "data/set_item_record.h"

#include <algorithm>

#include "data/table_file.h"

namespace game_tables {

const SetItemRecord* FindSet(int set_id) {
    if (set_id < 1) return nullptr;
    return table_io::RowAt(g_SetItem, set_id);
}

int SetPieceCount(const SetItemRecord& set) {
    return std::clamp<int>(set.sPieceCount, 0, kSetPieceCount);
}

bool SetHasPiece(const SetItemRecord& set, int item_id) {
    if (item_id <= 0) return false;
    const int count = SetPieceCount(set);
    return std::find(set.sPiece, set.sPiece + count, item_id) != set.sPiece + count;
}

bool SetComplete(const SetItemRecord& set, int worn_pieces) {
    return set.sPieceCount > 0 && worn_pieces >= set.sPieceCount;
}

int SetTierValue(const SetItemRecord& set, int worn_pieces, int ability) {
    if (ability <= 0) return 0;
    // The first match ends the search, so tiers naming the same ability never add up: the earlier
    // one met wins.
    for (int t = 0; t < kSetTierCount; ++t)
        if (set.sTierAbility[t] == ability && worn_pieces >= set.sTierPieces[t]) return set.sTierValue[t];
    return 0;
}

}  // namespace game_tables
