// A game server that streams moves and chat lines faster than the client takes them, in the sample
// client (real start-up and main loop, SDL offscreen window, GL on Mesa) against the scripted
// servers on loopback: frames keep coming while the stream lasts, each of them showing lines taken
// since the one before, and the player's close request is taken in the middle of it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "field/core/field_scene.h"
#include "field/messages/chat_messages.h"
#include "support/sdl_input.h"
#include "support/world_session.h"
#include "support/writers/world_message_writers.h"
#include "world/jhuman.h"

namespace field_messages_test {
namespace {

using test_support::WorldSession;

constexpr uint16_t kSpeaker = 7;
// Lines (each with a move before it) the stream holds at most: far more than the client takes
// while the frames below are drawn, so the stream still runs when the close comes.
constexpr int kStreamLines = 60000;
// Frames drawn while the stream runs before the player closes the window.
constexpr int kFramesInStream = 12;

test_support::FrameOptions From(uint16_t id) {
    test_support::FrameOptions options;
    options.sender_id = id;
    return options;
}

// The number of a stream line ("line 123"), -1 for any other text.
int LineNumber(const char* text) {
    return std::strncmp(text, "line ", 5) == 0 ? std::atoi(text + 5) : -1;
}

TEST(MessageFloodSession, AStreamOfMovesAndChatLinesLeavesFramesBetweenAndTheCloseIsTaken) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);

    std::atomic<int> lines_sent{0};
    std::atomic<bool> stop{false};
    std::thread stream;
    auto start_stream = [&](float x, float z) {
        stream = std::thread([&session, &lines_sent, &stop, x, z] {
            for (int n = 0; n < kStreamLines && !stop.load(); ++n) {
                // Enough queued ahead to keep the connection full, without piling up without end.
                while (session.Game().Unsent() > 2000 && !stop.load())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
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
                std::snprintf(say.szText, sizeof(say.szText), "line %d", n);
                const auto* bytes = reinterpret_cast<const uint8_t*>(&say);
                session.SendToClient(kMsgChatMessage, {bytes + sizeof(MSG_Header), bytes + sizeof(say)},
                                     From(kSpeaker));
                lines_sent.store(n + 1);
            }
        });
    };

    enum { kSettle, kSpawn, kStream, kClosing } phase = kSettle;
    DWORD since = 0;
    std::string failure;
    int last_line = -1;
    int frames_in_stream = 0;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        const auto elapsed = static_cast<int32_t>(now - since);
        switch (phase) {
            case kSettle: {
                if (world.m_pMyHuman == nullptr || !world.m_bRenderEnabled)
                    return true;  // the session gives up on its own, generous bound
                test_support::SpawnFields speaker;
                speaker.id = kSpeaker;
                speaker.name = "Seven";
                speaker.items[0] = 11;
                session.SpawnBesideOwn(*world.m_pMyHuman, speaker);
                phase = kSpawn;
                since = now;
                return true;
            }
            case kSpawn: {
                JHuman* seven = world.FindHumanById(kSpeaker);
                if (seven == nullptr) {
                    if (elapsed > 60000) failure = "player 7 never came into view";
                    return elapsed <= 60000;
                }
                start_stream(seven->m_fX, seven->m_fZ);
                phase = kStream;
                return true;
            }
            case kStream: {
                if (lines_sent.load() >= kStreamLines) {
                    failure = "the stream ended before " + std::to_string(kFramesInStream) +
                              " frames came while it ran (" + std::to_string(frames_in_stream) + " came)";
                    return false;
                }
                JHuman* seven = world.FindHumanById(kSpeaker);
                const int line = seven != nullptr ? LineNumber(seven->m_BalloonLines[0].GetText()) : -1;
                // A frame counts once it shows a line taken from the stream since the last one.
                if (line > last_line) {
                    last_line = line;
                    ++frames_in_stream;
                }
                if (frames_in_stream < kFramesInStream) return true;
                test_support::sdl_input::Quit();
                phase = kClosing;
                return true;
            }
            case kClosing:
                // The window closes on the player's request alone.
                return true;
        }
        return false;
    });
    const int lines_at_end = lines_sent.load();
    stop = true;
    if (stream.joinable()) stream.join();
    ASSERT_TRUE(entered) << "state " << session.final_state;
    EXPECT_EQ(failure, "");
    EXPECT_EQ(phase, kClosing);
    EXPECT_GE(frames_in_stream, kFramesInStream);
    EXPECT_LT(lines_at_end, kStreamLines) << "the close was taken only once the stream had ended";
}

}  // namespace
}  // namespace field_messages_test
