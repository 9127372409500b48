// The timed action's progress window on a scripted clock: its bar and seconds caption, the marks
// -1 and -2, and the request each type sends on the first frame after its time.
#include "base/edition.h"
#include "frame/object_manager.h"
#include "hud_fixture.h"

namespace hud_test {
namespace {

// These tests set the timed action's fields by hand and then call UpdateActionProgressBar with
// chosen times, so no real time passes. Start plays the part of the code that opens an action, and
// BarWidth, Caption and Pending read back what the update left. Once the time is over, the
// scripted peer's frames show which request went out. Sent yields just the frames that arrived
// since it was last read, which lets one test run several actions in turn.
class TimedActionTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        s->m_pProgressWnd = Panel(8337);
        const int ids[7] = {8338, 8339, 8316, 8343, 8341, 8344, 8342};
        // Place 3 is the caption and place 4 the bar, the two that BarWidth and Caption read. The
        // cast gives both arms of the conditional a common pointer type. The panels start 180
        // wide, which is the full bar.
        for (int k = 0; k < 7; ++k)
            s->m_pProgressControls[k] =
                k == 3 ? static_cast<SControl*>(Text(ids[k])) : Panel(ids[k], 180, 12);
    }
    // The start must not be 0, because Pending takes 0 to mean that no action runs. A length of -1
    // stands for an action without end.
    void Start(int type, int32_t length, DWORD start, int a = 0, int b = 0) {
        s->m_nTimedActionType = type;
        s->m_nTimedActionLength = length;
        s->m_dwTimedActionStart = start;
        s->m_nTimedActionValues[0] = a;
        s->m_nTimedActionValues[1] = b;
        s->m_pProgressWnd->Show(1);
    }
    int BarWidth() const { return s->m_pProgressControls[4]->m_sW; }
    std::string Caption() { return TextOf(s->m_pProgressControls[3]); }
    bool Pending() const { return s->m_dwTimedActionStart != 0 && s->m_pProgressWnd->m_bVisible != 0; }
    // The one request sent, checked for its type and size.
    test_support::PeerFrame One(uint16_t type, uint16_t size) {
        const auto sent = Sent();
        EXPECT_EQ(sent.size(), 1u);
        // EXPECT_EQ does not leave the function, and ASSERT_EQ cannot be used in one that returns
        // a value, so an empty frame is returned before sent[0] is touched.
        if (sent.empty()) return {};
        EXPECT_EQ(sent[0].type, type);
        EXPECT_EQ(sent[0].size, size);
        return sent[0];
    }
};

TEST_F(TimedActionTest, TheBarShrinksAndTheSecondsRoundUp) {
    // The doubled percent sign leaves "%d s" in the table, the format into which the caption puts
    // its seconds.
    std::snprintf(StrDefTable[169], kStrDefLength, "%%d s");
    Start(13182, 5000, 1000);
    s->UpdateActionProgressBar(1000);
    EXPECT_EQ(BarWidth(), 180);
    // The caption shows the whole seconds left plus one: 5000 ms gives 5 + 1 = 6, and 1500 ms
    // gives 1 + 1 = 2.
    EXPECT_EQ(Caption(), "6 s");
    s->UpdateActionProgressBar(4500);  // 1500 ms left
    // The width follows the time left: 180 * 1500 / 5000 = 54.
    EXPECT_EQ(BarWidth(), 54);
    EXPECT_EQ(Caption(), "2 s");
    s->UpdateActionProgressBar(6000);  // exactly its length: not yet over
    EXPECT_TRUE(Pending());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(TimedActionTest, AnActionWithoutEndStaysFullAndNeverCompletes) {
    Start(13182, -1, 1000);
    // The last time lies close to the top of the DWORD range, so even a huge elapsed time must not
    // end the action.
    for (DWORD t : {1000u, 50000u, 0xFFFFFFF0u}) {
        s->UpdateActionProgressBar(t);
        EXPECT_EQ(BarWidth(), 180);
        EXPECT_EQ(Caption(), " ");
    }
    EXPECT_TRUE(Pending());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(TimedActionTest, CraftingSendsTheEntrysItemAndTheAmountAndCloses) {
    g_pObjectManager->m_CraftList[3].wItemId = 1234;
    s->m_nCraftListIndex = 3;
    s->m_nCraftAmount = 2;
    Start(13182, 5000, 1000, 1234);
    // The action started at 1000 and lasts 5000, so 6001 is the first millisecond past its end.
    s->UpdateActionProgressBar(6001);
    const auto frame = One(0x302B, 24);
    EXPECT_EQ(At<int32_t>(frame, 12), 1234);
    EXPECT_EQ(At<int32_t>(frame, 16), 2);
    EXPECT_EQ(At<int32_t>(frame, 20), 0);
    EXPECT_FALSE(Pending());
    EXPECT_EQ(s->m_pProgressWnd->m_bVisible, 0);
}

TEST_F(TimedActionTest, AnOutOfRangeEntrySendsNothingAndStillCloses) {
    for (int index : {-1, 72}) {
        s->m_nCraftListIndex = index;
        Start(13182, 5000, 1000);
        s->UpdateActionProgressBar(6001);
        EXPECT_TRUE(Sent().empty());
        EXPECT_FALSE(Pending());
    }
}

TEST_F(TimedActionTest, TheSecondItemWorkWaitsForAChosenRowWithBarAndCaptionAtZero) {
    std::snprintf(StrDefTable[169], kStrDefLength, "%%d s");
    SListBox* rows = List(26129);
    s->m_nItemWork26113Kind = 2;
    s->m_nWnd26113Work = 77;
    Start(26119, 3000, 1000);
    s->UpdateActionProgressBar(4001);
    // The time is over by 1 ms, yet the action stays open because no row is selected. The time
    // left is held at 0, and the caption then shows 0 without the usual extra second.
    EXPECT_TRUE(Pending());
    EXPECT_EQ(BarWidth(), 0);
    EXPECT_EQ(Caption(), "0 s");
    EXPECT_TRUE(Sent().empty());
    // Choosing a row is all that was missing, so the next update sends the request and closes the
    // window.
    rows->m_nSelection = 1;
    s->UpdateActionProgressBar(4100);
    const auto frame = One(0x302B, 24);
    EXPECT_EQ(At<int32_t>(frame, 12), 77);
    EXPECT_EQ(At<int32_t>(frame, 16), 2);
    EXPECT_EQ(At<int32_t>(frame, 20), 3);
    EXPECT_FALSE(Pending());
}

TEST_F(TimedActionTest, AnOptionChangeSendsItsCodeAndTheFirstMaterialSlot) {
    Item(900, 727).nLevel = 19;  // a material of sub-value 19
    Record().Bag[6].wItemId = 900;
    s->m_nWorkItemSlot = 12;
    // Codes 17 and 18 take a material of any sub-value outside the editions that grade them.
    const struct {
        int edition;
        int type;
        int code;
        int slot;
    } cases[] = {{0, 26906, 19, 6}, {2, 26525, 17, 6}, {1, 26525, 17, -1}};
    // The only material has sub-value 19. Code 19 matches it in edition 0, and code 17 accepts it
    // in edition 2. Edition 1 demands a matching sub-value for code 17, so the request still goes
    // out but carries -1 as its material slot.
    for (const auto& c : cases) {
        g_nEdition = c.edition;
        Start(c.type, 3000, 1000);
        s->UpdateActionProgressBar(4001);
        const auto frame = One(0x302D, 28);
        EXPECT_EQ(At<int32_t>(frame, 12), c.code);
        EXPECT_EQ(At<int32_t>(frame, 16), 12);
        EXPECT_EQ(At<int32_t>(frame, 24), -1);
        EXPECT_EQ(At<int32_t>(frame, 20), c.slot) << c.edition << " " << c.code;
    }
}

TEST_F(TimedActionTest, EachTypeSendsItsRequest) {
    s->m_nIdentifyValues[0] = 8;
    s->m_nIdentifyValues[1] = 9;
    s->m_nWnd14942Value = 31;
    s->m_nRecipeSlot = 5;
    s->m_bEventReviveReady = 0;
    const struct {
        int type;
        uint16_t msg;
        uint16_t size;
        int32_t at12;
        int32_t at16;
        int32_t at20;
    } cases[] = {
        {12317, 0x301D, 24, 1, 17, 0},  {13215, 0x301D, 24, 1, 5, 0}, {203, 0x2001, 24, 8, 9, 1},
        {4849, 0x3029, 16, 4849, 0, 0}, {12342, 0x3036, 24, 1, 0, 0}, {8, 0x3003, 12, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Each action gets the values 1 and 17, but not every type sends them: 13215 replaces the
        // second with the recipe slot 5, 203 sends the identify values 8 and 9, and 4849 sends its
        // own type number.
        Start(c.type, 3000, 1000, 1, 17);
        s->UpdateActionProgressBar(4001);
        const auto frame = One(c.msg, c.size);
        // A 12-byte frame ends before offset 12, so fields are compared only where the expected
        // size covers them.
        if (c.size >= 16) {
            EXPECT_EQ(At<int32_t>(frame, 12), c.at12) << c.type;
        }
        if (c.size >= 24) {
            EXPECT_EQ(At<int32_t>(frame, 16), c.at16) << c.type;
            EXPECT_EQ(At<int32_t>(frame, 20), c.at20) << c.type;
        }
        EXPECT_FALSE(Pending()) << c.type;
    }
    // What the types leave behind.
    EXPECT_EQ(s->m_nIdentifyValues[0], -1);
    EXPECT_EQ(s->m_bEventReviveReady, 1);
}

TEST_F(TimedActionTest, ItemUseClearsItsValuesAndBacksTheUseTimeOff500Ms) {
    Start(12317, 3000, 1000, 1, 17);
    s->UpdateActionProgressBar(4001);
    One(0x301D, 24);
    EXPECT_EQ(s->m_nTimedActionValues[0], 0);
    EXPECT_EQ(s->m_nTimedActionValues[1], 0);
    // The use time is counted from the update that completed the action, not from its start: 4001
    // - 500 = 3501.
    EXPECT_EQ(s->m_dwItemUseTime, 4001u - 500u);
}

TEST_F(TimedActionTest, PranCareSendsItsRequestThenTheCloseNotice) {
    s->m_nWnd14942Value = 31;
    Start(14942, 10000, 1000, 6);
    s->UpdateActionProgressBar(11001);
    const auto sent = Sent();
    // Two frames go out, so One does not fit here, and the assertion protects the indexing below.
    // The order matters too: the care request has to come before the close notice.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].type, 0x3013);
    EXPECT_EQ(At<int32_t>(sent[0], 12), 31);
    EXPECT_EQ(At<int32_t>(sent[0], 16), 6);
    EXPECT_EQ(sent[1].type, 0x3048);
    EXPECT_EQ(At<int32_t>(sent[1], 12), 12);
}

}  // namespace
}  // namespace hud_test
