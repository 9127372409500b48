// The navigation panel: its list of the navigation records of running quests, the record
// followed with its ground marker, the quest that is picked to follow, and the marker at the
// server's navigation point.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/map_tables.h"
#include "data/navi_record.h"
#include "data/quest_record.h"
#include "data/text_tables.h"
#include "effect/effect_manager.h"
#include "effect/jeffect.h"
#include "field/core/field_actions_fixture.h"
#include "field/social/quest_progress.h"
#include "field/social/quest_slots.h"
#include "ui/navigation_rows.h"
#include "ui/spanel.h"

namespace {

class NaviMarkerTest : public field_core_test::ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        // The marker is an effect on the own character, which needs its model.
        own->m_sSkinType = 3;
        ASSERT_EQ(own->BuildModel(), 1);
        quests.assign(kQuestRecordCount, QuestRecord{});
        g_pQuestTable = quests.data();
        scene->m_pNaviWnd = hint = Panel(22465);
        scene->m_pNaviControls[0] = list =
            AddControl(new SListBox(-1, 16, 5, 0, 0, 240, 280, 0, 6, 1, 0, 0, -1, -1), 22468);
        scene->m_pNaviControls[1] = panel = Panel(22469);
        g_nNpcPosCount = 10;
        g_NpcPos[4] = NpcPosition{904, 640, 720};
    }
    void TearDown() override {
        g_pQuestTable = nullptr;
        std::memset(g_Navi, 0, sizeof(g_Navi));
        std::memset(g_NpcPos, 0, sizeof(g_NpcPos));
        g_nNpcPosCount = 0;
        ActionsTest::TearDown();
    }
    SPanel* Panel(int id) {
        SPanel* p = AddControl(new SPanel(0, 0, 0, 10, 10, 0xFFFFFFFF, 6, 0, 0), id);
        p->Show(0);
        return p;
    }
    void Record(int j, int quest, int npc, int x1, int z1, int x2, int z2) {
        NaviRecord record{};
        record.sQuestId = static_cast<int16_t>(quest);
        record.sNpc = static_cast<int16_t>(npc);
        record.sX1 = static_cast<int16_t>(x1);
        record.sZ1 = static_cast<int16_t>(z1);
        record.sX2 = static_cast<int16_t>(x2);
        record.sZ2 = static_cast<int16_t>(z2);
        std::memcpy(g_Navi + j * sizeof(record), &record, sizeof(record));
    }
    void Run(int slot, int quest, int done = 0) {
        QuestProgress entry{};
        entry.sQuestId = static_cast<int16_t>(quest);
        entry.byDone = static_cast<uint8_t>(done);
        quest_slots::Write(*scene, slot, entry);
    }
    std::vector<int> RowEntries() const {
        std::vector<int> rows;
        for (int i = 0; i < list->m_sCount; ++i)
            rows.push_back(dynamic_cast<SListBoxNaviListItem*>(list->GetItem(i))->m_sEntry);
        return rows;
    }
    bool MarkerOn() const { return scene->HasEffectSlot(kNaviMarkerEffect); }

    std::vector<QuestRecord> quests;
    SPanel* hint = nullptr;
    SPanel* panel = nullptr;
    SListBox* list = nullptr;
};

TEST_F(NaviMarkerTest, TheListHoldsTheRecordsOfRunningQuestsAndIsFilledToFive) {
    Record(2, 30, 4, 100, 100, 200, 200);
    Record(7, 31, 4, 100, 100, 200, 200);
    Record(8, 99, 4, 100, 100, 200, 200);  // not running
    Record(9, 30, 4, 100, 100, 200, 200);
    Run(0, 30);
    Run(5, 31);
    EXPECT_EQ(scene->UpdateNaviMarker(), 1);
    EXPECT_EQ(RowEntries(), (std::vector<int>{2, 7, 9, -1, -1}));
    EXPECT_EQ(list->m_nSelection, 0);
    EXPECT_EQ(panel->m_bVisible, 1);
    EXPECT_EQ(hint->m_bVisible, 0);
    EXPECT_EQ(scene->m_bNaviButtonOn, 1);
    EXPECT_NE(scene->m_dwNaviBlinkStart, 0u);
    // Every frame the list is filled again with row 0 selected.
    list->SetSelection(2);
    scene->UpdateNaviMarker();
    EXPECT_EQ(list->m_nSelection, 0);
    EXPECT_EQ(list->m_sCount, 5);

    // Nothing running: the panel and the hint go, the list empties.
    hint->Show(1);
    Run(0, 0);
    Run(5, 0);
    EXPECT_EQ(scene->UpdateNaviMarker(), 0);
    EXPECT_EQ(panel->m_bVisible, 0);
    EXPECT_EQ(hint->m_bVisible, 0);
    EXPECT_EQ(list->m_sCount, 0);
    EXPECT_EQ(scene->m_bNaviButtonOn, 0);
}

TEST_F(NaviMarkerTest, APickedQuestBecomesTheTargetWithItsMarker) {
    // The centre of the area; quest 84 shows the hint too.
    Record(3, 84, 4, 100, 300, 200, 500);
    Run(6, 84);
    scene->m_nChosenQuestIndex = 6;
    scene->UpdateNaviMarker();
    EXPECT_EQ(scene->m_sNaviEntry, 3);
    EXPECT_EQ(scene->m_nChosenQuestIndex, -1);
    EXPECT_TRUE(MarkerOn());
    EXPECT_EQ(scene->m_bNaviMarker, 1);
    EXPECT_FLOAT_EQ(scene->m_fMarkerX, 150);
    EXPECT_FLOAT_EQ(scene->m_fMarkerZ, 400);
    EXPECT_EQ(hint->m_bVisible, 1);

    // An area without its first corner puts the marker at the record's NPC.
    scene->m_sNaviEntry = -1;
    hint->Show(0);
    Record(3, 84, 4, 0, 300, 200, 500);
    scene->m_nChosenQuestIndex = 6;
    scene->UpdateNaviMarker();
    EXPECT_FLOAT_EQ(scene->m_fMarkerX, 640);
    EXPECT_FLOAT_EQ(scene->m_fMarkerZ, 720);
    EXPECT_EQ(hint->m_bVisible, 0);
}

TEST_F(NaviMarkerTest, TheTargetFollowsItsQuestsDoneFlagAndGoesWithIt) {
    Record(3, 30, 4, 100, 300, 200, 500);
    Run(6, 30);
    scene->m_nChosenQuestIndex = 6;
    scene->UpdateNaviMarker();
    ASSERT_EQ(scene->m_sNaviEntry, 3);
    EXPECT_FLOAT_EQ(scene->m_fMarkerX, 150);

    // Done: the marker starts again at the NPC that completes the quest.
    Run(6, 30, 1);
    scene->UpdateNaviMarker();
    EXPECT_EQ(scene->m_bNaviNpcListed, 1);
    EXPECT_TRUE(MarkerOn());
    EXPECT_FLOAT_EQ(scene->m_fMarkerX, 640);
    EXPECT_FLOAT_EQ(scene->m_fMarkerZ, 720);
    EXPECT_EQ(scene->m_bNaviMarker, 1);
    // Another change of the flag only clears the shown mark.
    Run(6, 30, 0);
    scene->UpdateNaviMarker();
    EXPECT_EQ(scene->m_bNaviMarker, 0);

    // The quest gone: no target, no marker.
    scene->m_bNaviMarker = 1;
    Run(6, 0);
    EXPECT_EQ(scene->UpdateNaviMarker(), 0);
    EXPECT_EQ(scene->m_sNaviEntry, -1);
    EXPECT_EQ(scene->m_bNaviNpcListed, 0);
    EXPECT_EQ(scene->m_bNaviMarker, 0);
    EXPECT_FALSE(MarkerOn());
}

TEST_F(NaviMarkerTest, AnNpcIndexWithoutAPlaceAndTheServersPointPlaceTheirMarkers) {
    // An NPC index past 2047 places no marker; one past the used positions stands at (0, 0).
    Record(3, 30, 3000, 0, 0, 0, 0);
    Run(6, 30);
    scene->m_nChosenQuestIndex = 6;
    scene->UpdateNaviMarker();
    EXPECT_EQ(scene->m_sNaviEntry, 3);
    EXPECT_FALSE(MarkerOn());
    Record(3, 30, 20, 0, 0, 0, 0);
    scene->m_sNaviEntry = -1;
    scene->m_nChosenQuestIndex = 6;
    scene->UpdateNaviMarker();
    EXPECT_TRUE(MarkerOn());
    EXPECT_FLOAT_EQ(scene->m_fMarkerX, 0);

    scene->m_fRegionMarkX = 333;
    scene->m_fRegionMarkZ = 444;
    scene->ShowNaviEffect();
    EXPECT_TRUE(MarkerOn());
    EXPECT_FLOAT_EQ(scene->m_fMarkerX, 333);
    EXPECT_FLOAT_EQ(scene->m_fMarkerZ, 444);
}

TEST_F(NaviMarkerTest, EveryMarkerStandsOnTheGroundAtItsGoalNotOnThePlayer) {
    EffectManager effects;
    EffectDefinition& marker = effects.m_pTables->SkillEffect[kNaviMarkerEffect];
    marker = {};
    marker.cPartKind[0] = 'B';
    marker.sPartIndex[0] = 5;
    marker.byAttachPoint[0] = 15;
    marker.bySecondAttachPoint[0] = kAttachNone;
    own->m_fX = own->m_fPathStartX = 10;
    own->m_fZ = own->m_fPathStartZ = 10;
    // Where the one marker effect on the own character stands, whichever point holds it.
    auto markerAt = [&]() {
        D3DVECTOR at{-1, -1, -1};
        for (const auto& row : own->m_EffectHandles) {
            for (int16_t handle : row) {
                if (JEffect* effect = handle != kNoHandle ? effects.GetEffect(handle) : nullptr)
                    effect->GetPosition(&at);
            }
        }
        return at;
    };
    auto expectAt = [&](float x, float z) {
        const D3DVECTOR at = markerAt();
        EXPECT_FLOAT_EQ(at.x, x);
        EXPECT_FLOAT_EQ(at.z, z);
        EXPECT_FLOAT_EQ(at.y, scene->GetHeight(x, z, nullptr, 0, -1));
    };
    Record(3, 30, 4, 100, 300, 200, 500);
    Run(6, 30);
    scene->m_nChosenQuestIndex = 6;
    scene->UpdateNaviMarker();
    {
        SCOPED_TRACE("the picked quest's area");
        expectAt(150, 400);
    }
    Run(6, 30, 1);
    scene->UpdateNaviMarker();
    {
        SCOPED_TRACE("the NPC that completes the quest");
        expectAt(640, 720);
    }
    scene->m_fRegionMarkX = 333;
    scene->m_fRegionMarkZ = 444;
    scene->ShowNaviEffect();
    {
        SCOPED_TRACE("the server's point");
        expectAt(333, 444);
    }
    own->RemoveEffect(kNaviMarkerEffect);
}

}  // namespace
