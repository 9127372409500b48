// The capability provider of the OpenGL backend: driver strings to vendor ids, and what the
// Direct3D object reports from a provider's answer.
#include <gtest/gtest.h>

#include "platform/gfx/adapter_info.h"
#include "platform/gfx/d3d9.h"

namespace {

using platform::gfx::AdapterInfo;

TEST(GfxAdapterInfo, DriverStringsMapToVendorIds) {
    struct Case {
        const char* vendor;
        const char* renderer;
        uint32_t id;
    };
    // Neither string is enough alone. X.Org names no card maker, so that row depends on the
    // renderer text, while NV106 says little without its vendor nouveau. Software and virtual
    // renderers, like empty strings, map to 0.
    const Case cases[] = {
        {"NVIDIA Corporation", "NVIDIA GeForce GTX 760/PCIe/SSE2", 0x10DE},
        {"nouveau", "NV106", 0x10DE},
        {"ATI Technologies Inc.", "ATI Radeon HD 5700 Series", 0x1002},
        {"AMD", "AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49)", 0x1002},
        {"X.Org", "AMD Radeon RX 6600 (navi23)", 0x1002},
        {"Intel", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 0x8086},
        {"Intel Open Source Technology Center", "Mesa DRI Intel(R) HD Graphics", 0x8086},
        {"Mesa", "llvmpipe (LLVM 15.0.6, 256 bits)", 0},
        {"VMware, Inc.", "SVGA3D; build: RELEASE", 0},
        {"", "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::gfx::VendorIdOf(c.vendor, c.renderer), c.id) << c.vendor << " / " << c.renderer;
}

TEST(GfxAdapterInfo, TheIdentifierTakesTheDeviceIdOnlyFromTheMatchingVendor) {
    AdapterInfo info;
    info.vendor = "NVIDIA Corporation";
    info.renderer = "NVIDIA GeForce 8800 GTX/PCIe/SSE2";
    info.version = "3.3.0 NVIDIA 340.108";
    info.pci_vendor_id = 0x10DE;
    info.pci_device_id = 0x0193;
    D3DADAPTER_IDENTIFIER9 id = platform::gfx::IdentifyAdapter(info);
    EXPECT_EQ(id.VendorId, 0x10DEu);
    EXPECT_EQ(id.DeviceId, 0x0193u);
    // The description is taken from the renderer string and the driver field from the version
    // string.
    EXPECT_STREQ(id.Description, "NVIDIA GeForce 8800 GTX/PCIe/SSE2");
    EXPECT_STREQ(id.Driver, "3.3.0 NVIDIA 340.108");
    // A software renderer on a machine whose card is listed keeps no ids of that card.
    info.vendor = "Mesa";
    // The PCI ids in info still hold the values set above, so zeros in the result show that they
    // were dropped because the strings name no matching vendor.
    info.renderer = "llvmpipe (LLVM 15.0.6, 256 bits)";
    id = platform::gfx::IdentifyAdapter(info);
    EXPECT_EQ(id.VendorId, 0u);
    EXPECT_EQ(id.DeviceId, 0u);
}

// Hands out a prepared answer, so the test controls every value the Direct3D object reports.
class FakeProvider : public platform::gfx::CapabilityProvider {
public:
    bool Query(AdapterInfo& info) override {
        info = answer;
        return true;
    }
    AdapterInfo answer;
};

TEST(GfxAdapterInfo, TheOpenGlDirect3DDescribesTheProvidersAdapter) {
    FakeProvider provider;
    provider.answer.vendor = "ATI Technologies Inc.";
    provider.answer.renderer = "ATI Radeon X1950 Pro";
    provider.answer.max_texture_size = 4096;
    provider.answer.desktop = D3DDISPLAYMODE{1280, 1024, 75, D3DFMT_X8R8G8B8};
    provider.answer.modes = {
        {800, 600, 60, D3DFMT_X8R8G8B8}, {1280, 1024, 75, D3DFMT_X8R8G8B8}, {640, 480, 60, D3DFMT_R5G6B5}};
    platform::gfx::SetCapabilityProvider(&provider);
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    // The provider is reset before the first assertion, because a failed ASSERT returns at once
    // and would leave the global setting pointing at a destroyed local. The checks below still
    // expect the fake's values, so the object has to keep what it received at creation.
    platform::gfx::SetCapabilityProvider(nullptr);
    ASSERT_NE(d3d, nullptr);
    D3DADAPTER_IDENTIFIER9 id{};
    ASSERT_EQ(d3d->GetAdapterIdentifier(0, 0, &id), D3D_OK);
    // The test sets no PCI ids, so this id follows from the vendor string.
    EXPECT_EQ(id.VendorId, 0x1002u);
    EXPECT_STREQ(id.Description, "ATI Radeon X1950 Pro");
    D3DDISPLAYMODE desktop{};
    ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &desktop), D3D_OK);
    EXPECT_EQ(desktop.Width, 1280u);
    EXPECT_EQ(desktop.RefreshRate, 75u);
    // Modes are counted per format: two of the three listed are X8R8G8B8 and one is R5G6B5.
    EXPECT_EQ(d3d->GetAdapterModeCount(0, D3DFMT_X8R8G8B8), 2u);
    EXPECT_EQ(d3d->GetAdapterModeCount(0, D3DFMT_R5G6B5), 1u);
    D3DCAPS9 caps{};
    ASSERT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    // The single texture limit of the provider fills both the width and the height.
    EXPECT_EQ(caps.MaxTextureWidth, 4096u);
    EXPECT_EQ(caps.MaxTextureHeight, 4096u);
    d3d->Release();
}

// Runs with no fake provider set. The strings and sizes differ between machines, so the checks ask
// just for non-empty names and positive sizes.
TEST(GfxAdapterInfo, TheMachineAnswersWithTheDriversStrings) {
    AdapterInfo info;
    ASSERT_TRUE(platform::gfx::QueryAdapterInfo(info));
    EXPECT_FALSE(info.vendor.empty());
    EXPECT_FALSE(info.renderer.empty());
    EXPECT_GT(info.max_texture_size, 0);
    EXPECT_GT(info.desktop.Width, 0u);
}

}  // namespace
