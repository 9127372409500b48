// The desktop's display mode, as the client measures it before it opens its window.
#pragma once

namespace platform {

struct DesktopDisplayMode {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;
    int refresh_rate = 0;  // Hz; 0 when the display does not say
};

// The mode of the first display. False when no display can be reached (the mode is then zeros).
bool QueryDesktopDisplayMode(DesktopDisplayMode* mode);

}  // namespace platform
