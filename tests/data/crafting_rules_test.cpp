// Crafting rules over the bag: make-item and recipe materials, make counts, recipe rates, the core
// rows, the extract event and the relic upgrade check; and the two event-table converters.
#include <map>
#include <string>
#include <vector>

#include "data/crafting_rules.h"
#include "data/table_readers.h"
#include "rules_fixture.h"
#include "support/fakes.h"
#include "support/temp_folder.h"

namespace {

// Item ids used by the tests, all below 26000, the id that the tests pass as out of range.
// kProduct is also the index of its own row in g_MakeItems.
constexpr int kProduct = 9000;
constexpr int kOre = 4100;
constexpr int kWood = 4101;
constexpr int kGem = 4102;
constexpr int kCatalyst = 1500;

// Sets up one product that costs 3 ore, 2 wood and 1 gem, and a catalyst for the recipe rates. The
// bag is left for each test to fill, so a test states its held amounts through Hold or by writing
// the slots itself.
class CraftingRulesTest : public RulesTest {
protected:
    CraftingRulesTest() {
        Item(kProduct, 1).sIcon = 1;
        for (int id : {kOre, kWood, kGem}) {
            // The materials get a stack limit of 100, so one slot can hold the several units that
            // Hold places there.
            ItemRecord& record = Item(id, 50);
            record.sStackKind = 1;
            record.sMaxStack = 100;
        }
        Item(kCatalyst, 1002);
        // With pages 0 and 1 enabled, slots 0 to 2 and 21 count for the materials below, while
        // slot 45 does not.
        EnablePages({0, 1});
        MakeItemRecord& row = g_MakeItems[kProduct];
        SetMaterials(row.sMaterial, row.byCount, {{kOre, 3}, {kWood, 2}, {kGem, 1}});
    }
    // The count type is a parameter because the count arrays of make-item rows and recipe rows
    // need not share one type. Only the entries named in the list are written and the rest keep
    // their values. The list must not be longer than kCraftMaterialCount, since k is not checked.
    template <typename Count>
    static void SetMaterials(int16_t (&ids)[kCraftMaterialCount], Count (&counts)[kCraftMaterialCount],
                             std::initializer_list<std::pair<int, int>> materials) {
        int k = 0;
        for (auto [id, count] : materials) {
            ids[k] = static_cast<int16_t>(id);
            counts[k++] = static_cast<Count>(count);
        }
    }
    // Replaces the whole slot, so a second Hold on the same slot changes the amount and does not
    // add to it.
    void Hold(int slot, int id, int count) { character->Bag[slot] = Counted(id, count); }
};

TEST_F(CraftingRulesTest, MakeItemMaterials) {
    // Ore lies in two slots on two enabled pages, and the check has to add them up: 5 + 2 = 7.
    Hold(0, kOre, 5);
    Hold(21, kOre, 2);
    Hold(1, kWood, 3);
    Hold(2, kGem, 1);
    Hold(45, kGem, 9);  // a disabled page
    struct Case {
        int quantity;
        int result;
        int missing;
    };
    // Quantity 2 needs 6 ore (7 held), 4 wood (3 held) and 2 gems (1 held): wood is reported first.
    const Case cases[] = {{1, 1, -1}, {2, 0, kWood}, {0, 0, -1}, {-1, 0, -1}};
    for (const Case& c : cases) {
        // Reset for each case, so that a missing id from the case before cannot satisfy the next
        // one.
        int missing = -1;
        EXPECT_EQ(BASE_CheckMakeItemMaterials(character.get(), kProduct, c.quantity, &missing), c.result)
            << c.quantity;
        EXPECT_EQ(missing, c.missing) << c.quantity;
    }
    // The scarcest material decides: ore gives 7 / 3 = 2, wood 3 / 2 = 1 and gems 1 / 1 = 1, so
    // one product can be made.
    EXPECT_EQ(BASE_GetMakeItemMaxCount(character.get(), kProduct), 1);
    // Now wood allows 50 / 2 = 25 and gems 4 / 1 = 4, which leaves ore as the limit.
    Hold(1, kWood, 50);
    Hold(2, kGem, 4);
    EXPECT_EQ(BASE_GetMakeItemMaxCount(character.get(), kProduct), 2) << "ore 7 / 3";
    // The pointer for the missing id is optional, and null must be accepted.
    EXPECT_EQ(BASE_CheckMakeItemMaterials(character.get(), kProduct, 2, nullptr), 1);

    g_ItemList[kProduct].sIcon = 0;  // the icon must be above 0
    EXPECT_EQ(BASE_CheckMakeItemMaterials(character.get(), kProduct, 1, nullptr), 0);
    EXPECT_EQ(BASE_GetMakeItemMaxCount(character.get(), kProduct), 0);
    g_ItemList[kProduct].sIcon = 1;
    // A null character and an id past the item table both count as a failed check.
    EXPECT_EQ(BASE_CheckMakeItemMaterials(nullptr, kProduct, 1, nullptr), 0);
    EXPECT_EQ(BASE_CheckMakeItemMaterials(character.get(), 26000, 1, nullptr), 0);
}

TEST_F(CraftingRulesTest, MaterialListsEndAtTheFirstFreeId) {
    // Three ore and nothing else is enough for one product only if the wood and gem entries are
    // ignored.
    Hold(0, kOre, 3);
    MakeItemRecord& row = g_MakeItems[kProduct];
    row.sMaterial[1] = -1;  // ends the list: wood and gems are not needed
    EXPECT_EQ(BASE_CheckMakeItemMaterials(character.get(), kProduct, 1, nullptr), 1);
    // Ore now has no count to divide by and must be skipped. The 0 at index 2 ends the list before
    // the gem, so wood alone decides: 9 / 2 = 4.
    row.byCount[0] = 0;  // a count of 0 takes no part in the make count
    row.sMaterial[1] = kWood;
    row.sMaterial[2] = 0;
    Hold(1, kWood, 9);
    EXPECT_EQ(BASE_GetMakeItemMaxCount(character.get(), kProduct), 4);
    // With both counts at 0 no material sets a limit, and the answer has to be 0, not an unbounded
    // number.
    row.byCount[1] = 0;
    EXPECT_EQ(BASE_GetMakeItemMaxCount(character.get(), kProduct), 0) << "nothing to make from";
    // A free id in first place leaves nothing to check, which counts as a refusal and not as a
    // list that is already satisfied.
    row.sMaterial[0] = 0;
    EXPECT_EQ(BASE_CheckMakeItemMaterials(character.get(), kProduct, 1, nullptr), 0) << "an empty list";
}

TEST_F(CraftingRulesTest, RecipeMaterialsAndRates) {
    // Row 7 has no relation to the id 9000, so the recipe must be found by nItemId, whereas a
    // make-item row is indexed by the product id.
    RecipeRecord& recipe = g_Recipe[7];
    recipe.nItemId = kProduct;
    SetMaterials(recipe.sMaterial, recipe.nCount, {{kOre, 4}, {kWood, 1}});
    // Exactly the 4 ore needed, so wood is the one material to be reported.
    Hold(0, kOre, 4);
    int missing = 0;
    EXPECT_EQ(BASE_CheckRecipeMaterials(character.get(), kProduct, &missing), 0);
    EXPECT_EQ(missing, kWood);
    Hold(1, kWood, 1);
    EXPECT_EQ(BASE_CheckRecipeMaterials(character.get(), kProduct, &missing), 1);
    EXPECT_EQ(BASE_CheckRecipeMaterials(character.get(), kWood, &missing), 0) << "no recipe row";

    RecipeRateRecord& rate = g_RecipeRate[3];
    rate.nItemId = kProduct;
    rate.nCatalyst = kCatalyst;
    // Each rate carries its level, 100 * level + 1, so the result shows which level was read: 701
    // can only come from level 7.
    for (int level = 0; level < kRecipeRefineLevels; ++level)
        rate.sRate[level] = static_cast<int16_t>(100 * level + 1);
    // Starts at a value that is neither a found slot nor -1, to prove that the call writes -1 when
    // no catalyst is held.
    int slot = 99;
    EXPECT_EQ(BASE_GetRecipeRate(character.get(), kProduct, &slot), 0) << "catalyst not held";
    EXPECT_EQ(slot, -1);
    // Two copies of the catalyst are held. The copy refined to 7 in slot 6 must be chosen,
    // although the copy refined to 3 comes first in the bag.
    character->Bag[5] = Refined(kCatalyst, 3);
    character->Bag[6] = Refined(kCatalyst, 7);
    EXPECT_EQ(BASE_GetRecipeRate(character.get(), kProduct, &slot), 701);
    EXPECT_EQ(slot, 6);
    EXPECT_EQ(BASE_GetRecipeRate(character.get(), kWood, &slot), 0) << "no rate row";
    // A catalyst marked byNoRefine gives no rate, yet slot is 6 afterwards. A slot other than -1
    // therefore does not prove that a rate was found, and callers must look at the rate.
    g_ItemList[kCatalyst].byNoRefine = 1;
    EXPECT_EQ(BASE_GetRecipeRate(character.get(), kProduct, &slot), 0) << "only fixed copies";
    EXPECT_EQ(slot, 6);
}

TEST_F(CraftingRulesTest, CoreRows) {
    // Fills a raw core row: 16-bit ids from byte 2 on and the key in byte 12. Five ids take bytes
    // 2 to 11, so a sixth would overwrite the key. The ids go in through memcpy because Data is a
    // plain byte array.
    auto convert = [](int row, int key, std::initializer_list<int> ids) {
        uint8_t* data = g_ConvertCore[row].Data;
        data[12] = static_cast<uint8_t>(key);
        size_t offset = 2;
        for (int id : ids) {
            const auto value = static_cast<int16_t>(id);
            std::memcpy(data + offset, &value, 2);
            offset += 2;
        }
    };
    // Id 804 stands in two rows under different keys, so key and id must match together. In row 4
    // it takes the fifth and last place, which shows that the search covers all five ids.
    convert(0, 1, {700, 701});
    convert(4, 2, {800, 801, 802, 803, 804});
    convert(5, 1, {804});
    struct Case {
        int key;
        int id;
        int row;
    };
    for (Case c : {Case{2, 804, 4}, {1, 804, 5}, {1, 701, 0}, {2, 701, -1}, {-1, 804, -1}}) {
        ItemInstance item = Instance(c.id);
        EXPECT_EQ(BASE_FindConvertCoreRow(c.key, &item), c.row) << c.key << " " << c.id;
    }

    // Key 3, item 900, lowest refine level 5. Refined to 4, the item finds its row but falls short
    // and gives -2; refined to 5 it gives the row number 9. Under key 4 no row fits at all, which
    // is -1.
    g_GearCore[9] = {3, 5, 900, 0, {}, 0};
    ItemInstance refined4 = Refined(900, 4);
    ItemInstance refined5 = Refined(900, 5);
    EXPECT_EQ(BASE_FindGearCoreRow(3, &refined4), -2);
    EXPECT_EQ(BASE_FindGearCoreRow(3, &refined5), 9);
    EXPECT_EQ(BASE_FindGearCoreRow(4, &refined5), -1);

    // The group depends on the item id alone, so the copy refined to 4 serves here as well as any
    // other.
    g_OverCore[2] = {900, 6};
    EXPECT_EQ(BASE_GetOverCoreGroup(&refined4), 6);
    ItemInstance other = Instance(901);
    EXPECT_EQ(BASE_GetOverCoreGroup(&other), -1);
    EXPECT_EQ(BASE_GetOverCoreGroup(nullptr), -1);
}

TEST_F(CraftingRulesTest, ExtractEvent) {
    ItemRecord& weapon = Item(1600, 1002);
    // The slot mask decides which half of the event table is searched, and all three items share
    // level 45 so that the level cannot explain a different answer.
    weapon.nSlotMask = 64;
    weapon.nLevel = 45;
    ItemRecord& armour = Item(1601, 3);
    armour.nSlotMask = 32;
    armour.nLevel = 45;
    ItemRecord& ring = Item(1602, 8);
    ring.nSlotMask = 512;
    ring.nLevel = 45;
    g_ExtractEvent[19].nKey = 45;  // the last weapon row
    // Acts as the switch of the event: with 0, at the end of this test, even the weapon that
    // matched before is refused.
    g_nExtractEvent = 1;
    struct Case {
        int id;
        int mode;
        int answer;
    };
    // Modes 9 and 11 are accepted, while 8 and 12 lie just outside. The armour and the ring are
    // refused under mode 10 although weapon row 19 holds their level, so weapon rows must not
    // serve other kinds of item.
    const Case cases[] = {{1600, 9, 1},  {1600, 11, 1}, {1600, 8, 0},  {1600, 12, 0},
                          {1601, 10, 0}, {1602, 10, 0}, {26000, 10, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(BASE_IsExtractEventItem(c.id, c.mode), c.answer) << c.id << " " << c.mode;
    // Filling row 20 turns the armour's answer to 1 under the same mode 10, so the earlier refusal
    // came from the empty armour rows.
    g_ExtractEvent[20].nKey = 45;  // the first armour row
    EXPECT_EQ(BASE_IsExtractEventItem(1601, 10), 1);
    g_nExtractEvent = 0;
    EXPECT_EQ(BASE_IsExtractEventItem(1600, 9), 0);
}

TEST_F(CraftingRulesTest, RelicUpgradeCheck) {
    // The first and the last of the ten material places are used, with free places between them,
    // so a free place must not end the check.
    RelicUpgradeRow& row = g_RelicUpgrade[2];
    row.sRelicId = 31;
    row.nRequirement = 50;
    row.sMaterial[0] = kOre;
    row.sCount[0] = 3;
    row.sMaterial[9] = kGem;
    row.sCount[9] = 1;
    g_RelicUpgrade[3].sRelicId = 32;  // asks nothing
    g_RelicUpgrade[4].sRelicId = 33;
    g_RelicUpgrade[4].nRequirement = 1;  // materials absent, counts 0
    g_RelicUpgrade[200].sRelicId = 34;   // beyond the searched rows
    std::map<int, int> held = {{kOre, 3}, {kGem, 1}};
    // Stands for the bag lookup that CheckRelicRequirement receives as a callable. It captures
    // held by reference, so the change to held further down takes effect without a new lambda.
    auto count = [&held](int id) { return held.count(id) ? held[id] : 0; };
    struct Case {
        int relic;
        int value;
        int answer;
    };
    // Answer 2 means that value and materials suffice, 1 that the relic asks for nothing, and 0
    // that the value is too low or no searched row has the relic. Relic 31 asks for 50, so 50
    // passes and 49 fails.
    for (Case c : {Case{31, 50, 2}, {31, 49, 0}, {32, 0, 1}, {33, 1, 2}, {34, 99, 0}, {35, 99, 0}})
        EXPECT_EQ(CheckRelicRequirement(static_cast<int16_t>(c.relic), c.value, count), c.answer) << c.relic;
    // The gem sits in the last material place. Answer 3 stands for missing materials and is given
    // although the value 60 is above the required 50.
    held[kGem] = 0;
    EXPECT_EQ(CheckRelicRequirement(31, 60, count), 3);
}

// GoogleTest builds a new fixture for each test, so every converter test starts with its own
// folder and an empty list of recorded boxes. The converters report through message boxes, which
// are caught here to compare text and caption.
class CraftingConverterTest : public RulesTest {
protected:
    test_support::TempProgramFolder folder;
    test_support::RecordingMessageBox boxes;
};

TEST_F(CraftingConverterTest, DevirGuardUpgrade) {
    // The heading and the blank line are skipped, and the last line ends with CR LF, which must
    // not spoil its check value of -99.
    folder.WriteText("UI/DevirGuardUpgrade.csv",
                     "idx,slot,level,value,a,b,c,d,e,f,check\n"
                     "4,5,3,-2,1,2,3,4,5,6,-99\n"
                     "\n"
                     "0,0,1,7,0,0,0,0,0,60,-99\r\n");
    ASSERT_EQ(BASE_ConvertDevirGuardUpgrade(), 1);
    ASSERT_EQ(BASE_LoadDU(), 1);
    // The row is idx * 24 + slot * 4 + level: 4, 5, 3 gives 96 + 20 + 3 = 119, and 0, 0, 1 gives
    // row 1.
    const uint8_t* last = g_DevirGuardUpgrade[119].Data;
    int64_t value;
    std::memcpy(&value, last, 8);
    EXPECT_EQ(value, -2);
    int32_t sixth;
    // The value takes the first 8 bytes and the columns a to f follow with 4 bytes each, so f is
    // at 8 + 5 * 4 = 28.
    std::memcpy(&sixth, last + 28, 4);
    EXPECT_EQ(sixth, 6);
    std::memcpy(&sixth, g_DevirGuardUpgrade[1].Data + 28, 4);
    EXPECT_EQ(sixth, 60);
    EXPECT_TRUE(boxes.shown.empty());

    struct Case {
        const char* line;
        const char* text;
    };
    // A wrong check value and a line too short to hold one give the same message. The other three
    // lines go just past a limit: idx above 4, slot above 5 and level below 0.
    const Case failures[] = {{"1,1,1,1,1,1,1,1,1,1,-98", "CheckValue Fail!"},
                             {"1,1,1,1,1,1,1", "CheckValue Fail!"},
                             {"5,1,1,1,1,1,1,1,1,1,-99", "DevirIdx or Slot or Level Fail!"},
                             {"1,6,1,1,1,1,1,1,1,1,-99", "DevirIdx or Slot or Level Fail!"},
                             {"1,1,-1,1,1,1,1,1,1,1,-99", "DevirIdx or Slot or Level Fail!"}};
    for (const Case& c : failures) {
        // The old content is put back for each case, so that a converter which opened its output
        // before checking all lines would be noticed.
        folder.WriteText("UI/DU.bin", "old");
        folder.WriteText("UI/DevirGuardUpgrade.csv", std::string("heading\n") + c.line + "\n");
        boxes.shown.clear();
        EXPECT_EQ(BASE_ConvertDevirGuardUpgrade(), 0) << c.line;
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, c.text);
        EXPECT_EQ(boxes.shown[0].caption, "./UI/DevirGuardUpgrade.csv");
        EXPECT_EQ(folder.ReadText("UI/DU.bin"), "old") << "nothing written";
    }
    boxes.shown.clear();
    std::filesystem::remove(folder.Path() / "UI/DevirGuardUpgrade.csv");
    EXPECT_EQ(BASE_ConvertDevirGuardUpgrade(), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Can't Find ./UI/DevirGuardUpgrade.csv");
    // A file that cannot be opened is named in the text under the caption Error, while a bad line
    // has the file path as its caption.
    EXPECT_EQ(boxes.shown[0].caption, "Error");
}

TEST_F(CraftingConverterTest, EventTrade) {
    // Lines that start with a slash or a space are skipped. The others are placed by kind and
    // index, both counted from 1: 2, 8 goes to (2 - 1) * 8 + 7 = 15, and 1, 1 goes to 0.
    folder.WriteText("UI/EventTradeReward.csv",
                     "/ kind,index,value,item,value\n"
                     " 9,9,9,9,9\n"
                     "2,8,-1,25999,300\n"
                     "1,1,5,100,6\n");
    // Trade rows keep their order in the file. The first and third columns are stored less 1, so 3
    // becomes 2 and 2 becomes 1, while 32000 and 10000 are stored as written.
    folder.WriteText("UI/EventTrade.csv", "3,32000,2,10000\n1,0,1,1\n");
    ASSERT_EQ(BASE_ConvertEventTrade(), 1);
    ASSERT_EQ(BASE_LoadEventTrade(), 1);
    auto word = [](const EventTradeRecord& record, size_t offset) {
        int16_t value;
        std::memcpy(&value, record.Data + offset, 2);
        return value;
    };
    EXPECT_EQ(word(g_EventTradeReward[15], 0), -1);
    EXPECT_EQ(word(g_EventTradeReward[15], 2), 25999);
    EXPECT_EQ(word(g_EventTradeReward[15], 4), 300);
    EXPECT_EQ(word(g_EventTradeReward[0], 2), 100);
    EXPECT_EQ(word(g_EventTrade[0], 0), 2);
    EXPECT_EQ(word(g_EventTrade[0], 2), 32000);
    EXPECT_EQ(word(g_EventTrade[0], 4), 1);
    EXPECT_EQ(word(g_EventTrade[0], 6), 10000);
    EXPECT_EQ(word(g_EventTrade[1], 6), 1);
    // The file has two trade lines, so the third record stays zero.
    EXPECT_EQ(word(g_EventTrade[2], 6), 0);

    // Each line breaks one rule: 32001 and 3 are one above the accepted 32000 and 2, the 0 is one
    // below the accepted 1, and the last line lacks a column.
    const char* bad_trades[] = {"9,1,1,1\n", "1,32001,1,1\n", "1,1,3,1\n", "1,1,1,0\n", "1,1,1\n"};
    for (const char* trades : bad_trades) {
        folder.WriteText("UI/EventTrade.csv", trades);
        EXPECT_EQ(BASE_ConvertEventTrade(), 0) << trades;
    }
    std::string seventeen;
    // Each of the 17 lines is valid alone, so the refusal comes from their number.
    for (int i = 0; i < 17; ++i) seventeen += "1,1,1,1\n";
    folder.WriteText("UI/EventTrade.csv", seventeen);
    EXPECT_EQ(BASE_ConvertEventTrade(), 0);
    folder.WriteText("UI/EventTradeReward.csv", "1,1,5,26000,6\n");
    EXPECT_EQ(BASE_ConvertEventTrade(), 0);
    // Refused content gives only the result 0. A message box is kept for a file that cannot be
    // opened.
    EXPECT_TRUE(boxes.shown.empty());

    std::filesystem::remove(folder.Path() / "UI/EventTrade.csv");
    folder.WriteText("UI/EventTradeReward.csv", "1,1,5,100,6\n");
    EXPECT_EQ(BASE_ConvertEventTrade(), 0);
    std::filesystem::remove(folder.Path() / "UI/EventTradeReward.csv");
    EXPECT_EQ(BASE_ConvertEventTrade(), 0);
    // One box for each call. With both files gone the second call names the reward file, so that
    // one is opened first.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, "Can't open EventTrade.csv");
    EXPECT_EQ(boxes.shown[1].text, "Can't open EventTradeReward.csv");
    EXPECT_EQ(boxes.shown[1].caption, "Warning");
}

}  // namespace
