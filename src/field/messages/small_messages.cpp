// The small messages the dispatch links take themselves: switches and value pairs other parts of
// the scene read, the exchange announcement, a stored Pran's name, the bag arrangement, the
// verification prompt, the timed question, the table notice and the consent request; and the event
// schedule request this layer sends.
#include <cstdio>
#include <cstring>

#include "base/app_state.h"
#include "base/edition.h"
#include "base/game_clock.h"
#include "base/shared_requests.h"
#include "data/character_record.h"
#include "data/crafting_rules.h"
#include "data/inventory.h"
#include "data/item_ids.h"
#include "data/item_values.h"
#include "data/object_manager_state.h"
#include "data/shared_rules.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/ui_tables.h"
#include "field/core/field_scene.h"
#include "field/messages/message_sending.h"
#include "field/messages/message_support.h"
#include "field/ui/tooltip_text_builders.h"
#include "field/windows/control_events.h"
#include "render/colours.h"
#include "ui/sbutton.h"
#include "ui/seditable_text.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"

using namespace field_controls;

namespace {

using S = JFieldSceneAB;

constexpr int kExchangeTexts[2] = {1670, 1671};
constexpr int kStoredPranNames = 2;
// Shorter than the 16 bytes the message carries; the last two are not taken over.
constexpr int kPranNameLength = 14;
constexpr int kTextEventNotice = 2034;
constexpr int kBagSlots = 80;
constexpr int kBattleRoomWindow = 17665;

// The verification prompt: its panel, label and answer field, and the gap below the message box.
constexpr int kVerifyPanel = 18401;
constexpr int kVerifyLabel = 18405;
constexpr int kVerifyAnswer = 18408;
constexpr int kVerifyGap = 5;
constexpr int kMobNameCount = 4096;

// The timed question in the second message box.
constexpr int kPurposeTimedQuestion = 24928;
// Indexed by the question kind less one: kind 1 is 10 minutes, kind 2 is 5 and kind 3 is 1. Kind 4
// has its own text and must not reach this table.
constexpr int kQuestionMinutes[3] = {10, 5, 1};
constexpr uint32_t kYellow = 0xFFFFFF00;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr int16_t kQuestionWidth = 340;
constexpr int16_t kQuestionHeight = 190;

constexpr int kNoticeTexts = 100;
constexpr int kNoticeTextSize = 128;
constexpr int kConsentBox = 13;

#pragma pack(push, 1)
struct MSG_Value {
    MSG_Header Header;
    int32_t nValue;
};
struct MSG_ValuePair {
    MSG_Header Header;
    int32_t nFirst;
    int32_t nSecond;
};
struct MSG_ExchangeAnnouncement {
    MSG_Header Header;
    char szName[16];
    int16_t sFirstItem;
    int16_t sFirstCount;
    int16_t sSecondItem;
    int16_t sSecondCount;
};
struct MSG_PranName {
    MSG_Header Header;
    int32_t nIndex;
    char szName[16];
};
struct MSG_VerificationPrompt {
    MSG_Header Header;
    uint16_t wUnused12;
    uint16_t wState;
    int16_t sIndices[4];
};
// The event schedule asked for: zeros after the header.
struct MSG_EventScheduleRequest {
    MSG_Header Header;
    uint8_t Unused12[20];
};
#pragma pack(pop)
static_assert(sizeof(MSG_EventScheduleRequest) == 32);
static_assert(sizeof(MSG_ExchangeAnnouncement) == 36);
static_assert(sizeof(MSG_PranName) == 32);
static_assert(sizeof(MSG_VerificationPrompt) == 24);

// nPair is the row in m_nScorePairs, and the four callers pass 0 to 3. A message that is too short
// leaves the former pair in place.
void StorePair(S& s, char* pMsg, int nPair) {
    const auto msg = ReadMessage<MSG_ValuePair>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    s.m_nScorePairs[nPair][0] = msg.nFirst;
    s.m_nScorePairs[nPair][1] = msg.nSecond;
}

// The list must exist, as it is not tested here; the caller does that. The new item is handed to
// the list and not kept here.
void AddColouredRow(S& s, const char* szText, uint32_t dwColour) {
    s.m_pSystemMessageList->AddItem(new SListBoxItem(szText, dwColour, 0, 0, 0, 0, 0, 0, 0, 0));
}

// The answer field emptied: its text and both input buffers.
void EmptyAnswer(S& s) {
    SControl* answer = s.ControlById(kVerifyAnswer);
    SetText(answer, "");
    // A control that is missing or not editable has no buffers to clear. Both buffers go, so
    // neither typed text nor an unfinished composition carries over into the next prompt.
    if (auto* edit = dynamic_cast<SEditableText*>(answer)) {
        std::memset(edit->m_szBuffer, 0, sizeof(edit->m_szBuffer));
        std::memset(edit->m_szComposition, 0, sizeof(edit->m_szComposition));
    }
}

}  // namespace

void JFieldScene::OnPacketExtractEvent(char* pMsg) {
    const auto msg = ReadMessage<MSG_Value>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    g_nExtractEvent = msg.nValue;
}

void JFieldScene::OnPacketExchangeAnnouncement(char* pMsg) {
    const auto msg = ReadMessage<MSG_ExchangeAnnouncement>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    // Both ids are checked before the name and colour lookups; if one is outside 0 to kLastItemId,
    // neither row is added.
    const auto item = [](int16_t id) { return id >= 0 && id <= kLastItemId; };
    if (!item(msg.sFirstItem) || !item(msg.sSecondItem) || m_pSystemMessageList == nullptr) return;
    // One byte longer than the field and zeroed, so a name that fills all 16 bytes still ends in a
    // null.
    char name[sizeof(msg.szName) + 1] = {};
    std::memcpy(name, msg.szName, sizeof(msg.szName));
    char first[kStrDefLength], second[kStrDefLength];
    GetItemDisplayName(msg.sFirstItem, first, sizeof(first));
    GetItemDisplayName(msg.sSecondItem, second, sizeof(second));
    // The second item's grade colours both rows, so that they read as one announcement.
    const uint32_t colour = GetItemGradeColor(msg.sSecondItem);
    char row[3 * kStrDefLength];
    FormatTableText(row, sizeof(row), StrDef(kExchangeTexts[0]), static_cast<const char*>(name),
                    static_cast<int>(msg.sFirstCount), static_cast<const char*>(first));
    AddColouredRow(*this, row, colour);
    FormatTableText(row, sizeof(row), StrDef(kExchangeTexts[1]), static_cast<const char*>(second),
                    static_cast<int>(msg.sSecondCount));
    AddColouredRow(*this, row, colour);
}

void JFieldScene::OnPacketPranName(char* pMsg) {
    const auto msg = ReadMessage<MSG_PranName>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    // The table holds two names; another index has no place.
    if (msg.nIndex < 0 || msg.nIndex >= kStoredPranNames || g_pObjectManager == nullptr) return;
    char* name = g_pObjectManager->m_szStoredPranNames[msg.nIndex];
    // The whole entry is zeroed first, so nothing of the former name remains beyond the 14 bytes
    // copied next.
    std::memset(name, 0, sizeof(g_pObjectManager->m_szStoredPranNames[0]));
    std::memcpy(name, msg.szName, kPranNameLength);
    RefreshPranSlotsWindow();
    m_bInventoryChanged = 1;
}

void JFieldScene::OnPacketChatChannelOff(char*) {
    m_bExtraChatChannel = 0;
}

void JFieldScene::OnPacketSkillRestrictionOff(char*) {
    // The flag is cleared before the hot keys are worked out again; the other way round they could
    // still be judged under the restriction.
    m_bSkillRestriction = 0;
    UpdateHotKeySkillStates();
}

void JFieldScene::OnPacketPeriodicRequestOff(char*) {
    m_nPeriodicRequest = 0;
}

void JFieldScene::OnPacketBattleRoomWindow(char*) {
    // Only a window already on screen is opened again; the message does not bring up one the
    // player has closed.
    if (IsControlShown(kBattleRoomWindow)) OpenBattleRoomWindow();
}

void JFieldScene::OnPacketVerificationPrompt(char* pMsg) {
    const auto msg = ReadMessage<MSG_VerificationPrompt>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    SControl* panel = ControlById(kVerifyPanel);
    if (panel == nullptr) return;
    // Any state but 0 takes the prompt down: the answer is emptied, the focus released and the
    // time set to 0. State 0 puts the prompt up.
    if (msg.wState != 0) {
        panel->Show(0);
        EmptyAnswer(*this);
        control_events::ClearFocus(*this);
        m_dwVerificationTime = 0;
        return;
    }
    const int width = g_pApp != nullptr ? g_pApp->m_nScreenWidth : 1024;
    // The panel sits under the first message box: a box at y 200 and 150 high gives 200 + 150 + 5
    // = 355. Without a box the panel goes 5 pixels below the top of the screen.
    const int top =
        m_pMessageBox != nullptr ? m_pMessageBox->m_sY + m_pMessageBox->m_sH + kVerifyGap : kVerifyGap;
    panel->SetPosition(static_cast<int16_t>((width - panel->m_sW) / 2), static_cast<int16_t>(top));
    panel->Show(1);
    m_dwVerificationTime = GameTime();
    // An index the mob-name table lacks leaves its piece empty.
    char text[9] = {};
    // Each of the four names gives at most its first two bytes, 8 in all, which with the closing
    // null fills the 9 bytes of text. Longer pieces need a larger buffer.
    for (int i = 0; i < 4; ++i) {
        const int index = msg.sIndices[i];
        const char* mob = index >= 0 && index < kMobNameCount ? BASE_GetMobName(index) : nullptr;
        if (mob == nullptr) continue;
        std::strncat(text, mob, 2);
    }
    SetText(ControlById(kVerifyLabel), text);
    // An answer left from an earlier prompt is removed before the field gets the focus.
    EmptyAnswer(*this);
    control_events::FocusId(*this, kVerifyAnswer);
}

void JFieldSceneB::OnPacketTimedQuestion(char* pMsg) {
    const auto msg = ReadMessage<MSG_Value>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    SMessageBox* box = m_pMessageBox2;
    if (box == nullptr) return;
    // The box is hidden before the kind is looked at, so a kind above 4 serves to take the
    // question down.
    box->Show(0);
    const int kind = msg.nValue;
    if (kind > 4) return;
    char text[kStrDefLength] = {};
    // Kinds 1 to 3 put their minutes into one text; kind 4 has a text of its own with a fixed 10.
    // The kind is kept in the scene because the box itself is given only the common purpose
    // number.
    if (kind >= 1) {
        if (kind == 4)
            FormatTableText(text, sizeof(text), StrDef(1963), 10);
        else
            FormatTableText(text, sizeof(text), StrDef(1945), kQuestionMinutes[kind - 1]);
        m_nTimedQuestionKind = kind;
    }
    box->ShowMessage(text, kPurposeTimedQuestion, StrDef(1946), kYellow, StrDef(1947), kWhite, StrDef(1948),
                     kWhite, nullptr, 0);
    if (box->m_pYesButton != nullptr)
        box->m_pYesButton->SetText(StrDef(m_nTimedQuestionKind == 4 ? 1949 : 11));
    box->SetLineColor(kRed);
    // The size and positions are set after ShowMessage, so that any layout it makes does not
    // replace them.
    box->SetSize(kQuestionWidth, kQuestionHeight);
    for (int i = 0; i < 4; ++i) {
        // The lines keep 16 pixels less than the box: 324 for a width of 340.
        if (box->m_pLines[i] != nullptr) box->m_pLines[i]->SetSize(static_cast<int16_t>(box->m_sW - 16), 12);
    }
    if (box->m_pYesButton != nullptr) box->m_pYesButton->SetPosition(115, 150);
    box->Show(1);
}

// Returns 1 only when the text was passed on, and 0 for a short message or a number outside 0 to
// 99.
int JFieldSceneB::OnPacketTableNotice(char* pMsg) {
    const auto msg = ReadMessage<MSG_Value>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return 0;
    if (msg.nValue < 0 || msg.nValue >= kNoticeTexts) return 0;
    char text[kNoticeTextSize + 1] = {};
    // Text 3 starts at byte 3 * 128 = 384. The extra zero byte of the local buffer ends a text
    // that uses all 128.
    std::memcpy(text, g_EMD + msg.nValue * kNoticeTextSize, kNoticeTextSize);
    if (m_pNoticePanel != nullptr) m_pNoticePanel->ShowNotice(text, 0, 0, 3000);
    AddSystemRow(text);
    return 1;
}

// The four score handlers differ only in the row they fill: 4250, 4251, 4267 and 4268 go to rows 0
// to 3.
void JFieldSceneB::OnPacketScorePair4250(char* pMsg) {
    StorePair(*this, pMsg, 0);
}
void JFieldSceneB::OnPacketScorePair4251(char* pMsg) {
    StorePair(*this, pMsg, 1);
}
void JFieldSceneB::OnPacketScorePair4267(char* pMsg) {
    StorePair(*this, pMsg, 2);
}
void JFieldSceneB::OnPacketScorePair4268(char* pMsg) {
    StorePair(*this, pMsg, 3);
}

void JFieldSceneB::OnPacketEventAFlag(char*) {
    m_bInEvent1099 = 1;
}

void JFieldSceneB::OnPacketEventNotice(char* pMsg) {
    const auto msg = ReadMessage<MSG_Value>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    // Other values are accepted but show nothing.
    if (msg.nValue == 1) ShowNoticeText(kTextEventNotice);
}

void JFieldSceneB::OnPacketArrange(char* pMsg) {
    const auto msg = ReadMessage<MSG_Value>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg)) || g_pObjectManager == nullptr) return;
    // The whole bag, stacks merged first, as the bag window's arrangement does.
    if (msg.nValue == 0) {
        BASE_ArrangeInven(&OwnRecord(), 0, 1, 0);
        // Arranging can move or merge items anywhere in the bag, so all 80 slots are refreshed and
        // not just the occupied ones.
        for (int slot = 0; slot < kBagSlots; ++slot) UpdateInventoryCounts(slot, 0);
        return;
    }
    // Any value but 0 arranges the Pran's bag instead, with the same arguments, and redraws it as
    // a whole.
    BASE_ArrangePranBag(&g_pObjectManager->m_PranRecord, 0, 1, 0);
    RefreshPranBag();
}

void JFieldSceneB::OnPacketPanelSwitch(char* pMsg) {
    const auto msg = ReadMessage<MSG_Value>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    // Only 1 switches the panel on; any other value switches it off. The member is set first and
    // then passed on, so the two agree.
    m_bServerPanel = msg.nValue == 1 ? 1 : 0;
    ShowServerPanel(m_bServerPanel);
}

void JFieldSceneAB::OnPacketConsentRequest(char*) {
    if (g_nEdition == 1) {
        control_events::OpenRequest(*this, kConsentBox, 0, 0);
        return;
    }
    MSG_ConsentAnswer answer{};
    answer.nAnswer = 1;
    SendTypedRecord(answer, kMsgConsentRequest);
}

void JFieldSceneAB::RequestEventSchedule() {
    MSG_EventScheduleRequest request{};
    SendTypedRecord(request, kMsgEventSchedule);
}
