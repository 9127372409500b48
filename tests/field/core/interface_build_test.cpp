// The in-game interface built from its layouts: the layout files by edition, the six tooltip
// panels, the modal window slots, the head-up display's placements by screen and configured size,
// the dialogs' and screen-wide panels' edition rules, and the null rule for layouts that lack
// controls or hold them as another kind.
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "base/edition.h"
#include "data/battle_tables.h"
#include "data/strdef_table.h"
#include "data/text_tables.h"
#include "frame/veyl_app.h"
#include "interface_build_fixture.h"
#include "render/render_device.h"
#include "render/text_measure.h"
#include "render/text_styles.h"
#include "support/writers/field_interface_layouts.h"
#include "ui/sbutton.h"
#include "ui/seditable_text.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "ui/tooltip_panels.h"

namespace field_core_test {
namespace {

// Checks what the scene's build leaves behind: which controls are bound to members, where they
// stand, how large they are and whether they show. A test first sets its inputs, such as the
// edition, the screen size, the name tables or a changed manifest, then builds and reads the
// members or looks a control up by its id. The inputs have to be in place before the build, since
// the results are read straight after it. Where a loop builds several times, each pass replaces
// the scene of the pass before.
class InterfaceBuild : public InterfaceBuildTest {};

// The main layouts stay empty here, so a root window can only come from the file with the C in its
// name.
TEST_F(InterfaceBuild, EditionsOneAndThreeLoadAThirdLayout) {
    const std::vector<uint8_t> root =
        test_support::FieldLayoutFile({{8192, 0, FieldControlKind::kPanel, {}}});
    for (int edition : {0, 1, 2, 3}) {
        SCOPED_TRACE(edition);
        g_nEdition = edition;
        // Written for all four editions, so a null root under 0 and 2 means that the file was not
        // loaded, not that it was absent.
        WriteBytes("UI/FieldSceneC" + std::to_string(edition) + ".bin", root);
        JFieldScene& scene = Build({});
        EXPECT_EQ(scene.m_pRootWindow != nullptr, edition == 1 || edition == 3);
    }
}

TEST_F(InterfaceBuild, SixTooltipPanelsWithTitleAndFortySevenLines) {
    for (int edition : {0, 3}) {
        SCOPED_TRACE(edition);
        g_nEdition = edition;
        JFieldScene& scene = Build({});
        // The order matters to the checks below: indexes 0 and 1 are the fixed panels, and the
        // even indexes are the ones that carry an icon.
        const TooltipPanel* panels[] = {&g_FixedTooltip, &g_FixedTooltip2,  &g_Tooltip,
                                        &g_Tooltip2,     &g_CompareTooltip, &g_CompareTooltip2};
        for (int p = 0; p < 6; ++p) {
            SCOPED_TRACE(p + 1);
            const SPanel* panel = panels[p]->pPanel;
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->m_nKind, kControlKindPanel3);
            EXPECT_EQ(panel->m_sW, 240);
            EXPECT_EQ(panel->m_sH, 350);
            // Panels 1 and 2 stand in the tree, hidden; the others are drawn by the container alone.
            EXPECT_EQ(panel->m_pParent == scene.m_pControlContainer->m_pRoot, p < 2);
            if (p < 2) {
                EXPECT_EQ(panel->m_bVisible, 0);
            }
            EXPECT_EQ(panel->m_bInteractive, p == 0 ? 1 : 0);
            ASSERT_NE(panels[p]->pLines[0], nullptr);
            EXPECT_EQ(panels[p]->pLines[0]->m_sY, 5);
            for (int k = 0; k < 47; ++k) {
                const SText* line = panels[p]->pLines[1 + k];
                ASSERT_NE(line, nullptr);
                EXPECT_EQ(line->m_sX, 5);
                EXPECT_EQ(line->m_sY, 24 + 14 * k);
                EXPECT_EQ(line->m_sW, 230);
                EXPECT_EQ(line->m_byAlignment, edition == 3 ? kAlignLeft : kAlignCentre);
            }
            // Decoration 5 must be null on the odd panels; its image set is 39 on the first fixed
            // panel and 597 on the other two.
            const bool icons = p == 0 || p == 2 || p == 4;
            ASSERT_EQ(panels[p]->pDecorations[5] != nullptr, icons);
            if (icons) {
                EXPECT_EQ(panels[p]->pDecorations[5]->m_Sprite.nImageSet, p == 0 ? 39 : 597);
            }
        }
        EXPECT_EQ(g_FixedTooltip.pPanel->m_sX, 100);
        EXPECT_EQ(g_FixedTooltip.pPanel->m_sY, 100);
    }
}

TEST_F(InterfaceBuild, ALayoutWithoutTheRootIsBuiltAgainAtTheNextPreload) {
    // The manifest holds a window but not the root 8192, so m_pRootWindow stays null and the
    // second Preload does its work again.
    WriteLayouts({{8194, 0, FieldControlKind::kPanel, {0, 0, 420, 180}}});
    world = std::make_unique<JFieldScene>();
    ASSERT_EQ(world->Preload(), 1);
    SPanel* first = g_Tooltip.pPanel;
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(world->Preload(), 1);
    // The second build replaced the panels (the first ones are gone, not leaked).
    int fixed_in_tree = 0;
    // Counts the SPanel3 children directly under the container's root. A second build that kept
    // the first pair would give 4 instead of 2.
    for (TreeNode* node = world->m_pControlContainer->m_pRoot->m_pFirstChild; node != nullptr;
         node = node->m_pNext)
        fixed_in_tree += dynamic_cast<SPanel3*>(node) != nullptr;
    EXPECT_EQ(fixed_in_tree, 2);
    EXPECT_EQ(world->m_pRootWindow, nullptr);
    world.reset();
    // The tooltip panels are globals that outlive the scene, so its end has to null them or the
    // next user would follow dead pointers.
    EXPECT_EQ(g_Tooltip.pPanel, nullptr);
    EXPECT_EQ(g_FixedTooltip.pPanel, nullptr);
}

TEST_F(InterfaceBuild, AnEmptyLayoutLeavesEveryMemberNull) {
    JFieldScene& scene = Build({});
    EXPECT_EQ(scene.m_pRootWindow, nullptr);
    EXPECT_EQ(scene.m_pMenuBar, nullptr);
    EXPECT_EQ(scene.m_pChatInput, nullptr);
    EXPECT_EQ(scene.m_pGuildWnd, nullptr);
    EXPECT_EQ(scene.m_pBattleRoomWnd, nullptr);
    EXPECT_EQ(scene.m_pPinPadWnd, nullptr);
    EXPECT_EQ(scene.m_pMenuPopup[0], nullptr);
    // These are the twelve modal slots of the ModalWindowSlots test, plus slot 34.
    for (int slot : {3, 5, 7, 8, 9, 10, 13, 15, 17, 18, 22, 34, 35})
        EXPECT_EQ(scene.m_pControlContainer->m_pWindowSlots[slot], nullptr);
}

TEST_F(InterfaceBuild, AControlOfAnotherKindIsNotBound) {
    auto manifest = test_support::FieldInterfaceManifest();
    // The ids stay in the layout and only the kind changes, so a null member below comes from the
    // kind check and not from a failed lookup.
    test_support::FindFieldEntry(manifest, 8243)->kind = FieldControlKind::kPanel;
    test_support::FindFieldEntry(manifest, 8221)->kind = FieldControlKind::kPanel;
    test_support::FindFieldEntry(manifest, 11142)->kind = FieldControlKind::kPanel;
    JFieldScene& scene = Build(manifest);
    EXPECT_EQ(scene.m_pHudButton8243, nullptr);
    EXPECT_EQ(scene.m_pSystemMessageList, nullptr);
    // A mismatch costs only the member concerned: the build goes on and binds the chat window.
    EXPECT_NE(scene.m_pChatWnd, nullptr);
    // Control 11142 is looked up by id, and it is hidden even as a plain panel.
    EXPECT_EQ(Find(11142)->m_bVisible, 0);
}

TEST_F(InterfaceBuild, ModalWindowSlots) {
    JFieldScene& scene = Build();
    const std::pair<int, int> slots[] = {{3, 8321},   {5, 10810},  {7, 8294},   {8, 8337},
                                         {9, 10849},  {10, 10801}, {13, 8346},  {15, 11282},
                                         {17, 10961}, {18, 11073}, {22, 17841}, {35, 28932}};
    for (auto [slot, id] : slots) {
        SCOPED_TRACE(slot);
        SControl* window = scene.m_pControlContainer->m_pWindowSlots[slot];
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->m_nId, id);
        EXPECT_EQ(window->m_bModal, 1);
        EXPECT_EQ(window->m_bVisible, 0);
    }
    // Slot 34 is checked apart because its window is filled in like the others but is not modal.
    SControl* pin = scene.m_pControlContainer->m_pWindowSlots[34];
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->m_nId, 28800);
    EXPECT_EQ(pin->m_bModal, 0);
}

TEST_F(InterfaceBuild, ChatWindowAndMenuBarFollowTheScreen) {
    struct Case {
        int w, h, chat_gap;
        bool fillers;
    };
    // 1280 and 1281 stand on either side of the width where the chat gap drops from 100 to 18. At
    // 800 the bar fills the screen, which leaves no room for fillers.
    for (Case c : {Case{1280, 720, 100, true}, Case{1281, 720, 18, true}, Case{800, 600, 100, false}}) {
        SCOPED_TRACE(c.w);
        SetScreen(c.w, c.h);
        JFieldScene& scene = Build();
        EXPECT_EQ(scene.m_pChatWnd->m_sX, 0);
        // The default layout's chat list of 5 rows (85 + 34 pixels) on the menu bar.
        EXPECT_EQ(scene.m_pChatWnd->m_sY, c.h - 60 - 119);
        // With a height of 720 this gives 468 for the gap of 100 and 550 for the gap of 18.
        EXPECT_EQ(scene.m_pChatModePopup->m_sY, c.h - 140 - c.chat_gap - 12);
        EXPECT_EQ(scene.m_pSystemMessageList->m_sX, c.w - 300);
        EXPECT_EQ(scene.m_pSystemMessageList->m_sY, c.h - 60 - 68 - 20);
        // Integer division loses a pixel on odd widths: 1281 gives (1281 - 800) / 2 = 240.
        const int bar_x = (c.w - 800) / 2;
        EXPECT_EQ(scene.m_pMenuBar->m_sX, bar_x);
        EXPECT_EQ(scene.m_pMenuBar->m_sY, c.h - 60);
        EXPECT_EQ(scene.m_pMenuBarLeft->m_bVisible, c.fillers ? 1 : 0);
        EXPECT_EQ(scene.m_pMenuBarRight->m_bVisible, c.fillers ? 1 : 0);
        if (c.fillers) {
            EXPECT_EQ(scene.m_pMenuBarLeft->m_sX, 0);
            EXPECT_EQ(scene.m_pMenuBarLeft->m_sW, bar_x);
            EXPECT_EQ(scene.m_pMenuBarRight->m_sX, bar_x + 800);
            // The extra pixel makes up for that rounding. At 1281 the right filler runs from 1040
            // for 241 pixels and ends exactly at 1281; at 1280 it reaches one pixel past the edge.
            EXPECT_EQ(scene.m_pMenuBarRight->m_sW, bar_x + 1);
        }
        // The pop-ups' boxes were relative to the bar; all start hidden.
        EXPECT_EQ(scene.m_pMenuPopup[1]->m_sX, 40 + bar_x);
        // The layout's y of -120 is added to the bar's top: at a height of 720 the pop-up stands
        // at 540.
        EXPECT_EQ(scene.m_pMenuPopup[1]->m_sY, -120 + c.h - 60);
        for (SControl* popup : scene.m_pMenuPopup) EXPECT_EQ(popup->m_bVisible, 0);
    }
}

TEST_F(InterfaceBuild, HeadUpDisplayStartState) {
    JFieldScene& scene = Build();
    EXPECT_EQ(scene.m_pRootWindow, Find(8192));
    EXPECT_EQ(scene.m_pImeIndicator, Find(8303));
    EXPECT_EQ(scene.m_pChatInput, Find(8195));
    EXPECT_EQ(scene.m_pChatInputBar->m_bVisible, 0);
    // The chat input gives the focus up; the AB layer's cash shop search box takes it later.
    EXPECT_EQ(scene.m_pControlContainer->m_pFocus, Find(20484));
    EXPECT_EQ(scene.m_pMenuBar->m_bVisible, 1);
    EXPECT_EQ(scene.m_pChatWnd->m_bVisible, 1);
    EXPECT_EQ(scene.m_pStatusWnd->m_bVisible, 1);
    EXPECT_EQ(scene.m_pQuickGrid[0]->m_bVisible, 1);
    EXPECT_EQ(scene.m_pQuickGrid[0]->m_nCellSize, 41);
    EXPECT_EQ(scene.m_pQuickGrid[1]->m_bVisible, 0);
    EXPECT_EQ(scene.m_pQuickPageButtons[1]->m_bEnabled, 0);
    EXPECT_EQ(scene.m_pPranQuickGrid->m_nCellSize, 31);
    EXPECT_EQ(scene.m_pTargetWnd->m_bVisible, 0);
    EXPECT_EQ(scene.m_pTargetWnd->m_pListener, scene.m_pControlContainer->Listener());
    // The three buff windows step left from the right edge by 40 pixels each, to 984, 944 and 904.
    EXPECT_EQ(scene.m_pBuffWnd->m_sX, 1024 - 40);
    EXPECT_EQ(scene.m_pBuffWnd2->m_sX, 1024 - 80);
    EXPECT_EQ(scene.m_pBuffWnd3->m_sX, 1024 - 120);
    EXPECT_EQ(scene.m_pBuffSlots[0][0]->m_bVisible, 0);
    EXPECT_EQ(scene.m_pBuffSlots[1][0]->m_bVisible, 1);
    EXPECT_EQ(scene.m_pMenuItem18640->m_bEnabled, 0);
    for (SButton* button : scene.m_pChatModeButtons) {
        EXPECT_EQ(button->m_bSelected, 1);
        EXPECT_EQ(button->m_dwBaseColor, 0xAAAAAAAAu);
    }
    EXPECT_EQ(scene.m_byWnd11135Value, 255);
    // The auto-attack button ends selected.
    EXPECT_EQ(scene.m_pAutoAttackButton->m_bSelected, 1);
    EXPECT_EQ(scene.m_bAutoAttackOn, 1);
    EXPECT_EQ(scene.m_bInterfaceBuilt, 1);
}

TEST_F(InterfaceBuild, WithoutSavedPositionsThePranPanelTakesTheDefaultLayoutOnAnyConfiguredScreen) {
    // Only the configured width crosses 1024; the back buffer stays 1024 wide, so the results must
    // be the same in both passes.
    for (int aw : {1023, 1024}) {
        SCOPED_TRACE(aw);
        SetScreen(1024, 768, aw, 768);
        // The first scene saved its positions when it went.
        world.reset();
        // This has to follow the scene's end. Removed earlier, the file would be written again by
        // the old scene and the second build would start from saved positions.
        std::filesystem::remove(folder.Path() / "UI" / "UIPos.bin");
        JFieldScene& scene = Build();
        EXPECT_EQ(scene.m_pPranPanel->m_sX, 158);
        EXPECT_EQ(scene.m_pPranPanel->m_sY, 76);
        EXPECT_EQ(scene.m_pTargetWnd->m_sX, (1024 - 300) / 2);
    }
}

TEST_F(InterfaceBuild, EditionRulesOfTheHeadUpDisplay) {
    struct Case {
        int edition, channel;
        uint8_t enabled, ime;
    };
    // Under edition 7 the button is disabled for channels 10 to 14, tested at both ends with 9 and
    // 15 just outside. Channel 12 under edition 0 shows that the channel alone does not disable
    // it, and edition 2 turns the IME mode on.
    for (Case c : {Case{7, 9, 1, 0}, Case{7, 10, 0, 0}, Case{7, 14, 0, 0}, Case{7, 15, 1, 0},
                   Case{0, 12, 1, 0}, Case{2, 0, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.edition) + "/" + std::to_string(c.channel));
        g_nEdition = c.edition;
        CurrentChannelIndex = c.channel;
        JFieldScene& scene = Build();
        EXPECT_EQ(scene.m_pHudButton8243->m_bEnabled, c.enabled);
        EXPECT_EQ(dynamic_cast<SEditableText*>(scene.m_pChatInput)->m_bImeMode, c.ime);
    }
}

TEST_F(InterfaceBuild, TheServerGroupsFiveNamesFillTheNameList) {
    const char* names[5] = {"Alder", "Birch", "Cedar", "Dogwood", "Elm"};
    for (int n = 0; n < 5; ++n) std::snprintf(g_szNationName[5 + n], 32, "%s", names[n]);
    // A full 32-byte name is cut at its field.
    std::memset(g_szNationName[9], 'z', 32);
    // The name table holds five rows per server group, so group 1 reads rows 5 to 9.
    g_nServerGroup = 1;
    JFieldScene& scene = Build();
    EXPECT_STREQ(dynamic_cast<SText*>(scene.m_pWnd11135Controls[3])->GetText(), "Alder");
    auto* list = dynamic_cast<SListBox*>(scene.m_pWnd11135Controls[5]);
    ASSERT_EQ(list->m_sCount, 5);
    EXPECT_STREQ(list->GetItem(3)->GetText(), "Dogwood");
    // The name fills its 32 bytes without a terminator, so the item's text has to end by the
    // field's size.
    EXPECT_EQ(std::string(list->GetItem(4)->GetText()), std::string(32, 'z'));
    EXPECT_EQ(list->GetItem(0)->m_TextSprite.dwColor, 0xFFABB8E9u);
    EXPECT_EQ(list->m_nSelection, 0);
    EXPECT_EQ(list->m_bVisible, 0);
    // War status rows use the same order as the list: row 1 shows the group's second name.
    EXPECT_STREQ(dynamic_cast<SText*>(scene.m_pWarStatusRows[1][0])->GetText(), "Birch");
}

TEST_F(InterfaceBuild, EditionRulesOfTheDialogs) {
    for (int edition : {0, 1, 3}) {
        SCOPED_TRACE(edition);
        g_nEdition = edition;
        JFieldScene& scene = Build();
        EXPECT_EQ(scene.m_pPlayerMenuItems[8]->m_bVisible, edition == 1 ? 1 : 0);
        EXPECT_EQ(scene.m_pPlayerMenuItems[9]->m_bVisible, 0);
        EXPECT_EQ(scene.m_pTerritoryTabs[3]->m_bVisible, edition == 3 ? 0 : 1);
        EXPECT_EQ(scene.m_pTerritoryTabs[4]->m_bVisible, edition == 3 ? 0 : 1);
        // Tabs are 60 pixels apart from x = 10, which puts tab 4 at 250. Under edition 3 it takes
        // tab 3's place at 190, although both are hidden.
        EXPECT_EQ(scene.m_pTerritoryTabs[4]->m_sX, edition == 3 ? 10 + 60 * 3 : 10 + 60 * 4);
        EXPECT_EQ(scene.m_pTerritoryTabs[0]->m_bSelected, 1);
        EXPECT_EQ(scene.m_pTerritoryTabs[1]->m_bSelected, 0);
        EXPECT_EQ(scene.m_pTerritoryLists[2]->m_sCount, 4);
    }
}

TEST_F(InterfaceBuild, GuildEntryAndMarkFollowTheCharacterAndTheTextures) {
    for (int16_t guild : {0, 3}) {
        SCOPED_TRACE(guild);
        Record().sGuildId = guild;
        JFieldScene& scene = Build();
        // A guild id of 0 means no guild and hides this entry; 3 shows it.
        EXPECT_EQ(scene.m_pMenuItems4178[1]->m_bVisible, guild > 0 ? 1 : 0);
        // No interface texture 104 in the test folder.
        EXPECT_EQ(scene.m_pGuildMark->m_bVisible, 0);
        EXPECT_EQ(scene.m_pGuildWnd->m_bVisible, 0);
        // This window is placed against the guild window's final position, so its left edge meets
        // the guild window's right edge.
        EXPECT_EQ(scene.m_pWnd10780->m_sX, scene.m_pGuildWnd->m_sX + scene.m_pGuildWnd->m_sW);
        // The side window went left of the guild window before the guild window moved.
        EXPECT_EQ(scene.m_pWnd10913->m_sX, 100 - 150);
        EXPECT_EQ(scene.m_pPartyLists[1]->m_sCount, 4);
    }
}

// 1023 and 1024 stand on either side of the limit for showing the parts. The band itself spans the
// screen at both widths with a fixed height of 210.
TEST_F(InterfaceBuild, PranCaptionPartsNeedAWideScreen) {
    for (int w : {1023, 1024}) {
        SCOPED_TRACE(w);
        SetScreen(w, 768);
        JFieldScene& scene = Build();
        for (SControl* part : scene.m_pPranCaptionParts) EXPECT_EQ(part->m_bVisible, w < 1024 ? 0 : 1);
        EXPECT_EQ(scene.m_pPranCaptionBand->m_sW, w);
        EXPECT_EQ(scene.m_pPranCaptionBand->m_sH, 210);
        if (w < 1024) continue;
        // Scaled by H / 600 = 1.28: 1024 x 120 becomes 1310 x 153, standing on the band's bottom.
        SControl* back = scene.m_pPranCaptionParts[0];
        // Products are truncated, not rounded: 1024 * 1.28 = 1310.72 gives 1310, and 120 * 1.28 =
        // 153.6 gives 153.
        EXPECT_EQ(back->m_sW, 1310);
        EXPECT_EQ(back->m_sH, 153);
        EXPECT_EQ(back->m_sY, 210 - 153);
        // The part's y of 40 is scaled to 51 and then moved down by the back's top, 210 - 153 =
        // 57, which gives 108.
        EXPECT_EQ(scene.m_pPranCaptionParts[2]->m_sY, static_cast<int>(40 * 1.28f) + 57);
    }
}

TEST_F(InterfaceBuild, OneActiveBattleRecordGivesOneRow) {
    std::snprintf(StrDefTable[958], kStrDefLength, "Arena");
    // A non-zero value here makes the record count as active. SetUp zeroed the other records, so
    // exactly one row is expected.
    g_Battlefield[0].nField36[0] = 1;
    JFieldScene& scene = Build();
    auto* list = dynamic_cast<SListBox*>(scene.m_pBattleRoomSelectors[0][1]);
    ASSERT_EQ(list->m_sCount, 1);
    EXPECT_STREQ(list->GetItem(0)->GetText(), "Arena");
    EXPECT_STREQ(dynamic_cast<SText*>(scene.m_pBattleRoomSelectors[0][0])->GetText(), "Arena");
    EXPECT_EQ(scene.m_pBattleRoomPages[0]->m_bVisible, 1);
    EXPECT_EQ(scene.m_pBattleRoomPages[1]->m_bVisible, 0);
    EXPECT_EQ(dynamic_cast<SListBox*>(Find(17793))->m_bySortMode, 1);
    // The string table is not among the tables that SetUp clears, so the test empties its entry
    // for the tests that follow.
    StrDefTable[958][0] = '\0';
}

TEST_F(InterfaceBuild, EditionSizesOfTheWarAndItemWindows) {
    g_nEdition = 4;
    JFieldScene& scene4 = Build();
    EXPECT_EQ(scene4.m_pWarInfoControls[2]->m_sW, 233);
    EXPECT_EQ(scene4.m_pWarInfoControls[2]->m_sX, 88);
    EXPECT_EQ(scene4.m_pWarInfoControls[0]->m_sH, 54);
    EXPECT_EQ(scene4.m_pWarInfoControls[1]->m_bVisible, 1);

    g_nEdition = 6;
    // The next Build destroys scene4, so the checks on it have to come before this point. The same
    // holds for scene6 further down.
    JFieldScene& scene6 = Build();
    EXPECT_EQ(scene6.m_pItemWnd27008->m_sW, 320);
    EXPECT_EQ(scene6.m_pItemWnd27008->m_sH, 481);
    EXPECT_EQ(Find(27030)->m_sX, 290);

    g_nEdition = 11;
    JFieldScene& scene11 = Build();
    EXPECT_EQ(scene11.m_pWarInfoRows[0][1]->m_sW, 311);
    // Edition 11 hides the war rows with index 2 and gives status row 4 its own place at (3, 62).
    EXPECT_EQ(scene11.m_pWarInfoRows[2][0]->m_bVisible, 0);
    EXPECT_EQ(scene11.m_pWarInfoLabels[1]->m_bVisible, 0);
    EXPECT_EQ(scene11.m_pWarStatusRows[2][0]->m_bVisible, 0);
    EXPECT_EQ(scene11.m_pWarStatusRows[4][0]->m_sX, 3);
    EXPECT_EQ(scene11.m_pWarStatusRows[4][0]->m_sY, 62);
}

TEST_F(InterfaceBuild, TwoWindowsStartHiddenAndUnbound) {
    auto manifest = test_support::FieldInterfaceManifest();
    // With entry 11777 gone from the manifest, the war status window has nothing to line up with,
    // which the last check relies on.
    std::erase_if(manifest, [](const FieldLayoutEntry& e) { return e.id == 11777; });
    JFieldScene& scene = Build(manifest);
    // The war members are bound to 24576 and 22864, so these two windows can only be reached by
    // id.
    SControl* c19344 = Find(19344);
    SControl* c19361 = Find(19361);
    EXPECT_EQ(c19344->m_bVisible, 0);
    EXPECT_EQ(c19361->m_bVisible, 0);
    EXPECT_EQ(scene.m_pWarStatusWnd, Find(24576));
    EXPECT_EQ(scene.m_pWarInfoWnd, Find(22864));
    // Without the minimap the war status window keeps its layout place.
    EXPECT_EQ(scene.m_pWarStatusWnd->m_sX, 100);
}

TEST_F(InterfaceBuild, WarRowGaugesFollowTheMeasuredNames) {
    TextStyleSurfaces surfaces;
    // The text styles are set up before the build because the gauge positions come from measured
    // text widths.
    surfaces.Restore(0);
    std::snprintf(g_szNationName[0], 32, "Longer Name");
    EditionSwitches[9] = 1;
    JFieldScene& scene = Build();
    auto* label = dynamic_cast<SText*>(scene.m_pWarStatusRows[0][0]);
    const int width = GetTextWidth("Longer Name", label->m_Font.nTextStyle);
    // Guards against a zero or tiny measurement, with which the position checks would say little
    // about the text.
    ASSERT_GT(width, 20);
    SControl* gauge = scene.m_pWarStatusRows[0][1];
    // The gauge starts 5 pixels after the end of the measured name, so a longer name pushes the
    // whole row to the right.
    EXPECT_EQ(gauge->m_sX, width + label->m_sX + 5);
    EXPECT_EQ(gauge->m_sY, label->m_sY + 4);
    // Each part is placed from the one before: this one overlaps the gauge's right end by 11
    // pixels, and the next stands 40 further right.
    EXPECT_EQ(scene.m_pWarStatusRows[0][2]->m_sX, gauge->m_sX + gauge->m_sW - 11);
    EXPECT_EQ(scene.m_pWarStatusRows[0][3]->m_sX, scene.m_pWarStatusRows[0][2]->m_sX + 40);
    EXPECT_EQ(scene.m_pWarStatusRows[0][3]->m_bVisible, 1);
    // The surfaces are local to this test, while the scene would otherwise live until TearDown; it
    // is ended here so that it goes first.
    world.reset();
}

}  // namespace
}  // namespace field_core_test
