// A deposit as a player makes it: the sample client enters the world against the scripted servers
// (SDL offscreen, GL on Mesa, loopback); with the storage window shown the player clicks the
// deposit button, the amount dialog is drawn, "1500" is typed through SDL text input and Enter sends
// the money transfer. The server's question then gets its answer from the message box's first
// button.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "field/core/field_scene.h"
#include "field/windows/control_events.h"
#include "support/gfx_devices.h"
#include "support/world_session.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/smessage_box.h"

namespace field_windows_test {
namespace {

using test_support::WorldSession;
namespace input = test_support::sdl_input;

// Goes through SDL input rather than calling the handler, so hit testing and event routing are
// covered too. The pointer is moved first, then pressed and released on the same spot, half the
// control's size in from its absolute corner.
void ClickCentre(SControl* pControl) {
    int x = 0, y = 0;
    pControl->GetAbsolutePosition(&x, &y);
    x += pControl->m_sW / 2;
    y += pControl->m_sH / 2;
    input::Move(x, y);
    input::Button(x, y, true);
    input::Button(x, y, false);
}

// Returns the first frame of the type, or null. The pointer refers into the caller's vector, which
// must stay alive and unchanged while it is used.
const test_support::PeerFrame* Find(const std::vector<test_support::PeerFrame>& frames, uint16_t wType) {
    for (const test_support::PeerFrame& frame : frames) {
        if (frame.type == wType) return &frame;
    }
    return nullptr;
}

// Reads a field at a byte offset counted from the start of the frame, header included. A frame too
// short for the field yields zero instead of a read past its end, and memcpy avoids any alignment
// demand.
template <typename T>
T At(const test_support::PeerFrame& frame, size_t offset) {
    T value{};
    if (offset + sizeof(T) <= frame.plain.size()) std::memcpy(&value, frame.plain.data() + offset, sizeof(T));
    return value;
}

TEST(AmountDialogSession, ADepositTypedIntoTheDialogReachesTheServerAndTheQuestionIsAnswered) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    // Must be set before Run, so that the player enters holding more than the 1500 deposited
    // later.
    session.record.money = 5000;
    enum { kSettle, kOpened, kTyped, kSent, kAsked, kDone } phase = kSettle;
    DWORD since = 0;
    // The callback returns bool, where the ASSERT macros cannot be used, so it notes the reason
    // here and the test checks it after Run.
    std::string failure;
    test_support::TargetImage before, after;
    int dialog_pixels = 0;
    // Run calls this repeatedly with the current time; true keeps the session going and false ends
    // it. Each phase does its step once, then next() restarts the clock from which the following
    // phase measures its wait.
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        const auto elapsed = static_cast<int32_t>(now - since);
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        switch (phase) {
            case kSettle: {
                // Needs both 2500 ms and a rendered own character; while either is missing it
                // waits on, giving up after 60000 ms.
                if (elapsed < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled)
                    return elapsed < 60000;
                SControl* deposit = world.ControlById(29592);
                if (world.m_pWnd9217 == nullptr || deposit == nullptr || world.m_pAmountDlg == nullptr) {
                    failure = "no storage window, deposit button or amount dialog";
                    return false;
                }
                world.m_pWnd9217->Show(1);
                // Taken with the storage window already shown but before the click, so that pixels
                // changing inside the dialog's area come from the dialog.
                before = test_support::DrawInterfaceNow(world);
                ClickCentre(deposit);
                next(kOpened);
                return true;
            }
            case kOpened:
                // The waits between steps give the client time to take in the input before its
                // effect is examined.
                if (elapsed < 300) return true;
                if (world.m_pAmountDlg->m_bVisible == 0 || world.m_AmountDialog.nPurpose != 29592) {
                    failure = "the click did not open the dialog";
                    return false;
                }
                after = test_support::DrawInterfaceNow(world);
                dialog_pixels = test_support::ChangedPixelsInside(before, after, world.m_pAmountDlg);
                input::TypeText("1500");
                next(kTyped);
                return true;
            case kTyped:
                if (elapsed < 300) return true;
                input::Key(SDL_SCANCODE_RETURN, true);
                input::Key(SDL_SCANCODE_RETURN, false);
                next(kSent);
                return true;
            case kSent:
                if (elapsed < 600) return true;
                // The server's question: a confirmation without a skill.
                session.SendToClient(0x303C, std::vector<uint8_t>(4, 0));
                next(kAsked);
                return true;
            case kAsked:
                if (world.m_pMessageBox == nullptr || world.m_pMessageBox->m_pYesButton == nullptr) {
                    failure = "no message box";
                    return false;
                }
                // Polls for up to 5000 ms until the box is visible with the question's purpose;
                // another box would not count.
                if (world.m_pMessageBox->m_bVisible == 0 || world.MessageBoxPurpose() != 12348) {
                    if (elapsed < 5000) return true;
                    failure = "the server's question opened no box";
                    return false;
                }
                if (elapsed < 300) return true;
                ClickCentre(world.m_pMessageBox->m_pYesButton);
                next(kDone);
                return true;
            case kDone:
                // Keeps the session alive for 600 ms more so that the answer can reach the server.
                return elapsed < 600;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "state " << session.final_state;
    ASSERT_EQ(failure, "");
    EXPECT_GT(dialog_pixels, 100) << "the dialog was drawn";

    const std::vector<test_support::PeerFrame> received = session.Received();
    const test_support::PeerFrame* transfer = Find(received, 0x3C59);
    ASSERT_NE(transfer, nullptr) << "the server got no money transfer";
    EXPECT_EQ(transfer->size, 24);
    // The body follows a 12-byte header: account 2, the player's storage, then a positive 64-bit
    // amount for a deposit.
    EXPECT_EQ(At<int32_t>(*transfer, 12), 2);
    EXPECT_EQ(At<int64_t>(*transfer, 16), 1500);
    const test_support::PeerFrame* answer = Find(received, 0x303C);
    ASSERT_NE(answer, nullptr) << "the server got no answer";
    EXPECT_EQ(answer->size, 16);
    // The answer uses the question's own type 0x303C; the value 1 stands for the first button.
    EXPECT_EQ(At<int32_t>(*answer, 12), 1);
}

}  // namespace
}  // namespace field_windows_test
