// Snow: flakes falling near the camera, drifting aside in a storm and fading out above the ground.
#include "environment/jsnow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/options.h"
#include "data/object_manager_state.h"
#include "environment/jcamera.h"
#include "platform/system/system.h"
#include "render/render_device.h"
#include "world/jhuman.h"
#include "world/world_scene_base.h"

namespace {

// Moves and draws a fixed pool of flakes that are never created or destroyed after the
// constructor: one that sinks below the ground is put back above it near the camera. FrameMove
// changes the positions, and Render turns one shared quad toward the camera and draws it once per
// flake. Both take their count from FlakeCount, so the flakes drawn are the ones being moved. The
// storm level sets the count, the fall speed, the drift and the colour.
constexpr int kCalmFlakes = 500;
constexpr int kFlakeTexture = 1511;
constexpr uint32_t kFlakeColour = 0xAAAAAAAA;
constexpr uint32_t kWhiteBase = 0xFFFFFF;

// The flakes in use: all of them in a storm at the full [Effect] option, else the calm count.
int FlakeCount(int nStormLevel) {
    // The clamp makes an option of 1 or more count as on and 0 or less as off. Flakes 500 to 799
    // stand still while the lower count is in use and carry on from their old places when a storm
    // begins.
    return std::clamp(g_Options.Effect, 0, 1) != 0 && nStormLevel != 0 ? kSnowFlakes : kCalmFlakes;
}

}  // namespace

JSnow::JSnow(int n) : m_fFlakeSize(static_cast<float>(n) * 0.07f) {
    // Of these corners only the texture coordinates last; Render rewrites position and colour
    // before drawing.
    const float half = 0.05f * static_cast<float>(n);
    const float corners[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    constexpr float kUV[4][2] = {{0.02f, 0.02f}, {0.98f, 0.02f}, {0.98f, 0.98f}, {0.02f, 0.98f}};
    for (int i = 0; i < 4; ++i)
        m_FlakeQuad[i] = {corners[i][0], corners[i][1], 0, kFlakeColour, kUV[i][0], kUV[i][1]};
    for (int i = 0; i < kSnowFlakes; ++i) {
        D3DXVECTOR3& flake = m_vFlake[i];
        flake.x = 6.0f - static_cast<float>(platform::Rand() % 24) * 0.5f;
        flake.z = 6.0f - static_cast<float>(platform::Rand() % 24) * 0.5f;
        flake.y = static_cast<float>(platform::Rand() % 10);
        const float speed = static_cast<float>(platform::Rand() % 3) * 0.04f;
        // The remainder gives 0, 0.04 or 0.08; a flake that drew 0 would hang in the air, so it
        // gets 0.24 and becomes the fastest kind.
        m_fFlakeSpeed[i] = speed == 0 ? 0.24f : speed;
    }
}

int JSnow::FrameMove(DWORD dwNow) {
    if (m_bVisible == 0) return 1;
    JCamera* camera = CurrentCamera();
    if (camera == nullptr) return 1;
    float dt = static_cast<float>(dwNow - m_dwLastTime) * 0.01f;
    if (m_nStormLevel > 0) dt *= 3.0f;
    WorldSceneBase* scene = CurrentSceneBase();
    const JHuman* me = scene != nullptr ? scene->m_pMyHuman : nullptr;
    const float ground = me != nullptr ? me->m_fHeight : camera->m_vEye.y;
    // The flakes' square lies about 9 units ahead of the eye.
    const float bx = std::cos(camera->m_fYaw) * 9.0f + camera->m_vEye.x;
    const float bz = std::sin(camera->m_fYaw) * 9.0f + camera->m_vEye.z;
    const int count = FlakeCount(m_nStormLevel);
    const int mode = m_nStormLevel > 0 ? m_nStormLevel % 3 : 0;
    for (int i = 0; i < count; ++i) {
        D3DXVECTOR3& flake = m_vFlake[i];
        const float s = std::sin(static_cast<float>(i) * 2.0f / 800.0f * std::numbers::pi_v<float> * 2.0f);
        if (flake.y <= ground - 1.0f) {
            flake.y = static_cast<float>(platform::Rand() % 10) * 0.5f + ground + 7.0f;
            flake.x = bx + 8.0f - static_cast<float>(platform::Rand() % 320) / 20.0f;
            flake.z = bz + 8.0f - static_cast<float>(platform::Rand() % 320) / 20.0f;
            continue;
        }
        const float speed = m_fFlakeSpeed[i];
        // The drift is added once an update, whatever the time between updates.
        switch (mode) {
            case 1:
                flake.y -= speed * dt * 2.0f;
                flake.x += std::fabs(s) * 0.15f;
                flake.z += std::fabs(s) * 0.15f;
                break;
            case 2:
                flake.y -= speed * dt * 2.0f;
                flake.x -= std::fabs(s) * 0.15f;
                flake.z -= std::fabs(s) * 0.15f;
                break;
            default:
                flake.y -= speed * dt;
                flake.x += s * 0.01f;
                break;
        }
    }
    m_dwLastTime = dwNow;
    return 1;
}

int JSnow::Render() {
    if (m_bVisible == 0) return 1;
    RenderDevice* rd = g_pRenderDevice;
    JCamera* camera = CurrentCamera();
    if (rd == nullptr || rd->m_pd3dDevice == nullptr || camera == nullptr) return 1;
    weather::SetQuadStates(D3DBLEND_INVSRCALPHA, D3DTOP_MODULATE, kFlakeTexture);
    const D3DXMATRIX& view = rd->m_matView;
    const D3DXVECTOR3 right(view._11, view._21, view._31);
    const D3DXVECTOR3 up(view._12, view._22, view._32);
    const float h = m_fFlakeSize;
    const D3DXVECTOR3 corners[4] = {(up - right) * h, (up + right) * h, (right - up) * h, (-up - right) * h};
    for (int i = 0; i < 4; ++i) {
        m_FlakeQuad[i].x = corners[i].x;
        m_FlakeQuad[i].y = corners[i].y;
        m_FlakeQuad[i].z = corners[i].z;
    }
    WorldSceneBase* scene = CurrentSceneBase();
    const JHuman* me = scene != nullptr ? scene->m_pMyHuman : nullptr;
    const float fade_ground = me != nullptr ? me->m_fHeight : camera->m_vEye.y - 1.5f;
    const uint32_t base = m_nStormLevel > 2 ? 0 : kWhiteBase;
    const int count = FlakeCount(m_nStormLevel);
    for (int i = 0; i < count; ++i) {
        const D3DXVECTOR3& flake = m_vFlake[i];
        if (weather::OverSpecialArea(flake.x, flake.z)) continue;
        const float d = flake.y - fade_ground;
        const float f = d > 2.0f ? 10.0f : std::max(0.0f, d * 5.0f);
        const auto alpha = static_cast<uint32_t>(f * 24.0f);
        for (EffectQuadVertex& v : m_FlakeQuad) v.dwColor = alpha << 24 | base;
        weather::DrawParticle(m_matWorld, flake, m_FlakeQuad);
    }
    weather::RestoreStates();
    rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    return 1;
}
