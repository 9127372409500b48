// The scene manager as every layer sees it: the records it keeps across scenes (the own
// character's, the storage, the lists the in-game windows show, the cut-scene state) and its
// operations (the current scene, the fade panel, the forwarders, the cut-scene steps). The
// application's scene manager (frame/object_manager.h, ObjectManager) derives from it, implements
// the operations and sets g_pObjectManager.
#pragma once

#include <cstdint>
#include <vector>

#include "data/character_record.h"
#include "data/object_manager_tables.h"
#include "data/scene_manager_records.h"
#include "platform/win/win_types.h"

class JScene;
class JCamera;
class JHuman;
class SPanel;

inline constexpr int kWorldEntryBlockSize = 40;
// The storage as the server numbers it: 80 slots in four pages, the four page items (80..83) and
// the two stored Prans (84, 85); the storage list message carries all 100.
inline constexpr int kStorageSlotCount = 100;
inline constexpr int kStoragePageItemSlot = 80;
inline constexpr int kStoredPranSlot = 84;
inline constexpr int kGuildStorageSlotCount = 50;
inline constexpr int kDevirListCount = 6;
inline constexpr int kDevirListItems = 5;
inline constexpr int kPremiumListEntries = 24;

class ObjectManagerState : public ObjectManagerTables {
public:
    ObjectManagerState() = default;
    virtual ~ObjectManagerState() = default;
    ObjectManagerState(const ObjectManagerState&) = delete;
    ObjectManagerState& operator=(const ObjectManagerState&) = delete;

    virtual JCamera* GetCamera() = 0;

    // Switches to the scene of `nState` behind the fade panel; bReuse takes the scene built ahead of
    // time for that state.
    virtual void SetCurrentState(int nState, int nDrawMode, int bReuse) = 0;
    // Builds the scene of `nState` ahead of time. 1 on success or when the state names no scene;
    // 0 after a failure (the window is then closing).
    virtual int PreloadScene(int nState) = 0;
    // Makes `pScene` current and deletes the previous scene.
    virtual void SetCurrentScene(JScene* pScene) = 0;
    virtual void DiscardPreloadedScene() = 0;

    // The fade panel opaque black and large enough to cover the screen, shown.
    virtual void ShowFadePanel() = 0;

    // Forwarders to the current scene; 0 without one.
    virtual int DispatchPacket(int nType, char* pMsg) = 0;
    virtual int ForwardKeyDown(int nKey) = 0;
    virtual int ForwardMouse(int nMessage, int nKeyState, int x, int y) = 0;
    virtual int ForwardKeyUp(int nKey) = 0;
    virtual int ForwardChar(int nChar, int nKeyData) = 0;
    virtual int ForwardImeString(char* szText) = 0;
    // The input method's open status or conversion mode changed.
    virtual void OnImeNotify() = 0;

    // Block-list names: the slot holding exactly `szName`, or -1.
    int FindNameSlot(const char* szName) const;
    // Stores at most 15 characters of the name in the first free slot; the slot, or -1 when full.
    int AddNameSlot(const char* szName);
    // The first slot whose time stamp is 0, or -1.
    int FirstFreeNameSlot() const;
    void ClearEventFlag() { m_bEventObject = 0; }
    // Marks the character as a cut-scene actor and sets the event-object flag (nothing calls it).
    virtual void StartEventStepActors(JHuman* pActor) = 0;

    // Cut-scene hooks of the frame: non-zero while a camera path moves the camera, and whether the
    // running step keeps the mouse from being read.
    virtual int UpdateEventCamera(DWORD dwNow) = 0;
    virtual bool EventBlocksInput() const = 0;
    // Ends the cut-scene; bRestore puts the actor and the interface back.
    virtual void StopEventScene(int bRestore) = 0;

    // The server's play message: sequence nValue (1..10; others are ignored and give 0). Returns
    // what the first AdvanceEventScene returned.
    virtual int PlayEventScene(int nValue) = 0;
    // Runs the current step once its wait has passed: 0 without a sequence, -1 once it has
    // ended, 2 while the step's actor is not in view, 1 otherwise.
    virtual int AdvanceEventScene() = 0;
    // Per frame, by the world scene: the pending effects and the second character at their key
    // frames, the scale of a scaling step, and whether the sequence has run out.
    virtual void UpdateEventEffects() = 0;
    virtual void UpdateEventScale(DWORD dwNow) = 0;
    virtual int IsEventSceneFinished() = 0;
    // Reads camera path nPath ("UI\Event%02d.bin") around the actor at ground (x, y), height z,
    // turned to fHeading; 0 without a usable file (the step runs without a path).
    virtual int LoadEventPath(int nPath, float x, float y, float z, float fHeading) = 0;

    // The own character and its Pran. The Pran's record is the account block the game server sends
    // in character selection (both login scenes clear it), followed by the block's last word; the
    // in-game block and its two bytes come with the enter-world data.
    CharacterRecord m_CharacterRecord = {};
    PranRecord m_PranRecord = {};
    uint32_t m_dwPranRecordWord = 0;
    uint8_t m_InGameBlock[32] = {};
    uint8_t m_byInGameValues[2] = {};
    // Cleared on entering the world.
    uint8_t m_WorldEntry[kWorldEntryBlockSize] = {};
    char m_szNameSlot[kNameSlotCount][kNameSlotLength] = {};
    int32_t m_nNameSlotTime[kNameSlotCount] = {};
    // What the world scene keeps here across its own lifetime: the account name, the tracked-quest
    // block of the playing character, the war countdowns (three countdowns and the war time, in
    // seconds) and the relic store.
    char m_szAccountName[32] = {};
    uint8_t m_TrackedQuests[kTrackedQuestBytes] = {};
    // ---- stored Pran names ----
    // The names of the two stored Prans, 16 bytes each (at most 14 characters).
    char m_szStoredPranNames[2][16] = {};
    int32_t m_nWarCounts[4] = {};
    ItemInstance m_RelicStore[50] = {};
    // The Pran's hair choices: 8 rows of 3 items, item ids only.
    ItemInstance m_PranHairItems[24] = {};
    // The emote table: a chat line holding an entry's word plays the entry's motion (motion 0 none).
    struct EmoteEntry {
        int32_t nMotion;
        char szWord[320];
    };
    static_assert(sizeof(EmoteEntry) == 324);
    EmoteEntry m_Emotes[11] = {};
    // The two trade values; a trade's end and the interface construction set them to 0.
    int32_t m_nTradeValues[2] = {};
    // The repair window's list: ten item copies (id 0 empty) with the slot and container (0
    // equipment, 1 bag, 0xFF none) each came from, as the repair request sends them.
    ItemInstance m_RepairItems[10] = {};
    uint8_t m_RepairSlots[10] = {};
    uint8_t m_RepairContainers[10] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // Seam: zero until the combat code keeps the cool-downs.
    SkillCooldownDisplay m_SkillCooldowns = {};
    // The per-group cooldown values kept beside the world scene's group tables, cleared with them.
    int32_t m_nGroupCooldown[kCooldownGroupCount] = {};
    // The own character's state icon value as the server last set it.
    uint8_t m_byStateIcon = 0;
    // The service grade (0..4) the server grants the account; items asking more are not usable. The
    // byte that lets kind-301 items be used. Both stay 0 until the server sets them.
    uint8_t m_byServiceGrade = 0;
    uint8_t m_byKind301Enabled = 0;
    // The storage (see kStorageSlotCount) and the money kept there.
    ItemInstance m_Storage[kStorageSlotCount] = {};
    int64_t m_llStorageMoney = 0;
    // The guild storage's 50 items.
    ItemInstance m_GuildStorage[kGuildStorageSlotCount] = {};
    // The Devir item lists (five items each) and the premium shop list (two 32-bit values per
    // entry), as the server sends them.
    ItemInstance m_DevirItems[kDevirListCount][kDevirListItems] = {};
    // The Devir list the Devir window showed last beside the inventory.
    int32_t m_nShownDevirList = 0;
    uint32_t m_PremiumShopList[kPremiumListEntries][2] = {};
    // What the character information windows showed last, for the tooltips: the own sheet's
    // equipment and bag (with its page items), the inspected character's equipment and its Pran's
    // name and equipment.
    ItemInstance m_SheetEquip[kEquipSlotCount] = {};
    ItemInstance m_SheetBag[kBagSlotCount + kBagPageCount] = {};
    ItemInstance m_InspectedEquip[kEquipSlotCount] = {};
    char m_szInspectedPranName[16] = {};
    ItemInstance m_InspectedPranEquip[8] = {};
    // The relic work item of the relic windows.
    ItemInstance m_RelicWorkItem = {};
    // The relic windows' index, and the personal shop records the shop windows show: a header, a
    // value, the shop's block and its 40 sale records of 64 bytes. The interface construction
    // clears them.
    int32_t m_nRelicIndex = 0;
    struct PersonalShopRecords {
        uint8_t Header[16];
        int32_t nValue;
        uint8_t Block[768];
        uint8_t SaleRecords[40][64];
    };
    static_assert(sizeof(PersonalShopRecords) == 3348);
    PersonalShopRecords m_PersonalShop = {};
    // The type letter of each type byte of the items of kind 10 (the server's data; zero until
    // something fills it).
    uint8_t m_TypeLetters[256] = {};
    // The item the item request panel shows; cleared when the panel closes.
    ItemInstance m_PendingItem = {};
    // The war side of the own nation and the rates the rate and war messages bring: the war rate
    // (channel 15), the own-nation rate and the rate for foreigners.
    uint8_t m_byWarSide = 0;
    uint8_t m_byWarRate = 0;
    uint8_t m_byOwnRate = 0;
    uint8_t m_byForeignRate = 0;
    // The state byte title condition kind 3 tests (non-zero: met).
    uint8_t m_byTitleCondition3 = 0;

    // Cut-scene state.
    DWORD m_dwEventStepStart = 0;
    DWORD m_dwEventWaitUntil = 0;
    uint8_t m_byEventPathRunning = 0;
    uint8_t m_byEventPathFlag = 0;
    int16_t m_sEventKeyCount = 0;
    float* m_pEventKeys = nullptr;
    JHuman* m_pEventActor = nullptr;
    int8_t m_cEventSequence = -1;
    int8_t m_cEventStep = -1;
    uint16_t m_wEventEffect[4] = {};
    float m_fEventSavedScale = 0;
    int16_t m_sEventActorIndex = -1;
    int16_t m_sEventSecondIndex = -1;
    // 0 none, 1 waiting for the key frame, 2 found.
    uint8_t m_byEventHide = 0;
    uint8_t m_byEventSecond = 0;

    // Set when the world sent the player back to the login; the login scene tells the player once.
    int32_t m_bReturnedFromWorld = 0;

    int m_nState = 30000;
    SPanel* m_pFadePanel = nullptr;
    JCamera* m_pCamera = nullptr;
    JScene* m_pPrevScene = nullptr;
    JScene* m_pPreloadedScene = nullptr;
    int32_t m_bEventObject = 0;
    // The zone checksum table's result; 0 makes the second loading stage close the window.
    int32_t m_bZoneChecksum = 0;
    // The machine's processors, read at construction; grass is left out on a machine with one.
    int32_t m_nProcessorCount = 1;
    // Working memory that the in-game windows share: sized by the window that needs it first, kept
    // across scene switches, freed with the scene manager.
    std::vector<uint8_t> m_SharedWindowBuffer;
    // ---- crafting ----
    // The crafting window's craftable list: the item of each of its 72 entries (0 none).
    static constexpr int kCraftListCount = 72;
    ItemInstance m_CraftList[kCraftListCount] = {};
    // The materials the crafting window and the recipe window show (item ids only).
    static constexpr int kCraftMaterialSlots = 12;
    ItemInstance m_CraftMaterials[kCraftMaterialSlots] = {};
    ItemInstance m_RecipeMaterials[kCraftMaterialSlots] = {};
    // ---- quest rewards and special slots ----
    // The reward rows of the quest window (its detail area and the reward choice) and of the quest
    // scroll's preview: a quest's eight rewards as item slots, which the item tooltip reads.
    static constexpr int kQuestRewardRows = 8;
    ItemInstance m_QuestWindowRewards[kQuestRewardRows] = {};
    ItemInstance m_QuestPreviewRewards[kQuestRewardRows] = {};
    // The six special slots: skill id (0 free) and end in local seconds.
    static constexpr int kSpecialSlots = 6;
    int16_t m_sSpecialSlotSkills[kSpecialSlots] = {};
    int32_t m_nSpecialSlotEnds[kSpecialSlots] = {};

    // ---- war, vehicles, battle rooms and arenas ----
    // The premium panel's two time limits (seconds); the second buff set: six skill ids, their end
    // times (server seconds), their remaining seconds and the ids in display order; the ids whose
    // action a team battle's start sends.
    int32_t m_nTimeLimits[2] = {};
    uint16_t m_wSecondBuffIds[6] = {};
    uint32_t m_dwSecondBuffEnds[6] = {};
    int32_t m_nSecondBuffLeft[6] = {};
    uint16_t m_wSecondBuffShown[6] = {};
    int32_t m_nBattleActionIds[20] = {};
};

extern ObjectManagerState* g_pObjectManager;
// Set while a scene built ahead of time is being built and until the switch that takes it has
// initialised it; the interface pass draws nothing meanwhile.
extern int g_bSceneSwitching;
