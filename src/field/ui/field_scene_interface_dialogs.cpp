// The dialogs and service windows: craft result, amount and progress dialogs, the character
// window, the inventory and the windows that open beside it, the guild window with its side
// windows, the player menu, special slots, colour, territory, channel list and party windows.
#include <cstring>

#include "base/edition.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "field/core/field_scene.h"
#include "field/ui/interface_steps.h"
#include "render/texture_manager.h"
#include "ui/sbutton.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/stext.h"

namespace field_ui {
namespace {

// Finds windows and their parts by layout id, stores the pointers in scene members and sets the
// start state: hidden or shown, first tab chosen, placed by the screen or by a neighbour. The
// steps run in a fixed order because some finish what others began. GuildWindow binds the player
// menu and 10780, which SocialWindows then fills and places, and TradeWindows lines its windows up
// with the inventory that CharacterAndInventory has placed. When a main window is not in the
// layout its block is skipped, and for the guild, colour, territory and party windows the rest of
// that step as well.
constexpr int kGuildMarkTexture = 104;

void ModalDialogs(JFieldScene& w, const Binder& b, const Screen& screen) {
    SControlContainer* container = w.m_pControlContainer;
    if (SControl* dialog = b.Bind(w.m_pCraftResultWnd, 8346)) {
        b.BindIds(w.m_pCraftResultControls, {8448, 8347, 8348, 8349, 8350});
        Hide(dialog);
        // Each dialog registered in this file has a slot number of its own: 3, 5, 8, 9, 10, 13,
        // 15, 17 and 18.
        RegisterSlot(container, dialog, 13);
        // The height follows the screen's scale and the cast drops the fraction: with a scale of
        // 1.5 the dialog stands at y 210.
        CentreAtY(dialog, screen, static_cast<int64_t>(140 * screen.s));
    }
    if (SControl* dialog = b.Bind(w.m_pAmountDlg, 8321)) {
        b.BindIds(w.m_pAmountControls, {8322, 8323, 8327, 8324, 8336});
        Hide(dialog);
        RegisterSlot(container, dialog, 3);
        CentreAtY(dialog, screen, static_cast<int64_t>(150 * screen.s));
    }
    if (SControl* dialog = b.Bind(w.m_pProgressWnd, 8337)) {
        b.BindIds(w.m_pProgressControls, {8338, 8339, 8316, 8343, 8341, 8344, 8342});
        SetText(w.m_pProgressControls[2], "");
        Hide(dialog);
        RegisterSlot(container, dialog, 8);
        Centre(dialog, screen);
    }
}

void CharacterAndInventory(JFieldScene& w, const Binder& b, const Screen& screen) {
    if (b.Bind(w.m_pCharacterWnd, 8449) != nullptr) {
        b.BindIds(w.m_pCharacterControls,
                  {8453, 8455, 8457, 8459, 8461, 8463, 8465, 8467, 8541, 8469, 8543, 8497, 8584, 8471, 8473,
                   8475, 8477, 8479, 8481, 8483, 8485, 8487, 8489, 8490, 8491, 8533, 8535, 8537, 8973, 8974});
        b.BindRange(w.m_pCharacterSlots, 8708);
        b.BindRange(w.m_pCharacterControls17953, 17953);
        for (SControl* control : w.m_pCharacterControls17953) Hide(control);
    }

    // Kept in a local because 9217 further down is placed beside it, after the inventory has got
    // its own place.
    SControl* inventory = b.Bind(w.m_pInventoryWnd, 29585);
    // 8961 is hidden whether or not 29585 was found.
    Hide(b.Find(8961));
    if (inventory != nullptr) {
        b.BindRange(w.m_pInventoryTabs, 29588);
        // The page tabs are the page grids that the bag marks are read from and cleared in.
        for (int page = 0; page < kBagPageCount; ++page)
            w.m_pBagPageGrids[page] = dynamic_cast<SGridBox*>(w.m_pInventoryTabs[page]);
        // Hiding all pages and then showing the first leaves page 0 as the one visible, whatever
        // the layout had set.
        for (SControl* tab : w.m_pInventoryTabs) Hide(tab);
        Show(w.m_pInventoryTabs[0], 1);
        b.BindIds(w.m_pInventoryControls, {29593, 29594, 29595, 29596, 29597, 29599});
        // Entries 2 and 3 are 29595 and 29596. As grids they start in selection mode with cell 0
        // chosen; a control of another type is passed over.
        for (int i : {2, 3}) {
            if (auto* grid = dynamic_cast<SGridBox*>(w.m_pInventoryControls[i])) {
                grid->m_bSelectionMode = 1;
                grid->m_nSelected = 0;
            }
        }
        Hide(b.Find(9473));
        Hide(inventory);
        // Entry 4 is 29597, whose height centres the window: 400 on a screen 768 high gives y 184.
        // Without it the height counts as 0 and the top edge lies at mid-screen, 384. The left
        // edge stands at half the width, which leaves the left half for the windows placed beside
        // it.
        const SControl* bag = w.m_pInventoryControls[4];
        Place(inventory, screen.W / 2, (screen.H - (bag != nullptr ? bag->m_sH : 0)) / 2);
    }

    if (SControl* window = b.Bind(w.m_pWnd9217, 9217)) {
        b.BindRange(w.m_pWnd9217Tabs, 9220);
        for (SControl* tab : w.m_pWnd9217Tabs) Hide(tab);
        Show(w.m_pWnd9217Tabs[0], 1);
        b.BindIds(w.m_pWnd9217Controls, {9224, 9227, 9225});
        // Entry 2 is 9225, the last id of the list above.
        if (auto* grid = dynamic_cast<SGridBox*>(w.m_pWnd9217Controls[2])) {
            grid->m_bSelectionMode = 1;
            grid->m_nSelected = 0;
        }
        PlaceLeftOf(window, inventory);
    }
    if (SControl* window = b.Bind(w.m_pWnd10961, 10961)) {
        b.BindIds(w.m_pWnd10961Controls, {10962, 10972, 10965, 10966, 10967, 10968, 10969, 10970, 10971});
        Centre(window, screen);
        Hide(window);
        RegisterSlot(w.m_pControlContainer, window, 17);
    }
}

// Everything here hangs on 10753, including the binding of the player menu and the state of the
// main menu's guild entry at the end.
void GuildWindow(JFieldScene& w, const Binder& b, const Screen& screen) {
    SControl* guild = b.Bind(w.m_pGuildWnd, 10753);
    if (guild == nullptr) return;
    Hide(guild);
    // The order of ids fixes the indices that other code uses. Entry 14 is 10777, which
    // SocialWindows gives its row tooltips, so a new id belongs at the end.
    b.BindIds(w.m_pGuildControls, {10757, 10759, 10761, 10763, 10819, 10843, 10822, 10823, 10824, 10768,
                                   10770, 10821, 10842, 10771, 10777});
    b.Bind(w.m_pPlayerMenu, 10810);
    b.Bind(w.m_pWnd10780, 10780);
    b.Bind(w.m_pWnd10801, 10801);
    w.m_dwGuildListTimer = 0;
    b.BindRange(w.m_pWnd10801Controls, 10802);
    Hide(w.m_pWnd10801Controls[2]);
    b.Bind(w.m_pWnd10913, 10913);
    w.m_pWnd10913Controls[0] = b.Find(10955);
    w.m_pWnd10913Controls[1] = b.Find(10926);
    if (w.m_pWnd10801 != nullptr) {
        Hide(w.m_pWnd10801);
        RegisterSlot(w.m_pControlContainer, w.m_pWnd10801, 10);
    }
    if (w.m_pWnd10780 != nullptr) {
        w.m_pWnd10780Controls[0] = b.Find(10793);
        w.m_pWnd10780Controls[1] = b.Find(10792);
        Hide(w.m_pWnd10780Controls[0]);
        Hide(w.m_pWnd10780Controls[1]);
        // Entries 2 to 5 take 10788 to 10791, after the two hidden ones above.
        for (int k = 0; k < 4; ++k) w.m_pWnd10780Controls[2 + k] = b.Find(10788 + k);
    }
    if (SControl* side = w.m_pWnd10913) {
        w.m_pWnd10913Controls[2] = b.Find(10867);
        w.m_pWnd10913Controls[3] = b.Find(10868);
        Hide(w.m_pWnd10913Controls[3]);
        PlaceLeftOf(side, guild);
        Hide(side);
        // Page and tab share the index k: tab 10918 goes with page 10922.
        for (int k = 0; k < 4; ++k) {
            w.m_pWnd10913Pages[k] = b.Find(10921 + k);
            b.Bind(w.m_pWnd10913Tabs[k], 10917 + k);
        }
        b.BindRange(w.m_pWnd10913Controls2, 10929);
        // The stored page number and the selected tab have to agree, so both start at 0.
        w.m_nWnd10913Page = 0;
        SetSelected(w.m_pWnd10913Tabs[0], 1);
    }
    if (SControl* dialog = b.Bind(w.m_pWnd10849, 10849)) {
        b.BindIds(w.m_pWnd10849Controls, {10856, 10855, 10854, 10858, 10859, 10860, 10861});
        RegisterSlot(w.m_pControlContainer, dialog, 9);
        Centre(dialog, screen);
        Hide(dialog);
    }
    if (b.Bind(w.m_pControl10807, 10807) != nullptr) {
        Place(w.m_pControl10807, 252, 39);
        Hide(w.m_pControl10807);
    }
    // The guild mark shows only while its picture can be had.
    if (b.Bind(w.m_pGuildMark, 10765) != nullptr &&
        (g_pTextureManager == nullptr || g_pTextureManager->GetUITexture(kGuildMarkTexture) == nullptr))
        Hide(w.m_pGuildMark);
    if (SControl* npc = b.Bind(w.m_pWnd10833, 10833)) {
        w.m_pWnd10833Controls[0] = b.Find(10834);
        w.m_pWnd10833Controls[1] = b.Find(10836);
        Hide(npc);
        w.m_pWnd10833Controls[2] = b.Find(10846);
        Hide(w.m_pWnd10833Controls[2]);
    }
    // The main menu's guild entry only for a character in a guild.
    const CharacterRecord* record =
        g_pObjectManager != nullptr ? &g_pObjectManager->m_CharacterRecord : nullptr;
    // Without an object manager there is no record, which counts as no guild. A guild id of 0
    // hides the entry and one of 12 shows it.
    Show(w.m_pMenuItems4178[1], record != nullptr && record->sGuildId > 0 ? 1 : 0);
}

// Has to run after GuildWindow, which binds the guild controls, the player menu, 10780 and the
// guild window used below.
void SocialWindows(JFieldScene& w, const Binder& b, const Screen& screen) {
    b.Bind(w.m_pControl10751, 10751);
    b.Bind(w.m_pControl10750, 10750);
    b.Bind(w.m_pWnd10017, 10017);
    b.Bind(w.m_pSpecialSlotWnd, 10654);
    SetRowTooltips(w.m_pGuildControls[14]);
    Hide(w.m_pControl10750);
    if (SControl* window = w.m_pWnd10017) {
        Hide(window);
        for (int k = 0; k < 4; ++k) {
            // SetTabButtonLook ignores a null button, so a tab that is not in the layout needs no
            // check. All four tabs start unselected with their pages hidden, and tab 0 with its
            // page is turned on after the loop.
            w.SetTabButtonLook(b.Bind(w.m_pWnd10017Tabs[k], 10020 + k), 0);
            w.m_pWnd10017Pages[k] = b.Find(10024 + k);
            Hide(w.m_pWnd10017Pages[k]);
            SetRowTooltips(w.m_pWnd10017Pages[k]);
        }
        w.SetTabButtonLook(w.m_pWnd10017Tabs[0], 1);
        Show(w.m_pWnd10017Pages[0], 1);
        w.m_pWnd10017Controls[0] = b.Find(10029);
        w.m_pWnd10017Controls[1] = b.Find(10031);
    }
    if (SControl* slots = w.m_pSpecialSlotWnd) {
        // Stands directly left of a buff window that touches the right edge: with widths of 200
        // and 150 on a screen 1024 wide, x is 674. Without the buff window the layout's place
        // stays.
        if (w.m_pBuffWnd != nullptr) Place(slots, screen.W - w.m_pBuffWnd->m_sW - slots->m_sW, 187);
        for (int t = 0; t < 6; ++t) {
            // Ids run 16 apart from row to row, so row 2, column 5 is 10657 + 32 + 5 = 10694. Rows
            // 0 and 2 start hidden and row 1 is left as it is.
            for (int r = 0; r < 3; ++r) w.m_pSpecialSlots[r][t] = b.Find(10657 + 16 * r + t);
            Hide(w.m_pSpecialSlots[0][t]);
            Hide(w.m_pSpecialSlots[2][t]);
        }
        Hide(slots);
    }
    if (SControl* menu = w.m_pPlayerMenu) {
        RegisterSlot(w.m_pControlContainer, menu, 5);
        Hide(menu);
        b.BindIds(w.m_pPlayerMenuItems,
                  {10811, 10812, 10813, 10814, 10815, 10816, 10817, 10844, 10845, 24751});
        // Entries 8 and 9 are 10845 and 24751. The first is kept in edition 1 alone, the second
        // depends on its edition switch.
        if (g_nEdition != 1) Hide(w.m_pPlayerMenuItems[8]);
        if (!EditionSwitches[16]) Hide(w.m_pPlayerMenuItems[9]);
    }
    if (SControl* side = w.m_pWnd10780; side != nullptr && w.m_pGuildWnd != nullptr) {
        SControl* guild = w.m_pGuildWnd;
        // The guild window has to move first, because the side window takes its place from the
        // guild window's right edge. With a width of 400 on a 1024 by 768 screen the guild window
        // lands at 312, 192 and 10780 at 712, 192.
        Place(guild, screen.W / 2 - guild->m_sW / 2, screen.H / 4);
        Place(side, guild->m_sX + guild->m_sW, guild->m_sY);
        Hide(side);
    }
}

void NationAndColourWindows(JFieldScene& w, const Binder& b, const Screen& screen) {
    if (SControl* window = b.Bind(w.m_pWnd15617, 15617)) {
        w.m_pWnd15617Controls[0] = b.Find(15639);
        SetFrame(w.m_pWnd15617Controls[0], 2);
        w.m_pWnd15617Controls[1] = b.Find(15643);
        for (int t = 0; t < 4; ++t) {
            // Rows are 5 ids apart though just four columns are taken, so column 3 of row 2 is
            // 15621 + 10 + 3 = 15634.
            for (int r = 0; r < 3; ++r) w.m_pWnd15617Rows[t][r] = b.Find(15621 + 5 * r + t);
        }
        Hide(window);
    }
    if (SControl* window = b.Bind(w.m_pWnd15649, 15649)) {
        Centre(window, screen);
        Hide(window);
    }
    SetFrame(b.Bind(w.m_pControl15658, 15658), 2);
    if (SControl* window = b.Bind(w.m_pWnd15665, 15665)) {
        Hide(window);
        b.BindIds(w.m_pWnd15665Controls,
                  {15697, 15713, 15688, 15689, 15690, 15691, 15692, 15693, 15708, 15709, 15710, 15711, 15712,
                   15703, 15704, 15705, 15706, 15707, 15714, 15715, 15716, 15717, 15718, 15719, 15720});
        // The own character and the party members are drawn over its map panel.
        w.m_pZoneMapPicture = dynamic_cast<SPanel*>(w.m_pWnd15665Controls[0]);
        // The columns do not follow the order of the ids. Row 2 holds 15676, 15671, 15700 and
        // 15681, in that order.
        for (int t = 0; t < 5; ++t) {
            w.m_pWnd15665Rows[t][0] = b.Find(15674 + t);
            w.m_pWnd15665Rows[t][1] = b.Find(15669 + t);
            w.m_pWnd15665Rows[t][2] = b.Find(15698 + t);
            w.m_pWnd15665Rows[t][3] = b.Find(15679 + t);
        }
        b.Bind(w.m_pControl15695, 15695);
        b.Bind(w.m_pControl15696, 15696);
        SetCaptionStyle(w.m_pControl15696, 4);
        if (SControl* corner = w.m_pControl15695) {
            Place(corner, screen.W - corner->m_sW, 0);
            Hide(corner);
        }
    }
    SControl* colour = b.Bind(w.m_pColourWnd, 15728);
    // The windows above are finished by now, so a layout without 15728 loses nothing but the
    // colour window.
    if (colour == nullptr) return;
    Hide(colour);
    Centre(colour, screen);
    b.BindRange(w.m_pColourSlots, 15738);
    b.BindRange(w.m_pColourButtons, 15763);
    b.BindRange(w.m_pColourPalette, 15828);
    // No tab is turned on in this loop; the first one is chosen through SelectSiegeTab at the end.
    for (int k = 0; k < 3; ++k) {
        w.m_pColourTabPages[k] = b.Find(15734 + k);
        w.SetTabButtonLook(b.Bind(w.m_pColourTabs[k], 15731 + k), 0);
        Hide(w.m_pColourTabPages[k]);
    }
    b.BindIds(w.m_pColourControls,
              {15761, 15762, 15758, 15759, 15755, 15756, 15757, 15748, 15770, 15833, 15750, 15772,
               15835, 15752, 15774, 15837, 15754, 15777, 15839, 15760, 15784, 15785, 15787, 15789,
               15788, 15790, 15793, 15799, 15801, 15821, 15812, 15810, 15815, 15816});
    SetFrame(b.Find(15760), 2);
    for (int k = 0; k < 4; ++k) SetRowTooltips(b.Bind(w.m_pColourLists[k], 15817 + k));
    Hide(b.Find(15816));
    Hide(b.Find(15784));
    Hide(b.Find(15761));
    Show(b.Find(15762), 1);
    // Each id is the first of a group bound above: tabs, slots, buttons and palette. The window
    // therefore starts on the first choice of each, and the refresh comes after all four are made.
    w.SelectSiegeTab(15731);
    w.SelectSiegeSlot(15738);
    w.SelectSiegeEntry(15763);
    w.SelectSiegeItem(15828);
    w.RefreshSiegeProduction();
}

void TerritoryWindow(JFieldScene& w, const Binder& b, const Screen& screen) {
    SControl* territory = b.Bind(w.m_pTerritoryWnd, 11009);
    if (territory == nullptr) return;
    w.m_pTerritoryControls[0] = b.Find(11070);
    Centre(territory, screen);
    Hide(territory);
    // Entry 0 was filled with 11070 above, so the list starts at 1: 8531 becomes entry 1 and 11036
    // entry 19. An id put in the middle would shift the entries after it.
    int index = 1;
    for (int id : {8531, 8562, 11038, 11028, 11027, 11042, 11045, 11048, 11049, 11050, 11054, 11055, 11043,
                   11051, 11052, 11033, 11034, 11035, 11036})
        w.m_pTerritoryControls[index++] = b.Find(id);
    for (int k = 0; k < 5; ++k) {
        w.SetTabButtonLook(b.Bind(w.m_pTerritoryTabs[k], 11012 + k), 0);
        w.m_pTerritoryPages[k] = b.Find(11017 + k);
        Hide(w.m_pTerritoryPages[k]);
    }
    if (g_nEdition == 3) {
        Hide(w.m_pTerritoryTabs[3]);
        // In edition 3 both tabs end hidden. Tab 4 takes over the place of tab 3 beforehand, so it
        // would stand there if it were shown later.
        if (w.m_pTerritoryTabs[3] != nullptr)
            Place(w.m_pTerritoryTabs[4], w.m_pTerritoryTabs[3]->m_sX, w.m_pTerritoryTabs[3]->m_sY);
        Hide(w.m_pTerritoryTabs[4]);
    }
    // Has to follow the loop, which turns every tab off and hides every page.
    w.SetTabButtonLook(w.m_pTerritoryTabs[0], 1);
    Show(w.m_pTerritoryPages[0], 1);
    Hide(b.Find(11043));
    Hide(b.Find(11051));
    Hide(b.Find(11052));
    static constexpr uint32_t kListColours[5] = {0xFFCC88FF, 0xFFFFCC88, 0xFF88FF88, 0xFFFFAA88, 0xFF8888FF};
    // Each list gets four empty rows of 148 by 16 in its own colour, so list 2 has rows in
    // 0xFF88FF88. The rows go to the list as they are made and no pointer to them is kept here.
    for (int k = 0; k < 5; ++k) {
        SListBox* list = b.Bind(w.m_pTerritoryLists[k], 11065 + k);
        if (list == nullptr) continue;
        for (int row = 0; row < 4; ++row)
            list->AddItem(new SListBoxItem("", kListColours[k], 0, 0, 148, 16, 0, 0, 0, kAlignLeft));
    }
    b.Bind(w.m_pControl20514, 20514);
    b.Bind(w.m_pWnd11073, 11073);
    b.BindIds(w.m_pWnd11073Controls, {11080, 11081});
    if (SControl* dialog = w.m_pWnd11073) {
        Centre(dialog, screen);
        RegisterSlot(w.m_pControlContainer, dialog, 18);
        Hide(dialog);
    }
    b.Bind(w.m_pWnd11121, 11121);
    b.BindIds(w.m_pWnd11121Controls,
              {11117, 11098, 11104, 11099, 11105, 11100, 11106, 11101, 11107, 11102, 11108, 11103,
               11109, 11090, 11091, 11092, 11093, 11110, 11114, 11115, 11088, 11116, 11120});
    Hide(w.m_pWnd11121);
    b.Bind(w.m_pControl11123, 11123);
    b.Bind(w.m_pControl11124, 11124);
}

void PartyWindows(JFieldScene& w, const Binder& b, const Screen& screen) {
    // Built before the check on the party window, so the channel list does not depend on it.
    if (SControl* channels = b.Bind(w.m_pChannelListWnd, 14593)) {
        Centre(channels, screen);
        b.BindIds(w.m_pChannelListControls, {14596, 14594, 14595});
        Hide(channels);
    }
    SControl* party = b.Bind(w.m_pPartyWnd, 16129);
    if (party == nullptr) return;
    b.BindIds(w.m_pPartyControls, {16147, 16146, 16143, 16144, 16135, 16140, 16137, 16142, 16134, 16139});
    Hide(w.m_pPartyControls[1]);
    Hide(party);
    b.Bind(w.m_pPartyLists[0], 16136);
    b.Bind(w.m_pPartyLists[1], 16141);
    // Rows go in by the order of the text numbers, and mark mode is turned on once they are in. A
    // list that was not found is passed over.
    auto add_rows = [](SListBox* list, std::initializer_list<int> texts) {
        if (list == nullptr) return;
        for (int text : texts)
            list->AddItem(
                new SListBoxItem(StrDef(text), 0xFFF7F7F7, 0, 0, 104, 16, 0, 0xFF535353, 0, kAlignLeft));
        list->m_bMarkMode = 1;
    };
    add_rows(w.m_pPartyLists[0], {715, 716});
    add_rows(w.m_pPartyLists[1], {717, 718, 716, 719});
    // Entries 6 and 7 are 16137 and 16142.
    Hide(w.m_pPartyControls[6]);
    Hide(w.m_pPartyControls[7]);
    for (int k = 0; k < 4; ++k) {
        SControl* page = b.Find(11265 + k);
        w.m_pPartyPageWnds[k] = page;
        SetDragStrip(page, 80, 16);
        Hide(page);
        SetSelected(b.Bind(w.m_pPartyPageButtons[k], 11269 + k), 0);
        // The twelve ids from 16165 run through the four windows first and then through the rows:
        // window 1, row 2 is 16165 + 8 + 1 = 16174.
        for (int r = 0; r < 3; ++r) w.m_pPartyPageControls[k][r] = b.Find(16165 + 4 * r + k);
    }
    // Window 2 has to be centred first, since window 1 is set to its left and window 3 starts at
    // its right edge. Window 0 keeps its layout place.
    SControl* middle = w.m_pPartyPageWnds[2];
    Centre(middle, screen);
    PlaceLeftOf(w.m_pPartyPageWnds[1], middle);
    if (middle != nullptr) Place(w.m_pPartyPageWnds[3], middle->m_sX + middle->m_sW, middle->m_sY);
    if (SControl* dialog = b.Bind(w.m_pWnd11282, 11282)) {
        Hide(dialog);
        RegisterSlot(w.m_pControlContainer, dialog, 15);
    }
    b.BindIds(w.m_pWnd11282Controls, {11297, 11283, 11284, 11285, 11286, 11287, 11288, 11289, 11290});
    SetSelected(w.m_pWnd11282Controls[0], 1);
}

void TradeWindows(JFieldScene& w, const Binder& b) {
    // CharacterAndInventory must have bound and placed the inventory by now, as four windows here
    // take their place from it.
    SControl* inventory = w.m_pInventoryWnd;
    if (SControl* trade = b.Bind(w.m_pTradeWnd, 9729)) {
        b.BindIds(w.m_pTradeControls, {9741, 9742, 9739, 9736, 9737, 9734, 9735, 9732, 9733});
        PlaceLeftOf(trade, inventory);
        if (g_pObjectManager != nullptr) {
            const CharacterRecord& record = g_pObjectManager->m_CharacterRecord;
            // The record's name may fill its whole field with no closing zero. strnlen stops at
            // the field's end, and the zero-filled buffer is one byte longer, which leaves room
            // for the terminator.
            char name[sizeof(record.szName) + 1] = {};
            CopyControlText(name, record.szName,
                            static_cast<int>(strnlen(record.szName, sizeof(record.szName))));
            SetText(w.m_pTradeControls[4], name);
            // Both trade values start from 0, and like the name they are set only when the object
            // manager exists.
            g_pObjectManager->m_nTradeValues[0] = g_pObjectManager->m_nTradeValues[1] = 0;
        }
    }
    if (SControl* window = b.Bind(w.m_pWnd9809, 9809)) {
        b.BindIds(w.m_pWnd9809Controls, {9815, 9812});
        PlaceLeftOf(window, inventory);
    }
    if (SControl* window = b.Bind(w.m_pWnd9825, 9825)) {
        b.BindIds(w.m_pWnd9825Controls, {9831, 9826, 9828});
        PlaceLeftOf(window, inventory);
    }
    if (SControl* window = b.Bind(w.m_pWnd9841, 9841)) {
        b.BindIds(w.m_pWnd9841Controls, {9847, 9842, 9844});
        PlaceLeftOf(window, inventory);
    }
    SControl* repair = b.Bind(w.m_pRepairWnd, 29600);
    // Hidden in any case, even when 29600 is not in the layout.
    Hide(b.Find(13217));
    if (repair != nullptr) {
        b.BindIds(w.m_pRepairControls, {29603, 29604});
        Hide(repair);
        w.m_fRepairValue = 0;
    }
}

}  // namespace

// GuildWindow uses m_pMenuItems4178 and SocialWindows m_pBuffWnd, which no step here binds, so
// both have to be set before this call. InitUI runs the B layer afterwards, and its SortPopup
// shifts inventory entries 0 and 1 from where they stand then.
void BuildDialogs(JFieldScene& w, const Binder& b, const Screen& screen) {
    ModalDialogs(w, b, screen);
    CharacterAndInventory(w, b, screen);
    GuildWindow(w, b, screen);
    SocialWindows(w, b, screen);
    NationAndColourWindows(w, b, screen);
    TerritoryWindow(w, b, screen);
    PartyWindows(w, b, screen);
    TradeWindows(w, b);
}

}  // namespace field_ui
