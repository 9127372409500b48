// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of what the request boxes read and ask of the world scene; the scene's
// AB layer inherits it, so each member keeps its name there.
struct RequestBoxState {
    // ---- what the request boxes read and ask of the world scene ----
    // The openers fill these before they open a box; the boxes read them when the player answers.
    struct RequestBoxInputs {
        // The five-per-page list of request types 3 and 4 (and the rows of 18197), and its page.
        int16_t sListIds[100] = {};
        int32_t nListPage = 0;
        // Type 2 is refused while this is below 1.
        int32_t nPending2 = 0;
        // The key-binding page's pending target and source slots (255 none) and its page (0..4).
        int32_t nHotKeyTarget = 255;
        int32_t nHotKeySource = 255;
        int32_t nKeyPage = 0;
        // The text of 18216 and 19235, the name of 17492 (and of 24945's line), values of 18354,
        // 20798, 27029, 28697, 28813 and 28849/28991.
        char szText[120] = {};
        char szName[32] = {};
        uint8_t byNameValue = 0;
        int16_t sValues[6] = {};
        uint8_t byValues[6] = {};
        int16_t sInfoValues[2] = {};
        uint8_t byDigits[4] = {};
        int32_t nWorldState = 0;
        uint8_t bySlot = 0;
        // The zone number and the state byte the code boxes test; 12049's restricted skill mode.
        int32_t nZoneNumber = 0;
        int8_t cStateByte = -1;
        // The window that asked (hidden by the answers that close it); none when null.
        SControl* pAsker = nullptr;
    };
    RequestBoxInputs m_RequestInputs;
    // What the answers leave: the time an answer was noted and the revival flag of 18645.
    DWORD m_dwRequestAnswerTime = 0;
    int32_t m_bRevivalAccepted = 0;
};
