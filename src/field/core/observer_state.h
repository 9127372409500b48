// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of character flag bits and observer mode; the scene's AB layer inherits
// it, so each member keeps its name there.
struct ObserverState {
    // ---- character flag bits and observer mode ----
    // The alliance record the summary message stores whole (the siege record and the guild member
    // table are the guild and nation messages' m_SiegeRecord and m_GuildMembers).
    AllianceRecord m_AllianceRecord = {};
    // The count the character window's text 8533 shows.
    int32_t m_nCharacterWindowCount = 0;
    // The signed selector of the character window's bonus value (0 or less: no bonus).
    int8_t m_cBonusSelector = 0;
    // Skill icon panel 10576: its skill ids (-1 ends the list) and the extra skill shown below
    // them; its kind (1 or 2) is m_wBuffWnd2Value.
    int16_t m_sSkillPanelIds[25] = {-1};
    int16_t m_sSkillPanelExtra = 0;
    // The rank (1..5) the item icon panel's rank icon 18305 shows.
    int32_t m_nIconPanelRank = 0;
    // The visibility of panels 8513 and 8517 as the observer mode found them.
    uint8_t m_bObserverKeptPran = 0;
    uint8_t m_bObserverKeptPranPanel = 0;
};
