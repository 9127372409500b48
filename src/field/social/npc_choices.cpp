// The NPC talk window's choice buttons (six a page) and the typed confirmation dialog 10961 in its
// four modes: leaving or dissolving a guild by typing a fixed word, creating a guild by typing its
// name, confirming an NPC choice, and giving up a territory; and the talk window's skip and next
// buttons.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/login_state.h"
#include "base/message_types.h"
#include "base/msg_header.h"
#include "data/character_record.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_rules.h"
#include "field/core/field_scene.h"
#include "field/messages/message_sending.h"
#include "field/messages/npc_talk_messages.h"
#include "field/social/social_requests.h"
#include "field/windows/control_events.h"
#include "scene/cmsgbox.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/stext.h"

using namespace control_events;

namespace {

using S = JFieldSceneAB;

constexpr int kChoiceButtons = 12049;
// The six choice buttons take ids 12049 to 12054; the skip button 12055 follows directly, so a
// larger page would collide with it.
constexpr int kPlaces = 6;
constexpr int kDialog = 10961;
constexpr int kTitle = 10962;
constexpr int kLines = 10965;
constexpr int kInput = 10972;
// The same number as the first choice button, but used as the purpose handed to the message box.
constexpr int kServiceBox = 12049;
constexpr int kWorldScene = 30005;
constexpr int kSkipButton = 12055;
constexpr int kFinishedStep = 40;
constexpr int kGuildNameLimit = 20;

// The caption of a real button is read from its sprite; a control of another class falls back to
// the general text lookup.
const char* ButtonCaption(S& s, int nId) {
    const auto* button = dynamic_cast<SButton*>(s.ControlById(nId));
    return button != nullptr ? button->m_Sprite.szCaption : TextOf(s, nId);
}

void SendNpcChoice(S& s, int32_t nNpc, int32_t nKind, int32_t nValue) {
    MSG_NpcChoiceRequest msg{};
    msg.nNpcId = nNpc;
    msg.nKind = nKind;
    msg.nValue = nValue;
    SendTypedRecord(msg, kMsgNpcChoice);
    s.m_wDialogueStep = 0;
}

// The six buttons of the shown page: an entry with a kind shows its caption and colour.
void LayOutPage(JFieldScene& scene) {
    for (int i = 0; i < kPlaces; ++i) {
        auto* button = dynamic_cast<SButton*>(scene.ControlById(kChoiceButtons + i));
        if (button == nullptr) continue;
        // Places count within the page, entries over all pages: page 2, place 3 is entry 15. Kind
        // 0 marks an unused entry, whose button is hidden.
        const int index = scene.m_cNpcChoicePage * kPlaces + i;
        if (index >= JFieldScene::kDialogueChoices || scene.m_DialogueChoices[index].nKind == 0) {
            button->Show(0);
            continue;
        }
        const JFieldScene::DialogueChoice& choice = scene.m_DialogueChoices[index];
        // The stored text may fill its field without a terminator; the extra zero byte ends it.
        char caption[sizeof(choice.szText) + 1] = {};
        std::memcpy(caption, choice.szText, sizeof(choice.szText));
        button->SetText(caption);
        button->SetTextColor(choice.dwColour);
        button->Show(1);
    }
}

// Zero and negative numbers blank the line, so a line left from another mode of the dialog is
// cleared too.
void SetLine(S& s, int nId, int nText) {
    SetTextOf(s, nId, nText > 0 ? StrDef(nText) : "");
}

// The scene manager holds a cut-scene step: the step started, its wait is set and a step runs.
bool EventStepHeld() {
    const ObjectManagerState* manager = g_pObjectManager;
    return manager != nullptr && manager->m_dwEventStepStart != 0 && manager->m_dwEventWaitUntil != 0 &&
           manager->m_cEventStep >= 0;
}

}  // namespace

// Skip ends the dialogue on its end page; while a cut-scene step holds the talk, either button asks
// the server to stop the cut-scene instead.
int JFieldSceneAB::OnNpcTalkButton(int nControlId) {
    if (nControlId == kSkipButton) m_wDialogueStep = kFinishedStep;
    if (!EventStepHeld()) {
        ShowDialogueStep();
        return 1;
    }
    if (g_pObjectManager->m_bEventObject != 0) {
        SendHeaderOnly(kMsgStopEventScene);
        g_pObjectManager->ClearEventFlag();
    }
    return 1;
}

int JFieldSceneB::OnNpcChoice(int nControlId) {
    auto* scene = dynamic_cast<JFieldScene*>(this);
    const int place = nControlId - kChoiceButtons;
    if (scene == nullptr || place < 0 || place >= kPlaces) return 1;
    const char* caption = ButtonCaption(*this, nControlId);
    if (caption[0] == '\0' || std::strcmp(caption, " ") == 0) return 1;
    int index = place;
    if (m_cNpcChoicePage != 0) {
        if (SButton* next = ButtonById(*this, 12056)) next->SetText(StrDef(1560));
        index = m_cNpcChoicePage * kPlaces + place;
    }
    if (index < 0 || index >= JFieldScene::kDialogueChoices) return 1;
    const JFieldScene::DialogueChoice choice = scene->m_DialogueChoices[index];
    int kind = choice.nKind;
    if (kind == 37) FinishAnswerPanel(StrDef(2122));
    const int32_t npc = scene->m_sDialoguePartner;
    auto serviceBox = [&](int nKind) {
        if (m_pMsgBox == nullptr) return;
        const int box = m_pMsgBox->ShowRequest(kServiceBox, nKind, choice.nValue, 0);
        if (box < 0 || box >= kRequestBoxCount) return;
        m_pMsgBox->m_nC[box] = npc;
        if (m_pControlContainer != nullptr) {
            m_pControlContainer->m_pActiveWindow = m_pMsgBox->m_pBox[box];
            m_pControlContainer->SetFocus(m_pMsgBox->m_pBox[box]);
        }
        if (GetSceneId() == kWorldScene) scene->OnPacketNpcTalkEnd(nullptr);
    };
    switch (kind) {
        case 9:
            if (OwnRecord().cNation != 0)
                OpenTypedConfirmation(2, index);
            else
                ShowNoticeText(749);
            return 1;
        case '1':
        case '4':
            if (CheckChannelEntry(15) == 0) return 0;
            serviceBox(kind);
            return 1;
        case '2':
            serviceBox(kind);
            return 1;
        case '6':
            if (choice.nValue > 0)
                serviceBox(kind);
            else
                SendNpcChoice(*this, npc, kind, choice.nValue);
            return 1;
        case '7':
        case '8': {
            // The choices hold three pages; a step leaving them is ignored.
            const int page = m_cNpcChoicePage + (kind == '7' ? 1 : -1);
            if (page < 0 || page > 2) return 1;
            m_cNpcChoicePage = static_cast<int8_t>(page);
            LayOutPage(*scene);
            return 1;
        }
        case '9':
            if (CheckChannelEntry(16) == 0) return 0;
            SendNpcChoice(*this, npc, kind, choice.nValue);
            return 1;
        case ':':
            if (CheckChannelEntry(15) == 0) return 0;
            SendNpcChoice(*this, npc, kind, choice.nValue);
            return 1;
        default:
            SendNpcChoice(*this, npc, kind, choice.nValue);
            return 1;
    }
}

void JFieldSceneAB::OpenTypedConfirmation(int nMode, int nValue) {
    S& s = *this;
    // Mode and value are kept until OK is pressed: the mode selects the action there, and the
    // value is read only in mode 2, as an index of a choice.
    m_nTypedMode = nMode;
    m_nTypedValue = nValue;
    FocusId(s, kDialog);
    // The seven lines belong to controls 10965 to 10971, directly before the input 10972, so an
    // eighth line would overwrite the input.
    struct Texts {
        int title;
        int lines[7];
    };
    static constexpr Texts kModes[3] = {
        {814, {809, 810, 811, 1692, 1693, 1694, 0}},
        {813, {0, 806, 807, -1, 0, 808, 0}},
        {881, {0, 882, 883, 884, 885, 0, 0}},
    };
    if (nMode >= 0 && nMode <= 2) {
        const Texts& texts = kModes[nMode];
        SetLine(s, kTitle, texts.title);
        for (int i = 0; i < 7; ++i) SetLine(s, kLines + i, texts.lines[i]);
        // The table's -1 has just blanked this line. The formatted text must therefore be set
        // after the loop, or the loop would erase it.
        if (nMode == 1) {
            char line[kStrDefLength + 32];
            FormatTableText(line, sizeof(line), StrDef(122), 50000, 0);
            SetTextOf(s, kLines + 3, line);
        }
        // Mode 2 is confirmed by OK alone, so the input is hidden. Modes 0 and 1 start with an
        // empty, focused input, so no text from an earlier use remains.
        if (nMode == 2) {
            Hide(s, kInput);
        } else {
            SetTextOf(s, kInput, "");
            Show(s, kInput);
            FocusId(s, kInput);
        }
    } else if (nMode == 3) {
        SetLine(s, kTitle, 818);
        const int lines[] = {894, 895, 896, 897};
        for (int i = 0; i < 4; ++i) SetLine(s, kLines + i, lines[i]);
        char text[kStrDefLength + 1];
        // The underscores are replaced in place, so the work is done on a copy and the shared text
        // table stays unchanged.
        std::snprintf(text, sizeof(text), "%s", StrDef(1055));
        BASE_UnderscoreToSpace(text);
        SetTextOf(s, kLines + 4, text);
        SetLine(s, kLines + 5, 1091);
        SetLine(s, kLines + 6, 1092);
        Hide(s, kInput);
    }
    Show(s, kDialog);
}

int JFieldSceneB::OnTypedConfirmationOk() {
    S& s = *this;
    switch (m_nTypedMode) {
        case 0:
            if (std::strcmp(TextOf(s, kInput), StrDef(1694)) != 0) {
                ShowNoticeText(1696);
                return 1;
            }
            RunMessageBoxPurpose(10815, 0, 0);
            Hide(s, kDialog);
            ClearFocus(s);
            return 1;
        case 1: {
            char name[kStrDefLength + 1] = {};
            std::snprintf(name, sizeof(name), "%s", TextOf(s, kInput));
            if (BASE_CheckCharName(name, kGuildNameLimit) == 0) {
                SetTextOf(s, kInput, name);
                ShowNoticeText(18);
                return 1;
            }
            SetTextOf(s, kInput, name);
            if (BASE_ContainsBanWord(name, 0) != 0) {
                ShowNoticeText(18);
                SetTextOf(s, kInput, "");
                return 1;
            }
            if (BASE_CheckKoreanName(name) == 0) {
                ShowNoticeText(1698);
                SetTextOf(s, kInput, "");
                return 1;
            }
            MSG_ConfirmPrompt msg{};
            std::memcpy(msg.szName, name, strnlen(name, sizeof(msg.szName)));
            SendTypedRecord(msg, kMsgConfirmPrompt);
            SetTextOf(s, kInput, "");
            ClearFocus(s);
            Hide(s, kDialog);
            return 1;
        }
        case 2: {
            auto* scene = dynamic_cast<JFieldScene*>(this);
            const int index = m_nTypedValue;
            if (scene != nullptr && index >= 0 && index < JFieldScene::kDialogueChoices) {
                const JFieldScene::DialogueChoice& choice = scene->m_DialogueChoices[index];
                SendNpcChoice(s, scene->m_sDialoguePartner, choice.nKind, choice.nValue);
            }
            Hide(s, kDialog);
            return 1;
        }
        case 3:
            SendHeaderOnly(kMsgPanelFlag);
            Hide(s, kDialog);
            return 1;
        default:
            return 1;
    }
}
