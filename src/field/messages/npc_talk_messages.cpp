// The NPC dialogue in the cinematic view: the server opens the choice part (0x1011), sends the
// choices one by one (0x1012), clears them (0x1010) and ends the talk (0x100F). Six buttons show
// at a time; past them the client adds its own page-forward and page-back choices.
#include "field/messages/npc_talk_messages.h"

#include <cstdio>
#include <cstring>

#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "environment/jcamera.h"
#include "field/core/field_scene.h"
#include "field/core/field_scene_effects.h"
#include "field/messages/message_support.h"
#include "scene/jscene.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/jskin_mesh.h"

namespace {

using namespace field_controls;

constexpr int kHudRoot = 8192;
constexpr int kBottomBar = 12033;
constexpr int kTopBar = 12057;
constexpr int kSpeakerPage = 12046;
constexpr int kEndPage = 12047;
// Panels hidden when a dialogue opens, so that only the speaker page is left beside the choices.
constexpr int kSidePanels[] = {12038, 12063, 12064, 12065, 12066, 12067};
constexpr int kFirstCaptionLine = 12034;
constexpr int kCaptionLines = 4;
constexpr int kFirstChoiceButton = 12049;
constexpr int kPageForwardText = 1560;
constexpr int kPageBackText = 1561;
constexpr uint32_t kPageChoiceColour = 0xFFDED9BE;
constexpr int kPranCameraMode = 3;

using Choice = JFieldScene::DialogueChoice;

Choice PageChoice(int nKind) {
    Choice choice{};
    std::snprintf(choice.szText, sizeof choice.szText, "%s",
                  StrDef(nKind == kChoicePageForward ? kPageForwardText : kPageBackText));
    choice.dwColour = kPageChoiceColour;
    choice.nKind = nKind;
    // Marks an entry made by the client, which has no value from the server.
    choice.nValue = -1;
    return choice;
}

SControl* ChoiceButton(JFieldSceneAB& scene, int nButton) {
    return Find(scene, kFirstChoiceButton + nButton);
}

}  // namespace

// Resets the numbers only; the stored choices and the button texts stay as they are.
void JFieldScene::ClearDialogueChoiceState() {
    m_sDialoguePartner = 0;
    m_sDialogueChoiceCount = 0;
    m_nDialogueCounter = 0;
}

void JFieldScene::OnPacketDialogueOpen(char* pMsg) {
    const auto msg = ReadMessage<MSG_DialogueOpen>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    m_sDialoguePartner = msg.sPartnerId;
    // The choice count is not touched here. A new list starts at index 0 only after the count was
    // reset by the clearing message or by ClearDialogueChoiceState.
    m_nDialogueCounter = 0;
    Show(Find(*this, kSpeakerPage), true);
    Show(Find(*this, kEndPage), false);
    for (int id : kSidePanels) Show(Find(*this, id), false);
    ShowDialogueStep();
}

void JFieldScene::OnPacketDialogueChoice(char* pMsg) {
    const auto msg = ReadMessage<MSG_DialogueChoice>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    int n = m_sDialogueChoiceCount;
    // Two page inserts and the kind-8 insert can each add one: the choice itself must still fit.
    if (n < 0 || n >= kDialogueChoices) return;
    char text[sizeof msg.szText + 1];
    // The precision stops the read at 64 bytes, since the field may fill up without a terminator;
    // the extra byte holds the one added here.
    std::snprintf(text, sizeof text, "%.*s", static_cast<int>(sizeof msg.szText), msg.szText);
    // The first six choices go straight to their buttons. An empty text hides its button, but the
    // choice is still stored and takes an index.
    if (n <= 5) {
        SControl* button = ChoiceButton(*this, n);
        Show(button, text[0] != '\0');
        if (text[0] != '\0') {
            SetText(button, text);
            SetTextColour(button, msg.dwColour);
        }
    } else if (n == 6) {
        // The seventh choice forces paging. The sixth moves from index 5 to 6, the page-forward
        // choice takes 5 and its button, and the new choice lands at 7, leaving a count of 8.
        m_DialogueChoices[6] = m_DialogueChoices[5];
        SControl* button = ChoiceButton(*this, 5);
        SetText(button, StrDef(kPageForwardText));
        SetTextColour(button, kPageChoiceColour);
        Show(button, true);
        m_DialogueChoices[5] = PageChoice(kChoicePageForward);
        n = 7;
    } else if (n == 12) {
        // Index 11 must be moved to 13 before it is overwritten. Page-back then takes 11,
        // page-forward 12, and the new choice lands at 14, so the count becomes 15.
        m_DialogueChoices[13] = m_DialogueChoices[11];
        m_DialogueChoices[11] = PageChoice(kChoicePageBack);
        m_DialogueChoices[12] = PageChoice(kChoicePageForward);
        n = 14;
    }
    // Applies only past the first six and after the paging step. A seventh choice of kind 8 gets
    // page-back at 7 and itself at 8.
    if (msg.nKind == kChoiceAsksPageBack && n >= 6 && n < kDialogueChoices) {
        m_DialogueChoices[n] = PageChoice(kChoicePageBack);
        ++n;
    }
    // Checked again because the inserts above may have moved n to the end of the array; the choice
    // is then dropped.
    if (n < kDialogueChoices) {
        Choice& choice = m_DialogueChoices[n];
        std::snprintf(choice.szText, sizeof choice.szText, "%.*s", static_cast<int>(sizeof choice.szText - 1),
                      text);
        choice.dwColour = msg.dwColour;
        choice.nKind = msg.nKind;
        choice.nValue = msg.nValue;
        ++n;
    }
    // Counts the client's own page choices too, so it is the next free index and not the number of
    // choices the server sent.
    m_sDialogueChoiceCount = static_cast<int16_t>(n);
}

void JFieldScene::OnPacketDialogueCleared(char*) {
    // The stored choices are not erased; the zero count makes the next ones overwrite them from
    // index 0.
    m_sDialogueChoiceCount = 0;
    m_sDialoguePartner = 0;
    for (int i = 0; i < kCaptionLines; ++i) SetText(Find(*this, kFirstCaptionLine + i), "");
    for (int i = 0; i < kDialogueButtons; ++i) SetText(ChoiceButton(*this, i), "");
    m_nDialogueCounter = 0;
    m_bDialogueChoiceFlag = 0;
}

void JFieldScene::OnPacketNpcTalkEnd(char*) {
    Show(Find(*this, kHudRoot), true);
    Show(Find(*this, kBottomBar), false);
    Show(Find(*this, kTopBar), false);
    if (m_pMyHuman != nullptr) m_pMyHuman->SetMount(-1, -1);
    // The object manager or its camera may be absent; the HUD and letterbox are still restored
    // then, and the null camera is passed on to EndCloseUpLooks.
    JCamera* camera = g_pObjectManager != nullptr ? g_pObjectManager->m_pCamera : nullptr;
    if (camera != nullptr) {
        camera->m_pTarget = m_pMyHuman;
        // The companion interaction is ended while g_nCameraCompanionMode is still set. The flag
        // is cleared afterwards, and only then does the camera restore its state.
        if (g_nCameraCompanionMode != 0) SetPranInteractionMode(0);
        g_nCameraCompanionMode = 0;
        camera->RestoreState();
    }
    m_dwLetterboxStart = 0;
    // The camera mode is read here, after the camera was restored, so moving this call up could
    // change what is passed.
    field_effects::EndCloseUpLooks(*this, camera, m_nCameraMode == kPranCameraMode);
}
