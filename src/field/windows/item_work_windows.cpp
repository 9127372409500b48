// The windows in which the player works on an item with a service: the item-work windows 13233 and
// 26113 by work kind, the item-processing window 13057 in its modes, windows 21841 and 21873, the
// recipe window, the relic material slot, the group member list, the teleport list and the NPC
// dialogue text. They only prepare and show windows; the windows' own handlers send the requests.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/login_state.h"
#include "data/abilities.h"
#include "data/character_record.h"
#include "data/crafting_records.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/map_attribute.h"
#include "data/map_tables.h"
#include "data/social_records.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/item_cells.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "navigation/grid_map.h"
#include "render/text_boundary.h"
#include "ui/item_rows.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/text_rows.h"
#include "world/jhuman.h"

namespace {

using S = JFieldSceneAB;
using field_ui::Hide;
using field_ui::SetColour;
using field_ui::SetText;

constexpr int kBagWindow = 29585;
constexpr int kProcessWindow = 13057;
constexpr int kRecipeWindow = 13201;
constexpr int kWindow21841 = 21841;
constexpr int kWindow21873 = 21873;
constexpr int kGrid21876 = 21876;
constexpr int kBagStyle = 1;
constexpr int kBagSlots = 80;
constexpr int kKindBExtraX = 120;
constexpr uint32_t kIconWhite = 0xFFFFFFFF;
constexpr uint32_t kIconPink = 0xFFFF88FF;
constexpr uint32_t kIconCyan = 0xFF88FFFF;
constexpr uint32_t kWorkSlotIconColour = 0xAAEEFFFF;
constexpr uint32_t kMode11Colour = 0xFFDED9BE;
constexpr uint32_t kMode12Colour = 0xFFFF0000;
constexpr int kNoRowText = 1249;
constexpr int kRecipeText = 1075;

// Window 13233's controls as the interface binds them: 13234, 13236-13242.
constexpr int kTitle = 0, kIcon = 1, kCaptionA = 2, kCaptionB = 3, kPanel = 4, kGrid = 5, kSlotText = 6;
// Window 26113's: 26114, 26116-26118, 26120, 26121, 26128-26130.
constexpr int kTitleB = 0, kIconB = 1, kCaptionAB = 2, kCaptionBB = 3, kGridB = 4, kHiddenB = 5, kListB = 7,
              kButtonB = 8;

// The cached inventory window wins over a lookup by id. The result can still be null, which
// PlaceBesideBag and SelectRelicMaterialSlot check before they place the bag.
SControl* Bag(S& s) {
    return s.m_pInventoryWnd != nullptr ? s.m_pInventoryWnd : s.ControlById(kBagWindow);
}

void SetActive(S& s, SControl* pWindow) {
    if (s.m_pControlContainer != nullptr) s.m_pControlContainer->m_pActiveWindow = pWindow;
}

// The window and the bag centred together on the screen, the bag at the window's right edge (plus
// nExtra pixels); the bag is shown when asked.
void PlaceBesideBag(S& s, SControl* pWindow, int nExtra, bool bShowBag) {
    if (pWindow == nullptr) return;
    SControl* bag = Bag(s);
    // Without a bag the width counts as 0 and the window is centred alone. On a 1024 pixel wide
    // screen, a 300 wide window with a 200 wide bag gets x = (1024 - 300 - 200) / 2 = 262 and the
    // bag goes to 562.
    const int bagWidth = bag != nullptr ? bag->m_sW : 0;
    const int x = (BackBufferWidth() - pWindow->m_sW - bagWidth) / 2;
    const int y = (BackBufferHeight() - pWindow->m_sH) / 2;
    field_ui::Place(pWindow, x, y);
    if (bag == nullptr) return;
    // nExtra is left out of the centring above, so a gap of 120 moves only the bag, from 562 to
    // 682 in that example. The bag shares the window's top edge whatever its own height.
    field_ui::Place(bag, x + pWindow->m_sW + nExtra, y);
    if (bShowBag) bag->Show(1);
}

void SetStrDef(SControl* pControl, int nText) {
    SetText(pControl, StrDef(nText));
}

// The three fields describe one selection and are emptied together. Windows 13233, 26113, 21873
// and the recipe window share them, so opening one of the first two or the recipe window drops
// what another had put there.
void ClearWorkSlot(S& s) {
    s.m_WorkSlotItem = {};
    s.m_nWorkSlotValue = 0;
    s.m_wWorkSlotSecondId = 0;
}

// Returns a pointer into the player's own record, not a copy, so it shows the bag as it is now. A
// slot of -1 (nothing selected), a slot past 79 and an empty slot all give null, which lets
// callers pass a selection unchecked.
const ItemInstance* BagItem(S& s, int nSlot) {
    if (nSlot < 0 || nSlot >= kBagSlots) return nullptr;
    const ItemInstance& item = s.OwnRecord().Bag[nSlot];
    return item_cells::IsItem(item.wItemId) ? &item : nullptr;
}

// The texts and icon colour of window 13233 by its work kind: title, the two captions, and
// whether the bag slot is marked (else the bag is shown).
struct WorkKindTexts {
    int nKind;
    int nTitle;
    int nCaptionA;
    int nCaptionB;
    // True makes OpenItemWorkWindow require an item in the given bag slot, mark that slot and show
    // the slot text; false hides the slot text and shows the bag.
    bool bSlotMarked;
    uint32_t dwIconColour;
};
// Kinds 1 to 4 have no row; for them OpenItemWorkWindow stops after showing the window and sets no
// texts. Kinds 9 and 10 use the same texts and colour that ShowKindWindow sets.
constexpr WorkKindTexts kWorkKinds[] = {
    {0, 944, 945, 946, false, kIconWhite},  {5, 950, 951, 952, false, kIconPink},
    {6, 1227, 1229, 1230, true, kIconCyan}, {7, 1487, 1488, 1489, true, kIconCyan},
    {8, 1857, 1858, 1859, true, kIconCyan}, {9, 947, 948, 949, false, kIconCyan},
    {10, 947, 948, 949, false, kIconCyan},
};

// The slot text of the marked kinds: the item's level band for 6 and 8, 0 for 7.
void SetSlotText(SControl* pText, int nKind, const ItemInstance& item) {
    char text[kStrDefLength * 2];
    if (nKind == 7) {
        FormatTableText(text, sizeof(text), StrDef(1490), 0);
    } else {
        const ItemRecord* record = game_tables::FindItem(item.wItemId);
        // Integer division makes bands of 24 levels: level 23 gives 0, level 24 gives 1 and level
        // 100 gives 4. An item without a record also shows 0.
        FormatTableText(text, sizeof(text), StrDef(1228), record != nullptr ? record->nLevel / 24 : 0);
    }
    SetText(pText, text);
}

// What the kind openers of 13233 and 26113 share: the window prepared and shown with the bag for
// kind k + 1 with no selection.
struct KindWindow {
    SControl* pWindow;
    SControl* pTitle;
    SControl* pIcon;
    SControl* pCaptions[2];
};

// Empties the shared work slot and hides the icon, but colours it already, so it is cyan once
// something shows it. Clearing the item grid is left to the callers, whose control arrays place it
// at different indexes.
void ShowKindWindow(S& s, const KindWindow& w, int nExtra) {
    ClearWorkSlot(s);
    Hide(w.pIcon);
    SetColour(w.pIcon, kIconCyan);
    PlaceBesideBag(s, w.pWindow, nExtra, true);
    field_ui::Show(w.pWindow, 1);
    SetStrDef(w.pTitle, 947);
    SetStrDef(w.pCaptions[0], 948);
    SetStrDef(w.pCaptions[1], 949);
}

// Blanks a caption in one of two ways. With bOnlyDashed, only texts that begin with '-' are shown;
// without it, every text is shown except a lone "-". So "Name" appears only without the flag, "-
// Name" in both cases, and "-" only with the flag. A blank is written as one space.
void ShowCaption(SControl* pCaption, const char* szText, bool bOnlyDashed) {
    const bool dash = szText[0] == '-';
    if (bOnlyDashed)
        SetText(pCaption, dash ? szText : " ");
    else
        SetText(pCaption, std::strcmp(szText, "-") == 0 ? " " : szText);
}

// The processing window's buttons, title, captions and texts 13060/13061 for a mode; the
// processing area emptied and panel 13064 hidden.
struct ProcessModeForm {
    int nMode;
    // Parallel to kModeButtons: entry k decides whether the control with id kModeButtons[k] is
    // shown or hidden.
    bool bButtons[4];  // 13073, 13105, 13121, 13137
    int nTitle;
    // The first of five consecutive text ids, matched one to one with the five controls from
    // nCaptionRow. In mode 11, text 1188 goes to control 13106 and text 1192 to control 13110.
    int nFirstCaption;
    int nCaptionRow;  // the first of the five caption controls
    bool bOnlyDashed;
    int nTexts[2];
    uint32_t dwColour;
};
constexpr int kModeButtons[4] = {13073, 13105, 13121, 13137};
constexpr ProcessModeForm kMode11 = {
    11, {false, true, false, false}, 1187, 1188, 13106, false, {1805, 1807}, kMode11Colour};
constexpr ProcessModeForm kMode12 = {
    12, {false, false, true, false}, 1193, 1194, 13122, true, {1806, 1808}, kMode12Colour};
// Differs from mode 11 only in the mode number, the title and the captions; the button, the
// caption controls, the two lower texts and their colour are the same.
constexpr ProcessModeForm kMode13 = {
    13, {false, true, false, false}, 1849, 1850, 13106, false, {1805, 1807}, kMode11Colour};

// Changes the controls of window 13057 and the shared processing state, but neither shows the
// window nor touches the selected slots; ShowProcessWindow does that. Modes 11 and 13 call
// RefreshItemProcessWindow afterwards, when the area is empty and the new mode is set.
void ApplyProcessMode(S& s, const ProcessModeForm& form) {
    for (int k = 0; k < 4; ++k) field_ui::Show(s.ControlById(kModeButtons[k]), form.bButtons[k] ? 1 : 0);
    SetStrDef(s.ControlById(13058), form.nTitle);
    for (int k = 0; k < 5; ++k)
        ShowCaption(s.ControlById(form.nCaptionRow + k), StrDef(form.nFirstCaption + k), form.bOnlyDashed);
    for (int k = 0; k < 2; ++k) {
        SControl* text = s.ControlById(13060 + k);
        SetStrDef(text, form.nTexts[k]);
        SetColour(text, form.dwColour);
    }
    std::memset(s.m_ProcessArea, 0, sizeof(s.m_ProcessArea));
    Hide(s.ControlById(13064));
    s.m_nProcessMode = form.nMode;
}

// Window 13057 shown beside the bag as the active window, its three selections cleared.
void ShowProcessWindow(S& s) {
    SControl* window = s.ControlById(kProcessWindow);
    if (window == nullptr) return;
    // -1 stands for no selection because 0 is a valid bag slot. The drop code relies on it:
    // WorkSlotDrop ignores a material while the target slot is negative.
    for (int32_t& slot : s.m_nProcessSlot) slot = -1;
    PlaceBesideBag(s, window, 0, true);
    window->Show(1);
    // The window's visibility is read back after Show; if it did not become visible, no window is
    // left active.
    SetActive(s, window->m_bVisible != 0 ? window : nullptr);
}

// Rows of the teleport list: the five saved points after the skill's first unlocked count are
// locked.
constexpr int kTeleportWindow = 16385;
constexpr int kTeleportPoints = 5;
// Byte offset of the saved points inside the character record. Each point is two 16-bit numbers,
// so the five points take the 20 bytes from 2920 to 2939, and a change to the record's layout must
// keep this in step.
constexpr size_t kSavedPointsOffset = 2920;
constexpr int kTeleportAbility = 166;
constexpr uint16_t kNoTeleportAttribute = 0x100;
constexpr uint32_t kOpenRowColour = 0xFFF0F0F0;
constexpr uint32_t kLockedRowColour = 0xFF666666;
constexpr int kMapExtent = 4096;

void FillTeleportRows(S& s, SListBox* pList, int nUnlocked) {
    pList->Clear();
    const auto* bytes = reinterpret_cast<const uint8_t*>(&s.OwnRecord()) + kSavedPointsOffset;
    // The rows share the list's height evenly: a list 100 pixels high with a capacity of 5 gets
    // rows of 20. The fallback of 16 avoids a division by zero when the capacity is not set.
    const int16_t height =
        pList->m_nCapacity > 0 ? static_cast<int16_t>(pList->m_sH / pList->m_nCapacity) : 16;
    for (int k = 0; k < kTeleportPoints; ++k) {
        int16_t point[2];
        // The bytes are copied out because the address is computed from a raw offset; reading
        // through a cast pointer would depend on alignment and type.
        std::memcpy(point, bytes + k * sizeof(point), sizeof(point));
        // A saved point off the map is shown as an empty row.
        const bool valid = point[0] > 0 && point[1] > 0 && point[0] < kMapExtent && point[1] < kMapExtent;
        char text[32] = " ";
        if (valid) std::snprintf(text, sizeof(text), "%d, %d", point[0], point[1]);
        // With nUnlocked 2, rows 0 and 1 are open and rows 2 to 4 are locked. Zero or less locks
        // all five, and 5 or more opens them all.
        const bool locked = k >= nUnlocked;
        // The row's value is 1 when open and 0 when locked. It follows the unlocked count alone,
        // not whether the point is valid.
        auto* row = new SListBoxCountItem(text, locked ? 0 : 1, locked ? kLockedRowColour : kOpenRowColour, 0,
                                          0, pList->m_sW, height, 0, 0, 0, 0);
        pList->AddItem(row);
    }
}

}  // namespace

// ---- item-work windows ----

void JFieldSceneAB::OpenItemWorkWindow(int nKind, int nBagSlot) {
    // Works in stages: the window is emptied, placed and shown first, then its kind and slot are
    // stored, and only then are the texts chosen. Each later return therefore leaves a visible
    // window without new texts. Nothing happens while the processing window is open.
    if (IsControlShown(kProcessWindow)) return;
    SControl* window = m_pItemWorkWnd13233;
    SControl** c = m_pItemWork13233Controls;
    ClearWorkSlot(*this);
    field_ui::ClearGrid(c[kGrid]);
    Hide(c[kIcon]);
    if (window == nullptr) return;
    // The bag is placed but not shown here; the kinds that do not mark a slot show it at the end.
    PlaceBesideBag(*this, window, 0, false);
    field_ui::Show(c[kPanel], 1);
    window->Show(1);
    // Stored before the checks below, so both fields describe the latest request even when the
    // texts are not filled in.
    m_nItemWork13233Kind = nKind;
    m_nItemWorkBagSlot = nBagSlot;
    // Only kind 0 goes on without a bag slot. Kind 5 with slot -1 stops here, while kind 5 with
    // slot 3 gets texts 950 to 952.
    if (nKind != 0 && nBagSlot < 0) return;
    const WorkKindTexts* form = nullptr;
    for (const WorkKindTexts& entry : kWorkKinds)
        if (entry.nKind == nKind) form = &entry;
    if (form == nullptr) return;
    const ItemInstance* item = nullptr;
    if (form->bSlotMarked) {
        // A marked kind needs an item in a real bag slot; else the window stays as prepared.
        item = BagItem(*this, nBagSlot);
        if (item == nullptr) return;
    }
    SetStrDef(c[kTitle], form->nTitle);
    SetStrDef(c[kCaptionA], form->nCaptionA);
    SetStrDef(c[kCaptionB], form->nCaptionB);
    SetColour(c[kIcon], form->dwIconColour);
    if (form->bSlotMarked) {
        field_ui::Show(c[kSlotText], 1);
        RefreshInventorySlot(nBagSlot, kMarkCyan);
        SetSlotText(c[kSlotText], nKind, *item);
    } else {
        Hide(c[kSlotText]);
        field_ui::Show(Bag(*this), 1);
    }
}

// Uses the same window, controls and fields as OpenItemWorkWindowKindB; the only difference is the
// 120 pixel gap before the bag. No bag slot is selected, so the stored slot is -1.
void JFieldSceneAB::OpenItemWorkWindowKind(int nKind) {
    if (IsControlShown(kProcessWindow) || m_pItemWorkWnd13233 == nullptr) return;
    SControl** c = m_pItemWork13233Controls;
    field_ui::ClearGrid(c[kGrid]);
    ShowKindWindow(*this, {m_pItemWorkWnd13233, c[kTitle], c[kIcon], {c[kCaptionA], c[kCaptionB]}},
                   kKindBExtraX);
    field_ui::Show(c[kPanel], 1);
    Hide(c[kSlotText]);
    // The stored kind is one above the argument: 8 is stored as 9, a kind whose row in kWorkKinds
    // has the same texts and icon colour as shown here.
    m_nItemWork13233Kind = nKind + 1;
    m_nItemWorkBagSlot = -1;
}

void JFieldSceneAB::OpenItemWorkWindowKindB(int nKind) {
    if (IsControlShown(kProcessWindow) || m_pItemWorkWnd13233 == nullptr) return;
    SControl** c = m_pItemWork13233Controls;
    field_ui::ClearGrid(c[kGrid]);
    ShowKindWindow(*this, {m_pItemWorkWnd13233, c[kTitle], c[kIcon], {c[kCaptionA], c[kCaptionB]}}, 0);
    field_ui::Show(c[kPanel], 1);
    Hide(c[kSlotText]);
    m_nItemWork13233Kind = nKind + 1;
    m_nItemWorkBagSlot = -1;
}

// Keeps its kind in a field of its own, so the kind and bag slot of window 13233 stay as they
// were. The work slot is shared, though, and is emptied by ShowKindWindow.
void JFieldSceneAB::OpenItemWorkWindow26113(int nKind) {
    if (IsControlShown(kProcessWindow) || m_pItemWorkWnd26113 == nullptr) return;
    SControl** c = m_pItemWork26113Controls;
    field_ui::ClearGrid(c[kGridB]);
    if (auto* list = dynamic_cast<SListBox*>(c[kListB])) list->Clear();
    ShowKindWindow(*this, {m_pItemWorkWnd26113, c[kTitleB], c[kIconB], {c[kCaptionAB], c[kCaptionBB]}}, 0);
    field_ui::Show(c[kButtonB], 1);
    Hide(c[kHiddenB]);
    m_nItemWork26113Kind = nKind + 1;
}

// ---- the item-processing window 13057 and windows 21841, 21873 ----

int JFieldSceneB::OpenProcessingWindow(int nMode) {
    if (IsControlShown(kRecipeWindow)) return 0;
    ShowProcessWindow(*this);
    if (nMode == 0) SetProcessingMode11();
    if (nMode == 1) SetProcessingMode12();
    return 1;
}

int JFieldSceneAB::SetProcessingMode11() {
    ApplyProcessMode(*this, kMode11);
    // Must follow ApplyProcessMode, which has just emptied the processing area and set the mode.
    RefreshItemProcessWindow();
    return 1;
}

int JFieldSceneAB::SetProcessingMode12() {
    // The mode is compared before ApplyProcessMode overwrites it, so the close runs only on a real
    // change. Reopening through ShowProcessWindow also clears the three selections and centres the
    // window again.
    if (m_nProcessMode != 12) {
        // Closing the other service hides the window; it stays open for the new mode.
        const bool shown = IsControlShown(kProcessWindow);
        CloseItemServiceWindow();
        if (shown) ShowProcessWindow(*this);
    }
    // Control 13104 is not among kModeButtons, so ApplyProcessMode would leave it as it is.
    Hide(ControlById(13104));
    ApplyProcessMode(*this, kMode12);
    ResetAmountWindow();
    return 1;
}

// Cannot be reached through OpenProcessingWindow, whose argument selects only modes 11 and 12; the
// recipe window blocks it in the same way.
int JFieldSceneAB::OpenProcessingWindowMode13() {
    if (IsControlShown(kRecipeWindow)) return 0;
    ShowProcessWindow(*this);
    ApplyProcessMode(*this, kMode13);
    RefreshItemProcessWindow();
    return 1;
}

int JFieldSceneB::OpenWorkWindow21841() {
    SControl* window = ControlById(kWindow21841);
    if (IsControlShown(kRecipeWindow) || window == nullptr) return 0;
    window->Show(1);
    for (int id : {21847, 21848, 21849, kGrid21876}) field_ui::ClearGrid(ControlById(id));
    PlaceBesideBag(*this, window, 0, true);
    SetActive(*this, window);
    std::memset(m_ProcessArea, 0, sizeof(m_ProcessArea));
    m_nProcessMode = 2;
    return 1;
}

int JFieldSceneAB::OpenWorkWindow21873() {
    // The selected row is the transfer's target (slot A); the other chosen item is slot B.
    const ItemInstance* item = BagItem(*this, m_nProcessSlot[0]);
    // The bag is read again instead of the copy kept at the drop, so a target that has since left
    // its slot leads to the notice. The result is 1 in this case too.
    if (m_nProcessSlot[0] < 0 || item == nullptr) {
        ShowNoticeText(kNoRowText);
        return 1;
    }
    SControl* window = ControlById(kWindow21873);
    field_ui::Show(window, 1);
    // The work slot holds a copy of the item, and the cell below is built from that copy; the bag
    // slot number is kept beside it.
    m_WorkSlotItem = *item;
    m_nWorkSlotValue = m_nProcessSlot[0];
    const ItemInstance* second = BagItem(*this, m_nProcessSlot[1]);
    // The second item is optional here: an unset or empty slot gives id 0 and the window still
    // opens.
    m_wWorkSlotSecondId = second != nullptr ? second->wItemId : 0;
    SControl* grid = ControlById(kGrid21876);
    field_ui::ClearGrid(grid);
    if (SListBoxIconItem* icon = item_cells::PutItemCell(grid, 0, 0, &m_WorkSlotItem, 0, kBagStyle))
        icon->SetColor(kWorkSlotIconColour);
    control_events::Focus(*this, window);
    return 1;
}

int JFieldSceneAB::OpenRecipeWindow(int nBagSlot) {
    const ItemInstance* item = BagItem(*this, nBagSlot);
    if (item == nullptr) return 0;
    // Set only once the slot is known to hold an item, so a refused call keeps the previous recipe
    // slot.
    m_nRecipeSlot = nBagSlot;
    char name[kStrDefLength];
    GetItemDisplayName(item->wItemId, name, sizeof(name));
    uint16_t value = 0;
    // Reads the 16-bit number at byte 16 of the item by copying its bytes. The text takes it
    // twice, so both places show the same number. The offset is tied to the layout of
    // ItemInstance.
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(item) + 16, sizeof(value));
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof(text), StrDef(kRecipeText), name, static_cast<int>(value),
                    static_cast<int>(value));
    SetText(ControlById(13205), text);
    SControl* grid = ControlById(13204);
    field_ui::ClearGrid(grid);
    ClearWorkSlot(*this);
    // An item without a recipe, or with one whose product is no item, leaves the grid and work
    // slot empty, but the window still opens with its text. Otherwise only the product's id is
    // set; the other fields stay zero from ClearWorkSlot.
    const int recipe = BASE_FindRecipeIndex(item->wItemId);
    if (recipe >= 0 && recipe < kRecipeCount && item_cells::IsItem(g_Recipe[recipe].sField4)) {
        // The recipe's product is the work item.
        m_WorkSlotItem.wItemId = static_cast<uint16_t>(g_Recipe[recipe].sField4);
        item_cells::PutItemCell(grid, 0, 0, &m_WorkSlotItem, 0, kBagStyle);
    }
    RefreshItemWindow13201();
    SControl* window = ControlById(kRecipeWindow);
    PlaceBesideBag(*this, window, 0, true);
    field_ui::Show(window, 1);
    return 1;
}

// ---- relic material slot, group member list ----

int JFieldSceneAB::SelectRelicMaterialSlot(int nControlId) {
    constexpr int kFirstButton = 18017;
    ClearInventoryMarks(-1);
    CloseWindow17990();
    // Turns the control id into an index from 0: control 18017 gives 0 and 18019 gives 2. It is
    // set after the close, so the new choice is the value that remains.
    m_nRelicWnd17990Value = nControlId - kFirstButton;
    SControl* relic = ControlById(17969);
    SControl* window = ControlById(17990);
    if (relic == nullptr || window == nullptr) return 1;
    // The window goes 10 pixels right of the relic window, and the bag goes 10 pixels below it in
    // the same column. With the relic window at (100, 50) and 200 wide, a window 120 high lands at
    // (310, 50) and the bag at (310, 180).
    const int x = relic->m_sX + relic->m_sW + 10;
    field_ui::Place(window, x, relic->m_sY);
    window->Show(1);
    if (SControl* bag = Bag(*this)) {
        field_ui::Place(bag, x, relic->m_sY + window->m_sH + 10);
        bag->Show(1);
    }
    return 1;
}

int JFieldSceneAB::ShowGroupMemberList() {
    constexpr uint32_t kRowBackground = 0xFF535353;
    SControl* window = ControlById(18192);
    auto* list = dynamic_cast<SListBox*>(ControlById(18196));
    if (window == nullptr || list == nullptr) return 0;
    const int own = OwnCharacterId;
    // An id of 0 marks an empty seat in a group, so searching with it could match a group the
    // player is not in.
    if (own == 0) return 0;
    const PartyGroupRecord* group = nullptr;
    for (const PartyGroupRecord& g : m_PartyTable.Groups)
        if (group == nullptr && std::find(std::begin(g.sIds), std::end(g.sIds), own) != std::end(g.sIds))
            group = &g;
    if (group == nullptr) return 0;
    // Cleared only after a group has been found, so the earlier returns leave the old rows. A
    // group with no other members gives an empty list, and the window is still shown.
    list->Clear();
    for (int k = 0; k < kPartyGroupMembers; ++k) {
        const int id = group->sIds[k];
        if (id == 0 || id == own) continue;
        // One byte longer than the stored name and zeroed, so that a name filling its whole field
        // still ends in a terminator.
        char name[sizeof(group->szNames[k]) + 1] = {};
        std::memcpy(name, group->szNames[k], sizeof(group->szNames[k]));
        auto* row = new SListBoxCountItem(name, id, kOpenRowColour, 0, 0, 204, 44, 1, kRowBackground, 0, 0);
        list->AddItem(row);
    }
    field_ui::Centre(window, field_ui::CurrentScreen());
    window->Show(1);
    return 1;
}

// ---- teleport list and NPC dialogue ----

int JFieldSceneAB::OpenTeleportList(int nSkillId) {
    // Stored before the checks, so it names the last skill tried even when the list is refused.
    m_nTeleportSkill = nSkillId;
    // A position no cell holds reads as cell (0, 0).
    int x = 0, z = 0;
    if (m_pMyHuman != nullptr &&
        (!TruncateToCell(m_pMyHuman->m_fX, x) || !TruncateToCell(m_pMyHuman->m_fZ, z)))
        x = z = 0;
    // The checks run from the place to the player's nation, and the first that fails picks the
    // notice. The list is filled only when all of them pass.
    if ((BASE_GetMapAttr(x, z) & kNoTeleportAttribute) != 0) {
        ShowNoticeText(751);
        return 0;
    }
    if (field_rules::EventMode1094Runs(m_cEventMode1094)) {
        ShowNoticeText(1015);
        return 0;
    }
    if (GetPlayerRegion() >= 0) {
        ShowNoticeText(1011);
        return 0;
    }
    if (m_nZoneKind == 0 && m_nRegionId == 1) {
        ShowNoticeText(1011);
        return 0;
    }
    const int nation = OwnRecord().cNation;
    if (nation == 0) {
        ShowNoticeText(749);
        return 0;
    }
    // Has to come before the comparison below: if g_sAlliedNation is 0 as well, a tax nation of 0
    // would pass there as the ally.
    if (m_nTaxNation == 0) {
        ShowNoticeText(1011);
        return 0;
    }
    // The region must belong to the player's nation or its ally. With nation 2 and tax nation 3,
    // an allied nation of 3 passes and one of 1 gets notice 750.
    if (m_nTaxNation != nation && m_nTaxNation != g_sAlliedNation) {
        ShowNoticeText(750);
        return 0;
    }
    auto* list = dynamic_cast<SListBox*>(m_pWnd16385Controls[1]);
    if (m_nTeleportSkill == 0 || list == nullptr) return 0;
    field_ui::Show(ControlById(kTeleportWindow), 1);
    // The skill's effect value is the number of open rows: 3 opens the first three points and
    // locks the last two.
    FillTeleportRows(*this, list, BASE_GetSkillEffectValue(m_nTeleportSkill, kTeleportAbility));
    return 1;
}

void JFieldSceneAB::ShowNpcDialogueText(int nNpcIndex) {
    constexpr int kBlankRows = 7;
    constexpr size_t kNameBytes = 64;
    auto* list = dynamic_cast<SListBox*>(ControlById(20995));
    if (list == nullptr || nNpcIndex < 0 || nNpcIndex >= static_cast<int>(std::size(g_WoodenSign))) return;
    const WoodenSignRecord& entry = g_WoodenSign[nNpcIndex];
    list->Clear();
    // Bytes per row by edition. Each width must stay below the 64 bytes of the row buffer in the
    // loop, so that its zero fill still ends the text.
    const int width = g_nEdition == 2                        ? 48
                      : (g_nEdition == 4 || g_nEdition == 5) ? 38
                      : g_nEdition == 3                      ? 42
                                                             : 50;
    char name[kNameBytes + 1] = {};
    // The first 64 bytes of the entry hold the name and the rest holds the dialogue. The extra
    // zero byte ends a name that fills all 64.
    std::memcpy(name, entry.szText, kNameBytes);
    SetText(ControlById(20993), name);
    const int16_t height = list->m_nCapacity > 0 ? static_cast<int16_t>(list->m_sH / list->m_nCapacity) : 16;
    auto addRow = [&](const char* szText) {
        auto* row = new SListBoxItem(szText, kOpenRowColour, 0, 0, list->m_sW, height, 0, 0, 0, 0);
        list->AddItem(row);
    };
    field_ui::SetSelected(ControlById(20996), entry.nFlag != 0 ? 1 : 0);
    // The blank rows use up capacity as well: with room for 12 rows, seven blanks leave five for
    // the text.
    if (entry.nFlag != 0)
        for (int k = 0; k < kBlankRows; ++k) addRow(" ");
    const char* text = entry.szText + kNameBytes;
    // The length is limited to the bytes after the name, so a text without a terminator is not
    // read past the end of the entry.
    const int length = static_cast<int>(strnlen(text, sizeof(entry.szText) - kNameBytes));
    // Cuts the text into rows until it ends or the list is full; what does not fit is not shown.
    // At width 48, 100 bytes give rows of 48, 48 and 4 when both cuts are safe.
    for (int at = 0; at < length && list->m_sCount < list->m_nCapacity;) {
        int take = std::min(width, length - at);
        // When a full row would end inside a multi-byte character, it gives up its last byte,
        // which then starts the next row. A row shorter than the width is the end of the text and
        // needs no check. Since take stays at 37 or more after a cut, the loop always advances.
        if (take == width && IsSafeCutAt(text + at, width - 1) == 0) --take;
        char row[64] = {};
        std::memcpy(row, text + at, static_cast<size_t>(take));
        addRow(row);
        at += take;
    }
    field_ui::Show(ControlById(20992), 1);
}
