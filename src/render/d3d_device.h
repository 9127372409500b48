// D3DDevice: the Direct3D 9 device framework. It owns the Direct3D object and the device, chooses
// adapter, device type, formats and multisampling from the adapter enumeration, creates the device
// and resets it after a loss, counts pause requests, shows its error messages, and classifies the
// adapter into a vendor class and a capability tier. It knows nothing of the game: the derived
// render device fills the eight hook operations.
#pragma once

#include <cstdint>

#include "platform/gfx/d3d9.h"
#include "platform/win/win_types.h"
#include "render/adapter_enum.h"

// The framework's own error codes; ShowDeviceError has a text for each.
inline constexpr HRESULT kDeviceErrNoDirect3D = static_cast<HRESULT>(0x82000001u);
inline constexpr HRESULT kDeviceErrNoCompatibleDevice = static_cast<HRESULT>(0x82000003u);
inline constexpr HRESULT kDeviceErrNoWindowedDisplayMode = static_cast<HRESULT>(0x82000004u);
inline constexpr HRESULT kDeviceErrNoHardwareDevice = static_cast<HRESULT>(0x82000005u);
inline constexpr HRESULT kDeviceErrHardwareLacks = static_cast<HRESULT>(0x82000006u);
inline constexpr HRESULT kDeviceErrNoWindowedHardware = static_cast<HRESULT>(0x82000007u);
inline constexpr HRESULT kDeviceErrNoDesktopHardware = static_cast<HRESULT>(0x82000008u);
inline constexpr HRESULT kDeviceErrHardwareLacksInMode = static_cast<HRESULT>(0x82000009u);
inline constexpr HRESULT kDeviceErrReferencesLeft = static_cast<HRESULT>(0x8200000Au);
inline constexpr HRESULT kDeviceErrMediaMissing = static_cast<HRESULT>(0x8200000Bu);
inline constexpr HRESULT kDeviceErrResetFailed = static_cast<HRESULT>(0x8200000Cu);
inline constexpr HRESULT kDeviceErrReducedReference = static_cast<HRESULT>(0x8200000Du);

// The operating-system major version the framework records: what a current Windows reports to a
// program that declares no compatibility. Rendering choices that depend on it (the terrain's stage
// set-up) are then the same on every machine, whatever its kernel.
inline constexpr DWORD kReportedOsMajorVersion = 6;

// Kinds of ShowDeviceError.
inline constexpr int kDeviceErrorWarning = 0;
inline constexpr int kDeviceErrorFatal = 1;
inline constexpr int kDeviceErrorUsingReference = 2;

// One configuration: where it runs (pointers into the enumeration tree) and how.
struct DeviceSettingsHalf {
    AdapterEntry* pAdapter = nullptr;
    DeviceEntry* pDevice = nullptr;
    DeviceFormatCombo* pCombo = nullptr;
    D3DDISPLAYMODE DisplayMode{};
    D3DFORMAT DepthStencilFormat = D3DFMT_UNKNOWN;
    D3DMULTISAMPLE_TYPE MultisampleType = D3DMULTISAMPLE_NONE;
    DWORD MultisampleQuality = 0;
    VertexProcessingType VertexProcessing = SOFTWARE_VP;
    UINT PresentInterval = 0;
};

// The windowed and the full-screen configuration, and which one is current.
struct DeviceSettings {
    bool bWindowed = true;
    DeviceSettingsHalf Windowed;
    int nWindowedWidth = 0;
    int nWindowedHeight = 0;
    DeviceSettingsHalf FullScreen;

    DeviceSettingsHalf& Current() { return bWindowed ? Windowed : FullScreen; }
    const DeviceSettingsHalf& Current() const { return bWindowed ? Windowed : FullScreen; }
    // Accessors of the current half (the client reads the fields themselves).
    UINT AdapterOrdinal() const { return Current().pCombo->AdapterOrdinal; }
    D3DDEVTYPE DeviceType() const { return Current().pCombo->DeviceType; }
    D3DFORMAT AdapterFormat() const { return Current().pCombo->AdapterFormat; }
    D3DFORMAT BackBufferFormat() const { return Current().pCombo->BackBufferFormat; }
    D3DFORMAT DepthStencilFormat() const { return Current().DepthStencilFormat; }
    void SetDepthStencilFormat(D3DFORMAT format) { Current().DepthStencilFormat = format; }
    D3DMULTISAMPLE_TYPE MultisampleType() const { return Current().MultisampleType; }
    void SetMultisampleType(D3DMULTISAMPLE_TYPE type) { Current().MultisampleType = type; }
    DWORD MultisampleQuality() const { return Current().MultisampleQuality; }
    void SetMultisampleQuality(DWORD quality) { Current().MultisampleQuality = quality; }
    VertexProcessingType VertexProcessing() const { return Current().VertexProcessing; }
    void SetVertexProcessing(VertexProcessingType type) { Current().VertexProcessing = type; }
    UINT PresentInterval() const { return Current().PresentInterval; }
    void SetPresentInterval(UINT interval) { Current().PresentInterval = interval; }
};

// The adapter's vendor class and capability tier (m_nGpuVendor, m_nGpuTier), from its PCI ids,
// its upper-cased description and the two 4-sample checks of the X8R8G8B8 back buffer and the
// D24S8 depth buffer. Other vendors keep the values given.
struct GpuClass {
    int vendor;
    int tier;
};
GpuClass ClassifyAdapter(DWORD vendor_id, DWORD device_id, const char* upper_description,
                         bool four_samples_supported, GpuClass previous);

class D3DDevice {
public:
    D3DDevice();
    // 1 on success, 0 on failure (the Direct3D object is released again).
    virtual int Create(HWND hWnd);
    virtual void Pause(bool bPause);
    virtual ~D3DDevice();
    D3DDevice(const D3DDevice&) = delete;
    D3DDevice& operator=(const D3DDevice&) = delete;

    virtual HRESULT ApplyWindowStyle();
    // The hooks; the framework's own do nothing and succeed.
    virtual HRESULT PrepareOnce();
    virtual HRESULT CreateDeviceResources();
    virtual HRESULT RestoreDeviceResources();
    virtual HRESULT FrameMove();
    virtual HRESULT Render();
    virtual HRESULT ReleaseDeviceResources();
    virtual HRESULT DestroyDeviceResources();
    virtual HRESULT FinalRelease();

    HRESULT CreateDeviceAndObjects();
    HRESULT ResetDeviceAndObjects();
    HRESULT ReleaseDeviceAndObjects();
    // Shows the error's text by kind (0 warning, 1 the application must close, 2 warning that the
    // reference device is now used); returns the error.
    HRESULT ShowDeviceError(HRESULT hr, int nKind);

    // The full-screen paths (nothing in the client calls them).
    HRESULT SwitchFullScreen();
    HRESULT RecreateDevice();
    HRESULT FallBackToWindowed();
    HRESULT OnWindowSizeChange();

    HRESULT ChooseStartSettings();
    bool PickWindowedSettings(bool bRequireHAL, bool bRequireREF);
    bool PickFullScreenSettings(bool bRequireHAL, bool bRequireREF);
    void FillPresentParameters();

    // The process-wide pause count, and the flag that an error closing the application was reported
    // (tests read the one and clear the other).
    static int PauseCount();
    static void ClearFatalErrorReported();

    DeviceEnumeration m_Enumeration;
    DeviceSettings m_Settings;
    // Mode switches that no code of the client sets (all 0): [0] is tested by the 2-D drawing,
    // [1] and [3] by the interface mesh drawing, [2] by the text labels.
    uint32_t m_dwModeSwitch[4] = {};
    bool m_bWindowed = true;
    bool m_bDeviceLost = false;
    bool m_bIgnoreSizeChange = false;
    bool m_bObjectsCreated = false;
    bool m_bObjectsRestored = false;
    DWORD m_dwWidth = 0;
    DWORD m_dwHeight = 0;
    DWORD m_dwBitsPerPixel = 0;
    // Set when the device is created, from kReportedOsMajorVersion.
    DWORD m_dwOsMajorVersion = 0;
    int m_nGpuVendor = -1;
    int m_nGpuTier = -1;
    D3DPRESENT_PARAMETERS m_PresentParams{};
    HWND m_hDeviceWindow = nullptr;
    HWND m_hFocusWindow = nullptr;
    // The window's mode (the platform's window style) before the first switch to full screen.
    int m_nSavedWindowMode = 0;
    IDirect3D9* m_pD3D = nullptr;
    IDirect3DDevice9* m_pd3dDevice = nullptr;
    D3DCAPS9 m_Caps{};
    D3DSURFACE_DESC m_BackBufferDesc{};
    DWORD m_dwBehaviourFlags = 0;
    RECT m_WindowBounds{};
    RECT m_ClientArea{};
    float m_fFramesPerSecond = 0;
    bool m_bStartFullScreen = false;
    int m_nMultiSampleType = 0;
    char m_szAdapterDescription[256] = {};
};
