#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/cpsock.h"
#include "base/msg_header.h"
#include "frame_fixture.h"
#include "platform/net/winsock.h"
#include "support/log_capture.h"
#include "support/loopback.h"
#include "support/scripted_peer.h"

namespace frame_test {
namespace {

using test_support::FrameOptions;
using test_support::PumpMessagesUntil;
using ::testing::ElementsAre;

constexpr int kLoginServerPort = 8831;

// The pattern depends on seed and position and wraps at 256, so a shifted or shortened body does
// not compare equal. Body(4, 1) is 1, 8, 15, 22.
std::vector<uint8_t> Body(size_t size, uint8_t seed) {
    std::vector<uint8_t> body(size);
    for (size_t i = 0; i < size; ++i) body[i] = static_cast<uint8_t>(seed + i * 7);
    return body;
}

// The application on a real loopback connection to the scripted peer.
class MessageRoad : public AppFixture {
protected:
    // The open sockets are counted before any CPSock exists, which gives TearDown its reference
    // value. The redirect must stand before a test connects.
    void SetUp() override {
        AppFixture::SetUp();
        open_before = platform::net::OpenSocketCount();
        SetMessageScrambleTable(test_support::TestScrambleTable().data());
        g_hSocketWindow = app.m_hWnd;
        peer.Redirect(kGameServerPort);
        app.m_pSock = new CPSock;
        app.m_pSock->Init(262144);
        StartSceneManager();
    }
    // Both sockets are closed before the count is compared. The login socket is a global, so it is
    // also deleted and cleared here to keep it out of the next test.
    void TearDown() override {
        if (app.m_pSock != nullptr) app.m_pSock->CloseSocket();
        if (g_pLoginSock != nullptr) {
            g_pLoginSock->CloseSocket();
            delete g_pLoginSock;
            g_pLoginSock = nullptr;
        }
        g_hSocketWindow = nullptr;
        EXPECT_EQ(platform::net::OpenSocketCount(), open_before) << "a socket was left open";
        AppFixture::TearDown();
    }

    JScene* MakeScene(int state) override {
        if (state != kSceneLogin) return AppFixture::MakeScene(state);
        return new test_support::RecordingLoginScene(trace, "login" + std::to_string(++made));
    }

    // The peer reads the greeting here, as it would otherwise stand in front of the first frame a
    // test reads. A failed ASSERT leaves only this helper, not the calling test.
    void Connect() {
        ASSERT_EQ(app.ConnectGameServer("127.0.0.1"), 1);
        ASSERT_TRUE(peer.Accept()) << peer.last_error;
        ASSERT_TRUE(peer.ExpectGreeting()) << peer.last_error;
    }
    void Switch(int state) {
        app.m_pObjectManager->SetCurrentState(state, 0, 0);
        trace.clear();
    }
    bool Delivered(size_t count) {
        return PumpMessagesUntil([&] { return packets.size() >= count; });
    }
    bool GameSocketClosed() {
        return PumpMessagesUntil([&] { return app.m_pSock->m_Sock == 0; });
    }
    // Records the type, size and body of every message the current world or selection scene gets.
    void Record(test_support::RecordingScene& scene) {
        // The first two bytes hold the size of the whole message with its 12-byte head, so a size
        // of 12 gives an empty body.
        scene.on_packet = [this](test_support::RecordingScene&, int type, char* msg) {
            uint16_t size = 0;
            std::memcpy(&size, msg, 2);
            packets.push_back({type, size, std::vector<uint8_t>(msg + 12, msg + size)});
            // Every byte past the message up to the largest size reads zero and may be written.
            for (int i = size; i < kMessageCopySize; ++i) {
                if (msg[i] != 0) {
                    ADD_FAILURE() << "byte " << i << " of a " << size << "-byte message is not zero";
                    break;
                }
            }
            // Marks the last byte of the copy. If the next message came in the same buffer with
            // only part of it cleared, the loop above would find this mark.
            msg[kMessageCopySize - 1] = 'x';
        };
    }

    struct Packet {
        int type;
        uint16_t size;
        std::vector<uint8_t> body;
    };
    std::vector<Packet> packets;
    test_support::ScriptedPeer peer;
    int open_before = 0;
};

TEST_F(MessageRoad, EveryMessageReachesTheCurrentSceneInAZeroedCopy) {
    Switch(kSceneField);
    Record(*Current());
    Connect();
    const std::vector<uint8_t> long_body = Body(20000 - 12, 3);
    ASSERT_TRUE(peer.SendFrame(0x101, Body(4, 1)));
    ASSERT_TRUE(peer.SendFrame(0x202, {}));
    ASSERT_TRUE(peer.SendFrame(0x303, long_body));
    ASSERT_TRUE(peer.SendFrame(0x101, Body(8, 2)));
    ASSERT_TRUE(Delivered(4));
    ASSERT_EQ(packets.size(), 4u);
    EXPECT_EQ(packets[0].type, 0x101);
    EXPECT_EQ(packets[0].body, Body(4, 1));
    EXPECT_EQ(packets[1].type, 0x202);
    EXPECT_EQ(packets[1].size, 12);
    EXPECT_EQ(packets[2].type, 0x303);
    EXPECT_EQ(packets[2].size, 20000);
    EXPECT_EQ(packets[2].body, long_body);
    EXPECT_EQ(packets[3].body, Body(8, 2)) << "the copy of the long message left nothing behind";
}

TEST_F(MessageRoad, AFullReceiveBufferIsDrainedBetweenReceives) {
    // Each message has 12 + 988 = 1000 bytes, so 4096 bytes hold four whole ones and twelve need
    // about three fills. Messages must be taken out between receives, or the rest would never fit.
    app.m_pSock->Init(4096);
    Switch(kSceneField);
    Record(*Current());
    Connect();
    for (uint8_t i = 0; i < 12; ++i) ASSERT_TRUE(peer.SendFrame(0x400 + i, Body(988, i)));
    ASSERT_TRUE(Delivered(12));
    for (uint8_t i = 0; i < 12; ++i) {
        EXPECT_EQ(packets[i].type, 0x400 + i);
        EXPECT_EQ(packets[i].body, Body(988, i));
    }
}

TEST_F(MessageRoad, LosingTheGameConnection) {
    struct Case {
        const char* name;
        int state;
        int moving_server;
        int premium_shop;
        int state_after;
        bool shop_closed;
    } cases[] = {
        {"in the world: back to the login scene", kSceneField, 0, 0, kSceneLogin, false},
        {"with the premium shop open", kSceneField, 0, 1, kSceneLogin, true},
        {"in the character selection", kSceneSelChar, 0, 0, kSceneLogin, false},
        {"in the login scene: stays", kSceneLogin, 0, 0, kSceneLogin, false},
        {"during a server move: stays", kSceneField, 1, 0, kSceneField, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Switch(c.state);
        if (auto* scene = Current()) scene->m_bPremiumShopShown = c.premium_shop;
        g_bMovingServer = c.moving_server;
        Connect();
        // Capturing starts after Connect, so the text holds only what the loss writes.
        test_support::LogCapture log;
        peer.Close();
        ASSERT_TRUE(GameSocketClosed());
        // The log tells who ended the connection, and the way back.
        const std::string lines = log.Lines();
        EXPECT_NE(lines.find("The connection to the game server was closed by the server\r\n"),
                  std::string::npos)
            << lines;
        // The second log line is tied to a real change of scene. From kSceneField to kSceneLogin
        // this is true; when the login scene stays, or a server move keeps the field scene, it is
        // false and the line must be absent.
        const bool back = c.state != kSceneLogin && c.state_after == kSceneLogin;
        EXPECT_EQ(lines.find("The game connection is lost: back to the login scene\r\n") != std::string::npos,
                  back)
            << lines;
        EXPECT_EQ(app.m_pObjectManager->m_nState, c.state_after);
        EXPECT_EQ(g_pCurrentScene.load()->m_nSceneID, c.state_after);
        bool closed = std::find_if(trace.begin(), trace.end(), [](const std::string& line) {
                          return line.ends_with(".ClosePremiumShop");
                      }) != trace.end();
        EXPECT_EQ(closed, c.shop_closed);
        // The flag is global and would keep a later connection loss from changing the scene.
        g_bMovingServer = 0;
    }
}

TEST_F(MessageRoad, NotificationsOfAnEarlierSocketAreDropped) {
    Switch(kSceneField);
    Connect();
    const UINT current = MainSocketMessage(app.m_bySocketToggle);
    // Flipping the lowest bit of the toggle gives the other of two message numbers. The posted
    // notice carries the live socket handle, so the message number alone marks it as outdated.
    const UINT earlier = MainSocketMessage(app.m_bySocketToggle ^ 1);
    ASSERT_NE(current, earlier);
    platform::PostMessage(app.m_hWnd, earlier, app.m_pSock->m_Sock, FD_CLOSE);
    test_support::PumpMessages();
    EXPECT_NE(app.m_pSock->m_Sock, 0u) << "still connected";
    EXPECT_EQ(app.m_pObjectManager->m_nState, kSceneField);

    platform::PostMessage(app.m_hWnd, current, app.m_pSock->m_Sock, FD_CLOSE);
    test_support::PumpMessages();
    EXPECT_EQ(app.m_pSock->m_Sock, 0u);
    EXPECT_EQ(app.m_pObjectManager->m_nState, kSceneLogin);
}

TEST_F(MessageRoad, ClockFollowsTheServerInTheWorldAtMostEveryFiveMinutes) {
    struct Case {
        const char* name;
        int state;
        uint32_t since_set_ms;
        // Distance of the frame's stamp from the client's own time. A difference of 5000 is still
        // accepted, while 6000 leads to a reset if the time was set long enough ago.
        int32_t offset_ms;
        bool reset;
    } cases[] = {
        {"6 s ahead after 301 s", kSceneField, 301000, 6000, true},
        {"6 s behind after 301 s", kSceneField, 301000, -6000, true},
        {"5 s ahead is close enough", kSceneField, 301000, 5000, false},
        {"6 s ahead but set 299 s ago", kSceneField, 299000, 6000, false},
        {"not in the login scene", kSceneLogin, 301000, 6000, false},
        {"not in the character selection", kSceneSelChar, 301000, 6000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Switch(c.state);
        if (auto* scene = Current()) Record(*scene);
        Connect();
        TimerManager& timer = *app.m_pTimerManager;
        // After 301000 ms the time is 1301000. An offset of 6000 gives the stamp 1307000, which
        // becomes the new base; without a reset the base stays 1000000.
        timer.SetServerTime(1000000);
        clock.Advance(c.since_set_ms);
        timer.Update();
        // A negative offset becomes a large unsigned number and the sum wraps round, so -6000
        // gives 1295000 as intended.
        const uint32_t stamp = static_cast<uint32_t>(timer.GetTime()) + static_cast<uint32_t>(c.offset_ms);
        FrameOptions options;
        options.time_stamp = stamp;
        ASSERT_TRUE(peer.SendFrame(0x555, Body(4, 9), options));
        size_t before = trace.size();
        ASSERT_TRUE(PumpMessagesUntil([&] { return trace.size() > before; }));
        EXPECT_EQ(timer.m_nBaseTime, c.reset ? static_cast<int>(stamp) : 1000000);
        // The client closes first, because a close by the peer would count as a lost connection
        // and could switch the scene.
        app.m_pSock->CloseSocket();
        peer.Close();
    }
}

TEST_F(MessageRoad, SendPacketStampsFramesAndSendsAtOnce) {
    Connect();
    app.m_pTimerManager->SetServerTime(4242000);
    std::vector<char> record(16, 0);
    MSG_Header head{};
    head.SenderId = 77;
    head.Type = 0x3011;
    std::memcpy(record.data(), &head, sizeof(head));
    record[12] = 5;
    EXPECT_EQ(app.SendPacket(record.data(), 16), 16);
    // Nothing is pumped between the send and this read, so the frame must have left during
    // SendPacket itself.
    std::optional<test_support::PeerFrame> frame = peer.ReadFrame();
    ASSERT_TRUE(frame) << peer.last_error;
    EXPECT_TRUE(frame->checksum_ok);
    EXPECT_EQ(frame->type, 0x3011);
    EXPECT_EQ(frame->sender_id, 77);
    EXPECT_EQ(frame->time_stamp, 4242000u);
    EXPECT_EQ(frame->Body(), (std::vector<uint8_t>{5, 0, 0, 0}));
}

class LoginRoad : public MessageRoad {
protected:
    // The login connection reports under its own window message, apart from the game socket's.
    // RecordReplies relies on the base SetUp having opened a login scene.
    void SetUp() override {
        MessageRoad::SetUp();
        login_peer.Redirect(kLoginServerPort);
        g_pLoginSock = new CPSock;
        ASSERT_NE(g_pLoginSock->ConnectServer("127.0.0.1", kLoginServerPort, 0, kLoginSocketMessage), 0u);
        ASSERT_TRUE(login_peer.Accept()) << login_peer.last_error;
        ASSERT_TRUE(login_peer.ExpectGreeting()) << login_peer.last_error;
        RecordReplies();
    }
    // Records every reply the current login scene gets.
    void RecordReplies() {
        // The cast gives null if another kind of scene is current. The handler belongs to this one
        // object and is lost with it.
        auto* login = dynamic_cast<test_support::RecordingLoginScene*>(g_pCurrentScene.load());
        ASSERT_NE(login, nullptr);
        login->on_reply = [this](int type, char* msg) {
            uint16_t size = 0;
            std::memcpy(&size, msg, 2);
            replies.push_back({type, size, std::vector<uint8_t>(msg + 12, msg + size)});
            for (int i = size; i < kMessageCopySize; ++i) ASSERT_EQ(msg[i], 0);
        };
    }

    std::vector<Packet> replies;
    test_support::ScriptedPeer login_peer;
};

TEST_F(LoginRoad, RepliesReachOnlyTheLoginScene) {
    ASSERT_TRUE(login_peer.SendFrame(0x701, Body(8, 1)));
    ASSERT_TRUE(login_peer.SendFrame(0x702, {}));
    ASSERT_TRUE(PumpMessagesUntil([&] { return replies.size() >= 2; }));
    EXPECT_EQ(replies[0].type, 0x701);
    EXPECT_EQ(replies[0].body, Body(8, 1));
    EXPECT_EQ(replies[1].type, 0x702);
    EXPECT_EQ(replies[1].size, 12);
    EXPECT_THAT(trace, testing::Not(testing::Contains(testing::HasSubstr("OnPacket"))));
}

TEST_F(LoginRoad, OutsideTheLoginSceneRepliesWaitInTheBuffer) {
    Switch(kSceneSelChar);
    ASSERT_TRUE(login_peer.SendFrame(0x703, Body(4, 3)));
    // Head and body make 16 bytes; they have arrived and nobody has taken them out.
    ASSERT_TRUE(PumpMessagesUntil([&] { return g_pLoginSock->m_nRecvPosition >= 16; }));
    EXPECT_THAT(trace, testing::Not(testing::Contains(testing::HasSubstr("OnLoginServerReply"))));
    EXPECT_THAT(trace, testing::Not(testing::Contains(testing::HasSubstr("OnPacket"))));
}

// Replies that fill the whole buffer while another scene is current wait there without keeping the
// main loop busy, and reach the login scene in order once it is current again.
TEST_F(LoginRoad, AFullBufferWaitsQuietlyUntilTheLoginSceneReadsIt) {
    Switch(kSceneSelChar);
    // Six whole messages and 11072 bytes of the seventh fill the buffer, which leaves 28928 bytes
    // outside it.
    constexpr int kReplies = 8;  // 160000 bytes for a buffer of 131072
    for (int i = 0; i < kReplies; ++i)
        ASSERT_TRUE(login_peer.SendFrame(static_cast<uint16_t>(0x710 + i),
                                         Body(20000 - 12, static_cast<uint8_t>(i))));
    ASSERT_TRUE(
        PumpMessagesUntil([&] { return g_pLoginSock->m_nRecvPosition == g_pLoginSock->m_nRecvBufferSize; }));

    // The rest waits in the system, yet nothing asks the loop to read again: its queue runs dry.
    for (int i = 0; i < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        test_support::PumpMessages();
    }
    MSG msg{};
    // PM_NOREMOVE only looks at the queue. A handler that posted itself another read while the
    // buffer is full would leave a message to be found here.
    EXPECT_FALSE(platform::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "message " << msg.message;
    EXPECT_TRUE(replies.empty());

    Switch(kSceneLogin);
    // The switch made a new login scene, so its handler is set before anything is pumped. The peer
    // sends no more, so the waiting bytes must get through without new data to set them off.
    RecordReplies();
    ASSERT_TRUE(PumpMessagesUntil([&] { return replies.size() >= kReplies; }));
    ASSERT_EQ(replies.size(), static_cast<size_t>(kReplies));
    for (int i = 0; i < kReplies; ++i) {
        EXPECT_EQ(replies[i].type, 0x710 + i);
        EXPECT_EQ(replies[i].body, Body(20000 - 12, static_cast<uint8_t>(i))) << i;
    }
}

TEST_F(LoginRoad, NoticesOfAnotherSocketAndTheCloseLeaveTheSceneAlone) {
    // The handle does not match the login socket, so this close notice must be ignored.
    // SendMessage returns after the handling, which allows the check right away.
    EXPECT_EQ(platform::SendMessage(app.m_hWnd, kLoginSocketMessage, g_pLoginSock->m_Sock + 1, FD_CLOSE), 0);
    EXPECT_NE(g_pLoginSock->m_Sock, 0u);
    // A real close clears the handle, but unlike the loss of a game connection it changes neither
    // state nor scene.
    login_peer.Close();
    ASSERT_TRUE(PumpMessagesUntil([&] { return g_pLoginSock->m_Sock == 0; }));
    EXPECT_EQ(app.m_pObjectManager->m_nState, kSceneLogin);
    EXPECT_THAT(trace, testing::Not(testing::Contains(testing::HasSubstr(".delete"))));
}

}  // namespace
}  // namespace frame_test
