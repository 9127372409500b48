// The navigation panel: the navigation records of the running quests in list 22468, the record
// followed with its ground marker (at the centre of the quest's area, or at the NPC that
// completes it once the quest is done), and the marker at the server's navigation point.
#include <cstdint>

#include "base/game_clock.h"
#include "data/map_tables.h"
#include "data/navi_record.h"
#include "field/core/field_scene_b.h"
#include "field/social/quest_slots.h"
#include "ui/navigation_rows.h"
#include "ui/slist_box.h"
#include "ui/sscroll_bar.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace {

// Matches the navigation records against the quest slots to fill the panel's list and keep one
// record followed by a ground marker. UpdateNaviMarker first rechecks the followed record in
// m_sNaviEntry (-1 for none), then scans the records, following the chosen quest only when nothing
// is followed. It ends by refilling the list through FillNaviList, or by hiding the panel when no
// record matches a slot.
constexpr int kNaviRows = 5;
constexpr int16_t kRowWidth = 238;
constexpr int16_t kRowHeight = 56;
// Beginners' quests whose area shows the hint as well.
constexpr int kHintQuests[] = {1, 84};

// The quest slot holding the quest; -1 none (and for quest 0).
int FindSlot(const JFieldSceneB& scene, int nQuestId, QuestProgress* pEntry) {
    if (nQuestId == 0) return -1;
    // The entry is written only on a hit; after -1 it still holds whatever the caller had in it.
    for (int k = 0; k < quest_slots::kSlots; ++k) {
        const QuestProgress entry = quest_slots::Read(scene, k);
        if (entry.sQuestId == nQuestId) {
            *pEntry = entry;
            return k;
        }
    }
    return -1;
}

bool HasNpc(const NaviRecord& record) {
    return record.sNpc >= 0 && record.sNpc <= kNaviLastNpc;
}

void ShowControl(SControl* pControl, uint8_t bVisible) {
    if (pControl != nullptr) pControl->Show(bVisible);
}

}  // namespace

void JFieldSceneB::FillNaviList() {
    auto* list = dynamic_cast<SListBox*>(m_pNaviControls[0]);
    if (list == nullptr) return;
    list->Clear();
    QuestProgress entry{};
    for (int j = 0; j < kNaviRecordCount; ++j) {
        const NaviRecord record = BASE_GetNaviRecord(j);
        if (record.sQuestId == 0 || FindSlot(*this, record.sQuestId, &entry) < 0) continue;
        list->AddItem(new SListBoxNaviListItem(j, 0, 0, kRowWidth, kRowHeight, 0, 0, 0, kAlignLeft));
    }
    // Rows with index -1 pad the list to five: two matches get three of them, six matches get
    // none. A 0 from AddItem ends the padding, since a count that stops growing would keep the
    // loop running forever.
    while (list->m_sCount < kNaviRows) {
        if (list->AddItem(new SListBoxNaviListItem(-1, 0, 0, kRowWidth, kRowHeight, 0, 0, 0, kAlignLeft)) ==
            0)
            break;
    }
    list->SetSelection(0);
    list->SetTopIndex(0);
    if (list->m_pScrollBar != nullptr) list->m_pScrollBar->SetPosition(0);
}

int JFieldSceneB::UpdateNaviMarker() {
    QuestProgress entry{};
    if (m_sNaviEntry >= 0) {
        const NaviRecord target = BASE_GetNaviRecord(m_sNaviEntry);
        if (m_sNaviEntry >= kNaviRecordCount || FindSlot(*this, target.sQuestId, &entry) < 0) {
            // The followed quest has left the slots. Going back to -1 also lets the scan below
            // take up a newly chosen quest in this same call.
            m_sNaviEntry = -1;
            m_bNaviNpcListed = 0;
            if (m_pMyHuman != nullptr) m_pMyHuman->RemoveEffect(kNaviMarkerEffect);
            m_bNaviMarker = 0;
        } else {
            const uint8_t flag = entry.byDone;
            // m_bNaviNpcListed holds the done flag seen last time, so the marker moves to the NPC
            // once, on the change from 0 to 1. It is stored again only after both comparisons.
            if (m_bNaviNpcListed == 0 && flag == 1 && HasNpc(target)) {
                if (m_pMyHuman != nullptr) {
                    m_pMyHuman->RemoveEffect(kNaviMarkerEffect);
                    const MapPoint npc = BASE_GetNpcPosition(target.sNpc);
                    AddMarkerEffect(static_cast<float>(npc.nX), static_cast<float>(npc.nZ));
                }
                m_bNaviMarker = 1;
            } else if (flag != m_bNaviNpcListed) {
                m_bNaviMarker = 0;
            }
            m_bNaviNpcListed = flag;
        }
    }

    // The list is filled once for all the records that match; it ends the same as a fill per
    // record, without building the rows again for each.
    bool matched = false;
    for (int j = 0; j < kNaviRecordCount; ++j) {
        const NaviRecord record = BASE_GetNaviRecord(j);
        if (FindSlot(*this, record.sQuestId, &entry) < 0) continue;
        matched = true;
        if (m_dwNaviBlinkStart == 0) m_dwNaviBlinkStart = GameTime();
        // Once a record is followed, later ones are skipped here, so the first matching record in
        // table order wins when a quest has several.
        if (m_sNaviEntry >= 0 || m_nChosenQuestIndex < 0 || m_nChosenQuestIndex >= quest_slots::kSlots)
            continue;
        const QuestProgress chosen = quest_slots::Read(*this, m_nChosenQuestIndex);
        if (chosen.sQuestId != record.sQuestId) continue;
        m_sNaviEntry = static_cast<int16_t>(j);
        m_bNaviNpcListed = chosen.byDone;
        // A zero in either first corner coordinate counts as having no area, so the NPC is used
        // even while the quest is unfinished.
        const bool atNpc = record.sX1 == 0 || record.sZ1 == 0 || chosen.byDone != 0;
        float x = 0, z = 0;
        if (atNpc) {
            if (HasNpc(record)) {
                const MapPoint npc = BASE_GetNpcPosition(record.sNpc);
                x = static_cast<float>(npc.nX);
                z = static_cast<float>(npc.nZ);
            }
        } else {
            // The sum becomes a float before it is halved: 100 and 205 give 152.5, not 152.
            x = static_cast<float>(record.sX1 + record.sX2) / 2;
            z = static_cast<float>(record.sZ1 + record.sZ2) / 2;
            for (int quest : kHintQuests)
                if (record.sQuestId == quest) ShowControl(m_pNaviWnd, 1);
        }
        if (m_pMyHuman != nullptr && (!atNpc || HasNpc(record))) AddMarkerEffect(x, z);
        m_bNaviMarker = 1;
        // The choice is used up, so it is not followed again once this quest ends.
        m_nChosenQuestIndex = -1;
    }
    if (!matched) {
        ShowControl(m_pNaviControls[1], 0);
        ShowControl(m_pNaviWnd, 0);
        m_bNaviButtonOn = 0;
        if (auto* list = dynamic_cast<SListBox*>(m_pNaviControls[0])) list->Clear();
        return 0;
    }
    ShowControl(m_pNaviControls[1], 1);
    FillNaviList();
    m_bNaviButtonOn = 1;
    return 1;
}

// Replaces the current marker with one at the region mark; m_sNaviEntry and m_bNaviMarker stay as
// they are.
void JFieldSceneB::ShowNaviEffect() {
    if (m_pMyHuman == nullptr) return;
    m_pMyHuman->RemoveEffect(kNaviMarkerEffect);
    AddMarkerEffect(m_fRegionMarkX, m_fRegionMarkZ);
}
