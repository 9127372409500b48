// The skill lists built from the learned-skill bits: the skill window, a trainer's list and the
// skill-reset window.
#include <gtest/gtest.h>

#include <vector>

#include "combat_fixture.h"
#include "data/skill_record.h"
#include "field/core/field_scene_globals.h"
#include "field/messages/service_window_messages.h"
#include "ui/skill_rows.h"
#include "ui/slist_box.h"
#include "ui/stext.h"

namespace field_combat_test {
namespace {

// Supplies what the three windows need: empty lists to fill, a way to set learned bits, and a way
// to read the skill ids back out of the rows.
class SkillWindowTest : public CombatTest {
protected:
    SListBox* List() {
        return AddControl(new SListBox(-1, 16, 5, 0, 0, 100, 100, 0, 6, 0, 0, 0, -1, -1), -1);
    }
    // Bits are numbered from the lowest bit of byte 0, so bit 17 is bit 1 of byte 2. They are
    // OR-ed in, so several calls add up.
    static void Learn(uint8_t* bits, int first, int count) {
        for (int n = first; n < first + count; ++n) bits[n / 8] |= static_cast<uint8_t>(1 << (n % 8));
    }
    // Returns the ids in row order. The cast result isn't checked, so the list may hold skill rows
    // only.
    static std::vector<int> Skills(SListBox* list) {
        std::vector<int> skills;
        for (int i = 0; i < list->m_sCount; ++i)
            skills.push_back(dynamic_cast<SListBoxSkillItem*>(list->GetItem(i))->m_sSkillId);
        return skills;
    }
};

// With this class an id is 960 plus its bit number. Bits 1 to 3 give 963 as the highest rank, bit
// 945 gives 1905, and the full chain 97 to 112 gives 1072. Bits 18 to 21 yield no row because bit
// 17, which starts their chain, is not set.
TEST_F(SkillWindowTest, TheSkillWindowListsTheHighestLearnedRankOfEveryStartedChain) {
    for (SListBox*& list : scene->m_pSkillLists) list = List();
    scene->m_pSkillPointText = AddControl(new SText(-1, "", 0xFFFFFFFF, 0, 0, 50, 10, 0, 0, 0, 0), 9999);
    Record().cClass = 10;  // family 1: ids from 960
    Learn(Record().LearnedSkillBits, 1, 3);
    Learn(Record().LearnedSkillBits, 18, 4);  // the chain of bit 17 lacks its first rank
    Learn(Record().LearnedSkillBits, 97, 16);
    Learn(Record().LearnedSkillBits, 945, 1);
    Record().sSkillPoints = 12;
    scene->RefreshSkillList(0);
    EXPECT_EQ(Skills(scene->m_pSkillLists[4]), (std::vector<int>{963, 1905}));
    EXPECT_EQ(Skills(scene->m_pSkillLists[0]), (std::vector<int>{960 + 97 + 15}));
    EXPECT_STREQ(scene->m_pSkillPointText->GetText(), "12");
}

// Chain 17 has both of its ranks and gets no row. Chain 33 has none learned and offers its first
// rank; chain 289 has one and offers 290, shown in red because of the level it requires.
TEST_F(SkillWindowTest, ATrainerOffersTheNextRankAndNothingForAFinishedChain) {
    for (SListBox*& list : scene->m_pSkillTrainerLists) list = List();
    // In class 0 the ids and the bit numbers coincide, so 17 can serve as both.
    Record().cClass = 0;
    Learn(Record().LearnedSkillBits, 17, 2);
    Skill(17).nMaxLevel = 2;  // both ranks learned
    Skill(33).nMaxLevel = 3;
    Skill(289).nMaxLevel = 4;
    Learn(Record().LearnedSkillBits, 289, 1);
    Skill(290).nReqLevel = 50;  // too high: the row is red
    // The scene keeps the menu as raw bytes, so the test fills in the message through a cast.
    auto& menu = *reinterpret_cast<MSG_NpcMenu*>(scene->m_NpcMenuRecord);
    menu.wMenuKind = kNpcMenuTrainer;
    menu.sEntries[0] = 17;
    menu.sEntries[1] = 33;
    menu.sEntries[2] = 289;
    scene->RefreshSkillTrainerList();
    EXPECT_EQ(Skills(scene->m_pSkillTrainerLists[0]), (std::vector<int>{33}));
    ASSERT_EQ(Skills(scene->m_pSkillTrainerLists[2]), (std::vector<int>{290}));
    EXPECT_EQ(scene->m_pSkillTrainerLists[2]->GetItem(0)->m_TextSprite.dwColor, 0xFFFF0000u);
}

// Six lists of six rows take 36 entries and the seventh gets the other four. Entry i starts at id
// 1 + 16 * i, so entry 36 is 577.
TEST_F(SkillWindowTest, FortyResetEntriesPutTheLastFourInTheSeventhList) {
    SListBox* lists[7];
    for (int k = 0; k < 7; ++k) scene->m_pSkillResetControls[k] = lists[k] = List();
    scene->m_pSkillResetWnd = AddControl(new SText(-1, "", 0xFFFFFFFF, 0, 0, 50, 10, 0, 0, 0, 0), 19200);
    scene->m_pSkillResetExtra = AddControl(new SText(-1, "", 0xFFFFFFFF, 0, 0, 50, 10, 0, 0, 0, 0), 19233);
    for (int i = 0; i < 40; ++i) scene->m_sSkillResetChains[i] = static_cast<int16_t>(1 + 16 * i);
    // Forty chains of 16 ids reach up to 640, so each id in them has a maximum level.
    for (int id = 1; id <= 640; ++id) Skill(id).nMaxLevel = 5;
    Learn(scene->m_SkillResetBits, 1, 2);  // entry 0: two ranks learned
    scene->m_sSkillResetPoints = 7;
    EXPECT_EQ(scene->RefreshSkillResetWindow(), 1);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(lists[k]->m_sCount, 6) << k;
    EXPECT_EQ(lists[6]->m_sCount, 4);
    EXPECT_EQ(Skills(lists[6]), (std::vector<int>{577, 593, 609, 625}));
    // The row shows the highest rank learned, id 2, not the chain's first id.
    EXPECT_EQ(Skills(lists[0])[0], 2);
    EXPECT_EQ(scene->m_sSkillResetRanks, 1);
    EXPECT_STREQ(dynamic_cast<SText*>(scene->m_pSkillResetExtra)->GetText(), "7");

    // Without the window or its points label nothing is touched.
    scene->m_pSkillResetExtra = nullptr;
    // The list is emptied first, so a count of 0 afterwards proves the refresh added nothing. The
    // return value is 1 either way.
    lists[0]->Clear();
    EXPECT_EQ(scene->RefreshSkillResetWindow(), 1);
    EXPECT_EQ(lists[0]->m_sCount, 0);
}

}  // namespace
}  // namespace field_combat_test
