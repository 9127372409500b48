// A quest's reward icons: at most six, a single count for the one item kind, the preview's own
// rows, and the reward choice that offers only item rewards and sends the column among them.
#include <gmock/gmock.h>

#include "quest_fixture.h"
#include "support/peer_fields.h"
#include "ui/item_rows.h"

namespace field_social_test {
namespace {

// Checks how a quest record's rewards become icons in the preview and choice grids, and how a
// click on a choice becomes a message to the server. RewardQuest builds the record that both
// fillers read, and each icon carries the index of its reward, which IconReward reads back. The
// choice depends on an order of calls: m_nPendingRewardQuest names the quest,
// ShowQuestRewardChoice fills the grid, OnRewardChoiceIcon opens the question, and OnMessageBoxOk
// sends the answer and clears the pending quest.
class QuestRewardsTest : public QuestTest {
protected:
    // Quest 80 with one reward per kind, reward i giving item 901 + i, ten of each.
    QuestRecord& RewardQuest(std::initializer_list<int> kinds) {
        QuestRecord& quest = Quest(80, "Bounty");
        int i = 0;
        for (int kind : kinds) {
            quest.Reward[i].nKind = kind;
            // Item ids follow the position, so a row can be traced back to its reward: index 7
            // gives item 908.
            quest.Reward[i].Item.wItemId = static_cast<uint16_t>(901 + i);
            quest.Reward[i].Item.dwCount = 10;
            std::snprintf(Item(901 + i).szName, sizeof(ItemRecord::szName), "Prize%d", i);
            ++i;
        }
        return quest;
    }
    void SetUp() override {
        QuestTest::SetUp();
        // The answer recolours this button's text, so it has to exist before the choice test
        // confirms.
        choice_button = AddToggle(12303, 0);
    }
    // Gives -1 for an empty cell or another kind of item, which can't be mistaken for a reward
    // index.
    static int IconReward(SGridBox* g, int column) {
        const auto* icon = dynamic_cast<SListBoxIconItem*>(g->GetIconAt(column, 0));
        return icon != nullptr ? icon->m_sSlotIndex : -1;
    }

    SButton* choice_button = nullptr;
};

TEST_F(QuestRewardsTest, ThePreviewShowsTheFirstSixRewardsAndTheSingleCountKindAsOne) {
    RewardQuest({13, 13, 13, 13, 13, 13, 13, 13});
    // Item 903 belongs to reward 2, so that row must drop from the record's ten to one while its
    // neighbour keeps ten.
    Item(903, 205);
    world->FillQuestPreview(80);
    EXPECT_EQ(preview->m_nIconCount, 6);
    EXPECT_EQ(IconReward(preview, 5), 5);
    EXPECT_EQ(Manager().m_QuestPreviewRewards[7].wItemId, 908) << "all eight rows are copied";
    EXPECT_EQ(Manager().m_QuestPreviewRewards[2].dwCount, 1u);
    EXPECT_EQ(Manager().m_QuestPreviewRewards[1].dwCount, 10u);
    EXPECT_EQ(Manager().m_QuestWindowRewards[0].wItemId, 0) << "the preview keeps its own rows";

    // This id yields no quest, so the grid that just held six icons must be emptied and the texts
    // set to 0.
    world->FillQuestPreview(7168);
    EXPECT_EQ(preview->m_nIconCount, 0);
    EXPECT_EQ(TextOf(12410), "0");
    EXPECT_EQ(TextOf(12408), "0");
}

TEST_F(QuestRewardsTest, TheChoiceOffersItemRewardsAndAsksWithTheColumnAmongThem) {
    // The item rewards are those of kind 13, at indexes 1, 3 and 4. They fill columns 0, 1 and 2,
    // so column 1 stands for reward 3.
    RewardQuest({1, 13, 5, 13, 13});
    world->m_nPendingRewardQuest = 80;
    world->ShowQuestRewardChoice();
    EXPECT_TRUE(world->IsControlShown(12369));
    EXPECT_FALSE(world->IsControlShown(13393));
    EXPECT_EQ(choice->m_nIconCount, 3);
    EXPECT_EQ(IconReward(choice, 1), 3);

    EXPECT_EQ(world->OnRewardChoiceIcon(1), 1);
    ASSERT_TRUE(box->m_bVisible);
    EXPECT_EQ(box->m_nPurpose, 12375);
    EXPECT_EQ(box->m_nValue, 1) << "the column, not the reward's index";
    EXPECT_EQ(std::string(box->m_pLines[1]->GetText()), "Prize3");

    world->OnMessageBoxOk();
    const std::vector<test_support::PeerFrame> sent = sink->Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x3030);
    // The payload starts after a 12-byte header: the quest id at 12, the chosen column at 16.
    EXPECT_EQ(test_support::FrameField<int32_t>(sent[0], 12), 80);
    EXPECT_EQ(test_support::FrameField<int32_t>(sent[0], 16), 1);
    EXPECT_EQ(world->m_nPendingRewardQuest, -1);
    EXPECT_FALSE(world->IsControlShown(12369));
    ASSERT_NE(choice_button->m_pFont, nullptr);
    EXPECT_EQ(choice_button->m_pFont->dwTextColor, 0xFFAAAAAAu);
    world->ShowQuestRewardChoice();
    EXPECT_FALSE(world->IsControlShown(12369)) << "the reopening button does nothing once chosen";

    // The pending quest is put back so that the refusals below are due to the column: with three
    // icons in the grid, 0 to 2 are the valid ones.
    world->m_nPendingRewardQuest = 80;
    box->Show(0);
    for (int column : {3, 6, -1}) EXPECT_EQ(world->OnRewardChoiceIcon(column), 0) << column;
    EXPECT_FALSE(box->m_bVisible);
}

TEST_F(QuestRewardsTest, NoChoicePendingOpensNothing) {
    RewardQuest({13});
    world->m_nPendingRewardQuest = -1;
    world->ShowQuestRewardChoice();
    EXPECT_FALSE(world->IsControlShown(12369));
    EXPECT_EQ(world->OnRewardChoiceIcon(0), 0);
    world->m_nPendingRewardQuest = 7168;
    world->ShowQuestRewardChoice();
    EXPECT_FALSE(world->IsControlShown(12369));
}

}  // namespace
}  // namespace field_social_test
