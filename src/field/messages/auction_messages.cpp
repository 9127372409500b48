// The player's auction: the full list of the twelve own entries (three groups), one entry, the
// whole auction area and the proceeds alone; and the claim of expired entries that the area's
// arrival and the hourly check send.
#include <cstdio>
#include <cstring>

#include "base/game_clock.h"
#include "base/world_entry.h"
#include "data/text_format.h"
#include "data/trade_entries.h"
#include "field/core/field_scene.h"
#include "field/messages/item_cells.h"
#include "field/messages/message_sending.h"
#include "field/messages/message_support.h"
#include "field/windows/control_events.h"
#include "platform/system/system.h"
#include "ui/smessage_panel.h"

namespace {

using namespace field_controls;

constexpr int kAuctionWindow = 17153;
constexpr int kAuctionGrid = 17239;
constexpr int kAuctionGridCount = 17243;
constexpr int kProceedsControl = 17268;
constexpr int kInventoryWindow = 29585;
constexpr int kPageButton17157 = 1;
constexpr int16_t kStateListed = 1;
constexpr int16_t kStateOther = 2;
constexpr int kNameBytes = 20;

#pragma pack(push, 1)
struct AuctionListRecord {
    uint8_t Unused0[8];
    int32_t nA;
    uint8_t Unused12[4];
    int32_t nB;
    int32_t nC;
    ItemInstance Item;
    char szName[kNameBytes];
};
struct MSG_AuctionList {
    MSG_Header Header;
    uint8_t Unused12[4];
    int64_t llProceeds;
    AuctionListRecord Listed[JFieldSceneAB::kAuctionEntries];
    ItemInstance Second[JFieldSceneAB::kAuctionEntries];
    ItemInstance Third[JFieldSceneAB::kAuctionEntries];
};
struct MSG_AuctionEntry {
    MSG_Header Header;
    uint8_t Unused12[4];
    AuctionEntry Entry;
};
struct MSG_AuctionProceeds {
    MSG_Header Header;
    uint8_t Unused12[4];
    int64_t llProceeds;
};
struct MSG_AuctionClaimExpired {
    MSG_Header Header;
    int32_t nEntry;
};
#pragma pack(pop)
static_assert(sizeof(AuctionListRecord) == 64);
static_assert(offsetof(AuctionListRecord, nB) == 16);
static_assert(offsetof(AuctionListRecord, szName) == 44);
static_assert(sizeof(MSG_AuctionList) == 1272);
static_assert(offsetof(MSG_AuctionList, Second) == 792);
static_assert(offsetof(MSG_AuctionList, Third) == 1032);
static_assert(sizeof(MSG_AuctionEntry) == 56);
static_assert(sizeof(JFieldSceneAB::AuctionArea) == 512);
static_assert(sizeof(MSG_AuctionClaimExpired) == 16);
static_assert(offsetof(MSG_AuctionClaimExpired, nEntry) == 12);

// The id is read as signed, so 0 and values from 0x8000 up both count as an empty slot.
bool HoldsItem(const ItemInstance& item) {
    return static_cast<int16_t>(item.wItemId) > 0;
}

// An entry's state and display index, the two 16-bit halves of its first field.
void SetStateIndex(AuctionEntry& entry, int16_t sState, int16_t sIndex) {
    // The state takes the first two bytes and the index the next two. On a little-endian machine
    // state 1 with index 3 makes nField0 0x00030001. StateOf and IndexOf read the same halves
    // back.
    std::memcpy(reinterpret_cast<uint8_t*>(&entry.nField0), &sState, 2);
    std::memcpy(reinterpret_cast<uint8_t*>(&entry.nField0) + 2, &sIndex, 2);
}
int16_t StateOf(const AuctionEntry& entry) {
    int16_t state;
    std::memcpy(&state, &entry.nField0, 2);
    return state;
}
int16_t IndexOf(const AuctionEntry& entry) {
    int16_t index;
    std::memcpy(&index, reinterpret_cast<const uint8_t*>(&entry.nField0) + 2, 2);
    return index;
}

// An entry that shows only its item: values a, b, c cleared.
void ItemOnly(AuctionEntry& entry, int16_t sIndex, const ItemInstance& item) {
    // Clearing the whole entry first removes the end time and price that a listed record may have
    // left in the slot.
    std::memset(&entry, 0, sizeof(entry));
    SetStateIndex(entry, kStateOther, sIndex);
    entry.Item = item;
}

// Only the controls are emptied. The stored area stays, so RefreshAuctionList can fill the grid
// again.
void EmptyAuctionGrid(JFieldSceneAB& scene) {
    item_cells::ClearGrid(Find(scene, kAuctionGrid));
    SetText(Find(scene, kAuctionGridCount), "0");
}

// 64-bit proceeds "%I64d" with thousands separators.
void ShowProceeds(JFieldSceneAB& scene, int64_t llProceeds) {
    char digits[32];
    char grouped[48];
    FormatInt64(digits, sizeof digits, llProceeds);
    // If the grouping fails, the plain digits are shown instead.
    if (!FormatThousands(digits, grouped, sizeof grouped))
        std::snprintf(grouped, sizeof grouped, "%s", digits);
    SetText(Find(scene, kProceedsControl), grouped);
}

}  // namespace

// Rebuilds the area from the message's three groups, then draws it and swaps the inventory window
// for the auction window. The order of the loops matters, since the first two write to the same
// slots.
void JFieldScene::OnPacketAuctionList(char* pMsg) {
    const auto msg = ReadMessage<MSG_AuctionList>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    // Slots without an item in the message stay zeroed. Their state 0 is not kStateListed, so the
    // expiry check passes over them.
    std::memset(&m_AuctionArea, 0, sizeof(m_AuctionArea));
    m_AuctionArea.llProceeds = msg.llProceeds;
    char notice[64] = {};
    for (int k = 0; k < kAuctionEntries; ++k) {
        const AuctionListRecord& record = msg.Listed[k];
        if (!HoldsItem(record.Item)) continue;
        AuctionEntry& entry = m_AuctionArea.Entries[k];
        SetStateIndex(entry, kStateListed, static_cast<int16_t>(k));
        entry.nEndTime = record.nA;
        // Copies eight bytes, nB and then nC, into the 64-bit price.
        std::memcpy(&entry.llPrice, &record.nB, sizeof(entry.llPrice));
        entry.Item = record.Item;
        // The name may fill its 20 bytes without a terminator, so the precision bounds the read.
        // The longest notice is 17 + 20 + 1 characters and fits the 64 bytes. With several named
        // records the last one wins.
        if (record.szName[0] != '\0')
            std::snprintf(notice, sizeof notice, "Auction List of [%.*s]", kNameBytes, record.szName);
    }
    for (int k = 0; k < kAuctionEntries; ++k) {
        // An item here replaces a listed record of the same slot, and its state then keeps it out
        // of the expiry claim.
        if (HoldsItem(msg.Second[k]))
            ItemOnly(m_AuctionArea.Entries[k], static_cast<int16_t>(k), msg.Second[k]);
    }
    for (int k = 0; k < kAuctionEntries; ++k) {
        // The third group has its own array, and its display indices follow on from the first
        // twelve: k = 0 becomes 12 and k = 11 becomes 23.
        if (HoldsItem(msg.Third[k]))
            ItemOnly(m_AuctionSecondEntries[k], static_cast<int16_t>(k + kAuctionEntries), msg.Third[k]);
    }
    RefreshAuctionList(0);
    if (notice[0] != '\0' && m_pNoticePanel != nullptr) m_pNoticePanel->ShowNotice(notice, 0, 0, 3000);
    SelectAuctionWindowTab(kPageButton17157);
    Show(Find(*this, kInventoryWindow), false);
    Show(Find(*this, kAuctionWindow), true);
}

// The entry carries its slot in the upper half of its first field. The new entry is stored whether
// or not the window is open, but the grid is refilled only while it is shown.
void JFieldScene::OnPacketAuctionSlot(char* pMsg) {
    const auto msg = ReadMessage<MSG_AuctionEntry>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    EmptyAuctionGrid(*this);
    const int16_t index = IndexOf(msg.Entry);
    // Only the twelve slots exist: a negative index is refused like one above 11.
    if (index < 0 || index >= kAuctionEntries) return;
    m_AuctionArea.Entries[index] = msg.Entry;
    if (IsControlShown(kAuctionWindow)) RefreshAuctionList(0);
}

void JFieldScene::OnPacketAuctionRefresh(char* pMsg) {
    // The message is the area itself, header included, so it must reach the area's full 512 bytes
    // before they are copied from its start.
    if (!Reaches(ReadMessage<MSG_Header>(pMsg), sizeof(AuctionArea))) return;
    std::memcpy(&m_AuctionArea, pMsg, sizeof(m_AuctionArea));
    ClaimExpiredAuctions(GameTime());
    if (IsControlShown(kAuctionWindow)) RefreshAuctionList(0);
}

// Keeps the stored proceeds and the shown text in step without touching the entries.
void JFieldScene::OnPacketAuctionMoney(char* pMsg) {
    const auto msg = ReadMessage<MSG_AuctionProceeds>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    m_AuctionArea.llProceeds = msg.llProceeds;
    ShowProceeds(*this, msg.llProceeds);
}

void JFieldSceneAB::ClaimExpiredAuctions(DWORD dwTime) {
    m_dwAuctionRefreshTime = dwTime;
    // The end times are the server's clock: the offset brings them to the local one.
    const int64_t now = platform::GetWallClockSeconds();
    for (int k = 0; k < kAuctionEntries; ++k) {
        const AuctionEntry& entry = m_AuctionArea.Entries[k];
        if (StateOf(entry) != kStateListed) continue;
        if (int64_t{entry.nEndTime} - ServerClockOffset - now >= 0) continue;
        MSG_AuctionClaimExpired claim{};
        claim.nEntry = k;
        SendTypedRecord(claim, kMsgAuctionRequest);
    }
}
