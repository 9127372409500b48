/*
 * Writes small experience files, runs the readers on them and compares the global tables and the
 * level cap. A new-layout file may carry a cap, which reaches MaxLevel only when it lies within
 * the table, while Level.txt sets the same global from text. Since MaxLevel outlives a test, the
 * fixture sets it to 70 both before and after each one.
 */
#include "data/exp_tables.h"

#include "table_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

class ExpTablesTest : public TableTest {
protected:
    ExpTablesTest() { MaxLevel = 70; }
    ~ExpTablesTest() override { MaxLevel = 70; }

    static std::vector<int64_t> Exp() {
        std::vector<int64_t> exp(101);
        // The step is larger than 32 bits can hold, so a reader that cuts the values short fails
        // from level 1 on.
        for (size_t i = 0; i < exp.size(); ++i) exp[i] = static_cast<int64_t>(i) * 5000000000LL;
        return exp;
    }
    static std::vector<uint32_t> Values() {
        std::vector<uint32_t> values(101);
        for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint32_t>(i + 7);
        return values;
    }
};

TEST_F(ExpTablesTest, NewLayoutSetsTheCap) {
    MaxLevel = 85;  // as an edition may have set it
    Write("UI/ExpList.bin", test_support::ExpListFile(Exp(), Values(), 99, true));
    ASSERT_EQ(BASE_ReadExpList(), 1);
    EXPECT_EQ(MaxLevel, 99);
    EXPECT_EQ(g_ExpTable[100], 500000000000LL);
    EXPECT_EQ(g_ExpLevelValue[0], 7u);
    EXPECT_EQ(g_ExpLevelValue[100], 107u);
}

TEST_F(ExpTablesTest, OtherLengthsAreTheOldLayout) {
    for (size_t extra : {size_t{0}, size_t{4}, size_t{12}}) {
        SCOPED_TRACE(extra);
        // 101 values of 8 bytes and 101 of 4 bytes make 808 + 404 = 1212.
        Bytes file = test_support::ExpListFile(Exp(), Values(), 0, false);  // 1212 bytes
        file.resize(file.size() + extra, 0xEE);                             // 1212, 1216, 1224
        Write("UI/ExpList.bin", file);
        ASSERT_EQ(BASE_ReadExpList(), 1);
        EXPECT_EQ(MaxLevel, 70);
        EXPECT_EQ(g_ExpTable[1], 5000000000LL);
        EXPECT_EQ(g_ExpLevelValue[100], 107u);
    }
}

TEST_F(ExpTablesTest, CapOutsideTheTableIsRefused) {
    // The cap must be 1 to 100. Any other cap is ignored and the read still succeeds.
    for (int32_t cap : {0, -1, 101, 1 << 30}) {
        SCOPED_TRACE(cap);
        Write("UI/ExpList.bin", test_support::ExpListFile(Exp(), Values(), cap, true));
        ASSERT_EQ(BASE_ReadExpList(), 1);
        EXPECT_EQ(MaxLevel, 70);
        EXPECT_EQ(g_ExpLevelValue[3], 10u);  // the tables still load
    }
    Write("UI/ExpList.bin", test_support::ExpListFile(Exp(), Values(), 1, true));
    BASE_ReadExpList();
    EXPECT_EQ(MaxLevel, 1);
}

TEST_F(ExpTablesTest, MissingFilesLeaveTablesAndCap) {
    // A marker that a failed read must not clear.
    g_ExpTable[5] = 123;
    EXPECT_EQ(BASE_ReadExpList(), 0);
    EXPECT_EQ(BASE_LoadPranExpList(), 0);
    EXPECT_EQ(g_ExpTable[5], 123);
    EXPECT_EQ(MaxLevel, 70);
}

TEST_F(ExpTablesTest, PranExperience) {
    test_support::ByteWriter w;
    for (uint32_t i = 0; i < 101; ++i) w.U32(i * 10);
    // Stored modulo 65536: for 100 the file holds 65436, which reads back as -100.
    for (uint32_t i = 0; i < 101; ++i) w.U16(static_cast<uint16_t>(-static_cast<int>(i)));
    Write("UI/PranExpList.bin", w.Data());
    ASSERT_EQ(BASE_LoadPranExpList(), 1);
    EXPECT_EQ(g_PranExpTable[100], 1000u);
    EXPECT_EQ(g_PranExpValue[100], -100);
}

TEST_F(ExpTablesTest, LevelCapText) {
    struct Case {
        const char* text;
        int result, cap;
    };
    // A missing line end is accepted; a number too long for the type is refused.
    const Case cases[] = {{"55\n", 1, 55},
                          {"100", 1, 100},
                          {"0\n", 0, 70},
                          {"101\n", 0, 70},
                          {"-3\n", 0, 70},
                          {"abc\n", 0, 70},
                          {"99999999999999999999\n", 0, 70}};
    for (const Case& c : cases) {
        // An accepted case changes the cap, so each case starts anew.
        MaxLevel = 70;
        WriteText("Level.txt", c.text);
        EXPECT_EQ(BASE_LoadLevelCap(), c.result) << c.text;
        EXPECT_EQ(MaxLevel, c.cap) << c.text;
    }
}

}  // namespace
