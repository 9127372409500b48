// The zone window over real zone files in a temporary program folder: the per-map name, link and
// far lists, warps, crossings with their shifts and strips, the object-load hand-off (stepped and
// on the real thread), and the height and pick queries.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>

#include "base/game_clock.h"
#include "base/timer_manager.h"
#include "data/map_attribute.h"
#include "data/mount_tables.h"
#include "data/zone_checksum.h"
#include "environment/jground.h"
#include "environment/jrain.h"
#include "environment/jsky.h"
#include "environment/jsnow.h"
#include "environment/terrain_settings.h"
#include "frame/loading_state.h"
#include "frame/veyl_app.h"
#include "platform/window/message_queue.h"
#include "render/render_device.h"
#include "scene/jscene.h"
#include "scene/loader_threads.h"
#include "support/fakes.h"
#include "support/temp_folder.h"
#include "support/writers.h"
#include "support/writers/table_writers.h"
#include "support/writers/zone_window_writers.h"
#include "support/writers/zone_writers.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/jobject_container.h"
#include "world/jvehicle.h"
#include "world/mesh_manager.h"

namespace {

using test_support::LinkedBlock;
using test_support::ZoneConnectFile;
using test_support::ZoneLinks;

// The smallest scene that can be built from JScene. It takes the place of the label and the zone
// event and records them, so tests can see what a crossing announced.
class ZoneScene : public JScene {
public:
    ZoneScene() { m_nSceneID = kSceneField; }
    int OnControlEvent(int, int) override { return 0; }
    void SetZoneNameLabel(const char* szText) override { label = szText; }
    void UpdateZoneEvent() override { ++zone_events; }
    std::string label;
    int zone_events = 0;
};

// Heights of the test map: a slope along x and z, in units.
float MapHeight(float x, float z) {
    // The two slopes differ, so mixing up x and z gives a wrong height. At (1576, 1626) it is
    // 15.76 + 32.52 = 48.28; storing to the nearest tenth can be 0.05 off, which the tests'
    // tolerance of 0.06 allows for.
    return 0.01f * x + 0.02f * z;
}

class ZoneWindow : public ::testing::Test {
protected:
    // The link, name, height and attribute tables and the loader's state are globals that last
    // from one test to the next, so each test starts by putting them back to a known state.
    void SetUp() override {
        platform::ResetMessageQueue();
        test_support::UseSampleKeys();
        ResetZoneLightTable();
        MapFileInvalid.store(0);
        clock.SetServerTime(1000);
        // No map is current, so a first warp to map 0 counts as a change of map.
        g_nCurrentMap = -1;
        std::memset(ZoneLinkTable, 0, sizeof ZoneLinkTable);
        std::memset(ZoneNameTable, 0, sizeof ZoneNameTable);
        std::memset(WindowHeightGrid, 0, sizeof WindowHeightGrid);
        std::memset(WindowAttributeGrid, 0, sizeof WindowAttributeGrid);
        g_nLoaderState.store(1);
        g_bLoaderWorkedLastRound.store(0);
        g_dwLastZoneLoadTime.store(0);
        scene = std::make_unique<ZoneScene>();
        g_pCurrentScene.store(scene.get());
    }
    void TearDown() override {
        // The global pointer is cleared before the scene is destroyed, so that it does not point
        // to a deleted scene.
        g_pCurrentScene.store(nullptr);
        scene.reset();
        g_nCurrentMap = -1;
        g_nLoaderState.store(0);
        std::memset(ZoneLinkTable, 0, sizeof ZoneLinkTable);
        std::memset(WindowHeightGrid, 0, sizeof WindowHeightGrid);
        std::memset(WindowAttributeGrid, 0, sizeof WindowAttributeGrid);
        ResetZoneLightTable();
        MapFileInvalid.store(0);
        platform::ResetMessageQueue();
    }

    // Zones x0..x1 by z0..z1 of map 0, all linked to each other, with their checksums listed.
    void WriteBlock(int x0, int z0, int x1, int z1) {
        // The list of checksums is made by ListChecksums, which a test calls after its last change
        // to the zone files. WriteBlock(5, 5, 7, 7) gives nine zones, just one window; (4, 4, 8,
        // 8) gives 25, enough to cross any edge from zone (6, 6).
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                ASSERT_TRUE(test_support::WriteFlatZone(folder.Path(), 0, x, z, MapHeight));
        WriteLinks(LinkedBlock(x0, z0, x1, z1));
    }
    void WriteLinks(const std::map<std::pair<int, int>, ZoneLinks>& links) {
        // Replaces the whole link file of map 0, whose number in the file name is one higher. A
        // second call therefore discards the links WriteBlock wrote.
        folder.Write("Env/ZoneConnect01.bin", ZoneConnectFile(links));
    }
    void ListChecksums() {
        // The sums are taken from the files as they are on disk now and then read into the table;
        // a zone file changed later no longer matches.
        ASSERT_TRUE(test_support::WriteZoneCheckSums(folder.Path(), 0));
        ASSERT_EQ(BASE_ReadCheckSumTable(), 1);
    }
    void Advance(uint32_t ms) {
        // Moving the fake tick is not enough: code that asks the TimerManager sees the new time
        // after Update.
        tick.Advance(ms);
        clock.Update();
    }
    int Tiles() const {
        int count = 0;
        for (auto& row : scene->m_pGround)
            for (JGround* tile : row) count += tile != nullptr;
        return count;
    }

    // Members are built from top to bottom and destroyed in reverse, so the folder and the fake
    // tick exist before the TimerManager and outlast it and the scene.
    test_support::TempProgramFolder folder;
    test_support::RecordingMessageBox boxes;
    test_support::FakeClock tick{5000};
    TimerManager clock;
    std::unique_ptr<ZoneScene> scene;
};

// ---- per-map lists ----

TEST_F(ZoneWindow, LinkBytesSplitIntoTheFourDirections) {
    std::vector<uint8_t> bytes(256, 0);
    // The table is 16 zones wide, so this is zone x 2, z 3. 0x5A is 01 01 10 10 in bits: the upper
    // pairs give west and east 1, the lower pairs north and south 2. The file's number is the
    // map's plus one.
    bytes[3 * 16 + 2] = 0x5A;
    folder.Write("Env/ZoneConnect02.bin", bytes);
    scene->LoadZoneConnections(1);
    const uint8_t* links = ZoneLinkTable[3 * 16 + 2];
    EXPECT_EQ(links[0], 1) << "west";
    EXPECT_EQ(links[1], 1) << "east";
    EXPECT_EQ(links[2], 2) << "north";
    EXPECT_EQ(links[3], 2) << "south";

    // A short file links only the zones it holds; a missing one none.
    folder.Write("Env/ZoneConnect02.bin", std::vector<uint8_t>(10, 0xFF));
    // Ten bytes of 0xFF fill entries 0 to 9 with 3 in every direction, and entry 10 is cleared
    // instead of keeping an older value. Map 5 has no file, so its load clears entry 9 too.
    scene->LoadZoneConnections(1);
    EXPECT_EQ(ZoneLinkTable[9][1], 3);
    EXPECT_EQ(ZoneLinkTable[10][1], 0);
    scene->LoadZoneConnections(5);
    EXPECT_EQ(ZoneLinkTable[9][1], 0);
}

TEST_F(ZoneWindow, NamesAreReadWholeAndKeptWhenTheFileIsMissing) {
    folder.Write("UI/Mapname0001.bin", test_support::MapNamesFile({{{2, 3}, "Harbour"}}));
    EXPECT_EQ(scene->LoadMapNames(0), 1);
    EXPECT_STREQ(ZoneNameTable[3 * 16 + 2], "Harbour");
    // Unlike the links, the names of the map before stay when a file is missing; the result 0 is
    // the only sign of it.
    EXPECT_EQ(scene->LoadMapNames(1), 0);
    EXPECT_STREQ(ZoneNameTable[3 * 16 + 2], "Harbour");
}

TEST_F(ZoneWindow, FarListStopsAtTheEndMarkOrAtFifty) {
    test_support::FarObjectSpec record;
    record.zone_x = 4;
    record.zone_z = 5;
    record.type = 1234;
    record.x = 12.5f;
    record.values[1] = -7;
    folder.Write("Env/z01.far", test_support::FarListFile({record, record}));
    EXPECT_EQ(scene->LoadFarObjectList("Env\\z01.far"), 1);
    ASSERT_EQ(scene->m_nFarObjectCount, 2);
    // The second record is checked, since its fields come out right only if the reader steps over
    // the first by the exact record size.
    EXPECT_EQ(scene->m_FarObjects[1].nType, 1234);
    EXPECT_EQ(scene->m_FarObjects[1].byZoneZ, 5);
    EXPECT_FLOAT_EQ(scene->m_FarObjects[1].fX, 12.5f);
    EXPECT_EQ(scene->m_FarObjects[1].sValue[1], -7);

    // Sixty records without an end mark are more than the table holds, so the reader has to stop
    // by itself at fifty.
    folder.Write("Env/z01.far", test_support::FarListFile(std::vector(60, record), false));
    EXPECT_EQ(scene->LoadFarObjectList("Env\\z01.far"), 1);
    EXPECT_EQ(scene->m_nFarObjectCount, 50) << "no end mark: the table's size ends it";
    EXPECT_EQ(scene->LoadFarObjectList("Env\\none.far"), 0);
}

TEST_F(ZoneWindow, TextListRowsTakeTheirColourAndKeepTheFirst128Lines) {
    // A row needs six colour digits and then a space. The first line qualifies; the second has no
    // colour, and the third has an 'x' where the space belongs.
    std::string text = "FF0000 word\r\nnorowhere\n00FF00xnot one either\n";
    for (int i = 3; i < 200; ++i) text += "0000FF line " + std::to_string(i) + "\n";
    folder.WriteText("UI/Story.dat", text);
    SListBox list(-1, 300, 5, 0, 0, 200, 100, 0, 6, 1, kScrollBarNone, 0, -1, -1);
    ASSERT_EQ(scene->LoadTextList(&list, "UI\\Story.dat", 0), 1);
    ASSERT_EQ(list.m_sCount, 1 + 125) << "rows from the first 128 lines only";
    // The blank after the colour stays in the text and the carriage return does not.
    EXPECT_STREQ(list.GetItem(0)->GetText(), " word");
    EXPECT_EQ(list.GetItem(0)->m_TextSprite.dwColor, 0xFFFF0000u);
    EXPECT_STREQ(list.GetItem(125)->GetText(), " line 127");
    EXPECT_EQ(scene->LoadTextList(nullptr, "UI\\Story.dat", 0), 0);
    EXPECT_EQ(scene->LoadTextList(&list, "UI\\None.dat", 0), 0);
}

// ---- warp ----

TEST_F(ZoneWindow, WarpLoadsTheLinkedBlockAndAnswersItsHeights) {
    WriteBlock(5, 5, 7, 7);
    ListChecksums();
    // The position lies in zone (6, 6), so the window takes in zones 5 to 7 both ways. The last
    // argument 0 asks for no forced reload.
    ASSERT_EQ(scene->Warp(0, 6 * 256 + 40, 6 * 256 + 90, 0), 1);
    EXPECT_EQ(Tiles(), 9);
    EXPECT_EQ(scene->m_nZoneX, 6);
    EXPECT_EQ(scene->m_nZoneZ, 6);
    EXPECT_EQ(scene->m_nLoadedZoneX, 6);
    EXPECT_EQ(scene->m_nWindowZoneX, -1);
    // The origin is the window's low corner in world units: one zone before the centre, 5 * 256 =
    // 1280.
    EXPECT_EQ(g_nWindowOriginX, 5 * 256);
    EXPECT_EQ(g_nWindowOriginZ, 5 * 256);
    EXPECT_EQ(scene->m_pCurrentGround, scene->m_pGround[1][1]);
    // Rows of m_pGround run from north to south, so row 0 holds the highest z, while columns run
    // from west to east with x.
    EXPECT_EQ(scene->m_pGround[0][0]->m_nZoneX, 5) << "north-west";
    EXPECT_EQ(scene->m_pGround[0][0]->m_nZoneZ, 7);
    EXPECT_EQ(scene->m_bZoneWindowReloaded, 1);
    EXPECT_EQ(g_nCurrentMap, 0);
    // The arrival zone is not announced.
    EXPECT_EQ(scene->m_nNamedZoneX, 6);
    EXPECT_EQ(scene->CheckZoneCrossing(6 * 256 + 40, 6 * 256 + 90), 1);
    EXPECT_TRUE(scene->label.empty());

    // Heights from the tile of the point's zone; a zone's west edge belongs to it.
    for (float x : {6 * 256.0f + 40, 7 * 256.0f, 5 * 256.0f + 3}) {
        const float z = 6 * 256.0f + 90;
        EXPECT_NEAR(scene->GetHeight(x, z, nullptr, 1, -1), MapHeight(x, z), 0.06f) << x;
        // The grid holds the same terrain in tenths.
        const int cell =
            (static_cast<int>(z) - g_nWindowOriginZ) * kWindowSize + static_cast<int>(x) - g_nWindowOriginX;
        EXPECT_NEAR(WindowHeightGrid[cell] * 0.1f, MapHeight(x, z), 0.06f) << x;
    }
    EXPECT_EQ(scene->GetHeight(9 * 256.0f, 6 * 256.0f, nullptr, 1, -1), -1000.0f) << "outside the window";
    // Points far beyond the map, or not numbers, have no height either.
    for (float far :
         {1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(scene->GetHeight(far, 6 * 256.0f, nullptr, 1, -1), -1000.0f) << far;
        EXPECT_EQ(scene->GetHeight(6 * 256.0f, far, nullptr, 0, -1), -1000.0f) << far;
    }

    // The same zone again reloads nothing; a position off the map is refused.
    JGround* centre = scene->m_pGround[1][1];
    // A warp within the loaded zone returns 0 and leaves the tile objects alone; other tests pass
    // 1 as the last argument to load the zone again.
    EXPECT_EQ(scene->Warp(0, 6 * 256 + 200, 6 * 256 + 1, 0), 0);
    EXPECT_EQ(scene->m_pGround[1][1], centre);
    // Zones run from 0 to 15, so x = 16 * 256 + 3 is past the end and is refused even with a
    // forced reload.
    EXPECT_EQ(scene->Warp(0, 16 * 256 + 3, 6 * 256, 1), 0);
    // Dividing -5 by 256 gives 0 in C++, so the sign needs its own check or this would pass for
    // zone 0.
    EXPECT_EQ(scene->Warp(0, -5, 6 * 256, 1), 0);
    EXPECT_EQ(scene->m_pGround[1][1], centre);
    EXPECT_EQ(scene->m_nZoneX, 6);
}

TEST_F(ZoneWindow, WarpIntoAnUnlinkedZoneLoadsOnlyTheCentre) {
    WriteBlock(5, 5, 7, 7);
    // The neighbours' files are there, but the link file is now empty: it is the links that decide
    // which tiles a warp loads.
    WriteLinks({});
    ListChecksums();
    ASSERT_EQ(scene->Warp(0, 6 * 256 + 1, 6 * 256 + 1, 0), 1);
    EXPECT_EQ(Tiles(), 1);
    EXPECT_NE(scene->m_pGround[1][1], nullptr);
    // Nothing links onward: crossing the edge moves nothing.
    EXPECT_EQ(scene->CheckZoneCrossing(7 * 256 + 5, 6 * 256 + 1), 1);
    EXPECT_EQ(scene->m_nZoneX, 6);
    EXPECT_EQ(scene->m_nLoadRequest.load(), 0);
}

TEST_F(ZoneWindow, WarpWaitsForAPendingRequestAndTheFrameRetriesIt) {
    WriteBlock(5, 5, 7, 7);
    ListChecksums();
    // Any non-zero request blocks the warp. It returns 0, keeps its arguments and raises
    // m_bWarpPending, and a later FrameMove runs it once the request is cleared.
    scene->m_nLoadRequest.store(5);
    EXPECT_EQ(scene->Warp(0, 6 * 256 + 1, 6 * 256 + 1, 0), 0);
    EXPECT_NE(scene->m_bWarpPending, 0);
    EXPECT_EQ(scene->m_nWarpArgs[1], 6 * 256 + 1);
    EXPECT_EQ(Tiles(), 0);
    scene->m_nLoadRequest.store(0);
    scene->FrameMove(GameTime());
    EXPECT_EQ(scene->m_bWarpPending, 0);
    EXPECT_EQ(Tiles(), 9);
}

TEST_F(ZoneWindow, WarpPutsABuriedCharacterOnTheGround) {
    WriteBlock(5, 5, 7, 7);
    ListChecksums();
    JHuman me;
    me.m_fX = 6 * 256 + 10;
    me.m_fZ = 6 * 256 + 20;
    // A height under -900 counts as buried, so -950 is replaced by the terrain's height. Exactly
    // -900, tried below, stays as it is.
    me.m_fHeight = -950;
    scene->m_pMyHuman = &me;
    ASSERT_EQ(scene->Warp(0, 6 * 256 + 10, 6 * 256 + 20, 0), 1);
    EXPECT_NEAR(me.m_fHeight, MapHeight(me.m_fX, me.m_fZ), 0.06f);
    me.m_fHeight = -900;
    ASSERT_EQ(scene->Warp(0, 6 * 256 + 10, 6 * 256 + 20, 1), 1);
    EXPECT_EQ(me.m_fHeight, -900) << "only below -900";
    // The character is a local and the scene lives until TearDown, so the scene must let go of it
    // first.
    scene->m_pMyHuman = nullptr;
}

// ---- shifts and crossings ----

TEST_F(ZoneWindow, ShiftsMoveTheGridsByOneZone) {
    struct Case {
        void (JScene::*shift)();
        bool columns;
        int offset;  // grid index moved into index i: i + offset
    } cases[] = {{&JScene::ShiftWindowEast, true, 256},
                 {&JScene::ShiftWindowWest, true, -256},
                 {&JScene::ShiftWindowNorth, false, 256},
                 {&JScene::ShiftWindowSouth, false, -256}};
    for (const Case& c : cases) {
        for (int r = 0; r < kWindowSize; ++r) {
            for (int col = 0; col < kWindowSize; ++col) {
                // Every cell holds its own column or row number, so after the shift its value
                // tells where it came from: after an eastward shift column 0 holds 256.
                WindowHeightGrid[r * kWindowSize + col] = static_cast<int16_t>(c.columns ? col : r);
                WindowAttributeGrid[r * kWindowSize + col] = static_cast<uint16_t>(c.columns ? col : r);
            }
        }
        (scene.get()->*c.shift)();
        // Two zones, 512 cells, survive a shift. They end up at the start of the grid when the
        // offset is positive and from 256 on when it is negative; the strip that enters is not
        // checked here.
        const int first = c.offset > 0 ? 0 : 256;
        for (int i = first; i < first + 512; i += 37) {
            const int at = c.columns ? 5 * kWindowSize + i : i * kWindowSize + 5;
            EXPECT_EQ(WindowHeightGrid[at], i + c.offset);
            EXPECT_EQ(WindowAttributeGrid[at], i + c.offset);
        }
        EXPECT_EQ(scene->m_byZoneLoadState.load(), 100);
        EXPECT_EQ(scene->m_bShiftingWindow, 0);
    }
}

TEST_F(ZoneWindow, CrossingAnEdgeShiftsAndPostsTheStripsRequest) {
    WriteBlock(4, 4, 8, 8);
    ListChecksums();
    // Each point is 3 units past one edge of zone (6, 6), in the order east, west, south, north.
    // The request codes are 5, 1, 9 and 13.
    struct Case {
        float x, z;
        int code, zone_x, zone_z;
    } cases[] = {{7 * 256 + 3, 6 * 256 + 100, 5, 7, 6},
                 {6 * 256 - 3, 6 * 256 + 100, 1, 5, 6},
                 {6 * 256 + 100, 6 * 256 - 3, 9, 6, 5},
                 {6 * 256 + 100, 7 * 256 + 3, 13, 6, 7}};
    for (const Case& c : cases) {
        // The forced reload brings the window back to zone (6, 6) for each case, whichever way the
        // last one moved it.
        ASSERT_EQ(scene->Warp(0, 6 * 256 + 128, 6 * 256 + 128, 1), 1);
        JGround* old_centre = scene->m_pGround[1][1];
        ASSERT_EQ(scene->CheckZoneCrossing(c.x, c.z), 1);
        EXPECT_EQ(scene->m_nLoadRequest.load(), c.code);
        EXPECT_EQ(scene->m_nZoneX, c.zone_x);
        EXPECT_EQ(scene->m_nZoneZ, c.zone_z);
        EXPECT_NE(scene->m_pGround[1][1], old_centre);
        EXPECT_EQ(scene->m_pGround[1][1]->m_nZoneX, c.zone_x);
        EXPECT_EQ(scene->m_pCurrentGround, scene->m_pGround[1][1]);
        EXPECT_EQ(Tiles(), 9) << "the entering strip's map data is read at once";
        EXPECT_EQ(g_nWindowOriginX, (c.zone_x - 1) * 256);
        EXPECT_EQ(g_nWindowOriginZ, (c.zone_z - 1) * 256);
        // Nothing moves while the request is pending.
        EXPECT_EQ(scene->CheckZoneCrossing(6 * 256 + 128, 6 * 256 + 128), 1);
        EXPECT_EQ(scene->m_nZoneX, c.zone_x);
        // No loader runs in this test, so the request is cleared by hand; left set, it would hold
        // up the next warp.
        scene->m_nLoadRequest.store(0);
    }
    // The entering strip's heights are in the grid: the east strip of a crossing to (7, 6).
    ASSERT_EQ(scene->Warp(0, 6 * 256 + 128, 6 * 256 + 128, 1), 1);
    ASSERT_EQ(scene->CheckZoneCrossing(7 * 256 + 3, 6 * 256 + 100), 1);
    // The point lies in zone (8, 6). With the window now starting at zone (6, 5), that is column 2
    // * 256 + 77 = 589 and row 256 + 5 = 261, inside the strip that has just entered.
    const float x = 8 * 256 + 77, z = 6 * 256 + 5;
    const int cell =
        (static_cast<int>(z) - g_nWindowOriginZ) * kWindowSize + static_cast<int>(x) - g_nWindowOriginX;
    EXPECT_NEAR(WindowHeightGrid[cell] * 0.1f, MapHeight(x, z), 0.06f);
}

TEST_F(ZoneWindow, AMissingHeightFileSkipsTheAttributesOnlyWestAndNorth) {
    WriteBlock(4, 4, 8, 8);
    // Zones 4 and 8 lie outside the window around zone 6, so the warps do not need these files; a
    // crossing west or east does.
    for (int x : {4, 8}) std::filesystem::remove(folder.Path() / (test_support::ZoneStem(0, x, 6) + ".hgt"));
    // Attributes of the outer zones: the value 7 everywhere.
    for (int x : {4, 8})
        folder.Write(test_support::ZoneStem(0, x, 6) + ".att",
                     test_support::GridFile([](int, int) { return 7; }));
    ListChecksums();
    struct Case {
        float x;
        int grid_column;
        uint16_t expected;
    } cases[] = {{7 * 256 + 3, 2, 7}, {6 * 256 - 3, 0, 0x5555}};
    for (const Case& c : cases) {
        ASSERT_EQ(scene->Warp(0, 6 * 256 + 128, 6 * 256 + 128, 1), 1);
        // Fills every attribute with 0x5555, so a strip that is not read keeps this mark and can
        // be told from one that is.
        std::memset(WindowAttributeGrid, 0x55, sizeof WindowAttributeGrid);
        ASSERT_EQ(scene->CheckZoneCrossing(c.x, 6 * 256 + 100), 1);
        // Row 300 is in the middle row of zones, z = 6, where the height files are missing. To the
        // east the attributes are still read and give 7; to the west the mark stays.
        EXPECT_EQ(WindowAttributeGrid[300 * kWindowSize + c.grid_column * 256 + 10], c.expected) << c.x;
        scene->m_nLoadRequest.store(0);
    }
    EXPECT_EQ(boxes.shown.size(), 2u) << "each missing height file is reported";
    platform::ResetMessageQueue();
}

TEST_F(ZoneWindow, EnteringANamedZoneSetsItsLabelAndBanner) {
    WriteBlock(1, 6, 3, 8);
    folder.Write("UI/Mapname0001.bin",
                 test_support::MapNamesFile({{{2, 7}, "_Old Mill"}, {{3, 7}, "Lakeside"}}));
    ListChecksums();
    g_pBannerText = nullptr;
    ASSERT_EQ(scene->Warp(0, 2 * 256 + 128, 7 * 256 + 128, 0), 1);
    // The event runs on arrival even though the name is not announced, so the crossing below
    // brings the count to 2.
    EXPECT_EQ(scene->zone_events, 1) << "the warp lands in an event zone";
    ASSERT_EQ(scene->CheckZoneCrossing(2 * 256 + 128, 7 * 256 + 128), 1);
    EXPECT_TRUE(scene->label.empty()) << "the arrival zone is not announced";

    ASSERT_EQ(scene->CheckZoneCrossing(3 * 256 + 2, 7 * 256 + 128), 1);
    EXPECT_EQ(scene->label, "<Lakeside>");
    ASSERT_NE(g_pBannerText, nullptr);
    EXPECT_STREQ(g_pBannerText, "Lakeside");
    EXPECT_EQ(scene->zone_events, 2);
    scene->m_nLoadRequest.store(0);

    // Back west: the banner shows the leading '_' as a blank (the label, set first, still has it).
    ASSERT_EQ(scene->CheckZoneCrossing(3 * 256 - 2, 7 * 256 + 128), 1);
    EXPECT_EQ(scene->label, "<_Old Mill>");
    EXPECT_STREQ(g_pBannerText, " Old Mill");
    // The banner pointer is global, so it is cleared for the tests that follow.
    g_pBannerText = nullptr;
}

TEST_F(ZoneWindow, ADamagedAttributeFileEndsTheWarpWithNoLinkToADeletedTile) {
    WriteBlock(5, 5, 7, 7);
    folder.Write(test_support::ZoneStem(0, 6, 6) + ".att",
                 test_support::GridFile([](int m, int k) { return m + k == 0 ? 5 : 0; }));
    ListChecksums();
    ASSERT_EQ(scene->Warp(0, 6 * 256 + 1, 6 * 256 + 1, 0), 1);
    // The centre's attribute file changes after its checksum was listed.
    folder.Write(test_support::ZoneStem(0, 6, 6) + ".att",
                 test_support::GridFile([](int m, int k) { return m + k == 0 ? 6 : 0; }));
    // The file now differs from the listed checksum in a single cell, 6 instead of 5, and the
    // forced reload gives up with -2.
    EXPECT_EQ(scene->Warp(0, 6 * 256 + 1, 6 * 256 + 1, 1), -2);
    EXPECT_FALSE(boxes.shown.empty());
    EXPECT_EQ(scene->m_bWarping, 0);
    // The slots after the centre keep their old tiles; every link points into the window.
    for (auto& row : scene->m_pGround) {
        for (JGround* tile : row) {
            ASSERT_NE(tile, nullptr);
            for (JGround* neighbour : tile->m_pNeighbour) {
                // The links are compared by address and never followed, so the check is sound even
                // for a link to a deleted tile.
                if (neighbour == nullptr) continue;
                bool present = false;
                for (auto& other : scene->m_pGround)
                    for (JGround* candidate : other) present = present || candidate == neighbour;
                EXPECT_TRUE(present);
            }
        }
    }
    platform::ResetMessageQueue();
}

TEST_F(ZoneWindow, RainOrSnowClearsTheSpecialAreaFlag) {
    g_nWindowOriginX = g_nWindowOriginZ = 0;
    // With the window's origin at (0, 0), the point (0, 0) falls on cell 0, whose bit 0x10 raises
    // the flag.
    WindowAttributeGrid[0] = 0x10;
    scene->UpdateAreaFlags();  // no character, no camera: the point (0, 0)
    EXPECT_EQ(g_bSpecialArea, 1);
    scene->m_pRain = new JRain;
    scene->m_pRain->m_bVisible = 0;
    scene->UpdateAreaFlags();
    EXPECT_EQ(g_bSpecialArea, 1) << "rain that does not fall";
    scene->m_pRain->m_bVisible = 1;
    scene->UpdateAreaFlags();
    EXPECT_EQ(g_bSpecialArea, 0);
    g_bSpecialArea = 0;
}

// ---- the object-load hand-off ----

TEST_F(ZoneWindow, TheLoaderServesARequestOnlyAfterItsMillisecond) {
    WriteBlock(4, 4, 8, 8);
    ListChecksums();
    ASSERT_EQ(scene->Warp(0, 6 * 256 + 128, 6 * 256 + 128, 1), 1);
    ASSERT_EQ(scene->CheckZoneCrossing(7 * 256 + 3, 6 * 256 + 100), 1);
    ASSERT_EQ(scene->m_nLoadRequest.load(), 5);
    // The clock has not moved since the crossing posted the request, so the loader leaves it for a
    // later round.
    EXPECT_FALSE(ServeObjectRequest()) << "posted this millisecond";
    Advance(1);
    EXPECT_TRUE(ServeObjectRequest());
    EXPECT_EQ(scene->m_nLoadRequest.load(), 0);
    EXPECT_EQ(scene->m_dwLoadRequestTime.load(), 0u);
    EXPECT_EQ(scene->m_byZoneLoadState.load(), 0);
    // Column 2 is the east strip, the one that entered with request 5.
    for (int row = 0; row < 3; ++row) EXPECT_EQ(scene->m_pGround[row][2]->m_bTexturesLoaded.load(), 1) << row;
}

TEST_F(ZoneWindow, ARequestFoundStillSetIsDroppedAndTheFillLoadsTheStrip) {
    WriteBlock(4, 4, 8, 8);
    ListChecksums();
    JHuman me;
    me.m_fX = 6 * 256 + 128;
    me.m_fZ = 6 * 256 + 128;
    scene->m_pMyHuman = &me;
    ASSERT_EQ(scene->Warp(0, 6 * 256 + 128, 6 * 256 + 128, 1), 1);
    // This first check remembers centre (6, 6); after the crossing the centre differs, which is
    // what makes the later call do the fill.
    EXPECT_EQ(scene->StreamZones(), 1);
    me.m_fX = 7 * 256 + 200;
    ASSERT_EQ(scene->CheckZoneCrossing(me.m_fX, me.m_fZ), 1);
    Advance(1);
    // With this flag set and an own character present, serving returns true but drops the request
    // without loading textures.
    g_bLoaderWorkedLastRound.store(1);
    EXPECT_TRUE(ServeObjectRequest());
    EXPECT_EQ(scene->m_nLoadRequest.load(), 0) << "dropped: the world scene has an own character";
    EXPECT_EQ(scene->m_pGround[1][2]->m_bTexturesLoaded.load(), 0);
    // The centre changed since the last check: the fill completes what is near enough.
    EXPECT_EQ(scene->StreamZones(), 1);
    // The character is at (1992, 1664). East's middle is (2176, 1664), 184 away; north-east's is
    // (2176, 1920), about 315 away.
    EXPECT_EQ(scene->m_pGround[1][2]->m_bTexturesLoaded.load(), 1) << "east, 184 units away";
    EXPECT_EQ(scene->m_pGround[0][2]->m_bTexturesLoaded.load(), 0) << "north-east, too far";
    EXPECT_EQ(scene->StreamZones(), 1) << "checked once per centre zone";
    scene->m_pMyHuman = nullptr;
}

TEST_F(ZoneWindow, TheObjectLoadThreadCompletesACrossing) {
    WriteBlock(4, 4, 8, 8);
    ListChecksums();
    ASSERT_EQ(scene->Warp(0, 6 * 256 + 128, 6 * 256 + 128, 1), 1);
    // The loader is running before the crossing posts its request, and the clock moves on
    // afterwards, since a request is not served in its own millisecond.
    EnableLoaderThreads(true);
    StartLoaderThreads();
    ASSERT_EQ(scene->CheckZoneCrossing(7 * 256 + 3, 6 * 256 + 100), 1);
    Advance(1);
    // Waited for, not timed: the bound only keeps a broken loader from hanging the suite.
    for (int i = 0; i < 6000 && scene->m_nLoadRequest.load() != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    g_nLoaderState.store(2);
    // The threads are stopped before the results are read, and before TearDown destroys the scene
    // they work on.
    StopLoaderThreads();
    EXPECT_EQ(scene->m_nLoadRequest.load(), 0);
    EXPECT_EQ(scene->m_pGround[1][2]->m_bTexturesLoaded.load(), 1);
    const float x = 8 * 256 + 30, z = 6 * 256 + 50;
    EXPECT_NEAR(scene->GetHeight(x, z, nullptr, 1, -1), MapHeight(x, z), 0.06f);
}

// ---- queries ----

class ZoneQueries : public ZoneWindow {
protected:
    void SetUp() override {
        ZoneWindow::SetUp();
        render = std::make_unique<RenderDevice>(640, 480, 32, 0);
        meshes = std::make_unique<MeshManager>(nullptr);
        // Gives every cell an empty entry, so a query may index any zone's cell and a test fills
        // in just the one it needs.
        meshes->m_NaviCells.assign(kNaviCellCount, NaviCell{});
    }
    void TearDown() override {
        // These go before the base teardown, in the reverse order of SetUp.
        meshes.reset();
        render.reset();
        ZoneWindow::TearDown();
    }
    // A mouse ray straight down through world (x, z).
    void RayDownAt(float x, float z) {
        // The ray starts 500 units up, above the surfaces these tests expect it to hit.
        render->m_vPickOrigin = D3DXVECTOR3(x, 500, z);
        render->m_vPickDir = D3DXVECTOR3(0, -1, 0);
    }
    // A centre tile at zone (1, 1): the grid origin at (0, 0).
    void CentreAtZoneOne() {
        // Only the centre slot is filled. That is enough for queries that need a centre tile, and
        // with the origin at zero, world and grid coordinates are the same.
        scene->m_pGround[1][1] = new JGround;
        scene->m_pGround[1][1]->SetZone(1, 1);
        scene->m_pCurrentGround = scene->m_pGround[1][1];
        g_nWindowOriginX = g_nWindowOriginZ = 0;
    }
    std::unique_ptr<RenderDevice> render;
    std::unique_ptr<MeshManager> meshes;
};

TEST_F(ZoneQueries, NavigationCellsGiveTheHighestTriangleUnderThePoint) {
    // One triangle over cell (0, 0) of zone (3, 4), 12 units up; the zone's west and south edges
    // belong to it.
    NaviCell& cell = meshes->m_NaviCells[NaviCellIndex(3, 4, 0, 0)];
    cell.nVertexCount = 3;
    cell.nTriangleCount = 1;
    // The triangle starts at -1 so that the cell's own corner (0, 0) lies inside it and not on an
    // edge. It reaches as far as x + z = 39, so (5, 5) is well covered.
    cell.Vertices = {{-1, 12, -1, 0}, {-1, 12, 40, 0}, {40, 12, -1, 0}};
    cell.Indices = {0, 1, 2};
    EXPECT_NEAR(scene->GetCellHeight(3 * 256 + 5, 4 * 256 + 5), 12.0f, 1e-3f);
    EXPECT_NEAR(scene->GetCellHeight(3 * 256, 4 * 256), 12.0f, 1e-3f);
    // Half a unit west of the edge belongs to zone 2, whose cells are empty, so the answer is
    // -1000, the value for no height.
    EXPECT_EQ(scene->GetCellHeight(3 * 256 - 0.5f, 4 * 256 + 5), -1000.0f) << "zone (2, 4)";
    EXPECT_EQ(scene->GetCellHeight(-5, 4 * 256 + 5), -1000.0f);
    EXPECT_EQ(scene->GetCellHeight(16 * 256 + 1, 5), -1000.0f);
    EXPECT_NEAR(scene->GetHeight(3 * 256 + 5, 4 * 256 + 5, nullptr, 1, -1), 12.0f, 1e-3f);
    // With the mesh switched off the query falls back to the terrain, and no tile is loaded here.
    scene->m_bUseNaviMesh = 0;
    EXPECT_EQ(scene->GetHeight(3 * 256 + 5, 4 * 256 + 5, nullptr, 1, -1), -1000.0f) << "not consulted";
}

// The deck reaches up to x = 100; beyond it the answer is -30000, the vehicle's value for no deck.
class DeckVehicle : public JVehicle {
public:
    float GetDeckHeight(float x, float, int, int) override { return x < 100 ? deck : -30000.0f; }
    float deck = 0;
};
class OneCharacter : public JHumanContainer {
public:
    int FindIndexById(int nId) override { return nId == 77 ? 4 : -1; }
    JHuman* GetHuman(int nIndex) override { return nIndex == 4 ? &human : nullptr; }
    JHuman human;
};

TEST_F(ZoneQueries, ACharacterOverADeckTakesItsHeightAndStandsOnIt) {
    auto* characters = new OneCharacter;
    // The scene's own container is deleted before its pointer is replaced, or it would be lost.
    delete scene->m_pHumanContainer;
    scene->m_pHumanContainer = characters;
    auto* vehicle = new DeckVehicle;
    vehicle->m_cKey = 2;
    vehicle->deck = 33;
    scene->m_pVehicles[3] = vehicle;
    // The table holds 96 entries for each vehicle key, so this is the first entry of key 2.
    g_VehicleInfo[2 * 96] = 0;  // a deck to walk on
    EXPECT_EQ(scene->GetHeight(50, 50, nullptr, 1, 77), 33.0f);
    EXPECT_EQ(characters->human.m_byRideState, 3);
    // Off the deck the -30000 is not passed on: the query goes on to the terrain, finds none and
    // gives -1000. The ride state drops back to 0.
    EXPECT_EQ(scene->GetHeight(150, 50, nullptr, 1, 77), -1000.0f);
    EXPECT_EQ(characters->human.m_byRideState, 0);
    // Riding it: its answer whatever it is.
    characters->human.m_cVehicleKey = 2;
    EXPECT_EQ(scene->GetHeight(150, 50, nullptr, 1, 77), -30000.0f);
}

TEST_F(ZoneQueries, TheSlopedPickTakesTheNearestCellBelowTheCornerLimit) {
    CentreAtZoneOne();
    // Flat ground 2 units up, a raised cell at (300, 300) and one whose corner is above 3000.
    for (int r = 0; r < kWindowSize; ++r)
        for (int c = 0; c < kWindowSize; ++c) WindowHeightGrid[r * kWindowSize + c] = 20;
    RayDownAt(300.5f, 300.5f);
    D3DXVECTOR3 out;
    // The search is centred on cell (300, 300) and goes out to 70 cells. Heights are in tenths, so
    // the stored 20 is hit at 2 units.
    scene->IntersectTerrainRay(&out, 300, 300, 70, 0);
    EXPECT_NEAR(out.y, 2.0f, 1e-3f);
    EXPECT_NEAR(out.x, 300.5f, 1e-3f);
    // A cell with a corner above 3000 is never picked.
    for (int r = 300; r <= 301; ++r)
        for (int c = 300; c <= 301; ++c) WindowHeightGrid[r * kWindowSize + c] = 30010;
    scene->IntersectTerrainRay(&out, 300, 300, 70, 0);
    EXPECT_EQ(out.y, -10000.0f);
    // The inner ring is skipped.
    for (int r = 300; r <= 301; ++r)
        for (int c = 300; c <= 301; ++c) WindowHeightGrid[r * kWindowSize + c] = 20;
    // The ground is flat again, but the only cell under this vertical ray is within the 5 skipped
    // around the centre.
    scene->IntersectTerrainRay(&out, 300, 300, 70, 5);
    EXPECT_EQ(out.y, -10000.0f);
    // At the grid's corners the neighbour rows and columns stay inside the grid.
    WindowHeightGrid[0] = 200;
    RayDownAt(0.5f, 0.5f);
    scene->IntersectTerrainRay(&out, 0, 0, 70, 0);
    EXPECT_GT(out.y, -9000.0f);
    RayDownAt(766.5f, 766.5f);
    scene->IntersectTerrainRay(&out, 767, 767, 70, 0);
    EXPECT_GT(out.y, -9000.0f);
    // Without a centre tile nothing is picked.
    scene->m_pCurrentGround = nullptr;
    scene->PickGroundPoint(&out, 70, 0);
    EXPECT_EQ(out.y, -10000.0f);
}

TEST_F(ZoneQueries, AWalkThroughTheWallMeshIsBlocked) {
    JHuman me;
    me.m_fX = 0;
    me.m_fZ = 0;
    scene->m_pMyHuman = &me;
    // A wall along x = 5 from z = -10 to 10.
    VehicleNavi& wall = meshes->m_VehicleNavi[1];
    wall.nVertexCount = 3;
    wall.nTriangleCount = 1;
    // The walk from (0, 0) to (8, 1) reaches x = 5 at z = 0.625, inside the wall's length; the
    // walk to (3, 1) ends before it.
    wall.Vertices = {{5, 0, -10, 0}, {5, 0, 10, 0}, {5, 5, 10, 0}};
    wall.Indices = {0, 1, 2};
    JVehicle vehicle;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    const D3DXVECTOR3 beyond(8, 0, 1), before(3, 0, 1);
    EXPECT_EQ(scene->IntersectObjectMeshes(&vehicle, &identity, &beyond, 0), 1);
    EXPECT_EQ(scene->IntersectObjectMeshes(&vehicle, &identity, &before, 0), 0);
    EXPECT_EQ(scene->IntersectObjectMeshes(&vehicle, &identity, &beyond, 1), 0) << "skipped";
    EXPECT_EQ(scene->IntersectObjectMeshes(nullptr, &identity, &beyond, 0), 1);

    // Picked on a deck beyond the wall: blocked.
    VehicleNavi& deck = meshes->m_VehicleNavi[0];
    deck.nVertexCount = 4;
    deck.nTriangleCount = 2;
    // The deck is a flat square 1 unit up, from -20 to 20 both ways, so it lies on both sides of
    // the wall.
    deck.Vertices = {{-20, 1, -20, 0}, {-20, 1, 20, 0}, {20, 1, 20, 0}, {20, 1, -20, 0}};
    deck.Indices = {0, 1, 2, 0, 2, 3};
    auto* boat = new JVehicle;
    boat->m_cKey = 1;
    scene->m_pVehicles[0] = boat;
    g_VehicleInfo[96] = 0;
    D3DXVECTOR3 out;
    RayDownAt(8, 1);
    scene->PickNaviPos(&out);
    // The ray does hit the deck at x = 8, but the wall stands between that point and the
    // character, so the pick is refused with -30000.
    EXPECT_EQ(out.y, -30000.0f);
    RayDownAt(3, 1);
    scene->PickNaviPos(&out);
    EXPECT_NEAR(out.y, 1.0f, 1e-3f);
    scene->m_pMyHuman = nullptr;
}

TEST_F(ZoneQueries, LightsAnswerTheirDefaultsOutsideTheWindow) {
    float light[4] = {9, 9, 9, 9};
    // No centre tile is loaded yet, so the old values are overwritten with the defaults: no colour
    // and 1 in the last place.
    scene->GetZoneLight(light, 300, 300);
    EXPECT_EQ(light[3], 1.0f);
    EXPECT_EQ(light[0], 0.0f);
    CentreAtZoneOne();
    // Here x picks the group of 16 and z the place in it, the other way round from the link table.
    // The point (300, 600) is in zone (1, 2).
    g_ZoneLights[1 * 16 + 2].fZoneColor[0] = 0.25f;
    scene->GetZoneLight(light, 300, 600);
    EXPECT_EQ(light[0], 0.25f);
    scene->GetZoneLight(light, -300, 600);
    EXPECT_EQ(light[0], 0.0f) << "no zone";
    float colour[3] = {};
    scene->GetGroundLight(colour, 5000, 5000);
    EXPECT_FLOAT_EQ(colour[0], 0.7f);
    scene->m_bShiftingWindow = 1;
    // The point is inside the window, but while a shift is running the default 0.7 is given.
    scene->GetGroundLight(colour, 300, 300);
    EXPECT_FLOAT_EQ(colour[1], 0.7f);
    scene->m_bShiftingWindow = 0;
}

}  // namespace
