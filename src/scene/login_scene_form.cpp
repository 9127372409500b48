// The login scene's form: signing in by hand, the remembered account, the domains, the keypad and
// the reactions to the controls and the message boxes.
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/app_state.h"
#include "base/cpsock.h"
#include "base/edition.h"
#include "base/log.h"
#include "base/login_state.h"
#include "data/strdef_table.h"
#include "data/text_rules.h"
#include "data/text_tables.h"
#include "data/web_requests.h"
#include "platform/fs/file_replace.h"
#include "platform/fs/path_resolver.h"
#include "platform/system/system.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "scene/login_messages.h"
#include "scene/login_saved_account.h"
#include "scene/login_scene.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/seditable_text.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace {

constexpr int kTextShownMs = 3000;
constexpr int kTextSigningIn = 10;
constexpr int kTextFormHidden = 2048;
constexpr int kTextAccountShort = 2021;
constexpr int kTextNoPassword = 710;
constexpr int kTextBadCharacter = 3;
constexpr int kTextExitQuestion = 14;
constexpr int kTextWebPage = 28;
constexpr int kTextKeypadMask = 859;
constexpr int kMaxAccountLength = 32;
constexpr int kKeypadLength = 6;
constexpr int kMessageBoxId = 1;
constexpr int kMessageBox2Id = 5;
// List controls report the clicked row as their event code, so the list's m_nButtonState is
// compared with these two values to tell which gesture produced the event.
constexpr int kListLeftRelease = 2;
constexpr int kListDoubleClick = 5;
constexpr int kShufflePasses = 5;
constexpr int kRememberedServers = 7;

// Editions other than 7, 9 and 11 accept every byte here, so in those SignIn can't refuse an
// account for its characters. The argument must be a non-negative byte value, which SignIn ensures
// with its cast.
bool AccountCharacterAllowed(int c) {
    switch (g_nEdition) {
        case 7:
            return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-' || c == '[' || c == ']' || c == '_';
        case 9:
            return IsAsciiLetter(c) || IsAsciiDigit(c);
        case 11:
            return IsAllowedSymbol(c) != 0;
        default:
            return true;
    }
}

// In these editions the sixth digit itself closes the keypad, in OnKeypadDigit. In the others the
// keypad stays open after six digits until OnKeypadOk accepts them.
bool KeypadEndsSignIn() {
    return g_nEdition == 7 || g_nEdition == 9 || g_nEdition == 10 || g_nEdition == 11;
}

}  // namespace

// Checks the form step by step and then marks a sign-in as pending by setting m_dwSignInTime;
// nothing is sent from here. SendAccount builds the message later from the same text boxes, so
// their contents must stay in place until then. A check that fails returns before the time is set
// and before the button is disabled, so the player can correct the form and try again.
void JLoginScene::SignIn() {
    if (m_pForm == nullptr || !m_pForm->m_bVisible) {
        Notice(kTextFormHidden, kTextShownMs);
        return;
    }
    const char* account = TypedAccountId();
    const int length = static_cast<int>(std::strlen(account));
    // An account over 32 characters is refused without a notice.
    if (length > kMaxAccountLength) return;
    // Edition 7 refuses a short account silently and lets domain row 1 pass with a single
    // character. With three characters, row 0 returns here and row 1 goes on. A layout without a
    // domain list gives row -1 and so needs four.
    if (g_nEdition == 7) {
        if (length < (DomainRow() == 1 ? 1 : 4)) return;
    } else if (length < (g_nEdition == 11 ? 2 : 4)) {
        Notice(kTextAccountShort, kTextShownMs);
        return;
    }
    if (m_pPassword == nullptr || m_pPassword->GetText()[0] == '\0') {
        Notice(kTextNoPassword, kTextShownMs);
        return;
    }
    // The cast keeps bytes above 127 from reaching the character tests as negative numbers.
    for (int i = 0; i < length; ++i) {
        if (!AccountCharacterAllowed(static_cast<unsigned char>(account[i]))) {
            Notice(kTextBadCharacter, kTextShownMs);
            return;
        }
    }
    // Enter in the password box gets here even while the sign-in button is disabled, so this flag
    // is what stops a second sign-in while the first one still awaits its answer.
    if (m_bAccountSent) return;
    m_dwSignInTime = Now();
    Notice(kTextSigningIn, kTextShownMs);
    // The button comes back through the login server's answer, a failed connection or a form that
    // can't be sent; a new way of ending the sign-in has to enable it too.
    EnableSignIn(false);
    WriteOrDeleteSavedAccount();
}

// Runs whenever a sign-in is accepted by the form or the keypad. A remember box that is clear or
// absent from the layout removes the file, so an account saved earlier doesn't outlive the
// player's choice.
void JLoginScene::WriteOrDeleteSavedAccount() {
    if (m_pRemember != nullptr && m_pRemember->m_bSelected)
        SaveAccount();
    else
        platform::fs::RemoveFile(kSavedAccountFile);
}

void JLoginScene::SaveAccount() {
    const std::string text =
        FormatSavedAccount(TypedAccountId(), m_pDomainList != nullptr ? DomainRow() : -1);
    if (!platform::fs::WriteFileReplacing(
            kSavedAccountFile, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())))
        WriteLog("%s could not be written; the account kept there is unchanged\r\n", kSavedAccountFile);
}

// Restores the domain first and the account second, each on its own terms: a file with a valid
// domain row but an empty account still selects the domain.
void JLoginScene::LoadSavedAccount() {
    std::vector<uint8_t> bytes;
    if (!platform::fs::ReadFile(kSavedAccountFile, bytes, kSavedAccountFileLimit)) return;
    const SavedAccount saved = ParseSavedAccount(bytes);
    // The row indexes g_szUserGroup, so values other than 0 and 1 are ignored. g_nUserGroup is set
    // along with the list because DomainRow reads the global, not the list's selection.
    if (m_pDomainList != nullptr && (saved.nDomainRow == 0 || saved.nDomainRow == 1)) {
        m_pDomainList->SetSelection(saved.nDomainRow);
        g_nUserGroup = saved.nDomainRow;
        if (m_pDomainChosen != nullptr) m_pDomainChosen->SetText(g_szUserGroup[saved.nDomainRow][2]);
    }
    if (saved.szAccount[0] == '\0' || m_pRemember == nullptr) return;
    // The box has to be ticked again here: left clear, the next sign-in would delete the file
    // through WriteOrDeleteSavedAccount.
    m_pRemember->SetSelected(1);
    if (m_pAccount != nullptr) m_pAccount->SetText(saved.szAccount);
    // With the account filled in, the password is what is left to type.
    if (m_pPassword != nullptr && m_pControlContainer != nullptr) m_pControlContainer->SetFocus(m_pPassword);
}

// The file holds one signed byte for each server, a group number counted from 0, with negative
// values meaning none. Servers past the end of a short file, or all of them when it can't be read,
// keep their present value, which starts as -1.
void JLoginScene::LoadRememberedGroups() {
    std::vector<uint8_t> bytes;
    if (!platform::fs::ReadFile(kRememberedGroupsFile, bytes, kRememberedServers)) return;
    for (size_t i = 0; i < bytes.size() && i < kRememberedServers; ++i)
        m_cRememberedGroup[i] = static_cast<int8_t>(bytes[i]);
}

// Starts the code entry over and moves the digit buttons about. Buttons change place but not
// identity: button i still stands for digit i, so the id arithmetic in OnControlEvent holds after
// any shuffle.
void JLoginScene::ShuffleKeypad() {
    // The code is cleared before the keypad is checked, so a layout without a keypad sends an
    // empty code too.
    std::memset(m_KeypadCode, 0, sizeof(m_KeypadCode));
    m_nKeypadDigits = 0;
    if (m_pKeypad == nullptr) return;
    int slot[10];
    for (int i = 0; i < 10; ++i) slot[i] = i;
    // Swapping keeps slot a permutation of 0 to 9, so no two buttons share a place. With slot[3]
    // equal to 7, the button for digit 3 moves to the home position of button 7.
    for (int pass = 0; pass < kShufflePasses; ++pass) {
        for (int p = 0; p < 10; ++p) std::swap(slot[p], slot[platform::Rand() % 10]);
    }
    for (int i = 0; i < 10; ++i) {
        if (m_pKeypadDigits[i] != nullptr)
            m_pKeypadDigits[i]->SetPosition(m_KeypadHome[slot[i]][0], m_KeypadHome[slot[i]][1]);
    }
    char previous[2] = {0, 0};
    int drawn = 0;
    for (int n = 0; n < 3; ++n) {
        if (m_pKeypadCodes[n] == nullptr) continue;
        char letter = static_cast<char>('A' + platform::Rand() % 8);
        char digit = static_cast<char>('0' + platform::Rand() % 10);
        // A letter or digit equal to the one in the code drawn just before is shifted by n, which
        // is 1 or 2 here, so neighbouring codes differ in both places. A second H at n = 2 becomes
        // (7 + 2) % 8 = 1, B; a second 9 at n = 1 becomes 10 % 8 = 2. The first and third codes
        // aren't compared.
        if (drawn > 0) {
            if (letter == previous[0]) letter = static_cast<char>('A' + (letter - 'A' + n) % 8);
            if (digit == previous[1]) digit = static_cast<char>('0' + (digit - '0' + n) % 8);
        }
        const char code[3] = {letter, digit, '\0'};
        m_pKeypadCodes[n]->SetText(code);
        previous[0] = letter;
        previous[1] = digit;
        ++drawn;
    }
    UpdateKeypadDisplay();
}

// Repeats the mask text once for each digit entered, so the display gives away the count but not
// the digits. Call it after every change of m_nKeypadDigits.
void JLoginScene::UpdateKeypadDisplay() {
    if (m_pKeypadMask == nullptr) return;
    std::string shown;
    for (int i = 0; i < m_nKeypadDigits; ++i) shown += StrDef(kTextKeypadMask);
    m_pKeypadMask->SetText(shown.c_str());
}

// Digits after the sixth are ignored, so the 12-byte code buffer keeps zeros behind the digits and
// can be read as terminated text.
void JLoginScene::OnKeypadDigit(int nDigit) {
    if (m_nKeypadDigits >= kKeypadLength || nDigit < 0 || nDigit > 9) return;
    m_KeypadCode[m_nKeypadDigits++] = static_cast<char>('0' + nDigit);
    UpdateKeypadDisplay();
    // Here the keypad leads on to the server list instead of a pending sign-in: m_dwSignInTime is
    // left alone. FillServerList also hides the group and channel panels, leaving the server panel
    // as the next choice.
    if (m_nKeypadDigits == kKeypadLength && KeypadEndsSignIn()) {
        ShowControl(m_pKeypad, false);
        FillServerList();
        ShowControl(m_pForm, false);
        ShowControl(m_pServerPanel, true);
        WriteOrDeleteSavedAccount();
    }
}

// Fewer than six digits leave the keypad open and do nothing. A full code marks the sign-in as
// pending in the same way as SignIn.
void JLoginScene::OnKeypadOk() {
    if (m_nKeypadDigits != kKeypadLength) return;
    ShowControl(m_pKeypad, false);
    m_dwSignInTime = Now();
    Notice(kTextSigningIn, kTextShownMs);
    EnableSignIn(false);
    WriteOrDeleteSavedAccount();
}

// Opening disables the three buttons and closing enables them again, so the panel should be opened
// and closed through this method to keep both in step.
void JLoginScene::ToggleDomainPanel(bool bOpen) {
    ShowControl(m_pDomainPanel, bOpen);
    for (SButton* button : {m_pWebPage, m_pSignIn, m_pBack}) {
        if (button != nullptr) button->Enable(bOpen ? 0 : 1);
    }
}

void JLoginScene::ChooseDomain(int nRow) {
    if (m_pDomainList == nullptr || (nRow != 0 && nRow != 1)) return;
    if (m_pDomainList->m_nButtonState != kListLeftRelease) return;
    g_nUserGroup = nRow;
    if (m_pDomainChosen != nullptr) m_pDomainChosen->SetText(g_szUserGroup[nRow][2]);
    ToggleDomainPanel(false);
}

// The box remembers which question it asked, and that purpose decides what the answer means. A
// purpose not handled here is ignored.
void JLoginScene::OnMessageBoxAnswer(int nAnswer) {
    if (m_pMessageBox == nullptr) return;
    const int purpose = m_pMessageBox->GetPurpose();
    if (purpose == kPurposeExit) {
        // The close request is queued, so the window isn't torn down while this handler is still
        // running.
        if (nAnswer == kAnswerYes) platform::PostMessage(g_hWnd, WM_CLOSE, 0, 0);
        return;
    }
    if (purpose == kPurposeOtherSession) {
        const bool connected = ConnectSecondConnection() != 0;
        if (nAnswer == kAnswerYes) {
            // The flag isn't part of the account message: it waits for the next SendGameLogin,
            // which puts it in the game login and then clears it.
            m_sForce = 1;
            // SendAccount reads the typed account and password, so it has to run before the form
            // is reset.
            if (connected) SendAccount();
            ResetForm();
        } else {
            CloseGameConnection();
            ResetForm();
            m_sForce = 2;
        }
        return;
    }
    if (purpose == kPurposeQueue) {
        if (g_pLoginSock == nullptr) return;
        // An open login connection is reused; a socket of 0 means it must be connected first. The
        // session id below is the one the sign-in reply left in LoginSessionId.
        if (g_pLoginSock->m_Sock == 0 && ConnectSecondConnection() == 0) return;
        MSG_LoginQueue queue = {};
        queue.Header.Size = sizeof(queue);
        queue.Header.Type = kMsgLoginQueue;
        queue.nSessionId = LoginSessionId;
        g_pLoginSock->AddAndSend(reinterpret_cast<char*>(&queue), sizeof(queue));
    }
}

// What nEventCode means depends on the control: the answer for a message box, the row for a list,
// the kind of click for a button, the key for a text box. The result is 1 for a known control even
// when the event is ignored, and 0 for an unknown one.
int JLoginScene::OnControlEvent(int nControlId, int nEventCode) {
    const bool keypad_shown = m_pKeypad != nullptr && m_pKeypad->m_bVisible;
    // The ten digit ids are consecutive, so the digit is the distance from the first: id 99 is
    // digit 3. Events are swallowed while the keypad is hidden, leaving the code unchanged.
    if (nControlId >= kLoginKeypadDigit0 && nControlId < kLoginKeypadDigit0 + 10) {
        if (keypad_shown && nEventCode == kButtonLeftClick) OnKeypadDigit(nControlId - kLoginKeypadDigit0);
        return 1;
    }
    switch (nControlId) {
        case kMessageBoxId:
            OnMessageBoxAnswer(nEventCode);
            break;
        case kMessageBox2Id:
            ResetForm();
            m_dwChannelListTime = 0;
            break;
        case 45:
        case 48:
            ResetForm();
            m_dwChannelListTime = 0;
            WebNotifyAccount();
            break;
        case kLoginAccount:
            if ((nEventCode == kEditEnter || nEventCode == kEditTab) && m_pPassword != nullptr &&
                m_pControlContainer != nullptr)
                m_pControlContainer->SetFocus(m_pPassword);
            break;
        case kLoginPassword:
            if (nEventCode == kEditTab && m_pAccount != nullptr && m_pControlContainer != nullptr)
                m_pControlContainer->SetFocus(m_pAccount);
            else if (nEventCode == kEditEnter)
                SignIn();
            break;
        case kLoginSignIn:
            if (nEventCode == kButtonLeftClick) SignIn();
            break;
        case kLoginExit:
            if (nEventCode == kButtonLeftClick) Ask(kTextExitQuestion, kPurposeExit);
            break;
        case kLoginWebPage:
            if (nEventCode == kButtonLeftClick) platform::OpenUrl(StrDef(kTextWebPage));
            break;
        case kLoginRemember:
        case kLoginEditionCheck:
            if (nEventCode == kButtonLeftClick) {
                // Flips the box alone; the saved account file isn't touched until the next sign-in
                // reads the remember box.
                if (auto* box = dynamic_cast<SButton*>(Find(nControlId)))
                    box->SetSelected(box->m_bSelected ? 0 : 1);
            }
            break;
        case kLoginBack:
            if (nEventCode != kButtonLeftClick) break;
            ShowControl(m_pServerPanel, true);
            ShowControl(m_pForm, false);
            // Leaving the form drops the typed password, so it doesn't wait in a hidden box.
            ClearPassword();
            break;
        case kLoginReplay:
            if (nEventCode != kButtonLeftClick) break;
            m_bFormShown = 0;
            ShowControl(m_pReplay, false);
            m_bBackdropReady = 0;
            StartCameraAction(Now());
            break;
        case kLoginServerList:
            if (m_pServerList != nullptr && m_pServerList->m_nButtonState == kListLeftRelease)
                ChooseServer(nEventCode);
            break;
        case kLoginGroupList:
            if (m_pGroupList != nullptr && m_pGroupList->m_nButtonState == kListDoubleClick) ChooseGroup();
            break;
        case kLoginGroupButton:
            if (nEventCode == kButtonLeftClick) ChooseGroup();
            break;
        case kLoginChannelList:
            if (m_pChannelList != nullptr && m_pChannelList->m_nButtonState == kListDoubleClick)
                ChooseChannel(nEventCode);
            break;
        case kLoginChannelButton:
            // ChooseChannel itself refuses a negative selection, so having no row chosen does
            // nothing.
            if (nEventCode == kButtonLeftClick && m_pChannelList != nullptr &&
                m_pChannelList->m_nSelection <= 2)
                ChooseChannel(m_pChannelList->m_nSelection);
            break;
        case kLoginDomainToggle:
            if (nEventCode == kButtonLeftClick)
                ToggleDomainPanel(m_pDomainPanel != nullptr && !m_pDomainPanel->m_bVisible);
            break;
        case kLoginDomainList:
            ChooseDomain(nEventCode);
            break;
        case kLoginKeypadBack:
            if (keypad_shown && m_nKeypadDigits > 0) {
                // The count goes down first, then that place is cleared: with three digits
                // entered, index 2 becomes zero and two digits remain.
                m_KeypadCode[--m_nKeypadDigits] = '\0';
                UpdateKeypadDisplay();
            }
            break;
        case kLoginKeypadShuffle:
            if (keypad_shown) ShuffleKeypad();
            break;
        case kLoginKeypadOk:
            if (keypad_shown) OnKeypadOk();
            break;
        case kLoginKeypadClose:
            if (!keypad_shown) break;
            ShowControl(m_pKeypad, false);
            ResetForm();
            break;
        default:
            return 0;
    }
    return 1;
}
