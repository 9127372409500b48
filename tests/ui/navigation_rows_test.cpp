// The quest navigation and title rows in the world scene: the navigation entry's layout, its
// distance and its click that sets or clears the goal marker, and the title's abilities, marks,
// conditions and the confirmation it asks for.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/character_record.h"
#include "data/map_tables.h"
#include "data/quest_record.h"
#include "data/strdef_table.h"
#include "data/text_tables.h"
#include "data/title_records.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "platform/text/code_page.h"
#include "ui/navigation_rows.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"
#include "ui/spanel.h"
#include "ui/tooltip_panels.h"
#include "ui_fixture.h"
#include "world/jhuman.h"

namespace ui_test {
namespace {

constexpr int kLayer = 5;
// This is both the index of the test quest in the quests vector and the quest id written into the
// navigation entries, so a row that finds the title has followed the id from one table to the
// other.
constexpr int kQuest = 77;

// The own character, recording the effects started on it.
class MarkedHuman : public JHuman {
public:
    // Keeps just the effect id and drops the other arguments, so no effect is started on this
    // character and the click test can compare the list of ids.
    void AddEffect(int nEffectId, int, int, float, float, JHuman*, int, float, HumanEffectSlot*, int,
                   int) override {
        added.push_back(nEffectId);
    }
    std::vector<int> added;
};

// Fills one 76-byte entry: six 16-bit fields in the first 12 bytes, then 64 bytes of text. Entry 2
// therefore starts at byte 152. The text area is zeroed before the copy, so a shorter text leaves
// nothing of an earlier one behind it. A text of 64 bytes or more is cut at 64 and has no
// terminating zero.
void WriteNavi(int entry, int16_t quest, int16_t npc, int16_t x1, int16_t z1, int16_t x2, int16_t z2,
               const std::string& text) {
    uint8_t* at = g_Navi + entry * 76;
    const int16_t fields[6] = {quest, npc, x1, z1, x2, z2};
    std::memcpy(at, fields, sizeof(fields));
    std::memset(at + 12, 0, 64);
    std::memcpy(at + 12, text.data(), std::min<size_t>(text.size(), 64));
}

// Puts a quest table, a character and a navigation window into the globals and the scene that the
// rows read. Those outlive a single test, so whatever SetUp installs here TearDown has to take out
// again.
class NaviRows : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Every text holds its own number, so an expected string such as "T1704.12" also proves
        // which table entry the row took.
        for (int n = 0; n < kStrDefCount; ++n) std::snprintf(StrDefTable[n], kStrDefLength, "T%d", n);
        // The vector gets its full size before its address is handed to the global; resizing it
        // later could move the records and leave g_pQuestTable pointing at freed memory.
        quests.resize(kQuestRecordCount);
        saved_quests = g_pQuestTable;
        g_pQuestTable = quests.data();
        std::snprintf(quests[kQuest].szTitle, sizeof(quests[kQuest].szTitle), "Lost Cat");
        quests[kQuest].byLevel = 12;
        scene().m_nSceneID = kSceneField;
        scene().m_pMyHuman = &human;
        // Where the character stands; its current move started elsewhere.
        human.m_fX = 100;
        human.m_fZ = 100;
        // Far from where the character stands, so the two can't be confused: from (400, -300) to
        // the point (100, 140) used below is more than 530, while from (100, 100) it is 40.
        human.m_fPathStartX = 400;
        human.m_fPathStartZ = -300;
        navi_window = Add(new SPanel(-1, 600, 600, 30, 30, 0, 6, 1, 0));
        scene().m_pNaviWnd = navi_window;
        // Five entries give the image frames 0 to 4. The marker checks below expect frames 0 and
        // 4.
        AddImage(13, {15, 15, 15, 15, 15});
    }
    void TearDown() override {
        // The layers link to the sprites themselves, not to copies, so they are emptied before the
        // rest of the fixture is taken apart.
        ClearLayers();
        // The character is a member of this fixture, so the scene has to let go of its address
        // before the fixture is destroyed.
        scene().m_pMyHuman = nullptr;
        scene().m_pNaviWnd = nullptr;
        g_pQuestTable = saved_quests;
        std::memset(g_Navi, 0, sizeof(g_Navi));
        std::memset(g_NpcPos, 0, sizeof(g_NpcPos));
        std::memset(StrDefTable, 0, sizeof(StrDefTable));
        UiFixture::TearDown();
    }
    // Returns a bare pointer that the caller must place: the tests below either hold it in a
    // unique_ptr or hand it to a list box.
    static SListBoxNaviListItem* Row(int entry) {
        return new SListBoxNaviListItem(entry, 0, 0, 238, 56, 0, 0xFF535353, 1, 0);
    }

    std::vector<QuestRecord> quests;
    QuestRecord* saved_quests = nullptr;
    MarkedHuman human;
    SPanel* navi_window = nullptr;
};

// A line holds 34 bytes. With 34 the second line is empty and the name sits at y 3; with 40 the
// remaining 6 go to the second line, and the name moves up to y -6 to make room for it.
TEST_F(NaviRows, ALongDescriptionTakesTwoLinesCutAtWholeCharacters) {
    WriteNavi(0, kQuest, 0, 90, 90, 110, 110, std::string(34, 'd'));
    WriteNavi(1, kQuest, 0, 90, 90, 110, 110, std::string(40, 'e'));
    std::unique_ptr<SListBoxNaviListItem> short_text(Row(0));
    EXPECT_EQ(short_text->m_nKind, kControlKindNaviRow);
    EXPECT_STREQ(short_text->m_pLevel->GetText(), "T1704.12");
    EXPECT_EQ(short_text->m_pName->m_sY, 3) << "34 bytes fit one line";
    EXPECT_EQ(short_text->m_pLine1->m_sY, 21);
    EXPECT_EQ(std::string(short_text->m_pLine1->GetText()), std::string(34, 'd'));
    EXPECT_STREQ(short_text->m_pLine2->GetText(), "");
    std::unique_ptr<SListBoxNaviListItem> long_text(Row(1));
    EXPECT_EQ(long_text->m_pName->m_sY, -6);
    EXPECT_EQ(long_text->m_pLine2->m_sY, 30);
    EXPECT_EQ(std::string(long_text->m_pLine2->GetText()), std::string(6, 'e'));

    // Under this edition and code page the bytes B0 A1 form one character. After 33 single bytes
    // its first byte is number 34, so a plain cut at 34 would split it; the line takes 35 bytes
    // instead and leaves the five letters for the second line.
    g_nEdition = 1;
    platform::text::SetActiveCodePage(949);
    WriteNavi(2, kQuest, 0, 90, 90, 110, 110, std::string(33, 'f') + "\xB0\xA1" + std::string(5, 'g'));
    std::unique_ptr<SListBoxNaviListItem> wide(Row(2));
    EXPECT_EQ(std::string(wide->m_pLine1->GetText()), std::string(33, 'f') + "\xB0\xA1") << "cut after 35";
    EXPECT_EQ(std::string(wide->m_pLine2->GetText()), std::string(5, 'g'));
    // Both settings are global, so they go back to the values the other tests run with.
    g_nEdition = 0;
    platform::text::SetActiveCodePage(1252);

    // Entry 3 is still all zeros here, so its quest id is 0. Such rows get a marker but no name,
    // and Draw has to cope with the null name.
    for (int entry : {-1, 3, 100}) {
        std::unique_ptr<SListBoxNaviListItem> empty(Row(entry));
        EXPECT_EQ(empty->m_pName, nullptr) << entry;
        ASSERT_NE(empty->m_pMarker, nullptr);
        empty->Draw(container().m_Layers, 0, 0, kLayer, 0);
    }
}

// The character is at (100, 100). The rectangle from (100, 130) to (100, 150) has its centre at
// (100, 140), 40 away; the NPC at (103, 104) is 3 and 4 away along the axes, so 5. The two results
// can't be mistaken for each other.
TEST_F(NaviRows, TheDistanceGoesToTheRectanglesCentreOrTheNpc) {
    WriteNavi(0, kQuest, 5, 100, 130, 100, 150, "");
    // Differs from entry 0 just in x1. Both name NPC 5, so the zero alone makes this row measure
    // to the NPC.
    WriteNavi(1, kQuest, 5, 0, 130, 100, 150, "");
    g_NpcPos[5] = {5, 103, 104};
    std::unique_ptr<SListBoxNaviListItem> centre(Row(0));
    std::unique_ptr<SListBoxNaviListItem> npc(Row(1));
    centre->Draw(container().m_Layers, 0, 0, kLayer, 0);
    npc->Draw(container().m_Layers, 0, 0, kLayer, 0);
    EXPECT_STREQ(centre->m_pName->GetText(), "Lost Cat(40m)");
    EXPECT_STREQ(npc->m_pName->GetText(), "Lost Cat(5m)") << "x1 = 0: the NPC's position";

    // A tracked quest with its state byte set goes to the NPC too.
    int16_t quest = kQuest;
    // Log entries are 44 bytes apart, so index 4 starts at byte 176: the quest id goes to byte 188
    // and the state byte to 216. The id is copied with memcpy because the log is addressed in
    // bytes.
    std::memcpy(scene().m_QuestLog + 44 * 4 + 12, &quest, sizeof(quest));
    scene().m_QuestLog[44 * 4 + 40] = 1;
    centre->Draw(container().m_Layers, 0, 0, kLayer, 0);
    EXPECT_STREQ(centre->m_pName->GetText(), "Lost Cat(5m)");
    // The state byte is still set, so it is the missing position of NPC 4000 that sends the row
    // back to the centre. The same row object shows the new distance, which means Draw reads the
    // entry again.
    WriteNavi(0, kQuest, 4000, 100, 130, 100, 150, "");
    centre->Draw(container().m_Layers, 0, 0, kLayer, 0);
    EXPECT_STREQ(centre->m_pName->GetText(), "Lost Cat(40m)") << "an NPC without a position";
}

TEST_F(NaviRows, ClickingTheTargetClearsItAndClickingAgainSetsItAgain) {
    WriteNavi(0, kQuest, 0, 100, 130, 100, 150, "");
    // The list starts at (20, 20) with rows of 238 by 56, so the clicks at (30, 30) land on its
    // first row.
    auto* list = Add(new SListBox(-1, 10, 1, 20, 20, 238, 56, 0, 6, 1, 0, 0, -1, -1));
    SListBoxNaviListItem* row = Row(0);
    list->AddItem(row);
    // Entry 0 starts out as the target, so the first click takes the clearing path and the second
    // the setting path.
    scene().m_sNaviEntry = 0;
    scene().m_bNaviMarker = 1;
    // The highlight, the marker frame and the name's colour are worked out while drawing, so the
    // row must be drawn before they are checked.
    container().Draw();
    EXPECT_EQ(row->m_bHighlighted, 1);
    EXPECT_EQ(row->m_pMarker->GetSprite()->nFrame, 4);
    EXPECT_EQ(row->m_pName->m_Font.dwTextColor, 0xFFE4A380u);

    Click(30, 30);
    EXPECT_EQ(scene().m_sNaviEntry, -1);
    EXPECT_EQ(scene().m_bNaviMarker, 0);
    // The distance leaves the name with the click itself, before the next draw.
    EXPECT_STREQ(row->m_pName->GetText(), "Lost Cat");
    EXPECT_EQ(TooltipStale, 1);
    EXPECT_EQ(container().m_pFocus, navi_window);
    // The second draw links the same sprites again, so the links from the first are dropped
    // beforehand.
    ClearLayers();
    container().Draw();
    EXPECT_EQ(row->m_pMarker->GetSprite()->nFrame, 0);
    EXPECT_EQ(row->m_pName->m_Font.dwTextColor, 0xFF7D7A79u);

    // Empties the record so that the list below holds the effects of the second click alone.
    human.added.clear();
    Click(30, 30);
    EXPECT_EQ(scene().m_sNaviEntry, 0);
    EXPECT_EQ(scene().m_bNaviMarker, 1);
    EXPECT_THAT(human.added, ::testing::ElementsAre(kNaviMarkerEffect));
    // The marker goes to the middle of the entry's rectangle: (100 + 100) / 2 and (130 + 150) / 2.
    EXPECT_EQ(scene().m_fMarkerX, 100);
    EXPECT_EQ(scene().m_fMarkerZ, 140);

    // An entry without a quest takes the click and does nothing else.
    WriteNavi(1, 9000, 0, 1, 1, 1, 1, "");
    std::unique_ptr<SListBoxNaviListItem> broken(Row(1));
    // Lowered first, because the earlier clicks raised it; staying at 0 shows that this click
    // stopped before the tooltip step. The target likewise stays at entry 0 from the click before.
    TooltipStale = 0;
    EXPECT_EQ(broken->OnMouse(kLeftButtonUp, 0, 5, 5), kMouseTaken);
    EXPECT_EQ(TooltipStale, 0);
    EXPECT_EQ(scene().m_sNaviEntry, 0);
}

// ---- titles ----

class TitleRows : public NaviRows {
protected:
    // The base SetUp has to run first: it fills the whole text table with numbered strings and
    // would overwrite entry 430, which is set below.
    void SetUp() override {
        NaviRows::SetUp();
        own = &g_pObjectManager->m_CharacterRecord;
        Title(5, 2, "Hunter", 2);
        Title(6, 0, "Sage", 0);
        Title(7, 1, "Chief", 0);
        // The doubled percent sign leaves a plain %d in the stored text, which the row later fills
        // with the ability's value: "Attack +%d" and 7 give "Attack +7".
        std::snprintf(g_szEffectDesc[11], sizeof(g_szEffectDesc[11]), "Attack +%%d");
        // The three slots cover the three cases: id 0 is skipped and uses up no line, id 11 has an
        // effect description, and id 30 has none, so its line comes from text 430.
        g_TitleLevel[5][2].sAbility[0] = 0;
        g_TitleLevel[5][2].sAbility[1] = 11;
        g_TitleLevel[5][2].sValue[1] = 7;
        g_TitleLevel[5][2].sAbility[2] = 30;
        g_TitleLevel[5][2].sValue[2] = 9;
        std::snprintf(StrDefTable[430], kStrDefLength, "Guard %%d");
        title_window = Add(new SPanel(-1, 600, 500, 30, 30, 0, 6, 1, 0));
        title_window->SetId(kTitleWindowId);
        scene().m_pNoticePanel = new SMessagePanel(0, 0, 300, 100);
        scene().m_pMessageBox = new SMessageBox(1, nullptr, kBoxYesNo, 10, 10);
    }
    void TearDown() override {
        // Both objects were created in SetUp with new and belong to this fixture, so they are
        // deleted here and the scene's pointers cleared.
        DeleteAndNull(&scene().m_pNoticePanel);
        DeleteAndNull(&scene().m_pMessageBox);
        std::memset(g_TitleLevel, 0, sizeof(g_TitleLevel));
        std::memset(g_szEffectDesc, 0, sizeof(g_szEffectDesc));
        NaviRows::TearDown();
    }
    static void Title(int title, int level, const char* name, int condition) {
        TitleLevelRecord& record = g_TitleLevel[title][level];
        std::snprintf(record.szName, sizeof(record.szName), "%s", name);
        record.byQualifyType = static_cast<uint8_t>(condition);
    }
    void Own(int title, int level) {
        // One byte holds two titles with four level bits each, the odd title in the upper half.
        // Title 5 at level 2 is bit 2 + 4 = 6 of byte 2; title 6 at level 0 is bit 0 of byte 3.
        // The OR keeps what was owned before.
        own->TitleBits[title / 2] |= static_cast<uint8_t>(1 << (level + 4 * (title % 2)));
    }

    CharacterRecord* own = nullptr;
    SPanel* title_window = nullptr;
};

TEST_F(TitleRows, ATitleShowsItsLevelAbilitiesAndMarks) {
    Own(5, 2);
    // Being in this list makes title 5 a displayed one, which is separate from being the current
    // title: the displayed marker shows frame 4 while the other marker stays at 0.
    own->byTitleList[4] = 5;
    SListBoxTitleListItem row(5, 2, 0, 0, 289, 85, 0, 0xFF535353, 1, 0);
    EXPECT_EQ(row.m_nKind, kControlKindNaviRow);
    // Levels count from 0 in the data and from 1 on the screen, so level 2 reads as 3, padded to
    // two places.
    EXPECT_STREQ(row.m_pLevel->GetText(), "T1704. 3");
    EXPECT_STREQ(row.m_pName->GetText(), "Hunter");
    EXPECT_STREQ(row.m_pLines[0]->GetText(), "Attack +7")
        << "the first ability id above 0, on the first line";
    EXPECT_STREQ(row.m_pLines[1]->GetText(), "Guard 9") << "no description: the text table's";
    EXPECT_STREQ(row.m_pLines[2]->GetText(), "");
    EXPECT_EQ(row.m_pName->m_Font.dwTextColor, 0xFFBCBCBCu) << "owned";
    EXPECT_EQ(row.m_pDisplayedMarker->GetSprite()->nFrame, 4);
    EXPECT_EQ(row.m_pMarker->GetSprite()->nFrame, 0);

    // The record changes after the row was built. Drawing picks it up, so the row needs no
    // rebuilding when the current title changes.
    own->byActiveTitle = 5;
    row.Draw(container().m_Layers, 10, 20, kLayer, 0);
    EXPECT_EQ(row.m_byState, 1);
    EXPECT_EQ(row.m_pName->m_Font.dwTextColor, 0xFFE4A380u) << "now the current title";
    EXPECT_EQ(row.m_pMarker->GetSprite()->nFrame, 4);
    // The background is drawn 25 pixels to the right of the x that was passed: 10 + 25.
    EXPECT_EQ(row.m_Background.fX, 35);
    own->byActiveTitle = 0;
    std::memset(own->TitleBits, 0, sizeof(own->TitleBits));
    row.Draw(container().m_Layers, 10, 20, kLayer, 0);
    EXPECT_EQ(row.m_pLines[0]->m_Font.dwTextColor, 0xFF7D7A79u) << "neither owned nor current";

    // In each pair either the title or the level is out of range; a title has four levels, 0 to 3.
    // The row then has no name, yet it still draws and still takes the click.
    for (auto [title, level] : {std::pair{-1, 0}, {256, 0}, {5, 4}, {5, -1}}) {
        SListBoxTitleListItem empty(title, level, 0, 0, 289, 85, 0, 0xFF535353, 1, 0);
        EXPECT_EQ(empty.m_pName, nullptr);
        empty.Draw(container().m_Layers, 0, 0, kLayer, 0);
        EXPECT_EQ(empty.OnMouse(kLeftButtonUp, 0, 5, 5), kMouseTaken);
    }
}

TEST_F(TitleRows, ClickingAnOwnedTitleAsksForTheChoiceAndConditionsCanRefuseIt) {
    Own(6, 0);
    Own(5, 2);
    // Title 6 is in the displayed list and title 5 is not, which is why the clicked-displayed flag
    // becomes 1 for the first row and 0 for the second.
    own->byTitleList[0] = 6;
    SListBoxTitleListItem sage(6, 0, 0, 0, 289, 85, 0, 0xFF535353, 1, 0);
    EXPECT_EQ(sage.OnMouse(kLeftButtonUp, 0, 5, 5), kMouseTaken);
    SMessageBox& box = *scene().m_pMessageBox;
    EXPECT_EQ(box.m_bVisible, 1);
    EXPECT_EQ(box.m_nValue, 6);
    EXPECT_EQ(box.GetPurpose(), kTitleChoicePurpose);
    EXPECT_EQ(scene().m_bTitleClickedDisplayed, 1);
    EXPECT_EQ(container().m_pFocus, title_window);
    EXPECT_EQ(TooltipStale, 1);
    // Hidden again so that the next visibility check tells whether the next click opened it.
    box.Show(0);

    SListBoxTitleListItem hunter(5, 2, 0, 0, 289, 85, 0, 0xFF535353, 1, 0);
    hunter.OnMouse(kLeftButtonUp, 0, 5, 5);
    EXPECT_EQ(box.m_bVisible, 0) << "condition kind 2 while its flag is 0";
    EXPECT_STREQ(scene().m_pNoticePanel->m_pPlainRows[0]->GetText(), "T1359");
    // The flag was 1 from the click before, so it is written even when the condition then refuses
    // the choice.
    EXPECT_EQ(scene().m_bTitleClickedDisplayed, 0);
    scene().m_byTitleCondition2 = 1;
    hunter.OnMouse(kLeftButtonUp, 0, 5, 5);
    EXPECT_EQ(box.m_bVisible, 1) << "met";
    EXPECT_EQ(box.m_nValue, 5);
    box.Show(0);

    SListBoxTitleListItem chief(7, 1, 0, 0, 289, 85, 0, 0xFF535353, 1, 0);
    chief.OnMouse(kLeftButtonUp, 0, 5, 5);
    EXPECT_EQ(box.m_bVisible, 0) << "a title not owned at this level asks nothing";

    own->byActiveTitle = 6;
    // Focus is taken away so that finding it on the title window proves this click moved it.
    container().SetFocus(nullptr);
    sage.OnMouse(kLeftButtonUp, 0, 5, 5);
    EXPECT_EQ(box.m_bVisible, 0) << "the current title";
    EXPECT_EQ(container().m_pFocus, title_window) << "only the focus moves";

    scene().m_nSceneID = 30003;
    // With no current title, and title 6 owned, the scene id is the one thing left that can stop
    // the click.
    own->byActiveTitle = 0;
    container().SetFocus(nullptr);
    sage.OnMouse(kLeftButtonUp, 0, 5, 5);
    EXPECT_EQ(box.m_bVisible, 0) << "outside the world scene";
    EXPECT_EQ(container().m_pFocus, nullptr);
}

}  // namespace
}  // namespace ui_test
