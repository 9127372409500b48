#include "environment/jgrass.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "base/game_clock.h"
#include "data/object_manager_state.h"
#include "environment/jcamera.h"
#include "environment/terrain_settings.h"
#include "platform/system/math_constants.h"
#include "render/render_device.h"
#include "world/jhuman.h"
#include "world/jskin_mesh.h"
#include "world/mesh_manager.h"
#include "world/screen_point.h"
#include "world/world_scene_base.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
// Squared distances on the ground plane: trodden within about 0.84 units, bent within about 1.73.
constexpr float kTroddenDistSq = 0.7f;
constexpr float kBendDistSq = 3.0f;
constexpr int kPixelSlack = 199;

// Two decimal digits at `i`; -1 when the name is too short or they are not digits.
int TwoDigits(const char* szName, size_t nLength, size_t i) {
    // Checked before indexing, so a short name is never read past its end.
    if (nLength < i + 2) return -1;
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    if (!digit(szName[i]) || !digit(szName[i + 1])) return -1;
    return (szName[i] - '0') * 10 + (szName[i + 1] - '0');
}

JCamera* Camera() {
    return g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
}

float ObjectDistanceSq() {
    const float d = static_cast<float>(g_nObjectDistance);
    return d * d;
}

}  // namespace

// Reads three two-digit fields at zero-based offsets 11, 15 and 17. For example "01" at offset 11
// gives skin type 129 + 1 = 130, the type that reacts to the character.
JGrass::JGrass(const char* szMeshName) {
    const size_t length = szMeshName != nullptr ? std::strlen(szMeshName) : 0;
    if (length == 0) return;
    // Fields a shorter or malformed name lacks keep their defaults.
    if (int n = TwoDigits(szMeshName, length, 11); n >= 0) m_sSkinType = static_cast<int16_t>(129 + n);
    if (int n = TwoDigits(szMeshName, length, 15); n >= 0) m_sMeshNumber = static_cast<int16_t>(n);
    if (int n = TwoDigits(szMeshName, length, 17); n >= 0) m_nTextureNumber = n;
}

JGrass::~JGrass() {
    delete m_pModel;
}

void JGrass::ReloadMesh() {
    if (m_pModel != nullptr) m_pModel->Load(-1);
}

// Keeps the model object itself, so ReloadMesh can load into it again.
void JGrass::ReleaseMesh() {
    if (m_pModel != nullptr) m_pModel->ReleaseParts();
}

// Deletes the former model first, so a repeated call replaces it. The view distance is squared and
// stored here; later changes of the setting do not reach m_fViewDistSq.
int JGrass::Init() {
    SkinAppearance appearance{};
    appearance.wMesh[0] = static_cast<uint16_t>(m_sMeshNumber);
    appearance.wTexture[0] = static_cast<uint16_t>(m_nTextureNumber);
    delete m_pModel;
    m_pModel = new JSkinMesh(&appearance, m_sSkinType, 16, 0, 0, -1);
    m_pModel->Load(-m_nType);
    D3DMATERIAL9& material = m_pModel->m_Material;
    material.Emissive = D3DCOLORVALUE{0.2f, 0.2f, 0.2f, 1.0f};
    material.Diffuse.a = 1.0f;
    m_pModel->m_vScale = D3DXVECTOR3(m_fScale, m_fScale, m_fScale);
    m_pModel->m_wFrameTime = 9;
    // Set directly: the SetMotion below is refused when the loop is already current on a posed
    // model, and the idle motion must loop either way.
    m_pModel->m_byPlayMode = 1;
    m_pModel->Animate(-1);
    m_pModel->SetMotion(0, 1, 1, 0);
    m_pModel->m_cBlendSteps = 20;
    m_fViewDistSq = ObjectDistanceSq();
    return 1;
}

void JGrass::SetPosition(float x, float fHeight, float z) {
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene != nullptr) scene->GetGroundLight(m_vLight, x, z);
    SetPositionRaw(x, fHeight, z);
    if (m_pModel != nullptr) m_pModel->SetPosition(x, fHeight, z);
}

// Turns the yaw by half a circle and wraps it once, which gives 0 to 2 pi for a0 within +-3 pi:
// 1.5 pi becomes 2.5 pi, then 0.5 pi. Only the yaw is stored here; the other two angles go
// straight to the model.
void JGrass::SetAngle(float a0, float a1, float a2) {
    float yaw = a0 + kPi;
    if (yaw > kTwoPi) yaw -= kTwoPi;
    if (yaw < 0) yaw += kTwoPi;
    m_vAngle[0] = yaw;
    if (m_pModel != nullptr) m_pModel->SetAngle(yaw, a1, a2);
}

void JGrass::SetAngleNow(float a0, float a1, float a2) {
    SetAngle(a0, a1, a2);
}

// Tests only the projected origin, so the slack keeps a tuft whose origin has just left the view.
// In a viewport 800 wide, sx may run from -199 to 999.
int JGrass::IsOnScreen() {
    RenderDevice* rd = g_pRenderDevice;
    float sx = 0, sy = 0;
    if (rd == nullptr || !ScreenPixel(*rd, D3DXVECTOR3(m_fX, m_fHeight, m_fZ), &sx, &sy)) return 0;
    const float width = static_cast<float>(rd->m_Viewport.Width);
    const float height = static_cast<float>(rd->m_Viewport.Height);
    return sx >= -kPixelSlack && sx <= width + kPixelSlack && sy >= -kPixelSlack && sy <= height + kPixelSlack
               ? 1
               : 0;
}

int JGrass::UpdateVisible() {
    JCamera* camera = Camera();
    if (camera == nullptr) {
        m_bVisible = 0;
        return 0;
    }
    const float dx = camera->m_vEye.x - m_fX, dy = camera->m_vEye.y - m_fHeight, dz = camera->m_vEye.z - m_fZ;
    m_fDistSq = dx * dx + dy * dy + dz * dz;
    // The projection is done only for tufts within the view distance.
    m_bVisible = static_cast<uint8_t>(m_fDistSq < m_fViewDistSq ? IsOnScreen() : 0);
    return m_bVisible;
}

// Needs a model. Since a repeated reaction is ignored, a character who stays in one quadrant
// starts its motion once, not in each frame.
void JGrass::React(int nMotion) {
    if (nMotion == m_byReaction) return;
    m_pModel->SetMotion(nMotion, 0, 1, 0);
    m_byReaction = static_cast<uint8_t>(nMotion);
}

int JGrass::FrameMove() {
    m_bVisible = static_cast<uint8_t>(UpdateVisible());
    if (m_sSkinType != kReactingGrassSkin) return m_bVisible;
    if (m_bVisible == 0) return 0;
    if (m_pModel == nullptr) {
        m_byReaction = 0;
        return 1;
    }
    m_pModel->m_vScale = D3DXVECTOR3(m_fScale, m_fScale, m_fScale);
    if (m_fDistSq > ObjectDistanceSq()) {
        m_bVisible = 0;
        return 0;
    }
    m_pModel->m_cLevel = std::min(m_pModel->m_cLevel, m_pModel->m_cShadowLevel);

    WorldSceneBase* scene = CurrentSceneBase();
    const JHuman* own = scene != nullptr ? scene->m_pMyHuman : nullptr;
    if (own != nullptr) {
        const float cx = own->m_fX, cz = own->m_fZ;
        const float dx = cx - m_fX, dz = cz - m_fZ;
        const float e2 = dx * dx + dz * dz;
        if (e2 < kTroddenDistSq) {
            React(5);
        } else if (e2 < kBendDistSq) {
            const bool east = cx > m_fX;
            const bool south = cz < m_fZ;
            React(south ? (east ? 3 : 4) : (east ? 2 : 1));
        } else {
            m_byReaction = 0;
        }
    }

    const int motion = m_pModel->m_nMotion;
    if (motion != 0 && motion > 0 && motion < kMaxAnimations && m_sSkinType >= 0 &&
        m_sSkinType < kSkinTypeCount) {
        int64_t frames = g_SkinKinds[m_sSkinType].dwFrameCount[motion];
        if (frames > 1) --frames;
        const int64_t length =
            static_cast<int64_t>(m_pModel->m_wFrameTime) * m_pModel->m_cTicksPerKey * frames;
        const int64_t played = static_cast<int64_t>(GameTime()) + m_pModel->PhaseOffset() -
                               static_cast<int64_t>(m_pModel->m_dwStartTime);
        if (played > length) m_pModel->SetMotion(0, 1, 1, 0);
    }
    return 1;
}

int JGrass::Render() {
    if (m_fDistSq < 0.1f || m_fDistSq > m_fViewDistSq || m_pModel == nullptr) return 1;
    if (m_bVisible == 0) return 0;
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr) return 1;
    rd->SetRenderState(D3DRS_FOGENABLE, static_cast<DWORD>(rd->m_bFogEnable));
    rd->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
    rd->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_COLOR1);
    rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    rd->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    rd->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    rd->SetRenderState(D3DRS_SPECULARENABLE, 0);
    rd->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    for (DWORD stage = 1; stage <= 3; ++stage)
        rd->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);

    const float c = ObjectDistanceSq() / 1.2f;
    const float d2 = m_fDistSq;
    // Opaque up to a squared distance of 50, then fading linearly to 0 at c. With an object
    // distance of 60, c is 3000 and d2 = 1525 gives 0.5. The division is reached only when c >= d2
    // > 50, so its divisor is never 0.
    const float alpha = d2 > c ? 0.0f : d2 > 50 ? (c - d2) / (c - 50) : 1.0f;
    D3DMATERIAL9& material = m_pModel->m_Material;
    material.Diffuse = D3DCOLORVALUE{m_vLight[0], m_vLight[1], m_vLight[2], alpha};
    material.Emissive = D3DCOLORVALUE{m_vLight[0], m_vLight[1], m_vLight[2], alpha};
    // The model is animated and drawn only in the nearer 70 percent of the squared view distance.
    if (d2 < 0.7f * m_fViewDistSq) {
        m_pModel->Animate(-1);
        m_pModel->Render(0, 0, 1, nullptr, 0, -1, 0, -1, -1.0f, 0);
    }
    return 1;
}
