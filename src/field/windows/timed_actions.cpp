// The pending timed action's progress window (8337): every frame its bar, its seconds caption and
// its turning icon follow the game clock, and once its time is up the request the action stands
// for goes out and the window closes.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "base/edition.h"
#include "base/fmod_manager.h"
#include "base/message_types.h"
#include "data/character_record.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/combat/combat_requests.h"
#include "field/combat/quick_slot_messages.h"
#include "field/core/field_scene_b.h"
#include "field/items/item_requests.h"
#include "field/items/item_use_messages.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "field/windows/window_requests.h"
#include "platform/system/math_constants.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"
#include "world/jhuman.h"

namespace {

using S = JFieldSceneAB;

constexpr int kBarWidth = 180;
constexpr int kIconImage = 196;
constexpr int kReviveIconImage = 6;
constexpr int kReviveIconFrame = 126;
constexpr int kSecondsText = 169;
constexpr int kOptionChangeText = 2149;
constexpr DWORD kTurnMs = 2000;
// Both marks stand in for a length and keep the bar full. -1 blanks the caption of the seconds
// types, while -2 leaves their caption as it was.
constexpr int32_t kNoEnd = -1;
constexpr int32_t kNoCaption = -2;

constexpr int kSoundTimedAction = 65;
constexpr int kSoundOptionChange = 53;
constexpr int kCloseKindPranCare = 12;
constexpr int kSecondProcessList = 26129;

// The progress window's parts as the interface binds them: 8338, 8339, 8316, 8343, 8341, 8344,
// 8342.
constexpr int kCaption = 3;
constexpr int kBar = 4;
constexpr int kIcon = 5;
constexpr int kCaptionPanel = 6;

// The types whose caption counts the seconds with text 169.
constexpr int kSecondsTypes[] = {13182, 13215, 203, 12342, 4849, 14942, 13239, 26119, 12317};

// The option-change panels: their action type, request code, turning control and option list
// (0 none).
struct OptionPanel {
    int nType;
    int nCode;
    int nSpinner;
    int nOptionList;
};
// The rows come in pairs that share an option list, with the odd code first. SendOptionChange
// picks the material by the parity of the code, so a new row has to keep odd and even in that
// order.
constexpr OptionPanel kOptionPanels[] = {
    {26525, 17, 26515, 26531}, {26544, 18, 26538, 26531}, {26906, 19, 26896, 26912},
    {26925, 20, 26919, 26912}, {26955, 21, 26945, 26961}, {26974, 22, 26968, 26961},
    {29562, 25, 29552, 29568}, {29581, 26, 29575, 29568},
};

// The pointer leads into the constant table, so it stays valid. Null means the type is no option
// change, and the icon, the spinner and the finishing request all branch on that.
const OptionPanel* FindOptionPanel(int nType) {
    for (const OptionPanel& panel : kOptionPanels)
        if (panel.nType == nType) return &panel;
    return nullptr;
}

bool Contains(std::initializer_list<int> values, int n) {
    return std::find(values.begin(), values.end(), n) != values.end();
}

// The icon frame of a type (b the 500 ms blink), -1 for the types whose icon is not theirs.
int IconFrame(int nType, int b) {
    // Each group owns two neighbouring frames and b picks one of them: type 4849 alternates
    // between 2 and 3, and an option-change type between 4 and 5.
    if (nType == 203) return b;
    if (nType == 12342 || nType == 4849) return b + 2;
    if (Contains({13182, 13215, 13239, 26119}, nType) || FindOptionPanel(nType) != nullptr) return b + 4;
    if (nType == 14942) return b + 6;
    if (nType == 12317) return b + 8;
    return -1;
}

// The caption text of the revive types, -1 for the others (type 6 shows an empty caption).
int ReviveCaption(int nType) {
    switch (nType) {
        case 5:
            return 669;
        case 7:
            return 1983;
        case 8:
            return 1995;
        case 9:
            return 2063;
        case 6:
            return 0;
        default:
            return -1;
    }
}

// The control that turns with the action, 0 none.
int Spinner(int nType) {
    if (nType == 13239) return 13236;
    if (nType == 26119) return 26116;
    const OptionPanel* panel = FindOptionPanel(nType);
    return panel != nullptr ? panel->nSpinner : 0;
}

void Turn(S& s, int nId, float fAngle) {
    // A control that is absent or not an SPanel fails the cast and is left alone, so callers need
    // not check the id first.
    if (auto* panel = dynamic_cast<SPanel*>(s.ControlById(nId))) panel->m_Sprite.fRotation = fAngle;
}

void Caption(S& s, const char* szFormat, int64_t nSeconds) {
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof(text), szFormat, static_cast<int32_t>(nSeconds));
    field_ui::SetText(s.m_pProgressControls[kCaption], text);
}

void StopSound(int nSound) {
    if (g_pFModManager != nullptr) g_pFModManager->StopSound(nSound);
}

void PlayFlatSound(int nSound) {
    if (g_pFModManager != nullptr)
        g_pFModManager->PlaySound(nSound, 0, kFlatSoundCoordinate, kFlatSoundCoordinate,
                                  kFlatSoundCoordinate);
}

// The work code the item-work requests carry for a window mode; -1 sends nothing. The second
// window has no plain (0) or crafting (5) mode.
int WorkCode(int nMode, bool bSecondWindow) {
    // Modes 1 to 4 become codes 2 to 5, so mode 3 is sent as 4. Modes 9 and 10 become 7 and 8 for
    // both windows, and modes not listed here give -1.
    if (nMode == 0) return bSecondWindow ? -1 : 1;
    if (nMode >= 1 && nMode <= 4) return nMode + 1;
    if (nMode == 5) return bSecondWindow ? -1 : 6;
    if (nMode == 9) return 7;
    if (nMode == 10) return 8;
    return -1;
}

void SendCraftWork(int32_t nItem, int32_t nAmount, int32_t nCode) {
    MSG_CraftWork msg{};
    msg.nItem = nItem;
    msg.nAmount = nAmount;
    msg.nCode = nCode;
    SendTypedRecord(msg, kMsgCraftWork);
}

void SendTypeChange(const S& s) {
    MSG_TypeChange msg{};
    msg.nChoice = s.m_nTypeChangeValues[0];
    msg.nSlot = s.m_nTypeChangeValues[1];
    msg.nUseSlot = s.m_nTypeChangeValues[2];
    SendTypedRecord(msg, kMsgTypeChange);
}

void SendTimedPrompt(int32_t nValue) {
    MSG_TimedPromptAnswer msg{};
    msg.nValue = nValue;
    SendTypedRecord(msg, kMsgTimedPrompt);
}

void SendIdentify(const S& s, int32_t nChoice) {
    MSG_Identify msg{};
    msg.nValues[0] = s.m_nIdentifyValues[0];
    msg.nValues[1] = s.m_nIdentifyValues[1];
    msg.nChoice = nChoice;
    SendTypedRecord(msg, kMsgIdentify);
}

// The Pran care window's purchase: its value stands where a shop names the NPC, and no count.
void SendCareRequest(const S& s, int32_t nRow) {
    MSG_ShopPurchase msg{};
    msg.nNpcId = s.m_nWnd14942Value;
    msg.nRow = nRow;
    SendTypedRecord(msg, kMsgShopPurchase);
}

void SendRevive() {
    MSG_Revive msg{};
    SendTypedRecord(msg, kMsgRevive);
}

void SendAction(int32_t nAction) {
    MSG_CancelBuff msg{};
    msg.nBuffIndex = nAction;
    SendTypedRecord(msg, kMsgAction);
}

void SendOptionChange(S& s, const OptionPanel& panel) {
    const bool materialA = panel.nCode % 2 == 1;
    // Codes 17 and 18 ask for a material of any sub-value outside the editions that grade them.
    const bool graded =
        g_nEdition == 1 || g_nEdition == 3 || g_nEdition == 5 || g_nEdition == 6 || g_nEdition == 8;
    const int wanted = (panel.nCode == 17 || panel.nCode == 18) && !graded ? -1 : panel.nCode;
    const int slot = s.FindInventorySlotByKind(materialA ? 727 : 728, wanted);
    int32_t row = -1;
    if (!materialA) {
        const SListBox* list = control_events::ListById(s, panel.nOptionList);
        row = list != nullptr ? list->m_nSelection : -1;
    }
    MSG_OptionChange msg{};
    msg.nMode = panel.nCode;
    msg.nSlot[0] = s.m_nWorkItemSlot;
    msg.nSlot[1] = slot;
    msg.nSlot[2] = row;
    SendTypedRecord(msg, kMsgOptionChange);
    Turn(s, panel.nSpinner, 0);
    StopSound(kSoundOptionChange);
}

// The request of a finished action; false when the action must wait (the second item-work
// window without a chosen option row).
bool Complete(S& s, DWORD dwNow) {
    const int type = s.m_nTimedActionType;
    int32_t* values = s.m_nTimedActionValues;
    if (const OptionPanel* panel = FindOptionPanel(type)) {
        SendOptionChange(s, *panel);
        return true;
    }
    switch (type) {
        case 13182: {
            const int index = s.m_nCraftListIndex;
            if (index < 0 || index >= ObjectManagerState::kCraftListCount || g_pObjectManager == nullptr)
                break;
            SendCraftWork(g_pObjectManager->m_CraftList[index].wItemId, std::max(1, s.m_nCraftAmount), 0);
            break;
        }
        case 13239: {
            const int code = WorkCode(s.m_nItemWork13233Kind, false);
            if (code >= 0) SendCraftWork(s.m_nWnd13233Work, 0, code);
            break;
        }
        case 26119: {
            const SListBox* list = control_events::ListById(s, kSecondProcessList);
            const int row = list != nullptr ? list->m_nSelection : -1;
            if (row < 0) return false;
            const int code = WorkCode(s.m_nItemWork26113Kind, true);
            if (code >= 0) SendCraftWork(s.m_nWnd26113Work, row + 1, code);
            break;
        }
        case 26431:
            SendTypeChange(s);
            break;
        case 13215:
            if (s.m_nRecipeSlot < 0 || s.m_nRecipeSlot >= kBagSlotCount) break;
            SendUseItem(kUseFromBag, s.m_nRecipeSlot, 0);
            s.m_dwItemUseTime = dwNow;
            s.CloseItemProcessSubWindow(0);
            break;
        case 12342:
            SendTimedPrompt(values[0]);
            if (s.m_pMyHuman != nullptr) s.m_pMyHuman->SetMotion(0);
            if (s.m_bPromptFollowUp != 0) {
                s.OpenPrisonDraw();
                s.m_bPromptFollowUp = 0;
            }
            break;
        case 4849:
            SendAction(4849);
            break;
        case 203:
            SendIdentify(s, values[0]);
            s.m_nIdentifyValues[0] = s.m_nIdentifyValues[1] = -1;
            break;
        case 14942:
            SendCareRequest(s, values[0]);
            s.SendCloseNotice(kCloseKindPranCare);
            StopSound(63);
            PlayFlatSound(64);
            break;
        case 12317:
            SendUseItem(values[0], values[1], 0);
            values[0] = values[1] = 0;
            s.m_dwItemUseTime = dwNow - 500;
            break;
        case 5:
            s.m_dwRevivePendingTime = 0;
            for (int sound : {54, 63, 65}) StopSound(sound);
            if (g_nBattleRoom == 0) SendRevive();
            break;
        case 7:
            s.m_dwRevivePendingTime = 0;
            for (int sound : {54, 63, 65}) StopSound(sound);
            break;
        case 6:
            s.m_dwRevivePendingTime = 0;
            break;
        case 8:
            SendRevive();
            s.m_bEventReviveReady = 1;
            break;
        case 9:
            std::fill(std::begin(s.m_nReviveWaitValues), std::end(s.m_nReviveWaitValues), 0);
            break;
        default:
            break;
    }
    return true;
}

}  // namespace

void JFieldSceneB::UpdateActionProgressBar(DWORD dwTime) {
    if (!field_ui::Shown(m_pProgressWnd) || m_dwTimedActionStart == 0 || m_nTimedActionLength == 0) return;
    const int type = m_nTimedActionType;
    const int32_t length = m_nTimedActionLength;
    // -1 and -2 are marks, not lengths: compared as times they never run out.
    const DWORD duration = static_cast<DWORD>(length);
    const DWORD elapsed = dwTime - m_dwTimedActionStart;
    const bool over = elapsed > duration;
    const int64_t remaining = over ? 0 : static_cast<int64_t>(duration - elapsed);
    const int b = static_cast<int>((dwTime / 500) % 2);

    if (SControl* bar = m_pProgressControls[kBar]) {
        const int64_t width = length < 0 ? kBarWidth : kBarWidth * remaining / static_cast<int64_t>(duration);
        bar->SetSize(static_cast<int16_t>(width), bar->m_sH);
    }
    // The seconds round up; past the end (an action waiting for its window) they show 0.
    const int64_t seconds = over ? 0 : remaining / 1000 + 1;
    if (std::find(std::begin(kSecondsTypes), std::end(kSecondsTypes), type) != std::end(kSecondsTypes) &&
        length != kNoCaption) {
        if (length == kNoEnd)
            field_ui::SetText(m_pProgressControls[kCaption], " ");
        else
            Caption(*this, StrDef(kSecondsText), seconds);
    }
    SControl* icon = m_pProgressControls[kIcon];
    const float angle = static_cast<float>(elapsed % kTurnMs) * kPi / 1000.0f;
    if (const int frame = IconFrame(type, b); frame >= 0) {
        field_ui::SetImage(icon, kIconImage);
        field_ui::SetFrame(icon, frame);
        if (FindOptionPanel(type) != nullptr) {
            Caption(*this, StrDef(kOptionChangeText), seconds);
            field_ui::Hide(m_pProgressControls[kCaptionPanel]);
        }
        if (const int spinner = Spinner(type)) Turn(*this, spinner, angle);
    } else if (const int text = ReviveCaption(type); text >= 0) {
        field_ui::SetImage(icon, kReviveIconImage);
        field_ui::SetFrame(icon, kReviveIconFrame);
        if (text == 0)
            field_ui::SetText(m_pProgressControls[kCaption], "");
        else
            Caption(*this, StrDef(text), seconds);
    }

    if (!over || !Complete(*this, dwTime)) return;
    StopSound(kSoundTimedAction);
    m_dwTimedActionStart = 0;
    m_nTimedActionLength = 0;
    m_dwRevivePendingTime = 0;
    field_ui::Hide(m_pProgressWnd);
}
