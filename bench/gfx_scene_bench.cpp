// The OpenGL device on Mesa: frame time of a reference 3-D scene at 800 x 600 (about 200 draws of
// lit, fogged, textured meshes from shared buffers under the lit-world states, some of them
// through a skinning vertex shader), and the program compilations per frame once warmed up.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_device.h"
#include "platform/gfx/d3d9.h"
#include "platform/gfx/dx/d3dx_math.h"
#include "platform/gfx/gl/gl_figures.h"
#include "platform/gfx/shader_assembler.h"

namespace {

// Measures one synthetic 3-D frame from building its resources to the figures it reports.
// Textures, two vertex layouts over one grid, an index buffer and a skinning shader are made once,
// the lit states are set once, and each frame then changes only what differs from draw to draw.
// The first draws of a frame take the shader path and the rest the fixed-function path, in a share
// picked by the benchmark argument. Three untimed frames come before the compilation count is
// read, so the timed loop reports only compilations that happen after warm-up.
constexpr UINT kWidth = 800, kHeight = 600;
constexpr int kDraws = 200;
constexpr int kCells = 4;  // cells per mesh side: 2 x 4 x 4 = 32 triangles a draw
// Five points a side give 25 vertices, so 16-bit indices are ample.
constexpr int kGridVertices = (kCells + 1) * (kCells + 1);
constexpr int kGridTriangles = 2 * kCells * kCells;

struct MeshVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
// The flags must describe MeshVertex exactly: position, normal, one texture coordinate pair, 32
// bytes in all. A field added to one needs its flag in the other.
constexpr DWORD kMeshFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

// The skinned meshes' layout with one weight and UBYTE4 bone slots.
struct SkinVertex {
    // Field offsets are 0, 12, 16, 20 and 32 with a 40-byte stride. The declaration in
    // BM_SceneFrame repeats these offsets as plain numbers, so moving a field means editing both.
    float x, y, z;
    float weight;
    uint8_t bones[4];
    float nx, ny, nz;
    float u, v;
};

// Render states travel as DWORDs, but the fog distances are read as floats, so the bits are copied
// unchanged instead of the value being converted: 60.0f becomes 0x42700000, not 60. The memcpy
// avoids an aliasing cast.
DWORD Bits(float f) {
    DWORD d;
    std::memcpy(&d, &f, sizeof d);
    return d;
}

// The caller owns the returned reference and must release it. The seed tints the pattern so that
// the textures differ; at 7, the highest used here, the tint is 0xE151C0 and stays below the alpha
// byte. The x ^ y part is at most 127, doubled to 254, so it stays in the blue byte. Alpha is 0xFF
// in every texel, which keeps the texture itself above the alpha-test reference.
IDirect3DTexture9* MakeTexture(IDirect3DDevice9* device, uint32_t seed) {
    IDirect3DTexture9* texture = nullptr;
    device->CreateTexture(128, 128, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    D3DLOCKED_RECT locked{};
    texture->LockRect(0, &locked, nullptr, 0);
    for (int y = 0; y < 128; ++y) {
        // Pitch is in bytes and may exceed 128 * 4, so each row's address is found by byte
        // arithmetic before the cast to texels.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
        for (int x = 0; x < 128; ++x)
            row[x] = 0xFF000000u | (seed * 0x203040u) | static_cast<uint32_t>((x ^ y) * 2);
    }
    texture->UnlockRect(0);
    return texture;
}

// One 8 x 8 patch with a bump, normals from the heights; the same grid for both layouts.
template <class V, class Fill>
IDirect3DVertexBuffer9* MakeGrid(IDirect3DDevice9* device, Fill fill) {
    IDirect3DVertexBuffer9* buffer = nullptr;
    // The size follows the vertex type: 25 x 32 = 800 bytes for MeshVertex and 25 x 40 = 1000 for
    // SkinVertex. The buffer is write-only, so a fill callback should assign whole vertices and
    // not read them back.
    device->CreateVertexBuffer(kGridVertices * sizeof(V), D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &buffer,
                               nullptr);
    void* data = nullptr;
    buffer->Lock(0, 0, &data, 0);
    auto* v = static_cast<V*>(data);
    for (int j = 0; j <= kCells; ++j) {
        for (int i = 0; i <= kCells; ++i) {
            // Grid steps 0 to 4 become -4 to 4 in units of 2, which centres the patch on its own
            // origin so that the per-draw rotation turns it in place.
            float x = i * 2.0f - 4.0f, z = j * 2.0f - 4.0f;
            float h = 2.0f * std::exp(-(x * x + z * z) / 8.0f);
            // The slope of the bump along x is -x * h / 4, and a surface normal is (-slope x, 1,
            // -slope z), which gives the positive terms here. It must be normalized afterwards
            // because its length is one only at the centre.
            D3DXVECTOR3 n(x * h / 4.0f, 1.0f, z * h / 4.0f);
            D3DXVec3Normalize(&n, &n);
            // Vertices go row by row, five to a row. MakeIndices computes its indices from the
            // same formula, so the two must change together.
            fill(v[j * (kCells + 1) + i], x, h, z, n, i / static_cast<float>(kCells),
                 j / static_cast<float>(kCells));
        }
    }
    buffer->Unlock();
    return buffer;
}

// One index buffer serves both vertex layouts, since MakeGrid puts the points in the same order
// for each. It holds 32 x 3 = 96 indices of two bytes, 192 bytes.
IDirect3DIndexBuffer9* MakeIndices(IDirect3DDevice9* device) {
    IDirect3DIndexBuffer9* buffer = nullptr;
    device->CreateIndexBuffer(kGridTriangles * 3 * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                              &buffer, nullptr);
    void* data = nullptr;
    buffer->Lock(0, 0, &data, 0);
    auto* index = static_cast<uint16_t*>(data);
    for (int j = 0; j < kCells; ++j) {
        for (int i = 0; i < kCells; ++i) {
            // For the first cell a, b, c and d are 0, 1, 5 and 6, giving triangles 0-5-1 and
            // 1-5-6. Both run clockwise seen from above, so the upper side survives D3DCULL_CCW.
            uint16_t a = static_cast<uint16_t>(j * (kCells + 1) + i), b = static_cast<uint16_t>(a + 1),
                     c = static_cast<uint16_t>(a + kCells + 1), d = static_cast<uint16_t>(c + 1);
            for (uint16_t k : {a, c, b, b, c, d}) *index++ = k;
        }
    }
    buffer->Unlock();
    return buffer;
}

// The lit world's states: two directional lights, linear fog, alpha test, texture x diffuse.
void WorldStates(IDirect3DDevice9* device, const D3DXMATRIX& view, const D3DXMATRIX& projection) {
    // These states hold for the whole run. The world matrix, blending and cull mode are left to
    // the frame, which sets them per draw.
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_AMBIENT, 0xFF404040);
    device->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAREF, 0xDD);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device->SetRenderState(D3DRS_FOGCOLOR, 0xFF8090A0);
    device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    // Fog starts at 60 and is full at 256. The skinning shader computes its own fog from
    // constants, so the same two distances appear again in the frame's fog array.
    device->SetRenderState(D3DRS_FOGSTART, Bits(60.0f));
    device->SetRenderState(D3DRS_FOGEND, Bits(256.0f));
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    // Disabling stage 1 ends the texture cascade after the single modulate stage.
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    D3DMATERIAL9 material{};
    material.Diffuse = {1, 1, 1, 1};
    material.Ambient = {1, 1, 1, 1};
    device->SetMaterial(&material);
    // The lights point in exactly opposite directions, so a surface turned away from one faces the
    // other. The second is a half-strength grey against the first's warm white.
    const D3DVECTOR directions[2] = {{-10, -14, 6}, {10, 14, -6}};
    for (DWORD i = 0; i < 2; ++i) {
        D3DLIGHT9 light{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {i ? 0.5f : 1.0f, i ? 0.5f : 0.95f, i ? 0.5f : 0.9f, 1};
        light.Direction = directions[i];
        device->SetLight(i, &light);
        device->LightEnable(i, TRUE);
    }
}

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

// range(0): how many of the draws go through the skinning shader (the rest fixed function).
void BM_SceneFrame(benchmark::State& state) {
    BenchDevice d(kWidth, kHeight);
    if (d.device == nullptr) {
        state.SkipWithError("no GL device");
        return;
    }
    IDirect3DDevice9* device = d.device;
    std::vector<IDirect3DTexture9*> textures;
    for (uint32_t i = 0; i < 8; ++i) textures.push_back(MakeTexture(device, i));
    IDirect3DVertexBuffer9* mesh =
        MakeGrid<MeshVertex>(device, [](MeshVertex& v, float x, float h, float z, const D3DXVECTOR3& n,
                                        float u, float t) { v = {x, h, z, n.x, n.y, n.z, u, t}; });
    IDirect3DVertexBuffer9* skin = MakeGrid<SkinVertex>(
        device, [](SkinVertex& v, float x, float h, float z, const D3DXVECTOR3& n, float u, float t) {
            // Three quarters of the weight goes to slot 0 and the remaining quarter to slot 1. As
            // the frame makes slot 1 the same matrix raised by one unit, the skinned mesh sits
            // 0.25 higher than the plain one.
            v = {x, h, z, 0.75f, {0, 1, 0, 0}, n.x, n.y, n.z, u, t};
        });
    IDirect3DIndexBuffer9* indices = MakeIndices(device);
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                          {0, 12, D3DDECLTYPE_FLOAT1, 0, D3DDECLUSAGE_BLENDWEIGHT, 0},
                                          {0, 16, D3DDECLTYPE_UBYTE4, 0, D3DDECLUSAGE_BLENDINDICES, 0},
                                          {0, 20, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                          {0, 32, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                          D3DDECL_END()};
    IDirect3DVertexDeclaration9* declaration = nullptr;
    device->CreateVertexDeclaration(elements, &declaration);
    std::vector<uint8_t> bytes;
    IDirect3DVertexShader9* shader = nullptr;
    if (!platform::gfx::AssembleShader(kSkinShader, bytes, nullptr) ||
        FAILED(device->CreateVertexShader(reinterpret_cast<const DWORD*>(bytes.data()), &shader))) {
        state.SkipWithError("skinning shader");
        return;
    }

    D3DXMATRIX view, projection, view_projection, transposed;
    D3DXVECTOR3 eye(0, 40, -70), at(0, 0, 80), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 0.28f * D3DX_PI, 4.0f / 3.0f, 0.98f, 540.0f);
    // Vectors are rows here, so view comes first in the product and projection second.
    D3DXMatrixMultiply(&view_projection, &view, &projection);
    WorldStates(device, view, projection);
    const int shaded = static_cast<int>(state.range(0));

    auto frame = [&](float time) {
        // The clear colour equals the fog colour, so distant meshes fade into the background.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF8090A0, 1.0f, 0);
        device->BeginScene();
        for (int i = 0; i < kDraws; ++i) {
            // Draws fill 20 columns and 10 rows: draw 0 stands at x -95, z 0 and draw 199 at x 95,
            // z 180.
            float x = static_cast<float>(i % 20) * 10.0f - 95.0f, z = static_cast<float>(i / 20) * 20.0f;
            D3DXMATRIX world, turn;
            D3DXMatrixRotationY(&turn, time + i * 0.1f);
            D3DXMatrixTranslation(&world, x, 0, z);
            // Rotation has to be the left factor so that a mesh spins about its own centre before
            // it is moved; swapped, it would circle the world origin.
            D3DXMatrixMultiply(&world, &turn, &world);
            // Eight textures in rotation mean that consecutive draws never share one, so each draw
            // carries a texture change.
            device->SetTexture(0, textures[static_cast<size_t>(i) % textures.size()]);
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, i % 4 == 0);
            device->SetRenderState(D3DRS_CULLMODE, i % 7 == 0 ? D3DCULL_NONE : D3DCULL_CCW);
            device->SetIndices(indices);
            if (i < shaded) {
                // Bone palette: the world matrix and the world lifted by one unit, transposed.
                D3DXMATRIX lift, bones[2];
                D3DXMatrixTranslation(&lift, 0, 1, 0);
                // Transposing turns the matrix columns into registers, as the shader's dp4 needs.
                // Three registers suffice because the fourth column of an affine matrix is 0, 0,
                // 0, 1.
                D3DXMatrixTranspose(&bones[0], &world);
                D3DXMatrixMultiply(&lift, &world, &lift);
                D3DXMatrixTranspose(&bones[1], &lift);
                device->SetVertexShaderConstantF(9, &bones[0]._11, 3);
                // Register 12 is 9 + 3 x 1, the place the shader computes for slot 1.
                device->SetVertexShaderConstantF(12, &bones[1]._11, 3);
                D3DXMatrixTranspose(&transposed, &view_projection);
                device->SetVertexShaderConstantF(2, &transposed._11, 4);
                const float light[8] = {0.5f, 0.7f, -0.3f, 0, 1, 0.9f, 0.8f, 1};
                device->SetVertexShaderConstantF(1, light, 1);
                device->SetVertexShaderConstantF(7, light + 4, 1);
                // The shader reads only the last two values, 1 / 196 and 256 / 196, where 196 is
                // 256 - 60. Changing a fog distance means recomputing both.
                const float fog[4] = {60.0f, 256.0f, 1.0f / 196.0f, 256.0f / 196.0f};
                device->SetVertexShaderConstantF(95, fog, 1);
                device->SetVertexDeclaration(declaration);
                device->SetVertexShader(shader);
                device->SetStreamSource(0, skin, 0, sizeof(SkinVertex));
            } else {
                // The previous draw may have left the skinning shader bound, and fixed-function
                // drawing needs it cleared. SetFVF likewise replaces the skinned vertex
                // declaration.
                device->SetVertexShader(nullptr);
                device->SetFVF(kMeshFvf);
                device->SetTransform(D3DTS_WORLD, &world);
                device->SetStreamSource(0, mesh, 0, sizeof(MeshVertex));
            }
            device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kGridVertices, 0, kGridTriangles);
        }
        device->SetVertexShader(nullptr);
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        d.Finish();
    };
    for (int warm = 0; warm < 3; ++warm) frame(static_cast<float>(warm));
    // Read after warm-up and subtracted later, so that first-use compilations do not count against
    // the timed frames.
    const int compiled = platform::gfx::gl::ProgramCompilations(device);
    float time = 0;
    for (auto _ : state) frame(time += 0.01f);
    // Items are triangles: 200 x 32 = 6400 a frame.
    state.SetItemsProcessed(state.iterations() * kDraws * kGridTriangles);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["compilations/frame"] =
        static_cast<double>(platform::gfx::gl::ProgramCompilations(device) - compiled) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["compilations (warm-up)"] = compiled;
    // The device's bindings are dropped before the references made above are released; the device
    // itself, declared first, outlives them all.
    device->SetTexture(0, nullptr);
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetIndices(nullptr);
    device->SetVertexDeclaration(nullptr);
    for (IDirect3DTexture9* t : textures) t->Release();
    shader->Release();
    declaration->Release();
    mesh->Release();
    skin->Release();
    indices->Release();
}
// Argument 0 draws everything with fixed function, and 50 sends a quarter of the draws through the
// shader. Wall time is used because driver and GPU work need not show in this thread's CPU time.
BENCHMARK(BM_SceneFrame)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
