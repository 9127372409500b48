// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of window positions, interface files and the options window; the
// scene's AB layer inherits it, so each member keeps its name there.
struct WindowPositionState {
    // ---- window positions, interface files and the options window ----
    // The window positions as "UI\UIPos.bin" keeps them, the system list's size step (0..12; the
    // chat list's is m_nChatListStep) and whether the player keeps the minimap window in sight
    // (the default layout puts it out of sight otherwise).
    UIPosRecord m_UIPos = SceneStartWindowPositions();
    int32_t m_nSystemListStep = 0;
    uint8_t m_bMinimapShown = 1;
    // The description tables (their texts end within their fields), the battlefield camera records
    // and the scene's areas keyed by map byte.
    char m_szDungeonNames[kDungeonCount][kInterfaceNameSize] = {};
    char m_szDungeonTexts[kDungeonCount][kInterfaceTextSize] = {};
    char m_szDevirNames[kDevirSpotCount][kInterfaceNameSize] = {};
    char m_szDevirTexts[kDevirSpotCount][kInterfaceTextSize] = {};
    // The Devir window's page (0..5).
    int32_t m_nDevirPage = 0;
    BFCamRecord m_BFCamRecords[kBFCamRecordCount] = {};
    std::map<uint8_t, AreaBox> m_AreaBoxes;
};
