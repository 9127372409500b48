// The Pran's equipment places: drops, what refuses them, and taking an item off into the Pran's
// bag by a double click.
#include <gtest/gtest.h>

#include "item_fixture.h"
#include "ui/sgrid_box.h"

namespace item_test {
namespace {

class PranPlaceTest : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        for (int place = 1; place <= 5; ++place)
            places[place] = AddControl(new SGridBox(1, 1, 0, 0, 47, 47), 15136 + place);
        Item(40, 1001);
        Pran().Equip[2].wItemId = 40;
        Pran().BagPage[0].wItemId = 41;  // the first page of the Pran's bag is usable
    }
    PranRecord& Pran() { return g_pObjectManager->m_PranRecord; }
    int Click(int nPlace, int nAction) {
        places[nPlace]->m_nLastAction = nAction;
        return s->ClickPranEquipmentPlace(nPlace);
    }
    SGridBox* places[6] = {};
};

TEST_F(PranPlaceTest, ADropSendsTheMoveAndMoneyOnlyEndsTheDrag) {
    Item(32, 1001);
    Bag(8, 32);
    Drag(1, 8);
    EXPECT_EQ(Click(3, kGridLeftUp), 1);
    ExpectOne(0x340F, Move(5, 3, 1, 8));
    EXPECT_FALSE(Dragging());

    Drag(10, 0);
    Click(3, kGridLeftUp);
    EXPECT_FALSE(Dragging());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Notice(), blank);
}

TEST_F(PranPlaceTest, OtherWorkRefusesDropsAndTakingOff) {
    Item(32, 1001);
    Bag(8, 32);
    const struct {
        const char* name;
        int action;
        const char* notice;
    } cases[] = {
        {"a drop", kGridLeftUp, "T1014"},
        {"a double click", kGridDoubleClick, "T1014"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ForgetNotice();
        s->m_nProcessSlot[1] = 4;  // the processing window holds a work item
        if (c.action == kGridLeftUp) Drag(1, 8);
        EXPECT_EQ(Click(2, c.action), 1);
        EXPECT_EQ(Notice(), c.notice);
        s->m_nProcessSlot[1] = -1;
        Cursor().StopDragging();
    }
    EXPECT_TRUE(Sent().empty());

    // The restraint state refuses before anything else; a place outside 1..7 ends the drag.
    s->m_bActionLockBuff = 1;
    Click(2, kGridDoubleClick);
    EXPECT_EQ(Notice(), "T2130");
    s->m_bActionLockBuff = 0;
    Drag(1, 8);
    EXPECT_EQ(s->ClickPranEquipmentPlace(8), 1);
    EXPECT_FALSE(Dragging());
}

TEST_F(PranPlaceTest, ADoubleClickTakesTheItemOffUnlessThePranBagIsFull) {
    Pran().Bag[0].wItemId = 32;
    Click(2, kGridDoubleClick);
    ExpectOne(0x340F, Move(6, 1, 5, 2));

    for (int slot = 0; slot < 20; ++slot) Pran().Bag[slot].wItemId = 32;
    ForgetNotice();
    Click(2, kGridDoubleClick);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Notice(), blank);
}

}  // namespace
}  // namespace item_test
