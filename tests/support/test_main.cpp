// The main of every test binary: headless drivers, a pinned time zone, a runtime folder of the
// process's own, then GoogleTest.
#include <dlfcn.h>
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

// The software GL driver keeps a few small blocks per context that it never frees. They are the
// driver's, not ours: the suppression names the driver's module, which the leak report can only
// name while the driver is still mapped at exit (see KeepGlDriverLoaded).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:_dri.so\n";
}

namespace {

// The GL library unloads its driver when the last display closes, so the blocks it leaked would
// be reported from an unknown module. Loading the driver once more, never to be unloaded, keeps
// its name in the report. The driver's file is the same one under every name in its folder, so
// one load keeps whichever name the GL library opens.
void KeepGlDriverLoaded() {
    static const char* const kDrivers[] = {
        "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
        "/usr/lib/dri/swrast_dri.so",
        "/usr/lib64/dri/swrast_dri.so",
    };
    for (const char* path : kDrivers) {
        if (dlopen(path, RTLD_NOW | RTLD_NODELETE | RTLD_LOCAL) != nullptr) return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    KeepGlDriverLoaded();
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
