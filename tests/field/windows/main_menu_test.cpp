// The main menu: a bar button flips its pop-up and hides the other seven, pop-ups 0 and 3 close the
// gaps of hidden items, every item hides the pop-ups first, and the menu lock refuses the
// auto-hunting item while the inventory item is left to the inventory's own refusal.
#include <gmock/gmock.h>

#include "menu_escape_fixture.h"
#include "navigation/auto_hunting.h"
#include "ui/scontrol_container.h"

namespace field_windows_test {
namespace {

class MainMenuTest : public MenuEscapeTest {
protected:
    void SetUp() override {
        MenuEscapeTest::SetUp();
        for (int k = 0; k < 8; ++k) popups[k] = Window(4129 + 16 * k);
    }
    std::vector<int> ShownPopups() {
        std::vector<int> shown;
        for (SControl* popup : popups) {
            if (popup->m_bVisible != 0) shown.push_back(popup->m_nId);
        }
        return shown;
    }
    SControl* popups[8] = {};
};

TEST_F(MainMenuTest, ABarButtonFlipsItsPopUpAndHidesTheOthers) {
    popups[5]->Show(1);
    EXPECT_EQ(world->OnMainMenu(4098, 0), 1);
    EXPECT_THAT(ShownPopups(), testing::ElementsAre(4145));
    EXPECT_EQ(world->m_pControlContainer->m_pFocus, popups[1]);
    world->OnMainMenu(4098, 0);
    EXPECT_TRUE(ShownPopups().empty()) << "the second press hides it";
}

TEST_F(MainMenuTest, PopUpsZeroAndThreeStackTheirVisibleItems) {
    struct Case {
        int button;
        std::vector<int> items;
        std::vector<bool> shown;
        std::vector<int> heights;  // of the shown items, in order
    };
    const Case cases[] = {
        {4097, {4130, 4131, 4132}, {true, false, true}, {0, -25}},
        {4100, {4178, 4179, 4180, 4181}, {false, true, true, true}, {0, -25, -50}},
    };
    for (const Case& c : cases) {
        std::vector<SPanel*> items;
        for (size_t i = 0; i < c.items.size(); ++i) {
            items.push_back(Window(c.items[i], 10, 10, c.shown[i]));
            items.back()->SetPosition(40, 40);
        }
        SControl** bound = c.button == 4097 ? world->m_pMenuItems4130 : world->m_pMenuItems4178;
        for (size_t i = 0; i < items.size(); ++i) bound[i] = items[i];
        world->OnMainMenu(c.button, 0);
        std::vector<int> heights;
        for (size_t i = 0; i < items.size(); ++i) {
            if (!c.shown[i]) {
                EXPECT_EQ(items[i]->m_sY, 40) << "a hidden item stays where it was";
                continue;
            }
            EXPECT_EQ(items[i]->m_sX, 1);
            heights.push_back(items[i]->m_sY);
        }
        EXPECT_EQ(heights, c.heights) << "pop-up of " << c.button;
        world->OnMainMenu(c.button, 0);
    }
}

TEST_F(MainMenuTest, AnItemHidesThePopUpsBeforeItActs) {
    SControl* character = Window(8449);
    world->m_pCharacterWnd = character;
    SControl* system = Window(12801);
    SControl* window18823 = Window(18823);
    struct Case {
        int id;
        SControl* opened;  // null: only the pop-ups change
        std::string notice;
    };
    const Case cases[] = {
        {4146, character, ""},   {4242, system, ""},   {4229, window18823, ""},
        {4195, nullptr, "T364"}, {20736, nullptr, ""}, {4105, nullptr, ""},
    };
    for (const Case& c : cases) {
        popups[2]->Show(1);
        Tick(600);
        EXPECT_EQ(world->OnMainMenu(c.id, 0), 1) << c.id;
        EXPECT_TRUE(ShownPopups().empty()) << c.id;
        if (c.opened != nullptr) {
            EXPECT_EQ(c.opened->m_bVisible, 1) << c.id;
        }
        if (!c.notice.empty()) {
            EXPECT_EQ(LastNotice(), c.notice) << c.id;
        }
    }
}

TEST_F(MainMenuTest, TheMenuLockRefusesAutoHuntingAndLeavesTheInventoryToItsOwnToggle) {
    AutoHunting* hunting = world->m_pAutoHunting;
    ASSERT_NE(hunting, nullptr);
    SControl* inventory = Window(29585);
    world->m_pInventoryWnd = inventory;

    world->OnMainMenu(4150, 0);
    EXPECT_TRUE(hunting->IsShown()) << "unlocked, the item flips the hunting window";

    world->m_bActionLockBuff = 1;
    Tick(600);
    world->OnMainMenu(4150, 0);
    EXPECT_EQ(LastNotice(), "T2130");
    EXPECT_TRUE(hunting->IsShown()) << "left as it was";

    world->m_bInventoryLock = 1;
    Tick(600);
    world->OnMainMenu(4148, 0);
    EXPECT_EQ(LastNotice(), "T2130") << "the inventory toggle's own menu-lock refusal";
    world->m_bActionLockBuff = 0;
    Tick(600);
    world->OnMainMenu(4148, 0);
    EXPECT_EQ(LastNotice(), "T1011") << "and its own lock after that";
    EXPECT_EQ(inventory->m_bVisible, 0);
}

}  // namespace
}  // namespace field_windows_test
