// The recording device and a program folder of the benchmark's own, for the benchmarks that time
// one layer without a GPU.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/fs/path_resolver.h"
#include "platform/gfx/core/caps.h"
#include "platform/gfx/rec/recording_device.h"

inline platform::gfx::rec::RecordingDevice* MakeRecordingDevice(UINT width, UINT height) {
    D3DPRESENT_PARAMETERS params{};
    params.BackBufferWidth = width;
    params.BackBufferHeight = height;
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    params.BackBufferCount = 1;
    params.Windowed = TRUE;
    return new platform::gfx::rec::RecordingDevice(platform::gfx::core::DefaultCaps(), params,
                                                   D3DDISPLAYMODE{1024, 768, 60, D3DFMT_X8R8G8B8});
}

// An empty program folder, removed with its contents at the end.
struct BenchFolder {
    std::filesystem::path path;
    explicit BenchFolder(const char* szName) {
        path = std::filesystem::temp_directory_path() /
               ("veyl-" + std::string(szName) + "-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        platform::fs::SetProgramFolder(path);
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
};
