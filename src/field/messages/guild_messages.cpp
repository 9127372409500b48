// The own guild from the server: the guild information, the member list in batches and its small
// updates (grade, points, online state, joining and leaving), the guild texts, funds and popup,
// and the guild storage. The handlers keep the scene's guild block, ranks and member places and
// redraw the member rows of list 10777; the guild window's own views are its seams.
#include "field/messages/guild_messages.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "base/app_state.h"
#include "base/edition.h"
#include "base/game_clock.h"
#include "base/options.h"
#include "data/object_manager_state.h"
#include "data/startup_records.h"
#include "data/text_rules.h"
#include "data/text_tables.h"
#include "field/messages/message_reading.h"
#include "field/messages/message_support.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/social_rows.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

namespace {

using community_messages::Announce;
using community_messages::AnnounceText;
using community_messages::CopyText;
using community_messages::FindGuildMember;
using field_controls::Find;
using field_controls::ReadMessage;
using field_controls::SetText;
using field_controls::Show;

constexpr int kGuildWindow = 10753;
constexpr int kGuildNameText = 8461;
constexpr int kMemberList = 10777;
constexpr int kMasterButton = 10770;
constexpr int kHomepageButton = 10819;
constexpr int kFundsText = 10821;
constexpr int kNoticeMark = 10846;
constexpr int kPopupButton = 10809;
constexpr int kPopupWindow = 13393;
constexpr int kStorageWindow = 10833;
constexpr int kStorageTitle = 10834;
constexpr int kBagWindow = 29585;
constexpr int kAmountDialog = 8321;
// The amount dialog notes in nPurpose which control it was opened for; closing the storage closes
// the dialog only for these two.
constexpr int kStorageAmountOwners[] = {10820, 29592};
// A member's row is looked for among this many rows of the member list.
constexpr int kMemberRowSearch = 640;
constexpr int kMemberBatchRecords = 10;
constexpr int kPopupSound = 113;
constexpr uint32_t kPopupButtonColour = 0xFFFFFFFF;
// Log rows are measured in bytes, not characters. The buffer for a first row is sized by this
// larger width and so also serves edition 4.
constexpr int kLogRowBytes = 56;
constexpr int kLogRowBytesEdition4 = 50;
constexpr int kHomepagePrefixText = 111;
constexpr int kMemberAddedText = 357;
constexpr int kMemberOnlineText = 358;
constexpr int kMemberOfflineText = 359;
constexpr int kLeftTexts[] = {360, 361, 362};
constexpr int kGradeText = 363;
constexpr int kPopupText = 100;
constexpr int kGainText = 764;
constexpr int kMemberRemovedText = 804;
constexpr int kGuildLevelText = 805;

#pragma pack(push, 1)
// The fields follow the message byte for byte; the checks below stop the build when one of them
// moves.
struct MSG_GuildInfo {
    MSG_Header Header;
    uint16_t wGuildId;
    uint8_t Unused14;
    uint8_t byValue;
    char szName[20];
    // The handlers use 34 of the 36 bytes of each text.
    char szTexts[3][36];
    char szText4[40];
    uint16_t wValues[2];
    uint16_t wRankValues[kGuildRankCount];
    char szRankNames[kGuildRankCount][20];
    int32_t nPoints;
    uint8_t byLevel;
    uint8_t byFlags[3];
    uint8_t bySettings[5];
    char szNotice[131];
    int32_t nSpecialTotal;
    uint8_t bySpecialMode;
    uint8_t bySpecialPoints;
    uint8_t Unused426[2];
    uint8_t Learned[32];
};
struct MSG_GuildTexts {
    MSG_Header Header;
    char szTexts[3][36];
};
struct MSG_GuildFunds {
    MSG_Header Header;
    uint8_t Unused12[4];
    int64_t llFunds;
};
// A header of 12 bytes and one member of 64. The member list message carries the same member
// layout, repeated after a single header.
struct MSG_GuildMemberRecord {
    MSG_Header Header;
    GuildMemberEntry Member;
};
struct MSG_GuildMemberValue {
    MSG_Header Header;
    int32_t nId;
    int32_t nValue;
};
struct MSG_GuildMemberFlag {
    MSG_Header Header;
    int32_t nId;
    uint8_t byFlag;
};
struct MSG_GuildMemberPoints {
    MSG_Header Header;
    int32_t nId;
    int32_t nPoints;
    int32_t nGuildPoints;
    uint8_t Unused24[2];
    uint8_t byGuildLevel;
};
struct MSG_GuildId {
    MSG_Header Header;
    int32_t nValue;
};
// Only four settings come here, while the guild information carries five.
struct MSG_GuildValues {
    MSG_Header Header;
    uint8_t byValues[4];
};
struct MSG_GuildSecondValue {
    MSG_Header Header;
    int16_t sValue;
    uint8_t Unused14[10];
};
struct MSG_GuildStorageOpened {
    MSG_Header Header;
    int32_t nOwner;
    int64_t llFunds;
};
struct MSG_GuildStorageContents {
    MSG_Header Header;
    char szTitle[20];
    ItemInstance Items[kGuildStorageSlotCount];
    int32_t nValues[2];
};
// The same items as in the contents message, but directly after the header, without title and
// values.
struct MSG_GuildStorageList {
    MSG_Header Header;
    ItemInstance Items[kGuildStorageSlotCount];
};
#pragma pack(pop)
static_assert(offsetof(MSG_GuildInfo, byValue) == 15);
static_assert(offsetof(MSG_GuildInfo, szTexts) == 36);
static_assert(offsetof(MSG_GuildInfo, szText4) == 144);
static_assert(offsetof(MSG_GuildInfo, wValues) == 184);
static_assert(offsetof(MSG_GuildInfo, wRankValues) == 188);
static_assert(offsetof(MSG_GuildInfo, szRankNames) == 196);
static_assert(offsetof(MSG_GuildInfo, nPoints) == 276);
static_assert(offsetof(MSG_GuildInfo, byFlags) == 281);
static_assert(offsetof(MSG_GuildInfo, bySettings) == 284);
static_assert(offsetof(MSG_GuildInfo, szNotice) == 289);
static_assert(offsetof(MSG_GuildInfo, nSpecialTotal) == 420);
static_assert(offsetof(MSG_GuildInfo, bySpecialMode) == 424);
static_assert(offsetof(MSG_GuildInfo, Learned) == 428);
static_assert(sizeof(MSG_GuildInfo) == 460);
static_assert(sizeof(MSG_GuildMemberRecord) == 76);
static_assert(offsetof(MSG_GuildMemberPoints, byGuildLevel) == 26);
static_assert(sizeof(MSG_GuildSecondValue) == 24);
static_assert(offsetof(MSG_GuildStorageContents, Items) == 32);
static_assert(offsetof(MSG_GuildStorageContents, nValues) == 1032);

// Gives 0 without an object manager. Used members have ids from 1 up, so 0 matches none of them.
int32_t OwnNumber(JFieldSceneAB& scene) {
    return g_pObjectManager != nullptr ? scene.OwnRecord().nCharacterNumber : 0;
}

// Taking the buffer by reference fixes its size at one byte more than the field, so a name that
// fills the field still gets its end mark.
void MemberName(const GuildMemberEntry& member, char (&szName)[sizeof(GuildMemberEntry::szName) + 1]) {
    CopyField(szName, sizeof(szName), member.szName, sizeof(member.szName));
}

// Null when the control is missing or is not a list, so callers test the result.
SListBox* MemberList(JFieldSceneAB& scene) {
    return dynamic_cast<SListBox*>(scene.ControlById(kMemberList));
}

// The row of the member list that shows member place n; null when none does.
SListBoxGuildItem* MemberRow(JFieldSceneAB& scene, int nPlace, int* pRowIndex = nullptr) {
    SListBox* list = MemberList(scene);
    if (list == nullptr) return nullptr;
    for (int i = 0; i < kMemberRowSearch && i < list->m_sCount; ++i) {
        auto* row = dynamic_cast<SListBoxGuildItem*>(list->GetItem(i));
        // Sorting moves the rows, so a row's position says nothing about the member's place; the
        // row's own entry array and index decide.
        if (row != nullptr && row->m_pEntries == scene.m_GuildMembers && row->m_sIndex == nPlace) {
            if (pRowIndex != nullptr) *pRowIndex = i;
            return row;
        }
    }
    return nullptr;
}

void RedrawMemberRow(JFieldSceneAB& scene, int nPlace) {
    // A member without a row is passed over.
    if (SListBoxGuildItem* row = MemberRow(scene, nPlace)) row->Refresh();
}

void SortMembers(JFieldSceneAB& scene) {
    if (SListBox* list = MemberList(scene)) list->Sort(0);
}

void AddMemberRow(JFieldSceneAB& scene, int nPlace) {
    // The row holds the member array and a place number, not a copy of the member. A member must
    // therefore stay in its place as long as its row exists.
    if (SListBox* list = MemberList(scene))
        list->AddItem(new SListBoxGuildItem(scene.m_GuildMembers, nPlace));
}

// The own character leads the guild while its member place holds the master's grade.
void FollowOwnGrade(JFieldSceneAB& scene, int nPlace) {
    scene.m_nOwnGuildMemberIndex = nPlace;
    // Also clears the mark on the own character when the grade is no longer the master's.
    const bool master = scene.m_GuildMembers[nPlace].cRank == kGuildMasterGrade;
    if (scene.m_pMyHuman != nullptr) scene.m_pMyHuman->m_bGuildMaster = master ? 1 : 0;
    if (master) Show(Find(scene, kMasterButton), true);
}

// Where a log row of at most n bytes ends: one byte earlier when byte n - 1 begins a character.
int LogCut(const char* szText, int nWidth) {
    if (static_cast<int>(std::strlen(szText)) <= nWidth) return nWidth;
    // The text is longer than the width here, so this byte exists. With a width of 56, a two-byte
    // character over bytes 55 and 56 makes the cut 55, and the character moves whole to the next
    // row.
    return IsCharBoundary(szText, nWidth) ? nWidth : nWidth - 1;
}

void AddLogLine(JFieldSceneAB& scene, const char* szLine) {
    const int width = g_nEdition == 4 ? kLogRowBytesEdition4 : kLogRowBytes;
    const int length = static_cast<int>(std::strlen(szLine));
    if (length <= width) {
        scene.AddGuildLogRow(szLine);
        return;
    }
    const int cut = LogCut(szLine, width);
    char first[kLogRowBytes + 1];
    // Only the first part needs a copy, to give it an end; the rest already ends where the line
    // ends.
    CopyField(first, sizeof(first), szLine, static_cast<size_t>(cut));
    scene.AddGuildLogRow(first);
    // A line of 100 bytes becomes rows of 56 and 44, or 55 and 45 when the cut would split a
    // character.
    scene.AddGuildLogRow(szLine + cut);
}

void AnnounceMember(JFieldSceneAB& scene, int nText, const GuildMemberEntry& member) {
    char name[sizeof(member.szName) + 1];
    // The name is copied out first because the field may have no end mark.
    MemberName(member, name);
    AnnounceText(scene, nText, static_cast<const char*>(name));
}

// Places the window centred on the screen with the bag window at its right edge.
void ShowBesideBag(JFieldSceneAB& scene, SControl* pWindow) {
    SControl* bag = Find(scene, kBagWindow);
    // Without the application object a screen of 1024 by 768 is assumed.
    const int width = g_pApp != nullptr ? g_pApp->m_nScreenWidth : 1024;
    const int height = g_pApp != nullptr ? g_pApp->m_nScreenHeight : 768;
    const int bagWidth = bag != nullptr ? bag->m_sW : 0;
    // Both windows are centred as a pair: on a screen 1024 wide, a window of 300 and a bag of 200
    // start at 262 and the bag follows at 562. The height takes only the first window into
    // account.
    const int x = (width - pWindow->m_sW - bagWidth) / 2;
    const int y = (height - pWindow->m_sH) / 2;
    pWindow->SetPosition(static_cast<int16_t>(x), static_cast<int16_t>(y));
    pWindow->Show(1);
    if (bag != nullptr) {
        bag->SetPosition(static_cast<int16_t>(x + pWindow->m_sW), static_cast<int16_t>(y));
        bag->Show(1);
    }
}

}  // namespace

const char* community_messages::NationName(int nNation) {
    // Callers must be ready for null, which comes back for a nation outside 1 to 5 or an unknown
    // server group.
    if (nNation < 1 || nNation > 5 || g_nServerGroup < 0 || g_nServerGroup >= kServerGroupCount)
        return nullptr;
    // The names lie in one row, five to a server group: group 2, nation 3 is entry 12.
    return g_szNationName[g_nServerGroup * 5 + nNation - 1];
}

int community_messages::FindGuildMember(const JFieldSceneAB& scene, int32_t nId) {
    // Free places have an id below 1, so a search for 0 would find an empty place instead of a
    // member.
    if (nId < 1) return -1;
    for (int i = 0; i < kGuildMemberCount; ++i) {
        if (scene.m_GuildMembers[i].nId == nId) return i;
    }
    return -1;
}

void community_messages::SetLabel(SControl* pControl, const char* szText) {
    // A button takes its caption through its own SetText and other controls through the general
    // one. The cast also fails for a null control, which then goes to the general function.
    if (auto* button = dynamic_cast<SButton*>(pControl))
        button->SetText(szText);
    else
        SetText(pControl, szText);
}

void community_messages::ShowPercent(JFieldSceneAB& scene, int nControl, int nValue) {
    char text[24];
    std::snprintf(text, sizeof(text), "%d %%", nValue);
    SetText(scene.ControlById(nControl), text);
}

void community_messages::ShowGrouped(JFieldSceneAB& scene, int nControl, int64_t llValue) {
    // The longest 64-bit number has 19 digits; with a sign, six separators and the end mark it
    // needs 27 bytes.
    char text[40];
    FormatGroupedNumber(text, sizeof(text), llValue);
    SetText(scene.ControlById(nControl), text);
}

// The two sizes differ in meaning: nOutSize is the room in the target, nWidth how far the field
// may be read when it has no end mark.
void community_messages::CopyText(char* szOut, size_t nOutSize, const char* szField, size_t nWidth) {
    CopyField(szOut, nOutSize, szField, nWidth);
}

// ---- guild information and texts ----

void JFieldScene::OnPacketGuildInfo(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_GuildInfo)) || g_pObjectManager == nullptr) return;
    // Without the guild window the whole message is dropped, the guild id in the character record
    // included.
    if (ControlById(kGuildWindow) == nullptr) return;
    const auto msg = ReadMessage<MSG_GuildInfo>(pMsg);
    // The guild id is kept twice, in the character record and in the guild block; leaving the
    // guild clears both.
    OwnRecord().sGuildId = static_cast<int16_t>(msg.wGuildId);
    GuildBlock& block = m_GuildBlock;
    block.wGuildId = msg.wGuildId;
    block.byValue = msg.byValue;
    CopyText(block.szName, sizeof(block.szName), msg.szName, 18);
    for (int i = 0; i < 3; ++i) {
        // Cleared first, so that nothing of an earlier text remains behind the 34 copied bytes.
        std::memset(m_GuildNotices[i], 0, sizeof(m_GuildNotices[i]));
        std::memcpy(m_GuildNotices[i], msg.szTexts[i], 34);
    }
    CopyText(block.szText4, sizeof(block.szText4), msg.szText4, 38);
    for (int k = 0; k < kGuildRankCount; ++k) {
        m_GuildRanks[k].sValue = static_cast<int16_t>(msg.wRankValues[k]);
        // Each rank notes its own number next to the value and name from the message.
        m_GuildRanks[k].sIndex = static_cast<int16_t>(k);
        CopyText(m_GuildRanks[k].szName, sizeof(m_GuildRanks[k].szName), msg.szRankNames[k], 18);
    }
    block.wValues[0] = msg.wValues[0];
    block.wValues[1] = msg.wValues[1];
    block.nPoints = msg.nPoints;
    block.byLevel = msg.byLevel;
    std::memcpy(block.byFlags, msg.byFlags, sizeof(block.byFlags));
    std::memcpy(block.bySettings, msg.bySettings, sizeof(block.bySettings));
    // The settings are kept in the block and in the scene. OnPacketGuildValues writes both as
    // well; a change to one alone would leave them different.
    std::memcpy(m_GuildSettings, msg.bySettings, sizeof(m_GuildSettings));
    // In edition 1 the mark shows while the first flag is 0; the notice text message hides it
    // again.
    if (g_nEdition == 1) Show(ControlById(kNoticeMark), msg.byFlags[0] == 0);
    m_Special.nTotal = msg.nSpecialTotal;
    m_Special.byMode = msg.bySpecialMode;
    m_Special.byPoints = msg.bySpecialPoints;
    std::memcpy(m_GuildFlags, msg.Learned, sizeof(m_GuildFlags));
    // The special skill window and its slots are refreshed only after the totals, the mode and the
    // learned flags are stored.
    RefreshSpecialSkillWindow();
    RefreshSpecialBuffSlots();
    RefreshGuildInfo();
    UpdateSummaryTexts();
    // The notice is stored after the general refresh and has its own call to show it.
    CopyText(block.szNotice, sizeof(block.szNotice), msg.szNotice, sizeof(msg.szNotice));
    SetGuildNoticeText(block.szNotice);
}

void JFieldScene::OnPacketGuildRecord(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_GuildTexts))) return;
    const auto msg = ReadMessage<MSG_GuildTexts>(pMsg);
    for (int i = 0; i < 3; ++i) {
        // The same three texts as in the guild information, cleared and cut to 34 bytes in the
        // same way.
        std::memset(m_GuildNotices[i], 0, sizeof(m_GuildNotices[i]));
        std::memcpy(m_GuildNotices[i], msg.szTexts[i], 34);
    }
    RefreshGuildInfo();
}

void JFieldScene::OnPacketGuildNotice(char* pMsg) {
    constexpr size_t kWidth = 50;
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_Header) + kWidth)) return;
    SControl* button = ControlById(kHomepageButton);
    // Without the button the message is dropped before the notice is stored.
    if (button == nullptr) return;
    // The guild information and the notice text message write the same buffer, so the latest of
    // the three counts.
    CopyText(m_GuildBlock.szNotice, sizeof(m_GuildBlock.szNotice), pMsg + sizeof(MSG_Header), kWidth);
    // Room for the longest prefix from the text table and a full notice together.
    char text[kStrDefLength + sizeof(m_GuildBlock.szNotice)];
    std::snprintf(text, sizeof(text), "%s%s", StrDef(kHomepagePrefixText), m_GuildBlock.szNotice);
    community_messages::SetLabel(button, text);
}

void JFieldScene::OnPacketGuildNoticeText(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_Header))) return;
    MSG_Header header;
    std::memcpy(&header, pMsg, sizeof(header));
    // The text reaches at most to the message's end and the notice's width.
    const size_t width =
        std::min<size_t>(header.Size - sizeof(MSG_Header), sizeof(m_GuildBlock.szNotice) - 1);
    // The copied text replaces the stored notice first, and the window is then filled from the
    // stored one.
    CopyText(m_GuildBlock.szNotice, sizeof(m_GuildBlock.szNotice), pMsg + sizeof(MSG_Header), width);
    SetGuildNoticeText(m_GuildBlock.szNotice);
    Show(ControlById(kNoticeMark), false);
}

void JFieldScene::OnPacketGuildFunds(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_GuildFunds))) return;
    SControl* text = ControlById(kFundsText);
    // The funds are stored only when there is a control to show them.
    if (text == nullptr) return;
    m_GuildBlock.llFunds = ReadMessage<MSG_GuildFunds>(pMsg).llFunds;
    community_messages::ShowGrouped(*this, kFundsText, m_GuildBlock.llFunds);
}

void JFieldScene::OnPacketGuildPopup(char* pMsg) {
    constexpr size_t kWidth = 26;
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_Header) + kWidth)) return;
    // Kept in the scene and not in a local buffer, so the text outlives the message.
    CopyText(m_szGuildPopup, sizeof(m_szGuildPopup), pMsg + sizeof(MSG_Header), kWidth);
    AnnounceText(*this, kPopupText, static_cast<const char*>(m_szGuildPopup));
    // The button is enabled whether or not pop-ups are on, so the player can open the message
    // later.
    if (auto* button = dynamic_cast<SButton*>(ControlById(kPopupButton)))
        button->SetEnabled(1, kPopupButtonColour);
    // With pop-ups off the request is only marked as waiting, and neither sound nor window
    // follows.
    if (g_Options.PopupMsg == 0) {
        MarkRequestWaiting();
        return;
    }
    field_controls::PlayFlatSound(kPopupSound);
    SControl* window = ControlById(kPopupWindow);
    Show(window, true);
    // The shown window also becomes the active one; a missing window leaves the active one alone.
    if (window != nullptr && m_pControlContainer != nullptr) m_pControlContainer->m_pActiveWindow = window;
}

void JFieldScene::OnPacketGuildValues(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_GuildValues))) return;
    const auto msg = ReadMessage<MSG_GuildValues>(pMsg);
    // Replaces the first four settings and leaves the fifth as the guild information set it. Both
    // copies are written together.
    std::memcpy(m_GuildBlock.bySettings, msg.byValues, sizeof(msg.byValues));
    std::memcpy(m_GuildSettings, msg.byValues, sizeof(msg.byValues));
    RefreshGuildInfo();
}

void JFieldScene::OnPacketGuildSecondValue(char* pMsg) {
    if (!field_messages::HasSize(pMsg, sizeof(MSG_GuildSecondValue))) return;
    m_GuildBlock.wValues[1] = static_cast<uint16_t>(ReadMessage<MSG_GuildSecondValue>(pMsg).sValue);
    RefreshGuildInfo();
    // Redrawn after the new value is stored, so the name colours are worked out with it.
    if (m_pHumanContainer != nullptr) m_pHumanContainer->UpdateNameColours();
}

// ---- the member list ----

void JFieldScene::OnPacketGuildMemberAdded(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_GuildMemberRecord))) return;
    const GuildMemberEntry member = ReadMessage<MSG_GuildMemberRecord>(pMsg).Member;
    // An id below 1 marks a free place, so such a record would be lost as soon as it was stored.
    if (member.nId < 1) return;
    // The member takes the first free place. When the table is full nothing is stored or
    // announced, and only the sort and the count below run.
    for (int i = 0; i < kGuildMemberCount; ++i) {
        if (m_GuildMembers[i].nId >= 1) continue;
        m_GuildMembers[i] = member;
        AnnounceMember(*this, kMemberAddedText, member);
        AddMemberRow(*this, i);
        break;
    }
    SortMembers(*this);
    RefreshGuildMemberCount();
}

void JFieldScene::OnPacketGuildMemberList(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_Header)) || g_pObjectManager == nullptr) return;
    // The record count follows from the header's size: 204 bytes less 12 of header is 192, which
    // makes three records of 64. The batch limit of ten applies on top.
    MSG_Header header;
    std::memcpy(&header, pMsg, sizeof(header));
    // Only whole records within the message count.
    const int records = std::min<int>(
        kMemberBatchRecords, static_cast<int>((header.Size - sizeof(MSG_Header)) / sizeof(GuildMemberEntry)));
    const int32_t own = OwnNumber(*this);
    int next = 0;
    // Two positions advance separately: place runs over the member table, next over the records.
    // With place 0 taken and records of ids 5, 0 and 7, member 5 goes to place 1 and member 7 to
    // place 2.
    for (int place = 0; place < kGuildMemberCount && next < records; ++place) {
        if (m_GuildMembers[place].nId >= 1) continue;
        GuildMemberEntry member{};
        // Empty records are skipped here, so they use up no place in the table.
        while (next < records) {
            std::memcpy(&member, pMsg + sizeof(MSG_Header) + sizeof(GuildMemberEntry) * next++,
                        sizeof(member));
            if (member.nId >= 1) break;
        }
        // The records ran out on an empty one, so there is nothing left to store.
        if (member.nId < 1) break;
        m_GuildMembers[place] = member;
        AddMemberRow(*this, place);
        // The own character's place and grade are picked up when its record comes by, whichever
        // batch it is in.
        if (member.nId == own) {
            FollowOwnGrade(*this, place);
            RefreshTerritoryWindow();
        }
    }
    m_dwGuildBatchTime = GameTime();
    // One sort and one count for the whole batch, after its rows are added.
    SortMembers(*this);
    RefreshGuildMemberCount();
}

void JFieldScene::OnPacketGuildMemberLevel(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_GuildMemberValue))) return;
    const auto msg = ReadMessage<MSG_GuildMemberValue>(pMsg);
    const int place = FindGuildMember(*this, msg.nId);
    // Grades outside the guild's six are not the guild's.
    if (place < 0 || msg.nValue < 0 || msg.nValue >= kGuildGradeCount) return;
    GuildMemberEntry& member = m_GuildMembers[place];
    // The announcement comes only when the grade really changes; a repeated message just redraws.
    if (member.cRank != msg.nValue) AnnounceMember(*this, kGradeText, member);
    member.cRank = static_cast<int8_t>(msg.nValue);
    // Must follow the assignment above, because FollowOwnGrade reads the grade from the member's
    // place.
    if (member.nId == OwnNumber(*this)) FollowOwnGrade(*this, place);
    // The row is redrawn before the sort moves it.
    RedrawMemberRow(*this, place);
    RefreshTerritoryWindow();
    SortMembers(*this);
    RefreshGuildMemberCount();
}

void JFieldScene::OnPacketGuildMemberPoints(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_GuildMemberPoints))) return;
    const auto msg = ReadMessage<MSG_GuildMemberPoints>(pMsg);
    const int place = FindGuildMember(*this, msg.nId);
    // The guild's own points and level further down apply even when the member is not in the
    // table.
    if (place >= 0) {
        GuildMemberEntry& member = m_GuildMembers[place];
        // Taken in 64 bits, because the difference of two 32-bit numbers may not fit in 32. A rise
        // from 100 to 350 is a gain of 250.
        const int64_t gain = int64_t{msg.nPoints} - member.nContribution;
        member.nContribution = msg.nPoints;
        // Only a rise is announced and logged; a lower or equal total is stored without a word.
        if (gain > 0) {
            char name[sizeof(member.szName) + 1];
            MemberName(member, name);
            char line[community_messages::kLineSize];
            // The table's text counts in 32 bits.
            const int shown = static_cast<int>(std::min<int64_t>(gain, INT32_MAX));
            FormatTableText(line, sizeof(line), StrDef(kGainText), static_cast<const char*>(name), shown);
            Announce(*this, line);
            AddLogLine(*this, line);
        }
        RedrawMemberRow(*this, place);
    }
    // Levels count from 0 in the message and from 1 in the text: a change from 3 to 4 announces
    // level 5. The comparison must come before the new level is stored.
    if (msg.byGuildLevel > m_GuildBlock.byLevel) AnnounceText(*this, kGuildLevelText, msg.byGuildLevel + 1);
    m_GuildBlock.nPoints = msg.nGuildPoints;
    m_GuildBlock.byLevel = msg.byGuildLevel;
    RefreshGuildInfo();
}

void JFieldScene::OnPacketGuildMemberLogin(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_GuildMemberFlag))) return;
    const auto msg = ReadMessage<MSG_GuildMemberFlag>(pMsg);
    const int place = FindGuildMember(*this, msg.nId);
    if (place < 0) return;
    // The byte is stored as it came and not reduced to 1; going offline sets it to 0.
    m_GuildMembers[place].cOnline = static_cast<int8_t>(msg.byFlag);
    // The option silences the announcement only; state, row and order are updated either way.
    if (g_Options.Guild != 0) AnnounceMember(*this, kMemberOnlineText, m_GuildMembers[place]);
    RedrawMemberRow(*this, place);
    SortMembers(*this);
}

void JFieldScene::OnPacketGuildMemberLogout(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_GuildMemberValue))) return;
    const auto msg = ReadMessage<MSG_GuildMemberValue>(pMsg);
    const int place = FindGuildMember(*this, msg.nId);
    if (place < 0) return;
    m_GuildMembers[place].cOnline = 0;
    // The value that comes with the logout is kept with the member and is there when the row is
    // redrawn below.
    m_GuildMembers[place].nLogoutValue = msg.nValue;
    if (g_Options.Guild != 0) AnnounceMember(*this, kMemberOfflineText, m_GuildMembers[place]);
    RedrawMemberRow(*this, place);
    SortMembers(*this);
}

void JFieldScene::OnPacketGuildMemberNotice(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_GuildId))) return;
    const int place = FindGuildMember(*this, ReadMessage<MSG_GuildId>(pMsg).nValue);
    if (place < 0) return;
    // Announced first, since the name is gone once the place is emptied.
    AnnounceMember(*this, kMemberRemovedText, m_GuildMembers[place]);
    int row = -1;
    // RemoveItem wants the position in the list, which differs from the member's place after
    // sorting, so MemberRow reports it.
    if (MemberRow(*this, place, &row) != nullptr) MemberList(*this)->RemoveItem(row);
    // The place is emptied and the later members do not move up, because their rows refer to them
    // by place number.
    m_GuildMembers[place] = GuildMemberEntry{};
    // Without this the own index would point at an empty place, which the next new member may
    // take.
    if (m_nOwnGuildMemberIndex == place) m_nOwnGuildMemberIndex = -1;
    SortMembers(*this);
    RefreshGuildMemberCount();
}

void JFieldScene::OnPacketGuildLeft(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_GuildId)) || g_pObjectManager == nullptr) return;
    const int32_t reason = ReadMessage<MSG_GuildId>(pMsg).nValue;
    // Reason 0 shows text 360, reason 1 text 361, and any other value text 362.
    ShowNoticeText(kLeftTexts[reason == 0 ? 0 : reason == 1 ? 1 : 2]);
    m_GuildBlock = GuildBlock{};
    // The rows go before the members are emptied, because they refer to those entries.
    if (SListBox* list = MemberList(*this)) list->Clear();
    for (GuildMemberEntry& member : m_GuildMembers) member = GuildMemberEntry{};
    m_nOwnGuildMemberIndex = -1;
    OwnRecord().sGuildId = 0;
    RefreshGuildMemberCount();
    // Refreshed after the block, the members and the guild id are cleared, so the window is filled
    // from the empty state.
    RefreshGuildInfo();
    SetText(ControlById(kGuildNameText), "");
    Show(ControlById(kGuildWindow), false);
    // The own character loses the master's mark, which the member list would otherwise set only
    // with a new grade.
    if (m_pMyHuman != nullptr) m_pMyHuman->m_bGuildMaster = 0;
}

// ---- the guild storage ----

void JFieldScene::OnPacketGuildStorageOpened(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_GuildStorageOpened)) || g_pObjectManager == nullptr)
        return;
    const auto msg = ReadMessage<MSG_GuildStorageOpened>(pMsg);
    m_nGuildStorageOwner = msg.nOwner;
    m_llGuildFunds = msg.llFunds;
    // Emptied on opening, so items from an earlier visit are gone before the contents message
    // brings the new ones.
    for (ItemInstance& item : g_pObjectManager->m_GuildStorage) item = ItemInstance{};
    // A missing window does not stop the rest: owner and funds are stored and refreshed all the
    // same.
    if (SControl* window = ControlById(kStorageWindow)) ShowBesideBag(*this, window);
    RefreshGuildFunds();
}

void JFieldScene::OnPacketGuildStorageContents(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_GuildStorageContents)) || g_pObjectManager == nullptr)
        return;
    const auto msg = ReadMessage<MSG_GuildStorageContents>(pMsg);
    // The storage counts as open from its contents on; the opened message alone does not set this.
    m_bGuildStorageOpen = 1;
    std::memcpy(g_pObjectManager->m_GuildStorage, msg.Items, sizeof(msg.Items));
    m_nGuildStorageValues[0] = msg.nValues[0];
    m_nGuildStorageValues[1] = msg.nValues[1];
    // One byte more than the field, for a title that fills all 20 bytes.
    char title[sizeof(msg.szTitle) + 1];
    CopyText(title, sizeof(title), msg.szTitle, sizeof(msg.szTitle));
    SetText(ControlById(kStorageTitle), title);
    Show(ControlById(kStorageWindow), true);
    // Both refreshes follow the new items and values, so they work from the stored state.
    RefreshWindow9217Money();
    RefreshGuildFunds();
}

void JFieldScene::OnPacketGuildStorageList(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_GuildStorageList)) || g_pObjectManager == nullptr)
        return;
    // Copied straight from behind the header. The size check covers the items of
    // MSG_GuildStorageList, so the storage array must have the same number of slots.
    std::memcpy(g_pObjectManager->m_GuildStorage, pMsg + sizeof(MSG_Header),
                sizeof(g_pObjectManager->m_GuildStorage));
    RefreshGuildFunds();
}

void JFieldScene::OnPacketGuildStorageClosed(char*) {
    if (g_pObjectManager == nullptr) return;
    // The items are emptied even when the storage window does not exist.
    for (ItemInstance& item : g_pObjectManager->m_GuildStorage) item = ItemInstance{};
    if (ControlById(kStorageWindow) != nullptr) {
        for (int owner : kStorageAmountOwners) {
            // An amount dialog opened from the storage must not outlive it; one opened for
            // something else stays.
            if (m_AmountDialog.nPurpose == owner) Show(ControlById(kAmountDialog), false);
        }
        CloseWindow10833();
    }
    RefreshGuildFunds();
}
