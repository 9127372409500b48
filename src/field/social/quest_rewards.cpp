// A quest's rewards where the player meets them: the quest window's details, the preview of a
// quest scroll and the reward choice the server offers, in which the player picks one item.
#include <cstdio>
#include <cstring>

#include "data/character_record.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/object_manager_state.h"
#include "data/quest_record.h"
#include "data/shared_rules.h"
#include "data/strdef_table.h"
#include "field/core/field_scene_b.h"
#include "field/social/quest_details.h"
#include "field/social/quest_slots.h"
#include "field/windows/control_events.h"
#include "render/colours.h"
#include "ui/item_rows.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/text_rows.h"
#include "ui/tooltip_panels.h"

namespace quest_details {

namespace {

// Compared with a reward's nKind when the caller wants items alone; without that filter, a reward
// of another kind still gets an icon if its item id is positive.
constexpr int kRewardKindItem = 13;
// Rewards of this item kind always show a count of 1.
constexpr int kSingleCountKind = 205;
constexpr int kDescriptionLines = 40;
constexpr int16_t kIconRowWidth = 223;
constexpr int16_t kIconRowHeight = 16;
constexpr int16_t kLineWidth = 270;
constexpr int16_t kLineHeight = 16;

static_assert(ObjectManagerState::kQuestRewardRows == kQuestRewardCount);

}  // namespace

int CopyRewards(int nQuestId, ItemInstance* pRows, SGridBox* pGrid, int nContainer, bool bItemsOnly) {
    const QuestRecord* quest = quest_slots::Quest(nQuestId);
    if (quest == nullptr || pRows == nullptr) return 0;
    // The rows are copied before the filtering below, so row i stays reward i of the quest and
    // nothing of the previously shown quest is left behind.
    for (int i = 0; i < kQuestRewardCount; ++i) pRows[i] = quest->Reward[i].Item;
    int icons = 0;
    for (int i = 0; i < kQuestRewardCount && icons < kRewardIconLimit; ++i) {
        ItemInstance& row = pRows[i];
        // Read as a signed number, so an id of 0 and ids from 0x8000 up count as an empty reward.
        if (static_cast<int16_t>(row.wItemId) <= 0) continue;
        if (bItemsOnly && quest->Reward[i].nKind != kRewardKindItem) continue;
        const ItemRecord* item = game_tables::FindItem(row.wItemId);
        // Changes the copied row, not the quest table; rows after the sixth icon are not reached
        // and keep the table's count.
        if (item != nullptr && item->sKind == kSingleCountKind) row.wCount = 1;
        if (pGrid != nullptr) {
            // The icon stores the reward's row i, but its column is the running icon count, so
            // gaps close up. With valid rewards 0 and 3, the icons stand in columns 0 and 1 and
            // point at rows 0 and 3.
            pGrid->AddIconAt(new SListBoxIconItem(pRows, i, nContainer, kWhite, kWhite, 0, 0, kIconRowWidth,
                                                  kIconRowHeight, -1),
                             icons, 0);
        }
        ++icons;
    }
    return icons;
}

// Adds to the description list without emptying it, so callers clear that list first; the reward
// grid is cleared here. An unknown quest returns before anything is touched, which leaves old
// texts standing unless the caller resets them.
void Fill(JFieldSceneAB& scene, int nQuestId, const Controls& controls, ItemInstance* pRows, int nContainer) {
    const QuestRecord* quest = quest_slots::Quest(nQuestId);
    if (quest == nullptr) return;
    if (SListBox* description = control_events::ListById(scene, controls.nDescription)) {
        for (int line = 0; line < kDescriptionLines; ++line) {
            char text[1024];
            scene.BuildTooltipText(text, static_cast<uint16_t>(quest->sSpeechAccept),
                                   static_cast<unsigned>(line), sizeof(text));
            if (text[0] == '\0') break;
            description->AddItem(
                new SListBoxColorItem(text, kWhite, 0, 0, kLineWidth, kLineHeight, 0, 0, 1, 0, 0));
        }
    }
    char value[32];
    // The experience depends on the character's current level, while the money below depends on
    // the quest alone.
    std::snprintf(value, sizeof(value), "%d",
                  static_cast<int>(BASE_GetQuestExpReward(nQuestId, scene.OwnRecord().sLevel)));
    control_events::SetTextOf(scene, controls.nExp, value);
    std::snprintf(value, sizeof(value), "%d", static_cast<int>(BASE_GetQuestMoneyReward(nQuestId)));
    control_events::SetTextOf(scene, controls.nMoney, value);
    auto* grid = dynamic_cast<SGridBox*>(scene.ControlById(controls.nGrid));
    if (grid != nullptr) grid->Clear();
    CopyRewards(nQuestId, pRows, grid, nContainer, false);
    // The reward rows have just been overwritten in place, so a tooltip built from their old
    // contents no longer fits.
    TooltipStale = 1;
}

const ItemInstance* RewardRow(int nContainer, int nSlot) {
    if (g_pObjectManager == nullptr || nSlot < 0 || nSlot >= ObjectManagerState::kQuestRewardRows)
        return nullptr;
    if (nContainer == kQuestWindowContainer) return &g_pObjectManager->m_QuestWindowRewards[nSlot];
    if (nContainer == kQuestPreviewContainer) return &g_pObjectManager->m_QuestPreviewRewards[nSlot];
    return nullptr;
}

}  // namespace quest_details

namespace {

constexpr int kRequestWindow = 13393;
constexpr int kChoiceWindow = 12369;
constexpr int kChoiceGrid = 12375;
constexpr int kChoicePurpose = 12375;
constexpr int kTextChoiceQuestion = 119;
constexpr uint32_t kChoiceNameColour = 0xFFAAFFAA;
constexpr int kPreviewDescription = 12405;
constexpr int kPreviewGrid = 12406;
constexpr int kPreviewMoney = 12408;
constexpr int kPreviewExp = 12410;

// The pending choice names a quest row (0..7167, as the server's choice is tested).
bool ChoicePending(const JFieldSceneAB& scene) {
    // Row 0 passes here although quest_slots::Quest gives null for it: the choice window then
    // opens with an empty grid, and a click on it is refused.
    return scene.m_nPendingRewardQuest >= 0 && scene.m_nPendingRewardQuest <= quest_slots::kLastQuestId;
}

}  // namespace

int JFieldSceneB::ShowQuestRewardChoice() {
    control_events::Hide(*this, kRequestWindow);
    if (!ChoicePending(*this)) return 1;
    auto* grid = dynamic_cast<SGridBox*>(ControlById(kChoiceGrid));
    if (grid != nullptr) grid->Clear();
    quest_details::CopyRewards(m_nPendingRewardQuest,
                               g_pObjectManager != nullptr ? g_pObjectManager->m_QuestWindowRewards : nullptr,
                               grid, quest_details::kQuestWindowContainer, true);
    control_events::Show(*this, kChoiceWindow);
    return 1;
}

int JFieldSceneB::OnRewardChoiceIcon(int nColumn) {
    if (!ChoicePending(*this) || nColumn < 0 || nColumn >= quest_details::kRewardIconLimit) return 0;
    auto* grid = dynamic_cast<SGridBox*>(ControlById(kChoiceGrid));
    const auto* icon =
        grid != nullptr ? dynamic_cast<const SListBoxIconItem*>(grid->GetIconAt(nColumn, 0)) : nullptr;
    const QuestRecord* quest = quest_slots::Quest(m_nPendingRewardQuest);
    if (icon == nullptr || quest == nullptr || m_pMessageBox == nullptr) return 0;
    const int reward = icon->m_sSlotIndex;
    if (reward < 0 || reward >= kQuestRewardCount) return 0;
    char name[256] = {};
    GetItemDisplayName(quest->Reward[reward].Item.wItemId, name, sizeof(name));
    control_events::OpenMessageBox(*this, kChoicePurpose, StrDef(kTextChoiceQuestion), name,
                                   kChoiceNameColour);
    m_pMessageBox->m_nValue = nColumn;
    return 1;
}

void JFieldSceneAB::FillQuestPreview(int nQuestId) {
    if (SListBox* description = control_events::ListById(*this, kPreviewDescription)) description->Clear();
    if (auto* grid = dynamic_cast<SGridBox*>(ControlById(kPreviewGrid))) grid->Clear();
    // Fill would return early for such an id and leave the previous quest's numbers, so they are
    // set to 0 here.
    if (quest_slots::Quest(nQuestId) == nullptr) {
        control_events::SetTextOf(*this, kPreviewExp, "0");
        control_events::SetTextOf(*this, kPreviewMoney, "0");
        return;
    }
    quest_details::Fill(*this, nQuestId, {kPreviewDescription, kPreviewGrid, kPreviewExp, kPreviewMoney},
                        g_pObjectManager != nullptr ? g_pObjectManager->m_QuestPreviewRewards : nullptr,
                        quest_details::kQuestPreviewContainer);
}
