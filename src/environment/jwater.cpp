#include "environment/jwater.h"

#include <cmath>

int32_t g_bWaterDrawn = 0;

float JWater::DistanceTo(float x, float y, float z) {
    float dx = m_vPosition.x - x;
    float dy = m_fHeight - y;
    float dz = m_vPosition.z - z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
