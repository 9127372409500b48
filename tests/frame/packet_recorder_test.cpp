// The message recorder and player: what a record file receives from the send path and the world's
// receive path (over a real loopback connection), and the player's step over a recording, which
// is outside input: broken records end the replay without reading past the recording.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/cpsock.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/msg_header.h"
#include "frame/packet_recorder.h"
#include "frame_fixture.h"
#include "platform/fs/path_resolver.h"
#include "support/loopback.h"
#include "support/scripted_peer.h"
#include "support/writers.h"
#include "ui/smessage_panel.h"
#include "ui/stext.h"

namespace frame_test {
namespace {

using test_support::PumpMessagesUntil;

// The notices a notice panel shows: its filled rows' texts, newest first, each with the duration of
// the newest notice.
std::vector<std::string> NoticesOn(const SMessagePanel& panel) {
    std::vector<std::string> out;
    for (int i = 0; i < kNoticeRowCount; ++i) {
        // A row time of 0 marks an empty row. Text and duration are joined into one string, as in
        // "End Replay|3000".
        if (panel.m_dwRowTimes[i] != 0)
            out.push_back(std::string(panel.m_pPlainRows[i]->GetText()) + "|" +
                          std::to_string(panel.m_nDuration));
    }
    return out;
}

// The default comparison covers type, sender and body, so whole lists can be compared, order
// included.
struct Delivered {
    int type;
    uint16_t sender;
    std::vector<uint8_t> body;
    bool operator==(const Delivered&) const = default;
};

// One record of a recording: its time, then a message of a head and `body`.
void AddRecord(test_support::ByteWriter& out, uint32_t offset, uint16_t type, uint16_t sender,
               const std::vector<uint8_t>& body) {
    // The size counts head and body but not the 4-byte time in front: a body of 4 bytes gives size
    // 16 and a record of 20 bytes. The writes must keep the field order of MSG_Header, as the
    // bytes are later copied back into that struct.
    out.U32(offset);
    out.U16(static_cast<uint16_t>(sizeof(MSG_Header) + body.size()));
    out.U8(0);
    out.U8(0);
    out.U16(sender);
    out.U16(type);
    out.U32(0);
    out.Bytes(body);
}

// The application with its scene manager in the world scene, whose messages are written down.
class RecorderFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        StartSceneManager();
        SwitchTo(kSceneField);
        app.m_pTimerManager->SetServerTime(kNow);
    }
    // The panel belongs to this fixture, so the scene's pointer to it is cleared before the scene
    // goes. The recorder state and OwnCharacterId are global and would carry over into the next
    // test.
    void TearDown() override {
        if (auto* scene = Current()) scene->m_pNoticePanel = nullptr;
        ClearPacketRecorder();
        OwnCharacterId = 0;
        AppFixture::TearDown();
    }
    // A new scene has neither this panel nor this handler, so both are attached after each switch.
    // A test that called SetCurrentState itself would record no deliveries.
    void SwitchTo(int state) {
        app.m_pObjectManager->SetCurrentState(state, 0, 0);
        test_support::RecordingScene* scene = Current();
        ASSERT_NE(scene, nullptr);
        scene->m_pNoticePanel = panel.get();
        scene->on_packet = [this](test_support::RecordingScene&, int type, char* msg) {
            MSG_Header head{};
            std::memcpy(&head, msg, sizeof(head));
            const auto* bytes = reinterpret_cast<const uint8_t*>(msg);
            delivered.push_back({type, head.SenderId, {bytes + sizeof(head), bytes + head.Size}});
            for (int i = head.Size; i < kMessageCopySize; ++i) ASSERT_EQ(msg[i], 0) << "byte " << i;
        };
    }
    // The timer takes over the advanced clock in Update, so both steps are needed.
    void MoveClock(uint32_t ms) {
        clock.Advance(ms);
        app.m_pTimerManager->Update();
    }
    // A record is due at start plus its offset. A start of 0 means that no replay runs.
    void StartReplay(const test_support::ByteWriter& recording, uint32_t start) {
        g_PacketRecorder.ReplayBuffer = recording.Data();
        g_PacketRecorder.nReplayPosition = 0;
        g_PacketRecorder.dwReplayStart = start;
    }

    static constexpr int kNow = 5000000;
    std::unique_ptr<SMessagePanel> panel = std::make_unique<SMessagePanel>(0, 0, 100, 20);
    std::vector<Delivered> delivered;
};

using PacketReplay = RecorderFixture;

TEST_F(PacketReplay, DueMessagesAreDispatchedInFileOrderAndTheEndIsAnnounced) {
    test_support::ByteWriter recording;
    AddRecord(recording, 0, 0x101, 5, {1, 2, 3, 4});
    AddRecord(recording, 500, 0x102, 6, {});
    AddRecord(recording, 1500, 0x103, 7, {9, 9, 9, 9, 9, 9, 9, 9});

    app.StepReplay();
    EXPECT_TRUE(delivered.empty()) << "no replay runs";

    // The records fall at kNow - 600, kNow - 100 and kNow + 900, so two are past and one is still
    // to come.
    StartReplay(recording, kNow - 600);
    EXPECT_TRUE(IsRecordingOrReplaying());
    app.StepReplay();
    EXPECT_EQ(delivered, (std::vector<Delivered>{{0x101, 5, {1, 2, 3, 4}}, {0x102, 6, {}}}));

    MoveClock(900);
    app.StepReplay();
    EXPECT_EQ(delivered.size(), 2u) << "a message whose time is now is not yet before now";
    EXPECT_TRUE(NoticesOn(*panel).empty());

    // The step before stood exactly at kNow + 900, the third record's time; one millisecond more
    // makes it due.
    MoveClock(1);
    app.StepReplay();
    ASSERT_EQ(delivered.size(), 3u);
    EXPECT_EQ(delivered[2], (Delivered{0x103, 7, {9, 9, 9, 9, 9, 9, 9, 9}}));
    EXPECT_EQ(NoticesOn(*panel), (std::vector<std::string>{"End Replay|3000"}));
    EXPECT_EQ(g_PacketRecorder.dwReplayStart, 0u);
    EXPECT_FALSE(IsRecordingOrReplaying());

    // Past the panel's repeat guard, so that a second announcement would show.
    MoveClock(1000);
    app.StepReplay();
    EXPECT_EQ(NoticesOn(*panel).size(), 1u) << "the end is announced once";
}

TEST_F(PacketReplay, BrokenRecordsEndTheReplayWithoutReadingPastTheRecording) {
    // The size written and the number of bytes that follow are chosen apart, so a record can claim
    // more than it holds.
    auto size_field = [](uint16_t size, size_t following) {
        test_support::ByteWriter out;
        out.U32(0);
        out.U16(size);
        out.Zeros(following);
        return out.Data();
    };
    struct Case {
        const char* name;
        // Follows one good record. size_field(12, 6) holds 8 of 12 head bytes and size_field(40,
        // 30) holds 32 of 40 message bytes. size_field(20004, 20002) is complete, so there only
        // the limit on the size can end the replay.
        std::vector<uint8_t> tail;
    } cases[] = {
        {"time cut short", {0, 0, 0}},
        {"head cut short", size_field(12, 6)},
        {"size below a head", size_field(8, 10)},
        {"size past the recording", size_field(40, 30)},
        {"size above the largest message", size_field(20004, 20002)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delivered.clear();
        // A fresh panel keeps the notice of the case before out of the check. The scene needs the
        // new pointer at once, as the assignment destroys the old panel.
        panel = std::make_unique<SMessagePanel>(0, 0, 100, 20);
        Current()->m_pNoticePanel = panel.get();
        test_support::ByteWriter recording;
        AddRecord(recording, 0, 0x201, 1, {7, 7, 7, 7});
        recording.Bytes(c.tail);
        StartReplay(recording, kNow - 10);
        app.StepReplay();
        EXPECT_EQ(delivered, (std::vector<Delivered>{{0x201, 1, {7, 7, 7, 7}}}));
        EXPECT_EQ(NoticesOn(*panel), (std::vector<std::string>{"End Replay|3000"}));
        EXPECT_FALSE(IsRecordingOrReplaying());
    }
}

TEST_F(PacketReplay, TheSkipSwitchLeavesOutTheOwnCharactersMessagesOfOneType) {
    OwnCharacterId = 77;
    test_support::ByteWriter recording;
    // The other two records each miss one condition: one has another sender, the other another
    // type. Only this one may be left out, and only with the switch on.
    AddRecord(recording, 0, kReplaySkipType, 77, {});
    AddRecord(recording, 0, kReplaySkipType, 78, {});
    AddRecord(recording, 0, 0x101, 77, {});
    struct Case {
        int32_t skip;
        std::vector<Delivered> delivered;
    } cases[] = {
        {0, {{kReplaySkipType, 77, {}}, {kReplaySkipType, 78, {}}, {0x101, 77, {}}}},
        {1, {{kReplaySkipType, 78, {}}, {0x101, 77, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skip);
        delivered.clear();
        g_PacketRecorder.bSkipOwnMessages = c.skip;
        StartReplay(recording, kNow - 10);
        app.StepReplay();
        EXPECT_EQ(delivered, c.delivered);
    }
}

// The application on a loopback connection to the scripted peer, with a record file open.
class PacketRecording : public RecorderFixture {
protected:
    // The file is opened after the greeting, so nothing of the connection's set-up can be in it.
    // With the start at kNow - 1000, a message sent at kNow gets the offset 1000.
    void SetUp() override {
        RecorderFixture::SetUp();
        SetMessageScrambleTable(test_support::TestScrambleTable().data());
        g_hSocketWindow = app.m_hWnd;
        peer.Redirect(kGameServerPort);
        app.m_pSock = new CPSock;
        app.m_pSock->Init(262144);
        ASSERT_EQ(app.ConnectGameServer("127.0.0.1"), 1);
        ASSERT_TRUE(peer.Accept()) << peer.last_error;
        ASSERT_TRUE(peer.ExpectGreeting()) << peer.last_error;
        g_PacketRecorder.pRecordFile = platform::fs::OpenFile(kRecordFile, "wb");
        ASSERT_NE(g_PacketRecorder.pRecordFile, nullptr);
        g_PacketRecorder.dwRecordStart = kNow - 1000;
    }
    void TearDown() override {
        if (app.m_pSock != nullptr) app.m_pSock->CloseSocket();
        g_hSocketWindow = nullptr;
        RecorderFixture::TearDown();
    }
    // The flag twin picks the second send function, which must return the same size and reach the
    // peer as well. The head's Size stays 0 here, so the size found in the file was filled in on
    // the send path.
    void Send(uint16_t type, std::vector<char> body, bool twin) {
        std::vector<char> msg(sizeof(MSG_Header), 0);
        MSG_Header head{};
        head.SenderId = 77;
        head.Type = type;
        std::memcpy(msg.data(), &head, sizeof(head));
        msg.insert(msg.end(), body.begin(), body.end());
        const int size = static_cast<int>(msg.size());
        EXPECT_EQ(twin ? app.SendPacketRecorded(msg.data(), size) : app.SendPacket(msg.data(), size), size);
        ASSERT_TRUE(peer.ReadFrame()) << peer.last_error;
    }
    // The trace is counted before the send, so the arrival cannot be missed.
    void Receive(uint16_t type, const std::vector<uint8_t>& body) {
        const size_t before = trace.size();
        ASSERT_TRUE(peer.SendFrame(type, body));
        ASSERT_TRUE(PumpMessagesUntil([&] { return trace.size() > before; }));
    }
    // To be called after the record file is closed, as bytes may sit in the stream's buffer until
    // then.
    std::vector<uint8_t> RecordFile() {
        std::ifstream in(folder.Path() / kRecordFile, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static constexpr const char* kRecordFile = "replay.bin";
    test_support::ScriptedPeer peer;
};

TEST_F(PacketRecording, SentMessagesAndTheWorldsReceivedOnesAreRecordedAsTheyCanBeReplayed) {
    EXPECT_TRUE(IsRecordingOrReplaying());
    Send(0x3011, {5, 0, 0, 0}, false);
    MoveClock(250);
    Receive(0x555, {1, 2, 3, 4, 5, 6, 7, 8});
    MoveClock(250);
    Send(0x3012, {}, true);
    // This message is delivered but must not be recorded; its record would make the file 20 bytes
    // longer.
    SwitchTo(kSceneSelChar);
    Receive(0x556, {4, 4, 4, 4});
    SwitchTo(kSceneField);

    platform::SendMessage(app.m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(g_PacketRecorder.pRecordFile, nullptr) << "closing the window closes the record file";
    EXPECT_FALSE(IsRecordingOrReplaying());

    test_support::ByteWriter expected;
    // The clock stood at kNow, kNow + 250 and kNow + 500, which counted from kNow - 1000 gives the
    // three offsets.
    AddRecord(expected, 1000, 0x3011, 77, {5, 0, 0, 0});
    AddRecord(expected, 1250, 0x555, 0, {1, 2, 3, 4, 5, 6, 7, 8});
    AddRecord(expected, 1500, 0x3012, 77, {});
    std::vector<uint8_t> file = RecordFile();
    ASSERT_EQ(file.size(), expected.Size()) << "the selection scene's message is not recorded";
    // The received message keeps the checksum and key byte it came with.
    constexpr size_t kReceivedHead = 4 + 16 + 4;
    // The first record takes 20 bytes and the second one's time 4 more, so the received head
    // starts at byte 24. Bytes 26 and 27 are taken from the expected data, which lets all the
    // others be compared exactly.
    for (size_t framing : {kReceivedHead + 2, kReceivedHead + 3}) file[framing] = expected.Data()[framing];
    EXPECT_EQ(file, expected.Data());

    // Receive has already filled this list. Starting 2000 back makes all three records due in one
    // step, as the last offset is 1500.
    delivered.clear();
    StartReplay(expected, static_cast<uint32_t>(GameTime()) - 2000);
    app.StepReplay();
    EXPECT_EQ(delivered,
              (std::vector<Delivered>{
                  {0x3011, 77, {5, 0, 0, 0}}, {0x555, 0, {1, 2, 3, 4, 5, 6, 7, 8}}, {0x3012, 77, {}}}));
}

}  // namespace
}  // namespace frame_test
