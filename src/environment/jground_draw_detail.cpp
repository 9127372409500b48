// Terrain detail quads: the near region drawn quad by quad with each cell's textures, the seams
// that join it to the coarse base cells, the reflection form's quads, the texture-coordinate
// tables and the stage set-ups by device.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "environment/jground.h"
#include "environment/jground_draw_internal.h"
#include "environment/terrain_settings.h"
#include "render/text_styles.h"

using namespace ground_draw;

namespace {

// Both whites share the same RGB, so a quad that runs from opaque to clear corners fades in alpha
// alone and never darkens the texture it is modulated with.
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr uint32_t kClearWhite = 0x00FFFFFF;
// 24 is 8 orientations times 3 insets; 98 is the pattern groups' cells added up, 62 before the
// last group plus its 6 x 6.
constexpr int kTableAVariants = 24;
constexpr int kTableBVariants = 98;
constexpr int kPatternTextures = 40;
// Neighbouring even heights further apart than this (stored units) may not be joined blindly.
constexpr int kSeamStep = 500;
// In stored height units. The screen test scales stored heights by 0.1, so the lift there amounts
// to 0.001.
constexpr float kSeamLift = 0.01f;
// Quads this close to the camera's column and row are kept even when off screen.
constexpr int kNearRing = 12;

// The seam sides of a detail range, tested in this order.
enum SeamSide { kLastColumn, kFirstColumn, kLastRow, kFirstRow, kSeamSides };

// One pass over quads x0 <= x < x1 and z0 <= z < z1. (cx, cz) is the camera's cell for the
// near-ring test, while (wx, wz) is the wedge's apex, which may be shifted away from it. A seam
// flag applies to the outermost quads of that side only.
struct DetailPass {
    int x0, z0, x1, z1;
    int cx, cz;
    // Heading of the 90-degree wedge ahead of (wx, wz) that quads must lie in; -1 none.
    int wedge;
    int wx, wz;
    bool seam[kSeamSides];
};

// Rows run along Z and nothing is clamped, so X and Z must be inside the vertex grid.
int HeightAt(const JGround& tile, int X, int Z) {
    return tile.m_sHeights[Z * kGroundVertices + X];
}

// Coordinates outside the tile give the nearest edge cell instead of reading past the array.
const GroundCell& CellAt(const JGround& tile, int x, int z) {
    return tile
        .m_Cells[std::clamp(z, 0, kGroundCells - 1) * kGroundCells + std::clamp(x, 0, kGroundCells - 1)];
}

bool CellTextured(const JGround& tile, int x, int z) {
    // Must come before CellAt, whose clamping would otherwise answer for the edge cell when asked
    // about a place outside the tile.
    if (x < 0 || z < 0 || x >= kGroundCells || z >= kGroundCells) return false;
    return TileTexture(CellAt(tile, x, z).sTileTexture) != nullptr;
}

int PatternNumber(const GroundCell& cell) {
    return cell.byPatternTexture < kPatternTextures ? cell.byPatternTexture : 0;
}

// Corner i is at (x + (i >> 1), z + (i & 1)), giving (x, z), (x, z+1), (x+1, z), (x+1, z+1), which
// is triangle strip order. The seam code, the overlay and the coordinate tables depend on this
// numbering. Positions stay in cell and stored height units, and texture coordinates are left to
// the caller.
template <typename Vertex>
void FillCorners(const JGround& tile, int x, int z, Vertex (&quad)[4]) {
    for (int i = 0; i < 4; ++i) {
        const int X = x + (i >> 1);
        const int Z = z + (i & 1);
        quad[i].x = static_cast<float>(X);
        quad[i].y = static_cast<float>(HeightAt(tile, X, Z));
        quad[i].z = static_cast<float>(Z);
        quad[i].dwColor = kOpaqueWhite;
    }
}

// The two variants are parameters rather than read from the cell, because the reflection passes
// altered ones; the pattern variant comes straight from the cell.
void FillFourSets(const JGround& tile, int x, int z, int tile_variant, int blend_variant,
                  GroundQuadVertex4 (&quad)[4]) {
    const GroundCell& cell = CellAt(tile, x, z);
    FillCorners(tile, x, z, quad);
    for (int i = 0; i < 4; ++i) {
        TableA(tile_variant, i, quad[i].uv[0]);
        TableA(blend_variant, i, quad[i].uv[1]);
        TableB(cell.byPatternVariant, i, quad[i].uv[2]);
        ShadowUV(x + (i >> 1), z + (i & 1), tile.m_bShadowLarge == 1, quad[i].uv[3]);
    }
}

// The four-set stages of the alternative devices: the present layers chained from stage 1.
void ChainStages(RenderDevice* rd, IDirect3DTexture9* pBlend, IDirect3DTexture9* pPattern,
                 IDirect3DTexture9* pShadow) {
    // The coordinate set belongs to the layer, not to the stage it lands on. With no blend
    // texture, the pattern moves to stage 1 but still reads set 2, and the shadow moves to stage 2
    // with set 3.
    struct Layer {
        IDirect3DTexture9* texture;
        DWORD coords;
        DWORD op;
    };
    const Layer layers[3] = {{pBlend, 1, D3DTOP_BLENDTEXTUREALPHA},
                             {pPattern, 2, D3DTOP_BLENDTEXTUREALPHA},
                             {pShadow, 3, D3DTOP_MODULATE2X}};
    DWORD stage = 1;
    for (const Layer& layer : layers) {
        if (layer.texture == nullptr) continue;
        rd->SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, layer.coords);
        ColourStage(rd, stage, layer.op, D3DTA_TEXTURE, D3DTA_CURRENT);
        if (layer.op == D3DTOP_BLENDTEXTUREALPHA)
            AlphaStage(rd, stage, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
        rd->SetTexture(stage, layer.texture);
        ++stage;
    }
    // Closes the chain after the last layer. A disabled colour operation ends the cascade, so the
    // alpha operation needs disabling only on the first unused stage. With all three layers
    // present, stage is already 4 and the loop does nothing.
    for (DWORD rest = stage; rest < 4; ++rest) {
        rd->SetTextureStageState(rest, D3DTSS_COLOROP, D3DTOP_DISABLE);
        if (rest == stage) rd->SetTextureStageState(rest, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        rd->SetTexture(rest, FallbackTexture());
    }
    rd->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    rd->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    rd->SetRenderState(D3DRS_COLORVERTEX, 1);
}

// The seam overlay's states: the base texture alone, alpha-blended by the vertex colour.
void OverlayStates(RenderDevice* rd, IDirect3DTexture9* pBase) {
    // Callers have to turn alpha blending off again and set their own stages afterwards, since
    // this leaves blending on, stages 1 to 3 disabled and their textures unbound.
    rd->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    // Modulating alpha with the vertex colour is what lets clear corners fade the base texture
    // out.
    rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    rd->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    for (DWORD stage = 1; stage < 4; ++stage) {
        rd->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
        rd->SetTexture(stage, nullptr);
    }
    rd->SetTexture(0, pBase);
}

// Stage 0 on the alternative devices: the base pass's modulation of texture and vertex colour,
// set here rather than inherited from whatever was drawn before.
void AlternativeStage0(RenderDevice* rd) {
    ColourStage(rd, 0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    AlphaStage(rd, 0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
}

}  // namespace

namespace ground_draw {

// The variant's remainder by 8 picks the orientation, four quarter turns and then their four
// mirrored forms, and its quotient picks the inset. Variant 10, corner 1: 10 % 8 = 2 gives (1, 0),
// the inset is 0.05, so the result is (0.95, 0.05).
void TableA(int nVariant, int nCorner, float* pUV) {
    // Corner (u, v) by orientation: 0 lo, 1 hi.
    static constexpr int kOrient[8][4][2] = {
        {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, {{1, 0}, {0, 0}, {1, 1}, {0, 1}}, {{1, 1}, {1, 0}, {0, 1}, {0, 0}},
        {{0, 1}, {1, 1}, {0, 0}, {1, 0}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {{0, 1}, {0, 0}, {1, 1}, {1, 0}},
        {{1, 1}, {0, 1}, {1, 0}, {0, 0}}, {{1, 0}, {1, 1}, {0, 0}, {0, 1}}};
    const int v = nVariant >= 0 && nVariant < kTableAVariants ? nVariant : 0;
    // The inset keeps the coordinates off the texture's border: variants 0-7 stay closest to the
    // edge, 8-15 lie further in and 16-23 furthest.
    const float m = v < 8 ? 0.025f : (v < 16 ? 0.05f : 0.1f);
    const int* corner = kOrient[v % 8][nCorner & 3];
    pUV[0] = corner[0] != 0 ? 1.0f - m : m;
    pUV[1] = corner[1] != 0 ? 1.0f - m : m;
}

// Each group of variants cuts the texture into a grid, and a variant is one grid cell counted row
// by row. Variant 7 falls in the group starting at 5 with 2 columns and 4 rows: k = 2, column 0,
// row 1, so corner 3 gets (1/2, 2/4).
void TableB(int nVariant, int nCorner, float* pUV) {
    struct Group {
        int first;
        int columns;
        int rows;
    };
    static constexpr Group kGroups[] = {{0, 1, 1},  {1, 2, 2},  {5, 2, 4}, {13, 4, 2},
                                        {21, 4, 4}, {37, 5, 5}, {62, 6, 6}};
    // Seven entries for six cells, because the far corner of the last cell asks for index 6.
    static constexpr float kSixths[7] = {0, 0.17f, 0.33f, 0.5f, 0.67f, 0.83f, 1.0f};
    const int v = nVariant >= 0 && nVariant < kTableBVariants ? nVariant : 0;
    const Group* group = &kGroups[0];
    // Keeps the last group whose first variant is not above v, so the groups must stay in
    // ascending order.
    for (const Group& g : kGroups) {
        if (v >= g.first) group = &g;
    }
    const int k = v - group->first;
    const auto line = [](int i, int n) {
        return n == 6 ? kSixths[i] : static_cast<float>(i) / static_cast<float>(n);
    };
    const int column = k % group->columns;
    const int row = k / group->columns;
    pUV[0] = line(column + (nCorner >> 1), group->columns);
    pUV[1] = line(row + (nCorner & 1), group->rows);
}

// Spreads vertices 0 to 128 over texels 1 to 511 of 512, one texel in from each border: X = 0
// gives 1/512, X = 64 gives 256/512 and X = 128 gives 511/512. V is negated, so rising Z runs up
// the texture.
void BaseUV(int X, int Z, float* pUV) {
    pUV[0] = (static_cast<float>(X) * 510.0f / 128.0f + 1.0f) / 512.0f;
    pUV[1] = -((static_cast<float>(Z) * 510.0f / 128.0f + 1.0f) / 512.0f);
}

// The large form applies the same one-texel margin to 1024 texels, so X = 128 gives 1023/1024. The
// small form shares the base texture's mapping exactly.
void ShadowUV(int X, int Z, bool bLarge, float* pUV) {
    if (!bLarge) {
        BaseUV(X, Z, pUV);
        return;
    }
    pUV[0] = (static_cast<float>(X) * 1022.0f / 128.0f + 1.0f) / 1024.0f;
    pUV[1] = -((static_cast<float>(Z) * 1022.0f / 128.0f + 1.0f) / 1024.0f);
}

}  // namespace ground_draw

namespace {

// Fills the scratch quad of the mode for quad (x, z).
void FillDetailQuad(JGround& tile, int x, int z, bool four) {
    // Every corner is rewritten for each quad, so heights that JoinSeam moved on an earlier quad
    // do not carry over into this one.
    const GroundCell& cell = CellAt(tile, x, z);
    if (four) {
        FillFourSets(tile, x, z, cell.byTileVariant, cell.byBlendVariant, tile.m_DetailQuad4);
        return;
    }
    FillCorners(tile, x, z, tile.m_DetailQuad2);
    for (int i = 0; i < 4; ++i) {
        TableA(cell.byTileVariant, i, tile.m_DetailQuad2[i].uv[0]);
        BaseUV(x + (i >> 1), z + (i & 1), tile.m_DetailQuad2[i].uv[1]);
    }
}

// Returns a reference into the scratch quad of the mode, so `four` must match the value
// FillDetailQuad was called with.
float& CornerHeight(JGround& tile, bool four, int corner) {
    return four ? tile.m_DetailQuad4[corner].y : tile.m_DetailQuad2[corner].y;
}

// Moves the corner of quad (x, z) on `side` whose place along the side is odd onto the straight
// edge of the coarse cells; false when the quad may not be drawn.
bool JoinSeam(JGround& tile, int side, int x, int z, const DetailPass& pass, bool four) {
    const bool columns = side == kLastColumn || side == kFirstColumn;
    // The side's line, and the quad's span along it.
    const int line =
        side == kLastColumn ? x + 1 : (side == kFirstColumn ? x : (side == kLastRow ? z + 1 : z));
    const int start = columns ? z : x;
    const int odd = start % 2 != 0 ? start : start + 1;
    const int even = odd == start ? start + 1 : start;
    const int a = columns ? HeightAt(tile, line, odd - 1) : HeightAt(tile, odd - 1, line);
    const int b = columns ? HeightAt(tile, line, odd + 1) : HeightAt(tile, odd + 1, line);
    // On a steep edge both even ends of the coarse span are checked, `even` on this quad and
    // `beyond` on the next one. For odd 5 and even 4, beyond is 6.
    if (std::abs(a - b) > kSeamStep) {
        const int beyond = 2 * odd - even;
        for (int along : {beyond, even}) {
            const int px = columns ? line : along;
            const int pz = columns ? along : line;
            if (tile.CheckSeamNeighbour(px, pz, x, z, pass.x0, pass.z0, pass.x1, pass.z1) != 0) return false;
        }
    }
    // Corner i sits at (x + (i >> 1), z + (i & 1)).
    const int across = columns ? (line - x) << 1 : (line - z);
    // Exactly one corner of the quad is both on the side's line and at the odd place. X offsets
    // use bit 1 and Z offsets bit 0, hence the shifts swap between columns and rows.
    const int along_bit = columns ? (odd - z) : (odd - x) << 1;
    CornerHeight(tile, four, across | along_bit) = static_cast<float>(a + b) / 2.0f + kSeamLift;
    return true;
}

// The quad lies in the wedge of the pass's heading ahead of its shifted camera point.
bool InWedge(const DetailPass& pass, int x, int z) {
    const int dx = x - pass.wx;
    const int dz = z - pass.wz;
    switch (pass.wedge) {
        case 0:
            return std::abs(dz) <= dx;
        case 4:
            return std::abs(dz) <= -dx;
        case 2:
            return std::abs(dx) <= dz;
        case 6:
            return std::abs(dx) <= -dz;
        default:
            return true;
    }
}

bool PassesScreenTest(const JGround& tile, int x, int z, int cx, int cz) {
    const RenderDevice* rd = g_pRenderDevice;
    // A cell is 2 world units wide, so adding 1 reaches its middle. The height is that of the
    // quad's first corner, not an average.
    const D3DXVECTOR3 centre(static_cast<float>(x * 2) + tile.m_fOriginX + 1.0f,
                             static_cast<float>(HeightAt(tile, x, z)) * 0.1f,
                             static_cast<float>(z * 2) + tile.m_fOriginZ + 1.0f);
    D3DXMATRIX view_projection;
    D3DXMatrixMultiply(&view_projection, &rd->m_matView, &rd->m_matProj);
    D3DXVECTOR3 screen;
    D3DXVec3TransformCoord(&screen, &centre, &view_projection);
    // Only a centre within the depth range is compared with the screen; other centres can pass
    // only through the near-ring rule below.
    if (screen.z >= 0 && screen.z < 1) {
        const auto width =
            static_cast<float>(static_cast<int>(rd->m_dwWidth) - static_cast<int>(rd->m_Viewport.X));
        const auto height =
            static_cast<float>(static_cast<int>(rd->m_dwHeight) - static_cast<int>(rd->m_Viewport.Y));
        const float sx = std::trunc((screen.x + 1.0f) * width * 0.5f);
        const float sy = std::trunc((1.0f - screen.y) * height * 0.5f);
        // Only the centre is projected, so the margins keep quads whose centre is off screen while
        // a corner may still show. They grow with the interface scale and are wider vertically.
        if (-200.0f * g_fUIScaleX < sx && sx < width + 200.0f * g_fUIScaleX && -400.0f * g_fUIScaleY < sy &&
            sy < height + 400.0f * g_fUIScaleY)
            return true;
    }
    // Quads close to the camera can have their centre off screen or before the near plane and
    // still cover part of the view. With a wide view the depth limit is waived.
    return std::abs(cx - x) < kNearRing && std::abs(cz - z) < kNearRing && (screen.z > -0.5f || WideView());
}

// Sets the stages and textures of one detail quad; `shadow` is the stage 3 texture of a standard
// four-set device.
void SetDetailStages(const JGround& tile, const GroundCell& cell, IDirect3DTexture9* pTile, bool four,
                     bool standard, IDirect3DTexture9* pShadow) {
    RenderDevice* rd = g_pRenderDevice;
    rd->SetTexture(0, pTile);
    // Two sets: the tile texture is doubled against the vertex colour, then multiplied by the
    // tile's base texture through coordinate set 1. Stages 2 and 3 are switched off because the
    // vertex has no coordinates for them.
    if (!four) {
        ColourStage(rd, 0, D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_DIFFUSE);
        AlphaStage(rd, 0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
        rd->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
        ColourStage(rd, 1, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT);
        AlphaStage(rd, 1, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
        rd->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
        rd->SetTextureStageState(3, D3DTSS_COLOROP, D3DTOP_DISABLE);
        rd->SetTexture(1, tile.m_pTexture);
        rd->SetTexture(2, nullptr);
        rd->SetTexture(3, nullptr);
        return;
    }
    IDirect3DTexture9* blend = BlendTexture(cell.sBlendTexture);
    IDirect3DTexture9* pattern = PatternTexture(PatternNumber(cell));
    if (!standard) {
        AlternativeStage0(rd);
        IDirect3DTexture9* shadow = tile.GetShadowTexture();
        // The fallback texture is passed as null so that ChainStages gives it no stage at all.
        ChainStages(rd, blend, pattern, shadow != FallbackTexture() ? shadow : nullptr);
        return;
    }
    TileStartStages(rd, true, false);
    // Has to follow TileStartStages, which sets up stage 1 and would undo this replacement.
    if (blend == nullptr) {
        ColourStage(rd, 1, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT);
        rd->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }
    if (g_dwTerrainFVF == kTerrainFvfFourSets) {
        if (pattern != nullptr) {
            ColourStage(rd, 2, D3DTOP_BLENDTEXTUREALPHA, D3DTA_TEXTURE, D3DTA_CURRENT);
            AlphaStage(rd, 2, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
        } else {
            ColourStage(rd, 2, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT);
            rd->SetTextureStageState(2, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        }
        rd->SetTextureStageState(2, D3DTSS_TEXCOORDINDEX, 2);
        if (tile.m_pShadowTexture != nullptr) {
            ColourStage(rd, 3, D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_CURRENT);
            rd->SetTextureStageState(3, D3DTSS_TEXCOORDINDEX, 3);
        } else {
            rd->SetTextureStageState(3, D3DTSS_COLOROP, D3DTOP_DISABLE);
            rd->SetTextureStageState(3, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        }
    }
    // Missing layers get the fallback texture, since a stage may remain enabled with a modulate
    // that needs something to sample.
    rd->SetTexture(1, blend != nullptr ? blend : FallbackTexture());
    rd->SetTexture(2, pattern != nullptr ? pattern : FallbackTexture());
    rd->SetTexture(3, pShadow);
}

// For each textured cell in the wedge: fill the scratch quad, move its seam corners, test it
// against the screen, set the stages and draw. The seam overlay comes last because it reuses the
// moved heights.
void DrawDetailPass(JGround& tile, const DetailPass& pass) {
    RenderDevice* rd = g_pRenderDevice;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    const bool four = FourSetMode();
    const bool standard = StandardDevice();
    IDirect3DTexture9* shadow = nullptr;
    if (four && standard) {
        shadow = tile.GetShadowTexture();
    } else if (four) {
        rd->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        rd->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
        rd->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
        rd->SetRenderState(D3DRS_COLORVERTEX, 1);
    }
    // Only the loop is clamped to the tile, while the seam tests below use the pass's own limits.
    // A range that ends beyond the tile therefore has no seam quads on that side.
    for (int z = std::max(pass.z0, 0); z < pass.z1 && z < kGroundCells; ++z) {
        for (int x = std::max(pass.x0, 0); x < pass.x1 && x < kGroundCells; ++x) {
            const GroundCell& cell = CellAt(tile, x, z);
            IDirect3DTexture9* texture = TileTexture(cell.sTileTexture);
            if (texture == nullptr) continue;
            if (!InWedge(pass, x, z)) continue;
            FillDetailQuad(tile, x, z, four);
            const bool on_side[kSeamSides] = {
                pass.seam[kLastColumn] && x == pass.x1 - 1, pass.seam[kFirstColumn] && x == pass.x0,
                pass.seam[kLastRow] && z == pass.z1 - 1, pass.seam[kFirstRow] && z == pass.z0};
            bool joined = false;
            bool drawable = true;
            // A quad in the range's corner can be on two sides. With x1 = z1 = 10, quad (9, 9) has
            // corner 2 moved for the last column and corner 1 for the last row, so the two joins
            // do not collide.
            for (int side = 0; side < kSeamSides && drawable; ++side) {
                if (!on_side[side]) continue;
                drawable = JoinSeam(tile, side, x, z, pass, four);
                joined = true;
            }
            if (!drawable) continue;
            // Comes after the joins, so the textures a steep seam asks for are requested even when
            // the quad itself is off screen.
            if (!PassesScreenTest(tile, x, z, pass.cx, pass.cz)) continue;
            SetDetailStages(tile, cell, texture, four, standard, shadow);
            if (four) {
                device->SetFVF(kTerrainFvfFourSets);
                // DrawPrimitiveUP has taken the vertices by the time it returns, so the same
                // scratch quad can serve the next cell.
                device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, tile.m_DetailQuad4,
                                        sizeof(GroundQuadVertex4));
            } else {
                device->SetFVF(kTerrainFvfTwoSets);
                device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, tile.m_DetailQuad2,
                                        sizeof(GroundQuadVertex2));
            }
            if (joined) {
                tile.RenderSeamOverlay(x, z, pass.x0, pass.z0, pass.x1, pass.z1);
                // Needed even if the overlay drew nothing, because its states are set before it
                // decides. The other states it changes on the stages are set again by the next
                // quad.
                rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
            }
        }
    }
}

}  // namespace

// Handles the four axis headings. The wedge's apex is moved back by the patch extent, and the
// range is cut at nr from that apex. With cx 41, extent 8, distance 20 and a normal view: nr = 30,
// wx = 42 - 8 = 34, and x1 is at most 64.
void JGround::RenderDetail(int x0, int z0, int x1, int z1, int cx, int cz, int nHeading) {
    if (g_pRenderDevice == nullptr || g_pRenderDevice->m_pd3dDevice == nullptr) return;
    // Integer division, then rounded up to even so the cut can meet the two-wide coarse cells:
    // distance 21 gives 126 / 4 = 31, which becomes 32.
    int nr = 6 * g_nDetailDistance / 4 + (WideView() ? 14 : 0);
    nr = UpEven(nr);
    DetailPass pass{x0, z0, x1, z1, cx, cz, nHeading, UpEven(cx), UpEven(cz), {}};
    const int E = m_nPatchExtent;
    switch (nHeading) {
        case 0:
            pass.wx -= E;
            pass.x1 = std::min(pass.x1, pass.wx + nr);
            pass.seam[kLastColumn] = !(pass.x1 == kGroundCells && (cx + nr) % 2 == 0);
            break;
        case 4:
            pass.wx += E;
            pass.x0 = std::max(pass.x0, pass.wx - nr);
            pass.seam[kFirstColumn] = true;
            break;
        case 2:
            pass.wz -= E;
            pass.z1 = std::min(pass.z1, pass.wz + nr);
            pass.seam[kLastRow] = !(pass.z1 == kGroundCells && (cz + nr) % 2 == 0);
            break;
        case 6:
            pass.wz += E;
            pass.z0 = std::max(pass.z0, pass.wz - nr);
            pass.seam[kFirstRow] = true;
            break;
        // Any other heading keeps the full range with no seams, and InWedge then accepts every
        // quad.
        default:
            break;
    }
    DrawDetailPass(*this, pass);
}

// Cuts the range as a rectangle around the camera, without a wedge, on the two sides the heading
// names. Even headings are accepted too and share a case with a neighbouring odd one.
void JGround::RenderDetailDiagonal(int x0, int z0, int x1, int z1, int cx, int cz, int nHeading) {
    if (g_pRenderDevice == nullptr || g_pRenderDevice->m_pd3dDevice == nullptr) return;
    const int D = g_nDetailDistance;
    DetailPass pass{x0, z0, x1, z1, cx, cz, -1, cx, cz, {}};
    // Ends round up and starts round down, so rounding only widens the range and keeps the cuts on
    // even lines. With cx 41 and distance 20, the end is at most 62 and the start at least 20.
    const auto end_x = [&] { pass.x1 = std::min(pass.x1, UpEven(cx + D)); };
    const auto end_z = [&] { pass.z1 = std::min(pass.z1, UpEven(cz + D)); };
    const auto start_x = [&] { pass.x0 = std::max(pass.x0, DownEven(cx - D)); };
    const auto start_z = [&] { pass.z0 = std::max(pass.z0, DownEven(cz - D)); };
    bool last_column = false;
    bool first_column = false;
    bool last_row = false;
    bool first_row = false;
    switch (nHeading) {
        case 1:
            end_x(), end_z();
            last_column = last_row = true;
            break;
        case 2:
        case 3:
            end_z(), start_x();
            // On an even heading one side is not cut by distance, so its end is made even
            // separately.
            if (nHeading == 2) pass.x1 = UpEven(pass.x1);
            last_row = !(pass.z1 == kGroundCells && (D + cz) % 2 == 0);
            first_column = true;
            break;
        case 4:
        case 5:
        case 6:
            start_x(), start_z();
            if (nHeading == 4) pass.z1 = UpEven(pass.z1);
            first_column = first_row = true;
            break;
        case 0:
        case 7:
            start_z(), end_x();
            if (nHeading == 0) pass.z1 = UpEven(pass.z1);
            last_column = !(pass.x1 == kGroundCells && (D + cx) % 2 == 0);
            first_row = true;
            break;
        default:
            break;
    }
    // No last-column or last-row seam is kept once the camera cell plus the distance reaches the
    // tile's end. The first-column and first-row seams have no such condition.
    pass.seam[kLastColumn] = last_column && D + cx < kGroundCells;
    pass.seam[kFirstColumn] = first_column;
    pass.seam[kLastRow] = last_row && D + cz < kGroundCells;
    pass.seam[kFirstRow] = first_row;
    DrawDetailPass(*this, pass);
}

// Returns 1 when the seam may not be joined at (px, pz). A place off all the range's border lines
// gives 0 without looking at any texture.
int JGround::CheckSeamNeighbour(int px, int pz, int x, int z, int xs, int zs, int xe, int ze) {
    const bool on_line =
        x == xs || x == xe || px == xs || px == xe || z == zs || z == ze || pz == zs || pz == ze;
    if (!on_line) return 0;
    // Asked for all four so the store loads them for a later frame.
    for (int k = 0; k < 4; ++k) CellTextured(*this, px + (k >> 1), pz + (k & 1));
    // Places outside the tile count as untextured, so a steep seam along the tile's far edge is
    // refused.
    return !CellTextured(*this, px, pz) || !CellTextured(*this, px, pz + 1) ? 1 : 0;
}

// Lays the base texture over a seam quad, opaque at the outer border and fading to clear inwards,
// so detail blends into the coarse cells. Heights come from the scratch quad, so it must run right
// after that quad was filled and joined or the two surfaces would not coincide.
void JGround::RenderSeamOverlay(int x, int z, int xs, int zs, int xe, int ze) {
    RenderDevice* rd = g_pRenderDevice;
    const bool four = FourSetMode();
    for (int i = 0; i < 4; ++i) {
        const int X = x + (i >> 1);
        const int Z = z + (i & 1);
        m_OverlayQuad[i].x = static_cast<float>(X);
        m_OverlayQuad[i].y = CornerHeight(*this, four, i);
        m_OverlayQuad[i].z = static_cast<float>(Z);
        bool opaque = false;
        // The four range corners are tested before the plain sides, since a corner quad would also
        // satisfy a side's test and get the wrong fade.
        if (x == xs && z == zs) {
            // The far ends of the two outer edges are opaque only away from the tile's own border:
            // with xs = 0, corner (xs, zs + 1) stays clear.
            opaque = (X == xs && Z == zs) || (X == xs && Z == zs + 1 && xs != 0) ||
                     (X == xs + 1 && Z == zs && zs != 0);
        } else if (x == xe - 1 && z == ze - 1) {
            // Both outer edges meet here, so only the inner corner (x, z) is clear.
            opaque = i != 0;
        } else if (x == xs && z == ze - 1) {
            opaque = Z == ze;
        } else if (x == xe - 1 && z == zs) {
            opaque = X == xe;
        } else if (x == xe - 1) {
            opaque = X == xe;
        } else if (z == ze - 1) {
            opaque = Z == ze;
        } else if (z == zs) {
            opaque = Z == zs;
        } else if (x == xs) {
            opaque = X == xs;
        }
        m_OverlayQuad[i].dwColor = opaque ? kOpaqueWhite : kClearWhite;
    }
    OverlayStates(rd, m_pTexture);
    if (!CellTextured(*this, x, z) && !CellTextured(*this, x + 1, z + 1)) return;
    for (int i = 0; i < 4; ++i) {
        float uv[2];
        BaseUV(x + (i >> 1), z + (i & 1), uv);
        m_OverlayQuad[i].u = uv[0];
        m_OverlayQuad[i].v = uv[1];
    }
    rd->m_pd3dDevice->SetFVF(kEffectQuadFvf);
    rd->m_pd3dDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, m_OverlayQuad, sizeof(EffectQuadVertex));
}

// Draws every textured cell of the tile, with no range, wedge, seam or screen test, always from
// the four-set scratch quad.
void JGround::RenderReflectionQuads() {
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr) return;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    const bool standard = StandardDevice();
    // The states each quad starts from; put back after a quad changed them.
    const auto start_states = [&] {
        device->SetFVF(kTerrainFvfFourSets);
        if (standard) {
            rd->SetTexture(3, GetShadowTexture());
        } else {
            rd->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
            rd->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
            rd->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
            rd->SetRenderState(D3DRS_COLORVERTEX, 1);
        }
    };
    start_states();
    for (int z = 0; z < kGroundCells; ++z) {
        for (int x = 0; x < kGroundCells; ++x) {
            const GroundCell& cell = CellAt(*this, x, z);
            IDirect3DTexture9* texture = TileTexture(cell.sTileTexture);
            if (texture == nullptr) continue;
            // The reflection takes the largest inset of the variant's orientation.
            const int tile_variant = cell.byTileVariant < kTableAVariants ? cell.byTileVariant % 8 + 16 : 16;
            // Keeps the orientation and replaces the inset: variant 5 becomes 21, still
            // orientation 5 but with inset 0.1. A variant outside the table becomes 16.
            const int blend_variant =
                cell.byBlendVariant < kTableAVariants ? cell.byBlendVariant % 8 + 16 : 16;
            FillFourSets(*this, x, z, tile_variant, blend_variant, m_DetailQuad4);
            rd->SetTexture(0, texture);
            IDirect3DTexture9* blend = BlendTexture(cell.sBlendTexture);
            IDirect3DTexture9* pattern = PatternTexture(PatternNumber(cell));
            if (standard) {
                // Only textures change per quad here; the stage operations are those already in
                // force, which is why they are restored after the overlay states.
                rd->SetTexture(1, blend);
                rd->SetTexture(2, pattern);
            } else {
                AlternativeStage0(rd);
                ChainStages(rd, blend, pattern, m_pShadowTexture);
            }
            device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, m_DetailQuad4, sizeof(GroundQuadVertex4));
            if (!CellTextured(*this, x, z) && !CellTextured(*this, x + 1, z + 1)) continue;
            // The overlay's base set-up, then the reflection's own stages again.
            OverlayStates(rd, m_pTexture);
            device->SetFVF(kEffectQuadFvf);
            if (standard && FourSetMode()) {
                TileStartStages(rd, true, g_dwTerrainFVF == kTerrainFvfFourSets);
            }
            rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
            // Rebinds the stage 3 shadow and the four-set vertex format, which the overlay set-up
            // had replaced, before the next quad is drawn.
            start_states();
        }
    }
    // Set once more after the loop so the state left behind is the same for a tile in which no
    // cell had a texture.
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
}
