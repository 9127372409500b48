// The main of every test binary: headless drivers, a pinned time zone, then GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

// The leak check's tracking of dynamic thread-local blocks misreads the blocks of the GL driver's
// libraries on this C library, and the check then fails whole test binaries at exit whenever the
// heap happens to lie a certain way. Static thread-local storage and every heap root are still
// scanned.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("TZ", "UTC", 1);
    tzset();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
