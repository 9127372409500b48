// The centre notice panel of a scene, as far as the application frame reaches it: the frame shows
// a notice on the current scene's panel. The control subsystem builds the rows, the repeat guard
// and the drawing on this class.
#pragma once

#include <cstdint>

#include "ui/spanel.h"

class SMessagePanel : public SPanel {
public:
    // A half-transparent black box of draw type 6 at the given place.
    SMessagePanel(int16_t x, int16_t y, int16_t w, int16_t h) : SPanel(0, x, y, w, h, 0x88000000, 6, 1, 0) {
        m_nKind = kControlKindMessagePanel;
    }

    // Shows a centred notice for the duration in milliseconds; the style and value come from the
    // server's notice messages, the frame passes 0 for both.
    // Arguments: text, style, value, duration.
    virtual void ShowNotice(const char*, int, int, int) {}
};
