// Particle motion and placement: each particle's local offset for this frame (curves, spiral, wave
// or launch) and its world position in the right frame of reference: the effect's own point and
// yaw, a bone of the owning character, the parent composite, or the composite's placement matrix.
// Also the per-particle matrices mesh particles draw with, and the history motion stretch uses.
#include <cmath>

#include "effect/effect_common.h"
#include "effect/effect_manager.h"
#include "effect/jeffect_contain.h"
#include "effect/jeffect_particle.h"
#include "render/render_device.h"
#include "world/jhuman.h"
#include "world/jskin_mesh.h"

using namespace effect_common;

namespace {

// Both sentinels lie far below every real angle, which runs from 0 to two pi, and this one lies
// below kNoValue. Callers rely on that order: s > kNoValue accepts only real angles, while s <=
// kNotYet picks out this state.
constexpr float kNotYet = -20000.0f;
constexpr float kNoValue = -10000.0f;

// Points 15 and 19 are left out on purpose: the placement code handles them without any bone
// matrix. The points accepted here use m_matAttach2, the body points m_matAttach.
bool WeaponPoint(int point) {
    return (point >= 16 && point <= 18) || (point >= 20 && point <= 22);
}

bool BodyPoint(int point) {
    return point >= 0 && point <= 14;
}

// Exact comparison, because zero serves as a marker here: a bone offset that is still zero counts
// as not stored yet.
bool IsZero(const D3DVECTOR& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

bool Equal(const D3DVECTOR& a, const D3DVECTOR& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

D3DXMATRIX YawPitchRoll(float yaw, float pitch, float roll) {
    D3DXMATRIX m;
    D3DXMatrixRotationYawPitchRoll(&m, yaw, pitch, roll);
    return m;
}

D3DXMATRIX RotY(float angle) {
    D3DXMATRIX m;
    D3DXMatrixRotationY(&m, angle);
    return m;
}

// The point turned (not moved) by the matrix.
D3DVECTOR Turn(const D3DVECTOR& v, const D3DXMATRIX& m) {
    // Row vector times the upper 3x3 part; the translation row is ignored. With a yaw of a quarter
    // turn, (1, 0, 0) becomes (0, 0, -1).
    return {v.x * m._11 + v.y * m._21 + v.z * m._31, v.x * m._12 + v.y * m._22 + v.z * m._32,
            v.x * m._13 + v.y * m._23 + v.z * m._33};
}

// The curve of particle p between keys i and i + 1.
float Curve(const float (&curve)[kMaxParticles][kParticleKeys], int p, int i, float K) {
    return Lerp(curve[p], i, K);
}

// The parent record's slot offset of the emitter's slot, zero without one.
D3DVECTOR SlotOffset(const ContainEffectRecord* c, uint8_t slot) {
    // The slot indexes fixed arrays in the record, so the bound must be tested first. Returning
    // zero lets callers add the result without a check of their own.
    if (c == nullptr || slot >= kContainChildren) return {};
    return {c->fChildOffsetX[slot], c->fChildOffsetY[slot], c->fChildOffsetZ[slot]};
}

// The world point of the owner's reference bone: the root bone of its finished model.
bool ReferenceBone(const JHuman* owner, D3DVECTOR* pOut) {
    // On failure pOut is left untouched, so callers must test the result before they read it.
    const JSkinMesh* model = owner != nullptr ? owner->ReadyModel() : nullptr;
    if (model == nullptr || model->m_Bones.empty()) return false;
    // A level outside the valid range falls back to level 0, not to the nearest valid one.
    const int level = model->m_cLevel >= 0 && model->m_cLevel < kSkinLevels ? model->m_cLevel : 0;
    *pOut = Translation(model->m_Bones[0].matComposed[level]);
    return true;
}

// What the placement reads of the parent composite.
struct ParentFrame {
    // Non-owning, and null when there is no parent or the attach mode has cut the particle off
    // from it.
    JEffectContain* P = nullptr;
    // The composite record's follow flag (+23) and offset order (+21); -1 without a parent.
    int f = -1;
    // Above zero, the parent's offset is added before the frame's rotation and turns with it;
    // otherwise it is added afterwards, along world axes. The default of -1 therefore means
    // afterwards.
    int o = -1;
    D3DVECTOR O = {};
    D3DVECTOR A = {};
};

// Takes a snapshot for one placement call. If the parent has no record, f and o keep -1, so no
// follow rule applies, although O and A are still filled in.
ParentFrame FrameOf(JEffectContain* P) {
    ParentFrame frame;
    frame.P = P;
    if (P == nullptr) return frame;
    frame.O = P->m_vMotionOffset;
    frame.A = P->m_vChildPoint;
    if (const ContainEffectRecord* c = ContainRecordOf(*P)) {
        frame.f = c->cRandomMotion;
        frame.o = c->cOrientationMode;
    }
    return frame;
}

}  // namespace

// Rebuilds the offset from scratch on each call: keys i and i + 1 blended by K, plus the parent's
// slot offset, plus the spiral or wave. Nothing accumulates, so the result depends on the cycle
// and not on the frame rate. PlaceCurveParticle then turns it into a world position.
void JEffectParticle::MoveByCurves(int p, int i, float K, int a) {
    const ParticleEffectRecord& record = *ParticleRecordOf(m_nDefIndex);
    bool missing = false;
    JEffectContain* P = Parent(&missing);
    D3DVECTOR d = {Curve(record.fOffsetX, p, i, K), Curve(record.fOffsetY, p, i, K),
                   Curve(record.fOffsetZ, p, i, K)};
    // Added before the scaling below, so the slot offset grows with the effect just as the curve
    // offset does.
    if (P != nullptr) d = Add(d, SlotOffset(ContainRecordOf(*P), m_cParentSlot));
    d = Scale(d, m_fOffsetScale);
    // A parent with a negative definition index cancels the curve and slot offsets, but the spiral
    // or wave below is still added.
    if (P != nullptr && P->m_nDefIndex < 0) d = {};
    // Attach mode 2 lets go of the parent only here, after its slot offset has been used. From
    // this point the particle's own scale mode counts and placement sees no parent.
    if (m_sAttachMode == 2) P = nullptr;
    const int scale_mode = P != nullptr ? P->m_nScaleMode : m_nScaleMode;
    const float owner_scale = scale_mode == 0 || scale_mode == 4 ? m_fOwnerScale : 1.0f;
    // The curve offset carries m_fOffsetScale alone; the wave and spiral also take the owner's
    // scale in modes 0 and 4.
    const float s = m_fOffsetScale * owner_scale;
    const float* m = record.fMotion;
    if (m_cMotionType == 4) {
        // m[0] counts half waves per cycle and m[2] is the height. With m[0] = 2 the particle
        // peaks at cycle 0.25, is back at 0.5 and is lowest at 0.75.
        d.y += std::sin(m_fCycle * kPi * m[0]) * m[2] * s;
    } else if (m_cMotionType == 3) {
        const float t = m_fCycle;
        // m[0] is the number of full turns per cycle, and the curves give the radius on each axis.
        // At t = 0 the cosine is 1, so the particle starts a full radius out along x; with m[0] =
        // 1 it is out along z at t = 0.25. Height swings at its own rate, m[1].
        d.x += std::cos(kTwoPi * t * m[0]) * Curve(record.fSpiralX, p, i, K) * s;
        d.z += std::sin(kTwoPi * t * m[0]) * Curve(record.fSpiralZ, p, i, K) * s;
        d.y += std::sin(kTwoPi * t * m[1]) * Curve(record.fSpiralY, p, i, K) * s;
    }
    PlaceCurveParticle(P, p, a, d);
}

// Unlike MoveByCurves this integrates: vCurveOffset is refreshed from the keys, while
// vDisplacement grows by one step per call. Calling it twice in a frame would move the particle
// twice. Both parts are kept apart because placement turns and scales them differently.
void JEffectParticle::MoveByVelocity(int p, int i, float K, int a) {
    const ParticleEffectRecord& record = *ParticleRecordOf(m_nDefIndex);
    ParticleState& particle = m_Particles[p];
    bool missing = false;
    JEffectContain* P = Parent(&missing);
    D3DVECTOR co = {Curve(record.fOffsetX, p, i, K), Curve(record.fOffsetY, p, i, K),
                    Curve(record.fOffsetZ, p, i, K)};
    if (P != nullptr) co = Add(co, SlotOffset(ContainRecordOf(*P), m_cParentSlot));
    // Under a parent with a negative definition index the stored offset keeps its previous value.
    if (P == nullptr || P->m_nDefIndex >= 0) particle.vCurveOffset = Scale(co, m_fOffsetScale);
    if (m_sAttachMode == 2) P = nullptr;
    const int scale_mode = P != nullptr ? P->m_nScaleMode : m_nScaleMode;

    // Bits 1, 2 and 4 lock x, y and z. At 7 all three axes have stopped, so the displacement stays
    // frozen while the curve offset and the placement go on.
    if (m_cAxisLock != 7) {
        const float l = record.fMotion[7];
        const float t = m_fCycle;
        const D3DVECTOR& v = particle.vVelocity;
        const float owner_scale = scale_mode == 0 || scale_mode == 4 ? m_fOwnerScale : 1.0f;
        const bool pulse = record.cPulseMode != 0;
        float e = 0;
        D3DVECTOR step;
        if (m_cMotionType == 5) {
            // The launch slows with the square of the cycle. With l = 2 and a speed scale of 1, e
            // is 0.5 at t = 0.5, giving half speed, and reaches 1 near t = 0.71, where the
            // particle halts. Beyond that 1 - e is negative and the step points back.
            e = l * t * t * m_fSpeedScale;
            step = Scale(v, (1 - e) * owner_scale);
        } else {
            if (pulse) {
                // With a positive l the step runs against the velocity in the first half of the
                // cycle and along it in the second. Only x and z move in this branch.
                e = std::sin(t * kPi) * l * m_fSpeedScale;
                if (t <= 0.5f) e = -e;
            } else {
                e = -std::sin(t * kPi * 0.5f) * l * m_fSpeedScale;
            }
            step = Scale({v.x * e, 0, v.z * e}, owner_scale);
        }
        // Without pulse a launched particle must rest once it has slowed to a halt; this drops the
        // reversed step. With pulse the reversed step is kept and brings it back.
        if (!pulse && e > 1) step = {};
        step = Scale(step, m_fFrameStep);
        // The order x, z, y must match in all three arrays, since one index k selects the step,
        // the displacement and the lock bit.
        float* axis_step[3] = {&step.x, &step.z, &step.y};
        float* axis_disp[3] = {&particle.vDisplacement.x, &particle.vDisplacement.z,
                               &particle.vDisplacement.y};
        const uint8_t bits[3] = {1, 4, 2};
        if (pulse && m_cMotionType == 5 && e > 1) {
            // Back toward the launch point: each axis stops for good once it gets there.
            for (int k = 0; k < 3; ++k) {
                float& s = *axis_step[k];
                float& disp = *axis_disp[k];
                // Displacement and step sharing a sign means the axis has already crossed its
                // start. With disp 0.3 and a step of -0.5 the axis goes to -0.2 this frame; on the
                // next frame both are negative, so it snaps to 0 and locks. An axis already at 0
                // locks at once.
                if (disp == 0 || (s <= 0 && disp < 0) || (s >= 0 && disp > 0)) {
                    disp = 0;
                    m_cAxisLock |= bits[k];
                    s = 0;
                }
            }
        }
        for (int k = 0; k < 3; ++k) {
            if ((m_cAxisLock & bits[k]) == 0) *axis_disp[k] += *axis_step[k];
        }
    }
    PlaceVelocityParticle(P, p, a);
}

// The cases are tried in order and the first match decides, so moving one changes which frame
// wins: fixed yaw, world effect, points 15 and 19, no attach point, unturned offset, bone matrix,
// and finally yaw alone. If the owner is missing, or no case fits, the particle keeps its last
// position.
void JEffectParticle::PlaceCurveParticle(JEffectContain* P, int p, int a, const D3DVECTOR& offset) {
    const ParticleEffectRecord& record = *ParticleRecordOf(m_nDefIndex);
    ParticleState& particle = m_Particles[p];
    const Owner owner = LookupOwner(m_sOwnerIndex);
    if (owner.bMissing) return;
    D3DVECTOR d = offset;
    D3DVECTOR E;
    GetPosition(&E);
    const ParentFrame frame = FrameOf(P);
    const int f = frame.f;
    const int o = frame.o;
    // The parent matrix supplies the origin only when the composite's follow flag is 1 and the
    // attach mode is 1; otherwise the effect's own point is used.
    const bool pm_applies = f == 1 && m_sAttachMode == 1;
    const D3DVECTOR PM = Translation(m_matParent);
    const int ap = m_nAttachPoint;
    const int dm = record.nAttachMode;
    // The parent's child offset and its order matter only in attach mode 0 under a following
    // composite.
    const bool by_order = P != nullptr && f == 1 && m_sAttachMode == 0;
    // The offset through a frame, with the parent's child offset added before or after it.
    const auto through = [&](const D3DVECTOR& v, const D3DXMATRIX& m) {
        if (!by_order) return TransformPoint(v, m);
        // Example with a quarter-turn yaw and O = (1, 0, 0): added before, it ends up as (0, 0,
        // -1); added after, it stays (1, 0, 0).
        if (o > 0) return TransformPoint(Add(v, frame.O), m);
        return Add(TransformPoint(v, m), frame.O);
    };
    D3DVECTOR& position = particle.vPosition;

    if (a == 2) {
        position = Add(E, Turn(d, RotY(m_fYaw)));
        return;
    }
    // World effects turn by yaw, pitch and roll, and their placement also goes to m_matWorld.
    if (m_bWorldEffect == 1) {
        const D3DVECTOR base = pm_applies ? PM : E;
        if (m_nScaleMode == 0 || m_nScaleMode == 2) d = Scale(d, m_fOwnerScale);
        position = Add(base, Turn(d, YawPitchRoll(m_fYaw, m_fPitch, m_fRoll)));
        m_matWorld = TranslationMatrix(position);
        return;
    }
    if (ap == 15 || ap == 19) {
        // Mode 4 is tested before the parent matrix and mode 2 after it. Under a parent matrix
        // mode 4 therefore still turns with the yaw, while mode 2 adds the offset unturned.
        if (dm == 1) {
            D3DXMATRIX frame_matrix = RotY(m_fYaw);
            SetTranslation(&frame_matrix, pm_applies ? PM : E);
            position = through(d, frame_matrix);
        } else if (dm == 4) {
            PlaceByYaw(p, a, f, d, nullptr);
        } else if (pm_applies) {
            position = Add(PM, d);
        } else if (dm == 2) {
            PlaceByYaw(p, a, f, d, nullptr);
        } else {
            position = Add(E, d);
        }
        return;
    }
    if (ap < 0) {
        position = Add(pm_applies ? PM : E, d);
        return;
    }
    // Mode 0 adds the offset along world axes. The exception is a following parent whose offset
    // comes first: there the attach matrix turns both offsets together.
    if (dm == 0) {
        if (P == nullptr) {
            position = Add(pm_applies ? PM : E, d);
        } else if (f != 1) {
            position = Add(E, d);
        } else if (m_sAttachMode == 1) {
            position = Add(PM, d);
        } else if (m_sAttachMode != 0) {
            position = Add(E, d);
        } else if (a >= 1) {
            position = Add(frame.A, d);
        } else if (o > 0) {
            const D3DVECTOR v = Add(d, frame.O);
            position = WeaponPoint(ap) ? TransformPoint(v, m_matAttach2)
                       : ap < 15       ? TransformPoint(v, m_matAttach)
                                       : v;
        } else {
            position = Add(Add(E, frame.O), d);
        }
        return;
    }
    const bool weapon = WeaponPoint(ap);
    // These cases take the full orientation of a bone. Point 12 in mode 1 is excluded and falls
    // through to the yaw-only placement below.
    if ((dm == 1 && ap != 12) || (dm == 3 && weapon) || (P != nullptr && a == 3 && weapon)) {
        D3DXMATRIX& matrix = m_matParticle[p];
        if (weapon) {
            matrix = m_matAttach2;
            // Only the rotation of the weapon matrix is kept. Its origin must be replaced before
            // the offset goes through it, or the particle would sit at the matrix's own origin.
            SetTranslation(&matrix, P != nullptr && pm_applies ? PM : E);
            position = through(d, matrix);
        } else if (ap < 15) {
            matrix = m_matAttach;
            if (P != nullptr && f == 1) {
                if (m_sAttachMode == 0) {
                    // Here the body matrix keeps its own translation, so the bone itself gives the
                    // origin, unlike in the weapon case.
                    position = through(d, m_matAttach);
                } else if (m_sAttachMode == 1) {
                    SetTranslation(&matrix, PM);
                    position = TransformPoint(d, matrix);
                } else {
                    // No frame of reference for the other attach modes: the offset stands as it is.
                    position = d;
                }
            } else {
                position = TransformPoint(d, m_matAttach);
            }
        } else {
            return;
        }
        // Done last: the matrix first served as the frame for the offset, and now becomes the
        // particle's own, with the bone's orientation at the particle's position.
        SetTranslation(&matrix, position);
        return;
    }
    if (dm == 2 || dm == 3 || dm == 4 || (dm == 1 && ap == 12) || (P != nullptr && a == 3)) {
        if (ap >= 15) return;
        // With a == 4 the owner is withheld, so its facing cannot turn the particle.
        PlaceByYaw(p, a, f, d, a == 4 ? nullptr : owner.pHuman);
    }
}

// Turns the offset about the vertical axis only, so a tilted bone does not tilt the particle's
// path. With a == 0 the effect's own yaw is used, otherwise the one OwnerFacing returns.
void JEffectParticle::PlaceByYaw(int p, int a, int f, const D3DVECTOR& d, const JHuman* pOwner) {
    float yaw = m_fYaw;
    if (a != 0) yaw = OwnerFacing(*this, pOwner, m_fYaw);
    const D3DXMATRIX turn = RotY(yaw);
    const D3DVECTOR X = Turn({1, 0, 0}, turn);
    const D3DVECTOR Z = Turn({0, 0, 1}, turn);
    D3DVECTOR base;
    if (f == 1 && m_sAttachMode == 1) {
        base = Translation(m_matParent);
    } else {
        GetPosition(&base);
    }
    D3DVECTOR& position = m_Particles[p].vPosition;
    position = Add(Add(base, Scale(X, d.x)), Scale(Z, d.z));
    // Yaw leaves height alone, so y is added separately, and it alone takes the owner's scale. At
    // yaw 0 and scale 2, an offset of (1, 1, 0) lands at base + (1, 2, 0). A scale of zero or less
    // counts as 1.
    position.y += d.y * (m_fOwnerScale > 0 ? m_fOwnerScale : 1.0f);
}

// Places the sum of curve offset and accumulated displacement, and keeps the history that the
// screen angle needs. A missing owner leaves the particle as it was.
void JEffectParticle::PlaceVelocityParticle(JEffectContain* P, int p, int a) {
    const ParticleEffectRecord& record = *ParticleRecordOf(m_nDefIndex);
    ParticleState& particle = m_Particles[p];
    // Must come before the lookup, so that the particle follows its parent's owner even when that
    // has changed.
    if (P != nullptr) m_sOwnerIndex = P->m_sOwnerIndex;
    const Owner owner = LookupOwner(m_sOwnerIndex);
    if (owner.bMissing) return;
    const ParentFrame frame = FrameOf(P);
    const int f = frame.f;
    const int o = frame.o;
    const int ap = m_nAttachPoint;
    const int dm = record.nAttachMode;
    const D3DVECTOR co = particle.vCurveOffset;
    const D3DVECTOR disp = particle.vDisplacement;
    D3DVECTOR E;
    GetPosition(&E);
    const D3DVECTOR PM = Translation(m_matParent);
    const bool stretch = m_bStretch == 1;
    const bool by_order = P != nullptr && f == 1 && m_sAttachMode == 0;
    // While the parent travels, the branch around the effect point is skipped, even for points
    // without a bone, and the bone or yaw cases below decide.
    const bool parent_still = P == nullptr || !P->m_bTravelling;

    if (parent_still && (a == 2 || ap < 0 || ap == 19 || m_bWorldEffect || ap == 15)) {
        if ((ap == 15 || ap == 19) && dm == 4) {
            PlaceByYawAccumulated(P, o, f, p, a, nullptr);
            return;
        }
        const D3DVECTOR base = m_sAttachMode == 1 ? PM : E;
        const D3DXMATRIX R = m_bWorldEffect ? YawPitchRoll(m_fYaw, m_fPitch, m_fRoll) : RotY(m_fYaw);
        D3DVECTOR local;
        if (m_bWorldEffect) {
            const int scale_mode = P != nullptr ? P->m_nScaleMode : m_nScaleMode;
            // Only the curve offset is scaled here. In mode 0 the displacement already took the
            // owner's scale when its steps were added.
            local = scale_mode == 0 || scale_mode == 2 ? Add(Scale(co, m_fOwnerScale), disp) : Add(co, disp);
        } else {
            local = Add(disp, co);
            if (by_order && o > 0) local = Add(frame.O, local);
        }
        particle.vLocal = local;
        D3DVECTOR point = Add(base, Turn(local, R));
        // The parent's offset is added after the turn, to both the point and the local offset, so
        // the two stay in step. World effects take no parent offset in either order.
        if (by_order && o < 1 && !m_bWorldEffect) {
            point = Add(point, frame.O);
            particle.vLocal = Add(particle.vLocal, frame.O);
        }
        D3DXMATRIX& matrix = m_matParticle[p];
        D3DXMatrixIdentity(&matrix);
        // Drift and fall are added after the rotation, so they act along world axes: a growing
        // m_fFall lowers the particle whichever way the effect faces.
        const D3DVECTOR drift = {particle.vDrift.x, particle.vDrift.y - m_fFall, particle.vDrift.z};
        particle.vPosition = Add(point, drift);
        particle.vLocal = Add(particle.vLocal, drift);
        if (stretch) {
            // vLocal must be final before this call and vPlaced updated only after it, because the
            // angle may be measured from the old vPlaced to the new vLocal. Swapping the order
            // would make both ends equal.
            const float s = GetScreenMotionAngle(dm, p);
            // kNoValue alone is rejected, so a particle that shows no movement keeps its last
            // angle.
            if (s <= kNotYet || s > kNoValue) particle.fScreenAngle = s;
        }
        particle.vPlaced = particle.vLocal;
        SetTranslation(&matrix, point);
        return;
    }

    const D3DVECTOR local = Add(disp, co);
    const bool weapon = WeaponPoint(ap);
    if ((dm == 1 && ap != 12) || (dm == 3 && weapon) || (P != nullptr && a == 3 && weapon)) {
        D3DXMATRIX& matrix = m_matParticle[p];
        const auto through = [&](const D3DXMATRIX& m) {
            if (!by_order) return TransformPoint(local, m);
            if (o > 0) return TransformPoint(Add(local, frame.O), m);
            return Add(TransformPoint(local, m), frame.O);
        };
        if (weapon) {
            matrix = m_matAttach2;
            SetTranslation(&matrix, P != nullptr && m_sAttachMode == 1 ? PM : E);
            particle.vPosition = through(matrix);
            SetTranslation(&matrix, particle.vPosition);
        } else if (ap < 15) {
            matrix = m_matAttach;
            if (P != nullptr && f == 1) {
                if (m_sAttachMode == 0) {
                    particle.vPosition = through(m_matAttach);
                } else if (m_sAttachMode == 1) {
                    SetTranslation(&matrix, PM);
                    particle.vPosition = TransformPoint(local, matrix);
                } else {
                    // No frame of reference for the other attach modes: the offset stands as it is.
                    particle.vPosition = local;
                }
            } else {
                particle.vPosition = TransformPoint(local, m_matAttach);
            }
            if (stretch) {
                const float s = GetScreenMotionAngle(dm, p);
                if (s <= kNotYet) {
                    particle.fScreenAngle = s;
                } else if (s > kNoValue) {
                    // Stored only while still zero, so the first offset found is kept for this
                    // kind of placement.
                    if (IsZero(particle.vBoneOffset) && dm > 0) StoreBoneOffset(P, p);
                    particle.fScreenAngle = s;
                }
            }
            particle.vPlaced = particle.vPosition;
            SetTranslation(&matrix, particle.vPosition);
        }
        return;
    }
    // With a resting parent, mode 2 places body points only; at other points the particle keeps
    // its position.
    if (parent_still && dm == 2 && !BodyPoint(ap)) return;
    PlaceByYawAccumulated(P, o, f, p, a, a == 4 ? nullptr : owner.pHuman);
}

// The yaw-only placement for launched particles. It picks a yaw, then a base point, then adds the
// curve offset turned by that yaw and the displacement along world axes.
void JEffectParticle::PlaceByYawAccumulated(JEffectContain* P, int o, int f, int p, int a,
                                            const JHuman* pOwner) {
    const ParticleEffectRecord& record = *ParticleRecordOf(m_nDefIndex);
    ParticleState& particle = m_Particles[p];
    const int dm = record.nAttachMode;
    const int ap = m_nAttachPoint;
    float yaw = m_fYaw;
    // A parent decides first: a == 3 takes its yaw and a == 0 the effect's own. Otherwise the
    // owner's facing applies, or without an owner the map object's angle; both need an attach mode
    // above 0, else the effect's own yaw is used.
    if (P != nullptr && a == 3) {
        yaw = P->m_fYaw;
    } else if (P != nullptr && a == 0) {
        yaw = m_fYaw;
    } else if (pOwner != nullptr) {
        yaw = dm > 0 ? pOwner->Facing() : m_fYaw;
    } else {
        const float map_angle = GetMapObjectAngle();
        yaw = map_angle != kNoMapAngle && dm > 0 ? map_angle : m_fYaw;
    }
    const D3DXMATRIX turn = RotY(yaw);
    const D3DVECTOR X = Turn({1, 0, 0}, turn);
    const D3DVECTOR Z = Turn({0, 0, 1}, turn);

    D3DVECTOR E;
    GetPosition(&E);
    const bool stretch = m_bStretch == 1;
    // The effect's point is the fallback. A following parent in attach mode 0 overrides it first,
    // then the parent matrix, and the owner's root bone only when the particle stretches.
    D3DVECTOR base = E;
    D3DVECTOR bone;
    if (P != nullptr && f == 1 && m_sAttachMode == 0) {
        const D3DVECTOR O = P->m_vMotionOffset;
        if (a >= 1) {
            base = P->m_vChildPoint;
        } else if (o > 0) {
            base = WeaponPoint(ap) ? TransformPoint(O, m_matAttach2)
                   : ap < 20       ? TransformPoint(O, m_matAttach)
                                   : O;
        } else {
            base = Add(E, O);
        }
    } else if (m_sAttachMode == 1) {
        base = Translation(m_matParent);
    } else if (stretch && pOwner != nullptr && ReferenceBone(pOwner, &bone)) {
        base = bone;
    }

    const D3DVECTOR co = particle.vCurveOffset;
    const D3DVECTOR disp = particle.vDisplacement;
    if (stretch) {
        const D3DVECTOR& drift = particle.vDrift;
        particle.vLocal = Add(Add(Scale(X, co.x), Scale(Z, co.z)),
                              {disp.x + drift.x, co.y + disp.y + drift.y - m_fFall, disp.z + drift.z});
        if (ap != 15 && ap != 19) {
            // The offset is the effect point minus the root bone, so with the bone as base the sum
            // returns to the effect point: bone height 3 plus offset 2 gives 5.
            StoreBoneOffset(P, p);
            particle.vPosition = Add(Add(particle.vLocal, base), particle.vBoneOffset);
        } else {
            particle.vPosition = Add(particle.vLocal, base);
        }
        const float s = GetScreenMotionAngle(dm, p);
        // This path stores real angles only; both sentinels leave the previous one in place.
        if (s > kNoValue) particle.fScreenAngle = s;
        particle.vPlaced = particle.vLocal;
    } else {
        particle.vPosition = Add(Add(Add(base, Scale(X, co.x)), Scale(Z, co.z)), Add({0, co.y, 0}, disp));
    }
    m_matParticle[p] = m_matAttach;
    SetTranslation(&m_matParticle[p], particle.vPosition);
}

// Gives the stretch from the speed since the last update: zero before the first update, kNoValue
// when no usable speed exists.
float JEffectParticle::GetStretch(int p, DWORD dwNow) {
    const ParticleState& particle = m_Particles[p];
    if (particle.dwLastUpdate == 0) return 0;
    const D3DVECTOR& a = particle.vPosition;
    const D3DVECTOR& b = particle.vPrevPosition;
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Equal times are caught before the division below. The negated comparison also rejects a
    // distance that is not a number.
    if (dwNow == particle.dwLastUpdate || !(d > 0.01f)) return kNoValue;
    const double speed =
        static_cast<double>(d) / (static_cast<double>(dwNow - particle.dwLastUpdate) * 0.001);
    if (!(std::fabs(speed) <= 1.7e308)) return kNoValue;
    // Example: 5 units in 50 ticks is a speed of 100, times 0.0025 is 0.25, so a stretch factor of
    // 4 gives 1.
    return static_cast<float>(m_cStretchFactor * speed * 0.0025);
}

// Projects the start and end of the last movement to the screen and returns its direction there,
// from 0 to two pi, or one of the two sentinels.
float JEffectParticle::GetScreenMotionAngle(int dm, int p) {
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr) return kNotYet;
    const ParticleState& particle = m_Particles[p];
    if (dm != 1 && IsZero(particle.vLocal)) return kNoValue;
    const int ap = m_nAttachPoint;
    D3DVECTOR start;
    D3DVECTOR end;
    if (dm == 1 || ap == 15 || ap == 19) {
        start = particle.vPrevPosition;
        end = particle.vPosition;
    } else {
        // Both ends are shifted by the same position, so only the change in local offset sets the
        // direction; movement of the owner does not.
        start = Add(particle.vPlaced, particle.vPosition);
        end = Add(particle.vLocal, particle.vPosition);
    }
    // Early in the cycle a zero start means there is no history yet, which differs from a particle
    // that stands still.
    if (IsZero(start) && m_fCycle < 0.1f) return kNotYet;
    if (Equal(start, end)) return kNoValue;
    D3DXMATRIX view_projection;
    D3DXMatrixMultiply(&view_projection, &rd->m_matView, &rd->m_matProj);
    const auto width = static_cast<float>(rd->m_BackBufferDesc.Width);
    const auto height = static_cast<float>(rd->m_BackBufferDesc.Height);
    const auto to_pixels = [&](const D3DVECTOR& point) {
        const D3DVECTOR v = TransformPoint(point, view_projection);
        // A point outside the depth range becomes the corner (0, 0). If both ends are outside they
        // compare equal below, and no angle results.
        if (!(v.z >= -0.01f && v.z < 1.0f)) return D3DVECTOR{0, 0, 0};
        // Screen y grows downward, hence 1 - v.y: on a height of 600, v.y = 0.5 gives pixel 150.
        return D3DVECTOR{width * 0.5f * (v.x + 1), height * 0.5f * (1 - v.y), 0};
    };
    const D3DVECTOR a = to_pixels(start);
    const D3DVECTOR b = to_pixels(end);
    if (a.x == b.x && a.y == b.y) return kNoValue;
    // With x as the first argument, 0 points down the screen, a quarter of two pi points right and
    // pi points up. Left comes out negative and is wrapped to three quarters of two pi.
    float angle = std::atan2(b.x - a.x, b.y - a.y);
    if (angle < 0) {
        angle += kTwoPi;
    } else if (angle > kTwoPi) {
        angle -= kTwoPi;
    }
    return angle;
}

// Records how far the effect point lies from the owner's root bone, taking the parent's owner when
// there is a parent. Returns 0 and keeps the old offset if there is no owner or no finished model.
int JEffectParticle::StoreBoneOffset(JEffectContain* P, int p) {
    const Owner owner = LookupOwner(P != nullptr ? P->m_sOwnerIndex : m_sOwnerIndex);
    D3DVECTOR bone;
    if (owner.pHuman == nullptr || !ReferenceBone(owner.pHuman, &bone)) return 0;
    D3DVECTOR E;
    GetPosition(&E);
    m_Particles[p].vBoneOffset = {E.x - bone.x, E.y - bone.y, E.z - bone.z};
    return 1;
}
