// The item type change window 26417. Items of kind 10 carry a type letter (their byte 15 indexes
// the type-letter table); the letters fall into three groups of four. The player drops such an
// item, picks one of the two other groups and confirms; the request goes out, and once the server
// sends the item's bag record back the client steps the letter to the same place in the new
// group and closes the window.
#include <cstdint>

#include "base/message_types.h"
#include "data/character_record.h"
#include "data/item_record.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "field/core/field_scene_ab.h"
#include "field/items/item_requests.h"
#include "field/items/item_windows.h"
#include "field/messages/message_sending.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "ui/item_rows.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/sgrid_box.h"

namespace {

using S = JFieldSceneAB;
using namespace item_windows;

constexpr int kWindow = 26417;
constexpr int kGrid = 26421;
constexpr int kPanel = 26430;
constexpr int kWorkIconContainer = 26;
constexpr int kTypeKind = 10;

// By choice: the button, the first letter of its group and its three frames (normal, chosen, the
// item's own group).
struct Group {
    int nButton;
    int nFirstLetter;
    int nFrames[3];
};
constexpr Group kGroups[3] = {
    {26424, 0x3D, {586, 589, 592}}, {26423, 0x47, {585, 588, 591}}, {26425, 0x51, {587, 590, 593}}};
enum Look : uint8_t { kNormal = 0, kChosen = 1, kOwn = 2 };

// The group of a letter, -1 for no letter of the three groups.
int GroupOf(int nLetter) {
    for (int g = 0; g < 3; ++g)
        if (nLetter >= kGroups[g].nFirstLetter && nLetter < kGroups[g].nFirstLetter + 4) return g;
    return -1;
}

void SetLook(S& s, int nChoice, Look look) {
    s.m_byTypeChangeButtons[nChoice] = look;
    field_ui::SetFrame(s.ControlById(kGroups[nChoice].nButton), kGroups[nChoice].nFrames[look]);
}

// The window emptied: no item, letter, type byte or choice; the buttons normal; the work copy and
// the grid cleared.
void Empty(S& s) {
    s.m_byTypeChangeLetter = 0xFF;
    s.m_nTypeChangeSlot = -1;
    s.m_nTypeChangeByte = -1;
    s.m_nTypeChangeChoice = -1;
    for (int g = 0; g < 3; ++g) SetLook(s, g, kNormal);
    s.m_ItemWorkCopy = {};
    field_ui::ClearGrid(s.ControlById(kGrid));
}

}  // namespace

int JFieldSceneAB::OpenItemTypeChangeWindow() {
    SControl* window = ControlById(kWindow);
    if (window == nullptr || window->m_bVisible != 0) return 1;
    window->Show(1);
    if (window->m_bVisible != 0) {
        control_events::Focus(*this, window);
        ResetItemTypeChangeWindow();
    } else if (m_pControlContainer != nullptr && m_pControlContainer->m_pFocus == window) {
        control_events::ClearFocus(*this);
    }
    return 1;
}

void JFieldSceneAB::ResetItemTypeChangeWindow() {
    Empty(*this);
    field_ui::Hide(ControlById(kPanel));
    m_bTypeChangeWaiting = 0;
}

void JFieldSceneAB::CloseItemTypeChangeWindow(int nResult, int nBagSlot) {
    if (nResult == 1) {
        // Only the record of the item the request named answers it; any other leaves it waiting.
        if (m_bTypeChangeWaiting == 0 || nBagSlot != m_nTypeChangeSlot) return;
        const int choice = m_nTypeChangeChoice;
        const int letter = m_byTypeChangeLetter;
        const int group = GroupOf(letter);
        const int index = m_nTypeChangeByte;
        if (choice >= 0 && choice < 3 && group >= 0 && group != choice && index >= 0 && index < 256 &&
            g_pObjectManager != nullptr)
            g_pObjectManager->m_TypeLetters[index] =
                static_cast<uint8_t>(kGroups[choice].nFirstLetter + (letter - kGroups[group].nFirstLetter));
        ShowNoticeText(2076);
    }
    ResetItemTypeChangeWindow();
    field_ui::Hide(ControlById(kWindow));
}

int JFieldSceneAB::PlaceTypeChangeItem() {
    const int action = GridAction(*this, kGrid);
    if (action == kGridRightDown) return 1;
    const SCursor* cursor = m_pControlContainer != nullptr ? m_pControlContainer->m_pCursor : nullptr;
    if (action == kGridLeftDown && (cursor == nullptr || cursor->m_nDragKind == kDragNothing)) {
        Empty(*this);
        ClearInventoryMarks(-1);
        return 1;
    }
    const int slot = DraggedBagSlot(*this);
    if (slot < 0 || action != kGridLeftUp) {
        DropHeldIcon();
        return 1;
    }
    const ItemInstance& item = OwnRecord().Bag[slot];
    const auto typeByte = static_cast<int8_t>(item.byMaxDurability);
    m_nTypeChangeByte = typeByte;
    const ItemRecord* record = RecordOf(item);
    if (record == nullptr) return 1;
    if (record->sKind != kTypeKind) {
        DropHeldIcon();
        return 1;
    }
    if (typeByte >= 0) {
        m_byTypeChangeLetter = g_pObjectManager != nullptr ? g_pObjectManager->m_TypeLetters[typeByte] : 0;
        m_nTypeChangeSlot = slot;
        if (const int group = GroupOf(m_byTypeChangeLetter); group >= 0) SetLook(*this, group, kOwn);
    }
    m_ItemWorkCopy = item;
    RefreshInventorySlot(slot, kMarkCyan);
    field_ui::Show(ControlById(kPanel), 1);
    if (SListBoxIconItem* icon = ShowInGrid(ControlById(kGrid), m_ItemWorkCopy, kWorkIconContainer))
        icon->m_pItem = &m_ItemWorkCopy;
    m_nWorkItemSlot = slot;
    DropHeldIcon();
    return 1;
}

int JFieldSceneAB::ChooseTypeChangeGroup(int nChoice) {
    if (nChoice < 0 || nChoice > 2 || m_byTypeChangeButtons[nChoice] == kOwn) return 1;
    SetLook(*this, nChoice, kChosen);
    for (int g = 0; g < 3; ++g)
        if (g != nChoice && m_byTypeChangeButtons[g] != kOwn) SetLook(*this, g, kNormal);
    m_nTypeChangeChoice = nChoice;
    return 1;
}

int JFieldSceneAB::AskTypeChange() {
    if (static_cast<int8_t>(m_byTypeChangeLetter) < 0) return 0;
    if (m_nTypeChangeChoice == -1) {
        ShowNoticeText(2074);
        return 1;
    }
    control_events::OpenMessageBox(*this, 26431, StrDef(2075), "", kItemLineColour);
    return 1;
}

void JFieldSceneAB::SendTypeChange() {
    if (m_nTypeChangeChoice < 0 || m_nTypeChangeChoice > 2 || m_nTypeChangeSlot < 0) return;
    MSG_TypeChange msg{};
    msg.nChoice = m_nTypeChangeChoice;
    msg.nSlot = m_nTypeChangeSlot;
    msg.nUseSlot = m_nItemUseSlot;
    SendTypedRecord(msg, kMsgTypeChange);
    m_bTypeChangeWaiting = 1;
}
