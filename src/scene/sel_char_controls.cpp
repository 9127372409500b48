// The selection scene's controls and message boxes: the buttons of the selection view, the PIN
// keypad, the creation view (class, hair, face, close-up, name and option), deletion and rename.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/app_state.h"
#include "base/cpsock.h"
#include "base/edition.h"
#include "base/login_state.h"
#include "base/outgoing_messages.h"
#include "base/world_entry.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_rules.h"
#include "environment/jcamera.h"
#include "render/render_device.h"
#include "scene/sel_char_scene.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/seditable_text.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace {

constexpr int kMessageBoxId = 1;
// The kText values are string numbers. The two questions go through StrDef into the message box,
// and the others go to NoticeText.
constexpr int kTextBackQuestion = 14;
constexpr int kTextDeleteQuestion = 26;
constexpr int kTextNameLength = 17;
constexpr int kTextNameRefused = 18;
constexpr int kTextNoFreeSlot = 19;
constexpr int kTextNameRule = 1698;
constexpr int kTextWrongNumber = 351;
constexpr int kTextRenameOpen = 1380;
constexpr int kNameMin = 4;
constexpr int kNameMax = 14;
// Upper bound for how much of a typed name CheckName reads. It lies above kNameMax, so a longer
// name still counts as too long after the cut.
constexpr int kNameField = 16;
// Indexed by m_nSelectedClass, one entry for each class model. StartCloseUp adds the value to the
// height of the last camera key.
constexpr float kCloseUpLift[kClassModels] = {0.55f, 0.4f, 0.45f, 0.45f, 0.45f, 0.22f};
// Used for both X and Z, so each chosen model walks to the same point.
constexpr float kCreationSpot = 4080.0f;
constexpr int kWalkToSpot = 4;

// |LoginKey| as the protocol shows it, without a 32-bit wrap.
int64_t LoginKeyMagnitude() {
    // The widening comes before the absolute value: a LoginKey of 0x80000000 is -2147483648 as a
    // signed number and gives 2147483648, which an int32_t cannot hold.
    return std::llabs(static_cast<int64_t>(static_cast<int32_t>(LoginKey)));
}

template <class T>
void Send(T& message, int nType) {
    message.Header.Size = sizeof(message);
    message.Header.Type = static_cast<uint16_t>(nType);
    SendRecord(message);
}

JCamera* Camera() {
    return g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
}

void SetText(SControl* control, const char* szText) {
    // The cast gives null for a null control as well as for one that is not an SText, so callers
    // can pass the result of Find without a test.
    if (auto* text = dynamic_cast<SText*>(control)) text->SetText(szText);
}

}  // namespace

// Returns 1 for a usable name. Otherwise it shows one notice, for the first rule that fails, and
// returns 0. Creation and rename both pass through here before they send a name.
int JSelCharScene::CheckName(const char* szName) {
    const size_t length = strnlen(szName, kNameField);
    int text = 0;
    // Two bytes longer than the longest copy and zeroed, so the text is terminated even when all
    // 16 characters are taken.
    char copy[kNameField + 2] = {};
    std::memcpy(copy, szName, length);
    // With kNameMin 4 and kNameMax 14, a name of 3 fails and one of 4 passes. A name of 20 was
    // counted as 16 and fails too.
    if (length < kNameMin || length > kNameMax) {
        text = kTextNameLength;
    } else if (BASE_CheckCharName(copy, kNameField) == 0 || BASE_ContainsBanWord(szName, 0) != 0) {
        text = kTextNameRefused;
    } else if (BASE_CheckKoreanName(szName) == 0) {
        text = kTextNameRule;
    }
    if (text == 0) return 1;
    NoticeText(text);
    return 0;
}

// Sends the request for the chosen class with the name in the box. A missing class or an empty
// name ends it silently, while a full list or a refused name gives a notice. m_nCreationOption
// must be set by the caller first.
void JSelCharScene::CreateCharacter() {
    if (m_nSelectedClass < 0 || m_pNameBox == nullptr) return;
    const char* name = m_pNameBox->GetText();
    if (name[0] == '\0') return;
    int slot = -1;
    // An empty name marks a free slot and the lowest one wins: with slots 0 and 1 named and 2
    // empty, slot becomes 2. Entry has to return a valid pointer for each index below
    // kCharacterSlots.
    for (int b = 0; b < kCharacterSlots && slot < 0; ++b) {
        if (Entry(b)->szName[0] == '\0') slot = b;
    }
    if (slot < 0) {
        NoticeText(kTextNoFreeSlot);
        return;
    }
    if (!CheckName(name)) return;
    MSG_CreateCharacter message{};
    message.dwAccountNumber = static_cast<uint32_t>(g_nAccountNumber);
    message.nSlot = slot;
    // At most size - 1 bytes are copied into the zeroed message, so the name stays terminated.
    std::memcpy(message.szName, name, strnlen(name, sizeof(message.szName) - 1));
    if (JHuman* model = Model(m_nSelectedClass)) {
        // Equipment index 0 holds the face and index 1 the hair. The creation buttons change these
        // same two values on the model, so what is sent is what was picked.
        message.sFace = model->m_sEquip[0];
        message.sHair = model->m_sEquip[1];
    }
    message.byOption = static_cast<uint8_t>(m_nCreationOption);
    // The box is emptied after the name has been copied and before sending. With the button
    // disabled as well, a further Enter in the box stops at the empty-name test above instead of
    // sending a second request.
    m_pNameBox->SetText("");
    if (SControl* create = Find(kSelCreateCharacter)) create->Enable(0);
    Send(message, kMsgCreateCharacter);
}

// Swaps the selection view for the creation view. The camera path is loaded before it is started,
// and the character selection is dropped so that handlers which test the slot do nothing while a
// class is being made.
void JSelCharScene::EnterCreationView() {
    LoadCameraPath("UI\\CreateCamAction");
    StartCameraPath(0);
    for (int j = 0; j < kSelectionModels; ++j) {
        JHuman* model = Model(j);
        if (model == nullptr) continue;
        const bool shown = j < kClassModels;
        model->m_bShown.store(shown ? 1 : 0);
        // Bit 2 of m_byControl goes together with hiding: it is cleared for the class models and
        // set for the rest. The other bits are kept.
        model->m_byControl = static_cast<uint8_t>(shown ? model->m_byControl & ~2u : model->m_byControl | 2u);
    }
    Show(kSelSelectionView, false);
    SelectedCharacterSlot = -1;
    for (int id : {kSelCharacterPanel, kSelDeselect, kSelDelete, kSelCancelDelete, kSelStart})
        Show(id, false);
    if (m_pPinPanel != nullptr) m_pPinPanel->Show(0);
    Show(kSelCreationView, true);
    m_bCreationView = 1;
}

void JSelCharScene::LeaveCreationView() {
    PlaySelectCamera(-1);
    // The close-up is ended by hand here: its buttons, field of view and flag are reset without
    // calling EndCloseUp, so the saved keys are not written back into the path.
    for (int id = kSelTurnLeft; id <= kSelZoomOut; ++id) Show(id, false);
    g_fFieldOfView = kSelectionFieldOfView;
    m_bCloseUp = 0;
    Show(kSelSelectionView, true);
    Show(kSelCreationView, false);
    m_bCreationView = 0;
    // Runs last because it also clears the chosen class and hides the buttons that depend on one.
    PutClassModelsBack();
}

void JSelCharScene::ResetCreationView() {
    // Must come before the load. EndCloseUp writes the saved keys into m_CameraPath, and doing
    // that afterwards would overwrite the first two keys of the freshly loaded path.
    if (m_bCloseUp) EndCloseUp();
    LoadCameraPath("UI\\CreateCamAction");
    if (JCamera* camera = Camera()) camera->SetDistance(1000.0f);
    StartCameraPath(2);
    PutClassModelsBack();
}

// Places the class models at their starting points at once, without a walk, and leaves no class
// chosen. Face and hair in m_sEquip are not touched, so changes made to a model survive a reset.
void JSelCharScene::PutClassModelsBack() {
    for (int j = 0; j < kClassModels; ++j) {
        JHuman* model = Model(j);
        if (model == nullptr) continue;
        model->m_fFacing = m_Positions[j].fFacing;
        model->SetAngleNow(0, model->m_fFacing, 0);
        model->SetPosition(m_Positions[j].fX, model->m_fHeight, m_Positions[j].fZ);
        if (m_pClassInfo[j] != nullptr) m_pClassInfo[j]->Show(0);
    }
    // The old choice is handed over before it is cleared, because ChooseClass uses
    // m_nPreviousClass to send that model home.
    m_nPreviousClass = m_nSelectedClass;
    m_nSelectedClass = -1;
    for (int id : {kSelClassPanel, kSelCreateCharacter, kSelResetCreation, kSelCloseUpOn, kSelCloseUpOff})
        Show(id, false);
}

// Walks the chosen model forward and opens the controls for it. Example: class 2 is chosen and
// then reset, which leaves previous 2 and selected -1. ChooseClass(4) orders model 2 home, sends
// model 4 to the spot, and ends with previous -1 and selected 4.
void JSelCharScene::ChooseClass(int nClass) {
    // m_Positions, m_pClassInfo and kCloseUpLift are later indexed with this number, so it has to
    // be in range before it is stored.
    if (nClass < 0 || nClass >= kClassModels) return;
    if (JHuman* previous = m_nPreviousClass >= 0 ? Model(m_nPreviousClass) : nullptr)
        previous->MoveTo(m_Positions[m_nPreviousClass].fX, m_Positions[m_nPreviousClass].fZ, 0, 0, 0);
    if (JHuman* model = Model(nClass)) model->MoveTo(kCreationSpot, kCreationSpot, kWalkToSpot, 0, 0);
    LoadCameraPath("UI\\CreateCamAction0");
    StartCameraPath(1);
    m_nPreviousClass = m_nSelectedClass;
    m_nSelectedClass = nClass;
    if (m_pClassInfo[nClass] != nullptr) m_pClassInfo[nClass]->Show(1);
    for (int id : {kSelClassPanel, kSelCreateCharacter, kSelResetCreation, kSelCloseUpOn}) Show(id, true);
    // Undoes the disabling done by CreateCharacter, so a new character can be requested after a
    // class is chosen again.
    if (SControl* create = Find(kSelCreateCharacter)) create->Enable(1);
    if (m_pNameBox != nullptr && m_pControlContainer != nullptr) m_pControlContainer->SetFocus(m_pNameBox);
    ShowClassValues();
}

// Derives the displayed numbers from the model's equipment each time, so there is no separate copy
// of them to keep in step.
void JSelCharScene::ShowClassValues() {
    JHuman* model = m_nSelectedClass >= 0 ? Model(m_nSelectedClass) : nullptr;
    if (model == nullptr) return;
    char text[16];
    std::snprintf(text, sizeof(text), "%d", HairColourNumber(model->m_sEquip[1]));
    SetText(Find(kSelHairColourText), text);
    std::snprintf(text, sizeof(text), "%d", HairStyleNumber(model->m_sEquip[1]));
    SetText(Find(kSelHairStyleText), text);
    std::snprintf(text, sizeof(text), "%d", FaceNumber(model->m_sEquip[0], m_nSelectedClass));
    SetText(Find(kSelFaceText), text);
}

// Applies the face and hair already written to m_sEquip. Both are read before the first SetEquip
// call, so that call cannot affect the hair value passed to the second. A change also brings up
// the close-up if it is not yet running.
void JSelCharScene::RebuildClassModel() {
    JHuman* model = m_nSelectedClass >= 0 ? Model(m_nSelectedClass) : nullptr;
    if (model == nullptr) return;
    const int face = model->m_sEquip[0];
    const int hair = model->m_sEquip[1];
    model->SetEquip(0, face, 0);
    model->SetEquip(1, hair, 0);
    model->BuildModel();
    ShowClassValues();
    if (!m_bCloseUp) StartCloseUp();
}

void JSelCharScene::StartCloseUp() {
    // The m_bCloseUp test matters: a second start would save the altered keys over the originals,
    // and EndCloseUp could no longer restore the path.
    if (!m_bCreationView || m_nSelectedClass < 0 || m_bCloseUp) return;
    g_fFieldOfView = kCloseUpFieldOfView;
    if (m_CameraPath.nKeyCount >= 2) {
        m_SavedKeys[0] = m_CameraPath.Keys[0];
        m_SavedKeys[1] = m_CameraPath.Keys[1];
        // The path now begins where it used to end but keeps its first time stamp, so the camera
        // moves from the present end view to a raised and tilted one. For class 0 the last key
        // gains 0.55 in height and loses 0.2 in pitch; for class 5 it gains 0.22.
        m_CameraPath.Keys[0] = m_CameraPath.Keys[1];
        m_CameraPath.Keys[0].dwTime = m_SavedKeys[0].dwTime;
        m_CameraPath.Keys[1].fPitch -= 0.2f;
        m_CameraPath.Keys[1].fY += kCloseUpLift[m_nSelectedClass];
    }
    StartCameraPath(3);
    m_bCloseUp = 1;
    Show(kSelCloseUpOn, false);
    for (int id = kSelTurnLeft; id <= kSelZoomOut; ++id) Show(id, true);
    Show(kSelCloseUpOff, true);
}

void JSelCharScene::EndCloseUp() {
    // The same key count test as in StartCloseUp, so keys are restored just where they were saved.
    // The path must not have been reloaded in between.
    if (m_CameraPath.nKeyCount >= 2) {
        m_CameraPath.Keys[0] = m_SavedKeys[0];
        m_CameraPath.Keys[1] = m_SavedKeys[1];
    }
    g_fFieldOfView = kSelectionFieldOfView;
    m_bCloseUp = 0;
    for (int id = kSelTurnLeft; id <= kSelZoomOut; ++id) Show(id, false);
    Show(kSelCloseUpOff, false);
    // The button to start a close-up comes back if a class is still chosen.
    Show(kSelCloseUpOn, m_nSelectedClass >= 0);
}

// First step of a deletion. It sends a check for the selected slot and deletes nothing itself; the
// confirmation is handled in OnMessageBoxAnswer under kPurposeDelete.
void JSelCharScene::AskDelete() {
    if (SelectedCharacterSlot < 0) return;
    MSG_DeleteCheck message{};
    message.Header.SenderId = OwnCharacterId;
    message.nKind = 7;
    message.nSlot = SelectedCharacterSlot;
    message.dwAccountNumber = static_cast<uint32_t>(g_nAccountNumber);
    Send(message, kMsgDeleteCheck);
    // Records which slot the check was sent for, separately from the selection, which can change
    // afterwards.
    m_nDeleteCheckSlot = SelectedCharacterSlot;
}

// nCancel 0 asks for deletion and 1 calls it off. A null pPin leaves the field zeroed; otherwise
// pPin must point to at least sizeof(message.Pin) bytes. The slot is read from the selection, so
// call this before clearing it.
void JSelCharScene::SendDeleteRequest(int32_t nCancel, const char* pPin) {
    MSG_DeleteRequest message{};
    message.dwAccountNumber = static_cast<uint32_t>(g_nAccountNumber);
    message.nSlot = SelectedCharacterSlot;
    message.nCancel = nCancel;
    if (pPin != nullptr) std::memcpy(message.Pin, pPin, sizeof(message.Pin));
    Send(message, kMsgDeleteRequest);
}

// Unlike SendDeleteRequest, this copies from pPin without a test, so it must not be null. It too
// reads the selected slot.
void JSelCharScene::SendDeleteCharacter(const void* pPin) {
    MSG_DeleteCharacter message{};
    message.dwAccountNumber = static_cast<uint32_t>(g_nAccountNumber);
    message.nSlot = SelectedCharacterSlot;
    std::memcpy(message.Pin, pPin, sizeof(message.Pin));
    Send(message, kMsgDeleteCharacter);
}

// Finishes the deletion that is confirmed by typing a number. OnMessageBoxAnswer shows the number
// through LoginKeyMagnitude and the same function is used for the comparison, so a LoginKey of -57
// is shown as 57 and matched by typing 57.
void JSelCharScene::DeleteByNumber() {
    const CharacterListEntry* entry = SelectedEntry();
    if (entry == nullptr) return;
    const char* typed = m_pDeleteNumberBox != nullptr ? m_pDeleteNumberBox->GetText() : "";
    char* end = nullptr;
    const long long number = std::strtoll(typed, &end, 10);
    // The whole text must be a number: "57a" stops the conversion at the letter and an empty box
    // is refused, though strtoll would return a value for both.
    const bool matches = typed[0] != '\0' && end != nullptr && *end == '\0' && number == LoginKeyMagnitude();
    if (!matches && !entry->bPinProtected) {
        NoticeText(kTextWrongNumber);
        return;
    }
    // A delete time already set means deletion was requested before, so this sends the deletion
    // itself. With zero, the request is sent first.
    if (entry->nDeleteTime != 0)
        SendDeleteCharacter(&LoginKey);
    else
        SendDeleteRequest(0, nullptr);
    if (m_pDeleteNumberBox != nullptr) m_pDeleteNumberBox->SetText("");
    // Cleared after sending, since both senders take the slot from this field.
    SelectedCharacterSlot = -1;
    for (int id : {kSelCharacterPanel, kSelDelete, kSelCancelDelete, kSelDeselect, kSelStart})
        Show(id, false);
}

// Rename mode lasts until OK succeeds or Cancel is clicked. A second call in that time gives a
// notice and keeps the text typed so far.
void JSelCharScene::OpenRename() {
    if (m_bRenameMode) {
        NoticeText(kTextRenameOpen);
        return;
    }
    m_bRenameMode = 1;
    Show(kSelRenamePanel, true);
    if (m_pRenameBox != nullptr && m_pControlContainer != nullptr) {
        m_pRenameBox->SetText("");
        m_pControlContainer->SetFocus(m_pRenameBox);
    }
}

// The meaning of an answer depends on the purpose stored in the box when it was shown. An answer
// other than Yes is ignored, with one exception for the PIN question.
void JSelCharScene::OnMessageBoxAnswer(int nAnswer) {
    if (m_pMessageBox == nullptr) return;
    const int purpose = m_pMessageBox->GetPurpose();
    // Refusing to choose a PIN does not stop the entry: the request goes out marked kPinNone.
    if (nAnswer == kAnswerNo && purpose == kPurposeChoosePin) {
        SendEnterWorldRequest(kPinNone, nullptr, nullptr);
        return;
    }
    if (nAnswer != kAnswerYes) return;
    const CharacterListEntry* entry = SelectedEntry();
    switch (purpose) {
        case kPurposeBackToLogin:
            // The connection is closed before the switch, while this scene is still there to do
            // it.
            if (g_pApp != nullptr && g_pApp->m_pSock != nullptr) g_pApp->m_pSock->CloseSocket();
            // The scene is gone once the switch returns.
            if (g_pObjectManager != nullptr) g_pObjectManager->SetCurrentState(kSceneLogin, 1, 0);
            return;
        case kPurposeDelete:
            // The selection may have been dropped while the question was open, and the branches
            // below need the entry.
            if (entry == nullptr) return;
            m_pMessageBox->Show(0);
            if (!entry->bPinProtected) {
                char number[24];
                std::snprintf(number, sizeof(number), "%" PRId64, LoginKeyMagnitude());
                SetText(Find(kSelDeleteNumberText), number);
                Show(kSelDeletePanel, true);
                if (m_pDeleteNumberBox != nullptr && m_pControlContainer != nullptr)
                    m_pControlContainer->SetFocus(m_pDeleteNumberBox);
                Show(kSelDelete, false);
            } else {
                ClearPin();
                ShowResult(kPinDelete);
            }
            return;
        case kPurposeCancelDelete:
            if (entry == nullptr) return;
            // Calling off a deletion needs no typed number. An entry with a PIN goes to the keypad
            // instead, and the selection stays because the slot is still needed.
            if (!entry->bPinProtected) {
                SendDeleteRequest(1, nullptr);
                if (m_pDeleteNumberBox != nullptr) m_pDeleteNumberBox->SetText("");
                SelectedCharacterSlot = -1;
                for (int id : {kSelCharacterPanel, kSelDelete, kSelCancelDelete, kSelDeselect, kSelStart})
                    Show(id, false);
            } else {
                ClearPin();
                ShowResult(kPinCancelDelete);
            }
            return;
        case kPurposeChoosePin:
            ClearPin();
            ShowResult(kPinChoose);
            return;
        default:
            return;
    }
}

// Returns 1 when the control belongs to this scene, even if the event had no effect, and 0 for an
// unknown id. Digits and hold buttons are handled by id range first, the rest in the switch.
int JSelCharScene::OnControlEvent(int nControlId, int nEventCode) {
    // This shows a notice and nothing more; the event is still handled below.
    if (m_bRenameMode && nControlId != kSelRenameOk && nControlId != kSelRenameCancel &&
        nControlId != kSelRenameBox) {
        if (!Shown(kSelRenamePanel)) NoticeText(kTextRenameOpen);
    }
    const bool pin_shown = m_pPinPanel != nullptr && m_pPinPanel->m_bVisible;
    // The ten digit ids have to be consecutive, as the digit is the distance from the first:
    // kSelPinDigit0 + 7 gives 7.
    if (nControlId >= kSelPinDigit0 && nControlId < kSelPinDigit0 + 10) {
        if (pin_shown && nEventCode == kButtonLeftClick) OnPinDigit(nControlId - kSelPinDigit0);
        return 1;
    }
    if (nControlId >= kSelTurnLeft && nControlId <= kSelZoomOut) {
        // One start time for each button from kSelTurnLeft to kSelZoomOut, so these ids must stay
        // consecutive and in step with the array.
        DWORD& held = m_dwHoldStart[nControlId - kSelTurnLeft];
        // Zero stands for a button that is not held, so a press at clock value 0 is stored as 1.
        // The click on release sets it back to zero.
        if (nEventCode == kButtonPressed)
            held = Now() != 0 ? Now() : 1;
        else if (nEventCode == kButtonLeftClick)
            held = 0;
        return 1;
    }
    const bool click = nEventCode == kButtonLeftClick;
    JHuman* model = m_nSelectedClass >= 0 ? Model(m_nSelectedClass) : nullptr;
    switch (nControlId) {
        case kMessageBoxId:
            // For the message box the event code is the answer itself, so it is passed on without
            // the click test.
            OnMessageBoxAnswer(nEventCode);
            break;
        case kSelPinClear:
            if (click) ClearPin();
            break;
        case kSelPinChange:
            if (click) {
                ClearPin();
                ShowResult(kPinChangeNew);
            }
            break;
        case kSelCreate:
            if (click) EnterCreationView();
            break;
        case kSelStart:
            if (click) EnterWorld();
            break;
        case kSelBack:
            if (click && m_pMessageBox != nullptr) {
                m_pMessageBox->ShowMessage(StrDef(kTextBackQuestion), kPurposeBackToLogin, nullptr, 0,
                                           nullptr, 0, nullptr, 0, nullptr, 0);
                m_pMessageBox->Show(1);
            }
            break;
        case kSelDeselect:
            if (click) Deselect();
            break;
        case kSelDelete:
            if (click) AskDelete();
            break;
        case kSelCancelDelete:
            if (click && m_pMessageBox != nullptr) {
                m_pMessageBox->ShowMessage(StrDef(kTextDeleteQuestion), kPurposeCancelDelete, nullptr, 0,
                                           nullptr, 0, nullptr, 0, nullptr, 0);
                m_pMessageBox->Show(1);
            }
            break;
        case kSelLeaveCreation:
            if (click) LeaveCreationView();
            break;
        case kSelResetCreation:
            if (click) ResetCreationView();
            break;
        case kSelCreateCharacter:
            if (!click || m_pNameBox == nullptr) break;
            // Catches a short name before the option panel opens. The upper limit and the word
            // rules are checked later, in CreateCharacter.
            if (std::strlen(m_pNameBox->GetText()) < kNameMin) {
                NoticeText(kTextNameLength);
            } else if (g_nEdition == 8) {
                m_nCreationOption = 0;
                CreateCharacter();
            } else {
                Show(kSelOptionPanel, true);
            }
            break;
        case kSelNameBox:
            if (nEventCode != kEditEnter) break;
            if (g_nEdition == 8) {
                m_nCreationOption = 0;
                CreateCharacter();
            } else {
                Show(kSelOptionPanel, true);
            }
            break;
        case kSelOption0:
        case kSelOption1:
            if (!click) break;
            m_nCreationOption = nControlId == kSelOption0 ? 0 : 1;
            Show(kSelOptionPanel, false);
            CreateCharacter();
            break;
        case kSelOptionClose:
            if (click) Show(kSelOptionPanel, false);
            break;
        case kSelHairStylePrev:
        case kSelHairStyleNext:
            if (!click || model == nullptr) break;
            model->m_sEquip[1] = static_cast<int16_t>(
                StepHairStyle(model->m_sEquip[1], nControlId == kSelHairStyleNext ? 1 : -1));
            RebuildClassModel();
            break;
        case kSelHairColourPrev:
        case kSelHairColourNext: {
            if (!click || model == nullptr) break;
            // Colours run from 1 to 4 as neighbouring equipment numbers, so a step is 1 and the
            // ends wrap within the same style: back from colour 1 adds 3 to reach 4, and forward
            // from colour 4 subtracts 3 to reach 1.
            const int colour = HairColourNumber(model->m_sEquip[1]);
            int hair = model->m_sEquip[1];
            if (nControlId == kSelHairColourPrev)
                hair += colour == 1 ? 3 : -1;
            else
                hair += colour == 4 ? -3 : 1;
            model->m_sEquip[1] = static_cast<int16_t>(hair);
            RebuildClassModel();
            break;
        }
        case kSelFacePrev:
        case kSelFaceNext:
            if (!click || model == nullptr) break;
            model->m_sEquip[0] = static_cast<int16_t>(
                StepFace(model->m_sEquip[0], m_nSelectedClass, nControlId == kSelFaceNext ? 1 : -1));
            RebuildClassModel();
            break;
        case kSelCloseUpOn:
            if (click) StartCloseUp();
            break;
        case kSelCloseUpOff:
            if (click) EndCloseUp();
            break;
        case kSelDeleteOk:
            if (!click) break;
            // The panel closes before the number is checked, so after a wrong number the notice
            // stands alone.
            Show(kSelDeletePanel, false);
            DeleteByNumber();
            break;
        case kSelDeleteNumberBox:
            if (nEventCode != kEditEnter) break;
            Show(kSelDeletePanel, false);
            DeleteByNumber();
            break;
        case kSelDeleteCancel:
            if (click) Show(kSelDeletePanel, false);
            break;
        case kSelRenameOk:
            if (!click || m_pRenameBox == nullptr) break;
            // A refused name leaves the panel and rename mode open for another try. The slot test
            // protects the cast below, where -1 would become 255.
            if (CheckName(m_pRenameBox->GetText()) && SelectedCharacterSlot >= 0) {
                MSG_RenameCharacter message{};
                message.bySlot = static_cast<uint8_t>(SelectedCharacterSlot);
                const char* name = m_pRenameBox->GetText();
                std::memcpy(message.szName, name, strnlen(name, sizeof(message.szName) - 1));
                Send(message, kMsgRenameCharacter);
                Show(kSelRenamePanel, false);
                m_bRenameMode = 0;
            }
            break;
        case kSelRenameCancel:
            if (!click) break;
            Show(kSelRenamePanel, false);
            m_bRenameMode = 0;
            break;
        default:
            return 0;
    }
    return 1;
}
