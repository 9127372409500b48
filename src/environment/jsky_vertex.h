// The vertex the sun, the moon, rain and snow draw their quads with, from memory: position, colour
// (0xAARRGGBB) and one coordinate pair.
#pragma once

#include <cstdint>

#include "platform/gfx/d3d9_types.h"

struct EffectQuadVertex {
    float x, y, z;
    uint32_t dwColor;
    float u, v;
};
static_assert(sizeof(EffectQuadVertex) == 24);

inline constexpr DWORD kEffectQuadFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
