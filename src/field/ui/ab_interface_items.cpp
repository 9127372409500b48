// The AB layer's item service windows: item window 13153, the item processing window 13057 with
// its sub-window 13201, window 26548 with its strip list, and the eight option-change panels, which
// come in pairs sharing four window slots.
#include "data/strdef_table.h"
#include "field/core/field_scene_ab.h"
#include "field/ui/ab_interface_steps.h"
#include "ui/sbutton.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"

namespace field_ui::ab {
namespace {

constexpr int kGridSelectionFrame = 102;
constexpr uint32_t kSelectorRowColour = 0xFFAAAAFF;
constexpr uint32_t kPanelRowColour = 0xFFB0B0B0;
// All eight option-change panels stand at this y; the tables below only decide where a panel's x
// comes from.
constexpr int kPanelY = 50;
// String ids for the two captions. Entry k goes to caption k of both windows of a pair, so the
// order must match nCaptions.
constexpr int kCaptionTexts[2] = {2134, 2135};

// Parts are bound into the scene's arrays first, and the start look is then set by array index.
// The order of each id list is therefore fixed: moving an id changes which control is hidden or
// filled below. If the window is missing, nothing else is bound and the button handler is not run.
void ItemWindow13153(JFieldSceneAB& w, const Binder& b) {
    SControl* window = b.Bind(w.m_pItemWnd13153, 13153);
    if (window == nullptr) return;
    SControl** controls = w.m_pItemWnd13153Controls;
    b.BindIds(w.m_pItemWnd13153Controls,
              {13157, 13158, 13159, 13160, 13161, 13162, 13163, 13164, 13165, 13183, 13184, 13185});
    // Entries 6 to 8 are ids 13163 to 13165.
    for (int k = 6; k < 9; ++k) SetHoverSelection(controls[k]);
    b.BindRange(w.m_pItemWnd13153Grids, 13166);
    b.BindIds(w.m_pItemWnd13153Controls2, {13171, 13173, 13174, 13181, 13187, 13192});
    b.BindRange(w.m_pItemWnd13153Tabs, 13188);
    // All tabs get the plain look before tab 0 gets the selected one, so exactly one ends up
    // marked.
    for (SButton* tab : w.m_pItemWnd13153Tabs) w.SetTabButtonLook(tab, 0);
    w.SetTabButtonLook(w.m_pItemWnd13153Tabs[0], 1);
    b.BindRange(w.m_pItemWnd13153Lists, 13175);
    for (SListBox* list : w.m_pItemWnd13153Lists) SetRowTooltips(list);
    for (SGridBox* grid : w.m_pItemWnd13153Grids) SetSelectionFrame(grid, kGridSelectionFrame);
    // Entry 2 is id 13174. Of the grids, only the first stays visible.
    Hide(w.m_pItemWnd13153Controls2[2]);
    Hide(w.m_pItemWnd13153Grids[1]);
    Hide(w.m_pItemWnd13153Grids[2]);
    for (int k = 9; k < 12; ++k) Hide(controls[k]);
    AddTextRow(controls[6], StrDef(165), kSelectorRowColour, 90, 16);
    // 13188 is also the id the tab range starts with, so the handler is run for the tab marked
    // above. It comes after the binds and the selector row, so these are in place when it runs.
    w.OnItemWindowButton13188(13188);
    Hide(window);
}

// The sub-window and the main window are independent: a missing sub-window does not stop the main
// one, and the early return below skips only the main window's parts.
void ItemProcessWindows(JFieldSceneAB& w, const Binder& b) {
    if (SControl* sub = b.Bind(w.m_pItemProcessSubWnd, 13201)) {
        b.BindIds(w.m_pItemProcessSubControls, {13204, 13205, 13206, 13207, 13214, 13216});
        SetFontClass(w.m_pItemProcessSubControls[1], 4);
        b.BindRange(w.m_pItemProcessSubLists, 13208);
        for (SListBox* list : w.m_pItemProcessSubLists) SetRowTooltips(list);
        Hide(sub);
    }
    // The window itself is placed and hidden by later steps.
    if (b.Bind(w.m_pItemProcessWnd, 13057) == nullptr) return;
    b.BindIds(w.m_pItemProcessControls,
              {13058, 13060, 13061, 13062, 13064, 13066, 13073, 13085, 13087, 13089, 13090,
               13104, 13105, 13117, 13120, 13121, 13133, 13136, 13137, 13149, 13152});
    b.BindRange(w.m_pItemProcessTriple, 13070);
    // Entries 4 and 5 are ids 13064 and 13066.
    Hide(w.m_pItemProcessControls[4]);
    Hide(w.m_pItemProcessControls[5]);
    // Each row collects one control from four separate id runs, so a range bind cannot fill it.
    // Row 2, for example, takes 13076, 13108, 13124 and 13140.
    for (int k = 0; k < 5; ++k) {
        SControl** row = w.m_pItemProcessSlots[k];
        row[0] = b.Find(13074 + k);
        row[1] = b.Find(13106 + k);
        row[2] = b.Find(13122 + k);
        row[3] = b.Find(13138 + k);
    }
    // These rows continue the same four runs: 13079 follows 13078, the last id used by the loop
    // above.
    for (int k = 0; k < 3; ++k) {
        SControl** row = w.m_pItemProcessSlots2[k];
        row[0] = b.Find(13079 + k);
        row[1] = b.Find(13111 + k);
        row[2] = b.Find(13127 + k);
        // The fourth run has only two ids here, 13143 and 13144, so the last row's fourth entry is
        // not written.
        if (k < 2) row[3] = b.Find(13143 + k);
    }
}

// The two values are set before the bind, so they hold their start values even when the window
// does not exist.
void Window26548(JFieldSceneAB& w, const Binder& b) {
    w.m_wWnd26548Value = 0;
    w.m_nWnd26548Value = 50;
    SControl* window = b.Bind(w.m_pWnd26548, 26548);
    if (window == nullptr) return;
    SControl** controls = w.m_pWnd26548Controls;
    b.BindIds(w.m_pWnd26548Controls, {26549, 26550, 26551, 26558, 26559, 26560, 26561});
    SetText(controls[1], StrDef(2173));
    // The rows are added first because the sizing that follows works on them.
    if (SListBox* strip = b.Bind(w.m_pWnd26548Strip, 26552)) {
        AddStripRows(strip);
        SizeStripRows(strip);
        ResizeStrip(strip);
    }
    w.m_byWnd26548Flag = 0;
    Hide(window);
}

// One window of an option-change pair, with the ids of its parts and where its x comes from.
struct FirstPanel {
    // A member pointer lets one function build all four windows: the window pointer lives in its
    // own named scene member, while the other parts go to the array entry of the pair.
    SControl* JFieldSceneAB::*pWindow;
    // Each nGroups entry is the first id of a range, while nCaptions names its two ids singly.
    // nSlot is the slot under which the control container registers the window.
    int nWindow, nGrid, nCaptions[2], nGroups[4], nHidden, nSlot;
    bool bXOfPanel1;
};
// The partner window has one list with row markers and a text instead of four groups. Fields that
// PanelStart reads must keep the same names as in FirstPanel, since the template uses them by
// name.
struct SecondPanel {
    SControl* JFieldSceneAB::*pWindow;
    int nWindow, nGrid, nCaptions[2], nList, nRowControls, nText, nHidden[2], nSlot;
    bool bXOfPanel4;
};

// The index is the pair number, not the panel number: pair 1 is panels 3 and 6, pair 2 is panels 2
// and 5. Entry 0 must stay first, because entries 1 and 3 take their x from its window.
constexpr FirstPanel kFirstPanels[4] = {
    {&JFieldSceneAB::m_pOptionChangePanel1,
     26501,
     26509,
     {26516, 26517},
     {26506, 26511, 26519, 26522},
     26515,
     32,
     false},
    {&JFieldSceneAB::m_pOptionChangePanel3,
     26882,
     26890,
     {26897, 26898},
     {26887, 26892, 26900, 26903},
     26896,
     32,
     true},
    {&JFieldSceneAB::m_pOptionChangePanel2,
     26931,
     26939,
     {26946, 26947},
     {26936, 26941, 26949, 26952},
     26945,
     32,
     false},
    {&JFieldSceneAB::m_pOptionChangePanel8,
     29537,
     29546,
     {29553, 29554},
     {29543, 29548, 29556, 29559},
     29552,
     36,
     true},
};
// Entry k is the partner of kFirstPanels[k]. Entries 0 to 2 share slot 33 as their partners share
// 32; entry 3 uses 37 beside 36. Entries 2 and 3 take the x of panel 4, which entry 0 places.
constexpr SecondPanel kSecondPanels[4] = {
    {&JFieldSceneAB::m_pOptionChangePanel4,
     26526,
     26537,
     {26528, 26529},
     26531,
     26540,
     26545,
     {26538, 26543},
     33,
     false},
    {&JFieldSceneAB::m_pOptionChangePanel6,
     26907,
     26918,
     {26909, 26910},
     26912,
     26921,
     26926,
     {26919, 26924},
     33,
     false},
    {&JFieldSceneAB::m_pOptionChangePanel5,
     26956,
     26967,
     {26958, 26959},
     26961,
     26970,
     26975,
     {26968, 26973},
     33,
     true},
    {&JFieldSceneAB::m_pOptionChangePanel7,
     29563,
     29574,
     {29565, 29566},
     29568,
     29577,
     29582,
     {29575, 29580},
     37,
     true},
};

// At (x, 50), the x its own or, where the table says so, that of the panel given (kept when that
// panel is missing).
void PlacePanel(SControl* pWindow, const SControl* pXFrom) {
    Place(pWindow, pXFrom != nullptr ? pXFrom->m_sX : pWindow->m_sX, kPanelY);
}

// What both windows of a pair do first: the window slot, the first hidden control, the place at
// y 50, the empty grid and the two captions.
template <class Ids, class Controls>
void PanelStart(JFieldSceneAB& w, const Binder& b, SControl* pWindow, const Ids& ids, Controls& c,
                SControl*& pHidden, int nHidden, const SControl* pXFrom) {
    RegisterSlot(w.m_pControlContainer, pWindow, ids.nSlot);
    Hide(b.Bind(pHidden, nHidden));
    PlacePanel(pWindow, pXFrom);
    Hide(pWindow);
    ClearGrid(b.Bind(c.pGrid, ids.nGrid));
    b.BindIds(c.pCaptions, {ids.nCaptions[0], ids.nCaptions[1]});
    for (int k = 0; k < 2; ++k) SetText(c.pCaptions[k], StrDef(kCaptionTexts[k]));
}

// The x source is read at the call, so panel 1 must already be bound and placed by pair 0.
void FirstWindow(JFieldSceneAB& w, const Binder& b, int nPair) {
    const FirstPanel& ids = kFirstPanels[nPair];
    SControl* window = b.Bind(w.*ids.pWindow, ids.nWindow);
    if (window == nullptr) return;
    JFieldSceneAB::OptionChangeFirstControls& c = w.m_OptionChangeFirst[nPair];
    PanelStart(w, b, window, ids, c, c.pHidden, ids.nHidden,
               ids.bXOfPanel1 ? w.m_pOptionChangePanel1 : nullptr);
    for (int g = 0; g < 4; ++g) b.BindRange(c.pGroups[g], ids.nGroups[g]);
    // Index k runs across all four groups together. For pair 0 and k = 1 these are 26507, 26512,
    // 26520 and 26523; the first two lose their text and the last two are hidden.
    for (int k = 0; k < 3; ++k) {
        Hide(c.pGroups[2][k]);
        Hide(c.pGroups[3][k]);
        SetText(c.pGroups[1][k], "");
        SetText(c.pGroups[0][k], "");
    }
}

void SecondWindow(JFieldSceneAB& w, const Binder& b, int nPair) {
    const SecondPanel& ids = kSecondPanels[nPair];
    SControl* window = b.Bind(w.*ids.pWindow, ids.nWindow);
    if (window == nullptr) return;
    JFieldSceneAB::OptionChangeSecondControls& c = w.m_OptionChangeSecond[nPair];
    PanelStart(w, b, window, ids, c, c.pHidden[0], ids.nHidden[0],
               ids.bXOfPanel4 ? w.m_pOptionChangePanel4 : nullptr);
    b.Bind(c.pList, ids.nList);
    b.BindRange(c.pRowControls, ids.nRowControls);
    b.Bind(c.pText, ids.nText);
    Hide(b.Bind(c.pHidden[1], ids.nHidden[1]));
    // One empty list row is added per marker, so row i of the list always has marker i beside it.
    for (SControl* marker : c.pRowControls) {
        AddTextRow(c.pList, "", kPanelRowColour, 200, 16, 1);
        Hide(marker);
    }
    Hide(window);
    Hide(c.pHidden[1]);
    SetText(c.pText, "");
}

// Pair 0 has to come first, since later pairs read the x of its panels 1 and 4. The value -1 lies
// outside the pair numbers 0 to 3, so no pair counts as in use at the start.
void OptionChangePanels(JFieldSceneAB& w, const Binder& b) {
    w.m_nOptionChangePanelInUse = -1;
    for (int pair = 0; pair < 4; ++pair) {
        FirstWindow(w, b, pair);
        SecondWindow(w, b, pair);
    }
}

}  // namespace

// Each helper deals with its own missing window, so one absent window does not keep the others
// from being built. The screen is not used, because no window here is placed by screen size.
void BuildItemServiceWindows(JFieldSceneAB& w, const Binder& b, const Screen&) {
    ItemWindow13153(w, b);
    ItemProcessWindows(w, b);
    Window26548(w, b);
    OptionChangePanels(w, b);
}

}  // namespace field_ui::ab
