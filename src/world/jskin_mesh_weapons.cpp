// The weapons a player-like model holds at its weapon bones, the matrices it exports for riders and
// attached models, and the three swing trails' configuration.
#include <algorithm>
#include <cmath>

#include "base/timer_manager.h"
#include "data/object_manager_state.h"
#include "environment/jcamera.h"
#include "render/render_device.h"
#include "render/texture_manager.h"
#include "world/jeffect_swing.h"
#include "world/jmesh.h"
#include "world/jskin_mesh.h"
#include "world/jskin_mesh_states.h"
#include "world/mesh_manager.h"

namespace {

// Places and draws the weapons of a skinned model and sets up its swing trails. CreateSwingTrails
// builds a lookup key from the skin type and weapon meshes and copies the record found into the
// trails, and UpdateSwingTrails loads their time windows for the current motion. WeaponBone takes
// one bone and its matrix, stores the attach matrix and passes weapon bones on to DrawAttachment,
// through DrawWeaponEntry for ordinary skin types. The trails must exist before drawing, because
// both the choice of weapon entry and the saving of weapon matrices test them.
constexpr int kAttachBoneOf90 = 49;
constexpr int kExtraEntryOf90 = 8;
// The skin type sits above the weapon part of the key. Skin type 2 with mesh[10] = 31 and mesh[9]
// = 45 gives 200000000 + 310000 + 45 = 200310045.
constexpr int64_t kSwingKeyPerSkin = 100000000;

// Bone 0 is rejected along with values above 159, so a zero byte in a record leaves that trail
// unconfigured.
bool TrailBone(uint8_t bone) {
    return bone >= 1 && bone <= 159;
}

}  // namespace

// ---- Trails ---------------------------------------------------------------------------------------

void JSkinMesh::CreateSwingTrails(int8_t cWeapon10, int8_t cWeapon9, int nFallbackKey) {
    if (g_pMeshManager == nullptr || g_pObjectManager == nullptr) return;
    const uint16_t* mesh = m_Appearance.wMesh;
    uint64_t key = static_cast<uint64_t>(static_cast<int64_t>(m_sSkinType) * kSwingKeyPerSkin);
    // The kind selects which trails are configured at the end. The weapons held yield only 0, 1 or
    // 3, or -1 for none; the values 2, 4, 5 and 6 tested below can only come from FindSwingEffect,
    // which receives the address of kind.
    int kind = -1;
    if (cWeapon9 > 0) {
        if (cWeapon10 > 0) {
            key += static_cast<uint64_t>(mesh[10]) * 10000 + mesh[9];
            kind = 1;
        } else {
            key += mesh[9];
            kind = 0;
        }
    } else if (cWeapon10 > 0) {
        key += static_cast<uint64_t>(mesh[10]) * 10000;
        kind = 3;
    } else if (nFallbackKey > 0) {
        // The fallback key counts only when neither weapon argument is positive, and it leaves the
        // kind at -1.
        key += static_cast<uint64_t>(nFallbackKey);
    }
    const SwingEffectRecord* record = g_pMeshManager->FindSwingEffect(key, m_sSkinType, &kind);
    if (record == nullptr) record = g_pMeshManager->FindSwingRecord(key);

    // This runs before the record is tested, so the three trail objects exist even when no record
    // is found. The lambda below relies on that when it dereferences them.
    for (JEffectSwing*& trail : m_pTrails) {
        if (trail != nullptr) {
            trail->Reset();
        } else {
            trail = new JEffectSwing;
            trail->Init();
        }
    }
    if (record == nullptr) return;
    // A trail that is not wanted, or whose bone is out of range, stays as Reset or Init left it.
    auto configure = [&](int t, bool wanted) {
        const uint8_t bone = record->byBone[t];
        if (!wanted || !TrailBone(bone)) return;
        JEffectSwing& trail = *m_pTrails[t];
        trail.m_cBone = static_cast<int8_t>(bone);
        // The record holds two points per trail, so trail 1 reads points 2 and 3 and trail 2 reads
        // points 4 and 5.
        const float* a = record->fPoint[t * 2];
        const float* b = record->fPoint[t * 2 + 1];
        trail.m_vPointA = D3DXVECTOR3(a[0], a[1], a[2]);
        trail.m_vPointB = D3DXVECTOR3(b[0], b[1], b[2]);
        if (t == 2) {
            trail.m_nMode = 4;
            trail.m_cWindowSource = record->cWindowSource;
        }
    };
    // For kind 1 the first two calls pass and the third does not, so trails 0 and 1 are set; kind
    // 6 sets all three.
    configure(0, kind == 0 || kind == 1 || kind == 2 || kind == 6);
    configure(1, kind == 1 || kind == 3 || kind == 4 || kind == 6);
    configure(2, kind == 2 || kind == 4 || kind == 5 || kind == 6);
}

void JSkinMesh::UpdateSwingTrails() {
    // The motion indexes the animation block table, so it is checked before the table is read.
    if (!ValidSkinType() || m_nMotion < 0 || m_nMotion >= kMaxAnimations) return;
    const uint8_t* w = Kind().byAniBlock[m_nMotion];
    auto take = [&](JEffectSwing& trail, int source) {
        for (int j = 0; j < 4; ++j) {
            // The table row holds four groups of four bytes, each with two starts followed by two
            // ends, one per source. For group 2 and source 1 the start is w[9] and the end is
            // w[11].
            trail.m_byWindowStart[j] = w[4 * j + source];
            trail.m_byWindowEnd[j] = w[4 * j + source + 2];
        }
    };
    for (int t = 0; t < 2; ++t) {
        if (m_pTrails[t] != nullptr) take(*m_pTrails[t], t);
    }
    JEffectSwing* third = m_pTrails[2];
    // The third trail takes part only once it has a positive bone.
    if (third == nullptr || third->m_cBone <= 0) return;
    // The third trail has no bytes of its own in the table: it borrows the windows of source 0 or
    // 1. A negative source clears them, and a value above 1 leaves them unchanged.
    if (third->m_cWindowSource == 0 || third->m_cWindowSource == 1) {
        take(*third, third->m_cWindowSource);
    } else if (third->m_cWindowSource < 0) {
        std::fill(std::begin(third->m_byWindowStart), std::end(third->m_byWindowStart), 0);
        std::fill(std::begin(third->m_byWindowEnd), std::end(third->m_byWindowEnd), 0);
    }
}

// ---- The weapon walk ------------------------------------------------------------------------------

void JSkinMesh::WeaponBone(int nBone, const D3DXMATRIX& composed, int nMode, int bDraw) {
    // Skin type 90 is handled here completely and returns, so the general bone logic below never
    // sees it.
    if (m_sSkinType == 90) {
        if (nBone == kAttachBoneOf90) m_matAttachPoint = composed;
        if (nBone == g_WeaponBoneSets[90].sBone[1]) {
            // The third form holds its extra piece turned a half turn about x and a quarter about z.
            D3DXMATRIX fix;
            D3DXMatrixRotationYawPitchRoll(&fix, 0, kSkinPi, -kSkinPi / 2);
            D3DXMATRIX turned;
            // The fixed turn is the left factor, so with row vectors it acts on the mesh first,
            // about the piece's own origin, and the bone matrix then places the result.
            D3DXMatrixMultiply(&turned, &fix, &composed);
            // The flag is raised before any attempt to draw, and DrawAttachment lowers it only on
            // success. It therefore stays 1 when drawing is switched off, the mesh is missing or
            // the draw fails.
            m_bAttachmentPending = 1;
            if (m_bDrawWeapons != 0 && bDraw != 0 && nMode >= 0) {
                JMesh* mesh = g_pMeshManager->GetMesh(m_Appearance.wMesh[kExtraEntryOf90], 0);
                if (mesh != nullptr) {
                    const int e = m_Appearance.byColourCode[kExtraEntryOf90];
                    uint32_t colour = 0;
                    uint32_t period = 0;
                    PartColour(e, &colour, &period);
                    D3DXMATRIX identity;
                    D3DXMatrixIdentity(&identity);
                    DrawAttachment(mesh, kExtraEntryOf90, identity, turned, nMode, nBone, e, period, colour,
                                   0);
                }
            }
        }
        return;
    }
    // The skin type must be inside the table before it is used as an index.
    if (m_sSkinType < 0 || m_sSkinType >= kWeaponBoneSetCount || IsPranSkinType(m_sSkinType)) return;
    const WeaponBoneSet& set = g_WeaponBoneSets[m_sSkinType];
    if (nBone == set.sBone[0] || nBone == set.sBone[1] || nBone == set.sBone[2]) {
        m_bAttachmentPending = 1;
        if (m_bDrawWeapons != 0) {
            int entry = kFirstWeaponEntry;
            int trail = 0;
            // The slots are tested in order, so if two share a bone the earlier one with a trail
            // wins. The first two also need their trail object, while the third does not.
            if (nBone == set.sBone[0] && m_pTrails[0] != nullptr) {
                entry = kFirstWeaponEntry;
            } else if (nBone == set.sBone[1] && m_pTrails[1] != nullptr) {
                entry = kFirstWeaponEntry + 1;
                trail = 1;
            } else if (nBone == set.sBone[2]) {
                entry = kFirstWeaponEntry + 2;
                trail = 2;
            }
            if (bDraw != 0 && nMode >= 0) DrawWeaponEntry(entry, trail, composed, nMode, nBone);
        }
    }
    // This stands outside the weapon test, so the attach matrix is stored even when weapons are
    // hidden, and one bone may serve both purposes. A slot value of 0 means there is no attach
    // bone.
    if (nBone == set.sBone[3] && set.sBone[3] > 0) m_matAttachPoint = composed;
}

void JSkinMesh::DrawWeaponEntry(int nEntry, int nTrail, const D3DXMATRIX& bone, int nMode, int nBone) {
    JMesh* mesh = g_pMeshManager->GetMesh(m_Appearance.wMesh[nEntry], 0);
    // Returning here leaves the pending flag set by WeaponBone at 1.
    if (mesh == nullptr) return;
    const int e = m_Appearance.byColourCode[nEntry];
    uint32_t colour = 0;
    uint32_t period = 0;
    PartColour(e, &colour, &period);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // The entry picks the mesh and colour code, while the trail number picks the weapon texture.
    DrawAttachment(mesh, nEntry, identity, bone, nMode, nBone, e, period, colour, m_sWeaponTexture[nTrail]);
}

// Returns 1 after a draw and 0 when something it needs is missing. Mode 2 takes a short path
// through the static shadow shader; the other modes choose shaders from the mesh's alpha mode and
// the glow, load constants, set blending and then draw.
int JSkinMesh::DrawAttachment(JMesh* pMesh, int nEntry, const D3DXMATRIX& /*identity*/,
                              const D3DXMATRIX& bone, int nMode, int nBone, int nColourCode,
                              uint32_t dwPeriod, uint32_t dwColour, int nTexture) {
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr || pMesh == nullptr) return 0;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    // Alpha testing and blending start switched off, because the cases below only switch on what
    // they need.
    rd->SetRenderState(D3DRS_ALPHAREF, 0);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    const bool mixed = skin_states::MixedVertexProcessing(rd);
    D3DXMATRIX transposed;
    D3DXMatrixTranspose(&transposed, &bone);

    if (nMode == 2) {
        if (mixed) device->SetSoftwareVertexProcessing(TRUE);
        rd->SetRenderState(D3DRS_FOGENABLE, 0);
        if (rd->m_pStaticShadowShader == nullptr ||
            FAILED(device->SetVertexDeclaration(rd->m_pStaticShadowDecl)) ||
            FAILED(device->SetVertexShader(rd->m_pStaticShadowShader)))
            return 0;
        skin_states::SetViewProjection(device, rd->m_matView, rd->m_matProj);
        // Three registers are enough: after the transpose the fourth row of an affine matrix is
        // always 0, 0, 0, 1.
        device->SetVertexShaderConstantF(9, &transposed._11, 3);
        skin_states::SetConstant(device, 88, 1, 1, 1, 1);
        rd->SetTexture(1, nullptr);
        pMesh->DrawSubsets(0, 0, 0, 0, 0, 0, 0);
        device->SetVertexShader(nullptr);
        if (mixed) device->SetSoftwareVertexProcessing(FALSE);
        m_bAttachmentPending = 0;
        // The shadow path ends before the weapon matrices are stored, so it does not move the
        // trails' source matrices.
        return 1;
    }

    IDirect3DTexture9* shine = skin_states::EffectTexture(m_sShineTexture);
    // The shine texture is required up front for every kind, even for kinds 1 and 2, which do not
    // bind it.
    if (shine == nullptr) return 0;
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    if (mixed) device->SetSoftwareVertexProcessing(TRUE);
    // A negative alpha mode is treated as kind 0, the opaque case.
    const int kind = std::max(pMesh->m_nAlphaMode, 0);
    // Glow needs a colour code, loaded shaders, a non-zero period and colour, and at least one
    // glow texture. The period test also protects the modulo in SetGlowConstants.
    const bool glow =
        nColourCode != 0 && skin_states::WeaponGlowShadersReady(rd) && dwPeriod != 0 && dwColour != 0 &&
        (m_sWeaponGlowTexture[0] > 0 || m_sWeaponGlowTexture[1] > 0 || m_sWeaponGlowTexture[2] > 0);
    // Shine-lit meshes (kinds 0 and 3) take variants 0 and 1 with the first glow, blended ones 3 and
    // 2 with the second.
    const bool blended = kind != 0 && kind != 3;
    // For example, kind 2 with glow takes variant 2 and pixel shader 1, while kind 3 without glow
    // takes variant 0 and no pixel shader.
    const int variant = glow ? (blended ? 2 : 1) : (blended ? 3 : 0);
    if (rd->m_pStaticShader[variant] == nullptr ||
        FAILED(device->SetVertexDeclaration(rd->m_pStaticDecl[variant])) ||
        FAILED(device->SetVertexShader(rd->m_pStaticShader[variant])))
        return 0;
    if (glow) {
        if (FAILED(device->SetPixelShader(rd->m_pWeaponGlowShader[blended ? 1 : 0]))) return 0;
        skin_states::SetGlowConstants(device, dwColour, dwPeriod, m_nPhaseOffset);
    }

    skin_states::SetConstant(device, 0, 1.0f, 5.4f, 0, 765.01f);
    const D3DXVECTOR3 light = skin_states::MonsterLightVector(rd);
    skin_states::SetConstant(device, 1, light.x, light.y, light.z, 0);
    const float spec_a = m_Material.Specular.a;
    skin_states::SetConstant(device, 91, spec_a, spec_a, spec_a, spec_a);
    skin_states::SetColourConstant(device, 92, m_Material.Ambient);
    skin_states::SetViewDirection(device, 94);
    // The 0.15 is added to the emissive colour, so a material with none still gets 0.15 in each
    // channel, and 0.2 becomes 0.35.
    skin_states::SetConstant(device, 7, 0.15f + m_Material.Emissive.r, 0.15f + m_Material.Emissive.g,
                             0.15f + m_Material.Emissive.b, 1.0f);
    skin_states::SetViewProjection(device, rd->m_matView, rd->m_matProj);
    skin_states::SetConstant(device, 6, rd->m_vEye.x, rd->m_vEye.y, rd->m_vEye.z, 1.0f);
    skin_states::SetColourConstant(device, 8, m_Material.Diffuse);
    device->SetVertexShaderConstantF(9, &transposed._11, 3);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device->SetVertexShaderConstantF(30, &identity._11, 3);
    skin_states::SetFogConstant(rd, device);

    skin_states::ColourOp(rd, 0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    // This operation adds the stage 1 texture, scaled by the current alpha, to the current colour.
    // The base texture's alpha thus controls how strongly the shine shows. Direct3D ignores these
    // operations while a pixel shader is bound.
    skin_states::ColourOp(rd, 1, D3DTOP_MODULATEALPHA_ADDCOLOR, D3DTA_CURRENT, D3DTA_TEXTURE);
    skin_states::AlphaOp(rd, 1, D3DTOP_SELECTARG1, D3DTA_CURRENT, D3DTA_TEXTURE);
    rd->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    rd->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
    // Kinds above 0 start without the second stage; kind 3 switches it back on in its own case.
    if (kind > 0) {
        rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        rd->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }
    rd->SetRenderState(D3DRS_FOGENABLE, rd->m_bFogEnable != 0 ? 1 : 0);

    // The glow of the last weapon present (11 before 10 before 9).
    auto last_glow = [&]() -> IDirect3DTexture9* {
        for (int w = 2; w >= 0; --w) {
            if (m_Appearance.wMesh[kFirstWeaponEntry + w] != 0)
                return skin_states::ModelTexture(m_sWeaponGlowTexture[w]);
        }
        return nullptr;
    };
    switch (kind) {
        case 0:
            rd->SetTexture(1, shine);
            if (glow) {
                // The entry is turned into an index into the three glow textures, so one outside
                // the weapon range cannot glow here and the draw is abandoned.
                if (nEntry < kFirstWeaponEntry || nEntry > kFirstWeaponEntry + 2) return 0;
                IDirect3DTexture9* texture =
                    skin_states::ModelTexture(m_sWeaponGlowTexture[nEntry - kFirstWeaponEntry]);
                if (texture == nullptr) return 0;
                rd->SetTexture(2, texture);
            }
            break;
        case 1:
        case 2: {
            rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
            rd->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
            // Kind 1 blends by the alpha already in the render target, kind 2 by the alpha of the
            // incoming pixel.
            rd->SetRenderState(D3DRS_SRCBLEND, kind == 1 ? D3DBLEND_DESTALPHA : D3DBLEND_SRCALPHA);
            rd->SetRenderState(D3DRS_DESTBLEND, kind == 1 ? D3DBLEND_INVDESTALPHA : D3DBLEND_INVSRCALPHA);
            rd->SetRenderState(D3DRS_ALPHAREF, kind == 1 ? 51 : 119);
            if (glow) {
                IDirect3DTexture9* texture = last_glow();
                if (texture == nullptr) return 0;
                // Without shine these kinds have stage 1 free for the glow, whereas kinds 0 and 3
                // bind it at stage 2.
                rd->SetTexture(1, texture);
            }
            break;
        }
        case 3: {
            rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
            rd->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
            rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_DESTALPHA);
            rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVDESTALPHA);
            skin_states::ColourOp(rd, 1, D3DTOP_MODULATEALPHA_ADDCOLOR, D3DTA_CURRENT, D3DTA_TEXTURE);
            skin_states::AlphaOp(rd, 1, D3DTOP_SELECTARG1, D3DTA_CURRENT, D3DTA_TEXTURE);
            rd->SetTexture(1, shine);
            // A null glow texture is passed on here and does not abandon the draw, unlike in the
            // other cases.
            if (glow) rd->SetTexture(2, last_glow());
            rd->SetRenderState(D3DRS_ALPHAREF, 9);
            break;
        }
        default:
            break;
    }
    const float alpha = m_Material.Diffuse.a;
    // Only a partly faded material comes here; at exactly 0 or 1 the states chosen above stand.
    // The material alpha travels in the texture factor and scales the texture alpha, so 0.5
    // arrives as 127. Kind 0 also loses its shine stage while fading.
    if (alpha > 0 && alpha < 1) {
        rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        skin_states::AlphaOp(rd, 0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR);
        if (kind == 0) rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        rd->SetRenderState(D3DRS_TEXTUREFACTOR, skin_states::MaterialFactor(m_Material));
    }
    pMesh->DrawWithTexture(nTexture);
    // Shaders, fog and alpha states are put back so that they do not leak into the next draw.
    if (mixed) device->SetSoftwareVertexProcessing(FALSE);
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    rd->SetRenderState(D3DRS_FOGENABLE, 0);
    rd->SetRenderState(D3DRS_ALPHAREF, 0);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    if (m_sSkinType < kWeaponBoneSetCount && m_sSkinType >= 0) {
        const WeaponBoneSet& set = g_WeaponBoneSets[m_sSkinType];
        if (nBone == set.sBone[0] && m_pTrails[0] != nullptr) {
            // The matrix is kept only after a successful draw and only if the trail exists. What
            // is stored is the matrix passed in, so for skin type 90 it already includes the extra
            // turn.
            m_matWeapon[0] = bone;
        } else if (nBone == set.sBone[1] && m_pTrails[1] != nullptr) {
            m_matWeapon[1] = bone;
        }
    }
    m_bAttachmentPending = 0;
    return 1;
}
