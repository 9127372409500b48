// Skinned models on the OpenGL device (Mesa): a one-bone quad part drawn through the first
// skinning shader follows its bone.
#include <gtest/gtest.h>

#include "skin_fixture.h"
#include "support/gfx_devices.h"

namespace world_test {
namespace {

constexpr D3DCOLOR kClear = 0xFF203040;
constexpr int kType = 120;

class SkinGl : public test_support::GlDeviceTest, protected ObjectWorld {
protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        ASSERT_NE(device_, nullptr);
        device_->AddRef();
    }
    void TearDown() override {
        StopObjects();
        GlDeviceTest::TearDown();
    }
    template <typename Draw>
    void Frame(Draw draw) {
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
        render->ResetStateCache();
        draw();
        ASSERT_EQ(device_->EndScene(), D3D_OK);
    }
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
    ASSERT_TRUE(render->WorldToScreen(1.0f, 0, 0, &right_x, &right_y));
    ASSERT_GT(right_x, static_cast<int>(kWidth) / 2 + 4);

    int result = 0;
    Frame([&] { result = model.Render(0, 0, 1, nullptr, 0, 0, 0, 0, 0, 0); });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(Reddish(Pixel(kWidth / 2, kHeight / 2))) << std::hex << Pixel(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(test_support::ColorNear(Pixel(static_cast<UINT>(right_x), kHeight / 2), kClear, 2));

    D3DXMatrixTranslation(&model.m_Bones[0].matLocal, 1, 0, 0);
    Frame([&] { result = model.Render(0, 0, 1, nullptr, 0, 0, 0, 0, 0, 0); });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(test_support::ColorNear(Pixel(kWidth / 2 - 4, kHeight / 2), kClear, 2));
    EXPECT_TRUE(Reddish(Pixel(static_cast<UINT>(right_x), kHeight / 2)))
        << std::hex << Pixel(static_cast<UINT>(right_x), kHeight / 2);
}

}  // namespace
}  // namespace world_test
