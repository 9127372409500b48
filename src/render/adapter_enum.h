// The adapter enumeration: once at device creation, every adapter with its usable display modes,
// the device types it offers and, for each, every accepted combination of adapter format,
// back-buffer format and windowed/full-screen presentation with its depth-stencil formats,
// multisample types, vertex-processing types and present intervals. The device framework chooses
// its settings from this tree.
#pragma once

#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "platform/gfx/d3d9.h"

// The growable list of the tree: values copied in by bytes, or owned objects (held by
// std::unique_ptr). Growth doubles the capacity, starting at 16.
template <class T>
class PtrArray {
public:
    // E_OUTOFMEMORY when the storage cannot grow.
    HRESULT Add(T value) {
        if (items_.size() == items_.capacity()) {
            try {
                items_.reserve(items_.empty() ? 16 : items_.capacity() * 2);
            } catch (const std::bad_alloc&) {
                return E_OUTOFMEMORY;
            }
        }
        items_.push_back(std::move(value));
        return S_OK;
    }
    UINT Count() const { return static_cast<UINT>(items_.size()); }
    UINT Capacity() const { return static_cast<UINT>(items_.capacity()); }
    T& GetAt(UINT index) { return items_.at(index); }
    const T& GetAt(UINT index) const { return items_.at(index); }
    // Owned objects compare by pointer, values by their bytes.
    bool Contains(const T& value) const {
        for (const T& item : items_) {
            if constexpr (std::is_trivially_copyable_v<T>) {
                if (std::memcmp(&item, &value, sizeof(T)) == 0) return true;
            } else {
                if (item == value) return true;
            }
        }
        return false;
    }
    void Remove(UINT index) {
        if (index < items_.size()) items_.erase(items_.begin() + index);
    }
    void Clear() { items_.clear(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    std::vector<T>& Items() { return items_; }

private:
    std::vector<T> items_;
};

enum VertexProcessingType {
    SOFTWARE_VP = 0,
    MIXED_VP = 1,
    HARDWARE_VP = 2,
    PURE_HARDWARE_VP = 3,
};

// A depth-stencil format that cannot be used with a multisample type.
struct DepthMultisampleConflict {
    D3DFORMAT DepthFormat;
    D3DMULTISAMPLE_TYPE MultisampleType;
};

struct DeviceFormatCombo {
    UINT AdapterOrdinal = 0;
    D3DDEVTYPE DeviceType = D3DDEVTYPE_HAL;
    D3DFORMAT AdapterFormat = D3DFMT_UNKNOWN;
    D3DFORMAT BackBufferFormat = D3DFMT_UNKNOWN;
    bool Windowed = false;
    PtrArray<D3DFORMAT> DepthStencilFormats;
    PtrArray<D3DMULTISAMPLE_TYPE> MultisampleTypes;
    // The number of quality levels of each multisample type, in the same order.
    PtrArray<DWORD> MultisampleQualities;
    PtrArray<DepthMultisampleConflict> Conflicts;
    PtrArray<VertexProcessingType> VertexProcessingTypes;
    PtrArray<UINT> PresentIntervals;
};

struct DeviceEntry {
    UINT AdapterOrdinal = 0;
    D3DDEVTYPE DeviceType = D3DDEVTYPE_HAL;
    D3DCAPS9 Caps{};
    PtrArray<std::unique_ptr<DeviceFormatCombo>> Combos;
};

struct AdapterEntry {
    UINT AdapterOrdinal = 0;
    D3DADAPTER_IDENTIFIER9 Identifier{};
    PtrArray<D3DDISPLAYMODE> DisplayModes;
    PtrArray<std::unique_ptr<DeviceEntry>> Devices;
};

// May a vertex-processing type be used with these caps and formats.
using ConfirmDeviceRule = bool (*)(const D3DCAPS9& caps, VertexProcessingType type, D3DFORMAT adapter_format,
                                   D3DFORMAT back_buffer_format);

// The rule the framework gives the enumeration: hardware and pure-device processing are refused,
// mixed processing needs at least two blend matrices, software is always accepted.
bool AcceptDeviceRule(const D3DCAPS9& caps, VertexProcessingType type, D3DFORMAT adapter_format,
                      D3DFORMAT back_buffer_format);
// The same rule on behaviour flags (nothing calls it).
bool AcceptDeviceFlagsRule(const D3DCAPS9& caps, DWORD behaviour_flags, D3DFORMAT adapter_format,
                           D3DFORMAT back_buffer_format);

class DeviceEnumeration {
public:
    DeviceEnumeration();
    DeviceEnumeration(const DeviceEnumeration&) = delete;
    DeviceEnumeration& operator=(const DeviceEnumeration&) = delete;

    void SetDirect3D(IDirect3D9* pD3D) { m_pD3D = pD3D; }
    // Builds the tree: 0, E_FAIL without a Direct3D object, E_OUTOFMEMORY, or the first error of a
    // device's enumeration.
    HRESULT Enumerate();

    IDirect3D9* m_pD3D = nullptr;
    PtrArray<std::unique_ptr<AdapterEntry>> m_Adapters;
    ConfirmDeviceRule m_pfnConfirm = nullptr;
    UINT m_nMinFullScreenWidth = 640;
    UINT m_nMinFullScreenHeight = 480;
    UINT m_nMinColorBits = 5;
    UINT m_nMinAlphaBits = 0;
    UINT m_nMinDepthBits = 15;
    UINT m_nMinStencilBits = 0;
    bool m_bUsesDepthBuffer = false;
    bool m_bUsesMixedVP = false;
    bool m_bRequiresWindowed = false;
    bool m_bRequiresFullScreen = false;
    PtrArray<D3DFORMAT> m_AllowedAdapterFormats;

private:
    HRESULT EnumerateDevices(AdapterEntry& adapter, const PtrArray<D3DFORMAT>& adapter_formats);
    HRESULT EnumerateCombos(DeviceEntry& device, const PtrArray<D3DFORMAT>& adapter_formats);
    void BuildDepthStencilFormats(DeviceFormatCombo& combo);
    void BuildMultisampleTypes(DeviceFormatCombo& combo);
    void BuildConflicts(DeviceFormatCombo& combo);
    void BuildVertexProcessingTypes(const DeviceEntry& device, DeviceFormatCombo& combo);
    void BuildPresentIntervals(const DeviceEntry& device, DeviceFormatCombo& combo);
};

// Channel bits of a colour format and of a depth-stencil format (0 for formats not listed).
UINT ColorChannelBits(D3DFORMAT format);
UINT AlphaChannelBits(D3DFORMAT format);
UINT DepthBits(D3DFORMAT format);
UINT StencilBits(D3DFORMAT format);

// Names for display and logging.
const char* DeviceTypeName(D3DDEVTYPE type);
const char* MultisampleTypeName(D3DMULTISAMPLE_TYPE type);
const char* PresentIntervalName(UINT interval);
const char* VertexProcessingTypeName(VertexProcessingType type);
// The device creation flags of a vertex processing type.
DWORD BehaviourFlagsOf(VertexProcessingType type);
