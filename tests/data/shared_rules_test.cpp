// Quest rewards, taxes, discounts, the edition's local time, the message size rule, bit sets,
// monster names and mounts; and the routines nothing in the client calls (unique ids, day numbers,
// random helpers, list helpers, numbered messages, file stamps and three server-side sources).
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/quest_record.h"
#include "data/shared_rules.h"
#include "rules_fixture.h"
#include "support/fakes.h"
#include "support/temp_folder.h"

namespace {

// Adds a private quest table to the cleared rule tables. The global quest pointer refers to it
// only while a test runs.
class SharedRulesTest : public RulesTest {
protected:
    // saved_quests_ is declared before quests_ and takes the old pointer before the body replaces
    // it. The trailing brackets of the new expression zero all records.
    SharedRulesTest() : saved_quests_(g_pQuestTable), quests_(new QuestRecord[kQuestRecordCount]()) {
        g_pQuestTable = quests_.get();
    }
    // Runs before quests_ is released, so the global never points at freed memory.
    ~SharedRulesTest() override { g_pQuestTable = saved_quests_; }

    // Fills reward slot k of a quest. For kind 60 the tests use value and value2 as the lowest and
    // highest next level, and value3 as a percentage.
    QuestEntry& Reward(int quest, int k, int kind, int64_t value, int value2 = 0, int value3 = 0) {
        QuestEntry& entry = quests_[quest].Reward[k];
        entry.nKind = kind;
        entry.llValue = value;
        entry.nValue2 = value2;
        entry.nValue3 = value3;
        return entry;
    }

private:
    QuestRecord* saved_quests_;
    std::unique_ptr<QuestRecord[]> quests_;
};

TEST_F(SharedRulesTest, QuestRewards) {
    // With level * level * 100 the step from level 9 to 10 is 10000 - 8100 = 1900. Quest 1 adds
    // half of it to its fixed 1000, so 1950 is expected.
    for (int level = 0; level <= 100; ++level) g_ExpTable[level] = int64_t{level} * level * 100;
    Reward(1, 0, 15, 7000000000);
    Reward(1, 1, 14, 1000);
    Reward(1, 2, 60, 10, 20, 50);
    Reward(1, 3, 14, 5);            // only the first experience entry counts
    Reward(2, 0, 14, 0x100000064);  // the low 32 bits: 100
    Reward(2, 1, 60, 1, -1, 10);    // no upper bound
    Reward(3, 0, 60, 1, -1, 100);
    struct Case {
        int quest;
        int level;
        uint32_t exp;
    };
    const Case cases[] = {
        {1, 9, 1000 + (10000 - 8100) / 2},  // next level 10 lies in 10..20
        {1, 8, 1000},                       // next level 9 is below 10
        {1, 19, 1000 + (40000 - 36100) / 2},
        {1, 20, 1000},  // next level 21 is above 20
        {1, 0, 1000},
        {1, -5, 1000},
        {2, 99, 100 + (1000000 - 980100) / 10},
        {2, 100, 100},  // the table ends at level 100
        {3, 50, (260100 - 250000)},
        {4, 50, 0},
        {7168, 5, 0},
        {-1, 5, 0},
    };
    // The level bounds are compared with level + 1, which is why level 9 already earns the share
    // from 10 and level 20 no longer does. Quest numbers -1 and 7168 lie outside the table and
    // give 0.
    for (const Case& c : cases)
        EXPECT_EQ(BASE_GetQuestExpReward(c.quest, c.level), c.exp) << c.quest << " " << c.level;
    // Money comes back in 64 bits, whereas experience is cut to 32.
    EXPECT_EQ(BASE_GetQuestMoneyReward(1), 7000000000);
    EXPECT_EQ(BASE_GetQuestMoneyReward(2), 0);
    EXPECT_EQ(BASE_GetQuestMoneyReward(7168), 0);
}

TEST_F(SharedRulesTest, TaxesAndDiscounts) {
    character->cNation = 2;
    struct TaxCase {
        int price;
        int nation;
        int channel;
        int64_t tax;
        int tax32;
        int rate;
    };
    // Own-nation rate 5, other-nation rate 20; channel 16 always 15.
    const TaxCase taxes[] = {
        {1000, 2, 3, 50, 50, 5},
        {1000, 1, 3, 200, 200, 20},
        {1000, 2, 16, 150, 150, 15},
        {199, 1, 3, 39, 39, 20},
        {2000000000, 1, 3, 400000000, static_cast<int32_t>(2000000000u * 20u) / 100, 20},
        {0, 2, 3, -1, 0, 5},
        {-10, 2, 3, -1, -1, -7},
    };
    for (const TaxCase& c : taxes) {
        // -7 is no possible rate here, so finding it afterwards proves that the function left the
        // output alone. It is set again before the second call.
        int rate = -7;
        // Works in 64 bits and drops fractions: 199 at 20 percent is 39.8 and gives 39. A price
        // below 1 returns -1 and leaves the rate unwritten.
        EXPECT_EQ(BASE_CalcTax(character.get(), c.price, c.nation, 5, 20, &rate, c.channel), c.tax)
            << c.price;
        EXPECT_EQ(rate, c.price < 1 ? -7 : c.rate) << c.price;
        rate = -7;
        // Multiplies in 32 bits, so 2000000000 * 20 wraps to 1345294336 and the tax becomes
        // 13452943. Unlike the 64-bit form, price 0 returns 0 and does write the rate.
        EXPECT_EQ(BASE_CalcTax32(character.get(), c.price, c.nation, 5, 20, &rate, c.channel), c.tax32)
            << c.price;
        EXPECT_EQ(rate, c.rate) << c.price;
    }
    // The rate output is optional.
    EXPECT_EQ(BASE_CalcTax(character.get(), 100, 2, 5, 20, nullptr, 0), 5);

    struct DiscountCase {
        int edition;
        int price;
        int percent;
        int result;
    };
    const DiscountCase discounts[] = {
        {0, 1000, 13, 870}, {1, 1000, 13, 900},  {1, 1000, 15, 800}, {1, 1049, 0, 1049},
        {0, 1000, 0, 1000}, {0, 1000, -5, 1000}, {0, 999, 10, 900},  {1, 149, 1, 100},
    };
    for (const DiscountCase& c : discounts) {
        g_nEdition = c.edition;
        // Edition 1 gives whole hundreds: 1000 less 13 percent is 870 and becomes 900, while less
        // 15 percent is 850 and becomes 800. A percentage of 0 skips the rounding, so 1049 stays,
        // and a negative one leaves the price unchanged.
        EXPECT_EQ(BASE_ApplyDiscount(c.price, c.percent), c.result)
            << c.edition << " " << c.price << " " << c.percent;
    }
}

// Months count from 0, so 10 is November. The shift of edition 8 must carry through every field:
// second 0 falls on 31 December 1969, and 3:00 on 1 March 2000 falls back to 23:00 on the leap
// day, which is day 59 of the year.
TEST_F(SharedRulesTest, EditionLocalTime) {
    struct Case {
        int edition;
        int64_t seconds;
        int year;
        int month;
        int day;
        int hour;
        int weekday;
        int yday;
    };
    // Tests run in UTC: every edition but 8 shows UTC, edition 8 four hours behind it.
    const Case cases[] = {
        {0, 1700000000, 2023, 10, 14, 22, 2, 317},
        {8, 1700000000, 2023, 10, 14, 18, 2, 317},
        {8, 0, 1969, 11, 31, 20, 3, 364},
        {8, 951868800 + 3 * 3600, 2000, 1, 29, 23, 2, 59},
    };
    for (const Case& c : cases) {
        g_nEdition = c.edition;
        const std::tm fields = EditionLocalTime(&c.seconds);
        EXPECT_EQ(fields.tm_year + 1900, c.year) << c.seconds;
        EXPECT_EQ(fields.tm_mon, c.month) << c.seconds;
        EXPECT_EQ(fields.tm_mday, c.day) << c.seconds;
        EXPECT_EQ(fields.tm_hour, c.hour) << c.seconds;
        EXPECT_EQ(fields.tm_wday, c.weekday) << c.seconds;
        EXPECT_EQ(fields.tm_yday, c.yday) << c.seconds;
    }
    // 1700000000 is 22:13:20, so adding 5:07 gives minute 18 and second 27. The whole-hour shift
    // leaves both alone.
    const int64_t seconds = 1700000000 + 5 * 60 + 7;
    g_nEdition = 8;
    EXPECT_EQ(EditionLocalTime(&seconds).tm_min, 18);
    EXPECT_EQ(EditionLocalTime(&seconds).tm_sec, 27);
    const int64_t far = INT64_MAX;
    EXPECT_EQ(EditionLocalTime(&far).tm_year + 1900, 9999) << "kept inside the calendar";
    // A null time gives a zeroed result; day 0 of a month cannot come from a real date.
    EXPECT_EQ(EditionLocalTime(nullptr).tm_mday, 0);
}

// A result of 0 accepts the size and 2 refuses it. Accepted sizes are multiples of four from 12 up
// to 19996: 14 fails on the multiple, 20000 and 65532 on the upper end.
TEST_F(SharedRulesTest, MessageSizeRule) {
    struct Case {
        int size;
        int result;
    };
    for (Case c :
         {Case{12, 0}, {16, 0}, {19996, 0}, {11, 2}, {14, 2}, {19999, 2}, {20000, 2}, {0, 2}, {65532, 2}}) {
        // The size stands in the first two bytes, low byte first: 19996 is stored as 0x1C, 0x4E.
        // Only 12 bytes exist whatever size is claimed, so the check must not read the claimed
        // length.
        uint8_t message[12] = {static_cast<uint8_t>(c.size), static_cast<uint8_t>(c.size >> 8)};
        EXPECT_EQ(BASE_CheckPacketSize(message), c.result) << c.size;
    }
    EXPECT_EQ(BASE_CheckPacketSize(nullptr), 0);
}

TEST_F(SharedRulesTest, BitSets) {
    uint8_t bits[3] = {};
    BASE_SetBit(bits, 0);
    BASE_SetBit(bits, 9);
    // Bit 23 is the top bit of the last byte: 23 / 8 = 2 and 23 % 8 = 7, hence 0x80.
    BASE_SetBit(bits, 23);
    EXPECT_EQ(bits[0], 0x01);
    EXPECT_EQ(bits[1], 0x02);
    EXPECT_EQ(bits[2], 0x80);
    EXPECT_EQ(BASE_TestBit(bits, 9), 1);
    EXPECT_EQ(BASE_TestBit(bits, 8), 0);
    BASE_ClearBit(bits, 9);
    EXPECT_EQ(BASE_TestBit(bits, 9), 0);
    EXPECT_EQ(bits[1], 0);
    // A negative index would address memory before the array. After the call the bit must still
    // read as 0.
    BASE_SetBit(bits, -1);
    EXPECT_EQ(BASE_TestBit(bits, -1), 0);
}

TEST_F(SharedRulesTest, MonsterNamesAndMounts) {
    std::strcpy(g_szMonsterName[5], "Wolf");
    std::strcpy(g_szMonsterName[9], "Wolf");
    std::strcpy(g_szMonsterName[4094], "Bear");
    std::strcpy(g_szMonsterName[4095], "Bear");
    std::strcpy(g_szMonsterName[7], "Wolves");
    EXPECT_STREQ(BASE_GetMobName(5), "Wolf");
    EXPECT_EQ(BASE_GetMobName(4096), nullptr);
    EXPECT_EQ(BASE_GetMobName(-1), nullptr);
    struct Case {
        int after;
        const char* name;
        int next;
    };
    const Case cases[] = {{-1, "Wolf", 5},      {5, "Wolf", 9},     {9, "Wolf", -1},  {4094, "Bear", 4095},
                          {4093, "Bear", 4094}, {4095, "Bear", -1}, {-2, "Wolf", -1}, {-1, "", -1},
                          {-1, "Wol", -1},      {-1, nullptr, -1}};
    // The search starts at the entry after the given one, so -1 begins at entry 0 and 4095 has
    // nothing left. Names must match whole: "Wol" finds neither Wolf nor Wolves, and an empty name
    // does not match the many empty slots.
    for (const Case& c : cases) EXPECT_EQ(BASE_FindNextMobName(c.after, c.name), c.next) << c.after;
    EXPECT_EQ(BASE_FindMobNameIndex("Bear"), 4094);
    EXPECT_EQ(BASE_FindMobNameIndex(nullptr), -1);

    g_Mount[3].nItemId = 7777;
    g_Mount[399].nItemId = 8888;
    EXPECT_EQ(BASE_FindMountIndex(7777), 3);
    EXPECT_EQ(BASE_FindMountIndex(8888), 399);
    EXPECT_EQ(BASE_FindMountIndex(9999), -1);
}

// Adds a temporary program folder and a recorder for message boxes. The unique id, the numbered
// messages and the quest and penalty tables used below are not cleared by RulesTest, so the tests
// do that themselves.
class SharedToolsTest : public RulesTest {
protected:
    test_support::TempProgramFolder folder;
    test_support::RecordingMessageBox boxes;
};

TEST_F(SharedToolsTest, UniqueIdCounter) {
    const uint32_t high = 5u << 27;
    struct Step {
        uint32_t returned;
        const char* file;  // what UniqueID.txt holds afterwards ("" when not written yet)
    };
    // The upper five bits identify the origin and the lower 27 hold the count; here 5 << 27 is
    // 671088640.
    g_dwUniqueID = high | 2;
    const Step steps[] = {
        {high | 2, ""},             // counts to 3: not written
        {high | 3, "671088644\n"},  // 4, a multiple of 4: written
        {high | 4, "671088644\n"},
    };
    for (const Step& step : steps) {
        // The call returns the number held before it advances, and the file receives the number
        // after advancing.
        EXPECT_EQ(BASE_NewUniqueID(), step.returned);
        EXPECT_EQ(folder.Exists("UniqueID.txt") ? folder.ReadText("UniqueID.txt") : "", step.file);
    }
    // Past 130000000 the count restarts at 1. The file is written at once, although 1 is not a
    // multiple of 4.
    g_dwUniqueID = high | 130000000;
    EXPECT_EQ(BASE_NewUniqueID(), high | 130000000);
    EXPECT_EQ(g_dwUniqueID, high | 1) << "the count starts again, the high bits stay";
    EXPECT_EQ(folder.ReadText("UniqueID.txt"), std::to_string(high | 1) + "\n");
    g_dwUniqueID = 0xFFFFFFFF;
    EXPECT_EQ(BASE_NewUniqueID(), 0xFFFFFFFFu);
    EXPECT_EQ(g_dwUniqueID, 0xF8000001u) << "no carry into the high bits";

    std::filesystem::remove(folder.Path() / "UniqueID.txt");
    // A folder under the file's name makes opening it for writing fail.
    std::filesystem::create_directory(folder.Path() / "UniqueID.txt");
    EXPECT_EQ(BASE_SaveUniqueID(), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "UniqueID.txt File open(wt) error!");
    EXPECT_EQ(boxes.shown[0].caption, "Error");
    g_dwUniqueID = 0;
}

TEST_F(SharedToolsTest, ClockAndRandomHelpers) {
    test_support::FakeClock clock(1000, 1700000000);
    EXPECT_EQ(BASE_GetDayNumber(), 19675);
    // 19675 whole days are 1699920000 seconds, which leaves 80000; the expected result is three
    // below that.
    EXPECT_EQ(BASE_GetSecondsOfDay(), 80000 - 3);

    struct RangeCase {
        int a;
        int b;
        int rand;
        int value;
    };
    // The random number is reduced by the size of the range: 7 % 5 = 2 gives 5 + 2 = 7. When the
    // upper end is below the lower one the first argument comes back. The last range spans 2^32
    // values, one more than 32 bits can count.
    const RangeCase ranges[] = {
        {5, 9, 7, 7}, {5, 9, 4, 9}, {5, 5, 3, 5}, {9, 5, 3, 9}, {INT_MIN, INT_MAX, 3, INT_MIN + 3}};
    for (const RangeCase& c : ranges) {
        test_support::ScriptedRand rand({c.rand});
        EXPECT_EQ(BASE_RandomRange(c.a, c.b), c.value) << c.a << " " << c.b;
    }
    test_support::ScriptedRand rand({1, 3, 0, 2});
    int indices[4] = {9, 9, 9, 9};
    BASE_ShuffleIndices(indices, 4);
    // The order that swapping slot i with the i-th random number gives from 0 1 2 3: first 1 0 2
    // 3, then 1 3 2 0, then 2 3 1 0, and at last 2 3 0 1. The nines are overwritten beforehand.
    EXPECT_EQ(std::vector<int>(indices, indices + 4), (std::vector<int>{2, 3, 0, 1}));
    BASE_ShuffleIndices(indices, 0);
}

TEST_F(SharedToolsTest, ListAndNumberHelpers) {
    const int list[4] = {4, 0, 7, 0};
    const int full[2] = {1, 2};
    int free_index = 99;
    // A hit leaves free_index alone, even though a zero slot lies before the 7. Only a miss
    // reports the first zero slot, or -1 when there is none.
    EXPECT_EQ(BASE_FindInIntList(7, list, 4, &free_index), 1);
    EXPECT_EQ(free_index, 99);
    EXPECT_EQ(BASE_FindInIntList(5, list, 4, &free_index), 0);
    EXPECT_EQ(free_index, 1);
    EXPECT_EQ(BASE_FindInIntList(5, full, 2, &free_index), 0);
    EXPECT_EQ(free_index, -1);

    struct DigitCase {
        int value;
        int digits;
    };
    for (DigitCase c : {DigitCase{0, 1}, {9, 1}, {10, 2}, {99999, 5}, {INT_MAX, 10}, {-1, 0}, {INT_MIN, 0}})
        EXPECT_EQ(BASE_CountDigits(c.value), c.digits) << c.value;

    std::strcpy(g_szImpleMessage[3], "hello");
    std::memset(g_szImpleMessage[9], 'y', 128);  // fills its slot
    // Returns the index plus 1, so that 0 can mean not found.
    EXPECT_EQ(BASE_FindImpleMessage("hello"), 4);
    // This message fills its 128 bytes without a terminator, so the comparison must stop at the
    // slot's end.
    EXPECT_EQ(BASE_FindImpleMessage(std::string(128, 'y').c_str()), 10);
    EXPECT_EQ(BASE_FindImpleMessage(""), 0);
    EXPECT_EQ(BASE_FindImpleMessage("hell"), 0);
    EXPECT_EQ(BASE_FindImpleMessage(nullptr), 0);
    std::memset(g_szImpleMessage, 0, sizeof(g_szImpleMessage));
}

TEST_F(SharedToolsTest, FileStamps) {
    folder.Write("Data/stamp.bin", std::vector<uint8_t>{1, 2, 3});
    const auto path = folder.Path() / "Data/stamp.bin";
    const auto when =
        std::chrono::file_clock::from_sys(std::chrono::sys_seconds{std::chrono::seconds{1600000000}});
    std::filesystem::last_write_time(path, when);
    FileStampSlot table[3] = {};
    // Slots are numbered from 1, so 2 fills table[1]. The name differs from the real path in case
    // and separator and must still be found.
    EXPECT_EQ(BASE_ReadFileStamp(table, 3, 2, "data\\STAMP.bin"), 1);
    EXPECT_EQ(table[1].dwSize, 3u);
    EXPECT_EQ(table[1].llModified, 1600000000);
    EXPECT_EQ(table[1].dwStamp, (0u * 1 + 1 * 2 + 2 * 3) << 16 | (1 + 2 + 3));
    EXPECT_EQ(table[0].dwSize, 0u);

    // Long enough for both sums to pass 16 bits. The upper half of the stamp weights each byte by
    // its offset, the lower half adds the bytes, and both wrap at 65536, as the loop below
    // repeats.
    std::vector<uint8_t> big(70000, 0xFF);
    folder.Write("big.bin", big);
    EXPECT_EQ(BASE_ReadFileStamp(table, 3, 3, "big.bin"), 1);
    uint32_t weighted = 0;
    uint32_t plain = 0;
    for (uint32_t i = 0; i < big.size(); ++i) {
        weighted = (weighted + 0xFF * i) & 0xFFFF;
        plain = (plain + 0xFF) & 0xFFFF;
    }
    EXPECT_EQ(table[2].dwStamp, weighted << 16 | plain);

    EXPECT_EQ(BASE_ReadFileStamp(table, 3, 0, "big.bin"), 0);
    EXPECT_EQ(BASE_ReadFileStamp(table, 3, 4, "big.bin"), 0);
    EXPECT_EQ(BASE_ReadFileStamp(table, 3, 1, "missing.bin"), 0);
    // Neither a slot number out of range nor a missing file may write to the table.
    EXPECT_EQ(table[0].dwSize, 0u);
}

TEST_F(SharedToolsTest, KarenaQuestSource) {
    ClearTable(g_KarenaQuest);
    folder.WriteText("KarenaQuest.csv",
                     "/type,a,b,c,d,e,f\n 1,1,1,1,1,1,1\n10,1,2,3,4,5,-6\n\n3,7,7,7,7,7,7\n");
    EXPECT_EQ(BASE_ReadKarenaQuestCsv(), 1);
    EXPECT_EQ(g_KarenaQuest[10].nValue[5], -6);
    EXPECT_EQ(g_KarenaQuest[3].nValue[0], 7);
    EXPECT_EQ(g_KarenaQuest[1].nValue[0], 0) << "a line beginning with a blank is skipped";
    EXPECT_TRUE(boxes.shown.empty());

    folder.WriteText("KarenaQuest.csv", "11,1,2,3,4,5,6\n");
    EXPECT_EQ(BASE_ReadKarenaQuestCsv(), 0);
    // A row with too few values fails without a box, which is why only two boxes are expected at
    // the end.
    folder.WriteText("KarenaQuest.csv", "2,1,2\n");
    EXPECT_EQ(BASE_ReadKarenaQuestCsv(), 0);
    std::filesystem::remove(folder.Path() / "KarenaQuest.csv");
    EXPECT_EQ(BASE_ReadKarenaQuestCsv(), 0);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, "KarenaQuest.csv nType error");
    EXPECT_EQ(boxes.shown[1].text, "Can't open KarenaQuest.csv");
    EXPECT_EQ(boxes.shown[1].caption, "Warning");
}

TEST_F(SharedToolsTest, ChaosPenaltySources) {
    ClearTable(g_ChaosPenalty);
    ClearTable(g_ChaosPenaltyNew);
    // The fourteen values split into three for nValue, five for sValue and six for nLast. 40000
    // does not fit 16 signed bits and is stored as -25536.
    std::string source = "heading\n8,1,2,3,40000,5,6,7,8,9,10,11,12,13,-14\n";
    for (int i = 0; i < 9; ++i) source += "0,1,1,1,1,1,1,1,1,1,1,1,1,1,1\n";
    source += "1,9,9,9,9,9,9,9,9,9,9,9,9,9,9\n";  // a tenth line is not read
    folder.WriteText("ChaosPenalty.csv", source);
    EXPECT_EQ(BASE_ReadChaosPenaltyCsv(), 1);
    EXPECT_EQ(g_ChaosPenalty[8].nValue[2], 3);
    EXPECT_EQ(g_ChaosPenalty[8].sValue[0], static_cast<int16_t>(40000));
    EXPECT_EQ(g_ChaosPenalty[8].sValue[4], 8);
    EXPECT_EQ(g_ChaosPenalty[8].nLast[5], -14);
    // The row for number 1 comes after row 8 and nine filler rows, so its nines must not arrive.
    EXPECT_EQ(g_ChaosPenalty[1].nValue[0], 0);
    folder.WriteText("ChaosPenalty.csv", "heading\n9,1,2,3,4,5,6,7,8,9,10,11,12,13,14\n");
    EXPECT_EQ(BASE_ReadChaosPenaltyCsv(), 0);

    folder.WriteText("ChaosPenaltyNew.csv", "/comment\n4,1,2,3,4,5,6,7,8,9,10\n");
    EXPECT_EQ(BASE_ReadChaosPenaltyNewCsv(), 1);
    EXPECT_EQ(g_ChaosPenaltyNew[4].nValue[9], 10);
    folder.WriteText("ChaosPenaltyNew.csv", "-1,1,2,3,4,5,6,7,8,9,10\n");
    EXPECT_EQ(BASE_ReadChaosPenaltyNewCsv(), 0);
    std::filesystem::remove(folder.Path() / "ChaosPenaltyNew.csv");
    // A missing file returns 0 silently here, unlike KarenaQuest.csv, which shows a warning.
    EXPECT_EQ(BASE_ReadChaosPenaltyNewCsv(), 0);
    EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
