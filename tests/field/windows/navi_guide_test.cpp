// The quest window's go button: the region kinds that let a route run, the nearest point of a
// monster-position group, the button's state for each kind of quest entry, and the route the
// button starts.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/map_attribute.h"
#include "data/map_tables.h"
#include "data/quest_record.h"
#include "field/core/field_actions_fixture.h"
#include "field/social/quest_progress.h"
#include "field/social/quest_slots.h"
#include "field/windows/control_events.h"
#include "field/windows/navi_guide.h"
#include "navigation/route_navigator.h"
#include "ui/quest_rows.h"
#include "ui/sbutton.h"
#include "ui/spanel.h"

namespace {

constexpr int kQuest = 40;
constexpr int kGroup = 6;

class RouteRecorder : public RouteNavigator {
public:
    void StartRoute(int bEnabled, float fromX, float fromZ, float toX, float toZ) override {
        routes.push_back({static_cast<float>(bEnabled), fromX, fromZ, toX, toZ});
    }
    int CountPointsInCell(uint16_t wZoneKey) const override {
        asked.push_back(wZoneKey);
        return points;
    }
    std::vector<std::vector<float>> routes;
    mutable std::vector<uint16_t> asked;
    int points = 3;
};

class NaviGuideTest : public field_core_test::ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        quests.assign(kQuestRecordCount, QuestRecord{});
        g_pQuestTable = quests.data();
        delete scene->m_pRouteNavigator;
        scene->m_pRouteNavigator = navigator = new RouteRecorder;
        guide = scene->m_pNaviGuide;
        guide->m_pGoButton = button =
            AddControl(new SButton(1, -1, 0, 0, 10, 10, 0, 0, "", 0xFFFFFFFF, 0, nullptr), 12320);
        list = AddControl(new SListBox(-1, 16, 5, 0, 0, 100, 100, 0, 6, 1, 0, 0, -1, -1), 12294);
        list->AddItem(new SListBoxQuestItem(kQuest, 0, "Wolves", 0xFFFFFFFF, 0, 0, 100, 16, 0, 0, 0, 0));
        list->SetSelection(0);
        // Open ground, two closed areas and ground without navigation, side by side.
        Area(0, 0, 1, 0);
        Area(1, 1000, 2, 0);
        Area(2, 2000, 3, 0);
        Area(3, 3000, 0, 0);
        Stand(100, 100);
    }
    void TearDown() override {
        g_pQuestTable = nullptr;
        std::memset(g_MobPos, 0, sizeof(g_MobPos));
        std::memset(g_MapRegionRect, 0, sizeof(g_MapRegionRect));
        std::memset(g_nMapAreaKind, 0, sizeof(g_nMapAreaKind));
        std::memset(g_NpcPos, 0, sizeof(g_NpcPos));
        g_nNpcPosCount = 0;
        ActionsTest::TearDown();
    }
    void Area(int r, int left, int kind, int top) {
        g_MapRegionRect[r] = MapRect{left, top, left + 1000, top + 1000};
        g_nMapAreaKind[r] = kind;
    }
    void Stand(float x, float z) {
        own->m_fX = x;
        own->m_fZ = z;
    }
    QuestProgress& Entry() { return entry; }
    void Write() { quest_slots::Write(*scene, 2, entry); }
    bool On() const { return button->m_bVisible != 0 && button->m_bEnabled != 0; }

    std::vector<QuestRecord> quests;
    RouteRecorder* navigator = nullptr;
    NaviGuide* guide = nullptr;
    SButton* button = nullptr;
    SListBox* list = nullptr;
    QuestProgress entry{};
};

TEST_F(NaviGuideTest, ARouteRunsWithinOpenGroundOrWithinOneClosedArea) {
    struct Case {
        float ownX;
        int targetX;
        bool reachable;
    } cases[] = {
        {100, 500, true},     // open to open
        {100, 1500, false},   // open to closed
        {1100, 2500, false},  // one closed area to another
        {1100, 1500, true},   // within one closed area
        {100, 3500, false},   // to ground without navigation
        {3100, 500, false},   // from it
        {100, 9000, false},   // to no region
    };
    for (const Case& c : cases) {
        Stand(c.ownX, 100);
        EXPECT_EQ(guide->IsRegionReachable(c.targetX, 100), c.reachable) << c.ownX << " -> " << c.targetX;
    }
    EXPECT_EQ(BASE_GetRegionIndexAt(1000, 0), 1);
    EXPECT_EQ(BASE_GetRegionIndexAt(999, 999), 0);
    EXPECT_EQ(BASE_GetRegionIndexAt(4000, 0), -1);
}

TEST_F(NaviGuideTest, TheNearestUsedPointOfAGroupWinsAndTiesGoToTheFirst) {
    g_MobPos[kGroup].Pos[0] = MapPoint{0, 150};  // unused: one value is 0
    g_MobPos[kGroup].Pos[1] = MapPoint{400, 100};
    g_MobPos[kGroup].Pos[2] = MapPoint{100, 400};
    g_MobPos[kGroup].Pos[3] = MapPoint{200, 100};
    g_MobPos[kGroup].Pos[4] = MapPoint{100, 200};
    const MapPoint p = guide->NearestMobPosition(kGroup);
    EXPECT_EQ(p.nX, 200);
    EXPECT_EQ(p.nZ, 100);
    for (int g : {-1, 4096, kGroup + 1}) {
        const MapPoint none = guide->NearestMobPosition(g);
        EXPECT_EQ(none.nX, 0) << g;
        EXPECT_EQ(none.nZ, 0) << g;
    }
}

TEST_F(NaviGuideTest, TheGoButtonFollowsTheSelectedQuestsFirstObjective) {
    entry.sQuestId = kQuest;
    entry.byKind[0] = 1;
    entry.sTarget[0] = kGroup;
    Write();
    g_MobPos[kGroup].Pos[0] = MapPoint{600, 300};
    EXPECT_EQ(guide->RefreshGoButton(), kQuest);
    EXPECT_TRUE(On());
    EXPECT_EQ(navigator->asked.back(), 0x0102);  // z 300 -> 1 high, x 600 -> 2 low

    // In a closed area with the target in another one the button stays off.
    g_MobPos[kGroup].Pos[0] = MapPoint{2600, 300};
    Stand(1100, 100);
    EXPECT_EQ(guide->RefreshGoButton(), kQuest);
    EXPECT_FALSE(On());
    Stand(2100, 100);
    EXPECT_EQ(guide->RefreshGoButton(), kQuest);
    EXPECT_TRUE(On());

    // A group whose points are all (0, 0): off, the quest still named.
    g_MobPos[kGroup].Pos[0] = MapPoint{0, 0};
    EXPECT_EQ(guide->RefreshGoButton(), kQuest);
    EXPECT_FALSE(On());
    // A zone without route points, ground without navigation, no selection, a quest not running.
    g_MobPos[kGroup].Pos[0] = MapPoint{2600, 300};
    navigator->points = 0;
    EXPECT_EQ(guide->RefreshGoButton(), -1);
    navigator->points = 3;
    Stand(3100, 100);
    EXPECT_EQ(guide->RefreshGoButton(), -1);
    Stand(2100, 100);
    list->m_nSelection = -1;
    EXPECT_EQ(guide->RefreshGoButton(), -1);
    list->SetSelection(0);
    quest_slots::Write(*scene, 2, QuestProgress{});
    EXPECT_EQ(guide->RefreshGoButton(), kQuest);
    EXPECT_FALSE(On());
}

TEST_F(NaviGuideTest, ACompletedQuestRoutesToItsNpcAndPositionEntriesToTheirGroup) {
    entry.sQuestId = kQuest;
    entry.byDone = 1;
    Write();
    quests[kQuest].sClearNpc = 3;
    g_nNpcPosCount = 4;
    g_NpcPos[3] = NpcPosition{3, 700, 800};
    navigator->points = 0;
    EXPECT_EQ(guide->RefreshGoButton(), -1);
    EXPECT_FALSE(On());
    navigator->points = 1;
    EXPECT_EQ(guide->RefreshGoButton(), kQuest);
    EXPECT_TRUE(On());
    guide->StartGo();
    ASSERT_EQ(navigator->routes.size(), 1u);
    EXPECT_EQ(navigator->routes[0], (std::vector<float>{1, 100, 100, 700, 800}));
    // An NPC index past the used entries has no position, and no route goes to (0, 0).
    g_nNpcPosCount = 3;
    guide->StartGo();
    EXPECT_EQ(navigator->routes.size(), 1u);

    // Kind 2: the first position entry with a target names the group.
    entry.byDone = 0;
    entry.byKind[0] = 2;
    entry.sTarget[0] = 55;
    entry.byRequired[0] = 1;
    Write();
    quests[kQuest].Drop[1].Item.wItemId = 55;
    quests[kQuest].Drop[1].nValue3 = 0x70000 | kGroup;  // the group is the low 16 bits
    g_MobPos[kGroup].Pos[0] = MapPoint{300, 300};
    EXPECT_EQ(guide->RefreshGoButton(), kQuest);
    EXPECT_TRUE(On());
    guide->StartGo();
    ASSERT_EQ(navigator->routes.size(), 2u);
    EXPECT_EQ(navigator->routes[1], (std::vector<float>{1, 100, 100, 300, 300}));
    quests[kQuest].Drop[1].Item.wItemId = 0;
    EXPECT_EQ(guide->RefreshGoButton(), -1);
}

TEST_F(NaviGuideTest, GoTakesTheFirstUnfinishedObjective) {
    entry.sQuestId = kQuest;
    entry.byKind[0] = 1;
    entry.sTarget[0] = kGroup;
    entry.byCount[0] = entry.byRequired[0] = 5;
    entry.byKind[1] = 7;  // passed over
    entry.byRequired[1] = 1;
    entry.byKind[2] = 1;
    entry.sTarget[2] = kGroup + 1;
    entry.byRequired[2] = 3;
    Write();
    g_MobPos[kGroup].Pos[0] = MapPoint{200, 200};
    g_MobPos[kGroup + 1].Pos[0] = MapPoint{900, 900};
    scene->m_bMoveToGoal = 1;
    guide->StartGo();
    ASSERT_EQ(navigator->routes.size(), 1u);
    EXPECT_EQ(navigator->routes[0], (std::vector<float>{1, 100, 100, 900, 900}));
    EXPECT_EQ(scene->m_bMoveToGoal, 0);

    // No route when the button is off.
    navigator->points = 0;
    guide->StartGo();
    EXPECT_EQ(navigator->routes.size(), 1u);
}

// The quest window drives the button: a click on a quest row turns it on for that quest, the
// list's refresh computes it again before the selection is restored, and a tab switch turns it off.
TEST_F(NaviGuideTest, TheQuestWindowRefreshesTheGoButtonAndItsTabsTurnItOff) {
    entry.sQuestId = kQuest;
    entry.byKind[0] = 1;
    entry.sTarget[0] = kGroup;
    Write();
    g_MobPos[kGroup].Pos[0] = MapPoint{600, 300};
    scene->m_QuestIds[2] = kQuest;
    quests[kQuest].byImportant = 1;  // the first list
    for (int id : {12295, 12296})
        AddControl(new SListBox(-1, 16, 5, 0, 0, 100, 100, 0, 6, 1, 0, 0, -1, -1), id);
    AddControl(new SPanel(0, 0, 0, 10, 10, 0xFFFFFFFF, 6, 0, 0), 12304);
    const auto click = [this] {
        list->m_nButtonState = control_events::kListLeftUp;
        scene->OnQuestListClick(0, 0, 0);
    };
    click();
    EXPECT_TRUE(On());
    scene->RefreshQuestList(0);
    EXPECT_FALSE(On());
    click();
    EXPECT_TRUE(On());
    scene->SelectQuestTab(1);
    EXPECT_FALSE(On());
    // A row of no quest turns it off too.
    scene->SelectQuestTab(0);
    click();
    EXPECT_TRUE(On());
    list->AddItem(new SListBoxQuestItem(0, 1, "", 0xFFFFFFFF, 0, 0, 100, 16, 0, 0, 0, 0));
    list->m_nButtonState = control_events::kListLeftUp;
    scene->OnQuestListClick(0, 1, 0);
    EXPECT_FALSE(On());
}

}  // namespace
