// The login screen's layout of the scene tests and the login fuzz target: the form with its two
// edit boxes and buttons, the logo, and the server, group and channel panels with their lists.
#pragma once

#include <cstdint>
#include <vector>

namespace test_support {

// "UI\LoginScene<edition>.bin". On a 1024 x 768 screen the scene lays the server panel (200 x 200)
// out at (412, 424), the group panel and the channel panel (200 x 90 each) at (412, 294) and
// (412, 384).
std::vector<uint8_t> SmallLoginLayout();

}  // namespace test_support
