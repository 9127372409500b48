// The special skill window's tabs, its learned-skill rows and the special slot rows: the guild
// rank's rule, the request for a skill and what a running slot does when clicked.
#include <gtest/gtest.h>

#include "data/skill_record.h"
#include "data/social_records.h"
#include "item_work_fixture.h"
#include "scene/cmsgbox.h"
#include "ui/skill_rows.h"
#include "ui/smessage_box.h"

namespace control_events_test {
namespace {

class SpecialControlsTest : public ItemWorkTest {
protected:
    void SetUp() override {
        ItemWorkTest::SetUp();
        for (int k = 0; k < 4; ++k) {
            Text(10020 + k);
            lists[k] = List(10024 + k);
        }
        s->m_nOwnGuildMemberIndex = 3;
    }
    void Rank(int nRank) { s->m_GuildMembers[3].cRank = static_cast<int8_t>(nRank); }
    std::vector<std::string>& Calls() { return s->calls; }
    int OpenType() const {
        const CMSGBox* boxes = s->m_pMsgBox;
        for (int i = 0; i < kRequestBoxCount; ++i)
            if (boxes->m_pBox[i] != nullptr && boxes->m_pBox[i]->m_bVisible != 0) return boxes->m_nType[i];
        return -1;
    }
    SListBox* lists[4] = {};
};

TEST_F(SpecialControlsTest, ATabShowsItsListAlone) {
    s->SelectSpecialSkillPage(2);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Shown(10024 + k), k == 2) << k;
        auto* tab = dynamic_cast<SText*>(s->ControlById(10020 + k));
        EXPECT_EQ(tab->m_Font.dwTextColor, k == 2 ? 0xFFFFFFFFu : 0xFF666666u) << k;
    }
}

TEST_F(SpecialControlsTest, ASkillRowNeedsTheRankOrTheRightThenAsksForTheSkill) {
    Skill(5000).nField0 = 1;
    lists[1]->AddItem(new SListBoxSkillItem(5000, 0, 1, 200));
    Rank(1);
    s->OnSpecialSkillRow(1, 0);
    EXPECT_EQ(Notice(), "T726");
    EXPECT_EQ(LastRow(), "T726");
    EXPECT_EQ(system_list->GetItem(system_list->m_sCount - 1)->m_Font.dwTextColor, 0xFFAAAAAAu);

    // The rank's right bit 2 is enough; the skill is asked for on a left press.
    for (int id : {18032, 18336, 18652}) Window(id, false);
    delete s->m_pMsgBox;
    s->m_pMsgBox = new CMSGBox(s);
    s->m_GuildBlock.bySettings[1] = 4;
    Record().nHP = 10;
    ForgetNotice();
    s->OnSpecialSkillRow(1, 0);
    EXPECT_EQ(Notice(), blank);
    EXPECT_EQ(OpenType(), -1);
    lists[1]->m_nButtonState = control_events::kListLeftDown;
    // Not while the own character has no hit points.
    Record().nHP = 0;
    s->OnSpecialSkillRow(1, 0);
    EXPECT_EQ(OpenType(), -1);
    Record().nHP = 10;
    s->OnSpecialSkillRow(1, 0);
    EXPECT_EQ(OpenType(), 11);
}

TEST_F(SpecialControlsTest, ASlotRowTimesSkill4849AndAsksForOthers) {
    Rank(4);
    Skill(4849).nField0 = 1;
    Skill(6600).nField0 = 1;
    Skill(5100).nField0 = 1;
    s->m_sSpecialSlotIds[0] = 4849;
    s->m_sSpecialSlotIds[1] = 6600;
    s->m_sSpecialSlotIds[2] = 5100;
    box->Show(0);
    s->OnSpecialSlotRow(0);
    EXPECT_EQ(Calls().back(), "StartTimedAction(4849,4000,0,0)");
    Calls().clear();
    s->OnSpecialSlotRow(1);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(box->m_bVisible, 0);
    s->OnSpecialSlotRow(2);
    EXPECT_EQ(box->m_nPurpose, 15458);
    EXPECT_EQ(box->m_nValue, 5100);
    // Not the guild master: nothing.
    box->Show(0);
    Rank(3);
    s->OnSpecialSlotRow(0);
    EXPECT_TRUE(Calls().empty());
}

}  // namespace
}  // namespace control_events_test
