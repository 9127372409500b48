// One character in the world, as far as the application frame reads it. The world subsystem
// builds the character behind this.
#pragma once

#include <cstdint>

#include "platform/gfx/d3d9_types.h"

class JHuman {
public:
    virtual ~JHuman() = default;
    // The position on the ground plane.
    void GetPosition(float* pX, float* pZ) const {
        *pX = m_vPosition.x;
        *pZ = m_vPosition.z;
    }

    D3DVECTOR m_vPosition = {};
    // The motion state; 3 and 4 (moving) keep the facing when the camera turns.
    uint8_t m_byMotionState = 0;
    // Set when the character is made an actor of a cut-scene step.
    uint8_t m_bEventActive = 0;
};
