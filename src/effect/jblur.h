// The full-screen blur as the application frame brackets the world with it. The effect subsystem
// builds the capture, the glow passes and the trail behind these calls.
#pragma once

#include <cstdint>

class JBlur {
public:
    virtual ~JBlur() = default;
    virtual int Init() { return 1; }
    // Non-zero when the render target was switched to the capture texture.
    virtual int BeginCapture() { return 0; }
    virtual void EndCapture() {}
    virtual void BeginCapture2() {}
    virtual void UpdateColour() {}
    virtual void Render() {}
    // Switches a running blur off (entering the world starts without it).
    virtual void Disable() {}

    // The capture switch and the second switch the blur option sets.
    int32_t m_bGlow = 0;
    int32_t m_bSimpleGlow = 0;
};

// Null until the loading thread creates it.
extern JBlur* g_pBlur;
