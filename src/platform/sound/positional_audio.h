// How loud, and in which ear, a sound at a world position is heard by the listener. World
// coordinates are left-handed (x right, y up, z forward when looking down +z), as the game stores
// them.
#pragma once

namespace platform::sound {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct ListenerFrame {
    Vec3 position;
    Vec3 forward{0, 0, 1};
    Vec3 top{0, 1, 0};
};

struct PositionalMix {
    float distance = 0;  // from the listener
    float gain = 1;      // 0..1 from distance alone
    float pan = 0;       // -1 fully left .. +1 fully right
    float left = 1;      // per-ear factors (gain not included), 0..1
    float right = 1;
};

// Inverse-distance attenuation clamped to [min, max]: full volume inside min, and beyond max no
// further loss. gain = min / (min + rolloff * (d - min)). Distances that make no sense (non-finite
// or non-positive min, max or rolloff) give full volume; a NaN distance gives silence.
float DistanceGain(float distance, float min_distance, float max_distance, float rolloff);

// Pan from the direction of the source projected on the listener's right (top x forward). The near
// ear stays at full level; the far ear falls linearly to 0 for a source straight to the side. A
// source or listener position that is not finite is silent.
PositionalMix ComputePositionalMix(const ListenerFrame& listener, Vec3 source, float min_distance,
                                   float max_distance, float rolloff);

}  // namespace platform::sound
