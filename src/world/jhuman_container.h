// JHumanContainer: every character a scene shows (players, Prans, monsters, NPCs) in one fixed
// array of g_nCharacterSlots records, found by index or by a linear search on the id. It chooses
// the slot of a newly announced character (evicting one when the array is full), drives the
// per-frame update and the drawing passes, finishes the models the character-loading thread
// prepares, draws the characters' two-dimensional overlays and minimap marks, and offers the
// colour and damage operations the message handlers use.
//
// A slot is free at skin type -1 with load state 0; announced at -2 with load state 2 (the
// loading thread takes it to load state 1 and a skin type); active at skin type 0 or more with
// load state 0. The loading thread touches only announced slots, the main thread everything else.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/win/win_types.h"

class JHuman;
class JObject;

class JHumanContainer {
public:
    // Allocates g_nCharacterSlots free records; the count must not change while a container exists.
    JHumanContainer();
    // Slot 0.
    virtual ~JHumanContainer();
    JHumanContainer(const JHumanContainer&) = delete;
    JHumanContainer& operator=(const JHumanContainer&) = delete;

    // Slot 1: the per-frame update of every active character; nearest, farthest and moving count.
    virtual int FrameMove();
    // Slot 2: the main drawing pass, then the swing trails.
    virtual int Render();
    // Slot 3: the characters' near pass and swing trails.
    virtual int RenderNear();
    // Slot 4: the water reflection's pass.
    virtual int RenderLarge();
    // Slot 5: offers a message to the characters; 1 when one took it.
    virtual int MsgProc(int nType, char* pMsg);
    // Slots 6 and 7.
    virtual void ReloadMeshes();
    virtual void ReleaseMeshes();

    // Also virtual so that the frame's tests can count and stand in for them.
    // One step of the character-loading thread: the even slots, then the odd ones.
    virtual void LoadPendingHalf();
    // The same step for the second loading thread, with halves of its own (nothing starts it).
    virtual void LoadPendingOtherHalf();
    // The two-dimensional passes: the overlays before the interface layers, the radar marks right
    // after the minimap's sprite.
    virtual void RenderOverlays();
    virtual void RenderRadarMarks();
    // A mouse message offered to the clickable title labels after the interface: 1 when a left
    // click hit one (the left button's down also asks the server for the character's service).
    virtual int PickByLabel(int nMessage, int nKeyState, int x, int y);
    // The first slot, live or not, of this skin type whose right-hand item (row 6) is the key.
    virtual int FindIndexByPair(int nSkinType, int nKey);
    // The record of a slot; null outside the array.
    virtual JHuman* GetHuman(int nIndex);

    // The live slot of the character with this id, or -1 (virtual for the same reason).
    virtual int FindIndexById(int nId);
    // Look-ups over the live slots; -1 when none matches.
    int FindIndexByKey(int nKey);
    int FindIndexByNpcKey(int nNpc);
    // A slot for a new character near (x, z), the own character's position; evicts one when the
    // array is full; -1 when nothing may be evicted (virtual for the scene's entry tests).
    virtual int FindFreeSlot(float x, float z);
    // Frees a slot with the scene's bookkeeping (selection, shadow, the world's references and,
    // on the special channel, the cached spawn record: only its in-use word when bKeepSpawn).
    void Remove(int nIndex, int bKeepSpawn);
    void RemoveById(int nId, int bKeepSpawn);
    // Frees every live slot without the scene's bookkeeping.
    virtual void Clear();

    // Colour updates of the message handlers.
    void UpdateNameColours();
    void ClearRelationFlags();
    void UpdateMonsterColours();
    // The ride state of every active character standing on the vehicle of that key.
    void SetRideStateForKey(int nKey, int nState);
    void ShowEquipmentEffectsAll(int bShow);
    // Damage of every other living player in one of the scene's damage areas, or of all of them.
    void DamagePlayersInAreas(int nAmount);
    void DamageAllPlayers(int nAmount);

    int Capacity() const { return m_nCapacity; }
    // True when the object is one of this container's character records.
    bool Holds(const JObject* pObject);

    // 0 none, 1 all, 2 only the characters the overlay rules name.
    uint8_t m_cOverlayMode = 1;
    // The half (0 even, 1 odd) the last loading step visited.
    uint8_t m_byLoadHalf = 0;
    // The second loading thread's half and busy byte.
    uint8_t m_bySecondLoadHalf = 0xFF;
    uint8_t m_bySecondLoadBusy = 0xFF;
    int32_t m_nNearestIndex = 0;
    int32_t m_nFarthestIndex = 0;
    // Characters in view whose motion is 3 or 4, counted each frame.
    int32_t m_nMovingCount = 0;
    float m_fNearestDistSq = 1000000.0f;
    std::unique_ptr<JHuman[]> m_pHumans;

private:
    // Active: skin type 0 or more (load state aside). Live: skin type not -1.
    bool IsActive(int nIndex) const;
    bool IsLive(int nIndex) const;
    bool IsDrawn(const JHuman& human) const;
    // The eviction judgement of one slot: 1 returned (removed when it held a character), 0 refused.
    int TakeSlot(int nIndex);
    void ResetSlot(int nIndex);
    void LoadHalf(int nHalf);
    void RenderOverlayOf(JHuman& human, int nSceneId, uint32_t dwNow);
    void DamagePlayer(JHuman& human, int nAmount);

    int m_nCapacity = 0;
};
