/*
 * Runs the Winsock-style socket calls over real loopback connections and checks the window
 * messages and error numbers they give back. A socket test connects, registers the socket with
 * WSAAsyncSelect, lets a ScriptedPeer or a second socket act as the far end, and takes the posted
 * notices from the recorder one at a time. A notice is not repeated until the matching call (recv,
 * accept, or a send that would block) re-arms it, so the order of calls is part of what is
 * checked. Address parsing and version negotiation are tested at the end without any socket.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "platform/net/winsock.h"
#include "platform/window/message_queue.h"
#include "support/loopback.h"
#include "support/scripted_peer.h"

using namespace platform::net;
using test_support::MessageRecorder;
using test_support::PumpMessages;
using test_support::ScriptedPeer;

namespace {

// Counted up from WM_USER, so it cannot be mistaken for a system window message.
constexpr UINT kSocketMessage = WM_USER + 0x63;

// A view, not a copy: the text must outlive the span, as string literals do. The literal's closing
// zero is not included.
std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Takes the port in host order and swaps it here; inet_addr already gives network order. Port 0
// asks bind to pick a free port.
SOCKADDR_IN Loopback(uint16_t port) {
    return SOCKADDR_IN{AF_INET, htons(port), inet_addr("127.0.0.1"), {}};
}

// Connects before any WSAAsyncSelect call, while the socket is still blocking, so connect gives
// its final result here instead of a would-block error.
SOCKET ConnectTo(uint16_t port) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    SOCKADDR_IN a = Loopback(port);
    if (s == INVALID_SOCKET || connect(s, &a, sizeof(a)) != 0) return INVALID_SOCKET;
    return s;
}

// Pumps the queue a number of times, giving the sources every chance to post something.
void PumpAWhile() {
    // At least 20 ms in all. The tests use it to show that no further notice arrives, so a shorter
    // wait would weaken those checks without making them fail.
    for (int i = 0; i < 20; ++i) {
        PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Compares the number of open sockets before and after each test, so a test has to close accepted
// sockets as well as its own. An ASSERT that leaves a test early skips its closesocket calls, and
// the count then fails too as a consequence.
class NetTest : public ::testing::Test {
protected:
    void SetUp() override { open_before_ = OpenSocketCount(); }
    void TearDown() override {
        EXPECT_EQ(OpenSocketCount(), open_before_) << "a socket was left open";
        platform::ResetMessageQueue();
    }

    // Declared before the recorder, so it is constructed first and destroyed last; the recorder
    // lives entirely within its lifetime.
    test_support::FreshMessageQueue fresh_queue_;
    MessageRecorder recorder_;
    int open_before_ = 0;
};

}  // namespace

TEST_F(NetTest, ReadsAreNotifiedOncePerRecvUntilDrainedThenOneClose) {
    ScriptedPeer peer;
    SOCKET s = ConnectTo(peer.Port());
    ASSERT_NE(s, INVALID_SOCKET);
    ASSERT_TRUE(peer.Accept());
    ASSERT_EQ(WSAAsyncSelect(s, recorder_.Window(), kSocketMessage, FD_READ | FD_CLOSE), 0);
    ASSERT_TRUE(peer.SendRaw(Bytes("first-")));
    ASSERT_TRUE(peer.SendRaw(Bytes("second-")));
    ASSERT_TRUE(peer.SendRaw(Bytes("third")));
    // The peer closes before anything is read, so data and end of stream are both pending at the
    // first notice. The close notice has to wait behind the data.
    peer.Close();

    MessageRecorder::Message m = recorder_.Next();
    ASSERT_EQ(m.message, kSocketMessage);
    EXPECT_EQ(m.wParam, s);
    EXPECT_EQ(m.Event(), FD_READ);
    PumpAWhile();
    EXPECT_EQ(recorder_.messages.size(), 1u) << "no second read notice before the next recv";

    // Take 4 bytes per notice: each recv re-arms the next one.
    std::string received;
    int reads = 0;
    // Each pass handles the notice in m, then calls recv before waiting for the next, because recv
    // is what re-arms it. A wait that times out yields some other message number, and the first
    // ASSERT then ends the loop.
    for (;;) {
        ASSERT_EQ(m.message, kSocketMessage) << "timed out after " << received;
        if (m.Event() == FD_CLOSE) {
            // Error 0 marks an orderly close; a reset would carry its own code here.
            EXPECT_EQ(m.Error(), 0);
            break;
        }
        ASSERT_EQ(m.Event(), FD_READ);
        ++reads;
        char buffer[4];
        int n = recv(s, buffer, sizeof(buffer), 0);
        ASSERT_GT(n, 0);
        received.append(buffer, static_cast<size_t>(n));
        m = recorder_.Next();
    }
    EXPECT_EQ(received, "first-second-third") << "the close came before the data was drained";
    // The text is 18 bytes, so reads of at most 4 take five (4+4+4+4+2). Shorter reads may raise
    // the count, hence no exact number.
    EXPECT_GE(reads, 5);
    char buffer[4];
    // Reading at end of stream returns 0, and must not cause a second close notice.
    EXPECT_EQ(recv(s, buffer, sizeof(buffer), 0), 0);
    size_t seen = recorder_.messages.size();
    PumpAWhile();
    EXPECT_EQ(recorder_.messages.size(), seen) << "exactly one close";
    closesocket(s);
}

TEST_F(NetTest, WriteIsNotifiedAfterConnectAndWhenRoomFreesAfterAWouldBlock) {
    ScriptedPeer peer;
    // Small buffers on both ends make the sender run out of room after little data.
    peer.SetReceiveBuffer(4096);
    SOCKET s = ConnectTo(peer.Port());
    ASSERT_NE(s, INVALID_SOCKET);
    ASSERT_TRUE(peer.Accept());
    int small = 4096;
    ASSERT_EQ(setsockopt(s, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&small), sizeof(small)), 0);
    ASSERT_EQ(WSAAsyncSelect(s, recorder_.Window(), kSocketMessage, FD_READ | FD_WRITE | FD_CLOSE), 0);

    MessageRecorder::Message m = recorder_.Next();
    // This first write notice needs no send: a connected socket has room as soon as it is
    // registered. After it there is silence until a send has been refused.
    EXPECT_EQ(m.Event(), FD_WRITE);
    PumpAWhile();
    EXPECT_EQ(recorder_.messages.size(), 1u);

    std::vector<char> block(65536, 'x');
    size_t total = 0;
    // Fills the connection until a send is refused; that refusal is what arms the next write
    // notice. A send may take only part of the block, so the returned counts are added up to tell
    // the peer exactly how much to read.
    for (;;) {
        int n = send(s, block.data(), static_cast<int>(block.size()), 0);
        if (n == SOCKET_ERROR) {
            ASSERT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
            break;
        }
        total += static_cast<size_t>(n);
    }
    PumpAWhile();
    EXPECT_EQ(recorder_.messages.size(), 1u) << "no room yet, no write notice";

    std::vector<uint8_t> sink;
    // Reading everything sent frees the room that the second write notice reports.
    ASSERT_TRUE(peer.ReadExact(total, sink)) << peer.last_error;
    m = recorder_.Next();
    EXPECT_EQ(m.Event(), FD_WRITE);
    closesocket(s);
}

TEST_F(NetTest, AResetPeerClosesWithTheResetErrorAndSendsFail) {
    ScriptedPeer peer;
    SOCKET s = ConnectTo(peer.Port());
    ASSERT_TRUE(peer.Accept());
    ASSERT_EQ(WSAAsyncSelect(s, recorder_.Window(), kSocketMessage, FD_READ | FD_CLOSE), 0);
    peer.Reset();
    MessageRecorder::Message m = recorder_.Next();
    EXPECT_EQ(m.Event(), FD_CLOSE);
    // The reset code travels inside the close message, and a later send reports the same code
    // through WSAGetLastError.
    EXPECT_EQ(m.Error(), WSAECONNRESET);
    EXPECT_EQ(send(s, "x", 1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
    closesocket(s);
}

TEST_F(NetTest, ListenersAreNotifiedOncePerAcceptAndAcceptedSocketsInheritTheRegistration) {
    SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
    SOCKADDR_IN any = Loopback(0);
    ASSERT_EQ(bind(listener, &any, sizeof(any)), 0);
    ASSERT_EQ(listen(listener, 8), 0);
    // FD_READ and FD_CLOSE are of no use to the listener itself; they are registered so that
    // accepted sockets take them over.
    ASSERT_EQ(WSAAsyncSelect(listener, recorder_.Window(), kSocketMessage, FD_ACCEPT | FD_READ | FD_CLOSE),
              0);
    SOCKADDR_IN bound{};
    int length = sizeof(bound);
    ASSERT_EQ(getsockname(listener, &bound, &length), 0);

    // Both connects finish before any accept, because the listen backlog holds them. That leaves
    // two connections pending behind a single notice.
    SOCKET c1 = ConnectTo(ntohs(bound.sin_port));
    SOCKET c2 = ConnectTo(ntohs(bound.sin_port));
    ASSERT_NE(c1, INVALID_SOCKET);
    ASSERT_NE(c2, INVALID_SOCKET);
    MessageRecorder::Message m = recorder_.Next();
    EXPECT_EQ(m.Event(), FD_ACCEPT);
    EXPECT_EQ(m.wParam, listener);
    PumpAWhile();
    EXPECT_EQ(recorder_.messages.size(), 1u);

    SOCKADDR_IN from{};
    length = sizeof(from);
    SOCKET a1 = accept(listener, &from, &length);
    ASSERT_NE(a1, INVALID_SOCKET);
    EXPECT_EQ(from.sin_addr, inet_addr("127.0.0.1"));
    EXPECT_EQ(recorder_.Next().Event(), FD_ACCEPT) << "the second pending connection";
    SOCKET a2 = accept(listener, nullptr, nullptr);
    ASSERT_NE(a2, INVALID_SOCKET);
    // With nothing left pending, accept fails at once instead of waiting, since registration made
    // the listener non-blocking.
    EXPECT_EQ(accept(listener, nullptr, nullptr), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);

    ASSERT_EQ(send(c1, "hi", 2, 0), 2);
    // a1 was never registered by this test, so its notice proves the inheritance. It is the far
    // end of c1 because pending connections are accepted in order of arrival.
    m = recorder_.Next();
    EXPECT_EQ(m.Event(), FD_READ);
    EXPECT_EQ(m.wParam, a1);
    for (SOCKET s : {a1, a2, c1, c2, listener}) EXPECT_EQ(closesocket(s), 0);
}

TEST_F(NetTest, FailuresReportTheWinsockNumbers) {
    ScriptedPeer peer;  // a port that is in use
    struct Case {
        const char* what;
        // Run once by the loop below, which reads the last error straight afterwards; a case must
        // therefore leave that error as its final effect.
        std::function<bool()> fails;  // the call, true when it reported failure
        int error;
    };
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    SOCKET idle = socket(AF_INET, SOCK_STREAM, 0);
    SOCKADDR_IN idle_addr = Loopback(0);
    ASSERT_EQ(bind(idle, &idle_addr, sizeof(idle_addr)), 0);
    int length = sizeof(idle_addr);
    ASSERT_EQ(getsockname(idle, &idle_addr, &length), 0);  // bound, never listening: refuses
    char buffer[8];
    const Case cases[] = {
        {"connect to a port nobody listens on",
         [&] {
             SOCKET c = socket(AF_INET, SOCK_STREAM, 0);
             SOCKADDR_IN a = Loopback(ntohs(idle_addr.sin_port));
             bool failed = connect(c, &a, sizeof(a)) == SOCKET_ERROR;
             int error = WSAGetLastError();
             closesocket(c);
             // closesocket may change the last error, so the code from connect is saved before it
             // and put back after it.
             WSASetLastError(error);
             return failed;
         },
         WSAECONNREFUSED},
        {"bind to a port in use",
         [&] {
             // The peer already holds this port. The failed bind leaves s unbound, so the next
             // cases can use it again.
             SOCKADDR_IN a = Loopback(peer.Port());
             return bind(s, &a, sizeof(a)) == SOCKET_ERROR;
         },
         WSAEADDRINUSE},
        {"bind to an address of another machine",
         [&] {
             // An address reserved for documentation, which no local interface is expected to
             // have.
             SOCKADDR_IN a{AF_INET, 0, inet_addr("192.0.2.1"), {}};
             return bind(s, &a, sizeof(a)) == SOCKET_ERROR;
         },
         WSAEADDRNOTAVAIL},
        {"send before connecting", [&] { return send(s, "x", 1, 0) == SOCKET_ERROR; }, WSAENOTCONN},
        {"recv on an unknown handle", [&] { return recv(12345678, buffer, 8, 0) == SOCKET_ERROR; },
         WSAENOTSOCK},
        {"close an unknown handle", [&] { return closesocket(12345678) == SOCKET_ERROR; }, WSAENOTSOCK},
        {"a socket of another family", [&] { return socket(23, SOCK_STREAM, 0) == INVALID_SOCKET; },
         WSAEAFNOSUPPORT},
        {"an option the layer does not know",
         [&] {
             int v = 1;
             return setsockopt(s, SOL_SOCKET, 0x7777, reinterpret_cast<const char*>(&v), sizeof(v)) ==
                    SOCKET_ERROR;
         },
         WSAENOPROTOOPT},
    };
    for (const Case& c : cases) {
        // Cleared first, so a code left by the previous case cannot satisfy this one.
        WSASetLastError(0);
        EXPECT_TRUE(c.fails()) << c.what;
        EXPECT_EQ(WSAGetLastError(), c.error) << c.what;
    }

    // Nothing waiting on a connected socket: would block.
    SOCKET client = ConnectTo(peer.Port());
    ASSERT_TRUE(peer.Accept());
    // Registration also makes the socket non-blocking. Without it the recv below would wait
    // forever, as the peer sends nothing.
    ASSERT_EQ(WSAAsyncSelect(client, recorder_.Window(), kSocketMessage, FD_READ), 0);
    EXPECT_EQ(recv(client, buffer, sizeof(buffer), 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    for (SOCKET x : {s, idle, client}) closesocket(x);
}

// The last part fills all the bytes that remain: in "10.1" the 1 covers three bytes, giving
// 0x0A000001, and in "10.1.2" the 2 covers two. A leading 0x means hex and a leading 0 octal, so
// "012" is 10 and "08" is refused.
TEST(NetAddress, DottedTextBecomesANetworkOrderAddress) {
    struct Case {
        const char* text;
        uint32_t host_order;  // INADDR_NONE for refused text
    } const cases[] = {
        {"127.0.0.1", 0x7F000001},  {"192.168.10.200", 0xC0A80AC8}, {"10.1", 0x0A000001},
        {"10.1.2", 0x0A010002},     {"0x7f.0.0.1", 0x7F000001},     {"012.0.0.1", 0x0A000001},
        {"3232235777", 0xC0A80101}, {"1.2.3.256", INADDR_NONE},     {"1.2.3.4.5", INADDR_NONE},
        {"1.2.3.4 ", INADDR_NONE},  {"a.b.c.d", INADDR_NONE},       {"", INADDR_NONE},
        {"1..2", INADDR_NONE},      {"08.0.0.1", INADDR_NONE},
    };
    for (const Case& c : cases) {
        uint32_t expected = c.host_order == INADDR_NONE ? INADDR_NONE : htonl(c.host_order);
        EXPECT_EQ(inet_addr(c.text), expected) << c.text;
    }
    EXPECT_EQ(inet_addr(nullptr), INADDR_NONE);
}

TEST(NetStart, VersionsOneAndTwoAreServed) {
    WSADATA data{};
    EXPECT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    EXPECT_EQ(data.wVersion, MAKEWORD(1, 1));
    EXPECT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    EXPECT_EQ(data.wVersion, MAKEWORD(2, 2));
    // MAKEWORD puts the major version in the low byte, so this asks for 0.9. The error is the
    // return value itself, not the last error.
    EXPECT_EQ(WSAStartup(MAKEWORD(0, 9), &data), WSAVERNOTSUPPORTED);
}
