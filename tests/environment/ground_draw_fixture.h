// What the terrain drawing tests stand on: the object tests' world (program folder, clock, camera,
// render device, texture store) with the terrain tile textures named and written, the shared coarse
// grid, and one tile of zone (8, 8) whose cells and heights a test shapes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "environment/jground.h"
#include "environment/terrain_settings.h"
#include "render/text_styles.h"
#include "world/world_fixture.h"

namespace ground_test {

using platform::gfx::rec::Call;
using platform::gfx::rec::DrawnVertex;
using platform::gfx::rec::DrawRecord;
using platform::gfx::rec::Op;

// Tile textures 0..2 exist; 7 is listed but has no file.
inline constexpr int16_t kMissingTile = 7;
inline constexpr float kOrigin = 2048.0f;

class GroundDraw : public world_test::ObjectTest {
protected:
    void SetUp() override {
        Start({});
        g_nTerrainDetail = 0;
        for (int v = 0; v < 3; ++v)
            folder.Write("Env/STile/Tile0000" + std::to_string(v) + ".jit", SolidJit(0xFF102030u + v));
        folder.Write("Env/STile/MTile00000.jit", SolidJit(0x80406080));
        folder.Write("Env/STile/TTile00.jit", SolidJit(0x80A0A0A0));
        folder.Write("Env/Blank.jit", SolidJit(0xFF808080));
        textures->BuildTileNames();
        ASSERT_NE(textures->m_pBlankTexture, nullptr);
        meshes = std::make_unique<MeshManager>(render->m_pd3dDevice);
        ASSERT_TRUE(meshes->CreateTerrainGridBuffers());

        tile = std::make_unique<JGround>();
        tile->SetZone(8, 8);
        ASSERT_EQ(render->m_pd3dDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                      &tile->m_pTexture, nullptr),
                  D3D_OK);
        g_nDetailDistance = 20;
        g_nFarDistance = 90;
        g_fFieldOfView = 0.28f;
        g_fUIScaleX = 1.0f;
        g_fUIScaleY = 1.0f;
        g_dwTerrainFVF = kTerrainFvfTwoSets;
        render->m_bPixelShader11 = 0;
        render->m_nGpuVendor = 0;
        render->m_dwOsMajorVersion = 5;
        render->m_dwWidth = 640;
        render->m_dwHeight = 480;
    }
    void TearDown() override {
        tile.reset();
        g_bLoginBackdrop = 0;
        g_bSpecialArea = 0;
        g_nDetailDistance = 20;
        g_nFarDistance = 90;
        g_dwTerrainFVF = kTerrainFvfTwoSets;
        ObjectTest::TearDown();
    }

    // The camera over vertex column cx and row cz, looking along heading 0, 2, 4 or 6 (or a
    // diagonal one between them) level with the ground.
    void PlaceCamera(int cx, int cz, int heading, float pitch = 0) {
        JCamera& camera = Camera();
        camera.m_nHeading = heading;
        camera.m_fPitch = pitch;
        camera.m_fYaw = static_cast<float>(heading) * 3.14159265f / 4.0f;
        const D3DVECTOR eye{kOrigin + 2.0f * static_cast<float>(cx) + 0.5f, 5.0f,
                            kOrigin + 2.0f * static_cast<float>(cz) + 0.5f};
        LookFrom(eye, {eye.x + std::cos(camera.m_fYaw), eye.y, eye.z + std::sin(camera.m_fYaw)});
    }
    void Draw(int full = 1) {
        render->ResetStateCache();
        recorder->ClearCalls();
        tile->RenderTile(full);
    }
    // The draws from memory with the detail quads' formats.
    std::vector<std::shared_ptr<const DrawRecord>> DetailDraws() const {
        std::vector<std::shared_ptr<const DrawRecord>> out;
        for (const auto& draw : recorder->Draws()) {
            if (draw->user_pointer && (draw->fvf == kTerrainFvfTwoSets || draw->fvf == kTerrainFvfFourSets))
                out.push_back(draw);
        }
        return out;
    }
    // The detail draw of quad (x, z), or null.
    std::shared_ptr<const DrawRecord> DetailQuad(int x, int z) const {
        for (const auto& draw : DetailDraws()) {
            const DrawnVertex v = draw->Vertices()[0];
            if (v.x == static_cast<float>(x) && v.z == static_cast<float>(z)) return draw;
        }
        return nullptr;
    }
    std::shared_ptr<const DrawRecord> BaseDraw() const {
        for (const auto& draw : recorder->Draws()) {
            if (draw->indexed) return draw;
        }
        return nullptr;
    }
    // The base draw holds the first triangle of cell (x, z).
    static bool HasCell(const DrawRecord& draw, int x, int z) {
        const std::vector<DrawnVertex> v = draw.Vertices();
        for (size_t i = 0; i + 2 < v.size(); i += 3) {
            if (v[i].x == static_cast<float>(x) && v[i].z == static_cast<float>(z) &&
                v[i + 1].x == static_cast<float>(x) && v[i + 1].z == static_cast<float>(z + 2) &&
                v[i + 2].x == static_cast<float>(x + 2) && v[i + 2].z == static_cast<float>(z))
                return true;
        }
        return false;
    }
    // The colour the base draw gave vertex (x, z); 1 (no colour has it) when absent.
    static D3DCOLOR VertexColour(const DrawRecord& draw, int x, int z) {
        for (const DrawnVertex& v : draw.Vertices()) {
            if (v.x == static_cast<float>(x) && v.z == static_cast<float>(z)) return v.diffuse;
        }
        return 1;
    }
    GroundCell& Cell(int x, int z) { return tile->m_Cells[z * kGroundCells + x]; }
    int16_t& Height(int x, int z) { return tile->m_sHeights[z * kGroundVertices + x]; }

    std::unique_ptr<JGround> tile;
};

}  // namespace ground_test
