// Camera paths: short scripted camera moves read from a file of keys ("<path name>.bin") and played
// by a scene against the game clock. The file is a signed 32-bit key count followed by that many
// 32-byte keys, little-endian, with no header.
#pragma once

#include <cstddef>
#include <cstdint>

// One key of a camera path. The point is where the camera's eye stands (for a relative key an
// offset from the followed character); in the orbit form (mode 2 or more) the point is what the
// camera looks at from `fDistance`.
struct CameraKey {
    // Milliseconds since the path started; the keys rise in time.
    uint32_t dwTime;
    // Bit 0: relative to the followed character; 2 or more: orbit form.
    int32_t nMode;
    float fX;
    float fY;
    float fZ;
    float fYaw;
    float fPitch;
    float fDistance;
};
static_assert(sizeof(CameraKey) == 32);
static_assert(offsetof(CameraKey, fX) == 8);
static_assert(offsetof(CameraKey, fYaw) == 20);
static_assert(offsetof(CameraKey, fDistance) == 28);

inline constexpr int kCameraPathKeyLimit = 256;

// The keys of the path a scene has loaded (`CameraPath`).
struct CameraPath {
    int32_t nKeyCount = 0;
    CameraKey Keys[kCameraPathKeyLimit] = {};
};

// The end action that hands the view back from a cinematic path.
inline constexpr int kCameraEndCinematic = 3;
