// The auction window's own list: six auctions a page and the forward button that needs a seventh,
// the claim of expired auctions on the server's clock, and the second tab refused by edition.
#include <gtest/gtest.h>

#include <cstring>

#include "base/edition.h"
#include "base/world_entry.h"
#include "data/trade_entries.h"
#include "message_box_purposes_fixture.h"
#include "platform/system/system.h"

namespace control_events_test {
namespace {

class AuctionListTest : public PurposeTest {
protected:
    void SetUp() override {
        PurposeTest::SetUp();
        own = List(17256);
        Grid(17266);
        Text(17257);
        Text(17268);
        for (int k = 0; k < 3; ++k) {
            s->m_pAuctionTabs[k] = Button(17156 + k);
            s->m_pAuctionPages[k] = Window(17159 + k, k == 0);
        }
        saved_offset = ServerClockOffset;
        platform::SetWallClockSource([this] { return local; });
    }
    void TearDown() override {
        platform::SetWallClockSource({});
        ServerClockOffset = saved_offset;
        PurposeTest::TearDown();
    }
    void OnAuction(int k, int32_t end) {
        AuctionEntry& entry = s->m_AuctionArea.Entries[k];
        const int16_t state = 1;
        std::memcpy(&entry.nField0, &state, sizeof(state));
        entry.nEndTime = end;
        entry.Item.wItemId = 40;
    }

    SListBox* own = nullptr;
    int64_t local = 1800000000;
    int32_t saved_offset = 0;
};

TEST_F(AuctionListTest, SixAuctionsAPageAndTheForwardButtonNeedsASeventh) {
    Item(40, 5);
    for (int k = 0; k < 6; ++k) OnAuction(k * 2, static_cast<int32_t>(local + 7200));
    s->RefreshAuctionList(0);
    EXPECT_EQ(own->m_sCount, 6);
    s->OnControlEvent(17259, 0);
    EXPECT_EQ(s->m_nAuctionListPage, 0) << "six auctions fill one page";
    OnAuction(11, static_cast<int32_t>(local + 7200));
    s->OnControlEvent(17259, 0);
    EXPECT_EQ(s->m_nAuctionListPage, 1);
    EXPECT_EQ(own->m_sCount, 1);
    EXPECT_STREQ(dynamic_cast<SText*>(s->ControlById(17257))->GetText(), "2");
    s->OnControlEvent(17258, 0);
    EXPECT_EQ(own->m_sCount, 6);
}

TEST_F(AuctionListTest, ExpiredAuctionsAreClaimedOnTheServersClock) {
    // The server's clock is an hour ahead of the local one: an end time 10 s past on the server is
    // an hour in the local future, and is claimed all the same.
    ServerClockOffset = 3600;
    OnAuction(2, static_cast<int32_t>(local + 3600 - 10));
    OnAuction(5, static_cast<int32_t>(local + 3600 + 10));
    s->ClaimExpiredAuctions(1234);
    ExpectOne(0x2449, Body(16).At<int32_t>(12, 2));
    // Claimed again at every pass until the server changes its state.
    s->ClaimExpiredAuctions(1300);
    ExpectOne(0x2449, Body(16).At<int32_t>(12, 2));
}

TEST_F(AuctionListTest, TheSecondTabIsRefusedInSomeEditions) {
    g_nEdition = 3;
    s->SelectAuctionWindowTab(1);
    EXPECT_EQ(Notice(), "T1507");
    EXPECT_TRUE(s->m_pAuctionPages[0]->m_bVisible);
    EXPECT_FALSE(s->m_pAuctionPages[1]->m_bVisible);
    g_nEdition = 5;
    Window(17153);
    s->m_pInventoryWnd = Window(29585, false);
    s->SelectAuctionWindowTab(1);
    EXPECT_FALSE(s->m_pAuctionPages[0]->m_bVisible);
    EXPECT_TRUE(s->m_pAuctionPages[1]->m_bVisible);
    EXPECT_TRUE(s->IsControlShown(29585)) << "the bag docks beside the window";
}

}  // namespace
}  // namespace control_events_test
