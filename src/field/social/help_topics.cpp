// Small pieces beside the social windows: the help topics tree (list 22578) from "UI\NH.bin", the
// show switch of window 26576, the damage and kill lines of a hit, the own mode request 0x3007,
// the help buttons' tooltips, the digits of the four-digit number window, and the routing of the
// puzzle's state messages 0x3F34.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/message_types.h"
#include "base/options.h"
#include "data/character_record.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/message_sending.h"
#include "field/messages/message_support.h"
#include "field/social/social_requests.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "field/windows/tooltip_fill.h"
#include "ui/slist_box.h"
#include "ui/text_rows.h"
#include "ui/tooltip_panels.h"
#include "world/jhuman.h"

using field_controls::Find;
using field_controls::SetText;
using field_controls::Show;

namespace {

constexpr int kScheduleWindow = 26576;
constexpr int kHelpTree = 22578;
constexpr int kHelpPicture = 22582;
constexpr int kFirstHelpLine = 22592;
constexpr int kHelpLines = 6;
// Entries are numbered from 1 to 9, so topic * 10 + entry is a unique key: the last digit is the
// entry and the rest is the topic. A tenth entry would run into the keys of the next topic.
constexpr int kEntriesPerTopic = 9;
constexpr int kEntryIndent = 10;
constexpr int16_t kRowWidth = 82;
constexpr int16_t kRowHeight = 16;
constexpr int kSystemList = 8221;
constexpr int kCombatColour = 55;
constexpr int kSwitchBeginnerRule = 17;
// The counters, their format texts and m_sEventEntryValues are matched by index, so the two arrays
// must keep the same order and length.
constexpr int kStampCounters[2] = {28730, 28731};
constexpr int kStampTexts[2] = {2237, 2238};
constexpr int kBeginnerLevel = 9;
constexpr int kFirstNumberButton = 28802;
constexpr int kDigits = 4;
constexpr int kBackspace = 8;
constexpr int kFirstHelpButton = 11729;
// Indexed by control id minus kFirstHelpButton. The order is that of the buttons, not of the text
// numbers: button 11732 has index 3 and gets text 1691.
constexpr int kHelpButtonTexts[12] = {1680, 1681, 1682, 1691, 1684, 1685, 1690, 1687, 1688, 1689, 1686, 1683};
constexpr uint32_t kTooltipColour = 0xFFFFFFAA;

// The cast gives null for an empty item as well as for a row of another class, so callers have to
// test the result.
SListBoxTreeItem* TreeRow(SListBox& list, int nRow) {
    return dynamic_cast<SListBoxTreeItem*>(list.GetItem(nRow));
}

// The name of entry e (1..9) of a topic, empty when the entry is not used.
const char* EntryName(const NHEntry& topic, int nEntry) {
    return topic.szNames[nEntry];
}

// Without the list the line is dropped. The text passes through "%s" as an argument, so a percent
// sign in a character's name is not read as a format, and an overlong text is cut at the buffer's
// end.
void AddSystemLine(JFieldSceneAB& s, const char* szText) {
    auto* list = dynamic_cast<SListBox*>(Find(s, kSystemList));
    if (list == nullptr) return;
    char line[kStrDefLength * 3];
    std::snprintf(line, sizeof(line), "%s", szText);
    AddWrappedTextLines(line, 127, list, kCombatColour);
}

// The label of an attacker in the combat lines: its name, or while event A runs its team.
void AttackerLabel(const JFieldSceneAB& s, JHuman& attacker, char* szOut, size_t nSize) {
    // Modes 0 to 4 label by team; any other value labels by name. The limit of 63 characters plus
    // the terminator fills exactly the 64-byte label of AddCombatLines.
    if (s.m_cEventMode1099 < 0 || s.m_cEventMode1099 > 4) {
        std::snprintf(szOut, nSize, "%.63s", attacker.m_NameLabel.GetText());
        return;
    }
    // Two number ranges share this field. Team 7 is written with text 1998 as 7, team 1007 with
    // text 1999 also as 7. A number outside both ranges leaves an empty label.
    const int team = attacker.m_sTeam;
    if (team >= 1 && team <= 1000)
        FormatTableText(szOut, nSize, StrDef(1998), team);
    else if (team >= 1001 && team <= 2000)
        FormatTableText(szOut, nSize, StrDef(1999), team - 1000);
    else if (nSize > 0)
        szOut[0] = '\0';
}

}  // namespace

// The window is driven by m_nScheduleWindowState and not by its own visibility, so code that shows
// or hides it elsewhere must keep the state in step. A state other than 0 or 1 changes nothing.
int JFieldSceneAB::ToggleWindow26576() {
    if (m_nScheduleWindowState == 0) {
        Show(Find(*this, kScheduleWindow), true);
        m_nScheduleWindowState = 1;
    } else if (m_nScheduleWindowState == 1) {
        Show(Find(*this, kScheduleWindow), false);
        m_nScheduleWindowState = 0;
    }
    return 1;
}

// Handles both kinds of row: a leaf selects a help page, a topic row opens or closes its entries
// by inserting or removing rows in the list. Returns 0 when the row cannot be used or its entry is
// already selected.
int JFieldSceneAB::OnHelpTreeRow(int nRow) {
    auto* list = dynamic_cast<SListBox*>(Find(*this, kHelpTree));
    if (list == nullptr || nRow < 0 || nRow >= list->m_sCount) return 0;
    SListBoxTreeItem* row = TreeRow(*list, nRow);
    if (row == nullptr) return 0;
    // m_nEntry means two things: on a leaf it is topic * 10 + entry, on a topic row it is the
    // plain topic index.
    if (row->m_nLevel == kTreeLeaf) {
        if (row->m_nEntry == m_nHelpSelectedEntry) return 0;
        // Several topics may be open at once, so the leaves of the whole list are walked;
        // otherwise the mark of the earlier choice would stay in another topic.
        for (int r = 0; r < list->m_sCount; ++r) {
            if (SListBoxTreeItem* other = TreeRow(*list, r); other != nullptr && other->m_nLevel == kTreeLeaf)
                other->m_bMarked = other == row ? 1 : 0;
        }
        m_nHelpSelectedEntry = row->m_nEntry;
        // Undoes the key built when the topic was opened: 23 gives topic 2, entry 3.
        const int topic = row->m_nEntry / 10;
        const int entry = row->m_nEntry % 10;
        if (topic < 0 || topic >= kNHEntryCount) return 1;
        const NHEntry& help = m_NHEntries[topic];
        const int picture = help.sPicture[entry];
        SControl* image = Find(*this, kHelpPicture);
        // The pictures are spread over two images. Numbers 0 to 17 are frames of image 465; from
        // 18 on they count from zero again in image 467, so 20 is frame 2 there.
        field_ui::SetImage(image, picture < 18 ? 465 : 467);
        field_ui::SetFrame(image, picture < 18 ? picture : picture - 18);
        // The six lines are all written, even the empty ones, so nothing of the previous page
        // remains.
        for (int k = 0; k < kHelpLines; ++k) {
            // The stored line may fill its field with no terminator. The zeroed buffer is one byte
            // longer, which ends the text in any case.
            char line[sizeof(help.szLines[0][0]) + 1] = {};
            std::memcpy(line, help.szLines[entry][k], sizeof(help.szLines[0][0]));
            SetText(Find(*this, kFirstHelpLine + k), line);
        }
        return 1;
    }
    const int topic = row->m_nEntry;
    if (topic < 0 || topic >= kNHEntryCount) return 0;
    const NHEntry& help = m_NHEntries[topic];
    // The topic's entry rows follow it while it is open.
    const SListBoxTreeItem* next = TreeRow(*list, nRow + 1);
    // Whether the topic is open is read from the list itself: a leaf right below belongs to this
    // topic when its key divided by 10 gives the topic index.
    const bool open = next != nullptr && next->m_nLevel == kTreeLeaf && next->m_nEntry / 10 == topic;
    if (open) {
        // Each removal moves the next entry up, so the index stays at nRow + 1 while the loop only
        // counts the used names.
        for (int e = 1; e <= kEntriesPerTopic && EntryName(help, e)[0] != '\0'; ++e)
            list->RemoveItem(nRow + 1);
        row->m_bExpanded = 0;
        return 1;
    }
    int added = 0;
    for (int e = 1; e <= kEntriesPerTopic && EntryName(help, e)[0] != '\0'; ++e) {
        char text[kStrDefLength + 24];
        std::snprintf(text, sizeof(text), "%s %.16s", StrDef(1962), EntryName(help, e));
        auto* entry =
            new SListBoxTreeItem(text, topic * 10 + e, kTreeLeaf, -kEntryIndent, 0, kRowWidth, kRowHeight);
        // Closing a topic destroys its rows, so the mark is rebuilt from m_nHelpSelectedEntry when
        // the topic opens again.
        entry->m_bMarked = topic * 10 + e == m_nHelpSelectedEntry ? 1 : 0;
        // A result of 0 means the list did not take the row, so it is still owned here and must be
        // deleted. Rows inserted before it stay.
        if (list->InsertItem(entry, nRow + 1 + added) == 0) {
            delete entry;
            break;
        }
        ++added;
    }
    row->m_bExpanded = 1;
    // Scrolls just far enough to show the last new row. A topic on row 4 with 5 entries ends on
    // row 9; with top row 0 and 8 visible rows the top becomes 2, and rows 2 to 9 are seen.
    const int lastNew = nRow + added;
    if (list->m_nVisibleRows > 0 && lastNew >= list->m_nTopIndex + list->m_nVisibleRows)
        list->SetTopIndex(lastNew - list->m_nVisibleRows + 1);
    return 1;
}

void JFieldSceneAB::AddCombatLines(JHuman* pAttacker, JHuman* pTarget, int nAmount) {
    // An amount of zero writes no line at all, not even the kill line.
    if (nAmount == 0 || pAttacker == nullptr || pTarget == nullptr) return;
    char label[64];
    AttackerLabel(*this, *pAttacker, label, sizeof(label));
    char line[kStrDefLength * 2];
    // The option governs only the amount line. A negative amount uses its own text and is printed
    // without its sign, so -40 appears as 40.
    if (g_Options.DamageShowToSys != 0) {
        if (nAmount > 0)
            FormatTableText(line, sizeof(line), StrDef(2006), static_cast<const char*>(label), nAmount);
        else
            FormatTableText(line, sizeof(line), StrDef(2196), static_cast<const char*>(label), -nAmount);
        AddSystemLine(*this, line);
    }
    // Equality counts as a kill: 30 points against 30 HP add the line, against 31 they do not.
    if (pTarget->m_nHP <= nAmount) {
        FormatTableText(line, sizeof(line), StrDef(2007), static_cast<const char*>(label));
        AddSystemLine(*this, line);
    }
}

int JFieldSceneB::RequestToggleCharacterState(int nState, int bWithNotice) {
    int mode = static_cast<int8_t>(nState);
    if (JHuman* own = m_pMyHuman) {
        if (own->m_bModelMotionLock != 0) return 1;
        if (mode == -1) mode = own->m_byNameState == 0 ? 1 : 0;
    }
    // The editions with the beginner rule keep young characters out of the other mode.
    if (EditionSwitches[kSwitchBeginnerRule] != 0 && OwnRecord().sLevel < kBeginnerLevel && mode != 0) {
        if (bWithNotice != 0) ShowNoticeText(2037);
        return 1;
    }
    if (field_rules::EventMode1094Runs(m_cEventMode1094)) {
        if (bWithNotice != 0) ShowNoticeText(2002);
        return 1;
    }
    MSG_ObjectModeRequest msg{};
    msg.nMode = mode;
    SendTypedRecord(msg, kMsgObjectMode);
    return 1;
}

void JFieldSceneB::RefreshStampWindow() {
    char text[kStrDefLength * 2];
    for (int k = 0; k < 2; ++k) {
        FormatTableText(text, sizeof(text), StrDef(kStampTexts[k]), static_cast<int>(m_sEventEntryValues[k]));
        SetText(Find(*this, kStampCounters[k]), text);
    }
}

// An id with no text leaves the panel's content as it was, but TooltipSource is still cleared and
// the placing still runs.
int JFieldSceneAB::ShowHelpTooltip(int nControlId) {
    TooltipSource = nullptr;
    const int index = nControlId - kFirstHelpButton;
    const char* text = nullptr;
    if (index >= 0 && index < static_cast<int>(std::size(kHelpButtonTexts)))
        text = StrDef(kHelpButtonTexts[index]);
    else if (nControlId == 25440)
        text = StrDef(2036);
    if (text != nullptr) {
        TooltipPanel& panel = tooltip::Panel(tooltip::kMainSet);
        tooltip::HideLines(panel);
        tooltip::WriteLine(panel, 0, text, kTooltipColour);
        tooltip::SizeByRule3(panel, 1);
    }
    PlaceTooltipAtCursor();
    return 1;
}

int JFieldSceneB::OnNumberButton(int nControlId) {
    return EnterNumberDigit(nControlId - kFirstNumberButton);
}

// Accepts the Windows key codes of the digit row (48 to 57) and of the numeric keypad (96 to 105).
// Returns 0 for keys it does not use.
int JFieldSceneAB::OnNumberKey(int nKey) {
    if (nKey == kBackspace) {
        // Slots fill from the front and a negative value means empty, so the last filled slot is
        // searched from the back. After 1 and 2, backspace removes the 2.
        for (int k = kDigits - 1; k >= 0; --k) {
            if (m_nFourSlotEntries[k] < 0) continue;
            m_nFourSlotEntries[k] = -1;
            break;
        }
        RefreshNumberDigits();
        return 1;
    }
    if (nKey >= 48 && nKey <= 57) return EnterNumberDigit(nKey - 48);
    if (nKey >= 96 && nKey <= 105) return EnterNumberDigit(nKey - 96);
    return 0;
}

int JFieldSceneAB::EnterNumberDigit(int nDigit) {
    // With filling from the front and deleting from the back there are no gaps, so a filled last
    // slot means that all four are filled and the digit is ignored.
    if (nDigit < 0 || nDigit > 9 || m_nFourSlotEntries[kDigits - 1] >= 0) return 1;
    for (int32_t& slot : m_nFourSlotEntries) {
        if (slot >= 0) continue;
        slot = nDigit;
        break;
    }
    RefreshNumberDigits();
    return 1;
}

void JFieldSceneAB::RequestPuzzleState() {
    MSG_PuzzleOpen msg{};
    msg.nValue = 1;
    SendTypedRecord(msg, kMsgPuzzle);
}

void JFieldSceneAB::OnPuzzleState(char* pMsg) {
    if (pMsg == nullptr) return;
    int32_t kind = 0;
    // The kind is copied out because a char pointer promises no alignment for a 32-bit read.
    std::memcpy(&kind, pMsg + 12, sizeof(kind));
    switch (kind) {
        case 2:
            ApplyPuzzleAllCounts(pMsg);
            break;
        case 4:
            ApplyPuzzlePieceCount(pMsg);
            break;
        case 6:
            ApplyPuzzleCouponAndPieces(pMsg);
            break;
        case 8:
            ApplyPuzzleCouponCount(pMsg);
            break;
        default:
            // An unknown kind has changed no count, so the coupon check below is skipped.
            return;
    }
    UpdatePuzzleCouponReady();
}
