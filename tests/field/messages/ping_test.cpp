// The ping: the scene keeps the time it sent the ping at, and the reply turns the round trip into
// the latency allowance once.
#include <gmock/gmock.h>

#include <climits>

#include "base/login_state.h"
#include "base/world_entry.h"
#include "dispatch_fixture.h"

namespace field_messages_test {
namespace {

// The cases fit twice the round trip plus 10, held between 150 and 200: 71 gives 152, 80 gives 170
// and 95 reaches the cap. A negative round trip gives 0 rather than the floor of 150.
TEST(LatencyAllowance, FromARoundTrip) {
    const struct {
        int round_trip;
        int allowance;
    } cases[] = {{-1, 0},   {INT_MIN, 0}, {0, 150},  {30, 150},  {70, 150},   {71, 152},
                 {80, 170}, {95, 200},    {96, 200}, {120, 200}, {5000, 200}, {INT_MAX, 200}};
    for (const auto& c : cases) EXPECT_EQ(LatencyAllowanceFor(c.round_trip), c.allowance) << c.round_trip;
}

class Ping : public DispatchTest {
protected:
    void SetUp() override {
        DispatchTest::SetUp();
        // Both values are globals that outlive a test, so they are cleared before and after each
        // one.
        PingRoundTrip = LatencyAllowance = 0;
    }
    void TearDown() override {
        PingRoundTrip = LatencyAllowance = 0;
        DispatchTest::TearDown();
    }
};

TEST_F(Ping, AReplyWithoutAPingChangesNothing) {
    EnterRecording();
    // The pair is deliberately mismatched: a round trip of 33 would give 150, so recomputing the
    // allowance from it would show.
    PingRoundTrip = 33;
    LatencyAllowance = 176;
    EXPECT_EQ(Dispatch(0x3CBE), 1);
    EXPECT_EQ(PingRoundTrip, 33);
    EXPECT_EQ(LatencyAllowance, 176);
}

TEST_F(Ping, TheReplyMeasuresTheRoundTripOnce) {
    RecordingWorld& world = EnterRecording();
    const struct {
        uint32_t round_trip;
        int allowance;
    } cases[] = {{0, 150}, {30, 150}, {80, 170}, {120, 200}, {5000, 200}};
    for (const auto& c : cases) {
        world.SendPing();
        EXPECT_EQ(world.m_dwPingSendTime, GameTime());
        Tick(c.round_trip);
        Dispatch(0x3CBE);
        EXPECT_EQ(PingRoundTrip, static_cast<int>(c.round_trip));
        EXPECT_EQ(LatencyAllowance, c.allowance) << c.round_trip;
        EXPECT_EQ(world.m_dwPingSendTime, 0u);

        // Another 40 ms pass so that a second measurement would differ. After a round trip of 0
        // the allowance would stay 150 either way, and only PingRoundTrip would tell.
        Tick(40);
        Dispatch(0x3CBE);
        EXPECT_EQ(PingRoundTrip, static_cast<int>(c.round_trip)) << "a second reply changes nothing";
        EXPECT_EQ(LatencyAllowance, c.allowance);
    }
}

TEST_F(Ping, AClockSetBackGivesNoAllowance) {
    RecordingWorld& world = EnterRecording();
    // A send time 5 ms ahead makes the unsigned difference wrap, which reads as -5 once signed.
    world.m_dwPingSendTime = GameTime() + 5;
    Dispatch(0x3CBE);
    EXPECT_EQ(PingRoundTrip, -5);
    EXPECT_EQ(LatencyAllowance, 0);
    EXPECT_EQ(world.m_dwPingSendTime, 0u);
}

}  // namespace
}  // namespace field_messages_test
