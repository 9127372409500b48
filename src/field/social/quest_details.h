// A quest's details as the quest window and the quest scroll's preview show them: the description
// lines, the experience and money rewards and the reward items as icons that point into a reward
// row array of the scene manager, so that the item tooltip describes them like owned items.
#pragma once

#include <cstdint>

class JFieldSceneAB;
class SGridBox;
struct ItemInstance;

namespace quest_details {

// The icon rows' containers: the quest window's rewards (its details and the reward choice) and
// the preview's.
inline constexpr int kQuestWindowContainer = 44;
inline constexpr int kQuestPreviewContainer = 45;
inline constexpr int kRewardIconLimit = 6;

struct Controls {
    int nDescription;
    int nGrid;
    int nExp;
    int nMoney;
};

// Copies the quest's eight rewards into the rows and puts up to six icons into the grid (with
// bItemsOnly only rewards of the item kind); the number of icons.
int CopyRewards(int nQuestId, ItemInstance* pRows, SGridBox* pGrid, int nContainer, bool bItemsOnly);
// The description (40 lines at most, up to the first empty one), the two reward texts and the
// reward icons of a quest in 1..7167.
void Fill(JFieldSceneAB& scene, int nQuestId, const Controls& controls, ItemInstance* pRows, int nContainer);
// The reward row an icon of those containers points at; null for another container or slot.
const ItemInstance* RewardRow(int nContainer, int nSlot);

}  // namespace quest_details
