// Conversions between the Direct3D pixel formats and 32-bit A8R8G8B8, for read-back, screenshots,
// clearing CPU-side targets and the software path of block-compressed textures.
#pragma once

#include <cstdint>

#include "platform/gfx/d3d9_types.h"

namespace platform::gfx::core {

// Decodes width x height pixels of `format` (rows `src_pitch` bytes apart, block rows for DXT) into
// A8R8G8B8 rows `dst_pitch` bytes apart. X formats read as opaque. False for a format it does not know.
bool ToArgb(D3DFORMAT format, const uint8_t* src, UINT src_pitch, UINT width, UINT height, uint8_t* dst,
            UINT dst_pitch);

// One A8R8G8B8 colour in `format`: its bytes (little-endian) and their count. False for a format it
// cannot write (block-compressed, depth).
bool PackArgb(D3DFORMAT format, D3DCOLOR color, uint32_t& packed, UINT& bytes);

}  // namespace platform::gfx::core
