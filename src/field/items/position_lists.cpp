// The destination lists of the two position scrolls: the battle positions and the start
// positions. The region list keeps the area key of each of its rows; the destination list shows
// the named positions of the chosen area, one row per group, in table order.
#include <cstring>

#include "data/battle_tables.h"
#include "field/core/field_scene_ab.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/sscroll_bar.h"

namespace {

using S = JFieldSceneAB;

constexpr uint32_t kRowColour = 0xFFF0F0F0;
constexpr int16_t kRowWidth = 190;
constexpr int16_t kRowHeight = 16;

struct PositionListIds {
    int nRegionList;
    int nDestinationList;
    const PositionRecord* pTable;
};
// Window 0 the battle positions, 1 the start positions (the order of m_sPositionRowIds).
const PositionListIds kLists[2] = {
    {28861, 28866, g_BattlePosition},
    {17927, 17932, g_StartPosition},
};

void RefreshDestinations(S& s, int w) {
    const PositionListIds& ids = kLists[w];
    auto* list = dynamic_cast<SListBox*>(s.ControlById(ids.nDestinationList));
    if (list == nullptr) return;
    list->Clear();
    int area = 0;
    if (auto* regions = dynamic_cast<SListBox*>(s.ControlById(ids.nRegionList))) {
        const int row = regions->m_nSelection;
        if (row >= 0 && row < S::kPositionRows) area = s.m_sPositionRowIds[w][row];
    }
    int lastGroup = 0;
    for (int k = 0; k < kPositionCount; ++k) {
        const PositionRecord& record = ids.pTable[k];
        if (record.sHigh == 0 || record.sHigh != area || record.sLow == lastGroup) continue;
        char name[sizeof(record.szSecondName) + 1] = {};
        std::memcpy(name, record.szSecondName, sizeof(record.szSecondName));
        auto* row = new SListBoxItem(name, kRowColour, 0, 0, kRowWidth, kRowHeight, 0, 0, 0, 0);
        if (list->AddItem(row) == 0) break;
        lastGroup = record.sLow;
    }
    list->SetTopIndex(0);
    if (list->m_sCount > 0 && list->m_pScrollBar != nullptr && list->m_pScrollBar->m_bVisible != 0)
        list->m_pScrollBar->SetPosition(0);
}

}  // namespace

void JFieldSceneAB::RefreshBattlePositionList() {
    RefreshDestinations(*this, 0);
}

void JFieldSceneAB::RefreshStartPositionList() {
    RefreshDestinations(*this, 1);
}
