// The world object base: its angles, placement with the terrain light, mesh loading, and the
// visibility test (fog limit, far objects' zone walk, the frustum test, the near rescue).
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "base/timer_manager.h"
#include "data/map_tables.h"
#include "environment/jcamera.h"
#include "environment/jground.h"
#include "environment/terrain_settings.h"
#include "frame/loading_state.h"
#include "frame/object_manager.h"
#include "platform/window/message_queue.h"
#include "render/render_device.h"
#include "scene/jscene.h"
#include "scene/loader_threads.h"
#include "support/fakes.h"
#include "support/gfx_devices.h"
#include "support/temp_folder.h"
#include "support/writers/mesh_writers.h"
#include "world/jmesh.h"
#include "world/jobject.h"
#include "world/mesh_manager.h"

namespace {

// The angle tests expect one turn of this size to be taken off or added: 7.0 becomes about 0.717,
// and -1.0 becomes about 5.283.
constexpr float kTwoPi = 6.2831855f;

// The smallest scene that the manager can be given. It ignores control events and carries only its
// id, which the light test later rewrites to switch between the field and the login scene.
class WorldScene : public JScene {
public:
    explicit WorldScene(int nSceneId) { m_nSceneID = nSceneId; }
    int OnControlEvent(int, int) override { return 0; }
};

// Builds the globals that an object reads: the current scene, the camera and the render device.
// The eye starts at the origin looking along +z, so in many tests an object's z is simply its
// distance.
class WorldObject : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetMessageQueue();
        EnableLoaderThreads(false);
        // The factory has to be in place before SetCurrentState below, because that call is what
        // produces the scene read from g_pCurrentScene.
        SetSceneFactory([](int state) -> JScene* { return new WorldScene(state); });
        clock.SetServerTime(1000);
        manager = std::make_unique<ObjectManager>();
        manager->SetCurrentState(kSceneField, 0, 0);
        scene = g_pCurrentScene.load();
        ASSERT_NE(scene, nullptr);
        // Zone (3, 4) is the scene's own zone. The fog test fills the map record of this zone.
        scene->m_nZoneX = 3;
        scene->m_nZoneZ = 4;
        render = std::make_unique<RenderDevice>(640, 480, 32, 0);
        // The mesh readers make their buffers on it.
        render->m_pd3dDevice = test_support::MakeRecordingDevice();
        D3DXMatrixIdentity(&render->m_matWorld);
        LookFrom({0, 0, 0}, {0, 0, 1});
        render->UpdateProjection();
    }
    // The link table, the map records, the special-area flag and the loader switch are globals
    // that outlive the fixture, so they are put back here. Otherwise a link or fog value set by
    // one test would change the visibility results of the next.
    void TearDown() override {
        render.reset();
        manager.reset();
        SetSceneFactory({});
        EnableLoaderThreads(true);
        std::memset(ZoneLinkTable, 0, sizeof ZoneLinkTable);
        std::memset(g_MapAtt, 0, sizeof g_MapAtt);
        g_bSpecialArea = 0;
        platform::ResetMessageQueue();
    }
    JCamera& Camera() { return *manager->GetCamera(); }
    // The camera eye and the render device's view from it.
    void LookFrom(D3DVECTOR eye, D3DVECTOR at) {
        // The eye is stored twice and both copies have to agree: distances are measured from the
        // camera's eye, while the frustum test works in the device's view.
        Camera().m_vEye = eye;
        render->SetViewLookAt(eye.x, eye.y, eye.z, at.x, at.y, at.z);
    }
    // Rows go by zone z with 16 zones to a row, so zone (5, 6) is entry 6 * 16 + 5 = 101. g_MapAtt
    // is indexed the other way round, x * 16 + z, as the fog test shows.
    static void Link(int x, int z, int direction) { ZoneLinkTable[z * 16 + x][direction] = 1; }

    test_support::TempProgramFolder folder;
    test_support::RecordingMessageBox boxes;
    test_support::FakeClock tick{5000};
    TimerManager clock;
    std::unique_ptr<ObjectManager> manager;
    std::unique_ptr<RenderDevice> render;
    JScene* scene = nullptr;
    JObject object;
};

TEST_F(WorldObject, ANewObjectHasItsDefaults) {
    EXPECT_EQ(object.m_nId, -1);
    EXPECT_EQ(object.m_nType, -1);
    EXPECT_EQ(object.m_fDistSq, 1.0f) << "nearer than any other before its first test";
    // Distances are kept squared. This default is 256 units, the width of one zone.
    EXPECT_EQ(object.m_fViewDistSq, 65536.0f);
    EXPECT_EQ(object.m_fHalfSize, 1.0f);
    EXPECT_EQ(object.m_sSoundChannel, -1);
    EXPECT_EQ(object.m_byFadeBand, 255);
    EXPECT_EQ(object.m_bVerticalInView, 1);
    EXPECT_EQ(object.m_vLight[1], 0.7f);
    EXPECT_EQ(object.m_cQuadX, -1);
    for (const MapEffectSlot& slot : object.m_Effects) {
        EXPECT_EQ(slot.sKind, -1);
        EXPECT_EQ(slot.sHandle, -1);
    }
    EXPECT_EQ(object.FrameMove(), 1);
    EXPECT_EQ(object.ReservedQuery1(), 1);
    EXPECT_EQ(object.IsPicked(), 0);
}

TEST_F(WorldObject, AnglesAreWrappedOnce) {
    object.SetAngle(7.0f, -1.0f, 3.0f);
    EXPECT_FLOAT_EQ(object.m_vAngle[0], 7.0f - kTwoPi);
    EXPECT_FLOAT_EQ(object.m_vAngle[1], kTwoPi - 1.0f);
    EXPECT_FLOAT_EQ(object.m_vAngle[2], 3.0f);
    // Only one turn is removed, so 13.0 ends at about 6.717, still more than a full turn. A caller
    // has to pass angles no further than one turn outside the range to get a wrapped result.
    object.SetAngleNow(13.0f, 0, 0);
    EXPECT_FLOAT_EQ(object.m_vAngle[0], 13.0f - kTwoPi);
    EXPECT_GT(object.m_vAngle[0], kTwoPi);
}

TEST_F(WorldObject, PlacingSamplesTheLightOfItsBlocksTileTowardTheLight) {
    auto* tile = new JGround;  // owned by the scene
    tile->SetZone(3, 4);
    tile->m_bValid.store(1);
    // The map is indexed z * 256 + x, so this is texel x 12, z 21. Its value reads back below as
    // 1.0 in the first light channel and 0 in the second.
    tile->m_wLightMap[21 * 256 + 12] = 0xF800;
    // The object finds this tile by comparing its block with the tile's zone. The last case below
    // moves the block to x 7 and then finds none.
    scene->m_pGround[0][2] = tile;
    render->m_Light[0].Direction = {0.5f, -1, 1};
    object.m_cBlockX = 3;
    object.m_cBlockZ = 4;
    // (768 + 11 + 2 * 0.5, 1024 + 19 + 2 * 1) is texel (12, 21).
    object.SetPosition(768 + 11, 5, 1024 + 19);
    EXPECT_EQ(object.m_fX, 779.0f);
    EXPECT_EQ(object.m_fHeight, 5.0f);
    EXPECT_EQ(object.m_vLight[0], 1.0f);
    EXPECT_EQ(object.m_vLight[1], 0.0f);
    EXPECT_EQ(object.m_bLightPending, 0);

    struct Case {
        const char* what;
        int scene_id, request;
        bool valid;
        int8_t block_x;
        uint8_t pending;
    };
    const Case cases[] = {
        {"a zone load pending", kSceneField, 5, true, 3, 1},
        {"the login scene samples regardless", kSceneLogin, 5, true, 3, 0},
        {"the tile still loading", kSceneField, 0, false, 3, 1},
        {"no tile of the block: unchanged", kSceneField, 0, true, 7, 0},
    };
    // A pending flag of 1 means the light could not be sampled yet and the old one stays. A block
    // without a tile also keeps the old light but does not ask for a later try.
    for (const Case& c : cases) {
        scene->m_nSceneID = c.scene_id;
        scene->m_nLoadRequest.store(c.request);
        tile->m_bValid.store(c.valid ? 1 : 0);
        object.m_cBlockX = c.block_x;
        object.m_bLightPending = 0;
        // A marker that the texel cannot produce: 0.25 afterwards means the light was left alone,
        // 1.0 means it was sampled.
        object.m_vLight[0] = 0.25f;
        object.SetPosition(768 + 11, 5, 1024 + 19);
        EXPECT_EQ(object.m_bLightPending, c.pending) << c.what;
        EXPECT_EQ(object.m_vLight[0], c.pending || c.block_x != 3 ? 0.25f : 1.0f) << c.what;
    }
    scene->m_nSceneID = kSceneField;
    scene->m_nLoadRequest.store(0);
    // Without a scene the position is still stored and only the light waits. The pointer is put
    // back at the end because the fixture's scene is still in use.
    g_pCurrentScene.store(nullptr);
    object.SetPosition(1, 2, 3);
    EXPECT_EQ(object.m_bLightPending, 1) << "no scene";
    EXPECT_EQ(object.m_fZ, 3.0f);
    g_pCurrentScene.store(scene);
}

TEST_F(WorldObject, InitLoadsTheMeshUnlessTreeOrGrassAndShowsAtOnceDuringAWarp) {
    ASSERT_TRUE(test_support::WriteMeshStoreFiles(folder.Path()));
    folder.Write("Objects/MeshList.bin",
                 test_support::MeshListFile(
                     {{1, "Objects\\Deck.ms3"}, {7445, "Objects\\Deck.ms3"}, {7501, "Objects\\Deck.ms3"}}));
    // The counter starts at 0 and InitAnimationTable is called until it reaches 60. The assertion
    // inside the loop ends the test on a failed call, which would otherwise keep it looping.
    g_nLoadingProgress = 0;
    MeshManager store;
    while (g_nLoadingProgress.load() < 60) ASSERT_TRUE(store.InitAnimationTable());
    g_nLoadingProgress = 100;

    JMesh* low = store.GetLODMesh(1, 0);
    ASSERT_NE(low, nullptr);
    // The two meshes get different sizes so that the object's half size tells which one Init used:
    // 8 / 2 = 4.0 for the low-detail mesh, 3 / 2 = 1.5 for the full one.
    low->m_fSize = 8.0f;
    JMesh* full = store.GetMesh(1, 0);
    ASSERT_NE(full, nullptr);
    full->m_fSize = 3.0f;
    for (int distance : {16, 32}) {
        g_nObjectDistance = distance;
        JObject placed;
        placed.m_nType = 1;
        // A marker for the mesh path: Init clears it for an ordinary type, while the tree further
        // down keeps its 5.
        placed.m_nReserved1 = 5;
        EXPECT_EQ(placed.Init(), 1);
        EXPECT_EQ(placed.m_nReserved1, 0);
        EXPECT_EQ(placed.m_fHalfSize, distance < 24 ? 4.0f : 1.5f)
            << "the low-detail mesh at short distances";
        EXPECT_EQ(placed.m_fFadeAlpha, 0.0f);
    }
    g_nObjectDistance = 20;

    JObject special;
    special.m_nType = 7445;
    scene->m_bWarping = 1;
    // Starts at 0 so that the 255 expected below can only come from Init. During a warp the object
    // is opaque at once, instead of starting at alpha 0 like the objects placed above.
    special.m_byFadeBand = 0;
    special.Init();
    EXPECT_EQ(store.GetMesh(7445, 0)->m_nVariant, 1);
    EXPECT_EQ(special.m_fFadeAlpha, 1.0f);
    EXPECT_EQ(special.m_byFadeBand, 255);

    // The warp flag is still set here, so the alpha of 0 shows that the instant appearance does
    // not apply to a tree in this Init.
    JObject tree;
    tree.m_nType = 7501;
    tree.m_nReserved1 = 5;
    EXPECT_EQ(tree.Init(), 1);
    EXPECT_EQ(tree.m_nReserved1, 5) << "trees load their own models";
    EXPECT_EQ(tree.m_fFadeAlpha, 0.0f);
    scene->m_bWarping = 0;

    JObject missing;
    // Type 2 is not in the mesh list written above, so there is no size to take over and the half
    // size has to survive.
    missing.m_nType = 2;
    missing.m_fHalfSize = 6;
    missing.Init();
    EXPECT_EQ(missing.m_fHalfSize, 6.0f) << "no mesh, no change";
}

TEST_F(WorldObject, TheFrustumTestClearsTheVerticalFlagOnlyAboveOrBelow) {
    object.m_fHalfSize = 1;
    struct Case {
        const char* what;
        float x, y, z;
        int visible;
        uint8_t vertical;
    };
    const Case cases[] = {
        {"ahead", 0, 0, 50, 1, 1},   {"left", -200, 0, 50, 0, 1},  {"right", 200, 0, 50, 0, 1},
        {"above", 0, 200, 50, 0, 0}, {"below", 0, -200, 50, 0, 0}, {"past the far plane", 0, 0, 600, 0, 1},
    };
    for (const Case& c : cases) {
        object.SetPositionRaw(c.x, c.y, c.z);
        // Set again for each case because the test only clears this flag. After the "above" case
        // it would otherwise stay 0 and spoil the cases that expect 1.
        object.m_bVerticalInView = 1;
        EXPECT_EQ(object.IsInFrustum(0), c.visible) << c.what;
        EXPECT_EQ(object.m_bVerticalInView, c.vertical) << c.what;
    }
    // The reflection pass tests against its own view.
    object.SetPositionRaw(0, 0, 50);
    object.m_fHalfSize = 1;
    D3DXVECTOR3 eye(0, 0, 0), at(0, 0, -1), up(0, 1, 0);
    // This view looks along -z, the opposite of the main one, so the results swap: z 50 is now
    // behind and z -50 in front. An argument of 1 selects it.
    D3DXMatrixLookAtLH(&render->m_matReflectView, &eye, &at, &up);
    EXPECT_EQ(object.IsInFrustum(1), 0);
    object.SetPositionRaw(0, 0, -50);
    EXPECT_EQ(object.IsInFrustum(1), 1);
}

TEST_F(WorldObject, VisibilityKeepsItsResultBeyondTheZonesFog) {
    // The limit is the record's value times 1.25, here 100 * 1.25 = 125. The index is zone x * 16
    // + zone z, for the scene's zone (3, 4).
    g_MapAtt[3 * 16 + 4].fValue[2] = 100.0f;  // fog limit 125
    object.SetPositionRaw(0, 0, 130);
    // Large enough that the view distance cannot hide the object, which leaves the fog limit to
    // decide.
    object.m_fViewDistSq = 1e9f;
    // Both earlier values are tried because beyond the fog the answer is the previous one, not
    // "hidden". The squared distance is still refreshed: 130 * 130 = 16900.
    for (uint8_t before : {uint8_t{0}, uint8_t{1}}) {
        object.m_bVisible = before;
        EXPECT_EQ(object.UpdateVisibility(0), before);
        EXPECT_EQ(object.m_fDistSq, 130.0f * 130.0f);
    }
    object.SetPositionRaw(0, 0, 120);
    object.m_bVisible = 0;
    EXPECT_EQ(object.UpdateVisibility(0), 1);
    EXPECT_EQ(object.m_bVisible, 1);

    // The current tile's zone, when it is loaded, picks the record; without a view distance the
    // far distance decides: (2 * (5 * 90 / 4))^2 = 224^2.
    JGround tile;
    tile.SetZone(5, 6);
    tile.m_bValid.store(1);
    scene->m_pCurrentGround = &tile;
    // The division is an integer one: 450 / 4 gives 112, doubled 224. So 200 is inside and gets
    // tested, while 230 is outside and keeps whatever flag it had.
    object.SetPositionRaw(0, 0, 200);
    object.m_bVisible = 0;
    EXPECT_EQ(object.UpdateVisibility(0), 1);
    object.SetPositionRaw(0, 0, 230);
    EXPECT_EQ(object.UpdateVisibility(0), 1) << "kept";
    object.m_bVisible = 0;
    EXPECT_EQ(object.UpdateVisibility(0), 0) << "kept";
    // While the window shifts, or with a load pending, the limit is the scene's zone's or none.
    scene->m_bShiftingWindow = 1;
    // During the shift the tile's limit of 224 no longer applies and the scene's own zone gives
    // 125 again. 130 is beyond that, so the 0 from before is kept.
    object.SetPositionRaw(0, 0, 130);
    EXPECT_EQ(object.UpdateVisibility(0), 0);
    scene->m_bShiftingWindow = 0;
    // The same point now passes: with a load pending no fog limit stops the test at 130.
    scene->m_nLoadRequest.store(1);
    EXPECT_EQ(object.UpdateVisibility(0), 1);
    scene->m_nLoadRequest.store(0);
    // The tile is a local variable, so the scene must not keep its address once the test returns.
    scene->m_pCurrentGround = nullptr;
}

TEST_F(WorldObject, ViewDistanceSpecialAreaReflectionAndOrigin) {
    object.SetPositionRaw(0, 0, 50);
    object.m_fViewDistSq = 2000;
    EXPECT_EQ(object.UpdateVisibility(0), 0) << "beyond its view distance";
    EXPECT_EQ(object.m_bVisible, 0);
    g_bSpecialArea = 1;
    object.m_nType = 7493;
    object.m_fViewDistSq = 3000;
    object.SetPositionRaw(0, 0, -50);
    EXPECT_EQ(object.UpdateVisibility(0), 1) << "shown in the special area, even behind";
    EXPECT_EQ(object.m_bVisible, 0);
    g_bSpecialArea = 0;
    object.m_nType = 8001;
    EXPECT_EQ(object.UpdateVisibility(1), 1) << "effect carriers always in the reflection";
    EXPECT_EQ(object.UpdateVisibility(0), 0);

    // Following an object, distances are taken from it, except for water and characters.
    JObject followed;
    followed.SetPositionRaw(0, 0, -40);
    Camera().m_pTarget = &followed;
    object.m_nType = 1;
    object.UpdateVisibility(0);
    EXPECT_EQ(object.m_fDistSq, 100.0f);
    for (int type : {5200, 5208, 60000}) {
        object.m_nType = type;
        object.UpdateVisibility(0);
        EXPECT_EQ(object.m_fDistSq, 2500.0f) << type;
    }
    object.m_nType = 1;
    scene->m_nCameraMode = 1;
    object.UpdateVisibility(0);
    EXPECT_EQ(object.m_fDistSq, 2500.0f) << "not while a camera path runs";
    scene->m_nCameraMode = -1;
    Camera().m_pTarget = nullptr;

    // Without a scene manager nothing is visible.
    ObjectManagerState* saved = g_pObjectManager;
    g_pObjectManager = nullptr;
    object.SetPositionRaw(0, 0, 50);
    EXPECT_EQ(object.UpdateVisibility(0), 0);
    g_pObjectManager = saved;
}

TEST_F(WorldObject, LargeObjectsByTheEyeAreRescued) {
    // With a limit of 0 the ordinary route fails at each position used here, so a result of 1 can
    // only come from the rescue.
    object.m_fViewDistSq = 0;  // never on screen by the frustum
    struct Case {
        float half, z;
        int visible;
    };
    // Distances are squared: 1764 is 42 * 42, so 41 (1681) passes and 43 (1849) does not. The 6.9
    // object has a side point only 3.1 units from the eye and still fails, because its half size
    // is below what the second rule accepts.
    const Case cases[] = {
        {31, 41, 1},    // above 30 within 1764
        {31, 43, 0},    // beyond 1764
        {10, 40, 0},    // nearest side point 30 away
        {10, 20, 1},    // nearest side point 10 away: 100 < 120
        {6.9f, 10, 0},  // too small
    };
    for (const Case& c : cases) {
        object.m_fHalfSize = c.half;
        object.SetPositionRaw(0, 0, c.z);
        EXPECT_EQ(object.UpdateVisibility(0), c.visible) << c.half << " at " << c.z;
        EXPECT_EQ(object.m_bVisible, c.visible);
    }
    // Side point (x + h, z): 11 units from the eye is not enough, 10.9 is.
    object.m_fHalfSize = 10;
    // The side point is at -21 + 10 = -11, and 121 is not below 120. At -20.9 it is at -10.9, and
    // 118.81 is.
    object.SetPositionRaw(-21, 0, 0);
    EXPECT_EQ(object.UpdateVisibility(0), 0);
    object.SetPositionRaw(-20.9f, 0, 0);
    EXPECT_EQ(object.UpdateVisibility(0), 1);
}

TEST_F(WorldObject, FarObjectsAreSeenThroughLinkedZonesUpToTwoAway) {
    // The values are the column numbers of a ZoneLinkTable row. E leads to x + 1 and N to z + 1.
    enum { W = 0, E = 1, N = 2, S = 3 };
    object.m_nType = 1200;
    object.m_fViewDistSq = 0;  // never consulted
    // The eye in zone (5, 5).
    LookFrom({5 * 256 + 100, 0, 5 * 256 + 100}, {5 * 256 + 100, 0, 5 * 256 + 200});
    struct Case {
        const char* what;
        int dx, dz;
        std::vector<std::array<int, 3>> links;  // zone x, zone z, direction
        int visible;
    };
    // A link is looked up in the zone being left, so each step of a path needs its own entry. A
    // diagonal may go by x or by z first, but one path has to be complete: two first halves do not
    // add up. Beyond one step on both axes only a straight line of two zones counts, which is why
    // "two and one" fails with its links set.
    const Case cases[] = {
        {"same zone", 0, 0, {}, 1},
        {"east, unlinked", 1, 0, {}, 0},
        {"east, linked", 1, 0, {{5, 5, E}}, 1},
        {"north, linked the other way only", 0, 1, {{5, 6, S}}, 0},
        {"south, linked", 0, -1, {{5, 5, S}}, 1},
        {"diagonal by x first", 1, 1, {{5, 5, E}, {6, 5, N}}, 1},
        {"diagonal by z first", -1, 1, {{5, 5, N}, {5, 6, W}}, 1},
        {"diagonal, half a path each way", 1, 1, {{5, 5, E}, {5, 6, E}}, 0},
        {"two east through the next", 2, 0, {{5, 5, E}, {6, 5, E}}, 1},
        {"two east, the second step missing", 2, 0, {{5, 5, E}}, 0},
        {"two west", -2, 0, {{5, 5, W}, {4, 5, W}}, 1},
        {"two and one", 2, 1, {{5, 5, E}, {6, 5, N}, {6, 5, E}, {7, 5, N}}, 0},
        {"two in both, whatever the links", 2, 2, {{5, 5, E}, {6, 5, N}, {6, 6, E}, {7, 6, N}}, 0},
        {"three away", 3, 0, {{5, 5, E}, {6, 5, E}, {7, 5, E}}, 0},
    };
    for (const Case& c : cases) {
        // Links only add up, so without clearing, a case would also see those of the cases before
        // it.
        std::memset(ZoneLinkTable, 0, sizeof ZoneLinkTable);
        for (const auto& link : c.links) Link(link[0], link[1], link[2]);
        // Any distance within the zones: far objects are never distance-culled.
        object.SetPositionRaw((5 + c.dx) * 256.0f + 250, 0, (5 + c.dz) * 256.0f + 3);
        EXPECT_EQ(object.UpdateVisibility(0), c.visible) << c.what;
    }
    // Coordinates just below 0 still count as zone 0: zones are integer parts.
    LookFrom({-10, 0, -10}, {-10, 0, 0});
    // -10 / 256 cut to an integer is 0, where rounding down would give -1. The eye and x 200
    // therefore share zone 0, and no link is needed.
    object.SetPositionRaw(200, 0, 20);
    EXPECT_EQ(object.UpdateVisibility(0), 1);
    // x 300 is in zone 1, and the links left from the last case all start in other zones, so the
    // object is hidden.
    object.SetPositionRaw(300, 0, 20);
    EXPECT_EQ(object.UpdateVisibility(0), 0);
}

}  // namespace
