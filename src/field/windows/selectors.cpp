// The small selectors of the in-game windows: the Enter key that opens the chat input, the item-work
// window 26113 opened for one bag item, the minimap's marker kinds, the relic window's two lists,
// the page, tab and step buttons that show one of several pages or grow a panel by steps, the guild
// territory's upgrade page, the battle-room form's drop-down selectors, the position windows' and
// the minimap's region lists, and the minimap's request button.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/game_clock.h"
#include "base/message_types.h"
#include "base/msg_header.h"
#include "data/item_record.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "field/windows/interface_files.h"
#include "ui/sbutton.h"
#include "ui/scontrol.h"
#include "ui/scontrol_container.h"
#include "ui/seditable_text.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"

using namespace control_events;

// SelectPageOf3 reads this flag: while it is 0, marker kind 2 (control 11843) is refused with
// notice 802.
extern int g_bFactionZone;

namespace {

using S = JFieldSceneAB;

constexpr int kChatPanel = 8196;
constexpr int kChatInput = 8195;
constexpr int kChatOpaque[] = {8224, 8225, 8198};
constexpr uint32_t kOpaque = 0xFFFFFFFF;
constexpr int kWhisperMode = 1;

// OpenWindow26113 does nothing at all while this window is shown.
constexpr int kItemServiceWindow = 13057;
constexpr int kWorkWindow = 26113;
constexpr int kBagWindow = 29585;
constexpr int kBagBeside = 120;
constexpr int kBagRows = 80;
// Window 26113's controls in the order they are bound.
constexpr int kTitle = 0, kPanel = 1, kLine = 2, kButton = 3, kGrid = 4, kValueText = 5, kList = 7,
              kShown = 8;
// Window 13233's controls used by work type 7: its title 13234, its panel 13236 and text 13241.
constexpr int kTitle13233 = 0, kPanel13233 = 1, kText13241 = 6;
constexpr uint32_t kPink = 0xFFFF88FF;
constexpr uint32_t kCyan = 0xFF88FFFF;
constexpr int kValueDivisor = 24;

constexpr int kMarkerKindFirst = 11841;
constexpr int kMarkerKinds = 3;
constexpr int kZoneOnlyKind = 2;
constexpr int kZoneOnlyText = 802;
constexpr int kRelicKindList = 17975;
constexpr int kRelicKindText = 17973;
constexpr int kRelicList = 17980;
constexpr int kRelicListText = 17978;
constexpr int kRelicRows = 7;
constexpr int kRelicRowText = 1023;
constexpr int kRelicKindCaption = 874;
// OnList17980 addresses these by index, so their order matters: the first is hidden before window
// 17990 is checked and closed, the other two after it.
constexpr int kRelicHidden[] = {17999, 18022, kBagWindow};
constexpr int kRelicWindow17990 = 17990;

// Shared by the bag and the storage: both have four pages, and each page grid's id is the first
// grid's id plus the page number.
constexpr int kBagPages = 4;
constexpr int kBagPageGrid = 29588;
constexpr int kBagPageSelector = 29595;
constexpr int kStoragePageGrid = 9220;
constexpr int kStoragePageSelector = 9225;
constexpr int kPranBagPageGrid = 15143;
constexpr int kPranBagPageSelector = 15145;

constexpr int kZoomLevels = 3;
constexpr int kMinimapWindow = 11777;
// One size button of the minimap: the control that was pressed, the interface scale it applies and
// where the minimap window is placed for that scale.
struct ScaleStep {
    int nId;
    float fScale;
    int x;
    int y;
};
constexpr ScaleStep kScaleSteps[] = {{11844, 1.0f, 20, 200}, {11845, 1.5f, 60, 280}, {11846, 2.0f, 100, 365}};
constexpr int kMapWindow = 11793;
constexpr int kMapCheck = 11803;

constexpr int kMoreBars = 8317;
constexpr int kLessBars = 8318;
// The extra hot-key bars 1, 2, 3 and the frame shown with each.
constexpr int kExtraBars[3][2] = {{8335, 8244}, {18789, 18790}, {26452, 26453}};
// Both the number of extra bars and the highest value StepWindowSize writes back to
// m_nHotKeyBarState.
constexpr int kBarStates = 3;
// A special value of m_nHotKeyBarState and not a count of bars: a restore from it shows two bars
// and leaves the "more" button disabled.
constexpr int kRestoredWithMoreOff = 4;

constexpr int kTerritoryTabs = 4;
// The controls of each group have consecutive ids, which the loops rely on: tabs 11090 to 11093,
// rows 11098 to 11103 and check buttons 11104 to 11109.
constexpr int kTerritoryTabFirst = 11090;
constexpr int kTerritoryUpgrades = 6;
constexpr int kTerritoryRowFirst = 11098;
constexpr int kTerritoryUpgradeFirst = 11104;
constexpr int kTerritoryPlanPanel = 11121;
constexpr int kTerritoryOverviewPanel = 11117;
constexpr int kTerritoryOverviewText = 374;
constexpr int kBattleRegionToggle = 28859;
constexpr int kBattleRegionList = 28861;
constexpr int kStartRegionToggle = 17925;
constexpr int kStartRegionList = 17927;

// The battle-room form's six drop-down selectors (mode, map, team size, time, goal, extra): the
// drop panel is the third control of each. Its apply button shows while the form edits the
// settings of the room the player is in, where mode and team size stay as the room has them.
constexpr int kRoomSelectors = 6;
constexpr int kRoomDropPanel = 2;
constexpr int kRoomModeSelector = 0;
constexpr int kRoomSizeSelector = 2;
constexpr int kRoomSettingsApply = 17743;
constexpr int kRoomSizeFixedText = 991;
constexpr int kRoomModeFixedText = 1359;

// The request window that the request notices open, and its button on the minimap, which blinks
// while a request waits there unseen.
constexpr int kRequestWindow = 13393;
constexpr int kRequestButton = 9;  // 11790 among the bottom bar's controls
constexpr int kRequestBlink = 0;

// Both ends belong to the range, so callers pass count - 1 as the upper end.
bool InRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

void SetColourOf(S& s, int nId, uint32_t dwColour) {
    field_ui::SetColour(s.ControlById(nId), dwColour);
}

void SetTableText(SControl* pControl, int nText) {
    field_ui::SetText(pControl, StrDef(nText));
}

// The item-work texts of one work type: title, line and button.
struct WorkTexts {
    int nType;
    int nTitle;
    int nLine;
    int nButton;
};
// Each work type appears once, and types 9 and 10 share their texts. For a type without an entry
// here, OpenWindow26113 stops before it sets any text or colour.
constexpr WorkTexts kWorkTexts[] = {{0, 944, 945, 946},    {5, 950, 951, 952},    {6, 1227, 1229, 1230},
                                    {7, 1487, 1488, 1489}, {8, 1857, 1858, 1859}, {9, 947, 948, 949},
                                    {10, 947, 948, 949}};

// The value line of work types 6 and 8: the item's value field in units of 24.
void ShowWorkValue(S& s, SControl* pText, int nFormat, int nBagRow) {
    // The row is used as an index without a check, so the caller must have made sure it is within
    // the bag. An item id without a record gives the value 0, and the integer division drops the
    // rest: a field of 100 shows 4.
    const ItemRecord* record = game_tables::FindItem(s.OwnRecord().Bag[nBagRow].wItemId);
    const int value = record != nullptr ? record->nLevel / kValueDivisor : 0;
    char text[kStrDefLength + 32];
    FormatTableText(text, sizeof(text), StrDef(nFormat), value);
    field_ui::SetText(pText, text);
}

// A bar counts as shown by the first control of its pair alone, so ShowExtraBar must switch both
// controls together to keep the frame in step with the bar.
bool ExtraBarShown(S& s, int k) {
    return s.IsControlShown(kExtraBars[k][0]);
}

void ShowExtraBar(S& s, int k, bool bShown) {
    for (int id : kExtraBars[k]) field_ui::Show(s.ControlById(id), bShown ? 1 : 0);
}

void EnableButton(S& s, int nId, bool bOn) {
    if (SControl* button = s.ControlById(nId)) button->Enable(bOn ? 1 : 0);
}

// One page of several shown: the chosen grid shown, the others hidden, the selector told.
void ShowOnePage(S& s, int nFirstGrid, int nPages, int nSelector, int nPage) {
    // Showing and hiding happen in one pass, so exactly the chosen page is asked to show. For the
    // bag, page 2 shows grid 29590 and hides 29588, 29589 and 29591.
    for (int k = 0; k < nPages; ++k) field_ui::Show(s.ControlById(nFirstGrid + k), k == nPage ? 1 : 0);
    if (auto* selector = dynamic_cast<SGridBox*>(s.ControlById(nSelector))) selector->m_nSelected = nPage;
}

// Coloured tabs with a panel each: the chosen tab lit and its panel shown.
template <size_t N, class Panel>
int SelectColouredTab(S& s, SButton* const (&tabs)[N], Panel* const (&panels)[N], int nTab, int32_t* pKept) {
    // An index out of range or a missing tab button leaves the looks, the panels and the kept
    // index as they were. Tabs and panels share the size N, so arrays of different lengths do not
    // compile.
    if (!InRange(nTab, 0, static_cast<int>(N) - 1) || tabs[nTab] == nullptr) return 1;
    for (size_t k = 0; k < N; ++k) {
        s.SetTabButtonLook(tabs[k], static_cast<int>(k) == nTab ? 1 : 0);
        field_ui::Show(panels[k], static_cast<int>(k) == nTab ? 1 : 0);
    }
    *pKept = nTab;
    return 1;
}

}  // namespace

// The result is 0 when the chat panel is already open or another edit box has the focus. It is 1
// when the event mode is 0, where nothing opens, and after the panel has been opened here.
int JFieldSceneAB::OnEnterKey() {
    SControl* focus = m_pControlContainer != nullptr ? m_pControlContainer->m_pFocus : nullptr;
    const bool typing = focus != nullptr && focus->m_nKind == kControlKindEditBox;
    SControl* input = ControlById(kChatInput);
    if (IsControlShown(kChatPanel)) {
        // With the panel open, Enter only brings the focus back to the input; an input that
        // already has it is left alone.
        if (input != nullptr && focus != input) Focus(*this, input);
        return 0;
    }
    // The player is typing in some other edit box, so Enter must not open the chat and take the
    // focus away.
    if (typing) return 0;
    if (m_cEventMode1099 == 0) return 1;
    Show(*this, kChatPanel);
    Focus(*this, input);
    for (int id : kChatOpaque) SetColourOf(*this, id, kOpaque);
    // The kept mode is applied again to the opened panel, except in mode 1, which is left as it
    // stands.
    if (m_nChatMode != kWhisperMode) SetChatMode(m_nChatMode);
    return 1;
}

// Works in stages: the previous work is cleared, the window and the bag are placed, the window is
// shown and the work is recorded, and then the texts and the setup of the work type follow. The
// later checks end only the last stage, so the window stays open after them.
void JFieldSceneAB::OpenWindow26113(int nWorkType, int nBagRow) {
    if (IsControlShown(kItemServiceWindow)) return;
    SControl** c = m_pItemWork26113Controls;
    // A new work starts without the item a previous one placed.
    m_WorkSlotItem = {};
    field_ui::ClearGrid(c[kGrid]);
    if (auto* list = dynamic_cast<SListBox*>(c[kList])) list->Clear();
    field_ui::Hide(c[kPanel]);

    SControl* window = ControlById(kWorkWindow);
    SControl* bag = ControlById(kBagWindow);
    if (window != nullptr) {
        const field_ui::Screen screen = field_ui::CurrentScreen();
        // Without a bag control the work window is centred by its own width alone.
        const int bagWidth = bag != nullptr ? bag->m_sW : 0;
        // The window and the bag are centred by the sum of their widths, and the gap of 120 is
        // added afterwards. On a screen 1024 wide, with a window of 300 and a bag of 200, x is 262
        // and the bag starts at 682.
        const int x = (screen.W - window->m_sW - bagWidth) / 2;
        const int y = (screen.H - window->m_sH) / 2;
        field_ui::Place(window, x, y);
        field_ui::Place(bag, x + window->m_sW + kBagBeside, y);
    }
    field_ui::Show(c[kShown], 1);
    field_ui::Show(window, 1);
    m_nItemWork26113Kind = nWorkType;
    // The row is kept in 16 bits; a negative row such as -1 survives the cast and still means
    // none.
    m_wWnd26113Companion = static_cast<int16_t>(nBagRow);
    // Only work type 0 goes on without a bag row; the other types need the item they were opened
    // for.
    if (nWorkType != 0 && nBagRow < 0) return;

    const WorkTexts* texts = nullptr;
    for (const WorkTexts& entry : kWorkTexts) {
        if (entry.nType == nWorkType) texts = &entry;
    }
    if (texts == nullptr) return;
    const bool rowInBag = InRange(nBagRow, 0, kBagRows - 1);
    // Type 7 passes the row to RefreshInventorySlot without a further check, so it has to be valid
    // here. Types 6 and 8 test rowInBag at each use instead.
    if (nWorkType == 7 && !rowInBag) return;
    // Type 7 writes its title into window 13233's title control, while its line and button texts
    // go to window 26113 as for the other types.
    SetTableText(nWorkType == 7 ? m_pItemWork13233Controls[kTitle13233] : c[kTitle], texts->nTitle);
    SetTableText(c[kLine], texts->nLine);
    SetTableText(c[kButton], texts->nButton);
    switch (nWorkType) {
        case 0:
        case 5:
        case 9:
        case 10:
            field_ui::Hide(c[kValueText]);
            field_ui::Show(bag, 1);
            // The panel colour tells the works apart: white for type 0, pink for type 5 and cyan
            // for types 9 and 10.
            field_ui::SetColour(c[kPanel], nWorkType == 0 ? kOpaque : nWorkType == 5 ? kPink : kCyan);
            break;
        case 6:
        case 8:
            field_ui::Show(c[kValueText], 1);
            if (rowInBag) RefreshInventorySlot(nBagRow, 2);
            field_ui::SetColour(c[kPanel], kCyan);
            if (rowInBag) {
                // Both types use format text 1228, but type 6 writes the value into window 13233's
                // text 13241 and type 8 into this window's own value text.
                SControl* target = nWorkType == 6 ? m_pItemWork13233Controls[kText13241] : c[kValueText];
                ShowWorkValue(*this, target, 1228, nBagRow);
            }
            break;
        case 7: {
            field_ui::Show(c[kValueText], 1);
            RefreshInventorySlot(nBagRow, 2);
            field_ui::SetColour(m_pItemWork13233Controls[kPanel13233], kCyan);
            char text[kStrDefLength + 32];
            // Type 7 does not read the item's value field; its line is filled with 0.
            FormatTableText(text, sizeof(text), StrDef(1490), 0);
            field_ui::SetText(c[kValueText], text);
            break;
        }
        default:
            break;
    }
}

int JFieldSceneB::SelectPageOf3(int nControlId) {
    const int kind = nControlId - kMarkerKindFirst;
    if (!InRange(kind, 0, kMarkerKinds - 1)) {
        m_nMinimapMarkerKind = -1;
        return 1;
    }
    if (kind == kZoneOnlyKind && g_bFactionZone == 0) {
        ShowNoticeText(kZoneOnlyText);
        return 1;
    }
    for (int k = 0; k < kMarkerKinds; ++k) field_ui::SetSelected(ControlById(kMarkerKindFirst + k), 0);
    if (m_byMarkerKindLocks[kind] != 0) return 1;
    m_nMinimapMarkerKind = kind;
    field_ui::SetSelected(ControlById(nControlId), 1);
    return 1;
}

int JFieldSceneAB::OnList17980(int, int nRow) {
    if (LastListAction(*this, kRelicList) != kListLeftUp || !InRange(nRow, 0, kRelicRows - 1)) return 1;
    Hide(*this, kRelicList);
    if (g_pObjectManager != nullptr) g_pObjectManager->m_nRelicIndex = nRow;
    SetTextOf(*this, kRelicListText, StrDef(kRelicRowText + nRow));
    SendHeaderOnly(kMsgRelicData);
    Hide(*this, kRelicHidden[0]);
    if (IsControlShown(kRelicWindow17990)) {
        Hide(*this, kRelicWindow17990);
        ClearInventoryMarks(-1);
        CloseWindow17990();
    }
    Hide(*this, kRelicHidden[1]);
    Hide(*this, kRelicHidden[2]);
    RefreshRelicList();
    return 1;
}

int JFieldSceneAB::OnList17975(int, int nEventCode) {
    if (LastListAction(*this, kRelicKindList) != kListLeftUp) return 1;
    Hide(*this, kRelicKindList);
    // Any released left button closes the list, but only the value 0 writes the caption.
    if (nEventCode == 0) SetTextOf(*this, kRelicKindText, StrDef(kRelicKindCaption));
    return 1;
}

// ---- pages, tabs and steps ----

int JFieldSceneB::SelectPageOf4B(int nPage) {
    if (!InRange(nPage, 0, kBagPages - 1)) return 1;
    if (OwnRecord().BagPage[nPage].wItemId == 0) {
        OnLockedBagPage(nPage);
        return 1;
    }
    ShowOnePage(*this, kBagPageGrid, kBagPages, kBagPageSelector, nPage);
    return 1;
}

int JFieldSceneB::SelectPageOf4A(int nPage) {
    if (!InRange(nPage, 0, kBagPages - 1) || g_pObjectManager == nullptr) return 1;
    if (g_pObjectManager->m_Storage[kStoragePageItemSlot + nPage].wItemId == 0) return 1;
    ShowOnePage(*this, kStoragePageGrid, kBagPages, kStoragePageSelector, nPage);
    return 1;
}

int JFieldSceneB::SelectPageOf2(int nPage) {
    if (!InRange(nPage, 0, kPranBagPageCount - 1) || g_pObjectManager == nullptr) return 1;
    if (g_pObjectManager->m_PranRecord.BagPage[nPage].wItemId == 0) return 1;
    ShowOnePage(*this, kPranBagPageGrid, kPranBagPageCount, kPranBagPageSelector, nPage);
    return 1;
}

int JFieldSceneB::SelectTabOf9(int nTab) {
    return SelectColouredTab(*this, m_pSkillTabs, m_pSkillLists, nTab, &m_nSkillWindowTab);
}

int JFieldSceneB::SelectTabOf8(int nTab) {
    return SelectColouredTab(*this, m_pSkillTrainerTabs, m_pSkillTrainerLists, nTab, &m_nSkillTrainerTab);
}

int JFieldSceneAB::SelectTabOf6(int nIndex) {
    if (!InRange(nIndex, 0, kRoomSelectors - 1)) return 1;
    // While the apply button shows, mode and team size answer with a notice and return before the
    // loop, so a drop panel that is open stays open.
    if (IsControlShown(kRoomSettingsApply)) {
        if (nIndex == kRoomSizeSelector) {
            ShowNoticeText(kRoomSizeFixedText);
            return 1;
        }
        if (nIndex == kRoomModeSelector) {
            ShowNoticeText(kRoomModeFixedText);
            return 1;
        }
    }
    for (int k = 0; k < kRoomSelectors; ++k) {
        SControl* panel = m_pBattleRoomSelectors[k][kRoomDropPanel];
        // At most one drop panel is open afterwards, and choosing the open one closes it. With
        // panel 1 open, index 1 closes it, while index 3 closes panel 1 and opens panel 3.
        field_ui::Show(panel, k == nIndex && !field_ui::Shown(panel) ? 1 : 0);
    }
    return 1;
}

int JFieldSceneB::StepMinimapZoom(int nControlId) {
    const int step = nControlId == 11780 ? -1 : 1;
    m_nMinimapZoom = std::clamp(m_nMinimapZoom + step, 0, kZoomLevels - 1);
    return 1;
}

int JFieldSceneB::SetMinimapScale(int nControlId) {
    for (const ScaleStep& step : kScaleSteps) {
        if (step.nId != nControlId) continue;
        field_ui::Place(ControlById(kMinimapWindow), step.x, step.y);
        ApplyInterfaceScale(step.fScale);
        return 1;
    }
    return 1;
}

int JFieldSceneAB::OnWindow8577Button11801(int nValue) {
    const int v = std::clamp(nValue, 0, 255);
    // The slider value counts as transparency, so it is inverted into alpha: 0 gives 0xFFFFFFFF,
    // fully opaque, 100 gives 0x9BFFFFFF and 255 gives 0x00FFFFFF, invisible.
    const auto alpha = static_cast<uint32_t>(255 - v);
    field_ui::SetColour(ControlById(kMapWindow), alpha << 24 | 0x00FFFFFF);
    return 1;
}

int JFieldSceneAB::ToggleMapCheck11803() {
    ToggleChecked(*this, kMapCheck);
    return 1;
}

// Besides hiding the box, this empties its list and typed text, so that nothing is left over at
// the next opening, and drops the focus so that keys no longer go to a hidden edit box.
int JFieldSceneAB::HideMemoEditor() {
    field_ui::Hide(m_pMiniMapBox11809);
    if (m_pMiniMapBoxList != nullptr) {
        m_pMiniMapBoxList->Clear();
        if (m_pMiniMapBoxList->m_pEditBox != nullptr) m_pMiniMapBoxList->m_pEditBox->SetText("");
    }
    ClearFocus(*this);
    return 1;
}

int JFieldSceneAB::SelectMemoType(int nIndex) {
    const int count = static_cast<int>(std::size(m_pMiniMapBoxControls));
    if (!InRange(nIndex, 0, count - 1)) return 1;
    // The buttons act as a radio group: the chosen one is marked and the others are cleared in the
    // same pass.
    for (int k = 0; k < count; ++k) field_ui::SetSelected(m_pMiniMapBoxControls[k], k == nIndex ? 1 : 0);
    return 1;
}

int JFieldSceneAB::ToggleWindow14121() {
    // The window switched here is 14119, the same one that HideWindow14119 closes.
    ToggleShown(*this, 14119);
    return 1;
}

int JFieldSceneAB::HideWindow14119() {
    Hide(*this, 14119);
    return 1;
}

int JFieldSceneAB::StepHelpPage(int nControlId) {
    int page = m_nHelpPage + (nControlId == 14362 ? -1 : 1);
    // The upper limit is applied before the lower one on purpose of the empty case: with a page
    // count of 0 this gives -1, which the next line raises to 0. In the other order -1 would reach
    // ShowHelpPage.
    page = std::min(page, m_nHelpPageCount - 1);
    page = std::max(page, 0);
    ShowHelpPage(page);
    return 1;
}

int JFieldSceneB::StepPanelSize(int nControlId) {
    const int step = nControlId == 8332 ? 1 : -1;
    SetSystemListSize(std::clamp(m_nSystemListStep + step, 0, kListStepMax));
    return 1;
}

int JFieldSceneB::StepWindowSize(int nStep) {
    if (nStep > 0) {
        for (int k = 0; k < kBarStates; ++k) {
            if (ExtraBarShown(*this, k)) continue;
            ShowExtraBar(*this, k, true);
            break;
        }
    } else if (nStep < 0) {
        for (int k = kBarStates - 1; k >= 0; --k) {
            if (!ExtraBarShown(*this, k)) continue;
            ShowExtraBar(*this, k, false);
            break;
        }
    } else {
        ShowExtraBar(*this, 0, false);
        ShowExtraBar(*this, 1, false);
        const int kept = m_nHotKeyBarState;
        const int shown = kept == kRestoredWithMoreOff ? 2 : std::clamp(kept, 0, kBarStates);
        for (int k = 0; k < shown; ++k) ShowExtraBar(*this, k, true);
    }
    int shown = 0;
    for (int k = 0; k < kBarStates; ++k) shown += ExtraBarShown(*this, k) ? 1 : 0;
    const bool moreOff = nStep == 0 && m_nHotKeyBarState == kRestoredWithMoreOff;
    m_nHotKeyBarState = shown;
    EnableButton(*this, kMoreBars, shown < kBarStates && !moreOff);
    EnableButton(*this, kLessBars, shown > 0);
    SetSystemListSize(m_nSystemListStep);
    return 1;
}

// ---- the guild territory's upgrade page ----

int JFieldSceneAB::SelectTerritoryTab(int nIndex) {
    if (!InRange(nIndex, 0, kTerritoryTabs - 1)) return 1;
    for (int k = 0; k < kTerritoryTabs; ++k) field_ui::SetSelected(ControlById(kTerritoryTabFirst + k), 0);
    // The tab chooses the row of the upgrade table, while SelectTerritoryRow chooses the column.
    // The new index must be stored before the refresh, which follows the change.
    m_nTerritoryRow = nIndex;
    RefreshTerritoryUpgradeTable();
    return 1;
}

int JFieldSceneAB::SelectTerritoryRow(int nIndex) {
    if (!InRange(nIndex, 0, kTerritoryUpgrades - 1)) return 1;
    for (int k = 0; k < kTerritoryUpgrades; ++k)
        field_ui::SetSelected(ControlById(kTerritoryRowFirst + k), 0);
    m_nTerritoryColumn = nIndex;
    RefreshTerritoryUpgradeTable();
    return 1;
}

int JFieldSceneAB::ToggleTerritoryUpgrade(int nIndex) {
    if (!InRange(nIndex, 0, kTerritoryUpgrades - 1)) return 1;
    // The plan the upgrade request sends follows the check button.
    m_bTerritoryPlan[nIndex] = static_cast<uint8_t>(ToggleChecked(*this, kTerritoryUpgradeFirst + nIndex));
    return 1;
}

// Opening the plan panel starts a new plan: the check buttons and m_bTerritoryPlan are cleared
// together, since the two must agree. The column goes back to 0, while the row chosen by the tab
// is kept.
int JFieldSceneAB::ShowTerritoryUpgradePanel() {
    Show(*this, kTerritoryPlanPanel);
    Hide(*this, kTerritoryOverviewPanel);
    for (int k = 0; k < kTerritoryUpgrades; ++k) {
        field_ui::SetSelected(ControlById(kTerritoryRowFirst + k), 0);
        field_ui::SetSelected(ControlById(kTerritoryUpgradeFirst + k), 0);
        m_bTerritoryPlan[k] = 0;
    }
    m_nTerritoryColumn = 0;
    RefreshTerritoryUpgradeTable();
    return 1;
}

// Going back to the overview leaves the plan toggles alone; they are cleared when the plan panel
// is next shown.
int JFieldSceneAB::ShowTerritoryOverviewPanel() {
    Show(*this, kTerritoryOverviewPanel);
    Hide(*this, kTerritoryPlanPanel);
    RefreshTerritoryUpgradeTable();
    ShowNoticeText(kTerritoryOverviewText);
    return 1;
}

// ---- the position windows' region lists ----

int JFieldSceneAB::ToggleBattlePositionRegions(int nControlId) {
    // Only the toggle button can open the list; any other control that leads here closes it.
    if (nControlId == kBattleRegionToggle)
        ToggleShown(*this, kBattleRegionList);
    else
        Hide(*this, kBattleRegionList);
    return 1;
}

void JFieldSceneAB::MarkRequestWaiting() {
    // A start time other than 0 marks the button as blinking; ToggleWindow11790 sets it back to 0.
    m_dwBlinkStarts[kRequestBlink] = field_rules::RunningTime(GameTime());
}

int JFieldSceneB::ToggleWindow11790() {
    m_dwBlinkStarts[kRequestBlink] = 0;
    if (SControl* button = m_pBottomBarControls[kRequestButton]) button->SetUserFlag(0);
    SControl* window = ControlById(kRequestWindow);
    if (window == nullptr) return 1;
    window->Show(window->m_bVisible != 0 ? 0 : 1);
    if (SControlContainer* container = m_pControlContainer) {
        if (window->m_bVisible != 0)
            container->m_pActiveWindow = window;
        else if (container->m_pActiveWindow == window)
            container->m_pActiveWindow = nullptr;
    }
    return 1;
}

// The region picker of the minimap window: opened, its rows are read again from the region table
// and it starts at its first row.
int JFieldSceneAB::ToggleWindow19649(int) {
    SListBox* list = m_pQuestInfoList;
    if (list == nullptr) return 1;
    // The state is read before the list is switched, because it decides whether the rows have to
    // be filled; closing leaves them as they are.
    const bool open = !field_ui::Shown(list);
    field_ui::Show(list, open ? 1 : 0);
    if (!open) return 1;
    list->Clear();
    FillRegionList();
    // The selection comes after the filling, since Clear has just removed the rows it refers to.
    list->SetSelection(0);
    return 1;
}

int JFieldSceneAB::ToggleStartPositionRegions(int nControlId) {
    // The same rule as in ToggleBattlePositionRegions, for list 17927: its own button toggles the
    // list and other controls close it.
    if (nControlId == kStartRegionToggle)
        ToggleShown(*this, kStartRegionList);
    else
        Hide(*this, kStartRegionList);
    return 1;
}
