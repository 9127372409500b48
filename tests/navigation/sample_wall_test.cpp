// The sample folder's wall through the real zone window: the sample data written into a temporary
// program folder, the scene warped to the spawn, and a path found from the spawn around the wall
// to the goal behind it over the window the warp filled.
#include <gtest/gtest.h>

#include <memory>

#include "base/deploy_settings.h"
#include "base/timer_manager.h"
#include "data/map_attribute.h"
#include "data/zone_checksum.h"
#include "environment/terrain_settings.h"
#include "navigation/path_finding.h"
#include "platform/window/message_queue.h"
#include "scene/jscene.h"
#include "support/fakes.h"
#include "support/process.h"
#include "support/temp_folder.h"
#include "support/writers/zone_writers.h"

namespace {

using namespace test_support;

// The least a scene needs to take the warp: it carries the field scene's id and answers 0 to
// control events.
class WallScene : public JScene {
public:
    WallScene() { m_nSceneID = kSceneField; }
    int OnControlEvent(int, int) override { return 0; }
};

// Puts the sample data in a temporary program folder and loads the tables the warp works from.
// Members are built in the order they are declared, so the folder, the message box recorder and
// the fake clock exist before the timer manager and the scene, and they outlive both.
class SampleWall : public ::testing::Test {
protected:
    void SetUp() override {
        // The data has to be on disk before the settings and the checksum table are read. A failed
        // ASSERT here makes gtest skip the test body, while TearDown still runs.
        ASSERT_EQ(RunProgram(VEYL_SAMPLE_DATA_EXE, {folder.Path().string()}, folder.Path()), 0);
        ASSERT_TRUE(LoadDeploySettings());
        ASSERT_EQ(BASE_ReadCheckSumTable(), 1);
        ResetZoneLightTable();
        g_nCurrentMap = -1;
        g_pCurrentScene.store(&scene);
    }
    void TearDown() override {
        // The scene is a member and dies with the fixture, so the global pointer must let go of it
        // first.
        g_pCurrentScene.store(nullptr);
        g_nCurrentMap = -1;
        g_PathSearchResult.Reset();
        ResetZoneLightTable();
        platform::ResetMessageQueue();
    }
    TempProgramFolder folder;
    RecordingMessageBox boxes;
    FakeClock tick{5000};
    TimerManager clock;
    WallScene scene;
};

TEST_F(SampleWall, APathLeadsFromTheSpawnAroundTheWallToTheGoal) {
    ASSERT_EQ(scene.Warp(0, kSampleSpawnX, kSampleSpawnZ, 0), 1);
    ASSERT_NE(scene.m_pCurrentGround, nullptr);
    EXPECT_TRUE(boxes.shown.empty());
    ASSERT_NE(BASE_GetMapAttr(kSampleSpawnX, kSampleWallZ) & kAttrBlocked, 0) << "the wall is in the window";
    EXPECT_EQ(BASE_GetMapAttr(kSampleWallEastX + 1, kSampleWallZ) & kAttrBlocked, 0) << "its open end";

    // Terrain-window cells of both ends; the search window reaches 128 cells past both.
    const int sx = kSampleSpawnX - g_nWindowOriginX, sz = kSampleSpawnZ - g_nWindowOriginZ;
    const int gx = kSampleGoalX - g_nWindowOriginX, gz = kSampleGoalZ - g_nWindowOriginZ;
    g_PathGridMap.SetSize(300, 300);
    PathResult& result = g_PathSearchResult;
    FindPath(result, g_PathGridMap, sx, sz, gx, gz);
    ASSERT_TRUE(result.m_bFound);
    EXPECT_FALSE(result.m_bStraight);
    // The start, the goal and at least one bend between them.
    ASSERT_GE(result.m_Points.size(), 3u);
    bool passed_open_end = false;
    for (size_t i = 0; i < result.m_Points.size(); ++i) {
        const PathPoint& p = result.m_Points[i];
        // Path points count from the corner of the search window. Adding SearchOrigin gives
        // terrain-window cells, and adding the window origin gives world cells again, undoing the
        // subtraction made for sx and sz.
        const int wx = static_cast<int>(p.x) + SearchOrigin.x + g_nWindowOriginX;
        const int wz = static_cast<int>(p.y) + SearchOrigin.y + g_nWindowOriginZ;
        EXPECT_EQ(BASE_GetMapAttr(wx, wz) & kAttrBlocked, 0) << "point " << i << " on walkable ground";
        passed_open_end = passed_open_end || wx > kSampleWallEastX;
        if (i > 0) {
            const PathPoint& q = result.m_Points[i - 1];
            // Walkable points alone would not rule out a leg that cuts through the wall between
            // them. The grid is asked in its own coordinates, so no origin is added here.
            EXPECT_TRUE(g_PathGridMap.IsLineClear(q.x, q.y, p.x, p.y)) << i;
        }
    }
    EXPECT_TRUE(passed_open_end) << "around the near end, not the far one";
}

}  // namespace
