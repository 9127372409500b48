// Chat in the sample client as a player meets it: the client's real start-up and main loop (SDL
// offscreen window, GL on Mesa) enter the world against the scripted servers; the game server then
// brings player 7 into view and sends a line it says, a whisper and a chat-room line. The chat list
// holds the rows and draws them over the chat window, the balloon stands over player 7, the friend
// window opens with the messenger sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/fmod_manager.h"
#include "field/core/field_scene.h"
#include "field/messages/chat_messages.h"
#include "field/messages/friend_messages.h"
#include "support/gfx_devices.h"
#include "support/world_session.h"
#include "support/writers/sound_writers.h"
#include "support/writers/world_message_writers.h"
#include "ui/slist_box.h"
#include "ui/text_rows.h"
#include "world/jhuman.h"

namespace field_messages_test {
namespace {

using test_support::WorldSession;

// Runs one scenario in a live client: a callback given to the session's Run steps through phases,
// sends messages once their preconditions hold and copies what the client shows into a local
// record. The expectations are checked after Run has returned, from that copy. Each phase times
// itself from the moment it was entered, and the callback ends the run by returning false, with a
// failure text if a wait ran out. The messages must keep their order, since the first two rows and
// the final balloon are expected in the order sent.
constexpr uint16_t kSpeaker = 7;

// Gives the bytes after the header, because SendToClient takes the message type and the sender
// separately.
template <typename T>
std::vector<uint8_t> Body(const T& record) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    return {bytes + sizeof(MSG_Header), bytes + sizeof(T)};
}

// The speaker's id travels in the header and not in the record, so chat lines need these options
// to be tied to player 7.
test_support::FrameOptions From(uint16_t id) {
    test_support::FrameOptions options;
    options.sender_id = id;
    return options;
}

// Pixels of the list's box in the interface as drawn now that stand out from the chat window's
// colour (the box's most common one, its background), and all the box's pixels.
struct Marks {
    // Stays -1 when no frame could be drawn, which fails the later check for more than 20 marked
    // pixels.
    int marked = -1;
    int total = 0;
};
// Works in two passes: the first counts the colours in the box to find the background, the second
// counts the pixels far from it. Both clip the box to the right and bottom edges of the frame.
Marks MarkedPixels(JFieldScene& world, SControl* pList) {
    const test_support::TargetImage frame = test_support::DrawInterfaceNow(world);
    Marks marks;
    if (frame.width == 0) return marks;
    marks.marked = 0;
    const int height = static_cast<int>(frame.pixels.size()) / frame.width;
    int x0 = 0, y0 = 0;
    pList->GetAbsolutePosition(&x0, &y0);
    const auto channel = [](D3DCOLOR c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
    std::map<D3DCOLOR, int> counts;
    for (int y = y0; y < y0 + pList->m_sH && y < height; ++y)
        for (int x = x0; x < x0 + pList->m_sW && x < frame.width; ++x)
            ++counts[frame.pixels[static_cast<size_t>(y) * frame.width + x] & 0xFFFFFF];
    // With no pixels counted, max_element would return the end iterator and reading its colour
    // would be undefined.
    if (counts.empty()) return marks;
    const D3DCOLOR window = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                                return a.second < b.second;
                            })->first;
    for (int y = y0; y < y0 + pList->m_sH && y < height; ++y) {
        for (int x = x0; x < x0 + pList->m_sW && x < frame.width; ++x) {
            const D3DCOLOR c = frame.pixels[static_cast<size_t>(y) * frame.width + x];
            int distance = 0;
            for (int shift : {0, 8, 16}) distance += std::abs(channel(c, shift) - channel(window, shift));
            // The distance sums the three channel differences, 765 at most. Against a background
            // of (20, 20, 20), a pixel of (80, 80, 80) scores 180 and counts, while (60, 60, 60)
            // scores 120 and does not.
            if (distance > 150) ++marks.marked;
            ++marks.total;
        }
    }
    return marks;
}

TEST(ChatSession, LinesWhispersAndRoomLinesFromTheServerShowInTheSampleClient) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    ASSERT_TRUE(session.SetOption("PopupMsg", 1));
    // Entries 2 and 113 share one sound file, so the check further down tells them apart by index
    // 113. The list has to be in place before Run starts the client.
    session.Folder().Write("Sound/soundlist.bin",
                           test_support::SoundListFile({{1, "Sound\\Click.wav", 20.0f},
                                                        {2, "Sound\\Chime.wav", 30.0f},
                                                        {113, "Sound\\Chime.wav", 30.0f}}));

    enum { kSettle, kSpawn, kLines, kDrawn, kDone } phase = kSettle;
    DWORD since = 0;
    std::string failure;
    struct Seen {
        std::vector<std::string> heads, texts;
        std::string balloon, room_line;
        int friend_window = -1;
        int messenger_sounds = -1;
        Marks marks;
    } seen;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        // The unsigned subtraction stays right when the tick counter wraps round.
        const auto elapsed = static_cast<int32_t>(now - since);
        // Restarts the clock with each change of phase, so every wait has its own limit. The
        // parameter is auto because the enum has no name.
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        auto* chat = dynamic_cast<SListBox*>(world.ControlById(kChatList));
        SControl* friends = world.ControlById(kFriendWindow);
        switch (phase) {
            case kSettle: {
                if (elapsed < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled)
                    return true;  // the session gives up on its own, generous bound
                if (chat == nullptr || friends == nullptr) {
                    failure = "the sample interface lacks the chat list or the friend window";
                    return false;
                }
                // Hidden first, so that finding the window visible later means it was opened after
                // this point.
                friends->Show(0);
                test_support::SpawnFields speaker;
                speaker.id = kSpeaker;
                speaker.name = "Seven";
                speaker.items[0] = 11;
                session.SpawnBesideOwn(*world.m_pMyHuman, speaker);
                next(kSpawn);
                return true;
            }
            case kSpawn: {
                // The lines wait until player 7 is in view, because a mode 0 line from an unseen
                // speaker is dropped.
                if (world.FindHumanById(kSpeaker) == nullptr) {
                    // Past 20 seconds the failure text is set and the return value turns false,
                    // which ends the run.
                    if (elapsed > 20000) failure = "player 7 never came into view";
                    return elapsed <= 20000;
                }
                MSG_ChatMessage say{};
                say.byMode = 0;
                say.dwColor = ChatModeColour(0);
                std::strcpy(say.szName, "Seven");
                std::strcpy(say.szText, "hello there");
                session.SendToClient(kMsgChatMessage, Body(say), From(kSpeaker));
                // Copies the first line and changes mode, colour and text. Sent second, it becomes
                // row 1 and replaces the first line's balloon.
                MSG_ChatMessage whisper = say;
                whisper.byMode = kChatModeWhisper;
                whisper.dwColor = ChatModeColour(kChatModeWhisper);
                std::strcpy(whisper.szText, "psst");
                session.SendToClient(kMsgChatMessage, Body(whisper), From(kSpeaker));
                MSG_ChatRoomLine room{};
                std::strcpy(room.szName, "Seven");
                std::strcpy(room.szText, "room line");
                room.cRoom = 0;
                session.SendToClient(kMsgChatLine, Body(room));
                next(kLines);
                return true;
            }
            case kLines:
                // Waits for both effects, as the rows come from the chat lines and the window from
                // the room line sent after them.
                if (chat->m_sCount < 2 || friends->m_bVisible == 0) {
                    if (elapsed > 20000) failure = "the lines never arrived";
                    return elapsed <= 20000;
                }
                next(kDrawn);
                return true;
            case kDrawn: {
                // A few frames later the rows have been drawn.
                if (elapsed < 500) return true;
                for (int i = 0; i < chat->m_sCount; ++i) {
                    auto* row = dynamic_cast<SListBoxChatItem*>(chat->m_pRows[i]);
                    if (row == nullptr) continue;
                    seen.heads.push_back(row->GetText());
                    seen.texts.push_back(row->m_pMessage->GetText());
                }
                seen.balloon = world.FindHumanById(kSpeaker)->m_BalloonLines[0].GetText();
                // If the list or its row is missing, room_line stays empty and the comparison at
                // the end reports it.
                if (auto* room = dynamic_cast<SListBox*>(world.ControlById(kChatRoomListFirst));
                    room != nullptr && room->m_sCount > 0) {
                    if (auto* row = dynamic_cast<SListBoxChatItem*>(room->m_pRows[0]))
                        seen.room_line = row->m_pMessage->GetText();
                }
                seen.friend_window = friends->m_bVisible;
                if (g_pFModManager != nullptr) {
                    // Goes from -1 to 0 once a sound manager exists, so a failure tells "no sound
                    // system" from "sound not played".
                    seen.messenger_sounds = 0;
                    for (const FModFlatSlot& slot : g_pFModManager->m_FlatSlots)
                        seen.messenger_sounds += slot.nSoundIndex == 113 ? 1 : 0;
                }
                seen.marks = MarkedPixels(world, chat);
                next(kDone);
                return false;
            }
            case kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "state " << session.final_state;
    ASSERT_EQ(failure, "");
    // Guards the indexing below; heads and texts are filled in pairs, so one size check covers
    // both.
    ASSERT_GE(seen.texts.size(), 2u);
    EXPECT_EQ(seen.texts[0], "hello there");
    EXPECT_EQ(seen.texts[1], "psst");
    // The head puts the speaker before the receiver with a colon between them, so searching for
    // "Seven:" avoids depending on the own character's name.
    EXPECT_NE(seen.heads[1].find("Seven:"), std::string::npos) << seen.heads[1];
    EXPECT_EQ(seen.balloon, "psst") << "the whisper's text is the last balloon";
    EXPECT_EQ(seen.room_line, "room line");
    EXPECT_EQ(seen.friend_window, 1);
    EXPECT_GE(seen.messenger_sounds, 1);
    EXPECT_GT(seen.marks.marked, 20) << "the rows' text drawn over the chat window";
    EXPECT_LT(seen.marks.marked, seen.marks.total / 2) << "the window itself around the text";
}

}  // namespace
}  // namespace field_messages_test
