/*
 * Hands out the Direct3D 9 object from a replaceable factory, with gl::CreateDirect3D as the
 * fallback while none is set.
 */
#include <mutex>

#include "platform/gfx/d3d9.h"

namespace platform::gfx {
namespace gl {
IDirect3D9* CreateDirect3D();
}

namespace {
std::mutex g_mutex;
std::function<IDirect3D9*()>& Factory() {
    static std::function<IDirect3D9*()> factory;
    return factory;
}
}  // namespace

void SetDirect3DFactory(std::function<IDirect3D9*()> factory) {
    std::lock_guard lock(g_mutex);
    Factory() = std::move(factory);
}

}  // namespace platform::gfx

IDirect3D9* Direct3DCreate9(UINT sdk_version) {
    if (sdk_version != D3D_SDK_VERSION) return nullptr;
    std::function<IDirect3D9*()> factory;
    {
        // Copy under the lock and call after it is released, so a factory may call
        // SetDirect3DFactory without deadlocking.
        std::lock_guard lock(platform::gfx::g_mutex);
        factory = platform::gfx::Factory();
    }
    return factory ? factory() : platform::gfx::gl::CreateDirect3D();
}
