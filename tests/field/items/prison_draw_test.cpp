// The prison reward draw: the reel filled with distinct prize ids (and left partly empty when the
// table holds too few), a full bag sending nothing, the draw and keep requests, and the buttons
// after the fourth draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "data/battle_tables.h"
#include "item_fixture.h"
#include "support/fakes.h"
#include "ui/slist_box.h"
#include "ui/text_rows.h"

namespace item_test {
namespace {

// Builds the draw window with its seven controls and a strip of twenty images, then plays the
// server's side by handing answer frames to the scene. One path checks the fill of the
// fifteen-place reel under scripted random numbers; the other goes from opening through four draws
// to keeping the prize. The scene remembers the fields of the last answer, and the keep request
// returns them. Sent() empties the queue, so it is called wherever earlier frames would disturb
// the next check.
class PrisonDrawTest : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        window = Window(26548, false);
        s->m_pWnd26548 = window;
        // Places 0 to 2 are texts, 3 to 6 are buttons. Shown() takes these places and not the
        // control ids, so 5 means 26560.
        const int ids[7] = {26549, 26550, 26551, 26558, 26559, 26560, 26561};
        for (int k = 0; k < 7; ++k)
            s->m_pWnd26548Controls[k] = k < 3 ? static_cast<SControl*>(Text(ids[k])) : Button(ids[k]);
        reel = AddControl(new SListBox(-1, 20, 5, 0, 0, 190, 28, 0, 6, 1, 0, 0, -1, -1), 26552);
        for (int r = 0; r < 20; ++r)
            reel->AddItem(new SListBoxImageItem(0, "", 0xFFFFFFFF, 0, 0, 28, 28, 0, 0, 1, 0));
        s->m_pWnd26548Strip = reel;
        Sent();
    }
    void TearDown() override {
        std::memset(g_PrisonReward, 0, sizeof(g_PrisonReward));
        ItemTest::TearDown();
    }
    void Prizes(int n) {
        // Gives the first n records the ids 500, 501 and so on, and the rest 0. With n = 10 there
        // are ten prizes, 500 to 509.
        for (int k = 0; k < 20; ++k)
            g_PrisonReward[k].sItemId = static_cast<int16_t>(k < n ? 500 + k % n : 0);
    }
    bool Shown(int place) { return s->m_pWnd26548Controls[place]->m_bVisible != 0; }

    SControl* window = nullptr;
    SListBox* reel = nullptr;
};

TEST_F(PrisonDrawTest, TheReelTakesFifteenDistinctIdsOrStopsWhenTheTableRunsShort) {
    s->m_nPrisonRewardId = 999;
    // With 16 prizes the reward and 14 of them fill the 15 places; with 10 there are 1 + 10 = 11.
    // The second round reuses the same reel, so a count of 11 also shows that the old ids are
    // cleared before the fill.
    for (int distinct : {16, 10}) {
        Prizes(distinct);
        // The reward's position, then every record against every position, so the fill can finish.
        std::vector<int> script = {0};
        // The script holds 1 + 20 * 15 * 2 = 601 numbers.
        for (int record = 0; record < 20; ++record) {
            for (int position = 0; position < 15; ++position) {
                script.push_back(record);
                script.push_back(position);
            }
        }
        test_support::ScriptedRand rand(script);
        s->FillPrisonReel();
        const std::set<int> ids(s->m_nPrisonReel, s->m_nPrisonReel + 15);
        const auto filled =
            std::count_if(s->m_nPrisonReel, s->m_nPrisonReel + 15, [](int id) { return id != 0; });
        EXPECT_EQ(static_cast<size_t>(filled), distinct == 16 ? 15u : 11u) << distinct;
        EXPECT_TRUE(ids.count(999)) << "the reward is on the reel";
        // Empty places all hold 0, which the set counts once: 11 filled places give 12 different
        // values.
        EXPECT_EQ(ids.size(), static_cast<size_t>(filled) + (filled < 15 ? 1 : 0)) << "no id twice";
    }
}

TEST_F(PrisonDrawTest, AFullBagDrawsNothing) {
    for (ItemInstance& item : Record().Bag) item.wItemId = 3;
    s->OpenPrisonDraw();
    // Opening sends a frame of its own, which must be taken away before the check that the draw
    // sends none.
    Sent();
    s->StartPrisonDraw();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PrisonDrawTest, TheDrawAndTheKeepCarryTheServersAnswer) {
    Prizes(16);
    s->OpenPrisonDraw();
    const auto opened = Sent();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].type, 0x3010);
    EXPECT_EQ(opened[0].plain[12], 37);
    EXPECT_TRUE(Shown(5));

    s->StartPrisonDraw();
    ExpectOne(0x2033, Body(20).At<int32_t>(12, 0).At<int32_t>(16, 0));
    for (int draw = 1; draw <= 4; ++draw) {
        std::vector<uint8_t> answer(28, 0);
        const uint16_t size = 28, type = 0x2033;
        std::memcpy(answer.data(), &size, 2);
        std::memcpy(answer.data() + 6, &type, 2);
        // The draw's number comes first. Prize 512 is among the ids 500 to 515 set up by
        // Prizes(16).
        const int32_t fields[4] = {draw, 77, 512, 3};
        std::memcpy(answer.data() + 12, fields, sizeof(fields));
        // The answer is copied into a buffer of the full message size, so the handler gets room
        // beyond the 28 bytes.
        std::vector<char> copy(MAX_MESSAGE_SIZE, 0);
        std::memcpy(copy.data(), answer.data(), answer.size());
        s->OnPacketItemWindowTimer(copy.data());
        EXPECT_NE(s->m_ItemRoulette.dwStart, 0u);
        // Called directly in place of waiting for the started reel to come to rest.
        s->ShowPrisonDrawResult();
        EXPECT_EQ(Shown(3), draw < 4) << draw;
        EXPECT_EQ(Shown(6), draw < 4);
        EXPECT_EQ(Shown(4), draw == 4) << "after the fourth draw only the final keep";
        EXPECT_FALSE(Shown(5));
    }
    Sent();
    s->KeepPrisonReward();
    const auto kept = Sent();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].type, 0x2034);
    // The keep repeats the four fields of the last answer, with 4 as the number of the draw. The
    // second frame follows it, and the window ends up hidden.
    EXPECT_EQ(
        kept[0].Body(),
        Body(28).At<int32_t>(12, 4).At<int32_t>(16, 77).At<int32_t>(20, 512).At<int32_t>(24, 3).Bytes());
    EXPECT_EQ(kept[1].type, 0x3048);
    EXPECT_FALSE(window->m_bVisible);
}

}  // namespace
}  // namespace item_test
