// What a character does for the renderer and the mouse: the screen test that also places the name
// labels, marks and chat balloon, the exact mouse pick, the models' detail levels and the drawing
// passes of the four models.
#include <algorithm>
#include <cmath>

#include "base/options.h"
#include "data/object_manager_state.h"
#include "render/render_device.h"
#include "world/jhuman.h"
#include "world/jhuman_internal.h"
#include "world/jvehicle.h"
#include "world/mesh_manager.h"
#include "world/world_field_state.h"
#include "world/world_scene_base.h"

namespace {

// IsInFrustum takes this off the projected y, so the point handed to PlaceLabels lies 6 pixels
// above the spot on the model.
constexpr float kLabelRaise = 6.0f;
// A squared distance, 40 units: it is compared with squared distances, which spares the square
// root. DetailFor, the clearing of m_bVisible and the cut in Render all use it, so changing it
// moves all three together.
constexpr float kFadeLimitSq = 1600.0f;
constexpr float kHalfPi = 1.5707964f;
constexpr int kSmallPranSkinType = 90;

// The body on the mount: turned a quarter back and freed of the mount's scale, in the seat's own
// frame.
void SeatOnMount(JSkinMesh& body, const JSkinMesh& mount) {
    // A zero scale counts as 1, because the three factors below divide by it. Only x is read, so
    // the mount is taken to be scaled evenly on all axes.
    const float mount_scale = mount.m_vScale.x != 0 ? mount.m_vScale.x : 1.0f;
    D3DXMATRIX turn, unscale, local;
    D3DXMatrixRotationY(&turn, -kHalfPi);
    D3DXMatrixScaling(&unscale, 1.0f / mount_scale, 1.0f / mount_scale, 1.0f / mount_scale);
    // D3DX matrices apply from left to right: the scale is undone first, then the turn is made,
    // and the seat's matrix comes last.
    D3DXMatrixMultiply(&local, &unscale, &turn);
    D3DXMatrixMultiply(&body.m_matAttach, &local, &mount.m_matAttachPoint);
}

// Player-like models (skin types below 100) draw in the characters' render mode, the others in the
// plain one; for the body this is its head-look mode.
int RenderModeOf(const JSkinMesh& model) {
    return model.m_sSkinType <= 99 ? 4 : 0;
}

bool PartRecordEmpty(const SkinAppearance& parts) {
    for (uint16_t mesh : parts.wMesh)
        if (mesh != 0) return false;
    return true;
}

bool IsSceneId(const WorldSceneBase* scene, int nId) {
    return scene != nullptr && scene->m_nSceneID == nId;
}

bool InFarZone(const WorldSceneBase* scene) {
    return scene != nullptr && scene->m_nZoneX == 13 && scene->m_nZoneZ == 14;
}

bool BoatInBoatMode(const JHuman& human) {
    const WorldSceneBase* scene = CurrentSceneBase();
    if (scene == nullptr || !IsWorldSceneId(scene->m_nSceneID) || human.m_byMoveMode != 24) return false;
    const WorldFieldState* field = CurrentWorldField();
    return field != nullptr && field->m_nBoatMode == 4;
}

// The detail level by squared camera distance (near limit of the model-detail option).
int DetailFor(float fDistSq, int nOption, bool bWide, bool bRider) {
    // For a squared distance of 100 (10 units), option 0 and 1 give level 2 and option 2 gives
    // level 1. At 2025 (45 units) only a wide model still gets level 2, up to 160 units; the
    // others get -1, and the caller decides what that means.
    static constexpr float kNearLimit[3] = {36.0f, 81.0f, 144.0f};
    // The option indexes the table above, so a value outside 0 to 2 is pulled to the nearest end.
    const int option = std::clamp(nOption, 0, 2);
    if (option == 2 && fDistSq < 49.0f) return 0;
    if (bRider && option == 2 && fDistSq < 144.0f) return 1;
    if (fDistSq < kNearLimit[option]) return 1;
    if (fDistSq < kFadeLimitSq || (bWide && fDistSq < 25600.0f)) return 2;
    return -1;
}

}  // namespace

// The result already contains m_fScale, unlike that of ModelRadius. With a table half height of
// 1.0, item 290 in the first slot and a scale of 1.5 it is 2 * 2 * 1.5 = 6.
float JHuman::ModelHeight() const {
    float height = 1.8f;
    if (m_sSkinType >= 0 && m_sSkinType < kSkinKindCount && g_SkinKinds[m_sSkinType].fDefaultHalfHeight > 0)
        height = 2.0f * g_SkinKinds[m_sSkinType].fDefaultHalfHeight;
    if (m_sEquip[0] == 290) height *= 2.0f;
    return m_fScale * height;
}

// The width comes back unscaled; IsInFrustum and IsPicked multiply it by m_fScale themselves.
float JHuman::ModelRadius() const {
    if (m_sSkinType >= 0 && m_sSkinType < kSkinKindCount && g_SkinKinds[m_sSkinType].fDefaultHalfWidth > 0)
        return g_SkinKinds[m_sSkinType].fDefaultHalfWidth;
    return 0.5f;
}

// ---- the screen test and the labels -------------------------------------------------------------

int JHuman::IsInFrustum(int /*bReflectionPass*/) {
    if (ReadyModel() == nullptr) return 1;
    if (m_sSkinType < 0 || m_sSkinType >= kSkinTypeCount) return 0;
    WorldSceneBase* scene = CurrentSceneBase();
    const bool selection = IsSceneId(scene, kSceneSelChar);
    const RenderDevice* device = g_pRenderDevice;
    if (device == nullptr) return selection ? 1 : 0;
    const float factor = GetScaleFactor(m_sSkinType, 0);
    const float e = ModelRadius() * m_fScale * factor;
    const float t = factor * ModelHeight();
    const float cx = m_fX;
    const float cy = m_fHeight + m_fHeightOffset;
    const float cz = m_fZ;
    const bool world = scene != nullptr && IsWorldSceneId(scene->m_nSceneID);
    const D3DXVECTOR3 points[10] = {{cx, world ? cy + t : cy, cz},
                                    {cx - e, cy, cz},
                                    {cx + e, cy, cz},
                                    {cx, cy, cz - e},
                                    {cx, cy, cz + e},
                                    {cx - e, cy - t, cz - e},
                                    {cx - e, cy + t, cz + e},
                                    {cx + e, cy - t, cz - e},
                                    {cx + e, cy + t, cz + e},
                                    {cx, cy, cz}};
    const float width = static_cast<float>(static_cast<int>(device->m_dwWidth) - device->m_nViewCutX);
    const float height = static_cast<float>(static_cast<int>(device->m_dwHeight) - device->m_nViewCutY);
    for (const D3DXVECTOR3& point : points) {
        D3DXVECTOR3 p;
        D3DXVec3TransformCoord(&p, &point, &device->m_matView);
        D3DXVec3TransformCoord(&p, &p, &device->m_matProj);
        if (!(p.z >= -0.01f && p.z <= 1.0f)) continue;
        const float sx = width * (p.x + 1.0f) / 2.0f;
        const float sy = height * (1.0f - p.y) / 2.0f - kLabelRaise;
        if (sx < -199.0f || sx > width + 200.0f || sy < -200.0f || sy > height + 200.0f) continue;
        PlaceLabels(sx, sy);
        return 1;
    }
    return selection ? 1 : 0;
}

void JHuman::PlaceLabels(float sx, float sy) {
    const float label_width = m_sLabelWidth;
    m_HpBar.fX = sx - label_width / 2.0f - 4.0f;
    m_HpBar.fY = sy - 2.0f;
    m_NameLabel.m_TextSprite.fX = sx - static_cast<float>(m_NameLabel.GetTextWidth()) / 2.0f - 4.0f;
    m_NameLabel.m_TextSprite.fY = sy;
    m_NameLabel.m_BackgroundSprite.fX = m_HpBar.fX;
    m_NameLabel.m_BackgroundSprite.fY = sy;
    // Height already taken above the name. The rows placed later subtract it, so each addition has
    // to come before the rows it should push up.
    float shift = 0;
    const char* title = m_TitleLabel.GetText();
    if (title != nullptr && title[0] != '\0') {
        m_TitleLabel.m_TextSprite.fX = sx - static_cast<float>(m_TitleLabel.GetTextWidth()) / 2.0f - 4.0f;
        m_TitleLabel.m_TextSprite.fY = sy - 20.0f;
        shift = 18.0f;
    }
    // Outside battle the small mark is for party members; in battle the large one depends on
    // m_bLargePartyMark instead. Both pass the mark's present colour back into Init.
    if (!g_bBattle && m_bPartyMember) {
        m_RedMark.Init(6, 116, sx - 17.5f, sy - 22.0f - shift, 23, 19, m_RedMark.dwColor);
    } else if (g_bBattle && m_bLargePartyMark) {
        m_RedMark.Init(6, 201, sx - 33.0f, sy - 27.0f - shift, 62, 24, m_RedMark.dwColor);
        m_RedMark.nFrame = IsHostile() ? 1 : 0;
        shift += 5.0f;
    }
    if (m_BalloonLines[0].m_bVisible && g_Options.ChatBalloon) {
        // A single line is lowered by 14, so its text lands at 70 - 14 - 8 = 48 above the bar, the
        // same height as the second line of a two-line balloon (56 - 8 = 48).
        const float lower = m_bBalloonTwoLines ? 0.0f : 14.0f;
        const float left = sx - static_cast<float>(m_sBalloonWidth) / 2.0f;
        m_BalloonLines[0].m_BackgroundSprite.fX = left;
        m_BalloonLines[0].m_BackgroundSprite.fY = m_HpBar.fY - 70.0f - shift + lower;
        m_BalloonLines[0].m_BackgroundSprite.fWidth = m_sBalloonWidth;
        m_BalloonLines[0].m_BackgroundSprite.fHeight = m_sBalloonHeight;
        m_BalloonLines[0].m_TextSprite.fX = sx - static_cast<float>(m_BalloonLines[0].GetTextWidth()) / 2.0f;
        m_BalloonLines[0].m_TextSprite.fY = m_HpBar.fY - 70.0f - shift + lower + 8.0f;
        m_BalloonLines[1].m_TextSprite.fX = sx - static_cast<float>(m_BalloonLines[1].GetTextWidth()) / 2.0f;
        m_BalloonLines[1].m_TextSprite.fY = m_HpBar.fY - 56.0f - shift + 8.0f;
    }
    const char* guild = m_GuildLabel.GetText();
    // With a guild row the nation mark goes above that row. Without one it moves down into the
    // free space, which is why the other branch works out its own y.
    if (m_sModeCode == 3 || m_sModeCode == 5 || (guild != nullptr && guild[0] != '\0')) {
        const float y = m_HpBar.fY - 16.0f - shift;
        m_GuildLabel.m_TextSprite.fX = sx - static_cast<float>(m_GuildLabel.GetTextWidth()) / 2.0f - 4.0f;
        m_GuildLabel.m_TextSprite.fY = y;
        m_GuildLabel.m_BackgroundSprite.fX = m_HpBar.fX;
        m_GuildLabel.m_BackgroundSprite.fY = y;
        m_GuildMarkSprite.fX = m_NameLabel.m_TextSprite.fX - 22.0f;
        m_GuildMarkSprite.fY = sy;
        m_NationMark.fX = sx - m_NationMark.fWidth / 2.0f;
        m_NationMark.fY = y - 22.0f;
    } else {
        m_GuildMarkSprite.fX = m_NameLabel.m_TextSprite.fX - 22.0f;
        m_GuildMarkSprite.fY = sy;
        m_NationMark.fX = sx - m_NationMark.fWidth / 2.0f;
        m_NationMark.fY =
            (shift > 0 ? m_TitleLabel.m_TextSprite.fY : sy) - 16.0f - m_NationMark.fHeight / 2.0f;
    }
}

// ---- picking ------------------------------------------------------------------------------------

int JHuman::IsPicked() {
    WorldSceneBase* scene = CurrentSceneBase();
    const WorldFieldState* world = CurrentWorldField();
    bool pickable = ReadyModel() != nullptr && m_sSkinType >= 0 && m_bShown.load() != 0 &&
                    !((m_sSkinType == 21 || m_sSkinType == 23) && m_nMotion == 33) && !IsPran() &&
                    (m_byControl & 2) == 0 && g_pRenderDevice != nullptr;
    if (pickable && world != nullptr && world->m_bPickBlocked) pickable = false;
    bool hit = false;
    if (pickable) {
        const float half = ModelRadius() * m_fScale / 1.5f;
        const float top = GetScaleFactor(m_sSkinType, 1) * ModelHeight();
        const float y0 = m_fHeight + m_fHeightOffset;
        const float y1 = y0 + top;
        const D3DXVECTOR3 quads[2][4] = {{{m_fX - half, y0, m_fZ},
                                          {m_fX + half, y0, m_fZ},
                                          {m_fX + half, y1, m_fZ},
                                          {m_fX - half, y1, m_fZ}},
                                         {{m_fX, y0, m_fZ - half},
                                          {m_fX, y0, m_fZ + half},
                                          {m_fX, y1, m_fZ + half},
                                          {m_fX, y1, m_fZ - half}}};
        const D3DXVECTOR3& origin = g_pRenderDevice->m_vPickOrigin;
        const D3DXVECTOR3& direction = g_pRenderDevice->m_vPickDir;
        for (const auto& q : quads) {
            float u = 0, v = 0, dist = 0;
            if (D3DXIntersectTri(&q[0], &q[1], &q[2], &origin, &direction, &u, &v, &dist) ||
                D3DXIntersectTri(&q[0], &q[2], &q[3], &origin, &direction, &u, &v, &dist))
                hit = true;
        }
    }
    if (scene == nullptr) {
        m_bPicked = hit ? 1 : 0;
        return m_bPicked;
    }
    const JHuman* target = CameraTargetHuman();
    if (target == this) hit = false;
    if (hit) {
        JHuman* current = scene->m_pPickedHuman;
        bool take = current == nullptr || current == this || target == nullptr;
        if (!take) {
            // The character nearer the followed one wins: on z first, then on x.
            const float old_z = std::fabs(current->m_fZ - target->m_fZ);
            const float new_z = std::fabs(m_fZ - target->m_fZ);
            const float old_x = std::fabs(current->m_fX - target->m_fX);
            const float new_x = std::fabs(m_fX - target->m_fX);
            take = !(old_z < new_z || (old_z == new_z && old_x <= new_x));
        }
        if (take) {
            if (current != nullptr && current != this) current->m_bPicked = 0;
            scene->m_pPickedHuman = this;
        } else {
            hit = false;
        }
    } else if (scene->m_pPickedHuman == this) {
        scene->m_pPickedHuman = nullptr;
    }
    m_bPicked = hit ? 1 : 0;
    return m_bPicked;
}

// ---- detail -------------------------------------------------------------------------------------

void JHuman::UpdateDetailLevel() {
    WorldSceneBase* scene = CurrentSceneBase();
    int level = 0;
    if (!IsSceneId(scene, kSceneSelChar)) {
        const bool wide = m_bBigView || m_sSkinType == 18;
        level = DetailFor(m_fDistSq, g_Options.MeshDetail, wide, false);
        if (level < 0 && InFarZone(scene)) level = 2;
        if (level < 0 && BoatInBoatMode(*this)) level = 0;
        if (level < 0) {
            if (m_fTargetDistSq > kFadeLimitSq && !IsSceneId(scene, kSceneLogin) && !g_bObserverMode)
                m_bVisible = 0;
            level = 2;
        }
        if (CameraTargetHuman() == this) level = 0;
    }
    m_cDetail = static_cast<int8_t>(std::clamp(level, 0, kSkinLevels - 1));
    for (JSkinMesh* model : {m_pSkinModel, m_pAttachedModel, m_pExtraModel})
        if (model != nullptr) model->m_cLevel = m_cDetail;
}

int JHuman::UpdateRiderDetailLevel() {
    if (m_pSecondModel == nullptr || m_sSecondSkinType < 0) return 0;
    WorldSceneBase* scene = CurrentSceneBase();
    int level = 0;
    if (!IsSceneId(scene, kSceneSelChar)) {
        level = DetailFor(m_fDistSq, g_Options.MeshDetail, m_bBigView != 0, true);
        if (level < 0 && InFarZone(scene)) level = 2;
        if (level < 0) {
            if (m_fTargetDistSq > kFadeLimitSq && !IsSceneId(scene, kSceneLogin) && !g_bObserverMode)
                m_bVisible = 0;
            level = 2;
        }
        if (CameraTargetHuman() == this) level = 0;
    }
    m_cDetail = static_cast<int8_t>(std::clamp(level, 0, kSkinLevels - 1));
    for (JSkinMesh* model : {m_pSkinModel, m_pSecondModel, m_pAttachedModel, m_pExtraModel})
        if (model != nullptr) model->m_cLevel = m_cDetail;
    return 1;
}

// ---- drawing ------------------------------------------------------------------------------------

int JHuman::Render() {
    JSkinMesh* body = ReadyModel();
    if (m_fAlpha <= 0.0f || m_bBusy.load() || body == nullptr || m_sSkinType == kPendingSkinType ||
        !m_bShown.load())
        return 0;
    WorldSceneBase* scene = CurrentSceneBase();
    const bool target = CameraTargetHuman() == this;
    if (scene != nullptr && IsWorldSceneId(scene->m_nSceneID)) {
        const float limit = target ? 1.0f : 4.0f;
        if (m_fEyeDistSq < limit) return 0;
    }
    const bool unlimited = m_bBigView || InFarZone(scene) || g_bObserverMode || BoatInBoatMode(*this);
    if ((m_fTargetDistSq > kFadeLimitSq && !unlimited) || !m_bVisible) return 0;

    // Riding: the mount first, then the body on its seat.
    JSkinMesh* mount =
        m_pSecondModel != nullptr && m_pSecondModel->m_bLoading.load() == 0 ? m_pSecondModel : nullptr;
    if (mount != nullptr) {
        mount->Animate(m_nId);
        mount->Render(RenderModeOf(*mount), 0, 1, nullptr, 0, m_nId, 0, 0, 0, 0);
        if (body->m_bAttached != 0) SeatOnMount(*body, *mount);
    }
    if (m_sStaticMeshType > 0 && PartRecordEmpty(m_PartRecord)) {
        JMesh* mesh = g_pMeshManager != nullptr ? g_pMeshManager->GetMesh(m_sStaticMeshType, 0) : nullptr;
        RenderStaticMesh(mesh, m_sStaticMeshType);
    } else if (g_bDrawModels) {
        // The companion's third form stands smaller and a little above the ground.
        const D3DXVECTOR3 position = body->m_vPosition;
        const D3DXVECTOR3 scale = body->m_vScale;
        if (m_sSkinType == kSmallPranSkinType) {
            body->m_vScale = scale * 0.7f;
            body->m_vPosition.y += 0.4f;
        }
        body->Animate(m_nId);
        body->Render(RenderModeOf(*body), 0, 1, nullptr, 0, m_nId, 0, 0, 0, 0);
        body->m_vPosition = position;
        body->m_vScale = scale;
    }
    if (m_pExtraModel != nullptr && m_pExtraModel->m_bLoading.load() == 0) {
        m_pExtraModel->m_vPosition = body->m_vPosition;
        m_pExtraModel->m_vAngles = body->m_vAngles;
        m_pExtraModel->m_vScale = body->m_vScale;
        m_pExtraModel->m_bAttached = body->m_bAttached;
        m_pExtraModel->m_matAttach = body->m_matAttach;
    }
    for (JSkinMesh* model : {m_pAttachedModel, m_pExtraModel}) {
        if (model == nullptr || model->m_bLoading.load() != 0) continue;
        model->Animate(m_nId);
        model->Render(RenderModeOf(*model), 0, 1, nullptr, 0, m_nId, 0, 0, 0, 0);
    }
    // The attached effects follow the pose just drawn; a ground effect in water lies on its surface.
    UpdateEffectPositions(FindWaterSurface() != nullptr ? 1 : 0, 1);
    if (g_Options.Shadow != 0) DrawShadow(m_fEyeDistSq < 180.0f && g_Options.Shadow != 1 ? 1 : 0);
    return 1;
}

// Draws the loaded models at full detail, whatever their distance. Each model's level is put back
// afterwards, so the normal pass keeps the level chosen by distance.
int JHuman::RenderLarge() {
    if (m_fDistSq < 4.0f || !m_bVisible || ReadyModel() == nullptr) return 0;
    for (JSkinMesh* model : {m_pSkinModel, m_pSecondModel, m_pAttachedModel, m_pExtraModel}) {
        if (model == nullptr || model->m_bLoading.load() != 0) continue;
        const int8_t level = model->m_cLevel;
        model->m_cLevel = 0;
        model->RenderSimple(0, 0, 1, nullptr, 0, m_nId, 0, 0, 0, 0);
        model->m_cLevel = level;
    }
    return 1;
}

int JHuman::RenderNear() {
    // Unlike the passes above, this reaches models that are still loading too.
    for (JSkinMesh* model : {m_pSkinModel, m_pSecondModel, m_pAttachedModel, m_pExtraModel})
        if (model != nullptr) model->ReservedSlot0();
    return 1;
}
