#include "ui/scontrol_container.h"

#include <algorithm>

#include "base/edition.h"
#include "ui/seditable_text.h"
#include "ui/spanel.h"
#include "ui/sscroll_bar.h"
#include "ui/stext.h"
#include "ui/tooltip_panels.h"

TooltipPanel g_Tooltip;
TooltipPanel g_Tooltip2;
int32_t g_bTooltip2Shown = 0;
TooltipPanel g_CompareTooltip;
TooltipPanel g_CompareTooltip2;
TooltipPanel g_FixedTooltip;
TooltipPanel g_FixedTooltip2;
SPanel* g_pTooltipBars[2] = {};
int32_t g_bTooltipShown = 0;
void* TooltipSource = nullptr;
int32_t TooltipStale = 0;
int32_t g_nTooltipLastSkillId = -1;
int32_t g_nTooltipLastItemId = -1;
int32_t g_nTooltipLastPremiumKey = -1;

namespace {

// The window whose first-pass answer never ends the dispatch.
constexpr int32_t kSecondPassWindowId = 11777;
// The tooltip's distance from the cursor, and its margins at the screen's right and bottom.
constexpr int kTooltipOffsetX = 24;
constexpr int kTooltipOffsetY = 10;
constexpr int kTooltipBottomMargin = 20;
constexpr int kComparisonBottomMargin = 40;
constexpr int kComparisonGap = 10;
constexpr int16_t kCursorSize = 32;

// The cast is unchecked: linking another kind of TreeNode under the root would make the walks read
// fields it does not have.
SControl* AsControl(TreeNode* node) {
    // Only controls are linked under the root control.
    return static_cast<SControl*>(node);
}

// The node after `node` in a pre-order walk: its first child when `enter` (the caller has added the
// node's position to the offset), else the next sibling of it or of its nearest ancestor below
// `pEnd`; climbing out of a control takes its position off the offset. Null when the walk climbs
// back to `pEnd` (or, with no end, past the top of the tree).
template <class T>
TreeNode* NextNode(TreeNode* node, const TreeNode* pEnd, bool enter, T& ox, T& oy) {
    // A childless node entered here would return null and end the whole walk, so callers set
    // `enter` only when m_pFirstChild is not null.
    if (enter) return node->m_pFirstChild;
    // When `node` is `pEnd` itself and was not entered, the loop does not run: a bounded walk
    // whose start is hidden or childless ends there instead of leaking into the start's siblings.
    while (node != pEnd) {
        if (node->m_pNext != nullptr) return node->m_pNext;
        node = node->m_pParent;
        if (node == nullptr) return nullptr;
        // Undoes what the caller added on the way down. After the last button of a window at (100,
        // 50), the climb takes 100 and 50 off, and the window's next sibling is met with the
        // offset the window itself had.
        ox -= AsControl(node)->m_sX;
        oy -= AsControl(node)->m_sY;
    }
    return nullptr;
}

// Visible means exactly 1 here, as in the draw and key walks; MousePass accepts any non-zero
// value. Null counts as not shown, so the tooltip arrays may have gaps.
bool Shown(const SControl* control) {
    return control != nullptr && control->m_bVisible == 1;
}

bool AnyLineShown(const TooltipPanel& tooltip) {
    return std::any_of(std::begin(tooltip.pLines), std::end(tooltip.pLines),
                       [](const SText* line) { return Shown(line); });
}

// The shown line texts at the origin (x, y), and the shown decorations of the first `count` on
// their row (when it is 0 or more).
void DrawContents(const TooltipPanel& tooltip, int count, UISpriteLayer* layers, float x, float y) {
    // The panel's own record is not drawn here; a caller that wants the frame behind the text must
    // draw the panel first.
    for (SText* line : tooltip.pLines) {
        if (Shown(line)) line->Draw(layers, x, y, kTopLayer, 0);
    }
    if (tooltip.nDecorationRow < 0) return;
    const float row_y = y + static_cast<float>(kTooltipRowHeight * tooltip.nDecorationRow);
    for (int i = 0; i < count; ++i) {
        if (Shown(tooltip.pDecorations[i])) tooltip.pDecorations[i]->Draw(layers, x, row_y, kTopLayer, 0);
    }
}

void MoveTo(SControl* control, int x, int y) {
    control->SetPosition(ToControlCoord(x), ToControlCoord(y));
}

}  // namespace

void PositionTooltipAtCursor() {
    SPanel* panel = g_Tooltip.pPanel;
    if (panel == nullptr) return;
    SPanel* second = g_bTooltip2Shown ? g_Tooltip2.pPanel : nullptr;
    // The second tooltip stands to the right of the main one except while a comparison is shown,
    // when DrawTooltips puts it underneath. Its width therefore needs room on the screen only in
    // the side-by-side layout.
    const int extra = second != nullptr && !Shown(g_CompareTooltip.pPanel) ? second->m_sW : 0;
    int x = g_pCursor != nullptr ? g_pCursor->m_sX : 0;
    int y = g_pCursor != nullptr ? g_pCursor->m_sY : 0;
    if (x + panel->m_sW + extra > BackBufferWidth()) x = BackBufferWidth() - panel->m_sW - extra;
    // The cap applies to the cursor's position, before the offset is added. On a screen 768 high,
    // a panel 300 high is capped at 448 and then moved to 458, so its lower edge ends at 758, 10
    // above the screen's bottom.
    if (y + panel->m_sH > BackBufferHeight() - kTooltipBottomMargin)
        y = BackBufferHeight() - panel->m_sH - kTooltipBottomMargin;
    MoveTo(panel, x + kTooltipOffsetX, y + kTooltipOffsetY);
}

// The flag raised here lasts until the next mouse message that DispatchMouse handles, so the
// tooltip has to be placed again for each such message it should survive.
void PlaceTooltipAtCursor() {
    if (g_Tooltip.pPanel == nullptr) return;
    PositionTooltipAtCursor();
    g_bTooltipShown = 1;
    TooltipStale = 1;
    g_nTooltipLastSkillId = -1;
    // A negative row makes DrawContents skip the decorations while it still draws the text lines.
    g_Tooltip.nDecorationRow = -1;
}

SControlContainer::SControlContainer(IControlOwner* pOwner) : m_pOwner(pOwner) {
    m_pCursor = new SCursor(-1, ToControlCoord(BackBufferWidth() / 2), ToControlCoord(BackBufferHeight() / 2),
                            kCursorSize, kCursorSize);
    m_pRoot = new SControl(0, 0, 0, 0);
}

SControlContainer::~SControlContainer() {
    // A newer container may have put its own cursor here already; that one must stay.
    if (g_pCursor == m_pCursor) g_pCursor = nullptr;
    DeleteAndNull(&m_pCursor);
    DeleteAndNull(&m_pRoot);
}

void SControlContainer::AddControl(SControl* pControl) {
    m_pRoot->AddChild(pControl);
}

// Only m_bHidden prunes the search: a control whose m_bVisible is 0 is still found, so a window
// can be looked up before it is shown.
SControl* SControlContainer::FindControl(int nId) {
    // NextNode needs an offset to work on, but nothing is added on the way down here and the
    // values are not used.
    float ox = 0, oy = 0;
    for (TreeNode* node = m_pRoot; node != nullptr;) {
        const bool shown = !node->m_bHidden;
        if (shown && AsControl(node)->GetId() == nId) return AsControl(node);
        node = NextNode(node, m_pRoot, shown && node->m_pFirstChild != nullptr, ox, oy);
    }
    return nullptr;
}

int SControlContainer::OnEvent(int nControlId, int nEventCode) {
    return m_pOwner != nullptr ? m_pOwner->OnControlEvent(nControlId, nEventCode) : 0;
}

// ---- drawing ----

void SControlContainer::BringActiveWindowToFront() {
    SControl* window = m_pActiveWindow;
    TreeNode* parent = window != nullptr ? window->m_pParent : nullptr;
    // Past this test the window has a sibling after it, so m_pLastChild below is a different node
    // and the window is not linked to itself. Only the order under its own parent changes: a
    // nested panel rises inside its window, not above other windows.
    if (parent == nullptr || parent->m_pLastChild == window) return;
    if (window->m_pPrev != nullptr)
        window->m_pPrev->m_pNext = window->m_pNext;
    else
        parent->m_pFirstChild = window->m_pNext;
    if (window->m_pNext != nullptr) window->m_pNext->m_pPrev = window->m_pPrev;
    // Takes the old last sibling before m_pLastChild is replaced. With siblings A, B, C and B
    // active, the list becomes A, C, B.
    window->m_pPrev = parent->m_pLastChild;
    window->m_pNext = nullptr;
    parent->m_pLastChild->m_pNext = window;
    parent->m_pLastChild = window;
}

int SControlContainer::Draw() {
    // Must come before the walk, because the position among the siblings decides the layer a
    // window gets.
    BringActiveWindowToFront();
    // Every visible node with children opens a layer for everything after it, so later windows
    // (the active one last) draw above earlier ones.
    float ox = 0, oy = 0;
    int layer = 0;
    for (TreeNode* node = m_pRoot; node != nullptr;) {
        SControl* control = AsControl(node);
        bool enter = false;
        if (!node->m_bHidden && control->m_bVisible == 1) {
            control->Draw(m_Layers, ox, oy, layer, 0);
            if (node->m_pFirstChild != nullptr) {
                // The counter is not lowered on the way back up. The root draws on layer 0, window
                // A on 1 and its buttons on 2; window B after it draws on 2 as well, and B's
                // buttons on 3.
                ++layer;
                ox += control->m_sX;
                oy += control->m_sY;
                enter = true;
            }
        }
        node = NextNode(node, m_pRoot, enter, ox, oy);
    }
    // The offsets are back at the root's origin here, since each position added on entering a node
    // was taken off when climbing out. This holds as long as no control with children changes its
    // position while the walk is inside it.
    DrawTooltips(ox, oy);
    DrawFixedTooltip();
    DrawComparisonPanels(ox, oy);
    // Comes last, so the cursor's records join the top layer after those of the tooltips.
    if (m_pCursor != nullptr && m_pCursor->m_bVisible) m_pCursor->Draw(m_Layers, ox, oy, kTopLayer, 0);
    return 1;
}

void SControlContainer::DrawTooltips(float ox, float oy) {
    SPanel* compare = g_CompareTooltip.pPanel;
    SPanel* compare2 = g_CompareTooltip2.pPanel;
    if (!g_bTooltipShown) {
        // Without this the panels would keep their visible flag after the tooltip went away, and
        // the old comparison would reappear beside the next tooltip.
        if (compare != nullptr && compare2 != nullptr && (compare->m_bVisible || compare2->m_bVisible)) {
            compare->Show(0);
            compare2->Show(0);
        }
        return;
    }
    SPanel* panel = g_Tooltip.pPanel;
    if (!Shown(panel)) return;
    const bool comparing = Shown(compare);
    SPanel* second = g_bTooltip2Shown ? g_Tooltip2.pPanel : nullptr;
    // Runs for each frame drawn, so the tooltip follows the cursor, and before the fitting, which
    // corrects the position set here.
    PositionTooltipAtCursor();
    if (comparing) FitTooltipWithComparison();

    // With no line shown the frame is left out, though DrawContents may still draw decorations.
    if (AnyLineShown(g_Tooltip)) panel->Draw(m_Layers, ox, oy, kTopLayer, 0);
    DrawContents(g_Tooltip, kTooltipDecorationCount, m_Layers, static_cast<float>(panel->m_sX) + ox,
                 static_cast<float>(panel->m_sY) + oy);

    if (second == nullptr) return;
    // While comparing, the space to the left belongs to the comparison panels and the second
    // tooltip goes below the main one with a gap of 2; otherwise it stands 1 to the right.
    if (comparing)
        MoveTo(second, panel->m_sX, panel->m_sY + panel->m_sH + 2);
    else
        MoveTo(second, panel->m_sX + panel->m_sW + 1, panel->m_sY);
    second->Draw(m_Layers, ox, oy, kTopLayer, 0);
    DrawContents(g_Tooltip2, 0, m_Layers, static_cast<float>(second->m_sX) + ox,
                 static_cast<float>(second->m_sY) + oy);
}

// Keeps the main tooltip right of the comparison panel and the whole group above the screen's
// bottom with a margin.
void SControlContainer::FitTooltipWithComparison() {
    SPanel* panel = g_Tooltip.pPanel;
    SPanel* compare = g_CompareTooltip.pPanel;
    if (panel->m_sX - compare->m_sW - 2 < 0) MoveTo(panel, compare->m_sW + 2, panel->m_sY);
    int main_height = panel->m_sH;
    // The 2 matches the gap DrawTooltips leaves between the stacked panels; the two must change
    // together.
    if (g_bTooltip2Shown && g_Tooltip2.pPanel != nullptr) main_height += 2 + g_Tooltip2.pPanel->m_sH;
    int compare_height = compare->m_sH;
    if (Shown(g_CompareTooltip2.pPanel)) compare_height += 2 + g_CompareTooltip2.pPanel->m_sH;
    // The taller column decides. A main column of 200 + 2 + 100 = 302 beside a comparison of 350
    // gives 350. On a screen 768 high the limit is 728, so a panel at y 500 moves up to 378. A
    // group taller than the limit starts at 0 and runs over the bottom.
    const int height = std::max({main_height, compare_height, 0});
    const int limit = BackBufferHeight() - kComparisonBottomMargin;
    if (panel->m_sY + height > limit) MoveTo(panel, panel->m_sX, std::max(0, limit - height));
}

// Does not depend on g_bTooltipShown: mouse messages leave this tooltip alone, and it is laid out
// as long as its panel is visible.
void SControlContainer::DrawFixedTooltip() {
    SPanel* panel = g_FixedTooltip.pPanel;
    if (!Shown(panel)) return;
    // The whole fixed tooltip is its drag handle.
    panel->m_sHandleRight = 0;
    // Set again for each frame drawn, so the handle keeps up with a panel whose height changes.
    panel->m_sHandleBottom = panel->m_sH;
    DrawContents(g_FixedTooltip, kCompareDecorationCount, m_Layers, panel->m_sX, panel->m_sY);
    SPanel* second = g_FixedTooltip2.pPanel;
    if (!Shown(second)) return;
    MoveTo(second, panel->m_sX + panel->m_sW + 1, panel->m_sY);
    DrawContents(g_FixedTooltip2, 0, m_Layers, second->m_sX, second->m_sY);
}

// Has to run after DrawTooltips, which settles the main panel's final position; the comparison
// panels are placed relative to it.
void SControlContainer::DrawComparisonPanels(float ox, float oy) {
    SPanel* panel = g_Tooltip.pPanel;
    SPanel* compare = g_CompareTooltip.pPanel;
    if (!g_bTooltipShown || !Shown(panel) || !Shown(compare)) return;
    MoveTo(compare, panel->m_sX - compare->m_sW - kComparisonGap, panel->m_sY);
    if (AnyLineShown(g_CompareTooltip)) compare->Draw(m_Layers, ox, oy, kTopLayer, 0);
    DrawContents(g_CompareTooltip, kCompareDecorationCount, m_Layers, compare->m_sX, compare->m_sY);
    SPanel* second = g_CompareTooltip2.pPanel;
    if (!Shown(second)) return;
    // The first comparison panel shares the main panel's y, so this lands 2 below its lower edge.
    MoveTo(second, compare->m_sX, panel->m_sY + compare->m_sH + 2);
    second->Draw(m_Layers, ox, oy, kTopLayer, 0);
    DrawContents(g_CompareTooltip2, 0, m_Layers, second->m_sX, second->m_sY);
}

// ---- input ----

int SControlContainer::MousePass(SControl* pStart, bool bBounded, int nPass, int nMessage, int wParam, int x,
                                 int y, int nSceneState) {
    int state = 0;
    // Each control takes the point in its parent's frame, so a pass that starts below the root
    // (a clicked panel inside a window becomes the active one) starts from that parent's origin;
    // for a top-level window or the root that origin is (0, 0).
    int dx = 0, dy = 0;
    if (auto* parent = pStart != nullptr ? dynamic_cast<SControl*>(pStart->m_pParent) : nullptr)
        parent->GetAbsolutePosition(&dx, &dy);
    const TreeNode* end = bBounded ? pStart : nullptr;
    for (TreeNode* node = pStart; node != nullptr && state != kMouseTakenFinal;) {
        SControl* control = AsControl(node);
        bool enter = false;
        if (!node->m_bHidden && control->m_bVisible != 0) {
            const uint8_t was_focused = control->m_bFocused;
            const int result = control->OnMouse(nMessage, wParam, x - dx, y - dy);
            // The handler switched the scene: nothing of the old scene may be touched again.
            if (CurrentSceneState() != nSceneState) return -1;
            // An edit box that took the focus gets it in either pass; in the second any control
            // does on a left release.
            const bool focused_now = !was_focused && control->m_bFocused && result == kMouseTaken;
            if (focused_now &&
                (control->m_nKind == kControlKindEditBox || (nPass == 2 && nMessage == kLeftButtonUp)))
                SetFocus(control);
            if (result == kMouseTaken || result == kMouseTakenFinal) state = result;
            if (node->m_pFirstChild != nullptr) {
                dx += control->m_sX;
                dy += control->m_sY;
                enter = true;
            }
        }
        node = NextNode(node, end, enter, dx, dy);
    }
    return state;
}

int SControlContainer::DispatchMouse(int nMessage, int wParam, int x, int y) {
    // Only the newest scene's container dispatches.
    if (m_pCursor != g_pCursor) return 1;
    // Goes ahead of the controls, so a handler that reads g_pCursor finds the position of this
    // message.
    if (m_pCursor != nullptr && m_pCursor->m_bVisible) m_pCursor->OnMouse(nMessage, wParam, x, y);
    MouseOverInterface = 0;
    // Captured before any control's handler runs; MousePass compares against it to notice a scene
    // switch.
    const int scene_state = CurrentSceneState();
    SControl* start = m_pRoot;
    for (SControl* window : m_pWindowSlots) {
        if (window != nullptr && window->m_bVisible == 1 && window->m_bModal == 1) {
            start = window;
            // The active window may lie outside the modal one. With it cleared, the first pass
            // starts from the modal window instead.
            m_pActiveWindow = nullptr;
            break;
        }
    }
    g_bTooltipShown = 0;

    // First the active window's subtree; without one, everything from the start on.
    int state = m_pActiveWindow != nullptr
                    ? MousePass(m_pActiveWindow, true, 1, nMessage, wParam, x, y, scene_state)
                    : MousePass(start, false, 1, nMessage, wParam, x, y, scene_state);
    // A handler switched the scene and this container may be gone already, so return without
    // reading a member.
    if (state < 0) return 1;
    // Reads the active window as the first pass left it, since a focus change during that pass can
    // have replaced it.
    if (m_pActiveWindow != nullptr && m_pActiveWindow->GetId() == kSecondPassWindowId) {
        state = 0;
    } else if (state != 0) {
        return 1;
    }
    // Reached when the first pass took nothing, or for the window exempted above. Controls under
    // `start` can thus see the same message twice, and their handlers must bear that.
    state = MousePass(start, true, 2, nMessage, wParam, x, y, scene_state);
    if (state < 0) return 1;

    // A click on empty space deactivates the window.
    if (nMessage == kLeftButtonDown && state == 0) m_pActiveWindow = nullptr;
    if (nMessage == kLeftButtonUp) {
        m_pCapture = nullptr;
    } else if (m_pCapture != nullptr) {
        // The captured scroll bar gets the message directly, in screen coordinates, so the thumb
        // keeps following the mouse after the pointer has left the bar.
        m_pCapture->DragThumb(nMessage, wParam, x, y);
    }
    return state != 0 ? 1 : 0;
}

// Keys go through the tree rather than straight to the focus, so a control that wants them only
// while focused must test that itself, as the edit box does. A control that is not visible cuts
// off its whole subtree.
int SControlContainer::DispatchKey(int nKey, bool bDown) {
    float ox = 0, oy = 0;
    for (TreeNode* node = m_pRoot; node != nullptr;) {
        SControl* control = AsControl(node);
        const bool shown = !node->m_bHidden && control->m_bVisible == 1;
        if (shown && (bDown ? control->OnKeyDown(nKey) : control->OnKeyUp(nKey)) == 1) return 1;
        node = NextNode(node, m_pRoot, shown && node->m_pFirstChild != nullptr, ox, oy);
    }
    return 0;
}

int SControlContainer::DispatchKeyDown(int nKey) {
    return DispatchKey(nKey, true);
}

int SControlContainer::DispatchKeyUp(int nKey) {
    return DispatchKey(nKey, false);
}

int SControlContainer::ForwardChar(int nChar, int lParam) {
    // Characters, unlike keys, go to the focused control alone.
    return m_pFocus != nullptr ? m_pFocus->OnChar(nChar, lParam) : 0;
}

int SControlContainer::UpdateImeMode() {
    return m_pFocus != nullptr ? m_pFocus->UpdateImeMode() : 0;
}

int SControlContainer::OnImeComposition(const char* szComposition) {
    return m_pFocus != nullptr ? m_pFocus->OnImeComposition(szComposition) : 0;
}

void SControlContainer::SetFocus(SControl* pControl) {
    if (m_pFocus != nullptr) m_pFocus->SetFocused(0);
    m_pFocus = pControl;
    if (pControl != nullptr) {
        if (IsWindowKind(pControl->m_nKind)) m_pActiveWindow = pControl;
        pControl->SetFocused(1);
    }

    IControlInput* ime = ControlApplication().Input();
    if (ime == nullptr) return;
    const int edition = g_nEdition;
    if (pControl == nullptr || pControl->m_nKind != kControlKindEditBox) {
        if (edition == 2) {
            ime->SetImeOpen(0);
        } else if (edition == 3) {
            ime->SetImeOpen(0);
            ime->SetImeAlphanumeric();
            if (m_pFocus != nullptr) m_pFocus->SetFocused(1);
        } else {
            ime->SetImeAlphanumeric();
        }
        return;
    }
    const auto* box = dynamic_cast<const SEditableText*>(pControl);
    if (box != nullptr && box->m_bPassword) {
        if (edition == 2 || edition == 3) ime->SetImeOpen(0);
        if (edition != 2) ime->SetImeAlphanumeric();
        return;
    }
    // The box's mode restores the input mode it had.
    const bool native = pControl->GetImeMode() == 1;
    if (edition == 2) {
        ime->SetImeOpen(native ? 1 : 0);
        if (native) ime->SetImeNative();
    } else if (edition == 8) {
        ime->SetImeAlphanumeric();
    } else if (edition == 3) {
        if (native) {
            ime->SetImeNative();
        } else {
            ime->SetImeAlphanumeric();
        }
        ime->SetImeOpen(native ? 1 : 0);
    } else if (native) {
        ime->SetImeNative();
    } else {
        ime->SetImeAlphanumeric();
    }
    ime->SetImeFont();
    ime->SetImeWindowPos();
}

void RemoveSpriteFromLayer(UISpriteLayer* pLayers, UISprite* pSprite, int nLayer) {
    if (pLayers == nullptr || pSprite == nullptr || nLayer < 0 || nLayer >= kUILayerCount) return;
    UISpriteLayer& layer = pLayers[nLayer];
    if (layer.pHead == nullptr) return;
    // Stays null when the record is the head, which is what the tail becomes if that head was the
    // only record.
    UISprite* previous = nullptr;
    if (layer.pHead == pSprite) {
        layer.pHead = pSprite->pNext;
    } else {
        previous = layer.pHead;
        while (previous != nullptr && previous->pNext != pSprite) previous = previous->pNext;
        // Not in this list: leave it and the record untouched.
        if (previous == nullptr) return;
        previous->pNext = pSprite->pNext;
    }
    // Removing C from A, B, C leaves `previous` at B, which becomes the tail. A tail still
    // pointing at the removed record would send the next append to the wrong place.
    if (layer.pTail == pSprite) layer.pTail = previous;
    if (layer.pHead == nullptr) layer.pTail = nullptr;
    // Cut the link, so the record does not drag the rest of this list along when it is added to
    // another one.
    pSprite->pNext = nullptr;
}
