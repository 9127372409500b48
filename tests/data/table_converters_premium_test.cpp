/*
 * Feeds small CSV sources to the premium, title, relic and monster-name converters and checks the
 * global tables, output files and message boxes they leave. The round trips follow one path:
 * convert, compare the table with known values, copy its bytes, zero it, load the written file and
 * compare again. The fixture fills g_ItemEffect first, because the title and safetime converters
 * look up ability ids by effect name there. The failure tests put one faulty row in the source and
 * check that its message appears and no output file is left.
 */
#include <cstring>
#include <string>
#include <vector>

#include "converter_fixture.h"
#include "data/item_record.h"
#include "data/premium_record.h"
#include "data/record_tables.h"
#include "data/relic_records.h"
#include "data/table_converters.h"
#include "data/table_file.h"
#include "data/table_readers.h"
#include "data/text_tables.h"
#include "data/title_records.h"
#include "platform/fs/path_resolver.h"
#include "table_fixture.h"

namespace {

using converter_fixture::Copy;
using converter_fixture::FileBytes;
using table_io::BytesOf;

// Adds no check value of its own, so a test can put a wrong one in, as the premium row with -98 in
// column 33 does.
std::string Row(int columns, const converter_fixture::Cells& values) {
    return converter_fixture::ZeroRow(columns, values);
}

// A comma-separated row of `columns` zeros with the given columns (1-based) replaced.
class PremiumConverterTest : public TableTest {
protected:
    // Each entry serves one lookup case. Two entries share the name Strength with ids 7 and 9, so
    // a test can tell which of them a lookup returns. Haste has id 515, the highest safetime
    // record the tests read, Beyond is one past it, and Low has an id small enough for type 0 to
    // be allowed.
    PremiumConverterTest() {
        platform::fs::CreateDirectory("UI");
        std::memset(g_ItemEffect, 0, sizeof(g_ItemEffect));
        std::strcpy(g_ItemEffect[1].szName, "Strength");
        g_ItemEffect[1].dwAbility = 7;
        std::strcpy(g_ItemEffect[2].szName, "Strength");
        g_ItemEffect[2].dwAbility = 9;
        std::strcpy(g_ItemEffect[3].szName, "Haste");
        g_ItemEffect[3].dwAbility = 515;
        std::strcpy(g_ItemEffect[4].szName, "Beyond");
        g_ItemEffect[4].dwAbility = 516;
        std::strcpy(g_ItemEffect[5].szName, "Low");
        g_ItemEffect[5].dwAbility = 2;
    }
    // The effect table is a global, so these names would otherwise still be found by tests that
    // run later in the same process.
    ~PremiumConverterTest() override { std::memset(g_ItemEffect, 0, sizeof(g_ItemEffect)); }

    // The defaults go in front because ZeroRow lets a later pair for the same column win. The
    // caller's values therefore override the id or the check value in column 33.
    static std::string PremiumRow(int entry, std::vector<std::pair<int, std::string>> values) {
        values.insert(values.begin(), {{1, std::to_string(entry)}, {33, "-99"}});
        return Row(33, std::move(values));
    }
    // The check value sits in column 14 here, not in the last column, because the hex value, the
    // low-byte field and the texts follow it up to column 19. A caller can override it, as the row
    // with -1 does.
    static std::string TitleRow(int index, int level, std::vector<std::pair<int, std::string>> values) {
        values.insert(values.begin(), {{1, std::to_string(index)}, {2, std::to_string(level)}, {14, "-99"}});
        return Row(19, std::move(values));
    }
};

// --- Premium ---

TEST_F(PremiumConverterTest, PremiumEntriesReadBackByteForByteThroughTheReader) {
    // In this edition an at sign in the name turns into a comma; the title test sets edition 2,
    // where it is kept.
    g_nEdition = 6;
    // Entry 5 comes twice to show which row is kept. Rows 0 and 6000 lie outside the entries that
    // are filled and must be passed over without failing the conversion, while 5999 is still
    // stored.
    WriteText("UI/Premium.csv", "heading\n/ a comment\n" +
                                    PremiumRow(5, {{2, "4"},
                                                   {3, "2001"},
                                                   {4, "Gold Box@large"},
                                                   {6, "1500"},
                                                   {7, "-5"},
                                                   {12, "77"},
                                                   {27, "9"},
                                                   {28, std::string(300, 'd')},
                                                   {29, "123456"},
                                                   {31, "3"},
                                                   {32, "18"}}) +
                                    PremiumRow(5, {{12, "88"}, {4, "Second"}}) + PremiumRow(0, {{12, "1"}}) +
                                    PremiumRow(6000, {{12, "1"}}) +
                                    PremiumRow(5999, {{4, std::string(80, 'n')}, {12, "1"}}));
    ASSERT_EQ(BASE_InitPremium(1), 1);
    EXPECT_TRUE(boxes.shown.empty());
    const PremiumItemRecord& item = g_PremiumItem[5];
    EXPECT_STREQ(item.szName, "Gold Box,large");  // blanks kept, the at sign a comma
    EXPECT_EQ(item.sIconItem, 2001);
    EXPECT_EQ(item.byField4, 4);
    EXPECT_EQ(item.nPrice, 1500);
    EXPECT_EQ(item.sDiscount, -5);
    EXPECT_EQ(item.sContentFirst[0], 77);  // the first row of an entry wins
    EXPECT_EQ(item.sContentSecond[7], 9);
    EXPECT_EQ(item.nField368, 123456);
    // Column 31 is 3, which shifted up four bits gives 0x30. Column 32 is 18, or 0x12, whose low
    // four bits are 2, and together they make 0x32.
    EXPECT_EQ(item.byFlags, 0x32);  // column 31 high, column 32's low four bits low
    // The 300 characters of column 28 are cut to 254 without an error, and the 80 characters of
    // the name below to 62.
    EXPECT_EQ(std::strlen(item.szDescription), 254u);
    EXPECT_EQ(std::strlen(g_PremiumItem[5999].szName), 62u);
    EXPECT_FALSE(game_tables::PremiumItemFilled(g_PremiumItem[0]));

    // This copy must be taken before the table is zeroed, since it is the expected value for both
    // the file and the reloaded table.
    const auto plain = Copy(BytesOf(g_PremiumItem));
    EXPECT_EQ(FileBytes("UI/PI.bin"), test_support::PremiumFile(plain));
    // Without this, a loader that returned 1 and read nothing would still pass the comparison
    // below.
    std::memset(g_PremiumItem, 0, sizeof(g_PremiumItem));
    ASSERT_EQ(BASE_LoadPI(), 1);
    EXPECT_EQ(Copy(BytesOf(g_PremiumItem)), plain);

    // The same source again gives the same file.
    const auto first = FileBytes("UI/PI.bin");
    // The table is still full from BASE_LoadPI at this point, so a run over existing entries must
    // also end in the same bytes.
    ASSERT_EQ(BASE_InitPremium(0), 1);
    EXPECT_EQ(FileBytes("UI/PI.bin"), first);
}

TEST_F(PremiumConverterTest, PremiumFailuresReportOnlyWhenAsked) {
    // No source has been written yet, so both calls fail on opening it. The argument decides
    // whether a box is shown; the return value is 0 either way.
    EXPECT_EQ(BASE_InitPremium(0), 0);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(BASE_InitPremium(1), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Not Open Premium.csv"});

    boxes.shown.clear();
    // Entry 3 is good and entry 4 has -98 where -99 is expected. The box must name entry 4, and
    // the good row before it must not lead to a file.
    WriteText("UI/Premium.csv", "h\n" + PremiumRow(3, {{12, "1"}}) + Row(33, {{1, "4"}, {33, "-98"}}));
    EXPECT_EQ(BASE_InitPremium(0), 0);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(BASE_InitPremium(1), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Index : 4");
    EXPECT_EQ(boxes.shown[0].caption, "Premium Check Error");
    EXPECT_FALSE(folder.Exists("UI/PI.bin"));
}

// --- Titles ---

TEST_F(PremiumConverterTest, TitlesFillTheirThreeBlocksAndReadBack) {
    g_nEdition = 2;  // the at sign stays
    // The first line looks like a row for index 1, level 0, but has no check value. It has to be
    // skipped as a heading, because a short row further down ends the conversion, as 3,0,1 does in
    // the next test. Type 26 is the highest that passes here, as 27 is refused there.
    WriteText("UI/Title.csv",
              "1,0,heading\n"
              "not a row\n" +
                  TitleRow(1, 0,
                           {{3, "26"},
                            {5, "48"},
                            {7, "Strength"},
                            {8, "15"},
                            {9, "Unknown"},
                            {10, "3"},
                            {13, "Hero of@the_Vale"},
                            {15, "ff00"},
                            {17, "300"},
                            {18, "First level"},
                            {19, "The Hero"}}) +
                  TitleRow(1, 3, {{13, std::string(40, 'N')}, {18, "0"}, {19, "0ignored"}}) +
                  TitleRow(255, 2, {{18, "Last"}}));
    ASSERT_EQ(BASE_InitTitle(), 1);
    const TitleLevelRecord& level = g_TitleLevel[1][0];
    EXPECT_EQ(level.byQualifyType, 26);
    EXPECT_EQ(level.byField48, 48);
    EXPECT_EQ(level.sAbility[0], 7);  // the first entry of the name
    EXPECT_EQ(level.sValue[0], 15);
    // An effect name that no entry carries gives ability 0 and does not stop the conversion.
    EXPECT_EQ(level.sAbility[1], 0);
    // Column 15 is read as hexadecimal, so ff00 becomes 65280.
    EXPECT_EQ(level.nField52, 0xff00);
    // The field is one byte wide and keeps the low byte of column 17: 300 - 256 = 44.
    EXPECT_EQ(level.byField0, 300 & 0xFF);
    EXPECT_EQ(game_tables::TitleName(level), "Hero of@the Vale");
    EXPECT_EQ(game_tables::TitleName(g_TitleLevel[1][3]), std::string(32, 'N'));
    EXPECT_STREQ(g_szTitleLevelText[1][0], "First level");
    // A text column holding just 0, the filler for an unused column, means no text.
    EXPECT_STREQ(g_szTitleLevelText[1][3], "");
    EXPECT_STREQ(g_szTitleText[1], "The Hero");  // a later "0..." keeps it
    EXPECT_STREQ(g_szTitleLevelText[255][2], "Last");

    const auto file = FileBytes("UI/Title.bin");
    ASSERT_EQ(file.size(), test_support::kTitleFileSize);
    // The level records lie unscrambled in the file, so one can be compared in place at its
    // offset.
    EXPECT_EQ(std::memcmp(file.data() + test_support::TitleLevelOffset(1, 0), &level, sizeof(level)), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data() + test_support::TitleTextOffset(1))),
              "The Hero");
    std::memset(g_TitleLevel, 0, sizeof(g_TitleLevel));
    std::memset(g_szTitleText, 0, sizeof(g_szTitleText));
    ASSERT_EQ(BASE_LoadTitle(), 1);
    EXPECT_EQ(g_TitleLevel[1][0].sValue[0], 15);
    EXPECT_STREQ(g_szTitleText[1], "The Hero");
}

TEST_F(PremiumConverterTest, BadTitleRowsEndTheConversionWithoutAFile) {
    EXPECT_EQ(BASE_InitTitle(), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Can Not open Title.csv"});
    // The rows step just outside the accepted ranges: index 1 to 255, level 0 to 3 and type up to
    // 26. The last two have a wrong check value and a row too short to reach column 14.
    struct Bad {
        std::string row;
        // Holds just the start of the message, because the index and level text goes on after its
        // colon.
        std::string text;
    } bad[] = {
        {TitleRow(0, 0, {}), "Index(0) or Level(0) Fail! : "},
        {TitleRow(256, 1, {}), "Index(256) or Level(1) Fail! : "},
        {TitleRow(3, 4, {}), "Index(3) or Level(4) Fail! : "},
        {TitleRow(3, 0, {{3, "27"}}), "QualifyType Fail!"},
        {TitleRow(3, 0, {{14, "-1"}}), "CheckValue Fail!"},
        {"3,0,1\n", "CheckValue Fail!"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.row);
        boxes.shown.clear();
        // A good row for index 2 comes before the bad one, so the missing file shows that one bad
        // row discards the whole conversion.
        WriteText("UI/Title.csv", "heading\n" + TitleRow(2, 0, {}) + b.row);
        EXPECT_EQ(BASE_InitTitle(), 0);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text.substr(0, b.text.size()), b.text);
        EXPECT_EQ(boxes.shown[0].caption, "Title.csv");
        EXPECT_FALSE(folder.Exists("UI/Title.bin"));
    }
}

// --- Relics ---

TEST_F(PremiumConverterTest, RelicUpgradeRowsFollowTheSourceLines) {
    std::vector<std::pair<int, std::string>> first;
    for (int c = 1; c <= 23; ++c) first.push_back({c, std::to_string(c * 10)});
    // Column 23 is already in the list as 230; this later pair replaces it and tests a negative
    // value.
    first.push_back({23, "-2"});
    WriteText("UI/ReliqueUpgrade.csv", "heading\n" + Row(23, first) + "\n" + Row(23, {{1, "77"}}));
    ASSERT_EQ(BASE_InitReliqueUpgrade(), 1);
    const RelicUpgradeRow& row = g_RelicUpgrade[0];
    // With column c holding c * 10, 220 can come from column 22 alone, so each expected number
    // names its source column.
    EXPECT_EQ(row.nRequirement, 220);
    EXPECT_EQ(row.sRelicId, 10);
    EXPECT_EQ(row.sMaterial[0], 20);
    EXPECT_EQ(row.sCount[9], 210);
    EXPECT_EQ(row.llField48, -2);
    EXPECT_EQ(g_RelicUpgrade[1].sRelicId, 0);  // the empty line keeps its row
    EXPECT_EQ(g_RelicUpgrade[2].sRelicId, 77);
    const auto plain = Copy(BytesOf(g_RelicUpgrade));
    EXPECT_EQ(FileBytes("UI/RU.bin"), plain);
    std::memset(g_RelicUpgrade, 0, sizeof(g_RelicUpgrade));
    ASSERT_EQ(BASE_LoadRU(), 1);
    EXPECT_EQ(Copy(BytesOf(g_RelicUpgrade)), plain);
}

TEST_F(PremiumConverterTest, SafetimeValuesArePlacedByEffectNameAndChecked) {
    // Haste comes twice, and the first row must stay. Beyond has an id past the highest record
    // checked here, and its row must not fail the conversion.
    WriteText("UI/ReliqueSafetimeValue.csv",
              "/ name,type,value,...\n"
              " indented line\n"
              "Haste,1,100,2,200,3,300\n"
              "Haste,5,1,5,1,5,1\n"
              "Beyond,1,1,1,1,1,1\n"
              "Low,0,9,1,9,1,9\n");
    ASSERT_EQ(BASE_InitReliqueSafetimeValue(), 1);
    const SafetimeValueRecord& record = g_SafetimeValue[515];
    EXPECT_EQ(record.byKind[0], 1);
    EXPECT_EQ(record.byKind[2], 3);
    EXPECT_EQ(record.sValue[0], 100);
    EXPECT_EQ(record.sValue[2], 300);
    EXPECT_EQ(g_SafetimeValue[2].sValue[0], 9);  // ability ids 0 to 2 may have type 0
    const auto plain = Copy(BytesOf(g_SafetimeValue));
    std::memset(g_SafetimeValue, 0, sizeof(g_SafetimeValue));
    ASSERT_EQ(BASE_LoadRSV(), 1);
    EXPECT_EQ(Copy(BytesOf(g_SafetimeValue)), plain);

    // The good run above wrote this file, and it would make the checks for a missing file below
    // fail.
    platform::fs::RemoveFile("UI/RSV.bin");
    // Strength resolves to id 7, which the first message shows. In the second row it is the middle
    // type that is 0, and that message lists the three types instead.
    const std::pair<std::string, std::string> bad[] = {
        {"Strength,0,1,1,1,1,1\n", "Error Type (7)"},
        {"Haste,1,1,0,1,2,1\n", "Error Type0 (1),Type1 (0),Type2 (2)"},
    };
    for (const auto& [row, text] : bad) {
        boxes.shown.clear();
        // The bad row is the first line, so this converter cannot be dropping a heading by
        // position; the heading above is marked with a slash.
        WriteText("UI/ReliqueSafetimeValue.csv", row);
        EXPECT_EQ(BASE_InitReliqueSafetimeValue(), 0);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{text});
        EXPECT_FALSE(folder.Exists("UI/RSV.bin"));
    }
}

// --- Second monster-name table ---

TEST_F(PremiumConverterTest, SecondMonsterNameTableTakesItsSourcePath) {
    EXPECT_EQ(BASE_InitRealMobName(), 0);  // the usual source lies outside the program folder
    // Index 3 comes twice and keeps its first name, and 4096 is outside the table.
    WriteText("names/RealMobName.txt", "heading\n3 Cave_Bat\n3 Later\n4096 Past\n");
    ASSERT_EQ(BASE_InitRealMobName("names/RealMobName.txt"), 1);
    EXPECT_STREQ(g_szMonsterName[3], "Cave Bat");
    const auto plain = Copy(BytesOf(g_szMonsterName));
    EXPECT_EQ(FileBytes("MN.bin"), test_support::ScrambledPosition(plain));
    // BASE_InitMobName fills the same global table but writes UI/MN.bin, so the two outputs must
    // stay apart.
    EXPECT_FALSE(folder.Exists("UI/MN.bin"));
}

}  // namespace
