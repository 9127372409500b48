// The sample world as its rendering check and its frame benchmark look at it: reflecting water and
// the glow's blur object on, grass and plants placed, the own character south of the sample quad
// with the camera behind it looking north over the wall, the tree, the grass, the water and a
// character of the sample's skinned model.
#pragma once

#include <ostream>
#include <vector>

#include "platform/gfx/d3d9.h"
#include "platform/gfx/dx/d3dx_math.h"
#include "support/world_session.h"

class JFieldScene;
class JHuman;
class JObject;

namespace test_support {

struct Rgb {
    int r = 0, g = 0, b = 0;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);
// The sum of the channels' differences.
int Distance(const Rgb& a, const Rgb& b);

// One frame's back buffer, with the camera it was drawn with.
struct FramePicture {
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
};
// The back buffer of `device` (null: the render device's) read back, with the render device's
// camera; empty when it cannot be read.
FramePicture ReadBackPicture(IDirect3DDevice9* device = nullptr);

// Where the own character stands and where the placed character of the skinned model stands.
struct SampleWorldView {
    static constexpr float kOwnX = 2048.0f + 128.0f + 2, kOwnZ = 2048.0f + 128.0f - 26;
    static constexpr float kKnightX = kOwnX + 3, kKnightZ = kOwnZ + 6;
    static constexpr int kKnightId = 700;
};

// Sets option `key` of the session folder's "config.txt" to `value`; false when it has no such line.
bool SetConfigOption(const WorldSession& session, const char* key, int value);
// The session's options and the own character's place for the view (before Run).
bool PrepareSampleWorldView(WorldSession& session);
// The camera behind the own character, looking north and a little down.
void AimSampleWorldCamera();
// A character of the sample's skinned model ("Knight", a red quad on its root bone) placed in the
// world's character array at (x, z) with the id; null when the array is full.
JHuman* PlaceKnight(JFieldScene& world, int id, float x, float z);
// The first placed object of the type in the quads of the world's loaded blocks, or null.
JObject* FindPlacedObject(JFieldScene& world, int type);

}  // namespace test_support
