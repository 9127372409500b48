// The mesh store: meshes by object type id, the staged loading steps, the kinds' bone files, the
// animation chunk and its building mode, the small tables.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "base/timer_manager.h"
#include "frame/loading_state.h"
#include "platform/gfx/rec/recording_device.h"
#include "render/render_device.h"
#include "render/ui_sprite.h"
#include "support/fakes.h"
#include "support/gfx_devices.h"
#include "support/temp_folder.h"
#include "support/writers/mesh_writers.h"
#include "world/jmesh.h"
#include "world/mesh_manager.h"

namespace {

using test_support::An2File;
using test_support::An2FileKeys;
using test_support::An2Keys;
using test_support::An2Spec;

class MeshStore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test_support::WriteMeshStoreFiles(folder.Path()));
        g_nLoadingProgress = 0;
    }
    void TearDown() override { g_nLoadingProgress = 100; }

    // Runs the staged steps until the progress reaches 60 or a step fails.
    bool RunSteps(MeshManager& store) {
        while (g_nLoadingProgress.load() < 60) {
            if (!store.InitAnimationTable()) return false;
        }
        return true;
    }

    test_support::TempProgramFolder folder;
    // The readers make the meshes' buffers on it.
    test_support::RecordingRenderDevice render;
};

TEST_F(MeshStore, StagedStepsMoveTheProgressThroughTheirStages) {
    MeshManager store;
    EXPECT_EQ(g_pMeshManager, &store);
    std::vector<int> seen;
    for (int step = 0; step < 3; ++step) {
        EXPECT_TRUE(store.InitAnimationTable());
        seen.push_back(g_nLoadingProgress.load());
    }
    EXPECT_EQ(seen, (std::vector<int>{10, 40, 60}));
    EXPECT_STREQ(g_SkinKinds[0].szName, "Human");
    EXPECT_EQ(store.m_AniTable[1].wAnimation, 1);
    EXPECT_STREQ(store.m_AniTable[1].szName, "Walk");
    EXPECT_EQ(store.m_AniTable[5].sSound, 0) << "entries the file holds replace the -1";
    EXPECT_STREQ(store.GetMeshInfo(1), "Objects\\Deck.ms3");
    EXPECT_EQ(store.FindTreeScale("Pine"), 0);
}

// The render device draws a mesh sprite with the mesh the store serves for the sprite's id, and
// nothing for an id the store refuses or cannot load.
TEST_F(MeshStore, AMeshSpriteDrawsTheMeshOfItsId) {
    MeshManager store;
    ASSERT_TRUE(RunSteps(store));
    ASSERT_NE(store.GetMesh(1, 0), nullptr);
    RenderDevice& device = *g_pRenderDevice;
    device.m_BackBufferDesc.Width = 64;
    device.m_BackBufferDesc.Height = 64;
    auto* recorder = static_cast<platform::gfx::rec::RecordingDevice*>(device.m_pd3dDevice);
    struct Case {
        int mesh_id;
        bool drawn;
    } cases[] = {{1, true}, {3, false}, {600, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mesh_id);
        recorder->ClearCalls();
        UISprite sprite;
        sprite.Init(kSpriteMesh, 0, 10, 20, 32, 32, 0xFFFFFFFF);
        sprite.nMeshId = c.mesh_id;
        device.DrawSprite(&sprite);
        EXPECT_EQ(!recorder->Calls({platform::gfx::rec::Op::kSetMaterial}).empty(), c.drawn);
    }
}

TEST_F(MeshStore, AMissingFileFailsItsStep) {
    struct Case {
        const char* missing;
        int failing_step;  // 0-based; -1 none
        int progress_after;
    } cases[] = {
        {"Ani/BoneAniList.bin", 0, 0},   {"Ani/AniTable.bin", 0, 0}, {"Ani/An2Chunk.bin", 1, 10},
        {"Objects/MeshList.bin", 2, 60},  // the mesh list sets 60 and still fails
        {"Objects/LODList.bin", -1, 60},  // only traced
        {"Ani/Human.bon", -1, 60},        // the kind goes out of use
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        ASSERT_TRUE(test_support::WriteMeshStoreFiles(folder.Path()));
        std::filesystem::remove(folder.Path() / c.missing);
        g_nLoadingProgress = 0;
        MeshManager store;
        int failed = -1;
        for (int step = 0; step < 3 && failed < 0; ++step) {
            if (!store.InitAnimationTable()) failed = step;
        }
        EXPECT_EQ(failed, c.failing_step);
        EXPECT_EQ(g_nLoadingProgress.load(), c.progress_after);
    }
    EXPECT_EQ(g_SkinKinds[0].szName[0], '\0') << "a kind without its bone file is cleared";
}

TEST_F(MeshStore, GetMeshServesIdsAndChoosesTheReaderByExtension) {
    folder.Write("Objects/MeshList.bin", test_support::MeshListFile({
                                             {1, "Objects\\Deck.ms3"},
                                             {2, "Objects\\Crate.ms2"},
                                             {599, "Objects\\Crate.ms2"},
                                             {600, "Objects\\Crate.ms2"},
                                             {605, "Objects\\Crate.ms2"},
                                             {610, "Objects\\Crate.ms2"},
                                             {611, "Objects\\Deck.MS3"},
                                             {14999, "Objects\\Crate.ms2"},
                                             {20, "Objects\\Crate.xy2"},  // only the third character counts
                                             {21, "Objects\\Crate.ms3"},  // an MS2 file read as MS3
                                             {22, "Objects\\Crate"},
                                             {23, "Objects\\Crate.msx"},
                                         }));
    folder.Write("Objects/Crate.xy2", test_support::Ms2File());
    MeshManager store;
    ASSERT_TRUE(RunSteps(store));
    struct Case {
        int id;
        bool served;
    } cases[] = {{0, false},  {-1, false}, {15000, false}, {600, false}, {605, false}, {610, false},
                 {599, true}, {611, true}, {14999, true},  {20, true},   {21, false},  {22, false},
                 {23, false}, {1, true},   {2, true},      {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        JMesh* mesh = store.GetMesh(c.id, 0);
        EXPECT_EQ(mesh != nullptr, c.served);
        if (mesh != nullptr) {
            EXPECT_EQ(store.GetMesh(c.id, 0), mesh) << "loaded once, then shared";
        }
    }
    EXPECT_EQ(store.GetMesh(611, 0)->m_bMS3, 1);
    EXPECT_EQ(store.GetMesh(599, 0)->m_bMS3, 0);

    // A failed record is never tried again, even once its file exists.
    folder.Write("Objects/Crate", test_support::Ms2File());
    EXPECT_EQ(store.GetMesh(22, 0), nullptr);
}

TEST_F(MeshStore, EffectMeshFieldFollowsTheLastCallerOnTheMeshTableOnly) {
    MeshManager store;
    ASSERT_TRUE(RunSteps(store));
    JMesh* mesh = store.GetMesh(1, 0);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->m_nEffectMesh.load(), 0);
    store.GetMesh(1, 1);
    EXPECT_EQ(mesh->m_nEffectMesh.load(), 1);

    JMesh* low = store.GetLODMesh(1, 1);
    ASSERT_NE(low, nullptr) << "the low-detail table compares the extension without case";
    EXPECT_EQ(low->m_nEffectMesh.load(), 1);
    store.GetLODMesh(1, 0);
    EXPECT_EQ(low->m_nEffectMesh.load(), 1) << "set only when the mesh is created";
    EXPECT_EQ(store.GetLODMesh(2, 0), nullptr);
}

TEST_F(MeshStore, MeshInfoNamesTheFileOfEitherTable) {
    folder.Write("Objects/LODList.bin",
                 test_support::MeshListFile({{1, "Objects\\Deck.MS3"}, {14999, "Last.ms2"}}));
    MeshManager store;
    ASSERT_TRUE(RunSteps(store));
    struct Case {
        int id;
        const char* full;  // null: refused
        const char* low;
    } cases[] = {
        {1, "Objects\\Deck.ms3", "Objects\\Deck.MS3"},
        {2, "Objects\\Crate.ms2", ""},
        {14999, "", "Last.ms2"},
        {0, "", ""},  // ids the mesh fetch refuses still have their records
        {605, "", ""},
        {-1, nullptr, nullptr},
        {15000, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const char* full = store.GetMeshInfo(c.id);
        const char* low = store.GetLODMeshInfo(c.id);
        if (c.full == nullptr) {
            EXPECT_EQ(full, nullptr);
            EXPECT_EQ(low, nullptr);
        } else {
            ASSERT_NE(full, nullptr);
            ASSERT_NE(low, nullptr);
            EXPECT_STREQ(full, c.full);
            EXPECT_STREQ(low, c.low);
        }
    }
}

// A mesh of either table whose last use lies more than 180000 ms back is deleted; the next fetch
// reads its file again, which here is gone, so an evicted mesh comes back as null.
TEST_F(MeshStore, MeshesIdleForMoreThanThreeMinutesAreEvicted) {
    test_support::FakeClock ticks(1000);
    TimerManager clock;
    MeshManager store;
    ASSERT_TRUE(RunSteps(store));
    clock.Update();
    const int start = clock.GetTime();
    JMesh* deck = store.GetMesh(1, 0);
    JMesh* low = store.GetLODMesh(1, 0);
    ticks.Advance(1);
    clock.Update();
    JMesh* crate = store.GetMesh(2, 0);
    ASSERT_NE(deck, nullptr);
    ASSERT_NE(low, nullptr);
    ASSERT_NE(crate, nullptr);
    std::filesystem::remove(folder.Path() / "Objects/Deck.ms3");
    std::filesystem::remove(folder.Path() / "Objects/Crate.ms2");

    ticks.Advance(180000);
    clock.Update();
    ASSERT_EQ(clock.GetTime() - start, 180001);
    store.EvictIdleMeshes();
    EXPECT_EQ(store.GetMesh(2, 0), crate) << "idle for exactly 180000 ms: kept";
    EXPECT_EQ(store.GetMesh(1, 0), nullptr);
    EXPECT_EQ(store.GetLODMesh(1, 0), nullptr);
}

TEST_F(MeshStore, TreeScaleMatchesOnTheFirstEightCharacters) {
    std::vector<uint8_t> scales(4480, 0);
    std::memcpy(scales.data() + 32 * 3, "LongTree", 8);  // fills its 8 bytes, no terminator
    std::memcpy(scales.data() + 32 * 4, "Oak", 3);
    folder.Write("Ani/TreeScale.bin", scales);
    MeshManager store;
    ASSERT_TRUE(RunSteps(store));
    EXPECT_EQ(store.FindTreeScale("LongTreeWithMore"), 3);
    EXPECT_EQ(store.FindTreeScale("Oak"), 4);
    EXPECT_EQ(store.FindTreeScale("Oa"), -1);
}

TEST_F(MeshStore, BoneCountIsTheBoneFileLengthOverEight) {
    for (size_t bytes : {size_t{100}, size_t{8}, size_t{7}}) {
        SCOPED_TRACE(bytes);
        folder.Write("Ani/Human.bon", test_support::BonFile(bytes));
        g_nLoadingProgress = 0;
        MeshManager store;
        ASSERT_TRUE(RunSteps(store));
        EXPECT_EQ(g_SkinKinds[0].nBoneCount, static_cast<int>(bytes / 8));
        EXPECT_EQ(g_SkinKindData[0].Bones.size(), bytes);
    }
    folder.Write("Ani/Human.bon", {});
    g_nLoadingProgress = 0;
    MeshManager store;
    ASSERT_TRUE(RunSteps(store));
    EXPECT_EQ(g_SkinKinds[0].szName[0], '\0') << "an empty bone file takes the kind out of use";
}

TEST_F(MeshStore, ChunkKeysReachTheirKind) {
    MeshManager store;
    ASSERT_TRUE(RunSteps(store));
    const SkinKind& human = g_SkinKinds[0];
    EXPECT_EQ(human.dwAniBoneCount, 2u);
    EXPECT_EQ(human.dwFrameCount[1], 3u);
    EXPECT_EQ(human.dwAniValue[1], 9u);
    An2Keys second = An2FileKeys({.version = 2, .frames = 3, .bones = 2, .seed = 50.0f});
    const auto& positions = g_SkinKindData[0].PosKeys;
    ASSERT_EQ(positions.size(), 2 * second.position.size());
    EXPECT_TRUE(std::equal(second.position.begin(), second.position.end(), positions.begin() + 18))
        << "the second animation's keys follow the first's";
    EXPECT_EQ(human.dwRotKeyBytes, 2u * 6 * 16);
}

TEST_F(MeshStore, ChunksRunningPastTheirDataAreRefused) {
    test_support::ChunkKind kind;
    kind.position = {1, 2, 3};
    kind.rotation = {1, 2, 3, 4};
    auto good = test_support::An2ChunkFile({{0, kind}});
    kind.rotation_bytes = 1000;
    auto past = test_support::An2ChunkFile({{0, kind}});
    MeshManager store;
    EXPECT_TRUE(ReadAn2Chunk(good.data(), good.size()));
    EXPECT_FALSE(ReadAn2Chunk(past.data(), past.size()));
    EXPECT_FALSE(ReadAn2Chunk(good.data(), good.size() - 1));

    folder.Write("Ani/An2Chunk.bin", past);
    g_nLoadingProgress = 0;
    MeshManager again;
    EXPECT_FALSE(RunSteps(again));
    EXPECT_EQ(g_nLoadingProgress.load(), 10);
}

// The building mode: .an2 files of a kind become one chunk whose reading gives the same keys.
class ChunkBuild : public MeshStore {
protected:
    void SetUp() override {
        MeshStore::SetUp();
        folder.WriteText("MakeChunk.dat", "");
        folder.Write("Ani/Human.bon", test_support::BonFile(16));
        std::filesystem::remove(folder.Path() / "Ani/An2Chunk.bin");
        std::map<std::pair<int, int>, int32_t> numbers;
        for (int i = 0; i < 10; ++i) numbers[{0, i}] = i;
        folder.Write("Ani/ValidIndex.bin", test_support::ValidIndexFile(numbers));
    }
    void WriteKind(int animations, bool scale_keys) {
        folder.Write("Ani/BoneAniList.bin",
                     test_support::BoneAniListFile({{.index = 0,
                                                     .name = "Human",
                                                     .animations = animations,
                                                     .scale_keys = scale_keys,
                                                     .frames = std::vector<uint32_t>(10, 77)}}));
    }
    void WriteAn2(int file_number, const An2Spec& spec) {
        char name[32];
        std::snprintf(name, sizeof(name), "Ani/Human%04d.an2", file_number);
        folder.Write(name, An2File(spec));
    }
};

TEST_F(ChunkBuild, BuiltChunkLoadsBackWithIdenticalKeys) {
    WriteKind(3, true);
    folder.Write("Ani/ValidIndex.bin", test_support::ValidIndexFile({{{0, 0}, 4}, {{0, 1}, 9}, {{0, 2}, 1}}));
    const An2Spec specs[] = {
        {.version = 3,
         .frames = 2,
         .bones = 2,
         .value = 11,
         .event_values = {5},
         .event_flags = {1},
         .seed = 1},
        {.version = 2, .frames = 4, .bones = 2, .value = 12, .seed = 100},
        {.version = 3, .frames = 1, .bones = 2, .value = 13, .block = {9}, .seed = 200},
    };
    WriteAn2(5, specs[0]);
    WriteAn2(10, specs[1]);
    WriteAn2(2, specs[2]);

    MeshManager builder;
    ASSERT_TRUE(RunSteps(builder));
    EXPECT_FALSE(folder.Exists("MakeChunk.dat")) << "the marker goes once the chunk is written";
    ASSERT_TRUE(folder.Exists("Ani/An2Chunk.bin"));
    const SkinKind built = g_SkinKinds[0];
    const SkinKindData built_data = g_SkinKindData[0];
    EXPECT_EQ(built.dwFrameCount[1], 4u);
    EXPECT_EQ(built.dwAniValue[2], 13u);
    EXPECT_EQ(built.Events[0][0].dwValue, 5u);
    EXPECT_EQ(built.Events[0][0].byFlag, 1);
    EXPECT_EQ(built.byAniBlock[2][0], 9);
    An2Keys first = An2FileKeys(specs[0]);
    EXPECT_TRUE(std::equal(first.scale.begin(), first.scale.end(), built_data.ScaleKeys.begin()));
    An2Keys second = An2FileKeys(specs[1]);
    EXPECT_TRUE(std::equal(second.rotation.begin(), second.rotation.end(), built_data.RotKeys.begin() + 16));
    EXPECT_EQ(built.dwScaleKeyBytes, built.dwPosKeyBytes);

    g_nLoadingProgress = 0;
    MeshManager reader;
    ASSERT_TRUE(RunSteps(reader));
    EXPECT_EQ(std::memcmp(&g_SkinKinds[0], &built, sizeof(SkinKind)), 0);
    EXPECT_EQ(g_SkinKindData[0].PosKeys, built_data.PosKeys);
    EXPECT_EQ(g_SkinKindData[0].RotKeys, built_data.RotKeys);
    EXPECT_EQ(g_SkinKindData[0].ScaleKeys, built_data.ScaleKeys);
}

TEST_F(ChunkBuild, MissingAnimationFilesLeaveTheSlotsPacked) {
    WriteKind(10, false);
    for (int i = 0; i < 10; ++i) {
        if (i != 2) WriteAn2(i + 1, {.frames = static_cast<uint32_t>(i + 1), .bones = 2, .value = 100u + i});
    }
    MeshManager store;
    ASSERT_TRUE(RunSteps(store));
    const SkinKind& kind = g_SkinKinds[0];
    std::vector<uint32_t> values(kind.dwAniValue, kind.dwAniValue + 9);
    EXPECT_EQ(values, (std::vector<uint32_t>{100, 101, 103, 104, 105, 106, 107, 108, 109}));
    EXPECT_EQ(kind.dwFrameCount[9], 77u) << "the last slot keeps what the kind list held";
    EXPECT_EQ(kind.dwScaleKeyBytes, 0u);
}

TEST_F(ChunkBuild, BadAnimationFiles) {
    // More bones than the bone file has stops the build; a file shorter than its keys is passed
    // over like a missing one.
    WriteKind(2, false);
    WriteAn2(1, {.frames = 2, .bones = 2, .value = 1});
    WriteAn2(2, {.frames = 1000, .bones = 2, .value = 2, .cut = 4});
    {
        MeshManager store;
        ASSERT_TRUE(RunSteps(store));
        EXPECT_EQ(g_SkinKinds[0].dwAniValue[0], 1u);
        EXPECT_EQ(g_SkinKinds[0].dwAniValue[1], 0u);
        EXPECT_EQ(g_SkinKindData[0].PosKeys.size(), 4u * 3);
    }
    folder.WriteText("MakeChunk.dat", "");
    WriteAn2(2, {.frames = 1, .bones = 3});
    g_nLoadingProgress = 0;
    MeshManager store;
    EXPECT_FALSE(RunSteps(store));
    EXPECT_TRUE(folder.Exists("MakeChunk.dat"));
}

TEST_F(MeshStore, KindListWithAnAnimationCountPastItsArraysIsRefused) {
    folder.Write("Ani/BoneAniList.bin",
                 test_support::BoneAniListFile({{.index = 0, .name = "Human", .animations = 257}}));
    MeshManager store;
    EXPECT_FALSE(store.InitAnimationTable());
    EXPECT_EQ(g_nLoadingProgress.load(), 0);
}

TEST_F(MeshStore, MotionTableIndex) {
    EXPECT_EQ(AniTableIndex(3, 2, 5), 4469);
    EXPECT_EQ(AniTableIndex(99, 19, 71), kAniTableEntries - 1);
}

TEST_F(MeshStore, SkinPartSlots) {
    MeshManager store;
    int slot = -7;
    EXPECT_FALSE(store.FindSkinPartSlot(42, &slot));
    EXPECT_EQ(slot, 0);
    store.m_SkinParts[0].Level[0].nPartId = 42;
    store.m_SkinParts[0].Level[0].pPart = new JMesh;
    store.m_SkinParts[2].Level[0].nPartId = 43;
    store.m_SkinParts[2].Level[0].pPart = new JMesh;
    EXPECT_TRUE(store.FindSkinPartSlot(43, &slot));
    EXPECT_EQ(slot, 2);
    EXPECT_FALSE(store.FindSkinPartSlot(44, &slot));
    EXPECT_EQ(slot, 1);
}

}  // namespace
