// The title list's pages and rows (kind-1 titles hidden until a bit is set, the featured title
// first on the obtained tab's first page and not again later) and the title points with the effect
// a rise plays.
#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/startup_records.h"
#include "data/title_records.h"
#include "field/messages/item_fixture.h"
#include "ui/navigation_rows.h"
#include "ui/slist_box.h"

namespace field_social_test {
namespace {

using field_messages_test::ItemTest;

// Checks the title list that RefreshTitleList builds for a tab and page, and the title points that
// a server answer updates. Title fills the static records, Bits sets the player's level bits, and
// Rows reads the list back, giving -1, -1 for an empty row. Server messages are assembled byte by
// byte and passed to Deliver, after which the list or the points are read again. The title records
// and settings are globals, so TearDown clears them for the next test.
class TitleWindowTest : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        list = AddControl(new SListBox(-1, 128, 4, 0, 0, 289, 340, 0, 6, 1, 0, 0, -1, -1), 22449);
        AddText(22455);
        AddText(29626);
        AddText(29627);
        AddControl(NewPanel(), 29621)->Show(0);
        AddText(29622);
        std::memset(Record().TitleBits, 0, sizeof(Record().TitleBits));
        // With -1 there is no featured title, so a test that needs one sets it itself.
        world->m_sLastTitle = -1;
        // Whatever was sent during the set-up is thrown away, so a test sees its own messages
        // alone.
        sink->Drain();
    }
    void TearDown() override {
        std::memset(g_TitleLevel, 0, sizeof(g_TitleLevel));
        g_TCC = TCCSettings{};
        ItemTest::TearDown();
    }
    static void Title(int k, int tab, int kind = 0) {
        g_TitleLevel[k][0].byField48 = static_cast<uint8_t>(tab);
        g_TitleLevel[k][0].byField0 = static_cast<uint8_t>(kind);
    }
    void Bits(int k, int bits) {
        uint8_t& byte = Record().TitleBits[k / 2];
        // Two titles share a byte, the even one in the low four bits and the odd one in the high
        // four. Bits(3, 0b0101) puts 0x50 into byte 1 and leaves title 2's half as it was.
        byte = static_cast<uint8_t>((byte & ~(0x0F << (4 * (k % 2)))) | (bits << (4 * (k % 2))));
    }
    // (title, level) of each row.
    std::vector<std::pair<int, int>> Rows() {
        std::vector<std::pair<int, int>> rows;
        for (int i = 0; i < list->m_sCount; ++i) {
            auto* row = dynamic_cast<SListBoxTitleListItem*>(list->GetItem(i));
            if (row != nullptr) rows.emplace_back(row->m_sTitle, row->m_cLevel);
        }
        return rows;
    }
    void PointsAnswer(int32_t a, int32_t b, int32_t c) {
        // A 12-byte header and three four-byte values make 24. The size is stored at offset 0 and
        // the type at offset 6.
        std::vector<uint8_t> msg(24, 0);
        const uint16_t size = 24, type = 0x30A5;
        std::memcpy(msg.data(), &size, 2);
        std::memcpy(msg.data() + 6, &type, 2);
        std::memcpy(msg.data() + 12, &a, 4);
        std::memcpy(msg.data() + 16, &b, 4);
        std::memcpy(msg.data() + 20, &c, 4);
        Deliver(msg);
    }

    SListBox* list = nullptr;
};

TEST_F(TitleWindowTest, TwelveTitlesMakeAPageAndMinusTwoShowsTheLast) {
    struct Case {
        // Pages count from 0 while the text counts from 1. With 24 titles page 5 is pulled back to
        // the second and last. With 25 the third page holds one title and three empty rows, and no
        // titles at all still make one page of four empty rows.
        int titles, page;
        const char* text;
        size_t rows;
    } cases[] = {
        {24, 0, "1/2", 12}, {24, 5, "2/2", 12}, {25, 0, "1/3", 12}, {25, -2, "3/3", 4}, {0, 0, "1/1", 4}};
    for (const Case& c : cases) {
        std::memset(g_TitleLevel, 0, sizeof(g_TitleLevel));
        for (int k = 1; k <= c.titles; ++k) Title(k, 2);
        world->RefreshTitleList(2, c.page, 1);
        EXPECT_EQ(TextOf(22455), c.text) << c.titles << " titles, page " << c.page;
        EXPECT_EQ(Rows().size(), c.rows) << "fewer than four rows are filled up with empty ones";
    }
    EXPECT_EQ(world->RefreshTitleList(9, 0, 1), 0);
}

TEST_F(TitleWindowTest, AKindOneTitleIsListedOnlyOnceABitIsSet) {
    // Title 3 is of kind 1 and has no bits yet, so title 4 leads the tab; title 5 lies on another
    // tab and must not appear in either list.
    Title(3, 1, 1);
    Title(4, 1, 0);
    Title(5, 2, 0);
    world->RefreshTitleList(1, 0, 1);
    EXPECT_THAT(Rows(), testing::ElementsAre(std::pair(4, 0), std::pair(-1, -1), std::pair(-1, -1),
                                             std::pair(-1, -1)));
    // Bits 0 and 2 are set with a gap between them. On this tab the level is the highest set bit,
    // 2, where counting the unbroken run would give 0.
    Bits(3, 0b0101);
    world->RefreshTitleList(1, 0, 1);
    EXPECT_EQ(Rows()[0], std::pair(3, 2)) << "its highest level bit";
}

TEST_F(TitleWindowTest, TheFeaturedTitleLeadsTheFirstPageOfObtainedTitlesOnly) {
    for (int k = 1; k <= 14; ++k) Bits(k, 1);
    Bits(2, 0b0111);
    // Bits 0, 1 and 3 are set: the featured row shows level 3, the highest bit, while the run from
    // bit 0 would end at 1.
    Bits(9, 0b1011);
    world->m_sLastTitle = 9;
    world->RefreshTitleList(7, 0, 1);
    std::vector<std::pair<int, int>> rows = Rows();
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0], std::pair(9, 3));
    EXPECT_EQ(rows[2], std::pair(2, 2)) << "the unbroken run from bit 0";
    // Title 9 is taken out of its usual place, so the page runs 9, 1 to 8, then 10 to 12, and the
    // second page goes on with 13.
    EXPECT_EQ(rows[11], std::pair(12, 0));
    EXPECT_EQ(TextOf(22455), "1/2");

    world->RefreshTitleList(7, 1, 1);
    EXPECT_THAT(Rows(), testing::ElementsAre(std::pair(13, 0), std::pair(14, 0), std::pair(-1, -1),
                                             std::pair(-1, -1)));
}

TEST_F(TitleWindowTest, AGainedTitleAndNewTitleBitsShowAtOnceInTheOpenList) {
    // The list has to be drawn once before the messages arrive, as they redraw the tab and page
    // last shown.
    world->RefreshTitleList(7, 0, 1);
    ASSERT_EQ(Rows()[0], std::pair(-1, -1));
    std::vector<uint8_t> gained(20, 0);
    const uint16_t size = 20, type = 0x107D;
    const int32_t title = 6, level = 0;
    std::memcpy(gained.data(), &size, 2);
    std::memcpy(gained.data() + 6, &type, 2);
    std::memcpy(gained.data() + 12, &title, 4);
    std::memcpy(gained.data() + 16, &level, 4);
    Deliver(gained);
    EXPECT_EQ(Rows()[0], std::pair(6, 0)) << "the list is drawn again on the same tab and page";

    std::vector<uint8_t> flags(12 + 128, 0);
    const uint16_t flagsSize = 140, flagsType = 0x1086;
    std::memcpy(flags.data(), &flagsSize, 2);
    std::memcpy(flags.data() + 6, &flagsType, 2);
    // Title 8 has the low half of byte 4, and its bit 0 means level 0. The 128 bytes replace the
    // stored bits, so title 6, gained above but 0 here, leaves the list.
    flags[12 + 4] = 0x01;  // title 8 obtained
    Deliver(flags);
    EXPECT_EQ(Rows()[0], std::pair(8, 0));
}

TEST_F(TitleWindowTest, ARiseOfTheTotalPlaysTheEffectOnlyFromAStoredTotal) {
    Record().cClass = 13;
    g_TCC.byTitlePointsPerSlot = 5;
    std::snprintf(StrDefTable[2322], kStrDefLength, "rank %%d");
    // The third value is the total. This answer just stores 5, and the next one raises it to 6,
    // which is the rise that plays the effect.
    PointsAnswer(1, 2, 5);
    EXPECT_FALSE(HasEffect(*own, 11)) << "from 0 to 5";
    EXPECT_EQ(TextOf(29626), "rank 2");
    PointsAnswer(1, 2, 6);
    EXPECT_TRUE(HasEffect(*own, 11));
    EXPECT_EQ(world->m_nTitlePoints[2], 6);
}

TEST_F(TitleWindowTest, AnExchangeNeedsPointsAndTheThirdTierAsksForThem) {
    world->m_nTitlePoints[0] = 0;
    EXPECT_EQ(world->OnTitlePointsButton(29624), 0);
    EXPECT_EQ(Notice(), "T2341");
    world->m_nTitlePoints[0] = 3;
    EXPECT_EQ(world->OnTitlePointsButton(29625), 1);
    // Class 12 is refused while 23 goes through below, so the class must be changed before the
    // points are requested.
    Record().cClass = 12;
    EXPECT_EQ(world->ShowTitlePoints(), 0);
    Record().cClass = 23;
    world->RequestTitlePoints();
    std::vector<int> actions;
    for (const test_support::PeerFrame& frame : sink->Drain()) {
        if (frame.type == 0x30A5) actions.push_back(frame.plain[12]);
    }
    // The 3 comes from button 29625 and the 0 from RequestTitlePoints. The button pressed without
    // points and the refused class 12 sent nothing of this type.
    EXPECT_THAT(actions, testing::ElementsAre(3, 0));
}

}  // namespace
}  // namespace field_social_test
