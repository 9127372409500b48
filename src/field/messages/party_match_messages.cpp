// Party matches: the two timed events (the party match of 0x1099 and the match of 0x10AA) with
// their ends on the system clock, the offer, the opponent and the countdown to the fight, the
// match banner and its announcements, the match entry and its results, the zone check, the item
// request prompt, and the party-match list with the own entry.
#include <cstdio>
#include <cstring>

#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/message_types.h"
#include "data/party_match_records.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/ui_tables.h"
#include "environment/jdecal.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/message_reading.h"
#include "field/messages/message_support.h"
#include "field/social/social_requests.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "platform/system/system.h"
#include "render/colours.h"
#include "scene/cmsgbox.h"
#include "scene/event_translator_state.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/smessage_panel.h"
#include "ui/social_rows.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

namespace {

using namespace field_controls;
using field_messages::HoldsFields;
using S = JFieldSceneB;
// Runs the client side of two separate timed events, each with its own mode, total length and end
// time, where a negative mode means that no event is on. The state handlers store these first,
// then switch windows, texts and flags for the new state. Event ends count in system tick seconds,
// but the banner and announcement times use the game clock, so the two must not be mixed. The
// entry handlers share the wait and open flags with the state handlers, and the party-match list
// handlers keep the chosen and the registered settings in step.
constexpr int kMoveAnswerValue = 20;

// Controls.
constexpr int kEntryPanel = 24737;
// Hidden in state 0 of the 0x1099 event and shown in its state 4.
constexpr int kScoreControls[4] = {24738, 24739, 24740, 24741};
constexpr int kAnnouncePanel = 20774;
constexpr int kAnnounceLines[2] = {20775, 20776};
constexpr int kBanner = 20777;
constexpr int kOfferWindow = 18645;
constexpr int kOfferTitle = 18647;
constexpr int kEntryButton = 26432;
constexpr int kEntryImage = 26433;
// These two controls swap places: the first is visible while no entry is waiting, the second while
// one is.
constexpr int kEntryPairShown = 26436;
constexpr int kEntryPairHidden = 26437;
constexpr int kEntryWindow = 26438;
constexpr int kEntryTitle = 26442;
constexpr int kEntryCaption = 26443;
constexpr int kEntrySubtitle = 26451;
constexpr int kEntryResultPanel = 26445;
constexpr int kMatchCaption = 11786;
constexpr int kMatchClosed[] = {24576, 22864, 24624, 20768};
// Hidden when the 0x10AA match reaches state 0, and not brought back by state 4, unlike
// kMatchPanels.
constexpr int kMatchOverWindows[] = {18618, 18620};
constexpr int kMatchPanels[] = {8455, 8508};
constexpr int kMatchList = 22423;
constexpr int kMatchPageText = 22280;
constexpr int kMemberPanel = 22784;
constexpr int kMemberList = 22795;
constexpr int kSettingsPanel = 22272;
constexpr int kOwnEntryPanel = 16055;
constexpr int kSettingsButton = 22403;

// The type under which the offer's request box is opened. CloseMatch finds the box again by the
// same number, so both must use this constant.
constexpr int kOfferRequest = 24736;
constexpr int kOfferCodeLength = 4;
constexpr int kItemRequest = 28814;
constexpr int kOpponentPurpose = 25105;
constexpr int kEntrySound = 113;
constexpr int kAnnounceImageLeft = 395;
constexpr int kEntryImageClosed = 595;
constexpr int kEntryImageWaiting = 594;

constexpr uint32_t kYellow = 0xFFFFFF00;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kFriendlyLabel = 0x8800AA00;
constexpr uint32_t kGreyCaption = 0xFF555555;

// The match text table: four records of a colour and two 128-byte lines.
constexpr int kMatchTextRecords = 4;
constexpr int kMatchTextRecordSize = 260;
constexpr int kMatchTextLength = 128;

#pragma pack(push, 1)
struct MSG_EventState {
    MSG_Header Header;
    int8_t cState;
    uint8_t Unused13[3];
    int32_t nSeconds;
};
struct MSG_MatchValue {
    MSG_Header Header;
    int32_t nValue;
};
struct MSG_MatchOpponent {
    MSG_Header Header;
    int32_t nId;
    char szName[16];
};
struct MSG_MatchEntryResult {
    MSG_Header Header;
    int32_t Unused12;
    int32_t nKind;
    int32_t nResult;
};
struct MSG_ItemRequestPrompt {
    MSG_Header Header;
    int32_t Unused12;
    uint8_t byKind;
    uint8_t Unused17;
    int16_t sItemId;
    uint8_t byValue;
};
struct MSG_PartyMatchListHead {
    MSG_Header Header;
    uint8_t Unused12[16];
    int16_t sContent;  // inside the first entry
};
struct MSG_PartyMatchMembers {
    MSG_Header Header;
    PartyMatchMember Members[6];
    int16_t sValue;
    uint8_t bySelected;
};
struct MSG_PartyMatchEntry {
    MSG_Header Header;
    int16_t sEntry;
    uint8_t byFlag;
    uint8_t bySettings[3];
};
struct MSG_PartyMatchSettings {
    MSG_Header Header;
    uint8_t byFlag;
    uint8_t bySettings[3];
};
#pragma pack(pop)
static_assert(sizeof(MSG_EventState) == 20);
static_assert(offsetof(MSG_EventState, nSeconds) == 16);
static_assert(sizeof(MSG_MatchOpponent) == 32);
static_assert(sizeof(MSG_MatchEntryResult) == 24);
static_assert(offsetof(MSG_MatchEntryResult, nKind) == 16);
static_assert(sizeof(MSG_ItemRequestPrompt) == 21);
static_assert(offsetof(MSG_ItemRequestPrompt, byKind) == 16);
static_assert(offsetof(MSG_ItemRequestPrompt, sItemId) == 18);
static_assert(offsetof(MSG_ItemRequestPrompt, byValue) == 20);
static_assert(sizeof(MSG_PartyMatchListHead) == 30);
static_assert(offsetof(MSG_PartyMatchListHead, sContent) == 28);
static_assert(sizeof(MSG_PartyMatchMembers) == 135);
static_assert(offsetof(MSG_PartyMatchMembers, sValue) == 132);
static_assert(offsetof(MSG_PartyMatchMembers, bySelected) == 134);
static_assert(sizeof(MSG_PartyMatchEntry) == 18);
static_assert(offsetof(MSG_PartyMatchEntry, byFlag) == 14);
static_assert(sizeof(MSG_PartyMatchSettings) == 16);

constexpr size_t kListEntriesStart = 12;
constexpr size_t kListEntrySize = sizeof(PartyMatchRoom);

// The events' ends are whole seconds of the system tick count.
DWORD TickSeconds() {
    // The division drops the fraction, so 65999 ms counts as second 65 and an event of 10 seconds
    // ends at 75.
    return platform::GetTickMs() / 1000;
}

// pControl may be null: OnPacketPartyMatchEntry passes null after it has hidden the settings
// panel.
void Focus(S& s, SControl* pControl) {
    if (s.m_pControlContainer != nullptr) s.m_pControlContainer->SetFocus(pControl);
}

void HideIfShown(SControl* pControl) {
    if (Shown(pControl)) pControl->Show(0);
}

// Skips the SelectTarget call when nothing is selected, so whatever a deselection sets off doesn't
// run without need.
void ClearTargetIfAny(S& s) {
    if (s.m_pSelectedTarget != nullptr) s.SelectTarget(nullptr);
}

// The entry's flags and the input translator's entry key state.
void CloseEntryKey() {
    // Only the translator's half is cleared here. Callers set m_bEntryOpen to 0 themselves just
    // before, and the two must change together.
    if (g_pEventTranslator != nullptr) g_pEventTranslator->m_bEntryKeyState = 0;
}

// The announcement's two lines in white with two texts of the string table; none without them.
void AnnounceLines(S& s, const char* szFirst, const char* szSecond) {
    // A null text still turns its line white but keeps the words already there. State 2 of the
    // 0x10AA match relies on this.
    const char* texts[2] = {szFirst, szSecond};
    for (int k = 0; k < 2; ++k) {
        SControl* line = Find(s, kAnnounceLines[k]);
        SetTextColour(line, kWhite);
        if (texts[k] != nullptr) SetText(line, texts[k]);
    }
}

// Record n of the match text table on the announcement panel, shown from now.
void ShowMatchText(S& s, int nRecord) {
    // Record n starts at 260 * n, with the colour in its first 4 bytes and the lines at 4 and 132
    // within it. For record 2 that is byte 520, with lines at 524 and 652. A missing panel or a
    // number outside 0 to 3 changes nothing, not even the start time.
    SControl* panel = Find(s, kAnnouncePanel);
    if (panel == nullptr || nRecord < 0 || nRecord >= kMatchTextRecords) return;
    const uint8_t* record = g_EAMsg + kMatchTextRecordSize * nRecord;
    uint32_t colour = 0;
    std::memcpy(&colour, record, sizeof(colour));
    for (int k = 0; k < 2; ++k) {
        char format[kMatchTextLength + 1];
        // The precision stops the read after 128 bytes, because a line that fills its field has no
        // terminator. The extra byte in format makes room for one.
        std::snprintf(format, sizeof(format), "%.*s", kMatchTextLength,
                      reinterpret_cast<const char*>(record + 4 + kMatchTextLength * k));
        char line[kMatchTextLength * 2];
        // The line serves as a format without values, so the table's texts must not contain
        // placeholders that expect one.
        FormatTableText(line, sizeof(line), format);
        SetText(Find(s, kAnnounceLines[k]), line);
    }
    field_ui::SetColour(panel, colour);
    s.m_dwBannerStart = GameTime();
}

// The banner shares m_dwBannerStart with the announcement panel, so showing either one restarts
// the time of both.
void ShowBannerFrame(S& s, int nFrame) {
    SControl* banner = Find(s, kBanner);
    if (banner == nullptr) return;
    SetFrame(banner, nFrame);
    banner->Show(1);
    s.m_dwBannerStart = GameTime();
}

// A character of the match gets the friendly label and loses its hostile mark.
void MakeFriendly(JHuman* pHuman) {
    // Callers pass the result of a view lookup or the own character directly, and either can be
    // null.
    if (pHuman == nullptr) return;
    pHuman->m_HpBar.dwColor = kFriendlyLabel;
    pHuman->m_byHostileMark = 0;
}

// The party-match settings as the server sends them: the first is counted from 1.
void StoreSettings(S& s, const uint8_t (&bySettings)[3]) {
    // Server bytes {3, 1, 2} are stored as {2, 1, 2}, and a first byte of 0 becomes -1. The same
    // values go into the current choice and the registered one, so the two agree after each server
    // message.
    const int32_t settings[3] = {bySettings[0] - 1, bySettings[1], bySettings[2]};
    std::memcpy(s.m_nPmChoice, settings, sizeof(settings));
    std::memcpy(s.m_nPmRegChoice, settings, sizeof(settings));
}

}  // namespace

// ---- the two events ----

// The offer window and its request box go, the match's windows close and the caption takes a
// text; the own character stands again as before the match.
void JFieldSceneB::CloseMatch(int nText) {
    Show(Find(*this, kOfferWindow), false);
    if (m_pMsgBox != nullptr) {
        // The box is looked up by request type because its slot is not remembered when it opens. A
        // negative result means that no offer is open.
        const int box = m_pMsgBox->FindSlotByType(kOfferRequest);
        if (box >= 0) m_pMsgBox->Close(-1, box);
    }
    for (int id : kMatchClosed) Show(Find(*this, id), false);
    SetText(Find(*this, kMatchCaption), StrDef(nText));
    if (m_pMyHuman != nullptr) ApplyObjectState(m_pMyHuman, 0);
}

// Mode, total and end time are stored for every state, including those the switch doesn't handle.
// State 0 sets up the match screen, states 1 and 2 change announcement, names or target, and state
// 4 clears the event away and restores the normal panels.
void JFieldSceneB::OnPacketMatchState(char* pMsg) {
    const auto msg = ReadMessage<MSG_EventState>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg))) return;
    m_cEventMode10AA = msg.cState;
    m_nEvent10AATotal = msg.nSeconds;
    if (msg.cState == 0) ShowNoticeText(2104);
    // With 300 seconds received at tick second 1000, the end is 1300.
    m_dwEvent10AAEnd = TickSeconds() + static_cast<DWORD>(msg.nSeconds);
    SControl* panel = Find(*this, kAnnouncePanel);
    switch (msg.cState) {
        case 0:
            for (int id : kMatchOverWindows) HideIfShown(Find(*this, id));
            ConfirmPartyLeaderAction();
            RefreshPartyMatchMembers();
            Show(Find(*this, kEntryPanel), true);
            for (int id : kMatchPanels) Show(Find(*this, id), false);
            CloseMatch(2118);
            RefreshPartyList();
            if (panel != nullptr) {
                AnnounceLines(*this, StrDef(2102), StrDef(2103));
                // The start is placed 20000 ahead of the game clock, whereas state 1 uses the
                // present time. Code that works out an age from it must allow for a start in the
                // future.
                m_dwBannerStart = GameTime() + 20000;
                field_ui::SetColour(panel, kWhite);
            }
            // Both entry flags and the key state are reset together, so no waiting entry is
            // carried into the match.
            m_bEntryWait = 0;
            m_bEntryOpen = 0;
            CloseEntryKey();
            break;
        case 1:
            if (panel != nullptr) {
                AnnounceLines(*this, StrDef(2104), StrDef(2105));
                m_dwBannerStart = GameTime();
                field_ui::SetColour(panel, kWhite);
            }
            if (m_pMyHuman != nullptr && m_pHumanContainer != nullptr) m_pHumanContainer->UpdateNameColours();
            break;
        case 2:
            // Called without the test for a present target, so SelectTarget runs here even when
            // nothing is selected.
            SelectTarget(nullptr);
            if (panel != nullptr) {
                AnnounceLines(*this, nullptr, nullptr);
                field_ui::SetColour(panel, kWhite);
            }
            break;
        case 4:
            Show(Find(*this, kEntryPanel), false);
            // Overwrites the 4 stored above with the idle value. As long as the mode was 0 or
            // more, OnPacketMatchOffer would turn every offer away.
            m_cEventMode10AA = -1;
            m_bInEvent10AA = 0;
            m_bEntryOpen = 0;
            CloseEntryKey();
            field_ui::SetImage(panel, kAnnounceImageLeft);
            field_ui::SetImage(Find(*this, kEntryImage), kEntryImageClosed);
            // Puts the entry controls back into their not-waiting look, together with the closed
            // image and the cleared wait flag.
            Show(Find(*this, kEntryPairShown), true);
            Show(Find(*this, kEntryPairHidden), false);
            m_bEntryWait = 0;
            ClearTargetIfAny(*this);
            // Brings back the panels that state 0 hid.
            for (int id : kMatchPanels) Show(Find(*this, id), true);
            break;
        default:
            break;
    }
}

// The result is 1 on every path, also for a message that is too short. States 0, 1 and 4 leave the
// switch and reach the shared hot key update at the end; state 2 does that update itself, while 6
// and unknown states return without it.
int JFieldSceneB::OnPacketPartyMatchState(char* pMsg) {
    const auto msg = ReadMessage<MSG_EventState>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg))) return 1;
    m_cEventMode1099 = msg.cState;
    m_nEvent1099Total = msg.nSeconds;
    m_dwEvent1099End = TickSeconds() + static_cast<DWORD>(msg.nSeconds);
    SControl* panel = Find(*this, kEntryPanel);
    switch (msg.cState) {
        case 0:
            Show(panel, true);
            for (int id : kScoreControls) Show(Find(*this, id), false);
            CloseMatch(1985);
            RefreshPartyList();
            ShowMatchText(*this, 0);
            break;
        case 1:
            ShowMatchText(*this, 1);
            if (m_pMyHuman != nullptr && m_pHumanContainer != nullptr) m_pHumanContainer->UpdateNameColours();
            break;
        case 2:
            ClearTargetIfAny(*this);
            // The flag is cleared before the hot keys and the member list are refreshed, so those
            // calls run with the event already left.
            m_bInEvent1099 = 0;
            ShowMatchText(*this, 2);
            UpdateHotKeySkillStates();
            RefreshPartyMatchMembers();
            StopSkillCast(1);
            return 1;
        case 4:
            // Same steps as state 0 except that the score controls are shown instead of hidden and
            // text record 3 is used instead of 0.
            Show(panel, true);
            for (int id : kScoreControls) Show(Find(*this, id), true);
            CloseMatch(1985);
            RefreshPartyList();
            ShowMatchText(*this, 3);
            break;
        case 6:
            // The panel and the target go away without a new announcement, so an earlier text is
            // left as it is.
            Show(panel, false);
            ClearTargetIfAny(*this);
            m_bInEvent1099 = 0;
            return 1;
        default:
            return 1;
    }
    UpdateHotKeySkillStates();
    return 1;
}

// ---- the offer, the opponent and the fight ----

void JFieldSceneB::OnPacketMatchOffer(char* pMsg) {
    const auto msg = ReadMessage<MSG_MatchValue>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg))) return;
    // An offer counts only while both modes are negative. Otherwise it would overwrite the total
    // and the end of a running 0x1099 event, since it borrows those fields.
    if (m_cEventMode1099 >= 0 || m_cEventMode10AA >= 0) return;
    m_nEvent1099Total = msg.nValue;
    m_dwEvent1099End = TickSeconds() + static_cast<DWORD>(msg.nValue);
    char title[kStrDefLength + 16];
    std::snprintf(title, sizeof(title), "<G>%s</G>", StrDef(1996));
    SetText(Find(*this, kOfferTitle), title);
    Show(Find(*this, kOfferWindow), true);
    if (m_pMsgBox == nullptr) return;
    // The box is given a time 30 seconds before the stored end. An offer of 60 seconds at tick
    // second 1000 ends at 1060, and the box gets 1030.
    const int box = m_pMsgBox->ShowCodeRequest(kOfferRequest, kOfferCodeLength, 0,
                                               static_cast<int>(m_dwEvent1099End - 30), kLayoutTwoButtons);
    // Only a slot inside the box array may be focused, and a negative result means that no box was
    // opened.
    if (box >= 0 && box < kRequestBoxCount) Focus(*this, m_pMsgBox->m_pBox[box]);
}

void JFieldSceneB::OnPacketMatchOpponent(char* pMsg) {
    const auto msg = ReadMessage<MSG_MatchOpponent>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg))) return;
    m_nDuelOpponent = msg.nId;
    // This second copy of the id lasts until OnPacketMatchMode uses it and sets it to -1.
    m_nMatchOpponent = msg.nId;
    // The copy is given both sizes because the 16-byte name field may be full and have no
    // terminator.
    CopyField(m_szMatchOpponent, sizeof(m_szMatchOpponent), msg.szName, sizeof(msg.szName));
    char text[kStrDefLength + sizeof(m_szMatchOpponent)];
    FormatTableText(text, sizeof(text), StrDef(2015), static_cast<const char*>(m_szMatchOpponent));
    control_events::OpenMessageBox(*this, kOpponentPurpose, text);
}

// Ends the fight state. The banner appears only for 1 (frame 0) and 0 (frame 3), but the clean-up
// below runs for any value.
void JFieldSceneB::OnPacketMatchMode(char* pMsg) {
    const auto msg = ReadMessage<MSG_MatchValue>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg))) return;
    m_bBannerHold = 1;
    if (msg.nValue == 1 || msg.nValue == 0) ShowBannerFrame(*this, msg.nValue == 1 ? 0 : 3);
    // The opponent has to be looked up before m_nMatchOpponent is reset below. One who is out of
    // view gives null, which MakeFriendly ignores.
    if (m_nMatchOpponent != OwnCharacterId) MakeFriendly(InView(*this, m_nMatchOpponent));
    MakeFriendly(m_pMyHuman);
    m_nMatchOpponent = -1;
    m_bDuelFighting = 0;
    m_bAutoAttack = 0;
    m_dwDuelTick = 0;
    if (m_pSelectedTarget != nullptr) {
        // The ring colour is chosen after MakeFriendly has changed the marks, and selecting the
        // same target again renews its display.
        if (m_pSelectDecal != nullptr)
            m_pSelectDecal->SetColor(m_pSelectedTarget->IsHostile() != 0 ? kRingYellow : kRingGreen);
        SelectTarget(m_pSelectedTarget);
    }
}

void JFieldSceneB::OnPacketMatchStart(char* pMsg) {
    const auto msg = ReadMessage<MSG_MatchValue>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg))) return;
    m_nDuelCount = msg.nValue;
    // Count, tick and step are the starting point of the countdown, so all three are set anew for
    // each match.
    m_dwDuelTick = GameTime();
    if (m_pNoticePanel != nullptr) m_pNoticePanel->ShowNotice("10", 0, 0, 1000);
    m_nDuelStep = 0;
    RequestToggleCharacterState(0, 1);
}

// ---- the banner and its announcements ----

void JFieldSceneB::OnPacketMatchIcon(char* pMsg) {
    const auto msg = ReadMessage<MSG_MatchValue>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg))) return;
    // Here 2 selects frame 3, while OnPacketMatchMode uses 0 for the same frame. The two messages
    // must not share one mapping.
    if (msg.nValue == 1 || msg.nValue == 2) ShowBannerFrame(*this, msg.nValue == 1 ? 0 : 3);
}

// Value 1 sets match mode 1 with banner frame 0 and texts 2120 and 2124. Value 2 sets mode 0 with
// frame 3 and texts 2121 and 2125. Any other value only renews the notice time.
void JFieldSceneB::OnPacketMatchModeAnnounce(char* pMsg) {
    const auto msg = ReadMessage<MSG_MatchValue>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg))) return;
    const int kind = msg.nValue;
    if (kind == 1 || kind == 2) {
        m_nMatchMode = kind == 1 ? 1 : 0;
        // The announcement depends on the banner too: without that control neither is shown,
        // though the mode has already been stored.
        if (Find(*this, kBanner) != nullptr) {
            ShowBannerFrame(*this, kind == 1 ? 0 : 3);
            AnnounceLines(*this, StrDef(kind == 1 ? 2120 : 2121), StrDef(kind == 1 ? 2124 : 2125));
            field_ui::SetColour(Find(*this, kAnnouncePanel), kWhite);
        }
    }
    m_dwMatchNoticeTime = GameTime();
}

// ---- the match entry ----

void JFieldSceneB::OnPacketMatchEntryAccepted(char*) {
    Show(Find(*this, kEntryButton), false);
    // From here on OnPacketMatchEntryResult counts the player as busy and doesn't show the entry
    // button again.
    m_bInEvent10AA = 1;
}

void JFieldSceneB::OnPacketMatchEntryOpened(char*) {
    // The message content is not read; its arrival alone opens the window. While that window is
    // visible, the entry button stays hidden for later results as well.
    m_dwEntryPromptStart = GameTime();
    Show(Find(*this, kEntryButton), false);
    Show(Find(*this, kEntryWindow), true);
    PlayFlatSound(kEntrySound);
}

// Kind 6 is finished in its own block. For other kinds the switch sets texts and flags by result,
// and the shared steps after it settle the waiting look, the subtitle, the caption colour and the
// entry button, so a new result must be checked against those conditions too.
void JFieldSceneB::OnPacketMatchEntryResult(char* pMsg) {
    const auto msg = ReadMessage<MSG_MatchEntryResult>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg))) return;
    // While matching is under way the result is answered with a notice alone, and no control or
    // flag changes.
    if (m_nMatchingState >= 1) {
        ShowNoticeText(2114);
        return;
    }
    SControl* title = Find(*this, kEntryTitle);
    SControl* caption = Find(*this, kEntryCaption);
    SControl* subtitle = Find(*this, kEntrySubtitle);
    SControl* image = Find(*this, kEntryImage);
    const int r = msg.nResult;
    // Every result of this kind ends the wait and gives the yellow caption and closed image. Only
    // 10 and 11 also bring a notice, the caption text and the not-waiting controls.
    if (msg.nKind == 6) {
        m_bEntryWait = 0;
        if (r == 10 || r == 11) {
            ShowNoticeText(2099);
            Show(Find(*this, kEntryPairShown), true);
            Show(Find(*this, kEntryPairHidden), false);
            SetText(caption, StrDef(2089));
        }
        SetTextColour(caption, kYellow);
        field_ui::SetImage(image, kEntryImageClosed);
        return;
    }
    switch (r) {
        case 0:
            SetText(title, StrDef(2093));
            SetText(caption, StrDef(2089));
            break;
        case 1:
            SetText(title, StrDef(2094));
            SetText(subtitle, StrDef(2119));
            // The same result reads differently by the wait flag: text 2091 in red while waiting,
            // text 2089 in yellow otherwise.
            SetText(caption, StrDef(m_bEntryWait != 0 ? 2091 : 2089));
            break;
        case 2:
        case 3:
            SetText(title, StrDef(2096));
            SetText(caption, StrDef(2090));
            break;
        case 4:
        case 5:
            SetText(title, StrDef(2094));
            SetText(subtitle, StrDef(2119));
            SetText(caption, StrDef(2091));
            // Only result 4 starts the wait. Result 5 gets the same look but a different notice,
            // and leaves the flag as it was.
            if (r == 4) m_bEntryWait = 1;
            ShowNoticeText(r == 4 ? 2129 : 2098);
            break;
        case 6:
            SetText(caption, StrDef(2090));
            break;
        case 7:
            // A full reset: the controls, both flags, the key state and the image all return to
            // the state without an entry.
            SetText(title, StrDef(2093));
            SetText(caption, StrDef(2089));
            Show(Find(*this, kEntryPairShown), true);
            Show(Find(*this, kEntryPairHidden), false);
            m_bEntryWait = 0;
            m_bEntryOpen = 0;
            CloseEntryKey();
            field_ui::SetImage(image, kEntryImageClosed);
            ShowNoticeText(2113);
            AddSystemRow(StrDef(2113), kYellow);
            break;
        case 8:
        case 9:
            // Unlike result 7, these two don't touch the wait flag or the swapped pair of
            // controls.
            ShowNoticeText(2111);
            m_bEntryOpen = 0;
            CloseEntryKey();
            field_ui::SetImage(image, kEntryImageClosed);
            break;
        default:
            break;
    }
    if (r == 4 || r == 5) {
        field_ui::SetImage(image, kEntryImageWaiting);
        SetTextColour(caption, kRed);
        Show(Find(*this, kEntryPairShown), false);
        Show(Find(*this, kEntryPairHidden), true);
    }
    // Only results 1, 4 and 5 set a subtitle, so for the others, unknown ones included, an older
    // one is removed.
    if (r != 1 && r != 4 && r != 5) SetText(subtitle, "");
    // Results 2 to 6 are red, and 1 is red only while waiting. Result 7 has just cleared the wait
    // flag and comes out yellow.
    const bool red = (r == 1 && m_bEntryWait != 0) || (r >= 2 && r <= 6);
    SetTextColour(caption, red ? kRed : kYellow);
    // The button is offered again only outside the match and with both entry windows hidden.
    // Results 7 and 8 never bring it back, but 9 can.
    const bool busy =
        m_bInEvent10AA != 0 || Shown(Find(*this, kEntryWindow)) || Shown(Find(*this, kEntryResultPanel));
    if (!busy && r != 7 && r != 8) Show(Find(*this, kEntryButton), true);
}

void JFieldSceneB::OnPacketMatchEntryRefused(char* pMsg) {
    const auto msg = ReadMessage<MSG_MatchValue>(pMsg);
    // Only value 0 counts as the refusal; any other value is ignored without a message.
    if (!HoldsFields(pMsg, sizeof(msg)) || msg.nValue != 0) return;
    ShowNoticeText(2126);
    AddSystemRow(StrDef(2127), kYellow);
    AddSystemRow(StrDef(2128), kYellow);
}

// ---- the zone check and the item request prompt ----

void JFieldSceneB::OnPacketZoneCheck(char* pMsg) {
    const auto msg = ReadMessage<MSG_MatchValue>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg))) return;
    ClearTargetIfAny(*this);
    if (msg.nValue == CurrentChannelIndex) {
        MSG_MatchValue answer{};
        SendTypedRecord(answer, kMsgMatchEntryRefused);
        return;
    }
    MSG_GiveMoveServer request{};
    request.nZone = msg.nValue;
    request.nValue = kMoveAnswerValue;
    SendTypedRecord(request, kMsgGiveMoveServer);
    m_nRequestedZone = msg.nValue;
}

void JFieldSceneB::OnPacketItemRequestPrompt(char* pMsg) {
    const auto msg = ReadMessage<MSG_ItemRequestPrompt>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg))) return;
    // The number window closes for each valid prompt, even when there is no message box to show
    // the request in.
    CloseNumberWindow();
    if (m_pMsgBox == nullptr) return;
    if (msg.byKind != 1) {
        m_pMsgBox->ShowRequest(kItemRequest, 0, 0, kLayoutTwoButtons);
        return;
    }
    // Without the item in an enabled bag page the box shows an empty record with the id.
    ItemInstance item{};
    const int slot = FindInventorySlotInBag(msg.sItemId);
    // Bag slots are numbered from 20, so slot 23 is Bag[3]. A result below 20 or past the last bag
    // place leaves the record empty.
    if (slot >= 20 && slot < 20 + static_cast<int>(std::size(OwnRecord().Bag)))
        item = OwnRecord().Bag[slot - 20];
    m_pMsgBox->ShowItemRequest(1, &item, msg.sItemId, msg.byValue);
}

// ---- the party-match list and the own entry ----

void JFieldSceneB::OnPacketPartyMatchList(char* pMsg) {
    const auto head = ReadMessage<MSG_PartyMatchListHead>(pMsg);
    // A zero here drops the message before the list is cleared, so the page shown so far stays.
    if (!HoldsFields(pMsg, sizeof(head)) || head.sContent == 0) return;
    auto* list = dynamic_cast<SListBox*>(Find(*this, kMatchList));
    if (list == nullptr) return;
    list->Clear();
    if (list->m_nCapacity < 1) return;
    int added = 0;
    for (int i = 0; i < list->m_nCapacity; ++i) {
        const size_t at = kListEntriesStart + kListEntrySize * static_cast<size_t>(i);
        // The list may have more rows than the message has entries, so reading stops at the first
        // entry that is not completely inside the message.
        if (at + kListEntrySize > head.Header.Size) break;
        PartyMatchRoom room;
        std::memcpy(&room, pMsg + at, sizeof(room));
        // An entry without a title is an unused place. It is skipped, not taken as the end, since
        // later ones may be filled.
        if (room.szTitle[0] == '\0') continue;
        list->AddItem(new SListBoxPMATCHItem(&room, 0, 0, 0, 438, 18, 0, 0, 0, 0));
        ++added;
    }
    // With no entry added the list is left empty and the page text keeps its old number.
    if (added == 0) return;
    char page[16];
    // Pages are counted from 0 inside and shown from 1, so page 0 reads 1.
    std::snprintf(page, sizeof(page), "%d", m_cPmPage + 1);
    SetText(Find(*this, kMatchPageText), page);
}

// Class 0 marks an empty place and gets no row. bySelected counts places in the message, not rows:
// with place 0 empty and 1 and 2 filled, a value of 2 marks the second row.
void JFieldSceneB::OnPacketPartyMatchMembers(char* pMsg) {
    const auto msg = ReadMessage<MSG_PartyMatchMembers>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg))) return;
    m_sPmMemberList = msg.sValue;
    if (auto* list = dynamic_cast<SListBox*>(Find(*this, kMemberList))) {
        list->Clear();
        for (int i = 0; i < 6; ++i) {
            const PartyMatchMember& member = msg.Members[i];
            if (member.cClass == 0) continue;
            list->AddItem(
                new SListBoxPMATCHItem(&member, i == msg.bySelected ? 1 : 0, 0, 0, 0, 223, 18, 0, 0, 0, 0));
        }
    }
    SControl* panel = Find(*this, kMemberPanel);
    if (panel != nullptr && !Shown(panel)) panel->Show(1);
}

void JFieldSceneB::OnPacketPartyMatchEntry(char* pMsg) {
    const auto msg = ReadMessage<MSG_PartyMatchEntry>(pMsg);
    // A flag of 0 leaves the settings and the registration untouched.
    if (!HoldsFields(pMsg, sizeof(msg)) || msg.byFlag == 0) return;
    StoreSettings(*this, msg.bySettings);
    m_sPmOwnEntry = msg.sEntry;
    m_bPmRegistered = 1;
    SControl* settings = Find(*this, kSettingsPanel);
    if (settings == nullptr) return;
    // With the settings panel open, the player has just registered from it, so it gives way to the
    // own entry and a notice follows. Otherwise the own entry is shown without a notice.
    if (Shown(settings)) {
        settings->Show(0);
        Show(Find(*this, kOwnEntryPanel), true);
        Focus(*this, nullptr);
        ShowNoticeText(1875);
    } else {
        Show(Find(*this, kOwnEntryPanel), true);
    }
}

// Changes the settings of an entry without touching its number or the registered flag. The button
// is disabled afterwards because the stored settings now match the server's.
void JFieldSceneB::OnPacketPartyMatchSettings(char* pMsg) {
    const auto msg = ReadMessage<MSG_PartyMatchSettings>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg)) || msg.byFlag == 0) return;
    StoreSettings(*this, msg.bySettings);
    ShowNoticeText(1874);
    if (auto* button = dynamic_cast<SButton*>(Find(*this, kSettingsButton)))
        button->SetEnabled(0, kGreyCaption);
}

void JFieldSceneB::OnPacketPartyMatchRemoved(char*) {
    // -1 stands for no registered choice. The current choice in m_nPmChoice is kept, so the two
    // arrays differ from here until the server sends settings again.
    for (int32_t& setting : m_nPmRegChoice) setting = -1;
    m_sPmOwnEntry = 0;
    m_bPmRegistered = 0;
    SControl* settings = Find(*this, kSettingsPanel);
    // Only one panel is closed: the settings panel if it is open, otherwise the own entry.
    if (Shown(settings))
        settings->Show(0);
    else
        HideIfShown(Find(*this, kOwnEntryPanel));
}
