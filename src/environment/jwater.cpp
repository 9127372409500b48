#include "environment/jwater.h"

#include <cmath>

#include "scene/jscene.h"

int32_t g_bWaterDrawn = 0;

float WaterExtent(float fSize) {
    const float size = std::fabs(fSize);
    return (size < 2.0f ? 4.0f : size) + 2.0f;
}

int32_t WaterGridCount(float fExtent) {
    // Sizes come from the map object file: one that is no number has no grid, and one past the
    // integers takes the largest.
    if (std::isnan(fExtent)) return 0;
    if (!(fExtent < 2147483647.0f)) return 2147483647 / 2;
    return static_cast<int32_t>(fExtent) / 2;
}

JWater::JWater(float x, float fHeight, float z, float fSizeX, float fSizeZ, int nSlot, int nSceneId,
               int nBlockX, int nBlockZ)
    : m_nSceneId(nSceneId),
      m_nSlot(nSlot),
      m_fSizeX(WaterExtent(fSizeX)),
      m_fSizeZ(WaterExtent(fSizeZ)),
      m_nGridX(WaterGridCount(m_fSizeX)),
      m_nGridZ(WaterGridCount(m_fSizeZ)) {
    SetPositionRaw(x, fHeight, z);
    m_cBlockX = static_cast<int8_t>(nBlockX);
    m_cBlockZ = static_cast<int8_t>(nBlockZ);
}

JWater::~JWater() {
    JScene* scene = g_pCurrentScene.load();
    if (scene == nullptr || scene->m_nSceneID != m_nSceneId || m_nSlot < 0 || m_nSlot >= kWaterSlots) return;
    if (scene->m_pWaterList[m_nSlot] == this) scene->m_pWaterList[m_nSlot] = nullptr;
}

float JWater::DistanceTo(float x, float y, float z) {
    const float dx = m_fX - x;
    const float dy = m_fHeight - y;
    const float dz = m_fZ - z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

JWater2::JWater2(int nKind, float x, float fHeight, float z, float fSizeX, float fSizeZ, uint32_t dwColor,
                 int nZoneX, int nZoneZ)
    : m_nZoneX(nZoneX),
      m_nZoneZ(nZoneZ),
      m_nKind(nKind),
      m_fSizeX(WaterExtent(fSizeX)),
      m_fSizeZ(WaterExtent(fSizeZ)),
      m_nGridX(WaterGridCount(m_fSizeX)),
      m_nGridZ(WaterGridCount(m_fSizeZ)),
      m_dwColor(dwColor) {
    SetPositionRaw(x, fHeight, z);
}

int JWater2::ContainsPoint(float x, float z) const {
    if (m_bVisible == 0) return 0;
    // Positions and sizes come from files and messages: keep the conversions to int defined.
    for (float value : {x, z, m_fX, m_fZ, m_fSizeX, m_fSizeZ})
        if (!(std::fabs(value) < 1.0e8f)) return 0;
    const int left = static_cast<int>(m_fX - m_fSizeX + 2);
    const int top = static_cast<int>(m_fZ - m_fSizeZ + 2);
    const int right = static_cast<int>(m_fX + m_fSizeX - 2);
    const int bottom = static_cast<int>(m_fZ + m_fSizeZ - 2);
    const int px = static_cast<int>(x);
    const int pz = static_cast<int>(z);
    return px >= left && px < right && pz >= top && pz < bottom ? m_sExtra1 : 0;
}
