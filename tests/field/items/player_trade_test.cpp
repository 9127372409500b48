// The player trade's own offer: a bag slot added once, the eleventh refused without a message, the
// lock and its two-second settling before the final acceptance, a locked offer taking nothing,
// the money, and the kind-71 guard across nations.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "item_window_fixture.h"
#include "ui/sgrid_box.h"

namespace item_test {
namespace {

// Plays one side of a trade and reads the state back from the frames it sends: a change to the
// offer goes out as one full 240-byte snapshot, not as a difference. In it the item slots start at
// 212, the money is at 224, the lock at 232, the final acceptance at 233 and the partner's id at
// 234. The tests add items, lock, let the clock run and accept, in the order the code demands. The
// partner's side is imitated by setting checkbox 9741. Reading the frames also empties the queue,
// so a later check sees new ones alone.
constexpr int kPartner = 77;

class PlayerTradeTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        s->m_pTradeWnd = Window(9729);
        Window(29585);
        grid = Grid(9733);
        for (int id : {9739, 9741, 9742}) Button(id);
        Text(9735);
        partner = Human(kPartner);
        // The partner's id goes into this global and is expected back at byte 234 of an offer.
        g_sPendingPranId = kPartner;
        // Slot entries are signed bytes where -1 means free. Zero would name bag slot 0, so the
        // list must be filled with 0xFF and not cleared.
        std::memset(g_PendingTrade + 212, 0xFF, 12);
        for (int slot = 0; slot < 12; ++slot) Bag(slot, 50 + slot);
    }
    // The offers that went out, in order.
    std::vector<test_support::PeerFrame> Offers() {
        // Type and size are checked here, so an unexpected frame fails whichever test collects it.
        std::vector<test_support::PeerFrame> offers;
        for (const test_support::PeerFrame& frame : Sent()) {
            EXPECT_EQ(frame.type, 0x3017);
            EXPECT_EQ(frame.size, 240);
            offers.push_back(frame);
        }
        return offers;
    }
    // The byte comes back as 0 to 255, which is why slot entries are cast to int8_t before they
    // are compared with -1.
    static int Byte(const test_support::PeerFrame& f, int nOffset) { return f.plain.at(nOffset); }
    bool Checked(int nId) { return static_cast<SButton*>(s->ControlById(nId))->m_bSelected != 0; }

    SGridBox* grid = nullptr;
    field_core_test::HostileHuman* partner = nullptr;
};

TEST_F(PlayerTradeTest, ASlotIsAddedOnceAndTheEleventhAddsMarksAndSendsNothing) {
    s->AddItemToTrade(4);
    s->AddItemToTrade(4);
    std::vector<test_support::PeerFrame> offers = Offers();
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(static_cast<int8_t>(Byte(offers[0], 212)), 4);
    EXPECT_EQ(static_cast<int8_t>(Byte(offers[0], 213)), -1);
    EXPECT_EQ(Byte(offers[0], 234), kPartner) << "the partner goes with the offer";
    EXPECT_NE(grid->GetIconAt(0, 0), nullptr);

    // Slot 4 is already in, so slots 0 to 9 add nine entries and send nine frames. That brings the
    // offer to ten, and slot 11 is the eleventh.
    for (int slot = 0; slot < 10; ++slot) s->AddItemToTrade(slot);
    EXPECT_EQ(Offers().size(), 9u) << "slot 4 was already in the offer";
    s->AddItemToTrade(11);
    EXPECT_TRUE(Offers().empty());
    // Slot 11 is column 1, row 2 of a page five places wide: 2 * 5 + 1.
    EXPECT_EQ(static_cast<SListBoxIconItem*>(pages[0]->GetIconAt(1, 2)), nullptr) << "slot 11 has no icon";
}

TEST_F(PlayerTradeTest, TheFinalButtonWaitsTwoSecondsAfterTheLockAndALockedOfferTakesNothing) {
    s->AcceptTrade();
    EXPECT_EQ(Notice(), "T46");
    s->ToggleTradeLock();
    ASSERT_EQ(Byte(Offers().at(0), 232), 1);
    EXPECT_TRUE(Checked(9742));
    s->AddItemToTrade(0);
    EXPECT_TRUE(Offers().empty()) << "a locked offer takes no item";

    ForgetNotice();
    // No time has passed since the lock, yet the notice is about the partner, so the partner's
    // lock is checked before the two seconds are.
    s->AcceptTrade();
    EXPECT_EQ(Notice(), "T47") << "the partner has not locked";
    static_cast<SButton*>(s->ControlById(9741))->SetSelected(1);
    // 1999 ms is still too early and one more is enough: the limit of 2000 is inclusive.
    Advance(1999);
    ForgetNotice();
    s->AcceptTrade();
    EXPECT_EQ(Notice(), "T934");
    EXPECT_TRUE(Offers().empty());
    Advance(1);
    s->AcceptTrade();
    std::vector<test_support::PeerFrame> offers = Offers();
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(Byte(offers[0], 233), 1);
    EXPECT_EQ(static_cast<SButton*>(s->ControlById(9739))->m_bEnabled, 0);
}

TEST_F(PlayerTradeTest, UnlockingAndTheMoneySendTheOfferWithTheLockClear) {
    s->ToggleTradeLock();
    s->ToggleTradeLock();
    std::vector<test_support::PeerFrame> offers = Offers();
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(Byte(offers[1], 232), 0);
    EXPECT_FALSE(Checked(9741)) << "unlocking clears the partner's box too";

    Record().llMoney = 5000;
    s->AskTradeMoney();
    ASSERT_TRUE(DialogOpen());
    Confirm("6000");
    EXPECT_TRUE(Offers().empty()) << "more than the money";
    // The dialog is not opened again, so the refused 6000 must have left it open for another
    // entry.
    Confirm("2500");
    offers = Offers();
    ASSERT_EQ(offers.size(), 1u);
    int64_t money = 0;
    std::memcpy(&money, offers[0].plain.data() + 224, sizeof(money));
    EXPECT_EQ(money, 2500);
    EXPECT_EQ(std::string(static_cast<SText*>(s->ControlById(9735))->GetText()), "2,500");
}

TEST_F(PlayerTradeTest, AKind71ItemIsRefusedAcrossNationsOnTheSideWithoutOne) {
    Usable(60, 71);
    Bag(0, 60);
    s->AddItemToTrade(0);
    s->ToggleTradeLock();
    static_cast<SButton*>(s->ControlById(9741))->SetSelected(1);
    // Drops the frames of the added item and the lock, so that the checks below see the acceptance
    // alone.
    Offers();
    Advance(2000);
    own->m_cNation = 0;
    partner->m_cNation = 2;
    s->AcceptTrade();
    EXPECT_EQ(Notice(), "T1966");
    EXPECT_TRUE(Offers().empty());
    // Nations 1 and 2 differ and the trade still goes through; what blocks it is the 0 of a side
    // without a nation.
    own->m_cNation = 1;
    s->AcceptTrade();
    EXPECT_EQ(Offers().size(), 1u) << "both sides have a nation";
}

}  // namespace
}  // namespace item_test
