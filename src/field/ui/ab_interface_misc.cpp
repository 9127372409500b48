// The AB layer's last windows: the premium window and the frame of the browser page, the two item
// work windows, the start and battle position lists, the code list of "UI\TK.dat", the hot-key
// window with the 95 hot-key captions, the small windows and counters of the head-up display, the
// loading panel with its tip, the title window, the two tooltip bars, the item type change window
// and the set-up of three windows built elsewhere.
#include <algorithm>
#include <cstring>

#include "base/app_state.h"
#include "base/game_clock.h"
#include "data/text_tables.h"
#include "field/core/field_scene_ab.h"
#include "field/ui/ab_interface_steps.h"
#include "platform/system/system.h"
#include "render/colours.h"
#include "render/texture_set.h"
#include "ui/sbutton.h"
#include "ui/seditable_text.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/spanel.h"
#include "ui/text_rows.h"
#include "ui/tooltip_panels.h"

namespace field_ui::ab {
namespace {

constexpr uint32_t kCodeRowColour = 0xFFF0F0F0;
constexpr uint32_t kTipRowColour = 0xFFB7B7B7;
// Page size used only when there is no application object to ask.
constexpr int kBrowserWidth = 565;
constexpr int kBrowserHeight = 635;
// Height shared out among the list's capacity to get the height of one row.
constexpr int kPositionListHeight = 225;
constexpr int kCodeLength = 4;
constexpr int kHotKeyEntries = 95;
constexpr int kSmallGridCell = 41;
constexpr DWORD kBlinkDelay = 3600000;
// Screen size at which the loading picture is drawn at its natural size; other screens scale it by
// the smaller ratio.
constexpr float kLoadingWidth = 1820;
constexpr float kLoadingHeight = 1024;
constexpr int kTipLines = 5;
constexpr int kTooltipBarImages[2] = {318, 466};

// The scene whose build made the tooltip bars; only it deletes them.
const JFieldSceneAB* g_pTooltipBarsOwner = nullptr;

// The two windows are independent: a missing premium window does not stop the frame from being
// built.
void PremiumAndBrowserFrame(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    if (SControl* premium = b.Bind(w.m_pPremiumWnd17489, 17489)) {
        b.Bind(w.m_pControl17492, 17492);
        Centre(premium, screen);
        Hide(premium);
    }
    SControl* frame = b.Bind(w.m_pWebFrameWnd, 17473);
    if (frame == nullptr) return;
    SControl** c = w.m_pWebFrameControls;
    b.BindIds(w.m_pWebFrameControls, {17447, 17474, 17475});
    RegisterSlot(w.m_pControlContainer, frame, 19);
    // The frame stands where the browser page would; no page is shown inside it.
    const int pw = g_pApp != nullptr ? g_pApp->m_nBrowserWidth : kBrowserWidth;
    const int ph = g_pApp != nullptr ? g_pApp->m_nBrowserHeight : kBrowserHeight;
    // The 10 is the extra width the frame gets below, so the frame as a whole is centred. With the
    // fallback page of 565 by 635 on a configured 1024 by 768, x is 449 / 2 = 224 and y is 66 - 30
    // = 36.
    Place(frame, (ConfiguredWidth(screen) - pw - 10) / 2, (ConfiguredHeight(screen) - ph) / 2 - 30);
    Resize(frame, pw + 10, ph + 50);
    // c[1] spans the full frame width. c[2] starts 24 before the frame's right edge: for a page
    // 565 wide that is 551 in a frame of 575.
    Resize(c[1], pw + 10, 18);
    Place(c[2], pw - 14, 5);
    Hide(frame);
}

// Both windows are set up alike and reset the same m_wServiceItemSlot, so either of them being
// present is enough to clear it.
void ItemWorkWindows(JFieldSceneAB& w, const Binder& b) {
    if (SControl* window = b.Bind(w.m_pItemWorkWnd13233, 13233)) {
        SControl** c = w.m_pItemWork13233Controls;
        b.BindIds(w.m_pItemWork13233Controls, {13234, 13236, 13237, 13238, 13239, 13240, 13241, 13242});
        w.m_nWnd13233Work = -1;
        Hide(window);
        // Entries 6 and 7 are ids 13241 and 13242.
        Hide(c[6]);
        Hide(c[7]);
        w.m_wServiceItemSlot = -1;
    }
    if (SControl* window = b.Bind(w.m_pItemWorkWnd26113, 26113)) {
        SControl** c = w.m_pItemWork26113Controls;
        b.BindIds(w.m_pItemWork26113Controls,
                  {26114, 26116, 26117, 26118, 26120, 26121, 26128, 26129, 26130});
        w.m_nWnd26113Work = -1;
        Hide(window);
        // Entries 5 and 6 are ids 26121 and 26128.
        Hide(c[5]);
        Hide(c[6]);
        w.m_wServiceItemSlot = -1;
        // The shift is relative to where the control stands now, so it must be applied once per
        // loaded layout; repeating it on the same control would move it further.
        if (SControl* moved = c[1]) Place(moved, moved->m_sX - 5, moved->m_sY - 8);
    }
}

// A position list sized to the rows its table gives.
void PositionList(SListBox* pList, int nRows) {
    Hide(pList);
    SetHoverSelection(pList);
    pList->m_nVisibleRows = nRows;
    // A row gets the whole-number share of 225: capacity 15 gives 15 per row, so 4 rows make the
    // list 60 high. The test keeps a capacity of 0 out of the division, and the product is formed
    // in 64 bits.
    if (pList->m_nCapacity > 0)
        Resize(pList, pList->m_sW, static_cast<int64_t>(kPositionListHeight / pList->m_nCapacity) * nRows);
    pList->SetSelection(0);
}

// The start and the battle position windows: their members, ids, the table that fills the list
// and the refresh of the list.
struct PositionWindowForm {
    // Member pointers let one loop build both windows, which differ only in members, ids and list
    // functions.
    SControl* JFieldSceneAB::*pWindow;
    SListBox* JFieldSceneAB::*pList;
    // Pointer to a whole array of two, so that binding through it still sees the array's size.
    SControl* (JFieldSceneAB::*pControls)[2];
    int nWindow, nList, nControls[2];
    // Fills the list and returns its number of rows, which PositionList needs for the height.
    int (JFieldSceneAB::*pBuild)(int);
    void (JFieldSceneAB::*pRefresh)();
};
constexpr PositionWindowForm kPositionWindows[2] = {
    {&JFieldSceneAB::m_pStartPosWnd,
     &JFieldSceneAB::m_pStartPosList,
     &JFieldSceneAB::m_pStartPosControls,
     17921,
     17927,
     {17924, 17932},
     &JFieldSceneAB::FillStartPositionList,
     &JFieldSceneAB::RefreshStartPositionList},
    {&JFieldSceneAB::m_pBattlePosWnd,
     &JFieldSceneAB::m_pBattlePosList,
     &JFieldSceneAB::m_pBattlePosControls,
     28855,
     28861,
     {28858, 28866},
     &JFieldSceneAB::FillBattlePositionList,
     &JFieldSceneAB::RefreshBattlePositionList},
};

void PositionWindows(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    for (const PositionWindowForm& form : kPositionWindows) {
        SControl* window = b.Bind(w.*form.pWindow, form.nWindow);
        // Only this window is skipped; the other one is still built.
        if (window == nullptr) continue;
        Hide(window);
        Centre(window, screen);
        b.BindIds(w.*form.pControls, {form.nControls[0], form.nControls[1]});
        if (SListBox* list = b.Bind(w.*form.pList, form.nList)) {
            // The build function runs while the arguments are evaluated, so the list is filled and
            // its row count known before PositionList sizes it. It works on the scene's member,
            // which the bind above has just set. The refresh comes last, on the sized list.
            PositionList(list, (w.*form.pBuild)(0));
            (w.*form.pRefresh)();
        }
    }
}

// Shows the loaded code kinds as rows and then shrinks the list to the rows actually added.
void CodeList(JFieldSceneAB& w, SListBox* pList) {
    w.m_wCodeCount = 0;
    Hide(pList);
    SetHoverSelection(pList);
    // Must come before the loop, which walks the kinds this call loads.
    w.LoadTK();
    // Taken from the list's height before the resize at the end changes it. A list 200 high with
    // capacity 10 gives 20 per row, so three kinds leave it 60 high.
    const int row_height = pList->m_nCapacity > 0 ? pList->m_sH / pList->m_nCapacity : 0;
    for (const CodeKind& kind : w.m_CodeKinds) {
        // Memo mode takes one row off the capacity. With capacity 0 the loop ends at once, so no
        // row of height 0 is added.
        if (pList->m_sCount >= pList->m_nCapacity - pList->m_bMemoMode) break;
        // Empty words leave no gap, so a row's position can differ from the position of its kind
        // in m_CodeKinds.
        if (kind.szWord[0] == '\0') continue;
        pList->AddItem(new SListBoxCountItem(kind.szWord, kind.nNumber, kCodeRowColour, 0, 0, pList->m_sW,
                                             ToControlCoord(row_height), 0, 0, 1, 0));
        // Counts only rows that were added; the visible rows and the final height depend on this.
        ++w.m_wCodeCount;
    }
    pList->m_nVisibleRows = w.m_wCodeCount;
    Resize(pList, pList->m_sW, static_cast<int64_t>(row_height) * w.m_wCodeCount);
}

void CodeWindow(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    SControl* window = b.Bind(w.m_pCodeWnd, 17936);
    if (window == nullptr) return;
    Hide(window);
    // Centred by the size of the start position window, not its own, so PositionWindows has to run
    // first. A start window of 400 by 300 on a 1024 by 768 screen gives 312, 234. Without a start
    // window the position stays as loaded.
    if (const SControl* start = w.m_pStartPosWnd)
        Place(window, (screen.W - start->m_sW) / 2, (screen.H - start->m_sH) / 2);
    SListBox* list = b.Bind(w.m_pCodeList, 17942);
    b.BindIds(w.m_pCodeControls, {17939, 17950, 17951, 17952});
    b.BindRange(w.m_pCodeEdits, 17943);
    // All four edits take at most 4 characters, but only the first three report their edits.
    for (int k = 0; k < 4; ++k) {
        if (k < 3) SetEditReports(w.m_pCodeEdits[k], kReportEdits);
        SetEditMaxLength(w.m_pCodeEdits[k], kCodeLength);
    }
    if (list != nullptr) CodeList(w, list);
}

// Window 18401 is set up on its own, before the hot-key window's early return, so a missing
// hot-key window does not affect it.
void HotKeyWindows(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    if (SControl* window = b.Bind(w.m_pWnd18401, 18401)) {
        b.BindIds(w.m_pWnd18401Controls, {18405, 18407, 18408});
        w.m_nWnd18401Value = 0;
        Hide(window);
        if (SControl* flagged = w.m_pWnd18401Controls[0]) flagged->SetUserFlag(1);
    }
    SControl* window = b.Bind(w.m_pHotKeyWnd, 18048);
    if (window == nullptr) return;
    SListBox* presets = b.Bind(w.m_pHotKeyPresetList, 18060);
    // Binding comes before the caption loop, so the captions are written once the controls are
    // known.
    w.BindMenuHotKeyControls();
    for (int entry = 0; entry < kHotKeyEntries; ++entry) w.UpdateHotKeyCaption(entry);
    b.BindRange(w.m_pHotKeyControls, 18054);
    SetHoverSelection(presets);
    Hide(window);
    Centre(window, screen);
    if (presets != nullptr) w.SelectHotKeyPreset(0);
    // 255 lies outside the entry numbers 0 to 94, so neither field names an entry at the start.
    w.m_RequestInputs.nHotKeyTarget = 255;
    w.m_RequestInputs.nHotKeySource = 255;
}

// Under the system message list, by the height of its first control.
void PlaceOverSystemList(JFieldSceneAB& w, SControl* pWindow) {
    const SControl* list = w.m_pSystemMessageList;
    const SControl* head = w.m_pSystemListControls[0];
    // The window's top goes above the list's top by the height of the head control: a list at y
    // 600 with a head 20 high gives 580. The window's own height plays no part. If either control
    // is missing, the window stays where it is.
    if (list != nullptr && head != nullptr) Place(pWindow, list->m_sX, list->m_sY - head->m_sH);
}

// A run of independent blocks: a missing window skips only its own block. Values set outside the
// blocks get their start value whether or not the window exists, so they must not be moved inside.
void SmallWindows(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    if (SControl* window = b.Bind(w.m_pWnd18192, 18192)) {
        b.Bind(w.m_pControl18196, 18196);
        Hide(window);
        w.m_nWnd18192Value = -1;
    }
    if (SControl* window = b.Bind(w.m_pWnd18350, 18350)) {
        Hide(window);
        b.BindIds(w.m_pWnd18350Controls, {18353, 18365, 18367, 18369});
        for (int32_t& value : w.m_nWnd18350Values) value = -1;
        std::memset(w.m_Wnd18350Record, 0, sizeof(w.m_Wnd18350Record));
    }
    w.m_byItemInfoValue = 0;
    w.m_wItemInfoValue = -1;
    if (SControl* window = b.Bind(w.m_pItemInfoWnd, 18620)) {
        Hide(window);
        b.BindRange(w.m_pItemInfoControls, 18624);
        b.BindRange(w.m_pItemInfoPages, 18632);
        b.BindRange(w.m_pItemInfoTabs, 18628);
        for (SButton* tab : w.m_pItemInfoTabs) w.SetTabButtonLook(tab, 0);
        b.BindIds(w.m_pItemInfoLists, {18637, 18638});
        for (SListBox* list : w.m_pItemInfoLists) SetRowTooltips(list);
    }
    if (SControl* window = b.Bind(w.m_pWnd18618, 18618)) {
        std::memset(w.m_Wnd18618Record, 0, sizeof(w.m_Wnd18618Record));
        Hide(window);
        // Centred across the screen with its bottom edge on the top of the menu bar: a bar at y
        // 700 and a window 40 high give y 660. Without a bar the loaded position is kept.
        if (const SControl* bar = w.m_pMenuBar)
            Place(window, (screen.W - window->m_sW) / 2, bar->m_sY - window->m_sH);
        if (SGridBox* grid = b.Bind(w.m_pWnd18618Grid, 18619)) SetGridHighlight(grid, kSmallGridCell);
    }
    if (SControl* window = b.Bind(w.m_pWnd18645, 18645)) {
        b.BindRange(w.m_pWnd18645Controls, 18647);
        PlaceOverSystemList(w, window);
        Hide(window);
        ReportToScene(w.m_pControlContainer, window);
        w.m_wWnd18645Value = 255;
        w.m_nWnd18645Value = 0;
    }
    if (SControl* window = b.Bind(w.m_pWnd24945, 24945)) {
        Hide(window);
        b.BindRange(w.m_pWnd24945Controls, 24946);
        PlaceOverSystemList(w, window);
        ReportToScene(w.m_pControlContainer, window);
        w.m_nWnd24945Values[0] = 0;
        w.m_wWnd24945Values[0] = -1;
        w.m_nWnd24945Values[1] = 254;
        w.m_wWnd24945Values[1] = 0;
    }
    if (SControl* window = b.Bind(w.m_pIndexWnd24949, 24949)) {
        Place(window, (screen.W - window->m_sW) / 2, 5);
        Hide(window);
        SControl** c = w.m_pIndexWnd24949Controls;
        b.BindIds(w.m_pIndexWnd24949Controls, {24950, 24951, 24952, 24954});
        // Entries 4 and 5 are filled only together with entry 3. When 24954 is missing, this code
        // leaves them untouched.
        if (c[3] != nullptr) {
            Hide(c[3]);
            c[4] = b.Find(24955);
            c[5] = b.Find(24956);
        }
    }
    // Reset outside both index window blocks, so the values start the same even if neither window
    // is there.
    w.m_wIndexValue = 0;
    w.m_nIndexValues[0] = 0;
    w.m_nIndexValues[1] = -1;
    w.m_nIndexValues[2] = 0;
    if (SControl* window = b.Bind(w.m_pIndexWnd26369, 26369)) {
        Place(window, (screen.W - window->m_sW) / 2, 5);
        Hide(window);
        b.BindRange(w.m_pIndexWnd26369Controls, 26370);
    }
    // For a non-negative draw this is an even number from 0 to 18; a remainder of 7, for example,
    // gives 14.
    w.m_byRandomEven = static_cast<uint8_t>((platform::Rand() % 10) * 2);
    // These three controls are only hidden; no scene member keeps them.
    for (int id : {18752, 18753, 18754}) Hide(b.Find(id));
    Hide(b.Bind(w.m_pWnd10641, 10641));
    b.Bind(w.m_pControl10642, 10642);
    if (SControl* window = b.Bind(w.m_pWnd18823, 18823)) {
        Hide(window);
        b.BindIds(w.m_pWnd18823Controls, {18826, 18827});
    }
    if (SControl* notice = b.Bind(w.m_pWnd8240, 8240)) {
        // The right edge lies on the screen's right edge.
        Place(notice, screen.W - notice->m_sW, 10);
        Hide(notice);
        // This is a point in game time, not a duration, so it is to be compared with GameTime().
        w.m_dwBlinkTime = GameTime() + kBlinkDelay;
    }
    for (int32_t& value : w.m_nWnd8240Values) value = 0;
    Hide(b.Bind(w.m_pWnd18833, 18833));
}

// The panel covers the screen, the picture is scaled and centred in it, and the text is placed
// relative to the tip list, so the list must be placed first. The rows are filled here once, from
// the tip chosen in the application object.
void LoadingPanel(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    SControl* panel = b.Bind(w.m_pLoadingPanel, 8199);
    if (panel == nullptr) return;
    SControl* image = b.Bind(w.m_pLoadingImage, 8200);
    SListBox* tips = b.Bind(w.m_pLoadingTipList, 8201);
    SControl* text = b.Bind(w.m_pLoadingText, 8202);
    // The smaller ratio keeps the picture's proportions and fits it in both directions. On a 910
    // by 1024 screen the ratios are 0.5 and 1, so everything is drawn at half size.
    const float k =
        std::min(static_cast<float>(screen.W) / kLoadingWidth, static_cast<float>(screen.H) / kLoadingHeight);
    Resize(panel, screen.W, screen.H);
    // Only a real SPanel has the sprite read below; with a missing control or another type, the
    // picture step is skipped.
    if (auto* picture = dynamic_cast<SPanel*>(image)) {
        // Without a frame both sizes become 0. Otherwise a frame 1000 wide at scale 0.5 becomes
        // 500 and, on a screen 910 wide, starts at x 205.
        const TextureSetFrame* frame = ImageFrame(picture->m_Sprite.nImageSet, 0);
        const int iw = frame != nullptr ? static_cast<int>(static_cast<float>(frame->nWidth) * k) : 0;
        const int ih = frame != nullptr ? static_cast<int>(static_cast<float>(frame->nHeight) * k) : 0;
        Place(picture, static_cast<int>((screen.W - iw) * 0.5), static_cast<int>((screen.H - ih) * 0.5));
        Resize(picture, iw, ih);
    }
    if (tips != nullptr) {
        // Three fifths down the screen: a height of 1024 gives y 614, and the text goes 40 above
        // it at 574.
        Place(tips, (screen.W - tips->m_sW) / 2, 3 * screen.H / 5);
        if (text != nullptr) Place(text, tips->m_sX, tips->m_sY - 40);
    }
    SetFontClass(text, 1);
    RenderTextAgain(text);
    if (tips != nullptr) {
        // All five rows are created empty first, so the list has the same number of rows whatever
        // the tip contains. The pointers are kept to fill them afterwards.
        SListBoxItem* rows[kTipLines] = {};
        for (SListBoxItem*& row : rows) {
            row = AddTextRow(tips, "", kTipRowColour, 0, 0);
            SetFontClass(row, 1);
        }
        const int tip = g_pApp != nullptr ? g_pApp->m_nLoadingTip : 0;
        // One byte longer than a table line, because a line may fill its field with no terminator;
        // the last byte is set to zero after the copy.
        char line[sizeof(g_szLoadTip[0][0]) + 1];
        // The range test sits in the loop condition, so a tip number outside the table leaves all
        // rows empty and nothing is read from it.
        for (int i = 0; tip >= 0 && tip < kLoadTipCount && i < kTipLines; ++i) {
            std::memcpy(line, g_szLoadTip[tip][i], sizeof(g_szLoadTip[tip][i]));
            line[sizeof(line) - 1] = '\0';
            // An empty line keeps its blank row, so the lines after it stay at their own height.
            if (line[0] == '\0' || rows[i] == nullptr) continue;
            rows[i]->SetStyle(3);
            rows[i]->SetText(line);
        }
    }
    Hide(panel);
}

// The title tooltip lends the bars to the main panel's decorations; they go with the bars.
void FreeTooltipBars() {
    // Each lent pointer is cleared before its bar is deleted, otherwise g_Tooltip would keep
    // pointing at freed memory. An entry that is already null changes nothing, because it can only
    // match decorations that are null too.
    for (SPanel*& bar : g_pTooltipBars) {
        for (SPanel*& lent : g_Tooltip.pDecorations) {
            if (lent == bar) lent = nullptr;
        }
        DeleteAndNull(&bar);
    }
}

// The bars are global, so the scene built last becomes their owner, and a release by an earlier
// scene then has no effect.
void MakeTooltipBars(const JFieldSceneAB& w) {
    // A later build replaces the bars of an earlier one.
    FreeTooltipBars();
    for (int k = 0; k < 2; ++k)
        g_pTooltipBars[k] = new SPanel(kTooltipBarImages[k], 15, 10, 208, 9, kWhite, kPanelSpriteType, 0, 0);
    // The address is kept for comparison in ReleaseTooltipBars.
    g_pTooltipBarsOwner = &w;
}

// The bars and window 29626 do not depend on the title window and are set up even when it is
// missing.
void TitleWindowAndBars(JFieldSceneAB& w, const Binder& b) {
    if (SControl* window = b.Bind(w.m_pTitleWnd, 22433)) {
        Hide(window);
        w.m_wTitleValues[0] = w.m_wTitleValues[1] = -1;
        b.BindRange(w.m_pTitleControls, 22436);
        SetRowTooltips(b.Bind(w.m_pTitleList, 22449));
        b.Bind(w.m_pControl22455, 22455);
    }
    MakeTooltipBars(w);
    b.Bind(w.m_pWnd29626, 29626);
    b.Bind(w.m_pControl29627, 29627);
    w.m_byWnd29626Value = 0;
    w.m_nWnd29626Value = 0;
}

void ItemTypeChangeAndLastWindows(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    if (SControl* window = b.Bind(w.m_pWnd22048, 22048)) {
        Place(window, (ConfiguredWidth(screen) - window->m_sW) / 2, 2);
        Hide(window);
        b.BindIds(w.m_pWnd22048Controls, {22049, 22050});
    }
    if (SControl* window = b.Bind(w.m_pItemTypeChangeWnd, 26417)) {
        SControl** c = w.m_pItemTypeChangeControls;
        b.BindRange(w.m_pItemTypeChangeControls, 26418);
        Hide(window);
        w.m_byItemTypeChangeValue = 255;
        for (int32_t& value : w.m_nItemTypeChangeValues) value = -1;
        // Controls 5, 6 and 7 get images 585, 586 and 587.
        for (int k = 0; k < 3; ++k) SetImage(c[5 + k], 585 + k);
        Hide(c[12]);
        ClearGrid(c[3]);
        w.m_nItemTypeChangeCount = 0;
    }
    w.m_nLastWindowValue = 0;
    w.m_wLastWindowValue = 0;
    if (SControl* window = b.Bind(w.m_pWnd25088, 25088)) {
        // Only x changes: the left edge goes 20 inside the right side of the screen, which is 1004
        // on a screen 1024 wide.
        Place(window, screen.W - 20, window->m_sY);
        Hide(window);
    }
    Hide(b.Bind(w.m_pWnd25554, 25554));
}

}  // namespace

// PositionWindows must run before CodeWindow, which centres itself by the start position window.
// The last three calls are the scene's own methods and take neither the binder nor the screen.
void BuildRemainingWindows(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    PremiumAndBrowserFrame(w, b, screen);
    ItemWorkWindows(w, b);
    PositionWindows(w, b, screen);
    CodeWindow(w, b, screen);
    HotKeyWindows(w, b, screen);
    SmallWindows(w, b, screen);
    LoadingPanel(w, b, screen);
    TitleWindowAndBars(w, b);
    ItemTypeChangeAndLastWindows(w, b, screen);
    w.InitWindow28704();
    w.BuildPuzzleWindow();
    w.InitTitlePoints();
}

// Lets a scene free the bars only if its build was the last to make them, so an older scene that
// goes away later leaves the newer bars alone. A second call by the same owner does nothing,
// because the owner is cleared.
void ReleaseTooltipBars(const JFieldSceneAB* pOwner) {
    // The null test is needed because the recorded owner is null too while there are no bars, and
    // the comparison alone would let a null caller through.
    if (pOwner == nullptr || pOwner != g_pTooltipBarsOwner) return;
    FreeTooltipBars();
    g_pTooltipBarsOwner = nullptr;
}

}  // namespace field_ui::ab
