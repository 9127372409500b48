// Figures of the OpenGL device for tests and benchmarks, without GL or SDL headers.
#pragma once

#include "platform/gfx/d3d9.h"

namespace platform::gfx::gl {

// Programs the device has compiled so far; -1 when `device` is not an OpenGL device.
int ProgramCompilations(IDirect3DDevice9* device);
// Whether the device's back buffer lives in the window's own framebuffer just now.
bool DrawsIntoWindow(IDirect3DDevice9* device);

}  // namespace platform::gfx::gl
