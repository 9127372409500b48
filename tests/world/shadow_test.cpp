// Character shadows: terrain, floor and quad fits, the light direction, the character's bands, and
// on Mesa the silhouette with its copy passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/options.h"
#include "effect/jblur.h"
#include "environment/terrain_fixture.h"
#include "render/texture_manager.h"
#include "support/gfx_devices.h"
#include "support/ground_marks.h"
#include "world/jhuman.h"
#include "world/jshadow.h"
#include "world/mesh_manager.h"

namespace {

// Provides one flat tile of height 5 as the current ground and a shadow with room for 800. The
// start setting and the options are globals, so TearDown puts them back.
class Shadows : public terrain_test::TerrainTest {
protected:
    void SetUp() override {
        TerrainTest::SetUp();
        saved_start = g_nShadowAtStart;
        g_nShadowAtStart = 2;
        tile = test_support::FlatTile(1, 1, 5.0f);
        scene.m_pGround[1][1] = tile;
        scene.m_pCurrentGround = tile;
        meshes = std::make_unique<MeshManager>(nullptr);
        shadow.Allocate(800);
        shadow.m_sOwner = 0;
    }
    void TearDown() override {
        meshes.reset();
        // The scene lets go of the tile before it is deleted, so it is not left with a dangling
        // pointer.
        scene.m_pCurrentGround = nullptr;
        scene.m_pGround[1][1] = nullptr;
        delete tile;
        g_nShadowAtStart = saved_start;
        g_Options = GameOptions{};
        TerrainTest::TearDown();
    }
    // The signed distance of a vertex from c along an axis. It divides by the axis length because
    // Direction and Side keep the length of the light vector, for example 0.8, and are not unit
    // vectors. A zero axis is not allowed.
    static float Along(const GroundMarkVertex& v, const D3DVECTOR& c, const D3DVECTOR& axis) {
        const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
        return ((v.x - c.x) * axis.x + (v.y - c.y) * axis.y + (v.z - c.z) * axis.z) / length;
    }
    JGround* tile = nullptr;
    std::unique_ptr<MeshManager> meshes;
    JShadow shadow;
    int saved_start = 0;
};

TEST_F(Shadows, ASizeFourShadowOnFlatTerrainUsesASevenCellGridAndReachesTwoAndAHalf) {
    shadow.SetSize(4);
    const D3DVECTOR at{300.4f, 5, 300.6f};
    shadow.BuildOnTerrain(tile, at, 0, 0);
    // 7 * 7 cells of two triangles make 98, with 8 * 8 = 64 corner points.
    EXPECT_EQ(shadow.GridTriangleCount(), 98) << "k 3: 7 cells a side, 64 vertices";
    ASSERT_TRUE(shadow.DrawReady());
    float reach_l = 0, reach_s = 0;
    for (int i = 0; i < shadow.VertexCount(); ++i) {
        const GroundMarkVertex& v = shadow.DrawVertices()[i];
        reach_l = std::max(reach_l, std::fabs(Along(v, at, shadow.Direction())));
        reach_s = std::max(reach_s, std::fabs(Along(v, at, shadow.Side())));
        for (float t : {v.u, v.v}) {
            EXPECT_GE(t, -1e-5f);
            EXPECT_LE(t, 1 + 1e-5f);
        }
    }
    // The fit reaches 2.5 from the centre along both axes, half a unit more than half of size 4.
    EXPECT_NEAR(reach_l, 2.5f, 1e-3f);
    EXPECT_NEAR(reach_s, 2.5f, 1e-3f);
}

TEST_F(Shadows, TheLightDirectionTurnsBySixTenthsAndAHalfOfPi) {
    // The turn is 0.65 pi, or 117 degrees, about the y axis, and it keeps the length: 0.8 * sin =
    // 0.7128 and 0.8 * cos = -0.3632. Side is Direction turned by a further 90 degrees.
    shadow.SetLightDirection({0, 0, 0.8f});
    EXPECT_NEAR(shadow.Direction().x, 0.7128f, 1e-4f);
    EXPECT_NEAR(shadow.Direction().z, -0.3632f, 1e-4f);
    EXPECT_NEAR(shadow.Side().x, -0.3632f, 1e-4f);
    EXPECT_NEAR(shadow.Side().z, -0.7128f, 1e-4f);
    shadow.SetLightDirection({0.8f, 0, 0});
    EXPECT_NEAR(shadow.Direction().x, -0.3632f, 1e-4f);
    EXPECT_NEAR(shadow.Direction().z, -0.7128f, 1e-4f);
}

TEST_F(Shadows, TheSquareQuadLiesLiftedAndShiftedTowardZ) {
    shadow.SetSize(4);
    shadow.BuildQuad(tile, {10, 5, 20}, 1);
    ASSERT_EQ(shadow.VertexCount(), 4);
    // The sides are 4 long, but the middle is not at (10, 5, 20): it is moved by -0.02 in x and
    // 0.43 in z and lifted by 0.02.
    const float expected[4][3] = {
        {7.98f, 5.02f, 22.43f}, {11.98f, 5.02f, 22.43f}, {11.98f, 5.02f, 18.43f}, {7.98f, 5.02f, 18.43f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(shadow.DrawVertices()[i].x, expected[i][0], 1e-4f);
        EXPECT_NEAR(shadow.DrawVertices()[i].y, expected[i][1], 1e-4f);
        EXPECT_NEAR(shadow.DrawVertices()[i].z, expected[i][2], 1e-4f);
    }
    // Setting the centre also empties the mesh, so a shadow has to be built again after it before
    // anything can be drawn.
    shadow.SetCenter({10, 5, 20});
    EXPECT_EQ(shadow.RenderProjected(0, 0, -1), 1) << "an emptied mesh only switches fog off";
    EXPECT_EQ(shadow.TriangleCount(), 0);
}

TEST_F(Shadows, TerrainFitsRunOnceAtOnePointInModesZeroAndOneOnly) {
    shadow.SetSize(4);
    const D3DVECTOR at{300, 5, 300};
    shadow.BuildOnTerrain(tile, at, 0, 0);
    // Heights are stored in tenths, so 80 means 8.0. The second fit at the same point is skipped
    // and still shows 5.0, which means changed ground is not noticed in mode 0. Mode 2 fits again
    // each time.
    for (int16_t& h : tile->m_sHeights) h = 80;
    shadow.BuildOnTerrain(tile, at, 0, 0);
    EXPECT_FLOAT_EQ(shadow.DrawVertices()[0].y, 5.0f);
    shadow.BuildOnTerrain(tile, at, 0, 2);
    EXPECT_FLOAT_EQ(shadow.DrawVertices()[0].y, 8.0f);
}

TEST_F(Shadows, NearATilesLowEdgeTheNeighbourOrTheEdgeColumnGivesTheHeights) {
    shadow.SetSize(4);
    // Three units from the tile's low x edge, close enough for the grid to need heights from
    // beyond it. With no neighbour set, the tile's own edge gives 5.0 there.
    const D3DVECTOR at{tile->m_fOriginX + 3, 5, 300};
    shadow.BuildOnTerrain(tile, at, 0, 2);
    for (int i = 0; i < shadow.VertexCount(); ++i) EXPECT_FLOAT_EQ(shadow.DrawVertices()[i].y, 5.0f);

    JGround* west = test_support::FlatTile(0, 1, 9.0f);
    // Neighbour 2 is the tile on the low x side. The same point is fitted once more, which works
    // only because mode 2 does not skip it.
    tile->m_pNeighbour[2] = west;
    shadow.BuildOnTerrain(tile, at, 0, 2);
    bool west_heights = false;
    for (int i = 0; i < shadow.VertexCount(); ++i) {
        const GroundMarkVertex& v = shadow.DrawVertices()[i];
        if (v.x < tile->m_fOriginX - 2.01f) {
            EXPECT_FLOAT_EQ(v.y, 9.0f);
        }
        west_heights |= v.y > 5.01f;
    }
    // The loop alone would also accept a mesh that took nothing from the west tile, so this asks
    // for at least one vertex raised above 5.
    EXPECT_TRUE(west_heights);
    // Unlinked before the delete, since the tile would otherwise still point to it.
    tile->m_pNeighbour[2] = nullptr;
    delete west;
}

TEST_F(Shadows, FloorFitsFollowTheOptionAndEndAtTheFloorsEdge) {
    g_Options.Shadow = 2;
    shadow.SetSize(4);
    // A floor 10 units up over part of the grid.
    test_support::FloorSquare(*meshes, 1, 1, 290, 290, 301, 319, 10);
    shadow.BuildFromTriangles({300, 10, 300}, 1.0f, 0, 0, 1);
    EXPECT_EQ(shadow.GridTriangleCount(), 72) << "6 x 6 with fine set";
    ASSERT_GT(shadow.VertexCount(), 0);
    // Points without a floor lie at -999.93; the steep triangles joining them to the floor are
    // dropped, so no vertex lies between the two.
    int on_floor = 0;
    for (int i = 0; i < shadow.VertexCount(); ++i) {
        // Both accepted heights carry the same lift of 0.07: 10 + 0.07 on the floor, and -1000 +
        // 0.07 where no floor was found.
        const float y = shadow.DrawVertices()[i].y;
        EXPECT_TRUE(std::fabs(y - 10.07f) < 1e-3f || std::fabs(y + 999.93f) < 1e-2f) << y;
        on_floor += std::fabs(y - 10.07f) < 1e-3f ? 1 : 0;
    }
    EXPECT_GT(on_floor, 0);
    // The centre moves by half a unit so that this is a new point. Coarse cells give 4 * 4 * 2 =
    // 32 triangles, against 6 * 6 * 2 = 72 above.
    shadow.BuildFromTriangles({300.5f, 10, 300}, 1.0f, 0, 1, 1);
    EXPECT_EQ(shadow.GridTriangleCount(), 32) << "4 x 4 when coarse";

    g_nShadowAtStart = 0;
    // Empties the mesh of the previous fit first. The count of 0 below then shows that nothing new
    // was built.
    shadow.SetCenter({300, 10, 300});
    shadow.BuildFromTriangles({301, 10, 300}, 1.0f, 0, 0, 1);
    EXPECT_EQ(shadow.VertexCount(), 0) << "shadows off since start";
}

TEST_F(Shadows, ASmallCapacityOrAFailedAllocationNeverOverrunsOrDraws) {
    JShadow small;
    // Far too little room for size 30. The fit has to stay within the 40 it was given instead of
    // writing past them.
    small.Allocate(40);
    small.SetSize(30);
    small.BuildOnTerrain(tile, {300, 5, 300}, 0, 0);
    EXPECT_LT(small.VertexCount(), 40);
    EXPECT_LE(small.GridTriangleCount(), 39);

    // Allocate is not called here, as if it had failed. Both builders have to leave the mesh
    // empty, and drawing it still returns 1.
    JShadow none;
    none.SetSize(4);
    none.BuildOnTerrain(tile, {300, 5, 300}, 0, 0);
    none.BuildQuad(tile, {300, 5, 300}, 1);
    EXPECT_EQ(none.VertexCount(), 0);
    EXPECT_EQ(none.RenderProjected(0, 0, -1), 1);
}

TEST_F(Shadows, TheCharacterFitsInTheRenderedBandAtOneEightyAndNoneAtNineHundred) {
    g_Options.Shadow = 2;
    render->m_bPixelShader11 = 1;
    int16_t index = -1;
    JShadow* pooled = nullptr;
    // The manager is made again after the slot count changes, so the pooled shadow comes from a
    // manager built with 120 slots. The count is set to 210 at the end.
    g_nCharacterSlots = 120;
    meshes = std::make_unique<MeshManager>(nullptr);
    pooled = meshes->AllocShadow(0, &index, 0);
    ASSERT_NE(pooled, nullptr);
    pooled->SetSize(2);
    JHuman human;
    human.m_sShadowIndex = index;
    human.m_fHeight = 5;
    // d is a squared distance, so 900 is 30 units. At 900 the fit is left out only with option 2
    // and shaders together, and changing either one brings it back. 500 is still fitted with both.
    struct Case {
        float d;
        int option;
        int shaders;
        bool fitted;
    } cases[] = {
        {180, 2, 1, true}, {900, 2, 1, false}, {900, 1, 1, true}, {900, 2, 0, true}, {500, 2, 1, true}};
    float x = 300;
    for (const Case& c : cases) {
        g_Options.Shadow = c.option;
        render->m_bPixelShader11 = c.shaders;
        human.m_fDistSq = c.d;
        // Empties the fit of the previous case, so a vertex count above 0 can only come from the
        // PlaceShadow call below.
        pooled->SetCenter({0, 0, 0});
        // A new x for each case, because a fit at the same point could be skipped and would look
        // like "not fitted".
        x += 1;
        human.PlaceShadow(x, 300, tile);
        EXPECT_EQ(pooled->VertexCount() > 0, c.fitted) << c.d << " " << c.option << " " << c.shaders;
    }
    human.m_sShadowIndex = -1;
    g_nCharacterSlots = 210;
}

// On Mesa: the silhouette drawn into target 0 reaches target 1 through the copy passes, and the
// target bound before (a capture target) is bound again afterwards.
class ShadowTargets : public test_support::GlDeviceTest {};

TEST_F(ShadowTargets, ASilhouetteReachesTargetOneAndTheCaptureTargetIsBoundAgain) {
    RenderDevice rd(kWidth, kHeight, 32, 0);
    rd.m_pd3dDevice = device_;
    // The fixture keeps using the device as well, so the render device is given a reference of its
    // own.
    device_->AddRef();
    rd.m_dwWidth = kWidth;
    rd.m_dwHeight = kHeight;
    // The edge is set here and in the texture manager below, and the two have to agree. The
    // read-back at the end expects 64 * 64 pixels.
    rd.m_nTargetEdge = 64;
    rd.ResetStateCache();
    TextureManager textures(device_);
    textures.m_nTargetEdge = 64;
    ASSERT_TRUE(textures.CreateRenderTargets());
    g_Options.Shadow = 2;

    // A capture target as the glow pass binds it.
    IDirect3DTexture9* capture = nullptr;
    IDirect3DSurface9* capture_surface = nullptr;
    ASSERT_EQ(device_->CreateTexture(kWidth, kHeight, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                     D3DPOOL_DEFAULT, &capture, nullptr),
              D3D_OK);
    capture->GetSurfaceLevel(0, &capture_surface);
    device_->SetRenderTarget(0, capture_surface);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);

    JShadow shadow;
    shadow.Allocate(100);
    shadow.SetCenter({0, 0, 0});
    // From here until EndRenderToTexture, drawing goes to the shadow target and no longer to the
    // capture target bound above.
    ASSERT_EQ(shadow.RenderToTexture(), 1);
    // The model's stand-in: a pre-transformed quad in the middle of the target, opaque.
    const auto quad = test_support::ScreenQuad(16, 16, 48, 48, 0xFFFFFFFF);
    device_->SetFVF(test_support::kScreenVertexFvf);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad.data(), sizeof(test_support::ScreenVertex));
    shadow.EndRenderToTexture();
    device_->EndScene();

    IDirect3DSurface9* bound = nullptr;
    ASSERT_EQ(device_->GetRenderTarget(0, &bound), D3D_OK);
    EXPECT_EQ(bound, capture_surface);
    // GetRenderTarget adds a reference, which has to be given back. The same goes for the one
    // taken by GetSurfaceLevel, released at the end.
    bound->Release();
    // The viewport has to return to the full size as well, or later drawing would stay confined to
    // the small shadow target.
    EXPECT_EQ(rd.m_Viewport.Width, static_cast<DWORD>(kWidth));

    const auto pixels = test_support::ReadBackSurface(device_, textures.m_pShadowSurface[1]);
    ASSERT_EQ(pixels.size(), 64u * 64u);
    // Pixels are indexed row * 64 + column, and the top byte is alpha. Target 1 was not drawn to
    // directly here, so its alpha shows that the copy passes ran.
    EXPECT_GT(pixels[32 * 64 + 32] >> 24, 0u) << "alpha under the model";
    EXPECT_EQ(pixels[2 * 64 + 2] >> 24, 0u) << "clear around it";

    capture_surface->Release();
    capture->Release();
    g_Options = GameOptions{};
}

}  // namespace
