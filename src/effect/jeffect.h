// JEffect: the base of the pooled effect objects (and of rain and snow). It carries what the pool,
// the owners (characters, map objects, vehicles) and the per-frame loops share: identity in the
// pool, the live and drawing flags, placement with travel, timing, blink phase and the links back
// to the owner. The effect classes add their own state after these fields.
#pragma once

#include <cstdint>

#include "platform/gfx/d3d9_types.h"
#include "platform/gfx/dx/d3dx_math.h"
#include "platform/win/win_types.h"

class JObject;

class JEffect {
public:
    JEffect();
    // Slot 0.
    virtual ~JEffect() = default;
    JEffect(const JEffect&) = delete;
    JEffect& operator=(const JEffect&) = delete;

    // Slot 1: detaches the effect from its owner and returns it to idle.
    virtual void Stop();
    // Slot 2: draws nothing.
    virtual int Render() { return 1; }
    // Slot 3: the per-frame update with the game time.
    virtual int FrameMove(DWORD /*dwTime*/) { return 1; }
    // Slot 4.
    virtual int Enable() {
        m_bVisible = 1;
        return 1;
    }

    // Back to idle and free; the start and end points, the previous progress, the texture angle,
    // the attachment point, the owner index and the contain child flag are kept.
    void Reset();
    // The position, with the x and z of the vehicle the effect rides on added.
    void GetPosition(D3DVECTOR* pOut) const;
    // The inverse of GetPosition; a contain effect at point 19 called with bFlag 1 also keeps the
    // position as its orbit base.
    void SetPosition(float x, float y, float z, int bFlag);
    // A value blinking between a and b by the blink phase, as an 8-bit alpha.
    int32_t BlinkValue(uint32_t a, uint32_t b, float c, float d, float e);
    // The map object the effect's link names, or null.
    JObject* FindMapObject() const;
    // That object's facing angle, -1000 without one.
    float GetMapObjectAngle() const;

    // The owner index names a slot of the current scene's character container.
    bool HasOwnerSlot() const;

    uint8_t m_bEndless = 0;
    int16_t m_sKind = 0;
    // The weapon kind of the owner's hand, for effects on weapon points.
    int16_t m_sWeaponPose = 0;
    int32_t m_nDefIndex = 0;
    int32_t m_nPoolIndex = 0;
    // Pool index of the contain effect that started this one; 0 none.
    int32_t m_nParentIndex = 0;
    uint8_t m_bFree = 1;
    uint8_t m_bShown = 1;
    // The active flag: set by the class's update while the effect is started and in view; rain and
    // snow use it as their on switch.
    // The frame's clock steps every timed effect shares: the blink fade of colour mode 3 (the place
    // within the blink period, 0 without one) and m_fCycle (the place within the period).
    void StepBlink(DWORD dwElapsed, int nBlinkPeriod);
    void StepCycle(DWORD dwElapsed);

    uint8_t m_bVisible = 1;
    uint8_t m_bTravelling = 0;
    D3DXMATRIX m_matWorld;
    int32_t m_nBlendMode = 0;
    D3DVECTOR m_vPosition = {};
    D3DVECTOR m_vStartPos = {};
    D3DVECTOR m_vEndPos = {};
    float m_fYaw = 0;
    float m_fPitch = 0;
    float m_fRoll = 0;
    float m_fOwnerScale = 1.0f;
    int32_t m_nScaleMode = -1;
    float m_fOffsetScale = 1.0f;
    float m_fSpeedScale = 1.0f;
    float m_fSizeScale = 1.0f;
    // Progress through the current period and its value at the previous update.
    float m_fCycle = 0;
    float m_fPrevCycle = 0;
    // Blink phase and its value at the previous blink.
    float m_fFade = 0;
    float m_fPrevFade = 0;
    float m_fValue = 0;
    // Texture rotation kept by the classes.
    float m_fSpin = 0;
    uint32_t m_dwLife = 0;
    uint32_t m_dwStartTime = 0;
    uint32_t m_dwPeriod = 0;
    uint32_t m_dwValue = 0;
    // Position in the parent's child list, 255 none.
    uint8_t m_cParentSlot = 255;
    uint8_t m_byValue = 0;
    uint8_t m_bFadeReverse = 0;
    // 0 a character's effect, 1 a map object's or vehicle's, 2 a tree's; nonzero is never evicted.
    int8_t m_bWorldEffect = 0;
    // Set by the owner character once it has written m_matAttach for the frame.
    uint8_t m_bAttachReady = 0;
    // A character's effect started at a ground point of its own: the character leaves it there.
    uint8_t m_bPlaced = 0;
    D3DXMATRIX m_matAttach;
    D3DXMATRIX m_matAttach2;
    float m_fWeaponPoint = 0;
    int32_t m_nAttachPoint = -1;
    // The map object link: an object of the block's wall list, or a tree of its quad table.
    int16_t m_sMapObjIndex = -1;
    int16_t m_sMapObjSubIndex = -1;
    int8_t m_cMapObjRow = -1;
    int8_t m_cMapObjColumn = -1;
    int16_t m_sOwnerIndex = -1;
    uint8_t m_byBlockX = 255;
    uint8_t m_byBlockZ = 255;
    // 1: an effect whose start time lies ahead waits hidden instead of ending.
    uint8_t m_bDelayedStart = 0;
    uint8_t m_bStartedByParent = 0;
    uint8_t m_cVehicleKey = 0;
    int8_t m_cPriority = 0;
    int8_t m_cOwnerTag = 0;

    // Clears what ties the effect to an owner; a light-map effect gives back its decal.
    void ReleaseAndClear();

private:
    // The map-object side of Stop: 1 when a handle of this effect was cleared.
    int ClearMapObjectHandles();
    bool HasMapObjectLink() const;
};
