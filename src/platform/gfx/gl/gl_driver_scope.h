// Marks the calls into the GL driver whose own bookkeeping the leak checker of sanitised builds
// cannot follow (llvmpipe compiles draw variants with LLVM and keeps a few blocks for good).
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define VEYL_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEYL_LSAN 1
#endif
#endif

#ifdef VEYL_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace platform::gfx::gl {

class DriverScope {
public:
#ifdef VEYL_LSAN
    DriverScope() {
        __lsan_disable();
    }
    ~DriverScope() {
        __lsan_enable();
    }
#else
    DriverScope() {}
#endif
    DriverScope(const DriverScope&) = delete;
    DriverScope& operator=(const DriverScope&) = delete;
};

}  // namespace platform::gfx::gl
