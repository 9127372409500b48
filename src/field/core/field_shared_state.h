// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of the members every layer shares; the scene's AB layer inherits it, so
// each member keeps its name there.
struct FieldSharedState {
    // ---- members shared by the layers ----
    // Background music: when it was last started, how long until it is started again, a hold
    // while a cut-scene or talk owns it, and the zone event whose music plays.
    DWORD m_dwBgmStartTime = 0;
    DWORD m_dwBgmInterval = 300000;
    int32_t m_bBgmHold = 0;
    int32_t m_nEventMusicKind = 0;
    DWORD m_dwSkillBlockTime = 0;
    DWORD m_dwNpcTalkStart = 0;
    DWORD m_dwNpcTalkLength = 0;
    uint8_t m_bCameraDistRestore = 0;
    SControl* m_pPopupPanel = nullptr;
    DWORD m_dwPopupTime = 0;
    int32_t m_bAutoAttack = 0;
    DWORD m_dwFacingSendTime = 0;
    int32_t m_bFaceTarget = 0;
    int32_t m_bMoveToGoal = 0;
    DWORD m_dwListRefreshTime = 0;
    DWORD m_dwActionBusyTime = 0;
    DWORD m_dwGaugeTime = 0;
    // The logout or return-to-selection countdown: its start (while non-zero a close of the
    // window is ignored), what it ends in, and whether it ends the program.
    DWORD m_dwExitCountdownStart = 0;
    int32_t m_nExitKind = 0;
    int32_t m_bExitQuit = 0;
    int16_t m_wCancelBuffId = 0;
    int32_t m_nServerMoveChannel = 0;
    int8_t m_cServerMovePhase = 0;
    DWORD m_dwSlotWindowOpenTime = 0;
    int8_t m_cCharSlot = 0;
    QuestLogFile m_QuestLogFile = {};
    uint8_t m_QuestLog[kQuestLogBlockSize] = {};
    uint8_t m_bQuestLogDirty = 0;
    int32_t m_EquippedSets[10] = {};
    // Bag items of kind 233, for the skill checks.
    uint8_t m_byKind233Count = 0;
    // The timed map event of message 0x1094 (-2 none) and its gauge table (-1 none); the modes of the
    // timed map events of messages 0x1099 and 0x10AA (-1 or -2 while they do not run).
    int8_t m_cEventMode1094 = -2;
    int8_t m_cEventMode1099 = -1;
    int8_t m_cEventMode10AA = -1;
    int16_t m_wEventGaugeTable = -1;
    // The event-map revive box may be opened.
    int32_t m_bEventReviveReady = 1;
    // The navigation marker of the world map; -1 none.
    float m_fNaviMarkX = -1.0f;
    float m_fNaviMarkZ = -1.0f;
    // War countdowns (channel 15): their labels and ticks, and the war time's label, short label,
    // gauge and tick. While the war mode is set the gauge spans one hour instead of eighteen.
    SText* m_pWarTimerText[3] = {};
    DWORD m_dwWarTimerTick[3] = {};
    SText* m_pWarTimeText = nullptr;
    SText* m_pWarTimeLabel = nullptr;
    SProgressBar* m_pWarTimeGauge = nullptr;
    DWORD m_dwWarTimeTick = 0;
    int32_t m_bWarMode = 0;
    // Keyboard movement.
    DWORD m_dwMoveKeyReleaseTime = 0;
    // The hot-key entries of the two turn keys and the two side-step keys.
    int32_t m_nStrafeKey[2] = {2, 3};
    int32_t m_bAutoRun = 0;
    DWORD m_dwFishReelStart = 0;
    // Owned objects.
    AutoHunting* m_pAutoHunting = nullptr;
    JDecal* m_pSelectDecal = nullptr;
    JDecal* m_pAreaDecal = nullptr;
    FollowTarget* m_pFollowTarget = nullptr;
    NaviGuide* m_pNaviGuide = nullptr;
    RouteNavigator* m_pRouteNavigator = nullptr;
    MoveGuard* m_pMoveGuard = nullptr;
    PreviewWindow* m_pPreviewWindow = nullptr;
    // The model previews; nothing in the client fills it.
    ModelPreviewList* m_pModelPreviews = nullptr;
    // The developer commands; no typed text reaches them.
    DevCommands* m_pDevCommands = nullptr;
    // The scene's own files.
    int16_t m_nDialogIndex = -1;
    DialogRecord m_DialogRecord = {};
    int32_t m_nActionTextStep = 0;
    uint8_t m_ActionTextHeader[kActionTextHeaderSize] = {};
    ActionCaption m_ActionText[kActionTextGroups][kActionTextCaptions] = {};
    HelpPage m_HelpPages[kHelpPageCount] = {};
    int32_t m_nHelpPageCount = 0;
    int32_t m_nHelpPage = 0;
    NHEntry m_NHEntries[kNHEntryCount] = {};
    int16_t m_PranHairTable[kPranHairRows][3] = {};
    int32_t m_nPranHairPage = 0;
    int32_t m_nPranHairLastRow = 0;
    int16_t m_PranSoundTable[kPranSoundTableSize / 2] = {};
    float m_PranTouchPath[kPranTouchPathPoints][2] = {};
    float m_PranTouchPathLength[kPranTouchPathPoints - 1] = {};
    float m_PranTouchPathTotal = 0;
    int32_t m_PranTouchMarks[5] = {};
    CodeKind m_CodeKinds[kCodeKindCount] = {};
    // Queries and movement.
    int16_t m_BuffItems[25] = {};
    int16_t m_SecondBuffItems[25] = {};
    int16_t m_wRaceShown = 0;
    int32_t m_bTimedPromptActive = 0;
    SGridBox* m_pBagPageGrids[kBagPageCount] = {};
    int32_t m_nMoveSpeed = 45;
    int16_t m_wMoveKind = 0;
    int32_t m_nPathIndex = 0;
    int32_t m_nPathCount = 0;
    float m_PathPoints[64][2] = {};
    int16_t m_wPathMoving = 0;
    DWORD m_dwKeyMoveTime = 0;
    int32_t m_bTypingRun = 0;
    // The hot-key entry that makes the keyboard step walk; -1 none.
    int32_t m_nWalkKey = -1;
    // Interface state other subsystems read.
    // 1: the third button of the title confirmation (purpose 12385) offers the other choice.
    int32_t m_bTitleChoiceCaption = 0;
    // Full-screen input windows (the key settings and one more): while either is shown, key-downs
    // are dropped.
    SControl* m_pInputWindows[2] = {};
    // The chat input field: Enter there does not reach the scene as a key-down.
    SControl* m_pChatInput = nullptr;
    // Set while the number-entry page takes the key-downs.
    int32_t m_bNumberEntryPage = 0;
    // Game time from which the middle button may toggle auto-run again.
    DWORD m_dwNextAutoRunToggle = 0;
    // The scripted dialogue: its state (0 or 40 while none runs), and the dialogue a cut-scene
    // step starts later with the game time it starts at.
    int16_t m_wDialogueStep = 0;
    int16_t m_wPendingDialogue = 0;
    DWORD m_dwPendingDialogueTime = 0;
    int32_t m_bCinematicPanelShown = 0;
    // What the scene base reads of the world's interface is in SceneFieldState.
};
