// The automatic hunting of the own character: around the point where hunting began (the anchor)
// it keeps health and mana up with potions, picks monsters inside a square, attacks them from ten
// skill slots, uses five items on timers, walks back to the anchor and counts down the hunting
// time the server grants. The server decides: hunting is active exactly while its last 0x3097
// answer says so. The object also owns the window that edits the settings (auto_hunting_window.cpp).
#pragma once

#include <cstdint>

#include "navigation/auto_hunt_settings.h"
#include "platform/win/win_types.h"

class JFieldScene;
class JFieldSceneAB;
class JHuman;
class SButton;
class SControl;
class SGridBox;
class SListBox;
class SText;

inline constexpr int kHuntQuestMonsters = 50;
inline constexpr int kHuntSearchRows = 7;
inline constexpr int kHuntHelpTexts = 15;
inline constexpr int kHuntHelpTextSize = 256;

class AutoHunting {
public:
    explicit AutoHunting(JFieldSceneAB* pScene);
    virtual ~AutoHunting() = default;
    AutoHunting(const AutoHunting&) = delete;
    AutoHunting& operator=(const AutoHunting&) = delete;

    // A control of the window (24959..25461); 1 when taken.
    virtual int OnEvent(int nControlId, int nEventCode);
    // Whether hunting is active; nothing asks them.
    virtual int QueryActiveA(int nUnused);
    virtual int QueryActiveB(int nUnused);
    virtual int QueryNoneA(int nUnused1, int nUnused2);
    // The hunting state 0x3097 and the object value update 0x1014 (1); nothing else (0).
    virtual int OnPacket(int nType, char* pMsg);
    virtual int QueryActiveC(int nUnused1, int nUnused2, int nUnused3, int nUnused4);
    // One step, first in every frame of the scene.
    virtual void Update(DWORD dwTime);
    virtual int QueryNoneB(int nUnused);

    // ---- the behaviour (auto_hunting.cpp) ----
    // The server's answer to a start or stop request; only the 28-byte form counts.
    void OnStatePacket(const char* pMsg, int nSize);
    // Hunting ended; with bUseStopItem the stop item is used.
    void OnStopped(int bUseStopItem);
    // Asks the server to stop, unless dead or in no-attack mode.
    void RequestStop();
    void ReturnToAnchor(DWORD dwTime);
    // -1 when nothing was asked, else the repair check's answer (0: the repair was requested).
    int8_t AutoRepairEquipment(int nSlot);
    // Shows the two remaining times; with bAnnounce also the notices. 0 when no time is left.
    int RefreshTimes(int bAnnounce);
    // The target filter; null means the current target.
    int IsValidTarget(JHuman* pHuman);
    void AddQuestMonsterKind(int nKind, int bClear);
    // The start (1) and stop (0) requests.
    void SendAutoHuntState(int nState);

    // ---- the window and the settings file (auto_hunting_window.cpp) ----
    void Show(int bShow);
    bool IsShown() const;
    void LoadSettings();
    void SaveSettings();
    void ResetSettings(int bFull);
    // Takes the window's values into the settings; false (with the range notice when bAnnounce)
    // at the first value out of range.
    bool ReadWindow(int bAnnounce);
    void SelectPage(int nPage);
    void DropPotion(int nKind, int nIndex);
    void DropSkill(int nIndex);
    void DropItem(int nIndex);
    void DropStopItem();
    void SearchNames();
    void PickSearchResult(int nRow);
    void AddExcludedName();
    void RemoveExcludedName();
    void ShowHelpTip(int nControlId);
    // Bag slot 0..79 holding the item on a usable bag page, -1 none.
    int FindBagSlot(int nItemId);
    // The usable bag item of that kind with the highest level value, -1 none.
    int BestBagItemOfKind(int nKind);

    JFieldSceneAB* m_pScene = nullptr;
    AutoHuntSettings m_Settings{};
    // Non-zero while hunting; the scene reads it in many places.
    int32_t m_bRunning = 0;
    int32_t m_nNextHpPotionTime = 0;
    int32_t m_nNextMpPotionTime = 0;
    int16_t m_sQuestMonsters[kHuntQuestMonsters] = {};
    float m_fAnchorX = 0;
    float m_fAnchorZ = 0;
    int32_t m_nNextReturnTime = 0;
    int32_t m_nTimeBase1 = 0;
    int32_t m_nTimeBase2 = 0;
    int32_t m_nSkillNextTimes[kHuntSkillSlots] = {};
    int32_t m_nTickTime = 0;
    int32_t m_nItemNextTimes[kHuntItemSlots] = {};
    int32_t m_bItemUsed = 0;
    int32_t m_nFourthValue = 0;
    uint8_t m_bySavedAutoAttack = 0;
    uint8_t m_bySaved25379 = 0;
    uint8_t m_bySaved8242 = 0;
    int32_t m_bRevivePending = 0;
    int32_t m_nNoTargetSince = 0;
    int32_t m_nStuckCheckTime = 0;
    int32_t m_nStuckHealth = 0;
    JHuman* m_pStuckTarget = nullptr;
    int32_t m_nStuckCount = 0;
    int32_t m_nSecondCheckTime = 0;
    int32_t m_nRestartCountdown = 0;
    // The no-attack mode's warnings show once until their condition clears or hunting restarts.
    int32_t m_bPotionWarned[2] = {};
    int32_t m_bAreaWarned = 0;

    // The window.
    int32_t m_nPage = 0;
    int16_t m_sSearchResults[kHuntSearchRows] = {};
    int32_t m_bLoaded = 0;
    // Whether the window is shown; kept apart so that a scene without the window still toggles it.
    int32_t m_bWindowShown = 0;
    char m_HelpTexts[kHuntHelpTexts][kHuntHelpTextSize] = {};

    SControl* m_pWindow = nullptr;       // 24960
    SControl* m_pSecondPanel = nullptr;  // 25456
    SButton* m_pPageTabs[3] = {};
    SControl* m_pPages[3] = {};
    SButton* m_pStartButtons[2] = {};  // 24970, 25461
    SButton* m_pNoAttackCheck = nullptr;
    SButton* m_pRepairCheck = nullptr;
    SGridBox* m_pStopItemSlot = nullptr;
    SText* m_pTimeTexts[2] = {};
    SText* m_pThresholdEdits[2] = {};    // page 1
    SText* m_pThresholdMirrors[2] = {};  // page 0
    SGridBox* m_pPotionSlots[2][kHuntPotionSlots] = {};
    SGridBox* m_pPotionMirrors[2] = {};
    SGridBox* m_pSkillSlots[kHuntSkillSlots] = {};
    SText* m_pSkillEdits[kHuntSkillSlots] = {};
    SGridBox* m_pSkillMirrors[3] = {};
    SText* m_pSkillMirrorEdits[3] = {};
    SGridBox* m_pItemSlots[kHuntItemSlots] = {};
    SText* m_pItemEdits[kHuntItemSlots] = {};
    SGridBox* m_pItemMirrors[3] = {};
    SText* m_pItemMirrorEdits[3] = {};
    SControl* m_pModeFrame = nullptr;
    SListBox* m_pModeList = nullptr;
    SText* m_pModeName = nullptr;
    SText* m_pAreaEdit = nullptr;
    SText* m_pSearchEdit = nullptr;
    SControl* m_pResultFrame = nullptr;
    SListBox* m_pResultList = nullptr;
    SListBox* m_pExcludedList = nullptr;

private:
    // ---- behaviour helpers ----
    // The scene as the whole in-game scene (null for a bare layer in tests).
    JFieldScene* World() const;
    SButton* Check25379() const;
    // The hunting state back to stopped: times, anchor, saved states and the quest monsters.
    void ResetHuntingState();
    bool NoAttack() const;
    bool BusyWithSkill() const;
    void Notice(const char* szText);
    void ChatLine(const char* szText);
    // The potion step of one kind (0 health, 1 mana).
    void UsePotion(int nKind, DWORD dwTime, int nValue, int nMax);
    void StuckCheck(DWORD dwTime);
    void CountDownTimes(DWORD dwTime);
    void UseSkillSlots(DWORD dwTime);
    void UseItemSlots(DWORD dwTime);
    // The first row's skill of skill-window list n, 0 none.
    int FirstSkillOfList(int nList);
    void UseStopItem();
    void SetStartCaptions(int nText);
    void ShowTime(SText* pText, int nSeconds);
    // A spent countdown reads "0" with the minutes word in every edition.
    void ShowZero(SText* pText);

    // ---- window helpers ----
    void BindControls();
    void FillWindow();
    void RebuildExcludedList();
    void ReadHelpTexts();
    // The id of a slot's icon, -1 when empty.
    int IconId(SGridBox* pSlot);
    void EmptySlot(SGridBox* pSlot);
    void PutItemIcon(SGridBox* pSlot, int nBagSlot);
    void PutSkillIcon(SGridBox* pSlot, int nSkillId);
    void MakeTopWindow(SControl* pWindow);
    bool OnIconSlot(int nControlId, int* pResult);
};
