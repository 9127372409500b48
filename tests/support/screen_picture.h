// One frame of the client's back buffer read back, with the camera it was drawn with, for the
// tests that probe where the camera shows a thing.
#pragma once

#include <ostream>
#include <vector>

#include "platform/gfx/d3d9.h"
#include "platform/gfx/dx/d3dx_math.h"

namespace test_support {

struct Rgb {
    int r = 0, g = 0, b = 0;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);
// The sum of the three channels' differences.
int Distance(const Rgb& a, const Rgb& b);

struct ScreenPicture {
    std::vector<D3DCOLOR> pixels;
    int width = 0;
    int height = 0;
    D3DXMATRIX view, projection;
    D3DVIEWPORT9 viewport{};

    // The mean of the 5 x 5 pixels around (x, y).
    Rgb At(int x, int y) const;
    // Where the world point (x, y, z) lands on the screen.
    D3DXVECTOR3 Project(float x, float y, float z) const;
    Rgb AtWorld(float x, float y, float z) const;
    // Whether the world point lands inside the picture, in front of the camera.
    bool Shows(float x, float y, float z) const;
};

// The back buffer of `device` (null: the render device's) read back, with the render device's
// camera; empty when it cannot be read.
ScreenPicture ReadBackPicture(IDirect3DDevice9* device = nullptr);

}  // namespace test_support
