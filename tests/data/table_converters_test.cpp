/*
 * Checks the item, skill, monster-name, ban-word and stat converters against sources built row by
 * row in a test folder. Item and skill fields are read back at raw byte offsets, which ties a
 * source column to its place in the record. Each main test then zeroes the globals and reloads the
 * written file through the matching reader. The rest cover the two modes of the item and skill
 * converters, where the argument 1 is strict and 0 lenient, and the faults that stop even a
 * lenient run. The effect table must be filled before conversion, since ability names are resolved
 * through it.
 */
#include "data/table_converters.h"

#include <cstring>
#include <string>
#include <vector>

#include "converter_fixture.h"
#include "data/battle_tables.h"
#include "data/exp_tables.h"
#include "data/item_record.h"
#include "data/record_tables.h"
#include "data/skill_record.h"
#include "data/table_file.h"
#include "data/table_readers.h"
#include "data/text_tables.h"
#include "platform/fs/path_resolver.h"
#include "table_fixture.h"

namespace {

using converter_fixture::Copy;
using converter_fixture::FileBytes;
using table_io::BytesOf;

// An id row: the id in column 1, the check value -99 in the last column.
std::string Row(int columns, int id, converter_fixture::Cells values) {
    // The id and check value go in front so that a later pair for the same column overrides them.
    // That is how the tests put -98 in column 96 of an item or 0 in column 89 of a skill.
    values.insert(values.begin(), {{1, std::to_string(id)}, {columns, "-99"}});
    return converter_fixture::ZeroRow(columns, values);
}

// Copies the bytes out instead of casting the pointer, so neither alignment nor aliasing matters.
// Nothing checks the offset: the caller must keep offset + sizeof(T) inside the record and choose
// the type the field is stored as.
template <typename T>
T Field(const void* record, size_t offset) {
    T value{};
    std::memcpy(&value, static_cast<const uint8_t*>(record) + offset, sizeof(T));
    return value;
}

// A source row: every column "0" but the id and the check value, then the given columns (1-based).
class ConverterTest : public TableTest {
protected:
    ConverterTest() {
        platform::fs::CreateDirectory("UI");
        std::memset(g_ItemList, 0, sizeof(g_ItemList));
        std::memset(g_SkillData, 0, sizeof(g_SkillData));
        std::memset(g_ItemEffect, 0, sizeof(g_ItemEffect));
        // Index 3 and ability 7 differ on purpose, so a converter that stored the position in the
        // table instead of the ability id would be caught.
        std::strcpy(g_ItemEffect[3].szName, "Strength");
        g_ItemEffect[3].dwAbility = 7;
    }
    // The three tables are globals and would carry this test's rows into the next fixture.
    ~ConverterTest() override {
        std::memset(g_ItemList, 0, sizeof(g_ItemList));
        std::memset(g_SkillData, 0, sizeof(g_SkillData));
        std::memset(g_ItemEffect, 0, sizeof(g_ItemEffect));
    }

    static std::string ItemRow(int id, std::vector<std::pair<int, std::string>> values) {
        return Row(table_converters::kItemColumns, id, std::move(values));
    }
    static std::string SkillRow(int id, std::vector<std::pair<int, std::string>> values) {
        return Row(table_converters::kSkillColumns, id, std::move(values));
    }
};

// --- Item list ---

TEST_F(ConverterTest, ItemListReadsBackThroughTheReaderWithEveryColumnInPlace) {
    // Ids 0 and 26000 lie outside the stored range and are skipped without failing even a strict
    // run, as is the comment row; 25999 is the last id kept. The line starting with V carries the
    // version text.
    WriteText("Itemlist0.csv",
              "id,title,name,desc\n"
              "V,1.2.3\n" +
                  ItemRow(5, {{2, "Rare"},
                              {3, "Iron Sword"},
                              {4, "Sharp@ heavy"},
                              {7, "1003"},
                              {15, "40"},
                              {23, "-1"},
                              {90, "4000000000"},
                              {77, "Strength"},
                              {78, "12"},
                              {79, "Unknown"},
                              {80, "5"},
                              {95, "1"}}) +
                  ItemRow(0, {{3, "zero"}}) + ItemRow(26000, {{3, "past"}}) + "# comment row\n" +
                  ItemRow(25999, {{3, "Last"}}));
    ASSERT_EQ(BASE_InitItemList(1), 1);

    const ItemRecord& item = g_ItemList[5];
    EXPECT_STREQ(item.szName, "Iron Sword");
    EXPECT_STREQ(item.szSecondName, "Rare");
    EXPECT_STREQ(item.szDescription, "Sharp, heavy");
    EXPECT_EQ(Field<int16_t>(&item, 258), 1003);
    EXPECT_EQ(Field<int32_t>(&item, 268), 40);
    EXPECT_EQ(Field<uint8_t>(&item, 391), 0xFF);  // low byte of -1
    // 4000000000 is above the signed 32-bit limit of 2147483647, so the column has to be read as
    // unsigned or wider.
    EXPECT_EQ(Field<uint32_t>(&item, 456), 4000000000u);
    EXPECT_EQ(Field<uint8_t>(&item, 463), 1);
    EXPECT_EQ(Field<int16_t>(&item, 412), 7);  // effect found by name
    // Names come from columns 77 and 79 and values from 78 and 80, but the record keeps ids and
    // values in separate runs: ids at 412 and 414, values at 418 and 420.
    EXPECT_EQ(Field<int16_t>(&item, 418), 12);
    EXPECT_EQ(Field<int16_t>(&item, 414), 0);  // unknown name: neither id nor value
    EXPECT_EQ(Field<int16_t>(&item, 420), 0);
    EXPECT_STREQ(g_ItemList[25999].szName, "Last");
    EXPECT_EQ(g_ItemList[0].szName[0], 0);
    EXPECT_STREQ(g_szItemListVersion, "1.2.3");

    // The file is the fixture writer's, and the reader takes it back byte for byte.
    const auto plain = Copy(BytesOf(g_ItemList));
    // Kept for the second conversion below, which has to reproduce the same bytes from the same
    // source.
    const auto file = FileBytes("ItemList0.bin");
    EXPECT_EQ(file, test_support::ItemListFile(plain, "1.2.3"));
    std::memset(g_ItemList, 0, sizeof(g_ItemList));
    ASSERT_EQ(BASE_ReadItemList(), 1);
    EXPECT_EQ(Copy(BytesOf(g_ItemList)), plain);

    // The same source gives the same file again.
    ASSERT_EQ(BASE_InitItemList(1), 1);
    EXPECT_EQ(FileBytes("ItemList0.bin"), file);
}

// Runs each fault through both modes. Strict mode returns 0, shows one box and writes nothing.
// Lenient mode returns 0 as well, but shows no box and still writes the file, so its return value
// alone does not mean that there is no output.
TEST_F(ConverterTest, ItemListFaultsEndStrictModeAndAreCountedInLenientMode) {
    const std::string name63(63, 'n');
    const std::string name62(62, 'k');
    const std::string desc127(127, 'd');
    // A name of 62 characters passes and one of 63 does not; 127 is already too long for a
    // description.
    struct Case {
        const char* what;
        std::string row;
        std::string caption;
    } cases[] = {
        {"check value", ItemRow(9, {{3, "Bad"}, {96, "-98"}}), "ItemList : iCheckValue is wrong"},
        {"short row", "9,0,Short,x\n", "ItemList : iCheckValue is wrong"},
        {"not a number", ItemRow(9, {{3, "Bad"}, {20, "lots"}}), "ItemList : iCheckValue is wrong"},
        {"long name", ItemRow(9, {{3, name63}}), "IDX:9 [Name] is too long, Length is 63 bytes"},
        {"long description", ItemRow(9, {{3, "Long"}, {4, desc127}}),
         "IDX:9 [Desc] is too long, Length is 127 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lenient half of the previous case left this file behind, and it would hide whether
        // the strict run wrote one.
        platform::fs::RemoveFile("ItemList0.bin");
        boxes.shown.clear();
        // Item 8 has the longest name allowed and comes before the fault, so the lenient run can
        // show that good rows survive a bad one.
        WriteText("Itemlist0.csv", ItemRow(8, {{3, name62}}) + c.row);
        EXPECT_EQ(BASE_InitItemList(1), 0);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, c.caption);
        EXPECT_FALSE(folder.Exists("ItemList0.bin"));

        boxes.shown.clear();
        EXPECT_EQ(BASE_InitItemList(0), 0);
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_TRUE(folder.Exists("ItemList0.bin"));
        EXPECT_STREQ(g_ItemList[8].szName, name62.c_str());
    }
    // Lenient mode keeps the long name cut to 62 characters.
    WriteText("Itemlist0.csv", ItemRow(9, {{3, name63}}));
    EXPECT_EQ(BASE_InitItemList(0), 0);
    EXPECT_EQ(std::string(g_ItemList[9].szName), std::string(62, 'n'));

    // A version text of 12 characters ends the conversion.
    boxes.shown.clear();
    platform::fs::RemoveFile("ItemList0.bin");
    // The lower-case v is taken as a version line too. Its fault shows a box and stops the
    // conversion even in lenient mode, unlike the row faults above.
    WriteText("Itemlist0.csv", "v,123456789012\n" + ItemRow(8, {}));
    EXPECT_EQ(BASE_InitItemList(0), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "ItemList : VERSIONCHECK_LENGTH is wrong");
    EXPECT_FALSE(folder.Exists("ItemList0.bin"));

    EXPECT_EQ(BASE_InitItemList(1), 0) << "a missing source";
}

TEST_F(ConverterTest, ItemListOfEditionTwoMendsItem8403AndKeepsAtSigns) {
    g_nEdition = 2;
    // The edition is part of the source name, so edition 2 reads Itemlist2.csv.
    WriteText("Itemlist2.csv", ItemRow(8403, {{3, "Box@1"}, {5, "3"}}));
    ASSERT_EQ(BASE_InitItemList(1), 1);
    EXPECT_EQ(Field<int16_t>(&g_ItemList[8403], 256), 0);
    // No column of the row holds 1, so this value is set by the converter for this item and not
    // copied from the source.
    EXPECT_EQ(Field<uint8_t>(&g_ItemList[8403], 393), 1);
    EXPECT_STREQ(g_ItemList[8403].szName, "Box@1");
    // A source without a version line leaves the text empty, and the file still loads.
    EXPECT_EQ(g_szItemListVersion[0], 0);
    ASSERT_EQ(BASE_ReadItemList(), 1);
}

TEST_F(ConverterTest, ItemListOutputThatCannotBeWrittenKeepsTheOldFile) {
    // Stands for an earlier output. It must survive, so the old file may not be opened for writing
    // before the new content is ready.
    WriteText("ItemList0.bin", "old");
    WriteText("Itemlist0.csv", ItemRow(8, {}));
    DeploySettings().Clear();  // no key: nothing can be scrambled
    EXPECT_EQ(BASE_InitItemList(1), 0);
    EXPECT_EQ(folder.ReadText("ItemList0.bin"), "old");
}

// --- Skill list ---

TEST_F(ConverterTest, SkillListReadsBackAndNeedsSkill2913OfClass31) {
    const std::string name62(62, 'a');
    // Column 11 is the class, and the conversion succeeds only if skill 2913 is there with class
    // 31.
    WriteText("Skilldata0.csv", "head\nV,2.0\n" + SkillRow(2913, {{7, "Fire Ball"},
                                                                  {8, name62},
                                                                  {11, "31"},
                                                                  {37, "Strength"},
                                                                  {38, "9"},
                                                                  {39, "Nothing"},
                                                                  {40, "4"},
                                                                  {82, "1F"},
                                                                  {84, "3000000000"},
                                                                  {85, "Hits_hard@ twice"}}));
    boxes.shown.clear();
    ASSERT_EQ(BASE_InitSkillData(1), 1);
    EXPECT_TRUE(boxes.shown.empty()) << "62 characters pass";
    const SkillRecord& skill = g_SkillData[2913];
    EXPECT_STREQ(skill.szFirstName, "Fire Ball");
    EXPECT_STREQ(skill.szName, name62.c_str());
    EXPECT_STREQ(skill.szDescription, "Hits hard, twice");
    EXPECT_EQ(Field<int32_t>(&skill, 156), 31);
    EXPECT_EQ(Field<int32_t>(&skill, 236), 7);
    EXPECT_EQ(Field<int32_t>(&skill, 248), 9);
    EXPECT_EQ(Field<int32_t>(&skill, 240), 0);  // unknown ability, value still stored
    // The item list drops the value along with an unknown name; here just the ability is left at
    // 0.
    EXPECT_EQ(Field<int32_t>(&skill, 252), 4);
    // Column 82 is hexadecimal: 1F is 31.
    EXPECT_EQ(Field<int32_t>(&skill, 416), 0x1F);
    EXPECT_EQ(Field<uint32_t>(&skill, 424), 3000000000u);
    EXPECT_STREQ(g_szSkillDataVersion, "2.0");

    const auto plain = Copy(BytesOf(g_SkillData));
    EXPECT_EQ(FileBytes("SkillData0.bin"), test_support::SkillDataFile(plain, "2.0"));
    std::memset(g_SkillData, 0, sizeof(g_SkillData));
    ASSERT_EQ(BASE_ReadSkillData(), 1);
    EXPECT_EQ(Copy(BytesOf(g_SkillData)), plain);

    // Without skill 2913 of class 31 the file is written but the conversion fails.
    std::memset(g_SkillData, 0, sizeof(g_SkillData));
    // Id 12000 is past the table and is skipped. Skill 12 is still converted and written, so a
    // return of 0 does not mean that nothing was produced.
    WriteText("Skilldata0.csv", SkillRow(12, {{7, "A"}, {8, "B"}}) + SkillRow(12000, {}));
    EXPECT_EQ(BASE_InitSkillData(1), 0);
    EXPECT_STREQ(g_SkillData[12].szName, "B");
    EXPECT_TRUE(folder.Exists("SkillData0.bin"));
}

TEST_F(ConverterTest, SkillNamesAndDescriptionsAreChecked) {
    const std::string name63(63, 'b');
    // A first name of 63 characters is only a warning here: the box appears, the name is cut to 62
    // and the strict run still returns 1. The item list fails on the same length.
    const std::string row = SkillRow(2913, {{7, name63}, {8, "B"}, {11, "31"}});
    WriteText("Skilldata0.csv", row);
    ASSERT_EQ(BASE_InitSkillData(1), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "[Name] too long or short");
    EXPECT_EQ(std::string(g_SkillData[2913].szFirstName), std::string(62, 'b'));

    boxes.shown.clear();
    platform::fs::RemoveFile("SkillData0.bin");
    WriteText("Skilldata0.csv", SkillRow(40, {{7, "A"}, {8, "B"}, {85, std::string(256, 'x')}}));
    // Unlike the row faults of the item list, a description of 256 characters shows its box and
    // stops the file even with the argument 0.
    EXPECT_EQ(BASE_InitSkillData(0), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "IDX 40 Desc : 256");
    EXPECT_EQ(boxes.shown[0].caption, "SkillData");
    EXPECT_FALSE(folder.Exists("SkillData0.bin"));

    boxes.shown.clear();
    // Replaces the check value in the last column, 89, which the row helper had set to -99.
    WriteText("Skilldata0.csv", SkillRow(40, {{7, "A"}, {8, "B"}, {89, "0"}}));
    EXPECT_EQ(BASE_InitSkillData(1), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "SkillData : iCheckValue is wrong");
    EXPECT_FALSE(folder.Exists("SkillData0.bin"));

    boxes.shown.clear();
    // The version text has 12 characters, the same length that the item list refuses.
    WriteText("Skilldata0.csv", "V,0123456789AB\n");
    EXPECT_EQ(BASE_InitSkillData(0), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "SkillData : VERSIONCHECK_LENGTH is wrongg");
}

// --- Text and class tables ---

TEST_F(ConverterTest, MonsterNamesReadBackThroughTheReader) {
    // Index 1 comes twice and keeps its first name. Rows 0 and 4096 are skipped, and 4095 is the
    // last one stored. The 200 characters of entry 7 are cut to 127.
    WriteText("UI/MobName.txt",
              "names\n"
              "1 Grey_Wolf\n"
              "1 Second_Wolf\n"
              "4095 Last\n"
              "4096 Past\n"
              "0 Zero\n"
              "7 " +
                  std::string(200, 'z') + "\n");
    ASSERT_EQ(BASE_InitMobName(), 1);
    const auto plain = Copy(BytesOf(g_szMonsterName));
    EXPECT_STREQ(g_szMonsterName[1], "Grey Wolf");
    EXPECT_STREQ(g_szMonsterName[4095], "Last");
    EXPECT_EQ(g_szMonsterName[0][0], 0);
    EXPECT_EQ(std::strlen(g_szMonsterName[7]), 127u);
    EXPECT_EQ(FileBytes("UI/MN.bin"), test_support::ScrambledPosition(plain));
    std::memset(g_szMonsterName, 0, sizeof(g_szMonsterName));
    ASSERT_EQ(BASE_LoadMN(), 1);
    EXPECT_EQ(Copy(BytesOf(g_szMonsterName)), plain);
}

TEST_F(ConverterTest, BanWordsAreCutLoweredAndCounted) {
    // The words are stored in lower case. The empty line ends the list: the word after it is not
    // counted, which leaves 3.
    WriteText("words.txt", "Bad Word\nVERYLONGWORDTHATGOESONANDON\nthird\n\nafter_blank\n");
    ASSERT_EQ(BASE_InitBanWord("words.txt"), 1);
    EXPECT_EQ(g_nBanWordCount, 3);
    EXPECT_STREQ(g_szBanWord[0], "bad word");
    EXPECT_STREQ(g_szBanWord[1], "verylongwordthatgoeson");  // cut to 22 characters
    const auto words = Copy(BytesOf(g_szBanWord));
    std::memset(g_szBanWord, 0, sizeof(g_szBanWord));
    // The count is cleared with the words, so the check below shows that loading restores it too.
    g_nBanWordCount = 0;
    ASSERT_EQ(BASE_LoadBW(), 1);
    EXPECT_EQ(Copy(BytesOf(g_szBanWord)), words);
    EXPECT_EQ(g_nBanWordCount, 3);

    // A full list stops reading and keeps its count one short.
    std::string many;
    // Offers ten words more than the table has slots, to reach the case where reading stops at a
    // full table.
    for (int i = 0; i < kWordListCount + 10; ++i) many += "w" + std::to_string(i) + "\n";
    WriteText("words.txt", many);
    ASSERT_EQ(BASE_InitBanWord("words.txt"), 1);
    EXPECT_EQ(g_nBanWordCount, kWordListCount - 1);
    // The last slot does hold its word although the count stops at that slot's index, so a loop
    // bounded by the count does not reach it.
    EXPECT_STREQ(g_szBanWord[kWordListCount - 1], ("w" + std::to_string(kWordListCount - 1)).c_str());
    EXPECT_EQ(BASE_InitBanWord("missing.txt"), 0);
}

TEST_F(ConverterTest, StatRowsReadBackInSourceOrder) {
    EXPECT_EQ(BASE_InitStat(), 0);
    ASSERT_EQ(BoxTexts(), std::vector<std::string>{"Can't read Stat.csv !!"});
    // Two heading lines come first. The first column of each row is text that is not stored, and
    // the second holds the row number, so g_Stat[5] must have 5 in sValue[0].
    std::string text = "a\nb\n";
    for (int i = 0; i < 8; ++i) text += "c," + std::to_string(i) + ",2,3,-4,70000\n";
    WriteText("UI/Stat.csv", text);
    ASSERT_EQ(BASE_InitStat(), 1);
    EXPECT_EQ(g_Stat[5].sValue[0], 5);
    EXPECT_EQ(g_Stat[5].sValue[3], -4);
    // 70000 is more than 16 bits can hold, so a narrower field would fail here.
    EXPECT_EQ(g_Stat[5].nValue, 70000);
    const auto plain = Copy(BytesOf(g_Stat));
    std::memset(g_Stat, 0, sizeof(g_Stat));
    ASSERT_EQ(BASE_LoadStat(), 1);
    EXPECT_EQ(Copy(BytesOf(g_Stat)), plain);
}

}  // namespace
