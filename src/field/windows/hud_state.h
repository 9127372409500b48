// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of the per-frame head-up display, timed actions, window timers and
// crafting checks; the scene's AB layer inherits it, so each member keeps its name there.
struct HudState {
    // ---- per-frame head-up display, timed actions, window timers and crafting checks ----
    // The ten-minute countdown of text 18407: its start (0 none).
    DWORD m_dwCountdownStart = 0;
    // When the last hourly pair was shown and the pair's index (even, 0..20; -1 until the first
    // pair, which starts at a random one); the auction
    // request's last time (0 none).
    DWORD m_dwHourlyNoticeTime = 0;
    int32_t m_nHourlyNoticeIndex = -1;
    // The two alternating texts of control 10843 and the one shown last.
    char m_szAltCaptions[2][256] = {};
    int32_t m_nAltCaptionShown = 0;
    // The dialogue caption script (0..11) and its start (0 none); its step is m_nActionTextStep.
    int32_t m_nCaptionScript = 0;
    DWORD m_dwCaptionScriptStart = 0;
    // The ground-target cursor's least range (m_nGroundTargetRange is the most).
    int32_t m_nGroundTargetMinRange = 0;
    // The identify mode's two kept values: the bag slot of the kind-203 item that waits for its
    // target and the slot of the target it is applied to (-1 none: no item waits).
    int32_t m_nIdentifyValues[2] = {-1, -1};
    // The crafting window's chosen entry of the craftable list (-1 none) and amount; the recipe
    // window's bag slot (-1 none).
    int32_t m_nCraftListIndex = -1;
    int32_t m_nCraftAmount = 0;
    int32_t m_nRecipeSlot = -1;
    // The crafting window's tab (0..2), its three selectors, the catalogue page with its last
    // page, and the material panel's page (0 or 1) of its pages (1 or 2).
    int32_t m_nCraftTab = 0;
    int32_t m_nCraftCategory = 0;
    int32_t m_nCraftGroup = 0;
    int32_t m_nCraftSub = 0;
    int32_t m_nCraftPage = 0;
    int32_t m_nCraftLastPage = 0;
    int32_t m_nCraftMaterialPage = 0;
    int32_t m_nCraftMaterialPages = 1;
    // What the windows that start timed actions keep for their completion: the follow-up flag of
    // the 12342 prompt, the value of the 14942 window, the three values of the 26431 window and of
    // the revive-wait window (type 9).
    int32_t m_bPromptFollowUp = 0;
    int32_t m_nWnd14942Value = 0;
    int32_t m_nTypeChangeValues[3] = {};
    int32_t m_nReviveWaitValues[3] = {};
    // A roulette countdown of the window timers.
    struct RouletteTimer {
        DWORD dwStart = 0;
        int32_t nTickWidth = 0;
        int32_t nSecondsLeft = 0;
        int32_t nStep = 3;
        int32_t nGlow = 0;
        int32_t bTick = 0;
        int32_t bSecondFrame = 0;
    };
    RouletteTimer m_ItemRoulette;
    RouletteTimer m_BoardRoulette;
    // The zone countdown's end (game time, 0 none).
    DWORD m_dwZoneCountdownEnd = 0;
    // The nation war's end (game time, 0 none; the nation standings set it) and its banner's text.
    DWORD m_dwNationWarEnd = 0;
    char m_szWarBannerText[256] = {};
    // Blink starts (0 none): button 11790 (a request waits in window 13393), the community buttons
    // 4103 and 4226, buttons 14146-14151.
    DWORD m_dwBlinkStarts[8] = {};
    // The 180-second countdown: its end in whole game seconds (0 none), state and result bytes
    // (the result is m_byBattleCountdownResult).
    DWORD m_dwCountdown180End = 0;
    uint8_t m_byCountdown180State = 0;
    // The refine reels (started by m_dwItemWnd28999ResultTime) and the service reels: three stop
    // values each, which reels have stopped, and the refine result code.
    int32_t m_nRefineReelStops[3] = {};
    int32_t m_nServiceReelStops[3] = {};
    uint8_t m_bRefineReelStopped[3] = {};
    uint8_t m_bServiceReelStopped[3] = {};
    int32_t m_nRefineResult = 0;
};
