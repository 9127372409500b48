// The quest window and the quest tracker: the two quest lists rebuilt from the scene's quest slots,
// the tracker panel above the chat list with a row per objective of each tracked quest, a click on
// a quest row (tracking it on and off, showing its description and rewards), the tabs, the abandon
// question and the window's toggle. The same rebuild feeds the auto-hunting's quest monsters and
// writes the quest log file every sixth time.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/character_record.h"
#include "data/inventory.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/object_manager_state.h"
#include "data/quest_record.h"
#include "data/shared_rules.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_tables.h"
#include "field/core/field_scene_b.h"
#include "field/social/quest_details.h"
#include "field/social/quest_slots.h"
#include "field/windows/control_events.h"
#include "field/windows/navi_guide.h"
#include "navigation/auto_hunting.h"
#include "render/colours.h"
#include "ui/quest_rows.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/sscroll_bar.h"
#include "ui/stext.h"
#include "ui/tooltip_panels.h"

using namespace quest_slots;

namespace {

using S = JFieldSceneAB;

constexpr int kQuestWindow = 12289;
constexpr int kQuestLists[2] = {12294, 12295};
constexpr int kTabButtons[2] = {12307, 12308};
constexpr int kDescriptionList = 12296;
constexpr int kRewardGrid = 12297;
constexpr int kMoneyText = 12299;
constexpr int kExpText = 12301;
constexpr int kTrackerPanel = 12304;
constexpr int kTrackerList = 12305;
constexpr int kChatList = 8224;

// The modes differ in what RefreshQuestList keeps. Tracking takes the selected slot again from the
// row selected before the rebuild, progress leaves the selected slots as they are, and the other
// two reset them to -1. The last one also skips the pass that frees tracked entries without a live
// quest.
constexpr int kModeTracking = 0;
constexpr int kModeProgress = 1;
constexpr int kModeRemoved = 2;
constexpr int kModePranless = 3;
// The log file is written when more refreshes than this have happened since the last write.
constexpr int kRefreshesPerSave = 5;

constexpr uint32_t kDoneColour = 0xFFFF9999;
constexpr uint32_t kHeaderColour = 0xFFFFFFAA;
constexpr uint32_t kObjectiveDoneColour = 0x77FFFFFF;
constexpr uint32_t kAbandonNameColour = 0xFF00FF00;
constexpr int16_t kQuestRowWidth = 280;
constexpr int16_t kQuestRowHeight = 16;
constexpr int kTrackerRowHeight = 17;
constexpr int kTrackerMargin = 30;
constexpr int kCheckBoxLeftEdge = 42;

constexpr int kTextLevelPrefix = 1704;
constexpr int kTextComplete = 281;
constexpr int kTextGroupSummary = 1968;
constexpr int kTextNoSelection = 116;
constexpr int kTextAbandonQuestion = 117;
constexpr int kAbandonPurpose = 12302;

// Objective kinds of the progress record.
constexpr int kKindKill = 1;
constexpr int kKindCollect = 2;
constexpr int kKindTimed = 44;
constexpr int kKindGrouped = 89;
// Kinds of the quest table's clear conditions that the tracker re-counts.
constexpr int kTableKill = 1;
constexpr int kTableCollect = 2;
// Names of grouped objectives are joined on one row until it grows past this.
constexpr size_t kGroupLineLength = 25;
constexpr size_t kNameSlotSize = 64;

// Which values go into an objective's text: a monster or item name followed by the two counts, or
// the counts alone.
enum class Args { kNone, kMonster, kItem, kCounts };
struct ObjectiveText {
    int nKind;
    int nText;
    Args args;
};
constexpr ObjectiveText kObjectiveTexts[] = {
    {1, 118, Args::kMonster},  {2, 124, Args::kItem},     {19, 125, Args::kMonster},
    {31, 125, Args::kMonster}, {51, 957, Args::kCounts},  {80, 1844, Args::kItem},
    {86, 1956, Args::kCounts}, {94, 2132, Args::kCounts}, {100, 2359, Args::kCounts},
    {102, 2385, Args::kItem},  {103, 2386, Args::kItem},  {104, 2387, Args::kItem},
};

// Objectives of these kinds get a tracker row even with a target below 1; for other kinds such a
// target marks an unused objective.
bool NeedsNoTarget(int nKind) {
    return nKind == 51 || nKind == 86 || nKind == 94;
}

SListBox* List(S& s, int nId) {
    return control_events::ListById(s, nId);
}

void MonsterName(int nId, char* szOut, size_t nSize) {
    szOut[0] = '\0';
    if (const char* name = BASE_GetMobName(nId)) CopyField(szOut, nSize, name, sizeof(g_szMonsterName[0]));
}

// The objective's own text, by its kind; empty for a kind the tracker has no text for.
void FormatObjective(int nKind, int nTarget, int nCount, int nRequired, char* szOut, size_t nSize) {
    szOut[0] = '\0';
    if (nKind == kKindTimed) {
        // The single space holds a row open for the countdown, whose place AddTrackedQuest records
        // in m_QuestTimerRows.
        std::snprintf(szOut, nSize, " ");
        return;
    }
    for (const ObjectiveText& entry : kObjectiveTexts) {
        if (entry.nKind != nKind) continue;
        char name[256] = {};
        if (entry.args == Args::kMonster) MonsterName(nTarget, name, sizeof(name));
        if (entry.args == Args::kItem && nTarget >= 1 && nTarget < kItemRecordCount)
            GetItemDisplayName(nTarget, name, sizeof(name));
        // The arguments must match the placeholders of the table text: these texts take two
        // numbers, the others a name first. An item id outside the item table leaves the name
        // empty, but the argument is still passed.
        if (entry.args == Args::kCounts)
            FormatTableText(szOut, nSize, StrDef(entry.nText), nCount, nRequired);
        else
            FormatTableText(szOut, nSize, StrDef(entry.nText), static_cast<const char*>(name), nCount,
                            nRequired);
        return;
    }
}

void AddTrackerRow(SListBox& tracker, const char* szText, uint32_t dwColour) {
    tracker.AddItem(new SListBoxItem(szText, dwColour, 0, 0, 0, 0, 0, 0, 0, 0));
}

// A row in the objective form: done quests and complete objectives carry the "complete" mark.
void AddObjectiveRow(SListBox& tracker, const char* szText, bool bMarked, uint32_t dwColour) {
    char row[512];
    if (bMarked)
        std::snprintf(row, sizeof(row), " - %s(%s)", szText, StrDef(kTextComplete));
    else
        std::snprintf(row, sizeof(row), " - %s", szText);
    AddTrackerRow(tracker, row, dwColour);
}

// Units of the item in the bag and its page slots; an uncounted item counts 1.
int CountBagUnits(S& s, int nItemId) {
    const CharacterRecord& own = s.OwnRecord();
    int total = 0;
    auto add = [&](const ItemInstance& item) {
        // Stacks with counts 5, 0 and 3 of the item give 5 + 1 + 3 = 9.
        if (item.wItemId == nItemId) total += item.wCount != 0 ? item.wCount : 1;
    };
    for (const ItemInstance& item : own.Bag) add(item);
    for (const ItemInstance& item : own.BagPage) add(item);
    return total;
}

// Re-counts a tracked quest's objectives (collected items from the bag) and its done flag.
void UpdateCompletion(S& s, const QuestRecord& quest, QuestProgress& record) {
    int counted = 0;
    int done = 0;
    for (int m = 0; m < kQuestObjectiveCount; ++m) {
        // The kind comes from the quest table while target and counts come from the record, so
        // both must list their objectives in the same order.
        const int kind = quest.Clear[m].nKind;
        const bool targeted = record.sTarget[m] > 0;
        if (targeted && kind == kTableCollect) {
            ++counted;
            const int units = CountBagUnits(s, record.sTarget[m]);
            // The comparison is made on the full number before it is narrowed to a byte. With 10
            // required, 7 units store 7 and clear the done flag; 300 units store 10 and count as
            // done.
            if (units < record.byRequired[m]) {
                record.byCount[m] = static_cast<uint8_t>(units);
                record.byDone = 0;
            } else {
                record.byCount[m] = record.byRequired[m];
                ++done;
            }
            continue;
        }
        // Besides kill objectives with a target, an objective of another kind takes part as soon
        // as it requires something; its count is used as the record holds it.
        if ((targeted && kind == kTableKill) || record.byRequired[m] != 0) {
            ++counted;
            if (record.byCount[m] == record.byRequired[m]) ++done;
        }
    }
    // The flag is set only when at least one objective was counted, so a quest without countable
    // objectives keeps the flag it came with. A collect objective that falls short is the one case
    // above that clears it.
    if (counted > 0 && counted == done) record.byDone = 1;
}

// The rows of one tracked quest in slot k.
void AddTrackedQuest(S& s, SListBox& tracker, int k) {
    // Works on a copy: the recounted record has to be written back to the slot, or the quest log
    // file and the next refresh would use the old counts.
    QuestProgress record = Read(s, k);
    const QuestRecord* quest = Quest(record.sQuestId);
    if (quest == nullptr) return;
    UpdateCompletion(s, *quest, record);
    Write(s, k, record);
    const bool questDone = record.byDone != 0;

    char name[sizeof(quest->szTitle) + 1];
    CopyField(name, sizeof(name), quest->szTitle, sizeof(quest->szTitle));
    char line[512];
    std::snprintf(line, sizeof(line), "%s.%d %s", StrDef(kTextLevelPrefix),
                  static_cast<int8_t>(quest->byLevel), name);
    AddTrackerRow(tracker, line, questDone ? kDoneColour : kHeaderColour);

    int groupSum = 0;
    int lastGrouped = -1;
    char groupNames[kQuestObjectiveCount][kNameSlotSize] = {};
    for (int m = 0; m < kQuestObjectiveCount; ++m) {
        const int kind = record.byKind[m];
        if (record.sTarget[m] <= 0 && !NeedsNoTarget(kind)) continue;
        const int count = record.byCount[m];
        const int required = record.byRequired[m];
        // Grouped objectives get no row of their own; their counts are summed and their monster
        // names collected for the summary after the loop.
        if (kind == kKindGrouped) {
            groupSum += count;
            lastGrouped = m;
            MonsterName(record.sTarget[m], groupNames[m], sizeof(groupNames[m]));
            continue;
        }
        // Must run before the row is added: the current number of rows is the index the new row
        // will get. With four rows in the list, the objective's row becomes index 4.
        if (kind == kKindTimed) s.m_QuestTimerRows.nRow[k][m] = tracker.m_sCount;
        char text[512];
        FormatObjective(kind, record.sTarget[m], count, required, text, sizeof(text));
        // The test for a nonzero count keeps an objective with 0 of 0 from showing as complete.
        const bool complete = count != 0 && count >= required;
        const uint32_t colour = questDone ? kDoneColour : complete ? kObjectiveDoneColour : kWhite;
        AddObjectiveRow(tracker, text, questDone || complete, colour);
    }
    if (lastGrouped < 0) return;

    // The group shares one requirement, taken from its last objective. Counts 3 and 4 with 5
    // required sum to 7, which is complete and shown as 5; an incomplete sum is shown as it is.
    const int required = record.byRequired[lastGrouped];
    const bool complete = groupSum != 0 && groupSum >= required;
    char summary[512];
    FormatTableText(summary, sizeof(summary), StrDef(kTextGroupSummary),
                    complete ? std::min(groupSum, required) : groupSum, required);
    const uint32_t colour = complete ? kDoneColour : kWhite;
    AddObjectiveRow(tracker, summary, complete, colour);
    char joined[kQuestObjectiveCount * kNameSlotSize + kQuestObjectiveCount] = {};
    for (const char* monster : groupNames) {
        if (monster[0] == '\0') continue;
        // The length is tested before a name is added, so a row may grow past the limit by one
        // name. Names of 10, 10, 10 and 5 characters join to 32; the fourth finds 32 above 25, so
        // the row is written with a trailing comma and the fourth name starts the next.
        if (std::strlen(joined) > kGroupLineLength) {
            std::snprintf(line, sizeof(line), "    %s,", joined);
            AddTrackerRow(tracker, line, colour);
            joined[0] = '\0';
        }
        if (joined[0] != '\0') std::strncat(joined, ",", sizeof(joined) - std::strlen(joined) - 1);
        std::strncat(joined, monster, sizeof(joined) - std::strlen(joined) - 1);
    }
    // If none of the grouped monsters has a name, the summary row stands alone.
    if (joined[0] == '\0') return;
    std::snprintf(line, sizeof(line), "    %s", joined);
    AddTrackerRow(tracker, line, colour);
}

// Rows follow the order of the tracked list, not that of the quest slots. A quest hidden for want
// of a companion is skipped but stays tracked, so it reappears when the companion is back.
void RebuildTracker(S& s, SListBox& tracker) {
    tracker.Clear();
    // The stored timer rows are indexes into the list just emptied, so the two are cleared
    // together; otherwise a countdown could write into another quest's row.
    s.m_QuestTimerRows.Clear();
    for (int i = 0; i < kTrackedCount; ++i) {
        const int32_t quest = Tracked(i);
        if (quest <= 0 || quest > kLastQuestId || HiddenWithoutPran(s, quest)) continue;
        for (int k = 0; k < kSlots; ++k) {
            if (IsLive(s, k) && Read(s, k).sQuestId == quest) {
                AddTrackedQuest(s, tracker, k);
                break;
            }
        }
    }
}

// The tracker stands on the chat list, a row's height per row and a margin above it.
void PlaceTracker(S& s, SListBox& tracker) {
    SControl* panel = s.ControlById(kTrackerPanel);
    if (panel == nullptr) return;
    const int rows = tracker.m_sCount;
    // An empty tracker is hidden and keeps its position; the next rebuild with rows places it
    // again.
    if (rows == 0) {
        panel->Show(0);
        return;
    }
    SControl* chat = s.ControlById(kChatList);
    if (chat == nullptr) return;
    // The two may have different parents: their edges are compared on the screen.
    int panelX = 0, panelY = 0, chatX = 0, chatY = 0;
    panel->GetAbsolutePosition(&panelX, &panelY);
    chat->GetAbsolutePosition(&chatX, &chatY);
    // The panel moves only while its left edge lines up with the chat list's; elsewhere it stays
    // where it is.
    if (panelX == chatX) {
        const int top = chatY - kTrackerRowHeight * rows - kTrackerMargin;
        // The wanted screen position is turned into the panel's own coordinates by adding the
        // difference. With the chat list at 600 and 5 rows, top is 600 - 85 - 30 = 485; a panel at
        // 500 on the screen and 480 in its parent moves to 465.
        panel->SetPosition(panel->m_sX, static_cast<int16_t>(panel->m_sY + top - panelY));
    }
    panel->Show(1);
}

void ClearDetails(S& s) {
    if (SListBox* description = List(s, kDescriptionList)) description->Clear();
    control_events::SetTextOf(s, kExpText, "0");
    control_events::SetTextOf(s, kMoneyText, "0");
    if (auto* grid = dynamic_cast<SGridBox*>(s.ControlById(kRewardGrid))) grid->Clear();
}

// List and scroll bar each hold a position, so both are set to keep them in step.
void ScrollListTo(SListBox& list, int nRow) {
    list.SetTopIndex(nRow);
    if (list.m_pScrollBar != nullptr) list.m_pScrollBar->SetPosition(nRow);
}

}  // namespace

// Rebuilds both quest lists and the tracker from the slots; nMode decides how much of the
// selection survives. Selection and scroll position are read first, since clearing the lists loses
// them, and tracked entries are tidied before the tracker is drawn from them.
void JFieldSceneAB::RefreshQuestList(int nMode) {
    SListBox* tracker = List(*this, kTrackerList);
    if (g_pObjectManager == nullptr || ControlById(kTrackerPanel) == nullptr) return;
    int selected[2] = {-1, -1};
    int top[2] = {0, 0};
    for (int l = 0; l < 2; ++l) {
        if (const SListBox* list = List(*this, kQuestLists[l])) {
            selected[l] = list->m_nSelection;
            top[l] = list->m_nTopIndex;
        }
    }
    if (nMode == kModeProgress) DropUnconfirmed(*this);
    // Used as a counter, not a flag: SaveQuestLog sets it back to 0 after writing, so the sixth
    // refresh saves. When SaveQuestLog returns early, the count stays above the limit and the next
    // refresh tries again.
    ++m_bQuestLogDirty;
    if (m_bQuestLogDirty > kRefreshesPerSave) SaveQuestLog();

    SListBox* lists[2] = {List(*this, kQuestLists[0]), List(*this, kQuestLists[1])};
    for (SListBox* list : lists) {
        if (list != nullptr) list->Clear();
    }
    if (m_pAutoHunting != nullptr) m_pAutoHunting->AddQuestMonsterKind(0, 1);

    for (int k = 0; k < kSlots; ++k) {
        const QuestProgress record = Read(*this, k);
        const int quest = record.sQuestId;
        // An empty slot has id 0, for which Quest gives null, so the row reference below is taken
        // for known quests alone.
        if (HiddenWithoutPran(*this, quest) || Quest(quest) == nullptr || !IsLive(*this, k)) continue;
        const QuestRecord& row = *Quest(quest);
        // An even value from 0 to 127 goes to the second list; odd values and those from 128 up,
        // negative as a signed byte, go to the first. So 0 and 2 give list 1, while 1 and 128 give
        // list 0.
        const int l = static_cast<int8_t>(row.byImportant) >= 0 && row.byImportant % 2 == 0 ? 1 : 0;
        if (lists[l] != nullptr) {
            char name[sizeof(row.szTitle) + 1];
            CopyField(name, sizeof(name), row.szTitle, sizeof(row.szTitle));
            // The row carries both the quest id and its slot k; a click and the tracking refresh
            // read the slot back from m_sValue.
            lists[l]->AddItem(new SListBoxQuestItem(quest, k, name, record.byDone != 0 ? kDoneColour : kWhite,
                                                    0, 0, kQuestRowWidth, kQuestRowHeight, 0, 0, 0,
                                                    kAlignLeft));
        }
        // Looks at each quest that passed the checks above, whether it is tracked or not, so
        // auto-hunting does not depend on the tracker.
        for (int m = 0; m < kQuestObjectiveCount; ++m) {
            const int kind = record.byKind[m];
            if (record.sTarget[m] > 0 && (kind == kKindKill || kind == kKindGrouped) &&
                m_pAutoHunting != nullptr)
                m_pAutoHunting->AddQuestMonsterKind(record.sTarget[m], 0);
        }
    }

    for (int l = 0; l < 2; ++l) {
        SListBox* list = lists[l];
        // Both lists are required from here on; with one absent, the tracked entries, the tracker
        // and the details stay as they were.
        if (list == nullptr) return;
        // Pulls the scroll position back when the list got shorter. With top 10, 8 visible rows
        // and 15 rows left, 15 <= 18 gives top 7; with 5 rows left it becomes 0.
        if (top[l] != 0 && list->m_sCount <= top[l] + list->m_nVisibleRows)
            top[l] = std::max(0, list->m_sCount - list->m_nVisibleRows);
        list->SetTopIndex(top[l]);
        if (nMode == kModeProgress) continue;
        m_nQuestSelectedSlot[l] = -1;
        if (nMode == kModeTracking) {
            // Turns the old row number into the slot shown there now. This relies on the rebuild
            // giving the same row order, which holds when nothing but the tracking changed.
            if (const auto* row = dynamic_cast<const SListBoxQuestItem*>(list->GetItem(selected[l])))
                m_nQuestSelectedSlot[l] = row->m_sValue;
        }
    }

    if (nMode == kModeTracking || nMode == kModeProgress || nMode == kModeRemoved) {
        for (int i = 0; i < kTrackedCount; ++i) {
            const int32_t quest = Tracked(i);
            if (quest == 0) continue;
            bool held = false;
            for (int k = 0; k < kSlots && !held; ++k)
                held = IsLive(*this, k) && Read(*this, k).sQuestId == quest;
            // Frees the entry in place, so the remaining quests keep their order in the tracker.
            if (!held) SetTracked(i, 0);
        }
    }

    if (tracker != nullptr) {
        RebuildTracker(*this, *tracker);
        PlaceTracker(*this, *tracker);
    }
    if (m_pNaviGuide != nullptr) m_pNaviGuide->RefreshGoButton();

    const int tab = m_nQuestTab == 1 ? 1 : 0;
    // Without a selected slot in the current tab, the description and rewards would belong to no
    // quest, so they are emptied.
    if (m_nQuestSelectedSlot[tab] < 0) {
        ClearDetails(*this);
        return;
    }
    for (int l = 0; l < 2; ++l) {
        SListBox* list = lists[l];
        if (list == nullptr || list->m_bVisible == 0) continue;
        if (nMode == kModeTracking) {
            list->SetSelection(selected[l]);
            ScrollListTo(*list, selected[l] >= 0 ? selected[l] : 0);
        } else {
            ScrollListTo(*list, 0);
        }
    }
}

int JFieldSceneB::OnQuestListClick(int nList, int nRow, int bAllowToggle) {
    if (nList < 0 || nList > 1) return 0;
    SListBox* description = List(*this, kDescriptionList);
    SListBox* list = List(*this, kQuestLists[nList]);
    if (description == nullptr || list == nullptr || list->m_nButtonState != control_events::kListLeftUp)
        return 0;
    m_nQuestTab = nList;
    description->Clear();
    const auto* row = dynamic_cast<const SListBoxQuestItem*>(list->GetItem(nRow));
    m_nSelectedQuestId = row != nullptr ? row->m_sQuestIndex : -1;
    bool toggled = false;
    if (row != nullptr && list->m_bClickedLeftEdge != 0 && bAllowToggle == 1) {
        toggled = Untrack(row->m_sQuestIndex) || Track(row->m_sQuestIndex);
    }
    const int quest = row != nullptr ? row->m_sQuestIndex : 0;
    if (Quest(quest) == nullptr) {
        control_events::SetTextOf(*this, kExpText, "0");
        control_events::SetTextOf(*this, kMoneyText, "0");
        m_nSelectedQuestId = 0;
        if (m_pNaviGuide != nullptr) m_pNaviGuide->SetControlActive(false);
        return 1;
    }
    const int slot = row->m_sValue;
    list->SetSelection(nRow);
    quest_details::Fill(*this, quest, {kDescriptionList, kRewardGrid, kExpText, kMoneyText},
                        g_pObjectManager != nullptr ? g_pObjectManager->m_QuestWindowRewards : nullptr,
                        quest_details::kQuestWindowContainer);
    if (toggled)
        RefreshQuestList(kModeTracking);
    else
        m_nQuestSelectedSlot[nList] = slot;
    if (m_pNaviGuide != nullptr) m_pNaviGuide->RefreshGoButton();
    TooltipStale = 1;
    return 1;
}

int JFieldSceneB::SelectQuestTab(int nTab) {
    if (nTab < 0 || nTab > 1) return 0;
    m_nQuestTab = nTab;
    SListBox* lists[2] = {List(*this, kQuestLists[0]), List(*this, kQuestLists[1])};
    for (SListBox* list : lists) {
        if (list != nullptr) list->Show(0);
    }
    if (lists[nTab] != nullptr) {
        lists[nTab]->Show(1);
        control_events::Focus(*this, lists[nTab]);
    }
    for (int l = 0; l < 2; ++l) {
        SetTabButtonLook(control_events::ButtonById(*this, kTabButtons[l]),
                         lists[l] != nullptr && lists[l]->m_bVisible != 0 ? 1 : 0);
    }
    if (SListBox* other = lists[1 - nTab]) other->SetSelection(-1);
    ClearDetails(*this);
    if (m_pNaviGuide != nullptr) m_pNaviGuide->SetControlActive(false);
    return 1;
}

int JFieldSceneB::OnQuestAbandonButton() {
    const int tab = m_nQuestTab == 1 ? 1 : 0;
    const int slot = m_nQuestSelectedSlot[tab];
    if (slot < 0 || slot >= kSlots) {
        ShowNoticeText(kTextNoSelection);
        return 1;
    }
    if (m_pMessageBox == nullptr) return 1;
    const int quest = Read(*this, slot).sQuestId;
    char name[80];
    QuestName(quest, name, sizeof(name));
    control_events::OpenMessageBox(*this, kAbandonPurpose, StrDef(kTextAbandonQuestion), name,
                                   kAbandonNameColour);
    m_pMessageBox->m_nValue = quest;
    return 1;
}

int JFieldSceneAB::ToggleQuestWindow() {
    SControl* window = ControlById(kQuestWindow);
    if (window == nullptr) return 1;
    window->Show(window->m_bVisible != 0 ? 0 : 1);
    SControlContainer* container = m_pControlContainer;
    // Tests the state after the switch above: a window just opened becomes the active one and its
    // visible list gets the focus.
    if (window->m_bVisible != 0) {
        if (container != nullptr) container->m_pActiveWindow = window;
        for (int id : kQuestLists) {
            SListBox* list = List(*this, id);
            if (list != nullptr && list->m_bVisible != 0) control_events::Focus(*this, list);
        }
    } else if (container != nullptr && container->m_pActiveWindow == window) {
        // Clears the active window only if it is this one, so closing the quest window does not
        // deactivate another that has become active since.
        container->m_pActiveWindow = nullptr;
        g_bTooltipShown = 0;
    }
    return 1;
}
