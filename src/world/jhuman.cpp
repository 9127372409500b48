#include "world/jhuman.h"

#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "data/map_attribute.h"
#include "effect/effect_manager.h"
#include "effect/jeffect.h"
#include "render/render_device.h"
#include "world/jeffect_swing.h"
#include "world/mesh_manager.h"
#include "world/world_field_state.h"
#include "world/world_scene_base.h"

int g_bQuickIdle = 0;
int g_nAttackEarlyEnd = 0;
int g_bSiegeZone = 0;
int g_bSiegeZone2 = 0;
int g_bSelectSceneMode = 0;
int g_bShowAll = 0;
int g_nStanceEffect = 0;
std::atomic<int> g_bModelsChanged[3] = {};

namespace {

constexpr int16_t kLabelWidth = 110;
constexpr int16_t kLabelHeight = 16;
constexpr int kLabelStyle = 9;
constexpr uint32_t kLabelBackground = 0x88000000;

}  // namespace

JHuman::JHuman(int nSkinType)
    : m_NameLabel(-1, nullptr, 0x88FFFFFF, 0, 0, kLabelWidth, kLabelHeight, 1, kLabelBackground, kLabelStyle,
                  0),
      m_GuildLabel(-1, nullptr, 0xAAFFFFFF, 0, 0, kLabelWidth, kLabelHeight, 1, kLabelBackground, kLabelStyle,
                   0),
      m_TitleLabel(-1, nullptr, 0x88FFFFFF, 0, 0, kLabelWidth, kLabelHeight, 1, kLabelBackground, kLabelStyle,
                   0),
      m_BalloonLines{
          {-1, nullptr, 0xFFFFFFFF, 0, 0, kLabelWidth, kLabelHeight, 1, kLabelBackground, kLabelStyle, 0},
          {-1, nullptr, 0xFFFFFFFF, 0, 0, kLabelWidth, kLabelHeight, 1, kLabelBackground, kLabelStyle, 0}} {
    m_nType = kCharacterType;
    m_sSkinType = static_cast<int16_t>(nSkinType);
    // The handle tables have no initialiser in the class, so these loops must run before anything
    // reads them. Zero would not do as a filler, because an empty entry is -1.
    for (auto& point : m_EffectHandles) {
        for (int16_t& handle : point) handle = kNoHandle;
    }
    for (auto& point : m_SecondEffectHandles) {
        for (int16_t& handle : point) handle = kNoHandle;
    }
    for (auto& row : m_sSetEffects) {
        for (int16_t& handle : row) handle = kNoHandle;
    }
    m_RadarMark.Init(14, 187, 0, 0, 15, 15, 0xFFFFFFFF);
    m_HpBar.Init(6, 9, 0, 0, 0, 22, 0xAAFF2200);
    m_GuildMarkSprite.Init(6, 84, 0, 0, 20, 20, 0xFFFFFFFF);
    m_RedMark.Init(6, 116, 0, 0, 23, 19, 0xFFFFFFFF);
    m_NationMark.Init(6, 254, 0, 0, 32, 22, 0xFFFFFFFF);
    m_OwnerMark.Init(6, 609, 0, 0, 32, 32, 0xFFFFFFFF);
    // No balloon until the character speaks.
    m_BalloonLines[0].Show(0);
}

JHuman::~JHuman() {
    // The index is dropped only when the manager confirms the release with 1.
    if (m_sShadowIndex != -1 && g_pMeshManager != nullptr && g_pMeshManager->FreeShadow(m_sShadowIndex) == 1)
        m_sShadowIndex = -1;
    // The character owns all six models, including the fifth one set from outside and the attached
    // model put aside in observer mode, so nobody else may delete them. Deleting null does
    // nothing.
    delete m_pSkinModel;
    delete m_pAttachedModel;
    delete m_pSavedAttachedModel;
    delete m_pSecondModel;
    delete m_pExtraModel;
    delete m_pFifthModel;
    // Sound 0 counts as a real handle; only negative values mean none.
    if (m_sLoopSound >= 0 && g_pFModManager != nullptr) g_pFModManager->StopSound(m_sLoopSound);
    m_pSkinModel = m_pAttachedModel = m_pSecondModel = m_pExtraModel = m_pFifthModel = nullptr;
}

int JHuman::MsgProc(int nType, char* pMsg) {
    return JObject::MsgProc(nType, pMsg) == 1 ? 1 : 0;
}

void JHuman::ReleaseMesh() {
    for (JSkinMesh* model : {m_pSkinModel, m_pAttachedModel, m_pSecondModel, m_pExtraModel}) {
        if (model != nullptr) model->ReleaseParts();
    }
}

int JHuman::IsOwnCharacter() const {
    const WorldSceneBase* scene = CurrentSceneBase();
    return scene != nullptr && scene->m_pMyHuman == this ? 1 : 0;
}

int JHuman::IsOwnOrTeamPran() const {
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene == nullptr || scene->m_pMyHuman == nullptr) return 0;
    if (m_nId == scene->m_pMyHuman->m_nId + kFirstPranId) return 1;
    WorldFieldState* world = scene->m_nSceneID == kSceneField ? CurrentWorldField() : nullptr;
    if (world == nullptr || !IsPran()) return 0;
    return world->IsTeamMember(m_nId - kFirstPranId);
}

int JHuman::IsUnarmedSkin51(int nPacked) const {
    // Only the low half counts, so 0x10033 still passes as 51.
    if ((nPacked & 0xFFFF) != 51 || (nPacked & 0x8000) != 0) return 0;
    return m_sEquip[6] == 0 || m_sEquip[6] == 1505 ? 1 : 0;
}

uint32_t JHuman::GetBaseNameColour() {
    // White is written back on the first read, which is why this method is not const.
    if (m_dwNameColour == 0) m_dwNameColour = 0xFFFFFFFF;
    return m_dwNameColour;
}

uint32_t JHuman::GetNameColor() const {
    switch (m_byNameState) {
        case 3:
            return 0xFFFF8888;
        case 4:
            return 0xFF000000;
        case 1:
        case 2:
            return 0xFFAA8866;
        default:
            return 0xFFFFFFFF;
    }
}

JSkinMesh* JHuman::ReadyModel() const {
    if (m_pSkinModel == nullptr || m_cLoadState.load() != kModelReady || m_pSkinModel->m_bLoading.load() != 0)
        return nullptr;
    return m_pSkinModel;
}

void JHuman::RenderSwingTrails() {
    JSkinMesh* model = ReadyModel();
    if (model == nullptr || !m_bVisible || !model->m_bAnimated || m_sSkinType >= 100) return;
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr) return;
    // These states are not restored here, so whatever draws next must set its own. Selecting
    // argument 1 makes the colour come from the texture alone.
    rd->m_pd3dDevice->SetVertexShader(nullptr);
    rd->SetTexture(1, nullptr);
    rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    rd->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    for (JEffectSwing* trail : model->m_pTrails) {
        if (trail == nullptr) continue;
        // Building must precede drawing, since Render shows only the band built this frame.
        trail->BuildTrail(0);
        trail->Render();
    }
}

void JHuman::StampFootprint(int bMark) {
    // Marking needs the footprint patterns, which no table of the client holds; clearing writes the
    // empty pattern.
    if (bMark != 0) return;
    // Written as a negated range so that NaN, which fails every comparison, is rejected before the
    // integer casts.
    if (!(m_fX >= 0 && m_fX < 4096.0f && m_fZ >= 0 && m_fZ < 4096.0f)) return;
    const int column = static_cast<int>(m_fX) - g_nWindowOriginX;
    const int row = static_cast<int>(m_fZ) - g_nWindowOriginZ;
    // The block reaches 8 cells down and 7 up: column 100 clears 92 to 107.
    for (int dz = -8; dz < 8; ++dz) {
        for (int dx = -8; dx < 8; ++dx) {
            const int x = column + dx;
            const int z = row + dz;
            // Without this clipping, x = -1 would land on the last cell of the previous row.
            if (x < 0 || x >= kWindowSize || z < 0 || z >= kWindowSize) continue;
            WindowAttributeGrid[static_cast<size_t>(z) * kWindowSize + static_cast<size_t>(x)] &=
                static_cast<uint16_t>(~kAttrWall);
        }
    }
}
