// The mesh effect: start, the per-frame update over the key table, orientation and placement.
// Drawing is in jeffect_mesh_draw.cpp.
#include "effect/jeffect_mesh.h"

#include <cmath>

#include "effect/effect_common.h"
#include "effect/effect_manager.h"
#include "effect/jeffect_contain.h"
#include "platform/system/system.h"
#include "world/jhuman.h"

using namespace effect_common;

namespace {

// Runs a placed mesh effect from start to expiry and leaves a world matrix and a colour for the
// drawing code. Start copies the record's settings into the effect and draws its random angles and
// offset once. FrameMove then advances the cycle and applies the life, owner, parent and distance
// checks. Past those checks it interpolates the keys at the cycle phase. UpdateMotion turns them
// into a rotation and an offset, and PlaceByAttachment combines these with the scaling already in
// the world matrix. A child of a composite also draws on its parent's position, attachment
// matrices and scale mode.
const MeshEffectRecord* MeshRecord(int index) {
    return g_pEffectManager != nullptr ? g_pEffectManager->GetMeshRecord(index) : nullptr;
}

// Returns one of ten steps from -0.5 to 0.4. Start multiplies it by the record's range and by 0.1,
// so a range of 20 gives offsets from -1.0 to 0.8.
float RandomTenth() {
    return static_cast<float>(platform::Rand() % 10) * 0.1f - 0.5f;
}

// Only a flag of exactly 1 draws an angle, in thousandths of a full turn: a draw of 250 gives a
// quarter turn. Other flags give 0, so the key angles apply unchanged.
float RandomAngle(uint8_t flag) {
    return flag == 1 ? static_cast<float>(platform::Rand() % 1000) * kTwoPi / 1000.0f : 0.0f;
}

D3DXMATRIX YawPitchRoll(float yaw, float pitch, float roll) {
    D3DXMATRIX m;
    D3DXMatrixRotationYawPitchRoll(&m, yaw, pitch, roll);
    return m;
}

// With the row vectors of D3DX, the product applies `a` first and `b` second. The placement code
// relies on this order: scaling, then rotation, then attachment.
D3DXMATRIX Multiply(const D3DXMATRIX& a, const D3DXMATRIX& b) {
    D3DXMATRIX m;
    D3DXMatrixMultiply(&m, &a, &b);
    return m;
}

// These points hang on the second attachment matrix, m_matAttach2. Point 19 lies between the two
// ranges but is left out, because PlaceByAttachment handles it together with point 15.
bool WeaponPoint(int point) {
    return (point >= 16 && point <= 18) || (point >= 20 && point <= 22);
}

// Turns attach mode 2 (and 1 at point 12) to the owner's facing.
bool TakesOwnerFacing(int mode, int point) {
    return mode == 2 || (mode == 1 && point == 12);
}

}  // namespace

// The word is ARGB, while the array holds red, green, blue and alpha in that order. 0x80FF0000
// gives 1, 0, 0 and 128/255, about 0.5. FrameMove keeps all four values only when the colour
// source is 1; other sources overwrite some or all of them from the keys.
void JEffectMesh::SetColour(uint32_t dwColour) {
    m_fColour[0] = static_cast<float>((dwColour >> 16) & 0xFF) / 255.0f;
    m_fColour[1] = static_cast<float>((dwColour >> 8) & 0xFF) / 255.0f;
    m_fColour[2] = static_cast<float>(dwColour & 0xFF) / 255.0f;
    m_fColour[3] = static_cast<float>((dwColour >> 24) & 0xFF) / 255.0f;
}

int JEffectMesh::Start(int nHandle, int nDef, float x, float y, float z, float fDirX, float fDirY,
                       float fDirZ, DWORD dwLife, DWORD dwCycle, float fPositionScale, int16_t sAttachType,
                       float fSizeScale, DWORD dwElapsed) {
    // A negative definition is refused before the lookup. Nothing in the effect has been written
    // at this point, so returning 0 leaves the entry as it was.
    const MeshEffectRecord* found = nDef >= 0 ? MeshRecord(nDef) : nullptr;
    if (found == nullptr) return 0;
    const MeshEffectRecord& record = *found;
    m_nDefIndex = nDef;
    m_nPoolIndex = nHandle;
    m_sAttachType = sAttachType;
    m_byColourSource = record.byColourSource;
    m_vRandomAngles.x = RandomAngle(record.byRandomYaw);
    m_vRandomAngles.y = RandomAngle(record.byRandomPitch);
    m_vRandomAngles.z = RandomAngle(record.byRandomRoll);
    m_vRandomOffset = {};
    if (record.byRandomOffset == 1) {
        m_vRandomOffset.x = RandomTenth() * record.byOffsetRangeXZ * 0.1f;
        m_vRandomOffset.y = RandomTenth() * record.byOffsetRangeY * 0.1f;
        m_vRandomOffset.z = RandomTenth() * record.byOffsetRangeXZ * 0.1f;
    }
    m_nBlendMode = record.cBlend;
    m_sMeshId = static_cast<int16_t>(record.nMeshId);
    m_sFirstFrame = m_sFrame = static_cast<int16_t>(record.nFirstFrame);
    m_sFrameCount = static_cast<int16_t>(record.nFrameCount);
    m_vStartPos = m_vEndPos = {x, y, z};
    SetPosition(x, y, z, 0);
    m_dwLife = dwLife != 0 ? dwLife : record.dwLife;
    m_dwPeriod = dwCycle != 0 ? dwCycle : record.dwCycle;
    // Life is 0 here only if both the caller and the record gave 0. FrameMove skips its life test
    // for such an effect, and the endless flag also lets it pass the test for a zero period.
    if (m_dwLife == 0) m_bEndless = 1;
    m_dwValue = record.dwFramePeriod;
    m_dwStartTime = Now() - dwElapsed;
    m_bFree = 0;
    // Mode 3 reads the three values as a direction: (1, 0, 0) gives a yaw of a quarter turn. Mode
    // 5 also keeps x and z as a target point, from which UpdateMotion can work out the yaw again
    // as the owner moves.
    if (record.nAttachMode == 3) {
        m_fYaw = std::atan2(fDirX, fDirZ);
        m_fPitch = std::atan2(fDirY, fDirZ);
        m_fRoll = 0;
    } else if (record.nAttachMode == 5) {
        m_fYaw = std::atan2(fDirX, fDirZ);
        m_fPitch = m_fRoll = 0;
        m_fTargetX = fDirX;
        m_fTargetZ = fDirZ;
    }
    const JEffectContain* parent = CompositeParentOf(*this);
    // A child takes its place, attachment matrices and size from the parent instead of the
    // arguments, unless attach type 2 makes it independent. Type 1 also records the parent's
    // placement as a fixed anchor, which placement then uses in place of the current position.
    if (parent != nullptr && m_sAttachType != 2) {
        const Owner owner = LookupOwner(m_sOwnerIndex);
        if (owner.bMissing) return 1;
        m_vPosition = parent->m_vPosition;
        m_matAttach = parent->m_matAttach;
        m_matAttach2 = parent->m_matAttach2;
        if (TakesOwnerFacing(record.nAttachMode, m_nAttachPoint))
            m_fYaw = OwnerFacing(*this, owner.pHuman, m_fYaw);
        if (m_sAttachType == 1) m_vAnchor = Translation(parent->m_matPlacement);
        m_fSizeScale = parent->m_fSizeScale;
    } else {
        m_fSizeScale = fSizeScale;
    }
    m_fOffsetScale = fPositionScale;
    return 1;
}

// Copies the parent's position and attachment matrices, depending on the follow mode. Modes 0 and
// 3 do so only when the cycle wraps, so the effect stays where it was for the rest of the cycle.
// Negative modes and mode 4 never copy them here, and the remaining modes copy them on each call.
// The definition must be valid, which FrameMove has checked before calling.
void JEffectMesh::FollowComposite(const JEffectContain& parent, int nFollow, JHuman* pOwner) {
    const MeshEffectRecord& record = *MeshRecord(m_nDefIndex);
    // This comes before the follow test, so an effect at point 19 moves with the parent even in
    // modes that otherwise hold it still.
    if (m_nAttachPoint == 19) m_vPosition = parent.m_vPosition;
    bool follow = false;
    bool anchor = false;
    if (nFollow <= 0 || nFollow == 3 || nFollow == 4) {
        // The phase falls from near 1 to near 0 when a cycle restarts, for example from 0.97 to
        // 0.02. Both limits must hold, so the small steps within a cycle do not count as a wrap.
        const bool wrapped = m_fCycle < 0.1f && m_fPrevCycle > 0.9f;
        follow = (nFollow == 0 || nFollow == 3) && static_cast<int8_t>(m_cParentSlot) >= 0 && wrapped;
        anchor = follow;
    } else {
        follow = true;
    }
    if (!follow) return;
    m_vPosition = parent.m_vPosition;
    m_matAttach = parent.m_matAttach;
    m_matAttach2 = parent.m_matAttach2;
    if (TakesOwnerFacing(record.nAttachMode, m_nAttachPoint)) m_fYaw = OwnerFacing(*this, pOwner, m_fYaw);
    if (anchor && m_sAttachType == 1) m_vAnchor = Translation(parent.m_matPlacement);
}

int JEffectMesh::FrameMove(DWORD dwNow) {
    const MeshEffectRecord* found = MeshRecord(m_nDefIndex);
    if (found == nullptr || (m_dwPeriod == 0 && !m_bEndless)) return 1;
    const MeshEffectRecord& record = *found;
    // The signed difference keeps the comparison right when the millisecond counter overflows: a
    // start of 0xFFFFFFF0 and a now of 5 give 21, not a negative number. A start time still ahead
    // gives a negative value and hides the effect until then.
    if (static_cast<int32_t>(dwNow - m_dwStartTime) < 0) {
        m_bVisible = 0;
        return 1;
    }
    const DWORD elapsed = dwNow - m_dwStartTime;
    if (record.sColourMode == 3) {
        StepBlink(elapsed, record.sBlinkPeriod);
    }
    StepCycle(elapsed);
    const float phase = m_fCycle;
    // A record without a frame period shows its first frame and does not scroll.
    m_fValue =
        m_dwValue != 0 ? static_cast<float>(elapsed % m_dwValue) / static_cast<float>(m_dwValue) : 0.0f;
    if (m_dwLife != 0 && elapsed >= m_dwLife) {
        if (elapsed > 0) Stop();
        m_bVisible = 0;
        return 1;
    }
    D3DVECTOR position;
    GetPosition(&position);
    // Measured before FollowComposite can move the effect, so both view tests below use the
    // position from before this update's re-attachment. The distance stays squared and is compared
    // with squared limits.
    const float d2 = EyeDistanceSq(position);
    // With 4 frames and a period of 800 ms, an elapsed time of 1000 gives 200 / 800 = 0.25, which
    // selects the first frame plus 1. The flip-book runs on the frame period, independent of the
    // key cycle.
    if (m_sFrameCount > 1 && record.dwFramePeriod != 0) {
        const float flip =
            static_cast<float>(elapsed % record.dwFramePeriod) / static_cast<float>(record.dwFramePeriod);
        m_sFrame =
            static_cast<int16_t>(m_sFirstFrame + static_cast<int>(flip * static_cast<float>(m_sFrameCount)));
    }
    Owner owner = LookupOwner(m_sOwnerIndex);
    if (owner.bMissing) return 1;

    int follow = -1;
    D3DVECTOR part_offset = {};
    JEffectContain* parent = CompositeParentOf(*this);
    if (parent != nullptr) {
        // The update ends before the matrix is touched while the parent holds its children back.
        // Render makes the same test, so the old matrix is not drawn.
        if (!parent->m_bChildrenLive || !m_bStartedByParent) return 1;
        const ContainEffectRecord* composite = ContainRecordOf(*parent);
        if (static_cast<int8_t>(m_cParentSlot) >= 0 && composite != nullptr) {
            // The remainder maps the slot onto the composite's child offsets. Attach type 2
            // receives this offset as well, although it takes no position from the parent.
            const int k = m_cParentSlot % kContainChildren;
            part_offset = {composite->fChildOffsetX[k], composite->fChildOffsetY[k],
                           composite->fChildOffsetZ[k]};
            if (m_sAttachType == 3) {
                m_vPosition = parent->m_vChildPoint;
            } else if (m_sAttachType != 2) {
                // A child without an owner of its own borrows the parent's, so that facing and
                // target yaw can still be worked out.
                if (owner.pHuman == nullptr) {
                    owner = LookupOwner(parent->m_sOwnerIndex);
                    if (owner.bMissing) return 1;
                }
                follow = composite->cFollowMode;
                FollowComposite(*parent, follow, owner.pHuman);
                if (composite->fViewDistance > 0 &&
                    d2 > composite->fViewDistance * composite->fViewDistance) {
                    m_bVisible = 0;
                    return 1;
                }
            }
        }
    }
    m_bVisible = 1;
    // Without a distance in the record the limit is 80 units, squared to match d2. It applies in
    // addition to the composite's own limit above.
    const float view = record.fViewDistance > 0 ? record.fViewDistance * record.fViewDistance : 6400.0f;
    if (d2 > view) {
        m_bVisible = 0;
        return 1;
    }

    int k = 0;
    float t = 0;
    // If no key pair encloses the phase, colour and world matrix keep their last values. Otherwise
    // k and t select the same pair and fraction for each key table below.
    if (FindKeyPair(record.fKeyTime, record.nKeyCount, 10, phase, &k, &t)) {
        // Source 1 leaves the colour set from outside untouched, source 0 takes all four channels
        // from the keys, and other sources take only alpha from them.
        if (m_byColourSource != 1) {
            const float alpha = LerpChannel(record.dwKeyColour, k, t, 24);
            if (record.sColourMode == 3) {
                m_fColour[3] = static_cast<float>(BlinkValue(static_cast<uint32_t>(static_cast<int>(alpha)),
                                                             static_cast<uint32_t>(record.sBlinkAlpha),
                                                             record.fKeyBlinkDepth[k],
                                                             record.fKeyBlinkDepth[k + 1], t)) /
                               256.0f;
            } else {
                m_fColour[3] = alpha / 255.0f;
            }
            if (m_byColourSource == 0) {
                const int shifts[3] = {16, 8, 0};
                for (int c = 0; c < 3; ++c) {
                    float value = LerpChannel(record.dwKeyColour, k, t, shifts[c]) / 255.0f;
                    // Outside blend mode 1 the key colour is pulled 30 percent toward white: 0.5
                    // becomes 0.65, and black becomes 0.3.
                    if (m_nBlendMode != 1) value = 0.7f * value + 0.3f * kBaseLight;
                    m_fColour[c] = value;
                }
            }
        }
        m_fScaleXZ = Lerp(record.fKeyScaleXZ, k, t);
        m_fScaleY = Lerp(record.fKeyScaleY, k, t);
        float sxz = m_fSizeScale * m_fScaleXZ;
        float sy = m_fSizeScale * m_fScaleY;
        // A child obeys its parent's scale mode, not its own. Modes 1 and 4 leave the owner's
        // scale out. With a size scale of 2, a key of 0.5 and an owner scale of 1.5, the factor is
        // 1.5, or 1 in those two modes.
        const int scale_mode = parent != nullptr ? parent->m_nScaleMode : m_nScaleMode;
        if (scale_mode != 1 && scale_mode != 4) {
            sxz *= m_fOwnerScale;
            sy *= m_fOwnerScale;
        }
        // This overwrites the whole matrix, so nothing builds up from frame to frame. It must come
        // before PlaceByAttachment, which multiplies the rotation onto it. The random offset is
        // added last and is therefore neither turned nor scaled.
        D3DXMatrixScaling(&m_matWorld, sxz, sy, sxz);
        D3DXMATRIX R;
        D3DVECTOR offset;
        D3DVECTOR key_angles = {};
        UpdateMotion(record, k, t, follow, part_offset, owner.pHuman, &R, &offset, &key_angles);
        PlaceByAttachment(record, R, offset, key_angles, follow, owner.pHuman);
        SetTranslation(&m_matWorld, Add(Translation(m_matWorld), m_vRandomOffset));
    }
    // Stored after FollowComposite has compared it with the current phase. Stored earlier, the two
    // would be equal and no wrap would be seen.
    m_fPrevCycle = phase;
    return 1;
}

void JEffectMesh::UpdateMotion(const MeshEffectRecord& record, int k, float t, int nFollow,
                               const D3DVECTOR& vPartOffset, JHuman* pOwner, D3DXMATRIX* pR,
                               D3DVECTOR* pOffset, D3DVECTOR* pKeyAngles) {
    *pOffset =
        Scale({Lerp(record.fKeyOffsetX, k, t) + vPartOffset.x, Lerp(record.fKeyOffsetY, k, t) + vPartOffset.y,
               Lerp(record.fKeyOffsetZ, k, t) + vPartOffset.z},
              m_fOffsetScale);
    const float ky = Lerp(record.fKeyYaw, k, t) + m_vRandomAngles.x;
    const float kp = Lerp(record.fKeyPitch, k, t) + m_vRandomAngles.y;
    const float kr = Lerp(record.fKeyRoll, k, t) + m_vRandomAngles.z;
    *pKeyAngles = {ky, kp, kr};
    // The first matching case wins, so the order matters: mode 0 and world effects come before
    // parent following, which comes before mode 3 and the weapon poses. The weapon poses add
    // quarter-turn corrections. The last case turns the roll the other way.
    const int M = record.nAttachMode;
    const JEffectContain* parent = CompositeParentOf(*this);
    const D3DXMATRIX plain = YawPitchRoll(m_fYaw + ky, m_fPitch + kp, m_fRoll + kr);
    if (M == 0 || m_bWorldEffect == 1) {
        *pR = plain;
    } else if (parent != nullptr && (nFollow == 3 || nFollow == 4)) {
        *pR = YawPitchRoll(parent->m_fYaw + ky, kp, kr);
    } else if (M == 3) {
        *pR = YawPitchRoll(m_fYaw + ky, kp, kr);
    } else if (m_sWeaponPose == 2) {
        *pR = YawPitchRoll(m_fYaw + ky, m_fPitch + kp - kPi / 2, m_fRoll + kr);
    } else if (m_sWeaponPose == 3) {
        *pR = YawPitchRoll(m_fYaw + ky, m_fPitch + kp - kPi / 2, m_fRoll + kr - kPi / 2);
    } else if (M == 5 || TakesOwnerFacing(M, m_nAttachPoint)) {
        // In follow mode 0 the stored yaw is used, which FollowComposite refreshes only at a wrap.
        // Otherwise the yaw is worked out on each update. Mode 5 with an owner aims from the owner
        // to the target and ignores the key yaw: an owner at (0, 0) and a target at (10, 0) give a
        // quarter turn.
        if (nFollow == 0) {
            *pR = plain;
        } else if (pOwner == nullptr) {
            *pR = YawPitchRoll(OwnerFacing(*this, nullptr, m_fYaw) + ky, m_fPitch + kp, m_fRoll + kr);
        } else if (M == 5) {
            *pR = YawPitchRoll(std::atan2(m_fTargetX - pOwner->m_fX, m_fTargetZ - pOwner->m_fZ),
                               m_fPitch + kp, m_fRoll + kr);
        } else {
            *pR = YawPitchRoll(pOwner->Facing() + ky, m_fPitch + kp, m_fRoll + kr);
        }
    } else if (M == 1) {
        // Turns in the order yaw, pitch, roll. D3DXMatrixRotationYawPitchRoll applies roll first
        // and yaw last, so it cannot replace these three matrices.
        D3DXMATRIX y, x, z;
        D3DXMatrixRotationY(&y, m_fYaw + ky);
        D3DXMatrixRotationX(&x, m_fPitch + kp);
        D3DXMatrixRotationZ(&z, m_fRoll + kr);
        *pR = Multiply(Multiply(y, x), z);
    } else {
        *pR = YawPitchRoll(m_fYaw + ky, m_fPitch + kp, -(m_fRoll + kr));
    }
}

// Offsets x and z run along the turned right and forward axes, while y is added straight up, so a
// tilted effect keeps its height. With a yaw of a quarter turn, the offset (0, 2, 3) moves the
// mesh by (3, 2, 0). R must be a pure rotation.
void JEffectMesh::PlaceAlongFacing(const D3DXMATRIX& R, const D3DVECTOR& vOffset) {
    const D3DVECTOR right = TransformPoint({1, 0, 0}, R);
    const D3DVECTOR forward = TransformPoint({0, 0, 1}, R);
    D3DVECTOR base;
    if (m_sAttachType == 1) {
        base = m_vAnchor;
    } else {
        GetPosition(&base);
    }
    m_matWorld = Multiply(m_matWorld, R);
    SetTranslation(&m_matWorld, Add(Add(base, Add(Scale(right, vOffset.x), Scale(forward, vOffset.z))),
                                    D3DVECTOR{0, vOffset.y, 0}));
}

// Expects only the scaling in the world matrix and finishes it with rotation and translation. The
// cases are tried from special to general and return once handled, so moving one changes which
// effects reach those below it.
void JEffectMesh::PlaceByAttachment(const MeshEffectRecord& record, const D3DXMATRIX& R,
                                    const D3DVECTOR& vOffset, const D3DVECTOR& vKeyAngles, int nFollow,
                                    JHuman* /*pOwner*/) {
    const int S = m_nAttachPoint;
    const int M = record.nAttachMode;
    const JEffectContain* parent = CompositeParentOf(*this);
    D3DVECTOR position;
    GetPosition(&position);
    const D3DVECTOR base = m_sAttachType == 1 ? m_vAnchor : position;
    D3DXMATRIX& W = m_matWorld;
    // R is not applied here: the mesh keeps its own orientation, and only its offset swings around
    // the vertical axis with the yaw.
    if (nFollow == 2) {
        SetTranslation(&W, Add(base, TurnY(vOffset, m_fYaw + vKeyAngles.x)));
        return;
    }
    if (m_bWorldEffect == 1) {
        W = Multiply(W, R);
        const int scale_mode = parent != nullptr ? parent->m_nScaleMode : m_nScaleMode;
        // Only scale modes 0 and 2 stretch the offset by the owner's scale, although FrameMove
        // scales the mesh itself in other modes too, such as 3.
        const D3DVECTOR moved = scale_mode == 0 || scale_mode == 2 ? Scale(vOffset, m_fOwnerScale) : vOffset;
        D3DXMATRIX rotation = R;
        SetTranslation(&rotation, {0, 0, 0});
        SetTranslation(&W, Add(parent != nullptr ? base : position, TransformPoint(moved, rotation)));
        return;
    }
    if (S == 15 || S == 19) {
        if (M == 1) {
            SetTranslation(&W, Add(base, TurnY(vOffset, m_fYaw + vKeyAngles.x)));
        } else if (M == 2 || M == 4) {
            PlaceAlongFacing(R, vOffset);
        } else {
            W = Multiply(W, R);
            SetTranslation(&W, Add(base, vOffset));
        }
        return;
    }
    const bool weapon = WeaponPoint(S);
    if ((M == 1 && S != 12) || ((M == 3 || (parent != nullptr && nFollow == 3)) && weapon)) {
        if (weapon) {
            // The attachment gives the orientation and the effect's position gives the origin, so
            // the offset is measured along the weapon's axes. Mode 3 takes only the resulting
            // point and keeps R as its orientation; the others turn with the weapon too.
            D3DXMATRIX A = m_matAttach2;
            SetTranslation(&A, position);
            const D3DVECTOR c = TransformPoint(vOffset, A);
            if (M == 3) {
                W = Multiply(W, R);
                SetTranslation(&W, c);
            } else {
                SetTranslation(&A, c);
                W = Multiply(W, Multiply(R, A));
            }
        } else if (S < 15) {
            D3DXMATRIX A = m_matAttach;
            // The offset is transformed while A still holds its original translation, and the
            // result then replaces it. R and A together then turn the mesh about that point.
            SetTranslation(&A, TransformPoint(vOffset, A));
            W = Multiply(W, Multiply(R, A));
        } else {
            W = Multiply(W, R);
            SetTranslation(&W, Add(position, vOffset));
        }
        if (M != 3 && (m_sWeaponPose == 2 || m_sWeaponPose == 3)) {
            const float yaw = m_fYaw + vKeyAngles.x;
            const float pitch = m_fPitch + vKeyAngles.y;
            const float roll = m_fRoll + vKeyAngles.z;
            const D3DXMATRIX Q = m_sWeaponPose == 2 ? YawPitchRoll(yaw, pitch - kPi / 2, roll + kPi)
                                                    : YawPitchRoll(yaw, pitch, roll + kPi - kPi / 2);
            // Q stands on the left, so it turns the mesh in its own space, before the scaling and
            // attachment already in W. On the right it would swing the mesh around the world
            // origin.
            W = Multiply(Q, W);
        }
        return;
    }
    if (M == 0) {
        W = Multiply(W, R);
        SetTranslation(&W, Add(base, vOffset));
        return;
    }
    if ((M >= 2 && M <= 5) || (M == 1 && S == 12) || (parent != nullptr && nFollow == 3)) {
        if (S >= 0 && S <= 14) PlaceAlongFacing(R, vOffset);
    }
}
