// Movement and the per-frame update: moves along the short paths the server and the own movement
// give, ground following, turning, hops, lighting and fades, visibility by camera distance, and
// the end of a character's life in the scene.
#include <algorithm>
#include <cmath>

#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/msg_header.h"
#include "base/outgoing_messages.h"
#include "data/object_manager_state.h"
#include "environment/jcamera.h"
#include "platform/system/math_constants.h"
#include "render/render_device.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/jhuman_internal.h"
#include "world/jvehicle.h"
#include "world/mesh_manager.h"
#include "world/world_field_state.h"
#include "world/world_scene_base.h"

namespace {

constexpr float kTwoPi = 2.0f * kPi;
constexpr float kOneDegree = 0.017453293f;
constexpr DWORD kTurnMs = 150;
constexpr DWORD kHopMs = 700;
constexpr DWORD kHideAfterMs = 1000;
constexpr DWORD kBalloonMs = 4000;
constexpr DWORD kRebuildDelayMs = 3000;
constexpr DWORD kDeathNoticeMs = 500;
constexpr int32_t kDeathFlightMs = 500;
constexpr DWORD kDeadRemovalMs = 5000;
constexpr DWORD kFarCleanupMs = 30000;
constexpr float kFarCleanupDistSq = 6400.0f;
constexpr DWORD kBoatMoveMs = 1200;
constexpr DWORD kClimbMs = 2000;
constexpr float kClimbHeight = 5.0f;
constexpr int kMoveModeBoat = 24;
constexpr int kMotionWalk = 3;
constexpr int kMotionRun = 4;
constexpr int kMotionJump = 25;

// The signed difference survives a wrap of the clock and turns negative for a start still ahead:
// now 1000 and start 1200 give -200. The spawn fade and the move progress handle that case.
float Elapsed(DWORD dwNow, DWORD dwStart) {
    return static_cast<float>(static_cast<int32_t>(dwNow - dwStart));
}

// Moves an angle by whole turns so that it lies within pi of the reference.
float NearestTurn(float fAngle, float fReference) {
    while (fAngle - fReference > kPi) fAngle -= kTwoPi;
    while (fReference - fAngle > kPi) fAngle += kTwoPi;
    // For example, 3.0 against a reference of -3.0 becomes -3.283, so the turn covers 0.283
    // radians instead of 6.
    return fAngle;
}

const JVehicle* VehicleOfKey(const WorldSceneBase* scene, int nKey) {
    if (scene == nullptr || nKey <= 0) return nullptr;
    for (const JVehicle* vehicle : scene->m_pVehicles)
        if (vehicle != nullptr && vehicle->m_cKey == nKey) return vehicle;
    return nullptr;
}

}  // namespace

// The character the camera follows: its followed object when that is a character, else the own one.
JHuman* CameraTargetHuman() {
    WorldSceneBase* scene = CurrentSceneBase();
    JCamera* camera = CurrentCamera();
    if (camera != nullptr && camera->m_pTarget != nullptr && camera->m_pTarget->m_nType == kCharacterType)
        return static_cast<JHuman*>(camera->m_pTarget);
    return scene != nullptr ? scene->m_pMyHuman : nullptr;
}

D3DXVECTOR3 CameraEye() {
    if (JCamera* camera = CurrentCamera()) return {camera->m_vEye.x, camera->m_vEye.y, camera->m_vEye.z};
    if (g_pRenderDevice != nullptr) return g_pRenderDevice->m_vEye;
    return {0, 0, 0};
}

// ---- placement ----------------------------------------------------------------------------------

void JHuman::GetPosition(float* pX, float* pZ) const {
    *pX = m_fX;
    *pZ = m_fZ;
    if (const JVehicle* vehicle = VehicleOfKey(CurrentSceneBase(), m_cVehicleKey)) {
        *pX -= vehicle->m_fX;
        *pZ -= vehicle->m_fZ;
    }
}

// Collapses the path onto one point. A start time of 0 tells Update that no move is running, so it
// takes the target as the place; the current position itself is not changed here.
void JHuman::SetPositionNow(float x, float z) {
    m_fPathStartX = m_fPathTargetX = m_fAimX = x;
    m_fPathStartZ = m_fPathTargetZ = m_fAimZ = z;
    m_dwMoveStartTime = 0;
}

void JHuman::SetPosition(float x, float fHeight, float z) {
    SetPositionNow(x, z);
    SetPositionEx(x, fHeight, z);
    m_fServerX = x;
    m_fServerZ = z;
    // With both ends of the height easing equal, the next update yields this height at whatever
    // progress the easing clock shows. This has to follow the placement, which supplies m_fHeight.
    m_fGroundHeight = m_fHeightTarget = m_fHeightFrom = m_fHeight;
}

void JHuman::SetPositionEx(float x, float fHeight, float z) {
    SetPositionRaw(x, fHeight, z);
    m_fLastPlacedX = x;
    m_fLastPlacedHeight = fHeight;
    m_fLastPlacedZ = z;
    const float raised = fHeight + m_fHeightOffset;
    if (m_cLoadState.load() == kModelReady) {
        // A rider's body stands at the origin: its seat on the mount places it.
        if (m_pSecondModel != nullptr && m_pSecondModel->m_bLoading.load() == 0) {
            m_pSecondModel->SetPosition(x, raised, z);
            if (JSkinMesh* model = ReadyModel()) model->SetPosition(0, 0, 0);
        } else if (JSkinMesh* model = ReadyModel()) {
            model->SetPosition(x, raised, z);
        }
        if (m_pAttachedModel != nullptr && m_pAttachedModel->m_bLoading.load() == 0)
            m_pAttachedModel->SetPosition(x + m_vAttachedOffset[0], fHeight + m_vAttachedOffset[1],
                                          z + m_vAttachedOffset[2]);
    }
    WorldFieldState* world = CurrentWorldField();
    if (world == nullptr || !m_bPartyMember) return;
    for (auto& group : world->m_PartyValues) {
        for (PartyValueEntry& entry : group) {
            // An entry whose place reads (1, 1) is left as it is.
            if (entry.nId != m_nId || entry.nId == 0 || (entry.fX == 1 && entry.fZ == 1)) continue;
            entry.fX = std::trunc(x);
            entry.fZ = std::trunc(z);
        }
    }
}

void JHuman::SetAngle(float a0, float a1, float a2) {
    JObject::SetAngle(a0, a1, a2);
    JSkinMesh* model = ReadyModel();
    if (model == nullptr) return;
    // The models take the yaw, index 1, as their first argument. Without a ready body the method
    // has already returned, and the mount and the attached model are not turned either.
    model->SetAngle(m_vAngle[1], m_vAngle[0], m_vAngle[2]);
    if (m_pSecondModel != nullptr && m_pSecondModel->m_bLoading.load() == 0)
        m_pSecondModel->SetAngle(m_vAngle[1], m_vAngle[0], m_vAngle[2]);
    if (m_pAttachedModel != nullptr && m_pAttachedModel->m_bLoading.load() == 0)
        m_pAttachedModel->SetAngle(m_vAngle[1], m_vAngle[0], m_vAngle[2]);
}

// Start and target of the turn become equal, so UpdateTurn finds a difference of 0 and leaves this
// angle alone.
void JHuman::SetAngleNow(float a0, float a1, float a2) {
    m_dwTurnStartTime = 0;
    m_fTargetAngle = a1;
    m_fTurnStartAngle = a1;
    SetAngle(a0, a1, a2);
}

// ---- moving -------------------------------------------------------------------------------------

void JHuman::MoveTo(float x, float z, int nMoveKind, int nSpeed, int nFlags) {
    const DWORD now = GameTime();
    m_dwMoveStartTime = now;
    m_dwLastActionTime = now;
    float current_x = 0;
    float current_z = 0;
    GetPosition(&current_x, &current_z);
    const bool changed = std::trunc(x) != std::trunc(current_x) || std::trunc(z) != std::trunc(current_z);
    if (nFlags == 7) {
        m_fPathTargetX += x;
        m_fPathTargetZ += z;
    } else {
        m_fPathTargetX = x;
        m_fPathTargetZ = z;
    }
    m_fPrevStartX = m_fPathStartX;
    m_fPrevStartZ = m_fPathStartZ;
    m_fPathStartX = current_x;
    m_fPathStartZ = current_z;

    const bool faces_aim = (nMoveKind >= 5 && nMoveKind <= 10) || nMoveKind == 16;
    const float dx = (faces_aim ? m_fAimX : m_fPathTargetX) - current_x;
    const float dz = (faces_aim ? m_fAimZ : m_fPathTargetZ) - current_z;
    const float yaw = m_vAngle[1];
    if (nMoveKind < 26 || nMoveKind > 34) m_fTargetAngle = std::atan2(dx, dz);
    m_fTurnStartAngle = yaw;
    if (std::fabs(dx * 100.0f) < 1.0f && std::fabs(dz * 100.0f) < 1.0f) m_fTargetAngle = yaw;
    m_fTargetAngle = NearestTurn(m_fTargetAngle, yaw);

    const float mx = m_fPathTargetX - current_x;
    const float mz = m_fPathTargetZ - current_z;
    const float distance = std::sqrt(mx * mx + mz * mz);
    const int speed = nSpeed != 0 ? nSpeed : WalkSpeed();
    if (m_byMoveMode == kMoveModeBoat)
        m_fMoveDuration = static_cast<float>(kBoatMoveMs);
    else
        // A speed of 0 arrives at once rather than dividing by it.
        m_fMoveDuration = speed > 0 ? distance * 10000.0f / static_cast<float>(speed) : 0.0f;

    // The ground at both ends, for the slow climb of the world's state 0.
    m_fMoveStartGround = m_fHeight;
    m_fMoveTargetGround = m_fHeight;
    if (WorldSceneBase* scene = CurrentSceneBase()) {
        const float start = scene->GetHeight(m_fPathStartX, m_fPathStartZ, nullptr, 1, -1);
        const float target = scene->GetHeight(m_fPathTargetX, m_fPathTargetZ, nullptr, 1, -1);
        if (start > -999.0f) m_fMoveStartGround = start;
        if (target > -999.0f) m_fMoveTargetGround = target;
    }

    if (nMoveKind == kMotionJump) {
        SetMotion(kMotionJump, 0, 1, 0, 1);
        m_dwHopStart = now;
        m_dwTurnStartTime = now;
        return;
    }
    if (changed) SetMotion(nMoveKind, nMoveKind == kMotionWalk || nMoveKind == kMotionRun ? 1 : 0);
    m_dwTurnStartTime = now;
}

void JHuman::UpdateTurn(DWORD dwNow) {
    WorldFieldState* world = CurrentWorldField();
    if (world != nullptr && IsOwnCharacter() && (m_nMotion == kMotionWalk || m_nMotion == kMotionRun) &&
        (world->m_nTurnKey[0] != 0 || world->m_nTurnKey[1] != 0))
        return;
    const float d = m_fTargetAngle - m_fTurnStartAngle;
    if (d == 0.0f) return;
    const float t = Elapsed(dwNow, m_dwTurnStartTime) / static_cast<float>(kTurnMs);
    float yaw = m_fTurnStartAngle + d * std::clamp(t, 0.0f, 1.0f);
    if (t >= 1.0f || std::fabs(d) < kOneDegree) {
        yaw = m_fTargetAngle;
        m_fTurnStartAngle = m_fTargetAngle;
    }
    SetAngle(m_vAngle[0], yaw, m_vAngle[2]);
}

// ---- the frame ----------------------------------------------------------------------------------

int JHuman::Update(DWORD dwNow) {
    // 1. The model.
    if (m_cLoadState.load() == kModelLoaded && m_sSkinType >= 0) ActivateLoadedModel();
    if (m_cLoadState.load() != kModelReady || m_sSkinType < 0 || m_sSkinType >= kSkinTypeCount) return 1;
    if (m_pSkinModel == nullptr || m_pSkinModel->m_bLoading.load() != 0) return 0;
    if (m_bBusy.load()) return 1;
    WorldSceneBase* scene = CurrentSceneBase();
    WorldFieldState* world = CurrentWorldField();
    const bool own = IsOwnCharacter() != 0;
    if (m_pSkinModel->m_bRetryMotion) {
        m_pSkinModel->m_bRetryMotion = 0;
        SetMotion(m_nMotion, 1);
    }
    // 2. A mount that waited for the body.
    if (m_bMountPending) m_bMountPending = static_cast<uint8_t>(SetMount(-1, -1));
    // 3. The hide timer.
    if (m_dwHideTime != 0 && dwNow - m_dwHideTime > kHideAfterMs) {
        if (g_bObserverMode < 2) {
            m_bShown = 0;
            m_bHidden = 1;
            m_dwHideTime = 0;
            if (g_bShowAll) m_bShown = 1;
        }
    }
    if (g_bObserverMode >= 2 && ((m_bHidden && !m_bShown.load()) || g_bShowAll == 1)) m_bShown = 1;
    // 4. The fade of the dead.
    if (m_bDeadFade && m_dwRemoveFadeDuration != 0) {
        if (m_bySeatState == 1 && static_cast<int32_t>(dwNow - m_dwRemoveFadeStart) >= 0) SetSeatEffects(1);
        if (dwNow - m_dwRemoveFadeStart > m_dwRemoveFadeDuration) {
            RemoveFromScene();
            return 0;
        }
    }
    // 5. Pulses.
    if (m_bPulse && !g_bPulseBlock) {
        const float s = std::sin(static_cast<float>(dwNow % 2000) * kPi / 2000.0f);
        m_RedMark.dwColor = 0xFF000000 | (static_cast<uint32_t>(255.0f * std::fabs(s)) << 16);
    }
    if (m_byHostileMark != 0 || m_byNameState == 4) {
        const float s = std::sin(static_cast<float>(dwNow % 1500) * kPi / 1500.0f);
        const uint32_t red = 0xFF000000 | (static_cast<uint32_t>(255.0f * std::fabs(s)) << 16);
        if (m_byHostileMark != 0) m_HpBar.dwColor = red;
        m_NameLabel.SetColor(red);
    }
    // 6. A delayed rebuild.
    if (m_dwRebuildTime != 0 && dwNow - m_dwRebuildTime >= kRebuildDelayMs) {
        m_dwRebuildTime = 0;
        m_bFirstBuild = 1;
        Init();
        if (ReadyModel() == nullptr) return 1;
    }
    // 7. The scene's notice after a death.
    if (m_dwDeathTime != 0 && m_sSceneNotice != 0 && static_cast<int32_t>(dwNow - m_dwDeathTime) > 500 &&
        world != nullptr) {
        world->OnDeathTimeNotice();
        m_sSceneNotice = 0;
        m_bDeathNotice = 0;
    }
    static_assert(kDeathNoticeMs == 500);
    // The flight a dead character sends to the target the server named (message 0x1027 keeps the
    // target id in the display value and the flight's kind in the attack flags).
    if (m_dwDeathTime != 0 && m_wDisplayValue != 0 &&
        static_cast<int32_t>(dwNow - m_dwDeathTime) > kDeathFlightMs && world != nullptr) {
        world->QueueDeathFlight(this, m_wDisplayValue, m_byAttackFlags);
        m_wDisplayValue = 0;
        m_byAttackFlags = 0;
    }
    // 8. Removal of the dead and of the far.
    if (!own) {
        bool remove = m_dwDeathTime != 0 &&
                      static_cast<int32_t>(dwNow - m_dwDeathTime) >= static_cast<int32_t>(kDeadRemovalMs);
        if (!remove && world != nullptr && m_fDistSq > kFarCleanupDistSq && world->m_dwFarCleanupTime != 0 &&
            dwNow - world->m_dwFarCleanupTime > kFarCleanupMs) {
            world->m_bFarCleanup = 1;
            remove = true;
        }
        if (remove) {
            for (DWORD& time : m_dwHitTime) time = 0;
            RemoveFromScene();
            return 1;
        }
    }
    // 9. Visibility.
    m_bVisible = static_cast<uint8_t>(UpdateCameraDistance());
    if (CameraTargetHuman() == this) m_bVisible = 1;
    // 10 and 11. Progress along the move.
    const float duration = m_fMoveDuration;
    float t = duration > 0 ? Elapsed(dwNow, m_dwMoveStartTime) / duration : 1.0f;
    if (m_byMoveMode != kMoveModeBoat && scene != nullptr && scene->m_nSceneID != kSceneLogin &&
        g_bMoveEasing && t < 1.0f &&
        ((duration > 510.0f && m_nMotion != kMotionWalk) || m_nMotion == 29 || m_nMotion == 30))
        t = std::sin(t * kPi / 2.0f);
    if (world != nullptr && world->m_nWorldState == 0 &&
        std::fabs(m_fMoveTargetGround - m_fMoveStartGround) > kClimbHeight)
        t = Elapsed(dwNow, m_dwMoveStartTime) / static_cast<float>(kClimbMs);
    const bool moving = m_dwMoveStartTime != 0;
    if (duration <= 0 || t >= 1.0f || !moving) {
        t = 1.0f;
        if (m_bRemoveOnArrival) {
            RemoveFromScene();
            return 0;
        }
        if (own && world != nullptr && world->m_bArrivalPending) world->m_bArrivalPending = 0;
    }
    t = std::max(t, 0.0f);
    // 12. Position.
    float x = m_fPathTargetX;
    float z = m_fPathTargetZ;
    if (t < 1.0f && moving) {
        x = m_fPathStartX + (m_fPathTargetX - m_fPathStartX) * t;
        z = m_fPathStartZ + (m_fPathTargetZ - m_fPathStartZ) * t;
    }
    if (const JVehicle* vehicle = VehicleOfKey(scene, m_cVehicleKey)) {
        if (own && world != nullptr) {
            world->m_fVehicleLocalX = x;
            world->m_fVehicleLocalZ = z;
        }
        x += vehicle->m_fX;
        z += vehicle->m_fZ;
    }
    // 13. Height.
    const float previous = m_fHeight;
    float height = previous;
    const bool zones_loading = scene != nullptr && scene->m_nLoadRequest.load() != 0;
    const float ease_ms = previous < m_fHeightTarget ? 50.0f : 100.0f;
    const float ease = m_dwHeightEaseStart != 0 ? Elapsed(dwNow, m_dwHeightEaseStart) / ease_ms : 1.0f;
    if (x != m_fLastPlacedX || z != m_fLastPlacedZ) {
        float ground =
            scene != nullptr ? scene->GetHeight(x, z, nullptr, 1, m_cVehicleKey > 0 ? m_nId : -1) : -1000.0f;
        const bool ceiling = scene != nullptr && scene->m_nZoneX == 13 && scene->m_nZoneZ == 2 &&
                             ground >= 99.5f && previous < 99.0f;
        if (ground > -999.0f && !ceiling) {
            m_fGroundHeight = ground;
            if (ease >= 1.0f) {
                m_fHeightFrom = previous;
                m_fHeightTarget = ground;
                m_dwHeightEaseStart = dwNow;
            }
        }
    }
    if (g_nGroundMode == 1) {
        height = m_fHeightTarget;
    } else if (!zones_loading) {
        const float e = m_dwHeightEaseStart != 0
                            ? std::clamp(Elapsed(dwNow, m_dwHeightEaseStart) / ease_ms, 0.0f, 1.0f)
                            : 1.0f;
        height = m_fHeightFrom + (m_fHeightTarget - m_fHeightFrom) * e;
    }
    // 14. The hop.
    if (m_dwHopStart != 0) {
        const float s = Elapsed(dwNow, m_dwHopStart) / static_cast<float>(kHopMs);
        if (s > 1.0f) {
            m_dwHopStart = 0;
            m_fHeightOffset = 0;
        } else {
            m_fHeightOffset = std::sin(s * kPi) * (own ? 1.6f : 0.8f) * ModelHeight();
        }
        if (own)
            if (JCamera* camera = CurrentCamera()) camera->m_fHeightOffset = m_fHeightOffset;
    }
    // 15 to 17. Detail, turning, motions.
    if (!UpdateRiderDetailLevel()) UpdateDetailLevel();
    UpdateTurn(dwNow);
    UpdateMotionEnd(t);
    UpdateFootsteps(dwNow);
    if (m_pAttachedModel != nullptr) UpdateAttachedModelFloat(dwNow);
    UpdateTimedMotionEffects(dwNow);
    if (t >= 1.0f && (m_nMotion == kMotionWalk || m_nMotion == kMotionRun)) SetIdleMotion();
    // 18 to 21. Hits, placement, shadow, picking.
    ApplyPendingHits(dwNow);
    if (m_sSkinType < 0) return 0;
    SetPositionEx(x, height, z);
    if ((g_nGroundMode == 1 || !zones_loading) && scene != nullptr && scene->m_pCurrentGround != nullptr &&
        m_bVisible)
        PlaceShadow(x, z, scene->m_pCurrentGround);
    if (m_nHP > 0) IsPicked();
    // 22. Head, effects, shape, light.
    UpdateHeadLook(dwNow);
    UpdateEffectSlots(dwNow);
    if (m_dwShapeStart != 0) UpdateBodyShape(dwNow);
    UpdateLighting(dwNow);
    // 23. The balloon and the name colours.
    if (m_dwBalloonTime != 0 && dwNow - m_dwBalloonTime > kBalloonMs) {
        m_dwBalloonTime = 0;
        m_BalloonLines[0].Show(0);
    }
    UpdateNameColor();
    return 1;
}

int JHuman::UpdateCameraDistance() {
    if (ReadyModel() == nullptr) return 0;
    WorldSceneBase* scene = CurrentSceneBase();
    const bool own = IsOwnCharacter() != 0;
    if (!own && m_bHidden && !m_bShown.load() && g_bObserverMode < 2 && !g_bShowAll) return 0;
    const D3DXVECTOR3 eye = CameraEye();
    const float y = m_fHeight + m_fHeightOffset;
    const JHuman* target = CameraTargetHuman();
    if (target != nullptr) {
        const float dx = target->m_fX - m_fX;
        const float dy = target->m_fHeight + target->m_fHeightOffset - y;
        const float dz = target->m_fZ - m_fZ;
        m_fTargetDistSq = dx * dx + dy * dy + dz * dz;
    }
    const float ex = eye.x - m_fX;
    const float ey = eye.y - y;
    const float ez = eye.z - m_fZ;
    m_fDistSq = ex * ex + ey * ey + ez * ez;
    m_fEyeDistSq = m_fDistSq;
    if (target == nullptr) m_fTargetDistSq = m_fDistSq;
    if (scene != nullptr && IsWorldSceneId(scene->m_nSceneID) && target != this && m_fDistSq < 6.0f) return 0;
    if (m_fDistSq < m_fViewDistSq) return IsInFrustum(0);
    return g_bObserverMode ? IsInFrustum(0) : 0;
}

void JHuman::UpdateLighting(DWORD dwNow) {
    WorldSceneBase* scene = CurrentSceneBase();
    WorldFieldState* world = CurrentWorldField();
    JSkinMesh* body = m_pSkinModel;
    if (body == nullptr) return;
    // The hit pause: the animation holds for the pause and then goes on where it stopped. It ends
    // once per hit: a hold set later (the death pose) is not the pause's, and letting the old hit
    // release it would push its start further back on every frame until the motion replays.
    if (m_dwHitPauseTime != 0 && dwNow - m_dwHitPauseTime >= 100) {
        if (body->m_bHoldFrame) {
            body->m_dwStartTime += m_dwHitPauseTime - dwNow;
            body->m_bHoldFrame = 0;
        }
        m_dwHitPauseTime = 0;
    }
    float ambient = 0.3f;
    float diffuse[3] = {0.8f, 0.8f, 0.8f};
    if (scene != nullptr && scene->m_nSceneID == kSceneLogin) {
        ambient = 0.8f;
    } else if (scene != nullptr) {
        float zone[4] = {};
        float ground[3] = {};
        scene->GetZoneLight(zone, m_fX, m_fZ);
        scene->GetGroundLight(ground, m_fX, m_fZ);
        JCamera* camera = CurrentCamera();
        const float view = camera != nullptr ? std::max(camera->m_fViewLight * 8.0f, 0.05f) : 1.0f;
        const float factor = g_bDarkMode ? 1.5f : 1.0f;
        if (g_bDarkMode) ambient = 0.5f;
        for (int i = 0; i < 3; ++i)
            diffuse[i] = std::clamp(ground[i] * factor * std::min(view, 1.0f) + zone[i] * 0.2f, 0.0f, 1.5f);
    }
    // Distance fade to the camera's target.
    float near_sq = 1444.0f;
    float far_sq = 1600.0f;
    float span = 156.0f;
    if (m_bBigView || (scene != nullptr && scene->m_nSceneID == kSceneLogin) ||
        (world != nullptr && m_byMoveMode >= 23 && m_byMoveMode <= kMoveModeBoat &&
         world->m_nBoatMode == 4)) {
        near_sq = 22500.0f;
        far_sq = 25600.0f;
        span = 3100.0f;
    } else if (scene != nullptr && scene->m_nZoneX == 13 && scene->m_nZoneZ == 14) {
        near_sq = 2888.0f;
        far_sq = 3200.0f;
        span = 312.0f;
    } else if (g_bObserverMode) {
        near_sq = 5776.0f;
        far_sq = 6400.0f;
        span = 624.0f;
    }
    float alpha = 1.0f;
    if (m_fTargetDistSq > near_sq) alpha = std::clamp((far_sq - m_fTargetDistSq) / span, 0.0f, 1.0f);
    if (world != nullptr && m_fEyeDistSq < 10.0f && CameraTargetHuman() != this) alpha = 1.0f;
    if (m_dwDeathTime != 0 && static_cast<int32_t>(dwNow - m_dwDeathTime) > 0)
        alpha = std::min(alpha, std::max(0.0f, 1.0f - Elapsed(dwNow, m_dwDeathTime) / 5000.0f));
    if (m_dwSpawnTime != 0) {
        const float since = Elapsed(dwNow, m_dwSpawnTime);
        if (since < 0)
            alpha = 0;
        else if (since < 1000.0f)
            alpha = std::min(alpha, since / 1000.0f);
    }
    if (scene != nullptr && scene->m_pPickedHuman == this) {
        diffuse[0] = diffuse[1] = diffuse[2] = 1.0f;
        ambient = 1.0f;
    }
    if ((m_bHidden && m_bShown.load()) || (IsOwnCharacter() && world != nullptr && world->m_bHalfAlpha))
        alpha = std::min(alpha, 0.5f);
    if (m_dwRemoveFadeDuration != 0 && m_bDeadFade)
        alpha = std::min(alpha, std::max(0.0f, 1.0f - Elapsed(dwNow, m_dwRemoveFadeStart) /
                                                          static_cast<float>(m_dwRemoveFadeDuration)));
    m_fAlpha = alpha;
    for (JSkinMesh* model : {m_pSkinModel, m_pAttachedModel, m_pSecondModel, m_pExtraModel}) {
        if (model == nullptr) continue;
        model->m_Material.Ambient = {ambient, ambient, ambient, model->m_Material.Ambient.a};
        model->m_Material.Diffuse = {diffuse[0], diffuse[1], diffuse[2], alpha};
    }
}

void JHuman::UpdateHeadLook(DWORD /*dwNow*/) {
    JSkinMesh* body = ReadyModel();
    if (body == nullptr) return;
    const D3DXVECTOR3 eye = CameraEye();
    float dx = eye.x - m_fX;
    float dz = eye.z - m_fZ;
    const float length = std::sqrt(dx * dx + dz * dz);
    // With the eye straight above or below there is no horizontal direction; dx and dz stay 0 and
    // the division is skipped.
    if (length > 0) {
        dx /= length;
        dz /= length;
    }
    // The slope to the eye, with the distance held at 1 or more so that a near camera does not
    // throw the point far up. An eye 10 away and 5 higher gives 0.5 and a look point 1.3 above the
    // character's height.
    const float dy = length > 0 ? (eye.y - m_fHeight) / std::max(length, 1.0f) : 0.0f;
    m_vLookPoint[0] = m_fX + dx * 0.7f;
    m_vLookPoint[1] = m_fHeight + 0.7f + 1.2f * dy;
    m_vLookPoint[2] = m_fZ + dz * 0.7f;
    m_byHeadLook = static_cast<uint8_t>(m_sSkinType <= 99 ? 4 : 0);
}

// ---- leaving ------------------------------------------------------------------------------------

void JHuman::RemoveFromScene() {
    m_dwRemoveFadeDuration = 0;
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene == nullptr || scene->m_pMyHuman == this || m_nId == -1 || !IsWorldSceneId(scene->m_nSceneID))
        return;
    if (g_pObjectManager != nullptr && g_pObjectManager->m_pEventActor == this) {
        if (g_pObjectManager->m_bEventObject) {
            SendHeaderOnly(kMsgStopEventScene);
            g_pObjectManager->ClearEventFlag();
        }
        g_pObjectManager->StopEventScene(0);
    }
    if (m_sLoopSound >= 0 && g_pFModManager != nullptr) {
        g_pFModManager->StopSound(m_sLoopSound);
        m_sLoopSound = -1;
    }
    if (WorldFieldState* world = CurrentWorldField()) world->ForgetEntity(this);
    // Last: the container resets this record.
    if (scene->m_pHumanContainer != nullptr) scene->m_pHumanContainer->RemoveById(m_nId, 0);
}
