// The watch over a move in progress as the in-game scene owns it. The navigation subsystem builds
// the watching behind these; Init keeps its three settings.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

class MoveGuard {
public:
    MoveGuard() = default;
    virtual ~MoveGuard() = default;
    MoveGuard(const MoveGuard&) = delete;
    MoveGuard& operator=(const MoveGuard&) = delete;

    void Init(int nState, int nStep, float fFactor) {
        m_nState = nState;
        m_nStep = nStep;
        m_fFactor = fFactor;
    }
    virtual void Update(DWORD /*dwTime*/) {}
    // (1, from x, from z, goal x, goal z, speed): starts watching a move.
    virtual void Start(int /*bStart*/, float /*fromX*/, float /*fromZ*/, float /*goalX*/, float /*goalZ*/,
                       int /*nSpeed*/) {}

    int32_t m_nState = 0;
    int32_t m_nStep = 0;
    float m_fFactor = 0;
};
