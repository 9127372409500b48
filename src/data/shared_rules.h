// Small rules shared by the windows and message handlers: quest rewards, taxes and discounts, the
// edition's local time, the size rule of a message, bit sets, monster names and mounts; and the
// small routines of the shared code that nothing in the client calls.
#pragma once

#include <cstdint>
#include <ctime>

struct CharacterRecord;

// The experience a quest gives at a level: its experience entry, plus for a level inside the
// range of its level-percentage entry that percentage of the experience to the next level.
uint32_t BASE_GetQuestExpReward(int quest, int level);
// The value of the quest's first money entry, 0 if none.
int64_t BASE_GetQuestMoneyReward(int quest);

// The tax on a price: rate 15 on channel 16, else the own-nation rate when the character's nation
// is the channel's, else the other-nation rate (written to `rate` when given); price * rate / 100.
// -1 for a price below 1.
int64_t BASE_CalcTax(const CharacterRecord* character, int price, int channel_nation, int own_rate,
                     int other_rate, int* rate, int channel_index);
// The same with a 32-bit product; -1 for a negative price, 0 for price 0.
int BASE_CalcTax32(const CharacterRecord* character, int price, int channel_nation, int own_rate,
                   int other_rate, int* rate, int channel_index);
// The price less `percent` percent; edition 1 rounds to a multiple of 100 (a remainder of 50 down).
int BASE_ApplyDiscount(int price, int percent);

// Calendar fields of a time in seconds as the edition shows it: edition 8 four hours behind UTC,
// the others in the local time zone. A null pointer gives all fields 0.
std::tm EditionLocalTime(const int64_t* seconds);

// 2 when the message's size field is below 12, above 19999 or not a multiple of 4; else 0 (also
// for a null message).
int BASE_CheckPacketSize(const void* message);

// Bit n is bit n % 8 of byte n / 8. A negative bit number is none.
int BASE_TestBit(const uint8_t* bits, int n);
void BASE_SetBit(uint8_t* bits, int n);
void BASE_ClearBit(uint8_t* bits, int n);

// The 128-byte name of monster id 0..4095; null outside.
const char* BASE_GetMobName(int id);
// The first monster id whose non-empty name equals `name`; -1 if none.
int BASE_FindMobNameIndex(const char* name);
// The next id after `id` (-1 starts at 0) with that name; -1 when none or `id` is 4095 or more.
int BASE_FindNextMobName(int id, const char* name);
// The first record of UI/Mount.bin whose key is `key`; -1 if none.
int BASE_FindMountIndex(int key);

// Routines nothing in the client calls.
//
// The unique-id counter: the low 27 bits count, the high 5 bits stay; mirrored in "UniqueID.txt".
extern uint32_t g_dwUniqueID;
// Returns the counter and counts on; past 130,000,000 the count starts again at 1. The counter is
// written after every step to a multiple of 4 and after a restart.
uint32_t BASE_NewUniqueID();
// Writes the counter to "UniqueID.txt"; 0 (after a message box) when the file cannot be opened.
int BASE_SaveUniqueID();

int BASE_GetDayNumber();     // the wall-clock time in days
int BASE_GetSecondsOfDay();  // the second of the day, minus 3
// a + a random number modulo (b - a + 1); `a` when b is below a.
int BASE_RandomRange(int a, int b);
// Fills `indices` with 0..count-1 and swaps each position with a random one.
void BASE_ShuffleIndices(int* indices, int count);
// 1 when `value` is in the list; else 0 and the index of its first 0 entry (-1 if none) written.
int BASE_FindInIntList(int value, const int* list, int count, int* free_index);
// Decimal digits of a value; 0 for a negative value.
int BASE_CountDigits(int value);

// The numbered-message texts of "Temp/Imple.txt" (their reader is a developer tool).
inline constexpr int kImpleMessageCount = 2048;
extern char g_szImpleMessage[kImpleMessageCount][128];
// 1-based index of the first non-empty message equal to `text`; 0 if none.
int BASE_FindImpleMessage(const char* text);

// A file's size, modification time (seconds since 1970) and stamp: high half the 16-bit sum of
// byte times its position (from 0), low half the 16-bit sum of the bytes.
struct FileStampSlot {
    uint32_t dwSize;
    uint8_t Reserved4[4];
    int64_t llModified;
    uint32_t dwStamp;
    uint8_t Reserved20[4];
};
static_assert(sizeof(FileStampSlot) == 24);
// Fills slot `slot` (1-based) of a table of `slot_count` slots from the file at `path`; 1, or 0
// when the slot lies outside the table or the file cannot be read.
int BASE_ReadFileStamp(FileStampSlot* table, int slot_count, int slot, const char* path);

// Server-side tables read from comma-separated sources.
struct KarenaQuestRecord {
    int32_t nValue[6];
};
static_assert(sizeof(KarenaQuestRecord) == 24);
struct ChaosPenaltyRecord {
    int32_t nValue[3];
    int16_t sValue[5];
    uint8_t Reserved22[2];
    int32_t nLast[6];
};
static_assert(sizeof(ChaosPenaltyRecord) == 48);
struct ChaosPenaltyNewRecord {
    int32_t nValue[10];
};
static_assert(sizeof(ChaosPenaltyNewRecord) == 40);
extern KarenaQuestRecord g_KarenaQuest[11];  // by type 1..10
extern ChaosPenaltyRecord g_ChaosPenalty[9];
extern ChaosPenaltyNewRecord g_ChaosPenaltyNew[9];
// 1 when read; 0 for a missing file, an index or type out of range or a line short of numbers.
int BASE_ReadKarenaQuestCsv();
int BASE_ReadChaosPenaltyCsv();
int BASE_ReadChaosPenaltyNewCsv();
