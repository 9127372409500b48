// Particle motion and placement: the decaying launch coming back axis by axis, the pulse's zero
// step, placement by attachment point and direction mode, stretch and the screen motion angle.
#include <cmath>

#include "particle_fixture.h"

namespace particle_test {
namespace {

using Motion = ParticleWorld;

TEST_F(Motion, ADecayingLaunchComesBackAndFreezesAxisByAxis) {
    ParticleEffectRecord& r = Record() = QuadRecord();
    r.cMotionType = 5;
    r.cPulseMode = 1;
    r.fMotion[7] = 4;  // e = 4 t^2 passes 1 at the middle of the cycle
    JEffectParticle* e = StartAt({0, 0, 10});
    ASSERT_NE(e, nullptr);
    ParticleState& p = e->m_Particles[0];
    p.vVelocity = {0.01f, 0, -0.02f};
    std::vector<uint8_t> locks;
    for (DWORD t = kStart; t <= kStart + 990; t += 10) {
        Move(e, t);
        if (locks.empty() || locks.back() != e->m_cAxisLock) locks.push_back(e->m_cAxisLock);
    }
    EXPECT_EQ(locks, (std::vector<uint8_t>{0, 2, 7})) << "y (not moving) first, then x and z together";
    EXPECT_EQ(p.vDisplacement.x, 0);
    EXPECT_EQ(p.vDisplacement.z, 0);

    // The next cycle emits again with a fresh velocity, and still nothing moves.
    p.vVelocity = {0.01f, 0, -0.02f};
    for (DWORD t = kStart + 1000; t <= kStart + 1400; t += 10) Move(e, t);
    EXPECT_EQ(e->m_cAxisLock, 7);
    EXPECT_EQ(p.vDisplacement.x, 0);
    EXPECT_EQ(p.vDisplacement.y, 0);
}

TEST_F(Motion, APulseWithoutPulseModeStopsOnlyWhileItsValuePassesOne) {
    ParticleEffectRecord& r = Record() = QuadRecord();
    r.cMotionType = 1;
    r.fMotion[7] = -4;  // e = 4 sin(t pi / 2)
    JEffectParticle* e = StartAt({0, 0, 10});
    ASSERT_NE(e, nullptr);
    ParticleState& p = e->m_Particles[0];
    p.vVelocity = {1, 0, 0};
    Move(e, kStart + 20);
    const float early = p.vDisplacement.x;
    EXPECT_NEAR(early, 4 * std::sin(0.02f * kPi / 2), 1e-5) << "e below 1 moves";
    Move(e, kStart + 500);
    EXPECT_EQ(p.vDisplacement.x, early) << "e above 1: no step";
    EXPECT_EQ(e->m_cAxisLock, 0) << "and nothing frozen";
    Move(e, kStart + 1020);
    EXPECT_GT(p.vDisplacement.x, 0) << "the next cycle moves again";
}

TEST_F(Motion, CurveParticlesArePlacedByAttachmentPointAndDirectionMode) {
    const D3DVECTOR E = {2, 0, 10};
    const struct {
        int point, mode, world;
        D3DVECTOR expected;
    } cases[] = {
        {-1, 0, 0, {3, 0, 10}},  // in the world: beside the effect
        {-1, 0, 1, {2, 0, 9}},   // a world effect turns the offset by its yaw
        {15, 0, 0, {3, 0, 10}},  // a world point
        {5, 1, 0, {6, 0, 0}},    // body point: through the bone frame
        {17, 1, 0, {3, 0, 10}},  // weapon point: the weapon frame moved to the effect
        {20, 3, 0, {3, 0, 10}},  // the same for direction mode 3
        {5, 2, 0, {2, 0, 9}},    // turned by the yaw (no owner, no map object)
        {23, 0, 0, {3, 0, 10}},  // direction mode 0 at another point: beside the effect
    };
    for (const auto& c : cases) {
        ParticleEffectRecord& r = Record() = QuadRecord();
        r.fOffsetX[0][0] = r.fOffsetX[0][1] = 1;
        r.nAttachMode = c.mode;
        JEffectParticle* e = StartAt(E);
        ASSERT_NE(e, nullptr);
        e->m_nAttachPoint = c.point;
        e->m_bWorldEffect = static_cast<int8_t>(c.world);
        e->m_fYaw = kPi / 2;
        D3DXMatrixTranslation(&e->m_matAttach, 5, 0, 0);
        Move(e, kStart + 100);
        const D3DVECTOR at = e->m_Particles[0].vPosition;
        EXPECT_NEAR(at.x, c.expected.x, 1e-5) << c.point << " " << c.mode;
        EXPECT_NEAR(at.y, c.expected.y, 1e-5) << c.point << " " << c.mode;
        EXPECT_NEAR(at.z, c.expected.z, 1e-5) << c.point << " " << c.mode;
        e->Stop();
    }
}

TEST_F(Motion, StretchNeedsAMovementAndATime) {
    Record() = QuadRecord();
    Record().cStretchFactor = 10;
    JEffectParticle* e = StartAt({0, 0, 10});
    ASSERT_NE(e, nullptr);
    ParticleState& p = e->m_Particles[0];
    EXPECT_EQ(e->GetStretch(0, 200), 0) << "no update yet";
    p.dwLastUpdate = 100;
    p.vPrevPosition = {0, 0, 0};
    p.vPosition = {0.01f, 0, 0};
    EXPECT_EQ(e->GetStretch(0, 200), -10000);
    p.vPosition = {0.02f, 0, 0};
    EXPECT_EQ(e->GetStretch(0, 100), -10000) << "no time passed";
    EXPECT_NEAR(e->GetStretch(0, 200), 10 * 0.2f * 0.0025f, 1e-7);
}

TEST_F(Motion, TheScreenAngleOfAMovement) {
    Record() = QuadRecord();
    JEffectParticle* e = StartAt({0, 0, 10});
    ASSERT_NE(e, nullptr);
    ParticleState& p = e->m_Particles[0];
    e->m_fCycle = 0.5f;
    const struct {
        D3DVECTOR from, to;
        float angle;
    } cases[] = {
        {{0, 0, 10}, {1, 0, 10}, kPi / 2},      // right on the screen
        {{0, 0, 10}, {0, 1, 10}, kPi},          // up: y falls
        {{0, 0, 10}, {-1, 0, 10}, 1.5f * kPi},  // left, brought into 0..2 pi
        {{0, 0, 10}, {0, 0, 10}, -10000},       // no movement
        {{0, 0, 10}, {0, 0, 11}, -10000},       // toward the eye: the same pixel
    };
    for (const auto& c : cases) {
        p.vPrevPosition = c.from;
        p.vPosition = c.to;
        EXPECT_NEAR(e->GetScreenMotionAngle(1, 0), c.angle, 1e-4) << c.to.x << " " << c.to.y;
    }
    e->m_fCycle = 0.05f;
    p.vPrevPosition = {};
    EXPECT_EQ(e->GetScreenMotionAngle(1, 0), -20000) << "not yet moved";
    p.vLocal = {};
    EXPECT_EQ(e->GetScreenMotionAngle(0, 0), -10000) << "no local offset";
}

}  // namespace
}  // namespace particle_test

namespace particle_test {
namespace {

TEST_F(Motion, AChildOfACompositeFollowsItsPlacementAndWaitsForIt) {
    ContainEffectRecord& c = effects->m_pTables->ContainEffect[3];
    c = {};
    c.cFollowMode = 1;    // the parent attach kind
    c.cRandomMotion = 1;  // the children's follow flag
    c.fChildOffsetX[2] = 4;
    int32_t parent_handle = -1;
    auto* parent =
        static_cast<JEffectContain*>(effects->AcquireEffect(kEffectGroupContain, &parent_handle, 0));
    ASSERT_NE(parent, nullptr);
    parent->m_nDefIndex = 3;
    parent->m_bFree = 0;
    parent->m_bChildrenLive = 1;
    parent->m_fSizeScale = 2;
    parent->SetPosition(3, 0, 10, 0);
    D3DXMatrixTranslation(&parent->m_matPlacement, 7, 1, 10);

    ParticleEffectRecord& r = Record() = QuadRecord();
    r.fOffsetX[0][0] = r.fOffsetX[0][1] = 1;
    int32_t handle = 0;
    JEffectParticle* e = Take(&handle);
    ASSERT_EQ(e->Start(handle, kRecord, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f, 5000, 0, 1, 0, 1.0f, 1.0f, 0), 0)
        << "a parent handle naming nothing";
    e->m_nParentIndex = 0;
    ASSERT_EQ(e->Start(handle, kRecord, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f, parent_handle, 0, 1, 0, 1.0f, 1.0f, 0),
              1);
    EXPECT_EQ(e->m_vPosition.x, 3) << "the parent's position";
    EXPECT_EQ(e->m_fSizeScale, 2) << "the parent's size scale";
    e->m_cParentSlot = 2;

    e->m_bVisible = 0;
    EXPECT_EQ(Move(e, kStart + 100), 1);
    EXPECT_EQ(e->m_bVisible, 0) << "not started by the parent: held back, not hidden";
    e->m_bStartedByParent = 1;
    Move(e, kStart + 200);
    EXPECT_EQ(e->m_bVisible, 1);
    const D3DVECTOR at = e->m_Particles[0].vPosition;
    EXPECT_FLOAT_EQ(at.x, 12) << "the placement's point plus the offset and the slot's offset";
    EXPECT_FLOAT_EQ(at.y, 1);
    EXPECT_FLOAT_EQ(at.z, 10);

    render->ResetStateCache();
    recorder->ClearCalls();
    parent->m_bChildrenLive = 0;
    EXPECT_EQ(e->Render(), 1);
    EXPECT_TRUE(Calls({Op::kDraw}).empty()) << "the parent has not started its children";
    parent->m_bChildrenLive = 1;
    EXPECT_EQ(e->Render(), 1);
    EXPECT_EQ(Calls({Op::kDraw}).size(), 1u);
}

}  // namespace
}  // namespace particle_test
