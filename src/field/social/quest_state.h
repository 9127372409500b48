// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of quest progress, results, prompts, the quest window, tracker, rewards
// and countdowns; the scene's AB layer inherits it, so each member keeps its name there.
struct QuestState {
    // ---- quest progress, results, prompts and small messages ----
    // The quest table (m_QuestLog, 33 entries of 44 bytes): the ids in a parallel array (0 none),
    // the due times of each entry's timed objectives (wall-clock seconds), the entry last written
    // (-1 none) and the game time of the last update.
    static constexpr int kQuestEntries = 33;
    static constexpr int kQuestEntrySize = 44;
    static constexpr int kQuestObjectives = 5;
    int16_t m_QuestIds[kQuestEntries] = {};
    int64_t m_QuestDueTimes[kQuestEntries][kQuestObjectives] = {};
    int32_t m_nLastQuestEntry = -1;
    DWORD m_dwQuestUpdateTime = 0;
    // The reels of an item work's result: the result's first 16 bytes, the outcome, the start
    // (game time) and the three stop positions in pixels; 0 the work of window 28673, 1 the
    // item-processing work.
    struct ReelAnimation {
        uint8_t Head[16] = {};
        int32_t nOutcome = 0;
        DWORD dwStart = 0;
        int32_t nStops[3] = {};
    };
    static constexpr int kReelWindow28673 = 0;
    static constexpr int kReelItemProcess = 1;
    ReelAnimation m_Reels[2];
    // The revive flag the confirmation request sets, and the switch that skips its question.
    int32_t m_bConfirmRequestFlag = 0;
    int32_t m_bNoConfirmation = 0;
    // The music the server chose last.
    int32_t m_nSceneMusic = 0;
    // The timed prompt's requester (for its answer; its follow-up flag is m_bPromptFollowUp) and the
    // byte the escape of kind 4 sets.
    int32_t m_nPromptRequester = 0;
    uint8_t m_byPromptEscaped = 0;
    // Small switches and values of the dispatchers' messages: the extra chat channel, the skill
    // restriction, the periodic request, the four score pairs (0x109A, 0x109B, 0x10AB, 0x10AC), the
    // server-controlled panel, the verification prompt's time (its countdown text 18407 counts
    // from it), the timed question's kind and the inventory-changed flag.
    int32_t m_bExtraChatChannel = 0;
    int32_t m_bSkillRestriction = 0;
    int32_t m_nPeriodicRequest = 0;
    int32_t m_nScorePairs[4][2] = {};
    int32_t m_bServerPanel = 0;
    DWORD m_dwVerificationTime = 0;
    int32_t m_nTimedQuestionKind = 0;
    int32_t m_bInventoryChanged = 0;
    // The own service record (0x184C), 164 bytes as received.
    uint8_t m_DungeonStamps[164] = {};
    // The entries behind the rows of the weekly and daily entry lists (-1 none) and the rows of
    // their last builds.
    int32_t m_nDungeonWeeklyRows[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t m_nDungeonWeeklyCount = 0;
    int32_t m_nDungeonDailyRows[38] = {};
    int32_t m_nDungeonDailyCount = 0;
    // The three map markers: the game time each was set and its point (world units).
    DWORD m_dwMapMarkerTime[3] = {};
    float m_fMapMarker[3][2] = {};

    // ---- quest window, quest tracker, rewards and countdowns ----
    // The list (0 or 1) of the last choice, each list's selected quest slot (-1 none) and the quest
    // of the last clicked row (-1 or 0 none).
    int32_t m_nQuestTab = 0;
    int32_t m_nQuestSelectedSlot[2] = {-1, -1};
    int32_t m_nSelectedQuestId = -1;
    // The tracker row that counts a timed objective down, per slot and objective (-1 none).
    struct QuestTimerRows {
        QuestTimerRows() { Clear(); }
        void Clear() {
            for (auto& rows : nRow)
                for (int32_t& row : rows) row = -1;
        }
        int32_t nRow[kQuestEntries][kQuestObjectives];
    };
    QuestTimerRows m_QuestTimerRows;
    // When a slot's expired quest was last given up (game time; 0 never), so that the request goes
    // once a second, not every frame, until the server removes the quest.
    DWORD m_dwQuestAbandonTime[kQuestEntries] = {};
    // The quest whose reward the server lets the player choose (-1 none).
    int32_t m_nPendingRewardQuest = -1;
    // When a buff switched the blur on (game time, 0 none); the timer of the special buff kind
    // (its end in whole game seconds and its length in ms) and the flag of its skills 5345..5360.
    DWORD m_dwBlurOnTime = 0;
    struct Kind391Timer {
        int32_t bStarted = 0;
        int64_t llEnd = 0;
        int32_t nLength = 0;
    };
    Kind391Timer m_Kind391Timer;
    int32_t m_bKind391Flag = 0;
    // The dungeon offer's end in local seconds (0 none); the dungeon entry window sets it.
    int64_t m_llDungeonOfferEnd = 0;
    // The offer's state (its kind); the dungeon entry window sets it.
    int32_t m_nDungeonState = 0;
    // Which special slot each of the six special-buff labels shows.
    uint8_t m_SpecialSlotOrder[6] = {0, 1, 2, 3, 4, 5};
};
