// Characters drawn as a placed object's static mesh instead of a skinned body: the mesh takes the
// character's scale and place, and fades by the view distance its object type has on the map.
#include <algorithm>

#include "base/game_clock.h"
#include "environment/terrain_settings.h"
#include "render/render_device.h"
#include "world/jhuman.h"
#include "world/jmesh.h"

namespace {

// Length of a full fade between 0 and 1; a fade that starts partway takes the matching share of
// it.
constexpr uint32_t kFadeMs = 1000;
constexpr float kPlantNearSq = 50.0f;
constexpr DWORD kTreeAlphaRef = 153;

bool In(int type, int first, int last) {
    return type >= first && type <= last;
}

// The squared view distance of a character's static mesh by its object type.
float FadedViewDistanceSq(int nType, int bLarge) {
    // The results are squares, to be compared with m_fDistSq without taking a root: 75000 is about
    // 274 units, 1600 is 40.
    if (In(nType, kTreeTypeFirst, kTreeTypeLast)) return 75000.0f;
    if (In(nType, kGrassTypeFirst, kPlantTypeLast)) return 1600.0f;
    if (In(nType, 4901, 5000)) return 235000.0f;
    if (In(nType, 3501, 4900)) {
        const float view = JObject::FadeZoneViewDistance();
        const float f = view != 0 ? view : 2.0f * static_cast<float>(g_nFarDistance);
        const DWORD bits = g_pRenderDevice != nullptr ? g_pRenderDevice->m_dwBitsPerPixel : 32;
        // Halving the square shortens the distance by the root of 2: a view of 300 gives 45000,
        // about 212 units, at 16 bits, and 60000, about 245 units, at 24 bits.
        if (bits == 16) return f * f / 2.0f;
        if (bits == 24) return f * f / 1.5f;
        return f * f;
    }
    return bLarge != 0 ? 14000.0f : 9000.0f;
}

// Alpha ahead of `end` by `left` of kFadeMs, wrap-safe; 0 once the end has passed.
float Remaining(uint32_t end, uint32_t now) {
    const auto left = static_cast<int32_t>(end - now);
    return left > 0 ? static_cast<float>(left) / static_cast<float>(kFadeMs) : 0.0f;
}

}  // namespace

int JHuman::RenderStaticMesh(JMesh* pMesh, int nType) {
    RenderDevice* rd = g_pRenderDevice;
    if (pMesh == nullptr || rd == nullptr) return 0;
    // Half the mesh radius.
    m_fHalfSize = pMesh->m_fSize * 0.25f;
    pMesh->m_fScaleXZ = m_fScale;
    pMesh->m_fScaleY = m_fScale;
    // 255 marks a variant not chosen yet. The choice is written into the mesh, so type 7450 sets 1
    // and later calls skip this block; a type outside the three ranges leaves 255.
    if (pMesh->m_nVariant == 255) {
        if (In(nType, 7401, 7440))
            pMesh->m_nVariant = 0;
        else if (In(nType, 7441, 7480))
            pMesh->m_nVariant = 1;
        else if (In(nType, 7481, 7500))
            pMesh->m_nVariant = 2;
    }
    const bool plant = In(nType, kPlantTypeFirst, kPlantTypeLast);
    const bool tree = In(nType, kTreeTypeFirst, kTreeTypeLast);
    if (!plant && !tree) return RenderObjectFaded(pMesh, nType, 0);

    float alpha = 1.0f;
    if (plant) {
        const float d = static_cast<float>(g_nObjectDistance);
        // With g_nObjectDistance at 40 the limit is 1333.3. A plant at squared distance 691.7 gets
        // (1333.3 - 691.7) / 1283.3 = 0.5, and one within 50 keeps alpha 1.
        const float limit = d * d / 1.2f;
        if (m_fDistSq > limit) return 0;
        if (m_fDistSq > kPlantNearSq) alpha = (limit - m_fDistSq) / (limit - kPlantNearSq);
    }
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    rd->SetRenderState(D3DRS_ALPHAREF, tree ? kTreeAlphaRef : 51);
    rd->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, plant ? 1 : 0);
    rd->SetRenderState(D3DRS_CULLMODE, tree ? D3DCULL_NONE : D3DCULL_CCW);
    // Working on a copy keeps the alpha below out of the body's own material, which UpdateLighting
    // fills with light and alpha.
    D3DMATERIAL9 material = m_pSkinModel->m_Material;
    material.Diffuse.a = material.Emissive.a = alpha * m_fAlpha;
    const int drawn = pMesh->Draw(nType, material, 0, m_fX, m_fHeight, m_fZ, m_vAngle[1], m_vAngle[0],
                                  m_vAngle[2], 0, 0, 0, nullptr, -1, 0, 0, 0);
    rd->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    return drawn;
}

int JHuman::RenderObjectFaded(JMesh* pMesh, int nType, int bLarge) {
    RenderDevice* rd = g_pRenderDevice;
    if (pMesh == nullptr || rd == nullptr || m_pSkinModel == nullptr) return 0;
    const float limit = FadedViewDistanceSq(nType, bLarge);
    const uint32_t now = GameTime();
    // Band 0 fading in inside 0.9 x the view distance, band 2 fading out up to it.
    if (m_fDistSq <= 0.9f * limit) {
        // The clock starts on entering the band and is set so that alpha goes on from its present
        // value: at 0.3 the end lies 700 ms ahead, Remaining gives 0.7 and alpha is again 0.3.
        if (m_byFadeBand != 0) {
            m_byFadeBand = 0;
            m_dwFadeEnd = now + static_cast<uint32_t>((1.0f - m_fFadeAlpha) * kFadeMs);
        }
        m_fFadeAlpha = 1.0f - Remaining(m_dwFadeEnd, now);
    } else if (m_fDistSq <= limit) {
        if (m_byFadeBand != 2) {
            m_byFadeBand = 2;
            m_dwFadeEnd = now + static_cast<uint32_t>(m_fFadeAlpha * kFadeMs);
        }
        m_fFadeAlpha = Remaining(m_dwFadeEnd, now);
    } else {
        // 255 is neither band, so coming back restarts the clock from alpha 0. Entering the outer
        // band this way fades out from 0, and the mesh stays undrawn until it is inside 0.9 of the
        // limit.
        m_byFadeBand = 255;
        m_fFadeAlpha = 0;
    }
    if (RecentlyRelocated(now) && m_fDistSq <= limit) m_fFadeAlpha = 1.0f;
    m_fFadeAlpha = std::clamp(m_fFadeAlpha, 0.0f, 1.0f);
    if (m_fFadeAlpha <= 0.001f) return 0;

    // The alpha test runs at full opacity only. Reference 102 is 0.4 of full alpha, so during a
    // fade it would cut pixels off at that level instead of letting them blend out.
    const bool opaque = m_fFadeAlpha > 0.999f;
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, opaque ? 1 : 0);
    rd->SetRenderState(D3DRS_ALPHAREF, 102);
    rd->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    D3DMATERIAL9 material = m_pSkinModel->m_Material;
    material.Diffuse.a = material.Emissive.a = m_fFadeAlpha * m_fAlpha;
    const int drawn = pMesh->Draw(nType, material, 0, m_fX, m_fHeight, m_fZ, m_vAngle[1], m_vAngle[0],
                                  m_vAngle[2], 0, 0, 0, nullptr, -1, 0, 0, 0);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    return drawn;
}
