// The eight option-change panels. A material used from the bag opens its panel; the player drags
// the item to change onto the panel's grid, which shows its three options with a mark on each high
// one; the start runs a 3000 ms bar with the working sound, after which the request goes out (the
// progress bar's update sends it). Panels come in pairs per item category: the first of a pair
// changes all three options, the second the one picked in its list.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "data/character_record.h"
#include "data/inventory.h"
#include "data/item_record.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_tables.h"
#include "field/core/field_scene_ab.h"
#include "field/items/item_windows.h"
#include "field/ui/interface_binding.h"
#include "ui/item_rows.h"
#include "ui/scontrol_container.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_panel.h"
#include "ui/spanel.h"

namespace {

using S = JFieldSceneAB;
using namespace item_windows;
using field_ui::Hide;
using field_ui::SetText;

constexpr uint32_t kLabelColour = 0xFFFF9090;
constexpr uint32_t kEmptyRowColour = 0xFFB0B0B0;
constexpr uint32_t kRowTextColour = 0xFFBFFFBF;
constexpr int kWorkIconContainer = 18;
constexpr int kWorkingSound = 53;
constexpr int kActionMs = 3000;
constexpr int kBagWindow = 29585;
// The option names lie in two tables of fixed-width fields: 96 bytes per option id in
// g_RandomOptionStr2 and 128 bytes per row in g_RandomOptionStr. The row number also selects a
// block of 48 in g_RandomOption, whose entry 2 is the threshold of a high option.
constexpr int kOptionNameBytes = 96;
constexpr int kRowNameBytes = 128;
constexpr int kRowBytes = 48;
constexpr int kRowCount = 170;
constexpr int kThresholdAt = 2;

// The values index the scene's per-pair arrays of controls, high flags and labels, so their order
// must match those arrays.
enum Category { kGeneral = 0, kOptionKinds = 1, kKind9 = 2, kKind8 = 3 };

// One row describes a panel, so that the methods below serve all eight. Form A and form B panels
// of one category share the item rules but have their own controls and high flags.
struct PanelDef {
    // True for the panels that change all three options; false for those with a list, where one
    // row must be picked. It also decides the material kind, 727 or 728.
    bool bFormA;
    int nKind;      // the request kind and the material's sub-value
    int nCategory;  // the pair: general, kinds 19-23, kind 9, kind 8
    int nAction;    // the timed action type
};
// By panel number 1..8.
constexpr PanelDef kPanels[9] = {{},
                                 {true, 17, kGeneral, 26525},
                                 {true, 21, kKind9, 26955},
                                 {true, 19, kOptionKinds, 26906},
                                 {false, 18, kGeneral, 26544},
                                 {false, 22, kKind9, 26974},
                                 {false, 20, kOptionKinds, 26925},
                                 {false, 26, kKind8, 29581},
                                 {true, 25, kKind8, 29562}};

// Panel numbers start at 1; entry 0 of the panel tables is only a filler that keeps the number
// usable as an index.
bool ValidPanel(int nPanel) {
    return nPanel >= 1 && nPanel <= 8;
}

SControl* PanelWindow(S& s, int nPanel) {
    // The array is filled anew on each call, so it follows the scene's current window pointers.
    SControl* const panels[9] = {nullptr,
                                 s.m_pOptionChangePanel1,
                                 s.m_pOptionChangePanel2,
                                 s.m_pOptionChangePanel3,
                                 s.m_pOptionChangePanel4,
                                 s.m_pOptionChangePanel5,
                                 s.m_pOptionChangePanel6,
                                 s.m_pOptionChangePanel7,
                                 s.m_pOptionChangePanel8};
    return ValidPanel(nPanel) ? panels[nPanel] : nullptr;
}

bool PanelShown(S& s, int nPanel) {
    return field_ui::Shown(PanelWindow(s, nPanel));
}

S::OptionChangeFirstControls& FirstOf(S& s, const PanelDef& d) {
    return s.m_OptionChangeFirst[d.nCategory];
}
S::OptionChangeSecondControls& SecondOf(S& s, const PanelDef& d) {
    return s.m_OptionChangeSecond[d.nCategory];
}
SGridBox* GridOf(S& s, const PanelDef& d) {
    return d.bFormA ? FirstOf(s, d).pGrid : SecondOf(s, d).pGrid;
}
// Form A has a single hidden control, form B two. The first one of form B is the counterpart shown
// once an item lies in the panel; the second is handled separately.
SControl* SpinnerOf(S& s, const PanelDef& d) {
    return d.bFormA ? FirstOf(s, d).pHidden : SecondOf(s, d).pHidden[0];
}
SControl* const* CaptionsOf(S& s, const PanelDef& d) {
    return d.bFormA ? FirstOf(s, d).pCaptions : SecondOf(s, d).pCaptions;
}

void Notice(S& s, int nText) {
    s.ShowNoticeText(nText);
}

void StopWorkingSound() {
    if (g_pFModManager != nullptr) g_pFModManager->StopSound(kWorkingSound);
}

// A name that fills its whole field has no terminator, so the length is bounded by the field.
// Making strings of both also lets names from fields of different widths be compared.
std::string Bounded(const void* pText, size_t nBytes) {
    const auto* text = static_cast<const char*>(pText);
    return std::string(text, strnlen(text, nBytes));
}

// An option of an item in the category's byte positions: the kind-9 panels keep their id bytes
// at 8, 10, 12 with the values at 14, 15, 16 (the result handler reads them the same way).
struct Option {
    int nId;
    int nValue;
};
Option OptionOf(const ItemInstance& item, int nCategory, int i) {
    // For the second option (i = 1) the kind-9 layout reads the id at byte 10 and the value at 15,
    // while the other categories read 9 and 12.
    if (nCategory == kKind9) return {ByteAt(item, 8 + 2 * i), ByteAt(item, 14 + i)};
    return {ByteAt(item, 8 + i), ByteAt(item, 11 + i)};
}

// The rows of the random-option table compared for an item, false when its kind or class does not
// belong to the category.
bool RowsFor(const ItemRecord& r, int nCategory, int* pFirst, int* pLast) {
    const int c = r.nSlotMask;
    // Sets both bounds and returns true, so each case can be a single return. On a false result
    // the bounds keep the caller's values.
    const auto rows = [&](int a, int b) {
        *pFirst = a;
        *pLast = b;
        return true;
    };
    switch (nCategory) {
        case kGeneral:
            // Mask 64 lies inside the 4 to 128 range of the next test, so it must be tested first
            // to get its own rows.
            if (c == 64) return rows(1, 31);
            if (c >= 4 && c <= 128) return rows(33, 61);
            if (c == 256) return rows(138, 165);
            if (c >= 2048 && c <= 16384) return rows(66, 95);
            return false;
        case kOptionKinds:
            // Both the kind and the slot mask must fit; the accepted masks are the single bits 2
            // to 32.
            if (r.sKind < 19 || r.sKind > 23) return false;
            if (c != 2 && c != 4 && c != 8 && c != 16 && c != 32) return false;
            return rows(97, 112);
        case kKind9:
            return r.sKind == 9 && rows(114, 136);
        default:
            return r.sKind == 8 && rows(138, 165);
    }
}

// Option i's high mark control (form A: high mark i, form B: row mark i).
SControl* HighMark(S& s, const PanelDef& d, int i) {
    return d.bFormA ? FirstOf(s, d).pGroups[2][i] : SecondOf(s, d).pRowControls[i];
}

// The three option texts and high marks of an item; the pair's high flags set for each high
// option. False (notice 2161 shown) for an item the category does not take.
bool ComputeOptions(S& s, const PanelDef& d, const ItemInstance& item, char (&szTexts)[3][256]) {
    const ItemRecord* r = RecordOf(item);
    // The preset bounds form an empty range, so no row would be compared if they were left unset.
    int first = 0, last = -1;
    if (r == nullptr || !RowsFor(*r, d.nCategory, &first, &last)) {
        Notice(s, 2161);
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        const Option option = OptionOf(item, d.nCategory, i);
        // The text is written before the table lookup, so an option that matches no row still
        // shows its description, only without a fresh high mark.
        OptionDescText(option.nId, option.nValue, szTexts[i], sizeof(szTexts[i]));
        // An id outside the name table, or one without a name, names no row.
        if (option.nId < 0 || option.nId * kOptionNameBytes >= static_cast<int>(sizeof(g_RandomOptionStr2)))
            continue;
        const std::string name =
            Bounded(g_RandomOptionStr2 + option.nId * kOptionNameBytes, kOptionNameBytes);
        if (name.empty()) continue;
        // The category's range limits the search, so a name is measured only against thresholds
        // meant for this sort of item. The second condition keeps the index inside the table.
        for (int row = first; row <= last && row < kRowCount; ++row) {
            if (name != Bounded(g_RandomOptionStr + row * kRowNameBytes, kRowNameBytes)) continue;
            // The threshold itself counts as high: at a threshold of 20, a value of 20 is marked
            // and 19 is not.
            const bool high = option.nValue >= g_RandomOption[row * kRowBytes + kThresholdAt];
            // The loop does not stop at a match. Should a name occur twice in the range, the last
            // row decides the mark, while a flag set by an earlier row stays set.
            field_ui::Show(HighMark(s, d, i), high ? 1 : 0);
            if (!high) continue;
            // Form A keeps one flag for the whole panel, since all options change together; form B
            // keeps one per row. Flags are only set here, so callers must run ClearHighFlags
            // first.
            if (d.bFormA)
                s.m_byOptionChangeHigh[d.nCategory] = 1;
            else
                s.m_nOptionChangeRowHigh[d.nCategory][i] = 1;
        }
    }
    return true;
}

void ClearHighFlags(S& s, const PanelDef& d) {
    if (d.bFormA)
        s.m_byOptionChangeHigh[d.nCategory] = 0;
    else
        for (int32_t& flag : s.m_nOptionChangeRowHigh[d.nCategory]) flag = 0;
}

void RowLabel(int nRow, char* szOut, size_t nSize) {
    // Rows 0, 1 and 2 take strings 2156, 2157 and 2158, each followed by string 2151.
    std::snprintf(szOut, nSize, "%s %s", StrDef(2156 + nRow), StrDef(2151));
}

void SetRowText(SListBox* pList, int nRow, const char* szText, uint32_t dwColour) {
    if (pList == nullptr) return;
    // A row that does not exist is skipped, not created; the three rows come from opening the
    // panel.
    if (SListBoxItem* row = pList->GetItem(nRow)) {
        SetText(row, szText);
        field_ui::SetColour(row, dwColour);
    }
}

// Gives the picked row as 0 to 2, or -1 when there is no list or the selection lies outside the
// three options.
int SelectedRow(S& s, const PanelDef& d) {
    const SListBox* list = SecondOf(s, d).pList;
    if (list == nullptr || list->m_nSelection < 0 || list->m_nSelection > 2) return -1;
    return list->m_nSelection;
}

bool MaterialPresent(S& s, const PanelDef& d) {
    const int kind = d.bFormA ? 727 : 728;
    // The general pair accepts any bag item of the material kind. The other pairs also need the
    // sub-value of the panel: panel 2 looks for kind 727 with sub-value 21.
    if (d.nCategory == kGeneral) return BASE_CountInvenItemsOfKind(&s.OwnRecord(), kind) >= 1;
    return s.FindInventorySlotByKind(kind, d.nKind) >= 0;
}

}  // namespace

// ---- opening ----

int JFieldSceneAB::OpenOptionChangePanel(int nPanel) {
    // Returns 1 once the panel is open and 0 when it stays closed, be it for a bad number, another
    // open panel or a missing window.
    if (!ValidPanel(nPanel)) return 0;
    const PanelDef& d = kPanels[nPanel];
    // The item has to be dragged from the bag, so the bag is brought up first, found by its
    // control id when the scene has no pointer to it.
    SControl* bag = m_pInventoryWnd != nullptr ? m_pInventoryWnd : ControlById(kBagWindow);
    if (bag != nullptr && bag->m_bVisible == 0) bag->Show(1);
    // Panels 1, 4, 7 and 8 look for any other open panel; 2, 3, 5 and 6 look only at panels 1 to
    // 6.
    const int tested = nPanel == 1 || nPanel == 4 || nPanel == 7 || nPanel == 8 ? 8 : 6;
    for (int other = 1; other <= tested; ++other) {
        // The panels share one work item copy, one work slot and one marked bag slot, so an open
        // panel found here refuses the new one.
        if (other != nPanel && PanelShown(*this, other)) {
            Notice(*this, 1971);
            return 0;
        }
    }
    SControl* window = PanelWindow(*this, nPanel);
    if (window == nullptr) return 0;
    const DWORD now = GameTime();
    // The array counts from 0, the panels from 1. Only the general pair, panels 1 and 4, also
    // starts a hint time.
    m_dwOptionChangeOpenTime[nPanel - 1] = now;
    if (nPanel == 1) m_dwHintTime1 = now;
    if (nPanel == 4) m_dwHintTime2 = now;
    window->Show(1);
    // Modal only once an item lies in it: the bag must take the drag first.
    window->m_bModal = 0;
    DropHeldIcon();
    field_ui::ClearGrid(GridOf(*this, d));
    if (d.bFormA) {
        OptionChangeFirstControls& c = FirstOf(*this, d);
        // Group 0 holds the option texts, group 1 their labels and group 2 the high marks; group 3
        // is only hidden in these methods.
        for (int i = 0; i < 3; ++i) {
            SetText(c.pGroups[0][i], "");
            SetText(c.pGroups[1][i], "");
            field_ui::SetColour(c.pGroups[1][i], kLabelColour);
            Hide(c.pGroups[2][i]);
            Hide(c.pGroups[3][i]);
        }
    } else {
        OptionChangeSecondControls& c = SecondOf(*this, d);
        if (c.pList != nullptr) {
            c.pList->Clear();
            // StartOptionChange disables the list while the bar runs, so it has to be enabled
            // again for the next use.
            c.pList->Enable(1);
        }
        for (int row = 0; row < 3; ++row) {
            SetText(c.pText, "");
            field_ui::SetColour(c.pText, kLabelColour);
            Hide(c.pRowControls[row]);
            Hide(c.pHidden[1]);
            if (c.pList != nullptr) {
                // Three blank rows are added now because placing an item only rewrites rows by
                // index and never adds any.
                auto* item = new SListBoxItem("", kEmptyRowColour, 0, 0, 200, 16, 0, 0, 0, 0);
                c.pList->AddItem(item);
            }
            // The labels are kept in the scene, since SelectOptionChangeRow copies the chosen one
            // into the text control later.
            RowLabel(row, m_szOptionChangeLabels[d.nCategory][row], sizeof(m_szOptionChangeLabels[0][0]));
        }
        if (c.pList != nullptr) c.pList->m_bShowSelection = 1;
    }
    // No item has been placed yet; PlaceOptionChangeItem sets the slot that StartOptionChange
    // reads.
    m_nWorkItemSlot = -1;
    return 1;
}

// The eight openers take no argument: each fixes its panel number and passes on the 0 or 1 of
// OpenOptionChangePanel.
int JFieldSceneAB::OpenOptionChangePanel1() {
    return OpenOptionChangePanel(1);
}
int JFieldSceneAB::OpenOptionChangePanel2() {
    return OpenOptionChangePanel(2);
}
int JFieldSceneAB::OpenOptionChangePanel3() {
    return OpenOptionChangePanel(3);
}
int JFieldSceneAB::OpenOptionChangePanel4() {
    return OpenOptionChangePanel(4);
}
int JFieldSceneAB::OpenOptionChangePanel5() {
    return OpenOptionChangePanel(5);
}
int JFieldSceneAB::OpenOptionChangePanel6() {
    return OpenOptionChangePanel(6);
}
int JFieldSceneAB::OpenOptionChangePanel7() {
    return OpenOptionChangePanel(7);
}
int JFieldSceneAB::OpenOptionChangePanel8() {
    return OpenOptionChangePanel(8);
}

// ---- placing ----

void JFieldSceneAB::PlaceOptionChangeItem(int nPanel) {
    if (!ValidPanel(nPanel)) return;
    const PanelDef& d = kPanels[nPanel];
    // The item is known only through the drag, so its slot must be read before DropHeldIcon ends
    // the drag.
    const int slot = DraggedBagSlot(*this);
    if (slot < 0) {
        Notice(*this, 2171);
        DropHeldIcon();
        return;
    }
    const ItemInstance& item = OwnRecord().Bag[slot];
    const ItemRecord* r = RecordOf(item);
    if (r == nullptr) {
        // An empty slot: the second form goes on to refuse it below (the kind-8 panel for its
        // kind, the others for the missing third option); panels 2 and 8 keep the drag.
        if (d.bFormA) {
            if (nPanel == 1 || nPanel == 3) DropHeldIcon();
            return;
        }
        Notice(*this, d.nCategory == kKind8 ? 2161 : 2162);
        DropHeldIcon();
        return;
    }
    // Each refusal shows its notice and lets go of the dragged icon; the panel's earlier contents
    // stay as they are.
    const auto refuse = [&](int nText) {
        Notice(*this, nText);
        DropHeldIcon();
    };
    if (d.nCategory == kKind8 && r->sKind != 8) return refuse(2161);
    if (r->byOptionLock == 1) return refuse(2161);
    // All three options must be present, and the third stands for the set. Kind 9 stores its id in
    // two bytes, low byte first: 0 in byte 12 and 1 in byte 13 make 256, which counts as present.
    const bool third =
        d.nCategory == kKind9 ? (ByteAt(item, 12) | (ByteAt(item, 13) << 8)) > 0 : item.byOptionId[2] != 0;
    if (!third) return refuse(2162);
    SGridBox* grid = GridOf(*this, d);
    const int action = grid != nullptr ? grid->m_nLastAction : 0;
    // A right press on the grid just ends the drag. It is tested before the kind check below, so
    // that check gives no notice for it.
    if (action == kGridRightDown) {
        DropHeldIcon();
        return;
    }
    // Kinds 8, 9 and 19 to 23 have panel pairs of their own, so the general pair turns them away.
    if (d.nCategory == kGeneral && (r->sKind == 8 || r->sKind == 9 || (r->sKind >= 19 && r->sKind <= 23)))
        return refuse(2161);
    // Only the release of the left button places the item; other actions end the drag and change
    // nothing in the panel.
    if (action != kGridLeftUp) {
        DropHeldIcon();
        return;
    }
    if (d.bFormA) {
        OptionChangeFirstControls& c = FirstOf(*this, d);
        // Marks of the item placed before are hidden first, because ComputeOptions touches a mark
        // only when the option's name matches a table row.
        for (int i = 0; i < 3; ++i) {
            Hide(c.pGroups[2][i]);
            Hide(c.pGroups[3][i]);
        }
    } else {
        OptionChangeSecondControls& c = SecondOf(*this, d);
        for (int row = 0; row < 3; ++row) {
            SetRowText(c.pList, row, "", kRowTextColour);
            Hide(c.pHidden[1]);
        }
    }
    // The panel works on its own copy, which keeps what the grid shows independent of later
    // changes to the bag slot.
    m_ItemWorkCopy = item;
    ClearHighFlags(*this, d);
    char texts[3][256];
    // An item outside the category ends here with its notice already shown, before the slot is
    // recorded or marked in the bag.
    if (!ComputeOptions(*this, d, item, texts)) return;
    for (int i = 0; i < 3; ++i) {
        if (d.bFormA) {
            OptionChangeFirstControls& c = FirstOf(*this, d);
            SetText(c.pGroups[0][i], texts[i]);
            char label[256];
            RowLabel(i, label, sizeof(label));
            SetText(c.pGroups[1][i], label);
            field_ui::SetColour(c.pGroups[1][i], kLabelColour);
        } else {
            SetRowText(SecondOf(*this, d).pList, i, texts[i], kRowTextColour);
        }
    }
    SControl* window = PanelWindow(*this, nPanel);
    // Panels 2, 5, 7 and 8 drop their modal state again at once.
    if (window != nullptr)
        window->m_bModal = nPanel == 1 || nPanel == 3 || nPanel == 4 || nPanel == 6 ? 1 : 0;
    field_ui::Show(SpinnerOf(*this, d), 1);
    // The icon is pointed at the scene's copy, which outlives this call, and not at a bag slot
    // whose contents may change.
    if (SListBoxIconItem* icon = ShowInGrid(grid, m_ItemWorkCopy, kWorkIconContainer))
        icon->m_pItem = &m_ItemWorkCopy;
    // The old mark goes before the new one is set, so one slot at most is marked. When the same
    // slot is placed again, it ends up marked.
    if (m_nOptionChangeMarkedSlot >= 0) RefreshInventorySlot(m_nOptionChangeMarkedSlot, kMarkNone);
    // The work slot tells StartOptionChange which item to change; the marked slot remembers which
    // bag cell must be cleared later.
    m_nWorkItemSlot = slot;
    m_nOptionChangeMarkedSlot = slot;
    RefreshInventorySlot(slot, kMarkCyan);
    DropHeldIcon();
}

// ---- choosing a row, starting ----

void JFieldSceneAB::SelectOptionChangeRow(int nPanel) {
    // Form A panels have no list to pick from, so the call does nothing for them.
    if (!ValidPanel(nPanel) || kPanels[nPanel].bFormA) return;
    const PanelDef& d = kPanels[nPanel];
    const int row = SelectedRow(*this, d);
    if (row < 0) return;
    SControl* label = SecondOf(*this, d).pText;
    SetText(label, m_szOptionChangeLabels[d.nCategory][row]);
    field_ui::SetColour(label, kLabelColour);
}

// Gives -1 for a form A panel, a bad panel number or no picked row, so a caller can tell these
// from rows 0 to 2.
int JFieldSceneAB::OptionChangeSelection(int nPanel) {
    if (!ValidPanel(nPanel) || kPanels[nPanel].bFormA) return -1;
    return SelectedRow(*this, kPanels[nPanel]);
}

// Tells whether a high option would be lost. With only the second option high, panel 1 gives 1
// whatever nOption is, because it changes all three, while panel 4 gives 1 only for nOption 1.
int JFieldSceneAB::OptionChangeNeedsConfirm(int nPanel, int nOption) {
    if (!ValidPanel(nPanel)) return 0;
    const PanelDef& d = kPanels[nPanel];
    if (d.bFormA) return m_byOptionChangeHigh[d.nCategory] != 0 ? 1 : 0;
    if (nOption < 0 || nOption > 2) return 0;
    return m_nOptionChangeRowHigh[d.nCategory][nOption] != 0 ? 1 : 0;
}

// Checks everything again before the bar starts, since the bag may have changed after the item was
// placed. Each refusal leaves before the timed action is set, so no bar or sound begins.
void JFieldSceneAB::StartOptionChange(int nPanel) {
    if (!ValidPanel(nPanel)) return;
    const PanelDef& d = kPanels[nPanel];
    if (!d.bFormA) {
        Hide(SecondOf(*this, d).pHidden[1]);
        if (SelectedRow(*this, d) < 0) {
            Notice(*this, 2168);
            return;
        }
    }
    // Reads the bag slot as it is now, not the work copy, so an item that has gone or been
    // replaced is noticed.
    const ItemInstance* item = BagItem(*this, m_nWorkItemSlot);
    const ItemRecord* r = item != nullptr ? RecordOf(*item) : nullptr;
    if (r == nullptr) {
        Notice(*this, 2164);
        return;
    }
    if (r->byOptionLock == 1) {
        Notice(*this, 2161);
        return;
    }
    if (!MaterialPresent(*this, d)) {
        Notice(*this, 2163);
        return;
    }
    // The flags are rebuilt from the current item by ComputeOptions below; without clearing, a
    // flag of the older state would remain.
    ClearHighFlags(*this, d);
    if (d.nCategory == kGeneral && (r->sKind == 9 || (r->sKind >= 19 && r->sKind <= 23))) {
        Notice(*this, 2161);
        return;
    }
    char texts[3][256];
    if (!ComputeOptions(*this, d, *item, texts)) return;
    for (int i = 0; i < 3; ++i) {
        if (d.bFormA)
            SetText(FirstOf(*this, d).pGroups[0][i], texts[i]);
        else
            SetRowText(SecondOf(*this, d).pList, i, texts[i], kRowTextColour);
    }
    char name[kStrDefLength];
    ItemName(item->wItemId, name, sizeof(name));
    SetText(m_pProgressControls[0], StrDef(287));
    SetText(m_pProgressControls[1], name);
    SetText(m_pProgressControls[2], "");
    SetText(m_pProgressControls[3], "");
    // The type identifies the panel to whatever handles the end of the bar, as each panel has its
    // own value. Together with the start time and length it describes the running action.
    m_nTimedActionType = d.nAction;
    m_dwTimedActionStart = GameTime();
    m_nTimedActionLength = kActionMs;
    field_ui::Show(m_pProgressWnd, 1);
    // The list is locked so that the picked row cannot change during the 3000 ms before the
    // request goes out.
    if (!d.bFormA && SecondOf(*this, d).pList != nullptr) SecondOf(*this, d).pList->Enable(0);
    if (g_pFModManager != nullptr)
        g_pFModManager->PlaySound(kWorkingSound, 1, kFlatSoundCoordinate, kFlatSoundCoordinate,
                                  kFlatSoundCoordinate);
}

// ---- closing ----

void JFieldSceneAB::CloseOptionChangePanel(int nPanel) {
    // Works without asking whether the panel is open: a missing window is skipped, and the shared
    // state is reset all the same.
    if (!ValidPanel(nPanel)) return;
    const PanelDef& d = kPanels[nPanel];
    if (SControl* window = PanelWindow(*this, nPanel)) {
        window->Show(0);
        // The modal state was set when an item was placed, for some panels, and must not outlast
        // the window.
        window->m_bModal = 0;
    }
    DropHeldIcon();
    field_ui::ClearGrid(GridOf(*this, d));
    Hide(SpinnerOf(*this, d));
    if (d.bFormA) {
        OptionChangeFirstControls& c = FirstOf(*this, d);
        for (int i = 0; i < 3; ++i) {
            SetText(c.pGroups[1][i], "");
            field_ui::SetColour(c.pGroups[1][i], kLabelColour);
            SetText(c.pGroups[0][i], "");
            Hide(c.pGroups[2][i]);
            Hide(c.pGroups[3][i]);
        }
    } else {
        OptionChangeSecondControls& c = SecondOf(*this, d);
        for (int row = 0; row < 3; ++row) {
            SetText(c.pText, "");
            field_ui::SetColour(c.pText, kLabelColour);
            Hide(c.pRowControls[row]);
            Hide(c.pHidden[1]);
        }
        if (c.pList != nullptr) {
            // The rows are removed and not replaced; the next opening adds three blank ones.
            c.pList->Clear();
            c.pList->m_bShowSelection = 0;
        }
    }
    SControl* const* captions = CaptionsOf(*this, d);
    // Both forms have the same two captions, which go back to strings 2134 and 2135 for the next
    // opening.
    SetText(captions[0], StrDef(2134));
    SetText(captions[1], StrDef(2135));
    Notice(*this, 2159);
    // The panel can be closed while the bar still runs, so the sound started with it is stopped
    // here.
    StopWorkingSound();
    m_nWorkItemSlot = -1;
    // The mark must be cleared while the slot number is still known; after the reset below it
    // would stay in the bag.
    if (m_nOptionChangeMarkedSlot >= 0) RefreshInventorySlot(m_nOptionChangeMarkedSlot, kMarkNone);
    m_nOptionChangeMarkedSlot = -1;
}
