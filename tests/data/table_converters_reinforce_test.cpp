/*
 * Runs the refining, stone and over-core converters on sources written to a test folder, then the
 * routines that just clear a table or set the program folder. Good sources sit on the edge of the
 * accepted ranges and are read back through the loaders after the globals are zeroed. Bad ones
 * step just past that edge and must give 0, mostly with an exact message, and leave no file. The
 * stone list differs from the others: it checks its ids against g_ItemList, which must be filled
 * first, and stays in memory without an output file.
 */
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "converter_fixture.h"
#include "data/crafting_records.h"
#include "data/item_record.h"
#include "data/map_attribute.h"
#include "data/refining_records.h"
#include "data/table_converters.h"
#include "data/table_file.h"
#include "data/table_readers.h"
#include "platform/fs/path_resolver.h"
#include "table_fixture.h"

namespace {

using converter_fixture::Copy;
using converter_fixture::FileBytes;
using table_io::BytesOf;

// Since a cell is its column times 10 plus the row number, an expected value tells where it came
// from: 311 is column 31 of row 1.
std::string Row(int columns, int row, const converter_fixture::Cells& values) {
    return converter_fixture::NumberedRow(columns, row, values);
}

// A comma-separated row whose column c (1-based) holds c * 10 + `row`, with given columns replaced.
class RefiningConverterTest : public TableTest {
protected:
    RefiningConverterTest() { platform::fs::CreateDirectory("UI"); }
};

// --- Refining rows ---

TEST_F(RefiningConverterTest, RefiningRowsReadBackThroughTheirReaders) {
    // Ids 1 and 2879 are stored, while 0 and 2880 fall outside and are skipped without failing the
    // conversion.
    WriteText("UI/Reinforce02.csv", "h\n" + Row(31, 0, {{1, "2879"}}) + Row(31, 1, {{1, "1"}, {2, "-7"}}) +
                                        Row(31, 2, {{1, "2880"}}) + Row(31, 3, {{1, "0"}}));
    ASSERT_EQ(BASE_InitReinforce2(), 1);
    EXPECT_EQ(g_Reinforce2[1].nFirst[0], -7);
    EXPECT_EQ(g_Reinforce2[1].nSecond[14], 311);
    // The pairs alternate from column 2 on: slot i of nFirst is column 2 + 2i and slot i of
    // nSecond is column 3 + 2i. Slot 14 is thus column 30, giving 300, and column 31, giving 311
    // in row 1. Slot 15 has no column and stays 0.
    EXPECT_EQ(g_Reinforce2[2879].nFirst[14], 300);
    EXPECT_EQ(g_Reinforce2[2879].nFirst[15], 0);
    EXPECT_EQ(g_Reinforce2[0].nFirst[0], 0);  // row 0 is never filled

    // Id 450 is the last one stored and 451 is skipped. The values start at column 6, which is why
    // -1 is placed there to land in nFirst[0].
    WriteText("UI/Reinforce03.csv", "h\n" + Row(29, 0, {{1, "450"}}) + Row(29, 0, {{1, "451"}}) +
                                        Row(29, 0, {{1, "3"}, {6, "-1"}}));
    ASSERT_EQ(BASE_InitReinforce3(), 1);
    EXPECT_EQ(g_Reinforce3[3].nFirst[0], -1);
    EXPECT_EQ(g_Reinforce3[450].nSecond[11], 290);
    EXPECT_EQ(g_Reinforce3[450].Unnamed0[0], 0);  // columns 2 to 5 are not stored

    // The A file fills the first half of g_ReinforceAW and the W file the second. Ids count from
    // 1, so id 105 goes to index 104, and 106 and 0 are skipped.
    WriteText("UI/ReinforceA01.csv",
              "h\n" + Row(18, 0, {{1, "1"}}) + Row(18, 0, {{1, "106"}}) + Row(18, 0, {{1, "0"}}));
    WriteText("UI/ReinforceW01.csv", "h\n" + Row(18, 5, {{1, "105"}}));
    ASSERT_EQ(BASE_InitReinforceAW(), 1);
    EXPECT_EQ(g_ReinforceAW[0][0].nField0, 20);
    EXPECT_EQ(g_ReinforceAW[0][0].sValue[14], 180);
    // Column 3 of a row numbered 5: 3 * 10 + 5 = 35. The different row number keeps W values
    // distinct from those of the A file.
    EXPECT_EQ(g_ReinforceAW[1][104].nField4, 35);
    EXPECT_EQ(g_ReinforceAW[1][0].nField0, 0);

    const auto reinforce2 = Copy(BytesOf(g_Reinforce2));
    const auto reinforce3 = Copy(BytesOf(g_Reinforce3));
    const auto aw = Copy(BytesOf(g_ReinforceAW));
    EXPECT_EQ(FileBytes("UI/Reinforce2.bin"), test_support::TableKeyFile(reinforce2));
    // Each half of the table has a file of its own, encoded separately, so the W half alone is the
    // expected content here.
    EXPECT_EQ(FileBytes("UI/ReinforceW01.bin"), test_support::TableKeyFile(BytesOf(g_ReinforceAW[1])));
    std::memset(g_Reinforce2, 0, sizeof(g_Reinforce2));
    std::memset(g_Reinforce3, 0, sizeof(g_Reinforce3));
    std::memset(g_ReinforceAW, 0, sizeof(g_ReinforceAW));
    ASSERT_EQ(BASE_LoadReinforce2(), 1);
    ASSERT_EQ(BASE_LoadReinforce3(), 1);
    ASSERT_EQ(BASE_LoadReinforceAW(), 1);
    EXPECT_EQ(Copy(BytesOf(g_Reinforce2)), reinforce2);
    EXPECT_EQ(Copy(BytesOf(g_Reinforce3)), reinforce3);
    EXPECT_EQ(Copy(BytesOf(g_ReinforceAW)), aw);
}

TEST_F(RefiningConverterTest, MissingRefiningSourcesWarnAndWriteNothing) {
    // The A source exists and W does not, so the pair must fail as a whole, and the last check
    // makes sure the A half was not written on its own.
    WriteText("UI/ReinforceA01.csv", "h\n" + Row(18, 0, {{1, "1"}}));
    const std::pair<int (*)(), const char*> cases[] = {
        {BASE_InitReinforce2, "Can't open Reinforce02.csv"},
        {BASE_InitReinforce3, "Can't open Reinforce03.csv"},
        {BASE_InitReinforceAW, "Can't open ReinforceA01.csv or ReinforceW01.csv"},
    };
    for (const auto& [convert, text] : cases) {
        boxes.shown.clear();
        EXPECT_EQ(convert(), 0);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, text);
        EXPECT_EQ(boxes.shown[0].caption, "Warning");
    }
    EXPECT_FALSE(folder.Exists("UI/ReinforceA01.bin"));
}

// --- Stones ---

TEST_F(RefiningConverterTest, StoneTablesReadBackThroughTheirReader) {
    // Grade 4, level 14, rate 10000 and money 2000000000 are the highest values accepted; the next
    // test goes one step past three of them and fails. The empty line is skipped.
    WriteText("UI/StoneReinforce.csv",
              "/ grade,level,rate,money\n1,1,10000,2000000000\n4,14,1,0\n\n1,1,500,7\n");
    WriteText("UI/StoneSynthesize.csv", "/ heading\n3,10000,0,0,15,5\n1,100,200,500,1,2000000000\n");
    // Both converters must run before the load below, because BASE_LoadStoneTables reads the two
    // files in one call.
    ASSERT_EQ(BASE_InitStoneReinforce(), 1);
    ASSERT_EQ(BASE_InitStoneSynthesize(), 1);
    EXPECT_EQ(game_tables::FindStoneReinforce(1, 1)->nRate, 500);  // a later row replaces
    EXPECT_EQ(game_tables::FindStoneReinforce(4, 14)->nRate, 1);
    EXPECT_EQ(game_tables::FindStoneSynthesize(1)->dwMoney, 2000000000u);
    EXPECT_EQ(game_tables::FindStoneSynthesize(3)->sLimitLevel, 15);
    const auto reinforce = Copy(BytesOf(g_StoneReinforce));
    const auto synthesize = Copy(BytesOf(g_StoneSynthesize));
    EXPECT_EQ(FileBytes("UI/StoneReinforce.bin"), reinforce);
    std::memset(g_StoneReinforce, 0, sizeof(g_StoneReinforce));
    std::memset(g_StoneSynthesize, 0, sizeof(g_StoneSynthesize));
    ASSERT_EQ(BASE_LoadStoneTables(), 1);
    EXPECT_EQ(Copy(BytesOf(g_StoneReinforce)), reinforce);
    EXPECT_EQ(Copy(BytesOf(g_StoneSynthesize)), synthesize);
}

TEST_F(RefiningConverterTest, BadStoneRowsEndTheConversionWithTheirMessage) {
    // A level or limit level out of range is reported with the grade message too. The last row
    // fails although 9000 + 100 + 34 is just 9134, so the three rates are not simply added and
    // held against one limit shared by all grades, as grade 3 passes with 10000.
    struct Bad {
        const char* source;
        int (*convert)();
        const char* row;
        const char* text;
    } bad[] = {
        {"UI/StoneReinforce.csv", BASE_InitStoneReinforce, "5,1,10,10",
         "Grade Range Error\r\nGrade:5, Level:1, Rate:10, Money:10"},
        {"UI/StoneReinforce.csv", BASE_InitStoneReinforce, "1,15,10,10",
         "Grade Range Error\r\nGrade:1, Level:15, Rate:10, Money:10"},
        {"UI/StoneReinforce.csv", BASE_InitStoneReinforce, "1,1,0,10",
         "Success Rate Range Error\r\nGrade:1, Level:1, Rate:0, Money:10"},
        {"UI/StoneReinforce.csv", BASE_InitStoneReinforce, "1,1,10,2000000001",
         "RequiredMoney Range Error\r\nGrade:1, Level:1, Rate:10, Money:2000000001"},
        {"UI/StoneSynthesize.csv", BASE_InitStoneSynthesize, "4,1,1,1,1,1",
         "Grade Range Error\r\nGrade:4, BaseRate:1, CountRate:1, LevelRate:1, LimitLv:1, Money:1"},
        {"UI/StoneSynthesize.csv", BASE_InitStoneSynthesize, "1,1,1,1,16,1",
         "Grade Range Error\r\nGrade:1, BaseRate:1, CountRate:1, LevelRate:1, LimitLv:16, Money:1"},
        {"UI/StoneSynthesize.csv", BASE_InitStoneSynthesize, "1,9000,100,34,1,1",
         "SumRate Range Error\r\nGrade:1, BaseRate:9000, CountRate:100, LevelRate:34, LimitLv:1, Money:1"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.row);
        boxes.shown.clear();
        // If read as a row, the first line is valid for both converters, so the single box must
        // come from the row under test.
        WriteText(b.source, std::string("1,1,1,1,1,1\n") + b.row + "\n");
        EXPECT_EQ(b.convert(), 0);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, b.text);
        EXPECT_EQ(boxes.shown[0].caption, b.source);
    }
    EXPECT_FALSE(folder.Exists("UI/StoneReinforce.bin"));
    EXPECT_FALSE(folder.Exists("UI/StoneSynthesize.bin"));
}

TEST_F(RefiningConverterTest, StoneListTakesOnlyStoneItems) {
    // The fixture does not clear these two globals, so this test does it before and after itself.
    std::memset(g_ItemList, 0, sizeof(g_ItemList));
    std::memset(g_StoneList, 0, sizeof(g_StoneList));
    g_ItemList[4001].sKind = 8;
    g_ItemList[4002].sKind = 8;
    g_ItemList[4003].sKind = 3;
    // Slots keep their place: 26000 is dropped and leaves 0 in slot 2, while 4002 stays in slot 3.
    // Level 15 passes, and 16 is refused below.
    WriteText("StoneList.csv", "/ grade,level,ids\n2,15,4001,0,26000,4002,0,0,0,0,0\n");
    ASSERT_EQ(BASE_InitStoneList(), 1);
    const int16_t* ids = game_tables::FindStoneList(2, 15);
    EXPECT_EQ(ids[0], 4001);
    EXPECT_EQ(ids[2], 0);  // past the item table: skipped
    EXPECT_EQ(ids[3], 4002);
    EXPECT_FALSE(folder.Exists("UI/StoneList.bin"));

    // An id of kind 3 is refused, and so is a row whose ids are all 0. The messages print the
    // ninth id after a space, without a comma.
    const std::pair<const char*, const char*> bad[] = {
        {"0,1,4001,0,0,0,0,0,0,0,0", "Grade Range Error\r\nGrade:0, Level:1, [4001, 0, 0, 0, 0, 0, 0, 0 0]"},
        {"1,16,4001,0,0,0,0,0,0,0,0",
         "Level Range Error\r\nGrade:1, Level:16, [4001, 0, 0, 0, 0, 0, 0, 0 0]"},
        {"1,1,4001,4003,0,0,0,0,0,0,0",
         "ItemType Error\r\nGrade:1, Level:1, [4001, 4003, 0, 0, 0, 0, 0, 0 0]"},
        {"1,1,0,0,0,0,0,0,0,0,0",
         "The item is not registered\r\nGrade:1, Level:1, [0, 0, 0, 0, 0, 0, 0, 0 0]"},
    };
    for (const auto& [row, text] : bad) {
        boxes.shown.clear();
        WriteText("StoneList.csv", std::string(row) + "\n");
        EXPECT_EQ(BASE_InitStoneList(), 0);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{text});
    }
    // The bad rows name other grades and levels, so finding this entry shows that a failure does
    // not empty the rest of the list.
    EXPECT_EQ(game_tables::FindStoneList(2, 15)[0], 4001);  // a failed list keeps the old one
    std::memset(g_ItemList, 0, sizeof(g_ItemList));
    std::memset(g_StoneList, 0, sizeof(g_StoneList));
}

// --- Over-core groups ---

TEST_F(RefiningConverterTest, OverCoreSettingsAndPairsReadBack) {
    // The source has two sections, each below a heading line: one row of settings, then pairs of
    // item id and group. The money-like first value is just under the refused 2000000000, and 60 +
    // 40 + 0 makes exactly 100.
    WriteText("UI/OverCore.csv", "h\n1999999999,5,60,40,0\nh\n4001,2\n\n0,3\n4002,7\n");
    ASSERT_EQ(BASE_InitOverCore(), 1);
    EXPECT_EQ(FileBytes("UI/OverCore.bin").size(), 383u);
    std::memset(g_OverCore, 0, sizeof(g_OverCore));
    std::memset(g_nOverCoreValue, 0, sizeof(g_nOverCoreValue));
    std::memset(g_OverCoreByte, 0, sizeof(g_OverCoreByte));
    ASSERT_EQ(BASE_LoadOverCore(), 1);
    EXPECT_EQ(g_nOverCoreValue[0], 1999999999);
    EXPECT_EQ(g_OverCoreByte[1], 40);
    EXPECT_EQ(game_tables::OverCoreGroup(4001), 2);
    EXPECT_EQ(game_tables::OverCoreGroup(4002), 7);
    // The empty line and the pair with id 0 take up no slot, so two pairs are stored and the third
    // slot is free.
    EXPECT_EQ(g_OverCore[2].sItemId, 0);

    platform::fs::RemoveFile("UI/OverCore.bin");
    // The cases are a third value of 0, two sums of 101 (60 + 41 and 60 + 0 + 41), and a first
    // value one too high.
    for (const char* settings : {"1,1,0,0,0", "1,1,60,41,0", "1,1,60,0,41", "2000000000,1,1,0,0"}) {
        WriteText("UI/OverCore.csv", std::string("h\n") + settings + "\nh\n4001,2\n");
        EXPECT_EQ(BASE_InitOverCore(), 0) << settings;
    }
    // These settings are valid, so the failure must come from the pairs. The loop makes 94 of
    // them, more than the table accepts.
    std::string pairs = "h\n1,1,1,0,0\nh\n";
    for (int i = 0; i < 94; ++i) pairs += std::to_string(100 + i) + ",1\n";
    WriteText("UI/OverCore.csv", pairs);
    // Removes whatever boxes the settings loop may have left, so that just the message about the
    // pairs is compared.
    boxes.shown.clear();
    EXPECT_EQ(BASE_InitOverCore(), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Max Index Over : OverCore.csv"});
    EXPECT_FALSE(folder.Exists("UI/OverCore.bin"));
}

// --- Kept routines ---

TEST_F(RefiningConverterTest, KeptRoutinesZeroTheirTablesAndSetTheFolder) {
    // The last element of each table is set, so a clear that stops short of the full size is
    // noticed.
    g_ConvertCore[30].Data[15] = 1;
    g_IconItemList[kIconItemListCount - 1] = 9;
    WindowAttributeGrid[kWindowCellCount - 1] = 3;
    EXPECT_EQ(BASE_InitReserved1(), 1);
    EXPECT_EQ(BASE_InitReserved2(), 1);
    EXPECT_EQ(BASE_InitConvertCore(), 1);
    EXPECT_EQ(BASE_InitIconItemList(), 1);
    EXPECT_EQ(BASE_InitMapAttWindow(), 1);
    EXPECT_EQ(g_ConvertCore[30].Data[15], 0);
    EXPECT_EQ(g_IconItemList[kIconItemListCount - 1], 0);
    EXPECT_EQ(WindowAttributeGrid[kWindowCellCount - 1], 0);

    const std::filesystem::path before = platform::fs::ProgramFolder();
    platform::fs::CreateDirectory("bin");
    // The last part of the path is cut off and its folder becomes the program folder. No file of
    // that name is created here, so it need not exist.
    const std::string program = (before / "bin" / "veyl").string();
    EXPECT_EQ(BASE_SetWorkingFolder(program.c_str()), 1);
    EXPECT_EQ(platform::fs::ProgramFolder(), before / "bin");
    // A name without a folder part is refused like null, and the program folder set above stays in
    // use.
    EXPECT_EQ(BASE_SetWorkingFolder("no-such-folder"), 0);
    EXPECT_EQ(BASE_SetWorkingFolder(nullptr), 0);
    // The program folder is shared by the whole process. The checks above use EXPECT, which
    // carries on after a failure, so this restore is still reached.
    platform::fs::SetProgramFolder(before);
}

}  // namespace
