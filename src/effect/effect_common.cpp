#include "effect/effect_common.h"

#include <algorithm>
#include <cmath>

#include "base/game_clock.h"
#include "data/object_manager_state.h"
#include "effect/jeffect.h"
#include "environment/jcamera.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/world_scene_base.h"

namespace effect_common {

Owner LookupOwner(int nOwnerIndex) {
    Owner owner;
    if (nOwnerIndex < 0) return owner;
    WorldSceneBase* scene = CurrentSceneBase();
    JHumanContainer* characters = scene != nullptr ? scene->m_pHumanContainer : nullptr;
    if (characters == nullptr) {
        owner.bMissing = true;
        return owner;
    }
    if (nOwnerIndex >= characters->Capacity()) return owner;
    JHuman* human = characters->GetHuman(nOwnerIndex);
    if (human == nullptr || human->m_nId == -1) {
        owner.bMissing = true;
        return owner;
    }
    owner.pHuman = human;
    return owner;
}

DWORD Now() {
    return GameTime();
}

namespace {

JCamera* Camera() {
    return g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
}

}  // namespace

float EyeDistanceSq(const D3DVECTOR& p) {
    const JCamera* camera = Camera();
    if (camera == nullptr) return 0;
    const float dx = camera->m_vEye.x - p.x;
    const float dy = camera->m_vEye.y - p.y;
    const float dz = camera->m_vEye.z - p.z;
    return dx * dx + dy * dy + dz * dz;
}

void CameraAngles(float* pYaw, float* pPitch) {
    const JCamera* camera = Camera();
    *pYaw = camera != nullptr ? camera->m_fYaw : 0;
    *pPitch = camera != nullptr ? camera->m_fPitch : 0;
}

bool FindKeyPair(const float* pTimes, int32_t nKeyCount, int nCapacity, float fPhase, int* pK, float* pT) {
    const int keys = std::clamp<int32_t>(nKeyCount, 0, nCapacity);
    for (int k = 0; k + 1 < keys; ++k) {
        // Both ends are inclusive, so a phase exactly on an inner key takes the earlier pair with
        // t = 1. Times 0, 0.5, 1 and phase 0.75 give k = 1, t = 0.5. Written as a negation, the
        // test also skips a NaN.
        if (!(pTimes[k] <= fPhase && fPhase <= pTimes[k + 1])) continue;
        const float span = pTimes[k + 1] - pTimes[k];
        *pK = k;
        // Two keys at one time: the later key holds.
        *pT = span > 0 ? (fPhase - pTimes[k]) / span : 1.0f;
        return true;
    }
    // Fewer than two keys, or a phase outside them, ends here with *pK and *pT untouched.
    return false;
}

float LerpChannel(const uint32_t* c, int k, float t, int shift) {
    // The result stays in 0..255 for t in 0..1: bytes 64 and 128 at t = 0.25 give 48 + 32 = 80.
    const auto a = static_cast<float>((c[k] >> shift) & 0xFF);
    const auto b = static_cast<float>((c[k + 1] >> shift) & 0xFF);
    return a * (1 - t) + b * t;
}

D3DVECTOR TurnY(const D3DVECTOR& v, float a) {
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

D3DVECTOR Add(const D3DVECTOR& a, const D3DVECTOR& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

D3DVECTOR Scale(const D3DVECTOR& a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}

D3DVECTOR Translation(const D3DXMATRIX& m) {
    return {m._41, m._42, m._43};
}

void SetTranslation(D3DXMATRIX* m, const D3DVECTOR& p) {
    m->_41 = p.x;
    m->_42 = p.y;
    m->_43 = p.z;
}

D3DXMATRIX TranslationMatrix(const D3DVECTOR& p) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, p.x, p.y, p.z);
    return m;
}

D3DVECTOR TransformPoint(const D3DVECTOR& p, const D3DXMATRIX& m) {
    D3DXVECTOR3 out;
    const D3DXVECTOR3 in(p);
    D3DXVec3TransformCoord(&out, &in, &m);
    return out;
}

float OwnerFacing(const JEffect& effect, const JHuman* pOwner, float fallback) {
    if (pOwner != nullptr) return pOwner->Facing();
    const float angle = effect.GetMapObjectAngle();
    return angle == kNoMapAngle ? fallback : angle;
}

float SpinAngle(DWORD dwNow, DWORD dwStart, int nSpin) {
    // The remainder causes no jump, because 1000000 ms is exactly nSpin whole turns. With nSpin
    // 250 and 1000 ms elapsed the angle is minus a quarter turn, returned as three quarters.
    const auto elapsed = static_cast<float>((dwNow - dwStart) % 1000000u);
    float angle = -(elapsed * kTwoPi / 1000000.0f * static_cast<float>(nSpin));
    if (angle > kTwoPi) angle -= kTwoPi;
    if (angle < 0) angle += kTwoPi;
    return angle;
}

D3DXMATRIX SpinMatrix(float fAngle) {
    const float c = std::cos(fAngle);
    const float s = std::sin(fAngle);
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    m._11 = c;
    m._12 = s;
    m._21 = -s;
    m._22 = c;
    // Two-dimensional texture coordinates take their translation from the third row. These offsets
    // keep (0.5, 0.5) fixed for every angle.
    m._31 = 0.5f - 0.5f * c + 0.5f * s;
    m._32 = 0.5f - 0.5f * s - 0.5f * c;
    return m;
}

}  // namespace effect_common
