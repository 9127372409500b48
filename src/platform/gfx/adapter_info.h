// What the machine's graphics offer, as the OpenGL backend describes its one adapter to the game:
// the display's modes (SDL), the GL driver's vendor, renderer and version strings and its limits,
// and the adapter's PCI ids where the system tells them. The strings map to the vendor id the game
// classifies adapters by. Tests install a provider of their own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/d3d9_types.h"

namespace platform::gfx {

struct AdapterInfo {
    std::string vendor;    // GL_VENDOR
    std::string renderer;  // GL_RENDERER
    std::string version;   // GL_VERSION
    // The PCI ids of the display adapter the system lists for the GL vendor (0 when unknown).
    uint32_t pci_vendor_id = 0;
    uint32_t pci_device_id = 0;
    int max_texture_size = 0;  // 0 when unknown
    D3DDISPLAYMODE desktop{};  // width 0 when unknown
    std::vector<D3DDISPLAYMODE> modes;
};

class CapabilityProvider {
public:
    virtual ~CapabilityProvider() = default;
    // False when nothing could be learned (no video); `info` then keeps what it had.
    virtual bool Query(AdapterInfo& info) = 0;
};

// Null restores the machine's own provider, which asks SDL and a short-lived GL context once per
// process (on the main thread).
void SetCapabilityProvider(CapabilityProvider* provider);
bool QueryAdapterInfo(AdapterInfo& info);

// PCI vendor id of a driver's vendor string, or of its renderer string when the vendor names none:
// NVIDIA (and nouveau) 0x10DE, ATI/AMD/Radeon 0x1002, Intel 0x8086; 0 for any other (software
// renderers among them).
uint32_t VendorIdOf(std::string_view vendor, std::string_view renderer);

// The identifier the Direct3D object reports: the renderer as the description, the version as the
// driver, the vendor id from the strings, the PCI device id when the system's vendor matches it.
D3DADAPTER_IDENTIFIER9 IdentifyAdapter(const AdapterInfo& info);

}  // namespace platform::gfx
