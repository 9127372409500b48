// The weapon swing trail: when the band is built (switch, frame, swing windows), its geometry from
// the bone history (slerped rotation, blended translation, the scaled form), its texture
// coordinates, and the additive draw.
#include <gtest/gtest.h>

#include <cmath>

#include "keyed_effect_fixture.h"
#include "support/skin_model_fake.h"
#include "world/jeffect_swing.h"

namespace effect_test {
namespace {

constexpr float kHalfPi = 1.57079633f;

// With row vectors the left matrix applies first, so the point turns about the origin and is then
// moved. The other order would swing the translation round the y axis as well.
D3DXMATRIX TurnedAt(float angle, float x, float y, float z) {
    D3DXMATRIX turn, moved, out;
    D3DXMatrixRotationY(&turn, angle);
    D3DXMatrixTranslation(&moved, x, y, z);
    D3DXMatrixMultiply(&out, &turn, &moved);
    return out;
}

// Sets up a trail whose history is simple enough to work out by hand. Each section c of the band
// has two vertices: 2c follows the blade's first point, (0, 0, 0), and 2c + 1 its second, (0, 0,
// 1). Tests change single members of the trail, call BuildTrail and read the vertices back.
class SwingTrails : public KeyedEffects {
protected:
    void SetUp() override {
        KeyedEffects::SetUp();
        trail.Init();
        // Oldest to newest: a quarter turn about y while moving along x.
        const D3DXMATRIX history[3] = {TurnedAt(kHalfPi, 0, 1, 0), TurnedAt(kHalfPi / 2, 1, 1, 0),
                                       TurnedAt(0, 2, 1, 0)};
        test_support::FeedSwingTrail(trail, history, 5, {0, 0, 0}, {0, 0, 1});
    }
    D3DXVECTOR3 Vertex(int i) const {
        const EffectQuadVertex& v = trail.m_Vertices[i];
        return {v.x, v.y, v.z};
    }
    static ::testing::AssertionResult Near(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
        const D3DXVECTOR3 d = a - b;
        // The limit applies to the squared distance, so points closer than 1e-4 count as equal.
        if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-8f) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") != (" << b.x
                                             << ", " << b.y << ", " << b.z << ")";
    }
    // Sets all four windows; those a test leaves out become 0..0, which clears values from an
    // earlier case.
    void Windows(std::array<std::pair<uint8_t, uint8_t>, 4> windows) {
        for (int j = 0; j < 4; ++j) {
            trail.m_byWindowStart[j] = windows[static_cast<size_t>(j)].first;
            trail.m_byWindowEnd[j] = windows[static_cast<size_t>(j)].second;
        }
    }

    JEffectSwing trail;
};

// Both ends of a window count as inside. With all windows 0..0 each tested frame but 0 builds the
// band. A first window of 7..7 keeps it off even where the second window, 1..20, holds the frame.
// A window of 0..4 is not an unset one, so frame 5 stays outside it.
TEST_F(SwingTrails, TheBandIsBuiltWhileTheFrameLiesInASwingWindow) {
    using W = std::array<std::pair<uint8_t, uint8_t>, 4>;
    struct Case {
        W windows;
        int frame;
        bool built;
    };
    const W none = {};
    for (const Case& c : {Case{none, 5, true}, Case{none, 0, false}, Case{{{{3, 6}}}, 6, true},
                          Case{{{{3, 6}}}, 3, true}, Case{{{{3, 6}}}, 7, false},
                          Case{{{{0, 0}, {0, 0}, {9, 12}}}, 12, true}, Case{{{{7, 7}, {1, 20}}}, 7, false},
                          Case{{{{7, 7}, {1, 20}}}, 10, false}, Case{{{{0, 4}}}, 5, false}}) {
        Windows(c.windows);
        trail.m_nFrame = c.frame;
        trail.m_bBuilt = 0;
        // The result is 1 whether or not a band was built; only m_bBuilt tells.
        EXPECT_EQ(trail.BuildTrail(0), 1);
        EXPECT_EQ(trail.m_bBuilt, c.built ? 1 : 0)
            << "frame " << c.frame << ", first window " << int{c.windows[0].first} << ".."
            << int{c.windows[0].second};
    }
    Windows({});
    trail.m_nFrame = 5;
    trail.m_bEnabled = 0;
    // Set beforehand so that the check proves BuildTrail clears the flag and does not merely leave
    // it alone.
    trail.m_bBuilt = 1;
    trail.BuildTrail(0);
    EXPECT_EQ(trail.m_bBuilt, 0) << "switched off";
    trail.m_bEnabled = 1;
    trail.m_cBone = -1;
    trail.BuildTrail(0);
    EXPECT_EQ(trail.m_bBuilt, 0) << "no bone";
}

TEST_F(SwingTrails, TheBandRunsFromTheNewestFrameBackThroughTheHistory) {
    // These coordinates are checked before any build, as they do not depend on the history. u runs
    // from 1/64 in steps of 0.96875 / 40, so the last section, 39, ends one step short of 63/64.
    for (int c = 0; c < kSwingSections; ++c) {
        EXPECT_FLOAT_EQ(trail.m_Vertices[2 * c].u, 0.015625f + static_cast<float>(c) * 0.02421875f);
        EXPECT_EQ(trail.m_Vertices[2 * c].v, 0.984375f);
        EXPECT_EQ(trail.m_Vertices[2 * c + 1].v, 0.015625f);
        EXPECT_EQ(trail.m_Vertices[2 * c + 1].dwColor, 0xFFFFFFFFu);
    }
    ASSERT_EQ(trail.BuildTrail(0), 1);
    // Section 0 is the bone at the newest frame: B = (0, 0, 1) unturned at (2, 1, 0).
    EXPECT_TRUE(Near(Vertex(0), {2, 1, 0}));
    EXPECT_TRUE(Near(Vertex(1), {2, 1, 1}));
    // Section 10 lies half way to the middle frame: an eighth turn slerped, x blended.
    const float a = kHalfPi / 4;
    // Twenty sections span one step of the history, so section 10 is at 10 / 20: x is (2 + 1) / 2
    // = 1.5 and the angle half of the middle frame's eighth of a full turn.
    EXPECT_TRUE(Near(Vertex(21), {1.5f + std::sin(a), 1, std::cos(a)}));
    // Section 20 is the middle frame, section 39 95 % of the way to the oldest.
    EXPECT_TRUE(Near(Vertex(41), {1 + std::sin(kHalfPi / 2), 1, std::cos(kHalfPi / 2)}));
    const float b = kHalfPi / 2 + 0.95f * kHalfPi / 2;
    // Section 39 is 19 / 20 of the way from the middle frame to the oldest, so x is 1 - 0.95 =
    // 0.05. The band stops just short of the oldest frame.
    EXPECT_TRUE(Near(Vertex(79), {0.05f + std::sin(b), 1, std::cos(b)}));
}

TEST_F(SwingTrails, OnlyAScaleAboveZeroOtherThanOneTakesTheScaledForm) {
    // Only the newest entry is moved, to x = 10, far from the normal history's 2, so section 0
    // shows which history was used.
    const D3DXMATRIX scaled[3] = {TurnedAt(0, 0, 0, 0), TurnedAt(0, 0, 0, 0), TurnedAt(0, 10, 0, 0)};
    for (int i = 0; i < 3; ++i) trail.m_matScaledHistory[i] = scaled[i];
    for (float scale : {1.0f, 0.0f, -2.0f}) {
        trail.m_fScale = scale;
        trail.BuildTrail(0);
        EXPECT_TRUE(Near(Vertex(1), {2, 1, 1})) << scale;
    }
    // Scaled: the blade scaled, turned by the model's yaw + pi, at the model-space translation.
    trail.m_fScale = 2;
    trail.BuildTrail(0);
    EXPECT_TRUE(Near(Vertex(0), {10, 0, 0}));
    // The point (0, 0, 1) scaled by 2 is (0, 0, 2); half a turn makes it (0, 0, -2), and the
    // translation adds 10 to x.
    EXPECT_TRUE(Near(Vertex(1), {10, 0, -2}));
}

TEST_F(SwingTrails, ABandBuiltWithoutDrawingIsDrawnLaterOnceAdditively) {
    ASSERT_EQ(trail.BuildTrail(0), 1);
    const D3DXVECTOR3 first = Vertex(1);
    trail.m_bEnabled = 0;
    // A band built afresh during Render would start at x = 50. Finding the old vertex in the draw
    // shows that the stored vertices are used, and that the switch matters for building but not
    // for drawing.
    trail.m_matHistory[2]._41 = 50;
    render->ResetStateCache();
    recorder->ClearCalls();
    EXPECT_EQ(trail.Render(), 1);
    const std::vector<Call> draws = Calls({Op::kDraw});
    ASSERT_EQ(draws.size(), 1u);
    // Forty sections leave 39 gaps of two triangles each, 78 in all, with three indices apiece.
    EXPECT_EQ(draws[0].draw->primitive_count, 78u);
    EXPECT_EQ(draws[0].draw->indices.size(), 234u);
    const auto vertices = draws[0].draw->Vertices();
    EXPECT_TRUE(Near({vertices[1].x, vertices[1].y, vertices[1].z}, first)) << "the old band";
    // Both start at values the checks would reject, so the draw has to set each state itself.
    DWORD dest = 0, zwrite = 1;
    for (const Call& call : Calls({Op::kSetRenderState})) {
        if (call.args[0] == D3DRS_DESTBLEND) dest = call.args[1];
        if (call.args[0] == D3DRS_ZWRITEENABLE) zwrite = call.args[1];
    }
    EXPECT_EQ(dest, static_cast<DWORD>(D3DBLEND_ONE));
    EXPECT_EQ(zwrite, 0u);
    EXPECT_EQ(trail.m_bBuilt, 0);
    // Drawing used up the band, so a second Render without a new build draws nothing.
    recorder->ClearCalls();
    trail.Render();
    EXPECT_TRUE(Calls({Op::kDraw}).empty());
}

TEST_F(SwingTrails, ResetKeepsTheTextureAndTheBand) {
    trail.m_sTrailTexture = 63;
    trail.BuildTrail(0);
    trail.Reset();
    // Without a bone BuildTrail builds nothing, so a trail that was reset needs its bone set
    // again. The band built before the reset is still waiting to be drawn.
    EXPECT_EQ(trail.m_cBone, -1);
    EXPECT_EQ(trail.m_nFrame, 0);
    EXPECT_EQ(trail.m_vPointB, D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(trail.m_sTrailTexture, 63);
    EXPECT_EQ(trail.m_bBuilt, 1);
    EXPECT_TRUE(Near(Vertex(0), {2, 1, 0}));
}

}  // namespace
}  // namespace effect_test
