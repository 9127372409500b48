// Small community and nation state and the gain notices: the five Devirs of a nation with their
// remaining times, the alliance summary, the three leader names, the relic materials, a quest
// notice, the experience gained (with the share a companion takes) and a trade offer.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "data/item_record.h"
#include "data/object_manager_state.h"
#include "data/quest_record.h"
#include "field/messages/guild_messages.h"
#include "field/messages/message_reading.h"
#include "field/messages/message_support.h"
#include "field/messages/service_window_messages.h"
#include "platform/system/system.h"
#include "ui/row_parts.h"
#include "world/jhuman.h"

namespace {

using community_messages::AnnounceText;
using community_messages::CopyText;
using community_messages::SetLabel;
using community_messages::SystemText;
using field_controls::ReadMessage;

constexpr int kDevirCount = kDevirSpotCount;
constexpr int kDevirItems = kDevirListItems;
static_assert(JFieldSceneAB::kDevirPages == kDevirListCount &&
              JFieldSceneAB::kDevirPageItems == kDevirListItems);
// The item a Devir page shows in an empty first or fifth place.
constexpr uint16_t kDevirPlaceholderItem = 5790;
// Frames for m_nDevirIconFrame. The two active and contested frames serve both the own nation and
// the targeted one; DevirIcon picks which state numbers lead to them.
constexpr int kDevirOwnActive = 47;
constexpr int kDevirOwnContested = 46;
constexpr int kDevirIdle = 73;
constexpr int kDevirChangedText = 397;
constexpr int kDevirText = 1057;
constexpr int kFourthDevirText = 1056;
constexpr int kFourthDevirTopText = 1058;
constexpr int kSecondsText = 78, kMinutesText = 79, kHoursText = 80, kDaysText = 81, kMonthsText = 82;
constexpr int kAllianceButtons = 10788;
constexpr int kAllianceSlots = 4;
constexpr int kQuestNoticeText = 1463;
constexpr int kCompanionSlot = 10;
constexpr int kCompanionFullState = 97;

#pragma pack(push, 1)
// Kept as raw bytes. The handler copies the records whole and looks only at byte 0 of a record, to
// tell an empty place from a used one.
struct DevirRecord {
    uint8_t Bytes[28];
};
struct MSG_AllDevirInfo {
    MSG_Header Header;
    int32_t nNation;
    // Five Devirs of five items at 20 bytes each make 500 bytes, so Records starts at 16 + 500 =
    // 516. Its 25 records of 28 bytes put nEnd at 1216, which the asserts below hold fixed.
    ItemInstance Items[kDevirCount][kDevirItems];
    DevirRecord Records[kDevirCount][kDevirItems];
    // End times in wall-clock seconds, not durations; the handler subtracts the current time from
    // them.
    int32_t nEnd[kDevirCount];
};
struct MSG_AllianceSummary {
    MSG_Header Header;
    int16_t sAllianceId;
    uint8_t Unused14[2];
    struct Entry {
        int16_t sGuildId;
        int16_t sSlot;
        char szName[20];
    } Entries[kAllianceSlots];
};
struct MSG_LeaderNames {
    MSG_Header Header;
    uint8_t Unused12[4];
    char szNames[3][16];
    int16_t sValue;
};
struct MSG_RelicMaterials {
    MSG_Header Header;
    int16_t sPairs[50][2];
    uint8_t Unused212[4];
    int32_t nValues[2];
    char szText[16];
    int32_t nValue3;
};
struct MSG_QuestNotice {
    MSG_Header Header;
    int32_t nQuest;
};
struct MSG_ExpGained {
    MSG_Header Header;
    int32_t nExp;
    int32_t nBonus;
    int32_t nFurther;
};
// Only the start of the offer, enough to choose a handler; the whole message is passed on.
struct MSG_TradeOfferHead {
    MSG_Header Header;
    int32_t nCharacter;
};
#pragma pack(pop)
static_assert(offsetof(MSG_AllDevirInfo, Items) == 16);
static_assert(offsetof(MSG_AllDevirInfo, Records) == 516);
static_assert(offsetof(MSG_AllDevirInfo, nEnd) == 1216);
static_assert(sizeof(MSG_AllianceSummary) == 112 && offsetof(MSG_AllianceSummary, Entries) + 2 == 18);
static_assert(offsetof(MSG_LeaderNames, sValue) == 64);
static_assert(offsetof(MSG_RelicMaterials, nValues) == 216);
static_assert(offsetof(MSG_RelicMaterials, szText) == 224);
static_assert(offsetof(MSG_RelicMaterials, nValue3) == 240);
static_assert(sizeof(MSG_QuestNotice) == 16);
static_assert(offsetof(CharacterRecord, Equip) + kCompanionSlot * sizeof(ItemInstance) == 532);
// Pins byDurability to offset 14 of the item. The gain notice reads the companion's state from
// that byte, so a layout change in ItemInstance must fail here.
static_assert(offsetof(CharacterRecord, Equip) + kCompanionSlot * sizeof(ItemInstance) +
                  offsetof(ItemInstance, byDurability) ==
              546);

// Four bytes more than the 112 of MSG_AllianceSummary, which covers just the part read by field.
// The size test uses this larger number because the handler also keeps the message as a raw
// record.
constexpr size_t kAllianceSummarySize = 116;

// The icon of a Devir: for the own nation by its state (1 active, 2 contested); for another nation
// only while it is the Devir target (states 3 and 4).
int DevirIcon(const JFieldSceneAB& scene, int nDevir, int nNation, int nOwnNation) {
    const int state = scene.m_nDevirSpotState[nDevir];
    if (nNation == nOwnNation)
        return state == 1 ? kDevirOwnActive : state == 2 ? kDevirOwnContested : kDevirIdle;
    // The target counts from 0 and nations from 1, so a target of 2 matches nation 3.
    if (nNation != scene.m_nDevirTarget + 1) return kDevirIdle;
    return state == 3 ? kDevirOwnActive : state == 4 ? kDevirOwnContested : kDevirIdle;
}

// A Devir's remaining seconds in the largest unit that fits.
void DevirRemaining(char* szOut, size_t nSize, int64_t llSeconds) {
    // Capped before narrowing, so a very distant end time gives a large count of months instead of
    // wrapping to a negative number.
    const int s = static_cast<int>(std::min<int64_t>(llSeconds, INT32_MAX));
    if (s <= 59) {
        std::snprintf(szOut, nSize, "%d %s ", s, StrDef(kSecondsText));
    } else if (s <= 3599) {
        std::snprintf(szOut, nSize, "%d %s ", s / 60, StrDef(kMinutesText));
    } else if (s <= 86399) {
        // The one range that shows two units: 7500 seconds give 2 hours and 300 / 60 = 5 minutes.
        // The other ranges drop their remainder.
        std::snprintf(szOut, nSize, "%d %s %d %s", s / 3600, StrDef(kHoursText), s % 3600 / 60,
                      StrDef(kMinutesText));
    } else if (s > 2591999) {
        // A month counts as 30 days, 2592000 seconds. This test must come before the day branch,
        // which takes whatever is left: 200000 seconds show as 2 days.
        std::snprintf(szOut, nSize, "%d %s ", s / 2592000, StrDef(kMonthsText));
    } else {
        std::snprintf(szOut, nSize, "%d %s ", s / 86400, StrDef(kDaysText));
    }
}

// (e + b) / 5 of a gain times the companion's share, truncated, in what a table text shows.
int CompanionShare(int64_t llGain, float fShare) {
    // The division by five is done in whole numbers before the share is applied: a gain of 104
    // gives 20, and with a share of 0.5 the result is 10.
    const double share = static_cast<double>(llGain / 5) * static_cast<double>(fShare);
    // Clamping does not remove a NaN, and converting one to int is undefined, so such a share
    // counts as 0.
    if (!std::isfinite(share)) return 0;
    return static_cast<int>(std::clamp<double>(share, INT32_MIN, INT32_MAX));
}

// Whether the companion part of a gain line applies: a companion is equipped, is not full and its
// state does not match its kind.
bool CompanionTakesShare(const ItemInstance& companion) {
    // byDurability serves both as the fullness, where 98 and above is full, and as the state
    // compared below.
    if (companion.wItemId < 1 || companion.byDurability > kCompanionFullState) return false;
    const int state = companion.byDurability;
    const int tab = ItemClassToTab(companion.wItemId);
    // Only these three pairs of state and tab refuse the share; state 4 on tab 2, for example,
    // still takes it.
    return !((state == 4 && tab == 0) || (state == 19 && tab == 2) || (state == 49 && tab == 3));
}

}  // namespace

void JFieldScene::OnPacketAllDevirInfo(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_AllDevirInfo)) || g_pObjectManager == nullptr) return;
    const auto msg = ReadMessage<MSG_AllDevirInfo>(pMsg);
    const int own = OwnRecord().cNation;
    // The icons follow the nation named in the message and are set before the nation check below,
    // so they change even when the handler stops there.
    for (int i = 0; i < kDevirCount; ++i) m_nDevirIconFrame[i] = DevirIcon(*this, i, msg.nNation, own);
    const int zone = CurrentChannelIndex;
    // In channels 15 to 17 the own Devir nation is used instead of the server's. This value
    // decides whether status lines are written; the icons do not use it.
    const int shown = zone >= 15 && zone <= 17 ? m_nOwnDevirNation : CurrentServerNation();
    if (shown > 4) {
        WriteLog("OnPacketAllDevirInfo Nation:%d\r\n", shown);
        return;
    }
    // End times and status lines are reset first, because the loop that writes the lines skips
    // Devirs and would otherwise leave old text standing.
    std::memset(m_nDevirEnd, 0, sizeof(m_nDevirEnd));
    for (auto& text : m_szDevirStatus) std::snprintf(text, sizeof(text), " ");
    for (int i = 0; i < kDevirCount; ++i) {
        // Points into the object manager's own list, so the placeholder ids written below stay
        // there for later readers.
        ItemInstance* items = g_pObjectManager->m_DevirItems[i];
        std::memcpy(items, msg.Items[i], sizeof(msg.Items[i]));
        std::memcpy(m_DevirRecords[i], msg.Records[i], sizeof(msg.Records[i]));
        // Only the first and last places get the placeholder, and only when both the item id and
        // the record's first byte are zero. The places between stay empty.
        for (int k : {0, kDevirItems - 1}) {
            if (items[k].wItemId == 0 && m_DevirRecords[i][k][0] == 0)
                items[k].wItemId = kDevirPlaceholderItem;
        }
        m_nDevirEnd[i] = msg.nEnd[i];
        // Called after this Devir's items, placeholders, records and end time are stored, so the
        // page is drawn from the new data.
        ShowDevirDescPage(i, -1);
    }
    const int64_t now = platform::GetWallClockSeconds();
    // The level shown for the fourth Devir. It starts at 3 and loses one for each of the first
    // three Devirs that still has time left.
    int level = 3;
    for (int i = 0; i < kDevirCount; ++i) {
        // Widened to 64 bits so that the subtraction cannot overflow.
        const int64_t left = int64_t{m_nDevirEnd[i]} - now;
        // An expired Devir keeps its blank line and does not lower the level. For a nation other
        // than the own one, no line is written at all.
        if (left <= 0 || shown != m_nOwnDevirNation) continue;
        char time[96];
        DevirRemaining(time, sizeof(time), left);
        char* out = m_szDevirStatus[i];
        const size_t size = sizeof(m_szDevirStatus[i]);
        // Index 3 must come after 0 to 2, which settle the level. With two of them running it
        // shows Lv1; with all three the level is 0 and the top text replaces the number.
        if (i != 3) {
            std::snprintf(out, size, "%s : %s", StrDef(kDevirText), time);
        } else if (level > 0) {
            std::snprintf(out, size, "%s Lv%d: %s", StrDef(kFourthDevirText), level, time);
        } else {
            std::snprintf(out, size, "%s %s: %s", StrDef(kFourthDevirText), StrDef(kFourthDevirTopText),
                          time);
        }
        if (i < 3) level = std::max(level - 1, 0);
    }
    RefreshDevirStatus();
    m_bDevirChanged = 0;
    ShowNoticeText(kDevirChangedText);
}

void JFieldScene::OnPacketAllianceSummary(char* pMsg) {
    if (!field_messages::HasSize(pMsg, kAllianceSummarySize)) return;
    std::memcpy(&m_AllianceRecord, pMsg, sizeof(m_AllianceRecord));
    const auto msg = ReadMessage<MSG_AllianceSummary>(pMsg);
    m_sAllianceId = msg.sAllianceId;
    // Blanked first, so a slot that no entry names does not keep the guild of an earlier summary.
    for (int b = 0; b < kAllianceSlots; ++b) SetLabel(ControlById(kAllianceButtons + b), " ");
    for (const auto& entry : msg.Entries) {
        // The button is chosen by the entry's slot, not by its position in the message. If two
        // entries name the same slot, the later one stays.
        if (entry.sSlot < 0 || entry.sSlot >= kAllianceSlots) continue;
        char name[sizeof(entry.szName) + 1];
        CopyText(name, sizeof(name), entry.szName, sizeof(entry.szName));
        SetLabel(ControlById(kAllianceButtons + entry.sSlot), name);
    }
    UpdateSummaryTexts();
}

void JFieldScene::OnPacketLeaderNames(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_LeaderNames))) return;
    const auto msg = ReadMessage<MSG_LeaderNames>(pMsg);
    for (int i = 0; i < 3; ++i) CopyText(m_szLeaderNames[i], sizeof(m_szLeaderNames[i]), msg.szNames[i], 16);
    m_sLeaderValue = msg.sValue;
    LayoutBuffIcons();
}

void JFieldScene::OnPacketRelicMaterials(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_RelicMaterials)) || g_pObjectManager == nullptr) return;
    const auto msg = ReadMessage<MSG_RelicMaterials>(pMsg);
    for (int k = 0; k < 50; ++k) {
        ItemInstance& slot = g_pObjectManager->m_RelicStore[k];
        // The whole item is reset before the id is checked, so a place dropped from the new list
        // loses its old relic along with its count and options.
        slot = ItemInstance{};
        // An id no item has leaves the place empty.
        const int id = msg.sPairs[k][0];
        if (id < 1 || id >= kItemRecordCount) continue;
        slot.wItemId = static_cast<uint16_t>(id);
        slot.wCount = static_cast<uint16_t>(msg.sPairs[k][1]);
    }
    m_nRelicValues[0] = msg.nValues[0];
    m_nRelicValues[1] = msg.nValues[1];
    m_nRelicValues[2] = msg.nValue3;
    CopyText(m_szRelicText, sizeof(m_szRelicText), msg.szText, sizeof(msg.szText));
    // The window is opened by the message itself; the refresh then fills it from the store and
    // values set above.
    field_controls::Show(m_pRelicMaterialWnd, true);
    RefreshRelicMaterials();
}

void JFieldScene::OnPacketQuestNotice(char* pMsg) {
    if (!field_messages::HasSize(pMsg, sizeof(MSG_QuestNotice)) || g_pQuestTable == nullptr) return;
    const int quest = ReadMessage<MSG_QuestNotice>(pMsg).nQuest;
    // The quest number comes from the message and indexes the table directly, so it is checked at
    // both ends first.
    if (quest < 0 || quest >= kQuestRecordCount) return;
    const QuestRecord& record = g_pQuestTable[quest];
    char name[sizeof(record.szTitle) + 1];
    CopyText(name, sizeof(name), record.szTitle, sizeof(record.szTitle));
    AnnounceText(*this, kQuestNoticeText, static_cast<const char*>(name));
    SystemText(*this, kQuestNoticeText, static_cast<const char*>(name));
}

void JFieldScene::OnPacketExpGained(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_ExpGained)) || g_pObjectManager == nullptr) return;
    const auto msg = ReadMessage<MSG_ExpGained>(pMsg);
    const int e = msg.nExp, b = msg.nBonus, c = msg.nFurther;
    // Without a base gain nothing is written, not even a bonus or further gain in the same
    // message.
    if (e < 1) return;
    const ItemInstance& companion = OwnRecord().Equip[kCompanionSlot];
    const float r = m_fCompanionShare;
    if (!CompanionTakesShare(companion)) {
        if (b <= 0)
            SystemText(*this, 1430, e);
        else
            SystemText(*this, 1431, e, b);
    } else {
        // Widened before adding so that two large gains cannot overflow. With 100, a bonus of 20
        // and a share of 0.5, 120 / 5 = 24 gives 12, and text 1433 shows 100, 20 and 12.
        const int share = CompanionShare(int64_t{e} + b, r);
        if (b <= 0)
            SystemText(*this, 1432, e, share);
        else
            SystemText(*this, 1433, e, b, share);
    }
    if (c > 0) {
        // The further gain asks only for a companion that is equipped and not full. The state and
        // tab pairs are not consulted, so this line can show a share when the line above showed
        // none.
        if (companion.wItemId < 1 || companion.byDurability > kCompanionFullState)
            SystemText(*this, 1434, c);
        else
            SystemText(*this, 1435, c, CompanionShare(c, r));
    }
}

void JFieldScene::OnPacketTradeOffer(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_TradeOfferHead))) return;
    const int32_t character = ReadMessage<MSG_TradeOfferHead>(pMsg).nCharacter;
    // The offer opens only for the own character while its mode code is 3; a message for another
    // character, or one arriving in another mode, goes to the entity popup.
    if (character == OwnCharacterId && m_pMyHuman != nullptr && m_pMyHuman->m_sModeCode == 3)
        ShowTradeOffer(pMsg);
    else
        ShowEntityPopup(pMsg);
}
