// Drawing a particle emitter: each live particle as a textured quad from the emitter's one scratch
// quad, or as a mesh of the mesh store through the effect vertex shaders. Every state goes through
// the render device's caches.
//
// Vertex-shader constants of mesh particles (four floats each): c0 (1, scroll u, scroll v, 765.01);
// c2..c5 view x projection, transposed; c12 the particle colour (draw modes 6 and 17); c30..c32 the
// texture matrix's first three transposed rows; c80 the scroll (draw modes 4, 15, 16). The shaded
// path (blend mode 2) adds c6 the camera point, c9..c11 the world matrix, c88 (0.5, 0.5, 0.5, 0.5)
// and c89 the light point.
#include <cmath>

#include "data/object_manager_state.h"
#include "effect/effect_common.h"
#include "effect/effect_manager.h"
#include "effect/jeffect_contain.h"
#include "effect/jeffect_particle.h"
#include "environment/jcamera.h"
#include "render/render_device.h"
#include "render/texture_manager.h"
#include "world/jhuman.h"
#include "world/jmesh.h"
#include "world/mesh_manager.h"

using namespace effect_common;

namespace {

// Matches the "not yet moved" value of GetScreenMotionAngle. The "no value" result, -10000, lies
// above it and passes the tests below.
constexpr float kNotYet = -20000.0f;
constexpr float kHalfPi = kPi / 2;
// The second texture of the shaded path.
constexpr int kShadedTexture = 34;

// Point 19 is left out of the middle of the range because the drawing code places it by position,
// like point 15.
bool WeaponPoint(int point) {
    return (point >= 16 && point <= 18) || (point >= 20 && point <= 22);
}

// Point 12 falls in this range although it is placed by position, so callers must test for it
// first.
bool BodyPoint(int point) {
    return point >= 0 && point <= 14;
}

D3DXMATRIX YawPitchRoll(float yaw, float pitch, float roll) {
    D3DXMATRIX m;
    D3DXMatrixRotationYawPitchRoll(&m, yaw, pitch, roll);
    return m;
}

// D3DX uses row vectors, so `a` acts on the mesh first and `b` after it. The order of arguments
// throughout this file depends on that.
D3DXMATRIX Multiply(const D3DXMATRIX& a, const D3DXMATRIX& b) {
    D3DXMATRIX m;
    D3DXMatrixMultiply(&m, &a, &b);
    return m;
}

D3DXMATRIX Identity() {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

// RotY(yaw) x RotX(pitch) x RotZ(roll): the turn of direction mode 1.
D3DXMATRIX TurnYXZ(float yaw, float pitch, float roll) {
    // Yaw acts first and roll last, the reverse of D3DXMatrixRotationYawPitchRoll, which rolls
    // first. The two agree when just one angle is set, so they cannot be swapped for each other in
    // general.
    D3DXMATRIX y, x, z;
    D3DXMatrixRotationY(&y, yaw);
    D3DXMatrixRotationX(&x, pitch);
    D3DXMatrixRotationZ(&z, roll);
    return Multiply(Multiply(y, x), z);
}

void SetConstant(IDirect3DDevice9* device, UINT reg, float x, float y, float z, float w) {
    const float value[4] = {x, y, z, w};
    device->SetVertexShaderConstantF(reg, value, 1);
}

void SetViewProjection(RenderDevice* rd) {
    // Transposed because the shader constants hold the matrix by columns, one per register.
    D3DXMATRIX transposed;
    const D3DXMATRIX view_projection = Multiply(rd->m_matView, rd->m_matProj);
    D3DXMatrixTranspose(&transposed, &view_projection);
    rd->m_pd3dDevice->SetVertexShaderConstantF(2, &transposed._11, 4);
}

// The camera's point: the orbit camera's eye, else the render device's.
D3DVECTOR CameraPoint(const RenderDevice* rd) {
    const JCamera* camera = g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
    return camera != nullptr ? camera->m_vEye : D3DVECTOR(rd->m_vEye);
}

}  // namespace

// Sets the states shared by the whole emitter, draws the particles one by one, then puts the main
// states back. Owner and parent are checked before any state is touched, so those returns leave
// the device as it was.
int JEffectParticle::Render() {
    const ParticleEffectRecord* found = ParticleRecordOf(m_nDefIndex);
    // Nothing to draw counts as success. A last frame time of 0 means that no emission has
    // happened yet.
    if (found == nullptr || m_dwLastFrameTime == 0 || !m_bShown || !m_bVisible) return 1;
    const ParticleEffectRecord& record = *found;
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr) return 1;
    const Owner owner = LookupOwner(m_sOwnerIndex);
    if (owner.bMissing) return 0;
    bool missing = false;
    JEffectContain* parent = Parent(&missing);
    if (missing) return 0;
    int a = -1;
    if (parent != nullptr) {
        if (!parent->m_bChildrenLive || !parent->m_bShown || !m_bStartedByParent) return 1;
        if (const ContainEffectRecord* c = ContainRecordOf(*parent)) a = c->cFollowMode;
    }

    // Blend mode 1 adds to the picture and takes alpha from the vertex colour alone; the other
    // modes blend over it with texture alpha times vertex alpha.
    if (m_nBlendMode == 1) {
        rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        rd->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    } else {
        rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        rd->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    }
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    rd->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    rd->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    rd->SetRenderState(D3DRS_LIGHTING, 0);
    // Switches off the higher stages, so a texture left there by an earlier draw is not layered on
    // the particles.
    for (DWORD stage = 1; stage < 4; ++stage) {
        rd->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
        rd->SetTexture(stage, nullptr);
    }

    const bool quads = record.nMeshOrQuad < 0;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    if (quads) {
        IDirect3DTexture9* texture =
            g_pTextureManager != nullptr ? g_pTextureManager->GetEffectTexture(m_wCurFrame) : nullptr;
        if (texture == nullptr) return 0;
        rd->SetTexture(0, texture);
        device->SetFVF(kParticleVertexFvf);
        rd->SetRenderState(D3DRS_ZWRITEENABLE, 0);
        rd->SetRenderState(D3DRS_FOGENABLE, 0);
        device->SetFVF(kParticleVertexFvf);
        // Quads need the fixed pipeline: DrawQuad passes its world and texture matrices through
        // SetTransform, which a bound vertex shader would not use.
        device->SetVertexShader(nullptr);
    } else {
        rd->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        rd->SetRenderState(D3DRS_FOGENABLE, m_nBlendMode == 1 ? 0 : static_cast<DWORD>(rd->m_bFogEnable));
    }
    // The record's flags have the last word on depth writes and fog, for quads and meshes alike,
    // so these lines must follow the branch above.
    rd->SetRenderState(D3DRS_ZWRITEENABLE, record.cZWrite != 0 ? 1 : 0);
    rd->SetRenderState(D3DRS_FOGENABLE, record.cFog != 0 ? static_cast<DWORD>(rd->m_bFogEnable) : 0);

    float yaw = 0;
    float pitch = 0;
    CameraAngles(&yaw, &pitch);
    const int dm = record.nAttachMode;
    const int count = m_cCount < kMaxParticles ? m_cCount : kMaxParticles;
    for (int p = 0; p < count; ++p) {
        // The curves are stored as A, B, C, but both draw functions take them as B, A, C, hence
        // the indices 1, 0, 2.
        const float* r = m_Particles[p].fRotation;
        if (quads) {
            DrawQuad(parent, p, record.nMeshOrQuad, yaw, -pitch, r[1], r[0], r[2], dm, a);
        } else {
            DrawMesh(parent, owner.pHuman, p, record.nMeshOrQuad, r[1], r[0], r[2], dm, a);
        }
    }

    // Lighting, fog and the higher texture stages are not put back here.
    rd->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    rd->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    return 1;
}

// Builds the world matrix for one of three quad kinds, fills the scratch quad with size, colour
// and stretch, and draws it. The kind is the record's negative mesh number: -1 faces the camera,
// -2 lies flat, -3 stands upright and turns with the camera; lower numbers get no rotation.
int JEffectParticle::DrawQuad(JEffectContain* P, int p, int nQuadKind, float fCameraYaw, float fCameraPitch,
                              float fRotB, float fRotA, float fRotC, int, int) {
    const ParticleEffectRecord* found = ParticleRecordOf(m_nDefIndex);
    if (found == nullptr || (m_fCycle == 0 && !m_bEndless)) return 0;
    const ParticleEffectRecord& record = *found;
    RenderDevice* rd = g_pRenderDevice;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    const ParticleState& particle = m_Particles[p];
    const int ap = m_nAttachPoint;
    const bool world = ap < 0 || m_bWorldEffect || ap == 15 || ap == 19;
    const bool stretch = m_bStretch == 1;

    D3DXMATRIX placed = TranslationMatrix(particle.vPosition);
    D3DXMATRIX R = Identity();
    if (nQuadKind == -1) {
        if (stretch) {
            // Without a movement there is no direction to stretch along, so a free particle is not
            // drawn yet. One on an attachment point is drawn with the angle it has.
            if (world && particle.fScreenAngle <= kNotYet) return 0;
            R = YawPitchRoll(kHalfPi - fCameraYaw, fCameraPitch, particle.fScreenAngle + kPi);
        } else {
            // With a curve angle of 0 this is a half turn: corner 0 at (-w, -h) lands at (w, h),
            // where its texture corner (1, 0) belongs, so the picture stands upright.
            R = YawPitchRoll(kHalfPi - fCameraYaw, fCameraPitch, kPi - fRotA);
        }
    } else if (nQuadKind == -2) {
        // On an attachment point the flat quad also turns with the emitter's yaw. The full order
        // is the curve angles, the tip onto the ground, this yaw, then the move to the particle's
        // position.
        if (!world) {
            D3DXMATRIX turn;
            D3DXMatrixRotationY(&turn, m_fYaw);
            placed = Multiply(turn, placed);
        }
        D3DXMATRIX flat;
        D3DXMatrixRotationX(&flat, kHalfPi);
        placed = Multiply(flat, placed);
        R = YawPitchRoll(fRotC, fRotA, fRotB);
    } else if (nQuadKind == -3) {
        // Pitch stays 0, so the quad keeps upright however steeply the camera looks down.
        R = YawPitchRoll(kHalfPi - fCameraYaw, 0, kPi - fRotA);
    }
    m_matWorld = Multiply(R, placed);
    device->SetTransform(D3DTS_WORLD, &m_matWorld);

    const int scale_mode = P != nullptr ? P->m_nScaleMode : m_nScaleMode;
    float scale = m_fSizeScale;
    // Modes 0, 2 and 3 grow the picture with the owner. The fall in FrameMove uses a different
    // set, 0 and 4.
    if (scale_mode == 0 || scale_mode == 2 || scale_mode == 3) scale *= m_fOwnerScale;
    // Half sizes, as the quad is centred on the particle: a width of 2 at scale 1.5 gives corners
    // at -1.5 and 1.5.
    const float w = particle.fWidth / 2 * scale;
    const float h = particle.fHeight / 2 * scale;
    const float corners[4][2] = {{-w, -h}, {w, -h}, {-w, h}, {w, h}};
    const bool stretch_range = m_cStretchFactor >= 1 && m_cStretchFactor <= 125;
    for (int k = 0; k < 4; ++k) {
        ParticleVertex& v = m_Quad[k];
        v.x = corners[k][0];
        v.y = corners[k][1];
        v.z = 0;
        v.color = particle.dwColour;
        // The far edge moves out by the stretch, and without a parent the near edge does too: a
        // stretch of 0.5 lengthens a free quad by 1.0 and a child's by 0.5.
        if (stretch_range) {
            if (k >= 2) {
                v.y += particle.fStretch;
            } else if (P == nullptr) {
                v.y -= particle.fStretch;
            }
        }
    }

    const bool spin = record.sTextureSpin != 0;
    if (spin) {
        m_fSpin = SpinAngle(Now(), m_dwStartTime, record.sTextureSpin);
        const D3DXMATRIX texture = SpinMatrix(m_fSpin);
        // A turned texture reaches outside 0..1 at the corners. Clamping repeats the border there,
        // where wrapping would show pieces of neighbouring copies.
        rd->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        rd->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        rd->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
        device->SetTransform(D3DTS_TEXTURE0, &texture);
    }
    // The vertices are read during the call, which is why one scratch quad can serve all particles
    // in turn.
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, m_Quad, sizeof(ParticleVertex));
    if (spin) {
        // Clamping and the texture transform are undone at once, so that later draws on this stage
        // do not inherit them.
        rd->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        rd->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
        rd->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
        rd->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    }
    return 1;
}

// Builds the world matrix from scale, turn and either the particle's position or its stored
// matrix, then loads the shader constants and draws. The turn is chosen by direction mode,
// attachment point, weapon pose and parent. Render has already checked the record and device,
// which are used here without a test.
int JEffectParticle::DrawMesh(JEffectContain* P, const JHuman* pOwner, int p, int nMesh, float B, float A,
                              float C, int dm, int a) {
    const ParticleEffectRecord& record = *ParticleRecordOf(m_nDefIndex);
    RenderDevice* rd = g_pRenderDevice;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    JMesh* mesh = g_pMeshManager != nullptr ? g_pMeshManager->GetMesh(nMesh, 1) : nullptr;
    if (mesh == nullptr || (m_fCycle == 0 && !m_bEndless)) return 0;
    // The mesh comes from the store, so its texture is set before each draw and not relied on from
    // an earlier one.
    mesh->m_nTexture[0] = m_wCurFrame;
    ParticleState& particle = m_Particles[p];
    D3DXMATRIX& matrix = m_matParticle[p];

    const int scale_mode = P != nullptr ? P->m_nScaleMode : m_nScaleMode;
    float scale = m_fSizeScale;
    if (scale_mode == 0 || scale_mode == 2 || scale_mode == 3) scale *= m_fOwnerScale;
    D3DXMATRIX M;
    // Width scales both x and z, and height scales y.
    D3DXMatrixScaling(&M, particle.fWidth * scale, particle.fHeight * scale, particle.fWidth * scale);

    const int ap = m_nAttachPoint;
    const int pose = m_sWeaponPose;
    const bool weapon = WeaponPoint(ap);
    const bool body = BodyPoint(ap);
    const D3DXMATRIX fallback = YawPitchRoll(m_fYaw + A, m_fPitch + B, m_fRoll + C);
    // For particles placed by position: scale, turn, then the particle's point written over the
    // translation, so the turn cannot swing the mesh away from it.
    const auto place = [&](const D3DXMATRIX& R) {
        M = Multiply(M, R);
        SetTranslation(&M, particle.vPosition);
    };
    // The turn of a weapon held in pose 2 or 3; false for other poses.
    const auto pose_turn = [&](D3DXMATRIX* pTurn) {
        // Curve B goes with yaw and curve A with pitch here, the other way round from the fallback
        // turn.
        if (pose == 2) {
            *pTurn = YawPitchRoll(m_fYaw + B, m_fPitch + A - kHalfPi, m_fRoll + C + kPi);
        } else if (pose == 3) {
            *pTurn = YawPitchRoll(m_fYaw + B, m_fPitch + A, m_fRoll + C + kHalfPi);
        } else {
            return false;
        }
        return true;
    };
    const auto attach = [&](const D3DXMATRIX& R) {
        if (ap == 12 || ap == 15 || ap == 19) {
            place(R);
        } else if (weapon) {
            // `matrix` refers to m_matParticle[p], so the turn is written into the stored matrix
            // and remains there after this draw.
            matrix = Multiply(R, matrix);
            M = Multiply(M, matrix);
        } else if (body) {
            // The turn acts before the scale here, unlike the weapon case: with unequal width and
            // height, the mesh is stretched along the bone's axes and not along its own.
            M = Multiply(R, Multiply(M, matrix));
        }
        D3DXMATRIX turn;
        // The pose turn goes in front of everything, so it acts on the mesh while it is still in
        // its own space.
        if (pose_turn(&turn)) M = Multiply(turn, M);
    };
    const auto place_or_attach = [&](const D3DXMATRIX& R) {
        if (dm == 1) {
            attach(R);
        } else {
            place(R);
        }
    };

    // Particles without launch motion, and those free in the world, take the first branch;
    // launched particles on an attachment point take the others. The order of tests matters, as
    // several conditions can hold at once and the first one decides.
    const bool world_style = m_cMotionType == 0 || ap < 0 || ap == 15 || ap == 19 || m_bWorldEffect;
    if (world_style) {
        if (P != nullptr && a == 3) {
            place_or_attach(YawPitchRoll(P->m_fYaw + A, P->m_fPitch + B, P->m_fRoll + C));
        } else if (dm == 3) {
            // Direction mode 3 adds just the emitter's yaw to the curves; its pitch and roll are
            // left out.
            place(YawPitchRoll(m_fYaw + A, B, C));
        } else if (ap == 15 || ap == 19 || m_bWorldEffect) {
            if (m_bStretch == 1) {
                if (particle.fScreenAngle <= kNotYet) return 0;
                place_or_attach(YawPitchRoll(0, 0, particle.fScreenAngle + kPi));
            } else {
                place_or_attach(fallback);
            }
        } else if (dm == 2 || (dm == 1 && ap == 12)) {
            // Poses 2 and 3 draw nothing in this case.
            if (pose == 2 || pose == 3) return 0;
            if (dm == 1) {
                place(fallback);
            } else {
                float yaw = m_fYaw;
                // Under a composite in follow mode 0 the yaw fixed at emission stays; otherwise
                // the owner's facing is taken anew at each draw, so the mesh turns with the owner.
                if (a != 0) yaw = OwnerFacing(*this, pOwner, m_fYaw);
                place(YawPitchRoll(yaw + A, m_fPitch + B, m_fRoll + C));
            }
        } else if (pose == 2) {
            place_or_attach(YawPitchRoll(m_fYaw + A, m_fPitch + B - kHalfPi, m_fRoll + C));
        } else if (pose == 3) {
            place_or_attach(YawPitchRoll(m_fYaw + A, m_fPitch + B, m_fRoll + C - kHalfPi));
        } else if (dm == 1) {
            attach(TurnYXZ(m_fYaw + A, m_fPitch + B, m_fRoll + C));
        } else {
            place(fallback);
        }
    } else if (dm == 0) {
        place(fallback);
    } else if (P != nullptr && a == 3) {
        place(YawPitchRoll(P->m_fYaw + A, B, C));
    } else if (dm == 1 && ap != 12) {
        // On these points the stored matrix carries the position too, which is why place() is not
        // used and particle.vPosition does not enter.
        if (weapon || body) M = Multiply(M, matrix);
        D3DXMATRIX turn;
        if (!pose_turn(&turn)) turn = TurnYXZ(m_fYaw + A, m_fPitch + B, m_fRoll + C);
        M = Multiply(turn, M);
    } else if (dm == 2 || dm == 1) {
        if (pose > 0) return 0;
        if (a == 0) {
            place(fallback);
        } else if (pOwner != nullptr) {
            place(m_bStretch == 1 ? YawPitchRoll(0, 0, particle.fScreenAngle + kPi)
                                  : YawPitchRoll(pOwner->Facing() + A, m_fPitch + B, m_fRoll + C));
        } else {
            // Without an owner the mesh follows the map object's angle. If there is none, the
            // identity also drops the curve angles, leaving scale and position.
            const float map_angle = GetMapObjectAngle();
            place(map_angle == kNoMapAngle ? Identity()
                                           : YawPitchRoll(map_angle + A, m_fPitch + B, m_fRoll + C));
        }
    } else if (dm == 3) {
        place(YawPitchRoll(m_fYaw + A, B, C));
    }
    m_matWorld = M;

    SetViewProjection(rd);
    const int kind = mesh->m_nDrawMode;
    const bool coloured = kind == kDrawModeBlended || kind == kDrawModeBlendedLightMap;
    const float* colour = particle.fColour;
    // These two draw modes read the particle colour from the shader constant; the unshaded draw
    // below also passes it in the material.
    if (coloured) SetConstant(device, 12, colour[0], colour[1], colour[2], colour[3]);
    D3DXMATRIX texture = Identity();
    if (record.sTextureSpin != 0) {
        m_fSpin = SpinAngle(Now(), m_dwStartTime, record.sTextureSpin);
        texture = SpinMatrix(m_fSpin);
        // The shaders read the turn's translation from the fourth row.
        texture._41 = texture._31;
        texture._42 = texture._32;
        texture._31 = texture._32 = 0;
    }
    // The time restarts every 100000 ms. At speed 1 the scroll covers exactly 7 repeats by then,
    // so for whole speeds on a wrapped texture the restart does not show.
    const auto t = static_cast<float>(Now() % 100000u);
    const float u = -t * static_cast<float>(record.cScrollU) * 0.00007f;
    const float v = t * static_cast<float>(record.cScrollV) * 0.00007f;
    if (kind == kDrawModeColoured || kind == kDrawModeLightMapSelected || kind == kDrawModeAnimated)
        SetConstant(device, 80, u, v, 0, 0);
    D3DXMATRIX world_t, texture_t;
    D3DXMatrixTranspose(&world_t, &M);
    D3DXMatrixTranspose(&texture_t, &texture);
    // Blend mode 2 leaves here, after the constants for colour and c80 but before c0. The matrices
    // are handed over already transposed.
    if (m_nBlendMode == 2) return DrawMeshShaded(mesh, world_t, texture_t, p);
    if (coloured) {
        SetConstant(device, 0, 1.0f, u, v, 765.01f);
        device->SetVertexShaderConstantF(30, &texture_t._11, 3);
    } else {
        // The other draw modes scroll by the record's own scroll speeds over the cycle.
        SetConstant(device, 0, 1.0f, static_cast<float>(record.cScrollU) * m_fCycle,
                    static_cast<float>(record.cScrollV) * m_fCycle, 765.01f);
    }
    const D3DCOLORVALUE light = rd->m_Light[0].Diffuse;
    D3DMATERIAL9 material = {};
    material.Diffuse = material.Ambient = material.Specular = {colour[0], colour[1], colour[2], colour[3]};
    // Emissive light keeps the particle from going dark: colour 0.5 under a light of 1 gives 0.8.
    // The sum is not limited to 1.
    material.Emissive = {colour[0] + 0.3f * light.r, colour[1] + 0.3f * light.g, colour[2] + 0.3f * light.b,
                         colour[3]};
    mesh->Draw(nMesh, material, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, &world_t, m_nBlendMode, 0, 0, 0);
    return 1;
}

// Draws with its own shader and a second texture instead of the mesh's Draw. It expects both
// matrices transposed, since it loads their first three rows as they stand.
int JEffectParticle::DrawMeshShaded(JMesh* pMesh, const D3DXMATRIX& world, const D3DXMATRIX& texture, int p) {
    RenderDevice* rd = g_pRenderDevice;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    const float* colour = m_Particles[p].fColour;
    D3DVECTOR position;
    GetPosition(&position);
    const D3DVECTOR eye = CameraPoint(rd);
    D3DXVECTOR3 toward(eye.x - position.x, eye.y - position.y, eye.z - position.z);
    D3DXVec3Normalize(&toward, &toward);
    // A point one mesh size from the emitter towards the camera, so the lit side faces the viewer:
    // emitter at the origin, eye at (0, 0, 10) and size 2 give (0, 0, 2). It uses the emitter's
    // position, so all its particles share the point.
    const D3DVECTOR light_point = Add(position, Scale(toward, pMesh->m_fSize));

    D3DMATERIAL9 material = {};
    material.Diffuse = material.Ambient = material.Specular = {colour[0], colour[1], colour[2], colour[3]};
    pMesh->SetMaterial(material, 0, 0, 0);
    const int shaded = kDrawModeWidened - 1;
    // Checked before the declaration and shader are bound, so a shader that is not there gives 0
    // with nothing drawn.
    if (rd->m_pEffectShader[shaded] == nullptr) return 0;
    device->SetVertexDeclaration(rd->m_pEffectDecl[shaded]);
    if (FAILED(device->SetVertexShader(rd->m_pEffectShader[shaded]))) return 0;
    SetViewProjection(rd);
    SetConstant(device, 6, eye.x, eye.y, eye.z, 1.0f);
    // Three registers are enough: the fourth row of a transposed affine matrix is always (0, 0, 0,
    // 1).
    device->SetVertexShaderConstantF(9, &world._11, 3);
    device->SetVertexShaderConstantF(30, &texture._11, 3);
    SetConstant(device, 88, 0.5f, 0.5f, 0.5f, 0.5f);
    SetConstant(device, 89, light_point.x, light_point.y, light_point.z, 0);

    rd->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    rd->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    rd->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
    rd->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    rd->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    rd->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    // Result is the current colour plus the second texture times the current alpha, so the alpha
    // from stage 0 controls how strongly the second texture shows.
    rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATEALPHA_ADDCOLOR);
    rd->SetTexture(
        1, g_pTextureManager != nullptr ? g_pTextureManager->GetEffectTexture(kShadedTexture) : nullptr);
    // Ends the chain of stages after the second texture.
    rd->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
    rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    // Needed for each particle: Render switches blending on once, but this function switches it
    // off at its end, so the second particle would otherwise be drawn opaque.
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);

    pMesh->DrawSubsets(0, 0, 0, 0, 0, 0, 0);
    // Unbinds the shader so that following fixed-pipeline draws, such as the quads of another
    // emitter, are not run through it.
    device->SetVertexShader(nullptr);
    rd->SetRenderState(D3DRS_ALPHAREF, 0);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    return 1;
}
