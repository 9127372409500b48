#include "data/shared_rules.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>

#include "base/edition.h"
#include "base/msg_header.h"
#include "data/character_record.h"
#include "data/exp_tables.h"
#include "data/mount_tables.h"
#include "data/quest_record.h"
#include "data/text_tables.h"
#include "platform/system/system.h"

namespace {

constexpr int kExpRewardKind = 14;
constexpr int kMoneyRewardKind = 15;
constexpr int kLevelPercentKind = 60;
constexpr int kEditionFixedZone = 8;
constexpr int64_t kFixedZoneOffset = 4 * 3600;
// Years 1 to 9999: the calendar conversion stays exact inside them.
constexpr int64_t kEarliestTime = -62135596800;
constexpr int64_t kLatestTime = 253402300799;

// Null covers an unloaded table, a quest number out of range and a quest without such an entry;
// callers turn all three into a reward of 0.
const QuestEntry* FirstReward(int quest, int kind) {
    if (g_pQuestTable == nullptr || quest < 0 || quest >= kQuestRecordCount) return nullptr;
    for (const QuestEntry& entry : g_pQuestTable[quest].Reward)
        if (entry.nKind == kind) return &entry;
    return nullptr;
}

// Channel 16 is tested first, so its rate holds even without a character; elsewhere a null
// character pays the other-nation rate.
int TaxRate(const CharacterRecord* character, int channel_nation, int own_rate, int other_rate,
            int channel_index) {
    if (channel_index == 16) return 15;
    return character != nullptr && character->cNation == channel_nation ? own_rate : other_rate;
}

std::tm UtcFields(int64_t seconds) {
    using namespace std::chrono;
    // Clamping first keeps the year inside what the calendar types represent; times beyond either
    // end show as that end.
    const sys_seconds time{std::chrono::seconds{std::clamp(seconds, kEarliestTime, kLatestTime)}};
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    std::tm fields{};
    fields.tm_year = static_cast<int>(date.year()) - 1900;
    fields.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    fields.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    fields.tm_hour = static_cast<int>(clock.hours().count());
    fields.tm_min = static_cast<int>(clock.minutes().count());
    fields.tm_sec = static_cast<int>(clock.seconds().count());
    fields.tm_wday = static_cast<int>(weekday{day}.c_encoding());
    fields.tm_yday = static_cast<int>((day - sys_days{date.year() / January / 1}).count());
    return fields;
}

// The length is bounded by the array, so a name filling all its bytes without a terminator is not
// read past its end.
std::string_view MobName(int id) {
    return {g_szMonsterName[id], strnlen(g_szMonsterName[id], sizeof(g_szMonsterName[id]))};
}

}  // namespace

uint32_t BASE_GetQuestExpReward(int quest, int level) {
    const QuestEntry* exp = FirstReward(quest, kExpRewardKind);
    const uint32_t base = exp != nullptr ? static_cast<uint32_t>(exp->llValue) : 0;
    const QuestEntry* percent = FirstReward(quest, kLevelPercentKind);
    if (level <= 0 || percent == nullptr) return base;
    const int64_t next = int64_t{level} + 1;
    // The range is tested against the next level, not the current one: with a range of 10 to 20,
    // level 9 gets the bonus and level 20 does not. A negative upper bound means no limit.
    if (next < percent->llValue || (percent->nValue2 >= 0 && next > percent->nValue2)) return base;
    if (next >= kExpLevelCount) return base;  // the table ends at level 100
    const uint32_t step = static_cast<uint32_t>(g_ExpTable[next]) - static_cast<uint32_t>(g_ExpTable[level]);
    // Multiplying before dividing keeps the fraction: 15 percent of a step of 250 is 3750 / 100 =
    // 37.
    return base + static_cast<uint32_t>(percent->nValue3) * step / 100;
}

int64_t BASE_GetQuestMoneyReward(int quest) {
    const QuestEntry* money = FirstReward(quest, kMoneyRewardKind);
    return money != nullptr ? money->llValue : 0;
}

int64_t BASE_CalcTax(const CharacterRecord* character, int price, int channel_nation, int own_rate,
                     int other_rate, int* rate, int channel_index) {
    if (price < 1) return -1;
    const int used = TaxRate(character, channel_nation, own_rate, other_rate, channel_index);
    if (rate != nullptr) *rate = used;
    // Widening the price before multiplying keeps large products exact; the division drops the
    // fraction, so 199 at rate 15 gives 29.
    return int64_t{price} * used / 100;
}

int BASE_CalcTax32(const CharacterRecord* character, int price, int channel_nation, int own_rate,
                   int other_rate, int* rate, int channel_index) {
    if (price < 0) return -1;
    const int used = TaxRate(character, channel_nation, own_rate, other_rate, channel_index);
    if (rate != nullptr) *rate = used;
    // The product wraps at 32 bits, as the rule is defined.
    const auto product = static_cast<int32_t>(static_cast<uint32_t>(price) * static_cast<uint32_t>(used));
    return product / 100;
}

int BASE_ApplyDiscount(int price, int percent) {
    if (percent <= 0) return price;
    const auto cut =
        static_cast<int32_t>(static_cast<uint32_t>(price) * static_cast<uint32_t>(percent)) / 100;
    // For edition 1, price 1270 less 10 percent is 1270 - 127 = 1143; remainder 43 rounds down to
    // 1100. A result of 1161 would round up to 1200.
    int64_t p = int64_t{price} - cut;
    if (g_nEdition == 1) {
        const int64_t r = p % 100;
        p = r <= 50 ? p - r : p - r + 100;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(p));
}

std::tm EditionLocalTime(const int64_t* seconds) {
    if (seconds == nullptr) return std::tm{};
    if (g_nEdition == kEditionFixedZone) return UtcFields(*seconds - kFixedZoneOffset);
    return platform::ToLocalTime(*seconds);
}

int BASE_CheckPacketSize(const void* message) {
    if (message == nullptr) return 0;
    uint16_t size;
    // The size is the first two bytes of the message, copied out because the pointer may not be
    // aligned for a 16-bit read.
    std::memcpy(&size, message, sizeof(size));
    return size < MIN_MESSAGE_SIZE || size > MAX_SEND_MESSAGE_SIZE || size % 4 != 0 ? 2 : 0;
}

int BASE_TestBit(const uint8_t* bits, int n) {
    if (bits == nullptr || n < 0) return 0;
    // Bit 13 is bit 5 of byte 1. The array's length is unknown here, so the caller must keep n
    // inside it.
    return (bits[n / 8] >> (n % 8)) & 1;
}

void BASE_SetBit(uint8_t* bits, int n) {
    if (bits != nullptr && n >= 0) bits[n / 8] = static_cast<uint8_t>(bits[n / 8] | (1u << (n % 8)));
}

void BASE_ClearBit(uint8_t* bits, int n) {
    if (bits != nullptr && n >= 0) bits[n / 8] = static_cast<uint8_t>(bits[n / 8] & ~(1u << (n % 8)));
}

const char* BASE_GetMobName(int id) {
    return id >= 0 && id < kMonsterNameCount ? g_szMonsterName[id] : nullptr;
}

int BASE_FindMobNameIndex(const char* name) {
    return BASE_FindNextMobName(-1, name);
}

int BASE_FindNextMobName(int id, const char* name) {
    // The last id has no successor, so it is refused along with those beyond it. Passing each
    // result back in walks through all monsters sharing a name.
    if (name == nullptr || id < -1 || id >= kMonsterNameCount - 1) return -1;
    const std::string_view wanted(name);
    for (int n = id + 1; n < kMonsterNameCount; ++n) {
        const std::string_view entry = MobName(n);
        // Empty entries are skipped, so searching for an empty name finds nothing instead of the
        // first unused id.
        if (!entry.empty() && entry == wanted) return n;
    }
    return -1;
}

int BASE_FindMountIndex(int key) {
    for (int i = 0; i < kMountCount; ++i)
        if (g_Mount[i].nItemId == key) return i;
    return -1;
}
