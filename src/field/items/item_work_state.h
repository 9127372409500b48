// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of the item-work, processing, teleport and position windows; the
// scene's AB layer inherits it, so each member keeps its name there.
struct ItemWorkState {
    // ---- item-work, processing, teleport and position windows ----
    // The item-work slot (an item, its value and the id of the other chosen item) and the
    // processing area of twelve 20-byte slots.
    ItemInstance m_WorkSlotItem = {};
    int32_t m_nWorkSlotValue = 0;
    uint16_t m_wWorkSlotSecondId = 0;
    ItemInstance m_ProcessArea[12] = {};
    // The bag slot window 13233 was opened for (-1 none).
    int32_t m_nItemWorkBagSlot = -1;
    // The item-work record of the slot drops: copies of the target (slot A) and the second item
    // (slot B), and the transfer material with its count in the bag (0 none).
    ItemInstance m_WorkRecordA = {};
    ItemInstance m_WorkRecordB = {};
    int32_t m_nWorkMaterialItem = 0;
    int32_t m_nWorkMaterialCount = 0;
    // Set while an item-work request waits for the server (drops then only end the drag).
    int32_t m_bItemWorkBusy = 0;
    // The teleport skill the teleport list was opened for (0 none).
    int32_t m_nTeleportSkill = 0;
    // The position windows (0 battle, 1 start): the bag slot of the item they were opened for
    // (-1 none) and the position id each region row stands for.
    static constexpr int kPositionRows = 100;
    int32_t m_nPositionBagSlot[2] = {-1, -1};
    int16_t m_sPositionRowIds[2][kPositionRows] = {};
    // The processing result: the open result pane's kind (0, 1, 2, 3, 24), the result code (the
    // processed item is the slot message kept in m_ProcessedItemMessage), and whether the result
    // has been shown.
    int32_t m_nProcessPane = 0;
    int32_t m_nProcessResult = 0;
    int32_t m_bProcessResultShown = 0;
};
