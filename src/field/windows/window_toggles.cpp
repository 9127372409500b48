// Small routines behind menu entries, buttons and hot keys: the inventory, channel list, party-match
// and emotion window toggles, window 8449 beside the inventory, the confirmation of button 16148,
// the world map entry and its label tooltip, a click on a shop slot with its sell-price question,
// and the item linked into chat. A toggle makes a shown window the active one and lets go of a
// hidden one.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "base/login_state.h"
#include "data/character_record.h"
#include "data/inventory.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/map_tables.h"
#include "data/shared_rules.h"
#include "data/startup_records.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/chat_messages.h"
#include "field/windows/chat_input.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/seditable_text.h"
#include "ui/server_rows.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace {

// The sizes and numbers below are the limits that the range tests in this file use, and the ids
// that ControlById and the message box take.
constexpr int kInventory = 29585;
constexpr int kRepairWindow = 29600;
constexpr int kWnd28835 = 28835;
constexpr int kWnd28967 = 28967;
constexpr int kOptionPanel1 = 26509;
constexpr int kOptionPanel4 = 26528;
constexpr int kWnd11953 = 11953;
// Window 11953 goes down with the inventory only while m_nWnd11953Mode holds this value; in
// another mode it is left as it is.
constexpr int kWnd11953ServiceMode = 5;
constexpr int kPendingItemWindow = 17153;
constexpr int kShopSlotSelection = 18945;
constexpr int kChannelWindow = 14593;
constexpr int kChannelList = 14594;
constexpr int kChannelCaption = 14596;
constexpr int kChannelPanel = 12801;
constexpr int kPartyMatchWindow = 22272;
constexpr int kEmotionWindow = 16641;
constexpr int kWnd8449 = 8449;
constexpr int kRequestWindow = 13393;
constexpr int kRequestButton = 16148;
constexpr int kMapLabelToggle = 11805;
constexpr int kMapLabelTooltip = 11825;
// Half the side of the square around a label that counts as a hit: a label drawn at 100 answers
// from 90 to 109.
constexpr int kMapLabelHalf = 10;
constexpr int kMapLabelOffset = 20;
constexpr int kShopSlots = 128;
// Bag slots 0 to 83 can be dropped on a selling shop; the click handler applies this bound, while
// AskSellPrice itself goes by kBagSlotCount.
constexpr int kSellableSlots = 84;
constexpr int kDragBagItem = 1;
constexpr int kShopBuying = 1;
constexpr int kShopSelling = 2;
// Purpose number handed to the message box with the sell question; the bag slot travels
// separately, in the box's m_nValue.
constexpr int kSellPurpose = 12308;
constexpr int kMenuLockText = 2130;
constexpr int kRefusedText = 1011;
constexpr int kNoChannelText = 395;
constexpr uint32_t kGreyCaption = 0xFFAAAAAA;
constexpr uint32_t kNameLineColour = 0xFFFFFF88;
constexpr uint32_t kPriceLineColour = 0xFFAAFFAA;
constexpr int kOwnChannelStyle = -3;
constexpr int kOtherChannelStyle = -2;
constexpr int kGroupRows = 5;
// The ordinary list looks at the first 15 entries of a server group; the move branch of
// ToggleChannelList is bounded by kServerChannelCount instead.
constexpr int kListedChannels = 15;

// Both ends belong to the range, which is why callers that check an index pass the count less one.
bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

// A null control counts as hidden, so the result of a failed lookup can be tested directly.
bool Shown(const SControl* pControl) {
    return pControl != nullptr && pControl->m_bVisible != 0;
}

// A window by the pointer the interface bound, or by its id when it bound none.
SControl* Window(JFieldSceneAB& scene, SControl* pBound, int nId) {
    return pBound != nullptr ? pBound : scene.ControlById(nId);
}

// The active window follows a toggled window.
void FollowActive(JFieldSceneAB& scene, SControl* pWindow) {
    SControlContainer* container = scene.m_pControlContainer;
    if (container == nullptr || pWindow == nullptr) return;
    // Hiding a window gives up the active place only if that window held it; another active window
    // keeps its place.
    if (pWindow->m_bVisible != 0)
        container->m_pActiveWindow = pWindow;
    else if (container->m_pActiveWindow == pWindow)
        container->m_pActiveWindow = nullptr;
}

// FollowActive reads the visibility that Show has just changed, so it has to come second. A
// missing window gives 1 as well.
int Toggle(JFieldSceneAB& scene, SControl* pWindow) {
    if (pWindow == nullptr) return 1;
    pWindow->Show(pWindow->m_bVisible != 0 ? 0 : 1);
    FollowActive(scene, pWindow);
    return 1;
}

// The cast gives null for a null control and for one of another class, and both are passed over.
void SetText(SControl* pControl, const char* szText) {
    if (auto* text = dynamic_cast<SText*>(pControl)) text->SetText(szText);
}

// The scene message box asks with up to two further lines.
void Ask(JFieldSceneAB& scene, int nText, int nPurpose, const char* szLine2, uint32_t dwColour2,
         const char* szLine3, uint32_t dwColour3) {
    // Without a message box the question is dropped silently, so a caller that goes on to write
    // into the box must test for it too, as AskSellPrice does.
    if (scene.m_pMessageBox == nullptr) return;
    scene.m_pMessageBox->ShowMessage(StrDef(nText), nPurpose, szLine2, dwColour2, szLine3, dwColour3, nullptr,
                                     0, nullptr, 0);
    scene.m_pMessageBox->Show(1);
}

// A window counting down its work keeps the inventory: it closes when its count has run out,
// else the request box on top goes. False when the window is not shown.
bool CountingWindowHoldsInventory(JFieldSceneAB& scene, SControl* pWindow, int nCounter) {
    if (!Shown(pWindow)) return false;
    // A count of 0 or below means the work is over: the window closes and the inventory marks go
    // with it. Either way the result is true, which ends the caller's toggle early.
    if (nCounter < 1) {
        pWindow->Show(0);
        scene.ClearInventoryMarks(-1);
    } else {
        scene.CloseTopmostRequest();
    }
    return true;
}

void AddChannelRow(SListBox* pList, const ServerEntry& entry, int nIndex, int nStyle) {
    // One byte longer than the field, which leaves room for a terminator when the name fills it.
    char name[sizeof(entry.szName) + 1];
    CopyField(name, sizeof(name), entry.szName, sizeof(entry.szName));
    // An index beyond the value tables still makes a row, with 0 for both values, instead of
    // reading past their ends.
    const bool valued = InRange(nIndex, 0, kChannelValueCount - 1);
    pList->AddItem(new SListBoxServerItem(name, entry.nCurrent, valued ? ChannelValuesA[nIndex] : 0,
                                          valued ? ChannelValuesB[nIndex] : 0, nIndex, kChannelRow, nStyle));
}

SCursor* Cursor(JFieldSceneAB& scene) {
    return scene.m_pControlContainer != nullptr ? scene.m_pControlContainer->m_pCursor : nullptr;
}

}  // namespace

int JFieldSceneAB::ToggleInventoryWindow() {
    // All three refusals come before anything is closed, so a refused toggle leaves a trade and
    // the other windows as they were. The running service reel refuses without a notice.
    if (m_bActionLockBuff != 0) {
        ShowNoticeText(kMenuLockText);
        return 1;
    }
    if (m_dwServiceReelStart != 0) return 1;
    if (m_bInventoryLock != 0) {
        ShowNoticeText(kRefusedText);
        return 1;
    }
    // These are closed or cancelled whichever way the inventory is about to go, on opening as well
    // as on hiding.
    CloseWindow29597();
    CloseItemServiceWindow();
    CloseWindow9217();
    CancelTrade();
    CancelWindow9825();
    SControl* inventory = Window(*this, m_pInventoryWnd, kInventory);
    if (inventory != nullptr) inventory->Show(inventory->m_bVisible != 0 ? 0 : 1);
    // The first shown counting window decides: the second is not looked at then, and the option
    // panels and the windows further down stay untouched.
    if (CountingWindowHoldsInventory(*this, Window(*this, m_pItemWnd28835, kWnd28835),
                                     m_nItemWnd28835Countdown) ||
        CountingWindowHoldsInventory(*this, Window(*this, m_pItemWnd28967, kWnd28967),
                                     m_nItemWnd28967Countdown))
        return 1;
    CloseTopmostRequest();
    if (IsControlShown(kOptionPanel1)) CloseOptionChangePanel(1);
    if (IsControlShown(kOptionPanel4)) CloseOptionChangePanel(4);
    FollowActive(*this, inventory);
    // The rest runs when the inventory has just been hidden, and also when there is no inventory
    // window, since Shown takes null as hidden. It ends the work that depended on the inventory:
    // repair, window 11953 in its service mode, the pending item and the sale registration.
    if (Shown(inventory)) return 1;
    if (IsControlShown(kRepairWindow)) CloseRepairWindow();
    if (IsControlShown(kWnd11953) && m_nWnd11953Mode == kWnd11953ServiceMode) CloseWindow11953();
    if (IsControlShown(kPendingItemWindow)) ClearPendingItem();
    if (IsControlShown(kShopSlotSelection)) ClearSaleRegistration();
    return 1;
}

int JFieldSceneB::ToggleChannelList(int nMode) {
    SControl* window = Window(*this, m_pChannelListWnd, kChannelWindow);
    if (window == nullptr) return 1;
    const int ownChannel = OwnRecord().cNation;
    if (window->m_bVisible == 0 && ownChannel == 0) {
        ShowNoticeText(kNoChannelText);
        return 1;
    }
    Toggle(*this, window);
    if (window->m_bVisible == 0) return 1;
    auto* list = dynamic_cast<SListBox*>(ControlById(kChannelList));
    if (list != nullptr) list->Clear();
    if (CheckChannelEntry(-1) == 0) return 1;
    const int group = g_nServerGroup;
    const int current = CurrentChannelIndex;
    if (list == nullptr || !InRange(group, 0, kServerGroupCount - 1)) return 1;
    const ServerEntry* channels = g_ServerTable[group];
    if (nMode == 99) {
        // The channel list of a move: the own channel only.
        const int row = current < kGroupRows ? current : ownChannel - 1;
        if (InRange(row, 0, kServerChannelCount - 1))
            AddChannelRow(list, channels[row], row, kOwnChannelStyle);
        SetText(ControlById(kChannelCaption), StrDef(1003));
        if (SControl* panel = ControlById(kChannelPanel)) panel->Show(0);
        return 1;
    }
    const int currentType = InRange(current, 0, kServerChannelCount - 1) ? channels[current].nNation : -1;
    for (int k = 0; k < kListedChannels; ++k) {
        const ServerEntry& entry = channels[k];
        if (entry.nCurrent < 0 || entry.nChannel != 0 || entry.nNation == currentType) continue;
        AddChannelRow(list, entry, k, entry.nNation == ownChannel ? kOwnChannelStyle : kOtherChannelStyle);
    }
    SetText(ControlById(kChannelCaption), StrDef(nMode == 1 ? 1002 : 2358));
    return 1;
}

int JFieldSceneAB::TogglePartyMatchWindow() {
    // Event modes 0 to 4 refuse the window with a notice, and this is the one path that returns 0.
    if (InRange(m_cEventMode1099, 0, 4)) {
        ShowNoticeText(kRefusedText);
        return 0;
    }
    CloseTeleportWindow();
    SControl* window = ControlById(kPartyMatchWindow);
    if (window == nullptr) return 1;
    if (window->m_bVisible != 0) {
        window->Show(0);
        FollowActive(*this, window);
        return 1;
    }
    const JHuman* own = m_pMyHuman;
    // The window does not open, and no notice says so, while the own character stands in the
    // square x 256 to 512, z 0 to 256, upper ends excluded. The test comes after the closing
    // branch, so a shown window can still be closed there.
    if (own != nullptr && own->m_fX >= 256 && own->m_fX < 512 && own->m_fZ >= 0 && own->m_fZ < 256) return 1;
    // The contents are reset while the window is still hidden, so no earlier state is seen when it
    // appears.
    ResetPartyMatchWindow();
    if (m_pControlContainer != nullptr) m_pControlContainer->SetFocus(window);
    window->Show(1);
    FollowActive(*this, window);
    return 1;
}

int JFieldSceneAB::ToggleWindow16641() {
    return Toggle(*this, ControlById(kEmotionWindow));
}

int JFieldSceneB::OpenWindow8449() {
    CancelTrade();
    SControl* window = ControlById(kWnd8449);
    if (window == nullptr) return 1;
    const auto x = static_cast<int16_t>(BackBufferWidth() / 2);
    const auto y = static_cast<int16_t>((BackBufferHeight() - window->m_sH) / 2 - 30);
    window->SetPosition(x, y);
    window->Show(1);
    if (SControl* inventory = Window(*this, m_pInventoryWnd, kInventory)) {
        inventory->SetPosition(static_cast<int16_t>(x - inventory->m_sW), y);
        inventory->Show(1);
    }
    if (SControl* repair = ControlById(kRepairWindow)) repair->Show(1);
    m_bRepairMode = 1;
    return 1;
}

int JFieldSceneAB::OnControl16148() {
    if (SControl* window = ControlById(kRequestWindow)) window->Show(0);
    if (auto* button = dynamic_cast<SButton*>(ControlById(kRequestButton)))
        button->SetTextColor(kGreyCaption);
    // The stored text may fill its field without a terminator, hence the extra byte in the copy.
    char text[sizeof(m_szRequest16148Text) + 1];
    CopyField(text, sizeof(text), m_szRequest16148Text, sizeof(m_szRequest16148Text));
    Ask(*this, 728, kRequestButton, text, kNameLineColour, nullptr, 0);
    return 1;
}

int JFieldSceneAB::OpenWorldMapFromMenu() {
    return OnVisibleWorldMap();
}

void JFieldSceneAB::OnWorldMapMouseMove(int x, int y) {
    auto* toggle = dynamic_cast<SButton*>(ControlById(kMapLabelToggle));
    if (toggle != nullptr) toggle->SetSelected(0);
    SPanel* picture = m_pWorldMapPicture;
    if (picture == nullptr) return;
    picture->m_bInteractive = toggle != nullptr && toggle->m_bSelected != 0 ? 1 : 0;
    const int w = picture->m_sW, h = picture->m_sH;
    // Passing this test also means that w and h are at least 1, which the divisions below rely on.
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    const int region = picture->GetSprite()->nFrame;
    if (!InRange(region, 0, kMapRegionCount - 1)) return;
    const MapRect& r = g_MapRegionRect[region];
    const int64_t rw = int64_t{r.nRight} - r.nLeft, rh = int64_t{r.nBottom} - r.nTop;
    // Scales the pointer from the picture to the region's rectangle, in 64 bits so the product
    // cannot overflow. In a picture 400 wide that shows 1000 to 1800, x 100 becomes 1200.
    m_nMapCursor[0] = static_cast<int32_t>(int64_t{x} * rw / w + r.nLeft);
    // The vertical axis is turned over: picture rows count downwards while map values grow
    // upwards. With height 400 and a range of 2000 to 2800, y 100 becomes 2600.
    m_nMapCursor[1] = static_cast<int32_t>(int64_t{h - y} * rh / h + r.nTop);
    SControl* tooltip = ControlById(kMapLabelTooltip);
    int px0 = 0, py0 = 0;
    picture->GetAbsolutePosition(&px0, &py0);
    // The label positions divide by the rectangle's sides, so an empty rectangle skips the search
    // and counts as no hit.
    if (rw > 0 && rh > 0) {
        for (int i = 0; i < static_cast<int>(std::size(m_Memos)); ++i) {
            const MapMemo& label = m_Memos[i];
            if (label.nX <= 0 || label.nX < r.nLeft || label.nX >= r.nRight || label.nZ < r.nTop ||
                label.nZ >= r.nBottom)
                continue;
            // The reverse of the pointer scaling above: a label at 1200 in the range 1000 to 1800
            // is drawn at 100 of 400.
            const auto px = static_cast<int>(int64_t{w} * (label.nX - r.nLeft) / rw);
            const auto py = static_cast<int>(h - int64_t{h} * (label.nZ - r.nTop) / rh);
            if (x < px - kMapLabelHalf || x >= px + kMapLabelHalf || y < py - kMapLabelHalf ||
                y >= py + kMapLabelHalf)
                continue;
            if (tooltip != nullptr) {
                tooltip->SetPosition(static_cast<int16_t>(px0 + px + kMapLabelOffset),
                                     static_cast<int16_t>(py0 + py + kMapLabelOffset));
                tooltip->Show(1);
            }
            // The first label that fits wins; where two squares overlap, the one with the lower
            // index is reported.
            m_nHoveredMapLabel = i;
            return;
        }
    }
    m_nHoveredMapLabel = -1;
    if (tooltip != nullptr) tooltip->Show(0);
}

int JFieldSceneB::OnShopSlotClick(int nSlot) {
    SCursor* cursor = Cursor(*this);
    const bool holding = cursor != nullptr && cursor->m_nDragKind != kDragNothing;
    if (!InRange(nSlot, 0, kShopSlots - 1)) {
        if (holding) DropHeldIcon();
        return 1;
    }
    if (m_nShopMode == kShopBuying) {
        BeginShopPurchase(nSlot);
    } else if (m_nShopMode == kShopSelling) {
        if (holding && cursor->m_nDragKind == kDragBagItem &&
            InRange(cursor->m_nDragSlot, 0, kSellableSlots - 1))
            AskSellPrice(cursor->m_nDragSlot);
        else if (holding)
            DropHeldIcon();
    }
    return 1;
}

void JFieldSceneAB::AskSellPrice(int nBagSlot) {
    // The slot number was passed by value, so clearing the drag first does not lose it.
    DropHeldIcon();
    const CharacterRecord& record = OwnRecord();
    if (!InRange(nBagSlot, 0, kBagSlotCount - 1)) return;
    const ItemInstance& item = record.Bag[nBagSlot];
    const int unit = BASE_GetInvenSlotPrice(&record, nBagSlot);
    const ItemRecord* definition = game_tables::FindItem(item.wItemId);
    if (unit < 0 || definition == nullptr) return;
    // Only a stackable item is priced by its count, and a count of 0 or 1 is taken as one piece.
    const int count = definition->sStackKind != 0 && item.wCount > 1 ? item.wCount : 1;
    char name[kStrDefLength];
    GetItemDisplayName(item.wItemId, name, sizeof(name));
    char nameLine[kStrDefLength + 16];
    if (count >= 2)
        std::snprintf(nameLine, sizeof(nameLine), "%s[%d]", name, count);
    else
        std::snprintf(nameLine, sizeof(nameLine), "%s", name);
    const int tax = BASE_CalcTax32(&record, unit, m_nTaxNation, m_nTaxRates[0], m_nTaxRates[1], nullptr,
                                   CurrentChannelIndex);
    // The tax comes off each piece before multiplying, and a negative tax is ignored. A unit price
    // of 1000, tax 50 and count 3 give 2850; 64 bits keep a large stack from overflowing.
    const int64_t total = (int64_t{unit} - (tax > 0 ? tax : 0)) * count;
    char digits[32], grouped[48];
    std::snprintf(digits, sizeof(digits), "%lld", static_cast<long long>(total));
    // If grouping fails, the plain digits are shown instead.
    if (!FormatThousands(digits, grouped, sizeof(grouped)))
        std::snprintf(grouped, sizeof(grouped), "%s", digits);
    char priceLine[kStrDefLength + 64];
    std::snprintf(priceLine, sizeof(priceLine), "%s : %s", StrDef(37), grouped);
    Ask(*this, 38, kSellPurpose, nameLine, kNameLineColour, priceLine, kPriceLineColour);
    if (m_pMessageBox != nullptr) m_pMessageBox->m_nValue = nBagSlot;
}

void JFieldSceneAB::SendItemChat(int nContainer, int nSlot) {
    if (InRange(m_cEventMode1099, 0, 5)) return;
    auto* input =
        dynamic_cast<SEditableText*>(m_pChatInput != nullptr ? m_pChatInput : ControlById(kChatInputId));
    const char* typed = input != nullptr ? input->GetText() : "";
    char kept[kEditTextLimit + 1];
    CopyField(kept, sizeof(kept), typed, kEditTextLimit);
    const char* text = kept;
    if (text[0] != '\0' && std::strchr(kChatPrefixCharacters, text[0]) != nullptr) ++text;

    MSG_ItemChat msg{};
    msg.byContainer = static_cast<uint8_t>(nContainer);
    msg.bySlot = static_cast<uint8_t>(nSlot);
    char said[sizeof(msg.szText) + 1] = {};
    if (m_nChatMode == kChatModeWhisper) {
        // The addressee, a blank and the message; a name of 17 bytes or more links to everyone.
        const char* blank = std::strchr(text, ' ');
        const size_t name = blank != nullptr ? static_cast<size_t>(blank - text) : std::strlen(text);
        if (text[0] != '\0' && name < sizeof(msg.szName) + 1) {
            msg.byMode = kChatModeWhisper;
            std::memcpy(msg.szName, text, name);
            if (blank != nullptr) CopyChatText(said, blank + 1, sizeof(msg.szText));
        }
    } else {
        msg.byMode = static_cast<uint8_t>(m_nChatMode);
        if (std::strlen(text) >= 2) CopyChatText(said, text, sizeof(msg.szText));
    }
    std::memcpy(msg.szText, said, std::strlen(said));
    BuildChatPrefix(kept, 1);
    SendTypedRecord(msg, kMsgItemChat);
}
