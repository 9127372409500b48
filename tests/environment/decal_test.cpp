// Ground decals: the terrain and floor fits, the shared clipping and slope tests, the quad, the
// spin and the drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/options.h"
#include "environment/jdecal.h"
#include "environment/terrain_fixture.h"
#include "support/ground_marks.h"

namespace {

using platform::gfx::rec::Op;

// Decals are fitted to a flat tile of height 5, or to the floor, and judged by the clipped mesh,
// the quad and the calls recorded on the device. A fit must come before drawing, since Render
// without triangles issues no draw. The fixture's decal is given an owner and a pool slot because
// an untaken one does not clip. Its tile is shared with the scene, and tests may change its
// heights or its valid flag because each test gets a new one.
class Decals : public terrain_test::TerrainTest {
protected:
    void SetUp() override {
        TerrainTest::SetUp();
        tile = test_support::FlatTile(1, 1, 5.0f);
        scene.m_pGround[1][1] = tile;
        decal.AllocateBuffers(1000);
        // A taken pool entry may clip.
        decal.m_sOwner = 0;
        decal.m_sPoolIndex = 0;
    }
    void TearDown() override {
        // The scene lets go of the tile before it is deleted, so that the base teardown does not
        // meet a dangling pointer.
        scene.m_pGround[1][1] = nullptr;
        delete tile;
        g_Options = GameOptions{};
        TerrainTest::TearDown();
    }
    // The largest distance of a clipped vertex from the centre along x and along z.
    void Reach(float* x, float* z) const {
        *x = *z = 0;
        for (int i = 0; i < decal.VertexCount(); ++i) {
            *x = std::max(*x, std::fabs(decal.ClippedVertices()[i * 3] - decal.m_vCenter.x));
            *z = std::max(*z, std::fabs(decal.ClippedVertices()[i * 3 + 2] - decal.m_vCenter.z));
        }
    }
    JGround* tile = nullptr;
    JDecal decal;
};

TEST_F(Decals, ASizeTwoDecalOnFlatGroundReachesOneAndAQuarterWithItsTextureEdgeToEdge) {
    decal.Reset(5, 2.0f, 0, 0xFFFFFFFF);
    // The centre lies off whole coordinates, so the edges have to come from clipping and not from
    // ground vertices that happen to fit.
    decal.SetPositionOnGround(tile, {300.3f, 5.0f, 310.7f}, 0, 2);
    ASSERT_GT(decal.TriangleCount(), 0);
    ASSERT_TRUE(decal.DrawReady());
    float x = 0, z = 0;
    Reach(&x, &z);
    // Half of size 2 is 1, and the square reaches 1.25 times that.
    EXPECT_NEAR(x, 1.25f, 1e-4f);
    EXPECT_NEAR(z, 1.25f, 1e-4f);
    // Started at the opposite ends of the range, so that the first coordinate replaces both.
    float lo = 1, hi = 0;
    for (int i = 0; i < decal.VertexCount() * 2; ++i) {
        const float t = decal.TexCoords()[i];
        EXPECT_GE(t, -1e-5f);
        EXPECT_LE(t, 1 + 1e-5f);
        lo = std::min(lo, t);
        hi = std::max(hi, t);
    }
    EXPECT_NEAR(lo, 0.0f, 1e-5f);
    EXPECT_NEAR(hi, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(decal.DrawVertices()[0].y, 5.0f);
}

TEST_F(Decals, ASecondFitAtTheSamePointBuildsOnlyForAxisKindsAboveOne) {
    decal.Reset(5, 2.0f, 0, 0xFFFFFFFF);
    const D3DVECTOR at{300, 5, 300};
    decal.SetPositionOnGround(tile, at, 0, 0);
    // Heights are stored in tenths, so 70 is 7.0. The ground now differs from the fitted mesh,
    // which shows whether a call built again.
    for (int16_t& h : tile->m_sHeights) h = 70;
    decal.SetPositionOnGround(tile, at, 0, 0);
    EXPECT_FLOAT_EQ(decal.DrawVertices()[0].y, 5.0f) << "kind 0 keeps the mesh";
    decal.SetPositionOnGround(tile, at, 0, 2);
    EXPECT_FLOAT_EQ(decal.DrawVertices()[0].y, 7.0f) << "kind 2 builds again";
}

TEST_F(Decals, OnlyTakenPoolEntriesAndTheScenesTwoDecalsClip) {
    struct Case {
        int16_t owner, slot;
        bool clips;
    } cases[] = {{-1, 3, false},
                 {5, 3, true},
                 {100, 3, false},
                 {0, -1, false},
                 {30000, JDecal::kTargetRingSlot, true},
                 {30001, JDecal::kAreaCursorSlot, true}};
    for (const Case& c : cases) {
        // A fresh decal for each case, so that no mesh from the case before can be counted.
        JDecal d;
        d.AllocateBuffers(200);
        d.m_sOwner = c.owner;
        d.m_sPoolIndex = c.slot;
        d.Reset(5, 2.0f, 0, 0xFFFFFFFF);
        d.SetPositionOnGround(tile, {300, 5, 300}, 0, 2);
        EXPECT_EQ(d.TriangleCount() > 0, c.clips) << c.owner << " " << c.slot;
    }
}

TEST_F(Decals, TrianglesSteeperThanAboutEightyOneDegreesAreNotCovered) {
    ground_clip::Square square;
    square.centre = {0, 0, 0.5f};
    square.u = {0, 0, 0.8f};
    square.size = 10;
    ground_clip::ComputePlanes(square);
    // The triangle rises from the z axis at the given angle, so its normal's vertical part is
    // cos(phi): about 0.174 at 80 degrees and 0.139 at 82, on either side of the limit.
    for (const auto& [degrees, kept] : {std::pair{80.0f, true}, std::pair{82.0f, false}}) {
        const float phi = degrees * 3.14159265f / 180.0f;
        const float vertices[9] = {0, 0, 0, 0, 0, 1, std::cos(phi), std::sin(phi), 0};
        const uint16_t triangle[3] = {0, 1, 2};
        float out[30];
        uint16_t tris[30];
        float uv[20];
        // Room for 10 vertices: three floats each in out, two each in uv, and 30 indices for 10
        // triangles.
        ground_clip::ClippedMesh mesh{10, out, tris, uv};
        ground_clip::ClipTriangles(square, mesh, 1, triangle, vertices, 3, false, false);
        EXPECT_EQ(mesh.triangleCount > 0, kept) << degrees;
    }
}

TEST_F(Decals, AFloorFitOfSizeTwelveCoversOnlySixUnitsAroundTheCentre) {
    decal.Reset(5, 12.0f, 0, 0xFFFFFFFF);
    decal.SetPosition({300, 5, 300}, 0, 0, 0, 1);
    ASSERT_GT(decal.TriangleCount(), 0);
    float x = 0, z = 0;
    Reach(&x, &z);
    // The square reaches 7.5, the grid only 6 (half extent halved above size 10).
    EXPECT_LE(x, 6.0f + 1e-3f);
    EXPECT_LE(z, 6.0f + 1e-3f);
    EXPECT_GT(x, 5.5f);
    // The terrain's 5 plus a lift of 0.07 over the surface.
    EXPECT_FLOAT_EQ(decal.DrawVertices()[0].y, 5.07f) << "on the terrain where no floor is";
    // A tile whose files did not load whole answers nothing (its map-file flag may still be up).
    tile->m_bValid.store(0);
    // One unit further on, so that the mesh kept from the first point cannot answer. With no
    // ground found the height is -1000, and the lift is still added.
    decal.SetPosition({301, 5, 300}, 0, 0, 0, 1);
    ASSERT_GT(decal.TriangleCount(), 0);
    EXPECT_FLOAT_EQ(decal.DrawVertices()[0].y, -1000.0f + 0.07f);
}

TEST_F(Decals, AnyDecalSizeStaysWithinTheArrays) {
    // NaN fails every ordered comparison and can slip past a plain limit check; 1e30 is too large
    // for any integer grid count.
    for (const float size : {60.0f, 400.0f, 1e30f, -5.0f, std::nanf("")}) {
        JDecal d;
        d.AllocateBuffers(800);
        d.m_sOwner = 1;
        d.m_sPoolIndex = 1;
        d.Reset(5, size, 0, 0xFFFFFFFF);
        d.SetPositionOnGround(tile, {300, 5, 300}, 0, 2);
        d.SetPosition({300, 5, 300}, 0, 2, 0, 1);
        EXPECT_LE(d.VertexCount(), 800);
        EXPECT_LE(d.GridTriangleCount(), 800);
    }
}

TEST_F(Decals, SpinTenTurnsTheTextureOnceInTwelveSeconds) {
    decal.Reset(5, 2.0f, 0, 0xFFFFFFFF);
    // Spin 10 turns by -30 degrees a second, which is -pi after 6 s and -2 pi after 12 s. The
    // angle is left at the full turn and not wrapped to 0.
    decal.m_sSpin = 10;
    decal.SetPositionOnGround(tile, {300, 5, 300}, 0, 2);
    tick.Advance(6000);
    clock.Update();
    decal.Render(0, 0, -1);
    EXPECT_NEAR(decal.m_fAngle, -3.14159265f, 1e-3f);
    tick.Advance(6000);
    clock.Update();
    decal.Render(0, 0, -1);
    EXPECT_NEAR(std::fmod(decal.m_fAngle, 6.2831853f), 0.0f, 1e-3f);
    EXPECT_NEAR(decal.m_fAngle, -6.2831853f, 1e-3f) << "one whole turn";
}

TEST_F(Decals, DrawingRecordsOneIndexedListAndOnlyFogOffWithoutTriangles) {
    auto* device = static_cast<platform::gfx::rec::RecordingDevice*>(render->m_pd3dDevice);
    device->ClearCalls();
    decal.Reset(5, 2.0f, 1, 0x80FF0000);
    // No fit has been made since the reset, so there are no triangles: the fog state is written
    // and nothing is drawn.
    decal.Render(0, 0, -1);
    EXPECT_TRUE(device->Draws().empty());
    EXPECT_EQ(render->m_dwRenderStateCache[D3DRS_FOGENABLE], 0u);

    decal.SetPositionOnGround(tile, {300, 5, 300}, 0, 2);
    decal.Render(1, 9.0f, -1);
    const auto draws = device->Draws();
    ASSERT_EQ(draws.size(), 1u);
    const auto vertices = draws[0]->Vertices();
    ASSERT_FALSE(vertices.empty());
    EXPECT_EQ(vertices[0].diffuse, 0x80FF0000u);
    EXPECT_FLOAT_EQ(vertices[0].y, 9.0f) << "the flag lays every vertex at the height";
    EXPECT_EQ(render->m_dwRenderStateCache[D3DRS_DESTBLEND], static_cast<DWORD>(D3DBLEND_INVSRCALPHA));

    // A flat cursor quad lies exactly at the point; the ring's is lifted toward +z.
    decal.m_sFlatQuad = 1;
    decal.SetQuad(tile, {10, 5, 20}, 1);
    // Size 2 has a half extent of 1, so the first corner is (10 - 1, 20 + 1). The ring's corner is
    // shifted from there by -0.02 in x and 0.43 in z.
    EXPECT_FLOAT_EQ(decal.m_QuadVertices[0].x, 9.0f);
    EXPECT_FLOAT_EQ(decal.m_QuadVertices[0].z, 21.0f);
    decal.m_sFlatQuad = 0;
    decal.SetQuad(tile, {10, 5, 20}, 1);
    EXPECT_FLOAT_EQ(decal.m_QuadVertices[0].x, 8.98f);
    EXPECT_FLOAT_EQ(decal.m_QuadVertices[0].z, 21.43f);
}

TEST_F(Decals, TheLightMapDrawingTurnsBackByItsAngleOrZoomsAndKeepsTheSpinAngle) {
    auto* device = static_cast<platform::gfx::rec::RecordingDevice*>(render->m_pd3dDevice);
    decal.Reset(5, 2.0f, 1, 0xFFFFFFFF);
    decal.SetPositionOnGround(tile, {300, 5, 300}, 0, 2);
    ASSERT_GT(decal.TriangleCount(), 0);
    tick.Advance(3000);
    clock.Update();
    constexpr float kQuarterTurn = -1.5707963f;  // spin 10 after 3 s
    // The turn is about the texture's centre (0.5, 0.5), hence m31 = 0.5 - 0.5 cos + 0.5 sin. A
    // zoom of 2 replaces the turn by a scale of 1/2, and m31 = 0.5 - 0.5 x 0.5 = 0.25 keeps the
    // centre in place.
    const struct {
        int16_t spin;
        float angle, zoom;
        bool transform;
        float m11, m12, m31;  // the expected texture matrix
        float keptAngle;      // the decal's angle afterwards
    } cases[] = {
        {0, 0, 0, false, 0, 0, 0, 9.0f},
        {0, 0.5f, 0, true, std::cos(-0.5f), std::sin(-0.5f),
         0.5f - 0.5f * std::cos(-0.5f) + 0.5f * std::sin(-0.5f), 9.0f},
        {10, 0.5f, 0, true, std::cos(kQuarterTurn - 0.5f), std::sin(kQuarterTurn - 0.5f),
         0.5f - 0.5f * std::cos(kQuarterTurn - 0.5f) + 0.5f * std::sin(kQuarterTurn - 0.5f), kQuarterTurn},
        {10, 0.5f, 2.0f, true, 0.5f, 0, 0.25f, kQuarterTurn},
    };
    for (const auto& c : cases) {
        decal.m_sSpin = c.spin;
        // 9 is a marker: it survives when the spin is 0, and with spin 10 it is replaced by the
        // spin angle alone, without the light map's own angle.
        decal.m_fAngle = 9.0f;
        device->ClearCalls();
        decal.RenderLightMap(0, 0, -1, c.angle, c.zoom);
        const auto calls = device->Calls({Op::kSetTransform});
        const auto texture = std::find_if(calls.begin(), calls.end(), [](const auto& call) {
            return call.args[0] == static_cast<uint32_t>(D3DTS_TEXTURE0);
        });
        // An ASSERT and not an EXPECT, because the iterator is dereferenced below and must not be
        // the end.
        ASSERT_EQ(texture != calls.end(), c.transform) << c.spin << " " << c.angle << " " << c.zoom;
        EXPECT_NEAR(decal.m_fAngle, c.keptAngle, 1e-4f) << c.spin << " " << c.zoom;
        if (!c.transform) continue;
        EXPECT_NEAR(texture->floats[0], c.m11, 1e-4f) << c.spin << " " << c.zoom;
        EXPECT_NEAR(texture->floats[1], c.m12, 1e-4f) << c.spin << " " << c.zoom;
        // Element 8 of the row-major matrix is the first of the third row, where a two-coordinate
        // texture transform keeps its shift along u.
        EXPECT_NEAR(texture->floats[8], c.m31, 1e-4f) << c.spin << " " << c.zoom;
    }
}

}  // namespace
