// Rain: drops falling near the camera with splashes on the ground, and what rain and snow share.
#include "environment/jrain.h"

#include <algorithm>
#include <cmath>

#include "base/game_clock.h"
#include "base/options.h"
#include "data/map_attribute.h"
#include "data/object_manager_state.h"
#include "environment/jcamera.h"
#include "platform/system/system.h"
#include "render/render_device.h"
#include "render/texture_manager.h"
#include "world/jhuman.h"
#include "world/world_scene_base.h"

namespace {

// The drop pass blends with source alpha and a destination factor of one, so a white texel adds
// about 80 * 80 / 255 = 25 levels to each channel. Raising the colour or the alpha brightens the
// streaks.
constexpr uint32_t kDropColour = 0x50505050;
constexpr uint32_t kSplashColour = 0x80FFFFFF;
constexpr int kDropTexture = 12;
constexpr int kSplashTexture = 13;
constexpr DWORD kSplashShowMs = 71;
constexpr uint16_t kSpecialAreaBit = 0x10;

// Texture coordinates of every weather quad's corners.
constexpr float kUV[4][2] = {{0.02f, 0.02f}, {0.98f, 0.02f}, {0.98f, 0.98f}, {0.02f, 0.98f}};

// The heights come before the x values in the parameter list. Corners run round the edge of the
// quad, which the two-triangle fan in DrawParticle depends on.
void InitQuad(EffectQuadVertex (&quad)[4], const float (&y)[4], const float (&x)[4], uint32_t colour) {
    for (int i = 0; i < 4; ++i) quad[i] = {x[i], y[i], 0, colour, kUV[i][0], kUV[i][1]};
}

}  // namespace

namespace weather {

// Callers use the result as a loop bound over arrays of `full` elements, so the clamp also keeps
// an odd option value from running past them. The product is taken before the division: 30
// splashes at option 0 give 1 * 30 / 2 = 15.
int OptionCount(int full) {
    const int option = std::clamp(g_Options.Effect, 0, 1);
    return (option + 1) * full / 2;
}

// The range test is written so that a NaN fails it too, and it must come before the casts, because
// converting an out-of-range float to int is undefined.
bool OverSpecialArea(float x, float z) {
    // A particle far outside any world is on no cell.
    if (!(std::fabs(x) < 1.0e6f && std::fabs(z) < 1.0e6f)) return false;
    return (BASE_GetMapAttr(static_cast<int>(x), static_cast<int>(z)) & kSpecialAreaBit) != 0;
}

// Needs a render device, which the caller checks. A negative `nTexture` leaves the stage 0 texture
// alone; JRain::Render passes -1 because it binds two textures in turn. Depth writes are off so
// that overlapping transparent quads do not cut each other out.
void SetQuadStates(DWORD dwDestBlend, DWORD dwAlphaOp, int nTexture) {
    RenderDevice* rd = g_pRenderDevice;
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    rd->SetRenderState(D3DRS_DESTBLEND, dwDestBlend);
    rd->SetRenderState(D3DRS_FOGENABLE, 0);
    rd->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    rd->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    rd->SetRenderState(D3DRS_LIGHTING, 0);
    rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    rd->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    rd->SetTextureStageState(0, D3DTSS_ALPHAOP, dwAlphaOp);
    if (nTexture >= 0)
        rd->SetTexture(
            0, g_pTextureManager != nullptr ? g_pTextureManager->GetEffectTexture(nTexture) : nullptr);
    for (DWORD stage = 1; stage < 4; ++stage) rd->SetTexture(stage, nullptr);
    rd->m_pd3dDevice->SetFVF(kEffectQuadFvf);
}

// Writes fixed values, not the ones found before SetQuadStates. Fog, lighting, the blend factors
// and the stage 0 operations stay as the weather left them, so whatever draws next has to set
// those itself.
void RestoreStates() {
    RenderDevice* rd = g_pRenderDevice;
    rd->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    rd->SetRenderState(D3DRS_ZWRITEENABLE, 1);
}

// The world matrix is only a translation, so any turn towards the camera must already be in the
// quad's vertices. `world` is scratch space of the caller and is overwritten for each particle.
void DrawParticle(D3DXMATRIX& world, const D3DXVECTOR3& at, const EffectQuadVertex* pQuad) {
    IDirect3DDevice9* device = g_pRenderDevice->m_pd3dDevice;
    D3DXMatrixTranslation(&world, at.x, at.y, at.z);
    device->SetTransform(D3DTS_WORLD, &world);
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, pQuad, sizeof(EffectQuadVertex));
}

}  // namespace weather

// Only the heights and colours given here last, since Render rewrites x and z of both quads each
// frame. The drops start at x and z from -5.5 to 6 and at heights 0 to 9.
JRain::JRain() {
    InitQuad(m_DropQuad, {-0.5f, -0.5f, 0.5f, 0.5f}, {-0.008f, 0.008f, 0.008f, -0.008f}, kDropColour);
    InitQuad(m_SplashQuad, {0.12f, 0.12f, -0.12f, -0.12f}, {-0.05f, 0.05f, 0.05f, -0.05f}, kSplashColour);
    for (int i = 0; i < kRainDrops; ++i) {
        D3DXVECTOR3& drop = m_vDrop[i];
        drop.x = 6.0f - static_cast<float>(platform::Rand() % 24) * 0.5f;
        drop.z = 6.0f - static_cast<float>(platform::Rand() % 24) * 0.5f;
        drop.y = static_cast<float>(platform::Rand() % 10);
        const float speed = static_cast<float>(platform::Rand() % 3) * 0.08f;
        // The draw gives 0, 0.08 or 0.16; zero becomes 0.24, so no drop hangs in the air.
        m_fDropSpeed[i] = speed == 0 ? 0.24f : speed;
    }
}

int JRain::FrameMove(DWORD dwNow) {
    if (m_bVisible == 0) return 1;
    const auto dt = static_cast<float>(dwNow - m_dwLastTime);
    JCamera* camera = CurrentCamera();
    WorldSceneBase* scene = CurrentSceneBase();
    if (camera == nullptr) return 1;
    const JHuman* me = scene != nullptr ? scene->m_pMyHuman : nullptr;
    float cx = camera->m_vEye.x;
    float cz = camera->m_vEye.z;
    float ground = camera->m_fLookHeight;
    if (me != nullptr) {
        // The drops' square lies about 8 units ahead of the eye.
        ground = me->m_fHeight;
        cx = std::cos(camera->m_fYaw) * 8.0f + (camera->m_vEye.x + 9.0f);
        cz = std::sin(camera->m_fYaw) * 8.0f + (camera->m_vEye.z + 9.0f);
    }
    const int drops = weather::OptionCount(kRainDrops);
    const int splashes = weather::OptionCount(kRainSplashes);
    for (int i = 0; i < drops; ++i) {
        D3DXVECTOR3& drop = m_vDrop[i];
        if (drop.y <= ground - 1.0f) {
            drop.y = static_cast<float>((platform::Rand() * 2) % 3) + ground + 10.0f;
            drop.x = cx - static_cast<float>(platform::Rand() % 36) * 0.5f;
            drop.z = cz - static_cast<float>(platform::Rand() % 36) * 0.5f;
        } else {
            drop.y -= m_fDropSpeed[i] * (dt * 0.1f) * 2.0f;
        }
    }
    for (int j = 0; j < splashes; ++j) {
        const auto age = static_cast<int32_t>(dwNow - m_dwSplashTime[j]);
        if (m_dwSplashTime[j] != 0 && age <= 500 + 40 * j) continue;
        D3DXVECTOR3& splash = m_vSplash[j];
        splash.x = cx - static_cast<float>(platform::Rand() % 24) * 0.5f;
        splash.z = cz - static_cast<float>(platform::Rand() % 24) * 0.5f;
        splash.y =
            (scene != nullptr ? scene->GetHeight(splash.x, splash.z, nullptr, 1, -1) : -1000.0f) + 0.05f;
        m_dwSplashTime[j] = dwNow + static_cast<DWORD>(platform::Rand() % 5) * 100;
    }
    m_dwLastTime = dwNow;
    return 1;
}

int JRain::Render() {
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr) return 1;
    const DWORD now = GameTime();
    weather::SetQuadStates(D3DBLEND_ONE, D3DTOP_SELECTARG2, -1);
    // The right and up axes on the ground: the streaks and splashes turn with the camera.
    const D3DXMATRIX& view = rd->m_matView;
    // The first two columns of the view matrix hold the camera's right and up axes; only their x
    // and z parts are used, as the quads keep their own heights. For a level camera looking along
    // z the up part is zero, leaving a vertical streak 0.02 wide.
    const float rx = view._11;
    const float rz = view._31;
    const float ux = view._12;
    const float uz = view._32;
    const float corners[4][2] = {
        {ux - rx, uz - rz}, {ux + rx, uz + rz}, {rx - ux, rz - uz}, {-ux - rx, -uz - rz}};
    for (int i = 0; i < 4; ++i) {
        m_DropQuad[i].x = 0.01f * corners[i][0];
        m_DropQuad[i].z = 0.01f * corners[i][1];
        m_SplashQuad[i].x = 0.18f * corners[i][0];
        m_SplashQuad[i].z = 0.18f * corners[i][1];
    }
    TextureManager* textures = g_pTextureManager;
    rd->SetTexture(0, textures != nullptr ? textures->GetEffectTexture(kDropTexture) : nullptr);
    const int drops = weather::OptionCount(kRainDrops);
    for (int i = 0; i < drops; ++i) {
        if (weather::OverSpecialArea(m_vDrop[i].x, m_vDrop[i].z)) continue;
        weather::DrawParticle(m_matWorld, m_vDrop[i], m_DropQuad);
    }
    rd->SetTexture(0, textures != nullptr ? textures->GetEffectTexture(kSplashTexture) : nullptr);
    // Drops took their alpha from the vertex colour alone. Splashes multiply in the texture's
    // alpha and blend over the scene, so these two changes must sit between the two passes.
    rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    const int splashes = weather::OptionCount(kRainSplashes);
    for (int j = 0; j < splashes; ++j) {
        // The signed age hides splashes whose time is still ahead; without it they would wrap to
        // huge values. Ages 0 to 70 are drawn.
        const auto age = static_cast<int32_t>(now - m_dwSplashTime[j]);
        if (m_dwSplashTime[j] == 0 || age < 0 || age >= static_cast<int32_t>(kSplashShowMs)) continue;
        if (weather::OverSpecialArea(m_vSplash[j].x, m_vSplash[j].z)) continue;
        weather::DrawParticle(m_matWorld, m_vSplash[j], m_SplashQuad);
    }
    weather::RestoreStates();
    return 1;
}
