// One character in the world, as far as the application frame reads it. The world subsystem
// builds the character behind this.
#pragma once

#include <cstdint>

#include "platform/gfx/d3d9_types.h"
#include "platform/win/win_types.h"
#include "world/jobject.h"

// The animation a character plays, as the cut-scene camera path and key frames read it.
struct JHumanAnimation {
    // The frame length is the product of the two timing values (milliseconds).
    int32_t nFrameTiming[2] = {};
    int32_t nStartFrame = 0;
    DWORD dwStartTime = 0;
    int32_t nFrameCount = 0;
};

// A world object; its position, angles and scale are JObject's.
class JHuman : public JObject {
public:
    ~JHuman() override = default;
    // The position on the ground plane.
    void GetPosition(float* pX, float* pZ) const {
        *pX = m_fX;
        *pZ = m_fZ;
    }

    // Cut-scene operations. The world subsystem gives them their effect; until then they do
    // nothing, so a cut-scene runs through its steps without moving anyone.
    virtual void SetMotion(int /*nMotion*/) {}
    virtual void SetScale(float /*fScale*/) {}
    virtual void AddEffect(int /*nEffectId*/) {}
    // 1 restores, 0 suppresses.
    virtual void ReapplyItemEffects(int /*bRestore*/) {}
    virtual void ReapplyWeaponEffects(int /*bRestore*/) {}
    virtual void ApplyItemEffect(int /*nItemEffectId*/, int /*nFlag*/) {}
    virtual void RemoveFromScene() {}
    virtual void Turn(float /*fHeading*/) {}
    // Draws the character into a model preview's target; nothing until the world subsystem draws
    // characters.
    virtual void RenderPreview() {}
    // The frame of key frame `nSlot` of the current motion in the skin type's animation table.
    virtual int GetMotionKeyFrame(int /*nSlot*/) const { return 0; }
    // Starts a move to (x, z) with a move kind, a speed (0 walks) and flags.
    virtual void MoveTo(float /*x*/, float /*z*/, int /*nMoveKind*/, int /*nSpeed*/, int /*nFlags*/) {}

    float m_fHeading[3] = {};
    int32_t m_nMotion = 0;
    int16_t m_sSkinType = 0;
    // Raised by cut-scene steps; the world's character logic reads it.
    uint8_t m_byEventState = 0;
    // Null while the character has no animation.
    const JHumanAnimation* m_pAnimation = nullptr;
    uint8_t m_bNotAnimating = 0;
    // The motion state; 3 and 4 (moving) keep the facing when the camera turns.
    uint8_t m_byMotionState = 0;
    // Set when the character is made an actor of a cut-scene step.
    uint8_t m_bEventActive = 0;
    // The key of the vehicle the character stands on; 0 none.
    int8_t m_cVehicleKey = 0;
    // Movement speed: 20 walking, 40 in the login and selection scenes.
    int8_t m_cMoveSpeed = 20;
};
