/*
 * Checks the D3DX matrix, vector, quaternion, plane, triangle and colour functions against values
 * worked out by hand and against each other. A typical test builds a matrix or quaternion, sends
 * points through Transform, and hands the result to one of the Expect helpers, which compare
 * component by component within a tolerance. Where two routes lead to the same result, such as a
 * quaternion and an axis matrix, both are computed and compared. Calls that must fail are checked
 * by their null or false return, some also by outputs that must keep their earlier value. Each
 * test uses its own local values, so order does not matter.
 */
#include "platform/gfx/dx/d3dx_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// An absolute tolerance, not a relative one: it suits values near 1, and checks on larger numbers
// or longer calculations pass a wider one.
constexpr float kEps = 1e-4f;

// The failure message builds the element's member name from one-based indices, so a mismatch at
// m[3][0] is reported as _41.
void ExpectMatrixNear(const D3DXMATRIX& actual, const D3DXMATRIX& expected, float eps = kEps) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], eps) << "_" << r + 1 << c + 1;
}

void ExpectVecNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// q and -q are the same rotation.
void ExpectSameRotation(const D3DXQUATERNION& a, const D3DXQUATERNION& b) {
    // A negative dot product means the two lie on opposite sides of the 4D sphere, so b is negated
    // before comparing. For (0, 0, 0, 1) and (0, 0, 0, -1) the dot is -1, the sign flips b, and
    // all four components match.
    float sign = D3DXQuaternionDot(&a, &b) < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(a.x, sign * b.x, kEps);
    EXPECT_NEAR(a.y, sign * b.y, kEps);
    EXPECT_NEAR(a.z, sign * b.z, kEps);
    EXPECT_NEAR(a.w, sign * b.w, kEps);
}

// Treats v as a row vector with w = 1, multiplies it by m and divides by the resulting w.
// Returning by value lets calls nest, as in the check of the inverse.
D3DXVECTOR3 Transform(const D3DXVECTOR3& v, const D3DXMATRIX& m) {
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &v, &m);
    return out;
}

TEST(D3dxMathTest, PerspectiveFovLhMatchesTheDefinition) {
    D3DXMATRIX m;
    D3DXMatrixPerspectiveFovLH(&m, D3DX_PI / 4, 4.0f / 3.0f, 1.0f, 100.0f);
    // y scale = cot(pi / 8) = 2.4142136, x scale = y scale / aspect, z = zf / (zf - zn), w = z.
    ExpectMatrixNear(
        m, D3DXMATRIX(1.8106602f, 0, 0, 0, 0, 2.4142136f, 0, 0, 0, 0, 1.0101010f, 1, 0, 0, -1.0101010f, 0));
    // Near and far plane map to depth 0 and 1.
    EXPECT_NEAR(Transform({0, 0, 1}, m).z, 0.0f, kEps);
    // At z = 100 the clip depth is 100 * 1.0101010 - 1.0101010 = 100, and dividing by w = 100
    // gives 1.
    EXPECT_NEAR(Transform({0, 0, 100}, m).z, 1.0f, kEps);
    // A point on the top edge of the field of view maps to y = 1.
    EXPECT_NEAR(Transform({0, std::tan(D3DX_PI / 8) * 10, 10}, m).y, 1.0f, kEps);
}

TEST(D3dxMathTest, LookAtLhBuildsTheViewBasis) {
    struct Case {
        D3DXVECTOR3 eye, at;
        D3DXMATRIX expected;
    };
    // The columns of the upper 3x3 are the right, up and forward axes, and the last row is minus
    // the eye's dot product with each. For the eye at (5, 0, 0) forward is (-1, 0, 0), so _43 is
    // -(5 * -1) = 5.
    const Case cases[] = {
        {{0, 0, -5}, {0, 0, 0}, D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1)},
        // Looking down -x from (5, 0, 0): right is +z.
        {{5, 0, 0}, {0, 0, 0}, D3DXMATRIX(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 5, 1)},
        {{1, 2, 3}, {1, 2, 13}, D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1)},
    };
    // Up must not be parallel to the view direction, or the right axis, a cross product of the
    // two, would vanish. The three cases all look horizontally, so one vector serves them.
    const D3DXVECTOR3 up(0, 1, 0);
    for (const Case& c : cases) {
        D3DXMATRIX m;
        D3DXMatrixLookAtLH(&m, &c.eye, &c.at, &up);
        ExpectMatrixNear(m, c.expected);
        // In view space the eye is the origin and the target lies straight ahead on +z, at its
        // distance from the eye: 5, 5 and 10 here.
        ExpectVecNear(Transform(c.eye, m), {0, 0, 0});
        D3DXVECTOR3 d = c.at - c.eye;
        ExpectVecNear(Transform(c.at, m), {0, 0, D3DXVec3Length(&d)});
    }
}

TEST(D3dxMathTest, RotationsAreLeftHandedForRowVectors) {
    struct Case {
        D3DXMATRIX m;
        D3DXVECTOR3 in, out;
    };
    D3DXMATRIX rx, ry, rz;
    D3DXMatrixRotationX(&rx, D3DX_PI / 2);
    D3DXMatrixRotationY(&ry, D3DX_PI / 2);
    D3DXMatrixRotationZ(&rz, D3DX_PI / 2);
    const Case cases[] = {
        {rx, {0, 1, 0}, {0, 0, 1}},
        {ry, {1, 0, 0}, {0, 0, -1}},
        {ry, {0, 0, 1}, {1, 0, 0}},
        {rz, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) ExpectVecNear(Transform(c.in, c.m), c.out);

    // Yaw-pitch-roll is roll, then pitch, then yaw.
    D3DXMATRIX ypr, x, y, z;
    D3DXMatrixRotationYawPitchRoll(&ypr, 0.3f, -0.7f, 1.1f);
    D3DXMatrixRotationY(&y, 0.3f);
    D3DXMatrixRotationX(&x, -0.7f);
    D3DXMatrixRotationZ(&z, 1.1f);
    // With row vectors the leftmost matrix acts first, so roll (z) stands on the left and yaw (y)
    // on the right.
    ExpectMatrixNear(ypr, z * x * y);

    // Rotation then translation: R x T.
    D3DXMATRIX t;
    D3DXMatrixTranslation(&t, 10, 0, 0);
    D3DXMATRIX rt;
    D3DXMatrixMultiply(&rt, &ry, &t);
    // The rotation takes (1, 0, 0) to (0, 0, -1), then the translation adds 10 to x. In the
    // opposite order the point would become (11, 0, 0) and end at (0, 0, -11).
    ExpectVecNear(Transform({1, 0, 0}, rt), {10, 0, -1});
    // Multiply may write over its input.
    D3DXMatrixMultiply(&t, &ry, &t);
    // Here t was both the second factor and the target. Writing elements before all inputs were
    // read would make it differ from rt, which had its own storage.
    ExpectMatrixNear(t, rt);
}

TEST(D3dxMathTest, InverseDeterminantAndSingularMatrix) {
    D3DXMATRIX s, r, t;
    D3DXMatrixScaling(&s, 2, 3, 4);
    EXPECT_NEAR(D3DXMatrixDeterminant(&s), 24.0f, kEps);
    D3DXMatrixRotationYawPitchRoll(&r, 0.4f, 0.5f, 0.6f);
    D3DXMatrixTranslation(&t, 7, -8, 9);
    // Scales first, then rotates, then moves.
    D3DXMATRIX m = s * r * t;
    D3DXMATRIX inv;
    float det = 0;
    ASSERT_NE(D3DXMatrixInverse(&inv, &det, &m), nullptr);
    // Rotation and translation each have determinant 1, so only the scaling counts: 2 * 3 * 4 =
    // 24.
    EXPECT_NEAR(det, 24.0f, 1e-3f);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    ExpectMatrixNear(m * inv, identity);
    ExpectVecNear(Transform(Transform({1, 2, 3}, m), inv), {1, 2, 3});

    // A zero y scale flattens space, which gives determinant 0 and leaves no inverse.
    D3DXMATRIX flat;
    D3DXMatrixScaling(&flat, 1, 0, 1);
    // Starts as the identity so that the check below can tell whether a failed inversion wrote to
    // its output. The determinant is still reported: det held about 24 before the call and must
    // now be 0.
    D3DXMATRIX untouched = identity;
    EXPECT_EQ(D3DXMatrixInverse(&untouched, &det, &flat), nullptr);
    EXPECT_EQ(det, 0.0f);
    EXPECT_TRUE(D3DXMatrixIsIdentity(&untouched));

    D3DXMATRIX tr;
    D3DXMatrixTranspose(&tr, &t);
    // Translation sits in the fourth row, so transposing moves the 7 from _41 to _14. Values are
    // moved, not computed, hence the exact comparison.
    EXPECT_EQ(tr._14, 7.0f);
    EXPECT_EQ(tr._41, 0.0f);
}

TEST(D3dxMathTest, QuaternionSlerpTakesTheShorterArc) {
    D3DXQUATERNION identity, quarter, eighth;
    D3DXQuaternionIdentity(&identity);
    const D3DXVECTOR3 y_axis(0, 1, 0);
    D3DXQuaternionRotationAxis(&quarter, &y_axis, D3DX_PI / 2);
    D3DXQuaternionRotationAxis(&eighth, &y_axis, D3DX_PI / 4);
    // A quaternion stores half the angle: for 45 degrees, y is sin(22.5) and w is cos(22.5).
    EXPECT_NEAR(eighth.y, 0.3826834f, kEps);
    EXPECT_NEAR(eighth.w, 0.9238795f, kEps);

    D3DXQUATERNION q;
    D3DXQuaternionSlerp(&q, &identity, &quarter, 0.5f);
    ExpectSameRotation(q, eighth);
    // -quarter is the same rotation; slerp still goes the short way (45 degrees, not 135).
    D3DXQUATERNION negated = -quarter;
    // The dot product of identity and negated is about -0.7071; that negative sign is what tells
    // slerp to flip one end.
    D3DXQuaternionSlerp(&q, &identity, &negated, 0.5f);
    ExpectSameRotation(q, eighth);

    D3DXQuaternionSlerp(&q, &identity, &quarter, 0.0f);
    ExpectSameRotation(q, identity);
    D3DXQuaternionSlerp(&q, &identity, &quarter, 1.0f);
    ExpectSameRotation(q, quarter);

    // Nearly equal inputs take the linear branch and stay a unit rotation.
    D3DXQUATERNION tiny;
    // The dot product is cos(0.00005), which rounds to 1 in a float. The spherical formula would
    // then divide by the sine of a zero angle.
    D3DXQuaternionRotationAxis(&tiny, &y_axis, 1e-4f);
    D3DXQuaternionSlerp(&q, &identity, &tiny, 0.5f);
    EXPECT_NEAR(D3DXQuaternionLength(&q), 1.0f, kEps);
}

TEST(D3dxMathTest, QuaternionAndMatrixRotationsAgree) {
    struct Case {
        D3DXVECTOR3 axis;
        float angle;
    };
    // Small angles take the trace branch; half turns take the x, y and z branches.
    const Case cases[] = {
        {{0, 1, 0}, 0.7f},    {{1, 2, 3}, 1.9f},    {{1, 0, 0}, D3DX_PI},
        {{0, 1, 0}, D3DX_PI}, {{0, 0, 1}, D3DX_PI}, {{1, 1, 0}, 3.0f},
    };
    // Goes from axis and angle to a quaternion, to a matrix and back. The trace is 1 + 2 *
    // cos(angle), so 0.7 gives about 2.53 and a half turn gives -1. At a half turn w is 0 and
    // cannot serve as a divisor. Axes such as (1, 2, 3) are not unit length, so both builders have
    // to normalise them.
    for (const Case& c : cases) {
        D3DXQUATERNION q, back;
        D3DXQuaternionRotationAxis(&q, &c.axis, c.angle);
        D3DXMATRIX from_q, from_axis;
        D3DXMatrixRotationQuaternion(&from_q, &q);
        D3DXMatrixRotationAxis(&from_axis, &c.axis, c.angle);
        ExpectMatrixNear(from_q, from_axis);
        D3DXQuaternionRotationMatrix(&back, &from_q);
        // A matrix does not record the quaternion's sign, so the way back may yield q or -q.
        ExpectSameRotation(back, q);
    }
    D3DXQUATERNION qy;
    D3DXMATRIX ry, from_q;
    const D3DXVECTOR3 y_axis(0, 1, 0);
    D3DXQuaternionRotationAxis(&qy, &y_axis, 0.9f);
    D3DXMatrixRotationQuaternion(&from_q, &qy);
    D3DXMatrixRotationY(&ry, 0.9f);
    ExpectMatrixNear(from_q, ry);

    // Multiply composes the first rotation, then the second, like the matrices.
    D3DXQUATERNION qa, qb, qab;
    const D3DXVECTOR3 x_axis(1, 0, 0);
    D3DXQuaternionRotationAxis(&qa, &x_axis, 0.5f);
    D3DXQuaternionRotationAxis(&qb, &y_axis, 1.2f);
    D3DXQuaternionMultiply(&qab, &qa, &qb);
    D3DXMATRIX ma, mb, mab;
    D3DXMatrixRotationQuaternion(&ma, &qa);
    D3DXMatrixRotationQuaternion(&mb, &qb);
    D3DXMatrixRotationQuaternion(&mab, &qab);
    ExpectMatrixNear(mab, ma * mb);
}

TEST(D3dxMathTest, ProjectAndUnprojectThroughTheViewport) {
    const D3DVIEWPORT9 viewport{0, 0, 640, 480, 0.0f, 1.0f};
    D3DXMATRIX proj, view;
    // With a 90 degree field of view the y scale is cot(45) = 1 and the x scale is 0.75. One unit
    // from the eye, the view therefore reaches 1 up and 4/3 sideways, which gives the corner
    // points below.
    D3DXMatrixPerspectiveFovLH(&proj, D3DX_PI / 2, 4.0f / 3.0f, 1.0f, 100.0f);
    const D3DXVECTOR3 eye(0, 0, -5), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);

    struct Case {
        D3DXVECTOR3 screen, world;
    };
    // The eye is at z = -5, so the near plane lies at world z = -4 and the far plane at 95. Screen
    // y grows downwards, so the top-left corner has positive world y.
    const Case cases[] = {
        {{320, 240, 0}, {0, 0, -4}},            // centre on the near plane
        {{320, 240, 1}, {0, 0, 95}},            // centre on the far plane
        {{0, 0, 0}, {-4.0f / 3.0f, 1.0f, -4}},  // top-left corner of the near plane
        {{640, 480, 0}, {4.0f / 3.0f, -1.0f, -4}},
    };
    for (const Case& c : cases) {
        D3DXVECTOR3 world;
        ASSERT_NE(D3DXVec3Unproject(&world, &c.screen, &viewport, &proj, &view, nullptr), nullptr);
        // Depth is very dense near the far plane: there a depth change of 1e-7 is a move of about
        // 1e-3 in the world, so kEps would be too strict.
        ExpectVecNear(world, c.world, 2e-3f);
        D3DXVECTOR3 screen;
        D3DXVec3Project(&screen, &c.world, &viewport, &proj, &view, nullptr);
        ExpectVecNear(screen, c.screen, 2e-3f);
    }
    // The world matrix takes part: a translated object projects where its moved point does.
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 1, 0, 0);
    D3DXVECTOR3 a, b;
    const D3DXVECTOR3 origin(0, 0, 0), moved(1, 0, 0);
    // Both points land at view depth 5, where x = 1 gives 0.75 / 5 = 0.15 and thus pixel 320 +
    // 0.15 * 320 = 368.
    D3DXVec3Project(&a, &origin, &viewport, &proj, &view, &world);
    D3DXVec3Project(&b, &moved, &viewport, &proj, &view, nullptr);
    ExpectVecNear(a, b);

    D3DXMATRIX flat;
    // An all-zero scale used as the projection makes the combined matrix singular, so there is
    // nothing to unproject with.
    D3DXMatrixScaling(&flat, 0, 0, 0);
    D3DXVECTOR3 out;
    EXPECT_EQ(D3DXVec3Unproject(&out, &cases[0].screen, &viewport, &flat, &view, nullptr), nullptr);
}

TEST(D3dxMathTest, TransformsOfPointsAndDirections) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, 1, 2, 3);
    m._44 = 2;  // coordinates are divided by w
    D3DXVECTOR3 p(2, 4, 6);
    // (2, 4, 6) moves to (3, 6, 9), then is halved because w comes out as 2.
    ExpectVecNear(Transform(p, m), {1.5f, 3, 4.5f});
    D3DXVECTOR4 v4;
    D3DXVec3Transform(&v4, &p, &m);
    // The four-component transform leaves the division to the caller, so w stays 2.
    EXPECT_FLOAT_EQ(v4.w, 2.0f);
    D3DXVECTOR3 n;
    // Directions are transformed with w = 0, so the translation has no effect on them.
    D3DXVec3TransformNormal(&n, &p, &m);
    ExpectVecNear(n, p);

    // The array call steps by strides in bytes. The extra float makes the stride larger than the
    // vector, and its value 7 in the output shows whether a write ran past the vector.
    struct Padded {
        D3DXVECTOR3 v;
        float pad;
    };
    Padded in[2] = {{{0, 0, 0}, -1}, {{2, 4, 6}, -1}};
    Padded out[2] = {{{9, 9, 9}, 7}, {{9, 9, 9}, 7}};
    D3DXMatrixTranslation(&m, 1, 2, 3);
    D3DXVec3TransformCoordArray(&out[0].v, sizeof(Padded), &in[0].v, sizeof(Padded), &m, 2);
    ExpectVecNear(out[0].v, {1, 2, 3});
    ExpectVecNear(out[1].v, {3, 6, 9});
    EXPECT_EQ(out[0].pad, 7.0f);

    D3DXVECTOR3 zero(0, 0, 0), normal;
    // A zero vector has no direction; the result must be zero, not the NaN of a division by zero
    // length.
    D3DXVec3Normalize(&normal, &zero);
    ExpectVecNear(normal, zero);
    D3DXVECTOR2 v2(3, 4), n2;
    D3DXVec2Normalize(&n2, &v2);
    EXPECT_FLOAT_EQ(n2.x, 0.6f);
    EXPECT_FLOAT_EQ(n2.y, 0.8f);
}

TEST(D3dxMathTest, CatmullRomPassesThroughTheInnerPoints) {
    const D3DXVECTOR2 p0(0, 0), p1(1, 1), p2(2, 0), p3(3, 1);
    D3DXVECTOR2 out;
    D3DXVec2CatmullRom(&out, &p0, &p1, &p2, &p3, 0.0f);
    EXPECT_EQ(out, p1);
    D3DXVec2CatmullRom(&out, &p0, &p1, &p2, &p3, 1.0f);
    EXPECT_NEAR(out.x, 2.0f, kEps);
    EXPECT_NEAR(out.y, 0.0f, kEps);
    // Halfway, the weights are -1/16, 9/16, 9/16 and -1/16, so x = (9 * 1 + 9 * 2 - 3) / 16 = 1.5
    // and y = (9 - 1) / 16 = 0.5.
    D3DXVec2CatmullRom(&out, &p0, &p1, &p2, &p3, 0.5f);
    EXPECT_NEAR(out.x, 1.5f, kEps);
    EXPECT_NEAR(out.y, 0.5f, kEps);
}

TEST(D3dxMathTest, PlanesFromPointsAndLineIntersection) {
    const D3DXVECTOR3 a(0, 1, 0), b(0, 1, 1), c(1, 1, 0);
    D3DXPLANE plane;
    // The normal is (b - a) x (c - a) = (0, 0, 1) x (1, 0, 0) = (0, 1, 0). Swapping b and c would
    // turn it round and flip the sign of d.
    D3DXPlaneFromPoints(&plane, &a, &b, &c);
    EXPECT_NEAR(plane.a, 0, kEps);
    EXPECT_NEAR(plane.b, 1, kEps);
    EXPECT_NEAR(plane.c, 0, kEps);
    EXPECT_NEAR(plane.d, -1, kEps);
    const D3DXVECTOR3 above(0, 5, 0);
    EXPECT_NEAR(D3DXPlaneDotCoord(&plane, &above), 4.0f, kEps);

    D3DXVECTOR3 hit;
    const D3DXVECTOR3 from(2, 5, 3), to(2, 3, 3);  // the line, not the segment, meets the plane
    ASSERT_NE(D3DXPlaneIntersectLine(&hit, &plane, &from, &to), nullptr);
    // The signed heights above the plane are 4 and 2, so the line parameter is 4 / (4 - 2) = 2,
    // one length beyond the second point: y = 5 + 2 * (3 - 5) = 1.
    ExpectVecNear(hit, {2, 1, 3});
    // Both ends are at height 5, so the line runs parallel to the plane and never meets it.
    const D3DXVECTOR3 flat_end(7, 5, 3);
    EXPECT_EQ(D3DXPlaneIntersectLine(&hit, &plane, &from, &flat_end), nullptr);
}

TEST(D3dxMathTest, IntersectTriCases) {
    // A triangle at height 10 and the vertical probe from 1000 straight down.
    const D3DXVECTOR3 p0(0, 10, 0), p1(0, 10, 8), p2(8, 10, 0);
    struct Case {
        D3DXVECTOR3 pos, dir;
        bool hit;
        float u, v, dist;
    };
    // The values u and v are the shares of the edges p0-p1 and p0-p2. The hit at x = 2, z = 4
    // gives u = 4 / 8 and v = 2 / 8. A point is inside while neither is negative and u + v is at
    // most 1; (6, 6) gives 1.5 and misses.
    const Case cases[] = {
        {{2, 1000, 4}, {0, -1, 0}, true, 0.5f, 0.25f, 990.0f},
        {{2, 1000, 4}, {0, -2, 0}, true, 0.5f, 0.25f, 495.0f},  // distance in lengths of dir
        {{0, 1000, 0}, {0, -1, 0}, true, 0.0f, 0.0f, 990.0f},   // a corner counts
        {{4, 1000, 4}, {0, -1, 0}, true, 0.5f, 0.5f, 990.0f},   // the far edge counts
        {{6, 1000, 6}, {0, -1, 0}, false, 0, 0, 0},             // outside
        {{2, 0, 4}, {0, -1, 0}, false, 0, 0, 0},                // triangle behind the ray
        {{2, 0, 4}, {0, 1, 0}, true, 0.5f, 0.25f, 10.0f},       // from below: no culling
        {{2, 10, -5}, {0, 0, 1}, false, 0, 0, 0},               // parallel to the plane
    };
    for (const Case& c : cases) {
        // The value -1 cannot come from a hit in this table, so it shows below that a miss leaves
        // u alone.
        float u = -1, v = -1, dist = -1;
        BOOL hit = D3DXIntersectTri(&p0, &p1, &p2, &c.pos, &c.dir, &u, &v, &dist);
        EXPECT_EQ(hit != FALSE, c.hit) << c.pos.x << "," << c.pos.y << "," << c.pos.z;
        if (c.hit) {
            EXPECT_NEAR(u, c.u, kEps);
            EXPECT_NEAR(v, c.v, kEps);
            EXPECT_NEAR(dist, c.dist, 1e-3f);
            // Rebuilds the hit point from the triangle's side and compares it with the point along
            // the ray, which ties u, v and dist together.
            D3DXVECTOR3 point = p0 + (p1 - p0) * u + (p2 - p0) * v;
            ExpectVecNear(point, c.pos + c.dir * dist, 1e-3f);
        } else {
            EXPECT_EQ(u, -1.0f);
        }
    }
}

TEST(D3dxMathTest, ColourConversions) {
    D3DXCOLOR c(0x80FF4001u);
    EXPECT_FLOAT_EQ(c.a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 1.0f / 255.0f);
    EXPECT_EQ(static_cast<DWORD>(c), 0x80FF4001u);
    // Channels are clamped to 0..1 before packing, then rounded: 0.5 * 255 = 127.5 becomes 0x80.
    EXPECT_EQ(static_cast<DWORD>(D3DXCOLOR(2.0f, -1.0f, 0.5f, 1.0f)), 0xFFFF0080u);
    D3DXCOLOR black(0, 0, 0, 1), white(1, 1, 1, 1), mid;
    D3DXColorLerp(&mid, &black, &white, 0.25f);
    // 0.25 * 255 = 63.75 rounds up to 0x40; cutting off the fraction would give 0x3F.
    EXPECT_EQ(static_cast<DWORD>(mid), 0xFF404040u);
}

}  // namespace
