// The B layer's share of the in-game interface construction: the windows its handlers work with
// (mount change, event panel, class pages, entry list, fishing, party matching, navigation, the
// dialogs, the keypad and the windows beside the bag and the status frame), the party-matching
// categories, and then the head-up display's B form (b_interface_hud.cpp).
#include <cstdio>

#include "base/edition.h"
#include "data/mount_tables.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "field/core/field_scene_b.h"
#include "field/ui/b_interface_steps.h"
#include "field/ui/interface_binding.h"
#include "render/colours.h"
#include "ui/sbutton.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_panel.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace field_ui::b {
namespace {

using S = JFieldSceneB;

// Builds the B layer's windows by binding controls to scene members by id, resetting the state
// that goes with them, and leaving the windows hidden until they are needed. InitUIB creates one
// binder and one screen description, passes them through BuildWindows, and then hands them to the
// head-up display step. Some positions depend on the menu bar, the notice panel and the inventory
// window, which are read from scene members and not bound here. Most steps return early or skip a
// block when a window is missing, so the remaining windows are still built.
constexpr uint32_t kMountRowColour = 0xFFDED9BE;
constexpr uint32_t kRowBackground = 0xFF535353;
constexpr uint32_t kEntryRowColour = 0xFF9FA96B;
constexpr uint32_t kBannerColour = 0xFFFF4742;
constexpr uint32_t kGreyCaption = 0xFF555555;
constexpr int kMountListGroup = 1;
constexpr int kClassPages = 7;
constexpr int kEntryListImage = 402;
// Used to centre the window in place of its real width: a screen 1024 wide gives x = 332.
constexpr int kFishingWindowWidth = 360;
constexpr int kPulseWidth = 52;
constexpr int kPulseBelowNotice = 30;

// Returns null both when the control is not a list and when the list refuses the row, so a caller
// can use the result to stop adding.
SListBoxItem* AddRow(SControl* pList, const char* szText, uint32_t dwColour, int nWidth, int nHeight,
                     uint8_t bBox = 0, uint32_t dwBackground = 0) {
    auto* list = dynamic_cast<SListBox*>(pList);
    if (list == nullptr) return nullptr;
    auto* row = new SListBoxItem(szText, dwColour, 0, 0, ToControlCoord(nWidth), ToControlCoord(nHeight),
                                 bBox, dwBackground, 1, 0);
    return list->AddItem(row) != 0 ? row : nullptr;
}

// The end time is cleared only when the window exists.
void TimedNoticeWindow(S& w, const Binder& b) {
    if (b.Bind(w.m_pWnd19472, 19472) == nullptr) return;
    Hide(w.m_pWnd19472);
    b.Bind(w.m_pWnd19472Text, 19475);
    w.m_dwTimedWindowEnd = 0;
}

// Fills the list with the named entries of one mount group, then opens the first look page.
// Controls keep fixed places in the array: 0 is 19492, 1 the grid, 2 the list and 3 is 19502.
void MountChangeWindow(S& w, const Binder& b) {
    SControl* window = b.Bind(w.m_pMountChangeWnd, 19488);
    if (window == nullptr) return;
    Hide(window);
    SControl** controls = w.m_pMountChangeControls;
    controls[0] = b.Find(19492);
    // Place 1 is written only when 19508 really is a grid box.
    if (SGridBox* looks = b.Find<SGridBox>(19508)) {
        controls[1] = looks;
        looks->m_bSelectionMode = 1;
    }
    if ((controls[2] = b.Find(19504)) != nullptr) {
        Hide(controls[2]);
        for (int entry = 0; entry < kMountChangeEntries; ++entry) {
            const MountChangeEntry* change = game_tables::FindMountChange(kMountListGroup, entry);
            // Skipped entries leave no gap: if entry 1 has no name, entry 2 becomes row 1, so a
            // row number need not equal the entry number.
            if (change == nullptr || change->szName[0] == '\0') continue;
            // One character longer than the table field, because a name that fills the field has
            // no terminator; the precision in the format stops the read at the field's end.
            char name[sizeof(change->szName) + 1];
            std::snprintf(name, sizeof(name), "%.*s", static_cast<int>(sizeof(change->szName)),
                          change->szName);
            AddRow(controls[2], name, kMountRowColour, 196, 16, 1, kRowBackground);
        }
    }
    controls[3] = b.Find(19502);
    // Needs the controls bound above. The item is cleared afterwards, so it ends at 0 whatever the
    // page call leaves in it.
    w.SelectMountLookPage(0);
    w.m_wMountLookItem = 0;
}

void EventPanel(S& w, const Binder& b, const Screen& screen) {
    SControl* panel = b.Bind(w.m_pWnd20768, 20768);
    if (panel == nullptr) return;
    // The container's active window is set to this panel even though the panel is hidden on the
    // next line.
    if (w.m_pControlContainer != nullptr) w.m_pControlContainer->m_pActiveWindow = panel;
    Hide(panel);
    // Without a menu bar the panel sits on the bottom edge. With a screen 768 high, a bar of 40
    // and a panel of 100, y is 628.
    const int barHeight = w.m_pMenuBar != nullptr ? w.m_pMenuBar->m_sH : 0;
    Place(panel, (screen.W - panel->m_sW) / 2, screen.H - barHeight - panel->m_sH);
    SControl** controls = w.m_pWnd20768Controls;
    // Id 20770 comes last, so the place in the array does not follow the id; places 5 to 8 are
    // filled one by one below.
    b.BindIds(w.m_pWnd20768Controls, {20769, 20771, 20772, 20773, 20770});
    if (SControl* banner = (controls[5] = b.Find(20774))) {
        Hide(banner);
        // Measured from the bottom of the screen, independent of the menu bar: a height of 768
        // gives 498.
        Place(banner, (screen.W - banner->m_sW) / 2, screen.H - 270);
    }
    controls[6] = b.Find(20775);
    controls[7] = b.Find(20776);
    Hide(controls[8] = b.Find(20777));
    if (auto* banner = dynamic_cast<SPanel*>(controls[5])) banner->SetColor(kBannerColour);
    // The scene base fills the banner from its table notices.
    w.m_pEventNoticePanel = controls[5];
    // These are second pointers to controls 6 and 7, not new objects, and become null when a
    // control is missing or is not an SText.
    w.m_pEventNoticeLines[0] = dynamic_cast<SText*>(controls[6]);
    w.m_pEventNoticeLines[1] = dynamic_cast<SText*>(controls[7]);
    // With all end times and the item at 0, no event from an earlier build carries over.
    w.m_dwEventEndA = w.m_dwEventEndB = 0;
    w.m_nEventItem = 0;
    w.m_dwEventEndC = 0;
    w.m_dwEventCountdownEnd = 0;
    w.m_dwEventBlinkEnd = 0;
    w.m_dwBannerStart = 0;
}

void EventBars(S& w, const Binder& b, const Screen& screen) {
    if (b.Bind(w.m_pWnd20801, 20801) != nullptr) {
        Hide(w.m_pWnd20801);
        b.BindIds(w.m_pWnd20801Controls, {20802, 20807});
    }
    if (SControl* bars = b.Bind(w.m_pWnd20803, 20803)) {
        Hide(bars);
        // The bottom edge lies at a third of the screen height: at 768, bars 40 high go to y = 256
        // - 40 = 216.
        Place(bars, (screen.W - bars->m_sW) / 2, screen.H / 3 - bars->m_sH);
        b.BindRange(w.m_pWnd20803Controls, 20804);
    }
}

// One page per class family; the own family's opens.
void ClassPages(S& w, const Binder& b, const Screen& screen) {
    SControl* window = b.Bind(w.m_pClassTabWnd, 20737);
    if (window == nullptr) return;
    // Centres by a fixed width of 266, not by the control's own: a screen 1024 wide gives x = 379.
    Place(window, (screen.W - 266) / 2, Scaled(180, screen.s));
    Hide(window);
    // Pages take ids 20739 to 20745 and tabs 20750 to 20756. Every page is hidden first so that
    // one at most is open afterwards.
    for (int k = 0; k < kClassPages; ++k) {
        SListBox* page = b.Bind(w.m_pClassTabPages[k], 20739 + k);
        SetRowTooltips(page);
        SetHoverSelection(page);
        Hide(page);
        b.Bind(w.m_pClassTabs[k], 20750 + k);
    }
    // A class byte from the server beyond the seven families opens no page (the byte is unsigned).
    const int family = g_pObjectManager != nullptr
                           ? static_cast<uint8_t>(g_pObjectManager->m_CharacterRecord.cClass) / 10
                           : -1;
    // The tens of the class value pick the page: 23 opens page 2, 70 gives 7 and opens none.
    // Without an object manager the value is -1, which is refused here too.
    if (family >= 0 && family < kClassPages) {
        w.SetTabButtonLook(w.m_pClassTabs[family], 1);
        Show(w.m_pClassTabPages[family], 1);
    }
    Hide(b.Bind(w.m_pControl20760, 20760));
}

void EntryListWindow(S& w, const Binder& b) {
    SControl* window = b.Bind(w.m_pEntryListWnd, 20992);
    if (window == nullptr) return;
    // The assignment runs inside the condition, so the member is overwritten with null when 20996
    // is missing.
    if (SControl* picture = (w.m_pEntryListControls[0] = b.Find(20996))) {
        SetImage(picture, kEntryListImage);
        SetFrame(picture, 0);
    }
    w.m_pEntryListControls[1] = b.Find(20993);
    if (SListBox* list = b.Bind(w.m_pEntryList, 20995)) {
        // The work happens in the condition. It stops at the list's capacity or at the first
        // refused row; without that second test a list that takes no more rows would keep the loop
        // running forever.
        while (list->m_sCount < list->m_nCapacity &&
               AddRow(list, "123", kEntryRowColour, 267, 16, 0, kRowBackground))
            ;
    }
    Hide(window);
}

void FishingWindow(S& w, const Binder& b, const Screen& screen) {
    SControl* window = b.Bind(w.m_pFishingWnd, 22016);
    if (window == nullptr) return;
    // The ids are not in order: 22020 is at place 1, and the pulse used below is 22021 at place 4.
    b.BindIds(w.m_pFishingControls, {22017, 22020, 22018, 22019, 22021});
    w.m_bFishCastCursor = 0;
    w.m_nFishDir = 1;
    w.m_nFishSwingPeriod = 1000;
    Hide(window);
    Place(window, (screen.W - kFishingWindowWidth) / 2, Scaled(450, screen.s));
    if (SControl* pulse = w.m_pFishingControls[4]) {
        // Stays 0 when the notice panel or its first row is missing, which puts the pulse at y =
        // 30.
        int rowY = 0;
        if (w.m_pNoticePanel != nullptr && w.m_pNoticePanel->m_pPlainRows[0] != nullptr) {
            int rowX = 0;
            w.m_pNoticePanel->m_pPlainRows[0]->GetAbsolutePosition(&rowX, &rowY);
            rowY += w.m_pNoticePanel->m_sY;
        }
        // Centred by the constant width: a screen 1024 wide gives x = 486.
        Place(pulse, (screen.W - kPulseWidth) / 2, rowY + kPulseBelowNotice);
        Hide(pulse);
    }
}

// Binds the lists, selectors and drop panels in threes, sets the captions, and opens the first tab
// before the data is loaded.
void PartyMatchWindow(S& w, const Binder& b) {
    SControl* window = b.Bind(w.m_pPartyMatchWnd, 22272);
    if (window == nullptr) return;
    b.BindIds(w.m_pPmInfoTexts, {22417, 22418, 22416});
    // One pass per selector, with ids at the same offset in four ranges: r = 1 takes 22353, 22305,
    // 22337 and 22321.
    for (int r = 0; r < 3; ++r) {
        SetHoverSelection(b.Bind(w.m_pPmLists[r], 22352 + r));
        w.m_pPmSelectors[r] = b.Find(22304 + r);
        Hide(w.m_pPmDropPanels[r] = b.Find(22336 + r));
        // All three drop buttons start disabled; the first is enabled again below once the first
        // tab is chosen.
        Disable(b.Bind(w.m_pPmDropButtons[r], 22320 + r), kGreyCaption);
    }
    b.BindRange(w.m_pPmButtons, 22400);
    SetText(b.Bind(w.m_pPmHeader, 22288), StrDef(1837));
    b.BindIds(w.m_pPmPageControls, {22278, 22279, 22280, 22281, 22273});
    // The first three captions appear twice, for texts 0 to 2 and again for 3 to 5, followed by
    // three of their own.
    static constexpr int kLabels[9] = {1831, 1832, 1833, 1831, 1832, 1833, 1834, 1835, 1836};
    b.BindRange(w.m_pPmTexts, 22289);
    for (int k = 0; k < 9; ++k) SetText(w.m_pPmTexts[k], StrDef(kLabels[k]));
    for (int k = 0; k < 2; ++k) w.SetTabButtonLook(b.Bind(w.m_pPmTabs[k], 22276 + k), 0);
    b.BindIds(w.m_pPmPopupControls, {22784, 22787, 22795, 22791, 22792, 22797});
    // With switch 9 on, three popup controls move 35 units left from their layout place, for
    // example from x = 200 to 165. With it off they stay and 22797 is hidden.
    if (EditionSwitches[9] != 0) {
        for (int k : {3, 4, 5}) {
            if (SControl* control = w.m_pPmPopupControls[k])
                Place(control, control->m_sX - 35, control->m_sY);
        }
    } else {
        Hide(w.m_pPmPopupControls[5]);
    }
    Hide(w.m_pPmPopupControls[0]);
    // Both tabs were given the unselected look above, so this selects the first one explicitly,
    // and only if it exists.
    if (w.m_pPmTabs[0] != nullptr) {
        w.SetTabButtonLook(w.m_pPmTabs[0], 1);
        w.SetPartyMatchTab(0);
        if (w.m_pPmDropButtons[0] != nullptr) w.m_pPmDropButtons[0]->SetEnabled(1, kWhite);
    }
    Hide(window);
    if (SListBox* purposes = w.m_pPmLists[0]) {
        // Room for two rows is set before the two purposes are added.
        SetListRows(purposes, 2, 2);
        AddRow(purposes, StrDef(674), kWhite, 100, 20);
        AddRow(purposes, StrDef(676), kWhite, 100, 20);
    }
    // Runs before the result list is bound on the next line, so it must not count on this call
    // having set m_pPmResultList.
    w.LoadPartyMatchData();
    b.Bind(w.m_pPmResultList, 22423);
}

void NaviAndDialogs(S& w, const Binder& b) {
    if (SControl* navi = b.Bind(w.m_pNaviWnd, 22465)) {
        Hide(navi);
        w.m_pNaviControls[0] = b.Find(22468);
        Hide(w.m_pNaviControls[1] = b.Find(22469));
        // Starts at -1, a value no list index can have, so entry 0 is not taken as chosen.
        w.m_sNaviEntry = -1;
        w.m_bNaviNpcListed = 0;
        w.m_bNaviMarker = 0;
    }
    Hide(b.Bind(w.m_pWnd24640, 24640));
    b.Bind(w.m_pMegaphonePanel, 24645);
    b.Bind(w.m_pControl24646, 24646);
    if (SControl* dialog = b.Bind(w.m_pWnd24656, 24656)) {
        // Dialogs 24656 and 24665 and the keypad use slots 27, 28 and 29 of the same container, so
        // a new window needs another number.
        RegisterSlot(w.m_pControlContainer, dialog, 27);
        b.BindRange(w.m_pWnd24656Buttons, 24657);
        Hide(dialog);
    }
    if (SControl* dialog = b.Bind(w.m_pWnd24665, 24665)) {
        RegisterSlot(w.m_pControlContainer, dialog, 28);
        // Id 24669 comes first in the array, ahead of 24666 to 24668.
        b.BindIds(w.m_pWnd24665Controls, {24669, 24666, 24667, 24668});
        Hide(dialog);
    }
    // Cleared here, before KeypadWindow fills it, so a missing keypad or digit leaves (0, 0) and
    // not an old position.
    for (auto& position : w.m_KeypadPositions) position[0] = position[1] = 0;
}

// Records where the layout put each digit and only then shuffles.
void KeypadWindow(S& w, const Binder& b, const Screen& screen) {
    SControl* keypad = b.Bind(w.m_pKeypadWnd, 81);
    if (keypad == nullptr) return;
    RegisterSlot(w.m_pControlContainer, keypad, 29);
    b.BindIds(w.m_pKeypadControls, {88, 89, 83, 87});
    SetCaptionStyle(w.m_pKeypadControls[3], 1);
    for (int k = 0; k < 10; ++k) {
        // Digit k has id 96 + k, so the captions 0 to 9 belong to ids 96 to 105.
        SButton* digit = b.Bind(w.m_pKeypadDigits[k], 96 + k);
        if (digit == nullptr) continue;
        SetCaptionStyle(digit, 1);
        char caption[4];
        std::snprintf(caption, sizeof(caption), "%d", k);
        digit->SetText(caption);
        // Must be read before ShuffleKeypad runs, so that these are the original places of the
        // digits.
        w.m_KeypadPositions[k][0] = digit->m_sX;
        w.m_KeypadPositions[k][1] = digit->m_sY;
    }
    Hide(keypad);
    Centre(keypad, screen);
    w.ShuffleKeypad();
}

void SheetAndBagWindows(S& w, const Binder& b) {
    if (SControl* sheet = b.Bind(w.m_pWnd24832, 24832)) {
        // The place in this list is the index in the member array, and the ids do not rise
        // steadily: 24886 stands between 24852 and 24854. An id inserted in the middle would shift
        // every control after it.
        b.BindIds(w.m_pWnd24832Controls,
                  {24836, 24838, 24840, 24842, 24844, 24848, 24850, 24852, 24886, 24854, 24888,
                   24890, 24892, 24856, 24858, 24860, 24862, 24864, 24866, 24868, 24870, 24872,
                   24874, 24875, 24876, 24878, 24880, 24882, 24916, 24917, 24893, 24894, 24895,
                   24896, 24897, 24898, 24899, 24900, 24901, 24902, 24903, 24904, 24905, 24906});
        Hide(sheet);
    }
    if (SControl* bag = b.Bind(w.m_pWnd29608, 29608)) {
        b.BindRange(w.m_pWnd29608Tabs, 29611);
        // Hides all tabs and then brings back the first, so the bag starts with one visible tab.
        for (SControl* tab : w.m_pWnd29608Tabs) Hide(tab);
        Show(w.m_pWnd29608Tabs[0], 1);
        w.m_pWnd29608Controls[0] = b.Find(29616);
        // Place 1 is set only for a real grid box, which starts with its first cell selected.
        if (SGridBox* grid = b.Find<SGridBox>(29615)) {
            w.m_pWnd29608Controls[1] = grid;
            grid->m_bSelectionMode = 1;
            grid->m_nSelected = 0;
        }
        w.m_pWnd29608Controls[2] = b.Find(29617);
        Hide(bag);
        // Depends on the inventory window being bound, and on its position at this moment.
        PlaceLeftOf(bag, w.m_pInventoryWnd);
    }
    // Looked up outside both window blocks and kept in no member, so it is hidden even when
    // windows 24832 and 29608 are missing.
    Hide(b.Find(24907));
}

void SmallWindows(S& w, const Binder& b, const Screen& screen) {
    if (SControl* window = b.Bind(w.m_pWnd24737, 24737)) {
        b.BindRange(w.m_pWnd24737Controls, 24738);
        // The first two controls of the range, 24738 and 24739, get caption style 5.
        SetCaptionStyle(w.m_pWnd24737Controls[0], 5);
        SetCaptionStyle(w.m_pWnd24737Controls[1], 5);
        Place(window, (screen.W - window->m_sW) / 2, 80);
        Hide(window);
    }
    if (SControl* window = b.Bind(w.m_pWnd24752, 24752)) {
        Hide(window);
        // As with window 24832, the order here fixes the array index: 24825 stands between 24805
        // and 24807, and the ids jump back several times.
        b.BindIds(w.m_pWnd24752Controls,
                  {24769, 24770, 24755, 24756, 24757, 24758, 24759, 24760, 24761, 24762, 24763, 24764,
                   24765, 24766, 24767, 24768, 24772, 24774, 24776, 24778, 24780, 24803, 24805, 24825,
                   24807, 24791, 24793, 24795, 24797, 24799, 24801, 24785, 24787, 24789, 24809, 24815,
                   24812, 24817, 24810, 24813, 24819, 24821, 24823, 24783, 24782});
    }
    if (SControl* window = b.Bind(w.m_pWnd22961, 22961)) {
        b.BindIds(w.m_pWnd22961Controls,
                  {22990, 22991, 22993, 22994, 22995, 22996, 22997, 22977, 22978, 22979,
                   22980, 22981, 22982, 22983, 22984, 22985, 22986, 22987, 22988, 22989});
        Hide(window);
    }
    if (SControl* panel = b.Bind(w.m_pDurabilityPanel, 25344)) {
        b.BindRange(w.m_pDurabilityControls, 25345);
        for (SControl* part : w.m_pDurabilityControls) SetFrame(part, 1);
        SetDragStrip(panel, 0, 87);
        Hide(panel);
    }
}

}  // namespace

// The order is mostly free, but NaviAndDialogs must come before KeypadWindow, since it clears the
// positions that KeypadWindow records.
void BuildWindows(S& w, const Binder& b, const Screen& screen) {
    TimedNoticeWindow(w, b);
    MountChangeWindow(w, b);
    EventPanel(w, b, screen);
    EventBars(w, b, screen);
    ClassPages(w, b, screen);
    EntryListWindow(w, b);
    FishingWindow(w, b, screen);
    PartyMatchWindow(w, b);
    NaviAndDialogs(w, b);
    KeypadWindow(w, b, screen);
    SheetAndBagWindows(w, b);
    SmallWindows(w, b, screen);
}

}  // namespace field_ui::b

// Binder and screen live only for this call and are passed on by reference. The container must
// exist by then, because every lookup goes through it.
void JFieldSceneB::InitUIB() {
    const field_ui::Binder binder(m_pControlContainer);
    const field_ui::Screen screen = field_ui::CurrentScreen();
    field_ui::b::BuildWindows(*this, binder, screen);
    field_ui::b::BuildHudForm(*this, binder, screen);
}
