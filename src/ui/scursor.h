// The software mouse cursor of a scene's control tree, as far as the container and the application
// frame use it: its position (the input translation moves it), its visibility and its mode. Seam:
// the cursor's images, animation and drawing come with the cursor control itself.
#pragma once

#include "ui/scontrol.h"

class SCursor : public SControl {
public:
    SCursor() : SControl(0, 0, 32, 32) { m_nKind = kControlKindCursor; }
    virtual void SetMode(int nMode) { m_nMode = nMode; }

    int m_nMode = 0;
};

// The process-wide cursor: the cursor of the newest scene's container; only that container
// dispatches the mouse.
extern SCursor* g_pCursor;
