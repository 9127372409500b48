// The root of one scene's control tree. The scene hands it all interface input and one draw call a
// frame: it keeps the focused control, the active window (the window last clicked, drawn above its
// siblings), the capture, 38 window slots through which a scene makes a window modal, and the 220
// layer lists the controls append their records to; it passes every control event to its scene.
#pragma once

#include "render/ui_sprite.h"
#include "ui/control_host.h"
#include "ui/scontrol.h"
#include "ui/scursor.h"

class SScrollBar;

inline constexpr int kWindowSlotCount = 38;
// The top layer: the tooltips and the cursor.
inline constexpr int kTopLayer = 219;
// Button and text balloons.
inline constexpr int kBalloonLayer = 218;

class SControlContainer : public TreeNode, public IEventListener {
public:
    // Builds the cursor (which becomes the process-wide one) and the root control.
    explicit SControlContainer(IControlOwner* pOwner);
    // Deletes the cursor, then the root control and with it every control of the scene.
    ~SControlContainer() override;

    // The TreeNode input slots carry the dispatch.
    int OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) override {
        return DispatchMouse(nMessage, wParam, x, y);
    }
    int OnKeyDown(int32_t nKey) override { return DispatchKeyDown(nKey); }
    int OnKeyUp(int32_t nKey) override { return DispatchKeyUp(nKey); }
    int OnChar(int32_t nChar, int32_t lParam) override { return ForwardChar(nChar, lParam); }
    // Lays the interface out for this frame into the layer lists. Returns 1.
    int Draw() override;

    // The focused control's input-method mode update and composition; 0 without focus.
    virtual int UpdateImeMode();
    virtual int OnImeComposition(const char* szComposition);
    // Moves the focus (none takes it away) and sets the input method for the new focus.
    virtual void SetFocus(SControl* pControl);
    // Adds the control under the root control, as its first child.
    virtual void AddControl(SControl* pControl);
    // The first control of that id in a pre-order walk from the root (which has id 0), skipping
    // hidden subtrees; null when there is none.
    virtual SControl* FindControl(int nId);

    // Passes the control event on to the owner scene's OnControlEvent; 0 without an owner.
    int OnEvent(int nControlId, int nEventCode) override;

    // The mouse message (screen coordinates) offered to the controls in two passes: 1 when a
    // control took it (or the scene changed under it), 0 when the scene may pass it on.
    int DispatchMouse(int nMessage, int wParam, int x, int y);
    // The key offered to the visible controls until one takes it: 1 taken, 0 not.
    int DispatchKeyDown(int nKey);
    int DispatchKeyUp(int nKey);
    // The character for the focused control; 0 without focus.
    int ForwardChar(int nChar, int lParam);

    IEventListener* Listener() { return this; }

    IControlOwner* m_pOwner;
    // Parent of every top-level window and control (kind -1, id 0).
    SControl* m_pRoot = nullptr;
    SCursor* m_pCursor = nullptr;
    // The mode the focused edit box last stored; the container itself does not read it.
    int32_t m_nImeMode = 0;
    // The records to draw this frame, by layer; emptied by the interface pass.
    UISpriteLayer m_Layers[kUILayerCount];
    SScrollBar* m_pCapture = nullptr;
    SControl* m_pActiveWindow = nullptr;
    SControl* m_pFocus = nullptr;
    // Windows the scene registers; the first visible modal one takes all mouse input.
    SControl* m_pWindowSlots[kWindowSlotCount] = {};

private:
    // One pass of the mouse over the tree from `pStart`: either bounded to its subtree or running
    // on to the end of the tree. Returns the pass's state (0, 1 or 2), or -1 when the scene changed.
    int MousePass(SControl* pStart, bool bBounded, int nPass, int nMessage, int wParam, int x, int y,
                  int nSceneState);
    int DispatchKey(int nKey, bool bDown);
    void BringActiveWindowToFront();
    void DrawTooltips(float ox, float oy);
    void DrawFixedTooltip();
    void DrawComparisonPanels(float ox, float oy);
    void FitTooltipWithComparison();
};

// Removes the record from the layer list `nLayer` (nothing for a layer outside 0 to 219 or a record
// that is not in the list).
void RemoveSpriteFromLayer(UISpriteLayer* pLayers, UISprite* pSprite, int nLayer);
