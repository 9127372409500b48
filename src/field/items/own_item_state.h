// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of own items, money, values and character sheets; the scene's AB layer
// inherits it, so each member keeps its name there.
struct OwnItemState {
    // ---- own items, money, values and character sheets from the server ----
    // The bag slot whose item the item processing holds (-1 none): its next item-slot message is
    // kept here whole instead of going into the bag.
    int32_t m_nProcessedBagSlot = -1;
    uint8_t m_ProcessedItemMessage[36] = {};
    // The bag slot an option-change panel draws as in use (-1 none).
    int32_t m_nOptionChangeMarkedSlot = -1;
};
