// What the client checks before the five-second crafting action starts, in the order the server
// would refuse: the chosen entry, the amount, the materials, the money, the level and a free bag
// slot. Each refusal is a centre notice; success starts the timed action whose end sends the order.
#include <cstdint>

#include "data/character_record.h"
#include "data/crafting_records.h"
#include "data/crafting_rules.h"
#include "data/inventory.h"
#include "data/item_values.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene_ab.h"
#include "field/windows/control_events.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"

namespace {

using S = JFieldSceneAB;

constexpr int kCraftAction = 13182;
constexpr int kRecipeAction = 13215;
constexpr int kCraftMs = 5000;
constexpr int kAmountInput = 8324;
constexpr int64_t kLargestCost = 2000000000;
constexpr int kNoticeMs = 3000;

void Notice(S& s, const char* szText) {
    if (s.m_pNoticePanel != nullptr) s.m_pNoticePanel->ShowNotice(szText, 0, 0, kNoticeMs);
}

// A table text used as the format of one value.
template <typename T>
void NoticeWith(S& s, int nText, T value) {
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof(text), StrDef(nText), value);
    Notice(s, text);
}

// The refusal for missing materials: the first missing one by name, else the item itself.
void RefuseMaterials(S& s, int nItem, int nMissing) {
    char name[kStrDefLength];
    if (nMissing > 0) {
        NoticeWith(s, 926, static_cast<const char*>(GetItemDisplayName(nMissing, name, sizeof(name))));
    } else {
        NoticeWith(s, 171, static_cast<const char*>(GetItemDisplayName(nItem, name, sizeof(name))));
    }
}

}  // namespace

void JFieldSceneAB::StartCraftItem() {
    if (g_pObjectManager == nullptr) return;
    const int index = m_nCraftListIndex;
    if (index < 0 || index >= ObjectManagerState::kCraftListCount) {
        ShowNoticeText(170);
        return;
    }
    const int amount = m_nCraftAmount;
    if (amount < 1) {
        ShowNoticeText(1420);
        control_events::FocusId(*this, kAmountInput);
        return;
    }
    const int item = g_pObjectManager->m_CraftList[index].wItemId;
    const CharacterRecord& own = OwnRecord();
    int missing = 0;
    if (BASE_CheckMakeItemMaterials(&own, item, amount, &missing) == 0) {
        RefuseMaterials(*this, item, missing);
        return;
    }
    const MakeItemRecord* record = game_tables::FindMakeItem(item);
    if (record == nullptr) return;
    // Reckoned in 64 bits and narrowed as the server narrows it: a product past 32 bits wraps
    // (to a negative cost, refused below) instead of overflowing.
    const auto cost = static_cast<int32_t>(static_cast<uint32_t>(
        static_cast<uint64_t>(static_cast<int64_t>(record->nShownValue) * static_cast<int64_t>(amount))));
    if (static_cast<int64_t>(cost) > own.llMoney) {
        NoticeWith(*this, 172, cost);
        return;
    }
    if (cost < 0 || cost > kLargestCost) {
        ShowNoticeText(1450);
        return;
    }
    if (own.sLevel < record->byShownLevel) {
        ShowNoticeText(943);
        return;
    }
    if (BASE_FindEmptyInvenSlot(&own) < 0) {
        NoticeWith(*this, 173, record->nShownValue);
        return;
    }
    StartTimedAction(kCraftAction, kCraftMs, item, 0);
}

void JFieldSceneAB::StartRecipeCraft() {
    if (g_pObjectManager == nullptr || m_pMessageBox == nullptr) return;
    const auto item = static_cast<uint16_t>(m_pMessageBox->m_nValue);
    if (item >= kMakeItemCount) return;
    // An item without a recipe row has nothing to check: the server decides.
    const int row = BASE_FindRecipeIndex(item);
    if (row >= 0 && row < kRecipeCount) {
        const CharacterRecord& own = OwnRecord();
        int missing = 0;
        if (BASE_CheckRecipeMaterials(&own, item, &missing) == 0) {
            RefuseMaterials(*this, item, missing);
            return;
        }
        const RecipeRecord& recipe = g_Recipe[row];
        if (own.sLevel < recipe.byField13) {
            ShowNoticeText(943);
            return;
        }
        if (static_cast<int64_t>(recipe.nField8) > own.llMoney) {
            NoticeWith(*this, 172, recipe.nField8);
            return;
        }
    }
    StartTimedAction(kRecipeAction, kCraftMs, item, 0);
}
