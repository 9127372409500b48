/*
 * Puts small binary tables in the program folder and checks what the start-up loaders leave in the
 * global text, server and settings tables. A test builds its file, calls one loader and reads the
 * globals back. The loaders return 1 when they have read their file and 0 when it is absent. The
 * globals outlive a test, so a check for empty content relies on a clear before it.
 */
#include "data/startup_tables.h"

#include <cstring>

#include "data/startup_records.h"
#include "data/strdef_table.h"
#include "table_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

class StartupTablesTest : public TableTest {
protected:
    // Zeroes the texts, so that none left by an earlier test can satisfy a check.
    StartupTablesTest() { std::memset(StrDefTable, 0, sizeof(StrDefTable)); }
};

TEST_F(StartupTablesTest, TextTableOfTheEdition) {
    Write("UI/strdef0.bin", test_support::TextBlock({"zero"}, 128, 3096));
    Write("UI/strdef4.bin", test_support::TextBlock({"four", "", "x"}, 128, 3096));
    g_nEdition = 4;
    EXPECT_EQ(BASE_LoadStrDef(), 1);
    EXPECT_STREQ(StrDef(0), "four");
    EXPECT_STREQ(StrDef(2), "x");
    EXPECT_STREQ(StrDef(3095), "");
    EXPECT_STREQ(StrDef(3096), "");
}

TEST_F(StartupTablesTest, EveryTextEndsInsideItsSlot) {
    // 3096 slots of 128 bytes without a single zero: the loader itself has to end a text after 127
    // characters.
    Write("UI/strdef0.bin", Bytes(396288, 'A'));
    ASSERT_EQ(BASE_LoadStrDef(), 1);
    EXPECT_EQ(std::strlen(StrDef(0)), 127u);
    EXPECT_EQ(std::strlen(StrDef(3095)), 127u);
}

TEST_F(StartupTablesTest, MissingTextTableLeavesTextsEmpty) {
    g_nEdition = 7;
    Write("UI/strdef0.bin", test_support::TextBlock({"zero"}, 128, 3096));
    EXPECT_EQ(BASE_LoadStrDef(), 0);
    EXPECT_STREQ(StrDef(0), "");
}

TEST_F(StartupTablesTest, ServerListIsDescrambled) {
    Bytes plain(16128, 0);
    ServerEntry entry{};
    std::strcpy(entry.szAddress, "10.1.2.3");
    entry.IP[0] = 10;
    entry.IP[3] = 3;
    std::memset(entry.szName, 'N', sizeof(entry.szName));  // no terminator in the file
    entry.nCurrent = -1;
    entry.nNation = 4;
    entry.nChannel = 2;
    // With 72 bytes per entry and 32 entries per row, [3][1] starts at 97 * 72 = 6984 of the 7 *
    // 32 * 72 = 16128 bytes.
    std::memcpy(plain.data() + (3 * 32 + 1) * 72, &entry, sizeof(entry));
    Write("SL.bin", test_support::ScrambledFive(plain));
    ASSERT_EQ(BASE_ReadSL(), 1);
    const ServerEntry& read = g_ServerTable[3][1];
    EXPECT_STREQ(read.szAddress, "10.1.2.3");
    EXPECT_EQ(read.IP[0], 10);
    EXPECT_EQ(read.IP[3], 3);
    EXPECT_EQ(std::string(read.szName), std::string(23, 'N'));
    EXPECT_EQ(read.nCurrent, -1);
    EXPECT_EQ(read.nNation, 4);
    EXPECT_EQ(read.nChannel, 2);
    EXPECT_EQ(g_ServerTable[6][31].nNation, 0);
}

TEST_F(StartupTablesTest, MissingServerListFails) {
    EXPECT_EQ(BASE_ReadSL(), 0);
}

TEST_F(StartupTablesTest, SettingsBlockClearedFirst) {
    std::memset(&g_TCC, 0xAB, sizeof(g_TCC));
    EXPECT_EQ(BASE_LoadTCC(), 0);
    EXPECT_EQ(g_TCC.llTier3ExpStep, 0);
    EXPECT_EQ(g_TCC.byTitlePointsPerSlot, 0);

    test_support::ByteWriter w;
    // The low half comes first: 0x000F4240 and then 1 make 0x1000F4240.
    w.U32(1000000);
    w.U32(1);
    for (uint8_t b : {8, 9, 10, 11, 12, 13, 14, 15}) w.U8(b);
    Write("UI/TCC.bin", w.Data());
    EXPECT_EQ(BASE_LoadTCC(), 1);
    EXPECT_EQ(g_TCC.llTier3ExpStep, 0x1000F4240);
    EXPECT_EQ(g_TCC.byButtonValue[0], 8);
    EXPECT_EQ(g_TCC.byButtonValue[1], 9);
    EXPECT_EQ(g_TCC.byTitlePointsPerSlot, 11);
    EXPECT_EQ(g_TCC.byTier3Mark, 12);
}

}  // namespace
