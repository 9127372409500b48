// The pending timed action: what a start keeps and checks, and what a cancel does by its type.
#include <gtest/gtest.h>

#include <string_view>

#include "item_fixture.h"
#include "support/flat_sounds.h"
#include "ui/stext.h"

namespace item_test {
namespace {

class TimedActionTest : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        bar = Window(8337, false);
        s->m_pProgressWnd = bar;
        // The order is the index in m_pProgressControls. The first four are texts and the other
        // three plain windows.
        const int parts[] = {8338, 8339, 8316, 8343, 8341, 8344, 8342};
        for (int k = 0; k < 7; ++k)
            s->m_pProgressControls[k] = k < 4 ? static_cast<SControl*>(Text(parts[k])) : Window(parts[k]);
    }
    // Valid for k from 0 to 3, since the controls after them are no SText and the cast would give
    // null.
    std::string Line(int k) { return dynamic_cast<SText*>(s->m_pProgressControls[k])->GetText(); }
    SPanel* bar = nullptr;
};

TEST_F(TimedActionTest, ASecondStartOfType7KeepsItsTimeAndValuesButShowsTheBar) {
    EXPECT_EQ(s->StartTimedAction(7, 30000, 1, 2), 1);
    const DWORD start = s->m_dwTimedActionStart;
    EXPECT_EQ(Line(0), "T1980");
    EXPECT_EQ(Line(2), "T1982");
    // Hiding the bar and moving the clock make the second start visible: the bar must come back,
    // while the start time must stay 400 ms behind the present.
    bar->Show(0);
    Advance(400);
    EXPECT_EQ(s->StartTimedAction(7, 5000, 3, 4), 1);
    EXPECT_EQ(s->m_dwTimedActionStart, start);
    EXPECT_EQ(s->m_nTimedActionLength, 30000);
    EXPECT_EQ(s->m_nTimedActionValues[0], 1);
    EXPECT_EQ(s->m_nTimedActionValues[1], 2);
    EXPECT_EQ(bar->m_bVisible, 1);
    // Another type replaces it whole.
    EXPECT_EQ(s->StartTimedAction(5, 10000, 0, 0), 1);
    EXPECT_EQ(s->m_dwTimedActionStart, now);
    EXPECT_EQ(s->m_nTimedActionLength, 10000);
}

TEST_F(TimedActionTest, AnItemUseActionStartsOnlyForAUseOfABagItem) {
    Usable(300, 705);
    Bag(5, 300);
    // value1 must be 1, and value2 is a bag slot from 0 to 79, so -1 and 80 fall just outside at
    // either end. Slot 5 holds the usable item.
    const struct { int value1, value2, result; } cases[] = {{0, 5, 0}, {1, -1, 0}, {1, 80, 0}, {1, 5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value1 * 100 + c.value2);
        // Cleared by hand, so that a refused start is seen to leave the type at 0 and the bar
        // hidden.
        s->m_nTimedActionType = 0;
        s->m_dwTimedActionStart = 0;
        bar->Show(0);
        EXPECT_EQ(s->StartTimedAction(12317, 3000, c.value1, c.value2), c.result);
        EXPECT_EQ(s->m_nTimedActionType, c.result != 0 ? 12317 : 0);
        EXPECT_EQ(bar->m_bVisible, c.result);
    }
    EXPECT_EQ(Line(1), "T1426");
    EXPECT_EQ(s->StartTimedAction(999, 3000, 0, 0), 0);
}

TEST_F(TimedActionTest, CancellingEndsOnlyWhatItsTypeAllows) {
    // Types 8 and 9 end when the character is dead, and 8 goes on while it lives. Types 6, 7 and
    // 4849 go on in the cases tried here, 6 whether dead or alive.
    const struct {
        int type;
        bool dead;
        bool ends;
    } cases[] = {{8, true, true},   {8, false, false}, {9, true, true},     {6, true, false},
                 {6, false, false}, {7, true, false},  {4849, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type * 10 + c.dead);
        Record().nHP = c.dead ? 0 : 10;
        // An action that outlived the previous case is still running here. Starting over it must
        // succeed, even for type 6 twice in a row.
        ASSERT_EQ(s->StartTimedAction(c.type, 10000, 0, 0), 1);
        s->CancelTimedAction();
        EXPECT_EQ(s->m_dwTimedActionStart == 0, c.ends);
        EXPECT_EQ(s->m_nTimedActionType == 0, c.ends);
        EXPECT_EQ(bar->m_bVisible == 0, c.ends);
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(TimedActionTest, CancellingAnItemUseHidesTheBarAndNothingIsSentAtTheEnd) {
    test_support::FlatSounds sounds(
        [this](std::string_view path, const std::vector<uint8_t>& bytes) { WriteBytes(path, bytes); },
        {2129, 65});
    Usable(300, 705);
    Bag(5, 300);
    ASSERT_EQ(s->StartTimedAction(12317, 3000, 1, 5), 1);
    EXPECT_EQ(sounds.Playing(2129), 1);
    s->CancelTimedAction();
    EXPECT_EQ(sounds.Playing(2129), 0);
    EXPECT_EQ(bar->m_bVisible, 0);
    EXPECT_EQ(s->m_dwTimedActionStart, 0u);
    // The type is kept; the cancelled state shows in the start time of 0.
    EXPECT_EQ(s->m_nTimedActionType, 12317);
    // Past the action's 3000 ms, with the bar shown again and the type still set, so the cleared
    // start time has to keep the use from being sent.
    Advance(4000);
    bar->Show(1);
    s->UpdateActionProgressBar(now);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(TimedActionTest, CancellingAPromptSendsItsCancelAndAPranCareItsCloseNotice) {
    // The prompt's state is written directly, without StartTimedAction. Its first value, 77, is
    // what the cancel message must carry.
    s->m_nTimedActionType = 12342;
    s->m_nTimedActionValues[0] = 77;
    s->m_nTimedActionLength = 5000;
    s->m_dwTimedActionStart = now;
    bar->Show(1);
    s->CancelTimedAction();
    ExpectOne(0x303A, Body(16).At<int32_t>(12, 77));
    // Unlike a cancelled item use, a cancelled prompt clears its type too.
    EXPECT_EQ(s->m_nTimedActionType, 0);
    EXPECT_EQ(bar->m_bVisible, 0);

    ASSERT_EQ(s->StartTimedAction(14942, 10000, 3, 0), 1);
    s->CancelTimedAction();
    ExpectOne(0x3048, Body(16).At<int32_t>(12, 12));
    EXPECT_EQ(bar->m_bVisible, 0);
    EXPECT_EQ(s->calls.back(), "SetPranInteractionMode(0)");
    // The purchase does not follow the cancel.
    Advance(11000);
    bar->Show(1);
    s->UpdateActionProgressBar(now);
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace item_test
