// What the application frame asks of the render device: the device's creation on the window, the
// frame's begin and end, render target, viewport, view, pick ray, render states and presets, the
// interface projection, interface sprites (the fade panel, the loading screen's pictures), the
// frame's label (the banner, the loading tip) and the screenshot. The client's implementation
// forwards to the render device; tests record the calls.
#pragma once

#include <functional>
#include <memory>

#include "platform/gfx/d3d9_types.h"
#include "platform/win/win_types.h"

class SPanel;
struct UISprite;

class FrameDevice {
public:
    virtual ~FrameDevice() = default;

    // Switches the desktop to the device's size for full screen; 1 on success.
    virtual int ApplyDisplayMode() = 0;
    // Creates the device on the window; 1 on success.
    virtual int Create(HWND hWnd) = 0;
    virtual bool HasPixelShader11() = 0;

    // Created, not lost, not paused.
    virtual bool IsReady() = 0;
    // Between BeginScene and EndScene.
    virtual bool IsInScene() = 0;
    // 1 when the scene has begun (mode 1 also clears); 0 when the frame must be skipped.
    virtual int BeginScene(int nMode) = 0;
    // 1 after the end of the scene (presented when mode is 1).
    virtual int EndScene(int nMode) = 0;
    virtual void SetClearColor(D3DCOLOR dwColor) = 0;
    // Clears target and depth buffer to the clear colour, depth 1.0, stencil 0.
    virtual void Clear() = 0;
    virtual void SetBackBufferTarget() = 0;
    virtual void SetViewport(int x, int y, int nWidth, int nHeight) = 0;
    virtual void SetViewLookAt(const D3DVECTOR& vEye, const D3DVECTOR& vTarget) = 0;
    // Stores the ray under the cursor.
    virtual void UpdatePickRay() = 0;
    virtual void SetRenderState(DWORD dwState, DWORD dwValue) = 0;
    virtual void SetTextureStageState(DWORD dwStage, DWORD dwType, DWORD dwValue) = 0;
    // Unbinds the texture of a stage.
    virtual void ClearTexture(DWORD dwStage) = 0;
    virtual void ApplyRenderPreset(int nPreset) = 0;
    virtual void SetUIViewProjection() = 0;
    virtual void DrawPanel(const SPanel& panel) = 0;
    virtual void DrawSprite(UISprite& sprite) = 0;

    // The banner label (its text is set by whoever sets the banner).
    virtual int BannerLabelWidth() = 0;
    virtual void DrawBannerLabel(int x, int y, D3DCOLOR dwColor) = 0;
    // The same label given `szText` in `dwColor`, drawn plainly at (x, y); nothing is drawn when
    // the label refuses the text.
    virtual void DrawLabelText(const char* szText, D3DCOLOR dwColor, int x, int y) = 0;
    // Screen height / 600.
    virtual float UIScaleY() = 0;
    // One line of the system font with its top-left corner at (x, y).
    virtual void DrawDebugText(int x, int y, const char* szText, D3DCOLOR dwColor) = 0;

    // One screenshot of the next frame.
    virtual void CaptureScreen() = 0;
    virtual float FramesPerSecond() = 0;
};

// The device of the running client (null until the application creates it).
extern FrameDevice* g_pFrameDevice;

// Creates the client's device for the screen size and, for a full screen of the desktop's size, the
// desktop's colour depth (0 otherwise); null when no device object could be made.
std::unique_ptr<FrameDevice> CreateFrameDevice(int nWidth, int nHeight, int nBitsPerPixel, int nFlag);
// Tests make the application create their device instead; an empty function restores the client's.
using FrameDeviceFactory = std::function<std::unique_ptr<FrameDevice>(int, int, int, int)>;
void SetFrameDeviceFactory(FrameDeviceFactory factory);
