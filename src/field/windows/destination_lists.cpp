// Destination choices for item use: the battle- and start-position windows (a region list, a
// destination list of the chosen region, the use button) and the two list windows whose chosen row
// goes out as the choice. The chosen destination goes to the server in the item-use request 0x301D
// with the bag slot of the item that opened the window.
#include <cstring>

#include "base/game_clock.h"
#include "data/battle_tables.h"
#include "data/character_record.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "field/core/field_scene_ab.h"
#include "field/core/field_scene_rules.h"
#include "field/items/item_use_messages.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "ui/slist_box.h"
#include "ui/text_rows.h"
#include "world/jhuman.h"

namespace {
void SendItemUseChoice(JFieldSceneAB& scene, int nBagSlot, int nChoice);
}  // namespace

namespace {

using S = JFieldSceneAB;

// Bound of the bag scan in UseListChoiceB, so it must not exceed the length of
// CharacterRecord::Bag.
constexpr int kBagSlots = 80;
constexpr uint32_t kRowColour = 0xFFF0F0F0;
constexpr int kListHeight = 225;
constexpr int kCodeWindow = 17936;
constexpr int kCodeEdits[] = {17943, 17944, 17945, 17946};
// Subtracted from the row's value by UseListChoiceA only: a row holding 35 sends 5. UseListChoiceB
// sends its value as it is.
constexpr int kListChoiceOffset = 30;
constexpr int kChoiceItemKind = 738;
constexpr int kBlockingBuff = 77;
// Compared with the whole state value and not bit by bit, so 32 passes but 33 does not.
constexpr int kFreeUseStates[] = {0, 32};

// The two position windows: 0 the battle positions, 1 the start positions.
constexpr int kBattle = 0;
constexpr int kStart = 1;
// What differs between the two windows, so that one set of functions serves both. The index w that
// picks an entry also picks the scene's own m_sPositionRowIds and m_nPositionBagSlot.
struct PositionWindowIds {
    int nWindow;
    int nRegionList;
    int nCaption;
    int nDestinationList;
    PositionRecord* pTable;
    void (JFieldSceneAB::*pRefresh)();
};
// The order must follow kBattle and kStart, as the entries are reached by those numbers.
const PositionWindowIds kWindows[2] = {
    {28855, 28861, 28858, 28866, g_BattlePosition, &JFieldSceneAB::RefreshBattlePositionList},
    {17921, 17927, 17924, 17932, g_StartPosition, &JFieldSceneAB::RefreshStartPositionList},
};

SListBox* List(S& s, int nId) {
    return control_events::ListById(s, nId);
}

// A record's name, cut within its field.
void NameOf(const PositionRecord& record, char (&szOut)[sizeof(PositionRecord::szFirstName) + 1]) {
    // The output is one byte longer than the field and zeroed first, so a name that fills its
    // field to the last byte still ends in a zero.
    std::memset(szOut, 0, sizeof(szOut));
    std::memcpy(szOut, record.szFirstName, sizeof(record.szFirstName));
}

// Rebuilds the region list from the records whose byField12 equals nRegion, one row per distinct
// sHigh, and returns the number of rows. Row n of the list and entry n of m_sPositionRowIds[w]
// describe the same region; UsePosition and OnPositionList rely on that pairing.
int FillRegions(S& s, int w, int nRegion) {
    const PositionWindowIds& ids = kWindows[w];
    SListBox* list = List(s, ids.nRegionList);
    if (list == nullptr) return 0;
    list->Clear();
    int16_t* seen = s.m_sPositionRowIds[w];
    std::memset(s.m_sPositionRowIds[w], 0, sizeof(s.m_sPositionRowIds[w]));
    // The check keeps a list with no visible rows from dividing by zero; its row then takes the
    // full list height.
    const int16_t height =
        list->m_nVisibleRows > 0 ? static_cast<int16_t>(list->m_sH / list->m_nVisibleRows) : list->m_sH;
    int rows = 0;
    for (int k = 0; k < kPositionCount && rows < S::kPositionRows; ++k) {
        const PositionRecord& record = ids.pTable[k];
        if (record.sHigh == 0 || record.byField12 != nRegion) continue;
        // Several destinations share one region number, so a region already listed is passed over.
        // Records with sHigh 5, 5, 7 give two rows, holding 5 and 7.
        if (std::find(seen, seen + rows, record.sHigh) != seen + rows) continue;
        char name[sizeof(record.szFirstName) + 1];
        NameOf(record, name);
        auto* row = new SListBoxItem(name, kRowColour, 0, 0, list->m_sW, height, 0, 0, 0, 0);
        if (list->AddItem(row) == 0) break;
        // The caption takes the first row's name, which agrees with the row OpenPositions selects
        // afterwards.
        if (rows == 0) field_ui::SetText(s.ControlById(ids.nCaption), name);
        // Stored only once the list has taken the row, so a refused row leaves no id without its
        // row.
        seen[rows++] = record.sHigh;
    }
    return rows;
}

// Both conditions must hold: a state listed in kFreeUseStates, and event mode 1094 not running.
bool StateAllowsUse(S& s) {
    const int state = s.m_wBuffStateBits;
    const bool free =
        std::find(std::begin(kFreeUseStates), std::end(kFreeUseStates), state) != std::end(kFreeUseStates);
    return free && !field_rules::EventMode1094Runs(s.m_cEventMode1094);
}

// Without an own character there are no slots to search, and the answer is false.
bool CarriesBlockingBuff(S& s) {
    if (s.m_pMyHuman == nullptr) return false;
    for (const HumanEffectSlot& slot : s.m_pMyHuman->m_EffectSlots)
        if (slot.nEffectId == kBlockingBuff) return true;
    return false;
}

// The refusals of the position windows, in their order; 0 when the window may open.
int PositionRefusal(S& s) {
    const int area = s.GetAreaKind();
    if (area == 24 || area == 25) return 1011;
    const int own = s.OwnRecord().cNation;
    // A nation of 0 on either side skips this check. With own nation 1 and region nation 2 the
    // window opens only if g_sAlliedNation is 2; otherwise the refusal is 750.
    const int region = s.m_nTaxNation;
    if (region != 0 && own != 0 && region != own) {
        if (!(g_sAlliedNation >= 1 && g_sAlliedNation == region)) return 750;
    }
    if (CarriesBlockingBuff(s)) return 1046;
    if (s.m_nRegionId >= field_rules::kFirstInstanceRegion) return 1011;
    return 0;
}

// Returns 1 when the window was opened, 0 on a refusal or a missing control. Both are settled
// before the bag slot or the lists are touched, so a failed opening leaves the earlier state as it
// was.
int OpenPositions(S& s, int w) {
    const PositionWindowIds& ids = kWindows[w];
    if (const int refusal = PositionRefusal(s); refusal != 0) {
        s.ShowNoticeText(refusal);
        return 0;
    }
    SControl* window = s.ControlById(ids.nWindow);
    SListBox* list = List(s, ids.nRegionList);
    if (window == nullptr || list == nullptr) return 0;
    // Kept per window, because UsePosition sends this slot and not whatever m_nItemUseSlot holds
    // by then.
    s.m_nPositionBagSlot[w] = s.m_nItemUseSlot;
    field_ui::Hide(list);
    const int rows = w == kBattle ? s.FillBattlePositionList(0) : s.FillStartPositionList(0);
    list->m_nVisibleRows = rows;
    // The height follows the number of regions. With a capacity of 9 a row gets 225 / 9 = 25, so 3
    // rows make 75. The division comes first and drops its remainder; a capacity of 0 leaves the
    // size alone.
    if (list->m_nCapacity > 0)
        field_ui::Resize(list, list->m_sW, static_cast<int64_t>(kListHeight / list->m_nCapacity) * rows);
    // Selected before the refresh, as in OnPositionList, where the row is also chosen by the time
    // the destinations are refreshed.
    list->SetSelection(0);
    (s.*ids.pRefresh)();
    window->Show(1);
    control_events::Focus(s, window);
    return 1;
}

// The index (0..99) of the record of that region and destination number; -1 for none.
int FindDestination(const PositionRecord* pTable, int nRegionId, int nNumber) {
    // Both numbers must match, and the first match wins. The table index itself is the result,
    // since that is what UsePosition sends as the choice.
    for (int k = 0; k < kPositionCount; ++k)
        if (pTable[k].sHigh == nRegionId && pTable[k].sLow == nNumber) return k;
    return -1;
}

int UsePosition(S& s, int w) {
    const PositionWindowIds& ids = kWindows[w];
    SListBox* regions = List(s, ids.nRegionList);
    SListBox* destinations = List(s, ids.nDestinationList);
    if (regions == nullptr || destinations == nullptr) return 1;
    if (regions->m_nButtonState == control_events::kListLeftDown) return 1;
    field_ui::Hide(regions);
    control_events::ClearFocus(s);
    const int region = regions->m_nSelection;
    const int destination = destinations->m_nSelection;
    if (region < 0 || region >= regions->m_sCount || region >= S::kPositionRows || destination < 0 ||
        destination >= destinations->m_sCount)
        return 1;
    if (!StateAllowsUse(s)) {
        s.ShowNoticeText(1015);
        return 1;
    }
    const int index = FindDestination(ids.pTable, s.m_sPositionRowIds[w][region], destination + 1);
    if (index < 0) return 1;
    if (s.IsControlShown(kCodeWindow)) {
        field_ui::Hide(s.ControlById(kCodeWindow));
        for (int id : kCodeEdits) field_ui::SetText(s.ControlById(id), "");
    }
    s.EndFishingAttempt(GameTime());
    SendItemUseChoice(s, s.m_nPositionBagSlot[w], index);
    return 1;
}

// A click on a region row names the region in the caption and lists its destinations; a double
// click on a destination uses it.
int OnPositionList(S& s, int w, int nControlId) {
    const PositionWindowIds& ids = kWindows[w];
    // Other actions on the destination list only move the selection; they are still answered with
    // 1.
    if (nControlId == ids.nDestinationList) {
        if (control_events::LastListAction(s, nControlId) == control_events::kListDoubleClick)
            UsePosition(s, w);
        return 1;
    }
    SListBox* regions = List(s, ids.nRegionList);
    if (regions == nullptr) return 1;
    const int row = regions->m_nSelection;
    if (row < 0 || row >= regions->m_sCount || row >= S::kPositionRows) return 1;
    const int id = s.m_sPositionRowIds[w][row];
    // The first record of the region supplies the caption, as all its records carry the same
    // sHigh.
    for (int k = 0; k < kPositionCount; ++k) {
        if (ids.pTable[k].sHigh != id) continue;
        char name[sizeof(PositionRecord::szFirstName) + 1];
        NameOf(ids.pTable[k], name);
        field_ui::SetText(s.ControlById(ids.nCaption), name);
        break;
    }
    (s.*ids.pRefresh)();
    return 1;
}

// A list window closes and its chosen row's value is read; null when no row is chosen.
SListBoxItem* TakeListChoice(S& s, SControl* pWindow, SControl* pList, int nNoneText) {
    // The window closes and the focus goes even when no row is chosen; the caller then gets null
    // after the notice and must send nothing.
    field_ui::Hide(pWindow);
    control_events::ClearFocus(s);
    auto* list = dynamic_cast<SListBox*>(pList);
    SListBoxItem* row =
        list != nullptr && list->m_nSelection >= 0 ? list->GetItem(list->m_nSelection) : nullptr;
    if (row == nullptr) s.ShowNoticeText(nNoneText);
    return row;
}

// A null row, or one that is not an SListBoxCountItem, reads as 0.
int RowValue(SListBoxItem* pRow) {
    const auto* counted = dynamic_cast<SListBoxCountItem*>(pRow);
    return counted != nullptr ? counted->m_nCount : 0;
}

// The item-use request 0x301D with a choice; the time becomes the last item-use time.
void SendItemUseChoice(JFieldSceneAB& scene, int nBagSlot, int nChoice) {
    SendUseItem(kUseFromBag, nBagSlot, nChoice);
    scene.m_dwItemUseTime = GameTime();
}

}  // namespace

int JFieldSceneAB::FillBattlePositionList(int nRegion) {
    return FillRegions(*this, kBattle, nRegion);
}

int JFieldSceneAB::FillStartPositionList(int nRegion) {
    return FillRegions(*this, kStart, nRegion);
}

int JFieldSceneAB::OpenBattlePositionList() {
    return OpenPositions(*this, kBattle);
}

int JFieldSceneAB::OpenStartPositionList() {
    return OpenPositions(*this, kStart);
}

int JFieldSceneAB::OnBattlePositionList(int nControlId, int) {
    return OnPositionList(*this, kBattle, nControlId);
}

int JFieldSceneAB::OnStartPositionList(int nControlId, int) {
    return OnPositionList(*this, kStart, nControlId);
}

int JFieldSceneAB::UseBattlePosition() {
    return UsePosition(*this, kBattle);
}

int JFieldSceneAB::UseStartPosition() {
    return UsePosition(*this, kStart);
}

void JFieldSceneAB::UseListChoiceA() {
    SListBoxItem* row = TakeListChoice(*this, m_pWnd25857, m_pControl25859, 2051);
    if (row == nullptr) return;
    SendItemUseChoice(*this, m_nItemUseSlot, RowValue(row) - kListChoiceOffset);
}

void JFieldSceneAB::UseListChoiceB() {
    SListBoxItem* row = TakeListChoice(*this, m_pWnd29632, m_pControl29634, 2344);
    if (row == nullptr) return;
    const CharacterRecord& record = OwnRecord();
    for (int slot = 0; slot < kBagSlots; ++slot) {
        const ItemRecord* item = game_tables::FindItem(record.Bag[slot].wItemId);
        if (item != nullptr && item->sKind == kChoiceItemKind) {
            SendItemUseChoice(*this, m_nItemUseSlot, RowValue(row));
            return;
        }
    }
    ShowNoticeText(2347);
}
