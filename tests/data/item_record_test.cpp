// The checksummed record tables read back field by field (items, skills, sets, premium goods), the
// item-effect lookup, grade colours and the accessors' refusal of ids outside their tables.
#include <climits>
#include <cstring>
#include <functional>

#include "data/item_record.h"
#include "data/premium_record.h"
#include "data/record_tables.h"
#include "data/set_item_record.h"
#include "data/skill_record.h"
#include "table_fixture.h"

namespace {

using test_support::RecordBytes;

// Places one value in a raw record: byte offset, width in bytes and the number itself. The 64-bit
// value can hold negative fields as well as unsigned 32-bit ones without losing the difference.
struct FieldCase {
    size_t offset;
    int width;
    int64_t value;
};

// Pairs the raw position of a field with a reader for the struct member expected there. One list
// drives both the writing and the checking, so the two cannot drift apart.
template <typename Record>
struct Field {
    FieldCase at;
    std::function<int64_t(const Record&)> read;
};

// Writes the listed values into one record of the raw bytes, going by offset and not by the
// struct, so the struct's layout is what gets tested.
template <typename Record>
void Put(RecordBytes& bytes, size_t record, const std::vector<Field<Record>>& fields) {
    for (const auto& f : fields) bytes.Int(record, f.at.offset, f.at.width, f.at.value);
}

// Reads the members back through the struct. The trace carries the offset, so a failure names the
// field that has moved.
template <typename Record>
void ExpectFields(const Record& record, const std::vector<Field<Record>>& fields) {
    for (const auto& f : fields) {
        SCOPED_TRACE(f.at.offset);
        EXPECT_EQ(f.read(record), f.at.value);
    }
}

// Serves the skill, set and premium tests as well as the item ones.
class ItemRecordTest : public TableTest {};

// Fills the last item record, 25999, so that a wrong record size would shift the data read for it
// by a large distance. The two pairs for ability 125 hold -10 and 4, hence the effect value of -6.
TEST_F(ItemRecordTest, ItemFieldsReadBackFromTheirOffsets) {
    // Arrays are probed at their first and last elements to fix both start and length. The
    // negative values check that a field is signed, while 0xF0000001 at 456 must come back as a
    // positive number and so needs an unsigned member.
    const std::vector<Field<ItemRecord>> fields = {
        {{256, 2, 1}, [](const ItemRecord& r) { return r.sStackKind; }},
        {{258, 2, 1002}, [](const ItemRecord& r) { return r.sKind; }},
        {{268, 4, 71}, [](const ItemRecord& r) { return r.nLevel; }},
        {{276, 4, -5}, [](const ItemRecord& r) { return r.nUseValue; }},
        {{292, 4, 500000}, [](const ItemRecord& r) { return r.nBuyPrice; }},
        {{296, 4, 1234}, [](const ItemRecord& r) { return r.nSellPrice; }},
        {{300, 2, 23}, [](const ItemRecord& r) { return r.sClass; }},
        {{302, 2, 7}, [](const ItemRecord& r) { return r.sModel; }},
        {{304, 2, 11}, [](const ItemRecord& r) { return r.sAppearanceA[0]; }},
        {{310, 2, 14}, [](const ItemRecord& r) { return r.sAppearanceA[3]; }},
        {{312, 2, 21}, [](const ItemRecord& r) { return r.sAppearanceB[0]; }},
        {{318, 2, 24}, [](const ItemRecord& r) { return r.sAppearanceB[3]; }},
        {{320, 2, 575}, [](const ItemRecord& r) { return r.sIcon; }},
        {{322, 2, 99}, [](const ItemRecord& r) { return r.sMaxStack; }},
        {{328, 1, 1}, [](const ItemRecord& r) { return r.byNoRefine; }},
        {{330, 2, 45}, [](const ItemRecord& r) { return r.sReqLevel; }},
        {{332, 4, 64}, [](const ItemRecord& r) { return r.nSlotMask; }},
        {{352, 4, 15}, [](const ItemRecord& r) { return r.nSpread; }},
        {{376, 2, 30}, [](const ItemRecord& r) { return r.sRange; }},
        {{388, 2, 8}, [](const ItemRecord& r) { return r.sBaseAbility49; }},
        {{390, 1, 7}, [](const ItemRecord& r) { return r.byGrade; }},
        {{391, 1, -3}, [](const ItemRecord& r) { return r.cNation; }},
        {{402, 2, 19}, [](const ItemRecord& r) { return r.sBaseAbility19; }},
        {{406, 2, 40}, [](const ItemRecord& r) { return r.sDurability; }},
        {{412, 2, 125}, [](const ItemRecord& r) { return r.sEffectAbility[0]; }},
        {{414, 2, 125}, [](const ItemRecord& r) { return r.sEffectAbility[1]; }},
        {{416, 2, 3}, [](const ItemRecord& r) { return r.sEffectAbility[2]; }},
        {{418, 2, -10}, [](const ItemRecord& r) { return r.sEffectValue[0]; }},
        {{420, 2, 4}, [](const ItemRecord& r) { return r.sEffectValue[1]; }},
        {{422, 2, 30}, [](const ItemRecord& r) { return r.sEffectValue[2]; }},
        {{427, 1, -1}, [](const ItemRecord& r) { return r.cSecondGrade; }},
        {{432, 4, 90}, [](const ItemRecord& r) { return r.nMaxUseLevel; }},
        {{440, 2, 4204}, [](const ItemRecord& r) { return r.sTradeItem; }},
        {{442, 2, 5}, [](const ItemRecord& r) { return r.sTradeCount; }},
        {{456, 4, 0xF0000001}, [](const ItemRecord& r) { return r.dwField456; }},
        {{463, 1, 1}, [](const ItemRecord& r) { return r.byOptionLock; }},
    };
    // The size is the file's record size: the last field listed, one byte at 463, ends the record.
    RecordBytes items(464, kItemRecordCount);
    Put(items, 25999, fields);
    // The three texts take 64, 64 and 128 bytes, which ends them at 256, where the first numeric
    // field begins.
    items.Text(25999, 0, 64, "Sword of Dawn").Text(25999, 64, 64, "Blade").Text(25999, 128, 128, "Sharp.");
    Write("ItemList0.bin", test_support::ItemListFile(items.Bytes()));
    // Asserted, as the checks below mean nothing if the table was not loaded.
    ASSERT_EQ(BASE_ReadItemList(), 1);

    const ItemRecord* item = game_tables::FindItem(25999);
    ASSERT_NE(item, nullptr);
    ExpectFields(*item, fields);
    EXPECT_STREQ(item->szName, "Sword of Dawn");
    EXPECT_STREQ(item->szSecondName, "Blade");
    EXPECT_STREQ(item->szDescription, "Sharp.");
    // Every pair that names the ability adds its value.
    EXPECT_EQ(game_tables::ItemEffectValue(*item, 125), -6);
    // Ability 3 stands in the third pair alone, so its 30 comes back unchanged. Abilities 4 and 0
    // are in no pair and give 0.
    EXPECT_EQ(game_tables::ItemEffectValue(*item, 3), 30);
    EXPECT_EQ(game_tables::ItemEffectValue(*item, 4), 0);
    EXPECT_EQ(game_tables::ItemEffectValue(*item, 0), 0);
}

// Probes the edges of four tables with one loop. Id 0 counts as no record even though the tables
// have an entry at that index, and the extreme integers check that the range test holds at both
// ends. This test loads no file first: a valid id is enough to be found.
TEST_F(ItemRecordTest, IdsOutsideTheTablesMeanNoRecord) {
    struct Case {
        const char* table;
        // Wraps the four lookups, which return different record types, as a plain yes or no.
        std::function<bool(int)> found;
        int last;
    };
    const Case cases[] = {
        {"item", [](int id) { return game_tables::FindItem(id) != nullptr; }, 25999},
        {"skill", [](int id) { return game_tables::FindSkill(id) != nullptr; }, 11999},
        {"set", [](int id) { return game_tables::FindSet(id) != nullptr; }, 1023},
        {"premium", [](int id) { return game_tables::FindPremiumItem(id) != nullptr; }, 5999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_TRUE(c.found(1));
        EXPECT_TRUE(c.found(c.last));
        for (int id : {INT_MIN, -1, 0, c.last + 1, INT_MAX}) EXPECT_FALSE(c.found(id)) << id;
    }
}

TEST_F(ItemRecordTest, ItemHasAbilityAsksTheThreeEffectPairs) {
    // The table is global and may hold records from an earlier test, so the entries used as nearly
    // empty ones, 1 and 2, are cleared first.
    std::memset(g_ItemList, 0, sizeof(ItemRecord) * 3);
    g_ItemList[2].sEffectAbility[2] = 125;
    g_ItemList[25999].sEffectAbility[0] = 7;
    struct Case {
        int item;
        int ability;
        int expected;
    };
    // Record 1 has zeros in its three ability fields, yet asking for ability 0 must give 0,
    // because zero marks an unused pair. Item ids outside the table also give 0, without an index
    // being formed from them.
    const Case cases[] = {
        {2, 125, 1},  {25999, 7, 1}, {2, 7, 0},         {1, 0, 0},     {2, 0, 0},
        {2, -125, 0}, {-1, 125, 0},  {INT_MIN, 125, 0}, {26000, 7, 0}, {INT_MAX, 7, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BASE_ItemHasAbility(c.item, c.ability), c.expected) << c.item << " " << c.ability;
}

TEST(ItemGradeColor, ColoursOfGradesZeroToEight) {
    // The index is the grade. Grades 0 and 8 share plain white, which is also the answer for a
    // grade outside the range.
    const uint32_t expected[] = {0xFFFFFFFF, 0xFFCCAAFF, 0xFF44DB2B, 0xFFFF8888, 0xFF999999,
                                 0xFF8888FF, 0xFFE49335, 0xFFFF009C, 0xFFFFFFFF};
    for (int grade = 0; grade <= 8; ++grade)
        EXPECT_EQ(game_tables::ItemGradeColor(grade), expected[grade]) << grade;
    EXPECT_EQ(game_tables::ItemGradeColor(-1), 0xFFFFFFFFu);
    // 255 is what -1 becomes when held in an unsigned byte, so it has to fall back to white too.
    EXPECT_EQ(game_tables::ItemGradeColor(255), 0xFFFFFFFFu);
}

TEST_F(ItemRecordTest, ItemEffectNamesToAbilityIds) {
    // Builds the file as entries of a 64-byte name followed by a 32-bit ability id. "Attack"
    // appears twice, with 2 and 215, so that first-match and last-match lookups give different
    // answers.
    test_support::ByteWriter w;
    auto entry = [&](std::string_view name, uint32_t ability) {
        w.FixedText(name, 64);
        w.U32(ability);
    };
    entry("Attack", 2);
    entry("", 77);  // a free entry never matches
    entry("Defence", 3);
    entry("Attack", 215);
    entry(std::string(64, 'L'), 9);  // fills its name without a terminator
    Write("UI/ItemEffect.bin", w.Data());
    ASSERT_EQ(BASE_LoadItemEffect(), 1);

    // The target is 16 bits wide here and 32 bits further down; StoreItemEffect takes both and
    // reports whether it stored something.
    int16_t item_field = 0;
    EXPECT_TRUE(game_tables::StoreItemEffect("Attack", item_field));
    EXPECT_EQ(item_field, 215);  // the last match wins for the item and skill converters
    EXPECT_EQ(game_tables::FirstItemEffect("Attack"), 2u);  // the first for sets, titles and relics

    // Starts at 41 so that an unwanted write shows. Names must match exactly: another case or a
    // trailing space is a miss, and an empty name must not pick up the 77 of the free entry.
    int32_t skill_field = 41;
    EXPECT_FALSE(game_tables::StoreItemEffect("attack", skill_field));
    EXPECT_FALSE(game_tables::StoreItemEffect("", skill_field));
    EXPECT_FALSE(game_tables::StoreItemEffect("Attack ", skill_field));
    EXPECT_EQ(skill_field, 41);  // no match leaves the field
    // This lookup has no separate sign for a miss: it returns 0, so a caller has to read 0 as no
    // ability.
    EXPECT_EQ(game_tables::FirstItemEffect("Missing"), 0u);
    EXPECT_EQ(game_tables::FirstItemEffect(""), 0u);

    // A name of 64 characters leaves no room for a terminator, so the comparison must stop at the
    // field's end. With 65 characters the first 64 agree, but the lengths differ and nothing is
    // found.
    EXPECT_EQ(game_tables::LastItemEffect(std::string(64, 'L')), 9u);
    EXPECT_FALSE(game_tables::LastItemEffect(std::string(65, 'L')).has_value());
}

// Fills the last skill record, 11999, and reads it back, then asks for values by ability within
// one group of pairs at a time.
TEST_F(ItemRecordTest, SkillFieldsAndPairs) {
    // Buff pairs have four abilities from 260 and four values from 276; ability 5 sits in pairs 0
    // and 3 with 10 and 40. For the effect and passive groups the listed ability is in pair 0 but
    // the nonzero value is in pair 2, so a lookup that mixed up the pairs would show.
    const std::vector<Field<SkillRecord>> fields = {
        {{0, 4, 17}, [](const SkillRecord& r) { return r.nField0; }},
        {{4, 4, 30}, [](const SkillRecord& r) { return r.nReqLevel; }},
        {{156, 4, 12}, [](const SkillRecord& r) { return r.nClass; }},
        {{168, 4, 4}, [](const SkillRecord& r) { return r.nKind; }},
        {{184, 4, 1500}, [](const SkillRecord& r) { return r.nCooldown; }},
        {{192, 4, 11}, [](const SkillRecord& r) { return r.nTargetType; }},
        {{204, 4, 60}, [](const SkillRecord& r) { return r.nRange; }},
        {{208, 4, 25}, [](const SkillRecord& r) { return r.nAreaRadius; }},
        {{236, 4, 2}, [](const SkillRecord& r) { return r.nEffectAbility[0]; }},
        {{256, 4, 9}, [](const SkillRecord& r) { return r.nEffectValue[2]; }},
        {{260, 4, 5}, [](const SkillRecord& r) { return r.nBuffAbility[0]; }},
        {{272, 4, 5}, [](const SkillRecord& r) { return r.nBuffAbility[3]; }},
        {{276, 4, 10}, [](const SkillRecord& r) { return r.nBuffValue[0]; }},
        {{288, 4, 40}, [](const SkillRecord& r) { return r.nBuffValue[3]; }},
        {{296, 4, 8}, [](const SkillRecord& r) { return r.nPassiveAbility[0]; }},
        {{316, 4, -4}, [](const SkillRecord& r) { return r.nPassiveValue[2]; }},
        {{320, 4, 800}, [](const SkillRecord& r) { return r.nCastTime; }},
        {{328, 4, 300}, [](const SkillRecord& r) { return r.nFireTime; }},
        {{360, 4, 6}, [](const SkillRecord& r) { return r.nField360; }},
        {{408, 4, 19}, [](const SkillRecord& r) { return r.nField408; }},
        {{412, 4, 33}, [](const SkillRecord& r) { return r.nGroundEffect; }},
        {{424, 4, 0xFFFFFFFF}, [](const SkillRecord& r) { return r.dwField424; }},
        {{692, 4, 3}, [](const SkillRecord& r) { return r.nBuffGroup; }},
        {{696, 4, 2}, [](const SkillRecord& r) { return r.nBuffSubType; }},
        {{716, 4, -99}, [](const SkillRecord& r) { return r.nField716; }},
    };
    // The last field, four bytes at 716, ends the 720-byte record.
    RecordBytes skills(720, kSkillRecordCount);
    Put(skills, 11999, fields);
    skills.Text(11999, 20, 64, "First").Text(11999, 84, 64, "Fire Ball").Text(11999, 428, 256, "Burns.");
    Write("SkillData0.bin", test_support::SkillDataFile(skills.Bytes()));
    ASSERT_EQ(BASE_ReadSkillData(), 1);

    const SkillRecord* skill = game_tables::FindSkill(11999);
    ASSERT_NE(skill, nullptr);
    ExpectFields(*skill, fields);
    EXPECT_STREQ(skill->szFirstName, "First");
    EXPECT_STREQ(skill->szName, "Fire Ball");
    EXPECT_STREQ(skill->szDescription, "Burns.");

    using game_tables::SkillPairs;
    // The buff pairs 0 and 3 both match ability 5, and the larger value, 40, wins; the values are
    // not added as they are for items.
    EXPECT_EQ(game_tables::LargestSkillPairValue(*skill, SkillPairs::kBuff, 5), 40);
    // The match is pair 0, whose value was left at 0; the 9 belongs to pair 2. The passive lookup
    // below works the same way, with -4 in pair 2.
    EXPECT_EQ(game_tables::LargestSkillPairValue(*skill, SkillPairs::kEffect, 2), 0);
    EXPECT_EQ(game_tables::LargestSkillPairValue(*skill, SkillPairs::kPassive, 8), 0);
    EXPECT_EQ(game_tables::LargestSkillPairValue(*skill, SkillPairs::kBuff, 2), 0);  // an effect, not a buff
    // One matching pair whose value is negative is still the largest of its matches.
    SkillRecord negative{};
    // The search cannot start from a largest value of 0, or the -4 would be lost. The zeros in the
    // other pairs must not count either, since their ability is not 8.
    negative.nPassiveAbility[1] = 8;
    negative.nPassiveValue[1] = -4;
    EXPECT_EQ(game_tables::LargestSkillPairValue(negative, SkillPairs::kPassive, 8), -4);
}

// Checks the layout of a set record first, then the rules for pieces, completeness and tiers on
// the same record.
TEST_F(ItemRecordTest, SetRecordTiersAndPieces) {
    // A record is 216 bytes: two texts, the piece count at 128, the completion effect at 130,
    // twelve piece ids from 132, then five arrays of six 16-bit tier fields from 156.
    RecordBytes sets(216, kSetItemCount);
    sets.Text(1023, 0, 64, "Dawn Set").Text(1023, 64, 64, "Armour");
    sets.Int(1023, 128, 2, 3).Int(1023, 130, 2, 12);
    // Pieces 500, 501 and 502 fill the first three places, matching the count of 3.
    for (int i = 0; i < 3; ++i) sets.Int(1023, 132 + 2 * i, 2, 500 + i);
    sets.Int(1023, 154, 2, 599);  // a piece id beyond the count in use
    // Tier 0: 2 pieces give 10 of ability 4; tier 1: 3 pieces give 50 of ability 4; tier 5: ability 9.
    sets.Int(1023, 156, 2, 2).Int(1023, 192, 2, 4).Int(1023, 204, 2, 10);
    sets.Int(1023, 158, 2, 3).Int(1023, 194, 2, 4).Int(1023, 206, 2, 50);
    // Tier 5 is the last element of its arrays: 166 is 156 plus 5 times 2, and the ability at 202
    // and value at 214 follow the same step.
    sets.Int(1023, 166, 2, 1).Int(1023, 202, 2, 9).Int(1023, 214, 2, 7);
    // Marks the first element of the array at 168 and the last of the one at 180, which pins down
    // where both lie.
    sets.Int(1023, 168, 2, -1).Int(1023, 190, 2, -2);
    Write("UI/SetItem.bin", test_support::SetItemFile(sets.Bytes()));
    ASSERT_EQ(BASE_ReadSetItem(), 1);

    const SetItemRecord* set = game_tables::FindSet(1023);
    ASSERT_NE(set, nullptr);
    EXPECT_STREQ(set->szName, "Dawn Set");
    EXPECT_STREQ(set->szSecondName, "Armour");
    EXPECT_EQ(set->sCompleteEffect, 12);
    EXPECT_EQ(set->sPiece[11], 599);
    EXPECT_EQ(set->sTierField168[0], -1);
    EXPECT_EQ(set->sTierField180[5], -2);
    EXPECT_EQ(set->sTierValue[5], 7);

    // The search stops at the piece count, so 502 in third place is found and 599 in the twelfth
    // is not. Id 0 is no piece.
    EXPECT_TRUE(game_tables::SetHasPiece(*set, 502));
    EXPECT_FALSE(game_tables::SetHasPiece(*set, 599));
    EXPECT_FALSE(game_tables::SetHasPiece(*set, 0));
    EXPECT_FALSE(game_tables::SetComplete(*set, 2));
    EXPECT_TRUE(game_tables::SetComplete(*set, 3));
    // The first tier of the ability whose requirement is met gives the value, in tier order.
    EXPECT_EQ(game_tables::SetTierValue(*set, 1, 4), 0);
    // With two pieces tier 0 is met and gives 10. With three, tier 1 is met as well, but tier 0
    // comes first and its 10 stands, not the 50 and not the sum.
    EXPECT_EQ(game_tables::SetTierValue(*set, 2, 4), 10);
    EXPECT_EQ(game_tables::SetTierValue(*set, 3, 4), 10);
    // The requirement belongs to the tier and not to its position: tier 5 needs a single piece, so
    // one is enough for ability 9.
    EXPECT_EQ(game_tables::SetTierValue(*set, 1, 9), 7);
    EXPECT_EQ(game_tables::SetTierValue(*set, 3, 0), 0);

    // Zero pieces worn equals a piece count of zero, yet an empty record must not count as
    // complete, or unfilled sets would appear finished with nothing worn.
    SetItemRecord empty{};
    EXPECT_FALSE(game_tables::SetComplete(empty, 0));
    SetItemRecord too_many{};
    // A count from the file can exceed the array. The search has to stop after twelve ids to stay
    // out of the tier fields behind them, and still reach the last one, where the 8 is.
    too_many.sPieceCount = 300;  // never more than the twelve piece ids are looked at
    too_many.sPiece[11] = 8;
    EXPECT_TRUE(game_tables::SetHasPiece(too_many, 8));
}

// Fills the last premium record, 5999, and reads it back, down to the test that tells a filled
// record from an unfilled one.
TEST_F(ItemRecordTest, PremiumFieldsReadBack) {
    RecordBytes premium(376, kPremiumItemCount);
    premium.Int(5999, 0, 2, 4204).Int(5999, 3, 1, 0x15).Int(5999, 7, 1, 2);
    premium.Text(5999, 8, 64, "Pack").Text(5999, 72, 256, "Ten potions.");
    premium.Int(5999, 328, 4, 1200).Int(5999, 332, 2, 10);
    // The two content arrays have eight 16-bit entries each, at 336 and 352. Writing both ends of
    // each, 336 and 350, then 352 and 366, checks that they meet without overlapping.
    premium.Int(5999, 336, 2, 700).Int(5999, 350, 2, 701).Int(5999, 352, 2, 10).Int(5999, 366, 2, 20);
    premium.Int(5999, 368, 4, -7).Int(5999, 372, 1, 3);
    Write("UI/PI.bin", test_support::PremiumFile(premium.Bytes()));
    ASSERT_EQ(BASE_LoadPI(), 1);

    const PremiumItemRecord* item = game_tables::FindPremiumItem(5999);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->sIconItem, 4204);
    EXPECT_EQ(item->byFlags, 0x15);
    EXPECT_EQ(item->byField7, 2);
    EXPECT_STREQ(item->szName, "Pack");
    EXPECT_STREQ(item->szDescription, "Ten potions.");
    EXPECT_EQ(item->nPrice, 1200);
    EXPECT_EQ(item->sDiscount, 10);
    // Index 7 is offset 336 plus 14, the last entry before the second array starts at 352.
    EXPECT_EQ(item->sContentFirst[7], 701);
    EXPECT_EQ(item->sContentSecond[0], 10);
    EXPECT_EQ(item->sContentSecond[7], 20);
    EXPECT_EQ(item->nField368, -7);
    EXPECT_EQ(item->byField372, 3);
    EXPECT_TRUE(game_tables::PremiumItemFilled(*item));
    // Record 1 was given no data. It is still found, since its id is valid, so being found does
    // not mean being filled and a caller has to ask for both.
    EXPECT_FALSE(game_tables::PremiumItemFilled(*game_tables::FindPremiumItem(1)));
}

}  // namespace
