// The items with windows of their own, and the two combination windows: the five-slot window 28835
// and the ten-slot window 28967. An item used from the bag opens its class's window; the
// combination windows take bag items into their grids, run a 3000 ms progress bar once confirmed
// and then send their request (0x3F2F or 0x3F33); the server answers with the same type, which
// refills the window and may open it in its result or confirm mode.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/game_clock.h"
#include "base/message_types.h"
#include "base/msg_header.h"
#include "data/character_record.h"
#include "data/item_record.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene.h"
#include "field/items/core_windows.h"
#include "field/items/item_requests.h"
#include "field/messages/item_cells.h"
#include "field/messages/message_sending.h"
#include "field/messages/message_support.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "ui/item_rows.h"
#include "ui/scontrol_container.h"
#include "ui/sgrid_box.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"

using namespace core_windows;

namespace {

using S = JFieldSceneAB;
constexpr int kProgressMs = 3000;
constexpr int kTradeWindow = 9729;
constexpr int kBagGap = 20;
constexpr int kTextEmptyConfirm = 2262;
constexpr int kTextRefusedItem = 2260;
constexpr uint32_t kRed = 0xFFFF8686;
constexpr uint32_t kBlue = 0xFF9F9FEE;

// One combination window: its controls, its state in the scene and its texts.
struct CombineWindow {
    int nWindowId;
    // The grids have consecutive ids, so grid k is nFirstGrid + k.
    int nFirstGrid;
    // Besides bounding the loops, this number tells the two windows apart: 5 selects the texts and
    // request size of the smaller one.
    int nGrids;
    int nBarId;
    int nOkId;
    int nIconKind;
    int nFullText;
    uint16_t wType;
    // Bag slot of the item the window was opened with; it travels beside the filled slots in the
    // request.
    int S::*pUsedSlot;
    // Functions and not member pointers, since a member pointer to an array carries the array's
    // length in its type and the two windows could not share one.
    int32_t* (*pSlots)(S&);
    ItemInstance* (*pArea)(S&);
    // 0 while the player fills the grids, 1 for a result, 2 when the server's items wait for
    // confirmation.
    int32_t S::*pMode;
    // Milliseconds left on the bar, 0 when it is idle. It has to be set together with pLastTime:
    // with an old time the first step spans the whole bar and ends it at once.
    int32_t S::*pRemaining;
    DWORD S::*pLastTime;
    int32_t S::*pBarWidth;
};

// The values are matched to the fields by position, so a field added to CombineWindow must be
// added at the same place in both tables.
const CombineWindow kFive = {
    28835,
    28842,
    5,
    28847,
    28849,
    54,
    2261,
    kMsgCombine5Answer,
    &S::m_nCombine5UsedSlot,
    [](S& s) { return s.m_nCombine5Slots; },
    [](S& s) { return s.m_Combine5Items; },
    &S::m_nItemWnd28835Mode,
    &S::m_nItemWnd28835Countdown,
    &S::m_dwCombine5ProgressTime,
    &S::m_nItemWnd28835BarWidth,
};

const CombineWindow kTen = {
    28967,
    28979,
    10,
    28989,
    28991,
    55,
    2288,
    kMsgCombine10Answer,
    &S::m_nCombine10UsedSlot,
    [](S& s) { return s.m_nCombine10Slots; },
    [](S& s) { return s.m_Combine10Items; },
    &S::m_nItemWnd28967Mode,
    &S::m_nItemWnd28967Countdown,
    &S::m_dwCombine10ProgressTime,
    &S::m_nItemWnd28967BarWidth,
};

void SetText(S& s, int nId, const char* szText) {
    field_ui::SetText(s.ControlById(nId), szText);
}

void SetText(S& s, int nId, int nText, uint32_t dwColour) {
    SControl* control = s.ControlById(nId);
    field_ui::SetText(control, StrDef(nText));
    field_ui::SetColour(control, dwColour);
}

void ShowBag(S& s) {
    field_ui::Show(s.m_pInventoryWnd, 1);
}

bool ValidBagSlot(int nSlot) {
    return nSlot >= 0 && nSlot < kBagSlotCount;
}

// The texts of a window's mode.
void ShowModeTexts(S& s, const CombineWindow& w, int nMode) {
    const int ok = nMode == 0 ? 2250 : nMode == 1 ? 2251 : 2252;
    SetText(s, w.nOkId, StrDef(ok));
    if (w.nGrids == 5) {
        SetText(s, 28851, StrDef(nMode == 0 ? 2246 : 2248));
        SetText(s, 28852, StrDef(nMode == 0 ? 2247 : 2249));
        return;
    }
    SetText(s, 28993, StrDef(2246));
    if (nMode == 0) {
        SetText(s, 28994, 2278, kRed);
        for (int k = 0; k < 3; ++k) SetText(s, 28995 + k, 2279 + k, kBlue);
        return;
    }
    // Modes 1 and 2 only colour 28994. Its text comes from OnCombine10Answer, which formats the
    // name carried by the message.
    field_ui::SetColour(s.ControlById(28994), kBlue);
    SetText(s, 28995, 2283, kBlue);
    SetText(s, 28996, 2284, kBlue);
    SetText(s, 28997, 2285, kRed);
}

// Slots, item copies and icons are emptied together; a slot of -1 means that no bag item stands
// behind the grid.
void EmptyWindow(S& s, const CombineWindow& w) {
    int32_t* slots = w.pSlots(s);
    ItemInstance* area = w.pArea(s);
    for (int k = 0; k < w.nGrids; ++k) {
        slots[k] = -1;
        area[k] = {};
        EmptyGrid(s.ControlById(w.nFirstGrid + k));
    }
}

void Open(S& s, const CombineWindow& w, int nMode, bool bBagBeside) {
    SControl* window = s.ControlById(w.nWindowId);
    // Without its window nothing changes, not even the mode.
    if (window == nullptr) return;
    s.*w.pMode = nMode;
    ShowModeTexts(s, w, nMode);
    // Only mode 0 starts empty. In the other modes the items that FillFromAnswer has just put in
    // must stay.
    if (nMode == 0) EmptyWindow(s, w);
    // Zero makes UpdateProgress return at once, so opening the window again cancels a running bar
    // and its request.
    s.*w.pRemaining = 0;
    s.*w.pLastTime = 0;
    SControl* bag = s.m_pInventoryWnd;
    const int bagWidth = bag != nullptr ? bag->m_sW : 0;
    // The bag's width is counted in even when the bag is hidden. With a back buffer 1024 wide, a
    // bag of 200 and a window of 300, x is 262 and the bag goes to 582, after the gap of 20.
    const auto x = static_cast<int16_t>((BackBufferWidth() - bagWidth - window->m_sW) / 2);
    const auto y = static_cast<int16_t>((BackBufferHeight() - window->m_sH) / 2);
    window->SetPosition(x, y);
    window->Show(1);
    if (s.m_pControlContainer != nullptr) {
        s.m_pControlContainer->m_pActiveWindow = window;
        s.m_pControlContainer->SetFocus(window);
    }
    if (bag == nullptr) return;
    // Mode 0 needs the bag to drag from, so it is placed and shown. The other modes move it only
    // when asked to and when it is already visible.
    const bool place = nMode == 0 || (bBagBeside && bag->m_bVisible != 0);
    if (!place) return;
    bag->SetPosition(static_cast<int16_t>(x + window->m_sW + kBagGap), y);
    if (nMode == 0) bag->Show(1);
}

bool Refused(int nClass) {
    static constexpr int kRefused[] = {10,  40,  41,  42,  71,  100, 201, 401, 402,
                                       403, 506, 507, 710, 711, 713, 724, 733};
    return std::find(std::begin(kRefused), std::end(kRefused), nClass) != std::end(kRefused);
}

// A bag item dropped on one of the window's grids goes into its first free grid; a refused item
// and a full window keep the drag.
int DropOnWindow(S& s, const CombineWindow& w, int nSlot, bool (*pCanDrop)(int)) {
    const int bagSlot = DraggedBagSlot(s, nSlot, w.nGrids, Busy::kItemService, w.nFirstGrid + nSlot);
    if (bagSlot < 0) return 1;
    const ItemInstance& item = s.OwnRecord().Bag[bagSlot];
    const ItemRecord* r = RecordOf(item);
    // An item without a record is refused as well, with an empty name in the notice.
    if (r == nullptr || !pCanDrop(r->sKind) || r->byMoveValue == 1 || r->byNoRefine == 1) {
        char text[kStrDefLength] = {};
        FormatTableText(text, sizeof(text), StrDef(kTextRefusedItem), r != nullptr ? r->szName : "");
        control_events::ShowNoticeLine(s, text);
        return 1;
    }
    // The grid under the cursor does not decide the place: with grids 0 and 1 filled, a drop on
    // grid 4 lands in grid 2. Grids without a control are passed over.
    int free = -1;
    for (int k = 0; k < w.nGrids && free < 0; ++k) {
        const auto* grid = dynamic_cast<const SGridBox*>(s.ControlById(w.nFirstGrid + k));
        if (grid != nullptr && grid->m_nIconCount == 0) free = k;
    }
    if (free < 0) {
        s.ShowNoticeText(w.nFullText);
        return 1;
    }
    // The slot is what the request sends later, and the item copy is what the icon shows. The bag
    // keeps its item, which is only marked, and the drag ends last, once the item has been taken
    // in.
    w.pSlots(s)[free] = bagSlot;
    w.pArea(s)[free] = item;
    ShowRecord(s.ControlById(w.nFirstGrid + free), &w.pArea(s)[free], w.nIconKind);
    s.RefreshInventorySlot(bagSlot, kMarkCyan);
    s.DropHeldIcon();
    return 1;
}

// The confirmation box of the OK button (purpose: the button), with what its answer sends.
void AskConfirmation(S& s, const CombineWindow& w) {
    // The used slot is checked before the bag is read with it; outside the bag, slot 0 and item id
    // 0 are passed on instead.
    const int used = s.*w.pUsedSlot;
    s.m_RequestInputs.nWorldState = s.*w.pMode;
    s.m_RequestInputs.bySlot = static_cast<uint8_t>(ValidBagSlot(used) ? used : 0);
    s.m_RequestInputs.pAsker = s.ControlById(w.nWindowId);
    const int usedItem = ValidBagSlot(used) ? s.OwnRecord().Bag[used].wItemId : 0;
    control_events::OpenRequest(s, w.nOkId, usedItem, s.*w.pMode);
}

int ConfirmPrepared(S& s, const CombineWindow& w) {
    // Slot 0 is enough to look at, because DropOnWindow fills the first free grid and so the first
    // item lands there.
    if (w.pSlots(s)[0] < 0) {
        s.ShowNoticeText(kTextEmptyConfirm);
        return 1;
    }
    AskConfirmation(s, w);
    return 1;
}

// Byte value of a bag slot in a request (-1 for an empty slot goes as 255).
uint8_t SlotByte(int nSlot) {
    return static_cast<uint8_t>(nSlot & 0xFF);
}

// The start request of a window whose grid count the record's slots match.
template <typename Record>
void SendStart(S& s, const CombineWindow& w) {
    Record msg{};
    msg.nSubKind = 1;
    msg.byUsedSlot = SlotByte(s.*w.pUsedSlot);
    const int32_t* slots = w.pSlots(s);
    for (int k = 0; k < w.nGrids && k < static_cast<int>(sizeof(msg.bySlots)); ++k)
        msg.bySlots[k] = SlotByte(slots[k]);
    SendTypedRecord(msg, w.wType);
}

void UpdateProgress(S& s, const CombineWindow& w, DWORD dwTime) {
    SControl* window = s.ControlById(w.nWindowId);
    if (window == nullptr || window->m_bVisible == 0 || s.*w.pRemaining <= 0) return;
    // The clock's step is wrap-safe; a step beyond the bar's length ends it.
    const DWORD step = std::min<DWORD>(dwTime - s.*w.pLastTime, kProgressMs + 1);
    s.*w.pRemaining -= static_cast<int32_t>(step);
    s.*w.pLastTime = dwTime;
    SControl* bar = s.ControlById(w.nBarId);
    const int remaining = s.*w.pRemaining;
    if (remaining >= 1 && remaining <= kProgressMs) {
        if (bar != nullptr)
            bar->SetSize(static_cast<int16_t>(static_cast<int64_t>(s.*w.pBarWidth) *
                                              (kProgressMs - remaining) / kProgressMs),
                         bar->m_sH);
        return;
    }
    s.*w.pRemaining = 0;
    s.*w.pLastTime = 0;
    if (bar != nullptr) bar->SetSize(static_cast<int16_t>(s.*w.pBarWidth), bar->m_sH);
    s.ClearInventoryMarks(-1);
    if (w.nGrids == 5)
        SendStart<MSG_Combine5Start>(s, w);
    else
        SendStart<MSG_Combine10Start>(s, w);
    window->Show(0);
}

// The items of an answer fill the window's area and grids.
void FillFromAnswer(S& s, const CombineWindow& w, const char* pItems, int nCount) {
    // Works on the item copies and icons and leaves the slot numbers alone. The caller must have
    // held nCount to the grids and checked that the message contains that many items.
    ItemInstance* area = w.pArea(s);
    // All grids are emptied first, so those beyond nCount do not keep items from before.
    for (int k = 0; k < w.nGrids; ++k) {
        area[k] = {};
        EmptyGrid(s.ControlById(w.nFirstGrid + k));
    }
    for (int k = 0; k < nCount; ++k) {
        std::memcpy(&area[k], pItems + k * sizeof(ItemInstance), sizeof(ItemInstance));
        ShowRecord(s.ControlById(w.nFirstGrid + k), &area[k], w.nIconKind);
    }
}

// Sub-kind 1: the used item is the server's, and the window asks to confirm unless a trade is open.
// False when the slot is none of the bag's.
bool TakeUsedSlot(S& s, const CombineWindow& w, int8_t cSlot) {
    // The byte is signed, so 255 in the message arrives as -1 and is refused.
    if (!ValidBagSlot(cSlot)) return false;
    s.*w.pUsedSlot = cSlot;
    return true;
}

// With the trade window open, the player gets the plain result mode and no mark in the bag instead
// of the question.
void OpenAfterAnswer(S& s, const CombineWindow& w, int nUsedSlot) {
    if (!s.IsControlShown(kTradeWindow)) {
        s.RefreshInventorySlot(nUsedSlot, kMarkCyan);
        Open(s, w, 2, true);
    } else {
        Open(s, w, 1, true);
    }
}

#pragma pack(push, 1)
// Mirrors the message byte for byte, hence the packing and the offset checks below. The items
// follow directly after these 48 bytes.
struct MSG_Combine5Answer {
    MSG_Header Header;
    int32_t nKind;
    int8_t cUsedSlot;
    uint8_t Unnamed17[5];
    uint8_t bySubKind;
    uint8_t Unnamed23;
    int32_t nCount;
    uint8_t Unnamed28[20];
};
// The items follow after 72 bytes. A message of kind 8 carries no items and is read only up to
// bySummary, so it may be shorter than the struct.
struct MSG_Combine10Answer {
    MSG_Header Header;
    uint8_t byKind;
    uint8_t Unnamed13[3];
    int8_t cUsedSlot;
    uint8_t bySummary[2];
    uint8_t Unnamed19[8];
    uint8_t bySubKind;
    int32_t nCount;
    uint8_t Unnamed32[40];
};
#pragma pack(pop)
static_assert(sizeof(MSG_Combine5Answer) == 48);
static_assert(offsetof(MSG_Combine5Answer, cUsedSlot) == 16);
static_assert(offsetof(MSG_Combine5Answer, bySubKind) == 22);
static_assert(offsetof(MSG_Combine5Answer, nCount) == 24);
static_assert(sizeof(MSG_Combine10Answer) == 72);
static_assert(offsetof(MSG_Combine10Answer, cUsedSlot) == 16);
static_assert(offsetof(MSG_Combine10Answer, bySummary) == 17);
static_assert(offsetof(MSG_Combine10Answer, bySubKind) == 27);
static_assert(offsetof(MSG_Combine10Answer, nCount) == 28);

constexpr size_t kCombine10TextAt = 272;
constexpr size_t kCombine10TextSize = 128;
constexpr uint8_t kSummaryKind = 8;
constexpr int kPurposeSummary = 28998;

// The answer's item count, held to the window's grids.
int HeldCount(int32_t nCount, int nGrids) {
    // A count of 12 for ten grids becomes 10 and -3 becomes 0. Without the lower bound, a negative
    // count would turn into a huge size in the length check.
    return std::clamp<int32_t>(nCount, 0, nGrids);
}

}  // namespace

bool JFieldSceneAB::CanDropOnCombine5(int nClass) {
    return !Refused(nClass);
}

bool JFieldSceneAB::CanDropOnCombine10(int nClass) {
    return !Refused(nClass);
}

void JFieldSceneAB::OpenCombineWindow5(int nMode) {
    Open(*this, kFive, nMode, true);
}

void JFieldSceneAB::OpenCombineWindow10(int nMode) {
    Open(*this, kTen, nMode, true);
}

void JFieldSceneAB::StartCombineCountdown(int nRequestType, DWORD dwNow) {
    const CombineWindow& window = nRequestType == kFive.nOkId ? kFive : kTen;
    this->*window.pRemaining = kProgressMs;
    this->*window.pLastTime = dwNow;
}

int JFieldSceneAB::UseSpecialItem(int nItemId, int nSlot, int nFlag) {
    const ItemRecord* r = game_tables::FindItem(nItemId);
    if (r == nullptr || !ValidBagSlot(nSlot)) return 0;
    const int kind = r->nLevel;
    switch (r->sKind) {
        case 243:
            OpenGradeChangeWindow(nItemId, nSlot);
            return 1;
        case 305:
            OpenPuzzleBoard(nSlot, nFlag);
            return 1;
        case 729:
            OpenConvertCoreWindow(nItemId, nSlot);
            return 1;
        case 732: {
            if (kind != 1 && kind != 2) return 0;
            const CombineWindow& w = kind == 1 ? kFive : kTen;
            this->*w.pUsedSlot = nSlot;
            RefreshInventorySlot(nSlot, kMarkCyan);
            ShowBag(*this);
            Open(*this, w, 0, true);
            return 1;
        }
        case 733: {
            if (nFlag == 0 || (kind != 1 && kind != 2)) return 0;
            ShowBag(*this);
            MSG_CombineAnswer msg{};
            msg.nSubKind = 5;
            msg.bySlot = static_cast<uint8_t>(nSlot);
            SendTypedRecord(msg, kind == 1 ? kMsgCombine5Answer : kMsgCombine10Answer);
            return 1;
        }
        case 739:
            OpenPuzzlePieceExchange(nSlot, OwnRecord().Bag[nSlot].wCount);
            return 1;
        default:
            return 0;
    }
}

// nSlot counts from the window's first grid and is not a control id.
int JFieldScene::OnCombine5Slot(int nSlot, int) {
    return DropOnWindow(*this, kFive, nSlot, &JFieldSceneAB::CanDropOnCombine5);
}

int JFieldScene::OnCombine10Slot(int nSlot, int) {
    return DropOnWindow(*this, kTen, nSlot, &JFieldSceneAB::CanDropOnCombine10);
}

int JFieldScene::ConfirmCombine5() {
    return ConfirmPrepared(*this, kFive);
}

int JFieldScene::ConfirmCombine10() {
    return ConfirmPrepared(*this, kTen);
}

// Asks without the test of slot 0 that ConfirmCombine5 makes: an answer fills the item copies but
// not the slots, so slot 0 does not tell whether items are shown.
int JFieldScene::OnControl28849() {
    AskConfirmation(*this, kFive);
    return 1;
}

int JFieldScene::OnControl28991() {
    AskConfirmation(*this, kTen);
    return 1;
}

void JFieldScene::UpdateCombineProgress5(DWORD dwTime) {
    UpdateProgress(*this, kFive, dwTime);
}

void JFieldScene::UpdateCombineProgress10(DWORD dwTime) {
    UpdateProgress(*this, kTen, dwTime);
}

void JFieldScene::OnCombine5Answer(char* pMsg) {
    using field_controls::Reaches;
    const auto msg = field_controls::ReadMessage<MSG_Combine5Answer>(pMsg);
    // The length is checked twice: first for the fixed part, so that the count can be relied on as
    // received, then for the items it announces.
    if (!Reaches(msg.Header, sizeof(msg))) return;
    const int count = HeldCount(msg.nCount, kFive.nGrids);
    if (!Reaches(msg.Header, sizeof(msg) + count * sizeof(ItemInstance))) return;
    FillFromAnswer(*this, kFive, pMsg + sizeof(msg), count);
    switch (msg.bySubKind) {
        case 1:
            if (TakeUsedSlot(*this, kFive, msg.cUsedSlot)) OpenAfterAnswer(*this, kFive, msg.cUsedSlot);
            return;
        // These sub-kinds show the result in mode 1 and leave the bag where it is. Sub-kinds not
        // listed refill the grids without opening the window.
        case 2:
        case 3:
        case 6:
        case 11:
        case 12:
        case 13:
        case 14:
            Open(*this, kFive, 1, false);
            return;
        default:
            return;
    }
}

void JFieldScene::OnCombine10Answer(char* pMsg) {
    using field_controls::Reaches;
    const auto msg = field_controls::ReadMessage<MSG_Combine10Answer>(pMsg);
    // Handled before the full length check, because 19 bytes are enough for a summary.
    if (msg.byKind == kSummaryKind) {
        if (!Reaches(msg.Header, offsetof(MSG_Combine10Answer, bySummary) + sizeof(msg.bySummary))) return;
        // Adds up three byte counts. The first shares its place with the signed slot and is turned
        // back to unsigned, so 200 counts as 200 and not as -56.
        const int n = static_cast<uint8_t>(msg.cUsedSlot) + msg.bySummary[0] + msg.bySummary[1];
        if (n == 0) {
            LayoutListText(0, m_nListTextValue);
            return;
        }
        char text[kStrDefLength] = {};
        FormatTableText(text, sizeof(text), StrDef(2290), n);
        control_events::OpenMessageBox(*this, kPurposeSummary, StrDef(2291), text);
        return;
    }
    if (!Reaches(msg.Header, sizeof(msg))) return;
    const int count = HeldCount(msg.nCount, kTen.nGrids);
    if (!Reaches(msg.Header, sizeof(msg) + count * sizeof(ItemInstance))) return;
    FillFromAnswer(*this, kTen, pMsg + sizeof(msg), count);
    // Other sub-kinds end here with the grids refilled. Unlike in the five-slot window, sub-kind 6
    // also needs a valid used slot before the window opens.
    if (msg.bySubKind != 1 && msg.bySubKind != 6) return;
    if (!TakeUsedSlot(*this, kTen, msg.cUsedSlot)) return;
    // The text at +272 is bounded by the message's end and by its field.
    char name[kCombine10TextSize + 1] = {};
    // A message of 300 bytes leaves room for 28 characters, and a shorter one than 273 gives an
    // empty name. The buffer is zeroed and one byte longer than the field, so the copy is
    // terminated even when all 128 bytes are used.
    if (msg.Header.Size > kCombine10TextAt) {
        const size_t room = std::min<size_t>(msg.Header.Size - kCombine10TextAt, kCombine10TextSize);
        const size_t length = strnlen(pMsg + kCombine10TextAt, room);
        std::memcpy(name, pMsg + kCombine10TextAt, length);
    }
    if (msg.bySubKind == 1)
        OpenAfterAnswer(*this, kTen, msg.cUsedSlot);
    else
        Open(*this, kTen, 1, false);
    char text[kStrDefLength] = {};
    FormatTableText(text, sizeof(text), StrDef(2282), static_cast<const char*>(name));
    SetText(*this, 28994, text);
}
