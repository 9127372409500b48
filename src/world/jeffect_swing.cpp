// The weapon swing trail: the band's layout, building it from the bone history and drawing it.
#include "world/jeffect_swing.h"

#include <algorithm>
#include <cstring>

#include "platform/system/math_constants.h"
#include "render/render_device.h"
#include "render/texture_manager.h"

namespace {

// Samples taken between two neighbouring history entries; the 0.05 weight step in BuildTrail is 1
// / 20 and must change with it.
constexpr int kSteps = 20;

void ClearHistory(D3DXMATRIX (&history)[3]) {
    for (D3DXMATRIX& m : history) std::memset(&m, 0, sizeof(m));
}

D3DXVECTOR3 TranslationOf(const D3DXMATRIX& m) {
    return {m._41, m._42, m._43};
}

}  // namespace

// The index list never changes, so it is laid out once here. Each section owns two vertices, and
// each pair of neighbouring sections forms a quad of two triangles: q = 0 gives 0, 1, 3 and 0, 3,
// 2, and q = 1 gives 2, 3, 5 and 2, 5, 4.
JEffectSwing::JEffectSwing() {
    ClearHistory(m_matHistory);
    ClearHistory(m_matScaledHistory);
    // Stops one short of the section count, because the last section has no follower to join.
    for (int q = 0; q + 1 < kSwingSections; ++q) {
        const auto i = static_cast<uint16_t>(2 * q);
        uint16_t* t = &m_wIndices[6 * q];
        t[0] = i;
        t[1] = static_cast<uint16_t>(i + 1);
        t[2] = static_cast<uint16_t>(i + 3);
        t[3] = i;
        t[4] = static_cast<uint16_t>(i + 3);
        t[5] = static_cast<uint16_t>(i + 2);
    }
}

// Sets the colours and texture coordinates that BuildTrail never writes, so it has to run before
// the first trail is drawn. It also leaves the swing disabled.
int JEffectSwing::Init() {
    m_cBone = -1;
    ClearHistory(m_matHistory);
    ClearHistory(m_matScaledHistory);
    m_nFrame = 0;
    m_nScaledFrame = 0;
    m_vModelAngles = {0, 0, 0};
    for (int c = 0; c < kSwingSections; ++c) {
        const float u = SectionU(c);
        // The two edges sit at 63/64 and 1/64 of the texture height, just inside its borders.
        m_Vertices[2 * c] = EffectQuadVertex{0, 0, 0, 0xFFFFFFFF, u, 0.984375f};
        m_Vertices[2 * c + 1] = EffectQuadVertex{0, 0, 0, 0xFFFFFFFF, u, 0.015625f};
    }
    m_bBuilt = 0;
    m_bEnabled = 0;
    m_fReach = kSwingDefaultReach;
    return 1;
}

// Forgets the bone, its history, the edge points and the frame windows, but leaves the enabled
// flag, the reach and the vertices as they are.
void JEffectSwing::Reset() {
    m_cBone = -1;
    ClearHistory(m_matHistory);
    ClearHistory(m_matScaledHistory);
    m_vModelAngles = {0, 0, 0};
    m_vPointA = {0, 0, 0};
    m_vPointB = {0, 0, 0};
    m_nFrame = 0;
    m_nScaledFrame = 0;
    m_cWindowSource = -1;
    m_nMode = 0;
    std::memset(m_byWindowStart, 0, sizeof(m_byWindowStart));
    std::memset(m_byWindowEnd, 0, sizeof(m_byWindowEnd));
}

// Tells whether m_nFrame lies in one of four windows, both ends included: 5 to 9 accepts frames 5
// and 9. A 0 to 0 pair counts as unused, and when all four are unused every frame passes.
bool JEffectSwing::InWindow() const {
    bool all_zero = true;
    for (int j = 0; j < 4; ++j) {
        const int start = m_byWindowStart[j];
        const int end = m_byWindowEnd[j];
        if (start == 0 && end == 0) continue;
        all_zero = false;
        if (start <= m_nFrame && m_nFrame <= end) return true;
    }
    return all_zero;
}

// Rebuilds the band's vertex positions from three stored bone matrices. Each of the two gaps
// between them is cut into kSteps samples, and at each sample the two edge points are transformed
// into one section of the band.
int JEffectSwing::BuildTrail(int /*nArgument*/) {
    // Without a bone or a running frame there is nothing to show, so a band built earlier is
    // dropped too; the window tests below leave m_bBuilt untouched.
    if (m_bEnabled == 0 || m_nFrame == 0 || m_cBone < 0) {
        m_bBuilt = 0;
        return 1;
    }
    // A first window of one frame marks a motion that never draws its swing.
    if (m_byWindowStart[0] == m_byWindowEnd[0] && m_byWindowStart[0] != 0) return 1;
    if (!InWindow()) return 1;
    const float s = m_fScale;
    // A scale of zero, below zero or exactly 1 takes the plain path.
    const bool scaled = s > 0 && s != 1.0f;
    D3DXMATRIX K, turn;
    D3DXMatrixScaling(&K, s, s, s);
    D3DXMatrixRotationYawPitchRoll(&turn, m_vModelAngles.y + kPi, m_vModelAngles.x, m_vModelAngles.z);
    int c = 0;
    // Goes from entry 2 to 1, then from 1 to 0, while c runs on through both passes from 0 to 39.
    for (int g = 2; g >= 1; --g) {
        D3DXQUATERNION qa, qb;
        D3DXQuaternionRotationMatrix(&qa, &m_matHistory[g]);
        D3DXQuaternionRotationMatrix(&qb, &m_matHistory[g - 1]);
        // Only the translations come from the scaled history; the rotations are read from
        // m_matHistory in both cases.
        const D3DXMATRIX* translations = scaled ? m_matScaledHistory : m_matHistory;
        const D3DXVECTOR3 ta = TranslationOf(translations[g]);
        const D3DXVECTOR3 tb = TranslationOf(translations[g - 1]);
        for (int j = 0; j < kSteps; ++j, ++c) {
            // Runs from 0 to 0.95, so the second pass starts exactly on entry 1 without repeating
            // a sample.
            const float w = 0.05f * static_cast<float>(j);
            D3DXQUATERNION q;
            D3DXQuaternionSlerp(&q, &qa, &qb, w);
            D3DXMATRIX M;
            D3DXMatrixRotationQuaternion(&M, &q);
            const D3DXVECTOR3 T = ta + (tb - ta) * w;
            if (scaled) {
                D3DXMATRIX moved, turned, placed;
                D3DXMatrixTranslation(&moved, T.x, T.y, T.z);
                D3DXMatrixMultiply(&turned, &M, &turn);
                D3DXMatrixMultiply(&placed, &turned, &moved);
                // Row vectors apply the left matrix first: scale, bone rotation, model turn, then
                // translation. The translation comes last so that it is neither scaled nor turned
                // again.
                D3DXMatrixMultiply(&M, &K, &placed);
            } else {
                M._41 = T.x;
                M._42 = T.y;
                M._43 = T.z;
            }
            D3DXVECTOR3 a, b;
            D3DXVec3TransformCoord(&a, &m_vPointA, &M);
            D3DXVec3TransformCoord(&b, &m_vPointB, &M);
            EffectQuadVertex& va = m_Vertices[2 * c];
            EffectQuadVertex& vb = m_Vertices[2 * c + 1];
            va.x = a.x;
            va.y = a.y;
            va.z = a.z;
            vb.x = b.x;
            vb.y = b.y;
            vb.z = b.z;
        }
    }
    m_bBuilt = 1;
    return 1;
}

int JEffectSwing::Render() {
    if (m_bBuilt != 1) return 1;
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr) return 1;
    // Opacity comes from the vertex alone, while colour is texture times vertex colour.
    rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    rd->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    rd->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    rd->SetRenderState(D3DRS_LIGHTING, 0);
    // The band can show either side as it twists, so both are drawn.
    rd->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    rd->SetRenderState(D3DRS_FOGENABLE, 0);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    // Additive blending: the band only brightens what is behind it, and black texels add nothing.
    rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    // Depth is not written, so the band does not hide what is drawn after it.
    rd->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    rd->SetTexture(
        0, g_pTextureManager != nullptr ? g_pTextureManager->GetEffectTexture(m_sTrailTexture) : nullptr);
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // BuildTrail has already placed the vertices, so no further world transform may apply.
    device->SetTransform(D3DTS_WORLD, &identity);
    // The band is drawn by the fixed pipeline whatever shader the body left bound.
    device->SetVertexShader(nullptr);
    device->SetFVF(kEffectQuadFvf);
    device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, kSwingVertices, kSwingIndices / 3, m_wIndices,
                                   D3DFMT_INDEX16, m_Vertices, sizeof(EffectQuadVertex));
    // One build allows one draw; the band shows again only after BuildTrail succeeds again.
    m_bBuilt = 0;
    return 1;
}
