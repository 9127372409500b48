// Water surfaces and the water reflection on the recording device: extents, the visibility test,
// the animated water's point test and layers, the bump picture, the plain and reflecting draws, and
// the mirrored camera and the content of the reflection pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/game_clock.h"
#include "environment/jwater.h"
#include "render/texture_manager.h"
#include "scene/jscene.h"
#include "support/fakes.h"
#include "support/writers/static_mesh_writers.h"
#include "support/writers/texture_writers.h"
#include "world/jhuman_container.h"
#include "world/world_fixture.h"

namespace water_test {
namespace {

using platform::gfx::rec::Call;
using platform::gfx::rec::Op;

// The type under which StartMeshes registers the test's water mesh; a water of another number,
// such as 5209, finds none.
constexpr int kReflectingType = 5208;

// A placed object that counts its reflection-pass updates and draws.
struct CountingObject : JObject {
    int FrameMove() override {
        ++updates;
        return 1;
    }
    int Render() override {
        ++renders;
        return 1;
    }
    int updates = 0;
    int renders = 0;
};

struct CountingHumans : JHumanContainer {
    int RenderLarge() override {
        ++renders;
        return 1;
    }
    int renders = 0;
};

// Sets up what the waters look up by number: 410 effect textures, a mesh for the reflecting water
// and a field scene. Draws are then checked by comparing the textures bound on the recording
// device with those the texture manager gives for a number.
class WaterTest : public world_test::ObjectTest {
protected:
    void SetUp() override {
        Start({});
        // Effect textures up to 409, so that the water's numbers resolve.
        std::vector<std::string> effects;
        // The place in the list is the texture's number, so the files are made from 0 on without
        // gaps up to 409, the second layer of the animated water.
        for (int i = 0; i < 410; ++i) {
            effects.push_back("effect\\w" + std::to_string(i) + ".jit");
            folder.Write("effect/w" + std::to_string(i) + ".jit",
                         SolidJit(0xFF000000u | static_cast<uint32_t>(i)));
        }
        folder.Write("Effect/EffectTextureList.bin", test_support::TextureNameList(effects, 2048));
        ASSERT_TRUE(textures->ReadEffectTextureLists());
        test_support::Ms3MeshSpec quad;
        quad.diffuse = 1;
        quad.second_sets = 1;
        quad.materials = {{"", {"water.tga"}}};
        quad.positions = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}};
        quad.vertices = {{0, 0, 0, 0, 0, 0x66FFFFFF},
                         {1, 0, 1, 0, 1, 0x66FFFFFF},
                         {2, 1, 1, 1, 1, 0x66FFFFFF},
                         {3, 1, 0, 1, 0, 0x66FFFFFF}};
        quad.indices = {0, 1, 2, 0, 2, 3};
        quad.subsets = {{0, 2, 0, 4, 0, {10, -10, 0, 0, 10, -10}}};
        folder.Write("Objects/Water.ms3", test_support::Ms3MeshFile(quad));
        StartMeshes({{kReflectingType, "Objects\\Water.ms3"}});
        render->m_dwWidth = 640;
        render->m_dwHeight = 480;
        scene.m_nSceneID = kSceneField;
        own_humans = scene.m_pHumanContainer;
    }
    void TearDown() override {
        g_bSpecialArea = 0;
        // The reflection test leaves pointers to its local objects in the slots and the container.
        // Those objects are gone by now, so the pointers must be replaced before the base takes
        // the scene down.
        for (JObject*& object : scene.m_pObjectSlots) object = nullptr;
        scene.m_pHumanContainer = own_humans;
        world_test::ObjectTest::TearDown();
    }
    static std::unique_ptr<JWater> MakeWater(float height = 0) {
        auto water = std::make_unique<JWater>(100, height, 100, 8, 8, -1, kSceneField, 0, 0);
        water->m_nType = kReflectingType;
        return water;
    }
    static D3DXVECTOR3 Eye(const D3DXMATRIX& view) {
        D3DXMATRIX inverse;
        // The view matrix takes the world to the camera, so the translation row of its inverse is
        // the eye's place in the world.
        D3DXMatrixInverse(&inverse, nullptr, &view);
        return D3DXVECTOR3(inverse._41, inverse._42, inverse._43);
    }
    // The value of a render or stage state as last set, or -1.
    int64_t LastRenderState(D3DRENDERSTATETYPE state) {
        // Wider than a DWORD, so that -1 cannot be mistaken for a value that was set.
        int64_t value = -1;
        for (const Call& c : Calls({Op::kSetRenderState}))
            if (c.args[0] == state) value = c.args[1];
        return value;
    }
    JHumanContainer* own_humans = nullptr;

    std::vector<const void*> DrawnTextures(DWORD stage) {
        std::vector<const void*> out;
        // Each draw keeps the textures bound when it was made, so a later change of a stage does
        // not alter the list.
        for (const Call& c : Calls({Op::kDraw})) out.push_back(c.draw->textures[stage]);
        return out;
    }
};

TEST_F(WaterTest, ExtentsAndGridCountsFollowTheRecordSize) {
    struct Case {
        float size;
        float extent;
        int grid;
    } cases[] = {{0, 6, 3}, {1, 6, 3}, {1.9f, 6, 3}, {2, 4, 2}, {-10, 12, 6}, {7.5f, 9.5f, 4}};
    // The extent is the size without its sign plus 2, and a size under 2 then counts as 4: -10
    // gives 12, 1.9 gives 6. The grid count is half the extent cut to a whole number, so 9.5 gives
    // 4.
    for (const Case& c : cases) {
        JWater2 animated(1, 0, 0, 0, c.size, c.size, 0xFFFFFFFF, 8, 8);
        JWater reflecting(0, 0, 0, c.size, c.size, -1, 0, 0, 0);
        EXPECT_FLOAT_EQ(animated.m_fSizeX, c.extent) << c.size;
        EXPECT_EQ(animated.m_nGridZ, c.grid) << c.size;
        EXPECT_FLOAT_EQ(reflecting.m_fSizeZ, c.extent) << c.size;
        EXPECT_EQ(reflecting.m_nGridX, c.grid) << c.size;
    }
}

TEST_F(WaterTest, VisibilityByHeightDistanceAndObjectDistance) {
    auto made = MakeWater(5);
    JWater& water = *made;
    // Looking away from the water: no test point lands near the screen.
    LookFrom({100, 4, 120}, {100, 4, 200});
    EXPECT_EQ(water.CheckVisible(), 0) << "above the eye, however near";
    LookFrom({100, 20, 150}, {100, 20, 300});
    EXPECT_EQ(water.CheckVisible(), 1) << "within 80 units";
    // The limits are squared distances: 300 units along z and 15 in height give 90225. No new
    // answer is worked out there, so the 1 comes from the call before, and clearing m_bVisible
    // turns it into 0.
    LookFrom({100, 20, 400}, {100, 20, 500});
    EXPECT_EQ(water.CheckVisible(), 1) << "beyond 80000 the last answer stands";
    water.m_bVisible = 0;
    EXPECT_EQ(water.CheckVisible(), 0);

    // Animated water: hidden beyond 10000 with [ObjectDistance] 0 and beyond 15000 with 1, even on
    // screen; with 2 only the screen test counts.
    JWater2 animated(1, 100, 0, 100, 8, 8, 0xFFFFFFFF, 8, 8);
    // 110 units along z and 10 in height are 12200 squared, between the two limits; the later eye
    // at z -30 gives 17000, past both.
    LookFrom({100, 10, -10}, {100, 0, 100});  // 111 units away, looking at it
    for (int distance : {0, 1, 2}) {
        g_Options.ObjectDistance = distance;
        EXPECT_EQ(animated.CheckVisible(), distance == 0 ? 0 : 1) << distance;
    }
    LookFrom({100, 10, -30}, {100, 0, 100});  // 130 units
    g_Options.ObjectDistance = 1;
    EXPECT_EQ(animated.CheckVisible(), 0);
    g_Options.ObjectDistance = 2;
    EXPECT_EQ(animated.CheckVisible(), 1);
}

TEST_F(WaterTest, ContainsPointCountsTheLeftAndTopEdgesOnly) {
    JWater2 water(1, 100, 0, 100, 8, 8, 0xFFFFFFFF, 8, 8);  // extent 10: the rectangle 92..108
    water.m_sExtra1 = 408;
    EXPECT_EQ(water.ContainsPoint(100, 100), 0) << "not while hidden";
    water.m_bVisible = 1;
    EXPECT_EQ(water.ContainsPoint(92, 92), 408);
    EXPECT_EQ(water.ContainsPoint(107.9f, 107.9f), 408);
    EXPECT_EQ(water.ContainsPoint(108, 100), 0);
    EXPECT_EQ(water.ContainsPoint(100, 108), 0);
    EXPECT_EQ(water.ContainsPoint(91.9f, 100), 0);
    // Comparisons with NaN are false, so the test has to ask whether the point is inside; asking
    // whether it is outside would let NaN through.
    EXPECT_EQ(water.ContainsPoint(NAN, 100), 0);
}

TEST_F(WaterTest, AnimatedWaterDrawsTwoLayersAndSwitches408To409) {
    JWater2 water(2, 100, 0, 100, 8, 8, 0xFFFFFFFF, 8, 8);
    water.m_sExtra1 = 408;
    water.m_sExtra2 = 7;
    ASSERT_EQ(water.Init(), 1);
    ASSERT_NE(water.m_pVertexBuffer, nullptr);
    water.m_bVisible = 1;
    recorder->ClearCalls();
    EXPECT_EQ(water.Render(), 1);
    // An m_sExtra1 of 408 brings 409 as the second layer, and the 7 in m_sExtra2 picks no texture
    // here.
    EXPECT_EQ(DrawnTextures(0),
              (std::vector<const void*>{textures->GetEffectTexture(408), textures->GetEffectTexture(409)}));
    const auto draws = Calls({Op::kDraw});
    ASSERT_EQ(draws.size(), 2u);
    // Extent 10 gives 5 points a side, so 4 x 4 cells of two triangles, 32 in all.
    EXPECT_EQ(draws[0].draw->primitive_count, 2u * 4 * 4) << "a 5 x 5 grid";
    EXPECT_EQ(LastRenderState(D3DRS_DESTBLEND), D3DBLEND_INVSRCALPHA);
    EXPECT_EQ(LastRenderState(D3DRS_ZWRITEENABLE), 0);

    // A record of any size builds a grid within 16-bit indices, or none.
    for (float size : {1e9f, -3e38f, NAN, 70000.0f}) {
        // 70000 alone would ask for 35001 points a side. NaN and -3e38 have no int value at all,
        // so the size has to be limited before it is converted.
        JWater2 huge(1, 0, 0, 0, size, size, 0xFFFFFFFF, 8, 8);
        EXPECT_EQ(huge.Init(), 1);
        EXPECT_LE(static_cast<int64_t>(huge.m_nGridX) * huge.m_nGridZ, 65536) << size;
    }
}

TEST_F(WaterTest, TheBumpPictureMirrorsBothHalvesOfTheScriptedValues) {
    std::vector<int> values;
    // 7919 is odd, so none of the 32768 values repeats. They are just enough for two bytes in each
    // of 128 x 128 texels, the quarter of the picture that is filled from rand and then mirrored.
    for (int i = 0; i < 128 * 128 * 2; ++i) values.push_back((i * 7919) % 32768);
    test_support::ScriptedRand rand(values);
    auto made = MakeWater();
    JWater& water = *made;
    ASSERT_EQ(water.CreateBumpTexture(), 1);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(water.m_pBumpTexture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const auto* bits = static_cast<const uint8_t*>(locked.pBits);
    auto texel = [&](int r, int c) { return bits + r * locked.Pitch + c * 2; };
    // Two values make a texel. 255.999 keeps the largest value, 32767, at 255, where 256 would
    // wrap to 0 in a byte; values[1], 7919, becomes 61.
    EXPECT_EQ(texel(0, 0)[0], static_cast<uint8_t>(static_cast<int>(values[0] / 32767.0 * 255.999)));
    EXPECT_EQ(texel(0, 0)[1], static_cast<uint8_t>(static_cast<int>(values[1] / 32767.0 * 255.999)));
    EXPECT_EQ(texel(0, 1)[0], static_cast<uint8_t>(static_cast<int>(values[2] / 32767.0 * 255.999)));
    for (int r : {0, 5, 127}) {
        for (int c : {0, 9, 127}) {
            EXPECT_EQ(std::memcmp(texel(r, c), texel(r, 255 - c), 2), 0);
            EXPECT_EQ(std::memcmp(texel(r, c), texel(255 - r, c), 2), 0);
            EXPECT_EQ(std::memcmp(texel(r, c), texel(255 - r, 255 - c), 2), 0);
        }
    }
    water.m_pBumpTexture->UnlockRect(0);

    auto no_mesh = MakeWater();
    no_mesh->m_nType = 5209;
    // Made visible so that the 0 from DrawSurface comes from the missing mesh and not from a
    // hidden water.
    no_mesh->m_bVisible = 1;
    EXPECT_EQ(no_mesh->CreateBumpTexture(), 0);
    EXPECT_EQ(no_mesh->DrawSurface(0), 0) << "no mesh: nothing drawn";
}

TEST_F(WaterTest, WithoutReflectionsTheWaterIsTexture3BlendedWithoutDepthWrites) {
    auto made = MakeWater();
    JWater& water = *made;
    water.m_bVisible = 1;
    g_Options.Reflection = 0;
    g_bWaterDrawn = 0;
    recorder->ClearCalls();
    EXPECT_EQ(water.DrawSurface(0), 1);
    EXPECT_EQ(water.m_bDrawn, 1);
    EXPECT_EQ(DrawnTextures(0), std::vector<const void*>{textures->GetEffectTexture(3)});
    EXPECT_EQ(LastRenderState(D3DRS_ALPHABLENDENABLE), 0) << "switched off after the draw";
    const auto draw_states = Calls({Op::kSetRenderState, Op::kDraw});
    // The states in force at the draw are wanted, so the loop stops at the first draw;
    // LastRenderState would give what is set after it. The starting values are the wrong answers,
    // so both states must really be set.
    bool blended = false;
    bool writes = true;
    for (const Call& c : draw_states) {
        if (c.op == Op::kDraw) break;
        if (c.args[0] == D3DRS_ALPHABLENDENABLE) blended = c.args[1] != 0;
        if (c.args[0] == D3DRS_ZWRITEENABLE) writes = c.args[1] != 0;
    }
    EXPECT_TRUE(blended);
    EXPECT_FALSE(writes);
    EXPECT_EQ(g_bWaterDrawn, 1);

    // Reflecting: the bump picture on stage 0, the fixed texture 23 for a water that is not the
    // nearest, the reflection for the nearest.
    g_Options.Reflection = 1;
    ASSERT_EQ(water.CreateBumpTexture(), 1);
    recorder->ClearCalls();
    water.DrawSurface(0);
    water.DrawSurface(1);
    EXPECT_EQ(DrawnTextures(0), (std::vector<const void*>{water.m_pBumpTexture, water.m_pBumpTexture}));
    EXPECT_EQ(DrawnTextures(1),
              (std::vector<const void*>{textures->GetEffectTexture(23), textures->m_pReflectionTexture}));

    g_bSpecialArea = 1;
    recorder->ClearCalls();
    // The answer is still 1, so a caller cannot tell from it whether the water was drawn.
    EXPECT_EQ(water.DrawSurface(1), 1);
    EXPECT_TRUE(Calls({Op::kDraw}).empty()) << "nothing in a special area";
}

TEST_F(WaterTest, TheReflectionMirrorsTheEyeAndDrawsObjectsFromSetting2) {
    ASSERT_TRUE(textures->CreateRenderTargets());
    LookFrom({50, 10, 50}, {50, 10, 60});  // level view: the direction is (0, 0, 1)
    Camera().m_fPitch = 0;
    Camera().m_fYaw = 3.14159265f / 2;
    JWaterRenderer renderer(0);
    renderer.Init();
    CountingObject object;
    CountingHumans humans;
    scene.m_pObjectSlots[0] = &object;
    scene.m_pHumanContainer = &humans;

    D3DVECTOR direction{};
    Camera().GetDirection(&direction);
    for (int setting : {1, 2}) {
        g_Options.Reflection = setting;
        recorder->ClearCalls();
        EXPECT_EQ(renderer.RenderReflection(), 1);
        const D3DXVECTOR3 eye = Eye(renderer.m_matView);
        // The mirrored eye is at y -10 and the mirrored direction has its y reversed, so one unit
        // back along it gives -10 + direction.y, while x loses direction.x as it would unmirrored.
        EXPECT_NEAR(eye.y, -10 + direction.y, 1e-4) << "mirrored at height 0, a step back";
        EXPECT_NEAR(eye.x, 50 - direction.x, 1e-4);
        const auto targets = Calls({Op::kSetRenderTarget});
        ASSERT_EQ(targets.size(), 2u);
        EXPECT_EQ(targets[0].object, textures->m_pReflectionSurface);
        // A clip plane left on would cut the draws that follow the pass.
        EXPECT_EQ(LastRenderState(D3DRS_CLIPPLANEENABLE), 0);
    }
    // The counts run over both settings, so 1 means that one of the two passes drew.
    EXPECT_EQ(object.updates, 1) << "objects only from setting 2, each updated before it is drawn";
    EXPECT_EQ(object.renders, 1) << "objects only from setting 2";
    EXPECT_EQ(humans.renders, 1);

    g_bSpecialArea = 1;
    recorder->ClearCalls();
    renderer.RenderReflection();
    EXPECT_TRUE(Calls({Op::kSetRenderTarget}).empty());
}

}  // namespace
}  // namespace water_test
