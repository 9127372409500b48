#include "navigation/move_guard.h"

#include <cmath>

#include "field/core/field_scene_ab.h"
#include "world/jhuman.h"

void MoveGuard::Init() {
    m_bActive = false;
    m_fLastX = m_fLastZ = 0;
    m_fGoalX = m_fGoalZ = 0;
    m_nStillTime = 0;
    m_nStillFrames = 0;
    m_dwLastTime = 0;
    m_nLastDelta = 0;
}

void MoveGuard::Start(int bActive, float fromX, float fromZ, float goalX, float goalZ, int /*nStep*/) {
    m_bActive = bActive != 0;
    m_fLastX = fromX;
    m_fLastZ = fromZ;
    m_fGoalX = goalX;
    m_fGoalZ = goalZ;
    m_nStillTime = 0;
}

void MoveGuard::Update(DWORD dwTime) {
    m_nLastDelta = static_cast<int32_t>(dwTime - m_dwLastTime);
    m_dwLastTime = dwTime;
    if (!m_bActive || m_pScene == nullptr || m_pScene->m_pMyHuman == nullptr) return;
    const JHuman& own = *m_pScene->m_pMyHuman;
    const float x = own.m_fX;
    const float z = own.m_fZ;
    // Either axis unchanged counts as standing: a walk straight along an axis is re-planned too.
    if (x == m_fLastX || z == m_fLastZ) {
        m_nStillTime += m_nLastDelta;
        ++m_nStillFrames;
    } else {
        m_nStillTime = 0;
        m_nStillFrames = 0;
        m_fLastX = x;
        m_fLastZ = z;
    }
    if (m_nStillFrames < kStillFrames || m_nStillTime < kStillMs) return;
    if (std::fabs(m_pScene->m_fMoveGoalX - x) <= 1.0f && std::fabs(m_pScene->m_fMoveGoalZ - z) <= 1.0f) {
        m_bActive = false;
        m_fLastX = x;
        m_fLastZ = z;
    } else {
        // A new plan restarts the watch through Start; a failed one stops the walk and keeps it.
        m_pScene->PlanPath(m_fGoalX, m_fGoalZ, false, false);
    }
    m_nStillTime = 0;
    m_nStillFrames = 0;
}
