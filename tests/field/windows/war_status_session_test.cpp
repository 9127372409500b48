// The two-choice window as a player meets it: the sample client enters the world against the
// scripted servers (SDL offscreen, GL on Mesa, loopback); the server opens window kind 39, the
// window 28870 shows, and a click on its first button answers the server with the choice, the
// close notice and a progress refresh, in that order.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "field/core/field_scene.h"
#include "support/world_session.h"
#include "support/writers/field_interface_layouts.h"
#include "ui/scontrol.h"

namespace field_windows_test {
namespace {

using test_support::FieldControlKind;
using test_support::WorldSession;
namespace input = test_support::sdl_input;

constexpr int32_t kWhiteImage = 5;

// The sample's interface with the two-choice window and its three buttons.
std::vector<uint8_t> ChoiceLayout() {
    // The window is added to the sample's own controls because the file written from this list
    // stands for the whole interface, and the scene still has to come up with everything else in
    // it.
    std::vector<test_support::FieldLayoutEntry> layout = test_support::SampleHudManifest();
    layout.push_back({28870, 0, FieldControlKind::kPanel, {0, 0, 240, 100}, 0xFF304060, kWhiteImage});
    // Steps of 75 put the buttons at x 10, 85 and 160. Each is 60 wide, so gaps of 15 remain and
    // the last ends at 220, inside the 240 of the panel.
    for (int k = 0; k < 3; ++k)
        layout.push_back({28871 + k,
                          28870,
                          FieldControlKind::kButton,
                          {10 + 75 * k, 60, 60, 24},
                          0xFF606060,
                          kWhiteImage});
    return test_support::FieldLayoutFile(layout);
}

std::vector<uint8_t> Int32Body(int32_t value) {
    std::vector<uint8_t> body(4);
    std::memcpy(body.data(), &value, 4);
    return body;
}

TEST(WarStatusSession, TheServersTwoChoiceWindowAnswersWithTheClickedChoice) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    // The layout has to be in the folder before Run, since the client reads its interface while it
    // enters the world.
    session.Folder().Write("UI/FieldScene6.bin", ChoiceLayout());
    enum { kSettle, kOpened, kClicked } phase = kSettle;
    DWORD since = 0;
    std::string failure;
    bool shown = false, hidden = false;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        const auto elapsed = static_cast<int32_t>(now - since);
        // Each phase restarts the clock, so the limits below count from the start of their own
        // phase.
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        SControl* window = world.ControlById(28870);
        switch (phase) {
            case kSettle:
                // The scene gets at least 2500 ms and must have its player and rendering; after 60
                // seconds the callback returns false and ends the run with `shown` still false,
                // which fails the test.
                if (elapsed < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled)
                    return elapsed < 60000;
                // Both controls are checked here because the later phases use their pointers
                // without another test.
                if (window == nullptr || world.ControlById(28871) == nullptr) {
                    failure = "the layout has no window 28870";
                    return false;
                }
                session.SendToClient(0x3010, Int32Body(39));
                next(kOpened);
                return true;
            case kOpened: {
                if (window->m_bVisible == 0) return elapsed < 5000;
                shown = true;
                SControl* button = world.ControlById(28871);
                int x = 0, y = 0;
                // The mouse needs screen coordinates, while the button is laid out inside its
                // panel. Half the size is added to hit the middle: 30 right and 12 down for a 60
                // by 24 button.
                button->GetAbsolutePosition(&x, &y);
                input::Click(x + button->m_sW / 2, y + button->m_sH / 2);
                next(kClicked);
                return true;
            }
            case kClicked:
                // Read again on every pass, so the last reading counts. The 800 ms also give the
                // answers time to reach the server.
                hidden = window->m_bVisible == 0;
                return elapsed < 800;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "state " << session.final_state;
    ASSERT_EQ(failure, "");
    EXPECT_TRUE(shown) << "window kind 39 did not show 28870";
    EXPECT_TRUE(hidden);

    std::vector<uint16_t> order;
    std::vector<std::vector<uint8_t>> bodies;
    // Other traffic of the session is skipped. A repeated frame of these three types would
    // lengthen the list and fail the comparison.
    for (const test_support::PeerFrame& frame : session.Received()) {
        if (frame.type != 0x2035 && frame.type != 0x3048 && frame.type != 0x3C7C) continue;
        order.push_back(frame.type);
        bodies.push_back(frame.Body());
    }
    ASSERT_EQ(order, (std::vector<uint16_t>{0x2035, 0x3048, 0x3C7C}));
    EXPECT_EQ(bodies[0], Int32Body(1));
    EXPECT_EQ(bodies[1], Int32Body(39));
    EXPECT_EQ(bodies[2], Int32Body(1));
}

}  // namespace
}  // namespace field_windows_test
