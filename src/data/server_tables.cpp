#include "data/server_tables.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "base/edition.h"
#include "base/framework_utils.h"
#include "data/exp_tables.h"
#include "data/server_sources.h"
#include "data/text_rules.h"
#include "platform/win/win_types.h"
#include "platform/window/message_box.h"

int32_t g_AltarBalance[2];
int32_t g_BFHonorPoint[6];
int32_t g_TaxNationMoneyRate[3];
int32_t g_StatusPointUp[kStatusPointUpRows][2];
EventMonsterSummon g_EventMonsterSummon[kEventMonsterSummonCount];
int g_nEventMonsterSummonCount;
DungeonLevelEntry g_DungeonLevel[kDungeonLevelCount];
int32_t g_GuildLevelValue[7][kGuildLevelCount];
int32_t g_GuildLevelPairA[kGuildLevelCount][2];
int32_t g_GuildLevelPairB[kGuildLevelCount][2];
int32_t g_StrongBoxEvent[kStrongBoxEventCount][2];
RewardTouchSlot g_RewardTouch[4];
int32_t g_SkillDamage[6][5];
int32_t g_ReliqueStableTime[5][2];
ReliqueListEntry g_ReliqueList[kReliqueListCount];
// Stored from 0, although the file numbers its rows from 1 to 3.
uint32_t g_ReliqueUpgradeRate[3][4];
int16_t g_RareMaterialPosition[100][10][2];
int16_t g_RareMaterialRate[7][5][100][10][2];
int16_t g_GateMobGrid[64][16][16];
PackItemRecord g_PackItem[kPackItemCount];
RandItemRecord g_RandItem[kRandItemCount];
int32_t g_PremiumEvent[kPremiumEventCount][3];
char g_CouponList[kCouponCount][12];
PuzzleShopEntry g_PuzzleShopEntry[kPuzzleShopCount];
int g_nPuzzleShopCount;
FishingCatch g_Fishing[kFishingMapCount][kFishingZoneCount][kFishingCatchCount];
int g_nFishingCount[kFishingMapCount][kFishingZoneCount];

using server_sources::InRange;
using server_sources::ReadNumbers;
using server_sources::Source;

namespace {

void Box(const char* text, const char* caption) {
    platform::MessageBoxA(nullptr, text, caption, MB_OK);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The row of the edition: its values after the edition column, each checked by `valid`.
template <size_t N, typename Valid>
int LoadEditionRow(const char* path, int32_t (&table)[N], Valid valid) {
    // Looks for the first row whose first number is g_nEdition and which has N values after it.
    // Lines starting with a slash are notes.
    Source source(path, 1024);
    if (!source.IsOpen()) return 0;
    std::string line;
    while (source.Next(line)) {
        if (line.empty() || line[0] == '/') continue;
        int64_t v[N + 1] = {};
        // Asking for N + 1 numbers covers the edition column, so a short row is passed over even
        // when its edition matches.
        if (ReadNumbers(line, v, N + 1) < static_cast<int>(N + 1) || v[0] != g_nEdition) continue;
        for (size_t i = 0; i < N; ++i) {
            if (!valid(v[i + 1])) return 0;
            table[i] = static_cast<int32_t>(v[i + 1]);
        }
        return 1;
    }
    // No row for this edition is not a failure; the table keeps the values it had.
    return 1;
}

}  // namespace

int BASE_LoadAltarBalance() {
    return LoadEditionRow("AltarBalance.csv", g_AltarBalance, [](int64_t v) { return v >= 0; });
}

int BASE_LoadBFHonorPoint() {
    return LoadEditionRow("BFHonorPoint.csv", g_BFHonorPoint, [](int64_t v) { return v >= 0; });
}

int BASE_LoadTaxNationMoneyRate(const char* path) {
    return LoadEditionRow(path, g_TaxNationMoneyRate, [](int64_t v) { return InRange(v, 0, 9999); });
}

int BASE_LoadStatusPointUp() {
    Source source("StatusPointUp.csv", 1024);
    if (!source.IsOpen()) return 0;
    std::string line;
    source.Next(line);
    // rows counts good rows and not lines, so notes and blank lines do not shorten the read. A
    // repeated index uses up one of the rows and overwrites the earlier values.
    for (int rows = 0; rows < kStatusPointUpRows && source.Next(line);) {
        int64_t v[3];
        if (ReadNumbers(line, v, 3) < 3) continue;
        if (!InRange(v[0], 0, kStatusPointUpRows - 1)) return 0;
        g_StatusPointUp[v[0]][0] = static_cast<int32_t>(v[1]);
        g_StatusPointUp[v[0]][1] = static_cast<int32_t>(v[2]);
        ++rows;
    }
    return 1;
}

int BASE_LoadEventMonsterSummon() {
    Source source("EventMonsterSummon.csv", 1024);
    if (!source.IsOpen()) return 0;
    g_nEventMonsterSummonCount = 0;
    std::string line;
    source.Next(line);
    while (g_nEventMonsterSummonCount < kEventMonsterSummonCount && source.Next(line)) {
        int64_t v[4];
        size_t end = 0;
        if (ReadNumbers(line, v, 4, &end) < 4) continue;
        std::string name = server_sources::Token(line, end);
        if (name.empty()) continue;
        EventMonsterSummon& entry = g_EventMonsterSummon[g_nEventMonsterSummonCount++];
        std::memset(&entry, 0, sizeof(entry));
        for (int i = 0; i < 4; ++i) entry.sValue[i] = static_cast<int16_t>(v[i]);
        CopyTextBounded(entry.szName, name.c_str(), sizeof(entry.szName));
        // Token ends at a blank, so the file cannot hold names with spaces; the stored copy is
        // converted here.
        BASE_UnderscoreToSpace(entry.szName);
    }
    return 1;
}

int BASE_LoadDungeonLevel() {
    Source source("./DungeonLevel.csv", 1024);
    if (!source.IsOpen()) return 0;
    std::string line;
    source.Next(line);
    while (source.Next(line)) {
        int64_t v[11];
        if (ReadNumbers(line, v, 11) < 11) continue;
        if (!InRange(v[0], 1, 55) || !InRange(v[1], 0, 3)) continue;
        // Blocks of 21 for the first column and 7 for the second: the row 2, 1, 3 goes to 3 + 7 +
        // 42 = 52. The third column is not checked by itself, but the sum has to lie within the
        // table.
        const int64_t index = v[2] + 7 * v[1] + 21 * v[0];
        if (!InRange(index, 0, kDungeonLevelCount - 1)) continue;
        // The six values are checked before the entry is touched, so a refused row is not half
        // stored.
        for (int i = 5; i < 11; ++i)
            if (!InRange(v[i], 1, 120)) return 0;
        DungeonLevelEntry& entry = g_DungeonLevel[index];
        entry.sValue[0] = static_cast<int16_t>(v[3]);
        entry.sValue[1] = static_cast<int16_t>(v[4]);
        for (int i = 0; i < 6; ++i) entry.byValue[i] = static_cast<uint8_t>(v[5 + i]);
    }
    return 1;
}

namespace {

const char* const kExpFallbacks[] = {"./", "../../", "../../VeylGS/Run/"};

// The first of the source and its fall-backs that opens.
Source OpenWithFallbacks(const char* name) {
    Source first((std::string("UI/") + name).c_str(), 1024);
    if (first.IsOpen()) return first;
    for (const char* folder : kExpFallbacks) {
        Source next((std::string(folder) + name).c_str(), 1024);
        if (next.IsOpen()) return next;
    }
    return Source(nullptr, 1024);
}

}  // namespace

// Reads one row a level; the second column has to be there but is not stored. After the file, a
// level from 1 up without experience ends the load with 0, so gaps are noticed; level 0 may be 0.
int BASE_LoadExpTable() {
    Source source = OpenWithFallbacks("ExpTable.csv");
    if (!source.IsOpen()) return 0;
    std::string line;
    source.Next(line);
    while (source.Next(line)) {
        if (line.empty() || !IsDigit(line[0])) continue;
        int64_t level = 0, value = 0;
        int64_t exp = 0;
        uint32_t extra = 0;
        if (!server_sources::ReadExpRow(line, level, value, exp, extra)) continue;
        if (!InRange(level, 0, kExpLevelCount - 1)) return 0;
        g_ExpTable[level] = exp;
        g_ExpLevelValue[level] = extra;
    }
    for (int level = 1; level < kExpLevelCount; ++level)
        if (g_ExpTable[level] == 0) return 0;
    return 1;
}

// Works like BASE_LoadExpTable, but three 32-bit columns are enough, and there is no separate read
// for a heading: the digit test passes over it.
int BASE_LoadPranExpTable() {
    Source source = OpenWithFallbacks("PranExpTable.csv");
    if (!source.IsOpen()) return 0;
    std::string line;
    while (source.Next(line)) {
        if (line.empty() || !IsDigit(line[0])) continue;
        int64_t v[3];
        if (ReadNumbers(line, v, 3) < 3) continue;
        if (!InRange(v[0], 0, kExpLevelCount - 1)) return 0;
        g_PranExpTable[v[0]] = static_cast<uint32_t>(v[1]);
        g_PranExpValue[v[0]] = static_cast<int16_t>(v[2]);
    }
    for (int level = 1; level < kExpLevelCount; ++level)
        if (g_PranExpTable[level] == 0) return 0;
    return 1;
}

// Twelve columns a row: the level, seven values, then two pairs. In g_GuildLevelValue the level is
// the second index, so column 1 + i of level 4 goes to [i][4], whereas the pairs have the level
// first.
int BASE_LoadGuildLevel() {
    Source source("UI/GuildLevel.csv", 1024);
    if (!source.IsOpen()) {
        Box("Guild level file open fail!!", "Error");
        return 0;
    }
    std::string line;
    source.Next(line);
    for (int rows = 0; rows < kGuildLevelCount && source.Next(line);) {
        int64_t v[12];
        if (ReadNumbers(line, v, 12) < 12) continue;
        if (!InRange(v[0], 0, kGuildLevelCount - 1)) return 0;
        const int64_t level = v[0];
        for (int i = 0; i < 7; ++i) g_GuildLevelValue[i][level] = static_cast<int32_t>(v[1 + i]);
        g_GuildLevelPairA[level][0] = static_cast<int32_t>(v[8]);
        g_GuildLevelPairA[level][1] = static_cast<int32_t>(v[9]);
        g_GuildLevelPairB[level][0] = static_cast<int32_t>(v[10]);
        g_GuildLevelPairB[level][1] = static_cast<int32_t>(v[11]);
        ++rows;
    }
    return 1;
}

int BASE_LoadStrongBoxEvent(const char* path) {
    Source source(path, 1024);
    if (!source.IsOpen()) return 0;
    std::string line;
    source.Next(line);
    while (source.Next(line)) {
        int64_t v[4];
        if (ReadNumbers(line, v, 4) < 4) continue;
        if (!InRange(v[1], 0, kStrongBoxEventCount - 1)) return 0;
        g_StrongBoxEvent[v[1]][0] = static_cast<int32_t>(v[2]);
        g_StrongBoxEvent[v[1]][1] = static_cast<int32_t>(v[3]);
    }
    return 1;
}

// Fills up to four slots and then requires their chances to add up to 100, as in 40 + 30 + 20 +
// 10. The sum runs over the whole table, so a slot the file leaves out still counts with the value
// it holds.
int BASE_LoadRewardTouch() {
    Source source("RewardTouch.csv", 1024);
    if (!source.IsOpen()) return 0;
    std::string line;
    while (source.Next(line)) {
        int64_t v[3];
        if (ReadNumbers(line, v, 3) < 3) continue;
        if (!InRange(v[0], 0, 3) || !InRange(v[1], 1, 25999)) return 0;
        g_RewardTouch[v[0]].sItemId = static_cast<int16_t>(v[1]);
        g_RewardTouch[v[0]].sChance = static_cast<int16_t>(v[2]);
    }
    int total = 0;
    for (const RewardTouchSlot& slot : g_RewardTouch) total += slot.sChance;
    if (total != 100) {
        Box("Reward Touch Rate Fail", "Error");
        return 0;
    }
    return 1;
}

int BASE_LoadSkillDamage() {
    Source source("SkillDamage.csv", 1024);
    if (!source.IsOpen()) return 0;
    std::string line;
    source.Next(line);
    for (int rows = 0; rows < 6 && source.Next(line);) {
        int64_t v[6];
        if (ReadNumbers(line, v, 6) < 6) continue;
        // Tens give the family, so 37 goes to family 3, and so would 31; the later row wins.
        const int64_t family = v[0] / 10;
        // v[0] is tested by itself because division rounds towards zero: -5 / 10 is 0 and would
        // pass the family test.
        if (!InRange(v[0], 0, 59) || !InRange(family, 0, 5)) return 0;
        for (int i = 0; i < 5; ++i) g_SkillDamage[family][i] = static_cast<int32_t>(v[1 + i]);
        ++rows;
    }
    return 1;
}

int BASE_LoadReliqueStableTime(const char* path) {
    Source source(path, 1024);
    if (!source.IsOpen()) return 0;
    std::string line;
    // The rows have no index column; their order in the file decides the slot, and skipped lines
    // do not count.
    for (int rows = 0; rows < 5 && source.Next(line);) {
        if (line.empty() || line[0] == '/') continue;
        int64_t v[2];
        if (ReadNumbers(line, v, 2) < 2) continue;
        g_ReliqueStableTime[rows][0] = static_cast<int32_t>(v[0]);
        g_ReliqueStableTime[rows][1] = static_cast<int32_t>(v[1]);
        ++rows;
    }
    return 1;
}

int BASE_LoadReliqueList(const char* path) {
    Source source(path, 1024);
    if (!source.IsOpen()) return 0;
    std::string line;
    source.Next(line);
    // Unlike the loaders that count stored rows, this bound counts lines, short ones included.
    for (int lines = 0; lines < kReliqueListCount && source.Next(line); ++lines) {
        int64_t v[23];
        if (ReadNumbers(line, v, 23) < 23) continue;
        if (!InRange(v[0], 1, kReliqueListCount - 1)) return 0;
        ReliqueListEntry& entry = g_ReliqueList[v[0]];
        for (int i = 0; i < 15; ++i) entry.sValue[i] = static_cast<int16_t>(v[1 + i]);
        for (int i = 0; i < 7; ++i) entry.byValue[i] = static_cast<uint8_t>(v[16 + i]);
    }
    return 1;
}

int BASE_LoadReliqueUpgradeRate(const char* path) {
    Source source(path, 1024);
    if (!source.IsOpen()) return 0;
    std::string line;
    source.Next(line);
    while (source.Next(line)) {
        int64_t v[6];
        if (ReadNumbers(line, v, 6) < 6) continue;
        if (!InRange(v[0], 1, 3)) return 0;
        // The sixth column is a marker that has to be -99; a row with a column too many before it
        // normally puts another number here and is refused.
        if (v[5] != -99) {
            Box("ReliqueUpgradeRate : iCheckValue is wrong", "Error");
            return 0;
        }
        for (int i = 0; i < 4; ++i) g_ReliqueUpgradeRate[v[0] - 1][i] = static_cast<uint32_t>(v[1 + i]);
    }
    return 1;
}

int BASE_LoadRareMaterialPosition(const char* path) {
    Source source(path, 1024);
    if (!source.IsOpen()) return 0;
    std::string line;
    source.Next(line);
    while (source.Next(line)) {
        int64_t v[21];
        if (ReadNumbers(line, v, 21) < 21) continue;
        if (!InRange(v[0], 0, 99)) return 0;
        for (int i = 0; i < 10; ++i) {
            // Pair i lies at columns 1 + 2i and 2 + 2i: the last pair, i = 9, takes 19 and 20 of
            // the 21.
            g_RareMaterialPosition[v[0]][i][0] = static_cast<int16_t>(v[1 + 2 * i]);
            g_RareMaterialPosition[v[0]][i][1] = static_cast<int16_t>(v[2 + 2 * i]);
        }
    }
    return 1;
}

int BASE_LoadRareMaterialRate() {
    Source source("RareMaterialRate.csv", 1024);
    if (!source.IsOpen()) source = Source("../../RareMaterialRate.csv", 1024);
    if (!source.IsOpen()) return 0;
    std::string line;
    source.Next(line);
    while (source.Next(line)) {
        int64_t v[23];
        if (ReadNumbers(line, v, 23) < 23) continue;
        if (!InRange(v[0], 0, 6) || !InRange(v[1], 0, 4) || !InRange(v[2], 0, 99)) return 0;
        for (int i = 0; i < 10; ++i) {
            g_RareMaterialRate[v[0]][v[1]][v[2]][i][0] = static_cast<int16_t>(v[3 + 2 * i]);
            g_RareMaterialRate[v[0]][v[1]][v[2]][i][1] = static_cast<int16_t>(v[4 + 2 * i]);
        }
    }
    return 1;
}

// A line such as #5 starts group 5 at row 0, and the digit lines after it fill its 16 rows. Digit
// lines before the first # go to group 0.
int BASE_LoadGateMobGrid() {
    Source source("UI/GateMobGrid.csv", 1024);
    if (!source.IsOpen()) return 0;
    std::string line;
    int group = 0;
    int row = 0;
    for (int lines = 0; lines < 2048 && source.Next(line); ++lines) {
        if (!line.empty() && line[0] == '#') {
            int64_t n = 0;
            if (ReadNumbers(std::string_view(line).substr(1), &n, 1) < 1 || !InRange(n, 0, 63)) return 0;
            group = static_cast<int>(n);
            row = 0;
            continue;
        }
        if (line.empty() || !IsDigit(line[0])) continue;
        int64_t v[16] = {};
        // The count is not needed: columns missing from a short line stay 0 from the initializer.
        ReadNumbers(line, v, 16);
        for (int i = 0; i < 16; ++i) g_GateMobGrid[group][row][i] = static_cast<int16_t>(v[i]);
        // After row 15 the next line goes to row 0 again, which keeps the index inside the grid; a
        // seventeenth line replaces the first.
        row = (row + 1) % 16;
    }
    return 1;
}

int BASE_LoadPackItem() {
    // The larger bound lets a row of 61 columns come in as one line; a longer line would be split
    // into pieces.
    Source source("PackItem.csv", 4096);
    if (!source.IsOpen()) return 0;
    std::string line;
    source.Next(line);
    while (source.Next(line)) {
        int64_t v[61];
        if (ReadNumbers(line, v, 61) < 61) continue;
        if (!InRange(v[0], 1, kPackItemCount - 1)) return 0;
        PackItemRecord record{};
        for (int i = 0; i < 15; ++i) {
            const int64_t* e = &v[1 + 4 * i];
            // An item and its count go together: both 0 marks an unused place, while item 0 with
            // count 3, or an item with count 0, ends the load.
            if (!InRange(e[0], 0, 25999) || (e[0] != 0) != (e[1] != 0)) return 0;
            record.sItemId[i] = static_cast<int16_t>(e[0]);
            record.sCount[i] = static_cast<int16_t>(e[1]);
            record.byValue[i][0] = static_cast<uint8_t>(e[2]);
            record.byValue[i][1] = static_cast<uint8_t>(e[3]);
        }
        // The record is built aside and copied once its 15 places have passed, so a refused row
        // leaves the former record whole.
        g_PackItem[v[0]] = record;
    }
    return 1;
}

int BASE_LoadRandItem() {
    Source source("RandItem.csv", 4096);
    if (!source.IsOpen()) return 0;
    std::string line;
    source.Next(line);
    while (source.Next(line)) {
        int64_t v[91];
        if (ReadNumbers(line, v, 91) < 91) continue;
        if (!InRange(v[0], 1, kRandItemCount - 1)) return 0;
        RandItemRecord record{};
        // 64 bits hold the sum of 15 chances of 32 bits each without overflow.
        int64_t total = 0;
        for (int i = 0; i < 15; ++i) {
            const int64_t* e = &v[1 + 6 * i];
            if (!InRange(e[0], 0, 25999)) return 0;
            record.sItemId[i] = static_cast<int16_t>(e[0]);
            record.nChance[i] = static_cast<int32_t>(e[1]);
            record.sValueA[i] = static_cast<int16_t>(e[2]);
            record.sValueB[i] = static_cast<int16_t>(e[3]);
            record.byValueA[i] = static_cast<uint8_t>(e[4]);
            record.byValueB[i] = static_cast<uint8_t>(e[5]);
            total += e[1];
        }
        // The chances may add up to less than 10000 but not to more: 6000 + 3000 passes, 6000 +
        // 5000 does not.
        if (total > 10000) return 0;
        g_RandItem[v[0]] = record;
    }
    return 1;
}

int BASE_LoadPremiumEvent() {
    Source source("PremiumEvent.csv", 1024);
    if (!source.IsOpen()) return 0;
    std::string line;
    while (source.Next(line)) {
        if (line.empty() || line[0] == ' ' || line[0] == '/') continue;
        int64_t v[7];
        if (ReadNumbers(line, v, 7) < 7) continue;
        // Here a bad index skips the row instead of ending the load.
        if (!InRange(v[0], 0, kPremiumEventCount - 1)) continue;
        g_PremiumEvent[v[0]][0] = static_cast<int32_t>(v[2]);
        g_PremiumEvent[v[0]][1] = static_cast<int32_t>(v[4]);
        g_PremiumEvent[v[0]][2] = static_cast<int32_t>(v[6]);
    }
    return 1;
}

namespace {

bool IsCouponCode(const std::string& code) {
    // With at most 11 letters the code and a closing zero fit the 12 bytes of a g_CouponList
    // entry.
    if (code.empty() || code.size() > 11) return false;
    for (char c : code)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

}  // namespace

// Loads the coupon codes and then the shop entries that refer to them by number. A failure in the
// first part leaves the shop table untouched.
int BASE_LoadCouponShop() {
    {
        Source source("CouponList.csv", 1024);
        if (!source.IsOpen()) {
            Box("Can't open CouponList.csv", "Warning");
            return 0;
        }
        std::string line;
        while (source.Next(line)) {
            if (line.empty() || line[0] == ' ' || line[0] == '/') continue;
            int64_t number = 0;
            size_t end = 0;
            if (ReadNumbers(line, &number, 1, &end) < 1 || !InRange(number, 1, kCouponCount)) return 0;
            const std::string code = server_sources::Token(line, end);
            if (!IsCouponCode(code)) return 0;
            // Clearing first leaves the zero after the copied letters and removes the rest of a
            // longer earlier code.
            std::memset(g_CouponList[number - 1], 0, sizeof(g_CouponList[0]));
            std::memcpy(g_CouponList[number - 1], code.data(), code.size());
        }
    }
    Source source("PuzzleShop.csv", 1024);
    if (!source.IsOpen()) {
        Box("Can't open PuzzleShop.csv", "Warning");
        return 0;
    }
    g_nPuzzleShopCount = 0;
    std::string line;
    while (source.Next(line)) {
        // The first column may be negative, so a minus sign also starts a data row.
        if (line.empty() || !(IsDigit(line[0]) || line[0] == '-')) continue;
        int64_t v[4];
        if (ReadNumbers(line, v, 4) < 4) return 0;
        if (!InRange(v[1], 1, 25999) || !InRange(v[2], 1, kCouponCount) || !InRange(v[3], 1, 249)) return 0;
        if (g_nPuzzleShopCount >= kPuzzleShopCount) return 0;
        PuzzleShopEntry& entry = g_PuzzleShopEntry[g_nPuzzleShopCount++];
        entry.sValue = static_cast<int16_t>(v[0]);
        entry.sItemId = static_cast<int16_t>(v[1]);
        // The file counts coupons from 1 and g_CouponList from 0: coupon 5 is stored as 4.
        entry.sCoupon = static_cast<int16_t>(v[2] - 1);
        entry.sPrice = static_cast<int16_t>(v[3]);
    }
    return 1;
}

// Groups the catches by map and zone, then checks the pick rates once the file is read. The tables
// are cleared after the open, so a missing file keeps the former ones.
int BASE_LoadFishing() {
    Source source("Fishing.csv", 1024);
    if (!source.IsOpen()) {
        Box("Can Not open Fishing.csv", "Error");
        return 0;
    }
    std::memset(g_Fishing, 0, sizeof(g_Fishing));
    std::memset(g_nFishingCount, 0, sizeof(g_nFishingCount));
    auto fail = [](const char* text) {
        Box(text, "Fishing.csv");
        return 0;
    };
    std::string line;
    source.Next(line);
    while (source.Next(line)) {
        int64_t v[9];
        size_t end = 0;
        if (ReadNumbers(line, v, 9, &end) < 9) continue;
        const std::string name = server_sources::Token(line, end);
        int64_t check = 0;
        // The marker -99 after the name shows that the columns are in step: a blank inside the
        // name, or no name at all, leaves other text here and the row is refused. The min keeps
        // substr within the line, past which it would throw.
        if (ReadNumbers(std::string_view(line).substr(std::min(end, line.size())), &check, 1) < 1 ||
            check != -99)
            return fail("CheckValue Fail!");
        // Rows for map 0 are dropped, but only after their marker was checked.
        if (v[0] == 0) continue;
        if (!InRange(v[0], 1, kFishingMapCount - 1)) return fail("MapIdx Fail!");
        if (!InRange(v[1], 0, kFishingZoneCount - 1)) return fail("FishingZone Fail!");
        if (!InRange(v[3], 1, 100)) return fail("SuccessRate Fail!");
        if (!InRange(v[4], 0, 800)) return fail("LimitPoint Fail!");
        if (!InRange(v[6], 1, 100)) return fail("GiveRate Fail!");
        if (!InRange(v[7], 1, 25999)) return fail("ItemIdx Fail!");
        int& count = g_nFishingCount[v[0]][v[1]];
        if (count >= kFishingCatchCount) return fail("Full Index Fail!");
        FishingCatch& c = g_Fishing[v[0]][v[1]][count++];
        c = FishingCatch{};
        c.sPickRate = static_cast<int16_t>(v[2]);
        c.bySuccessRate = static_cast<uint8_t>(v[3]);
        c.sLimitPoint = static_cast<int16_t>(v[4]);
        c.sValue6 = static_cast<int16_t>(v[5]);
        c.byGiveRate = static_cast<uint8_t>(v[6]);
        c.sItemId = static_cast<int16_t>(v[7]);
        c.sValue9 = static_cast<int16_t>(v[8]);
    }
    for (int map = 0; map < kFishingMapCount; ++map) {
        for (int zone = 0; zone < kFishingZoneCount; ++zone) {
            int total = 0;
            for (int i = 0; i < g_nFishingCount[map][zone]; ++i) total += g_Fishing[map][zone][i].sPickRate;
            // The rates of a zone have to add up to 1000, as in 600 + 300 + 100; a zone with a sum
            // of 0, such as an empty one, passes.
            if (total > 0 && total != 1000) {
                char text[128];
                std::snprintf(text, sizeof(text), "PickRate Fail - Map:%d, Zone:%d, Total:%d", map, zone,
                              total);
                return fail(text);
            }
        }
    }
    return 1;
}
