/*
 * Writes small comma-separated sources, runs the converters on them and checks the global tables
 * they fill and the binary files they leave. For an accepted source the filled table is copied,
 * zeroed and loaded again by its reader, and the two must match byte for byte. For a refused
 * source the checks turn to the return value, the message box and the absence of an output file.
 * Converters also consult other globals, such as the item and effect tables, so tests set these
 * first and clear them afterwards.
 */
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "converter_fixture.h"
#include "data/battle_tables.h"
#include "data/crafting_records.h"
#include "data/exp_tables.h"
#include "data/item_record.h"
#include "data/mount_tables.h"
#include "data/record_tables.h"
#include "data/set_item_record.h"
#include "data/table_converters.h"
#include "data/table_file.h"
#include "data/table_readers.h"
#include "data/table_tools.h"
#include "platform/fs/path_resolver.h"
#include "table_fixture.h"

namespace {

using converter_fixture::Copy;
using table_io::BytesOf;

// The generated numbers show which column a field came from: in a row made with 0, a field that
// reads 210 was taken from column 21. Each row ends its own line, so rows can be joined directly.
std::string Row(int columns, int row, const converter_fixture::Cells& values) {
    return converter_fixture::NumberedRow(columns, row, values);
}

// A comma-separated row whose column c (1-based) holds c * 10 + `row`, with given columns replaced.
class BattleConverterTest : public TableTest {
protected:
    // The folder is there before any source is written, so a converter run without its source
    // lacks just the file.
    BattleConverterTest() { platform::fs::CreateDirectory("UI"); }
};

// One conversion: `convert` reads the text and fills the global that `table` views as bytes,
// `check` looks at the fields, and `read` must then restore the same bytes from the binary file.
struct Case {
    const char* name;
    const char* source;
    std::string text;
    std::function<int()> convert;
    std::function<int()> read;
    std::span<uint8_t> table;
    std::function<void()> check;
};

TEST_F(BattleConverterTest, TablesReadBackThroughTheirReaders) {
    const Case cases[] = {
        {"StatusPoint", "UI/StatusPoint.csv", "h\nh\n" + Row(26, 0, {{1, "2000"}}) + Row(26, 1, {{1, "7"}}),
         BASE_InitStatusPoint, BASE_LoadStatusPoint, BytesOf(g_StatusPoint),
         [] {
             // The first column picks the record and the values start at column 2: row 1 gives 2 *
             // 10 + 1 = 21 for record 7.
             EXPECT_EQ(g_StatusPoint[7].nValue[0], 21);
             // 2000 is the highest key used here, and the refusal test below tries 2001. The last
             // value comes from column 26, so it is 260.
             EXPECT_EQ(g_StatusPoint[2000].nValue[24], 260);
         }},
        {"Siege01", "UI/Siege01.csv", "h\n" + Row(30, 0, {{1, "25"}, {4, "-5"}}) + Row(30, 1, {{1, "26"}}),
         BASE_InitSiege01, BASE_LoadSiege01, BytesOf(g_Siege01),
         [] {
             EXPECT_EQ(g_Siege01[25].sField0, 20);
             int64_t widened = 0;
             std::memcpy(&widened, reinterpret_cast<uint8_t*>(&g_Siege01[25]) + 32, 8);
             // Column 4 is stored in eight bytes, so the sign must be carried along. Without that
             // -5 would read back as 4294967291.
             EXPECT_EQ(widened, -5);
         }},
        {"Siege02", "UI/Siege02.csv", "h\n" + Row(31, 2, {{1, "3"}, {4, "name"}, {31, "Hold_the_gate"}}),
         BASE_InitSiege02, BASE_LoadSiege02, BytesOf(g_Siege02),
         [] {
             // Underscores in the source text stand for spaces in the table.
             EXPECT_STREQ(g_Siege02[3].szText, "Hold the gate");
             // Column 5 of a row made with 2 holds 5 * 10 + 2 = 52.
             EXPECT_EQ(g_Siege02[3].byField3, 52);
         }},
        {"Easing", "UI/Easing01.csv", "h\nh\n" + Row(41, 0, {{1, "105"}}) + Row(41, 0, {{1, "0"}}),
         BASE_InitEasing, BASE_LoadEasing, BytesOf(g_Easing),
         [] {
             // These keys count from 1, so key 105 lands in entry 104. The second row has key 0,
             // which has no entry in that scheme, and the conversion still succeeds.
             EXPECT_EQ(g_Easing[104].sStep[0], 20);
             EXPECT_EQ(g_Easing[104].nStep[19], 410);
         }},
        {"Dungeon", "UI/Dungeon.csv",
         "h\n" + Row(18, 0, {{1, "55"}, {2, "3"}}) + Row(18, 0, {{1, "56"}, {2, "0"}}), BASE_InitDungeon,
         BASE_LoadDun, BytesOf(g_Dungeon),
         [] {
             // Two columns pick the record here, so the values begin at column 3 with 30.
             EXPECT_EQ(g_Dungeon[55][3].sField0, 30);
             EXPECT_EQ(g_Dungeon[55][3].byField18, 50);
         }},
        {"BF", "UI/BFSetting.csv", "h\n" + Row(21, 0, {{1, "1"}}) + Row(21, 0, {{1, "3"}}), BASE_InitBF,
         BASE_LoadBF, BytesOf(g_Battlefield),
         [] {
             // No source column holds this value. It follows the key instead: 4 for record 1 and
             // 12 for record 3.
             EXPECT_EQ(g_Battlefield[1].nFixed[0], 4);
             EXPECT_EQ(g_Battlefield[3].nFixed[0], 12);
             EXPECT_EQ(g_Battlefield[3].nField36[0], 20);
             EXPECT_EQ(g_Battlefield[3].nField80[4], 210);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(c.source, c.text);
        ASSERT_EQ(c.convert(), 1);
        c.check();
        const auto plain = Copy(c.table);
        // The table is zeroed between the two steps, or a reader that filled nothing would still
        // pass the comparison.
        std::fill(c.table.begin(), c.table.end(), 0);
        ASSERT_EQ(c.read(), 1);
        EXPECT_EQ(Copy(c.table), plain);
    }
}

TEST_F(BattleConverterTest, RefusedSourcesLeaveNoFile) {
    // One past the highest key accepted above. The whole source is refused, not just the row.
    WriteText("UI/StatusPoint.csv", "h\nh\n" + Row(26, 0, {{1, "2001"}}));
    EXPECT_EQ(BASE_InitStatusPoint(), 0);
    EXPECT_FALSE(folder.Exists("UI/StatusPoint.bin"));

    struct Missing {
        std::function<int()> convert;
        const char* text;
    } missing[] = {
        {BASE_InitSiege01, "Can't open Siege01.csv"}, {BASE_InitSiege02, "Can't open Siege02.csv"},
        {BASE_InitEasing, "Can't open Easing01.csv"}, {BASE_InitDungeon, "Can't read Dungeon.csv !!"},
        {BASE_InitSetItem, "Can't open SetItem.csv"},
    };
    // No source has been written for these converters, so each must return 0 and show exactly its
    // own text. The boxes are cleared in each pass to keep the texts apart.
    for (const Missing& m : missing) {
        boxes.shown.clear();
        EXPECT_EQ(m.convert(), 0);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{m.text});
    }
}

TEST_F(BattleConverterTest, SetItemSourceIsWrittenByTheSetWriterAndAccepted) {
    std::memset(g_ItemEffect, 0, sizeof(g_ItemEffect));
    // Two effects share a name on purpose, with abilities 11 and 12. The converter looks effects
    // up by name, so the result shows which of the two it takes.
    std::strcpy(g_ItemEffect[1].szName, "Defense");
    g_ItemEffect[1].dwAbility = 11;
    std::strcpy(g_ItemEffect[2].szName, "Defense");
    g_ItemEffect[2].dwAbility = 12;
    const std::string long_name(70, 'L');
    // The source mixes lines that must not stop the conversion: two headers, a comment, a row
    // numbered 1024, a name of 70 characters and an effect name that is not in the table.
    WriteText("UI/SetItem.csv",
              "h\nh\n/ a comment\n" +
                  Row(47, 0, {{1, "3"}, {2, "4"}, {3, "Second Name"}, {4, "Iron Set"}, {20, "Defense"}}) +
                  Row(47, 0, {{1, "1024"}, {4, "Past"}}) +
                  Row(47, 0, {{1, "9"}, {4, long_name}, {20, "Unknown"}}));
    ASSERT_EQ(BASE_InitSetItem(), 1);
    // The box is a warning here: the conversion has returned 1, and the long name is kept in
    // shortened form.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"[Name] too long in SetItem.csv"});
    EXPECT_STREQ(g_SetItem[3].szName, "Iron Set");
    EXPECT_STREQ(g_SetItem[3].szSecondName, "Second Name");
    EXPECT_EQ(g_SetItem[3].sPieceCount, 4);
    const auto* record = reinterpret_cast<const uint8_t*>(&g_SetItem[3]);
    int16_t ability = 0;
    std::memcpy(&ability, record + 192, 2);
    EXPECT_EQ(ability, 11);  // the first entry of the name
    // The 70 characters are cut to 62.
    EXPECT_EQ(std::string(g_SetItem[9].szName), std::string(62, 'L'));
    std::memcpy(&ability, reinterpret_cast<const uint8_t*>(&g_SetItem[9]) + 192, 2);
    // An effect name that is not found leaves ability 0 and does not refuse the row.
    EXPECT_EQ(ability, 0);

    const auto plain = Copy(BytesOf(g_SetItem));
    std::memset(g_SetItem, 0, sizeof(g_SetItem));
    ASSERT_EQ(BASE_ReadSetItem(), 1);
    EXPECT_EQ(Copy(BytesOf(g_SetItem)), plain);
    // The effect table is global, so the two entries are taken out again for later tests.
    std::memset(g_ItemEffect, 0, sizeof(g_ItemEffect));
}

TEST_F(BattleConverterTest, MountChangesFillTheirGroupsInSourceOrder) {
    // Columns 3 and 6 hold item ids, with 7 and 9 in the columns after the one and before the
    // other's end. Column 34 is a check value that must be -99.
    auto row = [](const std::string& group, const std::string& name, const std::string& check) {
        return Row(
            34, 0,
            {{1, group}, {2, name}, {3, "25999"}, {4, "7"}, {5, "8"}, {6, "26000"}, {7, "9"}, {34, check}});
    };
    WriteText("UI/MountChange.csv", row("1", "White Horse", "-99") + row("2", "Wolf", "-99") +
                                        row("0", "skipped", "-99") + row("1", "Second", "-99"));
    ASSERT_EQ(BASE_InitMountChange(), 1);
    // A group's entries are packed in source order, whatever stands between them: the first and
    // fourth rows become entries 0 and 1 of group 1. The row of group 0 is skipped without an
    // error.
    EXPECT_STREQ(g_MountChange[1][0].szName, "White Horse");
    EXPECT_STREQ(g_MountChange[1][1].szName, "Second");
    EXPECT_STREQ(g_MountChange[2][0].szName, "Wolf");
    EXPECT_EQ(g_MountChange[0][0].szName[0], 0);
    const auto* record = reinterpret_cast<const uint8_t*>(&g_MountChange[1][0]);
    // The id is put together from two bytes, low byte first. 25999 is still kept, while 26000 in
    // the next position is not.
    EXPECT_EQ(record[64] | record[65] << 8, 25999);
    EXPECT_EQ(record[66], 7);
    EXPECT_EQ(record[68] | record[69] << 8, 0);  // an id past the item table is not kept
    // The value beside the dropped id is dropped with it, although the source gives 9.
    EXPECT_EQ(record[70], 0);
    // The byte keeps just the low part of the value: 330 - 256 = 74.
    EXPECT_EQ(record[104], 330 & 0xFF);  // column 33 of the row
    const auto plain = Copy(BytesOf(g_MountChange));
    std::memset(g_MountChange, 0, sizeof(g_MountChange));
    ASSERT_EQ(ReadMountChange(), 1);
    EXPECT_EQ(Copy(BytesOf(g_MountChange)), plain);

    // The successful conversion above has written this file. It is removed so that the last check
    // of the test can tell whether a refused source wrote one.
    platform::fs::RemoveFile("UI/MountChange.bin");
    WriteText("UI/MountChange.csv", row("1", "Bad", "-98"));
    EXPECT_EQ(BASE_InitMountChange(), 0);
    std::string eleven;
    // Eleven rows for one group are refused as a whole instead of being cut to those that fit.
    for (int i = 0; i < 11; ++i) eleven += row("2", "m" + std::to_string(i), "-99");
    WriteText("UI/MountChange.csv", eleven);
    EXPECT_EQ(BASE_InitMountChange(), 0);
    EXPECT_FALSE(folder.Exists("UI/MountChange.bin"));
}

TEST_F(BattleConverterTest, PranDrawWeightsMustAddUpPerBlock) {
    // Entries 0 and 99 share each block's 1000 as 400 and 600.
    auto row = [](int entry, int weight) {
        std::vector<std::pair<int, std::string>> values{{1, std::to_string(entry)}};
        // The weights of the six blocks stand in columns 4, 7, 10, 13, 16 and 19.
        for (int b = 0; b < 6; ++b) values.push_back({4 + 3 * b, std::to_string(weight)});
        return Row(19, 0, values);
    };
    // The row with entry -1 is skipped before the sums are made. Counted in, its weight of 5 would
    // bring each block to 1005.
    WriteText("UI/pranRSP02.csv", "h\n" + row(0, 400) + row(-1, 5) + row(99, 600));
    ASSERT_EQ(BASE_InitPranRSP02(), 1);
    EXPECT_EQ(g_PranDraw[5][99].nWeight, 600);
    // Block b starts at column 2 + 3 * b, so block 2 reads column 8, which holds 80.
    EXPECT_EQ(g_PranDraw[2][0].sFirst, 80);  // column 8
    const auto plain = Copy(BytesOf(g_PranDraw));
    // The file must be written before the memset, since the loader can bring back just what was in
    // memory at that point.
    ASSERT_EQ(BASE_WritePranRSP02(), 1);
    std::memset(g_PranDraw, 0, sizeof(g_PranDraw));
    ASSERT_EQ(BASE_LoadPranRSP02(), 1);
    EXPECT_EQ(Copy(BytesOf(g_PranDraw)), plain);

    // Entry 100 is one past the last, and unlike -1 it refuses the source.
    WriteText("UI/pranRSP02.csv", "h\n" + row(0, 400) + row(100, 600));
    EXPECT_EQ(BASE_InitPranRSP02(), 0);
    // 400 + 599 = 999, one short of the required 1000.
    WriteText("UI/pranRSP02.csv", "h\n" + row(0, 400) + row(1, 599));
    EXPECT_EQ(BASE_InitPranRSP02(), 0);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, "pranRSP02.csv File Index Fail : 100");
    EXPECT_EQ(boxes.shown[1].text, "pranRSP01.csv 0 Index Total Count : 999");
    EXPECT_EQ(boxes.shown[1].caption, "Error");
}

TEST_F(BattleConverterTest, PositionsExtractionEventsAndPrisonRewards) {
    // The first number holds two values: 1203 is split into 12 and 3. The second name takes the
    // rest of the line, so the comma within it is kept.
    WriteText("UI/BattlePosition.csv", "h\n1203,5,6,7,8,9,North Gate,South, Gate\n");
    ASSERT_EQ(BASE_InitBattlePosition(), 1);
    EXPECT_EQ(g_BattlePosition[0].sHigh, 12);
    EXPECT_EQ(g_BattlePosition[0].sLow, 3);
    EXPECT_EQ(g_BattlePosition[0].sField6, 8);
    EXPECT_STREQ(g_BattlePosition[0].szFirstName, "North Gate");
    EXPECT_STREQ(g_BattlePosition[0].szSecondName, "South, Gate");
    auto positions = Copy(BytesOf(g_BattlePosition));
    std::memset(g_BattlePosition, 0, sizeof(g_BattlePosition));
    ASSERT_EQ(BASE_LoadBPosition(), 1);
    EXPECT_EQ(Copy(BytesOf(g_BattlePosition)), positions);
    // The line has one name where two are needed. The box counts from the first line under the
    // header.
    WriteText("UI/StartPosition.csv", "h\n1,2,3,4,5,6,OneName\n");
    EXPECT_EQ(BASE_InitStartPosition(), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"StartPosition Line : 1"});
    EXPECT_FALSE(folder.Exists("UI/SPosition.bin"));

    auto extract = [](int key, const std::string& check) {
        return Row(15, 0, {{1, std::to_string(key)}, {2, "name"}, {15, check}});
    };
    // The row with key 0 carries a wrong check value, yet the same source is accepted further
    // down: the check does not apply to a row without a key.
    WriteText("UI/ExtractWeaponEvent.csv", "title\n" + extract(40, "-99") + extract(0, "1"));
    EXPECT_EQ(BASE_InitDisassembleEventItem(), 0);  // no armour source
    WriteText("UI/ExtractArmorEvent.csv", extract(55, "-99"));
    ASSERT_EQ(BASE_InitDisassembleEventItem(), 1);
    EXPECT_EQ(g_ExtractEvent[0].nKey, 40);
    EXPECT_EQ(g_ExtractEvent[0].nValue[11], 140);
    // The armour rows start at entry 20 of the table that the weapon rows fill from entry 0.
    EXPECT_EQ(g_ExtractEvent[20].nKey, 55);
    const auto rows = Copy(BytesOf(g_ExtractEvent));
    std::memset(g_ExtractEvent, 0, sizeof(g_ExtractEvent));
    ASSERT_EQ(BASE_LoadExtractEvent(), 1);
    EXPECT_EQ(Copy(BytesOf(g_ExtractEvent)), rows);
    boxes.shown.clear();
    // A row with a key must have -99 in its last column, so -1 refuses the source.
    WriteText("UI/ExtractArmorEvent.csv", extract(55, "-1"));
    EXPECT_EQ(BASE_InitDisassembleEventItem(), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "ExtractArmorEvent.csv : CheckValue is wrong");

    // The permitted count comes from the item table: with a stack limit of 10, a count of 10
    // passes and 11 is refused.
    g_ItemList[300].sMaxStack = 10;
    // After the good first case, each text breaks one rule: the index, the item id, the count, or
    // a rate column that adds up to 999. The box for the last names the third rate.
    struct Case {
        std::string text;
        const char* box;
    } cases[] = {
        {"0,300,10,1000,1000,1000,1000\n", nullptr},
        {"20,300,1,1000,1000,1000,1000\n", "Index Over!"},
        {"0,26000,1,1000,1000,1000,1000\n", "Item Index Over!"},
        {"0,300,11,1000,1000,1000,1000\n", "Item Max Number Over! 300"},
        {"0,300,1,1000,1000,999,1000\n", "Sum of PrisonRandBox reward probability is not 1000 (Rate3)"},
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        WriteText("UI/PrisonRandReward.csv", "/ comment\n" + c.text);
        EXPECT_EQ(BASE_InitPrisonRandReward(), c.box == nullptr ? 1 : 0) << c.text;
        EXPECT_EQ(BoxTexts(),
                  c.box == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    }
    // This is still the count of the first case. The refused sources after it, among them one with
    // count 1 for the same entry, have not changed it, so the accepted case has to come first.
    EXPECT_EQ(g_PrisonReward[0].sCount, 10);
    g_ItemList[300].sMaxStack = 0;
}

TEST_F(BattleConverterTest, CraftingTablesReadBackAndRefuseBadRows) {
    // A row past the last item id, 26000, does not make this conversion fail, unlike in the recipe
    // source below.
    WriteText("UI/MakeItems.csv", "h\n" + Row(33, 0, {{1, "25999"}}) + Row(33, 0, {{1, "26000"}}));
    ASSERT_EQ(BASE_InitMakeItems(1), 1);
    const auto* made = reinterpret_cast<const uint8_t*>(&g_MakeItems[25999]);
    // Raw offsets are used, so the check covers where a column ends up in the record as well as
    // its value.
    EXPECT_EQ(made[4], 70);    // column 7
    EXPECT_EQ(made[40], 100);  // column 10
    const auto make = Copy(BytesOf(g_MakeItems));
    std::memset(g_MakeItems, 0, sizeof(g_MakeItems));
    ASSERT_EQ(BASE_LoadMakeItems(), 1);
    EXPECT_EQ(Copy(BytesOf(g_MakeItems)), make);

    // The comment and the empty line lie between real rows, to show that neither uses up a record.
    WriteText("UI/Recipe.csv", "h\n/ note\n" + Row(33, 0, {{1, "7"}}) + "\n" + Row(33, 0, {{1, "8"}}));
    // The third header cell marks the format: with another word there the source is refused as
    // old, as tried further down.
    WriteText("UI/RecipeRate.csv", "a,b,Protection\n" + Row(19, 0, {{1, "7"}}));
    ASSERT_EQ(BASE_InitRecipe(), 1);
    const auto* second = reinterpret_cast<const uint8_t*>(&g_Recipe[1]);
    // Recipes are packed in source order and not placed by their number, so number 8 is the second
    // record.
    EXPECT_EQ(second[0], 8);  // the blank line filled no record
    const auto recipes = Copy(BytesOf(g_Recipe));
    const auto rates = Copy(BytesOf(g_RecipeRate));
    std::memset(g_Recipe, 0, sizeof(g_Recipe));
    std::memset(g_RecipeRate, 0, sizeof(g_RecipeRate));
    // One load has to bring back both tables, the recipes and their rates.
    ASSERT_EQ(BASE_LoadRecipe(), 1);
    EXPECT_EQ(Copy(BytesOf(g_Recipe)), recipes);
    EXPECT_EQ(Copy(BytesOf(g_RecipeRate)), rates);

    WriteText("UI/GearCore.csv", "h\n" + Row(12, 0, {{1, "2"}, {3, "500"}}));
    ASSERT_EQ(BASE_InitGearCore(), 1);
    const auto cores = Copy(BytesOf(g_GearCore));
    std::memset(g_GearCore, 0, sizeof(g_GearCore));
    ASSERT_EQ(BASE_LoadGearCore(), 1);
    EXPECT_EQ(Copy(BytesOf(g_GearCore)), cores);

    // Refusals: none of them writes its file.
    platform::fs::RemoveFile("UI/MakeItems.bin");
    platform::fs::RemoveFile("UI/Recipe.bin");
    platform::fs::RemoveFile("UI/RecipeRate.bin");
    platform::fs::RemoveFile("UI/GearCore.bin");
    boxes.shown.clear();
    WriteText("UI/MakeItems.csv", "h\n" + Row(33, 0, {{1, "5"}, {7, "0"}}));
    // The argument governs the box: with 0 the same refusal stays silent, and with 1 it is shown.
    // Column 7 set to 0 is what makes the row unacceptable.
    EXPECT_EQ(BASE_InitMakeItems(0), 0);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(BASE_InitMakeItems(1), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Can't open MakeItems.csv"});
    WriteText("UI/Recipe.csv", "h\n" + Row(33, 0, {{1, "26000"}}));
    EXPECT_EQ(BASE_InitRecipe(), 0);
    WriteText("UI/RecipeRate.csv", "a,b,c\n");
    boxes.shown.clear();
    EXPECT_EQ(BASE_InitRecipeRate(), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"RecipeRate.csv is Old format"});
    std::string cores_text = "h\n";
    // The loop includes kGearCoreCount itself, which makes one row more than the table holds.
    for (int i = 0; i <= kGearCoreCount; ++i) cores_text += Row(12, 0, {});
    WriteText("UI/GearCore.csv", cores_text);
    EXPECT_EQ(BASE_InitGearCore(), 0);
    for (const char* name : {"UI/MakeItems.bin", "UI/Recipe.bin", "UI/RecipeRate.bin", "UI/GearCore.bin"})
        EXPECT_FALSE(folder.Exists(name)) << name;
}

}  // namespace
