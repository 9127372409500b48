// Chat lines from the server: whether a line is shown at all (the scene's events, the mode's
// colour, the block list), its head by the chat mode, the garbling of a foreign nation's text and
// the speech balloon over the speaker, the renamed speakers of the event sides, and the wrapped
// rows of the chat list of its mode. The item line of 0x3C6F is a chat line of its own kind.
#include "field/messages/chat_messages.h"

#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/login_state.h"
#include "base/options.h"
#include "data/character_record.h"
#include "data/item_values.h"
#include "data/object_manager_state.h"
#include "data/skill_record.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_rules.h"
#include "field/core/field_scene.h"
#include "field/messages/message_reading.h"
#include "field/ui/tooltip_text_builders.h"
#include "render/text_measure.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/slist_box.h"
#include "ui/smessage_panel.h"
#include "ui/text_rows.h"
#include "world/jhuman.h"

namespace {

constexpr uint32_t kModeColours[kChatModeCount] = {0xFFFFFFFF, 0xFFFF99FF, 0xFFBBCCFF, 0xFF99FF99,
                                                   0xFFFFA257, 0xFFFFAA99, 0xFFE75D4F, 0xFFFFF953,
                                                   0xFFFFFFFF, 0xFFF13F3F, 0xFFF13F3F};
constexpr int kModePrefixTexts[kChatModeCount] = {1400, 1401, 1402, 1403, 1404, 1405, 0, 1407, 1408, 0, 0};
// Mode 6 is the nation's voice: its sub-kind picks a caption, and its own colours.
constexpr int kNationMode = 6;
constexpr int kNationCaptionTexts[] = {1544, 1545, 1546, 1547};
constexpr int kNationCaptionCount = 4;
constexpr uint32_t kNationColour = 0xFFE75D4F;
constexpr uint32_t kNationGroupColour = 0xFFCF91FF;
constexpr uint32_t kDefaultPrefixColour = 0xFFFFFF99;
// Modes whose colour is not checked, and modes that are never garbled.
constexpr int kFreeColourModes[] = {6, 7, 8};
constexpr int kUngarbledModes[] = {2, 8};
constexpr int kSayMode = 0;
constexpr int kChatStateMode = 4;
constexpr int kLoudModes[] = {9, 10};

constexpr char kGarbleLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789?";
static_assert(sizeof(kGarbleLetters) == 64);

constexpr int kSpecialServer = 16;
constexpr int kOpenServerGroup = 6;
// Zone (15, 15) of the map, in world units.
constexpr float kOpenZoneFirst = 15 * 256.0f;
constexpr float kOpenZoneEnd = 16 * 256.0f;
// A buff of a skill holding this ability lets the own character read every nation.
constexpr int kReadAllNationsAbility = 454;
constexpr int kReadAllNationsFields = 3;
// The edition switch that lets event A's sides hide each other's lines.
constexpr int kEventSideSwitch = 13;
// The side names: event A's two, event B's two.
constexpr int kEventASideTexts[2] = {1998, 1999};
constexpr int kEventBSideTexts[2] = {2115, 2116};
constexpr int kFactionsPerSide = 1000;
constexpr int kItemLineText = 2031;

constexpr int kHeadSize = 400;

template <size_t N>
bool OneOf(const int (&values)[N], int value) {
    for (int v : values) {
        if (v == value) return true;
    }
    return false;
}

bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

// The mode whose lines need 15 pixels more: 9, or 10 in edition 3.
bool IsEditionLoudMode(int nMode) {
    return nMode == (g_nEdition == 3 ? 10 : 9);
}

SListBox* ListById(JFieldSceneAB& scene, int nId) {
    return dynamic_cast<SListBox*>(scene.ControlById(nId));
}

bool EventARuns(const JFieldSceneAB& scene) {
    return scene.m_cEventMode1099 >= 0;
}
bool EventBRuns(const JFieldSceneAB& scene) {
    return scene.m_cEventMode10AA >= 0;
}

// One of the own character's buffs lets it read every nation.
bool OwnBuffReadsAllNations(const CharacterRecord& record) {
    for (const int16_t* list : {record.sBuff1, record.sBuff2, record.sBuff3}) {
        for (int i = 0; i < kBuffListLength; ++i) {
            const SkillRecord* skill = list[i] > 0 ? game_tables::FindSkill(list[i]) : nullptr;
            if (skill == nullptr) continue;
            for (int f = 0; f < kReadAllNationsFields; ++f) {
                if (skill->nBuffAbility[f] == kReadAllNationsAbility) return true;
            }
        }
    }
    return false;
}

bool OwnInOpenZone(const JHuman* pOwn) {
    return pOwn != nullptr && pOwn->m_fX >= kOpenZoneFirst && pOwn->m_fX < kOpenZoneEnd &&
           pOwn->m_fZ >= kOpenZoneFirst && pOwn->m_fZ < kOpenZoneEnd;
}

// A foreign speaker's text stays readable here.
bool NationTextReadable(JFieldSceneAB& scene) {
    if (g_nEdition == 8) return true;
    if (g_nEdition == 2 && (OwnInOpenZone(scene.m_pMyHuman) || CurrentChannelIndex == kSpecialServer))
        return true;
    if (g_nEdition == 1 && g_nServerGroup == kOpenServerGroup) return true;
    return OwnBuffReadsAllNations(scene.OwnRecord());
}

// The speaker in view belongs to a nation whose lines are not the own character's to read: no
// event runs, both have a nation, the two differ and are not allied, and a sub-kind 1 line is
// foreign only while the scene's guild holds no territory.
bool IsForeignSpeaker(JFieldSceneAB& scene, const JHuman& speaker, int nSubKind) {
    if (EventARuns(scene) || EventBRuns(scene)) return false;
    const int own = scene.OwnRecord().cNation;
    const int theirs = speaker.m_cNation;
    if (own <= 0 || theirs <= 0 || own == theirs || theirs == g_sAlliedNation) return false;
    return nSubKind != 1 || (scene.m_nTerritoryFlags[0] == 0 && scene.m_nTerritoryFlags[1] == 0);
}

// "[%s]" of the mode's prefix text; empty when the mode has none.
void FormatPrefix(char* szOut, size_t nSize, int nMode, int nSubKind) {
    const int text = ChatModePrefixText(nMode, nSubKind);
    if (text == 0)
        szOut[0] = '\0';
    else
        std::snprintf(szOut, nSize, "[%s]", StrDef(text));
}

// The own name label's text (the record's name before the label has one).
void OwnName(JFieldSceneAB& scene, char (&szOut)[kChatNameSize + 1]) {
    const char* label = scene.m_pMyHuman != nullptr ? scene.m_pMyHuman->m_NameLabel.GetText() : "";
    if (label[0] != '\0')
        CopyField(szOut, sizeof(szOut), label, kChatNameSize);
    else
        CopyField(szOut, sizeof(szOut), scene.OwnRecord().szName, sizeof(scene.OwnRecord().szName));
}

// Mode 6's caption and colour by the sub-kind: 0 the nation's, 1..3 the nation group's.
uint32_t NationCaptionColour(int nSubKind) {
    if (nSubKind == 0) return kNationColour;
    return nSubKind < kNationCaptionCount ? kNationGroupColour : kDefaultPrefixColour;
}

// The side name of a faction value while an event runs (event A's names first); false for a value
// outside both sides, whose name stays.
bool FormatSideName(char* szName, int nFaction, bool bEventA) {
    const int side = JHuman::SideOf(nFaction);
    if (side == 0) return false;
    const int* texts = bEventA ? kEventASideTexts : kEventBSideTexts;
    char name[kStrDefLength];
    FormatTableText(name, sizeof(name), StrDef(texts[side - 1]), nFaction - (side - 1) * kFactionsPerSide);
    CopyField(szName, kChatNameSize, name, sizeof(name));
    CutChatText(szName, kChatNameLimit);
    return true;
}

}  // namespace

uint32_t ChatModeColour(int nMode) {
    return InRange(nMode, 0, kChatModeCount - 1) ? kModeColours[nMode] : 0;
}

int ChatModePrefixText(int nMode, int nSubKind) {
    if (nMode == kNationMode)
        return InRange(nSubKind, 0, kNationCaptionCount - 1) ? kNationCaptionTexts[nSubKind] : 0;
    return InRange(nMode, 0, kChatModeCount - 1) ? kModePrefixTexts[nMode] : 0;
}

void GarbleChatText(char* szText) {
    if (szText == nullptr) return;
    for (char* p = szText; *p != '\0'; ++p) *p = kGarbleLetters[static_cast<uint8_t>(*p) % 63];
}

void CutChatText(char* szText, int nLimit) {
    if (szText == nullptr || nLimit < 0 || std::strlen(szText) <= static_cast<size_t>(nLimit)) return;
    const int cut = nLimit > 0 && !IsCharBoundary(szText, nLimit) ? nLimit - 1 : nLimit;
    szText[cut] = '\0';
}

void AddStatusLine(SListBox* pList, const char* szText) {
    constexpr int kStatusKind = 55;
    constexpr int kStatusLineLimit = 127;
    if (pList == nullptr || szText == nullptr) return;
    // The wrap writes its cut into the text, so it works on a copy.
    char line[kStatusLineLimit * 2 + 2];
    std::snprintf(line, sizeof(line), "%s", szText);
    AddWrappedTextLines(line, kStatusLineLimit, pList, kStatusKind);
}

int AddChatLineRows(SListBox* pList, const char* szHead, const char* szText, int nRowWidth,
                    const ChatLineLook& look) {
    if (pList == nullptr || szHead == nullptr || szText == nullptr) return 0;
    TextLines lines;
    const int count = lines.Split(szText, nRowWidth - GetTextWidth(szHead, 0), 0);
    const uint32_t hidden = look.dwHeadColour & 0x00FFFFFF;
    const auto x = static_cast<int16_t>(look.nIndent);
    for (int i = 0; i < count; ++i) {
        const uint32_t head = i == 0 || look.bHeadOnEveryRow ? look.dwHeadColour : hidden;
        pList->AddItem(new SListBoxChatItem(look.pItem, szHead, head, lines.GetLine(i), look.dwTextColour, x,
                                            0, kChatRowIconWidth, kChatRowHeight, 0, 0, kChatRowBackground, 0,
                                            0));
    }
    return count;
}

void JFieldScene::OnPacketChatMessage(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_ChatMessage))) return;
    MSG_ChatMessage msg;
    std::memcpy(&msg, pMsg, sizeof(msg));
    // 1. Name and text end inside their fields.
    msg.szName[kChatNameLimit] = msg.szName[kChatNameLimit + 1] = '\0';
    msg.szText[kChatTextSize - 2] = msg.szText[kChatTextSize - 1] = '\0';
    if (std::strlen(msg.szText) > static_cast<size_t>(kChatTextLimit)) return;
    const int mode = msg.byMode;
    const int subKind = msg.wSubKind;
    // A mode without a colour is no chat line.
    if (mode >= kChatModeCount) return;

    // 2. The lists and the scene's events.
    SListBox* list = ListById(*this, OneOf(kLoudModes, mode) ? kLoudChatList : kChatList);
    if (ListById(*this, kChatList) == nullptr) return;
    if (InRange(m_cEventMode10AA, 0, 2) && (mode == kNationMode || OneOf(kLoudModes, m_nChatMode))) return;
    if (InRange(m_cEventMode1099, 0, 5) && mode == kNationMode) return;
    if ((InRange(m_cEventMode1094, 0, 5) || InRange(m_cEventMode1094, 7, 9)) && mode == kChatStateMode)
        return;
    // 3. The colour.
    if (!OneOf(kFreeColourModes, mode) && msg.dwColor != ChatModeColour(mode)) return;
    // 4. Words and speakers the player does not want.
    ReplaceCurseWords(msg.szText, kChatTextSize);
    if (g_pObjectManager != nullptr && g_pObjectManager->FindNameSlot(msg.szName) >= 0) return;

    // 5. The nation's voice also goes to the notice panel.
    char prefix[kStrDefLength + 2];
    FormatPrefix(prefix, sizeof(prefix), mode, subKind);
    if (mode == kNationMode && g_Options.Nation == 1 && m_pNoticePanel != nullptr) {
        char notice[kHeadSize];
        std::snprintf(notice, sizeof(notice), "%s%s> %s", prefix, msg.szName, msg.szText);
        m_pNoticePanel->ShowChatLine(notice, NationCaptionColour(subKind));
    }

    // 6. The head.
    uint32_t headColour = msg.dwColor;
    uint32_t textColour = msg.dwColor;
    if (mode == kNationMode) {
        headColour = NationCaptionColour(subKind);
        if (subKind < kNationCaptionCount) textColour = headColour;
    }
    char head[kHeadSize];
    const bool ownLine = msg.Header.SenderId == OwnCharacterId;
    if (mode == kChatModeWhisper) {
        const auto* filter = dynamic_cast<SButton*>(ControlById(kWhisperFilter));
        if (filter == nullptr || filter->m_bSelected == 0) return;
        char own[kChatNameSize + 1];
        OwnName(*this, own);
        std::snprintf(head, sizeof(head), "%s %s:%s> ", prefix, ownLine ? own : msg.szName,
                      ownLine ? msg.szName : own);
    } else if (OneOf(kLoudModes, mode)) {
        std::snprintf(head, sizeof(head), "%s> ", msg.szName);
    } else {
        std::snprintf(head, sizeof(head), "%s %s> ", prefix, msg.szName);
    }

    // 7. A foreign nation's text, and the balloon over the speaker.
    if (!OneOf(kUngarbledModes, mode)) {
        JHuman* speaker = FindHumanById(msg.Header.SenderId);
        if (speaker == nullptr) {
            if (mode == kSayMode) return;
        } else {
            if (IsForeignSpeaker(*this, *speaker, subKind)) {
                if (g_nEdition != 2 && CurrentChannelIndex == kSpecialServer) return;
                if (!NationTextReadable(*this)) GarbleChatText(msg.szText);
            }
            if (std::strcmp(speaker->m_NameLabel.GetText(), msg.szName) == 0)
                speaker->SetChatBalloon(msg.szText);
        }
    }

    // 8. The event sides: only the own side is heard, under the side's name.
    const bool eventA = EventARuns(*this);
    if (msg.sFaction != 0 && (EventBRuns(*this) || (eventA && EditionSwitches[kEventSideSwitch] != 0))) {
        if (JHuman::SideOf(g_sOwnFaction) != JHuman::SideOf(msg.sFaction)) return;
        if (g_nEdition != 6) FormatSideName(msg.szName, msg.sFaction, eventA);
        std::snprintf(head, sizeof(head), "%s %s> ", prefix, msg.szName);
    }

    // 9. The rows.
    if (list == nullptr) return;
    ChatLineLook look;
    look.dwHeadColour = headColour;
    look.dwTextColour = textColour;
    look.nIndent = OneOf(kLoudModes, mode) ? kLoudChatIndent : 0;
    AddChatLineRows(list, head, msg.szText, kChatRowWidth - (IsEditionLoudMode(mode) ? kLoudChatIndent : 0),
                    look);
}

void JFieldScene::OnPacketChatMessageEx(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_ChatMessageEx))) return;
    MSG_ChatMessageEx msg;
    std::memcpy(&msg, pMsg, sizeof(msg));
    if (!InRange(msg.nMode, 0, kChatModeCount - 1)) return;
    const int mode = msg.nMode;

    // The line as 0x3C86 would bring it; the text ends within the message and the text field.
    MSG_ChatMessage line{};
    line.Header.Size = sizeof(line);
    line.Header.SenderId = msg.Header.SenderId;
    line.Header.Type = kMsgChatMessage;
    line.byMode = static_cast<uint8_t>(mode);
    line.wSubKind = msg.wSubKind;
    line.dwColor = ChatModeColour(mode);
    CopyField(line.szName, sizeof(line.szName), msg.szName, sizeof(msg.szName));
    CopyField(line.szText, sizeof(line.szText), pMsg + sizeof(MSG_ChatMessageEx),
              msg.Header.Size - sizeof(MSG_ChatMessageEx));

    // A foreign speaker's item is not shown where its text would be hidden.
    bool withheld = false;
    if (mode != 2 && mode != 8 && CurrentChannelIndex != kSpecialServer && g_nEdition != 8 &&
        g_nServerGroup != kOpenServerGroup) {
        const JHuman* speaker = FindHumanById(msg.Header.SenderId);
        withheld = speaker != nullptr && IsForeignSpeaker(*this, *speaker, msg.wSubKind);
    }
    if (line.szText[0] != '\0') OnPacketChatMessage(reinterpret_cast<char*>(&line));
    if (withheld) return;

    const bool loud = IsEditionLoudMode(mode);
    SListBox* list = ListById(*this, loud ? kLoudChatList : kChatList);
    if (list == nullptr) return;
    char head[kHeadSize];
    std::snprintf(head, sizeof(head), "[%s] %s>", StrDef(kItemLineText), line.szName);
    char itemName[kStrDefLength];
    GetItemDisplayName(msg.Item.wItemId, itemName, sizeof(itemName));
    char body[kStrDefLength + 2];
    std::snprintf(body, sizeof(body), "[%s]", itemName);
    ChatLineLook look;
    look.dwHeadColour = line.dwColor;
    look.dwTextColour = GetItemGradeColor(msg.Item.wItemId);
    look.nIndent = loud ? kLoudChatIndent : 0;
    look.bHeadOnEveryRow = true;
    look.pItem = &msg.Item;
    AddChatLineRows(list, head, body, kChatRowWidth - (loud ? kLoudChatIndent : 0), look);
}
