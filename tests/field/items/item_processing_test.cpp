// The item processing window in its service modes: what the reinforce, option transfer, level
// reduction and join grids take, what the refreshes show, and the request the confirmation's OK
// sends to the scripted peer.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "data/battle_tables.h"
#include "data/refining_records.h"
#include "field/items/item_fixture.h"
#include "ui/stext.h"

namespace item_test {
namespace {

constexpr int kBase = 100;
constexpr int kMaterial = 200;
constexpr int kThird = 300;

class ProcessingTest : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        for (int id : {13079, 13080, 13081, 13090, 13111, 13112, 13113, 13127, 13128, 13129, 13143, 13144})
            grids[id] = Grid(id);
        // These controls start hidden, so a test that finds one shown knows the scene's own code
        // showed it.
        for (int id : {13085, 13117, 13133, 13149, 13066}) Window(id, false);
        for (int id : {13087, 13089, 13120, 13152}) Text(id);
        ItemRecord& base = Item(kBase, 1);
        base.nSlotMask = 8;
        base.nLevel = 10;
        Item(kMaterial, 61);
        Item(kThird, 65);
        // The row for a base of level 10: two units of material and a cost of 12345.
        ReinforceRow& row = g_ReinforceAW[0][9];
        row.nField0 = 2;
        row.nField4 = 12345;
    }
    void TearDown() override {
        // Both tables are global and would otherwise carry their rows into other tests.
        std::memset(g_ReinforceAW, 0, sizeof(g_ReinforceAW));
        std::memset(g_Easing, 0, sizeof(g_Easing));
        ItemTest::TearDown();
    }
    // Hides the base class's Drag: the second argument is a grid's control id, not a slot, and the
    // container is always 1. Setting the grid's last action to a left-button release makes the
    // following place call see a drop.
    void Drag(int nSlot, int nGrid, int nAction = kGridLeftUp) {
        Cursor().m_nDragKind = 1;
        Cursor().m_nDragSlot = nSlot;
        grids[nGrid]->m_nLastAction = nAction;
    }
    // The refine level sits in the upper four bits, so level 3 is stored as 0x30 and 15 is the
    // highest that fits. The lower bits become zero.
    ItemInstance& Base(int nSlot, int nRefine) {
        ItemInstance& item = Bag(nSlot, kBase);
        item.byRefine = static_cast<uint8_t>(nRefine << 4);
        return item;
    }
    std::string TextAt(int nId) { return static_cast<SText*>(s->ControlById(nId))->GetText(); }
    bool Shown(int nId) { return s->ControlById(nId)->m_bVisible != 0; }
    // Entries of the shared work area. For reinforcing, 0 is the base, 1 the material, 2 the
    // preview and 11 the third item; the other modes use other entries of the same array.
    ItemInstance& Work(int k) { return s->m_ProcessArea[k]; }

    std::map<int, SGridBox*> grids;
};

// The material and third entries are filled beforehand, so the test can see that dropping a new
// base empties them even when that base is then refused.
TEST_F(ProcessingTest, ABaseAtRefineFifteenIsRefusedAfterTheOtherSlotsEmpty) {
    s->m_nProcessMode = 0;
    Work(1).wItemId = kMaterial;
    Work(11).wItemId = kThird;
    s->m_nProcessSlot[1] = 3;
    s->m_nProcessSlot[2] = 4;
    Base(0, 15);
    Drag(0, 13079);
    s->PlaceReinforceItem(13079);
    EXPECT_EQ(Notice(), "T346");
    EXPECT_EQ(Work(1).wItemId, 0);
    EXPECT_EQ(Work(11).wItemId, 0);
    EXPECT_EQ(s->m_nProcessSlot[1], -1);
    EXPECT_EQ(s->m_nProcessSlot[2], -1);
    EXPECT_EQ(Work(0).wItemId, 0) << "the base is not placed";
    EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);

    // Already in the work area, such a base shows neither a preview nor a cost.
    Work(0) = Record().Bag[0];
    Work(1).wItemId = kMaterial;
    // Two units satisfy the row, so the missing cost can only come from the refine level.
    Bag(5, kMaterial);
    Bag(6, kMaterial);
    s->RefreshReinforceWork();
    EXPECT_EQ(grids[13081]->GetIconAt(0, 0), nullptr);
    EXPECT_EQ(TextAt(13087), "0");
    EXPECT_FALSE(Shown(13085));
}

TEST_F(ProcessingTest, AMaterialNeedsTheRowsCountAndTheBasesGrade) {
    s->m_nProcessMode = 0;
    Base(0, 2);
    Drag(0, 13079);
    s->PlaceReinforceItem(13079);
    ASSERT_EQ(s->m_nProcessSlot[0], 0);
    EXPECT_EQ(Work(0).wItemId, kBase);

    // One unit of the two the row asks: not placed, no notice.
    ForgetNotice();
    // A single stack in slot 5 is short of the two units in the row.
    Bag(5, kMaterial);
    Drag(5, 13080);
    s->PlaceReinforceItem(13080);
    EXPECT_EQ(Work(1).wItemId, 0);
    EXPECT_EQ(Notice(), blank);

    // A lower grade than the base: not placed, no notice.
    Bag(6, kMaterial);
    // The second unit is in the bag by now, so the grade is the only thing left to refuse the
    // drop: 1 for the base against 0 for the material.
    g_ItemList[kBase].cSecondGrade = 1;
    Drag(5, 13080);
    s->PlaceReinforceItem(13080);
    EXPECT_EQ(Work(1).wItemId, 0);
    EXPECT_EQ(Notice(), blank);

    g_ItemList[kBase].cSecondGrade = 0;
    Drag(5, 13080);
    s->PlaceReinforceItem(13080);
    EXPECT_EQ(Work(1).wItemId, kMaterial);
    // Slots 5 and 6 are counted together as two units, while m_nProcessSlot keeps only the slot
    // that was dragged.
    EXPECT_EQ(Work(1).wCount, 2);
    EXPECT_EQ(s->m_nProcessSlot[1], 5);
    EXPECT_EQ(Work(2).byRefine >> 4, 3) << "the preview is one level up";
    EXPECT_EQ(TextAt(13087), "12,345");
    EXPECT_TRUE(Shown(13085));

    // The bag loses a unit: the refresh empties the material entry.
    Record().Bag[6] = {};
    s->RefreshReinforceWork();
    EXPECT_EQ(Work(1).wItemId, 0);
    EXPECT_FALSE(Shown(13085));
}

TEST_F(ProcessingTest, TheConfirmationsOkSendsTheProcessingRequest) {
    s->SetItemProcessMode0();
    Base(0, 2);
    Bag(5, kMaterial);
    Bag(6, kMaterial);
    Drag(0, 13079);
    s->PlaceReinforceItem(13079);
    Drag(5, 13080);
    s->PlaceReinforceItem(13080);
    // Asking only opens the box and notes the confirm button's id as its purpose; OnMessageBoxOk
    // uses that purpose to pick the request.
    ASSERT_EQ(s->AskReinforce(), 1);
    EXPECT_EQ(box->m_nPurpose, 13085);
    s->OnMessageBoxOk();
    // Mode 0, base slot 0, material slot 5, and -1 for the third slot left empty.
    ExpectOne(0x302D, Body(28).At<int32_t>(12, 0).At<int32_t>(16, 0).At<int32_t>(20, 5).At<int32_t>(24, -1));
    EXPECT_TRUE(Shown(13066)) << "the stop button";

    // Stopping sends nothing and brings the confirm button back.
    s->StopItemProcess();
    // Confirm and stop take turns: one is hidden whenever the other is shown.
    EXPECT_TRUE(Shown(13085));
    EXPECT_FALSE(Shown(13066));
    EXPECT_TRUE(Sent().empty());
}

// The server's processing result spins the window's reels: until they stand (or the stop button
// ends them) the grids take no drop; when they stand the window shows the outcome and resets.
TEST_F(ProcessingTest, TheResultsReelsHoldBackDropsUntilTheyStandOrAreStopped) {
    s->SetItemProcessMode0();
    Base(0, 2);
    Base(1, 3);
    Drag(0, 13079);
    s->PlaceReinforceItem(13079);
    ASSERT_EQ(s->m_nProcessSlot[0], 0);
    // Builds a 20-byte packet by hand: the size in the first two bytes, then a zero and the
    // outcome after the 12-byte header. It goes straight to the handler, so no network delay
    // affects the timing.
    const auto result = [this](int32_t nOutcome) {
        char msg[20] = {};
        const uint16_t size = sizeof(msg);
        std::memcpy(msg, &size, sizeof(size));
        const int32_t fields[2] = {0, nOutcome};
        std::memcpy(msg + 12, fields, sizeof(fields));
        s->OnPacketResult(msg);
    };
    result(1);
    // Slot 1 holds a valid base, so only the running reels can refuse it; the same drop succeeds
    // once they are stopped.
    Drag(1, 13079);
    s->PlaceReinforceItem(13079);
    EXPECT_EQ(s->m_nProcessSlot[0], 0) << "no drop while the reels run";
    s->StopItemProcess();
    Drag(1, 13079);
    s->PlaceReinforceItem(13079);
    EXPECT_EQ(s->m_nProcessSlot[0], 1) << "the stop button ended the reels";

    result(0);
    // The two times bracket the spin: 2 seconds is too early for the reels to stand, and 10
    // seconds is past their end.
    s->UpdateWindowTimers(now + 2000);
    EXPECT_EQ(s->m_nProcessMode, 0) << "still spinning";
    s->UpdateWindowTimers(now + 10000);
    EXPECT_EQ(s->m_nProcessMode, -1) << "the reels stood and the window was reset";
    EXPECT_EQ(s->m_dwServiceReelStart, 0u);
    EXPECT_EQ(s->m_bProcessResultShown, 1);
}

TEST_F(ProcessingTest, TheOptionTransferCostFollowsTheBasesRefineLevel) {
    s->m_nProcessMode = 1;
    // The work entries are set directly, without drops, so this test covers the refresh alone.
    Work(3) = Base(0, 3);
    Work(4).wItemId = 5320;
    Item(5320, 508);
    s->RefreshItemProcessWindow();
    EXPECT_EQ(TextAt(13120), " 40");
    EXPECT_TRUE(Shown(13117));
    EXPECT_EQ(Work(5).byOptionId[0], 255) << "the plain materials fill the free options";
    // The same item still carries refine level 3, yet the cost falls from 40 to 10, so the flag
    // overrides the stored level.
    g_ItemList[kBase].byNoRefine = 1;
    s->RefreshItemProcessWindow();
    EXPECT_EQ(TextAt(13120), " 10");
}

// The required level minus the reductions already made must stay above a floor that depends on the
// class. For class 10, 3 - 1 = 2 passes and 2 - 1 = 1 does not; for class 12, 52 passes and 51
// does not. Fifteen reductions are refused even at level 60.
TEST_F(ProcessingTest, ALevelReductionNeedsRoomBelowTheLowestLevel) {
    struct Case {
        int lowest, reductions, classCode;
        bool accepted;
    };
    const Case cases[] = {{20, 0, 10, true},   {2, 1, 10, false},  {3, 1, 10, true},
                          {60, 15, 10, false}, {51, 0, 12, false}, {52, 0, 12, true}};
    // Row 9 again matches the base's level 10, and step 0 is the cost of an item not yet reduced.
    g_Easing[9].nStep[0] = 777;
    for (const Case& c : cases) {
        // Every case starts with an empty slot and work entry, so an earlier acceptance cannot
        // pass for a new one.
        s->m_nProcessMode = 3;
        s->m_nProcessSlot[0] = -1;
        Work(9) = {};
        ForgetNotice();
        g_ItemList[kBase].sReqLevel = static_cast<int16_t>(c.lowest);
        g_ItemList[kBase].sClass = static_cast<int16_t>(c.classCode);
        ItemInstance& item = Base(0, 0);
        // Reductions use the lower four bits of the byte that holds the refine level, so 15 here
        // still means refine level 0.
        item.byRefine = static_cast<uint8_t>(c.reductions);
        Drag(0, 13143);
        s->PlaceLevelReduceItem();
        EXPECT_EQ(s->m_nProcessSlot[0] == 0, c.accepted) << c.lowest << " " << c.reductions;
        EXPECT_EQ(Notice() == "T348", !c.accepted) << c.lowest << " " << c.reductions;
        // Only step 0 has a cost in the table, so the text is checked just for items without
        // reductions.
        if (c.accepted && c.reductions == 0) {
            EXPECT_EQ(TextAt(13152), " 777");
        }
    }
    // The slot chosen when the mode opens goes through the same test.
    s->m_nProcessSlot[0] = 0;
    s->SetItemProcessMode3();
    EXPECT_EQ(Work(9).wItemId, kBase);
    EXPECT_TRUE(Shown(13149));
}

// The first item's class is always 10. A second one of class 10 joins at once; one of class 20
// joins only with kind 2 and nField444 set, or with 99 as its first sAppearanceA value.
TEST_F(ProcessingTest, ItemsOfOneKindJoinAcrossLevelBandsOnlyByTheRules) {
    struct Case {
        int kind, band, flag444, special;
        bool joined;
    };
    const Case cases[] = {{3, 10, 0, 0, true},
                          {3, 20, 0, 0, false},
                          {2, 20, 1, 0, true},
                          {2, 20, 0, 0, false},
                          {3, 20, 0, 99, true}};
    for (const Case& c : cases) {
        s->m_nProcessMode = 2;
        s->m_nProcessSlot[0] = s->m_nProcessSlot[1] = -1;
        Work(8) = {};
        Work(7).wItemId = 4580;
        ItemRecord& first = Item(400, c.kind);
        first.sClass = 10;
        ItemRecord& second = Item(401, c.kind);
        second.sClass = static_cast<int16_t>(c.band);
        second.nField444 = c.flag444;
        second.sAppearanceA[0] = static_cast<int16_t>(c.special);
        Bag(0, 400);
        Bag(1, 401);
        Drag(0, 13127);
        s->PlaceJoinItem(13127);
        // The first item must be in place before the second is judged; the notice is then cleared
        // so that "T347" can come only from the second drop.
        ASSERT_EQ(s->m_nProcessSlot[0], 0);
        ForgetNotice();
        Drag(1, 13129);
        s->PlaceJoinItem(13129);
        EXPECT_EQ(Work(8).wItemId == 401, c.joined) << c.kind << " " << c.band;
        EXPECT_EQ(Notice() == "T347", !c.joined);
    }
}

TEST_F(ProcessingTest, TheModeSwitchWaitsForTheRecipeWindow) {
    Window(13201, true);
    s->m_nProcessMode = -1;
    // The call returns 1 although the mode stays at -1, so the return value does not tell whether
    // the switch took place.
    EXPECT_EQ(s->SetItemProcessMode1(), 1);
    EXPECT_EQ(s->m_nProcessMode, -1);
}

}  // namespace
}  // namespace item_test
