// The in-game scene's own files and the AB layer's queries and movement steps.
#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <memory>

#include "data/battle_tables.h"
#include "data/map_attribute.h"
#include "data/map_tables.h"
#include "data/relic_records.h"
#include "field_core_fixture.h"
#include "support/writers/field_scene_writers.h"
#include "world/jskin_mesh.h"
#include "world/jvehicle.h"

namespace field_core_test {
namespace {

// Checks a JFieldScene against small files written into the test folder and against map, item and
// stat tables filled in by hand. The first fixture builds a fresh scene for each test, and the
// loader tests write a file, call its loader and read the scene's fields. The second fixture adds
// an own character, placed on a cleared attribute grid, for the query and movement tests. Several
// tables are process-wide globals, so tests that change them clear them or put the saved rows
// back. Pointers to locals are likewise taken out of the scene or character before those locals
// end.
class SceneFiles : public FieldCoreTest {
protected:
    void SetUp() override {
        FieldCoreTest::SetUp();
        scene = std::make_unique<JFieldScene>();
    }
    void TearDown() override {
        // The scene goes before the base tear-down, the reverse of SetUp, so it lives wholly
        // within the base fixture's environment.
        scene.reset();
        FieldCoreTest::TearDown();
    }
    std::unique_ptr<JFieldScene> scene;
};

TEST_F(SceneFiles, ADialogueRecordIsReadOnceAndDescrambledAtItsFileOffset) {
    WriteBytes("UI/Dialog.bin",
               test_support::DialogFile(
                   5, {{3, 0, "Welcome, traveller"}, {3, 39, "Farewell"}, {2, 0, "Not this one"}}));
    ASSERT_EQ(scene->LoadDialogRecord(3), 1);
    EXPECT_EQ(scene->m_nDialogIndex, 3);
    EXPECT_STREQ(scene->m_DialogRecord.Line[0].szText, "Welcome, traveller");
    EXPECT_STREQ(scene->m_DialogRecord.Line[39].szText, "Farewell");

    // The record held is answered without reading the file.
    std::filesystem::remove(folder.Path() / "UI/Dialog.bin");
    EXPECT_EQ(scene->LoadDialogRecord(3), 1);
    EXPECT_STREQ(scene->m_DialogRecord.Line[0].szText, "Welcome, traveller");

    // An index outside the accepted range also drops the held record, leaving the index at -1.
    // That is why the next request for record 3 has to go back to the deleted file and answers 0.
    EXPECT_EQ(scene->LoadDialogRecord(10240), 0);
    EXPECT_EQ(scene->m_nDialogIndex, -1);
    EXPECT_STREQ(scene->m_DialogRecord.Line[0].szText, "") << "the cache is emptied";
    EXPECT_EQ(scene->LoadDialogRecord(3), 0) << "the file is asked again, and is gone";
}

TEST_F(SceneFiles, ARecordPastTheEndOfTheFileReadsAsEmpty) {
    std::vector<uint8_t> bytes = test_support::DialogFile(2, {{1, 0, "Short"}});
    // A record takes 5508 bytes, so record 0 is whole and record 1 has just its first 60 bytes.
    bytes.resize(5508 + 60);  // record 1 cut short inside its head
    WriteBytes("UI/Dialog.bin", bytes);
    ASSERT_EQ(scene->LoadDialogRecord(1), 1);
    EXPECT_STREQ(scene->m_DialogRecord.Line[0].szText, "")
        << "bytes not read stay zero, not descrambled noise";
    // Record 7 lies wholly past the end, yet the call still answers 1 with a zeroed record. A
    // missing file, by contrast, answers 0.
    ASSERT_EQ(scene->LoadDialogRecord(7), 1);
    EXPECT_EQ(scene->m_DialogRecord.nNpcId, 0);
}

TEST_F(SceneFiles, CaptionsFollowTheHeaderAndAreDescrambledFromTheTable) {
    WriteBytes("UI/ActionText.bin",
               test_support::ActionTextFile({{0, 0, 1200, "At dawn"}, {11, 23, 9000, "Last"}}));
    // Starts from a nonzero step so that the reset done by the load can be seen.
    scene->m_nActionTextStep = 5;
    scene->LoadActionText();
    EXPECT_EQ(scene->m_nActionTextStep, 0);
    EXPECT_EQ(scene->m_ActionTextHeader[0], 0xAB);
    EXPECT_EQ(scene->m_ActionText[0][0].nTime, 1200);
    EXPECT_STREQ(scene->m_ActionText[0][0].szText, "At dawn");
    EXPECT_EQ(scene->m_ActionText[11][23].nTime, 9000);
    EXPECT_STREQ(scene->m_ActionText[11][23].szText, "Last");

    std::filesystem::remove(folder.Path() / "UI/ActionText.bin");
    // Loading again without the file must clear the captions of the earlier load instead of
    // leaving them on show.
    scene->LoadActionText();
    EXPECT_EQ(scene->m_ActionText[0][0].nTime, 0);
    EXPECT_STREQ(scene->m_ActionText[0][0].szText, "");
}

TEST_F(SceneFiles, HelpPagesAreCountedToTheFirstEmptyTitleAndAtMostSixtySeven) {
    std::vector<std::string> titles(80, "Page");
    WriteBytes("UI/Help.bin", test_support::HelpFile(titles));
    scene->LoadHelp();
    EXPECT_EQ(scene->m_nHelpPageCount, 67);
    // Titles 0 to 4 remain before the gap, so the count is 5 even though filled titles follow it.
    // Page 4 is then the last one counted.
    titles[5].clear();
    WriteBytes("UI/Help.bin", test_support::HelpFile(titles));
    scene->LoadHelp();
    EXPECT_EQ(scene->m_nHelpPageCount, 5);
    EXPECT_STREQ(scene->m_HelpPages[4].szBody, "body 4");
}

TEST_F(SceneFiles, CodeKindsTakeTwentyLinesOfANumberAndOneWord) {
    // The first line has a second word, which must be dropped without shifting the lines after it.
    // With 25 lines written, entry 19 comes from i = 19, giving 119 and "kind19".
    std::string text = "3 two words\n";
    for (int i = 1; i < 25; ++i) text += std::to_string(100 + i) + " kind" + std::to_string(i) + "\n";
    folder.WriteText("UI/TK.dat", text);
    scene->LoadTK();
    EXPECT_EQ(scene->m_CodeKinds[0].nNumber, 3);
    EXPECT_STREQ(scene->m_CodeKinds[0].szWord, "two");
    EXPECT_EQ(scene->m_CodeKinds[19].nNumber, 119);
    EXPECT_STREQ(scene->m_CodeKinds[19].szWord, "kind19");

    folder.WriteText("UI/TK.dat", "7 " + std::string(400, 'w') + "\n8 next\n");
    scene->LoadTK();
    EXPECT_EQ(std::strlen(scene->m_CodeKinds[0].szWord), 127u) << "a long word is cut, still terminated";
}

TEST_F(SceneFiles, PranFilesKeepTheirDefaultsOrTheirClearedStateWhenMissingOrShort) {
    scene->LoadCompanionTouch();
    EXPECT_EQ(scene->m_PranTouchRanges[1], 1500);
    EXPECT_EQ(scene->m_PranTouchPathTotal, 0.0f) << "the path is set only after a read";

    // All bytes are 0x01, so a value taken from the file shows as 0x01010101. The 20 expected from
    // the second block cannot be made of such bytes, which shows that the partial read was not
    // kept.
    std::vector<uint8_t> touch(140 + 20, 0x01);  // the first block whole, the second cut short
    WriteBytes("UI/PranTouch.bin", touch);
    scene->LoadCompanionTouch();
    EXPECT_EQ(scene->m_PranTouchRanges[0], 0x01010101);
    EXPECT_EQ(scene->m_PranTouchValues[0], 20);
    EXPECT_GT(scene->m_PranTouchPathTotal, 0.0f);
    EXPECT_EQ(scene->m_PranTouchMarks[4], 269);

    // Eight rows of three two-byte ids make 48 bytes. Row 7's third id sits at byte 7 * 6 + 4 = 46
    // and lands in the flat item list at 7 * 3 + 2 = 23.
    std::vector<uint8_t> hair(48);
    hair[7 * 6 + 4] = 9;  // row 7's third id
    hair[0] = 5;
    WriteBytes("UI/PranHair.bin", hair);
    scene->LoadCompanionHair();
    EXPECT_EQ(scene->m_nPranHairLastRow, 7);
    EXPECT_EQ(app.m_pObjectManager->m_PranHairItems[0].wItemId, 5);
    EXPECT_EQ(app.m_pObjectManager->m_PranHairItems[23].wItemId, 9);
}

// ---- queries ----

class SceneQueries : public SceneFiles {
protected:
    void SetUp() override {
        SceneFiles::SetUp();
        std::memset(g_MapRegionRect, 0, sizeof(g_MapRegionRect));
        std::memset(g_nMapAreaKind, 0, sizeof(g_nMapAreaKind));
        std::memset(WindowAttributeGrid, 0, sizeof(WindowAttributeGrid));
        g_nWindowOriginX = g_nWindowOriginZ = 0;
        scene->m_pMyHuman = &own;
    }
    void TearDown() override {
        // The character is a member of the fixture and not the scene's to keep, so the pointer is
        // dropped before the scene is destroyed.
        scene->m_pMyHuman = nullptr;
        std::memset(g_MapRegionRect, 0, sizeof(g_MapRegionRect));
        std::memset(WindowAttributeGrid, 0, sizeof(WindowAttributeGrid));
        SceneFiles::TearDown();
    }
    void Place(float x, float z) {
        own.m_fX = x;
        own.m_fZ = z;
    }
    TurningHuman own;
};

// The cases overlap on purpose to pin the order of the rules. Point (150, 150) lies in region 5,
// yet event kind 6 wins; (3400, 3750) lies in region 2, yet the special rectangle wins. Left and
// top edges belong to a region, right and bottom edges do not: x = 199.9 is in region 5 and x =
// 200 falls through to 2.
TEST_F(SceneQueries, TheAreaKindFollowsTheFirstRuleThatHolds) {
    g_MapRegionRect[2] = MapRect{3300, 3700, 3500, 3800};
    g_MapRegionRect[5] = MapRect{100, 100, 200, 200};
    g_nMapAreaKind[5] = 27;
    struct Case {
        const char* name;
        int event;
        int prompt;
        float x, z;
        int kind;
    } cases[] = {
        {"event kind 6 anywhere", 6, 0, 150, 150, 41},
        {"event kind 5", 5, 0, 0, 0, 38},
        {"the rectangle before region 2", 0, 0, 3400, 3750, 4},
        {"region 2", 0, 0, 3300, 3700, 5},
        {"region 2 with a timed prompt", 0, 1, 3499, 3799, 16},
        {"right edge outside", 0, 0, 200, 150, 2},
        {"bottom edge outside", 0, 0, 150, 200, 2},
        {"region 5", 0, 0, 199.9f, 100, 27},
        {"the second rectangle", 0, 0, 3100, 3300, 32},
    };
    for (const Case& c : cases) {
        scene->m_nEventMusicKind = c.event;
        scene->m_bTimedPromptActive = c.prompt;
        Place(c.x, c.z);
        EXPECT_EQ(scene->GetAreaKind(), c.kind) << c.name;
    }
}

// With the region rectangles cleared, the cell under the character decides. 0x0014 carries both
// tested bits and gives 1, so bit 0x0004 goes before 0x0010.
TEST_F(SceneQueries, OutsideEveryRegionTheMapAttributeDecides) {
    scene->m_nEventMusicKind = 0;
    Place(10, 20);
    struct Case {
        uint16_t attr;
        int kind;
    } cases[] = {{0, 2}, {0x0004, 1}, {0x0010, 3}, {0x0014, 1}};
    for (const Case& c : cases) {
        // The grid is stored row by row in z with its origin at 0, so position (10, 20) is cell 20
        // * kWindowSize + 10.
        WindowAttributeGrid[20 * kWindowSize + 10] = c.attr;
        EXPECT_EQ(scene->GetAreaKind(), c.kind) << c.attr;
    }
}

TEST_F(SceneQueries, AKeyStepIntoAWallTriesShorterStepsBeforeRefusing) {
    scene->m_nMoveSpeed = 45;  // a step of 6.75
    Place(100.5f, 100.5f);
    // A wall 3 cells east: the 6.75 step fails, 3.4 fails, 2.0 passes.
    for (int z = 90; z < 110; ++z) WindowAttributeGrid[z * kWindowSize + 103] = kAttrBlocked;
    float out[2] = {};
    // Angle 0 points along +x. From 100.5 the full step would end at 107.25, beyond the wall, and
    // 3.4 ends at 103.9, inside it; 2.0 ends at 102.5, in front of it. The shortened step is
    // answered with -1, a refusal with 0.
    EXPECT_EQ(scene->GetKeyMovePoint(0.0f, out, 0, 0, 0.0f, 3), -1);
    EXPECT_FLOAT_EQ(out[0], 102.5f);
    // A second wall at cell 101 now lies across even the 2.0 step, so no length is left to try.
    for (int z = 90; z < 110; ++z) WindowAttributeGrid[z * kWindowSize + 101] = kAttrBlocked;
    EXPECT_EQ(scene->GetKeyMovePoint(0.0f, out, 0, 0, 0.0f, 3), 0);
    scene->m_pMyHuman = nullptr;
    EXPECT_EQ(scene->GetKeyMovePoint(0.0f, out, 0, 0, 0.0f, 3), 0) << "no own character: refused";
}

TEST_F(SceneQueries, AKeyStepOffTheVehiclesDeckStopsTheOwnCharacterWhereItStands) {
    JVehicle vehicle;  // no deck: every point is off it
    vehicle.m_cKey = 3;
    // The vehicle sits in slot 4 while its key is 3, so it has to be found by key and not by slot
    // number.
    scene->m_pVehicles[4] = &vehicle;
    own.m_cVehicleKey = 3;
    own.m_fHeight = 7;
    scene->m_fDeckPosX = 12;
    scene->m_fDeckPosZ = -4;
    g_bMoveStopped = 0;
    float out[2] = {};
    EXPECT_EQ(scene->GetKeyMovePoint(0.0f, out, 0, 0, 0.0f, 3), 0);
    EXPECT_EQ(g_bMoveStopped, 1);
    // The goal is put together from the deck position for x and z and the character's own height
    // for y: 12, 7, -4.
    EXPECT_FLOAT_EQ(scene->m_fDeckGoal[0], 12);
    EXPECT_FLOAT_EQ(scene->m_fDeckGoal[1], 7);
    EXPECT_FLOAT_EQ(scene->m_fDeckGoal[2], -4);
    EXPECT_FLOAT_EQ(own.m_fRideX, 12);
    // The vehicle is a local of this test, so the scene must let go of it before it is destroyed.
    scene->m_pVehicles[4] = nullptr;
    own.m_cVehicleKey = 0;
    g_bMoveStopped = 0;
}

// The server position (100.2, 200.9) and the step (100.7, 200.1) both fall in cell (100, 200). The
// character already stands on its move goal, so the path index goes from 0 to 1 and the goal
// becomes point 1, at x = 105.4.
TEST_F(SceneQueries, AStepOnItsOwnCellSendsNothingButStillAdvancesTheWaypoint) {
    Place(100.45f, 200.45f);
    scene->m_fServerPosX = 100.2f;
    scene->m_fServerPosZ = 200.9f;
    scene->m_PathPoints[1][0] = 105.4f;
    scene->m_PathPoints[1][1] = 200.4f;
    scene->m_nPathIndex = 0;
    scene->m_nPathCount = 2;
    scene->m_fMoveGoalX = 100.45f;
    scene->m_fMoveGoalZ = 200.45f;
    // The straight walk of a single cell answers 0, so the step reports itself stopped; the
    // waypoint has moved on all the same.
    EXPECT_EQ(scene->StepAlongPath(5000, 100.7f, 0.0f, 200.1f), 0);
    EXPECT_EQ(scene->m_nPathIndex, 1);
    EXPECT_EQ(scene->m_wPathMoving, 0);
    EXPECT_FLOAT_EQ(scene->m_fMoveGoalX, 105.4f);
    EXPECT_EQ(scene->m_dwKeyMoveTime, 5000u);
    EXPECT_EQ(scene->StepAlongPath(5000, 1.0f, -2000.0f, 1.0f), 1) << "no height: nothing to do";
}

// Pages hold 20 slots, so entry 3 is on the first page and entry 25 on the second. A page counts
// as enabled when its BagPage entry has an item id. The slot returned is offset by 20: entry 3 is
// reported as 23.
TEST_F(SceneQueries, BagSearchesLookOnlyAtEnabledPagesAndValidItems) {
    CharacterRecord& record = Record();
    record.BagPage[0].wItemId = 1;
    record.BagPage[1].wItemId = 0;
    record.Bag[3].wItemId = 500;
    record.Bag[25].wItemId = 500;  // page 2, disabled
    record.Bag[79].wItemId = 26000;
    EXPECT_EQ(scene->FindInventorySlotInBag(500), 23);
    record.Bag[3].wItemId = 0;
    EXPECT_EQ(scene->FindInventorySlotInBag(500), -1);
    record.Bag[25].wItemId = 0;
    EXPECT_EQ(scene->CountBagItemsOfKind(0), 0) << "ids outside the table count as nothing";

    scene->m_PartyTable = {};
    scene->m_PartyTable.Groups[2].sIds[2] = 321;
    // Members are numbered across groups of six, so place 2 of group 2 is 2 * 6 + 2 = 14.
    EXPECT_EQ(scene->FindPartyMemberIndex(321), 14);
    EXPECT_EQ(scene->FindPartyMemberIndex(322), -1);
    EXPECT_EQ(scene->GetInventorySlotMark(80), 0);
    EXPECT_EQ(scene->GetInventorySlotMark(-1), 0);
}

// Rows 3 and 9 share id 900, but row 3 has no icons, so the search must go on to row 9. The second
// argument picks the icon counting from 1; 3 is out of range and gives 0, as does an unknown id.
TEST_F(SceneQueries, RelicIconsSkipMatchingRowsWithoutAnIcon) {
    const auto saved = std::to_array(g_ReliqueIcon);
    std::memset(g_ReliqueIcon, 0, sizeof(g_ReliqueIcon));
    g_ReliqueIcon[3] = {900, {}, {0, 0}};
    g_ReliqueIcon[9] = {900, {}, {7, 8}};
    EXPECT_EQ(scene->GetReliqueIcon(900, 1), 7);
    EXPECT_EQ(scene->GetReliqueIcon(900, 2), 8);
    EXPECT_EQ(scene->GetReliqueIcon(900, 3), 0);
    EXPECT_EQ(scene->GetReliqueIcon(901, 1), 0);
    std::copy(saved.begin(), saved.end(), g_ReliqueIcon);
}

// The points are the stat less the family's base of 10, and they pick the row of the point table.
// Stat 15 gives 5 points and row 5's value 7; 9 gives -1 and 2011 gives 2001, both outside the
// table and so 0.
TEST_F(SceneQueries, CooldownStatPointsCountOnlyWithinTheTable) {
    const StatRow saved_stat = g_Stat[2];
    const StatusPointRow saved_points = g_StatusPoint[5];
    Record().cClass = 23;  // family 2
    g_Stat[2].sValue[2] = 10;
    g_StatusPoint[5].nValue[12] = 7;
    struct Case {
        int16_t stat;
        int reduction;
    } cases[] = {{15, 7}, {10, 0}, {9, 0}, {10 + 2001, 0}};
    for (const Case& c : cases) {
        Record().sStat[2] = c.stat;
        EXPECT_EQ(scene->GetCooldownReduction(), c.reduction) << c.stat;
    }
    g_Stat[2] = saved_stat;
    g_StatusPoint[5] = saved_points;
}

TEST_F(SceneQueries, TheOwnMotionStateSurvivesARebuildOfTheModel) {
    SkinAppearance appearance{};
    JSkinMesh model(&appearance, 5, 4, 0, 0, 0);
    // Marked as loaded, because a model that is still loading hands out no state.
    model.m_bLoading.store(0);
    model.m_nMotion = 4;
    model.m_nFrame = 37;
    model.m_dwStartTime = 123456;
    model.m_wFrameTime = 33;
    own.m_pSkinModel = &model;
    int32_t state[9] = {};
    scene->GetOwnModelState(state);
    JSkinMesh rebuilt(&appearance, 5, 4, 0, 0, 0);
    rebuilt.m_bLoading.store(0);
    own.m_pSkinModel = &rebuilt;
    scene->SetOwnModelState(state);
    EXPECT_EQ(rebuilt.m_nMotion, 4);
    EXPECT_EQ(rebuilt.m_nFrame, 37);
    EXPECT_EQ(rebuilt.m_dwStartTime, 123456u);
    EXPECT_EQ(rebuilt.m_wFrameTime, 33);
    // A model still loading gives nothing.
    int32_t untouched[9] = {-5, -5, -5, -5, -5, -5, -5, -5, -5};
    rebuilt.m_bLoading.store(1);
    scene->GetOwnModelState(untouched);
    EXPECT_EQ(untouched[1], -5);
    // Both models are locals while the character outlives the test body, so the pointer is cleared
    // before they go.
    own.m_pSkinModel = nullptr;
}

}  // namespace
}  // namespace field_core_test
