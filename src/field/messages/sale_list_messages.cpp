// The sale list: a browsed page of 40 offers and the player's own 12, both kept in the scene
// manager's shop records so the sale windows draw them; the two answers that take one offer off a
// list, and the close of the shop's slot selection. Every message here has one exact size.
#include <cstdio>
#include <cstring>

#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/trade_entries.h"
#include "field/core/field_scene_ab.h"
#include "field/messages/message_reading.h"
#include "field/messages/message_support.h"
#include "ui/shop_rows.h"
#include "ui/slist_box.h"
#include "ui/sscroll_bar.h"

namespace {

using namespace field_controls;

constexpr int kOwnSaleCount = 12;
constexpr int kEmptyPageText = 1500;
constexpr int kPageTextControl = 19018;
constexpr size_t kSellerBytes = sizeof(SaleEntry::szSeller);

#pragma pack(push, 1)
struct MSG_SalePage {
    MSG_Header Header;
    uint8_t Unused12[4];
    SaleEntry Entries[kSaleEntryCount];
    int16_t sTotal;
    int16_t sPage;
    uint8_t Unused2580[4];
};
struct MSG_OwnSaleList {
    MSG_Header Header;
    uint8_t Unused12[4];
    SaleEntry Entries[kOwnSaleCount];
};
struct MSG_SaleEntryGone {
    MSG_Header Header;
    uint8_t Unused12[4];
    int32_t nKey[2];
    uint8_t byOwnDone;   // +24, the own list's answer
    uint8_t byPageDone;  // +25, the page's answer
    uint8_t Unused26[6];
};
#pragma pack(pop)
static_assert(sizeof(MSG_SalePage) == 2584);
static_assert(sizeof(MSG_OwnSaleList) == 784);
static_assert(sizeof(MSG_SaleEntryGone) == 32);
static_assert(sizeof(ObjectManagerState::PersonalShopRecords::SaleRecords) == sizeof(MSG_SalePage::Entries));
static_assert(sizeof(ObjectManagerState::PersonalShopRecords::Block) == sizeof(MSG_OwnSaleList::Entries));

// This and OwnEntries are views into the manager's records, not copies, and neither tests
// g_pObjectManager; callers must do so first.
SaleEntry* PageEntries() {
    return reinterpret_cast<SaleEntry*>(g_pObjectManager->m_PersonalShop.SaleRecords);
}
SaleEntry* OwnEntries() {
    return reinterpret_cast<SaleEntry*>(g_pObjectManager->m_PersonalShop.Block);
}

// A zeroed entry has item id 0 and so counts as empty, which is how a removed offer drops out of
// the own list.
bool HoldsItem(const SaleEntry& entry) {
    const int id = entry.Item.wItemId;
    return id >= 1 && id <= 25999;
}

// The first entry with the two identifying values is zeroed; false when none matches.
bool ZeroFirstMatch(SaleEntry* pEntries, int nCount, const int32_t (&nKey)[2]) {
    for (int i = 0; i < nCount; ++i) {
        // Both values must match, and the search stops at the first hit, so a duplicate further on
        // stays. Later entries do not move up.
        if (pEntries[i].nField0 != nKey[0] || pEntries[i].nEndTime != nKey[1]) continue;
        std::memset(&pEntries[i], 0, sizeof(SaleEntry));
        return true;
    }
    return false;
}

// The seller's name as a text (the field may fill all its bytes).
void SellerOf(const SaleEntry& entry, char (&szOut)[kSellerBytes + 1]) {
    std::memcpy(szOut, entry.szSeller, kSellerBytes);
    szOut[kSellerBytes] = '\0';
}

}  // namespace

// Rewrites the rows already in the page list from the shop records. Each row gets the whole array
// and its index, while a row of another type is skipped.
void JFieldSceneAB::FillSaleRows() {
    SListBox* list = m_pShopSaleLists[0];
    if (list == nullptr || g_pObjectManager == nullptr) return;
    SaleEntry* entries = PageEntries();
    for (int r = 0; r < kSaleEntryCount; ++r) {
        auto* row = dynamic_cast<SListBoxSaleItem*>(list->GetItem(r));
        if (row == nullptr) continue;
        char seller[kSellerBytes + 1];
        SellerOf(entries[r], seller);
        row->SetRow(entries, seller, r);
    }
}

void JFieldSceneAB::RefreshOwnSaleList() {
    SListBox* list = m_pShopSaleLists[1];
    if (list == nullptr || g_pObjectManager == nullptr) return;
    list->Clear();
    SaleEntry* entries = OwnEntries();
    for (int i = 0; i < kOwnSaleCount; ++i) {
        // The row gets the index of the entry, not its place in the list: with only entries 0 and
        // 3 filled, the list's two rows refer to 0 and 3.
        if (HoldsItem(entries[i])) list->AddItem(new SListBoxSaleItem(entries, nullptr, i));
    }
}

void JFieldSceneAB::OnPacketSalePage(char* pMsg) {
    if (!field_messages::HasSize(pMsg, sizeof(MSG_SalePage)) || g_pObjectManager == nullptr) return;
    const auto msg = ReadMessage<MSG_SalePage>(pMsg);
    m_nSaleTotal = msg.sTotal;
    m_nSalePage = msg.sPage;
    // An empty result only adds the notice; the rest still runs, so the previous page is replaced.
    if (msg.sTotal < 1) ShowNoticeText(kEmptyPageText);
    std::memcpy(PageEntries(), msg.Entries, sizeof(msg.Entries));
    // The scene keeps its own copy of the items, which must follow each change of the page
    // entries; OnPacketSalePageEntryGone renews it too.
    for (int i = 0; i < kSaleEntryCount; ++i) m_SaleEntryItems[i] = msg.Entries[i].Item;
    FillSaleRows();
    // The division rounds up: 80 offers make 2 pages and 81 make 3. No offers still count as one
    // page, so the text reads 1 and not 0.
    const int pages = msg.sTotal < 1 ? 1 : (msg.sTotal + kSaleEntryCount - 1) / kSaleEntryCount;
    char text[32];
    // sPage counts from 0, the display from 1.
    std::snprintf(text, sizeof text, "%d / %d", msg.sPage + 1, pages);
    SetText(Find(*this, kPageTextControl), text);
    // Selection and scroll place belong to the page before, so the new one starts at its top.
    if (SListBox* list = m_pShopSaleLists[0]) {
        list->SetSelection(0);
        list->SetTopIndex(0);
        if (Shown(list->m_pScrollBar)) list->m_pScrollBar->SetPosition(0);
    }
}

void JFieldSceneAB::OnPacketSaleList(char* pMsg) {
    if (!field_messages::HasSize(pMsg, sizeof(MSG_OwnSaleList)) || g_pObjectManager == nullptr) return;
    const auto msg = ReadMessage<MSG_OwnSaleList>(pMsg);
    std::memcpy(OwnEntries(), msg.Entries, sizeof(msg.Entries));
    RefreshOwnSaleList();
}

void JFieldSceneAB::OnPacketSalePageEntryGone(char* pMsg) {
    if (!field_messages::HasSize(pMsg, sizeof(MSG_SaleEntryGone)) || g_pObjectManager == nullptr) return;
    const auto msg = ReadMessage<MSG_SaleEntryGone>(pMsg);
    if (msg.byPageDone != 1) return;
    if (ZeroFirstMatch(PageEntries(), kSaleEntryCount, msg.nKey)) {
        for (int i = 0; i < kSaleEntryCount; ++i) m_SaleEntryItems[i] = PageEntries()[i].Item;
    }
    // The rows are redrawn even without a match; a removed offer leaves an empty entry in its
    // place until another page arrives.
    FillSaleRows();
}

void JFieldSceneAB::OnPacketOwnSaleEntryGone(char* pMsg) {
    if (!field_messages::HasSize(pMsg, sizeof(MSG_SaleEntryGone)) || g_pObjectManager == nullptr) return;
    const auto msg = ReadMessage<MSG_SaleEntryGone>(pMsg);
    if (msg.byOwnDone != 1) return;
    ZeroFirstMatch(OwnEntries(), kOwnSaleCount, msg.nKey);
    // The list is rebuilt rather than edited, so the rows after the removed offer close the gap.
    RefreshOwnSaleList();
}

void JFieldSceneAB::OnPacketSaleSlotClosed(char* pMsg) {
    // Only the size is checked, header plus four bytes; the value in those bytes is not used.
    if (!field_messages::HasSize(pMsg, sizeof(MSG_Header) + 4)) return;
    ClearSaleRegistration();
}
