// Camera paths: the keys of a path file drive the scene manager's camera by the game clock, between
// two keys by interpolation, past the last key by holding it; the scene hears of the end once. The
// orbit form looks at the key's point from its distance; relative keys follow a character.
#include <cmath>

#include "environment/jcamera.h"
#include "scene_fixture.h"
#include "world/jhuman.h"

namespace scene_test {
namespace {

using test_support::CameraKeySpec;
using test_support::CameraPathFile;
using ::testing::ElementsAre;

class CameraPaths : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        SwitchTo(kSceneField);
        camera = app.m_pObjectManager->GetCamera();
    }
    // The path is named without an extension and found as the .bin file. A failed ASSERT here
    // leaves only this helper, and the test body goes on.
    void Load(const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(Write("UI/CamTest.bin", bytes));
        scene().LoadCameraPath("UI\\CamTest");
    }
    // The frame at t milliseconds after the path started.
    void At(DWORD t) {
        // Ticks only the time still missing: after At(500), At(1000) advances the clock by 500.
        // The times are unsigned, so t must not go down from one call to the next within a path.
        Tick(start + t - GameTime());
        scene().PlayCameraPath();
    }
    void Start(int action = 0) {
        scene().StartCameraPath(action);
        start = GameTime();
        // Clears what was recorded up to the start, so that Ends() and the exact trace checks see
        // only events of this run.
        trace.clear();
    }
    int Ends() const {
        return static_cast<int>(std::count_if(trace.begin(), trace.end(), [](const std::string& s) {
            // Matches the beginning of the entry, so an end counts whatever action number follows
            // it.
            return s.rfind("OnCameraPathEnd", 0) == 0;
        }));
    }

    JCamera* camera = nullptr;
    DWORD start = 0;
};

// Each key holds time, mode, the point's x, y and z, yaw, pitch and distance. The times must rise
// for the segments between keys to make sense.
const std::vector<CameraKeySpec> kThreeKeys = {
    {0, 0, 0, 10, 0, 0.0f, 0.0f, 0},
    {1000, 0, 100, 20, 50, 1.0f, 0.5f, 0},
    {2000, 0, 300, 40, 70, 2.0f, 0.25f, 0},
};

TEST_F(CameraPaths, KeysAreFollowedByTheClockAndTheEndIsToldOnce) {
    Load(CameraPathFile(kThreeKeys));
    Start(7);
    At(500);
    // 500 is halfway through the first segment: x goes from 0 to 100, y from 10 to 20 and z from 0
    // to 50.
    EXPECT_FLOAT_EQ(camera->m_vEye.x, 50);
    EXPECT_FLOAT_EQ(camera->m_vEye.y, 15);
    EXPECT_FLOAT_EQ(camera->m_vEye.z, 25);
    EXPECT_FLOAT_EQ(camera->m_fYaw, 0.5f);
    EXPECT_FLOAT_EQ(camera->m_fPitch, 0.25f);
    // A place no key can produce, so that any write to the eye at the key's exact time would show.
    camera->m_vEye = {-1, -1, -1};
    At(1000);
    EXPECT_FLOAT_EQ(camera->m_vEye.x, -1) << "exactly at a key nothing moves";
    At(1500);
    EXPECT_FLOAT_EQ(camera->m_vEye.x, 200);
    EXPECT_EQ(Ends(), 0);
    // The last key is at 2000; one millisecond past it is the first moment at which this test
    // expects the end.
    At(2001);
    EXPECT_FLOAT_EQ(camera->m_vEye.x, 300);
    EXPECT_FLOAT_EQ(camera->m_fYaw, 2.0f);
    EXPECT_THAT(trace, ElementsAre("OnCameraPathEnd(7)"));
    EXPECT_EQ(scene().m_nCameraMode, -1) << "the base reaction frees the camera";
    EXPECT_EQ(scene().m_bCameraPathDone, 1);
    // The end set the mode to -1. Putting it back and clearing the eye makes the next frame prove
    // that it writes the last key again without telling the end again.
    scene().m_nCameraMode = 1;
    camera->m_vEye = {};
    At(3000);
    EXPECT_FLOAT_EQ(camera->m_vEye.x, 300) << "later frames hold the last key";
    EXPECT_EQ(Ends(), 1);
}

TEST_F(CameraPaths, TheFrameAdvancesThePathWhileTheCameraModeIsSet) {
    Load(CameraPathFile(kThreeKeys));
    Start();
    // This test goes through FrameMove instead of At. The frames fall at 500, 2500 and 2600, so
    // two of them lie past the last key and still only one end may be told.
    Tick(500);
    scene().FrameMove(GameTime());
    EXPECT_FLOAT_EQ(camera->m_vEye.x, 50);
    Tick(2000);
    scene().FrameMove(GameTime());
    Tick(100);
    scene().FrameMove(GameTime());
    EXPECT_EQ(Ends(), 1);
}

TEST_F(CameraPaths, OrbitAndRelativeKeys) {
    JHuman subject;
    subject.m_fX = 1000;
    subject.m_fHeight = 50;
    subject.m_fZ = 2000;
    subject.m_vAngle[1] = 0.5f;
    camera->m_pTarget = &subject;
    const float yaw = 0.3f, pitch = 0.4f, distance = 10;
    // Segment from a plain key to an orbit key (mode 2), then held; then the same relative (mode 3).
    Load(CameraPathFile({{0, 0, 0, 0, 0, yaw, pitch, distance}, {1000, 2, 0, 0, 0, yaw, pitch, distance}}));
    Start();
    At(1001);
    // The eye stands back from the key's point against the viewing direction. The horizontal part
    // is stretched by 1.2 and the height is not; with the point at the origin the eye is simply
    // the negated offset.
    const float dx = std::cos(yaw) * std::cos(pitch) * distance * 1.2f;
    const float dy = std::sin(pitch) * distance;
    const float dz = std::sin(yaw) * std::cos(pitch) * distance * 1.2f;
    EXPECT_NEAR(camera->m_vEye.x, -dx, 1e-4);
    EXPECT_NEAR(camera->m_vEye.y, -dy, 1e-4);
    EXPECT_NEAR(camera->m_vEye.z, -dz, 1e-4);

    Load(CameraPathFile({{0, 3, 1, 2, 3, yaw, pitch, distance}, {1000, 3, 1, 2, 3, yaw, pitch, distance}}));
    Start();
    At(500);
    // Both keys are alike, so interpolation changes nothing and the yaw must be 0.3 + 0.5 = 0.8.
    // Adding the character's yaw twice would give 1.3.
    const float turned = yaw + 0.5f;
    EXPECT_FLOAT_EQ(camera->m_fYaw, turned) << "the character's yaw is added once";
    // The point is the key's 1, 2, 3 added to the character's 1000, 50, 2000, which gives 1001, 52
    // and 2003 before the orbit offset is taken off.
    EXPECT_NEAR(camera->m_vEye.x, 1001 - std::cos(turned) * std::cos(pitch) * distance * 1.2f, 1e-3);
    EXPECT_NEAR(camera->m_vEye.y, 52 - std::sin(pitch) * distance, 1e-3);
    EXPECT_NEAR(camera->m_vEye.z, 2003 - std::sin(turned) * std::cos(pitch) * distance * 1.2f, 1e-3);

    // The offsets follow each key's own mode; the orbit form the second key's.
    Load(CameraPathFile({{0, 1, 0, 0, 0, 0, 0, 0}, {1000, 0, 0, 0, 0, 0, 0, 0}}));
    Start();
    At(500);
    // Only the first key is relative, so its place is the character's and the second's is the
    // origin; halfway gives half of 1000 and half of 2000. The yaw is not halved: the character's
    // 0.5 applies whole.
    EXPECT_FLOAT_EQ(camera->m_vEye.x, 500);
    EXPECT_FLOAT_EQ(camera->m_vEye.z, 1000);
    EXPECT_FLOAT_EQ(camera->m_fYaw, 0.5f);
    // The subject is local to this test while the camera belongs to the scene, so the pointer must
    // be cleared before the subject is destroyed.
    camera->m_pTarget = nullptr;
}

TEST_F(CameraPaths, PathFilesWithBadCounts) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int keys;
    };
    std::vector<CameraKeySpec> many(300);
    for (size_t i = 0; i < many.size(); ++i) many[i].time = static_cast<uint32_t>(i);
    const Case cases[] = {
        {"count 300 reads 256", CameraPathFile(many), 256},
        {"a negative count reads none", CameraPathFile(kThreeKeys, -5), 0},
        {"shorter than counted", CameraPathFile(kThreeKeys, {}, 40), 3},
        {"no count", {1, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.bytes);
        // This is the count after limiting, not the number of keys found: the shortened file still
        // reports 3.
        EXPECT_EQ(scene().m_CameraPath.nKeyCount, c.keys);
    }
    Load(CameraPathFile(kThreeKeys, {}, 40));
    EXPECT_EQ(scene().m_CameraPath.Keys[2].dwTime, 0u) << "the missing keys stay zero";
    EXPECT_EQ(scene().m_CameraPath.Keys[1].dwTime, 1000u);
    // The first case filled this last slot with the time 255, so a zero here shows that nothing of
    // an earlier path is left over.
    EXPECT_EQ(scene().m_CameraPath.Keys[256 - 1].dwTime, 0u);
}

TEST_F(CameraPaths, AMissingFileEndsOnTheNextFrame) {
    Load(CameraPathFile(kThreeKeys));
    // A good path is loaded first, so the zero count shows that a failed load also drops the old
    // keys.
    scene().LoadCameraPath("UI\\NoSuchPath");
    EXPECT_EQ(scene().m_CameraPath.nKeyCount, 0);
    Start(2);
    // With no keys the path behaves as if it ended at time 0: the end comes only after that
    // moment, one millisecond later.
    At(0);
    EXPECT_EQ(Ends(), 0);
    At(1);
    EXPECT_THAT(trace, ElementsAre("OnCameraPathEnd(2)"));
}

TEST_F(CameraPaths, StoppingNeverTellsTheScene) {
    Load(CameraPathFile(kThreeKeys));
    camera->m_fDistance = 7;
    Start();
    // 7 was in place when the path started and is the saved value; this change during the path
    // must be undone by the stop.
    camera->m_fDistance = 3;
    scene().EndCameraPath();
    EXPECT_EQ(scene().m_nCameraMode, -1);
    EXPECT_EQ(scene().m_dwCameraPathStart, 0u);
    EXPECT_FLOAT_EQ(camera->m_fDistance, 7) << "the world scene's camera goes back to its saved state";
    // Far past the last key at 2000, where a path still running would have told its end.
    At(5000);
    EXPECT_EQ(Ends(), 0);
}

TEST_F(CameraPaths, ACinematicPathRaisesTheFlagUntilItsEnd) {
    Load(CameraPathFile(kThreeKeys));
    // Raised by hand so that the zero after the end shows the path's end clearing it.
    g_bSpecialView = 1;
    Start(kCameraEndCinematic);
    EXPECT_EQ(g_bCinematic, 1);
    At(2500);
    EXPECT_EQ(g_bCinematic, 0);
    EXPECT_EQ(g_bSpecialView, 0);
    EXPECT_THAT(trace, ElementsAre("OnCameraPathEnd(3)"));

    // The finished path has lowered the flag, so a zero after this start means that this scene did
    // not raise it.
    SwitchTo(kSceneSelChar);
    scene().StartCameraPath(kCameraEndCinematic);
    EXPECT_EQ(g_bCinematic, 0) << "only the world scene raises it";
}

TEST_F(CameraPaths, SwappedKeysKeepTheirTimes) {
    Load(CameraPathFile(kThreeKeys));
    scene().SwapCameraKeys(0, 2);
    const CameraKey* keys = scene().m_CameraPath.Keys;
    EXPECT_EQ(keys[0].dwTime, 0u);
    EXPECT_EQ(keys[2].dwTime, 2000u);
    // The places change hands but the times stay with their slots, so the keys remain in rising
    // order: x = 300 now belongs to time 0.
    EXPECT_FLOAT_EQ(keys[0].fX, 300);
    EXPECT_FLOAT_EQ(keys[2].fX, 0);
    // The path has room for keys 0 to 255, so 256 is the first index outside it and the whole swap
    // is refused.
    scene().SwapCameraKeys(0, 256);
    EXPECT_FLOAT_EQ(keys[0].fX, 300) << "keys outside the path's room change nothing";
}

}  // namespace
}  // namespace scene_test
