// The character's shadow: its set-up when the model is built, the fit to what lies under the
// character each frame and its drawing after the models.
#include <cmath>

#include "base/options.h"
#include "environment/jground.h"
#include "render/render_device.h"
#include "world/jhuman.h"
#include "world/jshadow.h"
#include "world/jskin_mesh.h"
#include "world/jvehicle.h"
#include "world/mesh_manager.h"
#include "world/world_scene_base.h"

namespace {

// The bands are compared with m_fDistSq as it stands; no root is taken.
constexpr float kRenderedBand = 180.0f;
constexpr float kPlainBand = 900.0f;
constexpr float kNearFloor = 36.0f;
constexpr float kAboveGround = 0.5f;
constexpr int kSilhouetteMode = 2;

bool PixelShaders() {
    return g_pRenderDevice != nullptr && g_pRenderDevice->m_bPixelShader11 != 0;
}

// The plain shadow is drawn between the two bands, and at any distance short of the far band when
// only plain shadows are wanted or the device cannot render silhouettes.
bool InPlainBand(float d) {
    return (d > kRenderedBand && d < kPlainBand) || g_Options.Shadow == 1 || !PixelShaders();
}

// Callers test the plain band first, so when this is reached the device has pixel shaders and the
// option is not 1.
bool InRenderedBand(float d) {
    return d <= kRenderedBand && g_Options.Shadow > 0;
}

}  // namespace

// The shadow is twice the base size across. The option sets how finely it is divided; at 3 that
// depends on the size, with 8 divisions only above a base of 3. Option 0 leaves the divisions
// unchanged.
void JHuman::ConfigureShadow(float fBaseSize) {
    JShadow* shadow = g_pMeshManager != nullptr ? g_pMeshManager->GetShadow(m_sShadowIndex) : nullptr;
    if (shadow == nullptr) return;
    shadow->SetSize(2 * fBaseSize);
    shadow->SetProjection(fBaseSize, fBaseSize);
    switch (g_Options.Shadow) {
        case 1:
            shadow->m_byDivisions = 2;
            break;
        case 2:
            shadow->m_byDivisions = 4;
            break;
        case 3:
            shadow->m_byDivisions = fBaseSize > 3 ? 8 : 4;
            break;
        case 4:
            shadow->m_byDivisions = 8;
            break;
        default:
            break;
    }
}

void JHuman::PlaceShadow(float x, float z, JGround* pGround) {
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene != nullptr && m_cVehicleKey > 0) {
        for (const JVehicle* vehicle : scene->m_pVehicles) {
            if (vehicle == nullptr || vehicle->m_cKey != m_cVehicleKey) continue;
            x += vehicle->m_fX;
            z += vehicle->m_fZ;
        }
    }
    const float ground = scene != nullptr ? scene->GetHeight(x, z, nullptr, 0, -1) : m_fHeight;
    m_bShadowAboveGround = ground > -999.0f && m_fHeight + m_fHeightOffset - ground <= 0.5f ? 1 : 0;

    JShadow* shadow = g_pMeshManager != nullptr ? g_pMeshManager->GetShadow(m_sShadowIndex) : nullptr;
    if (shadow == nullptr || pGround == nullptr || g_nShadowAtStart == 0 || scene == nullptr) return;
    const D3DVECTOR p{x, m_fHeight, z};
    const float h = pGround->GetHeight(x, z);
    const bool own = scene->m_pMyHuman == this;
    const bool near = scene->m_bUseNaviMesh == 1 && (m_fDistSq < kNearFloor || own);
    const bool above = m_fHeight > h;
    const bool lifted = std::fabs(m_fHeight - h) > kAboveGround;
    if (InPlainBand(m_fDistSq)) {
        if (near) {
            if (above) {
                shadow->BuildFromTriangles(p, m_fHalfSize, 0, 1, 1);
            } else {
                shadow->BuildOnTerrain(pGround, p, m_fHalfSize, 0);
            }
        } else if (lifted) {
            shadow->SetCenter(p);
            shadow->BuildQuad(pGround, p, 1);
        } else {
            shadow->BuildOnTerrain(pGround, p, 1.0f, 0);
        }
    } else if (InRenderedBand(m_fDistSq)) {
        if (near && above) {
            // A floor fit at the spot of a ground fit must run even though the spot is the same.
            if (shadow->m_bLastFitOnGround) shadow->m_fLastX += 0.1f;
            shadow->BuildFromTriangles(p, m_fHalfSize, 0, 0, own ? 1 : 0);
            shadow->m_bLastFitOnGround = 0;
        } else if (!near && lifted) {
            shadow->SetCenter(p);
            shadow->SetLightDirection({0, 0, 0.8f});
            shadow->BuildQuad(pGround, p, 1);
            shadow->m_bLastFitOnGround = 1;
        } else {
            shadow->BuildOnTerrain(pGround, p, m_fHalfSize, 0);
            shadow->m_bLastFitOnGround = 1;
        }
    }
}

void JHuman::DrawShadow(int) {
    WorldSceneBase* scene = CurrentSceneBase();
    JShadow* shadow = g_pMeshManager != nullptr ? g_pMeshManager->GetShadow(m_sShadowIndex) : nullptr;
    if (shadow == nullptr || scene == nullptr || scene->m_pCurrentGround == nullptr ||
        g_nShadowAtStart == 0 || g_Options.Shadow == 0)
        return;
    const float d = m_fDistSq;
    if (InPlainBand(d)) {
        shadow->RenderProjected(0, m_fHeight, -1);
        return;
    }
    if (!InRenderedBand(d) || shadow->RenderToTexture() != 1) return;
    for (JSkinMesh* model : {m_pSkinModel, m_pSecondModel}) {
        if (model == nullptr || model->m_bLoading.load() != 0) continue;
        // The silhouette is drawn at the model's shadow detail level.
        const int8_t level = model->m_cLevel;
        model->m_cLevel = model->m_cShadowLevel;
        model->Render(kSilhouetteMode, 0, 1, nullptr, 0, m_nId, 0, 0, 0, 0);
        model->m_cLevel = level;
    }
    shadow->EndRenderToTexture();
    const float g = scene->m_pCurrentGround->GetHeight(m_fX, m_fZ);
    const bool near = scene->m_bUseNaviMesh == 1 && (d < kNearFloor || scene->m_pMyHuman == this);
    if (near || std::fabs(m_fHeight - g) <= kAboveGround) {
        shadow->RenderProjected2(0, m_fHeight, -1);
    } else {
        shadow->RenderProjected(0, m_fHeight, -1);
    }
}
