// Vehicles: binding to a key, legs and turns, the trip over the waypoints, effects, riders, the deck
// and drawing.
#include "world/jvehicle.h"

#include <algorithm>
#include <cmath>

#include "base/edition.h"
#include "base/game_clock.h"
#include "data/map_attribute.h"
#include "data/object_manager_state.h"
#include "effect/effect_manager.h"
#include "effect/jeffect.h"
#include "effect/jeffect_billboard.h"
#include "effect/jeffect_contain.h"
#include "effect/jeffect_lightmap.h"
#include "effect/jeffect_mesh.h"
#include "effect/jeffect_particle.h"
#include "effect/jeffect_skin.h"
#include "effect/jeffect_tail.h"
#include "environment/jcamera.h"
#include "platform/system/math_constants.h"
#include "render/render_device.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/jmesh.h"
#include "world/jskin_mesh.h"
#include "world/map_effects.h"
#include "world/mesh_manager.h"
#include "world/world_field_state.h"
#include "world/world_scene_base.h"

namespace {

// Moves a vehicle along the waypoints of its record and draws it with its effects, riders and
// deck. Init binds a key and builds the model; MoveTo and StartLeg set up a timed leg, and
// ResetRoute begins the trip. FrameMove then works in a fixed order: distance, position along the
// leg, turn, motion and effects. Later steps read what earlier ones stored, above all m_fDistSq
// and m_bNear, which also decide what Draw shows. The deck queries and StampDeck transform the
// deck mesh with the matrix that GetMatrix builds from the current position and angles.
constexpr float kTwoPi = 6.2831853f;
constexpr float kOneDegree = 0.017453f;
constexpr DWORD kTurnMs = 2000;
// Both margins are squared distances added to the record's fNearBase. The larger one applies while
// the vehicle is already near, which keeps it from flickering at the border.
constexpr float kNearMargin = 10000.0f;
constexpr float kStayNearMargin = 20000.0f;
constexpr int kMaxMotion = 71;
constexpr int kLastOwnSkinType = 99;
// The height from which the deck is probed straight down; a deck above it is not found.
constexpr float kProbeHeight = 1000.0f;
constexpr float kDeckReach = 30000.0f;
constexpr float kFadeMs = 1500.0f;
constexpr float kOtherFade = 9000.0f;
constexpr DWORD kOpaqueAfterEntryMs = 3000;
constexpr float kCompositeRangeSq = 90000.0f;
constexpr float kParticleRangeSq = 6400.0f;
constexpr int kBandNear = 1;
constexpr int kBandKeep = 2;
constexpr int kBandFading = 3;
constexpr int kStampBand = 2;
constexpr uint8_t kRideDropped = 3;

// The values are stored in a slot's sKind and passed unchanged to AcquireEffect as the pool group,
// so they must not be renumbered.
enum MapEffectKind {
    kMesh = 0,
    kSkin = 1,
    kLightMap = 2,
    kComposite = 3,
    kParticle = 4,
    kBillboard = 5,
    kTail = 6
};

// Brings an angle into 0..2 pi, for example -1 to about 5.283. Infinite or undefined input becomes
// 0, so it cannot spread into the matrices.
float WrapAngle(float a) {
    if (!std::isfinite(a)) return 0;
    a = std::fmod(a, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

// Points into the camera object, so the result is for immediate use; null without a manager or
// camera.
const D3DVECTOR* CameraEye() {
    JCamera* camera = g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
    return camera != nullptr ? &camera->m_vEye : nullptr;
}

bool ThirtyTwoBits() {
    return g_pRenderDevice != nullptr && g_pRenderDevice->m_dwBitsPerPixel == 32;
}

}  // namespace

JVehicle::JVehicle() = default;

// The model is created by Init and owned by the vehicle.
JVehicle::~JVehicle() {
    delete m_pModel;
}

// Looked up by key on every call and never cached, so a change of key takes effect at once.
VehicleInfoRecord JVehicle::Record() const {
    VehicleInfoRecord record;
    GetVehicleInfo(m_cKey, &record);
    return record;
}

// The key test keeps an unbound vehicle, whose key is -1, from being looked up.
int JVehicle::Type() const {
    return m_cKey >= 0 ? Record().byType : -1;
}

D3DXMATRIX JVehicle::GetMatrix() const {
    // The device's base world matrix is the identity, so the rotation stands first.
    D3DXMATRIX rotation, scale, translation, out;
    D3DXMatrixRotationYawPitchRoll(&rotation, m_fYaw, m_fPitch, m_fRoll);
    D3DXMatrixScaling(&scale, m_fScale, m_fScale, m_fScale);
    D3DXMatrixTranslation(&translation, m_fX, m_fHeight, m_fZ);
    D3DXMatrixMultiply(&out, &rotation, &scale);
    // The translation comes last so that neither rotation nor scale affects the vehicle's place in
    // the world.
    D3DXMatrixMultiply(&out, &out, &translation);
    return out;
}

// Only types 0..2 can have a deck; a mesh without triangles or indices counts as none, so callers
// need just the null test.
const VehicleNavi* JVehicle::DeckMesh() const {
    const int type = Type();
    if (g_pMeshManager == nullptr || type < 0 || type > 2 || type >= kVehicleNaviCount) return nullptr;
    const VehicleNavi& mesh = g_pMeshManager->m_VehicleNavi[type];
    return mesh.nTriangleCount > 0 && !mesh.Indices.empty() ? &mesh : nullptr;
}

// With bAll the slots are stopped and emptied for a new binding. Without it only slots out of
// range are stopped, and they keep their kind and record so that StartEffects can start them
// again.
void JVehicle::StopEffects(bool bAll) {
    for (MapEffectSlot& slot : m_Effects) {
        if (slot.sKind < 0 || (!bAll && slot.bInRange != 0)) continue;
        if (slot.sHandle >= 0 && g_pEffectManager != nullptr) {
            JEffect* effect = g_pEffectManager->GetEffect(slot.sHandle);
            // An effect that ended and went to another owner is left alone.
            if (effect != nullptr && effect->m_nDefIndex == slot.sEffect) EffectManager::StopEffect(effect);
        }
        slot.sHandle = -1;
        if (bAll) slot = MapEffectSlot{};
    }
}

// Binds the vehicle to a key from 0 to 14 and places it at rest. Returns 0 for a bad key or a type
// without a skin. The old effects are stopped first because the slots holding their handles are
// filled anew below.
int JVehicle::Init(int nKey, float x, float fHeight, float z, int nAppearance) {
    StopEffects(true);
    if (nKey < 0 || nKey > 14) return 0;
    m_cKey = static_cast<int8_t>(nKey);
    const VehicleInfoRecord record = Record();
    MeshVehicleInfoRecord mesh_record;
    if (!GetMeshVehicleInfo(record.byType, &mesh_record) || mesh_record.sSkinType < 0) return 0;
    m_sSkinType = mesh_record.sSkinType;
    std::copy(mesh_record.sMeshType, mesh_record.sMeshType + 4, m_sMeshTypes);

    int filled = 0;
    if (g_pObjectManager != nullptr) {
        for (int16_t type : m_sMeshTypes) {
            if (type == 0) continue;
            for (const ObjEffectRecord& effect : g_pObjectManager->m_ObjEffect) {
                // Object type 0 ends the table, which is also why an empty mesh type is skipped
                // before the search.
                if (effect.nObjectType == 0) break;
                int index = 0;
                const int kind = effect.nObjectType == type ? MapEffectKindOf(effect.nEffect, &index) : -1;
                // Once the slots are full, further effects are passed over.
                if (kind < 0 || filled >= kMapEffectSlots) continue;
                FillMapEffectSlot(m_Effects[filled++], kind, index, effect.nVariant);
            }
        }
    }

    m_fOriginX = m_fX = x;
    m_fOriginZ = m_fZ = z;
    m_fHeight = fHeight;
    // Both legs start and end at the spawn point. With m_dwLegStart at 0, FrameMove takes the end
    // of the leg, so the vehicle stays there until the first move.
    for (auto& leg : m_vLeg) {
        leg[0] = leg[2] = x;
        leg[1] = leg[3] = z;
    }
    m_fToX = x;
    m_fToZ = z;
    m_dwLegStart = m_dwLegCreated = m_dwTurnStart = 0;
    // Equal start and target yaw means no turn is under way; TurnToTarget returns at once.
    m_fYaw = m_fStartYaw = m_fTargetYaw = WrapAngle(record.fYaw);
    m_fPitch = m_fRoll = 0;
    if (m_pModel != nullptr) m_pModel->SetAngle(m_fYaw, m_fPitch, m_fRoll);

    const int type = record.byType;
    float h = 0;
    const VehicleNavi* deck =
        type <= 2 && g_pMeshManager != nullptr ? &g_pMeshManager->m_VehicleNavi[type] : nullptr;
    if (deck != nullptr) h = deck->fBounds[2];
    // Four corners in order round the rectangle. Each starts at the far reach and is clamped to
    // the deck: with x bounds of -8 and 12 the corners lie at x = 12 or -8. Without a deck they
    // stay 30000 units out at height 0.
    static constexpr float kCorners[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    for (int c = 0; c < 4; ++c) {
        float cx = kCorners[c][0] * kDeckReach;
        float cz = kCorners[c][1] * kDeckReach;
        if (deck != nullptr) {
            // Bounds: maximum x, minimum x, maximum y, minimum y, maximum z, minimum z.
            cx = std::clamp(cx, std::min(deck->fBounds[1], deck->fBounds[0]),
                            std::max(deck->fBounds[1], deck->fBounds[0]));
            cz = std::clamp(cz, std::min(deck->fBounds[5], deck->fBounds[4]),
                            std::max(deck->fBounds[5], deck->fBounds[4]));
        }
        m_vDeck[c][0] = cx;
        m_vDeck[c][1] = h;
        m_vDeck[c][2] = cz;
    }

    delete m_pModel;
    m_pModel = nullptr;
    SkinAppearance appearance{};
    if (type == 0) {
        int v = std::max(nAppearance, 1);
        // In edition 8 appearance 1 becomes 4 and 5 becomes 1; other values are kept. The result
        // is the texture number of all five parts.
        if (g_nEdition == 8) v = v == 1 ? 4 : v == 5 ? 1 : v;
        for (int part = 0; part < 5; ++part) {
            appearance.wMesh[part] = 1;
            appearance.wTexture[part] = static_cast<uint16_t>(v);
        }
    }
    m_pModel = new JSkinMesh(&appearance, m_sSkinType, 8, 0, 0, 0);
    m_pModel->Load(-1);
    m_pModel->m_bLoading.store(0);
    m_pModel->SetPosition(x, fHeight, z);
    m_pModel->SetAngle(m_fYaw, m_fPitch, m_fRoll);
    m_pModel->SetMotion(0, 0, 0, 0);
    // Called on top of the model's own call so that m_cMotion and m_bMotionLock match what the
    // model plays. SetMotion ignores skin types above 99, hence the direct call before it.
    if (m_sSkinType <= kLastOwnSkinType) SetMotion(0, 0, 0);
    return 1;
}

// Turns the record's leg time into a speed, so the trip takes the same time whatever its length.
// For d = 30 and a leg time of 3 the speed is 100, and StartLeg makes 30 * 10000 / 100 = 3000 ms
// of it.
DWORD JVehicle::MoveTo(float x, float z) {
    const VehicleInfoRecord record = Record();
    // An exact comparison: the motion for the way home starts only if the caller passes the
    // record's own coordinates.
    if (x == record.fHomeX && z == record.fHomeZ && m_pModel != nullptr && m_sSkinType <= kLastOwnSkinType)
        SetMotion(2, 0, 0);
    const float dx = x - m_fX;
    const float dz = z - m_fZ;
    const float d = std::sqrt(dx * dx + dz * dz);
    // A record without a leg time gives no speed: the leg then only turns.
    const float speed = record.sLegTime > 0 ? d * 10.0f / static_cast<float>(record.sLegTime) : 0.0f;
    return StartLeg(x, z, speed);
}

// Begins a straight leg from the current position and a turn towards its end. The speed is in
// tenths of a unit per second. Returns the start time of the leg.
DWORD JVehicle::StartLeg(float x, float z, float fSpeed) {
    if (m_cLeg > 1) m_cLeg = 0;
    const DWORD now = GameTime();
    m_dwLegStart = m_dwLegCreated = now;
    m_fToX = x;
    m_fToZ = z;
    float* leg = m_vLeg[m_cLeg];
    m_fPrevFromX = leg[0];
    m_fPrevFromZ = leg[1];
    leg[0] = m_fX;
    leg[1] = m_fZ;
    leg[2] = x;
    leg[3] = z;
    const float dx = x - leg[0];
    const float dz = z - leg[1];
    m_fStartYaw = m_fYaw;
    // A yaw of 0 looks along +z, and a move along +x gives pi / 2. When the end is practically
    // here there is no direction, so the yaw is kept.
    m_fTargetYaw = std::fabs(dx) < 0.01f && std::fabs(dz) < 0.01f ? m_fYaw : std::atan2(dx, dz);
    // The turn takes the shorter way round.
    if (std::isfinite(m_fTargetYaw) && std::isfinite(m_fYaw)) {
        while (m_fTargetYaw - m_fYaw > kPi) m_fTargetYaw -= kTwoPi;
        while (m_fTargetYaw - m_fYaw < -kPi) m_fTargetYaw += kTwoPi;
    }
    m_fLegSpeed = fSpeed;
    // m_fLegSpeed keeps the speed as given; the override replaces only a speed of exactly 0.
    if (fSpeed == 0) fSpeed = m_cSpeedOverride;
    // Written as a negation so that an undefined speed also lands here. A leg time of 0 tells
    // FrameMove to hold the start point while the turn runs.
    if (!(fSpeed >= 1.0f)) {
        m_dwTurnStart = now;
        m_fLegTime = 0;
        return m_dwLegStart;
    }
    m_fLegTime = std::sqrt(dx * dx + dz * dz) * 10000.0f / fSpeed;
    m_dwTurnStart = now;
    return m_dwLegStart;
}

// Starts the trip from its first waypoint. A non-zero m_dwRouteTimer is what makes FrameMove
// follow the route; until then it holds the start height.
DWORD JVehicle::ResetRoute() {
    m_sRouteState = -1;
    m_dwRouteTimer = GameTime();
    m_cWaypoint = 0;
    if (m_pModel != nullptr && m_sSkinType <= kLastOwnSkinType) SetMotion(0, 0, 0);
    const VehicleInfoRecord record = Record();
    return MoveTo(record.fWaypoint[0][0], record.fWaypoint[0][2]);
}

// Records the motion and passes it to the model, keeping the two in step. Skin types above 99 and
// motions outside 0..71 are ignored.
void JVehicle::SetMotion(int nMotion, int bLock, int nMode) {
    if (nMotion < 0 || nMotion > kMaxMotion || m_pModel == nullptr || m_sSkinType > kLastOwnSkinType) return;
    m_cPrevMotion = m_cMotion;
    m_bMotionLock = static_cast<uint8_t>(bLock);
    m_cMotion = static_cast<uint8_t>(nMotion);
    m_pModel->SetMotion(nMotion, bLock, nMode, 0);
}

// Without a camera the last distance and near flag stay in force.
void JVehicle::UpdateNear() {
    const D3DVECTOR* eye = CameraEye();
    if (eye == nullptr) return;
    const float dx = eye->x - m_fX, dy = eye->y - m_fHeight, dz = eye->z - m_fZ;
    m_fDistSq = dx * dx + dy * dy + dz * dz;
    const float base = Record().fNearBase;
    // With a base of 5000 the vehicle becomes near below 15000, about 122 units, and stays so up
    // to 25000, about 158 units.
    m_bNear = m_fDistSq < base + (m_bNear ? kStayNearMargin : kNearMargin) ? 1 : 0;
}

// Advances the vehicle by one frame. An unbound vehicle does nothing, so whatever must be wound up
// at the end of a trip has to happen in the frame that clears the key.
int JVehicle::FrameMove(DWORD dwNow) {
    if (m_cKey == -1) return 1;
    UpdateNear();
    const VehicleInfoRecord record = Record();
    const float* leg = m_vLeg[m_cLeg > 1 ? 0 : m_cLeg];
    float t = 1.0f;
    float x = leg[2];
    float z = leg[3];
    if (m_dwLegStart != 0) {
        // A leg without travel time holds its start point and leaves t at 1, so on a route it
        // counts as finished.
        if (m_fLegTime <= 0) {
            x = leg[0];
            z = leg[1];
        } else {
            t = static_cast<float>(dwNow - m_dwLegStart) / m_fLegTime;
            if (t < 1) {
                x = leg[0] * (1 - t) + leg[2] * t;
                z = leg[1] * (1 - t) + leg[3] * t;
            }
        }
    }
    float height = record.fStartHeight;
    if (m_dwRouteTimer != 0) {
        const int w = m_cWaypoint;
        if (w == -1) {
            m_dwRouteTimer = 0;
            // The key is gone after this frame, so the near flag is cleared here: the loop below
            // marks the slots out of range and StopEffects ends them in the same pass.
            m_bNear = 0;
            m_cKey = -1;
        } else if (w >= 0 && w <= 3 && t < 1) {
            // The height runs from the previous waypoint, or from the start height on the first
            // leg. From 10 to 30 at t = 0.25 it is 15.
            const float from = w == 0 ? record.fStartHeight : record.fWaypoint[w - 1][1];
            height = from + (record.fWaypoint[w][1] - from) * t;
        } else if (w >= 0 && w <= 3) {
            height = record.fWaypoint[w][1];
            // x and z were copied from the leg before this call overwrites it, so this frame still
            // shows the old leg's end.
            MoveTo(record.fWaypoint[w + 1][0], record.fWaypoint[w + 1][2]);
            m_cWaypoint = static_cast<int8_t>(w + 1);
            m_dwRouteTimer = dwNow;
        } else {
            height = record.fWaypoint[4][1];
            MoveTo(record.fStartX, record.fStartZ);
            m_cWaypoint = -1;
            m_dwRouteTimer = dwNow;
        }
    }
    m_fX = x;
    m_fHeight = height;
    m_fZ = z;
    if (m_pModel != nullptr) m_pModel->SetPosition(x, height, z);
    TurnToTarget(dwNow);
    if (m_pModel != nullptr) m_pModel->SetAngle(m_fYaw, m_fPitch, m_fRoll);
    UpdateMotion();
    for (MapEffectSlot& slot : m_Effects)
        if (slot.sKind >= 0) slot.bInRange = m_bNear;
    StartEffects();
    // Runs after StartEffects, which ignores slots out of range, so the two never work on the same
    // slot in one frame.
    StopEffects(false);
    return 1;
}

// Turns evenly over 2000 ms: from 1.0 to 2.0 the yaw is 1.25 after 500 ms. The time is unsigned
// and counts from the turn's start.
void JVehicle::TurnToTarget(DWORD dwNow) {
    if (m_fTargetYaw == m_fStartYaw) return;
    const float f = static_cast<float>(dwNow - m_dwTurnStart) / static_cast<float>(kTurnMs);
    const float yaw = m_fStartYaw + (m_fTargetYaw - m_fStartYaw) * f;
    const bool passed = m_fTargetYaw > m_fStartYaw ? yaw >= m_fTargetYaw : yaw <= m_fTargetYaw;
    if (dwNow - m_dwTurnStart >= kTurnMs || passed || std::fabs(yaw - m_fTargetYaw) < kOneDegree) {
        // Setting all three yaws alike ends the turn. Only now is the angle wrapped, since during
        // the turn the target may lie outside 0..2 pi to keep the shorter way.
        m_fYaw = m_fTargetYaw = m_fStartYaw = WrapAngle(m_fTargetYaw);
        m_fPitch = m_fRoll = 0;
    } else if (std::fabs(m_fYaw - m_fTargetYaw) > kOneDegree) {
        m_fYaw = yaw;
    }
}

// When an unlocked motion has finished, motion 2 goes on to 3 and any other to 1. The new motion
// is locked, so it stays until MoveTo or ResetRoute sets another.
void JVehicle::UpdateMotion() {
    JSkinMesh* model = m_pModel;
    if (model == nullptr || m_sSkinType < 0 || m_sSkinType >= kSkinTypeCount || m_bMotionLock != 0 ||
        model->m_bFinished == 0)
        return;
    const int next = m_cMotion == 2 ? 3 : 1;
    if (m_sSkinType <= kLastOwnSkinType) SetMotion(next, 1, 0);
}

// Starts an effect for each filled slot that is in range and has no handle. A slot that is too far
// away or finds the pool empty keeps its negative handle and is tried again next frame.
void JVehicle::StartEffects() {
    EffectManager* pool = g_pEffectManager;
    if (pool == nullptr) return;
    const float x = m_fX, y = m_fHeight, z = m_fZ;
    for (MapEffectSlot& slot : m_Effects) {
        if (slot.sKind < 0 || slot.bInRange != 1 || slot.sHandle >= 0) continue;
        const int index = slot.sEffect;
        if (slot.sKind == kComposite) {
            const float r = MapEffectViewDistance('C', index);
            // A composite without a view distance of its own is shown up to 300 units, the root of
            // 90000.
            if (m_fDistSq > (r > 0 ? r * r : kCompositeRangeSq)) continue;
        }
        // Particles have a fixed limit of 80 units and need a record index from 1 to 3499.
        if (slot.sKind == kParticle && (index < 1 || index > 3499 || m_fDistSq > kParticleRangeSq)) continue;
        int32_t handle = -1;
        JEffect* e = pool->AcquireEffect(slot.sKind, &handle, 0);
        if (e == nullptr) continue;
        slot.sHandle = static_cast<int16_t>(handle);
        // The effect rides the vehicle: its position is kept relative to it.
        e->m_cVehicleKey = static_cast<uint8_t>(m_cKey);
        if (slot.sKind == kMesh || slot.sKind == kSkin || slot.sKind == kLightMap || slot.sKind == kBillboard)
            e->m_bWorldEffect = 1;
        switch (slot.sKind) {
            case kBillboard:
                static_cast<JEffectBillBoard*>(e)->Start(handle, index, x, y, z, 0, 0, 1.0f, 0, 1.0f, 0);
                break;
            case kParticle:
                static_cast<JEffectParticle*>(e)->Start(handle, index, x, y, z, 0, 0, 0, 0, 0, 1.0f, -1, 1, 0,
                                                        0, 1.0f, 1.0f, 0);
                break;
            case kMesh:
                static_cast<JEffectMesh*>(e)->Start(handle, index, x, y, z, 0, 0, 0, 0, 0, 1.0f, 0, 1.0f, 0);
                break;
            case kLightMap:
                static_cast<JEffectLightMap*>(e)->Start(handle, index, x, y, z, 0, 0, 1.0f, 0);
                break;
            case kSkin:
                static_cast<JEffectSkin*>(e)->Start(handle, index, x, y, z, 1.0f, 1.0f, 0);
                break;
            case kTail:
                static_cast<JEffectTail*>(e)->Start(handle, index, x, y, z, 0, 0, nullptr, 0, 0);
                break;
            case kComposite:
                static_cast<JEffectContain*>(e)->Start(handle, static_cast<uint32_t>(index), x, y, z, 0, 0,
                                                       1.0f, 0, 0, 0, 1, 0, 1.0f, 1.0f);
                break;
            default:
                break;
        }
        // The angles and the scale are set after Start, so they hold whatever Start leaves in
        // these fields.
        e->m_fYaw = m_fYaw;
        e->m_fPitch = m_fPitch;
        e->m_fRoll = m_fRoll;
        e->m_fOwnerScale = m_fScale;
        if (slot.sKind == kLightMap || slot.sKind == kComposite || slot.sKind == kParticle ||
            slot.sKind == kBillboard)
            e->m_nScaleMode = slot.byVariant;
    }
}

void JVehicle::DropRiders() {
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene == nullptr || scene->m_pHumanContainer == nullptr || m_cKey <= 0) return;
    JHumanContainer* characters = scene->m_pHumanContainer;
    for (int i = 0; i < characters->Capacity(); ++i) {
        JHuman* human = characters->GetHuman(i);
        if (human == nullptr || human->m_cVehicleKey != m_cKey) continue;
        human->m_byRideState = kRideDropped;
        human->m_cVehicleKey = 0;
        human->MoveTo(m_fX, m_fZ, 4, 0, 7);
        if (human != scene->m_pMyHuman || scene->m_nSceneID != kSceneField) continue;
        if (WorldFieldState* world = CurrentWorldField()) {
            world->m_fServerPosX = world->m_fDeckPosX = world->m_vDeckStep[0] = m_fX;
            world->m_fServerPosZ = world->m_fDeckPosZ = world->m_vDeckStep[2] = m_fZ;
            world->UpdateHotKeySkillStates();
        }
    }
}

float JVehicle::GetDeckHeight(float x, float z, int bRelative, int bHoleTest) {
    const int type = Type();
    if (type < 0 || type > 2 || g_pMeshManager == nullptr) return kOffDeckHeight;
    const VehicleNavi* deck = DeckMesh();
    if (deck == nullptr) return kOffDeckHeight;
    const D3DXMATRIX matrix = GetMatrix();
    if (bRelative) {
        x += m_fX;
        z += m_fZ;
    }
    const D3DXVECTOR3 origin(x, kProbeHeight, z);
    const D3DXVECTOR3 down(0, -1, 0);
    const size_t vertices = deck->Vertices.size();
    const size_t triangles =
        std::min(static_cast<size_t>(std::max(deck->nTriangleCount, 0)), deck->Indices.size() / 3);
    for (size_t t = 0; t < triangles; ++t) {
        D3DXVECTOR3 p[3];
        bool valid = true;
        for (int k = 0; k < 3 && valid; ++k) {
            const uint16_t i = deck->Indices[t * 3 + k];
            valid = i < vertices;
            if (!valid) break;
            const D3DXVECTOR3 local(deck->Vertices[i].x, deck->Vertices[i].y, deck->Vertices[i].z);
            D3DXVec3TransformCoord(&p[k], &local, &matrix);
        }
        float distance = 0;
        if (!valid || !D3DXIntersectTri(&p[0], &p[1], &p[2], &origin, &down, nullptr, nullptr, &distance))
            continue;
        // The mesh store keeps no hole meshes for the decks, so the hole test finds no hole.
        (void)bHoleTest;
        WorldSceneBase* scene = CurrentSceneBase();
        if (bRelative && scene != nullptr && scene->m_pMyHuman != nullptr &&
            scene->m_pMyHuman->m_cVehicleKey != 0) {
            const D3DXVECTOR3 hit(x, kProbeHeight - distance, z);
            if (scene->IntersectObjectMeshes(this, &matrix, &hit, 0) == 1) return kOffDeckHeight;
        }
        return kProbeHeight - distance;
    }
    return kOffDeckHeight;
}

// Writes the vehicle's footprint into the attribute grid. Marking sets empty cells to 1 within the
// rectangle, and in a band of two cells around it where the deck lies above them. Clearing uses no
// band and resets only cells with bit 0 set that have deck above them.
void JVehicle::StampDeck(int bMark) {
    const D3DXMATRIX matrix = GetMatrix();
    float min_x = 0, max_x = 0, min_z = 0, max_z = 0;
    for (int c = 0; c < 4; ++c) {
        const D3DXVECTOR3 local(m_vDeck[c][0], m_vDeck[c][1], m_vDeck[c][2]);
        D3DXVECTOR3 p;
        D3DXVec3TransformCoord(&p, &local, &matrix);
        // The first corner sets the limits instead of the initial zeros, which would otherwise
        // stretch the box to the world origin.
        min_x = c == 0 ? p.x : std::min(min_x, p.x);
        max_x = c == 0 ? p.x : std::max(max_x, p.x);
        min_z = c == 0 ? p.z : std::min(min_z, p.z);
        max_z = c == 0 ? p.z : std::max(max_z, p.z);
    }
    const int band = bMark ? kStampBand : 0;
    // The cells the rectangle covers: from the one holding its low edge to the one ending at its
    // high edge.
    auto cell = [](double v, int origin) {
        const double c = std::floor(v) - origin;
        // Far off the grid (or not a number) is simply outside it.
        if (!(c >= -1.0e6)) return -1000000;
        return c > 1.0e6 ? 1000000 : static_cast<int>(c);
    };
    // The rectangle is held to the grid: nothing is written outside it.
    const int inner_x0 = cell(min_x, g_nWindowOriginX);
    // Rounding up and taking one off leaves out a cell that is only touched: with origin 90, an
    // edge at 104.0 ends in cell 13 and one at 104.2 in cell 14.
    const int inner_x1 = cell(std::ceil(static_cast<double>(max_x)) - 1, g_nWindowOriginX);
    const int inner_z0 = cell(min_z, g_nWindowOriginZ);
    const int inner_z1 = cell(std::ceil(static_cast<double>(max_z)) - 1, g_nWindowOriginZ);
    const int x0 = std::max(inner_x0 - band, 0);
    const int x1 = std::min(inner_x1 + band, kWindowSize - 1);
    const int z0 = std::max(inner_z0 - band, 0);
    const int z1 = std::min(inner_z1 + band, kWindowSize - 1);
    for (int gz = z0; gz <= z1; ++gz) {
        for (int gx = x0; gx <= x1; ++gx) {
            uint16_t& value = WindowAttributeGrid[gz * kWindowSize + gx];
            // Cells are probed at their centres, turned back into world coordinates by adding the
            // window origin.
            const float wx = static_cast<float>(gx + g_nWindowOriginX) + 0.5f;
            const float wz = static_cast<float>(gz + g_nWindowOriginZ) + 0.5f;
            if (bMark) {
                // A cell that already has a value is kept, so the vehicle does not overwrite other
                // attributes.
                if (value != 0) continue;
                const bool outer = gx < inner_x0 || gx > inner_x1 || gz < inner_z0 || gz > inner_z1;
                if (outer && GetDeckHeight(wx, wz, 0, 0) == kOffDeckHeight) continue;
                value = 1;
            } else if ((value & 1) != 0 && GetDeckHeight(wx, wz, 0, 1) != kOffDeckHeight) {
                value = 0;
            }
        }
    }
}

// Draws the static meshes and then the skinned model. DrawMeshes runs first because it also
// decides whether the vehicle is within fade distance at all.
int JVehicle::Draw() {
    if (!m_bNear) return 1;
    const DWORD now = GameTime();
    // Beyond the fade distance neither the meshes nor the model are drawn.
    if (!DrawMeshes(now)) return 1;
    RenderDevice* rd = g_pRenderDevice;
    JSkinMesh* model = m_pModel;
    if (rd == nullptr || model == nullptr || model->m_wMotionFrames == 0) return 1;
    // DrawMeshes may have left fog on and alpha testing off, so the states the model needs are set
    // again here.
    rd->SetRenderState(D3DRS_FOGENABLE, 0);
    rd->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    rd->SetRenderState(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR1);
    rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    rd->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    rd->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    rd->SetRenderState(D3DRS_SPECULARENABLE, 1);
    model->Animate(-1);
    // Vehicles take the lit mode of the player-sized models.
    model->Render(4, 0, 1, nullptr, 0, -1, 0, 0, 0, 0);
    return 1;
}

bool JVehicle::DrawMeshes(DWORD dwNow) {
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr) return false;
    const VehicleInfoRecord record = Record();
    const float e = record.byType == 0 ? record.fNearBase : kOtherFade;
    const float d = m_fDistSq;
    WorldSceneBase* scene = CurrentSceneBase();
    // Just after a zone entry everything shows at once.
    const bool entered = scene != nullptr && scene->m_dwLastRelocationTime != 0 &&
                         dwNow - scene->m_dwLastRelocationTime < kOpaqueAfterEntryMs;
    int alpha_ref = 102;
    if (d <= 0.75f * e) {
        if (m_byFadeBand != kBandNear) {
            m_byFadeBand = kBandNear;
            m_dwFadeEnd = dwNow + static_cast<DWORD>(kFadeMs);
        }
        const auto remaining = static_cast<int32_t>(m_dwFadeEnd - dwNow);
        m_fFadeAlpha = remaining > 0 ? 1.0f - static_cast<float>(remaining) / kFadeMs : 1.0f;
    } else if (d <= 0.875f * e) {
        m_byFadeBand = kBandKeep;
        alpha_ref = ThirtyTwoBits() ? 170 : 175;
    } else if (d <= e) {
        if (m_byFadeBand != kBandFading) {
            m_byFadeBand = kBandFading;
            m_dwFadeEnd = dwNow + static_cast<DWORD>(kFadeMs);
        }
        const auto remaining = static_cast<int32_t>(m_dwFadeEnd - dwNow);
        m_fFadeAlpha = remaining > 0 ? static_cast<float>(remaining) / kFadeMs : 0.0f;
        alpha_ref = ThirtyTwoBits() ? 170 : 175;
    } else {
        m_fFadeAlpha = 0;
        return false;
    }
    if (entered) m_fFadeAlpha = 1;
    if (m_fFadeAlpha <= 0.001f || g_pMeshManager == nullptr) return true;
    for (int i = 0; i < 4; ++i) {
        const int type = m_sMeshTypes[i];
        if (type <= 0 || (i == 3 && m_cMotion == 3)) continue;
        JMesh* mesh = g_pMeshManager->GetMesh(type, 0);
        if (mesh == nullptr) continue;
        m_fHalfSize = mesh->m_fSize / 2;
        mesh->m_fScaleXZ = mesh->m_fScaleY = m_fScale;
        D3DMATERIAL9 material{};
        material.Diffuse = material.Ambient = {m_vLight[0], m_vLight[1], m_vLight[2], m_fFadeAlpha};
        material.Emissive.a = m_fFadeAlpha;
        material.Power = 128.0f;
        rd->SetRenderState(D3DRS_LIGHTING, 1);
        rd->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        rd->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
        rd->SetRenderState(D3DRS_FOGENABLE, static_cast<DWORD>(rd->m_bFogEnable));
        rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        rd->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        rd->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        rd->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        rd->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        rd->SetRenderState(D3DRS_ALPHAREF, ThirtyTwoBits() ? 6 : 2);
        rd->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        rd->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
        rd->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_COLOR1);
        rd->SetRenderState(D3DRS_COLORVERTEX, 1);
        rd->SetRenderState(D3DRS_ZENABLE, 1);
        if (m_fFadeAlpha > 0.999f) {
            rd->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
            rd->SetRenderState(D3DRS_ALPHAREF, static_cast<DWORD>(alpha_ref));
            rd->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
        } else {
            rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        }
        mesh->Draw(type, material, 0, m_fX, m_fHeight, m_fZ, m_fYaw, m_fPitch, m_fRoll, 0, 0, 0, nullptr, -1,
                   0, 0, 0);
    }
    return true;
}

// Prepares the device for drawing untextured geometry in the vehicle's space: the vertices must
// consist of a position and a diffuse colour, and the first four texture stages are emptied.
void JVehicle::SetupTransform() {
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr) return;
    const D3DXMATRIX matrix = GetMatrix();
    rd->m_pd3dDevice->SetTransform(D3DTS_WORLD, &matrix);
    rd->m_pd3dDevice->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    for (DWORD stage = 0; stage < 4; ++stage) rd->SetTexture(stage, nullptr);
}
