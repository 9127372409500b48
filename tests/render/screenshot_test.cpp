// Screenshots of the render device on the OpenGL device (SDL offscreen, Mesa): the saved JPEG
// shows the frame, numbers continue after existing files, a missing folder is made, and a shot
// whose JPEG cannot be written leaves no broken file and keeps the picture.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "base/options.h"
#include "platform/fs/path_resolver.h"
#include "platform/gfx/dx/d3dx_image.h"
#include "render/render_device.h"
#include "support/gfx_devices.h"
#include "support/temp_folder.h"
#include "support/writers/shader_writers.h"
#include "support/writers/texture_writers.h"

namespace {

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Options = GameOptions{};
        ASSERT_TRUE(test_support::WriteClientShaders(folder.Path()));
        ASSERT_TRUE(test_support::WriteClientTextures(folder.Path()));
    }

    // A frame cleared to `colour` on a 64 x 48 device.
    void DrawFrame(int bits_per_pixel, D3DCOLOR colour) {
        device = std::make_unique<RenderDevice>(64, 48, bits_per_pixel, 0);
        ASSERT_EQ(device->Create(nullptr), 1);
        device->m_dwClearColor = colour;
        ASSERT_EQ(device->BeginScene(1), 1);
        ASSERT_EQ(device->EndScene(1), 1);
    }

    // The centre pixel of a saved JPEG, as A8R8G8B8.
    D3DCOLOR CentreOf(const char* path) {
        std::vector<uint8_t> file;
        EXPECT_TRUE(platform::fs::ReadFile(path, file));
        platform::gfx::dx::PreparedImage image;
        if (!platform::gfx::dx::PrepareTextureFromMemory(file, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1,
                                                         D3DFMT_A8R8G8B8, D3DX_FILTER_NONE, D3DX_FILTER_NONE,
                                                         0, image)) {
            ADD_FAILURE() << path << " does not decode";
            return 0;
        }
        const auto& level = image.levels.front();
        EXPECT_EQ(level.width, 64u);
        EXPECT_EQ(level.height, 48u);
        D3DCOLOR pixel;
        std::memcpy(&pixel, level.bytes.data() + (24 * level.width + 32) * 4, 4);
        return pixel;
    }

    test_support::TempProgramFolder folder;
    std::unique_ptr<RenderDevice> device;
};

TEST_F(ScreenshotTest, AClearedRedFrameIsSavedAsARedJpeg) {
    // 32 bits go through a BMP that is converted and removed; 16 bits are saved as JPEG at once.
    for (int bits : {32, 16}) {
        SCOPED_TRACE(bits);
        std::filesystem::remove_all(folder.Path() / "Screenshot");
        std::filesystem::create_directory(folder.Path() / "Screenshot");
        DrawFrame(bits, 0xFFFF0000);
        device->CaptureScreen();
        EXPECT_EQ(device->m_bCapturing, 0);
        EXPECT_TRUE(test_support::ColorNear(CentreOf("Screenshot/Capture0000.jpg"), 0xFFFF0000, 8));
        EXPECT_FALSE(folder.Exists("Screenshot/Capture0000.bmp"));
        device.reset();
    }
}

TEST_F(ScreenshotTest, NumberingContinuesAfterTheExistingFiles) {
    for (const char* name :
         {"Screenshot/Capture0000.jpg", "Screenshot/Capture0001.jpg", "Screenshot/capture0002.JPG"})
        folder.WriteText(name, "x");
    DrawFrame(32, 0xFF0000FF);
    device->CaptureScreen();
    EXPECT_TRUE(test_support::ColorNear(CentreOf("Screenshot/Capture0003.jpg"), 0xFF0000FF, 8));
    EXPECT_EQ(folder.ReadText("Screenshot/Capture0001.jpg"), "x");
    device->CaptureScreen();
    EXPECT_TRUE(folder.Exists("Screenshot/Capture0004.jpg"));
}

TEST_F(ScreenshotTest, WithoutTheFolderTheFolderIsMadeAndTheShotSaved) {
    DrawFrame(32, 0xFF00FF00);
    device->CaptureScreen();
    EXPECT_EQ(device->m_bCapturing, 0);
    EXPECT_TRUE(test_support::ColorNear(CentreOf("Screenshot/Capture0000.jpg"), 0xFF00FF00, 8));
    EXPECT_FALSE(folder.Exists("Screenshot/Capture0000.bmp"));
    // The device goes on drawing.
    EXPECT_EQ(device->BeginScene(1), 1);
    EXPECT_EQ(device->EndScene(1), 1);
}

TEST_F(ScreenshotTest, AJpegThatCannotBeWrittenLeavesNoBrokenFileAndKeepsTheBmp) {
    // A folder where the JPEG's temporary copy would go makes its write fail, as a full disk does.
    for (int bits : {32, 16}) {
        SCOPED_TRACE(bits);
        std::filesystem::remove_all(folder.Path() / "Screenshot");
        std::filesystem::create_directories(folder.Path() /
                                            "Screenshot/Capture0000.jpg.replacing/in-the-way");
        DrawFrame(bits, 0xFFFF0000);
        device->CaptureScreen();
        EXPECT_EQ(device->m_bCapturing, 0);
        EXPECT_FALSE(folder.Exists("Screenshot/Capture0000.jpg"));
        if (bits == 32) {
            ASSERT_TRUE(folder.Exists("Screenshot/Capture0000.bmp")) << "the picture is kept";
            EXPECT_TRUE(test_support::ColorNear(CentreOf("Screenshot/Capture0000.bmp"), 0xFFFF0000, 8));
        } else {
            EXPECT_FALSE(folder.Exists("Screenshot/Capture0000.bmp"));
        }
        device.reset();
    }
}

}  // namespace
