#include "scene/frame_device.h"

#include "render/jfont.h"
#include "render/render_device.h"
#include "render/ui_sprite.h"
#include "ui/spanel.h"

FrameDevice* g_pFrameDevice = nullptr;

namespace {

// The frame's calls on the client's render device.
class RenderFrameDevice final : public FrameDevice {
public:
    RenderFrameDevice(int nWidth, int nHeight, int nBitsPerPixel, int nFlag)
        : device_(nWidth, nHeight, nBitsPerPixel, nFlag) {}

    int ApplyDisplayMode() override { return device_.ApplyDisplayMode(); }
    int Create(HWND hWnd) override { return device_.Create(hWnd); }
    bool HasPixelShader11() override { return device_.m_bPixelShader11 != 0; }
    bool IsReady() override { return device_.m_pd3dDevice != nullptr; }
    bool IsInScene() override { return device_.m_bInScene != 0; }
    int BeginScene(int nMode) override { return device_.BeginScene(nMode); }
    int EndScene(int nMode) override { return device_.EndScene(nMode); }
    void SetClearColor(D3DCOLOR dwColor) override { device_.m_dwClearColor = dwColor; }
    void Clear() override {
        if (device_.m_pd3dDevice == nullptr) return;
        device_.m_pd3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, device_.m_dwClearColor,
                                    1.0f, 0);
    }
    void SetBackBufferTarget() override {
        if (device_.m_pd3dDevice != nullptr && device_.m_pBackBufferSurface != nullptr)
            device_.m_pd3dDevice->SetRenderTarget(0, device_.m_pBackBufferSurface);
    }
    void SetViewport(int x, int y, int nWidth, int nHeight) override {
        device_.SetViewport(x, y, nWidth, nHeight);
    }
    void SetViewLookAt(const D3DVECTOR& vEye, const D3DVECTOR& vTarget) override {
        device_.SetViewLookAt(vEye.x, vEye.y, vEye.z, vTarget.x, vTarget.y, vTarget.z);
    }
    void UpdatePickRay() override { device_.GetPickRay(&device_.m_vPickOrigin, &device_.m_vPickDir); }
    void SetRenderState(DWORD dwState, DWORD dwValue) override { device_.SetRenderState(dwState, dwValue); }
    void SetTextureStageState(DWORD dwStage, DWORD dwType, DWORD dwValue) override {
        device_.SetTextureStageState(dwStage, dwType, dwValue);
    }
    void ClearTexture(DWORD dwStage) override { device_.SetTexture(dwStage, nullptr); }
    void ApplyRenderPreset(int nPreset) override { device_.ApplyRenderPreset(nPreset); }
    void SetUIViewProjection() override { device_.SetUIViewProjection(); }
    void DrawPanel(const SPanel& panel) override {
        // The panel's own record at the panel's place; the record itself stays as the panel keeps it.
        UISprite sprite = panel.m_Sprite;
        sprite.fX = panel.m_sX;
        sprite.fY = panel.m_sY;
        sprite.fWidth = panel.m_sW;
        sprite.fHeight = panel.m_sH;
        sprite.pNext = nullptr;
        device_.DrawSprite(&sprite);
    }
    void DrawSprite(UISprite& sprite) override { device_.DrawSprite(&sprite); }
    // The banner is the render device's label.
    int BannerLabelWidth() override {
        return device_.m_pLabelFont != nullptr ? device_.m_pLabelFont->nLineWidth[0] : 0;
    }
    void DrawBannerLabel(int x, int y, D3DCOLOR dwColor) override {
        if (device_.m_pLabelFont == nullptr) return;
        device_.m_pLabelFont->dwTextColor = dwColor;
        device_.m_pLabelFont->Draw(x, y, 0);
    }
    void DrawLabelText(const char* szText, D3DCOLOR dwColor, int x, int y) override {
        JFont* label = device_.m_pLabelFont;
        // A refused text would leave the label showing whatever it held before.
        if (label == nullptr || !label->SetText(szText, dwColor)) return;
        label->Draw(x, y, 0);
    }
    float UIScaleY() override { return g_fUIScaleY; }
    void DrawDebugText(int x, int y, const char* szText, D3DCOLOR dwColor) override {
        if (device_.m_pSystemFont == nullptr || szText == nullptr) return;
        RECT area{x, y, 0, 0};
        device_.m_pSystemFont->DrawTextA(nullptr, szText, -1, &area, DT_NOCLIP, dwColor);
    }
    void CaptureScreen() override { device_.CaptureScreen(); }
    float FramesPerSecond() override { return device_.m_fFramesPerSecond; }

private:
    RenderDevice device_;
};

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
    return std::make_unique<RenderFrameDevice>(nWidth, nHeight, nBitsPerPixel, nFlag);
}
