// The scene's interface helpers: name labels of characters coming into view, keep-priorities,
// land changes, the map-region and nation tests, the ticker and the small lookups.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "base/edition.h"
#include "base/log.h"
#include "base/login_state.h"
#include "data/crafting_records.h"
#include "data/map_tables.h"
#include "data/startup_records.h"
#include "data/text_rules.h"
#include "data/text_tables.h"
#include "data/ui_tables.h"
#include "field/core/field_actions_fixture.h"
#include "field/messages/spawn_messages.h"
#include "support/temp_folder.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace {

using field_core_test::ActionsTest;
using field_core_test::HostileHuman;

// Prepares two text formats and the player's level, and supplies spawn records for the label and
// priority tests. The tables that tests fill are globals, so TearDown zeroes them for the derived
// land fixture as well.
class InterfaceHelpersTest : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        // The doubled percent sign leaves a single one in the table, so the stored text is still a
        // format. The scene fills in the number or name later, as in "side one 1".
        std::snprintf(StrDefTable[1998], kStrDefLength, "side one %%d");
        std::snprintf(StrDefTable[396], kStrDefLength, "enter %%s");
        // Level differences are measured from here: a monster of level 32 is two levels up, and
        // one of level 30 is level with the player.
        Record().sLevel = 30;
    }
    void TearDown() override {
        std::memset(g_MapRegionRect, 0, sizeof(g_MapRegionRect));
        std::memset(g_byMapRegionId, 0, sizeof(g_byMapRegionId));
        std::memset(g_ServerTable, 0, sizeof(g_ServerTable));
        std::memset(g_szNationName, 0, sizeof(g_szNationName));
        std::memset(g_OverCoreDesc, 0, sizeof(g_OverCoreDesc));
        std::memset(g_ConvertCore, 0, sizeof(g_ConvertCore));
        g_sOwnFaction = 0;
        g_sAlliedNation = 0;
        ActionsTest::TearDown();
    }
    // A spawn record of character `id` named "Name".
    static MSG_SpawnObject Spawn(int id, int nation, int kind) {
        MSG_SpawnObject rec{};
        rec.Header.SenderId = static_cast<uint16_t>(id);
        std::snprintf(rec.szName, sizeof(rec.szName), "Name");
        // The nation sits in the top four bits of the field, so nation 2 is stored as 0x2000. Only
        // values up to 15 survive the cast.
        rec.wNationTitle = static_cast<uint16_t>(nation << 12);
        rec.byKind = static_cast<uint8_t>(kind);
        return rec;
    }
    std::string Label(const JHuman& h) { return const_cast<JHuman&>(h).m_NameLabel.GetText(); }
};

TEST_F(InterfaceHelpersTest, NameLabelsTakeTheirColourAndText) {
    // The title item that cases put into equipment slot 8; its second grade of 6 is what gives the
    // orange colour.
    Item(700, 0).cSecondGrade = 6;
    struct Case {
        const char* what;
        int id;
        // Runs after the match states and the record are reset and before the label is computed,
        // so a case changes only what it is about.
        std::function<void(JFieldScene&, MSG_SpawnObject&)> setup;
        uint32_t colour;
        std::string text;
        uint32_t titleColour;
    };
    const Case cases[] = {
        {"own nation, no title: white", 100, [](JFieldScene&, MSG_SpawnObject&) {}, 0xFFFFFFFF, "Name", 0},
        {"grade-6 title: orange", 100, [](JFieldScene&, MSG_SpawnObject& r) { r.sEquip[8] = 700; },
         0xFFFF8000, "Name", 0xFFFF8000},
        {"grade-6 title, match state 0: the plain name in orange", 100,
         [](JFieldScene& s, MSG_SpawnObject& r) {
             // This case and the next differ only in the match state. In state 0 the title's
             // orange and the plain name win, while in state 1 the side's text and colour stay on
             // the label.
             r.sEquip[8] = 700;
             r.sFaction = 5;
             s.m_cEventMode10AA = 0;
         },
         0xFFFF8000, "Name", 0xFFFF8000},
        {"grade-6 title, match state 1: the side text stays", 100,
         [](JFieldScene& s, MSG_SpawnObject& r) {
             r.sEquip[8] = 700;
             r.sFaction = 5;
             s.m_cEventMode10AA = 1;
         },
         0xAAFF2200, "T2115", 0xFFFF8000},
        {"monster two levels up", 3000, [](JFieldScene&, MSG_SpawnObject& r) { r.byLevel = 32; },
         GetLevelDiffColour(2), "Name", 0},
        {"faction 1 while the party match is in state 0", 100,
         [](JFieldScene& s, MSG_SpawnObject& r) {
             r.sFaction = 1;
             s.m_cEventMode1099 = 0;
         },
         0xFFFFFFFF, "side one 1", 0},
        {"server 17, kind 10", 3000,
         [](JFieldScene&, MSG_SpawnObject& r) {
             CurrentChannelIndex = 17;
             r.byLevel = 30;
         },
         0xFF00FF00, "Name", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both match states go back to -1 and the channel to 0, so that no setting from the
        // previous case carries over.
        scene->m_cEventMode1099 = scene->m_cEventMode10AA = -1;
        CurrentChannelIndex = 0;
        // The kind is picked by comparing the case's description, so rewording that text would
        // silently give the record kind 1 instead of 10.
        MSG_SpawnObject rec = Spawn(c.id, 1, std::strcmp(c.what, "server 17, kind 10") == 0 ? 10 : 1);
        c.setup(*scene, rec);
        HostileHuman* h = Human(c.id);
        scene->GetNameColor(h, rec);
        EXPECT_EQ(h->m_NameLabel.m_Font.dwTextColor, c.colour);
        EXPECT_EQ(Label(*h), c.text);
        // The title colour is stored apart from the label's colour. It stays orange even where the
        // label itself shows the side colour.
        EXPECT_EQ(h->m_dwNameColour, c.titleColour);
    }
    CurrentChannelIndex = 0;
}

TEST_F(InterfaceHelpersTest, AnEnemyNationPlayerWithAnotherFactionIsHostileAndBadTitlesGiveNoGrade) {
    MSG_SpawnObject rec = Spawn(100, 2, 1);
    rec.sFaction = 3;
    rec.sEquip[8] = 26000;  // past the item table
    HostileHuman* h = Human(100);
    scene->m_cEventMode10AA = 3;
    scene->GetNameColor(h, rec);
    EXPECT_EQ(h->m_NameLabel.m_Font.dwTextColor, 0xAAFF2200u);
    // An item id beyond the table must count as no title, leaving the colour at zero.
    EXPECT_EQ(h->m_dwNameColour, 0u);
    // A name field without its terminator is cut at the field's end.
    std::memset(rec.szName, 'x', sizeof(rec.szName));
    scene->GetNameColor(h, rec);
    EXPECT_EQ(Label(*h), std::string(16, 'x'));
}

TEST_F(InterfaceHelpersTest, SpawnPriorities) {
    struct Case {
        int id, kind, npc, flags, body, priority;
    };
    // Ids 5 and 10245 both rate 4. Id 100 rates 2 by default and 3 with body item 465 or flag 2.
    // Npc code 7 lifts id 3000 to 3, but leaves id 2048 at 0.
    const Case cases[] = {
        {5, 1, 0, 0, 0, 4},     {5 + 10240, 1, 0, 0, 0, 4}, {3000, 2, 0, 0, 0, 3}, {3000, 3, 0, 0, 0, 3},
        {100, 1, 0, 0, 465, 3}, {100, 1, 0, 2, 0, 3},       {3000, 0, 7, 0, 0, 3}, {100, 1, 0, 0, 0, 2},
        {3000, 22, 0, 0, 0, 1}, {3000, 25, 0, 0, 0, 1},     {3000, 4, 0, 0, 0, 0}, {2048, 0, 7, 0, 0, 0},
    };
    for (const Case& c : cases) {
        MSG_SpawnObject rec = Spawn(c.id, 0, c.kind);
        rec.sNpcCode = static_cast<int16_t>(c.npc);
        rec.bySecondFlags = static_cast<uint8_t>(c.flags);
        rec.sEquip[0] = static_cast<int16_t>(c.body);
        EXPECT_EQ(scene->GetSpawnPriority(rec), c.priority) << c.id << " kind " << c.kind;
    }
}

class LandTest : public InterfaceHelpersTest {
protected:
    void SetUp() override {
        InterfaceHelpersTest::SetUp();
        // Region 2 at x 0..99, region 3 at 100..199, region 150 at 200..299; none beyond.
        const int ids[] = {2, 3, 150};
        for (int i = 0; i < 3; ++i) {
            // Neighbouring rectangles share the edges at 100 and 200, so the tests stay well
            // inside them, at 50, 150 and 250. Position 500 lies in none and gives land 0.
            g_MapRegionRect[i] = MapRect{100 * i, 0, 100 * i + 100, 100};
            g_byMapRegionId[i] = static_cast<uint8_t>(ids[i]);
        }
        std::snprintf(g_ServerTable[0][0].szName, sizeof(g_ServerTable[0][0].szName), "Server A");
        g_ServerTable[0][0].nNation = 2;
        // The server belongs to nation 2, whose name is in entry 1, because the table index is the
        // nation number minus one.
        std::snprintf(g_szNationName[1], sizeof(g_szNationName[1]), "Nation B");
        land_label = AddControl(new SText(-1, "", 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0), 11786);
    }
    SText* land_label = nullptr;
};

TEST_F(LandTest, AChangeIsAnnouncedAndAnotherWithin5000MsIsIgnored) {
    scene->m_sLandNumber = 1;
    EXPECT_EQ(scene->CheckMoveLand(50, 50), 2);
    EXPECT_EQ(Notice(), "enter T872");
    EXPECT_STREQ(land_label->GetText(), "T872");
    EXPECT_NE(scene->m_dwLandNoticeTime, 0u);
    // Only 4,000 ms have passed, so although x 150 lies in region 3, the call returns the stored
    // land 2 and changes nothing.
    Advance(4000);
    EXPECT_EQ(scene->CheckMoveLand(150, 50), 2);
    EXPECT_EQ(scene->m_sLandNumber, 2);
}

TEST_F(LandTest, SpecialLandsAreStoredQuietlyAnd200BackTo0AnnouncesLand0) {
    scene->m_sLandNumber = 3;
    // Land 150 is returned and stored like any other, but neither the notice nor its time is set.
    EXPECT_EQ(scene->CheckMoveLand(250, 50), 150);
    EXPECT_EQ(scene->m_dwLandNoticeTime, 0u);
    EXPECT_EQ(Notice(), blank);

    scene->m_sLandNumber = 200;
    // Outside all rectangles the land is 0. The label then shows the server's name, while the
    // notice names the nation that owns the server.
    EXPECT_EQ(scene->CheckMoveLand(500, 500), 0);
    EXPECT_STREQ(land_label->GetText(), "Server A");
    EXPECT_EQ(Notice(), "enter Nation B");
}

TEST_F(LandTest, AServerWithoutAnOwningNationIsLoggedInstead) {
    // The temporary folder has to exist before the log is opened, because the file is read back
    // from it below.
    test_support::TempProgramFolder folder;
    ASSERT_TRUE(OpenLog("VeylClient.log"));
    // Without an owner the table index would be 0 minus 1, and this -1 is the number expected in
    // the log line. The name table must not be read with it.
    g_ServerTable[0][0].nNation = 0;
    scene->m_sLandNumber = 200;
    scene->CheckMoveLand(500, 500);
    // Closing the log first makes sure the line has reached the file before it is read.
    CloseLog();
    EXPECT_NE(folder.ReadText("VeylClient.log").find("CheckMoveLand Nation:-1\r\n"), std::string::npos);
    EXPECT_EQ(Notice(), blank);
}

TEST_F(InterfaceHelpersTest, OnlyTheFirstRectangleHoldingTheOwnPositionCounts) {
    // Both rectangles hold the player's position. Index 12 comes first and decides, so the answer
    // is false until that rectangle is emptied.
    g_MapRegionRect[12] = MapRect{0, 0, 200, 200};
    g_MapRegionRect[59] = MapRect{0, 0, 200, 200};
    EXPECT_FALSE(scene->IsInMapRegion59());
    g_MapRegionRect[12] = MapRect{};
    EXPECT_TRUE(scene->IsInMapRegion59());
    // This coordinate is far too large for an integer, and converting it directly would be
    // undefined in C++. The expected answer is simply false.
    own->m_fX = 1e30f;
    EXPECT_FALSE(scene->IsInMapRegion59());
}

TEST_F(InterfaceHelpersTest, FriendlyNations) {
    HostileHuman* other = Human(100);
    struct Case {
        int own, theirs, ally;
        bool friendly;
    };
    // Nations are friendly when they are equal, when the other is the allied nation, or when
    // either side has nation 0. Nations 1 and 2 without an alliance are not.
    const Case cases[] = {
        {1, 1, 0, true}, {1, 2, 2, true}, {1, 2, 0, false}, {0, 2, 0, true}, {1, 0, 3, true}};
    for (const Case& c : cases) {
        Record().cNation = static_cast<int8_t>(c.own);
        other->m_cNation = static_cast<uint8_t>(c.theirs);
        g_sAlliedNation = static_cast<int16_t>(c.ally);
        EXPECT_EQ(scene->IsFriendlyNation(other), c.friendly) << c.own << " " << c.theirs << " " << c.ally;
    }
    EXPECT_FALSE(scene->IsFriendlyNation(Human(3000)));
    EXPECT_FALSE(scene->IsFriendlyNation(nullptr));
}

TEST_F(InterfaceHelpersTest, TheTickerWrapsFromPage10BackToRows1To10) {
    SText* lines[10] = {};
    for (int k = 0; k < 10; ++k)
        lines[k] = AddControl(new SText(-1, "", 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0), 28686 + k);
    // A record is 580 bytes long with its text starting at byte 4, which leaves 576 bytes for the
    // text. Fifteen rows are filled so that showing a row outside 1 to 10 would be noticed.
    for (int row = 0; row < 15; ++row)
        std::snprintf(reinterpret_cast<char*>(g_OverCoreDesc) + row * 580 + 4, 16, "row %d", row);
    // Row 3's text runs to its record's end without a terminator.
    std::memset(g_OverCoreDesc + 3 * 580 + 4, 'y', 576);
    // Page 10 is followed by page 1, which shows rows 1 to 10. Page 2 starts at row 2 and wraps,
    // so its tenth line is row 1 again.
    scene->m_wTickerPage = 10;
    scene->ScrollTickerText();
    EXPECT_EQ(scene->m_wTickerPage, 1);
    EXPECT_STREQ(lines[0]->GetText(), "row 1");
    EXPECT_STREQ(lines[9]->GetText(), "row 10");
    EXPECT_EQ(std::string(lines[2]->GetText()).find_first_not_of('y'), std::string::npos);
    scene->ScrollTickerText();
    EXPECT_STREQ(lines[0]->GetText(), "row 2");
    EXPECT_STREQ(lines[9]->GetText(), "row 1");
}

TEST_F(InterfaceHelpersTest, ConvertCoreLookupsAndAutoHuntSlots) {
    // The first value is the group that the lookup returns, and the other five are the ids that
    // belong to it. Id 903 is found in the middle of the row, and 905 is in none, so both lookups
    // give -1 for it.
    const int16_t row[6] = {41, 900, 901, 902, 903, 904};
    std::memcpy(g_ConvertCore[3].Data, row, sizeof(row));
    g_ConvertCore[3].Data[12] = 2;
    EXPECT_EQ(scene->GetConvertCoreGroup(903), 41);
    EXPECT_EQ(scene->GetConvertCoreGrade(903), 2);
    EXPECT_EQ(scene->GetConvertCoreGroup(905), -1);
    EXPECT_EQ(scene->GetConvertCoreGrade(905), -1);

    // Slot 0 accepts the item made with 700 and slot 1 the one made with 29. Putting the first
    // into slot 1 returns 0 and shows a notice.
    Item(10, 700);
    Item(11, 29);
    EXPECT_EQ(scene->IsAutoHuntSlotItem(0, 10), 1);
    EXPECT_EQ(scene->IsAutoHuntSlotItem(1, 11), 1);
    EXPECT_EQ(scene->IsAutoHuntSlotItem(1, 10), 0);
    EXPECT_EQ(Notice(), "T2020");
}

}  // namespace
