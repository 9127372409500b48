// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of item use; the scene's AB layer inherits it, so each member keeps its
// name there.
struct ItemUseState {
    // ---- item use ----
    // The next use skips the one-second spacing once; every use clears it.
    uint8_t m_bForceNextItemUse = 0;
    // The bag slots the windows item use opens keep (-1 none), and whether the kind-802 question
    // waits. The letter window's slot and form are m_wLetterItemSlot and m_byLetterItemVariant.
    int32_t m_nKind802Slot = -1;
    int32_t m_bKind802Pending = 0;
    int16_t m_sWindow28800Slot = -1;
    int32_t m_nPresetItemSlot = -1;
    int32_t m_nSlotListSlot = -1;
    int32_t m_nAppearanceItemSlot = -1;
};
