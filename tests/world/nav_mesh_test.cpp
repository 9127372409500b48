// The navigation cells of "Env\NaviMeshData.nvi", the vehicles' decks and the debug draw of a cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <span>

#include "data/mount_tables.h"
#include "frame/loading_state.h"
#include "platform/gfx/rec/recording_device.h"
#include "support/gfx_devices.h"
#include "support/temp_folder.h"
#include "support/writers/mesh_writers.h"
#include "world/mesh_manager.h"

namespace {

using test_support::NviFile;
using test_support::NviItem;

const std::vector<std::array<float, 3>> kFourVertices = {{0, 1, 0}, {4, 1, 0}, {0, 1, 4}, {4, 1, 4}};

bool Load(const std::vector<uint8_t>& bytes, std::vector<NaviCell>& cells) {
    return ReadNaviMeshData(bytes.data(), bytes.size(), cells);
}

TEST(NavMesh, ItemsFillTheirCells) {
    NviItem bridge{3, 4, 5, 6, kFourVertices, {0, 1, 2, 2, 1, 3}};
    NviItem empty{1, 1, 1, 1, {}, {}};
    NviItem no_triangles{2, 0, 0, 1, kFourVertices, {}};
    NviItem outside{16, 0, 0, 0, kFourVertices, {0, 1, 2}};
    std::vector<NaviCell> cells(kNaviCellCount);
    ASSERT_TRUE(Load(NviFile({{bridge, empty}, {outside, no_triangles}}), cells));

    const NaviCell& cell = cells[3374];
    EXPECT_EQ(NaviCellIndex(3, 4, 5, 6), 3374);
    EXPECT_EQ(cell.nVertexCount, 4);
    EXPECT_EQ(cell.nTriangleCount, 2);
    EXPECT_EQ(cell.Indices, (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
    EXPECT_FLOAT_EQ(cell.Vertices[3].x, 4);
    EXPECT_EQ(cell.Vertices[3].dwColour, 0u);
    EXPECT_EQ(cells[NaviCellIndex(1, 1, 1, 1)].nVertexCount, 0) << "an item without vertices is 20 bytes";
    const NaviCell& flat = cells[NaviCellIndex(2, 0, 0, 1)];
    EXPECT_EQ(flat.nVertexCount, 4) << "read after the empty item and the one outside the map";
    EXPECT_EQ(flat.nTriangleCount, 0);
    int filled = 0;
    for (const NaviCell& c : cells) filled += c.nVertexCount > 0 ? 1 : 0;
    EXPECT_EQ(filled, 2);
}

TEST(NavMesh, MalformedFilesLoadNothing) {
    NviItem good{0, 0, 0, 0, kFourVertices, {0, 1, 2}};
    NviItem bad_index{0, 0, 0, 1, kFourVertices, {0, 1, 4}};
    NviItem too_many{0, 0, 0, 2, kFourVertices, {0, 1, 2}};
    too_many.vertex_count_override = 1 << 28;
    NviItem negative_group{0, 0, 0, 3, {}, {}};
    auto truncated = NviFile({{good}});
    truncated.resize(truncated.size() - 1);
    auto negative_count = NviFile({{good}});
    negative_count[4] = 0xFF;
    negative_count[7] = 0xFF;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool emptied;  // a malformed file empties the cells; a wrong magic leaves them alone
    } cases[] = {
        {"magic 7776", NviFile({{good}}, 7776), false},
        {"short", {0x61, 0x1E}, false},
        {"truncated", truncated, true},
        {"index past the vertices", NviFile({{good, bad_index}}), true},
        {"vertex count past the data", NviFile({{good, too_many}}), true},
        {"negative group count", negative_count, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<NaviCell> cells(kNaviCellCount);
        cells[100].nVertexCount = 3;
        EXPECT_FALSE(Load(c.bytes, cells));
        ASSERT_EQ(cells.size(), static_cast<size_t>(kNaviCellCount));
        EXPECT_EQ(cells[100].nVertexCount, c.emptied ? 0 : 3);
        EXPECT_EQ(cells[0].nVertexCount, 0);
    }
}

TEST(NavMesh, ALaterItemReplacesTheCellWhole) {
    NviItem first{0, 0, 0, 0, kFourVertices, {0, 1, 3}};
    NviItem second{0, 0, 0, 0, {{0, 0, 0}, {1, 0, 0}}, {}};
    std::vector<NaviCell> cells(kNaviCellCount);
    ASSERT_TRUE(Load(NviFile({{first, second}}), cells));
    EXPECT_EQ(cells[0].nVertexCount, 2);
    EXPECT_EQ(cells[0].nTriangleCount, 0) << "no triangle may name a vertex the cell lost";
}

class VehicleDecks : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(g_MeshVehicleInfo, 0, sizeof(g_MeshVehicleInfo));
        const uint16_t ids[2] = {31, 32};
        std::memcpy(g_MeshVehicleInfo + 6, ids, sizeof(ids));
        folder.Write("Objects/MeshList.bin",
                     test_support::MeshListFile({{31, "Objects\\Ship.ms3"}, {32, "Objects\\Raft.ms3"}}));
        g_nLoadingProgress = 40;
    }
    void TearDown() override {
        std::memset(g_MeshVehicleInfo, 0, sizeof(g_MeshVehicleInfo));
        g_nLoadingProgress = 100;
    }
    test_support::Ms3Spec Deck() {
        test_support::Ms3Spec deck;
        deck.layers = {2, 0};
        deck.positions = {{0, 0, 0}, {8, 1, 0}, {0, 2, 8}};
        deck.vertex_positions = {2, 1, 0};
        deck.indices = {0, 1, 2};
        deck.bounds = {8, 0, 2, 0, 8, 0};
        return deck;
    }
    test_support::TempProgramFolder folder;
};

TEST_F(VehicleDecks, DecksTakeTheirPositionsAndBounds) {
    test_support::Ms3Spec raft = Deck();
    raft.layers = {1};
    raft.subset_boxes = {{5, -1, 3, -2, 4, 1}, {2, -3, 6, 0, 1, 0.5f}};
    folder.Write("Objects/Ship.ms3", test_support::Ms3File(Deck()));
    folder.Write("Objects/Raft.ms3", test_support::Ms3File(raft));
    MeshManager store;
    ASSERT_TRUE(store.InitAnimationTable());
    store.InitVehicleNavi();

    const VehicleNavi& ship = store.m_VehicleNavi[0];
    ASSERT_EQ(ship.nVertexCount, 3);
    EXPECT_EQ(ship.nTriangleCount, 1);
    EXPECT_FLOAT_EQ(ship.Vertices[0].z, 8) << "a vertex takes the position its record names";
    EXPECT_EQ(ship.Vertices[0].dwColour, 0x000000FFu);
    EXPECT_FLOAT_EQ(ship.fBounds[0], 8);
    const VehicleNavi& raft_deck = store.m_VehicleNavi[1];
    EXPECT_EQ(raft_deck.Vertices[1].dwColour, 0x00FF00FFu);
    const float expected[6] = {5, -3, 6, -2, 4, 0.5f};
    for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(raft_deck.fBounds[k], expected[k]) << k;
    EXPECT_EQ(store.m_VehicleNavi[2].nVertexCount, 0);
}

TEST_F(VehicleDecks, ABadDeckStopsTheLoading) {
    struct Case {
        const char* name;
        std::function<void(test_support::Ms3Spec&)> spoil;
    } cases[] = {
        {"wrong magic", [](test_support::Ms3Spec& d) { d.magic = 2221; }},
        {"format words", [](test_support::Ms3Spec& d) { d.format_word = 1; }},
        {"position index past the positions", [](test_support::Ms3Spec& d) { d.vertex_positions[0] = 3; }},
        {"triangle index past the vertices", [](test_support::Ms3Spec& d) { d.indices[2] = 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::Ms3Spec ship = Deck();
        c.spoil(ship);
        folder.Write("Objects/Ship.ms3", test_support::Ms3File(ship));
        folder.Write("Objects/Raft.ms3", test_support::Ms3File(Deck()));
        g_nLoadingProgress = 40;
        MeshManager store;
        ASSERT_TRUE(store.InitAnimationTable());
        store.InitVehicleNavi();
        EXPECT_EQ(store.m_VehicleNavi[0].nVertexCount, 0);
        EXPECT_EQ(store.m_VehicleNavi[1].nVertexCount, 0) << "the following vehicle is not loaded";
    }
    // Cut short anywhere, the file is refused without reading past it.
    const std::vector<uint8_t> whole = test_support::Ms3File(Deck());
    for (size_t size = 0; size < whole.size(); size += 7) {
        folder.Write("Objects/Ship.ms3", std::span(whole.data(), size));
        g_nLoadingProgress = 40;
        MeshManager store;
        ASSERT_TRUE(store.InitAnimationTable());
        store.InitVehicleNavi();
        EXPECT_EQ(store.m_VehicleNavi[0].Indices.size() == 3, false) << size;
    }
}

TEST(NavMesh, DrawNaviMeshDrawsOneBlueCellInItsZone) {
    IDirect3DDevice9* device = test_support::MakeRecordingDevice();
    auto* recorder = static_cast<platform::gfx::rec::RecordingDevice*>(device);
    {
        MeshManager store(device);
        ASSERT_TRUE(
            Load(NviFile({{NviItem{2, 3, 1, 1, kFourVertices, {0, 1, 2, 2, 1, 3}}}}), store.m_NaviCells));
        recorder->ClearCalls();
        store.DrawNaviMesh(2, 3, 1, 0);
        EXPECT_TRUE(recorder->Draws().empty()) << "an empty cell draws nothing";

        store.DrawNaviMesh(2, 3, 1, 1);
        auto draws = recorder->Draws();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0]->primitive_count, 2u);
        EXPECT_EQ(draws[0]->fvf, static_cast<DWORD>(D3DFVF_XYZ | D3DFVF_DIFFUSE));
        EXPECT_EQ(draws[0]->stride, 16u);
        for (const auto& v : draws[0]->Vertices()) EXPECT_EQ(v.diffuse, 0xFF0000FFu);
        using platform::gfx::rec::Op;
        using platform::gfx::rec::RenderState;
        auto states = recorder->Calls({Op::kSetRenderState});
        EXPECT_EQ(states.front(), RenderState(D3DRS_ALPHABLENDENABLE, 0));
        EXPECT_NE(std::find(states.begin(), states.end(), RenderState(D3DRS_FOGENABLE, 0)), states.end());
        auto transforms = recorder->Calls({Op::kSetTransform});
        ASSERT_EQ(transforms.size(), 1u);
        EXPECT_FLOAT_EQ(transforms[0].floats[12], 512.0f);
        EXPECT_FLOAT_EQ(transforms[0].floats[14], 768.0f);
    }
    device->Release();
}

}  // namespace
