// The B layer's window operations: the keypad code request and its refusals, the agreement
// dialog's item request, the timed notice window's close, the navigation marker and the event
// panel. Messages are read by the scripted server on loopback.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/game_clock.h"
#include "data/map_attribute.h"
#include "data/map_tables.h"
#include "data/startup_records.h"
#include "data/text_tables.h"
#include "effect/effect_manager.h"
#include "effect/jeffect.h"
#include "field_actions_fixture.h"
#include "support/packet_sink.h"
#include "ui/spanel.h"
#include "ui/sprogress_bar.h"
#include "ui/stext.h"

namespace field_core_test {
namespace {

// The own character starts at (100, 100). With the window origin at 0, that is cell 100 *
// kWindowSize + 100 of the attribute grid, inside the 0 to 200 and 0 to 400 region rectangles the
// marker tests set up.
constexpr int kOwnX = 100;
constexpr int kOwnZ = 100;

class BWindowsTest : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        // The path start is set together with the position because the marker tests move the
        // character through m_fPathStartX and m_fPathStartZ alone, and the marker answers to that.
        own->m_fX = own->m_fPathStartX = kOwnX;
        own->m_fZ = own->m_fPathStartZ = kOwnZ;
        // The navigation marker is an effect on the own character, which needs its model.
        own->m_sSkinType = 3;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no marker test runs on
        // a character without a model.
        ASSERT_EQ(own->BuildModel(), 1);
        g_nWindowOriginX = g_nWindowOriginZ = 0;
        // A cell value of 4 lets the keypad code request through; the refusal test writes 0 here
        // to get notice T1938.
        WindowAttributeGrid[kOwnZ * kWindowSize + kOwnX] = 4;
        std::memset(g_MapRegionRect, 0, sizeof(g_MapRegionRect));
        std::memset(g_Navi, 0, sizeof(g_Navi));
    }
    void TearDown() override {
        // The grid, the region, navigation and NPC tables and the channel index are globals that
        // outlive the fixture, so leftovers would reach the next test.
        WindowAttributeGrid[kOwnZ * kWindowSize + kOwnX] = 0;
        std::memset(g_MapRegionRect, 0, sizeof(g_MapRegionRect));
        std::memset(g_Navi, 0, sizeof(g_Navi));
        std::memset(g_NpcPos, 0, sizeof(g_NpcPos));
        CurrentChannelIndex = 0;
        ActionsTest::TearDown();
    }
    SPanel* Window(int id, bool shown = true) {
        auto* window = AddControl(new SPanel(0, 0, 0, 10, 10, 0xFFFFFFFF, 6, 0, 0), id);
        window->Show(shown ? 1 : 0);
        return window;
    }
    SText* Text(int id) { return AddControl(new SText(0, "", 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0), id); }
    // Fills two places: the item table record for the id, whose nLevel carries the value, and the
    // bag slot that refers to it. Two slots with the same id would share one record, so cases that
    // need different values use different ids.
    void BagItem(int slot, int id, int kind, int value = 0) {
        Item(id, kind).nLevel = value;
        Record().Bag[slot].wItemId = static_cast<uint16_t>(id);
    }
    bool MarkerOn() const {
        for (const HumanEffectSlot& slot : own->m_EffectSlots) {
            // A slot counts only with a running start time; the effect number alone does not mean
            // the marker is on.
            if (slot.nEffectId == 1640 && slot.dwStartTime != 0) return true;
        }
        return false;
    }
    // Entries are 76 bytes apart and hold five 16-bit fields from byte 2 on, in the order NPC, x1,
    // z1, x2, z2. Entry 2, for example, is written at byte 2 * 76 + 2 = 154.
    void NaviEntry(int entry, int npc, int x1, int z1, int x2, int z2) {
        const int16_t fields[5] = {static_cast<int16_t>(npc), static_cast<int16_t>(x1),
                                   static_cast<int16_t>(z1), static_cast<int16_t>(x2),
                                   static_cast<int16_t>(z2)};
        std::memcpy(g_Navi + entry * 76 + 2, fields, sizeof(fields));
    }
};

TEST_F(BWindowsTest, TheFourthDigitSendsTheCodeOnceAndFurtherDigitsAreIgnored) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    sink.peer.CheckAgainstCatalogue();
    scene->m_pWnd24665 = Window(24665);
    scene->m_pKeypadWnd = Window(81, false);
    scene->m_nItemDialogSlot = 0x1234;
    // A stale count of 3 would let the very first digit complete a code, so the reset to 0 on
    // opening the keypad matters.
    scene->m_nKeypadCount = 3;
    scene->ConfirmItemDialog(0);
    EXPECT_EQ(scene->m_pWnd24665->m_bVisible, 0);
    EXPECT_EQ(scene->m_pKeypadWnd->m_bVisible, 1);
    EXPECT_EQ(scene->m_nKeypadCount, 0);

    // 10 and -1 are no digits and must not take a place in the code. Only 1, 2 and 3 count, which
    // leaves the code one short and nothing sent.
    for (int digit : {1, 2, 10, -1, 3}) scene->EnterKeypadDigit(digit);
    EXPECT_TRUE(sink.Drain().empty());
    EXPECT_EQ(scene->m_pKeypadWnd->m_bVisible, 1);
    scene->EnterKeypadDigit(4);
    // By now the fourth digit has sent the code and hidden the keypad. The extra 5 must neither
    // send again nor alter the stored "1234".
    scene->EnterKeypadDigit(5);
    const std::vector<test_support::PeerFrame> sent = sink.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x3F1F);
    EXPECT_EQ(sent[0].size, 20);
    // The digits travel as characters, followed by the low byte of the dialog slot: 0x1234 arrives
    // as 0x34. These 8 bytes and the 12 bytes before the body make up the size of 20.
    EXPECT_EQ(sent[0].Body(), (std::vector<uint8_t>{'1', '2', '3', '4', 0x34, 0, 0, 0}));
    EXPECT_STREQ(scene->m_szKeypadCode, "1234");
    EXPECT_EQ(scene->m_pKeypadWnd->m_bVisible, 0);
    EXPECT_TRUE(sink.peer.catalogue_flags.empty());
}

TEST_F(BWindowsTest, TheCodeRequestIsRefusedWithItsNotice) {
    // Each case arranges one obstacle; the scene is put back between cases.
    auto arrange = [&](int which) {
        // Arrangement 0 falls to the default and leaves the allowed state of SetUp untouched.
        switch (which) {
            case 1:
                WindowAttributeGrid[kOwnZ * kWindowSize + kOwnX] = 0;
                break;
            case 2:
                Record().Equip[10].wItemId = 5;
                break;
            case 3:
                own->m_fScale = 0.9f;
                break;
            case 4:
                BagItem(3, 900, 40);
                break;
            case 5:
                BagItem(3, 4528, 1);
                break;
            case 6:
                // The kind-10 item lies behind the marked ones, yet its notice T1933 is expected
                // rather than the T2265 a marked item gives alone. A marked item therefore must
                // not end the check early.
                BagItem(1, 901, 733, 1);
                BagItem(2, 902, 733, 2);
                BagItem(5, 903, 10);
                break;
            case 7:
                BagItem(1, 901, 733, 2);
                break;
            case 8:
                // Same kind as the case before, but with value 3 instead of 2: the kind alone does
                // not refuse the request.
                BagItem(1, 901, 733, 3);
                break;
            default:
                break;
        }
    };
    struct Case {
        const char* name;
        int arrangement;
        int result;
        const char* notice;
    } cases[] = {
        {"allowed", 0, 1, nullptr},
        {"outside the code zone", 1, 0, "T1938"},
        {"a Pran item worn", 2, 0, "T1933"},
        {"shrunk", 3, 0, "T1965"},
        {"a mount in the bag", 4, 0, "T1934"},
        {"a guarded item", 5, 0, "T1936"},
        {"marked items, then a kind-10 item", 6, 0, "T1933"},
        {"a marked item only", 7, 0, "T2265"},
        {"an unmarked kind-733 item", 8, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        arrange(c.arrangement);
        // Without this, a notice left by the previous case could pass for the one expected now, or
        // spoil an allowed case that expects none.
        ForgetNotice();
        EXPECT_EQ(scene->CheckCodeRequest(), c.result);
        EXPECT_EQ(Notice(), c.notice != nullptr ? c.notice : blank);
        // Undoes whatever the case changed. Otherwise the zeroed cell of the second case, for
        // example, would refuse the allowed case at the end of the table.
        WindowAttributeGrid[kOwnZ * kWindowSize + kOwnX] = 4;
        Record() = CharacterRecord{};
        own->m_fScale = 1.0f;
        std::memset(g_ItemList, 0, sizeof(g_ItemList));
    }
}

TEST_F(BWindowsTest, TheItemRequestGoesOutUnlessAnEnabledBagPageHoldsAGuardedItem) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    sink.peer.CheckAgainstCatalogue();
    scene->m_pWnd24665 = Window(24665);
    scene->m_nItemDialogSlot = 7;
    BagItem(25, 4529, 1);  // page 2, not enabled
    // A non-zero item id in a BagPage slot enables that page. Only the first page is enabled here,
    // so the item in slot 25 is not looked at.
    Record().BagPage[0].wItemId = 1;
    // The argument picks the dialog's action: 0 opened the keypad in the test above, 2 asks for
    // the item request. The call with 1 must not add a second message.
    scene->ConfirmItemDialog(2);
    scene->ConfirmItemDialog(1);
    const std::vector<test_support::PeerFrame> sent = sink.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x3F24);
    EXPECT_EQ(sent[0].size, 16);
    // The slot goes out as four bytes, lowest first, this time without the digits of the code
    // request.
    EXPECT_EQ(sent[0].Body(), (std::vector<uint8_t>{7, 0, 0, 0}));

    // Enabling the second page is the only change, so the refusal that follows comes from the item
    // in slot 25.
    Record().BagPage[1].wItemId = 1;
    ForgetNotice();
    scene->ConfirmItemDialog(2);
    EXPECT_TRUE(sink.Drain().empty());
    EXPECT_EQ(Notice(), "T1939");
    EXPECT_TRUE(sink.peer.catalogue_flags.empty());
}

TEST_F(BWindowsTest, TheTimedWindowTellsTheServerExceptOnChannel15) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    sink.peer.CheckAgainstCatalogue();
    scene->m_pWnd19472 = Window(19472);
    scene->m_dwTimedWindowEnd = 99;
    // On channel 15 the window is still hidden and its end time cleared; only the message is left
    // out.
    CurrentChannelIndex = 15;
    scene->SendScenePacket12296();
    EXPECT_TRUE(sink.Drain().empty());
    EXPECT_EQ(scene->m_pWnd19472->m_bVisible, 0);
    EXPECT_EQ(scene->m_dwTimedWindowEnd, 0u);
    scene->SendScenePacket12296();  // hidden: nothing
    // Both conditions are restored here, another channel and a shown window, and one message
    // follows.
    CurrentChannelIndex = 3;
    scene->m_pWnd19472->Show(1);
    scene->SendScenePacket12296();
    const std::vector<test_support::PeerFrame> sent = sink.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x3008);
    // 12 bytes leave no room for a body; the message type says everything.
    EXPECT_EQ(sent[0].size, 12);
    EXPECT_TRUE(sink.peer.catalogue_flags.empty());
}

TEST_F(BWindowsTest, TheNavigationMarkerFollowsTheRegionAndTheGoal) {
    g_MapRegionRect[0] = MapRect{0, 0, 200, 200};
    // The button starts hidden and the window shown, so the later checks prove that the update
    // switches the button both ways and hides the window.
    SPanel* button = Window(22469, false);
    scene->m_pNaviWnd = Window(22465);
    scene->m_bNaviButtonOn = 1;
    g_NpcPos[7] = NpcPosition{7, 150, 160};
    // The centre of this rectangle would be (30, 30). The marker expected at (150, 160) shows that
    // the NPC's place was taken instead.
    NaviEntry(0, 7, 0, 40, 60, 20);  // x1 = 0: the NPC's place is the goal
    scene->m_sNaviEntry = 0;

    scene->UpdateNaviArea();
    EXPECT_EQ(button->m_bVisible, 1);
    EXPECT_TRUE(MarkerOn());
    EXPECT_EQ(scene->m_bNaviMarker, 1);
    EXPECT_EQ(scene->m_fMarkerX, 150.0f);
    EXPECT_EQ(scene->m_fMarkerZ, 160.0f);

    // Arrived inside the 5 x 5 square around the NPC.
    own->m_fPathStartX = 152;
    // (152, 158) is 2 away from the NPC on each axis, the outermost whole step of a 5 x 5 square.
    own->m_fPathStartZ = 158;
    scene->UpdateNaviArea();
    EXPECT_FALSE(MarkerOn());
    EXPECT_EQ(scene->m_bNaviMarker, 0);

    // Back away, then out of both rectangles: the button and window hide, the marker goes.
    own->m_fPathStartX = 100;
    // Arrival does not finish the entry: at x = 100 the character is 50 away again and the marker
    // returns.
    scene->UpdateNaviArea();
    EXPECT_TRUE(MarkerOn());
    // x = 250 lies beyond the region's right edge at 200.
    own->m_fPathStartX = 250;
    scene->UpdateNaviArea();
    EXPECT_EQ(button->m_bVisible, 0);
    EXPECT_EQ(scene->m_pNaviWnd->m_bVisible, 0);
    EXPECT_FALSE(MarkerOn());

    // An NPC number past the position table names no goal.
    own->m_fPathStartX = 100;
    // x1 is 0, so the goal has to come from the NPC number. An unusable number must leave the
    // marker off instead of falling back to the rectangle.
    NaviEntry(1, 3000, 0, 0, 0, 0);
    scene->m_sNaviEntry = 1;
    scene->UpdateNaviArea();
    EXPECT_FALSE(MarkerOn());

    // A rectangle entry: the goal is its centre.
    NaviEntry(2, 0, 20, 60, 40, 30);
    scene->m_sNaviEntry = 2;
    scene->UpdateNaviArea();
    EXPECT_TRUE(MarkerOn());
    EXPECT_EQ(scene->m_fMarkerX, 30.0f);
    EXPECT_EQ(scene->m_fMarkerZ, 45.0f);
}

TEST_F(BWindowsTest, TheNavigationMarkerStandsAtTheGoalNotOnThePlayer) {
    EffectManager effects;
    // The definition sits at the effect number MarkerOn looks for. It is blanked first so that
    // only the single part set up below is left.
    EffectDefinition& marker = effects.m_pTables->SkillEffect[1640];
    marker = {};
    marker.cPartKind[0] = 'B';
    marker.sPartIndex[0] = 5;
    // Attach point 15 is also the first index into m_EffectHandles, where the handle is picked up
    // below.
    marker.byAttachPoint[0] = 15;
    marker.bySecondAttachPoint[0] = kAttachNone;
    g_MapRegionRect[0] = MapRect{0, 0, 200, 200};
    scene->m_bNaviButtonOn = 1;
    NaviEntry(0, 0, 20, 60, 40, 30);
    scene->m_sNaviEntry = 0;

    scene->UpdateNaviArea();
    ASSERT_TRUE(MarkerOn());
    const int16_t handle = own->m_EffectHandles[15][0];
    ASSERT_NE(handle, kNoHandle);
    JEffect* effect = effects.GetEffect(handle);
    ASSERT_NE(effect, nullptr);
    D3DVECTOR at;
    effect->GetPosition(&at);
    EXPECT_FLOAT_EQ(at.x, 30.0f) << "the centre of the entry's rectangle, not the player's " << kOwnX;
    EXPECT_FLOAT_EQ(at.z, 45.0f);
    EXPECT_FLOAT_EQ(at.y, scene->GetHeight(30, 45, nullptr, 0, -1)) << "on the ground there";
    // The effect is removed while the local manager still exists, and the pointer stays readable
    // for the check that the effect was marked free.
    own->RemoveEffect(1640);
    EXPECT_TRUE(effect->m_bFree);
}

TEST_F(BWindowsTest, TheEventPanelShowsProgressAndTheCountdownInMinutesOrSeconds) {
    // The doubled percent sign survives snprintf as a single one, so the table holds the format
    // "%d min", into which the panel puts its number.
    std::snprintf(StrDefTable[1223], kStrDefLength, "%%d min");
    std::snprintf(StrDefTable[1224], kStrDefLength, "%%d s");
    scene->m_pWnd20768 = Window(20768, false);
    SText* countdown = Text(20771);
    SText* percent = Text(20807);
    auto* gauge = AddControl(new SProgressBar2(0, 0, 10, 10, 0xFFFFFFFF), 20770);

    struct Case {
        int progress;
        int percentage;
        DWORD duration;
        const char* countdown;
        float fill;
    } cases[] = {
        {50, 100, 0, "", 1.0f},
        {30, 40, 0, "30%", 0.7f},
        {-1, 20, 61, "2 min", 1.0f},
        {-1, 20, 60, "60 s", 1.0f},
    };
    // The panel turns the duration into an end time by adding the current game second. The test
    // reads the clock once, so the comparison holds while the loop stays within that second.
    const DWORD seconds = GameTime() / 1000;
    // Progress 30 fills the gauge to 1 - 0.30 = 0.7, while -1 hands the text over to the
    // countdown. Minutes are used only above 60 seconds and are rounded up: 61 gives "2 min", 60
    // stays "60 s".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countdown);
        scene->m_nEventProgress = c.progress;
        scene->m_cEventPercent = static_cast<int8_t>(c.percentage);
        scene->m_dwEventEndC = c.duration;
        scene->RefreshEventPanel();
        EXPECT_STREQ(countdown->GetText(), c.countdown);
        EXPECT_STREQ(percent->GetText(), (std::to_string(c.percentage) + "%").c_str());
        EXPECT_FLOAT_EQ(gauge->m_fFraction, c.fill);
        EXPECT_EQ(scene->m_pWnd20768->m_bVisible, 1);
        // A duration of 0 must stay 0; adding the clock would turn no countdown into one that ends
        // now.
        EXPECT_EQ(scene->m_dwEventEndC, c.duration != 0 ? c.duration + seconds : 0u);
    }
    scene->m_nRegionId = 100;
    scene->RefreshEventPanel();
    EXPECT_EQ(scene->m_pWnd20768->m_bVisible, 0) << "instance regions hide the panel";
}

TEST_F(BWindowsTest, TheRegionMarkShowsAwayFromTheMarkedPointInRegion59Only) {
    g_MapRegionRect[59] = MapRect{0, 0, 400, 400};
    scene->m_cMapState3C81 = 2;
    scene->m_bRegionMark = 1;
    scene->m_fRegionMarkX = 300;
    scene->m_fRegionMarkZ = 300;
    // The hold value only has to be non-zero, so that its reset at the end of the test can be
    // seen.
    scene->m_dwRegionMarkHold = 5;
    scene->UpdateRegionMarker();
    EXPECT_TRUE(MarkerOn());
    EXPECT_EQ(scene->m_fMarkerX, 300.0f);

    // Within the 25 x 25 square around the mark the marker goes, the mark stays.
    own->m_fPathStartX = own->m_fPathStartZ = 310;
    scene->UpdateRegionMarker();
    EXPECT_FALSE(MarkerOn());
    EXPECT_EQ(scene->m_bRegionMark, 1);

    // Another map state clears the mark.
    own->m_fPathStartX = own->m_fPathStartZ = kOwnX;
    scene->UpdateRegionMarker();
    EXPECT_TRUE(MarkerOn());
    scene->m_cMapState3C81 = 4;
    scene->UpdateRegionMarker();
    EXPECT_FALSE(MarkerOn());
    EXPECT_EQ(scene->m_bRegionMark, 0);
    EXPECT_EQ(scene->m_fRegionMarkX, -1.0f);
    EXPECT_EQ(scene->m_dwRegionMarkHold, 0u);
}

TEST_F(BWindowsTest, TheTeamEventsEndWithTheServerNameBackAndTheBannerGone) {
    std::memset(g_ServerTable, 0, sizeof(g_ServerTable));
    // The second index matches CurrentChannelIndex, so this is the name the panel has to show
    // again.
    std::snprintf(g_ServerTable[0][3].szName, sizeof(ServerEntry::szName), "Harbour");
    CurrentChannelIndex = 3;
    SText* name = Text(11786);
    SPanel* banner = Window(20774);
    SPanel* line = Window(20777);
    JHuman* target = Human(900);
    // Both endings share the name, banner and line checks but differ otherwise: 10AA drops the
    // target and the entry wait and keeps the team, while 1099 keeps those two and sets the team
    // to 0.
    for (int event : {0x10AA, 0x1099}) {
        SCOPED_TRACE(event);
        // Everything an ending resets is given another value first, so the second pass cannot
        // succeed on what the first one left.
        name->SetText("");
        banner->Show(1);
        line->Show(1);
        scene->m_pSelectedTarget = target;
        scene->m_dwBannerStart = 50;
        scene->m_bEntryWait = 1;
        own->m_sTeam = 2;
        if (event == 0x10AA) {
            scene->m_cEventMode10AA = 1;
            scene->m_bInEvent10AA = 1;
            scene->EndEvent10AA();
            EXPECT_EQ(scene->m_cEventMode10AA, -1);
            EXPECT_EQ(scene->m_bInEvent10AA, 0);
            EXPECT_EQ(scene->m_pSelectedTarget, nullptr);
            EXPECT_EQ(scene->m_bEntryWait, 0);
            EXPECT_EQ(own->m_sTeam, 2);
        } else {
            scene->m_cEventMode1099 = 1;
            scene->m_bInEvent1099 = 1;
            scene->EndEvent1099();
            EXPECT_EQ(scene->m_cEventMode1099, -1);
            EXPECT_EQ(scene->m_bInEvent1099, 0);
            EXPECT_EQ(scene->m_pSelectedTarget, target) << "the target stays";
            EXPECT_EQ(scene->m_bEntryWait, 1);
            EXPECT_EQ(own->m_sTeam, 0);
        }
        EXPECT_STREQ(name->GetText(), "Harbour");
        EXPECT_EQ(banner->m_bVisible, 0);
        EXPECT_EQ(banner->GetSprite()->dwColor, 0xFFFF4742u);
        EXPECT_EQ(line->m_bVisible, 0);
        EXPECT_EQ(scene->m_dwBannerStart, 0u);
    }
    // TearDown does not clear the server table, so the test does it itself.
    std::memset(g_ServerTable, 0, sizeof(g_ServerTable));
}

}  // namespace
}  // namespace field_core_test
