// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of the auction window; the scene's AB layer inherits it, so each member
// keeps its name there.
struct AuctionState {
    // The auction, the personal shop with its sale and search windows, the mailbox, window 18800
    // and the cash shop.
    SControl* m_pAuctionWnd = nullptr;
    SButton* m_pAuctionTabs[3] = {};    // 17156-17158
    SControl* m_pAuctionPages[3] = {};  // 17159-17161
    // 17189 (categories), 17194, 17199, 17209 (low level), 17210 (high level), 17221, 17247
    // (durations), 17256.
    SListBox* m_pAuctionLists[8] = {};
    // 17163, 17186, 17188, 17191, 17193, 17196, 17198, 17203, 17204, 17207, 17208, 17217, 17222,
    // 17239, 17243 (edit box), 17245, 17246, 17250, 17252, 17257, 17266, 17268, 17271, 17273.
    SControl* m_pAuctionControls[24] = {};
    int32_t m_nAuctionLevels[2] = {};
    int32_t m_nAuctionDuration = 0;
    // The search filter's category (list 17189), class (17194) and sub-category (17199), and the
    // price the registration's confirmation showed.
    int32_t m_nAuctionCategory = 0;
    int32_t m_nAuctionClass = 0;
    int32_t m_nAuctionSubCategory = 0;
    int64_t m_llAuctionRegisterPrice = 0;
    int32_t m_nAuctionSelection = -1;
    // The bag slot of the item in the auction window's sale grid; -1 none.
    int32_t m_nAuctionItemSlot = -1;
    // The auction: the result page and its last-page flag, the page of the own listings (0 or 1)
    // and the sales money waiting.
    int32_t m_nAuctionPage = 0;
    int32_t m_bAuctionLastPage = 0;
    int32_t m_nAuctionListPage = 0;
    int64_t m_llAuctionMoney = 0;
    DWORD m_dwAuctionRefreshTime = 0;
    // The player's auction as 0x1C41 lays it out (its first 24 bytes unread), and the second table
    // of twelve entries the list's third group fills.
    static constexpr int kAuctionEntries = 12;
    struct AuctionArea {
        uint8_t Unread[24];
        int64_t llProceeds;
        AuctionEntry Entries[kAuctionEntries];
    };
    AuctionArea m_AuctionArea = {};
    AuctionEntry m_AuctionSecondEntries[kAuctionEntries] = {};
    // The auction search result (0x1848): its six records and the six names their rows show, and
    // whether one of the records is empty.
    struct AuctionSearchResult {
        AuctionEntry Records[6];
        char szNames[6][16];
    };
    AuctionSearchResult m_AuctionSearch = {};
    int32_t m_bAuctionSearchEmpty = 0;
};
