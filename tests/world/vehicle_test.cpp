// Vehicles on a fake clock: legs and turns, the near test, the trip over the waypoints, binding,
// the deck's height and its cells in the attribute grid, and the model's drawing mode.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "data/map_attribute.h"
#include "data/mount_tables.h"
#include "effect/effect_manager.h"
#include "effect/jeffect.h"
#include "skin_fixture.h"
#include "world/jskin_mesh.h"
#include "world/jvehicle.h"
#include "world_fixture.h"

namespace world_test {
namespace {

// Exercises one JVehicle through two global byte tables, a fake clock and the camera. A test edits
// `record`, copies it into the table with Write(), binds the vehicle with Init(), then alternates
// Advance() with FrameMove(Now()) and reads the vehicle's fields after each frame. Time passes
// only through Advance(), so positions and yaws come out the same on every run. The deck tests
// also fill the mesh store's first deck and the attribute grid by hand.
constexpr int kKey = 2;
constexpr float kPiTimesTwo = 6.2831853f;

class Vehicles : public ObjectTest {
protected:
    void SetUp() override {
        Start({});
        // Built after Start(), which creates the render device it takes. StartMeshes() is not
        // used, so no mesh list is needed.
        meshes = std::make_unique<MeshManager>(render->m_pd3dDevice);
        std::memset(g_VehicleInfo, 0, sizeof g_VehicleInfo);
        std::memset(g_MeshVehicleInfo, 0, sizeof g_MeshVehicleInfo);
        record.byType = 0;
        record.sLegTime = 5;
        record.fNearBase = 500;
        record.fStartX = 100;
        record.fStartHeight = 2;
        record.fStartZ = 100;
        // Waypoints run along x at constant z, 20 apart and rising by 1: index 0 is (120, 3, 100),
        // index 4 is (200, 7, 100). Each has its own x and height, so a skipped one shows.
        for (int w = 0; w < 5; ++w) {
            record.fWaypoint[w][0] = 100 + 20.0f * static_cast<float>(w + 1);
            record.fWaypoint[w][1] = static_cast<float>(w + 3);
            record.fWaypoint[w][2] = 100;
        }
        MeshVehicleInfoRecord types[kVehicleTypes] = {};
        for (auto& t : types) t.sSkinType = 120;
        // Type 4 keeps a row but no skin type, for the refusal test.
        types[4].sSkinType = -1;
        std::memcpy(g_MeshVehicleInfo, types, sizeof types);
        Write();
        LookFrom({100, 2, 100}, {100, 0, 110});
    }
    // Both tables are globals that outlive the fixture, so they are zeroed here as well as in
    // SetUp.
    void TearDown() override {
        std::memset(g_VehicleInfo, 0, sizeof g_VehicleInfo);
        std::memset(g_MeshVehicleInfo, 0, sizeof g_MeshVehicleInfo);
        ObjectTest::TearDown();
    }
    // Records lie 96 bytes apart, so key 2 starts at byte 192. Changes to `record` stay invisible
    // to the vehicle until this copy.
    void Write() { std::memcpy(g_VehicleInfo + kKey * 96, &record, sizeof record); }
    DWORD Now() { return static_cast<DWORD>(clock.GetTime()); }
    void Advance(DWORD ms) {
        tick.Advance(ms);
        clock.Update();
    }
    // A flat square deck of half side `half`, 3 units up, for type 0.
    void SquareDeck(float half) {
        VehicleNavi& deck = meshes->m_VehicleNavi[0];
        deck.nVertexCount = 4;
        deck.nTriangleCount = 2;
        // Corners are relative to the vehicle's centre; the two triangles share the diagonal from
        // corner 0 to corner 2.
        deck.Vertices = {{-half, 3, -half, 0}, {-half, 3, half, 0}, {half, 3, half, 0}, {half, 3, -half, 0}};
        deck.Indices = {0, 1, 2, 0, 2, 3};
        const float bounds[6] = {half, -half, 3, 3, half, -half};
        std::memcpy(deck.fBounds, bounds, sizeof bounds);
    }

    VehicleInfoRecord record{};
    JVehicle vehicle;
};

TEST_F(Vehicles, LongAndShortLegsBothTakeTheRecordsLegTime) {
    ASSERT_EQ(vehicle.Init(kKey, 100, 2, 100, 1), 1);
    for (const float length : {40.0f, 4.0f}) {
        const float from = vehicle.m_fX;
        vehicle.MoveTo(from + length, 100);
        // The record holds seconds and the leg milliseconds: 5 becomes 5000 whatever the length,
        // so halfway is 20 units along the long leg and 2 along the short one.
        EXPECT_FLOAT_EQ(vehicle.m_fLegTime, 5000.0f);
        Advance(2500);
        vehicle.FrameMove(Now());
        EXPECT_NEAR(vehicle.m_fX, from + length / 2, 1e-3f);
        Advance(2500);
        vehicle.FrameMove(Now());
        EXPECT_NEAR(vehicle.m_fX, from + length, 1e-3f);
    }
}

TEST_F(Vehicles, TinyMovesKeepTheYawAndTurnsTakeTheShorterWay) {
    record.fYaw = 1.0f;
    Write();
    ASSERT_EQ(vehicle.Init(kKey, 100, 2, 100, 1), 1);
    // A move of 0.005 units is too short to give a heading, so the record's yaw of 1 must survive.
    vehicle.MoveTo(100.005f, 100);
    Advance(1000);
    vehicle.FrameMove(Now());
    EXPECT_FLOAT_EQ(vehicle.m_fYaw, 1.0f);

    vehicle.m_fYaw = 0.1f;
    // Yaw 0 faces +z, hence sine for x and cosine for z. From 0.1 to 6.2 the direct way is 6.1
    // radians; through 0 it is about 0.18, so the target becomes 6.2 - 2π, about -0.083.
    vehicle.StartLeg(vehicle.m_fX + 10 * std::sin(6.2f), vehicle.m_fZ + 10 * std::cos(6.2f), 0);
    EXPECT_NEAR(vehicle.m_fTargetYaw, 6.2f - kPiTimesTwo, 1e-4f);
    Advance(1000);
    vehicle.FrameMove(Now());
    EXPECT_LT(vehicle.m_fYaw, 0.1f);
    EXPECT_GT(vehicle.m_fYaw, -0.1f) << "backwards through 0";
    Advance(1000);
    vehicle.FrameMove(Now());
    // Once the turn is done the yaw is back in positive form, not left at -0.083.
    EXPECT_NEAR(vehicle.m_fYaw, 6.2f, 1e-4f);
}

TEST_F(Vehicles, ItBecomesNearInsideTheBaseAndStaysNearFurtherOut) {
    ASSERT_EQ(vehicle.Init(kKey, 100, 2, 100, 1), 1);
    struct Step {
        float dist_sq;
        // With a base of 500, near begins below 10500 and ends above 20500, in squared distance.
        // Between them the earlier state holds, which is why 500 + 19999 appears twice with
        // opposite answers.
        uint8_t near;
    } steps[] = {{500 + 10001, 0}, {500 + 9999, 1}, {500 + 19999, 1}, {500 + 20001, 0}, {500 + 19999, 0}};
    for (const Step& s : steps) {
        LookFrom({100 + std::sqrt(s.dist_sq), 2, 100}, {100, 2, 100});
        vehicle.FrameMove(Now());
        EXPECT_EQ(vehicle.m_bNear, s.near) << s.dist_sq;
    }
}

TEST_F(Vehicles, ATripVisitsWaypointsZeroToThreeAndUnbindsTwoFramesAfterTheLast) {
    ASSERT_EQ(vehicle.Init(kKey, 100, 2, 100, 1), 1);
    vehicle.ResetRoute();
    EXPECT_EQ(vehicle.m_sRouteState, -1);
    std::vector<int> visited;
    // Each frame lasts one whole leg time. The limit of 8 makes a vehicle that never unbinds fail
    // the checks below instead of looping forever.
    for (int frame = 0; frame < 8 && vehicle.m_cKey != -1; ++frame) {
        Advance(5000);
        // Read before FrameMove, which advances the index; the position afterwards belongs to the
        // waypoint just left.
        const int before = vehicle.m_cWaypoint;
        vehicle.FrameMove(Now());
        if (before >= 0 && before <= 3 && vehicle.m_cWaypoint == before + 1) {
            visited.push_back(before);
            EXPECT_NEAR(vehicle.m_fX, record.fWaypoint[before][0], 1e-3f);
            EXPECT_FLOAT_EQ(vehicle.m_fHeight, record.fWaypoint[before][1]);
        }
        // Index 4 is never counted as visited: the route goes from it straight to -1.
        if (before == 4) {
            EXPECT_EQ(vehicle.m_cWaypoint, -1);
        }
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(vehicle.m_cKey, -1);
    EXPECT_EQ(vehicle.m_dwRouteTimer, 0u);
}

TEST_F(Vehicles, KeysAboveFourteenTypesAboveFourAndTypesWithoutModelAreRefused) {
    EffectManager effects;
    ASSERT_EQ(vehicle.Init(kKey, 100, 2, 100, 1), 1);
    int32_t handle = -1;
    JEffect* running = effects.AcquireEffect(kEffectGroupBillboard, &handle, 0);
    ASSERT_NE(running, nullptr);
    running->m_bFree = 0;
    running->m_nDefIndex = 7;
    // The slot is linked by hand to the running effect: same handle, and 7 on both sides.
    vehicle.m_Effects[0].sKind = 5;
    vehicle.m_Effects[0].sEffect = 7;
    vehicle.m_Effects[0].sHandle = static_cast<int16_t>(handle);
    // Even a refused Init must first let go of what the earlier binding held.
    EXPECT_EQ(vehicle.Init(15, 100, 2, 100, 1), 0);
    EXPECT_EQ(running->m_bFree, 1) << "the old effect stopped";
    EXPECT_EQ(vehicle.m_Effects[0].sKind, -1);

    record.byType = 5;
    Write();
    EXPECT_EQ(vehicle.Init(kKey, 100, 2, 100, 1), 0);
    record.byType = 4;
    Write();
    EXPECT_EQ(vehicle.Init(kKey, 100, 2, 100, 1), 0) << "type 4 has no skin type";
}

// The skinned model is drawn in the lit mode of player-sized models (shader mode 4: the first
// one-influence shader of that mode).
TEST_F(Vehicles, TheModelDrawsInTheLitMode) {
    DescribeSkinKind({.index = 120, .parts = 1});
    test_support::SkinPartSpec part = test_support::SkinQuadSpec(1.0f);
    part.influences = 1;
    // Written before Init, which loads the model's parts.
    folder.Write("Mesh/tst010101.msh", test_support::SkinPartFileBytes(part));
    ASSERT_EQ(vehicle.Init(kKey, 100, 2, 100, 1), 1);
    ASSERT_NE(vehicle.m_pModel, nullptr);
    ASSERT_NE(vehicle.m_pModel->m_pParts[0][0], nullptr);
    // SetUp put the eye at the vehicle's own position, so this frame makes it near.
    vehicle.FrameMove(Now());
    ASSERT_EQ(vehicle.m_bNear, 1);
    render->ResetStateCache();
    recorder->ClearCalls();
    EXPECT_EQ(vehicle.Draw(), 1);
    std::vector<const void*> shaders;
    for (const Call& c : Calls({Op::kSetVertexShader}))
        if (c.object != nullptr) shaders.push_back(c.object);
    ASSERT_FALSE(shaders.empty());
    EXPECT_EQ(shaders.front(), render->m_pSkinShader[16]);
    // The kinds table is global, so the entry is cleared for later tests.
    g_SkinKinds[120] = SkinKind{};
}

TEST_F(Vehicles, TheDeckAnswersItsHeightAndOtherTypesNone) {
    SquareDeck(10);
    ASSERT_EQ(vehicle.Init(kKey, 100, 2, 100, 1), 1);
    // Vehicle height 2 plus deck height 3 gives 5.
    EXPECT_NEAR(vehicle.GetDeckHeight(105, 95, 0, 1), 5.0f, 1e-3f) << "1000 - distance";
    EXPECT_NEAR(vehicle.GetDeckHeight(5, -5, 1, 0), 5.0f, 1e-3f) << "relative";
    EXPECT_EQ(vehicle.GetDeckHeight(120, 100, 0, 0), kOffDeckHeight);
    EXPECT_FLOAT_EQ(vehicle.m_vDeck[0][0], 10.0f) << "corners held to the deck's bounds";
    EXPECT_FLOAT_EQ(vehicle.m_vDeck[2][2], -10.0f);
    // No new Init follows: Write() alone changes the answer, so the type is looked up at the call.
    record.byType = 3;
    Write();
    EXPECT_EQ(vehicle.GetDeckHeight(105, 95, 0, 0), kOffDeckHeight);
}

TEST_F(Vehicles, StampingAndClearingTheDeckRestoresTheGridButTheCellsSetBefore) {
    SquareDeck(4);
    // With the window origin at 0, world coordinates are cell indices, and the deck spans about 96
    // to 104 on both axes.
    g_nWindowOriginX = g_nWindowOriginZ = 0;
    std::memset(WindowAttributeGrid, 0, sizeof WindowAttributeGrid);
    ASSERT_EQ(vehicle.Init(kKey, 100, 2, 100, 1), 1);
    WindowAttributeGrid[100 * kWindowSize + 101] = 0x41;  // on the deck, set before
    WindowAttributeGrid[120 * kWindowSize + 120] = 0x40;  // far away
    vehicle.StampDeck(1);
    EXPECT_EQ(WindowAttributeGrid[98 * kWindowSize + 98], 1);
    EXPECT_EQ(WindowAttributeGrid[90 * kWindowSize + 90], 0) << "outside the deck's band";
    vehicle.StampDeck(0);
    // This range includes (101, 100), which held 0x41: clearing leaves 0 there and does not bring
    // the earlier value back.
    for (int z = 90; z < 110; ++z)
        for (int x = 90; x < 110; ++x)
            EXPECT_EQ(WindowAttributeGrid[z * kWindowSize + x], 0) << x << " " << z;
    EXPECT_EQ(WindowAttributeGrid[120 * kWindowSize + 120], 0x40);

    // At the grid's corner the rectangle is held to the grid.
    JVehicle edge;
    // At (1, 1) the deck reaches down to -3, so cells below 0 must be cut off.
    ASSERT_EQ(edge.Init(kKey, 1, 2, 1, 1), 1);
    edge.StampDeck(1);
    EXPECT_EQ(WindowAttributeGrid[0], 1);
    edge.StampDeck(0);
    EXPECT_EQ(WindowAttributeGrid[0], 0);
}

}  // namespace
}  // namespace world_test
