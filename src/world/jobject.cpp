#include "world/jobject.h"

#include "base/fmod_manager.h"
#include "environment/jground.h"
#include "environment/terrain_settings.h"
#include "render/render_device.h"
#include "render/texture_manager.h"
#include "world/jmesh.h"
#include "world/mesh_manager.h"
#include "world/world_scene_base.h"

namespace {

constexpr float kTwoPi = 6.2831855f;

// Types 7401..7500 draw their mesh in one of three variants.
int SpecialVariant(int nType) {
    if (nType >= 7401 && nType <= 7440) return 0;
    if (nType >= 7441 && nType <= 7480) return 1;
    if (nType >= 7481 && nType <= 7500) return 2;
    return -1;
}

// Brings an angle less than one turn outside the range back into it: 7.0 becomes about 0.717 and
// -1.0 about 5.283.
float WrapOnce(float angle) {
    if (angle > kTwoPi) angle -= kTwoPi;
    if (angle < 0) angle += kTwoPi;
    return angle;
}

}  // namespace

JObject::~JObject() {
    if (m_sSoundChannel >= 0 && m_sSoundId >= 0 && g_pFModManager != nullptr && g_pFModManager->m_bSoundOn) {
        g_pFModManager->StopEmitter(m_sSoundId, m_sSoundChannel);
        m_sSoundChannel = -1;
    }
    ReleaseEffects();
}

int JObject::Init() {
    if ((m_nType >= kTreeTypeFirst && m_nType <= kTreeTypeLast) ||
        (m_nType >= kGrassTypeFirst && m_nType <= kGrassTypeLast))
        return 1;
    // Objects made while a warp fills the window show at once instead of fading in.
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene != nullptr && scene->m_bWarping) {
        m_fFadeAlpha = 1.0f;
        m_byFadeBand = 255;
    }
    LoadMesh();
    return 1;
}

void JObject::LoadMesh() {
    m_nReserved1 = 0;
    MeshManager* store = g_pMeshManager;
    if (store == nullptr) return;
    // Below distance 24 the low-detail mesh is tried first, and a type without one falls back to
    // the normal mesh. With neither, m_fHalfSize keeps its value.
    JMesh* mesh = g_nObjectDistance < 24 ? store->GetLODMesh(m_nType, 0) : nullptr;
    if (mesh == nullptr) mesh = store->GetMesh(m_nType, 0);
    if (mesh == nullptr) return;
    // Loaded now rather than at the first draw.
    if (g_pTextureManager != nullptr) {
        const uint32_t count =
            mesh->m_dwAttCount < kMeshTextureSlots ? mesh->m_dwAttCount : kMeshTextureSlots;
        for (uint32_t i = 0; i < count; ++i) g_pTextureManager->GetMeshTexture(mesh->m_nTexture[i]);
    }
    // Types outside 7401..7500 get -1 and leave the mesh's variant alone; 7450 sets it to 1.
    if (int variant = SpecialVariant(m_nType); variant >= 0) mesh->m_nVariant = static_cast<uint8_t>(variant);
    m_fHalfSize = mesh->m_fSize * 0.5f;
}

void JObject::SetPosition(float x, float fHeight, float z) {
    SampleTerrainLight(x, z);
    SetPositionRaw(x, fHeight, z);
}

int JObject::SampleTerrainLight(float x, float z) {
    float light_x = 0;
    float light_z = 0;
    if (g_pRenderDevice != nullptr) {
        light_x = g_pRenderDevice->m_Light[0].Direction.x;
        light_z = g_pRenderDevice->m_Light[0].Direction.z;
    }
    const float sample_x = x + 2 * light_x;
    const float sample_z = z + 2 * light_z;

    WorldSceneBase* scene = CurrentSceneBase();
    if (scene == nullptr || (scene->m_nSceneID != kSceneLogin && scene->m_nLoadRequest.load() != 0)) {
        m_bLightPending = 1;
        return 0;
    }
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            JGround* tile = scene->m_pGround[row][col];
            if (tile == nullptr || tile->m_nZoneX != m_cBlockX || tile->m_nZoneZ != m_cBlockZ) continue;
            // A tile still loading has no light map yet; the drawing samples it later.
            if (!tile->m_bValid.load(std::memory_order_acquire)) {
                m_bLightPending = 1;
                return 0;
            }
            tile->GetLightColor(m_vLight, sample_x, sample_z);
            m_bLightPending = 0;
            return 1;
        }
    }
    return 0;
}

void JObject::SetPositionRaw(float x, float fHeight, float z) {
    m_fX = x;
    m_fHeight = fHeight;
    m_fZ = z;
}

void JObject::SetAngle(float a0, float a1, float a2) {
    m_vAngle[0] = WrapOnce(a0);
    m_vAngle[1] = WrapOnce(a1);
    m_vAngle[2] = WrapOnce(a2);
}

void JObject::SetAngleNow(float a0, float a1, float a2) {
    SetAngle(a0, a1, a2);
}

int JObject::FrameMove() {
    // Slot 0 stands for the whole list: when it is free, no effect is updated.
    if (m_Effects[0].sKind >= 0) UpdateAttachedEffects(nullptr);
    return 1;
}
