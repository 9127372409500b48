// The equipment places: drops under the weapon and ammunition rules, the sources a drop accepts,
// and taking an item off by a double click.
#include <gtest/gtest.h>

#include "item_fixture.h"
#include "ui/sgrid_box.h"

namespace item_test {
namespace {

// Plays drops and double clicks on the equipment places and checks the notice, the drag and the
// request sent. Click stores the action in the place's grid and then calls the scene's handler,
// which reads it from there. The drop rules weigh the weapon in place 6 against the ammunition in
// place 15. Move names the target first and the source second, with 0 for the equipment and 1 for
// the bag: Move(0, 6, 1, 4) brings bag slot 4 to place 6.
class EquipmentTest : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        // The array index is the place itself; entries 0 and 1 stay null, so Click must not be
        // used on them.
        for (int place = 2; place <= 15; ++place)
            places[place] = AddControl(new SGridBox(1, 1, 0, 0, 47, 47), 8706 + place);
    }
    int Click(int nPlace, int nAction) {
        places[nPlace]->m_nLastAction = nAction;
        return s->OnEquipmentSlot(nPlace);
    }
    SGridBox* places[16] = {};
};

TEST_F(EquipmentTest, DropsFollowTheWeaponAndAmmunitionRules) {
    Item(30, 102);
    Item(31, 1019);
    Item(32, 1001);
    Item(33, 7);
    Bag(4, 30);
    const struct {
        const char* name;
        int item, place, weapon, ammunition;
        const char* notice;
    } cases[] = {
        {"bait without a rod", 30, 15, 0, 0, "T1812"},
        {"bait beside another weapon", 30, 15, 32, 0, "T1812"},
        {"a rod with arrows worn", 31, 6, 0, 33, "T1860"},
        {"a weapon beside bait", 32, 6, 0, 30, "T1864"},
        {"kind 7 beside a rod", 33, 15, 31, 0, "T1813"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a notice left by the case before could pass for this one's.
        ForgetNotice();
        Bag(4, c.item);
        Record().Equip[6].wItemId = static_cast<uint16_t>(c.weapon);
        Record().Equip[15].wItemId = static_cast<uint16_t>(c.ammunition);
        Drag(1, 4);
        // A refused drop still returns 1 and ends the drag.
        EXPECT_EQ(Click(c.place, kGridLeftUp), 1);
        EXPECT_EQ(Notice(), c.notice);
        EXPECT_FALSE(Dragging());
    }
    EXPECT_TRUE(Sent().empty());

    // A living rider takes up no rod.
    own->m_nHP = 10;
    // Mount index 0 is a real mount; only -1 means on foot, so it is put back before the next
    // drops.
    own->m_sMountIndex = 0;
    Record().Equip[6].wItemId = 0;
    Record().Equip[15].wItemId = 0;
    ForgetNotice();
    Bag(4, 31);
    Drag(1, 4);
    Click(6, kGridLeftUp);
    EXPECT_EQ(Notice(), "T1862");
    EXPECT_FALSE(Dragging());
    EXPECT_TRUE(Sent().empty());
    own->m_sMountIndex = -1;

    // Places the server marks empty with -1 hold nothing: a rod goes on.
    Record().Equip[7].wItemId = 0xFFFF;
    Record().Equip[15].wItemId = 0xFFFF;
    ForgetNotice();
    Bag(4, 31);
    Drag(1, 4);
    Click(6, kGridLeftUp);
    EXPECT_EQ(Notice(), blank);
    ExpectOne(0x340F, Move(0, 6, 1, 4));
    Record().Equip[7].wItemId = 0;

    // Bait beside a rod goes on.
    Record().Equip[6].wItemId = 31;
    Record().Equip[15].wItemId = 0;
    Bag(4, 30);
    Drag(1, 4);
    Click(15, kGridLeftUp);
    ExpectOne(0x340F, Move(0, 15, 1, 4));
}

TEST_F(EquipmentTest, AWeaponDropSendsTheMoveAndAPranBagDropNothing) {
    Item(32, 1001);
    Bag(8, 32);
    Drag(1, 8);
    Click(6, kGridLeftUp);
    ExpectOne(0x340F, Move(0, 6, 1, 8));
    EXPECT_FALSE(Dragging());
    EXPECT_EQ(s->m_dwLastEquipTime, now);

    g_pObjectManager->m_PranRecord.Bag[2].wItemId = 32;
    // Container 6 is the pran's bag; unlike a refused drop, this one leaves the drag going.
    Drag(6, 2);
    Click(6, kGridLeftUp);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Dragging());
}

TEST_F(EquipmentTest, ADoubleClickTakesTheItemOffIntoTheFirstFreeBagSlot) {
    Item(32, 1001);
    Item(10, 1);
    // Slot 0 is taken, so the item goes to slot 1.
    Bag(0, 10);
    // An empty place does nothing, also one marked empty with -1.
    Click(6, kGridDoubleClick);
    Record().Equip[7].wItemId = 0xFFFF;
    Click(7, kGridDoubleClick);
    EXPECT_TRUE(Sent().empty());
    Record().Equip[6].wItemId = 32;
    Click(6, kGridDoubleClick);
    ExpectOne(0x340F, Move(1, 1, 0, 6));
    // With the bag full nothing is sent.
    for (int slot = 0; slot < 80; ++slot) Bag(slot, 10);
    Click(6, kGridDoubleClick);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Notice(), blank);
}

TEST_F(EquipmentTest, EventsAndLocksRefuseAndPlacesOutsideEndTheDrag) {
    // Phase 0 already counts as a running event; -1 means none.
    s->m_cEventPhase[1] = 0;
    EXPECT_EQ(Click(6, kGridDoubleClick), 1);
    EXPECT_EQ(Notice(), "T1011");
    s->m_cEventPhase[1] = -1;
    Drag(1, 3);
    // Called directly, because the array ends at place 15.
    EXPECT_EQ(s->OnEquipmentSlot(16), 1);
    EXPECT_FALSE(Dragging());
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace item_test
