// The AB layer's share of the in-game interface: an empty layout builds nothing but what every
// build makes, an older and a newer form of the skill windows end in the newer one, the help files
// follow the help windows, the option-change panels share their window slots and places, the strip
// lists enlarge their third row, the friend window keeps its extra entry by edition, the emotion
// grid fills in reading order, the spell bar is draggable by option, the entry panels follow the
// edition and the bottom bar sends its one message to the server.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "base/options.h"
#include "data/startup_records.h"
#include "data/strdef_table.h"
#include "frame/object_manager.h"
#include "interface_build_fixture.h"
#include "support/packet_sink.h"
#include "support/writers/field_scene_writers.h"
#include "ui/item_rows.h"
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

using Manifest = std::vector<test_support::FieldLayoutEntry>;

// The full manifest without the windows given (their children go with them).
Manifest Without(std::initializer_list<int> ids, Manifest manifest = test_support::FieldInterfaceManifest()) {
    // Only entries whose own id is listed are erased here. An entry that merely names a listed
    // window as its parent remains in the manifest that is returned.
    std::erase_if(manifest,
                  [&](const auto& e) { return std::find(ids.begin(), ids.end(), e.id) != ids.end(); });
    return manifest;
}

// Only the windows given, with their children.
Manifest Only(std::initializer_list<int> ids) {
    // The set starts with the windows asked for and grows by each child taken, so grandchildren
    // are found too. This takes a single pass and therefore relies on a parent coming before its
    // children in the manifest.
    std::set<int> kept(ids.begin(), ids.end());
    Manifest out;
    for (const auto& e : test_support::FieldInterfaceManifest()) {
        // A listed id is taken as a window only if it has no parent; listing a child without its
        // window adds nothing.
        if (kept.count(e.id) != 0 && e.parent == 0) {
            out.push_back(e);
        } else if (kept.count(e.parent) != 0) {
            kept.insert(e.id);
            out.push_back(e);
        }
    }
    return out;
}

// Records the set-up routines of the construction's last step.
class SetUpRecordingWorld : public JFieldScene {
public:
    // The overrides stand in for the real routines, which therefore don't run; only the names and
    // their order are kept.
    void InitWindow28704() override { calls.push_back("28704"); }
    void BuildPuzzleWindow() override { calls.push_back("puzzle"); }
    void InitTitlePoints() override { calls.push_back("29621"); }
    std::vector<std::string> calls;
};

// Short look-ups by control id, plus a clean-up of the text table entries and the option that
// tests here change.
class ABInterface : public InterfaceBuildTest {
protected:
    void TearDown() override {
        // The text table and the options are global and outlive the scene, so they are put back
        // before the base class tears down.
        for (int text : {165, 2134, 2135, 2173}) StrDefTable[text][0] = '\0';
        g_Options.SPellBarMove = 0;
        InterfaceBuildTest::TearDown();
    }
    // Longer text is cut to the table's entry length and is terminated either way.
    static void Text(int n, const char* szText) {
        std::snprintf(StrDefTable[n], kStrDefLength, "%s", szText);
    }
    // Gives null both for an id that isn't in the tree and for a control of another type.
    SButton* Button(int id) { return dynamic_cast<SButton*>(Find(id)); }
    SListBox* List(int id) { return dynamic_cast<SListBox*>(Find(id)); }
    // The look-up isn't checked, so the id must belong to a text control that exists.
    const char* TextOf(int id) { return dynamic_cast<SText*>(Find(id))->GetText(); }
    // Returns a reference into the manifest passed in, so changes to it take effect in the Build
    // that follows. The id must be present, as the result of the search is dereferenced unchecked.
    static test_support::FieldLayoutEntry& Entry(Manifest& manifest, int id) {
        return *test_support::FindFieldEntry(manifest, id);
    }
};

// The data files are given contents other than zero on purpose: a table that is still zero after
// the build shows that its file was not read. Only the PranTouch table is filled.
TEST_F(ABInterface, AnEmptyLayoutBindsNothingAndReadsOnlyThePranTouchFile) {
    WriteBytes("UI/Help.bin", test_support::HelpFile({"Moving"}));
    // The file is 80 records of 7876 bytes, and a record's title begins 20 bytes in.
    std::vector<uint8_t> nh(630080, 0);
    std::memcpy(nh.data() + 20, "Topic", 5);
    WriteBytes("UI/NH.bin", nh);
    WriteBytes("UI/PranHair.bin", std::vector<uint8_t>(48, 5));
    WriteBytes("UI/PranSound.bin", std::vector<uint8_t>(616, 7));
    // The 340 bytes are set to 1, so the first four read as one integer give 0x01010101, the value
    // checked below.
    std::vector<uint8_t> touch(35 * 4 + 17 * 4 + 6 * 22, 1);
    WriteBytes("UI/PranTouch.bin", touch);
    ASSERT_TRUE(Write("UI/TK.dat", std::vector<uint8_t>{'1', ' ', 'g', 'i', 'f', 't', '\n'}));
    // The connection has to stand before the build, because the message looked for at the end
    // would be sent during it.
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;

    // The empty list is the layout, so any window pointer that is set afterwards would have come
    // from somewhere else.
    auto& scene = Build<SetUpRecordingWorld>({});
    EXPECT_EQ(scene.m_pSkillWnd, nullptr);
    EXPECT_EQ(scene.m_pOptionWnd, nullptr);
    EXPECT_EQ(scene.m_pHelpWnd, nullptr);
    EXPECT_EQ(scene.m_pQuestWnd, nullptr);
    EXPECT_EQ(scene.m_pOptionChangePanel1, nullptr);
    EXPECT_EQ(scene.m_pFriendWnd, nullptr);
    EXPECT_EQ(scene.m_pBottomBar, nullptr);
    EXPECT_EQ(scene.m_pMiniMapWnd, nullptr);
    EXPECT_EQ(scene.m_pWorldMapWnd, nullptr);
    EXPECT_EQ(scene.m_pCinemaParts[5], nullptr);
    EXPECT_EQ(scene.m_pAuctionWnd, nullptr);
    EXPECT_EQ(scene.m_pCashShopWnd, nullptr);
    EXPECT_EQ(scene.m_pLoadingPanel, nullptr);
    EXPECT_EQ(scene.m_pItemTypeChangeWnd, nullptr);
    for (int slot : {2, 4, 11, 12, 14, 16, 19, 20, 21, 26, 31, 32, 33, 36, 37})
        EXPECT_EQ(scene.m_pControlContainer->m_pWindowSlots[slot], nullptr) << slot;
    // The start values are given whether or not their windows exist.
    EXPECT_EQ(scene.m_nOptionChangePanelInUse, -1);
    EXPECT_EQ(scene.m_BoardState[6], -1);
    EXPECT_EQ(scene.m_nMailSelection, -1);
    EXPECT_EQ(scene.m_byMailValue, 255);
    EXPECT_EQ(scene.m_byRandomEven % 2, 0);

    // From here on the tables are checked: the help, topic, hair, sound and code files were
    // written but leave no trace without their windows.
    EXPECT_EQ(scene.m_nHelpPageCount, 0);
    EXPECT_STREQ(scene.m_NHEntries[0].szTitle, "");
    EXPECT_EQ(scene.m_PranHairTable[0][0], 0);
    EXPECT_EQ(scene.m_PranSoundTable[0], 0);
    EXPECT_EQ(scene.m_CodeKinds[0].nNumber, 0);
    EXPECT_EQ(scene.m_PranTouchRanges[0], 0x01010101) << "the one file read without its window";
    // The three set-up routines run even with nothing built, and in this order.
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"28704", "puzzle", "29621"}));
    // 0x309D is the bottom bar's message; without the bar it must not be sent.
    for (const auto& frame : sink.Drain()) EXPECT_NE(frame.type, 0x309D);

    // The tooltip bars stand outside the tree and go with the scene.
    ASSERT_NE(g_pTooltipBars[0], nullptr);
    EXPECT_EQ(g_pTooltipBars[0]->m_Sprite.nImageSet, 318);
    EXPECT_EQ(g_pTooltipBars[1]->m_Sprite.nImageSet, 466);
    EXPECT_EQ(g_pTooltipBars[1]->m_sW, 208);
    // With no parent, the bars aren't deleted along with the control tree. The scene has to do it,
    // and also clears the global pointers, as the reset below shows.
    EXPECT_EQ(g_pTooltipBars[1]->m_pParent, nullptr);
    world.reset();
    EXPECT_EQ(g_pTooltipBars[0], nullptr);
    EXPECT_EQ(g_pTooltipBars[1], nullptr);
}

// Two scenes are alive at once. The bar's address is taken after the second is built, and
// destroying the first must leave the global pointer as it is.
TEST_F(ABInterface, ALaterSceneKeepsTheTooltipBarsAnEarlierOneLeaves) {
    auto first = std::make_unique<JFieldScene>();
    WriteLayouts({});
    first->InitUI();
    Build({});
    SPanel* bar = g_pTooltipBars[0];
    ASSERT_NE(bar, nullptr);
    first.reset();
    EXPECT_EQ(g_pTooltipBars[0], bar) << "only the scene that made the bars deletes them";
}

// With both forms in the layout, the members point at the controls of the newer one. The older
// form is still initialised, so its tabs, pages and lists have a defined state although it stays
// hidden.
TEST_F(ABInterface, BothSkillWindowFormsEndInTheNewerOneWithTheirFirstTabsSelected) {
    JFieldScene& scene = Build();
    ASSERT_EQ(scene.m_pSkillWnd, Find(10065));
    EXPECT_EQ(scene.m_pSkillTabs[7], Find(10075));
    EXPECT_EQ(scene.m_pSkillLists[0], Find(10076));
    EXPECT_EQ(scene.m_pSkillPointText, Find(10085));
    EXPECT_EQ(scene.m_pSkillWnd->m_bVisible, 0);
    // 512 and 192 are half of 1024 and a quarter of 768.
    EXPECT_EQ(scene.m_pSkillWnd->m_sX, 512);
    EXPECT_EQ(scene.m_pSkillWnd->m_sY, 192);
    // The older form stays in the tree, hidden, with its own first tab selected.
    for (int id : {9985, 10241, 18203}) EXPECT_EQ(Find(id)->m_bVisible, 0) << id;
    EXPECT_EQ(Button(9988)->m_bSelected, 1);
    // Tab 9988 is the selected one, and its base colour is set along with the flag.
    EXPECT_EQ(Button(9988)->m_dwBaseColor, 0xAAAAAAAAu);
    EXPECT_EQ(Button(9989)->m_bSelected, 0);
    EXPECT_EQ(Find(9993)->m_bVisible, 1);
    EXPECT_EQ(Find(9994)->m_bVisible, 0);
    EXPECT_EQ(List(9997)->m_bTooltips, 1);
    EXPECT_EQ(Button(10068)->m_bSelected, 1);
    EXPECT_EQ(List(10083)->m_bTooltips, 1);
    // Tooltips are switched on list by list; this one goes without.
    EXPECT_EQ(List(18210)->m_bTooltips, 0);
    EXPECT_EQ(scene.m_pSkillTrainerWnd, Find(10512));
    EXPECT_EQ(scene.m_pSkillResetWnd, Find(19200));
    EXPECT_EQ(scene.m_pSkillResetRowsB[41], Find(19319));
    EXPECT_EQ(scene.m_nSkillResetItemSlot, -1);
}

// The window members stay null although the controls inside the older windows are bound. A null
// window pointer therefore doesn't mean that its tabs, lists and labels are null too.
TEST_F(ABInterface, OnlyTheOlderSkillWindowLeavesTheMemberNullAndItsControlsBound) {
    JFieldScene& scene = Build(Without({10065, 10512, 19200}));
    EXPECT_EQ(scene.m_pSkillWnd, nullptr);
    EXPECT_EQ(scene.m_pSkillTrainerWnd, nullptr);
    EXPECT_EQ(scene.m_pSkillResetWnd, nullptr);
    EXPECT_EQ(scene.m_pSkillTabs[4], Find(9992));
    // The older form has five tabs and 24 rows in this array, so the entries past them, from index
    // 5 and index 24, remain null.
    EXPECT_EQ(scene.m_pSkillTabs[5], nullptr);
    EXPECT_EQ(scene.m_pSkillPointText, Find(9999));
    EXPECT_EQ(scene.m_pSkillResetRowsA[23], Find(18240));
    EXPECT_EQ(scene.m_pSkillResetRowsA[24], nullptr);
}

// Hiding a window doesn't take its controls out of the search by id, and binding relies on that
// because windows may already be hidden.
TEST_F(ABInterface, FindControlFindsTheControlsOfAHiddenWindow) {
    JFieldScene& scene = Build();
    ASSERT_EQ(scene.m_pAuctionWnd->m_bVisible, 0);
    EXPECT_NE(Find(17247), nullptr);
    EXPECT_EQ(scene.m_pAuctionLists[6], Find(17247));
}

TEST_F(ABInterface, TheHelpFilesFollowTheHelpWindows) {
    WriteBytes("UI/Help.bin", test_support::HelpFile({"Moving", "Fighting", "Items"}));
    std::vector<uint8_t> nh(630080, 0);
    std::memcpy(nh.data() + 20, "First", 5);
    // Record 3 is filled while records 1 and 2 are left blank. The topic list later has two rows,
    // with "Fourth" as the second, so blank titles are skipped.
    std::memcpy(nh.data() + 7876 * 3 + 20, "Fourth", 6);
    WriteBytes("UI/NH.bin", nh);

    // The older window alone: its pages are read, the member ends empty.
    JFieldScene& older = Build(Without({22576}));
    EXPECT_EQ(older.m_nHelpPageCount, 3);
    EXPECT_EQ(older.m_pHelpWnd, nullptr);
    EXPECT_STREQ(older.m_NHEntries[0].szTitle, "") << "no topics without their window";
    SControl* corner = older.m_pWnd14351;
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->m_sX, 1024 - 200);
    // Above where the construction put the system list (the default layout then sizes it).
    EXPECT_EQ(corner->m_sY, 768 - 120 - 100 - 150 - 5);

    JFieldScene& both = Build();
    ASSERT_EQ(both.m_pHelpWnd, Find(22576));
    EXPECT_EQ(both.m_pHelpWnd->m_sX, (1024 - 800) / 2);
    EXPECT_EQ(both.m_pHelpWnd->m_sY, 100);
    SListBox* topics = both.m_pHelpTopicList;
    ASSERT_EQ(topics->m_sCount, 2);
    EXPECT_STREQ(topics->GetItem(1)->GetText(), "Fourth");
    EXPECT_EQ(topics->m_bMarkMode, 1);
    // The topic list is filled and put in mark mode but starts out disabled.
    EXPECT_EQ(topics->m_bEnabled, 0);
}

// The panels can exist in the tree and still not be bound: 12401 is found by its id, while the
// members that depend on the quest window stay null.
TEST_F(ABInterface, WithoutTheQuestWindowItsPanelsStayUnbound) {
    JFieldScene& without = Build(Without({12289}));
    EXPECT_EQ(without.m_pQuestPreviewPanel, nullptr);
    EXPECT_EQ(without.m_pPanel12369, nullptr);
    EXPECT_NE(Find(12401), nullptr);

    JFieldScene& with = Build();
    EXPECT_EQ(with.m_pQuestPages[1]->m_bVisible, 0);
    EXPECT_EQ(with.m_pQuestTabs[0]->m_bSelected, 1);
    EXPECT_EQ(with.m_pQuestTabs[1]->m_bSelected, 0);
    EXPECT_EQ(with.m_pQuestControls[4]->m_bVisible, 0);
    EXPECT_EQ(with.m_pPanel12369->m_sX, (1024 - 200) / 2);
    EXPECT_EQ(with.m_pPanel12369->m_bVisible, 0);
    EXPECT_EQ(with.m_pQuestWnd->m_bVisible, 0);
}

// At 768 high the window stands at (768 - 500) / 2 = 134. At 480 the same sum would be -10 and
// push the title off the screen, so 0 is used.
TEST_F(ABInterface, TheOptionsWindowIsCentredWithItsFirstPageAndAtTheTopWhenTallerThanTheScreen) {
    for (int h : {768, 480}) {
        SCOPED_TRACE(h);
        SetScreen(1024, h);
        // The layout depends on the screen size at construction, so the scene is built anew for
        // each height.
        JFieldScene& scene = Build();
        SControl* options = scene.m_pOptionWnd;
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->m_sX, (1024 - 400) / 2);
        EXPECT_EQ(options->m_sY, h > 500 ? (h - 500) / 2 : 0);
        EXPECT_EQ(options->m_bVisible, 0);
        EXPECT_EQ(scene.m_pOptionPages[0]->m_bVisible, 1);
        EXPECT_EQ(scene.m_pOptionPages[3]->m_bVisible, 0);
        EXPECT_EQ(scene.m_pOptionTabs[0]->m_bSelected, 1);
        EXPECT_EQ(scene.m_pOptionPairs[3][0], Find(11529));
        EXPECT_EQ(scene.m_pOptionRowLists[11], Find(25445));
        EXPECT_EQ(scene.m_pOptionExtras[0]->m_bVisible, 0);
    }
}

// Three builds show how position and slot are passed on: with panels 1 and 3 alone, without panel
// 1, and with the full set.
TEST_F(ABInterface, OptionChangePanelsShareTheirSlotsAndStandAtYFifty) {
    Text(2134, "Item");
    Text(2135, "Option");
    // Panel 1 at x 300 gives its x to panel 3; without panel 1 panels 3 and 8 keep theirs.
    Manifest two = Only({26501, 26882});
    // The two x values differ so that the result tells them apart: panel 3 ends at panel 1's 300,
    // not at its own 500.
    Entry(two, 26501).rect.x = 300;
    Entry(two, 26882).rect.x = 500;
    JFieldScene& scene = Build(two);
    SControl** slots = scene.m_pControlContainer->m_pWindowSlots;
    EXPECT_EQ(slots[32], Find(26882));
    EXPECT_EQ(Find(26882)->m_sX, 300);
    EXPECT_EQ(Find(26882)->m_sY, 50);
    EXPECT_EQ(Find(26882)->m_bModal, 1);

    // Without panel 1 there is no x to take over, so 333 and 444 survive. The y of 50 is set
    // regardless.
    Manifest no_first = Without({26501});
    Entry(no_first, 26882).rect.x = 333;
    Entry(no_first, 29537).rect.x = 444;
    JFieldScene& without = Build(no_first);
    EXPECT_EQ(without.m_pOptionChangePanel3->m_sX, 333);
    EXPECT_EQ(without.m_pOptionChangePanel8->m_sX, 444);
    EXPECT_EQ(without.m_pOptionChangePanel8->m_sY, 50);

    JFieldScene& all = Build();
    SControl** all_slots = all.m_pControlContainer->m_pWindowSlots;
    // Slot 32 held panel 3 in the first build and holds panel 2 here, so code that uses the slot
    // can't assume which panel is in it.
    EXPECT_EQ(all_slots[32], all.m_pOptionChangePanel2);
    EXPECT_EQ(all_slots[33], all.m_pOptionChangePanel5);
    EXPECT_EQ(all_slots[36], all.m_pOptionChangePanel8);
    EXPECT_EQ(all_slots[37], all.m_pOptionChangePanel7);
    const auto& first = all.m_OptionChangeFirst[0];
    EXPECT_STREQ(dynamic_cast<SText*>(first.pCaptions[1])->GetText(), "Option");
    EXPECT_EQ(first.pGroups[2][0]->m_bVisible, 0);
    EXPECT_EQ(first.pGroups[1][0]->m_bVisible, 1);
    EXPECT_EQ(first.pHidden->m_bVisible, 0);
    const auto& second = all.m_OptionChangeSecond[2];
    ASSERT_EQ(second.pList->m_sCount, 3);
    // The third row is greyed and 200 wide.
    EXPECT_EQ(second.pList->GetItem(2)->m_TextSprite.dwColor, 0xFFB0B0B0u);
    EXPECT_EQ(second.pList->GetItem(2)->m_sW, 200);
    EXPECT_EQ(second.pRowControls[1]->m_bVisible, 0);
    EXPECT_EQ(second.pHidden[1]->m_bVisible, 0);
    EXPECT_EQ(all.m_pOptionChangePanel5->m_sX, all.m_pOptionChangePanel4->m_sX);
    EXPECT_EQ(all.m_pOptionChangePanel5->m_bVisible, 0);
}

// The row drawn large is the third one in view, not the third in the list, so it depends on the
// scroll position. With only two rows in view there is no such row and none is enlarged.
TEST_F(ABInterface, AStripListEnlargesItsThirdVisibleRowOnly) {
    for (int rows : {2, 5}) {
        SCOPED_TRACE(rows);
        Manifest manifest = test_support::FieldInterfaceManifest();
        Entry(manifest, 26552).rows = rows;
        JFieldScene& scene = Build(manifest);
        SListBox* strip = scene.m_pWnd26548Strip;
        ASSERT_EQ(strip->m_sCount, 16) << "a full list drops its oldest rows";
        // The strip's width follows its visible rows at 38 pixels each: 76 for two and 190 for
        // five.
        EXPECT_EQ(strip->m_sW, rows * 38);
        EXPECT_EQ(strip->m_sH, 28);
        int large = 0;
        // Counts the enlarged rows over the whole list, so one left large outside the visible part
        // would be noticed too.
        for (int i = 0; i < strip->m_sCount; ++i) large += strip->GetItem(i)->m_sW == 44 ? 1 : 0;
        EXPECT_EQ(large, rows > 2 ? 1 : 0);
        if (rows > 2) {
            // The top index plus 2 is the third visible row. It is 44 on both sides, more than the
            // strip's own height of 28.
            EXPECT_EQ(strip->GetItem(strip->m_nTopIndex + 2)->m_sH, 44);
        }
    }
}

// The first tab is selected, its grid is the one in view, and the category list already belongs to
// it.
TEST_F(ABInterface, TheItemWindowStartsOnItsFirstTab) {
    Text(165, "All");
    Text(20, "First class");
    JFieldScene& scene = Build();
    EXPECT_EQ(scene.m_pItemWnd13153Tabs[0]->m_bSelected, 1);
    EXPECT_EQ(scene.m_pItemWnd13153Tabs[2]->m_bSelected, 0);
    EXPECT_EQ(scene.m_pItemWnd13153Grids[0]->m_Highlight.nImageSet, 102);
    EXPECT_EQ(scene.m_pItemWnd13153Grids[1]->m_bVisible, 0);
    // The first tab's categories replace the list's first row.
    SListBox* selector = List(13163);
    ASSERT_EQ(selector->m_sCount, 6);
    // Text 20 appears in the first row, not the "All" of text 165.
    EXPECT_STREQ(selector->GetItem(0)->GetText(), "First class");
    EXPECT_EQ(selector->m_bMarkMode, 1);
    EXPECT_EQ(scene.m_pItemWnd13153->m_bVisible, 0);
    // The item processing window stands left of the bag, hidden.
    EXPECT_EQ(scene.m_pItemProcessWnd->m_sX, scene.m_pInventoryWnd->m_sX - 300);
    EXPECT_EQ(scene.m_pItemProcessWnd->m_bVisible, 0);
    EXPECT_EQ(scene.m_pItemProcessSlots2[1][3], Find(13144));
    // The rows of this table differ in length: index 3 is bound in the second row but null in the
    // third. A loop over it has to expect null entries.
    EXPECT_EQ(scene.m_pItemProcessSlots2[2][3], nullptr);
    EXPECT_EQ(scene.m_nWnd26548Value, 50);
}

// The party panel is bound only together with the community window. Without it the panel is in the
// tree but the member is null.
TEST_F(ABInterface, ThePartyPanelNeedsTheCommunityWindow) {
    JFieldScene& without = Build(Without({15873}));
    EXPECT_EQ(without.m_pPartyListPanel, nullptr);
    EXPECT_NE(Find(16055), nullptr);

    JFieldScene& with = Build();
    ASSERT_EQ(with.m_pPartyListPanel, Find(16055));
    EXPECT_EQ(with.m_pPartyListPanel->m_sX, 1024 - 120 - 150);
    EXPECT_EQ(with.m_pControlContainer->m_pWindowSlots[14], with.m_pCommunityMenu);
}

// Switch 16 decides whether two entries are shown, one in the friend window and one in the pop-up
// menu. The rest of the checks must hold for both settings.
TEST_F(ABInterface, TheFriendWindowKeepsItsExtraEntriesWithTheEditionSwitch) {
    for (uint8_t on : {0, 1}) {
        SCOPED_TRACE(on);
        // The switch is read while the interface is built, so it is set before Build; the
        // visibility is then compared with its value directly.
        EditionSwitches[16] = on;
        JFieldScene& scene = Build();
        EXPECT_EQ(scene.m_pFriendControls2[7]->m_bVisible, on);
        EXPECT_EQ(scene.m_pPopupMenuItems[12]->m_bVisible, on) << "item 24750 of the pop-up menu";
        EXPECT_EQ(scene.m_pFriendControls2[4]->m_bVisible, 0);
        SListBox* friends = scene.m_pFriendList;
        ASSERT_EQ(friends->m_sCount, 2);
        // The friend list starts with its row buttons and markers off, checked here on one of
        // each.
        EXPECT_EQ(scene.m_pFriendRowButtons[5]->m_bEnabled, 0);
        EXPECT_EQ(scene.m_pFriendRowMarkers[0]->m_bVisible, 0);
        EXPECT_EQ(scene.m_pFriendWnd->m_sX, 1024 - 300);
        EXPECT_EQ(scene.m_pFriendWnd->m_sY, 768 / 4);
        EXPECT_EQ(dynamic_cast<SButton*>(scene.m_pFriendControls[9])->m_bSelected, 1);
        EXPECT_EQ(scene.m_pControlContainer->m_pWindowSlots[4], scene.m_pFriendBox14161);
        EXPECT_EQ(scene.m_pControlContainer->m_pWindowSlots[16], scene.m_pFriendBox14116);
    }
}

// Emotion i stands in column i % 5 of row i / 5, so emotion 10 is at column 0 of row 2. The place
// beside it must be empty, which proves there are eleven.
TEST_F(ABInterface, EmotionIconsFillTheGridFivePerRow) {
    JFieldScene& scene = Build();
    SGridBox* grid = scene.m_pEmotionGrid;
    ASSERT_NE(grid, nullptr);
    for (int i = 0; i < 11; ++i) {
        // A gesture picture of emotion i: what the grid draws, its tooltip and the hot-key drag read.
        auto* icon = dynamic_cast<SListBoxEmotionItem*>(grid->GetIconAt(i % 5, i / 5));
        ASSERT_NE(icon, nullptr) << i;
        EXPECT_EQ(icon->m_sGesture, i);
    }
    EXPECT_EQ(grid->GetIconAt(1, 2), nullptr);
    EXPECT_EQ(scene.m_pEmotionWnd->m_bVisible, 0);
}

TEST_F(ABInterface, PranSlotsKeepTheirLayoutRectanglesAndTheRequestButtonsStandInAColumn) {
    JFieldScene& scene = Build();
    SControl* slot = scene.m_pPranSlotControls[1][4];
    ASSERT_EQ(slot, Find(14873));
    // The rectangle keeps x, y and width from the layout even though the slot itself is hidden, so
    // the place can be restored later from these numbers.
    const int32_t* rect = scene.m_PranSlotRects[1][4];
    EXPECT_EQ(rect[0], slot->m_sX);
    EXPECT_EQ(rect[1], slot->m_sY);
    EXPECT_EQ(rect[2], 60);
    EXPECT_EQ(slot->m_bVisible, 0);
    EXPECT_EQ(scene.m_pPranBagGrid->m_bSelectionMode, 1);
    EXPECT_EQ(scene.m_pPranBagGrid->m_nSelected, 0);
    EXPECT_EQ(scene.m_pPranActionPanel->m_sX, 1024 - 200);
    SControl* column = Find(11281);
    // The three buttons take their x from control 11281 and are stacked 25 pixels apart.
    for (auto [id, y] : {std::pair{12303, 75}, {14336, 100}, {17296, 125}}) {
        EXPECT_EQ(Find(id)->m_sX, column->m_sX) << id;
        EXPECT_EQ(Find(id)->m_sY, y) << id;
    }
    EXPECT_EQ(Button(9738)->m_bEnabled, 0);
    EXPECT_EQ(Button(17296)->m_bEnabled, 1);
    EXPECT_EQ(scene.m_pWnd13393->m_bVisible, 0);
    EXPECT_EQ(scene.m_pWnd13393->m_sX, (1024 - 200) / 2);
    // The JFieldScene layer's service windows are hidden by the AB layer's pass.
    for (SControl* window : {scene.m_pWnd9217, scene.m_pTradeWnd, scene.m_pWnd9809, scene.m_pWnd9841})
        EXPECT_EQ(window->m_bVisible, 0);
}

// Two sizes are in play, and different numbers are used so that a mix-up shows. The sub-window is
// centred in 1024 x 768, at 412 and 334, while the windows at the right edge use the real 1280 x
// 960.
TEST_F(ABInterface, TheServiceSubWindowCentresInTheConfiguredSizeAndTheSideWindowsFollowTheBackBuffer) {
    // A back buffer of 1280 x 960 under a configured 1024 x 768.
    SetScreen(1280, 960, 1024, 768);
    JFieldScene& scene = Build();
    ASSERT_NE(scene.m_pWnd21873, nullptr);
    EXPECT_EQ(scene.m_pWnd21873->m_sX, (1024 - 200) / 2);
    EXPECT_EQ(scene.m_pWnd21873->m_sY, (768 - 100) / 2);
    EXPECT_EQ(scene.m_pWnd21873->m_bVisible, 0);
    EXPECT_EQ(scene.m_pPranActionPanel->m_sX, 1280 - 200);
    EXPECT_EQ(scene.m_pFriendWnd->m_sX, 1280 - 300);
    EXPECT_EQ(scene.m_pFriendWnd->m_sY, 960 / 4);
    // This comes to 1010; with the configured width it would be 754.
    EXPECT_EQ(scene.m_pPartyListPanel->m_sX, 1280 - 120 - 150);
}

TEST_F(ABInterface, RelicWindowsStandBesideTheRelicWindow) {
    // Starts at a value other than 0, so that the 0 after the build shows the index was reset.
    app.m_pObjectManager->m_nRelicIndex = 7;
    JFieldScene& scene = Build();
    EXPECT_EQ(app.m_pObjectManager->m_nRelicIndex, 0);
    SControl* relic = scene.m_pRelicWnd;
    for (SControl* window : {scene.m_pRelicWnd17990, scene.m_pRelicWnd17999}) {
        // The two windows share one place, 10 pixels right of the relic window, and start hidden.
        EXPECT_EQ(window->m_sX, relic->m_sX + relic->m_sW + 10);
        EXPECT_EQ(window->m_bVisible, 0);
    }
    EXPECT_EQ(scene.m_pRelicLists[1]->m_sCount, 5);
    EXPECT_EQ(scene.m_pRelicLists[1]->m_bVisible, 0);
    EXPECT_EQ(scene.m_wRelicWorkValue, -1);
    EXPECT_EQ(scene.m_pRelicRows[4][2]->m_bVisible, 0);
    // Window 17958 stands right of the character window, which stands left of the skill window.
    EXPECT_EQ(scene.m_pCharacterWnd->m_sX, scene.m_pSkillWnd->m_sX - scene.m_pCharacterWnd->m_sW);
    // The positions depend on each other in order: the skill window fixes the character window,
    // and that one fixes 17958. Moving a window earlier in the chain moves those after it.
    EXPECT_EQ(scene.m_pWnd17958->m_sX, scene.m_pCharacterWnd->m_sX + scene.m_pCharacterWnd->m_sW + 10);
    EXPECT_EQ(scene.m_pControlContainer->m_pWindowSlots[21], scene.m_pWnd17958);
}

// The option works in reverse: 0 allows dragging and 1 forbids it. The bar and its first control
// are given the same flag.
TEST_F(ABInterface, TheSpellBarIsDraggableOnlyWithTheOptionAtZero) {
    for (int option : {0, 1}) {
        SCOPED_TRACE(option);
        g_Options.SPellBarMove = option;
        JFieldScene& scene = Build();
        auto* bar = dynamic_cast<SPanel*>(scene.m_pSpellBar);
        ASSERT_NE(bar, nullptr);
        const uint8_t drag = option == 0 ? 1 : 0;
        // The whole flag byte is compared, so no other flag may be set on the bar.
        EXPECT_EQ(bar->m_byFlags, drag);
        EXPECT_EQ(dynamic_cast<SPanel*>(scene.m_pSpellBarControls[0])->m_byFlags, drag);
        EXPECT_STREQ(scene.m_pSpellNameText->GetText(), "Skill Name");
        EXPECT_EQ(bar->m_bVisible, 1);
        EXPECT_EQ(bar->m_sX, (1024 - 300) / 2);
        // The default layout: 44 pixels above the bottom less the minimap window's height.
        EXPECT_EQ(bar->m_sY, 768 - 162 - 44);
        EXPECT_EQ(scene.m_pSpellBarOptions[1]->m_bVisible, 0);
    }
}

// Edition 0 shows both controls, 3 hides both and shortens the memo line to 32 characters, and 6
// hides only the entry button.
TEST_F(ABInterface, EditionsHideTheEntryNoticeAndTheEntryButtonAndLimitTheMemoLine) {
    struct Case {
        int edition;
        uint8_t notice, entry;
        int memo_length;
    };
    for (Case c : {Case{0, 1, 1, 40}, Case{3, 0, 0, 32}, Case{6, 1, 0, 40}}) {
        SCOPED_TRACE(c.edition);
        g_nEdition = c.edition;
        JFieldScene& scene = Build();
        EXPECT_EQ(scene.m_pEntryNotice->m_bVisible, c.notice);
        EXPECT_EQ(scene.m_pEntryPanelControls[0]->m_bVisible, c.entry);
        SEditableText* memo = scene.m_pMiniMapBoxList->m_pEditBox;
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(memo->m_sMaxLength, c.memo_length);
        // Checked in both directions: the memo text must be opaque white in edition 3 and must be
        // another colour in the other two.
        EXPECT_EQ(scene.m_pMiniMapBoxList->m_dwMemoTextColor == 0xFFFFFFFFu, c.edition == 3);
    }
}

TEST_F(ABInterface, TheBottomBarSendsItsMessageOnceAndSetsItsMarkersAndServerName) {
    // The name is looked up by server group and channel while the bar is built, so the table entry
    // and both indices are in place beforehand.
    std::snprintf(g_ServerTable[2][4].szName, sizeof(g_ServerTable[2][4].szName), "Riverside");
    g_nServerGroup = 2;
    CurrentChannelIndex = 4;
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    sink.peer.CheckAgainstCatalogue();
    // This id is expected back as the sender of the message, so it too is set before the build.
    OwnCharacterId = 9;
    JFieldScene& scene = Build();
    std::vector<test_support::PeerFrame> notices;
    for (auto& frame : sink.Drain()) {
        // Other messages may be sent during the build, so only those of this type are collected;
        // exactly one is allowed.
        if (frame.type == 0x309D) notices.push_back(frame);
    }
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].size, 16);
    EXPECT_EQ(notices[0].sender_id, 9);
    int32_t value = 0;
    // The body is a single 32-bit value after the 12-byte header. It is copied out because the
    // byte buffer gives no guarantee of alignment.
    std::memcpy(&value, notices[0].plain.data() + 12, 4);
    EXPECT_EQ(value, 1);

    SControl* bar = scene.m_pBottomBar;
    // The default layout: at the right edge at y 4, laid out at scale 1.
    EXPECT_EQ(bar->m_sX, 1024 - 145);
    EXPECT_EQ(bar->m_sY, 4);
    EXPECT_EQ(bar->m_bVisible, 1);
    EXPECT_STREQ(TextOf(11786), "Riverside");
    // The button reports to the control container's listener.
    EXPECT_EQ(scene.m_pBottomBarControls[14]->m_pListener, scene.m_pControlContainer->Listener());
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(scene.m_pMarkerControls[k]->m_bVisible, 0);
        // The three marker sprites use consecutive image sets, 41 to 43, with the same frame and
        // width.
        EXPECT_EQ(scene.m_Sprites[k].nImageSet, 41 + k);
        EXPECT_EQ(scene.m_Sprites[k].nFrame, 4);
        EXPECT_EQ(scene.m_Sprites[k].fWidth, 15.0f);
    }
    EXPECT_EQ(scene.m_nBottomBarValue, 40);
    // The server table is global, so the entry is zeroed again for the tests that follow.
    std::memset(&g_ServerTable[2][4], 0, sizeof(g_ServerTable[2][4]));
}

// Without the window the pointers stay null, but the quest values still get their -1, so code that
// reads them finds a defined state in both cases.
TEST_F(ABInterface, WithoutTheMiniMapItsQuestInformationStaysUnbound) {
    JFieldScene& without = Build(Without({11793}));
    EXPECT_EQ(without.m_pQuestInfoList, nullptr);
    EXPECT_EQ(without.m_pMiniMapBox11809, nullptr);
    EXPECT_EQ(without.m_nQuestInfoValues[1], -1);

    JFieldScene& with = Build();
    SControl* map = with.m_pMiniMapWnd;
    EXPECT_EQ(map->m_bVisible, 0);
    EXPECT_EQ(map->m_sX, (1024 - 400) / 2);
    EXPECT_EQ(with.m_pControlContainer->m_pWindowSlots[12], with.m_pMiniMapBox11825);
    EXPECT_EQ(with.m_pControlContainer->m_pWindowSlots[11], with.m_pMiniMapBox11809);
    EXPECT_EQ(with.m_pMiniMapButtons[2]->m_pListener, with.m_pControlContainer->Listener());
    SListBox* list = with.m_pQuestInfoList;
    // No table entries yet: the list is as tall as its page and six more of its rows (160 / 16).
    EXPECT_EQ(list->m_sH, 10 * (5 + 6));
    EXPECT_EQ(list->m_bVisible, 0);
    EXPECT_EQ(dynamic_cast<SListBox*>(with.m_pQuestSearchControls[3])->m_sCount, 7);
    EXPECT_EQ(dynamic_cast<SEditableText*>(with.m_pQuestSearchControls[1])->m_byChangeReports, 2);
    // The wrapper is bound to a control that starts hidden, so a set pointer doesn't mean it is on
    // screen.
    EXPECT_EQ(with.m_ControlWrapper.pControl, Find(25504));
    EXPECT_EQ(Find(25504)->m_bVisible, 0);
    EXPECT_EQ(with.m_pQuestInfoMarkers[49]->m_bVisible, 0);
}

}  // namespace
}  // namespace field_core_test
