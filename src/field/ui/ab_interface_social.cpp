// The AB layer's Pran, request, social and relic windows: service window 21841, the Pran slots,
// hair, Pran and Pran skill windows (with the Pran's three files), the request buttons, the head-up
// display's windows that later steps set up, the community, party and friend windows, the emotion
// window, window 17958, the relic and ranking windows, and a pass that hides the JFieldScene
// layer's service windows.
#include "base/edition.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "field/core/field_scene.h"
#include "field/ui/ab_interface_steps.h"
#include "render/colours.h"
#include "ui/item_rows.h"
#include "ui/sbutton.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/social_rows.h"

namespace field_ui::ab {
namespace {

constexpr int kGridSelectionFrame = 102;
// A grey with 170 in each colour channel, given to the captions of disabled request buttons.
constexpr uint32_t kRequestCaptionColour = 0xFFAAAAAA;
// The edition switch that keeps the extra entries of the friend window and pop-up menu 12545.
constexpr int kSwitchExtraEntries = 16;
// Eleven icons in rows of five make two full rows and a third with one icon.
constexpr int kEmotionCount = 11;
constexpr int kEmotionsPerRow = 5;

// Panel 21873 is looked up only when window 21841 exists, and both start hidden.
void ServiceWindow21841(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    SControl* window = b.Bind(w.m_pWnd21841, 21841);
    if (window == nullptr) return;
    Hide(window);
    b.BindIds(w.m_pWnd21841Controls, {21847, 21848, 21849});
    SControl* sub = b.Bind(w.m_pWnd21873, 21873);
    if (sub == nullptr) return;
    Hide(sub);
    b.Bind(w.m_pControl21876, 21876);
    // Centred by the configured size and not by screen.W and screen.H: a configured width of 1024
    // and a panel width of 400 give x = 312.
    Place(sub, (ConfiguredWidth(screen) - sub->m_sW) / 2, (ConfiguredHeight(screen) - sub->m_sH) / 2);
}

// Binds five rows of two slot controls, sets their starting look and records their rectangles.
// Rows 0 to 2 are found first and rows 3 and 4 further down, so the rectangle pass has to stay at
// the end.
void PranSlotsWindow(JFieldSceneAB& w, const Binder& b) {
    SControl* window = b.Bind(w.m_pPranSlotWnd, 14849);
    if (window == nullptr) return;
    // Row r, column k of the slot controls.
    static constexpr int kSlots[5][2] = {
        {14854, 14855}, {14866, 14867}, {14868, 14869}, {14870, 14871}, {14872, 14873}};
    // The member is indexed column first, the id table row first. This helper swaps the two and
    // returns a reference, so it can be assigned to: slot(1, 0) is m_pPranSlotControls[0][1], id
    // 14866.
    auto slot = [&](int r, int k) -> SControl*& { return w.m_pPranSlotControls[k][r]; };
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 2; ++k) slot(r, k) = b.Find(kSlots[r][k]);
    }
    // Rows 1 and 2 get frame 1 on their second control before being hidden. Row 0 is hidden
    // further down without a frame change.
    for (int r = 1; r < 3; ++r) {
        SetFrame(slot(r, 1), 1);
        Hide(slot(r, 0));
        Hide(slot(r, 1));
    }
    SControl** controls = w.m_pPranSlotWndControls;
    b.BindIds(w.m_pPranSlotWndControls,
              {14852, 14853, 14856, 14857, 14858, 14859, 14860, 14861, 29639, 29640});
    // Indexes 8 and 9 are 29639 and 29640, the last two ids of the list above.
    Hide(controls[8]);
    Hide(controls[9]);
    Hide(window);
    Hide(slot(0, 0));
    Hide(slot(0, 1));
    // Hides 14856 to 14861. The first two entries, 14852 and 14853, are left as the layout has
    // them.
    for (int k = 2; k < 8; ++k) Hide(controls[k]);
    for (int r = 3; r < 5; ++r) {
        // Stores the found control in its slot and hides it in one expression.
        for (int k = 0; k < 2; ++k) Hide(slot(r, k) = b.Find(kSlots[r][k]));
        SetFrame(slot(r, 1), 1);
    }
    // Keeps each slot's position and size as x, y, width, height, taken after the binding above. A
    // slot missing from the layout is skipped and its rectangle is not written.
    for (int k = 0; k < 2; ++k) {
        for (int r = 0; r < 5; ++r) {
            const SControl* control = slot(r, k);
            if (control == nullptr) continue;
            int32_t* rect = w.m_PranSlotRects[k][r];
            rect[0] = control->m_sX;
            rect[1] = control->m_sY;
            rect[2] = control->m_sW;
            rect[3] = control->m_sH;
        }
    }
}

// Builds the slots, hair, information and skill windows independently of one another, so a layout
// without one of them still gets the rest.
void PranWindows(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    PranSlotsWindow(w, b);
    if (SControl* hair = b.Bind(w.m_pPranHairWnd, 14929)) {
        Hide(hair);
        b.BindIds(w.m_pPranHairControls, {14933, 14935, 14941});
        SetSelectionFrame(b.Bind(w.m_pPranHairGrid, 14939), kGridSelectionFrame);
        // The hair and sound files are loaded only with a hair window, after its grid and controls
        // are bound. The touch file below is loaded in every case.
        w.LoadCompanionHair();
        w.LoadCompanionSound();
    }
    w.LoadCompanionTouch();
    if (SControl* pran = b.Bind(w.m_pPranInfoWnd, 15105)) {
        b.BindIds(w.m_pPranInfoControls, {15134, 15135, 15143, 15144});
        Hide(w.m_pPranInfoControls[3]);
        if (SGridBox* bag = b.Bind(w.m_pPranBagGrid, 15145)) {
            // The bag grid starts in selection mode with entry 0 selected.
            bag->m_bSelectionMode = 1;
            bag->m_nSelected = 0;
        }
        b.BindRange(w.m_pPranEquipSlots, 15137);
        b.BindRange(w.m_pPranInfoControls2, 15121);
        Hide(pran);
        // The action panel is set up only along with window 15105. It goes to the top right
        // corner: a screen width of 1024 and a panel width of 200 give x = 824.
        if (SControl* panel = b.Bind(w.m_pPranActionPanel, 15148)) {
            Hide(panel);
            Place(panel, screen.W - panel->m_sW, 0);
        }
    }
    if (SControl* skills = b.Bind(w.m_pPranSkillPanel, 15185)) {
        Hide(skills);
        b.BindIds(w.m_pPranSkillLists, {15188, 15186});
        for (SListBox* list : w.m_pPranSkillLists) SetRowTooltips(list);
    }
    // No member keeps this control; it is looked up just to be hidden.
    Hide(b.Find(18689));
}

// Window 13393 decides whether the buttons are bound at all: without it m_pRequestButtons is not
// written, while 13313 is bound either way.
void RequestButtons(JFieldSceneAB& w, const Binder& b) {
    b.Bind(w.m_pWnd13313, 13313);
    if (b.Bind(w.m_pWnd13393, 13393) == nullptr) return;
    SControl** buttons = w.m_pRequestButtons;
    b.BindIds(w.m_pRequestButtons, {9738, 11281, 16148, 10809, 10794, 12303, 14336, 17296});
    Hide(b.Bind(w.m_pControl15881, 15881));
    // Three buttons stand in a column under 11281.
    if (const SControl* column = buttons[1]) {
        // Indexes 5 to 7 are 12303, 14336 and 17296. They take the x of 11281 and stand 25 pixels
        // apart; without 11281 they stay where the layout has them.
        Place(buttons[5], column->m_sX, 75);
        Place(buttons[6], column->m_sX, 100);
        Place(buttons[7], column->m_sX, 125);
    }
    // The loop ends before index 7, so 17296 keeps the state it has from the layout.
    for (int k = 0; k < 7; ++k) Disable(buttons[k], kRequestCaptionColour);
}

// Reads the friend window and its two boxes from members that CommunityAndFriendWindows binds just
// before the call, so it cannot run earlier.
void FriendWindow(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    SControl* window = w.m_pFriendWnd;
    if (window == nullptr) return;
    SControl** controls = w.m_pFriendControls;
    b.BindIds(w.m_pFriendControls, {14084, 14097, 14098, 14102, 14113, 14114, 14115, 14122, 14123, 14145});
    Hide(controls[4]);
    // Control 14102 starts selected, together with friend state 0.
    SetSelected(controls[3], 1);
    w.m_byFriendState = 0;
    Hide(controls[7]);
    if (SListBox* list = b.Bind(w.m_pFriendList, 14129)) {
        // Two rows are added without a record, told apart by the numbers -1 and -2.
        list->AddItem(new SListBoxBuddyItem(nullptr, -1, 0));
        list->AddItem(new SListBoxBuddyItem(nullptr, -2, 0));
    }
    // Row k pairs marker 14130 + k with button 14146 + k, so row 5 has 14135 and 14151. Markers
    // start hidden and buttons disabled.
    for (int k = 0; k < 6; ++k) {
        Hide(w.m_pFriendRowMarkers[k] = b.Find(14130 + k));
        Disable(w.m_pFriendRowButtons[k] = b.Find(14146 + k));
    }
    b.BindRange(w.m_pFriendControls2, 14162);
    // Index 7 is 14169, the last of the range; it is hidden when the edition switch is off.
    if (EditionSwitches[kSwitchExtraEntries] == 0) Hide(w.m_pFriendControls2[7]);
    Hide(controls[6]);
    Hide(w.m_pFriendControls2[4]);
    Hide(w.m_pFriendControls2[5]);
    Hide(window);
    Place(window, screen.W - window->m_sW, screen.H / 4);
    SetSelected(controls[9], 1);
    // The two boxes are registered in the control container under different slots, 4 here and 16
    // below, and start hidden.
    if (SControl* box = w.m_pFriendBox14161) {
        Hide(box);
        RegisterSlot(w.m_pControlContainer, box, 4);
    }
    if (SControl* box = w.m_pFriendBox14116) {
        Hide(box);
        RegisterSlot(w.m_pControlContainer, box, 16);
        b.Bind(w.m_pControl14117, 14117);
    }
}

// Many of these binds just fill members for later steps. The menu and the party panel are looked
// up only when community window 15873 exists.
void CommunityAndFriendWindows(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    b.Bind(w.m_pBottomBarControls[9], 11790);
    b.Bind(w.m_pBottomBar, 11777);
    b.Bind(w.m_pMiniMapWnd, 11793);
    b.Bind(w.m_pWorldMapWnd, 11921);
    SetText(b.Bind(w.m_pNationText, 11949), "");
    w.m_nNationTextValue = 0;
    if (SControl* window = b.Bind(w.m_pWnd11953, 11953)) {
        Hide(window);
        b.BindIds(w.m_pWnd11953Controls, {11957, 11958, 11960});
    }
    if (SControl* community = b.Bind(w.m_pCommunityWnd, 15873)) {
        SControl* menu = b.Bind(w.m_pCommunityMenu, 16065);
        b.BindRange(w.m_pCommunityMenuItems, 16066);
        Hide(menu);
        RegisterSlot(w.m_pControlContainer, menu, 14);
        if (SControl* party = b.Bind(w.m_pPartyListPanel, 16055)) {
            // The party panel stands at the top edge, left of control 15695. With a screen width
            // of 1024, a control width of 150 and a panel width of 200, x is 674.
            if (const SControl* corner = w.m_pControl15695)
                Place(party, screen.W - corner->m_sW - party->m_sW, 0);
            Hide(party);
        }
        Hide(community);
    }
    b.Bind(w.m_pPopupMenu12545, 12545);
    b.Bind(w.m_pServerListWnd, 12801);
    b.Bind(w.m_pCinemaWnd, 12033);
    // These three binds must come before FriendWindow, which returns at once when the friend
    // window member is null.
    b.Bind(w.m_pFriendWnd, 14081);
    b.Bind(w.m_pFriendBox14161, 14161);
    b.Bind(w.m_pFriendBox14116, 14116);
    FriendWindow(w, b, screen);
}

// Fills the emotion grid with one icon per emotion, from left to right and then down.
void EmotionWindow(JFieldSceneAB& w, const Binder& b) {
    SControl* window = b.Bind(w.m_pEmotionWnd, 16641);
    if (window == nullptr) return;
    SGridBox* grid = b.Bind(w.m_pEmotionGrid, 16644);
    Hide(window);
    if (grid == nullptr) return;
    for (int i = 0; i < kEmotionCount; ++i) {
        auto* icon = new SListBoxEmotionItem(i);
        // Icon 7 goes to column 2, row 1. A result of 0 means the grid did not take the icon, so
        // it is deleted here; otherwise it must not be, as the grid then holds it.
        if (grid->AddIconAt(icon, i % kEmotionsPerRow, i / kEmotionsPerRow) == 0) delete icon;
    }
}

// The character window has to be placed first, because 17958 takes its position from it. That step
// runs even when the layout has no window 17958.
void Window17958(JFieldSceneAB& w, const Binder& b) {
    SControl* character = w.m_pCharacterWnd;
    if (character != nullptr) {
        Hide(character);
        PlaceLeftOf(character, w.m_pSkillWnd);
    }
    SControl* window = b.Bind(w.m_pWnd17958, 17958);
    if (window == nullptr) return;
    b.BindIds(w.m_pWnd17958Controls, {17961, 17962, 17965, 17966, 17968});
    Hide(window);
    RegisterSlot(w.m_pControlContainer, window, 21);
    // With the character window at x = 200 and 300 wide, x is 510, a gap of 10 pixels; the tops
    // are level.
    if (character != nullptr) Place(window, character->m_sX + character->m_sW + 10, character->m_sY);
}

// Beside the relic window, 10 pixels to its right.
void PlaceBesideRelic(SControl* pWindow, const SControl* pRelic) {
    // Without a relic window the given window keeps its layout position.
    if (pRelic != nullptr) Place(pWindow, pRelic->m_sX + pRelic->m_sW + 10, pRelic->m_sY);
}

// The windows that depend on the relic window's place come after it. They are bound even without
// it, and only their placing is then skipped.
void RelicAndRankingWindows(JFieldSceneAB& w, const Binder& b) {
    if (SControl* relic = b.Bind(w.m_pRelicWnd, 17969)) {
        SListBox** lists = w.m_pRelicLists;
        if (b.Bind(lists[0], 17975) != nullptr) {
            AddTextRow(lists[0], StrDef(874), kWhite, 134, 18);
            Hide(lists[0]);
        }
        if (b.Bind(lists[1], 17980) != nullptr) {
            // The upper bound is included, so the second list gets five rows, texts 1023 to 1027.
            for (int text = 1023; text <= 1027; ++text) AddTextRow(lists[1], StrDef(text), kWhite, 134, 18);
            Hide(lists[1]);
        }
        SetRowTooltips(b.Bind(lists[2], 17984));
        b.BindIds(w.m_pRelicControls, {17973, 17978});
        // The relic index lives in the object manager, which may not exist yet; it is then left
        // alone.
        if (g_pObjectManager != nullptr) g_pObjectManager->m_nRelicIndex = 0;
        Hide(relic);
        // A row is three controls whose ids lie five apart: row 2 has 18009, 18014 and 18019.
        for (int k = 0; k < 5; ++k) {
            Hide(w.m_pRelicRows[k][0] = b.Find(18007 + k));
            Hide(w.m_pRelicRows[k][1] = b.Find(18012 + k));
            Hide(w.m_pRelicRows[k][2] = b.Find(18017 + k));
        }
    }
    if (SControl* window = b.Bind(w.m_pRelicWnd17990, 17990)) {
        w.m_pRelicWnd17990Controls[0] = b.Find(17993);
        Hide(window);
        w.m_wRelicWorkValue = -1;
        PlaceBesideRelic(window, w.m_pRelicWnd);
        w.m_pRelicWnd17990Controls[1] = b.Find(17994);
        w.m_pRelicWnd17990Controls[2] = b.Find(17995);
    }
    if (SControl* window = b.Bind(w.m_pRelicWnd17999, 17999)) {
        SetHoverSelection(b.Bind(w.m_pRelicWnd17999List, 18004));
        Hide(window);
        PlaceBesideRelic(window, w.m_pRelicWnd);
        w.m_wRelicWnd17999Value = 0;
    }
    SControl* materials = b.Bind(w.m_pRelicMaterialWnd, 18022);
    SControl** parts = w.m_pRelicMaterialControls;
    // These four are bound before the window is checked, while the fifth entry, 18031, is looked
    // up only when the window exists.
    b.BindIds(w.m_pRelicMaterialControls, {18025, 18026, 18028, 18029});
    if (materials != nullptr) {
        Hide(materials);
        parts[4] = b.Find(18031);
    }
    BindHiddenWindow(b, w.m_pRankingWnd, 18065, w.m_pRankingControls, 18070);
    BindHiddenWindow(b, w.m_pRankingWnd2, 18078, w.m_pRanking2Controls, 18177);
}

// Runs last in the social step. It also hides the options window, which its own build function
// leaves as it is.
void HideFieldSceneWindows(JFieldSceneAB& w) {
    // Both windows must exist, since the item process window is placed against the inventory
    // window.
    if (w.m_pItemProcessWnd != nullptr && w.m_pInventoryWnd != nullptr)
        PlaceLeftOf(w.m_pItemProcessWnd, w.m_pInventoryWnd);
    for (SControl* window : {w.m_pWnd9217, w.m_pInventoryControls[4], w.m_pTradeWnd, w.m_pWnd9809,
                             w.m_pWnd9825, w.m_pWnd9841, w.m_pSkillWnd, w.m_pOptionWnd})
        Hide(window);
}

}  // namespace

// Must follow BuildSkillAndOptionWindows: Window17958 places the character window against
// m_pSkillWnd, and the closing pass hides m_pSkillWnd and m_pOptionWnd, so these members have to
// be bound by then.
void BuildPranAndSocialWindows(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    ServiceWindow21841(w, b, screen);
    PranWindows(w, b, screen);
    RequestButtons(w, b);
    CommunityAndFriendWindows(w, b, screen);
    EmotionWindow(w, b);
    Window17958(w, b);
    RelicAndRankingWindows(w, b);
    HideFieldSceneWindows(w);
}

}  // namespace field_ui::ab
