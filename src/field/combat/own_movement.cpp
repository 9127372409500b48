// The own character's walk: the per-frame controller that steps it along waypoints, held keys or a
// vehicle deck and reports each step with the move request (at most one per 50 ms, long steps split
// in two), walking into attack range, stopping, the short nudge step, and the reset of all of it
// when the world scene starts.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/game_clock.h"
#include "data/abilities.h"
#include "data/map_attribute.h"
#include "data/object_manager_state.h"
#include "environment/jcamera.h"
#include "field/combat/combat_requests.h"
#include "field/core/field_input_common.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "platform/system/math_constants.h"
#include "ui/sbutton.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"
#include "world/jhuman.h"
#include "world/jskin_mesh.h"
#include "world/jvehicle.h"

using combat::CellOf;
using field_rules::TimeBefore;

namespace {

constexpr int kWalkKind = 3;
constexpr int kRunKind = 4;
constexpr int kSpecialKind = 25;
constexpr int kWalkSpeed = 20;
constexpr int kTopSpeed = 70;
constexpr int kStopSpeed = 15;
// Longer than the 2.0 that speed 20 gives by the speed / 10 rule, so a walk step can cross three
// cells and be split in SendMove.
constexpr float kWalkStep = 2.5f;
constexpr int32_t kStepRhythmMs = 500;
constexpr int32_t kSendSpacingMs = 50;
constexpr int32_t kRepeatDirectionMs = 260;
constexpr int32_t kApproachSpacingMs = 300;
constexpr int32_t kReapproachMs = 500;
constexpr float kStopAhead = 1.0f;
constexpr float kGroundNudge = 0.3f;
constexpr float kDeckNudge = 0.1f;
// Stands for "no deck here". UpdateFollowStep compares heights with it by exact equality and also
// uses it when the vehicle is not found.
constexpr float kOffDeck = -30000.0f;
constexpr float kNpcReach = 2.0f;
constexpr int kBasicSkillsOfLine = 16;
constexpr int kFirstInvalidSkill = 12000;
constexpr int kStrafeKeys[2] = {2, 3};
constexpr int kTurnKeys[2] = {4, 5};
constexpr int kWndPrompt19713 = 19713;
constexpr int kPrompt19713Kind = 33;
constexpr int kWndBattlePanel = 24737;

// Unsigned subtraction survives the clock's wrap: now 5 and then 0xFFFFFFFB give 10. A time
// slightly in the future comes out negative and so fails the "longer than" tests.
int32_t Since(DWORD dwNow, DWORD dwThen) {
    return static_cast<int32_t>(dwNow - dwThen);
}

bool Moving(const JHuman& human) {
    return human.m_nMotion == kWalkKind || human.m_nMotion == kRunKind;
}

// Distances to the goal as the controller compares them: tenths, truncated.
int Tenths(float fDistance) {
    // Anything under 0.1 becomes 0, which UpdateMovement takes as having arrived.
    return CellOf(fDistance * 10.0f);
}

bool SameCell(float ax, float az, float bx, float bz) {
    return CellOf(ax) == CellOf(bx) && CellOf(az) == CellOf(bz);
}

// The vehicle slot of a vehicle byte; null for none.
JVehicle* VehicleOf(const JScene& scene, int nKey) {
    // Key 0 is the ground. A key that no slot carries gives null as well, so callers must check
    // the result.
    if (nKey == 0) return nullptr;
    for (JVehicle* vehicle : scene.m_pVehicles) {
        if (vehicle != nullptr && vehicle->m_cKey == nKey) return vehicle;
    }
    return nullptr;
}

void Normalise(float* pDx, float* pDz) {
    const float length = std::sqrt(*pDx * *pDx + *pDz * *pDz);
    // The negated test also catches NaN. A zero direction leaves the caller's point where it was
    // instead of dividing by zero.
    if (!(length > 0) || !std::isfinite(length)) {
        *pDx = *pDz = 0;
        return;
    }
    *pDx /= length;
    *pDz /= length;
}

}  // namespace

void JFieldSceneAB::MovePlayerTo(float x, float z, int nMoveKind) {
    if (m_pMyHuman == nullptr) return;
    m_pMyHuman->MoveTo(x, z, nMoveKind, 0, 0);
}

void JFieldSceneAB::SendMove(float x, float /*fHeight*/, float z, DWORD dwTime, int nFlag) {
    if (dwTime == m_dwLastMoveSendTime || TimeBefore(dwTime, m_dwLastMoveSendTime + kSendSpacingMs)) return;
    const JHuman* own = m_pMyHuman;
    if (own == nullptr || !std::isfinite(x) || !std::isfinite(z)) return;
    const int8_t vehicleKey = own->m_cVehicleKey;
    if (vehicleKey != 0) {
        if (const JVehicle* vehicle = VehicleOf(*this, vehicleKey)) {
            x += vehicle->m_fX;
            z += vehicle->m_fZ;
        }
    }
    const float lastX = m_fServerPosX, lastZ = m_fServerPosZ;
    if (SameCell(x, z, lastX, lastZ)) return;
    if (vehicleKey == 0 && (BASE_GetMapAttr(CellOf(x), CellOf(z)) & kAttrBlocked) != 0) return;

    MSG_Move msg{};
    msg.fX = x;
    msg.fZ = z;
    g_bMoveStopped = 0;
    int speed = std::clamp(m_nMoveSpeed, 0, kTopSpeed);
    if (m_wMoveKind == kWalkKind) speed = std::min(speed, kWalkSpeed);
    uint8_t form = m_wMoveKind == kSpecialKind ? kMoveFormSpecial : 0;
    if (nFlag == 1 || m_bStopNotice != 0) {
        form = kMoveFormStop;
        speed = kStopSpeed;
    }
    const auto direction = static_cast<int16_t>(std::atan2(x - lastX, z - lastZ) * 180.0f / kPi);
    if (direction == m_sLastMoveDirection && Since(dwTime, m_dwLastMoveSendTime) < kRepeatDirectionMs)
        form |= kMoveFormRepeat;
    msg.bySpeed = static_cast<uint8_t>(speed);
    msg.byMoveKind = static_cast<uint8_t>(m_wMoveKind & 0xFF);
    msg.byVehicleKey = static_cast<uint8_t>(vehicleKey);

    // A step longer than the speed allows is reported as its midpoint first.
    const int s = speed / 10;
    const int64_t dx = std::abs(int64_t{CellOf(lastX)} - CellOf(x));
    const int64_t dz = std::abs(int64_t{CellOf(lastZ)} - CellOf(z));
    if (int64_t{s} * s < dx * dx + dz * dz) {
        MSG_Move half = msg;
        half.fX = (lastX + x) * 0.5f;
        half.fZ = (lastZ + z) * 0.5f;
        half.byForm = form;
        SendTypedRecord(half, kMsgObjectMove);
        form |= kMoveFormRepeat;
    }
    msg.byForm = form;
    m_sLastMoveDirection = direction;
    m_dwLastMoveSendTime = dwTime;
    SendTypedRecord(msg, kMsgObjectMove);
    m_MoveRequest = msg;
    m_fServerPosX = x;
    m_fServerPosZ = z;
}

// Run with the current time, it either takes a due step or does the upkeep between steps:
// advancing the path or following held keys. A due step goes one of three ways: the stop report,
// the straight deck walk, or the ground walk along waypoints. nFlag above 0 forces the move kind.
void JFieldSceneAB::UpdateMovement(DWORD dwTime, int nFlag) {
    JHuman* own = m_pMyHuman;
    if (own == nullptr) return;
    const JSkinMesh* model = own->ReadyModel();
    // An action motion holds the character until its last three frames: with 30 frames, frame 26
    // still returns and frame 27 lets the walk go on.
    if (own->IsActionMotion() != 0 && model != nullptr &&
        model->m_nFrame < static_cast<int>(model->m_wMotionFrames) - 3)
        return;
    if (m_cAutoMode != 0 && m_dwRingColor == kRingRed) return;
    if (m_bMoveLockBuff != 0) return;

    // A walking character steps every 500 ms; the special kind, a stop or a click step goes at
    // once. Without a walk motion or m_wPathMoving none of these count.
    const bool stepping = (Moving(*own) || m_wPathMoving != 0) &&
                          (Since(dwTime, m_dwLastMoveSendTime) > kStepRhythmMs || nFlag == kSpecialKind ||
                           m_bStopPending != 0 || g_bMoveStopped != 0 || m_bClickWalkStep != 0);
    if (!stepping) {
        // Between steps: a planned path moves on to its next waypoint once the goal is reached.
        if (m_nPathCount > 2 && m_nPathIndex < m_nPathCount) {
            if (SameCell(own->m_fX, own->m_fZ, m_fMoveGoalX, m_fMoveGoalZ)) {
                ++m_nPathIndex;
                // With three points, index 2 is the last goal; reaching it makes the index 3 and
                // drops the path. The bound of 64 keeps the index inside the point table.
                if (m_nPathIndex >= m_nPathCount || m_nPathIndex >= 64) {
                    m_bPathEnded = 1;
                    std::memset(m_PathPoints, 0, sizeof(m_PathPoints));
                    m_nPathCount = m_nPathIndex = 0;
                    m_wPathMoving = 0;
                    return;
                }
                m_dwApproachTime = dwTime;
                m_fMoveGoalX = m_PathPoints[m_nPathIndex][0];
                m_fMoveGoalZ = m_PathPoints[m_nPathIndex][1];
            }
            // Keeps the stepping test open even if the character's motion has ended between two
            // waypoints.
            m_wPathMoving = 1;
            return;
        }
        // Held keys keep the character walking toward the point ahead of the camera.
        const JCamera* camera = CurrentCamera();
        if (m_nKeyMoving != 0 && camera != nullptr) {
            float point[2] = {};
            const bool turning =
                field_input::HotKeyHeld(m_nTurnKey[0]) || field_input::HotKeyHeld(m_nTurnKey[1]);
            if (GetKeyMovePoint(camera->m_fYaw, point, 0, 1, m_fKeyMoveAngle, 4) != 0 && !turning &&
                (BASE_GetMapAttr(CellOf(point[0]), CellOf(point[1])) & kAttrBlocked) == 0)
                MovePlayerTo(point[0], point[1], m_wMoveKind);
            // The facing follows the camera even when the point ahead is blocked or a turn key is
            // held. Walking backwards adds half a turn; the exact comparison relies on
            // m_fKeyMoveAngle holding kPi itself.
            float facing = kPi / 2 - camera->m_fYaw;
            if (m_fKeyMoveAngle == kPi) facing += kPi;
            own->m_fFacing = facing;
            own->SetTargetAngle(facing);
        }
        return;
    }

    // The step's gait and length.
    const bool walkKey = m_nWalkKey >= 0 && field_input::HotKeyHeld(m_nWalkKey) && m_bTypingRun == 0;
    // The upper bound is what fits the one-byte m_byAnimSpeed. SendMove limits the reported speed
    // further, to 70.
    const int speed = std::clamp(m_nMoveSpeed, 0, 255);
    float step = 0;
    if (walkKey) {
        m_wMoveKind = kWalkKind;
        own->m_byAnimSpeed = static_cast<uint8_t>(std::min(speed, kWalkSpeed));
        step = kWalkStep;
    } else {
        // Speed 20 or less walks even without the walk key. Speed 45 runs with a step of 4.5.
        m_wMoveKind = static_cast<int16_t>(speed <= kWalkSpeed ? kWalkKind : kRunKind);
        own->m_byAnimSpeed = static_cast<uint8_t>(speed);
        step = static_cast<float>(own->m_byAnimSpeed) / 10.0f;
    }

    // Used when the step would not leave its cell: a character standing near its orange or green
    // ringed target for over 500 ms is sent to the step point again.
    auto reapproach = [&] {
        if (m_pSelectedTarget != nullptr && (m_dwRingColor == kRingOrange || m_dwRingColor == kRingGreen) &&
            own->m_nMotion < 3 && Since(dwTime, own->m_dwMoveStartTime) > kReapproachMs)
            MovePlayerTo(m_fStepPoint[0], m_fStepPoint[2], m_wMoveKind);
    };
    // Clears the two marks that force an immediate step. Paths that return without calling it
    // leave them set for the next call.
    auto finish = [&] {
        m_bStopPending = 0;
        m_bClickWalkStep = 0;
    };
    // Ends both things the stepping test looks at, the motion and m_wPathMoving, so later calls
    // fall to the upkeep part until something moves again.
    auto standStill = [&] {
        m_wPathMoving = 0;
        own->SetMotion(0);
    };

    if (m_bStopNotice != 0 && !walkKey) {
        // The stop form reports where the character stands; a held walk key walks on first.
        m_fStepPoint[0] = own->m_fX;
        m_fStepPoint[1] = own->m_fHeight;
        m_fStepPoint[2] = own->m_fZ;
        m_fMoveGoalX = own->m_fX;
        m_fMoveGoalZ = own->m_fZ;
        MovePlayerOnVehicle(own->m_fX, own->m_fHeight, own->m_fZ);
        StepAlongPath(dwTime, m_fStepPoint[0], m_fStepPoint[1], m_fStepPoint[2]);
        // Cleared only after the step, because SendMove picks the stop form while this is set.
        m_bStopNotice = 0;
        finish();
        return;
    }
    // Comes after the step length is settled: kind 25 changes what SendMove reports, not how far
    // the step reaches.
    if (nFlag > 0) m_wMoveKind = static_cast<int16_t>(nFlag);

    if (own->m_cVehicleKey != 0) {
        // On a deck everything is relative to the vehicle, and the walk heads straight for
        // m_fDeckGoal without using the waypoints.
        float dx = m_fDeckGoal[0] - m_fDeckPosX, dz = m_fDeckGoal[2] - m_fDeckPosZ;
        const float distance = std::sqrt(dx * dx + dz * dz);
        // From 0 toward 10 with a step of 4.5 the next point is 4.5. Once the rest is no longer
        // than a step, the goal itself is taken, so the walk cannot overshoot.
        if (distance > step) {
            Normalise(&dx, &dz);
            m_vDeckStep[0] = m_fDeckPosX + dx * step;
            m_vDeckStep[2] = m_fDeckPosZ + dz * step;
        } else {
            m_vDeckStep[0] = m_fDeckGoal[0];
            m_vDeckStep[2] = m_fDeckGoal[2];
        }
        m_vDeckStep[1] = m_fDeckGoal[1];
        std::memcpy(m_fStepPoint, m_vDeckStep, sizeof(m_fStepPoint));
        const int d = Tenths(distance);
        if (d == 0) {
            standStill();
            return;
        }
        // A deck walk that has not come nearer in three steps while its target moves is stalled.
        const JHuman* target = m_pSelectedTarget;
        // Distances of 3.7 three times running read as 37, 37, 37 and end the call before the
        // history shifts, so it stays stalled until the distance changes or the target stands.
        if (d == m_nLastDistances[0] && d == m_nLastDistances[1] && m_nPathIndex != 0 && target != nullptr &&
            Moving(*target))
            return;
        m_nLastDistances[1] = m_nLastDistances[0];
        m_nLastDistances[0] = d;
        if (SameCell(m_fDeckPosX, m_fDeckPosZ, m_fStepPoint[0], m_fStepPoint[2]))
            reapproach();
        else
            StepAlongPath(dwTime, m_fStepPoint[0], m_fStepPoint[1], m_fStepPoint[2]);
        finish();
        return;
    }

    // Works out the step from the given point toward the move goal, stores it in m_fStepPoint with
    // the ground height there, and returns the distance in tenths.
    auto stepFrom = [&](float x, float z) {
        const float distance = StepTowardGoal(x, z, step);
        m_fStepPoint[0] = m_fNextPoint[0];
        m_fStepPoint[2] = m_fNextPoint[2];
        m_fStepPoint[1] = GetHeight(m_fStepPoint[0], m_fStepPoint[2], nullptr, 1, -1);
        return Tenths(distance);
    };
    // Moves only the goal. The step point still belongs to the old waypoint until stepFrom runs
    // again.
    auto nextWaypoint = [&] {
        if (m_nPathCount <= 0 || m_nPathIndex + 1 >= std::min(m_nPathCount, 64)) return false;
        ++m_nPathIndex;
        m_fMoveGoalX = m_PathPoints[m_nPathIndex][0];
        m_fMoveGoalZ = m_PathPoints[m_nPathIndex][1];
        return true;
    };
    int d = stepFrom(own->m_fX, own->m_fZ);
    // Already on the goal: take the next waypoint and step toward it in this same call, or stand
    // when there is none.
    if (d <= 0) {
        if (!nextWaypoint()) {
            standStill();
            return;
        }
        d = stepFrom(own->m_fX, own->m_fZ);
    }
    m_nLastDistances[1] = m_nLastDistances[0];
    m_nLastDistances[0] = d;
    if (SameCell(m_fServerPosX, m_fServerPosZ, m_fStepPoint[0], m_fStepPoint[2])) {
        if (m_nPathCount > 1) {
            // The waypoint is reached only when the step is the waypoint itself. A character still
            // short of its last reported step (it walks slower than the steps go out) waits for
            // the step to reach a new cell instead of cutting the corner to the next waypoint.
            if (!SameCell(m_fStepPoint[0], m_fStepPoint[2], m_fMoveGoalX, m_fMoveGoalZ)) {
                finish();
                return;
            }
            if (!nextWaypoint()) {
                // Only the path mark goes; the motion runs on, since the character may still be
                // short of this last reported step.
                m_wPathMoving = 0;
                return;
            }
        } else {
            reapproach();
        }
    } else if (StepAlongPath(dwTime, m_fStepPoint[0], m_fStepPoint[1], m_fStepPoint[2]) == 0) {
        // Blocked short of the step: step again from where the server last heard the character.
        stepFrom(m_fServerPosX, m_fServerPosZ);
        StepAlongPath(dwTime, m_fStepPoint[0], m_fStepPoint[1], m_fStepPoint[2]);
        // Keeps the walk due for further steps even if the blocked one ended the motion.
        m_wPathMoving = 1;
    }
    finish();
}

// Sets the move goal on the line between the two characters, just inside reach of the target, and
// plans a path there. UpdateMovement does the walking. Calls within 300 ms of the last move
// request do nothing.
void JFieldSceneAB::ApproachTarget(int nSkillId) {
    const JHuman* target = m_pSelectedTarget;
    const JHuman* own = m_pMyHuman;
    if (target == nullptr || own == nullptr || Since(GameTime(), m_dwLastMoveSendTime) < kApproachSpacingMs)
        return;
    const int lineBase = field_rules::kSkillsPerFamily * OwnFamily();
    // Ids outside the valid range and the family's first ids, from lineBase to lineBase + 16
    // inclusive, are measured as skill 0.
    if (nSkillId < 0 || nSkillId >= kFirstInvalidSkill ||
        (nSkillId >= lineBase && nSkillId <= lineBase + kBasicSkillsOfLine))
        nSkillId = 0;
    float reach =
        static_cast<float>(BASE_GetAttackRange(&OwnRecord(), &g_pObjectManager->m_PranRecord, nSkillId));
    if (nSkillId == 0 && field_rules::IsNpcAtOrAbove2048(target))
        reach = kNpcReach;
    else if (reach < 4)
        // Without a reach (no weapon) the goal is the target itself, never a point past it.
        reach = std::max(reach - 1, 0.0f);
    // The margin keeps the goal inside reach, wider for a moving target. Reach 10 keeps 9; reach 3
    // is first cut to 2 and keeps 1.9 from a standing target, 1.8 from a moving one.
    const float keep = reach > 5 || Moving(*target) ? 0.9f * reach : 0.95f * reach;

    float dx = target->m_fX - own->m_fX, dz = target->m_fZ - own->m_fZ;
    const float apart = std::sqrt(dx * dx + dz * dz);
    // Never walk away from a target already nearer than the distance to keep.
    if (!std::isfinite(apart) || keep > apart) return;
    Normalise(&dx, &dz);
    // With the character at x 0, the target at x 20 and 9 to keep, the goal is x 11.
    m_fMoveGoalX = target->m_fX - dx * keep;
    m_fMoveGoalY = target->m_fHeight;
    m_fMoveGoalZ = target->m_fZ - dz * keep;
    const float goalX = m_fMoveGoalX, goalZ = m_fMoveGoalZ;
    PlanPath(goalX, goalZ, false, false);
    m_wPathMoving = 1;
}

// Drops the path and leaves the stop for UpdateMovement to report: m_bStopPending and
// g_bMoveStopped make the step due at once, m_bStopNotice gives it the stop form. The motion
// started at the end keeps or ends the walk accordingly.
void JFieldSceneAB::StopMovement() {
    JHuman* own = m_pMyHuman;
    if (own == nullptr) return;
    m_bStopPending = 1;
    m_bStopNotice = 1;
    std::memset(m_PathPoints, 0, sizeof(m_PathPoints));
    m_nPathCount = m_nPathIndex = 0;
    g_bMoveStopped = 1;
    if (own->m_cVehicleKey != 0) {
        m_fDeckGoal[0] = m_fDeckPosX;
        m_fDeckGoal[2] = m_fDeckPosZ;
        m_fStepPoint[0] = m_fDeckPosX;
        m_fStepPoint[1] = m_fDeckGoal[1];
        m_fStepPoint[2] = m_fDeckPosZ;
        own->m_fAimX = m_fDeckPosX;
        own->m_fAimZ = m_fDeckPosZ;
        MovePlayerTo(m_fDeckPosX, m_fDeckPosZ, kRunKind);
    } else {
        // The goal is pulled to one unit ahead along the way the character was heading.
        float dx = m_fMoveGoalX - own->m_fX, dz = m_fMoveGoalZ - own->m_fZ;
        // Standing at (5, 5) with the goal at (5, 9), the new goal is (5, 6). If the character is
        // already on its goal the direction is zero and the goal stays under it.
        Normalise(&dx, &dz);
        m_fMoveGoalX = own->m_fX + dx * kStopAhead;
        m_fMoveGoalZ = own->m_fZ + dz * kStopAhead;
        m_fMoveGoalY = GetHeight(own->m_fX, own->m_fZ, nullptr, 1, -1);
        m_fStepPoint[0] = m_fMoveGoalX;
        m_fStepPoint[1] = m_fMoveGoalY;
        m_fStepPoint[2] = m_fMoveGoalZ;
        own->m_fAimX = own->m_fX;
        own->m_fAimZ = own->m_fZ;
        MovePlayerTo(own->m_fX, own->m_fZ, 0);
    }
    m_dwLastStopTime = GameTime();
}

// Takes a very short step toward the present goal and drops the path. Unlike StopMovement it
// leaves m_bStopNotice alone, so it does not ask for the stop form itself.
void JFieldSceneAB::UpdateFollowStep() {
    JHuman* own = m_pMyHuman;
    m_bStopPending = 1;
    if (own == nullptr) return;
    float x = 0, z = 0;
    if (own->m_cVehicleKey != 0) {
        float dx = m_fDeckGoal[0] - m_fDeckPosX, dz = m_fDeckGoal[2] - m_fDeckPosZ;
        Normalise(&dx, &dz);
        x = m_fDeckPosX + dx * kDeckNudge;
        z = m_fDeckPosZ + dz * kDeckNudge;
        JVehicle* vehicle = VehicleOf(*this, own->m_cVehicleKey);
        const float height = vehicle != nullptr ? vehicle->GetDeckHeight(x, z, 1, 0) : kOffDeck;
        // This return comes before the step point, goals and path are touched; only m_bStopPending
        // has changed by then.
        if (height == kOffDeck) {
            // Off the deck: back to where it stood.
            MovePlayerTo(m_fDeckPosX, m_fDeckPosZ, 0);
            return;
        }
        m_fStepPoint[1] = m_fDeckGoal[1] = height;
    } else {
        float dx = m_fMoveGoalX - own->m_fX, dz = m_fMoveGoalZ - own->m_fZ;
        Normalise(&dx, &dz);
        // The nudge replaces the goal as well: from x 5 with the goal at x 9 both become 5.3, so
        // nothing is left to walk to afterwards.
        x = m_fMoveGoalX = own->m_fX + dx * kGroundNudge;
        z = m_fMoveGoalZ = own->m_fZ + dz * kGroundNudge;
        m_fMoveGoalY = m_fStepPoint[1] = GetHeight(x, z, nullptr, 1, -1);
    }
    m_fStepPoint[0] = x;
    m_fStepPoint[2] = z;
    own->m_fAimX = x;
    own->m_fAimZ = z;
    std::memset(m_PathPoints, 0, sizeof(m_PathPoints));
    m_nPathCount = m_nPathIndex = 0;
    g_bMoveStopped = 1;
    MovePlayerTo(x, z, kRunKind);
    m_dwLastStopTime = GameTime();
}

// Pins goal, step, aim and ride position to the present deck point. It does nothing on the ground
// or when the vehicle is not found, and it sets neither m_bStopPending nor m_dwLastStopTime.
void JFieldSceneAB::StopOnVehicle() {
    JHuman* own = m_pMyHuman;
    if (own == nullptr || own->m_cVehicleKey == 0 || VehicleOf(*this, own->m_cVehicleKey) == nullptr) return;
    m_fDeckGoal[0] = m_fStepPoint[0] = m_fDeckPosX;
    m_fDeckGoal[1] = m_fStepPoint[1] = own->m_fHeight;
    m_fDeckGoal[2] = m_fStepPoint[2] = m_fDeckPosZ;
    std::memset(m_PathPoints, 0, sizeof(m_PathPoints));
    m_nPathCount = m_nPathIndex = 0;
    g_bMoveStopped = 1;
    own->m_fAimX = own->m_fRideX = m_fDeckPosX;
    own->m_fAimZ = own->m_fRideZ = m_fDeckPosZ;
    MovePlayerTo(m_fDeckPosX, m_fDeckPosZ, 0);
}

void JFieldSceneAB::SetPendingDestination(uint64_t qwXHeight, float z) {
    // The two halves are float bit patterns, so they are copied, not converted: 0x3F80000040000000
    // gives x 2.0 from the low half and height 1.0 from the high half.
    const auto low = static_cast<uint32_t>(qwXHeight);
    const auto high = static_cast<uint32_t>(qwXHeight >> 32);
    std::memcpy(&m_fStepPoint[0], &low, sizeof(float));
    std::memcpy(&m_fStepPoint[1], &high, sizeof(float));
    m_fStepPoint[2] = z;
}

void JFieldSceneB::ResetFieldState() {
    const DWORD now = GameTime();
    // 1. Movement.
    m_fMoveGoalX = m_fMoveGoalY = m_fMoveGoalZ = 0;
    std::memset(m_fStepPoint, 0, sizeof(m_fStepPoint));
    m_dwLastMoveSendTime = 0;
    m_sLastMoveDirection = 0;
    std::memset(m_PathPoints, 0, sizeof(m_PathPoints));
    m_nPathCount = m_nPathIndex = 0;
    m_wMoveKind = kRunKind;
    m_wPathMoving = 0;
    m_bStopNotice = 0;
    m_bStopPending = 0;
    m_nKeyMoving = 0;
    m_fKeyMoveAngle = 0;
    std::copy(std::begin(kStrafeKeys), std::end(kStrafeKeys), m_nStrafeKey);
    std::copy(std::begin(kTurnKeys), std::end(kTurnKeys), m_nTurnKey);

    // 2. Combat.
    m_bAutoAttack = 0;
    m_bAutoAttackOn = 0;
    m_cAutoMode = 0;
    m_dwCastStartTime = 0;
    m_nCastingSkill = 0;
    m_byCastStage = 0;
    m_nCastItemSlot = -1;
    std::memset(m_fCastPoint, 0, sizeof(m_fCastPoint));
    m_SpellRequest = {};
    m_PranSpellRequest = {};
    m_nLastAttackMotion = -1;
    for (ProjectileEntry& entry : m_Projectiles) entry = ProjectileEntry{};
    std::memset(m_DelayedResults, 0, sizeof(m_DelayedResults));
    m_dwLastItemCastTime = 0;
    for (PotionTimer& timer : m_PotionTimers) timer = PotionTimer{};
    m_dwApproachTime = now;
    m_dwLastTargetActionTime = now;
    m_dwLastAttackTime = now;

    // 3. Windows: the dialogue cache, the notices' ages, the seat toggle, the prompt the server
    // opened, the battle panel.
    m_nDialogIndex = -1;
    std::memset(&m_DialogRecord, 0, sizeof(m_DialogRecord));
    if (m_pNoticePanel != nullptr) m_pNoticePanel->ResetRowTimes();
    if (m_pHudButton8243 != nullptr) m_pHudButton8243->SetEnabled(ChannelButtonAllowed() ? 1 : 0, 0);
    if (IsControlShown(kWndPrompt19713)) {
        if (m_pMessageBox != nullptr && m_pMessageBox->m_bVisible != 0) m_pMessageBox->Show(0);
        SendCloseNotice(kPrompt19713Kind);
        ControlById(kWndPrompt19713)->Show(0);
        m_nServiceValue = 0;
    }
    if (m_cBattleMode < 0 || m_cBattleMode > 5) {
        if (SControl* panel = ControlById(kWndBattlePanel)) panel->Show(0);
    }
}
