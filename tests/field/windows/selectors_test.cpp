// The Enter key, the item-work window 26113, the marker kinds, the relic lists and the page, tab and
// step selectors, on a scene whose controls the tests lay out.
#include <gtest/gtest.h>

#include <string>

#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "item_grids_fixture.h"

// Lays out controls under the ids the scene looks up, then calls its selector and key handlers
// directly or through OnControlEvent. Results are read from scene fields, from which controls are
// shown, enabled or selected, from the last notice, and from the requests sent. Notices and texts
// appear as T plus a string number, so T802 is string 802. The fixture swaps in a scene that logs
// the locked-page call and gives it a message box and four bag pages. The zone flag declared here
// is a global shared by the tests, so it is cleared after each one.
extern int g_bFactionZone;

namespace control_events_test {
namespace {

using control_events::kListDoubleClick;
using control_events::kListLeftUp;
using control_events::kListRightUp;

class LockedPageScene : public GridScene {
public:
    // Logs the page without running the base routine, so a test sees that the selector reached it
    // and with which page.
    void OnLockedBagPage(int nPage) override { calls.push_back(Call("OnLockedBagPage", {nPage})); }
};

class SelectorTest : public ItemGridTest {
protected:
    void SetUp() override {
        ItemGridTest::SetUp();
        world = nullptr;
        // Both pointers name the same scene: s is the fixture's handle used by its helpers, locked
        // keeps the derived type.
        locked = ReplaceScene(new LockedPageScene);
        s = locked;
        s->m_pMessageBox = box = AddControl(new SMessageBox(1, "", kBoxYesNo, 0, 0), 1);
        for (int page = 0; page < 4; ++page) pages[page] = Cells(29588 + page, 5, 4);
    }
    void TearDown() override {
        g_bFactionZone = 0;
        ItemGridTest::TearDown();
    }
    bool Shown(int nId) { return s->IsControlShown(nId); }
    LockedPageScene* locked = nullptr;
};

TEST_F(SelectorTest, EnterOpensTheChatInputOnlyWhenNothingIsTyped) {
    SPanel* panel = Window(8196, false);
    SEditableText* input = Edit(8195);
    SEditableText* other = Edit(9000);
    // A result of 1 means the scene took the key, 0 that it goes on to the controls. With -1 here
    // the party-match branch is out of play and the focus on another input decides.
    s->m_cEventMode1099 = -1;
    s->m_pControlContainer->SetFocus(other);
    EXPECT_EQ(s->OnEnterKey(), 0);
    EXPECT_EQ(panel->m_bVisible, 0);
    // No focus, but the party-match state is 0: taken, nothing opened.
    s->m_pControlContainer->SetFocus(nullptr);
    s->m_cEventMode1099 = 0;
    EXPECT_EQ(s->OnEnterKey(), 1);
    EXPECT_EQ(panel->m_bVisible, 0);
    s->m_cEventMode1099 = -1;
    EXPECT_EQ(s->OnEnterKey(), 1);
    EXPECT_EQ(panel->m_bVisible, 1);
    EXPECT_EQ(s->m_pControlContainer->m_pFocus, input);
    // While the panel shows the key goes on to the input.
    s->m_pControlContainer->SetFocus(nullptr);
    EXPECT_EQ(s->OnEnterKey(), 0);
    EXPECT_EQ(s->m_pControlContainer->m_pFocus, input);
}

TEST_F(SelectorTest, TheItemWorkWindowFillsItsTextsByWorkType) {
    SPanel* window = Window(26113, false);
    window->SetSize(200, 100);
    SPanel* bag = Window(29585, false);
    bag->SetSize(300, 400);
    const int ids[9] = {26114, 26116, 26117, 26118, 26120, 26121, 26128, 26129, 26130};
    // The array position decides the control type: 4 is a grid, 7 a list, the rest are texts. The
    // cast gives the branches a common pointer type.
    for (int k = 0; k < 9; ++k)
        s->m_pItemWork26113Controls[k] = k == 4   ? Grid(ids[k])
                                         : k == 7 ? List(ids[k])
                                                  : static_cast<SControl*>(Text(ids[k]));
    // Valid for the text positions; for 4 or 7 the cast would yield null.
    auto text = [&](int k) {
        return std::string(dynamic_cast<SText*>(s->m_pItemWork26113Controls[k])->GetText());
    };

    // A leftover item from earlier work, which opening the window has to clear.
    s->m_WorkSlotItem.wItemId = 30;
    s->OpenWindow26113(7, 80);
    EXPECT_EQ(s->m_WorkSlotItem.wItemId, 0) << "the work record starts empty";
    EXPECT_EQ(window->m_bVisible, 1);
    EXPECT_EQ(text(0), "");
    EXPECT_EQ(text(2), "");
    EXPECT_EQ(s->m_nItemWork26113Kind, 7);

    s->OpenWindow26113(5, 3);
    EXPECT_EQ(text(0), "T950");
    EXPECT_EQ(text(2), "T951");
    EXPECT_EQ(text(3), "T952");
    EXPECT_EQ(bag->m_bVisible, 1);
    // Centred with the bag beside it, 120 pixels past the window's right edge.
    const field_ui::Screen screen = field_ui::CurrentScreen();
    // Window and bag are centred as a pair by their widths, without the gap. On a screen 1024 wide
    // the window goes to (1024 - 500) / 2 = 262 and the bag to 262 + 200 + 120 = 582.
    EXPECT_EQ(window->m_sX, (screen.W - 200 - 300) / 2);
    EXPECT_EQ(bag->m_sX, window->m_sX + 200 + 120);

    // Refused while the item-service window shows.
    Window(13057);
    // Kind 0 differs from the 5 already stored, so a 5 afterwards shows that the call returned
    // before changing anything.
    s->OpenWindow26113(0, -1);
    EXPECT_EQ(s->m_nItemWork26113Kind, 5);
}

TEST_F(SelectorTest, MarkerKindsTakeTheZoneFlagAndTheirLocks) {
    // Buttons 11841 to 11843 stand for kinds 0 to 2, and the lock array is indexed by kind.
    SButton* buttons[3] = {Button(11841), Button(11842), Button(11843)};
    s->SelectPageOf3(11841);
    EXPECT_EQ(s->m_nMinimapMarkerKind, 0);
    EXPECT_EQ(buttons[0]->m_bSelected, 1);
    // Kind 2 outside a zone with records: notice 802, nothing changes.
    g_bFactionZone = 0;
    s->SelectPageOf3(11843);
    EXPECT_EQ(Notice(), "T802");
    EXPECT_EQ(s->m_nMinimapMarkerKind, 0);
    EXPECT_EQ(buttons[0]->m_bSelected, 1);
    // A locked kind keeps the chosen kind with no button checked.
    s->m_byMarkerKindLocks[1] = 1;
    s->SelectPageOf3(11842);
    EXPECT_EQ(s->m_nMinimapMarkerKind, 0);
    for (SButton* button : buttons) EXPECT_EQ(button->m_bSelected, 0);
    g_bFactionZone = 1;
    s->SelectPageOf3(11843);
    EXPECT_EQ(s->m_nMinimapMarkerKind, 2);
}

TEST_F(SelectorTest, TheRelicListTakesRowsZeroToSixOnARelease) {
    SListBox* list = List(17980);
    Text(17978);
    // The handler looks at the list's last button state, so it is set to a release before the row
    // is passed in.
    list->m_nButtonState = kListLeftUp;
    s->OnList17980(17980, 7);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(list->m_bVisible, 1);
    s->OnList17980(17980, 2);
    // The request is the bare 12 bytes and carries no row; the choice is kept in m_nRelicIndex.
    ExpectOne(0x3C83, Body(12));
    EXPECT_EQ(list->m_bVisible, 0);
    EXPECT_STREQ(control_events::TextOf(*s, 17978), "T1025");
    EXPECT_EQ(g_pObjectManager->m_nRelicIndex, 2);
}

TEST_F(SelectorTest, ALockedBagPageRunsTheLockedRoutineAndKeepsThePage) {
    Cells(29595, 4, 1)->m_nSelected = 0;
    // A page whose record has no item counts as locked. The selector grid then stays on cell 0,
    // while page 1 below moves it.
    Record().BagPage[2].wItemId = 0;
    s->SelectPageOf4B(2);
    EXPECT_EQ(locked->calls, std::vector<std::string>{"OnLockedBagPage(2)"});
    EXPECT_EQ(dynamic_cast<SGridBox*>(s->ControlById(29595))->m_nSelected, 0);
    s->SelectPageOf4B(1);
    EXPECT_EQ(dynamic_cast<SGridBox*>(s->ControlById(29595))->m_nSelected, 1);
    EXPECT_EQ(pages[1]->m_bVisible, 1);
    EXPECT_EQ(pages[0]->m_bVisible, 0);
}

TEST_F(SelectorTest, TheHotKeyBarStepsShowAndHideTheExtraBars) {
    const int bars[3][2] = {{8335, 8244}, {18789, 18790}, {26452, 26453}};
    for (const auto& bar : bars)
        for (int id : bar) Window(id, false);
    SButton* more = Button(8317);
    SButton* less = Button(8318);
    auto shown = [&] {
        std::string s1;
        // Two windows belong to each extra bar, and a bar counts as shown when both are visible.
        for (const auto& bar : bars) s1 += Shown(bar[0]) && Shown(bar[1]) ? '1' : '0';
        return s1;
    };
    s->StepWindowSize(-1);
    EXPECT_EQ(shown(), "000");
    EXPECT_EQ(less->m_bEnabled, 0);
    // Four steps for three bars: the last one must leave the state at 3.
    for (int k = 0; k < 4; ++k) s->StepWindowSize(1);
    EXPECT_EQ(shown(), "111");
    EXPECT_EQ(s->m_nHotKeyBarState, 3);
    EXPECT_EQ(more->m_bEnabled, 0);
    s->StepWindowSize(-1);
    EXPECT_EQ(shown(), "110");
    EXPECT_EQ(more->m_bEnabled, 1);
    // Restoring state 4: bars 1 and 2, the more button off.
    s->m_nHotKeyBarState = 4;
    // A step of 0 applies the stored state. State 4 shows the same bars as 2 and is stored as 2,
    // but the more button stays off, unlike after stepping down to 2 above.
    s->StepWindowSize(0);
    EXPECT_EQ(shown(), "110");
    EXPECT_EQ(s->m_nHotKeyBarState, 2);
    EXPECT_EQ(more->m_bEnabled, 0);
    EXPECT_EQ(less->m_bEnabled, 1);
}

TEST_F(SelectorTest, StepsStayWithinTheirRanges) {
    s->m_nMinimapZoom = 1;
    // The press counts exceed the ranges on purpose: zoom runs from 0 to 2 and the panel step from
    // 0 to 12, and further presses stay at the end.
    for (int k = 0; k < 3; ++k) s->StepMinimapZoom(11780);
    EXPECT_EQ(s->m_nMinimapZoom, 0);
    for (int k = 0; k < 4; ++k) s->StepMinimapZoom(11781);
    EXPECT_EQ(s->m_nMinimapZoom, 2);
    for (int k = 0; k < 14; ++k) s->StepPanelSize(8332);
    EXPECT_EQ(s->m_nSystemListStep, 12);
    for (int k = 0; k < 14; ++k) s->StepPanelSize(8333);
    EXPECT_EQ(s->m_nSystemListStep, 0);
}

TEST_F(SelectorTest, TheMinimapScaleAndTheMapTransparency) {
    SPanel* minimap = Window(11777);
    s->SetMinimapScale(11845);
    EXPECT_EQ(minimap->m_sX, 60);
    EXPECT_EQ(minimap->m_sY, 280);
    EXPECT_FLOAT_EQ(g_fInterfaceScale, 1.5f);
    s->SetMinimapScale(11844);
    SPanel* map = Window(11793);
    s->OnWindow8577Button11801(55);
    // The argument is a transparency, so the alpha is 255 - 55 = 200, or 0xC8, over white.
    EXPECT_EQ(map->m_Sprite.dwColor, 0xC8FFFFFFu);
}

TEST_F(SelectorTest, ColouredTabsLightTheChosenOneAndShowItsList) {
    for (int k = 0; k < 8; ++k) {
        s->m_pSkillTabs[k] = Button(10068 + k);
        s->m_pSkillLists[k] = List(10076 + k);
    }
    s->SelectTabOf9(2);
    EXPECT_EQ(s->m_nSkillWindowTab, 2);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(s->m_pSkillLists[k]->m_bVisible, k == 2 ? 1 : 0);
        EXPECT_EQ(s->m_pSkillTabs[k]->m_bSelected, k == 2 ? 1 : 0);
    }
    // A missing button ignores the click.
    s->m_pSkillTabs[5] = nullptr;
    s->SelectTabOf9(5);
    EXPECT_EQ(s->m_nSkillWindowTab, 2);
    // An index past the tabs is ignored like the missing button, and tab 2 stays chosen.
    s->SelectTabOf9(9);
    EXPECT_EQ(s->m_nSkillWindowTab, 2);
}

TEST_F(SelectorTest, TheRoomFormsDropPanelsOpenOneAtATimeAndTheRoomKeepsModeAndSize) {
    SPanel* panels[6] = {};
    for (int k = 0; k < 6; ++k) s->m_pBattleRoomSelectors[k][2] = panels[k] = Window(0x1000020 + k, false);
    // The apply button shows while the form edits the settings of the room the player is in.
    SButton* apply = Button(17743);
    struct Case {
        int tab;
        bool settings;
        int open;  // the one drop panel shown afterwards, -1 none
        const char* notice;
    };
    // The cases run in order on the same panels, so each starts from what the last one left.
    // Choosing 3 twice opens and then closes its panel. With settings on, 2 and 0 are refused with
    // a notice and panel 0 stays open, while 4 opens. Indices -1 and 6 change nothing but still
    // report 1.
    const Case cases[] = {
        {1, false, 1, ""},    {3, false, 3, ""},     {3, false, -1, ""}, {2, false, 2, ""}, {0, false, 0, ""},
        {2, true, 0, "T991"}, {0, true, 0, "T1359"}, {4, true, 4, ""},   {-1, true, 4, ""}, {6, false, 4, ""},
    };
    for (const Case& c : cases) {
        apply->Show(c.settings ? 1 : 0);
        // Clears the last notice, so that an empty string means this case raised none.
        ForgetNotice();
        // The six selector buttons report 0x1000010 + k.
        if (c.tab >= 0 && c.tab < 6)
            EXPECT_EQ(s->OnControlEvent(0x1000010 + c.tab, 0), 1);
        else
            EXPECT_EQ(s->SelectTabOf6(c.tab), 1);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(panels[k]->m_bVisible, k == c.open ? 1 : 0) << "tab " << c.tab << " panel " << k;
        EXPECT_EQ(Notice(), c.notice) << "tab " << c.tab;
    }
}

TEST_F(SelectorTest, TheRequestButtonBlinksUntilItTogglesTheRequestWindow) {
    SPanel* requests = Window(13393, false);
    SButton* button = Button(11790);
    s->m_pBottomBarControls[9] = button;
    s->MarkRequestWaiting();
    // A start time of 0 means no blinking, so the mark must store a nonzero one.
    const DWORD start = s->m_dwBlinkStarts[0];
    ASSERT_NE(start, 0u);
    s->UpdateWindowTimers(start + 100);
    EXPECT_EQ(button->m_bUserFlag, 1) << "lit in the first half of each second";
    EXPECT_EQ(s->OnControlEvent(11790, 0), 1);
    EXPECT_EQ(requests->m_bVisible, 1);
    EXPECT_EQ(s->m_pControlContainer->m_pActiveWindow, requests);
    EXPECT_EQ(s->m_dwBlinkStarts[0], 0u);
    EXPECT_EQ(button->m_bUserFlag, 0) << "stopped dark";
    // 2100 ms is again 100 ms into a second, when a running blink would be lit; staying dark
    // proves that the click stopped it.
    s->UpdateWindowTimers(start + 2100);
    EXPECT_EQ(button->m_bUserFlag, 0);
    s->OnControlEvent(11790, 0);
    EXPECT_EQ(requests->m_bVisible, 0);
    EXPECT_EQ(s->m_pControlContainer->m_pActiveWindow, nullptr);
}

}  // namespace
}  // namespace control_events_test
