// Motions, key-frame interpolation and the composition of the bone hierarchy with the body shaping.
#include <algorithm>
#include <cstring>

#include "base/timer_manager.h"
#include "world/jeffect_swing.h"
#include "world/jskin_mesh.h"
#include "world/mesh_manager.h"

namespace {

// A frame time of 0 would stop the clock from advancing the motion.
constexpr uint16_t kFallbackFrameTime = 16;

// Yields 0 without a timer manager. The value is kept in 32 unsigned bits, so the differences that
// SetMotion and Animate take from it stay correct across a wrap.
uint32_t Now() {
    return g_pTimerManager != nullptr ? static_cast<uint32_t>(g_pTimerManager->GetTime()) : 0;
}

// Zero and negative settings become 1, because the result is used as a divisor and modulus.
int TicksPerKey(int8_t c) {
    return c > 0 ? c : 1;
}

// Key frames of all motions lie back to back, so a motion starts at the sum of the counts before
// it: with counts 10, 20 and 5, motion 2 starts at frame 30.
int64_t MotionStart(const SkinKind& kind, int nMotion) {
    int64_t start = 0;
    for (int m = 0; m < nMotion && m < kMaxAnimations; ++m) start += kind.dwFrameCount[m];
    return start;
}

// The companion forms' two head bones, A then B.
constexpr int16_t kPranHeadBones[3][2] = {{10, 9}, {7, 10}, {7, 10}};

// The result is a row of kPranHeadBones; -1 means the skin type has no such row and ApplyShaping
// skips the head step.
int PranRecord(int nSkinType) {
    switch (nSkinType) {
        case 28:
            return 0;
        case 35:
            return 1;
        case 90:
            return 2;
        default:
            return -1;
    }
}

// Bone ids read from a body-shape record. ApplyShaping compares them with SkinBone::nId, often at
// an offset of one or two, not with positions in m_Bones.
struct ShapeBones {
    int16_t limb1, limb2, look, segment, limb3, limb4;
};

// The body-shape record of a skin type; false for types without one.
bool ShapeRecord(int nSkinType, ShapeBones* pOut) {
    if (nSkinType < 0 || nSkinType >= kBodyShapeCount) return false;
    // The record is raw bytes, so each 16-bit id is copied out at its offset instead of being read
    // through a cast pointer.
    const uint8_t* d = g_BodyShapeBones[nSkinType].byData;
    std::memcpy(&pOut->limb1, d + 4, 2);
    std::memcpy(&pOut->limb2, d + 6, 2);
    std::memcpy(&pOut->look, d + 12, 2);
    std::memcpy(&pOut->segment, d + 14, 2);
    std::memcpy(&pOut->limb3, d + 16, 2);
    std::memcpy(&pOut->limb4, d + 18, 2);
    return true;
}

// Row vectors are multiplied from the left, so x acts in the bone's own space, ahead of what is
// already composed. Of several calls in a row, the last one acts on the vertex first.
void Before(const D3DXMATRIX& x, D3DXMATRIX* pComposed) {
    D3DXMATRIX out;
    D3DXMatrixMultiply(&out, &x, pComposed);
    *pComposed = out;
}

D3DXMATRIX Scaling(float x, float y, float z) {
    D3DXMATRIX m;
    D3DXMatrixScaling(&m, x, y, z);
    return m;
}

D3DXMATRIX Rotation(float yaw, float pitch, float roll) {
    D3DXMATRIX m;
    D3DXMatrixRotationYawPitchRoll(&m, yaw, pitch, roll);
    return m;
}

// A translation of exactly zero marks a free slot; the rotation part is not looked at.
bool EmptySlot(const D3DXMATRIX& m) {
    return m._41 == 0 && m._42 == 0 && m._43 == 0;
}

// Keeps the bone's matrix at the last three distinct frames, the newest refreshed on every call.
void PushHistory(D3DXMATRIX (&history)[3], int32_t* pLastFrame, const D3DXMATRIX& c, int32_t frame) {
    // While a slot is free, the first one takes the matrix. On the very first call slot 0 is
    // filled and the frame noted, then slot 1 is found free on that same frame, so the matrix also
    // goes into slot 2 and the call ends.
    bool any_empty = false;
    for (int s = 0; s < 3; ++s) {
        if (!EmptySlot(history[s])) continue;
        any_empty = true;
        if (*pLastFrame == frame) {
            history[2] = c;
            return;
        }
        history[s] = c;
        *pLastFrame = frame;
    }
    if (any_empty) return;
    // With all slots filled, a repeated frame only replaces the newest entry; a new frame shifts
    // the other two down and drops the oldest.
    if (*pLastFrame == frame) {
        history[2] = c;
        return;
    }
    history[0] = history[1];
    history[1] = history[2];
    history[2] = c;
    *pLastFrame = frame;
}

}  // namespace

// ---- Motions --------------------------------------------------------------------------------------

int JSkinMesh::SetMotion(int nMotion, int nPlayMode, int bBlend, uint16_t wFrameTime) {
    // Returns 1 when the motion was started and 0 when the request was refused, in which case
    // nothing has changed.
    if (!ValidSkinType()) return 0;
    const SkinKind& kind = Kind();
    if (nMotion < 0 || nMotion >= kind.nAniCount || nMotion >= kMaxAnimations) return 0;
    // Asking again in mode 1 for the motion already playing must not restart it, or a caller
    // repeating the request would hold it at its first frame.
    if (nPlayMode == 1 && nMotion == m_nMotion && m_bAnimated != 0) return 0;

    m_byPlayMode = static_cast<uint8_t>(nPlayMode);
    // The old frame time is kept because the blend below must measure the outgoing motion at its
    // own speed. A zero argument leaves both times as they are.
    if (wFrameTime != 0) {
        m_wPreviousFrameTime = m_wFrameTime;
        m_wFrameTime = wFrameTime;
    }
    const uint32_t now = Now();
    m_dwChangeTime = now;
    // Animate adds the same phase offset to its clock, so the offset cancels out of the elapsed
    // time as long as it stays unchanged.
    const uint32_t t = now + static_cast<uint32_t>(m_nPhaseOffset);
    const uint32_t c = static_cast<uint32_t>(TicksPerKey(m_cTicksPerKey));
    uint32_t ticks = 0;
    if (bBlend != 0) {
        m_nBlendMotion = m_nMotion;
        const uint32_t previous = m_wPreviousFrameTime != 0 ? m_wPreviousFrameTime : kFallbackFrameTime;
        ticks = (t - m_dwStartTime) / previous;
        const uint32_t m = m_nMotion >= 0 && m_nMotion < kMaxAnimations ? kind.dwFrameCount[m_nMotion] : 0;
        ticks = m == 0 ? 0 : ticks % (m * c);
        // A finished motion rests on its last key, so the wrapped tick is replaced: with 10 keys
        // of 4 ticks, tick 39 gives key 39 / 4 = 9.
        if (m_bFinished != 0) {
            ticks = c * m - 1;
            m_bFinished = 0;
        }
    } else {
        m_nBlendMotion = -1;
    }
    // The source pose is the key frame the old motion stood at, without its fraction.
    m_nBlendKeyBase =
        static_cast<int32_t>((static_cast<int64_t>(ticks / c) + m_nStartFrame) * kind.dwAniBoneCount);
    // The start frame may be replaced only now, since the blend base above needed that of the old
    // motion. With start frame 30, tick 9, 4 ticks a key and 20 bones, that base is (2 + 30) * 20
    // = 640.
    m_nMotion = nMotion;
    m_nStartFrame = static_cast<int32_t>(MotionStart(kind, nMotion));
    m_dwStartTime = t;
    m_wMotionFrames = static_cast<uint16_t>(kind.dwFrameCount[nMotion]);
    // One key leaves nothing to interpolate, so Animate is told to hold.
    if (m_wMotionFrames < 2) m_bHoldFrame = 1;
    return 1;
}

// Equal indices make BlendPose skip the slerp and turn its lerps into plain copies.
bool JSkinMesh::KeyPose(int64_t k, D3DXMATRIX* pOut) const {
    return BlendPose(k, k, 0, pOut);
}

// Builds one bone's local matrix from two keys, w running from 0 at `from` to 1 at `to`. The
// indices count bones, not frames: frame * bones per key + bone. On false pOut is untouched, so
// Animate leaves the bone in its former pose.
bool JSkinMesh::BlendPose(int64_t from, int64_t to, float w, D3DXMATRIX* pOut) const {
    const SkinKind& kind = Kind();
    const SkinKindData& data = g_SkinKindData[m_sSkinType];
    const bool scaled = kind.bUseScaleKeys == 1 && !data.ScaleKeys.empty();
    // Negative indices are refused before the unsigned cast. Key 639, for example, needs 2560
    // rotation floats and 1920 position floats, plus 1920 scale floats when scaling is on.
    auto valid = [&](int64_t k) {
        if (k < 0) return false;
        const uint64_t u = static_cast<uint64_t>(k);
        if ((u + 1) * 4 > data.RotKeys.size() || (u + 1) * 3 > data.PosKeys.size()) return false;
        return !scaled || (u + 1) * 3 <= data.ScaleKeys.size();
    };
    if (!valid(from) || !valid(to)) return false;
    const float* r0 = &data.RotKeys[static_cast<size_t>(from) * 4];
    const float* r1 = &data.RotKeys[static_cast<size_t>(to) * 4];
    D3DXQUATERNION q0(r0[0], r0[1], r0[2], r0[3]);
    D3DXQUATERNION q1(r1[0], r1[1], r1[2], r1[3]);
    D3DXQUATERNION q;
    if (from == to) {
        q = q0;
    } else {
        D3DXQuaternionSlerp(&q, &q0, &q1, w);
    }
    auto lerp = [&](const std::vector<float>& keys, int i) {
        const float a = keys[static_cast<size_t>(from) * 3 + static_cast<size_t>(i)];
        const float b = keys[static_cast<size_t>(to) * 3 + static_cast<size_t>(i)];
        return a + (b - a) * w;
    };
    D3DXMATRIX rotation;
    D3DXMatrixRotationQuaternion(&rotation, &q);
    // Writing the translation row directly gives rotation followed by translation without another
    // multiplication.
    rotation._41 = lerp(data.PosKeys, 0);
    rotation._42 = lerp(data.PosKeys, 1);
    rotation._43 = lerp(data.PosKeys, 2);
    if (scaled) {
        const D3DXMATRIX scale =
            Scaling(lerp(data.ScaleKeys, 0), lerp(data.ScaleKeys, 1), lerp(data.ScaleKeys, 2));
        // Scale comes first, so it stretches the bone's geometry but not its offset from the
        // parent.
        D3DXMatrixMultiply(pOut, &scale, &rotation);
    } else {
        *pOut = rotation;
    }
    return true;
}

// Turns the elapsed time into a tick, the tick into a key frame and a fraction, and writes each
// bone's matLocal. The matrices stay relative to the parent until ComposeBones runs.
void JSkinMesh::Animate(int /*nOwner*/) {
    if (m_Bones.empty()) return;
    const uint32_t t_now = Now() + static_cast<uint32_t>(m_nPhaseOffset);
    const uint32_t elapsed = t_now - m_dwStartTime;
    if (m_wFrameTime == 0) m_wFrameTime = kFallbackFrameTime;
    if (!ValidSkinType()) return;
    const SkinKind& kind = Kind();
    uint32_t ticks = elapsed / m_wFrameTime;
    uint32_t fc = m_wMotionFrames;
    if (fc == 0) return;
    const uint32_t c = static_cast<uint32_t>(TicksPerKey(m_cTicksPerKey));
    // At exactly the end tick the shown frame is kept, so a motion does not jump to its first key
    // before the finish test below passes. With 10 keys of 4 ticks, tick 40 keeps the frame and
    // tick 41 wraps to 1.
    if (ticks != c * fc) {
        ticks %= c * fc;
        m_nFrame = static_cast<int32_t>(ticks / c);
    }
    // With the release flag set the motion still plays until shortly before its end: for frame
    // time 30, 4 ticks and 10 keys, past 29 * 40 = 1160 of 1200. Clearing the flag then lets the
    // next call hold. Setting fc to 1 makes the bone loop copy a single key.
    if (m_bHoldFrame != 0) {
        if (m_bHoldRelease != 0) {
            if (t_now > m_dwStartTime + (static_cast<uint32_t>(m_wFrameTime) - 1) * c * fc)
                m_bHoldRelease = 0;
        } else {
            m_nFrame = static_cast<int32_t>(fc) - 1;
            fc = 1;
        }
    }
    m_bFinished = 0;
    // Only play mode 0 finishes. The flag tells SetMotion to blend out of the last key instead of
    // a wrapped tick.
    if (elapsed > static_cast<uint32_t>(m_wFrameTime) * c * fc && m_byPlayMode == 0) {
        m_nFrame = static_cast<int32_t>(fc) - 1;
        fc = 1;
        m_bFinished = 1;
    }
    const int64_t bones_per_key = kind.dwAniBoneCount;
    const int64_t key_base = (static_cast<int64_t>(m_nStartFrame) + m_nFrame) * bones_per_key;
    // The blend is measured in ticks and must fit the motion: 8 steps on a motion of 5 keys become
    // 4.
    const uint32_t steps = fc < static_cast<uint32_t>(std::max<int>(m_cBlendSteps, 0))
                               ? fc - 1
                               : static_cast<uint32_t>(std::max<int>(m_cBlendSteps, 0));
    if (bones_per_key > kSkinAnimatedBoneLimit) return;
    // Bones beyond the animated ones keep the local matrix they have.
    const int64_t count = std::min<int64_t>(bones_per_key, static_cast<int64_t>(m_Bones.size()));

    for (int64_t b = 0; b < count; ++b) {
        D3DXMATRIX& local = m_Bones[static_cast<size_t>(b)].matLocal;
        const int64_t k = key_base + b;
        D3DXMATRIX pose;
        if (fc == 1) {
            if (KeyPose(k, &pose)) local = pose;
            continue;
        }
        // The source key j stays frozen while k advances with the new motion. At tick 2 of 8 steps
        // the weight is 0.25.
        if (m_nBlendMotion >= 0 && ticks < steps) {
            const int64_t j = static_cast<int64_t>(m_nBlendKeyBase) + b;
            if (j < 0) continue;
            if (BlendPose(j, k, static_cast<float>(ticks) / static_cast<float>(steps), &pose)) local = pose;
            continue;
        }
        // Ending the blend here stops it from starting again when a looping motion's ticks wrap to
        // small values.
        m_nBlendMotion = -1;
        const uint32_t r = ticks % c;
        if (r == 0) {
            if (KeyPose(k, &pose)) local = pose;
            continue;
        }
        int64_t next = k + bones_per_key;
        // Past the last key there is no following key inside the motion: with 10 keys of 4 ticks
        // this covers ticks 37 to 39. A motion in mode 0 stays on its last key.
        if (ticks >= (fc - 1) * c + 1) {
            if (m_byPlayMode == 0) {
                if (KeyPose(k, &pose)) local = pose;
                continue;
            }
            // The last key frame of a looping motion blends into its first.
            next = static_cast<int64_t>(m_nStartFrame) * bones_per_key + b;
        }
        // The weight is the part of the key's ticks already passed, such as 3 of 4 giving 0.75.
        if (BlendPose(k, next, static_cast<float>(r) * (1.0f / static_cast<float>(c)), &pose)) local = pose;
    }
    // Render and RenderSimple refuse to draw until this is set; the early returns above leave it
    // alone.
    m_bAnimated = 1;
}

// ---- Composition ----------------------------------------------------------------------------------

void JSkinMesh::ApplyShaping(int nBone, D3DXMATRIX* pComposed) const {
    ShapeBones r{};
    // Skin types past the body-shape table have no record, so no shaping.
    if (!ShapeRecord(m_sSkinType, &r)) return;
    // Matching goes by bone id, while nBone is the position in m_Bones.
    const int16_t b = static_cast<int16_t>(m_Bones[static_cast<size_t>(nBone)].nId);
    // The later call acts first, so the bone turns by the look angles and is then scaled.
    if (b == r.look) {
        Before(Scaling(m_fShapeScale1, m_fShapeScale1, m_fShapeScale1), pComposed);
        Before(Rotation(m_fLookYaw, m_fLookPitch, m_fLookRoll), pComposed);
    }
    const int pran = PranRecord(m_sSkinType);
    if (pran >= 0) {
        const PranInteraction& s = g_PranInteraction;
        // The total roll is limited to one radian either way: an active offset of 0.8 with a tilt
        // of 0.5 gives 1.0, not 1.3. Vertices pass through the width scale, the rotation and the
        // squash, in that order.
        auto head = [&](float yaw, float roll_offset, float squash) {
            const float roll =
                std::clamp(static_cast<float>(s.bActive) * roll_offset + m_fPranHeadTilt, -1.0f, 1.0f);
            D3DXMATRIX q;
            const D3DXMATRIX rotation = Rotation(yaw, 0, roll);
            const D3DXMATRIX squash_m = Scaling(squash, 1, 1);
            D3DXMatrixMultiply(&q, &rotation, &squash_m);
            Before(q, pComposed);
            Before(Scaling(m_fPranHeadWidth, 1, 1), pComposed);
        };
        if (b == kPranHeadBones[pran][1]) {
            head(s.fYawB, s.fRollB, s.fSquashB);
        } else if (b == kPranHeadBones[pran][0]) {
            head(s.fYawA, s.fRollA, s.fSquashA);
        }
    }
    // The inverse cancels the scale of bone segment + 1 where this bone hangs below it: 1.25 and
    // 0.8 multiply to 1. The scale must not be zero. The bones segment - 1 and segment form the
    // same kind of pair with m_fShapeScale4.
    if (b == r.segment + 2)
        Before(Scaling(1 / m_fShapeScale2, 1 / m_fShapeScale2, 1 / m_fShapeScale2), pComposed);
    if (b == r.segment + 1) {
        Before(Rotation(m_fSegmentYaw, m_fSegmentPitch, 0), pComposed);
        Before(Scaling(m_fShapeScale2, m_fShapeScale2, m_fShapeScale2), pComposed);
    }
    if (b == r.segment)
        Before(Scaling(1 / m_fShapeScale4, 1 / m_fShapeScale4, 1 / m_fShapeScale4), pComposed);
    if (b == r.segment - 1) Before(Scaling(m_fShapeScale4, m_fShapeScale4, m_fShapeScale4), pComposed);
    // The bone whose id is one below a limb id is thickened across Y and Z, its X axis keeping its
    // length. Ids that occur twice in the record apply the scale twice.
    for (int16_t limb : {r.limb1, r.limb2, r.limb3, r.limb4}) {
        if (b == limb - 1) Before(Scaling(1, m_fShapeScale3, m_fShapeScale3), pComposed);
    }
}

// Hands a bone's composed matrix to the trails bound to it. Both callers do this before shaping
// that bone, so a trail sees shaping inherited from parents but not the bone's own.
void JSkinMesh::FeedTrails(int nBone, const D3DXMATRIX& composed, bool bScaled) {
    if (m_pTrails[0] == nullptr && m_pTrails[1] == nullptr && m_pTrails[2] == nullptr) return;
    for (JEffectSwing* trail : m_pTrails) {
        if (trail == nullptr || trail->m_cBone != nBone) continue;
        trail->m_fScale = m_vScale.x > 0 && m_vScale.x != 1.0f ? m_vScale.x : 1.0f;
        // Each kind of matrix has its own history and frame marker, because a scaled draw feeds
        // the same bone once from each composition pass.
        if (bScaled) {
            PushHistory(trail->m_matScaledHistory, &trail->m_nScaledFrame, composed, m_nFrame);
            trail->m_vModelAngles = m_vAngles;
        } else {
            PushHistory(trail->m_matHistory, &trail->m_nFrame, composed, m_nFrame);
        }
    }
}

// Walks the bones once, multiplying each local matrix by its parent's composed one. A parent must
// therefore come before its children in m_Bones, and shaping put on a parent carries over to them.
void JSkinMesh::ComposeBones(const D3DXMATRIX& world, const D3DXMATRIX& scale, int bApplyWorld) {
    if (m_Bones.empty() || !ValidSkinType() || Kind().nBoneCount == 0) return;
    const int level = std::clamp<int>(m_cLevel, 0, kSkinLevels - 1);
    for (size_t i = 0; i < m_Bones.size(); ++i) {
        SkinBone& bone = m_Bones[i];
        if (i == 0) {
            bone.matComposed[level] = bone.matLocal;
        } else {
            D3DXMatrixMultiply(&bone.matComposed[level], &bone.matLocal,
                               &m_Bones[static_cast<size_t>(bone.nParent)].matComposed[level]);
        }
        FeedTrails(static_cast<int>(i), bone.matComposed[level], false);
        // With bApplyWorld set, the pass below recomputes every matrix and does the shaping
        // itself.
        if (m_bShaping == 1 && bApplyWorld == 0) ApplyShaping(static_cast<int>(i), &bone.matComposed[level]);
    }
    if (bApplyWorld == 1) ComposeBonesScaled(world, scale);
}

// Repeats the composition with scale and world folded into the root. This overwrites the root's
// matLocal, so the caller must put it back, as Render does, or the next pass would apply the world
// transform again.
void JSkinMesh::ComposeBonesScaled(const D3DXMATRIX& world, const D3DXMATRIX& scale) {
    const int level = std::clamp<int>(m_cLevel, 0, kSkinLevels - 1);
    D3DXMATRIX w;
    D3DXMatrixMultiply(&w, &scale, &world);
    for (size_t i = 0; i < m_Bones.size(); ++i) {
        SkinBone& bone = m_Bones[i];
        if (i == 0) {
            D3DXMATRIX local;
            D3DXMatrixMultiply(&local, &bone.matLocal, &w);
            bone.matLocal = local;
            bone.matComposed[level] = local;
        } else {
            D3DXMatrixMultiply(&bone.matComposed[level], &bone.matLocal,
                               &m_Bones[static_cast<size_t>(bone.nParent)].matComposed[level]);
        }
        FeedTrails(static_cast<int>(i), bone.matComposed[level], true);
        if (m_bShaping != 0) ApplyShaping(static_cast<int>(i), &bone.matComposed[level]);
    }
}

// Looks up the scale for a bone with the record of the given skin type but this model's own
// factors. The first match wins; types without a record and unmatched bones give 1.
float JSkinMesh::GetBoneShapeScale(int nBone, int nSkinType, int nOtherBone) const {
    ShapeBones r{};
    if (!ShapeRecord(nSkinType, &r)) return 1.0f;
    const int16_t b = static_cast<int16_t>(nBone);
    const int16_t o = static_cast<int16_t>(nOtherBone);
    if (b == r.look) return m_fShapeScale1;
    // Both bones report the plain factor, although ApplyShaping puts the inverse on segment + 2.
    if (b == r.segment + 2 || b == r.segment + 1) return m_fShapeScale2;
    if (b == r.segment) return 1 / m_fShapeScale4;
    if (b == r.segment - 1) return m_fShapeScale4;
    // The first and third limbs are matched against nBone, the second and fourth against
    // nOtherBone.
    if (b == r.limb1 - 1 || o == r.limb2 - 1 || b == r.limb3 - 1 || o == r.limb4 - 1) return m_fShapeScale3;
    return 1.0f;
}
