// The AB layer's spell bar (the cast bar with the running skill's name), the bottom bar with its
// buttons, markers and the three entry panels, the one message the construction sends to the
// server, and the mini-map with its boxes, the quest information windows and the memo.
#include <cstring>

#include "base/edition.h"
#include "base/login_state.h"
#include "base/options.h"
#include "data/startup_records.h"
#include "field/core/field_scene_ab.h"
#include "field/ui/ab_interface_steps.h"
#include "field/windows/window_requests.h"
#include "render/colours.h"
#include "ui/seditable_text.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "ui/text_rows.h"

namespace field_ui::ab {
namespace {

constexpr int kSpellBarGap = 44;
// The distance kept free between the bottom bar and the lower edge of the screen.
constexpr int kBottomBarGap = 11;
constexpr uint16_t kBottomBarNotice = 0x309D;
constexpr uint32_t kMarkerSpriteType = 14;
constexpr int kMarkerImage = 41;
constexpr int kMarkerFrame = 4;
constexpr float kMarkerSize = 15;
constexpr int kBottomBarValue = 40;
constexpr int kQuestInfoExtraRows = 6;
// The places of a few bottom bar controls among its members.
constexpr int kServerNameText = 5;  // 11786
constexpr int kEventReporter = 14;  // 11847
// The mini-map buttons are bound as a run from 11794, so an index is the id less 11794: 2 is
// 11796, 8 is 11802 and 12 is 11806.
constexpr int kMiniMapPicture = 2;  // 11796
constexpr int kMiniMapMarker = 12;  // 11806
constexpr int kMiniMapButton11802 = 8;

void SpellBar(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    SControl* bar = b.Bind(w.m_pSpellBar, 8577);
    if (bar == nullptr) return;
    SControl** controls = w.m_pSpellBarControls;
    b.BindIds(w.m_pSpellBarControls, {8578, 8579, 8581});
    // The option is inverted: 0 allows dragging, any other value pins the bar. The bar and its
    // first control get the same flag.
    const uint8_t drag = g_Options.SPellBarMove == 0 ? 1 : 0;
    SetDragFlag(bar, drag);
    SetDragFlag(controls[0], drag);
    if (SText* name = b.Bind(w.m_pSpellNameText, 8580)) {
        name->SetStyle(5);
        name->SetText("Skill Name");
    }
    Hide(w.m_pSpellBarOptions[0]);
    Hide(w.m_pSpellBarOptions[1]);
    // Only the height of the bottom bar is read, not its place, so this can run before BottomBar.
    // With a screen height of 768 and a bar 60 high, the spell bar starts at 664 and the bottom
    // bar at 697.
    if (const SControl* bottom = w.m_pBottomBar)
        Place(bar, (ConfiguredWidth(screen) - bar->m_sW) / 2, screen.H - bottom->m_sH - kSpellBarGap);
}

// Centred on the size of the panel's own picture.
void CentreOnPicture(SControl* pPanel, const Screen& screen) {
    auto* panel = dynamic_cast<SPanel*>(pPanel);
    if (panel == nullptr) return;
    const UISprite* sprite = panel->GetSprite();
    // The halves are subtracted as floats and only the result is cut to a whole number: on a width
    // of 1024 a picture 301 wide starts at 361.5, so at 361.
    Place(panel, static_cast<int>(static_cast<float>(screen.W) / 2 - sprite->fWidth * 0.5f),
          static_cast<int>(static_cast<float>(screen.H) / 2 - sprite->fHeight * 0.5f));
}

// Binds the notice and the three panels, which start hidden. Their inner controls are set to their
// starting visibility now, so opening a panel later needs only the panel itself to be shown.
void EntryPanels(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    Show(b.Bind(w.m_pEntryNotice, 29055), g_nEdition == 3 ? 0 : 1);
    if (SControl* panel = b.Bind(w.m_pEntryPanel, 26432)) {
        Hide(panel);
        CentreOnPicture(panel, screen);
        SControl** controls = w.m_pEntryPanelControls;
        b.BindIds(w.m_pEntryPanelControls, {26433, 26436, 26437, 26442, 26443, 26451});
        Show(controls[1], 1);
        Hide(controls[2]);
        // Control 26433 is left out in editions 3 and 6, while the notice above is left out in
        // edition 3 alone.
        Show(controls[0], g_nEdition == 6 || g_nEdition == 3 ? 0 : 1);
    }
    if (SControl* panel = b.Bind(w.m_pEntryAnswerPanel, 26438)) {
        Hide(panel);
        CentreOnPicture(panel, screen);
        b.BindIds(w.m_pEntryAnswerControls, {26440, 26441});
        // The layout's own text is saved as the prompt format, so it has to be read before
        // anything else writes to this control. The limit of one less than the buffer leaves room
        // for the closing zero.
        if (auto* text = dynamic_cast<SText*>(b.Bind(w.m_pEntryAnswerText, 26444)))
            CopyControlText(w.m_szEntryPromptFormat, text->GetText(),
                            static_cast<int>(sizeof(w.m_szEntryPromptFormat)) - 1);
    }
    if (SControl* panel = b.Bind(w.m_pEntryResultPanel, 26445)) {
        Hide(panel);
        CentreOnPicture(panel, screen);
        b.BindIds(w.m_pEntryResultControls, {26446, 26447, 26448});
        Show(w.m_pEntryResultControls[0], 1);
        Show(w.m_pEntryResultControls[1], 1);
    }
}

void BottomBar(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    SControl* bar = w.m_pBottomBar;
    if (bar == nullptr) return;
    Place(bar, (screen.W - bar->m_sW) / 2, screen.H - bar->m_sH - kBottomBarGap);
    SControl** controls = w.m_pBottomBarControls;
    b.BindIds(w.m_pBottomBarControls, {11778, 11779, 11780, 11781, 11782, 11786, 11787, 11788, 11789, 11790,
                                       11791, 11844, 11845, 11846, 11847, 11848});
    b.BindRange(w.m_pMarkerControls, 11841);
    EntryPanels(w, b, screen);
    window_requests::SendValue(kBottomBarNotice, 1);
    for (int k = 0; k < 3; ++k) {
        Hide(w.m_pMarkerControls[k]);
        UISprite& sprite = w.m_Sprites[k];
        sprite.nType = kMarkerSpriteType;
        sprite.fX = sprite.fY = 0;
        sprite.fWidth = sprite.fHeight = kMarkerSize;
        sprite.nImageSet = kMarkerImage + k;
        sprite.nFrame = kMarkerFrame;
        sprite.pFont = nullptr;
    }
    w.m_nBottomBarValue = kBottomBarValue;
    ReportToScene(w.m_pControlContainer, controls[kEventReporter]);
    const int group = g_nServerGroup;
    const int index = CurrentChannelIndex;
    if (group >= 0 && group < kServerGroupCount && index >= 0 && index < kServerChannelCount) {
        const ServerEntry& entry = g_ServerTable[group][index];
        char name[sizeof(entry.szName) + 1];
        std::memcpy(name, entry.szName, sizeof(entry.szName));
        name[sizeof(entry.szName)] = '\0';
        SetText(controls[kServerNameText], name);
    }
}

// The window in slot k, marked modal; a missing window empties the slot.
void PutInSlot(JFieldSceneAB& w, SControl* pWindow, int nSlot) {
    if (w.m_pControlContainer != nullptr) w.m_pControlContainer->m_pWindowSlots[nSlot] = pWindow;
    // The modal mark is set even when there is no container to hold the slot.
    if (pWindow != nullptr) pWindow->m_bModal = 1;
}

void QuestInformation(JFieldSceneAB& w, const Binder& b) {
    if (SListBox* list = b.Bind(w.m_pQuestInfoList, 19650)) {
        b.BindIds(w.m_pQuestInfoListControls, {19648, 19649, 19651});
        w.m_nQuestInfoValues[0] = 0;
        SetHoverSelection(list);
        // The rows are filled before the height is worked out, since the visible row count is read
        // below.
        w.FillRegionList();
        // A layout list that holds no row keeps its size.
        if (list->m_nCapacity > 0)
            Resize(list, list->m_sW,
                   static_cast<int64_t>(list->m_sH / list->m_nCapacity) *
                       (list->m_nVisibleRows + kQuestInfoExtraRows));
        list->SetSelection(0);
        Hide(list);
    }
    std::memset(w.m_ShopSlotSelection, 0, sizeof(w.m_ShopSlotSelection));
    SControl** search = w.m_pQuestSearchControls;
    b.BindRange(w.m_pQuestSearchControls, 19652);
    // The search controls are a run from 19652: index 1 is the edit field 19653, index 2 the
    // hidden 19654, and index 3 the list 19655 that gets seven blank rows.
    AddMarkupRows(search[3], 7);
    SetEditReports(search[1], kReportEditsAndComposition);
    Hide(search[2]);
    // The assignment inside the call stores the control in its array and hides it in one step. The
    // loops for the markers and points below do the same.
    for (int k = 0; k < 5; ++k) Hide(w.m_pQuestLocationButtons[k] = b.Find(20193 + k));
    w.m_nQuestInfoValues[1] = -1;

    b.Bind(w.m_pQuestInfoWnd, 19921);
    b.Bind(w.m_pQuestInfoWndList, 19922);
    SControl* wrapped = b.Find(25504);
    Hide(wrapped);
    w.AttachWrappedControl(&w.m_ControlWrapper, wrapped);
    for (int i = 0; i < 50; ++i) Hide(w.m_pQuestInfoMarkers[i] = b.Find(19923 + i));
    for (int i = 0; i < 10; ++i) Hide(w.m_pQuestInfoPoints[i] = b.Find(20128 + i));
    Hide(w.m_pQuestInfoWnd);
}

// A missing mini-map window ends the whole step, so the quest information windows and the memo are
// not set up either.
void MiniMap(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    SControl* map = w.m_pMiniMapWnd;
    if (map == nullptr) return;
    PutInSlot(w, b.Bind(w.m_pMiniMapBox11825, 11825), 12);
    SControl** buttons = w.m_pMiniMapButtons;
    b.BindRange(w.m_pMiniMapButtons, 11794);
    Centre(map, screen);
    Hide(map);
    Hide(buttons[kMiniMapMarker]);
    Hide(w.m_pMiniMapBox11825);
    Hide(buttons[kMiniMapButton11802]);
    ReportToScene(w.m_pControlContainer, buttons[kMiniMapPicture]);
    // The region picture is the map the memo labels and the markers are drawn on.
    w.m_pWorldMapPicture = dynamic_cast<SPanel*>(buttons[kMiniMapPicture]);
    if (SControl* box = b.Bind(w.m_pMiniMapBox11809, 11809)) {
        Centre(box, screen);
        Hide(box);
        PutInSlot(w, box, 11);
    }
    SListBox* list = b.Bind(w.m_pMiniMapBoxList, 11813);
    // Edition 3 alone gets white memo text and a limit of 32 for the edit field.
    if (list != nullptr && g_nEdition == 3) {
        list->m_dwMemoTextColor = kWhite;
        if (SEditableText* edit = list->m_pEditBox) {
            edit->m_sMaxLength = 32;
            edit->SetColor(kWhite);
        }
    }
    Hide(b.Bind(w.m_pControl11823, 11823));
    b.BindRange(w.m_pMiniMapBoxControls, 11816);
    QuestInformation(w, b);
    // Comes last, when the region picture and the memo's list are already bound.
    w.LoadMemo();
}

}  // namespace

void BuildBarsAndMiniMap(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    SpellBar(w, b, screen);
    BottomBar(w, b, screen);
    MiniMap(w, b, screen);
}

}  // namespace field_ui::ab

// The scene's control wrapper keeps the control, hidden.
void JFieldSceneAB::AttachWrappedControl(ControlWrapper* pWrapper, SControl* pControl) {
    // A null control empties the wrapper. The control is hidden even when there is no wrapper to
    // keep it.
    if (pWrapper != nullptr) pWrapper->pControl = pControl;
    field_ui::Hide(pControl);
}
