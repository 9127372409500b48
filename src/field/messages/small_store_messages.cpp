// Sixteen small messages that each store a few values into the own record, the Pran record or a
// list of the scene and refresh the one window that shows them.
#include <cstdio>
#include <cstring>

#include "base/options.h"
#include "data/character_record.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/trade_entries.h"
#include "field/core/field_scene.h"
#include "field/messages/message_support.h"
#include "field/windows/control_events.h"
#include "ui/shop_rows.h"
#include "ui/slist_box.h"
#include "world/jhuman.h"

namespace {

using namespace field_controls;

constexpr int kStoredPranSlots[2] = {84, 85};
constexpr int kPortraitFirst = 94;
constexpr int kPortraitSecond = 95;
constexpr int kPages = 5;
constexpr int kPageEntries = 12;
constexpr int kCounterControl = 17446;
constexpr int kZonePairs = 5;
constexpr size_t kZonePairTable = offsetof(CharacterRecord, sSavedX);
constexpr int kZonePairText = 748;
constexpr int kSearchList = 17221;
constexpr int kSearchPageText = 17222;
constexpr int kSearchRecords = 6;
constexpr int kEntryWindowControl = 28706;
constexpr int kPranStepAfterValue = 17;

#pragma pack(push, 1)
struct MSG_ByteValue {
    MSG_Header Header;
    uint8_t byValue;
    uint8_t Unused13[3];
    int32_t nValue;
};
struct MSG_PranVitals {
    MSG_Header Header;
    int32_t nMaxHP;
    int32_t nMaxMP;
    int16_t sValues[2];
};
struct MSG_PranStage {
    MSG_Header Header;
    uint8_t byValue[4];
};
struct MSG_Byte {
    MSG_Header Header;
    uint8_t byValue;
};
struct MSG_PortraitValues {
    MSG_Header Header;
    int16_t sFirst;
    int16_t sSecond;
};
struct MSG_PagedList {
    MSG_Header Header;
    int32_t nPage;
    int16_t sValues[kPageEntries];
    uint8_t byValues[kPageEntries];
};
struct MSG_BodyShape {
    MSG_Header Header;
    uint8_t byShape[3];
};
struct MSG_Int {
    MSG_Header Header;
    int32_t nValue;
};
struct MSG_ZonePair {
    MSG_Header Header;
    int32_t nIndex;
    int16_t sFirst;
    uint8_t Unused18[2];
    int32_t nSecond;
};
struct MSG_PremiumList {
    MSG_Header Header;
    uint8_t Data[192];
};
struct AuctionSearchName {
    char szName[16];
};
struct MSG_AuctionSearch {
    MSG_Header Header;
    AuctionEntry Records[kSearchRecords];
    uint8_t Unused252[4];
    AuctionSearchName Names[kSearchRecords];
};
struct MSG_EventEntryFlags {
    MSG_Header Header;
    uint8_t Unused12[12];
    int16_t sValues[2];
    uint8_t byFirst[7];
    uint8_t Unused35;
    uint8_t bySecond[7];
};
#pragma pack(pop)
static_assert(sizeof(MSG_ByteValue) == 20);
static_assert(sizeof(MSG_PranVitals) == 24);
static_assert(sizeof(MSG_PagedList) == 52);
static_assert(offsetof(MSG_PagedList, byValues) == 40);
static_assert(sizeof(MSG_ZonePair) == 24);
static_assert(sizeof(MSG_AuctionSearch) == 352);
static_assert(offsetof(MSG_AuctionSearch, Names) == 256);
static_assert(sizeof(MSG_EventEntryFlags) == 43);
static_assert(sizeof(MSG_PremiumList::Data) == sizeof(ObjectManagerState::m_PremiumShopList));

// Goes through g_pObjectManager without a test, so a handler must have checked the pointer before
// it calls this.
PranRecord& Pran() {
    return g_pObjectManager->m_PranRecord;
}

bool HasItem(const ItemInstance& item) {
    return item.wItemId != 0;
}

// "%d" with thousands separators.
void ShowGrouped(JFieldSceneAB& scene, int nId, int64_t value) {
    // The longest 64-bit value has 20 characters with its sign and 26 with its separators, so both
    // buffers have room. If the grouping fails, the plain digits are shown instead.
    char digits[32];
    char grouped[48];
    std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value));
    if (!FormatThousands(digits, grouped, sizeof grouped))
        std::snprintf(grouped, sizeof grouped, "%s", digits);
    SetText(Find(scene, nId), grouped);
}

}  // namespace

void JFieldScene::OnPacketPranSlotValue(char* pMsg) {
    const auto msg = ReadMessage<MSG_ByteValue>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg)) || g_pObjectManager == nullptr) return;
    // The message counts slots from 1 and the scene from 0, so 1 is stored as 0, and 0 is stored
    // as -1.
    m_cOwnPranSlot = static_cast<int8_t>(msg.byValue - 1);
    Pran().nExp = msg.nValue;
    RefreshPranWindow();
}

void JFieldScene::OnPacketPranVitals(char* pMsg) {
    const auto msg = ReadMessage<MSG_PranVitals>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg)) || g_pObjectManager == nullptr) return;
    Pran().nMaxHP = msg.nMaxHP;
    Pran().nMaxMP = msg.nMaxMP;
    std::memcpy(Pran().sStatus, msg.sValues, sizeof(Pran().sStatus));
    RefreshPranWindow();
}

void JFieldScene::OnPacketPranStage(char* pMsg) {
    const auto msg = ReadMessage<MSG_PranStage>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg)) || g_pObjectManager == nullptr) return;
    // The Pran display option knows three settings; any other goes back to the first.
    if (g_Options.Pran < 0 || g_Options.Pran > 2) g_Options.Pran = 0;
    m_byOwnPranByte = msg.byValue[0];
    Pran().byTemperament = msg.byValue[1];
    Pran().byGauge = msg.byValue[2];
    g_pObjectManager->m_dwPranRecordWord = msg.byValue[3];
    RefreshPranStageView();
}

void JFieldScene::OnPacketPranStep(char* pMsg) {
    const auto msg = ReadMessage<MSG_Byte>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg)) || g_pObjectManager == nullptr) return;
    // The byte is stored before the step call, which gets the same fixed step whatever the byte
    // says.
    Pran().cInteraction = static_cast<int8_t>(msg.byValue);
    SetPranInteractionStep(kPranStepAfterValue);
}

void JFieldScene::OnPacketPranPortraits(char* pMsg) {
    const auto msg = ReadMessage<MSG_PortraitValues>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg)) || g_pObjectManager == nullptr) return;
    const ItemInstance& first = g_pObjectManager->m_Storage[kStoredPranSlots[0]];
    const ItemInstance& second = g_pObjectManager->m_Storage[kStoredPranSlots[1]];
    // A single stored Pran fills both portraits. With only slot 85 taken, both images get its item
    // and sSecond; with only slot 84 taken, both get that item and sFirst. With neither, the
    // portraits stay as they are.
    if (HasItem(first)) {
        SetPranPortraitImages(kPortraitFirst, first.wItemId, msg.sFirst);
        if (HasItem(second))
            SetPranPortraitImages(kPortraitSecond, second.wItemId, msg.sSecond);
        else
            SetPranPortraitImages(kPortraitSecond, first.wItemId, msg.sFirst);
    } else if (HasItem(second)) {
        SetPranPortraitImages(kPortraitFirst, second.wItemId, msg.sSecond);
        SetPranPortraitImages(kPortraitSecond, second.wItemId, msg.sSecond);
    }
}

void JFieldScene::OnPacketGuildMemberByte1(char* pMsg) {
    const auto msg = ReadMessage<MSG_ByteValue>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    // nValue picks the member and byValue is the new value. The middle number is all that tells
    // this handler from OnPacketGuildMemberRank, which passes 26.
    SetGuildMemberByte(msg.nValue, 25, msg.byValue);
}

void JFieldScene::OnPacketGuildMemberRank(char* pMsg) {
    const auto msg = ReadMessage<MSG_ByteValue>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    SetGuildMemberByte(msg.nValue, 26, msg.byValue);
}

void JFieldScene::OnPacketPagedList(char* pMsg) {
    const auto msg = ReadMessage<MSG_PagedList>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    // The page is an index into both stored tables, so anything outside 0 to 4 is dropped before
    // it is used.
    if (msg.nPage < 0 || msg.nPage >= kPages) return;
    // Page 0 begins a new list and clears all five pages, so a shorter list leaves no old rows
    // behind. The other pages must therefore come after it: a page that came before page 0 would
    // be wiped.
    if (msg.nPage == 0) {
        std::memset(m_sPagedValues, 0, sizeof(m_sPagedValues));
        std::memset(m_byPagedBytes, 0, sizeof(m_byPagedBytes));
    }
    std::memcpy(m_sPagedValues[msg.nPage], msg.sValues, sizeof(msg.sValues));
    std::memcpy(m_byPagedBytes[msg.nPage], msg.byValues, sizeof(msg.byValues));
}

void JFieldScene::OnPacketBodyShape(char* pMsg) {
    const auto msg = ReadMessage<MSG_BodyShape>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    // The shape belongs to the character named as the sender in the header. If that character is
    // not in view, nothing is kept for later.
    if (JHuman* human = InView(*this, msg.Header.SenderId))
        human->SetBodyShape(msg.byShape[0], msg.byShape[1], msg.byShape[2], 1);
}

void JFieldScene::OnPacketCounterText(char* pMsg) {
    const auto msg = ReadMessage<MSG_Int>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    m_nCounterValue = msg.nValue;
    ShowGrouped(*this, kCounterControl, msg.nValue);
}

void JFieldScene::OnPacketGuildByte(char* pMsg) {
    const auto msg = ReadMessage<MSG_Byte>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    m_byGuildByte = msg.byValue;
    RefreshGuildInfo();
}

void JFieldScene::OnPacketRequestBox(char* pMsg) {
    const auto msg = ReadMessage<MSG_Int>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    control_events::OpenRequest(*this, msg.nValue, 0, 0);
}

void JFieldScene::OnPacketZonePair(char* pMsg) {
    const auto msg = ReadMessage<MSG_ZonePair>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg)) || g_pObjectManager == nullptr) return;
    // Five saved points follow one another in the own record: any other index is refused.
    if (msg.nIndex < 0 || msg.nIndex >= kZonePairs) return;
    // The second value travels as 32 bits but is saved as 16, so just its low half is kept. Index
    // 2 writes the 4 bytes that start 8 bytes after sSavedX.
    const int16_t pair[2] = {msg.sFirst, static_cast<int16_t>(msg.nSecond)};
    std::memcpy(reinterpret_cast<uint8_t*>(&OwnRecord()) + kZonePairTable + sizeof(pair) * msg.nIndex, pair,
                sizeof(pair));
    ChooseZoneCaption();
    ShowNoticeText(kZonePairText);
}

void JFieldScene::OnPacketCashShopList(char* pMsg) {
    const auto msg = ReadMessage<MSG_PremiumList>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg)) || g_pObjectManager == nullptr) return;
    std::memcpy(g_pObjectManager->m_PremiumShopList, msg.Data, sizeof(msg.Data));
    RefreshPremiumStorage(-1);
}

void JFieldScene::OnPacketAuctionSearch(char* pMsg) {
    const auto msg = ReadMessage<MSG_AuctionSearch>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    static_assert(sizeof(m_AuctionSearch.Records) == sizeof(msg.Records));
    static_assert(sizeof(m_AuctionSearch.szNames) == sizeof(msg.Names));
    std::memcpy(m_AuctionSearch.Records, msg.Records, sizeof(msg.Records));
    std::memcpy(m_AuctionSearch.szNames, msg.Names, sizeof(msg.Names));
    // Reads the 16-bit value at byte 20 of a stored record. Zero there marks a record without an
    // entry, both for the flag and for the list below.
    auto recordValue = [this](int k) {
        int16_t value;
        std::memcpy(&value, reinterpret_cast<const uint8_t*>(&m_AuctionSearch.Records[k]) + 20,
                    sizeof(value));
        return value;
    };
    // The flag is raised as soon as one of the six records is zero, not just when all are. Five
    // results set it to 1, and a full page of six leaves it 0.
    m_bAuctionSearchEmpty = 0;
    for (int k = 0; k < kSearchRecords; ++k) {
        if (recordValue(k) == 0) m_bAuctionSearchEmpty = 1;
    }
    if (auto* list = dynamic_cast<SListBox*>(Find(*this, kSearchList))) {
        list->Clear();
        for (int k = 0; k < kSearchRecords; ++k) {
            const char* stored = m_AuctionSearch.szNames[k];
            // Skipped records leave no gap in the list, so a row's place can differ from its
            // record. That is why the item is given k: with record 1 skipped, the second row still
            // carries index 2.
            if (stored[0] == '\0' || recordValue(k) == 0) continue;
            // A name may fill its field.
            char name[sizeof(m_AuctionSearch.szNames[k]) + 1] = {};
            std::memcpy(name, stored, sizeof(m_AuctionSearch.szNames[k]));
            list->AddItem(new SListBoxAuctionItem(m_AuctionSearch.Records, name, k));
        }
    }
    char page[16];
    // Pages count from 0 inside the scene and from 1 on screen. The text is set even when the list
    // control was not found.
    std::snprintf(page, sizeof page, "%d", m_nAuctionPage + 1);
    SetText(Find(*this, kSearchPageText), page);
}

void JFieldScene::OnPacketEventEntryFlags(char* pMsg) {
    const auto msg = ReadMessage<MSG_EventEntryFlags>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    std::memcpy(m_sEventEntryValues, msg.sValues, sizeof(msg.sValues));
    // Both groups share one array of 14: byFirst goes to places 0 to 6 and bySecond to 7 to 13.
    // Whatever non-zero value comes in is stored as 1.
    for (int k = 0; k < 7; ++k) {
        m_byEventEntryFlags[k] = msg.byFirst[k] != 0 ? 1 : 0;
        m_byEventEntryFlags[7 + k] = msg.bySecond[k] != 0 ? 1 : 0;
    }
    RefreshStampWindow();
    if (m_nEventEntryFlag == 1) Show(Find(*this, kEntryWindowControl), true);
}
