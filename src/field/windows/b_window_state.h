// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of the windows the B layer operates and its world clicks; the scene's B
// layer inherits it, so each member keeps its name there.
struct BWindowState {
    // ---- window operations of the B layer ----
    // The bag slot of the kind-70 item whose request went out; -1 none.
    int32_t m_nPranDisplayItemSlot = -1;
    // The item agreement dialog, its text group and the bag slot it was opened for; the keypad
    // window with the typed digits and their count.
    SControl* m_pWnd24665 = nullptr;
    int32_t m_nItemDialogGroup = 0;
    int32_t m_nItemDialogSlot = 0;
    SControl* m_pKeypadWnd = nullptr;
    char m_szKeypadCode[6] = {};
    int32_t m_nKeypadCount = 0;
    // The value (+4) and the bag slot (-1 none) of the item that opened the keypad.
    int32_t m_nKeypadItemValue = 0;
    int32_t m_nKeypadItemSlot = -1;
    // The navigation window 22465 (22469 its button), the chosen navigation entry (-1 none),
    // whether the entry's NPC is listed, the marker shown, and the button allowed.
    SControl* m_pNaviWnd = nullptr;
    int16_t m_sNaviEntry = -1;
    uint8_t m_bNaviNpcListed = 0;
    uint8_t m_bNaviMarker = 0;
    uint8_t m_bNaviButtonOn = 0;
    // The quest slot (0..32) the player picked to follow until its record becomes the target; -1
    // none.
    int32_t m_nChosenQuestIndex = -1;
    // Where the ground marker was last put (the character's effect is started without a point).
    float m_fMarkerX = -1.0f;
    float m_fMarkerZ = -1.0f;
    // The region mark: its point (-1 none), whether set, and the game time its hold began.
    float m_fRegionMarkX = -1.0f;
    float m_fRegionMarkZ = -1.0f;
    uint8_t m_bRegionMark = 0;
    DWORD m_dwRegionMarkHold = 0;
    // Whether the own character takes part in the team events: set by the party match entry
    // (0x109D) and by the accepted match entry (0x10AE).
    int32_t m_bInEvent10AA = 0;
    int32_t m_bInEvent1099 = 0;
    // The event panel and its values.
    SControl* m_pWnd20768 = nullptr;
    int32_t m_nEventProgress = -1;
    int32_t m_nEventItem = 0;
    DWORD m_dwEventEndC = 0;
    int8_t m_cEventPercent = 0;

    // ---- world clicks and hover ----
    int32_t m_bFishPulse = 1;
    PartyMatchEntry m_PartyMatchTable[kPartyMatchEntries] = {};
};
