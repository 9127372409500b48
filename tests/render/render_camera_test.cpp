// The render device's projections, view, pick ray and world-to-screen projection.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "render_fixture.h"

namespace render_test {
namespace {

using CameraTest = RenderDeviceTest;

// Aspect ratio of a left-handed perspective matrix (_22 / _11).
float Aspect(const float* m) {
    // In such a matrix _22 is the cotangent of half the vertical field of view and _11 is the same
    // value divided by the aspect, so the quotient does not depend on the field of view.
    return m[5] / m[0];
}

TEST_F(CameraTest, TheWorldProjectionTakesTheScreensShapeLessTheCuts) {
    ASSERT_TRUE(Create());
    EXPECT_NEAR(Aspect(device->m_matProj), 1024.0f / 768.0f, 1e-5);
    // A viewport for a square target keeps the screen's shape.
    Recorder()->ClearCalls();
    EXPECT_EQ(device->SetViewport(0, 0, 512, 512), D3D_OK);
    EXPECT_NEAR(Aspect(device->m_matProj), 1024.0f / 768.0f, 1e-5);
    auto viewports = Calls({Op::kSetViewport});
    ASSERT_EQ(viewports.size(), 1u);
    EXPECT_EQ(viewports[0].args, (std::vector<uint32_t>{0, 0, 512, 512}));
    EXPECT_EQ(viewports[0].floats, (std::vector<float>{0.0f, 1.0f}));

    // The cuts are taken off the screen's size before the aspect is formed: 1024 - 224 = 800 and
    // 768 - 168 = 600. They are plain fields, so UpdateProjection is called before the matrix is
    // read.
    device->m_nViewCutX = 224;
    device->m_nViewCutY = 168;
    device->UpdateProjection();
    EXPECT_NEAR(Aspect(device->m_matProj), 800.0f / 600.0f, 1e-5);
    // Near 0.7 x 1.4, far 540, field of view 0.28 pi.
    const float zn = 0.98f, zf = 540.0f;
    // The left-handed depth terms: 540 / 539.02 is about 1.0018 for _33, and _43 is about -0.9818.
    // Together they map depth 0.98 to 0 and depth 540 to 1.
    EXPECT_NEAR(device->m_matProj._33, zf / (zf - zn), 1e-5);
    EXPECT_NEAR(device->m_matProj._43, -zn * zf / (zf - zn), 1e-4);
    // The tangent takes half the field of view, 0.14 pi, which gives about 2.125.
    EXPECT_NEAR(device->m_matProj._22, 1.0f / std::tan(0.14f * D3DX_PI), 1e-5);
}

TEST_F(CameraTest, TheProjectionReachesTheDeviceAndTheShaderConstantsTransposed) {
    ASSERT_TRUE(Create());
    device->UpdateProjection();
    auto transforms = Calls({Op::kSetTransform});
    ASSERT_EQ(transforms.size(), 1u);
    EXPECT_EQ(transforms[0].args, std::vector<uint32_t>{D3DTS_PROJECTION});
    auto constants = Calls({Op::kSetVertexShaderConstantF});
    ASSERT_EQ(constants.size(), 1u);
    // The write starts at constant 2 and covers four vectors, c2 to c5.
    EXPECT_EQ(constants[0].args, (std::vector<uint32_t>{2, 4}));
    // The two index expressions swap row and column: float 1 of the constants must equal float 4
    // of the transform. Each register then holds one column of the matrix, so a shader gets an
    // output component from one dot product.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(constants[0].floats[row * 4 + column], transforms[0].floats[column * 4 + row]);
    }
}

TEST_F(CameraTest, TheInterfaceProjectionIsNarrowerAndNotStored) {
    ASSERT_TRUE(Create());
    // Copied before the call, so that the byte comparison at the end shows the stored world
    // projection was not touched.
    const D3DXMATRIX world_projection = device->m_matProj;
    EXPECT_EQ(device->SetUIViewProjection(), 1);
    auto transforms = Calls({Op::kSetTransform});
    ASSERT_EQ(transforms.size(), 2u);
    EXPECT_EQ(transforms[0].args, std::vector<uint32_t>{D3DTS_PROJECTION});
    // The interface aspect is the screen's times 0.94, about 1.253. The next check takes half of a
    // 0.1 radian field of view, about 19.98.
    EXPECT_NEAR(Aspect(transforms[0].floats.data()), 1024.0f / 768.0f * 0.94f, 1e-5);
    EXPECT_NEAR(transforms[0].floats[5], 1.0f / std::tan(0.05f), 1e-3);
    EXPECT_EQ(transforms[1].args, std::vector<uint32_t>{D3DTS_VIEW});
    // Looking from (0, 0, 50) at the origin: a point at the origin lies 50 ahead.
    EXPECT_FLOAT_EQ(transforms[1].floats[14], 50.0f);
    // The interface matrices go straight to the device. Code that reads m_matProj afterwards, such
    // as picking, still has the world's projection.
    EXPECT_EQ(std::memcmp(&device->m_matProj, &world_projection, sizeof(D3DXMATRIX)), 0);
}

TEST_F(CameraTest, ThePickRayThroughTheViewCentreIsTheViewAxisFromTheEye) {
    ASSERT_TRUE(Create());
    // The cases cover an untouched view, a general one and one that looks steeply down, so errors
    // in the rotation or in the eye's offset cannot cancel out.
    struct Case {
        D3DXVECTOR3 eye, target;
    };
    const Case cases[] = {{{0, 0, 0}, {0, 0, 1}}, {{10, 5, -3}, {2, 1, 7}}, {{-40, 80, 12}, {-41, 0, 30}}};
    for (const Case& c : cases) {
        device->SetViewLookAt(c.eye.x, c.eye.y, c.eye.z, c.target.x, c.target.y, c.target.z);
        D3DXVECTOR3 origin, direction;
        // The centre pixel maps to the middle of the view, where the ray has no sideways part. Its
        // direction must equal the normalised line from eye to target.
        device->GetPickRayAt(kWidth / 2, kHeight / 2, &origin, &direction);
        D3DXVECTOR3 axis = c.target - c.eye;
        D3DXVec3Normalize(&axis, &axis);
        EXPECT_NEAR(origin.x, c.eye.x, 1e-3);
        EXPECT_NEAR(origin.y, c.eye.y, 1e-3);
        EXPECT_NEAR(origin.z, c.eye.z, 1e-3);
        EXPECT_NEAR(direction.x, axis.x, 1e-4);
        EXPECT_NEAR(direction.y, axis.y, 1e-4);
        EXPECT_NEAR(direction.z, axis.z, 1e-4);
    }
}

// A round trip: the pixel becomes a ray, and a point on that ray must project back to the same
// pixel. It ties GetPickRayAt and WorldToScreen to the same conventions, such as which way y runs.
TEST_F(CameraTest, ThePickRayAtACornerGoesThroughThatCornerOnScreen) {
    ASSERT_TRUE(Create());
    device->SetViewLookAt(3, 4, 5, 3, 4, 50);
    D3DXVECTOR3 origin, direction;
    device->GetPickRayAt(100, 600, &origin, &direction);
    int x = 0, y = 0;
    // A hundred units along the ray lies well between the near plane at 0.98 and the far plane at
    // 540, so WorldToScreen accepts it.
    D3DXVECTOR3 far_point = origin + direction * 100.0f;
    ASSERT_TRUE(device->WorldToScreen(far_point.x, far_point.y, far_point.z, &x, &y));
    // WorldToScreen gives whole pixels, so a difference of one is allowed for rounding.
    EXPECT_NEAR(x, 100, 1);
    EXPECT_NEAR(y, 600, 1);
}

TEST_F(CameraTest, WorldToScreenRejectsPointsOutsideTheViewAndBehindTheNearPlane) {
    ASSERT_TRUE(Create());
    device->SetViewLookAt(0, 0, 0, 0, 0, 1);
    int x = -1, y = -1;
    ASSERT_TRUE(device->WorldToScreen(0, 0, 50, &x, &y));
    EXPECT_EQ(x, kWidth / 2);
    EXPECT_EQ(y, kHeight / 2);

    struct Case {
        const char* what;
        D3DXVECTOR3 point;
    };
    // Scaled by a point's depth, this gives the height of the view's edge there: about 0.4706 at
    // depth 1 and 4.706 at depth 10. A point exactly on that edge is rejected, so the edge does
    // not belong to the view.
    const float half_height = std::tan(0.14f * D3DX_PI);  // at depth 1
    const Case rejected[] = {
        {"between the eye and the near plane", {0, 0, 0.5f}},
        {"at the eye", {0, 0, 0}},
        {"behind the eye", {0, 0, -20}},
        {"beyond the far plane", {0, 0, 600}},
        {"left of the view", {-100, 0, 10}},
        {"on the top edge", {0, half_height * 10.0f, 10}},
    };
    for (const Case& c : rejected) {
        // -1 is never a pixel inside the view, so finding it again below shows that a rejected
        // point leaves the output alone.
        x = y = -1;
        EXPECT_FALSE(device->WorldToScreen(c.point.x, c.point.y, c.point.z, &x, &y)) << c.what;
        EXPECT_EQ(x, -1) << c.what;
    }
}

}  // namespace
}  // namespace render_test
