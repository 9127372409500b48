// World clicks: a click on the ground walks there (and tells whether the walk leaves or enters
// protected ground), a click that came as a double click never walks, and the clicks after a
// skill or attack request wait out their hold.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "combat_fixture.h"
#include "data/map_attribute.h"
#include "field/core/field_scene.h"
#include "frame/event_translator.h"
#include "frame/object_manager.h"
#include "ui/spanel.h"

namespace field_combat_test {
namespace {

// The ground under the cursor is where the test puts it.
class GroundScene : public JFieldScene {
public:
    D3DXVECTOR3* PickClickGround(D3DXVECTOR3* pOut, int, int) override {
        *pOut = ground;
        return pOut;
    }
    D3DXVECTOR3 ground{110.5f, 0.0f, 120.5f};
};

TEST_F(CombatTest, AGroundClickWalksThereAndTellsWhetherItCrossesProtectedGround) {
    auto* world = ReplaceScene(new GroundScene);
    Advance(1000);  // past the click guard the world's start sets
    g_nWindowOriginX = g_nWindowOriginZ = 0;
    g_pObjectManager->m_pFadePanel->Show(0);  // the world has faded in
    const struct {
        uint16_t own_cell, goal_cell;
        int crossing;
    } cases[] = {{0, 0, 0}, {0x10, 0, 1}, {0, 0x10, 2}, {0x10, 0x10, 3}, {0x04, 0x04, 0}};
    for (const auto& c : cases) {
        WindowAttributeGrid[100 * kWindowSize + 100] = c.own_cell;
        WindowAttributeGrid[120 * kWindowSize + 110] = c.goal_cell;
        world->m_fMoveGoalX = world->m_fMoveGoalZ = 0;
        world->m_nProtectedCrossing = -1;
        world->HandleWorldClick(0, 0, 0, 0);
        EXPECT_EQ(world->m_fMoveGoalX, 110.5f) << c.own_cell << "/" << c.goal_cell;
        EXPECT_EQ(world->m_fMoveGoalZ, 120.5f);
        EXPECT_EQ(world->m_nProtectedCrossing, c.crossing) << c.own_cell << "/" << c.goal_cell;
        Advance(300);
    }
    std::memset(WindowAttributeGrid, 0, sizeof(WindowAttributeGrid));

    // A double click arrives from the target road and never walks.
    world->m_fMoveGoalX = world->m_fMoveGoalZ = 0;
    EXPECT_EQ(world->HandleWorldClick(0, 0, 0, 1), 1);
    EXPECT_EQ(world->m_fMoveGoalX, 0.0f);

    // With the hold of a request in force, a click on the target does nothing at all.
    HostileHuman* monster = Human(3000);
    monster->m_nHP = monster->m_nHPMax = 100;
    world->m_bWorldClickBlocked = 1;
    world->m_dwWorldClickBlockedUntil = now + 500;
    world->m_pPickedHuman = monster;
    Advance(499);
    EXPECT_EQ(world->OnWorldClick(0, 0, 0), 1);
    EXPECT_EQ(world->m_pSelectedTarget, nullptr);
    Advance(301);
    EXPECT_FALSE(world->WorldClickBlocked(now));
    world->HandleWorldClick(0, 0, 0, 0);
    EXPECT_EQ(world->m_pSelectedTarget, monster);
}

// The player's menu is counted, not opened.
class MenuScene : public JFieldScene {
public:
    int OpenPlayerContextMenu(int, int, JHuman*, const char*) override {
        ++menus;
        return 1;
    }
    int menus = 0;
};

TEST_F(CombatTest, ARightClickOpensThePlayerMenuUnlessTheMouseMovedOrWasHeldLong) {
    auto* world = ReplaceScene(new MenuScene);
    std::unique_ptr<EventTranslator> made;
    if (g_pEventTranslator == nullptr) made = std::make_unique<EventTranslator>();
    const struct {
        int dx;
        uint32_t held;
        int menus;
    } cases[] = {{0, 100, 1}, {2, 200, 1}, {3, 100, 0}, {-3, 100, 0}, {0, 201, 0}};
    for (const auto& c : cases) {
        world->menus = 0;
        world->OnRButtonDown(0, 300, 200);
        g_pEventTranslator->m_dwRightButtonTime = now;
        Advance(c.held);
        world->OnRButtonUp(0, 300 + c.dx, 200);
        EXPECT_EQ(world->menus, c.menus) << "moved " << c.dx << " held " << c.held;
    }
    // A dead player opens no menu.
    world->menus = 0;
    own->m_nHP = 0;
    world->OnRButtonDown(0, 300, 200);
    g_pEventTranslator->m_dwRightButtonTime = now;
    world->OnRButtonUp(0, 300, 200);
    EXPECT_EQ(world->menus, 0);
}

}  // namespace
}  // namespace field_combat_test
