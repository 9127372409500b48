// Skinned models on the OpenGL device (Mesa): a one-bone quad part drawn through the first
// skinning shader follows its bone; a weapon draws lit, glowing and as a shadow through the
// device's weapon shaders.
#include <gtest/gtest.h>

#include "effect/effect_manager.h"
#include "skin_fixture.h"
#include "support/gfx_devices.h"
#include "support/process.h"
#include "world/jeffect_swing.h"

namespace world_test {
namespace {

constexpr D3DCOLOR kClear = 0xFF203040;
constexpr int kType = 120;

class SkinGl : public ObjectGlTest {
protected:
    SkinGl() : ObjectGlTest(kClear) {}
    // Asks for red to lead green and blue by more than 32 instead of for an exact colour, so
    // lighting may darken the texture. The clear colour fails already on its red of 32.
    bool Reddish(D3DCOLOR c) {
        const int r = (c >> 16) & 0xFF;
        const int g = (c >> 8) & 0xFF;
        const int b = c & 0xFF;
        return r > 64 && r > g + 32 && r > b + 32;
    }
};

TEST_F(SkinGl, AOneBoneQuadFollowsItsBone) {
    StartObjects(device_, kWidth, kHeight, {{"texture\\tst010100.jit", 0xFFFF0000}});
    StartMeshes({{21, "Objects\\Sword.ms2"}});
    DescribeSkinKind({.index = kType, .parts = 1});
    test_support::SkinPartSpec quad = test_support::SkinQuadSpec(1.0f, 0, 0, 0, 1);
    // One influence in render mode 0 selects the first skinning shader. Drawing both sides keeps
    // culling from deciding whether the quad is seen.
    quad.influences = 1;
    quad.double_sided = 1;
    folder.Write("Mesh/tst010101.msh", test_support::SkinPartFileBytes(quad));
    SkinAppearance appearance{};
    appearance.wMesh[0] = 1;
    JSkinMesh model(&appearance, kType, 4, 0, 0, 0);
    ASSERT_EQ(model.Load(1), 0);
    // Yaw pi undoes the half turn every model gets, so model x is world x.
    model.SetAngle(3.14159265f, 0, 0);
    model.m_bAnimated = 1;
    LookFrom({0, 0, -3}, {0, 0, 0});
    int right_x = 0;
    int right_y = 0;
    // Finds the pixel column of world x = 1, where the bone will move the quad. It must lie
    // clearly right of the centre, or the two samples could not tell the positions apart.
    ASSERT_TRUE(render->WorldToScreen(1.0f, 0, 0, &right_x, &right_y));
    ASSERT_GT(right_x, static_cast<int>(kWidth) / 2 + 4);

    int result = 0;
    Frame([&] { result = model.Render(0, 0, 1, nullptr, 0, 0, 0, 0, 0, 0); });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(Reddish(Pixel(kWidth / 2, kHeight / 2))) << std::hex << Pixel(kWidth / 2, kHeight / 2);
    // Before the move the target pixel must still show the clear colour; otherwise finding red
    // there later would prove nothing.
    EXPECT_TRUE(test_support::ColorNear(Pixel(static_cast<UINT>(right_x), kHeight / 2), kClear, 2));

    // The local matrix is changed directly and Animate is not called, so the next Render has to
    // compose the bone again from this value for the quad to move.
    D3DXMatrixTranslation(&model.m_Bones[0].matLocal, 1, 0, 0);
    Frame([&] { result = model.Render(0, 0, 1, nullptr, 0, 0, 0, 0, 0, 0); });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(test_support::ColorNear(Pixel(kWidth / 2 - 4, kHeight / 2), kClear, 2));
    EXPECT_TRUE(Reddish(Pixel(static_cast<UINT>(right_x), kHeight / 2)))
        << std::hex << Pixel(static_cast<UINT>(right_x), kHeight / 2);
}

TEST_F(SkinGl, AWeaponDrawsLitGlowingAndAsAShadow) {
    StartObjects(device_, kWidth, kHeight,
                 {{"texture\\sword.jit", 0xFF808080}, {"texture\\swordef.jit", 0xFFFFFFFF}});
    ASSERT_EQ(render->LoadPixelShaders(), 1);
    test_support::Ms2MeshSpec sword = test_support::Ms2QuadSpec(1.0f);
    sword.textures = {"sword.tga"};
    folder.Write("Objects/Sword.ms2", test_support::Ms2MeshFile(sword));
    StartMeshes({{21, "Objects\\Sword.ms2"}});
    EffectManager effects;
    // Entry 5 gives a green glow with a period of 1000. It takes effect only for the second model,
    // whose weapon slot has colour code 5.
    effects.m_pTables->PartColour[5].dwColour = 0xFF00FF00;
    effects.m_pTables->PartColour[5].wValue = 1000;
    constexpr int kArmed = 5;
    // The kind has no body parts, so whatever covers the centre pixel comes from the weapon. The
    // weapon bone set then places the first weapon at bone 1.
    DescribeSkinKind({.index = kArmed, .bones = {{-1, 0}, {0, 1}}, .parts = 0});
    g_WeaponBoneSets[kArmed] = WeaponBoneSet{{1, 0, 0, 0}};
    SkinAppearance appearance{};
    appearance.wMesh[9] = 21;
    // Prepares both models alike so that their pixels can be compared. The phase offset is zeroed
    // because a constructed one may be up to 900 ms and would shift the glow. A failed ASSERT in
    // here leaves the lambda, not the test.
    auto arm = [&](JSkinMesh& m) {
        ASSERT_EQ(m.Load(1), 0);
        m.SetAngle(3.14159265f, 0, 0);
        m.m_bAnimated = 1;
        m.m_bDrawWeapons = 1;
        m.m_sShineTexture = 4;
        m.m_nPhaseOffset = 0;
    };
    JSkinMesh model(&appearance, kArmed, 4, 0, 0, 0);
    arm(model);
    // Half a period in: the glow at full strength.
    clock.m_nCurrentTime = 50500;
    render->m_Light[1].Direction = D3DVECTOR{0, 0, -1};
    LookFrom({0, 0, -3}, {0, 0, 0});
    // Draws one frame in the given mode and returns its centre pixel, which lies on the weapon
    // when the weapon is drawn.
    auto centre = [&](int mode) {
        Frame([&] { EXPECT_EQ(model.Render(mode, 0, 1, nullptr, 0, 0, 0, 0, 0, 0), 1); });
        return Pixel(kWidth / 2, kHeight / 2);
    };
    const D3DCOLOR plain = centre(4);
    EXPECT_FALSE(test_support::ColorNear(plain, kClear, 8)) << std::hex << plain;
    const D3DCOLOR shadow = centre(2);
    EXPECT_FALSE(test_support::ColorNear(shadow, kClear, 8)) << std::hex << shadow;

    // The colour code is set before the second model is built from the appearance. The first model
    // has already been drawn without it and serves as the reference.
    appearance.byColourCode[9] = 5;
    JSkinMesh glowing(&appearance, kArmed, 4, 0, 0, 0);
    arm(glowing);
    glowing.m_sWeaponGlowTexture[0] = 1;
    Frame([&] { EXPECT_EQ(glowing.Render(4, 0, 1, nullptr, 0, 0, 0, 0, 0, 0), 1); });
    const D3DCOLOR glow = Pixel(kWidth / 2, kHeight / 2);
    // The glow is pure green, so its effect is read from the green channel alone, which has to
    // rise by more than 40 over the plain weapon.
    EXPECT_GT(static_cast<int>((glow >> 8) & 0xFF), static_cast<int>((plain >> 8) & 0xFF) + 40)
        << std::hex << plain << " " << glow;
    // The weapon bone sets are global, so the entry is put back to its empty state for later
    // tests.
    g_WeaponBoneSets[kArmed] = WeaponBoneSet{};
}

TEST_F(SkinGl, TheSampleModelAnimatesAndHoldsItsWeapon) {
    // A separate program writes the sample data into the test folder. It has to finish before the
    // objects start, because they read the tables and models from there.
    ASSERT_EQ(test_support::RunProgram(VEYL_SAMPLE_DATA_EXE, {folder.Path().string()}, folder.Path()), 0);
    StartObjects(device_, kWidth, kHeight, {}, {}, false);
    StartMeshes({});
    SkinAppearance appearance{};
    appearance.wMesh[0] = 1;
    appearance.wMesh[9] = test_support::kSampleWeaponMesh;
    JSkinMesh model(&appearance, test_support::kSampleSkinType, 4, 0, 1, 0);
    // The trail is checked before Load: it already exists, with its bone, once the model is
    // constructed.
    ASSERT_NE(model.m_pTrails[0], nullptr);
    EXPECT_EQ(model.m_pTrails[0]->m_cBone, 1) << "the swing record names the weapon bone";
    ASSERT_EQ(model.Load(1), 0);
    ASSERT_NE(model.m_pParts[0][2], nullptr) << "the part has all three levels";
    model.SetWeaponTexture();
    model.SetEffectTexture();
    model.m_bDrawWeapons = 1;
    model.m_nPhaseOffset = 0;
    clock.m_nCurrentTime = 50000;
    ASSERT_EQ(model.SetMotion(0, 1, 0, 0), 1);
    // A key frame lasts four ticks of 20 ms, so 2 * 80 ms lands exactly on frame 2 with no
    // blending towards frame 3.
    clock.m_nCurrentTime = 50000 + 2 * 80;
    model.Animate(-1);
    EXPECT_NEAR(model.m_Bones[0].matLocal._42, 0.2f, 1e-5f) << "frame 2 of the first motion";
    model.SetAngle(3.14159265f, 0, 0);
    LookFrom({0, 0.5f, -5}, {0, 0.5f, 0});
    // The character light falls on the part's face.
    render->m_Light[0].Direction = D3DVECTOR{0, 0, -1};
    int body_x = 0, body_y = 0, weapon_x = 0, weapon_y = 0;
    ASSERT_TRUE(render->WorldToScreen(0, 0, 0, &body_x, &body_y));
    // The weapon is sampled at y = 1.9, above its bone at 1.2, and the body at the origin, so the
    // two pixels test different things.
    ASSERT_TRUE(render->WorldToScreen(0, 1.9f, 0, &weapon_x, &weapon_y));
    int result = 0;
    Frame([&] { result = model.Render(4, 0, 1, nullptr, 0, 0, 0, 0, 0, 0); });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(Reddish(Pixel(static_cast<UINT>(body_x), static_cast<UINT>(body_y))))
        << std::hex << Pixel(static_cast<UINT>(body_x), static_cast<UINT>(body_y));
    EXPECT_FALSE(
        test_support::ColorNear(Pixel(static_cast<UINT>(weapon_x), static_cast<UINT>(weapon_y)), kClear, 2))
        << "the weapon at bone 1";
    // The weapon's height is the root's animated 0.2 plus 1.0 for bone 1, which shows that the
    // weapon follows the animated pose and not the rest pose.
    EXPECT_NEAR(model.m_matWeapon[0]._42, 1.2f, 1e-4f);
    EXPECT_EQ(model.m_pTrails[0]->m_nFrame, 2) << "the trail was fed the weapon bone";
}

}  // namespace
}  // namespace world_test
