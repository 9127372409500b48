// Item moves between the grids: which moves are worth sending, drops that merge, move or exchange,
// equipping by a double click, the refusals, and the hot-key bars; the requests are read by the
// scripted peer on loopback.
#include <gtest/gtest.h>

#include <cstring>

#include "base/login_state.h"
#include "field/messages/item_cells.h"
#include "frame/event_translator.h"
#include "frame/veyl_app.h"
#include "item_grids_fixture.h"
#include "ui/hotkey_rows.h"

namespace control_events_test {
namespace {

class ItemMoveTest : public ItemGridTest {
protected:
    void SetUp() override {
        ItemGridTest::SetUp();
        // Past the item pacing of the first second.
        Advance(5000);
    }
    void TearDown() override {
        if (g_pEventTranslator != nullptr) g_pEventTranslator->m_nModifier = kModifierNone;
        ItemGridTest::TearDown();
    }
    // The check of a move request from source to destination.
    int Check(int nDestContainer, int nDestSlot, int nSourceContainer, int nSourceSlot) {
        std::vector<uint8_t> msg(20, 0);
        const uint16_t words[] = {static_cast<uint16_t>(nDestContainer), static_cast<uint16_t>(nDestSlot),
                                  static_cast<uint16_t>(nSourceContainer),
                                  static_cast<uint16_t>(nSourceSlot)};
        std::memcpy(msg.data() + 12, words, sizeof(words));
        return s->CanCombineItemSlots(reinterpret_cast<const char*>(msg.data()));
    }
    void Hold(int nModifier) { g_pEventTranslator->m_nModifier = nModifier; }
    // A press on a bag cell while the window is shown: the window's call it makes (or none), the
    // notice (or none), and never a drag.
    void Press(int nWindow, int nSlot, const char* szCall, const char* szNotice) {
        s->calls.clear();
        ForgetNotice();
        SPanel* window = Window(nWindow);
        Click(29588, nSlot, kGridLeftDown);
        EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
        EXPECT_EQ(s->calls.empty() ? std::string() : s->calls.back(), szCall != nullptr ? szCall : "");
        EXPECT_EQ(Notice(), szNotice != nullptr ? szNotice : blank);
        window->Show(0);
    }
};

TEST_F(ItemMoveTest, OnlyMovesThatChangeSomethingAreSent) {
    Item(20, 5);
    Item(21, 7);
    Item(22, 9).byNoRefine = 1;
    Item(23, 1019);
    Item(24, 1005);
    Record().Equip[5].wItemId = 20;
    Record().Bag[0].wItemId = 21;
    for (int slot : {2, 3}) {
        Record().Bag[slot].wItemId = 22;
        Record().Bag[slot].byOptionId[0] = 4;
    }
    Record().Bag[5].wItemId = 23;
    Record().Bag[6].wItemId = 24;
    struct Case {
        int dc, ds, sc, ss;
        int result;
    };
    const Case cases[] = {
        {1, 4, 1, 4, 1},  // onto itself
        {9, 0, 1, 0, 0},  // a container the client does not keep goes unchecked
        {1, 0, 0, 5, 1},  // a weapon onto a bag item it cannot swap with
        {1, 1, 0, 5, 0},  // onto an empty bag slot
        {1, 3, 1, 2, 1},  // two identical unstacked items
        {1, 6, 1, 5, 0},  // the mount item while the bag still has room
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dc << "." << c.ds << " <- " << c.sc << "." << c.ss);
        EXPECT_EQ(Check(c.dc, c.ds, c.sc, c.ss), c.result);
    }
    Record().Bag[3].byOptionId[0] = 5;
    EXPECT_EQ(Check(1, 3, 1, 2), 0);
    // A full bag refuses to swap the mount item out.
    for (int slot = 0; slot < 80; ++slot)
        if (Record().Bag[slot].wItemId == 0) Record().Bag[slot].wItemId = 21;
    EXPECT_EQ(Check(1, 6, 1, 5), 1);
    EXPECT_EQ(Notice(), "T998");
}

TEST_F(ItemMoveTest, ADropOnTheBagMergesStacksThatFitElseMoves) {
    Item(30, 1).sStackKind = 1;
    const struct {
        int count;
        uint16_t type;
    } cases[] = {{156, 0x3032}, {157, 0x340F}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        Bag(2, 30, 100);
        Bag(7, 30, c.count);
        DragInBag(2, 7);
        if (c.type == 0x3032)
            ExpectOne(0x3032, Body(20).At<int32_t>(12, 2).At<int32_t>(16, 7));
        else
            ExpectOne(0x340F, Move(1, 7, 1, 2));
        EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
    }
    // A drop on the slot it came from sends nothing.
    DragInBag(2, 2);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ItemMoveTest, ADoubleClickEquipsIntoTheSlotOfTheKind) {
    Item(40, 1019);
    Item(41, 102);
    Item(42, 1005);
    Item(43, 10);
    Item(44, 3);
    Item(45, 4);
    Record().Equip[7].wItemId = 44;
    Bag(0, 40);
    Bag(1, 41);
    Bag(2, 42);
    Bag(3, 43);
    Click(29588, 0, kGridDoubleClick);
    EXPECT_EQ(Notice(), "T1811");
    Click(29588, 1, kGridDoubleClick);
    EXPECT_EQ(Notice(), "T1812");
    EXPECT_TRUE(Sent().empty());
    Click(29588, 2, kGridDoubleClick);
    ExpectOne(0x340F, Move(0, 6, 1, 2));
    EXPECT_NE(s->m_dwLastEquipTime, 0u);
    Record().Equip[6].wItemId = 40;
    Advance(2000);
    Click(29588, 1, kGridDoubleClick);
    ExpectOne(0x340F, Move(0, 15, 1, 1));
    s->m_nSlot10Block = 1;
    ForgetNotice();
    Click(29588, 3, kGridDoubleClick);
    EXPECT_EQ(Notice(), "T2039");
    s->m_nSlot10Block = 0;
    Advance(2000);
    Click(29588, 3, kGridDoubleClick);
    ExpectOne(0x340F, Move(0, 10, 1, 3));
}

TEST_F(ItemMoveTest, TheGridsRefuseWhileLockedOrTrading) {
    Item(30, 1);
    Bag(0, 30);
    s->m_bActionLockBuff = 1;
    Click(29588, 0, kGridLeftDown);
    EXPECT_EQ(Notice(), "T2130");
    EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
    s->m_bActionLockBuff = 0;
    Click(29588, 0, kGridLeftDown);
    EXPECT_EQ(Cursor().m_nDragKind, 1);
    Window(9809);
    Click(29588, 1, kGridLeftUp);
    EXPECT_EQ(Notice(), "T2289");
    EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
    // Cells past a page end the drag, whatever their number.
    s->ControlById(9809)->Show(0);
    for (int cell : {20, 127, 128}) {
        Click(29588, 0, kGridLeftDown);
        Click(29588, cell, kGridLeftUp);
        EXPECT_EQ(Cursor().m_nDragKind, kDragNothing) << cell;
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ItemMoveTest, ShiftSplitsAStackThroughTheAmountDialog) {
    s->m_pAmountDlg = Window(8321, false);
    s->m_pAmountControls[0] = Text(8322);
    s->m_pAmountControls[1] = Text(8323);
    s->m_pAmountControls[2] = Text(8327);
    s->m_pAmountControls[3] = Edit(8324);
    s->m_pAmountControls[4] = Button(8336);
    Item(30, 1).sStackKind = 1;
    g_ItemList[30].sMaxStack = 50;
    const struct {
        int count;
        int bound;
    } cases[] = {{80, 49}, {9, 8}};
    Hold(kModifierShift);
    for (const auto& c : cases) {
        Bag(4, 30, c.count);
        Click(29588, 4, kGridLeftDown);
        EXPECT_EQ(s->m_AmountDialog.nPurpose, 0x3033);
        EXPECT_EQ(s->m_AmountDialog.nMaximum, c.bound);
        EXPECT_EQ(s->m_AmountDialog.nArg1, 4);
        EXPECT_EQ(s->m_AmountDialog.nArg2, 1);
        EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
        s->m_AmountDialog = {};
    }
    // A single item is not split.
    Bag(4, 30, 1);
    Click(29588, 4, kGridLeftDown);
    EXPECT_EQ(s->m_AmountDialog.nPurpose, 0);
}

TEST_F(ItemMoveTest, CtrlLinksTheItemIntoTheChat) {
    Item(30, 1);
    Bag(7, 30);
    Hold(kModifierCtrl);
    Click(29589 - 1, 7, kGridLeftDown);
    const std::vector<test_support::PeerFrame> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x202D);
    EXPECT_EQ(sent[0].plain[12], 1);
    EXPECT_EQ(sent[0].plain[13], 7);
    EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
}

TEST_F(ItemMoveTest, TheHotKeyBarsTakeItemsSkillsAndEachOthersCells) {
    Item(30, 1);
    Bag(9, 30);
    Cells(8334, 8, 1);
    SGridBox* second = Cells(8335, 8, 1);
    const struct {
        int kind, slot;
        bool sent;
        Body body;
    } drops[] = {
        {kDragSlotRow, 5761, false, HotKey(0, 0, 0)},
        {kDragSlotRow, 5760, true, HotKey(10, 2, 5760)},
        {1, 9, true, HotKey(10, 6, 30)},
        {kDragRowIcon, 3, true, HotKey(10, 4, 3)},
    };
    for (const auto& d : drops) {
        SCOPED_TRACE(testing::Message() << d.kind << " " << d.slot);
        Cursor().StartDrag(d.kind, d.slot, nullptr, "");
        Click(8335, 2, kGridLeftUp);
        if (d.sent)
            ExpectOne(0x301E, d.body);
        else
            EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
    }
    // Cell 3 of the first bar onto cell 2 of the second: the source slot takes the destination's
    // word first, then the destination the dragged one.
    const uint32_t dragged = (77u << 4) | 2u;
    const uint32_t held = (55u << 4) | 6u;
    std::memcpy(&Record().SkillPreset[0][0] + 4 * 3, &dragged, 4);
    std::memcpy(&Record().SkillPreset[0][0] + 4 * 10, &held, 4);
    dynamic_cast<SGridBox*>(s->ControlById(8334))->AddIconAt(new SListBoxHotKeyItem(3, kHotKeyBarCell), 3, 0);
    Click(8334, 3, kGridLeftDown);
    EXPECT_EQ(Cursor().m_nDragKind, kDragGridCell);
    Click(8335, 2, kGridLeftUp);
    const std::vector<test_support::PeerFrame> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Body(), HotKey(3, 6, 55).Bytes());
    EXPECT_EQ(sent[1].Body(), HotKey(10, 2, 77).Bytes());
    // A right click uses the slot.
    second->m_nLastAction = kGridRightUp;
    s->OnControlEvent(8335, 5);
    EXPECT_EQ(s->calls.back(), "ActivateQuickSlot(13)");
}

TEST_F(ItemMoveTest, TheDescriptionGridAndTheStorageSendTheirOwnRequests) {
    Item(30, 1);
    Bag(12, 30);
    Window(11953);
    Cells(11960, 5, 1);
    // Only its trading page takes items; any other page ends the drag.
    s->m_nWnd11953Mode = 2;
    Click(29588, 12, kGridLeftDown);
    Click(11960, 2, kGridLeftUp);
    EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
    EXPECT_TRUE(Sent().empty());
    s->m_nWnd11953Mode = 5;
    Click(29588, 12, kGridLeftDown);
    Click(11960, 2, kGridLeftUp);
    std::vector<test_support::PeerFrame> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x2C51);
    EXPECT_EQ(sent[0].sender_id, 0);
    EXPECT_EQ(sent[0].Body(),
              Body(24).At<uint8_t>(12, 7).At<uint8_t>(13, 1).At<int16_t>(16, 2).At<int16_t>(18, 12).Bytes());
    // Back into the bag: the cell's item comes out by the same request the other way round, with
    // the own id as sender.
    Cursor().StartDrag(22, 3, nullptr, "");
    Click(29588, 14, kGridLeftUp);
    EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x2C51);
    EXPECT_EQ(sent[0].sender_id, OwnCharacterId);
    EXPECT_EQ(sent[0].Body(),
              Body(24).At<uint8_t>(12, 1).At<uint8_t>(13, 7).At<int16_t>(16, 14).At<int16_t>(18, 3).Bytes());
    // Storage: a right press on a companion item asks for it; a drop moves into the storage slot.
    for (int id : {9220, 9221, 9222, 9223}) Cells(id, 5, 4);
    Item(31, 733).nLevel = 1;
    g_pObjectManager->m_Storage[23].wItemId = 31;
    Click(9221, 3, kGridRightDown);
    ExpectOne(0x3F2F, Body(24).At<uint8_t>(12, 5).At<uint8_t>(16, 23).At<int16_t>(18, 2));
    Click(29588, 12, kGridLeftDown);
    Click(9220, 4, kGridLeftUp);
    ExpectOne(0x340F, Move(2, 4, 1, 12));
}

// A press on a bag item while the shop setup, the trade or the repair window is open hands the item
// to that window instead of dragging it; a repair item waits for the next press.
TEST_F(ItemMoveTest, APressedBagItemGoesToTheOpenWindowThatTakesIt) {
    Item(30, 1);
    Item(31, 71);
    Item(32, 1).byMoveValue = 1;
    Item(33, 50);
    Item(34, 2).byNoRefine = 1;
    Item(35, 706);
    for (int id : {30, 31, 32, 33, 34, 35}) Bag(id - 30, id);
    const struct {
        int window, slot;
        const char* call;
        const char* notice;
    } presses[] = {
        {9809, 0, "AddItemToSaleList(0)", nullptr},
        {9809, 1, nullptr, "T1937"},
        {9809, 2, nullptr, "T1537"},
        {9729, 1, "AddItemToTrade(1)", nullptr},
        {29600, 0, "AddItemToRepairList(1,0)", nullptr},
        {29600, 3, nullptr, nullptr},
        {29600, 4, nullptr, nullptr},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(testing::Message() << p.window << " slot " << p.slot);
        Press(p.window, p.slot, p.call, p.notice);
    }
    // A right click on the repair item: the notice and the wait; the next press asks about that item.
    s->calls.clear();
    Click(29588, 5, kGridRightUp);
    EXPECT_EQ(Notice(), "T366");
    EXPECT_EQ(s->m_nPendingRepairSlot, 5);
    Click(29588, 0, kGridLeftDown);
    ASSERT_FALSE(s->calls.empty());
    EXPECT_EQ(s->calls.back(), "AskRepairItem(1,0,0)");
    EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
    s->m_nPendingRepairSlot = -1;
    EXPECT_TRUE(Sent().empty());
}

// The shop setup and the trade pass over an item that may not be sold; the trade keeps kind-71
// items out while the partner has a nation and the own character has none.
TEST_F(ItemMoveTest, TheOffersPassOverUnsellableItemsAndGuardKind71) {
    Item(30, 1).byField393 = 1;
    Item(31, 71);
    Bag(0, 30);
    Bag(1, 31);
    field_core_test::HostileHuman* partner = Human(77);
    g_sPendingPranId = 77;
    const struct {
        int window, slot, ownNation, partnerNation;
        const char* call;
        const char* notice;
    } presses[] = {
        {9809, 0, 1, 1, nullptr, nullptr},
        {9729, 0, 1, 1, nullptr, nullptr},
        {9729, 1, 0, 2, nullptr, "T1966"},
        {9729, 1, 1, 2, "AddItemToTrade(1)", nullptr},
        {9729, 1, 0, 0, "AddItemToTrade(1)", nullptr},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(testing::Message() << p.window << " slot " << p.slot << " nations " << p.ownNation << "/"
                                        << p.partnerNation);
        own->m_cNation = static_cast<int8_t>(p.ownNation);
        partner->m_cNation = static_cast<int8_t>(p.partnerNation);
        Press(p.window, p.slot, p.call, p.notice);
    }
    // Without the partner in view nothing guards the item.
    own->m_cNation = 0;
    g_sPendingPranId = 78;
    Press(9729, 1, "AddItemToTrade(1)", nullptr);
    g_sPendingPranId = 0;
    EXPECT_TRUE(Sent().empty());
}

// A mount skill item on the war server is refused while a second-list buff or a kind-41 bag item
// stands against it; elsewhere it is used.
TEST_F(ItemMoveTest, AMountSkillItemOnTheWarServerWaitsForItsBuffAndItems) {
    Item(50, 0).nLevel = 6169;
    Item(51, 41);
    Skill(900).nBuffAbility[0] = 356;
    Bag(0, 50);
    const int saved = CurrentChannelIndex;
    struct Case {
        int channel;
        bool buff, item;
        const char* notice;
    };
    const Case cases[] = {
        {15, true, false, "T1905"},
        {15, false, true, "T1905"},
        {15, false, false, nullptr},
        {14, true, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "channel " << c.channel << " buff " << c.buff << " item " << c.item);
        CurrentChannelIndex = c.channel;
        Record().sBuff2[3] = static_cast<int16_t>(c.buff ? 900 : 0);
        if (c.item)
            Bag(39, 51);
        else
            Bag(39, 0);
        s->calls.clear();
        ForgetNotice();
        Click(29588, 0, kGridRightUp);
        EXPECT_EQ(Notice(), c.notice != nullptr ? c.notice : blank);
        EXPECT_EQ(s->calls.empty(), c.notice != nullptr);
    }
    // A buff in the first list does not count.
    CurrentChannelIndex = 15;
    Record().sBuff2[3] = 0;
    Bag(39, 0);
    Record().sBuff1[0] = 900;
    ForgetNotice();
    Click(29588, 0, kGridRightUp);
    EXPECT_EQ(Notice(), blank);
    Record().sBuff1[0] = 0;
    CurrentChannelIndex = saved;
}

// A drop onto the bag, storage or Pran bag is refused, ending the drag, while an item waits in a
// work window: the processing slots and window 13233 (1014), window 26113 (2077) and the type
// change window (2078).
TEST_F(ItemMoveTest, ADropWaitsWhileAWorkWindowHoldsAnItem) {
    Item(30, 1);
    Bag(0, 30);
    Cells(9220, 5, 4);
    const struct {
        int32_t JFieldSceneAB::*field;
        const char* notice;
    } works[] = {
        {nullptr, "T1014"},
        {&JFieldSceneAB::m_nWnd13233Work, "T1014"},
        {&JFieldSceneAB::m_nWnd26113Work, "T2077"},
        {&JFieldSceneAB::m_nTypeChangeSlot, "T2078"},
    };
    for (const auto& w : works) {
        SCOPED_TRACE(w.notice);
        if (w.field != nullptr)
            s->*w.field = 4;
        else
            s->m_nProcessSlot[2] = 4;
        for (int grid : {29588, 9220}) {
            ForgetNotice();
            Click(29588, 0, kGridLeftDown);
            Click(grid, 6, kGridLeftUp);
            EXPECT_EQ(Notice(), w.notice) << grid;
            EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
        }
        if (w.field != nullptr)
            s->*w.field = -1;
        else
            s->m_nProcessSlot[2] = -1;
    }
    EXPECT_TRUE(Sent().empty());
    DragInBag(0, 6);
    ExpectOne(0x340F, Move(1, 6, 1, 0));
}

// Equipping waits too while a mail attachment or the tool that opened window 13233 holds a slot.
TEST_F(ItemMoveTest, EquippingWaitsForAttachmentsAndTheWorkTool) {
    Item(42, 1005);
    Bag(2, 42);
    s->m_MailComposeSlots[3] = 9;
    Click(29588, 2, kGridDoubleClick);
    EXPECT_EQ(Notice(), "T1501");
    s->m_MailComposeSlots[3] = 255;
    s->m_nItemWorkBagSlot = 9;
    Click(29588, 2, kGridDoubleClick);
    EXPECT_EQ(Notice(), "T1509");
    s->m_nItemWorkBagSlot = -1;
    EXPECT_TRUE(Sent().empty());
    Click(29588, 2, kGridDoubleClick);
    ExpectOne(0x340F, Move(0, 6, 1, 2));
}

// A mount item goes on only when the shield and ammunition slots hold no item (0 and -1 both mark a
// slot empty) and the own character does not ride; a fallen character shows no mount.
TEST_F(ItemMoveTest, AMountItemIsHeldBackOnlyByWornItemsAndARidingCharacter) {
    Item(40, 1019);
    Item(44, 3);
    Item(45, 4);
    Bag(0, 40);
    const struct {
        uint16_t seven, ammunition;
        int hp, mount;
        const char* notice;
    } cases[] = {
        {44, 0, 100, -1, "T1811"},        {0xFFFF, 0, 100, -1, nullptr}, {0, 0xFFFF, 100, -1, nullptr},
        {0, 45, 100, -1, "T1860"},        {0, 0, 100, 0, "T1862"},       {0, 0, 0, 0, nullptr},
        {30000, 30000, 100, -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.seven << " " << c.ammunition << " hp " << c.hp << " mount " << c.mount);
        Record().Equip[7].wItemId = c.seven;
        Record().Equip[15].wItemId = c.ammunition;
        own->m_nHP = c.hp;
        own->m_sMountIndex = static_cast<int16_t>(c.mount);
        ForgetNotice();
        Advance(2000);
        Click(29588, 0, kGridDoubleClick);
        if (c.notice != nullptr) {
            EXPECT_EQ(Notice(), c.notice);
            EXPECT_TRUE(Sent().empty());
        } else {
            ExpectOne(0x340F, Move(0, 6, 1, 0));
        }
    }
    own->m_nHP = 100;
    own->m_sMountIndex = -1;
}

// A right click on a kind-203 item makes it wait, under its own cursor, for the item it is applied
// to: the next press on an item that takes it starts the timed action and keeps that item as the
// target, the cursor turning normal again; a press on one that does not ends the wait with 289. A
// repair item's wait shows the repair cursor.
TEST_F(ItemMoveTest, AKind203ItemWaitsForTheItemItIsAppliedTo) {
    HCURSOR saved[kCursorCount];
    std::memcpy(saved, g_hCursors, sizeof(saved));
    for (int k = 0; k < kCursorCount; ++k) g_hCursors[k] = reinterpret_cast<HCURSOR>(0x1000 + k);
    Item(30, 203);
    Item(31, 1);
    Item(32, 1);
    Bag(5, 30);
    Bag(6, 31);
    Record().Bag[6].byOptionId[0] = 39;
    Record().Bag[6].byOptionValue[0] = 1;
    Bag(7, 32);
    Click(29588, 5, kGridRightUp);
    EXPECT_EQ(Notice(), "T292");
    EXPECT_EQ(s->m_nIdentifyValues[0], 5);
    EXPECT_EQ(s->m_hCursor, g_hCursors[2]);
    s->calls.clear();
    Click(29588, 6, kGridLeftDown);
    ASSERT_EQ(s->calls.size(), 1u);
    EXPECT_EQ(s->calls[0], "StartTimedAction(203,5000,1,31)");
    EXPECT_EQ(s->m_nIdentifyValues[0], 5);
    EXPECT_EQ(s->m_nIdentifyValues[1], 6);
    EXPECT_EQ(s->m_hCursor, g_hCursors[0]);
    EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
    s->m_nIdentifyValues[1] = -1;
    s->calls.clear();
    ForgetNotice();
    Click(29588, 7, kGridLeftDown);
    EXPECT_EQ(Notice(), "T289");
    EXPECT_EQ(s->m_nIdentifyValues[0], -1);
    EXPECT_EQ(s->m_nIdentifyValues[1], -1);
    EXPECT_TRUE(s->calls.empty());
    EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
    // With the wait over, a press picks the item up.
    Click(29588, 7, kGridLeftDown);
    EXPECT_EQ(Cursor().m_nDragKind, 1);
    Cursor().StopDragging();
    // The Pran bag's items take it alike, as items of their own container.
    ItemInstance* pranBag = g_pObjectManager->m_PranRecord.Bag;
    pranBag[2] = Record().Bag[6];
    item_cells::PutItemCell(Cells(15143, 5, 4), 2, 0, pranBag, 2, 1);
    s->m_nIdentifyValues[0] = 5;
    Click(15143, 2, kGridLeftDown);
    ASSERT_EQ(s->calls.size(), 1u);
    EXPECT_EQ(s->calls[0], "StartTimedAction(203,5000,6,31)");
    EXPECT_EQ(s->m_nIdentifyValues[1], 2);
    EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
    // A repair item waits alike, under the repair cursor.
    Item(33, 707);
    Bag(8, 33);
    Click(29588, 8, kGridRightUp);
    EXPECT_EQ(s->m_nPendingRepairSlot, 8);
    EXPECT_EQ(s->m_hCursor, g_hCursors[6]);
    s->m_nPendingRepairSlot = -1;
    std::memcpy(g_hCursors, saved, sizeof(saved));
    EXPECT_TRUE(Sent().empty());
}

// The Pran bag holds back a bag item that may not leave the bag, or one that would swap with such
// an item, but moves its own items freely; while the character moves along a path or lies in a
// state that keeps items still, a drop only adds row 1437 and the drag stays.
TEST_F(ItemMoveTest, ThePranBagHoldsBackOnlyItemsThatStayInTheBag) {
    Cells(15143, 5, 4);
    Item(30, 1).byMoveValue = 1;
    Item(31, 1);
    Bag(0, 30);
    Bag(1, 31);
    PranRecord& pran = g_pObjectManager->m_PranRecord;
    pran.Bag[3].wItemId = 30;
    pran.Bag[9].wItemId = 30;
    const struct {
        int kind, slot, cell;
        bool sent;
    } drops[] = {
        {6, 3, 8, true},   // the Pran bag's own item
        {1, 0, 8, false},  // a bag item that stays in the bag
        {1, 1, 9, false},  // onto one that stays in the bag
        {1, 1, 8, true},
    };
    for (const auto& d : drops) {
        SCOPED_TRACE(testing::Message() << d.kind << "." << d.slot << " -> " << d.cell);
        ForgetNotice();
        Cursor().StartDrag(d.kind, d.slot, nullptr, "");
        Click(15143, d.cell, kGridLeftUp);
        if (d.sent) {
            ExpectOne(0x340F, Move(6, d.cell, d.kind, d.slot));
        } else {
            EXPECT_EQ(Notice(), "T1537");
            EXPECT_TRUE(Sent().empty());
        }
        EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
    }
    for (int motion : {0, 3, 25}) {
        SCOPED_TRACE(motion);
        s->m_wPathMoving = motion == 0 ? 1 : 0;
        own->m_nMotion = motion;
        Cursor().StartDrag(1, 1, nullptr, "");
        Click(15143, 8, kGridLeftUp);
        EXPECT_EQ(LastRow(), "T1437");
        EXPECT_EQ(Cursor().m_nDragKind, 1);
        Cursor().StopDragging();
        system_list->Clear();
    }
    s->m_wPathMoving = 0;
    own->m_nMotion = 0;
    EXPECT_TRUE(Sent().empty());
}

// A quest scroll asks with the quest's preview beside the box; the box's purpose is the kind and
// it keeps the slot. A quest index outside the table opens nothing.
TEST_F(ItemMoveTest, AQuestScrollAsksWithItsQuestPreview) {
    Item(40, 711).nLevel = 12;
    Item(41, 711).nLevel = 7168;
    Bag(6, 40);
    Bag(7, 41);
    SPanel* preview = Window(12401, false);
    box->Show(0);
    Click(29588, 7, kGridRightUp);
    EXPECT_EQ(box->m_bVisible, 0);
    Click(29588, 6, kGridRightUp);
    EXPECT_EQ(box->m_bVisible, 1);
    EXPECT_EQ(box->m_nPurpose, 711);
    EXPECT_EQ(box->m_nValue, 6);
    EXPECT_EQ(preview->m_bVisible, 1);
    EXPECT_TRUE(s->calls.empty()) << "the scroll is not used before the answer";
}

// A move that touches the fishing rod ends the running fishing prompt (0x3063 with -1) before the
// move is judged; with no prompt running only the cast wait is dropped.
TEST_F(ItemMoveTest, AMoveOfTheFishingRodEndsTheFishingPrompt) {
    Item(50, 1019);
    Bag(4, 50);
    s->m_dwFishRecastWait = 1234;
    Check(0, 6, 1, 4);
    ExpectOne(0x3063, Body(16).At<int32_t>(12, -1));
    EXPECT_EQ(s->m_dwFishRecastWait, 0u);
    s->m_bFishCastCursor = 1;
    Check(0, 6, 1, 4);
    EXPECT_EQ(s->m_bFishCastCursor, 0);
    EXPECT_TRUE(Sent().empty());
}

// Skills that may not stand on a bar: a passive one is refused with its notice, and none is taken
// while the own character is busy.
TEST_F(ItemMoveTest, TheBarsRefusePassiveSkillsAndABusyCharacter) {
    Cells(8334, 8, 1);
    Cells(25364, 3, 1);
    g_SkillData[700].nPassiveAbility[0] = 5;
    Cursor().StartDrag(kDragSlotRow, 700, nullptr, "");
    Click(8334, 1, kGridLeftUp);
    EXPECT_EQ(Notice(), "T880");
    EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
    ForgetNotice();
    Cursor().StartDrag(kDragSlotRow, 700, nullptr, "");
    Click(25364, 1, kGridLeftUp);
    EXPECT_EQ(Notice(), "T880");
    g_SkillData[700].nPassiveAbility[0] = 0;
    EXPECT_TRUE(Sent().empty());
    s->m_pMyHuman->m_bBusy = 1;
    Cursor().StartDrag(kDragSlotRow, 700, nullptr, "");
    Click(8334, 1, kGridLeftUp);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
    s->m_pMyHuman->m_bBusy = 0;
}

}  // namespace
}  // namespace control_events_test
