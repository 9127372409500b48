// Blocks whose size is known, so that a reader given only a pointer into one (shader bytecode
// passed to CreateVertexShader, which carries no length) stops at the block's end. The D3DX buffers
// the shader files are read into register themselves here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::gfx::core {

void RegisterReadableRange(const void* begin, size_t size);
void UnregisterReadableRange(const void* begin);
// Bytes readable from `pointer` to the end of the registered block holding it; SIZE_MAX when it
// lies in no registered block.
size_t ReadableBytesFrom(const void* pointer);

}  // namespace platform::gfx::core
