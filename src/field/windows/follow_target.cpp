// Following another character: the walk goal is re-aimed at it once per interval, and the own
// character stops once it is within the stop distance.
#include "field/windows/follow_target.h"

#include <cmath>

#include "field/core/field_scene_ab.h"
#include "world/jhuman.h"

// Holds one follow order and turns it into writes on the scene's walk goal and path fields. Set
// and ClearIf change the record; Update, given the clock in milliseconds, adds up seconds and acts
// when the interval is used up. The followed object is a plain pointer, so the record must be
// cleared before that object is destroyed.
void FollowTarget::Clear() {
    m_pObject = nullptr;
    m_fDistance = 0;
    m_fInterval = 0;
    m_bActive = 0;
    m_fElapsed = 0;
    m_fLastTime = 0;
}

void FollowTarget::Set(JObject* pObject, int bFlag, float fInterval, float fDistance) {
    if (bFlag == 0) {
        Clear();
        return;
    }
    m_fInterval = fInterval;
    m_fDistance = fDistance;
    m_bActive = 1;
    m_fElapsed = 0;
    if (pObject != nullptr) m_pObject = pObject;
}

JObject* FollowTarget::ClearIf(JObject* pObject) {
    if (m_bActive == 0) return nullptr;
    JObject* followed = m_pObject;
    if (followed == pObject) Clear();
    return followed;
}

void FollowTarget::Update(DWORD dwTime) {
    if (m_bActive == 0 || m_pObject == nullptr) return;
    const float now = static_cast<float>(dwTime) * 0.001f;
    // Clear leaves the last time at 0, so the first update after it adds the whole clock: at 50000
    // ms with an interval of 0.5 the sum is 50 and the goal is set at once.
    m_fElapsed += now - m_fLastTime;
    m_fLastTime = now;
    if (m_fElapsed < m_fInterval) return;
    m_fElapsed = 0;
    JFieldSceneAB* scene = m_pScene;
    if (scene == nullptr) return;
    const float x = m_pObject->m_fX;
    const float z = m_pObject->m_fZ;
    scene->m_fMoveGoalX = x;
    scene->m_fMoveGoalY = 0;
    scene->m_fMoveGoalZ = z;
    JHuman* own = scene->m_pMyHuman;
    if (own == nullptr) return;
    const float d = std::hypot(x - own->m_fX, z - own->m_fZ);
    if (m_fDistance >= d) {
        scene->StopMovement();
        return;
    }
    if (scene->PlanPath(x, z, true, false) == 0) {
        // No path over the grid: straight at it.
        scene->m_fMoveGoalX = x;
        scene->m_fMoveGoalZ = z;
        scene->m_nPathIndex = 0;
        scene->m_nPathCount = 0;
    }
    scene->m_wPathMoving = 1;
}
