// The quest information list of the chosen quest (its targets' names wrapped into rows) and the
// location map of a target: the regions that hold it, the picture's markers, the region buttons,
// and the refusals of what the tables cannot place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/edition.h"
#include "data/map_tables.h"
#include "data/quest_record.h"
#include "data/text_tables.h"
#include "field/core/field_actions_fixture.h"
#include "field/social/quest_progress.h"
#include "field/social/quest_slots.h"
#include "platform/text/code_page.h"
#include "render/texture_manager.h"
#include "render/texture_set.h"
#include "ui/quest_rows.h"
#include "ui/sbutton.h"
#include "ui/smessage_box.h"
#include "ui/spanel.h"

namespace {

// Checks how the scene turns the chosen quest into list rows and a target id into places on the
// region map. The fixture puts real controls into the scene's slots and fills the global tables by
// hand; a test then calls a scene method and reads back the rows, sprites and visible flags. The
// message box tells a refusal from a quiet empty result, so tests hide it between calls. Region
// rectangles, position records and the picture's size together decide each expected pixel.
constexpr int kQuest = 40;
constexpr int kMonster = 7;

class QuestTargetMapTest : public field_core_test::ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        // The vector is filled before its address goes into g_pQuestTable and is not resized
        // afterwards, since growing it would leave the global pointing at freed memory.
        quests.assign(kQuestRecordCount, QuestRecord{});
        g_pQuestTable = quests.data();
        list = AddControl(new SListBox(-1, 64, 16, 0, 0, 200, 256, 0, 6, 1, 0, 0, -1, -1), 19922);
        scene->m_pQuestInfoWndList = list;
        scene->m_pMiniMapButtons[0] = name =
            AddControl(new SText(0, "", 0xFFFFFFFF, 0, 0, 100, 16, 0, 0, 0, 0), 11794);
        scene->m_pMiniMapButtons[2] = picture =
            AddControl(new SPanel(-1, 0, 0, 500, 400, 0xFFFFFFFF, 6, 0, 0), 11796);
        scene->m_pMiniMapButtons[5] = description =
            AddControl(new SListBox(-1, 32, 16, 0, 0, 170, 256, 0, 6, 1, 0, 0, -1, -1), 11799);
        scene->m_pQuestInfoListControls[0] = title =
            AddControl(new SText(0, "", 0xFFFFFFFF, 0, 0, 100, 16, 0, 0, 0, 0), 19648);
        for (int i = 0; i < 50; ++i)
            scene->m_pQuestInfoMarkers[i] =
                AddControl(new SPanel(-1, 0, 0, 18, 18, 0xFFFFFFFF, 6, 0, 0), 19923 + i);
        for (int i = 0; i < 10; ++i)
            scene->m_pQuestInfoPoints[i] =
                AddControl(new SPanel(-1, 0, 0, 18, 18, 0xFFFFFFFF, 6, 0, 0), 20128 + i);
        for (int i = 0; i < 5; ++i)
            scene->m_pQuestLocationButtons[i] = buttons[i] =
                AddControl(new SButton(1, -1, 0, 0, 10, 10, 0, 0, "", 0xFFFFFFFF, 0, nullptr), 20193 + i);
        // The box, markers, points and buttons start hidden, so whatever a test later counts as
        // visible was shown by the call under test.
        scene->m_pMessageBox2->Show(0);
        for (SControl* c : scene->m_pQuestInfoMarkers) c->Show(0);
        for (SControl* c : scene->m_pQuestInfoPoints) c->Show(0);
        for (SButton* b : buttons) b->Show(0);
    }
    void TearDown() override {
        // The quest records die with the fixture while the pointer and the tables below are
        // globals, so both are cleared before the next test can read them.
        g_pQuestTable = nullptr;
        std::memset(g_MobPos, 0, sizeof(g_MobPos));
        std::memset(g_ObjPos, 0, sizeof(g_ObjPos));
        std::memset(g_MapRegionRect, 0, sizeof(g_MapRegionRect));
        std::memset(g_szMapRegionName, 0, sizeof(g_szMapRegionName));
        std::memset(g_szMapRegionDesc, 0, sizeof(g_szMapRegionDesc));
        std::memset(g_NpcPos, 0, sizeof(g_NpcPos));
        std::memset(g_szMonsterName, 0, sizeof(g_szMonsterName));
        g_nNpcPosCount = 0;
        platform::text::SetActiveCodePage(1252);
        ActionsTest::TearDown();
    }

    // The quest runs in slot 3 with the given objectives and is the chosen one.
    void Run(std::vector<std::pair<int, int>> objectives, const char* szTitle = "Wolves") {
        QuestProgress entry{};
        entry.sQuestId = kQuest;
        // Each pair is (kind, target), narrowed to a byte and a 16-bit number. The entry is zeroed
        // first, so objectives past the end of the list keep kind 0 and target 0.
        for (size_t k = 0; k < objectives.size(); ++k) {
            entry.byKind[k] = static_cast<uint8_t>(objectives[k].first);
            entry.sTarget[k] = static_cast<int16_t>(objectives[k].second);
        }
        quest_slots::Write(*scene, 3, entry);
        std::snprintf(quests[kQuest].szTitle, sizeof(quests[kQuest].szTitle), "%s", szTitle);
        scene->m_nSelectedQuestId = kQuest;
    }
    // Copies raw bytes, so a name may hold double-byte characters. The text must be shorter than
    // its slot, because the terminator is a zero left by the memset.
    void Name(int id, const std::string& text) {
        std::memset(g_szMonsterName[id], 0, sizeof(g_szMonsterName[id]));
        std::memcpy(g_szMonsterName[id], text.data(), text.size());
    }
    std::vector<std::string> Rows(SListBox* l) const {
        std::vector<std::string> rows;
        for (int i = 0; i < l->m_sCount; ++i) rows.push_back(l->GetItem(i)->GetText());
        return rows;
    }
    // A hidden box reads as "", so comparing with "" means that no message is showing, even if an
    // old text is still in its first line.
    std::string BoxText() const {
        return scene->m_pMessageBox2->m_bVisible != 0 ? scene->m_pMessageBox2->m_pLines[0]->GetText() : "";
    }
    void Region(int r, int left, int top, int right, int bottom, const char* szName) {
        g_MapRegionRect[r] = MapRect{left, top, right, bottom};
        std::snprintf(g_szMapRegionName[r], sizeof(g_szMapRegionName[r]), "%s", szName);
    }
    // The record index and the monster id are independent. Only the given points are written; the
    // others keep what the record held, which is (0, 0) in a cleared table.
    void MobPoints(int record, int id, std::vector<MapPoint> points) {
        g_MobPos[record].nMonsterId = id;
        for (size_t k = 0; k < points.size(); ++k) g_MobPos[record].Pos[k] = points[k];
    }
    // Object records hold their id as decimal text seven bytes in, unlike the numeric id of the
    // monster records. Points of an earlier call stay unless overwritten, so a test that needs
    // fewer points clears the table first.
    void ObjPoints(int record, const char* szId, std::vector<MapPoint> points) {
        std::memcpy(reinterpret_cast<char*>(&g_ObjPos[record]) + 7, szId, std::strlen(szId) + 1);
        for (size_t k = 0; k < points.size(); ++k) g_ObjPos[record].Pos[k] = points[k];
    }
    // Sums the flags themselves, which is a count as long as a visible control holds exactly 1.
    int ShownMarkers() const {
        int shown = 0;
        for (SControl* m : scene->m_pQuestInfoMarkers) shown += m->m_bVisible;
        return shown;
    }
    int ShownButtons() const {
        int shown = 0;
        for (SButton* b : buttons) shown += b->m_bVisible;
        return shown;
    }

    std::vector<QuestRecord> quests;
    SListBox* list = nullptr;
    SText* name = nullptr;
    SPanel* picture = nullptr;
    SListBox* description = nullptr;
    SText* title = nullptr;
    SButton* buttons[5] = {};
};

TEST_F(QuestTargetMapTest, ANameIsWrappedIntoRowsOfTheWidthNeverSplittingACharacter) {
    Run({{1, kMonster}});
    Name(kMonster, std::string(70, 'a'));
    EXPECT_EQ(scene->BuildQuestInfoList(33), 1);
    // 70 letters at width 33 give 33 + 33 + 4.
    EXPECT_EQ(Rows(list), (std::vector<std::string>{std::string(33, 'a'), std::string(33, 'a'), "aaaa"}));
    // Continuation rows carry the target id as well, so a click on the second line of a long name
    // still finds the monster.
    for (int i = 0; i < list->m_sCount; ++i)
        EXPECT_EQ(dynamic_cast<SListBoxQuestInfoItem*>(list->GetItem(i))->m_sValue, kMonster);

    // In the double-byte edition a character across the cut moves to the next row.
    platform::text::SetActiveCodePage(949);
    // 32 + 2 + 36 bytes. A cut at 33 would part the two bytes of the character, so the first row
    // ends at 32; the second takes the character and 31 letters, which leaves 5.
    Name(kMonster, std::string(32, 'a') + "\xB0\xA1" + std::string(36, 'b'));
    scene->BuildQuestInfoList(33);
    const std::vector<std::string> rows = Rows(list);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], std::string(32, 'a'));
    EXPECT_EQ(rows[1], "\xB0\xA1" + std::string(31, 'b'));
    EXPECT_EQ(rows[2], "bbbbb");

    platform::text::SetActiveCodePage(1252);
    // A long name makes at most 16 rows.
    Name(kMonster, std::string(127, 'c'));
    // 127 letters at width 5 would need 26 rows, so the limit of 16 is what ends the list.
    scene->BuildQuestInfoList(5);
    EXPECT_EQ(list->m_sCount, 16);
}

TEST_F(QuestTargetMapTest, TheTargetsOfEachKindMakeTheirRows) {
    Name(kMonster, "Wolf");
    Name(9, "Herb");
    Name(12, "Stone");
    // The kind 2 objectives have target 0: their names come from the quest record's drops and from
    // object records, not from the objective itself.
    Run({{1, kMonster}, {5, 300}, {2, 0}, {31, kMonster}, {2, 0}});
    quests[kQuest].Drop[0].nValue3 = 9;
    quests[kQuest].Drop[1].nValue3 = 9;  // once only
    quests[kQuest].Clear[0].Item.wItemId = 77;
    ObjPoints(4, "12", {});
    // Writes the item id as four raw bytes at offset 104 of the object record. It equals the
    // quest's Clear item 77, which is what ties object 12, "Stone", to this quest.
    std::memcpy(reinterpret_cast<uint8_t*>(&g_ObjPos[4]) + 96 + 8, &(const int32_t&)77, 4);
    EXPECT_EQ(scene->BuildQuestInfoList(33), 1);
    // The five objectives give 1, 1, 2, 1 and 0 rows. Kind 5 shows the general text but keeps its
    // target 300 as the row's value; the second kind 2 finds both names listed already and adds
    // nothing, without a message.
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"Wolf", "T1535", "Herb", "Stone", "Wolf"}));
    EXPECT_EQ(dynamic_cast<SListBoxQuestInfoItem*>(list->GetItem(1))->m_sValue, 300);
    EXPECT_EQ(BoxText(), "");

    // A gathering kind that lists nothing says so and ends the list.
    std::memset(g_ObjPos, 0, sizeof(g_ObjPos));
    quests[kQuest].Drop[0].nValue3 = quests[kQuest].Drop[1].nValue3 = 0;
    scene->BuildQuestInfoList(33);
    // The kind 31 wolf is missing although its name is still known, because the gathering
    // objective before it ended the list.
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"Wolf", "T1535"}));
    EXPECT_EQ(BoxText(), "T1536");
}

TEST_F(QuestTargetMapTest, ABracketTitleIsListedOnlyWithAMarkerText) {
    Name(kMonster, "Wolf");
    Run({{1, kMonster}}, "[Event] Wolves");
    // A refused title returns 0 before any row is made, although the objective itself could be
    // listed.
    EXPECT_EQ(scene->BuildQuestInfoList(33), 0);
    EXPECT_EQ(list->m_sCount, 0);
    EXPECT_EQ(BoxText(), "T1536");

    scene->m_pMessageBox2->Show(0);
    // The bracket holds T1709, the form in which these tests see text ids, and that is enough to
    // let the same objective through.
    Run({{1, kMonster}}, "[T1709] Wolves");
    EXPECT_EQ(scene->BuildQuestInfoList(33), 1);
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"Wolf"}));

    // A quest without a first target shows the no-target row; a quest not running lists nothing.
    Run({{1, 0}, {1, kMonster}});
    scene->BuildQuestInfoList(33);
    // The second objective has a valid wolf, yet the empty first target decides alone and leaves
    // one row.
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"T1535"}));
    scene->m_pMessageBox2->Show(0);
    // Slot 3 still runs kQuest, so the next id has no progress entry. The box was hidden just
    // before, which lets the last check prove that this case is silent.
    scene->m_nSelectedQuestId = kQuest + 1;
    EXPECT_EQ(scene->BuildQuestInfoList(33), 0);
    EXPECT_EQ(list->m_sCount, 0);
    EXPECT_EQ(BoxText(), "");
}

TEST_F(QuestTargetMapTest, AMonsterInThreeRegionsShowsTheFirstWithButtonsForEach) {
    Region(3, 0, 0, 1000, 1000, "Meadow");
    Region(4, 1000, 0, 2000, 1000, "Forest");
    Region(5, 2000, 0, 3000, 1000, "Lake");
    Region(25, 3000, 0, 4000, 1000, "Closed");
    std::snprintf(g_szMapRegionDesc[3], sizeof(g_szMapRegionDesc[3]), "%s", std::string(40, 'd').c_str());
    // The first and last points lie in region 3, the second in 4, the third in 5. The fourth lies
    // in region 25, which is left out, so three locations remain and the first holds two points.
    MobPoints(10, 555, {{500, 250}, {1500, 10}, {2500, 10}, {3500, 10}, {600, 500}});
    EXPECT_EQ(scene->ShowTargetLocation(555, 0), 1);
    EXPECT_EQ(scene->m_nTargetLocationCount, 3);
    EXPECT_EQ(scene->m_TargetLocations[0].nRegion, 3);
    EXPECT_EQ(scene->m_TargetLocations[0].nCount, 2);
    EXPECT_EQ(scene->m_TargetLocations[2].nRegion, 5);
    EXPECT_EQ(ShownButtons(), 3);
    EXPECT_STREQ(buttons[1]->m_Sprite.szCaption, "Forest");
    EXPECT_EQ(buttons[0]->m_bSelected, 1);
    EXPECT_STREQ(name->GetText(), "Meadow");
    EXPECT_STREQ(title->GetText(), "Meadow");
    EXPECT_EQ(picture->m_Sprite.nFrame, 3);
    // 40 letters at width 34 leave a second row of 6.
    EXPECT_EQ(Rows(description), (std::vector<std::string>{std::string(34, 'd'), "dddddd"}));

    // x 500 of 0..1000 on a 500-pixel picture is pixel 250; z 250 of 0..1000 on 400 is 400 - 100.
    EXPECT_EQ(ShownMarkers(), 2);
    EXPECT_EQ(scene->m_pQuestInfoMarkers[0]->m_sX, 250 - 9);
    // Across, half the marker's width of 18 is taken off to centre it on the point. Downwards
    // nothing is taken off, so the marker's top edge lies on the point.
    EXPECT_EQ(scene->m_pQuestInfoMarkers[0]->m_sY, 300);
    EXPECT_EQ(scene->m_pQuestInfoMarkers[0]->m_sW, 18);
    EXPECT_EQ(dynamic_cast<SPanel*>(scene->m_pQuestInfoMarkers[1])->m_Sprite.nFrame, 0);

    // Another mode keeps the markers and marks the new points with frame 1.
    MobPoints(11, 556, {{100, 100}});
    scene->ShowTargetLocation(556, 1);
    // The two markers of the first call stay and the new one takes the next free slot, index 2, so
    // the order of calls decides which slot a target gets.
    EXPECT_EQ(ShownMarkers(), 3);
    EXPECT_EQ(dynamic_cast<SPanel*>(scene->m_pQuestInfoMarkers[2])->m_Sprite.nFrame, 1);
}

TEST_F(QuestTargetMapTest, ExcludedRegionsNpcsAndEmptyRectanglesPlaceNothing) {
    Region(25, 0, 0, 1000, 1000, "Closed");
    MobPoints(10, 555, {{500, 500}});
    // The only rectangle round the point belongs to region 25, so the result is the same as for an
    // unknown target: 0 and a message.
    EXPECT_EQ(scene->ShowTargetLocation(555, 0), 0);
    EXPECT_EQ(scene->m_nTargetLocationCount, 0);
    EXPECT_EQ(BoxText(), "T1535");

    // An NPC with a place in the NPC positions is remembered, without markers.
    Region(3, 0, 0, 1000, 1000, "Meadow");
    g_nNpcPosCount = 1;
    // Id 555 still has a monster point inside region 3. That no marker appears shows that a place
    // among the NPCs is taken before the monster records.
    g_NpcPos[0] = NpcPosition{555, 500, 500};
    scene->m_pMessageBox2->Show(0);
    EXPECT_EQ(scene->ShowTargetLocation(555, 0), 1);
    EXPECT_EQ(scene->m_nTargetNpc, 555);
    EXPECT_EQ(ShownMarkers(), 0);

    // A rectangle of no width places no marker and divides by nothing.
    g_nNpcPosCount = 0;
    Region(3, 500, 0, 500, 1000, "Meadow");
    Region(4, 400, 0, 600, 1000, "Forest");
    // Replaces the rectangle set above with one that is one unit wide and has no height. The point
    // at z 500 is outside it, so Forest, 400 to 600, becomes the first location.
    g_MapRegionRect[3] = MapRect{500, 0, 501, 0};
    EXPECT_EQ(scene->ShowTargetLocation(555, 0), 1);
    EXPECT_EQ(scene->m_TargetLocations[0].nRegion, 4);
}

TEST_F(QuestTargetMapTest, ObjectPointsMakeASpanOrMarkersAndAMergeLeavesTheTableAlone) {
    Region(3, 0, 0, 1000, 1000, "Meadow");
    // Exactly two points are drawn as one rectangle. On the 500 x 400 picture x 100 and 300 become
    // 50 and 150, and z 800 and 400 become 80 and 240, hence a span of 100 x 160 at (50, 80).
    ObjPoints(2, "900", {{100, 800}, {300, 400}});
    EXPECT_EQ(scene->ShowTargetLocation(900, 0), 1);
    SControl* span = scene->m_pQuestInfoPoints[0];
    EXPECT_EQ(span->m_bVisible, 1);
    EXPECT_EQ(span->m_sX, 50);
    EXPECT_EQ(span->m_sY, 80);
    EXPECT_EQ(span->m_sW, 100);
    EXPECT_EQ(span->m_sH, 160);

    // A third point turns the span into one marker per point, each 18 wide and centred across: x
    // 500 is pixel 250, less 9. The slot after the last point must stay hidden.
    ObjPoints(2, "900", {{100, 800}, {300, 400}, {500, 500}});
    scene->ShowTargetLocation(900, 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(scene->m_pQuestInfoPoints[k]->m_bVisible, 1) << k;
    EXPECT_EQ(scene->m_pQuestInfoPoints[2]->m_sX, 250 - 9);
    EXPECT_EQ(scene->m_pQuestInfoPoints[3]->m_bVisible, 0);

    // Two records of one region merge into the first; the table keeps its own points.
    std::memset(g_ObjPos, 0, sizeof(g_ObjPos));
    ObjPoints(2, "900", {{100, 800}});
    ObjPoints(5, "900", {{700, 200}});
    scene->ShowTargetLocation(900, 0);
    EXPECT_EQ(scene->m_TargetLocations[0].nCount, 2);
    EXPECT_EQ(scene->m_TargetLocations[0].Points[1].nX, 700);
    EXPECT_EQ(scene->m_TargetLocations[1].nRegion, -1);
    // The merged list must be the scene's own copy. Had the second record's point been written
    // into the table, the repeated call below would count it again and reach 3.
    EXPECT_EQ(g_ObjPos[2].Pos[1].nX, 0);
    scene->ShowTargetLocation(900, 0);
    EXPECT_EQ(scene->m_TargetLocations[0].Points[1].nX, 700);
    EXPECT_EQ(scene->m_TargetLocations[0].nCount, 2);

    // An id text without its terminator names nothing.
    std::memset(g_ObjPos, 0, sizeof(g_ObjPos));
    // Fills all nine bytes from offset 7 with digits and leaves no zero among them. Read as a
    // number they would match 999999999, so only the check for a terminator refuses the record.
    std::memset(reinterpret_cast<char*>(&g_ObjPos[2]) + 7, '9', 9);
    g_ObjPos[2].Pos[0] = MapPoint{100, 100};
    EXPECT_EQ(scene->ShowTargetLocation(999999999, 0), 0);
    EXPECT_EQ(BoxText(), "T1535");
}

TEST_F(QuestTargetMapTest, AClickOnAnInformationRowClearsTheMapAndListsTheQuestInTheEditionsWidth) {
    Run({{1, kMonster}});
    Name(kMonster, std::string(70, 'a'));
    struct Case {
        int nEdition;
        size_t width;
    };
    for (const Case& c :
         {Case{0, 34}, Case{3, 32}, Case{4, 32}, Case{5, 32}, Case{6, 40}, Case{1, 35}, Case{11, 35}}) {
        SCOPED_TRACE(c.nEdition);
        g_nEdition = c.nEdition;
        // Built at width 20, which no edition in the table uses, so the width found after the
        // click can come only from the click's own rebuild. The 70 letters give four rows here, so
        // row 1 exists.
        scene->BuildQuestInfoList(20);
        for (SControl* m : scene->m_pQuestInfoMarkers) m->Show(1);
        for (SControl* m : scene->m_pQuestInfoPoints) m->Show(1);
        for (SButton* b : buttons) {
            b->Show(1);
            b->SetSelected(1);
        }
        // The third slot is filled as well, to show that clearing reaches past the first location
        // and resets its points too.
        scene->m_TargetLocations[2] = {kMonster, 4, 3, {{1, 2}}};
        scene->m_nTargetLocationCount = 3;
        // Starts at -1 so that the picked row's id is seen to be written.
        scene->m_nQuestInfoValues[1] = -1;

        // Only a press on an existing row acts.
        list->m_nButtonState = 2;
        EXPECT_EQ(scene->PickQuestInfoRow(0, 1, 1), 0);
        list->m_nButtonState = 1;
        // The row equal to the count is the first one past the end. Together with the wrong button
        // state it must leave all 50 markers showing.
        EXPECT_EQ(scene->PickQuestInfoRow(0, list->m_sCount, 1), 0);
        EXPECT_EQ(ShownMarkers(), 50);

        EXPECT_EQ(scene->PickQuestInfoRow(0, 1, 1), 1);
        EXPECT_EQ(scene->m_nQuestInfoValues[1], kMonster);
        EXPECT_EQ(ShownMarkers(), 0);
        for (SControl* m : scene->m_pQuestInfoPoints) EXPECT_EQ(m->m_bVisible, 0);
        EXPECT_EQ(ShownButtons(), 0);
        for (SButton* b : buttons) EXPECT_EQ(b->m_bSelected, 0);
        EXPECT_EQ(scene->m_nTargetLocationCount, 0);
        EXPECT_EQ(scene->m_TargetLocations[2].nRegion, -1);
        EXPECT_EQ(scene->m_TargetLocations[2].Points[0].nX, 0);
        ASSERT_GT(list->m_sCount, 0);
        EXPECT_EQ(std::strlen(list->GetItem(0)->GetText()), c.width);
    }
}

TEST_F(QuestTargetMapTest, APickedGuideEntryShowsItsRegionsNameWidePictureAndDescriptionAndCloses) {
    SListBox* picker = AddControl(new SListBox(-1, 64, 16, 0, 0, 200, 256, 0, 6, 1, 0, 0, -1, -1), 19650);
    scene->m_pQuestInfoList = picker;
    Region(3, 0, 0, 10, 10, "Harbour");
    Region(5, 0, 0, 10, 10, "Peaks");
    std::string text;
    for (int i = 0; i < 30; ++i) text += "abcdefghijklmnopqrstuvwxyz0123456789";
    std::snprintf(g_szMapRegionDesc[3], sizeof(g_szMapRegionDesc[3]), "%s", text.c_str());
    std::snprintf(g_szMapRegionDesc[5], sizeof(g_szMapRegionDesc[5]), "%s", text.c_str());
    // Two named regions make two rows: row 0 is region 3 and row 1 is region 5. The rows are thus
    // not region numbers, and the pick has to translate them.
    ASSERT_EQ(scene->FillRegionList(), 2);
    ASSERT_NE(g_pTextureManager, nullptr);
    // The picture takes its size from the frame whose index is the region number, so frames 3 and
    // 5 get sizes by hand: one narrow, one wide.
    TextureSet* images = g_pTextureManager->GetTextureSet(91);
    images->nFrameCount = 8;
    images->pFrames = std::make_unique<TextureSetFrame[]>(8);
    images->pFrames[3].nWidth = 300;
    images->pFrames[3].nHeight = 200;
    images->pFrames[5].nWidth = 768;
    images->pFrames[5].nHeight = 256;

    struct Case {
        int nEdition;
        int row;
        size_t width;
    };
    // The description's width depends on the edition and on the picture: beside the 300-pixel one
    // it is 34 or 40, with the 768-pixel one 100 or 85. The 1080 letters fill 11 rows at 100 and
    // 13 at 85, while the narrow widths stop at 16.
    for (const Case& c : {Case{0, 0, 34}, Case{6, 0, 40}, Case{0, 1, 100}, Case{4, 1, 85}, Case{5, 1, 85}}) {
        SCOPED_TRACE(std::to_string(c.nEdition) + " " + std::to_string(c.row));
        g_nEdition = c.nEdition;
        picker->Show(1);
        EXPECT_EQ(scene->PickGuideEntry(19650, c.row), 1);
        EXPECT_EQ(picker->m_bVisible, 0);
        EXPECT_STREQ(title->GetText(), c.row == 0 ? "Harbour" : "Peaks");
        EXPECT_EQ(picture->m_Sprite.nImageSet, 91);
        EXPECT_EQ(picture->m_Sprite.nFrame, c.row == 0 ? 3 : 5);
        EXPECT_EQ(picture->m_sW, c.row == 0 ? 300 : 768);
        EXPECT_EQ(picture->m_sH, c.row == 0 ? 200 : 256);
        EXPECT_EQ(description->m_sCount,
                  std::min<int>(16, static_cast<int>((text.size() + c.width - 1) / c.width)));
        EXPECT_EQ(std::strlen(description->GetItem(0)->GetText()), c.width);
    }

    // A lead byte at the cut moves the cut one byte back.
    g_nEdition = 0;
    platform::text::SetActiveCodePage(949);
    // With 33 letters in front, the lead byte would be the 34th and last byte of the row, so the
    // row ends at 33 and the whole character opens the next.
    std::snprintf(g_szMapRegionDesc[3], sizeof(g_szMapRegionDesc[3]), "%s\xB0\xA1%s",
                  std::string(33, 'a').c_str(), std::string(40, 'b').c_str());
    scene->PickGuideEntry(19650, 0);
    EXPECT_EQ(std::string(description->GetItem(0)->GetText()), std::string(33, 'a'));
    EXPECT_EQ(std::string(description->GetItem(1)->GetText()).substr(0, 2), "\xB0\xA1");

    // Rows outside the picker change nothing.
    picker->Show(1);
    title->SetText("kept");
    // The picker has two rows, so 2 is the first index past the end. The kept title and the still
    // open picker show that the refusal comes before any change.
    for (int row : {-1, 2, 100}) EXPECT_EQ(scene->PickGuideEntry(19650, row), 0) << row;
    EXPECT_STREQ(title->GetText(), "kept");
    EXPECT_EQ(picker->m_bVisible, 1);
    // The texture set belongs to the manager, not to the test, so the hand-made frames are taken
    // out again and the count is set to match.
    images->pFrames.reset();
    images->nFrameCount = 0;
}

}  // namespace
