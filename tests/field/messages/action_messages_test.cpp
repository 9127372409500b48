// Action results through their handler: offered to the scene's delayed queue first, applied at once
// when it does not take them, and from the queue in the first frame after their due time, several
// due in one frame in slot order.
#include <gmock/gmock.h>

#include "base/game_clock.h"
#include "field/messages/motion_messages.h"
#include "object_update_fixture.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;
using testing::ElementsAre;
using testing::IsEmpty;

// The own character hits the monster 3000; the time stamp names the result.
ts::ObjectActionFields Hit(uint32_t stamp, uint32_t delay) {
    ts::ObjectActionFields f{.sender = 30, .time = stamp, .skill = 5, .delay = delay};
    f.entries[0].id = 30;
    f.entries[1] = {.id = 3000, .damage = 9, .hp_after = 91};
    return f;
}

TEST_F(UpdateTest, ActionResultIsOfferedToTheQueueAndAppliedWhenNotTaken) {
    Deliver(ts::ObjectActionShortMessage(Hit(1, 300)));
    EXPECT_THAT(update->offered_delays, ElementsAre(300u));
    EXPECT_THAT(update->applied, ElementsAre(ElementsAre(84, 0)));

    update->queue_takes = 1;
    Deliver(ts::ObjectActionShortMessage(Hit(1, 300)));
    EXPECT_EQ(update->offered_delays.size(), 2u);
    EXPECT_EQ(update->applied.size(), 1u) << "queued, not applied";

    update->queue_takes = 0;
    for (const uint16_t size : {12, 83, 85}) Deliver(ts::Resized(ts::HeaderOnly(kMsgObjectAction, 30), size));
    EXPECT_EQ(update->applied.size(), 4u) << "any size is taken";
}

class DelayedActionTest : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        update->real_queue = true;
        start = GameTime();
    }
    // The frame `ms` after the results arrived: the frame update's pass over the queue.
    void FrameAt(DWORD ms) { world->ApplyDueActionResults(start + ms); }
    DWORD DueOf(int slot) const {
        DWORD due = 0;
        std::memcpy(&due, world->m_DelayedResults[slot] + 24, sizeof(due));
        return due;
    }

    DWORD start = 0;
};

TEST_F(DelayedActionTest, EachWaitsForTheFirstFrameAfterItsTimeAndOneFrameAppliesInSlotOrder) {
    Deliver(ts::ObjectActionMessage(Hit(1, 500)));
    Deliver(ts::ObjectActionShortMessage(Hit(2, 100)));
    EXPECT_THAT(update->applied, IsEmpty()) << "both queued";
    FrameAt(100);
    EXPECT_THAT(update->applied_stamps, IsEmpty()) << "due, not yet past";
    FrameAt(101);
    EXPECT_THAT(update->applied_stamps, ElementsAre(2u));
    FrameAt(500);
    EXPECT_THAT(update->applied_stamps, ElementsAre(2u));
    FrameAt(501);
    EXPECT_THAT(update->applied_stamps, ElementsAre(2u, 1u));
    EXPECT_THAT(update->applied, ElementsAre(ElementsAre(84, 1), ElementsAre(280, 1)));

    // Both due by one frame: the first slot's goes first, though it fell due later.
    update->applied_stamps.clear();
    Deliver(ts::ObjectActionMessage(Hit(3, 500)));
    Deliver(ts::ObjectActionMessage(Hit(4, 100)));
    FrameAt(600);
    EXPECT_THAT(update->applied_stamps, ElementsAre(3u, 4u));
    FrameAt(2000);
    EXPECT_EQ(update->applied_stamps.size(), 2u) << "each applied once";
}

TEST_F(DelayedActionTest, WithoutDelayOrFreeSlotAResultIsAppliedAtOnce) {
    Deliver(ts::ObjectActionMessage(Hit(1, 0)));
    EXPECT_THAT(update->applied, ElementsAre(ElementsAre(280, 0)));
    for (int i = 0; i < kDelayedResultCount; ++i)
        Deliver(ts::ObjectActionMessage(Hit(static_cast<uint32_t>(10 + i), 1000)));
    EXPECT_EQ(update->applied.size(), 1u) << "32 wait";
    Deliver(ts::ObjectActionShortMessage(Hit(99, 1000)));
    EXPECT_THAT(update->applied_stamps, ElementsAre(1u, 99u)) << "the 33rd at once";
    EXPECT_EQ(update->applied.back()[1], 0);
    FrameAt(1001);
    EXPECT_EQ(update->applied.size(), 34u);
}

// Delays that wrap the clock, and a message far longer than the full form, are held and applied
// like any other.
TEST_F(DelayedActionTest, OddDelaysAndSizesAreHeldAndAppliedInTheNextFrames) {
    const struct {
        const char* name;
        std::vector<uint8_t> message;
        DWORD due;
        DWORD applied_by;
    } cases[] = {
        {"a due time of 0 becomes 1", ts::ObjectActionMessage(Hit(1, 0u - start)), 1, 1},
        {"the longest delay wraps to just past", ts::ObjectActionMessage(Hit(2, 0xFFFFFFFFu)), start - 1, 1},
        {"19996 bytes", ts::Resized(ts::ObjectActionMessage(Hit(3, 40)), 19996), start + 40, 41},
    };
    for (const auto& c : cases) {
        update->applied_stamps.clear();
        Deliver(c.message);
        EXPECT_EQ(DueOf(0), c.due) << c.name;
        EXPECT_THAT(update->applied_stamps, IsEmpty()) << c.name;
        FrameAt(c.applied_by);
        EXPECT_EQ(update->applied_stamps.size(), 1u) << c.name;
        EXPECT_EQ(DueOf(0), 0u) << c.name;
    }
}

}  // namespace
}  // namespace field_messages_test
