// What the decal, shadow and light-map tests lay their marks on: terrain tiles of one height, a
// floor square of the navigation mesh, and a current scene holding them.
#pragma once

#include <memory>

#include "environment/jground.h"
#include "scene/jscene.h"
#include "world/mesh_manager.h"

namespace test_support {

// A scene that only holds tiles; the tests put them in its 3 x 3 window.
class MarkScene : public JScene {
public:
    MarkScene() { m_nSceneID = kSceneField; }
    ~MarkScene() override {
        for (auto& row : m_pGround)
            for (JGround*& tile : row) {
                delete tile;
                tile = nullptr;
            }
        m_pCurrentGround = nullptr;
    }
    int OnControlEvent(int, int) override { return 0; }
};

// A loaded tile of zone (zx, zz) whose every vertex stands `height` units up.
inline JGround* FlatTile(int zx, int zz, float height) {
    auto* tile = new JGround;
    tile->SetZone(zx, zz);
    for (int16_t& h : tile->m_sHeights) h = static_cast<int16_t>(height * 10.0f);
    tile->m_bValid.store(1);
    tile->m_bMapLoaded.store(1);
    return tile;
}

// A floor of two triangles at `height` over [x0, x1] x [z0, z1] in one 32-unit navigation cell of
// zone (zx, zz) (world coordinates; the cell is the one holding (x0, z0)).
inline void FloorSquare(MeshManager& meshes, int zx, int zz, float x0, float z0, float x1, float z1,
                        float height) {
    if (meshes.m_NaviCells.size() != kNaviCellCount) meshes.m_NaviCells.assign(kNaviCellCount, NaviCell{});
    const float ox = static_cast<float>(zx * 256), oz = static_cast<float>(zz * 256);
    const int cx = static_cast<int>(x0 - ox) / 32, cz = static_cast<int>(z0 - oz) / 32;
    NaviCell& cell = meshes.m_NaviCells[NaviCellIndex(zx, zz, cx, cz)];
    cell.nVertexCount = 4;
    cell.nTriangleCount = 2;
    cell.Vertices = {{x0 - ox, height, z0 - oz, 0},
                     {x0 - ox, height, z1 - oz, 0},
                     {x1 - ox, height, z1 - oz, 0},
                     {x1 - ox, height, z0 - oz, 0}};
    cell.Indices = {0, 1, 2, 0, 2, 3};
}

}  // namespace test_support
