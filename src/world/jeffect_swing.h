// JEffectSwing: the glowing band a weapon sweeps during an attack. A skinned model of a player-like
// skin type owns three; it picks each trail's bone and blade points and feeds it the bone's matrix
// at the last three animation frames. The inherited scale is the trail's scale.
//
// The band's building and drawing belong to the effect subsystem; until it builds them the trail
// keeps what the model writes and draws nothing.
#pragma once

#include <cstdint>

#include "platform/gfx/dx/d3dx_math.h"
#include "world/jobject.h"

class JEffectSwing : public JObject {
public:
    JEffectSwing();
    ~JEffectSwing() override = default;

    // Clears the band and both histories. Returns 1.
    int Init() override;
    // Draws nothing yet. Returns 1.
    int Render() override;
    // Builds the band for the current frame (slot 22); nothing yet.
    virtual void BuildTrail(int /*nArgument*/) {}

    // Back to the state of a fresh trail before the model configures it again.
    void Reset();

    float m_fReach = 5.0f;
    D3DXVECTOR3 m_vPointA{0, 0, 0};
    D3DXVECTOR3 m_vPointB{0, 0, 0};
    // Animation frame of the newest sample of each history.
    int32_t m_nFrame = 0;
    int32_t m_nScaledFrame = 0;
    int8_t m_cBone = -1;
    // Third trail: which of the first two lends its swing windows; -1 none.
    int8_t m_cWindowSource = -1;
    uint8_t m_bBuilt = 0;
    uint8_t m_bEnabled = 0;
    // 4 on the model's third trail.
    int32_t m_nMode = 0;
    // Oldest first; a slot whose translation row is zero is empty.
    D3DXMATRIX m_matHistory[3];
    D3DXMATRIX m_matScaledHistory[3];
    // Pitch, yaw, roll of the model at the last scaled sample.
    D3DXVECTOR3 m_vModelAngles{0, 0, 0};
    // The trail draws while a window's start frame <= the model's frame <= its end frame.
    uint8_t m_byWindowStart[4] = {};
    uint8_t m_byWindowEnd[4] = {};
    int16_t m_sTrailTexture = 61;
};
