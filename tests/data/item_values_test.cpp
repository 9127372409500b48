// Values of an item instance: abilities with refining, spread, effects and options; durability,
// repair cost and slot prices; option items; refine rows; display names; and the item rules
// nothing in the client calls.
#include <string>

#include "data/item_fields.h"
#include "data/item_values.h"
#include "platform/text/code_page.h"
#include "rules_fixture.h"
#include "support/fakes.h"

namespace {

constexpr int kSword = 1200;   // weapon kind 1002, level 10: Reinforce2 row 35 + 10
constexpr int kArmour = 1300;  // kind 3, class code 21 (f = 2), level 40: row 390 + 60 + 925 + 40

// Holds the two items that the ability tests start from, a weapon and an armour. Their rules live
// in the global item and refine tables, so a test changes an item by editing its record in place,
// and instances with that id then give the new values.
class ItemValuesTest : public RulesTest {
protected:
    ItemValuesTest() {
        ItemRecord& sword = Item(kSword, 1002);
        sword.nSlotMask = 64;
        sword.nLevel = 10;
        // Base, refined and effect values all differ, so a result shows its source: 105 is base
        // 100 plus effect 5, and 135 is refined 130 plus the same effect.
        sword.sBaseAbility2 = 100;
        sword.sBaseAbility3 = 50;
        sword.sEffectAbility[0] = 2;
        sword.sEffectValue[0] = 5;
        // Refine r reads column r - 1, so refine 3 is index 2. The refined value replaces the base
        // instead of adding to it: ability 3 gives 70, not 120.
        g_Reinforce2[45].nFirst[2] = 130;  // refine 3
        g_Reinforce2[45].nSecond[2] = 70;

        ItemRecord& armour = Item(kArmour, 3);
        armour.nSlotMask = 8;
        armour.sClass = 21;
        armour.nLevel = 40;
        armour.sBaseAbility8 = 40;
        armour.sBaseAbility9 = 30;
        armour.sBaseAbility13 = 13;
        armour.sBaseAbility49 = 49;
        // Level 40 falls in the second level band, which adds 925, and the level itself is added
        // on top, so the row is 1415.
        g_Reinforce2[390 + 60 + 925 + 40].nFirst[0] = 44;  // refine 1
    }
};

TEST_F(ItemValuesTest, AbilityFromBaseRefineEffectsAndOptions) {
    ItemInstance optioned = Refined(kSword, 0);
    optioned.byOptionId[1] = 2;
    optioned.byOptionValue[1] = 10;
    // Copied after the option is set, so the broken weapon still carries it. The expected 1 shows
    // that neither the effect's 5 nor the option's 20 is added once durability is 0.
    ItemInstance broken_optioned = optioned;
    broken_optioned.byDurability = 0;
    struct Case {
        const char* name;
        ItemInstance item;
        int ability;
        // Passed as the fourth argument: nonzero makes durability 0 count, while zero ignores it
        // and the broken sword still gives its full 105.
        int broken_check;
        int value;
    };
    // An option adds its value twice, so 100 + 5 + 2 * 10 = 125. Fields 13 and 49 come straight
    // from the record, so refine 5 leaves 13 unchanged. With the check on, a broken weapon keeps 1
    // for abilities 2 and 3 and a broken armour keeps 1 for ability 8; the other abilities tried
    // on them give 0.
    const Case cases[] = {
        {"base plus effect", Refined(kSword, 0), 2, 1, 105},
        {"refined first value", Refined(kSword, 3), 2, 1, 135},
        {"refined second value", Refined(kSword, 3), 3, 1, 70},
        {"215 reads the second value", Refined(kSword, 3), 215, 1, 70},
        {"an option counts twice", optioned, 2, 1, 125},
        {"broken weapon gives 1", broken_optioned, 2, 1, 1},
        {"broken weapon, ability 3", Refined(kSword, 0, 0), 3, 1, 1},
        {"broken weapon, other ability", Refined(kSword, 0, 0), 8, 1, 0},
        {"broken without the check", Refined(kSword, 0, 0), 2, 0, 105},
        {"weapon has no armour ability", Refined(kSword, 0), 8, 1, 0},
        {"armour base", Refined(kArmour, 0), 8, 1, 40},
        {"armour refined", Refined(kArmour, 1), 8, 1, 44},
        {"armour has no weapon ability", Refined(kArmour, 0), 2, 1, 0},
        {"fixed field 13", Refined(kArmour, 5), 13, 1, 13},
        {"fixed field 49", Refined(kArmour, 0), 49, 1, 49},
        {"broken armour gives 1 for 8", Refined(kArmour, 0, 0), 8, 1, 1},
        {"broken armour, fixed field", Refined(kArmour, 0, 0), 13, 1, 0},
        {"ability 0", Refined(kSword, 0), 0, 1, 0},
        {"empty slot", Instance(0), 2, 1, 0},
        {"id beyond the table", Refined(30000, 0), 2, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BASE_GetItemAbility(&c.item, c.ability, 0, c.broken_check, 0), c.value) << c.name;
    EXPECT_EQ(BASE_GetItemAbility(nullptr, 2, 0, 0, 0), 0);
    // The option lookup gives the stored 10; the doubling belongs to the ability calculation.
    EXPECT_EQ(BASE_GetItemOptionValue(&optioned, 2), 10);
}

TEST_F(ItemValuesTest, Kind9ReadsWideOptionIds) {
    ItemRecord& record = Item(900, 9);
    record.nSlotMask = 1024;
    ItemInstance item = Instance(900);
    // 300 is 0x012C, so byte 10 receives 44 and byte 11 receives 1. Byte 15 is the one named
    // byMaxDurability, hence the 7 set below and the result 2 * 7 = 14.
    item_fields::SetWord(item, 10, 300);  // option 2: ability 300, value at byte 15
    item.byOptionValue[2] = 3;            // byte 13: the high byte of the third wide id
    item.byMaxDurability = 7;
    item.byDurability = 5;
    EXPECT_EQ(BASE_GetItemAbility(&item, 300, 0, 0, 0), 14);
    // A wide id is compared whole, so its low byte 44 must not match by itself.
    EXPECT_EQ(BASE_GetItemAbility(&item, 44, 0, 0, 0), 0);
    // Other kinds read byte 10 (the low byte of 300) as the third option's id, valued at byte 13.
    record.sKind = 10;
    EXPECT_EQ(BASE_GetItemAbility(&item, 300, 0, 0, 0), 0);
    // The same bytes in the narrow layout are id 44 with value 3, counted twice.
    EXPECT_EQ(BASE_GetItemAbility(&item, 44, 0, 0, 0), 6);
}

TEST_F(ItemValuesTest, RandomSpreadOfWeaponAttack) {
    g_ItemList[kSword].nSpread = 10;
    // Takes the sword's own +5 to ability 2 away, so the expected numbers show base and spread
    // alone.
    g_ItemList[kSword].sEffectAbility[0] = 0;
    struct Case {
        int rand;
        int bonus;
        int base;
        int value;
    };
    // d = rand % 20 - 10; a negative d takes the bonus; value + value * d / 100, truncated.
    const Case cases[] = {{15, 0, 100, 105}, {10, 0, 100, 100}, {0, 0, 100, 90},
                          {0, 4, 100, 94},   {0, 30, 100, 120}, {0, 0, 7, 7}};
    // Rand 0 gives d = -10. Bonus 4 lifts it to -6, so 94; bonus 30 lifts it to 20, beyond the
    // item's own spread of 10, so 120. On a base of 7 the change is -0.7, which truncates to 0.
    for (const Case& c : cases) {
        test_support::ScriptedRand rand({c.rand});
        g_ItemList[kSword].sBaseAbility2 = static_cast<int16_t>(c.base);
        ItemInstance item = Refined(kSword, 0);
        EXPECT_EQ(BASE_GetItemAbility(&item, 2, 1, 1, c.bonus), c.value) << c.rand << " " << c.bonus;
    }
    test_support::ScriptedRand rand({0});
    ItemInstance item = Refined(kSword, 0);
    EXPECT_EQ(BASE_GetItemAbility(&item, 2, 0, 1, 0), 7) << "no spread without the flag";
    // The base is 50 and d is -10, so 50 - 5 = 45.
    EXPECT_EQ(BASE_GetItemAbility(&item, 3, 1, 1, 0), 45) << "ability 3 spreads too";
}

// The two row functions differ in what they return. The Reinforce2 row leaves the level out, so
// the sword's 35 becomes row 45 once level 10 is added; the Reinforce3 row already includes it.
TEST_F(ItemValuesTest, Reinforce2AndReinforce3Rows) {
    struct Case {
        int kind;
        int cls;
        int level;
        int row;
    };
    // Levels up to 35 add 0, from 36 they add 925 and from 71 they add 1850; the rows at 35, 36,
    // 70 and 71 test both sides of each edge. Armour adds 30 times the tens digit of the class, so
    // class 21 adds 60 and class 59 adds 150, while class 61 gives 0. Kind 8 has no base of its
    // own but still gets the level band.
    const Case rows2[] = {
        {1001, 0, 10, 0},
        {1002, 0, 10, 35},
        {1004, 0, 35, 35},
        {1005, 0, 36, 70 + 925},
        {1008, 0, 71, 175 + 1850},
        {2, 0, 1, 210},
        {3, 21, 1, 390 + 60},
        {5, 59, 70, 750 + 150 + 925},
        {4, 61, 1, 0},
        {7, 0, 1, 930},
        {8, 0, 80, 1850},
    };
    for (const Case& c : rows2) {
        ItemRecord& record = Item(2000, c.kind);
        record.sClass = static_cast<int16_t>(c.cls);
        record.nLevel = c.level;
        EXPECT_EQ(BASE_GetReinforce2Row(2000), c.row) << c.kind << " " << c.level;
    }
    // Ids 0 and 26000 give row 0 and no failure code, so a caller cannot tell them from a kind
    // whose row is 0.
    EXPECT_EQ(BASE_GetReinforce2Row(0), 0);
    EXPECT_EQ(BASE_GetReinforce2Row(26000), 0);

    // Here cls carries the slot mask and kind is not used. Mask 8 adds 30 to the level, so level
    // 10 gives 40. Levels 0, -5 and 101 give 0, and so does mask 64, the weapon slot.
    const Case rows3[] = {
        {0, 4, 10, 10},   {0, 8, 10, 40}, {0, 16, 36, 36 + 175}, {0, 32, 70, 70 + 205}, {0, 128, 100, 450},
        {0, 128, 101, 0}, {0, 64, 10, 0}, {0, 4, 0, 0},          {0, 4, -5, 0},
    };
    for (const Case& c : rows3) {
        ItemRecord& record = Item(2001);
        record.nSlotMask = c.cls;
        record.nLevel = c.level;
        EXPECT_EQ(BASE_GetReinforce3Row(2001), c.row) << c.cls << " " << c.level;
    }
}

TEST_F(ItemValuesTest, Reinforce3SumsOverWornArmour) {
    ItemRecord& boots = Item(2100, 5);
    boots.nSlotMask = 4;
    boots.nLevel = 20;                // Reinforce3 row 20
    // Unlike Reinforce2, the columns here start at refine 4, so refine 5 is index 1.
    g_Reinforce3[20].nFirst[1] = 11;  // refine 5
    g_Reinforce3[20].nSecond[1] = 22;
    g_Reinforce3[20].nFirst[0] = 100;  // refine 4
    character->Equip[2] = Refined(2100, 5);
    character->Equip[3] = Refined(2100, 5);
    character->Equip[6] = Refined(2100, 5);  // the weapon slot is not summed
    character->Equip[7] = Refined(2100, 3);  // below refine 4
    character->Equip[8] = Refined(2100, 5);  // outside slots 2..7
    // Slots 2 and 3 count: 2 * 11 from nFirst for the bonus, and 2 * 22 from nSecond for the
    // defence.
    EXPECT_EQ(BASE_SumReinforce3Bonus(character.get()), 22);
    EXPECT_EQ(BASE_SumReinforce3Defence(character.get()), 44);
    character->Equip[4] = Refined(2100, 4);
    // The refine 4 piece in slot 4 adds nFirst[0], which is 100, to the earlier 22.
    EXPECT_EQ(BASE_SumReinforce3Bonus(character.get()), 122);
    // The flag sits in the record, so it silences the worn pieces of this id together, whatever
    // their refine.
    boots.byNoRefine = 1;
    EXPECT_EQ(BASE_SumReinforce3Bonus(character.get()), 0);
}

TEST_F(ItemValuesTest, MaximumDurability) {
    // Ability 125 raises the maximum durability. The record's effect counts once and an option
    // twice, so a base of 50 becomes 50 + 3 + 2 * 5 = 63.
    g_ItemList[kArmour].sEffectAbility[1] = 125;
    g_ItemList[kArmour].sEffectValue[1] = 3;
    ItemInstance options = Refined(kArmour, 0, 10, 250);
    options.byOptionId[0] = 125;
    options.byOptionValue[0] = 5;
    options.byOptionId[2] = 125;
    options.byOptionValue[2] = 5;
    ItemInstance small = Refined(kArmour, 0, 10, 50);
    small.byOptionId[0] = 125;
    small.byOptionValue[0] = 5;
    struct Case {
        const char* name;
        ItemInstance item;
        int maximum;
    };
    // In the first row 250 + 3 + 10 + 10 = 273 is more than a byte holds; it must stop at 255 and
    // not wrap to 17.
    const Case cases[] = {
        {"two +5 options on 250 stop at 255", options, 255},
        {"effect and doubled option", small, 63},
        {"broken items get no bonus", Refined(kArmour, 0, 0, 50), 50},
        {"empty slot", Instance(0), 0},
        {"unknown id keeps its base", Refined(30000, 0, 1, 80), 80},
    };
    for (const Case& c : cases) EXPECT_EQ(BASE_GetMaxDurability(&c.item), c.maximum) << c.name;
}

TEST_F(ItemValuesTest, RepairCost) {
    ItemRecord& record = g_ItemList[kArmour];
    struct Case {
        const char* name;
        int price;
        int refine;
        int durability;
        int maximum;
        bool fixed;
        int cost;
    };
    // p = price / 5 (100000 for 0); p * (m - c) / m * k / q / 3, truncated.
    const Case cases[] = {
        {"plain", 5000, 0, 40, 100, false, 200},
        {"refine 3 costs as refine 0", 5000, 3, 40, 100, false, 200},
        {"refine 4 multiplies by 1.1", 5000, 4, 40, 100, false, 220},
        {"refine 15 multiplies by 2.2", 5000, 15, 40, 100, false, 440},
        {"price 0 takes 100000", 0, 0, 40, 100, false, 20000},
        {"full durability", 5000, 0, 100, 100, false, 0},
        {"no maximum", 5000, 0, 0, 0, false, 1},
        {"fixed items", 5000, 0, 40, 100, true, 0},
        {"truncated", 100, 0, 1, 3, false, 4},
    };
    // Price and the fixed flag belong to the record, refine and durability to the instance, so
    // both are rebuilt for each row. Plain row: 5000 / 5 = 1000, 60 of 100 points are lost, so
    // 600, and a third of that is 200. Truncated row: 20 * 2 / 3 / 3 = 4.44, so 4. A maximum of 0
    // costs 1, as there is nothing to divide by.
    for (const Case& c : cases) {
        record.nBuyPrice = c.price;
        record.byNoRefine = c.fixed ? 1 : 0;
        ItemInstance item = Refined(kArmour, c.refine, c.durability, c.maximum);
        EXPECT_EQ(BASE_CalcRepairCost(&item), c.cost) << c.name;
    }
    ItemInstance unknown = Refined(30000, 0, 1, 100);
    // Without a record the cost is 0, unlike a record whose price is 0, which is charged as
    // 100000.
    EXPECT_EQ(BASE_CalcRepairCost(&unknown), 0);
}

TEST_F(ItemValuesTest, PriceOfBagSlot) {
    ItemRecord& worn = Item(3000, 1);
    worn.nSellPrice = 900;
    worn.sDurability = 60;
    ItemRecord& stack = Item(3001, 50);
    stack.sStackKind = 1;
    stack.nSellPrice = 30;
    Item(3002, 50).nSellPrice = -5;
    character->Bag[0] = Refined(3000, 0, 30, 60);
    character->Bag[1] = Refined(3000, 0, 0, 60);
    character->Bag[2] = Counted(3001, 7);
    character->Bag[3] = Instance(3002);
    character->Bag[4] = Refined(3000, 0, 30, 0);
    character->Bag[79] = Instance(30000);
    struct Case {
        int slot;
        int price;
    };
    // Slot 0 scales the price by the durability left, 900 * 30 / 60 = 450, and slot 1 at
    // durability 0 still gives 1. With a maximum of 0 the division drops out, so slot 4 gives 900
    // * 30 = 27000. The stack of 7 gives its unit price, 30. A negative price, an empty slot, an
    // id beyond the table and a slot outside the bag give -1.
    const Case cases[] = {{0, 450}, {1, 1},   {2, 30},  {3, -1}, {4, 27000},
                          {5, -1},  {79, -1}, {80, -1}, {-1, -1}};
    for (const Case& c : cases) EXPECT_EQ(BASE_GetInvenSlotPrice(character.get(), c.slot), c.price) << c.slot;
}

TEST_F(ItemValuesTest, OptionItems) {
    // An option item hands over its record's first effect: the ability becomes the option id and
    // the value becomes the option value.
    auto option_item = [](int id, int kind, int ability, int value) {
        ItemRecord& record = Item(id, kind);
        record.sEffectAbility[0] = static_cast<int16_t>(ability);
        record.sEffectValue[0] = static_cast<int16_t>(value);
    };
    option_item(5000, 100, 7, 3);    // up to 5322: always applies
    option_item(5400, 510, 8, 4);    // class 128 or below 64
    option_item(5401, 508, 9, 260);  // value stored as a byte
    option_item(5402, 518, 400, 6);  // 16-bit ids
    option_item(5403, 33, 11, 2);
    option_item(5404, 100, 0, 2);  // no ability
    Item(6000, 1).nSlotMask = 128;
    Item(6001, 1).nSlotMask = 256;
    Item(6002, 20).nSlotMask = 128;  // kinds 19..23 take only kinds 33 and 34

    struct Case {
        const char* name;
        int target;
        int option;
        bool applied;
    };
    // The target's kind outranks the low-id rule: 5000 fits class 256 but is refused by kind 20,
    // which takes the kind 33 item. Id 0 marks a free option, so an ability of 0 cannot be stored
    // as one.
    const Case cases[] = {
        {"low id onto anything", 6001, 5000, true},
        {"510 onto class 128", 6000, 5400, true},
        {"510 not onto class 256", 6001, 5400, false},
        {"508 onto any class", 6001, 5401, true},
        {"kind 20 refuses 100", 6002, 5000, false},
        {"kind 20 takes 33", 6002, 5403, true},
        {"no ability", 6000, 5404, false},
        {"unknown option item", 6000, 30000, false},
    };
    for (const Case& c : cases) {
        ItemInstance item = Instance(c.target);
        BASE_ApplyItemOption(&item, c.option);
        // Both layouts start their ids at byte 8, so this covers a one-byte id as well as a 16-bit
        // one.
        EXPECT_EQ(item.byOptionId[0] != 0 || item_fields::Word(item, 8) != 0, c.applied) << c.name;
    }

    ItemInstance item = Instance(6000);
    // Option 0 is taken, option 1 already holds ability 8 and option 2 is free. The calls below
    // depend on their order, as each works on what the one before left.
    item.byOptionId[0] = 3;
    item.byOptionId[1] = 8;
    item.byOptionValue[1] = 1;
    BASE_ApplyItemOption(&item, 5400);
    EXPECT_EQ(item.byOptionId[2], 0) << "an option already present is replaced, not added";
    // The old value 1 is overwritten by 4, not summed to 5.
    EXPECT_EQ(item.byOptionValue[1], 4);
    BASE_ApplyItemOption(&item, 5401);
    EXPECT_EQ(item.byOptionId[2], 9);
    // A byte keeps 260 - 256 = 4.
    EXPECT_EQ(item.byOptionValue[2], 4) << "260 as a byte";
    BASE_ApplyItemOption(&item, 5000);
    EXPECT_EQ(item.byOptionId[2], 9) << "no free option: nothing";

    ItemInstance twice = Instance(6002);
    twice.byOptionId[0] = 11;
    BASE_ApplyItemOption(&twice, 5403);
    EXPECT_EQ(twice.byOptionId[1], 11) << "kinds 33 and 34 always fill a free option";

    ItemInstance wide = Instance(6000);
    // The option item's kind, 518, selects the wide layout although the target is of kind 1. The
    // word at byte 8 is now taken, so the new id goes to byte 10.
    item_fields::SetWord(wide, 8, 1);
    BASE_ApplyItemOption(&wide, 5402);
    EXPECT_EQ(item_fields::Word(wide, 10), 400);
    EXPECT_EQ(wide.byMaxDurability, 6) << "the value of the second wide option is byte 15";
}

TEST_F(ItemValuesTest, DisplayNames) {
    std::strcpy(g_ItemList[kSword].szName, "Blade");
    Item(1201).cNation = 2;
    std::strcpy(g_ItemList[1201].szName, "Banner");
    Item(1202).cNation = 6;
    std::strcpy(g_ItemList[1202].szName, "Odd");
    std::memset(g_ItemList[1203].szName, 'x', 64);  // fills its field without a terminator
    std::strcpy(StrDefTable[276], "Unknown");
    // Names run five to a server group, so the index is group * 5 + cNation - 1: nation 2 is entry
    // 1 in group 0 and entry 6 in group 1. Nation 6, group 7 and group -1 fall outside and leave
    // the item name without a prefix.
    std::strcpy(g_szNationName[1], "North");
    std::strcpy(g_szNationName[6], "East");
    struct Case {
        int id;
        int group;
        std::string name;
    };
    const Case cases[] = {
        {kSword, 0, "Blade"}, {1201, 0, "North Banner"}, {1201, 1, "East Banner"},
        {1201, 7, "Banner"},  {1201, -1, "Banner"},      {1202, 0, "Odd"},
        {0, 0, "Unknown"},    {26000, 0, "Unknown"},     {1203, 0, std::string(64, 'x')},
    };
    for (const Case& c : cases) {
        g_nServerGroup = c.group;
        char buffer[100];
        // The filler makes the last byte nonzero beforehand, so the 0 found there must come from
        // the call.
        std::memset(buffer, '#', sizeof(buffer));
        EXPECT_EQ(GetItemDisplayName(c.id, buffer, sizeof(buffer)), buffer);
        EXPECT_EQ(std::string(buffer), c.name) << c.id << " " << c.group;
        EXPECT_EQ(buffer[99], 0) << "cleared over its size";
    }
    // Four characters and the terminator fit, so the cut falls inside the nation prefix.
    char small[5];
    g_nServerGroup = 0;
    EXPECT_EQ(std::string(GetItemDisplayName(1201, small, sizeof(small))), "Nort");

    // A nation name and an item name that both fill their fields come out whole.
    std::memset(g_szNationName[2], 'n', sizeof(g_szNationName[2]));
    Item(1204).cNation = 3;
    std::memset(g_ItemList[1204].szName, 'y', 64);
    // The whole name takes 32 + 1 + 64 = 97 characters, so a result of another length means that a
    // copy stopped early or ran past its field.
    char wide[200];
    EXPECT_EQ(std::string(GetItemDisplayName(1204, wide, sizeof(wide))),
              std::string(32, 'n') + " " + std::string(64, 'y'));
    // The name table is global, so the entry without a terminator is emptied before the test ends.
    std::memset(g_szNationName[2], 0, sizeof(g_szNationName[2]));
}

TEST_F(ItemValuesTest, DisplayNameIsNeverCutInsideACharacter) {
    // In code page 936 the bytes B0 A1 form one character. Six bytes leave room for five: "ab" and
    // one character take four, and the fifth would be half of the next. Four bytes leave room for
    // three, again one short of a whole character.
    platform::text::SetActiveCodePage(936);
    std::strcpy(g_ItemList[kSword].szName, "ab\xB0\xA1\xB0\xA1");
    char buffer[6];
    EXPECT_EQ(std::string(GetItemDisplayName(kSword, buffer, sizeof(buffer))), "ab\xB0\xA1");
    char four[4];
    EXPECT_EQ(std::string(GetItemDisplayName(kSword, four, sizeof(four))), "ab");
    // The code page is not an argument of the call but shared state, so 1252 is set again for
    // whatever runs next.
    platform::text::SetActiveCodePage(1252);
}

TEST_F(ItemValuesTest, InstanceOptionsAndAbilities) {
    ItemInstance item = Instance(kSword);  // effect ability 2
    item.byOptionId[2] = 40;
    struct Case {
        int ability;
        int option;
        int ability_or_option;
    };
    // Ability 40 sits in an option and 2 in the record's effect, so the two functions disagree on
    // 2. Ability 0 has to be refused outright, because free options hold id 0 and would match it.
    const Case cases[] = {{40, 1, 1}, {2, 0, 1}, {3, 0, 0}, {0, 0, 0}, {-1, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(BASE_InstanceHasOption(&item, c.ability), c.option) << c.ability;
        EXPECT_EQ(BASE_InstanceHasAbility(&item, c.ability), c.ability_or_option) << c.ability;
    }
    ItemInstance beyond = Instance(30000);
    beyond.byOptionId[0] = 2;
    EXPECT_EQ(BASE_InstanceHasAbility(&beyond, 2), 1) << "the options count without a record";
    EXPECT_EQ(BASE_InstanceHasOption(nullptr, 2), 0);
}

TEST_F(ItemValuesTest, EquipChecks) {
    ItemRecord& helm = Item(4000, 4);
    helm.nSlotMask = 1 << 2;
    // The tens digit is the class family and the units digit the rank in it: 23 may wear class 22,
    // 21 ranks too low and 33 is of another family.
    helm.sClass = 22;
    helm.sReqLevel = 30;
    ItemRecord& blade = Item(4001, 1002);
    blade.nSlotMask = 1 << 6;
    blade.cSecondGrade = 2;
    ItemRecord& offhand = Item(4002, 1003);
    offhand.nSlotMask = 1 << 15;
    offhand.cSecondGrade = 3;
    character->cClass = 23;
    character->sLevel = 28;

    ItemInstance reduced = Instance(4000);
    // Lowers the required 30 to 27. One level below the requirement is enough, so level 26 passes.
    reduced.byRefine = 0x03;  // level reduction 3
    struct Case {
        const char* name;
        int cls;
        int level;
        int band;
        ItemInstance item;
        int slot;
        int allowed;
    };
    const Case cases[] = {
        {"level 29 is enough for 30", 23, 29, 0, Instance(4000), 2, 1},
        {"level 28 is not", 23, 28, 0, Instance(4000), 2, 0},
        {"the reduction lowers it", 23, 26, 0, reduced, 2, 1},
        {"wrong slot", 23, 40, 0, Instance(4000), 3, 0},
        {"class below the requirement", 21, 40, 0, Instance(4000), 2, 0},
        {"other family", 33, 40, 0, Instance(4000), 2, 0},
        {"a band refuses slot 2", 23, 40, 4, Instance(4000), 2, 0},
        {"empty instance", 0, 0, 0, Instance(0), 2, 1},
        {"slot outside", 23, 40, 0, Instance(4000), 40, 0},
    };
    for (const Case& c : cases) {
        character->cClass = static_cast<int8_t>(c.cls);
        character->sLevel = static_cast<int16_t>(c.level);
        // A band count of 4 closes slot 2 even though class and level fit.
        character->sBandCount = static_cast<int16_t>(c.band);
        EXPECT_EQ(BASE_CanEquipItem(character.get(), &c.item, c.slot), c.allowed) << c.name;
    }
    character->cClass = 23;
    character->sLevel = 50;
    character->sBandCount = 0;
    ItemInstance second = Instance(4002);
    EXPECT_EQ(BASE_CanEquipItem(character.get(), &second, 15), 0) << "slot 15 needs a weapon of its grade";
    character->Equip[6] = Instance(4001);
    EXPECT_EQ(BASE_CanEquipItem(character.get(), &second, 15), 0);
    // The grade is read from the record, so this changes the blade already worn in slot 6.
    blade.cSecondGrade = 3;
    EXPECT_EQ(BASE_CanEquipItem(character.get(), &second, 15), 1);
    character->Equip[15] = second;
    // Now the check runs the other way: grade 3 is worn in slot 15, so a grade 2 weapon is refused
    // for slot 6.
    blade.cSecondGrade = 2;
    ItemInstance weapon = Instance(4001);
    EXPECT_EQ(BASE_CanEquipItem(character.get(), &weapon, 6), 0);
    character->cClass = 13;
    EXPECT_EQ(BASE_CanEquipItem(character.get(), &weapon, 6), 1) << "grades matter for families 2 and 3 only";
}

TEST_F(ItemValuesTest, PranEquipCheck) {
    ItemRecord& pran_item = Item(104);
    pran_item.sClass = 61;
    ItemRecord& claw = Item(4100, 1);
    claw.nSlotMask = 1 << 1;
    claw.sClass = 61;
    claw.sReqLevel = 10;
    ItemInstance item = Instance(4100);
    EXPECT_EQ(BASE_CanPranEquipItem(character.get(), &item, 1), 0) << "no Pran item";
    character->Equip[10] = Instance(104);
    // For the item in slot 10 the durability byte serves as the level. Against a requirement of
    // 10, 9 passes and 8 does not, the same one-level allowance as for the character.
    character->Equip[10].byDurability = 9;
    EXPECT_EQ(BASE_CanPranEquipItem(character.get(), &item, 1), 1);
    character->Equip[10].byDurability = 8;
    EXPECT_EQ(BASE_CanPranEquipItem(character.get(), &item, 1), 0);
    // 20 is well above the requirement, so the refusal below comes from class 71 against 61.
    character->Equip[10].byDurability = 20;
    claw.sClass = 71;
    EXPECT_EQ(BASE_CanPranEquipItem(character.get(), &item, 1), 0);
}

TEST_F(ItemValuesTest, SmallItemRules) {
    Item(4200, 733).nLevel = 2;
    Item(4201, 10);
    Item(4202, 717);
    Item(4203, 1).byMoveValue = 1;
    Item(4204, 1).nBuyPrice = 100;
    ItemInstance kind733 = Instance(4200);
    kind733.nValue = 77;
    EXPECT_EQ(BASE_CheckItemKind733(&kind733, 77), 1);
    EXPECT_EQ(BASE_CheckItemKind733(&kind733, 78), 0);
    // A value of 0 does not match even itself, so an item without a value cannot pass when asked
    // for 0.
    kind733.nValue = 0;
    EXPECT_EQ(BASE_CheckItemKind733(&kind733, 0), 0);

    struct PlainCase {
        int id;
        int edition;
        int plain;
    };
    // Kind 717 is plain in edition 0 but not in edition 6, so the edition has to be set before
    // each call. An empty instance is not plain.
    for (PlainCase c :
         {PlainCase{4204, 0, 1}, {4201, 0, 0}, {4202, 0, 1}, {4202, 6, 0}, {4203, 0, 0}, {0, 0, 0}}) {
        g_nEdition = c.edition;
        ItemInstance item = Instance(c.id);
        EXPECT_EQ(BASE_IsPlainItem(&item), c.plain) << c.id << " " << c.edition;
    }
    g_nEdition = 0;

    struct NeedCase {
        ItemInstance item;
        int need;
    };
    // There is nothing to repair, so 0, at full durability and also with a maximum of 0. A damaged
    // item gives 1 or 2, and an id beyond the table gives 1.
    const NeedCase needs[] = {{Refined(4204, 0, 10, 20), 2},
                              {Refined(4204, 0, 20, 20), 0},
                              {Refined(4204, 0, 0, 0), 0},
                              {Refined(4201, 0, 10, 20), 1},
                              {Refined(30000, 0, 1, 2), 1}};
    for (const NeedCase& c : needs) EXPECT_EQ(BASE_GetRepairNeed(&c.item), c.need) << c.item.wItemId;

    // The result tells whether the item is used up: 0 while units remain, 1 once the instance has
    // been emptied.
    ItemInstance stack = Counted(4100, 3);
    EXPECT_EQ(BASE_ConsumeOneUnit(&stack), 0);
    EXPECT_EQ(stack.wCount, 2);
    stack.wCount = 1;
    EXPECT_EQ(BASE_ConsumeOneUnit(&stack), 1);
    EXPECT_EQ(stack.wItemId, 0);
    ItemInstance other = Counted(4000, 3);
    EXPECT_EQ(BASE_ConsumeOneUnit(&other), 1) << "only ids 4096..5119 count down";
}

TEST_F(ItemValuesTest, TextForms) {
    Item(4300, 50).sStackKind = 1;
    ItemInstance stack = Counted(4300, 12);
    // Above 2147483647, so the log has to print it as unsigned.
    stack.dwIdentifier = 4000000000u;
    ItemInstance plain = Refined(kSword, 7);
    // The low bits of the refine byte hold the level reduction, beside refine 7. Both text forms
    // print the two apart, as 7 and 2.
    plain.byRefine |= 2;
    plain.wAppearanceId = 5;
    plain.byOptionId[0] = 2;
    plain.byOptionValue[0] = 9;
    char buffer[128];
    EXPECT_EQ(BASE_FormatItemShort(&stack, buffer, sizeof(buffer)), 7);
    EXPECT_STREQ(buffer, "4300 12");
    BASE_FormatItemShort(&plain, buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "1200 5 7 2 2 9 0 0 0 0");
    BASE_FormatItemLog(&stack, buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "4000000000\t4300\t0\t12");
    BASE_FormatItemLog(&plain, buffer, sizeof(buffer));
    // The log lists the three option ids, then the three values, then the durability pair, while
    // the short form puts each id next to its value.
    EXPECT_STREQ(buffer, "0\t1200\t5\t2\t0\t0\t9\t0\t0\t100\t100\t7\t2");
    char small[6];
    // Returns the characters stored, not the length the full text needs, as snprintf would.
    EXPECT_EQ(BASE_FormatItemLog(&plain, small, sizeof(small)), 5);
    EXPECT_STREQ(small, "0\t120");

    ItemInstance parsed;
    EXPECT_EQ(BASE_ParseItemText(&parsed, "1200_5_7"), 1);
    EXPECT_EQ(parsed.wItemId, kSword);
    EXPECT_EQ(parsed.wAppearanceId, 0);
    // The earlier parse left 1200 here, so the id 0 checked next shows that a failed parse clears
    // the instance.
    EXPECT_EQ(BASE_ParseItemText(&parsed, "30000 1 1"), 0);
    EXPECT_EQ(parsed.wItemId, 0);
    EXPECT_EQ(BASE_ParseItemText(&parsed, "x"), 0);
}

}  // namespace
