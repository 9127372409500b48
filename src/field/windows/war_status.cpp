// The small panels of a running contest: the war status panel with its five kinds and numbers, the
// progress indicator with its detail window and refresh request, the countdown window that asks
// the server when it runs out, and the two-choice window of window kind 39.
#include <cstdint>
#include <cstdio>

#include "base/edition.h"
#include "base/game_clock.h"
#include "base/message_types.h"
#include "base/options.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/combat/combat_requests.h"
#include "field/core/field_scene.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "field/windows/window_requests.h"
#include "ui/scontrol_container.h"
#include "ui/smessage_panel.h"

namespace {
constexpr int kChoiceWindowKind = 39;

constexpr int kPanelY = 30;
constexpr int kCaptionText = 2292;
constexpr int kCaptionX = 139;
constexpr int kCaptionY = 54;
constexpr int kKinds = 5;
// The status panel's controls from 28916: icons, markers, numbers, caption.
constexpr int kIcons = 0;
constexpr int kMarkers = 5;
constexpr int kNumbers = 10;
constexpr int kCaption = 15;
// Indexed by type minus 1. Frame 0 is not in the table because it is what a marker shows when its
// kind is not chosen.
constexpr int kKindMarkerFrames[kKinds] = {4, 5, 2, 6, 7};
constexpr int kEdition5IconFrames[kKinds] = {0, 2, 1, 3, 4};

constexpr int kCountdownText = 2275;
constexpr int kCountdownBarWidth = 180;
// Window 28932's controls: text 28936, bar 28937, 28934.
constexpr int kCountdownTextPart = 0;
constexpr int kCountdownBarPart = 1;

// Window 28895's controls: 28897, 28898, 28900, 28901, 28902.
constexpr int kDetailTexts = 2;
constexpr int kDetailY = 50;
constexpr int kRefreshLock = 5000;
constexpr int kTextRefreshWait = 2273;

void SetNumber(SControl* pControl, const char* szFormat, int a, int b = 0) {
    char text[48];
    // The longest result, two eleven-character numbers with the five characters between them, fits
    // easily. With a plain "%d" format the second number is passed but ignored.
    std::snprintf(text, sizeof(text), szFormat, a, b);
    field_ui::SetText(pControl, text);
}

void SetCountdownText(SControl* pControl, int nSeconds) {
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof(text), StrDef(kCountdownText), nSeconds);
    field_ui::SetText(pControl, text);
}

}  // namespace

// ---- the war status panel ----

void JFieldScene::InitStatusPanel() {
    const field_ui::Binder binder(m_pControlContainer);
    binder.Bind(m_pStatusPanel, 28915);
    binder.BindRange(m_pStatusPanelControls, 28916);
    SControl** parts = m_pStatusPanelControls;
    field_ui::CentreAtY(m_pStatusPanel, field_ui::CurrentScreen(), kPanelY);
    field_ui::SetText(parts[kCaption], StrDef(kCaptionText));
    field_ui::Place(parts[kCaption], kCaptionX, kCaptionY);
    field_ui::Hide(m_pStatusPanel);
    field_ui::SetFrame(m_pStatusPanel, 1);
    for (int i = 0; i < kKinds; ++i) {
        // The icons use frames 3 to 7 by default and 0 to 4 in editions 1 and 6. Edition 5 also
        // uses 0 to 4 but swaps the second and third icon.
        int frame = i + 3;
        if (g_nEdition == 1 || g_nEdition == 6) frame = i;
        if (g_nEdition == 5) frame = kEdition5IconFrames[i];
        field_ui::SetFrame(parts[kIcons + i], frame);
    }
}

void JFieldScene::ShowStatusPanel() {
    field_ui::CentreAtY(m_pStatusPanel, field_ui::CurrentScreen(), kPanelY);
    field_ui::Show(m_pStatusPanel, 1);
    // Showing the panel clears all five markers, so SetStatusPanelType has to be called after this
    // for its marker to be seen.
    for (int i = 0; i < kKinds; ++i) field_ui::SetFrame(m_pStatusPanelControls[kMarkers + i], 0);
    if (m_pStatusPanel != nullptr) m_pStatusPanel->m_bUserFlag = 0;
}

void JFieldScene::SetStatusPanelType(int nType) {
    // Types count from 1. A type outside 1..5 is ignored and the marker set before stays.
    if (nType < 1 || nType > kKinds) return;
    for (int i = 0; i < kKinds; ++i) field_ui::SetFrame(m_pStatusPanelControls[kMarkers + i], 0);
    // Type 3 sets control 5 + 2 = 7 to frame 2. The loop above has cleared the other markers, so
    // only one is lit.
    field_ui::SetFrame(m_pStatusPanelControls[kMarkers + nType - 1], kKindMarkerFrames[nType - 1]);
}

void JFieldScene::SetStatusPanelNumbers(int a, int b, int c, int d, int e) {
    const int values[kKinds] = {a, b, c, d, e};
    for (int i = 0; i < kKinds; ++i) SetNumber(m_pStatusPanelControls[kNumbers + i], "%d", values[i]);
}

// ---- the countdown window ----

void JFieldScene::InitCountdownWindow() {
    const field_ui::Binder binder(m_pControlContainer);
    SControl* window = binder.Bind(m_pWnd28932, 28932);
    binder.BindIds(m_pWnd28932Controls, {28936, 28937, 28934});
    field_ui::SetImage(m_pWnd28932Controls[2], 6);
    field_ui::SetFrame(m_pWnd28932Controls[2], 126);
    // Only the steps that need the window itself are skipped when it is missing; its controls have
    // been bound and given their image by now.
    if (window == nullptr) return;
    field_ui::RegisterSlot(m_pControlContainer, window, 35);
    field_ui::Centre(window, field_ui::CurrentScreen());
    field_ui::Hide(window);
}

void JFieldSceneAB::OpenCountdownWindow(int nLength) {
    field_ui::Show(m_pWnd28932, 1);
    // UpdateCountdownWindow works from this start and length alone, so opening the window again
    // while it runs restarts the countdown.
    m_dwTimedGaugeStart = GameTime();
    m_dwTimedGaugeLength = static_cast<DWORD>(nLength);
    // Shows whole seconds until the first update, which rounds up instead: a length of 10000 shows
    // 10 here, and 10 again once 9984 ms are left.
    SetCountdownText(m_pWnd28932Controls[kCountdownTextPart], nLength / 1000);
}

void JFieldSceneAB::UpdateCountdownWindow(DWORD dwTime) {
    if (!field_ui::Shown(m_pWnd28932)) return;
    const auto length = static_cast<int32_t>(m_dwTimedGaugeLength);
    const int64_t elapsed = static_cast<int32_t>(dwTime - m_dwTimedGaugeStart);
    const int64_t left = length - elapsed;
    SControl* bar = m_pWnd28932Controls[kCountdownBarPart];
    int64_t width = kCountdownBarWidth;
    if (length > 0) width = left > 0 ? kCountdownBarWidth * left / length : 0;
    if (bar != nullptr) field_ui::Resize(bar, width, bar->m_sH);
    if (length > 0)
        SetCountdownText(m_pWnd28932Controls[kCountdownTextPart], static_cast<int>(left / 1000 + 1));
    if (length <= 0 || elapsed <= length) return;
    m_dwTimedGaugeLength = 0;
    m_dwTimedGaugeStart = 0;
    MSG_Revive msg{};
    SendTypedRecord(msg, kMsgRevive);
    field_ui::Hide(m_pWnd28932);
}

// ---- the progress indicator ----

void JFieldScene::InitProgressPanels() {
    const field_ui::Binder binder(m_pControlContainer);
    if (binder.Bind(m_pWnd28913, 28913) != nullptr) {
        // Exact comparison works because 1.5 and 2.0 have exact float values. Every other scale
        // gets the position of the last branch.
        if (g_fInterfaceScale == 1.5f)
            field_ui::Place(m_pWnd28913, 60, 280);
        else if (g_fInterfaceScale == 2.0f)
            field_ui::Place(m_pWnd28913, 100, 365);
        else
            field_ui::Place(m_pWnd28913, 20, 200);
        field_ui::Hide(m_pWnd28913);
    }
    binder.Bind(m_pWnd28895, 28895);
    binder.BindIds(m_pWnd28895Controls, {28897, 28898, 28900, 28901, 28902});
    for (int32_t& value : m_nProgressValues) value = 0;
    field_ui::Hide(m_pWnd28895);
}

void JFieldScene::SetProgressValues(int a, int b, int c, int d, int e) {
    // The last number is also the switch: 0 hides the indicator and its detail window and clears
    // the stored values, whatever the other four are.
    if (e == 0) {
        field_ui::Hide(m_pWnd28913);
        field_ui::Hide(m_pWnd28895);
        for (int32_t& value : m_nProgressValues) value = 0;
        return;
    }
    const int32_t values[5] = {a, b, c, d, e};
    for (int i = 0; i < 5; ++i) m_nProgressValues[i] = values[i];
    // Skips the first two bound controls, so the three texts go to 28900, 28901 and 28902.
    SControl** texts = &m_pWnd28895Controls[kDetailTexts];
    SetNumber(texts[0], "%d  /  %d", a, b);
    SetNumber(texts[1], "%d  /  %d", c, d);
    SetNumber(texts[2], "%d", e);
    // Only the indicator is shown here. The detail window gets its texts even while hidden, so
    // they are ready when it opens.
    field_ui::Show(m_pWnd28913, 1);
}

int JFieldScene::OpenProgressDetail() {
    // The window is centred only when it was hidden, so an open one keeps its place. The request
    // below goes out in both cases.
    if (m_pWnd28895 != nullptr && m_pWnd28895->m_bVisible == 0) {
        field_ui::CentreAtY(m_pWnd28895, field_ui::CurrentScreen(), kDetailY);
        m_pWnd28895->Show(1);
    }
    return RequestProgress(1);
}

int JFieldScene::HideProgressDetail() {
    field_ui::Hide(m_pWnd28895);
    return 1;
}

// A refresh may be asked once in five seconds; the indicator's own click always asks.
int JFieldScene::RequestProgress(int nForce) {
    if (m_dwRequestGuard == 0) {
        m_dwRequestGuard = kRefreshLock;
        m_dwRequestGuardTick = GameTime();
    } else if (nForce == 0) {
        if (m_pNoticePanel != nullptr) m_pNoticePanel->ShowNotice(StrDef(kTextRefreshWait), 0, 0, 3000);
        return 1;
    }
    window_requests::SendValue(kMsgProgress, 1);
    return 1;
}

// ---- the two-choice window ----

void JFieldScene::InitChoiceWindow() {
    const field_ui::Binder binder(m_pControlContainer);
    binder.Bind(m_pWnd28870, 28870);
    binder.BindRange(m_pWnd28870Controls, 28871);
    binder.Bind(m_pWnd28893, 28893);
    field_ui::Hide(m_pWnd28870);
    field_ui::Hide(m_pWnd28893);
}

void JFieldScene::OpenChoiceWindow() {
    SControl* window = ControlById(28870);
    if (window == nullptr) return;
    const field_ui::Screen screen = field_ui::CurrentScreen();
    // Centred across, but with only a quarter of the free height above it: a window 168 high on a
    // screen of 768 stands at y 150.
    field_ui::Place(window, (screen.W - window->m_sW) / 2, (screen.H - window->m_sH) / 4);
    window->Show(1);
}

int JFieldScene::SendChoice() {
    window_requests::SendValue(kMsgChoiceAnswer, 1);
    return 1;
}

int JFieldScene::OnControl28872() {
    window_requests::SendValue(kMsgChoiceAnswer, 2);
    return 1;
}

int JFieldScene::HideChoiceWindow() {
    field_ui::Hide(ControlById(28870));
    return 1;
}

// Hiding the window sends nothing, so the server learns of the closing only through this notice,
// which carries window kind 39.
int JFieldScene::SendChoiceWindowClosed() {
    SendCloseNotice(kChoiceWindowKind);
    return 1;
}
