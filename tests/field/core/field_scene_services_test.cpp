// The in-game scene's channel entry check against a local web service, the cooldown
// synchronisation, the Pran interaction's start, the status displays and the small services.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/login_state.h"
#include "data/relic_records.h"
#include "data/startup_records.h"
#include "field_actions_fixture.h"
#include "frame/object_manager.h"
#include "platform/fs/path_resolver.h"
#include "platform/http/http_client.h"
#include "platform/system/system.h"
#include "scene/login_scene.h"
#include "support/fakes.h"
#include "support/http_test_server.h"
#include "support/packet_sink.h"
#include "ui/scursor.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/social_rows.h"
#include "ui/spanel.h"
#include "world/jskin_mesh.h"

namespace field_core_test {
namespace {

// Builds a plain panel. The control id is not given here but in AddControl, and it is by that id
// that the scene's code reaches the panel.
SPanel* NewPanel() {
    return new SPanel(0, 0, 0, 10, 10, 0xFFFFFFFF, 6, 0, 0);
}
SText* NewText() {
    return new SText(0, "", 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0);
}

// 55 lines: populations of channels 0..24 (channel c holds c unless given), then 30 values.
std::string ChannelReply(int channel15, int channel16) {
    std::string reply;
    for (int i = 0; i < 55; ++i) {
        const int value = i == 15 ? channel15 : i == 16 ? channel16 : i;
        reply += std::to_string(value) + "\n";
    }
    return reply;
}

}  // namespace

// Points the scene's population query at a TLS server on this machine. The path comes from string
// 29, the host from entry 30 of the server table, and port and certificate file from global
// settings. A test sets the reply body, calls the check, then reads the result, the notice and the
// stored populations.
class ChannelEntryTest : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        ASSERT_TRUE(web.Ok());
        // The doubled percent sign leaves "%d" in the stored text for the scene to fill in; the
        // request then asks for /population/0.txt.
        std::snprintf(StrDefTable[29], kStrDefLength, "/population/%%d.txt");
        std::memset(g_ServerTable, 0, sizeof(g_ServerTable));
        std::snprintf(g_ServerTable[0][30].szName, 24, "127.0.0.1");
        g_nHttpsPort = web.Port();
        // Without the server's own certificate file the client would have no ground to accept the
        // connection.
        platform::http::SetCaFile(web.CaFile().string());
        // Neither 15 nor 16, so where the player stands does not refuse the entry unless a test
        // wants it to.
        CurrentChannelIndex = 2;
    }
    void TearDown() override {
        // All of these are process-wide, so later tests must find them as they were: no
        // certificate file, an empty table, port 8090.
        platform::http::SetCaFile("");
        std::memset(g_ServerTable, 0, sizeof(g_ServerTable));
        g_nHttpsPort = 8090;
        ActionsTest::TearDown();
    }
    // A member, so the server is already built when SetUp asks for its port, and it lasts until
    // after TearDown.
    test_support::HttpTestServer web{test_support::HttpTestServer::Kind::Tls};
};

// A population equal to the limit still lets the player in: 1000 on channel 15, 600 on channel 16.
// A negative population means closed, with a different notice for each channel. Other channels
// have no such limit here, even at 5000.
TEST_F(ChannelEntryTest, TheSpecialChannelsAreCheckedAgainstTheirLimitsAfterAFreshQuery) {
    struct Case {
        const char* name;
        int channel;
        int population15;
        int population16;
        int result;
        const char* notice;
    } cases[] = {
        {"15 at its limit", 15, 1000, 0, 1, nullptr},
        {"15 over it", 15, 1001, 0, 0, "T43"},
        {"16 over its limit", 16, 0, 601, 0, "T43"},
        {"16 at it", 16, 0, 600, 1, nullptr},
        {"15 closed", 15, -1, 0, 0, "T1534"},
        {"16 closed", 16, 0, -1, 0, "T9"},
        {"any other channel", 3, 5000, 5000, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Otherwise a notice from the case before could pass for one from this case.
        ForgetNotice();
        web.SetReplyBody(ChannelReply(c.population15, c.population16));
        // Counted first, so the check below proves exactly one new request per call, for the
        // unlimited channel too.
        const size_t asked = web.Requests().size();
        EXPECT_EQ(scene->CheckChannelEntry(c.channel), c.result);
        EXPECT_EQ(web.Requests().size(), asked + 1);
        EXPECT_EQ(Notice(), c.notice != nullptr ? c.notice : blank);
        // The reply is stored whatever the outcome, including the -1 of a closed channel.
        EXPECT_EQ(g_ServerTable[0][15].nCurrent, c.population15);
    }
    ASSERT_FALSE(web.Requests().empty());
    EXPECT_NE(web.Requests().back().find("POST /population/0.txt"), std::string::npos);
}

TEST_F(ChannelEntryTest, ThePlayersPlaceAndNationCanRefuse) {
    // Both channels are well below their limits, so the refusals below must have other reasons.
    web.SetReplyBody(ChannelReply(10, 10));
    // The player already stands in the channel asked for.
    CurrentChannelIndex = 15;
    EXPECT_EQ(scene->CheckChannelEntry(15), 0);
    EXPECT_EQ(Notice(), "T1011");
    // Moves the player away again, so only the missing nation can refuse channel 16.
    CurrentChannelIndex = 2;
    Record().cNation = 0;
    EXPECT_EQ(scene->CheckChannelEntry(16), 0);
    EXPECT_EQ(Notice(), "T749");
}

TEST_F(ChannelEntryTest, WithTheServiceDownThePreviousPopulationsDecide) {
    // Fills the table with 1001 for channel 15; the next check has nothing newer to go by.
    web.SetReplyBody(ChannelReply(1001, 0));
    EXPECT_EQ(scene->CheckChannelEntry(15), 0);
    ForgetNotice();
    web.SetNoReply();
    EXPECT_EQ(scene->CheckChannelEntry(15), 0);
    EXPECT_EQ(Notice(), "T43");
    // A short or broken reply keeps what it does not bring.
    web.SetReplyBody("7\n8\nbroken\n");
    scene->CheckChannelEntry(3);
    EXPECT_EQ(g_ServerTable[0][0].nCurrent, 7);
    // The unreadable third line leaves channel 2 at the value of the first reply. Channel 15 lies
    // past the end of the short reply and keeps 1001 as well.
    EXPECT_EQ(g_ServerTable[0][2].nCurrent, 2);
    EXPECT_EQ(g_ServerTable[0][15].nCurrent, 1001);
}

TEST_F(ChannelEntryTest, TheWarChannelsNpcsTalkOnlyWhenTheChannelCanBeEntered) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    HostileHuman* guide = Human(3000);
    // Together with the flag below, this makes the character one whose talk goes through the entry
    // check for channel 15.
    guide->m_sNpcIndex = 2048 + 279;
    guide->m_byNpcFlags = 0x4;
    web.SetReplyBody(ChannelReply(1001, 0));
    EXPECT_EQ(scene->TalkToNpc(3000), 0);
    EXPECT_EQ(Notice(), "T43");
    // The refusal comes before anything is sent.
    EXPECT_TRUE(sink.Drain().empty());
    web.SetReplyBody(ChannelReply(1000, 0));
    // One player fewer and the talk starts: one packet goes out and the talk length is set.
    EXPECT_EQ(scene->TalkToNpc(3000), 1);
    EXPECT_EQ(scene->m_dwNpcTalkLength, 2000u);
    EXPECT_EQ(sink.Drain().size(), 1u);
}

// ---- cooldowns ----

// Family 1: the line at position 17 (skill 977) is learned once, so its highest level is 977, group 1.
class CooldownTest : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        // Bit 17 lies in byte 2 at bit 1, so the mask is 2.
        Record().LearnedSkillBits[17 / 8] |= 1 << (17 % 8);
        // The place in the record's nSkillCheck from which this skill's remaining time is read.
        Skill(977).nField188 = 2;
        Skill(977).nCooldown = 5000;
        // The group is one second into a ten second wait. The expected ends below are worked out
        // from this start.
        scene->m_dwGroupStart[1] = now - 1000;
        scene->m_dwGroupEnd[1] = now + 9000;
    }
    void TearDown() override {
        // The server group is a global that one of the tests changes.
        g_nServerGroup = 0;
        ActionsTest::TearDown();
    }
};

TEST_F(CooldownTest, AllRemainingValuesZeroOnlyEndTheLearnedGroups) {
    // A running group with no learned skill, to show that it is left alone.
    scene->m_dwGroupEnd[0] = now + 100;
    g_pObjectManager->m_nGroupCooldown[1] = 33;
    scene->ApplyServerCooldowns();
    EXPECT_EQ(scene->m_dwGroupEnd[1], 0u);
    // An ended group has both its times at zero, and its counter in the object manager goes with
    // them.
    EXPECT_EQ(scene->m_dwGroupStart[1], 0u);
    EXPECT_EQ(g_pObjectManager->m_nGroupCooldown[1], 0);
    EXPECT_EQ(scene->m_dwGroupEnd[0], now + 100);
}

// The server's seconds decide only whether the end is moved, not where to. When they are positive
// and below the skill's cooldown, the end becomes the group's start plus the cooldown: 3000 is
// below 5000, so -1000 + 5000 gives 4000. With a cooldown of 2000 the end stays at 9000.
TEST_F(CooldownTest, TheServersRemainingTimeMovesOnlyTheGroupsEnd) {
    struct Case {
        const char* name;
        int remaining;
        int cooldown;
        int slot;
        DWORD end;
    } cases[] = {
        {"shorter than the cooldown", 3, 5000, 2, 4000},
        {"longer than the cooldown", 3, 2000, 2, 9000},
        {"negative", -1, 5000, 2, 9000},
        {"slot 0 is not read by family 1", 3, 5000, 0, 9000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the value the previous case put in another slot.
        std::memset(Record().nSkillCheck, 0, sizeof(Record().nSkillCheck));
        Record().nSkillCheck[c.slot] = c.remaining;
        Record().nSkillCheck[19] = 1;  // keeps the learned groups from being cleared
        Skill(977).nField188 = c.slot;
        Skill(977).nCooldown = c.cooldown;
        // A case that changes nothing must find 9000 here, not the end set by the case before.
        scene->m_dwGroupEnd[1] = now + 9000;
        scene->ApplyServerCooldowns();
        EXPECT_EQ(scene->m_dwGroupEnd[1], now + c.end);
        EXPECT_EQ(scene->m_dwGroupStart[1], now - 1000);
    }
    // Server group 6 reads slot 0 too; a remaining 0 ends the group.
    g_nServerGroup = 6;
    scene->ApplyServerCooldowns();
    EXPECT_EQ(scene->m_dwGroupEnd[1], now + 4000);
    // Slot 19 is still 1, so this is not the case where all values are zero: the group ends
    // because its own slot is.
    Record().nSkillCheck[0] = 0;
    scene->ApplyServerCooldowns();
    EXPECT_EQ(scene->m_dwGroupEnd[1], 0u);
    EXPECT_EQ(scene->m_dwGroupStart[1], 0u);
}

TEST_F(CooldownTest, TheReductionShortensTheCooldownWithinItsLimits) {
    // A buff in the first place gives ability 48 with 90, which is more than the limit lets
    // through.
    Skill(41).nBuffAbility[0] = 48;
    Skill(41).nBuffValue[0] = 90;
    Record().sBuff1[0] = 41;
    ASSERT_EQ(scene->GetCooldownReduction(), 90);
    struct Case {
        const char* name;
        int cooldown;
        bool full;
        // Of the 90 % only 70 count. 5000 ms shrink to 1500, which is 500 from now, as the group
        // began 1000 ago. 3100 ms would shrink to 930 and are raised to 1000, so the end is now.
        DWORD end;
    } cases[] = {
        {"shortened by 70 % at most", 5000, false, 500},  // 1500 ms from the group's start
        {"never below a second", 3100, false, 0},
        {"ability 181 keeps the whole cooldown", 5000, true, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three seconds lie below the full cooldown in all three cases but above the shortened one
        // of the first two, so the full length is what they are compared with.
        Record().nSkillCheck[2] = 3;
        Skill(977).nCooldown = c.cooldown;
        // Set and cleared for each case, since the skill record is shared between them.
        Skill(977).nEffectAbility[0] = c.full ? 181 : 0;
        Skill(977).nEffectValue[0] = c.full ? 1 : 0;
        scene->ApplyServerCooldowns();
        EXPECT_EQ(scene->m_dwGroupEnd[1], now + c.end);
    }
}

TEST_F(ActionsTest, PranCooldownsEndTheirRemainingSecondsFromNow) {
    PranRecord& pran = g_pObjectManager->m_PranRecord;
    pran.cClass = 60;
    Skill(5761).nCooldown = 10000;
    Skill(5771).nCooldown = 3000;
    // Four of ten seconds are left, so the start is set back by the six that have passed.
    pran.nSkillCooldown[0] = 4;
    pran.nSkillCooldown[1] = 5;  // more than the whole cooldown
    // Stale times with no remaining seconds behind them; the second call has to clear them.
    scene->m_dwPranSkillStart[2] = scene->m_dwPranSkillEnd[2] = 77;
    scene->SyncPranSkillCooldowns();
    EXPECT_EQ(scene->m_dwPranSkillStart[0], 0u);  // no Pran item worn

    // The same call works once the slot is filled, so the item was all that was missing.
    Record().Equip[kEquipSlotPran].wItemId = 1;
    scene->SyncPranSkillCooldowns();
    EXPECT_EQ(scene->m_dwPranSkillStart[0], now - 6000);
    EXPECT_EQ(scene->m_dwPranSkillEnd[0], now + 4000);
    for (int k : {1, 2}) {
        EXPECT_EQ(scene->m_dwPranSkillStart[k], 0u);
        EXPECT_EQ(scene->m_dwPranSkillEnd[k], 0u);
    }
}

TEST_F(ActionsTest, ThePranInteractionStartsByItsValueAndTheRoomInTheBag) {
    // The scripted value stands for one half, which makes the rolled result below predictable.
    test_support::ScriptedRand rand({16384});
    HostileHuman* pran = Human(10245);
    scene->m_pOwnPran = pran;
    // Equal bounds leave nothing to roll, so entry 2 must be 5 whatever the random value.
    scene->m_PranTouchRanges[0] = scene->m_PranTouchRanges[1] = 5;
    scene->m_PranTouchRanges[6] = 10;
    scene->m_PranTouchRanges[7] = 20;
    struct Case {
        int value;
        bool room;
        int step;
        std::string notice;
    } cases[] = {{99, false, 0, ""}, {100, true, 22, ""}, {100, false, 25, "T998"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ForgetNotice();
        g_pObjectManager->m_PranRecord.cInteraction = static_cast<int8_t>(c.value);
        // An item in the first page slot is what makes room here; without it the bag counts as
        // full.
        Record().BagPage[0].wItemId = c.room ? 1 : 0;
        scene->StartPranInteraction();
        EXPECT_EQ(scene->m_nPranTouchStep, c.step);
        EXPECT_EQ(Notice(), c.notice.empty() ? blank : c.notice);
        EXPECT_EQ(scene->m_PranTouchRanges[2], 5);
        EXPECT_EQ(scene->m_PranTouchRanges[8], 15);  // 0.5 x 10 + 10, rounded
        EXPECT_EQ(scene->m_PranTouchRanges[9], 0);
    }
    EXPECT_EQ(g_nPranTool, 6);
    EXPECT_EQ(g_PranInteraction.bActive, 1);
    EXPECT_EQ(scene->m_bBgmHold, 1);
    // These globals outlive the scene, so the started interaction is taken back by hand.
    g_nPranTool = -1;
    g_PranInteraction.bActive = 0;
}

// ---- status displays ----

TEST_F(ActionsTest, DurabilityWarnsAtAFifthOfTheMaximum) {
    SPanel* panel = AddControl(NewPanel(), 25344);
    for (int id = 25345; id <= 25350; ++id) AddControl(NewPanel(), id);
    ItemInstance& boots = Record().Equip[5];
    // A fifth of 24 is 4.8, so a durability of 5 gives no warning and 4 does.
    boots.byMaxDurability = 24;
    struct Case {
        int durability;
        int item;
        bool warned;
    } cases[] = {{5, 9, false}, {4, 9, true}, {0, 9, true}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.durability);
        boots.byDurability = static_cast<uint8_t>(c.durability);
        boots.wItemId = static_cast<uint16_t>(c.item);
        // Shown before each call, so a hidden panel is the work of the update.
        panel->Show(1);
        scene->UpdateDurabilityWarning();
        EXPECT_EQ(panel->m_bVisible != 0, c.warned);
    }
}

TEST_F(ActionsTest, PageItemsExpiringWithinADayAreAnnounced) {
    // The doubled signs leave "%s" twice, for the item's name and for the time left.
    std::snprintf(StrDefTable[1186], kStrDefLength, "%%s ends in %%s");
    std::snprintf(StrDefTable[80], kStrDefLength, "h");
    ItemRecord& page = Item(700, 217);
    std::snprintf(page.szName, sizeof(page.szName), "Page");
    page.byNoRefine = 1;
    Record().BagPage[1].wItemId = 700;
    const int64_t wall = platform::GetWallClockSeconds();
    // A full day ahead is still too far off: the limit itself is not announced.
    Record().BagPage[1].nValue = static_cast<int32_t>(wall + 86400);
    scene->WarnExpiringPageItems();
    EXPECT_EQ(Notice(), blank);
    // One second less than a day is announced, and the hours are rounded down: 86399 seconds give
    // 23.
    Record().BagPage[1].nValue = static_cast<int32_t>(wall + 86399);
    scene->WarnExpiringPageItems();
    EXPECT_EQ(Notice(), "Page ends in 23h");
    // The same text goes to the message list as well as to the notice.
    EXPECT_EQ(LastRow(), "Page ends in 23h");
}

TEST_F(ActionsTest, StandingsAreAnnouncedFromTheSecondMessageOn) {
    // Two texts are nested: 309 makes "fort 2", and 337 puts the brackets around it.
    std::snprintf(StrDefTable[337], kStrDefLength, "<%%s>");
    std::snprintf(StrDefTable[309], kStrDefLength, "fort %%d");
    uint8_t msg[28] = {};
    // The single standing in the message; it is reported as number 2.
    msg[24] = 0x10;
    scene->AnnounceStandingChanges(reinterpret_cast<const char*>(msg));
    EXPECT_EQ(Notice(), blank);
    // While this is set, a message is taken in silently. The same bytes are then announced, so
    // only the flag makes the difference.
    scene->m_bStandingsFirst = 0;
    scene->AnnounceStandingChanges(reinterpret_cast<const char*>(msg));
    EXPECT_EQ(Notice(), "<fort 2>");
}

TEST_F(ActionsTest, ARaceRowNotStartedShowsNoTime) {
    std::vector<SText*> times;
    for (int k = 0; k < 5; ++k) times.push_back(AddControl(NewText(), 26592 + k));
    SPanel* off = AddControl(NewPanel(), 26602);
    scene->m_wRaceState = 3;
    scene->m_wRaceWinner = 0;
    scene->m_wRaceLeft[1] = 1800;
    // The end is kept in seconds, while the clock passed to the update is in milliseconds. 75
    // seconds ahead must read as 1 minute 15.
    scene->m_dwRaceEnd[0] = static_cast<int32_t>(now / 1000 + 75);
    scene->UpdateNationRaceWindow(now);
    // Row 1 has time left but no end, which means it has not been started.
    EXPECT_STREQ(times[1]->GetText(), "- -");
    EXPECT_EQ(std::string(times[0]->GetText()), "1" + std::string(StrDef(79)) + " 15" + StrDef(78));
    EXPECT_EQ(off->m_bVisible, 0);

    scene->m_wRaceState = 6;
    scene->m_wRaceShown = 0;
    scene->UpdateNationRaceWindow(now);
    // State 6 swaps the display: the panel appears and the times are hidden.
    EXPECT_EQ(off->m_bVisible, 1);
    EXPECT_EQ(times[0]->m_bVisible, 0);
}

// ---- small services ----

TEST_F(ActionsTest, MemosAreWrittenWholeAndOnlyAValidIndexIsCleared) {
    // A mark in memo 3, so the test can see in the file whether that memo was kept or cleared.
    scene->m_Memos[3].nType = 'x';
    std::vector<uint8_t> file;
    // Without its folder the file cannot be made: nothing is written, the memos stay.
    scene->SaveMemo(512);
    EXPECT_FALSE(platform::fs::ReadFile("UI\\Memo.bin", file));
    ASSERT_TRUE(platform::fs::CreateDirectory("UI"));
    scene->SaveMemo(512);
    ASSERT_TRUE(platform::fs::ReadFile("UI\\Memo.bin", file));
    // 512 memos of 192 bytes each. Index 512 is therefore one past the last: it clears nothing and
    // only writes the file.
    ASSERT_EQ(file.size(), 98304u);
    EXPECT_EQ(file[3 * 192], 'x');
    // A valid index clears its memo before writing, so the mark at byte 576 is gone.
    scene->SaveMemo(3);
    ASSERT_TRUE(platform::fs::ReadFile("UI\\Memo.bin", file));
    EXPECT_EQ(file[3 * 192], 0);
    // The name with the extra ending must not be left behind after a finished write.
    EXPECT_FALSE(folder.Exists("UI/Memo.bin.replacing"));
}

TEST_F(ActionsTest, OnlyThePartyLeaderTakesAMarkOff) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    own->m_bPartyMember = 1;
    scene->m_bPartyMarksOn = 1;
    // Byte 17 says that a mark is set, and the two bytes from 26 hold the marked character's id.
    // They are copied because the message is a plain byte array.
    scene->m_PartyMarkMessage[17] = 1;
    const int16_t marked = 3000;
    std::memcpy(scene->m_PartyMarkMessage + 26, &marked, sizeof(marked));
    // Someone else leads the party, so nothing may be sent.
    scene->m_wPartyLeader = 9;
    scene->RemovePartyTargetMark(3000);
    EXPECT_TRUE(sink.Drain().empty());

    scene->m_wPartyLeader = 5;
    // The same call goes through once the leader's number is 5.
    scene->RemovePartyTargetMark(3000);
    const std::vector<test_support::PeerFrame> sent = sink.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x3038);
    // 12 bytes of header and the 28 of the message, which is sent with all marks cleared.
    EXPECT_EQ(sent[0].size, 40);
    EXPECT_EQ(sent[0].Body(), std::vector<uint8_t>(28, 0));
    // The scene's own copy is cleared at once, without waiting for an answer.
    EXPECT_EQ(scene->m_PartyMarkMessage[17], 0);
}

TEST_F(ActionsTest, AHeldPageItemGoesToTheFirstFreeBagPage) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    SCursor* cursor = scene->m_pControlContainer->m_pCursor;
    ASSERT_NE(cursor, nullptr);
    cursor->m_nDragKind = 1;
    // The held item comes from bag slot 4, which returns as the last value of the packet.
    cursor->m_nDragSlot = 4;
    Record().Bag[4].wItemId = 5300;
    // The first two pages are taken, so the third is the first free one.
    Record().BagPage[0].wItemId = Record().BagPage[1].wItemId = 1;
    scene->DropBagPageItem();
    const std::vector<test_support::PeerFrame> sent = sink.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x340F);
    EXPECT_EQ(sent[0].size, 20);
    // Four 16-bit values, low byte first: 1, 82, 1 and 4. The 82 is the free page, index 2 counted
    // from 80.
    EXPECT_EQ(sent[0].Body(), std::vector<uint8_t>({1, 0, 82, 0, 1, 0, 4, 0}));
    // The item leaves the cursor as soon as the move is sent.
    EXPECT_EQ(cursor->m_nDragKind, kDragNothing);

    // With every page taken nothing moves and the item stays held.
    cursor->m_nDragKind = 1;
    // Fills the remaining two of the four pages.
    Record().BagPage[2].wItemId = Record().BagPage[3].wItemId = 1;
    scene->DropBagPageItem();
    EXPECT_TRUE(sink.Drain().empty());
    EXPECT_EQ(cursor->m_nDragKind, 1);
}

TEST_F(ActionsTest, ARelicRowAskingForNothingHeldIsMet) {
    RelicUpgradeRow& row = g_RelicUpgrade[2];
    // The table is global, so the row is emptied before use and again at the end.
    row = RelicUpgradeRow{};
    row.sRelicId = 44;
    row.nRequirement = 10;
    row.sMaterial[0] = 900;  // absent, but none asked for
    EXPECT_EQ(scene->CheckRelicRequirement(44, 10, 0, 0, 0, 0), 2);
    // A row counts only when both the relic and the requirement match; otherwise the result is 0,
    // as it is for an unknown relic.
    EXPECT_EQ(scene->CheckRelicRequirement(44, 9, 0, 0, 0, 0), 0);
    EXPECT_EQ(scene->CheckRelicRequirement(45, 10, 0, 0, 0, 0), 0);
    row.sCount[0] = 1;
    // One piece of the material is now asked for and none is held, which gives 3. Putting one into
    // the store brings back 2.
    EXPECT_EQ(scene->CheckRelicRequirement(44, 10, 0, 0, 0, 0), 3);
    g_pObjectManager->m_RelicStore[0].wItemId = 900;
    g_pObjectManager->m_RelicStore[0].wCount = 1;
    EXPECT_EQ(scene->CheckRelicRequirement(44, 10, 0, 0, 0, 0), 2);
    row = RelicUpgradeRow{};
}

TEST_F(ActionsTest, AnUnreadMailIsMarkedReadOnItsPage) {
    SPanel* button = AddControl(NewPanel(), 17359);
    // Disabled first, so the test can see the call enable it.
    button->Enable(0);
    auto* list = AddControl(new SListBox(-1, 16, 8, 0, 0, 200, 160, 0, 6, 0, 0, 0, -1, -1), 17303);
    for (int k = 0; k < 8; ++k) list->AddItem(new SListBoxMailItem);
    auto* row = dynamic_cast<SListBoxMailItem*>(list->GetItem(1));
    // The mark must be visible beforehand, or its hiding would prove nothing.
    row->m_pAttachment->Show(1);
    SText* count = AddControl(NewText(), 17358);
    const int32_t id[2] = {70, 71};
    std::memcpy(scene->m_Mails[9], id, sizeof(id));
    // Mail 9 is the second row of page 1, since a page has 8 rows: 1 x 8 + 1. That is why list
    // item 1 is the one watched.
    scene->m_Mails[9][77] = 1;
    scene->m_sMailPage = 1;
    char mail[32] = {};
    // The incoming message carries the two-part id at byte 16, while a stored mail starts with it.
    // The two are matched by this id.
    std::memcpy(mail + 16, id, sizeof(id));
    scene->MarkMailRead(mail);  // byte 30 = 0
    EXPECT_EQ(button->m_bEnabled, 1);
    // With byte 30 at zero the button is enabled but the mail stays unread.
    EXPECT_EQ(scene->m_Mails[9][77], 1);
    mail[30] = 1;
    scene->MarkMailRead(mail);
    EXPECT_EQ(scene->m_Mails[9][77], 0);
    // Its row on the page is drawn again without the attachment mark.
    EXPECT_EQ(row->m_pAttachment->m_bVisible, 0);
    // It was the only unread mail, so the shown count drops to 0.
    EXPECT_STREQ(count->GetText(), "0");

    scene->m_wMailCount = 1;
    scene->RemoveMail(mail);
    EXPECT_EQ(scene->m_Mails[9][0], 0);
    EXPECT_EQ(scene->m_wMailCount, 0);
    scene->RemoveMail(mail);  // no longer in the table
    // An id that is not found must not lower the count, which would otherwise go below zero.
    EXPECT_EQ(scene->m_wMailCount, 0);
}

TEST_F(ActionsTest, OnePopupStaysAndTheRelicWindowResetsOnlyWhenShown) {
    std::vector<SPanel*> popups;
    // The eight popups have ids 16 apart, from 4129 to 4241.
    for (int k = 0; k < 8; ++k) popups.push_back(AddControl(NewPanel(), 4129 + 16 * k));
    scene->ShowOnePanel(popups[2]);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(popups[k]->m_bVisible, k == 2 ? 1 : 0) << k;
    // With no panel named, all of them are hidden.
    scene->ShowOnePanel(nullptr);
    EXPECT_EQ(popups[2]->m_bVisible, 0);

    SPanel* relic = AddControl(NewPanel(), 17990);
    SText* first = AddControl(NewText(), 17994);
    scene->m_nRelicWnd17990Value = 4;
    g_pObjectManager->m_RelicWorkItem.wItemId = 12;
    // A hidden window is left as it is, and the result 0 says so.
    relic->Show(0);
    EXPECT_EQ(scene->ResetRelicWindow17990(), 0);
    EXPECT_EQ(scene->m_nRelicWnd17990Value, 4);
    relic->Show(1);
    EXPECT_EQ(scene->ResetRelicWindow17990(), 1);
    EXPECT_STREQ(first->GetText(), "T1035");
    // The reset also drops the work item and puts the starting text back.
    EXPECT_EQ(scene->m_nRelicWnd17990Value, 0);
    EXPECT_EQ(g_pObjectManager->m_RelicWorkItem.wItemId, 0);
}

TEST_F(ActionsTest, TheHotKeyCaptionsAreBoundByIndex) {
    SPanel* hidden = AddControl(NewPanel(), 20736);
    SPanel* last = AddControl(NewPanel(), 26499);
    // Succeeds although just two of the controls exist; an entry without a control stays null.
    EXPECT_EQ(scene->BindMenuHotKeyControls(), 1);
    EXPECT_EQ(scene->m_pHotKeyCaptionCtrls[28], hidden);
    // Binding also hides this one, although nothing in the test asked for it.
    EXPECT_EQ(hidden->m_bVisible, 0);
    EXPECT_EQ(scene->m_pHotKeyCaptionCtrls[66], last);
    EXPECT_EQ(scene->m_pHotKeyCaptionCtrls[0], nullptr);
}

}  // namespace field_core_test
