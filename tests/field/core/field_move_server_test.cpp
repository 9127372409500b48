// Leaving the world and moving to another server, driven frame by frame on the test clock with the
// world scene made by the real scene manager: the exit countdown's three ends and its refusals, the
// slot window's automatic answer, and the server move against a second scripted server on
// loopback that stands for the new game server. The server's move order (0x3C05) is not handled
// here yet: the tests put the scene in the state that order leaves.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/cpsock.h"
#include "base/world_entry.h"
#include "data/startup_records.h"
#include "data/strdef_table.h"
#include "field_core_fixture.h"
#include "frame/object_manager.h"
#include "support/packet_sink.h"
#include "ui/scontrol_container.h"
#include "ui/smessage_panel.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace field_core_test {
namespace {

// The value is copied out with memcpy because a packet field need not be aligned in the byte
// buffer. The four bytes must lie inside the frame; offset 12 is the first field after the header.
int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

// A test writes the scene fields as a menu or the server would leave them, moves the clock with
// Frame() and reads the result from the notice row, the posted close or the packets sent. The
// countdown and the server move share this fixture because ProcessMoveServer() runs both.
class LeaveWorldTest : public FieldCoreTest {
protected:
    void SetUp() override {
        FieldCoreTest::SetUp();
        // Entry n reads "Tn", so a notice such as "T2038" tells which table entry the scene chose.
        for (int n = 0; n < kStrDefCount; ++n) std::snprintf(StrDefTable[n], kStrDefLength, "T%d", n);
        // The doubled percent sign leaves "leaving in %d" in the table, ready for the scene to put
        // the seconds in.
        std::snprintf(StrDefTable[350], kStrDefLength, "leaving in %%d");
        std::snprintf(StrDefTable[138], kStrDefLength, "moving in %%d");
        g_bConfirmClose = 0;
        std::memset(g_ServerTable, 0, sizeof(g_ServerTable));
        Enter();
        world = &World();
    }
    void TearDown() override {
        // These globals outlive the scene, so whatever one test leaves in them would reach the
        // next.
        std::memset(StrDefTable, 0, sizeof(StrDefTable));
        std::memset(g_ServerTable, 0, sizeof(g_ServerTable));
        g_bConfirmClose = 0;
        g_bMovingServer = 0;
        g_nMoveKey = 0;
        g_nPrevChannel = g_nPrevChannelAux = -1;
        LoginKey = 0;
        g_nSessionNumber = 0;
        FieldCoreTest::TearDown();
    }
    // One frame of the machines after `ms` more of the clock, as the frame runs them.
    void Frame(uint32_t ms) {
        const DWORD now = Tick(ms);
        SceneCallScope scope;
        // Once an ending has switched to the login, the current scene is no longer a JFieldScene:
        // the cast gives null and the frame just advances the clock.
        if (auto* scene = dynamic_cast<JFieldScene*>(g_pCurrentScene.load())) scene->ProcessMoveServer(now);
    }
    bool InWorld() const { return app.m_pObjectManager->m_nState == kSceneField; }
    std::string Notice() { return world->m_pNoticePanel->m_pPlainRows[0]->GetText(); }
    // Kind 0 ends at the login, 1 asks for the character selection and 2 posts the close; the quit
    // flag overrides the kind. The start time is also the running mark, with 0 meaning no
    // countdown.
    void StartExit(int kind, int quit = 0) {
        world->m_nExitKind = kind;
        world->m_bExitQuit = quit;
        world->m_dwExitCountdownStart = GameTime();
    }

    JFieldScene* world = nullptr;
};

TEST_F(LeaveWorldTest, ALogoutCountsDownFiveSecondsThenClosesTheConnectionForTheLogin) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    // The premium shop is open: it is closed, and the server told, before the connection ends.
    auto* shop = new SPanel(0, 0, 0, 10, 10, 0xFFFFFFFF, 6, 0, 0);
    shop->m_nId = 17473;
    world->m_pControlContainer->AddControl(shop);
    StartExit(0);
    // The notice counts what is left of five seconds: 5 at the start, 1 after 4000 ms. At 4999 ms
    // the world still stands, and at exactly 5000 ms it ends.
    Frame(0);
    EXPECT_EQ(Notice(), "leaving in 5");
    Frame(4000);
    EXPECT_EQ(Notice(), "leaving in 1");
    EXPECT_TRUE(InWorld());
    Frame(999);
    EXPECT_TRUE(InWorld());
    Frame(1);
    EXPECT_EQ(app.m_pObjectManager->m_nState, kSceneLogin);
    EXPECT_EQ(static_cast<int64_t>(app.m_pSock->m_Sock), 0) << "the game connection is closed";
    // The frame can be read although the client has already closed, because it was sent before the
    // close. Its 12 bytes are a bare header.
    const std::optional<test_support::PeerFrame> closed = sink.Next();
    ASSERT_TRUE(closed.has_value()) << sink.peer.last_error;
    EXPECT_EQ(closed->type, 0x200A);
    EXPECT_EQ(closed->size, 12);
    EXPECT_TRUE(sink.peer.WaitForClientClose());
}

TEST_F(LeaveWorldTest, BackToSelectionAsksTheServerAndAPendingBuffCancellationGoesFirst) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    sink.peer.CheckAgainstCatalogue();
    OwnCharacterId = 42;
    world->m_wCancelBuffId = 970;
    StartExit(1);
    // The cancellation goes out in the first frame and clears its id; the request for the
    // selection waits for the full five seconds.
    Frame(0);
    EXPECT_EQ(world->m_wCancelBuffId, 0);
    Frame(5000);
    EXPECT_TRUE(InWorld()) << "the server's character list leads to the selection";
    EXPECT_EQ(world->m_dwExitCountdownStart, 0u);
    // A further second with the countdown at 0 must add no packet, so the drain below holds
    // exactly two.
    Frame(1000);
    const std::vector<test_support::PeerFrame> sent = sink.Drain();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].type, 0x3029);
    EXPECT_EQ(sent[0].size, 16);
    EXPECT_EQ(Int32At(sent[0].plain, 12), 970);
    EXPECT_EQ(sent[1].type, 0x2468);
    EXPECT_EQ(sent[1].size, 12);
    EXPECT_EQ(sent[1].sender_id, 42);
    EXPECT_TRUE(sink.peer.catalogue_flags.empty());
}

TEST_F(LeaveWorldTest, TheExitEndsAFishingAttemptInItsFirstFrame) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    auto* gauge = new SPanel(0, 0, 0, 10, 10, 0xFFFFFFFF, 6, 0, 0);
    gauge->m_nId = 22016;
    world->m_pControlContainer->AddControl(gauge);
    ASSERT_NE(world->m_pMyHuman, nullptr);
    // Any one of the three marks counts as fishing and brings a single 0x3063 carrying -1; with
    // none set nothing is sent. The timers and the gauge end cleared in every case.
    struct Case {
        const char* name;
        bool swinging;
        bool gauge_shown;
        bool recast_wait;
        bool ended;
    } cases[] = {
        {"reel phase", true, false, false, true},
        {"gauge shown", false, true, false, true},
        {"waiting to cast again", false, false, true, true},
        {"not fishing", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world->m_dwFishSwingStart = world->m_dwFishReelStart = c.swinging ? GameTime() : 0;
        world->m_dwFishRecastWait = c.recast_wait ? GameTime() : 0;
        gauge->Show(c.gauge_shown ? 1 : 0);
        // Seven is a marker that tells a point left alone from one reset to 0.
        world->m_pMyHuman->m_vAimPoint[0] = world->m_pMyHuman->m_vAimPoint[2] = 7;
        StartExit(1);
        Frame(0);
        // Stopped by hand so that this countdown does not run on into the next case.
        world->m_dwExitCountdownStart = 0;
        const std::vector<test_support::PeerFrame> sent = sink.Drain();
        ASSERT_EQ(sent.size(), c.ended ? 1u : 0u);
        if (c.ended) {
            EXPECT_EQ(sent[0].type, 0x3063);
            EXPECT_EQ(Int32At(sent[0].plain, 12), -1);
        }
        EXPECT_EQ(world->m_dwFishSwingStart, 0u);
        EXPECT_EQ(world->m_dwFishReelStart, 0u);
        EXPECT_EQ(world->m_dwFishRecastWait, 0u);
        EXPECT_EQ(gauge->m_bVisible, 0);
        // A cast waiting to be made again loses its point.
        EXPECT_EQ(world->m_pMyHuman->m_vAimPoint[0], c.recast_wait ? 0.0f : 7.0f);
    }
}

TEST_F(LeaveWorldTest, APendingBuffCancellationGoesOutAtMostOnceASecond) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    sink.peer.CheckAgainstCatalogue();
    // This look finds nothing, yet it starts the one-second interval: 5400 comes too early, while
    // 6000 is exactly 1000 ms later and is let through.
    world->UpdatePendingBuffCancel(5000);
    EXPECT_TRUE(sink.Drain().empty()) << "nothing pending";

    world->m_wCancelBuffId = 970;
    world->UpdatePendingBuffCancel(5400);
    EXPECT_EQ(world->m_wCancelBuffId, 970) << "the last look was under a second ago";
    world->UpdatePendingBuffCancel(6000);
    EXPECT_EQ(world->m_wCancelBuffId, 0);
    EXPECT_EQ(Notice(), "T1917");
    world->m_wCancelBuffId = 971;
    world->UpdatePendingBuffCancel(6999);
    world->UpdatePendingBuffCancel(7000);
    const std::vector<test_support::PeerFrame> sent = sink.Drain();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].type, 0x3029);
    EXPECT_EQ(Int32At(sent[0].plain, 12), 970);
    EXPECT_EQ(Int32At(sent[1].plain, 12), 971);
    EXPECT_TRUE(sink.peer.catalogue_flags.empty());
}

TEST_F(LeaveWorldTest, QuittingPostsTheCloseAndALateFrameStillEnds) {
    for (int quit : {0, 1}) {
        SCOPED_TRACE(quit);
        // Drops messages posted earlier, so that ClosePosted() speaks for this round alone.
        TakePosted();
        // Set beforehand so that the 0 expected below shows the ending clearing it.
        g_bConfirmClose = 1;
        // A quit countdown closes whatever its kind says.
        StartExit(quit == 1 ? 0 : 2, quit);
        Frame(0);
        Frame(1000);
        EXPECT_EQ(Notice(), "leaving in 4");
        // The clock jumps from 1000 to 7000 ms and skips the five-second mark, so the ending has
        // to test for time elapsed and not for an exact moment. The scene stays, since the close
        // is only posted here.
        Frame(6000);
        EXPECT_EQ(Notice(), "T1528") << "seven seconds in: no count to show";
        EXPECT_TRUE(ClosePosted());
        EXPECT_EQ(g_bConfirmClose, 0);
        EXPECT_EQ(world->m_dwExitCountdownStart, 0u);
        EXPECT_TRUE(InWorld());
    }
}

TEST_F(LeaveWorldTest, ABusyCharacterCannotLeave) {
    world->m_dwActionBusyTime = 1;
    StartExit(2);
    // The refusal drops the countdown instead of holding it, so the character does not leave by
    // itself once free. The confirm flag rises from the 0 of SetUp() to 1.
    Frame(6000);
    EXPECT_EQ(Notice(), "T2038");
    EXPECT_EQ(world->m_dwExitCountdownStart, 0u);
    EXPECT_EQ(g_bConfirmClose, 1);
    EXPECT_FALSE(ClosePosted());
}

TEST_F(LeaveWorldTest, TheSlotWindowIsAnsweredOnceJustAfterThreeMinutes) {
    world->m_dwSlotWindowOpenTime = GameTime();
    // The limit is strict: at 180000 ms the open time is kept, at 180001 ms the window is
    // answered. Clearing the open time is what prevents a second answer.
    Frame(180000);
    EXPECT_NE(world->m_dwSlotWindowOpenTime, 0u) << "not yet";
    Frame(1);
    EXPECT_EQ(world->m_dwSlotWindowOpenTime, 0u) << "answered, and not again";
}

// The phases these tests meet are 0 for the countdown, 1 for the retry after a failed connection,
// 10 once the move login is sent and 20 for the second wait.
class ServerMoveTest : public LeaveWorldTest {
protected:
    // The state the server's move order leaves: the key and target kept, the move flag set, the
    // old connection closed and the machine's first wait begun.
    void MoveOrder(int channel, const char* address) {
        g_nMoveKey = 0x11223344;
        world->m_nServerMoveChannel = channel;
        // The guard covers the table write alone. The scene still gets the channel as given, which
        // lets a test pass a number outside the group.
        if (channel >= 0 && channel < kServerChannelCount)
            std::snprintf(g_ServerTable[0][channel].szAddress, 32, "%s", address);
        g_bMovingServer = 1;
        app.m_pSock->CloseSocket();
        world->m_cServerMovePhase = 0;
        // A nonzero start time keeps the move machine running; 0 means no move.
        world->m_dwServerMoveStart = GameTime();
    }
    void ExpectBackAtLogin() {
        EXPECT_EQ(app.m_pObjectManager->m_nState, kSceneLogin);
        EXPECT_EQ(g_nPendingLoginNotice, 9);
        EXPECT_EQ(g_bMovingServer, 0);
    }
};

TEST_F(ServerMoveTest, TheNewServerGetsTheMoveLoginAndSilenceEndsAtTheLoginAfterTenSeconds) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    test_support::ScriptedPeer next_server;
    // The client connects to a fixed port, so the redirection has to stand before the frame that
    // ends the countdown.
    next_server.Redirect(kGameServerPort);
    next_server.CheckAgainstCatalogue();
    OwnCharacterId = 42;
    CurrentChannelIndex = 2;
    std::snprintf(LoginAccountName, sizeof(LoginAccountName), "MixedCase");
    LoginKey = 0xA1B2C3D4;
    g_nSessionNumber = 77;
    MoveOrder(3, "127.0.0.1");

    Frame(0);
    EXPECT_EQ(Notice(), "moving in 5");
    Frame(4999);
    EXPECT_EQ(world->m_cServerMovePhase, 0);
    Frame(1);
    ASSERT_TRUE(next_server.Accept()) << next_server.last_error;
    ASSERT_TRUE(next_server.ExpectGreeting()) << next_server.last_error;
    const std::optional<test_support::PeerFrame> login = next_server.ReadFrame();
    ASSERT_TRUE(login.has_value()) << next_server.last_error;
    EXPECT_EQ(login->type, 0x3C06);
    // The size adds up as 12 for the header, 4 for the move key, 32 for the account, 4 for the
    // login key, 4 for the session number and 4 zero bytes.
    EXPECT_EQ(login->size, 60);
    EXPECT_EQ(login->sender_id, 42);
    EXPECT_EQ(Int32At(login->plain, 12), 0x11223344);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(login->plain.data() + 16)), "mixedcase");
    // The nine letters take bytes 16 to 24, so the remaining 23 bytes of the account field, 25 to
    // 47, must be zero.
    EXPECT_EQ(std::count(login->plain.begin() + 25, login->plain.begin() + 48, 0), 23);
    // Compared as unsigned because this key has its top bit set and would read as a negative
    // int32_t.
    EXPECT_EQ(static_cast<uint32_t>(Int32At(login->plain, 48)), 0xA1B2C3D4u);
    EXPECT_EQ(Int32At(login->plain, 52), 77);
    EXPECT_EQ(Int32At(login->plain, 56), 0);
    EXPECT_TRUE(next_server.catalogue_flags.empty());
    EXPECT_EQ(world->m_cServerMovePhase, 10);
    EXPECT_EQ(g_nPrevChannel, 2);
    EXPECT_EQ(g_nPrevChannelAux, -1);

    // Silence is borne in two waits of 5000 ms, phase 10 and then 20, so the first expiry changes
    // the phase and the second one ends the move.
    Frame(5000);
    EXPECT_EQ(world->m_cServerMovePhase, 20) << "a second wait for the answer";
    EXPECT_TRUE(InWorld());
    Frame(4999);
    EXPECT_TRUE(InWorld());
    Frame(1);
    ExpectBackAtLogin();
}

TEST_F(ServerMoveTest, TheAnswerEndsTheMachineAndALongAccountKeepsItsTerminator) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    test_support::ScriptedPeer next_server;
    next_server.Redirect(kGameServerPort);
    // The name is filled to its last byte with no terminator. The packet takes 31 letters, bytes
    // 16 to 46, and byte 47 stays zero.
    std::memset(LoginAccountName, 'A', sizeof(LoginAccountName));
    MoveOrder(0, "127.0.0.1");
    Frame(5000);
    ASSERT_TRUE(next_server.Accept()) << next_server.last_error;
    ASSERT_TRUE(next_server.ExpectGreeting()) << next_server.last_error;
    const std::optional<test_support::PeerFrame> login = next_server.ReadFrame();
    ASSERT_TRUE(login.has_value()) << next_server.last_error;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(login->plain.data() + 16)), std::string(31, 'a'));
    EXPECT_EQ(login->plain[47], 0);

    // What the answer (0x1050) leaves: the move is over.
    world->m_dwServerMoveStart = 0;
    world->m_cServerMovePhase = 0;
    g_bMovingServer = 0;
    // Twenty seconds exceed both waits together, so a machine still running would have gone to the
    // login by now.
    Frame(20000);
    EXPECT_TRUE(InWorld());
    // TearDown() above does not touch the account name, so the unterminated text is ended here.
    LoginAccountName[0] = '\0';
}

TEST_F(ServerMoveTest, TwoFailedConnectionsEndAtTheLogin) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    // An empty address makes the connection fail without any peer. The first failure shows T2045
    // and sets phase 1; the second ends at the login.
    MoveOrder(4, "");
    Frame(5000);
    EXPECT_EQ(world->m_cServerMovePhase, 1);
    EXPECT_EQ(Notice(), "T2045");
    EXPECT_TRUE(InWorld());
    Frame(16);  // the retry comes on the next frame, without a new wait
    ExpectBackAtLogin();
}

TEST_F(ServerMoveTest, AChannelOutsideTheGroupIsRefused) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    // Unlike a failed connection, a channel outside the group gets no retry: the frame that ends
    // the countdown goes straight to the login.
    MoveOrder(40, "127.0.0.1");
    Frame(5000);
    ExpectBackAtLogin();
}

}  // namespace
}  // namespace field_core_test
