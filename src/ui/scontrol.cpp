#include "ui/scontrol.h"

#include <algorithm>

#include "render/render_device.h"
#include "ui/control_host.h"
#include "ui/scontrol_container.h"
#include "ui/sscroll_bar.h"

int32_t ControlSerialCounter = 0;
int32_t MouseOverInterface = 0;

namespace {

constexpr int kDefaultScreenWidth = 1024;
constexpr int kDefaultScreenHeight = 768;

}  // namespace

int16_t ToControlCoord(int64_t value) {
    return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

SControlContainer* CurrentContainer() {
    return ControlScene().ControlContainer();
}

int CurrentSceneState() {
    return ControlApplication().SceneState();
}

int BackBufferWidth() {
    return g_pRenderDevice != nullptr ? static_cast<int>(g_pRenderDevice->m_dwWidth) : kDefaultScreenWidth;
}

int BackBufferHeight() {
    return g_pRenderDevice != nullptr ? static_cast<int>(g_pRenderDevice->m_dwHeight) : kDefaultScreenHeight;
}

void RemoveFromCurrentLayers(UISprite& sprite) {
    // A negative layer means that the record is on no list.
    if (sprite.nLayer < 0) return;
    if (SControlContainer* container = CurrentContainer())
        RemoveSpriteFromLayer(container->m_Layers, &sprite, sprite.nLayer);
}

SControl::SControl(int16_t x, int16_t y, int16_t w, int16_t h)
    : m_nSerial(ControlSerialCounter++), m_sX(x), m_sY(y), m_sW(w), m_sH(h) {}

SControl::~SControl() {
    // Only the current scene's container is searched, and without one there is nothing to let go
    // of.
    SControlContainer* container = CurrentContainer();
    if (container == nullptr) return;
    if (container->m_pFocus == this) container->m_pFocus = nullptr;
    if (container->m_pActiveWindow == this) container->m_pActiveWindow = nullptr;
    if (container->m_pCapture == this) container->m_pCapture = nullptr;
    for (SControl*& window : container->m_pWindowSlots) {
        if (window == this) window = nullptr;
    }
}

int SControl::OnMouse(int32_t, int32_t, int32_t, int32_t) {
    // The flag is only ever raised here, and a derived class must update its hover before calling
    // this.
    if (m_bHover && m_nId != kNonInterfaceControlId) MouseOverInterface = 1;
    return 0;
}

void SControl::GetAbsolutePosition(int* pX, int* pY) {
    int x = m_sX;
    int y = m_sY;
    for (TreeNode* node = m_pParent; node != nullptr; node = node->m_pParent) {
        // Parents that are not controls add nothing. A button at (10, 5) in a panel at (100, 200)
        // gives (110, 205).
        if (auto* control = dynamic_cast<SControl*>(node)) {
            x += control->m_sX;
            y += control->m_sY;
        }
    }
    *pX = x;
    *pY = y;
}

bool SControl::Contains(int x, int y) const {
    // The right and bottom edges are outside, so neighbours that touch never both match: x 10 with
    // width 20 covers 10 to 29.
    return x >= m_sX && y >= m_sY && x < m_sX + m_sW && y < m_sY + m_sH;
}

int SControl::Report(int nEventCode) {
    return m_pListener != nullptr ? m_pListener->OnEvent(m_nId, nEventCode) : 0;
}
