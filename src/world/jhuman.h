// One character in the world, as far as the application frame reads it. The world subsystem
// builds the character behind this.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/gfx/d3d9_types.h"
#include "platform/win/win_types.h"
#include "render/ui_sprite.h"
#include "ui/stext.h"
#include "world/jobject.h"

class JSkinMesh;

// Character ids: players 1..2047, monsters and NPCs 2048..10239, Prans their owner's id + 10240.
inline constexpr int kFirstMonsterId = 2048;
inline constexpr int kFirstPranId = 10240;
inline constexpr int kEquipRows = 10;
// The character's two effect handle tables: per attachment point, 60 handles on the own model
// and 20 on the second (mount) model.
inline constexpr int kHumanEffectPoints = 24;
inline constexpr int kHumanEffectHandles = 60;
inline constexpr int kHumanSecondEffectHandles = 20;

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
    JHuman();
    ~JHuman() override = default;
    // The position on the ground plane.
    void GetPosition(float* pX, float* pZ) const {
        *pX = m_fX;
        *pZ = m_fZ;
    }

    // Slot 22: the per-frame update. Seam: activates a model the loading thread built (load state
    // 1, skin type 0 or more: load state 0, shown) and returns 1.
    virtual int Update(DWORD dwNow);
    // Slot 23: camera distance and visibility.
    virtual void UpdateCameraDistance() {}

    // Seams of the character's model, effects, labels and status (the character's own work
    // replaces them; the character container and the effect pool call them).
    // The loading thread's step for an announced character (skin type -2, load state 2): load
    // state 1, the skin type of the body, not shown until activated.
    void FinishModelLoad();
    // Stops every effect of both handle tables and empties them.
    void ResetEffects();
    // Marks (1) or clears (0) the footprint's cells in the attribute grid.
    void StampFootprint(int /*bMark*/) {}
    // 1 when the own character may attack this one.
    virtual int IsHostile() { return 0; }
    int IsPran() const { return m_nId > kFirstPranId - 1; }
    // Skin type 51 without a right-hand weapon (row 6 empty or item 1505) files its effects of
    // points 7 and 6 under 13 and 14.
    int IsUnarmedSkin51() const { return m_sSkinType == 51 && (m_sEquip[6] == 0 || m_sEquip[6] == 1505); }
    uint32_t GetBaseNameColour() {
        if (m_dwNameColour == 0) m_dwNameColour = 0xFFFFFFFF;
        return m_dwNameColour;
    }
    // The colour of the name state: 3 0xFFFF8888, 4 0xFF000000, 1 and 2 0xFFAA8866, else white.
    uint32_t GetNameColor() const;
    virtual void SetRelationFlag(int nValue) { m_byRelation = static_cast<uint8_t>(nValue); }
    virtual void SetHitPoints(int nHP, int nMaxHP) {
        m_nHP = nHP;
        m_nHPMax = nMaxHP;
    }
    virtual void SetTeamColour() {}
    virtual void ShowEquipmentEffects(int /*bShow*/) {}
    // The weapon swing trails of the model, drawn after the characters. Stub: the trails arrive
    // with the skinned model's weapons.
    void RenderSwingTrails() {}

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
    // Shared with the character-loading thread, which moves an announced character (-2) to its
    // skin type: stored last, after everything the main thread then reads.
    std::atomic<int16_t> m_sSkinType{0};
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

    // What the character container, its overlays and the effect pool read (seam fields of the
    // character's own work; see the character's declaration order there).
    // 0 ready, 2 waiting for the loading thread, 1 built and waiting for the main thread.
    std::atomic<uint8_t> m_cLoadState{0};
    uint8_t m_bShown = 1;
    // NPC number for ids from 2048 (0 monsters); 3 or 5 while a player's title label is clickable.
    int16_t m_sSubType = 0;
    int16_t m_sTeam = 0;
    uint8_t m_cNation = 0;
    uint8_t m_cRedMarkFlag = 0;
    uint8_t m_cEventMarkFlag = 0;
    int16_t m_sGuildMark = 0;
    uint8_t m_bForceHpBar = 0;
    uint32_t m_dwDeathTime = 0;
    int32_t m_nHP = 100;
    int32_t m_nHPMax = 100;
    uint8_t m_cLevel = 0;
    uint8_t m_cKind = 0;
    int16_t m_sEquip[kEquipRows] = {};
    uint8_t m_cFootprint = 0;
    int16_t m_sShadowIndex = -1;
    uint8_t m_bPartyMember = 0;
    uint8_t m_bHpBarShown = 0;
    uint8_t m_byNameState = 0;
    uint8_t m_byRelation = 0;
    uint32_t m_dwNameColour = 0;
    // Nonzero while a second model is present.
    int16_t m_sSecondModel = 0;
    int16_t m_sEffectHandles[kHumanEffectPoints][kHumanEffectHandles];
    int16_t m_sSecondEffectHandles[kHumanEffectPoints][kHumanSecondEffectHandles];
    SText m_NameLabel;
    SText m_GuildLabel;
    SText m_TitleLabel;
    SText m_BalloonLines[2];
    UISprite m_RadarMark;
    UISprite m_HpBar;
    UISprite m_GuildMarkSprite;
    UISprite m_RedMark;
    UISprite m_NationMark;
    UISprite m_OwnerMark;
    JSkinMesh* m_pSkinMesh = nullptr;
    // Movement speed: 20 walking, 40 in the login and selection scenes.
    int8_t m_cMoveSpeed = 20;
};
