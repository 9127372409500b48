// Small procedural painting helpers for the sample folder's pictures: repeatable value noise, colour
// mixing and shading of 0xAARRGGBB colours, and DXT1 compression of a picture (one colour pair per
// block, so that noisy pictures keep their look at a sixth of the size).
#pragma once

#include <cstdint>
#include <vector>

#include "support/writers/image_writers.h"

namespace test_support::paint {

// Value noise in [0, 1] at (x, y) on a lattice of one unit, smoothly interpolated; `seed` picks the
// field. With `period` > 0 the field repeats every `period` units on both axes (tiling textures).
float Noise(float x, float y, uint32_t seed, int period = 0);
// Octaves of Noise, each twice the frequency and half the weight of the one before, in [0, 1].
float Fractal(float x, float y, uint32_t seed, int octaves, int period = 0);
// A repeatable number in [0, 1) for the integers (x, y).
float Hash(int x, int y, uint32_t seed);

// a + (b - a) t per channel (alpha too), t clamped to [0, 1].
uint32_t Mix(uint32_t a, uint32_t b, float t);
// The colour's red, green and blue times `factor` (clamped); alpha kept.
uint32_t Shade(uint32_t argb, float factor);
// The colour with another alpha.
uint32_t WithAlpha(uint32_t argb, uint8_t alpha);

// DXT1 blocks of the picture (width and height multiples of 4), each block's two end colours the
// darkest and the brightest of its pixels; alpha is not kept.
std::vector<uint8_t> Dxt1Blocks(const ArgbPixels& image);
// The picture halved in each direction (2 x 2 means), for mip chains and far versions.
ArgbPixels Halve(const ArgbPixels& image);

}  // namespace test_support::paint
