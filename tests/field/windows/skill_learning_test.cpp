// Learning a skill at a trainer, moving points in the reset window's working copy, the action
// buttons over the learned skills and the emote panel; the requests are read by the scripted peer.
#include <gtest/gtest.h>

#include <cstring>

#include "field/windows/control_events.h"
#include "item_grids_fixture.h"
#include "ui/seditable_text.h"
#include "ui/skill_rows.h"

namespace control_events_test {
namespace {

class SkillLearningTest : public ItemGridTest {
protected:
    // A list whose row r holds skill ids[r] in that row mode, as last pressed with the left button.
    SListBox* Rows(int nId, std::initializer_list<int> ids, int nMode = kSkillTrainerLine) {
        SListBox* list = List(nId);
        for (int id : ids) list->AddItem(new SListBoxSkillItem(id, nMode, 0, 236));
        list->m_nButtonState = control_events::kListLeftDown;
        return list;
    }
    void SetBit(int nBit) { s->m_SkillResetBits[nBit / 8] |= static_cast<uint8_t>(1 << (nBit % 8)); }
    bool Bit(int nBit) const { return (s->m_SkillResetBits[nBit / 8] & (1 << (nBit % 8))) != 0; }
};

TEST_F(SkillLearningTest, LearningAtATrainerChecksRankMoneyPointsLevelAndClass) {
    s->m_pSkillTrainerLists[0] = Rows(10515, {40, 0});
    SkillRecord& skill = Skill(40);
    std::snprintf(skill.szName, sizeof(skill.szName), "Slash");
    skill.nReqValue64 = 100;
    skill.nReqValue = 2;
    skill.nReqLevel = 10;
    skill.nClass = 10;
    Record().llMoney = 100;
    Record().sSkillPoints = 2;
    Record().sLevel = 10;
    box->Show(0);
    // A row without a skill record does nothing.
    s->AskLearnSkill(1);
    EXPECT_EQ(box->m_bVisible, 0);
    s->m_cNpcMenuKind = 14;
    s->m_nOwnGuildMemberIndex = 0;
    s->m_GuildMembers[0].cRank = 3;
    s->AskLearnSkill(0);
    EXPECT_EQ(Notice(), "T1393");
    EXPECT_EQ(LastRow(), "T1393");
    s->m_cNpcMenuKind = 0;
    const struct {
        void (*change)(CharacterRecord&);
        const char* notice;
    } refusals[] = {
        {[](CharacterRecord& r) { r.llMoney = 99; }, "T913"},
        {[](CharacterRecord& r) { r.sSkillPoints = 1; }, "T942"},
        {[](CharacterRecord& r) { r.sLevel = 9; }, "T943"},
        {[](CharacterRecord& r) { r.cClass = 20; }, "T1050"},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.notice);
        const CharacterRecord kept = Record();
        refusal.change(Record());
        ForgetNotice();
        s->AskLearnSkill(0);
        EXPECT_EQ(Notice(), refusal.notice);
        EXPECT_EQ(box->m_bVisible, 0);
        Record() = kept;
    }
    s->AskLearnSkill(0);
    EXPECT_EQ(box->m_bVisible, 1);
    EXPECT_EQ(s->MessageBoxPurpose(), 10244);
    EXPECT_EQ(box->m_nValue, 40);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SkillLearningTest, PointsMoveInTheWorkingCopy) {
    s->m_pSkillResetControls[0] = Rows(18210, {17, 97, 33}, kSkillResetLower);
    Skill(17).nMaxLevel = 3;
    Skill(97).nMaxLevel = 3;
    Skill(33).nMaxLevel = 2;
    Skill(33).nClass = 10;
    Skill(17).nClass = 10;
    s->m_sSkillResetPoints = 5;
    // Row 0's run starts at bit 17, which is clear: nothing to take.
    s->RemoveSkillPoint(18256);
    EXPECT_EQ(Notice(), "T1148");
    // Place 97 keeps its points whatever its bits.
    SetBit(97);
    ForgetNotice();
    s->RemoveSkillPoint(18257);
    EXPECT_EQ(Notice(), "T1148");
    EXPECT_TRUE(Bit(97));
    // Adding sets the lowest clear bit of the run and spends a point; taking clears the highest.
    SetBit(19);
    s->AddSkillPoint(18217);
    EXPECT_TRUE(Bit(17));
    EXPECT_EQ(s->m_sSkillResetPoints, 4);
    s->AddSkillPoint(18217);
    EXPECT_TRUE(Bit(18));
    EXPECT_EQ(s->m_sSkillResetPoints, 3);
    s->RemoveSkillPoint(18256);
    EXPECT_FALSE(Bit(19));
    EXPECT_EQ(s->m_sSkillResetPoints, 4);
    // At the highest level no more points go in.
    SetBit(33);
    SetBit(34);
    ForgetNotice();
    s->AddSkillPoint(18219);
    EXPECT_EQ(Notice(), "T1149");
    EXPECT_EQ(s->m_sSkillResetPoints, 4);
    // Without enough free points.
    Skill(17).nReqValue = 5;
    ForgetNotice();
    s->AddSkillPoint(18217);
    EXPECT_EQ(Notice(), "T942");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SkillLearningTest, ActionButtonsUseTheLearnedSkillsTheyName) {
    s->m_pSkillLists[0] = Rows(9993, {6600, 6648, 4849, 300, 301, 302, 303});
    Skill(6600).nField0 = Skill(6648).nField0 = Skill(4849).nField0 = 1;
    Skill(300).nField216 = 1;
    Skill(301).nField224 = 5;
    Skill(302).nField224 = 6;
    Skill(303).nField224 = 1;
    for (int button = 0; button < 6; ++button) s->OnControlEvent(26625 + button, 0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(s->calls, std::vector<std::string>{"StartTimedAction(4849,4000,0,0)"});
    s->OnControlEvent(26625 + 6, 0);
    ExpectOne(0x3029, Body(16).At<int32_t>(12, 303));
    // A button naming a slot past the third list, or an empty row, does nothing.
    s->m_byActionButtonSlots[7] = 60;
    s->OnControlEvent(26625 + 7, 0);
    s->OnControlEvent(26625 + 8, 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SkillLearningTest, TheEmotePanelDragsPlaysOrTypesTheKeyword) {
    SGridBox* grid = Cells(16644, 11, 1);
    EmotionRecord& wave = app.m_pObjectManager->m_Emotion[3];
    wave.nMotion = 65;
    std::snprintf(wave.szKeyword, sizeof(wave.szKeyword), "/wave");
    Click(16644, 3, kGridLeftDown);
    EXPECT_EQ(Cursor().m_nDragKind, kDragRowIcon);
    Cursor().StopDragging();
    g_nEdition = 5;
    Click(16644, 3, kGridLeftDown);
    EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
    g_nEdition = 0;
    Click(16644, 3, kGridLeftUp);
    ExpectOne(0x3004, Body(20).At<int32_t>(12, 65).At<int32_t>(16, 1));
    Item(50, 1019);
    Record().Equip[6].wItemId = 50;
    Click(16644, 3, kGridRightUp);
    EXPECT_EQ(Notice(), "T1359");
    EXPECT_TRUE(Sent().empty());
    // With the chat input focused the keyword is typed, within the input's limit.
    auto* input =
        AddControl(new SEditableText(-1, "hi ", 200, 0, 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0), 8195);
    s->m_pChatInput = input;
    s->m_pControlContainer->SetFocus(input);
    Click(16644, 3, kGridLeftUp);
    EXPECT_STREQ(input->GetText(), "hi /wave");
    const std::string longText(124, 'a');
    input->SetText(longText.c_str());
    Click(16644, 3, kGridLeftUp);
    EXPECT_EQ(std::string(input->GetText()), longText + "/w");
    EXPECT_TRUE(Sent().empty());
    // Cells past the eleven emotes do nothing.
    grid->m_nLastAction = kGridLeftUp;
    s->OnControlEvent(16644, 11);
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace control_events_test
