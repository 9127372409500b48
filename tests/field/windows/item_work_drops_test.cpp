// Bag items dropped on the slots of the option transfer window and of the item-processing window's
// socket and option work: what each slot takes, the notice of what it refuses, and the drag that
// ends in every case.
#include <gtest/gtest.h>

#include <cstring>

#include "data/mount_tables.h"
#include "item_work_fixture.h"

namespace control_events_test {
namespace {

constexpr int kMaterial = 4580;

class ItemWorkDropTest : public ItemWorkTest {
protected:
    void SetUp() override {
        ItemWorkTest::SetUp();
        for (int id : {21847, 21848, 21849, 13111, 13112}) Grid(id);
    }
    void TearDown() override {
        std::memset(&g_Mount[0], 0, sizeof(g_Mount[0]));
        ItemWorkTest::TearDown();
    }
    // Bag slot `nSlot` dragged and released on the slot; the handler's answer.
    int Drop(int nSlot, int nGridId, int (JFieldSceneAB::*pHandler)(int)) {
        ForgetNotice();
        Cursor().m_nDragKind = 1;
        Cursor().m_nDragSlot = nSlot;
        static_cast<SGridBox*>(s->ControlById(nGridId))->m_nLastAction = kGridLeftUp;
        return (s->*pHandler)(nGridId);
    }
    std::string Refusal() { return Notice() == blank ? "" : Notice(); }
    ItemRecord& Kind(int nId, int nKind, int nGroup = 0, int nGrade = 0) {
        ItemRecord& r = Item(nId, nKind);
        r.sClass = static_cast<int16_t>(nGroup);
        r.sAppearanceA[0] = static_cast<int16_t>(nGrade);
        return r;
    }
};

TEST_F(ItemWorkDropTest, TheTransferSlotsTakeATargetAndASecondItem) {
    Kind(400, 5, 11);
    Kind(401, 5, 15);
    Kind(402, 6, 11);
    Kind(403, 5, 25);
    Bag(0, 400);
    Bag(1, 400);
    Bag(2, 401);
    Bag(3, 402);
    Bag(4, 403);
    const auto drop = &JFieldSceneAB::OnCursorDropOnWindow;

    // Without the transfer material the target is refused.
    EXPECT_EQ(Drop(0, 21847, drop), 1);
    EXPECT_EQ(Refusal(), "T191");
    EXPECT_EQ(s->m_nProcessSlot[0], -1);
    EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);

    Item(kMaterial, 7);
    Bag(20, kMaterial, 3);
    Drop(0, 21847, drop);
    EXPECT_EQ(Refusal(), "");
    EXPECT_EQ(s->m_nProcessSlot[0], 0);
    EXPECT_EQ(s->m_WorkRecordA.wItemId, 400);
    EXPECT_EQ(s->m_nWorkMaterialItem, kMaterial);
    EXPECT_EQ(s->m_nWorkMaterialCount, 3);
    EXPECT_EQ(Mark(0), 2);

    const struct {
        int slot;
        const char* refusal;
    } seconds[] = {
        {1, "T347"},  // the same item id
        {3, "T347"},  // another kind
        {4, "T347"},  // option groups 11 and 25 differ in their tens
        {2, ""},      // 11 and 15 agree in their tens
    };
    for (const auto& c : seconds) {
        SCOPED_TRACE(c.slot);
        Drop(c.slot, 21849, drop);
        EXPECT_EQ(Refusal(), c.refusal);
        EXPECT_EQ(s->m_nProcessSlot[1], *c.refusal == '\0' ? c.slot : -1);
    }
    // A new target with the same id as the second item is refused.
    Bag(5, 401);
    Drop(5, 21847, drop);
    EXPECT_EQ(Refusal(), "T347");
    EXPECT_EQ(s->m_nProcessSlot[0], 0);
}

TEST_F(ItemWorkDropTest, TheSocketAndOptionWorkTakeTheirTargetsAndMaterials) {
    Kind(500, 9);
    g_Mount[0].nItemId = 500;
    g_Mount[0].byOptionSlots = 3;
    ItemInstance& full = Bag(0, 500);
    const int16_t socket = 1;
    for (int k = 0; k < 3; ++k) std::memcpy(full.byOptionId + 2 * k, &socket, sizeof(socket));
    ItemInstance& open = Bag(1, 500);
    std::memcpy(open.byOptionId, &socket, sizeof(socket));
    Kind(518, 518);
    Bag(2, 518);
    Kind(600, 20);
    ItemInstance& three = Bag(3, 600);
    three.byOptionId[0] = 4;
    three.byOptionId[1] = 5;
    three.byOptionId[2] = 6;
    ItemInstance& two = Bag(4, 600);
    two.byOptionId[0] = 68;
    two.byOptionId[1] = 5;
    Kind(34, 34);
    Kind(33, 33);
    Bag(5, 34);
    Bag(6, 33);
    const auto sockets = &JFieldSceneAB::OnSocketSlotDrop;
    const auto options = &JFieldSceneAB::OnOptionSlotDrop;
    const struct {
        int slot, grid;
        int (JFieldSceneAB::*handler)(int);
        const char* refusal;
        int kept_a, kept_b;
    } cases[] = {
        {2, 13112, sockets, "", -1, -1},      // a material before any target ends the drag
        {0, 13111, sockets, "T839", -1, -1},  // every socket filled
        {1, 13111, sockets, "", 1, -1},
        {2, 13112, sockets, "", 1, 2},
        {3, 13111, options, "T839", 1, 2},  // three options set
        {4, 13111, options, "", 4, 2},
        {5, 13112, options, "T1249", 4, 2},  // the strict material on option 68
        {6, 13112, options, "", 4, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot * 100000 + c.grid);
        EXPECT_EQ(Drop(c.slot, c.grid, c.handler), 1);
        EXPECT_EQ(Refusal(), c.refusal);
        EXPECT_EQ(s->m_nProcessSlot[0], c.kept_a);
        EXPECT_EQ(s->m_nProcessSlot[1], c.kept_b);
        EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
    }
    EXPECT_EQ(s->m_WorkRecordA.byOptionId[0], 68);
    EXPECT_EQ(Mark(4), 2);
    EXPECT_EQ(Mark(1), 0) << "the previous target is unmarked";
}

TEST_F(ItemWorkDropTest, ABusyWorkOrAPendingResultOnlyEndsTheDrag) {
    Item(kMaterial, 7);
    Bag(20, kMaterial, 3);
    Kind(400, 5, 11);
    Bag(0, 400);
    for (int busy : {0, 1}) {
        SCOPED_TRACE(busy);
        s->m_bItemWorkBusy = busy;
        s->m_dwProcessStart = busy != 0 ? 0 : 1234;
        Drop(0, 21847, &JFieldSceneAB::OnCursorDropOnWindow);
        EXPECT_EQ(s->m_nProcessSlot[0], -1);
        EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
    }
    // A drag from another container, or a press instead of a release, is no drop either.
    s->m_bItemWorkBusy = 0;
    s->m_dwProcessStart = 0;
    Cursor().m_nDragKind = 2;
    Cursor().m_nDragSlot = 0;
    s->OnCursorDropOnWindow(21847);
    EXPECT_EQ(s->m_nProcessSlot[0], -1);
    Cursor().m_nDragKind = 1;
    static_cast<SGridBox*>(s->ControlById(21847))->m_nLastAction = kGridLeftDown;
    s->OnCursorDropOnWindow(21847);
    EXPECT_EQ(s->m_nProcessSlot[0], -1);
}

}  // namespace
}  // namespace control_events_test
