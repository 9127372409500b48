// A render device created on the recording backend in a program folder that holds the client's
// shader files, for the tests of the render device's caches, presets, camera and frame bracket.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/options.h"
#include "render/render_device.h"
#include "support/fakes.h"
#include "support/gfx_devices.h"
#include "support/temp_folder.h"
#include "support/writers/shader_writers.h"
#include "support/writers/texture_writers.h"

namespace render_test {

using platform::gfx::rec::Call;
using platform::gfx::rec::Op;

class RenderDeviceTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    void SetUp() override {
        g_Options = GameOptions{};
        D3DDevice::ClearFatalErrorReported();
        ASSERT_TRUE(test_support::WriteClientShaders(folder.Path()));
        ASSERT_TRUE(test_support::WriteClientTextures(folder.Path()));
    }
    void TearDown() override {
        device.reset();
        g_Options = GameOptions{};
        D3DDevice::ClearFatalErrorReported();
    }

    // Creates the device (bits per pixel as the desktop reports them) and forgets the calls of the
    // creation. False when Create failed.
    bool Create(int bits_per_pixel = 32, int width = kWidth, int height = kHeight) {
        device = std::make_unique<RenderDevice>(width, height, bits_per_pixel, 0);
        if (!device->Create(nullptr)) return false;
        Recorder()->ClearCalls();
        return true;
    }
    platform::gfx::rec::RecordingDevice* Recorder() { return graphics.Device(); }
    std::vector<Call> Calls(std::initializer_list<Op> ops) { return Recorder()->Calls(ops); }
    std::vector<Call> StateCalls() {
        return Calls({Op::kSetRenderState, Op::kSetTextureStageState, Op::kSetSamplerState, Op::kSetTexture});
    }

    test_support::TempProgramFolder folder;
    test_support::RecordingMessageBox boxes;
    test_support::RecordingGraphics graphics;
    std::unique_ptr<RenderDevice> device;
};

}  // namespace render_test
