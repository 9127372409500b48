// The world scene's request-box manager (`CMSGBox`), as far as the scene base opens a box with it:
// three request boxes that can be open at once, each a window of the scene's control tree. The
// request-box work builds the manager behind this.
#pragma once

#include "platform/win/win_types.h"

class SControl;

inline constexpr int kRequestBoxCount = 3;
// The information box the system notice opens.
inline constexpr int kRequestInformation = 18;

class CMSGBox {
public:
    virtual ~CMSGBox() = default;

    // Opens a box for a request of this type with its two values and button layout; the index of
    // the box (0..2), or -1 when none was opened.
    int ShowRequest(int nType, int nA, int nB, int nLayout);

    // Counts down the open boxes' timed requests, given the game time.
    void UpdateCountdowns(DWORD dwTime);

    // A control of the boxes (their buttons and the manager's own controls); 1 when taken.
    virtual int OnControlEvent(int nControlId, int nEventCode);

    // The box windows; null where the layout has none.
    SControl* m_pBox[kRequestBoxCount] = {};
};
