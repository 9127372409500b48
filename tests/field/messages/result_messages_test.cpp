// The general result handed to its window by kind, the reels' one draw and three stops, the play
// sound order's sounds, music and Pran voices, the popup, the player requests and their labels,
// the confirmation request and the progress message's navigation target.
#include <gmock/gmock.h>

#include <climits>
#include <cstring>

#include "base/edition.h"
#include "base/options.h"
#include "data/skill_record.h"
#include "small_message_fixture.h"
#include "ui/smessage_box.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr uint16_t kResult = 0x302E;
constexpr uint16_t kBob = 7;

// Puts one other character, bob with id 7, in view for the requests that name a player. The tests
// change global switches and options that outlive the fixture, so TearDown puts those it lists
// back to their defaults.
class ResultTest : public SmallMessageTest {
protected:
    void SetUp() override {
        SmallMessageTest::SetUp();
        test_support::SpawnFields bob = Near(kBob);
        bob.name = "bob";
        Spawn(bob);
        ASSERT_NE(Find(kBob), nullptr);
        // Discards the calls recorded during setup, so that a test sees only those its own
        // messages cause.
        items->TakeCalls();
    }
    void TearDown() override {
        ServiceWindowSwitch = 1;
        std::memset(EditionSwitches, 0, sizeof(EditionSwitches));
        // A freshly built GameOptions supplies the default, which keeps this right if the default
        // changes.
        g_Options.Pran = GameOptions{}.Pran;
        g_Options.PopupMsg = GameOptions{}.PopupMsg;
        g_sPendingPranId = 0;
        SmallMessageTest::TearDown();
    }
};

TEST_F(ResultTest, EachResultKindReachesItsHandler) {
    small->route_results = true;
    // Kinds without a handler of their own, the extremes -1 and INT_MAX among them, reach
    // ItemResultWindow. Kind 2 depends on the service window switch: on, it is a request result;
    // off, it starts the reels as kinds 0 and 3 do.
    const struct {
        int32_t kind;
        int switch_on;
        const char* handler;  // null: the reels of the item-processing work
    } cases[] = {
        {17, 1, "OptionChangeA"},
        {19, 1, "OptionChangeB"},
        {21, 1, "OptionChangeC"},
        {18, 1, "OptionChangeD"},
        {20, 1, "OptionChangeE"},
        {22, 1, "OptionChangeF"},
        {25, 1, "OptionChangeG"},
        {26, 1, "OptionChangeH"},
        {4, 1, "ItemResultNotice"},
        {5, 1, "ItemResultOffer"},
        {9, 1, "ItemResultWindow"},
        {27, 1, "ItemResultWindow"},
        {-1, 1, "ItemResultWindow"},
        {INT_MAX, 1, "ItemResultWindow"},
        {2, 1, "ItemRequestResult"},
        {2, 0, nullptr},
        {0, 1, nullptr},
        {3, 1, nullptr},
    };
    for (const auto& c : cases) {
        ServiceWindowSwitch = static_cast<uint8_t>(c.switch_on);
        // Cleared for each case, because the last three all start the same reels and a start time
        // left from the one before would pass the check.
        world->m_Reels[JFieldSceneAB::kReelItemProcess] = {};
        Deliver(ts::Int32Message(kResult, {c.kind, 1, 0, 0, 0}));
        if (c.handler != nullptr)
            EXPECT_THAT(items->TakeCalls(), ElementsAre(c.handler)) << c.kind;
        else
            EXPECT_EQ(world->m_Reels[JFieldSceneAB::kReelItemProcess].dwStart, 4000u) << c.kind;
    }
    // Kind 23 drives a different set of reels, and its second value becomes their outcome.
    Deliver(ts::Int32Message(kResult, {23, 2}));
    EXPECT_EQ(world->m_Reels[JFieldSceneAB::kReelWindow28673].nOutcome, 2);
    // The kind ends at byte 16 and the value after it at byte 20, so 19 bytes is one short of a
    // usable result.
    Deliver(ts::Resized(ts::Int32Message(kResult, {17, 0}), 19));
    EXPECT_THAT(items->TakeCalls(), IsEmpty()) << "a result without its value is ignored";
}

TEST_F(ResultTest, OneDrawStopsTheThreeReelsByTheOutcome) {
    // The draw's last digit d gives the first symbol, and the others follow by outcome, modulo
    // ten. Outcome 0 adds 3 and 6, so draw 19 gives 9, 2, 5. Outcomes 1, 3 and 4 show a pair: the
    // odd draws here give d, d + 4, d, and the even ones d, d, d + 5. Outcome 2 repeats d three
    // times, and the outcomes 7 and -1 give zeros whatever the draw.
    const struct {
        int32_t outcome;
        int draw;
        std::array<int, 3> symbols;
    } cases[] = {{0, 2, {2, 5, 8}}, {0, 19, {9, 2, 5}}, {1, 3, {3, 7, 3}},
                 {1, 4, {4, 4, 9}}, {3, 4, {4, 4, 9}},  {4, 7, {7, 1, 7}},
                 {2, 6, {6, 6, 6}}, {7, 5, {0, 0, 0}},  {-1, 5, {0, 0, 0}}};
    for (const auto& c : cases) {
        // The 99 is there to catch a second draw: stops worked out from it would not match the
        // table.
        ts::ScriptedRand rand({c.draw, 99});
        const int sounds = FlatSounds(53);
        Deliver(ts::Int32Message(kResult, {24, c.outcome}));
        const JFieldSceneAB::ReelAnimation& reels = world->m_Reels[JFieldSceneAB::kReelItemProcess];
        // A symbol is 46 units high. The added 30, 60 and 110 are whole multiples of the ten
        // symbols, so they make each reel run longer than the one before without changing where it
        // lands.
        EXPECT_EQ(reels.nStops[0], (c.symbols[0] + 30) * 46) << c.outcome << " " << c.draw;
        EXPECT_EQ(reels.nStops[1], (c.symbols[1] + 60) * 46) << c.outcome << " " << c.draw;
        EXPECT_EQ(reels.nStops[2], (c.symbols[2] + 110) * 46) << c.outcome << " " << c.draw;
        EXPECT_EQ(reels.nOutcome, c.outcome);
        // Byte 12 is the low byte of the result's kind, the first value after the header.
        EXPECT_EQ(reels.Head[12], 24) << "the result's first 16 bytes are kept";
        EXPECT_EQ(FlatSounds(53), sounds + 1);
    }
    ts::ScriptedRand rand({2});
    Deliver(ts::Int32Message(kResult, {0, 0}));
    const JFieldSceneAB::ReelAnimation& reels = world->m_Reels[JFieldSceneAB::kReelItemProcess];
    // The same rule in plain numbers for draw 2: symbols 2, 5 and 8 give 32 * 46 = 1472, 65 * 46 =
    // 2990 and 118 * 46 = 5428.
    EXPECT_THAT(reels.nStops, ElementsAre(1472, 2990, 5428));
}

TEST_F(ResultTest, TheSoundOrderPlaysSoundsMusicAndPranVoices) {
    // The second value selects what the first one means: 0 a sound, 1 the scene's music, 2 a Pran
    // voice.
    Deliver(ts::Int32Message(0x1015, {5, 0}));
    EXPECT_EQ(FlatSounds(5), 1);
    Deliver(ts::Int32Message(0x1015, {12, 1}));
    EXPECT_EQ(world->m_nSceneMusic, 12);

    // Young Pran: entry id x 4 + k; grown (item 105 or more, class 0..5): entry 44 + id x 4 + class x 44 + k.
    world->m_PranSoundTable[3 * 4 + 1] = 201;
    // Id 3, class 2 and k = 1 give 44 + 12 + 88 + 1, which is 44 + 101.
    world->m_PranSoundTable[44 + 101] = 202;
    // The highest id and class: id 10 gives 40, class 5 gives 220, and k is 3.
    world->m_PranSoundTable[44 + 40 + 220 + 3] = 301;
    PranRecord& pran = Pran();
    // k is the draw modulo 4, so draw 5 gives 1. A grown Pran whose class is outside 0 to 5 falls
    // back to the young entries. Ids run from 0 to 10, which fills a block of 44 entries, so 11
    // and -1 play nothing.
    const struct {
        uint16_t item;
        int8_t cls;
        int32_t id;
        int draw;
        int sound;  // 0: nothing plays
    } cases[] = {{100, 2, 3, 1, 201},  {105, 2, 3, 5, 202}, {105, 6, 3, 1, 201}, {105, -1, 3, 1, 201},
                 {109, 5, 10, 3, 301}, {105, 2, 11, 1, 0},  {105, 2, -1, 1, 0}};
    for (const auto& c : cases) {
        pran.Equip[0].wItemId = c.item;
        pran.cClass = c.cls;
        ts::ScriptedRand rand({c.draw});
        const auto voices = [this] { return std::array{FlatSounds(201), FlatSounds(202), FlatSounds(301)}; };
        const std::array<int, 3> before = voices();
        Deliver(ts::Int32Message(0x1015, {c.id, 2}));
        std::array<int, 3> played = voices();
        // The counters keep growing through the loop, so only the difference belongs to this
        // message.
        for (int i = 0; i < 3; ++i) played[i] -= before[i];
        // Comparisons become 0 or 1. A case with sound 0 therefore expects three zeros, meaning
        // that none of the voices played.
        const std::array<int, 3> expected = {c.sound == 201, c.sound == 202, c.sound == 301};
        EXPECT_EQ(played, expected) << c.item << " " << +c.cls << " " << c.id;
    }
    g_Options.Pran = 0;
    const int voices = FlatSounds(201);
    // Back to the young Pran that played 201 in the first case, now with the option off.
    pran.Equip[0].wItemId = 100;
    Deliver(ts::Int32Message(0x1015, {3, 2}));
    EXPECT_EQ(FlatSounds(201), voices) << "the Pran voice option off";
}

TEST_F(ResultTest, ThePopupShowsFiveSecondsWithItsSound) {
    SPanel* popup = AddControl(NewPanel(), 28893);
    popup->SetSize(200, 50);
    popup->Show(0);
    // (The frames need the popup's picture; the unit world has no textures.)
    const struct {
        // Kinds 0 and 2 are listed with sound 52 and kind 1 with 51; kind 7 still shows the popup,
        // but without either sound.
        int32_t kind;
        int sound;
    } cases[] = {{0, 52}, {2, 52}, {1, 51}, {7, 0}};
    for (const auto& c : cases) {
        const int s51 = FlatSounds(51), s52 = FlatSounds(52);
        // The time differs in each case, for example 6002 for kind 2, so a time left from the case
        // before cannot pass.
        SetGameTime(6000 + c.kind);
        Deliver(ts::Int32Message(0x10AF, {c.kind}));
        EXPECT_TRUE(popup->m_bVisible) << c.kind;
        EXPECT_EQ(world->m_dwPopupTime, static_cast<DWORD>(6000 + c.kind));
        EXPECT_EQ(FlatSounds(51) - s51 + FlatSounds(52) - s52, c.sound != 0 ? 1 : 0) << c.kind;
    }
    // The popup is centred across the screen and has a fifth of the free height above it: on 800
    // by 600 that is x = 300 and y = 110.
    EXPECT_EQ(popup->m_sX, (app.m_nScreenWidth - 200) / 2);
    EXPECT_EQ(popup->m_sY, (app.m_nScreenHeight - 50) / 5);
}

TEST_F(ResultTest, APlayerRequestFromOutOfViewForgetsTheRequester) {
    // No character with id 999 has been spawned, so the requester cannot be found: the pending id
    // is 0 and the request sound stays silent.
    Deliver(ts::Int32Message(0x3015, {999}));
    EXPECT_EQ(g_sPendingPranId, 0);
    EXPECT_EQ(FlatSounds(113), 0);
    // Set before the second request, which is expected to open the messenger window hidden just
    // below.
    g_Options.PopupMsg = 1;
    SPanel* messenger = AddControl(NewPanel(), 13393);
    messenger->Show(0);
    Deliver(ts::Int32Message(0x3015, {kBob}));
    EXPECT_EQ(g_sPendingPranId, kBob);
    EXPECT_EQ(Notice(), "T45");
    EXPECT_TRUE(messenger->m_bVisible);
    EXPECT_EQ(FlatSounds(113), 1);
}

TEST_F(ResultTest, TheSecondRequestLabelsTheRequesterByItsEventSide) {
    // The doubled percent sign leaves a single one in the table, so the row reads "A%d" and is
    // filled with a number later.
    std::snprintf(StrDefTable[1998], kStrDefLength, "A%%d");
    std::snprintf(StrDefTable[1999], kStrDefLength, "B%%d");
    std::snprintf(StrDefTable[2115], kStrDefLength, "C%%d");
    // With switch 13 on, event_a at 0 labels by faction: 12 gives A12, 1012 gives B12 with the
    // thousand taken off, and 2001 falls back to the name. With event_b at 0 instead, faction 7
    // gives C7. Edition 6 replaces the A and C labels by the name but keeps B. With the switch off
    // or both events at -1 the name is used, and a requester out of view gives a single space.
    const struct {
        int switch13;
        int8_t event_a, event_b;
        int16_t faction;
        int edition;
        int32_t requester;
        const char* label;
    } cases[] = {
        {1, 0, -1, 12, 0, kBob, "A12"}, {1, 0, -1, 1012, 0, kBob, "B12"}, {1, -1, 0, 7, 0, kBob, "C7"},
        {1, 0, -1, 12, 6, kBob, "bob"}, {1, 0, -1, 1012, 6, kBob, "B12"}, {1, -1, 0, 7, 6, kBob, "bob"},
        {0, 0, -1, 12, 0, kBob, "bob"}, {1, -1, -1, 12, 0, kBob, "bob"},  {1, 0, -1, 2001, 0, kBob, "bob"},
        {1, 0, -1, 12, 0, 999, " "},
    };
    for (const auto& c : cases) {
        EditionSwitches[13] = static_cast<uint8_t>(c.switch13);
        world->m_cEventMode1099 = c.event_a;
        world->m_cEventMode10AA = c.event_b;
        Find(kBob)->m_sFaction = c.faction;
        g_nEdition = c.edition;
        // The second value is the id kept for the answer, and it is stored even when the requester
        // is not in view.
        Deliver(ts::Int32Message(0x3042, {c.requester, 77}));
        EXPECT_STREQ(world->m_szRequest16148Text, c.label) << c.faction << " " << c.edition;
        EXPECT_EQ(world->m_nPendingAnswerId, 77);
    }
    EXPECT_EQ(Notice(), "T728");
}

TEST_F(ResultTest, TheConfirmationRequestAsksOrResetsTheTimedActionAndPlaysTheSkill) {
    SPanel* progress = AddControl(NewPanel(), 8337);
    // The value decides what happens: 0 asks through the message box, 12000 resets the timed
    // action, and 300 is used below as a skill id.
    Deliver(ts::Int32Message(0x303C, {0}, kBob));
    ASSERT_NE(world->m_pMessageBox, nullptr);
    EXPECT_TRUE(world->m_pMessageBox->m_bVisible);
    EXPECT_EQ(world->MessageBoxPurpose(), 12348);
    // Hidden by hand, so that the last check would notice if a later message opened it again.
    world->m_pMessageBox->Show(0);

    // Values other than zero, so that the reset can be seen.
    world->m_dwTimedActionStart = 100;
    world->m_nTimedActionType = 7;
    Deliver(ts::Int32Message(0x303C, {12000}, kBob));
    EXPECT_EQ(world->m_bConfirmRequestFlag, 1);
    EXPECT_EQ(world->m_dwTimedActionStart, 0u);
    EXPECT_EQ(world->m_nTimedActionType, 0);
    EXPECT_FALSE(progress->m_bVisible);

    // The skill's nField360 names the effect that must then appear on the sender, bob.
    Skill(300).nField360 = 55;
    Deliver(ts::Int32Message(0x303C, {300}, kBob));
    EXPECT_TRUE(HasEffect(*Find(kBob), 55));
    Deliver(ts::Int32Message(0x303C, {300}, 999));
    EXPECT_FALSE(world->m_pMessageBox->m_bVisible) << "a character out of view asks nothing";
}

TEST_F(ResultTest, TheProgressMessageSetsPanelsAndTheNavigationTarget) {
    // The first value selects the action: 1 passes five progress values on, 2 the panel's type and
    // 3 its numbers. Kind 4 carries the same numbers as kind 3 but reaches no handler, so four
    // messages leave three calls.
    Deliver(ts::Int32Message(0x3C7C, {1, 1, 2, 3, 4, 5}));
    Deliver(ts::Int32Message(0x3C7C, {2, 4}));
    Deliver(ts::Int32Message(0x3C7C, {3, 9, 8, 7, 6, 5}));
    Deliver(ts::Int32Message(0x3C7C, {4, 9, 8, 7, 6, 5}));
    EXPECT_THAT(items->TakeCalls(), ElementsAre("SetProgressValues(1, 2, 3, 4, 5)", "SetStatusPanelType(4)",
                                                "SetStatusPanelNumbers(9, 8, 7, 6, 5)"));
    // Kind 5 sets the navigation target: the two whole numbers become the mark's x and z, and the
    // mark is switched on.
    Deliver(ts::Int32Message(0x3C7C, {5, 120, 340}));
    EXPECT_EQ(world->m_fRegionMarkX, 120.0f);
    EXPECT_EQ(world->m_fRegionMarkZ, 340.0f);
    EXPECT_EQ(world->m_bRegionMark, 1);
    // Only one of the two is negative, so this is neither a position nor the pair -1, -1 that
    // clears the mark.
    Deliver(ts::Int32Message(0x3C7C, {5, 3, -1}));
    EXPECT_EQ(world->m_fRegionMarkX, 120.0f) << "other pairs change nothing";
    SetGameTime(7000);
    // The pair 0, 0 is a special case: it stores the current game time as the mark's hold.
    Deliver(ts::Int32Message(0x3C7C, {5, 0, 0}));
    EXPECT_EQ(world->m_dwRegionMarkHold, 7000u);
    // Clearing also resets the hold time stored just before.
    Deliver(ts::Int32Message(0x3C7C, {5, -1, -1}));
    EXPECT_EQ(world->m_fRegionMarkX, -1.0f);
    EXPECT_EQ(world->m_bRegionMark, 0);
    EXPECT_EQ(world->m_dwRegionMarkHold, 0u);
}

}  // namespace
}  // namespace field_messages_test
