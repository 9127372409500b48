// The B layer's share of the in-game interface: the head-up display toggle by edition, the class
// page that opens, the party-match controls by feature switch, the B Pran panel that replaces the
// old one only when the layouts have it, and the windows that end hidden in their slots.
#include <string>
#include <vector>

#include "base/edition.h"
#include "frame/object_manager.h"
#include "interface_build_fixture.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"

namespace field_core_test {
namespace {

using Manifest = std::vector<test_support::FieldLayoutEntry>;

class BInterface : public InterfaceBuildTest {
protected:
    JFieldScene& BuildB(Manifest manifest = test_support::FieldInterfaceBManifest()) {
        return Build<JFieldScene>(manifest);
    }
};

TEST_F(BInterface, TheHudToggleStartsSelectedButInEditionTwo) {
    for (int edition : {0, 2}) {
        SCOPED_TRACE(edition);
        g_nEdition = edition;
        JFieldScene& scene = BuildB();
        ASSERT_NE(scene.m_pButton25379, nullptr);
        EXPECT_EQ(scene.m_pButton25379, Find(25379));
        EXPECT_EQ(scene.m_pButton25379->m_bSelected, edition == 2 ? 0 : 1);
        EXPECT_EQ(scene.m_pButton25379->m_bEnabled, edition == 2 ? 0 : 1);
        // The B status frame's buttons replace the old ones, which stay hidden.
        EXPECT_EQ(scene.m_pAutoAttackButton, Find(25377));
        EXPECT_EQ(Find(8241)->m_bVisible, 0);
    }
}

TEST_F(BInterface, TheOwnClassFamilyOpensItsPageAndTab) {
    struct Case {
        int cls;
        int page;  // -1 none
    };
    for (const Case& c : {Case{25, 2}, Case{3, 0}, Case{61, 6}, Case{70, -1}, Case{255, -1}}) {
        SCOPED_TRACE(c.cls);
        Record().cClass = static_cast<decltype(Record().cClass)>(c.cls);
        JFieldScene& scene = BuildB();
        for (int k = 0; k < 7; ++k) {
            ASSERT_NE(scene.m_pClassTabPages[k], nullptr);
            EXPECT_EQ(scene.m_pClassTabPages[k]->m_bVisible, k == c.page ? 1 : 0);
            EXPECT_EQ(scene.m_pClassTabs[k]->m_bSelected, k == c.page ? 1 : 0);
        }
    }
    Record().cClass = 25;
    BuildB();
    EXPECT_EQ(Find(20741)->m_bVisible, 1);
    EXPECT_EQ(dynamic_cast<SButton*>(Find(20752))->m_bSelected, 1);
}

TEST_F(BInterface, FeatureSwitchNineMovesThreePartyMatchControlsLeftElseHidesOne) {
    BuildB();
    int x[3] = {};
    for (int k = 0; k < 3; ++k) x[k] = Find(std::vector<int>{22791, 22792, 22797}[k])->m_sX;
    EXPECT_EQ(Find(22797)->m_bVisible, 0);
    EXPECT_EQ(Find(22791)->m_bVisible, 1);
    EditionSwitches[9] = 1;
    BuildB();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Find(std::vector<int>{22791, 22792, 22797}[k])->m_sX, x[k] - 35);
    EXPECT_EQ(Find(22797)->m_bVisible, 1);
}

TEST_F(BInterface, TheBPranPanelIsTheNewOneOrNull) {
    Manifest without = test_support::FieldInterfaceBManifest();
    std::erase_if(without, [](const auto& e) { return e.id == 25360 || e.parent == 25360; });
    JFieldScene& old = BuildB(without);
    EXPECT_EQ(old.m_pPranPanelB, nullptr);
    ASSERT_NE(Find(8523), nullptr);
    EXPECT_EQ(Find(8523)->m_bVisible, 0);

    JFieldScene& scene = BuildB();
    EXPECT_EQ(scene.m_pPranPanelB, Find(25360));
    EXPECT_EQ(scene.m_pPranPanelB->m_bVisible, 0);
    EXPECT_EQ(static_cast<SControl*>(scene.m_pPranQuickGrid), Find(25364));
}

TEST_F(BInterface, TheWindowsEndHiddenAndTheDialogsTakeTheirSlots) {
    JFieldScene& scene = BuildB();
    for (int id : {19472, 19488, 20768, 20801, 20803, 20737, 20992, 22016, 22272, 22465, 24640,
                   24656, 24665, 81,    24832, 29608, 24737, 24752, 22961, 25344, 25472, 25409}) {
        SCOPED_TRACE(id);
        ASSERT_NE(Find(id), nullptr);
        EXPECT_EQ(Find(id)->m_bVisible, 0);
    }
    EXPECT_EQ(scene.m_pKeypadWnd, Find(81));
    EXPECT_EQ(scene.m_pWnd24665, Find(24665));
    SControlContainer* container = scene.m_pControlContainer;
    EXPECT_EQ(container->m_pWindowSlots[27], Find(24656));
    EXPECT_EQ(container->m_pWindowSlots[28], Find(24665));
    EXPECT_EQ(container->m_pWindowSlots[29], Find(81));
    // The keypad's digits read 0 to 9 wherever the shuffle put them.
    for (int k = 0; k < 10; ++k)
        EXPECT_STREQ(scene.m_pKeypadDigits[k]->m_Sprite.szCaption, std::to_string(k).c_str());
    // The party match opens on its search page with the two purposes listed.
    ASSERT_NE(scene.m_pPmLists[0], nullptr);
    EXPECT_EQ(scene.m_pPmLists[0]->m_sCount, 2);
    EXPECT_EQ(scene.m_pPmTabs[0]->m_bSelected, 1);
    EXPECT_EQ(scene.m_pPmTabs[1]->m_bSelected, 0);
}

TEST_F(BInterface, TheHeadUpDisplayTakesTheBForm) {
    JFieldScene& scene = BuildB();
    ASSERT_NE(scene.m_pMenuBar, nullptr);
    EXPECT_EQ(scene.m_pMenuBar->m_sW, 691);
    EXPECT_EQ(scene.m_pMenuBar->m_sH, 37);
    EXPECT_EQ(scene.m_pMenuBar->m_sX, (1024 - 691) / 2);
    EXPECT_EQ(scene.m_pMenuBar->m_sY, 768 - 100);
    EXPECT_EQ(scene.m_pMenuBarLeft->m_bVisible, 0);
    EXPECT_EQ(scene.m_pMenuBarRight->m_bVisible, 0);
    EXPECT_EQ(scene.m_pQuickGrid[1]->m_bVisible, 1);
    EXPECT_EQ(scene.m_pQuickGrid[1]->m_sX, 344);
    // The menu buttons stand in a row from the right; the pop-ups above their buttons.
    const int xs[8] = {654, 615, 576, 537, 117, 78, 39, 0};
    for (int k = 0; k < 8; ++k) {
        ASSERT_NE(scene.m_pMenuButton[k], nullptr) << k;
        EXPECT_EQ(scene.m_pMenuButton[k]->m_sX, xs[k]);
        EXPECT_EQ(scene.m_pMenuButton[k]->m_sW, 37);
        if (scene.m_pMenuPopup[k] != nullptr) {
            EXPECT_EQ(scene.m_pMenuPopup[k]->m_sY, 768 - 100 - 25);
        }
    }
    // The B status frame restyles the status window.
    EXPECT_EQ(scene.m_pStatusWnd->m_sX, 1);
    EXPECT_EQ(scene.m_pStatusWnd->m_sY, 7);
    EXPECT_EQ(scene.m_pStatusWnd->m_sW, 208);
}

}  // namespace
}  // namespace field_core_test
