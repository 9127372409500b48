// The follow record of the in-game scene: which character the own character follows, how often its
// walk goal is re-aimed and how near it stops. Cleared, every field is 0.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

class JFieldSceneAB;
class JObject;

class FollowTarget {
public:
    explicit FollowTarget(JFieldSceneAB* pScene = nullptr) : m_pScene(pScene) {}
    virtual ~FollowTarget() = default;
    FollowTarget(const FollowTarget&) = delete;
    FollowTarget& operator=(const FollowTarget&) = delete;

    // With the flag set: follows with this interval (seconds) and stop distance, the object kept
    // when none is given; with the flag clear: clears the record.
    virtual void Set(JObject* pObject, int bFlag, float fInterval, float fDistance);
    // Clears the record when it follows exactly this object; the followed object (null while
    // not following) as it was before.
    virtual JObject* ClearIf(JObject* pObject);
    // Once per interval: the walk goal onto the followed object, a stop when it is near enough.
    virtual void Update(DWORD dwTime);
    void Clear();

    JFieldSceneAB* m_pScene = nullptr;
    JObject* m_pObject = nullptr;
    float m_fDistance = 0;
    float m_fInterval = 0;
    uint8_t m_bActive = 0;
    float m_fElapsed = 0;
    float m_fLastTime = 0;
};
