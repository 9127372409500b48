// The crafting start checks in their order: entry, amount, materials, money, the 32-bit cost,
// level and a free bag slot; and the recipe's.
#include <cstring>

#include "data/crafting_records.h"
#include "frame/object_manager.h"
#include "hud_fixture.h"
#include "ui/seditable_text.h"
#include "ui/smessage_box.h"

namespace hud_test {
namespace {

constexpr int kProduct = 1300;
constexpr int kMaterial = 500;

// Starts a craft that passes every check, so a test can spoil one value and read which refusal
// comes back.
class CraftingTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // The doubled percent sign leaves "need %s" in the table, a format that the refusal fills
        // in later, here with "Ore".
        std::snprintf(StrDefTable[926], kStrDefLength, "need %%s");
        std::snprintf(StrDefTable[172], kStrDefLength, "costs %%d");
        std::snprintf(StrDefTable[173], kStrDefLength, "full %%d");
        Item(kProduct, 1).sIcon = 1;
        Item(kMaterial, 1).sIcon = 1;
        std::snprintf(g_ItemList[kMaterial].szName, sizeof(g_ItemList[kMaterial].szName), "Ore");
        MakeItemRecord& row = g_MakeItems[kProduct];
        row.nShownValue = 100;
        row.byShownLevel = 10;
        row.sMaterial[0] = kMaterial;
        row.byCount[0] = 1;
        // List entry 3 leads to item 1300, which is also the index of its row in g_MakeItems.
        g_pObjectManager->m_CraftList[3].wItemId = kProduct;
        s->m_nCraftListIndex = 3;
        s->m_nCraftAmount = 1;
        Record().sLevel = 20;
        Record().llMoney = 1000;
        for (ItemInstance& page : Record().BagPage) page.wItemId = 1;  // all four bag pages open
        Hold(kMaterial, 2);
        amount = AddControl(new SEditableText(-1, "", 32, 0, 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0), 8324);
    }
    void TearDown() override {
        // Both tables are global, so rows left here would reach the next test.
        std::memset(g_MakeItems, 0, sizeof(g_MakeItems));
        std::memset(g_Recipe, 0, sizeof(g_Recipe));
        HudTest::TearDown();
    }
    // The item in the first `count` bag slots, one each.
    void Hold(int item, int count) {
        for (int slot = 0; slot < count; ++slot) {
            Record().Bag[slot].wItemId = static_cast<uint16_t>(item);
            Record().Bag[slot].wCount = 1;
        }
    }
    // What the attempt ended in: the notice, or the action it started.
    std::string Craft() {
        ForgetNotice();
        s->calls.clear();
        s->StartCraftItem();
        // A started action takes precedence over a notice; clearing both first keeps an earlier
        // attempt out of the result.
        return s->calls.empty() ? Notice() : s->calls.back();
    }

    SEditableText* amount = nullptr;
};

TEST_F(CraftingTest, EachCheckRefusesInItsOrder) {
    // The untouched setup must succeed, otherwise the refusals below would prove nothing.
    EXPECT_EQ(Craft(), "StartTimedAction(13182,5000,1300,0)");

    s->m_nCraftListIndex = 72;
    EXPECT_EQ(Craft(), "T170");
    s->m_nCraftListIndex = 3;

    // Nine ore are needed and two are held.
    g_MakeItems[kProduct].byCount[0] = 9;
    EXPECT_EQ(Craft(), "need Ore");
    g_MakeItems[kProduct].byCount[0] = 1;

    Record().sLevel = 9;
    EXPECT_EQ(Craft(), "T943");
    Record().sLevel = 20;

    // Slots 0 and 1 already hold ore; filling the rest leaves no free slot for the product.
    for (int slot = 1; slot < kBagSlotCount; ++slot) Record().Bag[slot].wItemId = kMaterial;
    EXPECT_EQ(Craft(), "full 100");
}

TEST_F(CraftingTest, AnAmountBelowOneFocusesTheAmountField) {
    s->m_nCraftAmount = 0;
    EXPECT_EQ(Craft(), "T1420");
    EXPECT_EQ(s->m_pControlContainer->m_pFocus, amount);
}

TEST_F(CraftingTest, TheCostIsReckonedIn32BitsAndComparedWith64BitMoney) {
    // 1100000000 x 2 is 2200000000, which becomes -2094967296 in 32 bits, below the 1000 held. The
    // last two amounts of money exceed 32 bits: cut down, 3000000000 would turn negative and
    // 4294967296 would become 0, and both would fail the money test.
    const struct {
        int32_t unit;
        int amount;
        int64_t money;
        const char* result;
    } cases[] = {
        {1100000000, 2, 1000, "T1450"},  // wraps negative, passes the money test
        {2100000000, 1, 1000, "costs 2100000000"},
        {2100000000, 1, 3000000000LL, "T1450"},
        {100, 1, 4294967296LL, "StartTimedAction(13182,5000,1300,0)"},
    };
    for (const auto& c : cases) {
        g_MakeItems[kProduct].nShownValue = c.unit;
        s->m_nCraftAmount = c.amount;
        // One ore per unit keeps the material check satisfied, so the result depends on cost and
        // money.
        Hold(kMaterial, c.amount);
        Record().llMoney = c.money;
        EXPECT_EQ(Craft(), c.result) << c.unit << " x " << c.amount;
    }
}

TEST_F(CraftingTest, ARecipeIsCheckedOnlyWhenItHasARow) {
    SMessageBox* box = AddControl(new SMessageBox(1, "", kBoxYesNo, 0, 0), 1);
    s->m_pMessageBox = box;
    auto recipe = [&](int item) {
        ForgetNotice();
        s->calls.clear();
        // StartRecipeCraft takes its item from the message box value.
        box->m_nValue = item;
        s->StartRecipeCraft();
        return s->calls.empty() ? Notice() : s->calls.back();
    };
    // Item numbers 26000 and -1 end silently, with neither notice nor action.
    EXPECT_EQ(recipe(26000), blank);
    EXPECT_EQ(recipe(-1), blank);
    EXPECT_EQ(recipe(kProduct), "StartTimedAction(13215,5000,1300,0)");  // no recipe row

    g_Recipe[0].nItemId = kProduct;
    g_Recipe[0].sMaterial[0] = kMaterial;
    g_Recipe[0].nCount[0] = 9;
    g_Recipe[0].nField8 = 500;
    EXPECT_EQ(recipe(kProduct), "need Ore");
    g_Recipe[0].nCount[0] = 1;
    // Level 20 is below 30; the 1000 held still covers the cost of 500.
    g_Recipe[0].byField13 = 30;
    EXPECT_EQ(recipe(kProduct), "T943");
    // Lowering the level again lets the attempt reach the money refusal, with 100 held against
    // 500.
    g_Recipe[0].byField13 = 1;
    Record().llMoney = 100;
    EXPECT_EQ(recipe(kProduct), "costs 500");
}

}  // namespace
}  // namespace hud_test
