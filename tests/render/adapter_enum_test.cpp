// The adapter enumeration over machines the recording Direct3D object describes.
#include <gtest/gtest.h>

#include "platform/gfx/core/caps.h"
#include "platform/gfx/rec/recording_device.h"
#include "render/adapter_enum.h"

namespace {

using platform::gfx::rec::AdapterDescription;
using platform::gfx::rec::DefaultMachine;
using platform::gfx::rec::MachineDescription;
using platform::gfx::rec::RecordingDirect3D;

// Enumerates `machine` as the device framework does.
class Enumerated {
public:
    // Enumerate reads the settings made before it, so they all have to be in place first. Tests
    // check result before they look into the lists.
    explicit Enumerated(MachineDescription machine) : d3d_(new RecordingDirect3D(std::move(machine))) {
        enumeration.SetDirect3D(d3d_);
        enumeration.m_pfnConfirm = AcceptDeviceRule;
        enumeration.m_bUsesDepthBuffer = true;
        enumeration.m_bUsesMixedVP = true;
        result = enumeration.Enumerate();
    }
    // Gives back the reference that came with new. This body runs before the enumeration member is
    // destroyed.
    ~Enumerated() { d3d_->Release(); }
    // Returns the first match in adapter, device and combination order, or null if there is none.
    // The pointer belongs to the enumeration and must not be kept longer than this object.
    const DeviceFormatCombo* Combo(bool windowed, D3DFORMAT back_buffer) {
        for (auto& adapter : enumeration.m_Adapters) {
            for (auto& device : adapter->Devices) {
                for (auto& combo : device->Combos) {
                    if (combo->Windowed == windowed && combo->BackBufferFormat == back_buffer)
                        return combo.get();
                }
            }
        }
        return nullptr;
    }

    DeviceEnumeration enumeration;
    HRESULT result;

private:
    RecordingDirect3D* d3d_;
};

TEST(AdapterEnumeration, WithoutADirect3DObjectItFails) {
    DeviceEnumeration enumeration;
    EXPECT_EQ(enumeration.Enumerate(), E_FAIL);
}

TEST(AdapterEnumeration, DisplayModesAreFilteredAndSorted) {
    MachineDescription machine = DefaultMachine();
    // The modes are given out of order. Besides the last row, 320 by 240 and 640 by 400 have to
    // vanish, being smaller than the 640 by 480 that is kept.
    machine.adapters[0].modes = {
        {800, 600, 60, D3DFMT_X8R8G8B8},  {640, 480, 75, D3DFMT_X8R8G8B8}, {1024, 768, 60, D3DFMT_R5G6B5},
        {640, 480, 60, D3DFMT_X8R8G8B8},  {320, 240, 60, D3DFMT_X8R8G8B8}, {640, 400, 60, D3DFMT_X8R8G8B8},
        {1024, 768, 60, D3DFMT_A8R8G8B8},  // not an adapter format
    };
    machine.adapters[0].back_buffer_formats.push_back(D3DFMT_X1R5G5B5);
    Enumerated e(machine);
    ASSERT_EQ(e.result, S_OK);
    ASSERT_EQ(e.enumeration.m_Adapters.Count(), 1u);
    // Copied into tuples to compare whole lists at once, as D3DDISPLAYMODE has no equality
    // operator. The format comes before the refresh rate here, the other way round from the rows
    // above.
    std::vector<std::tuple<UINT, UINT, D3DFORMAT, UINT>> modes;
    for (const D3DDISPLAYMODE& m : e.enumeration.m_Adapters.GetAt(0)->DisplayModes)
        modes.emplace_back(m.Width, m.Height, m.Format, m.RefreshRate);
    // The refresh rate orders the two 640 by 480 modes: 60 comes before 75, although 75 was listed
    // first.
    EXPECT_EQ(modes, (std::vector<std::tuple<UINT, UINT, D3DFORMAT, UINT>>{
                         {640, 480, D3DFMT_X8R8G8B8, 60},
                         {640, 480, D3DFMT_X8R8G8B8, 75},
                         {800, 600, D3DFMT_X8R8G8B8, 60},
                         {1024, 768, D3DFMT_R5G6B5, 60},
                     }));
}

TEST(AdapterEnumeration, AnAdapterWithoutAUsableModeIsDropped) {
    MachineDescription machine = DefaultMachine();
    // One mode is too small and the other has a format that no adapter mode may use, so adapter 0
    // is left with none.
    machine.adapters[0].modes = {{320, 240, 60, D3DFMT_X8R8G8B8}, {800, 600, 60, D3DFMT_A8R8G8B8}};
    machine.adapters.push_back(DefaultMachine().adapters[0]);
    Enumerated e(machine);
    ASSERT_EQ(e.result, S_OK);
    ASSERT_EQ(e.enumeration.m_Adapters.Count(), 1u);
    // The remaining adapter is entry 0 of the list but keeps its Direct3D ordinal 1. Code that
    // calls Direct3D has to pass AdapterOrdinal and not the list position.
    EXPECT_EQ(e.enumeration.m_Adapters.GetAt(0)->AdapterOrdinal, 1u);
}

// Mixed processing needs both hardware transform and lighting and at least 2 blend matrices: with
// the capability and 1 matrix only software is offered, with 2 mixed comes first. The pure device
// capability adds nothing to the list.
TEST(AdapterEnumeration, VertexProcessingOffersAtMostMixedThenSoftware) {
    struct Case {
        DWORD dev_caps;
        DWORD blend_matrices;
        std::vector<VertexProcessingType> offered;
    };
    const Case cases[] = {
        {0, 4, {SOFTWARE_VP}},
        {D3DDEVCAPS_HWTRANSFORMANDLIGHT, 1, {SOFTWARE_VP}},
        {D3DDEVCAPS_HWTRANSFORMANDLIGHT, 2, {MIXED_VP, SOFTWARE_VP}},
        {D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE, 4, {MIXED_VP, SOFTWARE_VP}},
    };
    for (const Case& c : cases) {
        // Names the capabilities and matrix count in any failure inside the loop, since the cases
        // share the same checks.
        SCOPED_TRACE(testing::Message() << c.dev_caps << " " << c.blend_matrices);
        MachineDescription machine = DefaultMachine();
        machine.adapters[0].caps.DevCaps = c.dev_caps;
        machine.adapters[0].caps.MaxVertexBlendMatrices = c.blend_matrices;
        Enumerated e(machine);
        const DeviceFormatCombo* combo = e.Combo(true, D3DFMT_X8R8G8B8);
        ASSERT_NE(combo, nullptr);
        std::vector<VertexProcessingType> offered(combo->VertexProcessingTypes.begin(),
                                                  combo->VertexProcessingTypes.end());
        EXPECT_EQ(offered, c.offered);
    }
}

TEST(AdapterEnumeration, WindowedCombinationsNeverListTheSlowIntervals) {
    MachineDescription machine = DefaultMachine();
    // The adapter claims the slow intervals too, so their absence from the windowed list comes
    // from the windowed rule and not from missing capabilities.
    machine.adapters[0].caps.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE |
                                                     D3DPRESENT_INTERVAL_TWO | D3DPRESENT_INTERVAL_FOUR;
    Enumerated e(machine);
    const DeviceFormatCombo* windowed = e.Combo(true, D3DFMT_X8R8G8B8);
    const DeviceFormatCombo* full_screen = e.Combo(false, D3DFMT_X8R8G8B8);
    ASSERT_NE(windowed, nullptr);
    ASSERT_NE(full_screen, nullptr);
    EXPECT_EQ(std::vector<UINT>(windowed->PresentIntervals.begin(), windowed->PresentIntervals.end()),
              (std::vector<UINT>{D3DPRESENT_INTERVAL_IMMEDIATE, D3DPRESENT_INTERVAL_DEFAULT,
                                 D3DPRESENT_INTERVAL_ONE}));
    // D3DPRESENT_INTERVAL_DEFAULT is 0 and so cannot show up as a capability bit, yet both lists
    // offer it, right after the immediate interval. The others follow from the shortest wait to
    // the longest.
    EXPECT_EQ(
        std::vector<UINT>(full_screen->PresentIntervals.begin(), full_screen->PresentIntervals.end()),
        (std::vector<UINT>{D3DPRESENT_INTERVAL_IMMEDIATE, D3DPRESENT_INTERVAL_DEFAULT,
                           D3DPRESENT_INTERVAL_ONE, D3DPRESENT_INTERVAL_TWO, D3DPRESENT_INTERVAL_FOUR}));
}

TEST(AdapterEnumeration, CombinationsCarryTheirDepthAndMultisampleLists) {
    MachineDescription machine = DefaultMachine();
    // Listed out of order on purpose: the combination must come back in the enumeration's own
    // order, D16, D24S8, D32.
    machine.adapters[0].depth_formats = {D3DFMT_D24S8, D3DFMT_D16, D3DFMT_D32};
    machine.adapters[0].multisample_types = {D3DMULTISAMPLE_NONE, D3DMULTISAMPLE_4_SAMPLES};
    machine.adapters[0].multisample_quality_levels = 3;
    Enumerated e(machine);
    const DeviceFormatCombo* combo = e.Combo(true, D3DFMT_A8R8G8B8);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(std::vector<D3DFORMAT>(combo->DepthStencilFormats.begin(), combo->DepthStencilFormats.end()),
              (std::vector<D3DFORMAT>{D3DFMT_D16, D3DFMT_D24S8, D3DFMT_D32}));
    EXPECT_EQ(
        std::vector<D3DMULTISAMPLE_TYPE>(combo->MultisampleTypes.begin(), combo->MultisampleTypes.end()),
        (std::vector<D3DMULTISAMPLE_TYPE>{D3DMULTISAMPLE_NONE, D3DMULTISAMPLE_4_SAMPLES}));
    // This list runs parallel to MultisampleTypes: entry i holds the number of quality levels of
    // type i, so two types with 3 levels each give {3, 3}.
    EXPECT_EQ(std::vector<DWORD>(combo->MultisampleQualities.begin(), combo->MultisampleQualities.end()),
              (std::vector<DWORD>{3, 3}));
    // 16-bit back buffers do not pair with the 32-bit desktop format.
    EXPECT_EQ(e.Combo(true, D3DFMT_R5G6B5), nullptr);
}

TEST(AdapterEnumeration, ListsGrowByDoublingFromSixteen) {
    PtrArray<int> list;
    EXPECT_EQ(list.Capacity(), 0u);
    // An empty list has no storage. The first Add makes room for 16, and the 17th, for the value
    // 16, doubles that to 32.
    for (int i = 0; i < 17; ++i) ASSERT_EQ(list.Add(i), S_OK);
    EXPECT_EQ(list.Capacity(), 32u);
    EXPECT_TRUE(list.Contains(16));
    // Remove takes a position, not a value. Dropping entry 0 moves the rest down, so the value 1
    // is now in front, 16 entries remain and the value 0 is gone.
    list.Remove(0);
    EXPECT_EQ(list.GetAt(0), 1);
    EXPECT_EQ(list.Count(), 16u);
    EXPECT_FALSE(list.Contains(0));
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
}

TEST(AdapterEnumeration, NamesForDisplay) {
    EXPECT_STREQ(DeviceTypeName(D3DDEVTYPE_REF), "D3DDEVTYPE_REF");
    EXPECT_STREQ(DeviceTypeName(static_cast<D3DDEVTYPE>(9)), "Unknown devType");
    EXPECT_STREQ(MultisampleTypeName(D3DMULTISAMPLE_16_SAMPLES), "D3DMULTISAMPLE_16_SAMPLES");
    // One above the highest sample count, 16. Values without a name give a fixed text and not
    // null, so the result can be printed directly.
    EXPECT_STREQ(MultisampleTypeName(static_cast<D3DMULTISAMPLE_TYPE>(17)), "Unknown Multisample Type");
    EXPECT_STREQ(PresentIntervalName(D3DPRESENT_INTERVAL_IMMEDIATE), "D3DPRESENT_INTERVAL_IMMEDIATE");
    // 3 is ONE and TWO together, 1 | 2. The lookup takes a single interval and not a mask.
    EXPECT_STREQ(PresentIntervalName(3), "Unknown PresentInterval");
    EXPECT_STREQ(VertexProcessingTypeName(MIXED_VP), "MIXED_VP");
}

}  // namespace
