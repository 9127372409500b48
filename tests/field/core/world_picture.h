// Reading back what the world scene drew, for the tests that play in the sample world: the blur's
// last frame step hands the picture over (its frame steps are virtual for the frame's tests), and a
// picture knows the camera it was drawn with, so a test probes where a world point lands.
#pragma once

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "effect/jblur.h"
#include "platform/gfx/dx/d3dx_math.h"
#include "render/render_device.h"
#include "support/gfx_devices.h"

namespace field_core_test {

class ProbingBlur : public JBlur {
public:
    std::function<void()> drawn;
    void Render() override {
        JBlur::Render();
        if (drawn) drawn();
    }
};

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline int Distance(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// One frame's back buffer, with the camera it was drawn with.
struct Picture {
    std::vector<D3DCOLOR> pixels;
    int width = 0;
    int height = 0;
    D3DXMATRIX view, projection;
    D3DVIEWPORT9 viewport{};

    // The mean of the 5 x 5 pixels around (x, y).
    Rgb At(int x, int y) const {
        Rgb sum;
        int n = 0;
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px < 0 || py < 0 || px >= width || py >= height) continue;
                const D3DCOLOR c = pixels[static_cast<size_t>(py) * width + px];
                sum.r += (c >> 16) & 0xFF;
                sum.g += (c >> 8) & 0xFF;
                sum.b += c & 0xFF;
                ++n;
            }
        }
        if (n > 0) sum = Rgb{sum.r / n, sum.g / n, sum.b / n};
        return sum;
    }
    // Where the world point (x, y, z) lands on the screen.
    D3DXVECTOR3 Project(float x, float y, float z) const {
        const D3DXVECTOR3 point(x, y, z);
        D3DXVECTOR3 screen;
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        D3DXVec3Project(&screen, &point, &viewport, &projection, &view, &identity);
        return screen;
    }
    Rgb AtWorld(float x, float y, float z) const {
        const D3DXVECTOR3 screen = Project(x, y, z);
        return At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
};

inline Picture ReadBackBuffer() {
    Picture picture;
    RenderDevice* rd = g_pRenderDevice;
    IDirect3DSurface9* back = nullptr;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr ||
        rd->m_pd3dDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back) != D3D_OK)
        return picture;
    D3DSURFACE_DESC desc{};
    back->GetDesc(&desc);
    picture.pixels = test_support::ReadBackSurface(rd->m_pd3dDevice, back);
    back->Release();
    picture.width = static_cast<int>(desc.Width);
    picture.height = picture.pixels.empty() ? 0 : static_cast<int>(desc.Height);
    picture.view = rd->m_matView;
    picture.projection = rd->m_matProj;
    picture.viewport = rd->m_Viewport;
    return picture;
}

// Sets one "[key] value" line of a config.txt text.
inline void SetOption(std::string& config, const std::string& key, int value) {
    const size_t at = config.find("[" + key + "] ");
    ASSERT_NE(at, std::string::npos) << key;
    const size_t end = config.find('\n', at);
    config.replace(at, end - at, "[" + key + "] " + std::to_string(value));
}

}  // namespace field_core_test
