// A skinned model, as far as its owners build, animate and delete it. The world subsystem builds the
// model behind this; until then a model loads nothing and draws nothing, and a motion start only
// records the motion.
#pragma once

#include <atomic>
#include <cstdint>

#include "frame/game_clock.h"
#include "platform/gfx/dx/d3dx_math.h"

inline constexpr int kSkinTypeCount = 160;
inline constexpr int kSkinTrails = 3;
// Appearance entries: entries 9, 10 and 11 are the weapons.
inline constexpr int kAppearanceEntries = 13;

// The owner's description of the model's body parts.
struct SkinAppearance {
    uint16_t wMesh[kAppearanceEntries];
    uint16_t wTexture[kAppearanceEntries];
    // 0 and 1: no colour; 2..255 index the part colour-code table.
    uint8_t byColourCode[kAppearanceEntries];
    uint8_t byUnused[3];
};
static_assert(sizeof(SkinAppearance) == 68);

class JSkinMesh {
public:
    JSkinMesh() = default;
    JSkinMesh(const SkinAppearance* pAppearance, int nSkinType, int8_t cTicksPerKey, int8_t /*cWeapon10*/,
              int8_t /*cWeapon9*/, int16_t /*sFallbackKey*/)
        : m_sSkinType(static_cast<int16_t>(nSkinType)), m_cTicksPerKey(cTicksPerKey) {
        if (pAppearance != nullptr) m_Appearance = *pAppearance;
    }
    virtual ~JSkinMesh() = default;
    JSkinMesh(const JSkinMesh&) = delete;
    JSkinMesh& operator=(const JSkinMesh&) = delete;

    // 0 on success.
    int Load(int /*nOwnerId*/) { return 0; }
    void ReleaseParts() {}
    void SetEffectTexture() {}
    void SetWeaponTexture() {}
    void CreateSwingTrails(int8_t /*cWeapon10*/, int8_t /*cWeapon9*/, int /*nFallbackKey*/) {}
    // 1 when the motion was started, 0 when refused.
    int SetMotion(int nMotion, int nPlayMode, int /*bBlend*/, uint16_t wFrameTime) {
        m_nMotion = nMotion;
        m_byPlayMode = static_cast<uint8_t>(nPlayMode);
        m_wFrameTime = wFrameTime;
        m_dwStartTime = GameTime();
        return 1;
    }
    void SetPosition(float x, float fHeight, float z) { m_vPosition = D3DXVECTOR3(x, fHeight, z); }
    void SetAngle(float fYaw, float /*fPitch*/, float /*fRoll*/) { m_vAngles.y = fYaw; }

    uint8_t m_byPlayMode = 0;
    int16_t m_sSkinType = 0;
    D3DXVECTOR3 m_vPosition{0, 0, 0};
    // Pitch, yaw, roll.
    D3DXVECTOR3 m_vAngles{0, 0, 0};
    D3DXVECTOR3 m_vScale{1, 1, 1};
    uint16_t m_wMotionFrames = 1;
    // Carried by a mount.
    uint8_t m_bAttached = 0;
    int8_t m_cTicksPerKey = 0;
    SkinAppearance m_Appearance{};
    int32_t m_nMotion = 0;
    uint16_t m_wFrameTime = 20;
    uint32_t m_dwStartTime = 0;
    std::atomic<uint8_t> m_bLoading{1};
    uint8_t m_bHoldFrame = 0;
    float m_fShapeScale1 = 1.0f;
    float m_fShapeScale2 = 1.0f;
    float m_fShapeScale3 = 1.0f;
    float m_fShapeScale4 = 1.0f;

    // What the character sets on its models.
    // Drawn with the shape and tint factors.
    uint8_t m_bScaled = 0;
    uint8_t m_bOwnColour = 0;
    float m_fBrightness = 1.0f;
    float m_fHue = 0;
    // 1 while the model holds a locked pose.
    uint8_t m_byLock = 0;
    // A start of motion 0 or 2 that did not take: the per-frame update starts it again.
    uint8_t m_bRetryMotion = 0;
    // The alternative death animation has played for this death.
    uint8_t m_bDeathPlayed = 0;
    // Weapon parts drawn for two hands (right, left).
    uint8_t m_bWideWeapon[2] = {};
};
