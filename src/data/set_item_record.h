// The item-set record: set id n (1 to 1023) is record n; record 0 is never used and an id outside
// the table means no set.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kSetItemCount = 1024;
inline constexpr int kSetPieceCount = 12;
inline constexpr int kSetTierCount = 6;

// 216 bytes, no gaps, 16-bit values.
struct SetItemRecord {
    char szName[64];
    char szSecondName[64];                 // shown by the item tooltip
    int16_t sPieceCount;                   // entries used of sPiece
    int16_t sCompleteEffect;               // effect shown while every piece is worn, plus 1 (0 none)
    int16_t sPiece[kSetPieceCount];        // item ids of the pieces
    int16_t sTierPieces[kSetTierCount];    // pieces that must be worn for tier t
    int16_t sTierField168[kSetTierCount];  // never read by the client
    int16_t sTierField180[kSetTierCount];  // never read by the client
    int16_t sTierAbility[kSetTierCount];   // ability id granted by tier t
    int16_t sTierValue[kSetTierCount];     // its value
};
static_assert(sizeof(SetItemRecord) == 216);
static_assert(offsetof(SetItemRecord, szSecondName) == 64);
static_assert(offsetof(SetItemRecord, sPieceCount) == 128);
static_assert(offsetof(SetItemRecord, sCompleteEffect) == 130);
static_assert(offsetof(SetItemRecord, sPiece) == 132);
static_assert(offsetof(SetItemRecord, sTierPieces) == 156);
static_assert(offsetof(SetItemRecord, sTierField168) == 168);
static_assert(offsetof(SetItemRecord, sTierField180) == 180);
static_assert(offsetof(SetItemRecord, sTierAbility) == 192);
static_assert(offsetof(SetItemRecord, sTierValue) == 204);

extern SetItemRecord g_SetItem[kSetItemCount];

namespace game_tables {

// The record of a set id, null outside 1..1023.
const SetItemRecord* FindSet(int set_id);
// The pieces of a set in use: its piece count kept within 0..12.
int SetPieceCount(const SetItemRecord& set);
// Whether `item_id` (above 0) is one of the set's pieces in use.
bool SetHasPiece(const SetItemRecord& set, int item_id);
// A set is complete when it has pieces and at least that many are worn.
bool SetComplete(const SetItemRecord& set, int worn_pieces);
// What a set adds to `ability` with `worn_pieces` worn: the value of the first tier (0 to 5) whose
// ability id is `ability` and whose piece requirement is met; 0 when none.
int SetTierValue(const SetItemRecord& set, int worn_pieces, int ability);

}  // namespace game_tables
