// Character abilities: how buffs, debuffs, passives, titles, equipment, sets and the Pran combine,
// the buff queries, bit runs, attack range, bands and class tests, and the derived values.
#include "data/abilities.h"
#include "rules_fixture.h"
#include "support/fakes.h"

namespace {

constexpr int kAttack = 2;

// The helpers fill either global tables (EffectItem, Title) or the character's bits (LearnRun,
// HoldTitle). A title needs both halves: a table row with the value and the bits that say it is
// held.
class AbilitiesTest : public RulesTest {
protected:
    // An item of kind 100 (no kind base values) adding `value` to `ability`.
    static void EffectItem(int id, int ability, int value, int slot_mask = 0) {
        ItemRecord& record = Item(id, 100);
        record.sEffectAbility[0] = static_cast<int16_t>(ability);
        record.sEffectValue[0] = static_cast<int16_t>(value);
        record.nSlotMask = slot_mask;
    }
    void LearnRun(int first_bit, int length) {
        for (int b = first_bit; b < first_bit + length; ++b) SetBit(character->LearnedSkillBits, b);
    }
    void Title(int title, int level, int ability, int value) {
        // Levels count from 0 here, while HoldTitle takes how many are held: a title held with 2
        // levels reads row 1.
        g_TitleLevel[title][level].sAbility[0] = static_cast<int16_t>(ability);
        g_TitleLevel[title][level].sValue[0] = static_cast<int16_t>(value);
    }
    void HoldTitle(int title, int levels) {
        // Each title owns four consecutive bits: title 7 with 2 levels sets bits 28 and 29.
        for (int k = 0; k < levels; ++k) SetBit(character->TitleBits, title * 4 + k);
    }
};

// Buffs on one ability do not add up: 10, 15 and 4 give 15, and -5 and -8 give -8. A skill offers
// its largest value to the buff query and its smallest to the debuff query, so 103 takes part in
// both.
TEST_F(AbilitiesTest, BuffsTakeTheStrongestDebuffsTheWeakest) {
    BuffPair(100, 0, kAttack, 10);
    BuffPair(101, 2, kAttack, 15);
    BuffPair(102, 0, kAttack, -5);
    BuffPair(103, 1, kAttack, -8);
    BuffPair(103, 3, kAttack, 4);  // its largest is 4, its smallest -8
    BuffPair(104, 0, kAttack, -20);
    BuffPair(105, 0, 9, 50);
    character->sBuff1[0] = 100;
    character->sBuff2[5] = 101;
    character->sBuff1[19] = 102;
    character->sBuff2[0] = 103;
    character->sBuff3[0] = 104;  // list 3 takes no part in debuffs
    // List 3 does count for buffs: ability 9 gets its 50 from here alone.
    character->sBuff3[1] = 105;
    character->sBuff1[1] = 12000;  // outside the skill table
    EXPECT_EQ(BASE_GetBuffAbility(character.get(), kAttack), 15);
    EXPECT_EQ(BASE_GetDebuffAbility(character.get(), kAttack), -8);
    EXPECT_EQ(BASE_GetBuffAbility(character.get(), 9), 50);
    EXPECT_EQ(BASE_GetDebuffAbility(character.get(), 9), 0);
    EXPECT_EQ(BASE_GetBuffAbility(character.get(), 77), 0);
    EXPECT_EQ(BASE_GetSkillBuffValue(102, kAttack), 0) << "never below 0";
    EXPECT_EQ(BASE_GetSkillDebuffValue(103, kAttack), -8);
    EXPECT_EQ(BASE_GetSkillDebuffValue(100, kAttack), 0);
    EXPECT_EQ(BASE_GetBuffAbility(nullptr, kAttack), 0);
}

// The level is normally the length of the unbroken run from bit 0, less one, and -1 when that bit
// is clear. With edition 3 and active title 38 the highest set bit decides instead, so 0b1010
// gives 3. The queried title is 12, so the active title changes the rule for other titles too.
TEST_F(AbilitiesTest, TitleLevels) {
    struct Case {
        const char* name;
        unsigned bits;  // the title's four bits, bit 0 first
        int edition;
        int active;
        int level;
    };
    const Case cases[] = {
        {"not held", 0b0000, 0, 0, -1},
        {"first level", 0b0001, 0, 0, 0},
        {"three levels", 0b0111, 0, 0, 2},
        {"a gap ends the run", 0b1011, 0, 0, 1},
        {"first bit clear", 0b1110, 0, 0, -1},
        {"edition 3 with title 38: highest bit", 0b1010, 3, 38, 3},
        {"edition 3 with title 38, none", 0b0000, 3, 38, -1},
        {"edition 3 with another title", 0b1010, 3, 37, -1},
    };
    for (const Case& c : cases) {
        // The cases share one character, so bits left from the previous case would join this one's
        // run.
        std::memset(character->TitleBits, 0, sizeof(character->TitleBits));
        for (int k = 0; k < 4; ++k)
            if (c.bits >> k & 1) SetBit(character->TitleBits, 12 * 4 + k);
        g_nEdition = c.edition;
        character->byActiveTitle = static_cast<uint8_t>(c.active);
        EXPECT_EQ(BASE_GetTitleLevel(character.get(), 12), c.level) << c.name;
    }
    g_nEdition = 0;
    // Title 255 uses bits 1020 to 1023 and still has a level; 256 gives -1.
    HoldTitle(255, 4);
    EXPECT_EQ(BASE_GetTitleLevel(character.get(), 255), 3);
    EXPECT_EQ(BASE_GetTitleLevel(character.get(), 256), -1);
    EXPECT_EQ(BASE_GetTitleLevel(character.get(), 0), -1);
}

// The strongest buff, the active title and the listed titles are added together. Title 7 is held
// to its second level, so 10 + 3 = 13 while class 12 has no list. With class 13, one open slot
// adds 20 for 33 and a second adds 300 for 333.
TEST_F(AbilitiesTest, ActiveTitleAndTitleList) {
    BuffPair(100, 0, kAttack, 10);
    character->sBuff1[0] = 100;
    Title(7, 1, kAttack, 3);
    Title(8, 0, kAttack, 20);
    Title(9, 0, kAttack, 300);
    HoldTitle(7, 2);
    HoldTitle(8, 1);
    HoldTitle(9, 1);
    character->byActiveTitle = 7;
    character->cClass = 12;  // tier 2: no title list
    character->byTitleList[0] = 8;
    character->byTitleList[1] = 9;
    character->sTitleListValue = 5;
    g_TCC.byTitlePointsPerSlot = 10;
    EXPECT_EQ(BASE_GetBuffAbility(character.get(), kAttack), 13);
    EXPECT_EQ(BASE_GetTitleSlotCount(character.get()), 0);

    character->cClass = 13;
    struct Case {
        int value;
        int step;
        int slots;
        int buff;
    };
    // slots = min(value / step, 10) + 1; a zero step opens only the first slot.
    const Case cases[] = {
        {5, 10, 1, 33}, {10, 10, 2, 333}, {500, 10, 11, 333}, {500, 0, 1, 33}, {-30, 10, 0, 13}};
    // 500 / 10 is 50, capped to 10, plus 1 gives 11 slots. -30 / 10 + 1 is -2, which must come out
    // as 0 slots, leaving the buff and the active title, 13.
    for (const Case& c : cases) {
        character->sTitleListValue = static_cast<int16_t>(c.value);
        g_TCC.byTitlePointsPerSlot = static_cast<uint8_t>(c.step);
        EXPECT_EQ(BASE_GetTitleSlotCount(character.get()), c.slots) << c.value << " / " << c.step;
        EXPECT_EQ(BASE_GetBuffAbility(character.get(), kAttack), c.buff) << c.value << " / " << c.step;
    }
}

// Within a group the run of learned bits picks one skill, the last of the run; across groups the
// strongest value wins. Bits 1 to 3 reach skill 1923 with 9 and bit 17 reaches 1937 with 7, so the
// answer is 9 and not their sum.
TEST_F(AbilitiesTest, PassivesFromLearnedRuns) {
    character->cClass = 21;  // family 2: skill ids 1920 + bit
    PassivePair(1920 + 1, 0, kAttack, 5);
    PassivePair(1920 + 3, 0, kAttack, 9);   // the group of bits 1..16 learned to its third skill
    PassivePair(1920 + 17, 1, kAttack, 7);  // the next group, first skill
    PassivePair(1920 + 945 + 14, 0, kAttack, 40);
    LearnRun(1, 3);
    LearnRun(17, 1);
    EXPECT_EQ(BASE_GetPassiveAbility(character.get(), kAttack), 9);
    LearnRun(945, 15);  // the last group ends with the bits: bit 960 lies beyond them
    EXPECT_EQ(BASE_GetPassiveAbility(character.get(), kAttack), 40);
    character->cClass = 51;  // another family's skills
    EXPECT_EQ(BASE_GetPassiveAbility(character.get(), kAttack), 0);

    // Bits 10 and 11 form a run of 2, so the second skill of the Pran's group counts, at base +
    // 11: 5872 for class 71 and 5772 for class 61.
    PassivePair(5861 + 10 + 1, 0, kAttack, 6);
    PassivePair(5761 + 10 + 1, 0, kAttack, 60);
    SetBit(pran->LearnedSkillBits, 10);
    SetBit(pran->LearnedSkillBits, 11);
    struct Case {
        int cls;
        int value;
    };
    for (Case c : {Case{71, 6}, {61, 60}, {81, 0}, {51, 0}, {91, 0}}) {
        pran->cClass = static_cast<int8_t>(c.cls);
        EXPECT_EQ(BASE_GetPranPassiveAbility(pran.get(), kAttack), c.value) << c.cls;
    }
}

// Bits are numbered from the lowest bit of byte 0. A run stops at the first clear bit, at the cap
// of 16 or 10, or at the end of the array: from index 2 there are 15 bits up to bit 16, which the
// shorter form cuts to 10, and from 28 only 4 remain. Starting on a clear bit or outside the array
// gives 0.
TEST_F(AbilitiesTest, BitRuns) {
    uint8_t bits[4] = {0xFE, 0xFF, 0x01, 0xF0};  // bits 1..16 set, 28..31 set
    struct Case {
        int index;
        int run16;
        int run10;
    };
    const Case cases[] = {{0, 0, 0},  {1, 16, 10}, {2, 15, 10}, {8, 9, 9},   {16, 1, 1}, {17, 0, 0},
                          {28, 4, 4}, {31, 1, 1},  {99, 0, 0},  {100, 0, 0}, {-1, 0, 0}, {12000, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(BASE_CountBitRun16(bits, sizeof(bits), c.index), c.run16) << c.index;
        EXPECT_EQ(BASE_CountBitRun10(bits, sizeof(bits), c.index), c.run10) << c.index;
    }
}

TEST_F(AbilitiesTest, EquipmentAddsUpItemsAndPran) {
    // Each slot adds a different value, slot + 1, so the sum shows which one was left out: all
    // sixteen give 136, and without slot 0 (1) and slot 10 (11) it is 124.
    for (int slot = 0; slot < kEquipSlotCount; ++slot) {
        EffectItem(2000 + slot, kAttack, slot + 1);
        character->Equip[slot] = Instance(2000 + slot);
    }
    character->cClass = 21;
    const int worn = 136 - 1 - 11;  // slots 1..15 but 10 (slot 0 never counts)
    EXPECT_EQ(BASE_GetEquipAbility(character.get(), kAttack, 0, nullptr, nullptr), worn);
    g_ItemList[2009].byNoRefine = 1;
    character->Equip[9].nValue = -1;  // a fixed item with a negative value in slot 9 gives nothing
    EXPECT_EQ(BASE_GetEquipAbility(character.get(), kAttack, 0, nullptr, nullptr), worn - 10);
    // With the value back at 0 the item counts again although its flag stays set, so the later
    // sums start from the full 124.
    character->Equip[9].nValue = 0;

    // Thousands keep the Pran's share apart from the character's 124. Entries 0 and 8 (1000 and
    // 9000) are absent from the expected sum, as is the fixed entry 2 (3000).
    for (int entry = 0; entry < 9; ++entry) {
        EffectItem(3000 + entry, kAttack, 1000 * (entry + 1));
        pran->Equip[entry] = Instance(3000 + entry);
    }
    g_ItemList[3002].byNoRefine = 1;
    pran->Equip[2].byDurability = 1;  // a fixed item with bit 0 of byte 14 gives nothing
    const int pran_sum = 2000 + 4000 + 5000 + 6000 + 7000 + 8000;  // entries 1..7 but 2
    EXPECT_EQ(BASE_GetEquipAbility(character.get(), kAttack, 0, nullptr, pran.get()), worn + pran_sum);

    character->cClass = 0;  // no class: no Pran equipment
    EXPECT_EQ(BASE_GetEquipAbility(character.get(), kAttack, 0, nullptr, pran.get()), worn);
}

// With a class, durability 0 cuts the sword's 100 to 1; without one it stays 100. With randomise
// set the result is 100 - 10 = 90, and a class adds the learned 4 for 94.
TEST_F(AbilitiesTest, OnlyAClassBringsTheBrokenRuleAndTheSpreadBonus) {
    ItemRecord& sword = Item(1200, 1002);
    sword.nSlotMask = 64;
    sword.sBaseAbility2 = 100;
    sword.nSpread = 10;
    PassivePair(961, 0, 127, 4);  // family 1's first skill: the spread bonus
    LearnRun(1, 1);
    character->Equip[6] = Refined(1200, 0, 0);  // broken
    struct Case {
        int cls;
        int durability;
        int randomise;
        int value;
    };
    // A random 0 gives the spread -10; a class adds its bonus 4.
    const Case cases[] = {{11, 0, 0, 1}, {0, 0, 0, 100}, {11, 50, 1, 94}, {0, 50, 1, 90}};
    for (const Case& c : cases) {
        test_support::ScriptedRand rand({0});
        character->cClass = static_cast<int8_t>(c.cls);
        character->Equip[6].byDurability = static_cast<uint8_t>(c.durability);
        EXPECT_EQ(BASE_GetEquipAbility(character.get(), kAttack, c.randomise, nullptr, nullptr), c.value)
            << c.cls << " " << c.durability;
    }
}

// Four worn pieces meet both tiers, yet the value is 10, not 30 or 40: the first tier met ends the
// search, so the order of tiers in the record matters.
TEST_F(AbilitiesTest, SetTiersCountTheFirstSatisfiedTier) {
    character->cClass = 11;
    SetItemRecord& set = g_SetItem[150];
    set.sPieceCount = 4;
    for (int k = 0; k < 4; ++k) {
        set.sPiece[k] = static_cast<int16_t>(4000 + k);
        Item(4000 + k, 100).nSetFlag = 1;
        character->Equip[2 + k] = Instance(4000 + k);
    }
    set.sTierPieces[0] = 2;
    set.sTierAbility[0] = kAttack;
    set.sTierValue[0] = 10;
    set.sTierPieces[1] = 4;
    set.sTierAbility[1] = kAttack;
    set.sTierValue[1] = 30;
    int sets[kSetListLength] = {};
    BASE_CollectEquippedSets(character.get(), sets, kSetListLength, nullptr);
    EXPECT_EQ(sets[0], 150);
    EXPECT_EQ(sets[1], 0);
    EXPECT_EQ(BASE_GetEquipAbility(character.get(), kAttack, 0, sets, nullptr), 10);
    // The list in sets is not collected again. Pieces are counted anew from the equipment, so the
    // same list gives 10 with slots 2 and 5 left and 0 with slot 2 alone.
    character->Equip[3] = Instance(0);
    character->Equip[4] = Instance(0);
    EXPECT_EQ(BASE_GetEquipAbility(character.get(), kAttack, 0, sets, nullptr), 10) << "two pieces";
    character->Equip[5] = Instance(0);
    EXPECT_EQ(BASE_GetEquipAbility(character.get(), kAttack, 0, sets, nullptr), 0) << "one piece";
    character->cClass = 0;
    // Putting 4001 back makes two pieces again, so the 0 comes from the missing class.
    character->Equip[3] = Instance(4001);
    EXPECT_EQ(BASE_GetEquipAbility(character.get(), kAttack, 0, sets, nullptr), 0) << "no class, no sets";
}

TEST_F(AbilitiesTest, CountingAndCollectingSets) {
    character->cClass = 21;
    auto make_set = [](int row, std::initializer_list<int> pieces) {
        SetItemRecord& set = g_SetItem[row];
        int k = 0;
        for (int id : pieces) set.sPiece[k++] = static_cast<int16_t>(id);
        set.sPieceCount = static_cast<int16_t>(k);
    };
    make_set(201, {5000, 5001});
    make_set(202, {5000, 5002});  // a second family set holding 5000
    make_set(601, {5003});        // common
    make_set(101, {5004});        // another family's set
    make_set(602, {5004});
    for (int id = 5000; id <= 5004; ++id) Item(id, 100).nSetFlag = 1;
    Item(5005, 100);  // no set flag
    make_set(203, {5005});

    character->Equip[2] = Instance(5000);
    character->Equip[11] = Instance(5000);  // worn twice
    character->Equip[10] = Instance(5001);  // slot 10 is not counted
    pran->Equip[3] = Instance(5001);
    pran->Equip[6] = Instance(5002);  // Pran entries beyond 5 are not counted
    int marks[12] = {};
    // Two copies of 5000 plus the Pran's 5001 make 3, so duplicates count. The marks are flags,
    // one per piece of the set: 5000 is marked 1 despite its two copies.
    EXPECT_EQ(BASE_CountSetPieces(character.get(), 201, marks, pran.get()), 3);
    EXPECT_EQ(marks[0], 1);
    EXPECT_EQ(marks[1], 1);
    EXPECT_EQ(BASE_CountSetPieces(character.get(), 201, nullptr, nullptr), 2);
    EXPECT_EQ(BASE_CountSetPieces(character.get(), 202, nullptr, pran.get()), 2);

    // 5000 takes set 201; its second copy finds 201 listed and takes 202. 5003 and 5004 go to the
    // common sets; 5005 has no set flag.
    character->Equip[3] = Instance(5003);
    character->Equip[4] = Instance(5004);
    character->Equip[5] = Instance(5005);
    // Filled with 7 beforehand to show that unused entries are cleared: expected holds 0 after its
    // four rows.
    int sets[kSetListLength] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    BASE_CollectEquippedSets(character.get(), sets, kSetListLength, nullptr);
    // The order follows the equipment slots: 2 gives 201, 3 gives 601, 4 gives 602 because 101
    // belongs to another family, and 11 gives 202.
    const int expected[kSetListLength] = {201, 601, 602, 202};
    EXPECT_TRUE(std::equal(sets, sets + kSetListLength, expected));

    // A list of two is full after slots 2 and 3, so the later sets are left out.
    int two[2] = {};
    BASE_CollectEquippedSets(character.get(), two, 2, pran.get());
    EXPECT_EQ(two[0], 201);
    EXPECT_EQ(two[1], 601);
}

// Each part has its own decimal place, so a missing one shows in the result: 10 - 4 + 100 + 1000 =
// 1106, and the Pran's 10000 makes 11106.
TEST_F(AbilitiesTest, TotalCombinesTheParts) {
    character->cClass = 11;
    BuffPair(100, 0, kAttack, 10);
    BuffPair(101, 0, kAttack, -4);
    character->sBuff1[0] = 100;
    character->sBuff2[0] = 101;
    EffectItem(2000, kAttack, 100);
    character->Equip[3] = Instance(2000);
    PassivePair(960 + 1, 0, kAttack, 1000);
    LearnRun(1, 1);
    pran->cClass = 61;
    PassivePair(5761, 0, kAttack, 10000);
    SetBit(pran->LearnedSkillBits, 0);
    EXPECT_EQ(BASE_GetTotalAbility(character.get(), pran.get(), kAttack, nullptr), 1106);
    character->Equip[10] = Instance(2000);  // slot 10 adds no equipment value but brings the Pran's passives
    EXPECT_EQ(BASE_GetTotalAbility(character.get(), pran.get(), kAttack, nullptr), 11106);
    EXPECT_EQ(BASE_GetTotalAbility(character.get(), nullptr, kAttack, nullptr), 1106);
}

TEST_F(AbilitiesTest, BuffQueries) {
    BuffPair(100, 0, kAttack, 10);
    Skill(100).nBuffSubType = 3;
    Skill(100).nBuffGroup = 8;
    BuffPair(101, 0, kAttack, 20);
    Skill(101).nBuffSubType = 4;
    BuffPair(102, 0, kAttack, -5);
    Skill(102).nBuffGroup = 9;
    Skill(103).nBuffGroup = 9;
    Skill(104).nBuffGroup = 8;
    character->sBuff1[3] = 102;
    character->sBuff2[0] = 101;
    character->sBuff3[0] = 100;
    // Subtype 0 accepts any subtype, and the negative 102 in list 1 is passed over for 101.
    // Subtype 3 narrows the search to 100; a subtype or ability that no held buff has gives 0.
    EXPECT_EQ(BASE_FindBuffByAbility(character.get(), kAttack, 0), 101);
    EXPECT_EQ(BASE_FindBuffByAbility(character.get(), kAttack, 3), 100);
    EXPECT_EQ(BASE_FindBuffByAbility(character.get(), kAttack, 5), 0);
    EXPECT_EQ(BASE_FindBuffByAbility(character.get(), 9, 0), 0);

    struct Case {
        int skill;
        int conflict;
    };
    // A conflict is a held buff of the same group under another id: 103 meets 102 in group 9, and
    // 104 meets 100 in group 8. 102 finds only itself, and 101 was given no group, so both give 0.
    // The 1 for skill 0, as for a null character, is not the id of a held buff.
    for (Case c : {Case{103, 102}, {104, 100}, {102, 0}, {101, 0}, {0, 1}, {12000, 0}})
        EXPECT_EQ(BASE_FindConflictBuff(character.get(), c.skill), c.conflict) << c.skill;
    EXPECT_EQ(BASE_FindConflictBuff(nullptr, 103), 1);

    EXPECT_EQ(BASE_HasBuff(character.get(), 101), 1);
    EXPECT_EQ(BASE_HasBuff(character.get(), 103), 0);
    EXPECT_EQ(BASE_HasBuff(character.get(), 0), 0) << "free entries are no buff";
    EXPECT_EQ(BASE_HasBuffValue(character.get(), kAttack, 10), 1);
    EXPECT_EQ(BASE_HasBuffValue(character.get(), kAttack, 20), 0) << "list 2 takes no part";
    EXPECT_EQ(BASE_HasBuffValue(character.get(), kAttack, -5), 1);
}

// The weapon's 12 plus the worn bonus 5 (ability 47) gives 17 for skill 0 and for an id outside
// the table. Otherwise the skill's range replaces the weapon's: 4 becomes 4 + 5 = 9, while 3 stays
// without the bonus.
TEST_F(AbilitiesTest, AttackRange) {
    ItemRecord& bow = Item(1500, 1003);
    bow.nSlotMask = 64;
    bow.sRange = 12;
    EffectItem(1501, 47, 5);
    character->cClass = 11;
    character->Equip[3] = Instance(1501);
    Skill(200).nRange = 3;
    Skill(201).nRange = 4;
    // The bonus item is already worn, so neither it nor the skill's own range counts without a
    // weapon.
    EXPECT_EQ(BASE_GetAttackRange(character.get(), nullptr, 201), 0) << "no weapon";
    character->Equip[6] = Refined(1500, 0);
    struct Case {
        int skill;
        int range;
    };
    for (Case c : {Case{0, 17}, {200, 3}, {201, 9}, {12000, 17}})
        EXPECT_EQ(BASE_GetAttackRange(character.get(), nullptr, c.skill), c.range) << c.skill;
}

TEST_F(AbilitiesTest, BandsAndClassSkills) {
    struct BandCase {
        int count;
        int band;
    };
    // The band is half the count rounded down, held between 0 and 4: 7 gives 3 and 500 gives 4.
    for (BandCase c :
         {BandCase{-3, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {7, 3}, {8, 4}, {500, 4}})
        EXPECT_EQ(BASE_GetBand(c.count), c.band) << c.count;

    for (int id = 1; id <= 6; ++id) Skill(id);
    Skill(1).nClass = 0;
    Skill(2).nClass = 3;
    Skill(3).nClass = 12;
    Skill(4).nClass = 10;
    Skill(5).nClass = 53;
    Skill(6).nClass = 4;
    struct ClassCase {
        int cls;
        int skill;
        int allowed;
    };
    // The two classes must share the tens digit and have a units digit from 1 to 3, but the units
    // need not match: 51 may use a skill of class 53. Skill classes 10 and 4 fail on their units.
    // Skill class 0 is open to classes 1 and 11, yet not to 0, 14 or 61.
    const ClassCase cases[] = {{1, 1, 1},  {3, 2, 1},  {2, 3, 0},  {11, 1, 1},   {13, 3, 1},
                               {11, 4, 0}, {12, 2, 0}, {51, 5, 1}, {53, 3, 0},   {0, 1, 0},
                               {14, 1, 0}, {61, 1, 0}, {1, 6, 0},  {1, 12000, 0}};
    for (const ClassCase& c : cases)
        EXPECT_EQ(CanClassUseSkill(c.cls, c.skill), c.allowed) << c.cls << " " << c.skill;
}

TEST_F(AbilitiesTest, LearnedLowSkills) {
    character->cClass = 11;
    Skill(960 + 98).nLevel = 16;
    Skill(960 + 99).nLevel = 17;
    Skill(960 + 959).nLevel = 1;
    Skill(960 + 97).nLevel = 1;
    for (int bit : {97, 98, 99, 959}) SetBit(character->LearnedSkillBits, bit);
    // The four skills sit at the edges of the count. Bit 98 with level 16 and the last bit, 959,
    // make the 2; level 17 is too high, and bit 97 lies just before the counted bits.
    EXPECT_EQ(BASE_CountLearnedLowSkills(character.get()), 2);
}

// S1 picks the status row for 64, 13 and 20, and S2 the row for 65 and 14. The parts have distinct
// values, so each sum shows what went into it.
TEST_F(AbilitiesTest, DerivedValues) {
    character->cClass = 21;
    character->sLevel = 30;
    character->sStat[3] = 50;
    character->sStat[4] = 70;
    character->nMaxHP = 9999;
    g_Stat[2].sValue[3] = 10;
    g_Stat[2].nValue = 20;
    g_StatusPoint[40].nValue[16] = 400;  // S1 = 50 - 10 = 40
    g_StatusPoint[40].nValue[15] = 150;
    g_StatusPoint[40].nValue[17] = 170;
    g_StatusPoint[50].nValue[21] = 500;  // S2 = 70 - 20 = 50
    g_StatusPoint[50].nValue[20] = 200;
    // The row is family * 101 + level, here 232. The values are two bytes wide, so index 20 is
    // byte 40.
    g_ClassLevel[2 * 101 + 30].sValue[20] = 7;    // byte 40
    g_ClassLevel[2 * 101 + 30].sValue[2] = 3;     // byte 4
    g_ClassLevel[2 * 101 + 30].sValue[17] = 250;  // byte 34
    PassivePair(1920 + 1, 0, 64, 1);
    PassivePair(1920 + 1, 1, 191, 2);
    SetBit(character->LearnedSkillBits, 1);
    BuffPair(100, 0, 64, 4);
    BuffPair(100, 1, 20, 9);
    character->sBuff1[0] = 100;
    // The 2 comes from ability 191, which counts here beside ability 64 itself.
    EXPECT_EQ(BASE_CalcDerived64(character.get(), nullptr, nullptr), 1 + 2 + 4 + 7 + 400);
    EXPECT_EQ(BASE_CalcDerived65(character.get(), nullptr, nullptr), 500);
    EXPECT_EQ(BASE_CalcDerived14(character.get(), nullptr, nullptr), 200 + 3);
    EXPECT_EQ(BASE_CalcDerived13(character.get(), nullptr, nullptr), 150);
    EXPECT_EQ(BASE_CalcDerived20(character.get(), nullptr, nullptr), 255) << "9 + 250 + 170 clamped";
    EXPECT_EQ(BASE_CalcDerived21(character.get(), nullptr, nullptr), 0);

    character->cClass = 70;  // no class family: the record's own values
    // Written by byte offset, so this check depends on the layout of the character record.
    reinterpret_cast<uint8_t*>(character.get())[158] = 33;
    EXPECT_EQ(BASE_CalcDerived14(character.get(), nullptr, nullptr), 9999);
    EXPECT_EQ(BASE_CalcDerived21(character.get(), nullptr, nullptr), 33);
    character->cClass = 21;
    character->sStat[3] = 32767;  // a row beyond the table reads 0
    // 32767 - 10 = 32757 lies past the rows, so the 400 drops out and 14 is left.
    EXPECT_EQ(BASE_CalcDerived64(character.get(), nullptr, nullptr), 1 + 2 + 4 + 7);
}

}  // namespace
