/*
 * Turns a rendered frame into something a test can probe by world position. The back buffer is
 * copied to memory along with the render device's view, projection and viewport; a world point is
 * projected through these to a pixel, and the colour there is averaged. Since the matrices are
 * stored with the pixels, later camera moves do not shift the probes.
 */
#include "support/screen_picture.h"

#include <cstdlib>

#include "render/render_device.h"
#include "support/gfx_devices.h"

namespace test_support {

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

int Distance(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

Rgb ScreenPicture::At(int x, int y) const {
    Rgb sum;
    int n = 0;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int px = x + dx, py = y + dy;
            // Pixels outside the picture are left out of both the sum and the count, so a probe at
            // corner (0, 0) averages 9 pixels instead of 25. With none inside, the result stays
            // black.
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

D3DXVECTOR3 ScreenPicture::Project(float x, float y, float z) const {
    const D3DXVECTOR3 point(x, y, z);
    D3DXVECTOR3 screen;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // The points are already in world space, so the world matrix is the identity.
    D3DXVec3Project(&screen, &point, &viewport, &projection, &view, &identity);
    return screen;
}

Rgb ScreenPicture::AtWorld(float x, float y, float z) const {
    const D3DXVECTOR3 screen = Project(x, y, z);
    return At(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

bool ScreenPicture::Shows(float x, float y, float z) const {
    const D3DXVECTOR3 s = Project(x, y, z);
    return s.z > 0 && s.z < 1 && s.x >= 0 && s.y >= 0 && s.x < width && s.y < height;
}

ScreenPicture ReadBackPicture(IDirect3DDevice9* device) {
    ScreenPicture picture;
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr) return picture;
    if (device == nullptr) device = rd->m_pd3dDevice;
    IDirect3DSurface9* back = nullptr;
    if (device == nullptr || device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back) != D3D_OK)
        return picture;
    D3DSURFACE_DESC desc{};
    back->GetDesc(&desc);
    picture.pixels = ReadBackSurface(device, back);
    back->Release();
    picture.width = static_cast<int>(desc.Width);
    // Without pixels the height stays 0, so At skips every coordinate and does not index the empty
    // vector.
    picture.height = picture.pixels.empty() ? 0 : static_cast<int>(desc.Height);
    picture.view = rd->m_matView;
    picture.projection = rd->m_matProj;
    picture.viewport = rd->m_Viewport;
    return picture;
}

}  // namespace test_support
