/*
 * Vector, matrix, quaternion, plane and colour arithmetic for the D3DX types, plus a ray and
 * triangle test. Vectors are rows multiplied on the left of a matrix, so translation sits in the
 * fourth row and in a product a * b the transform a acts first; quaternion products keep that same
 * order. The free functions mostly build on one another and on the operators, with Product and
 * Adjugate doing the matrix work. Single-object functions finish their result before writing it,
 * so the output may be one of the inputs. Where there is no answer, as with a singular matrix or a
 * parallel line, null or FALSE comes back and the output is untouched.
 */
#include "platform/gfx/dx/d3dx_math.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Entry [i][j] is row i of a times column j of b. The sum goes into a separate matrix, which lets
// callers assign the result over one of the operands, as operator*= does.
D3DXMATRIX Product(const D3DXMATRIX& a, const D3DXMATRIX& b) {
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] =
                a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
        }
    }
    return r;
}

D3DXMATRIX IdentityMatrix() {
    D3DXMATRIX r;
    D3DXMatrixIdentity(&r);
    return r;
}

// world x view x projection, null meaning identity.
D3DXMATRIX Combined(const D3DXMATRIX* world, const D3DXMATRIX* view, const D3DXMATRIX* projection) {
    // With row vectors the leftmost factor acts first, so the order has to be world, then view,
    // then projection. Swapping two factors gives a different transform.
    D3DXMATRIX m = world ? *world : IdentityMatrix();
    if (view) m = Product(m, *view);
    if (projection) m = Product(m, *projection);
    return m;
}

}  // namespace

// ---- Type operators ----

D3DXVECTOR2& D3DXVECTOR2::operator+=(const D3DXVECTOR2& v) {
    x += v.x;
    y += v.y;
    return *this;
}
D3DXVECTOR2& D3DXVECTOR2::operator-=(const D3DXVECTOR2& v) {
    x -= v.x;
    y -= v.y;
    return *this;
}
D3DXVECTOR2& D3DXVECTOR2::operator*=(float f) {
    x *= f;
    y *= f;
    return *this;
}
// There is no test for zero here: dividing by 0 gives infinities or NaN. The normalizing functions
// check the length before they divide.
D3DXVECTOR2& D3DXVECTOR2::operator/=(float f) {
    x /= f;
    y /= f;
    return *this;
}

D3DXVECTOR3& D3DXVECTOR3::operator+=(const D3DXVECTOR3& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}
D3DXVECTOR3& D3DXVECTOR3::operator-=(const D3DXVECTOR3& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
}
D3DXVECTOR3& D3DXVECTOR3::operator*=(float f) {
    x *= f;
    y *= f;
    z *= f;
    return *this;
}
D3DXVECTOR3& D3DXVECTOR3::operator/=(float f) {
    x /= f;
    y /= f;
    z /= f;
    return *this;
}

D3DXVECTOR4& D3DXVECTOR4::operator+=(const D3DXVECTOR4& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    w += v.w;
    return *this;
}
D3DXVECTOR4& D3DXVECTOR4::operator-=(const D3DXVECTOR4& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    w -= v.w;
    return *this;
}
D3DXVECTOR4& D3DXVECTOR4::operator*=(float f) {
    x *= f;
    y *= f;
    z *= f;
    w *= f;
    return *this;
}
D3DXVECTOR4& D3DXVECTOR4::operator/=(float f) {
    x /= f;
    y /= f;
    z /= f;
    w /= f;
    return *this;
}

// f must point at 16 readable floats in row order: _11, _12, _13, _14, then _21 and so on. The
// copy relies on the matrix storing its elements contiguously from _11.
D3DXMATRIX::D3DXMATRIX(const float* f) {
    std::memcpy(&_11, f, sizeof(float) * 16);
}

D3DXMATRIX::D3DXMATRIX(float f11, float f12, float f13, float f14, float f21, float f22, float f23, float f24,
                       float f31, float f32, float f33, float f34, float f41, float f42, float f43,
                       float f44) {
    _11 = f11, _12 = f12, _13 = f13, _14 = f14;
    _21 = f21, _22 = f22, _23 = f23, _24 = f24;
    _31 = f31, _32 = f32, _33 = f33, _34 = f34;
    _41 = f41, _42 = f42, _43 = f43, _44 = f44;
}

D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& mat) {
    *this = Product(*this, mat);
    return *this;
}
D3DXMATRIX& D3DXMATRIX::operator+=(const D3DXMATRIX& mat) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] += mat.m[i][j];
    return *this;
}
D3DXMATRIX& D3DXMATRIX::operator-=(const D3DXMATRIX& mat) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] -= mat.m[i][j];
    return *this;
}
D3DXMATRIX& D3DXMATRIX::operator*=(float f) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] *= f;
    return *this;
}
D3DXMATRIX& D3DXMATRIX::operator/=(float f) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] /= f;
    return *this;
}
// Negates every element through the scalar operator*= on a copy, so the matrix itself stays
// unchanged.
D3DXMATRIX D3DXMATRIX::operator-() const {
    D3DXMATRIX r = *this;
    return r *= -1.0f;
}
D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& mat) const {
    return Product(*this, mat);
}
D3DXMATRIX D3DXMATRIX::operator+(const D3DXMATRIX& mat) const {
    D3DXMATRIX r = *this;
    return r += mat;
}
D3DXMATRIX D3DXMATRIX::operator-(const D3DXMATRIX& mat) const {
    D3DXMATRIX r = *this;
    return r -= mat;
}
D3DXMATRIX D3DXMATRIX::operator*(float f) const {
    D3DXMATRIX r = *this;
    return r *= f;
}
D3DXMATRIX D3DXMATRIX::operator/(float f) const {
    D3DXMATRIX r = *this;
    return r /= f;
}
// Compares exactly, with no tolerance: a matrix that differs by one rounding step is unequal, and
// one holding a NaN is unequal even to itself. 0.0 and -0.0 count as equal.
bool D3DXMATRIX::operator==(const D3DXMATRIX& mat) const {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m[i][j] != mat.m[i][j]) return false;
    return true;
}

D3DXQUATERNION& D3DXQUATERNION::operator+=(const D3DXQUATERNION& q) {
    x += q.x;
    y += q.y;
    z += q.z;
    w += q.w;
    return *this;
}
D3DXQUATERNION& D3DXQUATERNION::operator-=(const D3DXQUATERNION& q) {
    x -= q.x;
    y -= q.y;
    z -= q.z;
    w -= q.w;
    return *this;
}
// this is both the first input and the output; D3DXQuaternionMultiply copies its inputs first, so
// that works. The result rotates by the old value first and then by q.
D3DXQUATERNION& D3DXQUATERNION::operator*=(const D3DXQUATERNION& q) {
    D3DXQuaternionMultiply(this, this, &q);
    return *this;
}
D3DXQUATERNION& D3DXQUATERNION::operator*=(float f) {
    x *= f;
    y *= f;
    z *= f;
    w *= f;
    return *this;
}
D3DXQUATERNION& D3DXQUATERNION::operator/=(float f) {
    x /= f;
    y /= f;
    z /= f;
    w /= f;
    return *this;
}
D3DXQUATERNION D3DXQUATERNION::operator*(const D3DXQUATERNION& q) const {
    D3DXQUATERNION r;
    D3DXQuaternionMultiply(&r, this, &q);
    return r;
}

// Unpacks A8R8G8B8 with alpha in the top byte and maps 0..255 to 0..1. For example 0x80FF0000
// gives a = 128/255, about 0.502, r = 1, g = 0 and b = 0.
D3DXCOLOR::D3DXCOLOR(DWORD argb)
    : r(static_cast<float>((argb >> 16) & 0xFF) / 255.0f),
      g(static_cast<float>((argb >> 8) & 0xFF) / 255.0f),
      b(static_cast<float>(argb & 0xFF) / 255.0f),
      a(static_cast<float>((argb >> 24) & 0xFF) / 255.0f) {}

D3DXCOLOR::operator DWORD() const {
    // Clamps before converting, because casting a negative, NaN or too large float to an unsigned
    // integer is undefined, and a value above 255 would spill into the neighbouring channel.
    // Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128, or 0x80.
    auto channel = [](float v) -> DWORD {
        if (!(v > 0.0f)) return 0;  // also NaN
        if (v >= 1.0f) return 0xFF;
        return static_cast<DWORD>(v * 255.0f + 0.5f);
    };
    return (channel(a) << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

D3DXCOLOR& D3DXCOLOR::operator+=(const D3DXCOLOR& c) {
    r += c.r;
    g += c.g;
    b += c.b;
    a += c.a;
    return *this;
}
D3DXCOLOR& D3DXCOLOR::operator-=(const D3DXCOLOR& c) {
    r -= c.r;
    g -= c.g;
    b -= c.b;
    a -= c.a;
    return *this;
}
D3DXCOLOR& D3DXCOLOR::operator*=(float f) {
    r *= f;
    g *= f;
    b *= f;
    a *= f;
    return *this;
}
D3DXCOLOR& D3DXCOLOR::operator/=(float f) {
    r /= f;
    g /= f;
    b /= f;
    a /= f;
    return *this;
}

// ---- 2-D vectors ----

float D3DXVec2Length(const D3DXVECTOR2* pV) {
    return std::sqrt(D3DXVec2LengthSq(pV));
}
float D3DXVec2LengthSq(const D3DXVECTOR2* pV) {
    return pV->x * pV->x + pV->y * pV->y;
}
float D3DXVec2Dot(const D3DXVECTOR2* pV1, const D3DXVECTOR2* pV2) {
    return pV1->x * pV2->x + pV1->y * pV2->y;
}
// The z component of the 3-D cross product of the two vectors. With y pointing up it is positive
// when pV2 lies counter-clockwise from pV1: (1, 0) and (0, 1) give 1, and swapping them gives -1.
float D3DXVec2CCW(const D3DXVECTOR2* pV1, const D3DXVECTOR2* pV2) {
    return pV1->x * pV2->y - pV1->y * pV2->x;
}
D3DXVECTOR2* D3DXVec2Add(D3DXVECTOR2* pOut, const D3DXVECTOR2* pV1, const D3DXVECTOR2* pV2) {
    *pOut = *pV1 + *pV2;
    return pOut;
}
D3DXVECTOR2* D3DXVec2Subtract(D3DXVECTOR2* pOut, const D3DXVECTOR2* pV1, const D3DXVECTOR2* pV2) {
    *pOut = *pV1 - *pV2;
    return pOut;
}
D3DXVECTOR2* D3DXVec2Scale(D3DXVECTOR2* pOut, const D3DXVECTOR2* pV, float s) {
    *pOut = *pV * s;
    return pOut;
}
// s is not clamped, so values outside 0..1 continue along the line beyond the end points.
D3DXVECTOR2* D3DXVec2Lerp(D3DXVECTOR2* pOut, const D3DXVECTOR2* pV1, const D3DXVECTOR2* pV2, float s) {
    *pOut = *pV1 + (*pV2 - *pV1) * s;
    return pOut;
}
D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* pOut, const D3DXVECTOR2* pV) {
    // A zero vector has no direction and yields (0, 0) instead of a division by zero. A NaN length
    // also fails the test and yields (0, 0).
    float length = D3DXVec2Length(pV);
    *pOut = length > 0.0f ? *pV / length : D3DXVECTOR2(0.0f, 0.0f);
    return pOut;
}
// Cubic through four points, evaluated for x and y separately. The curve runs from pV1 at s = 0 to
// pV2 at s = 1; pV0 and pV3 only shape the slopes, which are half the distance between the
// neighbours on either side. For 0, 1, 2, 3 and s = 0.5 the square and cube terms cancel, leaving
// 0.5 * (2 + 1) = 1.5.
D3DXVECTOR2* D3DXVec2CatmullRom(D3DXVECTOR2* pOut, const D3DXVECTOR2* pV0, const D3DXVECTOR2* pV1,
                                const D3DXVECTOR2* pV2, const D3DXVECTOR2* pV3, float s) {
    float s2 = s * s;
    float s3 = s2 * s;
    auto at = [&](float p0, float p1, float p2, float p3) {
        return 0.5f * (2.0f * p1 + (p2 - p0) * s + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * s2 +
                       (3.0f * p1 - p0 - 3.0f * p2 + p3) * s3);
    };
    *pOut = D3DXVECTOR2(at(pV0->x, pV1->x, pV2->x, pV3->x), at(pV0->y, pV1->y, pV2->y, pV3->y));
    return pOut;
}

// ---- 3-D vectors ----

float D3DXVec3Length(const D3DXVECTOR3* pV) {
    return std::sqrt(D3DXVec3LengthSq(pV));
}
float D3DXVec3LengthSq(const D3DXVECTOR3* pV) {
    return pV->x * pV->x + pV->y * pV->y + pV->z * pV->z;
}
float D3DXVec3Dot(const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2) {
    return pV1->x * pV2->x + pV1->y * pV2->y + pV1->z * pV2->z;
}
// The order of the operands sets the sign: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), the reverse
// gives (0, 0, -1). Parallel inputs give the zero vector, which the normalizing step in callers
// keeps at zero.
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2) {
    *pOut = D3DXVECTOR3(pV1->y * pV2->z - pV1->z * pV2->y, pV1->z * pV2->x - pV1->x * pV2->z,
                        pV1->x * pV2->y - pV1->y * pV2->x);
    return pOut;
}
D3DXVECTOR3* D3DXVec3Add(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2) {
    *pOut = *pV1 + *pV2;
    return pOut;
}
D3DXVECTOR3* D3DXVec3Subtract(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2) {
    *pOut = *pV1 - *pV2;
    return pOut;
}
D3DXVECTOR3* D3DXVec3Scale(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, float s) {
    *pOut = *pV * s;
    return pOut;
}
D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2, float s) {
    *pOut = *pV1 + (*pV2 - *pV1) * s;
    return pOut;
}
D3DXVECTOR3* D3DXVec3Minimize(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2) {
    *pOut = D3DXVECTOR3(std::min(pV1->x, pV2->x), std::min(pV1->y, pV2->y), std::min(pV1->z, pV2->z));
    return pOut;
}
D3DXVECTOR3* D3DXVec3Maximize(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2) {
    *pOut = D3DXVECTOR3(std::max(pV1->x, pV2->x), std::max(pV1->y, pV2->y), std::max(pV1->z, pV2->z));
    return pOut;
}
// As in two dimensions, a zero vector stays zero. D3DXMatrixLookAtLH, D3DXPlaneFromPoints and
// D3DXQuaternionRotationAxis inherit that behaviour for degenerate input.
D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV) {
    float length = D3DXVec3Length(pV);
    *pOut = length > 0.0f ? *pV / length : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    return pOut;
}
// Extends the point with w = 1 so that the translation in the matrix's fourth row takes effect.
// The resulting w is kept, without any division.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM) {
    D3DXVECTOR4 v(*pV, 1.0f);
    return D3DXVec4Transform(pOut, &v, pM);
}
// Transforms a point and divides by the resulting w, which is the perspective divide. An affine
// matrix leaves w at 1, so nothing changes there; a point that lands on w = 0 gives infinities or
// NaN.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM) {
    D3DXVECTOR4 r;
    D3DXVec3Transform(&r, pV, pM);
    *pOut = D3DXVECTOR3(r.x / r.w, r.y / r.w, r.z / r.w);
    return pOut;
}
// Uses only the upper 3 x 3 part, so translation has no effect on a direction. The result is not
// normalized again, and surface normals under uneven scaling need the inverse transpose of the
// matrix passed in.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM) {
    const D3DXMATRIX& m = *pM;
    float x = pV->x, y = pV->y, z = pV->z;
    *pOut = D3DXVECTOR3(x * m._11 + y * m._21 + z * m._31, x * m._12 + y * m._22 + z * m._32,
                        x * m._13 + y * m._23 + z * m._33);
    return pOut;
}
// Strides are in bytes, so the positions may sit inside larger vertices; only the three floats at
// the start of each output element are written. Working in place needs pOut equal to pV with equal
// strides, since a larger output stride would overwrite inputs not yet read.
D3DXVECTOR3* D3DXVec3TransformCoordArray(D3DXVECTOR3* pOut, UINT OutStride, const D3DXVECTOR3* pV,
                                         UINT VStride, const D3DXMATRIX* pM, UINT n) {
    auto* out = reinterpret_cast<uint8_t*>(pOut);
    const auto* in = reinterpret_cast<const uint8_t*>(pV);
    for (UINT i = 0; i < n; ++i) {
        D3DXVECTOR3 v;
        // Copying through a local avoids any alignment demand on the caller's buffer. The index is
        // widened before the multiplication so that the byte offset does not wrap at 32 bits on a
        // 64-bit build.
        std::memcpy(&v, in + static_cast<size_t>(i) * VStride, sizeof v);
        D3DXVec3TransformCoord(&v, &v, pM);
        std::memcpy(out + static_cast<size_t>(i) * OutStride, &v, sizeof v);
    }
    return pOut;
}
D3DXVECTOR3* D3DXVec3Project(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DVIEWPORT9* pViewport,
                             const D3DXMATRIX* pProjection, const D3DXMATRIX* pView,
                             const D3DXMATRIX* pWorld) {
    D3DXMATRIX m = Combined(pWorld, pView, pProjection);
    D3DXVECTOR3 v;
    D3DXVec3TransformCoord(&v, pV, &m);
    // Without a viewport the result stays in normalized device coordinates.
    if (pViewport) {
        const D3DVIEWPORT9& vp = *pViewport;
        // Maps x from -1..1 to the viewport's left and right edges: with X = 0 and Width = 640, x
        // = 0 lands on 320. In y the sign is flipped because screen rows grow downwards, so y = 1
        // is the top edge. Depth 0..1 is spread over MinZ..MaxZ.
        v.x = static_cast<float>(vp.X) + (1.0f + v.x) * static_cast<float>(vp.Width) * 0.5f;
        v.y = static_cast<float>(vp.Y) + (1.0f - v.y) * static_cast<float>(vp.Height) * 0.5f;
        v.z = vp.MinZ + v.z * (vp.MaxZ - vp.MinZ);
    }
    *pOut = v;
    return pOut;
}
D3DXVECTOR3* D3DXVec3Unproject(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DVIEWPORT9* pViewport,
                               const D3DXMATRIX* pProjection, const D3DXMATRIX* pView,
                               const D3DXMATRIX* pWorld) {
    // Inverting the combined matrix undoes world, view and projection in one step;
    // D3DXMatrixInverse can work in place here. If the product is singular, null is returned and
    // pOut keeps its old contents.
    D3DXMATRIX m = Combined(pWorld, pView, pProjection);
    if (!D3DXMatrixInverse(&m, nullptr, &m)) return nullptr;
    D3DXVECTOR3 v = *pV;
    if (pViewport) {
        const D3DVIEWPORT9& vp = *pViewport;
        // The exact reverse of the mapping in D3DXVec3Project: 320 in a 640 wide viewport at X = 0
        // goes back to 320 * 2 / 640 - 1 = 0. Width and Height must be non-zero and MinZ must
        // differ from MaxZ, as all of them end up in divisors.
        v.x = (v.x - static_cast<float>(vp.X)) * 2.0f / static_cast<float>(vp.Width) - 1.0f;
        v.y = 1.0f - (v.y - static_cast<float>(vp.Y)) * 2.0f / static_cast<float>(vp.Height);
        v.z = (v.z - vp.MinZ) / (vp.MaxZ - vp.MinZ);
    }
    // The divide by w inside this call also undoes the perspective divide, so the inverse needs no
    // separate step for it.
    D3DXVec3TransformCoord(pOut, &v, &m);
    return pOut;
}

// ---- 4-D vectors ----

float D3DXVec4Dot(const D3DXVECTOR4* pV1, const D3DXVECTOR4* pV2) {
    return pV1->x * pV2->x + pV1->y * pV2->y + pV1->z * pV2->z + pV1->w * pV2->w;
}
// Multiplies the row vector by the matrix: each result component takes one column of pM. The
// components are read into locals before pOut is written.
D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* pOut, const D3DXVECTOR4* pV, const D3DXMATRIX* pM) {
    const D3DXMATRIX& m = *pM;
    float x = pV->x, y = pV->y, z = pV->z, w = pV->w;
    *pOut = D3DXVECTOR4(
        x * m._11 + y * m._21 + z * m._31 + w * m._41, x * m._12 + y * m._22 + z * m._32 + w * m._42,
        x * m._13 + y * m._23 + z * m._33 + w * m._43, x * m._14 + y * m._24 + z * m._34 + w * m._44);
    return pOut;
}

// ---- Matrices ----

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* pOut) {
    *pOut = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return pOut;
}
// An exact comparison, so a product that should cancel to identity but carries rounding error
// reports FALSE.
BOOL D3DXMatrixIsIdentity(const D3DXMATRIX* pM) {
    return *pM == IdentityMatrix() ? TRUE : FALSE;
}

namespace {

// The adjugate of a 4 x 4 matrix by cofactor expansion; det = row 1 of m . column 1 of it.
void Adjugate(const D3DXMATRIX& a, float inv[16]) {
    // Views the matrix as a flat row-major array, element [i][j] being m[4 * i + j]. Each output
    // inv[4 * c + r] is the signed cofactor of row r, column c: the indices are swapped, which is
    // the transpose that turns cofactors into an adjugate. For example inv[4] belongs to m[1], so
    // no term in it uses row 0 or column 1, and its sign is reversed because 0 + 1 is odd.
    const float* m = &a._11;
    // inv[0], inv[4], inv[8] and inv[12] are the cofactors of the first matrix row. Both
    // determinant calculations read exactly these four.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    // Second column of the result, built from the cofactors of the second matrix row; the signs
    // start with minus here.
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    // Third column, from the cofactors of the third matrix row.
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    // Last column, from the cofactors of the fourth matrix row. Every term of inv[3], inv[7] and
    // inv[11] contains m[3], m[7] or m[11], so a matrix whose fourth column is 0, 0, 0, 1 gets
    // zeros there and its inverse stays affine.
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
}

}  // namespace

float D3DXMatrixDeterminant(const D3DXMATRIX* pM) {
    float inv[16];
    Adjugate(*pM, inv);
    // Expands along the first row. The index steps by four because the matching cofactors lie in
    // the first column of the adjugate.
    return pM->_11 * inv[0] + pM->_12 * inv[4] + pM->_13 * inv[8] + pM->_14 * inv[12];
}
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pM1, const D3DXMATRIX* pM2) {
    *pOut = Product(*pM1, *pM2);
    return pOut;
}
D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* pOut, const D3DXMATRIX* pM) {
    // The local matrix is required when pOut and pM are the same object: writing directly would
    // replace elements before their mirror images were read.
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = pM->m[j][i];
    *pOut = r;
    return pOut;
}
// Inverse as adjugate divided by determinant. For a scaling by 2, 4, 5 the determinant is 40 and
// inv[0] is 4 * 5 = 20, giving 20 / 40 = 0.5 for _11.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* pOut, float* pDeterminant, const D3DXMATRIX* pM) {
    float inv[16];
    Adjugate(*pM, inv);
    float det = pM->_11 * inv[0] + pM->_12 * inv[4] + pM->_13 * inv[8] + pM->_14 * inv[12];
    // Stored before the singularity test, so the caller gets the determinant even when the
    // function returns null.
    if (pDeterminant) *pDeterminant = det;
    // Only an exact zero, an infinity or a NaN is refused. A nearly singular matrix still gets an
    // inverse, with correspondingly large elements.
    if (det == 0.0f || !std::isfinite(det)) return nullptr;
    float k = 1.0f / det;
    D3DXMATRIX r;
    float* out = &r._11;
    for (int i = 0; i < 16; ++i) out[i] = inv[i] * k;
    *pOut = r;
    return pOut;
}
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* pOut, float x, float y, float z) {
    *pOut = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
    return pOut;
}
D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* pOut, float sx, float sy, float sz) {
    *pOut = D3DXMATRIX(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
    return pOut;
}
// The angle is in radians. A quarter turn takes +y to +z, as the second row (0, c, s) shows.
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* pOut, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    *pOut = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    return pOut;
}
// A quarter turn takes +z to +x and +x to -z, which is why the minus sign sits in the first row
// here and not in a later one as for the other two axes.
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* pOut, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    *pOut = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    return pOut;
}
// A quarter turn takes +x to +y.
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* pOut, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    *pOut = D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return pOut;
}
// Goes through a quaternion, which also normalizes the axis, so pV may have any length. A zero
// axis leaves x, y and z at 0 and the result is the identity, whatever the angle.
D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* pOut, const D3DXVECTOR3* pV, float angle) {
    D3DXQUATERNION q;
    D3DXQuaternionRotationAxis(&q, pV, angle);
    return D3DXMatrixRotationQuaternion(pOut, &q);
}
// The product order applies roll about z first, then pitch about x, then yaw about y.
D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* pOut, float yaw, float pitch, float roll) {
    D3DXMATRIX z, x, y;
    D3DXMatrixRotationZ(&z, roll);
    D3DXMatrixRotationX(&x, pitch);
    D3DXMatrixRotationY(&y, yaw);
    *pOut = Product(Product(z, x), y);
    return pOut;
}
// Expects a unit quaternion and does not normalize; other lengths give a matrix that is not a pure
// rotation. A quarter turn about z has z = w = 0.7071, so the first row becomes (1 - 2 * 0.5, 2 *
// 0.5, 0) = (0, 1, 0), matching D3DXMatrixRotationZ.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* pOut, const D3DXQUATERNION* pQ) {
    float x = pQ->x, y = pQ->y, z = pQ->z, w = pQ->w;
    *pOut = D3DXMATRIX(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0,  //
                       2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0,  //
                       2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0,  //
                       0, 0, 0, 1);
    return pOut;
}
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* pOut, const D3DXVECTOR3* pEye, const D3DXVECTOR3* pAt,
                               const D3DXVECTOR3* pUp) {
    // The view direction becomes +z, which makes the view left-handed. pEye and pAt must differ,
    // or this axis and the two derived from it are all zero.
    D3DXVECTOR3 zaxis = *pAt - *pEye;
    D3DXVec3Normalize(&zaxis, &zaxis);
    D3DXVECTOR3 xaxis;
    // pUp need not be of unit length or at right angles to the view direction, but it must not be
    // parallel to it: the cross product would then be zero and leave no x or y axis.
    D3DXVec3Cross(&xaxis, pUp, &zaxis);
    D3DXVec3Normalize(&xaxis, &xaxis);
    D3DXVECTOR3 yaxis;
    // No normalizing is needed, as the two operands are already unit vectors at right angles. The
    // axes then go into the matrix as columns, the transpose that inverts a rotation, and the
    // fourth row moves pEye to the origin.
    D3DXVec3Cross(&yaxis, &zaxis, &xaxis);
    *pOut = D3DXMATRIX(xaxis.x, yaxis.x, zaxis.x, 0,  //
                       xaxis.y, yaxis.y, zaxis.y, 0,  //
                       xaxis.z, yaxis.z, zaxis.z, 0,  //
                       -D3DXVec3Dot(&xaxis, pEye), -D3DXVec3Dot(&yaxis, pEye), -D3DXVec3Dot(&zaxis, pEye), 1);
    return pOut;
}
// fovy is the full vertical angle in radians and aspect is width over height. The output w equals
// the input z, and after dividing by it depth runs from 0 at zn to 1 at zf. With zn = 1 and zf =
// 101, q is 1.01: z = 1 gives (1.01 - 1.01) / 1 = 0 and z = 101 gives (102.01 - 1.01) / 101 = 1.
// zn and zf must differ and aspect must be non-zero.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* pOut, float fovy, float aspect, float zn, float zf) {
    float y_scale = 1.0f / std::tan(fovy * 0.5f);
    float x_scale = y_scale / aspect;
    float q = zf / (zf - zn);
    *pOut = D3DXMATRIX(x_scale, 0, 0, 0, 0, y_scale, 0, 0, 0, 0, q, 1, 0, 0, -zn * q, 0);
    return pOut;
}
// Maps a box w wide and h high, centred on the view axis, to -1..1, and depth linearly to (z - zn)
// / (zf - zn). w stays 1, so nothing shrinks with distance. w, h and zf - zn must all be non-zero.
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* pOut, float w, float h, float zn, float zf) {
    *pOut =
        D3DXMATRIX(2.0f / w, 0, 0, 0, 0, 2.0f / h, 0, 0, 0, 0, 1.0f / (zf - zn), 0, 0, 0, zn / (zn - zf), 1);
    return pOut;
}

// ---- Quaternions ----

D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* pOut) {
    *pOut = D3DXQUATERNION(0, 0, 0, 1);
    return pOut;
}
float D3DXQuaternionLength(const D3DXQUATERNION* pQ) {
    return std::sqrt(D3DXQuaternionDot(pQ, pQ));
}
float D3DXQuaternionDot(const D3DXQUATERNION* pQ1, const D3DXQUATERNION* pQ2) {
    return pQ1->x * pQ2->x + pQ1->y * pQ2->y + pQ1->z * pQ2->z + pQ1->w * pQ2->w;
}
// A zero quaternion stays all zero; it does not turn into the identity.
D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* pOut, const D3DXQUATERNION* pQ) {
    float length = D3DXQuaternionLength(pQ);
    *pOut = length > 0.0f ? *pQ / length : D3DXQUATERNION(0, 0, 0, 0);
    return pOut;
}
D3DXQUATERNION* D3DXQuaternionConjugate(D3DXQUATERNION* pOut, const D3DXQUATERNION* pQ) {
    *pOut = D3DXQUATERNION(-pQ->x, -pQ->y, -pQ->z, pQ->w);
    return pOut;
}
// Conjugate divided by the squared length, so it also holds for quaternions that are not of unit
// length: (0, 0, 0, 2) gives 2 / 4 = 0.5 in w. A zero quaternion has no inverse and yields zeros.
D3DXQUATERNION* D3DXQuaternionInverse(D3DXQUATERNION* pOut, const D3DXQUATERNION* pQ) {
    float norm = D3DXQuaternionDot(pQ, pQ);
    D3DXQUATERNION c;
    D3DXQuaternionConjugate(&c, pQ);
    *pOut = norm > 0.0f ? c / norm : D3DXQUATERNION(0, 0, 0, 0);
    return pOut;
}
// The result rotates by pQ1 first and by pQ2 second, the same order as multiplying their matrices
// with D3DXMatrixMultiply.
D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* pOut, const D3DXQUATERNION* pQ1,
                                       const D3DXQUATERNION* pQ2) {
    // Hamilton product b * a with a = pQ1, b = pQ2.
    const D3DXQUATERNION a = *pQ1, b = *pQ2;
    *pOut = D3DXQUATERNION(
        b.w * a.x + b.x * a.w + b.y * a.z - b.z * a.y, b.w * a.y - b.x * a.z + b.y * a.w + b.z * a.x,
        b.w * a.z + b.x * a.y - b.y * a.x + b.z * a.w, b.w * a.w - b.x * a.x - b.y * a.y - b.z * a.z);
    return pOut;
}
// Uses half the angle: a quarter turn about z gives (0, 0, 0.7071, 0.7071). The axis is normalized
// first, so its length does not affect the result.
D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* pOut, const D3DXVECTOR3* pV, float angle) {
    D3DXVECTOR3 axis;
    D3DXVec3Normalize(&axis, pV);
    float s = std::sin(angle * 0.5f);
    *pOut = D3DXQUATERNION(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
    return pOut;
}
D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* pOut, const D3DXMATRIX* pM) {
    const D3DXMATRIX& m = *pM;
    // For a rotation matrix the trace is 4 * w * w - 1. The branches below choose a component that
    // is not small to divide by, since dividing by one near zero would magnify rounding errors. pM
    // is expected to be a pure rotation, without scaling.
    float trace = m._11 + m._22 + m._33;
    D3DXQUATERNION q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;  // 4 w
        // Differences of mirrored elements give 4 w times a component, for example _23 - _32 = 4 x
        // w, so dividing by s = 4 w leaves x. The identity has trace 3 and s = 4, giving (0, 0, 0,
        // 1).
        q = D3DXQUATERNION((m._23 - m._32) / s, (m._31 - m._13) / s, (m._12 - m._21) / s, 0.25f * s);
    } else if (m._11 >= m._22 && m._11 >= m._33) {
        // x is the largest of the three vector components here. Sums of mirrored elements give
        // products such as 4 x y, and one difference recovers w. A half turn about x has the
        // diagonal 1, -1, -1: s = 4 and the result is (1, 0, 0, 0).
        float s = std::sqrt(1.0f + m._11 - m._22 - m._33) * 2.0f;  // 4 x
        q = D3DXQUATERNION(0.25f * s, (m._12 + m._21) / s, (m._13 + m._31) / s, (m._23 - m._32) / s);
    } else if (m._22 >= m._33) {
        float s = std::sqrt(1.0f - m._11 + m._22 - m._33) * 2.0f;  // 4 y
        q = D3DXQUATERNION((m._12 + m._21) / s, 0.25f * s, (m._23 + m._32) / s, (m._31 - m._13) / s);
    } else {
        float s = std::sqrt(1.0f - m._11 - m._22 + m._33) * 2.0f;  // 4 z
        q = D3DXQUATERNION((m._13 + m._31) / s, (m._23 + m._32) / s, 0.25f * s, (m._12 - m._21) / s);
    }
    *pOut = q;
    return pOut;
}
// Interpolates along the arc between two rotations, both expected to be of unit length; the result
// is not normalized again. At t = 0.5 with a dot product of 0 the angle is 90 degrees and both
// weights are sin(45 degrees), about 0.7071.
D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* pOut, const D3DXQUATERNION* pQ1,
                                    const D3DXQUATERNION* pQ2, float t) {
    float cosine = D3DXQuaternionDot(pQ1, pQ2);
    float sign = 1.0f;
    if (cosine < 0.0f) {  // q and -q are one rotation: take the shorter way round
        cosine = -cosine;
        sign = -1.0f;
    }
    // Plain linear weights, kept when the quaternions nearly coincide. There sin(angle) approaches
    // zero and the division below would lose its precision, and rounding may push the cosine above
    // 1, where acos returns NaN.
    float k1 = 1.0f - t;
    float k2 = t;
    if (cosine < 0.9999f) {
        float angle = std::acos(cosine);
        float s = std::sin(angle);
        k1 = std::sin((1.0f - t) * angle) / s;
        k2 = std::sin(t * angle) / s;
    }
    *pOut = *pQ1 * k1 + *pQ2 * (k2 * sign);
    return pOut;
}

// ---- Planes ----

float D3DXPlaneDot(const D3DXPLANE* pP, const D3DXVECTOR4* pV) {
    return pP->a * pV->x + pP->b * pV->y + pP->c * pV->z + pP->d * pV->w;
}
// Treats the point as having w = 1. The result is the signed distance from the plane only if the
// plane's normal has unit length; otherwise it is scaled by that length.
float D3DXPlaneDotCoord(const D3DXPLANE* pP, const D3DXVECTOR3* pV) {
    return pP->a * pV->x + pP->b * pV->y + pP->c * pV->z + pP->d;
}
// Leaves out d, because a direction has no position. D3DXPlaneIntersectLine uses it to measure how
// fast a line approaches the plane.
float D3DXPlaneDotNormal(const D3DXPLANE* pP, const D3DXVECTOR3* pV) {
    return pP->a * pV->x + pP->b * pV->y + pP->c * pV->z;
}
D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* pOut, const D3DXPLANE* pP) {
    // The length comes from the normal alone, yet d is divided by it too, so that the plane still
    // holds the same points. A zero normal clears all four values.
    float length = std::sqrt(pP->a * pP->a + pP->b * pP->b + pP->c * pP->c);
    if (length > 0.0f) {
        *pOut = D3DXPLANE(pP->a / length, pP->b / length, pP->c / length, pP->d / length);
    } else {
        *pOut = D3DXPLANE(0, 0, 0, 0);
    }
    return pOut;
}
// Chooses d so that pPoint satisfies the plane equation. The normal is taken as given, without
// normalizing.
D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* pOut, const D3DXVECTOR3* pPoint, const D3DXVECTOR3* pNormal) {
    *pOut = D3DXPLANE(pNormal->x, pNormal->y, pNormal->z, -D3DXVec3Dot(pPoint, pNormal));
    return pOut;
}
// The order of the points decides which way the normal faces: (0, 0, 0), (1, 0, 0), (0, 1, 0)
// gives +z, and swapping the last two gives -z. Points on one line produce a zero normal and so a
// plane of zeros.
D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2,
                               const D3DXVECTOR3* pV3) {
    D3DXVECTOR3 e1 = *pV2 - *pV1;
    D3DXVECTOR3 e2 = *pV3 - *pV1;
    D3DXVECTOR3 normal;
    D3DXVec3Cross(&normal, &e1, &e2);
    D3DXVec3Normalize(&normal, &normal);
    return D3DXPlaneFromPointNormal(pOut, pV1, &normal);
}
D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* pOut, const D3DXPLANE* pP, const D3DXVECTOR3* pV1,
                                    const D3DXVECTOR3* pV2) {
    D3DXVECTOR3 direction = *pV2 - *pV1;
    float along = D3DXPlaneDotNormal(pP, &direction);
    // The line runs parallel to the plane, or lies in it, so there is no single crossing point;
    // pOut is left alone.
    if (along == 0.0f) return nullptr;
    // t is not limited to 0..1: the crossing is with the infinite line through both points, not
    // just the stretch between them. For the plane (0, 0, 1, -5) and a line from the origin to (0,
    // 0, 10), t = 5 / 10 = 0.5 and the result is (0, 0, 5).
    float t = -D3DXPlaneDotCoord(pP, pV1) / along;
    *pOut = *pV1 + direction * t;
    return pOut;
}

// ---- Colours ----

D3DXCOLOR* D3DXColorLerp(D3DXCOLOR* pOut, const D3DXCOLOR* pC1, const D3DXCOLOR* pC2, float s) {
    *pOut = *pC1 + (*pC2 - *pC1) * s;
    return pOut;
}

// ---- Intersection ----

BOOL D3DXIntersectTri(const D3DXVECTOR3* p0, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                      const D3DXVECTOR3* pRayPos, const D3DXVECTOR3* pRayDir, float* pU, float* pV,
                      float* pDist) {
    // Moeller-Trumbore: solve pos + t dir = p0 + u e1 + v e2 by Cramer's rule.
    D3DXVECTOR3 e1 = *p1 - *p0;
    D3DXVECTOR3 e2 = *p2 - *p0;
    D3DXVECTOR3 p;
    // This vector serves both the determinant and u. For the triangle (0, 0, 0), (1, 0, 0), (0, 1,
    // 0) and a ray from (0.25, 0.5, -2) along +z it is (-1, 0, 0), so det is -1 and the steps
    // below give u = 0.25, v = 0.5 and a distance of 2.
    D3DXVec3Cross(&p, pRayDir, &e2);
    float det = D3DXVec3Dot(&e1, &p);
    if (det == 0.0f || !std::isfinite(det)) return FALSE;  // ray parallel to the triangle's plane
    // Keeps the sign of det, so triangles are hit from either side; there is no culling by
    // winding.
    float inv = 1.0f / det;
    D3DXVECTOR3 t = *pRayPos - *p0;
    float u = D3DXVec3Dot(&t, &p) * inv;
    if (u < 0.0f || u > 1.0f) return FALSE;
    D3DXVECTOR3 q;
    D3DXVec3Cross(&q, &t, &e1);
    float v = D3DXVec3Dot(pRayDir, &q) * inv;
    // u and v weight p1 and p2, and the remaining 1 - u - v belongs to p0. A negative weight means
    // the point is outside; points exactly on an edge count as hits.
    if (v < 0.0f || u + v > 1.0f) return FALSE;
    // Measured in multiples of pRayDir, so it is a true distance only when the direction has unit
    // length. A negative value means the triangle lies behind the ray's start.
    float dist = D3DXVec3Dot(&e2, &q) * inv;
    if (dist < 0.0f) return FALSE;
    // Reached only on a hit, so after FALSE the caller's values are unchanged. Each of the three
    // outputs may be null.
    if (pU) *pU = u;
    if (pV) *pV = v;
    if (pDist) *pDist = dist;
    return TRUE;
}
