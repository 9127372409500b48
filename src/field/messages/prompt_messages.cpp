// What the server asks the player or tells of an item's work: the timed prompt, whose progress bar
// answers when it runs out, and its cancellation; the kept confirmation prompt; the pending
// requester's name; the three displays of the item result window; and two notices.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "data/character_record.h"
#include "data/item_ids.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/message_support.h"
#include "field/windows/control_events.h"
#include "render/colours.h"
#include "ui/sbutton.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

using namespace field_controls;

namespace {

using S = JFieldSceneAB;

constexpr int kPromptType = 12342;
constexpr int kPromptPanel = 8342;
constexpr int kProgressWindow = 8337;
constexpr int kPromptTitle = 8338;
constexpr int kPromptText = 8339;
constexpr int kPromptNote = 8316;
constexpr int kAttentionSound = 65;
constexpr int kAttentionMotion = 66;
constexpr int kStandingMotion = 0;
// The requester for whom kind 4 first closes the player's windows.
constexpr int kEscapingRequester = 2342;
constexpr int kLastServerGroup = 6;
constexpr int kLastServer = 31;

constexpr int kConfirmText = 122;
constexpr int kConfirmButton = 123;
constexpr int kPurposeConfirmPrompt = 12353;

constexpr int kRequestButton = 9738;
constexpr int kRequesterName = 9736;
constexpr uint32_t kGrey = 0xFFAAAAAA;

// The item result window and its parts.
constexpr int kResultWindow = 8346;
constexpr int kResultIcon = 8347;
constexpr int kResultName = 8348;
constexpr int kResultValue = 8349;
constexpr int kResultState = 8350;
constexpr int kResultCaption = 8448;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr int kBagSlots = 80;

#pragma pack(push, 1)
struct MSG_TimedPrompt {
    MSG_Header Header;
    int32_t nRequester;
    int32_t nSeconds;
    int32_t nKind;
};
struct MSG_ConfirmPrompt {
    MSG_Header Header;
    int32_t nKind;
    int32_t nValues[2];
    uint8_t Kept[24];
};
// Three handlers share this layout but need different lengths of it: the notice reads up to nItem,
// the offer up to nValue, and the result window all of it.
struct MSG_ItemResult {
    MSG_Header Header;
    int32_t nResultKind;  // the general result's kind
    int32_t nItem;        // an item id, or a bag index for the notice
    int32_t nValue;
    int32_t nKind;
};
#pragma pack(pop)
static_assert(sizeof(MSG_ConfirmPrompt) == sizeof(JFieldSceneAB::m_KeptPrompt));

// The texts of a prompt kind, and what it asks of the characters.
struct PromptKind {
    int nTitle;
    int nText;
    bool bNamedTitle;  // the title is formatted with the requester's name too
    bool bNamedText;
    // When set, the prompt is ignored unless the own character exists and has a negative
    // m_nInteraction.
    bool bOwnFree;
    bool bAttention;
};

// Indexed by nKind, 0 to 10, so the order is fixed by the message. Kind 5, for instance, has the
// plain title 1526 and the text 1527 with the name in it. The zeros of kind 3 are replaced in
// OnPacketTimedPrompt, which chooses among texts 1077 to 1080.
constexpr PromptKind kPromptKinds[11] = {
    {259, 259, true, true, true, true},       {293, 294, false, false, false, false},
    {321, 322, false, false, false, false},   {0, 0, false, true, false, true},
    {1477, 1480, false, false, false, false}, {1526, 1527, false, true, true, true},
    {293, 1625, false, false, false, false},  {293, 1626, false, false, false, false},
    {293, 1627, false, false, false, false},  {1804, 1804, true, true, true, true},
    {2179, 2180, false, false, false, false},
};

void SetTextId(S& s, int nId, const char* szText) {
    SetText(s.ControlById(nId), szText);
}

// Without a name the table text is passed through %s, not used as a format, so a percent sign in
// it is printed as it stands.
void NamedText(char* szOut, size_t nSize, int nText, bool bNamed, const char* szName) {
    if (bNamed)
        FormatTableText(szOut, nSize, StrDef(nText), szName);
    else
        std::snprintf(szOut, nSize, "%s", StrDef(nText));
}

// The item of a result display: its record for ids the table holds, else none (no name, no icon).
const ItemRecord* ResultItem(int32_t nItem) {
    return nItem >= 1 && nItem <= kLastItemId ? &g_ItemList[nItem] : nullptr;
}

void ShowItemName(S& s, const ItemRecord* pItem, int32_t nItem) {
    // Zeroed so that an item without a record shows as an empty pair of quotes.
    char name[kStrDefLength] = {};
    if (pItem != nullptr) GetItemDisplayName(nItem, name, sizeof(name));
    char quoted[kStrDefLength + 3];
    std::snprintf(quoted, sizeof(quoted), "'%s'", name);
    SetTextId(s, kResultName, quoted);
}

void ShowValueText(S& s, int nText, int32_t nValue) {
    char text[kStrDefLength];
    FormatTableText(text, sizeof(text), StrDef(nText), nValue);
    SetTextId(s, kResultValue, text);
}

// Only a panel takes the colour, but the frame is set on whatever control is found; without a
// record it is frame 0.
void MarkIcon(S& s, const ItemRecord* pItem, uint32_t dwMark) {
    SControl* icon = s.ControlById(kResultIcon);
    if (auto* panel = dynamic_cast<SPanel*>(icon)) panel->SetColor(dwMark);
    SetFrame(icon, pItem != nullptr ? pItem->sIcon : 0);
}

void ShowState(S& s, int nText, uint32_t dwColour) {
    SControl* state = s.ControlById(kResultState);
    SetText(state, StrDef(nText));
    SetTextColour(state, dwColour);
}

}  // namespace

void JFieldScene::OnPacketTimedPrompt(char* pMsg) {
    const auto msg = ReadMessage<MSG_TimedPrompt>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    // A start time other than 0 means a timed action is running, and a second prompt is dropped.
    // OnPacketPromptCancelled sets it back to 0.
    if (m_dwTimedActionStart != 0) return;
    if (m_pHumanContainer == nullptr || msg.nRequester < 0 || msg.nRequester > 0xFFFF) return;

    // The requester, or a slot taken for the look-up when it is not in view.
    JHuman* requester = InView(*this, msg.nRequester);
    if (requester == nullptr) {
        const float x = m_pMyHuman != nullptr ? m_pMyHuman->m_fX : 0;
        const float z = m_pMyHuman != nullptr ? m_pMyHuman->m_fZ : 0;
        const int slot = m_pHumanContainer->FindFreeSlot(x, z);
        // GetHuman is asked only for a slot within the capacity; a failed search ends the prompt
        // here.
        if (slot < 0 || slot >= m_pHumanContainer->Capacity()) return;
        requester = m_pHumanContainer->GetHuman(slot);
        if (requester == nullptr) return;
    }
    // An unknown kind is not refused: it still starts the timer, with an empty text and the title
    // left as it was. The flag also guards the uses of nKind as a table index.
    const bool known = msg.nKind >= 0 && msg.nKind <= 10;
    // A busy requester only asks for kind 1; a kind that needs the player free is ignored while
    // the player is busy. Nothing changes for an ignored prompt.
    if (requester->m_nInteraction >= 0 && msg.nKind != 1) return;
    if (known && kPromptKinds[msg.nKind].bOwnFree &&
        (m_pMyHuman == nullptr || m_pMyHuman->m_nInteraction >= 0))
        return;
    // The texts of kind 3 depend on the own nation and the channel's, so it needs an own
    // character, a server group of 0 to 6 and a channel of 0 to 31.
    if (msg.nKind == 3 && (m_pMyHuman == nullptr || g_nServerGroup < 0 || g_nServerGroup > kLastServerGroup ||
                           CurrentChannelIndex < 0 || CurrentChannelIndex > kLastServer))
        return;

    Show(ControlById(kPromptPanel), true);
    SetTextId(*this, kPromptNote, "");
    // Seconds become milliseconds in 64 bits, so the product cannot overflow before it is capped:
    // 30 gives 30000, while 3000000 gives 3000000000 and is cut to 2147483647. A negative count
    // gives -1.
    const int64_t length = msg.nSeconds < 0 ? -1 : std::min<int64_t>(int64_t{msg.nSeconds} * 1000, INT32_MAX);
    m_nTimedActionValues[0] = msg.nRequester;
    m_nPromptRequester = msg.nRequester;
    m_nTimedActionType = kPromptType;
    m_nTimedActionLength = static_cast<int32_t>(length);
    // Cleared for each accepted prompt, since only kind 10 sets it again below.
    m_bTimedPromptActive = 0;

    char title[2 * kStrDefLength] = {};
    char text[2 * kStrDefLength] = {};
    if (known) {
        // A copy, because kind 3 puts its own text numbers into it while the table is constant.
        PromptKind kind = kPromptKinds[msg.nKind];
        if (msg.nKind == 3) {
            const bool owner = OwnRecord().cNation == field_rules::CurrentChannelNation();
            kind.nTitle = owner ? 1079 : 1077;
            kind.nText = owner ? 1080 : 1078;
        }
        const char* name = requester->m_NameLabel.GetText();
        NamedText(title, sizeof(title), kind.nTitle, kind.bNamedTitle, name);
        NamedText(text, sizeof(text), kind.nText, kind.bNamedText, name);
        if (kind.bAttention) {
            PlayFlatSound(kAttentionSound);
            m_nPromptRequester = msg.nRequester;
            if (m_pMyHuman != nullptr) m_pMyHuman->SetMotion(kAttentionMotion);
        }
        switch (msg.nKind) {
            case 2:
                m_bPromptFollowUp = 1;
                break;
            case 4:
                if (msg.nRequester == kEscapingRequester) {
                    OnEscapeKey();
                    // OnEscapeKey runs after the length was stored, so the length is written again
                    // in case that call changed it.
                    m_nTimedActionLength = static_cast<int32_t>(length);
                    m_byPromptEscaped = 1;
                }
                m_bPromptFollowUp = 1;
                break;
            case 5:
                SetTextId(*this, kPromptNote, StrDef(1528));
                break;
            case 10:
                m_bTimedPromptActive = 1;
                break;
            default:
                break;
        }
        SetTextId(*this, kPromptTitle, title);
    }
    SetTextId(*this, kPromptText, text);
    // Set once the texts are ready, just ahead of showing the progress window; from here on a
    // further prompt is refused.
    m_dwTimedActionStart = GameTime();
    Show(ControlById(kProgressWindow), true);
}

// Undoes the prompt whatever its kind: the sound is stopped and the character put back to motion 0
// even if the kind did not ask for attention. With the start time at 0, OnPacketTimedPrompt
// accepts the next one.
void JFieldScene::OnPacketPromptCancelled(char*) {
    m_dwTimedActionStart = 0;
    m_nTimedActionLength = 0;
    m_nTimedActionValues[0] = 0;
    m_bTimedPromptActive = 0;
    Show(ControlById(kProgressWindow), false);
    if (g_pFModManager != nullptr) g_pFModManager->StopSound(kAttentionSound);
    if (m_pMyHuman != nullptr) m_pMyHuman->SetMotion(kStandingMotion);
}

void JFieldScene::OnPacketConfirmPrompt(char* pMsg) {
    const auto msg = ReadMessage<MSG_ConfirmPrompt>(pMsg);
    if (!Reaches(msg.Header, offsetof(MSG_ConfirmPrompt, Kept))) return;
    if (msg.nKind == 0) {
        // The server asks for a new guild's name: the typed dialog's guild mode sends it back.
        OpenTypedConfirmation(1, 0);
        return;
    }
    // Kinds other than 0 and 1 are dropped before anything is kept.
    if (msg.nKind != 1) return;
    std::memcpy(m_KeptPrompt, pMsg, sizeof(m_KeptPrompt));
    m_bPromptKept = 1;
    char text[kStrDefLength];
    FormatTableText(text, sizeof(text), StrDef(kConfirmText), msg.nValues[0], msg.nValues[1]);
    control_events::OpenMessageBox(*this, kPurposeConfirmPrompt, text);
    // The button belongs to the box, so its caption is changed after OpenMessageBox, and only if a
    // box is there.
    if (m_pMessageBox != nullptr && m_pMessageBox->m_pYesButton != nullptr)
        m_pMessageBox->m_pYesButton->SetText(StrDef(kConfirmButton));
}

// The button turns grey even if the requester is not in view; the name shown before then stays.
void JFieldScene::OnPacketRequestName(char*) {
    if (auto* button = dynamic_cast<SButton*>(ControlById(kRequestButton))) button->SetTextColor(kGrey);
    JHuman* requester = InView(*this, g_sPendingPranId);
    if (requester != nullptr) SetTextId(*this, kRequesterName, requester->m_NameLabel.GetText());
}

void JFieldScene::OnItemResultNotice(char* pMsg) {
    const auto msg = ReadMessage<MSG_ItemResult>(pMsg);
    if (!Reaches(msg.Header, offsetof(MSG_ItemResult, nValue))) return;
    // The item number is a bag index here, limited to 0 to 79 before it reaches the bag. An index
    // outside that range skips only the notice; the window below is still closed.
    if (msg.nItem >= 0 && msg.nItem < kBagSlots && m_pNoticePanel != nullptr) {
        char name[kStrDefLength];
        GetItemDisplayName(OwnRecord().Bag[msg.nItem].wItemId, name, sizeof(name));
        char text[2 * kStrDefLength];
        FormatTableText(text, sizeof(text), StrDef(981), static_cast<const char*>(name));
        m_pNoticePanel->ShowNotice(text, 0, 0, 3000);
    }
    // At most one window is closed; 13233 goes first when both are at work.
    if (m_nWnd13233Work >= 1)
        CloseWindow13233(0);
    else if (m_nWnd26113Work > 0)
        CloseWindow26113(0);
}

void JFieldScene::OnItemResultOffer(char* pMsg) {
    const auto msg = ReadMessage<MSG_ItemResult>(pMsg);
    if (!Reaches(msg.Header, offsetof(MSG_ItemResult, nKind))) return;
    const ItemRecord* item = ResultItem(msg.nItem);
    ShowItemName(*this, item, msg.nItem);
    // A positive value is printed through text 663. Otherwise a fixed text stands in its place:
    // 1460 for item kinds 60 and 61, 1459 for others and for an unknown item.
    if (msg.nValue > 0) {
        ShowValueText(*this, 663, msg.nValue);
    } else {
        const bool material = item != nullptr && (item->sKind == 60 || item->sKind == 61);
        SetTextId(*this, kResultValue, StrDef(material ? 1460 : 1459));
    }
    // White also takes off the red that kind 3 of OnItemResultWindow leaves on this icon.
    MarkIcon(*this, item, kWhite);
    SetTextId(*this, kResultState, " ");
    SetTextId(*this, kResultCaption, StrDef(1449));
    Show(ControlById(kResultWindow), true);
    OpenItemWorkWindow(0, -1);
}

void JFieldScene::OnItemResultWindow(char* pMsg) {
    const auto msg = ReadMessage<MSG_ItemResult>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    const ItemRecord* item = ResultItem(msg.nItem);
    ShowItemName(*this, item, msg.nItem);
    // Written before the switch because kind 3 replaces it with text 668.
    ShowValueText(*this, 663, msg.nValue);
    uint32_t mark = kWhite;
    switch (msg.nKind) {
        case 1:
            ShowState(*this, 665, 0xFF8888FF);
            break;
        case 2:
            ShowState(*this, 667, 0xFFFFFFAA);
            break;
        case 3:
            ShowState(*this, 668, kRed);
            SetTextId(*this, kResultValue, StrDef(668));
            mark = kRed;
            break;
        default:
            // Any kind but 1 to 3 lands here: an item with a slot mask shows 664, one without a
            // mask or without a record 666.
            ShowState(*this, item != nullptr && item->nSlotMask != 0 ? 664 : 666, kWhite);
            break;
    }
    MarkIcon(*this, item, mark);
    SetTextId(*this, kResultCaption, StrDef(1448));
    Show(ControlById(kResultWindow), true);
}

// The message only triggers the text; its content is not read.
void JFieldScene::OnPacketNotice2349(char*) {
    ShowNoticeText(2349);
}

void JFieldScene::OnPacketNotice999(char*) {
    ShowNoticeText(999);
}
