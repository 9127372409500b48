// The main menu and the escape key as a player meets them: the sample client enters the world
// against the scripted servers (SDL offscreen, GL on Mesa, loopback) with a layout that adds the
// first menu button, its pop-up holding the character item, the character window and the system
// window. A click on the button draws the pop-up, its item opens the character window; Escape
// pressed three times through the keyboard closes the window, draws the system window and closes
// it; Escape during a leave countdown stops it, and the window's close request then starts the quit
// countdown instead of ending the program.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "data/strdef_table.h"
#include "field/core/field_scene.h"
#include "support/gfx_devices.h"
#include "support/world_session.h"
#include "support/writers/field_interface_layouts.h"
#include "ui/scontrol_container.h"
#include "ui/smessage_panel.h"
#include "ui/stext.h"

namespace field_windows_test {
namespace {

using test_support::FieldControlKind;
using test_support::WorldSession;
namespace input = test_support::sdl_input;

// Plays one scripted session through a callback that Run calls again and again with the world and
// the current tick. A small state machine inside it sends one input, waits at least 300 ms, judges
// the result and only then sends the next, since a click or key takes effect in later frames.
// Findings go into locals outside the callback and are checked after Run returns. The helpers send
// input at a control's real screen position and read pixels or the notice text.
constexpr uint32_t kPopupColour = 0xFFE040E0;
constexpr uint32_t kCharacterColour = 0xFF40E0E0;
constexpr uint32_t kSystemColour = 0xFFE0E040;
// Used by all five added controls; the colour checks at the end hold only while this image leaves
// a control's own colour unchanged at its centre.
constexpr int32_t kWhiteImage = 5;

// Asks the control where it stands now instead of using the layout numbers, then presses and
// releases at one point. A 40 by 30 button is hit 20 right of and 15 below its corner.
void ClickCentre(SControl* pControl) {
    int x = 0, y = 0;
    pControl->GetAbsolutePosition(&x, &y);
    x += pControl->m_sW / 2;
    y += pControl->m_sH / 2;
    input::Move(x, y);
    input::Button(x, y, true);
    input::Button(x, y, false);
}

// The key is released as well, so that the next call is a new press and not a held key.
void PressEscape() {
    input::Key(SDL_SCANCODE_ESCAPE, true);
    input::Key(SDL_SCANCODE_ESCAPE, false);
}

// The colour drawn at the middle of the control in the picture; 0 outside it.
D3DCOLOR ColourAtCentre(const test_support::TargetImage& picture, SControl* pControl) {
    int x = 0, y = 0;
    pControl->GetAbsolutePosition(&x, &y);
    x += pControl->m_sW / 2;
    y += pControl->m_sH / 2;
    // A column past the right edge must be refused here: with width 800, x = 800 and y = 0 would
    // index the first pixel of the next row. A row past the bottom is caught by the size check
    // below.
    if (picture.width == 0 || x < 0 || y < 0 || x >= picture.width) return 0;
    const size_t i = static_cast<size_t>(y) * picture.width + x;
    // Alpha is forced to FF, so the expected colours have to be opaque, and a black pixel stays
    // different from the 0 that means outside.
    return i < picture.pixels.size() ? picture.pixels[i] | 0xFF000000 : 0;
}

// Adds to the sample layout instead of replacing it. The second number of an entry is its parent's
// id: item 4146 names the pop-up 4129, so it moves and hides with it.
std::vector<uint8_t> MenuLayout() {
    std::vector<test_support::FieldLayoutEntry> layout = test_support::SampleHudManifest();
    layout.push_back({4097, 8193, FieldControlKind::kButton, {250, 4, 40, 30}, 0xFF606060, kWhiteImage});
    layout.push_back({4129, 0, FieldControlKind::kPanel, {0, -120, 100, 110}, kPopupColour, kWhiteImage});
    layout.push_back({4146, 4129, FieldControlKind::kButton, {10, 10, 80, 20}, 0xFF606060, kWhiteImage});
    layout.push_back({8449, 0, FieldControlKind::kPanel, {0, 0, 300, 400}, kCharacterColour, kWhiteImage});
    layout.push_back({12801, 0, FieldControlKind::kPanel, {0, 0, 300, 300}, kSystemColour, kWhiteImage});
    return test_support::FieldLayoutFile(layout);
}

// Gives an empty text when the panel or its first plain row is missing, so the caller gets a
// failed comparison and not a null access.
std::string Notice(JFieldScene& world) {
    SMessagePanel* panel = world.m_pNoticePanel;
    return panel != nullptr && panel->m_pPlainRows[0] != nullptr ? panel->m_pPlainRows[0]->GetText() : "";
}

TEST(EscapeSession, TheMenuOpensTheCharacterWindowAndEscapeWalksTheWindowsAndAsksBeforeQuitting) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    // The layout has to be in place before Run enters the world.
    session.Folder().Write("UI/FieldScene6.bin", MenuLayout());
    // Each later phase is named after the input already sent: kPopup judges the click made in
    // kSettle, kFirstEscape the first key press, and so on.
    enum {
        kSettle,
        kPopup,
        kCharacter,
        kFirstEscape,
        kSecondEscape,
        kThirdEscape,
        kCountdown,
        kClosed
    } phase = kSettle;
    DWORD since = 0;
    std::string failure;
    D3DCOLOR popup_drawn = 0, system_drawn = 0;
    bool character_opened = false, character_closed = false, system_closed = false;
    bool countdown_stopped = false, guard_set = false, quit_countdown = false;
    std::string stop_notice;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        // Zero means that the first call has not come yet; the clock starts there and again at
        // each change of phase.
        if (since == 0) since = now;
        // The unsigned difference survives a wrap of the tick counter: from 0xFFFFFFF0 to 0x10 it
        // is 32.
        const auto elapsed = static_cast<int32_t>(now - since);
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        // Looked up on each call and possibly null early on. Only kSettle checks for that; later
        // phases may use the pointers because they are reached through its check.
        SControl* popup = world.ControlById(4129);
        SControl* character = world.ControlById(8449);
        SControl* system = world.ControlById(12801);
        switch (phase) {
            case kSettle: {
                // Gives up after 60 seconds. `failure` stays empty then, so the timeout shows in
                // `entered` or in the recorded values, still false and 0.
                if (elapsed < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled)
                    return elapsed < 60000;
                SControl* button = world.ControlById(4097);
                if (button == nullptr || popup == nullptr || character == nullptr || system == nullptr) {
                    failure = "the layout's menu, character or system window is missing";
                    return false;
                }
                if (world.m_pControlContainer != nullptr) world.m_pControlContainer->SetFocus(nullptr);
                ClickCentre(button);
                next(kPopup);
                return true;
            }
            case kPopup:
                if (elapsed < 300) return true;
                if (popup->m_bVisible == 0) {
                    failure = "the click did not open the pop-up";
                    return false;
                }
                // The picture has to be taken before the item is clicked, because that click is
                // expected to hide the pop-up.
                popup_drawn = ColourAtCentre(test_support::DrawInterfaceNow(world), popup);
                ClickCentre(world.ControlById(4146));
                next(kCharacter);
                return true;
            case kCharacter:
                if (elapsed < 300) return true;
                character_opened = character->m_bVisible != 0 && popup->m_bVisible == 0;
                PressEscape();
                next(kFirstEscape);
                return true;
            case kFirstEscape:
                if (elapsed < 300) return true;
                character_closed = character->m_bVisible == 0;
                PressEscape();
                next(kSecondEscape);
                return true;
            case kSecondEscape:
                if (elapsed < 300) return true;
                // If the window did not open, `system_drawn` stays 0 and fails its check at the
                // end, while the sequence still goes on.
                if (system->m_bVisible != 0)
                    system_drawn = ColourAtCentre(test_support::DrawInterfaceNow(world), system);
                PressEscape();
                next(kThirdEscape);
                return true;
            case kThirdEscape:
                if (elapsed < 300) return true;
                system_closed = system->m_bVisible == 0;
                // The player asked to leave: the countdown runs, then Escape stops it.
                world.m_nExitKind = 0;
                // A start time other than 0 is a running countdown. The kind is 0 here, so the 2
                // expected in kClosed can only come from the close request.
                world.m_dwExitCountdownStart = now;
                PressEscape();
                next(kCountdown);
                return true;
            case kCountdown:
                if (elapsed < 300) return true;
                countdown_stopped = world.m_dwExitCountdownStart == 0;
                guard_set = g_bConfirmClose != 0;
                stop_notice = Notice(world);
                {
                    // The same event SDL delivers when the user closes the last window.
                    SDL_Event quit{};
                    quit.type = SDL_QUIT;
                    SDL_PushEvent(&quit);
                }
                next(kClosed);
                return true;
            case kClosed:
                if (elapsed < 300) return true;
                quit_countdown = world.m_dwExitCountdownStart != 0 && world.m_nExitKind == 2;
                // The countdown and the global guard are cleared, so that neither outlasts this
                // check.
                world.m_dwExitCountdownStart = 0;
                g_bConfirmClose = 0;
                return false;
        }
        return false;
    });
    // These two come first and stop the test, as the recorded values mean little if the sequence
    // broke off.
    ASSERT_TRUE(entered);
    ASSERT_EQ(failure, "");
    EXPECT_EQ(popup_drawn, kPopupColour) << "the pop-up is drawn";
    EXPECT_TRUE(character_opened) << "its item opened the character window and hid the pop-up";
    EXPECT_TRUE(character_closed) << "the first Escape";
    EXPECT_EQ(system_drawn, kSystemColour) << "the second Escape draws the system window";
    EXPECT_TRUE(system_closed) << "the third Escape";
    EXPECT_TRUE(countdown_stopped);
    EXPECT_TRUE(guard_set);
    EXPECT_EQ(stop_notice, StrDef(886));
    EXPECT_TRUE(quit_countdown) << "the close asked through the quit countdown";
}

}  // namespace
}  // namespace field_windows_test
