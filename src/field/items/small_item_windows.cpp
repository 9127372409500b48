// Small windows beside the item windows: taking a relic material out of its store, the nation
// window's map view and its transparency, the periodic service query, the question before an item
// of kind 802 is used, the monthly ranking window, the number window an item opens and the service
// window the server opens as window kind 33.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "base/message_types.h"
#include "data/character_record.h"
#include "data/inventory.h"
#include "data/item_record.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene_ab.h"
#include "field/core/field_scene_rules.h"
#include "field/items/item_requests.h"
#include "field/items/item_use_messages.h"
#include "field/messages/message_sending.h"
#include "field/windows/control_events.h"
#include "platform/system/system.h"
#include "render/colours.h"
#include "ui/item_rows.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/social_rows.h"
#include "ui/spanel.h"
#include "ui/text_rows.h"
#include "world/jhuman.h"

using namespace control_events;

namespace {

using S = JFieldSceneAB;

constexpr int kRelicGrid = 18031;
constexpr int kRelicColumns = 10;
constexpr int kRelicStoreRows = 50;
constexpr int kNationMapImage = 15665;
constexpr int kNationMapButton = 15667;
constexpr int kNationMapPanel = 15695;
constexpr int kNationMapOverlay = 15697;
constexpr int kNumberWindow = 28800;
constexpr int kServiceWindowKind = 33;
constexpr int kPurposeService = 19736;
constexpr int kServiceTicketItem = 8262;
constexpr int kServiceSound = 2244;
constexpr uint32_t kGreyCaption = 0xAAAAAAAA;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr int kFirstPranForm = 104;
constexpr int kPortraitKind = 93;

// A null control and a control that is no panel are both passed over, so callers can hand in
// window parts without testing them first.
void Frame(SControl* pControl, int nFrame) {
    if (pControl == nullptr) return;
    if (auto* panel = dynamic_cast<SPanel*>(pControl)) panel->SetFrame(nFrame);
}
void Place(SControl* pControl, int x, int y, int w, int h) {
    if (pControl == nullptr) return;
    pControl->SetPosition(static_cast<int16_t>(x), static_cast<int16_t>(y));
    pControl->SetSize(static_cast<int16_t>(w), static_cast<int16_t>(h));
}
void ShowIf(SControl* pControl, bool bShown) {
    if (pControl != nullptr) pControl->Show(bShown ? 1 : 0);
}
void Caption(SControl* pControl, uint32_t dwColour) {
    if (auto* button = dynamic_cast<SButton*>(pControl)) button->SetTextColor(dwColour);
}

// A table text with one value, or the text itself when it takes none.
template <typename... A>
void TextWith(S& s, int nId, int nText, A... args) {
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof(text), StrDef(nText), args...);
    SetTextOf(s, nId, text);
}

}  // namespace

// ---- relic materials, the nation map, the periodic query and the kind-802 question ----

int JFieldSceneAB::AskRelicMaterialAmount(int, int nCell) {
    auto* grid = dynamic_cast<SGridBox*>(ControlById(kRelicGrid));
    if (grid == nullptr || grid->m_nLastAction != kGridRightUp) return 1;
    // The relic store serves only the territory's owners.
    if (m_nTerritoryFlags[0] == 0) {
        ShowNoticeText(869);
        return 1;
    }
    if (nCell < 0 || g_pObjectManager == nullptr) return 1;
    // The cell number counts along rows of ten, so cell 23 is column 3 in row 2.
    const auto* icon =
        dynamic_cast<SListBoxIconItem*>(grid->GetIconAt(nCell % kRelicColumns, nCell / kRelicColumns));
    if (icon == nullptr || icon->m_sItemId <= 0) return 1;
    // The store row comes from the icon and not from the cell. It is checked before it indexes
    // m_RelicStore below, and the amount dialog keeps it in nArg1.
    const int row = icon->m_sSlotIndex;
    if (row < 0 || row >= kRelicStoreRows) return 1;
    const ItemRecord* item = game_tables::FindItem(icon->m_sItemId);
    if (item == nullptr) return 1;
    const int stored = g_pObjectManager->m_RelicStore[row].wCount;
    // The amount offered is held to one full stack: 120 stored with a stack limit of 100 allows
    // 100, and 30 stored allows 30.
    const int largest = std::min<int>(item->sMaxStack, stored);
    OpenAmountDialog(kRelicGrid, 0, 1425, 4, largest);
    m_AmountDialog.nArg1 = row;
    char name[sizeof(item->szName) + 1];
    CopyField(name, sizeof(name), item->szName, sizeof(item->szName));
    SetTextOf(*this, 8322, name);
    return 1;
}

int JFieldSceneAB::SwitchNationMapView(int nControlId) {
    // The map image and the panel take turns. The button opens the panel in place of the image,
    // and a press on the panel itself brings the image back; other ids change nothing.
    if (nControlId == kNationMapButton) {
        Hide(*this, kNationMapImage);
        Show(*this, kNationMapPanel);
    } else if (nControlId == kNationMapPanel) {
        Show(*this, kNationMapImage);
        Hide(*this, kNationMapPanel);
    }
    return 1;
}

int JFieldSceneAB::SetNationMapAlpha(int nValue) {
    // The value is inverted into the top byte of a white colour, so a higher value means more
    // transparency. 0 gives 0xFFFFFFFF, 64 gives 0xBFFFFFFF and 255 gives 0x00FFFFFF. The mask
    // cuts the inverted number down to one byte before the shift.
    const uint32_t colour = (static_cast<uint32_t>(~nValue & 0xFF) << 24) | 0x00FFFFFF;
    if (auto* overlay = dynamic_cast<SPanel*>(ControlById(kNationMapOverlay))) overlay->SetColor(colour);
    if (auto* map = dynamic_cast<SPanel*>(ControlById(kNationMapImage))) map->SetColor(colour);
    return 1;
}

int JFieldSceneAB::StartPeriodicQuery() {
    if (m_nPeriodicRequest != 0) return 1;
    MSG_PeriodicRequestOff off{};
    SendTypedRecord(off, kMsgPeriodicRequestOff);
    const DWORD now = GameTime();
    m_nPeriodicRequest = static_cast<int32_t>(field_rules::RunningTime(now));
    m_dwPeriodicQuerySent = now;
    return 1;
}

int JFieldSceneAB::AskKind802Item() {
    OpenMessageBox(*this, 29629, StrDef(2327), StrDef(2328), kWhite, StrDef(2329), kWhite, StrDef(2330));
    return 1;
}

int JFieldSceneAB::UseQuestionedItem() {
    // The slot has to be in m_nKind802Slot before this runs, as nothing is passed in. Sending,
    // clearing the pending mark and noting the time belong together; a mark left set would keep
    // the question open.
    SendUseItem(1, m_nKind802Slot, 0);
    m_bKind802Pending = 0;
    m_dwItemUseTime = GameTime();
    return 1;
}

// ---- the ranking window ----

int JFieldSceneAB::RefreshRankingList() {
    // The player's own name goes into both halves of the window and two of the headings, so
    // nothing is filled without the character.
    if (m_pMyHuman == nullptr) return 1;
    const char* own = m_pMyHuman->m_NameLabel.GetText();
    constexpr int kLists[2] = {18070, 18178};
    constexpr int kOwnNames[2] = {18072, 18180};
    constexpr int kOwnValues[2] = {18073, 18181};
    for (int k = 0; k < 2; ++k) {
        const RankingList& data = m_RankingLists[k];
        if (SListBox* list = ListById(*this, kLists[k])) {
            list->Clear();
            for (int r = 0; r < kRankingEntries; ++r) {
                char name[sizeof(data.szNames[r]) + 1];
                CopyField(name, sizeof(name), data.szNames[r], sizeof(data.szNames[r]));
                // An empty entry adds no row, but the index r given to the row still counts it. If
                // entry 1 is empty, entry 2 keeps index 2 and does not move up.
                if (name[0] == '\0') continue;
                list->AddItem(
                    new SListBoxGiveRankingItem(name, data.nValues[r], r, 0, 0, 204, 18, 0, 0, 0, 0));
            }
        }
        SetTextOf(*this, kOwnNames[k], own);
        char value[16];
        std::snprintf(value, sizeof(value), "%d", data.nOwnValue);
        SetTextOf(*this, kOwnValues[k], value);
    }
    const std::tm local = platform::ToLocalTime(platform::GetWallClockSeconds());
    // The window names the previous month. tm_mon counts from 0, so in April it is 3, which is
    // already the number of March; January's 0 has to become 12.
    const int month = local.tm_mon == 0 ? 12 : local.tm_mon;
    TextWith(*this, 18177, 1084, month);
    TextWith(*this, 18071, 1082, own);
    TextWith(*this, 18179, 1083, own, month);
    return 1;
}

// ---- the number window ----

int JFieldSceneAB::ShowNumberWindow() {
    Show(*this, kNumberWindow);
    return 1;
}

int JFieldSceneAB::CloseNumberWindow() {
    // The value -1 marks a digit not entered. It cannot be 0, which is a digit of its own.
    for (int32_t& digit : m_nFourSlotEntries) digit = -1;
    // The slot is refreshed while its number is still known, and the member is set to -1
    // afterwards. The other way round, the refresh would no longer know which slot to update.
    RefreshInventorySlot(m_sWindow28800Slot, 0);
    m_sWindow28800Slot = -1;
    RefreshNumberDigits();
    Hide(*this, kNumberWindow);
    return 1;
}

int JFieldSceneAB::RefreshNumberDigits() {
    for (int k = 0; k < 4; ++k) {
        SControl* display = m_pPinDisplays[k];
        if (display == nullptr) continue;
        const int digit = m_nFourSlotEntries[k];
        // The digit doubles as the frame number of its display, so 7 shows frame 7. For -1 the
        // frame is left alone and the display is hidden.
        if (digit >= 0) Frame(display, digit);
        display->Show(digit != -1 ? 1 : 0);
    }
    return 1;
}

// ---- the service window 19713 ----

int JFieldSceneAB::OpenServiceWindow() {
    // This both opens the window and resets it: OnServiceButton calls it again after a draw while
    // tickets remain. State from the last round therefore has to be cleared here, including the
    // count, the value and the choice.
    m_nServiceCount = 0;
    if (SListBox* list = m_pBoardStrip) {
        for (int r = 0; r < list->m_sCount; ++r) {
            if (auto* row = dynamic_cast<SListBoxImageItem*>(list->GetItem(r))) {
                row->m_sItemId = 0;
                row->SetText("");
            }
        }
    }
    SControl** pieces = m_pBoardPieces;
    const int pranItem = OwnRecord().Equip[kEquipSlotPran].wItemId;
    if (m_pOwnPran == nullptr) {
        Place(pieces[0], 20, 165, 150, 185);
        ShowIf(pieces[1], false);
        ShowIf(pieces[2], false);
    } else {
        SetPranPortraitImages(kPortraitKind, pranItem, g_pObjectManager->m_PranRecord.Equip[6].wItemId);
        // Item ids above 104 show the two extra pieces. At 104 or below the first piece is
        // enlarged and the other two are hidden.
        if (pranItem > kFirstPranForm) {
            ShowIf(pieces[1], true);
            ShowIf(pieces[2], true);
        } else {
            Place(pieces[0], 9, 135, 166, 216);
            ShowIf(pieces[1], false);
            ShowIf(pieces[2], false);
        }
    }
    SControl* picture = m_pBoardControls[1];
    Place(picture, 258, 41, 82, 82);
    Frame(picture, 5);
    if (m_pBoardWnd != nullptr && m_pControlContainer != nullptr) {
        m_pControlContainer->m_pActiveWindow = m_pBoardWnd;
        m_pBoardWnd->Show(1);
        Focus(*this, m_pBoardWnd);
    }
    m_nServiceValue = 0;
    // Of the five buttons, the first and the last are shown at the start; the three between them
    // stay hidden.
    for (int k = 0; k < 5; ++k) ShowIf(m_pBoardButtons[k], k == 0 || k == 4);
    if (SControl* fourth = m_pBoardButtons[3]) fourth->SetPosition(24, 113);
    for (SControl* tab : m_pBoardButtons2) {
        Caption(tab, kGreyCaption);
        if (auto* button = dynamic_cast<SButton*>(tab)) button->SetEnabled(1, kGreyCaption);
    }
    for (auto& frames : m_pBoardFrames) {
        Frame(frames[0], 3);
        Frame(frames[1], 3);
    }
    TextWith(*this, 19753, 1592, m_nServiceValue);
    if (m_pBoardStrip != nullptr) {
        m_pBoardStrip->SetTopIndex(0);
        for (int r = 0; r < m_pBoardStrip->m_sCount; ++r) {
            if (SListBoxItem* row = m_pBoardStrip->GetItem(r)) {
                const int size = r == 2 ? 44 : 28;
                row->SetSize(static_cast<int16_t>(size), static_cast<int16_t>(size));
            }
        }
    }
    constexpr int kCaptions[3] = {1576, 1577, 1578};
    for (int k = 0; k < 3; ++k) {
        if (auto* button = dynamic_cast<SButton*>(m_pBoardButtons2[k])) button->SetText(StrDef(kCaptions[k]));
    }
    // With -1 no tab is chosen. OnServiceButton reads this to decide whether a press asks the
    // opening question or acts on the choice.
    m_nServiceChoice = -1;
    return 1;
}

int JFieldSceneAB::OnServiceButton(int nIndex) {
    const bool chosen = m_nServiceChoice != -1;
    bool ask = false;
    char text[kStrDefLength * 2] = "";
    const char* lines[4] = {};
    const char* title = nullptr;
    if (nIndex == 4) {
        SendCloseNotice(kServiceWindowKind);
        ShowIf(m_pBoardWnd, false);
        return 1;
    }
    if (nIndex == 3) {
        if (BASE_FindEmptyInvenSlot(&OwnRecord()) >= 0) {
            SendHeaderOnly(kMsgServiceDraw);
            if (BASE_CountItemInInven(&OwnRecord(), kServiceTicketItem) < 1) {
                SendCloseNotice(kServiceWindowKind);
                ShowIf(m_pBoardWnd, false);
            } else {
                OpenServiceWindow();
            }
            if (g_pFModManager != nullptr) g_pFModManager->PlaySound(kServiceSound, 0, 0, 0, 0, 1.0f, 1);
        } else if (SMessageBox* info = m_pMessageBox2) {
            info->SetTitle(StrDef(1566));
            info->ShowMessage(StrDef(1573), 0, StrDef(1574), kWhite, StrDef(1575), kWhite, nullptr, 0,
                              nullptr, 0);
            info->Show(1);
        }
        return 1;
    }
    if (nIndex >= 0 && nIndex <= 2 && !chosen) {
        ask = true;
        if (m_nServiceValue != 0) {
            FormatTableText(text, sizeof(text), StrDef(1570), m_nServiceValue + 1);
            title = StrDef(1565);
        } else {
            std::snprintf(text, sizeof(text), "%s", StrDef(1567));
            title = StrDef(1564);
        }
        lines[0] = StrDef(1568);
        lines[1] = StrDef(1569);
        lines[2] = StrDef(2244);
        lines[3] = StrDef(2245);
    } else if (nIndex == 1) {
        MSG_ServiceChoice msg{};
        msg.nChoice = m_nServiceChoice;
        SendTypedRecord(msg, kMsgServiceChoice);
    } else if (nIndex == 2 && m_nServiceValue != 0) {
        ask = true;
        FormatTableText(text, sizeof(text), StrDef(1570), m_nServiceValue + 1);
        lines[0] = StrDef(1571);
        lines[1] = StrDef(1572);
    } else if (nIndex == 0) {
        ask = true;
        std::snprintf(text, sizeof(text), "%s", StrDef(1586));
        lines[0] = StrDef(1587);
        lines[1] = StrDef(1588);
    }
    if (ask && m_pMessageBox != nullptr) {
        if (title != nullptr) m_pMessageBox->SetTitle(title);
        m_pMessageBox->ShowMessage(text, kPurposeService, lines[0], kWhite, lines[1], kWhite, lines[2], kRed,
                                   lines[3], kRed);
        m_pMessageBox->Show(1);
    }
    return 1;
}

int JFieldSceneAB::OnServiceTab(int nIndex) {
    if (nIndex < 0 || nIndex > 2) return 1;
    for (int k = 0; k < 3; ++k) Caption(m_pBoardButtons2[k], k == nIndex ? kWhite : kGreyCaption);
    Frame(m_pBoardControls[2], nIndex);
    // The choice is kept here and sent later by button 1 of OnServiceButton. An index outside 0 to
    // 2 leaves the earlier choice in place.
    m_nServiceChoice = nIndex;
    return 1;
}
