// Drawing a mesh effect: the effect's world matrix, colour, texture scroll and spin handed to the
// mesh's drawing through the render device's effect vertex shaders, in five drawing modes.
//
// Vertex-shader constants written here (four floats each): c0 (1, su, sv, 765.01); c1 (0.1, 0.1,
// 0.1, 0) in mode 2; c2..c5 view x projection, transposed; c6 the eye (mode 2); c9..c11 the world
// matrix's first three transposed rows; c12 the effect colour; c30..c32 the texture matrix's first
// three transposed rows; c80 the scroll; c88 (0.5, 0.5, 0.5, 0.5) and c89 the light point (mode 2).
#include <algorithm>
#include <cmath>

#include "data/object_manager_state.h"
#include "effect/effect_common.h"
#include "effect/effect_manager.h"
#include "effect/jeffect_contain.h"
#include "effect/jeffect_mesh.h"
#include "environment/jcamera.h"
#include "render/render_device.h"
#include "render/texture_manager.h"
#include "world/jmesh.h"
#include "world/mesh_manager.h"

using namespace effect_common;

namespace {

// Draws a mesh effect from the matrix, colour and frame that FrameMove left. Render checks that
// the effect may be shown, fetches the shared mesh and prepares the device states. Blend mode 2
// then goes through UpdateLightPoint and RenderSecondTexture, while modes 0, 1, 3 and 4 load their
// constants here and call the mesh's Draw. The mesh and the device are shared with other drawing,
// so the order in which states are set and reset matters.
constexpr int kSecondTexture = 34;

void SetConstant(IDirect3DDevice9* device, UINT reg, float x, float y, float z, float w) {
    const float value[4] = {x, y, z, w};
    device->SetVertexShaderConstantF(reg, value, 1);
}

void SetViewProjection(RenderDevice* rd) {
    D3DXMATRIX view_projection, transposed;
    // Row vectors need view before projection. The transposition then puts each matrix column in
    // one register, so the shader can form each output coordinate with a dot product.
    D3DXMatrixMultiply(&view_projection, &rd->m_matView, &rd->m_matProj);
    D3DXMatrixTranspose(&transposed, &view_projection);
    rd->m_pd3dDevice->SetVertexShaderConstantF(2, &transposed._11, 4);
}

// Sets the world constants from the transposed world matrix and returns the transposed matrix.
D3DXMATRIX SetWorld(RenderDevice* rd, const D3DXMATRIX& world) {
    // Three registers are enough because the fourth transposed row of a world matrix without
    // projection is (0, 0, 0, 1). Render passes the returned transposed copy on to the mesh's
    // Draw.
    D3DXMATRIX transposed;
    D3DXMatrixTranspose(&transposed, &world);
    rd->m_pd3dDevice->SetVertexShaderConstantF(9, &transposed._11, 3);
    return transposed;
}

void SetTextureMatrix(IDirect3DDevice9* device, const D3DXMATRIX& texture) {
    D3DXMATRIX transposed;
    D3DXMatrixTranspose(&transposed, &texture);
    device->SetVertexShaderConstantF(30, &transposed._11, 3);
}

// Modes count from 1 and the tables from 0. The range test comes first, so the index stays within
// them. False means that no shader was set, and the callers then return without drawing.
bool SetShaderOf(RenderDevice* rd, int mode) {
    if (mode < 1 || mode > kEffectShaderCount || rd->m_pEffectShader[mode - 1] == nullptr) return false;
    rd->m_pd3dDevice->SetVertexDeclaration(rd->m_pEffectDecl[mode - 1]);
    return SUCCEEDED(rd->m_pd3dDevice->SetVertexShader(rd->m_pEffectShader[mode - 1]));
}

// Turns off alpha test and blending and turns depth writing back on, which Render sets from the
// effect's record. Without this, later drawing would inherit the effect's settings.
void ResetBlendStates(RenderDevice* rd) {
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    rd->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
}

// Meshes in these draw modes take the effect colour from c12 and their texture matrix from c30.
// The others get the colour through the material's emissive part.
bool UsesEffectColour(int draw_mode) {
    return draw_mode == kDrawModeBlended || draw_mode == kDrawModeBlendedLightMap ||
           draw_mode == kDrawModeBlendedOther;
}

D3DVECTOR CameraEye(const RenderDevice* rd) {
    const JCamera* camera = g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
    return camera != nullptr ? camera->m_vEye : D3DVECTOR(rd->m_vEye);
}

}  // namespace

// With the effect at the origin, the eye at (0, 0, 10) and a mesh size of 2, the point is (0, 0,
// 2). It must be worked out before RenderSecondTexture, which hands it to the shader.
void JEffectMesh::UpdateLightPoint(const JMesh& mesh) {
    D3DVECTOR position;
    GetPosition(&position);
    const D3DVECTOR eye = CameraEye(g_pRenderDevice);
    D3DXVECTOR3 toward(eye.x - position.x, eye.y - position.y, eye.z - position.z);
    D3DXVec3Normalize(&toward, &toward);
    m_vLightPoint[0] = position.x + toward.x * mesh.m_fSize;
    m_vLightPoint[1] = position.y + toward.y * mesh.m_fSize;
    m_vLightPoint[2] = position.z + toward.z * mesh.m_fSize;
    m_vLightPoint[3] = 0;
}

// Relies on Render having checked the device, the manager and the record, since it uses all three
// without testing them again.
void JEffectMesh::RenderSecondTexture(JMesh& mesh) {
    RenderDevice* rd = g_pRenderDevice;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    const MeshEffectRecord& record = *g_pEffectManager->GetMeshRecord(m_nDefIndex);
    D3DMATERIAL9 material = {};
    material.Diffuse = material.Ambient =
        material.Specular = {m_fColour[0], m_fColour[1], m_fColour[2], m_fColour[3]};
    mesh.SetMaterial(material, 0, 0, 0);
    if (!SetShaderOf(rd, kDrawModeWidened)) return;
    SetConstant(device, 1, 0.1f, 0.1f, 0.1f, 0);
    SetViewProjection(rd);
    SetWorld(rd, m_matWorld);
    // The spin angle is also stored in m_fSpin. Without spin, a translation by zero serves as the
    // identity, so c30 to c32 do not keep another effect's matrix.
    SetTextureMatrix(device, record.sTextureSpin != 0
                                 ? SpinMatrix(m_fSpin = SpinAngle(Now(), m_dwStartTime, record.sTextureSpin))
                                 : TranslationMatrix({0, 0, 0}));
    const D3DVECTOR eye = CameraEye(rd);
    SetConstant(device, 6, eye.x, eye.y, eye.z, 1.0f);
    SetConstant(device, 88, 0.5f, 0.5f, 0.5f, 0.5f);
    SetConstant(device, 89, m_vLightPoint[0], m_vLightPoint[1], m_vLightPoint[2], 0);

    // The source is weighted by its own alpha and what is already on the target by the target's
    // alpha, rather than by the inverse source alpha of usual blending.
    rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_DESTALPHA);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    rd->SetRenderState(D3DRS_COLORVERTEX, 1);
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    rd->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    rd->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    rd->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    rd->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    rd->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    rd->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    rd->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    // Adds the second texture, weighted by the current alpha, to the current colour. Where the
    // first texture's alpha is 0, the second does not show.
    rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATEALPHA_ADDCOLOR);
    rd->SetTexture(
        1, g_pTextureManager != nullptr ? g_pTextureManager->GetEffectTexture(kSecondTexture) : nullptr);
    rd->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
    rd->SetTextureStageState(2, D3DTSS_ALPHAOP, D3DTOP_DISABLE);

    mesh.DrawSubsets(0, 0, 0, 0, 0, 0, 0);
    // Unbinding the shader returns later drawing to the fixed pipeline. The alpha states set above
    // are then switched off again.
    device->SetVertexShader(nullptr);
    rd->SetRenderState(D3DRS_ALPHAREF, 0);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
}

int JEffectMesh::Render() {
    const MeshEffectRecord* found =
        g_pEffectManager != nullptr ? g_pEffectManager->GetMeshRecord(m_nDefIndex) : nullptr;
    if (found == nullptr || !m_bShown || !m_bVisible) return 1;
    const MeshEffectRecord& record = *found;
    const JEffectContain* parent = CompositeParentOf(*this);
    // A child is drawn only while its parent is shown, lets its children live and has started it.
    // FrameMove does not test the parent's shown flag, so a hidden parent's children keep moving
    // unseen.
    if (parent != nullptr && (!parent->m_bChildrenLive || !parent->m_bShown || !m_bStartedByParent)) return 1;
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr || g_pMeshManager == nullptr) return 1;
    JMesh* mesh = g_pMeshManager->GetMesh(m_sMeshId, 1);
    if (mesh == nullptr) return 1;
    IDirect3DDevice9* device = rd->m_pd3dDevice;

    device->SetVertexShader(nullptr);
    // The draw mode for selected light maps is reset before drawing, because the reset at the end
    // of this method skips it.
    if (mesh->m_nDrawMode == kDrawModeLightMapSelected) ResetBlendStates(rd);
    if (mesh->m_nDrawMode == kDrawModeLightMapSelected || mesh->m_nDrawMode == kDrawModeAnimated) {
        // Switches off the stages above the first, so textures and operations left there by
        // earlier drawing do not mix into this mesh.
        for (DWORD stage = 1; stage < 4; ++stage)
            rd->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
        rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    }
    // The mesh is shared: the flip-book frame shows for every user of it until written again.
    if (m_sFrameCount != 0) mesh->m_nTexture[0] = m_sFrame;
    rd->SetRenderState(D3DRS_ZWRITEENABLE, record.byZWrite);
    if (record.byFog == 0) {
        rd->SetRenderState(D3DRS_FOGENABLE, 0);
    } else {
        // For good: every later user of the mesh draws it fogged.
        if (mesh->m_nDrawMode == kDrawModeBlended) mesh->m_nDrawMode = kDrawModeBlendedOther;
        rd->SetRenderState(D3DRS_FOGENABLE, static_cast<DWORD>(rd->m_bFogEnable));
    }
    const int mode = m_nBlendMode;
    if (mode == 2) {
        UpdateLightPoint(*mesh);
        RenderSecondTexture(*mesh);
        return 1;
    }
    // Read only after the fog branch, which may have changed the mesh's draw mode. An earlier copy
    // would pick the wrong shader and declaration.
    const int draw_mode = mesh->m_nDrawMode;
    if (draw_mode < 1 || draw_mode > kEffectShaderCount) return 1;
    device->SetVertexDeclaration(rd->m_pEffectDecl[draw_mode - 1]);
    // The scroll follows the fraction of the frame period: a scroll value of 2 at a fraction of
    // 0.25 shifts the texture by 0.5. Without a frame period the fraction is 0 and the texture
    // stands still.
    const float su = record.cScrollU * m_fValue;
    const float sv = record.cScrollV * m_fValue;
    const D3DCOLORVALUE light = rd->m_Light[0].Diffuse;
    D3DMATERIAL9 material = {};
    material.Diffuse = material.Ambient =
        material.Specular = {m_fColour[0], m_fColour[1], m_fColour[2], m_fColour[3]};
    if (mode == 4) {
        if (!SetShaderOf(rd, draw_mode)) return 1;
        SetViewProjection(rd);
        const D3DXMATRIX world = SetWorld(rd, m_matWorld);
        SetConstant(device, 80, su, sv, 0, 0);
        // The effect colour is lifted by 30 percent of the first light's diffuse colour, so the
        // mesh brightens with the scene light. Unlike in the modes below, the sum is not capped
        // here.
        material.Emissive = {m_fColour[0] + 0.3f * light.r, m_fColour[1] + 0.3f * light.g,
                             m_fColour[2] + 0.3f * light.b, m_fColour[3]};
        mesh->Draw(m_sMeshId, material, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, &world, m_nBlendMode, 0, 0, 0);
        return 1;
    }
    if (mode != 0 && mode != 1 && mode != 3) return 1;
    if (!SetShaderOf(rd, draw_mode)) return 1;
    SetViewProjection(rd);
    const D3DXMATRIX world = SetWorld(rd, m_matWorld);
    if (mesh->m_nAlphaMode != 5) rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    if (mode == 0) {
        rd->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        rd->SetRenderState(D3DRS_LIGHTING, 1);
        // At the first stage the current value is the diffuse colour, so texture alpha is
        // multiplied by vertex or material alpha.
        rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        rd->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    }
    const bool coloured = UsesEffectColour(draw_mode);
    if (coloured) {
        SetConstant(device, 12, m_fColour[0], m_fColour[1], m_fColour[2], m_fColour[3]);
        D3DXMATRIX texture;
        D3DXMatrixIdentity(&texture);
        if (record.sTextureSpin != 0)
            texture = SpinMatrix(m_fSpin = SpinAngle(Now(), m_dwStartTime, record.sTextureSpin));
        SetTextureMatrix(device, texture);
    }
    SetConstant(device, 0, 1.0f, coloured ? su : 0.0f, coloured ? sv : 0.0f, 765.01f);
    if (coloured) {
        // The colour is already in c12, so the material is cleared to keep it from entering a
        // second time.
        material = {};
    } else {
        // Caps each channel at 1: a colour of 0.9 with a light of 0.5 would give 1.05 and becomes
        // 1. Alpha is passed on without any light added.
        material.Emissive = {std::min(1.0f, m_fColour[0] + 0.3f * light.r),
                             std::min(1.0f, m_fColour[1] + 0.3f * light.g),
                             std::min(1.0f, m_fColour[2] + 0.3f * light.b), m_fColour[3]};
    }
    // This scroll runs on the global clock instead of the effect's own time, so effects with the
    // same scroll value move together. At 50000 ms a value of 1 gives -3.5. The remainder restarts
    // the count every 100 seconds and keeps the float small.
    if (draw_mode == kDrawModeLightMapSelected)
        SetConstant(device, 80, 0, -record.cScrollV * static_cast<float>(Now() % 100000u) * 0.00007f, 0, 0);
    mesh->Draw(m_sMeshId, material, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, &world, m_nBlendMode, 1, 0, 0);
    device->SetVertexShader(nullptr);
    // Selected light maps keep their states after drawing; the other draw modes are reset.
    // Animated meshes also get the upper stages switched off and alpha modulation restored, since
    // ResetBlendStates has just set the alpha operation to take its first argument alone.
    if (draw_mode != kDrawModeLightMapSelected) {
        ResetBlendStates(rd);
        if (draw_mode == kDrawModeAnimated) {
            for (DWORD stage = 1; stage < 4; ++stage)
                rd->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
            rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        }
    }
    return 1;
}
