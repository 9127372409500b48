/*
 * Checks the arithmetic that turns a listener, a source and a distance range into gain, pan and
 * left/right levels, first at known positions and then with unusable input.
 */
#include "platform/sound/positional_audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using platform::sound::ComputePositionalMix;
using platform::sound::DistanceGain;
using platform::sound::ListenerFrame;
using platform::sound::Vec3;

// Gain is min / (min + 0.1 * (distance - min)), with distance held between min and max. At 11 with
// min 1 that is 1 / (1 + 1) = 0.5; at 5000 the distance counts as 2000, giving 1 / 200.9.
TEST(PositionalAudio, GainAndPanAtKnownPositions) {
    struct Case {
        const char* what;
        ListenerFrame listener;
        Vec3 source;
        float min, max;
        float gain, pan, left, right;
    };
    // Position, forward, up. Right is up cross forward: +x for this listener, and -z for the one
    // facing east.
    const ListenerFrame north{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    const ListenerFrame east{{100, 5, 100}, {1, 0, 0}, {0, 1, 0}};
    // Sine of 45 degrees. The source at (5, 0, 5) is 10 * r away with pan r, so the left side
    // drops to 1 - r while the right stays at 1.
    const float r = std::sqrt(0.5f);
    const Case cases[] = {
        {"inside min distance", north, {0, 0, 0.5f}, 1, 2000, 1, 0, 1, 1},
        {"at min distance", north, {0, 0, 1}, 1, 2000, 1, 0, 1, 1},
        {"ahead at 11", north, {0, 0, 11}, 1, 2000, 0.5f, 0, 1, 1},
        {"right at 10", north, {10, 0, 0}, 1, 2000, 1 / 1.9f, 1, 0, 1},
        {"left at 10", north, {-10, 0, 0}, 1, 2000, 1 / 1.9f, -1, 1, 0},
        {"ahead right", north, {5, 0, 5}, 1, 2000, 1 / (1 + 0.1f * (10 * r - 1)), r, 1 - r, 1},
        {"behind", north, {0, 0, -11}, 1, 2000, 0.5f, 0, 1, 1},
        {"above", north, {0, 11, 0}, 1, 2000, 0.5f, 0, 1, 1},
        {"beyond max distance", north, {0, 0, 5000}, 1, 2000, 1 / 200.9f, 0, 1, 1},
        {"emitter distances", north, {0, 0, 52.5f}, 2.5f, 100, 2.5f / 7.5f, 0, 1, 1},
        {"facing east, south is right", east, {100, 5, 90}, 1, 2000, 1 / 1.9f, 1, 0, 1},
        {"facing east, north is left", east, {100, 5, 110}, 1, 2000, 1 / 1.9f, -1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto mix = ComputePositionalMix(c.listener, c.source, c.min, c.max, 0.1f);
        EXPECT_NEAR(mix.gain, c.gain, 1e-5);
        EXPECT_NEAR(mix.pan, c.pan, 1e-5);
        EXPECT_NEAR(mix.left, c.left, 1e-5);
        EXPECT_NEAR(mix.right, c.right, 1e-5);
    }
}

TEST(PositionalAudio, NonsenseInputsNeverGiveNaN) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_FLOAT_EQ(DistanceGain(10, 0, 100, 0.1f), 1);  // no min distance
    EXPECT_FLOAT_EQ(DistanceGain(10, 1, nan, 0.1f), 1);
    EXPECT_FLOAT_EQ(DistanceGain(10, 5, 2, 0.1f), 1);  // max below min: held at min
    // Infinity is held at the max of 11, hence 0.5, whereas a NaN distance below gives silence.
    EXPECT_FLOAT_EQ(DistanceGain(inf, 1, 11, 0.1f), 0.5f);
    EXPECT_FLOAT_EQ(DistanceGain(nan, 1, 11, 0.1f), 0);

    // Without a forward or up vector there is no right-hand direction, so the pan stays centred.
    ListenerFrame degenerate{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    auto mix = ComputePositionalMix(degenerate, {3, 0, 0}, 1, 100, 0.1f);
    EXPECT_FLOAT_EQ(mix.pan, 0);
    EXPECT_FALSE(std::isnan(mix.gain));
    mix = ComputePositionalMix(ListenerFrame{}, {nan, 0, 0}, 1, 100, 0.1f);
    EXPECT_FLOAT_EQ(mix.gain, 0);
}

}  // namespace
