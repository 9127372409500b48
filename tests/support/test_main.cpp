// The main of every test binary: headless drivers, a pinned time zone, a runtime folder of the
// process's own, then GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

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
    // The single-instance lock lives in the runtime folder: a private one keeps a client running
    // elsewhere on the machine, or a test in another process, from counting as a second instance.
    // The programs the tests start inherit it.
    std::string runtime = (std::filesystem::temp_directory_path() / "veyl-runtime-XXXXXX").string();
    const bool private_runtime = mkdtemp(runtime.data()) != nullptr;
    if (private_runtime) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    std::error_code ignored;
    if (private_runtime) std::filesystem::remove_all(runtime, ignored);
    return result;
}
