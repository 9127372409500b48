#include "ui/spanel.h"

#include <algorithm>

#include "render/texture_manager.h"
#include "render/texture_set.h"
#include "ui/control_host.h"
#include "ui/scene_ids.h"
#include "ui/scontrol_container.h"
#include "ui/world_controls.h"

namespace {

// A window dragged off the screen keeps this much of itself on it.
constexpr int kDragKeepOnScreen = 20;
// Lowest x for the window with id kFarLeftWindowId; other SPanel windows stop at 0.
constexpr int kFarLeftLimit = -80;
// SPanel2's drag handle: its top strip, short of the close button.
constexpr int kPanel2HandleRight = 18;
constexpr int kPanel2HandleBottom = 21;

// Bit 0 of wParam is the left button, as MK_LBUTTON in Win32 mouse messages.
bool LeftButtonHeld(int wParam) {
    return (wParam & 1) != 0;
}

void MakeActiveWindow(SControl* window) {
    if (SControlContainer* container = CurrentContainer()) container->m_pActiveWindow = window;
}

bool CaptureHeld(const SControlContainer& container) {
    return container.m_pCapture != nullptr;
}

// Copies the control's place and size into the record at each draw, so a move needs no change to
// the record itself. The layer is handed the record's address, which is why the destructors take
// the record out of the layers.
void DrawRecord(SControl& control, UISprite& sprite, UISpriteLayer* layers, float px, float py, int layer) {
    // No image and zero alpha leave nothing to show: colour 0x00FFFFFF is skipped, 0x80000000 is
    // queued as a plain rectangle.
    if (sprite.nImageSet < 0 && (sprite.dwColor >> 24) == 0) return;
    sprite.fX = px + static_cast<float>(control.m_sX);
    sprite.fY = py + static_cast<float>(control.m_sY);
    sprite.fWidth = control.m_sW;
    sprite.fHeight = control.m_sH;
    AddSpriteToLayer(layers, &sprite, layer);
}

void ShowBalloon(SControl* balloon, uint8_t shown) {
    if (balloon != nullptr) balloon->Show(shown);
}

// A move over the panel: taken while the left button is held, else the balloon shows.
bool MoveOver(bool hover, int wParam, SControl* balloon) {
    if (!hover) return false;
    if (LeftButtonHeld(wParam)) return true;
    // Showing the balloon does not take the move; the caller goes on to its modal answer.
    ShowBalloon(balloon, 1);
    return false;
}

// A message the panel does not handle: a modal panel under the cursor keeps it, a hovered one
// counts as interface.
int OtherMessage(SControl& panel, int message, int wParam, int mx, int my, bool hover) {
    if (panel.m_bModal && hover) return kMouseTaken;
    // The base class's answer is dropped, so the message still counts as not taken.
    if (hover) panel.SControl::OnMouse(message, wParam, mx, my);
    return kMouseNotTaken;
}

// After a message the panel handled without answering: a modal panel under the cursor keeps it.
int ModalAnswer(const SControl& panel, bool hover) {
    return panel.m_bModal && hover ? kMouseTaken : kMouseNotTaken;
}

}  // namespace

// The result points into the texture set's shared frame array and is not the caller's to free. A
// missing manager, a missing image and an index outside the frames give null alike, so callers
// test only the pointer.
const TextureSetFrame* ImageFrame(int nImage, int nFrame) {
    TextureSet* set = g_pTextureManager != nullptr ? g_pTextureManager->GetTextureSet(nImage) : nullptr;
    if (set == nullptr || !set->pFrames || nFrame < 0 || nFrame >= set->nFrameCount) return nullptr;
    return &set->pFrames[nFrame];
}

int ImageFrameCount(int nImage) {
    TextureSet* set = g_pTextureManager != nullptr ? g_pTextureManager->GetTextureSet(nImage) : nullptr;
    return set != nullptr && set->pFrames ? std::max(0, set->nFrameCount) : 0;
}

// ---- SPanel ----

SPanel::SPanel(int nImage, int16_t x, int16_t y, int16_t w, int16_t h, uint32_t dwColor, int nSpriteType,
               int bInteractive, int nFlags)
    : SControl(x, y, w, h), m_byFlags(static_cast<uint8_t>(nFlags)) {
    m_nKind = kControlKindPanel;
    m_bInteractive = static_cast<uint8_t>(bInteractive);
    // The record starts at 0,0 because DrawRecord writes the real place before queuing it.
    m_Sprite.Init(static_cast<uint32_t>(nSpriteType), nImage, 0, 0, w, h, dwColor);
}

SPanel::~SPanel() {
    // Another window may have become active since, so the pointer is cleared only when it is this
    // panel; left alone, it would point at a destroyed object.
    if (SControlContainer* container = CurrentContainer();
        container != nullptr && container->m_pActiveWindow == this)
        container->m_pActiveWindow = nullptr;
    RemoveFromCurrentLayers(m_Sprite);
}

void SPanel::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int) {
    DrawRecord(*this, m_Sprite, pLayers, fParentX, fParentY, nLayer);
}

void SPanel::SetFrame(int nFrame) {
    const int count = ImageFrameCount(m_Sprite.nImageSet);
    // An empty image would give std::clamp the bounds 0 and -1, which it does not allow. With 4
    // frames, -1 becomes 0 and 9 becomes 3.
    if (count < 1) return;
    m_Sprite.nFrame = std::clamp(nFrame, 0, count - 1);
}

void SPanel::SetImageSize(int16_t w, int16_t h) {
    TextureSet* set =
        g_pTextureManager != nullptr ? g_pTextureManager->GetTextureSet(m_Sprite.nImageSet) : nullptr;
    if (set == nullptr || !set->pFrames || set->nFrameCount < 1) return;
    // The frame belongs to the texture set, so the new size outlives this panel.
    set->pFrames[0].nWidth = w;
    set->pFrames[0].nHeight = h;
    m_sW = w;
    m_sH = h;
}

int SPanel::OnMouse(int32_t nMessage, int32_t wParam, int32_t mx, int32_t my) {
    const bool in_handle = mx >= m_sX + m_sHandleLeft && my >= m_sY + m_sHandleTop &&
                           mx < m_sX + m_sW - m_sHandleRight && my < m_sY + m_sHandleBottom;
    bool hover = Contains(mx, my);
    m_bHover = hover;
    if (!hover) ShowBalloon(m_pBalloon, 0);
    if (!m_bInteractive && (m_byFlags & (kPanelWindow | kPanelReportsMoves)) == 0) return kMouseNotTaken;
    const bool reports_move = (m_byFlags & kPanelReportsMoves) != 0 && hover;
    if (!m_bInteractive) {
        hover = false;
        m_bHover = 0;
    }
    if (hover) SControl::OnMouse(nMessage, wParam, mx, my);
    const bool draggable = (m_byFlags & kPanelWindow) != 0;
    SControlContainer* container = CurrentContainer();
    int screen_width = 0, screen_height = 0;

    switch (nMessage) {
        case kMouseMove:
            if (m_bDragging && draggable && ControlApplication().ScreenSize(&screen_width, &screen_height)) {
                int x = m_sX + mx - m_sAnchorX;
                int y = m_sY + my - m_sAnchorY;
                x = std::max(x, m_nId == kFarLeftWindowId ? kFarLeftLimit : 0);
                y = std::max(y, 0);
                if (x + kDragKeepOnScreen > screen_width) x = screen_width - kDragKeepOnScreen;
                if (y + kDragKeepOnScreen > screen_height) y = screen_height - kDragKeepOnScreen;
                m_sAnchorX = ToControlCoord(mx);
                m_sAnchorY = ToControlCoord(my);
                SetPosition(ToControlCoord(x), ToControlCoord(y));
                return kMouseTaken;
            }
            if (reports_move) Report(kPanelMouseMove);
            if (MoveOver(hover, wParam, m_pBalloon)) return kMouseTaken;
            break;
        case kLeftButtonDown:
            if (container == nullptr) return kMouseNotTaken;
            if (draggable && in_handle && !CaptureHeld(*container)) {
                m_sAnchorX = ToControlCoord(mx);
                m_sAnchorY = ToControlCoord(my);
                m_bDragging = 1;
                container->m_pActiveWindow = this;
                return kMouseTakenFinal;
            }
            if (draggable && !CaptureHeld(*container) && ControlScene().SceneId() >= kSceneField) {
                if (IWorldControls* world = CurrentWorldControls()) world->PressMinimap(this, mx, my);
            }
            if (hover && m_bInteractive && !CaptureHeld(*container)) {
                container->m_pActiveWindow = this;
                return kMouseTaken;
            }
            break;
        case kLeftButtonUp:
        case kLeftButtonDoubleClick:
        case kRightButtonUp: {
            if (container == nullptr) return kMouseNotTaken;
            if (nMessage == kLeftButtonUp && draggable) m_bDragging = 0;
            if (!hover || !m_bInteractive || CaptureHeld(*container)) break;
            if (nMessage == kLeftButtonUp && m_nId == kSilentReleasePanelId) return kMouseTaken;
            container->m_pActiveWindow = this;
            Report(nMessage == kLeftButtonUp    ? kPanelLeftClick
                   : nMessage == kRightButtonUp ? kPanelRightClick
                                                : kPanelDoubleClick);
            return kMouseTaken;
        }
        case kRightButtonDown:
            if (hover) return kMouseTaken;
            break;
        default:
            return OtherMessage(*this, nMessage, wParam, mx, my, hover);
    }
    return ModalAnswer(*this, hover);
}

// ---- SPanel2 ----

SPanel2::SPanel2(int nImage, int nTag, int16_t x, int16_t y, int16_t w, int16_t h, uint32_t dwColor,
                 int nSpriteType, int bInteractive, int bDraggable)
    : SControl(x, y, w, h), m_sDraggable(static_cast<int16_t>(bDraggable)) {
    m_nKind = kControlKindPanel2;
    m_bInteractive = static_cast<uint8_t>(bInteractive);
    m_Sprite.Init(static_cast<uint32_t>(nSpriteType), nImage, 0, 0, w, h, dwColor);
    // Set after Init, which was handed the caller's sprite type, so that this type is the one that
    // stays.
    m_Sprite.nType = kSpriteMaskedFrame;
    m_Sprite.sTargetSlot = static_cast<int16_t>(nTag);
}

SPanel2::~SPanel2() {
    if (SControlContainer* container = CurrentContainer();
        container != nullptr && container->m_pActiveWindow == this)
        container->m_pActiveWindow = nullptr;
    // SPanel2 derives from SControl directly, so it must repeat the cleanup of ~SPanel.
    RemoveFromCurrentLayers(m_Sprite);
}

void SPanel2::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int) {
    DrawRecord(*this, m_Sprite, pLayers, fParentX, fParentY, nLayer);
}

int SPanel2::OnMouse(int32_t nMessage, int32_t wParam, int32_t mx, int32_t my) {
    if (!m_bInteractive) return kMouseNotTaken;
    const bool in_handle =
        mx >= m_sX && my >= m_sY && mx < m_sX + m_sW - kPanel2HandleRight && my < m_sY + kPanel2HandleBottom;
    const bool hover = Contains(mx, my);
    m_bHover = hover;
    if (!hover) ShowBalloon(m_pBalloon, 0);
    int screen_width = 0, screen_height = 0;
    switch (nMessage) {
        case kMouseMove:
            if (m_sDragging && m_sDraggable &&
                ControlApplication().ScreenSize(&screen_width, &screen_height)) {
                int x = m_sX + mx - m_sAnchorX;
                int y = m_sY + my - m_sAnchorY;
                // The whole picture stays on the screen.
                x = std::max(0, std::min(x, screen_width - m_sW));
                y = std::max(0, std::min(y, screen_height - m_sH));
                m_sAnchorX = ToControlCoord(mx);
                m_sAnchorY = ToControlCoord(my);
                SetPosition(ToControlCoord(x), ToControlCoord(y));
                return kMouseTaken;
            }
            if (MoveOver(hover, wParam, m_pBalloon)) return kMouseTaken;
            break;
        case kLeftButtonDown:
            if (m_sDraggable && in_handle) {
                m_sAnchorX = ToControlCoord(mx);
                m_sAnchorY = ToControlCoord(my);
                m_sDragging = 1;
                MakeActiveWindow(this);
                return kMouseTakenFinal;
            }
            if (hover) {
                MakeActiveWindow(this);
                return kMouseTaken;
            }
            break;
        case kLeftButtonUp:
            if (m_sDraggable) m_sDragging = 0;
            break;
        case kLeftButtonDoubleClick:
            break;
        case kRightButtonDown:
            if (hover) return kMouseTaken;
            break;
        default:
            return OtherMessage(*this, nMessage, wParam, mx, my, hover);
    }
    return ModalAnswer(*this, hover);
}

// ---- SPanel3 ----

SPanel3::SPanel3(int nImage, int16_t x, int16_t y, int16_t w, int16_t h, uint32_t dwColor, int nSpriteType,
                 int bInteractive, int nFlags)
    : SPanel(-2, x, y, w, h, dwColor, nSpriteType, bInteractive, nFlags) {
    m_nKind = kControlKindPanel3;
    // Corners are square, so only the frame's width counts. The cap of 32767 / 4 = 8191 keeps the
    // minimum size, 2 * 8191 + 4 = 16386, within int16_t.
    const TextureSetFrame* corner = ImageFrame(nImage, 0);
    // Data decides the corner; keep two corners within the 16-bit sizes.
    m_nCorner =
        corner != nullptr ? std::clamp<int32_t>(corner->nWidth, 0, INT16_MAX / 4) : kDefaultFrameCorner;
    for (int i = 0; i < kPanel3Parts; ++i) {
        // The parts take no mouse input, since the frame itself answers for them. Their sizes stay
        // 0 until SetSize below.
        m_pParts[i] = new SPanel(nImage, 0, 0, 0, 0, dwColor, kPanelSpriteType, 0, 0);
        // Part i shows image frame i, so the image, the Part enum and the table in PlaceParts must
        // keep one order.
        m_pParts[i]->m_Sprite.nFrame = i;
    }
    // Must follow the loop, because PlaceParts uses the nine parts.
    SetSize(w, h);
}

SPanel3::~SPanel3() {
    for (SPanel*& part : m_pParts) DeleteAndNull(&part);
}

void SPanel3::SetSize(int16_t w, int16_t h) {
    // Keeps the centre and edges at least 4 pixels long. With the default corner of 30 the minimum
    // is 64, so a request for 50 gives 64.
    const int minimum = 2 * m_nCorner + 4;
    m_sW = ToControlCoord(std::max<int>(w, minimum));
    m_sH = ToControlCoord(std::max<int>(h, minimum));
    PlaceParts();
}

void SPanel3::SetPosition(int16_t x, int16_t y) {
    m_sX = x;
    m_sY = y;
    PlaceParts();
}

void SPanel3::PlaceParts() {
    const int c = m_nCorner, x = m_sX, y = m_sY, w = m_sW, h = m_sH;
    struct Place {
        int x, y, w, h;
    };
    // Places are in the frame's parent's coordinates. A 200 by 100 frame at (10, 20) with corner
    // 30 has its centre at (40, 50), 140 by 40, and its right edge at x = 180, 30 wide and 40
    // high.
    const Place places[kPanel3Parts] = {
        {x + c, y + c, w - 2 * c, h - 2 * c},  // centre
        {x, y, c, c},
        {x + w - c, y, c, c},
        {x, y + h - c, c, c},
        {x + w - c, y + h - c, c, c},
        {x, y + c, c, h - 2 * c},          // left edge
        {x + w - c, y + c, c, h - 2 * c},  // right edge
        {x + c, y, w - 2 * c, c},          // top edge
        {x + c, y + h - c, w - 2 * c, c},  // bottom edge
    };
    for (int i = 0; i < kPanel3Parts; ++i) {
        m_pParts[i]->SetPosition(ToControlCoord(places[i].x), ToControlCoord(places[i].y));
        m_pParts[i]->SetSize(ToControlCoord(places[i].w), ToControlCoord(places[i].h));
    }
}

void SPanel3::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nFlag) {
    // The parts' coordinates already include the frame's position, so the parent's offset is
    // passed on unchanged; adding m_sX here would count it twice.
    for (SPanel* part : m_pParts) part->Draw(pLayers, fParentX, fParentY, nLayer, nFlag);
}

void SPanel3::SetColor(uint32_t dwColor) {
    // The frame's own record is not drawn, so only the parts need the colour.
    for (SPanel* part : m_pParts) part->SetColor(dwColor);
}
