// Two information windows: the Devir window 11953 with one description page (a title, a wrapped
// text and five item icons), opened beside the inventory for page 5; and the mount window 18620
// with the own mount item, its class requirement, its three option slots and its two skills.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/edition.h"
#include "data/item_ids.h"
#include "data/item_record.h"
#include "data/mount_tables.h"
#include "data/object_manager_state.h"
#include "data/shared_rules.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene_b.h"
#include "field/messages/item_cells.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "field/windows/tooltip_fill.h"
#include "render/text_boundary.h"
#include "ui/hotkey_rows.h"
#include "ui/item_rows.h"
#include "ui/sbutton.h"
#include "ui/sgrid_box.h"
#include "ui/skill_rows.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"

using namespace control_events;

namespace {

using S = JFieldSceneAB;

// Fills two information windows from loaded tables and from the items the client holds.
// ShowDevirDescPage stores the page, cuts its text into list rows and puts the page's items into a
// grid; for page 5 it goes on to place and open the window beside the inventory. ShowMountInfo
// turns one item id into a name, a class line, option rows and skills, and writes them to controls
// the scene keeps in its m_pItemInfo arrays rather than looking each one up by id. Both work on
// the scene's own state and report nothing back, so a call that finds its window or input missing
// just returns.
constexpr int kDevirWindow = 11953;
constexpr int kDevirTitle = 11957;
constexpr int kDevirList = 11958;
constexpr int kDevirGrid = 11960;
constexpr int kDevirPages = 6;
constexpr int kDevirTexts = 5;
constexpr int kDevirRows = 7;
constexpr int kWideEdition = 11;
constexpr int kWideRowBytes = 40;
constexpr int kRowBytes = 36;
constexpr uint32_t kDevirRowColour = 0xFFBBBBBB;
constexpr uint32_t kDevirRowShadow = 0xFF535353;
constexpr int16_t kDevirRowWidth = 170;
constexpr int16_t kDevirRowHeight = 16;
constexpr int kDevirIconStyle = 22;
constexpr int kBesidePage = 5;
constexpr int kInventory = 29585;

constexpr int kMountWindow = 18620;
constexpr int kMountButton = 18640;
constexpr int kMountSlot = 9;
constexpr int kMountIconStyle = 9;
constexpr int kNoClassText = 1208;
constexpr int kClassFormat = 1199;
constexpr int kFirstClassName = 59;
constexpr int kSlotFormat = 1200;
constexpr int kLockedText = 1209;
constexpr uint32_t kLockedColour = 0xFF666666;
constexpr uint32_t kOptionColour = 0xFFBFFFBF;
constexpr uint32_t kEmptyColour = 0xFF999999;
constexpr uint32_t kDisabledShade = 0xAA888888;
constexpr int kOptionSlots = 3;
constexpr int kMountSkills = 2;
constexpr int16_t kSkillRowWidth = 170;

// The colour of a text's letters, or of a button's caption.
void SetTextColour(SControl* pControl, uint32_t dwColour) {
    // The run-time type decides, because callers pass plain SControl pointers. A null pointer
    // fails the cast and goes to the second branch.
    if (dynamic_cast<SButton*>(pControl) != nullptr)
        field_ui::SetCaptionColour(pControl, dwColour);
    else
        field_ui::SetColour(pControl, dwColour);
}

// The description cut into rows of nWidth bytes, one byte less where a row would end inside a
// double-byte character; at most seven rows.
void FillDescription(SListBox& list, const char* szText, size_t nField, int nWidth) {
    // The field may be filled to its last byte without a terminator, so the search for the end
    // stops at nField.
    const int length = static_cast<int>(strnlen(szText, nField));
    int at = 0;
    for (int row = 0; row < kDevirRows && at < length; ++row) {
        int take = std::min(nWidth, length - at);
        // Only a full row can end inside a character. Asking for take > 1 keeps at least one byte
        // in the row, so the loop moves forward even with a width of 1. With width 36 and 100
        // single-byte characters the rows take 36, 36 and 28 bytes.
        if (take == nWidth && take > 1 && IsSafeCutAt(szText + at, take - 1) == 0) --take;
        const std::string line(szText + at, static_cast<size_t>(take));
        list.AddItem(new SListBoxItem(line.c_str(), kDevirRowColour, 0, 0, kDevirRowWidth, kDevirRowHeight, 0,
                                      kDevirRowShadow, 0, 0));
        at += take;
    }
}

// The class requirement line of a mount item.
void ShowRequirement(SControl* pText, int nClass) {
    if (nClass == 0) {
        field_ui::SetText(pText, StrDef(kNoClassText));
        return;
    }
    // The tens digit picks a group of three names and the units digit the name inside it: class 21
    // gives 59 + 3 * 2 + 1 = 66, class 1 gives 60.
    const int index = kFirstClassName + 3 * (nClass / 10) + nClass % 10;
    // The class comes from item data, so an index outside the string table becomes an empty name
    // instead of a read past the table.
    const char* name = index >= 0 && index < kStrDefCount ? StrDef(index) : "";
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof(text), StrDef(kClassFormat), name);
    field_ui::SetText(pText, text);
}

// Shared by the two cases of ShowMountInfo that have no option to show: no valid item at all, and
// an open slot whose option id is out of range. k is the zero-based slot number put into the
// format.
void ShowEmptySlot(SControl* pText, SControl* pButton, int k) {
    char text[kStrDefLength + 16];
    FormatTableText(text, sizeof(text), StrDef(kSlotFormat), k);
    field_ui::SetText(pText, text);
    SetTextColour(pText, kEmptyColour);
    field_ui::Disable(pButton);
}

}  // namespace

void JFieldSceneAB::ShowDevirDescPage(int nPage, int nText) {
    if (nPage < 0 || nPage >= kDevirPages || g_pObjectManager == nullptr) return;
    m_nDevirPage = nPage;
    // A negative nText means the text with the page's own number. For page 5 that gives 5, which
    // is past the last text (4), so the block below is skipped.
    if (nText < 0) nText = nPage;
    if (nText < kDevirTexts) {
        auto* list = dynamic_cast<SListBox*>(ControlById(kDevirList));
        if (list != nullptr) list->Clear();
        item_cells::ClearGrid(ControlById(kDevirGrid));
        // The extra zeroed byte ends the title even when the stored name fills its whole field.
        char title[sizeof(m_szDevirNames[0]) + 1] = {};
        std::memcpy(title, m_szDevirNames[nText], sizeof(m_szDevirNames[0]));
        SetTextOf(*this, kDevirTitle, title);
        if (list != nullptr)
            FillDescription(*list, m_szDevirTexts[nText], sizeof(m_szDevirTexts[0]),
                            g_nEdition == kWideEdition ? kWideRowBytes : kRowBytes);
    }
    const ItemInstance* items = g_pObjectManager->m_DevirItems[nPage];
    SControl* grid = ControlById(kDevirGrid);
    // The column is the item's index, so an empty entry leaves a gap and the later icons keep
    // their places.
    for (int i = 0; i < kDevirListItems; ++i) {
        if (items[i].wItemId > 0) item_cells::PutItemCell(grid, i, 0, items, i, kDevirIconStyle);
    }
    // Pages 0 to 4 end here: they only refill the controls and leave the window's place and
    // visibility as they are.
    if (nPage != kBesidePage) return;
    g_pObjectManager->m_nShownDevirList = kBesidePage;
    SControl* window = ControlById(kDevirWindow);
    SControl* inventory = ControlById(kInventory);
    if (window != nullptr) {
        const field_ui::Screen screen = field_ui::CurrentScreen();
        const int inventoryWidth = inventory != nullptr ? inventory->m_sW : 0;
        // The two windows are centred as one block. On a screen 1024 wide, with a window of 400
        // and an inventory of 300, x is 162 and the inventory starts at 562, leaving 162 on the
        // right as well.
        const int x = (screen.W - inventoryWidth - window->m_sW) / 2;
        const int y = (screen.H - window->m_sH) / 2;
        field_ui::Place(window, x, y);
        field_ui::Place(inventory, x + window->m_sW, y);
    }
    field_ui::Show(window, 1);
    field_ui::Show(inventory, 1);
    SelectTarget(nullptr);
}

void JFieldSceneB::ShowMountInfo(int nItemId) {
    if (ControlById(kMountWindow) == nullptr || ControlById(kMountButton) == nullptr) return;
    SControl* button = ControlById(kMountButton);
    SControl* icons = m_pItemInfoControls[0];
    SControl* name = m_pItemInfoControls[1];
    SControl* requirement = m_pItemInfoControls[2];
    SListBox* skills = m_pItemInfoLists[0];
    auto* skillGrid = dynamic_cast<SGridBox*>(static_cast<SControl*>(m_pItemInfoLists[1]));
    if (skills != nullptr) skills->Clear();
    if (m_pItemInfoLists[1] != nullptr && skillGrid == nullptr) m_pItemInfoLists[1]->Clear();
    item_cells::ClearGrid(icons);
    item_cells::ClearGrid(skillGrid);

    const ItemInstance& mount = OwnRecord().Equip[kMountSlot];
    const int id = nItemId == -1 ? mount.wItemId : nItemId;
    if (id < 1 || id > kLastItemId) {
        field_ui::SetText(name, " ");
        field_ui::SetText(requirement, " ");
        for (int k = 0; k < kOptionSlots; ++k) {
            ShowEmptySlot(m_pItemInfoPages[k], m_pItemInfoTabs[k], k);
            if (SButton* tab = m_pItemInfoTabs[k]) {
                tab->SetTextColor(kLockedColour);
                tab->SetColor(kDisabledShade);
            }
        }
        field_ui::Disable(button);
        return;
    }
    button->Enable(1);
    item_cells::PutItemCell(icons, 0, 0, OwnRecord().Equip, kMountSlot, kMountIconStyle);
    const ItemRecord* record = game_tables::FindItem(id);
    field_ui::SetText(name, record != nullptr ? record->szName : "");
    ShowRequirement(requirement, record != nullptr ? record->sClass : 0);
    const int index = BASE_FindMountIndex(id);
    if (index < 0 || index >= kMountCount) return;
    const MountRecord& table = g_Mount[index];
    for (int k = 0; k < kOptionSlots; ++k) {
        SControl* text = m_pItemInfoPages[k];
        SControl* tab = m_pItemInfoTabs[k];
        if (k >= table.byOptionSlots) {
            char slot[kStrDefLength + 16];
            FormatTableText(slot, sizeof(slot), StrDef(kSlotFormat), k);
            char line[kStrDefLength * 2 + 16];
            FormatTableText(line, sizeof(line), "%s -%s-", slot, StrDef(kLockedText));
            field_ui::SetText(text, line);
            SetTextColour(text, kLockedColour);
            field_ui::Disable(tab);
            continue;
        }
        const int option = mount.byOptionId[k];
        if (option >= 1 && option <= 254) {
            field_ui::SetText(text, tooltip::AbilityText(option, mount.byOptionValue[k] * 2).c_str());
            SetTextColour(text, kOptionColour);
            if (tab != nullptr) tab->Enable(1);
        } else {
            ShowEmptySlot(text, tab, k);
        }
    }
    for (int k = 0; k < kMountSkills; ++k) {
        const int skill = table.sSkill[k];
        if (skill <= 0) continue;
        if (skills != nullptr)
            skills->AddItem(new SListBoxSkillItem(skill, 0, skills->m_nId, kSkillRowWidth));
        if (skillGrid != nullptr) skillGrid->AddIconAt(new SListBoxMountHotKeyItem(skill, 0), k, 0);
    }
}
