// Rain and snow: construction from the shared rand, the particle counts of the [Effect] option and
// the storm levels, respawning, the splashes' timing, the flakes' fade and colour, and particles
// over special-area cells, on the recording device.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/options.h"
#include "data/map_attribute.h"
#include "environment/jrain.h"
#include "environment/jsnow.h"
#include "support/fakes.h"
#include "world/world_fixture.h"

namespace weather_test {
namespace {

using platform::gfx::rec::Op;

class Weather : public world_test::ObjectTest {
protected:
    void SetUp() override {
        Start({});
        // The camera over the world's middle, level, looking along +x; its look height is the
        // rain's ground without an own character.
        Camera().m_vEye = {2100, 20, 2100};
        Camera().m_fYaw = 0;
        Camera().m_fLookHeight = 5;
        LookFrom({2100, 20, 2100}, {2101, 20, 2100});
        g_nWindowOriginX = 2048 - 256;
        g_nWindowOriginZ = 2048 - 256;
    }
    void TearDown() override {
        std::fill(std::begin(WindowAttributeGrid), std::end(WindowAttributeGrid), 0);
        g_Options = GameOptions{};
        ObjectTest::TearDown();
    }
    void MarkSpecial(float x, float z) {
        WindowAttributeGrid[(static_cast<int>(z) - g_nWindowOriginZ) * kWindowSize + static_cast<int>(x) -
                            g_nWindowOriginX] = 0x10;
    }
    // The draws of the last pass with effect texture `n` bound.
    size_t DrawsWith(int n) {
        IDirect3DTexture9* texture = textures->GetEffectTexture(n);
        size_t count = 0;
        for (const auto& draw : recorder->Draws()) count += draw->textures[0] == texture ? 1 : 0;
        return count;
    }
    size_t Render(JEffect& weather) {
        render->ResetStateCache();
        recorder->ClearCalls();
        weather.Render();
        return recorder->Draws().size();
    }
};

TEST_F(Weather, RainIsBuiltFromTheSharedRandAroundTheOrigin) {
    // x, z, height, speed for drop 0; then every later value 0.
    test_support::ScriptedRand rand({3, 25, 7, 1, 0});
    JRain rain;
    EXPECT_FLOAT_EQ(rain.m_vDrop[0].x, 6.0f - 1.5f);
    EXPECT_FLOAT_EQ(rain.m_vDrop[0].z, 6.0f - 0.5f);
    EXPECT_FLOAT_EQ(rain.m_vDrop[0].y, 7.0f);
    EXPECT_FLOAT_EQ(rain.m_fDropSpeed[0], 0.08f);
    EXPECT_FLOAT_EQ(rain.m_fDropSpeed[1], 0.24f) << "a speed of 0 becomes 0.24";
    EXPECT_EQ(rain.m_bVisible, 1);
    EXPECT_EQ(rain.m_sKind, 0);
}

TEST_F(Weather, TheEffectOptionChoosesHowManyDropsAndSplashesMove) {
    for (int option : {0, 1}) {
        SCOPED_TRACE(option);
        g_Options.Effect = option;
        test_support::ScriptedRand rand;
        JRain rain;
        for (D3DXVECTOR3& drop : rain.m_vDrop) drop.y = 100;
        rain.FrameMove(100);
        const int drops = option == 0 ? 100 : 200;
        const int splashes = option == 0 ? 15 : 30;
        // 100 ms at speed 0.24: 0.24 * 10 * 2 units.
        EXPECT_FLOAT_EQ(rain.m_vDrop[drops - 1].y, 100.0f - 4.8f);
        if (drops < kRainDrops) {
            EXPECT_FLOAT_EQ(rain.m_vDrop[drops].y, 100.0f);
        }
        EXPECT_NE(rain.m_dwSplashTime[splashes - 1], 0u);
        if (splashes < kRainSplashes) {
            EXPECT_EQ(rain.m_dwSplashTime[splashes], 0u);
        }
    }
}

TEST_F(Weather, ADropAtTheGroundLessOneIsPlacedAnewAboveTheCentre) {
    test_support::ScriptedRand rand;
    JRain rain;
    rain.m_dwLastTime = 100;
    // Ground 5 (the camera's look height): a drop at 4 is placed anew, one just above it falls.
    rain.m_vDrop[0].y = 4.0f;
    rain.m_vDrop[1].y = 4.01f;
    rand.Push(1);   // height: (1 * 2) mod 3 = 2
    rand.Push(10);  // x
    rand.Push(35);  // z
    rand.Push(0);
    rain.FrameMove(100);
    EXPECT_FLOAT_EQ(rain.m_vDrop[0].y, 2.0f + 5.0f + 10.0f);
    EXPECT_FLOAT_EQ(rain.m_vDrop[0].x, 2100.0f - 5.0f);
    EXPECT_FLOAT_EQ(rain.m_vDrop[0].z, 2100.0f - 17.5f);
    EXPECT_FLOAT_EQ(rain.m_vDrop[1].y, 4.01f) << "no time passed";
}

TEST_F(Weather, ASplashShowsFor71MsAfterItsDelayAndIsReplacedLater) {
    test_support::ScriptedRand rand;
    JRain rain;
    // High above the ground: no drop takes a draw of the generator.
    for (D3DXVECTOR3& drop : rain.m_vDrop) drop.y = 1000;
    g_Options.Effect = 0;
    // Splash 0: x, z, then the delay 3 (300 ms); the rest take 0.
    rand.Push(0);
    rand.Push(0);
    rand.Push(3);
    rand.Push(0);
    rain.FrameMove(10000);
    ASSERT_EQ(rain.m_dwSplashTime[0], 10300u);
    const struct {
        DWORD now;
        bool shown;
    } cases[] = {{10299, false}, {10300, true}, {10370, true}, {10371, false}};
    for (const auto& c : cases) {
        clock.SetServerTime(static_cast<int>(c.now));
        Render(rain);
        // Splashes 1..14 started at 10000 with no delay; only splash 0 is in question.
        const size_t others = c.now < 10071 ? 14 : 0;
        EXPECT_EQ(DrawsWith(13), others + (c.shown ? 1 : 0)) << c.now;
    }
    // Replaced once more than 500 ms (+ 40 per index) have passed since it showed.
    rain.FrameMove(10800);
    EXPECT_EQ(rain.m_dwSplashTime[0], 10300u);
    rain.FrameMove(10801);
    EXPECT_NE(rain.m_dwSplashTime[0], 10300u);
}

TEST_F(Weather, RainOverASpecialAreaFallsButIsNotDrawn) {
    test_support::ScriptedRand rand;
    JRain rain;
    g_Options.Effect = 0;
    for (D3DXVECTOR3& drop : rain.m_vDrop) drop = {2090, 12, 2090};
    rain.m_vDrop[0] = {2095.5f, 12, 2095.5f};
    MarkSpecial(2095.5f, 2095.5f);
    rain.FrameMove(0);
    clock.SetServerTime(0);
    Render(rain);
    EXPECT_EQ(DrawsWith(12), 99u);
    rain.FrameMove(100);
    EXPECT_LT(rain.m_vDrop[0].y, 12.0f);
}

TEST_F(Weather, SnowCountsColoursAndSpeedsFollowTheStormLevel) {
    struct Case {
        int weather;  // the ground's weather byte
        int option;
        size_t flakes;
        float fall;  // units fallen in 100 ms at speed 0.24
        bool black;
    };
    const Case cases[] = {{2, 1, 500, 0.24f, false}, {3, 1, 800, 1.44f, false}, {4, 1, 800, 1.44f, false},
                          {3, 0, 500, 1.44f, false}, {5, 1, 800, 0.72f, true},  {6, 1, 800, 1.44f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weather);
        g_Options.Effect = c.option;
        test_support::ScriptedRand rand;
        JSnow snow(1);
        snow.m_nStormLevel = c.weather - 2;
        for (D3DXVECTOR3& flake : snow.m_vFlake) flake = {2105, 40, 2100};
        snow.FrameMove(100);
        EXPECT_NEAR(snow.m_vFlake[0].y, 40.0f - c.fall, 1e-4f);
        EXPECT_EQ(Render(snow), c.flakes);
        const auto draws = recorder->Draws();
        EXPECT_EQ(draws[0]->Vertices()[0].diffuse & 0xFFFFFF, c.black ? 0u : 0xFFFFFFu);
    }
}

TEST_F(Weather, FlakesFadeOverTheLastTwoUnitsAndSkipSpecialCells) {
    test_support::ScriptedRand rand;
    JSnow snow(1);
    EXPECT_FLOAT_EQ(snow.m_fFlakeSize, 0.07f);
    // Without an own character the fade ground is 1.5 below the eye (20).
    const float ground = 18.5f;
    for (D3DXVECTOR3& flake : snow.m_vFlake) flake = {2105, ground + 5, 2100};
    snow.m_vFlake[0].y = ground + 2.01f;
    snow.m_vFlake[1].y = ground + 1.0f;
    snow.m_vFlake[2].y = ground;
    snow.m_vFlake[3] = {2110.5f, ground + 5, 2110.5f};
    MarkSpecial(2110.5f, 2110.5f);
    EXPECT_EQ(Render(snow), 499u);
    const auto draws = recorder->Draws();
    EXPECT_EQ(draws[0]->Vertices()[0].diffuse >> 24, 240u);
    EXPECT_EQ(draws[1]->Vertices()[0].diffuse >> 24, 120u);
    EXPECT_EQ(draws[2]->Vertices()[0].diffuse >> 24, 0u);
    // Hidden snow draws nothing.
    snow.m_bVisible = 0;
    EXPECT_EQ(Render(snow), 0u);
}

}  // namespace
}  // namespace weather_test
