// The visibility of a placed object: distance to the viewer, the zone fog limit, the zone walk of
// far objects, the frustum test of its box and the rescue of large objects close to the eye.
#include <cmath>
#include <cstdlib>

#include "data/map_tables.h"
#include "data/object_manager_state.h"
#include "environment/jcamera.h"
#include "environment/jground.h"
#include "environment/terrain_settings.h"
#include "render/render_device.h"
#include "world/jobject.h"
#include "world/world_scene_base.h"

namespace {

// Directions of a zone's links in ZoneLinkTable.
enum ZoneLinkDirection { kLinkWest = 0, kLinkEast = 1, kLinkNorth = 2, kLinkSouth = 3 };

constexpr int kSpecialAreaShownType = 7493;
constexpr float kNearRescueDistSq = 1764.0f;
constexpr float kNearRescueMinHalfSize = 7.0f;
constexpr float kNearRescueAlwaysHalfSize = 30.0f;
constexpr float kNearRescueSidePointSq = 120.0f;
constexpr float kFrustumHalvedBoxAbove = 20.0f;

JCamera* Camera() {
    return g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
}

// The zone column or row of a world coordinate (integer part, toward zero); far outside values
// stay far outside the maps.
int ZoneOf(float coordinate) {
    const double zone = std::trunc(static_cast<double>(coordinate) / 256.0);
    if (!(zone > -1000.0)) return -1000;
    return zone < 1000.0 ? static_cast<int>(zone) : 1000;
}

// The link value of zone (x, z) toward `direction`; zones outside the map link nowhere.
int Link(int x, int z, int direction) {
    if (x < 0 || x > 15 || z < 0 || z > 15) return 0;
    return ZoneLinkTable[z * 16 + x][direction];
}

float SquaredDistance(float ax, float ay, float az, float bx, float by, float bz) {
    const float dx = ax - bx, dy = ay - by, dz = az - bz;
    return dx * dx + dy * dy + dz * dz;
}

// Lowers the minimum, or else raises the maximum: a value that lowers the minimum never also
// raises the maximum.
void Track(float value, float& lo, float& hi) {
    if (value < lo) {
        lo = value;
    } else if (value > hi) {
        hi = value;
    }
}

}  // namespace

int JObject::UpdateVisibility(int bReflectionPass) {
    m_bVerticalInView = 1;
    JCamera* camera = Camera();
    if (camera == nullptr) return 0;
    if (bReflectionPass == 1 && m_nType >= kEffectCarrierFirst) return 1;

    WorldSceneBase* scene = CurrentSceneBase();
    const bool water_like =
        (m_nType >= kWaterTypeFirst && m_nType <= kWaterTypeLast) || m_nType == kCharacterType;
    float origin_x = camera->m_vEye.x;
    float origin_y = camera->m_vEye.y;
    float origin_z = camera->m_vEye.z;
    if (camera->m_pTarget != nullptr && scene != nullptr && scene->m_nCameraMode < 0 && !water_like) {
        origin_x = camera->m_pTarget->m_fX;
        origin_y = camera->m_pTarget->m_fHeight;
        origin_z = camera->m_pTarget->m_fZ;
    }
    m_fDistSq = SquaredDistance(origin_x, origin_y, origin_z, m_fX, m_fHeight, m_fZ);

    if (scene != nullptr && (scene->m_nLoadRequest.load() == 0 || scene->m_nSceneID == kSceneLogin)) {
        if (m_nType >= kFarObjectFirst && m_nType <= kFarObjectLast)
            return FarObjectVisible(origin_x, origin_z);
        // Past the zone's fog nothing changes: the object keeps what it had when it crossed.
        if (m_fDistSq > FogLimitSq()) return m_bVisible;
    }

    if (m_fViewDistSq > m_fDistSq) {
        if (g_bSpecialArea && m_nType == kSpecialAreaShownType) return 1;
        m_bVisible = static_cast<uint8_t>(IsInFrustum(bReflectionPass));
    } else {
        m_bVisible = 0;
    }
    if (m_bVisible == 1) return 1;

    // Large objects right by the eye may be off screen with their centre while filling it.
    if (m_fDistSq > kNearRescueDistSq || m_fHalfSize < kNearRescueMinHalfSize) return 0;
    if (m_fHalfSize > kNearRescueAlwaysHalfSize) {
        m_bVisible = 1;
        return 1;
    }
    const float h = m_fHalfSize;
    const float sides[6][2] = {{h, 0}, {-h, 0}, {0, h}, {0, -h}, {h, h}, {-h, -h}};
    for (const auto& side : sides) {
        if (SquaredDistance(m_fX + side[0], m_fHeight, m_fZ + side[1], camera->m_vEye.x, camera->m_vEye.y,
                            camera->m_vEye.z) < kNearRescueSidePointSq) {
            m_bVisible = 1;
            return 1;
        }
    }
    return 0;
}

void JObject::ViewZone(int* pX, int* pZ) {
    *pX = *pZ = -1;
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene == nullptr) return;
    *pX = scene->m_nZoneX;
    *pZ = scene->m_nZoneZ;
    const JGround* tile = scene->m_pCurrentGround;
    if (!scene->m_bShiftingWindow && tile != nullptr && tile->m_bValid.load(std::memory_order_acquire) &&
        tile->m_nZoneX >= 0 && tile->m_nZoneZ >= 0) {
        *pX = tile->m_nZoneX;
        *pZ = tile->m_nZoneZ;
    }
}

float JObject::FogLimitSq() const {
    int zone_x = -1;
    int zone_z = -1;
    ViewZone(&zone_x, &zone_z);
    // Zones outside the map (before the first warp) have no view distance of their own.
    float view = 0;
    if (zone_x >= 0 && zone_x < 16 && zone_z >= 0 && zone_z < 16)
        view = g_MapAtt[zone_x * 16 + zone_z].fValue[2];
    const float fog = 1.25f * view;
    if (fog > 0) return fog * fog;
    const int fallback = 2 * ((5 * g_nFarDistance) / 4);
    return static_cast<float>(fallback) * static_cast<float>(fallback);
}

int JObject::FarObjectVisible(float fOriginX, float fOriginZ) const {
    const int cx = ZoneOf(fOriginX);
    const int cz = ZoneOf(fOriginZ);
    const int dx = ZoneOf(m_fX) - cx;
    const int dz = ZoneOf(m_fZ) - cz;
    if (std::abs(dx) > 2 || std::abs(dz) > 2) return 0;
    if (dx == 0 && dz == 0) return 1;
    const int sx = dx > 0 ? 1 : -1;
    const int sz = dz > 0 ? 1 : -1;
    const int toward_x = dx > 0 ? kLinkEast : kLinkWest;
    const int toward_z = dz > 0 ? kLinkNorth : kLinkSouth;
    if (dx == 0 || dz == 0) {
        if (Link(cx, cz, dx != 0 ? toward_x : toward_z) == 0) return 0;
    } else {
        const bool x_first = Link(cx, cz, toward_x) != 0 && Link(cx + sx, cz, toward_z) != 0;
        const bool z_first = Link(cx, cz, toward_z) != 0 && Link(cx, cz + sz, toward_x) != 0;
        if (!x_first && !z_first) return 0;
    }
    if (std::abs(dx) < 2 && std::abs(dz) < 2) return 1;
    if (dx != 0 && dz != 0) return 0;
    if (dx != 0) return Link(cx + sx, cz, toward_x) != 0 ? 1 : 0;
    return Link(cx, cz + sz, toward_z) != 0 ? 1 : 0;
}

int JObject::IsInFrustum(int bReflectionPass) {
    const RenderDevice* device = g_pRenderDevice;
    if (device == nullptr) return 0;
    D3DXMATRIX translation;
    D3DXMatrixTranslation(&translation, m_fX, m_fHeight, m_fZ);
    D3DXMATRIX world;
    D3DXMatrixMultiply(&world, &device->m_matWorld, &translation);
    const D3DXMATRIX& view = bReflectionPass == 1 ? device->m_matReflectView : device->m_matView;

    const float width = static_cast<float>(static_cast<int>(device->m_dwWidth) - device->m_nViewCutX);
    const float height = static_cast<float>(static_cast<int>(device->m_dwHeight) - device->m_nViewCutY);
    float min_x = width, max_x = 0;
    float min_y = height, max_y = 0;
    float min_depth = 1.0f, max_depth = -0.011f;

    // A large box also tests the corners of its inner half, so a box around the eye still counts.
    const float h = m_fHalfSize;
    const float edges[2] = {h, h / 2};
    const int boxes = h > kFrustumHalvedBoxAbove ? 2 : 1;
    for (int box = 0; box < boxes; ++box) {
        const float e = edges[box];
        for (int corner = 0; corner < 8; ++corner) {
            D3DXVECTOR3 p((corner & 1) ? e : -e, (corner & 2) ? e : -e, (corner & 4) ? e : -e);
            D3DXVec3TransformCoord(&p, &p, &world);
            D3DXVec3TransformCoord(&p, &p, &view);
            D3DXVec3TransformCoord(&p, &p, &device->m_matProj);
            // Screen y grows upward here.
            Track(width * (p.x + 1) / 2, min_x, max_x);
            Track(height * (p.y + 1) / 2, min_y, max_y);
            Track(p.z, min_depth, max_depth);
        }
    }

    if (max_x <= 0) return 0;
    if (max_y <= 0) {
        m_bVerticalInView = 0;
        return 0;
    }
    if (min_x >= width) return 0;
    if (min_y >= height) {
        m_bVerticalInView = 0;
        return 0;
    }
    if (min_depth >= 1.0f) return 0;
    return max_depth > -0.01f ? 1 : 0;
}
