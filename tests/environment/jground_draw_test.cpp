// Terrain drawing on the recording device: the regions chosen around the camera, the base pass's
// fade colours and resident-texture rule, the guards and the distances a reflection draw borrows,
// the detail quads' coordinates, seams, screen test and stage set-ups by device.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "data/map_attribute.h"
#include "environment/jground_draw_internal.h"
#include "frame/veyl_app.h"
#include "ground_draw_fixture.h"
#include "scene/jscene.h"

namespace ground_test {
namespace {

using platform::gfx::rec::StageState;
using platform::gfx::rec::TextureCall;

int FirstDetailColumn(const std::vector<std::shared_ptr<const DrawRecord>>& draws) {
    int first = std::numeric_limits<int>::max();
    for (const auto& draw : draws) first = std::min(first, static_cast<int>(draw->Vertices()[0].x));
    return first;
}

TEST_F(GroundDraw, TheAxisRangeStartsTheExtentBehindTheCamera) {
    PlaceCamera(40, 64, 0);
    Draw();
    // f = 0.48: E = trunc(4.8 + 6) = 10.
    EXPECT_EQ(tile->m_nPatchExtent, 10);
    EXPECT_EQ(FirstDetailColumn(DetailDraws()), 30);
    // The quad ten columns behind the camera is kept by the ring around it.
    EXPECT_NE(DetailQuad(30, 64), nullptr);
    ASSERT_NE(BaseDraw(), nullptr);
}

TEST_F(GroundDraw, AWideWindowLengthensTheExtent) {
    PlaceCamera(40, 64, 0);
    auto app = std::make_unique<VeylApp>();
    app->m_byAspect = 7;
    Draw();
    // E = trunc(4.8 + 8 + 3) = 15, made even.
    EXPECT_EQ(tile->m_nPatchExtent, 16);
    // The application deletes the mesh store with itself.
    static_cast<void>(meshes.release());
    app.reset();
}

TEST_F(GroundDraw, TheDiagonalPathOnAttribute128WidensByHeading) {
    // Cell attribute 128 under the camera's eye at column 40, row 64.
    g_nWindowOriginX = 2048 - 256;
    g_nWindowOriginZ = 2048 - 256;
    const int cell = (256 + 128) * kWindowSize + 256 + 80;
    WindowAttributeGrid[cell] = 128;
    struct Case {
        int heading;
        float fov;
        int extent;
    };
    // trunc(4.8 + 6 + 1 + 30 + 15 or 5), made even; the wide view's 14 is not added.
    for (const Case& c : {Case{3, 0.28f, 56}, Case{2, 0.28f, 46}, Case{0, 0.4f, 46}}) {
        g_fFieldOfView = c.fov;
        PlaceCamera(40, 64, c.heading);
        Draw();
        EXPECT_EQ(tile->m_nPatchExtent, c.extent) << "heading " << c.heading;
    }
    // Without the attribute a diagonal heading takes the narrow extent: trunc(4.8 + 6 + 1) = 11 -> 12.
    WindowAttributeGrid[cell] = 0;
    g_fFieldOfView = 0.28f;
    PlaceCamera(40, 64, 3);
    Draw();
    EXPECT_EQ(tile->m_nPatchExtent, 12);
}

TEST_F(GroundDraw, BaseVerticesFadeOutByDistanceAndCellsNeedTheirTextures) {
    // F = 90: Fr = 112, S = 102^2, U = 92^2 from the camera at column 20.
    PlaceCamera(20, 64, 0);
    Cell(60, 64).sTileTexture = kMissingTile;
    Draw();
    auto base = BaseDraw();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->fvf, kTerrainGridFvf);
    EXPECT_EQ(VertexColour(*base, 122, 64), 0x00737373u) << "alpha 0 at S, still a colour";
    EXPECT_TRUE(HasCell(*base, 122, 64));
    EXPECT_EQ(VertexColour(*base, 112, 64), 0xFFFFFFFFu);
    EXPECT_FALSE(HasCell(*base, 60, 64)) << "a cell of a missing tile texture";
    EXPECT_FALSE(HasCell(*base, 58, 64) && HasCell(*base, 60, 64) && !HasCell(*base, 58, 62));
    EXPECT_TRUE(HasCell(*base, 64, 64));
    EXPECT_EQ(base->textures[0], tile->m_pTexture);
}

TEST_F(GroundDraw, NothingIsDrawnOverTheBackdropOrInASpecialArea) {
    PlaceCamera(40, 64, 0);
    for (int32_t* flag : {&g_bLoginBackdrop, &g_bSpecialArea}) {
        *flag = 1;
        render->ResetStateCache();
        recorder->ClearCalls();
        EXPECT_EQ(tile->Render(0), 1);
        EXPECT_TRUE(recorder->Draws().empty());
        *flag = 0;
    }
    g_bTerrainDrawn = 0;
    EXPECT_EQ(tile->Render(0), 1);
    EXPECT_FALSE(recorder->Draws().empty());
    EXPECT_EQ(g_bTerrainDrawn, 1);
}

TEST_F(GroundDraw, TheReflectionDrawBorrowsTheDistancesAndPutsThemBack) {
    PlaceCamera(40, 64, 0);
    Draw(0);
    EXPECT_TRUE(DetailDraws().empty()) << "detail distance 0";
    EXPECT_NE(BaseDraw(), nullptr);
    EXPECT_EQ(g_nDetailDistance, 20);
    EXPECT_EQ(g_nFarDistance, 90);
}

TEST(GroundTables, CornerCoordinates) {
    using ground_draw::TableA;
    using ground_draw::TableB;
    float uv[2];
    // Variant 10: orientation 2 with the 0.05 inset.
    TableA(10, 0, uv);
    EXPECT_FLOAT_EQ(uv[0], 0.95f);
    EXPECT_FLOAT_EQ(uv[1], 0.95f);
    TableA(10, 3, uv);
    EXPECT_FLOAT_EQ(uv[0], 0.05f);
    EXPECT_FLOAT_EQ(uv[1], 0.05f);
    // Out of the table: variant 0.
    TableA(30, 0, uv);
    EXPECT_FLOAT_EQ(uv[0], 0.025f);
    // The 6 x 6 grid's lines are 0.17 and 0.33, not thirds and sixths.
    TableB(62, 3, uv);
    EXPECT_FLOAT_EQ(uv[0], 0.17f);
    EXPECT_FLOAT_EQ(uv[1], 0.17f);
    TableB(63, 3, uv);
    EXPECT_FLOAT_EQ(uv[0], 0.33f);
    // The 2 x 4 group: variant 8 is column 1, row 1.
    TableB(8, 0, uv);
    EXPECT_FLOAT_EQ(uv[0], 0.5f);
    EXPECT_FLOAT_EQ(uv[1], 0.25f);
    // A pattern variant of 98 or more is the whole texture.
    TableB(120, 3, uv);
    EXPECT_FLOAT_EQ(uv[0], 1.0f);
    EXPECT_FLOAT_EQ(uv[1], 1.0f);
}

TEST_F(GroundDraw, DetailQuadsTakeTheirCellsCoordinates) {
    PlaceCamera(40, 64, 0);
    Cell(44, 64).byTileVariant = 10;
    Cell(45, 64).byTileVariant = 200;
    Draw();
    auto quad = DetailQuad(44, 64);
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->type, D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(quad->stride, 32u);
    const std::vector<DrawnVertex> v = quad->Vertices();
    EXPECT_FLOAT_EQ(v[0].tex[0][0], 0.95f);
    EXPECT_FLOAT_EQ(v[3].tex[0][1], 0.05f);
    // Set 1 is the base texture's: (45 * 510 / 128 + 1) / 512 at corner 3.
    EXPECT_FLOAT_EQ(v[3].tex[1][0], (45.0f * 510.0f / 128.0f + 1.0f) / 512.0f);
    auto outside = DetailQuad(45, 64);
    ASSERT_NE(outside, nullptr);
    EXPECT_FLOAT_EQ(outside->Vertices()[0].tex[0][0], 0.025f) << "variant 200 counts as 0";
}

TEST_F(GroundDraw, SeamCornersJoinTheCoarseEdgeUnlessTheStepIsSteepAndUntextured) {
    // Heading 0 from column 40: the detail range ends before column 60 (c'x = 30, Nr = 30), whose
    // line carries the seam.
    PlaceCamera(40, 64, 0);
    Height(60, 64) = 1000;
    Height(60, 66) = 1500;
    Draw();
    auto quad = DetailQuad(59, 64);
    ASSERT_NE(quad, nullptr);
    EXPECT_FLOAT_EQ(quad->Vertices()[3].y, 1250.01f) << "the odd corner (60, 65) on the mean";
    EXPECT_FLOAT_EQ(quad->Vertices()[2].y, 1000.0f);
    // The overlay fades the base texture in over the seam quad.
    bool overlay = false;
    for (const auto& draw : recorder->Draws()) {
        overlay = overlay || (draw->user_pointer && draw->fvf == kTerrainGridFvf &&
                              draw->Vertices()[0].x == 59.0f && draw->Vertices()[0].z == 64.0f);
    }
    EXPECT_TRUE(overlay);

    // 501 apart with the neighbour cell's texture missing: not drawn at all.
    Height(60, 66) = 1501;
    Cell(60, 66).sTileTexture = kMissingTile;
    Draw();
    EXPECT_EQ(DetailQuad(59, 64), nullptr);
    // Textured, the steep seam is joined as well.
    Cell(60, 66).sTileTexture = 0;
    Draw();
    ASSERT_NE(DetailQuad(59, 64), nullptr);
    EXPECT_FLOAT_EQ(DetailQuad(59, 64)->Vertices()[3].y, 1250.51f);
}

TEST_F(GroundDraw, ACellWithoutItsTileTextureIsNeverADetailQuad) {
    PlaceCamera(40, 64, 0);
    Cell(45, 64).sTileTexture = kMissingTile;
    Cell(46, 64).sTileTexture = -5;
    Cell(47, 64).sTileTexture = 9000;
    Draw();
    EXPECT_EQ(DetailQuad(45, 64), nullptr);
    EXPECT_EQ(DetailQuad(46, 64), nullptr);
    EXPECT_EQ(DetailQuad(47, 64), nullptr);
    EXPECT_NE(DetailQuad(48, 64), nullptr);
}

TEST_F(GroundDraw, QuadsBehindTheCameraStayOnlyWithinTheRing) {
    // Under the eye, in front of the near plane: its depth is below -0.5 and it goes.
    PlaceCamera(40, 64, 0);
    Draw();
    EXPECT_EQ(DetailQuad(40, 64), nullptr);
    // Looking along +x from column 60 with a long extent behind (a wide view): E = 4.8 + 6 + 14.
    g_fFieldOfView = 0.4f;
    PlaceCamera(60, 64, 0);
    Draw();
    EXPECT_EQ(tile->m_nPatchExtent, 24);
    EXPECT_NE(DetailQuad(49, 64), nullptr) << "11 quads behind";
    EXPECT_EQ(DetailQuad(48, 64), nullptr) << "12 quads behind";
}

TEST_F(GroundDraw, TwoSetModeModulatesTheBaseTextureAndNeverUsesStageThree) {
    PlaceCamera(40, 64, 0);
    Draw();
    auto quad = DetailQuad(44, 64);
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->textures[1], tile->m_pTexture);
    for (const Call& c : recorder->Calls()) {
        if (c.op == Op::kSetTexture) {
            EXPECT_FALSE(c.args[0] == 3 && c.object != nullptr);
        }
        if (c.op == Op::kSetTextureStageState && c.args[0] == 3 && c.args[1] == D3DTSS_COLOROP) {
            EXPECT_EQ(c.args[2], static_cast<uint32_t>(D3DTOP_DISABLE));
        }
    }
    EXPECT_THAT(recorder->Calls({Op::kSetTextureStageState}),
                testing::Contains(StageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE2X)));
}

TEST_F(GroundDraw, FourSetStagesByDeviceClass) {
    render->m_bPixelShader11 = 1;
    g_dwTerrainFVF = kTerrainFvfFourSets;
    Cell(44, 64).byPatternTexture = 45;
    Cell(44, 64).byPatternVariant = 120;
    Cell(44, 64).sBlendTexture = kMissingTile;
    IDirect3DTexture9* pattern0 = textures->GetTTileTexture(0);
    ASSERT_NE(pattern0, nullptr);
    PlaceCamera(40, 64, 0);

    // Standard: the pattern number 45 takes pattern texture 0; the missing blend is replaced by
    // the fallback; stage 3 the shadow (the fallback without one).
    Draw();
    auto quad = DetailQuad(44, 64);
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->stride, 48u);
    EXPECT_EQ(quad->textures[1], textures->m_pBlankTexture);
    EXPECT_EQ(quad->textures[2], pattern0);
    EXPECT_EQ(quad->textures[3], textures->m_pBlankTexture);
    EXPECT_FLOAT_EQ(quad->Vertices()[3].tex[2][0], 1.0f) << "pattern variant 120 is the whole texture";

    // Alternative (operating system 6): stage 0 modulates explicitly, the present layers chain from
    // stage 1 (pattern, then the shadow), the stage after them is off.
    render->m_dwOsMajorVersion = 6;
    ASSERT_EQ(render->m_pd3dDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                  &tile->m_pShadowTexture, nullptr),
              D3D_OK);
    Draw();
    quad = DetailQuad(44, 64);
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->textures[1], pattern0);
    EXPECT_EQ(quad->textures[2], tile->m_pShadowTexture);
    const auto stages = recorder->Calls({Op::kSetTextureStageState});
    EXPECT_THAT(stages, testing::Contains(StageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE)));
    EXPECT_THAT(stages, testing::Contains(StageState(1, D3DTSS_TEXCOORDINDEX, 2)));
    EXPECT_THAT(stages, testing::Contains(StageState(2, D3DTSS_COLOROP, D3DTOP_MODULATE2X)));
    EXPECT_THAT(stages, testing::Contains(StageState(3, D3DTSS_COLOROP, D3DTOP_DISABLE)));
}

TEST_F(GroundDraw, TheReflectionFormDrawsEveryTexturedQuad) {
    render->m_bPixelShader11 = 1;
    g_dwTerrainFVF = kTerrainFvfFourSets;
    Cell(3, 0).byTileVariant = 10;
    PlaceCamera(40, 64, 0);
    render->ResetStateCache();
    recorder->ClearCalls();
    EXPECT_EQ(tile->Render(1), 1);
    EXPECT_EQ(DetailDraws().size(), static_cast<size_t>(kGroundCells * kGroundCells));
    // Variant 10 reflects with orientation 2 at the 0.1 inset (variant 18).
    auto quad = DetailQuad(3, 0);
    ASSERT_NE(quad, nullptr);
    EXPECT_FLOAT_EQ(quad->Vertices()[0].tex[0][0], 0.9f);
}

}  // namespace
}  // namespace ground_test
