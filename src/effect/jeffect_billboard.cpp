// The billboard effect: start, the per-frame update over the key table, placement and drawing.
#include "effect/jeffect_billboard.h"

#include <cmath>

#include "effect/effect_common.h"
#include "effect/effect_manager.h"
#include "effect/jeffect_contain.h"
#include "platform/system/system.h"
#include "render/render_device.h"
#include "render/texture_manager.h"
#include "world/jhuman.h"
#include "world/world_scene_base.h"

using namespace effect_common;

namespace {

const BillEffectRecord* BillRecord(int index) {
    return g_pEffectManager != nullptr ? g_pEffectManager->GetBillRecord(index) : nullptr;
}

// Draws one of ten steps from -0.5 to 0.4, so the result is never above 0.4.
float RandomTenth() {
    return static_cast<float>(platform::Rand() % 10) * 0.1f - 0.5f;
}

// The follow mode of a composite's child (-1 without a composite parent).
int FollowOf(const JEffect& effect) {
    const JEffectContain* parent = CompositeParentOf(effect);
    const ContainEffectRecord* record = parent != nullptr ? ContainRecordOf(*parent) : nullptr;
    return record != nullptr ? record->cFollowMode : -1;
}

bool IsChildOf(const JEffect& effect, const JEffectContain* parent) {
    // The slot value 255, which stands for no parent slot, becomes -1 in the signed cast and fails
    // the test.
    return parent != nullptr && static_cast<int8_t>(effect.m_cParentSlot) >= 0;
}

}  // namespace

JEffectBillBoard::JEffectBillBoard() {
    m_sKind = kEffectKindBillboard;
    D3DXMatrixIdentity(&m_matPlaced);
    // The first four pairs serve the single quad and the last four, mirrored in u, the second
    // strip of a beam. The inset of 0.02 holds sampling off the texture edge, where filtering
    // could mix in the opposite side.
    static constexpr float kUV[8][2] = {{0.98f, 0.02f}, {0.02f, 0.02f}, {0.98f, 0.98f}, {0.02f, 0.98f},
                                        {0.02f, 0.02f}, {0.98f, 0.02f}, {0.02f, 0.98f}, {0.98f, 0.98f}};
    for (int i = 0; i < 8; ++i) {
        m_Vertices[i].u = kUV[i][0];
        m_Vertices[i].v = kUV[i][1];
    }
}

// Returns 0 before touching any field when the definition has no record. The vehicle key and the
// link to a composite parent must be set beforehand, because SetPosition and CompositeParentOf
// work from them here.
int JEffectBillBoard::Start(int nHandle, int nDef, float x, float y, float z, DWORD dwLife, DWORD dwCycle,
                            float fPositionScale, int16_t sAttachType, float fSizeScale, DWORD dwElapsed) {
    const BillEffectRecord* found = nDef >= 0 ? BillRecord(nDef) : nullptr;
    if (found == nullptr) return 0;
    const BillEffectRecord& record = *found;
    m_nPoolIndex = nHandle;
    m_nDefIndex = nDef;
    m_sAttachType = sAttachType;
    m_sFirstFrame = m_sFrame = static_cast<int16_t>(record.nFirstFrame);
    m_sFrameCount = static_cast<int16_t>(record.nFrameCount);
    m_sBillType = static_cast<int16_t>(record.nBillType);
    m_byColourSource = record.byColourSource;
    m_nBlendMode = record.sBlend;
    m_fRandomYaw =
        record.byRandomYaw == 1 ? static_cast<float>(platform::Rand() % 1000) * kTwoPi / 1000.0f : 0;
    m_vRandomOffset = {};
    if (record.byRandomOffset == 1) {
        // The ranges are stored in tenths: a value of 20 becomes 2.0, and the offset then falls
        // between -1.0 and 0.8.
        const float xz = record.byOffsetRangeXZ * 0.1f;
        const float ry = record.byOffsetRangeY * 0.1f;
        m_vRandomOffset.x = RandomTenth() * xz;
        m_vRandomOffset.y = RandomTenth() * ry;
        m_vRandomOffset.z = RandomTenth() * xz;
    }
    // A nonzero argument wins over the record. When both lives are 0 the effect is endless, and
    // FrameMove then runs it even without a period.
    m_dwLife = dwLife != 0 ? dwLife : record.dwLife;
    m_dwPeriod = dwCycle != 0 ? dwCycle : record.dwCycle;
    if (m_dwLife == 0) m_bEndless = 1;
    // Both ends start at the same point, so a beam has no length until one of them is moved.
    m_vStartPos = m_vEndPos = {x, y, z};
    SetPosition(x, y, z, 0);
    D3DXMatrixIdentity(&m_matPlaced);
    m_dwFixedColour = record.dwKeyColour[0];
    m_fWidth = record.fKeyWidth[0];
    m_fHeight = record.fKeyHeight[0];
    // Backdating the start lets an effect join midway: with 300 already elapsed, the first update
    // is 300 into the cycle.
    m_dwStartTime = Now() - dwElapsed;
    const JEffectContain* parent = CompositeParentOf(*this);
    // A child of type 2 keeps its own position and size. The other types take both from the
    // parent, and type 1 also stores an anchor that does not move with the parent between
    // refreshes.
    if (parent != nullptr && m_sAttachType != 2) {
        m_vPosition = parent->m_vPosition;
        if (m_sAttachType == 1) {
            const ContainEffectRecord* composite = ContainRecordOf(*parent);
            m_vAnchor = composite != nullptr && composite->cRandomMotion == 0
                            ? parent->m_vPosition
                            : Translation(parent->m_matPlacement);
        }
        m_fSizeScale = parent->m_fSizeScale;
    } else {
        m_fSizeScale = fSizeScale;
    }
    m_bFree = 0;
    m_fOffsetScale = fPositionScale;
    return 1;
}

// Works out the phase, ends or hides the effect, lets a composite parent move it, then
// interpolates colour, size and placement between two keys for Render. The early returns also skip
// the update of m_fPrevCycle at the end.
int JEffectBillBoard::FrameMove(DWORD dwNow) {
    const BillEffectRecord* found = BillRecord(m_nDefIndex);
    if (found == nullptr || (m_dwPeriod == 0 && !m_bEndless)) return 1;
    const BillEffectRecord& record = *found;
    // The signed difference shows a start that lies ahead, such as -200 for now 1000 and start
    // 1200, and stays right when the tick counter wraps.
    if (static_cast<int32_t>(dwNow - m_dwStartTime) < 0) {
        m_bVisible = 0;
        return 1;
    }
    const DWORD elapsed = dwNow - m_dwStartTime;
    // This must come before BlinkValue further down, which reads the phase stored here.
    if (record.sColourMode == 3) {
        StepBlink(elapsed, record.sBlinkPeriod);
    }
    StepCycle(elapsed);
    const float phase = m_fCycle;
    if (m_dwLife != 0 && elapsed >= m_dwLife) {
        if (elapsed > 0) Stop();
        // JEffect::Stop can end in Reset, which turns the flag back on, so it is cleared after the
        // call.
        m_bVisible = 0;
        return 1;
    }
    Owner owner = LookupOwner(m_sOwnerIndex);
    if (owner.bMissing) return 1;
    D3DVECTOR position;
    GetPosition(&position);
    // The distance is measured before a parent moves the child below, so both view tests use the
    // position held on entry.
    const float d2 = EyeDistanceSq(position);

    int follow = -1;
    D3DVECTOR part_offset = {};
    JEffectContain* parent = CompositeParentOf(*this);
    if (IsChildOf(*this, parent)) {
        const ContainEffectRecord* composite = ContainRecordOf(*parent);
        if (m_sAttachType == 3) {
            m_vPosition = parent->m_vChildPoint;
        } else if (m_sAttachType != 2 && composite != nullptr) {
            if (!parent->m_bChildrenLive || !m_bStartedByParent) return 1;
            if (composite->fViewDistance > 0 && d2 > composite->fViewDistance * composite->fViewDistance) {
                m_bVisible = 0;
                return 1;
            }
            // A child without an owner of its own borrows the parent's, so that facing and
            // placement still have a character to work from.
            if (owner.pHuman == nullptr) {
                owner = LookupOwner(parent->m_sOwnerIndex);
                if (owner.bMissing) return 1;
            }
            follow = composite->cFollowMode;
            // The modulo keeps the slot inside the composite's offset arrays.
            const int k = m_cParentSlot % kContainChildren;
            part_offset =
                Scale({composite->fChildOffsetX[k], composite->fChildOffsetY[k], composite->fChildOffsetZ[k]},
                      m_fOffsetScale);
            if (m_nAttachPoint == 19) m_vPosition = parent->m_vPosition;
            // With follow mode 0 the child picks up the parent's position only when a new cycle
            // begins, and plays the rest of it on the spot. A phase going from 0.95 to 0.03 counts
            // as a new cycle, one going from 0.85 to 0.03 does not.
            const bool wrapped = phase < 0.1f && m_fPrevCycle > 0.9f && follow == 0;
            if (wrapped || (follow > 0 && follow != 2 && follow != 4)) {
                m_vPosition = parent->m_vPosition;
                m_matAttach = parent->m_matAttach;
                m_matAttach2 = parent->m_matAttach2;
                if (record.nAttachMode == 2 || record.nAttachMode == 4)
                    m_fYaw = OwnerFacing(*this, owner.pHuman, m_fYaw);
                if (wrapped && m_sAttachType == 1) m_vAnchor = Translation(parent->m_matPlacement);
            }
        }
    }

    // Hides the first hundredth of the first cycle only: with a period of 1000, elapsed 0 to 9.
    // Later cycles fail the second test, and so does an endless effect with period 0.
    if (phase < 0.01f && elapsed < m_dwPeriod) {
        m_bVisible = 0;
        return 1;
    }
    m_bVisible = 1;
    // Distances are compared squared, so the default of 6400 means a view distance of 80.
    const float view = record.fViewDistance > 0 ? record.fViewDistance * record.fViewDistance : 6400.0f;
    if (d2 > view) {
        m_bVisible = 0;
        return 1;
    }
    if (m_sFrameCount > 1 && record.dwFramePeriod != 0) {
        // The fraction stays below 1, so the last frame is not overrun: four frames over a period
        // of 400 give 0.625 at elapsed 250, which is 2.5 and therefore the first frame plus 2.
        const float flip =
            static_cast<float>(elapsed % record.dwFramePeriod) / static_cast<float>(record.dwFramePeriod);
        m_sFrame =
            static_cast<int16_t>(m_sFirstFrame + static_cast<int>(flip * static_cast<float>(m_sFrameCount)));
    }

    int k = 0;
    float t = 0;
    // The values are blended between keys k and k + 1 with weight t. When no pair encloses the
    // phase, the colours, size and placement of the last update stay in force.
    if (FindKeyPair(record.fKeyTime, record.nKeyCount, 8, phase, &k, &t)) {
        uint32_t colour = m_dwFixedColour;
        // Source 1 uses the fixed colour whole, alpha included. Source 0 takes colour and alpha
        // from the keys, and any other value combines the fixed colour with the keyed alpha.
        if (m_byColourSource != 1) {
            auto alpha = static_cast<uint32_t>(static_cast<int>(LerpChannel(record.dwKeyColour, k, t, 24)));
            if (record.sColourMode == 3)
                alpha = static_cast<uint32_t>(BlinkValue(alpha, static_cast<uint32_t>(record.sBlinkAlpha),
                                                         record.fKeyBlinkDepth[k],
                                                         record.fKeyBlinkDepth[k + 1], t));
            uint32_t rgb = m_dwFixedColour & 0x00FFFFFF;
            if (m_byColourSource == 0) {
                const auto channel = [&](int shift) {
                    return (static_cast<uint32_t>(
                                static_cast<int>(LerpChannel(record.dwKeyColour, k, t, shift))) &
                            0xFF)
                           << shift;
                };
                rgb = channel(16) | channel(8) | channel(0);
            }
            colour = ((alpha & 0xFF) << 24) | rgb;
        }
        const int vertices = m_sBillType == kBillBeam ? 8 : 4;
        for (int i = 0; i < vertices; ++i) m_Vertices[i].dwColor = colour;

        float w = Lerp(record.fKeyWidth, k, t);
        float h = Lerp(record.fKeyHeight, k, t);
        // The parent's scale mode overrides the child's own, but the factor applied is the child's
        // m_fOwnerScale.
        const int scale_mode = parent != nullptr ? parent->m_nScaleMode : m_nScaleMode;
        if (scale_mode == 0 || scale_mode == 2 || scale_mode == 3) {
            w *= m_fOwnerScale;
            h *= m_fOwnerScale;
        }
        m_fWidth = w;
        m_fHeight = h;

        // Beam corners are written in world coordinates, hence the identity matrix. The width and
        // height must be stored before this point, because SetBeamStart and SetBeamEnd read them.
        if (m_sBillType == kBillBeam) {
            const float lift = Lerp(record.fKeyOffsetY, k, t);
            D3DXMatrixIdentity(&m_matWorld);
            SetBeamStart({m_vStartPos.x, m_vStartPos.y + lift, m_vStartPos.z});
            SetBeamEnd({m_vEndPos.x, m_vEndPos.y + lift, m_vEndPos.z});
        } else {
            UpdateMotion(record, k, t, follow, part_offset, owner.pHuman);
        }
        // Both branches rebuild the matrix from identity, so the random offset does not pile up
        // from frame to frame. The copy keeps the placement free of the rotation that Render
        // multiplies in.
        SetTranslation(&m_matWorld, Add(Translation(m_matWorld), m_vRandomOffset));
        m_matPlaced = m_matWorld;
    }
    m_fPrevCycle = phase;
    return 1;
}

void JEffectBillBoard::UpdateMotion(const BillEffectRecord& record, int k, float t, int nFollow,
                                    const D3DVECTOR& vPartOffset, JHuman* pOwner) {
    const float u = 1 - t;
    // The random yaw is added to both keys and so shifts the whole turn evenly. Angles blend as
    // plain numbers: halfway from 6.0 to 0.2 is 3.1, with no shortcut across the full circle.
    m_fRotation =
        (record.fKeyRotation[k] + m_fRandomYaw) * u + (record.fKeyRotation[k + 1] + m_fRandomYaw) * t;
    const D3DVECTOR key_offset = Scale(
        {Lerp(record.fKeyOffsetX, k, t), Lerp(record.fKeyOffsetY, k, t), Lerp(record.fKeyOffsetZ, k, t)},
        m_fOffsetScale);
    PlaceByAttachment(record, key_offset, vPartOffset, nFollow, pOwner);
}

// Turns attachment point, attach mode and follow mode into a translation. The order of the tests
// matters: follow mode 2 overrides the attachment point, and points 15 and 19 and map object
// effects are settled before the tests on character points.
void JEffectBillBoard::PlaceByAttachment(const BillEffectRecord& record, const D3DVECTOR& vKeyOffset,
                                         const D3DVECTOR& vPartOffset, int nFollow, JHuman* pOwner) {
    const int S = m_nAttachPoint;
    const int M = record.nAttachMode;
    const int P = m_bWorldEffect;
    const JEffectContain* parent = CompositeParentOf(*this);
    D3DVECTOR base;
    if (m_sAttachType == 1) {
        base = m_vAnchor;
    } else {
        GetPosition(&base);
    }
    const D3DVECTOR off = Add(vKeyOffset, vPartOffset);
    D3DXMatrixIdentity(&m_matWorld);
    auto translate = [this](const D3DVECTOR& p) { SetTranslation(&m_matWorld, p); };
    if (nFollow == 2) {
        translate(Add(base, TurnY(off, m_fYaw)));
        return;
    }
    if (S == 15 || S == 19 || P == 1) {
        if (M == 1 || P == 1) {
            D3DVECTOR moved = off;
            const int scale_mode = parent != nullptr ? parent->m_nScaleMode : m_nScaleMode;
            // Only the key offset grows with the owner; the composite's part offset is added
            // unscaled.
            if (P == 1 && (scale_mode == 0 || scale_mode == 2))
                moved = Add(Scale(vKeyOffset, m_fOwnerScale), vPartOffset);
            translate(Add(base, TurnY(moved, m_fRotation + m_fYaw)));
        } else if (M == 4 || M == 2) {
            PlaceAlongFacing(off, nFollow, nullptr);
        } else {
            translate(Add(base, off));
        }
        return;
    }
    // Without an attachment point or mode the offset is applied along the world axes and does not
    // turn with the owner.
    if (S < 0 || M == 0) {
        translate(Add(base, off));
        return;
    }
    const bool weapon = (S >= 16 && S <= 18) || (S >= 20 && S <= 22);
    const bool composite_follow3 = parent != nullptr && nFollow == 3;
    if (M == 1 || (S >= 20 && S <= 22) || (S >= 16 && S <= 18 && (M == 3 || composite_follow3))) {
        if (weapon) {
            // On weapon points only the orientation of the attachment matrix is used: its
            // translation is replaced by the effect's position, which also takes the place of a
            // type 1 anchor. Points up to 14 use their matrix whole.
            D3DXMATRIX frame = m_matAttach2;
            GetPosition(&base);
            SetTranslation(&frame, base);
            translate(TransformPoint(off, frame));
        } else if (S <= 14) {
            translate(TransformPoint(off, m_matAttach));
        }
        return;
    }
    if (S <= 14 && (M == 2 || M == 3 || M == 4 || (parent != nullptr && (nFollow == 3 || nFollow == 4))))
        PlaceAlongFacing(off, nFollow, nFollow == 4 ? nullptr : pOwner);
}

void JEffectBillBoard::PlaceAlongFacing(const D3DVECTOR& vOffset, int nFollow, JHuman* pOwner) {
    float angle = m_fYaw;
    // With follow mode 0 the stored yaw is used, which FrameMove renews at the start of a cycle,
    // so the offset keeps its direction while the owner turns.
    if (nFollow != 0) angle = OwnerFacing(*this, pOwner, m_fYaw);
    D3DVECTOR point;
    if (m_sAttachType == 1) {
        point = m_vAnchor;
    } else {
        GetPosition(&point);
    }
    SetTranslation(&m_matWorld, Add(point, TurnY(vOffset, angle)));
}

// Fills the four corners at the start of both strips, and SetBeamEnd fills the others, so both
// must run after a change of size. Here width and height reach out in full to each side: height 2
// at y 10 gives 8 and 12, where the other shapes use half.
void JEffectBillBoard::SetBeamStart(const D3DVECTOR& a) {
    const float w = m_fWidth;
    const float h = m_fHeight;
    const D3DVECTOR at[4] = {
        {a.x, a.y - h, a.z}, {a.x, a.y + h, a.z}, {a.x - w, a.y, a.z}, {a.x + w, a.y, a.z}};
    const int slots[4] = {0, 3, 4, 7};
    for (int i = 0; i < 4; ++i) {
        m_Vertices[slots[i]].x = at[i].x;
        m_Vertices[slots[i]].y = at[i].y;
        m_Vertices[slots[i]].z = at[i].z;
    }
}

void JEffectBillBoard::SetBeamEnd(const D3DVECTOR& b) {
    const float w = m_fWidth;
    const float h = m_fHeight;
    const D3DVECTOR at[4] = {
        {b.x, b.y - h, b.z}, {b.x, b.y + h, b.z}, {b.x - w, b.y, b.z}, {b.x + w, b.y, b.z}};
    const int slots[4] = {1, 2, 5, 6};
    for (int i = 0; i < 4; ++i) {
        m_Vertices[slots[i]].x = at[i].x;
        m_Vertices[slots[i]].y = at[i].y;
        m_Vertices[slots[i]].z = at[i].z;
    }
}

int JEffectBillBoard::Render() {
    const BillEffectRecord* found = BillRecord(m_nDefIndex);
    if (found == nullptr || (g_bCinematic != 0 && m_nDefIndex <= 7) || CurrentSceneBase() == nullptr)
        return 1;
    const BillEffectRecord& record = *found;
    const Owner owner = LookupOwner(m_sOwnerIndex);
    if (owner.bMissing || !m_bShown || !m_bVisible) return 1;
    const JEffectContain* parent = CompositeParentOf(*this);
    if (IsChildOf(*this, parent) && (!parent->m_bChildrenLive || !m_bStartedByParent || !parent->m_bShown))
        return 1;
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr) return 1;
    IDirect3DDevice9* device = rd->m_pd3dDevice;

    if (m_nBlendMode == 1) {
        rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    } else {
        rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    }
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    rd->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    rd->SetRenderState(D3DRS_FOGENABLE, 0);
    rd->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    rd->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    rd->SetRenderState(D3DRS_ZWRITEENABLE, record.byZWrite);
    rd->SetRenderState(D3DRS_LIGHTING, 0);
    for (DWORD stage = 1; stage < 4; ++stage) rd->SetTexture(stage, nullptr);
    rd->SetTexture(0, g_pTextureManager != nullptr ? g_pTextureManager->GetEffectTexture(m_sFrame) : nullptr);
    device->SetFVF(kEffectQuadFvf);

    const float w = m_fWidth * m_fSizeScale;
    const float h = m_fHeight * m_fSizeScale;
    D3DXMATRIX rotation;
    if (m_sBillType == kBillFlat) {
        const D3DVECTOR corners[4] = {
            {-w / 2, 0, -h / 2}, {w / 2, 0, -h / 2}, {-w / 2, 0, h / 2}, {w / 2, 0, h / 2}};
        for (int i = 0; i < 4; ++i) {
            m_Vertices[i].x = corners[i].x;
            m_Vertices[i].y = corners[i].y;
            m_Vertices[i].z = corners[i].z;
        }
        float angle = m_fRotation + m_fYaw;
        const int follow = FollowOf(*this);
        if (record.nAttachMode == 2 && follow != 0 && follow != 4) {
            const float facing = OwnerFacing(*this, owner.pHuman, kNoMapAngle);
            if (facing != kNoMapAngle) angle += facing;
        }
        D3DXMatrixRotationY(&rotation, angle);
    } else if (m_sBillType != kBillBeam) {
        const D3DVECTOR corners[4] = {
            {-w / 2, -h / 2, 0}, {w / 2, -h / 2, 0}, {-w / 2, h / 2, 0}, {w / 2, h / 2, 0}};
        for (int i = 0; i < 4; ++i) {
            m_Vertices[i].x = corners[i].x;
            m_Vertices[i].y = corners[i].y;
            m_Vertices[i].z = corners[i].z;
        }
        float yaw = 0;
        float pitch = 0;
        CameraAngles(&yaw, &pitch);
        D3DXMatrixRotationYawPitchRoll(&rotation, kPi / 2 - yaw, m_sBillType == kBillUpright ? 0.0f : -pitch,
                                       kPi - m_fRotation);
    }
    if (m_sBillType != kBillBeam) D3DXMatrixMultiply(&m_matWorld, &rotation, &m_matPlaced);
    device->SetTransform(D3DTS_WORLD, &m_matWorld);

    const bool spin = record.sTextureSpin != 0;
    if (spin) {
        m_fSpin = SpinAngle(Now(), m_dwStartTime, record.sTextureSpin);
        const D3DXMATRIX texture = SpinMatrix(m_fSpin);
        device->SetTransform(D3DTS_TEXTURE0, &texture);
        rd->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        rd->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        rd->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    }
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, m_Vertices, sizeof(EffectQuadVertex));
    if (m_sBillType == kBillBeam)
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, m_Vertices + 4, sizeof(EffectQuadVertex));

    rd->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    rd->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    if (spin) {
        rd->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        rd->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
        rd->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
        rd->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    }
    return 1;
}
