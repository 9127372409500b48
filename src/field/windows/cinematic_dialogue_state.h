// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of the scene interface helpers, cinematic dialogue and following; the
// scene's AB layer inherits it, so each member keeps its name there.
struct CinematicDialogueState {
    // ---- scene interface helpers, cinematic dialogue and following ----
    float m_fMoveGoalY = 0;
    float m_fNextPoint[3] = {};
    // When the last land change was announced (0 none); none other is handled until the frame
    // update hides its picture 5000 ms later.
    DWORD m_dwLandNoticeTime = 0;
    // Armed when a skill cast begins: the skill-area decal shows until the skill's cooldown has run
    // its course.
    int32_t m_bSkillAreaMarker = 0;
    // The cinematic view: when the letterbox bars started sliding in, the caption-script flag
    // (captions without camera turns), the NPC being talked to and whether the portrait page shows
    // the own character.
    DWORD m_dwLetterboxStart = 0;
    int32_t m_bDialogueScript = 0;
    int32_t m_nTalkNpcId = 0;
    int32_t m_bPortraitPage = 0;
    // The dialogue shown (-1 none; its step is m_wDialogueStep) and whether the own character
    // enters the world for the first time (character selection sets it).
    int16_t m_wDialogueId = -1;
    int32_t m_bFirstEntry = 0;
};
