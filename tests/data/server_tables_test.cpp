#include "data/server_tables.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "data/exp_tables.h"
#include "data/shared_rules.h"
#include "data/startup_records.h"
#include "platform/fs/path_resolver.h"
#include "table_fixture.h"

namespace {

// Every table a test fills is cleared before and after, the name-value tables put back to their
// built-in contents.
class ServerTablesTest : public TableTest {
protected:
    ServerTablesTest() { Clear(); }
    ~ServerTablesTest() override {
        Clear();
        // Clear leaves these two tables alone because zeros are not their resting state; later
        // tests expect the built-in numbers.
        std::memcpy(g_LevelTermTable, level_term_, sizeof(level_term_));
        std::memcpy(g_ItemIndex, item_index_, sizeof(item_index_));
    }

    static void Clear() {
        std::memset(g_AltarBalance, 0, sizeof(g_AltarBalance));
        std::memset(g_BFHonorPoint, 0, sizeof(g_BFHonorPoint));
        std::memset(g_TaxNationMoneyRate, 0, sizeof(g_TaxNationMoneyRate));
        std::memset(g_StatusPointUp, 0, sizeof(g_StatusPointUp));
        std::memset(g_DungeonLevel, 0, sizeof(g_DungeonLevel));
        std::memset(g_ExpTable, 0, sizeof(g_ExpTable));
        std::memset(g_ExpLevelValue, 0, sizeof(g_ExpLevelValue));
        std::memset(g_PranExpTable, 0, sizeof(g_PranExpTable));
        std::memset(g_PranExpValue, 0, sizeof(g_PranExpValue));
        std::memset(g_RewardTouch, 0, sizeof(g_RewardTouch));
        std::memset(g_ReliqueUpgradeRate, 0, sizeof(g_ReliqueUpgradeRate));
        std::memset(g_GateMobGrid, 0, sizeof(g_GateMobGrid));
        std::memset(g_PackItem, 0, sizeof(g_PackItem));
        std::memset(g_RandItem, 0, sizeof(g_RandItem));
        std::memset(g_PremiumEvent, 0, sizeof(g_PremiumEvent));
        std::memset(g_CouponList, 0, sizeof(g_CouponList));
        std::memset(g_ServerTable, 0, sizeof(g_ServerTable));
        // Assigns a fresh value instead of zeroing bytes, so any default member values are kept.
        g_CastleWarConfig = CastleWarConfig{};
        g_dwUniqueID = 0;
        // Drops the height buffer, so a test starts without one from an earlier load.
        g_pZoneHeight.reset();
    }

    // Must match the built-in contents number for number, since the destructor copies these arrays
    // over the globals.
    uint8_t level_term_[12] = {100, 90, 80, 70, 65, 60, 50, 45, 30, 20, 10, 0};
    int32_t item_index_[31] = {1660, 1690, 1720, 1750, 1035, 1780, 1810, 1840, 1870, 1000, 1280,
                               1900, 1930, 1960, 1990, 1175, 2020, 2050, 2080, 2110, 1140, 2140,
                               2170, 2200, 2230, 1245, 2260, 2290, 2320, 2350, 1210};
};

// The edition's row is used; without one the reading succeeds and leaves zeros.
TEST_F(ServerTablesTest, EditionRows) {
    g_nEdition = 3;
    // Edition 3 has two rows. The first one wins, so 30 and 40 are expected and not 99.
    WriteText("AltarBalance.csv", "/edition,a,b\n0,1,2\n3,30,40\n3,99,99\n");
    EXPECT_EQ(BASE_LoadAltarBalance(), 1);
    EXPECT_EQ(g_AltarBalance[0], 30);
    EXPECT_EQ(g_AltarBalance[1], 40);

    // Only edition 0 has a row here while edition 3 is set, so the 6 in the last column must not
    // arrive.
    WriteText("BFHonorPoint.csv", "0,1,2,3,4,5,6\n");
    EXPECT_EQ(BASE_LoadBFHonorPoint(), 1);
    EXPECT_EQ(g_BFHonorPoint[5], 0);
    // The same row shape with one negative value makes the load fail.
    WriteText("BFHonorPoint.csv", "3,1,2,3,4,-5,6\n");
    EXPECT_EQ(BASE_LoadBFHonorPoint(), 0);

    // 9999 is the highest accepted rate: 10000 fails the load, and the next file passes with 9999
    // in the same row.
    WriteText("Tax.csv", "3,0,9999,10000\n");
    EXPECT_EQ(BASE_LoadTaxNationMoneyRate("Tax.csv"), 0);
    WriteText("Tax.csv", "3,0,9999,5\n");
    EXPECT_EQ(BASE_LoadTaxNationMoneyRate("Tax.csv"), 1);
    EXPECT_EQ(g_TaxNationMoneyRate[1], 9999);
    // The default source lies beside the server tools, outside the program folder.
    EXPECT_EQ(BASE_LoadTaxNationMoneyRate(), 0);
}

TEST_F(ServerTablesTest, FixedRowTables) {
    WriteText("StatusPointUp.csv", "row,a,b\n0,5,6\n100,7,8\n");
    EXPECT_EQ(BASE_LoadStatusPointUp(), 1);
    EXPECT_EQ(g_StatusPointUp[100][1], 8);
    // Row 100 is the last one; row 101 fails the load instead of being skipped.
    WriteText("StatusPointUp.csv", "row,a,b\n101,1,1\n");
    EXPECT_EQ(BASE_LoadStatusPointUp(), 0);

    // Underscores in a name become blanks. The second name has 100 characters and is cut to 63,
    // which leaves room for the terminator.
    WriteText("EventMonsterSummon.csv", "h\n1,2,3,4,Big_Boss\n5,6,7,8," + std::string(100, 'n') + "\n");
    EXPECT_EQ(BASE_LoadEventMonsterSummon(), 1);
    EXPECT_EQ(g_nEventMonsterSummonCount, 2);
    EXPECT_EQ(g_EventMonsterSummon[0].sValue[3], 4);
    EXPECT_STREQ(g_EventMonsterSummon[0].szName, "Big Boss");
    EXPECT_EQ(std::strlen(g_EventMonsterSummon[1].szName), 63u);

    // Entry 2 + 7 * 1 + 21 * 3 = 72; dungeon 30 lies past the table and is skipped.
    WriteText("DungeonLevel.csv", "h\n3,1,2,500,600,1,2,3,4,5,120\n30,0,0,1,1,1,1,1,1,1,1\n");
    EXPECT_EQ(BASE_LoadDungeonLevel(), 1);
    EXPECT_EQ(g_DungeonLevel[72].sValue[1], 600);
    EXPECT_EQ(g_DungeonLevel[72].byValue[5], 120);
    // The last column accepts 120, as above, but not 121. A dungeon number past the table is
    // skipped, whereas a value out of range fails the load.
    WriteText("DungeonLevel.csv", "h\n3,1,2,500,600,1,2,3,4,5,121\n");
    EXPECT_EQ(BASE_LoadDungeonLevel(), 0);

    // Columns are split by blanks, and the three rates add up to 50 + 30 + 20 = 100. The file
    // after it, with a lone row 3 at rate 1, is refused with a box.
    WriteText("RewardTouch.csv", "0 1000 50\n1 1001 30\n2 1002 20\n");
    EXPECT_EQ(BASE_LoadRewardTouch(), 1);
    EXPECT_EQ(g_RewardTouch[2].sItemId, 1002);
    WriteText("RewardTouch.csv", "3 1003 1\n");
    EXPECT_EQ(BASE_LoadRewardTouch(), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Reward Touch Rate Fail"});

    // Rows are numbered from 1, so row 2 fills index 1. The closing -99 is a check value that must
    // be present.
    WriteText("Rate.csv", "h\n2 10 20 30 40 -99\n");
    EXPECT_EQ(BASE_LoadReliqueUpgradeRate("Rate.csv"), 1);
    EXPECT_EQ(g_ReliqueUpgradeRate[1][3], 40u);
    WriteText("Rate.csv", "h\n4 10 20 30 40 -99\n");
    EXPECT_EQ(BASE_LoadReliqueUpgradeRate("Rate.csv"), 0);
    // Still the one box from the reward table: row number 4 is refused without a box of its own.
    EXPECT_EQ(boxes.shown.size(), 1u);
    WriteText("Rate.csv", "h\n1 10 20 30 40 0\n");
    EXPECT_EQ(BASE_LoadReliqueUpgradeRate("Rate.csv"), 0);
    EXPECT_EQ(boxes.shown.back().text, "ReliqueUpgradeRate : iCheckValue is wrong");

    // The row counter of a group wraps after sixteen rows.
    std::string grid = "#5\n";
    for (int row = 0; row < 17; ++row)
        grid += std::to_string(row + 1) + ",2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\n";
    // The heading #64 makes the load return 0, yet the rows read under #5 stay in the table.
    WriteText("UI/GateMobGrid.csv", grid + "#64\n");
    EXPECT_EQ(BASE_LoadGateMobGrid(), 0);
    // The first column holds the row count from 1, so 17 here shows that the seventeenth row
    // overwrote the first.
    EXPECT_EQ(g_GateMobGrid[5][0][0], 17);
    EXPECT_EQ(g_GateMobGrid[5][15][15], 16);
}

TEST_F(ServerTablesTest, ExperienceTables) {
    // The numbers need wide types: level 100 has 500000000000, beyond 32 bits, and 4000000000 fits
    // 32 bits only without a sign.
    std::string text = "level,value,exp,extra\n";
    for (int level = 0; level <= 100; ++level)
        text += std::to_string(level) + ",1," + std::to_string(level * 5000000000LL) + ",4000000000\n";
    WriteText("ExpTable.csv", text);  // the first fall-back
    EXPECT_EQ(BASE_LoadExpTable(), 1);
    EXPECT_EQ(g_ExpTable[100], 500000000000LL);
    EXPECT_EQ(g_ExpLevelValue[7], 4000000000u);

    Clear();
    // Both files exist now, and the one under UI is preferred: level 1 reads 10, where the other
    // file would give 5000000000. The rows that were read stay although the load returns 0.
    WriteText("UI/ExpTable.csv", "h\n1,1,10,0\n");  // found first, level 2 onwards missing
    EXPECT_EQ(BASE_LoadExpTable(), 0);
    EXPECT_EQ(g_ExpTable[1], 10);

    std::string pran;
    // There is no row for level 0, and the load still succeeds.
    for (int level = 1; level <= 100; ++level)
        pran += std::to_string(level) + "," + std::to_string(level * 10) + ",7\n";
    WriteText("UI/PranExpTable.csv", pran);
    EXPECT_EQ(BASE_LoadPranExpTable(), 1);
    EXPECT_EQ(g_PranExpTable[100], 1000u);
    EXPECT_EQ(g_PranExpValue[1], 7);
    WriteText("UI/PranExpTable.csv", "101,1,1\n");
    EXPECT_EQ(BASE_LoadPranExpTable(), 0);
}

TEST_F(ServerTablesTest, ItemPacksBoxesAndEvents) {
    // Builds a heading and one row: the pack number, then fifteen groups of four columns. Only the
    // first group is filled; the others are all zeros, which counts as an empty slot.
    auto pack_row = [](int number, int item, int count) {
        std::string row = std::to_string(number);
        for (int i = 0; i < 15; ++i)
            row += i == 0 ? "," + std::to_string(item) + "," + std::to_string(count) + ",1,2" : ",0,0,0,0";
        return "h\n" + row + "\n";
    };
    WriteText("PackItem.csv", pack_row(4095, 25999, 3));
    EXPECT_EQ(BASE_LoadPackItem(), 1);
    EXPECT_EQ(g_PackItem[4095].sItemId[0], 25999);
    EXPECT_EQ(g_PackItem[4095].byValue[0][1], 2);
    // In turn: an item id past 25999, an item with count 0, a count without an item, and a pack
    // number past 4095.
    for (const std::string& bad :
         {pack_row(1, 26000, 1), pack_row(1, 1000, 0), pack_row(1, 0, 5), pack_row(4096, 1, 1)}) {
        WriteText("PackItem.csv", bad);
        EXPECT_EQ(BASE_LoadPackItem(), 0) << bad;
    }

    // Gives all fifteen entries the same chance, so the total is fifteen times the argument: 666
    // makes 9,990 and is accepted.
    auto box_row = [](int chance) {
        std::string row = "1999";
        for (int i = 0; i < 15; ++i) row += ",1000," + std::to_string(chance) + ",3,4,5,6";
        return "h\n" + row + "\n";
    };
    WriteText("RandItem.csv", box_row(666));
    EXPECT_EQ(BASE_LoadRandItem(), 1);
    EXPECT_EQ(g_RandItem[1999].nChance[14], 666);
    EXPECT_EQ(g_RandItem[1999].byValueB[0], 6);
    WriteText("RandItem.csv", box_row(667));  // 10,005 in all
    EXPECT_EQ(BASE_LoadRandItem(), 0);

    // The second line begins with a blank and is skipped, so entry 1 stays zero. Number 60000 is
    // passed over without failing the load. Of the values after 59999, the leading 1 is not stored
    // at index 0; the 2 is.
    WriteText("PremiumEvent.csv", "/ comment\n 1 1 1 1 1 1 1\n59999 1 2 3 4 5 6\n60000 1 2 3 4 5 6\n");
    EXPECT_EQ(BASE_LoadPremiumEvent(), 1);
    EXPECT_EQ(g_PremiumEvent[59999][0], 2);
    EXPECT_EQ(g_PremiumEvent[59999][2], 6);
    EXPECT_EQ(g_PremiumEvent[1][0], 0);
}

TEST_F(ServerTablesTest, CouponsAndPuzzleShop) {
    // Coupon numbers count from 1, so 24 is stored at index 23; the shop row below is converted
    // the same way. The second name has eleven letters, the longest accepted here.
    WriteText("CouponList.csv", "/ list\n1 Alpha\n24 Omegaomegao\n");
    WriteText("PuzzleShop.csv", "7 1000 24 249\n");
    EXPECT_EQ(BASE_LoadCouponShop(), 1);
    EXPECT_STREQ(g_CouponList[23], "Omegaomegao");
    EXPECT_EQ(g_nPuzzleShopCount, 1);
    EXPECT_EQ(g_PuzzleShopEntry[0].sCoupon, 23);

    // In turn: a number past 24, a digit in the name, twelve letters, and a missing name.
    for (const char* bad : {"25 Alpha\n", "1 Alpha1\n", "1 Twelveletter\n", "1\n"}) {
        WriteText("CouponList.csv", bad);
        EXPECT_EQ(BASE_LoadCouponShop(), 0) << bad;
    }
    // Puts a valid coupon list back, so the failures that follow come from the shop file.
    WriteText("CouponList.csv", "1 Alpha\n");
    WriteText("PuzzleShop.csv", "7 1000 24 250\n");
    EXPECT_EQ(BASE_LoadCouponShop(), 0);
    std::string full;
    // One row more than the table holds. The load returns 0, and the count stops at 400 instead of
    // running past the end.
    for (int i = 0; i < 401; ++i) full += "1 1000 1 1\n";
    WriteText("PuzzleShop.csv", full);
    EXPECT_EQ(BASE_LoadCouponShop(), 0);
    EXPECT_EQ(g_nPuzzleShopCount, 400);

    boxes.shown.clear();
    // Removes the shop file first, while the coupon list can still be read. Once both are gone
    // only the coupon box appears, so the coupon list is opened first and its failure ends the
    // load.
    platform::fs::RemoveFile("PuzzleShop.csv");
    EXPECT_EQ(BASE_LoadCouponShop(), 0);
    platform::fs::RemoveFile("CouponList.csv");
    EXPECT_EQ(BASE_LoadCouponShop(), 0);
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"Can't open PuzzleShop.csv", "Can't open CouponList.csv"}));
}

TEST_F(ServerTablesTest, Fishing) {
    const std::string head = "map,zone,pick,success,limit,v,give,item,v,name,check\n";
    // The row for map 0 carries zone 9, which would fail for a real map; it is skipped whole. The
    // two rows of map 63, zone 2 have pick rates 600 + 400 = 1000, the total a zone must reach.
    WriteText("Fishing.csv", head + "0,9,9,9,9,9,9,9,9,skipped,-99\n" +
                                 "63,2,600,50,800,1,100,25999,2,Big_Fish,-99\n" +
                                 "63,2,400,1,0,1,1,1,2,Small,-99\n");
    EXPECT_EQ(BASE_LoadFishing(), 1);
    EXPECT_EQ(g_nFishingCount[63][2], 2);
    EXPECT_EQ(g_Fishing[63][2][0].sPickRate, 600);
    EXPECT_EQ(g_Fishing[63][2][0].sItemId, 25999);

    struct Case {
        std::string rows, box;
    };
    // Ten rows at 100 would already reach the total of 1000; the eleventh is reported as a full
    // index and not as a wrong total.
    std::string eleven;
    for (int i = 0; i < 11; ++i) eleven += "1,0,100,50,0,0,50,1000,0,f,-99\n";
    // The single rows differ from an acceptable one in one column, so the box names that column's
    // rule. Several values lie just past the edge: map 64, zone 3, limit 801, give rate 101, item
    // 26000 and total 999.
    const Case cases[] = {
        {"1,0,1000,50,0,0,50,1000,0,f,-98\n", "CheckValue Fail!"},
        {"64,0,1000,50,0,0,50,1000,0,f,-99\n", "MapIdx Fail!"},
        {"1,3,1000,50,0,0,50,1000,0,f,-99\n", "FishingZone Fail!"},
        {"1,0,1000,0,0,0,50,1000,0,f,-99\n", "SuccessRate Fail!"},
        {"1,0,1000,50,801,0,50,1000,0,f,-99\n", "LimitPoint Fail!"},
        {"1,0,1000,50,0,0,101,1000,0,f,-99\n", "GiveRate Fail!"},
        {"1,0,1000,50,0,0,50,26000,0,f,-99\n", "ItemIdx Fail!"},
        {eleven, "Full Index Fail!"},
        {"1,1,999,50,0,0,50,1000,0,f,-99\n", "PickRate Fail - Map:1, Zone:1, Total:999"},
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        WriteText("Fishing.csv", head + c.rows);
        EXPECT_EQ(BASE_LoadFishing(), 0) << c.box;
        // Stops the test here if no box was recorded, because the next lines index the first one.
        ASSERT_EQ(boxes.shown.size(), 1u) << c.box;
        EXPECT_EQ(boxes.shown[0].text, c.box);
        EXPECT_EQ(boxes.shown[0].caption, "Fishing.csv");
    }
}

TEST_F(ServerTablesTest, NameValueTablesKeepTheirDefaults) {
    // No file exists yet: the load returns 0 and the built-in entries remain.
    EXPECT_EQ(BASE_LoadItemIndex(), 0);
    EXPECT_EQ(g_ItemIndex[30], 1210);
    // A blank and a comma both separate the columns. Rows fill the table by position, not by name,
    // and entries past the last row keep their built-in numbers.
    WriteText("ItemIndex.csv", "name,id\nsword 5\nshield,6\n");
    EXPECT_EQ(BASE_LoadItemIndex(), 1);
    EXPECT_EQ(g_ItemIndex[0], 5);
    EXPECT_EQ(g_ItemIndex[1], 6);
    EXPECT_EQ(g_ItemIndex[2], 1720);

    // The first name contains blanks and digits, so the value has to be taken after the comma. 300
    // does not fit a byte and is stored as 300 - 256 = 44.
    WriteText("LevelTermTable.csv", "name,value\nlevel 1 to 5,300\nnext,7\n");
    EXPECT_EQ(BASE_LoadLevelTermTable(), 1);
    EXPECT_EQ(g_LevelTermTable[0], 44);  // the low byte
    EXPECT_EQ(g_LevelTermTable[1], 7);
    EXPECT_EQ(g_LevelTermTable[2], 80);
    EXPECT_EQ(g_MobGradeTable[1], 28);
    EXPECT_EQ(g_PartyBonusTable[5], 32);
}

TEST_F(ServerTablesTest, CastleWarConfig) {
    // Comment lines, empty lines and unknown keys are passed over. CastleWarStart takes two
    // indices and then three values, so 6 4 7 8 9 stores 7, 8, 9 in byStart[6][4] and sets the
    // matching flag.
    WriteText("CMConfig.txt",
              "/ castle war\n\n[CastleWarEntry] 5\n[CastleWarSelect] 1 2\n[CastleWarStart] 6 4 7 8 9\n"
              "[CastleWarTime] 30\n[CastleWarEnterDefenderTime] 10\n[CreateRareItem] 0 24\n"
              "[AltarStealTime] 2 3 4\n[Unknown] 1\n");
    EXPECT_EQ(BASE_LoadCMConfig("CMConfig.txt"), 1);
    const CastleWarConfig& c = g_CastleWarConfig;
    EXPECT_EQ(c.nEntry, 5);
    EXPECT_EQ(c.bEntrySet, 1);
    EXPECT_EQ(c.nSelect[1], 2);
    EXPECT_EQ(c.byStart[6][4][2], 9);
    EXPECT_EQ(c.bStartSet[6][4], 1);
    EXPECT_EQ(c.nEnterDefenderTime, 10);
    EXPECT_EQ(c.nCreateRareItem[1], 24);
    EXPECT_EQ(c.nAltarStealTime[2][1], 4);
    EXPECT_EQ(c.bAltarStealSet[2], 1);
    // Each line breaks one range: first index 7, second index 5, and the value 25 where 24 is the
    // highest accepted.
    for (const char* bad : {"[CastleWarStart] 7 0 1 1 1\n", "[CastleWarStart] 0 5 1 1 1\n",
                            "[CreateRareItem] 0 25\n", "[AltarStealTime] 2 3 25\n"}) {
        WriteText("CMConfig.txt", bad);
        EXPECT_EQ(BASE_LoadCMConfig("CMConfig.txt"), 0) << bad;
    }
    EXPECT_EQ(BASE_LoadCMConfig(), 0);
    EXPECT_EQ(boxes.shown.back().text, "CMConfig.txt File open error!");
}

TEST_F(ServerTablesTest, ServerListLocalServerAndUniqueId) {
    // The 40-letter name is cut to 23 characters. Group 7 does not exist and ends the reading, but
    // the load still returns 1 and keeps the entry read before it.
    WriteText("serverlistL.txt",
              "/ group server nation channel address name\n"
              "1 31 2 3 10.20.30.40 " +
                  std::string(40, 'N') +
                  "\n"
                  "7 0 0 0 1.2.3.4 Far\n"
                  "2 0 0 0 1.2.3.4 Never\n");
    EXPECT_EQ(BASE_LoadServerListText(), 1);
    const ServerEntry& entry = g_ServerTable[1][31];
    EXPECT_STREQ(entry.szAddress, "10.20.30.40");
    EXPECT_EQ(entry.IP[3], 40);
    EXPECT_EQ(std::strlen(entry.szName), 23u);
    EXPECT_EQ(entry.nCurrent, -1);
    EXPECT_EQ(entry.nNation, 2);
    EXPECT_EQ(entry.nChannel, 3);
    EXPECT_EQ(g_ServerTable[2][0].nCurrent, 0);  // the reading stopped at the bad row
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "can't parse serverlist.txt 2");

    // The second line supplies the local server number.
    WriteText("localserver.txt", "3\n12\n");
    EXPECT_EQ(BASE_LoadLocalServer(), 1);
    EXPECT_EQ(g_nLocalServer, 12);

    // An empty counter file starts from the server's entry.
    WriteText("UniqueID.txt", "");
    // Needs the server list loaded above: nation 2 goes to bit 29 and channel 3 to bit 27, with
    // the count starting at 1, which makes 1476395009.
    EXPECT_EQ(BASE_LoadUniqueID(1, 31), 1);
    EXPECT_EQ(g_dwUniqueID, (2u << 29) | (3u << 27) | 1u);
    // Larger than a signed 32-bit number can hold, so the text must be read as unsigned.
    WriteText("UniqueID.txt", "4000000000\n");
    EXPECT_EQ(BASE_LoadUniqueID(1, 31), 1);
    EXPECT_EQ(g_dwUniqueID, 4000000000u);
    WriteText("UniqueID.txt", "abc\n");
    EXPECT_EQ(BASE_LoadUniqueID(1, 31), 0);
    EXPECT_EQ(BASE_LoadUniqueID(7, 0), 0);
    platform::fs::RemoveFile("UniqueID.txt");
    EXPECT_EQ(BASE_LoadUniqueID(1, 31), 0);
    EXPECT_EQ(boxes.shown.back().text, "UniqueID.txt File open(rt) error!");
}

TEST_F(ServerTablesTest, CheckTableList) {
    platform::fs::CreateDirectory("Data");
    Write("Data/a.bin", {1, 2, 3});
    // Only the first word of a line is the name. All five lines count, including those whose file
    // does not exist.
    WriteText("Data/CheckTableList.txt",
              "a.bin first\nVeylDB.exe\nVeylDBA.exe\nmissing.bin\n../escape.bin\n");
    EXPECT_EQ(BASE_LoadCheckTableList("Data", 0), 1);
    EXPECT_EQ(g_nCheckTableCount, 5);
    EXPECT_STREQ(g_CheckTableName[0], "a.bin");
    EXPECT_EQ(g_CheckTableInfo[0].dwSize, 3u);
    // Bytes times offsets: 0 + 2 + 6; bytes: 6.
    EXPECT_EQ(g_CheckTableInfo[0].dwSum, (8u << 16) | 6u);
    EXPECT_NE(g_CheckTableInfo[0].LastWriteTime[1], 0u);
    // These two hold positions in the list, counted from 0. Neither program exists in the folder,
    // yet no box is shown for them, unlike the two names below.
    EXPECT_EQ(g_nCheckTableDB, 1);
    EXPECT_EQ(g_nCheckTableDBA, 2);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"missing.bin", "../escape.bin"}));

    // The second argument filters the list: 0 keeps all five names, 2 keeps one and 1 keeps two.
    // The count restarts with each call.
    EXPECT_EQ(BASE_LoadCheckTableList("Data", 2), 1);
    EXPECT_EQ(g_nCheckTableCount, 1);
    EXPECT_STREQ(g_CheckTableName[0], "VeylDBA.exe");
    EXPECT_EQ(BASE_LoadCheckTableList("Data", 1), 1);
    EXPECT_EQ(g_nCheckTableCount, 2);

    boxes.shown.clear();
    EXPECT_EQ(BASE_LoadCheckTableList("Nowhere", 0), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Can't read CheckTableList.txt"});
}

TEST_F(ServerTablesTest, ZoneHeights) {
    EXPECT_EQ(BASE_LoadZoneHeight(4), 0);
    platform::fs::CreateDirectory("Env");
    // Zone 4 reads the file numbered 05. The first four bytes are a little-endian number, 7, and
    // the height bytes follow, so 9 lands at index 0 of the buffer.
    Write("Env/z05.hgt", {7, 0, 0, 0, 9, 8});  // a short file: the rest stays zero
    EXPECT_EQ(BASE_LoadZoneHeight(4), 1);
    EXPECT_EQ(g_nZoneHeightValue, 7);
    ASSERT_TRUE(g_pZoneHeight);
    EXPECT_EQ(g_pZoneHeight[0], 9);
    EXPECT_EQ(g_pZoneHeight[1], 8);
    EXPECT_EQ(g_pZoneHeight[kZoneHeightBytes - 1], 0);
}

}  // namespace
