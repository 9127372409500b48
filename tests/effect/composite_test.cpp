// Composite effects: the timeline (child delays, start fractions, the finish request, life,
// culling, the frame factor), stopping, the children by kind and attachment point, and the motion
// of the base point.
#include <gmock/gmock.h>

#include <cmath>

#include "environment/jground.h"
#include "keyed_effect_fixture.h"
#include "platform/system/math_constants.h"
#include "world/jobject_container.h"
#include "world/jtree.h"

namespace effect_test {
namespace {

// The composite's table entry. The world point test also uses this number in the particle table,
// because the two records are paired by index.
constexpr int kContain = 4;
constexpr int kBill = 6;

// Tests of composites. Timeline writes a record, StartAt starts an effect on it, and Frame or Run
// moves the clock; each update compares the phase with the child fractions and starts the children
// that are due. Records are read again at each update, so several tests change one while its
// effect runs.
class Composites : public KeyedEffects {
protected:
    void SetUp() override {
        KeyedEffects::SetUp();
        Tables().BillEffect[kBill] = TwoKeyBillboard(1000);
        // Without this the children would have the billboard default of 80 units, and a composite
        // farther away would hold them back even when it is itself in view.
        Tables().BillEffect[kBill].fViewDistance = 1000;
    }
    ContainEffectRecord& Record(int index = kContain) { return Tables().ContainEffect[index]; }
    // A record of period and cycle `period`, repeating, with billboard children at the fractions.
    ContainEffectRecord& Timeline(std::initializer_list<float> fractions, uint32_t period = 1000,
                                  int index = kContain) {
        ContainEffectRecord& r = Record(index);
        // Clearing the whole record lets a test build the same index again in a loop, and leaves
        // the child colours, motion and random mode at zero.
        r = {};
        r.dwPeriod = period;
        r.cChildrenSwitch = 1;
        r.byRepeatMode = 1;
        r.fViewDistance = 1000;
        for (float f : fractions) {
            r.fChildStart[r.cChildCount] = f;
            r.cChildKind[r.cChildCount] = 'B';
            r.nChildIndex[r.cChildCount] = kBill;
            ++r.cChildCount;
        }
        return r;
    }
    JEffectContain* StartAt(D3DVECTOR at, int index = kContain, int point = -1, int owner = -1,
                            D3DVECTOR direction = {}) {
        int32_t handle = 0;
        JEffectContain* c = TakeContain(&handle);
        // Attachment point and owner are not arguments of Start, so they are set on the effect
        // beforehand.
        c->m_nAttachPoint = point;
        c->m_sOwnerIndex = static_cast<int16_t>(owner);
        EXPECT_EQ(c->Start(handle, index, at.x, at.y, at.z, 0, 0, 1.0f, direction.x, direction.y, direction.z,
                           0, 0, 1.0f, 1.0f),
                  1);
        return c;
    }
    template <typename T = JEffectBillBoard>
    T* ChildAt(const JEffectContain* c, int k) {
        // The cast is unchecked, so T must match the child's kind. Call it only once m_bSpawned[k]
        // is set, when the slot holds the handle of a started child.
        return static_cast<T*>(effects->GetEffect(c->m_sChildHandles[k]));
    }
    // Frames every `step` ms from `from` to `to` (both included).
    void Run(DWORD from, DWORD to, DWORD step) {
        for (DWORD t = from; t <= to; t += step) Frame(t);
    }
};

TEST_F(Composites, AChildStartsWithTheTimeSinceItsFractionAsDelay) {
    Timeline({0.5f});
    JEffectContain* c = StartAt({0, 0, 5});
    Frame(kStart + 400);
    EXPECT_EQ(c->m_bSpawned[0], 0);
    Frame(kStart + 620);
    ASSERT_EQ(c->m_bSpawned[0], 1);
    JEffectBillBoard* child = ChildAt(c, 0);
    EXPECT_EQ(child->m_bFree, 0);
    // The phase 0.62 passed the fraction 0.5 by 0.12 of 1000 ms. Moving the start time back by
    // these 120 ms keeps a child in step however late the update comes.
    EXPECT_EQ(child->m_dwStartTime, kStart + 500) << "started 120 ms in the past";
    EXPECT_EQ(child->m_nParentIndex, c->m_nPoolIndex);
    EXPECT_EQ(child->m_cParentSlot, 0);
    EXPECT_EQ(child->m_bStartedByParent, 1);
    EXPECT_EQ(c->m_bChildrenLive, 1);
}

TEST_F(Composites, FractionZeroStartsOnceTheCycleMovesAndFractionOneNever) {
    // A child starts only when the phase is greater than its fraction. At kStart the phase is 0,
    // which is not above 0, and a phase that wraps to 0 at the end of a cycle never gets above 1.
    Timeline({0.0f, 1.0f});
    JEffectContain* c = StartAt({0, 0, 5});
    Frame(kStart);
    EXPECT_EQ(c->m_bSpawned[0], 0);
    Frame(kStart + 10);
    EXPECT_EQ(c->m_bSpawned[0], 1);
    Run(kStart + 20, kStart + 3000, 10);
    EXPECT_EQ(c->m_bSpawned[1], 0);
}

TEST_F(Composites, AFinishRequestLetsTheEffectLiveOneLastCycleWithoutChildren) {
    Timeline({0.1f});
    JEffectContain* c = StartAt({0, 0, 5});
    int starts = 0;
    int third_cycle_starts = 0;
    for (DWORD t = kStart; t <= kStart + 3100; t += 50) {
        // The request arrives in the middle of the second cycle, after that cycle's child has
        // started. It takes effect at the wrap at 2000: the start time moves there, the life
        // becomes one period, and the state goes from 1 to 2.
        if (t == kStart + 1500) c->m_byFinishState = 1;
        const uint8_t before = c->m_bSpawned[0];
        Frame(t);
        // A start is seen as the flag going from 0 to 1 within one frame. The flag is cleared when
        // a cycle wraps, so the first two cycles count one start each and the last one none.
        if (!before && c->m_bSpawned[0] && !c->m_bFree) {
            ++starts;
            if (t >= kStart + 2000) ++third_cycle_starts;
        }
        if (t == kStart + 2000) {
            EXPECT_EQ(c->m_dwLife, 1000u);
            EXPECT_EQ(c->m_dwStartTime, kStart + 2000);
            EXPECT_EQ(c->m_byFinishState, 2);
        }
        if (t == kStart + 2950) {
            EXPECT_EQ(c->m_bFree, 0);
        }
    }
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(third_cycle_starts, 0);
    EXPECT_EQ(c->m_bFree, 1) << "ended 3000 ms after its start";
}

TEST_F(Composites, BeyondItsViewDistanceItNeitherMovesNorStartsChildren) {
    ContainEffectRecord& r = Timeline({0.1f});
    // Zero stands for the default of 200, so a composite 250 units away is culled; raising the
    // value to 300 brings it back without a restart.
    r.fViewDistance = 0;  // 200
    r.cMotionType = 4;
    r.fMotion[0] = 1;
    r.fMotion[2] = 1;
    JEffectContain* c = StartAt({0, 0, 250});
    const D3DVECTOR point = c->m_vChildPoint;
    Frame(kStart + 300);
    EXPECT_EQ(c->m_bVisible, 0);
    EXPECT_EQ(c->m_bSpawned[0], 0);
    EXPECT_FLOAT_EQ(c->m_vChildPoint.y, point.y);
    r.fViewDistance = 300;
    Frame(kStart + 400);
    EXPECT_EQ(c->m_bVisible, 1);
    EXPECT_EQ(c->m_bSpawned[0], 1);
    EXPECT_NE(c->m_vChildPoint.y, point.y);
}

TEST_F(Composites, TheFrameFactorIsTheTimeSinceTheLastUpdateOverTwenty) {
    Timeline({});
    JEffectContain* c = StartAt({0, 0, 5});
    Frame(kStart + 100);
    Frame(kStart + 140);
    // 140 - 100 = 40 ms since the previous update, divided by 20, is 2. An update each 20 ms
    // therefore has the factor 1.
    EXPECT_FLOAT_EQ(c->m_fFrameFactor, 2.0f);
}

TEST_F(Composites, StoppingARepeatingEffectStopsTheChildrenOfEarlierCyclesToo) {
    Timeline({0.1f});
    auto* c = static_cast<JEffectContain*>(effects->m_pEffects[700]);
    ASSERT_EQ(c->m_sKind, kEffectKindContain);
    c->Start(700, kContain, 0, 0, 5, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1);
    Run(kStart, kStart + 2500, 50);
    const auto children = ChildrenOf(700);
    // The child passes its fraction near 100, 1100 and 2100 ms. The billboards do not end by
    // themselves, so three are alive at 2500 and stopping has to reach more than the latest one.
    ASSERT_EQ(children.size(), 3u) << "one billboard a cycle, each endless";
    c->StopChildren();
    for (JEffect* child : children) EXPECT_EQ(child->m_bFree, 1);
    EXPECT_EQ(c->m_bFree, 1);
    EXPECT_EQ(c->m_bChildrenLive, 0);
}

TEST_F(Composites, SwitchZeroOnlyMovesAndANegativeSwitchKeepsItRunning) {
    ContainEffectRecord& r = Timeline({0.1f});
    r.cChildrenSwitch = 0;
    r.cMotionType = 4;
    r.fMotion[0] = 1;
    r.fMotion[2] = 1;
    JEffectContain* c = StartAt({0, 0, 5});
    Frame(kStart + 500);
    EXPECT_EQ(c->m_bSpawned[0], 0);
    // The bob follows height * sin(pi * fMotion[0] * phase): with 1, 1 and phase 0.5 this is 1.
    // The child was due at 0.1 but the switch held it back.
    EXPECT_NEAR(c->m_vChildPoint.y, 1.0f, 1e-5);

    // With a negative switch StopChildren leaves the effect live, so the next update can still
    // start the child once the switch is positive.
    r.cChildrenSwitch = -1;
    c->StopChildren();
    EXPECT_EQ(c->m_bFree, 0);
    r.cChildrenSwitch = 3;  // counts as 1
    Frame(kStart + 600);
    EXPECT_EQ(c->m_bSpawned[0], 1);
}

TEST_F(Composites, ChildCountsBeyondSixteenAreClamped) {
    ContainEffectRecord& r = Timeline({0.1f});
    // Only sixteen child slots are filled and only sixteen children start. The count of 20 stays
    // in the record, and StopChildren then clears the live flag but leaves the effect and its
    // children running.
    r.cChildCount = 20;
    for (int k = 0; k < 16; ++k) {
        r.fChildStart[k] = 0.1f;
        r.cChildKind[k] = 'B';
        r.nChildIndex[k] = kBill;
    }
    JEffectContain* c = StartAt({0, 0, 5});
    Frame(kStart + 500);
    EXPECT_EQ(ChildrenOf(c->m_nPoolIndex).size(), 16u);
    c->StopChildren();
    EXPECT_EQ(c->m_bChildrenLive, 0);
    EXPECT_EQ(c->m_bFree, 0) << "a count above 16 stops nothing";
    r.cChildCount = -4;
    Frame(kStart + 600);
    // An index past the table must not be followed: the update returns 1, and starting on such an
    // index is refused with 0.
    c->m_nDefIndex = 2200;
    EXPECT_EQ(c->FrameMove(kStart + 700), 1);
    c->StopChildren();
    EXPECT_EQ(c->Start(1, 2200, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1), 0);
}

// ---- Children ----

TEST_F(Composites, RandomModeOneSumsTheDrawsOfTheChildrenOfOneUpdate) {
    ContainEffectRecord& r = Timeline({0.1f, 0.1f, 0.1f});
    r.byRandomMode = 1;
    r.byRandomRangeXZ = 10;
    r.byRandomRangeY = 10;
    JEffectContain* c = StartAt({0, 0, 5});
    // The script is set after the start, so the update at 200 ms takes the draws from its
    // beginning. Each child uses three, turned into (draw - 5) / 10, and adds them to the sum so
    // far: the third child's x is 0.4 + 0.4 - 0.5 = 0.3, while the first has only its own 0.4.
    test_support::ScriptedRand rand({9, 0, 5, 9, 9, 9, 0, 0, 0});
    Frame(kStart + 200);
    const D3DVECTOR third = ChildAt(c, 2)->m_vRandomOffset;
    EXPECT_NEAR(third.x, 0.4f + 0.4f - 0.5f, 1e-5);
    EXPECT_NEAR(third.y, -0.5f + 0.4f - 0.5f, 1e-5);
    EXPECT_NEAR(third.z, 0.0f + 0.4f - 0.5f, 1e-5);
    EXPECT_NEAR(ChildAt(c, 0)->m_vRandomOffset.x, 0.4f, 1e-5);
}

TEST_F(Composites, AChildAtTheOwnersPositionWaitsForAnOwner) {
    Timeline({0.1f});
    JEffectContain* c = StartAt({0, 0, 5}, kContain, 23);
    Frame(kStart + 200);
    Frame(kStart + 300);
    // The spawned flag stays 0 while there is no owner, so the child is tried again at each update
    // and starts soon after the owner is set. It then stands at the owner's (2, 7), not at the
    // composite's (0, 5).
    EXPECT_EQ(c->m_bSpawned[0], 0);
    Character(3, 2, 7);
    c->m_sOwnerIndex = 3;
    Frame(kStart + 400);
    ASSERT_EQ(c->m_bSpawned[0], 1);
    JEffectBillBoard* child = ChildAt(c, 0);
    EXPECT_FLOAT_EQ(child->m_vStartPos.x, 2);
    EXPECT_FLOAT_EQ(child->m_vStartPos.z, 7);
    EXPECT_EQ(child->m_sAttachType, 0);
}

TEST_F(Composites, BodyChildrenAreRecordedWithTheirCharacter) {
    Timeline({0.1f});
    JHuman& owner = Character(3, 2, 7);
    JEffectContain* c = StartAt({0, 0, 5}, kContain, 4, 3);
    Frame(kStart + 200);
    ASSERT_EQ(c->m_bSpawned[0], 1);
    const int16_t handle = c->m_sChildHandles[0];
    // The first index is the attachment point, 4, and the second the first place in that point's
    // list. The character can find the child by this handle.
    EXPECT_EQ(owner.m_EffectHandles[4][0], handle);
    EXPECT_EQ(ChildAt(c, 0)->m_sOwnerIndex, 3);
}

TEST_F(Composites, BodyChildrenOfATreeAreFiledWithTheTreeEvenAtAFullPoint) {
    // The block at (2, 3) holds the tree as its second wall; the composite is linked to it.
    auto* block = new JObjectContainer(nullptr);
    block->m_cBlockX = 2;
    block->m_cBlockZ = 3;
    block->m_bLoaded = 1;
    // A plain object takes wall index 0, so the tree gets index 1. The composite's m_sMapObjIndex
    // and block coordinates must name the same place for the tree to be found.
    block->m_Walls.Add(new JObject, kWallLimit);
    auto* tree = new JTree("Ani\\Tree\\TR05ab0201", 0);
    tree->m_sWallIndex = 1;
    block->m_Walls.Add(tree, kWallLimit);
    JGround tile;
    scene.m_pGround[0][0] = &tile;
    scene.m_pObjectContainer[0][0] = block;
    // Point 4 of the tree is full of effects that may give way.
    std::vector<int32_t> filed(60);
    for (int i = 0; i < 60; ++i) {
        JEffectBillBoard* other = TakeBillboard(&filed[static_cast<size_t>(i)]);
        // The entries must be live and know their own pool index to count as real effects filed at
        // the point. With sixty of them no place is free, so the new child takes over place 0 and
        // the effect there is ended.
        other->m_bFree = 0;
        other->m_nPoolIndex = filed[static_cast<size_t>(i)];
        tree->m_sEffectSlots[4][i] = static_cast<int16_t>(filed[static_cast<size_t>(i)]);
    }

    Timeline({0.1f});
    int32_t handle = 0;
    JEffectContain* c = TakeContain(&handle);
    c->m_nAttachPoint = 4;
    c->m_sMapObjIndex = 1;
    c->m_byBlockX = 2;
    c->m_byBlockZ = 3;
    ASSERT_EQ(c->Start(handle, kContain, 0, 0, 5, 0, 0, 1.0f, 0, 0, 0, 2, 0, 1.0f, 1.0f), 1);  // a tree's
    Frame(kStart + 200);
    ASSERT_EQ(c->m_bSpawned[0], 1);
    const int16_t child = c->m_sChildHandles[0];
    EXPECT_EQ(tree->m_sEffectSlots[4][0], child) << "the first effect gave way";
    EXPECT_EQ(effects->GetEffect(filed[0])->m_bFree, 1);
    EXPECT_EQ(ChildAt(c, 0)->m_nAttachPoint, 4);
    EXPECT_EQ(ChildAt(c, 0)->m_sMapObjIndex, 1);

    // The scene must let go of the block and of the tile, which is local to this test, before
    // either is gone. The effects are stopped while the tree they are filed with still exists.
    scene.m_pObjectContainer[0][0] = nullptr;
    scene.m_pGround[0][0] = nullptr;
    effects->StopAll();
    delete block;
}

TEST_F(Composites, RecordElevenTurnsItsBillboardsToItsYaw) {
    Timeline({0.1f}, 1000, 11);
    Timeline({0.1f}, 1000, 12);
    // Direction (1, 0, 0) is a yaw of pi / 2. Both records are built alike, so the difference
    // between the children comes from the record number 11 alone.
    JEffectContain* eleven = StartAt({0, 0, 5}, 11, -1, -1, {1, 0, 0});
    JEffectContain* twelve = StartAt({0, 0, 5}, 12, -1, -1, {1, 0, 0});
    Frame(kStart + 200);
    EXPECT_NEAR(ChildAt(eleven, 0)->m_fYaw, kPi / 2, 1e-6);
    EXPECT_EQ(ChildAt(twelve, 0)->m_fYaw, 0);
}

TEST_F(Composites, WithoutATailEntryTheUpdateEndsAndLaterChildrenWait) {
    ContainEffectRecord& r = Timeline({0.1f, 0.1f});
    r.cChildKind[0] = 'T';
    r.nChildIndex[0] = 1;
    // Marks the entries from 1851 to the end of the pool as live world effects, so a tail finds
    // none to take. The update then returns 0 at child 0 and never reaches the billboard behind
    // it; once they are reset, both start.
    for (int i = 1851; i < kEffectPoolSize; ++i) {
        effects->m_pEffects[i]->m_bFree = 0;
        effects->m_pEffects[i]->m_bWorldEffect = 1;
    }
    JEffectContain* c = StartAt({0, 0, 5});
    SetTime(kStart + 200);
    EXPECT_EQ(c->FrameMove(kStart + 200), 0);
    EXPECT_EQ(c->m_bSpawned[0], 0);
    EXPECT_EQ(c->m_bSpawned[1], 0);
    for (int i = 1851; i < kEffectPoolSize; ++i) effects->m_pEffects[i]->Reset();
    SetTime(kStart + 300);
    EXPECT_EQ(c->FrameMove(kStart + 300), 1);
    EXPECT_EQ(c->m_bSpawned[0], 1);
    EXPECT_EQ(c->m_bSpawned[1], 1);
}

TEST_F(Composites, ABillboardChildWaitsUntilTheCompositeIsInItsView) {
    Timeline({0.1f});
    Tables().BillEffect[kBill].fViewDistance = 0;  // 80
    JEffectContain* c = StartAt({0, 0, 90});
    Frame(kStart + 200);
    EXPECT_EQ(c->m_bSpawned[0], 0);
    // The child's own limit of 80 decides, measured at the composite: 90 is too far, 79 is near
    // enough. The child is put off, not dropped.
    c->m_vPosition = {0, 0, 79};
    Frame(kStart + 300);
    EXPECT_EQ(c->m_bSpawned[0], 1);
}

TEST_F(Composites, ChildColoursComeFromTheRecordOrTheParent) {
    ContainEffectRecord& r = Timeline({0.1f, 0.1f});
    r.dwChildColour[0] = 0xFF112233;
    Tables().BillEffect[kBill].byColourSource = 2;
    JEffectContain* c = StartAt({0, 0, 5});
    // Set before the update that starts the children, as that is when they take it. The second
    // child's record colour is zero, so it falls back to this one.
    c->m_dwColour = 0xFF445566;
    Frame(kStart + 200);
    EXPECT_EQ(ChildAt(c, 0)->m_dwFixedColour, 0xFF112233u);
    EXPECT_EQ(ChildAt(c, 1)->m_dwFixedColour, 0xFF445566u);
}

// ---- Motion ----

TEST_F(Composites, AnOrbitCirclesThePositionOncePerPeriod) {
    ContainEffectRecord& r = Timeline({});
    r.cMotionType = 3;
    r.fMotion[0] = 1;
    r.fOrbitRadiusX = r.fOrbitRadiusZ = 2;
    JEffectContain* c = StartAt({1, 0, 5}, kContain, 0);
    const struct {
        DWORD at;
        float x, z;
    } cases[] = {{250, 1, 7}, {500, -1, 5}, {750, 1, 3}};
    for (const auto& k : cases) {
        Frame(kStart + k.at);
        EXPECT_NEAR(c->m_vChildPoint.x, k.x, 1e-4) << k.at;
        EXPECT_NEAR(c->m_vChildPoint.z, k.z, 1e-4) << k.at;
        EXPECT_NEAR(c->m_vChildPoint.y, 0, 1e-4) << k.at;
    }
}

TEST_F(Composites, ABobRisesAndSinksByItsHeight) {
    ContainEffectRecord& r = Timeline({});
    r.cMotionType = 4;
    r.fMotion[0] = 2;
    r.fMotion[2] = 0.5f;
    JEffectContain* c = StartAt({0, 3, 5}, kContain, 0);
    Frame(kStart + 250);
    // The angle is pi * 2 * 0.25 = pi / 2, so the point is a full 0.5 above y = 3. At phase 0.75
    // the sine is -1 and it is 0.5 below.
    EXPECT_NEAR(c->m_vChildPoint.y, 3.5f, 1e-5);
    Frame(kStart + 750);
    EXPECT_NEAR(c->m_vChildPoint.y, 2.5f, 1e-5);
}

TEST_F(Composites, DragStopsAFlightOnceItsFactorPassesOne) {
    ContainEffectRecord& r = Timeline({});
    r.cMotionType = 5;
    r.fDrag = 2;
    JEffectContain* c = StartAt({0, 0, 5}, kContain, -1);
    EXPECT_FLOAT_EQ(c->m_vVelocity.y, 1.0f) << "straight up at speed 1";
    // The drag factor is fDrag times the phase squared: 2 * 0.7 * 0.7 = 0.98 at 700 ms still lets
    // it rise, and 1.04 at 720 ms stops it. The second run ends before 1000, so no new cycle
    // begins.
    Run(kStart + 20, kStart + 700, 20);
    const float risen = c->m_vFlightOffset.y;
    EXPECT_GT(risen, 0);
    Run(kStart + 720, kStart + 980, 20);
    EXPECT_FLOAT_EQ(c->m_vFlightOffset.y, risen) << "past p = 1 / sqrt(2) the velocity is zero";
    EXPECT_NEAR(c->m_vChildPoint.y, risen, 1e-5);
}

TEST_F(Composites, AFallAddsTenTimesTheProgressSquaredAnUpdate) {
    ContainEffectRecord& r = Timeline({});
    r.cMotionType = 1;
    r.fFall = 10;
    JEffectContain* c = StartAt({0, 0, 5}, kContain, -1);
    Frame(kStart + 480);
    // The long first step to 480 ms adds its own share, so only the gain of the next 20 ms is
    // checked: 10 * 0.5 * 0.5 * 1 = 2.5.
    const float before = c->m_fFallSpeed;
    Frame(kStart + 500);  // frame factor 1, p = 0.5
    EXPECT_NEAR(c->m_fFallSpeed - before, 2.5f, 1e-5);
    EXPECT_NEAR(c->m_vMotionOffset.y, -c->m_fFallSpeed, 1e-5);
}

TEST_F(Composites, AtAWorldPointTheParticleRecordOfTheSameNumberTurnsTheOffset) {
    for (bool rotate : {false, true}) {
        ContainEffectRecord& r = Timeline({});
        r.cMotionType = 3;
        r.fMotion[0] = 1;
        r.fOrbitRadiusX = r.fOrbitRadiusZ = 2;
        Tables().PartEffect[kContain].nAttachMode = rotate ? 1 : 0;
        SetTime(kStart);
        JEffectContain* c = StartAt({0, 0, 5}, kContain, 15, -1, {1, 0, 0});  // yaw pi/2
        Frame(kStart + 1000);                                                 // p = 0: offset (2, 0, 0)
        EXPECT_NEAR(c->m_vChildPoint.x, rotate ? 0 : 2, 1e-4) << rotate;
        // A yaw of pi / 2 turns the offset (2, 0, 0) into (0, 0, -2), so z is 5 - 2 = 3. Without
        // the particle record's mode the offset stays on x and z remains 5.
        EXPECT_NEAR(c->m_vChildPoint.z, rotate ? 3 : 5, 1e-4) << rotate;
        c->StopChildren();
    }
}

}  // namespace
}  // namespace effect_test
