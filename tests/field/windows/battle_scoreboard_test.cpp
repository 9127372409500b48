// The arena battle as the scene keeps it: spectators hidden and dropped, the rosters' limits and
// their delayed removals, the observer lists' sizes, the scoreboard's time texts and gauges, the
// result pages, the party's distance marks and the gate written into the attribute grid.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/battle_tables.h"
#include "data/map_attribute.h"
#include "data/strdef_table.h"
#include "event_panels_fixture.h"
#include "field/ui/interface_binding.h"
#include "ui/battle_rows.h"
#include "ui/spanel.h"
#include "world/jhuman.h"
#include "world/jskin_mesh.h"

namespace control_events_test {
namespace {

// Puts the scene into a running battle without a server. The tests set characters, roles and
// scores by hand, call the update methods themselves and read back the rosters and controls. The
// battle flags and tables are globals that outlive the scene, so TearDown clears them before the
// base class takes the scene down.
class BattleScoreboardTest : public EventPanelTest {
protected:
    void SetUp() override {
        EventPanelTest::SetUp();
        // The doubled percent sign leaves a %d in the stored text, so a label such as "T984:1"
        // shows both which string was used and which number went into it.
        for (int n : {169, 984, 1222, 1223, 1224}) std::snprintf(StrDefTable[n], kStrDefLength, "T%d:%%d", n);
        g_bBattle = 1;
        // Ninety seconds are left at the start; the time texts below are worked out from this.
        s->m_dwBattleEndTime = now + 90000;
        own->m_cLoadState = kModelReady;
        own->m_sSkinType = 0;
    }
    void TearDown() override {
        g_bBattle = 0;
        g_bObserverMode = 0;
        std::memset(g_Battlefield, 0, sizeof(g_Battlefield));
        EventPanelTest::TearDown();
    }
    // A player in view whose model is loaded and in use, on a side.
    JHuman* Fighter(int nId, int nSide, const char* szName = "") {
        JHuman* human = Human(nId);
        human->m_cLoadState = kModelReady;
        human->m_sSkinType = 0;
        human->m_sFaction = static_cast<int16_t>(nSide);
        human->m_NameLabel.SetText(szName);
        return human;
    }
    // The flag tells the update that characters have appeared; it stands for the spawn that would
    // raise it in the game.
    void TakeInNewCharacters() {
        s->m_bBattleNewCharacters = 1;
        s->UpdateBattleRosters();
    }
};

// Two steps work together: UpdateBattleRosters takes characters in by side, then
// ApplyBattleTeamsToCharacters uses the roles to hide the spectators and drop them from the roster
// again.
TEST_F(BattleScoreboardTest, SpectatorsAreHiddenAndTheRostersKeepTheirLimits) {
    Fighter(40, 1, "Ann");
    JHuman* spectator = Fighter(41, 1, "Bo");
    Fighter(42, 2, "Cy")->m_nBattleMemberValue = 2;  // status 2: not taken
    // No roles are known yet, so the later spectator is taken in like any fighter.
    TakeInNewCharacters();
    EXPECT_EQ(s->m_BattleTeams[0].count(40), 1u);
    EXPECT_EQ(s->m_BattleTeams[0].count(41), 1u);
    EXPECT_TRUE(s->m_BattleTeams[1].empty());

    auto* carried = new JSkinMesh(nullptr, 7, 4, 0, 0, 0);
    spectator->m_pAttachedModel = carried;
    // Role 1 fights and stays visible; role 2 watches and is hidden.
    s->m_BattleRoles = {{40, 1}, {41, 2}};
    s->ApplyBattleTeamsToCharacters();
    // Hiding means giving the character the pending skin type. The real type and the carried model
    // are moved to the saved fields, so that they are not lost.
    EXPECT_EQ(spectator->m_sSkinType, kPendingSkinType);
    EXPECT_EQ(spectator->m_sSavedSkinType, 0);
    EXPECT_EQ(spectator->m_pAttachedModel, nullptr) << "nothing it carries stays in sight";
    EXPECT_EQ(spectator->m_pSavedAttachedModel, carried);
    EXPECT_EQ(s->m_BattleTeams[0].count(41), 0u);
    EXPECT_EQ(s->m_BattleTeams[0].count(40), 1u);
    // This runs again while the character is already hidden. Saving a second time would replace
    // the real skin 0 with the pending type and the saved model with null.
    s->ApplyBattleTeamsToCharacters();
    EXPECT_EQ(spectator->m_sSavedSkinType, 0) << "the next frame keeps what was saved";
    EXPECT_EQ(spectator->m_pSavedAttachedModel, carried);

    // The slot is taken over by another spectator while it still holds the first one's saved skin.
    spectator->m_nId = 43;
    // Skin 5 differs from the saved 0, so the check below can tell a fresh save for the new id
    // from the old one kept by mistake.
    spectator->m_sSkinType = 5;
    s->m_BattleRoles = {{40, 1}, {43, 2}};
    s->ApplyBattleTeamsToCharacters();
    EXPECT_EQ(spectator->m_sSkinType, kPendingSkinType);
    EXPECT_EQ(spectator->m_sSavedSkinType, 5);

    // Twenty-four a side; the twenty-fifth stays out.
    s->m_BattleTeams[0].clear();
    for (int id = 100; id < 125; ++id) Fighter(id, 1);
    // Without a side the former spectator does not compete for one of the places.
    spectator->m_sFaction = 0;
    humans->list.erase(humans->list.begin() + 1);  // Ann leaves the count to the newcomers
    TakeInNewCharacters();
    EXPECT_EQ(s->m_BattleTeams[0].size(), 24u);
    EXPECT_EQ(s->m_BattleTeams[0].count(124), 0u);
}

// A model may become ready long after the character appeared. The first part covers a spectator,
// the second a fighter, and both must be picked up by a normal frame.
TEST_F(BattleScoreboardTest, AFighterJoinsItsRosterOnceItsModelIsReady) {
    JHuman* late = Fighter(40, 1, "Ann");
    late->m_sSkinType = kPendingSkinType;
    late->m_cLoadState = kModelQueued;
    TakeInNewCharacters();
    EXPECT_EQ(s->m_BattleTeams[0].count(40), 0u) << "still loading";
    // The role arrives while the model is still loading. Saving now would store the pending type
    // as the real one, so the saved skin must stay at -1 until the model is in use.
    s->m_BattleRoles = {{40, 2}};
    s->ApplyBattleTeamsToCharacters();
    EXPECT_EQ(late->m_sSavedSkinType, -1) << "nothing to hide before the model is there";

    // The loader finishes it (raising its flags) and the next frame puts the model in use; no
    // spawn or removal follows.
    for (std::atomic<int>& flag : g_bModelsChanged) flag.store(1);
    late->m_sSkinType = 0;
    late->m_cLoadState = kModelReady;
    // The changed-model flags make the frame apply the teams again; the test does not call that
    // step itself here.
    s->FrameMove(now);
    EXPECT_EQ(late->m_sSkinType, kPendingSkinType) << "the frame marks the teams again";
    EXPECT_EQ(late->m_sSavedSkinType, 0);
    s->m_BattleRoles.clear();
    late->m_sSkinType = 0;
    // With this flag down, the finished model is the one reason left for taking the fighter into
    // the roster.
    s->m_bBattleNewCharacters = 0;
    // Raised again because the second frame needs its own signal.
    for (std::atomic<int>& flag : g_bModelsChanged) flag.store(1);
    s->FrameMove(now);
    EXPECT_EQ(s->m_BattleTeams[0].count(40), 1u);
    for (std::atomic<int>& flag : g_bModelsChanged) flag.store(0);
}

TEST_F(BattleScoreboardTest, AMemberThatLeftIsDroppedASecondLater) {
    Fighter(40, 1, "Ann");
    TakeInNewCharacters();
    humans->list.pop_back();
    // Maps an id to the time its character left. The roster entry outlives the character by 1000
    // ms: at 999 it is still there, at 1000 both entries go.
    s->m_RecentlyGone[40] = now;
    Advance(999);
    s->UpdateBattleRosters();
    EXPECT_EQ(s->m_BattleTeams[0].count(40), 1u);
    Advance(1);
    s->UpdateBattleRosters();
    EXPECT_EQ(s->m_BattleTeams[0].count(40), 0u);
    EXPECT_TRUE(s->m_RecentlyGone.empty());
}

// A side's first twelve members go to one list and the rest to another: with thirteen on side 1,
// list 21782 gets twelve rows and 21784 gets one.
TEST_F(BattleScoreboardTest, TheObserverListsHoldTwelveRowsEach) {
    g_bObserverMode = 1;
    SControl* panels[2] = {Window(21769, false), Window(21770, false)};
    SListBox* lists[4] = {List(21782), List(21783), List(21784), List(21785)};
    for (SListBox* list : lists) list->m_nCapacity = 30;
    for (int id = 100; id < 113; ++id) Fighter(id, 1);
    TakeInNewCharacters();
    const field_ui::Screen screen = field_ui::CurrentScreen();
    EXPECT_EQ(panels[0]->m_bVisible, 1);
    // Nobody is on side 2, so the second panel stays hidden.
    EXPECT_EQ(panels[1]->m_bVisible, 0);
    EXPECT_EQ(panels[0]->m_sY, screen.H / 2 - 192);
    EXPECT_EQ(lists[0]->m_sW, 147);
    // A row is 30 high and the lists shrink to their content: 12 rows give 360, one gives 30 and
    // none gives 0.
    EXPECT_EQ(lists[0]->m_sH, 360);
    EXPECT_EQ(lists[2]->m_sH, 30);
    EXPECT_EQ(lists[0]->m_sCount, 12);
    EXPECT_EQ(lists[2]->m_sCount, 1);
    EXPECT_EQ(s->m_bBattleRostersChanged, 0);

    // A member that leaves takes its row with it.
    humans->list.pop_back();
    // Dated a second back, so the removal is due in this very update.
    s->m_RecentlyGone[112] = now - 1000;
    s->UpdateBattleRosters();
    EXPECT_EQ(lists[2]->m_sCount, 0);
    EXPECT_EQ(lists[2]->m_sH, 0);
}

// The seeded "old" shows which labels an update leaves alone.
TEST_F(BattleScoreboardTest, TheTimeTextFollowsTheDisplayState) {
    for (int id : {17811, 17813, 17814, 17815, 17816, 17817}) Text(id, "old");
    s->m_sBattleScores[0] = 3;
    s->UpdateBattleScoreboard();
    EXPECT_EQ(TextAt(17811), "3");
    // With 90 seconds left the first display state shows one whole minute.
    EXPECT_EQ(TextAt(17815), "T984:1");
    EXPECT_EQ(TextAt(17816), "old") << "a side value of -1 shows nothing";
    s->m_nBattleSideValues[1] = 5;
    s->UpdateBattleScoreboard();
    EXPECT_EQ(TextAt(17817), "T1222:5");
    s->m_byBattleDisplayState = 2;
    s->UpdateBattleScoreboard();
    // The same 90 seconds read as 2 in state 2, and the label 17816 turns into a question mark.
    EXPECT_EQ(TextAt(17815), "T1223:2");
    EXPECT_EQ(TextAt(17816), "?");
    Advance(60000);
    s->UpdateBattleScoreboard();
    // Thirty seconds are left, less than a minute, so the text changes to a string that counts
    // seconds.
    EXPECT_EQ(TextAt(17815), "T1224:30");
    s->m_byBattleDisplayState = 0;
    // Now ten seconds past the end; the time left must stop at 0 and not turn negative or wrap.
    Advance(40000);
    s->UpdateBattleScoreboard();
    EXPECT_EQ(TextAt(17815), "T169:0");
}

// The two gauges empty in opposite directions, so position, width and texture offset are checked
// together.
TEST_F(BattleScoreboardTest, TheGaugesShowEachSidesShareOfHitPoints) {
    s->m_nBattleRoomKind = 2;
    SPanel* gauges[2] = {Window(21776), Window(21777)};
    for (int t = 0; t < 2; ++t) {
        gauges[t]->SetPosition(static_cast<int16_t>(100 + 200 * t), 10);
        gauges[t]->SetSize(100, 8);
        gauges[t]->m_Sprite.fWidth = 100;
    }
    for (int id : {17814, 21771, 21772}) Text(id);
    JHuman* a = Fighter(40, 1, "Ann");
    a->m_nHP = 25;
    a->m_nHPMax = 100;
    a->m_nBattleMemberValue = 1;
    // A side whose maximum is 0 must not lead to a division by zero.
    Fighter(41, 2, "Bo")->m_nHPMax = 0;  // no maximum: an empty gauge
    TakeInNewCharacters();
    s->UpdateBattleScoreboard();
    // The first gauge keeps its right edge: at 25 of 100 it is 25 wide and starts at 100 + 75 =
    // 175. The texture offset moves by the same 75, so the picture stays in place while it
    // shrinks. The second gauge keeps its left edge at 300.
    EXPECT_EQ(gauges[0]->m_sX, 175);
    EXPECT_EQ(gauges[0]->m_sW, 25);
    EXPECT_FLOAT_EQ(gauges[0]->m_Sprite.fSrcOffsetX, 75);
    EXPECT_EQ(gauges[1]->m_sX, 300);
    EXPECT_EQ(gauges[1]->m_sW, 0);
    EXPECT_EQ(TextAt(21771), "1");
    EXPECT_EQ(TextAt(21772), "0");
    EXPECT_EQ(TextAt(17814), "1 vs 1");
    // Healed past the maximum: the gauge stays full size.
    a->m_nHP = 300;
    // The gauges work from the roster, so the new hit points must be taken in there before the
    // scoreboard is drawn.
    s->UpdateBattleRosters();
    s->UpdateBattleScoreboard();
    EXPECT_EQ(gauges[0]->m_sX, 100);
    EXPECT_EQ(gauges[0]->m_sW, 100);

    // The local progress reads as the progress message: the member table holds the roster.
    s->ShowLocalBattleProgress();
    // The first side's records start at 0 and the second side's at 24.
    EXPECT_STREQ(reinterpret_cast<const char*>(s->m_BattleRoom.Results[0]), "Ann");
    EXPECT_STREQ(reinterpret_cast<const char*>(s->m_BattleRoom.Results[24]), "Bo");
    EXPECT_EQ(s->m_BattleRoom.Results[0][17], 1);
}

TEST_F(BattleScoreboardTest, TheLayoutShowsTheScoresOrTheTeamPanelsWithTheirTexts) {
    for (int id : {17811, 17813, 21771, 21772}) Text(id);
    for (int id : {21765, 21766, 21767, 21768}) Window(id, false);
    // The windows start hidden and mode 2 comes first, so mode 1 has to hide again what mode 2
    // showed.
    for (int mode : {2, 1}) {
        SCOPED_TRACE(mode);
        s->SetBattleLayout(mode);
        for (int id : {21765, 21766, 21767, 21768, 21771, 21772})
            EXPECT_EQ(s->ControlById(id)->m_bVisible, mode == 2 ? 1 : 0) << id;
        for (int id : {17811, 17813}) EXPECT_EQ(s->ControlById(id)->m_bVisible, mode == 2 ? 0 : 1) << id;
    }
}

// The sort works in place on a side's 24 records, and the list then shows twelve of them per page.
TEST_F(BattleScoreboardTest, ResultPagesSortByScoreThenName) {
    SListBox* list = List(17794);
    list->m_nCapacity = 30;
    Text(17800);
    // Side 2: occupied records with scores; empty records between them.
    const struct {
        int slot;
        const char* name;
        int16_t score;
    } records[] = {{24, "Eve", 5}, {26, "Ada", 5}, {27, "Zed", 9}, {30, "Bob", 1}};
    for (const auto& r : records) {
        // A record begins with the name and has a 16-bit score at byte 18. An empty name marks an
        // unused record.
        std::memcpy(s->m_BattleRoom.Results[r.slot], r.name, std::strlen(r.name));
        std::memcpy(s->m_BattleRoom.Results[r.slot] + 18, &r.score, 2);
    }
    // Page 0 of the second side. Afterwards the used records are packed at 24 to 27 with the
    // highest score first; Ada and Eve both have 5, so the name decides.
    s->FillBattleResultList(0, 1);
    const char* order[] = {"Zed", "Ada", "Eve", "Bob"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(reinterpret_cast<const char*>(s->m_BattleRoom.Results[24 + i]), order[i]) << i;
    EXPECT_EQ(list->m_sCount, 4);
    EXPECT_EQ(TextAt(17800), "1");

    // Sixteen occupied: page 1 lists the thirteenth to the sixteenth.
    for (int i = 0; i < 16; ++i) {
        char name[8];
        std::snprintf(name, sizeof(name), "M%02d", i);
        // Clears the old scores too; with all scores equal the records stay in name order.
        std::memset(s->m_BattleRoom.Results[24 + i], 0, 24);
        std::memcpy(s->m_BattleRoom.Results[24 + i], name, 3);
    }
    s->FillBattleResultList(1, 1);
    EXPECT_EQ(list->m_sCount, 4);
    EXPECT_EQ(s->m_nBattleResultPages[1], 1);
    EXPECT_EQ(TextAt(17800), "2");
    // Page 2 would begin at the twenty-fifth record, past the end of the side, so the list is
    // emptied.
    s->FillBattleResultList(2, 1);
    EXPECT_EQ(list->m_sCount, 0);
}

TEST_F(BattleScoreboardTest, PartyMembersTwentyUnitsAwayAreMarked) {
    own->m_fX = own->m_fZ = 100;
    JHuman* near = Human(40);
    near->m_fX = 119;
    JHuman* far = Human(41);
    far->m_fX = 120;
    s->m_PartyTable.Groups[0].sIds[0] = 5;
    s->m_PartyTable.Groups[0].sIds[1] = 40;
    s->m_PartyTable.Groups[2].sIds[3] = 41;
    Advance(1000);
    s->UpdateBattleGatesAndParty();
    // The marks use the same group and place as the ids. At 119 the member is 19 away from 100 and
    // unmarked; at 120 it is exactly 20 away and marked, so the limit itself counts as out of
    // view.
    EXPECT_EQ(s->m_PartyTable.sOutOfView[0][1], 0);
    EXPECT_EQ(s->m_PartyTable.sOutOfView[2][3], 1);
    EXPECT_EQ(s->m_PartyTable.sOutOfView[0][0], 0);
}

TEST_F(BattleScoreboardTest, TheGateIsWrittenOnlyInsideTheZoneWindow) {
    s->m_nBattleRoomKind = 2;
    // The lookup goes in steps: the mode selects the battlefield, goal 1 selects map 40 from its
    // list, and that map's area box gives the cells of the gate.
    g_Battlefield[2].nField36[1] = 40;  // the map of goal 1
    s->m_BattleRoom.Header[37] = 1;
    s->m_AreaBoxes[40] = {2110, 3619, 2112, 3676};
    g_nWindowOriginX = 2000;
    g_nWindowOriginZ = 3000;
    // The grid covers the world from the window's origin, row by row along z. Cell (2111, 3650) is
    // at column 111 of row 650.
    auto cell = [](int x, int z) -> uint16_t& {
        return WindowAttributeGrid[(z - g_nWindowOriginZ) * kWindowSize + (x - g_nWindowOriginX)];
    };
    cell(2111, 3650) = kAttrBlocked;
    // Request 1 opens the gate by clearing its cells, 2 closes it by blocking them. Once carried
    // out the request returns to 0.
    s->m_nBattleGateRequest = 1;
    s->UpdateBattleGatesAndParty();
    EXPECT_EQ(cell(2111, 3650), 0);
    EXPECT_EQ(s->m_nBattleGateRequest, 0);
    s->m_nBattleGateRequest = 2;
    s->UpdateBattleGatesAndParty();
    // Both corners of the box belong to the gate, and the cell one step past its edge stays free.
    EXPECT_EQ(cell(2110, 3619), kAttrBlocked);
    EXPECT_EQ(cell(2112, 3676), kAttrBlocked);
    EXPECT_EQ(cell(2113, 3676), 0);

    // Outside the window the request waits; a goal past the map list opens nothing.
    g_nWindowOriginX = 3000;
    // With the origin at x 3000 the box at 2110 lies left of the grid, and writing it would index
    // outside the gate's cells. The request is kept for when the window covers it.
    s->m_nBattleGateRequest = 1;
    s->UpdateBattleGatesAndParty();
    EXPECT_EQ(s->m_nBattleGateRequest, 1);
    // The window covers the gate again, so the goal past the list is the one thing that holds the
    // request back.
    g_nWindowOriginX = 2000;
    s->m_BattleRoom.Header[37] = 6;
    s->UpdateBattleGatesAndParty();
    EXPECT_EQ(s->m_nBattleGateRequest, 1);
    // The grid and its origin are globals, so they are put back to zero for the tests that follow.
    std::memset(WindowAttributeGrid, 0, sizeof(WindowAttributeGrid));
    g_nWindowOriginX = g_nWindowOriginZ = 0;
}

}  // namespace
}  // namespace control_events_test
