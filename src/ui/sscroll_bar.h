// The scroll bar as far as the control container reaches it: while a scroll bar holds the capture,
// the container hands it every mouse message but the left button's release. Seam: the scroll bar
// control itself (its track, thumb, arrows and events) replaces this declaration.
#pragma once

#include "ui/scontrol.h"

class SScrollBar : public SControl {
public:
    using SControl::SControl;
    // Moves the thumb with the mouse while the bar holds the capture.
    virtual void DragThumb(int /*nMessage*/, int /*wParam*/, int /*x*/, int /*y*/) {}
};
