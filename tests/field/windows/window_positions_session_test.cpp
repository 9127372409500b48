// Window positions kept in the sample client's real files: the program folder holds a
// "UI\UIPos.bin" that places the status window at (300, 200); the client's real loop (SDL
// offscreen, GL on Mesa) enters the world against the scripted servers and draws the window there;
// moved to (400, 250) and the world left, the file then holds the new place.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "field/core/field_scene.h"
#include "field/windows/interface_files.h"
#include "support/gfx_devices.h"
#include "support/world_session.h"
#include "ui/scontrol.h"

namespace field_windows_test {
namespace {

using test_support::WorldSession;

constexpr int kStatusWindow = 8498;

// A point counts as drawn when the two images differ there. The index uses the width of the first
// image, so both must have the same size; an index past the end of either gives false.
bool DrawnAt(const test_support::TargetImage& with, const test_support::TargetImage& without, int x, int y) {
    const size_t at = static_cast<size_t>(y) * with.width + x;
    return at < with.pixels.size() && at < without.pixels.size() && with.pixels[at] != without.pixels[at];
}

TEST(WindowPositionsSession, AWindowStandsWhereTheFileSaysAndItsNewPlaceIsSavedOnLeaving) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    // Starting from the scene's own record leaves the other fields at their usual values, so only
    // the place of window 8498 differs.
    UIPosRecord record = SceneStartWindowPositions();
    record.nWnd8498[0] = 300;
    record.nWnd8498[1] = 200;
    session.Folder().Write("UI/UIPos.bin",
                           std::span(reinterpret_cast<const uint8_t*>(&record), sizeof(record)));

    // kSettle checks the loaded place and moves the window, kMoved reads the new place back, and
    // kDone lets the loop run a little longer before the world is left.
    enum { kSettle, kMoved, kDone } phase = kSettle;
    DWORD since = 0;
    std::string failure;
    int loaded_x = -1, loaded_y = -1, dragged_x = -1, dragged_y = -1;
    // Both flags start at the failing value, so a run that never reaches the drawing check cannot
    // pass.
    bool drawn_there = false, drawn_at_default = true;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        const auto elapsed = static_cast<int32_t>(now - since);
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        SControl* status = world.ControlById(kStatusWindow);
        switch (phase) {
            case kSettle: {
                if (elapsed < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled)
                    return elapsed < 60000;
                if (status == nullptr) {
                    failure = "no status window";
                    return false;
                }
                // The place is taken before the move below, so it is the one that came from the
                // file.
                loaded_x = status->m_sX;
                loaded_y = status->m_sY;
                status->Show(1);
                // Drawing once with the window and once without it singles out its own pixels,
                // whatever lies behind. It is shown again afterwards for the rest of the run.
                const test_support::TargetImage with = test_support::DrawInterfaceNow(world);
                status->Show(0);
                const test_support::TargetImage without = test_support::DrawInterfaceNow(world);
                status->Show(1);
                // The probe is the middle of the top edge, 8 pixels down. For a window 250 wide
                // that is (425, 208) at the stored place and (126, 15) at the default place (1,
                // 7).
                drawn_there = DrawnAt(with, without, 300 + status->m_sW / 2, 200 + 8);
                drawn_at_default = DrawnAt(with, without, 1 + status->m_sW / 2, 7 + 8);
                // The window is moved to (400, 250), where a drag would leave it.
                status->SetPosition(400, 250);
                next(kMoved);
                return true;
            }
            case kMoved:
                // The loop runs on for 200 ms first, so a position put back by a later frame would
                // show in these readings.
                if (elapsed < 200) return true;
                dragged_x = status->m_sX;
                dragged_y = status->m_sY;
                next(kDone);
                return true;
            case kDone:
                return elapsed < 200;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "state " << session.final_state;
    ASSERT_EQ(failure, "");
    EXPECT_EQ(loaded_x, 300);
    EXPECT_EQ(loaded_y, 200);
    EXPECT_TRUE(drawn_there);
    EXPECT_FALSE(drawn_at_default);
    EXPECT_EQ(dragged_x, 400);
    EXPECT_EQ(dragged_y, 250);

    // Read only after Run has returned, because the positions are saved as the world is left.
    const std::string saved = session.Folder().ReadText("UI/UIPos.bin");
    // The size is asserted before the copy, which reads a whole record from the string.
    ASSERT_EQ(saved.size(), sizeof(UIPosRecord));
    UIPosRecord written{};
    std::memcpy(&written, saved.data(), sizeof(written));
    EXPECT_EQ(written.nWnd8498[0], 400);
    EXPECT_EQ(written.nWnd8498[1], 250);
}

}  // namespace
}  // namespace field_windows_test
