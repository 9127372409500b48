#include "scene/cmsgbox.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/message_types.h"
#include "base/msg_header.h"
#include "base/outgoing_messages.h"
#include "base/shared_requests.h"
#include "data/abilities.h"
#include "data/character_record.h"
#include "data/inventory.h"
#include "data/item_instance.h"
#include "data/item_values.h"
#include "data/object_manager_state.h"
#include "data/premium_record.h"
#include "data/skill_record.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "platform/system/system.h"
#include "render/colours.h"
#include "scene/event_translator_state.h"
#include "scene/jscene.h"
#include "scene/request_box_replies.h"
#include "scene/scene_field_state.h"
#include "ui/item_rows.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/seditable_text.h"
#include "ui/slist_box.h"
#include "ui/smessage_panel.h"
#include "ui/smulticolor_text.h"
#include "world/world_field_state.h"

namespace {

// Index i means the same box in this table and the box tables below it, which lets BoxOfId turn
// the id of a pressed button back into a box number.
constexpr int32_t kBoxIds[kRequestBoxCount] = {18032, 18336, 18652};
constexpr int32_t kAreaIds[kRequestBoxCount] = {18034, 18338, 18654};
constexpr int32_t kTitleIds[kRequestBoxCount] = {18033, 18337, 18653};
// Look line ids up here instead of counting on from the first one: each run breaks at its last
// entry, as in 18040 followed by 18045 for box 0.
constexpr int32_t kLineIds[kRequestBoxCount][kRequestLineCount] = {
    {18035, 18036, 18037, 18038, 18039, 18040, 18045},
    {18339, 18340, 18341, 18342, 18343, 18344, 18191},
    {18655, 18656, 18657, 18658, 18659, 18660, 18681}};
constexpr int32_t kAcceptIds[kRequestBoxCount] = {18041, 18345, 18677};
constexpr int32_t kDeclineIds[kRequestBoxCount] = {18042, 18346, 18678};
constexpr int32_t kThirdIds[kRequestBoxCount] = {18043, 18347, 18679};
constexpr int32_t kCodeBoxIds[kRequestBoxCount] = {18044, 18348, 18680};
constexpr int32_t kBoxSlots[kRequestBoxCount] = {23, 24, 25};

constexpr int kInfoPanelId = 21792;
constexpr int kInfoTitleId = 21793;
constexpr int kInfoAreaId = 21794;
// The constructor counts through the seven line ids from here, 21795 to 21801; 21802 is already
// the extra button.
constexpr int kInfoFirstLineId = 21795;
constexpr int kInfoExtraId = 21802;
constexpr int kInfoAcceptId = 21803;
constexpr int kInfoCloseId = 21804;
constexpr int kCodePanelId = 21808;
constexpr int kCodePanelCloseId = 21827;
constexpr int kInfoSlot = 30;
constexpr int kItemPanelId = 21889;
constexpr int kItemListId = 21891;
constexpr int kItemCloseId = 21892;
constexpr int kItemTextId = 21894;
constexpr int kItemText2Id = 28832;
// The item panel's cell: a container code no rule of the row tests.
constexpr int kItemPanelContainer = -1;
constexpr int16_t kItemCellSize = 32;

constexpr int kNoticeMs = 3000;
// Smallest gap between two sends of message 8201 from the same place. The request box and the
// information panel each keep their own time of the last send.
constexpr DWORD kRepeatGuardMs = 1000;
constexpr int kCountdownText = 1110;
constexpr int kSecondsText = 78;
constexpr int kMinutesText = 79;

// Types whose decline (and time-out) sends a reply.
constexpr int kType0 = 0;
constexpr int kType1 = 1;
constexpr int kType13 = 13;
constexpr int kKeyReassignment = 10;
constexpr int kSkillConfirmation = 11;
// For this type m_dwCountdownEnd holds whole seconds of the system tick, for the others
// milliseconds of the game clock. Code that reads the field has to look at the type first.
constexpr int kSystemSecondsType = 24736;
constexpr int kCodeType24945 = 24945;
constexpr int kCodeType17676 = 17676;
constexpr int kRevivalType = 18645;
// Hot keys are numbered through all pages. Page p runs from kKeyPageFirstSlot[p] up to, but not
// including, kKeyPageEndSlot[p]: page 1 holds 9 to 26, so hot key 12 is row 3 of that page.
constexpr int kKeyPageFirstSlot[5] = {0, 9, 27, 63, 85};
constexpr int kKeyPageEndSlot[5] = {9, 27, 63, 85, 89};
constexpr int kLastKeyTarget = 94;

// A type's fixed texts: the title first, then the lines; the line that shows its countdown (-1
// none) and the accept and decline captions (0 keeps the layout's).
struct RequestTexts {
    int nType;
    // String table ids. Entries beyond the title and kRequestLineCount lines would be dropped by
    // SetLine.
    std::initializer_list<int> texts;
    int nCountdownLine;
    int nAcceptCaption;
    int nDeclineCaption;
};

// The order of the entries has no meaning, but a type may stand here only once, because FindTexts
// returns the first match.
const RequestTexts kRequestTexts[] = {
    {0, {1063, 1122, 1128, 1129}, 4, 1111, 1112},
    {1, {1124, 1132, 1133, 1134, 1141}, 4, 0, 0},
    {2, {1063, 1125, 1138, 1139, 1140}, 4, 1115, 0},
    {3, {1069, 1068, 1070, 1071, 1072}, -1, 0, 0},
    {4, {1063, 1062, 1064, 1065, 1066, 1067}, -1, 0, 0},
    {5, {1227, 1232}, -1, 0, 0},
    {6, {1241, 1242, 1243, 1244, 1245, 1246}, -1, 0, 0},
    {7, {921, 1250, 1251, 1252, 1253}, -1, 0, 0},
    {9, {1362, 1363, 1364}, -1, 0, 0},
    {10, {1362, 1365, 1366}, -1, 0, 0},
    {11, {1395, 1396, 1397, 1398}, -1, 0, 0},
    {12, {1510, 1511, 1512, 1513, 1514}, -1, 0, 0},
    {13, {1531, 1532, 1533}, -1, 0, 0},
    {14, {1668}, -1, 0, 0},
    {15, {1703}, -1, 0, 0},
    {16, {1857, 1232}, -1, 0, 0},
    {17, {1866, 1669}, -1, 0, 0},
    {18, {1121, 2079}, -1, 0, 0},
    {10750, {1389, 1390, 1391}, -1, 0, 0},
    {11145, {1095, 1126, 1127}, -1, 0, 0},
    {12049, {1540, 1826, 1827}, -1, 0, 0},
    {12317, {1440, 1441, 1442}, -1, 0, 0},
    {13085, {1559}, -1, 0, 0},
    {15455, {140, 57, 1409, 274, 853, 1410}, -1, 0, 0},
    {15456, {1411, 1412, 1413, 1414, 908, 853, 1398}, -1, 0, 0},
    {17427, {931, 1495, 1496, 1517, 1699, 1498, 1499}, -1, 0, 0},
    {18197, {1086, 1087, 1088}, -1, 0, 0},
    {18216, {1116, 1117, 1118}, -1, 0, 0},
    {19235, {1116, 1117, 1118}, -1, 0, 0},
    {18299, {1123, 1130, 1131}, -1, 0, 0},
    {18300, {1125, 1135, 1136, 1137}, -1, 0, 0},
    {18354, {1154, 1152, 1153}, -1, 0, 0},
    {kRevivalType, {1217, 1218, 1213, 1219, 1220}, 4, 0, 0},
    {27029, {1715, 1716, 1717, 1718, 1719, 1720}, -1, 0, 0},
    {28697, {1715, 2208, 2209, 2210, 2211, 2212, 2213, 2214}, -1, 0, 0},
    {28813, {2232, 2228, 2229}, -1, 0, 0},
    {28814, {2232, 2231}, -1, 0, 0},
    {28849, {2254, 2264, 2253, 2255, 2266, 2256, 2257}, -1, 0, 0},
    {28991, {2254, 2264, 2253, 2255, 2266, 2286, 2287}, -1, 0, 0},
    {28944, {2269, 2270, 2271, 2272}, -1, 0, 0},
};

// Null for a type without fixed texts. That is normal for the code types, whose texts
// ShowCodeRequest writes itself, so callers must test the result.
const RequestTexts* FindTexts(int nType) {
    for (const RequestTexts& texts : kRequestTexts)
        if (texts.nType == nType) return &texts;
    return nullptr;
}

// The replies carry the own character's id as sender (the checked send fills the header).
void SendAnswer(uint16_t wType, int32_t nAnswer) {
    MSG_ConsentAnswer msg{};
    msg.nAnswer = nAnswer;
    SendTypedRecord(msg, wType);
}

void SendValue(uint16_t wType, int32_t nValue) {
    MSG_OneValue msg{};
    msg.nValue = nValue;
    SendTypedRecord(msg, wType);
}

void SendValues(uint16_t wType, int32_t nFirst, int32_t nSecond) {
    MSG_TwoValues msg{};
    msg.nValue[0] = nFirst;
    msg.nValue[1] = nSecond;
    SendTypedRecord(msg, wType);
}

void SendItemUse(int32_t nFrom, int32_t nSlot, int32_t nValue) {
    MSG_UseItem msg{};
    msg.nFrom = nFrom;
    msg.nSlot = nSlot;
    msg.nValue = nValue;
    SendTypedRecord(msg, kMsgUseItem);
}

// Null both for an id the container does not have and for a control of another class, so each
// bound member has to be tested before use.
template <typename T>
T* Bind(SControlContainer* pContainer, int nId) {
    return pContainer != nullptr ? dynamic_cast<T*>(pContainer->FindControl(nId)) : nullptr;
}

SControlContainer* ContainerOf(JScene* pOwner) {
    return pOwner != nullptr ? pOwner->m_pControlContainer : nullptr;
}

// Points into the object manager, not to a copy: the values are current at each call, and the
// pointer must not be kept beyond the manager's life.
CharacterRecord* OwnRecordOrNull() {
    return g_pObjectManager != nullptr ? &g_pObjectManager->m_CharacterRecord : nullptr;
}

// Having no record counts as 0 hit points, so the tests on it treat a missing character like a
// dead one.
int OwnHitPoints() {
    const CharacterRecord* record = OwnRecordOrNull();
    return record != nullptr ? record->nHP : 0;
}

uint32_t SystemSeconds() {
    return platform::GetTickMs() / 1000;
}

// The seconds from `now` to a server's end time of any sign, kept within an int.
int SecondsLeft(int nEnd, uint32_t now) {
    // Widening before the subtraction keeps a past end negative: end 100 at second 130 gives -30,
    // where unsigned 32-bit arithmetic would give a huge number.
    return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(nEnd) - now, INT32_MIN, INT32_MAX));
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Centres the window by the size it has now: 300 wide on a 1024 wide back buffer gives x 362. The
// window starts hidden and modal. A slot outside the container's range is skipped, so a caller can
// pass -1 for a window that should not be registered.
void CenterAndRegister(SControlContainer* pContainer, SControl* pWindow, int nSlot) {
    if (pWindow == nullptr) return;
    const int x = (BackBufferWidth() - pWindow->m_sW) >> 1;
    const int y = (BackBufferHeight() - pWindow->m_sH) >> 1;
    pWindow->SetPosition(static_cast<int16_t>(x), static_cast<int16_t>(y));
    pWindow->Show(0);
    pWindow->m_bModal = 1;
    if (pContainer != nullptr && nSlot >= 0 && nSlot < kWindowSlotCount)
        pContainer->m_pWindowSlots[nSlot] = pWindow;
}

// A line shows only its tagged runs: a text without colour tags is shown whole in white.
void SetMarkedText(SMulitColorText* pLine, const char* szText) {
    if (pLine == nullptr) return;
    int index = 0;
    int length = 0;
    // Empty text is passed on as it is, so it clears the line instead of leaving an empty pair of
    // tags. szText must not be null, as its first character is read here.
    if (szText[0] == '\0' || FindFirstColorTag(szText, &index, &length) != nullptr) {
        pLine->SetText(szText);
        return;
    }
    // At most 3 + 240 + 4 = 247 characters plus the terminator. Limiting the text to 240 means a
    // long one loses its own end and not the closing tag.
    char text[256];
    std::snprintf(text, sizeof(text), "<W>%.240s</W>", szText);
    pLine->SetText(text);
}

}  // namespace

CMSGBox::CMSGBox(JScene* pOwner) : m_pOwner(pOwner) {
    SControlContainer* container = ContainerOf(pOwner);
    if (container == nullptr) return;
    for (int i = 0; i < kRequestBoxCount; ++i) {
        m_pBox[i] = container->FindControl(kBoxIds[i]);
        m_pTextArea[i] = container->FindControl(kAreaIds[i]);
        m_pTitle[i] = Bind<SText>(container, kTitleIds[i]);
        for (int j = 0; j < kRequestLineCount; ++j)
            m_pLines[i][j] = Bind<SMulitColorText>(container, kLineIds[i][j]);
        m_pAccept[i] = Bind<SButton>(container, kAcceptIds[i]);
        m_pDecline[i] = Bind<SButton>(container, kDeclineIds[i]);
        m_pThird[i] = Bind<SButton>(container, kThirdIds[i]);
        m_pCodeBox[i] = Bind<SEditableText>(container, kCodeBoxIds[i]);
        CenterAndRegister(container, m_pBox[i], kBoxSlots[i]);
    }
    m_pInfoPanel = container->FindControl(kInfoPanelId);
    m_pInfoArea = container->FindControl(kInfoAreaId);
    m_pInfoTitle = Bind<SText>(container, kInfoTitleId);
    for (int j = 0; j < kRequestLineCount; ++j)
        m_pInfoLines[j] = Bind<SMulitColorText>(container, kInfoFirstLineId + j);
    m_pInfoAccept = Bind<SButton>(container, kInfoAcceptId);
    m_pInfoClose = Bind<SButton>(container, kInfoCloseId);
    m_pInfoExtra = Bind<SButton>(container, kInfoExtraId);
    CenterAndRegister(container, m_pInfoPanel, kInfoSlot);
    m_pCodePanel = container->FindControl(kCodePanelId);
    if (m_pCodePanel != nullptr) m_pCodePanel->Show(0);
    m_pItemPanel = container->FindControl(kItemPanelId);
    m_pItemText = Bind<SText>(container, kItemTextId);
    m_pItemList = Bind<SListBox>(container, kItemListId);
    m_pItemText2 = Bind<SText>(container, kItemText2Id);
    if (m_pItemText2 != nullptr) m_pItemText2->Show(0);
    CenterAndRegister(container, m_pItemPanel, -1);
}

// ---- choosing, filling and laying out a box ----

int CMSGBox::ChooseBox(int nType) {
    // A box that already holds the type wins over a free one, so a repeated request does not open
    // a second box. The show methods leave a visible match untouched, with its first values and
    // its running countdown. If every bound box is open with another type, the result is
    // kNoRequestBox.
    for (int i = 0; i < kRequestBoxCount; ++i)
        if (m_pBox[i] != nullptr && m_nType[i] == nType) return i;
    for (int i = 0; i < kRequestBoxCount; ++i)
        if (m_pBox[i] != nullptr && m_pBox[i]->m_bVisible == 0) return i;
    return kNoRequestBox;
}

// Looks at the stored types alone and does not ask whether the box is visible or bound. This works
// because ClearBoxState sets the type of a finished box to -1.
int CMSGBox::FindSlotByType(int nType) {
    for (int i = 0; i < kRequestBoxCount; ++i)
        if (m_nType[i] == nType) return i;
    return kNoRequestBox;
}

// A new request may fill fewer lines than the last one, so everything is emptied first. The code
// field is hidden here, and ShowCodeRequest shows it again after the layout.
void CMSGBox::ResetBox(int nBox) {
    if (m_pCodeBox[nBox] != nullptr) m_pCodeBox[nBox]->Show(0);
    if (m_pTitle[nBox] != nullptr) m_pTitle[nBox]->SetText("");
    for (SMulitColorText* line : m_pLines[nBox])
        if (line != nullptr) line->SetText("");
    m_szCode[nBox][0] = '\0';
}

// Type -1 keeps a finished box from matching a later search, and an end of 0 makes
// UpdateCountdowns pass over it. The window itself is not touched; HideBox does that.
void CMSGBox::ClearBoxState(int nBox) {
    m_nType[nBox] = m_nA[nBox] = m_nB[nBox] = m_nC[nBox] = -1;
    m_dwCountdownEnd[nBox] = 0;
    m_nLastShown[nBox] = 0;
}

void CMSGBox::ClearFocus() {
    if (SControlContainer* container = ContainerOf(m_pOwner)) container->SetFocus(nullptr);
}

// Leaves type and values in place, since ThirdButton still reads them after hiding. The focus is
// dropped for the whole container, even if another box is still open.
void CMSGBox::HideBox(int nBox) {
    if (m_pBox[nBox] != nullptr) m_pBox[nBox]->Show(0);
    ClearFocus();
}

void CMSGBox::SetLine(int nBox, int nLine, const char* szText) {
    // A line out of range is ignored, which lets callers pass table data unchecked. nBox is not
    // tested and must be a valid box index.
    if (nLine < 0 || nLine >= kRequestLineCount) return;
    SetMarkedText(m_pLines[nBox][nLine], szText);
}

// Minutes are rounded down, so 119 seconds show as 1 minute. Exactly 60 seconds read as 1 minute
// when the box opens, but as 60 seconds in a later update.
void CMSGBox::WriteCountdown(int nBox, int nLine, int nSeconds, bool bOpening) {
    // At opening a full minute already shows as minutes; later updates switch to seconds once a
    // minute or less is left.
    const bool minutes = bOpening ? nSeconds >= 60 : nSeconds > 60;
    char text[256];
    if (minutes)
        FormatTableText(text, sizeof(text), StrDef(kCountdownText), nSeconds / 60, StrDef(kMinutesText));
    else
        FormatTableText(text, sizeof(text), StrDef(kCountdownText), nSeconds, StrDef(kSecondsText));
    SetLine(nBox, nLine, text);
}

// Writes the fixed texts and captions, then starts the countdown of the types that have one. For
// type 2, nA is a number of seconds from now; for kRevivalType, nB is an end time in seconds of
// the game clock. Types without an entry in kRequestTexts are left with empty lines.
void CMSGBox::FillTexts(int nBox, int nType, int nA, int nB) {
    const RequestTexts* texts = FindTexts(nType);
    if (texts == nullptr) return;
    int line = -1;
    for (int text : texts->texts) {
        if (line < 0) {
            if (m_pTitle[nBox] != nullptr) m_pTitle[nBox]->SetText(StrDef(text));
        } else {
            SetLine(nBox, line, StrDef(text));
        }
        ++line;
    }
    if (nType == 18299 && nB == 0 && m_pAccept[nBox] != nullptr) m_pAccept[nBox]->SetText(StrDef(1111));
    if (texts->nAcceptCaption != 0 && m_pAccept[nBox] != nullptr)
        m_pAccept[nBox]->SetText(StrDef(texts->nAcceptCaption));
    if (texts->nDeclineCaption != 0 && m_pDecline[nBox] != nullptr)
        m_pDecline[nBox]->SetText(StrDef(texts->nDeclineCaption));
    const DWORD now = GameTime();
    int seconds = -1;
    switch (nType) {
        case kType0:
        case kType1:
            m_dwCountdownEnd[nBox] = now + 30000;
            seconds = 30;
            break;
        case 2:
            m_dwCountdownEnd[nBox] = now + static_cast<DWORD>(nA) * 1000u;
            seconds = nA;
            break;
        case kRevivalType:
            // The end is kept as a 32-bit millisecond value, like the game clock. The seconds are
            // worked out in 64 bits, because nB * 1000 no longer fits an int from 2147484 on. With
            // nB 100 and the clock at 40000, 60 seconds are left.
            m_dwCountdownEnd[nBox] = static_cast<DWORD>(nB) * 1000u;
            seconds = static_cast<int>((static_cast<int64_t>(nB) * 1000 - now) / 1000);
            break;
        default:
            break;
    }
    // Seconds stay at -1 for types without a countdown, and turn negative for an end at least a
    // full second past; neither writes a line.
    if (seconds >= 0 && texts->nCountdownLine >= 0)
        WriteCountdown(nBox, texts->nCountdownLine, seconds, true);
}

// Sizes follow the line count: 3 lines give a box of 300 by 155, a text area 75 high and buttons
// at y 115. An unknown layout value falls back to accept and decline.
void CMSGBox::LayoutButtons(int nBox, int nLines, int nLayout) {
    if (nBox < 0 || nBox >= kRequestBoxCount || m_pBox[nBox] == nullptr) return;
    const int16_t n = static_cast<int16_t>(nLines);
    m_pBox[nBox]->SetSize(300, static_cast<int16_t>(20 * n + 95));
    if (m_pTextArea[nBox] != nullptr) m_pTextArea[nBox]->SetSize(280, static_cast<int16_t>(20 * n + 15));
    const int16_t y = static_cast<int16_t>(20 * n + 55);
    SButton* accept = m_pAccept[nBox];
    SButton* decline = m_pDecline[nBox];
    SButton* third = m_pThird[nBox];
    // Showing is needed as well as moving, because the box's previous request may have hidden this
    // button.
    const auto place = [y](SButton* button, int x) {
        if (button == nullptr) return;
        button->SetPosition(static_cast<int16_t>(x), y);
        button->Show(1);
    };
    const auto hide = [](SButton* button) {
        if (button != nullptr) button->Show(0);
    };
    switch (nLayout) {
        case kLayoutThreeButtons:
            place(accept, 15);
            place(third, 110);
            place(decline, 205);
            break;
        case kLayoutThirdOnly:
            hide(accept);
            hide(decline);
            place(third, 110);
            break;
        case kLayoutAcceptOnly:
            place(accept, 110);
            hide(decline);
            hide(third);
            break;
        default:
            place(accept, 50);
            place(decline, 170);
            hide(third);
            break;
    }
    // Shown once size and buttons are set. The focus goes to the box here, and ShowCodeRequest
    // moves it on to the entry field afterwards.
    m_pBox[nBox]->Show(1);
    if (SControlContainer* container = ContainerOf(m_pOwner)) container->SetFocus(m_pBox[nBox]);
}

int CMSGBox::ShowRequest(int nType, int nA, int nB, int nLayout) {
    SceneFieldState* world = World();
    const int box = ChooseBox(nType);
    if (box == kNoRequestBox) return kNoRequestBox;
    if (m_pBox[box]->m_bVisible != 0) return box;
    m_nType[box] = nType;
    m_nA[box] = nA;
    m_nB[box] = nB;
    m_nLastShown[box] = 0;
    ResetBox(box);
    // Refusals: nothing shown, the box left free.
    const bool refused =
        (nType == 2 && (world == nullptr || world->m_RequestInputs.nPending2 < 1)) ||
        (nType == kRevivalType && OwnHitPoints() < 1) ||
        (nType == 4 && (world == nullptr || nA < 0 || world->m_RequestInputs.nListPage * 5 + nA >= 100));
    if (refused) {
        ClearBoxState(box);
        return kNoRequestBox;
    }
    FillTexts(box, nType, nA, nB);
    const RequestTexts* texts = FindTexts(nType);
    const int lines = texts != nullptr ? static_cast<int>(texts->texts.size()) - 1 : 0;
    LayoutButtons(box, std::clamp(lines, 2, 5), nLayout);
    return box;
}

int CMSGBox::ShowCodeRequest(int nType, int nLength, int nA, int nB, int nLayout) {
    SceneFieldState* world = World();
    const int box = ChooseBox(nType);
    if (box == kNoRequestBox) return kNoRequestBox;
    if (m_pBox[box]->m_bVisible != 0) return box;
    m_nType[box] = nType;
    m_nA[box] = nA;
    m_nB[box] = nB;
    m_nC[box] = nB;
    m_nLastShown[box] = 0;
    ResetBox(box);
    const DWORD now = GameTime();
    int lines = 3;
    int code_y = 50;
    if (nType == kCodeType17676) {
        if (m_pTitle[box] != nullptr) m_pTitle[box]->SetText(StrDef(1615));
        SetLine(box, 0, StrDef(1616));
        SetLine(box, 1, StrDef(1617));
    } else if (nType == kCodeType24945 || nType == kSystemSecondsType) {
        if (nType == kCodeType24945 && world != nullptr && world->m_RequestInputs.nZoneNumber > 99) {
            world->ShowNoticeText(1984);
            ClearBoxState(box);
            return kNoRequestBox;
        }
        if (OwnHitPoints() <= 0 || (world != nullptr && world->m_RequestInputs.cStateByte >= 0)) {
            ClearBoxState(box);
            return kNoRequestBox;
        }
        char text[256];
        if (nType == kCodeType24945) {
            if (m_pTitle[box] != nullptr) m_pTitle[box]->SetText(StrDef(1973));
            SetLine(box, 0, StrDef(1974));
            SetLine(box, 1, StrDef(1975));
            const char* name = world != nullptr ? world->m_RequestInputs.szName : "";
            const int value = world != nullptr ? world->m_RequestInputs.byNameValue : 0;
            FormatTableText(text, sizeof(text), StrDef(1976), name, value);
            SetLine(box, 2, text);
            SetLine(box, 3, StrDef(1977));
            FormatTableText(text, sizeof(text), StrDef(1978), SecondsLeft(nB, now / 1000));
            SetLine(box, 4, text);
            m_dwCountdownEnd[box] = static_cast<DWORD>(nB) * 1000u;
            lines = 7;
            code_y = 130;
        } else {
            if (m_pTitle[box] != nullptr) m_pTitle[box]->SetText(StrDef(1985));
            SetLine(box, 0, StrDef(1986));
            SetLine(box, 1, StrDef(1987));
            SetLine(box, 2, StrDef(1988));
            FormatTableText(text, sizeof(text), StrDef(1989), SecondsLeft(nB, SystemSeconds()));
            SetLine(box, 3, text);
            SetLine(box, 4, StrDef(1990));
            SetLine(box, 5, StrDef(1991));
            m_dwCountdownEnd[box] = static_cast<DWORD>(nB);
            lines = 8;
            code_y = 150;
        }
        for (int i = 0; i < 4; ++i) m_szCode[box][i] = static_cast<char>('0' + platform::Rand() % 10);
        m_szCode[box][4] = '\0';
        std::snprintf(text, sizeof(text), "<O>%s</O>", m_szCode[box]);
        SetLine(box, 6, text);
    }
    LayoutButtons(box, lines, nLayout);
    if (SEditableText* code = m_pCodeBox[box]) {
        code->m_sMaxLength = static_cast<int16_t>(std::clamp(nLength, 0, kEditTextLimit));
        code->SetText("");
        code->SetPosition(code->m_sX, static_cast<int16_t>(code_y));
        code->Show(1);
        if (SControlContainer* container = ContainerOf(m_pOwner)) container->SetFocus(code);
    }
    return box;
}

// ---- answers ----

int CMSGBox::BoxOfId(const int32_t (&ids)[kRequestBoxCount], int nId) const {
    // The result -1 means that the id is not in this table; OnControlEvent relies on it to try one
    // table after the other.
    for (int i = 0; i < kRequestBoxCount; ++i)
        if (ids[i] == nId) return i;
    return -1;
}

void CMSGBox::HideAsker() {
    SceneFieldState* world = World();
    if (world == nullptr) return;
    SControl* asker = world->m_RequestInputs.pAsker;
    if (asker != nullptr && asker->m_bVisible) asker->Show(0);
}

int CMSGBox::Close(int nDeclineId, int nBox) {
    SceneFieldState* world = World();
    int box = nBox;
    if (nDeclineId != -1) {
        box = BoxOfId(kDeclineIds, nDeclineId);
        if (box < 0) return 0;
    }
    if (box < 0 || box >= kRequestBoxCount) return 0;
    switch (m_nType[box]) {
        case kType0:
            SendAnswer(kMsgRequest243C, 0);
            break;
        case kType1:
            SendAnswer(kMsgRequest243F, 0);
            break;
        case kType13:
            SendAnswer(kMsgConsentRequest, 0);
            break;
        case kKeyReassignment:
            if (world != nullptr) world->m_RequestInputs.nHotKeySource = 255;
            break;
        default:
            break;
    }
    ClearBoxState(box);
    HideBox(box);
    return 1;
}

int CMSGBox::CodeCheck(int nBox) {
    SceneFieldState* world = World();
    const char* typed = m_pCodeBox[nBox] != nullptr ? m_pCodeBox[nBox]->GetText() : "";
    for (int i = 0; i < 4; ++i) {
        if (!IsDigit(typed[i])) {
            if (world != nullptr) world->ShowNoticeText(1618);
            return 0;
        }
    }
    return 1;
}

int CMSGBox::AnswerKeyReassignment(int nBox) {
    SceneFieldState* world = World();
    if (world == nullptr) return 1;
    RequestBoxState::RequestBoxInputs& in = world->m_RequestInputs;
    const int target = in.nHotKeyTarget;
    if (target < 0 || target > kLastKeyTarget) return 1;
    const uint16_t code = static_cast<uint16_t>((m_nB[nBox] & 0xFF) | (m_nA[nBox] & 0xFF) << 8);
    const int page = std::clamp(in.nKeyPage, 0, 4);
    if (world->SetKeyBindingRow(target - kKeyPageFirstSlot[page], code) == 0) return 1;
    // The source is kept before both pending values are cleared: the table is written by the slot
    // that held the key, never by the cleared value.
    const int source = in.nHotKeySource;
    in.nHotKeyTarget = 255;
    in.nHotKeySource = 255;
    // The capture that asked ends with the answer, or the hot keys would stay held off.
    world->m_sHotKeyCaptureMarks[0] = world->m_sHotKeyCaptureMarks[1] = -1;
    EventTranslatorState* keys = g_pEventTranslator;
    const uint16_t no_key = static_cast<uint16_t>(code & 0xFF);
    if (source >= 0 && source < kHotKeyCount && source != target) {
        if (keys != nullptr) {
            keys->m_HotKey[source].byKey = static_cast<uint8_t>(code & 0xFF);
            keys->m_HotKey[source].byModifier = 0;
        }
        if (source >= kKeyPageFirstSlot[page] && source < kKeyPageEndSlot[page])
            world->SetKeyBindingRow(source - kKeyPageFirstSlot[page], no_key);
        world->UpdateHotKeyCaption(source);
    }
    if (keys != nullptr) {
        keys->m_HotKey[target].byKey = static_cast<uint8_t>(code & 0xFF);
        keys->m_HotKey[target].byModifier = static_cast<uint8_t>(code >> 8);
    }
    world->UpdateHotKeyCaption(target);
    return 1;
}

int CMSGBox::AnswerSkillConfirmation(int nBox) {
    SceneFieldState* world = World();
    const int skill = m_nA[nBox];
    if (world != nullptr && world->IsRestrictedSkill(skill, 1) != 0) return 0;
    const SkillRecord* record = game_tables::FindSkill(skill);
    CharacterRecord* own = OwnRecordOrNull();
    const int cost = record != nullptr ? record->nReqValue : 0;
    const int have = own != nullptr ? own->sSkillPoints : 0;
    if (have < cost) {
        Close(-1, nBox);
        if (world != nullptr) world->ShowNoticeText(1399);
        return 0;
    }
    if (const int buff = BASE_FindBuffByAbility(own, 262, 0); buff != 0) {
        MSG_CancelBuff cancel{};
        cancel.nBuffIndex = buff;
        SendTypedRecord(cancel, kMsgAction);
    }
    MSG_CastRequest cast{};
    cast.sSkillId = static_cast<int16_t>(skill);
    SendTypedRecord(cast, kMsgCast);
    if (world != nullptr) world->m_dwRequestAnswerTime = GameTime();
    return 1;
}

int CMSGBox::OnAnswer(int nAcceptId) {
    const int box = BoxOfId(kAcceptIds, nAcceptId);
    if (box < 0) return 0;
    const int type = m_nType[box];
    const int a = m_nA[box];
    const int b = m_nB[box];
    SceneFieldState* world = World();
    RequestBoxState::RequestBoxInputs* in = world != nullptr ? &world->m_RequestInputs : nullptr;
    const auto list_id = [in](int nIndex) -> int16_t {
        if (in == nullptr || nIndex < 0 || nIndex >= 100) return 0;
        return in->sListIds[nIndex];
    };
    const DWORD now = GameTime();
    switch (type) {
        case kType0:
            SendAnswer(kMsgRequest243C, 1);
            break;
        case kType1:
            SendAnswer(kMsgRequest243F, 1);
            break;
        case 2:
            SendHeaderOnly(kMsgRequest2017);
            break;
        case 3:
        case 4: {
            MSG_ListItemChoice msg{};
            msg.nItemId = list_id(in != nullptr ? in->nListPage * 5 + a : -1);
            SendTypedRecord(msg, type == 3 ? kMsgRequest244F : kMsgRequest2450);
            break;
        }
        case 5:
        case 16:
            SendValues(type == 5 ? kMsgRequest201A : kMsgRequest202A, b, a);
            if (world != nullptr) world->CloseAllWindows();
            break;
        case 6:
            SendHeaderOnly(kMsgRevive);
            break;
        case 7:
        case 12:
        case 28944:
            SendItemUse(a, b, 0);
            break;
        case 8:
            if (world != nullptr) world->StartTimedAction(8, 10000, 0, 0);
            break;
        case kKeyReassignment:
            AnswerKeyReassignment(box);
            break;
        case kSkillConfirmation:
            if (AnswerSkillConfirmation(box) == 0) return 0;
            break;
        case kType13:
            SendAnswer(kMsgConsentRequest, 1);
            break;
        case 14:
        case 15:
        case 17: {
            const int first = type == 14 ? 16 : type == 15 ? -1 : 15;
            const int second = type == 15 ? 0 : -1;
            if (world != nullptr && world->CheckActionAllowed(first, second != 0) != 0) {
                world->SendRequest3063(-1);
                SendItemUse(a, b, 0);
            }
            break;
        }
        case 10750:
            SendHeaderOnly(kMsgSpecialWindowMode);
            break;
        case 11145:
            SendValue(kMsgRequestBox, a);
            break;
        case 12049:
            if (a == 49 || a == 52) {
                if (world == nullptr || world->CheckChannelEntry(15) == 0) return 0;
            }
            if (BASE_FindEmptyInvenSlot(OwnRecordOrNull()) < 0) {
                if (world != nullptr) world->ShowNoticeText(998);
                break;
            }
            {
                MSG_NpcChoiceRequest msg{};
                msg.nNpcId = m_nC[box];
                msg.nKind = a;
                msg.nValue = b;
                SendTypedRecord(msg, kMsgNpcChoice);
            }
            break;
        case 12317:
            if (world != nullptr) world->StartTimedAction(12317, 3000, a, b);
            break;
        case 15455:
            SendValues(kMsgSpecialSkillLearned, a, b);
            break;
        case 15456:
            SendHeaderOnly(kMsgSpecialSkillsReset);
            break;
        case 17427:
            // A second press within a second does nothing and keeps the box.
            if (m_dwLast17427 != 0 && now - m_dwLast17427 < kRepeatGuardMs) return 0;
            m_dwLast17427 = now;
            SendValue(kMsgRequest2009, a);
            break;
        case kCodeType17676: {
            if (CodeCheck(box) == 0) return 0;
            MSG_JoinRoom msg{};
            msg.nRoom = a;
            std::memcpy(msg.szCode, m_pCodeBox[box]->GetText(), sizeof(msg.szCode));
            SendTypedRecord(msg, kMsgJoinRoom);
            break;
        }
        case 18197:
            SendItemUse(1, b, list_id(a));
            HideAsker();
            break;
        case 18216:
        case 19235: {
            MSG_TextAnswer msg{};
            msg.nValue = a;
            if (in != nullptr) std::memcpy(msg.szText, in->szText, sizeof(msg.szText));
            SendTypedRecord(msg, kMsgRequest2016);
            HideAsker();
            break;
        }
        case 18299:
        case 18300:
            SendValue(kMsgNationRequest, type == 18299 ? 0 : 1);
            break;
        case 18354:
            SendValues(kMsgRequest305B, in != nullptr ? in->sValues[0] : 0,
                       in != nullptr ? in->sValues[1] : 0);
            HideAsker();
            break;
        case kRevivalType:
            if (OwnHitPoints() > 0) {
                SendHeaderOnly(kMsgRequest2019);
                if (world != nullptr) world->m_bRevivalAccepted = 1;
            }
            break;
        case 20798: {
            MSG_ShortValues6 msg{};
            if (in != nullptr) std::memcpy(msg.sValues, in->sValues, sizeof(msg.sValues));
            SendTypedRecord(msg, kMsgCraftResultA);
            HideAsker();
            if (world != nullptr) world->ClearInventoryMarks(-1);
            break;
        }
        case kSystemSecondsType:
        case kCodeType24945: {
            if (CodeCheck(box) == 0) return 0;
            if (std::strncmp(m_pCodeBox[box] != nullptr ? m_pCodeBox[box]->GetText() : "", m_szCode[box],
                             4) != 0) {
                if (world != nullptr) world->ShowNoticeText(27);
                return 0;
            }
            const CharacterRecord* own = OwnRecordOrNull();
            const bool no_nation = own == nullptr || own->cNation == 0;
            const bool moving = world != nullptr && world->m_dwServerMoveStart != 0;
            const bool far_zone = in != nullptr && in->nZoneNumber > 99;
            int refusal = 0;
            if (type == kCodeType24945) {
                if (moving)
                    refusal = 1359;
                else if (no_nation)
                    refusal = 1972;
                else if (g_bBattleRunning != 0 || far_zone)
                    refusal = 1984;
            } else {
                if (no_nation)
                    refusal = 1997;
                else if (moving)
                    refusal = 1359;
                else if (far_zone)
                    refusal = 1984;
            }
            if (refusal != 0) {
                if (world != nullptr) world->ShowNoticeText(refusal);
                return 0;
            }
            if (OwnHitPoints() > 0 && world != nullptr) {
                if (type == kCodeType24945) world->RefreshPartyMatchMembers();
                world->CloseAllAndReset();
                world->OnEscapeKey();
                HideAsker();
                world->FinishAnswerPanel(StrDef(2122));
                SendHeaderOnly(type == kCodeType24945 ? kMsgEventStageOpened : kMsgMatchOffer);
            }
            break;
        }
        case 27029: {
            MSG_ByteValues6 msg{};
            if (in != nullptr) std::memcpy(msg.byValues, in->byValues, sizeof(msg.byValues));
            SendTypedRecord(msg, kMsgCraftResultB);
            HideAsker();
            if (world != nullptr) world->ClearInventoryMarks(-1);
            break;
        }
        case 28697: {
            MSG_ByteValues3 msg{};
            if (in != nullptr) std::memcpy(msg.byValues, in->byValues, sizeof(msg.byValues));
            SendTypedRecord(msg, kMsgCraftResultC);
            if (world != nullptr) world->ClearInventoryMarks(-1);
            break;
        }
        case 28813: {
            int number = 0;
            for (int i = 0; i < 4; ++i) number = number * 10 + (in != nullptr ? in->byDigits[i] % 10 : 0);
            MSG_ItemRequestPromptAnswer msg{};
            msg.byValue = in != nullptr ? in->byValues[0] : 0;
            msg.sNumber = static_cast<int16_t>(number);
            SendTypedRecord(msg, kMsgItemRequestPrompt);
            break;
        }
        case 28849:
        case 28991:
            if (in != nullptr && in->nWorldState == 0) {
                // The combination window's progress bar runs 3000 ms before its request goes out.
                world->StartCombineCountdown(type, now);
            } else if (in != nullptr && in->nWorldState == 2) {
                MSG_CombineAnswer msg{};
                msg.nSubKind = 3;
                msg.bySlot = in->bySlot;
                msg.sSource = 1;
                SendTypedRecord(msg, type == 28849 ? kMsgCombine5Answer : kMsgCombine10Answer);
                HideAsker();
                world->RefreshInventorySlot(in->bySlot, 0);
            }
            break;
        default:
            break;
    }
    ClearBoxState(box);
    HideBox(box);
    return 1;
}

void CMSGBox::ThirdButton(int nBox) {
    SceneFieldState* world = World();
    HideBox(nBox);
    if (m_nType[nBox] == 6) {
        SendItemUse(1, m_nA[nBox], 0);
        if (world != nullptr) world->m_dwRequestAnswerTime = GameTime();
    } else if (m_nType[nBox] == 13085 && world != nullptr) {
        world->OnRequest13085Third();
    }
    ClearBoxState(nBox);
}

SceneFieldState* CMSGBox::World() const {
    return m_pOwner != nullptr ? m_pOwner->SceneField() : nullptr;
}

// Closes one window per call: the visible box with the lowest index, then the information panel.
// The index decides, not the order in which the boxes were opened. Returns 0 when there was
// nothing to close, so that the caller can do something else.
int CMSGBox::CloseTopmost() {
    for (int i = 0; i < kRequestBoxCount; ++i) {
        if (m_pBox[i] != nullptr && m_pBox[i]->m_bVisible != 0) return Close(-1, i);
    }
    if (m_pInfoPanel != nullptr && m_pInfoPanel->m_bVisible != 0) {
        m_nInfoType = m_nInfoValue = m_nInfoValues[0] = m_nInfoValues[1] = -1;
        m_pInfoPanel->Show(0);
        ClearFocus();
        return 1;
    }
    return 0;
}

// dwTime has to be on the same clock as GameTime, from which the end times are formed. Boxes that
// are hidden or have no end time are passed over.
int CMSGBox::UpdateCountdowns(DWORD dwTime) {
    for (int i = 0; i < kRequestBoxCount; ++i) {
        if (m_dwCountdownEnd[i] == 0 || m_pBox[i] == nullptr || m_pBox[i]->m_bVisible == 0) continue;
        const int type = m_nType[i];
        // The signed 32-bit difference stays right when the game clock wraps. Division rounds
        // toward zero, so 999 ms past the end still gives 0 and the box closes once a full second
        // has gone by. The system seconds type likewise closes one second after its end.
        const int64_t left = type == kSystemSecondsType
                                 ? static_cast<int64_t>(m_dwCountdownEnd[i]) - SystemSeconds()
                                 : static_cast<int32_t>(m_dwCountdownEnd[i] - dwTime) / 1000;
        if (left < 0) {
            Close(-1, i);
            continue;
        }
        const int remaining = static_cast<int>(std::min<int64_t>(left, INT32_MAX));
        // The line is rebuilt only when the whole second changes, not on each call. The stored
        // value starts at 0, so the first update of a box with time left rewrites its opening
        // text.
        if (remaining == m_nLastShown[i]) continue;
        char text[256];
        if (type == kCodeType24945) {
            FormatTableText(text, sizeof(text), StrDef(1978), remaining);
            SetLine(i, 4, text);
        } else if (type == kSystemSecondsType) {
            FormatTableText(text, sizeof(text), StrDef(1989), remaining);
            SetLine(i, 3, text);
        } else {
            const RequestTexts* texts = FindTexts(type);
            WriteCountdown(i, texts != nullptr && texts->nCountdownLine >= 0 ? texts->nCountdownLine : 4,
                           remaining, false);
        }
        m_nLastShown[i] = remaining;
    }
    return 1;
}

// ---- the information and item panels ----

int CMSGBox::ShowInfo(int nType, int nValue, int nValue1, int nValue2) {
    SceneFieldState* world = World();
    if (m_pInfoPanel == nullptr || m_pInfoPanel->m_bVisible != 0) return 0;
    m_nInfoType = nType;
    m_nInfoValue = nValue;
    m_nInfoValues[0] = nValue1;
    m_nInfoValues[1] = nValue2;
    for (SMulitColorText* line : m_pInfoLines)
        if (line != nullptr) line->SetText("");
    const auto set = [this](int nLine, const char* szText) { SetMarkedText(m_pInfoLines[nLine], szText); };
    int lines = kRequestLineCount;
    char text[256];
    if (nType == 17427 && nValue >= 1 && nValue < kPremiumItemCount) {
        const PremiumItemRecord& item = g_PremiumItem[nValue];
        char name[sizeof(item.szName) + 1] = {};
        std::memcpy(name, item.szName, sizeof(item.szName));
        std::snprintf(text, sizeof(text), "<W>%s</W>", name);
        set(0, text);
        char digits[16];
        char price[32] = {};
        std::snprintf(digits, sizeof(digits), "%d", item.nPrice);
        FormatThousands(digits, price, sizeof(price));
        std::snprintf(text, sizeof(text), "<C>%s %s</C>", StrDef(931), price);
        set(1, text);
        std::snprintf(text, sizeof(text), "<O>%s</O>", StrDef(1495));
        set(2, text);
        lines = 3;
    } else if (nType == 17492) {
        const char* name = world != nullptr ? world->m_RequestInputs.szName : "";
        std::snprintf(text, sizeof(text), "<C>%.31s</C>", name);
        set(0, text);
        set(1, StrDef(1004));
        set(2, StrDef(1822));
        set(3, StrDef(1823));
        lines = 4;
    }
    const int16_t n = static_cast<int16_t>(lines);
    m_pInfoPanel->SetSize(340, static_cast<int16_t>(20 * n + 120));
    if (m_pInfoArea != nullptr) m_pInfoArea->SetSize(320, static_cast<int16_t>(20 * n + 45));
    if (m_pInfoExtra != nullptr) m_pInfoExtra->SetPosition(100, static_cast<int16_t>(20 * n + 15));
    if (m_pInfoAccept != nullptr) m_pInfoAccept->SetPosition(60, static_cast<int16_t>(20 * n + 80));
    if (m_pInfoClose != nullptr) m_pInfoClose->SetPosition(180, static_cast<int16_t>(20 * n + 80));
    m_pInfoPanel->Show(1);
    if (SControlContainer* container = ContainerOf(m_pOwner)) container->SetFocus(m_pInfoPanel);
    return 0;
}

// Shows one item, in mode 1 with its name and count in a second text. An open panel is left as it
// is. The result is 1 in both cases.
int CMSGBox::ShowItemRequest(int nMode, const ItemInstance* pItem, int nItemId, int nCount) {
    if (m_pItemPanel == nullptr || m_pItemPanel->m_bVisible != 0) return 1;
    m_nItemMode = nMode;
    if (g_pObjectManager != nullptr)
        g_pObjectManager->m_PendingItem = pItem != nullptr ? *pItem : ItemInstance{};
    if (m_pItemList != nullptr) {
        // The old rows go first, because they point at m_ItemShown, which is overwritten next.
        m_pItemList->Clear();
        // An item the player does not hold is shown by its id alone.
        m_ItemShown = pItem != nullptr ? *pItem : ItemInstance{};
        if (m_ItemShown.wItemId == 0) m_ItemShown.wItemId = static_cast<uint16_t>(nItemId);
        // Only mode 1 hands nCount to the row; other modes pass -1 and the cell's own container
        // code.
        auto* row = nMode == 1 ? new SListBoxIconItem(&m_ItemShown, 0, kContainerCountAll, kWhite, kWhite, 0,
                                                      0, kItemCellSize, kItemCellSize, nCount)
                               : new SListBoxIconItem(&m_ItemShown, 0, kItemPanelContainer, kWhite, kWhite, 0,
                                                      0, kItemCellSize, kItemCellSize, -1);
        // The row refers to the item by pointer, so it has to be a member that outlives this call;
        // a local copy would be gone when the row is drawn.
        row->m_pItem = &m_ItemShown;
        m_pItemList->AddItem(row);
    }
    if (nMode == 1) {
        if (m_pItemText != nullptr) m_pItemText->SetText(StrDef(2230));
        if (m_pItemText2 != nullptr) {
            char name[256] = {};
            GetItemDisplayName(nItemId, name, sizeof(name));
            char text[256];
            FormatTableText(text, sizeof(text), StrDef(2233), static_cast<const char*>(name), nCount);
            m_pItemText2->SetText(text);
            m_pItemText2->Show(1);
        }
        // The flag makes sure that the texts move up 10 pixels only once, however often the panel
        // opens in mode 1. The close button moves them down again and resets it.
        if (m_bItemTextsRaised == 0) {
            for (SText* text : {m_pItemText, m_pItemText2})
                if (text != nullptr) text->SetPosition(text->m_sX, static_cast<int16_t>(text->m_sY - 10));
            m_bItemTextsRaised = 1;
        }
    } else if (m_pItemText != nullptr) {
        m_pItemText->SetText(StrDef(209));
    }
    m_pItemPanel->Show(1);
    if (SControlContainer* container = ContainerOf(m_pOwner)) container->SetFocus(m_pItemPanel);
    return 1;
}

// Returns the item id at a position in one of the own character's or pran's lists, or -1 for an
// unknown list, an index out of range or missing data.
int CMSGBox::GetRequestListId(int nIndex, int nList) {
    const CharacterRecord* own = OwnRecordOrNull();
    const PranRecord* pran = g_pObjectManager != nullptr ? &g_pObjectManager->m_PranRecord : nullptr;
    if (own == nullptr || pran == nullptr || nIndex < 0) return -1;
    switch (nList) {
        case 0:
            return nIndex < kEquipSlotCount ? own->Equip[nIndex].wItemId : -1;
        case 1:
            // Bag slots and bag pages share one index range: kBagSlotCount itself is page 0, the
            // next index page 1. List 6 does the same for the pran.
            if (nIndex < kBagSlotCount) return own->Bag[nIndex].wItemId;
            return nIndex < kBagSlotCount + kBagPageCount ? own->BagPage[nIndex - kBagSlotCount].wItemId : -1;
        case 3:
            return nIndex < 50 ? g_pObjectManager->m_RelicStore[nIndex].wItemId : -1;
        case 5:
            return nIndex < kPranEquipSlotCount ? pran->Equip[nIndex].wItemId : -1;
        case 6:
            if (nIndex < kPranBagSlotCount) return pran->Bag[nIndex].wItemId;
            return nIndex < kPranBagSlotCount + kPranBagPageCount
                       ? pran->BagPage[nIndex - kPranBagSlotCount].wItemId
                       : -1;
        default:
            return -1;
    }
}

// ---- control events ----

int CMSGBox::OnControlEvent(int nControlId, int) {
    SceneFieldState* world = World();
    if (BoxOfId(kAcceptIds, nControlId) >= 0) {
        OnAnswer(nControlId);
        return 1;
    }
    if (BoxOfId(kDeclineIds, nControlId) >= 0) {
        Close(nControlId);
        return 1;
    }
    if (const int box = BoxOfId(kThirdIds, nControlId); box >= 0) {
        ThirdButton(box);
        return 1;
    }
    SControlContainer* container = ContainerOf(m_pOwner);
    const DWORD now = GameTime();
    switch (nControlId) {
        case kInfoExtraId:
            if (m_pCodePanel != nullptr) {
                m_pCodePanel->Show(1);
                if (container != nullptr) container->SetFocus(m_pCodePanel);
            }
            return 1;
        case kInfoAcceptId:
            if (m_nInfoType == 17427) {
                if (m_dwLastInfo17427 != 0 && now - m_dwLastInfo17427 < kRepeatGuardMs) return 1;
                m_dwLastInfo17427 = now;
                SendValue(kMsgRequest2009, m_nInfoValue);
            } else if (m_nInfoType == 17492) {
                MSG_NamedAnswer msg{};
                msg.sAnswer = static_cast<int16_t>(m_nInfoValues[0]);
                msg.sValue = static_cast<int16_t>(m_nInfoValues[1]);
                // At most 15 characters, always terminated.
                if (world != nullptr) {
                    const char* source = world->m_RequestInputs.szName;
                    std::memcpy(msg.szName, source, strnlen(source, sizeof(msg.szName) - 1));
                }
                SendTypedRecord(msg, kMsgRequest3056);
            }
            [[fallthrough]];
        case kInfoCloseId:
            m_nInfoType = m_nInfoValue = m_nInfoValues[0] = m_nInfoValues[1] = -1;
            if (m_pInfoPanel != nullptr) m_pInfoPanel->Show(0);
            ClearFocus();
            return 1;
        case kCodePanelCloseId:
            if (m_pCodePanel != nullptr) m_pCodePanel->Show(0);
            return 1;
        case kItemCloseId:
            if (g_pObjectManager != nullptr) g_pObjectManager->m_PendingItem = ItemInstance{};
            if (m_pItemPanel != nullptr) m_pItemPanel->Show(0);
            ClearFocus();
            if (m_bItemTextsRaised != 0) {
                for (SText* text : {m_pItemText, m_pItemText2})
                    if (text != nullptr) text->SetPosition(text->m_sX, static_cast<int16_t>(text->m_sY + 10));
                if (m_pItemText2 != nullptr) m_pItemText2->Show(0);
                m_bItemTextsRaised = 0;
            }
            return 1;
        default:
            return 0;
    }
}
