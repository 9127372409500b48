// The help topics window's toggle: shown it is the active window, hidden it no longer is, and the
// accelerator command reaches it as the main menu entry does.
#include <gtest/gtest.h>

#include "message_box_purposes_fixture.h"
#include "ui/scontrol_container.h"

namespace control_events_test {
namespace {

class HelpTopicsToggleTest : public PurposeTest {};

TEST_F(HelpTopicsToggleTest, TheToggleShowsTheWindowAsTheActiveOneAndHidesIt) {
    EXPECT_EQ(s->ToggleHelpTopicsWindow(), 1) << "no window built";
    SPanel* window = Window(22576, false);
    EXPECT_EQ(s->ToggleHelpTopicsWindow(), 1);
    EXPECT_TRUE(window->m_bVisible);
    EXPECT_EQ(s->m_pControlContainer->m_pActiveWindow, window);
    s->ToggleHelpTopicsWindow();
    EXPECT_FALSE(window->m_bVisible);
    EXPECT_EQ(s->m_pControlContainer->m_pActiveWindow, nullptr);
    s->OnCommand(32787);
    EXPECT_TRUE(window->m_bVisible) << "the accelerator command";
}

}  // namespace
}  // namespace control_events_test
