// The item processing window 13057 in its four service modes: reinforcing (mode 0), option
// transfer (1), joining two items (2) and level reduction (3). The mode switches open it beside the
// bag; bag items dropped on its grids are checked and copied into the work area, the refreshes show
// the preview and the cost, the confirm buttons ask, and the message box's OK sends the request.
// The stop button and the recipe window's page and make buttons live here too.
#include <cstdio>
#include <cstring>

#include "base/fmod_manager.h"
#include "data/battle_tables.h"
#include "data/character_record.h"
#include "data/crafting_records.h"
#include "data/crafting_rules.h"
#include "data/inventory.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/refining_records.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene_ab.h"
#include "field/items/item_windows.h"
#include "field/messages/item_cells.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "scene/cmsgbox.h"
#include "ui/item_rows.h"
#include "ui/scontrol_container.h"
#include "ui/sgrid_box.h"
#include "ui/smessage_box.h"

namespace {

using S = JFieldSceneAB;
using namespace item_windows;
using field_ui::Hide;
using field_ui::SetText;

constexpr int kProcessWindow = 13057;
constexpr int kRecipeWindow = 13201;
constexpr int kBagWindow = 29585;
constexpr int kBagStyle = 1;
// Indexed by mode, as are the two arrays below, so entry order must follow the mode numbers 0 to
// 3; SwitchMode shows the panel whose index equals the mode and hides the other three.
constexpr int kModePanels[4] = {13073, 13105, 13121, 13137};
constexpr int kDescriptionLines[4] = {13074, 13106, 13122, 13138};
constexpr int kConfirmButtons[4] = {13085, 13117, 13133, 13149};
constexpr int kStopButton = 13066;
constexpr int kProgressBar = 13062;
constexpr int kResultPanel = 13064;
constexpr int kProcessSound = 53;
constexpr uint32_t kButtonTextColour = 0xFFDED9BE;
constexpr uint32_t kJoinButtonColour = 0xFFFF0000;
constexpr uint32_t kNoOptionTint = 0xFF660066;

// Mode 0: base, material, preview and third item; mode 1: base, material, result; mode 2: first
// item, joining item, second item; mode 3: the item and its preview.
constexpr int kReinforceGrids[4] = {13079, 13080, 13081, 13090};
constexpr int kTransferGrids[3] = {13111, 13112, 13113};
constexpr int kJoinGrids[3] = {13127, 13128, 13129};
constexpr int kReduceGrids[2] = {13143, 13144};

// The kRefuse values are text numbers that reach ShowNoticeText through ShowNotice, so they must
// match the string table rather than any control id.
constexpr int kRefuseBase = 346;
constexpr int kRefuseJoin = 347;
constexpr int kRefuseReduce = 348;
constexpr int kRefuseOption = 345;
constexpr int kRefuseShape = 839;
constexpr int kRefuseMaterialKind = 1249;
constexpr int kRefuseOptionKind = 1908;
constexpr int kRefuseKind8 = 2296;
constexpr int kRefuseJoinFlagged = 1013;
// The second grid of a join accepts a drop only while work entry 7 holds this item id.
constexpr int kJoiningItem = 4580;
// An sAppearanceA[0] of this value bars an item from the first join grid, but on the second it
// satisfies the class test and gets past a flagged first item.
constexpr int kJoinAnything = 99;
// Serves two limits: the refine level at which mode 0 takes no more material, and the number of
// reductions at which mode 3 refuses an item.
constexpr int kMaxRefine = 15;

// While this holds, the placing methods only drop the held icon, and the three refreshes in this
// file show the bag item at m_nProcessSlot[0] instead of working out a new preview.
bool Busy(const S& s) {
    return s.m_bProcessLocked == 1;
}
// Either running timer blocks placing. StopItemProcess zeroes both, which ends this lock but
// leaves the one tested by Busy as it was.
bool Locked(const S& s) {
    return s.m_dwProcessStart != 0 || s.m_dwServiceReelStart != 0;
}

// The modes share one array with fixed places: 0 base, 1 material, 2 preview and 11 third item for
// reinforcing; 3 base, 4 material and 5 result for transfer; 6 first, 7 joining and 8 second item
// for joining; 9 and 10 for reduction. Entries are copies, so changing one leaves the bag as it
// is.
ItemInstance& Work(S& s, int k) {
    return s.m_ProcessArea[k];
}

bool Present(const ItemInstance& item) {
    return item_cells::IsItem(item.wItemId);
}

void ShowWork(S& s, int nGridId, const ItemInstance& item, uint32_t dwColour = 0xFFFFFFFF) {
    ShowInGrid(s.ControlById(nGridId), item, kBagStyle, dwColour);
}

void ShowId(S& s, int nId) {
    field_ui::Show(s.ControlById(nId), 1);
}

void HideId(S& s, int nId) {
    Hide(s.ControlById(nId));
}

int Special(const ItemRecord& r) {
    return r.sAppearanceA[0];
}

bool OptionKind(int nKind) {
    return nKind >= 19 && nKind <= 23;
}

// The reinforce row of a base: by its level in the weapon table for class 64, else the armour
// table; null for a level outside the tables.
const ReinforceRow* ReinforceRowOf(const ItemRecord& base) {
    return game_tables::FindReinforceRow(base.nSlotMask == 64, base.nLevel);
}

void ShowNotice(S& s, int nText) {
    s.ShowNoticeText(nText);
}

// Reinforcing counts its material by item id and not by the dropped slot, so each bag slot with
// that id is marked as taking part.
void MarkAllOf(S& s, int nItemId) {
    for (int slot = 0; slot < kBagSlots; ++slot)
        if (s.OwnRecord().Bag[slot].wItemId == nItemId) s.RefreshInventorySlot(slot, kMarkCyan);
}

int CountInBag(S& s, int nItemId) {
    return BASE_CountItemInInven(&s.OwnRecord(), nItemId);
}

// Clamps to what the 16-bit field can hold: 70000 is stored as 65535 and -3 as 0, where a bare
// cast would wrap.
void SetCount(ItemInstance& entry, int nCount) {
    entry.wCount = static_cast<uint16_t>(nCount < 0 ? 0 : (nCount > 0xFFFF ? 0xFFFF : nCount));
}

// The material an option material's kind must have for a base of that class.
int MaterialKindFor(int nClass) {
    // Class 64 has its own kind and must not fall through to the last return. Class 32 or 128
    // gives 510, 256 gives 511, 512 gives 518, and one that matches no test, such as 1024, gives
    // 512.
    if (nClass == 64) return 509;
    if (nClass < 64 || nClass == 128) return 510;
    if (nClass == 256) return 511;
    if (nClass == 512) return 518;
    return 512;
}

// Materials accepted here skip the class-dependent kind check, but they are refused when the base
// already carries their option at any value.
bool PlainOptionMaterial(const ItemRecord& r, int nItemId) {
    return nItemId == 5320 || nItemId == 5321 || nItemId == 5322 || nItemId == 5452 || r.sKind == 508;
}

// The value the base already carries of an option id, -1 when it does not carry it.
int OptionValueOn(const ItemInstance& base, int nOptionId) {
    // Callers must pass an id of at least 1: an unused option place holds 0, so asking for 0 would
    // match it and return its value. The first matching place wins.
    for (int k = 0; k < 3; ++k)
        if (base.byOptionId[k] == nOptionId) return base.byOptionValue[k];
    return -1;
}

// True when the material could not raise the option: a base at 30 is refused a material of 30,
// while one at 25 may take it. An option the base lacks counts as -1, and a material without an
// option id never reaches the comparison.
bool ReachesMaximum(const ItemInstance& base, const ItemRecord& material) {
    const int id = material.sEffectAbility[0];
    if (id < 1) return false;
    return OptionValueOn(base, id) >= material.sEffectValue[0];
}

// Window 13057 shown with the bag at its right edge, the pair centred, the window focused.
void OpenBesideBag(S& s, SControl* pWindow) {
    SControl* bag = s.m_pInventoryWnd != nullptr ? s.m_pInventoryWnd : s.ControlById(kBagWindow);
    const int bagWidth = bag != nullptr ? bag->m_sW : 0;
    // Window and bag are centred as one block. With a 1024 wide back buffer, a 300 wide window and
    // a 200 wide bag, x is 262 and the bag starts at 562. Without a bag its width counts as 0 and
    // the window is centred alone.
    const int x = (BackBufferWidth() - pWindow->m_sW - bagWidth) / 2;
    const int y = (BackBufferHeight() - pWindow->m_sH) / 2;
    field_ui::Place(pWindow, x, y);
    if (bag != nullptr) field_ui::Place(bag, x + pWindow->m_sW, y);
    pWindow->Show(1);
    // Focus is given only if the window really became visible after the call above.
    if (pWindow->m_bVisible != 0) control_events::Focus(s, pWindow);
}

void ClearModeGrids(S& s) {
    for (int id : kReinforceGrids) field_ui::ClearGrid(s.ControlById(id));
    for (int id : kTransferGrids) field_ui::ClearGrid(s.ControlById(id));
    for (int id : kJoinGrids) field_ui::ClearGrid(s.ControlById(id));
    for (int id : kReduceGrids) field_ui::ClearGrid(s.ControlById(id));
}

// Common path of the four mode switches. It changes nothing while the recipe window is shown, and
// returns 1 either way.
int SwitchMode(S& s, int nMode) {
    if (s.IsControlShown(kRecipeWindow)) return 1;
    // Only mode 0 forgets the bag slots. Mode 3 reads m_nProcessSlot[0] further down as the item
    // to start with, so emptying the slots there would lose it.
    if (nMode == 0)
        for (int32_t& slot : s.m_nProcessSlot) slot = -1;
    if (SControl* window = s.ControlById(kProcessWindow)) {
        ClearModeGrids(s);
        OpenBesideBag(s, window);
    }
    for (int k = 0; k < 4; ++k) field_ui::Show(s.ControlById(kModePanels[k]), k == nMode ? 1 : 0);
    SetText(s.ControlById(13058), StrDef(175 + nMode));
    // Five lines per mode, taken from consecutive texts: mode 0 uses 179 to 183, mode 2 uses 189
    // to 193 and mode 3 uses 194 to 198.
    for (int k = 0; k < 5; ++k)
        SetText(s.ControlById(kDescriptionLines[nMode] + k), StrDef(179 + 5 * nMode + k));
    const bool join = nMode == 2;
    // The texts alternate between the two wordings: joining takes 1806 and 1808, the other modes
    // 1805 and 1807.
    for (int k = 0; k < 2; ++k) {
        SControl* text = s.ControlById(13060 + k);
        SetText(text, StrDef((join ? 1806 : 1805) + 2 * k));
        field_ui::SetColour(text, join ? kJoinButtonColour : kButtonTextColour);
    }
    if (join) ShowId(s, 13104);
    // This has to come before the refreshes below, which draw from the work area, and before the
    // mode 3 placement, whose copy in entry 9 would otherwise be wiped.
    std::memset(s.m_ProcessArea, 0, sizeof(s.m_ProcessArea));
    HideId(s, kResultPanel);
    s.m_nProcessMode = nMode;
    switch (nMode) {
        case 0:
            s.RefreshReinforceWork();
            break;
        case 1:
            s.RefreshItemProcessWindow();
            break;
        case 2:
            s.ResetAmountWindow();
            break;
        default:
            s.RefreshLevelReduceWork();
            // The refresh before this call draws the empty state; if the item at slot 0 passes the
            // checks, placing it refreshes a second time with the item in work.
            s.PlaceLevelReduceFocusedItem();
            break;
    }
    // OpenBesideBag only positions the bag. Showing it is left to this step, which mode 1 skips.
    if (nMode != 1)
        field_ui::Show(s.m_pInventoryWnd != nullptr ? s.m_pInventoryWnd : s.ControlById(kBagWindow), 1);
    return 1;
}

// Places entry k of the reinforce work (1 the material, 11 the third item) from the bag count:
// false when the bag holds fewer than the row asks.
bool CountShort(S& s, ItemInstance& entry, const ReinforceRow& row) {
    // The count is read from the bag again at each refresh, so an entry placed earlier follows a
    // bag that has changed since. It is stored even when short; the caller then blanks the entry.
    const int count = CountInBag(s, entry.wItemId);
    SetCount(entry, count);
    return count < row.nField0;
}

// The level reduction's acceptance of a bag item.
bool Reducible(const ItemInstance& item, const ItemRecord& r) {
    const int m = r.sReqLevel;
    const int reductions = Reductions(item);
    // The level left after earlier reductions must be above 1: a required level of 10 with 8
    // reductions leaves 2 and passes, with 9 it leaves 1 and is refused.
    if (m - reductions <= 1 || reductions >= kMaxRefine) return false;
    if (r.byField425 != 0 || r.byNoRefine != 0) return false;
    // Classes ending in 2 have a higher floor: a required level of 55 passes with 3 reductions,
    // which leave 52, and is refused with 4, which leave 51.
    if (r.sClass % 10 == 2 && m - reductions <= 51) return false;
    return true;
}

void PlaceForReduction(S& s, int nSlot) {
    const ItemInstance* item = BagItem(s, nSlot);
    if (item == nullptr) return;
    const ItemRecord* r = RecordOf(*item);
    if (r == nullptr) return;
    // A refusal returns before any state is touched, so an item already in work stays there with
    // its mark.
    if (!Reducible(*item, *r)) {
        ShowNotice(s, kRefuseReduce);
        return;
    }
    // Old marks go first; clearing them after the new slot is marked would risk removing the mark
    // just set.
    s.ClearInventoryMarks(-1);
    s.m_nProcessSlot[0] = nSlot;
    Work(s, 9) = *item;
    s.RefreshInventorySlot(nSlot, kMarkCyan);
    s.RefreshLevelReduceWork();
}

// The material kinds and grades of the reinforce work: 1 for the material, 11 for the third item.
bool ReinforceKindFits(int nBaseKind, int nKind, bool bMaterial) {
    // Base kinds 1001 to 1008 need material 60 and a third item of 63 or 64; kinds up to 7 need
    // material 61 and a third item of 65 or 66. Other bases take either family, so kind 20 accepts
    // material 60 or 61.
    if (bMaterial) {
        if (nBaseKind >= 1001 && nBaseKind <= 1008 && nKind != 60) return false;
        if (nBaseKind <= 7 && nKind != 61) return false;
        return nKind == 60 || nKind == 61;
    }
    if (nBaseKind >= 1001 && nBaseKind <= 1008 && nKind != 63 && nKind != 64) return false;
    if (nBaseKind <= 7 && nKind != 65 && nKind != 66) return false;
    return nKind >= 63 && nKind <= 66;
}

// The purpose handed to the box is the control id of the confirm button, which is how the question
// is told apart from those of the other modes.
void AskWithName(S& s, int nPurpose, int nTitle, int nItemId) {
    char name[kStrDefLength];
    ItemName(nItemId, name, sizeof(name));
    control_events::OpenMessageBox(s, nPurpose, StrDef(nTitle), name, kItemLineColour);
}

}  // namespace

// ---- mode switches ----

int JFieldSceneAB::SetItemProcessMode0() {
    return SwitchMode(*this, 0);
}
int JFieldSceneAB::SetItemProcessMode1() {
    return SwitchMode(*this, 1);
}
int JFieldSceneAB::SetItemProcessMode2() {
    return SwitchMode(*this, 2);
}
int JFieldSceneAB::SetItemProcessMode3() {
    return SwitchMode(*this, 3);
}

// ---- refreshes ----

void JFieldSceneAB::RefreshReinforceWork() {
    // Everything is cleared first and filled in again from the work area, so each early return
    // below leaves a consistent partial picture with the confirm button hidden.
    for (int id : kReinforceGrids) field_ui::ClearGrid(ControlById(id));
    HideId(*this, kConfirmButtons[0]);
    SetText(ControlById(13087), "0");
    SetText(ControlById(13089), " ");
    ItemInstance& base = Work(*this, 0);
    if (!Present(base)) return;
    ShowWork(*this, kReinforceGrids[0], base);
    // During the process the preview grid shows what the bag now holds at the base's slot, and
    // neither costs nor counts are recomputed.
    if (Busy(*this)) {
        if (const ItemInstance* done = BagItem(*this, m_nProcessSlot[0]))
            ShowWork(*this, kReinforceGrids[2], *done);
        return;
    }
    const ItemRecord* record = RecordOf(base);
    // A level outside the tables has no row: nothing to preview or cost.
    const ReinforceRow* row = record != nullptr ? ReinforceRowOf(*record) : nullptr;
    if (row == nullptr) return;
    // At the top level a present material or third item ends the refresh before any preview is
    // made; with neither in work the price and material text are still written.
    const bool topped = RefineLevel(base) >= kMaxRefine;
    ItemInstance& material = Work(*this, 1);
    if (Present(material)) {
        if (topped) return;
        if (CountShort(*this, material, *row)) {
            // A material that fell short of the row is removed from work, which leaves its grid
            // empty and the confirm button hidden.
            material = {};
        } else {
            // The slot is looked up again by item id, so it need not remain the one the player
            // dragged from.
            m_nProcessSlot[1] = FindBagSlot(*this, material.wItemId);
            ShowWork(*this, kReinforceGrids[1], material);
            ItemInstance& preview = Work(*this, 2);
            preview = base;
            // Adding 16 raises the upper four bits and keeps the lower four: 0x35 becomes 0x45. A
            // byte of 0xF0 or more would wrap, 0xF0 to 0x00, so the top-level return above has to
            // come first.
            preview.byRefine = static_cast<uint8_t>(preview.byRefine + 16);
            ShowWork(*this, kReinforceGrids[2], preview);
            // The material alone decides whether the button appears; the third item is optional.
            ShowId(*this, kConfirmButtons[0]);
        }
    }
    ItemInstance& third = Work(*this, 11);
    if (Present(third)) {
        if (topped) return;
        if (CountShort(*this, third, *row)) {
            // The id marks a third item that ran short; the confirmation reads it.
            m_nProcessSlot[2] = third.wItemId;
            third = {};
        } else {
            // The slot chosen by the player is kept as long as it still holds the same item;
            // otherwise a slot is searched by id.
            const ItemInstance* held = BagItem(*this, m_nProcessSlot[2]);
            if (m_nProcessSlot[2] == -1 || held == nullptr || held->wItemId != third.wItemId)
                m_nProcessSlot[2] = FindBagSlot(*this, third.wItemId);
            ShowWork(*this, kReinforceGrids[3], third);
        }
    }
    char digits[24];
    std::snprintf(digits, sizeof(digits), "%d", row->nField4);
    char grouped[40];
    // A result of 0 means nothing was grouped, and the plain digits are shown instead.
    if (FormatThousands(digits, grouped, sizeof(grouped)) == 0)
        std::snprintf(grouped, sizeof(grouped), "%s", digits);
    SetText(ControlById(13087), grouped);
    // The required material follows from class and grade: grade 3 gives item 4543 for class 64 and
    // 4563 for the other classes. Its name and the row's count form the text below.
    const int materialId = (record->nSlotMask == 64 ? 4540 : 4560) + record->cSecondGrade;
    char name[kStrDefLength];
    ItemName(materialId, name, sizeof(name));
    char count[kStrDefLength * 2];
    FormatTableText(count, sizeof(count), StrDef(933), row->nField0);
    char text[kStrDefLength * 3];
    std::snprintf(text, sizeof(text), "%s%s", name, count);
    SetText(ControlById(13089), text);
}

void JFieldSceneAB::RefreshItemProcessWindow() {
    for (int id : kTransferGrids) field_ui::ClearGrid(ControlById(id));
    HideId(*this, kConfirmButtons[1]);
    SetText(ControlById(13120), " 0");
    const ItemInstance& base = Work(*this, 3);
    const ItemInstance& material = Work(*this, 4);
    if (Present(base)) ShowWork(*this, kTransferGrids[0], base);
    if (Present(material)) ShowWork(*this, kTransferGrids[1], material);
    // While the process runs, the result grid takes the bag's own item and the steps that build a
    // preview are skipped.
    if (Busy(*this)) {
        if (const ItemInstance* done = BagItem(*this, m_nProcessSlot[0]))
            ShowWork(*this, kTransferGrids[2], *done);
        return;
    }
    if (!Present(base) || !Present(material)) return;
    ItemInstance& result = Work(*this, 5);
    // The option is applied to this copy, so entry 3 keeps the base as it was dropped and the
    // refresh can be repeated without adding the option twice.
    result = base;
    const int id = material.wItemId;
    uint32_t tint = 0xFFFFFFFF;
    // For these ids the preview does not apply an option. Places that are empty are set to 255 and
    // the icon is tinted, so option ids 12, 0, 0 become 12, 255, 255.
    if (id == 5320 || id == 5321 || id == 5322 || id == 5452 || id == 9777) {
        for (uint8_t& option : result.byOptionId)
            if (option == 0) option = 255;
        tint = kNoOptionTint;
    } else {
        BASE_ApplyItemOption(&result, id);
    }
    ShowWork(*this, kTransferGrids[2], result, tint);
    if (m_nProcessMode != 11 && m_nProcessMode != 13) {
        const ItemRecord* record = RecordOf(base);
        // The cost grows with the refine level: level 0 gives 10 and level 4 gives 50. A record
        // with byNoRefine set pays a flat 10 whatever its level.
        const int cost = record != nullptr && record->byNoRefine != 0 ? 10 : 10 + 10 * RefineLevel(base);
        char text[16];
        std::snprintf(text, sizeof(text), " %d", cost);
        SetText(ControlById(13120), text);
    }
    ShowId(*this, kConfirmButtons[1]);
}

void JFieldSceneAB::RefreshLevelReduceWork() {
    for (int id : kReduceGrids) field_ui::ClearGrid(ControlById(id));
    HideId(*this, kConfirmButtons[3]);
    SetText(ControlById(13152), " 0");
    ItemInstance& item = Work(*this, 9);
    const bool busy = Busy(*this);
    // Three cases: idle without an item leaves the cleared window; idle with an item offers the
    // confirm button; busy reloads the item from the bag and shows the result panel, whether or
    // not entry 9 was filled.
    if (!Present(item) || busy) {
        if (!busy) return;
        const ItemInstance* done = BagItem(*this, m_nProcessSlot[0]);
        // Entry 9 is overwritten with the bag's present state, or blanked when the slot gives no
        // item, so the grid and cost below follow the processed item.
        item = done != nullptr ? *done : ItemInstance{};
        ShowId(*this, kResultPanel);
    } else {
        ShowId(*this, kConfirmButtons[3]);
    }
    ShowWork(*this, kReduceGrids[0], item);
    ShowWork(*this, kReduceGrids[1], Work(*this, 10));
    const ItemRecord* record = RecordOf(item);
    const EasingRow* easing = record != nullptr ? game_tables::FindEasing(record->nLevel) : nullptr;
    if (easing == nullptr) return;
    char text[16];
    // The step is chosen by the reductions already made: an item reduced 3 times reads nStep[3].
    // Without a table row the text stays at 0.
    std::snprintf(text, sizeof(text), " %d", easing->nStep[Reductions(item)]);
    SetText(ControlById(13152), text);
}

// ---- placing: option transfer and level reduction ----

int JFieldSceneAB::PlaceOptionTransferItem(int nControlId) {
    const int slot = DraggedBagSlot(*this);
    const ItemInstance* item = BagItem(*this, slot);
    if (Busy(*this) || Locked(*this) || item == nullptr ||
        GridAction(*this, kTransferGrids[0]) != kGridLeftUp) {
        DropHeldIcon();
        return 1;
    }
    const ItemRecord* r = RecordOf(*item);
    if (r == nullptr) {
        DropHeldIcon();
        return 1;
    }
    if (nControlId == kTransferGrids[0]) {
        // The first test that matches picks the notice. Kind 8 and mode 24 must go together, since
        // either without the other is refused, and a base with three options has no place left.
        int refusal = 0;
        const int options =
            (item->byOptionId[0] != 0) + (item->byOptionId[1] != 0) + (item->byOptionId[2] != 0);
        // The player may drop a base while a material is already in work, so the pair is checked
        // from this side too; with no material, m is null and that test is skipped.
        const ItemInstance& material = Work(*this, 4);
        const ItemRecord* m = RecordOf(material);
        if (OptionKind(r->sKind))
            refusal = kRefuseOptionKind;
        else if ((m_nProcessMode == 24) != (r->sKind == 8))
            refusal = kRefuseKind8;
        else if (options == 3 || r->byField392 != 0 || r->sKind == 9)
            refusal = kRefuseShape;
        else if (m != nullptr && !PlainOptionMaterial(*m, material.wItemId) && m->sEffectAbility[0] >= 1 &&
                 ReachesMaximum(*item, *m))
            refusal = kRefuseOption;
        if (refusal != 0) {
            ShowNotice(*this, refusal);
        } else {
            ClearInventoryMarks(-1);
            m_nProcessSlot[0] = slot;
            Work(*this, 3) = *item;
            RefreshInventorySlot(slot, kMarkCyan);
            RefreshItemProcessWindow();
        }
        DropHeldIcon();
        return 1;
    }
    // The material needs a base first, because its option and kind are judged against the item at
    // m_nProcessSlot[0].
    if (nControlId != kTransferGrids[1] || m_nProcessSlot[0] < 0) {
        DropHeldIcon();
        return 1;
    }
    const ItemInstance* base = BagItem(*this, m_nProcessSlot[0]);
    const ItemRecord* baseRecord = base != nullptr ? RecordOf(*base) : nullptr;
    if (baseRecord == nullptr) {
        DropHeldIcon();
        return 1;
    }
    if (PlainOptionMaterial(*r, item->wItemId)) {
        // A plain material is refused as soon as the base carries its option, even at a lower
        // value; the other branch refuses only when the base's value is equal or higher.
        if (r->sEffectAbility[0] >= 1 && OptionValueOn(*base, r->sEffectAbility[0]) >= 0) {
            ShowNotice(*this, kRefuseOption);
            DropHeldIcon();
            return 1;
        }
    } else {
        if (ReachesMaximum(*base, *r)) {
            ShowNotice(*this, kRefuseOption);
            DropHeldIcon();
            return 1;
        }
        // One table for placing and confirming: a class-512 base takes material kind 518.
        if (r->sKind != MaterialKindFor(baseRecord->nSlotMask)) {
            ShowNotice(*this, kRefuseMaterialKind);
            return 1;
        }
    }
    // Slot and copy must both be set before the refresh, which builds the result from entry 4.
    m_nProcessSlot[1] = slot;
    Work(*this, 4) = *item;
    RefreshInventorySlot(slot, kMarkCyan);
    RefreshItemProcessWindow();
    DropHeldIcon();
    return 1;
}

int JFieldSceneAB::PlaceLevelReduceItem() {
    const int slot = DraggedBagSlot(*this);
    if (!Busy(*this) && !Locked(*this) && slot >= 0 && GridAction(*this, kReduceGrids[0]) == kGridLeftUp)
        PlaceForReduction(*this, slot);
    DropHeldIcon();
    return 1;
}

void JFieldSceneAB::PlaceLevelReduceFocusedItem() {
    // The item comes from the slot already remembered and not from a drag, so no grid action is
    // asked for.
    if (!Busy(*this) && !Locked(*this)) PlaceForReduction(*this, m_nProcessSlot[0]);
    DropHeldIcon();
}

// ---- confirmations of modes 1 and 3 ----

int JFieldSceneAB::ConfirmOptionTransfer() {
    const ItemInstance& base = Work(*this, 3);
    if (base.wItemId > kLastItemId) return 0;
    // The pair is checked again because replacing the base after the material does not test the
    // material's kind against the new class. Placing alone therefore does not guarantee a valid
    // pair.
    const ItemInstance& material = Work(*this, 4);
    const ItemRecord* m = RecordOf(material);
    const ItemRecord* b = RecordOf(base);
    const ItemInstance* held = BagItem(*this, m_nProcessSlot[0]);
    if (m == nullptr || b == nullptr) return 0;
    // Returning 1 reports the press as handled; 0 is kept for entries whose item id or record
    // cannot be used.
    const auto refuse = [&](int nText) {
        ShowNotice(*this, nText);
        DropHeldIcon();
        return 1;
    };
    if (PlainOptionMaterial(*m, material.wItemId)) {
        if (m->sEffectAbility[0] > 0 && held != nullptr && OptionValueOn(*held, m->sEffectAbility[0]) >= 0)
            return refuse(kRefuseOption);
    } else if (OptionKind(b->sKind)) {
        if (m->sKind != 33 && m->sKind != 34) {
            ShowNotice(*this, kRefuseMaterialKind);
            return 1;
        }
    } else {
        if (ReachesMaximum(base, *m)) return refuse(kRefuseOption);
        if (m->sKind != MaterialKindFor(b->nSlotMask)) {
            ShowNotice(*this, kRefuseMaterialKind);
            return 1;
        }
    }
    AskWithName(*this, kConfirmButtons[1], 202, base.wItemId);
    return 1;
}

int JFieldSceneAB::ConfirmLevelReduce() {
    // Reducible is not asked again here: entry 9 is filled after that check in PlaceForReduction,
    // or from the bag while the process is running.
    const ItemInstance& item = Work(*this, 9);
    if (item.wItemId > kLastItemId) return 0;
    AskWithName(*this, kConfirmButtons[3], 204, item.wItemId);
    return 1;
}

// ---- placing: reinforcing and joining ----

int JFieldSceneAB::PlaceReinforceItem(int nControlId) {
    const int slot = DraggedBagSlot(*this);
    const ItemInstance* item = BagItem(*this, slot);
    const ItemRecord* r = item != nullptr ? RecordOf(*item) : nullptr;
    if (Busy(*this) || Locked(*this) || r == nullptr) {
        DropHeldIcon();
        return 1;
    }
    if (nControlId == kReinforceGrids[0]) {
        if (GridAction(*this, nControlId) == kGridLeftUp) {
            // Classes from 4 to 128 inclusive can be a base; those outside are refused before
            // marks or work entries change.
            if (r->nSlotMask < 4 || r->nSlotMask > 128) {
                ShowNotice(*this, kRefuseBase);
            } else {
                ClearInventoryMarks(-1);
                // A new base can need another material kind, grade and count, so the earlier
                // material and third item are dropped together with their slots.
                m_nProcessSlot[1] = m_nProcessSlot[2] = -1;
                Work(*this, 1) = {};
                Work(*this, 11) = {};
                if (RefineLevel(*item) >= kMaxRefine || r->byField426 != 0 || r->byNoRefine != 0) {
                    ShowNotice(*this, kRefuseBase);
                } else {
                    m_nProcessSlot[0] = slot;
                    Work(*this, 0) = *item;
                    RefreshInventorySlot(slot, kMarkCyan);
                    RefreshReinforceWork();
                }
            }
        }
        DropHeldIcon();
        return 1;
    }
    const bool material = nControlId == kReinforceGrids[1];
    const ItemInstance& base = Work(*this, 0);
    const ItemRecord* b = RecordOf(base);
    const ReinforceRow* row = b != nullptr ? ReinforceRowOf(*b) : nullptr;
    // A drop that fails any of these conditions is ignored without a notice. The null tests must
    // stay in front of the uses of b and row. With a row asking for 3, holding 2 in the bag is not
    // enough.
    const bool fits = (material || nControlId == kReinforceGrids[3]) && b != nullptr && row != nullptr &&
                      RefineLevel(base) < kMaxRefine && b->byField426 != 1 &&
                      ReinforceKindFits(b->sKind, r->sKind, material) && r->cSecondGrade >= b->cSecondGrade &&
                      CountInBag(*this, item->wItemId) >= row->nField0;
    if (fits) {
        // Slot and work indexes differ for the third item: slot 2 belongs to entry 11, because
        // entry 2 holds the preview.
        m_nProcessSlot[material ? 1 : 2] = slot;
        ItemInstance& entry = Work(*this, material ? 1 : 11);
        // Only the id and the count over the whole bag are kept; the other fields of the dragged
        // stack are deliberately blank.
        entry = {};
        entry.wItemId = item->wItemId;
        SetCount(entry, CountInBag(*this, item->wItemId));
        MarkAllOf(*this, item->wItemId);
        RefreshReinforceWork();
    }
    DropHeldIcon();
    return 1;
}

int JFieldSceneAB::PlaceJoinItem(int nControlId) {
    const int slot = DraggedBagSlot(*this);
    const ItemInstance* item = BagItem(*this, slot);
    const ItemRecord* r = item != nullptr ? RecordOf(*item) : nullptr;
    if (Busy(*this) || Locked(*this) || r == nullptr || GridAction(*this, nControlId) != kGridLeftUp) {
        DropHeldIcon();
        return 1;
    }
    // Set when the item wears another item's appearance: a value of 0 or its own id does not
    // count.
    const bool linked = item->wAppearanceId != 0 && item->wAppearanceId != item->wItemId;
    if (nControlId == kJoinGrids[0]) {
        const ItemInstance* second = BagItem(*this, m_nProcessSlot[1]);
        if ((second != nullptr && second->wItemId == item->wItemId) || linked ||
            (r->byField424 != 0 && r->nSlotMask != 4) || r->sKind == 9 || Special(*r) == kJoinAnything) {
            ShowNotice(*this, kRefuseJoin);
        } else {
            // Only the replaced slot loses its mark, so the second item's mark survives a change
            // of the first.
            if (m_nProcessSlot[0] >= 0) RefreshInventorySlot(m_nProcessSlot[0], kMarkNone);
            m_nProcessSlot[0] = slot;
            Work(*this, 6) = *item;
            RefreshInventorySlot(slot, kMarkCyan);
            ResetAmountWindow();
        }
    } else if (nControlId == kJoinGrids[2] && Work(*this, 7).wItemId == kJoiningItem) {
        const ItemInstance* first = BagItem(*this, m_nProcessSlot[0]);
        const ItemRecord* f = first != nullptr ? RecordOf(*first) : nullptr;
        // The null test has to stay first, since the later ones read both f and first. Classes
        // match by tens, so 21 and 24 fit while 21 and 31 do not, unless the dropped item is kind
        // 2 with nField444 at 1 or has the special value 99.
        int refusal = 0;
        if (f == nullptr)
            refusal = kRefuseJoin;
        else if (f->byField424 != 0 && Special(*r) != kJoinAnything)
            refusal = kRefuseJoinFlagged;
        else if (first->wItemId == item->wItemId || linked || r->byField424 != 0 || r->sKind != f->sKind)
            refusal = kRefuseJoin;
        else if (!(r->sClass / 10 == f->sClass / 10 || (r->sKind == 2 && r->nField444 == 1) ||
                   Special(*r) == kJoinAnything))
            refusal = kRefuseJoin;
        if (refusal != 0) {
            ShowNotice(*this, refusal);
        } else {
            if (m_nProcessSlot[1] >= 0) RefreshInventorySlot(m_nProcessSlot[1], kMarkNone);
            m_nProcessSlot[1] = slot;
            Work(*this, 8) = *item;
            RefreshInventorySlot(slot, kMarkCyan);
            ResetAmountWindow();
        }
    }
    DropHeldIcon();
    return 1;
}

// ---- confirmations of modes 0 and 2, the stop button ----

int JFieldSceneAB::AskReinforce() {
    const ItemInstance& base = Work(*this, 0);
    if (base.wItemId > kLastItemId) return 0;
    // RefreshReinforceWork leaves this combination when the third item runs short: entry 11 blank,
    // slot 2 holding its id. Setting the slot back to -1 makes the next confirmation ask the
    // ordinary question.
    if (!Present(Work(*this, 11)) && m_nProcessSlot[2] > -1) {
        // A third item that ran short: the request box asks instead.
        m_nProcessSlot[2] = -1;
        if (m_pMsgBox != nullptr) {
            const int box = m_pMsgBox->ShowRequest(kConfirmButtons[0], base.wItemId, -1, 2);
            // The returned index is checked against the box count before it is used on m_pBox.
            if (box >= 0 && box < kRequestBoxCount) control_events::Focus(*this, m_pMsgBox->m_pBox[box]);
        }
        HideId(*this, kConfirmButtons[0]);
        return 1;
    }
    AskWithName(*this, kConfirmButtons[0], 201, base.wItemId);
    return 1;
}

int JFieldSceneAB::AskJoin() {
    const ItemInstance& first = Work(*this, 6);
    const ItemInstance& second = Work(*this, 8);
    // Both ids must be within the item range before either name is looked up.
    if (first.wItemId > kLastItemId || second.wItemId > kLastItemId) return 0;
    char firstName[kStrDefLength];
    char secondName[kStrDefLength];
    ItemName(first.wItemId, firstName, sizeof(firstName));
    ItemName(second.wItemId, secondName, sizeof(secondName));
    control_events::OpenMessageBox(*this, kConfirmButtons[2], StrDef(203), firstName, kItemLineColour,
                                   StrDef(1802), kItemLineColour, secondName, kItemLineColour);
    return 1;
}

int JFieldSceneAB::StopItemProcess() {
    // The mode is tested elsewhere against values such as 11, 13 and 24, so it is bounded here
    // before indexing the four buttons.
    if (m_nProcessMode >= 0 && m_nProcessMode < 4) ShowId(*this, kConfirmButtons[m_nProcessMode]);
    HideId(*this, kStopButton);
    // The animation ends here; the server's answer still arrives later.
    m_dwProcessStart = 0;
    // Both timers must be cleared, since Locked refuses new drops while either is running.
    m_dwServiceReelStart = 0;
    if (SControl* bar = ControlById(kProgressBar)) bar->SetSize(0, bar->m_sH);
    if (g_pFModManager != nullptr) g_pFModManager->StopSound(kProcessSound);
    return 1;
}

// ---- the recipe window's pages and make button ----

int JFieldSceneAB::TurnRecipeMaterialPage(int nControlId) {
    // There are at most two pages: 13212 goes back from the second, 13213 goes on only when two
    // exist. The page text is rewritten even if no turn took place, for example "2 / 2".
    if (nControlId == 13212 && m_nRecipePage == 1) {
        m_nRecipePage = 0;
        ShowId(*this, 13206);
        HideId(*this, 13207);
    } else if (nControlId == 13213 && m_nRecipePage == 0 && m_nRecipePages == 2) {
        m_nRecipePage = 1;
        HideId(*this, 13206);
        ShowId(*this, 13207);
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%d / %d", m_nRecipePage + 1, m_nRecipePages);
    SetText(ControlById(13214), text);
    return 1;
}

int JFieldSceneAB::AskRecipeMake() {
    // Without a valid slot the bag must not be indexed, so the press returns 0 before the read.
    if (m_nRecipeSlot < 0 || m_nRecipeSlot >= kBagSlots) return 0;
    const int id = OwnRecord().Bag[m_nRecipeSlot].wItemId;
    if (id > kLastItemId) return 0;
    const int row = BASE_FindRecipeIndex(id);
    // An item without a recipe row opens no box but still counts as handled.
    if (row < 0 || row >= kRecipeCount) return 1;
    int slot = -1;
    // The base rate and the player's rate are added before the integer division, so 455 and 120
    // give 57, with the remainder dropped.
    const int rate = (g_Recipe[row].sField14 + BASE_GetRecipeRate(&OwnRecord(), id, &slot)) / 10;
    char name[kStrDefLength];
    ItemName(id, name, sizeof(name));
    char line[kStrDefLength * 2];
    FormatTableText(line, sizeof(line), StrDef(1155), rate);
    control_events::OpenMessageBox(*this, 13215, StrDef(166), name, kItemLineColour, line, 0xFFFF8888);
    // The item id is kept on the box itself, so the question stays tied to that item even if
    // m_nRecipeSlot changes while the box is open.
    if (m_pMessageBox != nullptr) m_pMessageBox->m_nValue = id;
    return 1;
}
