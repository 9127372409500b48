// The crafting, refining, title, relic, battle, mount and Pran tables read back from files built at
// the formats' own offsets, their searches, and the accessors' refusal of indices outside them.
#include <climits>
#include <cstring>
#include <functional>

#include "data/battle_tables.h"
#include "data/crafting_records.h"
#include "data/mount_tables.h"
#include "data/refining_records.h"
#include "data/relic_records.h"
#include "data/table_readers.h"
#include "data/title_records.h"
#include "table_fixture.h"

namespace {

using test_support::RecordBytes;
using test_support::TableKeyFile;

// Adds nothing to TableTest and only gives the tests of this file a suite of their own.
class GameTablesTest : public TableTest {};

TEST_F(GameTablesTest, CraftingRecordsAndSearches) {
    // RecordBytes takes the record size and the number of records. Int takes the record, the
    // offset inside it, the width in bytes and the value, and can be chained. The offsets are
    // written out as numbers on purpose: taking them from the structs would let a wrong struct
    // layout agree with itself.
    RecordBytes make(52, kMakeItemCount);
    make.Int(25999, 0, 4, 900).Int(25999, 4, 4, 3).Int(25999, 8, 1, 200).Int(25999, 9, 1, 44);
    make.Int(25999, 10, 2, -2).Int(25999, 14, 2, 6);
    // Twelve 16-bit materials fill bytes 16 to 39 and twelve byte counts fill 40 to 51, so the
    // first and last of each array pin its start and length. A count of 250 also shows that the
    // bytes are unsigned.
    make.Int(25999, 16, 2, 1501).Int(25999, 38, 2, 1512).Int(25999, 40, 1, 250).Int(25999, 51, 1, 7);
    Write("UI/MakeItems.bin", TableKeyFile(make.Bytes()));

    RecordBytes recipes(92, kRecipeCount);
    recipes.Int(2, 0, 4, 0);  // a row that holds 0 is never found for id 0
    // Materials start at byte 20 and their 4-byte counts at 44, so the last ones are at 20 + 11 *
    // 2 = 42 and 44 + 11 * 4 = 88. The 778 at byte 4 is bait: a search for it must fail, because
    // only the id at byte 0 counts.
    recipes.Int(3, 0, 4, 777).Int(3, 4, 2, 778).Int(3, 8, 4, 5000).Int(3, 12, 1, 1).Int(3, 13, 1, 60);
    recipes.Int(3, 18, 2, -9).Int(3, 20, 2, 101).Int(3, 42, 2, 112).Int(3, 44, 4, 2).Int(3, 88, 4, 100000);
    // Repeats the id of row 3, so the search has to return the first match.
    recipes.Int(4, 0, 4, 777);
    // Puts a real recipe in row 0, which makes 0 a valid result. Failure must therefore be tested
    // against -1.
    recipes.Int(0, 0, 4, 1);
    Write("UI/Recipe.bin", TableKeyFile(recipes.Bytes()));

    // A rate record keeps its 16 rates from byte 12 on, 2 bytes each: level 7 is at 12 + 14 = 26
    // and level 15 at 12 + 30 = 42, the end of the 44 bytes.
    RecordBytes rates(44, kRecipeRateCount);
    rates.Int(349, 0, 4, 777).Int(349, 4, 4, 4100).Int(349, 8, 4, -1);
    rates.Int(349, 12, 2, 100).Int(349, 26, 2, 800).Int(349, 42, 2, 9999);
    Write("UI/RecipeRate.bin", TableKeyFile(rates.Bytes()));
    ASSERT_EQ(BASE_LoadMakeItems(), 1);
    // This one call fills the rate table too, which the searches further down depend on; both
    // files must be written before it.
    ASSERT_EQ(BASE_LoadRecipe(), 1);

    const MakeItemRecord* made = game_tables::FindMakeItem(25999);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->nField0, 900);
    EXPECT_EQ(made->nShownValue, 3);
    EXPECT_EQ(made->byField8, 200);
    EXPECT_EQ(made->byShownLevel, 44);
    EXPECT_EQ(made->sField10, -2);
    EXPECT_EQ(made->sField14, 6);
    EXPECT_EQ(made->sMaterial[0], 1501);
    EXPECT_EQ(made->sMaterial[11], 1512);
    EXPECT_EQ(made->byCount[0], 250);
    EXPECT_EQ(made->byCount[11], 7);

    EXPECT_EQ(BASE_FindRecipeIndex(777), 3);
    EXPECT_EQ(BASE_FindRecipeIndex(1), 0);
    EXPECT_EQ(BASE_FindRecipeIndex(0), -1);
    EXPECT_EQ(BASE_FindRecipeIndex(778), -1);
    const RecipeRecord& recipe = g_Recipe[3];
    EXPECT_EQ(recipe.sField4, 778);
    EXPECT_EQ(recipe.nField8, 5000);
    EXPECT_EQ(recipe.byField12, 1);
    EXPECT_EQ(recipe.byField13, 60);
    EXPECT_EQ(recipe.sField18, -9);
    EXPECT_EQ(recipe.sMaterial[0], 101);
    EXPECT_EQ(recipe.sMaterial[11], 112);
    EXPECT_EQ(recipe.nCount[0], 2);
    EXPECT_EQ(recipe.nCount[11], 100000);

    ASSERT_EQ(BASE_FindRecipeRateIndex(777), 349);
    EXPECT_EQ(BASE_FindRecipeRateIndex(778), -1);
    const RecipeRateRecord& rate = g_RecipeRate[349];
    EXPECT_EQ(rate.nCatalyst, 4100);
    EXPECT_EQ(rate.nField8, -1);
    struct RateCase {
        int level;
        int rate;
    };
    // Levels 0 to 15 read the record, and anything outside gives 0 instead of reading past the
    // array.
    for (RateCase c : {RateCase{0, 100}, {7, 800}, {15, 9999}, {16, 0}, {-1, 0}, {INT_MIN, 0}})
        EXPECT_EQ(game_tables::RecipeRate(rate, c.level), c.rate) << c.level;
}

TEST_F(GameTablesTest, CoreTablesAndTheirSearches) {
    // A gear row starts with the key, the lowest refine level and the 16-bit item id. Byte 1 holds
    // 5 in row 0 and 0 in row 1, which the refine levels of the cases below probe.
    RecordBytes gear(16, kGearCoreCount);
    gear.Int(0, 0, 1, 3).Int(0, 1, 1, 5).Int(0, 2, 2, 900);
    gear.Int(1, 0, 1, 4).Int(1, 1, 1, 0).Int(1, 2, 2, 900).Int(1, 4, 2, -3).Int(1, 6, 1, 6).Int(1, 13, 1, 13);
    gear.Int(2, 0, 1, 3).Int(2, 1, 1, 0).Int(2, 2, 2, 900);  // a later row of the same pair never counts
    Write("UI/GearCore.bin", gear.Bytes());
    // Built in sequence because the entries do not start on an even offset: two 4-byte values and
    // three single bytes make 11 bytes, and the 4-byte pairs of item and group follow directly,
    // with no padding. A reader cannot overlay an ordinary aligned struct on this file.
    test_support::ByteWriter over;
    over.U32(1999999999);
    over.U32(7);
    over.U8(60);
    over.U8(30);
    over.U8(10);
    // Item 1200 is listed twice, with groups 4 and 6, and the first entry has to win.
    for (auto [item, group] : {std::pair{1200, 4}, {1201, 5}, {1200, 6}, {25999, 9}}) {
        over.U16(static_cast<uint16_t>(item));
        over.U16(static_cast<uint16_t>(group));
    }
    // Fills the file up to its 383 bytes, which leaves room for (383 - 11) / 4 = 93 pairs. The
    // unused pairs hold item 0.
    over.Zeros(383 - over.Size());
    Write("UI/OverCore.bin", over.Data());
    ASSERT_EQ(BASE_LoadGearCore(), 1);
    ASSERT_EQ(BASE_LoadOverCore(), 1);

    EXPECT_EQ(g_GearCore[1].sField4, -3);
    EXPECT_EQ(g_GearCore[1].byField6[0], 6);
    EXPECT_EQ(g_GearCore[1].byField6[7], 13);
    struct GearCase {
        int key;
        int item;
        int refine;
        int row;
    };
    // Item 900 with key 3 and refine level 4 stops at row 0, which asks for 5, and gives -2,
    // although row 2 would accept it. The result -1 is kept for a key and item that no row has
    // together.
    const GearCase gear_cases[] = {{3, 900, 5, 0}, {3, 900, 15, 0}, {3, 900, 4, -2},
                                   {4, 900, 0, 1}, {3, 901, 9, -1}, {5, 900, 9, -1}};
    for (const GearCase& c : gear_cases)
        EXPECT_EQ(game_tables::FindGearCoreRow(c.key, c.item, c.refine), c.row) << c.key << " " << c.refine;

    EXPECT_EQ(g_nOverCoreValue[0], 1999999999);
    EXPECT_EQ(g_OverCoreByte[2], 10);
    EXPECT_EQ(game_tables::OverCoreGroup(1200), 4);
    EXPECT_EQ(game_tables::OverCoreGroup(1201), 5);
    EXPECT_EQ(game_tables::OverCoreGroup(25999), 9);
    // Id 0 equals the item of the unused zero pairs and must still find no group.
    for (int id : {0, -1, 26000, 1202}) EXPECT_EQ(game_tables::OverCoreGroup(id), -1) << id;
}

TEST_F(GameTablesTest, RefiningRowsByLevel) {
    RecordBytes aw(40, kReinforceRowCount);
    // Fifteen 16-bit values run from byte 8 to byte 36. The finder counts from 1, so index 105
    // below is record 104 here.
    aw.Int(0, 0, 4, 11).Int(104, 4, 4, 12).Int(104, 8, 2, 100).Int(104, 36, 2, 114);
    Write("UI/ReinforceA01.bin", TableKeyFile(aw.Bytes()));
    RecordBytes weapon(40, kReinforceRowCount);
    // The same field gets 21 here and 11 in the other file, so a swap of the two tables would
    // show. The first argument of FindReinforceRow picks the weapon table when it is true.
    weapon.Int(0, 0, 4, 21);
    Write("UI/ReinforceW01.bin", TableKeyFile(weapon.Bytes()));

    RecordBytes second(128, kReinforce2RowCount);
    // Two blocks of 4-byte values, at bytes 0 and 64. Level n sits at (n - 1) * 4 in its block, so
    // level 15 is at 56 and at 64 + 56 = 120.
    second.Int(2879, 0, 4, 10).Int(2879, 56, 4, 150).Int(2879, 64, 4, 20).Int(2879, 120, 4, 300);
    Write("UI/Reinforce2.bin", TableKeyFile(second.Bytes()));
    RecordBytes third(128, kReinforce3RowCount);
    // The same two blocks, first filled at byte 12, which is level 4: (4 - 1) * 4 = 12. In the
    // second block that is byte 76.
    third.Int(450, 12, 4, 4).Int(450, 56, 4, 15).Int(450, 76, 4, -4).Int(450, 120, 4, -15);
    Write("UI/Reinforce3.bin", TableKeyFile(third.Bytes()));

    RecordBytes stones(8, 56);
    // The 56 records are 4 grades of 14 levels, in the order (grade - 1) * 14 + level - 1. Grade
    // 1, level 1 is record 0 and grade 4, level 14 is 42 + 13 = 55.
    stones.Int(0, 0, 4, 10000).Int(0, 4, 4, 2000000000).Int(55, 0, 4, 1).Int(55, 4, 4, 50);
    Write("UI/StoneReinforce.bin", stones.Bytes());
    RecordBytes synth(12, 3);
    // 3000000000 does not fit a signed 32-bit number, so the money must be read as unsigned.
    // Record 2 belongs to grade 3.
    synth.Int(2, 0, 2, 1000).Int(2, 2, 2, 200).Int(2, 4, 2, 300).Int(2, 6, 2, 15).Int(2, 8, 4, 3000000000);
    Write("UI/StoneSynthesize.bin", synth.Bytes());
    // Reads both the A01 and the W01 file, as BASE_LoadStoneTables does with the two stone files,
    // so each pair must be complete before the call.
    ASSERT_EQ(BASE_LoadReinforceAW(), 1);
    ASSERT_EQ(BASE_LoadReinforce2(), 1);
    ASSERT_EQ(BASE_LoadReinforce3(), 1);
    ASSERT_EQ(BASE_LoadStoneTables(), 1);

    EXPECT_EQ(game_tables::FindReinforceRow(false, 1)->nField0, 11);
    EXPECT_EQ(game_tables::FindReinforceRow(false, 105)->nField4, 12);
    EXPECT_EQ(game_tables::FindReinforceRow(false, 105)->sValue[0], 100);
    EXPECT_EQ(game_tables::FindReinforceRow(false, 105)->sValue[14], 114);
    EXPECT_EQ(game_tables::FindReinforceRow(true, 1)->nField0, 21);

    const Reinforce2Row* r2 = game_tables::FindReinforce2Row(2879);
    ASSERT_NE(r2, nullptr);
    const Reinforce3Row* r3 = game_tables::FindReinforce3Row(450);
    ASSERT_NE(r3, nullptr);
    struct LevelCase {
        int level;
        int32_t first2, second2, first3, second3;
    };
    // Level 0 has no value because levels start at 1, and 16 lies past the last one. Both must
    // give 0, as must negative levels, and INT_MIN catches a bounds check that subtracts first and
    // wraps around.
    const LevelCase levels[] = {
        {0, 0, 0, 0, 0},         {1, 10, 20, 0, 0}, {3, 0, 0, 0, 0},  {4, 0, 0, 4, -4},
        {15, 150, 300, 15, -15}, {16, 0, 0, 0, 0},  {-1, 0, 0, 0, 0}, {INT_MIN, 0, 0, 0, 0},
    };
    for (const LevelCase& c : levels) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(game_tables::Reinforce2Bonus(*r2, false, c.level), c.first2);
        EXPECT_EQ(game_tables::Reinforce2Bonus(*r2, true, c.level), c.second2);
        EXPECT_EQ(game_tables::Reinforce3Value(*r3, false, c.level), c.first3);
        EXPECT_EQ(game_tables::Reinforce3Value(*r3, true, c.level), c.second3);
    }

    EXPECT_EQ(game_tables::FindStoneReinforce(1, 1)->nRate, 10000);
    EXPECT_EQ(game_tables::FindStoneReinforce(1, 1)->dwMoney, 2000000000u);
    EXPECT_EQ(game_tables::FindStoneReinforce(4, 14)->dwMoney, 50u);
    const StoneSynthesizeEntry* grade3 = game_tables::FindStoneSynthesize(3);
    ASSERT_NE(grade3, nullptr);
    EXPECT_EQ(grade3->sBaseRate, 1000);
    EXPECT_EQ(grade3->sCountRate, 200);
    EXPECT_EQ(grade3->sLevelRate, 300);
    EXPECT_EQ(grade3->sLimitLevel, 15);
    EXPECT_EQ(grade3->dwMoney, 3000000000u);
    // The stone list is only filled by the developer reader.
    ASSERT_NE(game_tables::FindStoneList(4, 15), nullptr);
    // The accessor gives a valid place for an index in range even when nothing has been loaded
    // into it, so a pointer that is not null says nothing about the content.
    EXPECT_EQ(game_tables::FindStoneList(4, 15)[8], 0);
}

TEST_F(GameTablesTest, TitleAtItsComputedOffsets) {
    // One record as large as the file, so the record index is 0 throughout and the offsets are
    // positions in the whole file.
    RecordBytes file(test_support::kTitleFileSize, 1);
    // Title 255 at level 3 is the last level record. Titles count from 1 and levels from 0, so
    // this pair meets both upper limits.
    const size_t level = test_support::TitleLevelOffset(255, 3);
    file.Int(0, level + 0, 1, 9).Int(0, level + 1, 1, 26).Int(0, level + 2, 2, 500);
    // Three abilities sit at 4, 6 and 8 and their three values at 10, 12 and 14. Setting the first
    // and third of each shows where one array ends and the next begins.
    file.Int(0, level + 4, 2, 2).Int(0, level + 8, 2, 215).Int(0, level + 10, 2, 5).Int(0, level + 14, 2, -6);
    file.Text(0, level + 16, 32, std::string(32, 'T'));  // copied with a bound, no terminator
    file.Int(0, level + 48, 1, 4).Int(0, level + 49, 1, 5).Int(0, level + 52, 4, 0x1F00);
    // A shorter name on the first title, to show that TitleName also stops at a zero byte before
    // the 32nd character.
    file.Text(0, test_support::TitleLevelOffset(1, 0) + 16, 32, "Hunter");
    file.Text(0, test_support::TitleLevelTextOffset(255, 3), 64, "Fourth level");
    file.Text(0, test_support::TitleTextOffset(255), 128, "The last title");
    Write("UI/Title.bin", file.Bytes());
    ASSERT_EQ(BASE_LoadTitle(), 1);

    const TitleLevelRecord* record = game_tables::FindTitleLevel(255, 3);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->byField0, 9);
    EXPECT_EQ(record->byQualifyType, 26);
    EXPECT_EQ(record->sField2, 500);
    EXPECT_EQ(record->sAbility[0], 2);
    EXPECT_EQ(record->sAbility[2], 215);
    EXPECT_EQ(record->sValue[0], 5);
    EXPECT_EQ(record->sValue[2], -6);
    // The field is full and has no terminator, so it is compared through TitleName. Reading it as
    // a C string would run on into the bytes that follow.
    EXPECT_EQ(game_tables::TitleName(*record), std::string(32, 'T'));
    EXPECT_EQ(record->byField48, 4);
    EXPECT_EQ(record->byField49, 5);
    EXPECT_EQ(record->nField52, 0x1F00);
    EXPECT_EQ(game_tables::TitleName(*game_tables::FindTitleLevel(1, 0)), "Hunter");
    // The level text and the title text are shorter than their fields, so they end with a zero and
    // can be compared as C strings.
    EXPECT_STREQ(game_tables::FindTitleLevelText(255, 3), "Fourth level");
    EXPECT_STREQ(game_tables::FindTitleText(255), "The last title");
}

TEST_F(GameTablesTest, RelicUpgradeAndSafetimeValues) {
    RecordBytes rows(56, kRelicUpgradeCount);
    // The ten materials fill bytes 6 to 25 and their counts 26 to 45, followed by a signed 8-byte
    // field at 48. Row 5 sets the first and last of each array.
    rows.Int(5, 0, 4, 1000).Int(5, 4, 2, 31).Int(5, 6, 2, 4001).Int(5, 24, 2, 4010);
    rows.Int(5, 26, 2, 2).Int(5, 44, 2, 20).Int(5, 48, 8, -5);
    // The same relic id again in a later row; the search must stop at row 5.
    rows.Int(7, 4, 2, 31);
    rows.Int(128, 4, 2, 32);  // listed by the window, never found by the upgrade check
    Write("UI/RU.bin", rows.Bytes());
    RecordBytes safe(10, kSafetimeValueCount);
    // Three kind bytes at 0 to 2 and three 16-bit values at 4, 6 and 8. Byte 3 is skipped so that
    // the values start on an even offset.
    safe.Int(515, 0, 1, 3)
        .Int(515, 1, 1, 1)
        .Int(515, 2, 1, 2)
        .Int(515, 4, 2, 600)
        .Int(515, 6, 2, -1)
        .Int(515, 8, 2, 7);
    Write("UI/RSV.bin", safe.Bytes());
    ASSERT_EQ(BASE_LoadRU(), 1);
    ASSERT_EQ(BASE_LoadRSV(), 1);

    EXPECT_EQ(game_tables::FindRuRowById(31), 5);
    EXPECT_EQ(game_tables::FindRuRowById(32), -1);
    EXPECT_EQ(game_tables::FindRuRowById(31 + 65536), 5);  // compared as 16 bits
    // The accessor by row reaches row 128, which the search by id above does not. A window can
    // therefore list a relic that the upgrade check will not find.
    EXPECT_EQ(game_tables::FindRelicUpgradeRow(128)->sRelicId, 32);
    const RelicUpgradeRow* row = game_tables::FindRelicUpgradeRow(5);
    EXPECT_EQ(row->nRequirement, 1000);
    EXPECT_EQ(row->sMaterial[0], 4001);
    EXPECT_EQ(row->sMaterial[9], 4010);
    EXPECT_EQ(row->sCount[0], 2);
    EXPECT_EQ(row->sCount[9], 20);
    EXPECT_EQ(row->llField48, -5);

    const SafetimeValueRecord* value = game_tables::FindSafetimeValue(515);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->byKind[0], 3);
    EXPECT_EQ(value->byKind[1], 1);
    EXPECT_EQ(value->byKind[2], 2);
    EXPECT_EQ(value->sValue[0], 600);
    EXPECT_EQ(value->sValue[1], -1);
    EXPECT_EQ(value->sValue[2], 7);
}

TEST_F(GameTablesTest, BattleTablesReadBack) {
    // The 11 values from byte 36 end at 36 + 10 * 4 = 76, and the next 5 run from 80 to 96, so the
    // record closes at 100 bytes without a gap.
    RecordBytes bf(100, kBattlefieldCount);
    bf.Int(3, 0, 4, 3)
        .Int(3, 4, 4, 12)
        .Int(3, 20, 4, 13)
        .Int(3, 36, 4, 2)
        .Int(3, 76, 4, 12)
        .Int(3, 96, 4, 21);
    Write("UI/BF.bin", bf.Bytes());
    RecordBytes positions(144, kPositionCount);
    // Two 64-byte names follow at 16 and 80 and end exactly at 144, the size of the record.
    positions.Int(99, 0, 4, -8).Int(99, 4, 2, 3).Int(99, 6, 2, 5).Int(99, 8, 2, 12).Int(99, 10, 2, 34);
    positions.Int(99, 12, 1, 6).Text(99, 16, 64, "North gate").Text(99, 80, 64, "South gate");
    Write("UI/BPosition.bin", positions.Bytes());
    RecordBytes siege1(152, kSiege01Count);
    // Six 4-byte values at 4 to 27 are followed by 4 bytes of padding, because the 8-byte values
    // start at 32. The second group has no such gap: 80 + 6 * 4 = 104 is already a multiple of 8.
    // The value 1LL << 40 fails if only 32 bits are read.
    siege1.Int(25, 0, 2, 77).Int(25, 4, 4, 1).Int(25, 24, 4, 6).Int(25, 32, 8, -1).Int(25, 72, 8, 1LL << 40);
    siege1.Int(25, 80, 4, 7).Int(25, 100, 4, 12).Int(25, 104, 8, -2).Int(25, 144, 8, 99);
    Write("UI/Siege01.bin", TableKeyFile(siege1.Bytes()));
    RecordBytes siege2(184, kSiege02Count);
    siege2.Int(19, 0, 2, 5).Int(19, 2, 1, 6).Int(19, 3, 1, 7).Int(19, 8, 8, -3).Int(19, 16, 2, 1001);
    // Twelve items at 16 to 39, twelve bytes at 40 to 51, then the text from 52 to the end of the
    // 184 bytes. The last item, the last byte and the start of the text border on each other, so a
    // shift of one field shows.
    siege2.Int(19, 38, 2, 1012).Int(19, 40, 1, 1).Int(19, 51, 1, 12).Text(19, 52, 132, "Hold the keep");
    Write("UI/Siege02.bin", TableKeyFile(siege2.Bytes()));
    RecordBytes easing(120, kEasingCount);
    // Twenty 16-bit steps end at byte 38 and twenty 4-byte steps run from 40 to 116. The record
    // written is 104 and the one looked up below is 105, since this finder counts from 1.
    easing.Int(104, 0, 2, 1).Int(104, 38, 2, 20).Int(104, 40, 4, 100).Int(104, 116, 4, 2000);
    Write("UI/Easing.bin", TableKeyFile(easing.Bytes()));
    RecordBytes dungeons(40, kDungeonCount * kDungeonLevels);
    // This is record 223, at byte 55 * 160 + 3 * 40 = 8920, which equals 223 * 40. The dungeon
    // number is used as it is, not less 1, so the four records of dungeon 0 exist in the file
    // although the accessor refuses that number.
    const size_t d = 55 * 4 + 3;  // the record at dungeon * 160 + level * 40
    dungeons.Int(d, 0, 2, 1).Int(d, 8, 2, 5).Int(d, 12, 4, 6).Int(d, 16, 2, 7).Int(d, 18, 1, 8);
    dungeons.Int(d, 21, 1, 9).Int(d, 22, 2, 10).Int(d, 24, 2, 11).Int(d, 28, 4, 12).Int(d, 36, 4, -13);
    Write("UI/Dun.bin", dungeons.Bytes());
    RecordBytes extract(52, 40);
    // Forty rows in one file: 0 to 19 for weapons and 20 to 39 for armour. Row 20 is therefore
    // armour row 0 and row 39 is armour row 19. Each row holds a key and twelve 4-byte values from
    // byte 4 to 48.
    extract.Int(19, 0, 4, 70).Int(20, 0, 4, 35).Int(20, 4, 4, 1).Int(39, 48, 4, 12);
    Write("UI/ExtractEvent.bin", extract.Bytes());
    RecordBytes prison(12, kPrisonRewardCount);
    // Item, count and four chances from byte 4 on, so the fourth chance is at 4 + 3 * 2 = 10.
    prison.Int(19, 0, 2, 25999).Int(19, 2, 2, 3).Int(19, 4, 2, 1000).Int(19, 10, 2, 250);
    Write("UI/PRR.bin", prison.Bytes());
    // All files must be written before this loop. The first reader that fails ends the test here,
    // so the comparisons below do not run on tables that were not loaded.
    for (int (*reader)() : {BASE_LoadBF, BASE_LoadBPosition, BASE_LoadSiege01, BASE_LoadSiege02,
                            BASE_LoadEasing, BASE_LoadDun, BASE_LoadExtractEvent, BASE_LoadPRR})
        ASSERT_EQ(reader(), 1);

    // The lookups in this test use indices within range, so their results are used without a null
    // check. GameTableIndices at the end of the file tests that such indices give a record.
    const BattlefieldRecord* field = game_tables::FindBattlefield(3);
    EXPECT_EQ(field->nNumber, 3);
    EXPECT_EQ(field->nFixed[0], 12);
    EXPECT_EQ(field->nField20[0], 13);
    EXPECT_EQ(field->nField36[0], 2);
    EXPECT_EQ(field->nField36[10], 12);
    EXPECT_EQ(field->nField80[4], 21);

    const PositionRecord* position = game_tables::FindBattlePosition(99);
    EXPECT_EQ(position->nField0, -8);
    EXPECT_EQ(position->sField4, 3);
    EXPECT_EQ(position->sField6, 5);
    EXPECT_EQ(position->sHigh, 12);
    EXPECT_EQ(position->sLow, 34);
    EXPECT_EQ(position->byField12, 6);
    EXPECT_STREQ(position->szFirstName, "North gate");
    EXPECT_STREQ(position->szSecondName, "South gate");

    const Siege01Record* s1 = game_tables::FindSiege01(25);
    EXPECT_EQ(s1->sField0, 77);
    EXPECT_EQ(s1->nFirst[0], 1);
    EXPECT_EQ(s1->nFirst[5], 6);
    EXPECT_EQ(s1->llFirst[0], -1);
    EXPECT_EQ(s1->llFirst[5], 1LL << 40);
    EXPECT_EQ(s1->nSecond[0], 7);
    EXPECT_EQ(s1->nSecond[5], 12);
    EXPECT_EQ(s1->llSecond[0], -2);
    EXPECT_EQ(s1->llSecond[5], 99);
    const Siege02Record* s2 = game_tables::FindSiege02(19);
    EXPECT_EQ(s2->sField0, 5);
    EXPECT_EQ(s2->byField2, 6);
    EXPECT_EQ(s2->byField3, 7);
    EXPECT_EQ(s2->llField8, -3);
    EXPECT_EQ(s2->sItem[0], 1001);
    EXPECT_EQ(s2->sItem[11], 1012);
    EXPECT_EQ(s2->byItem[0], 1);
    EXPECT_EQ(s2->byItem[11], 12);
    EXPECT_STREQ(s2->szText, "Hold the keep");

    const EasingRow* ease = game_tables::FindEasing(105);
    EXPECT_EQ(ease->sStep[0], 1);
    EXPECT_EQ(ease->sStep[19], 20);
    EXPECT_EQ(ease->nStep[0], 100);
    EXPECT_EQ(ease->nStep[19], 2000);

    const DungeonRecord* dungeon = game_tables::FindDungeon(55, 3);
    EXPECT_EQ(dungeon->sField0, 1);
    EXPECT_EQ(dungeon->sField8, 5);
    EXPECT_EQ(dungeon->nField12, 6);
    EXPECT_EQ(dungeon->sField16, 7);
    EXPECT_EQ(dungeon->byField18, 8);
    EXPECT_EQ(dungeon->byField21, 9);
    EXPECT_EQ(dungeon->sField22, 10);
    EXPECT_EQ(dungeon->sField24, 11);
    EXPECT_EQ(dungeon->nField28, 12);
    EXPECT_EQ(dungeon->nField36, -13);

    // The flag chooses the half of the table and the index starts again at 0 in each half.
    EXPECT_EQ(game_tables::FindExtractEvent(false, 19)->nKey, 70);
    EXPECT_EQ(game_tables::FindExtractEvent(true, 0)->nKey, 35);
    EXPECT_EQ(game_tables::FindExtractEvent(true, 0)->nValue[0], 1);
    EXPECT_EQ(game_tables::FindExtractEvent(true, 19)->nValue[11], 12);

    const PrisonRewardEntry* reward = game_tables::FindPrisonReward(19);
    EXPECT_EQ(reward->sItemId, 25999);
    EXPECT_EQ(reward->sCount, 3);
    EXPECT_EQ(reward->sChance[0], 1000);
    EXPECT_EQ(reward->sChance[3], 250);
}

TEST_F(GameTablesTest, MountAndPranTablesReadBack) {
    RecordBytes mounts(80, kMountCount);
    mounts.Int(399, 0, 4, 8100).Int(399, 4, 2, 5001).Int(399, 6, 2, 5002).Int(399, 8, 1, 3).Int(399, 9, 1, 1);
    // Six scales of 4 bytes run from byte 12 to 32. Both numbers are exact in binary, so rounding
    // cannot hide a wrong offset.
    mounts.Int(399, 10, 1, 4).Int(399, 11, 1, 5).Float(399, 12, 1.25f).Float(399, 32, 0.5f);
    // From byte 42 on, each value equals its own offset. If a field is read from the wrong place,
    // the failure message then names the offset that was really used.
    mounts.Int(399, 36, 2, 300)
        .Int(399, 38, 2, 301)
        .Int(399, 42, 2, 42)
        .Int(399, 44, 2, 44)
        .Int(399, 50, 2, 50);
    // The ground effects are 11 values from 58 to 78, which closes the record at 80 bytes.
    mounts.Int(399, 52, 2, 52)
        .Int(399, 54, 2, 54)
        .Int(399, 56, 2, 56)
        .Int(399, 58, 2, 58)
        .Int(399, 78, 2, 78);
    Write("UI/Mount.bin", mounts.Bytes());
    RecordBytes changes(108, kMountChangeGroups * kMountChangeEntries);
    // With ten entries to a group this is record 29, and 29 * 108 = 3132 matches 2160 + 972. Group
    // numbers are used as they are, so group 0 takes up room in the file but is refused by the
    // accessor.
    const size_t e = 2 * 10 + 9;  // group 2, entry 9: at 2 * 1080 + 9 * 108
    // Ten items of 4 bytes each, a 16-bit id and two bytes, start at 64. Item 9 is therefore at 64
    // + 36 = 100 and the single byte after the items is at 104.
    changes.Text(e, 0, 64, "Black horse").Int(e, 64, 2, 25999).Int(e, 66, 1, 1).Int(e, 67, 1, 2);
    changes.Int(e, 100, 2, 8100).Int(e, 102, 1, 3).Int(e, 103, 1, 4).Int(e, 104, 1, 5);
    Write("UI/MountChange.bin", changes.Bytes());
    RecordBytes draws(8, kPranDrawBlocks * kPranDrawEntries);
    // Blocks hold 100 entries, so block 5, entry 99 is record 5 * 100 + 99 = 599, the last one.
    draws.Int(599, 0, 2, -1).Int(599, 2, 2, 6).Int(599, 4, 4, 1000);  // block 5, entry 99
    Write("UI/pranRSP02.bin", draws.Bytes());
    // The mount reader gets its path as an argument, while the two readers after it open their
    // files by themselves. The names written above must match both ways.
    ASSERT_EQ(BASE_LoadMount(nullptr, "UI/Mount.bin"), 1);
    ASSERT_EQ(ReadMountChange(), 1);
    ASSERT_EQ(BASE_LoadPranRSP02(), 1);

    const MountRecord* mount = game_tables::FindMount(399);
    ASSERT_NE(mount, nullptr);
    EXPECT_EQ(mount->nItemId, 8100);
    EXPECT_EQ(mount->sSkill[0], 5001);
    EXPECT_EQ(mount->sSkill[1], 5002);
    EXPECT_EQ(mount->byOptionSlots, 3);
    EXPECT_EQ(mount->byNoFootstep, 1);
    EXPECT_EQ(mount->byRiderColumn, 4);
    EXPECT_EQ(mount->byMountColumn, 5);
    EXPECT_FLOAT_EQ(mount->fRiderScale[0], 1.25f);
    EXPECT_FLOAT_EQ(mount->fRiderScale[5], 0.5f);
    EXPECT_EQ(mount->sSound[0], 300);
    EXPECT_EQ(mount->sSound[1], 301);
    EXPECT_EQ(mount->sMountEffect, 42);
    EXPECT_EQ(mount->sTimedEffect[0], 44);
    EXPECT_EQ(mount->sTimedEffect[3], 50);
    EXPECT_EQ(mount->sRunEffect, 52);
    EXPECT_EQ(mount->sRunItemEffect, 54);
    EXPECT_EQ(mount->sGivenItemEffect, 56);
    EXPECT_EQ(mount->sGroundEffect[0], 58);
    EXPECT_EQ(mount->sGroundEffect[10], 78);

    const MountChangeEntry* change = game_tables::FindMountChange(2, 9);
    ASSERT_NE(change, nullptr);
    EXPECT_STREQ(change->szName, "Black horse");
    EXPECT_EQ(change->Item[0].sItemId, 25999);
    EXPECT_EQ(change->Item[0].byFirst, 1);
    EXPECT_EQ(change->Item[0].bySecond, 2);
    EXPECT_EQ(change->Item[9].sItemId, 8100);
    EXPECT_EQ(change->Item[9].byFirst, 3);
    EXPECT_EQ(change->Item[9].bySecond, 4);
    EXPECT_EQ(change->byField104, 5);

    // Both indices count from 0 here, unlike the mount change groups, which start at 1.
    const PranDrawEntry* draw = game_tables::FindPranDraw(5, 99);
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->sFirst, -1);
    EXPECT_EQ(draw->sSecond, 6);
    EXPECT_EQ(draw->nWeight, 1000);
}

// A plain TEST without a fixture: no file is written or loaded, because the accessors decide by
// the index alone. Whether a record has content is not their concern.
TEST(GameTableIndices, IndicesOutsideTheTablesGiveNoRecord) {
    struct Case {
        const char* table;
        // The common return type const void* lets accessors with different record types share one
        // list. An accessor with two indices gets two cases, each holding the other index at a
        // valid value, so that a null result can only come from the index under test.
        std::function<const void*(int)> find;
        int first;
        int last;
    };
    using namespace game_tables;
    // The first valid index is 1 for tables that count from 1 and 0 for the others. When a table
    // grows or its numbering changes, its limits here must change with it.
    const Case cases[] = {
        {"make item", [](int i) -> const void* { return FindMakeItem(i); }, 1, 25999},
        {"armour refining", [](int i) -> const void* { return FindReinforceRow(false, i); }, 1, 105},
        {"weapon refining", [](int i) -> const void* { return FindReinforceRow(true, i); }, 1, 105},
        {"refining 2", [](int i) -> const void* { return FindReinforce2Row(i); }, 0, 2879},
        {"refining 3", [](int i) -> const void* { return FindReinforce3Row(i); }, 0, 450},
        {"stone grade", [](int i) -> const void* { return FindStoneReinforce(i, 1); }, 1, 4},
        {"stone level", [](int i) -> const void* { return FindStoneReinforce(1, i); }, 1, 14},
        {"synthesis", [](int i) -> const void* { return FindStoneSynthesize(i); }, 1, 3},
        {"stone list grade", [](int i) -> const void* { return FindStoneList(i, 1); }, 1, 4},
        {"stone list level", [](int i) -> const void* { return FindStoneList(1, i); }, 1, 15},
        {"title", [](int i) -> const void* { return FindTitleLevel(i, 0); }, 1, 255},
        {"title level", [](int i) -> const void* { return FindTitleLevel(1, i); }, 0, 3},
        {"level text", [](int i) -> const void* { return FindTitleLevelText(i, 3); }, 1, 255},
        {"level text level", [](int i) -> const void* { return FindTitleLevelText(255, i); }, 0, 3},
        {"title text", [](int i) -> const void* { return FindTitleText(i); }, 1, 255},
        {"relic row", [](int i) -> const void* { return FindRelicUpgradeRow(i); }, 0, 383},
        {"safe-time value", [](int i) -> const void* { return FindSafetimeValue(i); }, 0, 515},
        {"battlefield", [](int i) -> const void* { return FindBattlefield(i); }, 0, 3},
        {"start position", [](int i) -> const void* { return FindStartPosition(i); }, 0, 99},
        {"battle position", [](int i) -> const void* { return FindBattlePosition(i); }, 0, 99},
        {"status point", [](int i) -> const void* { return FindStatusPoint(i); }, 0, 2000},
        {"stat", [](int i) -> const void* { return FindStat(i); }, 0, 5},
        {"siege 1", [](int i) -> const void* { return FindSiege01(i); }, 0, 25},
        {"siege 2", [](int i) -> const void* { return FindSiege02(i); }, 0, 19},
        {"easing", [](int i) -> const void* { return FindEasing(i); }, 1, 105},
        {"dungeon", [](int i) -> const void* { return FindDungeon(i, 0); }, 1, 55},
        {"dungeon level", [](int i) -> const void* { return FindDungeon(1, i); }, 0, 3},
        {"weapon event", [](int i) -> const void* { return FindExtractEvent(false, i); }, 0, 19},
        {"armour event", [](int i) -> const void* { return FindExtractEvent(true, i); }, 0, 19},
        {"prison reward", [](int i) -> const void* { return FindPrisonReward(i); }, 0, 19},
        {"mount", [](int i) -> const void* { return FindMount(i); }, 0, 399},
        {"mount change group", [](int i) -> const void* { return FindMountChange(i, 0); }, 1, 2},
        {"mount change entry", [](int i) -> const void* { return FindMountChange(1, i); }, 0, 9},
        {"Pran draw block", [](int i) -> const void* { return FindPranDraw(i, 0); }, 0, 5},
        {"Pran draw entry", [](int i) -> const void* { return FindPranDraw(0, i); }, 0, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_NE(c.find(c.first), nullptr);
        EXPECT_NE(c.find(c.last), nullptr);
        // The neighbours of the range catch a limit that is off by one, and the two extremes catch
        // a check that subtracts or multiplies first and wraps back into the range.
        for (int i : {INT_MIN, c.first - 1, c.last + 1, INT_MAX}) EXPECT_EQ(c.find(i), nullptr) << i;
    }
}

}  // namespace
