// The control base of the interface: every control of a scene is an SControl in the tree under
// the scene's container, reporting to its owner through IEventListener as (control id, event
// code). The 34 virtual operations keep a fixed order; control classes add theirs after GetValue.
#pragma once

#include <cstdint>

#include "render/ui_sprite.h"
#include "ui/tree_node.h"

class SControlContainer;

// Control kind codes (`ControlKind`), stored by each class's constructor. The container, the
// scenes and the tooltip code test them.
inline constexpr int32_t kControlKindControl = -1;
inline constexpr int32_t kControlKindCursor = 0;
inline constexpr int32_t kControlKindPanel = 1;
inline constexpr int32_t kControlKindPanel2 = 2;
inline constexpr int32_t kControlKindPanel3 = 3;
inline constexpr int32_t kControlKindButton = 4;
inline constexpr int32_t kControlKindListBox = 8;
inline constexpr int32_t kControlKindListRow = 9;
inline constexpr int32_t kControlKindMessageBox = 10;
inline constexpr int32_t kControlKindMessagePanel = 11;
inline constexpr int32_t kControlKindProgressBar = 12;
inline constexpr int32_t kControlKindProgressBar2 = 13;
inline constexpr int32_t kControlKindScrollBar = 14;
inline constexpr int32_t kControlKindText = 15;
inline constexpr int32_t kControlKindEditBox = 16;
inline constexpr int32_t kControlKind3DObject = 18;
inline constexpr int32_t kControlKindGridBox = 19;
inline constexpr int32_t kControlKindEmotionRow = 20;
inline constexpr int32_t kControlKindIconRow = 21;
inline constexpr int32_t kControlKindSkillRow = 22;
inline constexpr int32_t kControlKindHotKeyRow = 23;
inline constexpr int32_t kControlKindChatRow = 27;
inline constexpr int32_t kControlKindPartyRow = 28;
inline constexpr int32_t kControlKindAuctionRow = 29;
inline constexpr int32_t kControlKindPremiumRow = 30;
inline constexpr int32_t kControlKindPremiumRow2 = 31;
inline constexpr int32_t kControlKindRelicRow = 32;
inline constexpr int32_t kControlKindColorText = 33;
inline constexpr int32_t kControlKindMountHotKeyRow = 34;
inline constexpr int32_t kControlKindSaleRow = 35;
inline constexpr int32_t kControlKindTreeRow = 37;
inline constexpr int32_t kControlKindPartyMatchRow = 38;
inline constexpr int32_t kControlKindNaviRow = 39;
inline constexpr int32_t kControlKindLinkedChatRow = 40;
inline constexpr int32_t kControlKindPuzzleRow = 41;

// Windows: focusing one makes it the container's active window.
inline bool IsWindowKind(int32_t nKind) {
    return nKind >= kControlKindPanel && nKind <= kControlKindPanel3;
}

// The mouse messages the controls take.
inline constexpr int kMouseMove = 512;
inline constexpr int kLeftButtonDown = 513;
inline constexpr int kLeftButtonUp = 514;
inline constexpr int kLeftButtonDoubleClick = 515;
inline constexpr int kRightButtonDown = 516;
inline constexpr int kRightButtonUp = 517;

// What a control's OnMouse answers: not taken (the walk goes on), taken, or taken with no later
// control to see the message.
inline constexpr int kMouseNotTaken = 0;
inline constexpr int kMouseTaken = 1;
inline constexpr int kMouseTakenFinal = 2;

// The control id that does not count as interface under the cursor.
inline constexpr int32_t kNonInterfaceControlId = 8192;

// Where a control reports its events: (its id, a class-specific event code).
class IEventListener {
public:
    virtual int OnEvent(int nControlId, int nEventCode) = 0;

protected:
    ~IEventListener() = default;
};

class SControl : public TreeNode {
public:
    SControl(int16_t x, int16_t y, int16_t w, int16_t h);
    // Also lets go of the container references the control holds (focus, active window, capture,
    // window slots), so none of them outlives it.
    ~SControl() override;

    // TreeNode's Draw stays the per-frame hook; controls draw through the overload below.
    using TreeNode::Draw;

    // Applies the hover rule: while hover is set (and the id is not 8192) the cursor counts as over
    // the interface. Returns 0.
    int OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) override;

    virtual int UpdateImeMode() { return 0; }
    virtual int OnImeComposition(const char* /*szComposition*/) { return 0; }
    virtual int GetImeMode() { return 0; }
    virtual void SetId(int nId) { m_nId = nId; }
    virtual int GetId() { return m_nId; }
    virtual int GetSerial() { return m_nSerial; }
    virtual void SetListener(IEventListener* pListener) { m_pListener = pListener; }
    virtual void Refresh() {}
    // Appends the control's records to `pLayers[nLayer]` at the parent's screen position.
    virtual void Draw(UISpriteLayer* /*pLayers*/, float /*fParentX*/, float /*fParentY*/, int /*nLayer*/,
                      int /*nFlag*/) {}
    virtual void SetUserFlag(uint8_t bFlag) { m_bUserFlag = bFlag; }
    virtual void Show(uint8_t bVisible) { m_bVisible = bVisible; }
    virtual void Enable(uint8_t bEnabled) { m_bEnabled = bEnabled; }
    virtual void SetFocused(uint8_t bFocused) { m_bFocused = bFocused; }
    virtual int GetState() { return 0; }
    virtual void SetPosition(int16_t x, int16_t y) {
        m_sX = x;
        m_sY = y;
    }
    virtual void SetSize(int16_t w, int16_t h) {
        m_sW = w;
        m_sH = h;
    }
    virtual int GetValue() { return -1; }

    // The control's top-left corner on the screen (its position plus its parents').
    void GetAbsolutePosition(int* pX, int* pY);
    // True when (x, y), in the parent's coordinates, lies on the control (left and top inclusive).
    bool Contains(int x, int y) const;
    // Reports the event to the listener; 0 without one.
    int Report(int nEventCode);

    uint8_t m_bUserFlag = 0;
    // 1: drawn and offered keys; any non-zero value: offered the mouse.
    uint8_t m_bVisible = 1;
    uint8_t m_bEnabled = 1;
    uint8_t m_bFocused = 0;
    uint8_t m_bHover = 0;
    uint8_t m_bInteractive = 1;
    // A modal window in one of the container's window slots takes all mouse input.
    uint8_t m_bModal = 0;
    int32_t m_nKind = kControlKindControl;
    int32_t m_nId = 0;
    int32_t m_nSerial;
    int16_t m_sX;
    int16_t m_sY;
    int16_t m_sW;
    int16_t m_sH;
    IEventListener* m_pListener = nullptr;
};

// Numbers the controls in the order they are made (each new scene starts again at 0).
extern int32_t ControlSerialCounter;
// Set by controls under the cursor; each mouse dispatch clears it first. The world scene reads it
// to tell whether the cursor is over the interface.
extern int32_t MouseOverInterface;

// Deletes the object the pointer holds (through its virtual destructor) and empties the pointer.
template <class T>
void DeleteAndNull(T** ppObject) {
    if (ppObject == nullptr || *ppObject == nullptr) return;
    delete *ppObject;
    *ppObject = nullptr;
}

// A size or position for a control's 16-bit fields: values beyond their range stop at its ends
// instead of wrapping round.
int16_t ToControlCoord(int64_t value);

// The current scene's control container, or null.
SControlContainer* CurrentContainer();
// The scene manager's current scene id (30000 while there is none).
int CurrentSceneState();
// The size the interface is laid out in: the render device's back buffer (1024 x 768 without a
// device).
int BackBufferWidth();
int BackBufferHeight();
// Removes the record from the current scene's layer list it was last appended to.
void RemoveFromCurrentLayers(UISprite& sprite);
