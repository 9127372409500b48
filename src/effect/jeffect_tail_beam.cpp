// The beams of the trailing ribbon (modes 1 to 4): end points from the owner, the target and the
// bones, straight strips with random jitter rebuilt at the key's rate, and waving curves.
#include <algorithm>
#include <cmath>

#include "data/item_record.h"
#include "data/object_manager_state.h"
#include "effect/effect_common.h"
#include "effect/effect_manager.h"
#include "effect/jeffect_tail.h"
#include "environment/jcamera.h"
#include "platform/system/system.h"
#include "world/jeffect_swing.h"
#include "world/jhuman.h"
#include "world/jskin_mesh.h"
#include "world/mesh_manager.h"

using namespace effect_common;

namespace {

// In this record mode BuildSegment2 takes the owner's model afresh on each call; in other modes it
// works with whatever m_pBoneModel already holds.
constexpr int kBoneBeamMode = 2;
// The weapon kind whose beam leaves the weapon's tip toward the clicked ground point (a rod's line).
constexpr int kRodItemKind = 1019;
constexpr float kHalfPi = kPi / 2;
// Compared with one component of a unit direction. Past it the beam lies almost on a rotation
// axis, and a quarter turn about that axis would return the beam's own direction instead of a
// sideways one.
constexpr float kNearlyVertical = 0.999999f;

D3DVECTOR Sub(const D3DVECTOR& a, const D3DVECTOR& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

D3DVECTOR Raised(const JHuman& h) {
    return {h.m_fX, h.m_fHeight + h.m_fHeightOffset, h.m_fZ};
}

// D turned a quarter turn by one of the axis rotations.
D3DVECTOR QuarterTurn(const D3DVECTOR& d, D3DXMATRIX* (*rotation)(D3DXMATRIX*, float)) {
    // The component along the rotation axis is kept, so the result is fully perpendicular only
    // when that component is 0. About Y, (x, y, z) becomes (z, y, -x): (1, 0, 0) turns into (0, 0,
    // -1), while (0, 1, 0) stays as it is.
    D3DXMATRIX m;
    rotation(&m, kHalfPi);
    D3DXVECTOR4 out;
    const D3DXVECTOR3 in(d);
    D3DXVec3Transform(&out, &in, &m);
    return {out.x, out.y, out.z};
}

// n = normalized D x V, V the camera's view direction.
D3DVECTOR FacingAxis(const D3DVECTOR& d) {
    // The result is perpendicular to both the beam and the view, which makes a strip widened along
    // it show its face to the camera. Without a camera the view is taken as +z. A beam running
    // straight along the view has a zero cross product and so gives no usable width.
    const JCamera* camera = g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
    const D3DXVECTOR3 view = camera != nullptr ? D3DXVECTOR3(camera->m_vDirection) : D3DXVECTOR3(0, 0, 1);
    const D3DXVECTOR3 dir(d);
    D3DXVECTOR3 n;
    D3DXVec3Cross(&n, &dir, &view);
    D3DXVec3Normalize(&n, &n);
    return n;
}

// rand() mod int(10 a), in tenths; amplitudes below 0.1 (and garbage) give 0.
float JitterDraw(float a) {
    const float tenths = a * 10.0f;
    // Written as a negated comparison so that NaN also ends here, along with negative amplitudes.
    // It also guarantees n is at least 1 for the modulo below. An amplitude of 0.55 gives n = 5
    // and draws of 0 to 0.4; the cap on n keeps the conversion to int in range.
    if (!(tenths >= 1.0f)) return 0;
    const int n = tenths > 1.0e6f ? 1000000 : static_cast<int>(tenths);
    return static_cast<float>(platform::Rand() % n) * 0.1f;
}

struct Jitter {
    float rx = 0, ry = 0, rz = 0;
};

// One random sign is shared by all three components, so a cross-section moves to one side or the
// other as a whole. The main ribbon takes one more draw whose value is unused; dropping it would
// shift every later number of the random sequence.
Jitter DrawJitter(const D3DVECTOR& amplitude, bool bMain) {
    Jitter j;
    j.rx = JitterDraw(amplitude.x);
    j.ry = JitterDraw(amplitude.y);
    j.rz = JitterDraw(amplitude.z);
    const int s = platform::Rand();
    if (bMain) platform::Rand();
    if (s % 2 == 0) {
        j.rx = -j.rx;
        j.ry = -j.ry;
        j.rz = -j.rz;
    }
    return j;
}

void Put(EffectQuadVertex& v, const D3DVECTOR& p) {
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
}

const JSkinMesh* OwnerModel(const JHuman* pOwner) {
    return pOwner != nullptr ? pOwner->ReadyModel() : nullptr;
}

// Only a positive number in equipment slot 6 is looked up; an empty slot or an item without a
// record counts as no rod.
bool HoldsRod(const JHuman& owner) {
    const ItemRecord* weapon = owner.m_sEquip[6] > 0 ? game_tables::FindItem(owner.m_sEquip[6]) : nullptr;
    return weapon != nullptr && weapon->sKind == kRodItemKind;
}

}  // namespace

JEffectTail::Beam JEffectTail::MakeBeam(const D3DVECTOR& S, const D3DVECTOR& E, uint32_t dwRate) const {
    Beam beam;
    beam.S = S;
    beam.E = E;
    const D3DXVECTOR3 span(E.x - S.x, E.y - S.y, E.z - S.z);
    D3DXVECTOR3 d;
    D3DXVec3Normalize(&d, &span);
    beam.D = d;
    const float length = D3DXVec3Length(&span);
    const int N = PointCount();
    // The length is divided by N, not N - 1, so the stepped points stop short of E and the last
    // cross-section has to be pinned there by BuildStrip. With length 10 and N = 5 the step is 2:
    // sections lie at 0, 2, 4 and 6, then at 10.
    beam.fStep = N > 0 ? length / static_cast<float>(N) : 0;
    beam.fPhase =
        dwRate != 0 ? std::min(1.0f, static_cast<float>(Now() % dwRate) / static_cast<float>(dwRate)) : 0;
    return beam;
}

// The output starts as the effect's position, and each early `true` leaves it so: no model, a
// model still loading, or a bone number outside the list. Callers must drop the whole beam on
// false, although the output has been written by then too.
bool JEffectTail::BonePoint(int32_t nBone, D3DVECTOR* pOut) const {
    GetPosition(pOut);
    const JSkinMesh* model = m_pBoneModel;
    if (model == nullptr) return true;
    if (model->m_sSkinType > 159 || model->m_cLevel > 2) return false;
    if (model->m_sSkinType >= 0 && g_SkinKinds[model->m_sSkinType].nBoneCount > 159) return false;
    // A model still being built on the loading thread has no bones to read yet.
    if (model->m_bLoading.load() != 0 || model->m_sSkinType < 0 || model->m_cLevel < 0) return true;
    if (nBone < 0 || static_cast<size_t>(nBone) >= model->m_Bones.size()) return true;
    *pOut = Translation(model->m_Bones[static_cast<size_t>(nBone)].matComposed[model->m_cLevel]);
    return true;
}

void JEffectTail::BuildSegment(const BeamKey& key, const JHuman* pOwner, const JHuman* pTarget) {
    if (pOwner == nullptr) return;
    const JHuman& owner = *pOwner;
    const bool rod = HoldsRod(owner);
    D3DVECTOR S = Add(Raised(owner), key.vStartOffset);
    // With a rod the weapon tip replaces the start point entirely, so the key's start offset has
    // no effect. The reach comes from the model's second swing trail when there is one.
    if (rod) {
        const JSkinMesh* model = OwnerModel(pOwner);
        const JEffectSwing* trail = model != nullptr ? model->m_pTrails[1] : nullptr;
        D3DXVECTOR3 tip;
        owner.GetWeaponOffset(&tip, 1, trail != nullptr ? trail->m_fReach : kDefaultWeaponReach);
        S = tip;
    }
    D3DVECTOR E = {};
    // A target takes precedence over the aim point, even for a rod.
    if (pTarget != nullptr)
        E = Add(Raised(*pTarget), key.vEndOffset);
    else if (rod)
        E = {owner.m_vAimPoint[0], owner.m_vAimPoint[1], owner.m_vAimPoint[2]};
    const Beam beam = MakeBeam(S, E, key.dwRate);
    const DWORD now = Now();
    const uint32_t R = key.dwRate;
    // Rates 1 and 2 pass on every call, 3 only on even clock values and 4 only on multiples of
    // three; any other rate, 0 included, leaves the ribbons as they are. BuildStrip then halves
    // the rebuilds again for rates of 2 and up.
    const bool rebuild = R == 1 || R == 2 || (R == 3 && now % 2 == 0) || (R == 4 && now % 3 == 0);
    if (rebuild) BuildLinkShapes(key, beam);
    m_fLastPhase = beam.fPhase;
}

void JEffectTail::BuildSegment2(const BeamKey& key, const JHuman* pOwner) {
    const TailEffectRecord* record = Record();
    if (g_pEffectManager == nullptr || g_pMeshManager == nullptr || record == nullptr) return;
    // Mode 2 gives up when the owner has no ready model, leaving the ribbons unchanged. In the
    // other modes a null m_pBoneModel is allowed: both ends then fall back to the effect's
    // position and only the key's offsets separate them.
    if (record->sMode == kBoneBeamMode) {
        const JSkinMesh* model = OwnerModel(pOwner);
        if (model == nullptr) return;
        m_pBoneModel = const_cast<JSkinMesh*>(model);
    }
    D3DVECTOR S, E;
    if (!BonePoint(key.nStartBone, &S) || !BonePoint(key.nEndBone, &E)) return;
    const Beam beam = MakeBeam(Add(S, key.vStartOffset), Add(E, key.vEndOffset), key.dwRate);
    BuildBoneShapes(key, beam);
    m_fLastPhase = beam.fPhase;
}

void JEffectTail::BuildSegment3(const BeamKey& key, const JHuman* pOwner) {
    if (g_pEffectManager == nullptr || g_pMeshManager == nullptr || Record() == nullptr) return;
    // Unlike mode 2, an owner without a ready model stores null here and the curve is still built,
    // from the effect's position. Without an owner the earlier model is kept.
    if (pOwner != nullptr) m_pBoneModel = const_cast<JSkinMesh*>(OwnerModel(pOwner));
    D3DVECTOR S, E;
    if (!BonePoint(key.nStartBone, &S) || !BonePoint(key.nEndBone, &E)) return;
    const Beam beam = MakeBeam(Add(S, key.vStartOffset), Add(E, key.vEndOffset), key.dwRate);
    BuildCurveStrip(key, beam);
    // Must follow BuildCurveStrip, which compares the new phase with the previous one to notice
    // the start of a new period.
    m_fLastPhase = beam.fPhase;
}

// ---- Straight strips --------------------------------------------------------------------------

void JEffectTail::BuildLinkShapes(const BeamKey& key, const Beam& beam) {
    // Used by shapes 0 to 2. The upright strip takes only its jitter directions from this vector,
    // while the flat strip also takes its width from the x and z parts, so it narrows as the beam
    // gets steeper.
    const D3DVECTOR turned = QuarterTurn(beam.D, D3DXMatrixRotationY);
    switch (key.cShape) {
        case 0:
            BuildStrip(m_MainVertices, &m_bMainSkip, true, StripRule::kUpright, turned, key, beam);
            break;
        case 1:
            BuildStrip(m_CrossVertices, &m_bCrossSkip, false, StripRule::kFlat, turned, key, beam);
            break;
        case 2:
            BuildStrip(m_MainVertices, &m_bMainSkip, true, StripRule::kUpright, turned, key, beam);
            BuildStrip(m_CrossVertices, &m_bCrossSkip, false, StripRule::kFlat, turned, key, beam);
            break;
        case 3:
            BuildStrip(m_MainVertices, &m_bMainSkip, true, StripRule::kAcross, FacingAxis(beam.D), key, beam);
            break;
        default:
            break;
    }
}

// Each quarter turn avoids the axis the beam lies on, since otherwise the width would run along
// the beam. The main strip turns about Z, or about Y when the beam is along Z: (0, 0, 1) gives (1,
// 0, 0). The cross strip turns about Y, or about X when the beam is vertical: (0, 1, 0) gives (0,
// 0, 1).
void JEffectTail::BuildBoneShapes(const BeamKey& key, const Beam& beam) {
    const D3DVECTOR& D = beam.D;
    const bool main = key.cShape == 0 || key.cShape == 2 || key.cShape == 3;
    const bool cross = key.cShape == 1 || key.cShape == 2;
    if (main) {
        D3DVECTOR Q;
        if (key.cShape == 3)
            Q = FacingAxis(D);
        else if (D.z >= kNearlyVertical || D.z <= -kNearlyVertical)
            Q = QuarterTurn(D, D3DXMatrixRotationY);
        else
            Q = QuarterTurn(D, D3DXMatrixRotationZ);
        BuildStrip(m_MainVertices, &m_bMainSkip, true, StripRule::kAcross, Q, key, beam);
    }
    if (cross) {
        const D3DVECTOR Q = D.y >= kNearlyVertical || D.y <= -kNearlyVertical
                                ? QuarterTurn(D, D3DXMatrixRotationX)
                                : QuarterTurn(D, D3DXMatrixRotationY);
        BuildStrip(m_CrossVertices, &m_bCrossSkip, false, StripRule::kAcross, Q, key, beam);
    }
}

void JEffectTail::BuildStrip(std::vector<EffectQuadVertex>& ribbon, int32_t* pSkip, bool bMain,
                             StripRule rule, const D3DVECTOR& Q, const BeamKey& key, const Beam& beam) {
    const int N = PointCount();
    // A ribbon that was not created has size 0 and is left out here. The separate test of N is
    // still needed, because N = 0 would match an empty ribbon.
    if (ribbon.size() != static_cast<size_t>(2 * N) || N < 2) return;
    // At rates of 2 and up one call only sets the flag and the next one builds and clears it, so
    // the strip changes on every second call. Each ribbon needs its own flag: with a shared one in
    // shape 2, the main strip would set it and the cross strip would use it up, and the main strip
    // would never be built.
    if (key.dwRate >= 2 && *pSkip == 0) {
        *pSkip = 1;
        return;
    }
    const float W = key.fWidth;
    const float h = W / 2;
    for (int m = 0; m < N; ++m) {
        // Drawn for the pinned ends as well, where the result goes unused; skipping it there would
        // change the random numbers the other sections get.
        const Jitter j = DrawJitter(key.vAmplitude, bMain);
        EffectQuadVertex& bottom = ribbon[static_cast<size_t>(2 * m)];
        EffectQuadVertex& top = ribbon[static_cast<size_t>(2 * m + 1)];
        const bool pinned = m == 0 || m == N - 1;
        const D3DVECTOR X = m == 0 ? beam.S : beam.E;
        const D3DVECTOR B = Add(beam.S, Scale(beam.D, beam.fStep * static_cast<float>(m)));
        switch (rule) {
            // The bottom follows the beam and the top sits W straight above it. The 1 added to Q.y
            // keeps vertical jitter alive for a level beam, whose Q.y is 0.
            case StripRule::kUpright: {
                const D3DVECTOR b =
                    pinned ? X : D3DVECTOR{B.x + Q.x * j.rx, B.y + (Q.y + 1) * j.ry, B.z + Q.z * j.rz};
                Put(bottom, b);
                Put(top, {b.x, b.y + W, b.z});
                break;
            }
            case StripRule::kFlat: {
                // The ends are lifted by half the width, to the middle of the upright strip's
                // ends, so that in shape 2 the two ribbons cross there. Inner sections get no
                // lift.
                if (pinned) {
                    Put(bottom, {X.x - Q.x * h, X.y + h, X.z - Q.z * h});
                    Put(top, {X.x + Q.x * h, X.y + h, X.z + Q.z * h});
                } else {
                    const D3DVECTOR b = {B.x + Q.x * j.rx, B.y + j.ry, B.z + Q.z * j.rz};
                    Put(bottom, {b.x - Q.x * h, b.y, b.z - Q.z * h});
                    Put(top, {b.x + Q.x * h, b.y, b.z + Q.z * h});
                }
                break;
            }
            case StripRule::kAcross: {
                const D3DVECTOR b =
                    pinned ? X : D3DVECTOR{B.x + Q.x * j.rx, B.y + Q.y * j.ry, B.z + Q.z * j.rz};
                Put(bottom, Sub(b, Scale(Q, h)));
                Put(top, Add(b, Scale(Q, h)));
                break;
            }
        }
    }
    *pSkip = *pSkip ? 0 : 1;
}

// ---- Curves -----------------------------------------------------------------------------------

D3DVECTOR JEffectTail::CurvePoint(int nShape, float t, const D3DVECTOR (&P)[4]) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float u = 1 - t;
    float w[4];
    switch (nShape) {
        case 5:
            w[0] = u * u * u / 6;
            w[1] = (3 * t3 - 6 * t2 + 4) / 6;
            w[2] = (-3 * t3 + 3 * t2 + 3 * t + 1) / 6;
            w[3] = t3 / 6;
            break;
        case 6:
            w[0] = 0.5f * (-t3 + 2 * t2 - t);
            w[1] = 0.5f * (3 * t3 - 5 * t2 + 2);
            w[2] = 0.5f * (-3 * t3 + 4 * t2 + t);
            w[3] = 0.5f * (t3 - t2);
            break;
        case 7:
            w[0] = u * u * u;
            w[1] = 3 * t * u * u;
            w[2] = 3 * t2 * u;
            w[3] = t3;
            break;
        case 8:
            w[0] = 2 * t3 - 3 * t2 + 1;
            w[1] = -2 * t3 + 3 * t2;
            w[2] = t3 - 2 * t2 + t;
            w[3] = t3 - t2;
            break;
        default:
            return P[0];
    }
    D3DVECTOR out = {};
    for (int i = 0; i < 4; ++i) out = Add(out, Scale(P[i], w[i]));
    return out;
}

void JEffectTail::BuildCurveStrip(const BeamKey& key, const Beam& beam) {
    const int N = PointCount();
    if (!HasMain() || key.cShape < 5 || key.cShape > 8 || N < 2) return;
    if (key.dwRate >= 2 && m_bMainSkip == 0) {
        m_bMainSkip = 1;
        return;
    }
    const uint32_t R = key.dwRate;
    // A rate of 0 has no phase: the curve then does not wave.
    const float phase = R != 0 ? static_cast<float>(Now() % R) / static_cast<float>(R) : 0;
    // A fall from above 0.8 to below 0.2 is read as the start of a new period and flips the wave's
    // side. At a rate of 1000, clock remainders of 900 and then 50 give 0.9 and 0.05 and flip it.
    // The amplitude `a` is near 0 around that moment, so the flip hardly shows.
    if (m_fLastPhase > 0.8f && phase < 0.2f) m_bCurveSign = m_bCurveSign ? 0 : 1;
    m_fLastPhase = phase;
    // A zero is drawn again once and then replaced by 3, so r is 1 to 4 and stretches the wave
    // length by 1.2 to 1.8. With cStep 10 and r = 3, F is 1.6.
    int r = platform::Rand() % 5;
    if (r == 0) r = platform::Rand() % 5;
    if (r == 0) r = 3;
    const float F = 0.1f * static_cast<float>(key.cStep) * (1 + 0.2f * static_cast<float>(r));
    // Rises from 0 to 0.5 at mid-period and falls back: phases 0.25 and 0.75 both give 0.25.
    const float a = phase <= 0.5f ? phase : 1 - phase;
    const D3DVECTOR P[4] = {Add(Add(beam.S, Scale(beam.D, 2.001f)), key.vStartOffset), beam.S, beam.E,
                            beam.E};
    const float W = key.fWidth;
    auto place = [&](int i) {
        // t advances per vertex, not per pair, and stays below 1. With N = 4, vertices 2 and 3 use
        // t = 0.25 and 0.375, but both take j = 2, so a pair shares one wave offset.
        const float t = static_cast<float>(i) / static_cast<float>(2 * N);
        const int j = i % 2 == 0 ? i : i - 1;
        // A wave length of 0 has no wave.
        float wave =
            F != 0 ? a * std::sin(kPi * kPi * (static_cast<float>(j) / static_cast<float>(N)) / F) : 0;
        if (m_bCurveSign == 0) wave = -wave;
        // Here the key's amplitude is a fixed shift of the whole curve, not a limit for random
        // jitter as in the straight strips.
        D3DVECTOR p = Add(Add(CurvePoint(key.cShape, t, P), {wave, wave, wave}), key.vAmplitude);
        if (i % 2 == 1) p.y += W;
        Put(m_MainVertices[static_cast<size_t>(i)], p);
    };
    for (int i = 0; i < 2 * N; i += 2) place(i);
    for (int i = 1; i < 2 * N; i += 2) place(i);
    const D3DVECTOR up = {0, W, 0};
    // The B-spline does not reach S and E by itself, so its first and last cross-sections are put
    // there, without wave or shift. This has to come after the placing loops, which would
    // overwrite it.
    if (key.cShape == 5) {
        Put(m_MainVertices[0], beam.S);
        Put(m_MainVertices[static_cast<size_t>(2 * N - 2)], beam.E);
        Put(m_MainVertices[1], Add(beam.S, up));
        Put(m_MainVertices[static_cast<size_t>(2 * N - 1)], Add(beam.E, up));
    } else if (key.cShape == 8) {
        Put(m_MainVertices[static_cast<size_t>(2 * N - 1)], Add(beam.E, up));
    }
    m_bMainSkip = m_bMainSkip ? 0 : 1;
}
