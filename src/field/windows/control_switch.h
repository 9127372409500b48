// One control switched on and off as a whole: enabled and shown, or disabled and hidden.
#pragma once

class SControl;

class ControlSwitch {
public:
    // Keeps the control and hides it at once (a null control is kept as none).
    void Hold(SControl* pControl);
    // Enables and shows (flag set), or disables and hides, the kept control.
    void SetControlActive(int bActive);

    SControl* m_pControl = nullptr;
};
