// The per-frame countdowns: a buff label's time in its unit, the unlimited and passed buffs, the
// special buffs that keep their last text, the special buff kind's timer, the dungeon offer, and
// the tracker's timed objectives with the request that gives an expired quest up once a second.
#include <gmock/gmock.h>

#include "base/world_entry.h"
#include "quest_fixture.h"
#include "support/fakes.h"

namespace field_social_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Runs the countdowns one frame at a time on a fake clock and reads the labels, tracker rows and
// sent messages they leave. A test stores an end time, moves the clock and calls Frame, which
// hands the current tick to UpdateRemainingTimes. Buff ends and quest due times are stored in
// server time, the wall clock plus kOffset, while the ends of the special buff and the dungeon
// offer are set against the wall clock alone.
constexpr int64_t kWall = 1700000000;
// The offset is not zero so that leaving it out would show: 59 seconds left would count as 66 and
// appear as one minute.
constexpr int32_t kOffset = 7;

class RemainingTimesTest : public QuestTest {
protected:
    void SetUp() override {
        QuestTest::SetUp();
        ServerClockOffset = kOffset;
        label = AddText(26625);
        world->m_pBuffSlots[2][0] = label;
        special = AddText(10689);
        world->m_pSpecialSlots[2][0] = special;
    }
    void TearDown() override {
        // The offset is a global, so it is put back to 0 or later tests would inherit it.
        ServerClockOffset = 0;
        QuestTest::TearDown();
    }
    void Frame() { world->UpdateRemainingTimes(clock.Tick()); }
    // Own buff entry 0 with the skill and `left` seconds of server time left.
    void Buff(int16_t skill, int64_t left) {
        // The display order maps a place on the screen to a buff entry; place 0 has to point to
        // entry 0 for the label to show this buff.
        world->m_BuffDisplayOrder[0] = 0;
        Record().sBuff1[0] = skill;
        Record().dwBuff1End[0] = static_cast<uint32_t>(kWall + kOffset + left);
    }
    // Slot 0 holds quest 90, tracked, with a timed objective at `m` ending `left` seconds ahead.
    void TimedQuest(int m, int64_t left) {
        Quest(90, "Race");
        QuestProgress record = Progress(90);
        Objective(record, m, 44, 30, 0, 1);
        Put(0, record);
        world->m_QuestDueTimes[0][m] = kWall + kOffset + left;
        Track({90});
        // The refresh comes last because it creates the tracker row and notes its index in
        // m_QuestTimerRows, where the frame finds the row to write.
        world->RefreshQuestList(0);
    }

    test_support::FakeClock clock{5000, kWall};
    SText* label = nullptr;
    SText* special = nullptr;
};

TEST_F(RemainingTimesTest, ABuffLabelShowsItsTimeInTheLargestUnitThatFits) {
    Skill(100);
    struct Case {
        int64_t left;
        const char* text;
    };
    // A unit takes over exactly at its limit and the value is rounded down: 59 stays in the
    // smallest unit, 60 becomes 1 of the next, and 86399 seconds are 23 whole hours. Time already
    // passed gives a bare 0.
    const Case cases[] = {{0, "0 T78 "},      {59, "59 T78 "},   {60, "1 T79 "},      {3600, "1 T80 "},
                          {86399, "23 T80 "}, {86400, "1 T81 "}, {2592000, "1 T82 "}, {-1, "0"}};
    for (const Case& c : cases) {
        Buff(100, c.left);
        Frame();
        EXPECT_EQ(std::string(label->GetText()), c.text) << c.left;
    }
    // The buff still has the passed end time of the last case, so this also shows that the
    // unlimited mark wins over the time.
    Skill(100).nField292 = -1;
    Frame();
    EXPECT_EQ(std::string(label->GetText()), "T1210");
    Record().sBuff1[0] = 0;
    label->SetText("kept");
    Frame();
    EXPECT_EQ(std::string(label->GetText()), "kept") << "an empty entry writes nothing";
}

TEST_F(RemainingTimesTest, ASpecialBuffKeepsItsLastTextOnceItsTimeHasPassed) {
    Manager().m_sSpecialSlotSkills[0] = 7300;
    Manager().m_nSpecialSlotEnds[0] = static_cast<int32_t>(kWall + 90);
    Frame();
    EXPECT_EQ(std::string(special->GetText()), "1 T79 ");
    // One second past the end an ordinary buff label would turn to 0, but this one must keep its
    // minute.
    clock.SetWall(kWall + 91);
    Frame();
    EXPECT_EQ(std::string(special->GetText()), "1 T79 ");
}

TEST_F(RemainingTimesTest, TheSpecialBuffKindStartsItsTimerOnceAndFlagsItsSkills) {
    SkillRecord& skill = Skill(5350);
    skill.nBuffAbility[0] = 391;
    skill.nBuffValue[0] = 30;
    Buff(5350, 100);
    Frame();
    // The game time is in milliseconds and the end in seconds. The buff value 30 is a length in
    // seconds, so the end lies 30 ahead and the stored length is 30000.
    const int64_t end = GameTime() / 1000 + 30;
    EXPECT_EQ(world->m_bKind391Flag, 1);
    EXPECT_EQ(world->m_Kind391Timer.bStarted, 1);
    EXPECT_EQ(world->m_Kind391Timer.llEnd, end);
    EXPECT_EQ(world->m_Kind391Timer.nLength, 30000);
    // With a value of 60, a restarted timer would move its end by 30 seconds, which makes a second
    // start visible.
    Skill(5350).nBuffValue[0] = 60;
    Frame();
    EXPECT_EQ(world->m_Kind391Timer.llEnd, end) << "a running timer is not started again";
}

TEST_F(RemainingTimesTest, TheDungeonOfferCountsDownWhileItsWindowIsShown) {
    SPanel* offer = AddControl(NewPanel(), 15361);
    SText* text = AddText(15377);
    world->m_llDungeonOfferEnd = kWall + 45;
    Frame();
    EXPECT_EQ(std::string(text->GetText()), "45 T78 ");
    clock.SetWall(kWall + 50);
    Frame();
    EXPECT_EQ(std::string(text->GetText()), "0");
    offer->Show(0);
    text->SetText("");
    Frame();
    EXPECT_EQ(std::string(text->GetText()), "");
}

TEST_F(RemainingTimesTest, ATimedObjectiveShowsMinutesAndSecondsInTheTracker) {
    // 61 seconds split into 1 minute and 1 second. The objective's row is 1 because row 0 is the
    // quest's title.
    TimedQuest(1, 61);
    ASSERT_EQ(world->m_QuestTimerRows.nRow[0][1], 1);
    ASSERT_EQ(tracker->m_sCount, 2);
    EXPECT_EQ(std::string(tracker->GetItem(1)->GetText()), " -  ") << "a blank row until the first frame";
    Frame();
    EXPECT_EQ(std::string(tracker->GetItem(1)->GetText()), "T739 : 1 T79 1 T78");
    // Three seconds are left here, so the minutes part disappears instead of showing 0.
    clock.SetWall(kWall + 58);
    Frame();
    EXPECT_EQ(std::string(tracker->GetItem(1)->GetText()), "T739 : 3 T78 ");
}

TEST_F(RemainingTimesTest, TimedObjectivesInTheLastTwoPlacesNeverExpire) {
    for (int m : {3, 4}) {
        SCOPED_TRACE(m);
        TimedQuest(m, -10);
        Frame();
        ASSERT_EQ(tracker->m_sCount, 2);
        EXPECT_EQ(std::string(tracker->GetItem(1)->GetText()), " -  ");
        EXPECT_THAT(SentTypes(), IsEmpty());
        // The due time is cleared so that the next pass has one timed objective, the one it sets
        // itself.
        world->m_QuestDueTimes[0][m] = 0;
    }
}

TEST_F(RemainingTimesTest, AnExpiredObjectiveGivesTheQuestUpOnceASecondWhileItStays) {
    TimedQuest(0, 5);
    clock.SetWall(kWall + 6);
    Frame();
    // The second frame runs at the same tick as the first, so the two must produce a single
    // request.
    Frame();
    EXPECT_THAT(SentTypes(), ElementsAre(0x302F));
    // 999 milliseconds after the request is still too early; the one added below completes the
    // second.
    clock.Advance(999);
    Frame();
    EXPECT_THAT(SentTypes(), IsEmpty());
    clock.Advance(1);
    Frame();
    EXPECT_THAT(SentTypes(), ElementsAre(0x302F));

    Deliver(test_support::QuestRemovedMessage(90));
    clock.Advance(5000);
    Frame();
    EXPECT_THAT(SentTypes(), IsEmpty()) << "the removal ends the countdown";
}

}  // namespace
}  // namespace field_social_test
