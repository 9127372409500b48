// The own nation's government from the server: office holders, rates, treasury and deadline in
// the nation window; the alliance with another nation (its labels, and without one the windows
// that need an alliance closed with their notices); the alliance name, the rates and the cash
// points.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "data/object_manager_state.h"
#include "data/shared_rules.h"
#include "field/messages/guild_messages.h"
#include "field/messages/message_reading.h"
#include "field/messages/message_support.h"
#include "field/messages/service_window_messages.h"
#include "ui/row_parts.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "world/jhuman_container.h"

namespace {

using community_messages::NationName;
using community_messages::SetLabel;
using community_messages::ShowGrouped;
using community_messages::ShowPercent;
using field_controls::ReadMessage;
using field_controls::SetFrame;
using field_controls::SetText;
using field_controls::Show;

// Both controls show the same nation value text.
constexpr int kNationValueControls[] = {11027, 11986};
constexpr int kNationValueText = 2097;
constexpr int kAlliancePanel = 18304;
constexpr int kAllianceNameControl = 11140;
constexpr int kRateAControl = 11042;
constexpr int kRateBControl = 11045;
constexpr int kTreasuryControl = 11048;
constexpr int kCashPointsControl = 11050;
constexpr int kOfficeControls = 11033;
constexpr int kOfficeCount = 4;
constexpr int kRateCControl = 11055;
constexpr int kZoneRateControl = 17252;
constexpr int kOwnRateText = 899;
constexpr int kForeignRateText = 900;
constexpr int kAllianceTimeControl = 11146;
constexpr int kAllianceMark = 11137;
constexpr int kAlliedNationControl = 11138;
constexpr int kAllianceButton = 11145;
constexpr int kNationMark = 11142;
constexpr int kNationNameControl = 11143;
constexpr int kNationList = 11144;
constexpr int kNoAllianceTimeText = 1144;
constexpr int kNoAlliedNationText = 1097;
constexpr int kNoAllianceNameText = 1099;
constexpr int kAllyCaption = 1095;
constexpr int kAlliedCaption = 1096;
constexpr int kAllianceTimeText = 1100;
constexpr int kFirstWeekdayText = 1101;
constexpr int kMorningText = 1108;
constexpr int kAfternoonText = 1109;
constexpr int kAllianceOnlyWindows[] = {17921, 28855, 14081};
constexpr int kAllianceOnlyActiveWindow = 14084;
constexpr int kMarkGap = 5;
constexpr size_t kNameWidth = 28;

#pragma pack(push, 1)
// The fields follow the message byte for byte, hence the packing and the offset checks below. The
// unused bytes hold the later fields in place and must not be removed.
struct MSG_Government {
    MSG_Header Header;
    char szOffices[kOfficeCount][20];
    int16_t sValue;
    uint8_t Unused94[6];
    int16_t sAllianceValue;
    uint8_t Unused102[2];
    int64_t llTreasury;
    uint8_t Unused112;
    int8_t cRateA;
    int8_t cRateB;
    int8_t cAlliedNation;
    int32_t nAllianceTime;
    int32_t nDeadline;
    // The name may fill the whole field without an end mark, so it is read with its width.
    char szAllianceName[kNameWidth];
    uint8_t byNationValue;
    uint8_t byRateC;
    uint8_t Unused154[6];
};
// The alliance name follows these 20 bytes and its length varies, so it is not a field here.
struct MSG_Alliance {
    MSG_Header Header;
    int16_t sAllianceValue;
    int16_t sAlliedNation;
    int32_t nTime;
};
struct MSG_Rates {
    MSG_Header Header;
    uint8_t Unused12[4];
    int8_t cRateA;
    uint8_t Unused17;
    int8_t cRateB;
    uint8_t Unused19;
    // The treasury has 32 bits in this message and 64 in the government record; it is widened when
    // stored.
    int32_t nTreasury;
};
struct MSG_CashPoints {
    MSG_Header Header;
    uint8_t Unused12[4];
    int64_t llPoints;
};
#pragma pack(pop)
// These checks stop the build when a changed field would shift the ones after it.
static_assert(offsetof(MSG_Government, sValue) == 92);
static_assert(offsetof(MSG_Government, sAllianceValue) == 100);
static_assert(offsetof(MSG_Government, llTreasury) == 104);
static_assert(offsetof(MSG_Government, cRateA) == 113);
static_assert(offsetof(MSG_Government, cAlliedNation) == 115);
static_assert(offsetof(MSG_Government, nDeadline) == 120);
static_assert(offsetof(MSG_Government, szAllianceName) == 124);
static_assert(offsetof(MSG_Government, byNationValue) == 152);
static_assert(sizeof(MSG_Government) == 160);
static_assert(sizeof(MSG_Alliance) == 20);
static_assert(offsetof(MSG_Rates, nTreasury) == 20);
static_assert(offsetof(MSG_CashPoints, llPoints) == 16);

// Places of the two rates in the raw record kept by the scene; the rates message overwrites just
// these bytes.
constexpr size_t kRateAPlace = offsetof(MSG_Government, cRateA);
constexpr size_t kRateBPlace = offsetof(MSG_Government, cRateB);

// NationName gives null for a nation outside 1 to 5, for instance 0 for none; the labels get an
// empty text instead.
const char* NameOrEmpty(int nNation) {
    const char* name = NationName(nNation);
    return name != nullptr ? name : "";
}

// The alliance's start in the edition's local time: date, weekday, half of the day, hour, minute.
void AllianceTimeText(char* szOut, size_t nSize, int32_t nTime) {
    // The message's time has 32 bits, while the conversion takes a pointer to 64.
    const int64_t seconds = nTime;
    const std::tm when = EditionLocalTime(&seconds);
    // Hours 0 to 12 belong to the morning text and the rest lose twelve: 12:10 stays 12:10 in the
    // first half, 15:30 becomes 3:30 in the second.
    const bool morning = when.tm_hour < 13;
    // The weekday texts run from 1101 for Sunday to 1107 for Saturday. The clamp keeps a bad
    // weekday from reaching the morning text at 1108.
    FormatTableText(szOut, nSize, StrDef(kAllianceTimeText), when.tm_year + 1900, when.tm_mon + 1,
                    when.tm_mday, StrDef(kFirstWeekdayText + std::clamp(when.tm_wday, 0, 6)),
                    StrDef(morning ? kMorningText : kAfternoonText),
                    morning ? when.tm_hour : when.tm_hour - 12, when.tm_min);
}

// The nation mark sits 5 pixels left of the allied nation's centred name.
void PlaceAllianceMark(JFieldSceneAB& scene, int nNation) {
    SControl* mark = scene.ControlById(kAllianceMark);
    auto* name = dynamic_cast<SText*>(scene.ControlById(kAlliedNationControl));
    if (mark == nullptr) return;
    // Nations count from 1 and frames from 0, so nation 3 shows frame 2.
    SetFrame(mark, nNation - 1);
    if (name != nullptr) {
        // A label at 200, 100 wide with a 60 wide text, has its text start at 220; a mark 20 wide
        // then goes to 195. The width is that of the text now in the label, so the name must be
        // set before this runs.
        const int textLeft = name->m_sX + (name->m_sW - name->GetTextWidth()) / 2;
        mark->SetPosition(static_cast<int16_t>(textLeft - kMarkGap - mark->m_sW), mark->m_sY);
    }
    mark->Show(1);
}

// The alliance of the own nation: its labels, and without one the windows that need it closed.
void ApplyAlliance(JFieldSceneAB& scene, int nNation, int32_t nTime, const char* szName) {
    // The allied nation is stored before anything is redrawn. The alliance name message also looks
    // at it and is ignored while it is below 1.
    g_sAlliedNation = static_cast<int16_t>(nNation);
    scene.m_nAllianceTime = nTime;
    community_messages::CopyText(scene.m_szAllianceName, sizeof(scene.m_szAllianceName), szName, kNameWidth);
    auto* list = dynamic_cast<SListBox*>(scene.ControlById(kNationList));
    // Any nation below 1 means no alliance.
    if (nNation < 1) {
        SetText(scene.ControlById(kAllianceTimeControl), StrDef(kNoAllianceTimeText));
        Show(scene.ControlById(kAllianceMark), false);
        SetText(scene.ControlById(kAlliedNationControl), StrDef(kNoAlliedNationText));
        SetText(scene.ControlById(kAllianceNameControl), StrDef(kNoAllianceNameText));
        SetLabel(scene.ControlById(kAllianceButton), StrDef(kAllyCaption));
        // The mark and the name fall back to the first nation, while the list below has no row
        // selected.
        SetFrame(scene.ControlById(kNationMark), 0);
        SetLabel(scene.ControlById(kNationNameControl), NameOrEmpty(1));
        if (list != nullptr) list->SetSelection(-1);
        Show(scene.ControlById(kAlliancePanel), false);
        // Ending an alliance also breaks off what was going on in these windows: the trade is
        // cancelled, the held icon dropped and the sale registration cleared.
        scene.CloseWindow29597();
        scene.CloseWindow9217();
        scene.CloseWindow10833();
        scene.CancelTrade();
        scene.CloseWindow9809();
        scene.CancelWindow9825();
        scene.CancelWindow9841();
        scene.CloseWindow17153();
        scene.DropHeldIcon();
        scene.ClearSaleRegistration();
        for (int id : kAllianceOnlyWindows) Show(scene.ControlById(id), false);
        // The container lets go of window 14084 if that was the active one; another active window
        // keeps its place. The last test rules out a match between a missing window and an empty
        // pointer.
        if (SControlContainer* container = scene.m_pControlContainer;
            container != nullptr &&
            container->m_pActiveWindow == scene.ControlById(kAllianceOnlyActiveWindow) &&
            container->m_pActiveWindow != nullptr)
            container->m_pActiveWindow = nullptr;
    } else {
        SetText(scene.ControlById(kAlliedNationControl), NameOrEmpty(nNation));
        SetText(scene.ControlById(kAllianceNameControl), scene.m_szAllianceName);
        // A time of 0 or less is not turned into a date, and the label keeps the text it had.
        if (SControl* time = scene.ControlById(kAllianceTimeControl); time != nullptr && nTime > 0) {
            char text[community_messages::kLineSize];
            AllianceTimeText(text, sizeof(text), nTime);
            SetText(time, text);
        }
        // Comes after the allied nation's name is set, because the mark is placed by the width of
        // that text.
        PlaceAllianceMark(scene, nNation);
        SetLabel(scene.ControlById(kAllianceButton), StrDef(kAlliedCaption));
        SetLabel(scene.ControlById(kNationNameControl), NameOrEmpty(nNation));
        SetFrame(scene.ControlById(kNationMark), nNation - 1);
        // List rows count from 0, so nation 1 selects row 0.
        if (list != nullptr) list->SetSelection(nNation - 1);
    }
    // Both cases end here, after the new nation, time and name are stored, so the title and the
    // characters are refreshed against the new state.
    scene.RefreshNationRankTitle();
    if (scene.m_pHumanContainer != nullptr) {
        scene.m_pHumanContainer->UpdateNameColours();
        scene.m_pHumanContainer->ClearRelationFlags();
    }
}

}  // namespace

void JFieldScene::OnPacketNationGovernment(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_Government))) return;
    // The raw record is kept with its header, so offsets in MSG_Government are also offsets in
    // m_Government. That array must not be larger than the message checked above.
    std::memcpy(m_Government, pMsg, sizeof(m_Government));
    const auto msg = ReadMessage<MSG_Government>(pMsg);
    char text[community_messages::kLineSize] = "-";
    m_nNationValue = msg.byNationValue;
    // A nation value of 0 leaves the dash in both controls.
    if (msg.byNationValue != 0) FormatTableText(text, sizeof(text), StrDef(kNationValueText), m_nNationValue);
    for (int id : kNationValueControls) SetText(ControlById(id), text);

    // The alliance part of the record as the alliance message gives it.
    ApplyAlliance(*this, msg.cAlliedNation, msg.nAllianceTime, msg.szAllianceName);

    m_nGovernmentDeadline = msg.nDeadline;
    // When ShowMinutesLeft returns false, the stored deadline becomes 0, the same as having none.
    if (msg.nDeadline != 0 && !community_messages::ShowMinutesLeft(m_pDeadlineText, msg.nDeadline, nullptr))
        m_nGovernmentDeadline = 0;

    m_sGovernmentValue = msg.sValue;
    ShowPercent(*this, kRateAControl, msg.cRateA);
    ShowPercent(*this, kRateBControl, msg.cRateB);
    m_llTreasury = msg.llTreasury;
    ShowGrouped(*this, kTreasuryControl, msg.llTreasury);
    for (int k = 0; k < kOfficeCount; ++k) {
        // One byte more than the field, because an office name of 20 bytes has no end mark of its
        // own.
        char office[sizeof(msg.szOffices[k]) + 1];
        community_messages::CopyText(office, sizeof(office), msg.szOffices[k], sizeof(msg.szOffices[k]));
        char shown[sizeof(office) + 8] = "";
        // An office without a holder shows nothing rather than empty brackets. A full name needs
        // 20 bytes, four for the brackets and blanks and one for the end, which fits the 29 here.
        if (office[0] != '\0') std::snprintf(shown, sizeof(shown), "[ %s ]", office);
        // The four offices use controls 11033 to 11036 in the order of the record.
        SetText(ControlById(kOfficeControls + k), shown);
    }
    ShowPercent(*this, kRateCControl, msg.byRateC);
    // The window and the menu buttons are refreshed last, once the record and the alliance are in
    // place.
    RefreshTerritoryWindow();
    RefreshMenuButtons();
}

void JFieldScene::OnPacketAllianceInfo(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_Alliance))) return;
    const auto msg = ReadMessage<MSG_Alliance>(pMsg);
    MSG_Header header;
    std::memcpy(&header, pMsg, sizeof(header));
    // The name reaches at most to the message's end.
    char name[kNameWidth + 1];
    // A message of 30 bytes has 10 bytes of name after its 20 fixed ones. The subtraction is
    // unsigned and relies on the size check above; a shorter message would wrap to a huge width.
    community_messages::CopyText(name, sizeof(name), pMsg + sizeof(MSG_Alliance),
                                 std::min<size_t>(kNameWidth, header.Size - sizeof(MSG_Alliance)));
    ApplyAlliance(*this, msg.sAlliedNation, msg.nTime, name);
}

void JFieldScene::OnPacketAllianceName(char* pMsg) {
    constexpr size_t kNameAt = 16;
    // At least one byte of name is required. Without an alliance the message is ignored, so the
    // text for no alliance stays in the label.
    if (!field_messages::HoldsFields(pMsg, kNameAt + 1) || g_sAlliedNation < 1) return;
    MSG_Header header;
    std::memcpy(&header, pMsg, sizeof(header));
    char name[kNameWidth + 1];
    community_messages::CopyText(name, sizeof(name), pMsg + kNameAt,
                                 std::min<size_t>(kNameWidth, header.Size - kNameAt));
    // An empty name does not replace the one already shown.
    if (name[0] == '\0') return;
    std::snprintf(m_szAllianceName, sizeof(m_szAllianceName), "%s", name);
    SetText(ControlById(kAllianceNameControl), name);
}

void JFieldScene::OnPacketRates(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_Rates))) return;
    const auto msg = ReadMessage<MSG_Rates>(pMsg);
    // The two rates are written into the kept government record as well, so it agrees with the
    // labels until the next full record.
    m_Government[kRateAPlace] = static_cast<uint8_t>(msg.cRateA);
    m_Government[kRateBPlace] = static_cast<uint8_t>(msg.cRateB);
    m_llTreasury = msg.nTreasury;
    ShowPercent(*this, kRateAControl, msg.cRateA);
    ShowPercent(*this, kRateBControl, msg.cRateB);
    ShowGrouped(*this, kTreasuryControl, m_llTreasury);
    // The treasury and both rates are already shown by now; only the zone rate needs the object
    // manager.
    if (g_pObjectManager == nullptr) return;
    // The server's nation decides between the two rates: on a server of the character's own nation
    // the own rate and its text are shown, otherwise the foreign ones.
    const bool ownServer = CurrentServerNation() == OwnRecord().cNation;
    char text[community_messages::kLineSize];
    std::snprintf(text, sizeof(text), "%s: %d%%", StrDef(ownServer ? kOwnRateText : kForeignRateText),
                  ownServer ? g_pObjectManager->m_byOwnRate : g_pObjectManager->m_byForeignRate);
    SetText(ControlById(kZoneRateControl), text);
}

void JFieldScene::OnPacketCashPoints(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_CashPoints))) return;
    m_llCashPoints = ReadMessage<MSG_CashPoints>(pMsg).llPoints;
    ShowGrouped(*this, kCashPointsControl, m_llCashPoints);
}
