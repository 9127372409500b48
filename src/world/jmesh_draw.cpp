// Drawing a static mesh: the vertex shader and declaration of its draw mode with the material,
// world and view-projection constants, a recipe of fixed-function stage states chosen by the draw
// mode and the alpha mode, and the subsets with their textures. States go through the render
// device's caches; constants, transforms, streams and draw calls go to the device directly.
//
// Vertex-shader constants (four floats each): c0 (1, power, 0, 765.01); c1 light 0's direction;
// c2..c5 view x projection, transposed; c6 the eye; c7 the material's colour term; c8 its diffuse
// colour; c9..c11 the world matrix's first three transposed rows; c88 (1, 1, 1, 1); c90 light 1's
// direction; c91 0.6 x light 0's colour; c92 light 1's colour or the animated glow colour; c94 half
// the emissive colour; c95 fog start, end and 1 / (end - start).
#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "environment/jground.h"
#include "platform/system/math_constants.h"
#include "render/render_device.h"
#include "render/texture_manager.h"
#include "world/jmesh.h"
#include "world/world_scene_base.h"

namespace {

// The alpha references here are on the 0 to 255 scale that D3DRS_ALPHAREF uses, so 119 is about
// 0.47 of full alpha and 6 about 0.02. A higher number cuts further into soft texture edges when
// the alpha function is greater-or-equal.
constexpr DWORD kLightMapAlphaRef = 119;
constexpr DWORD kBlendAlphaRef = 6;
constexpr DWORD kAnimatedAlphaRef = 34;
constexpr DWORD kWaterLikeAlphaRef = 15;
constexpr int kWaterLikeTexture = 34;
constexpr int kWaterLikeTextureOf7403 = 36;
constexpr int kLitAlphaTexture = 4;
// Index into the effect textures. DrawUIMesh adds either the capped glow itself or its entry in
// kGlowTexture, so glow 5 gives 79 + 5 = 84 in one case and 79 + 6 = 85 in the other.
constexpr int kGlowTextureBase = 79;
// Glow 0..9 to the glow texture's offset from kGlowTextureBase.
constexpr int kGlowTexture[10] = {0, 1, 2, 3, 4, 6, 7, 7, 8, 9};
// Second texture sets of the near-view pass sit this far after the first in the lists.
constexpr int kSecondSetOffset = 1000;

// Both ends belong to the range.
bool InRange(int id, int first, int last) {
    return id >= first && id <= last;
}

// One register is four floats, hence the count of 1. The value goes straight to the device and
// stays in the register until something overwrites it, which is why draw modes that skip a
// constant run with the previous one.
void SetConstant(IDirect3DDevice9* device, UINT reg, float x, float y, float z, float w) {
    const float value[4] = {x, y, z, w};
    device->SetVertexShaderConstantF(reg, value, 1);
}

void SetColourConstant(IDirect3DDevice9* device, UINT reg, const D3DCOLORVALUE& c) {
    SetConstant(device, reg, c.r, c.g, c.b, c.a);
}

// Null means there is no texture manager or it gave no texture. ApplyAnimatedTextures treats that
// as a failure, while the other callers bind the result as it is.
IDirect3DTexture9* EffectTexture(int i) {
    return g_pTextureManager != nullptr ? g_pTextureManager->GetEffectTexture(i) : nullptr;
}

IDirect3DTexture9* ModelTexture(int i) {
    return g_pTextureManager != nullptr ? g_pTextureManager->GetMeshTexture(i) : nullptr;
}

// Stage operations set as "operation of arg1 and arg2".
void ColourOp(RenderDevice* rd, DWORD stage, DWORD op, DWORD arg1, DWORD arg2) {
    // SELECTARG1 and SELECTARG2 read one argument and ignore the other, so with those operations
    // the unused argument passed by the caller has no effect on the picture.
    rd->SetTextureStageState(stage, D3DTSS_COLORARG1, arg1);
    rd->SetTextureStageState(stage, D3DTSS_COLORARG2, arg2);
    rd->SetTextureStageState(stage, D3DTSS_COLOROP, op);
}

void AlphaOp(RenderDevice* rd, DWORD stage, DWORD op, DWORD arg1, DWORD arg2) {
    rd->SetTextureStageState(stage, D3DTSS_ALPHAARG1, arg1);
    rd->SetTextureStageState(stage, D3DTSS_ALPHAARG2, arg2);
    rd->SetTextureStageState(stage, D3DTSS_ALPHAOP, op);
}

// The zone of the scene's current terrain tile; (0, 0) without a scene or tile.
void CurrentZone(int* pX, int* pZ) {
    *pX = 0;
    *pZ = 0;
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene == nullptr || scene->m_pCurrentGround == nullptr) return;
    *pX = scene->m_pCurrentGround->m_nZoneX;
    *pZ = scene->m_pCurrentGround->m_nZoneZ;
}

// The four zones whose light-mapped and lit meshes take a fixed tint in the reflection.
bool InTintedZone() {
    int x = 0;
    int z = 0;
    CurrentZone(&x, &z);
    // The four zones form a two by two block, columns 4 and 5 by rows 10 and 11. The (0, 0) that
    // CurrentZone gives without a scene lies outside it, so nothing is tinted then.
    return (x == 4 || x == 5) && (z == 10 || z == 11);
}

// Direct3D 9 lets a device switch between hardware and software vertex processing at run time only
// if it was created with this flag, so the draw loops ask here before they switch.
bool MixedVertexProcessing(const RenderDevice* rd) {
    return (rd->m_dwBehaviourFlags & D3DCREATE_MIXED_VERTEXPROCESSING) != 0;
}

// Reported once per run.
void TraceFailedDraw(DWORD fvf) {
    // The flag is shared by all meshes and both draw loops. The first failure's vertex format is
    // logged, and later ones stay silent even if their format differs, which keeps a draw that
    // fails in every frame from flooding the log.
    static bool reported = false;
    if (reported) return;
    reported = true;
    DebugTrace("Error Render Mesh FVF 0x%X\r\n", static_cast<unsigned>(fvf));
}

}  // namespace

// Gives the vertex size in bytes from the FVF, for meshes with m_bMS3 set; the others carry
// m_dwStride. Position and normal take 12 bytes each, a diffuse colour 4 and a texture coordinate
// pair 8, so position, normal, diffuse and one pair make 36. With a second coordinate set and a
// light map, just the formats with two or three pairs are accepted. Zero means the format is not
// supported, and DrawSubsets then refuses to draw.
UINT JMesh::BoundStride() const {
    if (m_dwNumUV2 != 0 && m_bLightMapFound != 0) {
        switch (m_dwFVF) {
            case D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX3:
                return 40;
            case D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2:
                return 32;
            case D3DFVF_XYZ | D3DFVF_TEX2:
                return 28;
            case D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX2:
                return 40;
            default:
                return 0;
        }
    }
    switch (m_dwFVF) {
        case D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1:
            return 36;
        case D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1:
            return 32;
        case D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1:
            return 24;
        case D3DFVF_XYZ | D3DFVF_TEX1:
            return 20;
        default:
            return 0;
    }
}

// Builds the mesh's placement and returns it already transposed, ready for SetWorldConstants.
// Callers must not transpose it again, and a matrix handed to Draw as pWorld has to be in this
// same form.
D3DXMATRIX JMesh::WorldMatrix(float x, float y, float z, float fYaw, float fPitch, float fRoll) const {
    D3DXMATRIX rotation, scaling, translation, world;
    D3DXMatrixRotationYawPitchRoll(&rotation, fYaw, fPitch, fRoll);
    D3DXMatrixScaling(&scaling, m_fScaleXZ, m_fScaleY, m_fScaleXZ);
    D3DXMatrixTranslation(&translation, x, y, z);
    D3DXMatrixMultiply(&world, &g_pRenderDevice->m_matWorld, &rotation);
    // Scaling comes after rotation, so it stretches along the world's axes and not the mesh's own.
    // A mesh pitched by 90 degrees gets m_fScaleXZ along what was its height. Swapping the two
    // products would change the shape of tilted meshes whose two scales differ.
    D3DXMatrixMultiply(&world, &world, &scaling);
    D3DXMatrixMultiply(&world, &world, &translation);
    D3DXMATRIX transposed;
    D3DXMatrixTranspose(&transposed, &world);
    return transposed;
}

void JMesh::SetWorldConstants(const D3DXMATRIX& transposed) const {
    // Twelve floats, the first three rows. After the transpose the translation sits in the fourth
    // column, so these rows hold the whole placement; the row left out is the constant (0, 0, 0,
    // 1).
    g_pRenderDevice->m_pd3dDevice->SetVertexShaderConstantF(9, &transposed._11, 3);
}

void JMesh::SetViewProjection(int bTopDown) {
    RenderDevice* rd = g_pRenderDevice;
    D3DXMATRIX view_projection;
    if (bTopDown != 0) {
        int column = 0;
        int row = 0;
        WorldSceneBase* scene = CurrentSceneBase();
        if (scene != nullptr && scene->m_bZoneOverride != 0) {
            column = scene->m_nZoneX;
            row = scene->m_nZoneZ;
        } else {
            CurrentZone(&column, &row);
        }
        const float cx = static_cast<float>(column) * 256.0f + 128.5f;
        const float cz = static_cast<float>(row) * 256.0f + 127.5f;
        const D3DXVECTOR3 eye(cx, 1000.0f, cz), at(cx, 0.0f, cz), up(0.0f, 0.0f, 1.0f);
        D3DXMATRIX view, projection;
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixOrthoLH(&projection, 257.0f, 257.0f, 1.0f, 3000.0f);
        D3DXMatrixMultiply(&view_projection, &view, &projection);
    } else {
        D3DXMatrixMultiply(&view_projection, &rd->m_matView, &rd->m_matProj);
    }
    D3DXMATRIX transposed;
    D3DXMatrixTranspose(&transposed, &view_projection);
    rd->m_pd3dDevice->SetVertexShaderConstantF(2, &transposed._11, 4);
}

// Loads the constants that depend on the material, the draw mode and the zone, then the fog and
// eye constants shared by the modes. The two unnamed integers are ignored. Draw does not call this
// for the Blended and BlendedLightMap modes, which therefore run with the constants already on the
// device.
void JMesh::SetMaterial(const D3DMATERIAL9& material, int, int, int bZoneTint) {
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr) return;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    const int mode = m_nDrawMode;
    const D3DCOLORVALUE& emissive = material.Emissive;
    const D3DCOLORVALUE& ambient = material.Ambient;

    // This dim grey is the colour term for meshes with a second coordinate set and for the
    // LitAlpha and BlendedOther modes, though those two modes do not load it.
    D3DCOLORVALUE k{0.03f, 0.03f, 0.03f, 1.0f};
    if ((m_dwNumUV2 == 0 || mode == kDrawModeBlendedLightMap) && mode != kDrawModeLitAlpha &&
        mode != kDrawModeBlendedOther) {
        // Emissive plus a quarter of ambient, capped at 1. Emissive 0.2 with ambient 0.8 gives 0.2
        // + 0.2 = 0.4. Alpha is summed without the quarter.
        k.r = std::min(1.0f, emissive.r + 0.25f * ambient.r);
        k.g = std::min(1.0f, emissive.g + 0.25f * ambient.g);
        k.b = std::min(1.0f, emissive.b + 0.25f * ambient.b);
        k.a = std::min(1.0f, emissive.a + ambient.a);
    }
    const bool tinted = bZoneTint == 1 && InTintedZone();
    switch (mode) {
        case kDrawModeLitAlpha: {
            const D3DCOLORVALUE& model = rd->m_ModelAmbient;
            if (tinted) {
                SetConstant(device, 7, 0.85f, 0.85f, 0.85f, 0);
            } else {
                SetConstant(device, 7, model.r, model.g, model.b, 0);
            }
            const D3DCOLORVALUE& light0 = rd->m_Light[0].Diffuse;
            const D3DCOLORVALUE& light1 = rd->m_Light[1].Diffuse;
            SetConstant(device, 91, 0.6f * light0.r, 0.6f * light0.g, 0.6f * light0.b, 0);
            SetConstant(device, 92, light1.r, light1.g, light1.b, 0);
            SetConstant(device, 94, 0.5f * emissive.r, 0.5f * emissive.g, 0.5f * emissive.b, emissive.a);
            break;
        }
        // The colour comes from k but the alpha is the material's own emissive alpha, without the
        // ambient part that k.a contains.
        case kDrawModePlain:
            SetConstant(device, 7, k.r, k.g, k.b, emissive.a);
            break;
        case kDrawModeAnimated:
            SetColourConstant(device, 8, material.Diffuse);
            break;
        case kDrawModeLightMap:
            // The tint replaces red, green and blue and leaves k.a as computed above.
            if (tinted) k.r = k.g = k.b = 0.8f;
            SetColourConstant(device, 7, k);
            break;
        case kDrawModeLightMapSelected:
            SetColourConstant(device, 7, material.Diffuse);
            break;
        case kDrawModeBlendedOther:
            break;
        default:
            SetColourConstant(device, 8, material.Diffuse);
            SetColourConstant(device, 7, k);
            break;
    }
    if (mode != kDrawModeBlended && mode != kDrawModeLightMapSelected && mode != kDrawModeBlendedLightMap &&
        mode != kDrawModeBlendedOther)
        SetConstant(device, 0, 1.0f, material.Power, 0, 765.01f);
    const float range = rd->m_fFogEnd - rd->m_fFogStart;
    // The reciprocal spares the shader a division: fog from 100 to 300 gives 1 / 200 = 0.005. When
    // start and end are equal, 100 stands in for the division by zero.
    SetConstant(device, 95, rd->m_fFogStart, rd->m_fFogEnd, range != 0 ? 1.0f / range : 100.0f, 0);
    SetConstant(device, 6, rd->m_vEye.x, rd->m_vEye.y, rd->m_vEye.z, 1.0f);
}

// Sets the blend and alpha-test states that the mesh's alpha mode asks for. Draw calls it before
// ApplyStageRecipe, whose settings then win where the two overlap, and leaves it out for the
// WaterLike and Animated modes, which set their own.
void JMesh::ApplyAlphaMode(int nMeshId, float fDiffuseAlpha) {
    // A fractional diffuse alpha, such as 0.5 during a fade, leaves the current blend states
    // alone. The comparison is exact, so 0.999 counts as fractional too.
    if (fDiffuseAlpha != 0.0f && fDiffuseAlpha != 1.0f) return;
    RenderDevice* rd = g_pRenderDevice;
    switch (m_nAlphaMode) {
        case 1:
            rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
            rd->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
            // The weights come from the alpha already in the render target: source x target alpha
            // + target x (1 - target alpha). What was drawn before this mesh therefore decides how
            // much of it shows.
            rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_DESTALPHA);
            rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVDESTALPHA);
            rd->SetRenderState(D3DRS_ALPHAREF, kLightMapAlphaRef);
            break;
        case 2:
            rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
            rd->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
            rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
            // Grass and plants keep the reference their drawing set.
            if (m_nDrawMode == kDrawModeColoured || m_nDrawMode == kDrawModeLightMapSelected) {
                if (!InRange(nMeshId, 7651, 7800)) rd->SetRenderState(D3DRS_ALPHAREF, 0);
            } else {
                rd->SetRenderState(D3DRS_ALPHAREF, kBlendAlphaRef);
            }
            break;
        case 6:
            rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
            rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
            break;
        default:
            break;
    }
}

// Picks one recipe, and the first match wins: light map, WaterLike, blended, Animated, then the
// default. Because the light-map test comes first, a mesh with a second coordinate set takes that
// recipe even in a WaterLike or Blended mode. Stage 0's texture is not bound here; DrawSubsets
// does that per subset.
void JMesh::ApplyStageRecipe(int nMeshId, float fDiffuseAlpha, int nAdditive) {
    RenderDevice* rd = g_pRenderDevice;
    const int mode = m_nDrawMode;
    if (m_dwNumUV2 != 0 && mode != kDrawModeAnimated && mode != kDrawModeBlendedLightMap) {
        // Light-map recipe.
        if (mode == kDrawModeLightMapSelected) {
            ColourOp(rd, 1, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
            rd->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        } else {
            // For most light-mapped formats DrawSubsets puts the light map on stage 0 and the
            // mesh's texture on stage 1. ADDSMOOTH gives a + b - a x b, so light 0.5 and vertex
            // colour 0.2 make 0.6. Stage 1 then doubles the product: texture 0.4 gives 2 x 0.6 x
            // 0.4 = 0.48, and light of 0.5 leaves the texture as it is.
            ColourOp(rd, 0, D3DTOP_ADDSMOOTH, D3DTA_TEXTURE, D3DTA_DIFFUSE);
            if (m_bLightMapFound != 0) {
                ColourOp(rd, 1, D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_CURRENT);
                rd->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
            }
        }
        // This has to follow the block above, since it switches off the stage 1 operation that
        // LightMapSelected has just set when there is no light map to go with it.
        if (m_bLightMapFound == 0) {
            rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
            rd->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        } else {
            rd->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
            rd->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
            // The material's alpha reaches stage 1 through the texture factor. An alpha of 0.5
            // becomes 127.5, cut to 127 or 0x7F, and the factor is 0x7F808080. With stage 1's
            // alpha operation at MODULATE, this fades the whole mesh along with its texture's
            // alpha.
            const DWORD alpha = static_cast<DWORD>(static_cast<int>(fDiffuseAlpha * 255.0f)) & 0xFF;
            rd->SetRenderState(D3DRS_TEXTUREFACTOR, (alpha << 24) | 0x808080);
            rd->SetSamplerState(1, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
            rd->SetSamplerState(1, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
            if (g_bTextureFilter != 0) {
                rd->SetSamplerState(1, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
                rd->SetSamplerState(1, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
                rd->SetSamplerState(1, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
            }
        }
        rd->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
        rd->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
        return;
    }
    if (mode == kDrawModeWaterLike) {
        // Variant 2 is drawn opaque, without blending or alpha test, and takes the same effect
        // texture for every mesh id.
        if (m_nVariant == 2) {
            AlphaOp(rd, 1, D3DTOP_SELECTARG1, D3DTA_CURRENT, D3DTA_TEXTURE);
            rd->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
            rd->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
            rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
            // The result is current colour + current alpha x texture colour, so alpha controls how
            // strongly the second texture is added. Colour 0.3, alpha 0.5 and texture 0.4 give 0.3
            // + 0.2 = 0.5.
            ColourOp(rd, 1, D3DTOP_MODULATEALPHA_ADDCOLOR, D3DTA_CURRENT, D3DTA_TEXTURE);
            rd->SetTexture(1, EffectTexture(kWaterLikeTexture));
            rd->SetRenderState(D3DRS_ALPHAREF, 0);
            rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
            rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
            return;
        }
        rd->SetRenderState(D3DRS_FOGENABLE, 0);
        rd->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
        rd->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_COLOR1);
        rd->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        rd->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        AlphaOp(rd, 0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT);
        rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        rd->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        // Depth is written although the surface is blended, so things behind it that are drawn
        // later stay hidden. They must be drawn first to show through.
        rd->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        rd->SetRenderState(D3DRS_ALPHAREF, kWaterLikeAlphaRef);
        if (m_nVariant == 0) {
            rd->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
            AlphaOp(rd, 1, D3DTOP_SELECTARG1, D3DTA_CURRENT, D3DTA_TEXTURE);
            rd->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
            rd->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
            rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
            ColourOp(rd, 1, D3DTOP_ADD, D3DTA_CURRENT, D3DTA_TEXTURE);
        } else if (m_nVariant == 1) {
            // Replaces the reference set a few lines above, so this line must stay after it.
            rd->SetRenderState(D3DRS_ALPHAREF, 0);
            rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
            ColourOp(rd, 0, D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TEXTURE);
            rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
            rd->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
            AlphaOp(rd, 1, D3DTOP_SELECTARG2, D3DTA_CURRENT, D3DTA_TEXTURE);
            rd->SetTextureStageState(2, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        }
        rd->SetTexture(1, EffectTexture(nMeshId == 7403 ? kWaterLikeTextureOf7403 : kWaterLikeTexture));
        return;
    }
    if (mode == kDrawModeBlended || mode == kDrawModeBlendedLightMap || mode == kDrawModeBlendedOther) {
        rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        if (nAdditive == 1) {
            // With a destination factor of one, the source is added to the picture and can only
            // brighten it. The alpha then comes from the diffuse colour alone, ignoring the
            // texture's alpha.
            rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
            rd->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
            rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
            rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
            rd->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
        } else {
            rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
            AlphaOp(rd, 0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
        }
        // Must come after the additive choice, because it overrides the alpha operation of stage 0
        // and switches stage 1 on again. The destination blend factor chosen above is kept.
        if (mode == kDrawModeBlendedLightMap) {
            rd->SetRenderState(D3DRS_ALPHAREF, 2);
            ColourOp(rd, 0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
            rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
            rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
            rd->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
            // Stage 1 passes the colour on unchanged. It still needs a colour operation, as a
            // stage whose colour operation is DISABLE is skipped together with its alpha, and the
            // alpha product set next would be lost.
            rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
            AlphaOp(rd, 1, D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TEXTURE);
            rd->SetTextureStageState(2, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
            rd->SetRenderState(D3DRS_FOGENABLE, 0);
        }
        return;
    }
    // ApplyAnimatedTextures runs after this recipe and has the last word on the alpha test and on
    // blending.
    if (mode == kDrawModeAnimated) {
        rd->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        rd->SetRenderState(D3DRS_ALPHAREF, kAnimatedAlphaRef);
        return;
    }
    // Default recipe.
    if (m_nAlphaMode == 6) {
        ColourOp(rd, 0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
        rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        rd->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    } else if (m_nAlphaMode != 5) {
        rd->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        ColourOp(rd, 0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    }
    if (mode == kDrawModeLitAlpha) {
        // Doubling makes mid grey neutral: a stage 1 texel of 0.5 keeps the colour, a darker one
        // dims it and a brighter one lifts it. In alpha mode 6 the texture's alpha is left out.
        ColourOp(rd, 1, D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_CURRENT);
        rd->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
        if (m_nAlphaMode != 6) AlphaOp(rd, 1, D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TEXTURE);
        rd->SetTexture(1, EffectTexture(kLitAlphaTexture));
    } else {
        rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    }
}

// Sets the states and extra textures of the Animated mode. These lie next to each other in the
// effect list: with m_nTexture[0] = 50 and frame 3 the glow is 54 and the mask 55, while
// DrawSubsets binds stage 0 itself. False means a texture was missing, and Draw then stops before
// drawing.
bool JMesh::ApplyAnimatedTextures(int nFrame) {
    RenderDevice* rd = g_pRenderDevice;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    AlphaOp(rd, 0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    ColourOp(rd, 0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    rd->SetRenderState(D3DRS_COLORVERTEX, 1);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    // Without depth writes, the mesh does not hide what is drawn behind it later.
    rd->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    rd->SetRenderState(D3DRS_LIGHTING, 0);
    const D3DVECTOR& light = rd->m_Light[0].Direction;
    SetConstant(device, 1, light.x, light.y, light.z, 0);
    SetConstant(device, 92, 0.32f, 0.54f, 1.0f, 0);
    const int first = m_nTexture[0] + nFrame;
    // With the flag set, three stages combine base, glow and mask. Otherwise two stages do without
    // the glow, and the mask moves from stage 2 to stage 1, so it reads coordinate set 1 and not
    // set 2.
    if (rd->m_bPixelShader11 != 0) {
        IDirect3DTexture9* glow = EffectTexture(first + 1);
        IDirect3DTexture9* mask = EffectTexture(first + 2);
        if (glow == nullptr || mask == nullptr) return false;
        rd->SetTexture(1, glow);
        ColourOp(rd, 1, D3DTOP_MODULATEALPHA_ADDCOLOR, D3DTA_CURRENT, D3DTA_TEXTURE);
        rd->SetTexture(2, mask);
        ColourOp(rd, 2, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT);
        AlphaOp(rd, 2, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
        rd->SetTextureStageState(2, D3DTSS_TEXCOORDINDEX, 2);
    } else {
        IDirect3DTexture9* mask = EffectTexture(first + 2);
        if (mask == nullptr) return false;
        rd->SetTexture(1, mask);
        ColourOp(rd, 1, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT);
        rd->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        rd->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        rd->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    }
    return true;
}

// Sets up shader, constants and states in that order and then hands over to DrawSubsets. It
// returns 0 when the device, the mode's shader or an animated texture is missing. A 1 means the
// set-up went through, not that triangles were drawn, since the result of DrawSubsets is not
// passed on.
int JMesh::Draw(int nMeshId, const D3DMATERIAL9& material, int8_t cLevel, float x, float y, float z,
                float fYaw, float fPitch, float fRoll, int nPassThrough, int nFrame, int,
                const D3DXMATRIX* pWorld, int nAdditive, int bKeepShader, int bTopDown, int bZoneTint) {
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr) return 0;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    const int mode = m_nDrawMode;
    if (bKeepShader == 0) {
        // Dropping the old shader first means that a mode without a shader returns with none
        // bound. Draw modes count from 1 and the shader array from 0, so mode 1 uses slot 0, and
        // the range test protects that index.
        device->SetVertexShader(nullptr);
        if (mode < 1 || mode > kEffectShaderCount || rd->m_pEffectShader[mode - 1] == nullptr) return 0;
        device->SetVertexDeclaration(rd->m_pEffectDecl[mode - 1]);
        if (FAILED(device->SetVertexShader(rd->m_pEffectShader[mode - 1]))) return 0;
    }
    if (mode != kDrawModeBlended && mode != kDrawModeBlendedLightMap) SetMaterial(material, 0, 0, bZoneTint);
    const D3DXMATRIX world = pWorld != nullptr ? *pWorld : WorldMatrix(x, y, z, fYaw, fPitch, fRoll);
    // A caller that keeps its own shader must also have loaded the world matrix into c9 to c11;
    // pWorld is not uploaded for it.
    if (bKeepShader == 0) SetWorldConstants(world);
    rd->SetRenderState(D3DRS_CULLMODE, m_bTwoSided != 0 ? D3DCULL_NONE : D3DCULL_CCW);

    const float alpha = material.Diffuse.a;
    // Must run before ApplyStageRecipe. The default recipe, for instance, enables blending
    // whatever was set here, unless the alpha mode is 5 or 6.
    if (mode != kDrawModeWaterLike && mode != kDrawModeAnimated) ApplyAlphaMode(nMeshId, alpha);
    ApplyStageRecipe(nMeshId, alpha, nAdditive);

    if (mode == kDrawModeLitAlpha) {
        const D3DVECTOR& light0 = rd->m_Light[0].Direction;
        const D3DVECTOR& light1 = rd->m_Light[1].Direction;
        SetConstant(device, 1, light0.x, light0.y, light0.z, 0);
        SetConstant(device, 90, light1.x, light1.y, light1.z, 0);
    } else if (mode == kDrawModeWaterLike) {
        const D3DVECTOR& light0 = rd->m_Light[0].Direction;
        SetConstant(device, 1, light0.x, light0.y, light0.z, 0);
        SetConstant(device, 88, 1, 1, 1, 1);
    } else if (mode == kDrawModeAnimated) {
        if (!ApplyAnimatedTextures(nFrame)) return 0;
    }

    const bool blended =
        mode == kDrawModeBlended || mode == kDrawModeBlendedLightMap || mode == kDrawModeBlendedOther;
    // Blended modes and callers with their own world matrix must already have put a
    // view-projection into c2 to c5, as it is left untouched for them.
    if (!blended && pWorld == nullptr) SetViewProjection(bTopDown);
    // Effect meshes in these modes get one blended, unlit stage. This comes after the recipe so
    // that it overrides it; the destination blend factor is still the recipe's.
    if (m_nEffectMesh.load() == 1 &&
        ((mode < kDrawModeLightMapSelected && mode != 11) || mode == kDrawModeBlendedOther)) {
        rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        ColourOp(rd, 0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
        rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        rd->SetRenderState(D3DRS_LIGHTING, 0);
        rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    }

    DrawSubsets(cLevel, nPassThrough, nFrame, 0, nMeshId, bTopDown, 0);

    // Other drawing expects counter-clockwise culling, so the state is put back after a two-sided
    // mesh.
    if (m_bTwoSided != 0) rd->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    if (m_dwNumUV2 != 0) {
        rd->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
        rd->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    }
    return 1;
}

// Binds the buffers of one detail level and draws a subset per texture slot. Kind 0 binds the
// textures too, kind 1 draws with those already bound, and other kinds draw nothing. A missing
// buffer counts as nothing to do and returns 1, while a missing device or a refused draw returns
// 0.
int JMesh::DrawSubsets(int8_t cLevel, int, int nFrame, int nKind, int, int, int nOverride) {
    // Levels count from 1 in the file and from 0 in the buffers: asking for a level at the count
    // reaches past the last one, which has no buffer.
    const int level = std::clamp<int>(std::min<int>(cLevel, m_nLevelCount), 0, kMeshLevels - 1);
    if (m_pVB == nullptr || m_pIB[level] == nullptr) return 1;
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr || g_pTextureManager == nullptr) return 0;
    IDirect3DDevice9* device = rd->m_pd3dDevice;

    // In Direct3D 9 this replaces the current vertex declaration, including the one Draw has set,
    // so the layout in force from here on is the one m_dwFVF describes.
    if (FAILED(device->SetFVF(m_dwFVF))) return 1;
    const UINT stride = m_bMS3 != 0 ? BoundStride() : m_dwStride;
    if (stride == 0 || FAILED(device->SetStreamSource(0, m_pVB, 0, stride))) return m_bMS3 != 0 ? 0 : 1;
    if (FAILED(device->SetIndices(m_pIB[level]))) return 1;

    const bool switched = MixedVertexProcessing(rd);
    if (switched) device->SetSoftwareVertexProcessing(TRUE);
    const bool effect = m_nEffectMesh.load() == 1;
    const bool two_sets = m_dwNumUV2 != 0 && m_bLightMapFound != 0;
    if (nKind == 0 || nKind == 1) {
        // The cap keeps i inside the per-slot arrays, such as m_nTexture, even if the mesh claims
        // more subsets than there are slots.
        const uint32_t count = std::min(m_dwAttCount, kMeshTextureSlots);
        for (uint32_t i = 0; i < count; ++i) {
            const MeshSubset& subset = m_AttribTable[level][i];
            if (nKind == 0) {
                const int t = m_nTexture[i] + nFrame;
                // In this format stage 0 takes the mesh's own effect texture, and stage 1 keeps
                // what was bound before, such as the glow or mask from ApplyAnimatedTextures.
                if (two_sets && m_dwFVF == (D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX2)) {
                    rd->SetTexture(0, EffectTexture(t));
                } else if (two_sets) {
                    const bool blended_light_map = m_nDrawMode == kDrawModeBlendedLightMap;
                    if (effect) {
                        // Effect meshes in the BlendedLightMap mode swap the two: the light map
                        // goes to stage 1 and the mesh's texture to stage 0, matching the recipe,
                        // which takes its colour from stage 0.
                        rd->SetTexture(1, EffectTexture(blended_light_map ? m_nLightMap[0] : t));
                    } else {
                        rd->SetTexture(1, ModelTexture(t));
                    }
                    IDirect3DTexture9* light_map = nullptr;
                    if (m_bMS3 == 0) {
                        // Without m_bMS3 each subset names its light map. An index outside the
                        // table, such as -1, leaves light_map null, so stage 0 gets no texture and
                        // not the previous subset's one. Meshes with m_bMS3 share light map 0.
                        const int32_t which = m_nLightMapOfTexture[i];
                        if (which >= 0 && which < static_cast<int32_t>(kMeshLightMaps))
                            light_map = ModelTexture(m_nLightMap[which]);
                    } else if (effect) {
                        light_map = EffectTexture(blended_light_map ? t : m_nLightMap[0]);
                    } else {
                        light_map = ModelTexture(m_nLightMap[0]);
                    }
                    rd->SetTexture(0, light_map);
                } else if (effect) {
                    rd->SetTexture(0, EffectTexture(t));
                } else {
                    // The override counts only for plain meshes, and 0 means there is none. The
                    // frame is not added to it.
                    rd->SetTexture(0, ModelTexture(nOverride > 0 ? nOverride : t));
                }
            }
            // An empty subset draws nothing; the device would refuse a call without triangles.
            if (subset.dwFaceCount == 0) continue;
            // Subsets count in faces and the device in indices, three per triangle, so a subset
            // starting at face 100 begins at index 300.
            if (FAILED(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, subset.dwVertexStart,
                                                    subset.dwVertexCount, subset.dwFaceStart * 3,
                                                    subset.dwFaceCount))) {
                TraceFailedDraw(m_dwFVF);
                return 0;
            }
        }
    }
    // Recipes may leave this operation disabled or selecting a single argument, so it goes back to
    // MODULATE for whatever is drawn next.
    rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    if (switched) device->SetSoftwareVertexProcessing(FALSE);
    // No shader stays bound, so the next shader-based draw has to set its own again; Draw does so
    // unless told to keep the caller's.
    device->SetVertexShader(nullptr);
    return 1;
}

// Draws level 0 with nTexture on its subsets if the mesh is neither light-mapped nor an effect
// mesh; 0 or less keeps the mesh's own textures. Shader, transforms and states are the caller's
// job.
int JMesh::DrawWithTexture(int nTexture) {
    return DrawSubsets(0, 0, 0, 0, 0, 0, nTexture);
}

// Draws the mesh with its second textures, using the Widened mode's shader whatever the mesh's own
// mode is. Texture 250 at frame 2 becomes 250 + 1000 + 2 = 1252. The world matrix is loaded here
// from the position and angles, as in Draw.
int JMesh::DrawSecondTextureSet(int8_t cLevel, float x, float y, float z, float fYaw, float fPitch,
                                float fRoll, int nIgnored, int nFrame) {
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr) return 0;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    rd->SetTexture(0, ModelTexture(m_nTexture[0] + kSecondSetOffset + nFrame));
    const D3DXMATRIX world = WorldMatrix(x, y, z, fYaw, fPitch, fRoll);
    if (m_bTwoSided != 0) rd->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    if (rd->m_pEffectShader[kDrawModeWidened - 1] == nullptr) return 0;
    device->SetVertexDeclaration(rd->m_pEffectDecl[kDrawModeWidened - 1]);
    if (FAILED(device->SetVertexShader(rd->m_pEffectShader[kDrawModeWidened - 1]))) return 0;
    // Colour and alpha come from the texture alone, without vertex lighting, and stage 1 is off.
    ColourOp(rd, 0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
    AlphaOp(rd, 0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
    rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    rd->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    SetViewProjection(0);
    SetConstant(device, 6, rd->m_vEye.x, rd->m_vEye.y, rd->m_vEye.z, 1.0f);
    rd->SetRenderState(D3DRS_SPECULARENABLE, 1);
    SetWorldConstants(world);
    DrawSecondTextureSubsets(cLevel, nIgnored, nFrame);
    if (m_bTwoSided != 0) rd->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    return 1;
}

int JMesh::DrawSecondTextureSubsets(int8_t cLevel, int, int nFrame) {
    const int level = std::clamp<int>(std::min<int>(cLevel, m_nLevelCount), 0, kMeshLevels - 1);
    if (m_pVB == nullptr || m_pIB[level] == nullptr) return 1;
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr) return 0;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    rd->SetRenderState(D3DRS_ALPHAREF, 0xFF000000);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    device->SetStreamSource(0, m_pVB, 0, m_bMS3 != 0 ? BoundStride() : m_dwStride);
    if (m_pIB[0] == nullptr) return 1;
    device->SetIndices(m_pIB[0]);
    device->SetFVF(m_dwFVF);
    rd->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    const bool switched = MixedVertexProcessing(rd);
    if (switched) device->SetSoftwareVertexProcessing(TRUE);
    const bool effect = m_nEffectMesh.load() == 1;
    const uint32_t count = std::min(m_dwAttCount, kMeshTextureSlots);
    for (uint32_t i = 0; i < count; ++i) {
        const int t = m_nTexture[i] + nFrame + kSecondSetOffset;
        rd->SetTexture(0, effect ? EffectTexture(t) : ModelTexture(t));
        // The face ranges in a subset table refer to one index buffer, so table and buffer must
        // belong to the same level, here 0.
        const MeshSubset& subset = m_AttribTable[0][i];
        if (subset.dwFaceCount == 0) continue;
        if (FAILED(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, subset.dwVertexStart,
                                                subset.dwVertexCount, subset.dwFaceStart * 3,
                                                subset.dwFaceCount))) {
            TraceFailedDraw(m_dwFVF);
            return 0;
        }
    }
    if (switched) device->SetSoftwareVertexProcessing(FALSE);
    device->SetVertexShader(nullptr);
    return 1;
}

// Draws the mesh as part of the interface at pixel (x, y), through the fixed-function transform
// and material and not the shader constants. The position is turned into world units by hand, and
// the method returns 1 on every path.
int JMesh::DrawUIMesh(int x, int y, float fTurn, float fScale, uint32_t dwColor, int nGlow, int nFrame, int) {
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr) return 1;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    const float w = static_cast<float>(rd->m_BackBufferDesc.Width);
    const float h = static_cast<float>(rd->m_BackBufferDesc.Height);
    if (w <= 0 || h <= 0) return 1;
    // The visible width in world units depends on the screen's shape: 1280 x 1024 has the ratio
    // 1.25 and takes 6.26, while 1024 x 768 has 1.33 and takes 6.68.
    const float k = w / h < 1.26f ? 6.26f : 6.68f;
    // Maps pixels to units around the screen's centre. At 1024 x 768, x = 0 gives -3.34, x = 512
    // gives 0 and x = 1024 gives 3.34; y runs from -2.48 at the top to 2.48 at the bottom.
    const float px = static_cast<float>(x) / (w / k) - k / 2;
    const float py = static_cast<float>(y) / (h / 4.96f) - 2.48f;

    const float s = 0.52f * fScale;
    D3DXMATRIX rotation, scaling, translation, world;
    // The arctangents turn the mesh slightly according to its distance from the centre, about
    // 0.067 radians at px = 3.34. The quarter turn in pitch stands it up to face the viewer.
    D3DXMatrixRotationYawPitchRoll(&rotation, std::atan2(px, 50.0f) + fTurn, std::atan2(py, 50.0f) - kPi / 2,
                                   0);
    D3DXMatrixScaling(&scaling, s, s, s);
    // After the quarter turn the mesh's z lies along the screen's vertical and its y along the
    // depth, which is why the two centre offsets change places. Scaling them by s puts the mesh's
    // middle, and not its origin, on the requested point.
    D3DXMatrixTranslation(&translation, -px - s * m_vCenter.x, -py - s * m_vCenter.z, -s * m_vCenter.y);
    D3DXMatrixMultiply(&world, &rd->m_matWorld, &rotation);
    D3DXMatrixMultiply(&world, &world, &scaling);
    D3DXMatrixMultiply(&world, &world, &translation);
    // Not transposed, unlike WorldMatrix's result, because SetTransform takes the row-vector form
    // directly.
    device->SetTransform(D3DTS_WORLD, &world);

    const float r = static_cast<float>((dwColor >> 16) & 0xFF) / 256.0f;
    const float g = static_cast<float>((dwColor >> 8) & 0xFF) / 256.0f;
    const float b = static_cast<float>(dwColor & 0xFF) / 256.0f;
    D3DMATERIAL9 material{};
    material.Diffuse = {r, g, b, b};
    material.Specular = material.Diffuse;
    const float e = 0.3f * r + 0.1f;
    material.Emissive = {e, e, e, 0};
    device->SetMaterial(&material);

    if (nGlow <= 0) {
        DrawSubsets(0, 0, nFrame, 0, -1, 0, 0);
        return 1;
    }
    // kGlowTexture has ten entries, so higher glows are drawn as 9.
    const int glow = std::min(nGlow, 9);
    rd->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    if (rd->m_dwModeSwitch[1] == 0 && rd->m_dwModeSwitch[3] == 0) {
        rd->SetTexture(1, EffectTexture(kGlowTextureBase + kGlowTexture[glow]));
        // Glows 6 and 7 share texture 79 + 7 = 86. From 7 upwards the base colour is doubled,
        // which is what sets the two apart.
        rd->SetTextureStageState(0, D3DTSS_COLOROP, glow >= 7 ? D3DTOP_MODULATE2X : D3DTOP_MODULATE);
        rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADDSMOOTH);
    } else {
        rd->SetTexture(1, EffectTexture(kGlowTextureBase + glow));
        rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    }
    DrawSubsets(0, 1, nFrame, 0, -1, 0, 0);
    // Stage 1 is emptied and switched off again so that the glow does not carry over to what is
    // drawn next.
    rd->SetTexture(1, nullptr);
    rd->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    return 1;
}
