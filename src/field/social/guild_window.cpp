// The guild window: the information page with the notices and the homepage, the member list with
// its member menu, the rank-rights editor, and the guild rights the other windows ask about.
//
// The guild block as the guild information message fills it: the name, the experience (nPoints),
// the level, the side (byValue), the homepage (szText4), the alliance leader's guild id
// (wValues[0]), the rights of ranks 0..4 (bySettings), the show flag of control 10807 and the
// display switch (byFlags[1] and byFlags[2]); the three notice lines are m_GuildNotices.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/framework_utils.h"
#include "base/login_state.h"
#include "data/social_records.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_rules.h"
#include "data/text_tables.h"
#include "data/ui_tables.h"
#include "field/core/field_scene_b.h"
#include "field/windows/control_events.h"
#include "platform/window/message_box.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/social_rows.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "world/jhuman.h"

using namespace control_events;

namespace {

using S = JFieldSceneAB;

// The ids link the controls to the handlers below, and several also serve as the purpose a message
// box is opened with. Data flows from m_GuildBlock and m_GuildMembers into the controls through
// the Refresh methods. The menu handlers find their member again through the list selection, and
// mostly open a confirmation box instead of acting at once. Rights exist twice: bySettings is what
// HasGuildRight obeys, while m_SelectionBytes is the editor's working copy.
constexpr int kGuildWindow = 10753;
constexpr int kMemberList = 10777;
constexpr int kMemberMenu = 10810;
constexpr int kRightsEditor = 10913;
constexpr int kRightsTabs = 10917;
constexpr int kRightToggles = 10929;
constexpr int kSaveRights = 10955;
constexpr int kClearRights = 10926;
// Levels count from 0 here and are displayed one higher, so 9 is the tenth and last column of
// g_GuildTable.
constexpr int kMaxLevel = 9;
// Counted in bytes, not characters; a double-byte character takes two of them.
constexpr size_t kNoticeLine = 60;
constexpr uint32_t kSecondLine = 0xFFFFFF88;
constexpr uint32_t kDisabledCaption = 0xFFAAAAAA;
// The order here is the order from top to bottom in the menu, because OnGuildMemberRow stacks the
// visible entries in this sequence.
constexpr int kMemberMenuEntries[] = {10811, 10812, 10813, 10814, 10815, 10816, 10817, 10844, 10845, 24751};

void SetShown(S& s, int nId, bool bShown) {
    if (SControl* control = s.ControlById(nId)) control->Show(bShown ? 1 : 0);
}

void SetNumber(S& s, int nId, const char* szFormat, int a) {
    char text[32];
    std::snprintf(text, sizeof(text), szFormat, a);
    SetTextOf(s, nId, text);
}

// Must hold before m_nOwnGuildMemberIndex is used to index m_GuildMembers. RefreshGuildMemberList
// sets the index when it meets the own character id.
bool OwnIndexValid(const S& s) {
    return s.m_nOwnGuildMemberIndex >= 0 && s.m_nOwnGuildMemberIndex < kGuildMemberCount;
}

// The own rank (0 while the own member is not known).
int OwnRank(const S& s) {
    return OwnIndexValid(s) ? s.m_GuildMembers[s.m_nOwnGuildMemberIndex].cRank : 0;
}

// Validity is tested separately because OwnRank answers 0 for an unknown member, which is also a
// real rank.
bool OwnIsMaster(const S& s) {
    return OwnIndexValid(s) && OwnRank(s) == kGuildMasterGrade;
}

int MemberLimit(int nLevel) {
    return nLevel >= 0 && nLevel <= kMaxLevel ? g_GuildTable[1][nLevel] : 0;
}

int CountMembers(const S& s) {
    int count = 0;
    // A place is taken when its id is above 0. Free places may lie between taken ones, so the
    // whole array is scanned.
    for (const GuildMemberEntry& member : s.m_GuildMembers) count += member.nId > 0;
    return count;
}

// The field is 16 bytes wide; the 17th byte of the output leaves room for a terminator when the
// name fills it.
void CopyName(char (&szOut)[17], const char* szField) {
    CopyField(szOut, sizeof(szOut), szField, 16);
}

// The member of the selected row of the member list (-1 none).
int SelectedMember(S& s) {
    // The row keeps its member's place in m_GuildMembers, so the answer stays right after the list
    // is sorted and the row number no longer matches the place. A missing row or one of another
    // type gives -1.
    SListBox* list = ListById(s, kMemberList);
    if (list == nullptr) return -1;
    const auto* row = dynamic_cast<SListBoxGuildItem*>(list->GetItem(list->m_nSelection));
    if (row == nullptr || row->m_sIndex < 0 || row->m_sIndex >= kGuildMemberCount) return -1;
    return row->m_sIndex;
}

void CloseMemberMenu(S& s) {
    Hide(s, kMemberMenu);
}

// Opens the confirmation with the member's name as its second line; a negative nMember leaves that
// line empty. The values can be stored only after OpenMessageBox, since they belong to the box it
// leaves in m_pMessageBox.
void OpenMemberBox(S& s, int nPurpose, const char* szText, int nMember, int32_t nValue, int32_t nValue2 = 0) {
    char name[17] = {};
    if (nMember >= 0) CopyName(name, s.m_GuildMembers[nMember].szName);
    OpenMessageBox(s, nPurpose, szText, name, kSecondLine);
    if (s.m_pMessageBox != nullptr) {
        s.m_pMessageBox->m_nValue = nValue;
        s.m_nMessageBoxValue2 = nValue2;
    }
}

}  // namespace

int JFieldSceneAB::HasGuildRight(int nRight) {
    // Without a known own member there are no rights at all. The range checks also keep the index
    // into bySettings and the shift valid.
    if (!OwnIndexValid(*this) || nRight < 0 || nRight > 7) return 0;
    const int rank = OwnRank(*this);
    if (rank < 0 || rank > kGuildMasterGrade) return 0;
    // The master has all eight rights whatever the stored bytes say.
    if (rank == kGuildMasterGrade) return 1;
    // One byte per rank, one bit per right. With a byte of 0x12 (bits 1 and 4), right 1 gives
    // (0x12 >> 1) & 1 = 1 and right 2 gives 0.
    return (m_GuildBlock.bySettings[rank] >> nRight) & 1;
}

// ---- the information page ----

void JFieldSceneB::RefreshGuildInfo() {
    S& s = *this;
    const GuildBlock& block = m_GuildBlock;
    char name[sizeof(block.szName) + 1];
    CopyField(name, sizeof(name), block.szName, sizeof(block.szName));
    SetTextOf(s, 10757, name);
    SetTextOf(s, 8461, name);
    if (m_pMyHuman != nullptr) {
        char label[sizeof(name) + 2] = {};
        if (name[0] != '\0' && m_cEventMode1099 == -1 && m_cEventMode10AA == -1)
            std::snprintf(label, sizeof(label), "<%s>", name);
        m_pMyHuman->SetLabelText(label, 0xFFFFFFFF);
    }
    if (auto* emblem = dynamic_cast<SPanel*>(ControlById(10765))) {
        const int id = OwnRecord().sGuildId;
        emblem->SetFrame(id < 0 || id >= ImageFrameCount(emblem->m_Sprite.nImageSet) ? 0 : id);
    }
    const int level = block.byLevel;
    // A level outside the guild table shows no level figures.
    if (level <= kMaxLevel) {
        char exp[32];
        if (level == kMaxLevel)
            std::snprintf(exp, sizeof(exp), "%d", block.nPoints);
        else
            std::snprintf(exp, sizeof(exp), "%d/%d", block.nPoints, g_GuildTable[0][level]);
        SetTextOf(s, 10761, exp);
        SetNumber(s, 10759, "%d", level + 1);
    }
    const bool alternate = block.byFlags[2] != 0;
    SetShown(s, 10750, alternate);
    SetShown(s, 10759, !alternate);
    const int side = block.byValue;
    const int nameIndex = side < 1 ? 0 : side <= 5 ? side - 1 : 4;
    if (g_nServerGroup >= 0 && g_nServerGroup * 5 + nameIndex < kNationNameCount) {
        char sideName[33];
        CopyField(sideName, sizeof(sideName), g_szNationName[g_nServerGroup * 5 + nameIndex], 32);
        SetTextOf(s, 10763, sideName);
    }
    RefreshGuildNotice();
    char homepage[kStrDefLength + sizeof(block.szText4) + 1];
    char address[sizeof(block.szText4) + 1];
    CopyField(address, sizeof(address), block.szText4, sizeof(block.szText4));
    std::snprintf(homepage, sizeof(homepage), "%s%s", StrDef(111), address);
    SetTextOf(s, 10819, homepage);

    RefreshGuildRightToggles();
    RefreshAllianceButtons();
    RefreshGuildMemberCount();
    SetShown(s, 10807, block.byFlags[1] != 0);
    RefreshTerritoryWindow();
    SetShown(s, kSaveRights, OwnIsMaster(s));
    SetShown(s, kClearRights, OwnIsMaster(s));
}

void JFieldSceneAB::RefreshGuildNotice() {
    for (int i = 0; i < 3; ++i) {
        // One byte longer than the stored line, so a line that fills its field still ends in a
        // terminator.
        char line[sizeof(m_GuildNotices[i]) + 1];
        CopyField(line, sizeof(line), m_GuildNotices[i], sizeof(m_GuildNotices[i]));
        SetTextOf(*this, 10822 + i, line);
    }
}

void JFieldSceneB::SetGuildNoticeText(const char* szText) {
    std::memset(m_szAltCaptions, 0, sizeof(m_szAltCaptions));
    const char* text = szText != nullptr ? szText : "";
    const size_t length = strnlen(text, sizeof(m_szAltCaptions[0]) * 2 - 2);
    if (length <= kNoticeLine) {
        std::memcpy(m_szAltCaptions[0], text, length);
    } else {
        // A split falling inside a double-byte character moves one byte on.
        const size_t split =
            IsCharBoundary(text, static_cast<int>(kNoticeLine - 1)) ? kNoticeLine - 1 : kNoticeLine;
        std::memcpy(m_szAltCaptions[0], text, split);
        const size_t rest = std::min(length - split, sizeof(m_szAltCaptions[1]) - 1);
        std::memcpy(m_szAltCaptions[1], text + split, rest);
    }
    SetTextOf(*this, 10843, m_szAltCaptions[0]);
    m_nAltCaptionShown = 0;
}

void JFieldSceneAB::RefreshGuildMemberCount() {
    char text[32];
    std::snprintf(text, sizeof(text), "[%d / %d]", CountMembers(*this), MemberLimit(m_GuildBlock.byLevel));
    SetTextOf(*this, 10771, text);
}

// Rebuilds the rows from m_GuildMembers and, on the way, finds the own member and counts the
// ranks. That work is done even when the list control is missing, because OwnRank and the rights
// checks depend on the index found here.
void JFieldSceneAB::RefreshGuildMemberList() {
    S& s = *this;
    SListBox* list = ListById(s, kMemberList);
    if (list != nullptr) list->Clear();
    int perRank[4] = {};
    for (int i = 0; i < kGuildMemberCount; ++i) {
        GuildMemberEntry& member = m_GuildMembers[i];
        if (member.nId <= 0) continue;
        if (member.nId == OwnCharacterId) m_nOwnGuildMemberIndex = i;
        // Changes the stored record itself, not a copy: names are cut to at most 14 bytes for the
        // later readers too.
        member.szName[14] = member.szName[15] = '\0';
        if (list != nullptr) list->AddItem(new SListBoxGuildItem(m_GuildMembers, i));
        // Only ranks 0..3 have a counter control; a higher rank is listed but not counted here.
        if (member.cRank >= 0 && member.cRank < 4) ++perRank[member.cRank];
    }
    if (list != nullptr) {
        list->Sort(0);
        list->SetTopIndex(0);
    }
    RefreshGuildMemberCount();
    for (int r = 0; r < 4; ++r) SetNumber(s, 10772 + r, "%d", perRank[r]);
    // Hidden before the early return, so the control does not stay visible when the own member is
    // unknown.
    Hide(s, 11842);
    if (!OwnIndexValid(s)) return;
    const bool master = OwnIsMaster(s);
    if (master) Show(s, 11842);
    SetShown(s, kSaveRights, master);
    SetShown(s, kClearRights, master);
}

// Tab 0..3 is the rank being edited, and bit n of its byte belongs to control 10929 + n. A byte of
// 0x05 selects 10929 and 10931 and clears the other six.
void JFieldSceneAB::RefreshGuildRightToggles() {
    const int tab = m_nGuildRightsTab;
    if (tab < 0 || tab > 3) return;
    for (int n = 0; n < 8; ++n) {
        if (SButton* toggle = ButtonById(*this, kRightToggles + n))
            toggle->SetSelected((m_SelectionBytes[tab] >> n) & 1);
    }
}

int JFieldSceneAB::ToggleGuildWindow() {
    SControl* window = ControlById(kGuildWindow);
    if (window == nullptr) return 1;
    const bool opening = window->m_bVisible == 0;
    // The conditions apply only to opening; a window already open can be closed in any state.
    if (opening) {
        if (g_nEdition == 1 && m_cEventMode1099 >= 0 && m_cEventMode1099 <= 4) {
            ShowNoticeText(1011);
            return 1;
        }
        if (m_bActionLockBuff == 1) {
            ShowNoticeText(2130);
            return 1;
        }
        if (OwnRecord().sGuildId <= 0) {
            ShowNoticeText(99);
            return 1;
        }
    }
    window->Show(opening ? 1 : 0);
    if (opening) {
        const bool master = OwnIndexValid(*this) && OwnRank(*this) > 3;
        SetShown(*this, kSaveRights, master);
        SetShown(*this, kClearRights, master);
    }
    if (m_pControlContainer != nullptr) {
        if (opening)
            m_pControlContainer->m_pActiveWindow = window;
        else if (m_pControlContainer->m_pActiveWindow == window)
            m_pControlContainer->m_pActiveWindow = nullptr;
    }
    return 1;
}

// ---- the buttons ----

int JFieldSceneB::ToggleGuildInfoPage() {
    SControl* page = ControlById(10780);
    if (page != nullptr) {
        page->Show(page->m_bVisible != 0 ? 0 : 1);
        if (m_pControlContainer != nullptr) {
            if (page->m_bVisible != 0)
                m_pControlContainer->m_pActiveWindow = page;
            else if (m_pControlContainer->m_pActiveWindow == page)
                m_pControlContainer->m_pActiveWindow = nullptr;
        }
    }
    RefreshAllianceButtons();
    return 1;
}

int JFieldSceneB::OnGuildMemberRow(int nRow) {
    S& s = *this;
    SControl* menu = ControlById(kMemberMenu);
    SListBox* list = ListById(s, kMemberList);
    if (menu != nullptr)
        menu->SetPosition(static_cast<int16_t>(m_nCursorX), static_cast<int16_t>(m_nCursorY));
    const int action = LastListAction(s, kMemberList);
    if (list == nullptr || action <= 2 || nRow < 0 || nRow >= list->m_sCount) {
        Hide(s, kMemberMenu);
        return 1;
    }
    list->SetSelection(nRow);
    const int m = SelectedMember(s);
    if (m < 0) {
        Hide(s, kMemberMenu);
        return 1;
    }
    const GuildMemberEntry& member = m_GuildMembers[m];
    const int own = OwnRank(s);
    const bool self = member.nId == OwnCharacterId;
    const bool owner = m_nTerritoryFlags[0] != 0;
    if (self) {
        SetShown(s, 10814, false);
        SetShown(s, 10815, !owner);
        for (int id : {10811, 10812, 10813, 10844, 10845, 24751}) SetShown(s, id, false);
    } else {
        for (int id : {10814, 10811, 10812, 10813, 10844, 10845}) SetShown(s, id, true);
        SetShown(s, 10815, false);
        SetShown(s, 24751, EditionSwitches[16] != 0);
        for (const FriendEntry& entry : m_Friends) {
            if (entry.nId > 0 && entry.nId == member.nId) SetShown(s, 10811, false);
        }
    }
    if (own < 4 || self) {
        const bool expel =
            own >= 0 && own < 5 && (own == 4 || ((m_GuildBlock.bySettings[own] >> 1) & 1) != 0);
        SetShown(s, 10814, expel && member.cRank < 4);
        SetShown(s, 10816, false);
    } else {
        SetShown(s, 10816, true);
        SetShown(s, 10814, true);
    }
    SetShown(s, 10817, IsControlShown(10816));
    if (member.cOnline <= 0) {
        SetShown(s, 10813, false);
        SetShown(s, 10817, false);
    }
    int rank = 0;
    for (int id : kMemberMenuEntries) {
        SControl* entry = ControlById(id);
        if (entry == nullptr || entry->m_bVisible == 0) continue;
        entry->SetPosition(1, static_cast<int16_t>(16 * rank++));
    }
    char name[17];
    CopyName(name, member.szName);
    CopyTextBounded(m_szNameField, name, sizeof(m_szNameField));
    m_nChosenPlayer = member.nId;
    Hide(s, 12545);
    m_byPopupMenuValue = 0;
    Show(s, kMemberMenu);
    Show(s, 10867);
    Hide(s, 10868);
    return 1;
}

int JFieldSceneB::WhisperGuildMember() {
    const int m = SelectedMember(*this);
    if (!IsControlShown(kMemberMenu) || m < 0) return 1;
    OnEnterKey();
    OnControlEvent(8296, 0);
    char name[17];
    CopyName(name, m_GuildMembers[m].szName);
    char line[32];
    std::snprintf(line, sizeof(line), "/%s ", name);
    SetTextOf(*this, 8195, line);
    CloseMemberMenu(*this);
    return 1;
}

int JFieldSceneB::AskExpelGuildMember() {
    CloseMemberMenu(*this);
    const int m = SelectedMember(*this);
    if (HasGuildRight(1) == 0 || m < 0) return 1;
    OpenMemberBox(*this, 10814, StrDef(102), m, m_GuildMembers[m].nId);
    return 1;
}

int JFieldSceneB::AskLeaveGuild() {
    if (!IsControlShown(kMemberMenu)) return 1;
    if (m_nTerritoryFlags[0] != 0) {
        ShowNoticeText(1359);
        return 1;
    }
    if (m_pMyHuman != nullptr && m_pMyHuman->m_bGuildMaster != 0) {
        OpenTypedConfirmation(0, 0);
    } else {
        OpenMessageBox(*this, 10815, StrDef(115));
    }
    Hide(*this, kMemberMenu);
    return 1;
}

int JFieldSceneB::ShowGuildRankChoices() {
    Show(*this, 10868);
    Hide(*this, 10867);
    return 1;
}

int JFieldSceneB::AskSetGuildRank(int nRank) {
    CloseMemberMenu(*this);
    const int m = SelectedMember(*this);
    if (m < 0 || nRank < 0 || nRank > 3) return 1;
    char text[kStrDefLength + 16];
    FormatTableText(text, sizeof(text), StrDef(267), nRank + 1);
    OpenMemberBox(*this, 10868, text, m, nRank, m);
    return 1;
}

int JFieldSceneB::AskHandOverGuild() {
    if (!IsControlShown(kMemberMenu)) return 1;
    const int m = SelectedMember(*this);
    if (m >= 0) OpenMemberBox(*this, 10817, StrDef(791), m, m_GuildMembers[m].nId);
    CloseMemberMenu(*this);
    return 1;
}

int JFieldSceneB::OpenGuildHomepage() {
    char address[sizeof(m_GuildBlock.szText4) + 1];
    CopyField(address, sizeof(address), m_GuildBlock.szText4, sizeof(m_GuildBlock.szText4));
    if (address[0] == '\0') {
        ShowNoticeText(765);
        return 1;
    }
    char url[kStrDefLength + sizeof(address) + 1];
    std::snprintf(url, sizeof(url), "%s%s", StrDef(111), address);
    // The browser gets only a plain web address: no quotes, no control characters.
    if (std::strpbrk(url, "\"'") == nullptr) platform::OpenUrl(url);
    return 1;
}

int JFieldSceneB::EditGuildHomepage() {
    if (HasGuildRight(4) == 0) return 0;
    OpenAmountDialog(10819, 109, 110, 32, 0);
    LayoutAmountDialog(32, StrDef(111), 0, 0);
    FocusId(*this, 8324);
    return 1;
}

int JFieldSceneB::EditGuildNotice(int nControlId) {
    if (HasGuildRight(4) == 0) return 0;
    OpenAmountDialog(nControlId, 113, 114, 34, 0);
    FocusId(*this, 8324);
    return 1;
}

int JFieldSceneB::ToggleGuildRightsEditor() {
    SControl* editor = ControlById(kRightsEditor);
    if (editor == nullptr) return 1;
    editor->Show(editor->m_bVisible != 0 ? 0 : 1);
    if (m_pControlContainer != nullptr) {
        if (editor->m_bVisible != 0)
            m_pControlContainer->m_pActiveWindow = editor;
        else if (m_pControlContainer->m_pActiveWindow == editor)
            m_pControlContainer->m_pActiveWindow = nullptr;
    }
    if (editor->m_bVisible != 0) {
        std::memcpy(m_SelectionBytes, m_GuildBlock.bySettings, sizeof(m_SelectionBytes));
        for (int k = 0; k < 4; ++k) {
            if (SButton* tab = ButtonById(*this, kRightsTabs + k)) tab->SetSelected(0);
        }
        SelectGuildRightsTab(0);
    }
    return 1;
}

int JFieldSceneAB::SelectGuildRightsTab(int nTab) {
    if (nTab < 0 || nTab > 3) return 1;
    for (int k = 0; k < 4; ++k) {
        if (SButton* tab = ButtonById(*this, kRightsTabs + k)) tab->SetSelected(k == nTab ? 1 : 0);
    }
    // Set before the refresh, which reads this member to pick the rank's byte.
    m_nGuildRightsTab = nTab;
    RefreshGuildRightToggles();
    return 1;
}

int JFieldSceneB::ToggleGuildRight(int nRight) {
    if (!OwnIsMaster(*this) || nRight < 0 || nRight > 7) return 1;
    const int tab = m_nGuildRightsTab;
    if (tab < 0 || tab > 3) return 1;
    m_SelectionBytes[tab] = static_cast<uint8_t>(m_SelectionBytes[tab] ^ (1u << nRight));
    RefreshGuildRightToggles();
    return 1;
}

int JFieldSceneB::AskSaveGuildRights() {
    OpenMessageBox(*this, kSaveRights, StrDef(268));
    return 1;
}

int JFieldSceneB::AskClearGuildRights() {
    OpenMessageBox(*this, kClearRights, StrDef(925));
    return 1;
}

int JFieldSceneB::AskAnswerGuildRequest() {
    char text[sizeof(m_szBoxText) + kStrDefLength];
    FormatTableText(text, sizeof(text), StrDef(100), m_szBoxText);
    OpenMessageBox(*this, 10809, text, StrDef(101), kSecondLine);
    if (SButton* button = ButtonById(*this, 10809)) button->SetEnabled(0, kDisabledCaption);
    Hide(*this, 13393);
    return 1;
}
