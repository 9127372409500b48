// The special skills: the book's next levels by tab and count, the learned skills of window 10017,
// the six slots ordered by their ends, the slot tooltip and the window toggle.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "control_events_fixture.h"
#include "field/messages/service_window_messages.h"
#include "ui/skill_rows.h"

namespace control_events_test {
namespace {

class SpecialScene : public JFieldScene {
public:
    void ShowSkillRecordTooltip(int nSkillId) override { tooltips.push_back(nSkillId); }
    std::vector<int> tooltips;
};

class SpecialSkillTest : public ControlEventTest {
protected:
    void SetUp() override {
        ControlEventTest::SetUp();
        world = nullptr;
        s = ReplaceScene(new SpecialScene);
    }
    void Learn(int nBit) { s->m_GuildFlags[nBit / 8] |= static_cast<uint8_t>(1 << (nBit % 8)); }
    void Offer(std::initializer_list<int16_t> ids) {
        MSG_NpcMenu menu{};
        int n = 0;
        for (int16_t id : ids) menu.sEntries[n++] = id;
        std::memcpy(s->m_NpcMenuRecord, &menu, sizeof(menu));
    }
    // A special skill of eight levels with the book tab code.
    void Special(int nFirst, int nTab, int nMaxLevel = 8) {
        for (int k = 0; k < 8; ++k) Skill(nFirst + k).nField0 = 1;
        Skill(nFirst).nClass = nTab;
        Skill(nFirst).nMaxLevel = nMaxLevel;
    }
    static std::vector<int> Ids(SControl* pControl) {
        auto* pList = dynamic_cast<SListBox*>(pControl);
        std::vector<int> ids;
        for (int i = 0; pList != nullptr && i < pList->m_sCount; ++i)
            ids.push_back(dynamic_cast<SListBoxSkillItem*>(pList->GetItem(i))->m_sSkillId);
        return ids;
    }

    SpecialScene* s = nullptr;
};

TEST_F(SpecialSkillTest, TheBookListsTheNextLevelsByTabAndCount) {
    for (int k = 0; k < 7; ++k) s->m_pSkillTrainerLists[k] = List(10515 + k);
    // Bits 0, 1 and 3: the first skill stands at level 2, so level 3 (7298) is offered.
    Learn(0);
    Learn(1);
    Learn(3);
    Special(7296, 91);
    // Fully learned at its highest level of 3: not listed.
    Special(7304, 91, 3);
    for (int bit : {8, 9, 10}) Learn(bit);
    for (int n = 2; n <= 7; ++n) Special(7296 + 8 * n, 91);
    Special(7360, 92);
    Special(7368, 93);
    // An id outside the special skills and an empty place are skipped.
    Offer({7296, 0, 7304, 7312, 100, 7320, 7328, 7336, 7344, 7352, 7360, 7368});
    s->RefreshSpecialSkillWindow();
    EXPECT_EQ(Ids(s->m_pSkillTrainerLists[0]), (std::vector<int>{7298, 7312, 7320, 7328, 7336, 7344}));
    // The seventh tab-91 skill goes to list 5; tab 92 below twelve listed to list 1; tab 93 to 2.
    EXPECT_EQ(Ids(s->m_pSkillTrainerLists[5]), (std::vector<int>{7352}));
    EXPECT_EQ(Ids(s->m_pSkillTrainerLists[1]), (std::vector<int>{7360}));
    EXPECT_EQ(Ids(s->m_pSkillTrainerLists[2]), (std::vector<int>{7368}));
    // A four-list book has no list 5: that row is dropped, the others stay.
    s->m_pSkillTrainerLists[4] = s->m_pSkillTrainerLists[5] = s->m_pSkillTrainerLists[6] = nullptr;
    s->RefreshSpecialSkillWindow();
    EXPECT_EQ(Ids(s->m_pSkillTrainerLists[0]).size(), 6u);
    EXPECT_EQ(Ids(s->m_pSkillTrainerLists[2]), (std::vector<int>{7368}));
}

TEST_F(SpecialSkillTest, WindowTenThousandSeventeenListsTheLearnedLevels) {
    for (int k = 0; k < 4; ++k) s->m_pWnd10017Pages[k] = List(10024 + k);
    Text(10029);
    Text(10031);
    Learn(0);
    // Eight learned levels show as the seventh: the window counts no further.
    for (int bit = 48; bit < 56; ++bit) Learn(bit);
    Learn(8 * 13);
    Learn(8 * 31);
    Learn(8 * 31 + 1);
    s->m_Special.byPoints = 4;
    s->m_Special.nTotal = 1234;
    s->RefreshSpecialBuffSlots();
    EXPECT_EQ(Ids(s->m_pWnd10017Pages[0]), (std::vector<int>{7296}));
    EXPECT_EQ(Ids(s->m_pWnd10017Pages[1]), (std::vector<int>{7350}));
    EXPECT_EQ(Ids(s->m_pWnd10017Pages[2]), (std::vector<int>{7400}));
    EXPECT_EQ(Ids(s->m_pWnd10017Pages[3]), (std::vector<int>{7545}));
    EXPECT_EQ(std::string(dynamic_cast<SText*>(s->ControlById(10029))->GetText()), "4");
    EXPECT_EQ(std::string(dynamic_cast<SText*>(s->ControlById(10031))->GetText()), "1234");
}

TEST_F(SpecialSkillTest, TheSlotsShowByTheirEndsAndTheTooltipFollowsTheRows) {
    SPanel* panel = Window(10654, false);
    for (int t = 0; t < 6; ++t) {
        s->m_pSpecialSlots[0][t] = Window(10657 + t, false);
        s->m_pSpecialSlots[2][t] = Text(10689 + t);
    }
    s->m_pSpecialSlotWnd = panel;
    s->SortSpecialSlots();
    EXPECT_EQ(panel->m_bVisible, 0);
    Skill(7296).nField224 = 5;
    Skill(7304).nField224 = 0;
    Skill(7312).nField224 = 3;
    // Slot 1 and 3 end together and keep their order; slot 2 ends last and shows first.
    s->m_Special.Slots[1] = {7296, 500};
    s->m_Special.Slots[2] = {7312, 900};
    s->m_Special.Slots[3] = {7304, 500};
    s->SortSpecialSlots();
    EXPECT_EQ(panel->m_bVisible, 1);
    const int16_t expected[6] = {7312, 7296, 7304, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s->m_sSpecialSlotIds[i], expected[i]);
        EXPECT_EQ(s->m_pSpecialSlots[0][i]->m_bVisible, expected[i] != 0 ? 1 : 0);
    }
    EXPECT_EQ(dynamic_cast<SText*>(s->m_pSpecialSlots[2][0])->m_TextSprite.dwColor, 0xFFFF0000u);
    EXPECT_EQ(dynamic_cast<SText*>(s->m_pSpecialSlots[2][1])->m_TextSprite.dwColor, 0xFFAA00FFu);
    // The rows are 27 pixels high from 16 below the panel's top; an empty row shows nothing.
    EXPECT_EQ(s->ShowSpecialSlotTooltip(10, 16 + 27 + 3), 1);
    EXPECT_EQ(s->ShowSpecialSlotTooltip(10, 16 + 27 * 3 + 3), 0);
    EXPECT_EQ(s->ShowSpecialSlotTooltip(90, 20), 0);
    EXPECT_EQ(s->tooltips, std::vector<int>{7296});
    // A free slot in the middle of the order leaves its row hidden.
    s->m_Special.Slots[1] = {};
    s->SortSpecialSlots();
    EXPECT_EQ(s->m_sSpecialSlotIds[1], 7304);
    EXPECT_EQ(s->m_pSpecialSlots[2][2]->m_bVisible, 0);
}

TEST_F(SpecialSkillTest, TheToggleRefusesUnderTheMenuLock) {
    SPanel* window = Window(10017, false);
    s->m_bActionLockBuff = 1;
    s->OnControlEvent(10019, 0);
    EXPECT_EQ(Notice(), "T2130");
    EXPECT_EQ(window->m_bVisible, 0);
    s->m_bActionLockBuff = 0;
    s->OnControlEvent(10019, 0);
    EXPECT_EQ(window->m_bVisible, 1);
    EXPECT_EQ(s->m_pControlContainer->m_pActiveWindow, window);
    s->OnControlEvent(10751, 0);
    EXPECT_EQ(window->m_bVisible, 0);
}

}  // namespace
}  // namespace control_events_test
