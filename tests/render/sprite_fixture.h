// A render device for the 2-D drawing tests: the device's 2-D records and caches as Create leaves
// them, on a given Direct3D device (recording or OpenGL), with a texture store whose UI textures
// and interface images a test defines.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/timer_manager.h"
#include "render/jfont.h"
#include "render/label_device.h"
#include "render/render_device.h"
#include "render/texture_manager.h"
#include "render/ui_sprite.h"
#include "support/fakes.h"
#include "support/temp_folder.h"
#include "support/writers/texture_writers.h"

namespace sprite_test {

// Label draws kept as quads; labels own no real textures here.
class RecordingLabels : public LabelDevice {
public:
    RecordingLabels() { g_pLabelDevice = this; }
    ~RecordingLabels() override { g_pLabelDevice = nullptr; }
    IDirect3DTexture9* CreateLabelTexture(const std::vector<uint8_t>&, int, int) override { return nullptr; }
    bool LockLabelTexture(IDirect3DTexture9*, uint8_t**, int*, int*, int*) override { return false; }
    void UnlockLabelTexture(IDirect3DTexture9*) override {}
    void ReleaseLabelTexture(IDirect3DTexture9*) override {}
    void DrawLabelQuads(IDirect3DTexture9*, const LabelQuad* quads, int count) override {
        draws.emplace_back(quads, quads + count);
    }
    std::vector<std::vector<LabelQuad>> draws;
};

// A label that has rendered one line of the given width (no texture of its own).
class ReadyLabel : public JFont {
public:
    explicit ReadyLabel(int16_t width) {
        nLineCount = 1;
        nLineWidth[0] = width;
        pTexture = reinterpret_cast<IDirect3DTexture9*>(this);
        std::snprintf(szText, sizeof szText, "caption");
    }
    ~ReadyLabel() override { pTexture = nullptr; }
};

class SpriteDeviceFixture {
public:
    // Takes over `device` (one reference).
    void Build(IDirect3DDevice9* device, UINT width, UINT height) {
        render_ = std::make_unique<RenderDevice>(static_cast<int>(width), static_cast<int>(height), 32, 0);
        render_->m_pd3dDevice = device;
        render_->m_BackBufferDesc.Width = width;
        render_->m_BackBufferDesc.Height = height;
        render_->ResetStateCache();
        static constexpr float kInner[4][2] = {
            {0.01f, 0.01f}, {0.99f, 0.01f}, {0.99f, 0.99f}, {0.01f, 0.99f}};
        for (auto& quad : render_->m_UIQuad2) {
            for (int i = 0; i < 4; ++i) {
                quad[i] = UIVertex2{0, 0, 0, 1.0f, 0xFFFFFFFF, kInner[i][0], kInner[i][1], 0, 0};
            }
        }
        store_ = std::make_unique<TextureManager>(device);
        clock_.SetServerTime(1000);
    }
    void Teardown() {
        store_.reset();
        if (render_) {
            // The test's device goes with the fixture; the render device does not release it.
            if (render_->m_pd3dDevice != nullptr) render_->m_pd3dDevice->Release();
            render_->m_pd3dDevice = nullptr;
            render_.reset();
        }
    }

    // UI texture `slot` named after `file`, written as a 32-bit '2' body of `pixels`.
    void AddTexture(int slot, const std::string& file, const test_support::ArgbPixels& pixels) {
        folder_.Write("UI/" + file, test_support::MakeJitTga(pixels, 32));
        std::snprintf(store_->m_UITextureName[slot].szName, 255, "UI\\%s", file.c_str());
    }
    void AddImage(int image, std::vector<TextureSetFrame> frames) {
        TextureSet& set = store_->m_TextureSets[image];
        set.nFrameCount = static_cast<int32_t>(frames.size());
        set.pFrames = std::make_unique<TextureSetFrame[]>(frames.size());
        for (size_t i = 0; i < frames.size(); ++i) set.pFrames[i] = frames[i];
    }

    test_support::TempProgramFolder folder_;
    test_support::FakeClock ticks_;
    TimerManager clock_;
    std::unique_ptr<RenderDevice> render_;
    std::unique_ptr<TextureManager> store_;
};

inline test_support::ArgbPixels Solid(uint32_t width, uint32_t height, uint32_t argb) {
    return test_support::MakePixels(width, height, [=](uint32_t, uint32_t) { return argb; });
}

}  // namespace sprite_test
