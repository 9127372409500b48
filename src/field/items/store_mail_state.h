// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of item-work results, boards, small stores, the sale list and mail; the
// scene's AB layer inherits it, so each member keeps its name there.
struct StoreMailState {
    // ---- item-work results, boards, small stores, sale list, auction and mail ----
    // The open mail's five attachments (the reading view fills them).
    ItemInstance m_MailAttachments[5] = {};
    // The crafting result window's inputs, set by the work windows when a work starts: the pending
    // recipe (-1 none) with its result item and first item; the pending conversion or over-core
    // work's item, its target item and its work byte.
    int32_t m_nPendingRecipe = -1;
    int32_t m_nPendingRecipeItems[2] = {};
    int32_t m_nPendingWorkItem = 0;
    int32_t m_nPendingWorkTarget = 0;
    uint8_t m_byPendingWorkValue = 0;
};
