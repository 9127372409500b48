// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of the premium shop; the scene's AB layer inherits it, so each member
// keeps its name there.
struct PremiumShopState {
    int32_t m_bPremiumShopShown = 0;
    SControl* m_pCashShopWnd = nullptr;
    SButton* m_pCashShopTabs[7] = {};         // 20488-20494
    SButton* m_pCashShopPageButtons[4] = {};  // 20480-20483
    // 17418, 17425 (title), 17426, 17427, 17428 (item lists), 17429-17431, 17442, 17446, 20484
    // (search box), 20485, 20486 (search list), 20487, 20495, 20496.
    SControl* m_pCashShopControls[16] = {};
    int32_t m_nCashShopTab = 0;
    int32_t m_nCashShopValues[3] = {};
    // Set while the search box shows its hint text; its first touch or event clears it.
    int32_t m_bPremiumHintShown = 1;
    SControl* m_pCashShopSubWnd = nullptr;
    SButton* m_pCashShopSubTabs[4] = {};  // 17478-17481
    int32_t m_nCashShopSubTab = 0;
    // The last purchase click of the shop's lists and the item-code type chosen in list 17942.
    DWORD m_dwCashShopClickTime = 0;
    // The remaining windows: premium and browser frame, item work, position lists, code list, hot
    // keys, small windows, loading panel, title window, item type change window.
    SControl* m_pPremiumWnd17489 = nullptr;
    int32_t m_bPremiumService = 0;
    // The premium shop's search mode and search text.
    int32_t m_bPremiumSearchMode = 0;
    char m_szPremiumSearchText[128] = {};
    // The search text of the last page built, the goods ids the page build collected, the goods
    // behind the ten suggestion rows and the game time of the last pick.
    char m_szPremiumLastSearch[128] = {};
    static constexpr int kPremiumResultCount = 1000;
    int32_t m_nPremiumResultIds[kPremiumResultCount] = {};
    int16_t m_sPremiumSuggestIds[10] = {};
    DWORD m_dwPremiumPickTime = 0;
    int32_t m_bPremiumFeature = 1;
};
