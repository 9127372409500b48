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

    // Entering the world dresses and builds the own character with these: a body slot (0 to 9),
    // an item id, its refine level and a flag; the model from the parts; its shadow. The world
    // subsystem gives them their effect.
    virtual void SetEquip(int /*nBodySlot*/, int /*nItemId*/, int /*nRefine*/, int /*nFlag*/) {}
    virtual void BuildModel() {}
    virtual void UpdateShadow() {}
    // The facing the character turns to (radians).
    virtual void SetTargetAngle(float /*fAngle*/) {}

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
    int32_t m_nHP = 0;
    // The animation speed of the model (the movement speed, at most 20 while walking).
    uint8_t m_byAnimSpeed = 0;
    // The flag byte SetMotion keeps in the character's skinned model.
    uint8_t m_byMotionFlag = 0;
    int32_t m_nMaxHP = 0;
    // With the class it selects the character's rows of the motion table.
    uint8_t m_byMotionSet = 0;
    // The facing angle (radians).
    float m_fFacing = 0;
    // A body change (a value above 0 with a table index other than -1) widens the view.
    int16_t m_sBodyChange = 0;
    int16_t m_sBodyChangeIndex = -1;
    // The key of the vehicle the character stands on; 0 none.
    int8_t m_cVehicleKey = 0;
};
