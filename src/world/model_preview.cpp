#include "world/model_preview.h"

#include <algorithm>
#include <cmath>

#include "base/game_clock.h"
#include "data/object_manager_state.h"
#include "platform/gfx/dx/d3dx_math.h"
#include "platform/system/math_constants.h"
#include "render/render_device.h"
#include "world/jhuman.h"
#include "world/world_scene_base.h"

namespace {

// Facing the camera: three quarters of a turn less the camera's yaw.
constexpr float kFacingBase = 4.712389f;
constexpr float kSnapAngle = 0.01f;

IDirect3DDevice9* Device() {
    return g_pRenderDevice != nullptr ? g_pRenderDevice->m_pd3dDevice : nullptr;
}

JCamera* SceneCamera() {
    return g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
}

template <typename T>
void ReleaseField(T*& field) {
    if (field != nullptr) {
        field->Release();
        field = nullptr;
    }
}

// Look-at height above the ground and distance from the model of a framing preset; unknown presets
// frame like the default.
void Framing(int nPreset, float* pLift, float* pDistance) {
    *pLift = 0.55f;
    *pDistance = 1.0f;
    switch (nPreset) {
        case 1:
            *pDistance = 1.55f;
            break;
        case 2:
            *pLift = 0.65f;
            *pDistance = 1.7f;
            break;
        case 3:
            *pLift = 1.1f;
            *pDistance = 1.3f;
            break;
        default:
            break;
    }
}

}  // namespace

ModelPreview::ModelPreview() = default;

ModelPreview::~ModelPreview() {
    Release();
}

bool ModelPreview::Create(JHuman* pModel, int nId, int nWidth, int nHeight, int nPreset) {
    m_pModel = pModel;
    m_nId = nId;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nPreset = nPreset;
    m_fAngle = 0.0f;
    m_fTargetAngle = 0.0f;
    IDirect3DDevice9* device = Device();
    if (device == nullptr || nWidth <= 0 || nHeight <= 0 ||
        FAILED(device->CreateTexture(static_cast<UINT>(nWidth), static_cast<UINT>(nHeight), 0,
                                     D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &m_pTexture,
                                     nullptr))) {
        m_pTexture = nullptr;
        return false;
    }
    if (JCamera* camera = SceneCamera()) m_Camera = *camera;
    m_fAngle = kFacingBase - m_Camera.GetYaw();
    m_fTargetAngle = m_fAngle;
    m_dwLastUpdate = GameTime();
    return true;
}

bool ModelPreview::Turn(float fAngle) {
    m_bPositive = fAngle > 0.0f ? 1 : 0;
    m_fTargetAngle += fAngle;
    return fAngle > 0.0f;
}

void ModelPreview::Release() {
    ReleaseField(m_pSurface);
    ReleaseField(m_pTexture);
}

void ModelPreview::Render(IDirect3DSurface9* pSharedSurface) {
    const uint32_t now = GameTime();
    const uint32_t dt = now - m_dwLastUpdate;
    m_dwLastUpdate = now;
    if (m_pModel == nullptr) return;

    if (std::fabs(m_fAngle - m_fTargetAngle) > kSnapAngle) {
        // Half a turn per second.
        const float step = static_cast<float>(dt) * kPi / 1000.0f;
        if (m_bPositive) {
            m_fAngle += step;
            if (m_fAngle >= m_fTargetAngle) m_fAngle = m_fTargetAngle;
        } else {
            m_fAngle -= step;
            if (m_fAngle <= m_fTargetAngle) m_fAngle = m_fTargetAngle;
        }
    } else {
        m_fAngle = m_fTargetAngle;
    }
    m_pModel->SetAngle(m_fAngle, 0.0f, 0.0f);

    // A preview whose texture could not be made, or a list without its shared target, has nowhere
    // to draw; neither has a preview while no scene gives the ground height.
    IDirect3DDevice9* device = Device();
    WorldSceneBase* scene = CurrentSceneBase();
    if (device == nullptr || m_pTexture == nullptr || pSharedSurface == nullptr || scene == nullptr) return;

    float x = 0.0f;
    float z = 0.0f;
    m_pModel->GetPosition(&x, &z);
    const float ground = scene->GetHeight(x, z, nullptr, 1, -1);
    float lift = 0.0f;
    float distance = 0.0f;
    Framing(m_nPreset, &lift, &distance);
    const float y = ground + lift;

    D3DVECTOR own_eye{};
    m_Camera.GetEyePosition(&own_eye);
    const D3DXVECTOR3 target(x, y, z);
    D3DXVECTOR3 direction = target - D3DXVECTOR3(own_eye.x, y, own_eye.z);
    D3DXVec3Normalize(&direction, &direction);
    const D3DXVECTOR3 eye = target - direction * distance;
    g_pRenderDevice->SetViewLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z);

    IDirect3DSurface9* kept = nullptr;
    device->GetRenderTarget(0, &kept);
    device->SetRenderTarget(0, pSharedSurface);
    device->BeginScene();
    const HRESULT cleared = device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    if (SUCCEEDED(cleared)) m_pModel->RenderPreview();
    if (kept != nullptr) {
        device->SetRenderTarget(0, kept);
        kept->Release();
    }
    if (FAILED(cleared)) {
        device->EndScene();
        return;
    }

    if (SUCCEEDED(m_pTexture->GetSurfaceLevel(0, &m_pSurface))) {
        const RECT source{kModelPreviewCopyLeft, 0, kModelPreviewCopyRight, kModelPreviewTargetEdge};
        device->StretchRect(pSharedSurface, &source, m_pSurface, nullptr, D3DTEXF_LINEAR);
    } else {
        m_pSurface = nullptr;
    }
    ReleaseField(m_pSurface);
    device->EndScene();
}

ModelPreviewList::ModelPreviewList() {
    CreateTarget(kModelPreviewTargetEdge, 0);
}

ModelPreviewList::~ModelPreviewList() {
    Release();
}

void ModelPreviewList::CreateTarget(UINT nEdge, UINT nLevels) {
    IDirect3DDevice9* device = Device();
    if (device == nullptr ||
        FAILED(device->CreateTexture(nEdge, nEdge, nLevels, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                     D3DPOOL_DEFAULT, &m_pSharedTexture, nullptr))) {
        m_pSharedTexture = nullptr;
        return;
    }
    if (FAILED(m_pSharedTexture->GetSurfaceLevel(0, &m_pSharedSurface))) m_pSharedSurface = nullptr;
}

void ModelPreviewList::ReleaseTarget() {
    ReleaseField(m_pSharedSurface);
    ReleaseField(m_pSharedTexture);
}

int ModelPreviewList::Add(void* /*pContext*/, JHuman* pModel, int nWidth, int nHeight, int nPreset) {
    const int id = ++m_nIdCounter;
    auto* preview = new ModelPreview;
    preview->Create(pModel, id, nWidth, nHeight, nPreset);
    m_Previews.push_back(preview);
    return id;
}

bool ModelPreviewList::Remove(int nId) {
    auto it = std::find_if(m_Previews.begin(), m_Previews.end(),
                           [nId](const ModelPreview* p) { return p->GetId() == nId; });
    if (it == m_Previews.end()) return false;
    delete *it;
    m_Previews.erase(it);
    return true;
}

void ModelPreviewList::Clear() {
    for (ModelPreview* preview : m_Previews) delete preview;
    m_Previews.clear();
}

void ModelPreviewList::Rotate(int nId, float fAngle) {
    for (ModelPreview* preview : m_Previews) {
        if (preview->GetId() == nId) {
            preview->Turn(fAngle);
            return;
        }
    }
}

void ModelPreviewList::Recreate(int nSize) {
    Clear();
    ReleaseTarget();
    // A size from a typed command: nothing sensible to make of zero or less, nor of a target
    // larger than any device takes.
    if (nSize <= 0 || nSize > kModelPreviewMaxTargetEdge) return;
    CreateTarget(static_cast<UINT>(nSize), 1);
}

uint8_t ModelPreviewList::ToggleFilter() {
    m_bFilter = m_bFilter != 0 ? 0 : 1;
    return m_bFilter;
}

void ModelPreviewList::Render() {
    if (!m_bEnabled || m_Previews.empty()) return;
    // Without the scene camera there is no view to put back afterwards.
    JCamera* camera = SceneCamera();
    if (camera == nullptr || g_pRenderDevice == nullptr) return;
    D3DVECTOR target{};
    D3DVECTOR eye{};
    camera->Update(&target);
    camera->GetEyePosition(&eye);
    // The step may have moved the eye: the view looks from it along the camera's direction.
    target = {eye.x + camera->m_vDirection.x, eye.y + camera->m_vDirection.y, eye.z + camera->m_vDirection.z};
    for (ModelPreview* preview : m_Previews) preview->Render(m_pSharedSurface);
    g_pRenderDevice->SetViewLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z);
}

void ModelPreviewList::Release() {
    Clear();
    ReleaseTarget();
    m_Previews.shrink_to_fit();
}
