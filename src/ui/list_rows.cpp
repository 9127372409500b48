/*
 * Turns a list row into plain data for two uses, the key of its cool-down shade and the contents
 * of a drag. Both functions find the row's class by dynamic_cast and copy that class's fields into
 * the caller's struct. A null argument or a row of another class gives false.
 */
#include "ui/list_rows.h"

#include "ui/hotkey_rows.h"
#include "ui/item_rows.h"
#include "ui/skill_rows.h"
#include "ui/spanel.h"

namespace {

const UISprite* IconOf(SPanel* pIcon) {
    return pIcon != nullptr ? pIcon->GetSprite() : nullptr;
}

}  // namespace

// The key is reset only inside a matching branch, so on false it keeps what the caller had in it.
bool GetCellCooldownKey(SListBoxItem* pCell, CellCooldownKey* pKey) {
    if (pCell == nullptr || pKey == nullptr) return false;
    if (auto* icon = dynamic_cast<SListBoxIconItem*>(pCell)) {
        *pKey = CellCooldownKey{};
        pKey->nKind = kControlKindIconRow;
        pKey->nItemId = icon->m_sItemId;
        return true;
    }
    if (auto* hot_key = dynamic_cast<SListBoxHotKeyItem*>(pCell)) {
        *pKey = CellCooldownKey{};
        pKey->nKind = kControlKindHotKeyRow;
        pKey->dwSlotKind = hot_key->m_dwKind;
        pKey->dwId = hot_key->m_dwId;
        pKey->sMode = hot_key->m_sMode;
        pKey->sFromSet = hot_key->m_sFromSet;
        return true;
    }
    if (dynamic_cast<SListBoxMountHotKeyItem*>(pCell) != nullptr) {
        *pKey = CellCooldownKey{};
        pKey->nKind = kControlKindMountHotKeyRow;
        return true;
    }
    return false;
}

// Here the reset comes before the class is known, so a refused row still leaves the defaults
// behind, such as container -1.
bool GetRowDragSource(SListBoxItem* pRow, RowDragSource* pSource) {
    if (pRow == nullptr || pSource == nullptr) return false;
    *pSource = RowDragSource{};
    if (auto* icon = dynamic_cast<SListBoxIconItem*>(pRow)) {
        // An empty cell has nothing to carry.
        if (icon->m_pIcon == nullptr) return false;
        pSource->nSlot = icon->m_sSlotIndex;
        pSource->nId = icon->m_sItemId;
        pSource->nContainer = icon->m_sContainer;
        pSource->pIcon = IconOf(icon->m_pIcon);
        return true;
    }
    // Hot-key, mount and gesture rows can be dragged without an icon panel; pIcon is then null.
    if (auto* hot_key = dynamic_cast<SListBoxHotKeyItem*>(pRow)) {
        pSource->nSlot = static_cast<int32_t>(hot_key->m_dwSlotWord);
        pSource->nId = static_cast<int32_t>(hot_key->m_dwId);
        // The cell's mode goes in here, not its own m_sFromSet, which the cool-down key takes.
        pSource->sFromSet = hot_key->m_sMode;
        pSource->pIcon = IconOf(hot_key->m_pIcon);
        return true;
    }
    if (auto* mount = dynamic_cast<SListBoxMountHotKeyItem*>(pRow)) {
        pSource->nSlot = mount->m_sSkillId;
        pSource->nId = mount->m_sSkillId;
        pSource->pIcon = IconOf(mount->m_pIcon);
        return true;
    }
    if (auto* skill = dynamic_cast<SListBoxSkillItem*>(pRow)) {
        if (skill->m_pIcon == nullptr) return false;
        pSource->nSlot = skill->m_sSkillId;
        pSource->nId = skill->m_sSkillId;
        pSource->pIcon = IconOf(skill->m_pIcon);
        return true;
    }
    if (auto* gesture = dynamic_cast<SListBoxEmotionItem*>(pRow)) {
        pSource->nSlot = gesture->m_sGesture;
        pSource->nId = gesture->m_sGesture;
        pSource->pIcon = IconOf(gesture->m_pGesture);
        return true;
    }
    return false;
}
