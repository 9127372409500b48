// The OpenGL device against the same frames written directly in OpenGL, in one process at 800 x 600
// on Mesa: the lit, fogged 3-D scene (200 indexed draws, optionally 50 of them through the skinning
// vertex shader) and the 2000-sprite interface frame (one or four atlases). Each iteration draws one
// frame on each side, in alternating order, and waits for both; the counters give the median frame
// of each side and their ratio (device / plain), the share of pixels on which the two pictures
// differ, and the device's program compilations per frame after warm-up.
//
// The plain side is what a hand-written GL renderer of the same draws would do: one program per
// state set, vertex arrays set up once, uniforms set when they change, the window's own framebuffer.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "bench_device.h"
#include "platform/gfx/d3d9.h"
#include "platform/gfx/dx/d3dx_math.h"
#include "platform/gfx/gl/gl_figures.h"
#include "platform/gfx/shader_assembler.h"

namespace {

// llvmpipe allocates and frees large blocks every frame; with glibc's trimming and mmap thresholds
// the side that happens to free last pays for returning and faulting them back in. Off for both.
[[maybe_unused]] const int kHeapSettings = [] {
    // Blocks of 32 MiB and more still come from mmap, while smaller ones come from the heap, whose
    // top goes back to the system only once more than 256 MiB of it is free. One 800 x 600 picture
    // at 4 bytes a pixel is 1.92 MB, so it stays on the heap. The lambda runs during static
    // initialisation, before the benchmarks allocate frames.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    return 0;
}();

// The GLSL sources repeat this size as literals in kHalfPixel, and Camera uses its 4:3 aspect, so
// a change here has to be carried into both. The constants are unsigned, which makes mixed
// arithmetic such as that in SpriteQuad unsigned too.
constexpr UINT kWidth = 800, kHeight = 600;

// ---- shared scene data --------------------------------------------------------------------------

constexpr int kDraws = 200;
// With 4 cells a side the grid has 5 * 5 = 25 vertices and 2 * 4 * 4 = 32 triangles, hence 96
// indices. The counts of both sides' draw calls derive from this value.
constexpr int kCells = 4;
constexpr int kGridVertices = (kCells + 1) * (kCells + 1);
constexpr int kGridTriangles = 2 * kCells * kCells;
constexpr D3DCOLOR kFogColor = 0xFF8090A0;
constexpr float kFogStart = 60.0f, kFogEnd = 256.0f;
// Compared with an 8-bit alpha, 0xDD being 221. The unskinned meshes have an alpha of 255 and pass
// everywhere. On skinned draws alpha carries the light factor, so the test removes dimmer
// fragments: a normal of (0, 1, 0) gives 0.7, which rounds to 179 and is dropped.
constexpr DWORD kAlphaRef = 0xDD;

// The member order is fixed by kMeshFvf, since a flexible vertex format implies position, then
// normal, then texture coordinates, tightly packed. The size of 32 bytes is the stride on both
// sides.
struct MeshVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
constexpr DWORD kMeshFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

// The byte offsets 0, 12, 16, 20 and 32 are written out by hand in the vertex declaration of
// DeviceScene, whereas PlainScene takes them from offsetof. Moving or resizing a member therefore
// requires an edit of that declaration.
struct SkinVertex {
    float x, y, z;
    float weight;
    uint8_t bones[4];
    float nx, ny, nz;
    float u, v;
};

// SetRenderState takes a DWORD even for states that are floats, so the bit pattern is passed and
// not a converted number: 60.0f becomes 0x42700000, not 60. Copying with memcpy avoids breaking
// the aliasing rules.
DWORD Bits(float f) {
    DWORD d;
    std::memcpy(&d, &f, sizeof d);
    return d;
}

// Yields opaque A8R8G8B8 texels with an XOR pattern in the low byte: for seed 0, x = 5 and y = 3
// give (5 ^ 3) * 2 = 12. The seeds in use, 0 to 7, keep seed * 0x203040 within 24 bits, the
// largest being 0xE151C0, so the tint stays out of the alpha byte.
std::vector<uint32_t> SceneTexels(uint32_t seed) {
    std::vector<uint32_t> texels(128 * 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            texels[static_cast<size_t>(y * 128 + x)] =
                0xFF000000u | (seed * 0x203040u) | static_cast<uint32_t>((x ^ y) * 2);
    return texels;
}

// Builds the shared bump geometry once for both vertex layouts. The caller's fill writes one
// vertex from position, unit normal and texture coordinates, so the plain and skinned meshes have
// the same shape and can share the indices of GridIndices.
template <class V, class Fill>
std::vector<V> GridVertices(Fill fill) {
    std::vector<V> vertices(kGridVertices);
    for (int j = 0; j <= kCells; ++j) {
        for (int i = 0; i <= kCells; ++i) {
            // Grid steps 0 to 4 become -4, -2, 0, 2 and 4, which centres the mesh on its own
            // origin, so the turn in WorldOf spins it in place.
            float x = i * 2.0f - 4.0f, z = j * 2.0f - 4.0f;
            float h = 2.0f * std::exp(-(x * x + z * z) / 8.0f);
            // This is the surface normal (-dh/dx, 1, -dh/dz) before normalising. The height 2 *
            // exp(-(x² + z²) / 8) has the slope -x * h / 4 along x, and the minus signs cancel. At
            // the centre, where h is 2, the normal points straight up.
            D3DXVECTOR3 n(x * h / 4.0f, 1.0f, z * h / 4.0f);
            D3DXVec3Normalize(&n, &n);
            fill(vertices[static_cast<size_t>(j * (kCells + 1) + i)], x, h, z, n,
                 i / static_cast<float>(kCells), j / static_cast<float>(kCells));
        }
    }
    return vertices;
}

std::vector<MeshVertex> MeshVertices() {
    return GridVertices<MeshVertex>([](MeshVertex& v, float x, float h, float z, const D3DXVECTOR3& n,
                                       float u, float t) { v = {x, h, z, n.x, n.y, n.z, u, t}; });
}

std::vector<SkinVertex> SkinVertices() {
    return GridVertices<SkinVertex>(
        [](SkinVertex& v, float x, float h, float z, const D3DXVECTOR3& n, float u, float t) {
            // Each vertex is three quarters bone 0 and one quarter bone 1. As BonesOf makes bone 1
            // the same transform raised by one unit, a skinned mesh ends up 0.25 units higher than
            // its unskinned counterpart.
            v = {x, h, z, 0.75f, {0, 1, 0, 0}, n.x, n.y, n.z, u, t};
        });
}

std::vector<uint16_t> GridIndices() {
    std::vector<uint16_t> indices;
    for (int j = 0; j < kCells; ++j) {
        for (int i = 0; i < kCells; ++i) {
            // The corners of one cell: a and b lie on row j, c and d on the next row. The first
            // cell has a = 0, b = 1, c = 5, d = 6.
            uint16_t a = static_cast<uint16_t>(j * (kCells + 1) + i), b = static_cast<uint16_t>(a + 1),
                     c = static_cast<uint16_t>(a + kCells + 1), d = static_cast<uint16_t>(c + 1);
            // Emits the triangles a c b and b c d, for the first cell 0 5 1 and 1 5 6. Both run
            // clockwise seen from above, which is the winding Direct3D treats as front. Reversing
            // one of them would make it vanish in the draws that cull.
            for (uint16_t k : {a, c, b, b, c, d}) indices.push_back(k);
        }
    }
    return indices;
}

// Each side owns a Camera, and the constructor takes no input, so both get identical matrices. The
// matrices follow the row-vector convention of D3DX, which is why the view stands on the left of
// the product.
struct Camera {
    D3DXMATRIX view, projection, view_projection;
    Camera() {
        D3DXVECTOR3 eye(0, 40, -70), at(0, 0, 80), up(0, 1, 0);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, 0.28f * D3DX_PI, 4.0f / 3.0f, 0.98f, 540.0f);
        D3DXMatrixMultiply(&view_projection, &view, &projection);
    }
};

// Lays the draws out in 10 rows of 20, 10 units apart in x from -95 to 95 and 20 units apart in z
// from 0 to 180. Draw 47 is in column 7 of row 2, at x = -25 and z = 40. The 0.1 radian offset per
// draw gives neighbours different angles.
D3DXMATRIX WorldOf(int i, float time) {
    float x = static_cast<float>(i % 20) * 10.0f - 95.0f, z = static_cast<float>(i / 20) * 20.0f;
    D3DXMATRIX world, turn;
    D3DXMatrixRotationY(&turn, time + i * 0.1f);
    D3DXMatrixTranslation(&world, x, 0, z);
    // With row vectors the left matrix acts first, so the mesh turns about its own centre and then
    // moves into place. Swapping the factors would swing it around the scene's origin. The output
    // is also an input here, which D3DXMatrixMultiply has to allow.
    D3DXMatrixMultiply(&world, &turn, &world);
    return world;
}

// The two bone matrices of a skinned draw: the world, and the world lifted by one unit.
void BonesOf(const D3DXMATRIX& world, D3DXMATRIX bones[2]) {
    D3DXMATRIX lift;
    D3DXMatrixTranslation(&lift, 0, 1, 0);
    // Transposing moves the translation into the fourth component of the first three rows, so each
    // row can be used in a four-component dot product with a position whose w is 1. The fourth row
    // is then (0, 0, 0, 1), and both callers leave it out.
    D3DXMatrixTranspose(&bones[0], &world);
    D3DXMatrixMultiply(&lift, &world, &lift);
    D3DXMatrixTranspose(&bones[1], &lift);
}

// These vectors give the way the light travels, as D3DLIGHT9 expects. The two are exact opposites.
// PlainScene has to negate, transform and normalise them itself, because its shader works with
// directions towards the light in view space.
const D3DVECTOR kLightDirections[2] = {{-10, -14, 6}, {10, 14, -6}};
const D3DCOLORVALUE kLightColors[2] = {{1.0f, 0.95f, 0.9f, 1}, {0.5f, 0.5f, 0.5f, 1}};
// Two registers in one array: the first four floats are the direction towards the light in object
// space, the last four its colour. The direction is not of unit length (about 0.91), so the dot
// product with a unit normal stays below 1.
const float kSkinLight[8] = {0.5f, 0.7f, -0.3f, 0, 1, 0.9f, 0.8f, 1};
// The last two values turn linear fog into one multiply and add, factor = -w / 196 + 256 / 196. At
// w = 60 that gives 1, no fog, and at w = 256 it gives 0, full fog.
const float kSkinFog[4] = {kFogStart, kFogEnd, 1.0f / (kFogEnd - kFogStart), kFogEnd / (kFogEnd - kFogStart)};

// The register numbers are a contract with DeviceScene::Frame: c1 light, c2 to c5 view-projection,
// c7 light colour, c9 to c14 two bones of three rows, c95 fog. The bone index is multiplied by 3
// because a0.x counts registers, so bone 1 starts at c12. The second bone's weight is one minus
// the stored weight, and the normal is lit untransformed in object space.
const char* kSkinShader = R"(vs_2_0
def c200, 3, 1, 0, 0
dcl_position v0
dcl_blendweight v1
dcl_blendindices v2
dcl_normal v3
dcl_texcoord v4
mul r0.xy, v2.xy, c200.x
mova a0.x, r0.x
dp4 r1.x, v0, c9[a0.x]
dp4 r1.y, v0, c10[a0.x]
dp4 r1.z, v0, c11[a0.x]
mova a0.x, r0.y
dp4 r2.x, v0, c9[a0.x]
dp4 r2.y, v0, c10[a0.x]
dp4 r2.z, v0, c11[a0.x]
add r3.x, c200.y, -v1.x
mul r1.xyz, r1.xyz, v1.x
mad r1.xyz, r2.xyz, r3.x, r1.xyz
mov r1.w, c200.y
m4x4 r4, r1, c2
mov oPos, r4
dp3 r5.x, v3, c1
max r5.x, r5.x, c200.z
mul oD0, c7, r5.x
mov oT0, v4
mad oFog, -r4.w, c95.z, c95.w
)";

// ---- shared sprite data -------------------------------------------------------------------------

struct ScreenVertex {
    // The order follows kSpriteFvf: position with rhw, then colour, then texture coordinates, 28
    // bytes in total. The positions are already in pixels, so no world, view or projection matrix
    // applies to them.
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
constexpr DWORD kSpriteFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr int kSprites = 2000;
constexpr DWORD kSpriteAlphaRef = 8;

// Sprites of edge 0 stand for an empty frame: cleared and presented only.
int SpriteCount(float edge) {
    return edge > 0 ? kSprites : 0;
}

// Alpha is 0x80 throughout, so texels pass the alpha test at 8 and still blend with what lies
// beneath. Drawing order therefore shows in the picture, and both sides must submit the sprites in
// the same sequence.
std::vector<uint32_t> AtlasTexels(uint32_t seed) {
    std::vector<uint32_t> texels(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            texels[static_cast<size_t>(y * 256 + x)] =
                0x80000000u | (seed * 0x10101u) | static_cast<uint32_t>(x ^ y);
    return texels;
}

void SpriteQuad(int i, float edge, ScreenVertex quad[4]) {
    // Multiplying by 37 and 53 scatters the positions repeatably over x from 0 to 759 and y from 0
    // to 559: sprite 21 lands at 777 % 760 = 17 and 1113 % 560 = 553. A sprite with an edge of 48
    // can reach past the right or bottom border by up to 7 pixels and is clipped there.
    float x = static_cast<float>((i * 37) % (kWidth - 40)), y = static_cast<float>((i * 53) % (kHeight - 40));
    // Dividing by the atlas size of 256 maps one texel to one pixel, so an edge of 48 uses texture
    // coordinates up to 0.1875. Point filtering on both sides then picks exact texels.
    const float e = edge, uv = e / 256.0f;
    quad[0] = {x, y, 0, 1, 0xFFFFFFFF, 0.0f, 0.0f};
    quad[1] = {x + e, y, 0, 1, 0xFFFFFFFF, uv, 0.0f};
    quad[2] = {x + e, y + e, 0, 1, 0xFFFFFFFF, uv, uv};
    quad[3] = {x, y + e, 0, 1, 0xFFFFFFFF, 0.0f, uv};
}

// ---- the device side ----------------------------------------------------------------------------

IDirect3DTexture9* DeviceTexture(IDirect3DDevice9* device, UINT edge, const std::vector<uint32_t>& texels) {
    IDirect3DTexture9* texture = nullptr;
    device->CreateTexture(edge, edge, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    D3DLOCKED_RECT locked{};
    texture->LockRect(0, &locked, nullptr, 0);
    // The copy goes row by row because the driver chooses the pitch, and it may be larger than
    // edge * 4 bytes. One large copy would then shear the image.
    for (UINT y = 0; y < edge; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, texels.data() + y * edge,
                    edge * 4);
    texture->UnlockRect(0);
    return texture;
}

// Copies the vertices into a new managed buffer, which the caller releases. Lock with offset 0 and
// size 0 covers the entire buffer.
template <class V>
IDirect3DVertexBuffer9* DeviceVertices(IDirect3DDevice9* device, const std::vector<V>& vertices) {
    IDirect3DVertexBuffer9* buffer = nullptr;
    UINT size = static_cast<UINT>(vertices.size() * sizeof(V));
    device->CreateVertexBuffer(size, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &buffer, nullptr);
    void* data = nullptr;
    buffer->Lock(0, 0, &data, 0);
    std::memcpy(data, vertices.data(), size);
    buffer->Unlock();
    return buffer;
}

class DeviceScene {
public:
    // The two unnamed integers are there because Compare constructs each side with the same
    // arguments; the scene has no use for atlases or an edge. The device is borrowed and must
    // outlive this object.
    DeviceScene(BenchDevice& d, int, int) : d_(d), device_(d.device) {
        for (uint32_t i = 0; i < 8; ++i) textures_.push_back(DeviceTexture(device_, 128, SceneTexels(i)));
        mesh_ = DeviceVertices(device_, MeshVertices());
        skin_ = DeviceVertices(device_, SkinVertices());
        std::vector<uint16_t> index_data = GridIndices();
        device_->CreateIndexBuffer(static_cast<UINT>(index_data.size() * 2), D3DUSAGE_WRITEONLY,
                                   D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices_, nullptr);
        void* data = nullptr;
        indices_->Lock(0, 0, &data, 0);
        std::memcpy(data, index_data.data(), index_data.size() * 2);
        indices_->Unlock();
        // UBYTE4 hands the bone indices to the shader as the plain numbers 0 to 255. A normalised
        // byte format would turn index 1 into 1/255, and the register offset computed from it
        // would be wrong.
        const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                              {0, 12, D3DDECLTYPE_FLOAT1, 0, D3DDECLUSAGE_BLENDWEIGHT, 0},
                                              {0, 16, D3DDECLTYPE_UBYTE4, 0, D3DDECLUSAGE_BLENDINDICES, 0},
                                              {0, 20, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                              {0, 32, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                              D3DDECL_END()};
        device_->CreateVertexDeclaration(elements, &declaration_);
        std::vector<uint8_t> bytes;
        // If the source does not assemble or the shader cannot be created, shader_ stays null,
        // Ready returns false and Compare skips the benchmark instead of measuring it.
        if (platform::gfx::AssembleShader(kSkinShader, bytes, nullptr))
            device_->CreateVertexShader(reinterpret_cast<const DWORD*>(bytes.data()), &shader_);
        WorldStates();
    }
    // The resources are unbound from the device before they are released, so that no binding still
    // refers to them when this object's references go. The device must still exist at this point,
    // which Compare ensures by declaring it first.
    ~DeviceScene() {
        device_->SetTexture(0, nullptr);
        device_->SetStreamSource(0, nullptr, 0, 0);
        device_->SetIndices(nullptr);
        device_->SetVertexDeclaration(nullptr);
        device_->SetVertexShader(nullptr);
        for (IDirect3DTexture9* t : textures_) t->Release();
        if (shader_) shader_->Release();
        declaration_->Release();
        mesh_->Release();
        skin_->Release();
        indices_->Release();
    }
    bool Ready() const { return shader_ != nullptr; }

    // Draws the scene at the given time, with the first `shaded` draws through the vertex shader
    // and the rest through the fixed-function pipeline. States are set for each draw even when
    // unchanged, so filtering out redundant calls is part of the device's measured cost.
    void Frame(float time, int shaded) {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kFogColor, 1.0f, 0);
        device_->BeginScene();
        for (int i = 0; i < kDraws; ++i) {
            D3DXMATRIX world = WorldOf(i, time);
            device_->SetTexture(0, textures_[static_cast<size_t>(i) % textures_.size()]);
            // Blending is on for one draw in four, and two-sided drawing for one in seven.
            // PlainScene::Draw repeats both conditions, and they must stay equal there for the
            // pictures to match.
            device_->SetRenderState(D3DRS_ALPHABLENDENABLE, i % 4 == 0);
            device_->SetRenderState(D3DRS_CULLMODE, i % 7 == 0 ? D3DCULL_NONE : D3DCULL_CCW);
            device_->SetIndices(indices_);
            if (i < shaded) {
                D3DXMATRIX bones[2], transposed;
                BonesOf(world, bones);
                // Three registers per bone, at 9 and 12, match the shader's c9[a0.x] with offsets
                // 0 and 3. Passing the address of _11 hands over the matrix as consecutive floats,
                // row by row.
                device_->SetVertexShaderConstantF(9, &bones[0]._11, 3);
                device_->SetVertexShaderConstantF(12, &bones[1]._11, 3);
                // The shader's m4x4 takes the dot product of the position with each register, so
                // the registers must hold the columns of the row-vector matrix, which are the rows
                // of its transpose.
                D3DXMatrixTranspose(&transposed, &camera_.view_projection);
                device_->SetVertexShaderConstantF(2, &transposed._11, 4);
                device_->SetVertexShaderConstantF(1, kSkinLight, 1);
                device_->SetVertexShaderConstantF(7, kSkinLight + 4, 1);
                device_->SetVertexShaderConstantF(95, kSkinFog, 1);
                device_->SetVertexDeclaration(declaration_);
                device_->SetVertexShader(shader_);
                device_->SetStreamSource(0, skin_, 0, sizeof(SkinVertex));
            } else {
                // Clearing the vertex shader brings back fixed-function transform and lighting.
                // SetFVF is needed as well, since it replaces the declaration a preceding skinned
                // draw has left in place.
                device_->SetVertexShader(nullptr);
                device_->SetFVF(kMeshFvf);
                device_->SetTransform(D3DTS_WORLD, &world);
                device_->SetStreamSource(0, mesh_, 0, sizeof(MeshVertex));
            }
            device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kGridVertices, 0, kGridTriangles);
        }
        device_->SetVertexShader(nullptr);
        device_->EndScene();
        device_->Present(nullptr, nullptr, nullptr, nullptr);
        d_.Finish();
    }

private:
    // Sets up what stays constant between frames; Frame changes just the texture, blending,
    // culling, geometry and transforms. PlainScene mirrors these values in its uniforms and GL
    // state, so an edit here needs its counterpart there.
    void WorldStates() {
        device_->SetTransform(D3DTS_VIEW, &camera_.view);
        device_->SetTransform(D3DTS_PROJECTION, &camera_.projection);
        device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        device_->SetRenderState(D3DRS_LIGHTING, TRUE);
        // The ambient level is 0x40 / 255, about 0.25 per channel. With a white ambient material
        // it reaches the vertex colour unscaled, as u_ambient does on the plain side.
        device_->SetRenderState(D3DRS_AMBIENT, 0xFF404040);
        device_->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
        device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        device_->SetRenderState(D3DRS_ALPHAREF, kAlphaRef);
        device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        device_->SetRenderState(D3DRS_FOGENABLE, TRUE);
        device_->SetRenderState(D3DRS_FOGCOLOR, kFogColor);
        device_->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
        device_->SetRenderState(D3DRS_FOGSTART, Bits(kFogStart));
        device_->SetRenderState(D3DRS_FOGEND, Bits(kFogEnd));
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        // The alpha arguments are not set here. By Direct3D's defaults they are the texture and
        // the current colour, which in stage 0 is the diffuse colour, so alpha is texture times
        // diffuse as in the plain fragment shader.
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        D3DMATERIAL9 material{};
        material.Diffuse = {1, 1, 1, 1};
        material.Ambient = {1, 1, 1, 1};
        device_->SetMaterial(&material);
        for (DWORD i = 0; i < 2; ++i) {
            D3DLIGHT9 light{};
            light.Type = D3DLIGHT_DIRECTIONAL;
            light.Diffuse = kLightColors[i];
            light.Direction = kLightDirections[i];
            device_->SetLight(i, &light);
            device_->LightEnable(i, TRUE);
        }
    }

    BenchDevice& d_;
    // Borrowed from the BenchDevice and not released here, unlike the textures, buffers,
    // declaration and shader below, which the destructor releases.
    IDirect3DDevice9* device_;
    Camera camera_;
    std::vector<IDirect3DTexture9*> textures_;
    IDirect3DVertexBuffer9* mesh_ = nullptr;
    IDirect3DVertexBuffer9* skin_ = nullptr;
    IDirect3DIndexBuffer9* indices_ = nullptr;
    IDirect3DVertexDeclaration9* declaration_ = nullptr;
    IDirect3DVertexShader9* shader_ = nullptr;
};

class DeviceSprites {
public:
    // Unlike the scene's, these states hold for the whole frame, so they are set once here and
    // Frame touches just the texture. Depth testing is off, so later sprites blend over earlier
    // ones.
    DeviceSprites(BenchDevice& d, int atlases, int edge)
        : d_(d), device_(d.device), edge_(static_cast<float>(edge)) {
        for (int i = 0; i < atlases; ++i)
            atlases_.push_back(DeviceTexture(device_, 256, AtlasTexels(static_cast<uint32_t>(i))));
        device_->SetRenderState(D3DRS_ZENABLE, FALSE);
        device_->SetRenderState(D3DRS_LIGHTING, FALSE);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        device_->SetRenderState(D3DRS_ALPHAREF, kSpriteAlphaRef);
        device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        device_->SetFVF(kSpriteFvf);
    }
    ~DeviceSprites() {
        device_->SetTexture(0, nullptr);
        for (IDirect3DTexture9* t : atlases_) t->Release();
    }
    bool Ready() const { return true; }

    // The time and the draw count are ignored, because the sprites do not move; the parameters
    // exist so that Compare can call either kind of side. The depth buffer is not cleared either,
    // since nothing here tests against it.
    void Frame(float, int) {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        device_->BeginScene();
        // Starts as null in each frame, so the first sprite binds its texture. With four atlases
        // in rotation each sprite brings a change, 2000 a frame; with one atlas there is a single
        // bind.
        IDirect3DTexture9* bound = nullptr;
        for (int i = 0; i < SpriteCount(edge_); ++i) {
            ScreenVertex quad[4];
            SpriteQuad(i, edge_, quad);
            // The render device's texture cache passes only changes on.
            IDirect3DTexture9* texture = atlases_[static_cast<size_t>(i) % atlases_.size()];
            if (texture != bound) {
                device_->SetTexture(0, texture);
                bound = texture;
            }
            // A fan of two triangles uses the four corners in the order SpriteQuad writes them.
            // The vertices are taken from the caller's memory during the call, so the local array
            // can be reused for the next sprite.
            device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(ScreenVertex));
        }
        device_->EndScene();
        device_->Present(nullptr, nullptr, nullptr, nullptr);
        d_.Finish();
    }

private:
    BenchDevice& d_;
    IDirect3DDevice9* device_;
    float edge_;
    std::vector<IDirect3DTexture9*> atlases_;
};

// The device's back buffer as B, G, R, X rows, top first.
std::vector<uint8_t> DevicePicture(IDirect3DDevice9* device) {
    std::vector<uint8_t> out;
    IDirect3DSurface9 *back = nullptr, *copy = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    device->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr);
    D3DLOCKED_RECT locked{};
    if (back && copy && SUCCEEDED(device->GetRenderTargetData(back, copy)) &&
        SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        out.resize(static_cast<size_t>(kWidth) * kHeight * 4);
        for (UINT y = 0; y < kHeight; ++y)
            std::memcpy(out.data() + y * kWidth * 4, static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch,
                        kWidth * 4);
        copy->UnlockRect();
    }
    if (copy) copy->Release();
    if (back) back->Release();
    return out;
}

// ---- the plain OpenGL side ----------------------------------------------------------------------

GLuint Compile(const char* vertex, const char* fragment) {
    auto stage = [](GLenum type, const char* source) {
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
            std::fprintf(stderr, "plain GL: %s\n", log);
        }
        return shader;
    };
    GLuint program = glCreateProgram();
    GLuint v = stage(GL_VERTEX_SHADER, vertex), f = stage(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, v);
    glAttachShader(program, f);
    // Attribute locations take effect at link time, so they have to be bound before glLinkProgram.
    // One fixed numbering for all three programs lets the vertex arrays be set up without asking a
    // program; names that a shader does not use do no harm.
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_normal");
    glBindAttribLocation(program, 2, "a_uv");
    glBindAttribLocation(program, 3, "a_weight");
    glBindAttribLocation(program, 4, "a_bones");
    glBindAttribLocation(program, 5, "a_color");
    glLinkProgram(program);
    // Deleting an attached shader only marks it, and GL frees it together with the program, so the
    // caller has a single object to delete.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log - 1, nullptr, log);
        std::fprintf(stderr, "plain GL: %s\n", log);
        glDeleteProgram(program);
        return 0;
    }
    // The uniform call acts on the program in use, hence the order. The program stays in use on
    // return, and the PlainSprites constructor depends on that when it sets uniforms straight
    // after Compile.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    return program;
}

// Texture x colour, fog towards the fog colour, alpha test at the reference.
const char* kLitFragment = R"(#version 130
uniform sampler2D u_texture;
uniform vec3 u_fog_color;
uniform float u_alpha_ref;
in vec4 v_color;
in vec2 v_uv;
in float v_fog;
out vec4 o_color;
void main() {
  vec4 c = clamp(texture(u_texture, v_uv) * v_color, 0.0, 1.0);
  c.rgb = mix(u_fog_color, c.rgb, clamp(v_fog, 0.0, 1.0));
  if (floor(c.a * 255.0 + 0.5) < u_alpha_ref) discard;
  o_color = c;
}
)";

// Two directional lights in view space, ambient, linear fog by eye depth; depth to GL's range and
// pixel centres on integer coordinates, as the game's matrices expect.
const char* kLitVertex = R"(#version 130
const vec2 kHalfPixel = vec2(1.0 / 800.0, -1.0 / 600.0);
in vec3 a_position;
in vec3 a_normal;
in vec2 a_uv;
uniform mat4 u_wvp;
uniform mat4 u_wv;
uniform vec3 u_light_direction[2];
uniform vec3 u_light_color[2];
uniform vec3 u_ambient;
uniform vec2 u_fog;
out vec4 v_color;
out vec2 v_uv;
out float v_fog;
void main() {
  vec4 c = u_wvp * vec4(a_position, 1.0);
  gl_Position = vec4(c.xy + c.w * kHalfPixel, c.z * 2.0 - c.w, c.w);
  vec3 n = normalize(mat3(u_wv) * a_normal);
  vec3 lit = u_ambient;
  for (int i = 0; i < 2; ++i) lit += max(dot(n, u_light_direction[i]), 0.0) * u_light_color[i];
  v_color = vec4(clamp(lit, 0.0, 1.0), 1.0);
  v_uv = a_uv;
  v_fog = (u_fog.x - (u_wv * vec4(a_position, 1.0)).z) * u_fog.y;
}
)";

// The skinning shader's work: two bones blended by one weight, one light in object space, fog from w.
const char* kSkinVertex = R"(#version 130
const vec2 kHalfPixel = vec2(1.0 / 800.0, -1.0 / 600.0);
in vec3 a_position;
in float a_weight;
in vec4 a_bones;
in vec3 a_normal;
in vec2 a_uv;
uniform vec4 u_bones[6];
uniform mat4 u_view_projection;
uniform vec3 u_light;
uniform vec4 u_light_color;
uniform vec2 u_fog;
out vec4 v_color;
out vec2 v_uv;
out float v_fog;
void main() {
  vec4 p = vec4(a_position, 1.0);
  int b0 = int(a_bones.x) * 3, b1 = int(a_bones.y) * 3;
  vec3 q0 = vec3(dot(p, u_bones[b0]), dot(p, u_bones[b0 + 1]), dot(p, u_bones[b0 + 2]));
  vec3 q1 = vec3(dot(p, u_bones[b1]), dot(p, u_bones[b1 + 1]), dot(p, u_bones[b1 + 2]));
  vec4 c = u_view_projection * vec4(q0 * a_weight + q1 * (1.0 - a_weight), 1.0);
  gl_Position = vec4(c.xy + c.w * kHalfPixel, c.z * 2.0 - c.w, c.w);
  v_color = clamp(u_light_color * max(dot(a_normal, u_light), 0.0), 0.0, 1.0);
  v_uv = a_uv;
  v_fog = -c.w * u_fog.x + u_fog.y;
}
)";

// Screen positions with pixel centres on integers, as the game's pre-transformed vertices have them.
const char* kSpriteVertex = R"(#version 130
in vec4 a_position;
in vec4 a_color;
in vec2 a_uv;
uniform vec2 u_scale;
out vec4 v_color;
out vec2 v_uv;
void main() {
  gl_Position = vec4((a_position.x + 0.5) * u_scale.x - 1.0, 1.0 - (a_position.y + 0.5) * u_scale.y,
                     a_position.z * 2.0 - 1.0, 1.0);
  v_color = a_color;
  v_uv = a_uv;
}
)";

// The alpha test is done with discard, on alpha rounded to 8 bits as a render target would store
// it. At a reference of 8, an alpha of 0.03 gives floor(8.15) = 8 and is kept, while 0.029 gives
// floor(7.895) = 7 and is dropped, which equals a greater-or-equal test.
const char* kSpriteFragment = R"(#version 130
uniform sampler2D u_texture;
uniform float u_alpha_ref;
in vec4 v_color;
in vec2 v_uv;
out vec4 o_color;
void main() {
  vec4 c = clamp(texture(u_texture, v_uv) * v_color, 0.0, 1.0);
  if (floor(c.a * 255.0 + 0.5) < u_alpha_ref) discard;
  o_color = c;
}
)";

// Splits a colour stored as 0xAARRGGBB into red, green and blue from 0 to 1 and drops the alpha.
// The fog colour 0xFF8090A0 becomes roughly 0.502, 0.565 and 0.627.
void ColorOf(D3DCOLOR c, float out[3]) {
    out[0] = ((c >> 16) & 0xFF) / 255.0f;
    out[1] = ((c >> 8) & 0xFF) / 255.0f;
    out[2] = (c & 0xFF) / 255.0f;
}

// A window and context of its own, with a 16-bit depth buffer like the device's.
class PlainContext {
public:
    PlainContext() {
        // SDL reads these attributes when the window and the context are created, so they must be
        // set beforehand. If either creation fails, context_ stays null and Ready reports it.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        window_ = SDL_CreateWindow("", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            MakeCurrent();
            // Turns off waiting for the display's refresh, which would otherwise round the frame
            // time up to the refresh period and hide the cost of drawing. It applies to the
            // current context, so it follows MakeCurrent.
            SDL_GL_SetSwapInterval(0);
        }
    }
    // The context must be current for the GL deletions and must go before its window. Probe names
    // still at 0, when nothing was ever presented, are ignored by GL. The scene or sprite object
    // using this context has to be destroyed earlier, as its destructor makes the context current.
    ~PlainContext() {
        if (context_) {
            MakeCurrent();
            glDeleteFramebuffers(1, &probe_);
            glDeleteTextures(1, &probe_texture_);
            SDL_GL_DeleteContext(context_);
        }
        if (window_) SDL_DestroyWindow(window_);
    }
    bool Ready() const { return context_ != nullptr; }
    // Both sides draw from the same thread, and a thread has one current GL context at a time. GL
    // calls made without this after the device has run could land in the device's context.
    void MakeCurrent() { SDL_GL_MakeCurrent(window_, context_); }
    // Shows the frame and waits for it the way the device's side does (Direct3D has no wait but a
    // read-back: one pixel copied into a small target and read from there).
    void Present() {
        // The probe target is made on the first call, which the warm-up frames bring about before
        // timing starts. It leaves the probe texture bound, so the drawing code must bind its own
        // texture at the start of a frame, as both Draw methods do.
        if (probe_texture_ == 0) {
            glGenTextures(1, &probe_texture_);
            glBindTexture(GL_TEXTURE_2D, probe_texture_);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
            glGenFramebuffers(1, &probe_);
            glBindFramebuffer(GL_FRAMEBUFFER, probe_);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, probe_texture_, 0);
        }
        SDL_GL_SwapWindow(window_);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, probe_);
        // GL counts rows from the bottom, so the rectangle from (0, 599) to (1, 600) is the
        // top-left pixel of the window.
        glBlitFramebuffer(0, kHeight - 1, 1, kHeight, 0, 0, 1, 1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, probe_);
        uint8_t pixel[4];
        // Reading into client memory cannot return before the blit and the drawing it depends on
        // are complete. The pixel's value is not used; the call is here for the wait.
        glReadPixels(0, 0, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, pixel);
        // Rebinds the window's framebuffer for both reading and drawing. Without it the next frame
        // would be drawn into the 1 x 1 probe.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // The picture as B, G, R, X rows, top first (read before the swap).
    std::vector<uint8_t> Picture() {
        std::vector<uint8_t> rows(static_cast<size_t>(kWidth) * kHeight * 4), out(rows.size());
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
        // GL returns the bottom row first, so rows are copied in reverse to match DevicePicture.
        // BGRA byte order already agrees with the memory layout of X8R8G8B8 on a little-endian
        // machine, so no channels need swapping.
        for (UINT y = 0; y < kHeight; ++y)
            std::memcpy(out.data() + y * kWidth * 4, rows.data() + (kHeight - 1 - y) * kWidth * 4,
                        kWidth * 4);
        return out;
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GLuint probe_ = 0, probe_texture_ = 0;
};

// GL_BGRA with unsigned bytes reads the 0xAARRGGBB values as they lie in little-endian memory, so
// both sides upload the same texel vectors unconverted. The caller owns the texture name.
GLuint PlainTexture(GLsizei edge, const std::vector<uint32_t>& texels, GLint filter) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, edge, edge, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    // Just level 0 is supplied. Capping the level range there makes the texture complete without
    // mipmaps, like the single-level texture of the device side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    return texture;
}

class PlainScene {
public:
    // The set-up leaves programs, vertex arrays and most GL state in place for Draw to rely on,
    // which works because one plain side at a time uses a context. The unnamed integers match the
    // constructor call in Compare.
    PlainScene(PlainContext& context, int, int) : context_(context) {
        context_.MakeCurrent();
        for (uint32_t i = 0; i < 8; ++i) textures_.push_back(PlainTexture(128, SceneTexels(i), GL_LINEAR));
        lit_ = Compile(kLitVertex, kLitFragment);
        // The skinned program shares its fragment shader with the lit one, so texture, fog and
        // alpha test are the same for both kinds of draw, as they are on the device.
        skin_ = Compile(kSkinVertex, kLitFragment);
        std::vector<uint16_t> indices = GridIndices();
        glGenBuffers(1, &indices_);
        std::vector<MeshVertex> mesh = MeshVertices();
        std::vector<SkinVertex> skin = SkinVertices();
        glGenVertexArrays(2, arrays_);
        glGenBuffers(2, buffers_);
        glBindVertexArray(arrays_[0]);
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.size() * sizeof(MeshVertex)), mesh.data(),
                     GL_STATIC_DRAW);
        Attribute(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offsetof(MeshVertex, x));
        Attribute(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offsetof(MeshVertex, nx));
        Attribute(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offsetof(MeshVertex, u));
        // The element buffer binding is stored in the bound vertex array, so it must be made while
        // arrays_[0] is bound. The second array binds the same buffer again further down but needs
        // no second upload.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(),
                     GL_STATIC_DRAW);
        glBindVertexArray(arrays_[1]);
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[1]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skin.size() * sizeof(SkinVertex)), skin.data(),
                     GL_STATIC_DRAW);
        Attribute(0, 3, GL_FLOAT, GL_FALSE, sizeof(SkinVertex), offsetof(SkinVertex, x));
        Attribute(3, 1, GL_FLOAT, GL_FALSE, sizeof(SkinVertex), offsetof(SkinVertex, weight));
        // GL_FALSE keeps the bytes as 0.0 to 255.0, so the shader's int(a_bones.y) * 3 gives 3 for
        // bone 1. Normalised, the index would shrink to 1/255 and truncate to 0.
        Attribute(4, 4, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(SkinVertex), offsetof(SkinVertex, bones));
        Attribute(1, 3, GL_FLOAT, GL_FALSE, sizeof(SkinVertex), offsetof(SkinVertex, nx));
        Attribute(2, 2, GL_FLOAT, GL_FALSE, sizeof(SkinVertex), offsetof(SkinVertex, u));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);

        // Uniforms that stay for the frame.
        float fog_color[3];
        ColorOf(kFogColor, fog_color);
        // Uniform values belong to a program and not to the context, so the two programs each need
        // their own copy even though they share the fragment source.
        for (GLuint p : {lit_, skin_}) {
            glUseProgram(p);
            glUniform3fv(glGetUniformLocation(p, "u_fog_color"), 1, fog_color);
            glUniform1f(glGetUniformLocation(p, "u_alpha_ref"), static_cast<float>(kAlphaRef));
        }
        glUseProgram(lit_);
        glUniform3f(glGetUniformLocation(lit_, "u_ambient"), 0x40 / 255.0f, 0x40 / 255.0f, 0x40 / 255.0f);
        // The pair is the fog end and the reciprocal of the range, used as (256 - z) / 196: 1 at a
        // depth of 60, 0.5 at 158 and 0 at 256. The skinning program below gets a scale and an
        // offset instead, so its u_fog means something different.
        glUniform2f(glGetUniformLocation(lit_, "u_fog"), kFogEnd, 1.0f / (kFogEnd - kFogStart));
        float directions[6], colors[6];
        for (int i = 0; i < 2; ++i) {
            // Towards the light, in view space.
            D3DXVECTOR3 d(kLightDirections[i].x, kLightDirections[i].y, kLightDirections[i].z);
            // Transforms by the rotation part of the view matrix alone; a direction must not pick
            // up the camera's position. The shader then compares it with normals that u_wv has
            // brought into view space.
            D3DXVec3TransformNormal(&d, &d, &camera_.view);
            D3DXVec3Normalize(&d, &d);
            directions[i * 3] = -d.x, directions[i * 3 + 1] = -d.y, directions[i * 3 + 2] = -d.z;
            colors[i * 3] = kLightColors[i].r, colors[i * 3 + 1] = kLightColors[i].g,
                       colors[i * 3 + 2] = kLightColors[i].b;
        }
        glUniform3fv(glGetUniformLocation(lit_, "u_light_direction"), 2, directions);
        glUniform3fv(glGetUniformLocation(lit_, "u_light_color"), 2, colors);
        wvp_ = glGetUniformLocation(lit_, "u_wvp");
        wv_ = glGetUniformLocation(lit_, "u_wv");
        glUseProgram(skin_);
        // No transpose is asked for: D3DX stores row-vector matrices by rows and GL reads
        // column-vector matrices by columns, so the same 16 floats give the same transform. The
        // per-draw matrices are passed likewise.
        glUniformMatrix4fv(glGetUniformLocation(skin_, "u_view_projection"), 1, GL_FALSE,
                           &camera_.view_projection._11);
        glUniform3fv(glGetUniformLocation(skin_, "u_light"), 1, kSkinLight);
        glUniform4fv(glGetUniformLocation(skin_, "u_light_color"), 1, kSkinLight + 4);
        glUniform2f(glGetUniformLocation(skin_, "u_fog"), kSkinFog[2], kSkinFog[3]);
        bones_ = glGetUniformLocation(skin_, "u_bones");

        glViewport(0, 0, kWidth, kHeight);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glBlendFunc(GL_ONE, GL_ZERO);
        // Direct3D culls counter-clockwise faces as seen on the screen.
        glFrontFace(GL_CW);
        // Clockwise faces count as front, so culling the back equals D3DCULL_CCW on the device
        // side. Draw merely switches culling on and off. The blend factors ONE and ZERO are
        // Direct3D's defaults, with which blending replaces the old colour.
        glCullFace(GL_BACK);
        glActiveTexture(GL_TEXTURE0);
    }
    ~PlainScene() {
        context_.MakeCurrent();
        glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
        glDeleteProgram(lit_);
        glDeleteProgram(skin_);
        glDeleteBuffers(2, buffers_);
        glDeleteBuffers(1, &indices_);
        glDeleteVertexArrays(2, arrays_);
    }
    bool Ready() const { return lit_ != 0 && skin_ != 0; }

    void Frame(float time, int shaded) {
        context_.MakeCurrent();
        Draw(time, shaded);
        context_.Present();
    }
    // Kept apart from Frame so that Compare can read the picture between drawing and swapping. It
    // does not make the context current, so the caller must.
    void Draw(float time, int shaded) {
        float clear[3];
        ColorOf(kFogColor, clear);
        glClearColor(clear[0], clear[1], clear[2], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The value -1 matches neither 0 nor 1, so the first draw selects its program and vertex
        // array whatever the last frame left bound.
        int program = -1;
        bool blend = false, cull = false;
        // Brings GL in line with the two shadow flags, which start as false. From here a state
        // call is made just where a flag flips; without the reset, a state left on by the previous
        // frame's last draws would go unnoticed.
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        for (int i = 0; i < kDraws; ++i) {
            D3DXMATRIX world = WorldOf(i, time);
            glBindTexture(GL_TEXTURE_2D, textures_[static_cast<size_t>(i) % textures_.size()]);
            if ((i % 4 == 0) != blend) {
                blend = !blend;
                blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
            }
            if ((i % 7 != 0) != cull) {
                cull = !cull;
                cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
            }
            // The skinned draws come first, so a frame with 50 of them selects a program twice, at
            // draws 0 and 50, and a frame without them once.
            int want = i < shaded ? 1 : 0;
            if (want != program) {
                program = want;
                glUseProgram(want ? skin_ : lit_);
                glBindVertexArray(arrays_[want]);
            }
            if (want) {
                D3DXMATRIX bones[2];
                BonesOf(world, bones);
                // Three rows of four floats for each bone, packed one after the other as the six
                // vectors of u_bones. This is the same layout as registers c9 to c14 on the device
                // side.
                float rows[24];
                std::memcpy(rows, &bones[0]._11, 12 * sizeof(float));
                std::memcpy(rows + 12, &bones[1]._11, 12 * sizeof(float));
                glUniform4fv(bones_, 6, rows);
            } else {
                D3DXMATRIX wv, wvp;
                // The world-view matrix is kept as well as the full product, because the shader
                // needs view space for the normals and for the depth that drives the fog.
                D3DXMatrixMultiply(&wv, &world, &camera_.view);
                D3DXMatrixMultiply(&wvp, &wv, &camera_.projection);
                glUniformMatrix4fv(wvp_, 1, GL_FALSE, &wvp._11);
                glUniformMatrix4fv(wv_, 1, GL_FALSE, &wv._11);
            }
            // The null pointer is offset 0 in the index buffer recorded by the bound vertex array.
            // The count is in indices, 32 * 3 = 96, where the Direct3D call takes triangles.
            glDrawElements(GL_TRIANGLES, kGridTriangles * 3, GL_UNSIGNED_SHORT, nullptr);
        }
    }

private:
    // Works on the vertex array and the array buffer bound at the time of the call; the attribute
    // remembers that buffer. Both must therefore be bound before the first call for a layout. The
    // offset travels as a pointer because the GL signature asks for one.
    static void Attribute(GLuint location, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                          size_t offset) {
        glVertexAttribPointer(location, size, type, normalized, stride,
                              reinterpret_cast<const void*>(offset));
        glEnableVertexAttribArray(location);
    }

    PlainContext& context_;
    Camera camera_;
    std::vector<GLuint> textures_;
    GLuint lit_ = 0, skin_ = 0;
    GLuint arrays_[2] = {}, buffers_[2] = {}, indices_ = 0;
    GLint wvp_ = -1, wv_ = -1, bones_ = -1;
};

class PlainSprites {
public:
    PlainSprites(PlainContext& context, int atlases, int edge)
        : context_(context), edge_(static_cast<float>(edge)) {
        context_.MakeCurrent();
        for (int i = 0; i < atlases; ++i)
            atlases_.push_back(PlainTexture(256, AtlasTexels(static_cast<uint32_t>(i)), GL_NEAREST));
        program_ = Compile(kSpriteVertex, kSpriteFragment);
        // Scales pixels to the clip range of width 2. Pixel 0 maps to 0.5 * 2 / 800 - 1 =
        // -0.99875, the centre of the leftmost column.
        glUniform2f(glGetUniformLocation(program_, "u_scale"), 2.0f / kWidth, 2.0f / kHeight);
        glUniform1f(glGetUniformLocation(program_, "u_alpha_ref"), static_cast<float>(kSpriteAlphaRef));
        glGenVertexArrays(1, &array_);
        glBindVertexArray(array_);
        glGenBuffers(1, &buffer_);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glBufferData(GL_ARRAY_BUFFER, kBufferBytes, nullptr, GL_STREAM_DRAW);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex), nullptr);
        // GL_BGRA as the size swaps red and blue, since a D3DCOLOR lies in memory as B, G, R, A.
        // GL accepts this size for bytes only when they are normalised, which also yields the 0 to
        // 1 range the shader expects.
        glVertexAttribPointer(5, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ScreenVertex),
                              reinterpret_cast<const void*>(offsetof(ScreenVertex, color)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex),
                              reinterpret_cast<const void*>(offsetof(ScreenVertex, u)));
        for (GLuint a : {0u, 5u, 2u}) glEnableVertexAttribArray(a);
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
    }
    ~PlainSprites() {
        context_.MakeCurrent();
        glDeleteTextures(static_cast<GLsizei>(atlases_.size()), atlases_.data());
        glDeleteProgram(program_);
        glDeleteBuffers(1, &buffer_);
        glDeleteVertexArrays(1, &array_);
    }
    bool Ready() const { return program_ != 0; }

    void Frame(float time, int shaded) {
        context_.MakeCurrent();
        Draw(time, shaded);
        context_.Present();
    }
    void Draw(float, int) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // No real texture has the name 0, so the first sprite of a frame binds its atlas whatever
        // was bound before, including the probe texture of PlainContext::Present.
        GLuint bound = 0;
        for (int i = 0; i < SpriteCount(edge_); ++i) {
            ScreenVertex quad[4];
            SpriteQuad(i, edge_, quad);
            GLuint texture = atlases_[static_cast<size_t>(i) % atlases_.size()];
            if (texture != bound) {
                glBindTexture(GL_TEXTURE_2D, texture);
                bound = texture;
            }
            // A quad takes 4 * 28 = 112 bytes, so the buffer holds 9362 quads, more than four
            // frames. When the next one does not fit, fresh storage is requested under the same
            // name, so the driver need not wait for draws still reading the old contents.
            if (offset_ + sizeof quad > kBufferBytes) {
                glBufferData(GL_ARRAY_BUFFER, kBufferBytes, nullptr, GL_STREAM_DRAW);
                offset_ = 0;
            }
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset_), sizeof quad, quad);
            // The first vertex is the byte offset over 28. This divides evenly because offset_
            // grows by whole quads, so the attribute pointers set in the constructor remain valid
            // for each draw.
            glDrawArrays(GL_TRIANGLE_FAN, static_cast<GLint>(offset_ / sizeof(ScreenVertex)), 4);
            offset_ += sizeof quad;
        }
    }

private:
    static constexpr size_t kBufferBytes = 1 << 20;
    PlainContext& context_;
    float edge_;
    std::vector<GLuint> atlases_;
    GLuint program_ = 0, array_ = 0, buffer_ = 0;
    // Carries over from frame to frame, so a new frame appends behind the last one and does not
    // overwrite vertices the driver may still be reading.
    size_t offset_ = 0;
};

// Takes its argument by value because nth_element reorders it. For an even count the upper of the
// two middle values is returned: 4, 1, 3, 2 gives 3. An empty list gives 0.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Pixels whose colour differs by more than a few steps in a channel, as a share of the picture.
double DifferingShare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // Pictures that are missing or differ in size count as wholly different, so a failed read-back
    // shows up as 1.0 in the counter and does not pass for a match.
    if (a.size() != b.size() || a.empty()) return 1.0;
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            // Compares blue, green and red and skips the fourth byte, which carries no colour. A
            // difference of 8 still counts as equal, 9 does not, and the break counts a pixel once
            // however many channels differ.
            if (std::abs(int{a[i + c]} - int{b[i + c]}) > 8) {
                ++differing;
                break;
            }
        }
    }
    return static_cast<double>(differing) / static_cast<double>(a.size() / 4);
}

template <class DeviceSide, class PlainSide>
void Compare(benchmark::State& state, int arg, int arg2) {
    // The declaration order matters: locals are destroyed in reverse, so each side releases its
    // resources while its device or context still exists.
    BenchDevice d(kWidth, kHeight);
    if (d.device == nullptr) {
        state.SkipWithError("no GL device");
        return;
    }
    PlainContext context;
    if (!context.Ready()) {
        state.SkipWithError("no plain GL context");
        return;
    }
    DeviceSide device_side(d, arg, arg2);
    PlainSide plain_side(context, arg, arg2);
    if (!device_side.Ready() || !plain_side.Ready()) {
        state.SkipWithError("set-up failed");
        return;
    }
    // Warm-up: programs compiled, textures uploaded, the driver's caches filled on both sides.
    for (int warm = 0; warm < 5; ++warm) {
        device_side.Frame(static_cast<float>(warm), arg);
        plain_side.Frame(static_cast<float>(warm), arg);
    }
    // Both pictures are taken at time 1.0, so the meshes stand at the same angles. The device side
    // uses a full Frame, while the plain side is split into Draw, Picture and Present, because its
    // back buffer has to be read before the swap.
    device_side.Frame(1.0f, arg);
    std::vector<uint8_t> device_picture = DevicePicture(d.device);
    // Draw does not select the context itself, and the device has just been at work, so the switch
    // has to be made here.
    context.MakeCurrent();
    plain_side.Draw(1.0f, arg);
    std::vector<uint8_t> plain_picture = context.Picture();
    context.Present();
    // Taken after warm-up and the picture frames, so subtracting it later leaves the compilations
    // that happened during the timed loop.
    const int compiled = platform::gfx::gl::ProgramCompilations(d.device);

    using Clock = std::chrono::steady_clock;
    std::vector<double> device_ms, plain_ms;
    float time = 0;
    bool device_first = true;
    // Times a single call by wall clock in milliseconds. Each side's Frame includes its own
    // waiting, so the figure covers the rendering and not just the submission of commands.
    auto timed = [](std::vector<double>& into, const std::function<void()>& frame) {
        auto start = Clock::now();
        frame();
        into.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    };
    for (auto _ : state) {
        // Advances once per iteration, before either side draws, so both render the same moment.
        // The order is swapped each time round so that neither side regularly gains or loses by
        // going second.
        time += 0.01f;
        auto device_frame = [&] { device_side.Frame(time, arg); };
        auto plain_frame = [&] { plain_side.Frame(time, arg); };
        if (device_first) {
            timed(device_ms, device_frame);
            timed(plain_ms, plain_frame);
        } else {
            timed(plain_ms, plain_frame);
            timed(device_ms, device_frame);
        }
        device_first = !device_first;
    }
    double device_median = Median(device_ms), plain_median = Median(plain_ms);
    state.counters["device_ms"] = device_median;
    state.counters["plain_ms"] = plain_median;
    state.counters["ratio"] = plain_median > 0 ? device_median / plain_median : 0;
    state.counters["differing_px"] = DifferingShare(device_picture, plain_picture);
    // The difference is spread over the iterations, with at least 1 as divisor so that a run
    // without iterations does not divide by zero. A value of 0 means no program was compiled in
    // the timed loop.
    state.counters["compiles/frame"] =
        static_cast<double>(platform::gfx::gl::ProgramCompilations(d.device) - compiled) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// range(0): draws through the skinning shader, of 200.
void BM_SceneVersusPlainGl(benchmark::State& state) {
    Compare<DeviceScene, PlainScene>(state, static_cast<int>(state.range(0)), 0);
}
// Real time makes the library count the waiting for the renderer too, where the CPU time of the
// calling thread might miss it. The library's own time covers both sides' frames together; the
// counters tell them apart.
BENCHMARK(BM_SceneVersusPlainGl)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// range(0): atlases the 2000 sprites cycle through; range(1): the sprites' edge in pixels (0: an
// empty frame, cleared and presented).
void BM_SpritesVersusPlainGl(benchmark::State& state) {
    Compare<DeviceSprites, PlainSprites>(state, static_cast<int>(state.range(0)),
                                         static_cast<int>(state.range(1)));
}
// The pairs vary one thing at a time: atlases show the cost of texture changes, and the edge shows
// fill against a fixed number of draws. The run with edge 0 gives the cost of clearing, presenting
// and waiting alone.
BENCHMARK(BM_SpritesVersusPlainGl)
    ->Args({4, 48})
    ->Args({1, 48})
    ->Args({4, 16})
    ->Args({1, 16})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
