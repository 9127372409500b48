// The device framework on machines the recording Direct3D object describes: the settings it
// chooses, multisampling, the adapter's vendor class and tier, the reference-device fall-back and
// the error messages.
#include <gtest/gtest.h>

#include <string>

#include "base/options.h"
#include "platform/window/message_queue.h"
#include "render/d3d_device.h"
#include "support/fakes.h"
#include "support/gfx_devices.h"

namespace {

using platform::gfx::rec::DefaultMachine;
using platform::gfx::rec::MachineDescription;

// The framework as the render device sets it up: a depth buffer and mixed vertex processing.
struct Framework : D3DDevice {
    // The values are set in the constructor because Create reads them when it enumerates and picks
    // settings, so a test that wants another size must pass it here or assign the members before
    // Create runs.
    Framework(DWORD width = 800, DWORD height = 600) {
        m_dwWidth = width;
        m_dwHeight = height;
        m_dwBitsPerPixel = 32;
        m_Enumeration.m_bUsesDepthBuffer = true;
        m_Enumeration.m_bUsesMixedVP = true;
    }
};

// `boxes` is declared before `device`, so it is built first and destroyed last, and the message
// recorder exists for the whole life of the framework object.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Options and the fatal-error flag are global, so they are reset both before and after
        // each test. A flag left set by one test would keep the message boxes of the next from
        // showing.
        g_Options = GameOptions{};
        D3DDevice::ClearFatalErrorReported();
    }
    void TearDown() override {
        g_Options = GameOptions{};
        D3DDevice::ClearFatalErrorReported();
    }
    test_support::RecordingMessageBox boxes;
    Framework device;
};

TEST_F(FrameworkTest, CreateChoosesTheWindowedConfigurationOfTheDesktop) {
    test_support::RecordingGraphics graphics;
    // The count is read after the fixture has built its framework. A successful Create lowers it
    // by one, while a failing Create leaves it as it was, which
    // CreateFailsCleanlyWithoutAUsableDevice checks.
    const int pauses = D3DDevice::PauseCount();
    ASSERT_EQ(device.Create(nullptr), 1);
    EXPECT_EQ(D3DDevice::PauseCount(), pauses - 1);
    EXPECT_TRUE(device.m_Settings.bWindowed);
    const DeviceSettingsHalf& half = device.m_Settings.Windowed;
    EXPECT_EQ(half.pCombo->AdapterFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(half.pCombo->BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(half.DepthStencilFormat, D3DFMT_D16);
    EXPECT_EQ(half.VertexProcessing, MIXED_VP);
    EXPECT_EQ(half.PresentInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
    EXPECT_EQ(device.m_Settings.nWindowedWidth, 800);

    ASSERT_EQ(graphics.Direct3D()->Creations().size(), 1u);
    const auto& creation = graphics.Direct3D()->Creations()[0];
    // MIXED_VP in the settings must reach the device as the mixed vertex-processing flag, with the
    // multithreaded flag added to it.
    EXPECT_EQ(creation.behaviour_flags, D3DCREATE_MIXED_VERTEXPROCESSING | D3DCREATE_MULTITHREADED);
    EXPECT_EQ(creation.params.BackBufferWidth, 800u);
    EXPECT_EQ(creation.params.BackBufferHeight, 600u);
    EXPECT_TRUE(creation.params.Windowed);
    EXPECT_TRUE(creation.params.EnableAutoDepthStencil);
    EXPECT_EQ(creation.params.SwapEffect, D3DSWAPEFFECT_DISCARD);
    EXPECT_EQ(device.m_BackBufferDesc.Width, 800u);
    EXPECT_STREQ(device.m_szAdapterDescription, "RECORDING ADAPTER");
    // Another vendor: class and tier stay unknown.
    EXPECT_EQ(device.m_nGpuVendor, -1);
    EXPECT_EQ(device.m_nGpuTier, -1);
    // What a current Windows reports, not this machine's kernel: the same on every machine.
    EXPECT_EQ(device.m_dwOsMajorVersion, 6u);
    // `graphics` is a local and goes away at the end of the test body, before the fixture's
    // `device`, so everything obtained from it has to be released here. ReleaseDeviceAndObjects
    // leaves the Direct3D interface alone, which makes the second call the test's own duty.
    device.ReleaseDeviceAndObjects();
    device.m_pD3D->Release();
}

TEST_F(FrameworkTest, MultisamplingFollowsAntialiasAndBlur) {
    struct Case {
        int antialias;
        int blur;
        int samples;
        DWORD flags;
    };
    // Direct3D 9 refuses a lockable back buffer together with multisampling, so the rows that get
    // samples expect this flag to be gone.
    const DWORD kLockable = D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL | D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    // An antialias value of n asks for up to n + 1 samples: 1 gives 2, 2 asks for 3 and settles
    // for 2, 3 gives 4, and 100000 stops at the 4 this adapter offers. A blur of 0 or -1 turns
    // sampling off, but the two differ in flags: 0 keeps the lockable pair, -1 expects no flags at
    // all.
    const Case cases[] = {
        {0, 1, 0, kLockable}, {1, 0, 0, kLockable}, {1, 1, 2, 0},
        {2, 1, 2, 0},         {3, 1, 4, 0},  // 3 samples are refused: the last count that passes wins
        {3, -1, 0, 0},        {100000, 1, 4, 0},
    };
    MachineDescription machine = DefaultMachine();
    machine.adapters[0].multisample_types = {D3DMULTISAMPLE_NONE, D3DMULTISAMPLE_2_SAMPLES,
                                             D3DMULTISAMPLE_4_SAMPLES};
    // Quality values count from zero, so three levels make 2 the highest valid one. That is the 2
    // expected below whenever samples are in use.
    machine.adapters[0].multisample_quality_levels = 3;
    test_support::RecordingGraphics graphics(machine);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.antialias << " " << c.blur);
        // The options must be set before Create, which reads them while it chooses the sample
        // count.
        g_Options.Antialias = c.antialias;
        g_Options.BlurEffect = c.blur;
        Framework framework(640, 480);
        ASSERT_EQ(framework.Create(nullptr), 1);
        EXPECT_EQ(framework.m_nMultiSampleType, c.samples);
        // One recorder serves all the cases and keeps a list of creations, so the entry of the
        // current case is the last one.
        const auto& params = graphics.Direct3D()->Creations().back().params;
        EXPECT_EQ(params.MultiSampleType, c.samples);
        EXPECT_EQ(params.MultiSampleQuality, c.samples ? 2u : 0u);
        EXPECT_EQ(params.Flags, c.flags);
        // Each pass gives back its device and interface before the next framework is created on
        // the same recorder.
        framework.ReleaseDeviceAndObjects();
        framework.m_pD3D->Release();
    }
}

// ClassifyAdapter takes all it needs as arguments, so this table runs without the fixture, a
// device or a described machine.
TEST(AdapterClass, VendorAndTierTable) {
    struct Case {
        DWORD vendor_id, device_id;
        const char* description;
        bool four_samples;
        int vendor, tier;
    };
    // Several rows differ in a single input to show what decides. FIREGL V3100 is tier 1 with four
    // samples and tier 3 without. QUADRO with device id 0 is tier 0 or 4 in the same way, yet
    // NVIDIA QUADRO with id 0 and four samples is tier 4, so the text in front of the word counts
    // too. With id 0x042C that same name gives tier 2.
    const Case cases[] = {
        {0x1002, 0, "RADEON X800 SERIES", false, 2, 1},
        {0x1002, 0, "ATI RADEON HD 4870", false, 2, 1},
        {0x1002, 0, "RADEON 9200", true, 2, 3},
        {0x1002, 0, "FIREGL V3100", true, 2, 1},
        {0x1002, 0, "FIREGL V3100", false, 2, 3},
        {0x10DE, 0x0400, "NVIDIA GEFORCE 8600 GTS", false, 1, 2},
        {0x10DE, 0x0171, "NVIDIA GEFORCE4 MX 440", true, 0, 2},  // "GE" of GEFORCE matches
        {0x10DE, 0x0193, "NVIDIA GEFORCE 8800 GTX", false, 1, 0},
        {0x10DE, 0x0322, "NVIDIA GEFORCE FX 5200", false, 1, 0},
        {0x10DE, 0x0000, "NVIDIA QUADRO", true, 1, 4},
        {0x10DE, 0x042C, "NVIDIA QUADRO", true, 1, 2},
        {0x10DE, 0x0000, "QUADRO", true, 1, 0},
        {0x10DE, 0x0000, "QUADRO", false, 1, 4},
        {0x8086, 0x2A42, "INTEL GMA", true, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << c.vendor_id << " " << c.device_id << " " << c.description);
        // The last argument is the class to start from. The Intel row matches no vendor rule and
        // gets it back unchanged as -1, -1.
        GpuClass gpu =
            ClassifyAdapter(c.vendor_id, c.device_id, c.description, c.four_samples, GpuClass{-1, -1});
        EXPECT_EQ(gpu.vendor, c.vendor);
        EXPECT_EQ(gpu.tier, c.tier);
    }
}

// Here the inputs of the classification come from the device framework itself: the ids and the
// name from the adapter identifier, the four-sample answer from the multisample types the machine
// accepts.
TEST_F(FrameworkTest, TheAdapterIsClassifiedFromItsIdentifierAndTheFourSampleChecks) {
    struct Case {
        const char* description;
        std::vector<D3DMULTISAMPLE_TYPE> samples;
        int vendor, tier;
        const char* upper;
    };
    // The first row names an 8800 GTX but carries device id 0x0400, and the tier is 2. The table
    // above gives the same name tier 0 with id 0x0193, so the id decides here. The two Quadro rows
    // differ only in the four-sample type. The last column shows that the stored description is in
    // upper case.
    const Case cases[] = {
        {"nVidia GeForce 8800 GTX", {D3DMULTISAMPLE_NONE}, 1, 2, "NVIDIA GEFORCE 8800 GTX"},
        {"Quadro", {D3DMULTISAMPLE_NONE, D3DMULTISAMPLE_4_SAMPLES}, 1, 0, "QUADRO"},
        {"Quadro", {D3DMULTISAMPLE_NONE}, 1, 4, "QUADRO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        MachineDescription machine = DefaultMachine();
        machine.adapters[0].identifier.VendorId = 0x10DE;
        machine.adapters[0].identifier.DeviceId = 0x0400;
        // 512 is the size of the Description array in the Direct3D 9 adapter identifier, and
        // snprintf ends the text within it.
        std::snprintf(machine.adapters[0].identifier.Description, 512, "%s", c.description);
        machine.adapters[0].multisample_types = c.samples;
        test_support::RecordingGraphics graphics(machine);
        Framework framework(640, 480);
        ASSERT_EQ(framework.Create(nullptr), 1);
        EXPECT_EQ(framework.m_nGpuVendor, c.vendor);
        EXPECT_EQ(framework.m_nGpuTier, c.tier);
        EXPECT_STREQ(framework.m_szAdapterDescription, c.upper);
        framework.ReleaseDeviceAndObjects();
        framework.m_pD3D->Release();
    }
}

TEST_F(FrameworkTest, TheFullScreenModeStartsFromTheConfiguredSizeAndTheDesktopDepth) {
    MachineDescription machine = DefaultMachine();
    // The desktop runs at 60 Hz while the list also has 75 Hz for the same size, and lists it
    // first. Taking either the first or the highest rate would therefore give the wrong answer for
    // 1024x768.
    machine.adapters[0].desktop = {1024, 768, 60, D3DFMT_X8R8G8B8};
    machine.adapters[0].modes = {{1024, 768, 75, D3DFMT_X8R8G8B8},
                                 {1024, 768, 60, D3DFMT_X8R8G8B8},
                                 {800, 600, 85, D3DFMT_X8R8G8B8},
                                 {800, 600, 70, D3DFMT_X8R8G8B8}};
    test_support::RecordingGraphics graphics(machine);
    struct Case {
        UINT width, height;
        DWORD bits;
        D3DDISPLAYMODE chosen;
    };
    // A size that is not in the list keeps the configured width and height with a refresh rate of
    // 0, and its format follows the bit depth: 32 gives X8R8G8B8, 16 gives R5G6B5.
    const Case cases[] = {
        {1111, 777, 32, {1111, 777, 0, D3DFMT_X8R8G8B8}},  // no such mode: the starting values
        {1111, 777, 16, {1111, 777, 0, D3DFMT_R5G6B5}},
        {1024, 768, 32, {1024, 768, 60, D3DFMT_X8R8G8B8}},  // the desktop's refresh rate
        {800, 600, 32, {800, 600, 85, D3DFMT_X8R8G8B8}},    // else the highest
    };
    // The steps before the choice are done by hand instead of through Create, so no device is
    // made. The enumeration needs its interface, its confirm callback and the depth-buffer wish
    // before Enumerate runs, and PickFullScreenSettings then works from the result.
    device.m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    device.m_Enumeration.SetDirect3D(device.m_pD3D);
    device.m_Enumeration.m_pfnConfirm = AcceptDeviceRule;
    device.m_Enumeration.m_bUsesDepthBuffer = true;
    ASSERT_EQ(device.m_Enumeration.Enumerate(), S_OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bits);
        // The enumeration is done once and only the wishes change between cases, so each call has
        // to replace the display mode left by the case before.
        device.m_dwWidth = c.width;
        device.m_dwHeight = c.height;
        device.m_dwBitsPerPixel = c.bits;
        ASSERT_TRUE(device.PickFullScreenSettings(false, false));
        const D3DDISPLAYMODE& mode = device.m_Settings.FullScreen.DisplayMode;
        EXPECT_EQ(mode.Width, c.chosen.Width);
        EXPECT_EQ(mode.Height, c.chosen.Height);
        EXPECT_EQ(mode.RefreshRate, c.chosen.RefreshRate);
        EXPECT_EQ(mode.Format, c.chosen.Format);
        EXPECT_EQ(device.m_Settings.FullScreen.PresentInterval, D3DPRESENT_INTERVAL_DEFAULT);
        EXPECT_FALSE(device.m_Settings.bWindowed);
    }
    // No device was created, so the interface is the only thing to release.
    device.m_pD3D->Release();
}

TEST_F(FrameworkTest, AFailedHardwareCreationFallsBackToTheReferenceDeviceWithOneWarning) {
    MachineDescription machine = DefaultMachine();
    // The hardware type is still listed, so enumeration accepts it and the failure comes only at
    // creation. With the reference type also listed there is something to fall back to.
    machine.adapters[0].device_types = {D3DDEVTYPE_HAL, D3DDEVTYPE_REF};
    machine.adapters[0].failing_device_types = {D3DDEVTYPE_HAL};
    test_support::RecordingGraphics graphics(machine);
    ASSERT_EQ(device.Create(nullptr), 1);
    // Both attempts are recorded, the failed one included, so the list shows the order: hardware
    // first, then the reference device.
    const auto& creations = graphics.Direct3D()->Creations();
    ASSERT_EQ(creations.size(), 2u);
    EXPECT_EQ(creations[0].type, D3DDEVTYPE_HAL);
    EXPECT_EQ(creations[1].type, D3DDEVTYPE_REF);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("Switching to the reference rasterizer,\na software device"),
              std::string::npos);
    EXPECT_EQ(boxes.shown[0].caption, "Error");
    device.ReleaseDeviceAndObjects();
    device.m_pD3D->Release();
}

// The same framework object goes through two failing Create calls, so the first failure must leave
// it fit for another try.
TEST_F(FrameworkTest, CreateFailsCleanlyWithoutAUsableDevice) {
    const int pauses = D3DDevice::PauseCount();
    {
        MachineDescription machine = DefaultMachine();
        // Unlike in the fall-back test, the reference type is not added to the machine's device
        // types, so the failed hardware creation ends Create.
        machine.adapters[0].failing_device_types = {D3DDEVTYPE_HAL};
        test_support::RecordingGraphics graphics(machine);
        EXPECT_EQ(device.Create(nullptr), 0);
        // A failed Create gives up the interface itself, so the test has nothing to release,
        // unlike after a success.
        EXPECT_EQ(device.m_pD3D, nullptr);
    }
    {
        MachineDescription machine = DefaultMachine();
        // With no device types at all, there is no combination to choose from and no creation to
        // attempt.
        machine.adapters[0].device_types.clear();
        test_support::RecordingGraphics graphics(machine);
        EXPECT_EQ(device.Create(nullptr), 0);
        EXPECT_EQ(device.m_pD3D, nullptr);
    }
    EXPECT_EQ(D3DDevice::PauseCount(), pauses) << "still paused";
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FrameworkTest, AReducedReferenceDeviceIsAWarning) {
    MachineDescription machine = DefaultMachine();
    // This capability bit marks a reference device that draws nothing. Create still succeeds,
    // since the device works otherwise, and only a warning tells the user why the window stays
    // empty.
    machine.adapters[0].caps.PrimitiveMiscCaps |= D3DPMISCCAPS_NULLREFERENCE;
    test_support::RecordingGraphics graphics(machine);
    ASSERT_EQ(device.Create(nullptr), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // rfind with start position 0 can match only at the very beginning, so this checks that the
    // text starts with the warning, whatever follows it.
    EXPECT_EQ(boxes.shown[0].text.rfind("Warning: Nothing will be rendered.\n", 0), 0u);
    device.ReleaseDeviceAndObjects();
    device.m_pD3D->Release();
}

// The counter is a global because a window procedure is a plain function and cannot capture a
// local of the test.
int g_closes = 0;
LRESULT CountCloses(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_CLOSE is swallowed because the default handling would destroy the window, and the test
    // needs it alive to count the second close. Other messages keep their default handling.
    if (message != WM_CLOSE) return platform::DefWindowProc(hwnd, message, wParam, lParam);
    ++g_closes;
    return 0;
}

TEST_F(FrameworkTest, ErrorMessagesByKind) {
    platform::ResetMessageQueue();
    device.m_hDeviceWindow = platform::CreateMessageWindow(&CountCloses);
    g_closes = 0;

    EXPECT_EQ(device.ShowDeviceError(kDeviceErrResetFailed, kDeviceErrorWarning), kDeviceErrResetFailed);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The box has no owner even though the framework has a device window at this point.
    EXPECT_EQ(boxes.shown[0].owner, nullptr);
    EXPECT_EQ(boxes.shown[0].text, "Could not reset the Direct3D device.");
    EXPECT_EQ(boxes.shown[0].caption, "Error");
    EXPECT_EQ(boxes.shown[0].type, MB_ICONWARNING | MB_OK);

    // The text for the error code comes first, then a blank line, then the note about the
    // reference device that this kind of message adds.
    device.ShowDeviceError(E_OUTOFMEMORY, kDeviceErrorUsingReference);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(
        boxes.shown[1].text,
        "Not enough memory.\n\nSwitching to the reference rasterizer,\na software device that implements the "
        "entire\nDirect3D feature set, but runs very slowly.");

    // A code without a text of its own falls back to the generic message.
    device.ShowDeviceError(static_cast<HRESULT>(0x80001234u), kDeviceErrorWarning);
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[2].text,
              "Generic application error. Enable\ndebug output for detailed information.");

    // Remaining references are only reported when the application must close.
    device.ShowDeviceError(kDeviceErrReferencesLeft, kDeviceErrorWarning);
    EXPECT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(g_closes, 0);

    // A fatal error closes the window without a box, once: later errors show nothing.
    EXPECT_EQ(device.ShowDeviceError(kDeviceErrResetFailed, kDeviceErrorFatal), kDeviceErrResetFailed);
    // The count is read straight after the call, with no message loop between, so the close must
    // have been delivered before ShowDeviceError returned.
    EXPECT_EQ(g_closes, 1);
    // The result code is still handed back while boxes are suppressed, so callers can return it as
    // usual.
    EXPECT_EQ(device.ShowDeviceError(kDeviceErrMediaMissing, kDeviceErrorWarning), kDeviceErrMediaMissing);
    EXPECT_EQ(device.ShowDeviceError(D3DERR_DRIVERINTERNALERROR, kDeviceErrorWarning),
              D3DERR_DRIVERINTERNALERROR);
    EXPECT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(g_closes, 1);

    // The driver's internal error closes whatever the kind.
    D3DDevice::ClearFatalErrorReported();
    // The same code and kind did nothing a moment ago. Once the flag is cleared it closes the
    // window, which brings the count from 1 to 2.
    device.ShowDeviceError(D3DERR_DRIVERINTERNALERROR, kDeviceErrorWarning);
    EXPECT_EQ(g_closes, 2);
    EXPECT_EQ(boxes.shown.size(), 3u);
    platform::ResetMessageQueue();
}

}  // namespace
