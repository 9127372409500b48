// The trailing ribbon: start, the per-frame update with its key tracks and the trail of mode 0,
// drawing and stop.
#include "effect/jeffect_tail.h"

#include <algorithm>
#include <cmath>

#include "effect/effect_common.h"
#include "effect/effect_manager.h"
#include "effect/jeffect_contain.h"
#include "render/render_device.h"
#include "render/texture_manager.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/world_scene_base.h"

using namespace effect_common;

namespace {

// Builds and draws a textured ribbon made of cross-sections with two vertices each. Start checks
// the record, settles the bone model and target, and sizes the buffers for a fixed point count.
// FrameMove finds the key segments that hold the cycle position, colours the vertices and places
// them, through TrailStep in mode 0 and the BuildSegment methods in modes 1 to 4. Mode 0 also
// keeps history between frames: sampled owner points, the last owner position and the fade clock.
// Render draws the result, and Stop clears buffers and history so that the next use starts afresh.
constexpr int kTrailMode = 0;
constexpr int kTargetBeamMode = 1;
constexpr int kBoneBeamMode = 2;
constexpr int kCurveMode = 3;
constexpr int kAimBeamMode = 4;
// A standing owner starts fading the trail out after this long.
constexpr DWORD kStillDelay = 150;
// 60 squared, compared with squared distances.
constexpr float kDefaultViewDistanceSq = 3600.0f;

int ToByte(float value) {
    // Written as a negated test so that NaN, which fails every ordered comparison, also gives 0
    // instead of reaching the cast. Fractions are cut off: 254.9 gives 254.
    if (!(value > 0)) return 0;
    if (value >= 255.0f) return 255;
    return static_cast<int>(value);
}

// Exact on purpose: the last position is a plain copy, so an owner who has not moved compares
// equal, while a tolerance would take a slow walk for standing.
bool Same(float a, float b) {
    return a == b;
}

D3DVECTOR OwnerPoint(const JHuman& owner) {
    return {owner.m_fX, owner.m_fHeight, owner.m_fZ};
}

// Moves positions only; colours and texture coordinates stay. With every vertex on one point the
// triangles have no area and nothing shows.
void SetAll(std::vector<EffectQuadVertex>& ribbon, const D3DVECTOR& p) {
    for (EffectQuadVertex& v : ribbon) {
        v.x = p.x;
        v.y = p.y;
        v.z = p.z;
    }
}

void PlaceVertex(EffectQuadVertex& v, const D3DVECTOR& p) {
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
}

}  // namespace

const TailEffectRecord* TailRecordOf(int nIndex) {
    return g_pEffectManager != nullptr ? g_pEffectManager->GetTailRecord(nIndex) : nullptr;
}

JEffectTail::JEffectTail() {
    m_sKind = kEffectKindTail;
}

JEffectTail::~JEffectTail() = default;

const TailEffectRecord* JEffectTail::Record() const {
    return TailRecordOf(m_nDefIndex);
}

// ---- Start and the ribbons ----------------------------------------------------------------------

int JEffectTail::Start(int nHandle, int nRecord, float x, float y, float z, DWORD dwLife, DWORD dwPeriod,
                       JHuman* pTarget, JSkinMesh* pBoneModel, DWORD dwElapsed) {
    if (static_cast<uint32_t>(nRecord) >= static_cast<uint32_t>(kTailEffectCount)) return 0;
    const TailEffectRecord* found = TailRecordOf(nRecord);
    if (found == nullptr) return 0;
    const TailEffectRecord& record = *found;
    // Fewer than two points would make a negative index count; more than 32767 do not fit the
    // 16-bit indices.
    const auto points = static_cast<int16_t>(record.nPointCount & 0xFFFF);
    if (points < 2) return 0;
    m_nPoolIndex = nHandle;
    m_nDefIndex = nRecord;
    if (record.sMode == kBoneBeamMode || record.sMode == kCurveMode) {
        const Owner owner = LookupOwner(m_sOwnerIndex);
        JSkinMesh* model = owner.pHuman != nullptr ? owner.pHuman->ReadyModel() : nullptr;
        if (model == nullptr) return 0;
        m_pBoneModel = model;
    } else {
        m_pBoneModel = pBoneModel;
    }
    m_nBlendMode = record.cBlend;
    m_sTexture = static_cast<int16_t>(record.nTexture & 0xFFFF);
    m_sPointCount = points;
    SetPosition(x, y, z, 0);
    m_dwLife = dwLife != 0 ? dwLife : record.dwLife;
    m_dwPeriod = dwPeriod != 0 ? dwPeriod : record.dwCycle;
    if (m_dwPeriod == 0) m_bEndless = 0;
    m_dwStartTime = Now() - dwElapsed;
    if (pTarget != nullptr) {
        WorldSceneBase* scene = CurrentSceneBase();
        JHumanContainer* characters = scene != nullptr ? scene->m_pHumanContainer : nullptr;
        const int index = characters != nullptr ? characters->FindIndexById(pTarget->m_nId) : -1;
        if (characters != nullptr && index >= 0 && index < characters->Capacity()) m_nTargetIndex = index;
    } else {
        m_nTargetIndex = -1;
    }
    m_bFree = 0;
    BuildIndices();
    m_MainVertices.clear();
    m_CrossVertices.clear();
    const int8_t shape = record.cShape[0];
    if (shape == 1 || shape == 2) CreateCrossRibbon();
    if (shape == 0 || shape >= 2) CreateMainRibbon();
    m_vecPoints.clear();
    m_vecPoints.reserve(static_cast<size_t>(points - 1));
    return 1;
}

void JEffectTail::BuildIndices() {
    const int n = PointCount();
    // Two triangles for each gap between sections: 3 points give 12 indices, fewer than 2 give
    // none.
    m_Indices.assign(n >= 2 ? static_cast<size_t>(6 * (n - 1)) : 0, 0);
    for (int q = 0; q + 1 < n; ++q) {
        // Section q owns vertices 2q and 2q + 1. For q = 1 the triangles are 2, 3, 5 and 2, 5, 4.
        const auto i = static_cast<uint16_t>(2 * q);
        uint16_t* t = &m_Indices[static_cast<size_t>(6 * q)];
        t[0] = i;
        t[1] = static_cast<uint16_t>(i + 1);
        t[2] = static_cast<uint16_t>(i + 3);
        t[3] = i;
        t[4] = static_cast<uint16_t>(i + 3);
        t[5] = static_cast<uint16_t>(i + 2);
    }
}

namespace {

void MakeRibbon(std::vector<EffectQuadVertex>& ribbon, int n) {
    ribbon.assign(static_cast<size_t>(2 * n), EffectQuadVertex{0, 0, 0, 0xFFFFFFFF, 0, 0});
    for (int j = 0; j < n; ++j) {
        // u runs from 0 to 1 along the ribbon, so 5 points get 0, 0.25, 0.5, 0.75 and 1; v is 1 on
        // the even vertex and 0 on the odd one. The test on n avoids dividing by zero.
        const float u = n > 1 ? static_cast<float>(j) / static_cast<float>(n - 1) : 0;
        ribbon[static_cast<size_t>(2 * j)].u = u;
        ribbon[static_cast<size_t>(2 * j)].v = 1;
        ribbon[static_cast<size_t>(2 * j + 1)].u = u;
        ribbon[static_cast<size_t>(2 * j + 1)].v = 0;
    }
}

}  // namespace

void JEffectTail::CreateMainRibbon() {
    MakeRibbon(m_MainVertices, PointCount());
}

void JEffectTail::CreateCrossRibbon() {
    MakeRibbon(m_CrossVertices, PointCount());
}

// Puts all vertices on the origin, which leaves the ribbons without area while the buffers keep
// their size.
void JEffectTail::CollapseRibbons() {
    SetAll(m_MainVertices, {});
    SetAll(m_CrossVertices, {});
}

// ---- The frame --------------------------------------------------------------------------------

int JEffectTail::FrameMove(DWORD dwNow) {
    if (m_dwPeriod == 0 && !m_bEndless) return 1;
    const TailEffectRecord* found = Record();
    // The signed difference holds across a wrap of the clock; a start still ahead keeps the ribbon
    // hidden.
    if (found == nullptr || static_cast<int32_t>(m_dwStartTime - dwNow) > 0) {
        m_bVisible = 0;
        return 1;
    }
    const TailEffectRecord& record = *found;
    const uint32_t e = dwNow - m_dwStartTime;
    if (record.cAlphaMode == 3) {
        // A pulse period of 0 or less pulses nothing.
        m_fFade = record.sPulsePeriod > 0
                      ? static_cast<float>(e % static_cast<uint32_t>(record.sPulsePeriod)) /
                            static_cast<float>(record.sPulsePeriod)
                      : 0;
    }
    // Without a period the cycle position keeps its last value, and the division by zero is
    // avoided.
    if (m_dwPeriod != 0) m_fCycle = static_cast<float>(e % m_dwPeriod) / static_cast<float>(m_dwPeriod);
    // A life of 0 does not expire. Stop clears the buffers, so the frame has to end here.
    if (m_dwLife != 0 && e >= m_dwLife) {
        if (dwNow != m_dwStartTime) Stop();
        m_bVisible = 0;
        return 1;
    }
    if (m_fCycle < 0.01f && e < m_dwPeriod) m_bVisible = 0;

    const Owner owner = LookupOwner(m_sOwnerIndex);
    const Owner target = LookupOwner(m_nTargetIndex);
    // Ends the frame before any vertex is touched; Render makes the same test and draws nothing.
    if (owner.bMissing || target.bMissing) return 0;
    D3DVECTOR at;
    // The distance is measured from the owner when there is one, since the ribbon is built around
    // it, and otherwise from the effect's position.
    if (owner.pHuman != nullptr)
        at = OwnerPoint(*owner.pHuman);
    else
        GetPosition(&at);
    const float d2 = EyeDistanceSq(at);
    if (m_nParentIndex > 0 && g_pEffectManager != nullptr) {
        JEffect* entry = g_pEffectManager->GetEffect(m_nParentIndex);
        if (entry != nullptr && entry->m_sKind == kEffectKindContain) {
            auto* parent = static_cast<JEffectContain*>(entry);
            // The ribbon is left as it is while the composite's children are not live or this one
            // has not been started by it.
            if (!parent->m_bChildrenLive || !m_bStartedByParent) return 1;
            const ContainEffectRecord* composite = ContainRecordOf(*parent);
            const float r = composite != nullptr ? composite->fViewDistance : 0;
            if (r > 0 && d2 > r * r) {
                m_bVisible = 0;
                return 0;
            }
        }
    }
    m_bVisible = 1;
    const float r = record.fViewDistance;
    if (r > 0 ? d2 > r * r : d2 > kDefaultViewDistanceSq) {
        m_bVisible = 0;
        // Drops the old shape, so a stale ribbon is not left lying at its last place.
        CollapseRibbons();
        return 0;
    }

    // Every segment holding the cycle position applies; a later one overrides an earlier.
    const int keys = std::clamp<int32_t>(record.nKeyCount, 0, kTailKeys);
    // Shared by the segments of one frame: TrailStep leaves it unchanged when its sample period is
    // below 1.
    uint32_t elapsed = 0;
    for (int k = 0; k + 1 < keys; ++k) {
        const float t0 = record.fKeyTime[k];
        const float t1 = record.fKeyTime[k + 1];
        // Both ends are inclusive, so a position exactly on an inner key matches twice. With keys
        // at 0, 0.5 and 1, position 0.5 runs k = 0 with t = 1 and then k = 1 with t = 0.
        if (!(t0 <= m_fCycle && m_fCycle <= t1)) continue;
        // Two keys at one time: the later key holds.
        const float t = t1 > t0 ? (m_fCycle - t0) / (t1 - t0) : 1.0f;
        int alpha = ToByte(LerpChannel(record.dwKeyColour, k, t, 24));
        if (record.cAlphaMode == 3) {
            // Clamped before it becomes unsigned, where a negative value would turn huge.
            const auto second = static_cast<uint32_t>(std::clamp<int16_t>(record.sPulseAlpha, 0, 255));
            alpha = BlinkValue(static_cast<uint32_t>(alpha), second, 0.5f, 0.5f, t);
        }
        const auto red = static_cast<uint32_t>(ToByte(LerpChannel(record.dwKeyColour, k, t, 16)));
        const auto green = static_cast<uint32_t>(ToByte(LerpChannel(record.dwKeyColour, k, t, 8)));
        const auto blue = static_cast<uint32_t>(ToByte(LerpChannel(record.dwKeyColour, k, t, 0)));
        // Packed as alpha, red, green, blue from the top: 255, 128, 64, 0 gives 0xFF804000. ToByte
        // keeps the three colour channels from spilling into their neighbours.
        const uint32_t colour = static_cast<uint32_t>(alpha) << 24 | red << 16 | green << 8 | blue;
        for (EffectQuadVertex& v : m_MainVertices) v.dwColor = colour;
        for (EffectQuadVertex& v : m_CrossVertices) v.dwColor = colour;
        // The factor is 1/256, so alpha 255 gives 0.99609375 and not quite 1.
        m_fKeyAlpha = static_cast<float>(alpha) * 0.00390625f;

        BeamKey key;
        // Shape, rate, step and bones hold from key k until the next key; width, amplitude and
        // offsets are blended.
        key.cShape = record.cShape[k];
        key.dwRate = record.dwRate[k];
        key.fWidth = Lerp(record.fWidth, k, t);
        key.cStep = record.cStep[k];
        key.vAmplitude = {Lerp(record.fAmplitudeX, k, t), Lerp(record.fAmplitudeY, k, t),
                          Lerp(record.fAmplitudeZ, k, t)};
        key.vStartOffset = {Lerp(record.fStartOffsetX, k, t), Lerp(record.fStartOffsetY, k, t),
                            Lerp(record.fStartOffsetZ, k, t)};
        key.vEndOffset = {Lerp(record.fEndOffsetX, k, t), Lerp(record.fEndOffsetY, k, t),
                          Lerp(record.fEndOffsetZ, k, t)};
        // Without a model there are no bones to name, so both numbers become -1 whatever the
        // record says.
        key.nStartBone = m_pBoneModel != nullptr ? record.nStartBone[k] : -1;
        key.nEndBone = m_pBoneModel != nullptr ? record.nEndBone[k] : -1;
        switch (record.sMode) {
            case kTrailMode:
                // True means that the owner was seen for the first time or stands still; the
                // remaining segments are then skipped for this frame.
                if (TrailStep(record, k, t, owner.pHuman, dwNow, &elapsed)) return 1;
                break;
            case kTargetBeamMode:
                // The beam between two characters needs both; if either is absent the ribbon is
                // built by BuildSegment2, which takes no target.
                if (owner.pHuman != nullptr && target.pHuman != nullptr)
                    BuildSegment(key, owner.pHuman, target.pHuman);
                else
                    BuildSegment2(key, owner.pHuman);
                break;
            case kBoneBeamMode:
                BuildSegment2(key, owner.pHuman);
                break;
            case kCurveMode:
                BuildSegment3(key, owner.pHuman);
                break;
            case kAimBeamMode:
                if (owner.pHuman != nullptr) {
                    // Mode 4 clears the amplitude. Unlike in mode 1, the target passed on here may
                    // be null.
                    key.vAmplitude = {};
                    BuildSegment(key, owner.pHuman, target.pHuman);
                }
                break;
            default:
                break;
        }
    }
    return 1;
}

// ---- The trail of mode 0 ------------------------------------------------------------------------

bool JEffectTail::TrailStep(const TailEffectRecord& record, int k, float t, const JHuman* pOwner, DWORD dwNow,
                            uint32_t* pElapsed) {
    // False lets FrameMove go on with later segments, and without an owner the trail state is left
    // alone.
    if (pOwner == nullptr) return false;
    const JHuman& owner = *pOwner;
    const D3DVECTOR P = OwnerPoint(owner);
    const float period_value = static_cast<float>(record.nSamplePeriod[k]) * (1 - t) +
                               static_cast<float>(record.nSamplePeriod[k + 1]) * t;
    // Out-of-range values (a record's garbage) sample never rather than overflow.
    const int32_t p =
        period_value >= 1.0f && period_value < 2147483520.0f ? static_cast<int32_t>(period_value) : 0;
    // The place within the current sample period: 250 after the move began, with a period of 100,
    // gives 50. BuildSegment4 compares it with the previous frame's value.
    if (p > 0) *pElapsed = (dwNow - m_dwMoveStart) % static_cast<uint32_t>(p);
    const uint32_t e = *pElapsed;

    D3DVECTOR& L = m_vLastOwnerPos;
    // The marker set by Stop means that there is no earlier position to compare with, so this
    // frame records the owner's place and builds nothing.
    if (L.x == kUnsetPosition && L.y == kUnsetPosition && L.z == kUnsetPosition) {
        m_fTrailAlpha = 0;
        m_dwFadeEnd = 0;
        m_dwLastElapsed = 0;
        L = P;
        return true;
    }
    // Only x and z are compared. A height of 0, now or in the last frame, counts as moving.
    const bool standing = Same(L.x, P.x) && Same(L.z, P.z) && L.y != 0 && P.y != 0;
    if (standing) {
        m_dwMoveStart = 0;
        // Marks when the rest began. If that was at 1000, the fade is first advanced at 1151, and
        // only while some trail alpha is left. The vertices are not rebuilt in the meantime.
        if (m_dwStillStart == 0) m_dwStillStart = dwNow;
        if (m_fTrailAlpha > 0 && dwNow - m_dwStillStart > kStillDelay)
            UpdateTrailFade(owner, dwNow, record.nFadeTime[k]);
        L = P;
        return true;
    }
    // The two clocks exclude each other: moving clears the rest clock, just as standing clears the
    // move clock.
    m_dwStillStart = 0;
    if (m_dwMoveStart == 0) m_dwMoveStart = dwNow;
    BuildSegment4(owner, Lerp(record.fWidth, k, t), e, p, Lerp(record.fStartOffsetX, k, t),
                  Lerp(record.fStartOffsetY, k, t), Lerp(record.fStartOffsetZ, k, t));
    // Adds to the positions BuildSegment4 has just laid, so it has to come after it.
    ApplyWobble(dwNow, record.dwRate[k], record.cStep[k], record.fAmplitudeX[k], record.fAmplitudeY[k],
                record.fAmplitudeZ[k]);
    // Stored after BuildSegment4, which needs the old value to notice that a sample period has
    // ended.
    m_dwLastElapsed = e;
    // An alpha at or above the key's drops to it at once; a lower one rises through the fade.
    if (m_fKeyAlpha <= m_fTrailAlpha)
        m_fTrailAlpha = m_fKeyAlpha;
    else
        UpdateTrailFade(owner, dwNow, record.nFadeTime[k]);
    // Updated last, because UpdateTrailFade compares this position with the owner's present one.
    L = P;
    return false;
}

void JEffectTail::PushPoint(const D3DVECTOR& p) {
    // The max keeps a point count of 0 from becoming a huge unsigned limit. With 5 points at most
    // 4 samples are kept, and the oldest, at the front, is dropped first.
    const auto limit = static_cast<size_t>(std::max(PointCount() - 1, 0));
    if (limit == 0) return;
    while (m_vecPoints.size() >= limit) m_vecPoints.erase(m_vecPoints.begin());
    m_vecPoints.push_back(p);
}

void JEffectTail::LayTrailOnOwner(const JHuman& owner) {
    SetAll(m_MainVertices, OwnerPoint(owner));
}

void JEffectTail::BuildSegment4(const JHuman& owner, float fWidth, uint32_t e, int32_t p, float fLeadX,
                                float fLeadY, float fLeadZ) {
    const float lift = owner.m_fHeightOffset;
    const D3DVECTOR c = {owner.m_fX, owner.m_fHeight + lift, owner.m_fZ};
    const auto period = static_cast<float>(p);
    if (static_cast<float>(e) < 0.45f * period && static_cast<float>(m_dwLastElapsed) > 0.55f * period)
        PushPoint(c);
    const int n = static_cast<int>(m_vecPoints.size());
    const int N = PointCount();
    if (n == 0 || !HasMain()) return;
    if (n < N - 1) LayTrailOnOwner(owner);

    // The raised edge at the owner leans toward where it is heading.
    WorldSceneBase* scene = CurrentSceneBase();
    const float ground = scene != nullptr
                             ? scene->GetHeight(owner.m_fPathTargetX, owner.m_fPathTargetZ, nullptr, 1, -1)
                             : owner.m_fHeight;
    D3DXVECTOR3 d(owner.m_fPathTargetX - c.x, ground + lift - c.y, owner.m_fPathTargetZ - c.z);
    D3DXVec3Normalize(&d, &d);
    EffectQuadVertex* v = m_MainVertices.data();
    PlaceVertex(v[0], c);
    PlaceVertex(v[1],
                {c.x + d.x * fLeadX, fWidth + owner.m_fHeight + lift + d.y * fLeadY, c.z + d.z * fLeadZ});
    for (int i = 0; i < n; ++i) {
        const D3DVECTOR& point = m_vecPoints[static_cast<size_t>(i)];
        const int section = n - i;
        PlaceVertex(v[2 * section], point);
        PlaceVertex(v[2 * section + 1], {point.x, point.y + fWidth, point.z});
    }
    for (int section = n + 1; section < N; ++section) {
        v[2 * section] = EffectQuadVertex{
            v[2 * n].x, v[2 * n].y, v[2 * n].z, v[2 * section].dwColor, v[2 * section].u, v[2 * section].v};
        v[2 * section + 1] = EffectQuadVertex{v[2 * n + 1].x,       v[2 * n + 1].y,
                                              v[2 * n + 1].z,       v[2 * section + 1].dwColor,
                                              v[2 * section + 1].u, v[2 * section + 1].v};
    }
}

void JEffectTail::ApplyWobble(DWORD dwNow, uint32_t dwPeriod, int8_t cStep, float ax, float ay, float az) {
    if (dwPeriod == 0 || !HasMain()) return;
    // One full turn per period: a quarter of the way through, the angle is half of pi and the
    // cosine 0; at the start it is 1.
    float a = static_cast<float>(dwNow % dwPeriod) * kPi * 2 / static_cast<float>(dwPeriod);
    if (a > kTwoPi) a -= kTwoPi;
    const float c = std::cos(a);
    // A step byte below 0 would never advance (or walk backwards): every section then wobbles.
    const int stride = std::max(cStep + 1, 1);
    const int N = PointCount();
    // Begins at 1 so that the edge at the owner stays put, and ends at section N - 1. With 6
    // points and a step byte of 1 it moves sections 1, 3 and 5.
    for (int m = 1; 2 * (m - 1) + 2 < 2 * N - 1; m += stride) {
        EffectQuadVertex& bottom = m_MainVertices[static_cast<size_t>(2 * m)];
        EffectQuadVertex& top = m_MainVertices[static_cast<size_t>(2 * m + 1)];
        bottom.x += c * ax;
        top.x += c * ax;
        bottom.z += c * az;
        top.z += c * az;
        // x and z shift both edges together, but in y the edges part: with c = 1 and ay = 0.1 the
        // section grows 0.2 taller, and with c = -1 it shrinks by as much.
        bottom.y -= c * ay;
        top.y += c * ay;
    }
}

void JEffectTail::UpdateTrailFade(const JHuman& owner, DWORD dwNow, int32_t nFadeTime) {
    const D3DVECTOR& L = m_vLastOwnerPos;
    const D3DVECTOR O = OwnerPoint(owner);
    if (L.x == kUnsetPosition && L.y == kUnsetPosition && L.z == kUnsetPosition) {
        m_fTrailAlpha = 0;
        m_dwFadeEnd = 0;
        return;
    }
    const float A = m_fKeyAlpha;
    // Height is left out here but counts in the next test, so a change of height alone makes both
    // true; the moved branch then runs last.
    const bool still = Same(L.x, O.x) && Same(L.z, O.z);
    const bool moved = !Same(L.x, O.x) || !Same(L.y, O.y) || !Same(L.z, O.z);
    // The end time is set once per fade, when a visible trail comes to rest or an invisible one
    // starts to move.
    if (m_dwFadeEnd == 0 && ((m_fTrailAlpha > 0 && still) || (m_fTrailAlpha == 0 && moved)))
        m_dwFadeEnd = dwNow + static_cast<uint32_t>(std::max(nFadeTime, 0));
    if (m_dwFadeEnd == 0) return;
    // A fade time of 0 or less fades at once.
    const auto F = static_cast<float>(nFadeTime);
    // Past the end time the unsigned difference wraps to a large number; the tests against dwNow
    // below keep it from being used.
    const float left = static_cast<float>(m_dwFadeEnd - dwNow);
    if (still) {
        if (m_dwFadeEnd < dwNow || nFadeTime <= 0) {
            m_dwFadeEnd = 0;
            m_fTrailAlpha = 0;
        } else {
            // Falls in a straight line: with A = 0.8, F = 400 and 100 left, the alpha is 0.2.
            m_fTrailAlpha = left * A / F;
        }
    }
    if (moved && m_dwFadeEnd != 0) {
        if (dwNow <= m_dwFadeEnd && m_fTrailAlpha <= A && nFadeTime > 0) {
            // The mirror of the fall: the same numbers give 0.8 - 0.2 = 0.6. Once the time is
            // over, or with no fade time, the alpha goes straight to A.
            m_fTrailAlpha = A - left * A / F;
        } else {
            m_dwFadeEnd = 0;
            m_fTrailAlpha = A;
        }
    }
}

// ---- Drawing and stop -------------------------------------------------------------------------

int JEffectTail::Render() {
    const TailEffectRecord* found = Record();
    if (!m_bVisible || found == nullptr) return 0;
    const TailEffectRecord& record = *found;
    const Owner owner = LookupOwner(m_sOwnerIndex);
    const Owner target = LookupOwner(m_nTargetIndex);
    if (owner.bMissing || target.bMissing) return 0;
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr) return 0;
    const int mode = record.sMode;
    const int N = PointCount();
    // Until N - 1 points are sampled, every main vertex goes to the owner's point, so the ribbon
    // has no area. With 5 points it takes 4 samples to show.
    if (mode == kTrailMode && owner.pHuman != nullptr && static_cast<int>(m_vecPoints.size()) < N - 1)
        LayTrailOnOwner(*owner.pHuman);

    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    rd->SetRenderState(D3DRS_FOGENABLE, 0);
    rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    rd->SetRenderState(D3DRS_LIGHTING, 0);
    if (m_nBlendMode == 1) {
        rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        rd->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    } else {
        rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        rd->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    }
    rd->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    for (DWORD stage = 1; stage < 4; ++stage) rd->SetTexture(stage, nullptr);
    // Has to follow the blend choice, since it replaces the alpha stage set there. The trail's
    // alpha comes from the texture factor instead of the vertices: 0.5 gives 127 and a factor of
    // 0x7FFFFFFF.
    if (mode == kTrailMode && m_sOwnerIndex >= 0) {
        rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        rd->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
        const auto alpha = static_cast<uint32_t>(ToByte(m_fTrailAlpha * 255.0f));
        rd->SetRenderState(D3DRS_TEXTUREFACTOR, alpha << 24 | 0xFFFFFFu);
    }
    // Clamping keeps filtering at u or v of 0 and 1 from blending in the opposite edge of the
    // texture.
    rd->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    rd->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    rd->SetTexture(0,
                   g_pTextureManager != nullptr ? g_pTextureManager->GetEffectTexture(m_sTexture) : nullptr);
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // The vertices are already in world coordinates, so no further transform may apply.
    device->SetTransform(D3DTS_WORLD, &identity);
    // The ribbon is a flat strip that can be seen from both sides.
    rd->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // A shader a previous pass left bound would take the ribbons' vertices.
    device->SetVertexShader(nullptr);
    device->SetFVF(kEffectQuadFvf);

    auto draw = [&](const std::vector<EffectQuadVertex>& ribbon) {
        // An empty ribbon is one that Start did not create for this shape. The size test ties the
        // index buffer to N: 5 points mean 24 indices, 10 vertices and 8 triangles.
        if (ribbon.empty() || N < 2 || m_Indices.size() != static_cast<size_t>(6 * (N - 1))) return;
        device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(2 * N),
                                       static_cast<UINT>(2 * N - 2), m_Indices.data(), D3DFMT_INDEX16,
                                       ribbon.data(), sizeof(EffectQuadVertex));
    };
    if (mode == kTrailMode) {
        if (owner.pHuman != nullptr) draw(m_MainVertices);
    } else if (mode == kTargetBeamMode || mode == kBoneBeamMode) {
        draw(m_MainVertices);
        draw(m_CrossVertices);
    } else if (mode == kCurveMode || mode == kAimBeamMode) {
        draw(m_MainVertices);
    }

    // JEffectSkin::Render does not set culling or texture addressing itself, so these are put back
    // before other draws follow.
    rd->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    rd->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    rd->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    return 1;
}

void JEffectTail::Stop() {
    m_MainVertices = {};
    m_CrossVertices = {};
    m_Indices = {};
    m_vecPoints = {};
    m_sPointCount = 0;
    m_sTexture = -1;
    // Makes the next TrailStep start afresh instead of measuring movement from the previous
    // owner's place.
    m_vLastOwnerPos = {kUnsetPosition, kUnsetPosition, kUnsetPosition};
    m_fTrailAlpha = 0;
    m_fKeyAlpha = 0;
    m_dwFadeEnd = 0;
    m_dwLastElapsed = 0;
    // Start keeps the present index when it cannot find its target, so an old one must not remain.
    m_nTargetIndex = -1;
    // Only the pointer is dropped; the model belongs to someone else and is not deleted here.
    m_pBoneModel = nullptr;
    // The base detaches the entry from the owner's handle tables (a handle left there would later
    // stop another effect) and frees it.
    JEffect::Stop();
    // Skipped when the base has already marked the entry free, so it is not released again.
    if (!m_bFree) {
        ReleaseAndClear();
        Reset();
    }
}
