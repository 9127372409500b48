// The selected character: its panel, the PIN keypad with its modes, entering the world (with the
// new character's story first) and the enter-world request.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/edition.h"
#include "base/fmod_manager.h"
#include "base/login_state.h"
#include "base/options.h"
#include "base/outgoing_messages.h"
#include "base/world_entry.h"
#include "data/exp_tables.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "platform/system/system.h"
#include "render/render_device.h"
#include "scene/sel_char_scene.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace {

// Takes the selected character from its panel through the PIN to the request that enters the
// world. EnterWorld opens the keypad or offers to choose a PIN; OnPinDigit collects digits and,
// once the entry is full, acts by m_nPinMode, the keypad's state. A character without experience
// passes through StartStory, and RunStory sends the request when the story ends. All roads into
// the world meet in SendEnterWorldRequest. m_Pin holds the digits being typed and m_FirstPin the
// first of two entries, so the moment at which m_Pin is cleared decides what is sent.
constexpr int kTextPinMask = 859;
constexpr int kTextPinLocked = 861;
constexpr int kTextPinLockedEdition6 = 1912;
constexpr int kTextEnterPin = 862;
constexpr int kTextChoosePin = 863;
constexpr int kTextRepeatPin = 864;
constexpr int kTextPinChanged = 865;
constexpr int kTextPinMismatch = 866;
constexpr int kTextPinLikeLogin = 1211;
constexpr int kTextNoDeletion = 1206;
constexpr int kTextAskPin = 1203;
constexpr uint32_t kPinCaptionColour = 0xFFE49335;
constexpr int kStoryMusic = 17;
constexpr DWORD kStoryFadeMs = 3000;
constexpr DWORD kStoryBandStart[3] = {10000, 20000, 30000};

void SetText(SControl* control, const char* szText) {
    if (auto* text = dynamic_cast<SText*>(control)) text->SetText(szText);
}

// White with the given opacity, held within 0 to 1: 0.5 gives 127 and so 0x7FFFFFFF.
uint32_t Alpha(float fPart) {
    const float clamped = fPart < 0 ? 0 : (fPart > 1 ? 1 : fPart);
    return static_cast<uint32_t>(clamped * 255.0f) << 24 | 0x00FFFFFFu;
}

}  // namespace

// m_FirstPin is left alone, so the first of two entries survives while the second is typed.
void JSelCharScene::ClearPin() {
    std::memset(m_Pin, 0, sizeof(m_Pin));
    m_nPinDigits = 0;
    UpdatePinMask();
}

void JSelCharScene::UpdatePinMask() {
    if (m_pPinMask == nullptr) return;
    std::string shown;
    for (int i = 0; i < m_nPinDigits; ++i) shown += StrDef(kTextPinMask);
    m_pPinMask->SetText(shown.c_str());
}

void JSelCharScene::ShowCharacterInfo() {
    const CharacterListEntry* entry = SelectedEntry();
    if (entry == nullptr) return;
    char text[64];
    char name[sizeof(entry->szName) + 1] = {};
    std::memcpy(name, entry->szName, sizeof(entry->szName));
    SetText(Find(kSelInfoName), name);
    const int cls = entry->sClass;
    // Class 12 reads text 59 + 2 + 3 = 64. A result outside the table shows an empty text.
    const int64_t class_text = 59 + static_cast<int64_t>(cls % 10) + 3 * static_cast<int64_t>(cls / 10);
    SetText(Find(kSelInfoClass),
            class_text >= 0 && class_text < kStrDefCount ? StrDef(static_cast<int>(class_text)) : "");
    // Levels are stored from zero, so 0 is shown as 1; a level out of range leaves the former
    // text.
    if (entry->sLevel >= 0 && entry->sLevel < MaxLevel) {
        std::snprintf(text, sizeof(text), "%d", entry->sLevel + 1);
        SetText(Find(kSelInfoLevel), text);
    }
    const int length = FormatInt64(text, sizeof(text) - 1, entry->llExperience);
    if (length > 0 && length < static_cast<int>(sizeof(text)) - 1) std::strcat(text, " ");
    SetText(Find(kSelInfoExperience), text);
    char digits[32];
    FormatInt64(digits, sizeof(digits), entry->llMoney);
    char money[48];
    FormatThousands(digits, money, sizeof(money));
    SetText(Find(kSelInfoMoney), money);
    for (int a = 0; a < kShownAttributes; ++a) {
        std::snprintf(text, sizeof(text), "%d", entry->sAttributes[a]);
        // The attribute controls lie two ids apart: attribute 2 is written to kSelInfoAttribute0 +
        // 4.
        SetText(Find(kSelInfoAttribute0 + 2 * a), text);
    }
    std::snprintf(text, sizeof(text), "%d, %d", HairStyleNumber(entry->sEquipment[1]),
                  HairColourNumber(entry->sEquipment[1]));
    SetText(Find(kSelHairStyleText), text);
    std::snprintf(text, sizeof(text), "%d", FaceNumber(entry->sEquipment[0], cls / 10));
    SetText(Find(kSelFaceText), text);
}

void JSelCharScene::SelectSlot(int nSlot) {
    const CharacterListEntry* entry = Entry(nSlot);
    if (entry == nullptr || entry->szName[0] == '\0') return;
    PlaySelectCamera(nSlot);
    SelectedCharacterSlot = nSlot;
    ShowCharacterInfo();
    Show(kSelCharacterPanel, true);
    Show(kSelDeselect, true);
    const int64_t now = platform::GetWallClockSeconds();
    // With the clock at 1000, a deletion time of 0 offers start and delete, 1500 offers only
    // cancel, and 900 or 1000 offers delete and cancel but no start.
    if (entry->nDeleteTime == 0) {
        Show(kSelDelete, true);
        Show(kSelCancelDelete, false);
        Show(kSelStart, true);
    } else if (entry->nDeleteTime > now) {
        Show(kSelCancelDelete, true);
        Show(kSelDelete, false);
        Show(kSelStart, false);
    } else {
        Show(kSelDelete, true);
        Show(kSelCancelDelete, true);
        Show(kSelStart, false);
    }
    // Must come after the choice above, because it takes back buttons that were just shown.
    if (PinLocked(*entry)) {
        for (int id : {kSelStart, kSelDelete, kSelCancelDelete}) Show(id, false);
    }
}

void JSelCharScene::Deselect() {
    PlaySelectCamera(-1);
    SelectedCharacterSlot = -1;
    for (int id : {kSelCharacterPanel, kSelDeselect, kSelDelete, kSelCancelDelete, kSelStart})
        Show(id, false);
    // EnterWorld refuses to act while the keypad is visible, so leaving it open would block the
    // next character.
    if (m_pPinPanel != nullptr) m_pPinPanel->Show(0);
}

// Sets the keypad's mode and opens what it needs: the choosing modes add a message box, the
// verifying and deleting modes a caption, and the locked mode gives a notice without opening the
// keypad.
void JSelCharScene::ShowResult(int nMode) {
    m_nPinMode = nMode;
    switch (nMode) {
        case kPinChoose:
        case kPinChangeNew:
            if (m_pMessageBox2 != nullptr) {
                m_pMessageBox2->ShowMessage(StrDef(kTextChoosePin), nMode, nullptr, 0, nullptr, 0, nullptr, 0,
                                            nullptr, 0);
                m_pMessageBox2->Show(1);
            }
            NoticeText(kTextChoosePin);
            if (m_pPinPanel != nullptr) m_pPinPanel->Show(1);
            break;
        case kPinVerifyMode:
        case kPinDelete:
        case kPinCancelDelete:
            NoticeText(kTextEnterPin);
            if (m_pPinCaption != nullptr) m_pPinCaption->SetText(StrDef(kTextEnterPin));
            if (m_pPinPanel != nullptr) m_pPinPanel->Show(1);
            break;
        case kPinLocked:
            NoticeText(g_nEdition == 6 ? kTextPinLockedEdition6 : kTextPinLocked);
            break;
        default:
            break;
    }
}

// Sends nothing itself. A protected character gets the keypad, another one a question whether to
// choose a PIN, and a keypad already open makes the call do nothing, so that typing is not
// restarted.
void JSelCharScene::EnterWorld() {
    if (m_pPinPanel != nullptr && m_pPinPanel->m_bVisible) return;
    const CharacterListEntry* entry = SelectedEntry();
    if (entry == nullptr) return;
    if (entry->bPinProtected) {
        ShufflePin();
        if (!PinLocked(*entry)) {
            ShowResult(kPinVerifyMode);
        } else {
            ShowResult(kPinLocked);
            for (int id : {kSelStart, kSelDelete, kSelCancelDelete}) Show(id, false);
        }
        return;
    }
    // The request copies m_Pin even when its flag is kPinNone, so an unprotected character has to
    // start from zeros.
    ClearPin();
    m_nPinMode = kPinChoose;
    if (m_pMessageBox != nullptr) {
        char name[sizeof(entry->szName) + 1] = {};
        std::memcpy(name, entry->szName, sizeof(entry->szName));
        char question[160];
        FormatTableText(question, sizeof(question), StrDef(kTextAskPin), name);
        m_pMessageBox->ShowMessage(question, kPurposeChoosePin, StrDef(kTextChoosePin), 0xFFFFFFFF, nullptr,
                                   0, nullptr, 0, nullptr, 0);
        m_pMessageBox->Show(1);
    }
}

// A character with experience is sent at once; one without sees the story first, and RunStory
// sends the request when it ends.
void JSelCharScene::ContinueEnterWorld() {
    const CharacterListEntry* entry = SelectedEntry();
    if (entry == nullptr) return;
    if (entry->llExperience > 0) {
        SendEnterWorldFlagged(entry->bPinProtected ? kPinVerify : kPinNone);
        return;
    }
    StartStory();
}

void JSelCharScene::StartStory() {
    m_dwStoryStart = Now();
    // Zero stands for no story, so a clock reading of zero is moved to 1.
    if (m_dwStoryStart == 0) m_dwStoryStart = 1;
    g_bStoryRunning = 1;
    if (g_pRenderDevice != nullptr)
        g_pRenderDevice->m_dwClearColor = g_pRenderDevice->m_dwFogColor = 0xFF000000;
    if (g_Options.Music != 0 && g_pFModManager != nullptr) g_pFModManager->PlayBGM(kStoryMusic, 0);
    // Takes every id between the two, so the story controls have to stay in one unbroken run.
    for (int id = kSelStoryCover; id <= kSelStoryBlack; ++id) Show(id, true);
}

void JSelCharScene::RunStory(DWORD dwNow) {
    if (m_dwStoryStart == 0) return;
    const DWORD t = dwNow - m_dwStoryStart;
    const float width = static_cast<float>(BackBufferWidth());
    const float height = static_cast<float>(BackBufferHeight());
    // The mask keeps only the opacity, so the cover stays black while it clears; at 1500 ms its
    // alpha is 127.
    if (auto* black = dynamic_cast<SPanel*>(Find(kSelStoryBlack)))
        black->SetColor(Alpha(1.0f - static_cast<float>(t) / kStoryFadeMs) & 0xFF000000u);
    if (auto* first = dynamic_cast<SPanel*>(Find(kSelStoryBand0)))
        first->SetColor(Alpha(static_cast<float>(t) / kStoryFadeMs));
    for (int b = 0; b < 3; ++b) {
        auto* band = dynamic_cast<SPanel*>(Find(kSelStoryBand0 + 1 + b));
        if (band == nullptr) continue;
        // Compared before subtracting, as unsigned times would wrap; at 11500 ms the first of
        // these bands is at 1500 / 3000 = 0.5.
        const float part =
            t < kStoryBandStart[b] ? 0 : static_cast<float>(t - kStoryBandStart[b]) / kStoryFadeMs;
        band->SetColor(Alpha(part));
    }
    if (m_pStoryList != nullptr) {
        // Shift of the text left of the middle: width 1024 in edition 0 gives 40 + 100 = 140 and x
        // = 372, width 800 in edition 5 gives 60 and x = 340.
        const float s = width / 1024.0f;
        float f = width < 1024 ? 60.0f : 0.0f;
        if (g_nEdition == 0 || g_nEdition == 2) {
            f += 40.0f * s;
            if (width <= 1024) f += 100.0f * s;
        }
        // The text climbs one font height every 400 ms: with height 768 and a font height of 16,
        // 8000 ms give 768 - 320 = 448.
        const float y = height - static_cast<float>(m_nStoryFontHeight) * static_cast<float>(t) / 400.0f;
        m_pStoryList->SetPosition(ToControlCoord(static_cast<int64_t>(width / 2 - f)),
                                  ToControlCoord(static_cast<int64_t>(y)));
    }
    if (t > kStoryLengthMs) {
        if (g_pFModManager != nullptr) g_pFModManager->StopBGM();
        // The start stamp stays set, so this is asked again on each later frame; the guard in
        // SendEnterWorldFlagged holds quick repeats back.
        SendEnterWorld();
    }
}

// Only a full entry has an effect; until then digits are just collected as characters. What
// happens next depends on m_nPinMode.
void JSelCharScene::OnPinDigit(int nDigit) {
    if (nDigit < 0 || nDigit > 9 || m_nPinDigits >= kPinLength) return;
    m_Pin[m_nPinDigits++] = static_cast<char>('0' + nDigit);
    UpdatePinMask();
    if (m_nPinDigits < kPinLength) return;

    const CharacterListEntry* entry = SelectedEntry();
    switch (m_nPinMode) {
        case kPinChoose:
        case kPinChangeNew:
            // A PIN equal to the code kept from the login is refused, and the mode stays so that
            // another can be typed.
            if (std::memcmp(m_Pin, LoginPinPrefix, kPinLength) == 0) {
                NoticeText(kTextPinLikeLogin);
                if (m_pMessageBox2 != nullptr) {
                    m_pMessageBox2->ShowMessage(StrDef(kTextPinLikeLogin), m_nPinMode, nullptr, 0, nullptr, 0,
                                                nullptr, 0, nullptr, 0);
                    m_pMessageBox2->Show(1);
                }
                ClearPin();
                break;
            }
            // Saved before ClearPin wipes m_Pin; both repeat modes compare against this copy.
            std::memcpy(m_FirstPin, m_Pin, sizeof(m_FirstPin));
            ClearPin();
            NoticeText(kTextRepeatPin);
            if (m_pPinPanel != nullptr) m_pPinPanel->Show(1);
            if (m_pPinCaption != nullptr) {
                m_pPinCaption->SetColor(kPinCaptionColour);
                m_pPinCaption->SetText(StrDef(kTextRepeatPin));
            }
            if (SControl* clear = Find(kSelPinClear)) clear->Enable(1);
            if (SControl* change = Find(kSelPinChange)) change->Enable(0);
            m_nPinMode = m_nPinMode == kPinChoose ? kPinRepeat : kPinChangeRepeat;
            break;
        case kPinRepeat:
            if (std::memcmp(m_Pin, m_FirstPin, kPinLength) != 0) {
                NoticeText(kTextPinMismatch);
                ClearPin();
                m_nPinMode = kPinChoose;
                break;
            }
            // m_Pin is kept here, since the request copies it, possibly only after the story has
            // run.
            if (m_pPinPanel != nullptr) m_pPinPanel->Show(0);
            ContinueEnterWorld();
            break;
        case kPinVerifyMode:
            // This road skips the guard in SendEnterWorldFlagged and has to stamp the request
            // itself; zero would read as no request.
            m_dwLastEnterRequest = Now() != 0 ? Now() : 1;
            SendEnterWorldRequest(kPinVerify, m_Pin, nullptr);
            if (m_pPinPanel != nullptr) m_pPinPanel->Show(0);
            break;
        case kPinDelete:
            if (entry != nullptr) {
                // A deletion already scheduled goes to SendDeleteCharacter, a first wish to
                // SendDeleteRequest with 0. Both use m_Pin, so it is cleared only afterwards.
                if (entry->nDeleteTime != 0)
                    SendDeleteCharacter(m_Pin);
                else
                    SendDeleteRequest(0, m_Pin);
            }
            ClearPin();
            if (m_pPinPanel != nullptr) m_pPinPanel->Show(0);
            Show(kSelDelete, false);
            break;
        case kPinCancelDelete:
            if (entry != nullptr && entry->nDeleteTime != 0) {
                SendDeleteRequest(1, m_Pin);
            } else {
                NoticeText(kTextNoDeletion);
            }
            if (m_pPinPanel != nullptr) m_pPinPanel->Show(0);
            break;
        case kPinChangeRepeat:
            // The new PIN stays in m_FirstPin while m_Pin is emptied for the current one, which is
            // asked last.
            if (std::memcmp(m_Pin, m_FirstPin, kPinLength) == 0) {
                ClearPin();
                if (m_pMessageBox2 != nullptr) {
                    m_pMessageBox2->ShowMessage(StrDef(kTextPinChanged), kPinChangeCurrent, nullptr, 0,
                                                nullptr, 0, nullptr, 0, nullptr, 0);
                    m_pMessageBox2->Show(1);
                }
                if (m_pPinPanel != nullptr) m_pPinPanel->Show(1);
                m_nPinMode = kPinChangeCurrent;
            } else {
                ClearPin();
                NoticeText(kTextPinMismatch);
                m_nPinMode = kPinChangeNew;
            }
            break;
        case kPinChangeCurrent:
            // The new PIN goes first and the current one second, matching the request's Pin and
            // CurrentPin fields.
            SendEnterWorldRequest(kPinChange, m_FirstPin, m_Pin);
            if (m_pPinPanel != nullptr) m_pPinPanel->Show(0);
            m_nPinMode = kPinChangeDone;
            break;
        default:
            break;
    }
}

void JSelCharScene::SendEnterWorld() {
    SendEnterWorldFlagged(SelectedEntry() != nullptr && SelectedEntry()->bPinProtected ? kPinVerify
                                                                                       : kPinNone);
}

void JSelCharScene::SendEnterWorldFlagged(int32_t nFlag) {
    const DWORD now = Now();
    if (m_dwLastEnterRequest != 0 && now - m_dwLastEnterRequest < kEnterWorldGuardMs) return;
    // Stamped first: building the world ahead draws a frame, whose story step asks again.
    m_dwLastEnterRequest = now != 0 ? now : 1;
    SendEnterWorldRequest(nFlag, m_Pin, nullptr);
}

void JSelCharScene::SendEnterWorldRequest(int32_t nFlag, const char* pPin, const char* pCurrentPin) {
    if (g_pObjectManager != nullptr && g_pObjectManager->m_pPreloadedScene == nullptr &&
        !g_pObjectManager->PreloadScene(kSceneField))
        return;
    MSG_EnterWorld request{};
    request.Header.Size = sizeof(request);
    request.Header.Type = kMsgEnterWorld;
    request.nSlot = SelectedCharacterSlot;
    request.nPinFlag = nFlag;
    if (pPin != nullptr) std::memcpy(request.Pin, pPin, kPinLength);
    if (pCurrentPin != nullptr) std::memcpy(request.CurrentPin, pCurrentPin, kPinLength);
    m_nRequestSlot = SelectedCharacterSlot;
    SendRecord(request);
}
