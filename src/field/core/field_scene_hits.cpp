// The hit-damage queue: a reported hit is spread over the hits of the attacker's motion, each
// timed to the frame that lands it plus the travel time of a projectile, and written into the
// struck character's timed hit entries (its own update shows them). Hits of skills with a shake
// strength shake the camera through a small scheduler. Action results the server delays wait in
// 32 slots until their time. Two presentation helpers of the companion interaction close the file:
// an effect started in front of the camera and the screen rectangle of the companion's look box.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/app_state.h"
#include "base/game_clock.h"
#include "base/msg_header.h"
#include "data/object_manager_state.h"
#include "effect/effect_manager.h"
#include "effect/jeffect.h"
#include "environment/jcamera.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_effects.h"
#include "field/core/field_scene_rules.h"
#include "platform/system/math_constants.h"
#include "render/render_device.h"
#include "world/jhuman.h"
#include "world/jskin_mesh.h"
#include "world/mesh_manager.h"

// Turns reported results into timed entries and plays them back when their time comes.
// QueueHitDamage writes the struck character's entries and, for shaking skills, the shake times;
// ChooseCameraShake settles which skill's shake governs, and UpdateCameraShake reads both each
// frame. QueueActionResult fills the delayed slots and ApplyDueActionResults empties them. In
// these stores a time of 0 marks a free place, so due times pass through Occupied first. The
// remaining helpers stand apart from the queues.
int32_t g_nShakeSkill = 0;
DWORD g_dwShakeStart = 0;

using field_rules::SkillView;
using field_rules::TimeBefore;

namespace {

constexpr int kLastSkillId = 11999;
constexpr int kFramesWithoutModel = 100;
constexpr int kMaxHits = 8;
constexpr int kFirstFreeSearch = 8;
constexpr DWORD kShortestTravel = 200;
constexpr DWORD kDefaultShakeTime = 200;
constexpr int kHalvedTravelTargetType = 23;
constexpr int kFlightTimeKind = 4;
constexpr int kAttackSpeedAbility = 81;
constexpr uint8_t kDoubleHit = 0x40;
constexpr uint8_t kStrangerHit = 0x20;
constexpr float kShakeAmplitude = 0.005f;
// The short form's delay of 1 waits this long.
constexpr DWORD kShortFormDelayOne = 301;

bool ValidSkill(int nSkill) {
    return nSkill >= 1 && nSkill <= kLastSkillId;
}

bool TravelKindMoves(int nKind) {
    return nKind == 0 || nKind == 3 || nKind == 4 || nKind == 5;
}

// A game time that must not read as "free" (0).
DWORD Occupied(DWORD dwTime) {
    // Without this, a sum that wraps to exactly 0 would make the entry look free and the hit or
    // result would be lost; it comes 1 ms late instead.
    return dwTime != 0 ? dwTime : 1;
}

DWORD ShakeLength(int nSkill) {
    const DWORD length = ValidSkill(nSkill) ? SkillView(nSkill).ShakeTime() : 0;
    return length != 0 ? length : kDefaultShakeTime;
}

// The ones digit scales the yaw and the tens digit the pitch, while the hundreds digit is left
// out: 132 gives 3 * 3 + 2 * 2 = 13.
int ShakeStrength(int nSkill) {
    const int digits = SkillView(nSkill).ShakeDigits();
    const int ones = digits % 10, tens = digits / 10 % 10;
    return tens * tens + ones * ones;
}

// The hits the attacker's playing animation lands: their count (1..8) and each one's frame; one
// hit without frames when the model or its animation is unknown.
struct HitFrames {
    int nCount = 1;
    bool bKnown = false;
    int64_t nFrame[kMaxHits] = {};
};

HitFrames AttackerHitFrames(const JSkinMesh* pModel, int nSkinType) {
    HitFrames hits;
    if (pModel == nullptr || nSkinType < 0 || nSkinType >= kSkinKindCount || pModel->m_nMotion < 0 ||
        pModel->m_nMotion >= kMaxAnimations)
        return hits;
    const SkinKind& kind = g_SkinKinds[nSkinType];
    const uint32_t count = kind.dwAniValue[pModel->m_nMotion];
    // A count outside 1..8 is taken as one hit, not cut to 8: 12 becomes 1. This also keeps the
    // later divisions by the count from dividing by 0.
    hits.nCount = count >= 1 && count <= kMaxHits ? static_cast<int>(count) : 1;
    hits.bKnown = true;
    for (int j = 0; j < kEventsPerAnimation && j < kMaxHits; ++j)
        hits.nFrame[j] = kind.Events[pModel->m_nMotion][j].dwValue;
    return hits;
}

// A value truncated to int32; 0 when undefined.
int32_t ClampToInt(double dValue) {
    // NaN alone differs from itself. The clamp comes before the cast because converting an
    // out-of-range double to int32 is undefined.
    if (!(dValue == dValue)) return 0;
    return static_cast<int32_t>(std::clamp(dValue, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                           static_cast<double>(std::numeric_limits<int32_t>::max())));
}

// Wrapping sum, as the 32-bit fields would give it.
int32_t WrappingSum(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// A frame offset turned into milliseconds after t0; huge offsets from the data wrap like the clock.
DWORD FrameTime(int64_t nFrames, const JSkinMesh& model) {
    // A frame time of 10 with 3 ticks per key puts frame 20 at 600 ms. A negative offset wraps, so
    // adding it to t0 lands earlier.
    const int64_t frame_ms = int64_t{model.m_wFrameTime} * std::max<int>(model.m_cTicksPerKey, 1);
    return static_cast<DWORD>(static_cast<uint64_t>(nFrames) * static_cast<uint64_t>(frame_ms));
}

}  // namespace

// Returns the due time of the last hit written if writing began at entry 0, otherwise 0. Without
// an attacker the target stands in for it.
int JFieldSceneAB::QueueHitDamage(JHuman* pAttacker, JHuman* pTarget, int nSkill, int nDamage, int nAmount2,
                                  short sBonus2, BYTE byHitKind, int /*nUnused*/, BYTE byHitExtra) {
    if (pAttacker == nullptr) pAttacker = pTarget;
    if (pTarget == nullptr || pAttacker->m_sSkinType < 0) return 0;

    // 2. Hits between strangers are marked.
    const auto in_party = [this](int nId) { return nId != 0 && FindPartyMemberIndex(nId) >= 0; };
    const bool own = in_party(pAttacker->m_nId) || in_party(pTarget->m_nId) ||
                     (m_pMyHuman != nullptr && (pAttacker == m_pMyHuman || pTarget == m_pMyHuman)) ||
                     (m_pOwnPran != nullptr && pAttacker == m_pOwnPran);
    if (!own && pTarget != m_pOwnPran) byHitKind = static_cast<BYTE>(byHitKind + kStrangerHit);

    const SkillView skill(nSkill);
    const int w = skill.EffectValue(kAttackSpeedAbility);
    const JSkinMesh* model = pAttacker->ReadyModel();
    // 4. The hits count from the start of the attacker's motion (its model runs ahead by its phase).
    DWORD t0 = GameTime();
    if (model != nullptr) t0 = model->m_dwStartTime - static_cast<DWORD>(model->PhaseOffset());

    // 5. Travel, as a signed time: a negative one from the data is raised to the shortest.
    if (ValidSkill(nSkill) && TravelKindMoves(skill.TravelKind())) {
        // For kind 4 this value already is the flight time in ms; for the other kinds it is a
        // factor on the distance: distance 30 and factor 100 give 300 ms.
        int64_t travel = skill.TravelSpeed();
        if (skill.TravelKind() != kFlightTimeKind) {
            const D3DVECTOR a = {pAttacker->m_fX, pAttacker->m_fHeight, pAttacker->m_fZ};
            const D3DVECTOR b = {pTarget->m_fX, pTarget->m_fHeight, pTarget->m_fZ};
            travel =
                ClampToInt(static_cast<double>(field_effects::Distance(a, b)) * skill.TravelSpeed() / 10.0);
        }
        if (skill.TargetType() == kHalvedTravelTargetType) travel /= 2;
        // The floor comes after the halving, so 300 ms halved to 150 still ends at 200; the
        // skill's hit delay is added on top.
        travel = std::max<int64_t>(travel, kShortestTravel);
        t0 += static_cast<DWORD>(travel) + static_cast<DWORD>(skill.HitDelay());
    }

    // 6, 7. Hits and the damage of each.
    const HitFrames hits = AttackerHitFrames(model, pAttacker->m_sSkinType);
    const int n = hits.nCount;
    int64_t p = nDamage / n;
    // In a double hit only every other entry shows damage, so 100 over 4 hits gives 50 each, not
    // 25. Asking for n > 1 keeps the divisor above 0.
    if (byHitKind == kDoubleHit && n > 1) p = nDamage / (n / 2);

    // 8. A hit with damage rewrites from entry 0; a miss takes the first free one of 0..7.
    int start = 0;
    if (nDamage <= 0) {
        start = -1;
        for (int i = 0; i < kFirstFreeSearch; ++i) {
            if (pTarget->m_dwHitTime[i] == 0) {
                start = i;
                break;
            }
        }
        if (start < 0) return 0;
    }

    const int shake_digits = skill.ShakeDigits();
    // A hundreds digit other than 0 limits the shake to hits the own character deals or takes: 32
    // shakes for anyone's hit, 132 only for those.
    const bool shakes = nSkill > 0 && shake_digits != 0 &&
                        (shake_digits / 100 % 10 == 0 ||
                         (m_pMyHuman != nullptr && (pAttacker == m_pMyHuman || pTarget == m_pMyHuman)));
    const D3DVECTOR toward =
        field_effects::UnitVector({pTarget->m_fX, pTarget->m_fHeight, pTarget->m_fZ},
                                  {pAttacker->m_fX, pAttacker->m_fHeight, pAttacker->m_fZ});
    // Skin type 2, variant 1 and motion 33 pack to 0x02010021. Going through uint8_t keeps a
    // negative variant from spilling into the skin type's byte.
    const uint32_t motion_word = static_cast<uint32_t>(pAttacker->m_sSkinType & 0xFF) << 24 |
                                 static_cast<uint32_t>(static_cast<uint8_t>(pAttacker->m_cVariant)) << 16 |
                                 static_cast<uint32_t>(pAttacker->m_nMotion & 0xFFFF);
    DWORD last = 0;
    // A miss may start as late as entry 7, so the second bound stops hits that would run past the
    // record array.
    for (int j = 0; j < n && start + j < kHumanHitRecords; ++j) {
        const int e = start + j;
        int64_t damage = p;
        // Small damage divides to 0: 5 over 8 hits would show nothing, so the first entry carries
        // the full 5 and the others 0.
        if (j == 0 && damage < 1) damage = nDamage;
        // The frame the hit lands at, counted from the first hit for travel kind 0.
        int64_t f = kFramesWithoutModel;
        if (hits.bKnown) {
            f = hits.nFrame[j];
            if (skill.TravelKind() == 0) f -= hits.nFrame[0];
        }
        if (skill.TravelSpeed() > 0 && n == 1) f = 0;
        // A value above 10 for ability 81 replaces whatever frame was chosen and gives all hits
        // the same one: attack speed 1000 and a value of 20 give frame 20.
        if (w > 10)
            f = static_cast<int64_t>(static_cast<float>(pAttacker->m_sAttackSpeed) * 0.4f /
                                     static_cast<float>(w));
        // Without a model there is no frame length, so the hit falls a flat 100 ms after t0,
        // whatever f says.
        const DWORD due = Occupied(model != nullptr ? t0 + FrameTime(f, *model) : t0 + kFramesWithoutModel);

        pTarget->m_dwHitTime[e] = due;
        pTarget->m_sHitSkill[e] = static_cast<int16_t>(nSkill);
        pTarget->m_dwHitKinds[e] = motion_word;
        pTarget->m_sHitEffect[e] = pAttacker->m_sNpcIndex;
        pTarget->m_sHitFrame[e] = 0;
        // The shares alternate by one around the even split: 100 over 4 hits shows as 26, 24, 26,
        // 24.
        if (p > 1 && n > 1) damage += j % 2 == 0 ? 1 : -1;
        const int32_t shown = ClampToInt(static_cast<double>(damage));
        pTarget->m_nHitNumber[e] = j == 0 && sBonus2 != 0 ? WrappingSum(nAmount2, sBonus2) : nAmount2;
        if (byHitKind == kDoubleHit) {
            // Entries work in pairs: the even one carries the damage, the odd one carries the
            // double mark and 0 damage.
            const bool second = j % 2 == 1;
            pTarget->m_nHitDamage[e] = second ? 0 : shown;
            pTarget->m_byHitFlags[e] = second ? kDoubleHit : 0;
            pTarget->m_byHitFlags2[e] = 0;
        } else {
            pTarget->m_nHitDamage[e] = shown;
            pTarget->m_byHitFlags[e] = byHitKind;
            pTarget->m_byHitFlags2[e] = byHitExtra;
        }
        if (shakes) {
            m_dwShakeTimes[e] = due;
            ChooseCameraShake(nSkill, due);
        }
        if (pAttacker != pTarget) {
            pTarget->m_vHitPos[e][0] = toward.x;
            pTarget->m_vHitPos[e][1] = toward.y;
            pTarget->m_vHitPos[e][2] = toward.z;
        }
        last = due;
    }
    return start == 0 ? static_cast<int>(last) : 0;
}

void JFieldSceneAB::ChooseCameraShake(int nSkill, DWORD dwTime) {
    // A new shake takes over if none was chosen yet, if it begins no earlier than the current
    // one's end, or if it is stronger. With a start of 1000 and a length of 200, one due at 1100
    // needs the greater strength and one at 1200 does not.
    const bool replace = !ValidSkill(g_nShakeSkill) ||
                         !TimeBefore(dwTime, g_dwShakeStart + ShakeLength(g_nShakeSkill)) ||
                         (ValidSkill(nSkill) && ShakeStrength(nSkill) > ShakeStrength(g_nShakeSkill));
    if (!replace) return;
    g_nShakeSkill = nSkill;
    g_dwShakeStart = dwTime;
}

void JFieldSceneB::UpdateCameraShake(DWORD dwTime) {
    const bool running = ValidSkill(g_nShakeSkill);
    const DWORD length = ShakeLength(g_nShakeSkill);
    const int digits = running ? SkillView(g_nShakeSkill).ShakeDigits() : 0;
    JCamera* camera = CurrentCamera();
    for (DWORD& due : m_dwShakeTimes) {
        if (due == 0 || !TimeBefore(due, dwTime)) continue;
        DWORD elapsed = dwTime - due;
        if (elapsed > length) {
            elapsed = length;
            due = 0;
        }
        const float s = std::sin(static_cast<float>(elapsed) / 100.0f * 2 * kPi) * kShakeAmplitude;
        if (camera == nullptr) continue;
        if (!running) {
            camera->m_fShakeYaw = s;
        } else {
            camera->m_fShakeYaw = static_cast<float>(digits % 10) * s;
            camera->m_fShakePitch = static_cast<float>(digits / 10 % 10) * s;
        }
    }
}

int JFieldSceneB::QueueActionResult(char* pMsg) {
    if (pMsg == nullptr) return 0;
    uint32_t delay = 0;
    std::memcpy(&delay, pMsg + kDelayedResultDueOffset, sizeof(delay));
    if (delay == 0) return 0;
    uint8_t* slot = nullptr;
    for (auto& candidate : m_DelayedResults) {
        uint32_t due = 0;
        std::memcpy(&due, candidate + kDelayedResultDueOffset, sizeof(due));
        if (due == 0) {
            slot = candidate;
            break;
        }
    }
    if (slot == nullptr) return 0;
    MSG_Header header;
    std::memcpy(&header, pMsg, sizeof(header));
    const DWORD now = GameTime();
    DWORD due = now + delay;
    if (header.Size == kShortActionResultSize) {
        std::memset(slot, 0, kDelayedResultSize);
        std::memcpy(slot, pMsg, kShortActionResultSize);
        if (delay == 1) due = now + kShortFormDelayOne;
    } else {
        // The message is the road's zeroed copy: past a short message's end this copies zeros.
        std::memcpy(slot, pMsg, kDelayedResultSize);
    }
    due = Occupied(due);
    std::memcpy(slot + kDelayedResultDueOffset, &due, sizeof(due));
    return 1;
}

void JFieldSceneB::ApplyDueActionResults(DWORD dwTime) {
    // A due result is applied from a zeroed copy of the road's size, as a received message is.
    static std::array<char, kMessageCopySize> copy;
    for (auto& slot : m_DelayedResults) {
        uint32_t due = 0;
        std::memcpy(&due, slot + kDelayedResultDueOffset, sizeof(due));
        if (due == 0 || !TimeBefore(due, dwTime)) continue;
        copy.fill(0);
        std::memcpy(copy.data(), slot, kDelayedResultSize);
        ApplyActionResult(copy.data(), 1);
        std::memset(slot, 0, kDelayedResultSize);
    }
}

void JFieldSceneAB::KnockbackIfBoth(JHuman* pStruck, JHuman* pOther, int a, int b) {
    if (pStruck == nullptr || pOther == nullptr) return;
    // pOther is only a condition here; the motion plays on pStruck alone.
    pStruck->PlaySkillMotion(a, 0, b, 1.0f);
}

void JFieldSceneAB::PlaySelfEffect(int nEffectId, bool bAlongCamera) {
    // The old effects go first because their handles are overwritten further down; an unknown
    // effect id therefore still ends them.
    ReleaseSelfEffects();
    const EffectDefinition* definition = field_effects::Definition(nEffectId);
    if (definition == nullptr) return;
    m_bSelfEffectsOn = 1;
    JCamera* camera = CurrentCamera();
    D3DVECTOR dir = camera != nullptr ? camera->m_vDirection : D3DVECTOR{0, 0, 1};
    const D3DVECTOR at = camera != nullptr ? D3DVECTOR{camera->m_vEye.x + dir.x, camera->m_vEye.y + dir.y,
                                                       camera->m_vEye.z + dir.z}
                                           : D3DVECTOR{0, 0, 0};
    if (!bAlongCamera) dir = {-dir.x, -dir.y, -dir.z};
    // Dropping y keeps the effect's direction level when the camera looks up or down; the start
    // point above keeps its height.
    dir = field_effects::UnitVector({0, 0, 0}, {dir.x, 0, dir.z});
    for (int p = 0; p < kEffectParts && definition->cPartKind[p] != 0; ++p) {
        const char letter = definition->cPartKind[p];
        const int group = EffectManager::GroupOfLetter(letter);
        if (group < 0) continue;
        int32_t handle = -1;
        JEffect* effect = g_pEffectManager->AcquireEffect(group, &handle, 0);
        if (effect == nullptr) continue;
        effect->Reset();
        effect->m_nAttachPoint = field_effects::kWorldPoint;
        effect->m_sWeaponPose = 0;
        effect->m_bFree = 0;
        const bool aimed = letter == 'C' || letter == 'M' || letter == 'P';
        if (!field_effects::StartPart(*effect, letter, handle, definition->sPartIndex[p], at, 0, 0,
                                      aimed ? dir : D3DVECTOR{0, 0, 0}))
            continue;
        m_wSelfEffects[p] = static_cast<int16_t>(handle);
    }
}

// Both corners stay at 0 when there is no device or the box is not fully inside the viewport. The
// top is raised by 30 percent of the width: x from 100 to 200 and a top of 150 give 120.
void JFieldSceneAB::ProjectToScreen(void* /*pUnused*/, D3DXVECTOR2* pTopLeft, D3DXVECTOR2* pBottomRight) {
    if (pTopLeft == nullptr || pBottomRight == nullptr) return;
    *pTopLeft = D3DXVECTOR2(0, 0);
    *pBottomRight = D3DXVECTOR2(0, 0);
    const RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr) return;
    const PranBoneBox& box = g_PranBoneBoxes[kPranLookBox];
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    float min_x = std::numeric_limits<float>::max(), min_y = min_x;
    float max_x = -std::numeric_limits<float>::max(), max_y = max_x;
    for (const D3DXVECTOR3& corner : box.vCorner) {
        D3DXVECTOR3 world, screen;
        // The bone matrix has already placed the corner in the world, so the projection gets an
        // identity world matrix.
        D3DXVec3TransformCoord(&world, &corner, &box.matBone);
        D3DXVec3Project(&screen, &world, &rd->m_Viewport, &rd->m_matProj, &rd->m_matView, &identity);
        min_x = std::min(min_x, screen.x);
        min_y = std::min(min_y, screen.y);
        max_x = std::max(max_x, screen.x);
        max_y = std::max(max_y, screen.y);
    }
    const D3DVIEWPORT9& viewport = rd->m_Viewport;
    if (!(min_x > static_cast<float>(viewport.X) && min_y > static_cast<float>(viewport.Y) &&
          max_x < static_cast<float>(viewport.Width) && max_y < static_cast<float>(viewport.Height)))
        return;
    *pTopLeft = D3DXVECTOR2(min_x, min_y - (max_x - min_x) * 0.3f);
    *pBottomRight = D3DXVECTOR2(max_x, max_y);
}
