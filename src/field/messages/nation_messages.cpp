// The nations from the server: the standings, the own nation's figures, the ranking lists, the
// territories' owners and upgrades, a Devir page, the event schedule of the nation race, the war
// countdown, the siege record and its updates, the colouring record and two small flags.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "base/app_state.h"
#include "base/edition.h"
#include "base/game_clock.h"
#include "base/world_entry.h"
#include "data/item_values.h"
#include "data/object_manager_state.h"
#include "field/messages/guild_messages.h"
#include "field/messages/message_reading.h"
#include "field/messages/message_support.h"
#include "field/messages/service_window_messages.h"
#include "field/windows/control_events.h"
#include "platform/system/system.h"
#include "render/jfont.h"
#include "render/render_device.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"

namespace {

using community_messages::NationName;
using community_messages::SetLabel;
using community_messages::ShowGrouped;
using community_messages::ShowPercent;
using field_controls::ReadMessage;
using field_controls::SetFrame;
using field_controls::Show;

constexpr int kNationChangeSound = 61;
constexpr int kZonesPerRow = 16;
constexpr int kNationNameControl = 11996;
constexpr int kRankControl = 11986;
constexpr int kPercentControls[] = {11988, 11990};
constexpr int kValueControl = 11992;
constexpr int kSumControl = 11994;
constexpr int kNationNameText = 660;
constexpr int kRankText = 2097;
// First of five list controls with consecutive ids, 11065 to 11069. Ranking list k goes to control
// 11065 + k, so the ids and the order of the lists in the message must stay in step.
constexpr int kRankingLists = 11065;
constexpr int kRankingListCount = 5;
constexpr int kRankingRows = 4;
constexpr uint32_t kRankingColours[kRankingListCount] = {0xFFCC88FF, 0xFFFFCC88, 0xFF88FF88, 0xFFFFAA88,
                                                         0xFF8888FF};
constexpr int kTerritoryWindow = 19434;
// The flag ids 19451 to 19455 run straight into the name ids from 19456, so a sixth territory
// would need new ids and not just a larger count.
constexpr int kTerritoryFlags = 19451;
constexpr int kTerritoryNames = 19456;
constexpr int kTerritoryCount = 5;
constexpr int kFirstNationOptionButton = 11158;
constexpr int kNationOptionButtons = 3;
constexpr uint16_t kDevirPlaceholderItem = 5790;
constexpr int kDevirPageNoticeSlot = 3;
constexpr int kDevirChangedText = 397;
constexpr int kRaceNations = 5;
constexpr int kRaceNotStarted = 1800;
constexpr const char* kNoValue = "- -";
constexpr int kRaceTimes = 26592;
constexpr int kRacePrizes = 26587;
constexpr int kSecondsText = 78;
constexpr int kMinutesText = 79;
constexpr int kCountdownText = 1147;
constexpr int kWarRequest = 2;
constexpr int kNationRequest = 1;
constexpr int kOwnNationMark = 8531;
constexpr int kPanelFlagButton = 11051;

#pragma pack(push, 1)
// The nation bytes start at offset 12, which is where the handler finds the previous ones in its
// raw copy of the last message.
struct MSG_NationStandings {
    MSG_Header Header;
    uint8_t byNations[3];
    uint8_t Bytes15[6];
    uint8_t byCountdown;
    uint8_t Bytes22[2];
    int32_t nValue;
};
struct MSG_OwnNationFigures {
    MSG_Header Header;
    uint8_t Unused12;
    uint8_t byPercent[2];
    uint8_t byValue;
    int64_t llSum;
    int8_t cRank;
    uint8_t byRankValue;
    uint8_t Unused26[6];
};
struct MSG_RankingLists {
    MSG_Header Header;
    char szNames[kRankingListCount][kRankingRows][20];
};
struct MSG_TerritoryOwners {
    MSG_Header Header;
    uint8_t byNations[kTerritoryCount];
    uint8_t Unused17[3];
};
// The slot picks one of the stored lists. Items[k] and Entries[k] describe the same position, and
// byte 24 of an entry helps decide whether that position is empty.
struct MSG_DevirPage {
    MSG_Header Header;
    int16_t sPage;
    int16_t sSlot;
    ItemInstance Items[kDevirListItems];
    uint8_t Entries[kDevirListItems][28];
};
// sNation counts from 0, with -1 for no nation yet. nRunning is both a flag, set from 1 up, and
// the value stored as the win time.
struct MSG_EventSchedule {
    MSG_Header Header;
    int16_t sItem;
    int16_t sTimes[kRaceNations];
    int16_t sNation;
    uint8_t Unused26[2];
    int32_t nRunning;
};
struct MSG_SiegeBytes {
    MSG_Header Header;
    int32_t nKind;
    int32_t nValue;
};
// nKind decides how the rest is read: with 4, nIndex is a plain offset into the siege record and
// nGroup is ignored; with 1 or 2, nGroup (1 to 3) and nIndex (0 to 4) choose the place together.
struct MSG_SiegeValue {
    MSG_Header Header;
    int32_t nKind;
    int32_t nIndex;
    int32_t nGroup;
    int32_t nValue;
};
struct MSG_Int32 {
    MSG_Header Header;
    int32_t nValue;
};
#pragma pack(pop)
static_assert(offsetof(MSG_NationStandings, byCountdown) == 21);
static_assert(offsetof(MSG_NationStandings, nValue) == 24);
static_assert(offsetof(MSG_OwnNationFigures, llSum) == 16);
static_assert(offsetof(MSG_OwnNationFigures, cRank) == 24);
static_assert(sizeof(MSG_OwnNationFigures) == 32);
static_assert(sizeof(MSG_RankingLists) == 412);
static_assert(sizeof(MSG_TerritoryOwners) == 20);
static_assert(offsetof(MSG_DevirPage, Entries) == 116);
static_assert(offsetof(MSG_EventSchedule, sNation) == 24);
static_assert(offsetof(MSG_EventSchedule, nRunning) == 28);
static_assert(sizeof(MSG_SiegeValue) == 28);

// The siege record's places (offsets from its start): the two first-group tabs chosen, the three
// second-group tabs chosen, and per value group the first and the second index of five modes.
constexpr int kSiegeTabsChosen = 68;
constexpr int kSiegeSecondTabsChosen = 70;
constexpr int kSiegeSecondTabs = 7;
// Row is the group less 1, column the kind less 1, and each entry starts a run of five bytes. The
// last run, from 63, ends at 67, right before the chosen tabs at 68.
constexpr int kSiegeGroupPlaces[3][2] = {{17, 22}, {27, 32}, {58, 63}};
constexpr int kSiegeGroupIndexes = 5;

// The schedule's times: a race not started reads 1800, and the server's 1798 and 1799 mean it too;
// other times below it are one second short.
int16_t AdjustedTime(int16_t sTime) {
    // Zero has to stay zero, because the schedule handler takes a time that is neither 0 nor 1800
    // as a race under way.
    if (sTime == 0 || sTime >= kRaceNotStarted) return sTime;
    // Without this case 1798 would become 1799 and be shown as a running time of 29 minutes 59
    // seconds.
    if (sTime == kRaceNotStarted - 2 || sTime == kRaceNotStarted - 1) return kRaceNotStarted;
    return static_cast<int16_t>(sTime + 1);
}

// Turns seconds left into a row's text: below 0 reads as 0 seconds, 45 as seconds alone, 125 as 2
// minutes 5 seconds, and 3600 or more as an error text.
void FormatScheduleTime(char* szOut, size_t nSize, int64_t llLeft) {
    // This test must come first: 1800 also lies in the minutes range below and would otherwise
    // print as 30 minutes 0 seconds.
    if (llLeft == kRaceNotStarted) {
        std::snprintf(szOut, nSize, "%s", kNoValue);
    } else if (llLeft < 0) {
        std::snprintf(szOut, nSize, "%d %s ", 0, StrDef(kSecondsText));
    } else if (llLeft <= 59) {
        std::snprintf(szOut, nSize, "%d %s ", static_cast<int>(llLeft), StrDef(kSecondsText));
    } else if (llLeft > 3599) {
        std::snprintf(szOut, nSize, "Time Error");
    } else {
        const int s = static_cast<int>(llLeft);
        std::snprintf(szOut, nSize, "%d%s %d%s", s / 60, StrDef(kMinutesText), s % 60, StrDef(kSecondsText));
    }
}

// The remaining minutes of a countdown, a started minute counting whole.
int MinutesUp(int64_t llSeconds) {
    // Adding 59 before the division rounds up: 60 gives 1, 61 gives 2 and 0 stays 0. The sum is
    // made in 64 bits and capped, so the cast to int cannot overflow for large inputs.
    return static_cast<int>(std::min<int64_t>((llSeconds + 59) / 60, INT32_MAX));
}

}  // namespace

// Taken from every own-nation message that passes the size check, even when the nation test then
// stops the labels from being updated.
int8_t g_cNationRank = 0;

// Shows the minutes left until nEnd, a time in seconds on the server's clock, or hides the text
// when nEnd is 0 or has passed. The result tells the caller whether the countdown still runs;
// exactly 0 seconds left still counts as running.
bool community_messages::ShowMinutesLeft(SControl* pText, int32_t nEnd, int64_t* pLeft) {
    // The wall clock plus ServerClockOffset is the server's time. Widening nEnd first keeps the
    // subtraction from overflowing 32 bits.
    const int64_t left = int64_t{nEnd} - ServerClockOffset - platform::GetWallClockSeconds();
    // Written before the test below, so the caller gets a value even when the text is hidden; it
    // is negative for an end that has passed.
    if (pLeft != nullptr) *pLeft = left;
    if (nEnd == 0 || left < 0) {
        Show(pText, false);
        return false;
    }
    char text[community_messages::kLineSize];
    FormatTableText(text, sizeof(text), StrDef(kCountdownText), MinutesUp(left));
    field_controls::SetText(pText, text);
    Show(pText, true);
    return true;
}

void JFieldScene::OnPacketNationStandings(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(m_Standings))) return;
    // This call and the comparison below come before the copy into m_Standings, while that still
    // holds the previous message. Copying first would make the comparison find every nation
    // unchanged.
    AnnounceStandingChanges(pMsg);
    const auto msg = ReadMessage<MSG_NationStandings>(pMsg);
    bool changed = false;
    // Only the low four bits of each byte are compared: a change from 0x12 to 0x32 plays no sound,
    // one from 0x12 to 0x13 does. However many bytes differ, the sound plays once.
    for (int i = 0; i < 3; ++i)
        changed = changed || (msg.byNations[i] & 0x0F) != (m_Standings[12 + i] & 0x0F);
    if (changed) field_controls::PlayFlatSound(kNationChangeSound);
    std::memcpy(m_Standings, pMsg, sizeof(m_Standings));
    m_nStandingsValue = msg.nValue;
    UpdateNationInfoText();
    m_bStandingsFirst = 0;
    // The countdown comes in seconds and the end is kept in game time milliseconds, so 30 sets an
    // end 30000 ahead. While it runs, the zone banner below is not shown.
    if (msg.byCountdown > 0) {
        m_dwNationWarEnd = GameTime() + DWORD{msg.byCountdown} * 1000;
        return;
    }
    m_dwNationWarEnd = 0;
    const int zone = m_nZoneZ * kZonesPerRow + m_nZoneX;
    // The column is checked by itself because a bad one can still give a valid index: column 16 in
    // row 0 gives 16, which is column 0 of row 1.
    if (m_nZoneX < 0 || m_nZoneX >= kZonesPerRow || zone < 0 || zone >= kZoneNameCount) return;
    g_pBannerText = ZoneNameTable[zone];
    g_dwBannerTime = GameTime();
    if (g_pRenderDevice != nullptr && g_pRenderDevice->m_pLabelFont != nullptr)
        g_pRenderDevice->m_pLabelFont->SetText(ZoneNameTable[zone], 0xFFFFFFFF);
}

// Keeps the rank and the raw message first, then fills the nation page's labels. When the current
// server has no nation from 1 to 5 it logs the zero-based number and leaves the labels, the
// alliance panel and the menu buttons as they were.
void JFieldScene::OnPacketCurNationInfo(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_OwnNationFigures))) return;
    const auto msg = ReadMessage<MSG_OwnNationFigures>(pMsg);
    g_cNationRank = msg.cRank;
    std::memcpy(m_OwnNationFigures, pMsg, sizeof(m_OwnNationFigures));
    const int owner = CurrentServerNation();
    if (owner < 1 || owner > 5) {
        WriteLog("OnPacketCurNationInfo Nation:%d\r\n", owner - 1);
        return;
    }
    const char* name = NationName(owner);
    char text[community_messages::kLineSize];
    FormatTableText(text, sizeof(text), StrDef(kNationNameText), name != nullptr ? name : "");
    field_controls::SetText(ControlById(kNationNameControl), text);
    // Rank value 0 means no rank and shows a dash instead of the formatted text.
    if (msg.byRankValue > 0) {
        FormatTableText(text, sizeof(text), StrDef(kRankText), static_cast<int>(msg.byRankValue));
        field_controls::SetText(ControlById(kRankControl), text);
    } else {
        field_controls::SetText(ControlById(kRankControl), "-");
    }
    ShowPercent(*this, kPercentControls[0], msg.byPercent[0]);
    ShowPercent(*this, kPercentControls[1], msg.byPercent[1]);
    std::snprintf(text, sizeof(text), "%d", msg.byValue);
    field_controls::SetText(ControlById(kValueControl), text);
    ShowGrouped(*this, kSumControl, msg.llSum);
    UpdateAlliancePanel();
    RefreshMenuButtons();
}

void JFieldScene::OnPacketRankingLists(char* pMsg) {
    if (!field_messages::HasSize(pMsg, sizeof(MSG_RankingLists))) return;
    const auto msg = ReadMessage<MSG_RankingLists>(pMsg);
    for (int k = 0; k < kRankingListCount; ++k) {
        auto* list = dynamic_cast<SListBox*>(ControlById(kRankingLists + k));
        if (list == nullptr) continue;
        // Each message replaces the whole list; without clearing, the rows of the previous one
        // would stay above the new ones.
        list->Clear();
        for (int r = 0; r < kRankingRows; ++r) {
            // The field has 20 bytes and a name may fill them all, so the buffer has one more for
            // the terminator.
            char name[sizeof(msg.szNames[k][r]) + 1];
            community_messages::CopyText(name, sizeof(name), msg.szNames[k][r], sizeof(msg.szNames[k][r]));
            char row[sizeof(name) + 8] = "";
            // The brackets and spaces add four characters, which the eight spare bytes cover. An
            // empty name still adds a blank row, so every list keeps four rows and a later name
            // keeps its place.
            if (name[0] != '\0') std::snprintf(row, sizeof(row), "[ %s ]", name);
            list->AddItem(new SListBoxItem(row, kRankingColours[k], 0, 0, 148, 16, 0, 0, 0, 0));
        }
    }
}

void JFieldScene::OnPacketTerritoryUpgrades(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_Header) + sizeof(m_TerritoryUpgrades))) return;
    // Unlike the standings and the siege record, this copy starts after the header, so offsets
    // into m_TerritoryUpgrades count from the first payload byte.
    std::memcpy(m_TerritoryUpgrades, pMsg + sizeof(MSG_Header), sizeof(m_TerritoryUpgrades));
    RefreshTerritoryUpgradeTable();
}

void JFieldScene::OnPacketTerritoryOwners(char* pMsg) {
    if (!field_messages::HasSize(pMsg, sizeof(MSG_TerritoryOwners))) return;
    SControl* window = ControlById(kTerritoryWindow);
    if (window == nullptr) return;
    window->Show(1);
    const auto msg = ReadMessage<MSG_TerritoryOwners>(pMsg);
    for (int t = 0; t < kTerritoryCount; ++t) {
        const int index = msg.byNations[t];
        // The bytes count nations from 0 and NationName from 1: byte 2 gives frame 2 and the name
        // of nation 3. A byte above 4 is skipped, and that territory keeps its earlier flag and
        // name.
        if (index > 4) continue;
        SetFrame(ControlById(kTerritoryFlags + t), index);
        const char* name = NationName(index + 1);
        SetLabel(ControlById(kTerritoryNames + t), name != nullptr ? name : "");
    }
}

void JFieldScene::OnPacketDevirInfo(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_DevirPage)) || g_pObjectManager == nullptr) return;
    const auto msg = ReadMessage<MSG_DevirPage>(pMsg);
    // The slot comes from the message and indexes both the item lists and the record lists, so it
    // must be in range before either copy.
    if (msg.sSlot < 0 || msg.sSlot >= kDevirListCount) return;
    ItemInstance* items = g_pObjectManager->m_DevirItems[msg.sSlot];
    std::memcpy(items, msg.Items, sizeof(msg.Items));
    std::memcpy(m_DevirRecords[msg.sSlot], msg.Entries, sizeof(msg.Entries));
    for (int k = 0; k < kDevirListItems; ++k) {
        // A position with neither an item id nor a value in byte 24 of its entry gets the
        // placeholder's id. This is done after the copy, which would overwrite it, and before the
        // page is shown.
        if (items[k].wItemId == 0 && msg.Entries[k][24] == 0) items[k].wItemId = kDevirPlaceholderItem;
    }
    ShowDevirDescPage(msg.sSlot, msg.sPage);
    if (msg.sSlot == kDevirPageNoticeSlot) ShowNoticeText(kDevirChangedText);
}

// Stores the prize, the times and the winner, derives the race state from them, then fills one
// time and one prize label per nation. The order matters: the state needs the adjusted times, and
// the labels need the ends set from them.
void JFieldScene::OnPacketEventSchedule(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_EventSchedule)) || g_pObjectManager == nullptr) return;
    const auto msg = ReadMessage<MSG_EventSchedule>(pMsg);
    m_wRacePrize = msg.sItem;
    bool anyRunning = false;
    for (int k = 0; k < kRaceNations; ++k) {
        m_wRaceLeft[k] = AdjustedTime(msg.sTimes[k]);
        anyRunning = anyRunning || (m_wRaceLeft[k] != 0 && m_wRaceLeft[k] != kRaceNotStarted);
    }
    m_wRaceWinner = msg.sNation;
    m_dwRaceWinTime = msg.nRunning;
    const bool running = msg.nRunning >= 1;
    // With no winner the state is 5 when some race is under way and 6 when none is. If sNation is
    // -1 while nRunning is set, neither branch applies and the earlier state stays.
    if (msg.sNation == -1 && !running) {
        m_wRaceState = static_cast<int16_t>(anyRunning ? 5 : 6);
    } else if (msg.sNation >= 0) {
        // The own record counts nations from 1, so a character without a nation (0) never matches
        // a winner. The own nation gives 1 or 2 and another 3 or 4, the higher one while nRunning
        // is set.
        const bool own = OwnRecord().cNation == msg.sNation + 1;
        m_wRaceState = static_cast<int16_t>(own ? (running ? 2 : 1) : (running ? 4 : 3));
    }
    const int64_t now = GameTime() / 1000;
    // Ends are renewed only while nRunning is not set; otherwise the rows count on from the ends
    // stored before. A renewed end less now gives the adjusted time back exactly, so 1800 still
    // reads as not started in FormatScheduleTime.
    if (!running) {
        for (int k = 0; k < kRaceNations; ++k) m_dwRaceEnd[k] = static_cast<int32_t>(now + m_wRaceLeft[k]);
    }
    char prizeName[128] = "";
    if (msg.sItem >= 1) GetItemDisplayName(msg.sItem, prizeName, sizeof(prizeName));
    for (int k = 0; k < kRaceNations; ++k) {
        char text[96];
        FormatScheduleTime(text, sizeof(text), int64_t{m_dwRaceEnd[k]} - now);
        field_controls::SetText(ControlById(kRaceTimes + k), text);
        // While nRunning is set every row is blanked here, and the winner's row is filled again
        // after the loop. Otherwise each nation whose race has started shows the prize.
        const bool noPrize = msg.sItem < 1 || m_wRaceLeft[k] == kRaceNotStarted || running;
        field_controls::SetText(ControlById(kRacePrizes + k), noPrize ? kNoValue : prizeName);
    }
    // The holder's row names the prize; only a nation of the five has a row.
    if (msg.sItem >= 1 && running && msg.sNation >= 0 && msg.sNation < kRaceNations)
        field_controls::SetText(ControlById(kRacePrizes + msg.sNation), prizeName);
}

void JFieldScene::OnPacketWarCountdown(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_Int32))) return;
    m_nWarCountdownEnd = ReadMessage<MSG_Int32>(pMsg).nValue;
    int64_t left = 0;
    // An end that is 0 or already past hides the text and is reset to 0, so no stale end is kept.
    if (!community_messages::ShowMinutesLeft(m_pWarCountdownText, m_nWarCountdownEnd, &left)) {
        m_nWarCountdownEnd = 0;
        return;
    }
    // g_sAlliedNation counts from 1 and the channel index from 0: allied nation 3 matches channel
    // index 2. Only then does the request open, with the seconds left as its value.
    if (g_sAlliedNation == CurrentChannelIndex + 1)
        control_events::OpenRequest(*this, kWarRequest, static_cast<int>(std::min<int64_t>(left, INT32_MAX)),
                                    0);
}

void JFieldScene::OnPacketNationCleared(char*) {
    if (g_pObjectManager == nullptr) return;
    OwnRecord().cNation = 0;
    Show(ControlById(kOwnNationMark), false);
}

void JFieldScene::OnPacketNationRequest(char*) {
    // The request takes the nation counted from 0, hence the 1 taken off.
    control_events::OpenRequest(*this, kNationRequest, g_sAlliedNation - 1, 0);
}

void JFieldScene::OnPacketSiegeRecord(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(m_SiegeRecord))) return;
    // The header is copied too, so the siege offsets used by the two update handlers count from
    // the start of the message, not of its payload.
    std::memcpy(m_SiegeRecord, pMsg, sizeof(m_SiegeRecord));
    RefreshSiegeWindow();
}

// Updates only the chosen tabs of the stored siege record. Kind 1 packs two tabs into one value,
// kind 4 sends a bit mask; another kind changes nothing, but the window is still refreshed.
void JFieldScene::OnPacketSiegeBytes(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_SiegeBytes))) return;
    const auto msg = ReadMessage<MSG_SiegeBytes>(pMsg);
    if (msg.nKind == 1) {
        // The first tab is the low four bits and the second is bits 8 to 15: 0x0302 stores 2 at
        // place 68 and 3 at place 69.
        m_SiegeRecord[kSiegeTabsChosen] = static_cast<uint8_t>(msg.nValue & 0x0F);
        m_SiegeRecord[kSiegeTabsChosen + 1] = static_cast<uint8_t>((msg.nValue >> 8) & 0xFF);
    } else if (msg.nKind == 4) {
        uint8_t* chosen = m_SiegeRecord + kSiegeSecondTabsChosen;
        // All three places are emptied first, so a mask with fewer bits leaves 0xFF in the rest
        // and no tab of the previous choice remains.
        std::fill_n(chosen, 3, uint8_t{0xFF});
        int n = 0;
        // Bits are taken from the lowest up, at most three: 0x25 stores 0, 2 and 5, while 0x0F
        // stores 0, 1 and 2 and drops 3.
        for (int i = 0; i < kSiegeSecondTabs && n < 3; ++i) {
            if ((msg.nValue >> i) & 1) chosen[n++] = static_cast<uint8_t>(i);
        }
    }
    RefreshSiegeWindow();
}

void JFieldScene::OnPacketSiegeValue(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_SiegeValue))) return;
    const auto msg = ReadMessage<MSG_SiegeValue>(pMsg);
    // The record holds bytes, so only the low eight bits are kept: 300 is stored as 44.
    const auto value = static_cast<uint8_t>(msg.nValue);
    if (msg.nKind == 4) {
        // Only a place of the record takes the value.
        if (msg.nIndex >= 0 && msg.nIndex < static_cast<int>(sizeof(m_SiegeRecord)))
            m_SiegeRecord[msg.nIndex] = value;
    } else if ((msg.nKind == 1 || msg.nKind == 2) && msg.nGroup >= 1 && msg.nGroup <= 3 && msg.nIndex >= 0 &&
               msg.nIndex < kSiegeGroupIndexes) {
        // Kind 2, group 3, index 4 writes place 63 + 4 = 67. The bounds above keep each write
        // inside its own run of five.
        m_SiegeRecord[kSiegeGroupPlaces[msg.nGroup - 1][msg.nKind - 1] + msg.nIndex] = value;
    }
    RefreshSiegeWindow();
}

void JFieldScene::OnPacketColourRecord(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(m_ColourRecord))) return;
    std::memcpy(m_ColourRecord, pMsg, sizeof(m_ColourRecord));
    RefreshSiegeProduction();
}

void JFieldScene::OnPacketPanelFlag(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_Int32))) return;
    m_nPanelFlag = ReadMessage<MSG_Int32>(pMsg).nValue;
    const bool owner = m_nTerritoryFlags[0] != 0 || m_nTerritoryFlags[1] != 0;
    // The flag alone is not enough: one of the two territory flags must be set as well, and
    // edition 3 never shows the button.
    Show(ControlById(kPanelFlagButton), m_nPanelFlag != 0 && owner && g_nEdition != 3);
}

void JFieldScene::OnPacketSwitches(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_Int32))) return;
    // The territory page's three option buttons show the server's choice; their toggles send it back.
    m_nWnd11152Mask = ReadMessage<MSG_Int32>(pMsg).nValue;
    // Bit 0 belongs to the first button: a mask of 5 selects the first and third and clears the
    // second. A missing control is skipped, but the whole mask is kept.
    for (int bit = 0; bit < kNationOptionButtons; ++bit) {
        if (auto* button = dynamic_cast<SButton*>(ControlById(kFirstNationOptionButton + bit)))
            button->SetSelected((m_nWnd11152Mask >> bit) & 1);
    }
}
