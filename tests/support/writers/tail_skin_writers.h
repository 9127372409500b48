// Records of the trailing-ribbon and skinned-model effect tables: two-key records a test shapes
// further, and the sample folder's records.
#pragma once

#include <cstdint>

#include "effect/effect_records.h"

namespace test_support {

// A ribbon of `points` cross-sections in the given mode: two keys (0 and 1) over a cycle, white,
// 1 unit wide, shape 0 (the main ribbon), sampled every 100 ms, endless.
TailEffectRecord TwoKeyTail(int16_t mode, int32_t points, uint32_t cycle = 1000);

// `models` models of the skin type: two keys (0 and 1) over a cycle, white, the automatic motion
// sequence, scale 1, endless.
SkinEffectRecord TwoKeySkin(uint32_t skin_type, int32_t models, uint32_t cycle = 1000);

// The sample folder's records: tail 2 a trail of 16 sections behind its owner, tail 3 a camera-facing
// jittering beam from the owner to its target; skin 2 one model of the sample skinned kind playing
// its motions at the effect's place.
inline constexpr int kSampleTrailRecord = 2;
inline constexpr int kSampleBeamRecord = 3;
inline constexpr int kSampleSkinEffectRecord = 2;
TailEffectRecord SampleTrailRecord();
TailEffectRecord SampleBeamRecord();
SkinEffectRecord SampleSkinEffectRecord();

}  // namespace test_support
