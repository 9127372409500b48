// The chat input: Enter turns its line into a chat line to the server, a name request, the time
// query, the frame-rate switch or nothing when a rule refuses it; the first character typed, Tab
// and the mode menu choose the chat mode; the filter buttons and the size buttons change the chat
// list. After a line the input keeps the mode's prefix for the next one.
#include "field/windows/chat_input.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/deploy_settings.h"
#include "base/edition.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/options.h"
#include "data/character_record.h"
#include "data/inventory.h"
#include "data/item_record.h"
#include "data/strdef_table.h"
#include "data/text_rules.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/chat_messages.h"
#include "field/messages/hotkey_party_messages.h"
#include "field/messages/motion_messages.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/seditable_text.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace {

// Indexed by chat mode. Modes 0, 7 and 8 have no prefix, and 9 and 10 share "&" because the
// edition decides which of them is the loud voice. ParseChatPrefix holds the reverse mapping, so a
// change here must be made there too.
constexpr char kModePrefixes[kChatModeCount] = {'\0', '/', '!', '@', '#', '$', '%', '\0', '\0', '&', '&'};
constexpr int kGuildMode = 5;
constexpr int kTerritoryMode = 6;
constexpr int kAreaMode = 4;
constexpr int kLoudModeName = 1918;
// Items that let the loud voice be used: kind 80, kind 81 in edition 3.
constexpr int kLoudItemKind = 80;
constexpr int kLoudItemKindEdition3 = 81;
constexpr int kEmoteWaveMotion = 65;
constexpr int kFishingRodSlot = 6;
constexpr int kFishingRodKind = 1019;
constexpr int kLowestAreaLevel = 9;
constexpr DWORD kFilterGuardMs = 200;
// The refusals.
constexpr int kNameTooLongText = 17;
constexpr int kOwnNameText = 1385;
constexpr int kNoLoudItemText = 1919;
constexpr int kRefusedText = 1011;
constexpr int kAreaLevelText = 1183;
constexpr int kAreaZoneText = 1502;
constexpr int kNoNationText = 749;
constexpr int kWhisperSelfText = 283;
// The deployment settings of the area mode's word filter; a setting that is absent filters nothing.
constexpr const char* kFilterSettings[] = {"ChatFilterWebPrefix", "ChatFilterDomainEnding",
                                           "ChatFilterSiteName"};

bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

template <typename... Values>
bool EditionIs(Values... editions) {
    return ((g_nEdition == editions) || ...);
}

// Null when the control is missing or is not an editable text. SetInput accepts that null; code
// that reads the text must test for it.
SEditableText* ChatInput(JFieldSceneAB& scene) {
    SControl* input = scene.m_pChatInput != nullptr ? scene.m_pChatInput : scene.ControlById(kChatInputId);
    return dynamic_cast<SEditableText*>(input);
}

void SetInput(SEditableText* pInput, const char* szText) {
    if (pInput != nullptr) pInput->SetText(szText);
}

// A control's caption: a button's or a text's.
const char* CaptionOf(SControl* pControl) {
    if (auto* button = dynamic_cast<SButton*>(pControl)) return button->GetSprite()->szCaption;
    if (auto* text = dynamic_cast<SText*>(pControl)) return text->GetText();
    return "";
}

void SetCaption(SControl* pControl, const char* szText) {
    if (auto* button = dynamic_cast<SButton*>(pControl))
        button->SetText(szText);
    else if (auto* text = dynamic_cast<SText*>(pControl))
        text->SetText(szText);
}

bool HasGuild(const JFieldSceneAB& scene) {
    return scene.m_nOwnGuildMemberIndex >= 0;
}

// Any non-zero flag counts. This looser test serves the mode menu and SetChatMode, while Tab and a
// typed "%" ask TerritoryFlagIsOne: a flag of 2 passes here and fails there.
bool HoldsTerritory(const JFieldSceneAB& scene) {
    return scene.m_nTerritoryFlags[0] != 0 || scene.m_nTerritoryFlags[1] != 0;
}

bool TerritoryFlagIsOne(const JFieldSceneAB& scene) {
    return scene.m_nTerritoryFlags[0] == 1 || scene.m_nTerritoryFlags[1] == 1;
}

int LoudItemKind() {
    return g_nEdition == 3 ? kLoudItemKindEdition3 : kLoudItemKind;
}

// The mode button names the mode: its menu entry's caption, or the loud voice's text.
void ShowModeName(JFieldSceneAB& scene, int nMode) {
    // Modes 0 to 6 take their name from the matching menu entry, so renaming an entry also renames
    // the button. The loud modes use a table text, and 7 and 8 show an empty name.
    const char* name = nMode == 9 || nMode == 10 ? StrDef(kLoudModeName)
                       : InRange(nMode, 0, 6)    ? CaptionOf(scene.ControlById(kChatModeEntryFirst + nMode))
                                                 : "";
    char caption[kEditTextLimit + 2];
    std::snprintf(caption, sizeof(caption), "%s ", name);
    SetCaption(scene.ControlById(kChatModeButton), caption);
}

// The input holds only the mode's prefix character.
void PutPrefix(SEditableText* pInput, int nMode) {
    // A mode without a prefix yields an empty string, so this also clears the input.
    const char prefix[2] = {ChatModePrefix(nMode), '\0'};
    SetInput(pInput, prefix);
}

// The text lowered in its ASCII letters; the second byte of a double-byte character stays.
void LowerAscii(char* szText) {
    for (int i = 0; szText[i] != '\0'; ++i) {
        // The second byte of a double-byte character can have the value of a capital letter;
        // changing it would turn the character into another one.
        if (IsCharBoundary(szText, i) && szText[i] >= 'A' && szText[i] <= 'Z')
            szText[i] = static_cast<char>(szText[i] - 'A' + 'a');
    }
}

// The area mode keeps web addresses out: a word of the filter settings or a "$" in the text.
bool HoldsFilteredWord(const char* szText) {
    // The test lowers a copy and the setting's word as well, so the match ignores ASCII case and
    // the caller's line keeps its spelling.
    char lowered[kChatInputLimit + 1];
    CopyField(lowered, sizeof(lowered), szText, kChatInputLimit);
    LowerAscii(lowered);
    if (std::strchr(lowered, '$') != nullptr) return true;
    for (const char* key : kFilterSettings) {
        std::string word = DeploySettings().GetText(key);
        // An absent setting must be skipped, because strstr finds an empty word in any text and
        // every line would be refused.
        if (word.empty()) continue;
        LowerAscii(word.data());
        if (std::strstr(lowered, word.c_str()) != nullptr) return true;
    }
    return false;
}

// The area mode's rules by edition; true when the line may go.
bool AreaModeAllows(JFieldSceneAB& scene, const char* szLine) {
    const CharacterRecord& record = scene.OwnRecord();
    // The limit is compared with the stored level plus one: a stored level of 8 passes the limit
    // of 9, and 7 is refused.
    const int level = record.sLevel + 1;
    if (g_nEdition == 4 && level < kLowestAreaLevel) {
        scene.ShowNoticeText(kAreaLevelText);
        return false;
    }
    const JHuman* own = scene.m_pMyHuman;
    // The closed zone is the square with x from 256 up to 512 and z from 0 up to 256, upper edges
    // excluded. Without an own figure the test is skipped.
    if (EditionIs(0, 2, 3) && own != nullptr && own->m_fX >= 256 && own->m_fX < 512 && own->m_fZ >= 0 &&
        own->m_fZ < 256) {
        scene.ShowNoticeText(kAreaZoneText);
        return false;
    }
    // Editions outside this list are finished here: edition 4 has had its level test and edition 2
    // its zone test. Editions 0 and 3 go through the zone test and the rules below.
    if (!EditionIs(0, 3, 7, 9, 10, 11)) return true;
    if (level < kLowestAreaLevel) {
        scene.ShowNoticeText(kAreaLevelText);
        return false;
    }
    if (record.cNation == 0) {
        scene.ShowNoticeText(kNoNationText);
        return false;
    }
    // A filtered word refuses the line without a notice, unlike the other rules here.
    return !HoldsFilteredWord(szLine);
}

bool FishingRodWorn(const CharacterRecord& record) {
    const ItemRecord* item = game_tables::FindItem(record.Equip[kFishingRodSlot].wItemId);
    return item != nullptr && item->sKind == kFishingRodKind;
}

}  // namespace

char ChatModePrefix(int nMode) {
    return InRange(nMode, 0, kChatModeCount - 1) ? kModePrefixes[nMode] : '\0';
}

// The loud voice is mode 10 in edition 3 and mode 9 elsewhere; Tab and the "&" prefix both take
// the number from here.
int LoudChatMode() {
    return g_nEdition == 3 ? 10 : 9;
}

// The output needs nLimit plus one bytes for the terminator.
void CopyChatText(char* szOut, const char* szText, int nLimit) {
    // The cut is judged on the whole text: the copy alone cannot tell a lead byte at its end.
    size_t length = strnlen(szText, static_cast<size_t>(nLimit) + 1);
    // The length was measured one byte past the limit to tell a text that just fits from one that
    // is cut. With a limit of 5 and a longer text, a cut falling inside a double-byte character
    // keeps 4 bytes, so no half character is left at the end.
    if (length > static_cast<size_t>(nLimit)) {
        length = static_cast<size_t>(nLimit);
        if (nLimit > 0 && !IsCharBoundary(szText, nLimit)) --length;
    }
    std::memcpy(szOut, szText, length);
    szOut[length] = '\0';
}

int JFieldSceneB::SendChat(const char* szText) {
    SEditableText* input = ChatInput(*this);
    if (input == nullptr || m_pMyHuman == nullptr) return 1;
    if (g_bObserverMode != 0 && g_bObserverMode != 3) {
        SetInput(input, "");
        CloseWindow8196();
        return 1;
    }
    char line[kChatInputLimit + 1];
    CopyChatText(line, szText != nullptr ? szText : input->GetText(), kChatInputLimit);
    if (line[0] == '\0' || (line[1] == '\0' && std::strchr(kChatPrefixCharacters, line[0]) != nullptr)) {
        CloseWindow8196();
        return 1;
    }
    if (m_cEventMode1099 == 0) return 1;

    char own[kChatNameSize + 1];
    CopyField(own, sizeof(own), OwnRecord().szName, sizeof(OwnRecord().szName));
    // A name request: "+" and the name.
    if (line[0] == '+') {
        const char* name = line + 1;
        if (std::strlen(name) > static_cast<size_t>(kNameRequestLimit)) {
            ShowNoticeText(kNameTooLongText);
            CloseWindow8196();
            return 1;
        }
        SetInput(input, "");
        if (std::strcmp(name, own) == 0) {
            ShowNoticeText(kOwnNameText);
        } else {
            // By name: the id stays 0.
            MSG_PartyInvite request{};
            static_assert(sizeof(request.szLabel) > kNameRequestLimit);
            std::memcpy(request.szLabel, name, std::strlen(name));
            SendTypedRecord(request, kMsgPartyInvite);
        }
        CloseWindow8196();
        return 1;
    }
    if (std::strcmp(line, "`time") == 0) {
        MSG_TimeQuery query{};
        query.nValue = 1;
        SendTypedRecord(query, kMsgTimeQuery);
        SetInput(input, "");
        CloseWindow8196();
        return 1;
    }
    if (std::strcmp(line, "/fps") == 0) g_bShowFrameRate = g_bShowFrameRate != 0 ? 0 : 1;

    const int mode = m_nChatMode;
    if ((mode == 10 && BASE_CountInvenItemsOfKind(&OwnRecord(), kLoudItemKindEdition3) < 1) ||
        (mode == 9 && BASE_CountInvenItemsOfKind(&OwnRecord(), kLoudItemKind) < 1)) {
        ShowNoticeText(kNoLoudItemText);
        return 1;
    }
    const bool battleRoom = InRange(m_cEventMode1099, 0, 4) || InRange(m_cEventMode10AA, 0, 2);
    const bool restricted = mode == 1 || InRange(mode, 3, 6) || mode == 9 || mode == 10;
    if ((battleRoom && restricted) ||
        ((InRange(m_cEventMode1094, 0, 5) || InRange(m_cEventMode1094, 7, 9)) && mode == kAreaMode)) {
        ShowNoticeText(kRefusedText);
        return 1;
    }
    if (mode == kAreaMode && !AreaModeAllows(*this, line)) return 1;

    MSG_ChatMessage msg{};
    msg.byMode = static_cast<uint8_t>(InRange(mode, 0, kChatModeCount - 1) ? mode : 0);
    msg.dwColor = ChatModeColour(msg.byMode);
    const char* text = line;
    if (mode == kChatModeWhisper) {
        // "/" the addressee, a blank, the text; the addressee fills the name field, ending at the
        // blank when it is shorter.
        const char* blank = std::strchr(line + 1, ' ');
        if (blank == nullptr) return 1;
        const size_t length = static_cast<size_t>(blank - (line + 1));
        std::memcpy(msg.szName, line + 1, length < sizeof(msg.szName) ? length : sizeof(msg.szName));
        if (std::strncmp(msg.szName, own, sizeof(msg.szName)) == 0) {
            ShowNoticeText(kWhisperSelfText);
            SetInput(input, "/");
            return 1;
        }
        text = blank + 1;
    } else {
        std::memcpy(msg.szName, own, std::strlen(own));
        if (mode >= 2) text = line + 1;
    }
    char said[kChatTextSize];
    CopyChatText(said, text, kChatTextSize - 1);
    ReplaceCurseWords(said, sizeof(said));
    if (said[0] != '\0') {
        std::memcpy(msg.szText, said, std::strlen(said));
        SendTypedRecord(msg, kMsgChatMessage);
        m_pMyHuman->SetChatBalloon(said);
        const int motion = FindChatEmote(said);
        if (motion > 0 && m_pMyHuman->m_nMotion <= 2 && CheckSkillBlockedByState(0) != 0 &&
            !FishingRodWorn(OwnRecord())) {
            m_pMyHuman->SetMotion(motion);
            // The wave emote plays the motion's variant 1.
            MSG_Motion emote{};
            emote.nMotion = motion;
            emote.nVariant = motion == kEmoteWaveMotion ? 1 : 0;
            SendTypedRecord(emote, kMsgMotion);
        }
    }
    BuildChatPrefix(line, g_Options.ChatType == 0 ? 1 : 0);
    return 1;
}

// After "/Bob hello" in whisper mode the input holds "/Bob " and is ready for the next text; after
// "!hi" in mode 2 it holds "!". Mode 0 leaves it empty.
int JFieldSceneAB::BuildChatPrefix(const char* szText, int bClose) {
    SEditableText* input = ChatInput(*this);
    const char* text = szText != nullptr ? szText : "";
    char prefix[kChatNameSize + 4] = {};
    if (m_nChatMode == kChatModeWhisper) {
        // The addressee stays for the next line.
        char name[kChatNameSize + 1];
        // Skips the slash, but an empty text is not stepped over, as that would read past its
        // terminator.
        CopyField(name, sizeof(name), text[0] != '\0' ? text + 1 : text, kChatNameSize);
        if (char* blank = std::strchr(name, ' ')) *blank = '\0';
        std::snprintf(prefix, sizeof(prefix), "/%s ", name);
    } else if (m_nChatMode != 0 && text[0] != '\0') {
        prefix[0] = text[0];
    }
    SetInput(input, prefix);
    if (bClose == 1) CloseWindow8196();
    return 1;
}

int JFieldSceneB::ParseChatPrefix() {
    SEditableText* input = ChatInput(*this);
    const char first = input != nullptr ? input->GetText()[0] : '\0';
    int mode = 0;
    switch (first) {
        case '!':
            mode = 2;
            break;
        case '#':
            mode = 4;
            break;
        case '$':
            mode = HasGuild(*this) ? kGuildMode : 0;
            break;
        case '%':
            mode = TerritoryFlagIsOne(*this) ? kTerritoryMode : 0;
            break;
        case '&':
            mode = LoudChatMode();
            break;
        case '/':
            mode = 1;
            break;
        case '@':
            mode = 3;
            break;
        default:
            break;
    }
    m_nChatMode = mode;
    ShowModeName(*this, mode);
    return 1;
}

int JFieldSceneB::OnChatChannelKey() {
    SEditableText* input = ChatInput(*this);
    if (input == nullptr || m_pChatInputBar == nullptr || m_pChatInputBar->m_bVisible == 0 ||
        m_pControlContainer == nullptr || m_pControlContainer->m_pFocus != input)
        return 0;
    SetInput(input, "");
    const int loud = LoudChatMode();
    int mode = (m_nChatMode + 1) % (g_nEdition == 3 ? 11 : 10);
    if (mode < 0) mode = 0;
    if (mode == 7 || mode == 8)
        mode = loud;
    else if ((mode == 9 || mode == 10) && mode != loud)
        mode = 0;
    if (mode == kGuildMode && !HasGuild(*this)) mode = kTerritoryMode;
    if (mode == kTerritoryMode && !TerritoryFlagIsOne(*this)) mode = loud;
    m_nChatMode = mode;
    PutPrefix(input, mode);
    ShowModeName(*this, mode);
    return 1;
}

int JFieldSceneB::OpenChatModeMenu() {
    SControl* menu = ControlById(kChatModeMenu);
    if (menu != nullptr) menu->Show(1);
    if (SControl* entry = ControlById(kChatModeEntryFirst + kGuildMode))
        entry->Enable(HasGuild(*this) ? 1 : 0);
    if (SControl* entry = ControlById(kChatModeEntryFirst + kTerritoryMode))
        entry->Enable(HoldsTerritory(*this) ? 1 : 0);
    if (SControl* entry = ControlById(kChatLoudModeEntry))
        entry->Enable(BASE_CountInvenItemsOfKind(&OwnRecord(), LoudItemKind()) > 0 ? 1 : 0);
    return 1;
}

int JFieldSceneAB::SetChatMode(int nMode) {
    // The menu closes even when the mode is then refused; a refusal leaves the mode and the input
    // as they were.
    if (SControl* menu = ControlById(kChatModeMenu)) menu->Show(0);
    if (!InRange(nMode, 0, kChatModeCount - 1) || (nMode == kGuildMode && !HasGuild(*this)) ||
        (nMode == kTerritoryMode && !HoldsTerritory(*this)))
        return 1;
    m_nChatMode = nMode;
    ShowModeName(*this, nMode);
    // Replaces whatever was typed with the new mode's prefix.
    PutPrefix(ChatInput(*this), nMode);
    return 1;
}

int JFieldSceneB::ToggleChatFilter(int nFilter) {
    const DWORD now = GameTime();
    if (!InRange(nFilter, 0, kChatFilterCount - 1)) return 1;
    if (m_dwChatFilterTime != 0 && now - m_dwChatFilterTime < kFilterGuardMs) return 1;
    if (auto* button = dynamic_cast<SButton*>(ControlById(kChatFilterFirst + nFilter))) {
        button->SetSelected(button->m_bSelected != 0 ? 0 : 1);
        SetTabButtonLook(button, button->m_bSelected);
    }
    uint32_t mask = 0;
    for (int i = 0; i < kChatFilterCount; ++i) {
        const auto* button = dynamic_cast<SButton*>(ControlById(kChatFilterFirst + i));
        if (button != nullptr && button->m_bSelected != 0) mask |= 1u << i;
    }
    m_dwChatFilterMask = mask;
    MSG_ChatFilters filters{};
    filters.dwMask = mask;
    SendTypedRecord(filters, kMsgChatFilters);
    m_dwChatFilterTime = now;
    return 1;
}

int JFieldSceneB::StepChatLines(int nControlId) {
    if (nControlId == kChatListTaller && m_nChatListStep < kChatListSteps) ++m_nChatListStep;
    if (nControlId == kChatListLower && m_nChatListStep > 0) --m_nChatListStep;
    SetChatListSize(m_nChatListStep);
    return 1;
}
