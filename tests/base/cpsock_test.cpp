#include "base/cpsock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/deploy_settings.h"
#include "base/timer_manager.h"
#include "platform/net/winsock.h"
#include "support/fakes.h"
#include "support/log_capture.h"
#include "support/loopback.h"
#include "support/scripted_peer.h"
#include "support/temp_folder.h"

using test_support::FrameOptions;
using test_support::MessageRecorder;
using test_support::PumpMessagesUntil;
using test_support::ScriptedPeer;

namespace {

constexpr UINT kGameMessage = 0x464;
constexpr int kGamePort = 8822;
constexpr int kLoginPort = 8831;

// A message record as a caller fills it: head with type and sender, then a body that tells its
// sequence number and size apart.
// Never shorter than a head, so that sizes a caller may not frame can still be offered.
std::vector<char> MakeRecord(int size, uint32_t seq, uint16_t type = 0x3001) {
    std::vector<char> record(static_cast<size_t>(std::max(size, 16)), 0);
    MSG_Header head{};
    head.SenderId = 77;
    head.Type = type;
    std::memcpy(record.data(), &head, sizeof(head));
    for (int i = 12; i < size; ++i) record[static_cast<size_t>(i)] = static_cast<char>((seq * 31 + i) & 0xFF);
    if (size >= 16) std::memcpy(&record[12], &seq, 4);
    return record;
}

// A body for the peer's messages, distinct per sequence number.
std::vector<uint8_t> MakeBody(size_t size, uint32_t seq) {
    std::vector<uint8_t> body(size);
    for (size_t i = 0; i < size; ++i) body[i] = static_cast<uint8_t>(seq * 7 + i * 13);
    if (size >= 4) std::memcpy(body.data(), &seq, 4);
    return body;
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::vector<uint8_t> AsBytes(const char* p, size_t n) {
    return {reinterpret_cast<const uint8_t*>(p), reinterpret_cast<const uint8_t*>(p) + n};
}

class CPSockTest : public ::testing::Test {
protected:
    void SetUp() override {
        open_before_ = platform::net::OpenSocketCount();
        g_hSocketWindow = recorder_.Window();
        SetMessageScrambleTable(test_support::TestScrambleTable().data());
        peer_.Redirect(kGamePort);
        // The application's read path: each read notice receives.
        recorder_.on_message = [this](const MessageRecorder::Message& m) {
            if (m.message != kGameMessage || m.Event() != FD_READ || !auto_receive_) return;
            int before = sock_.m_nRecvPosition;
            last_receive_ = sock_.Receive();
            received_ += sock_.m_nRecvPosition - before;
        };
    }
    void TearDown() override {
        sock_.CloseSocket();
        g_hSocketWindow = nullptr;
        EXPECT_EQ(platform::net::OpenSocketCount(), open_before_) << "a socket was left open";
    }

    void Connect() {
        ASSERT_NE(sock_.ConnectServer("127.0.0.1", kGamePort, 0, kGameMessage), 0u);
        ASSERT_TRUE(peer_.Accept()) << peer_.last_error;
        ASSERT_TRUE(peer_.ExpectGreeting()) << peer_.last_error;
    }
    // Pumps until `total` bytes have been received since the test began.
    bool ReceivedTotal(int total) {
        return PumpMessagesUntil([&] { return received_ >= total; });
    }
    char* Read() {
        error_ = detail_ = -99;
        return sock_.ReadMessage(&error_, &detail_);
    }

    test_support::FreshMessageQueue fresh_queue_;
    MessageRecorder recorder_;
    test_support::RecordingMessageBox boxes_;
    ScriptedPeer peer_;
    CPSock sock_;
    int open_before_ = 0;
    bool auto_receive_ = true;
    int received_ = 0;
    int last_receive_ = 0;
    int error_ = 0;
    int detail_ = 0;
};

}  // namespace

TEST_F(CPSockTest, ScramblingAndChecksumMatchTheWorkedExample) {
    // Key 5 starts at index 254; the addends used are those of 254, 255, 0 and 1 (the index wraps).
    uint8_t table[SCRAMBLE_TABLE_SIZE] = {};
    table[2 * 5] = 254;
    table[2 * 254 + 1] = 17;
    table[2 * 255 + 1] = 255;
    table[2 * 0 + 1] = 128;
    table[2 * 1 + 1] = 7;
    SetMessageScrambleTable(table);
    test_support::FakeClock clock(0);
    TimerManager timer;
    timer.SetServerTime(0x1000);
    test_support::ScriptedRand rand({261});  // 261 % 256 = 5
    Connect();

    // 20 bytes: head (sender 0x0102, type 0x0304) and body words 5 and 0xFFFFFFF0.
    std::vector<char> record(20, 0);
    const uint8_t plain[20] = {0, 0, 0, 0, 0x02, 0x01, 0x04, 0x03, 0,    0,
                               0, 0, 5, 0, 0,    0,    0xF0, 0xFF, 0xFF, 0xFF};
    std::memcpy(record.data(), plain, sizeof(plain));
    ASSERT_EQ(sock_.AddAndSend(record.data(), 20), 20);

    // word 1 (j%4=1, e=17):  0x03040102 - 8   = 0x030400FA
    // word 2 (j%4=2, e=255): 0x00001000 + 510 = 0x000011FE
    // word 3 (j%4=3, e=128): 0x00000005 - 32  = 0xFFFFFFE5 (wraps)
    // word 4 (j%4=0, e=7):   0xFFFFFFF0 + 28  = 0x0000000C (wraps)
    // checksum: low bytes scrambled FA+FE+E5+0C = 0x2E9 -> E9; plain 02+00+05+F0 = F7; E9-F7 = F2
    const std::vector<uint8_t> wire = {0x14, 0x00, 0xF2, 0x05, 0xFA, 0x00, 0x04, 0x03, 0xFE, 0x11,
                                       0x00, 0x00, 0xE5, 0xFF, 0xFF, 0xFF, 0x0C, 0x00, 0x00, 0x00};
    std::vector<uint8_t> sent;
    ASSERT_TRUE(peer_.ReadExact(20, sent)) << peer_.last_error;
    EXPECT_EQ(sent, wire);
    // The caller's record holds the head fields and keeps its plain body.
    std::vector<uint8_t> expected_record(plain, plain + 20);
    expected_record[0] = 0x14;
    expected_record[2] = 0xF2;
    expected_record[3] = 0x05;
    expected_record[9] = 0x10;
    EXPECT_EQ(AsBytes(record.data(), 20), expected_record);

    // The peer's own reading agrees, and the same bytes read back give the plain record.
    test_support::ScrambleTable peer_table;
    std::memcpy(peer_table.data(), table, sizeof(table));
    test_support::PeerFrame decoded = test_support::DecodeFrame(peer_table, wire);
    EXPECT_TRUE(decoded.checksum_ok);
    EXPECT_EQ(decoded.plain, expected_record);
    ASSERT_TRUE(peer_.SendRaw(wire));
    ASSERT_TRUE(ReceivedTotal(20));
    char* message = Read();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(error_, 0);
    EXPECT_EQ(AsBytes(message, 20), expected_record);
}

TEST_F(CPSockTest, FramingTakesWholeWordSizesFrom12To19996) {
    EXPECT_EQ(sock_.AddMessage(MakeRecord(12, 0).data(), 12), 0) << "no socket, nothing framed";
    Connect();
    struct Case {
        int size;
        int framed;
    } const cases[] = {{12, 1}, {16, 1}, {19996, 1}, {8, 0}, {13, 0}, {19999, 0}, {20000, 0}};
    uint32_t seq = 0;
    for (const Case& c : cases) {
        std::vector<char> record = MakeRecord(c.size, ++seq);
        EXPECT_EQ(sock_.AddMessage(record.data(), c.size), c.framed) << c.size;
        EXPECT_EQ(sock_.m_nSendPosition, c.framed ? c.size : 0) << c.size;
        if (!c.framed) continue;
        ASSERT_EQ(sock_.SendMessage(), c.size);
        std::optional<test_support::PeerFrame> frame = peer_.ReadFrame();
        ASSERT_TRUE(frame) << peer_.last_error;
        EXPECT_TRUE(frame->checksum_ok) << c.size;
        EXPECT_EQ(frame->plain, AsBytes(record.data(), static_cast<size_t>(c.size))) << c.size;
    }
}

TEST_F(CPSockTest, FramingNeverFillsTheSendBufferToItsLastByte) {
    sock_.Init(64);
    Connect();
    EXPECT_EQ(sock_.AddMessage(MakeRecord(32, 1).data(), 32), 1);
    EXPECT_EQ(sock_.AddMessage(MakeRecord(32, 2).data(), 32), 0) << "would end exactly at the buffer end";
    EXPECT_EQ(sock_.AddMessage(MakeRecord(28, 3).data(), 28), 1);
    EXPECT_EQ(sock_.m_nSendPosition, 60);
}

TEST_F(CPSockTest, KeyBytesComeFromRandAndNeverRepeatTheLastOne) {
    Connect();
    struct Case {
        int rand;
        int key;
    } const cases[] = {{7, 7}, {7, 8}, {255, 255}, {255, 0}, {32767, 255}, {0x1234, 0x34}};
    test_support::ScriptedRand rand;
    for (const Case& c : cases) rand.Push(c.rand);
    uint32_t seq = 0;
    for (const Case& c : cases) {
        std::vector<char> record = MakeRecord(16, ++seq);
        ASSERT_EQ(sock_.AddAndSend(record.data(), 16), 16);
        std::optional<test_support::PeerFrame> frame = peer_.ReadFrame();
        ASSERT_TRUE(frame) << peer_.last_error;
        EXPECT_EQ(frame->key, c.key) << "rand " << c.rand;
        EXPECT_EQ(static_cast<uint8_t>(record[3]), c.key);
        EXPECT_TRUE(frame->checksum_ok);
    }
    // A new connection starts from key 0, so a first 0 becomes 1.
    Connect();
    rand.Push(0);
    std::vector<char> record = MakeRecord(12, 99);
    ASSERT_EQ(sock_.AddAndSend(record.data(), 12), 12);
    std::optional<test_support::PeerFrame> frame = peer_.ReadFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->key, 1);
}

TEST_F(CPSockTest, AMessageDribbledOneByteAtATimeIsReturnedOnceWhole) {
    Connect();
    std::vector<uint8_t> wire = peer_.Frame(0x2002, MakeBody(20, 5), {.key = 3, .time_stamp = 4242});
    for (size_t i = 0; i < wire.size(); ++i) {
        ASSERT_TRUE(peer_.SendRaw(std::span(wire).subspan(i, 1)));
        ASSERT_TRUE(ReceivedTotal(static_cast<int>(i + 1)));
        char* message = Read();
        EXPECT_EQ(error_, 0);
        if (i + 1 < wire.size()) {
            ASSERT_EQ(message, nullptr) << "after byte " << i;
            continue;
        }
        ASSERT_NE(message, nullptr);
        MSG_Header head;
        std::memcpy(&head, message, sizeof(head));
        EXPECT_EQ(head.Size, 32);
        EXPECT_EQ(head.Type, 0x2002);
        EXPECT_EQ(head.TimeStamp, 4242u);
        EXPECT_EQ(AsBytes(message + 12, 20), MakeBody(20, 5));
    }
    EXPECT_EQ(sock_.m_nRecvPosition, 0);
    EXPECT_EQ(sock_.m_nReadPosition, 0);
}

TEST_F(CPSockTest, TwoMessagesInOneSegmentAreBothReadAndTheBufferStartsOver) {
    struct Case {
        int buffer_size;
        int receive_result;  // -1 when the read fills the free tail exactly
    } const cases[] = {{131072, 1}, {64, -1}};
    for (const Case& c : cases) {
        sock_.CloseSocket();
        sock_.Init(c.buffer_size);
        received_ = 0;
        Connect();
        std::vector<uint8_t> a = peer_.Frame(0x10, MakeBody(20, 1), {.key = 1});
        std::vector<uint8_t> b = peer_.Frame(0x11, MakeBody(20, 2), {.key = 2});
        ASSERT_TRUE(peer_.SendRaw(Concat({a, b})));
        ASSERT_TRUE(ReceivedTotal(64));
        EXPECT_EQ(last_receive_, c.receive_result) << c.buffer_size;
        char* first = Read();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(AsBytes(first + 12, 20), MakeBody(20, 1));
        EXPECT_EQ(sock_.m_nReadPosition, 32);
        char* second = Read();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(AsBytes(second + 12, 20), MakeBody(20, 2));
        // The second ended exactly at the received bytes: the next receive writes at the start.
        EXPECT_EQ(sock_.m_nReadPosition, 0);
        EXPECT_EQ(sock_.m_nRecvPosition, 0);
        EXPECT_EQ(Read(), nullptr);
        EXPECT_EQ(sock_.Receive(), 0);
        EXPECT_EQ(platform::net::WSAGetLastError(), WSAEWOULDBLOCK);
    }
}

TEST_F(CPSockTest, SizesOutsideTheReceiverRangeDiscardEverythingReceived) {
    struct Case {
        uint16_t size_field;
        size_t length;  // real bytes sent
        bool accepted;
    } const cases[] = {{8, 12, false}, {11, 12, false},      {20001, 20004, false}, {65535, 12, false},
                       {12, 12, true}, {19999, 19999, true}, {20000, 20000, true}};
    Connect();
    uint32_t seq = 0;
    uint8_t key = 0;
    for (const Case& c : cases) {
        std::vector<uint8_t> before = peer_.Frame(0x20, MakeBody(8, ++seq), {.key = ++key});
        std::vector<uint8_t> tested =
            peer_.Frame(0x21, MakeBody(c.length - 12, ++seq), {.key = ++key, .size = c.size_field});
        std::vector<uint8_t> after = peer_.Frame(0x22, MakeBody(8, ++seq), {.key = ++key});
        received_ = 0;
        ASSERT_TRUE(peer_.SendRaw(Concat({before, tested, after})));
        int total = static_cast<int>(before.size() + tested.size() + after.size());
        ASSERT_TRUE(ReceivedTotal(total));
        ASSERT_NE(Read(), nullptr);
        EXPECT_EQ(error_, 0);
        char* message = Read();
        if (c.accepted) {
            ASSERT_NE(message, nullptr) << c.size_field;
            EXPECT_EQ(error_, 0);
            EXPECT_EQ(AsBytes(message + 12, c.length - 12), MakeBody(c.length - 12, seq - 1));
            ASSERT_NE(Read(), nullptr) << "the message after it";
        } else {
            EXPECT_EQ(message, nullptr) << c.size_field;
            EXPECT_EQ(error_, READ_ERROR_STREAM);
            EXPECT_EQ(detail_, c.size_field);
            EXPECT_EQ(sock_.m_nRecvPosition, 0);
            EXPECT_EQ(sock_.m_nReadPosition, 0);
            EXPECT_EQ(Read(), nullptr) << "the message after it went too";
            EXPECT_EQ(error_, 0);
        }
    }
    // Reading goes on with the next bytes to arrive.
    received_ = 0;
    ASSERT_TRUE(peer_.SendFrame(0x23, MakeBody(4, 77), {.key = 200}));
    ASSERT_TRUE(ReceivedTotal(16));
    ASSERT_NE(Read(), nullptr);
    EXPECT_EQ(error_, 0);
}

TEST_F(CPSockTest, BadChecksumsAndRepeatedKeysAreReportedWithTheMessage) {
    Connect();
    struct Case {
        uint8_t key;
        bool bad_checksum;
        int error;
    } const cases[] = {
        {9, false, 0},
        {9, false, READ_ERROR_REPEATED_KEY},
        {10, true, READ_ERROR_CHECKSUM},
        {10, true, READ_ERROR_REPEATED_KEY},  // both: the repeated key wins
        {11, false, 0},
    };
    uint32_t seq = 0;
    for (const Case& c : cases) {
        FrameOptions options{.key = c.key};
        std::vector<uint8_t> good = peer_.Frame(0x30, MakeBody(12, ++seq), options);
        if (c.bad_checksum) options.checksum = static_cast<uint8_t>(good[2] + 1);
        received_ = 0;
        ASSERT_TRUE(peer_.SendFrame(0x30, MakeBody(12, seq), options));
        ASSERT_TRUE(ReceivedTotal(24));
        char* message = Read();
        ASSERT_NE(message, nullptr) << "key " << int{c.key};
        EXPECT_EQ(error_, c.error) << "key " << int{c.key};
        if (c.error != 0) {
            EXPECT_EQ(detail_, 24);
        }
        EXPECT_EQ(AsBytes(message + 12, 12), MakeBody(12, seq));
        EXPECT_EQ(sock_.m_sLastRecvKey, c.key);
    }
}

TEST_F(CPSockTest, AQuietConnectionExpectsThePeersGreeting) {
    ASSERT_NE(sock_.ConnectServerQuiet("127.0.0.1", kGamePort, 0, kGameMessage), 0u);
    ASSERT_TRUE(peer_.Accept());
    EXPECT_EQ(sock_.m_nPort, 0) << "the quiet connect remembers no port";
    EXPECT_EQ(sock_.m_bStarted, 0);
    std::vector<uint8_t> frame = peer_.Frame(0x40, MakeBody(4, 1));

    ASSERT_TRUE(peer_.SendRaw(std::vector<uint8_t>{0x11, 0xF3}));
    ASSERT_TRUE(ReceivedTotal(2));
    EXPECT_EQ(Read(), nullptr);
    EXPECT_EQ(error_, 0) << "half a greeting is waited for";
    ASSERT_TRUE(peer_.SendRaw(Concat({{0x11, 0x1F}, frame})));
    ASSERT_TRUE(ReceivedTotal(4 + 16));
    char* message = Read();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(error_, 0);
    EXPECT_EQ(sock_.m_bStarted, 1);

    // A wrong greeting consumes nothing and is reported at every read.
    sock_.CloseSocket();
    ASSERT_NE(sock_.ConnectServerQuiet("127.0.0.1", kGamePort, 0, kGameMessage), 0u);
    ASSERT_TRUE(peer_.Accept());
    received_ = 0;
    ASSERT_TRUE(peer_.SendRaw(Concat({{0xDE, 0xAD, 0xBE, 0xEF}, frame})));
    ASSERT_TRUE(ReceivedTotal(20));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Read(), nullptr);
        EXPECT_EQ(error_, READ_ERROR_STREAM);
        EXPECT_EQ(static_cast<uint32_t>(detail_), 0xEFBEADDEu);
        EXPECT_EQ(sock_.m_nReadPosition, 0);
    }
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(CPSockTest, UnreadBytesMoveToTheStartOnceTheReadPositionPassesThreeQuarters) {
    // 256-byte buffers: the three-quarter mark is 192. Twelve 16-byte messages end there; part of
    // the next message follows: less than a head, a head without the rest, up to the buffer's end.
    struct Case {
        size_t size;
        size_t partial;
    } const cases[] = {{20, 10}, {20, 14}, {100, 64}};
    for (const Case& c : cases) {
        sock_.CloseSocket();
        sock_.Init(256);
        received_ = 0;
        Connect();
        std::vector<uint8_t> first;
        uint8_t key = 0;
        for (uint32_t i = 0; i < 12; ++i) {
            std::vector<uint8_t> f = peer_.Frame(0x50, MakeBody(4, i), {.key = ++key});
            first.insert(first.end(), f.begin(), f.end());
        }
        std::vector<uint8_t> last = peer_.Frame(0x51, MakeBody(c.size - 12, 99), {.key = ++key});
        first.insert(first.end(), last.begin(), last.begin() + static_cast<long>(c.partial));
        ASSERT_TRUE(peer_.SendRaw(first));
        ASSERT_TRUE(ReceivedTotal(static_cast<int>(first.size())));
        for (uint32_t i = 0; i < 12; ++i) {
            char* message = Read();
            ASSERT_NE(message, nullptr) << i;
            EXPECT_EQ(AsBytes(message + 12, 4), MakeBody(4, i));
        }
        EXPECT_EQ(sock_.m_nReadPosition, 192);
        EXPECT_EQ(Read(), nullptr);
        EXPECT_EQ(error_, 0);
        EXPECT_EQ(sock_.m_nReadPosition, 0) << c.partial;
        EXPECT_EQ(sock_.m_nRecvPosition, static_cast<int>(c.partial)) << c.partial;

        ASSERT_TRUE(peer_.SendRaw(std::span(last).subspan(c.partial)));
        ASSERT_TRUE(ReceivedTotal(static_cast<int>(first.size() + last.size() - c.partial)));
        char* message = Read();
        ASSERT_NE(message, nullptr) << c.partial;
        EXPECT_EQ(error_, 0);
        EXPECT_EQ(AsBytes(message + 12, c.size - 12), MakeBody(c.size - 12, 99)) << c.partial;
        EXPECT_EQ(sock_.m_nRecvPosition, 0);
    }
}

TEST_F(CPSockTest, AFloodOfMessagesArrivesWholeAndInOrder) {
    // The application's loop: receive, take every message, receive again while the tail filled.
    std::vector<std::vector<uint8_t>> bodies;
    int errors = 0;
    auto_receive_ = false;
    recorder_.on_message = [&](const MessageRecorder::Message& m) {
        if (m.message != kGameMessage || m.Event() != FD_READ) return;
        int result;
        do {
            result = sock_.Receive();
            int error = 0;
            int detail = 0;
            while (char* message = sock_.ReadMessage(&error, &detail)) {
                MSG_Header head;
                std::memcpy(&head, message, sizeof(head));
                bodies.emplace_back(message + 12, message + head.Size);
                errors += error != 0;
            }
            errors += error != 0;
        } while (result == -1);
    };
    Connect();
    const size_t sizes[] = {12, 16, 100, 1000, 4000, 19996, 20000, 13, 19999, 4444, 65, 8000};
    constexpr uint32_t kCount = 1500;
    peer_.Run([&](ScriptedPeer& peer) {
        std::vector<uint8_t> batch;
        for (uint32_t i = 0; i < kCount; ++i) {
            size_t size = sizes[i % std::size(sizes)];
            std::vector<uint8_t> f =
                peer.Frame(0x60, MakeBody(size - 12, i), {.key = static_cast<uint8_t>(i)});
            batch.insert(batch.end(), f.begin(), f.end());
            if (batch.size() > 100000 || i + 1 == kCount) {
                ASSERT_TRUE(peer.SendRaw(batch));
                batch.clear();
            }
        }
    });
    ASSERT_TRUE(PumpMessagesUntil([&] { return bodies.size() >= kCount; }, 30000)) << bodies.size();
    peer_.Join();
    EXPECT_EQ(errors, 0);
    for (uint32_t i = 0; i < kCount; ++i) {
        size_t size = sizes[i % std::size(sizes)];
        ASSERT_EQ(bodies[i], MakeBody(size - 12, i)) << "message " << i;
    }
}

TEST_F(CPSockTest, TheUnsentRestOfAPartialSendGoesOutFirst) {
    peer_.SetReceiveBuffer(4096);
    Connect();
    int small = 4096;
    ASSERT_EQ(platform::net::setsockopt(sock_.m_Sock, platform::net::SOL_SOCKET, platform::net::SO_SNDBUF,
                                        reinterpret_cast<const char*>(&small), sizeof(small)),
              0);
    // Send until the connection can take no more and bytes stay queued.
    uint32_t count = 0;
    while (sock_.m_nSendPosition == 0 && count < 500) {
        std::vector<char> record = MakeRecord(4000, count++);
        int queued = sock_.m_nSendPosition - sock_.m_nSentPosition + 4000;
        int result = sock_.AddAndSend(record.data(), 4000);
        EXPECT_TRUE(result == queued || result == -1 || (result > 0 && result < queued)) << result;
    }
    ASSERT_GT(sock_.m_nSendPosition, 0) << "the send never backed up";
    std::vector<char> next = MakeRecord(4000, count++);
    sock_.AddAndSend(next.data(), 4000);

    std::vector<test_support::PeerFrame> frames;
    peer_.Run([&](ScriptedPeer& peer) {
        for (uint32_t i = 0; i < count; ++i) {
            std::optional<test_support::PeerFrame> frame = peer.ReadFrame();
            if (!frame) return;
            frames.push_back(*frame);
        }
    });
    EXPECT_TRUE(PumpMessagesUntil([&] { return sock_.SendMessage() == -3; })) << "the queue never emptied";
    peer_.Join();
    ASSERT_EQ(frames.size(), count) << peer_.last_error;
    for (uint32_t i = 0; i < count; ++i) {
        EXPECT_TRUE(frames[i].checksum_ok) << i;
        std::vector<char> record = MakeRecord(4000, i);
        ASSERT_EQ(frames[i].Body(), AsBytes(record.data() + 12, 4000 - 12)) << "message " << i;
    }
}

TEST_F(CPSockTest, AResetPeerClosesTheConnectionOnTheNextSend) {
    Connect();
    ASSERT_EQ(sock_.AddAndSend(MakeRecord(16, 1).data(), 16), 16);
    peer_.Reset();
    auto_receive_ = false;
    ASSERT_TRUE(PumpMessagesUntil([&] {
        auto events = recorder_.Events(kGameMessage);
        return std::find(events.begin(), events.end(), FD_CLOSE) != events.end();
    }));
    EXPECT_EQ(sock_.AddAndSend(MakeRecord(16, 2).data(), 16), -4);
    EXPECT_EQ(sock_.m_Sock, 0u);
    EXPECT_EQ(sock_.m_nSendPosition, 0);
    EXPECT_EQ(sock_.m_bStarted, 0);
    EXPECT_EQ(sock_.m_wLastSentKey, 0);
    EXPECT_EQ(sock_.m_sLastRecvKey, -1);
    EXPECT_EQ(sock_.SendMessage(), -1) << "no socket";
}

TEST_F(CPSockTest, SendingWithoutAnythingQueuedOrWithoutASocket) {
    EXPECT_EQ(sock_.AddAndSend(MakeRecord(16, 1).data(), 16), -1) << "no socket: refused and nothing sent";
    Connect();
    EXPECT_EQ(sock_.SendMessage(), -3);
    int added = -1;
    EXPECT_EQ(sock_.AddAndSend(MakeRecord(8, 1).data(), 8, 0, &added), -3) << "refused framing still sends";
    EXPECT_EQ(added, 0);
}

TEST_F(CPSockTest, BatchingQueuesOnlyOnTheGamePortWhileSwitchedOnAndLittleIsWaiting) {
    peer_.Redirect(kLoginPort);
    struct Case {
        int port;
        int batching;
        int queue_only;
        int already_queued;  // bytes framed before
        bool sent;
    } const cases[] = {
        {kGamePort, 1, 1, 0, false}, {kGamePort, 0, 1, 0, true},      {kGamePort, 1, 0, 0, true},
        {kLoginPort, 1, 1, 0, true}, {kGamePort, 1, 1, 18976, false}, {kGamePort, 1, 1, 18980, true},
    };
    const int saved = g_bSendBatching;
    uint32_t seq = 0;
    for (const Case& c : cases) {
        ASSERT_NE(sock_.ConnectServer("127.0.0.1", c.port, 0, kGameMessage), 0u);
        ASSERT_TRUE(peer_.Accept());
        ASSERT_TRUE(peer_.ExpectGreeting());
        g_bSendBatching = c.batching;
        if (c.already_queued > 0) {
            std::vector<char> before = MakeRecord(c.already_queued, ++seq);
            ASSERT_EQ(sock_.AddMessage(before.data(), c.already_queued), 1);
        }
        int added = 0;
        int result = sock_.AddAndSend(MakeRecord(16, ++seq).data(), 16, c.queue_only, &added);
        EXPECT_EQ(added, 1);
        if (c.sent) {
            EXPECT_EQ(result, c.already_queued + 16) << c.port << " " << c.batching << c.queue_only;
            EXPECT_EQ(sock_.m_nSendPosition, 0);
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(sock_.m_nSendPosition, c.already_queued + 16);
        }
    }
    g_bSendBatching = saved;
}

TEST_F(CPSockTest, ConnectFailuresAreShownAndLeaveNoSocket) {
    int open_before = platform::net::OpenSocketCount();
    // A port bound but not listening refuses.
    platform::net::SOCKET idle = platform::net::socket(platform::net::AF_INET, platform::net::SOCK_STREAM, 0);
    platform::net::SOCKADDR_IN a{platform::net::AF_INET, 0, platform::net::inet_addr("127.0.0.1"), {}};
    ASSERT_EQ(platform::net::bind(idle, &a, sizeof(a)), 0);
    int length = sizeof(a);
    ASSERT_EQ(platform::net::getsockname(idle, &a, &length), 0);
    test_support::RedirectPort(kLoginPort, platform::net::ntohs(a.sin_port));
    EXPECT_EQ(sock_.ConnectServer("127.0.0.1", kLoginPort, 0, kGameMessage), 0u);
    test_support::EndRedirect(kLoginPort);
    platform::net::closesocket(idle);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text, "connect error :10061 -1");
    EXPECT_EQ(boxes_.shown[0].caption, "ERROR");
    EXPECT_EQ(boxes_.shown[0].owner, nullptr);
    EXPECT_EQ(sock_.m_Sock, 0u);
    EXPECT_EQ(platform::net::OpenSocketCount(), open_before);

    // Quietly: the same failure without a box.
    test_support::RedirectPort(kLoginPort, platform::net::ntohs(a.sin_port));
    EXPECT_EQ(sock_.ConnectServerQuiet("127.0.0.1", kLoginPort, 0, kGameMessage), 0u);
    test_support::EndRedirect(kLoginPort);
    EXPECT_EQ(boxes_.shown.size(), 1u);
}

TEST_F(CPSockTest, BindRetriesMoveOnFromTheLastPortTriedInTheRun) {
    std::vector<uint16_t> tried;
    int fail_ports_below = 65536;
    platform::net::SetBindHook([&](uint16_t port) {
        tried.push_back(port);
        return port < fail_ports_below ? WSAEADDRINUSE : 0;
    });
    const int start = g_nBindRetry;

    EXPECT_EQ(sock_.ConnectServer("127.0.0.1", kGamePort, 0, kGameMessage), 0u);
    EXPECT_EQ(tried, (std::vector<uint16_t>{0, static_cast<uint16_t>(5000 + start + 10),
                                            static_cast<uint16_t>(5000 + start + 20)}));
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text, "bind error :10048");
    EXPECT_EQ(boxes_.shown[0].caption, "Error");
    EXPECT_EQ(g_nBindRetry, start + 20);

    // The next connect retries from there, and connects once a bind succeeds.
    tried.clear();
    const uint16_t next_port = static_cast<uint16_t>(5000 + start + 30);
    fail_ports_below = next_port;
    test_support::RedirectPort(next_port, 0);  // any free port stands in for it
    EXPECT_NE(sock_.ConnectServer("127.0.0.1", kGamePort, 0, kGameMessage), 0u);
    test_support::EndRedirect(next_port);
    platform::net::SetBindHook({});
    EXPECT_EQ(tried, (std::vector<uint16_t>{0, next_port}));
    ASSERT_TRUE(peer_.Accept());
    EXPECT_TRUE(peer_.ExpectGreeting());
}

TEST_F(CPSockTest, TextRecordsTravelUnframed) {
    Connect();
    EXPECT_EQ(sock_.SendText("hello", 5), 1);
    std::vector<uint8_t> raw;
    ASSERT_TRUE(peer_.ReadExact(9, raw));
    EXPECT_EQ(raw, (std::vector<uint8_t>{0x05, 0x00, 0x00, 0x28, 'h', 'e', 'l', 'l', 'o'}));
    std::string too_long(509, 'x');
    EXPECT_EQ(sock_.SendText(too_long.c_str(), 509), 0);
    EXPECT_EQ(sock_.m_nSendPosition, 0);
    EXPECT_EQ(peer_.PendingBytes(), 0u);

    const std::vector<uint8_t> record = {0x03, 0x00, 0x00, 0x28, 'a', 'b', 'c'};
    ASSERT_TRUE(peer_.SendRaw(std::span(record).first(5)));
    ASSERT_TRUE(ReceivedTotal(5));
    EXPECT_EQ(sock_.ReadTextRecord(), nullptr);
    ASSERT_TRUE(peer_.SendRaw(std::span(record).subspan(5)));
    ASSERT_TRUE(ReceivedTotal(7));
    char* text = sock_.ReadTextRecord();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(AsBytes(text, 7), record);
    EXPECT_EQ(sock_.m_nRecvPosition, 0);
}

TEST_F(CPSockTest, ListeningNotifiesTheGivenWindowOfConnections) {
    using namespace platform::net;
    SOCKET s = sock_.Listen(recorder_.Window(), inet_addr("127.0.0.1"), 0, kGameMessage);
    ASSERT_NE(s, 0u);
    SOCKADDR_IN bound{};
    int length = sizeof(bound);
    ASSERT_EQ(getsockname(s, &bound, &length), 0);
    SOCKET client = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(connect(client, &bound, sizeof(bound)), 0);
    MessageRecorder::Message m = recorder_.Next();
    EXPECT_EQ(m.Event(), FD_ACCEPT);
    EXPECT_EQ(m.wParam, s);
    closesocket(client);

    CPSock other;
    EXPECT_EQ(other.Listen(recorder_.Window(), inet_addr("127.0.0.1"), peer_.Port(), kGameMessage), 0u);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text, "Binding fail");
    EXPECT_EQ(boxes_.shown[0].caption, "ERROR");
    EXPECT_EQ(boxes_.shown[0].owner, recorder_.Window());
}

TEST_F(CPSockTest, BufferSizesSetTheMarks) {
    struct Case {
        int size;
        int quarter;
        int three_quarters;
    } const cases[] = {{131072, 32768, 98304}, {262144, 65536, 196608}, {1024, 256, 768}};
    EXPECT_EQ(sock_.m_nSendBufferSize, 131072);
    EXPECT_EQ(sock_.m_sLastRecvKey, -1);
    for (const Case& c : cases) {
        CPSock sized;
        sized.Init(c.size);
        EXPECT_EQ(sized.m_nRecvBufferSize, c.size);
        EXPECT_EQ(sized.m_nQuarterMark, c.quarter);
        EXPECT_EQ(sized.m_nThreeQuarterMark, c.three_quarters);
        // The buffers are the new size: the last byte of each is writable.
        sized.m_pSendBuffer[c.size - 1] = 1;
        sized.m_pRecvBuffer[c.size - 1] = 1;
        sized.m_nRecvPosition = 5;
        sized.Resize(c.size / 2);
        EXPECT_EQ(sized.m_nQuarterMark, c.quarter / 2);
        EXPECT_EQ(sized.m_nRecvPosition, 0);
        sized.FreeBuffers();
        EXPECT_EQ(sized.m_pSendBuffer, nullptr);
    }
}

TEST_F(CPSockTest, KeepAliveAndStartWinsock) {
    EXPECT_EQ(StartWinsock(), 1);
    EXPECT_EQ(sock_.SetKeepAlive(1), 0) << "no socket";
    Connect();
    EXPECT_EQ(sock_.SetKeepAlive(1), 1);
}

// Scrambling runs in stretches of words (short messages, one run of amounts, several runs); every
// size and key must read back as the peer reads it, with the checksum it expects.
TEST(MessageScrambling, EveryStretchOfWordsReadsBackAsThePeerReadsIt) {
    const test_support::ScrambleTable& table = test_support::TestScrambleTable();
    SetMessageScrambleTable(table.data());
    for (int size : {12, 16, 64, 68, 76, 100, 260, 1028, 1032, 2056, 19996}) {
        for (int key : {0, 7, 255}) {
            std::vector<uint8_t> plain(static_cast<size_t>(size));
            for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * 37 + key);
            std::vector<uint8_t> wire(plain.size());
            const uint8_t checksum =
                ScrambleMessage(plain.data(), wire.data(), size, static_cast<uint8_t>(key));
            const uint32_t head =
                static_cast<uint32_t>(size) | uint32_t{checksum} << 16 | uint32_t(key) << 24;
            std::memcpy(wire.data(), &head, 4);
            test_support::PeerFrame decoded = test_support::DecodeFrame(table, wire);
            EXPECT_TRUE(decoded.checksum_ok) << size << " " << key;
            ASSERT_EQ(decoded.plain.size(), plain.size());
            EXPECT_TRUE(std::equal(plain.begin() + 4, plain.end(), decoded.plain.begin() + 4))
                << size << " " << key;
            std::vector<uint8_t> back = wire;
            EXPECT_EQ(UnscrambleMessage(back.data(), size, static_cast<uint8_t>(key)), checksum) << size;
            EXPECT_TRUE(std::equal(plain.begin() + 4, plain.end(), back.begin() + 4)) << size << " " << key;
        }
    }
}

TEST(MessageScrambleTable, ComesFromTheDeploymentSettings) {
    test_support::TempProgramFolder folder;
    std::vector<uint8_t> expected(SCRAMBLE_TABLE_SIZE);
    std::string hex;
    for (int i = 0; i < SCRAMBLE_TABLE_SIZE; ++i) {
        expected[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 37 + 5);
        char digits[3];
        std::snprintf(digits, sizeof(digits), "%02x", expected[static_cast<size_t>(i)]);
        hex += digits;
    }
    folder.WriteText("deploy.ini", std::string(kMessageScrambleTableKey) + " = " + hex + "\n");
    ASSERT_TRUE(LoadDeploySettings());
    ASSERT_TRUE(LoadMessageScrambleTable());
    EXPECT_EQ(
        std::vector<uint8_t>(GetMessageScrambleTable(), GetMessageScrambleTable() + SCRAMBLE_TABLE_SIZE),
        expected);

    // A table that is short, not hex or missing is refused, the one in use stays, and the log says
    // why.
    const struct {
        std::string value;  // none: the key is not there
        const char* line;
    } refused[] = {
        {hex.substr(2), "message_scramble_table in deploy.ini holds 511 bytes, not 512\r\n"},
        {hex + "00", "message_scramble_table in deploy.ini holds 513 bytes, not 512\r\n"},
        {"zz" + hex.substr(2), "message_scramble_table in deploy.ini is not pairs of hex digits\r\n"},
        {hex.substr(1), "message_scramble_table in deploy.ini is not pairs of hex digits\r\n"},
        {"", "message_scramble_table is not set in deploy.ini\r\n"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.line);
        folder.WriteText("deploy.ini", c.value.empty()
                                           ? "other = 1\n"
                                           : std::string(kMessageScrambleTableKey) + " = " + c.value + "\n");
        ASSERT_TRUE(LoadDeploySettings());
        test_support::LogCapture log;
        EXPECT_FALSE(LoadMessageScrambleTable());
        EXPECT_EQ(log.Lines(), c.line);
        EXPECT_EQ(GetMessageScrambleTable()[511], expected[511]);
    }
}

// The deployment settings are read before the log opens; why they were not read is its first line.
TEST(DeploySettingsFile, AFileThatIsNotReadIsNamedInTheLog) {
    test_support::TempProgramFolder folder;
    const struct {
        const char* name;
        std::function<void()> make;
        std::string line;
    } cases[] = {
        {"missing", [] {}, "deploy.ini: missing\r\n"},
        {"too large",
         [&] { folder.WriteText("deploy.ini", std::string(platform::SettingsFile::kMaxBytes + 1, '#')); },
         "deploy.ini: 16777217 bytes, more than the 16777216 a settings file may have\r\n"},
        {"a folder", [&] { std::filesystem::create_directory(folder.Path() / "deploy.ini"); },
         "deploy.ini: unreadable\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder.Path() / "deploy.ini");
        c.make();
        EXPECT_FALSE(LoadDeploySettings());
        test_support::LogCapture log;
        EXPECT_EQ(log.Lines(), c.line);
    }
    DeploySettings().Clear();
}
