// The AB layer's first windows: the skill, skill trainer and skill reset windows (an older layout
// form bound first, the newer one after it into the same members), the options window with its
// choice lists, the two help windows and the quest window with its two panels.
#include "field/core/field_scene_ab.h"
#include "field/ui/ab_interface_steps.h"
#include "render/text_measure.h"
#include "ui/sbutton.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/sscroll_bar.h"
#include "ui/stext.h"

namespace field_ui::ab {
namespace {

// The bases of the option pairs (each with base + 1), in the members' order.
constexpr int kOptionPairBases[18] = {11508, 11513, 11518, 11529, 11534, 11539, 11544, 11549, 11554,
                                      11559, 11564, 11569, 11574, 11579, 11584, 11589, 11594, 11599};
// These four go into m_pOptionRowTexts[0..3]; the value texts of kOptionRows follow from index 4,
// so the table's length fixes that offset.
constexpr int kOptionRowHeads[4] = {11652, 11655, 11653, 11656};
// Option row k: its value text, second control and list.
constexpr int kOptionRows[12][3] = {{11647, 11649, 11650}, {11607, 11609, 11610}, {11632, 11634, 11635},
                                    {11617, 11619, 11620}, {11622, 11624, 11625}, {11642, 11644, 11645},
                                    {11637, 11639, 11640}, {11602, 11604, 11605}, {11612, 11614, 11615},
                                    {11627, 11629, 11630}, {11658, 11660, 11661}, {25442, 25444, 25445}};
// The newer help window is centred by this fixed width and not by the control's own m_sW; its top
// is the next constant times the screen scale.
constexpr int kHelpWidth = 800;
constexpr int kHelpTop = 100;

// The two forms of the skill reset window: window, controls, rows A and B with the number used,
// the extra control; the older form's controls show no row tooltips.
struct SkillResetForm {
    int nWindow, nControls, nControlCount, nRowsA, nRowsB, nRowCount, nExtra;
    bool bTooltipsOff;
};
// Both forms write the same arrays, so no count may exceed the members' sizes of 7 controls and 42
// rows. The older form fills the first 4 and 24 entries.
constexpr SkillResetForm kOlderResetWindow = {18203, 18210, 4, 18217, 18256, 24, 18214, true};
constexpr SkillResetForm kNewerResetWindow = {19200, 19210, 7, 19236, 19278, 42, 19233, false};

// Called once per form, older first, with both calls writing the same members. A form whose window
// is not in the layout returns at once and leaves the control arrays, the rows and the item slot
// as they were.
void SkillResetWindow(JFieldSceneAB& w, const Binder& b, const SkillResetForm& form) {
    SControl* reset = b.Bind(w.m_pSkillResetWnd, form.nWindow);
    if (reset == nullptr) return;
    BindFirst(b, w.m_pSkillResetControls, form.nControls, form.nControlCount);
    // The flag is part of the loop condition, so the newer form skips the loop and its controls
    // keep their tooltip setting.
    for (int k = 0; form.bTooltipsOff && k < form.nControlCount; ++k)
        SetRowTooltips(w.m_pSkillResetControls[k], 0);
    BindFirst(b, w.m_pSkillResetRowsA, form.nRowsA, form.nRowCount);
    BindFirst(b, w.m_pSkillResetRowsB, form.nRowsB, form.nRowCount);
    // Rows start hidden in both columns; entry k of A and entry k of B belong to the same row, for
    // example 19236 and 19278 for row 0 of the newer form.
    for (int k = 0; k < form.nRowCount; ++k) {
        Hide(w.m_pSkillResetRowsA[k]);
        Hide(w.m_pSkillResetRowsB[k]);
    }
    b.Bind(w.m_pSkillResetExtra, form.nExtra);
    Hide(reset);
    // No bag item has opened the window yet, and -1 stands for that because 0 could be a real
    // slot.
    w.m_nSkillResetItemSlot = -1;
}

// Puts the window's left edge at the middle of the screen and its top a quarter down: on 1024 x
// 768 that is 512, 192. Window17958 later places the character window against this position.
void PlaceSkillWindow(SControl* pWindow, const Screen& screen) {
    Place(pWindow, screen.W / 2, screen.H / 4);
    Hide(pWindow);
}

// Hides the newer windows before binding the older ones. It also clears the spell bar options,
// which OptionsWindow fills later, so they stay null when the layout has no window 11521.
void OlderSkillWindows(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    Hide(b.Find(10065));
    Hide(b.Find(10512));
    Hide(b.Find(19200));
    w.m_pSpellBarOptions[0] = nullptr;
    w.m_pSpellBarOptions[1] = nullptr;
    if (SControl* skills = b.Bind(w.m_pSkillWnd, 9985)) {
        // The older form has five tabs, 9988 to 9992, directly followed by its five lists. TabSet
        // gets the same count, so the last three entries of the eight are not part of the set.
        BindFirst(b, w.m_pSkillTabs, 9988, 5);
        BindFirst(b, w.m_pSkillLists, 9993, 5);
        TabSet(w, w.m_pSkillTabs, w.m_pSkillLists, 5, true);
        b.Bind(w.m_pSkillPointText, 9999);
        PlaceSkillWindow(skills, screen);
    }
    if (SControl* trainer = b.Bind(w.m_pSkillTrainerWnd, 10241)) {
        BindFirst(b, w.m_pSkillTrainerTabs, 10248, 4);
        BindFirst(b, w.m_pSkillTrainerLists, 10244, 4);
        TabSet(w, w.m_pSkillTrainerTabs, w.m_pSkillTrainerLists, 4, true);
        Hide(trainer);
    }
    SkillResetWindow(w, b, kOlderResetWindow);
}

// Must run after OlderSkillWindows: it binds into the same members, so a layout holding both forms
// ends with the newer one. Here the arrays are used in full, eight skill tabs and seven trainer
// tabs.
void NewerSkillWindows(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    if (SControl* skills = b.Bind(w.m_pSkillWnd, 10065)) {
        b.BindRange(w.m_pSkillTabs, 10068);
        b.BindRange(w.m_pSkillLists, 10076);
        TabSet(w, w.m_pSkillTabs, w.m_pSkillLists, 8, true);
        b.Bind(w.m_pSkillPointText, 10085);
        PlaceSkillWindow(skills, screen);
    }
    if (SControl* trainer = b.Bind(w.m_pSkillTrainerWnd, 10512)) {
        b.BindRange(w.m_pSkillTrainerTabs, 10522);
        b.BindRange(w.m_pSkillTrainerLists, 10515);
        TabSet(w, w.m_pSkillTrainerTabs, w.m_pSkillTrainerLists, 7, true);
        Hide(trainer);
    }
    SkillResetWindow(w, b, kNewerResetWindow);
}

// Binds the options window and its rows, then fills them. It does not hide the window;
// HideFieldSceneWindows does that at the end of the social step.
void OptionsWindow(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    SControl* options = b.Bind(w.m_pOptionWnd, 11521);
    if (options == nullptr) return;
    // A window taller than the screen is pinned to the top, so its upper edge stays reachable. On
    // a screen 768 high, a height of 600 gives y = 84 and a height of 800 gives 0.
    const int y = options->m_sH > screen.H ? 0 : (screen.H - options->m_sH) / 2;
    Place(options, (screen.W - options->m_sW) / 2, y);
    b.BindRange(w.m_pOptionPages, 11761);
    b.BindRange(w.m_pOptionTabs, 11765);
    TabSet(w, w.m_pOptionTabs, w.m_pOptionPages, 4, false);
    // Pair k is two neighbouring ids: k = 0 gives 11508 and 11509.
    for (int k = 0; k < 18; ++k) {
        w.m_pOptionPairs[k][0] = b.Find(kOptionPairBases[k]);
        w.m_pOptionPairs[k][1] = b.Find(kOptionPairBases[k] + 1);
    }
    b.BindIds(w.m_pOptionExtras, {11716, 11756, 11758, 24978, 24980});
    Hide(w.m_pOptionExtras[0]);
    w.m_pSpellBarOptions[0] = b.Find(8585);
    w.m_pSpellBarOptions[1] = b.Find(8592);
    for (int k = 0; k < 4; ++k) w.m_pOptionRowTexts[k] = b.Find(kOptionRowHeads[k]);
    // Row k spreads over three arrays, with its text shifted by the four heads: row 0 puts 11647
    // at text index 4, and 11649 and 11650 at index 0 of the controls and lists.
    for (int k = 0; k < 12; ++k) {
        w.m_pOptionRowTexts[4 + k] = b.Find(kOptionRows[k][0]);
        w.m_pOptionRowControls[k] = b.Find(kOptionRows[k][1]);
        w.m_pOptionRowLists[k] = b.Find<SListBox>(kOptionRows[k][2]);
    }
    // Filling and refreshing come last, once the pages, pairs and row lists are in their members.
    w.FillOptionChoiceLists();
    w.RefreshGameOptionsPage();
}

// m_pHelpWnd is bound three times. The first pass hides 22576, the second puts the older 14337 in
// the member while LoadHelp runs, and the third makes 22576 the lasting binding.
void HelpWindows(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    Hide(b.Bind(w.m_pHelpWnd, 22576));
    if (SControl* older = b.Bind(w.m_pHelpWnd, 14337)) {
        Place(older, screen.W / 2 - older->m_sW / 2, screen.H / 2 - older->m_sH / 2);
        Hide(older);
        SControl* corner = b.Bind(w.m_pWnd14351, 14351);
        b.BindRange(w.m_pHelpLines, 14354);
        // The corner window sits flush right, 5 pixels above the system message list, which must
        // be bound and placed by now. With the list at y = 600 and a corner height of 100, y
        // becomes 495.
        if (const SControl* list = w.m_pSystemMessageList; corner != nullptr && list != nullptr)
            Place(corner, screen.W - corner->m_sW, list->m_sY - corner->m_sH - 5);
        w.LoadHelp();
    }
    SControl* help = b.Bind(w.m_pHelpWnd, 22576);
    if (help == nullptr) return;
    Hide(help);
    SListBox* topics = b.Bind(w.m_pHelpTopicList, 22578);
    b.Bind(w.m_pControl22582, 22582);
    b.BindRange(w.m_pHelpControls, 22592);
    if (topics != nullptr) {
        SetHoverSelection(topics);
        // The topics take no clicks of their own.
        topics->Enable(0);
    }
    w.LoadNH();
    // The scroll position is reset after LoadNH, so the list starts at its first topic whatever
    // the load did to it.
    if (topics != nullptr && topics->m_pScrollBar != nullptr) topics->m_pScrollBar->SetPosition(0);
    // A screen 1280 wide gives x = 240, and a scale of 1.5 gives y = 150; the cast drops any
    // fraction.
    Place(help, (screen.W - kHelpWidth) / 2, static_cast<int>(screen.s * kHelpTop));
}

void QuestWindow(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    SControl* quest = b.Bind(w.m_pQuestWnd, 12289);
    if (quest == nullptr) return;
    b.BindRange(w.m_pQuestPages, 12294);
    b.BindRange(w.m_pQuestTabs, 12307);
    b.BindIds(w.m_pQuestControls, {12296, 12297, 12299, 12301, 12304, 12305, 12306, 12310});
    // The second page must be hidden before the loop below, which reads each page's visibility to
    // choose its tab's look.
    Hide(w.m_pQuestPages[1]);
    for (int k = 0; k < 2; ++k) {
        const SControl* page = w.m_pQuestPages[k];
        w.SetTabButtonLook(w.m_pQuestTabs[k], page != nullptr && page->m_bVisible ? 1 : 0);
    }
    // The control behind the caption follows the caption's measured width.
    auto* caption = dynamic_cast<SText*>(w.m_pQuestControls[6]);
    // Indexes 6 and 7 are 12306 and 12310 in the id list above, so reordering that list would
    // break this step. The cast gives null for a caption that is not an SText, and the step is
    // then skipped.
    SControl* behind = w.m_pQuestControls[7];
    if (caption != nullptr && behind != nullptr) {
        const int width = GetTextWidth(caption->GetText(), caption->m_Font.nTextStyle);
        // A measured width of 0 leaves the control where the layout put it; a width of 80 moves it
        // to x = 90.
        if (width > 0) Place(behind, width + 10, 5);
    }
    Hide(w.m_pQuestControls[4]);

    if (SControl* preview = b.Bind(w.m_pQuestPreviewPanel, 12401)) {
        b.BindIds(w.m_pQuestPreviewControls, {12405, 12406, 12408, 12410});
        // The preview's right edge touches the message box's left edge, with the tops level.
        // Without a message box it keeps its layout position.
        if (const SControl* box = w.m_pMessageBox) Place(preview, box->m_sX - preview->m_sW, box->m_sY);
        Hide(preview);
    }
    if (SControl* panel = b.Bind(w.m_pPanel12369, 12369)) {
        b.Bind(w.m_pControl12375, 12375);
        Hide(panel);
        Centre(panel, screen);
    }
}

}  // namespace

// The order matters twice: the newer skill windows have to overwrite the older ones, and
// OptionsWindow has to follow the clearing of the spell bar options in OlderSkillWindows.
void BuildSkillAndOptionWindows(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    OlderSkillWindows(w, b, screen);
    NewerSkillWindows(w, b, screen);
    OptionsWindow(w, b, screen);
    HelpWindows(w, b, screen);
    QuestWindow(w, b, screen);
}

}  // namespace field_ui::ab
