// A server that streams moves and chat lines faster than the client takes them, in the sample
// client (real start-up and main loop, SDL offscreen window, GL on Mesa) against the scripted
// servers: frames keep coming while the stream lasts, each showing newer lines, and the client
// closes when asked in the middle of it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "field/core/field_scene.h"
#include "field/messages/chat_messages.h"
#include "support/world_session.h"
#include "support/writers/world_message_writers.h"
#include "world/jhuman.h"

namespace field_messages_test {
namespace {

using test_support::WorldSession;

constexpr uint16_t kSpeaker = 7;
// Far more than the frames below need with the stream still running.
constexpr int kStreamCap = 100000;
constexpr int kFramesInStream = 15;

test_support::FrameOptions From(uint16_t id) {
    test_support::FrameOptions options;
    options.sender_id = id;
    return options;
}

TEST(MessageFloodSession, AStreamOfMovesAndChatLinesLeavesFramesBetweenAndTheCloseIsTaken) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);

    std::atomic<int> sent{0};
    std::atomic<bool> stop{false};
    std::thread stream;
    auto start_stream = [&](float x, float z) {
        stream = std::thread([&session, &sent, &stop, x, z] {
            for (int n = 0; n < kStreamCap && !stop.load(); n += 2) {
                // Enough queued to keep the connection full, without piling up without end.
                while (session.Game().Unsent() > 2000 && !stop.load()) std::this_thread::yield();
                test_support::ObjectMoveFields move;
                move.id = kSpeaker;
                move.x = x + static_cast<float>(n % 8) * 0.25f;
                move.z = z;
                const std::vector<uint8_t> moved = test_support::ObjectMoveMessage(move);
                session.SendToClient(test_support::world_type::kObjectMove, {moved.begin() + 12, moved.end()},
                                     From(kSpeaker));
                MSG_ChatMessage say{};
                say.dwColor = ChatModeColour(0);
                std::strcpy(say.szName, "Seven");
                std::snprintf(say.szText, sizeof(say.szText), "line %d", n / 2);
                const auto* bytes = reinterpret_cast<const uint8_t*>(&say);
                session.SendToClient(kMsgChatMessage, {bytes + sizeof(MSG_Header), bytes + sizeof(say)},
                                     From(kSpeaker));
                sent.store(n + 2);
            }
        });
    };

    enum { kSettle, kSpawn, kStream } phase = kSettle;
    DWORD since = 0;
    std::string failure, last_line;
    int frames_in_stream = 0;
    int sent_at_close = 0;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        const auto elapsed = static_cast<int32_t>(now - since);
        switch (phase) {
            case kSettle: {
                if (elapsed < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled)
                    return elapsed < 60000;
                test_support::SpawnFields speaker;
                speaker.id = kSpeaker;
                speaker.name = "Seven";
                speaker.items[0] = 11;
                speaker.x = world.m_pMyHuman->m_fX + 2;
                speaker.z = world.m_pMyHuman->m_fZ + 2;
                const std::vector<uint8_t> spawn = test_support::SpawnObjectMessage(speaker);
                session.SendToClient(0x3049, {spawn.begin() + 12, spawn.end()}, From(kSpeaker));
                phase = kSpawn;
                since = now;
                return true;
            }
            case kSpawn: {
                JHuman* seven = world.FindHumanById(kSpeaker);
                if (seven == nullptr) {
                    if (elapsed > 20000) failure = "player 7 never came into view";
                    return elapsed <= 20000;
                }
                start_stream(seven->m_fX, seven->m_fZ);
                phase = kStream;
                return true;
            }
            case kStream: {
                if (sent.load() >= kStreamCap) {
                    failure = "the stream ended before the frames came";
                    return false;
                }
                JHuman* seven = world.FindHumanById(kSpeaker);
                const std::string line = seven != nullptr ? seven->m_BalloonLines[0].GetText() : "";
                // A frame counts once it shows lines taken from the stream since the last one.
                if (line.starts_with("line ") && line != last_line) ++frames_in_stream;
                last_line = line;
                if (frames_in_stream < kFramesInStream) return true;
                sent_at_close = sent.load();
                return false;
            }
        }
        return false;
    });
    stop = true;
    if (stream.joinable()) stream.join();
    ASSERT_TRUE(entered) << "state " << session.final_state;
    EXPECT_EQ(failure, "");
    EXPECT_GE(frames_in_stream, kFramesInStream);
    EXPECT_GT(sent_at_close, 0);
    EXPECT_LT(sent_at_close, kStreamCap) << "the close was asked for while the stream went on";
}

}  // namespace
}  // namespace field_messages_test
