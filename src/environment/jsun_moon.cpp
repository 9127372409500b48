// The sun and the moon: their values, the shared square and the two passes.
#include "environment/jsun_moon.h"

#include <numbers>

#include "data/object_manager_state.h"
#include "environment/jcamera.h"
#include "render/colours.h"
#include "render/render_device.h"
#include "render/texture_manager.h"

namespace {

// Draws the sun and the moon as two camera-facing squares each, a blended disc and then an
// additive halo, hung at a fixed offset from the eye. InitObject hands both quads to SetQuads,
// which also fills the shared corners, so it has to come before the first draw. Render and
// RenderMirrored both end in DrawQuads, where the mirrored flag and the sun flag choose the pitch,
// the stage setup and the brightness.
void StageColour(RenderDevice* rd, DWORD op) {
    rd->SetTextureStageState(0, D3DTSS_COLOROP, op);
    rd->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
}

}  // namespace

JSkyBody::JSkyBody(bool bSun, float x, float y, float z)
    : m_fOffsetX(x), m_fOffsetY(y), m_fOffsetZ(z), m_bSun(bSun) {}

// The order matters: DrawQuads blends entry 0 over the sky and adds entry 1 to it. The square has
// side 1, so a quad's size times the scale is its side in world units.
void JSkyBody::SetQuads(const Quad& disc, const Quad& halo) {
    m_Quad[0] = disc;
    m_Quad[1] = halo;
    m_fScale = 1.0f;
    // A triangle fan, clockwise as the camera sees it.
    static constexpr EffectQuadVertex kSquare[4] = {{-0.5f, 0.5f, 0, kWhite, 0, 1},
                                                    {0.5f, 0.5f, 0, kWhite, 1, 1},
                                                    {0.5f, -0.5f, 0, kWhite, 1, 0},
                                                    {-0.5f, -0.5f, 0, kWhite, 0, 0}};
    for (int i = 0; i < 4; ++i) m_Vertices[i] = kSquare[i];
}

int JSkyBody::Render() {
    DrawQuads(false);
    return 1;
}

int JSkyBody::RenderMirrored() {
    DrawQuads(true);
    return 1;
}

// The mirrored pass leaves the vertex shader and stages 1 to 3 as the caller set them. Depth
// writes, fog and lighting are still off on return, so whatever draws next must set its own.
void JSkyBody::DrawQuads(bool mirrored) {
    if (m_bHide != 0) return;
    RenderDevice* rd = g_pRenderDevice;
    JCamera* camera = CurrentCamera();
    if (rd == nullptr || rd->m_pd3dDevice == nullptr || camera == nullptr) return;
    IDirect3DDevice9* device = rd->m_pd3dDevice;

    // Moving with the eye keeps the body in the same direction and at the same distance wherever
    // the player walks.
    const D3DXVECTOR3 at(camera->m_vEye.x + m_fOffsetX, camera->m_vEye.y + m_fOffsetY,
                         camera->m_vEye.z + m_fOffsetZ);
    // Turns the square's face toward the camera (toward the mirrored one in the reflection).
    D3DXMATRIX facing;
    // At yaw 0 the camera looks along x while an unturned square lies across z, hence the quarter
    // turn minus the yaw.
    D3DXMatrixRotationYawPitchRoll(&facing, std::numbers::pi_v<float> / 2 - camera->m_fYaw,
                                   mirrored ? camera->m_fPitch : -camera->m_fPitch, 0);

    if (!mirrored) device->SetVertexShader(nullptr);
    device->SetFVF(kEffectQuadFvf);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    rd->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    // Without depth writes the quads cannot hide scenery drawn after them.
    rd->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    rd->SetRenderState(D3DRS_FOGENABLE, 0);
    rd->SetRenderState(D3DRS_LIGHTING, 0);
    StageColour(rd, D3DTOP_MODULATE);
    if (!mirrored) {
        for (DWORD stage = 1; stage < 4; ++stage)
            rd->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
        if (!m_bSun) rd->SetTexture(1, nullptr);
    }

    for (int q = 0; q < 2; ++q) {
        const Quad& quad = m_Quad[q];
        rd->SetRenderState(D3DRS_DESTBLEND, q == 0 ? D3DBLEND_INVSRCALPHA : D3DBLEND_ONE);
        rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        rd->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        // The disc multiplies texture alpha by the quad's alpha. The halo uses the quad's alpha
        // alone, so its shape comes from the texture's colours: black texels add nothing.
        rd->SetTextureStageState(0, D3DTSS_ALPHAOP, q == 0 ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
        // The mirrored sun brightens its disc to make up for the water's darkening.
        if (mirrored && m_bSun) StageColour(rd, q == 0 ? D3DTOP_MODULATE2X : D3DTOP_MODULATE);

        const float size = quad.fSize * m_fScale;
        D3DXMATRIX scale;
        D3DXMATRIX place;
        D3DXMATRIX world;
        D3DXMatrixScaling(&scale, size, size, size);
        D3DXMatrixTranslation(&place, at.x, at.y, at.z);
        // Row-vector order: scale, turn, then move. Moving earlier would scale and turn the offset
        // too.
        D3DXMatrixMultiply(&world, &scale, &facing);
        D3DXMatrixMultiply(&world, &world, &place);
        device->SetTransform(D3DTS_WORLD, &world);
        // Both passes share the four vertices, so each writes its own colour first.
        for (EffectQuadVertex& v : m_Vertices) v.dwColor = quad.dwColor;
        rd->SetTexture(
            0, g_pTextureManager != nullptr ? g_pTextureManager->GetEffectTexture(quad.nTexture) : nullptr);
        device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, m_Vertices, sizeof(EffectQuadVertex));
    }
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    // The halo left the destination factor at ONE; this puts ordinary blending back.
    if (m_bSun && !mirrored) rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

JSun::JSun() : JSkyBody(true, -145.0f, 90.0f, -145.0f) {}

int JSun::InitObject() {
    // 0x66 is 0.4 of full, so the disc shows its texture at 40% brightness, or 80% with the
    // mirrored doubling. A white halo texel adds about 0.36 to red and green (0.67 times 0.53) and
    // nothing to blue.
    SetQuads({20, 0, 10.0f, 0x66666666}, {21, 0, 65.0f, 0x88AAAA00});
    return 1;
}

JMoon::JMoon() : JSkyBody(false, 50.0f, 60.0f, -90.0f) {}

int JMoon::InitObject() {
    SetQuads({22, 0, 15.0f, 0x66FFFFFF}, {25, 0, 25.0f, 0x88FFAA00});
    return 1;
}
