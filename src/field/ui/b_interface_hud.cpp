// The head-up display's B form: with the B status frame 8499 in the layouts the status and Pran
// windows take their B look and the auto-run, auto-attack and 8243 buttons and the edition
// ornament give way to B controls; the menu bar, its eight buttons, the quick-slot bars and the
// menu pop-ups get fixed pictures, sizes and places. The replaced controls stay hidden.
#include "base/edition.h"
#include "field/core/field_scene_b.h"
#include "field/ui/b_interface_steps.h"
#include "field/ui/interface_binding.h"
#include "ui/sbutton.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace field_ui::b {
namespace {

using S = JFieldSceneB;

// Reworks the head-up display that earlier build steps have bound, pointing several scene members
// at other layout ids and giving controls fixed coordinates. InitUI calls InitUIB after BuildHud,
// BuildDialogs and BuildScreenPanels, so members set by those are changed here. When a button
// member changes control, the old one is hidden first, because Bind then overwrites the pointer to
// it. Places in the menu bar depend on one another, so a changed width or x has to be carried
// through bars, buttons and pop-ups.
constexpr int kQuickCell = 47;
constexpr int kPranQuickCell = 30;
constexpr int kBarWidth = 379;
constexpr int kBarHeight = 50;
constexpr int kStepButtonImage = 545;
constexpr int kMenuButtonSize = 37;

// Shifts from the current position, so a second run over the same control would shift it again,
// unlike the absolute Place calls.
void Move(SControl* pControl, int dx, int dy) {
    if (pControl != nullptr) Place(pControl, pControl->m_sX + dx, pControl->m_sY + dy);
}

void ImageAt(SControl* pControl, int nImage, int x, int y) {
    SetImage(pControl, nImage);
    Place(pControl, x, y);
}

// A negative image number keeps the control's own picture; the grids pass -1 for that.
void Bar(SControl* pControl, int nImage, int x, int y) {
    if (nImage >= 0) SetImage(pControl, nImage);
    Resize(pControl, kBarWidth, kBarHeight);
    Place(pControl, x, y);
    Show(pControl, 1);
}

void TextAt(SControl* pControl, int x, int y, int w, int h, uint32_t dwColour) {
    Place(pControl, x, y);
    Resize(pControl, w, h);
    if (auto* text = dynamic_cast<SText*>(pControl)) text->SetColor(dwColour);
}

void PranPanels(S& w, const Binder& b) {
    b.Bind(w.m_pPranPanelB, 8523);
    b.Bind(w.m_pControl8528, 8528);
    // 8523 has to be hidden before the next Bind, which points the same member at 25360.
    Hide(w.m_pPranPanelB);
    if (SControl* panel = b.Bind(w.m_pPranPanelB, 25360)) {
        if (SGridBox* grid = b.Bind(w.m_pPranQuickGrid, 25364)) SetGridHighlight(grid, kPranQuickCell);
        SetDragStrip(panel, 0, 20);
        Hide(panel);
    }
    SControl** pran = w.m_pPranControls;
    if (SControl* panel = w.m_pPranPanel) {
        Place(panel, 158, 76);
        Resize(panel, 173, 48);
    }
    for (SControl* control : {w.m_pControl8528, pran[8], pran[9], pran[5], pran[6]}) Move(control, 91, -28);
    if (pran[7] != nullptr) ImageAt(pran[7], 532, 140, -19);  // 8518
    if (SControl* status = w.m_pPranWnd) {
        Hide(status);
        // BindRange is given no count, so a local array of five limits it to entries 0 to 4 and
        // leaves 5 to 9, placed above, alone. A pointer left null here still replaces the old one.
        SControl* first[5] = {};
        b.BindRange(first, 25366);
        for (int k = 0; k < 5; ++k) pran[k] = first[k];
        b.BindIds(w.m_pPranControlsB, {25372, 25373, 25371});
    }
}

void StatusFrame(S& w, const Binder& b) {
    SControl* frame = b.Bind(w.m_pStatusFrameB, 8499);
    if (frame == nullptr) return;
    SetImage(frame, 536);
    Resize(frame, 208, 75);
    if (SControl* status = w.m_pStatusWnd) {
        Place(status, 1, 7);
        Resize(status, 208, 75);
        if (auto* panel = dynamic_cast<SPanel*>(status)) panel->m_sHandleTop = 26;
        SetDragStrip(status, 5, 70);
    }
    // 8501, 8511, 8502, 8500, 8505, 8506, 8507, 8508.
    SControl** parts = w.m_pStatusControls;
    ImageAt(parts[3], 537, 14, 19);
    // 8501 and 8511 get the same picture, place and size, so they lie exactly on top of each
    // other.
    for (SControl* bar : {parts[0], parts[1]}) {
        ImageAt(bar, 538, 69, 41);
        Resize(bar, 127, 11);
    }
    ImageAt(parts[2], 539, 65, 53);
    Resize(parts[2], 135, 7);
    TextAt(parts[6], 70, 26, 114, 15, 0xFF009FA7);
    TextAt(parts[4], 91, 40, 79, 12, 0xFFFFFFFF);
    TextAt(parts[5], 91, 51, 79, 12, 0xFFFFFFFF);
    Place(parts[7], 51, 12);
    Resize(parts[7], 70, 13);

    // An auto-run button bound earlier is hidden and its member goes to 25376; when there was
    // none, 8242 is bound instead.
    if (w.m_pAutoRunButton != nullptr) {
        Hide(w.m_pAutoRunButton);
        b.Bind(w.m_pAutoRunButton, 25376);
    } else {
        b.Bind(w.m_pAutoRunButton, 8242);
    }
    Hide(w.m_pHudButton8243);
    b.Bind(w.m_pHudButton8243, 25378);
    if (SButton* toggle = b.Bind(w.m_pButton25379, 25379)) {
        toggle->SetSelected(1);
        if (g_nEdition == 2) {
            toggle->SetSelected(0);
            Disable(toggle);
        }
    }
    Hide(w.m_pAutoAttackButton);
    b.Bind(w.m_pAutoAttackButton, 25377);
    Hide(w.m_pEditionOrnament);
    b.Bind(w.m_pEditionOrnament, 25382);
}

void MenuBar(S& w, const Binder& b, const Screen& screen) {
    SControl* bar = w.m_pMenuBar;
    if (bar == nullptr) return;
    SetImage(bar, 0);
    if (auto* panel = dynamic_cast<SPanel*>(bar)) panel->SetColor(0x00000000);
    Resize(bar, 691, 37);
    // Centring reads the width, so it has to follow the Resize: a bar 691 wide on a 1024 by 768
    // screen lands at 166, 668.
    Place(bar, (screen.W - bar->m_sW) / 2, screen.H - 100);

    for (SButton* page : w.m_pQuickPageButtons) Hide(page);
    for (SGridBox* grid : w.m_pQuickGrid) Resize(grid, kBarWidth, kBarHeight);
    if (SGridBox* grid = w.m_pQuickGrid[0]) {
        Place(grid, -32, 41);
        SetGridHighlight(grid, kQuickCell);
    }
    if (SGridBox* grid = w.m_pQuickGrid[1]) {
        // The second bar starts 376 pixels right of the first at -32, which is eight cells of 47.
        Place(grid, 344, 41);
        SetGridHighlight(grid, kQuickCell);
        Show(grid, 1);
    }
    if (SGridBox* grid = w.m_pQuickGridExtra) {
        Bar(grid, -1, 156, -6);
        SetGridHighlight(grid, kQuickCell);
    }
    Hide(w.m_pMenuBarLeft);
    Hide(w.m_pMenuBarRight);

    // These three share their coordinates with quick grid 1, the extra grid and the second extra
    // grid in turn, so each pair has to be moved together.
    Bar(w.m_pQuickSlotControls[0], kStepButtonImage, 344, 41);  // 8244
    Bar(w.m_pQuickSlotControls[2], kStepButtonImage, 156, -6);  // 18790
    if (SGridBox* grid = w.m_pQuickGridExtra2) {
        Bar(grid, -1, 156, -52);
        SetGridHighlight(grid, kQuickCell);
    }
    Bar(w.m_pQuickSlotControls[3], kStepButtonImage, 156, -52);  // 26453

    // The 32 quick-slot cells 26464-26495 stand in four groups of eight.
    constexpr int kFirstCellCaption = 31;
    // Group 2, cell 3 is caption 31 + 16 + 3 = 50, at x 141; x starts again at 0 in each group.
    for (int group = 0; group < 4; ++group) {
        for (int j = 0; j < 8; ++j)
            Place(w.m_pHotKeyCaptionCtrls[kFirstCellCaption + 8 * group + j], kQuickCell * j, 5);
    }

    b.BindRange(w.m_pMenuButton, 4097);
    // Each pair is picture and x. The buttons stand 39 apart, 37 wide with a gap of 2, and the
    // rightmost ends at 654 + 37 = 691, the bar's width. The free middle from 154 to 537 takes the
    // bars at x 156, which end at 535.
    static constexpr int kButtons[8][2] = {{546, 654}, {547, 615}, {548, 576}, {549, 537},
                                           {550, 117}, {551, 78},  {552, 39},  {553, 0}};
    for (int k = 0; k < 8; ++k) {
        SControl* button = w.m_pMenuButton[k];
        SetImage(button, kButtons[k][0]);
        Resize(button, kMenuButtonSize, kMenuButtonSize);
        Place(button, kButtons[k][1], 0);
    }
    // A pop-up's place is the sum of the bar's and the button's, so both must be placed first.
    // With the bar at 166, 668, button 2 at 576 puts its pop-up at 742, 643.
    for (int k = 0; k < 8; ++k) {
        const SControl* button = w.m_pMenuButton[k];
        if (button != nullptr) Place(w.m_pMenuPopup[k], bar->m_sX + button->m_sX, bar->m_sY - 25);
    }
}

void ExperienceBar(S& w, const Binder& b) {
    if (SControl* bar = b.Bind(w.m_pExpBarB, 8503)) {
        ImageAt(bar, 554, -31, 91);
        Resize(bar, 753, 9);
    }
    SControl*& member = w.m_pHudButtons[4];
    if (b.Bind(member, 25397) != nullptr) {
        Place(member, 0, -1);
        Resize(member, 752, 9);
    }
}

void SortPopup(S& w, const Binder& b) {
    // The shift starts from the present place, so BuildDialogs must have bound these two already.
    Move(w.m_pInventoryControls[0], -20, 0);  // 29593
    Move(w.m_pInventoryControls[1], -20, 0);  // 29594
    Hide(b.Bind(w.m_pSortPopup, 25409));
    b.BindRange(w.m_pSortButtons, 25414);
    Hide(b.Bind(w.m_pSortButton29607, 29607));
    Hide(b.Find(25408));
    b.Bind(w.m_pControl25440, 25440);
}

void SkillWaitWindow(S& w, const Binder& b) {
    SControl* window = b.Bind(w.m_pWnd25472, 25472);
    if (window == nullptr) return;
    Hide(window);
    b.BindIds(w.m_pWnd25472Controls, {25477, 25475, 25474});
    const SControl* list = w.m_pSystemMessageList;
    const SControl* top = w.m_pSystemListControls[0];  // 8223
    // Takes the list's x and goes above its y by the offset of 8223: a list at y 500 with 8223 at
    // 30 gives 470. Without the list the window keeps its layout place.
    if (list != nullptr) Place(window, list->m_sX, list->m_sY - (top != nullptr ? top->m_sY : 0));
    w.ResetGaugeTimers();
}

}  // namespace

void BuildHudForm(S& w, const Binder& b, const Screen& screen) {
    PranPanels(w, b);
    StatusFrame(w, b);
    MenuBar(w, b, screen);
    ExperienceBar(w, b);
    SortPopup(w, b);
    SkillWaitWindow(w, b);
}

}  // namespace field_ui::b
