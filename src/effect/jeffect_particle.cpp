// The particle emitter: start, emission, the per-frame update with its key tracks, and the colour.
#include "effect/jeffect_particle.h"

#include <algorithm>
#include <cmath>

#include "base/options.h"
#include "effect/effect_common.h"
#include "effect/effect_manager.h"
#include "effect/jeffect_contain.h"
#include "platform/system/system.h"
#include "render/render_device.h"
#include "world/jhuman.h"

using namespace effect_common;

namespace {

// (rand() mod 10 * 0.1 - 0.5) * range: a drift within half the range either way.
float DrawDrift(float range) {
    // Ten equal steps from -0.5 to 0.4 of the range, so the low end is reached and the high end is
    // not: with range 2, a remainder of 0 gives -1.0 and a remainder of 9 gives 0.8.
    return (static_cast<float>(platform::Rand() % 10) * 0.1f - 0.5f) * range;
}

// Thousandths from 0 to 0.999; 1 itself is not drawn, so Emit sets its blend factors to 1 by hand
// where it needs exactly that.
float DrawFraction() {
    return static_cast<float>(platform::Rand() % 1000) / 1000.0f;
}

// A colour channel as the byte it stands for: garbage curves (NaN, out of range) land on the ends.
int ToByte(float value) {
    // Written as a negated test because a comparison with NaN is false: NaN ends here as 0 and
    // does not reach the cast, which is undefined for values an int cannot hold.
    if (!(value > 0)) return 0;
    if (value >= 255.0f) return 255;
    return static_cast<int>(value);
}

uint32_t Channel(uint32_t argb, int shift) {
    return (argb >> shift) & 0xFFu;
}

}  // namespace

const ParticleEffectRecord* ParticleRecordOf(int nIndex) {
    return g_pEffectManager != nullptr ? g_pEffectManager->GetParticleRecord(nIndex) : nullptr;
}

// The texture corners are set once here, and DrawQuad rewrites just position and colour. u runs
// against x (corner 0, at -w, has u = 1), which the half turn in DrawQuad's rotation evens out.
// The matrices start as identity so that a mesh drawn before any placement has a defined one.
JEffectParticle::JEffectParticle() {
    m_sKind = kEffectKindParticle;
    m_Quad[0].u = 1;
    m_Quad[2].u = 1;
    m_Quad[2].v = 1;
    m_Quad[3].v = 1;
    for (D3DXMATRIX& m : m_matParticle) D3DXMatrixIdentity(&m);
    D3DXMatrixIdentity(&m_matParent);
}

const ParticleEffectRecord* JEffectParticle::Record() const {
    return ParticleRecordOf(m_nDefIndex);
}

// Null has two meanings, told apart by the flag. An index of 0 or less, or an entry that is not a
// composite, means the emitter stands alone; an index that finds no entry sets the flag, and
// callers then give up instead of carrying on as if parentless.
JEffectContain* JEffectParticle::Parent(bool* pMissing) const {
    *pMissing = false;
    if (m_nParentIndex <= 0) return nullptr;
    JEffect* parent = g_pEffectManager != nullptr ? g_pEffectManager->GetEffect(m_nParentIndex) : nullptr;
    if (parent == nullptr) {
        *pMissing = true;
        return nullptr;
    }
    return parent->m_sKind == kEffectKindContain ? static_cast<JEffectContain*>(parent) : nullptr;
}

void JEffectParticle::FollowParent(const JEffectContain& parent) {
    D3DVECTOR at;
    parent.GetPosition(&at);
    SetPosition(at.x, at.y, at.z, 0);
    m_matAttach = parent.m_matAttach;
    m_matAttach2 = parent.m_matAttach2;
}

// Fills the entry from the record, then makes the first emission. m_bFree is cleared only after
// the count and parent checks have passed, so a refused start returns 0 without claiming the
// entry, although many fields have already been overwritten by then.
int JEffectParticle::Start(int nHandle, int nRecord, float x, float y, float z, float fDirX, float fDirY,
                           float fDirZ, int nLife, int nPeriod, float fOffsetScale, int nParent,
                           int8_t cWorldFlag, int8_t cAttachMode, int bRestartParent, float fSizeScale,
                           float fSpeedScale, DWORD dwElapsed) {
    const ParticleEffectRecord* found = ParticleRecordOf(nRecord);
    if (found == nullptr) return 0;
    const ParticleEffectRecord& record = *found;
    m_nPoolIndex = nHandle;
    m_nDefIndex = nRecord;
    m_sAttachMode = cAttachMode;
    m_bRestartParent = static_cast<uint8_t>(bRestartParent);
    m_cColourMode = record.byColourSource;
    m_nBlendMode = record.sBlend;
    m_wFirstFrame = static_cast<uint16_t>(record.nFirstFrame);
    m_wCurFrame = m_wFirstFrame;
    m_wFrameCount = static_cast<uint16_t>(record.nFrameCount);
    m_cMotionType = static_cast<uint8_t>(record.cMotionType);
    m_bStretch = static_cast<uint8_t>(record.cStretch);
    m_cStretchFactor = record.cStretchFactor;
    m_cAxisLock = 0;

    // The low byte is read as signed, so a stored 200 becomes -56 and is refused below.
    int count = static_cast<int8_t>(record.nParticleCount & 0xFF);
    // Reduced effects keep a third of a large emitter.
    if (count > kMaxParticles && g_Options.Effect == 0) count = count * (2 * g_Options.Effect + 1) / 3;
    // Tested after the reduction: with reduced effects 45 becomes 15 and passes, while 48 becomes
    // 16 and is refused. At other settings 16 is already too many.
    if (count > kMaxParticles || count < 0) {
        m_cCount = 0;
        return 0;
    }
    m_cCount = static_cast<int8_t>(count);

    // Emit draws drifts only while particle 0 has none, so this reset makes the first emission
    // draw new ones in place of those left by an earlier use of the entry.
    m_Particles[0].vDrift = {};
    for (int c = 0; c < 3; ++c) {
        // Start angles are drawn here and not in Emit, so a particle keeps its angle through all
        // cycles of this start. A remainder of 250 gives a quarter turn.
        if (record.byRandomRotation[c] == 1) {
            for (int p = 0; p < count; ++p)
                m_Particles[p].fRotationOffset[c] =
                    static_cast<float>(platform::Rand() % 1000) * kPi * 2 / 1000.0f;
        } else {
            for (ParticleState& particle : m_Particles) particle.fRotationOffset[c] = 0;
        }
    }

    m_vStartPos = m_vEndPos = {x, y, z};
    SetPosition(x, y, z, 0);
    if (cWorldFlag > 0) m_bWorldEffect = cWorldFlag;
    // A parent of 0 is stored and detaches the emitter, since Parent() takes 0 as none; -1 leaves
    // the old index in place.
    if (nParent > -1) m_nParentIndex = nParent;
    bool missing = false;
    JEffectContain* parent = Parent(&missing);
    if (missing) return 0;
    // Attach mode 2 keeps the position passed in; the other modes begin at the parent's position.
    if (parent != nullptr && m_sAttachMode != 2) {
        D3DVECTOR at;
        parent->GetPosition(&at);
        SetPosition(at.x, at.y, at.z, 0);
    }

    // Unsigned arithmetic, so it holds across a wrap of the tick count. With 500 elapsed, the
    // first update already sees an age of at least 500 ms.
    m_dwStartTime = Now() - dwElapsed;
    m_fPrevCycle = 0;
    m_bFree = 0;
    m_dwLife = nLife != 0 ? static_cast<uint32_t>(nLife) : record.dwLife;
    m_dwPeriod = nPeriod != 0 ? static_cast<uint32_t>(nPeriod) : record.dwCycle;
    // Zero from both the caller and the record means no end: FrameMove skips its life test for 0,
    // and it accepts a period of 0 only from an endless emitter.
    if (m_dwLife == 0) m_bEndless = 1;
    // Yaw is measured from +z towards +x: direction (0, 0, 1) gives 0 and (1, 0, 0) gives a
    // quarter turn.
    if (record.nAttachMode == 3) {
        m_fYaw = std::atan2(fDirX, fDirZ);
        m_fPitch = std::atan2(fDirY, fDirZ);
        m_fRoll = 0;
    }
    // A child takes its parent's size scale and the argument is ignored.
    m_fSizeScale = parent != nullptr ? parent->m_fSizeScale : fSizeScale;
    m_fOffsetScale = fOffsetScale;
    m_fSpeedScale = fSpeedScale;
    // Must come last: Emit reads the record index, count, yaw, parent and speed scale set above.
    Emit();
    return 1;
}

// Begins a cycle, called by Start and by FrameMove at a wrap. It works out the shared drift, takes
// the parent's placement, then gives the live particles their drift and launch velocity and clears
// the motion state of all slots.
void JEffectParticle::Emit() {
    const ParticleEffectRecord* found = Record();
    if (found == nullptr) return;
    const ParticleEffectRecord& record = *found;
    const DWORD now = Now();
    // Clearing the previous cycle keeps the wrap test in FrameMove from firing again at once, and
    // a frame step of 0 means the emitting update adds nothing to the fall.
    m_fPrevCycle = 0;
    m_fFrameStep = 0;
    m_dwLastFrameTime = now;
    const JHuman* owner = LookupOwner(m_sOwnerIndex).pHuman;

    const D3DVECTOR& first = m_Particles[0].vDrift;
    // Decided once before the loop, because the loop overwrites the drift of particle 0 that this
    // test reads. A drift that is not zero is kept through later cycles.
    const bool draw_drift = first.x == 0 && first.y == 0 && first.z == 0;
    // The record holds ranges in tenths: 20 stands for a range of 2.0.
    const float h = static_cast<float>(record.byDriftRangeXZ) * 0.1f;
    const float v = static_cast<float>(record.byDriftRangeY) * 0.1f;
    D3DVECTOR common = {};
    // Mode 2 draws one drift that all particles share, so the group shifts as a whole; mode 1
    // draws one per particle in the loop below.
    if (draw_drift && record.byDriftMode == 2) {
        if (h != 0) common.x = DrawDrift(h);
        if (v != 0) common.y = DrawDrift(v);
        if (h != 0) common.z = DrawDrift(h);
    }

    bool missing = false;
    JEffectContain* parent = Parent(&missing);
    if (missing) return;
    const ContainEffectRecord* composite = parent != nullptr ? ContainRecordOf(*parent) : nullptr;
    if (parent != nullptr && composite != nullptr) {
        const ContainEffectRecord& c = *composite;
        // The composite's own randomness is added on top. Its mode 1 draws separately for this
        // child, while mode 2 takes the offset stored in the parent, which is the same for all
        // children that read it.
        if (c.byRandomMode == 1) {
            const float a = static_cast<float>(c.byRandomRangeXZ) * 0.1f;
            const float b = static_cast<float>(c.byRandomRangeY) * 0.1f;
            common.x += DrawDrift(a);
            common.y += DrawDrift(b);
            common.z += DrawDrift(a);
        } else if (c.byRandomMode == 2) {
            common = Add(common, parent->m_vCycleRandomOffset);
        }
        if (m_sAttachMode != 2) {
            // The parent is restarted and updated before its placement matrix, child point and
            // position are read below, so this emission starts from the new state.
            if (m_bRestartParent) {
                JHuman* parent_owner = LookupOwner(parent->m_sOwnerIndex).pHuman;
                parent->RestartMotion(c, now, parent_owner);
                parent->UpdateMotion(c, now, c.cFollowMode, c.cOrientationMode, parent_owner);
            }
            if (m_sAttachMode == 1) m_matParent = parent->m_matPlacement;
            // The composite's +23 byte is its children's follow flag.
            const int follow = c.cRandomMotion;
            if (m_sAttachMode == 0 && follow == 1) {
                if (parent->m_bWorldEffect) {
                    SetPosition(parent->m_vChildPoint.x, parent->m_vChildPoint.y, parent->m_vChildPoint.z, 0);
                } else if (c.cFollowMode != 2) {
                    FollowParent(*parent);
                }
            } else if (c.cFollowMode != 2 && m_sAttachMode != 3) {
                FollowParent(*parent);
            }
        }
    }

    const int dm = record.nAttachMode;
    // The map object's angle is asked for only without an owner; the sentinel otherwise makes the
    // test for it in the loop fail.
    const float map_angle = owner == nullptr ? GetMapObjectAngle() : kNoMapAngle;
    const int count = std::clamp<int>(m_cCount, 0, kMaxParticles);
    for (int p = 0; p < count; ++p) {
        ParticleState& particle = m_Particles[p];
        if (draw_drift) {
            if (record.byDriftMode == 1) {
                particle.vDrift.x = DrawDrift(h) + common.x;
                particle.vDrift.y = DrawDrift(v) + common.y;
                particle.vDrift.z = DrawDrift(h) + common.z;
            } else {
                particle.vDrift = common;
            }
        }
        float r1 = DrawFraction();
        float r2 = DrawFraction();
        float r3 = DrawFraction();
        // Motion type 4 has no randomness: with all factors at 1 the first value of each pair is
        // taken.
        if (m_cMotionType == 4) r1 = r2 = r3 = 1;
        const float* m = record.fMotion;
        // A blend between the two ends of the range: with m[0] = 2, m[1] = 4 and r1 = 0.25 the
        // speed is 0.5 + 3 = 3.5.
        const float speed = m[0] * r1 + (1 - r1) * m[1];
        const float azimuth = m[4] * r3 + (1 - r3) * m[5];
        const float tilt = m[2] * r2 + (1 - r2) * m[3];
        particle.fTilt = tilt;
        particle.fAzimuth = azimuth;
        if ((composite != nullptr && composite->cFollowMode == 0) || dm == 2 ||
            (dm == 1 && m_nAttachPoint == 12))
            m_fYaw = OwnerFacing(*this, owner, m_fYaw);
        if (m_cMotionType == 1 || m_cMotionType == 3 || m_cMotionType == 5) {
            bool turned = true;
            float yaw = azimuth;
            // A composite in follow mode 3 takes precedence over the record's direction mode, and
            // its yaw is added to the azimuth.
            if (composite != nullptr && composite->cFollowMode == 3) {
                yaw = parent->m_fYaw + azimuth;
            } else if (dm == 0) {
                yaw = azimuth;
            } else if (dm == 1) {
                yaw = owner != nullptr || map_angle != kNoMapAngle ? azimuth : m_fYaw + azimuth;
            } else if (dm == 2) {
                yaw = OwnerFacing(*this, owner, m_fYaw) + azimuth;
            } else if (dm == 3) {
                yaw = m_fYaw + azimuth;
            } else {
                turned = false;
            }
            D3DXMATRIX tilt_matrix, turn_matrix, both;
            // The launch direction is the up vector tilted about z, then turned about y. A tilt of
            // 0 goes straight up whatever the azimuth, and a quarter turn goes out level. Swapping
            // the two turns would make the azimuth useless, as turning the up vector about y
            // changes nothing.
            D3DXMatrixRotationZ(&tilt_matrix, -tilt);
            both = tilt_matrix;
            if (turned) {
                D3DXMatrixRotationY(&turn_matrix, yaw);
                D3DXMatrixMultiply(&both, &tilt_matrix, &turn_matrix);
            }
            particle.vVelocity = Scale(TransformPoint({0, 1, 0}, both), speed * m_fSpeedScale);
            particle.vDisplacement = {};
        }
    }

    m_fFall = 0;
    // Clears all 15 slots, not just the live ones. With the stretch at 0, DrawQuad leaves the
    // quad's edges alone until a new value is measured.
    for (ParticleState& particle : m_Particles) {
        particle.vPosition = particle.vPlaced = particle.vPrevPosition = {};
        particle.vLocal = particle.vBoneOffset = {};
        particle.dwLastUpdate = 0;
        particle.fStretch = 0;
        particle.fScreenAngle = 0;
    }
}

// Both colour forms are written because quads draw with the packed one and meshes with the floats:
// 0x80FF0000 gives red 1 and alpha about 0.5. How long the tint lasts depends on the colour mode:
// UpdateKeys replaces all of it in mode 0, leaves it in mode 1 and replaces just the alpha in the
// others.
void JEffectParticle::SetColour(uint32_t dwColour) {
    const int count = std::clamp<int>(m_cCount, 0, kMaxParticles);
    for (int p = 0; p < count; ++p) {
        ParticleState& particle = m_Particles[p];
        particle.dwColour = dwColour;
        particle.fColour[0] = static_cast<float>(Channel(dwColour, 16)) / 255.0f;
        particle.fColour[1] = static_cast<float>(Channel(dwColour, 8)) / 255.0f;
        particle.fColour[2] = static_cast<float>(Channel(dwColour, 0)) / 255.0f;
        particle.fColour[3] = static_cast<float>(Channel(dwColour, 24)) / 255.0f;
    }
}

// Advances the emitter in a fixed order: time and cycle, end of life, following the parent, view
// distance, re-emission, then fall and key tracks. The early returns leave the previous cycle
// untouched, so the next full update compares against the last one that ran to the end.
int JEffectParticle::FrameMove(DWORD dwNow) {
    const ParticleEffectRecord* found = Record();
    if (found == nullptr) return 1;
    const ParticleEffectRecord& record = *found;
    if (m_dwPeriod == 0 && !m_bEndless) return 1;
    // The signed difference stays right when the tick count wraps. A start time still ahead hides
    // the emitter without ending it.
    if (static_cast<int32_t>(m_dwStartTime - dwNow) > 0) {
        m_bVisible = 0;
        return 1;
    }
    m_fFrameStep = m_dwLastFrameTime != 0 ? static_cast<float>(dwNow - m_dwLastFrameTime) / 20.0f : 0;
    m_dwLastFrameTime = dwNow;
    const uint32_t e = dwNow - m_dwStartTime;
    if (record.sFadeMode == 3) {
        // A fade period of 0 fades nothing.
        m_fFade = record.sFadePeriod > 0 ? static_cast<float>(e % static_cast<uint32_t>(record.sFadePeriod)) /
                                               static_cast<float>(record.sFadePeriod)
                                         : 0;
    }
    // Position within the period, from 0 up to 1: an age of 2500 with a period of 1000 gives 0.5.
    // An endless emitter without a period stays at 0.
    m_fCycle = m_dwPeriod != 0 ? static_cast<float>(e % m_dwPeriod) / static_cast<float>(m_dwPeriod) : 0;
    if (m_dwLife > 0 && e > m_dwLife) {
        Stop();
        m_bVisible = 0;
        return 1;
    }
    D3DVECTOR position;
    GetPosition(&position);
    const float d2 = EyeDistanceSq(position);
    // The first instant of a mortal emitter is not shown; with a period of 1000 that is age 0
    // alone. Both draw functions likewise refuse a cycle of exactly 0 unless the emitter is
    // endless.
    if (m_dwLife > 0 && m_fCycle < 0.001f && e < m_dwPeriod) {
        m_bVisible = 0;
        return 0;
    }

    int a = -1;
    bool missing = false;
    JEffectContain* parent = Parent(&missing);
    if (missing) return 0;
    if (parent != nullptr) {
        if (!parent->m_bChildrenLive || !m_bStartedByParent) return 1;
        const ContainEffectRecord* composite = ContainRecordOf(*parent);
        if (static_cast<int8_t>(m_cParentSlot) >= 0 && composite != nullptr) {
            const ContainEffectRecord& c = *composite;
            if (m_sAttachMode == 3)
                SetPosition(parent->m_vChildPoint.x, parent->m_vChildPoint.y, parent->m_vChildPoint.z, 0);
            // Attach modes 2 and 3 leave `a` at -1, so the motion functions treat these children
            // as having no attach kind.
            if (m_sAttachMode != 2 && m_sAttachMode != 3) {
                // The distance was measured before the emitter is moved to the parent below, so it
                // belongs to the previous position.
                if (c.fViewDistance > 0 && d2 > c.fViewDistance * c.fViewDistance) {
                    m_bVisible = 0;
                    return 0;
                }
                a = c.cFollowMode;
                if (c.cRandomMotion == 1 && m_sAttachMode == 0 && parent->m_bWorldEffect) {
                    SetPosition(parent->m_vChildPoint.x, parent->m_vChildPoint.y, parent->m_vChildPoint.z, 0);
                } else if ((a > 0 && a != 2) || m_nAttachPoint == 19) {
                    FollowParent(*parent);
                }
                if (record.nAttachMode == 2 && a > 0 && a != 4 && !parent->m_bTravelling) {
                    const Owner owner = LookupOwner(parent->m_sOwnerIndex);
                    if (owner.bMissing) return 0;
                    m_fYaw = OwnerFacing(*parent, owner.pHuman, m_fYaw);
                }
            }
        }
    }

    m_bVisible = 1;
    const float r = record.fViewDistance;
    // Compared as squares to avoid a root. A record without a distance uses 6400, which is 80
    // squared.
    if (r > 0 ? d2 > r * r : d2 > 6400.0f) {
        m_bVisible = 0;
        return 0;
    }
    // A wrap is seen as a step from above 0.9 to below 0.1: 0.95 to 0.03 emits again, 0.85 to 0.03
    // does not. It runs ahead of the key tracks so that they work on the new launch values.
    if (m_fCycle < 0.1f && m_fPrevCycle > 0.9f) Emit();
    if (m_wFrameCount > 1) {
        const float f = record.dwFramePeriod != 0 ? static_cast<float>(e % record.dwFramePeriod) /
                                                        static_cast<float>(record.dwFramePeriod)
                                                  : 0;
        // The fraction is cut to a whole frame: 4 frames over 200 ms at age 150 give 0.75 and so
        // the first frame plus 3.
        m_wCurFrame = static_cast<uint16_t>(m_wFirstFrame + static_cast<int>(m_wFrameCount * f));
    }
    if (m_cMotionType != 0) {
        const int scale_mode = parent != nullptr ? parent->m_nScaleMode : m_nScaleMode;
        // An amount per update, summed into m_fFall until the next emission. With fMotion[6] = 1,
        // half the cycle, speed scale 1 and a 40 ms step (2 units), 0.5 is added.
        float fall = record.fMotion[6] * m_fCycle * m_fCycle * m_fSpeedScale * m_fFrameStep;
        if (scale_mode == 0 || scale_mode == 4) fall *= m_fOwnerScale;
        m_fFall += fall;
    }

    // Key counts above the record's arrays are taken as their size.
    const int keys = std::clamp<int32_t>(record.nKeyCount, 0, kParticleKeys);
    const int count = std::clamp<int>(m_cCount, 0, kMaxParticles);
    for (int p = 0; p < count; ++p) {
        for (int i = 0; i + 1 < keys; ++i) {
            const float t0 = record.fKeyTime[p][i];
            const float t1 = record.fKeyTime[p][i + 1];
            // Both ends count, so a cycle exactly on a shared key runs the segment before it with
            // K = 1 and then the one after it with K = 0. With fewer than two keys, or a cycle
            // outside the key times, the particle keeps its last values.
            if (!(t0 <= m_fCycle && m_fCycle <= t1)) continue;
            // Two keys at one time: the later key holds.
            const float K = t1 > t0 ? (m_fCycle - t0) / (t1 - t0) : 1.0f;
            UpdateKeys(p, i, K, a, dwNow);
        }
    }
    m_fPrevCycle = m_fCycle;
    return m_bVisible;
}

// Needs a valid record and a key i that has a successor; FrameMove assures both. Colour, size and
// angles come first, then the move, then drift and stretch, which build on the position the move
// left.
void JEffectParticle::UpdateKeys(int p, int i, float K, int a, DWORD dwNow) {
    const ParticleEffectRecord& record = *Record();
    ParticleState& particle = m_Particles[p];
    const bool mesh = record.nMeshOrQuad >= 0;
    if (m_cColourMode != 1) {
        const uint32_t* keys = record.dwKeyColour[p];
        int alpha = ToByte(LerpChannel(keys, i, K, 24));
        if (record.sFadeMode == 3) {
            const auto fade_alpha = static_cast<uint32_t>(std::clamp<int16_t>(record.sFadeAlpha, 0, 255));
            alpha = BlinkValue(static_cast<uint32_t>(alpha), fade_alpha, record.fFadeWeight[p][i],
                               record.fFadeWeight[p][i + 1], K);
        }
        if (m_cColourMode == 0) {
            const int red = ToByte(LerpChannel(keys, i, K, 16));
            const int green = ToByte(LerpChannel(keys, i, K, 8));
            const int blue = ToByte(LerpChannel(keys, i, K, 0));
            if (mesh) {
                float* c = particle.fColour;
                const int rgb[3] = {red, green, blue};
                const D3DCOLORVALUE light =
                    g_pRenderDevice != nullptr ? g_pRenderDevice->m_LightColor[0] : D3DCOLORVALUE{1, 1, 1, 1};
                const float world[3] = {light.r, light.g, light.b};
                for (int k = 0; k < 3; ++k) {
                    const float value = static_cast<float>(rgb[k]) / 255.0f;
                    // Outside blend mode 1 the key colour is mixed with the scene light, 60 to 40:
                    // a key of 255 under a light of 0.5 gives 0.8. Without a device the light
                    // counts as white.
                    c[k] = m_nBlendMode == 1 ? value : value * 0.6f + world[k] * 0.4f;
                }
                c[3] = static_cast<float>(alpha) / 255.0f;
            } else {
                particle.dwColour = static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(red) << 16 |
                                    static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue);
            }
        } else if (mesh) {
            particle.fColour[3] = static_cast<float>(alpha) / 255.0f;
        } else {
            // The low three bytes stay, so a tint from SetColour survives the alpha track.
            particle.dwColour = (particle.dwColour & 0x00FFFFFFu) | static_cast<uint32_t>(alpha) << 24;
        }
    }

    particle.fWidth = Lerp(record.fWidth[p], i, K);
    particle.fHeight = Lerp(record.fHeight[p], i, K);
    const float* curves[3] = {record.fRotationA[p], record.fRotationB[p], record.fRotationC[p]};
    for (int c = 0; c < 3; ++c) {
        const float offset = particle.fRotationOffset[c];
        float angle = (curves[c][i] + offset) * (1 - K) + (curves[c][i + 1] + offset) * K;
        // One turn at most is taken off, and negative angles pass unchanged.
        if (angle > kTwoPi) angle -= kTwoPi;
        particle.fRotation[c] = angle;
    }

    // Type 3 gets a velocity in Emit too, but it moves along the curves here.
    const bool launch = m_cMotionType == 1 || m_cMotionType == 5;
    if (launch) {
        MoveByVelocity(p, i, K, a);
    } else {
        MoveByCurves(p, i, K, a);
    }

    const auto add_drift = [&particle, this] {
        particle.vPosition.x += particle.vDrift.x;
        particle.vPosition.y += particle.vDrift.y - m_fFall;
        particle.vPosition.z += particle.vDrift.z;
    };
    if (m_bStretch == 1) {
        if (m_cStretchFactor >= 1 && m_cStretchFactor <= 125) {
            // Measured before the time and position below are renewed, because it compares against
            // those of the previous update. A result of -10000 means no value, and the last
            // stretch is kept.
            const float stretch = GetStretch(p, dwNow);
            if (stretch > -10000.0f) particle.fStretch = stretch;
        }
        particle.dwLastUpdate = dwNow;
        // A launched particle with stretch gets no drift or fall at this point; without stretch,
        // all motion types get them.
        if (!launch) add_drift();
        particle.vPrevPosition = particle.vPosition;
    } else {
        add_drift();
    }
}
