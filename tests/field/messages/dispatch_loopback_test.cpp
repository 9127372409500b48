// The chain end to end: the client in the world scene, connected over real loopback TCP to the
// scripted server, receives every catalogued message type with a header only and then the ping
// reply 80 ms after it sent its ping. Each message reaches its one handler, the connection stays
// up, the allowance is measured, and everything the client sent fits the catalogue.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/cpsock.h"
#include "base/login_state.h"
#include "base/world_entry.h"
#include "dispatch_fixture.h"
#include "field/messages/message_catalogue.h"
#include "frame/veyl_app.h"
#include "platform/net/winsock.h"
#include "support/loopback.h"
#include "support/scripted_peer.h"

namespace field_messages_test {
namespace {

class DispatchLoopback : public DispatchTest {
protected:
    void SetUp() override {
        DispatchTest::SetUp();
        PingRoundTrip = LatencyAllowance = 0;
        open_before = platform::net::OpenSocketCount();
        SetMessageScrambleTable(test_support::TestScrambleTable().data());
        g_hSocketWindow = app.m_hWnd;
        peer.Redirect(kGameServerPort);
        app.m_pSock = new CPSock;
        app.m_pSock->Init(262144);
    }
    void TearDown() override {
        if (app.m_pSock != nullptr) app.m_pSock->CloseSocket();
        g_hSocketWindow = nullptr;
        EXPECT_EQ(platform::net::OpenSocketCount(), open_before) << "a socket was left open";
        PingRoundTrip = LatencyAllowance = 0;
        DispatchTest::TearDown();
    }
    // Reads what the client has sent so far; the peer holds each against the catalogue.
    void ReadClientMessages() {
        while (peer.PendingBytes() > 0) ASSERT_TRUE(peer.ReadFrame().has_value()) << peer.last_error;
    }

    test_support::ScriptedPeer peer;
    int open_before = 0;
};

TEST_F(DispatchLoopback, EveryCatalogueTypeReachesItsHandlerAndThePingIsMeasured) {
    UseEdition(1);  // where the timed question is shown
    peer.CheckAgainstCatalogue();
    ASSERT_EQ(app.ConnectGameServer("127.0.0.1"), 1);
    ASSERT_TRUE(peer.Accept()) << peer.last_error;
    ASSERT_TRUE(peer.ExpectGreeting()) << peer.last_error;
    RecordingWorld& world = EnterRecording();
    RecordingHunting& hunting = GiveHunting(world);

    world.SendPing();
    const std::optional<test_support::PeerFrame> ping = peer.ReadFrame();
    ASSERT_TRUE(ping.has_value()) << peer.last_error;
    EXPECT_EQ(ping->type, 0x3CBE);
    EXPECT_EQ(ping->size, 12);

    std::vector<std::string> expected;
    for (const IncomingMessageRow& row : IncomingMessages()) {
        if (row.wType == 0x3CBE) continue;  // the reply goes last
        ASSERT_TRUE(peer.SendFrame(row.wType, {})) << peer.last_error;
        // The auto-hunting object's own handler is counted by the object.
        if (row.szHandler != nullptr && row.link != PacketLink::kAutoHunting)
            expected.emplace_back(row.szHandler);
    }
    Tick(80);
    ASSERT_TRUE(peer.SendFrame(0x3CBE, {})) << peer.last_error;
    ASSERT_TRUE(test_support::PumpMessagesUntil([&] { return world.m_dwPingSendTime == 0; }));

    std::vector<std::string> ran = world.ran;
    std::sort(ran.begin(), ran.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(hunting.states, 1);
    EXPECT_EQ(PingRoundTrip, 80);
    EXPECT_EQ(LatencyAllowance, 170);
    EXPECT_NE(app.m_pSock->m_Sock, 0u) << "the connection stays up";
    EXPECT_EQ(g_pCurrentScene.load(), &world);

    ReadClientMessages();
    EXPECT_THAT(peer.catalogue_flags, ::testing::IsEmpty());
}

// The peer's check itself: a type the client never sends and a size no sender uses are flagged.
TEST_F(DispatchLoopback, ThePeerFlagsClientMessagesOutsideTheCatalogue) {
    peer.CheckAgainstCatalogue();
    ASSERT_EQ(app.ConnectGameServer("127.0.0.1"), 1);
    ASSERT_TRUE(peer.Accept()) << peer.last_error;
    ASSERT_TRUE(peer.ExpectGreeting()) << peer.last_error;
    const struct {
        uint16_t type;
        uint16_t size;
    } sent[] = {{0x3CBE, 12}, {0x1001, 12}, {0x3CBE, 16}, {0x3F34, 20}};
    for (const auto& s : sent) {
        std::vector<char> msg(s.size, 0);
        MSG_Header header{};
        header.Size = s.size;
        header.Type = s.type;
        std::memcpy(msg.data(), &header, sizeof(header));
        ASSERT_GT(app.SendPacket(msg.data(), s.size), 0);
        ASSERT_TRUE(peer.ReadFrame().has_value()) << peer.last_error;
    }
    EXPECT_THAT(peer.catalogue_flags,
                ::testing::ElementsAre("type 0x1001 of 12 bytes is not a client message of the catalogue",
                                       "type 0x3CBE of 16 bytes is not a client message of the catalogue"));
}

}  // namespace
}  // namespace field_messages_test
