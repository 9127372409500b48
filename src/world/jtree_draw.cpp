// Drawing a tree: the light from the zone, the terrain and the device's two lights, the model, and
// the camera-facing billboard that cross-fades with it between the near and mid distances.
#include <algorithm>
#include <cmath>

#include "data/object_manager_state.h"
#include "environment/jcamera.h"
#include "platform/system/math_constants.h"
#include "render/render_device.h"
#include "render/texture_manager.h"
#include "world/jskin_mesh.h"
#include "world/jtree.h"
#include "world/mesh_manager.h"
#include "world/world_scene_base.h"

namespace {

// Must describe TreeBillboardVertex exactly: three position floats, the colour, then one pair of
// texture coordinates.
constexpr uint32_t kBillboardFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr DWORD kModelAlphaRef = 153;
constexpr float kLargePassLimitSq = 8000.0f;

JCamera* Camera() {
    return g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
}

// Types outside this set have no billboard in the main pass and disappear at the midpoint between
// the near and mid limits.
bool BillboardKind(int nSkinType) {
    return (nSkinType >= 100 && nSkinType <= 115) || nSkinType == 22;
}

uint32_t Channel(float value) {
    // Clamping comes before the cast because converting an out-of-range float to unsigned is
    // undefined, and a value above 255 would spill into the neighbouring colour channel.
    return static_cast<uint32_t>(std::clamp(value, 0.0f, 255.0f));
}

// The states both passes start from: vertex-colour material, texture times diffuse, alpha
// blending.
void SetPassStates(RenderDevice* rd) {
    rd->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
    rd->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_COLOR1);
    rd->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    // In stage 0 D3DTA_CURRENT means the diffuse colour, so this equals the D3DTA_DIFFUSE that
    // DrawBillboard sets.
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

}  // namespace

void JTree::UpdateLight(bool bMainPass) {
    if (m_pModel == nullptr) return;
    RenderDevice* rd = g_pRenderDevice;
    WorldSceneBase* scene = CurrentSceneBase();
    JCamera* camera = Camera();
    if (rd == nullptr || camera == nullptr) return;
    float zone[4] = {0, 0, 0, 1};
    if (scene != nullptr) scene->GetZoneLight(zone, m_fX, m_fZ);
    const D3DCOLORVALUE& d0 = rd->m_Light[0].Diffuse;
    const D3DCOLORVALUE& d1 = rd->m_Light[1].Diffuse;
    const float* light = m_vLight;
    D3DMATERIAL9& material = m_pModel->m_Material;
    const SkinKind& kind = g_SkinKinds[m_sSkinType];
    const D3DVECTOR eye = camera->m_vEye;

    if (kind.nLitFlag > 0 && m_sSkinType != 22) {
        m_pModel->m_vLightPosition =
            D3DXVECTOR4(m_fX + 0.7f * (eye.x - m_fX), m_fHeight + 0.7f + 1.2f * (eye.y - m_fHeight),
                        m_fZ + 0.7f * (eye.z - m_fZ), 0);
        const float u = camera->m_fViewLight;
        material.Ambient.a = 0.3f;
        material.Specular = D3DCOLORVALUE{0, 0, 0, 0.7f};
        const float d0c[3] = {d0.r, d0.g, d0.b};
        const float d1c[3] = {d1.r, d1.g, d1.b};
        float emissive[3], diffuse[3], ambient[3];
        for (int c = 0; c < 3; ++c) {
            emissive[c] = zone[c] * 0.5f + 0.2f * kind.fEmissiveBoost + 0.3f * (0.5f - u);
            diffuse[c] = 8.0f * u * light[c] * 0.9f + 0.5f * d0c[c];
            ambient[c] = 0.5f * d1c[c] + 0.5f * light[c];
        }
        material.Emissive.r = emissive[0];
        material.Emissive.g = emissive[1];
        material.Emissive.b = emissive[2];
        material.Diffuse.r = diffuse[0];
        material.Diffuse.g = diffuse[1];
        material.Diffuse.b = diffuse[2];
        material.Ambient.r = ambient[0];
        material.Ambient.g = ambient[1];
        material.Ambient.b = ambient[2];
        return;
    }

    D3DXVECTOR3 towards(rd->m_Light[0].Direction.x + eye.x, rd->m_Light[0].Direction.y + eye.y,
                        rd->m_Light[0].Direction.z + eye.z);
    D3DXVec3Normalize(&towards, &towards);
    const D3DXVECTOR3 view(camera->m_vDirection.x, camera->m_vDirection.y, camera->m_vDirection.z);
    const float t = std::acos(std::clamp(D3DXVec3Dot(&towards, &view), -1.0f, 1.0f)) / kPi;
    const uint32_t colour = Channel((d0.r * (1 - t) + d1.r * t) * 240) << 16 |
                            Channel((d0.g * (1 - t) + d1.g * t) * 240) << 8 |
                            Channel((d0.b * (1 - t) + d1.b * t) * 240);
    const float f = m_fLodFactor;
    const float near = m_fNearDistSq * f, mid = m_fMidDistSq * f, fade = m_fFadeDistSq * f,
                far = m_fFarDistSq * f;
    const float d2 = m_fDistSq;

    if (!bMainPass) {
        if (d2 > 10 && d2 < fade) {
            m_dwBillboardColour = 0xFF000000u | colour;
        } else if (d2 >= fade) {
            m_dwBillboardColour = Channel(std::max(0.0f, (far - d2) / (far - fade)) * 255) << 24 | colour;
        }
        return;
    }
    material.Emissive.r = 0.35f * d1.r + 0.2f * light[0];
    material.Emissive.g = 0.35f * d1.g + 0.2f * light[1];
    material.Emissive.b = 0.35f * d1.b + 0.2f * light[2];
    material.Diffuse.r = 0.5f * light[0] + zone[0] + 0.1f * d0.r;
    material.Diffuse.g = 0.5f * light[1] + zone[1] + 0.1f * d0.g;
    material.Diffuse.b = 0.5f * light[2] + zone[2] + 0.1f * d0.b;
    const float model_alpha = d2 < near ? 1.0f : std::max(0.0f, (mid - d2) / (mid - near));
    material.Diffuse.a = model_alpha;
    material.Emissive.a = model_alpha;

    float alpha = -1;
    if (d2 > near && d2 < mid) {
        alpha = std::min(1.0f, 1.5f * (d2 - near) / (mid - near)) * 255;
    } else if (d2 >= mid && d2 < fade) {
        alpha = 255;
    } else if (d2 >= fade && d2 < far) {
        alpha = std::max(0.0f, (far - d2) / (far - fade)) * 255;
    }
    if (alpha >= 0) m_dwBillboardColour = Channel(alpha) << 24 | colour;
}

void JTree::DrawModel() {
    RenderDevice* rd = g_pRenderDevice;
    // Render may have just drawn the billboard with depth writes off, so they are switched on
    // again here. Render also makes sure that the device and the model exist.
    rd->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    rd->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    m_pModel->m_dwAlphaRef = kModelAlphaRef;
    m_pModel->Animate(-1);
    static const float kUp[3] = {0, 1, 0};
    if (g_SkinKinds[m_sSkinType].nLitFlag > 0 && m_sSkinType != 22) {
        m_pModel->Render(4, 0, 1, kUp, 0, -1, 0, -1, -1.0f, -1);
    } else if (BillboardKind(m_sSkinType)) {
        m_pModel->Render(0, 0, 1, kUp, 1, m_nType, 0, -1, -1.0f, -1);
    } else {
        m_pModel->Render(0, 0, 1, kUp, 0, -1, 0, -1, -1.0f, -1);
    }
}

void JTree::DrawBillboard() {
    RenderDevice* rd = g_pRenderDevice;
    // Leaves before any state is touched when there is no billboard texture.
    if (m_sBillboardTexture < 0 || g_pTextureManager == nullptr) return;
    IDirect3DTexture9* texture = g_pTextureManager->GetMeshTexture(m_sBillboardTexture);
    if (texture == nullptr) return;
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    rd->SetRenderState(D3DRS_ALPHAREF, rd->m_dwBitsPerPixel == 32 ? 68 : 10);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    rd->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    // With lighting off the vertex colour, and with it the alpha from UpdateLight, goes straight
    // into the blend.
    rd->SetRenderState(D3DRS_LIGHTING, 0);
    rd->SetRenderState(D3DRS_FOGENABLE, static_cast<DWORD>(rd->m_bFogEnable));
    rd->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

    D3DXMATRIX world;
    // Lifts the centre by the scaled half height so that the lower edge rests at the tree's foot;
    // the height offset is added unscaled.
    D3DXMatrixTranslation(&world, m_fX, m_fHeight + m_fHalfHeight * m_fScale + m_fHeightOffset, m_fZ);
    const D3DXMATRIX& view = rd->m_matView;
    const float w = m_fHalfWidth * m_fScale;
    const float h = m_fHalfHeight * m_fScale;
    // The view matrix's columns are the camera's right and up axes in world space.
    const D3DXVECTOR3 right(view._11 * w, view._21 * w, view._31 * w);
    const D3DXVECTOR3 up(view._12 * h, view._22 * h, view._32 * h);
    const float signs[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    // Corners are relative to the centre, as the world matrix carries the position. Their order
    // has to match the texture corners set in the constructor and the strip drawn below.
    for (int i = 0; i < 4; ++i) {
        TreeBillboardVertex& v = m_Billboard[i];
        v.x = right.x * signs[i][0] + up.x * signs[i][1];
        v.y = right.y * signs[i][0] + up.y * signs[i][1];
        v.z = right.z * signs[i][0] + up.z * signs[i][1];
        v.dwColour = m_dwBillboardColour;
    }
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    device->SetTransform(D3DTS_WORLD, &world);
    device->SetFVF(kBillboardFvf);
    rd->SetTexture(0, texture);
    rd->SetTexture(1, nullptr);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, m_Billboard, sizeof(TreeBillboardVertex));
    // Puts back the culling that was turned off above for the quad.
    rd->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}

int JTree::Render() {
    if (m_fDistSq < 4) return 1;
    if (m_bVisible == 0) return 0;
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr) return 1;
    WorldSceneBase* scene = CurrentSceneBase();
    if (m_bLightPending == 1 && scene != nullptr && scene->m_nLoadRequest.load() == 0 &&
        SampleLight(m_fX, m_fZ))
        m_bLightPending = 0;

    SetPassStates(rd);
    rd->SetRenderState(D3DRS_SPECULARENABLE, 0);

    if (m_pModel != nullptr) {
        D3DMATERIAL9& material = m_pModel->m_Material;
        material.Diffuse = material.Ambient = material.Specular = D3DCOLORVALUE{1, 1, 1, 1};
        material.Power = 128;
        material.Emissive = D3DCOLORVALUE{m_vLight[0], m_vLight[1], m_vLight[2], 0};
        const bool listed = m_sWallIndex >= 0 || (m_sTreeIndex >= 0 && m_cQuadZ >= 0 && m_cQuadX >= 0);
        if (listed) UpdateEffectAttachments();
    }

    const float f = m_fLodFactor;
    const float near = m_fNearDistSq * f, mid = m_fMidDistSq * f, far = m_fFarDistSq * f;
    const float half = (near + mid) * 0.5f;
    const float d2 = m_fDistSq;
    if (BillboardKind(m_sSkinType)) {
        if (d2 < far) UpdateLight(true);
        if (d2 > half && d2 < far) {
            rd->SetRenderState(D3DRS_ZWRITEENABLE, 0);
            DrawBillboard();
        }
        if (d2 < mid && m_pModel != nullptr) DrawModel();
        if (d2 > near && d2 < half) {
            rd->SetRenderState(D3DRS_ZWRITEENABLE, 0);
            DrawBillboard();
        }
    } else if (d2 < half && m_pModel != nullptr) {
        UpdateLight(true);
        DrawModel();
    }
    return 1;
}

int JTree::RenderLarge() {
    if (m_fDistSq < 4) return 1;
    if (m_bVisible == 0) return 0;
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr) return 1;
    rd->SetRenderState(D3DRS_FOGENABLE, 0);
    SetPassStates(rd);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    // This limit, about 89 units, is not scaled by the detail factor: a tree with factor 5 and far
    // limit 6400 is visible up to 32000 but is drawn here only below 8000.
    if (m_fDistSq < kLargePassLimitSq) {
        // Has to come first, because DrawBillboard copies the colour it computes into the
        // vertices.
        UpdateLight(false);
        DrawBillboard();
    }
    return 1;
}
