// The item-work windows 13233 and 26113: which targets a work kind takes, what the confirmation
// does, and the work codes the finished work sends.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "data/text_tables.h"
#include "field/items/item_fixture.h"
#include "field/messages/item_cells.h"

namespace item_test {
namespace {

// Checks two item-work windows with a target in bag slot 4 and a tool in slot 10. In the first
// window a drop on the grid sets m_nWnd13233Work, which is -1 while no target is taken, and the
// confirmation then works on that slot. Kind 7 sends its message straight away; the timed kinds go
// through StartTimedAction, and the progress bar's update sends the work code once the time is up.
// The second window works on a chosen option row and asks in the message box. Both windows use the
// shared entry m_WorkSlotItem.
constexpr int kTarget = 700;
constexpr int kTool = 701;
constexpr int kTargetSlot = 4;
constexpr int kToolSlot = 10;

class ItemWorkTest : public ItemTest {
protected:
    // The base fixture has to run first, as it provides the scene that is wired here. Only the
    // control places these tests need are filled, by index, as no layout is loaded for them.
    void SetUp() override {
        ItemTest::SetUp();
        SControl** c = s->m_pItemWork13233Controls;
        c[1] = Window(13236, false);
        c[5] = grid = Grid(13240);
        c[6] = Text(13241);
        c[7] = Window(13242, false);
        s->m_pItemWorkWnd13233 = Window(13233, true);
        SControl** b = s->m_pItemWork26113Controls;
        b[4] = Grid(26120);
        b[7] = list = List(26129);
        s->m_pProgressWnd = Window(8337, false);
        for (int k = 0; k < 7; ++k) s->m_pProgressControls[k] = Text(8400 + k);
        Item(kTarget, 1);
        Item(kTool, 520).nLevel = 150;
        Bag(kTargetSlot, kTarget);
        Bag(kToolSlot, kTool);
        s->m_nItemWorkBagSlot = kToolSlot;
    }
    // The effect texts are global, so one test's text must not reach the next.
    void TearDown() override {
        std::memset(g_szEffectDesc, 0, sizeof(g_szEffectDesc));
        ItemTest::TearDown();
    }
    // Acts out a left button release over the grid while the item from bag slot 4 hangs on the
    // cursor. The work slot and the notice are cleared first, so whatever is read afterwards comes
    // from this drop.
    void Drop(int nKind) {
        s->m_nItemWork13233Kind = nKind;
        s->m_nWnd13233Work = -1;
        Cursor().m_nDragKind = 1;
        Cursor().m_nDragSlot = kTargetSlot;
        grid->m_nLastAction = kGridLeftUp;
        ForgetNotice();
        s->OnControlEvent(13240, 0);
    }

    SGridBox* grid = nullptr;
    SListBox* list = nullptr;
};

TEST_F(ItemWorkTest, KindFiveNeedsASecondIdOtherThanTheItemsOwn) {
    // No second id and the item's own id are both refused; 42 is the only one of the three that
    // differs from 700 and is not zero.
    for (int second : {0, kTarget, 42}) {
        Record().Bag[kTargetSlot].wAppearanceId = static_cast<uint16_t>(second);
        Drop(5);
        const bool taken = second == 42;
        EXPECT_EQ(s->m_nWnd13233Work == kTargetSlot, taken) << second;
        EXPECT_EQ(Notice() == "T954", !taken) << second;
        // The cursor is emptied whether the target was taken or refused, unlike the bound item of
        // kind 7.
        EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
    }
    EXPECT_EQ(s->m_WorkSlotItem.wItemId, kTarget) << "the target is copied into the work entry";
}

TEST_F(ItemWorkTest, KindSevenKeepsABoundItemHeldAndSendsTheWorkAtOnce) {
    g_ItemList[kTarget].sDurability = 5;
    // Byte 17 of the bag entry is what marks the item as bound; setting it back to 0 below lets
    // the same drop succeed.
    reinterpret_cast<uint8_t*>(&Record().Bag[kTargetSlot])[17] = 1;
    Drop(7);
    EXPECT_EQ(Notice(), "T1538");
    EXPECT_EQ(Cursor().m_nDragKind, 1) << "the item stays on the cursor";
    EXPECT_EQ(s->m_nWnd13233Work, -1);

    reinterpret_cast<uint8_t*>(&Record().Bag[kTargetSlot])[17] = 0;
    Drop(7);
    ASSERT_EQ(s->m_nWnd13233Work, kTargetSlot);
    // The confirmation sends the tool's slot first and the target's second, without a timed
    // action, and closes the window.
    s->OnControlEvent(13239, 0);
    ExpectOne(0x201F, Body(20).At<int32_t>(12, kToolSlot).At<int32_t>(16, kTargetSlot));
    EXPECT_EQ(s->m_pItemWorkWnd13233->m_bVisible, 0);
}

TEST_F(ItemWorkTest, TheFinishedWorkSendsTheCodeOfItsKind) {
    // Kinds 6, 7 and 8 never run the timed work; the others send their code.
    const int codes[11] = {1, 2, 3, 4, 5, 6, -1, -1, -1, 7, 8};
    for (int kind = 0; kind <= 10; ++kind) {
        s->m_nItemWork13233Kind = kind;
        s->m_nWnd13233Work = kTargetSlot;
        ASSERT_EQ(s->StartTimedAction(13239, 3000, kTargetSlot, kind), 1);
        // One millisecond past the 3000 of the action, handed in directly so that the clock itself
        // need not move.
        s->UpdateActionProgressBar(now + 3001);
        const std::vector<test_support::PeerFrame> sent = Sent();
        if (codes[kind] < 0) {
            EXPECT_TRUE(sent.empty()) << kind;
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << kind;
        EXPECT_EQ(sent[0].Body(), Body(24).At<int32_t>(12, kTargetSlot).At<int32_t>(20, codes[kind]).Bytes());
    }
}

TEST_F(ItemWorkTest, TheSecondWindowRefusesOptionThirtyNineAtTheConfirmation) {
    // The doubled percent sign leaves "Power %d" in the table, a pattern that can still take the
    // option's value.
    std::snprintf(g_szEffectDesc[7], sizeof(g_szEffectDesc[7]), "Power %%d");
    ItemInstance& item = Record().Bag[kTargetSlot];
    item.byOptionId[0] = 39;
    item.byOptionId[1] = 7;
    item.byOptionValue[1] = 6;
    s->m_nItemWork26113Kind = 1;
    s->m_nWnd26113Work = kTargetSlot;
    s->m_nWnd26113OptionSlot = kTargetSlot;
    // The rows stand for the item's options by index: row 0 is option 39, which is refused, and
    // row 1 is option 7.
    for (int i = 0; i < 2; ++i) list->AddItem(new SListBoxItem("", 0xFFFFFFFF, 0, 0, 100, 16, 0, 0, 0, 0));
    EXPECT_EQ(s->ConfirmWorkWindow26113(), 0) << "no row chosen";
    list->SetSelection(0);
    EXPECT_EQ(s->ConfirmWorkWindow26113(), 0);
    EXPECT_EQ(Notice(), "T953");
    EXPECT_FALSE(box->m_bVisible != 0 && box->m_nPurpose == 26119);
    list->SetSelection(1);
    EXPECT_EQ(s->ConfirmWorkWindow26113(), 1);
    EXPECT_EQ(box->m_nPurpose, 26119);
}

TEST_F(ItemWorkTest, ACancelledWorkOfWindow26113ReopensItWithItsTool) {
    s->OpenWindow26113(5, kToolSlot);
    ASSERT_EQ(s->m_wWnd26113Companion, kToolSlot);
    // The work entry and its cell are filled by hand in place of a drop on the window.
    s->m_WorkSlotItem = Record().Bag[kTargetSlot];
    ASSERT_NE(item_cells::PutItemCell(s->m_pItemWork26113Controls[4], 0, 0, &s->m_WorkSlotItem, 0, 26),
              nullptr);
    s->m_nWnd26113Work = kTargetSlot;
    s->StartWorkWindow26113();
    ASSERT_EQ(s->m_nTimedActionType, 26119);
    // The cancel has to bring back both kind 5 and slot 10, the two values the window was opened
    // with.
    s->CancelTimedAction();
    EXPECT_EQ(s->m_nItemWork26113Kind, 5);
    EXPECT_EQ(s->m_wWnd26113Companion, kToolSlot) << "the window keeps the tool that opened it";
}

}  // namespace
}  // namespace item_test
