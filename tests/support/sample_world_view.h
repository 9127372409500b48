// The sample world as its rendering check and its frame benchmark look at it: reflecting water and
// the glow's blur object on, grass and plants placed, the own character south of the sample quad
// with the camera behind it looking north over the wall, the tree, the grass, the water and a
// character of the sample's skinned model.
#pragma once

#include <ostream>
#include <vector>

#include "platform/gfx/d3d9.h"
#include "platform/gfx/dx/d3dx_math.h"
#include "support/screen_picture.h"
#include "support/world_session.h"

class JFieldScene;
class JHuman;
class JObject;

namespace test_support {

// Where the own character stands and where the placed character of the skinned model stands.
struct SampleWorldView {
    static constexpr float kOwnX = 2048.0f + 128.0f + 2, kOwnZ = 2048.0f + 128.0f - 26;
    static constexpr float kKnightX = kOwnX + 3, kKnightZ = kOwnZ + 6;
    static constexpr int kKnightId = 700;
};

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
