#include "world/jeffect_swing.h"

#include <cstring>

namespace {

void ClearHistory(D3DXMATRIX (&history)[3]) {
    for (D3DXMATRIX& m : history) std::memset(&m, 0, sizeof(m));
}

}  // namespace

JEffectSwing::JEffectSwing() {
    ClearHistory(m_matHistory);
    ClearHistory(m_matScaledHistory);
}

int JEffectSwing::Init() {
    ClearHistory(m_matHistory);
    ClearHistory(m_matScaledHistory);
    m_nFrame = 0;
    m_nScaledFrame = 0;
    m_bBuilt = 0;
    m_fReach = 5.0f;
    return 1;
}

int JEffectSwing::Render() {
    return 1;
}

void JEffectSwing::Reset() {
    Init();
    m_vPointA = {0, 0, 0};
    m_vPointB = {0, 0, 0};
    m_cBone = -1;
    m_cWindowSource = -1;
    m_bEnabled = 0;
    m_nMode = 0;
    m_fScale = 1.0f;
    m_vModelAngles = {0, 0, 0};
    std::memset(m_byWindowStart, 0, sizeof(m_byWindowStart));
    std::memset(m_byWindowEnd, 0, sizeof(m_byWindowEnd));
}
