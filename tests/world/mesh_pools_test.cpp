// The mesh store's pools and caches: shadows, decals, swing trails, spawn records, terrain grid.
#include <gtest/gtest.h>

#include <cstring>

#include "base/options.h"
#include "effect/effect_manager.h"
#include "environment/jdecal.h"
#include "frame/loading_state.h"
#include "frame/veyl_app.h"
#include "platform/gfx/rec/recording_device.h"
#include "support/gfx_devices.h"
#include "support/temp_folder.h"
#include "support/writers/mesh_writers.h"
#include "world/jshadow.h"
#include "world/mesh_manager.h"

namespace {

class MeshPools : public ::testing::Test {
protected:
    void SetUp() override { saved_slots = g_nCharacterSlots; }
    void TearDown() override {
        g_nCharacterSlots = saved_slots;
        g_bLoaderExitRequest = 0;
        delete app.m_pEffectManager;
        app.m_pEffectManager = nullptr;
    }

    test_support::TempProgramFolder folder;
    VeylApp app;
    int saved_slots = 0;
};

TEST_F(MeshPools, ShadowPoolSizeAndCapacitiesFollowTheMemoryClass) {
    struct Case {
        int memory_class;
        int slots;
        int count;
        int small, medium, large;
    } cases[] = {
        {0, 120, 20, 600, 1000, 3000},
        {1, 150, 75, 800, 1500, 3500},
        {2, 210, 110, 800, 2000, 4000},
        {4, 180, 80, 800, 2000, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memory_class);
        app.m_byMemoryClass = static_cast<uint8_t>(c.memory_class);
        g_nCharacterSlots = c.slots;
        MeshManager store;
        ASSERT_EQ(store.ShadowCount(), c.count);
        EXPECT_EQ(store.GetShadow(static_cast<int16_t>(c.count - 11))->m_sCapacity, c.small);
        EXPECT_EQ(store.GetShadow(static_cast<int16_t>(c.count - 10))->m_sCapacity, c.medium);
        EXPECT_EQ(store.GetShadow(static_cast<int16_t>(c.count - 4))->m_sCapacity, c.medium);
        EXPECT_EQ(store.GetShadow(static_cast<int16_t>(c.count - 3))->m_sCapacity, c.large);
        EXPECT_EQ(store.GetShadow(static_cast<int16_t>(c.count)), nullptr);
        EXPECT_EQ(store.GetShadow(-1), nullptr);
    }
}

TEST_F(MeshPools, ShadowsAreTakenByClassAndGivenBack) {
    app.m_byMemoryClass = 0;
    g_nCharacterSlots = 120;  // 10 small, 7 medium, 3 large
    MeshManager store;
    int16_t index = 0;
    for (int i = 0; i < 3; ++i) ASSERT_NE(store.AllocShadow(2, &index, static_cast<int16_t>(i)), nullptr);
    EXPECT_EQ(index, 19);
    EXPECT_EQ(store.AllocShadow(2, &index, 9), nullptr) << "the large class is full";
    EXPECT_EQ(index, -1);
    JShadow* medium = store.AllocShadow(1, &index, 7);
    ASSERT_NE(medium, nullptr);
    EXPECT_EQ(index, 10);
    EXPECT_EQ(medium->m_sOwner, 7);
    EXPECT_EQ(store.AllocShadow(3, &index, 7), nullptr);
    EXPECT_EQ(store.FreeShadow(17), 1);
    EXPECT_NE(store.AllocShadow(2, &index, 1), nullptr);
    EXPECT_EQ(index, 17);
    EXPECT_EQ(store.FreeShadow(20), 0);

    g_bLoaderExitRequest = 1;
    EXPECT_EQ(store.AllocShadow(0, &index, 1), nullptr) << "nothing is handed out while closing";
}

TEST_F(MeshPools, SmallShadowPoolsRefuseTheClassesTheyLack) {
    app.m_byMemoryClass = 1;
    struct Case {
        int slots;
        bool medium, large;
    } cases[] = {{18, false, true}, {4, false, false}, {24, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slots);
        g_nCharacterSlots = c.slots;
        MeshManager store;
        int16_t index = 0;
        EXPECT_EQ(store.AllocShadow(1, &index, 0) != nullptr, c.medium);
        EXPECT_EQ(store.AllocShadow(2, &index, 0) != nullptr, c.large);
    }
}

TEST_F(MeshPools, DecalPoolComesWithTheEffectManagerAndSearchesItsRange) {
    app.m_byMemoryClass = 1;
    MeshManager store;
    store.CreateDecalPool();
    EXPECT_EQ(store.DecalCount(), 0) << "no effect manager, no pool";
    uint8_t index = 0;
    EXPECT_EQ(store.AllocDecal(0, &index, 1), nullptr);
    EXPECT_EQ(index, 255);

    app.m_pEffectManager = new EffectManager;
    store.CreateDecalPool();
    ASSERT_EQ(store.DecalCount(), 100);
    EXPECT_EQ(store.GetDecal(79)->m_nCapacity, 1000);
    EXPECT_EQ(store.GetDecal(80)->m_nCapacity, 3500);
    EXPECT_EQ(store.GetDecal(42)->m_sPoolIndex, 42);

    for (int i = 0; i < 20; ++i) {
        JDecal* large = store.AllocDecal(1, &index, 5);
        ASSERT_NE(large, nullptr);
        EXPECT_EQ(index, 80 + i);
    }
    EXPECT_EQ(store.AllocDecal(1, &index, 5), nullptr) << "the large ones are 80 to 99 only";
    EXPECT_NE(store.AllocDecal(0, &index, 5), nullptr);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(store.FreeDecal(85), 1);
    EXPECT_EQ(store.GetDecal(85)->m_sPoolIndex, -1);
    EXPECT_NE(store.AllocDecal(1, &index, 6), nullptr);
    EXPECT_EQ(index, 85);
    EXPECT_EQ(store.AllocDecal(2, &index, 6), nullptr);
    EXPECT_EQ(store.GetDecal(-1), nullptr);
    EXPECT_EQ(store.FreeDecal(100), 0);
}

TEST_F(MeshPools, SwingEffectKindsFromTheirThreeNumbers) {
    folder.Write("Effect/SwingEF.bin", test_support::SwingEFFile({
                                           {100000001, 12, 200, 7},
                                           {100000002, 0, 5, 5},
                                           {100000003, 1, 1, 1},
                                           {100000004, 1, 1, 160},
                                           {100000005, 1, 255, 1},
                                           {100000006, 1, 200, 200},
                                           {100000007, 200, 1, 1},
                                           {100000008, 200, 1, 200},
                                           {100000009, 200, 200, 1},
                                           {100000010, 200, 200, 200},
                                           {100000001, 1, 1, 1},  // a repeated key is dropped
                                           {300000000, 1, 1, 1},
                                       }));
    MeshManager store;
    EXPECT_EQ(store.SwingRecordCount(), 11u);
    struct Case {
        uint64_t key;
        int64_t class_number;
        int kind;  // -1 null
    } cases[] = {
        {100000001, 1, 2},  {100000002, 1, -1}, {100000003, 1, 6}, {100000004, 1, 1}, {100000005, 1, 2},
        {100000006, 1, 0},  {100000007, 1, 4},  {100000008, 1, 3}, {100000009, 1, 5}, {100000010, 1, -1},
        {100000003, 2, -1}, {300000000, 3, 6},  {42, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        int kind = -9;
        const SwingEffectRecord* record = store.FindSwingEffect(c.key, c.class_number, &kind);
        EXPECT_EQ(record != nullptr, c.kind >= 0);
        if (record != nullptr) {
            EXPECT_EQ(kind, c.kind);
        }
    }
    EXPECT_EQ(store.FindSwingRecord(100000001)->byBone[0], 12) << "the first record under a key stays";
}

TEST_F(MeshPools, SwingTableCountsPastItsRecordsReadTheRecordsThere) {
    folder.Write("Effect/SwingEF.bin", test_support::SwingEFFile({{7, 1, 1, 1}, {8, 1, 1, 1}}, 1000000));
    MeshManager store;
    EXPECT_EQ(store.SwingRecordCount(), 2u);
}

TEST_F(MeshPools, SpawnRecordsAgeOutAfterAMinuteUnlessHeld) {
    MeshManager store;
    for (int i = 0; i < kSpawnRecordCount; ++i) store.SpawnRecord(i)->dwStoredTime = 5000;
    EXPECT_EQ(store.AllocSpawnRecord(70000), store.SpawnRecord(0));
    for (int i = 0; i < kSpawnRecordCount; ++i) store.SpawnRecord(i)->dwStoredTime = 10000;
    EXPECT_EQ(store.AllocSpawnRecord(70000), nullptr);
    store.SpawnRecord(0)->dwStoredTime = 5000;
    store.SpawnRecord(0)->dwHold = 1;
    store.SpawnRecord(3)->dwStoredTime = 9999;
    EXPECT_EQ(store.AllocSpawnRecord(70000), store.SpawnRecord(3)) << "a held entry is never reused";

    const uint16_t id = 0x1234;
    std::memcpy(store.SpawnRecord(7)->byMessage + 4, &id, 2);
    EXPECT_EQ(store.FindSpawnRecord(0x1234), store.SpawnRecord(7));
    store.SpawnRecord(7)->dwStoredTime = 0;
    EXPECT_EQ(store.FindSpawnRecord(0x1234), nullptr) << "a free entry is not found";

    EXPECT_EQ(store.ClearSpawnRecords(), 1);
    EXPECT_EQ(store.AllocSpawnRecord(70000), store.SpawnRecord(0));
}

TEST_F(MeshPools, TerrainGridSharesItsVerticesAndMapsThePatchOntoTexels1To511) {
    IDirect3DDevice9* device = test_support::MakeRecordingDevice();
    {
        MeshManager store(device);
        ASSERT_TRUE(store.CreateTerrainGridBuffers());
        EXPECT_EQ(store.m_nTerrainVertexCount, 65 * 65);
        EXPECT_EQ(store.m_nTerrainTriangleCount, 8192);
        ASSERT_EQ(store.m_TerrainIndices.size(), 24576u);
        EXPECT_EQ(store.m_dwTerrainVBSize, 4225u * 24);
        D3DINDEXBUFFER_DESC index_desc{};
        store.m_pTerrainIB->GetDesc(&index_desc);
        EXPECT_EQ(index_desc.Size, 8192u * 6);
        EXPECT_EQ(index_desc.Format, D3DFMT_INDEX16);

        void* data = nullptr;
        ASSERT_EQ(store.m_pTerrainVB->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
        const auto* vertices = static_cast<const TerrainGridVertex*>(data);
        // The first cell's six vertices: (0,0) (0,2) (2,0) (0,2) (2,2) (2,0).
        const std::vector<uint16_t> first(store.m_TerrainIndices.begin(), store.m_TerrainIndices.begin() + 6);
        EXPECT_EQ(first, (std::vector<uint16_t>{0, 1, 2, 1, 3, 2}));
        bool corner_found = false;
        for (int i = 0; i < store.m_nTerrainVertexCount; ++i) {
            const TerrainGridVertex& v = vertices[i];
            EXPECT_EQ(v.dwDiffuse, 0xFFFFFFFFu);
            if (v.x == 128 && v.z == 128) {
                corner_found = true;
                EXPECT_FLOAT_EQ(v.u, 511.0f / 512.0f);
                EXPECT_FLOAT_EQ(v.v, -511.0f / 512.0f);
            }
        }
        EXPECT_TRUE(corner_found);
        EXPECT_FLOAT_EQ(vertices[0].u, 1.0f / 512.0f);
        store.m_pTerrainVB->Unlock();
    }
    device->Release();

    MeshManager without_device;
    EXPECT_FALSE(without_device.CreateTerrainGridBuffers());
}

}  // namespace
