// Drawing a skinned model: the world transform, the bone composition, the weapons at their bones,
// then every body part of the current level through one of the 32 skinned vertex shaders (chosen
// by the render mode and the part's bone influences) with stage and blend states by its blend kind.
//
// Vertex-shader constants: c0 lighting constants, c1 light vector, c2..c5 view x projection
// (transposed), c6 the eye, c7 and c8 colours, c9 + 3i .. c11 + 3i the bone palette, c88 and c89
// extra light, c90 monster light, c91, c92 and c94 lighting, c93 the view-light factor, c95 fog.
// Pixel-shader c0 and c1: the glow colour and its strength.
#include <algorithm>
#include <cstring>
#include <limits>

#include "base/log.h"
#include "environment/jground.h"
#include "world/jmesh.h"
#include "world/jskin_mesh.h"
#include "world/jskin_mesh_states.h"
#include "world/mesh_manager.h"
#include "world/world_scene_base.h"

using namespace skin_states;

namespace {

// This type is drawn without the half turn in yaw and gets fixed grey lighting values in
// SetPartLighting.
constexpr int kSkinTypeNoYawTurn = 78;
// Parts of this type are always drawn as blend kind 0, whatever kind they carry.
constexpr int kAttachedSkinType = 7;
// Index of the effect texture that DrawOnePart lays over monster parts on stage 1.
constexpr int kMonsterLookTexture = 4;
// The palette starts at c9, three registers a bone; past this many bones it reaches c88.
constexpr uint32_t kPaletteBonesBeforeLights = 26;
// The slot whose level 0 mesh supplies the head boxes.
constexpr int kPranBoxPart = 5;

// Both ends are included. Types 141 to 150 fall in neither this range nor the upper one.
bool MonsterRange(int skin) {
    return skin >= 100 && skin <= 140;
}
// Shares the monster lighting of the lower range, but not its texture look in DrawOnePart.
bool UpperMonsterRange(int skin) {
    return skin >= 151 && skin <= 199;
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

// Called while drawing parts, so it reports just once per run to keep the log from filling.
void TracePaletteOverlap() {
    static bool reported = false;
    if (reported) return;
    reported = true;
    DebugTrace("Skin part over %u bones: palette overlaps c88-c95\n", kPaletteBonesBeforeLights);
}

// The corners of the box around the vertices bound wholly to bone `id` of the part.
void ComputePranBoneBox(PranBoneBox* pOut, const SkinPart& part, uint32_t nVertexCount,
                        const uint8_t* pVertices, const std::vector<SkinBone>& bones, int nBoneId) {
    // Zero corners are the result when there are no vertices or no bone table.
    for (D3DXVECTOR3& corner : pOut->vCorner) corner = D3DXVECTOR3(0, 0, 0);
    if (pVertices == nullptr || part.pBoneIndices == nullptr) return;
    // The seeds are the widest possible inverted range, so the first accepted vertex sets both
    // ends. They remain in the corners if no vertex is accepted.
    const float big = std::numeric_limits<float>::max();
    float lo[3] = {big, big, big};
    float hi[3] = {-big, -big, -big};
    for (uint32_t v = 0; v < nVertexCount; ++v) {
        const uint8_t* vertex = pVertices + static_cast<size_t>(v) * kSkinVertexStride;
        float position[3];
        float weight = 0;
        int32_t slot = 0;
        // A vertex begins with its position, followed by the first weight at byte 12 and the first
        // bone slot at byte 16. ComputePranBoxes checks stride and format before calling, as these
        // offsets fit only that layout.
        std::memcpy(position, vertex, sizeof(position));
        std::memcpy(&weight, vertex + 12, 4);
        std::memcpy(&slot, vertex + 16, 4);
        // Vertices shared with another bone would stretch the box beyond the part that moves
        // rigidly with this one.
        if (weight != 1.0f) continue;
        // A slot outside the part's bones names no bone.
        if (slot < 0 ||
            static_cast<uint32_t>(slot) >= std::min<uint32_t>(part.dwBoneCount, kSkinPartMaxBones))
            continue;
        // The slot is local to the part. It leads through pBoneIndices to a position in the bone
        // list, and the id found there is compared.
        const int32_t bone = part.pBoneIndices[slot];
        if (bone < 0 || static_cast<size_t>(bone) >= bones.size() ||
            bones[static_cast<size_t>(bone)].nId != nBoneId)
            continue;
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], position[a]);
            hi[a] = std::max(hi[a], position[a]);
        }
    }
    // Bits 0, 1 and 2 of the corner number select the low side of x, y and z: corner 5 is low x,
    // high y, low z.
    const D3DXVECTOR3 corners[8] = {{hi[0], hi[1], hi[2]}, {lo[0], hi[1], hi[2]}, {hi[0], lo[1], hi[2]},
                                    {lo[0], lo[1], hi[2]}, {hi[0], hi[1], lo[2]}, {lo[0], hi[1], lo[2]},
                                    {hi[0], lo[1], lo[2]}, {lo[0], lo[1], lo[2]}};
    std::copy(std::begin(corners), std::end(corners), pOut->vCorner);
}

// Reads a 16-bit id at a byte offset of the body-shape record, or gives 0 for types outside the
// table.
int16_t ShapeBone(int skin, int offset) {
    int16_t value = 0;
    if (skin >= 0 && skin < kBodyShapeCount) std::memcpy(&value, g_BodyShapeBones[skin].byData + offset, 2);
    return value;
}

// Head bones A and B of the three companion forms.
void PranHeadBones(int skin, int* pA, int* pB) {
    *pA = skin == 28 ? 10 : 7;
    *pB = skin == 28 ? 9 : 10;
}

}  // namespace

void JSkinMesh::SetPosition(float x, float fHeight, float z) {
    m_vPosition = D3DXVECTOR3(x, fHeight, z);
}

// Stored as pitch in x, yaw in y and roll in z, which differs from the parameter order.
void JSkinMesh::SetAngle(float fYaw, float fPitch, float fRoll) {
    m_vAngles = D3DXVECTOR3(fPitch, fYaw, fRoll);
}

// Stores the same layout as SetAngle but takes pitch first, so the two are not interchangeable at
// a call site.
void JSkinMesh::SetAngleVector(float fPitch, float fYaw, float fRoll) {
    m_vAngles = D3DXVECTOR3(fPitch, fYaw, fRoll);
}

// Puts the world transform into the root bone, composes the skeleton, draws weapons and parts,
// then restores the root. Returns 0 if the model is still loading, has not been animated or has no
// device; a failure inside DrawParts does not change the result.
int JSkinMesh::Render(int nMode, int bNoBlend, int bDraw, const float* /*pUnused*/, int bOpaqueOnly,
                      int nOwnerTag, int bLightMap, int8_t cShadowVariant, float fShadowHeight,
                      int /*nUnused*/) {
    if (m_bLoading.load() != 0 || m_bAnimated == 0 || m_Bones.empty() || g_pMeshManager == nullptr) return 0;
    if (!ValidSkinType()) return 0;
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr) return 0;
    // The root is changed below and must get its animated matrix back. Any new return before the
    // restore would leave the world transform in it, to be applied again by the next draw.
    const D3DXMATRIX saved = m_Bones[0].matLocal;

    D3DXVECTOR3 t = m_vPosition;
    // All types but one are turned by half a circle about the vertical axis.
    const float yaw = m_sSkinType == kSkinTypeNoYawTurn ? m_vAngles.y : m_vAngles.y + kSkinPi;
    D3DXMATRIX rotation;
    D3DXMatrixRotationYawPitchRoll(&rotation, yaw, m_vAngles.x, m_vAngles.z);
    float k = 1.0f;
    // Mode 2 enlarges the model with the field of view and may shift it. At a field of view of
    // 0.75, variant 2 gives k = 0.8 * 4.2 = 3.36 and moves z by 2.36.
    if (nMode == 2) {
        const float f = g_fFieldOfView;
        if (cShadowVariant == 2) {
            k = (f + 0.05f) * 4.2f;
            t += D3DXVECTOR3(-0.15f, -0.25f, k - 1.0f);
        } else if (cShadowVariant == 1) {
            k = (f + 0.05f) * 4.2f;
            t = D3DXVECTOR3(m_matAttach._41, m_matAttach._42, m_matAttach._43);
        } else {
            k = (f + 0.05f) * 3.2f;
            // The shift applies only to narrow views: at 0.2, k = 0.25 * 3.2 = 0.8 and d = 0.12.
            // From about 0.231 upwards k reaches 0.9 and the position stays.
            if (k < 0.9f) {
                const float d = f * 0.6f;
                t += D3DXVECTOR3(d, -d, -d);
            }
        }
    }
    D3DXMATRIX translation;
    D3DXMatrixTranslation(&translation, t.x, t.y, t.z);
    D3DXMATRIX scale;
    D3DXMatrixScaling(&scale, k * m_vScale.x, k * m_vScale.y, k * m_vScale.z);
    D3DXMATRIX world;
    // Scale is left out here because ComposeBonesScaled multiplies it in front of this matrix.
    D3DXMatrixMultiply(&world, &rotation, &translation);

    // Only the x factor decides which path is taken. The scale matrix, k included, has an effect
    // on the scaled path alone.
    const bool scaled = (m_vScale.x > 0 && m_vScale.x != 1.0f) || (nMode == 2 && cShadowVariant == 2);
    // Without scaling, the world transform goes into the root right away, and the composition
    // below runs with an identity world.
    if (!scaled) {
        D3DXMATRIX local;
        D3DXMatrixMultiply(&local, &m_Bones[0].matLocal, &world);
        m_Bones[0].matLocal = local;
    }
    // An attached model takes its place from m_matAttach, replacing what was put in the root
    // above. Mode 2 with variant 1 changes only the height: attached at 10 with a shadow height of
    // 8, it becomes 20 - 8 - 0.2 = 11.8.
    if (m_bAttached != 0) {
        if (nMode == 2 && cShadowVariant == 1) {
            m_Bones[0].matLocal._42 = 2 * m_matAttach._42 - fShadowHeight - 0.2f;
        } else {
            m_Bones[0].matLocal = m_matAttach;
        }
    }
    if (scaled) {
        ComposeBones(world, scale, 1);
    } else {
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        ComposeBones(identity, scale, 0);
    }

    // Stage 1 is sampled without filtering while the model is drawn; linear filtering is set again
    // at the end.
    rd->SetSamplerState(1, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    rd->SetSamplerState(1, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    if (nMode == 2) {
        rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        rd->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }
    // Weapons need the composed matrix of their bone, so this loop must follow ComposeBones. Types
    // at or above the count have no weapon bone set.
    if (m_sSkinType < kWeaponBoneSetCount) {
        const int level = std::clamp<int>(m_cLevel, 0, kSkinLevels - 1);
        for (size_t i = 0; i < m_Bones.size(); ++i)
            WeaponBone(static_cast<int>(i), m_Bones[i].matComposed[level], nMode, bDraw);
    }
    DrawParts(Kind().nPartCount, nMode, bNoBlend, bDraw, bOpaqueOnly, nOwnerTag, bLightMap);
    m_Bones[0].matLocal = saved;
    rd->SetSamplerState(1, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    rd->SetSamplerState(1, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);

    // Runs last because the box matrices depend on the bones composed above; the mode 2 pass does
    // not update them.
    if (IsPranSkinType(m_sSkinType) && g_PranInteraction.bActive != 0 && nMode != 2) ComputePranBoxes();
    return 1;
}

// Works in two halves: the box corners are measured once from the vertex buffer in mesh space,
// while the matrices that place them are refreshed on every call.
void JSkinMesh::ComputePranBoxes() {
    SkinPart* part = m_pParts[kPranBoxPart][0].get();
    if (part == nullptr || part->pMesh == nullptr) return;
    const int look = ShapeBone(m_sSkinType, 12);
    int head_a = 0;
    int head_b = 0;
    PranHeadBones(m_sSkinType, &head_a, &head_b);
    JMesh& mesh = *part->pMesh;
    // The flag is global, so the corners measured from the first suitable model serve all later
    // ones.
    if (!g_bPranBoxesComputed && mesh.m_pVB != nullptr && mesh.m_dwStride == kSkinVertexStride &&
        mesh.m_dwFVF == kSkinVertexFvf) {
        D3DVERTEXBUFFER_DESC desc{};
        void* data = nullptr;
        if (SUCCEEDED(mesh.m_pVB->GetDesc(&desc)) &&
            SUCCEEDED(mesh.m_pVB->Lock(0, 0, &data, D3DLOCK_READONLY)) && data != nullptr) {
            const uint32_t count = desc.Size / kSkinVertexStride;
            // The vertices are copied so that the buffer can be unlocked before the three passes
            // over them.
            std::vector<uint8_t> copy(
                static_cast<const uint8_t*>(data),
                static_cast<const uint8_t*>(data) + static_cast<size_t>(count) * kSkinVertexStride);
            mesh.m_pVB->Unlock();
            ComputePranBoneBox(&g_PranBoneBoxes[kPranLookBox], *part, count, copy.data(), m_Bones, look);
            ComputePranBoneBox(&g_PranBoneBoxes[kPranBoxB], *part, count, copy.data(), m_Bones, head_b);
            ComputePranBoneBox(&g_PranBoneBoxes[kPranBoxA], *part, count, copy.data(), m_Bones, head_a);
            // Set only after a successful lock; a failed one is tried again on a later call.
            g_bPranBoxesComputed = true;
        }
    }
    if (part->pBoneIndices == nullptr || part->pOffsetMatrices == nullptr) return;
    const uint32_t count = std::min<uint32_t>(part->dwBoneCount, kSkinPartMaxBones);
    for (uint32_t i = 0; i < count; ++i) {
        const int id = part->pBoneIndices[i];
        if (part->pPalette[i] == nullptr) continue;
        D3DXMATRIX m;
        // The same product that DrawOnePart loads into the bone palette, so the corners follow the
        // drawn vertices.
        D3DXMatrixMultiply(&m, &part->pOffsetMatrices[i], part->pPalette[i]);
        if (id == look) {
            g_PranBoneBoxes[kPranLookBox].matBone = m;
        } else if (id == head_b) {
            g_PranBoneBoxes[kPranBoxB].matBone = m;
        } else if (id == head_a) {
            g_PranBoneBoxes[kPranBoxA].matBone = m;
        }
    }
}

// Draws the parts without composing bones or drawing weapons. The light-map argument is ignored,
// and nLast is what DrawParts receives in its place.
int JSkinMesh::RenderSimple(int nMode, int bNoBlend, int bDraw, const float* /*pUnused*/, int bOpaqueOnly,
                            int nOwnerTag, int /*bLightMap*/, int8_t /*cShadowVariant*/,
                            float /*fShadowHeight*/, int nLast) {
    if (m_bAnimated == 0 || m_Bones.empty() || !ValidSkinType()) return 0;
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr) return 0;
    const D3DXMATRIX saved = m_Bones[0].matLocal;
    // An attached model uses its attach matrix alone; position, angles and scale have no effect on
    // it.
    if (m_bAttached != 0) {
        m_Bones[0].matLocal = m_matAttach;
    } else {
        D3DXMATRIX translation, rotation, scale, rt, srt, local;
        D3DXMatrixTranslation(&translation, m_vPosition.x, m_vPosition.y, m_vPosition.z);
        D3DXMatrixRotationYawPitchRoll(&rotation, m_vAngles.y + kSkinPi, m_vAngles.x, m_vAngles.z);
        D3DXMatrixScaling(&scale, m_vScale.x, m_vScale.y, m_vScale.z);
        D3DXMatrixMultiply(&rt, &rotation, &translation);
        // Scale, then rotation, then translation, so the model is stretched along its own axes and
        // the position is not scaled.
        D3DXMatrixMultiply(&srt, &scale, &rt);
        D3DXMatrixMultiply(&local, &m_Bones[0].matLocal, &srt);
        m_Bones[0].matLocal = local;
    }
    rd->SetSamplerState(1, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    rd->SetSamplerState(1, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    DrawParts(Kind().nPartCount, nMode, bNoBlend, bDraw, bOpaqueOnly, nOwnerTag, nLast);
    // Undoes the change to the root, so that the transform does not build up over repeated draws.
    m_Bones[0].matLocal = saved;
    rd->SetSamplerState(1, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    rd->SetSamplerState(1, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    return 1;
}

// Draws the visible parts of the current level in slot order. Returns 0 for a negative mode or as
// soon as a part fails, leaving the remaining parts undrawn.
int JSkinMesh::DrawParts(int nPartCount, int nMode, int bNoBlend, int bDraw, int bOpaqueOnly,
                         int /*nOwnerTag*/, int bLightMap) {
    if (nMode <= -1) return 0;
    if (nPartCount <= 0) return 1;
    const int level = std::clamp<int>(m_cLevel, 0, kSkinLevels - 1);
    const int count = std::min(nPartCount, kSkinPartSlots);
    for (int p = 0; p < count; ++p) {
        SkinPart* part = m_pParts[p][level].get();
        if (part == nullptr || part->bInUse == 0 || part->bVisible == 0 || part->pMesh == nullptr) continue;
        // With drawing switched off the loop does nothing, yet the call still reports success.
        if (bDraw == 0) continue;
        // A busy part ends the whole pass, not just its own turn, and this counts as success.
        if (part->bBusy.load() != 0) return 1;
        if (DrawOnePart(p, *part, nMode, bNoBlend, bOpaqueOnly, bLightMap) == 0) return 0;
    }
    return 1;
}

// Chooses a shader, loads its constants and textures, sets the blend states, draws, and then
// undoes part of the state. The steps depend on their order, since later ones overwrite registers
// and states set by earlier ones. Returns 0 when a needed resource is absent or a checked device
// call fails.
int JSkinMesh::DrawOnePart(int nPart, SkinPart& part, int nMode, int bNoBlend, int bOpaqueOnly,
                           int bLightMap) {
    RenderDevice* rd = g_pRenderDevice;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    const int skin = m_sSkinType;
    const int blend = bNoBlend != 0 || skin == kAttachedSkinType ? 0 : part.byBlendKind;
    // One bit per part slot: a mask of 5 marks parts 0 and 2.
    const bool additive = ((m_sAdditiveParts >> nPart) & 1) != 0;
    JMesh& mesh = *part.pMesh;

    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    // Influences select the shader; anything but 1..4 has none.
    if (part.nInfluences < 1 || part.nInfluences > 4) return 0;
    // In mode 4 the blended kinds move to shader group 6, or to group 7 if they have a colour
    // code.
    int shader_mode = nMode;
    if (nMode == 4 && (blend == 1 || blend == 2 || blend == 10)) shader_mode = part.byColourCode > 0 ? 7 : 6;
    // Each mode owns four consecutive shaders, one per influence count: mode 4 with 3 influences
    // gives 3 + 16 - 1 = 18.
    const int shader = part.nInfluences + shader_mode * 4 - 1;
    if (shader < 0 || shader >= kSkinShaderCount || rd->m_pSkinShader[shader] == nullptr) return 0;
    part.byShaderIndex = static_cast<uint8_t>(shader);
    if (FAILED(device->SetVertexDeclaration(rd->m_pSkinDecl[shader])) ||
        FAILED(device->SetVertexShader(rd->m_pSkinShader[shader])))
        return 0;

    uint32_t colour = 0;
    uint32_t period = 0;
    const bool coded = part.byColourCode >= 2;
    if (coded) PartColour(part.byColourCode, &colour, &period);
    // Codes 0 and 1 never glow. All the conditions must hold, since the glow needs its shaders, a
    // colour, a period and a texture.
    const bool glow = coded && GlowShadersReady(rd) && period != 0 && colour != 0 && part.sGlowTexture > 0;
    // Group 6 needs no case here, because its parts have no colour code and so no glow.
    if (glow && (shader_mode == 4 || shader_mode == 7)) {
        const int pixel = shader_mode == 4 ? kGlowPixelShaderA : kGlowPixelShaderB;
        if (FAILED(device->SetPixelShader(rd->m_pPixelShader[pixel]))) return 0;
        SetGlowConstants(device, colour, period, m_nPhaseOffset);
    }

    SetPartLighting(shader, blend);
    const bool mixed = MixedVertexProcessing(rd);
    if (mixed) device->SetSoftwareVertexProcessing(TRUE);
    if (FAILED(device->SetStreamSource(0, mesh.m_pVB, 0, mesh.m_dwStride)) ||
        FAILED(device->SetIndices(mesh.m_pIB[0])))
        return 0;

    // Mode 2 leaves the light vector in c1 unset.
    if (nMode != 2) {
        const bool monster_light = skin >= 100 || (skin == 22 && blend == 10);
        const D3DXVECTOR3 light = monster_light ? MonsterLightVector(rd) : CharacterLightVector(rd);
        SetConstant(device, 1, light.x, light.y, light.z, 0);
    }
    // This also loads view and projection, so it tests nMode: parts moved to groups 6 and 7 still
    // need it. Mode 2 loads its own matrices further down.
    if (nMode == 0 || nMode == 4) SetPartTextures(shader, part.sTexture, bLightMap);

    const uint32_t bones = std::min<uint32_t>(part.dwBoneCount, kSkinPartMaxBones);
    // The 27th bone goes to c87 to c89 and so reaches the light registers. The upload follows
    // SetPartTextures, so the palette values are the ones that remain there.
    if (bones > kPaletteBonesBeforeLights) TracePaletteOverlap();
    // Transposing puts the translation into the fourth column, so three registers hold an affine
    // matrix and its constant last row is dropped. Bone 5 goes to c24 to c26. A slot without a
    // palette matrix uses its offset matrix alone.
    for (uint32_t i = 0; i < bones && part.pOffsetMatrices != nullptr; ++i) {
        D3DXMATRIX m = part.pOffsetMatrices[i];
        if (part.pPalette[i] != nullptr) D3DXMatrixMultiply(&m, &part.pOffsetMatrices[i], part.pPalette[i]);
        D3DXMATRIX transposed;
        D3DXMatrixTranspose(&transposed, &m);
        device->SetVertexShaderConstantF(9 + 3 * i, &transposed._11, 3);
    }

    const float alpha = m_Material.Diffuse.a;
    // An alpha of exactly 0 or 1 does not count as translucent.
    const bool translucent = alpha > 0 && alpha < 1 && bOpaqueOnly == 0;
    // Success also covers parts without a glow; false means that the glow texture is missing, and
    // the part is then not drawn.
    auto glow_on_stage = [&](DWORD stage) -> bool {
        if (!glow) return true;
        IDirect3DTexture9* texture = ModelTexture(part.sGlowTexture);
        if (texture == nullptr) return false;
        rd->SetTexture(stage, texture);
        return true;
    };
    // Lays the effect texture over the part at double brightness and takes its alpha into the
    // result.
    auto monster_look = [&]() {
        ColourOp(rd, 0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
        ColourOp(rd, 1, D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_CURRENT);
        AlphaOp(rd, 1, D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TEXTURE);
        rd->SetTexture(1, EffectTexture(kMonsterLookTexture));
        rd->SetRenderState(D3DRS_SPECULARENABLE, 1);
    };
    // Ordinary source-alpha blending, with the alpha test optional and its threshold taken from
    // the model.
    auto blended = [&](bool test) {
        rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        rd->SetRenderState(D3DRS_ALPHATESTENABLE, test ? 1 : 0);
        rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        rd->SetRenderState(D3DRS_ALPHAREF, m_dwAlphaRef);
    };
    if (nMode != 2) {
        ColourOp(rd, 0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
        AlphaOp(rd, 0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
        rd->SetRenderState(D3DRS_LIGHTING, 0);
        rd->SetRenderState(D3DRS_FOGENABLE, rd->m_bFogEnable != 0 ? 1 : 0);
        switch (blend) {
            case 0: {
                IDirect3DTexture9* shine = EffectTexture(m_sShineTexture);
                if (shine == nullptr) return 0;
                rd->SetTexture(1, shine);
                ColourOp(rd, 1, D3DTOP_MODULATEALPHA_ADDCOLOR, D3DTA_CURRENT, D3DTA_TEXTURE);
                AlphaOp(rd, 1, D3DTOP_SELECTARG1, D3DTA_CURRENT, D3DTA_TEXTURE);
                if (translucent) {
                    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
                    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
                    // The texture factor used here is written after the switch, still ahead of the
                    // draw call.
                    AlphaOp(rd, 1, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR);
                } else {
                    rd->SetRenderState(D3DRS_ALPHAREF, 0);
                    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
                    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
                }
                if (!glow_on_stage(2)) return 0;
                break;
            }
            case 1:
            case 10:
            case 2:
                blended(true);
                // Kind 2 keeps whatever alpha comparison is already set.
                if (blend != 2) rd->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
                if (MonsterRange(skin) || (skin == 22 && (blend == 10 || blend == 2))) {
                    // The monster look occupies stage 1, where the glow texture would otherwise
                    // go.
                    monster_look();
                } else {
                    if (!glow_on_stage(1)) return 0;
                    if (translucent) AlphaOp(rd, 0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR);
                }
                break;
            case 3: {
                IDirect3DTexture9* shine = EffectTexture(m_sShineTexture);
                if (shine == nullptr) return 0;
                rd->SetTexture(1, shine);
                rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
                rd->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
                // A material alpha below 1 blends by source alpha; otherwise the alpha already in
                // the render target decides.
                rd->SetRenderState(D3DRS_SRCBLEND, alpha < 1.0f ? D3DBLEND_SRCALPHA : D3DBLEND_DESTALPHA);
                rd->SetRenderState(D3DRS_DESTBLEND,
                                   alpha < 1.0f ? D3DBLEND_INVSRCALPHA : D3DBLEND_INVDESTALPHA);
                ColourOp(rd, 1, D3DTOP_MODULATEALPHA_ADDCOLOR, D3DTA_CURRENT, D3DTA_TEXTURE);
                AlphaOp(rd, 1, D3DTOP_SELECTARG1, D3DTA_CURRENT, D3DTA_TEXTURE);
                rd->SetRenderState(D3DRS_ALPHAREF, 3);
                if (!glow_on_stage(2)) return 0;
                if (translucent) AlphaOp(rd, 1, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR);
                break;
            }
            default:
                break;
        }
    } else {
        blended(true);
        SetViewProjection(device, rd->m_matView, rd->m_matProj);
        SetConstant(device, 88, 1, 1, 1, 1);
        rd->SetTexture(1, nullptr);
    }
    // Needed only by the low shaders, which SetPartLighting also gives the monster constants.
    if ((MonsterRange(skin) || UpperMonsterRange(skin)) && shader <= 4) {
        const D3DXVECTOR3 light = MonsterLightVector(rd);
        SetConstant(device, 90, light.x, light.y, light.z, 0);
    }
    if (nMode != 2 && translucent && !MonsterRange(skin) && !UpperMonsterRange(skin))
        rd->SetRenderState(D3DRS_TEXTUREFACTOR, MaterialFactor(m_Material));
    // Must follow the switch, because it replaces the destination blend and the stage 0 alpha
    // chosen there.
    if (additive) {
        rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        AlphaOp(rd, 0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    }

    rd->SetRenderState(D3DRS_CULLMODE, part.bCullBack != 0 ? D3DCULL_CCW : D3DCULL_NONE);
    // The index buffer holds three indices a triangle, so a range starting at face 100 begins at
    // index 300. The triangle count comes from the part, not from the range.
    const MeshSubset& range = mesh.m_AttribTable[0][0];
    const HRESULT drawn =
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, range.dwVertexStart, mesh.m_dwVertexCount,
                                     range.dwFaceStart * 3, part.dwTriangleCount);
    if (bLightMap != 0) {
        rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    }
    // Clockwise-front culling is what other drawing here expects, so a two-sided part switches it
    // on again.
    if (part.bCullBack == 0) rd->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    if (mixed) device->SetSoftwareVertexProcessing(FALSE);
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    rd->SetRenderState(D3DRS_FOGENABLE, 0);
    if (additive) {
        rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    }
    // The result is returned only now, so the states above are reset even if the draw call failed.
    return FAILED(drawn) ? 0 : 1;
}

// Loads the lighting constants in two steps: a base set for monster or ordinary lighting, then
// overrides for the higher shaders. It can also change m_Material, and those changes outlast the
// call.
void JSkinMesh::SetPartLighting(int nShaderIndex, int nBlendKind) {
    if (!ValidSkinType()) return;
    RenderDevice* rd = g_pRenderDevice;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    const int skin = m_sSkinType;
    const bool low_shader = nShaderIndex >= 0 && nShaderIndex <= 4;
    // Type 22 with kind 10 takes this branch with any shader, the monster ranges only with shaders
    // 0 to 4.
    if ((skin == 22 && nBlendKind == 10) || ((MonsterRange(skin) || UpperMonsterRange(skin)) && low_shader)) {
        SetConstant(device, 0, 1.0f, m_Material.Power, 0, 765.01f);
        const D3DCOLORVALUE& c = rd->m_LightColor[0];
        SetConstant(device, 7, c.r, c.g, c.b, c.a);
        const D3DXVECTOR3 first = CharacterLightVector(rd);
        const D3DXVECTOR3 second = MonsterLightVector(rd);
        SetConstant(device, 91, first.x, first.y, first.z, 0);
        SetConstant(device, 92, second.x, second.y, second.z, 0);
        const D3DCOLORVALUE& e = m_Material.Emissive;
        SetConstant(device, 94, e.r * 0.2f, e.g * 0.2f, e.b * 0.2f, e.a);
    } else {
        SetConstant(device, 0, 1.0f, 5.4f, 0, 765.01f);
        const float a = m_Material.Specular.a;
        if (skin == kSkinTypeNoYawTurn) {
            SetConstant(device, 91, 1, 1, 1, 1);
            SetConstant(device, 92, 0.1f, 0.1f, 0.1f, m_Material.Ambient.a);
        } else {
            SetConstant(device, 91, a, a, a, a);
            SetColourConstant(device, 92, m_Material.Ambient);
        }
        SetViewDirection(device, 94);
    }
    // Runs after either branch above and so replaces the c7 that the monster branch may have set.
    if (nShaderIndex > 5 && nShaderIndex != 9 && nShaderIndex != 10) {
        if (skin == kSkinTypeNoYawTurn) {
            SetConstant(device, 7, 0.7f, 0.7f, 0.7f, 1.0f);
            // Diffuse alpha is left alone, so the translucency test in DrawOnePart is unaffected.
            m_Material.Diffuse.r = m_Material.Diffuse.g = m_Material.Diffuse.b = 0.5f;
        } else {
            const D3DCOLORVALUE& e = m_Material.Emissive;
            SetConstant(device, 7, 0.15f + e.r, 0.15f + e.g, 0.15f + e.b, 1.0f);
        }
        SetColourConstant(device, 8, m_Material.Diffuse);
        // The listed shaders keep the c91 set above. In mode 4, a part with 2 influences uses
        // shader 17 and keeps it, while one with 4 uses shader 19 and does not.
        if (nShaderIndex != 16 && nShaderIndex != 17 && nShaderIndex != 18 && nShaderIndex != 25 &&
            nShaderIndex != 26) {
            // This stays in the material, so parts lit later through the ordinary branch read a
            // specular alpha of 0 as well.
            m_Material.Specular.a = 0;
            SetColourConstant(device, 91, m_Material.Specular);
        }
    }
    if (nShaderIndex != 9 && nShaderIndex != 10) SetFogConstant(rd, device);
}

// Binds the part's texture and loads the camera constants. DrawOnePart calls it before setting the
// blend states, because it clears stages 1 and 2, which those states fill again.
void JSkinMesh::SetPartTextures(int nShaderIndex, int nTexture, int bLightMap) {
    RenderDevice* rd = g_pRenderDevice;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    rd->SetRenderState(D3DRS_FOGENABLE, rd->m_bFogEnable != 0 ? 1 : 0);
    rd->SetTexture(0, ModelTexture(nTexture));
    rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    rd->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
    rd->SetTexture(1, nullptr);
    rd->SetTexture(2, nullptr);
    if (bLightMap != 0) {
        int zx = 0;
        int zz = 0;
        CurrentZone(&zx, &zz);
        // The light map is drawn from straight above the terrain zone, each zone being 256 units
        // wide: zone 3 gives a centre of 896.5 in x and 895.5 in z.
        const float cx = static_cast<float>(zx) * 256.0f + 128.5f;
        const float cz = static_cast<float>(zz) * 256.0f + 127.5f;
        // The view direction runs along Y, so Z has to serve as the up vector; a Y up vector would
        // be parallel to it.
        const D3DXVECTOR3 eye(cx, 1000.0f, cz), at(cx, 0.0f, cz), up(0.0f, 0.0f, 1.0f);
        D3DXMATRIX view, projection;
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixOrthoLH(&projection, 256.5f, 256.5f, 1.0f, 3000.0f);
        SetViewProjection(device, view, projection);
    } else {
        SetViewProjection(device, rd->m_matView, rd->m_matProj);
    }
    JCamera* camera = Camera();
    // Without a camera, the eye position kept by the render device is used.
    const D3DVECTOR eye =
        camera != nullptr ? camera->m_vEye : D3DVECTOR{rd->m_vEye.x, rd->m_vEye.y, rd->m_vEye.z};
    SetConstant(device, 6, eye.x, eye.y, eye.z, 1.0f);
    // Types above 99, and any model without a camera, get no view light.
    const float view_light = camera != nullptr && m_sSkinType <= 99 ? camera->m_fViewLight * 1.5f : 0;
    SetConstant(device, 93, view_light, 0, 0, 0);
    // Only the shaders from 5 upwards get the extra light position and its strength.
    if (nShaderIndex > 4) {
        SetConstant(device, 89, m_vLightPosition.x, m_vLightPosition.y, m_vLightPosition.z,
                    m_vLightPosition.w);
        SetConstant(device, 88, 0.5f, 0.5f, 0.5f, 0.5f);
    }
}
