// Personal shops: the setup window 9809 (where a shop may stand, its title and offer entries and
// the open request 0x3019), the buyer's view of another player's shop (grid 9844) and the sell
// buttons of the bag and the Pran bag that an item is dropped on.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/framework_utils.h"
#include "base/login_state.h"
#include "base/message_types.h"
#include "base/msg_header.h"
#include "data/character_record.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/map_attribute.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_rules.h"
#include "field/combat/combat_requests.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/item_cells.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "ui/item_rows.h"
#include "ui/row_parts.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/sgrid_box.h"
#include "ui/smessage_box.h"
#include "world/jhuman.h"

using namespace control_events;

namespace {

using S = JFieldSceneAB;
constexpr int kOfferEntries = kRequest3019Entries;
constexpr int kTitleBytes = 32;
constexpr uint16_t kShopAttribute = 4;
constexpr int kPlaceText = 262;
constexpr int kBannedTitleText = 18;
constexpr int kNoTitleText = 53;
constexpr int kNoFirstEntryText = 56;
constexpr int kBrowseGrid = 9844;
constexpr int kBrowseRows = 10;
constexpr int kOtherShopContainer = 12;
constexpr uint32_t kPriceColour = 0xFFAAFFAA;
// Values of a grid's m_nLastAction, which OnShopBrowseRow reads to tell a purchase question from a
// direct item request.
constexpr int kGridLeftPress = 1;
constexpr int kGridRightPress = 3;
constexpr int kBagSellButton = 29596;
constexpr int kPranSellButton = 15146;
constexpr int kNoSaleKind = 71;
constexpr int kNoSaleText = 1932;
constexpr int kWarnedKind = 507;
constexpr int kWarningText = 912;
constexpr uint32_t kRed = 0xFFFF0000;
// Windows that show another player's priced offer; the setup window waits while one is open.
constexpr int kOfferViewWindows[] = {9825, 9841};

#pragma pack(push, 1)
// Packed to one byte because the request is sent and stored as raw bytes; the asserts below pin
// the offsets, so a changed field stops the build instead of shifting the data.
struct ShopOfferEntry {
    int64_t llPrice;
    int16_t sSlot;  // bag slot, -1 for an empty entry
    uint8_t Unnamed10[2];
    ItemInstance Item;
};
// The entries start at byte 48 and fill the remaining 320 of the 368 bytes.
struct MSG_OpenPersonalShop {
    MSG_Header Header;
    int16_t sOwnId;
    uint8_t Unnamed14[2];
    char szTitle[kTitleBytes];
    ShopOfferEntry Entries[kOfferEntries];
};
#pragma pack(pop)
static_assert(sizeof(ShopOfferEntry) == kRequest3019EntrySize);
static_assert(offsetof(ShopOfferEntry, sSlot) == 8);
static_assert(offsetof(ShopOfferEntry, Item) == 12);
static_assert(offsetof(MSG_OpenPersonalShop, sOwnId) == 12);
static_assert(offsetof(MSG_OpenPersonalShop, szTitle) == 16);
static_assert(offsetof(MSG_OpenPersonalShop, Entries) == 48);
static_assert(sizeof(MSG_OpenPersonalShop) == 368);
// The scene's record keeps the entries' bag slots where the closers mark them empty.
static_assert(offsetof(MSG_OpenPersonalShop, Entries) + offsetof(ShopOfferEntry, sSlot) ==
              kRequest3019EntryOffset);
// The record is copied into and out of m_Request3019, so the buffer may be larger than the record
// but never smaller.
static_assert(sizeof(MSG_OpenPersonalShop) <= kRequest3019Size);

// Returns a copy, so changes made to it do not reach the scene until they are written back, as
// OpenPersonalShop does after sending.
MSG_OpenPersonalShop OfferRecord(const S& s) {
    MSG_OpenPersonalShop record;
    std::memcpy(&record, s.m_Request3019, sizeof(record));
    return record;
}

SCursor* Cursor(S& s) {
    return s.m_pControlContainer != nullptr ? s.m_pControlContainer->m_pCursor : nullptr;
}
void EndDrag(S& s) {
    if (SCursor* cursor = Cursor(s)) cursor->StopDragging();
}

// A missing grid gives 0, which is neither press value, so the caller takes no action.
int GridAction(S& s, int nGridId) {
    const auto* grid = dynamic_cast<const SGridBox*>(s.ControlById(nGridId));
    return grid != nullptr ? grid->m_nLastAction : 0;
}

void ItemName(int nItemId, char (&szOut)[kStrDefLength]) {
    GetItemDisplayName(nItemId, szOut, sizeof(szOut));
}

bool PersonalShopPlaceRule(JFieldSceneAB& scene) {
    const JHuman* own = scene.m_pMyHuman;
    if (own == nullptr) return false;
    if ((BASE_GetMapAttr(combat::CellOf(own->m_fX), combat::CellOf(own->m_fZ)) & kShopAttribute) == 0)
        return false;
    const int zone = scene.m_nZoneX;
    if (zone < 0 || zone >= kOwnedZones || g_nServerGroup < 0 || g_nServerGroup >= 7) return true;
    const int owner = g_nZoneOwner[zone][g_nServerGroup];
    const int nation = scene.OwnRecord().cNation;
    return !(owner > 0 && (nation <= 0 || owner != nation) && owner != g_sAlliedNation);
}

}  // namespace

int JFieldSceneAB::ToggleWindow9809() {
    for (int id : kOfferViewWindows) {
        if (IsControlShown(id)) return 1;
    }
    SControl* window = m_pWnd9809;
    if (window == nullptr) return 1;
    if (window->m_bVisible != 0) {
        CloseWindow9809();
        return 1;
    }
    if (!PersonalShopPlaceRule(*this)) {
        ShowNoticeText(kPlaceText);
        return 1;
    }
    // A fresh setup: no title and ten empty entries.
    std::memset(m_Request3019, 0, sizeof(m_Request3019));
    for (int entry = 0; entry < kOfferEntries; ++entry) {
        const int16_t empty = -1;
        std::memcpy(m_Request3019 + kRequest3019EntryOffset + entry * kRequest3019EntrySize, &empty,
                    sizeof(empty));
    }
    field_ui::SetText(m_pWnd9809Controls[0], "");
    RefreshTradeOfferGrid();
    window->Show(1);
    if (m_pInventoryWnd != nullptr) m_pInventoryWnd->Show(1);
    if (m_pControlContainer != nullptr) m_pControlContainer->m_pActiveWindow = window;
    Focus(*this, m_pWnd9809Controls[0]);
    return 1;
}

int JFieldSceneAB::OpenPersonalShop() {
    if (m_pWnd9809 == nullptr || m_pWnd9809->m_bVisible == 0) return 1;
    if (!PersonalShopPlaceRule(*this)) {
        ShowNoticeText(kPlaceText);
        return 1;
    }
    SControl* input = m_pWnd9809Controls[0];
    char title[kTitleBytes] = {};
    CopyTextBounded(title, field_ui::TextOf(input), sizeof(title));
    if (BASE_ContainsBanWord(title, 1) != 0) {
        ShowNoticeText(kBannedTitleText);
        field_ui::SetText(input, "");
        return 1;
    }
    std::memcpy(m_Request3019 + offsetof(MSG_OpenPersonalShop, szTitle), title, sizeof(title));
    if (title[0] == '\0') {
        ShowNoticeText(kNoTitleText);
        return 1;
    }
    MSG_OpenPersonalShop record = OfferRecord(*this);
    const ShopOfferEntry& first = record.Entries[0];
    if (first.sSlot == -1 || first.Item.wItemId == 0) {
        ShowNoticeText(kNoFirstEntryText);
        Focus(*this, input);
        return 1;
    }
    uint64_t sum = 0;
    for (const ShopOfferEntry& entry : record.Entries) sum += static_cast<uint64_t>(entry.llPrice);
    m_llPersonalShopSum = static_cast<int64_t>(sum);
    record.sOwnId = static_cast<int16_t>(OwnCharacterId);
    SendTypedRecord(record, kMsgTradeOffer);
    std::memcpy(m_Request3019, &record, sizeof(record));
    CloseWindow9809();
    return 1;
}

int JFieldSceneAB::OnOfferGridCell(int nCell) {
    // Cells 0 to 9 belong to the offer and need nothing here; a press beyond them drops the drag.
    if (nCell > kOfferEntries - 1) EndDrag(*this);
    return 1;
}

// The grid's last action picks the outcome: a left press asks about the purchase, a right press
// sends the item row request at once.
int JFieldSceneAB::OnShopBrowseRow(int nRow) {
    if (nRow < 0 || nRow >= kBrowseRows) {
        EndDrag(*this);
        return 1;
    }
    const ItemInstance& item = m_OfferItems[nRow];
    if (!item_cells::IsItem(item.wItemId)) return 1;
    const int action = GridAction(*this, kBrowseGrid);
    if (action == kGridLeftPress) {
        char name[kStrDefLength];
        ItemName(item.wItemId, name);
        char grouped[40];
        FormatGroupedNumber(grouped, sizeof(grouped), m_llOfferPrices[nRow]);
        char line[kStrDefLength + 48];
        std::snprintf(line, sizeof(line), "%s : %s", StrDef(37), grouped);
        OpenMessageBox(*this, 9844, StrDef(33), name, 0xFFFFFFFF, line, kPriceColour);
        // The box carries the row, not the item, so the answer has to look up m_OfferItems again.
        if (m_pMessageBox != nullptr) m_pMessageBox->m_nValue = nRow;
    } else if (action == kGridRightPress) {
        const int seller = m_nWnd9841Value;
        // The seller's id is checked against 1 to 2047 first; outside that range nothing is sent.
        if (seller >= 1 && seller <= 2047) SendItemRowRequest(item, nRow, kOtherShopContainer, seller);
    }
    return 1;
}

int JFieldSceneB::OnShopBuyButton(int nControlId) {
    if (RefuseWhileMenuLocked()) return 1;
    SCursor* cursor = Cursor(*this);
    if (cursor == nullptr) return 1;
    const int container = nControlId == kBagSellButton    ? kContainerBag
                          : nControlId == kPranSellButton ? kContainerPranBag
                                                          : -1;
    const int slot = cursor->m_nDragSlot;
    const ItemInstance* item = nullptr;
    if (container == kContainerBag && cursor->m_nDragKind == kContainerBag && slot >= 0 &&
        slot < kBagSlotCount)
        item = &OwnRecord().Bag[slot];
    if (container == kContainerPranBag && cursor->m_nDragKind == kContainerPranBag && slot >= 0 &&
        slot < kPranBagSlotCount && g_pObjectManager != nullptr)
        item = &g_pObjectManager->m_PranRecord.Bag[slot];
    const int id = item != nullptr ? item->wItemId : 0;
    const ItemRecord* record =
        item_cells::IsItem(id) && (id < 100 || id > 116) ? game_tables::FindItem(id) : nullptr;
    if (record != nullptr && record->sKind == kNoSaleKind) {
        ShowNoticeText(kNoSaleText);
    } else if (record != nullptr) {
        char name[kStrDefLength];
        ItemName(id, name);
        if (record->sKind == kWarnedKind)
            OpenMessageBox(*this, 29588, StrDef(174), name, 0xFFFFFFFF, StrDef(kWarningText), kRed);
        else
            OpenMessageBox(*this, 29588, StrDef(174), name);
        if (m_pMessageBox != nullptr) {
            m_pMessageBox->m_nValue = slot;
            m_nMessageBoxValue2 = container;
        }
    }
    cursor->StopDragging();
    return 1;
}
