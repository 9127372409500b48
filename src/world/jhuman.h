// JHuman: one character in the world (a player, a monster, an NPC or a Pran), held by value in the
// scene's character array. It owns up to four skinned models (body, attached companion figure,
// mount, extra model), the pool handles of the effects that follow it, its labels, its motion and
// movement state, its status values and sixteen pending hit records.
//
// jhuman.cpp: construction, destruction and the identity tests; jhuman_model.cpp: building the
// models (at once or in two steps through the character-load thread), equipment, mount, shape,
// tint and shadow; jhuman_motion.cpp: motions and what follows when one ends; jhuman_effects.cpp:
// the effect slots and handle tables.
//
// The virtual operations keep their order: JObject's 22, then Update and UpdateCameraDistance.
// The cut-scene hooks after them stay virtual until the movement and drawing work gives them their
// effect.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/gfx/d3d9_types.h"
#include "platform/win/win_types.h"
#include "render/ui_sprite.h"
#include "ui/stext.h"
#include "world/jobject.h"
#include "world/jskin_mesh.h"

class JEffect;
class JGround;
class JMesh;
class JWater2;
struct ItemRecord;
struct MobEffectRecord;
struct MountRecord;

// Character ids: players 1..2047, monsters and NPCs 2048..10239, Prans their owner's id + 10240.
inline constexpr int kFirstMonsterId = 2048;
inline constexpr int kFirstPranId = 10240;
inline constexpr int kEquipRows = 10;
// The two effect handle tables: per attachment point, 60 handles on the body and 20 on the mount.
inline constexpr int kHumanEffectPoints = 24;
inline constexpr int kHumanEffectHandles = 60;
inline constexpr int kHumanSecondEffectHandles = 20;
inline constexpr int kHumanEffectSlots = 36;
inline constexpr int kHumanBuffs = 60;
inline constexpr int kHumanHitRecords = 16;
inline constexpr int kHumanMotions = 72;
// Effect definition ids are 1..2559.
inline constexpr int kLastEffectId = 2559;
// Skin types: 0..159; -1 marks a free array entry, -2 a character whose model is still to be built.
inline constexpr int kFreeSkinType = -1;
inline constexpr int kPendingSkinType = -2;
// Load states.
inline constexpr uint8_t kModelReady = 0;
inline constexpr uint8_t kModelLoaded = 1;
inline constexpr uint8_t kModelQueued = 2;
// The hand-kind bytes; the pair is also written as one 16-bit value, left in the low byte.
inline constexpr int kLeftHand = 0;
inline constexpr int kRightHand = 1;
// Handle value of an empty handle-table entry.
inline constexpr int16_t kNoHandle = -1;

// The animation a character plays, as the cut-scene camera path and key frames read it.
struct JHumanAnimation {
    // The frame length is the product of the two timing values (milliseconds).
    int32_t nFrameTiming[2] = {};
    int32_t nStartFrame = 0;
    DWORD dwStartTime = 0;
    int32_t nFrameCount = 0;
};

// Which effect definitions are attached to the character; free while nEffectId is 0 and
// dwStartTime is 0.
struct HumanEffectSlot {
    int16_t nEffectId = 0;
    uint8_t bySlot = 0;
    // 0 per-axis monster scale, 1 uniform monster scale, other values none.
    uint8_t byScaleMode = 0;
    uint32_t dwStartTime = 0;
    // Milliseconds after the start at which the effect is removed; 0: the definition decides.
    int32_t nDuration = 0;
    // Milliseconds after the start at which the parts are started; 0: at once.
    int32_t nDelay = 0;
};
static_assert(sizeof(HumanEffectSlot) == 16);

// The ground point a slot's effect was placed at instead of its attachment points; (0, 0) none.
struct HumanEffectPlace {
    float fX = 0;
    float fZ = 0;
};

class JHuman : public JObject {
public:
    explicit JHuman(int nSkinType = kFreeSkinType);
    ~JHuman() override;

    // ---- Virtual operations (slots 0..23) ----
    // Passes the message to the base; 0 whenever the base did not take it.
    int MsgProc(int nType, char* pMsg) override;
    // Releases the parts of each model that exists.
    void ReleaseMesh() override;
    // Builds the body model at once.
    int Init() override { return BuildModel(); }
    void SetPosition(float x, float fHeight, float z) override;
    void SetAngle(float a0, float a1, float a2) override;
    void SetAngleNow(float a0, float a1, float a2) override;
    // A character faces along its second angle (the first is its pitch): the one value every
    // reader of "where the character looks" (effects, camera paths, the spawn facing) uses.
    float Facing() const { return m_vAngle[1]; }
    int Render() override;
    int RenderLarge() override;
    int RenderNear() override;
    int IsInFrustum(int bReflectionPass) override;
    int IsPicked() override;
    // The per-frame update: activates a model the loader thread built, then the motion and model
    // steps of the frame. Returns 1.
    virtual int Update(DWORD dwNow);
    // Distances to the camera and the visible flag; returns the visible flag.
    virtual int UpdateCameraDistance();

    // ---- Identity ----
    int IsPlayer() const { return m_nId < kFirstMonsterId; }
    int IsMonsterOrNpc() const { return m_nId > kFirstMonsterId - 1; }
    int IsPran() const { return m_nId > kFirstPranId - 1; }
    int IsOwnCharacter() const;
    // 1 for the own character's Pran, or in the world scene a Pran of a member of the scene's first
    // four team records.
    int IsOwnOrTeamPran() const;
    // Skin type 51 (low 16 bits, sign bit clear) without a right-hand weapon (none or item 1505).
    int IsUnarmedSkin51(int nPacked) const;
    // The base name colour; a stored 0 reads as white.
    uint32_t GetBaseNameColour();
    // The body model when it is there and finished; null otherwise.
    JSkinMesh* ReadyModel() const;

    // ---- Model, equipment, mount and shape (jhuman_model.cpp) ----
    // 1, or 0 when an existing body model is still loading.
    int BuildModel();
    // The loader thread's step for a character with skin type -2 and load state 2.
    void FinishModelLoad();
    // The main thread's step once the load state is 1.
    void ActivateLoadedModel();
    // Sets one equipment row (0..10) with an item id and a refine level.
    void SetEquip(int nRow, int nItemId, int nRefine);
    void UpdateWeaponGlow(int nRightItem, int nSkinType);
    void SetAttachedModel(int nKind);
    // Mode -1 is automatic (the equipped row 9 item); a negative item takes the mount off. Returns 1
    // when it must be retried because the body is still loading.
    int SetMount(int nMode, int nItemId);
    void SetBodyShape(uint8_t b0, uint8_t b1, uint8_t b2, int bImmediate);
    void UpdateBodyShape(DWORD dwNow);
    void SetTint(uint8_t byTint);
    void UpdateShadow();
    float GetScaleFactor(int nSkinType, int bFlag) const;
    // The shadow size class: below 3 is 0, below 8 is 1, else 2.
    static int ShadowSizeClass(float fSize);

    // ---- Motions (jhuman_motion.cpp) ----
    void SetMotion(int nMotion, int bLoop = 0, int bBlend = 1, int bKeep = 0, int bSound = 1, int bTrail = 0,
                   float fVolume = 1.0f);
    void SetPendingMotion(int nMotion) { m_cPendingMotion = static_cast<int8_t>(nMotion); }
    void SetIdleMotion();
    void UpdateMotionEnd(float fMoveProgress);
    void FinishAttackMotion(DWORD dwEndTime);
    int IsActionMotion() const;
    int IsBusyForSkill() const;
    int GetMotionLength(int nMotion) const;
    void PlaySkillMotion(int nMotion, int bFace, int nSkillId, float fVolume);
    void SetStance(int nStance);
    void SetSeatEffects(int bOn);
    void UpdateComboState(int nMotion);
    int UpdateWeaponVisibility(int nSkinType, int nMotion);
    void UpdateTimedMotionEffects(DWORD dwNow);
    void UpdateAttachedModelFloat(DWORD dwNow);

    // ---- Effects (jhuman_effects.cpp) ----
    // Clears the first slot holding the id and stops its parts.
    void RemoveEffect(int nEffectId);
    // Starts, after its delay, what a slot asks for; removes slots whose time is up.
    void UpdateEffectSlots(DWORD dwNow);
    // After a rebuild: starts the slots' effects again with what is left of their time.
    void ReapplyEffectSlots(DWORD dwNow);
    // Records a pool handle at an attachment point (the riding model's table with bOnMount); at a
    // full row the first handle that is not a weapon glow is stopped and replaced. Returns the entry,
    // or -1 when nothing was recorded.
    int AttachEffectHandle(int nPoint, int16_t sHandle, int bOnMount);
    // The slot holding the id, or -1 (also for ids above 2559 and while the model is missing or
    // loading).
    int FindEffect(int nEffectId) const;
    // Clears the glow handles, the slots and the buffs, and stops every effect of both tables.
    void ResetEffects();
    // Clears the slots and stops every effect of both tables.
    void ClearEffectTable();
    // The first equipment set worn completely (rows 2..9): its result value minus 1, or -1.
    int FindCompleteSet() const;
    // Stops the set-effect handles; a set of 0 or more starts its weapon effects from the set-effect
    // table.
    void ApplySetEffects(int nSet);
    // Starts one part of a definition: on the body at nBodyPoint when nMountPoint is 24, on the
    // riding model at nMountPoint when nBodyPoint is 24. The priority flag raises the pool priority
    // by 3. pTarget: the character a contain part aims its tails at, or a skin part follows. 1, or 0
    // when the part could not be placed or started.
    // pPlace: a world position the part starts at and keeps, whatever its attachment point.
    int StartEffectPart(int nEffectId, int nPart, int nPartIndex, int nBodyPoint, int nMountPoint,
                        int bPriority = 0, float fScale = 1.0f, float fOffsetScale = 1.0f,
                        JHuman* pTarget = nullptr, const D3DXVECTOR3* pPlace = nullptr);
    int StartContainPart(int nPartIndex, int nBodyPoint, int nMountPoint, int bPriority = 0,
                         float fScale = 1.0f, float fOffsetScale = 1.0f, JHuman* pTarget = nullptr);
    int StartParticlePart(int nPartIndex, int nBodyPoint, int nMountPoint, int bPriority = 0,
                          float fScale = 1.0f, float fOffsetScale = 1.0f);
    // A weapon glow or set mesh effect of mesh record nRecord on weapon point 16..18 or 20..22,
    // marked as an item glow and recorded at the point. The handle, or -1.
    int16_t StartWeaponMeshEffect(int nRecord, int nPoint, uint32_t dwColour, float fScale);
    // Moves the attached effects to their points (while drawing); point 19 only with bKeepGround.
    void UpdateEffectPositions(int bWater, int bKeepGround);
    // Places the effect of one handle-table entry at its point; a finished effect frees the entry.
    void PlaceAttachedEffect(int nPoint, int16_t* pEntry, int nSkinType, int bOnMount, int bWater);
    // Stops the party mark; a mark of 0 or more starts billboard 101 + mark over the head.
    void SetPartyMarkEffect(int nMark);
    // The point `fLength` along the weapon of hand 0 (right) or 1 (left); zero without a finished
    // model or for another hand.
    D3DXVECTOR3* GetWeaponOffset(D3DXVECTOR3* pOut, int nHand, float fLength) const;
    // The mount's record while riding; null otherwise.
    const MountRecord* RiddenMount() const;

    // ---- Appearance and attached effects (jhuman_appearance.cpp) ----
    // Takes a slot for a definition (the running slot of the id, a free one, or the slot given by
    // the per-frame update for a delayed start) and starts its parts, with the monster scales of
    // the scale mode. A delay starts nothing now; register-only refreshes a running slot's time.
    // A ground point (fPlaceX, fPlaceZ) other than (0, 0) starts the parts there, on the ground,
    // and they stay there (a goal marker); pTarget is the character a part aims at or follows;
    // bPriority raises the parts' pool priority.
    virtual void AddEffect(int nEffectId, int nDuration = 0, int nDelay = 0, float fPlaceX = 0,
                           float fPlaceZ = 0, JHuman* pTarget = nullptr, int bRegisterOnly = 0,
                           float fScale = 1.0f, HumanEffectSlot* pSlot = nullptr, int bPriority = 0,
                           int nScaleMode = 0);
    // Stops the running objects of one part of a definition found in the part's rows of both
    // handle tables (and any object of the pool still owned by this character); 0 once the part
    // number is past the definition's parts.
    virtual int StopEffectPart(int nEffectId, int nPart);
    // Starts every part of a definition at its points with the scale mode's monster scales.
    void StartDefinitionParts(int nEffectId, float fScale, int nScaleMode = 0,
                              const HumanEffectPlace& place = {}, JHuman* pTarget = nullptr,
                              int bPriority = 0);
    // The part scale, offset scale and particle scale of a definition for this character.
    void EffectScales(int nEffectId, float fScale, int nScaleMode, float* pScale, float* pOffsetScale,
                      float* pThirdScale) const;
    virtual void PlayMotionSound(int nMotion, float fVolume);
    // Stops one pool effect (a contain effect with its children).
    virtual void StopPoolEffect(int16_t sHandle);
    virtual void SetScale(float fScale);
    // The appearance parts an equipment row (0..6) shows; the caller rebuilds the model.
    void SetEquipPart(int nRow, int nItemId);
    // The swing trails' lengths for a model class and the right-hand item.
    void SetSwingTrailLengths(int nClass);
    // A swing trail's length over its base length; 0 without that trail.
    float TrailFactor(int nTrail) const;
    void SetLabelText(const char* szText, uint32_t dwColour);
    // Title 0 (or one outside the title table) empties the title label.
    void SetTitleText(int nTitle, int nGrade);
    void SetBaseNameColour(uint32_t dwColour);
    // Applies the set effect of a completely worn set (not during an event phase). Returns 1.
    int UpdateSetItemEffect();
    // 1 restarts, 0 only removes.
    virtual void ReapplyBuffEffects(int bRestart);
    virtual void ReapplyWeaponEffects(int bRestart);
    // Re-adds weapon effect nWhich (0 or 1) and removes the other.
    void SwitchWeaponEffect(int nWhich);
    // Shows (1) or hides (0) the weapon glow and set effects.
    virtual void ShowEquipmentEffects(int bShow);
    // Lets a definition run out: its slot is cleared, composites finish, endless parts get 100 ms.
    // 0 for an id outside 1..2559 or without an effect manager.
    virtual int ExpireEffect(int nEffectId);
    // Removes a character that left: its scene references, its looping sound, its slot.
    virtual void RemoveFromScene();
    virtual void Turn(float /*fHeading*/) {}
    // Draws the character into a model preview's target.
    virtual void RenderPreview() {}
    // The frame of key frame `nSlot` of the current motion in the skin type's animation table.
    virtual int GetMotionKeyFrame(int /*nSlot*/) const { return 0; }
    // Starts a move to (x, z) with a move kind, a speed (0 walks) and flags.
    virtual void MoveTo(float x, float z, int nMoveKind, int nSpeed, int nFlags);
    // The facing the character turns to (radians), the shorter way round.
    virtual void SetTargetAngle(float fAngle);
    // Refreshes the model's pose now (1) before a pick reads it. Seam of the model work.
    virtual void UpdateAnimation(int /*bFlag*/) {}

    // The position on the ground plane, relative to the vehicle the character stands on.
    void GetPosition(float* pX, float* pZ) const;
    // Stores (x, z) relative to the vehicle of the character's key in m_fRideX/Z: relative to its
    // start position with bFromStart, else to where it is now. Nothing without a key. Returns 1.
    int SetPositionOnVehicle(float x, float z, int bFromStart);

    // ---- What the character container and its overlays ask of a character ----
    // The colour of the name state: 3 0xFFFF8888, 4 0xFF000000, 1 and 2 0xFFAA8866, else white.
    uint32_t GetNameColor() const;
    // 1 when the own character may attack this one.
    virtual int IsHostile();
    virtual void SetRelationFlag(int nValue);
    virtual void SetHitPoints(int nHP, int nMaxHP);
    // Observer mode: teams 1 and 2 take their bar colours and a white name.
    virtual void SetTeamColour();
    // Clears (0) the blocked bit of the 16 x 16 cells around the character in the attribute grid.
    // Marking (1) takes the footprint's pattern, which no table of the client holds yet: nothing.
    void StampFootprint(int bMark);
    // The weapon swing trails of the model, drawn after the characters.
    void RenderSwingTrails();
    // Turns the model's swing trails on for the swinging motions and off for the others; bForce
    // takes the motion's swing windows again.
    void UpdateSwingTrails(int nMotion, int bForce);
    // The character's slot in the current scene's character array, or -1.
    int ArrayIndex() const;
    // The model height effects and the attached model are placed by: the body item's height
    // override (tenths), else 2.0.
    float BodyHeight() const;

    // ---- Labels, status and relations (jhuman_labels.cpp) ----
    // Underscores become spaces; null gives an empty name. The label is at least 110 wide.
    void SetName(const char* szName, uint32_t dwColour, int nNpcIndex);
    void SetGuildIndex(int nIndex);
    void SetChatBalloon(const char* szText);
    void SetManaPoints(int nMP, int nMaxMP);
    void SetHostileMark(int nValue);
    // The per-frame battle colours and side texts; 0 without a scene.
    int UpdateNameColor();
    // 1 when the own character may select this one.
    int IsTargetable();
    // Sends 0x3029 for one of the own character's active buffs; 1 when sent.
    int SendActiveBuffMessage(int nBuffId);
    // The name label's width for a text of this many pixels: 110 below 110, else the width + 8.
    static int NameLabelWidth(int nTextWidth);
    // hp x nFull / max in 64 bits; 0 for a maximum of 0 or less.
    static int ScaledPoints(int nHP, int nMax, int nFull);
    // 0 none, 1 for faction values 1..1000, 2 for 1001..2000.
    static int SideOf(int nFaction);
    // The death animation's length (frames x frame time x time factor), 1000 ms without one.
    DWORD DeathAnimationLength() const;

    // ---- Pending hits (jhuman_hits.cpp) ----
    // Applies every pending hit record whose landing frame has come, in index order.
    void ApplyPendingHits(DWORD dwNow);
    // The floating text of one record: the damage, or a letter for misses, blocks and immunity.
    void ShowHitText(int nRecord, uint8_t byFlags, int nDamage);
    // Starts a hit effect on the character; pPos is the hit record's direction toward the attacker.
    virtual void StartHitEffect(int nEffectId, const float* pPos);
    // 1 when a buff hides the effects started on this character (never for the own character).
    virtual int HasBuffAbility241();
    // The war costume's item ids of rows 2..7 for a body item's costume code and a side; null when
    // none. Seam until the war costume table is read.
    virtual const int16_t* WarCostumeItems(int /*nCostumeCode*/, int /*nSide*/) { return nullptr; }

    // ---- Movement and the per-frame update (jhuman_update.cpp) ----
    void SetPositionNow(float x, float z);
    // Stores the placed position and moves the models there. Seam of the vehicle work for the deck.
    void SetPositionEx(float x, float fHeight, float z);
    void UpdateTurn(DWORD dwNow);
    void UpdateLighting(DWORD dwNow);
    void UpdateHeadLook(DWORD dwNow);
    // Marks (1) or clears the blocking pattern. Seam until the cell grid is reachable.
    void SetBlockingPattern(int bOn) { StampFootprint(bOn); }

    // ---- Footsteps, water and passengers (jhuman_footsteps.cpp) ----
    // The animated water the character stands in (a surface above its feet), or null; its height
    // becomes g_fWaterHeight. None while the scene shifts its zone window.
    JWater2* FindWaterSurface();
    // The step sounds and effects of the frame: water splashes, the step frames of walking,
    // running and riding.
    void UpdateFootsteps(DWORD dwNow);
    // Links the character at array index nIndex as this one's passenger; an index outside the
    // array unlinks the current one.
    void SetPassenger(int nIndex);
    // Water steps of monsters follow their table's footstep scale (at least 0.5); Prans 0.7.
    float FootstepScale() const;
    // The footstep ground class (0..3, 2 where unknown) under (x, z) and the ground kind there.
    int GroundClassAt(float x, float z, int* pKind) const;

    // ---- Picking, labels on screen, detail and drawing (jhuman_draw.cpp) ----
    void UpdateDetailLevel();
    // 1 when it handled a rider.
    int UpdateRiderDetailLevel();
    void PlaceShadow(float x, float z, JGround* pGround);
    // The label layout from the screen point of the character's first visible box point.
    void PlaceLabels(float sx, float sy);
    // The model's height and radius for the screen test, the pick and the labels.
    float ModelHeight() const;
    float ModelRadius() const;
    // Draws the shadow after the models (jhuman_shadow.cpp): the rendered silhouette near the
    // camera (bProjected 1), else the plain shadow.
    virtual void DrawShadow(int bProjected);
    // The shadow's size, projection and grid divisions from the shadow base size.
    void ConfigureShadow(float fBaseSize);
    // A character drawn as the static mesh of object type nType (jhuman_static_mesh.cpp): the
    // mesh's variant and scale, then by type a distance fade (plants), alpha-test 153 (trees) or
    // RenderObjectFaded. 1 when drawn.
    int RenderStaticMesh(JMesh* pMesh, int nType);
    // Draws the mesh at the character fading in and out by the view distance of its type (bLarge:
    // the longer one of the low-detail meshes). 1 when drawn.
    int RenderObjectFaded(JMesh* pMesh, int nType, int bLarge);
    // The riding model's height for the effects at points 13 and 14 of the mount table.
    float RidingHeight() const;

    // Set by the per-frame update for the drawing and the labels.
    // The chat balloon's size, and whether it has two lines.
    int16_t m_sBalloonWidth = 0;
    int16_t m_sBalloonHeight = 0;
    uint8_t m_bBalloonTwoLines = 0;
    // The war costume was applied in battle mode 4.
    uint8_t m_bWarDress = 0;
    // A delayed model rebuild was asked for at this time (0 none).
    DWORD m_dwRebuildTime = 0;
    // The ground under the start and the target of the move.
    float m_fMoveStartGround = 0;
    float m_fMoveTargetGround = 0;
    // Where the head looks (toward the camera's eye).
    float m_vLookPoint[3] = {};
    // Set once the model's detail and lighting were applied: the alpha the body draws with.
    float m_fAlpha = 1.0f;
    // The squared distance to the camera's eye.
    float m_fEyeDistSq = 0;
    // The position relative to the vehicle the character stands on (SetPositionOnVehicle).
    float m_fRideX = 0;
    float m_fRideZ = 0;
    // 0 full, 1 near, 2 far.
    int8_t m_cDetail = 0;
    // The motion a landing hit plays (29 and 30 knock-downs, 33..38 special reactions) and the speed
    // of the move it makes (the knock value of an action result, up to 255 x 50).
    int16_t m_sHitReaction = 0;
    int32_t m_nKnockValue = 0;
    // The hit effect ids already started this frame (one per distinct id).
    int16_t m_sFrameHitEffects[kHumanHitRecords] = {};

    // ---- Fields, in declaration order ----
    int16_t m_sReserved0 = 0;
    int16_t m_sReserved1 = -1;
    int32_t m_nReserved2 = 0;
    float m_fWeaponLengthCopy[2] = {};
    // Removal fade of a dead monster.
    DWORD m_dwRemoveFadeDuration = 0;
    DWORD m_dwRemoveFadeStart = 0;
    DWORD m_dwMoveStartTime = 0;
    // The moment the death motion ends.
    DWORD m_dwDeathTime = 0;
    DWORD m_dwHeightEaseStart = 0;
    // Fade-in over 1000 ms from here.
    DWORD m_dwSpawnTime = 0;
    float m_fServerX = -1.0f;
    float m_fServerZ = -1.0f;
    float m_fSpare5[2] = {-1.0f, -1.0f};
    // The point directional moves and turning face.
    float m_fAimX = -1.0f;
    float m_fAimZ = -1.0f;
    uint8_t m_bDeadFade = 0;
    uint8_t m_bRemoveOnArrival = 0;
    uint8_t m_bShadowAboveGround = 0;
    uint8_t m_byRelation = 0;
    // A server-given state; 3 and 5 shift the labels, 2638 is special.
    int16_t m_sModeCode = 0;
    // 0 none, 1..1000 side one, 1001..2000 side two.
    int16_t m_sFaction = 0;
    // ---- prompts ----
    // What the character is busy with (negative: free); a timed prompt asks only a free one.
    int32_t m_nInteraction = -1;
    uint8_t m_byStance = 0;
    uint8_t m_byPathSegment = 0;
    uint8_t m_byRightRefine = 0;
    uint8_t m_byLeftRefine = 0;
    // Set while the model is being rebuilt; drawing skips a busy character.
    std::atomic<uint8_t> m_bBusy{0};
    int16_t m_sPartyMarkEffect = kNoHandle;
    // Weapon glow handles: four for the right hand, then four for the left.
    int16_t m_sWeaponGlow[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    float m_fPathStartX = 0;
    float m_fPathStartZ = 0;
    float m_fPathTargetX = 0;
    float m_fPathTargetZ = 0;
    // 0.8 x the bounding radius of the first and second weapon static meshes.
    float m_fTrailLength[2] = {};
    float m_fGroundHeight = 0;
    float m_fHeightTarget = 0;
    float m_fHeightFrom = 0;
    // Jumps and hops.
    float m_fHeightOffset = 0;
    float m_fTargetAngle = 0;
    float m_fLastPlacedX = -1000.0f;
    float m_fLastPlacedHeight = -1000.0f;
    float m_fLastPlacedZ = -1000.0f;
    float m_fPrevStartX = -1000.0f;
    float m_fPrevStartZ = -1000.0f;
    float m_vAimPoint[3] = {};
    int16_t m_sAimEffect = kNoHandle;
    uint8_t m_bShadowPass = 0;
    int16_t m_sSpare15 = 0;
    // 1000 ms after it is set the character is hidden.
    DWORD m_dwHideTime = 0;
    int32_t m_nValue15 = 0;
    DWORD m_dwHopStart = 0;
    DWORD m_dwTurnStartTime = 0;
    float m_fTurnStartAngle = 0;
    float m_fMoveDuration = 1000.0f;
    int16_t m_sAttackSpeed = 10;
    // 0 ordinary; 1 unscaled effects and step sounds only; 21 seated; 23, 24 boats and vehicles.
    uint8_t m_byMoveMode = 0;
    uint8_t m_byFlags16[2] = {};
    uint8_t m_bPicked = 0;
    uint8_t m_bPendingLoop = 0;
    int16_t m_sSkinType = kFreeSkinType;
    // The variant row (0..19) of the animation table.
    int8_t m_cVariant = 0;
    uint8_t m_bArmed = 0;
    int32_t m_nMotion = 0;
    int32_t m_nPrevMotion = 0;
    // -1 none.
    int8_t m_cPendingMotion = -1;
    uint8_t m_byHeadLook = 0;
    uint8_t m_bFirstBuild = 1;
    uint8_t m_bBuiltOnce = 0;
    uint8_t m_byValue19 = 0;
    uint8_t m_bLargePartyMark = 0;
    // While set most motions play as motion 35.
    uint8_t m_bTransformed = 0;
    // Above 8 the character may be attacked.
    uint8_t m_byCrime = 0;
    uint8_t m_bBigView = 0;
    // Pending hit records.
    uint8_t m_byHitFlags[kHumanHitRecords] = {};
    uint8_t m_byHitFlags2[kHumanHitRecords] = {};
    int32_t m_nHitNumber[kHumanHitRecords] = {};
    int32_t m_nHitDamage[kHumanHitRecords] = {};
    DWORD m_dwHitTime[kHumanHitRecords] = {};
    int16_t m_sHitFrame[kHumanHitRecords] = {};
    float m_vHitPos[kHumanHitRecords][3] = {};
    int16_t m_sHitSkill[kHumanHitRecords] = {};
    // The server has shown the character; drawing needs it.
    std::atomic<uint8_t> m_bShown{1};
    // Low byte hit kind, third byte sound set, high byte attacker class.
    uint32_t m_dwHitKinds[kHumanHitRecords] = {};
    int16_t m_sHitEffect[kHumanHitRecords] = {};
    DWORD m_dwTimedEffect[4] = {};
    uint8_t m_byTimedSpare[16] = {};
    uint8_t m_bHidden = 0;
    DWORD m_dwBalloonTime = 0;
    DWORD m_dwFootstepTime = 0;
    // Moves and motions stamp it; idles and the 5000 ms rule read it.
    DWORD m_dwLastActionTime = 0;
    DWORD m_dwHitPauseTime = 0;
    uint8_t m_bFirstFrame = 0;
    // kModelReady, kModelQueued or kModelLoaded; the loader thread and the main thread hand the
    // model over through it.
    std::atomic<uint8_t> m_cLoadState{kModelReady};
    uint8_t m_byLoadState2 = 0;
    // The mount's skin type, -1 none.
    int16_t m_sSecondSkinType = -1;
    // NPC table row, 0 for players.
    int16_t m_sNpcIndex = 0;
    // NPC flags; bit 0x4 holds the keyboard steering longer after a talk request.
    uint8_t m_byNpcFlags = 0;
    // The skill in use, 0 none.
    int16_t m_sSkill = 0;
    int16_t m_sMountIndex = -1;
    uint8_t m_bMountPending = 0;
    // Bit 0 locks the motion, bit 1 excludes the character from picking.
    uint8_t m_byControl = 0;
    uint8_t m_bPulse = 0;
    // Hand kinds (kLeftHand, kRightHand): 0 none, 1 one-handed, 2 two-handed, 3 a further kind.
    uint8_t m_cWeaponAxis[2] = {};
    // Set while a skill whose attached parts move shows the two-handed weapon of its caster.
    uint8_t m_bSkillWeaponShown = 0;
    uint8_t m_bPartyMember = 0;
    uint8_t m_byAllegiance = 0;
    int16_t m_sDeathEffect = 0;
    int16_t m_sShadowIndex = -1;
    float m_fTargetDistSq = 0;
    int16_t m_sGuildMark = 0;
    int16_t m_sGroup2 = 0;
    uint8_t m_byBlocking = 0;
    uint8_t m_byHostileMark = 0;
    uint8_t m_byNameState = 0;
    int32_t m_nHPCopy = 100;
    int32_t m_nHP = 100;
    int32_t m_nHPMax = 100;
    int32_t m_nMP = 100;
    int32_t m_nMPMax = 100;
    // The part, texture and colour choices the body is built from.
    SkinAppearance m_PartRecord{};
    // A character drawn as a static mesh.
    int16_t m_sStaticMeshType = 0;
    int16_t m_EffectHandles[kHumanEffectPoints][kHumanEffectHandles];
    int16_t m_SecondEffectHandles[kHumanEffectPoints][kHumanSecondEffectHandles];
    int16_t m_sEquip[kEquipRows] = {};
    // Array indices of the character carrying this one and of this one's passenger; -1 none.
    int16_t m_sCarrierIndex = -1;
    int16_t m_sPassengerIndex = -1;
    HumanEffectSlot m_EffectSlots[kHumanEffectSlots] = {};
    // Beside each slot: where its effect was placed, so a delayed start and a restart after a
    // rebuild put it there again.
    HumanEffectPlace m_EffectPlaces[kHumanEffectSlots] = {};
    int16_t m_Buffs[kHumanBuffs] = {};
    // Body shape: the ease start, the current and the target scales (four parts, then overall).
    DWORD m_dwShapeStart = 0;
    float m_fPartScale[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_fShapeScale = 1.0f;
    float m_fTargetPartScale[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_fTargetShapeScale = 1.0f;
    // The first byte's neutral value is 7; 0x77 there would draw the body at 12.2 times its size.
    uint8_t m_byShape[3] = {7, 0x77, 0x77};
    uint8_t m_byTint = 0x77;
    int32_t m_nValue34 = 0;
    // Locks motions while the model's lock byte is set.
    uint8_t m_bModelMotionLock = 0;
    // 0 reads as white.
    uint32_t m_dwNameColour = 0;
    int32_t m_nFlag34 = 0;
    SText m_NameLabel;
    int32_t m_nValue35 = 0;
    SText m_GuildLabel;
    SText m_TitleLabel;
    SText m_BalloonLines[2];
    UISprite m_RadarMark;
    UISprite m_HpBar;
    UISprite m_GuildMarkSprite;
    UISprite m_RedMark;
    UISprite m_NationMark;
    UISprite m_OwnerMark;
    int16_t m_sLabelWidth = 110;
    // The attached model's float offsets (x, height, z).
    float m_vAttachedOffset[3] = {};
    JSkinMesh* m_pSkinModel = nullptr;
    JSkinMesh* m_pAttachedModel = nullptr;
    JSkinMesh* m_pSecondModel = nullptr;
    JSkinMesh* m_pExtraModel = nullptr;
    int16_t m_sLoopSound = -1;
    uint8_t m_bStep = 0;
    // The key of the vehicle the character stands on; 0 none.
    int8_t m_cVehicleKey = 0;
    int16_t m_sSetEffects[3][8];
    uint8_t m_bySetEffectPoint[3][8] = {};
    int16_t m_sSeatEffect[2] = {};
    int16_t m_sAppearanceItem = 0;
    uint8_t m_bDeathNotice = 0;
    int16_t m_sValue39 = -1;
    uint8_t m_byValue39 = 0;
    // Refuses motions 26..28 while set.
    uint8_t m_bHitMotionLock = 0;
    // Set from outside; freed with the character.
    JSkinMesh* m_pFifthModel = nullptr;
    int16_t m_sEmotionRow = 0;
    int8_t m_cEmotionColumn = 0;
    uint8_t m_bySeatState = 0;
    int16_t m_sSceneNotice = 0;

    // ---- What the character container and its overlays read ----
    // Battle or event team, 0 none.
    int16_t m_sTeam = 0;
    // 0 none.
    uint8_t m_cNation = 0;
    uint8_t m_cRedMarkFlag = 0;
    uint8_t m_cEventMarkFlag = 0;
    uint8_t m_bForceHpBar = 0;
    // Level of a monster or NPC.
    uint8_t m_cLevel = 0;
    // Entity kind from the spawn message.
    uint8_t m_cKind = 0;
    // Set each frame by the overlay pass.
    uint8_t m_bHpBarShown = 0;

    // ---- What the spawn and removal messages keep with the character ----
    // The mob number of a monster's or NPC's name (0 for players and Prans).
    int16_t m_sMobNumber = 0;
    // The owner of an owned creature (0 none) and the type byte the hunting's target modes ask for.
    int16_t m_sOwner = 0;
    uint8_t m_byType = 0;
    // The item that stands in for body slot 2 when the character's item sets are matched; 0 none.
    int16_t m_sSetItem = 0;
    // Taken away by the server while still fading out; the next spawn clears the slot first.
    uint8_t m_bRemoved = 0;
    // Set by the spawn that took a free slot for the character.
    uint8_t m_bNewObject = 0;
    // The object that may take the camera (kind 1 with item 359 in body slot 0).
    uint8_t m_bSpecialObject = 0;
    // When the character was spawned for the loader thread to build; 0 once it shows at once.
    DWORD m_dwDelayedSpawnTime = 0;
    // The weapon aura pair (effect ids, 0 none) and its level.
    int16_t m_sAura[2] = {};
    uint8_t m_byAuraLevel = 0;
    // The cell attribute kind 1..63 the character stands for; 0 none.
    uint8_t m_byCellKind = 0;
    uint8_t m_bySecondFlags = 0;
    // The band (0..4) that colours the name, from the band count.
    uint8_t m_byBand = 0;
    // The party mark's kind and colour.
    uint8_t m_byMarkKind = 0;
    uint32_t m_dwMarkColour = 0;
    int16_t m_sTitleIndex = 0;
    uint8_t m_byTitleText[2] = {};
    // The stance to take once the model is built; -1 none.
    int8_t m_cPendingStance = -1;
    // Values the server keeps with the character; the client only holds them.
    uint16_t m_wSpawnValue66 = 0;
    int16_t m_sSpawnValue84 = 0;
    uint16_t m_wPlayerValue490 = 0;
    uint16_t m_wObjectValue490 = 0;
    uint8_t m_bySpawnValue501 = 0;
    // The name plate's fixed mark (254) and nation - 1.
    uint8_t m_byNamePlateMark = 0;
    int8_t m_cNamePlateNation = 0;
    // The battle member value of an arena battle.
    int32_t m_nBattleMemberValue = 0;
    // The two display values of message 0x1027; bits 0 and 1 of the second choose the travelling
    // effect the character's attacks start.
    uint16_t m_wDisplayValue = 0;
    uint8_t m_byAttackFlags = 0;
    // The fixed arena point the character stands on (-1 none), its value, and until when it lies
    // still there.
    int8_t m_cArenaPoint = -1;
    int32_t m_nArenaValue = 0;
    DWORD m_dwStillUntil = 0;

    // ---- What action results leave on a character ----
    // Who hit it last, where its attacker stood pushed to, and the special reaction (motion 29 on a
    // hit without hit points) with when it came.
    uint16_t m_wLastAttackerId = 0;
    float m_fAttackerPoint[2] = {};
    uint8_t m_bSpecialReaction = 0;
    DWORD m_dwSpecialReactionTime = 0;

    // ---- What the cut-scene steps read and raise ----
    float m_fHeading[3] = {};
    uint8_t m_byEventState = 0;
    // Null while the character has no animation.
    const JHumanAnimation* m_pAnimation = nullptr;
    uint8_t m_bNotAnimating = 0;
    uint8_t m_bEventActive = 0;
    // The animation speed of the model (the movement speed, at most 20 while walking).
    uint8_t m_byAnimSpeed = 0;
    // The flag byte SetMotion keeps in the character's skinned model.
    uint8_t m_byMotionFlag = 0;
    // With the class it selects the character's rows of the motion table.
    uint8_t m_byMotionSet = 0;
    // The facing angle (radians).
    float m_fFacing = 0;
    // The server's party effect mark, the class value that picks the class skill, and the gauge
    // game's target point, its running effect and the looping sound's emitter (-1 none).
    uint8_t m_byPartyEffect = 0;
    int16_t m_sClassValue = 0;
    float m_fGaugeTarget[3] = {};
    uint8_t m_bGaugeEffect = 0;
    int32_t m_nGaugeSound = -1;
    // A body change (a value above 0 with a table index other than -1) widens the view.
    int16_t m_sBodyChange = 0;
    int16_t m_sBodyChangeIndex = -1;
    // Movement speed: 20 walking, 40 in the login and selection scenes.
    int8_t m_cMoveSpeed = 20;
    // The walking speed as the divisor of move durations: the speed's byte.
    uint8_t WalkSpeed() const { return static_cast<uint8_t>(m_cMoveSpeed); }

    // ---- Appearance ----
    // The title label's title (0 none) and grade.
    int16_t m_sTitle = 0;
    int8_t m_cTitleGrade = 0;
    // The two weapon effect ids; state 1 uses the switch, 2 switched.
    int16_t m_sWeaponEffect[2] = {};
    uint8_t m_cWeaponEffectState = 0;
    // The entity flag byte of the last flags message.
    uint8_t m_cEntityFlags = 0;
    // A monster or mount whose motion sounds loop.
    uint8_t m_bLoopMotionSound = 0;
    // The character's size, passed as the effect scale.
    float m_fSizeScale = 1.0f;
    // ---- guild ----
    // Set while the character leads its guild (the own character's, by the guild member list).
    uint8_t m_bGuildMaster = 0;

    // The own character's boat motion in move mode 24 and the time of its last motion change.
    int8_t m_cBoatMotion = -1;
    DWORD m_dwMotionChangeTime = 0;

    // ---- What the in-game input and keyboard steering read and write ----
    // Non-zero while buffs hold the character (no movement from keys).
    uint8_t m_byDisabled = 0;
    // Set by buff abilities 219 and 235: the model stands still.
    uint8_t m_bFrozen = 0;
    // The model is steered by the movement keys; the body and the mount lean into side-steps.
    uint8_t m_bKeySteered = 0;
    float m_fLean = 0;
    float m_fMountLean = 0;

    // ---- character flag bits and observer mode ----
    // The display bytes the server's flag bits set: a flag, a value and a second byte.
    uint8_t m_byDisplayFlag = 0;
    uint8_t m_byDisplayValue = 0;
    uint8_t m_byDisplayByte2 = 0;
    // While set the spawn flags leave the nation effect as it is.
    uint8_t m_bKeepNationEffect = 0;
    // Observer mode: the watching value, the skin type it replaced (-1 none) and the attached model
    // it took off (owned here until it is put back).
    uint8_t m_byObserver = 0;
    int16_t m_sSavedSkinType = -1;
    JSkinMesh* m_pSavedAttachedModel = nullptr;

private:
    // The point a part goes to (an unarmed skin 51's points 7 and 6 remapped to 13 and 14) and
    // whether on the riding model; false when the pair names no place or the model is not there.
    bool ResolvePartPlace(int nBodyPoint, int nMountPoint, int* pPoint, bool* pOnMount) const;
    // What the part starters share: a pool entry of the letter's group placed at the point, started
    // and recorded. 1, or 0 when nothing started.
    int StartPartAt(char cLetter, int nPartIndex, int nBodyPoint, int nMountPoint, int bPriority,
                    float fScale, float fOffsetScale, JHuman* pTarget, int32_t* pHandle = nullptr,
                    const D3DXVECTOR3* pPlace = nullptr);
    // A particle or contain effect of a set on a weapon point with the set's value (a particle
    // count, a contain colour); the handle, or -1.
    int16_t StartSetPart(char cLetter, int nRecord, int nPoint, uint32_t dwValue);
    // The matrix and position of an attachment point on the body or the riding model of skin
    // type nSkinType; bWater puts points 15 and 19 on the water surface.
    void PointFrame(int nPoint, bool bOnMount, int nSkinType, int bWater, D3DXMATRIX* pMatrix,
                    D3DXVECTOR3* pPosition) const;
    // The skin type to build: for -2 the row 0 item's model index minus 1, else the skin type; never
    // negative.
    int SkinTypeToBuild() const;
    // The body's time factor: 16 for skin type 22, 8 otherwise.
    static int8_t TimeFactor(int nSkinType) { return nSkinType == 22 ? 16 : 8; }
    void ApplyWeaponRenderFlags();
    void SetSpawnTime(DWORD dwNow, int bFirstBuild);
    void TakeOffMount(int nMode);
    // The mount record's scale of a rider of classes 0..5; 1.0 otherwise.
    float RiderScale() const;
    // The hand kinds an item gives (left in the low byte, right in the high byte).
    int HandKinds(const ItemRecord& item) const;
    // Stops the handles' effects and empties them; with bKeepTails trailing ribbons run on.
    void StopHandles(int16_t* pHandles, int nCount, bool bKeepTails = false);
    // The animation table entry of (skin type, variant, motion); null outside the table.
    const struct AniTableEntry* AnimationEntry(int nSkinType, int nVariant, int nMotion) const;
    // The frame count of the playing animation (the mount's while riding); at least 1.
    int PlayingFrames() const;
    // Milliseconds into the playing animation, and one frame's length.
    DWORD AnimationElapsed(DWORD dwNow) const;
    DWORD FrameLengthMs() const;
    void PlayIdle(int nMotion);
    // The monster-effect record of a character whose NPC row is 1..4095; null otherwise.
    const MobEffectRecord* MonsterEffects() const;
    // Calls fn for every handle of the part's rows (the body's and the mount's) whose pool object
    // is of the part's kind and record; the row is the body's attachment point, -1 on the mount.
    void ForEachPartHandle(int nEffectId, int nPart, const std::function<void(int16_t&, JEffect&, int)>& fn);
    // The effect scale of buffs and weapon effects: 1.0 for ordinary characters, else the size.
    float EffectScaleValue() const;
};

// Globals other parts of the client set.
// Plays motion 0 at once when an idle cycle ends.
extern int g_bQuickIdle;
// Milliseconds an attack ends early.
extern int g_nAttackEarlyEnd;
// The siege-zone flags and the character-selection scene mode.
extern int g_bSiegeZone;
extern int g_bSiegeZone2;
extern int g_bSelectSceneMode;
// Keeps characters shown while their models load.
extern int g_bShowAll;
// The configurable stance effect id.
extern int g_nStanceEffect;
// The height of the water surface the character stands in, for effects placed on it.
extern float g_fWaterHeight;
// Set, all three, when the loader finishes a model; each has one reader, which clears it: the
// renderer, the battle side marks and the battle rosters.
extern std::atomic<int> g_bModelsChanged[3];
inline constexpr int kModelsChangedRenderer = 0;
inline constexpr int kModelsChangedBattleTeams = 1;
inline constexpr int kModelsChangedBattleRosters = 2;

// ---- Globals the labels, the update and the drawing read (set by the options and the frame) ----
// Names as "%s-%d" with the id.
extern int g_bNumberedNames;
// The move easing option (1 at start).
extern int g_bMoveEasing;
// 0 eases the height to the ground; 1 takes it at once.
extern int g_nGroundMode;
extern int g_bDarkMode;
extern int g_bSelectPreview;
extern int g_bDrawOwnCharacter;
extern int g_bDrawModels;
// 100 at start.
extern int g_nHitSound;
// 1 at start.
extern int g_bHitSpark;
// The two combat-text options.
extern int g_bCombatText;
extern int g_bCombatText2;
extern float g_fScreenScaleX;
extern float g_fScreenScaleY;
// The own faction value (0 none), and the battle, player-killing and faction-zone flags.
extern int16_t g_sOwnFaction;
extern int g_bPlayerKilling;
extern int g_bFactionZone;
// The allegiance owning each zone (0..31) on each server group (0..6); 0 none.
inline constexpr int kOwnedZones = 32;
extern int32_t g_nZoneOwner[kOwnedZones][7];
// The global pulse flag the party marks blink with while it is clear.
extern int g_bPulseBlock;
