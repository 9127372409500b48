#include "render/d3d_device.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "base/log.h"
#include "base/options.h"
#include "platform/system/system.h"
#include "platform/window/main_window.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "render/render_answers.h"

namespace {

// Both process-wide, as the framework keeps them: the pause requests not yet taken back, and
// whether an error that closes the application was reported.
int g_nPauseCount = 0;
bool g_bFatalErrorReported = false;

constexpr DWORD kAtiVendorId = 0x1002;
constexpr DWORD kNvidiaVendorId = 0x10DE;

// Device ids that put an adapter in tier 0, whatever its description or sample checks say.
constexpr DWORD kNvidiaStrongIds[] = {
    0x0041, 0x0092, 0x0140, 0x014F, 0x0193, 0x01D7, 0x01D8, 0x0251, 0x0301, 0x0302, 0x0308, 0x0309, 0x0311,
    0x0312, 0x0314, 0x0320, 0x0321, 0x0322, 0x0323, 0x0326, 0x0327, 0x032B, 0x0330, 0x0331, 0x0332, 0x0333,
    0x0334, 0x0338, 0x033F, 0x0341, 0x0342, 0x0343, 0x0344, 0x034E, 0x0391, 0x0402, 0x0407, 0x0423};
// Device ids that give tier 2. They are looked up after the list above, so an id found there would
// win.
constexpr DWORD kNvidiaMiddleIds[] = {0x042C, 0x05E1, 0x05E2, 0x05E6, 0x0614, 0x0622, 0x0640, 0x086D};

bool Contains(const char* text, const char* part) {
    return std::strstr(text, part) != nullptr;
}

// The array length is deduced from the argument, so a list can grow without a count to keep in
// step. Matching is by substring and case-sensitive, hence the upper-case parts and the
// upper-cased description.
template <size_t N>
bool ContainsAny(const char* text, const char* const (&parts)[N]) {
    return std::any_of(std::begin(parts), std::end(parts), [&](const char* p) { return Contains(text, p); });
}

template <size_t N>
bool Listed(const DWORD (&ids)[N], DWORD id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// Maps a code to static text, so the caller has nothing to free. A code without a case of its own,
// such as E_FAIL, gets the generic text.
const char* DeviceErrorText(HRESULT hr) {
    switch (hr) {
        case E_OUTOFMEMORY:
            return "Not enough memory.";
        case kDeviceErrNoDirect3D:
            return "Could not initialize Direct3D. You may\nwant to check that the latest version "
                   "of\nDirectX is "
                   "correctly installed on your\nsystem.  Also make sure that this program\nwas compiled "
                   "with "
                   "header files that match\nthe installed DirectX DLLs.";
        case kDeviceErrNoCompatibleDevice:
            return "Could not find any compatible Direct3D\ndevices.";
        case kDeviceErrNoWindowedDisplayMode:
            return "This sample cannot run in a desktop\nwindow with the current display settings.\nPlease "
                   "change "
                   "your desktop settings to a\n16- or 32-bit display mode and re-run this\nsample.";
        case kDeviceErrNoHardwareDevice:
            return "No hardware-accelerated Direct3D devices\nwere found.";
        case kDeviceErrHardwareLacks:
            return "This sample requires functionality that is\nnot available on your Direct3D hardware\n"
                   "accelerator.";
        case kDeviceErrNoWindowedHardware:
            return "Your Direct3D hardware accelerator cannot\nrender into a window.\nPress F2 while the app "
                   "is "
                   "running to see a\nlist of available devices and modes.";
        case kDeviceErrNoDesktopHardware:
            return "Your Direct3D hardware accelerator cannot\nrender into a window with the "
                   "current\ndesktop "
                   "display settings.\nPress F2 while the app is running to see a\nlist of available devices "
                   "and modes.";
        case kDeviceErrHardwareLacksInMode:
            return "This sample requires functionality that is\nnot available on your Direct3D hardware\n"
                   "accelerator with the current desktop display\nsettings.\nPress F2 while the app is "
                   "running "
                   "to see a\nlist of available devices and modes.";
        case kDeviceErrReferencesLeft:
            return "A D3D object has a non-zero reference\ncount (meaning things were not properly\ncleaned "
                   "up).";
        case kDeviceErrMediaMissing:
            return "Could not load required media.";
        case kDeviceErrResetFailed:
            return "Could not reset the Direct3D device.";
        case kDeviceErrReducedReference:
            return "Warning: Nothing will be rendered.\nThe reference rendering device was selected, but "
                   "your\n"
                   "computer only has a reduced-functionality reference device\ninstalled.  Install the "
                   "DirectX "
                   "SDK to get the full\nreference device.\n";
        case D3DERR_OUTOFVIDEOMEMORY:
            return "Not enough video memory.";
        case D3DERR_DRIVERINTERNALERROR:
            return "A serious problem occured inside the display driver.";
        default:
            return "Generic application error. Enable\ndebug output for detailed information.";
    }
}

// Appended to the error text when ShowDeviceError is called with kDeviceErrorUsingReference.
constexpr const char* kReferenceNote =
    "\n\nSwitching to the reference rasterizer,\na software device that implements the entire\nDirect3D "
    "feature set, but runs very slowly.";

}  // namespace

// Works from weak evidence to strong, each step overwriting the last: first the sample checks,
// then the description, then, for NVIDIA, the device id. The description must already be in upper
// case. For an unknown vendor the previous values come back unchanged.
GpuClass ClassifyAdapter(DWORD vendor_id, DWORD device_id, const char* upper_description,
                         bool four_samples_supported, GpuClass previous) {
    const char* d = upper_description != nullptr ? upper_description : "";
    GpuClass out = previous;
    if (vendor_id == kAtiVendorId) {
        out.vendor = 2;
        // This result stands when the description does not name the family; a RADEON name replaces
        // it below.
        out.tier = four_samples_supported ? 1 : 3;
        if (Contains(d, "RADEON")) {
            static const char* const kStrong[] = {"HD", "X1",   "X8",   "X7",   "X6",   "X5",
                                                  "X3", "9800", "9700", "9600", "9550", "9500"};
            // "RADEON X1600" contains "X1" and gets tier 1. "RADEON 9200" matches no part and gets
            // tier 3, even if four samples are supported.
            out.tier = ContainsAny(d, kStrong) ? 1 : 3;
        }
    } else if (vendor_id == kNvidiaVendorId) {
        out.vendor = 1;
        out.tier = four_samples_supported ? 0 : 4;
        if (Contains(d, "NVIDIA")) {
            // An MX part is set apart as vendor class 0. The tier is still worked out in the same
            // way as for class 1.
            out.vendor = Contains(d, "MX") ? 0 : 1;
            static const char* const kMiddle[] = {"GTX", "GTS", "GT", "G100", "GE", "GS"};
            out.tier = ContainsAny(d, kMiddle) ? 2 : 4;
        }
        // The id has the last word: 0x0041 gives tier 0 and 0x0640 gives tier 2, even where the
        // description led to tier 4.
        if (Listed(kNvidiaStrongIds, device_id)) {
            out.tier = 0;
        } else if (Listed(kNvidiaMiddleIds, device_id)) {
            out.tier = 2;
        }
    }
    return out;
}

// A device starts out paused. Create takes this request back once everything has succeeded, so
// after a failed Create the count still includes it. During construction the call reaches this
// class's own Pause, not an override.
D3DDevice::D3DDevice() {
    Pause(true);
}

D3DDevice::~D3DDevice() = default;

int D3DDevice::PauseCount() {
    return g_nPauseCount;
}

void D3DDevice::Pause(bool bPause) {
    g_nPauseCount += bPause ? 1 : -1;
    if (g_pRenderApp != nullptr) g_pRenderApp->SetActive(g_nPauseCount == 0);
}

// The order matters: enumeration needs the Direct3D object, the settings need the enumeration and
// the client area, and the device needs the settings. Windows assigned to the members beforehand
// are kept; hWnd just fills the empty ones.
int D3DDevice::Create(HWND hWnd) {
    m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (m_pD3D == nullptr) {
        DebugTrace("Can't Create D3D\r\n");
        ReportFatal("The graphics system cannot be started: the start ends");
        return 0;
    }
    // Shared exit for failures after the Direct3D object exists. It releases the object, clears
    // both pointers to it so that neither dangles, and yields the 0 that Create returns.
    auto fail = [&](const char* trace, const char* why) {
        if (m_pD3D != nullptr) m_pD3D->Release();
        m_pD3D = nullptr;
        m_Enumeration.SetDirect3D(nullptr);
        DebugTrace("%s", trace);
        ReportFatal("The graphics device cannot be made (%s): the start ends", why);
        return 0;
    };

    m_Enumeration.SetDirect3D(m_pD3D);
    m_Enumeration.m_pfnConfirm = AcceptDeviceRule;
    if (FAILED(m_Enumeration.Enumerate()))
        return fail("Can't Enumerate Device\r\n", "no adapter offers a usable mode");

    if (m_hDeviceWindow == nullptr) m_hDeviceWindow = hWnd;
    if (m_hFocusWindow == nullptr) m_hFocusWindow = m_hDeviceWindow;

    // Remembered before any style change, so that ApplyWindowStyle can return to it when the
    // device is windowed.
    m_nSavedWindowMode = static_cast<int>(platform::GetMainWindowMode(m_hDeviceWindow));
    if (m_hDeviceWindow == nullptr || !platform::GetWindowRect(m_hDeviceWindow, &m_WindowBounds))
        m_WindowBounds = RECT{0, 0, static_cast<LONG>(m_dwWidth), static_cast<LONG>(m_dwHeight)};
    // This is the requested size, not a measured one. It must be set before the settings are
    // chosen, because PickWindowedSettings and FillPresentParameters take the windowed back buffer
    // size from it.
    m_ClientArea = RECT{0, 0, static_cast<LONG>(m_dwWidth), static_cast<LONG>(m_dwHeight)};

    if (FAILED(ChooseStartSettings()))
        return fail("Can't D3D Setting\r\n", "no device settings fit the window");
    if (FAILED(PrepareOnce())) return fail("OneTime Scene Init Failed\r\n", "its one-time set-up failed");
    if (FAILED(CreateDeviceAndObjects()))
        return fail("Can't D3D Env\r\n", "the device or its resources cannot be created");
    // Takes back the constructor's request. With no other request pending the count drops from 1
    // to 0 and the application becomes active.
    Pause(false);
    return 1;
}

// Reads m_bWindowed, not m_Settings.bWindowed, so callers must bring the two into line first. In
// windowed mode the window is left alone when it already has the saved mode.
HRESULT D3DDevice::ApplyWindowStyle() {
    if (m_hDeviceWindow == nullptr) return S_OK;
    const int width = static_cast<int>(m_dwWidth);
    const int height = static_cast<int>(m_dwHeight);
    if (m_bWindowed) {
        auto saved = static_cast<platform::WindowMode>(m_nSavedWindowMode);
        if (platform::GetMainWindowMode(m_hDeviceWindow) != saved)
            platform::SetMainWindowMode(m_hDeviceWindow, saved, width, height);
    } else {
        // The full-screen style is a popup over the whole display; the window has no menu to take.
        platform::SetMainWindowMode(m_hDeviceWindow, platform::WindowMode::kBorderless, width, height);
    }
    return S_OK;
}

// Called by Create after the settings are chosen and before a device exists, so an override cannot
// use m_pd3dDevice yet.
HRESULT D3DDevice::PrepareOnce() {
    return S_OK;
}
// Called once for each device created, before the first RestoreDeviceResources. What it makes has
// to survive a reset, since ResetDeviceAndObjects does not call it again.
HRESULT D3DDevice::CreateDeviceResources() {
    return S_OK;
}
// Called after creation and again after each successful reset, so this is the place for resources
// that a reset destroys.
HRESULT D3DDevice::RestoreDeviceResources() {
    return S_OK;
}
HRESULT D3DDevice::FrameMove() {
    return S_OK;
}
HRESULT D3DDevice::Render() {
    return S_OK;
}
// Called before a reset or release, and also after RestoreDeviceResources has failed. An override
// must therefore cope with resources that were restored only in part.
HRESULT D3DDevice::ReleaseDeviceResources() {
    return S_OK;
}
// Counterpart of CreateDeviceResources. It also runs when that hook fails, so it must accept a
// half-finished set.
HRESULT D3DDevice::DestroyDeviceResources() {
    return S_OK;
}
HRESULT D3DDevice::FinalRelease() {
    return S_OK;
}

// Fills both halves, so that a later mode switch finds its settings ready. Each successful pick
// also sets bWindowed to its own mode; with the windowed pick second, windowed is the default
// unless m_bStartFullScreen is set and a full-screen mode was found.
HRESULT D3DDevice::ChooseStartSettings() {
    bool found_full_screen = PickFullScreenSettings(false, false);
    bool found_windowed = PickWindowedSettings(false, false);
    if (m_bStartFullScreen && found_full_screen) m_Settings.bWindowed = false;
    // Without a windowed configuration full screen is used even if it was not asked for; with
    // neither there is nothing to create.
    if (!found_windowed) {
        if (!found_full_screen) return kDeviceErrNoCompatibleDevice;
        m_Settings.bWindowed = false;
    }
    return S_OK;
}

// Looks for a combo that can render in a window on the current desktop format. m_Settings is
// written just on success, so a failed search leaves the earlier choice intact. Requiring both HAL
// and REF matches no device.
bool D3DDevice::PickWindowedSettings(bool bRequireHAL, bool bRequireREF) {
    D3DDISPLAYMODE desktop{};
    if (m_pD3D == nullptr || FAILED(m_pD3D->GetAdapterDisplayMode(0, &desktop))) return false;

    AdapterEntry* best_adapter = nullptr;
    DeviceEntry* best_device = nullptr;
    DeviceFormatCombo* best_combo = nullptr;
    for (auto& adapter : m_Enumeration.m_Adapters) {
        for (auto& device : adapter->Devices) {
            if (bRequireHAL && device->DeviceType != D3DDEVTYPE_HAL) continue;
            if (bRequireREF && device->DeviceType != D3DDEVTYPE_REF) continue;
            for (auto& combo : device->Combos) {
                if (!combo->Windowed || combo->AdapterFormat != desktop.Format) continue;
                const bool hal = combo->DeviceType == D3DDEVTYPE_HAL;
                const bool same_formats = combo->BackBufferFormat == combo->AdapterFormat;
                // The first usable combo is taken as a fallback and a HAL one replaces a non-HAL
                // one. A HAL combo whose back buffer needs no format conversion is the best
                // possible, so it ends the search.
                if (best_combo == nullptr || (best_combo->DeviceType != D3DDEVTYPE_HAL && hal) ||
                    (hal && same_formats)) {
                    best_adapter = adapter.get();
                    best_device = device.get();
                    best_combo = combo.get();
                    // Leaves all three loops at once, which a break could not do.
                    if (hal && same_formats) goto found;
                }
            }
        }
    }
found:
    if (best_combo == nullptr) return false;

    m_Settings.bWindowed = true;
    DeviceSettingsHalf& half = m_Settings.Windowed;
    half.pAdapter = best_adapter;
    half.pDevice = best_device;
    half.pCombo = best_combo;
    half.DisplayMode = desktop;
    m_Settings.nWindowedWidth = m_ClientArea.right - m_ClientArea.left;
    m_Settings.nWindowedHeight = m_ClientArea.bottom - m_ClientArea.top;
    half.DepthStencilFormat = best_combo->DepthStencilFormats.Count() > 0
                                  ? best_combo->DepthStencilFormats.GetAt(0)
                                  : D3DFMT_UNKNOWN;
    // The first entry is taken unchecked, here and for vertex processing, so the enumeration has
    // to supply at least one of each. The depth and interval lists may be empty and have defaults.
    half.MultisampleType = best_combo->MultisampleTypes.GetAt(0);
    half.MultisampleQuality = 0;
    half.VertexProcessing = best_combo->VertexProcessingTypes.GetAt(0);
    half.PresentInterval = best_combo->PresentIntervals.Count() > 0 ? best_combo->PresentIntervals.GetAt(0)
                                                                    : D3DPRESENT_INTERVAL_DEFAULT;
    return true;
}

// Differs from the windowed search in that each adapter is compared with its own desktop mode, and
// a display mode must be chosen as well. As there, m_Settings changes on success alone.
bool D3DDevice::PickFullScreenSettings(bool bRequireHAL, bool bRequireREF) {
    if (m_pD3D == nullptr) return false;
    AdapterEntry* best_adapter = nullptr;
    DeviceEntry* best_device = nullptr;
    DeviceFormatCombo* best_combo = nullptr;
    D3DDISPLAYMODE best_desktop{};
    for (auto& adapter : m_Enumeration.m_Adapters) {
        D3DDISPLAYMODE desktop{};
        m_pD3D->GetAdapterDisplayMode(adapter->AdapterOrdinal, &desktop);
        for (auto& device : adapter->Devices) {
            if (bRequireHAL && device->DeviceType != D3DDEVTYPE_HAL) continue;
            if (bRequireREF && device->DeviceType != D3DDEVTYPE_REF) continue;
            for (auto& combo : device->Combos) {
                if (combo->Windowed) continue;
                const bool hal = combo->DeviceType == D3DDEVTYPE_HAL;
                const bool on_desktop = combo->AdapterFormat == desktop.Format;
                const bool ends = hal && on_desktop && combo->BackBufferFormat == combo->AdapterFormat;
                // Preference order: any combo over none, HAL over non-HAL, then a HAL combo in the
                // desktop's format over one that needs a format change. A HAL combo that also has
                // matching back buffer and adapter formats stops the search.
                if (best_combo == nullptr || (best_device->DeviceType != D3DDEVTYPE_HAL && hal) ||
                    (hal && best_combo->AdapterFormat != best_desktop.Format && on_desktop) || ends) {
                    best_adapter = adapter.get();
                    best_device = device.get();
                    best_combo = combo.get();
                    best_desktop = desktop;
                    if (ends) goto found;
                }
            }
        }
    }
found:
    if (best_combo == nullptr) return false;

    // Starts from the requested size with refresh rate 0, which Direct3D reads as the default
    // rate. If no listed mode fits, this value is used as it is.
    D3DDISPLAYMODE chosen{m_dwWidth, m_dwHeight, 0, m_dwBitsPerPixel == 32 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5};
    for (const D3DDISPLAYMODE& mode : best_adapter->DisplayModes) {
        if (mode.Format != best_combo->AdapterFormat) continue;
        const bool same_size = mode.Width == chosen.Width && mode.Height == chosen.Height;
        // The desktop's refresh rate is preferred and ends the search; otherwise the highest rate
        // at that size wins. With a 75 Hz desktop and modes at 60, 85 and 75 Hz, the choice goes
        // 60, 85, 75 and stops; without the 75 Hz mode it stays at 85.
        if (same_size && mode.RefreshRate == best_desktop.RefreshRate) {
            chosen = mode;
            break;
        }
        // A requested width of 0 means no preference: the first mode in the right format is taken,
        // and its size becomes the one that later modes must match.
        if ((same_size && mode.RefreshRate > chosen.RefreshRate) || chosen.Width == 0) chosen = mode;
    }

    m_Settings.bWindowed = false;
    DeviceSettingsHalf& half = m_Settings.FullScreen;
    half.pAdapter = best_adapter;
    half.pDevice = best_device;
    half.pCombo = best_combo;
    half.DisplayMode = chosen;
    half.DepthStencilFormat = best_combo->DepthStencilFormats.Count() > 0
                                  ? best_combo->DepthStencilFormats.GetAt(0)
                                  : D3DFMT_UNKNOWN;
    half.MultisampleType = best_combo->MultisampleTypes.GetAt(0);
    half.MultisampleQuality = 0;
    half.VertexProcessing = best_combo->VertexProcessingTypes.GetAt(0);
    half.PresentInterval = D3DPRESENT_INTERVAL_DEFAULT;
    return true;
}

// Translates the current half of m_Settings into m_PresentParams. It must run after the settings
// and m_hDeviceWindow are final, and before CreateDevice or Reset reads the structure. It also
// writes the multisampling it finds back into the settings.
void D3DDevice::FillPresentParameters() {
    const DeviceSettingsHalf& half = m_Settings.Current();
    D3DPRESENT_PARAMETERS& p = m_PresentParams;
    p.Windowed = m_Settings.bWindowed ? TRUE : FALSE;
    p.EnableAutoDepthStencil = TRUE;
    p.BackBufferCount = 1;
    // Direct3D permits multisampling with the discard swap effect only, so the sample search below
    // depends on this value.
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = m_hDeviceWindow;
    p.AutoDepthStencilFormat = half.DepthStencilFormat;
    // A lockable back buffer cannot be multisampled, so the flags are set just when the search
    // below will not run. Otherwise the field keeps what it held.
    if (!(g_Options.Antialias != 0 && g_Options.BlurEffect != 0))
        p.Flags = D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL | D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    if (m_Settings.bWindowed) {
        p.BackBufferWidth = static_cast<UINT>(m_ClientArea.right - m_ClientArea.left);
        p.BackBufferHeight = static_cast<UINT>(m_ClientArea.bottom - m_ClientArea.top);
        p.BackBufferFormat = half.pCombo->BackBufferFormat;
        // Direct3D requires a refresh rate of 0 for a windowed device.
        p.FullScreen_RefreshRateInHz = 0;
    } else {
        p.BackBufferWidth = half.DisplayMode.Width;
        p.BackBufferHeight = half.DisplayMode.Height;
        p.BackBufferFormat = half.pCombo->BackBufferFormat;
        p.FullScreen_RefreshRateInHz = half.DisplayMode.RefreshRate;
    }
    p.PresentationInterval = half.PresentInterval;

    m_nMultiSampleType = 0;
    if (g_Options.Antialias >= 1 && g_Options.BlurEffect > 0) {
        // The option comes from config.txt; sample counts end at 16.
        const int last = std::min(g_Options.Antialias, static_cast<int>(D3DMULTISAMPLE_16_SAMPLES) - 1) + 1;
        // Tries every count up to the limit without stopping at a gap, since hardware may support
        // 2 and 4 samples but not 3; the last success wins. An option of 3 gives min(3, 15) + 1 =
        // 4, so 2, 3 and 4 are tried, and an option of 20 ends at 16.
        for (int n = 2; n <= last; ++n) {
            const auto type = static_cast<D3DMULTISAMPLE_TYPE>(n);
            DWORD levels = 0;
            // Colour and depth buffers must share one sample type, so a count is accepted only if
            // both formats support it.
            if (SUCCEEDED(m_pD3D->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, p.BackBufferFormat,
                                                             p.Windowed, type, &levels)) &&
                SUCCEEDED(m_pD3D->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, p.AutoDepthStencilFormat,
                                                             p.Windowed, type, nullptr))) {
                m_nMultiSampleType = n;
                m_Settings.SetMultisampleType(type);
                // Quality levels are numbered from 0, so the highest valid one is the count less
                // one: 4 levels give quality 3.
                m_Settings.SetMultisampleQuality(levels > 0 ? levels - 1 : 0);
            }
        }
    }
    p.MultiSampleType = m_Settings.MultisampleType();
    p.MultiSampleQuality = m_Settings.MultisampleQuality();
}

// Builds the device from the current settings, then the resources on top of it, and undoes its own
// work on failure. If a HAL device fails, it switches the settings to a windowed reference device
// and calls itself once more.
HRESULT D3DDevice::CreateDeviceAndObjects() {
    m_dwOsMajorVersion = kReportedOsMajorVersion;
    AdapterEntry* adapter = m_Settings.Current().pAdapter;
    DeviceEntry* device = m_Settings.Current().pDevice;
    DeviceFormatCombo* combo = m_Settings.Current().pCombo;

    const char* description = adapter->Identifier.Description;
    size_t length = strnlen(description, sizeof adapter->Identifier.Description);
    // Leaves room for the terminator: with a 256-byte buffer at most 255 characters are copied.
    length = std::min(length, sizeof m_szAdapterDescription - 1);
    for (size_t i = 0; i < length; ++i)
        m_szAdapterDescription[i] =
            static_cast<char>(std::toupper(static_cast<unsigned char>(description[i])));
    m_szAdapterDescription[length] = '\0';

    const DWORD vendor = adapter->Identifier.VendorId;
    if (vendor == kAtiVendorId || vendor == kNvidiaVendorId) {
        // The windowed flag as the present parameters hold it before they are filled below.
        const bool four_samples = SUCCEEDED(m_pD3D->CheckDeviceMultiSampleType(
                                      0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, m_PresentParams.Windowed,
                                      D3DMULTISAMPLE_4_SAMPLES, nullptr)) &&
                                  SUCCEEDED(m_pD3D->CheckDeviceMultiSampleType(
                                      0, D3DDEVTYPE_HAL, D3DFMT_D24S8, m_PresentParams.Windowed,
                                      D3DMULTISAMPLE_4_SAMPLES, nullptr));
        GpuClass gpu = ClassifyAdapter(vendor, adapter->Identifier.DeviceId, m_szAdapterDescription,
                                       four_samples, GpuClass{m_nGpuVendor, m_nGpuTier});
        m_nGpuVendor = gpu.vendor;
        m_nGpuTier = gpu.tier;
    }

    // ApplyWindowStyle reads this member, so it has to follow the settings before that call.
    m_bWindowed = m_Settings.bWindowed;
    ApplyWindowStyle();
    FillPresentParameters();

    if (device->Caps.PrimitiveMiscCaps & D3DPMISCCAPS_NULLREFERENCE)
        ShowDeviceError(kDeviceErrReducedReference, kDeviceErrorWarning);

    // The multithreaded flag makes Direct3D guard its calls with a lock, so that more than one
    // thread may use the device.
    const DWORD flags = BehaviourFlagsOf(m_Settings.VertexProcessing()) | D3DCREATE_MULTITHREADED;
    HRESULT hr = m_pD3D->CreateDevice(combo->AdapterOrdinal, combo->DeviceType, m_hFocusWindow, flags,
                                      &m_PresentParams, &m_pd3dDevice);
    if (SUCCEEDED(hr)) {
        if (m_bWindowed && m_hDeviceWindow != nullptr) platform::ShowWindow(m_hDeviceWindow, SW_SHOW);
        m_pd3dDevice->GetDeviceCaps(&m_Caps);
        m_dwBehaviourFlags = flags;
        IDirect3DSurface9* back_buffer = nullptr;
        if (SUCCEEDED(m_pd3dDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back_buffer))) {
            back_buffer->GetDesc(&m_BackBufferDesc);
            // GetBackBuffer adds a reference. Keeping it would make a later Reset fail and leave
            // the device's count above zero at release.
            back_buffer->Release();
        }
        hr = CreateDeviceResources();
        if (FAILED(hr)) {
            // The flag for this hook is not set yet, so ReleaseDeviceAndObjects would skip the
            // clean-up; it is called directly. The same holds for the failed restore below.
            DestroyDeviceResources();
        } else {
            m_bObjectsCreated = true;
            hr = RestoreDeviceResources();
            if (SUCCEEDED(hr)) {
                m_bObjectsRestored = true;
                return S_OK;
            }
            ReleaseDeviceResources();
        }
        ReleaseDeviceAndObjects();
    }

    // Missing files would be just as missing on another device, so those errors go straight back.
    // A non-HAL combo also returns, which keeps the retry from repeating. The pick stands last
    // because it overwrites m_Settings when it succeeds.
    if (hr == kDeviceErrMediaMissing || hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) ||
        combo->DeviceType != D3DDEVTYPE_HAL || !PickWindowedSettings(false, true)) {
        return hr;
    }
    // Reference device as the last resort, with a warning that says so.
    m_bWindowed = true;
    ApplyWindowStyle();
    if (m_hDeviceWindow != nullptr) platform::ShowWindow(m_hDeviceWindow, SW_SHOW);
    ShowDeviceError(hr, kDeviceErrorUsingReference);
    return CreateDeviceAndObjects();
}

// Needs an existing device and present parameters that are already filled. If Reset fails, the
// resources stay released with the flag cleared, so another call goes straight to Reset. Objects
// from CreateDeviceResources are left alone.
HRESULT D3DDevice::ResetDeviceAndObjects() {
    if (m_bObjectsRestored) {
        m_bObjectsRestored = false;
        // Reset fails while default-pool resources are still held, so they have to go first.
        ReleaseDeviceResources();
    }
    HRESULT hr = m_pd3dDevice->Reset(&m_PresentParams);
    if (FAILED(hr)) return hr;
    IDirect3DSurface9* back_buffer = nullptr;
    if (SUCCEEDED(m_pd3dDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back_buffer))) {
        back_buffer->GetDesc(&m_BackBufferDesc);
        back_buffer->Release();
    }
    hr = RestoreDeviceResources();
    if (FAILED(hr)) {
        ReleaseDeviceResources();
        return hr;
    }
    m_bObjectsRestored = true;
    return S_OK;
}

// Undoes creation in reverse order. Each flag is cleared before its hook runs, and a null device
// returns at once, so repeated calls do no harm.
HRESULT D3DDevice::ReleaseDeviceAndObjects() {
    if (m_pd3dDevice == nullptr) return S_OK;
    if (m_bObjectsRestored) {
        m_bObjectsRestored = false;
        ReleaseDeviceResources();
    }
    if (m_bObjectsCreated) {
        m_bObjectsCreated = false;
        DestroyDeviceResources();
    }
    // Release returns the references that remain. Anything above zero means some object still
    // holds the device, and it is reported as fatal.
    if (m_pd3dDevice->Release() > 0) ShowDeviceError(kDeviceErrReferencesLeft, kDeviceErrorFatal);
    m_pd3dDevice = nullptr;
    return S_OK;
}

// A message box appears for the warning and reference kinds; a fatal error asks the window to
// close instead. Once a fatal error has been reported, later calls return their code without any
// effect until ClearFatalErrorReported. The code passed in always comes back, so callers can
// return the result directly.
HRESULT D3DDevice::ShowDeviceError(HRESULT hr, int nKind) {
    if (g_bFatalErrorReported) return hr;
    std::string text = DeviceErrorText(hr);
    auto close_application = [&]() {
        // Set before the message goes out, because SendMessage waits for the window to handle
        // WM_CLOSE, and errors raised during that shutdown must not start another one.
        g_bFatalErrorReported = true;
        if (m_hDeviceWindow != nullptr) platform::SendMessage(m_hDeviceWindow, WM_CLOSE, 0, 0);
    };
    // A driver failure closes the application whatever kind the caller gave.
    if (hr == D3DERR_DRIVERINTERNALERROR) {
        close_application();
        return hr;
    }
    if (hr == kDeviceErrReferencesLeft && nKind != kDeviceErrorFatal) return hr;
    if (nKind == kDeviceErrorFatal) {
        close_application();
        return hr;
    }
    if (nKind == kDeviceErrorUsingReference) text += kReferenceNote;
    if (nKind == kDeviceErrorWarning || nKind == kDeviceErrorUsingReference)
        platform::MessageBoxA(nullptr, text, "Error", MB_ICONWARNING | MB_OK);
    return hr;
}

void D3DDevice::ClearFatalErrorReported() {
    g_bFatalErrorReported = false;
}

// Flips between the two halves of m_Settings. On failure the pause request is kept, and a failed
// move to full screen puts the window back in windowed style before the error is reported.
HRESULT D3DDevice::SwitchFullScreen() {
    // Adapter and device type are noted before the flip, since Current() refers to the other half
    // afterwards.
    const DeviceFormatCombo* before = m_Settings.Current().pCombo;
    const UINT ordinal = before != nullptr ? before->AdapterOrdinal : 0;
    const D3DDEVTYPE type = before != nullptr ? before->DeviceType : D3DDEVTYPE_HAL;
    Pause(true);
    // Changing the style can resize the window, and OnWindowSizeChange would then reset the device
    // in the middle of the switch.
    m_bIgnoreSizeChange = true;
    m_bWindowed = !m_bWindowed;
    m_Settings.bWindowed = m_bWindowed;
    ApplyWindowStyle();
    HRESULT hr = S_OK;
    const DeviceFormatCombo* after = m_Settings.Current().pCombo;
    if (after == nullptr) {
        hr = kDeviceErrNoCompatibleDevice;
    } else if (after->AdapterOrdinal == ordinal && after->DeviceType == type) {
        FillPresentParameters();
        hr = ResetDeviceAndObjects();
    } else {
        ReleaseDeviceAndObjects();
        hr = CreateDeviceAndObjects();
    }
    m_bIgnoreSizeChange = false;
    if (SUCCEEDED(hr)) {
        if (m_bWindowed && m_hDeviceWindow != nullptr) platform::ShowWindow(m_hDeviceWindow, SW_SHOW);
        Pause(false);
        return S_OK;
    }
    if (!m_bWindowed) {
        m_bWindowed = true;
        m_Settings.bWindowed = true;
        ApplyWindowStyle();
        if (m_hDeviceWindow != nullptr) platform::ShowWindow(m_hDeviceWindow, SW_SHOW);
    }
    return ShowDeviceError(hr == D3DERR_OUTOFVIDEOMEMORY ? D3DERR_OUTOFVIDEOMEMORY : kDeviceErrResetFailed,
                           kDeviceErrorFatal);
}

// Leaves full screen first, then releases the device and builds a new one from the current
// settings.
HRESULT D3DDevice::RecreateDevice() {
    if (!m_bWindowed && FAILED(SwitchFullScreen())) {
        ShowDeviceError(kDeviceErrResetFailed, kDeviceErrorFatal);
        return E_FAIL;
    }
    m_bWindowed = m_Settings.bWindowed;
    ReleaseDeviceAndObjects();
    HRESULT hr = CreateDeviceAndObjects();
    if (FAILED(hr)) {
        if (!m_bWindowed) {
            m_bWindowed = true;
            m_Settings.bWindowed = true;
            ApplyWindowStyle();
            if (m_hDeviceWindow != nullptr) platform::ShowWindow(m_hDeviceWindow, SW_SHOW);
        }
        return ShowDeviceError(
            hr == D3DERR_OUTOFVIDEOMEMORY ? D3DERR_OUTOFVIDEOMEMORY : kDeviceErrResetFailed,
            kDeviceErrorFatal);
    }
    return S_OK;
}

HRESULT D3DDevice::FallBackToWindowed() {
    if (m_bWindowed) return S_OK;
    // Besides testing for a windowed configuration, this makes it the current one, which
    // CreateDeviceAndObjects then uses. On failure nothing has been released yet.
    if (!PickWindowedSettings(false, false)) return E_FAIL;
    m_bWindowed = true;
    Pause(true);
    ReleaseDeviceAndObjects();
    HRESULT hr = CreateDeviceAndObjects();
    if (FAILED(hr)) return ShowDeviceError(hr, kDeviceErrorFatal);
    Pause(false);
    return S_OK;
}

// Keeps the back buffer the same size as the client area. Moving the window updates the stored
// bounds but causes no reset, because the client size is unchanged.
HRESULT D3DDevice::OnWindowSizeChange() {
    if (m_bIgnoreSizeChange || m_hDeviceWindow == nullptr) return S_OK;
    RECT bounds{};
    RECT client{};
    if (!platform::GetWindowRect(m_hDeviceWindow, &bounds) ||
        !platform::GetClientRect(m_hDeviceWindow, &client))
        return S_OK;
    m_WindowBounds = bounds;
    const LONG old_width = m_ClientArea.right - m_ClientArea.left;
    const LONG old_height = m_ClientArea.bottom - m_ClientArea.top;
    m_ClientArea = client;
    const LONG width = client.right - client.left;
    const LONG height = client.bottom - client.top;
    if (width == old_width && height == old_height) return S_OK;
    Pause(true);
    // Going from 1024 by 768 to 800 by 600 writes 800 and 600 here, and the reset then applies
    // them. Without a device the values are just stored.
    m_PresentParams.BackBufferWidth = static_cast<UINT>(width);
    m_PresentParams.BackBufferHeight = static_cast<UINT>(height);
    if (m_pd3dDevice != nullptr) {
        HRESULT hr = ResetDeviceAndObjects();
        if (FAILED(hr))
            ShowDeviceError(hr == D3DERR_OUTOFVIDEOMEMORY ? D3DERR_OUTOFVIDEOMEMORY : kDeviceErrResetFailed,
                            kDeviceErrorFatal);
    }
    Pause(false);
    return S_OK;
}
