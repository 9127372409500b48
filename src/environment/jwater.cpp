// The reflecting and the animated water surfaces: extents, visibility, the bump picture, the
// reflecting draw through effect shader 19, and the animated water's grid and two layers.
#include "environment/jwater.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/game_clock.h"
#include "base/options.h"
#include "data/map_tables.h"
#include "environment/jcamera.h"
#include "platform/system/math_constants.h"
#include "platform/system/system.h"
#include "render/render_device.h"
#include "render/texture_manager.h"
#include "world/jmesh.h"
#include "world/mesh_manager.h"
#include "world/world_scene_base.h"

// Decides which water surfaces can be seen, builds their geometry and bump picture, and draws them
// through Direct3D 9. Each frame, FrameMove refreshes a surface's squared eye distance and
// visibility flag, and the draw methods then rely on both. The reflecting surface turns a bump
// matrix over time and looks up a projected reflection picture; the animated one draws a single
// vertex grid twice with two swaying texture matrices. CreateBumpTexture supplies the picture the
// reflecting draw binds, and JWater2::Init must have built its buffers before Render puts anything
// on screen. The flag below is raised on the reflecting surface's plain, non-reflecting path.
int32_t g_bWaterDrawn = 0;

namespace {

// Must stay even: the picture is made from one random quarter mirrored both ways.
constexpr int kBumpEdge = 256;
// Counted from one; the device's shader and declaration arrays are indexed with this minus 1.
constexpr int kWaterShader = 19;
// Squared eye distances of the visibility test.
constexpr float kTestedDistSq = 80000.0f;
// The square of 80 units: nearer than this, a surface counts as visible even if no sample point
// lands near the screen.
constexpr float kAlwaysVisibleDistSq = 6400.0f;
constexpr float kNearCornerDistSq = 3600.0f;
// A plain distance along x and along z, not a square; height plays no part in it.
constexpr float kNearCornerAxis = 96.0f;
// The squares of 100 and about 122 units, the farthest an animated water is shown at object
// distance settings 0 and 1.
constexpr float kAnimatedNearDistSq = 10000.0f;
constexpr float kAnimatedMidDistSq = 15000.0f;
// A grid of 16-bit indices holds at most this many vertices.
constexpr int64_t kMaxGridVertices = 65536;
// A water whose first texture is this one changes to the next constant's texture for its second
// layer.
constexpr int kFirstLayerTexture = 408;
constexpr int kSecondLayerTexture = 409;
// Takes the place of the rendered reflection on waters other than the nearest.
constexpr int kReflectionFixedTexture = 23;
constexpr int kPlainWaterTexture = 3;

// A float of a file truncated toward zero, within the integers (0 for no number).
int32_t TruncatedInt(float f) {
    // Converting a NaN to an integer is undefined in C++, and clamp would let it through.
    if (std::isnan(f)) return 0;
    // The upper bound is the largest float below 2^31; 2147483647 itself would round up to 2^31 as
    // a float and overflow the cast.
    return static_cast<int32_t>(std::clamp(f, -2147483648.0f, 2147483520.0f));
}

// Gives null unless both the wrapper and its Direct3D device exist, so callers need only one test.
RenderDevice* Device() {
    RenderDevice* rd = g_pRenderDevice;
    return rd != nullptr && rd->m_pd3dDevice != nullptr ? rd : nullptr;
}

IDirect3DTexture9* EffectTexture(int n) {
    return g_pTextureManager != nullptr ? g_pTextureManager->GetEffectTexture(n) : nullptr;
}

JMesh* WaterMesh(int nType) {
    return g_pMeshManager != nullptr ? g_pMeshManager->GetMesh(nType, 1) : nullptr;
}

// Without a camera the origin stands in for the eye, so the distance tests still have a defined
// input.
D3DXVECTOR3 Eye() {
    const JCamera* camera = CurrentCamera();
    if (camera == nullptr) return D3DXVECTOR3(0, 0, 0);
    return D3DXVECTOR3(camera->m_vEye.x, camera->m_vEye.y, camera->m_vEye.z);
}

// Stays squared to spare the root; whatever it is compared with must be squared too.
float SquaredDistance(const D3DXVECTOR3& a, float x, float y, float z) {
    const float dx = a.x - x;
    const float dy = a.y - y;
    const float dz = a.z - z;
    return dx * dx + dy * dy + dz * dz;
}

// The 64 test points of a surface of grid counts (gx, gz) around (x, z) at `height`, each through
// the device's view and projection: 1 at the first that lands within 200 pixels of the screen.
int ProjectsNearScreen(float x, float fHeight, float z, int32_t nGridX, int32_t nGridZ) {
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr) return 0;
    D3DXMATRIX view_projection;
    // Direct3D multiplies row vectors from the left, so the view comes first and the projection
    // second.
    D3DXMatrixMultiply(&view_projection, &rd->m_matView, &rd->m_matProj);
    const float width = static_cast<float>(static_cast<int>(rd->m_dwWidth) - rd->m_nViewCutX);
    const float height = static_cast<float>(static_cast<int>(rd->m_dwHeight) - rd->m_nViewCutY);
    const float gx = static_cast<float>(nGridX);
    const float gz = static_cast<float>(nGridZ);
    for (int k = 0; k < 8; ++k) {
        for (int i = 0; i < 8; ++i) {
            // Steps run from -4 to 3 half counts around the centre: with a count of 40 the samples
            // reach from x - 80 to x + 60.
            const D3DXVECTOR3 point(x + static_cast<float>(k - 4) * gx * 0.5f, fHeight,
                                    z + static_cast<float>(i - 4) * gz * 0.5f);
            D3DXVECTOR4 p;
            D3DXVec3Transform(&p, &point, &view_projection);
            // A point in the camera's own plane has w = 0 and cannot be divided.
            if (p.w == 0.0f) continue;
            const float depth = p.z / p.w;
            // Written as negated comparisons so that a NaN depth is rejected as well.
            if (!(depth >= -0.01f) || !(depth < 1.0f)) continue;
            // Clip x from -1 to 1 becomes 0 to width. The y line below is flipped, because clip y
            // points up and pixel rows count down.
            const float sx = (p.x / p.w + 1.0f) * width * 0.5f;
            const float sy = (1.0f - p.y / p.w) * height * 0.5f;
            // Beyond the integers the point is far off screen anyway.
            if (!(std::fabs(sx) < 1e9f) || !(std::fabs(sy) < 1e9f)) continue;
            const int screen_x = static_cast<int>(sx);
            const int screen_y = static_cast<int>(sy);
            // The 200 pixel margin keeps a surface whose samples fall just outside the edges,
            // since parts between the samples may still show.
            if (screen_x > -200 && screen_x < width + 200 && screen_y > -200 && screen_y < height + 200)
                return 1;
        }
    }
    return 0;
}

// The near rescue of the visibility test: an eye close to one of the four corners.
int NearCorner(const D3DXVECTOR3& eye, float x, float fHeight, float z, float fSizeX, float fSizeZ) {
    // The corners lie half a size from the centre on each axis.
    const float cx[2] = {x - fSizeX / 2, x + fSizeX / 2};
    const float cz[2] = {z - fSizeZ / 2, z + fSizeZ / 2};
    for (float px : cx) {
        for (float pz : cz) {
            if (std::fabs(eye.x - px) < kNearCornerAxis && std::fabs(eye.z - pz) < kNearCornerAxis) return 1;
        }
    }
    for (float px : cx) {
        for (float pz : cz) {
            if (SquaredDistance(eye, px, fHeight, pz) < kNearCornerDistSq) return 1;
        }
    }
    return 0;
}

void SetVertexConstants(IDirect3DDevice9* device, UINT first, const D3DXMATRIX& m) {
    // Writes four registers, one matrix row each and not transposed: first = 2 fills registers 2
    // to 5, first = 8 fills 8 to 11.
    device->SetVertexShaderConstantF(first, static_cast<const float*>(m), 4);
}

}  // namespace

// The sign is dropped and a size under 2 is replaced by 4 before the margin of 2 is added: 10 and
// -10 both give 12, and 1 gives 6.
float WaterExtent(float fSize) {
    const float size = std::fabs(fSize);
    return (size < 2.0f ? 4.0f : size) + 2.0f;
}

// Half the extent, with the fraction dropped before halving: 13.9 becomes 13, then 6.
int32_t WaterGridCount(float fExtent) {
    // Sizes come from the map object file: one that is no number has no grid, and one past the
    // integers takes the largest.
    if (std::isnan(fExtent)) return 0;
    if (!(fExtent < 2147483647.0f)) return 2147483647 / 2;
    return static_cast<int32_t>(fExtent) / 2;
}

// ---- JWater ----

JWater::JWater(float x, float fHeight, float z, float fSizeX, float fSizeZ, int nSlot, int nSceneId,
               int nBlockX, int nBlockZ)
    : m_nSceneId(nSceneId),
      m_nSlot(nSlot),
      m_fSizeX(WaterExtent(fSizeX)),
      m_fSizeZ(WaterExtent(fSizeZ)),
      m_nGridX(WaterGridCount(m_fSizeX)),
      m_nGridZ(WaterGridCount(m_fSizeZ)) {
    // The grid counts are computed from the finished extents, and members are initialised in
    // declaration order, so the sizes must stay declared ahead of the counts in the class.
    SetPositionRaw(x, fHeight, z);
    // The block numbers are kept in signed bytes, so they must lie within -128 to 127.
    m_cBlockX = static_cast<int8_t>(nBlockX);
    m_cBlockZ = static_cast<int8_t>(nBlockZ);
    D3DXMatrixIdentity(&m_matBump);
    D3DXMatrixIdentity(&m_matReflectView);
}

JWater::~JWater() {
    if (m_pBumpTexture != nullptr) {
        m_pBumpTexture->Release();
        m_pBumpTexture = nullptr;
    }
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene == nullptr || scene->m_nSceneID != m_nSceneId || m_nSlot < 0 || m_nSlot >= kWaterSlots) return;
    // Another water may have taken the slot since: only this one's own entry is cleared.
    if (scene->m_pWaterList[m_nSlot] == this) scene->m_pWaterList[m_nSlot] = nullptr;
}

// Gives starting values only: DrawSurface sets the scroll speed for each surface it draws, and the
// bump matrix and amplitude when reflections are on.
int JWater::Init() {
    D3DXMatrixIdentity(&m_matBump);
    m_fBumpAmplitude = 0.003f;
    m_fScrollSpeed = 1.0f;
    return 1;
}

int JWater::FrameMove() {
    // Cleared before the frame's draw, so m_bDrawn tells whether DrawSurface has handled this
    // water since the last move.
    m_bDrawn = 0;
    CheckVisible();
    return 1;
}

// Returns 1 only once a filled picture is in place. The member is replaced as the last step, so
// after a failure an earlier picture stays usable.
int JWater::CreateBumpTexture() {
    if (WaterMesh(m_nType) == nullptr) return 0;
    RenderDevice* rd = Device();
    if (rd == nullptr) return 0;
    // Asks whether the adapter can use V8U8, a format of two signed bytes per texel, with the
    // current display mode. Without the Direct3D object the question is skipped and
    // CreateTexture's result decides.
    if (rd->m_pD3D != nullptr) {
        D3DDISPLAYMODE mode{};
        rd->m_pd3dDevice->GetDisplayMode(0, &mode);
        if (FAILED(rd->m_pD3D->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, mode.Format, 0,
                                                 D3DRTYPE_TEXTURE, D3DFMT_V8U8)))
            return 0;
    }
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(rd->m_pd3dDevice->CreateTexture(kBumpEdge, kBumpEdge, 1, 0, D3DFMT_V8U8, D3DPOOL_MANAGED,
                                               &texture, nullptr)) ||
        texture == nullptr)
        return 0;
    D3DLOCKED_RECT locked{};
    if (FAILED(texture->LockRect(0, &locked, nullptr, 0)) || locked.pBits == nullptr) {
        // The new texture is not yet stored in the member, so it has to be released here or it
        // would leak.
        texture->Release();
        return 0;
    }
    auto* bits = static_cast<uint8_t*>(locked.pBits);
    auto texel = [&](int row, int column) {
        // Rows are stepped by the locked pitch, which may be wider than the 512 bytes of a row's
        // texels.
        return bits + static_cast<ptrdiff_t>(row) * locked.Pitch + column * 2;
    };
    constexpr int kHalf = kBumpEdge / 2;
    // Only the top left 128 x 128 texels are random; the rest are copies of them.
    for (int r = 0; r < kHalf; ++r) {
        for (int c = 0; c < kHalf; ++c) {
            const double r1 = platform::Rand() / 32767.0;
            const double r2 = platform::Rand() / 32767.0;
            // The factor stays just under 256 so that the top value still fits a byte: 32767 gives
            // 1.0, then 255.999, cut to 255.
            texel(r, c)[0] = static_cast<uint8_t>(static_cast<int>(r1 * 255.999));
            texel(r, c)[1] = static_cast<uint8_t>(static_cast<int>(r2 * 255.999));
        }
        // The halves mirror each other so the picture tiles without seams.
        for (int c = 0; c < kHalf; ++c) std::memcpy(texel(r, kBumpEdge - 1 - c), texel(r, c), 2);
    }
    // Copies whole rows downward, row 0 to row 255 and row 127 to row 128, so it must follow the
    // left to right mirroring.
    for (int r = 0; r < kHalf; ++r) std::memcpy(texel(kBumpEdge - 1 - r, 0), texel(r, 0), kBumpEdge * 2);
    texture->UnlockRect(0);
    if (m_pBumpTexture != nullptr) m_pBumpTexture->Release();
    m_pBumpTexture = texture;
    return 1;
}

int JWater::CheckVisible() {
    const D3DXVECTOR3 eye = Eye();
    // Kept in the member because both distance methods start from it; they are only as fresh as
    // the last call here.
    m_fDistSq = SquaredDistance(eye, m_fX, m_fHeight, m_fZ);
    // A surface above the eye would be seen from beneath, so it is hidden whatever the other tests
    // say.
    if (m_fHeight > eye.y) {
        m_bVisible = 0;
        return 0;
    }
    // The square of about 283 units; this test writes the flag only for centres nearer than that.
    if (m_fDistSq < kTestedDistSq)
        m_bVisible = (IsOnScreen() != 0 || m_fDistSq < kAlwaysVisibleDistSq) ? 1 : 0;
    if (m_bVisible != 0) return m_bVisible;
    // Helps with large surfaces, whose centre can be far away or off screen while the viewer
    // stands by an edge.
    m_bVisible = static_cast<uint8_t>(NearCorner(eye, m_fX, m_fHeight, m_fZ, m_fSizeX, m_fSizeZ));
    return m_bVisible;
}

int JWater::IsOnScreen() {
    if (m_nType > 5201) {
        JMesh* mesh = WaterMesh(m_nType);
        if (mesh == nullptr) return 0;
        // From now on the mesh's box stands for the record's sizes.
        m_fSizeX = mesh->m_vMaxX;
        m_fSizeZ = mesh->m_vMaxZ;
        // Half the mesh's maximum, with the fraction dropped: 51 gives 25. These counts feed the
        // screen test below.
        m_nGridX = TruncatedInt(mesh->m_vMaxX * 0.5f);
        m_nGridZ = TruncatedInt(mesh->m_vMaxZ * 0.5f);
    }
    m_fHalfSize = static_cast<float>(m_nGridX);
    return ProjectsNearScreen(m_fX, m_fHeight, m_fZ, m_nGridX, m_nGridZ);
}

// The smallest squared distance from the eye to the centre or to a corner. Without a camera
// target, the centre distance of the last visibility test is returned.
float JWater::DistanceToViewer() const {
    const JCamera* camera = CurrentCamera();
    if (camera == nullptr || camera->m_pTarget == nullptr) return m_fDistSq;
    const D3DXVECTOR3 eye = Eye();
    float best = m_fDistSq;
    for (float dx : {-m_fSizeX / 2, m_fSizeX / 2}) {
        for (float dz : {-m_fSizeZ / 2, m_fSizeZ / 2})
            best = std::min(best, SquaredDistance(eye, m_fX + dx, m_fHeight, m_fZ + dz));
    }
    return best;
}

// Never more than the stored eye distance: a point farther from the centre than the eye was gets
// the eye's value.
float JWater::DistanceTo(float x, float z, float fHeight) const {
    const float dx = x - m_fX;
    const float dz = z - m_fZ;
    const float dy = fHeight - m_fHeight;
    return std::min(m_fDistSq, dx * dx + dz * dz + dy * dy);
}

// Returns 1 when the surface was drawn or had no need to be, and 0 when the device or the mesh is
// missing.
int JWater::DrawSurface(int bNearest) {
    if (g_bSpecialArea != 0) return 1;
    RenderDevice* rd = Device();
    if (rd == nullptr) return 0;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    rd->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    const DWORD now = GameTime();
    // Set ahead of the visibility test, so a water that cannot be seen also counts as handled for
    // this frame.
    m_bDrawn = 1;
    if (m_bVisible == 0) return 1;
    JMesh* mesh = m_nType > 5201 ? WaterMesh(m_nType) : nullptr;
    if (mesh == nullptr) return 0;

    // One full turn in 10000 ticks: at 5000 the product is 1 x pi. The remainder starts over
    // exactly where a turn ends, so the motion does not jump.
    const float g = static_cast<float>(now % 10000u) * 0.0002f * kPi;
    // Runs from 0 to 1000 and starts over, which keeps the value small enough for a float to hold
    // its fraction.
    const float t = static_cast<float>(now % 10000000u) * 0.0001f;
    const int reflection = g_Options.Reflection;
    const bool special = InSpecialBlock();
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, m_fX, m_fHeight, m_fZ);
    if (reflection > 0) {
        const float a = special ? 0.002f : 0.003f;
        m_fBumpAmplitude = a;
        m_matBump._11 = a * std::cos(g);
        m_matBump._12 = -(a * std::sin(g));
        // The second row is derived from the first, so the first must be filled before it. It
        // comes to -a sin² g and a cos² g; at a quarter turn that is -a and 0.
        m_matBump._21 = std::sin(g) * m_matBump._12;
        m_matBump._22 = std::cos(g) * m_matBump._11;
        if (special) {
            D3DXMatrixScaling(&world, 2 * m_fRecordSizeX, 2 * m_fRecordSizeZ, 2 * m_fRecordSizeX);
            // D3DXMatrixScaling overwrites the whole matrix, so the position has to be written
            // back.
            world._41 = m_fX;
            world._42 = m_fHeight;
            world._43 = m_fZ;
        }
    }

    D3DXMATRIX wvp;
    D3DXMatrixMultiply(&wvp, &world, &rd->m_matView);
    D3DXMatrixMultiply(&wvp, &wvp, &rd->m_matProj);
    // A height of 0 is raised to 1 to avoid dividing by zero. A 1024 x 768 back buffer gives 0.94
    // x 1.333, about 1.253.
    const float aspect = 0.94f * static_cast<float>(rd->m_BackBufferDesc.Width) /
                         static_cast<float>(std::max<UINT>(rd->m_BackBufferDesc.Height, 1));
    D3DXMATRIX projection;
    // The reflection lookup has a 90 degree projection of its own, separate from the device's
    // projection used for the screen position.
    D3DXMatrixPerspectiveFovLH(&projection, kPi / 2, aspect, 0.001f, 1000.0f);
    D3DXMATRIX to_texture;
    // Turns clip coordinates from -1..1 into texture coordinates from 0..1, with v flipped. The
    // 0.5 offsets sit in the fourth row, where they are multiplied by w and so come out right
    // after the later divide by w.
    D3DXMatrixScaling(&to_texture, 0.5f, -0.5f, 1.0f);
    to_texture._41 = 0.5f;
    to_texture._42 = 0.5f;
    D3DXMATRIX reflect = world;
    // Only the nearest water goes through the reflection's view; the others look up a fixed
    // picture instead.
    if (bNearest != 0) D3DXMatrixMultiply(&reflect, &world, &m_matReflectView);
    D3DXMatrixMultiply(&reflect, &reflect, &projection);
    D3DXMatrixMultiply(&reflect, &reflect, &to_texture);

    device->SetVertexDeclaration(rd->m_pEffectDecl[kWaterShader - 1]);
    device->SetVertexShader(rd->m_pEffectShader[kWaterShader - 1]);
    SetVertexConstants(device, 2, wvp);
    SetVertexConstants(device, 8, reflect);
    m_fScrollSpeed = reflection > 0 && special ? 5.0f : 3.0f;
    // With speed 3 and t = 1 this is -0.15, so the two offsets are -0.6 and 0.15: opposite
    // directions at different speeds. When t starts over, o has reached -150, or -250 at speed 5,
    // a whole number, so a repeating texture shows no jump.
    const float o = m_fScrollSpeed * t * -0.05f;
    const float scroll_b[4] = {0, 4 * o, 0, 0};
    const float scroll_a[4] = {0, -o, 0, 0};
    device->SetVertexShaderConstantF(21, scroll_b, 1);
    device->SetVertexShaderConstantF(20, scroll_a, 1);

    // The reflection option picks the whole set of states; below 1 neither the bump picture nor
    // the reflection is bound.
    if (reflection < 1) {
        SetPlainStates();
    } else {
        SetReflectionStates(bNearest);
    }
    mesh->DrawSubsets(0, 0, 0, 1, 0, 0, 0);

    if (rd->m_dwSoftwareUsage != 0) device->SetSoftwareVertexProcessing(FALSE);
    if (reflection > 0 && !special) {
        rd->SetSamplerState(2, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        rd->SetSamplerState(2, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    }
    // Device states outlast the draw, so from here blending, culling, shaders and texture stages
    // are set back for whatever is drawn next.
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    rd->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    rd->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    rd->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
    // The projected lookup belongs to this draw only.
    rd->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    return 1;
}

// Expects DrawSurface to have checked the device and filled the bump matrix. Stage 0 reads the
// bump picture and shifts the coordinates with which stage 1 reads the reflection.
void JWater::SetReflectionStates(int bNearest) {
    RenderDevice* rd = g_pRenderDevice;
    rd->SetTexture(0, m_pBumpTexture);
    rd->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    rd->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    // These stage states take a float's raw bits in a DWORD. An ordinary conversion would turn
    // 0.003 into 0.
    auto as_dword = [](float f) {
        DWORD d = 0;
        std::memcpy(&d, &f, sizeof d);
        return d;
    };
    rd->SetTextureStageState(0, D3DTSS_BUMPENVMAT00, as_dword(m_matBump._11));
    rd->SetTextureStageState(0, D3DTSS_BUMPENVMAT01, as_dword(m_matBump._12));
    rd->SetTextureStageState(0, D3DTSS_BUMPENVMAT10, as_dword(m_matBump._21));
    rd->SetTextureStageState(0, D3DTSS_BUMPENVMAT11, as_dword(m_matBump._22));
    rd->SetTextureStageState(0, D3DTSS_BUMPENVLSCALE, as_dword(1.0f));
    rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_BUMPENVMAPLUMINANCE);
    // The reflection coordinates come out of the shader projected: divided per pixel, the picture
    // lines up at every depth.
    rd->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_PROJECTED);
    if (bNearest != 0) {
        rd->SetTexture(1, g_pTextureManager != nullptr ? g_pTextureManager->m_pReflectionTexture : nullptr);
        // In the special block the nearest water is opaque: it shows the reflection's colour
        // alone, with no alpha stages and no blending.
        if (InSpecialBlock()) {
            rd->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
            rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
            rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
            rd->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
            rd->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
            rd->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        }
    } else {
        rd->SetTexture(1, EffectTexture(kReflectionFixedTexture));
    }
    // The remaining cases: colour from the reflection picture, opacity from the vertex alpha
    // carried through both stages.
    if (bNearest == 0 || !InSpecialBlock()) {
        rd->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
        rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        rd->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
        rd->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        rd->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
        rd->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    }
    // Set in both cases, but the factors have no effect while the branch above has blending off.
    rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    rd->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
    rd->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}

// The look without reflections: one texture multiplied by the vertex colour, in both colour and
// alpha, and blended over the scene.
void JWater::SetPlainStates() {
    RenderDevice* rd = g_pRenderDevice;
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    rd->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    // Replaces the depth writing DrawSurface turned on, so this see-through surface does not hide
    // what is drawn behind it later.
    rd->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    rd->SetRenderState(D3DRS_LIGHTING, FALSE);
    g_bWaterDrawn = 1;
    rd->SetTexture(0, EffectTexture(kPlainWaterTexture));
}

// ---- JWater2 ----

JWater2::JWater2(int nKind, float x, float fHeight, float z, float fSizeX, float fSizeZ, uint32_t dwColor,
                 int nZoneX, int nZoneZ)
    : m_nZoneX(nZoneX),
      m_nZoneZ(nZoneZ),
      m_nKind(nKind),
      m_fSizeX(WaterExtent(fSizeX)),
      m_fSizeZ(WaterExtent(fSizeZ)),
      m_nGridX(WaterGridCount(m_fSizeX)),
      m_nGridZ(WaterGridCount(m_fSizeZ)),
      m_dwColor(dwColor) {
    // No buffers exist yet; until Init has made them, Render returns without drawing.
    SetPositionRaw(x, fHeight, z);
}

JWater2::~JWater2() {
    ReleaseBuffers();
}

// Sets both pointers to null after releasing them, so Init, its failure paths and the destructor
// can call it in any state.
void JWater2::ReleaseBuffers() {
    if (m_pVertexBuffer != nullptr) m_pVertexBuffer->Release();
    if (m_pIndexBuffer != nullptr) m_pIndexBuffer->Release();
    m_pVertexBuffer = nullptr;
    m_pIndexBuffer = nullptr;
}

// Returns 1 even when the grid could not be built; a failure shows only as missing buffers, which
// Render checks for. Calling it again replaces the old buffers.
int JWater2::Init() {
    ReleaseBuffers();
    RenderDevice* rd = Device();
    if (rd == nullptr) return 1;
    // The sizes come from the map object file: a grid beyond the reach of 16-bit indices is cut
    // down to it, and one of fewer than two rows or columns has no cell to draw.
    int64_t nx = m_nGridX;
    // Held in 64 bits so that the product of two large 32-bit counts cannot overflow.
    int64_t nz = m_nGridZ;
    if (nx < 2 || nz < 2) return 1;
    // Cuts the longer side until the product fits: 400 x 300 becomes 218 x 300, or 65400 vertices.
    // When both sides are huge it takes two rounds: 100000 x 100000 goes to 2 x 100000, then to 2
    // x 32768.
    while (nx * nz > kMaxGridVertices) {
        if (nx >= nz) {
            nx = std::max<int64_t>(2, kMaxGridVertices / nz);
        } else {
            nz = std::max<int64_t>(2, kMaxGridVertices / nx);
        }
    }
    // The reduced counts are stored because Render works out its vertex and triangle numbers from
    // them, and they must match the buffers.
    m_nGridX = static_cast<int32_t>(nx);
    m_nGridZ = static_cast<int32_t>(nz);

    std::vector<WaterGridVertex> vertices(static_cast<size_t>(nx * nz));
    const float fx = static_cast<float>(nx);
    const float fz = static_cast<float>(nz);
    for (int64_t i = 0; i < nz; ++i) {
        for (int64_t j = 0; j < nx; ++j) {
            // Dividing by the count less one makes the last column exactly 1; the check for at
            // least 2 columns keeps the divisor above zero.
            const float u = static_cast<float>(j) / (fx - 1);
            const float v = static_cast<float>(i) / (fz - 1);
            WaterGridVertex& w = vertices[static_cast<size_t>(i * nx + j)];
            // This divides by the full count, and the added 2 centres the result: size 12 with 6
            // columns runs from -10 to 10. With an uncut grid this matches the edges ContainsPoint
            // tests.
            w.x = (2.0f * static_cast<float>(j) / fx - 1.0f) * m_fSizeX + 2.0f;
            w.y = 0;
            w.z = (2.0f * static_cast<float>(i) / fz - 1.0f) * m_fSizeZ + 2.0f;
            w.color = m_dwColor;
            // Stretched by the grid's proportions so the texture is not distorted: on a 20 x 10
            // grid u0 runs to 2 while v0 runs to 1.
            w.u0 = fx / fz * u;
            w.v0 = v;
            w.u1 = w.u2 = u;
            w.v1 = w.v2 = v;
        }
    }
    std::vector<uint16_t> indices;
    indices.reserve(static_cast<size_t>(6 * (nx - 1) * (nz - 1)));
    for (int64_t i = 0; i + 1 < nz; ++i) {
        for (int64_t j = 0; j + 1 < nx; ++j) {
            // Fits in 16 bits because the grid holds at most 65536 vertices, making the last index
            // 65535.
            const auto g = static_cast<uint16_t>(i * nx + j);
            const auto below = static_cast<uint16_t>(g + nx);
            // Two triangles per cell share the edge from below to g + 1 and wind the same way, so
            // culling treats them alike.
            indices.insert(indices.end(), {g, below, static_cast<uint16_t>(g + 1), below,
                                           static_cast<uint16_t>(below + 1), static_cast<uint16_t>(g + 1)});
        }
    }

    IDirect3DDevice9* device = rd->m_pd3dDevice;
    const UINT vertex_bytes = static_cast<UINT>(vertices.size() * sizeof(WaterGridVertex));
    // The managed pool keeps a system memory copy, so the grid survives a device reset without
    // being rebuilt.
    if (FAILED(device->CreateVertexBuffer(vertex_bytes, rd->m_dwVertexBufferUsage, kWaterGridFvf,
                                          D3DPOOL_MANAGED, &m_pVertexBuffer, nullptr))) {
        m_pVertexBuffer = nullptr;
        return 1;
    }
    void* data = nullptr;
    if (FAILED(m_pVertexBuffer->Lock(0, vertex_bytes, &data, 0)) || data == nullptr) {
        ReleaseBuffers();
        return 1;
    }
    std::memcpy(data, vertices.data(), vertex_bytes);
    m_pVertexBuffer->Unlock();

    const UINT index_bytes = static_cast<UINT>(indices.size() * sizeof(uint16_t));
    if (FAILED(device->CreateIndexBuffer(index_bytes, D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING,
                                         D3DFMT_INDEX16, D3DPOOL_MANAGED, &m_pIndexBuffer, nullptr))) {
        m_pIndexBuffer = nullptr;
        ReleaseBuffers();
        return 1;
    }
    data = nullptr;
    if (FAILED(m_pIndexBuffer->Lock(0, index_bytes, &data, 0)) || data == nullptr) {
        // Drops the vertex buffer too, so the two buffers are present or absent together.
        ReleaseBuffers();
        return 1;
    }
    std::memcpy(data, indices.data(), index_bytes);
    m_pIndexBuffer->Unlock();
    return 1;
}

int JWater2::FrameMove() {
    CheckVisible();
    return 1;
}

// Follows the reflecting water's test, with an added cut-off by the object distance option.
int JWater2::CheckVisible() {
    const D3DXVECTOR3 eye = Eye();
    m_fDistSq = SquaredDistance(eye, m_fX, m_fHeight, m_fZ);
    if (m_fHeight > eye.y) {
        m_bVisible = 0;
        return 0;
    }
    if (m_fDistSq < kTestedDistSq) {
        // Setting 0 hides the water beyond 100 units and 1 beyond about 122; other values leave
        // the full range. The early return also skips the corner test, so a near corner does not
        // bring the water back.
        const int distance = g_Options.ObjectDistance;
        if ((distance == 0 && m_fDistSq > kAnimatedNearDistSq) ||
            (distance == 1 && m_fDistSq > kAnimatedMidDistSq)) {
            m_bVisible = 0;
            return 0;
        }
        m_bVisible = (IsOnScreen() != 0 || m_fDistSq < kAlwaysVisibleDistSq) ? 1 : 0;
    }
    if (m_bVisible != 0) return m_bVisible;
    m_bVisible = static_cast<uint8_t>(NearCorner(eye, m_fX, m_fHeight, m_fZ, m_fSizeX, m_fSizeZ));
    return m_bVisible;
}

int JWater2::IsOnScreen() {
    // Uses the counts as Init left them, so a cut-down grid is also sampled over a smaller area.
    m_fHalfSize = static_cast<float>(m_nGridX);
    return ProjectsNearScreen(m_fX, m_fHeight, m_fZ, m_nGridX, m_nGridZ);
}

int JWater2::ContainsPoint(float x, float z) const {
    if (m_bVisible == 0) return 0;
    auto truncated = [](float f) { return static_cast<int64_t>(TruncatedInt(f)); };
    // TruncatedInt turns a NaN into 0, which could otherwise pass as a real position on the water.
    if (std::isnan(x) || std::isnan(z) || std::isnan(m_fX) || std::isnan(m_fZ)) return 0;
    const int64_t left = truncated(m_fX - m_fSizeX + 2);
    const int64_t top = truncated(m_fZ - m_fSizeZ + 2);
    const int64_t right = truncated(m_fX + m_fSizeX - 2);
    const int64_t bottom = truncated(m_fZ + m_fSizeZ - 2);
    const int64_t px = truncated(x);
    const int64_t pz = truncated(z);
    // With centre 100 and size 12 the span is 90 to 110: 90 counts as on the water, 109.9 is cut
    // to 109 and counts, 110 does not.
    return left <= px && px < right && top <= pz && pz < bottom ? m_sExtra1 : 0;
}

void JWater2::SetStates() {
    RenderDevice* rd = g_pRenderDevice;
    rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    // Kind 1 adds to what lies behind and kind 2 covers it by its alpha; another kind keeps the
    // destination factor already set on the device.
    if (m_nKind == 1) rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    if (m_nKind == 2) rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    rd->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    // In stage 0 the current colour is the vertex colour, so this multiplies the texture's alpha
    // by the vertex alpha.
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    rd->SetRenderState(D3DRS_COLORVERTEX, TRUE);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    rd->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    rd->SetRenderState(D3DRS_LIGHTING, FALSE);
    rd->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    rd->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    // The final alpha comes from the second texture alone; stage 0's alpha is not carried further.
    rd->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    // The second texture uses the second coordinate set, which is not transformed, so it stays
    // still while the first one moves.
    rd->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    if (rd->m_bPixelShader11 != 0) rd->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFF);
    rd->SetTexture(0, EffectTexture(m_sExtra1));
    rd->SetTexture(1, EffectTexture(m_sExtra2));
    if (rd->m_bPixelShader11 == 0) {
        rd->SetTexture(2, nullptr);
        rd->SetTexture(3, nullptr);
    }
    // Lets stage 0 take the two-coordinate matrix that Render sets anew for each layer.
    rd->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    rd->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    rd->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
}

int JWater2::Render() {
    if (m_bVisible == 0) return 1;
    RenderDevice* rd = Device();
    if (rd == nullptr || m_pVertexBuffer == nullptr || m_pIndexBuffer == nullptr) return 1;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, m_fX, m_fHeight, m_fZ);
    device->SetTransform(D3DTS_WORLD, &world);
    // With no shaders bound the fixed pipeline runs, which the world and texture transforms below
    // depend on.
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    SetStates();

    // A phase of this object's own spreads the waters' sway.
    const auto p = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this) * 100u);
    // One turn in 12000 ticks: halfway, at 6000, the angle is pi. The sway values below stay
    // within -0.2 and 0.2.
    const float a = static_cast<float>((GameTime() + p) % 12000u) / 12000.0f * 2.0f * kPi;
    const float s = 0.2f * std::sin(a);
    const float c = 0.2f * std::cos(a);

    device->SetFVF(kWaterGridFvf);
    device->SetStreamSource(0, m_pVertexBuffer, 0, sizeof(WaterGridVertex));
    device->SetIndices(m_pIndexBuffer);
    for (DWORD sampler : {0u, 1u}) {
        rd->SetSamplerState(sampler, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        rd->SetSamplerState(sampler, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    }
    rd->SetRenderState(D3DRS_FOGENABLE, static_cast<DWORD>(rd->m_bFogEnable));
    rd->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);

    float zone_a = 0;
    float zone_b = 0;
    // A zone outside the 16 x 16 table leaves both scales at 0, which selects the object's own
    // texture scales below.
    if (m_nZoneX >= 0 && m_nZoneX < 16 && m_nZoneZ >= 0 && m_nZoneZ < 16) {
        // Sixteen entries per x zone: zone (2, 3) reads entry 35.
        zone_a = g_MapAtt[m_nZoneX * 16 + m_nZoneZ].fValue[0];
        zone_b = g_MapAtt[m_nZoneX * 16 + m_nZoneZ].fValue[1];
    }
    const bool zone_scales = zone_a > 0 && zone_b > 0;
    const float nx = static_cast<float>(m_nGridX);
    // Must agree with what Init built: a 20 x 10 grid has 200 vertices and 2 x 19 x 9 = 342
    // triangles.
    const UINT vertices = static_cast<UINT>(m_nGridX * m_nGridZ);
    const UINT triangles = static_cast<UINT>(2 * (m_nGridX - 1) * (m_nGridZ - 1));
    auto draw_layer = [&](float sx, float sy, float du, float dv) {
        D3DXMATRIX layer;
        D3DXMatrixScaling(&layer, sx, sy, 1.0f);
        // Two-dimensional texture coordinates are transformed as (u, v, 1), so the shift belongs
        // in the third row and not the fourth.
        layer._31 = du;
        layer._32 = dv;
        device->SetTransform(D3DTS_TEXTURE0, &layer);
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, vertices, 0, triangles);
    };
    if (zone_scales) {
        draw_layer((1.5f * nx - 0.1f * s) * zone_a * m_fTexScaleU,
                   (1.5f * nx - 0.1f * c) * zone_b * m_fTexScaleU, s, c);
    } else {
        // With 20 columns and scales of 1, the factor is 30 and sways by at most 0.02, while the
        // shift moves the layer in a small circle.
        draw_layer((1.5f * nx - 0.1f * s) * m_fTexScaleU, (1.5f * nx - 0.1f * c) * m_fTexScaleV, s, c);
    }
    // Other textures are kept for both layers.
    if (m_sExtra1 == kFirstLayerTexture) rd->SetTexture(0, EffectTexture(kSecondLayerTexture));
    if (zone_scales) {
        draw_layer((1.7f * nx + 0.05f * s) * zone_a, (-1.7f * nx - 0.05f * c) * zone_b, 0.5f * s, 0.5f * c);
    } else {
        // The second layer has a larger factor, 34 for 20 columns, a mirrored v and half the
        // shift, so the two patterns slide across each other.
        draw_layer((1.7f * nx + 0.05f * s) * m_fTexScaleU, (-1.7f * nx - 0.05f * c) * m_fTexScaleV, 0.5f * s,
                   0.5f * c);
    }
    device->SetPixelShader(nullptr);
    // Left on, the last layer's matrix would also be applied to later draws that use stage 0.
    rd->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    rd->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    return 1;
}

// ---- JWaterRenderer ----

int JWaterRenderer::Init() {
    // A reflection asked for earlier does not carry over.
    m_bPending = 0;
    // Listed in triangle strip order: a 100 x 100 square from the origin, at the renderer's
    // height. The height is copied into the vertices here, so it must be set beforehand.
    static constexpr float kCorners[4][2] = {{0, 0}, {100, 0}, {0, 100}, {100, 100}};
    // Matches the corners one to one, so the whole picture covers the square once.
    static constexpr float kUV[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i)
        m_Quad[i] =
            WaterQuadVertex{kCorners[i][0], m_fHeight, kCorners[i][1], 0xFFFFFFFF, kUV[i][0], kUV[i][1]};
    return 1;
}
