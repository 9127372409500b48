// The login scene with a player's hand on the mouse, for the tests that run the client's window
// from the login scene on: through SDL's event queue it clicks the server row once the list is
// there, double-clicks the channel group once it is listed, then the first channel.
#pragma once

#include <functional>

#include "scene/login_scene.h"

namespace test_support {

class LoginPlayer : public JLoginScene {
public:
    int FrameMove(DWORD dwTime) override;

    int step = 0;
    // Told before the clicks of steps 0 and 2 (the servers are asked to listen then).
    std::function<void(int)> on_step;
    // The populations the channel list showed when the player chose (channel row 0's).
    int listed_population = -9999;

private:
    // On the first row of the list.
    static void Click(SListBox* list, bool double_click);
};

}  // namespace test_support
