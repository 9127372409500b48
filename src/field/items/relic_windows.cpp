// The relic windows: the relic list of window 17969 (five relic rows of the page shown, with each
// row's progress, caption and two buttons), the panel 17999 listing what a relic needs against the
// bag, and the relic material window 18022 (the 50 slots of the
// shared relic material storage, the state of the relic in work and its price).
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "data/inventory.h"
#include "data/object_manager_state.h"
#include "data/relic_records.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/trade_entries.h"
#include "field/core/field_scene_b.h"
#include "field/messages/item_cells.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "ui/item_rows.h"
#include "ui/sbutton.h"
#include "ui/sgrid_box.h"
#include "ui/skill_rows.h"
#include "ui/slist_box.h"

namespace {

using S = JFieldSceneAB;

constexpr int kRowsPerPage = 5;
constexpr int kRowBytes = 28;
// A page takes 5 x 28 = 140 bytes; the division drops an incomplete page at the end, so RelicRow
// cannot reach past the data.
constexpr int kPages = static_cast<int>(sizeof(S::m_RelicData)) / (kRowsPerPage * kRowBytes);
constexpr int kRowCaption = 2;
constexpr int kRowButtons[2] = {0, 1};
constexpr int kIncompleteText = 1030;
constexpr int kCompleteText = 1061;
constexpr int kStoreSlots = 50;
constexpr int kStoreColumns = 10;
constexpr int kMaterialGrid = 18031;
constexpr int kStateImage = 18025;
constexpr int kStateText = 18026;
constexpr int kPriceText = 18028;
constexpr int kCountText = 18029;
constexpr int kNoStateText = 1074;
constexpr int kNoPriceText = 1073;

// The row shown at place nRow of the page, null for a page outside the data.
RelicSlotEntry* RelicRow(S& s, int nRow) {
    // Without an object manager the page becomes -1, which the range test below turns into null.
    const int page = g_pObjectManager != nullptr ? g_pObjectManager->m_nRelicIndex : -1;
    if (page < 0 || page >= kPages || nRow < 0 || nRow >= kRowsPerPage) return nullptr;
    // Page 2, row 3 is entry 13 at byte 364. The pointer leads into the scene's own data, so it
    // shows later changes and must not be freed.
    return reinterpret_cast<RelicSlotEntry*>(s.m_RelicData + (page * kRowsPerPage + nRow) * kRowBytes);
}

// The sum over the relic's materials of what the storage holds of each, up to its count.
int Progress(S& s, int nRelicId) {
    // The relic id is first turned into a table row and that into its material list; an id without
    // one counts as no progress.
    const RelicUpgradeRow* row = game_tables::FindRelicUpgradeRow(game_tables::FindRuRowById(nRelicId));
    if (row == nullptr) return 0;
    int progress = 0;
    for (int k = 0; k < kRelicMaterialCount; ++k) {
        if (row->sMaterial[k] == 0) continue;
        // Each material is capped at its needed count, so a surplus of one cannot stand in for
        // another. Needing 10 and 5 while holding 12 and 3 gives 10 + 3 = 13. The lower bound
        // keeps a negative count from reducing the sum.
        progress += std::max(0, std::min<int>(row->sCount[k], s.CountRelicItem(row->sMaterial[k])));
    }
    return progress;
}

// SButton has its own enabling call, so it is tried before the general one for other controls.
// Enabling a null control does nothing.
void SetEnabled(SControl* pButton, bool bEnabled) {
    if (!bEnabled) {
        field_ui::Disable(pButton);
    } else if (auto* button = dynamic_cast<SButton*>(pButton)) {
        button->SetEnabled(1, 0);
    } else if (pButton != nullptr) {
        pButton->Enable(1);
    }
}

}  // namespace

// Rebuilds the five rows of the current page. Buttons and captions are refreshed for each place
// even if the list is missing or the place has no data, so controls of an earlier page do not keep
// their old state.
void JFieldSceneAB::RefreshRelicList() {
    SListBox* list = m_pRelicLists[2];
    if (list != nullptr) list->Clear();
    const int page = g_pObjectManager != nullptr ? g_pObjectManager->m_nRelicIndex : 0;
    for (int k = 0; k < kRowsPerPage; ++k) {
        RefreshRelicRowButtons(k);
        RelicSlotEntry* row = RelicRow(*this, k);
        if (row == nullptr || list == nullptr) continue;
        // The item is given the pointer to the row itself and a progress number worked out now, so
        // a change in the storage needs another refresh to show.
        auto* item = new SListBoxReliqueItem(row, page, Progress(*this, row->sItemId), 0, 0);
        list->AddItem(item);
    }
    m_bRelicWindowRefreshed = 1;
}

// Each row shows either a caption with both buttons off, or no caption with the buttons set by its
// state. An empty or unknown relic takes the second way with both buttons off.
void JFieldSceneAB::RefreshRelicRowButtons(int nRow) {
    if (nRow < 0 || nRow >= kRowsPerPage) return;
    SControl** controls = m_pRelicRows[nRow];
    SControl* caption = controls[kRowCaption];
    const RelicSlotEntry* row = RelicRow(*this, nRow);
    const bool known = row != nullptr && game_tables::FindRuRowById(row->sItemId) >= 0;
    const int state = known ? CheckRelicRequirement(row->sItemId, row->nStoredValue, 0, 0, 0, 0) : 0;
    const bool completed = known && row->bActive != 0;
    // The caption case covers a known relic that is not active, or is active with state 2; state 1
    // is left out of both. The text is 1061 for the active one and 1030 for the other, and it
    // appears only while the relic feature is on.
    if (known && state != 1 && (!completed || state == 2)) {
        field_ui::SetText(caption, StrDef(completed ? kCompleteText : kIncompleteText));
        field_ui::Show(caption, m_bRelicFeature != 0 ? 1 : 0);
        for (int b : kRowButtons) SetEnabled(controls[b], false);
        return;
    }
    field_ui::Hide(caption);
    // State 2 has already returned for active rows. What remains: an active relic in state 0 gets
    // both buttons, state 3 the first alone, and state 1 neither.
    const bool open = known && state != 1 && completed;
    SetEnabled(controls[kRowButtons[0]], open);
    SetEnabled(controls[kRowButtons[1]], open && state != 3);
}

void JFieldSceneB::RefreshRelicMaterials() {
    int stored = 0;
    auto* grid = dynamic_cast<SGridBox*>(ControlById(kMaterialGrid));
    if (grid != nullptr) grid->Clear();
    if (g_pObjectManager != nullptr) {
        for (int slot = 0; slot < kStoreSlots; ++slot) {
            if (!item_cells::IsItem(g_pObjectManager->m_RelicStore[slot].wItemId)) continue;
            ++stored;
            if (SListBoxIconItem* icon =
                    item_cells::PutItemCell(grid, slot % kStoreColumns, slot / kStoreColumns,
                                            g_pObjectManager->m_RelicStore, slot, kContainerCountAll))
                icon->m_pItem = &g_pObjectManager->m_RelicStore[slot];
        }
    }
    SControl* image = ControlById(kStateImage);
    SControl* text = ControlById(kStateText);
    if (m_nRelicState >= 1 && m_nRelicState <= 5) {
        field_ui::SetFrame(image, m_nRelicState - 1);
        field_ui::Show(image, 1);
        if (m_szRelicName[0] != '\0') {
            field_ui::SetText(text, m_szRelicName);
            field_ui::Place(text, 97, 35);
        }
    } else {
        field_ui::SetText(text, StrDef(kNoStateText));
        field_ui::Place(text, 65, 34);
        field_ui::Hide(image);
    }
    if (m_bRelicPriceSet[0] != 0 || m_bRelicPriceSet[1] != 0) {
        char digits[32];
        char grouped[48];
        FormatInt64(digits, sizeof(digits), m_llRelicPrice);
        FormatThousands(digits, grouped, sizeof(grouped));
        field_ui::SetText(ControlById(kPriceText), grouped);
    } else {
        field_ui::SetText(ControlById(kPriceText), StrDef(kNoPriceText));
    }
    char count[32];
    std::snprintf(count, sizeof(count), "%d/%d", stored, kStoreSlots);
    field_ui::SetText(ControlById(kCountText), count);
    m_bRelicWindowRefreshed = 1;
}

// Control 18012 is place 0, so 18014 asks for the third row of the page. A place without a known
// relic still opens the panel, with an empty list.
int JFieldSceneAB::ShowRelicMaterials(int nControlId) {
    constexpr int kFirstButton = 18012;
    const int place = nControlId - kFirstButton;
    m_wRelicWnd17999Value = static_cast<int16_t>(place);
    SListBox* list = m_pRelicWnd17999List;
    if (list != nullptr) list->Clear();
    const RelicSlotEntry* entry = RelicRow(*this, place);
    const RelicUpgradeRow* row =
        entry != nullptr ? game_tables::FindRelicUpgradeRow(game_tables::FindRuRowById(entry->sItemId))
                         : nullptr;
    if (row != nullptr && list != nullptr) {
        const CharacterRecord& own = OwnRecord();
        for (int k = 0; k < kRelicMaterialCount; ++k) {
            const int item = row->sMaterial[k];
            if (item == 0) continue;
            const int needed = row->sCount[k];
            // Counts the character's bag, unlike Progress, which counts the storage. The number is
            // held within 0..needed, so a surplus reads as exactly enough.
            const int held = std::max(0, std::min(needed, BASE_CountItemInInven(&own, item)));
            // Packs the item id into the low 16 bits and the needed count into the high ones: item
            // 5 with count 3 becomes 3 x 65536 + 5 = 196613. The casts keep a negative value from
            // spilling into the other half.
            const uint32_t material =
                static_cast<uint16_t>(item) | static_cast<uint32_t>(static_cast<uint16_t>(needed)) << 16;
            auto* line = new SListBoxReliqueMaterialItem(material, held, 0, 0);
            list->AddItem(line);
        }
    }
    if (m_pRelicWnd17999 != nullptr && m_pRelicWnd != nullptr) {
        // The panel is set 10 to the right of the relic window's edge, level with its top, each
        // time it opens, so it follows a window that was moved.
        field_ui::Place(m_pRelicWnd17999, m_pRelicWnd->m_sX + m_pRelicWnd->m_sW + 10, m_pRelicWnd->m_sY);
    }
    field_ui::Show(m_pRelicWnd17999, 1);
    return 1;
}

// The request box answers with the id at page x 5 + place of the request list, so the page's relic
// ids are put there first.
int JFieldSceneAB::RequestRelicSlot(int nControlId) {
    constexpr int kFirstButton = 18007;
    constexpr int kKnownRelicRequest = 4;
    constexpr int kUnknownRelicRequest = 3;
    if (m_bRelicFeature == 0) return 1;
    const int place = nControlId - kFirstButton;
    const RelicSlotEntry* entry = RelicRow(*this, place);
    if (entry != nullptr) {
        // A row was found, so the object manager exists: RelicRow gives null without it.
        const int page = g_pObjectManager->m_nRelicIndex;
        m_RequestInputs.nListPage = page;
        for (int k = 0; k < kRowsPerPage; ++k) {
            const RelicSlotEntry* row = RelicRow(*this, k);
            const int index = page * kRowsPerPage + k;
            // Page 1, place 2 writes index 7. The size test guards the request list, which is a
            // separate array from the relic data and need not be as long.
            if (row != nullptr && index < static_cast<int>(std::size(m_RequestInputs.sListIds)))
                m_RequestInputs.sListIds[index] = row->sItemId;
        }
    }
    // An empty place and an id missing from the table both open request 3; a known relic opens
    // request 4.
    const bool known = entry != nullptr && game_tables::FindRuRowById(entry->sItemId) >= 0;
    control_events::OpenRequest(*this, known ? kKnownRelicRequest : kUnknownRelicRequest, place, 0);
    return 1;
}
