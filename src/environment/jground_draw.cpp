// Terrain drawing, the frame of a tile's draw: states, world transform, the two regions chosen
// around the camera, the far region from the shared coarse grid, and the reflection form.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/app_state.h"
#include "base/options.h"
#include "data/map_attribute.h"
#include "data/object_manager_state.h"
#include "environment/jcamera.h"
#include "environment/jground.h"
#include "environment/jground_draw_internal.h"
#include "environment/terrain_settings.h"
#include "render/texture_manager.h"
#include "world/jhuman.h"
#include "world/mesh_manager.h"
#include "world/world_scene_base.h"

// Draws one terrain tile in two forms, picked by Render. RenderTile measures the camera's position
// in vertex units, cuts a range of the tile around it by heading, and draws the detail region
// first and the fading base region after it. RenderReflection draws the tile under the device's
// reflection matrix instead. Both base passes go through DrawBaseCells, which writes this tile's
// heights and colours into vertex and index buffers shared between tiles, then draws at once. The
// detail and far distances are globals read again further down the calls, and m_nPatchExtent must
// be set before RenderBase runs.
int32_t g_bLoginBackdrop = 0;
int32_t g_bTerrainDrawn = 0;

namespace ground_draw {

bool FourSetMode() {
    return g_pRenderDevice != nullptr && g_pRenderDevice->m_bPixelShader11 != 0;
}

bool StandardDevice() {
    const RenderDevice* rd = g_pRenderDevice;
    return rd != nullptr && rd->m_nGpuVendor != 2 && rd->m_dwOsMajorVersion < 6;
}

bool WideView() {
    return g_fFieldOfView > 0.28f;
}

// The test is against 0 and not 1 because the remainder of a negative odd number is -1. So -3 goes
// to -2 here and to -4 in DownEven, which matters when the camera stands outside the tile.
int UpEven(int n) {
    return n % 2 != 0 ? n + 1 : n;
}

int DownEven(int n) {
    return n % 2 != 0 ? n - 1 : n;
}

void ColourStage(RenderDevice* rd, DWORD stage, DWORD op, DWORD arg1, DWORD arg2) {
    rd->SetTextureStageState(stage, D3DTSS_COLOROP, op);
    rd->SetTextureStageState(stage, D3DTSS_COLORARG1, arg1);
    rd->SetTextureStageState(stage, D3DTSS_COLORARG2, arg2);
}

void AlphaStage(RenderDevice* rd, DWORD stage, DWORD op, DWORD arg1, DWORD arg2) {
    rd->SetTextureStageState(stage, D3DTSS_ALPHAOP, op);
    rd->SetTextureStageState(stage, D3DTSS_ALPHAARG1, arg1);
    rd->SetTextureStageState(stage, D3DTSS_ALPHAARG2, arg2);
}

// Stage 0 lights the tile texture with the vertex colour. Stages 1 and 2 each lay their own
// texture over the result by that texture's alpha, and stage 3 multiplies by its texture and
// doubles, so a mid-grey texel leaves the ground about as it was. Stages 1 to 3 each read the
// coordinate set of their own number, so the upper half needs vertices with four sets.
void TileStartStages(RenderDevice* rd, bool bLower, bool bUpper) {
    if (bLower) {
        rd->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
        ColourStage(rd, 0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
        AlphaStage(rd, 0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
        ColourStage(rd, 1, D3DTOP_BLENDTEXTUREALPHA, D3DTA_TEXTURE, D3DTA_CURRENT);
        AlphaStage(rd, 1, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
    }
    if (bUpper) {
        ColourStage(rd, 2, D3DTOP_BLENDTEXTUREALPHA, D3DTA_TEXTURE, D3DTA_CURRENT);
        AlphaStage(rd, 2, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
        rd->SetTextureStageState(2, D3DTSS_TEXCOORDINDEX, 2);
        ColourStage(rd, 3, D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_CURRENT);
        rd->SetTextureStageState(3, D3DTSS_TEXCOORDINDEX, 3);
    }
}

// Null means there is no texture store or the store gave none; DrawBaseCells takes a null as a
// reason to leave the cell out.
IDirect3DTexture9* TileTexture(int n) {
    return g_pTextureManager != nullptr ? g_pTextureManager->GetTileTexture(n) : nullptr;
}

IDirect3DTexture9* BlendTexture(int n) {
    return g_pTextureManager != nullptr ? g_pTextureManager->GetMTileTexture(n) : nullptr;
}

IDirect3DTexture9* PatternTexture(int n) {
    return g_pTextureManager != nullptr ? g_pTextureManager->GetTTileTexture(n) : nullptr;
}

IDirect3DTexture9* FallbackTexture() {
    return g_pTextureManager != nullptr ? g_pTextureManager->m_pBlankTexture : nullptr;
}

}  // namespace ground_draw

using namespace ground_draw;

namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr uint32_t kFadeGrey = 0x737373;
constexpr int kCellAttribute128 = 128;
constexpr int kFieldDistanceWide = 3;
constexpr int kReflectionFar = 40;
constexpr DWORD kMultisampleAntialias = 161;
constexpr DWORD kAntialiasedLines = 176;

// A float position as a whole number toward zero, kept within a range where it cannot overflow.
int Truncated(float v) {
    // Converting a float that does not fit an int is undefined in C++, so the clamp has to come
    // before the cast.
    return static_cast<int>(std::clamp(v, -1.0e6f, 1.0e6f));
}

// The wide-screen margin of the application (1 until it is measured).
int WideMargin() {
    return g_pApp != nullptr && g_pApp->m_byAspect > 1 ? g_pApp->m_byAspect : 1;
}

// The detail and far distances, taken as 0 and 40 for a reflection draw and put back after it.
class DistanceOverride {
public:
    // The base passes read the two globals themselves, so passing other values down from
    // RenderTile would not be enough. The destructor puts them back on every return path of the
    // caller.
    explicit DistanceOverride(bool bReflection)
        : detail_(g_nDetailDistance), far_(g_nFarDistance), on_(bReflection) {
        if (!on_) return;
        g_nDetailDistance = 0;
        g_nFarDistance = kReflectionFar;
    }
    ~DistanceOverride() {
        if (!on_) return;
        g_nDetailDistance = detail_;
        g_nFarDistance = far_;
    }
    DistanceOverride(const DistanceOverride&) = delete;
    DistanceOverride& operator=(const DistanceOverride&) = delete;

private:
    int detail_;
    int far_;
    bool on_;
};

// The colour of a base vertex at squared distance d2 from the camera: opaque white near, fading
// grey between the two radii, nothing beyond.
uint32_t BaseColour(int d2, int nFar) {
    // Distances are in vertex units. With nFar 40, fr is 50, s is 1600 and u is 900: up to 30
    // vertices away the colour is opaque white, and past 40 it is 0. At d2 = 1250 the alpha is 350
    // / 700 * 255, cut to 127.
    const int fr = 5 * nFar / 4;
    const int s = (fr - 10) * (fr - 10);
    const int u = (fr - 20) * (fr - 20);
    if (d2 > s) return 0;
    // When fr is 15 (nFar 12) both radii square to 25, and this test keeps the division below from
    // dividing by zero.
    if (d2 <= u || s == u) return kOpaqueWhite;
    const auto alpha = static_cast<uint32_t>(static_cast<float>(s - d2) / static_cast<float>(s - u) * 255.0f);
    return alpha << 24 | kFadeGrey;
}

// The upper bounds are exclusive. Low and high are not put in order: with the camera far off the
// tile the low bound can end above the high one, and the base loops then run zero times.
void ClampRange(int* x0, int* z0, int* x1, int* z1) {
    *x0 = std::max(*x0, 0);
    *z0 = std::max(*z0, 0);
    *x1 = std::min(*x1, kGroundVertices);
    *z1 = std::min(*z1, kGroundVertices);
}

// Blending is switched on because the base vertices carry their fade in alpha, and the alpha test
// is switched off so that faint pixels near the far edge are not cut away.
void BaseSetUp(RenderDevice* rd) {
    rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    rd->SetRenderState(D3DRS_ALPHAREF, 0);
    rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    rd->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
    rd->SetTextureStageState(3, D3DTSS_COLOROP, D3DTOP_DISABLE);
    rd->SetRenderState(D3DRS_ZWRITEENABLE, 1);
}

// Disabling stage 1 also ends the texture cascade for the stages after it. Blending and the alpha
// test are left on, whatever they were before the tile was drawn.
void EndStates(RenderDevice* rd) {
    rd->SetRenderState(D3DRS_COLORVERTEX, 0);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    rd->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
}

// The tile's world transform after `pFirst` (the reflection matrix), when given.
void SetTileWorld(RenderDevice* rd, const JGround& tile, const D3DXMATRIX* pFirst) {
    D3DXMATRIX scale;
    D3DXMATRIX place;
    D3DXMATRIX world;
    // Vertices hold plain grid indices and stored heights, and this matrix turns them into world
    // units. With origin x 256, vertex column 10 with stored height 250 lands at x = 276, y = 25.
    D3DXMatrixScaling(&scale, 2.0f, 0.1f, 2.0f);
    D3DXMatrixTranslation(&place, tile.m_fOriginX, 0, tile.m_fOriginZ);
    D3DXMatrixMultiply(&world, &scale, &place);
    // With Direct3D's row vectors the left factor acts first, so `pFirst` works on the grid
    // coordinates before they are scaled and placed.
    if (pFirst != nullptr) D3DXMatrixMultiply(&world, pFirst, &world);
    rd->m_pd3dDevice->SetTransform(D3DTS_WORLD, &world);
}

// The per-draw states shared by the normal and the reflection form.
void CommonStates(RenderDevice* rd, const JGround& tile) {
    rd->SetRenderState(D3DRS_FILLMODE, tile.m_bWireframe == 1 ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
    rd->SetRenderState(D3DRS_FOGENABLE, static_cast<DWORD>(rd->m_bFogEnable));
    rd->SetRenderState(D3DRS_COLORVERTEX, 1);
}

// These material sources take effect only while D3DRS_COLORVERTEX is on, which CommonStates sees
// to; EndStates turns it off again.
void MaterialFromVertex(RenderDevice* rd) {
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    rd->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    rd->SetRenderState(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR1);
}

// The attribute under the own character (the camera's eye without one) is exactly 128.
bool OnAttribute128(const JCamera& camera) {
    WorldSceneBase* scene = CurrentSceneBase();
    float x = camera.m_vEye.x;
    float z = camera.m_vEye.z;
    if (scene != nullptr && scene->m_pMyHuman != nullptr) {
        x = scene->m_pMyHuman->m_fX;
        z = scene->m_pMyHuman->m_fZ;
    }
    return BASE_GetMapAttr(Truncated(x), Truncated(z)) == kCellAttribute128;
}

}  // namespace

// The pointer is lent without an added reference, so the caller must not release it. It can still
// be null when the store has no fallback either.
IDirect3DTexture9* JGround::GetShadowTexture() const {
    return m_pShadowTexture != nullptr ? m_pShadowTexture : FallbackTexture();
}

int JGround::Render(int nReflection) {
    if (g_bSpecialArea != 0) return 1;
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr) return 1;
    for (DWORD sampler = 0; sampler < 3; ++sampler) {
        rd->SetSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        rd->SetSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        rd->SetSamplerState(sampler, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    }
    if (rd->m_nMultiSampleType > 0 && g_Options.BlurEffect > 0) {
        rd->SetRenderState(kMultisampleAntialias, 1);
        rd->SetRenderState(kAntialiasedLines, 1);
    }
    if (nReflection != 0) {
        RenderReflection();
    } else {
        RenderTile(1);
    }
    g_bTerrainDrawn = 1;
    return 1;
}

int JGround::RenderTile(int nFull) {
    if (g_bLoginBackdrop == 1 || m_bDrawable == 0) return 1;
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr) return 1;
    // This must stand before D and F are read, or a reflection draw would pick its ranges with the
    // normal distances.
    const DistanceOverride distances(nFull == 0);
    const int D = g_nDetailDistance;
    const int F = g_nFarDistance;

    SetTileWorld(rd, *this, nullptr);
    rd->SetRenderState(D3DRS_FILLMODE, m_bWireframe == 1 ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
    JCamera* camera = CurrentCamera();
    if (camera == nullptr) return 1;
    // World units are halved into vertex units: an eye at x = 301 over origin 256 gives 45 / 2 =
    // 22. The eye may be over another tile, so both values can be negative or above 128.
    const int cx = Truncated(camera->m_vEye.x - m_fOriginX) / 2;
    const int cz = Truncated(camera->m_vEye.z - m_fOriginZ) / 2;
    const int heading = camera->m_nHeading;

    CommonStates(rd, *this);
    MaterialFromVertex(rd);
    const bool four = FourSetMode();
    // The detail stages are needed only when a detail region will be drawn. The base pass sets its
    // own stages later, in BaseStages.
    if (StandardDevice() && four && D > 0) TileStartStages(rd, true, g_dwTerrainFVF == kTerrainFvfFourSets);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);

    const float f = camera->m_fPitch / std::numbers::pi_v<float> + 0.48f;
    const bool attribute128 = OnAttribute128(*camera);
    const bool wide_field = g_Options.FieldDistance == kFieldDistanceWide;
    const int w = WideMargin();
    const bool wide = WideView();
    // Odd headings look across a corner and need the diagonal form. Even headings take it too on
    // attribute 128 or with the wide field setting, but not for a reflection draw, where nFull is
    // 0.
    const bool diagonal = heading % 2 != 0 || (nFull > 0 && attribute128) || (nFull > 0 && wide_field);

    if (!diagonal) {
        // E is how far the range reaches behind the camera, in vertex units. At pitch 0, margin 1
        // and a narrow view it is 4.8 + 6, cut to 10; the wide view makes it 24. It is kept even
        // to match the two-vertex step of the coarse grid, and RenderBase reads it back from
        // m_nPatchExtent.
        int E =
            static_cast<int>(f * 10.0f + static_cast<float>(w > 1 ? 8 + w / 2 : 6) + (wide ? 14.0f : 0.0f));
        E = UpEven(E);
        m_nPatchExtent = E;
        // The detail region is narrower across the view than the base: with F 40 it spans 24
        // vertices to either side, the base 40. For this reason the range is worked out twice, and
        // the lambda starts from the whole tile each time.
        const int R = 6 * F / 10;
        int x0 = 0, z0 = 0, x1 = kGroundVertices, z1 = kGroundVertices;
        // The near end E behind the camera, the sides `side` either way across the view.
        const auto range = [&](int side) {
            x0 = 0, z0 = 0, x1 = kGroundVertices, z1 = kGroundVertices;
            switch (heading) {
                case 0:
                    x0 = cx - E, z0 = cz - side, z1 = cz + side;
                    break;
                case 2:
                    z0 = cz - E, x0 = cx - side, x1 = cx + side;
                    break;
                case 4:
                    x1 = cx + E, z0 = cz - side, z1 = cz + side;
                    break;
                case 6:
                    z1 = cz + E, x0 = cx - side, x1 = cx + side;
                    break;
                default:
                    break;
            }
        };
        range(R);
        ClampRange(&x0, &z0, &x1, &z1);
        if (D > 0) {
            rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
            RenderDetail(x0, z0, x1, z1, cx, cz, heading);
        }
        range(F);
        x1 = std::min(x1, kGroundVertices);
        z1 = std::min(z1, kGroundVertices);
        // The low bounds are rounded down to even so that the first coarse cell covers the odd
        // column or row instead of starting past it.
        x0 = std::max(DownEven(x0), 0);
        z0 = std::max(DownEven(z0), 0);
        BaseSetUp(rd);
        RenderBase(x0, z0, x1, z1, cx, cz, heading);
    } else {
        // The extra reach is 45 for heading 3 and 35 for the others on attribute 128 or with the
        // wide field setting, otherwise 14 or 0 by the view. At pitch 0 and margin 1, heading 3
        // with the wide field setting gives 56.8, cut to 56.
        const int wide_extra = attribute128 || wide_field ? 30 + (heading == 3 ? 15 : 5) : (wide ? 14 : 0);
        int E = static_cast<int>(f * 10.0f + 6.0f + static_cast<float>(w) + static_cast<float>(wide_extra));
        E = UpEven(E);
        m_nPatchExtent = E;
        int x0 = 0, z0 = 0, x1 = kGroundVertices, z1 = kGroundVertices;
        // Each case trims the two sides behind the camera and leaves the other two at the tile's
        // edge. An even heading that got here borrows the corner of an odd neighbour: 2 goes with
        // 3, 4 and 6 with 5, and 0 with 7.
        switch (heading) {
            case 1:
                x0 = cx - E, z0 = cz - E - 6;
                break;
            case 2:
            case 3:
                x1 = cx + E, z0 = cz - E;
                break;
            case 4:
            case 5:
            case 6:
                x1 = cx + E, z1 = cz + E;
                break;
            default:  // 0 and 7
                x0 = cx - E, z1 = cz + E;
                break;
        }
        ClampRange(&x0, &z0, &x1, &z1);
        if (D > 0) {
            rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
            RenderDetailDiagonal(x0, z0, x1, z1, cx, cz, heading);
        }
        BaseSetUp(rd);
        RenderBaseDiagonal(x0, z0, x1, z1, cx, cz, heading);
    }
    EndStates(rd);
    return 1;
}

namespace {

// The base passes' shared steps: the stage set-up and the cells' loop over the coarse grid, with
// the pass's test of whether a cell (x, z) belongs to it.
template <typename Keep>
void DrawBaseCells(JGround& tile, int x0, int z0, int x1, int z1, int cx, int cz, Keep keep) {
    // Both buffers are shared, so a kept cell's corners are written again on each call and its
    // indices are packed from the start of the index buffer. The draw has to follow before another
    // tile overwrites them.
    RenderDevice* rd = g_pRenderDevice;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    MeshManager* store = g_pMeshManager;
    const int fr = 5 * g_nFarDistance / 4;
    if (store == nullptr || store->m_pTerrainVB == nullptr || store->m_pTerrainIB == nullptr ||
        store->m_TerrainIndices.size() < static_cast<size_t>(kTerrainGridIndices))
        return;
    void* vertex_data = nullptr;
    void* index_data = nullptr;
    if (FAILED(store->m_pTerrainVB->Lock(0, 0, &vertex_data, 0)) || vertex_data == nullptr) return;
    if (FAILED(store->m_pTerrainIB->Lock(0, 0, &index_data, 0)) || index_data == nullptr) {
        store->m_pTerrainVB->Unlock();
        return;
    }
    auto* vertices = static_cast<TerrainGridVertex*>(vertex_data);
    auto* indices = static_cast<uint16_t*>(index_data);
    const auto vertex_count = static_cast<uint16_t>(store->m_nTerrainVertexCount);
    int cells = 0;
    const auto colour = [&](int vx, int vz) {
        return BaseColour((vx - cx) * (vx - cx) + (vz - cz) * (vz - cz), g_nFarDistance);
    };
    // Coarse cells are two vertices wide. The last one starts at 126 and ends on vertex 128, the
    // tile's last, so neither the heights nor the cells are read past their arrays.
    for (int z = std::max(z0, 0) & ~1; z < z1 && z < kGroundCells - 1; z += 2) {
        // Rows beyond the far radius on this side are dropped early; on the other side the zero
        // colours of their corners drop them below.
        if (z - cz > fr) continue;
        for (int x = std::max(x0, 0) & ~1; x < x1 && x < kGroundCells - 1; x += 2) {
            if (!keep(x, z)) continue;
            // The grid has 64 cells a row with six indices each: the cell at x = 10, z = 4 starts
            // at (2 * 64 + 5) * 6 = 798.
            const uint16_t* six = &store->m_TerrainIndices[static_cast<size_t>((z / 2) * 64 + x / 2) * 6];
            // The cell's six corners: (x, z), (x, z+2), (x+2, z), (x, z+2), (x+2, z+2), (x+2, z).
            static constexpr int kCorner[6][2] = {{0, 0}, {0, 2}, {2, 0}, {0, 2}, {2, 2}, {2, 0}};
            bool any = false;
            // The order of kCorner has to match the order of the cell's indices, or heights would
            // go to the wrong vertices. Two corners come up twice and get the same values again.
            for (int k = 0; k < 6; ++k) {
                if (six[k] >= vertex_count) continue;
                const int vx = x + kCorner[k][0];
                const int vz = z + kCorner[k][1];
                TerrainGridVertex& v = vertices[six[k]];
                v.y = static_cast<float>(tile.m_sHeights[vz * kGroundVertices + vx]);
                v.dwDiffuse = colour(vx, vz);
                any = any || v.dwDiffuse != 0;
            }
            // A cell is dropped only when its visited corners are all fully faded. One visible
            // corner keeps it, and the fade then runs across it. Testing this first also spares
            // the texture store a request for cells out of range.
            if (!any) continue;
            bool textured = true;
            // One coarse cell covers four ground cells, visited as (x, z), (x, z+1), (x+1, z),
            // (x+1, z+1). A single missing tile texture leaves out the whole coarse cell.
            for (int k = 0; k < 4 && textured; ++k) {
                const GroundCell& cell = tile.m_Cells[(z + (k & 1)) * kGroundCells + x + (k >> 1)];
                textured = TileTexture(cell.sTileTexture) != nullptr;
            }
            if (!textured) continue;
            std::copy(six, six + 6, indices + static_cast<ptrdiff_t>(cells) * 6);
            ++cells;
        }
    }
    // Direct3D does not draw from a locked buffer, so both are unlocked before the draw call.
    store->m_pTerrainIB->Unlock();
    store->m_pTerrainVB->Unlock();
    if (cells > 0) {
        device->SetIndices(store->m_pTerrainIB);
        device->SetStreamSource(0, store->m_pTerrainVB, 0, sizeof(TerrainGridVertex));
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, vertex_count, 0, static_cast<UINT>(cells) * 2);
    }
    rd->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}

// The base texture alone on stage 0.
void BaseStages(RenderDevice* rd, IDirect3DTexture9* pBase) {
    rd->m_pd3dDevice->SetFVF(kTerrainGridFvf);
    rd->SetTexture(0, pBase);
    ColourStage(rd, 0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    AlphaStage(rd, 0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    for (DWORD stage = 1; stage < 4; ++stage) {
        // Stages left over from the detail pass are shut off and their textures unbound, so that
        // only the base texture, with the vertex alpha multiplied in, reaches the screen.
        rd->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
        rd->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        rd->SetTexture(stage, nullptr);
    }
}

}  // namespace

void JGround::RenderBase(int x0, int z0, int x1, int z1, int cx, int cz, int nHeading) {
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr) return;
    // nr is the depth at which the base begins, measured from a point E behind the camera. With D
    // 20 and a narrow view it is 30; for heading 0 with cx 51 and E 10, ncx becomes 42 and the
    // first base column is 72.
    int nr = 6 * g_nDetailDistance / 4 + (WideView() ? 14 : 0);
    nr = UpEven(nr);
    const int fr = 5 * g_nFarDistance / 4;
    int ncx = UpEven(cx);
    int ncz = UpEven(cz);
    const int E = m_nPatchExtent;
    switch (nHeading) {
        case 0:
            ncx -= E, x0 = UpEven(ncx + nr);
            break;
        case 4:
            // The bound is exclusive, so the last cell ends on the seam and does not cross it:
            // with ncx 90 and nr 30, x1 is 60 and the last cell spans 58 to 60.
            ncx += E, x1 = UpEven(ncx - nr);
            break;
        case 2:
            ncz -= E, z0 = UpEven(ncz + nr);
            break;
        case 6:
            ncz += E, z1 = UpEven(ncz - nr);
            break;
        default:
            break;
    }
    x0 = std::max(x0, 0);
    z0 = std::max(z0, 0);
    BaseStages(rd, m_pTexture);
    // With a heading, a cell must lie between nr and fr along the view and within a width that
    // depends on its column or row. Without one, every cell offered is kept.
    DrawBaseCells(*this, x0, z0, x1, z1, cx, cz, [&](int x, int z) {
        const int dz = z - ncz;
        const int dx = x - ncx;
        switch (nHeading) {
            case 0:
                return nr <= dx && dx <= fr && ncx - 2 * x <= dz && dz <= 2 * x - ncx;
            case 4:
                return nr <= -dx && -dx <= fr && std::abs(dz) <= ncx - 2 * x / 3;
            case 2:
                return nr <= dz && dz <= fr && std::abs(dx) <= 2 * z - ncz;
            case 6:
                return nr <= -dz && -dz <= fr && std::abs(dx) <= ncz - 2 * z / 3;
            default:
                return true;
        }
    });
}

void JGround::RenderBaseDiagonal(int x0, int z0, int x1, int z1, int cx, int cz, int nHeading) {
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr) return;
    const int D = g_nDetailDistance;
    int nx = 0;
    int nz = 0;
    // (nx, nz) is the far corner of the near region, D vertices from the camera along both axes.
    // Rounding goes away from the camera, so the corner falls on a coarse cell edge and never
    // comes nearer than D. Heading 1 with cx 51, cz 60 and D 20 gives (72, 80), and cells with x
    // below 72 and z below 80 are left out.
    switch (nHeading) {
        case 1:
            nx = UpEven(cx + D), nz = UpEven(cz + D);
            break;
        case 4:
        case 5:
        case 6:
            nx = DownEven(cx - D), nz = DownEven(cz - D);
            break;
        case 2:
        case 3:
            nx = DownEven(cx - D), nz = UpEven(cz + D);
            break;
        case 0:
        case 7:
            nx = UpEven(cx + D), nz = DownEven(cz - D);
            break;
        default:
            break;
    }
    x0 = DownEven(std::max(x0, 0));
    z0 = DownEven(std::max(z0, 0));
    BaseStages(rd, m_pTexture);
    const int fr = 5 * g_nFarDistance / 4;
    if (CurrentCamera() == nullptr) return;
    // The even headings let the loop run up to 40 vertices past the given range. The given bounds
    // are kept because, for headings 0, 2 and 4, the near region ends there: cells beyond them are
    // drawn by the base even when they lie on the near side of (nx, nz).
    const int given_x1 = x1;
    const int given_z1 = z1;
    if (nHeading == 0) z1 += 40;
    if (nHeading == 2) x1 += 40;
    if (nHeading == 4) x1 += 40, z1 += 40;
    if (nHeading == 6) x1 += 40;
    DrawBaseCells(*this, x0, z0, x1, z1, cx, cz, [&](int x, int z) {
        if (x - cx > fr) return false;
        switch (nHeading) {
            case 1:
                return !(z < nz && x < nx);
            case 5:
            case 6:
                return !(z >= nz && x >= nx);
            case 3:
                return !(z < nz && x >= nx);
            case 7:
                return !(z >= nz && x < nx);
            case 0:
                return !(x < nx && nz <= z && z <= given_z1 - 1);
            case 2:
                return !(z < nz && nx <= x && x < given_x1);
            case 4:
                return !(nx <= x && x < given_x1 && nz <= z && z < given_z1);
            default:
                return true;
        }
    });
}

int JGround::RenderReflection() {
    if (g_bLoginBackdrop == 1 || m_bDrawable == 0) return 1;
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr) return 1;
    const bool four = FourSetMode();
    const bool standard = StandardDevice();
    if (!four) rd->SetLights();
    // The device's reflection matrix goes in front of the tile's own, so the same grid coordinates
    // serve both forms.
    SetTileWorld(rd, *this, &rd->m_matReflectView);
    CommonStates(rd, *this);
    rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    MaterialFromVertex(rd);
    if (standard && four) TileStartStages(rd, true, false);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    // The upper stages are added only when the terrain vertices have four coordinate sets, since
    // stages 2 and 3 read sets 2 and 3.
    if (standard && four && g_dwTerrainFVF == kTerrainFvfFourSets) TileStartStages(rd, false, true);
    if (four) {
        RenderReflectionQuads();
    } else {
        // Without the four-set mode the detail pass covers the whole tile. Heading -1 asks for no
        // seams, as no base region is drawn beside it.
        RenderDetailDiagonal(0, 0, kGroundVertices, kGroundVertices, 0, 0, -1);
    }
    EndStates(rd);
    return 1;
}
