// The follow record of the in-game scene: which object the own character follows, how often and
// how near. The in-game windows build the following behind these; the record starts cleared.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

class JObject;

class FollowTarget {
public:
    FollowTarget() = default;
    virtual ~FollowTarget() = default;
    FollowTarget(const FollowTarget&) = delete;
    FollowTarget& operator=(const FollowTarget&) = delete;

    // (object, flag, interval, distance); no object with flag 0 stops following.
    virtual void Set(JObject* /*pObject*/, int /*bFlag*/, DWORD /*dwInterval*/, float /*fDistance*/) {}
    // Stops following when the followed object is this one.
    virtual void ClearIf(JObject* /*pObject*/) {}
    virtual void Update(DWORD /*dwTime*/) {}

    JObject* m_pObject = nullptr;
    int32_t m_bActive = 0;
    DWORD m_dwInterval = 0;
    DWORD m_dwLastTime = 0;
    float m_fDistance = 0;
};

// The navigation-guide state of the world map's region picker: one value, cleared.
struct NaviGuideState {
    int32_t nValue = 0;
};
