// A vehicle in one of a scene's ten slots, as far as the scene drives it each frame and binds
// characters to it. The world subsystem builds the vehicle behind these (routes, deck, drawing).
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

class JVehicle {
public:
    virtual ~JVehicle() = default;
    // The per-frame update with the game time, and the drawing pass; each returns 1.
    virtual int FrameMove(DWORD /*dwNow*/) { return 1; }
    virtual int Draw() { return 1; }
    // The deck height under (x, z) for a rider; -30000 off the deck. The world subsystem gives it
    // the vehicle's deck.
    virtual float FollowGround(float /*x*/, float /*z*/, int /*a*/, int /*b*/) { return -30000.0f; }

    // The deck's height under (x, z) (taken relative to the vehicle when bRelative is set), or
    // -30000 off the deck or, with bHoleTest, over a hole.
    virtual float GetDeckHeight(float /*x*/, float /*z*/, int /*bRelative*/, int /*bHoleTest*/) {
        return -30000.0f;
    }

    float m_fX = 0;
    float m_fHeight = 0;
    float m_fZ = 0;
    // Radians.
    float m_fYaw = 0;
    float m_fPitch = 0;
    float m_fRoll = 0;
    float m_fScale = 1.0f;
    // The deck's four corners (x, height, z) in vehicle space.
    float m_vDeck[4][3] = {};
    // 0..14 while the vehicle is bound; -1 free. Characters carry the key of the vehicle they stand
    // on (0 for none), so only keys above 0 take riders.
    int8_t m_cKey = -1;
};
