// The render device's frame bracket (lost-device recovery, clear, frame rate, date stamp, present
// around the browser), screenshots and the display-mode changes of full-screen play.
#include <cstdio>
#include <cstring>

#include "base/log.h"
#include "base/options.h"
#include "data/shared_rules.h"
#include "platform/fs/path_resolver.h"
#include "platform/gfx/dx/d3dx_surface.h"
#include "platform/gfx/dx/jpg_lib.h"
#include "platform/system/system.h"
#include "platform/window/main_window.h"
#include "render/render_answers.h"
#include "render/render_device.h"

namespace {

// The frame-rate measurement and the stamp of captured frames, process-wide.
DWORD g_dwFrameCount = 0;
DWORD g_dwLastMeasureMs = 0;
bool g_bMeasuring = false;
char g_szCaptureStamp[256] = {};

constexpr int kLastScreenshotNumber = 9999;

}  // namespace

void FormatCaptureStamp(int64_t seconds, char* szOut, size_t nSize) {
    if (szOut == nullptr || nSize == 0) return;
    const std::tm t = EditionLocalTime(&seconds);
    // tm counts years from 1900 and months from 0, so 124, 2 and 5 print as 2024/03/5; the day is
    // not padded. A short buffer gets a cut but terminated string.
    std::snprintf(szOut, nSize, "%d/%02d/%d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
}

// A return of 1 means a scene is open and EndScene has to follow; on 0 the frame is skipped. Mode
// 1 clears here and presents in EndScene; other modes do neither.
int RenderDevice::BeginScene(int nMode) {
    if (m_pd3dDevice == nullptr) return 0;
    if (m_bDeviceLost) {
        HRESULT hr = m_pd3dDevice->TestCooperativeLevel();
        if (hr == D3DERR_DEVICENOTRESET) {
            // A windowed back buffer follows the desktop's format, which may have changed while
            // the device was lost, so it is read again before the reset.
            if (m_bWindowed && m_pD3D != nullptr && m_Settings.Windowed.pCombo != nullptr) {
                D3DDISPLAYMODE mode{};
                if (SUCCEEDED(
                        m_pD3D->GetAdapterDisplayMode(m_Settings.Windowed.pCombo->AdapterOrdinal, &mode))) {
                    m_Settings.Windowed.DisplayMode = mode;
                    m_PresentParams.BackBufferFormat = mode.Format;
                }
            }
            // The flag stays: the next frame asks again and finds the device usable, or resets again.
            ResetDeviceAndObjects();
            return 0;
        }
        // Still lost and not ready for a reset: the next call asks again.
        if (FAILED(hr)) return 0;
        m_bDeviceLost = false;
    }
    if (nMode == 1 && FAILED(m_pd3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER,
                                                 m_dwClearColor, 1.0f, 0))) {
        return 0;
    }
    if (FAILED(m_pd3dDevice->BeginScene())) return 0;
    m_bInScene = 1;
    return 1;
}

int RenderDevice::EndScene(int nMode) {
    if (m_pd3dDevice == nullptr) return 0;
    if (nMode == 1 && m_pLabelFont != nullptr) {
        const DWORD now = platform::GetTickMs();
        if (!g_bMeasuring) {
            g_bMeasuring = true;
            g_dwLastMeasureMs = now;
        }
        ++g_dwFrameCount;
        const DWORD elapsed = now - g_dwLastMeasureMs;
        if (elapsed > 2000) {
            m_fFramesPerSecond = static_cast<float>(g_dwFrameCount / (elapsed * 0.001));
            g_dwFrameCount = 0;
            g_dwLastMeasureMs = now;
        }
        if (m_bCapturing) {
            FormatCaptureStamp(platform::GetWallClockSeconds(), g_szCaptureStamp, sizeof g_szCaptureStamp);
            RECT area{5, static_cast<LONG>(m_dwHeight) - 12, 0, 0};
            if (m_pSystemFont != nullptr)
                m_pSystemFont->DrawTextA(nullptr, g_szCaptureStamp, -1, &area, DT_NOCLIP, 0xFFFFFFFF);
        }
    }
    if (FAILED(m_pd3dDevice->EndScene())) {
        DebugTrace("FAILED( m_pd3dDevice->EndScene()\n");
        return 0;
    }
    m_bInScene = 0;
    if (nMode != 1) return 1;

    auto present = [&](const RECT* rect) {
        if (m_pd3dDevice->Present(rect, rect, nullptr, nullptr) == D3DERR_DEVICELOST) m_bDeviceLost = true;
    };
    LONG window_width = 0;
    LONG window_height = 0;
    LONG browser_width = 0;
    LONG browser_height = 0;
    if (g_pRenderApp == nullptr ||
        !g_pRenderApp->BrowserArea(&window_width, &window_height, &browser_width, &browser_height)) {
        present(nullptr);
        return 1;
    }
    // The browser's own rectangle is left out, so the frame never paints over its window.
    const LONG bx = window_width / 2 - browser_width / 2;
    const LONG by = window_height / 2 - browser_height / 2;
    const LONG width = static_cast<LONG>(m_dwWidth);
    const RECT parts[4] = {
        {0, 0, width, by},
        {0, by + browser_height, width, window_height},
        {0, by, bx, by + browser_height},
        {bx + browser_width, by, window_width, by + browser_height},
    };
    for (const RECT& part : parts) present(&part);
    return 1;
}

void RenderDevice::CaptureScreen() {
    m_bCapturing = 1;
    if (g_pRenderApp != nullptr) g_pRenderApp->RenderFrame();

    // A program folder without the screenshot folder gets one: the shot is not lost for its lack.
    platform::fs::CreateDirectory("Screenshot");
    char name[64];
    int number = 0;
    std::snprintf(name, sizeof name, "Screenshot/Capture%04d.jpg", number);
    while (std::FILE* existing = platform::fs::OpenFile(name, "rb")) {
        std::fclose(existing);
        ++number;
        std::snprintf(name, sizeof name, "Screenshot/Capture%04d.jpg", number);
        if (number > kLastScreenshotNumber) break;
    }

    bool saved = false;
    IDirect3DSurface9* back_buffer = nullptr;
    if (m_pd3dDevice != nullptr &&
        SUCCEEDED(m_pd3dDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back_buffer))) {
        if (m_dwBitsPerPixel == 16) {
            saved = SUCCEEDED(D3DXSaveSurfaceToFileA(name, D3DXIFF_JPG, back_buffer, nullptr, nullptr));
            back_buffer->Release();
        } else {
            std::strcpy(name + std::strlen(name) - 3, "bmp");
            saved = SUCCEEDED(D3DXSaveSurfaceToFileA(name, D3DXIFF_BMP, back_buffer, nullptr, nullptr));
            back_buffer->Release();
            if (saved) {
                // The BMP goes only once its JPEG is there: a conversion that fails (a full disk)
                // keeps the picture as it was taken.
                char jpeg[64];
                std::snprintf(jpeg, sizeof jpeg, "%.*sjpg", static_cast<int>(std::strlen(name) - 3), name);
                BMP2JPG(name);
                if (platform::fs::Exists(jpeg)) platform::fs::RemoveFile(name);
            }
        }
    }
    if (!saved) DebugTrace("Can't Capture Screen\r\n");
    m_bCapturing = 0;
}

// Matches size and depth but not the refresh rate; the first match wins, and *pMode is written
// only on success.
bool FindCurrentDisplayMode(DEVMODEA* pMode) {
    platform::DisplayMode desktop{};
    if (pMode == nullptr || !platform::GetDesktopDisplayMode(&desktop)) return false;
    DEVMODEA mode{};
    for (DWORD index = 0; platform::EnumDisplaySettingsA(nullptr, index, &mode); ++index) {
        if (mode.dmPelsWidth == static_cast<DWORD>(desktop.width) &&
            mode.dmPelsHeight == static_cast<DWORD>(desktop.height) &&
            mode.dmBitsPerPel == static_cast<DWORD>(desktop.bits_per_pixel)) {
            *pMode = mode;
            return true;
        }
    }
    return false;
}

namespace {

// A mode that needs a restart counts as taken.
bool Accepted(LONG result) {
    return result == DISP_CHANGE_SUCCESSFUL || result == DISP_CHANGE_RESTART;
}

DEVMODEA ModeOf(DWORD width, DWORD height, DWORD bits, DWORD refresh, bool with_refresh) {
    DEVMODEA mode{};
    // A miss leaves mode zeroed; dmFields then names only size and depth, plus the rate if one is
    // given.
    FindCurrentDisplayMode(&mode);
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL | (mode.dmFields & DM_DISPLAYFREQUENCY);
    mode.dmPelsWidth = width;
    mode.dmPelsHeight = height;
    mode.dmBitsPerPel = bits;
    if (with_refresh && refresh != 0) {
        mode.dmDisplayFrequency = refresh;
        mode.dmFields |= DM_DISPLAYFREQUENCY;
    }
    return mode;
}

}  // namespace

int RenderDevice::ApplyDisplayMode() {
    platform::DisplayMode desktop{};
    if (platform::GetDesktopDisplayMode(&desktop)) {
        // Recorded before the switch, since RestoreDisplayMode works from it.
        g_DesktopDisplay =
            DesktopDisplay{desktop.width, desktop.height, desktop.bits_per_pixel, desktop.refresh_rate};
    }
    DEVMODEA mode = ModeOf(m_dwWidth, m_dwHeight, m_dwBitsPerPixel,
                           static_cast<DWORD>(g_DesktopDisplay.refresh_rate), true);
    if (Accepted(platform::ChangeDisplaySettingsA(&mode, 0))) return 1;
    // Second try without the desktop's refresh rate, which the wanted size may not support.
    mode = ModeOf(m_dwWidth, m_dwHeight, m_dwBitsPerPixel, 0, false);
    return Accepted(platform::ChangeDisplaySettingsA(&mode, 0)) ? 1 : 0;
}

LONG RestoreDisplayMode() {
    const DesktopDisplay& desktop = g_DesktopDisplay;
    DEVMODEA mode =
        ModeOf(static_cast<DWORD>(desktop.width), static_cast<DWORD>(desktop.height),
               static_cast<DWORD>(desktop.bits_per_pixel), static_cast<DWORD>(desktop.refresh_rate), true);
    LONG result = platform::ChangeDisplaySettingsA(&mode, 0);
    // As a last resort, null asks Windows for the mode stored in the registry.
    if (!Accepted(result)) result = platform::ChangeDisplaySettingsA(nullptr, 0);
    return result;
}

// Leaves g_DesktopDisplay alone, so RestoreDisplayMode still goes back to the recorded desktop.
bool ChangeDisplayMode(int nWidth, int nHeight, int nBitsPerPixel, int nRefreshRate) {
    DEVMODEA mode = ModeOf(static_cast<DWORD>(nWidth), static_cast<DWORD>(nHeight),
                           static_cast<DWORD>(nBitsPerPixel), static_cast<DWORD>(nRefreshRate), true);
    return Accepted(platform::ChangeDisplaySettingsA(&mode, 0));
}
