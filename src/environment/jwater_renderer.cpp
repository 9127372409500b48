// The water reflection: the world seen by the camera mirrored at the nearest reflecting water's
// height, drawn into the texture store's 512 x 512 reflection target.
#include <cmath>

#include "base/options.h"
#include "environment/jcamera.h"
#include "environment/jground.h"
#include "environment/jsky.h"
#include "environment/jsun_moon.h"
#include "environment/jwater.h"
#include "platform/system/math_constants.h"
#include "render/render_device.h"
#include "render/texture_manager.h"
#include "world/jhuman_container.h"
#include "world/world_scene_base.h"

namespace {

constexpr DWORD kReflectionEdge = 512;

}  // namespace

int JWaterRenderer::RenderReflection() {
    if (g_bSpecialArea != 0) return 1;
    RenderDevice* rd = g_pRenderDevice;
    WorldSceneBase* scene = CurrentSceneBase();
    TextureManager* store = g_pTextureManager;
    JCamera* camera = CurrentCamera();
    if (rd == nullptr || rd->m_pd3dDevice == nullptr || store == nullptr || scene == nullptr ||
        camera == nullptr)
        return 1;
    IDirect3DDevice9* device = rd->m_pd3dDevice;

    SavedRenderTarget saved;
    saved.Save(device);
    if (store->m_pReflectionSurface == nullptr ||
        FAILED(device->SetRenderTarget(0, store->m_pReflectionSurface))) {
        saved.Release();
        return 1;
    }
    device->SetDepthStencilSurface(store->m_pReflectionDepth);
    const D3DVIEWPORT9 viewport{0, 0, kReflectionEdge, kReflectionEdge, 0.0f, 1.0f};
    device->SetViewport(&viewport);
    D3DXMATRIX saved_view;
    D3DXMATRIX saved_projection;
    device->GetTransform(D3DTS_VIEW, &saved_view);
    device->GetTransform(D3DTS_PROJECTION, &saved_projection);

    // The camera mirrored at the plane: its eye below by as much as it is above, looking up as much
    // as it looks down.
    D3DVECTOR direction{};
    camera->GetDirection(&direction);
    const float h = m_fHeight;
    const D3DXVECTOR3 mirrored_direction(direction.x, -direction.y, direction.z);
    const D3DXVECTOR3 mirrored_eye(camera->m_vEye.x, 2 * h - camera->m_vEye.y, camera->m_vEye.z);
    const D3DXVECTOR3 eye = mirrored_eye - mirrored_direction;
    const D3DXVECTOR3 look_at = mirrored_eye + mirrored_direction;
    const D3DXVECTOR3 up(0, 1, 0);
    D3DXMatrixLookAtLH(&m_matView, &eye, &look_at, &up);
    rd->m_matReflectView = m_matView;

    const float width = static_cast<float>(static_cast<int>(rd->m_dwWidth) - rd->m_nViewCutX);
    const float height = static_cast<float>(std::max(static_cast<int>(rd->m_dwHeight) - rd->m_nViewCutY, 1));
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, kPi / 2, 0.94f * width / height, 1.0f, 1000.0f);

    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetTransform(D3DTS_VIEW, &m_matView);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, rd->m_dwFogColor, 1.0f, 0);
    for (WaterQuadVertex& vertex : m_Quad) vertex.y = h;
    rd->m_matWorld = identity;
    rd->m_matProj = projection;

    rd->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    rd->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    rd->SetRenderState(D3DRS_CLIPPLANEENABLE, 1);

    // The shader draws clip in clip space: the plane through the mirror's points seen by the
    // mirrored camera, turned so that the look-at point's side is kept.
    D3DXMATRIX view_projection;
    D3DXMatrixMultiply(&view_projection, &m_matView, &projection);
    D3DXVECTOR3 s[3];
    for (int i = 0; i < 3; ++i) {
        const D3DXVECTOR3 p(m_Quad[i].x, m_Quad[i].y, m_Quad[i].z);
        D3DXVec3TransformCoord(&s[i], &p, &view_projection);
    }
    D3DXPLANE shader_plane;
    D3DXPlaneFromPoints(&shader_plane, &s[0], &s[2], &s[1]);
    if (shader_plane.a * look_at.x + shader_plane.b * look_at.y + shader_plane.c * look_at.z < 0)
        D3DXPlaneFromPoints(&shader_plane, &s[0], &s[1], &s[2]);
    // The fixed-function draws clip in world space: what lies above the water is kept.
    const float world_plane[4] = {0, 1, 0, -h};
    auto shader_clip = [&] { device->SetClipPlane(0, &shader_plane.a); };
    auto world_clip = [&] { device->SetClipPlane(0, world_plane); };

    const int reflection = g_Options.Reflection;
    if (reflection > 0) {
        shader_clip();
        if (scene->m_pSky != nullptr) scene->m_pSky->RenderReflection();
        world_clip();
        if (scene->m_pSun != nullptr) scene->m_pSun->RenderMirrored();
        if (scene->m_pMoon != nullptr) scene->m_pMoon->RenderMirrored();
        JGround* tile = scene->m_pCurrentGround;
        if (tile != nullptr && tile->m_bLoading.load() == 0) tile->RenderTile(0);
        if (reflection >= 2) {
            shader_clip();
            scene->UpdateObjectSlots();
            scene->RenderObjectSlots(0);
            scene->RenderZoneContainers(1);
            if (scene->m_pHumanContainer != nullptr) scene->m_pHumanContainer->RenderLarge();
        }
    }

    rd->SetRenderState(D3DRS_FOGENABLE, FALSE);
    rd->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
    saved.Restore(device);
    device->SetTransform(D3DTS_VIEW, &saved_view);
    device->SetTransform(D3DTS_PROJECTION, &saved_projection);
    rd->m_matProj = saved_projection;
    return 1;
}
