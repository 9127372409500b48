// The motion of a composite effect's base point: the path of attachment point 19, orbit, bob,
// thrown flight and fall, and from them the child point where world children start and the
// placement matrix children copy.
#include <cmath>

#include "effect/effect_common.h"
#include "effect/effect_manager.h"
#include "effect/jeffect_contain.h"
#include "platform/system/system.h"
#include "world/jhuman.h"

using namespace effect_common;

namespace {

// Turns the cycle position m_fCycle into m_vChildPoint and m_matPlacement. RestartMotion draws the
// random speed and angles and sets the flight velocity; UpdateMotion calls it when the cycle
// wraps, then computes the offset and places it in a world, bone or facing frame. Orbit and bob
// follow from the cycle alone, while flight and fall add up from call to call in m_vFlightOffset
// and m_fFallSpeed, so those two depend on m_fFrameFactor and on the restart that clears them.
constexpr int kMotionNone = 0;
constexpr int kMotionOrbit = 3;
constexpr int kMotionBob = 4;
constexpr int kMotionFlight = 5;

// Point 19 falls in the gap between the two ranges: it is the path point and counts as a world
// point.
bool WeaponPoint(int point) {
    return (point >= 16 && point <= 18) || (point >= 20 && point <= 22);
}

bool BodyPoint(int point) {
    return point >= 0 && point <= 14;
}

bool WorldPoint(int point) {
    return point < 0 || point == 15 || point == 19;
}

// Moves in steps of 0.001: a draw of 999 gives 0.999, so 1 itself is not reached.
float Fraction() {
    return static_cast<float>(platform::Rand() % 1000) / 1000.0f;
}

}  // namespace

bool JEffectContain::RotatesWorldOffset() const {
    // The contain record has no field of its own for it: the particle record of the same number
    // holds it in its attach mode.
    const ParticleEffectRecord* particle =
        g_pEffectManager != nullptr ? g_pEffectManager->GetParticleRecord(m_nDefIndex) : nullptr;
    // Without a manager or a record the answer is false, and UpdateMotion adds the offset
    // unturned.
    return particle != nullptr && particle->nAttachMode == 1;
}

void JEffectContain::RestartMotion(const ContainEffectRecord& record, DWORD dwNow, JHuman* pOwner) {
    // The wrap test in UpdateMotion needs a previous cycle above 0.9, so zero keeps it from firing
    // again at once.
    m_fPrevCycle = 0;
    m_fFrameFactor = 0;
    m_dwLastUpdate = dwNow;
    // Bob keeps these weights at 1, which picks the first value of each pair below without a
    // random draw.
    float r1 = 1.0f;
    float r2 = 1.0f;
    float r3 = 1.0f;
    if (m_sMotionType != kMotionBob) {
        r1 = Fraction();
        r2 = Fraction();
        r3 = Fraction();
    }
    const float* v = record.fMotion;  // A..F
    float speed = 1.0f;
    if (record.cRandomMotion != 0) {
        // Weight 1 gives the first value and 0 the second: with r1 = 0.25, v[0] = 8 and v[1] = 4
        // the speed is 3 + 2 = 5. Without random motion the speed is 1 and the angles keep their
        // earlier values.
        speed = (1 - r1) * v[1] + r1 * v[0];
        m_fMotionAngles[0] = (1 - r3) * v[5] + r3 * v[4];
        m_fMotionAngles[1] = (1 - r2) * v[3] + r2 * v[2];
    }
    const int orientation = record.cOrientationMode;
    // With follow mode 0 the facing is taken here, once per restart; the facing frame in
    // UpdateMotion then turns by this stored yaw instead of asking the owner.
    if (pOwner != nullptr && record.cFollowMode == 0 &&
        (orientation == 2 || (orientation == 1 && m_nAttachPoint == 12)))
        m_fYaw = pOwner->Facing();
    if (m_sMotionType == kMotionFlight) {
        const float turn = m_fMotionAngles[0];
        const float tilt = m_fMotionAngles[1];
        D3DXMATRIX tilt_matrix, turn_matrix, both;
        // The tilt must come before the turn: it leans the upward direction over, and the turn
        // then swings it around the vertical axis. Tilt 0 throws straight up, a quarter circle
        // throws level.
        D3DXMatrixRotationZ(&tilt_matrix, -tilt);
        bool turned = true;
        float angle = 0;
        if (orientation == 2 && pOwner != nullptr) {
            angle = turn + pOwner->Facing();
        } else if (orientation == 3 || (orientation != 0 && pOwner == nullptr)) {
            // Without an owner, orientations 1 and 2 also land here and use the stored yaw.
            angle = turn + m_fYaw;
        } else if (orientation == 0 || orientation == 1) {
            angle = turn;
        } else {
            turned = false;
        }
        D3DXMatrixRotationY(&turn_matrix, angle);
        if (turned) {
            D3DXMatrixMultiply(&both, &tilt_matrix, &turn_matrix);
        } else {
            both = tilt_matrix;
        }
        const D3DVECTOR direction = TransformPoint({0, 1, 0}, both);
        m_vVelocity = Scale(direction, speed * m_fSpeedScale);
        if (orientation > 0) SetPosition(0, 0, 0, 0);
        // A negative orientation keeps the distance already flown, so the new velocity carries on
        // from there.
        if (orientation >= 0) m_vFlightOffset = {};
    }
    DrawCycleOffset(record);
    m_fFallSpeed = 0;
}

void JEffectContain::UpdateMotion(const ContainEffectRecord& record, DWORD dwNow, int nFollow,
                                  int nOrientation, JHuman* pOwner) {
    // A step from 0.97 to 0.02 counts as a new cycle, one from 0.5 to 0.02 does not.
    if (m_fCycle < 0.1f && m_fPrevCycle > 0.9f && m_sMotionType > 0) RestartMotion(record, dwNow, pOwner);
    const int point = m_nAttachPoint;
    D3DVECTOR position;
    if (point == 19) {
        // The eased form equals 1 - cos(c * pi / 2), a slow start: 0 stays 0, 0.5 becomes about
        // 0.29 and 1 stays 1.
        const float c = record.byPathEase != 0 ? std::sin(m_fCycle * kPi * 0.5f + 4.712389f) + 1 : m_fCycle;
        m_vPathOffset = {record.fOffsetX[0] * (1 - c) + record.fOffsetX[1] * c,
                         record.fOffsetY[0] * (1 - c) + record.fOffsetY[1] * c,
                         record.fOffsetZ[0] * (1 - c) + record.fOffsetZ[1] * c};
        const D3DVECTOR at = Add(m_vPathBase, m_vPathOffset);
        SetPosition(at.x, at.y, at.z, 0);
        // With no motion the path point is already the result, so the frames below are skipped.
        if (m_sMotionType == kMotionNone) {
            GetPosition(&m_vChildPoint);
            m_matPlacement = TranslationMatrix(m_vChildPoint);
            return;
        }
    }

    const float p = m_fCycle;
    const float s = m_fOffsetScale;
    const float f = m_bWorldEffect > 0 && (m_nScaleMode == 0 || m_nScaleMode == 4) ? m_fOwnerScale : 1.0f;
    const float* v = record.fMotion;
    D3DVECTOR offset = {};
    switch (m_sMotionType) {
        case kMotionOrbit:
            // v[0] is the number of turns per cycle. X and z share it a quarter turn apart, which
            // draws an ellipse; y swings at its own rate v[1].
            offset.x = std::cos(kTwoPi * v[0] * p) * record.fOrbitRadiusX * s * f;
            offset.y = std::sin(kTwoPi * v[1] * p) * record.fOrbitHeight * s * f;
            offset.z = std::sin(kTwoPi * v[0] * p) * record.fOrbitRadiusZ * s * f;
            break;
        case kMotionBob:
            // With v[0] = 1 this is half a wave: it reaches v[2] at mid-cycle and is back at 0 at
            // the end.
            offset.y = std::sin(kPi * v[0] * p) * v[2] * s * f;
            break;
        case kMotionFlight: {
            const float l = record.fDrag * p * p * m_fSpeedScale;
            // Drag 2 at p = 0.5 and speed scale 1 gives l = 0.5, half the velocity. Past 1 the
            // step is zero, or the flight would run backwards.
            D3DVECTOR step = l > 1 ? D3DVECTOR{} : Scale(m_vVelocity, (1 - l) * f);
            // On a call that restarted the motion this factor is 0, so neither the flight nor the
            // fall advances.
            step = Scale(step, m_fFrameFactor);
            if (m_bWorldEffect > 0 && (m_nScaleMode == 0 || m_nScaleMode == 2))
                step = Scale(step, m_fOwnerScale);
            m_vFlightOffset = Add(m_vFlightOffset, step);
            break;
        }
        default:
            break;
    }

    // Read only now, because the path and a restart can both have moved the position.
    GetPosition(&position);
    const bool weapon = WeaponPoint(point);
    const bool bone_frame =
        (nOrientation == 1 && point != 12) || (nOrientation == 3 && weapon) || (nFollow == 3 && weapon);
    // The bone or weapon frame as placement; false at points that have none.
    auto take_bone_frame = [&](const D3DVECTOR& local) {
        if (weapon) {
            // The weapon matrix gets the effect's position as its origin; the body matrix below
            // keeps its own.
            m_matPlacement = m_matAttach2;
            SetTranslation(&m_matPlacement, position);
        } else if (BodyPoint(point)) {
            m_matPlacement = m_matAttach;
        } else {
            return false;
        }
        // The offset is local to the frame and so turns with it; the resulting point then replaces
        // the frame's translation.
        m_vChildPoint = TransformPoint(local, m_matPlacement);
        SetTranslation(&m_matPlacement, m_vChildPoint);
        return true;
    };

    if (m_sMotionType == kMotionFlight) {
        D3DXMatrixIdentity(&m_matPlacement);
        const D3DVECTOR flight = m_vFlightOffset;
        m_vMotionOffset = flight;
        if (!m_bTravelling && (nFollow == 2 || WorldPoint(point) || m_bWorldEffect > 0)) {
            m_vChildPoint = Add(TurnY(flight, m_fYaw), position);
            SetTranslation(&m_matPlacement, m_vChildPoint);
        } else if (!(bone_frame && take_bone_frame(flight)) &&
                   !(!m_bTravelling && nOrientation == 2 && !BodyPoint(point))) {
            // Reached when no bone frame took the flight. The facing turns only the matrix; the
            // flight is added as it stands.
            D3DXMatrixRotationY(&m_matPlacement, pOwner != nullptr ? pOwner->Facing() : m_fYaw);
            m_vChildPoint = Add(position, flight);
            SetTranslation(&m_matPlacement, m_vChildPoint);
        }
    } else {
        m_vMotionOffset = offset;
        // Stays true where the child point is a plain sum and the matrix still needs it. Only the
        // translation is then written, so the rotation remains as it was.
        bool placed = true;
        if (m_bWorldEffect > 0) {
            const float factor = m_nScaleMode == 0 || m_nScaleMode == 2 ? m_fOwnerScale : 1.0f;
            m_vChildPoint = Add(position, Scale(offset, factor));
        } else if (WorldPoint(point)) {
            m_vChildPoint = Add(position, RotatesWorldOffset() ? TurnY(offset, m_fYaw) : offset);
        } else if (nOrientation == 0) {
            m_vChildPoint = Add(position, offset);
        } else if (bone_frame) {
            take_bone_frame(offset);
            placed = false;
        } else if (nOrientation == 2 || nOrientation == 1 || nOrientation == 3 || nFollow == 3) {
            // The facing frame (orientation 1 reaches here only at point 12).
            const float angle = nFollow != 0 && pOwner != nullptr ? pOwner->Facing() : m_fYaw;
            if (BodyPoint(point)) m_vChildPoint = Add(position, TurnY(offset, angle));
            placed = false;
        } else {
            placed = false;
        }
        if (placed) SetTranslation(&m_matPlacement, m_vChildPoint);
    }

    if (m_sMotionType != kMotionNone) {
        // A running total of the drop, growing faster late in the cycle: fall 2 at p = 0.5 adds
        // 0.5 when the other factors are 1. It lowers the motion offset and the placement, not
        // m_vChildPoint.
        m_fFallSpeed += record.fFall * p * p * m_fSpeedScale * m_fFrameFactor * f;
        m_vMotionOffset.y -= m_fFallSpeed;
        m_matPlacement._42 -= m_fFallSpeed;
    }
}
