// Small refreshes of four interface elements: the buff icons and state colours of the party
// frames' member rows, the block list's rows, and the two icon panels beside the portrait (the
// item icon panel in two columns and the skill icon panel with its hover tooltips).
#include <cstdint>

#include "base/login_state.h"
#include "data/item_ids.h"
#include "data/item_record.h"
#include "data/object_manager_state.h"
#include "data/skill_record.h"
#include "field/core/field_scene_b.h"
#include "field/ui/interface_binding.h"
#include "ui/scontrol.h"
#include "ui/slist_box.h"
#include "ui/social_rows.h"
#include "ui/spanel.h"
#include "ui/sscroll_bar.h"
#include "ui/stext.h"
#include "ui/tooltip_panels.h"
#include "world/jhuman.h"

namespace {

// Base of a run of list ids: the rows of group g are in control 11269 + g, so group 2 uses 11271.
constexpr int kPartyFrameLists = 11269;
constexpr int kBlockList = 18826;
constexpr uint32_t kBlockRowColour = 0xFF535353;
constexpr int kPanelCells = 25;
constexpr int kCell = 20;
// While CurrentChannelIndex equals either of these, LayoutBuffIcons keeps the item icon panel
// hidden.
constexpr int kSpecialServers[2] = {15, 16};

// The member row of group g showing place r (null for none or another row kind).
SListBoxPartyItem* PartyRow(JFieldSceneAB& scene, int nGroup, int nRow) {
    // A dynamic_cast of null gives null, so a missing control and a control of another class both
    // end in the null return.
    auto* list = dynamic_cast<SListBox*>(scene.ControlById(kPartyFrameLists + nGroup));
    if (list == nullptr) return nullptr;
    return dynamic_cast<SListBoxPartyItem*>(list->GetItem(nRow));
}

// Types below 2 have no colour and give 0; 2 to 4 share the red, 5 is purple and anything above is
// pale green.
uint32_t BuffFrameColour(int nBuffType) {
    if (nBuffType >= 2 && nBuffType <= 4) return 0xFFBB0000;
    if (nBuffType == 5) return 0xFF880088;
    if (nBuffType > 5) return 0xFF88AA88;
    return 0;
}

// The right and bottom edges are outside, so neighbouring cells never share a pixel: x = 20
// belongs to the second 20-wide column, not the first.
bool Inside(int x, int y, int nLeft, int nTop, int nRight, int nBottom) {
    return x >= nLeft && x < nRight && y >= nTop && y < nBottom;
}

// Event state 6 is left out of both ranges on purpose of the test, so it does not hide the panel
// by itself; negative states do not either.
bool HidesSkillPanel(int nEventState, int nPartyMatchState, int nMatchState) {
    const bool event = (nEventState >= 0 && nEventState <= 5) || (nEventState >= 7 && nEventState <= 9);
    return event || (nPartyMatchState >= 0 && nPartyMatchState <= 4) ||
           (nMatchState >= 0 && nMatchState <= 2);
}

}  // namespace

// Finds the player's row by id rather than by position, because a row's m_sMember says which place
// of the group it shows. The search stops at the first match in a group but still goes through the
// remaining groups.
void JFieldSceneAB::UpdatePartyMemberIcons(JHuman* pHuman) {
    if (pHuman == nullptr || pHuman->m_bPartyMember == 0) return;
    for (int g = 0; g < kPartyGroups; ++g) {
        SListBoxPartyItem* found = nullptr;
        for (int r = 0; r < kPartyGroupMembers && found == nullptr; ++r) {
            SListBoxPartyItem* row = PartyRow(*this, g, r);
            // m_sMember indexes sIds on the next line, so the range test has to come first.
            if (row == nullptr || row->m_sMember < 0 || row->m_sMember >= kPartyGroupMembers) continue;
            if (m_PartyTable.Groups[g].sIds[row->m_sMember] == pHuman->m_nId) found = row;
        }
        if (found == nullptr) continue;
        for (int slot = 0; slot < kPartyBuffSlots; ++slot) {
            const int16_t id = pHuman->m_Buffs[slot];
            const SkillRecord* skill = id > 0 ? game_tables::FindSkill(id) : nullptr;
            if (skill == nullptr) {
                // A slot without a skill record is still written, with zeros for the record's
                // values, so that what the slot showed before does not remain.
                found->SetBuff(slot, id, 0, 0);
                continue;
            }
            found->SetBuff(slot, id, skill->nField0, BuffFrameColour(skill->nField224));
        }
    }
}

void JFieldSceneB::RefreshPartyRowColours() {
    for (int g = 0; g < kPartyGroups; ++g) {
        for (int r = 0; r < kPartyGroupMembers; ++r) {
            if (SListBoxPartyItem* row = PartyRow(*this, g, r)) row->UpdateStateColor();
        }
    }
}

int JFieldSceneAB::RebuildBlockList() {
    auto* list = dynamic_cast<SListBox*>(ControlById(kBlockList));
    if (list == nullptr || g_pObjectManager == nullptr) return 1;
    list->Clear();
    for (int i = 0; i < kNameSlotCount; ++i) {
        // A zero time marks an unused slot. Rows carry the slot index and not their own position:
        // with slots 0 and 2 in use, rows 0 and 1 hold 0 and 2.
        if (g_pObjectManager->m_nNameSlotTime[i] == 0) continue;
        list->AddItem(new SListBoxBlockListItem(i, 0, -5, 206, 20, 0, kBlockRowColour, 0, kAlignLeft));
    }
    list->SetTopIndex(0);
    // The bar is moved along with the top index so that both start at the first row; a hidden or
    // disabled bar is left alone.
    if (SScrollBar* bar = list->m_pScrollBar; bar != nullptr && bar->m_bVisible != 0 && bar->m_bEnabled != 0)
        bar->SetPosition(0);
    return 1;
}

void JFieldSceneAB::LayoutBuffIcons() {
    SControl* panel = m_pBuffWnd3;
    if (panel == nullptr) return;
    int shown = 0;
    for (int i = 0; i < kPanelCells; ++i) {
        SControl* cell = m_pBuffSlots3[i];
        const int id = m_BuffIconSkills[i];
        // An id outside the item range hides its cell without advancing shown, so the later icons
        // close the gap.
        if (id < 1 || id > kLastItemId) {
            field_ui::Show(cell, 0);
            continue;
        }
        const ItemRecord* item = game_tables::FindItem(id);
        // An id in range but without a record still takes a place in the layout, with frame 0.
        if (auto* icon = dynamic_cast<SPanel*>(cell))
            icon->m_Sprite.nFrame = item != nullptr ? item->sIcon : 0;
        field_ui::Show(cell, 1);
        // Two columns, starting one cell below the panel's top: the third visible icon (shown = 2)
        // goes to x 0, y 40.
        field_ui::Place(cell, kCell * (shown % 2), kCell * (shown / 2 + 1));
        ++shown;
    }
    // Ranks 1 to 5 map to frames 0 to 4; any other rank leaves the frame as it was.
    if (m_nIconPanelRank >= 1 && m_nIconPanelRank <= 5) {
        if (auto* rank = dynamic_cast<SPanel*>(m_pControl18305)) rank->m_Sprite.nFrame = m_nIconPanelRank - 1;
    }
    const bool special =
        CurrentChannelIndex == kSpecialServers[0] || CurrentChannelIndex == kSpecialServers[1];
    field_ui::Show(panel, shown > 0 && g_bObserverMode == 0 && !special ? 1 : 0);
    // This only hides the skill panel. When none of the states applies, its visibility is left
    // unchanged.
    if (HidesSkillPanel(m_cEventMode1094, m_cEventMode1099, m_cEventMode10AA)) field_ui::Hide(m_pBuffWnd2);
}

void JFieldSceneAB::OnSkillIconPanelHover(int x, int y) {
    SControl* panel = m_pBuffWnd2;
    if (panel == nullptr || panel->m_bVisible == 0) return;
    int px = 0;
    int py = 0;
    panel->GetAbsolutePosition(&px, &py);
    const int rx = x - px;
    // The icons begin one cell below the panel's top, so rx and ry are measured from the first
    // icon's corner.
    const int ry = y - py - kCell;
    // Ten rows of two cells. Past this test rx and ry are not negative, so the divisions below
    // give true cell numbers.
    if (!Inside(rx, ry, 0, 0, 2 * kCell, 10 * kCell)) return;

    int n = 0;
    int hovered = 0;
    for (int16_t id : m_sSkillPanelIds) {
        // -1 ends the list, while other ids of zero or less are skipped without using up a cell.
        if (id == -1) break;
        if (id <= 0) continue;
        // For rx 25 and ry 47 the pointer is in column 1, row 2, which matches n = 5, the sixth
        // icon.
        if (n % 2 == rx / kCell && n / 2 == ry / kCell) hovered = id;
        ++n;
    }
    const int kind = m_wBuffWnd2Value;
    // The extra pair sits below the icons and moves down 10 for each one: with n = 4 it covers y
    // 70 to 90, with n = 5 y 80 to 100.
    const int top = (n + 3) * 10;
    const int bottom = (n + 5) * 10;
    // The icon rows end at (n + 1) * 10 at the latest, above top, so hovered is still 0 in here
    // and the test after the branches ends the call.
    if (Inside(rx, ry, kCell, top, 2 * kCell, bottom)) {
        if (kind == 1 || kind == 2) {
            ShowItemTooltipById(kind == 1 ? 24 : 25, kind == 1 ? 24 : 25, 0);
            PlaceTooltipAtCursor();
        }
    } else if (Inside(rx, ry, 0, top, kCell, bottom)) {
        if (kind == 1 || kind == 2) {
            ShowSkillRecordTooltip(m_sSkillPanelExtra);
            PlaceTooltipAtCursor();
        }
        return;
    }
    if (hovered == 0) return;
    // The record tooltip shows the skill as its table holds it, whatever the panel's kind.
    ShowSkillRecordTooltip(hovered);
    PlaceTooltipAtCursor();
}
