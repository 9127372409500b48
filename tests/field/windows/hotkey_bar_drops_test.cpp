// Drops onto the fourth hot-key bar in normal mode and onto all four bars in battle mode: what each
// source puts into the slot word, the swaps (told to the server in normal mode only), Pran skills
// on slots 0-2 and the menu lock.
#include <gtest/gtest.h>

#include <cstring>

#include "frame/event_translator.h"
#include "item_grids_fixture.h"
#include "ui/hotkey_rows.h"

namespace control_events_test {
namespace {

class HotKeyBarDropTest : public ItemGridTest {
protected:
    void SetUp() override {
        ItemGridTest::SetUp();
        std::snprintf(Record().szName, sizeof(Record().szName), "Hero");
        for (int id : {8334, 8335, 18789, 26452}) Cells(id, 8, 1);
    }
    void TearDown() override {
        g_pEventTranslator->m_bBattleHotKeyMode = 0;
        ItemGridTest::TearDown();
    }
    uint32_t& SetWord(int nSlot) {
        const int set = g_pEventTranslator->FindSkillSet("Hero");
        return g_pEventTranslator->m_SkillSets[set].dwSlot[nSlot - 24];
    }
    uint32_t& BattleWord(int nSlot) {
        const int set = g_pEventTranslator->FindBASkillSet("Hero");
        return g_pEventTranslator->m_BASkillSets[set].dwSlot[nSlot];
    }
    uint32_t& RecordWord(int nSlot) { return reinterpret_cast<uint32_t*>(Record().SkillPreset)[nSlot]; }
    // A release of the cursor's drag over bar slot n.
    void Drop(int nSlot) {
        static const int grids[] = {8334, 8335, 18789, 26452};
        Click(grids[nSlot / 8], nSlot % 8, kGridLeftUp);
    }
    // The cursor drags the word of bar slot `nFrom`.
    void DragWord(int nFrom, uint32_t dwWord) {
        Cursor().StartDrag(kDragGridCell, static_cast<int32_t>(dwWord), nullptr, "");
        Cursor().m_sDragCell = static_cast<int16_t>(nFrom);
        Cursor().m_sDragFromSet = kHotKeyBarCell;
    }
};

TEST_F(HotKeyBarDropTest, TheFourthBarTakesSkillsItemsAndEntries) {
    Item(30, 1);
    Bag(9, 30);
    // The word's bits above the id are kept.
    SetWord(29) = 0x80000000u;
    const struct {
        int kind, value;
        uint32_t word;
    } drops[] = {
        {kDragSlotRow, 5761, 0x80000000u},
        {kDragSlotRow, 5760, 0x80000000u | PackHotKeySlot(2, 5760)},
        {1, 9, 0x80000000u | PackHotKeySlot(6, 30)},
        {kDragRowIcon, 7, 0x80000000u | PackHotKeySlot(4, 7)},
    };
    for (const auto& d : drops) {
        SCOPED_TRACE(testing::Message() << d.kind << " " << d.value);
        Cursor().StartDrag(d.kind, d.value, nullptr, "");
        Drop(29);
        EXPECT_EQ(SetWord(29), d.word);
        EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
    }
    EXPECT_TRUE(Sent().empty());
    // Under the menu lock the slot and the drag stay.
    s->m_bActionLockBuff = 1;
    Cursor().StartDrag(kDragSlotRow, 100, nullptr, "");
    Drop(29);
    EXPECT_EQ(Notice(), "T2130");
    EXPECT_EQ(Cursor().m_nDragKind, kDragSlotRow);
    EXPECT_EQ(HotKeySlotId(SetWord(29)), 7);
}

TEST_F(HotKeyBarDropTest, ASwapWithTheRecordsSlotsTellsTheServer) {
    const uint32_t dragged = PackHotKeySlot(2, 77);
    const uint32_t held = PackHotKeySlot(6, 55);
    RecordWord(3) = dragged;
    SetWord(26) = held;
    DragWord(3, dragged);
    Drop(26);
    ExpectOne(0x301E, HotKey(3, 6, 55));
    EXPECT_EQ(RecordWord(3), held);
    EXPECT_EQ(SetWord(26), dragged);
    EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
    // A Pran skill's word has no place on slot 26; the source takes the slot's word all the same.
    const uint32_t pran = PackHotKeySlot(3, 4);
    RecordWord(3) = pran;
    DragWord(3, pran);
    Drop(26);
    ExpectOne(0x301E, HotKey(3, 2, 77));
    EXPECT_EQ(SetWord(26), dragged);
    EXPECT_EQ(RecordWord(3), dragged);
}

TEST_F(HotKeyBarDropTest, TheBattleBarsKeepEverythingInTheBattleSet) {
    g_pEventTranslator->m_bBattleHotKeyMode = 1;
    // The battle bars keep only skills the class may use.
    Record().cClass = 11;
    Item(30, 1);
    Bag(9, 30);
    Cursor().StartDrag(1, 9, nullptr, "");
    Drop(4);
    EXPECT_EQ(BattleWord(4), 0u);
    EXPECT_EQ(Cursor().m_nDragKind, 1);
    Cursor().StopDragging();
    Cursor().StartDrag(kDragSlotRow, 300, nullptr, "");
    Drop(4);
    EXPECT_EQ(BattleWord(4), PackHotKeySlot(2, 300));
    // A swap stays local; a Pran skill's word onto slot 2 becomes the Pran's skill byte.
    BattleWord(20) = PackHotKeySlot(3, 9);
    DragWord(20, BattleWord(20));
    Drop(2);
    EXPECT_EQ(app.m_pObjectManager->m_PranRecord.byQuickBar[2], 9);
    EXPECT_EQ(BattleWord(2), 0u);
    DragWord(4, BattleWord(4));
    Drop(12);
    EXPECT_EQ(BattleWord(12), PackHotKeySlot(2, 300));
    EXPECT_EQ(BattleWord(4), 0u);
    EXPECT_TRUE(Sent().empty());
    // A press picks the slot up; a right click uses it.
    Click(8335, 4, kGridLeftDown);
    EXPECT_EQ(Cursor().m_nDragKind, kDragGridCell);
    EXPECT_EQ(Cursor().m_sDragCell, 12);
    Cursor().StopDragging();
    Click(8335, 4, kGridRightUp);
    EXPECT_EQ(s->calls.back(), "ActivateQuickSlot(12)");
    // A slot past the bar is ignored.
    EXPECT_EQ(s->OnBattleHotKeyBarSlot(4, 0), 1);
    EXPECT_EQ(s->OnBattleHotKeyBarSlot(0, 8), 1);
}

}  // namespace
}  // namespace control_events_test
