// Panels: every window of the client is one. SPanel is an image or a coloured rectangle that can
// be a draggable window and reports clicks; SPanel2 shows a second texture through the shape of its
// image (the minimap and other copied pictures); SPanel3 is a window frame of nine slices.
#pragma once

#include <cstdint>

#include "render/ui_sprite.h"
#include "ui/scontrol.h"

// Panel flags: a draggable window (it becomes the active window when clicked), and a panel that
// reports mouse moves over it.
inline constexpr uint8_t kPanelWindow = 0x01;
inline constexpr uint8_t kPanelReportsMoves = 0x02;

// The sprite type of plain panels, the parts of frames and the caps of buttons.
inline constexpr int kPanelSpriteType = 6;

// Panel events (the SPanel family).
inline constexpr int kPanelLeftClick = 0;
inline constexpr int kPanelRightClick = 1;
inline constexpr int kPanelMouseMove = 2;
inline constexpr int kPanelDoubleClick = 4;

// The window that may be dragged past the left edge, and the one whose release reports nothing.
inline constexpr int32_t kFarLeftWindowId = 8256;
inline constexpr int32_t kSilentReleasePanelId = 24625;

class SPanel : public SControl {
public:
    SPanel(int nImage, int16_t x, int16_t y, int16_t w, int16_t h, uint32_t dwColor, int nSpriteType,
           int bInteractive, int nFlags);
    // Clears the current scene's active window when it is this panel and takes the record out of
    // the layer it was last appended to.
    ~SPanel() override;

    int OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) override;
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nFlag) override;
    virtual void SetImage(int nImage) { m_Sprite.nImageSet = nImage; }
    virtual UISprite* GetSprite() { return &m_Sprite; }
    virtual void SetColor(uint32_t dwColor) { m_Sprite.dwColor = dwColor; }

    // The frame, kept inside the image's frames; nothing without the image.
    void SetFrame(int nFrame);
    // Frame 0 of the image (shared by every control that shows it) and the panel take the size.
    void SetImageSize(int16_t w, int16_t h);

    uint8_t m_bDragging = 0;
    uint8_t m_byFlags;
    int16_t m_sAnchorX = 0;
    int16_t m_sAnchorY = 0;
    // The drag handle: (x + left, y + top) to (x + w - right, y + bottom).
    int16_t m_sHandleLeft = 0;
    int16_t m_sHandleTop = 0;
    int16_t m_sHandleRight = 28;
    int16_t m_sHandleBottom = 21;
    // Attached by an owner, not owned: shown while the cursor is over the panel. Kept ahead of the
    // record, with the fields every mouse message reads.
    SControl* m_pBalloon = nullptr;
    UISprite m_Sprite;
};

class SPanel2 : public SControl {
public:
    // The record draws as type 8 whatever the sprite type: the image's frame over the texture store's
    // interface texture slot `nTag` (the minimap picture for -1).
    SPanel2(int nImage, int nTag, int16_t x, int16_t y, int16_t w, int16_t h, uint32_t dwColor,
            int nSpriteType, int bInteractive, int bDraggable);
    ~SPanel2() override;

    int OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) override;
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nFlag) override;
    virtual void SetImage(int nImage) { m_Sprite.nImageSet = nImage; }
    virtual UISprite* GetSprite() { return &m_Sprite; }

    int16_t m_sDragging = 0;
    int16_t m_sDraggable;
    int16_t m_sAnchorX = 0;
    int16_t m_sAnchorY = 0;
    SControl* m_pBalloon = nullptr;
    UISprite m_Sprite;
};

inline constexpr int kPanel3Parts = 9;
// The corner size of a frame whose image does not exist.
inline constexpr int kDefaultFrameCorner = 30;

class SPanel3 : public SPanel {
public:
    SPanel3(int nImage, int16_t x, int16_t y, int16_t w, int16_t h, uint32_t dwColor, int nSpriteType,
            int bInteractive, int nFlags);
    ~SPanel3() override;

    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nFlag) override;
    void SetPosition(int16_t x, int16_t y) override;
    // Never smaller than two corners and four pixels each way.
    void SetSize(int16_t w, int16_t h) override;
    void SetColor(uint32_t dwColor) override;

    // The parts in frame order: centre, top-left, top-right, bottom-left, bottom-right, left edge,
    // right edge, top edge, bottom edge. Owned; not in the tree.
    enum Part {
        kCentre,
        kTopLeft,
        kTopRight,
        kBottomLeft,
        kBottomRight,
        kLeftEdge,
        kRightEdge,
        kTopEdge,
        kBottomEdge
    };

    int32_t m_nCorner;
    SPanel* m_pParts[kPanel3Parts] = {};

private:
    void PlaceParts();
};

// Frame 0 of an interface image, or null when the image has none.
struct TextureSetFrame;
const TextureSetFrame* ImageFrame(int nImage, int nFrame);
// The frame count of an interface image; 0 when it does not exist.
int ImageFrameCount(int nImage);
