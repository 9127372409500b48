// The skinned-model effect: start with its models, the per-frame key tracks (motion sequence,
// offsets, angles, scale, frame time, colour, placement), drawing and stop.
#include "effect/jeffect_skin.h"

#include <algorithm>
#include <memory>

#include "data/object_manager_state.h"
#include "effect/effect_common.h"
#include "effect/effect_manager.h"
#include "effect/jeffect_contain.h"
#include "environment/jcamera.h"
#include "render/render_device.h"
#include "world/jhuman.h"
#include "world/jskin_mesh.h"
#include "world/mesh_manager.h"
#include "world/world_scene_base.h"

using namespace effect_common;

namespace {

// Runs one skinned-model effect from start to stop. Start checks the record and its skin type,
// then builds the models. Each frame FrameMove turns the clock into a cycle position from 0 up to
// 1, tests parent and distance, and hands every model with a matching key pair to ApplyKey, which
// sets motion, angles, scale, colour and place. Render draws while m_bVisible, set by FrameMove,
// is on, so the frame step has to come before the draw. The record is looked up anew through
// m_nDefIndex, and Stop deletes the models before the base takes the entry back.
constexpr float kDefaultViewDistanceSq = 6400.0f;
// The camera-follow models and the composites' placement 2 leave the attachment point alone.
constexpr int kRootPoint = 12;
// Compared with the composite's cFollowMode. In this mode FrameMove does not copy the parent's
// position, and ApplyKey turns the key offset by m_fYaw instead.
constexpr int8_t kTurnedPlacement = 2;
// A skin type's animation count is its motion scheme: above 1 motion 0 plays once before motion 1,
// 3 adds a closing motion 2.
constexpr int kClosingScheme = 3;

JCamera* Camera() {
    return g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
}

// The point the camera looks at: the object it follows (or the scene's own character), else its
// last look-at point on the ground.
D3DVECTOR CameraTarget(const JCamera& camera) {
    WorldSceneBase* scene = CurrentSceneBase();
    const JObject* target = camera.m_pTarget;
    if (target == nullptr && scene != nullptr) target = scene->m_pMyHuman;
    if (target != nullptr) return {target->m_fX, target->m_fHeight, target->m_fZ};
    return {camera.m_fLookAtX, 0, camera.m_fLookAtZ};
}

// The shift picks the byte of the packed colour: 24 alpha, 16 red, 8 green, 0 blue.
float Channel(const uint32_t* c, int k, float t, int shift) {
    return LerpChannel(c, k, t, shift);
}

}  // namespace

const SkinEffectRecord* SkinRecordOf(int nIndex) {
    return g_pEffectManager != nullptr ? g_pEffectManager->GetSkinRecord(nIndex) : nullptr;
}

JEffectSkin::JEffectSkin() {
    m_sKind = kEffectKindSkin;
    // -1 lies outside the record table, so Record() finds nothing until Start stores a real index.
    m_nDefIndex = -1;
}

// Frees the models alone; detaching the entry from its owner is left to Stop.
JEffectSkin::~JEffectSkin() {
    DeleteModels();
}

const SkinEffectRecord* JEffectSkin::Record() const {
    return SkinRecordOf(m_nDefIndex);
}

void JEffectSkin::DeleteModels() {
    // The loop variable is a reference to the pointer, so the slot itself becomes null and a
    // second call, such as the destructor's after Stop, has nothing to delete.
    for (JSkinMesh*& model : m_pModels) {
        delete model;
        model = nullptr;
    }
}

JEffectContain* JEffectSkin::Parent() const {
    if (m_nParentIndex < 1 || g_pEffectManager == nullptr) return nullptr;
    JEffect* entry = g_pEffectManager->GetEffect(m_nParentIndex);
    // A pool entry can hold another kind of effect, so the kind is tested before the cast.
    return entry != nullptr && entry->m_sKind == kEffectKindContain ? static_cast<JEffectContain*>(entry)
                                                                    : nullptr;
}

int JEffectSkin::Start(int nHandle, int nRecord, float x, float y, float z, float fPositionScale,
                       float fSizeScale, DWORD dwElapsed) {
    // As unsigned, a negative index becomes huge (-1 is 4294967295), so one comparison rejects
    // both ends. All refusals come before the first field is written.
    if (static_cast<uint32_t>(nRecord) >= static_cast<uint32_t>(kSkinEffectCount)) return 0;
    const SkinEffectRecord* found = SkinRecordOf(nRecord);
    if (found == nullptr) return 0;
    const SkinEffectRecord& record = *found;
    // The mesh store knows 160 skin types; a model of another would read past its tables.
    if (record.dwSkinType >= static_cast<uint32_t>(kSkinTypeCount)) return 0;
    const int skin_type = static_cast<int>(record.dwSkinType);
    m_nPoolIndex = nHandle;
    m_bAttachReady = 0;
    m_nDefIndex = nRecord;
    // Backdates the start: with 300 already elapsed at time 10000 the start is 9700, and the first
    // frame continues from 300.
    m_dwStartTime = Now() - dwElapsed;
    m_dwLife = record.dwLife;
    m_dwPeriod = record.dwCycle;
    m_fSizeScale = fSizeScale;
    m_fOffsetScale = fPositionScale;

    SkinAppearance parts{};
    // The count comes from a table, so it is held to the size of the appearance arrays. Each part
    // used gets the same mesh and texture number; the rest stay zero.
    const int part_count = std::clamp<int32_t>(g_SkinKinds[skin_type].nPartCount, 0, kAppearanceEntries);
    for (int i = 0; i < part_count; ++i) {
        parts.wMesh[i] = static_cast<uint16_t>(record.nPartId & 0xFFFF);
        parts.wTexture[i] = static_cast<uint16_t>(record.nPartVariant & 0xFFFF);
    }
    const int models = std::clamp<int32_t>(record.nModelCount, 0, kSkinEffectModels);
    // An entry started again without a Stop would otherwise lose the pointers to its earlier
    // models.
    DeleteModels();
    for (int m = 0; m < models; ++m) {
        auto* model = new JSkinMesh(&parts, skin_type, 4, 0, 0, -1);
        model->Load(-1);
        // This scale holds until the first key is applied; ApplyKey then sets fScale times
        // m_fOwnerScale.
        const float scale = record.fScale * fPositionScale;
        model->m_vScale = D3DXVECTOR3(scale, scale, scale);
        // -1 means no motion yet, which ApplyMotion answers by starting motion 0.
        model->m_nMotion = -1;
        m_pModels[m] = model;
    }
    m_vStartPos = m_vEndPos = {x, y, z};
    SetPosition(x, y, z, 0);
    m_bFree = 0;
    return 1;
}

int JEffectSkin::FrameMove(DWORD dwNow) {
    const SkinEffectRecord* found = Record();
    if (found == nullptr || (m_dwPeriod == 0 && !m_bEndless)) return 1;
    const SkinEffectRecord& record = *found;
    // The signed difference still orders the two times when the 32-bit clock wraps. Start 1000 and
    // now 900 give 100, so the effect waits unseen.
    if (static_cast<int32_t>(m_dwStartTime - dwNow) > 0) {
        m_bVisible = 0;
        return 1;
    }
    const uint32_t e = dwNow - m_dwStartTime;
    // A life of 0 does not expire. The return has to follow Stop at once, because the models are
    // gone by then.
    if (m_dwLife != 0 && e > m_dwLife) {
        Stop();
        return 1;
    }
    // Later checks in this frame can clear the flag but do not set it again.
    m_bVisible = static_cast<uint8_t>(Enable());
    if (Camera() == nullptr) return 0;
    D3DVECTOR at;
    GetPosition(&at);
    const float d2 = EyeDistanceSq(at);
    // With a period of 2000 and 4500 elapsed the remainder is 500, so the cycle position is 0.25.
    // An endless effect without a period stays at 0.
    m_fCycle = m_dwPeriod != 0 ? static_cast<float>(e % m_dwPeriod) / static_cast<float>(m_dwPeriod) : 0;
    // Hides the first hundredth of the first pass, 0 to 19 of a period of 2000. The keys are still
    // applied below, so the models are already posed when they appear.
    if (e < m_dwPeriod && m_fCycle < 0.01f) m_bVisible = 0;

    const JEffectContain* parent = Parent();
    if (parent != nullptr) {
        if (!parent->m_bChildrenLive || !m_bStartedByParent) return 1;
        const ContainEffectRecord* composite = ContainRecordOf(*parent);
        const float r = composite != nullptr ? composite->fViewDistance : 0;
        // Squared distances are compared, which saves the root. A composite radius of 0 sets no
        // limit here, and the record's own test still follows.
        if (r > 0 && d2 > r * r) {
            m_bVisible = 0;
            return 0;
        }
        // The child is moved onto its parent every frame, so it follows a moving composite.
        if (composite != nullptr && parent->m_nDefIndex > 0 && composite->cFollowMode > 0 &&
            composite->cFollowMode != kTurnedPlacement) {
            D3DVECTOR p;
            parent->GetPosition(&p);
            SetPosition(p.x, p.y, p.z, 0);
        }
    }
    const float r = record.fViewDistance;
    // A record without a positive radius falls back to the default, 6400, which is 80 squared.
    if (r > 0 ? d2 > r * r : d2 > kDefaultViewDistanceSq) {
        m_bVisible = 0;
        return 0;
    }
    const int models = std::clamp<int32_t>(record.nModelCount, 0, kSkinEffectModels);
    for (int m = 0; m < models; ++m) {
        if (m_pModels[m] == nullptr) continue;
        int k = 0;
        float t = 0;
        // A model whose track has no pair for this cycle position keeps what the last applied key
        // gave it.
        if (FindKeyPair(record.fKeyTime[m], record.nKeyCount, kSkinEffectKeys, m_fCycle, &k, &t))
            ApplyKey(record, m, k, t, dwNow, parent);
    }
    return 1;
}

void JEffectSkin::ApplyMotion(const SkinEffectRecord& record, JSkinMesh& model, int nKeyMotion, DWORD dwNow) {
    // A key motion of 0 or more overrides the scheme; a negative one lets the skin type's own
    // sequence run. The compare keeps a key from setting the current motion again each frame.
    if (nKeyMotion >= 0) {
        if (nKeyMotion != model.m_nMotion) model.SetMotion(nKeyMotion, 1, 1, 0);
        return;
    }
    if (model.m_nMotion < 0) {
        model.SetMotion(0, 0, 1, 0);
        return;
    }
    const SkinKind& kind = g_SkinKinds[record.dwSkinType];
    const int scheme = kind.nAniCount;
    const uint32_t f = model.m_wFrameTime;
    // A negative tick count would become huge in the unsigned products below.
    const uint32_t d = static_cast<uint32_t>(std::max<int>(model.m_cTicksPerKey, 0));
    if (model.m_nMotion == 0 && scheme > 1) {
        const uint32_t c = model.m_wMotionFrames;
        // With 10 motion frames this counts 11; at d = 2 and f = 30 motion 1 follows once more
        // than 100 + 660 = 760 has passed since the model's start time.
        const uint32_t frames = c > 1 ? c + 1 : c;
        if (static_cast<int32_t>(dwNow - (model.m_dwStartTime + 100 + d * f * frames)) > 0)
            model.SetMotion(1, 1, 1, 0);
    } else if (model.m_nMotion == 1 && scheme == kClosingScheme) {
        const uint32_t closing = kind.dwFrameCount[2];
        // Counted back from the end: a closing length of 10 gives 9 frames, at d = 2 and f = 30
        // that is 540, so with a life of 3000 the motion begins after 2460.
        const uint32_t frames = closing > 1 ? closing - 1 : closing;
        // The closing motion ends with the effect's life.
        if (static_cast<int32_t>(dwNow - (m_dwStartTime + m_dwLife - f * frames * d)) > 0)
            model.SetMotion(2, 0, 1, 0);
    }
}

void JEffectSkin::ApplyKey(const SkinEffectRecord& record, int m, int k, float t, DWORD dwNow,
                           const JEffectContain* pParent) {
    JSkinMesh& model = *m_pModels[m];
    // Motion and frame time are taken from key k as they stand, while offsets, angles and colour
    // are blended toward key k + 1 by t.
    ApplyMotion(record, model, record.nKeyMotion[m][k], dwNow);
    const D3DVECTOR o = {Lerp(record.fKeyOffsetX[m], k, t), Lerp(record.fKeyOffsetY[m], k, t),
                         Lerp(record.fKeyOffsetZ[m], k, t)};
    model.SetAngle(Lerp(record.fKeyAngle1[m], k, t) + m_fYaw, Lerp(record.fKeyAngle2[m], k, t) + m_fPitch,
                   Lerp(record.fKeyAngle3[m], k, t) + m_fRoll);
    const float scale = record.fScale * m_fOwnerScale;
    model.m_vScale = D3DXVECTOR3(scale, scale, scale);
    // Written after ApplyMotion, whose switch times therefore use the frame time in place before
    // this key.
    const auto frame_time = static_cast<uint16_t>(record.dwKeyFrameTime[m][k] & 0xFFFF);
    if (frame_time != model.m_wFrameTime) model.m_wFrameTime = frame_time;

    const uint32_t* colours = record.dwKeyColour[m];
    const float red = Channel(colours, k, t, 16);
    const float green = Channel(colours, k, t, 8);
    const float blue = Channel(colours, k, t, 0);
    const float alpha = Channel(colours, k, t, 24) / 255.0f;
    D3DMATERIAL9& material = model.m_Material;
    if (record.sBlend < 2) {
        material.Diffuse = D3DCOLORVALUE{red / 255.0f, green / 255.0f, blue / 255.0f, alpha};
        material.Emissive = material.Diffuse;
    } else {
        // From blend 2 on the diffuse part is black and carries just the alpha; the colour comes
        // from emission. Red 200 with light 0.5 gives 1.0 + 0.1 = 1.1. Without a device the light
        // term is 0.
        const D3DCOLORVALUE light =
            g_pRenderDevice != nullptr ? g_pRenderDevice->m_LightColor[1] : D3DCOLORVALUE{0, 0, 0, 0};
        material.Diffuse = D3DCOLORVALUE{0, 0, 0, alpha};
        material.Emissive = D3DCOLORVALUE{red * 0.005f + 0.2f * light.r, green * 0.005f + 0.2f * light.g,
                                          blue * 0.005f + 0.2f * light.b, alpha};
    }

    D3DVECTOR position;
    GetPosition(&position);
    const ContainEffectRecord* composite = pParent != nullptr ? ContainRecordOf(*pParent) : nullptr;
    D3DVECTOR P;
    if (composite != nullptr && composite->cFollowMode == kTurnedPlacement) {
        D3DXMATRIX turn, placed;
        D3DXMatrixRotationY(&turn, m_fYaw);
        const D3DXMATRIX moved = TranslationMatrix(position);
        // Turn first, then move, so the offset swings about the effect's own position; the other
        // order would swing the position about the world origin. Offset (1, 0, 0) at a quarter
        // turn becomes (0, 0, -1).
        D3DXMatrixMultiply(&placed, &turn, &moved);
        P = TransformPoint(o, placed);
    } else if (record.nCameraFollow == 0) {
        if (m_nAttachPoint == kRootPoint) {
            model.m_bAttached = 0;
            P = Add(position, o);
        } else if (m_bAttachReady == 1) {
            // The attachment matrix places the model by itself, so the position is zero and the
            // key offset is not used. Until the matrix is ready the model stands at the effect's
            // position.
            model.m_matAttach = m_matAttach;
            model.m_bAttached = 1;
            P = {};
        } else {
            model.m_bAttached = 0;
            P = Add(position, o);
        }
    } else {
        const JCamera* camera = Camera();
        P = Add(camera != nullptr ? CameraTarget(*camera) : D3DVECTOR{}, o);
    }
    model.SetPosition(P.x, P.y, P.z);
}

int JEffectSkin::Render() {
    const SkinEffectRecord* found = Record();
    if (found == nullptr || !m_bVisible) return 1;
    const JEffectContain* parent = Parent();
    // Repeats FrameMove's parent test, because FrameMove returns there without clearing
    // m_bVisible.
    if (parent != nullptr && (!parent->m_bChildrenLive || !m_bStartedByParent)) return 1;
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr) return 1;
    const SkinEffectRecord& record = *found;
    if (record.sBlend == 2) {
        rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        rd->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        rd->SetRenderState(D3DRS_ALPHAREF, rd->m_dwBitsPerPixel == 32 ? 221 : 13);
    } else if (record.sBlend == 1) {
        rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        // SELECTARG2 takes the alpha from the diffuse colour alone, and the result is added to
        // what is already on screen.
        rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        rd->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    }
    // Going through uint8_t keeps a negative byte from widening to a huge value: -1 becomes 255.
    rd->SetRenderState(D3DRS_ZWRITEENABLE, static_cast<DWORD>(static_cast<uint8_t>(record.cZWrite)));
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, static_cast<DWORD>(static_cast<uint8_t>(record.cAlphaTest)));
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    rd->SetRenderState(D3DRS_FOGENABLE, 0);
    rd->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
    rd->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_COLOR1);
    rd->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    for (DWORD stage = 1; stage < 4; ++stage) rd->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
    static const float kUp[3] = {0, 1.0f, 0};
    for (JSkinMesh* model : m_pModels) {
        if (model == nullptr) continue;
        model->Animate(-1);
        model->Render(4, 0, 1, kUp, 0, -1, 0, -1, -1.0f, -1);
    }
    // Undoes the additive blend, which would otherwise carry over into later draws.
    rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    return 1;
}

void JEffectSkin::Stop() {
    DeleteModels();
    // The base detaches the entry from the owner's handle tables (a handle left there would later
    // stop another effect) and frees it.
    JEffect::Stop();
    // Runs when the base has left the entry marked as in use, so an entry already freed is not
    // released again.
    if (!m_bFree) {
        ReleaseAndClear();
        Reset();
    }
}
