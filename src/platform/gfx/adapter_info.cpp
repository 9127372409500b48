/*
 * Builds the picture of the display adapter that the game is shown, and turns driver strings into
 * PCI ids. A query goes to the installed provider if there is one, otherwise to a single
 * machine-wide provider that probes once and hands out copies of its result. The probe runs in a
 * fixed order: the video subsystem, display modes, then GL strings from a throwaway context, and
 * last the PCI ids, which are looked up by the vendor those strings name. IdentifyAdapter works
 * purely from a filled AdapterInfo, so it gives the same answer for a substituted provider.
 */
#include "platform/gfx/adapter_info.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/gfx/gl/gl_driver_scope.h"
#include "platform/gfx/gl/gl_window.h"
#include "platform/window/video.h"

namespace platform::gfx {
namespace {

// Not owned: whoever installs a provider must keep it alive until it is replaced. Null stands for
// the machine's own provider.
std::atomic<CapabilityProvider*> g_provider{nullptr};

std::string Upper(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

uint32_t VendorIdOfText(std::string_view text) {
    const std::string t = Upper(text);
    if (t.find("NVIDIA") != std::string::npos || t.find("NOUVEAU") != std::string::npos) return 0x10DE;
    // ATI is matched by its full company name because the bare letters also occur inside
    // "CORPORATION", which would claim other vendors' strings before the Intel test is reached.
    if (t.find("ATI TECHNOLOGIES") != std::string::npos || t.find("AMD") != std::string::npos ||
        t.find("ADVANCED MICRO DEVICES") != std::string::npos || t.find("RADEON") != std::string::npos) {
        return 0x1002;
    }
    if (t.find("INTEL") != std::string::npos) return 0x8086;
    return 0;
}

// Any depth other than 15 or 16 becomes X8R8G8B8. That includes 24, which SDL reports for 32-bit
// pixels with an unused byte.
D3DFORMAT FormatOfBits(int bits) {
    if (bits == 16) return D3DFMT_R5G6B5;
    if (bits == 15) return D3DFMT_X1R5G5B5;
    return D3DFMT_X8R8G8B8;
}

D3DDISPLAYMODE ModeOf(const SDL_DisplayMode& m) {
    return D3DDISPLAYMODE{static_cast<UINT>(m.w), static_cast<UINT>(m.h),
                          static_cast<UINT>(std::max(0, m.refresh_rate)),
                          FormatOfBits(SDL_BITSPERPIXEL(m.format))};
}

// A hexadecimal id file of the system's device list ("0x10de\n").
uint32_t ReadId(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string text;
    // The extraction stops at the newline, and base 16 accepts the "0x" prefix, so "0x10de\n"
    // gives 0x10DE. A missing or empty file gives 0.
    if (!(in >> text)) return 0;
    return static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
}

// The first display adapter the system lists for `vendor_id`.
void FindPciIds(uint32_t vendor_id, AdapterInfo& info) {
    // ReadId also gives 0 for an entry without an id file, so searching for vendor 0 would match
    // such an entry.
    if (vendor_id == 0) return;
    std::error_code ec;
    std::filesystem::directory_iterator cards("/sys/class/drm", ec);
    if (ec) return;
    std::vector<std::filesystem::path> names;
    for (const auto& entry : cards) names.push_back(entry.path());
    // Directory order is unspecified; sorting makes the chosen card the same on each run. The
    // order is by text, so "card10" comes before "card2".
    std::sort(names.begin(), names.end());
    for (const auto& card : names) {
        if (ReadId(card / "device" / "vendor") != vendor_id) continue;
        info.pci_vendor_id = vendor_id;
        info.pci_device_id = ReadId(card / "device" / "device");
        return;
    }
}

// The driver's strings and limits from a context on a small hidden window, made and dropped here;
// whatever context was current stays current.
void ProbeGl(AdapterInfo& info) {
    SDL_Window* previous_window = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous_context = SDL_GL_GetCurrentContext();
    // SDL applies GL attributes when the window is created, so they have to be set before it.
    PrepareSdlGlAttributes();
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) return;
    gl::DriverScope driver;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context != nullptr) {
        SDL_GL_MakeCurrent(window, context);
        auto text = [](GLenum name) {
            const GLubyte* s = glGetString(name);
            // glGetString may return null, from which a std::string must not be built.
            return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
        };
        info.vendor = text(GL_VENDOR);
        info.renderer = text(GL_RENDERER);
        info.version = text(GL_VERSION);
        GLint size = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        info.max_texture_size = size;
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(window);
    if (previous_context != nullptr) SDL_GL_MakeCurrent(previous_window, previous_context);
}

class MachineProvider final : public CapabilityProvider {
public:
    bool Query(AdapterInfo& out) override {
        // The outcome is kept whether good or bad: after a failed probe, later queries return
        // false without trying again.
        std::call_once(once_, [this] { ok_ = Probe(info_); });
        if (ok_) out = info_;
        return ok_;
    }

private:
    static bool Probe(AdapterInfo& info) {
        // Only a failed video start fails the probe. Missing modes or a missing GL context just
        // leave the matching fields at their defaults.
        if (!platform::StartVideo()) return false;
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0)
            info.desktop = ModeOf(desktop);
        const int count = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode m{};
            if (SDL_GetDisplayMode(0, i, &m) == 0 && m.w > 0 && m.h > 0) info.modes.push_back(ModeOf(m));
        }
        ProbeGl(info);
        // Has to follow ProbeGl, which fills the two strings the vendor id is derived from.
        FindPciIds(VendorIdOf(info.vendor, info.renderer), info);
        return true;
    }

    std::once_flag once_;
    bool ok_ = false;
    AdapterInfo info_;
};

MachineProvider& Machine() {
    static MachineProvider machine;
    return machine;
}

}  // namespace

void SetCapabilityProvider(CapabilityProvider* provider) {
    g_provider = provider;
}

bool QueryAdapterInfo(AdapterInfo& info) {
    // Loaded once, so the null test and the call use the same pointer even if the provider is
    // swapped meanwhile.
    CapabilityProvider* provider = g_provider.load();
    return provider != nullptr ? provider->Query(info) : Machine().Query(info);
}

uint32_t VendorIdOf(std::string_view vendor, std::string_view renderer) {
    uint32_t id = VendorIdOfText(vendor);
    return id != 0 ? id : VendorIdOfText(renderer);
}

D3DADAPTER_IDENTIFIER9 IdentifyAdapter(const AdapterInfo& info) {
    D3DADAPTER_IDENTIFIER9 id{};
    // snprintf cuts a long driver string to the fixed array and still terminates it.
    std::snprintf(id.Driver, sizeof id.Driver, "%s", info.version.empty() ? "OpenGL" : info.version.c_str());
    std::snprintf(id.Description, sizeof id.Description, "%s",
                  info.renderer.empty() ? "OpenGL" : info.renderer.c_str());
    std::snprintf(id.DeviceName, sizeof id.DeviceName, "%s", "DISPLAY0");
    id.VendorId = VendorIdOf(info.vendor, info.renderer);
    // The device id is reported only beside its own vendor. With strings naming 0x10DE and a
    // listed card of 0x1002, DeviceId stays 0.
    if (id.VendorId != 0 && info.pci_vendor_id == id.VendorId) id.DeviceId = info.pci_device_id;
    return id;
}

}  // namespace platform::gfx
