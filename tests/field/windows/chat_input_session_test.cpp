// Typing in the sample client's chat as a player does: the client's real loop (SDL offscreen, GL on
// Mesa) enters the world against the scripted servers; the player clicks into the open chat input,
// types "hello" through SDL text input and presses Enter. The game server receives the chat line
// and the balloon over the own character is drawn; Tab in the empty input then chooses the whisper.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "field/core/field_scene.h"
#include "field/messages/chat_messages.h"
#include "field/windows/chat_input.h"
#include "support/gfx_devices.h"
#include "support/world_session.h"
#include "ui/scontrol_container.h"
#include "ui/seditable_text.h"
#include "world/jhuman.h"

namespace field_windows_test {
namespace {

using test_support::WorldSession;
namespace input = test_support::sdl_input;

void ClickCentre(SControl* pControl) {
    int x = 0, y = 0;
    pControl->GetAbsolutePosition(&x, &y);
    x += pControl->m_sW / 2;
    y += pControl->m_sH / 2;
    input::Move(x, y);
    input::Button(x, y, true);
    input::Button(x, y, false);
}

TEST(ChatInputSession, ALineTypedIntoTheChatReachesTheServerAndStandsOverTheCharacter) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    // The player shows chat balloons.
    ASSERT_TRUE(session.SetOption("ChatBalloon", 1));
    enum { kSettle, kFocused, kTyped, kBalloon, kTab, kTabbed, kDone } phase = kSettle;
    DWORD since = 0;
    std::string failure;
    test_support::TargetImage before, after;
    float balloon_x = 0, balloon_y = 0;
    int balloon_w = 0, balloon_h = 0;
    std::string balloon, tab_input;
    int tab_mode = -1;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        const auto elapsed = static_cast<int32_t>(now - since);
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        auto* field = dynamic_cast<SEditableText*>(world.m_pChatInput);
        switch (phase) {
            case kSettle:
                if (elapsed < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled)
                    return elapsed < 60000;
                if (field == nullptr || world.m_pChatInputBar == nullptr) {
                    failure = "no chat input";
                    return false;
                }
                // The box stands open, as Enter opens it; the player clicks into it.
                world.m_pChatInputBar->Show(1);
                before = test_support::DrawInterfaceNow(world);
                ClickCentre(field);
                next(kFocused);
                return true;
            case kFocused:
                if (elapsed < 300) return true;
                if (world.m_pControlContainer->m_pFocus != field) {
                    failure = "the click did not focus the input";
                    return false;
                }
                input::TypeText("hello");
                next(kTyped);
                return true;
            case kTyped:
                if (elapsed < 300) return true;
                input::Press(SDL_SCANCODE_RETURN);
                next(kBalloon);
                return true;
            case kBalloon: {
                if (elapsed < 600) return true;
                JHuman* own = world.m_pMyHuman;
                balloon = own->m_BalloonLines[0].GetText();
                balloon_x = own->m_BalloonLines[0].m_BackgroundSprite.fX;
                balloon_y = own->m_BalloonLines[0].m_BackgroundSprite.fY;
                balloon_w = own->m_sBalloonWidth;
                balloon_h = own->m_sBalloonHeight;
                after = test_support::DrawInterfaceNow(world);
                // Tab in the empty input chooses the whisper.
                world.m_pChatInputBar->Show(1);
                ClickCentre(field);
                next(kTab);
                return true;
            }
            case kTab:
                if (elapsed < 300) return true;
                field->SetText("");
                input::Press(SDL_SCANCODE_TAB);
                next(kTabbed);
                return true;
            case kTabbed:
                if (elapsed < 300) return true;
                tab_mode = world.m_nChatMode;
                tab_input = field->GetText();
                next(kDone);
                return false;
            case kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "state " << session.final_state;
    ASSERT_EQ(failure, "");

    const MSG_ChatMessage* line = nullptr;
    std::vector<test_support::PeerFrame> received = session.Received();
    for (const test_support::PeerFrame& frame : received) {
        if (frame.type == kMsgChatMessage && frame.plain.size() == sizeof(MSG_ChatMessage))
            line = reinterpret_cast<const MSG_ChatMessage*>(frame.plain.data());
    }
    ASSERT_NE(line, nullptr) << "the server got no chat line";
    EXPECT_EQ(line->byMode, 0);
    EXPECT_EQ(line->dwColor, 0xFFFFFFFFu);
    EXPECT_EQ(std::string(line->szName, strnlen(line->szName, 16)), session.record.name.substr(0, 16));
    EXPECT_EQ(std::string(line->szText, strnlen(line->szText, 128)), "hello");

    EXPECT_EQ(balloon, "hello");
    // The balloon's text drawn: its box changed from the frame before the line.
    ASSERT_FALSE(before.pixels.empty());
    ASSERT_EQ(before.pixels.size(), after.pixels.size());
    const int width = before.width;
    const int height = static_cast<int>(before.pixels.size()) / width;
    int changed = 0;
    for (int y = static_cast<int>(balloon_y); y < static_cast<int>(balloon_y) + balloon_h && y < height;
         ++y) {
        for (int x = static_cast<int>(balloon_x) - balloon_w / 2;
             x < static_cast<int>(balloon_x) + balloon_w && x < width; ++x) {
            if (x < 0 || y < 0) continue;
            const D3DCOLOR a = before.pixels[static_cast<size_t>(y) * width + x];
            const D3DCOLOR b = after.pixels[static_cast<size_t>(y) * width + x];
            int distance = 0;
            for (int shift : {0, 8, 16})
                distance +=
                    std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
            if (distance > 90) ++changed;
        }
    }
    EXPECT_GT(changed, 20) << "the balloon's box at (" << balloon_x << ", " << balloon_y << ")";

    EXPECT_EQ(tab_mode, 1);
    EXPECT_EQ(tab_input, "/");
}

}  // namespace
}  // namespace field_windows_test
