// The minimap window: its toggle with the 1000 ms guard and the window notices, the layout by
// picture size, the monster search with its suggestions and location buttons, the quest view, and
// a picked map point.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/map_tables.h"
#include "data/quest_record.h"
#include "data/text_tables.h"
#include "field/social/quest_progress.h"
#include "field/social/quest_slots.h"
#include "hud_fixture.h"
#include "ui/quest_rows.h"
#include "ui/smessage_box.h"
#include "ui/text_rows.h"

namespace {

// Builds the map window's controls by hand, stores them in the scene's own pointers, and checks
// the window by calling scene methods and reading back visibility, texts, positions and sent
// frames. SetUp runs the base fixture first, since the scene and the control helpers come from
// there, then empties the global map tables and fills in two regions. A test adds the monsters,
// regions or quests it needs before it calls the scene. Time moves by Advance, so the tests of the
// toggle decide exactly how far apart two calls lie.
class MinimapTest : public hud_test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        ClearMapTables();
        window = Panel(11793, 600, 400);
        s->m_pMiniMapWnd = window;
        SControl** b = s->m_pMiniMapButtons;
        b[0] = Text(11794);
        b[2] = picture = Panel(11796, 256, 256);
        b[4] = List(11798);
        b[5] = List(11799);
        b[6] = Text(11800);
        b[11] = pick_box = Button(11805);
        b[12] = Panel(11806);
        for (int k = 0; k < 3; ++k)
            s->m_pQuestInfoListControls[k] = Text(k == 0 ? 19648 : k == 1 ? 19649 : 19651);
        s->m_pQuestInfoList = List(19650);
        s->m_pQuestSearchControls[0] = Panel(19652);
        s->m_pQuestSearchControls[1] = search = Text(19653);
        s->m_pQuestSearchControls[2] = suggestions = Panel(19654);
        s->m_pQuestSearchControls[3] = suggestion_list = List(19655);
        // The suggestion list gets seven blank rows up front. The search test later reads row 0
        // back as an SListBoxColorItem, so the rows must be of that type.
        for (int k = 0; k < 7; ++k)
            suggestion_list->AddItem(new SListBoxColorItem("", 0xFFFFFFFF, 0, 0, 270, 16, 0, 0, 1, 0, 0));
        s->m_pQuestSearchControls[4] = Button(19656);
        s->m_pQuestInfoWnd = Panel(19921);
        s->m_pQuestInfoWndList = List(19922);
        for (int i = 0; i < 50; ++i) s->m_pQuestInfoMarkers[i] = Panel(19923 + i, 18, 18);
        for (int i = 0; i < 10; ++i) s->m_pQuestInfoPoints[i] = Panel(20128 + i, 18, 18);
        for (int i = 0; i < 5; ++i) s->m_pQuestLocationButtons[i] = buttons[i] = Button(20193 + i);
        s->m_pMiniMapBox11809 = goal_panel = Panel(11809);
        for (int i = 0; i < 7; ++i) s->m_pMiniMapBoxControls[i] = Button(11816 + i);
        // Everything a test expects to see appear starts hidden; otherwise a visible control would
        // prove nothing about the call under test.
        for (SControl* c : {window, suggestions, goal_panel}) c->Show(0);
        s->m_pMessageBox2->Show(0);
        for (SControl* c : s->m_pQuestInfoMarkers) c->Show(0);
        for (SButton* b : buttons) b->Show(0);
        // The character is put at (100, 100), inside this rectangle, so the map opens on "Meadow".
        // Region 40 lies far from it and serves as a place that the suggestions and the region
        // picker leave out.
        Region(0, 0, 0, 512, 512, "Meadow");
        Region(40, 2000, 2000, 2512, 2512, "Far");
        own->m_fX = own->m_fZ = 100;
        // Puts 5000 ms behind the setup, well over the 1000 ms guard, so that a test's first
        // toggle is not held back.
        Advance(5000);
    }
    void TearDown() override {
        // The tables are globals and outlive the fixture, so names and points left here would
        // reach whatever test runs next in the same process.
        ClearMapTables();
        HudTest::TearDown();
    }
    // The position, region and name tables, empty whatever a test before left in them.
    static void ClearMapTables() {
        std::memset(g_MobPos, 0, sizeof(g_MobPos));
        std::memset(g_ObjPos, 0, sizeof(g_ObjPos));
        std::memset(g_MapRegionRect, 0, sizeof(g_MapRegionRect));
        std::memset(g_byMapRegionId, 0, sizeof(g_byMapRegionId));
        std::memset(g_szMapRegionName, 0, sizeof(g_szMapRegionName));
        std::memset(g_szMonsterName, 0, sizeof(g_szMonsterName));
    }
    SButton* Button(int id) {
        return AddControl(new SButton(1, -1, 0, 0, 10, 10, 0, 0, "", 0xFFFFFFFF, 0, nullptr), id);
    }
    void Region(int r, int left, int top, int right, int bottom, const char* szName) {
        g_MapRegionRect[r] = MapRect{left, top, right, bottom};
        std::snprintf(g_szMapRegionName[r], sizeof(g_szMapRegionName[r]), "%s", szName);
    }
    // Monster `id` named so, with its spawn points in position record `id`.
    void Monster(int id, const char* szName, std::vector<MapPoint> points) {
        std::snprintf(g_szMonsterName[id], sizeof(g_szMonsterName[id]), "%s", szName);
        g_MobPos[id].nMonsterId = id;
        for (size_t k = 0; k < points.size(); ++k) g_MobPos[id].Pos[k] = points[k];
    }
    // Adds up the visibility flags, so it is a count only as long as a shown control holds exactly
    // 1.
    int ShownMarkers() const {
        int shown = 0;
        for (SControl* m : s->m_pQuestInfoMarkers) shown += m->m_bVisible;
        return shown;
    }
    // Id 0 stands for a row without a suggestion and is skipped; the rest keep their row order.
    std::vector<int> SuggestionIds() const {
        std::vector<int> ids;
        for (int16_t id : s->m_sMapSuggestionIds)
            if (id != 0) ids.push_back(id);
        return ids;
    }
    // A hidden box gives an empty string, so text left from an earlier message is not mistaken for
    // a new one.
    std::string BoxText() const {
        return s->m_pMessageBox2->m_bVisible != 0 ? s->m_pMessageBox2->m_pLines[0]->GetText() : "";
    }

    SPanel* window = nullptr;
    SPanel* picture = nullptr;
    SButton* pick_box = nullptr;
    SText* search = nullptr;
    SPanel* suggestions = nullptr;
    SListBox* suggestion_list = nullptr;
    SPanel* goal_panel = nullptr;
    SButton* buttons[5] = {};
};

TEST_F(MinimapTest, TwoTogglesWithinASecondLeaveItAsAfterTheFirstAndTheNoticesFollowTheFlag) {
    EXPECT_EQ(s->ToggleMapWindow(), 1);
    EXPECT_EQ(window->m_bVisible, 1);
    EXPECT_EQ(TextOf(s->m_pQuestInfoListControls[0]), "Meadow");
    EXPECT_EQ(TextOf(s->m_pMiniMapButtons[6]), "T1530");
    Advance(999);
    s->ToggleMapWindow();
    EXPECT_EQ(window->m_bVisible, 1) << "within 1000 ms";
    EXPECT_TRUE(Sent().empty()) << "no notice without the window-notice flag";

    s->m_bQuestInfoOpenedByClient = 1;
    // This makes exactly 1000 ms since the first toggle, and the window closes. The guard
    // therefore ends at 1000, not after it, and the refused toggle at 999 ms did not start it
    // again.
    Advance(1);
    s->ToggleMapWindow();
    EXPECT_EQ(window->m_bVisible, 0);
    Advance(1000);
    s->ToggleMapWindow();
    EXPECT_EQ(window->m_bVisible, 1);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    // The frames follow the order of the toggles: closing sent 0x3048, then reopening sent 0x3010.
    // Both are 16 bytes long and carry 27 in the last four.
    EXPECT_EQ(sent[0].type, 0x3048);
    EXPECT_EQ(sent[1].type, 0x3010);
    for (const auto& frame : sent) {
        EXPECT_EQ(frame.size, 16);
        EXPECT_EQ(At<int32_t>(frame, 12), 27);
    }

    // During a battle the toggle refuses.
    s->m_cBattleMode2 = 0;
    // Waits past the guard so that the refusal can only come from the battle state, for which the
    // value 0 counts here.
    Advance(2000);
    s->ToggleMapWindow();
    EXPECT_EQ(window->m_bVisible, 1);
    EXPECT_EQ(Notice(), "T1011");
}

TEST_F(MinimapTest, TheMinimapsMapButtonOpensTheMapOnlyOutsideSpecialAreas) {
    // The own cell lies in rectangle 0; its region id decides.
    s->m_nOwnCellX = s->m_nOwnCellZ = 100;
    g_byMapRegionId[0] = 100;
    EXPECT_EQ(s->OnControlEvent(11788, 0), 0);
    EXPECT_EQ(window->m_bVisible, 0);
    // 99 and 100 are the two sides of the limit. No time passes between the two clicks, so the
    // refused one must not have started the toggle's guard.
    g_byMapRegionId[0] = 99;
    EXPECT_EQ(s->OnControlEvent(11788, 0), 1);
    EXPECT_EQ(window->m_bVisible, 1);
    EXPECT_EQ(TextOf(s->m_pMiniMapButtons[6]), "T1530") << "the map's own toggle ran";
}

TEST_F(MinimapTest, TheRegionPickerOpensWithItsRowsReadAgainFromTheTop) {
    SListBox* picker = s->m_pQuestInfoList;
    picker->Show(0);
    // A stale list: Meadow twice, the second row chosen. Region 2 is never offered; region 5 is
    // named after the list was filled.
    Region(2, 0, 0, 0, 0, "Hidden");
    s->FillRegionList();
    s->FillRegionList();
    picker->SetSelection(1);
    // Regions 2 and 5 have the same empty rectangle, yet only 5 gets a row, so an empty rectangle
    // does not keep a region out of the list.
    Region(5, 0, 0, 0, 0, "Harbour");
    EXPECT_EQ(s->OnControlEvent(19649, 0), 1);
    EXPECT_EQ(picker->m_bVisible, 1);
    ASSERT_EQ(picker->m_sCount, 2);
    EXPECT_EQ(std::string(picker->GetItem(0)->GetText()), "Meadow");
    EXPECT_EQ(std::string(picker->GetItem(1)->GetText()), "Harbour");
    // The row carries the region index, which differs from the row number: row 1 stands for region
    // 5.
    EXPECT_EQ(picker->GetItem(1)->m_nValue, 5);
    EXPECT_EQ(picker->m_nSelection, 0);
    // Closes at the same clock time as the opening, so the picker is not under the map window's
    // 1000 ms guard.
    s->ToggleWindow19649(19649);
    EXPECT_EQ(picker->m_bVisible, 0);
    EXPECT_EQ(picker->m_sCount, 2) << "closing leaves the rows";
}

TEST_F(MinimapTest, TheLayoutFollowsThePictureSize) {
    // With pictures 300 or 341 high the window is 38 higher than the picture, as 341 gives 379,
    // and the list is 148 lower than the window, as 379 gives 231. The 256 x 256 picture departs
    // from this with 344 and 146. Widths 256 and 341 at height 300 get windows of their own width;
    // 400 and 500 share 760 with the list at 524. Only 768 x 512 puts the list below the picture,
    // at y 566.
    struct Case {
        int w, h;
        int window_w, window_h;
        int list_x, list_y, list_w, list_h;
    } cases[] = {
        {256, 300, 504, 338, 268, 50, 225, 190}, {400, 341, 760, 379, 524, 50, 225, 231},
        {256, 256, 760, 344, 524, 50, 225, 146}, {341, 300, 590, 338, 354, 50, 225, 190},
        {768, 512, 778, 678, 10, 566, 560, 100}, {500, 300, 760, 338, 524, 50, 225, 190},
    };
    for (const Case& c : cases) {
        s->m_nTargetPictureW = c.w;
        s->m_nTargetPictureH = c.h;
        s->LayoutMapWindow();
        SControl* list = s->m_pMiniMapButtons[4];
        EXPECT_EQ(
            std::vector<int>({window->m_sW, window->m_sH, list->m_sX, list->m_sY, list->m_sW, list->m_sH}),
            std::vector<int>({c.window_w, c.window_h, c.list_x, c.list_y, c.list_w, c.list_h}))
            << c.w << " x " << c.h;
    }
}

TEST_F(MinimapTest, SuggestionsNeedTwoBytesShowTheFirstSevenAndOnlyMonstersTheMapCanPlace) {
    char name[16];
    for (int id = 1; id <= 10; ++id) {
        std::snprintf(name, sizeof(name), "Grey Wolf %d", id);
        Monster(id, name, {{100, 100}});
    }
    // Monster 3 spawns only in region 40.
    g_MobPos[3].Pos[0] = MapPoint{2100, 2100};
    search->SetText("w");
    // Shown beforehand so that the check sees the one-byte text hide the panel rather than merely
    // leave it hidden.
    suggestions->Show(1);
    s->UpdateMapSearchSuggestions();
    EXPECT_EQ(suggestions->m_bVisible, 0);

    search->SetText("WOLF");
    s->UpdateMapSearchSuggestions();
    EXPECT_EQ(suggestions->m_bVisible, 1);
    // Nine monsters match once 3 is left out, and 9 and 10 find no row. The ids close up over the
    // gap, so row 2 holds monster 4.
    EXPECT_EQ(SuggestionIds(), (std::vector<int>{1, 2, 4, 5, 6, 7, 8}));
    auto* row = dynamic_cast<SListBoxColorItem*>(suggestion_list->GetItem(0));
    // The marked part keeps the spelling of the name, although the search was typed in capitals.
    EXPECT_STREQ(row->m_Markup.m_szSource, "Grey <C>Wolf</C> 1");

    // A choice writes the name into the box.
    EXPECT_EQ(s->OnMapSearchSuggestion(2), 1);
    EXPECT_EQ(TextOf(search), "Grey Wolf 4");
    EXPECT_EQ(suggestions->m_bVisible, 0);
    search->SetText("Wolf 10");
    s->UpdateMapSearchSuggestions();
    EXPECT_EQ(SuggestionIds(), (std::vector<int>{10}));
    s->OnMapSearchSuggestion(1);
    EXPECT_EQ(TextOf(search), "Wolf 10") << "an empty row chooses nothing";
}

TEST_F(MinimapTest, ASearchForASharedNameShowsBothMonstersAndRefusedNamesAreAnswered) {
    Region(1, 512, 0, 1024, 512, "Hills");
    Monster(20, "Boar", {{100, 100}, {120, 100}});
    Monster(21, "Boar", {{140, 100}});
    search->SetText("Boar");
    EXPECT_EQ(s->OnMapMonsterSearch(), 1);
    // The index keeps the first of the two ids, while the markers cover both: two points of
    // monster 20 and one of 21.
    EXPECT_EQ(s->m_nMapSearchIndex, 20);
    EXPECT_EQ(ShownMarkers(), 3);
    EXPECT_EQ(s->MapRegion(), 0);
    EXPECT_EQ(BoxText(), "");

    // Only the name is written, since Monster() would also fill a position record. The name is
    // thus known but has no points to show.
    std::snprintf(g_szMonsterName[1000], sizeof(g_szMonsterName[1000]), "%s", "Guard");
    search->SetText("Guard");
    EXPECT_EQ(s->OnMapMonsterSearch(), 0);
    EXPECT_EQ(BoxText(), "T1535");
    EXPECT_EQ(ShownMarkers(), 3) << "a refused name changes nothing";
}

TEST_F(MinimapTest, ALocationButtonShowsItsRegionWithTheEntrysPoints) {
    Region(1, 512, 0, 1024, 512, "Hills");
    s->m_bTargetFromMonsters = 0;
    // Region -1 with no points marks an entry as unused; that is why button 2 stays hidden below
    // while button 0 gets its caption even though button 1 was pressed.
    for (auto& entry : s->m_TargetLocations) entry = JFieldSceneAB::TargetLocation{0, -1, 0, {}};
    s->m_TargetLocations[0] = JFieldSceneAB::TargetLocation{0, 0, 1, {{100, 100}}};
    s->m_TargetLocations[1] = JFieldSceneAB::TargetLocation{1, 1, 3, {{600, 100}, {700, 200}, {800, 300}}};
    EXPECT_EQ(s->OnMapLocationButton(1), 1);
    EXPECT_EQ(s->MapRegion(), 1);
    EXPECT_EQ(TextOf(s->m_pMiniMapButtons[0]), "Hills");
    EXPECT_EQ(buttons[1]->m_bSelected, 1);
    EXPECT_EQ(buttons[0]->m_bSelected, 0);
    EXPECT_STREQ(buttons[0]->m_Sprite.szCaption, "Meadow");
    EXPECT_EQ(buttons[2]->m_bVisible, 0);
    EXPECT_EQ(s->m_bMapLocationShown, 1);
    int points = 0;
    for (SControl* p : s->m_pQuestInfoPoints) points += p->m_bVisible;
    EXPECT_EQ(points, 3);
    // (600, 100) on the 256 x 256 picture of (512, 0, 1024, 512): (44, 206), placed 9 to the left.
    EXPECT_EQ(s->m_pQuestInfoPoints[0]->m_sX, 35);
    EXPECT_EQ(s->m_pQuestInfoPoints[0]->m_sY, 206);

    // A first point outside its region is answered.
    s->m_TargetLocations[2] = JFieldSceneAB::TargetLocation{2, 1, 1, {{100, 100}}};
    // The entry names region 1, which begins at x 512, while its point has x 100.
    s->OnMapLocationButton(2);
    EXPECT_EQ(BoxText(), "T1535");
}

TEST_F(MinimapTest, TheQuestViewNeedsALiveQuestAndOpensOnThePlayersRegion) {
    std::vector<QuestRecord> quests(kQuestRecordCount);
    // The global points into a local vector, so it must be cleared before the test returns. The
    // checks in between are EXPECTs, which do not leave the function early.
    g_pQuestTable = quests.data();
    s->m_nSelectedQuestId = 40;
    EXPECT_EQ(s->ShowQuestOnMap(0, 0), 0);
    // This refusal goes to m_pMessageBox, not to the m_pMessageBox2 that BoxText reads.
    EXPECT_EQ(s->m_pMessageBox->m_pLines[0]->GetText(), std::string("T1539"));
    EXPECT_EQ(window->m_bVisible, 0);

    Monster(7, "Wolf", {{100, 100}});
    QuestProgress entry{};
    entry.sQuestId = 40;
    entry.byKind[0] = 1;
    entry.sTarget[0] = 7;
    // The entry goes into slot 3 while the scene holds only quest id 40, so the quest has to be
    // found by its id.
    quest_slots::Write(*s, 3, entry);
    std::snprintf(quests[40].szTitle, sizeof(quests[40].szTitle), "%s", "Wolves");
    EXPECT_EQ(s->ShowQuestOnMap(0, 0), 1);
    EXPECT_EQ(window->m_bVisible, 1);
    EXPECT_EQ(s->MapRegion(), 0);
    EXPECT_EQ(s->m_bMapQuestInfoShown, 1);
    EXPECT_EQ(s->m_bMapRegionFixed, 1);
    // The ordinary toggle writes T1530 here, so this text tells the quest view from a plain
    // opening.
    EXPECT_EQ(TextOf(s->m_pMiniMapButtons[6]), "T1529");
    EXPECT_EQ(s->m_pQuestInfoWnd->m_bVisible, 1);
    EXPECT_EQ(static_cast<SListBox*>(s->m_pQuestInfoWndList)->m_sCount, 1);
    g_pQuestTable = nullptr;
}

TEST_F(MinimapTest, APickTurnsThePictureClickIntoAWorldPoint) {
    Region(3, 1000, 2000, 1256, 2256, "Pick");
    s->m_nTargetRegion = 3;
    s->m_nTargetPictureW = s->m_nTargetPictureH = 256;
    // The picture's y runs down while world z runs up, so z is counted from the bottom bound:
    // (128, 64) gives 1000 + 128 = 1128 and 2256 - 64 = 2192. Valid pixels are 0 to 255; 256 and
    // -1 are refused.
    struct Case {
        int px, py;
        int result, x, z;
    } cases[] = {{0, 0, 1, 1000, 2256}, {128, 64, 1, 1128, 2192}, {255, 255, 1, 1255, 2001},
                 {256, 10, 0, 0, 0},    {10, 256, 0, 0, 0},       {-1, 10, 0, 0, 0}};
    for (const Case& c : cases) {
        pick_box->SetSelected(1);
        goal_panel->Show(0);
        // Zeroed before each pick, so a refused click shows that it left the goal alone. The pick
        // button is released in either case.
        s->m_nMapGoalX = s->m_nMapGoalZ = 0;
        EXPECT_EQ(s->PickMapPoint(c.px, c.py), c.result) << c.px << "," << c.py;
        EXPECT_EQ(pick_box->m_bSelected, 0);
        EXPECT_EQ(s->m_nMapGoalX, c.x);
        EXPECT_EQ(s->m_nMapGoalZ, c.z);
        EXPECT_EQ(goal_panel->m_bVisible, c.result);
    }
    // The last three picks were refused, so the selection made by an accepted one has survived
    // them.
    EXPECT_EQ(dynamic_cast<SButton*>(s->m_pMiniMapBoxControls[0])->m_bSelected, 1);
}

}  // namespace
