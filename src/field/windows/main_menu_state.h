// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of the main menu, the escape chain and the window toggles; the scene's
// AB layer inherits it, so each member keeps its name there.
struct MainMenuState {
    // ---- main menu, escape chain and the character, skill and Pran window toggles ----
    // The stat chosen in the stat-point panel (0-4).
    int32_t m_nStatPointStat = 0;
    // The skill points the skill window was opened with, and the skill-reset window's working copy
    // of the learned-skill bits with the points it starts from.
    uint16_t m_wSkillWindowPoints = 0;
    uint8_t m_SkillResetBits[120] = {};
    int16_t m_sSkillResetPoints = 0;
    // While set the talk with the own Pran does not start.
    int32_t m_bPranTalkBlocked = 0;
    // The values a basic-skill click of flag 0 or 1 needs non-zero; the automatic actions and the
    // world clicks keep them.
    int32_t m_nBasicSkillGate[2] = {1, 1};
    // The tab value table (40-byte entries, four per group; empty until the tables give it), the
    // group the four-tab selector shows and its chosen tab.
    std::vector<uint8_t> m_TabValueTable;
    int32_t m_nTabGroup = 0;
    int32_t m_nTabOf4 = 0;
    // What the escape chain forgets or tests: the leave in progress (escape no longer stops its
    // countdown), the own character's pending action (the bag highlight filter it forgets is
    // m_nHighlightFilter), the quest-information window opened by the client (kind 27 told), the
    // Pran of the player the player menu names and the entry of list 10801 (-1 none).
    int32_t m_bLeaveInProgress = 0;
    int32_t m_bQuestInfoOpenedByClient = 0;
    int32_t m_nChosenPlayerPran = 0;
    int32_t m_nWnd10801Entry = -1;
};
