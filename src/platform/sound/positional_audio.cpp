/*
 * Turns a listener frame and a source position into a distance gain, a pan and two ear factors.
 * The gain depends on distance alone and the pan on direction alone, and no state is kept between
 * calls.
 */
#include "platform/sound/positional_audio.h"

#include <algorithm>
#include <cmath>

namespace platform::sound {
namespace {

Vec3 Sub(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// Inverse distance falloff, held constant beyond the maximum. With min 10, max 100 and rolloff 1,
// distance 30 gives 10 / 30 = 0.33 and distance 500 gives 0.1. Unusable settings mean no
// attenuation.
float DistanceGain(float distance, float min_distance, float max_distance, float rolloff) {
    if (std::isnan(distance)) return 0.0f;
    if (!std::isfinite(min_distance) || !std::isfinite(max_distance) || !std::isfinite(rolloff) ||
        min_distance <= 0 || rolloff <= 0) {
        return 1.0f;
    }
    float d = std::min(distance, std::max(max_distance, min_distance));
    if (d <= min_distance) return 1.0f;
    return min_distance / (min_distance + rolloff * (d - min_distance));
}

PositionalMix ComputePositionalMix(const ListenerFrame& listener, Vec3 source, float min_distance,
                                   float max_distance, float rolloff) {
    PositionalMix mix;
    if (!Finite(source) || !Finite(listener.position)) {
        mix.gain = 0;
        return mix;
    }
    Vec3 to_source = Sub(source, listener.position);
    mix.distance = std::sqrt(Dot(to_source, to_source));
    mix.gain = DistanceGain(mix.distance, min_distance, max_distance, rolloff);

    Vec3 right = Cross(listener.top, listener.forward);
    float right_length = std::sqrt(Dot(right, right));
    if (mix.distance > 1e-6f && right_length > 1e-6f && std::isfinite(right_length)) {
        // With forward (0,0,1) and top (0,1,0), right is (1,0,0); a source at offset (3,0,4) gets
        // pan 3 / 5 = 0.6, so left 0.4 and right 1.
        mix.pan = std::clamp(Dot(to_source, right) / (mix.distance * right_length), -1.0f, 1.0f);
    }
    mix.left = mix.pan > 0 ? 1.0f - mix.pan : 1.0f;
    mix.right = mix.pan < 0 ? 1.0f + mix.pan : 1.0f;
    return mix;
}

}  // namespace platform::sound
