// The world map window: its size on a 768-line screen, the grade letters of the war standings, the
// Devir information asked for once within 5000 ms, and the countdown that counts a started minute.
#include <gmock/gmock.h>

#include <cstring>
#include <ctime>

#include "base/edition.h"
#include "base/login_state.h"
#include "base/world_entry.h"
#include "data/ui_tables.h"
#include "field/messages/item_fixture.h"
#include "field/ui/interface_binding.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/spanel.h"

namespace field_social_test {
namespace {

using field_messages_test::ItemTest;

// Stands in for the world map window by registering the controls the scene looks up by id, so the
// scene's own SelectWorldMapView and OnVisibleWorldMap can run without the real layout. The tests
// then read results back from those controls and from the captured packets.
class WorldMapTest : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        window = AddControl(NewPanel(), 11921);
        window->Show(0);
        AddControl(NewPanel(), 11922);
        picture = AddControl(NewPanel(), 11924);
        views = AddControl(new SListBox(-1, 128, 5, 0, 0, 130, 80, 0, 6, 1, 0, 0, -1, -1), 11935);
        // Row order matters: the row index is the view number, so view 0 captions 11932 with "all"
        // and view 4 with "west".
        for (const char* name : {"all", "north", "south", "east", "west"}) views->AddItem(NewRow(name));
        AddText(11932);
        for (int id : {19426, 19427, 19428, 19430, 19431}) AddText(id);
        AddControl(NewPanel(), 19429);
        countdown = AddText(30001);
        world->m_pWarCountdownText = countdown;
        Record().cNation = 2;
        world->m_sLandNumber = 1;
        // With the last request at 0 and the clock at 100000, the first opening is already past
        // the 5000 ms limit and may ask.
        world->m_dwDevirRequestTime = 0;
        SetTime(100000);
        // Drops whatever setup sent, so that DevirRequests counts packets of the test alone.
        sink->Drain();
    }
    void TearDown() override {
        // These are globals that outlive the fixture; a leftover channel or switch would change
        // which panels the next test sees.
        CurrentChannelIndex = 0;
        std::memset(EditionSwitches, 0, sizeof(EditionSwitches));
        std::memset(g_BK, 0, sizeof(g_BK));
        ItemTest::TearDown();
    }
    static SListBoxItem* NewRow(const char* text) {
        return new SListBoxItem(text, 0xFFFFFFFF, 0, 0, 130, 16, 0, 0, 0, 0);
    }
    static void SetTime(int ms) { g_pTimerManager->m_nCurrentTime = ms; }
    int DevirRequests() {
        int n = 0;
        for (uint16_t type : SentTypes()) n += type == 0x3852;
        return n;
    }

    SPanel* window = nullptr;
    SPanel* picture = nullptr;
    SListBox* views = nullptr;
    SText* countdown = nullptr;
};

TEST_F(WorldMapTest, ViewZeroOnA768LineScreenIsScaledBy704Over879) {
    ASSERT_EQ(field_ui::CurrentScreen().H, 768);
    world->SelectWorldMapView(0);
    // 1024 * 704 / 879 is 820.1, cut to 820 for the picture; the window adds 8.
    EXPECT_EQ(window->m_sW, 828) << "8 + trunc(1024 * 704 / 879)";
    EXPECT_EQ(window->m_sH, 704);
    EXPECT_EQ(picture->m_sW, 820);
    EXPECT_EQ(TextOf(11932), "all");

    world->SelectWorldMapView(4);
    EXPECT_EQ(window->m_sH, 704 - 18) << "views past 0 keep a title bar";
    EXPECT_EQ(TextOf(11932), "west");
}

TEST_F(WorldMapTest, GradeLettersRunFromDToAAndANoneGradeReadsX) {
    // The doubled percent sign leaves "%c" in the table, which the window later fills with the
    // grade letter.
    std::snprintf(StrDefTable[1958], kStrDefLength, "A:%%c");
    std::snprintf(StrDefTable[1959], kStrDefLength, "B:%%c");
    std::snprintf(StrDefTable[1960], kStrDefLength, "best:%%c");
    EditionSwitches[9] = 1;
    CurrentChannelIndex = 15;
    struct Case {
        uint8_t a, b;
        const char *grade_a, *grade_b, *best;
    } cases[] = {{0, 3, "A:D", "B:A", "best:A"}, {3, 0xFF, "A:A", "B:X", "best:A"}};
    for (const Case& c : cases) {
        window->Show(0);
        world->m_byWarStanding[0] = c.a;
        world->m_byWarStanding[1] = c.b;
        world->OnVisibleWorldMap();
        EXPECT_EQ(TextOf(19426), c.grade_a);
        EXPECT_EQ(TextOf(19427), c.grade_b);
        EXPECT_EQ(TextOf(19428), c.best);
    }
}

TEST_F(WorldMapTest, TheSingleGradePanelShowsTheWarTablePercentageOfGradeA) {
    std::snprintf(StrDefTable[1904], kStrDefLength, "grade %%c");
    CurrentChannelIndex = 15;
    const int16_t percent = 37;
    // The percentages are 16-bit values stored downwards from offset 46, one per grade: grade 2 is
    // read at 46 - 2 * 2 = 42.
    std::memcpy(g_BK + 46 - 2 * 2, &percent, sizeof(percent));
    world->m_byWarStanding[0] = 2;
    app.m_pObjectManager->m_nWarCounts[3] = 125;
    world->OnVisibleWorldMap();
    EXPECT_EQ(TextOf(19426), "grade B");
    EXPECT_EQ(TextOf(19431), "37%");
    EXPECT_EQ(TextOf(19430), "2 T79");
}

TEST_F(WorldMapTest, TwoOpeningsWithinFiveSecondsAskForTheDevirInformationOnce) {
    world->OnVisibleWorldMap();
    EXPECT_TRUE(window->m_bVisible);
    world->OnVisibleWorldMap();
    // 4000 ms after the first request is still too early, so the three calls so far add up to one
    // packet.
    SetTime(104000);
    world->OnVisibleWorldMap();
    EXPECT_EQ(DevirRequests(), 1);
    world->OnVisibleWorldMap();
    SetTime(105001);
    world->OnVisibleWorldMap();
    // The count is 1 again rather than 2 because it relies on SentTypes returning just what was
    // sent since the previous count.
    EXPECT_EQ(DevirRequests(), 1) << "past 5000 ms it is asked again";
}

TEST_F(WorldMapTest, ANationOutsideTheFiveIsNotAskedFor) {
    Record().cNation = 0;
    world->OnVisibleWorldMap();
    EXPECT_EQ(DevirRequests(), 0);
}

TEST_F(WorldMapTest, TheCountdownCountsAStartedMinuteAndDisappearsOnceOver) {
    std::snprintf(StrDefTable[1147], kStrDefLength, "%%d min");
    ServerClockOffset = 0;
    // 61 seconds are one full minute and one started second, hence "2 min".
    world->m_nWarCountdownEnd = static_cast<int32_t>(std::time(nullptr) + 61);
    world->OnVisibleWorldMap();
    EXPECT_EQ(countdown->GetText(), std::string("2 min"));
    EXPECT_TRUE(countdown->m_bVisible);

    world->m_nWarCountdownEnd = static_cast<int32_t>(std::time(nullptr) - 1);
    world->OnVisibleWorldMap();
    EXPECT_FALSE(countdown->m_bVisible);
    // An end time in the past is also cleared to 0, not just hidden.
    EXPECT_EQ(world->m_nWarCountdownEnd, 0);
}

TEST_F(WorldMapTest, TheSecondWarZoneRefusesViewOne) {
    CurrentChannelIndex = 16;
    world->SelectWorldMapView(1);
    EXPECT_EQ(Notice(), "T1011");
    // The caption is still empty, so the refusal comes before the view's name is written.
    EXPECT_EQ(TextOf(11932), "");
}

}  // namespace
}  // namespace field_social_test
