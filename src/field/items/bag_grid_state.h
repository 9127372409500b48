// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of the bag, storage and offer grids and item moves between windows; the
// scene's AB layer inherits it, so each member keeps its name there.
struct BagGridState {
    // ---- bag, storage and offer grids, item moves between windows, small requests ----
    // The highlight filter (ten 32-bit values; 1, 2, 3 kinds and 9 a grade are read).
    int32_t m_nHighlightFilter[10] = {};
    // Items on the bag pages (grown and shrunk with the icons) and the pages opened by their items.
    int32_t m_nBagItemCount = 0;
    int32_t m_nOpenBagPages = 0;
    int32_t m_nStorageItemCount = 0;
    // The priced offer's entries beside m_OfferItems: the offering player's bag slots and prices,
    // the amount they are set against and whether an offer is shown.
    int16_t m_sOfferSlots[10] = {};
    int64_t m_llOfferPrices[10] = {};
    int64_t m_llOfferAmount = 0;
    int32_t m_bOfferShown = 0;
    // The game time of the last equip request.
    DWORD m_dwLastEquipTime = 0;
    // While set, the companion slot (equipment slot 10) takes nothing by a double click.
    int32_t m_nSlot10Block = 0;
    // The spaced requests' last times.
    DWORD m_dwPartyInfoTime = 0;
    DWORD m_dwEntityInfoTime = 0;
    // The bag slot dropped on the price slot (-1 none) and its item.
    int32_t m_nPriceSlotBagSlot = -1;
    ItemInstance m_PriceSlotItem = {};
};
