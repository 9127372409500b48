// The control base and the few controls the application frame reaches: the mouse cursor and the
// panel the scene manager draws as its fade. The control subsystem builds the rest of the control
// behaviour on these declarations.
#pragma once

#include <cstdint>

#include "ui/tree_node.h"

// Control kind codes the frame tests.
inline constexpr int32_t kControlKindEditBox = 16;

class SControl : public TreeNode {
public:
    SControl(int16_t x, int16_t y, int16_t w, int16_t h) : m_sX(x), m_sY(y), m_sW(w), m_sH(h) {}

    virtual void Show(uint8_t bVisible) { m_bVisible = bVisible; }
    virtual int GetId() { return m_nId; }
    // The control's top-left corner on the screen (its position plus its parents').
    virtual void GetAbsolutePosition(int* pX, int* pY);
    // An edit field's text and its drawn width in pixels; other controls have none.
    virtual const char* GetText() { return ""; }
    virtual int GetTextWidth() { return 0; }

    uint8_t m_bUserFlag = 0;
    uint8_t m_bVisible = 1;
    uint8_t m_bEnabled = 1;
    uint8_t m_bFocused = 0;
    uint8_t m_bHover = 0;
    uint8_t m_bInteractive = 1;
    uint8_t m_bModal = 0;
    int32_t m_nKind = -1;
    int32_t m_nId = 0;
    int32_t m_nSerial = 0;
    int16_t m_sX;
    int16_t m_sY;
    int16_t m_sW;
    int16_t m_sH;
};

// The one software mouse cursor of a scene's control tree.
class SCursor : public SControl {
public:
    SCursor() : SControl(0, 0, 32, 32) {}
    virtual void SetMode(int nMode) { m_nMode = nMode; }

    int m_nMode = 0;
};

// A plain panel. The scene manager keeps one, opaque black, over the whole screen while it switches
// scenes; the frame draws it as one sprite.
class SPanel : public SControl {
public:
    SPanel(int nImage, int16_t x, int16_t y, int16_t w, int16_t h, uint32_t dwColor, int nSpriteType,
           int bInteractive, int nFlags)
        : SControl(x, y, w, h),
          m_nImage(nImage),
          m_dwColor(dwColor),
          m_nSpriteType(nSpriteType),
          m_nFlags(nFlags) {
        m_bInteractive = static_cast<uint8_t>(bInteractive != 0);
    }

    int m_nImage;
    uint32_t m_dwColor;
    int m_nSpriteType;
    int m_nFlags;
};

// A size or position for a control's 16-bit fields: values beyond their range stop at its ends
// instead of wrapping round.
int16_t ToControlCoord(int64_t value);

// The process-wide cursor: the scene's container cursor that was made the current one.
extern SCursor* g_pCursor;
