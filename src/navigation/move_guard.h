// The watch over a planned walk of the own character: once a frame it notes whether the character
// still moves; after a long enough stand short of the point it walks to, it plans the walk to the
// final goal again from where the server last heard it, and once it stands at that point it stops
// watching. The in-game scene owns exactly one.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

class JFieldSceneAB;

class MoveGuard {
public:
    // A stand counts once it lasted this many frames and this long.
    static constexpr int32_t kStillFrames = 11;
    static constexpr int32_t kStillMs = 2000;

    explicit MoveGuard(JFieldSceneAB* pScene = nullptr) : m_pScene(pScene) {}
    virtual ~MoveGuard() = default;
    MoveGuard(const MoveGuard&) = delete;
    MoveGuard& operator=(const MoveGuard&) = delete;

    // Every field zero: not watching.
    void Init();
    // Once a frame with the frame time in ms, after the route navigator's step.
    virtual void Update(DWORD dwTime);
    // (active, from x, from z, goal x, goal z, step): watches the walk a plan started; the step is
    // not used and the still frames are left as they were.
    virtual void Start(int bActive, float fromX, float fromZ, float goalX, float goalZ, int nStep);

    JFieldSceneAB* m_pScene = nullptr;
    bool m_bActive = false;
    float m_fLastX = 0;
    float m_fLastZ = 0;
    float m_fGoalX = 0;
    float m_fGoalZ = 0;
    int32_t m_nStillTime = 0;
    int32_t m_nStillFrames = 0;
    DWORD m_dwLastTime = 0;
    int32_t m_nLastDelta = 0;
};
