// JEffectSwing: the glowing band a weapon sweeps during an attack. A skinned model of a player-like
// skin type owns three; it picks each trail's bone and blade points (A and B, in the bone's space)
// and feeds it the bone's matrix at the last three animation frames. The trail fills the two
// intervals between those frames with 20 interpolated positions each (rotation slerped, translation
// blended) and draws the 40 cross-sections additively. The inherited scale is the trail's scale.
#pragma once

#include <cstdint>

#include "environment/jsky_vertex.h"
#include "platform/gfx/dx/d3dx_math.h"
#include "world/jobject.h"

inline constexpr int kSwingSections = 40;
inline constexpr int kSwingVertices = 2 * kSwingSections;
inline constexpr int kSwingIndices = 6 * (kSwingSections - 1);
// The reach a trail starts with; the character sets its own per swing motion.
inline constexpr float kSwingDefaultReach = 5.0f;

class JEffectSwing : public JObject {
public:
    JEffectSwing();
    ~JEffectSwing() override = default;

    // Clears the band and both histories, switches the trail off; the reach back to 5. Returns 1.
    int Init() override;
    // Draws the band built this frame (additive); returns 1.
    int Render() override;
    // Builds the band for this frame when the trail is on and the model's frame lies in one of its
    // swing windows (slot 22; the argument is not used). Returns 1.
    virtual int BuildTrail(int nArgument);

    // Back to the state of a fresh trail before the model configures it again; the texture, the
    // flags and the band stay.
    void Reset();

    // The band's u of cross-section c: 0.015625 at the newest end to 0.96015625 at the oldest.
    static float SectionU(int c) { return 0.015625f + static_cast<float>(c) * 0.02421875f; }

    // Length along the weapon of the point the beams leave from (read through the character).
    float m_fReach = kSwingDefaultReach;
    D3DXVECTOR3 m_vPointA{0, 0, 0};
    D3DXVECTOR3 m_vPointB{0, 0, 0};
    // Animation frame of the newest sample of each history; 0 none.
    int32_t m_nFrame = 0;
    int32_t m_nScaledFrame = 0;
    // Cross-section c is vertex 2c (on point A) and 2c+1 (on point B).
    EffectQuadVertex m_Vertices[kSwingVertices] = {};
    uint16_t m_wIndices[kSwingIndices] = {};
    int8_t m_cBone = -1;
    // Third trail: which of the first two lends its swing windows; -1 none.
    int8_t m_cWindowSource = -1;
    // Built this frame and waiting to be drawn.
    uint8_t m_bBuilt = 0;
    // On for the current motion (the character's swinging motions).
    uint8_t m_bEnabled = 0;
    // 4 on the model's third trail.
    int32_t m_nMode = 0;
    // Oldest first; a slot whose translation row is zero is empty.
    D3DXMATRIX m_matHistory[3];
    // The same for a scaled model: the bone's matrix in model space.
    D3DXMATRIX m_matScaledHistory[3];
    // Pitch, yaw, roll of the model at the last scaled sample.
    D3DXVECTOR3 m_vModelAngles{0, 0, 0};
    // The trail draws while a window's start frame <= the model's frame <= its end frame.
    uint8_t m_byWindowStart[4] = {};
    uint8_t m_byWindowEnd[4] = {};
    int16_t m_sTrailTexture = 61;

private:
    // True when the frame lies in a window (or every window is zero).
    bool InWindow() const;
};
