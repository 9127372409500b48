// The character window with its stat-point panel, the skill, skill-reset and menu windows, the Pran
// window and panel, the talk with the own Pran, the basic-skill click and the four-tab selector.
#include <gmock/gmock.h>

#include "base/framework_utils.h"
#include "data/skill_sets.h"
#include "frame/object_manager.h"
#include "menu_escape_fixture.h"
#include "ui/tooltip_panels.h"

namespace field_windows_test {
namespace {

// The character window is 200 wide and 300 high and starts hidden. The position checks below are
// worked out from these two numbers, so a change here changes their expected values.
class CharacterTogglesTest : public MenuEscapeTest {
protected:
    void SetUp() override {
        MenuEscapeTest::SetUp();
        character = Window(8449, 200, 300);
        world->m_pCharacterWnd = character;
    }
    // The Pran window needs both parts set here, an item in the Pran slot and a name. The name is
    // cut to 15 characters and a closing zero.
    void GivePran(const char* name) {
        Record().Equip[kEquipSlotPran].wItemId = 104;
        std::snprintf(app.m_pObjectManager->m_PranRecord.szName, 16, "%s", name);
    }
    SText* Part(int id) {
        SText* text = AddControl(NewText(), id);
        return text;
    }
    SPanel* character = nullptr;
};

TEST_F(CharacterTogglesTest, TheMenuLockRefusesTheCharacterSkillAndMenuWindowsButNotThePran) {
    SPanel* skills = Window(9985);
    world->m_pSkillWnd = skills;
    SPanel* menu = Window(18620);
    Button(18640);
    SPanel* pran = Window(15105);
    GivePran("Lumi");
    world->m_bActionLockBuff = 1;
    struct Case {
        // A pointer to a member function lets one loop drive four different toggles. They must
        // keep the same signature, without arguments and with an int result.
        int (JFieldSceneAB::*toggle)();
        SControl* window;
        bool refused;
    };
    const Case cases[] = {{&JFieldSceneAB::ToggleCharacterWindow, character, true},
                          {&JFieldSceneAB::ToggleSkillWindow, skills, true},
                          {&JFieldSceneAB::ToggleMenuWindow18620, menu, true},
                          {&JFieldSceneAB::TogglePranWindow, pran, false}};
    for (const Case& c : cases) {
        Tick(600);
        // Puts an empty notice in place first, so the text read afterwards comes from this toggle
        // and not from the one before. For the Pran it must still be empty.
        world->m_pNoticePanel->ShowNotice("", 0, 0, 3000);
        // The toggles return 1 even when the lock refuses them, so the result does not tell
        // whether the window opened. The visibility and the notice do.
        EXPECT_EQ((world->*c.toggle)(), 1);
        EXPECT_EQ(c.window->m_bVisible, c.refused ? 0 : 1) << c.window->m_nId;
        EXPECT_EQ(LastNotice(), c.refused ? "T2130" : "") << c.window->m_nId;
    }
}

TEST_F(CharacterTogglesTest, AToggleRegistersTheWindowAndHidingTheCharacterWindowClosesTheRepair) {
    // The repair window starts visible. It must survive the opening of the character window and
    // close just when that window is hidden.
    SPanel* repair = Window(29600, 10, 10, true);
    world->m_pRepairWnd = repair;
    world->ToggleCharacterWindow();
    EXPECT_EQ(character->m_bVisible, 1);
    EXPECT_EQ(Active(), character);
    EXPECT_EQ(repair->m_bVisible, 1);
    // Set by hand after the window has opened, so the zero checked below can only come from the
    // hiding toggle.
    g_bTooltipShown = 1;
    world->ToggleCharacterWindow();
    EXPECT_EQ(character->m_bVisible, 0);
    EXPECT_EQ(Active(), nullptr);
    EXPECT_EQ(g_bTooltipShown, 0) << "the tooltip goes with the active window";
    EXPECT_EQ(repair->m_bVisible, 0);
    EXPECT_THAT(CloseNotices(), testing::Contains(14)) << "the repair window's close notice";
}

TEST_F(CharacterTogglesTest, TheStatPanelChoosesAStatAndConfirmsOnlyAValidAmount) {
    SPanel* panel = Window(17958, 150, 100);
    world->m_pWnd17958 = panel;
    // The order of the ids is the order of the scene's control array. Part 2 shows the free points
    // and part 3 holds the amount, while parts 0 and 1 belong to the confirm stage.
    const int ids[] = {17961, 17962, 17965, 17966, 17968};
    SText* parts[5] = {};
    for (int i = 0; i < 5; ++i) world->m_pWnd17958Controls[i] = parts[i] = Part(ids[i]);
    character->SetPosition(100, 50);

    Record().sFreeStatPoints = 0;
    world->ChooseStatPoint(17955);
    EXPECT_EQ(panel->m_bVisible, 0) << "no free points, no panel";

    Record().sFreeStatPoints = 7;
    world->ChooseStatPoint(17955);
    EXPECT_EQ(panel->m_bVisible, 1);
    // The stat index is the button id less 17953, so button 17955 chooses stat 2.
    EXPECT_EQ(world->m_nStatPointStat, 2);
    EXPECT_EQ(world->m_nStatPointStage, 0);
    // The panel stands 10 to the right of the character window: its x of 100, its width of 200,
    // and the gap make 310.
    EXPECT_EQ(panel->m_sX, 100 + 200 + 10);
    EXPECT_EQ(panel->m_sY, 50);
    EXPECT_STREQ(parts[2]->GetText(), "T1846") << "the table text has no conversion, so it shows as it is";
    EXPECT_STREQ(parts[3]->GetText(), "1");
    std::snprintf(StrDefTable[1846], kStrDefLength, "free %%d");
    world->ChooseStatPoint(17955);
    EXPECT_STREQ(parts[2]->GetText(), "free 7");

    // With 7 free points the valid amounts are 1 to 7. The entries are one below the range, one
    // above it, one that is not a number, and an empty one. The stage stays 0 for each of them.
    for (const char* amount : {"0", "8", "x1", ""}) {
        parts[3]->SetText(amount);
        world->OnControlEvent(17963, 0);
        EXPECT_EQ(world->m_nStatPointStage, 0) << '"' << amount << '"';
    }
    // The format takes the stat's name first and the number second. Swapping the two would pass a
    // number where the text is expected.
    std::snprintf(StrDefTable[1016], kStrDefLength, "%%s +%%d");
    parts[3]->SetText("3");
    world->OnControlEvent(17963, 0);
    EXPECT_EQ(world->m_nStatPointStage, 1);
    EXPECT_EQ(world->m_nStatPointAmount, 3);
    EXPECT_STREQ(parts[0]->GetText(), "T1019 +3") << "the stat's name and the amount";
    // The second stage swaps the controls: the amount entry goes and part 1 appears.
    EXPECT_EQ(parts[3]->m_bVisible, 0);
    EXPECT_EQ(parts[1]->m_bVisible, 1);
}

TEST_F(CharacterTogglesTest, APranWithoutANameCannotOpenItsWindow) {
    SPanel* pran = Window(15105, 180, 240, true);
    for (const char* name : {"-", ""}) {
        GivePran(name);
        // The window is put up before each try, because the try before has hidden it. The check
        // then shows that an unnamed Pran's window does not stay open.
        pran->Show(1);
        world->TogglePranWindow();
        EXPECT_EQ(pran->m_bVisible, 0) << '"' << name << '"';
    }
    // Now the name is valid and the item is missing. The window is hidden at this point, so a
    // toggle that looked at the name alone would open it.
    GivePran("Lumi");
    Record().Equip[kEquipSlotPran].wItemId = 0;
    world->TogglePranWindow();
    EXPECT_EQ(pran->m_bVisible, 0) << "no Pran equipped";
}

TEST_F(CharacterTogglesTest, ThePranWindowStandsBesideTheCharacterWindowAndItsPanelAtItsRightEdge) {
    SPanel* pran = Window(15105, 180, 240);
    SPanel* side = Window(25409, 10, 10, true);
    SPanel* panel = Window(15185, 50, 50);
    GivePran("Lumi");
    character->Show(1);
    world->TogglePranWindow();
    const int w = BackBufferWidth(), h = BackBufferHeight();
    // The two windows meet at the middle of the screen: the character window ends at w / 2 and the
    // Pran window begins there. Both take their top from the character window's height of 300,
    // although the Pran window is 240 high.
    EXPECT_EQ(character->m_sX, w / 2 - 200);
    EXPECT_EQ(character->m_sY, (h - 300) / 2);
    EXPECT_EQ(pran->m_sX, w / 2);
    EXPECT_EQ(pran->m_sY, (h - 300) / 2);
    EXPECT_EQ(Active(), pran);

    world->TogglePranPanel15185();
    EXPECT_EQ(panel->m_bVisible, 1);
    EXPECT_EQ(panel->m_sX, pran->m_sX + 180);
    EXPECT_EQ(panel->m_sY, pran->m_sY);

    world->TogglePranWindow();
    EXPECT_EQ(pran->m_bVisible, 0);
    EXPECT_EQ(side->m_bVisible, 0) << "the side window goes with it";
}

TEST_F(CharacterTogglesTest, TalkingToTheOwnPranNeedsTheSceneFree) {
    struct Case {
        int8_t state;
        bool blocked;
        bool talks;
    };
    // The talk needs event mode -1 and no block. The first two cases break one condition at a
    // time, and the third meets both.
    for (const Case& c : {Case{3, false, false}, Case{-1, true, false}, Case{-1, false, true}}) {
        W().calls.clear();
        world->m_cEventMode1099 = c.state;
        world->m_bPranTalkBlocked = c.blocked ? 1 : 0;
        // Cleared before the call, so a value other than zero afterwards means that a talk was
        // requested. The return value is 1 in each case and cannot show it.
        world->m_dwNpcTalkLength = 0;
        EXPECT_EQ(world->TalkToOwnPran(), 1);
        EXPECT_EQ(world->m_dwNpcTalkLength != 0, c.talks) << "the talk was asked for";
        EXPECT_EQ(W().calls == std::vector<std::string>{"SetPranInteractionMode 1"}, c.talks);
    }
    world->m_cEventMode1099 = -1;
    world->m_bPranTalkBlocked = 0;
}

TEST_F(CharacterTogglesTest, TheBasicSkillClickUsesTheHotKeyThatHoldsIt) {
    Record().cClass = 21;  // family 2
    Record().nHP = 100;
    own->m_nHP = 100;
    // For family 2 the basic skill is 2 * 960 + 1 = 1921, packed as a hot key entry of type 2.
    const uint32_t basic = PackHotKeySlot(2, 2 * 960 + 1);
    // The hot keys start at byte 3852 of the record with four bytes each, so this fills slot 5,
    // the number expected in the ActivateQuickSlot call.
    std::memcpy(reinterpret_cast<uint8_t*>(&Record()) + 3852 + 4 * 5, &basic, sizeof(basic));
    EXPECT_EQ(world->UseBasicSkill(1), 1);
    EXPECT_EQ(W().calls, std::vector<std::string>{"ActivateQuickSlot 5"});

    W().calls.clear();
    Record().nHP = 0;
    EXPECT_EQ(world->UseBasicSkill(1), 0) << "not while dead";
    Record().nHP = 100;
    world->m_nBasicSkillGate[0] = 0;
    EXPECT_EQ(world->UseBasicSkill(0), 0) << "not while the click flag's value is zero";
    world->m_nBasicSkillGate[0] = 1;
    Record().cClass = 90;
    EXPECT_EQ(world->UseBasicSkill(1), 0) << "a class byte outside the families";
    EXPECT_TRUE(W().calls.empty());

    Record().cClass = 21;
    // 96 bytes are 24 slots of four bytes. Clearing them removes the skill from the bar while
    // class and health stay valid.
    std::memset(reinterpret_cast<uint8_t*>(&Record()) + 3852, 0, 96);
    world->UseBasicSkill(1);
    EXPECT_TRUE(W().calls.empty()) << "without the hot key the skill request path is taken";
}

TEST_F(CharacterTogglesTest, TheFourTabSelectorShowsTheGroupsValue) {
    SText* value = AddControl(NewText(), 15375);
    SButton* tabs[4] = {};
    for (int k = 0; k < 4; ++k) world->m_pTeleportTabs[k] = tabs[k] = Button(15383 + k);
    world->m_TabValueTable.assign(40 * 8, 0);
    // The row is group * 4 + tab, so group 1 and tab 2 give row 6, and the value lies in column 21
    // of a row of 40.
    world->m_TabValueTable[(4 + 2) * 40 + 21] = 37;
    world->m_nTabGroup = 1;
    world->SelectTabOf4(4);
    EXPECT_STREQ(value->GetText(), "") << "index 4 is ignored";
    world->SelectTabOf4(2);
    EXPECT_STREQ(value->GetText(), "37");
    EXPECT_EQ(world->m_nTabOf4, 2);
    EXPECT_EQ(tabs[2]->m_bSelected, 1);
    EXPECT_EQ(tabs[0]->m_bSelected, 0);
    // Group 2 with tab 0 asks for row 8, but the table has rows 0 to 7. The entry would be 8 * 40
    // + 21 = 341 in a table of 320, so the text has to stay as it was.
    world->m_nTabGroup = 2;
    value->SetText("kept");
    world->SelectTabOf4(0);
    EXPECT_STREQ(value->GetText(), "kept") << "an entry past the table is not read";
}

TEST_F(CharacterTogglesTest, TheSkillWindowOpensOnPageZeroWithTheSkillPoints) {
    SPanel* skills = Window(9985);
    world->m_pSkillWnd = skills;
    Record().wSkillWindowValue = 12;
    world->ToggleSkillWindow();
    EXPECT_EQ(skills->m_bVisible, 1);
    EXPECT_EQ(world->m_wSkillWindowPoints, 12);
    EXPECT_EQ(Active(), skills);
    // Opening the window asks for exactly one refresh of the skill list, and for page 0.
    EXPECT_THAT(W().calls, testing::ElementsAre("RefreshSkillList 0"));
    world->ToggleSkillWindow();
    EXPECT_EQ(Active(), nullptr);

    SPanel* reset = Window(19200, 100, 60);
    // The reset window works on copies: the learned bits and the skill points go from the record
    // into the scene when it opens, which the two checks below compare.
    Record().LearnedSkillBits[3] = 0x81;
    Record().sSkillPoints = 9;
    world->OpenSkillResetWindow();
    EXPECT_EQ(reset->m_bVisible, 1);
    EXPECT_EQ(world->m_SkillResetBits[3], 0x81);
    EXPECT_EQ(world->m_sSkillResetPoints, 9);
    EXPECT_EQ(reset->m_sX, (BackBufferWidth() - 100) / 2);
    EXPECT_EQ(Active(), reset);
}

}  // namespace
}  // namespace field_windows_test
