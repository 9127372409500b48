#include "frame/frame_device.h"

// CreateFrameDevice does not assign this pointer; the code that receives the unique_ptr must
// publish it here.
FrameDevice* g_pFrameDevice = nullptr;

namespace {

// The device of the client until the render device is part of the program: the frame's order runs
// against it and nothing is drawn.
class PendingRenderDevice final : public FrameDevice {
public:
    PendingRenderDevice(int nWidth, int nHeight) : width_(nWidth), height_(nHeight) {}

    int ApplyDisplayMode() override { return 1; }
    int Create(HWND hWnd) override {
        created_ = hWnd != nullptr;
        return created_ ? 1 : 0;
    }
    bool HasPixelShader11() override { return true; }
    bool IsReady() override { return created_; }
    bool IsInScene() override { return in_scene_; }
    int BeginScene(int) override {
        if (!created_ || in_scene_) return 0;
        in_scene_ = true;
        return 1;
    }
    int EndScene(int) override {
        if (!in_scene_) return 0;
        in_scene_ = false;
        return 1;
    }
    void SetClearColor(D3DCOLOR) override {}
    void Clear() override {}
    void SetBackBufferTarget() override {}
    void SetViewport(int, int, int, int) override {}
    void SetViewLookAt(const D3DVECTOR&, const D3DVECTOR&) override {}
    void UpdatePickRay() override {}
    void SetRenderState(DWORD, DWORD) override {}
    void SetTextureStageState(DWORD, DWORD, DWORD) override {}
    void ClearTexture(DWORD) override {}
    void ApplyRenderPreset(int) override {}
    void SetUIViewProjection() override {}
    void DrawPanel(const SPanel&) override {}
    int BannerLabelWidth() override { return 0; }
    void DrawBannerLabel(int, int, D3DCOLOR) override {}
    float UIScaleY() override { return static_cast<float>(height_) / 600.0f; }
    void CaptureScreen() override {}
    float FramesPerSecond() override { return 0; }

private:
    int width_;
    int height_;
    bool created_ = false;
    bool in_scene_ = false;
};

// A function-local static is built on first use, so a factory can be installed even during another
// file's static initialisation.
FrameDeviceFactory& Factory() {
    static FrameDeviceFactory factory;
    return factory;
}

}  // namespace

void SetFrameDeviceFactory(FrameDeviceFactory factory) {
    Factory() = std::move(factory);
}

std::unique_ptr<FrameDevice> CreateFrameDevice(int nWidth, int nHeight, int nBitsPerPixel, int nFlag) {
    if (Factory()) return Factory()(nWidth, nHeight, nBitsPerPixel, nFlag);
    return std::make_unique<PendingRenderDevice>(nWidth, nHeight);
}
