// Bag items dragged onto the convert-core, gear-core, over-core, reel and synthesis windows: what
// each slot takes, the refusals and their texts, the result records and the costs and success
// values the windows show.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "core_windows_fixture.h"
#include "data/strdef_table.h"

namespace control_events_test {
namespace {

constexpr int kBase = 500;
constexpr int kResult = 700;
constexpr int kKey = 3;

class ConvertCoreTest : public CoreWindowTest {
protected:
    void SetUp() override {
        CoreWindowTest::SetUp();
        std::snprintf(StrDefTable[1714], kStrDefLength, "rate %%d");
        Kind(900, 729, 0, kKey);
        Bag(10, 900);
        uint8_t* row = g_ConvertCore[2].Data;
        const int16_t result = kResult, base = kBase;
        std::memcpy(row, &result, 2);
        std::memcpy(row + 2, &base, 2);
        row[12] = kKey;
        row[14] = 5;
        row[15] = 7;
        g_GearCore[2].byField6[0] = 40;
        Kind(kBase, 1001).sDurability = 77;
        Kind(kResult, 1001);
        Text64(g_ConvertCoreDesc, 196, "%s +%d");
        Text64(g_ConvertCoreDesc, 324, "%s +%d");
        Text64(g_ConvertCoreDesc, 452, "%s");
        s->UseSpecialItem(900, 10, 1);
    }
    int DropOn(int nSlot, int nBagSlot) {
        return Drop(&JFieldScene::OnConvertCoreSlot, 27011, nSlot, nBagSlot);
    }
};

TEST_F(ConvertCoreTest, TheBaseNeedsARowAndRefineSevenAndYieldsTheLoweredResult) {
    EXPECT_TRUE(Shown(27008));
    EXPECT_EQ(Mark(10), kMarkCyan);

    Refined(0, kBase, 6);
    EXPECT_EQ(DropOn(0, 0), 1);
    EXPECT_EQ(Refusal(), "T2190");
    EXPECT_FALSE(Dragging());
    Kind(501, 1001);
    Refined(2, 501, 7);
    DropOn(0, 2);
    EXPECT_EQ(Refusal(), "T1712");
    EXPECT_EQ(s->m_nConvertCoreSlots[0], -1);

    ItemInstance& base = Refined(1, kBase, 7);
    base.wAppearanceId = 333;
    base.byOptionId[0] = 4;
    base.byOptionValue[2] = 9;
    base.byDurability = 3;
    DropOn(0, 1);
    EXPECT_EQ(Refusal(), "");
    EXPECT_EQ(s->m_nConvertCoreSlots[0], 1);
    const ItemInstance& result = s->m_ConvertCoreResult;
    EXPECT_EQ(result.wItemId, kResult);
    EXPECT_EQ(result.wAppearanceId, kResult);
    EXPECT_EQ(result.byRefine, 0x40);
    const uint8_t zeros[6] = {};
    EXPECT_EQ(std::memcmp(result.byOptionId, zeros, 6), 0);
    EXPECT_EQ(result.byDurability, 77);
    EXPECT_EQ(result.byMaxDurability, 77);
    EXPECT_EQ(GridItem(27016), 1);
    EXPECT_EQ(TextAt(27024), "I500 +7");
    EXPECT_EQ(TextAt(27026), "I700 +4");
    EXPECT_EQ(TextAt(27028), "20,000,000");
    EXPECT_EQ(TextAt(27017), "rate 40");
    EXPECT_EQ(Mark(1), kMarkCyan);
    EXPECT_EQ(Mark(10), kMarkCyan);
}

TEST_F(ConvertCoreTest, MaterialsFollowTheBaseTheirGradeAndTheStackRule) {
    Kind(600, 63, 7);
    Bag(5, 600, 2);
    // No base yet: the material ends the drag.
    DropOn(1, 5);
    EXPECT_EQ(s->m_nConvertCoreSlots[1], -1);
    Refined(1, kBase, 7);
    DropOn(0, 1);

    DropOn(1, 5);
    EXPECT_EQ(Refusal(), "");
    EXPECT_EQ(s->m_ConvertCoreItems[1].wCount, 1);
    EXPECT_EQ(Mark(5), kMarkNone);
    DropOn(2, 5);
    EXPECT_EQ(s->m_nConvertCoreSlots[2], 5);
    EXPECT_EQ(Mark(5), kMarkCyan);
    DropOn(3, 5);
    EXPECT_EQ(Refusal(), "");
    EXPECT_EQ(s->m_nConvertCoreSlots[3], -1);
    EXPECT_FALSE(Dragging());
    EXPECT_EQ(TextAt(27017), "rate 50");

    const struct {
        int type, grade, req;
        const char* refusal;
    } cases[] = {
        {65, 7, 0, "T2191"},   // a lower base's material
        {64, 8, 0, "T2191"},   // grade 8 for an ordinary base
        {64, 7, 90, "T2401"},  // a base of level 90 wants grade 8
        {64, 8, 95, ""},
    };
    int id = 610;
    for (const auto& c : cases) {
        g_ItemList[kBase].sReqLevel = static_cast<int16_t>(c.req);
        Kind(id, c.type, c.grade);
        Bag(6, id++);
        DropOn(4, 6);
        EXPECT_EQ(Refusal(), c.refusal) << c.type << " " << c.grade;
    }
    EXPECT_EQ(s->m_nConvertCoreSlots[4], 6);
    EXPECT_EQ(TextAt(27017), "rate 57");
}

TEST_F(CoreWindowTest, TheGearCoreResultKeepsWhatItsRowsFlagsSay) {
    Kind(901, 243, 0, kKey);
    Bag(11, 901);
    GearCoreRecord& row = g_GearCore[0];
    row.cKey = kKey;
    row.cMinRefine = 5;
    row.sItemId = kBase;
    row.sField4 = 800;
    row.byField6[0] = 30;
    Kind(kBase, 1001, 3);
    Kind(800, 1001).sDurability = 55;
    s->UseSpecialItem(901, 11, 1);
    EXPECT_TRUE(Shown(20784));
    const auto drop = &JFieldScene::OnGearCoreSlot;

    Refined(1, kBase, 4);
    Drop(drop, 20787, 0, 1);
    EXPECT_EQ(Refusal(), "T1758");

    const struct {
        int flag;  // keep flag +9 .. +13 set (-1 none)
        uint8_t refine;
        uint8_t option;
        uint16_t appearance;
        uint8_t durability;
    } cases[] = {
        {-1, 0x00, 0, 800, 55}, {0, 0x70, 0, 800, 55}, {1, 0x00, 4, 800, 55},
        {2, 0x03, 0, 800, 55},  {3, 0x00, 0, 450, 55}, {4, 0x00, 0, 800, 9},
    };
    for (const auto& c : cases) {
        for (int k = 3; k <= 7; ++k) row.byField6[k] = static_cast<uint8_t>(k - 3 == c.flag ? 1 : 0);
        ItemInstance& base = Refined(1, kBase, 7);
        base.byRefine |= 0x03;
        base.byOptionId[0] = 4;
        base.wAppearanceId = 450;
        base.byDurability = base.byMaxDurability = 9;
        Drop(drop, 20787, 0, 1);
        const ItemInstance& result = s->m_GearCoreItems[5];
        EXPECT_EQ(result.wItemId, 800) << c.flag;
        EXPECT_EQ(result.byRefine, c.refine) << c.flag;
        EXPECT_EQ(result.byOptionId[0], c.option) << c.flag;
        EXPECT_EQ(result.wAppearanceId, c.appearance) << c.flag;
        EXPECT_EQ(result.byDurability, c.durability) << c.flag;
    }

    // Materials: a lower grade than the base's ends the drag without a text.
    row.byField6[1] = 4;
    Kind(630, 63, 2);
    Bag(7, 630, 1);
    Drop(drop, 20787, 1, 7);
    EXPECT_EQ(Refusal(), "");
    EXPECT_EQ(s->m_nGearCoreSlots[1], -1);
    Kind(630, 63, 3);
    Drop(drop, 20787, 1, 7);
    EXPECT_EQ(s->m_nGearCoreSlots[1], 7);
    EXPECT_EQ(Mark(7), kMarkCyan);
    EXPECT_EQ(TextAt(20793), "T1714");
}

TEST_F(CoreWindowTest, TheOverCoreWantsABaseThenAStoneThenAMaterial) {
    g_OverCore[0] = {kBase, 750};
    g_OverCore[1] = {501, 751};
    g_nOverCoreValue[0] = 1000000;
    g_nOverCoreValue[1] = 2000000;
    Kind(kBase, 1001);
    Kind(501, 5);
    Kind(750, 1001);
    Kind(751, 5);
    Kind(610, 730, 0, 1);
    Kind(611, 730, 0, 2);
    Kind(620, 63, 7);
    Kind(621, 66, 7);
    Bag(3, 610);
    Bag(4, 611);
    Bag(5, 620);
    Bag(6, 621);
    s->OpenOverCoreWindow();
    const auto drop = &JFieldScene::OnOverCoreSlot;

    // A stone before a base ends the drag without a text.
    Drop(drop, 28675, 1, 3);
    EXPECT_EQ(Refusal(), "");
    EXPECT_FALSE(Dragging());
    EXPECT_EQ(s->m_nOverCoreSlots[1], -1);

    Refined(1, kBase, 7);
    Drop(drop, 28675, 0, 1);
    EXPECT_EQ(s->m_wItemWnd28673Slot, 750);
    EXPECT_EQ(s->m_OverCoreItems[3].wItemId, 750);
    EXPECT_EQ(TextAt(28680), "1,000,000");
    Drop(drop, 28675, 2, 5);
    EXPECT_EQ(Refusal(), "T2221");
    Drop(drop, 28675, 1, 4);
    EXPECT_EQ(Refusal(), "T2217");
    Drop(drop, 28675, 1, 3);
    EXPECT_EQ(s->m_bOverCoreStone, 1);
    Drop(drop, 28675, 2, 6);
    EXPECT_EQ(Refusal(), "T2225");
    Drop(drop, 28675, 2, 5);
    EXPECT_EQ(s->m_nOverCoreSlots[2], 5);
    EXPECT_EQ(s->m_bOverCoreMaterial, 1);

    // A lower base: its own texts.
    Refined(2, 501, 8);
    Drop(drop, 28675, 0, 2);
    EXPECT_EQ(TextAt(28680), "2,000,000");
    Drop(drop, 28675, 2, 6);
    EXPECT_EQ(Refusal(), "T2222");
    Drop(drop, 28675, 1, 3);
    EXPECT_EQ(Refusal(), "T2218");

    // A failed work uses up one stone and one material; the base stays.
    Drop(drop, 28675, 1, 4);
    Bag(6, 621, 2);
    Drop(drop, 28675, 2, 6);
    s->m_OverCoreItems[2].wCount = 2;
    s->ResetOverCoreWindow(3);
    EXPECT_EQ(s->m_nOverCoreSlots[0], 2);
    EXPECT_EQ(s->m_nOverCoreSlots[1], -1);
    EXPECT_EQ(GridItem(28676), 0);
    EXPECT_EQ(s->m_OverCoreItems[2].wCount, 1);
    EXPECT_EQ(GridItem(28677), 1);
    s->ResetOverCoreWindow(1);
    EXPECT_EQ(s->m_nOverCoreSlots[0], -1);
    EXPECT_EQ(GridItem(28675), 0);
}

TEST_F(CoreWindowTest, TheReelTakesALevelledBaseAndStonesOfItsGrade) {
    std::snprintf(StrDefTable[933], kStrDefLength, " x%%d");
    Kind(520, 8, 2, 3).nField444 = 10;
    Kind(522, 8, 2, 3).nField444 = 15;
    Kind(523, 8, 2, 3).byField426 = 1;
    g_ItemList[523].nField444 = 15;
    Kind(20447, 1);
    Kind(530, 526, 2);
    Kind(531, 527, 1);
    g_StoneReinforce[2 * 14 + 9].dwMoney = 12345;
    s->OpenWindow28999();
    EXPECT_EQ(TextAt(29015), "0");
    const auto drop = &JFieldScene::OnReelWindowSlot;

    Bag(3, 522);
    Drop(drop, 29009, 0, 3);
    EXPECT_EQ(Refusal(), "T2296");
    Bag(4, 523);
    Drop(drop, 29009, 0, 4);
    EXPECT_EQ(Refusal(), "T346");
    // From bag slot 0 the bound item is not told apart.
    Bag(0, 523);
    Drop(drop, 29009, 0, 0);
    EXPECT_EQ(Refusal(), "T2296");

    Bag(1, 520);
    Drop(drop, 29009, 0, 1);
    EXPECT_EQ(s->m_nItemWnd28999Slots[0], 1);
    EXPECT_EQ(TextAt(29016), "I20447 x1");
    EXPECT_EQ(TextAt(29015), "12345");
    EXPECT_EQ(s->m_nHighlightFilter[2], 526);

    Bag(5, 531);
    Drop(drop, 29009, 2, 5);
    EXPECT_EQ(Refusal(), "T2296");
    Bag(6, 530);
    Drop(drop, 29009, 1, 6);
    EXPECT_EQ(s->m_nItemWnd28999Slots[1], 6);
    EXPECT_EQ(s->m_nItemWnd28999Slots[2], -2);
    EXPECT_EQ(s->m_ReelItems[3].wItemId, 521);
    EXPECT_EQ(GridItem(29012), 1);

    // While the server's result runs its reels the window takes nothing.
    s->m_dwItemWnd28999ResultTime = 5;
    Drop(drop, 29009, 0, 1);
    EXPECT_EQ(s->m_nItemWnd28999Slots[1], 6);
    s->m_dwItemWnd28999ResultTime = 0;
}

TEST_F(CoreWindowTest, SynthesisFillsTheFirstFreeGridWithItemsOfOneGrade) {
    Kind(540, 8, 5, 2).nField444 = 12;
    Kind(541, 8, 5, 2).nField444 = 11;
    Kind(542, 8, 7, 2).nField444 = 12;
    Kind(543, 8, 5, 2).nField444 = 9;
    Kind(544, 8, 4, 2).nField444 = 12;
    Kind(545, 528, 5);
    g_StoneSynthesize[1].dwMoney = 777;
    s->OpenWindow29024();
    EXPECT_EQ(TextAt(29038), "~");
    const auto drop = &JFieldScene::OnSynthesisSlot;

    Bag(1, 540);
    Drop(drop, 29030, 3, 1);
    EXPECT_EQ(s->m_nItemWnd29024Slots[0], 1);
    EXPECT_EQ(TextAt(29038), "A");
    EXPECT_EQ(TextAt(29040), "777");
    Bag(2, 541);
    Drop(drop, 29030, 3, 2);
    EXPECT_EQ(s->m_nItemWnd29024Slots[1], 2);

    const struct {
        int item;
        const char* refusal;
    } cases[] = {{542, "T2305"}, {543, "T2304"}, {544, "T2296"}, {545, "T2296"}};
    for (const auto& c : cases) {
        Bag(3, c.item);
        Drop(drop, 29030, 4, 3);
        EXPECT_EQ(Refusal(), c.refusal) << c.item;
    }
    Bag(4, 545);
    Drop(drop, 29030, 5, 4);
    EXPECT_EQ(s->m_nItemWnd29024Slots[5], 4);
    s->ResetWindow29024();
    EXPECT_EQ(s->m_nItemWnd29024Slots[0], -1);
    EXPECT_EQ(GridItem(29030), 0);
}

TEST_F(CoreWindowTest, PendingWorkAndTheMenuLockFillNothing) {
    Kind(540, 8, 5, 2).nField444 = 12;
    Bag(1, 540);
    s->m_bItemWorkBusy = 1;
    Kind(560, 5);
    Bag(2, 560);
    Drop(&JFieldScene::OnCombine5Slot, 28842, 0, 2);
    EXPECT_FALSE(Dragging());
    EXPECT_EQ(s->m_nCombine5Slots[0], -1);
    // The synthesis window does not wait for the item service.
    Drop(&JFieldScene::OnSynthesisSlot, 29030, 0, 1);
    EXPECT_EQ(s->m_nItemWnd29024Slots[0], 1);
    s->m_bItemWorkBusy = 0;
    s->m_bActionLockBuff = 1;
    Drop(&JFieldScene::OnCombine5Slot, 28842, 0, 2);
    EXPECT_EQ(Refusal(), "T2130");
    EXPECT_EQ(s->m_nCombine5Slots[0], -1);
    s->m_bActionLockBuff = 0;
}

}  // namespace
}  // namespace control_events_test
