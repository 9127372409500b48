/*
 * Builds a tree of what Direct3D offers: adapters with their sorted display modes, the devices of
 * each adapter, and the format combinations each device supports. Enumerate walks the adapters,
 * EnumerateDevices the device types and EnumerateCombos the formats, where the Build steps fill in
 * one combination at a time. An adapter, device or combination with nothing usable in it is
 * dropped, so a caller finds no empty branches. The minimum sizes, bit depths and other member
 * settings filter the walk and therefore have to be set before Enumerate runs. The free functions
 * supply bit counts for those filters and printable names for the constants.
 */
#include "render/adapter_enum.h"

#include <algorithm>

namespace {

// The order of these tables is the order in which candidates are tried, and so the order of the
// resulting lists, except for display modes, which are sorted afterwards.
constexpr D3DFORMAT kAllowedAdapterFormats[] = {D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5,
                                                D3DFMT_A2R10G10B10};
constexpr D3DFORMAT kBackBufferFormats[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A2R10G10B10,
                                            D3DFMT_R5G6B5,   D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5};
constexpr D3DFORMAT kDepthStencilFormats[] = {D3DFMT_D16,   D3DFMT_D15S1,   D3DFMT_D24X8,
                                              D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D32};
constexpr D3DDEVTYPE kDeviceTypes[] = {D3DDEVTYPE_HAL, D3DDEVTYPE_SW, D3DDEVTYPE_REF};
constexpr UINT kPresentIntervals[] = {D3DPRESENT_INTERVAL_IMMEDIATE, D3DPRESENT_INTERVAL_DEFAULT,
                                      D3DPRESENT_INTERVAL_ONE,       D3DPRESENT_INTERVAL_TWO,
                                      D3DPRESENT_INTERVAL_THREE,     D3DPRESENT_INTERVAL_FOUR};

// A strict ordering, as std::sort requires. Within one format, 800x600 at 60 Hz comes before
// 800x600 at 75 Hz, and both come before 1024x768.
bool ModeLess(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
    if (a.Width != b.Width) return a.Width < b.Width;
    if (a.Height != b.Height) return a.Height < b.Height;
    if (a.Format != b.Format) return a.Format < b.Format;
    return a.RefreshRate < b.RefreshRate;
}

}  // namespace

// The pure type sets two flags because a pure device also needs hardware vertex processing. Values
// outside the enumeration fall back to software.
DWORD BehaviourFlagsOf(VertexProcessingType type) {
    switch (type) {
        case SOFTWARE_VP:
            return D3DCREATE_SOFTWARE_VERTEXPROCESSING;
        case MIXED_VP:
            return D3DCREATE_MIXED_VERTEXPROCESSING;
        case HARDWARE_VP:
            return D3DCREATE_HARDWARE_VERTEXPROCESSING;
        case PURE_HARDWARE_VP:
            return D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE;
    }
    return D3DCREATE_SOFTWARE_VERTEXPROCESSING;
}

// Refuses hardware and pure processing outright, and mixed processing where the caps report fewer
// than two blend matrices. Software processing passes on every device, and the two formats play no
// part.
bool AcceptDeviceFlagsRule(const D3DCAPS9& caps, DWORD behaviour_flags, D3DFORMAT, D3DFORMAT) {
    if (behaviour_flags & (D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE)) return false;
    if ((behaviour_flags & D3DCREATE_MIXED_VERTEXPROCESSING) && caps.MaxVertexBlendMatrices < 2) return false;
    return true;
}

// Takes the same arguments that BuildVertexProcessingTypes hands to m_pfnConfirm, and converts the
// type to flags so that both forms share one rule.
bool AcceptDeviceRule(const D3DCAPS9& caps, VertexProcessingType type, D3DFORMAT adapter_format,
                      D3DFORMAT back_buffer_format) {
    return AcceptDeviceFlagsRule(caps, BehaviourFlagsOf(type), adapter_format, back_buffer_format);
}

DeviceEnumeration::DeviceEnumeration() {
    // Enumerate clears this list and refills it from the same table, so the table decides which
    // formats are scanned.
    for (D3DFORMAT format : kAllowedAdapterFormats) m_AllowedAdapterFormats.Add(format);
}

// Needs m_pD3D; without it the call fails before touching earlier results. Otherwise those are
// discarded first, and a failure part way leaves the adapters added up to then.
HRESULT DeviceEnumeration::Enumerate() {
    if (m_pD3D == nullptr) return E_FAIL;
    m_Adapters.Clear();
    m_AllowedAdapterFormats.Clear();
    for (D3DFORMAT format : kAllowedAdapterFormats) {
        if (FAILED(m_AllowedAdapterFormats.Add(format))) return E_OUTOFMEMORY;
    }

    const UINT adapter_count = m_pD3D->GetAdapterCount();
    for (UINT ordinal = 0; ordinal < adapter_count; ++ordinal) {
        // The nothrow form yields null instead of an exception, which lets a failed allocation be
        // reported as an HRESULT like the other errors.
        auto adapter = std::unique_ptr<AdapterEntry>(new (std::nothrow) AdapterEntry);
        if (!adapter) return E_OUTOFMEMORY;
        adapter->AdapterOrdinal = ordinal;
        m_pD3D->GetAdapterIdentifier(ordinal, 0, &adapter->Identifier);

        // Holds each format once, and only if at least one of its modes passes the limits below.
        // Device enumeration works from this list, not from the full table.
        PtrArray<D3DFORMAT> adapter_formats;
        for (D3DFORMAT allowed : m_AllowedAdapterFormats) {
            const UINT mode_count = m_pD3D->GetAdapterModeCount(ordinal, allowed);
            for (UINT index = 0; index < mode_count; ++index) {
                D3DDISPLAYMODE mode{};
                if (FAILED(m_pD3D->EnumAdapterModes(ordinal, allowed, index, &mode))) continue;
                // The colour limit counts the bits of a single channel, not of the whole pixel: a
                // minimum of 8 drops X1R5G5B5, which counts as 5.
                if (mode.Width < m_nMinFullScreenWidth || mode.Height < m_nMinFullScreenHeight ||
                    ColorChannelBits(mode.Format) < m_nMinColorBits) {
                    continue;
                }
                if (FAILED(adapter->DisplayModes.Add(mode))) return E_OUTOFMEMORY;
                if (!adapter_formats.Contains(mode.Format) && FAILED(adapter_formats.Add(mode.Format)))
                    return E_OUTOFMEMORY;
            }
        }
        // Modes were gathered format by format, so sizes are interleaved until this sort. It works
        // in place on the adapter's own array.
        auto& modes = adapter->DisplayModes.Items();
        std::sort(modes.begin(), modes.end(), ModeLess);

        HRESULT hr = EnumerateDevices(*adapter, adapter_formats);
        if (FAILED(hr)) return hr;
        // An adapter without a usable device is freed at the end of this pass, together with its
        // modes.
        if (adapter->Devices.Count() > 0) {
            if (FAILED(m_Adapters.Add(std::move(adapter)))) return E_OUTOFMEMORY;
        }
    }
    return S_OK;
}

// A device type whose caps cannot be read, or that has no usable combination, is skipped without
// error. Only running out of memory ends the walk.
HRESULT DeviceEnumeration::EnumerateDevices(AdapterEntry& adapter,
                                            const PtrArray<D3DFORMAT>& adapter_formats) {
    for (D3DDEVTYPE type : kDeviceTypes) {
        auto device = std::unique_ptr<DeviceEntry>(new (std::nothrow) DeviceEntry);
        if (!device) return E_OUTOFMEMORY;
        device->AdapterOrdinal = adapter.AdapterOrdinal;
        device->DeviceType = type;
        if (FAILED(m_pD3D->GetDeviceCaps(adapter.AdapterOrdinal, type, &device->Caps))) continue;
        HRESULT hr = EnumerateCombos(*device, adapter_formats);
        if (FAILED(hr)) return hr;
        if (device->Combos.Count() == 0) continue;
        if (FAILED(adapter.Devices.Add(std::move(device)))) return E_OUTOFMEMORY;
    }
    return S_OK;
}

// Tries each adapter format with six back buffer formats, full screen and windowed, which gives at
// most 12 combinations per adapter format. A rejected one is freed by its unique_ptr on continue.
HRESULT DeviceEnumeration::EnumerateCombos(DeviceEntry& device, const PtrArray<D3DFORMAT>& adapter_formats) {
    for (D3DFORMAT adapter_format : adapter_formats) {
        for (D3DFORMAT back_buffer_format : kBackBufferFormats) {
            // A minimum of 1 alpha bit leaves A8R8G8B8, A2R10G10B10 and A1R5G5B5; a minimum of 0
            // keeps all six.
            if (AlphaChannelBits(back_buffer_format) < m_nMinAlphaBits) continue;
            for (bool windowed : {false, true}) {
                if (!windowed && m_bRequiresWindowed) continue;
                if (windowed && m_bRequiresFullScreen) continue;
                if (FAILED(m_pD3D->CheckDeviceType(device.AdapterOrdinal, device.DeviceType, adapter_format,
                                                   back_buffer_format, windowed))) {
                    continue;
                }
                auto combo = std::unique_ptr<DeviceFormatCombo>(new (std::nothrow) DeviceFormatCombo);
                if (!combo) return E_OUTOFMEMORY;
                combo->AdapterOrdinal = device.AdapterOrdinal;
                combo->DeviceType = device.DeviceType;
                combo->AdapterFormat = adapter_format;
                combo->BackBufferFormat = back_buffer_format;
                combo->Windowed = windowed;
                // When no depth buffer is used, the depth list stays empty and BuildConflicts then
                // has nothing to pair.
                if (m_bUsesDepthBuffer) {
                    BuildDepthStencilFormats(*combo);
                    if (combo->DepthStencilFormats.Count() == 0) continue;
                }
                BuildMultisampleTypes(*combo);
                if (combo->MultisampleTypes.Count() == 0) continue;
                // Must follow the two steps above, because it crosses the depth formats with the
                // multisample types they collected.
                BuildConflicts(*combo);
                BuildVertexProcessingTypes(device, *combo);
                if (combo->VertexProcessingTypes.Count() == 0) continue;
                // Needs no check for an empty list, since the default interval is offered to every
                // combination.
                BuildPresentIntervals(device, *combo);
                if (FAILED(device.Combos.Add(std::move(combo)))) return E_OUTOFMEMORY;
            }
        }
    }
    return S_OK;
}

// A format has to pass two tests: it can serve as a depth surface under the adapter format, and it
// can be paired with this back buffer format.
void DeviceEnumeration::BuildDepthStencilFormats(DeviceFormatCombo& combo) {
    for (D3DFORMAT format : kDepthStencilFormats) {
        // With minimums of 16 depth and 8 stencil bits only D24S8 remains: D32 has no stencil, and
        // D24X4S4 has just 4 bits of it.
        if (DepthBits(format) < m_nMinDepthBits || StencilBits(format) < m_nMinStencilBits) continue;
        if (SUCCEEDED(m_pD3D->CheckDeviceFormat(combo.AdapterOrdinal, combo.DeviceType, combo.AdapterFormat,
                                                D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, format)) &&
            SUCCEEDED(m_pD3D->CheckDepthStencilMatch(combo.AdapterOrdinal, combo.DeviceType,
                                                     combo.AdapterFormat, combo.BackBufferFormat, format))) {
            combo.DepthStencilFormats.Add(format);
        }
    }
}

// Fills two parallel lists: the entry at an index in MultisampleQualities belongs to the type at
// the same index in MultisampleTypes, so both must be changed together. The stored number is a
// count of levels, so usable quality values run from 0 to one less.
void DeviceEnumeration::BuildMultisampleTypes(DeviceFormatCombo& combo) {
    for (UINT type = D3DMULTISAMPLE_NONE; type <= D3DMULTISAMPLE_16_SAMPLES; ++type) {
        DWORD quality_levels = 0;
        if (SUCCEEDED(m_pD3D->CheckDeviceMultiSampleType(
                combo.AdapterOrdinal, combo.DeviceType, combo.BackBufferFormat, combo.Windowed,
                static_cast<D3DMULTISAMPLE_TYPE>(type), &quality_levels))) {
            combo.MultisampleTypes.Add(static_cast<D3DMULTISAMPLE_TYPE>(type));
            combo.MultisampleQualities.Add(quality_levels);
        }
    }
}

// The earlier steps accepted depth formats and multisample types separately. This records the
// pairs that fail together, so a caller choosing both has to look the pair up here. The quality
// count is not needed, hence the null pointer.
void DeviceEnumeration::BuildConflicts(DeviceFormatCombo& combo) {
    for (D3DFORMAT format : combo.DepthStencilFormats) {
        for (D3DMULTISAMPLE_TYPE type : combo.MultisampleTypes) {
            if (FAILED(m_pD3D->CheckDeviceMultiSampleType(combo.AdapterOrdinal, combo.DeviceType, format,
                                                          combo.Windowed, type, nullptr))) {
                combo.Conflicts.Add(DepthMultisampleConflict{format, type});
            }
        }
    }
}

// Offers the types from pure hardware down to software, so the first entry is the most
// hardware-bound one accepted. Without a confirm callback each offered type is taken. If the
// callback refuses them all, the list stays empty and EnumerateCombos drops the combination.
void DeviceEnumeration::BuildVertexProcessingTypes(const DeviceEntry& device, DeviceFormatCombo& combo) {
    auto offer = [&](VertexProcessingType type) {
        if (m_pfnConfirm == nullptr ||
            m_pfnConfirm(device.Caps, type, combo.AdapterFormat, combo.BackBufferFormat)) {
            combo.VertexProcessingTypes.Add(type);
        }
    };
    // Pure, hardware and mixed processing all depend on hardware transform and lighting; a device
    // without it is offered software alone.
    if (device.Caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) {
        if (device.Caps.DevCaps & D3DDEVCAPS_PUREDEVICE) offer(PURE_HARDWARE_VP);
        offer(HARDWARE_VP);
        if (m_bUsesMixedVP) offer(MIXED_VP);
    }
    offer(SOFTWARE_VP);
}

void DeviceEnumeration::BuildPresentIntervals(const DeviceEntry& device, DeviceFormatCombo& combo) {
    for (UINT interval : kPresentIntervals) {
        // Intervals of two to four refreshes apply to full-screen presentation only.
        if (combo.Windowed && (interval == D3DPRESENT_INTERVAL_TWO || interval == D3DPRESENT_INTERVAL_THREE ||
                               interval == D3DPRESENT_INTERVAL_FOUR)) {
            continue;
        }
        // D3DPRESENT_INTERVAL_DEFAULT is zero, so the bit test could never accept it and it needs
        // its own comparison.
        if (interval == D3DPRESENT_INTERVAL_DEFAULT || (device.Caps.PresentationIntervals & interval)) {
            combo.PresentIntervals.Add(interval);
        }
    }
}

// Gives the narrowest colour channel: R5G6B5 yields 5 although green has 6 bits, and R3G3B2 yields
// 2. Unlisted formats yield 0 and so fail any minimum above zero.
UINT ColorChannelBits(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_R8G8B8:
        case D3DFMT_X8R8G8B8:
        case D3DFMT_A8R8G8B8:
            return 8;
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
            return 5;
        case D3DFMT_A4R4G4B4:
        case D3DFMT_X4R4G4B4:
            return 4;
        case D3DFMT_R3G3B2:
        case D3DFMT_A8R3G3B2:
            return 2;
        case D3DFMT_A2B10G10R10:
        case D3DFMT_A2R10G10B10:
            return 10;
        default:
            return 0;
    }
}

// Formats with X in place of A, such as X8R8G8B8, carry padding rather than alpha and fall to the
// default of 0.
UINT AlphaChannelBits(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_A8R3G3B2:
            return 8;
        case D3DFMT_A1R5G5B5:
            return 1;
        case D3DFMT_A4R4G4B4:
            return 4;
        case D3DFMT_A2B10G10R10:
        case D3DFMT_A2R10G10B10:
            return 2;
        default:
            return 0;
    }
}

// Counts depth bits alone, without stencil or padding: D24X4S4 takes 32 bits per pixel but yields
// 24.
UINT DepthBits(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_D16:
            return 16;
        case D3DFMT_D15S1:
            return 15;
        case D3DFMT_D24X8:
        case D3DFMT_D24S8:
        case D3DFMT_D24X4S4:
            return 24;
        case D3DFMT_D32:
            return 32;
        default:
            return 0;
    }
}

// Formats without stencil, such as D16 and D24X8, yield 0, which still satisfies a minimum of 0.
UINT StencilBits(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_D15S1:
            return 1;
        case D3DFMT_D24S8:
            return 8;
        case D3DFMT_D24X4S4:
            return 4;
        default:
            return 0;
    }
}

const char* DeviceTypeName(D3DDEVTYPE type) {
    switch (type) {
        case D3DDEVTYPE_HAL:
            return "D3DDEVTYPE_HAL";
        case D3DDEVTYPE_REF:
            return "D3DDEVTYPE_REF";
        case D3DDEVTYPE_SW:
            return "D3DDEVTYPE_SW";
        default:
            return "Unknown devType";
    }
}

// The enumeration value is the index into the table, so the names must stay in numeric order
// without gaps: 0 is NONE, 1 is NONMASKABLE, and from 2 on the index equals the sample count.
const char* MultisampleTypeName(D3DMULTISAMPLE_TYPE type) {
    static const char* const kNames[] = {
        "D3DMULTISAMPLE_NONE",       "D3DMULTISAMPLE_NONMASKABLE", "D3DMULTISAMPLE_2_SAMPLES",
        "D3DMULTISAMPLE_3_SAMPLES",  "D3DMULTISAMPLE_4_SAMPLES",   "D3DMULTISAMPLE_5_SAMPLES",
        "D3DMULTISAMPLE_6_SAMPLES",  "D3DMULTISAMPLE_7_SAMPLES",   "D3DMULTISAMPLE_8_SAMPLES",
        "D3DMULTISAMPLE_9_SAMPLES",  "D3DMULTISAMPLE_10_SAMPLES",  "D3DMULTISAMPLE_11_SAMPLES",
        "D3DMULTISAMPLE_12_SAMPLES", "D3DMULTISAMPLE_13_SAMPLES",  "D3DMULTISAMPLE_14_SAMPLES",
        "D3DMULTISAMPLE_15_SAMPLES", "D3DMULTISAMPLE_16_SAMPLES",
    };
    return type <= D3DMULTISAMPLE_16_SAMPLES ? kNames[type] : "Unknown Multisample Type";
}

// Compares whole values, not bits, so a mask such as ONE combined with TWO gets the unknown name.
const char* PresentIntervalName(UINT interval) {
    switch (interval) {
        case D3DPRESENT_INTERVAL_IMMEDIATE:
            return "D3DPRESENT_INTERVAL_IMMEDIATE";
        case D3DPRESENT_INTERVAL_DEFAULT:
            return "D3DPRESENT_INTERVAL_DEFAULT";
        case D3DPRESENT_INTERVAL_ONE:
            return "D3DPRESENT_INTERVAL_ONE";
        case D3DPRESENT_INTERVAL_TWO:
            return "D3DPRESENT_INTERVAL_TWO";
        case D3DPRESENT_INTERVAL_THREE:
            return "D3DPRESENT_INTERVAL_THREE";
        case D3DPRESENT_INTERVAL_FOUR:
            return "D3DPRESENT_INTERVAL_FOUR";
        default:
            return "Unknown PresentInterval";
    }
}

const char* VertexProcessingTypeName(VertexProcessingType type) {
    switch (type) {
        case SOFTWARE_VP:
            return "SOFTWARE_VP";
        case MIXED_VP:
            return "MIXED_VP";
        case HARDWARE_VP:
            return "HARDWARE_VP";
        case PURE_HARDWARE_VP:
            return "PURE_HARDWARE_VP";
    }
    // Reached only by a value outside the enumeration, so the result is never null.
    return "Unknown VertexProcessingType";
}
