// Party matching and party matches: the matching group, its accepted members and state; the two
// timed events on the tick clock, the offer, the opponent and the countdown to the fight, the
// banner, the entry results, the zone check, the item request prompt and the party-match list.
#include <gmock/gmock.h>

#include <memory>

#include "battle_fixture.h"
#include "environment/jdecal.h"
#include "frame/object_manager.h"
#include "scene/cmsgbox.h"
#include "support/fakes.h"
#include "ui/battle_rows.h"
#include "ui/sbutton.h"
#include "ui/seditable_text.h"
#include "ui/smulticolor_text.h"
#include "ui/social_rows.h"
#include "world/jhuman.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;
using testing::ElementsAre;
using testing::IsEmpty;

// Stands in for the parts of the scene that the match handlers call but that are not under test.
// Each override notes its name, with its arguments where a test needs them, in the log inherited
// from the battle world, and the ones with a result report 1. Tests compare that log to check
// which calls were made and in what order.
class MatchWorld : public BattleWorld {
public:
    int ConfirmPartyLeaderAction() override {
        calls.push_back("ConfirmPartyLeaderAction()");
        return 1;
    }
    void RefreshPartyMatchMembers() override { calls.push_back("RefreshPartyMatchMembers()"); }
    int RequestToggleCharacterState(int a, int b) override {
        calls.push_back("RequestToggleCharacterState(" + std::to_string(a) + ", " + std::to_string(b) + ")");
        return 1;
    }
    int CloseNumberWindow() override {
        calls.push_back("CloseNumberWindow()");
        return 1;
    }
    void CloseTeleportWindow() override { calls.push_back("CloseTeleportWindow()"); }
    void ShowDungeonEntry(const char*) override { calls.push_back("ShowDungeonEntry()"); }
};

constexpr uint16_t kGroup = 0x1045;
constexpr uint16_t kAccepted = 0x3055;
constexpr uint16_t kMatchingState = 0x3034;
constexpr uint16_t kEventA = 0x1099;
constexpr uint16_t kEventB = 0x10AA;
constexpr uint16_t kOffer = 0x3094;
constexpr uint16_t kMode = 0x10A0;
constexpr uint16_t kStart = 0x10A2;
constexpr uint16_t kEntryResult = 0x3C71;
constexpr uint16_t kZoneCheck = 0x082F;
constexpr uint16_t kItemPrompt = 0x3C7A;
constexpr uint16_t kList = 0x308D;
constexpr uint16_t kOwnEntry = 0x308F;
constexpr uint16_t kRemoved = 0x107F;

// Runs the match handlers on a replaced tick clock and a recording world. Helpers build the
// messages and the controls that the handlers look up by id, and a test adds just the controls it
// needs.
class PartyMatchTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The cast works because MakeScene() below supplies a MatchWorld for the field state. If
        // an override of it were lost, the test would stop here and not at a null pointer later.
        match = dynamic_cast<MatchWorld*>(world);
        ASSERT_NE(match, nullptr);
        // Event end times are kept in seconds of this clock, so it starts at second 100 and an
        // event of 60 seconds ends at 160. It is separate from the game time, which SetGameTime()
        // sets and the banner and windows use.
        clock = std::make_unique<ts::FakeClock>(100000);
        Record().cClass = 12;
        Record().sLevel = 40;
    }
    void TearDown() override {
        clock.reset();
        // The match texts are a global table, cleared so that no test sees the texts of another.
        std::memset(g_EAMsg, 0, sizeof(g_EAMsg));
        BattleTest::TearDown();
    }
    JScene* MakeScene(int state) override {
        if (state != kSceneField) return BattleTest::MakeScene(state);
        auto* scene = new MatchWorld;
        // The scene comes with a character container of its own, which is freed before the spawn
        // fixture's one takes its place.
        delete scene->m_pHumanContainer;
        scene->m_pHumanContainer = new SpawnHumans;
        return scene;
    }
    // Panels start hidden unless asked otherwise, so a test gives a panel the opposite of the
    // state it expects the handler to leave.
    SPanel* Panel(int id, bool shown = false) {
        SPanel* panel = AddControl(NewPanel(), id);
        Show(panel, shown);
        return panel;
    }
    // Both events share this layout: the state as a signed byte at 12 and the seconds as 32 bits
    // at 16, 20 bytes in all.
    static std::vector<uint8_t> State(uint16_t type, int8_t state, int32_t seconds) {
        return ts::Patched(ts::Patched(ts::HeaderOnly(type), 12, state), 16, seconds);
    }
    static std::vector<uint8_t> Value(uint16_t type, int32_t value) {
        return ts::Int32Message(type, {value});
    }
    // The announcement panel 20774 with its lines, and the banner 20777.
    void AddAnnouncement() {
        // These controls are not part of SetUp(), so a test that reads the announcement or the
        // banner must call this before its first delivery.
        announce = Panel(20774);
        AddText(20775);
        AddText(20776);
        banner = Panel(20777);
    }
    void MatchText(int record, uint32_t colour, const char* first, const char* second) {
        // A record is 260 bytes: a 4-byte colour and two texts of 128 bytes, the second at 4 + 128
        // = 132. Record 3 therefore starts at byte 780.
        uint8_t* at = g_EAMsg + 260 * record;
        std::memcpy(at, &colour, sizeof(colour));
        std::snprintf(reinterpret_cast<char*>(at + 4), 128, "%s", first);
        std::snprintf(reinterpret_cast<char*>(at + 132), 128, "%s", second);
    }
    // The id must belong to a text control the test has added, as the cast result is used
    // unchecked.
    uint32_t TextColour(int id) { return dynamic_cast<SText*>(world->ControlById(id))->m_TextSprite.dwColor; }

    MatchWorld* match = nullptr;
    std::unique_ptr<ts::FakeClock> clock;
    SPanel* announce = nullptr;
    SPanel* banner = nullptr;
};

// ---- the matching group ----

class MatchingGroupTest : public PartyMatchTest {
protected:
    void SetUp() override {
        PartyMatchTest::SetUp();
        world->m_pSlotSelectWnd = Panel(17825);
        world->m_pSlotSelectControls[0] = AddText(17826);
        auto* accept = AddControl(new SButton(1, 0, 0, 0, 10, 10, 0xFFFFFFFF, 0, "", 0, 0, nullptr), 17833);
        // The button starts disabled so that the group message can be seen to enable it.
        accept->SetEnabled(0, 0xFF555555);
        world->m_pSlotSelectControls[1] = accept;
        for (int k = 0; k < 4; ++k) world->m_pSlotSelectSlots[k] = lists[k] = AddList(17829 + k);
        // The doubled percent sign survives this formatting as a single one, so the table holds
        // "Party for %s", which the title then fills with the area.
        std::snprintf(StrDefTable[1001], kStrDefLength, "Party for %%s");
        std::snprintf(world->m_szDungeonNames[5], 64, "Crypt");
        std::snprintf(world->m_szDungeonNames[30], 64, "Arena");
        std::snprintf(ZoneNameTable[2], 64, "Deep");
        // Member 77 is never spawned and is known from the party table alone, which gives the
        // handler its name, class and level.
        PartyGroupRecord& group = world->m_PartyTable.Groups[1];
        group.sIds[3] = 77;
        std::snprintf(group.szNames[3], 16, "Bea");
        group.cClass[3] = 21;
        group.byLevel[3] = 9;
    }
    void TearDown() override {
        std::memset(ZoneNameTable, 0, sizeof(ZoneNameTable));
        PartyMatchTest::TearDown();
    }
    // Builds the 136-byte group: area at 12, sub-area at 14, 24 ids of 4 bytes from 16 and 24 flag
    // bytes from 112. Slot 7 has its id at 16 + 28 = 44 and its flag at 119. Slots not named keep
    // id 0.
    static std::vector<uint8_t> Group(int16_t area, int16_t sub, std::vector<std::pair<int, int32_t>> ids,
                                      std::vector<int> waiting = {}) {
        auto msg = ts::Patched(ts::Patched(ts::Resized(ts::HeaderOnly(kGroup), 136), 12, area), 14, sub);
        for (auto [slot, id] : ids) msg = ts::Patched(msg, 16 + 4 * static_cast<size_t>(slot), id);
        for (int slot : waiting) msg = ts::Patched(msg, 112 + static_cast<size_t>(slot), uint8_t{1});
        return msg;
    }
    static uint32_t RowColour(SListBox* list, int row) {
        return dynamic_cast<SListBoxBFMemberItem*>(list->GetItem(row))->m_pName->m_TextSprite.dwColor;
    }

    SListBox* lists[4] = {};
};

TEST_F(MatchingGroupTest, KnownMembersFillTheirListsAndTheTitleNamesTheArea) {
    SetGameTime(7000);
    // The three ids cover the ways a member is looked up: the own character, one found nowhere,
    // and one found in the party table.
    Deliver(Group(5, 2, {{0, kOwnId}, {1, 999}, {7, 77}}, {7}));
    ASSERT_EQ(lists[0]->m_sCount, 1) << "the stranger gets no row";
    EXPECT_STREQ(world->m_MatchingRows[0].szName, "Ash");
    EXPECT_EQ(world->m_MatchingRows[0].cClass, 12);
    EXPECT_EQ(world->m_byMatchingLevels[0], 40);
    // Slot 0 was sent without its flag and slot 7 with it, and the two rows come out in different
    // colours.
    EXPECT_EQ(RowColour(lists[0], 0), 0xFFFF2222u);
    ASSERT_EQ(lists[1]->m_sCount, 1) << "member 7 goes to the second list";
    EXPECT_STREQ(world->m_MatchingRows[7].szName, "Bea");
    EXPECT_EQ(world->m_MatchingRows[7].bySlot, 7);
    EXPECT_EQ(RowColour(lists[1], 0), 0xFFBBBBBBu);
    EXPECT_EQ(TextOf(17826), "Party for Crypt-Deep");
    EXPECT_TRUE(IsShown(17825));
    EXPECT_EQ(world->m_pSlotSelectControls[1]->m_bEnabled, 1);
    EXPECT_EQ(world->m_dwSlotWindowOpenTime, 7000u);
    EXPECT_THAT(match->TakeCalls(), testing::Contains("CloseTeleportWindow()"));

    // Areas from 30 and area 10 go alone; names outside their tables are empty.
    const struct {
        int16_t area, sub;
        const char* title;
    } titles[] = {{30, 2, "Party for Arena"},
                  {10, 2, "Party for "},
                  {-1, 2, "Party for -Deep"},
                  {5, 300, "Party for Crypt-"},
                  {56, -4, "Party for "}};
    // Area -1 is neither 10 nor from 30 up, so it keeps the dash and the sub-area after its empty
    // name. Area 56 stands alone, so its bad sub-area is not looked at. Sub-area 300 lies outside
    // the zone names and leaves the dash with nothing after it.
    for (const auto& t : titles) {
        Deliver(Group(t.area, t.sub, {}));
        EXPECT_EQ(TextOf(17826), t.title) << t.area << " " << t.sub;
    }
    // These groups had no members, so the rows of the first group must be gone from both the list
    // and the stored data.
    EXPECT_EQ(lists[0]->m_sCount, 0);
    EXPECT_EQ(world->m_MatchingRows[0].szName[0], 0);
}

TEST_F(MatchingGroupTest, AcceptanceMarksTheFirstMatchingIdAndAShortGroupIsIgnored) {
    // The same id sits in slots 2 and 9, to show that acceptance stops at the first match.
    Deliver(Group(5, 2, {{2, 77}, {9, 77}}));
    // Id 0 is the delicate one: unused slots hold 0, so a plain comparison would mark an empty
    // slot as accepted.
    for (int32_t id : {0, -1, 12345}) Deliver(Value(kAccepted, id));
    EXPECT_THAT(world->m_bMatchingAccepted, testing::Each(0));
    Deliver(Value(kAccepted, 77));
    EXPECT_EQ(world->m_bMatchingAccepted[2], 1);
    EXPECT_EQ(world->m_bMatchingAccepted[9], 0);

    // One byte below the full 136, so the id in slot 4 must not be stored.
    Deliver(ts::Resized(Group(5, 2, {{4, kOwnId}}), 135));
    EXPECT_EQ(world->m_nMatchingIds[4], 0);
    // The window is still open from the first group, so it is the empty name in row 4 that carries
    // this check.
    EXPECT_FALSE(IsShown(17825) && world->m_MatchingRows[4].szName[0] != 0);
}

TEST_F(MatchingGroupTest, TheStateShowsItsTextAndEveryStateClosesTheWindows) {
    AddText(11787);
    // The windows are open and the times nonzero beforehand, so that the closing below has
    // something to undo.
    auto* panel = Panel(10641, true);
    AddText(10642)->SetText("x");
    Panel(15380, true);
    world->m_pSlotSelectWnd->Show(1);
    world->m_llDungeonOfferEnd = 99;
    world->m_dwSlotWindowOpenTime = 5;
    const struct {
        int32_t state;
        const char* text;
    } states[] = {{0, "T352"}, {3, "T355"}, {9, "T356"}, {0x7FFFFFFF, "T356"}};
    // The text is number 352 plus the state, with the state held to at most 4: 3 gives 355, while
    // 9 and the largest integer both give 356.
    for (const auto& s : states) {
        Deliver(Value(kMatchingState, s.state));
        EXPECT_EQ(TextOf(11787), s.text) << s.state;
    }
    // The stored state is the limited one, not the number received.
    EXPECT_EQ(world->m_nMatchingState, 4);
    EXPECT_FALSE(panel->m_bVisible);
    EXPECT_EQ(TextOf(10642), "");
    EXPECT_FALSE(IsShown(15380));
    EXPECT_FALSE(IsShown(17825));
    EXPECT_EQ(world->m_llDungeonOfferEnd, 0);
    EXPECT_EQ(world->m_dwSlotWindowOpenTime, 0u);
    EXPECT_THAT(match->TakeCalls(), testing::Contains("UpdateHotKeySkillStates()"));

    // State 1 shows the name of the matching area in place of a numbered text, so the area has to
    // be set first.
    world->m_sMatchingArea = 10;
    std::snprintf(world->m_szDungeonNames[10], 64, "Tower");
    Deliver(Value(kMatchingState, 1));
    EXPECT_EQ(TextOf(11787), "Tower");
    Deliver(Value(kMatchingState, -1));
    // The 1 is left over from the delivery before, which shows that -1 does not overwrite the
    // state.
    EXPECT_EQ(world->m_nMatchingState, 1) << "-1 only closes";
}

TEST_F(MatchingGroupTest, EndingTheMatchingStopsARunningCutSceneAndReportsThePendingEvent) {
    ObjectManager& manager = Manager();
    // Sequence 0 is a running cut-scene and -1 is none. With the event object also set, the end of
    // the matching has both a scene to stop and an event to report.
    manager.m_cEventSequence = 0;
    manager.m_bEventObject = 1;
    world->m_bRegionEventFlag = 1;
    world->m_dwLetterboxStart = 50;
    // Discards what the client has sent so far, so that the next look finds just the answer to
    // this message.
    Sent();
    Deliver(Value(kMatchingState, -2));
    const auto stops = SentOf(0x305C);
    ASSERT_EQ(stops.size(), 1u);
    // Twelve bytes are the bare header: the report carries no fields.
    EXPECT_EQ(stops[0].size(), 12u);
    EXPECT_EQ(manager.m_bEventObject, 0);
    EXPECT_EQ(manager.m_cEventSequence, -1) << "the cut-scene stopped";
    EXPECT_EQ(world->m_bRegionEventFlag, 0);
    EXPECT_EQ(world->m_dwLetterboxStart, 0u);

    // The event object is set again but the sequence is still -1 from the stop above, so nothing
    // may be sent and the flag has to stay.
    manager.m_bEventObject = 1;
    Deliver(Value(kMatchingState, INT32_MIN));
    EXPECT_TRUE(SentOf(0x305C).empty()) << "no cut-scene runs";
    EXPECT_EQ(manager.m_bEventObject, 1);
}

// ---- the two events ----

TEST_F(PartyMatchTest, TheOfferWaitsForBothEventsAndEndsOnTheTickClock) {
    Panel(18645);
    AddText(18647);
    // An event is idle at -1. Mode 0 is already a running state, so the first offer is refused
    // because of event A and the next one because of event B.
    world->m_cEventMode1099 = 0;
    Deliver(Value(kOffer, 60));
    EXPECT_FALSE(IsShown(18645));
    world->m_cEventMode1099 = -1;
    world->m_cEventMode10AA = 2;
    Deliver(Value(kOffer, 60));
    EXPECT_FALSE(IsShown(18645));
    EXPECT_EQ(world->m_dwEvent1099End, 0u);

    world->m_cEventMode10AA = -1;
    Deliver(Value(kOffer, 60));
    EXPECT_EQ(world->m_nEvent1099Total, 60);
    // Second 100 of the fake clock plus the 60 seconds offered.
    EXPECT_EQ(world->m_dwEvent1099End, 160u);
    EXPECT_TRUE(IsShown(18645));
    EXPECT_EQ(TextOf(18647), "<G>T1996</G>");

    // Seconds of any value wrap as the tick clock does.
    world->m_pWnd18645 = nullptr;
    // The most negative count is added as unsigned, 100 + 0x80000000, so there is no signed
    // overflow.
    Deliver(Value(kOffer, INT32_MIN));
    EXPECT_EQ(world->m_dwEvent1099End, 100u + 0x80000000u);
}

TEST_F(PartyMatchTest, EventBStatesShowTheMatchAndItsLeaving) {
    AddAnnouncement();
    Panel(24737);
    // Shown at first so that state 0 can be seen to hide them. State 4 has to bring them back.
    for (int id : {8455, 8508}) Panel(id, true);
    Panel(26433);
    Panel(26436);
    Panel(26437, true);
    Panel(18645, true);
    AddText(11786);
    Manager().m_CharacterRecord.nHP = 100;
    SetGameTime(9000);

    Deliver(State(kEventB, 0, 30));
    EXPECT_EQ(Notice(), "T2104");
    EXPECT_EQ(world->m_cEventMode10AA, 0);
    // Second 100 plus 30.
    EXPECT_EQ(world->m_dwEvent10AAEnd, 130u);
    EXPECT_TRUE(IsShown(24737));
    EXPECT_FALSE(IsShown(8455));
    EXPECT_FALSE(IsShown(18645));
    EXPECT_EQ(TextOf(11786), "T2118");
    EXPECT_EQ(TextOf(20775), "T2102");
    EXPECT_EQ(TextOf(20776), "T2103");
    // The banner is set for 20 seconds ahead on the game clock: 9000 + 20000.
    EXPECT_EQ(world->m_dwBannerStart, 29000u);
    EXPECT_EQ(own->m_HpBar.dwColor, 0x8800AA00u);
    // The exact list also fixes the order: the leader action comes before the member refresh.
    EXPECT_THAT(match->TakeCalls(), ElementsAre("ConfirmPartyLeaderAction()", "RefreshPartyMatchMembers()"));

    // The end time still moves, to 100 + 45 = 145, though nothing on screen changes.
    Deliver(State(kEventB, 3, 45));
    EXPECT_EQ(world->m_cEventMode10AA, 3);
    EXPECT_EQ(world->m_dwEvent10AAEnd, 145u);
    EXPECT_EQ(world->m_dwBannerStart, 29000u) << "state 3 is only stored";
    EXPECT_THAT(match->TakeCalls(), IsEmpty());

    // The flags are raised by hand so that the clearing in state 4 shows.
    world->m_bInEvent10AA = 1;
    world->m_bEntryWait = 1;
    world->m_bEntryOpen = 1;
    Deliver(State(kEventB, 4, 0));
    // State 4 is not kept as 4 but stored as -1, the idle value without which a later offer would
    // be refused.
    EXPECT_EQ(world->m_cEventMode10AA, -1);
    EXPECT_EQ(world->m_bInEvent10AA, 0);
    EXPECT_EQ(world->m_bEntryWait, 0);
    EXPECT_EQ(world->m_bEntryOpen, 0);
    EXPECT_FALSE(IsShown(24737));
    EXPECT_EQ(announce->m_Sprite.nImageSet, 395);
    EXPECT_EQ(dynamic_cast<SPanel*>(world->ControlById(26433))->m_Sprite.nImageSet, 595);
    EXPECT_TRUE(IsShown(26436));
    EXPECT_FALSE(IsShown(26437));
    EXPECT_TRUE(IsShown(8455) && IsShown(8508));

    // Values with no handling of their own are stored as they come, up to the limit of the signed
    // byte.
    for (int8_t state : {int8_t{-1}, int8_t{7}, int8_t{127}}) {
        Deliver(State(kEventB, state, 1));
        EXPECT_EQ(world->m_cEventMode10AA, state);
    }
}

TEST_F(PartyMatchTest, EventAStatesShowTheirMatchTextsAndStopWhereTheyEnd) {
    AddAnnouncement();
    auto* entry = Panel(24737);
    // The score panels start shown: state 0 has to hide them, and state 4 has to show them again.
    for (int id = 24738; id <= 24741; ++id) Panel(id, true);
    AddText(11786);
    MatchText(0, 0xFF112233, "Begin %d", "go");
    MatchText(1, 0xFF445566, "Mid", "way");
    // State 4 reads record 3, not record 4, so the state is not simply the record's index.
    MatchText(3, 0xFF778899, "Last", "round");
    SetGameTime(5000);

    const struct {
        int8_t state;
        uint32_t colour;
        const char* first;
        const char* second;
        bool scores;
    } shows[] = {{0, 0xFF112233, "Begin %d", "go", false},
                 {1, 0xFF445566, "Mid", "way", false},
                 {4, 0xFF778899, "Last", "round", true}};
    for (const auto& s : shows) {
        // Cleared in each pass, or a start time left by the state before would satisfy the check.
        world->m_dwBannerStart = 0;
        match->TakeCalls();
        EXPECT_EQ(Deliver(State(kEventA, s.state, 60)), 1);
        EXPECT_EQ(TextOf(20775), s.first) << "a format without its arguments stays as it is";
        EXPECT_EQ(TextOf(20776), s.second);
        EXPECT_EQ(announce->m_Sprite.dwColor, s.colour);
        EXPECT_EQ(world->m_dwBannerStart, 5000u);
        EXPECT_EQ(world->m_dwEvent1099End, 160u);
        EXPECT_THAT(match->TakeCalls(), testing::Contains("UpdateHotKeySkillStates()"));
        // State 1 changes the announcement alone as far as this test goes, so the entry panel and
        // its caption are checked for 0 and 4.
        if (s.state != 1) {
            EXPECT_TRUE(entry->m_bVisible);
            EXPECT_EQ(IsShown(24738), s.scores);
            EXPECT_EQ(TextOf(11786), "T1985");
        }
    }

    // Set by hand so that leaving the event can be seen to clear it. State 2 also stops a cast in
    // progress, as the last of its three calls.
    world->m_bInEvent1099 = 1;
    world->m_dwBannerStart = 0;
    Deliver(State(kEventA, 2, 10));
    EXPECT_EQ(world->m_bInEvent1099, 0);
    EXPECT_THAT(match->TakeCalls(),
                ElementsAre("UpdateHotKeySkillStates()", "RefreshPartyMatchMembers()", "StopSkillCast(1)"));

    // State 6 leaves the event as well, but hides the entry panel and makes none of the calls that
    // state 2 does.
    world->m_bInEvent1099 = 1;
    world->m_dwBannerStart = 0;
    Deliver(State(kEventA, 6, 10));
    EXPECT_FALSE(entry->m_bVisible);
    EXPECT_EQ(world->m_bInEvent1099, 0);
    EXPECT_EQ(world->m_dwBannerStart, 0u) << "state 6 leaves the announcement alone";
    EXPECT_THAT(match->TakeCalls(), IsEmpty());

    // Unlisted states are stored without further effect, and the extreme number of seconds checks
    // that the end time can be computed for them too.
    for (int8_t state : {int8_t{-1}, int8_t{7}, int8_t{127}}) {
        EXPECT_EQ(Deliver(State(kEventA, state, INT32_MIN)), 1);
        EXPECT_EQ(world->m_cEventMode1099, state);
    }
    EXPECT_THAT(match->TakeCalls(), IsEmpty());
    // One byte short of the 20 that a state message needs, so the 127 of the last pass must
    // remain.
    EXPECT_EQ(Deliver(ts::Resized(State(kEventA, 0, 60), 19)), 1);
    EXPECT_EQ(world->m_cEventMode1099, 127) << "a short state is ignored";
}

// ---- the fight ----

TEST_F(PartyMatchTest, TheCountdownRunsToTheFightAndTheModeEndsIt) {
    Spawn(Near(40));
    JHuman* opponent = Find(40);
    ASSERT_NE(opponent, nullptr);
    // Both ids name the spawned character: the countdown makes the duel opponent hostile, and the
    // mode message later resets the match opponent to -1.
    world->m_nDuelOpponent = 40;
    world->m_nMatchOpponent = 40;
    SetGameTime(20000);
    Deliver(Value(kStart, 3));
    // The first notice is a fixed 10 and not the count of 3 from the message. The count appears
    // with the first update a second later.
    EXPECT_EQ(Notice(), "10");
    EXPECT_THAT(match->TakeCalls(), ElementsAre("RequestToggleCharacterState(0, 1)"));
    std::vector<std::string> notices;
    for (int step = 1; step <= 3; ++step) {
        SetGameTime(20000 + 1000 * step);
        // The countdown is driven directly, one second at a time, without running frames: 3 - 1
        // and 3 - 2 are shown as numbers, and 0 becomes the fight.
        world->UpdateDuelCountdown(GameTime());
        notices.push_back(Notice());
    }
    EXPECT_THAT(notices, ElementsAre("2", "1", "Fight!"));
    EXPECT_EQ(world->m_bDuelFighting, 1);
    EXPECT_EQ(opponent->m_HpBar.dwColor, 0xAAFF2200u);
    EXPECT_EQ(opponent->IsHostile(), 1);

    AddAnnouncement();
    // The opponent is also the selected target, so that the end of the fight has a selection mark
    // to recolour.
    world->m_pSelectedTarget = opponent;
    Deliver(Value(kMode, 1));
    EXPECT_EQ(banner->m_Sprite.nFrame, 0);
    EXPECT_TRUE(banner->m_bVisible);
    EXPECT_EQ(world->m_bBannerHold, 1);
    EXPECT_EQ(world->m_nMatchOpponent, -1);
    EXPECT_EQ(world->m_bDuelFighting, 0);
    EXPECT_EQ(opponent->m_HpBar.dwColor, 0x8800AA00u);
    ASSERT_NE(world->m_pSelectDecal, nullptr);
    // The expected colour follows the hostility left after the fight, so the mark must agree with
    // the character whichever it is.
    EXPECT_EQ(world->m_pSelectDecal->m_dwColour, opponent->IsHostile() != 0 ? 0xFFFFD234u : 0xFF75FF2Au);

    // A count of any size counts without overflowing.
    Deliver(Value(kStart, INT32_MIN));
    // Taking the 17 elapsed seconds from the lowest integer would overflow a signed count. The
    // fight must simply begin.
    SetGameTime(40000);
    world->UpdateDuelCountdown(GameTime());
    EXPECT_EQ(Notice(), "Fight!");
}

// ---- the entry ----

class EntryResultTest : public PartyMatchTest {
protected:
    void SetUp() override {
        PartyMatchTest::SetUp();
        // The marker text separates a control the result left alone from one it emptied.
        for (int id : {26442, 26443, 26451}) AddText(id)->SetText("old");
        image = Panel(26433);
        // The two panels start in opposite states because an accepted entry swaps them.
        Panel(26436, true);
        Panel(26437);
        Panel(26432);
    }
    // The message holds three 32-bit values, of which these tests vary the second and third.
    static std::vector<uint8_t> Result(int32_t kind, int32_t result) {
        return ts::Int32Message(kEntryResult, {0, kind, result});
    }
    SPanel* image = nullptr;
};

TEST_F(EntryResultTest, ResultsSetTheEntryTextsFlagsAndColours) {
    // Result 12 empties one text and leaves the other two, but still shows the window and sets the
    // colour.
    Deliver(Result(1, 12));
    EXPECT_EQ(TextOf(26442), "old");
    EXPECT_EQ(TextOf(26443), "old");
    EXPECT_EQ(TextOf(26451), "");
    EXPECT_EQ(TextColour(26443), 0xFFFFFF00u);
    EXPECT_TRUE(IsShown(26432));

    // Result 4 with kind 1 starts the wait: it sets the flag, turns the text red and swaps the
    // image and the two panels.
    Deliver(Result(1, 4));
    EXPECT_EQ(world->m_bEntryWait, 1);
    EXPECT_EQ(Notice(), "T2129");
    EXPECT_EQ(TextOf(26442), "T2094");
    EXPECT_EQ(TextOf(26451), "T2119");
    EXPECT_EQ(TextOf(26443), "T2091");
    EXPECT_EQ(image->m_Sprite.nImageSet, 594);
    EXPECT_EQ(TextColour(26443), 0xFFFF0000u);
    EXPECT_FALSE(IsShown(26436));
    EXPECT_TRUE(IsShown(26437));

    Deliver(Result(1, 1));
    EXPECT_EQ(TextOf(26443), "T2091") << "accepted";
    EXPECT_EQ(TextColour(26443), 0xFFFF0000u);

    world->m_bEntryOpen = 1;
    // Hidden by hand, because the earlier results had opened it and result 7 must not do so again.
    Show(world->ControlById(26432), false);
    Deliver(Result(1, 7));
    EXPECT_THAT(SystemRows(), ElementsAre("T2113"));
    EXPECT_EQ(SystemRowColour(0), 0xFFFFFF00u);
    EXPECT_EQ(Notice(), "T2113");
    EXPECT_EQ(image->m_Sprite.nImageSet, 595);
    EXPECT_EQ(world->m_bEntryWait, 0);
    EXPECT_EQ(world->m_bEntryOpen, 0);
    EXPECT_FALSE(IsShown(26432)) << "not after 7";

    // Raised again so that kind 6 with result 10 can be seen to end the wait too.
    world->m_bEntryWait = 1;
    Deliver(Result(6, 10));
    EXPECT_EQ(Notice(), "T2099");
    EXPECT_EQ(world->m_bEntryWait, 0);
    EXPECT_EQ(TextOf(26443), "T2089");

    // While a matching is in state 1, the result that began the wait above gives a notice and
    // leaves the flag at 0.
    world->m_nMatchingState = 1;
    Deliver(Result(1, 4));
    EXPECT_EQ(Notice(), "T2114");
    EXPECT_EQ(world->m_bEntryWait, 0) << "nothing else happens";

    world->m_nMatchingState = -1;
    // Results outside the known ones fall back to the plain colour. The system list keeps its
    // single row from result 7, so they are not announced there.
    for (int32_t r : {-1, 255, INT32_MIN}) {
        Deliver(Result(0, r));
        EXPECT_EQ(TextColour(26443), 0xFFFFFF00u) << r;
    }
    EXPECT_THAT(SystemRows(), ElementsAre("T2113"));
}

TEST_F(PartyMatchTest, TheZoneCheckAnswersForTheCurrentZoneAndAsksToMoveOtherwise) {
    // The check is made against this index, so zone 3 is the one case answered at once. No move is
    // requested and the requested zone stays at -1.
    CurrentChannelIndex = 3;
    Sent();
    Deliver(Value(kZoneCheck, 3));
    auto answers = SentOf(0x309C);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].size(), 16u);
    EXPECT_EQ(ts::ReadAt<int32_t>(answers[0], 12), 0);
    EXPECT_EQ(world->m_nRequestedZone, -1);

    // The number is passed on as received, even when it is negative or large, and is remembered as
    // the requested zone.
    for (int32_t zone : {7, -1, 64}) {
        Deliver(Value(kZoneCheck, zone));
        auto moves = SentOf(0x3C05);
        ASSERT_EQ(moves.size(), 1u) << zone;
        EXPECT_EQ(moves[0].size(), 20u);
        EXPECT_EQ(ts::ReadAt<int32_t>(moves[0], 12), zone);
        EXPECT_EQ(ts::ReadAt<int32_t>(moves[0], 16), 20);
        EXPECT_EQ(world->m_nRequestedZone, zone);
    }
}

TEST_F(PartyMatchTest, TheItemPromptShowsTheBagItemOrAnEmptyRecord) {
    Panel(21889);
    AddList(21891);
    // The scene's message box is freed before a real one replaces it, as the prompt's result is
    // read from the box itself.
    delete world->m_pMsgBox;
    world->m_pMsgBox = new CMSGBox(world);
    Record().BagPage[0].wItemId = 5000;
    // The item sits in bag slot 3 with durability 7, a value the message does not carry, so it
    // shows where the pending item was copied from.
    Record().Bag[3] = Instance(4100, 7);
    // The prompt is 24 bytes: kind at 16, item id at 18 and a value at 20.
    auto prompt = [](uint8_t kind, int16_t id, uint8_t value) {
        auto msg = ts::Patched(ts::Resized(ts::HeaderOnly(kItemPrompt), 24), 16, kind);
        return ts::Patched(ts::Patched(msg, 18, id), 20, value);
    };
    Deliver(prompt(1, 4100, 3));
    EXPECT_THAT(match->TakeCalls(), ElementsAre("CloseNumberWindow()"));
    EXPECT_EQ(Manager().m_PendingItem.wItemId, 4100);
    EXPECT_EQ(Manager().m_PendingItem.byDurability, 7);
    EXPECT_EQ(world->m_pMsgBox->m_nItemMode, 1);

    world->m_pMsgBox->m_pItemPanel->Show(0);
    Deliver(prompt(1, 4200, 3));
    // The pending item is emptied, so 4100 from the prompt before cannot be taken for the new one.
    EXPECT_EQ(Manager().m_PendingItem.wItemId, 0) << "no bag slot holds it";
    match->TakeCalls();

    // Kinds without a prompt of their own still close the number window, once per message.
    for (uint8_t kind : {0, 3, 255}) Deliver(prompt(kind, 0, 0));
    EXPECT_THAT(match->TakeCalls(),
                ElementsAre("CloseNumberWindow()", "CloseNumberWindow()", "CloseNumberWindow()"));
}

// ---- the party-match list and the own entry ----

TEST_F(PartyMatchTest, TheListTakesTheEntriesInsideTheMessage) {
    SListBox* list = AddList(22423);
    AddText(22280);
    world->m_cPmPage = 2;
    // Entries are 24 bytes from byte 12, so entry 1 covers 36 to 59. Its first character decides
    // whether it gives a row, and writing its last byte makes the message reach the entry's end.
    auto entry = [](std::vector<uint8_t> msg, int i, char first) {
        msg = ts::Patched(msg, 12 + 24 * static_cast<size_t>(i), first);
        return ts::Patched(msg, 12 + 24 * static_cast<size_t>(i) + 23, uint8_t{3});
    };
    // The 16-bit value at 28 lies inside entry 0. While it is 0 the list stays empty, even though
    // entry 1 has a name.
    auto head = ts::Patched(ts::HeaderOnly(kList), 28, int16_t{0});
    Deliver(entry(head, 1, 'a'));
    EXPECT_EQ(list->m_sCount, 0) << "no content";

    auto msg = ts::Patched(ts::HeaderOnly(kList), 28, int16_t{1});
    // Entries 0 and 3 have no first character and are passed over, which leaves three rows out of
    // five entries.
    for (int i : {1, 2, 4}) msg = entry(msg, i, 'r');
    Deliver(msg);
    EXPECT_EQ(list->m_sCount, 3);
    EXPECT_EQ(TextOf(22280), "3");

    // Entries past the message's end, and the rows' terminators, are not read.
    auto full = ts::Patched(ts::Resized(ts::HeaderOnly(kList), 12 + 24 * 20), 12, std::array<char, 24>{});
    // From entry 1 on there is no zero byte, so a reader that waited for a terminator would run on
    // through the following entries.
    for (size_t i = 36; i < full.size(); ++i) full[i] = 'z';
    full = ts::Patched(full, 28, int16_t{1});
    // The cut leaves 94 bytes: entries 0 to 2 are whole and entry 3 has 10 of its 24. With entry 0
    // empty, that makes two rows.
    Deliver(ts::Resized(full, 12 + 24 * 3 + 10));
    EXPECT_EQ(list->m_sCount, 2);
    Deliver(full);
    EXPECT_EQ(list->m_sCount, 15) << "the empty first entry gives no row, and none past the 16 rows is read";
}

TEST_F(PartyMatchTest, TheOwnEntryStoresItsSettingsAndItsRemovalClearsThem) {
    auto* settings = Panel(22272, true);
    auto* own_entry = Panel(16055);
    // The entry number is 16 bits at 12, the flag is at 14 and the three settings are the bytes
    // from 15 to 17.
    auto entry = [](uint8_t flag) {
        auto msg = ts::Patched(ts::Resized(ts::HeaderOnly(kOwnEntry), 20), 12, int16_t{31});
        msg = ts::Patched(msg, 14, flag);
        return ts::Patched(ts::Patched(ts::Patched(msg, 15, uint8_t{2}), 16, uint8_t{5}), 17, uint8_t{1});
    };
    // With the flag at 0 the entry is not registered and the settings panel stays open.
    Deliver(entry(0));
    EXPECT_EQ(world->m_bPmRegistered, 0);
    EXPECT_TRUE(settings->m_bVisible);

    Deliver(entry(1));
    // The settings bytes 2, 5 and 1 read back as 1, 5 and 1, so the choices are not a plain copy
    // of the message.
    EXPECT_THAT(world->m_nPmChoice, ElementsAre(1, 5, 1));
    EXPECT_THAT(world->m_nPmRegChoice, ElementsAre(1, 5, 1));
    EXPECT_EQ(world->m_sPmOwnEntry, 31);
    EXPECT_EQ(world->m_bPmRegistered, 1);
    EXPECT_FALSE(settings->m_bVisible);
    EXPECT_TRUE(own_entry->m_bVisible);
    EXPECT_EQ(Notice(), "T1875");

    // With both panels open, a removal closes the settings first and leaves the own entry for the
    // next one, though the stored entry is cleared at once.
    settings->Show(1);
    Deliver(ts::HeaderOnly(kRemoved));
    EXPECT_FALSE(settings->m_bVisible);
    EXPECT_TRUE(own_entry->m_bVisible) << "the settings panel went instead";
    EXPECT_THAT(world->m_nPmRegChoice, ElementsAre(-1, -1, -1));
    EXPECT_EQ(world->m_sPmOwnEntry, 0);
    EXPECT_EQ(world->m_bPmRegistered, 0);
    Deliver(ts::HeaderOnly(kRemoved));
    EXPECT_FALSE(own_entry->m_bVisible);
}

}  // namespace
}  // namespace field_messages_test
