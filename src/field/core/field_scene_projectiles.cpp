// Flights and positioned effects: the 100-entry projectile table whose entries the action results
// and dead characters fill, the travelling effects of a flight at a character or at a ground point
// (they move from the attacker to the end point over the flight time), and any effect definition
// started at one place of the world. Beside them the effect starts the scene's files share.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/game_clock.h"
#include "effect/effect_manager.h"
#include "effect/jeffect.h"
#include "effect/jeffect_billboard.h"
#include "effect/jeffect_contain.h"
#include "effect/jeffect_lightmap.h"
#include "effect/jeffect_mesh.h"
#include "effect/jeffect_particle.h"
#include "effect/jeffect_skin.h"
#include "effect/jeffect_tail.h"
#include "field/core/field_scene_ab.h"
#include "field/core/field_scene_effects.h"
#include "field/core/field_scene_rules.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

using field_effects::kGroundPoint;
using field_effects::kSecondPointPlaceholder;
using field_effects::kWorldPoint;
using field_rules::SkillView;

namespace field_effects {

// The range check comes before the table lookup, so callers test for null alone. A non-null result
// also proves that g_pEffectManager is set: the part loops below call AcquireEffect on it without
// another test.
const EffectDefinition* Definition(int nEffectId) {
    if (g_pEffectManager == nullptr || nEffectId < kFirstEffectId || nEffectId >= kSkillEffectCount)
        return nullptr;
    return g_pEffectManager->GetDefinition(nEffectId);
}

// The -1 for 'T' makes the part loops in this file skip such a part before they acquire an effect
// for it.
int PlacedGroup(char cLetter) {
    return cLetter == 'T' ? -1 : EffectManager::GroupOfLetter(cLetter);
}

// The letter picks the downcast, so it must be the same letter whose group the effect was acquired
// from; a different one would call Start on the wrong class. A result of 0 means the effect has
// already been stopped here and the caller must not write to it. The 'S' case takes no life,
// period or direction, and dir reaches only 'M', 'C' and 'P'.
int StartPart(JEffect& effect, char cLetter, int nHandle, int nIndex, const D3DVECTOR& at, DWORD dwLife,
              DWORD dwPeriod, const D3DVECTOR& dir) {
    int started = 0;
    switch (cLetter) {
        case 'B':
            started = static_cast<JEffectBillBoard&>(effect).Start(nHandle, nIndex, at.x, at.y, at.z, dwLife,
                                                                   dwPeriod, 1.0f, 0, 1.0f, 0);
            break;
        case 'M':
            started = static_cast<JEffectMesh&>(effect).Start(nHandle, nIndex, at.x, at.y, at.z, dir.x, dir.y,
                                                              dir.z, dwLife, dwPeriod, 1.0f, 0, 1.0f, 0);
            break;
        case 'D':
            started = static_cast<JEffectLightMap&>(effect).Start(nHandle, nIndex, at.x, at.y, at.z, dwLife,
                                                                  dwPeriod, 1.0f, 0);
            break;
        case 'C':
            // A negative index names no record: as an unsigned record number it lies past the table.
            started = static_cast<JEffectContain&>(effect).Start(nHandle, static_cast<uint32_t>(nIndex), at.x,
                                                                 at.y, at.z, dwLife, dwPeriod, 1.0f, dir.x,
                                                                 dir.y, dir.z, 0, 0, 1.0f, 1.0f);
            break;
        case 'P':
            started = static_cast<JEffectParticle&>(effect).Start(
                nHandle, nIndex, at.x, at.y, at.z, dir.x, dir.y, dir.z, static_cast<int>(dwLife),
                static_cast<int>(dwPeriod), 1.0f, -1, 0, 0, 0, 1.0f, 1.0f, 0);
            break;
        case 'S':
            started =
                static_cast<JEffectSkin&>(effect).Start(nHandle, nIndex, at.x, at.y, at.z, 1.0f, 1.0f, 0);
            break;
        case 'T':
            started = static_cast<JEffectTail&>(effect).Start(nHandle, nIndex, at.x, at.y, at.z, dwLife,
                                                              dwPeriod, nullptr, nullptr, 0);
            break;
        default:
            break;
    }
    // A letter without a case leaves started at 0 as well, so its acquired effect is given up the
    // same way as one whose Start refused.
    if (!started) {
        // The handle may already stand in a character's table: the stop takes it out by its index.
        effect.m_nPoolIndex = nHandle;
        EffectManager::StopEffect(&effect);
    }
    return started;
}

float Distance(const D3DVECTOR& a, const D3DVECTOR& b) {
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Coinciding points would divide by zero, so they give the zero vector, as do coordinates that
// make the length infinite or NaN; the negated comparison is what catches NaN. From (0, 0, 0) to
// (3, 0, 4) the length is 5 and the result (0.6, 0, 0.8).
D3DVECTOR UnitVector(const D3DVECTOR& a, const D3DVECTOR& b) {
    const float length = Distance(a, b);
    if (!(length > 0) || !std::isfinite(length)) return {0, 0, 0};
    return {(b.x - a.x) / length, (b.y - a.y) / length, (b.z - a.z) / length};
}

// Converting a double outside the DWORD range is undefined in C++, so both ends are cut off first:
// negative values, zero and NaN give 0, and 4294967295 or more gives that maximum. In between the
// fraction is dropped, 249.9 becoming 249.
DWORD ToTime(double dValue) {
    if (!(dValue > 0)) return 0;
    if (dValue >= static_cast<double>(std::numeric_limits<DWORD>::max()))
        return std::numeric_limits<DWORD>::max();
    return static_cast<DWORD>(dValue);
}

}  // namespace field_effects

namespace {

using field_effects::Definition;
using field_effects::PlacedGroup;
using field_effects::StartPart;
using field_effects::ToTime;
using field_effects::UnitVector;

constexpr int kDeathFlightSkillA = 6166;
constexpr int kDeathFlightSkillB = 6167;
constexpr DWORD kShortestFlight = 200;
constexpr DWORD kShortestDeathFlightA = 300;
constexpr DWORD kShortestDeathFlightB = 400;
constexpr float kNearDeathFlight = 1.5f;
// For this travel kind the skill's speed value is itself the flight time in ms and the distance
// plays no part.
constexpr int kFlightTimeKind = 4;
constexpr int kGroundFlightTargetType = 23;
constexpr float kGroundFlightHeightBand = 10.0f;
// A record that follows its owner at the world points: billboards, meshes and light maps by mode 4,
// particles by direction mode 2.
constexpr int kFollowingMode = 4;
constexpr int kFollowingParticleMode = 2;

D3DVECTOR PositionOf(const JHuman& human) {
    return {human.m_fX, human.m_fHeight, human.m_fZ};
}

// The flight time over the distance at the skill's speed, read unsigned (ms per 10 units).
DWORD FlightOver(float fDistance, const SkillView& skill) {
    // Distance 25 at speed 40 gives 25 * 40 / 10 = 100 ms. No minimum is applied here; both
    // callers raise the result to kShortestFlight themselves.
    return ToTime(static_cast<double>(fDistance) * static_cast<uint32_t>(skill.TravelSpeed()) / 10.0);
}

// Tells whether a part's record wants to be carried along by its owner. The manager is
// dereferenced untested, so call it only after Definition returned a record. An index without a
// record counts as not following, and so does a letter without a case; the caller decides about
// 'C' before it asks.
bool FollowsOwner(char cLetter, int nIndex) {
    const EffectManager& manager = *g_pEffectManager;
    switch (cLetter) {
        case 'B': {
            const BillEffectRecord* record = manager.GetBillRecord(nIndex);
            return record != nullptr && record->nAttachMode == kFollowingMode;
        }
        case 'M': {
            const MeshEffectRecord* record = manager.GetMeshRecord(nIndex);
            return record != nullptr && record->nAttachMode == kFollowingMode;
        }
        case 'D': {
            const DecalEffectRecord* record = manager.GetDecalRecord(nIndex);
            return record != nullptr && record->nAttachMode == kFollowingMode;
        }
        case 'P': {
            const ParticleEffectRecord* record = manager.GetParticleRecord(nIndex);
            return record != nullptr && record->nAttachMode == kFollowingParticleMode;
        }
        default:
            return false;
    }
}

// Riding: the character has a riding model's skin type.
bool IsMounted(const JHuman& human) {
    return human.m_sSecondSkinType >= 0;
}

// What every started flight effect ends with: its end point, its start time (hidden until then)
// and the delayed start that keeps a composite's children while it waits.
void FinishFlightEffect(JEffect& effect, const D3DVECTOR& end, DWORD dwStartTime) {
    effect.m_vEndPos = end;
    effect.m_dwStartTime = dwStartTime;
    effect.m_bDelayedStart = 1;
}

}  // namespace

// A start time of 0 is what marks an entry as free, so whoever fills a slot must store a nonzero
// time or the next search hands out the same slot again. The lowest free slot wins; -1 means the
// table is full.
int JFieldSceneAB::FindFreeProjectileSlot() {
    for (int i = 0; i < kProjectileCount; ++i) {
        if (m_Projectiles[i].dwStartTime == 0) return i;
    }
    return -1;
}

// Fills a projectile entry for a flight from the attacker to the character with that id and starts
// its effects. If a character is not found, neither attack flag is set or the table is full, it
// returns without touching the table.
void JFieldSceneAB::QueueDeathFlight(JHuman* pAttacker, uint16_t wTargetId, int /*nUnused*/) {
    if (pAttacker == nullptr || m_pHumanContainer == nullptr) return;
    const int index = m_pHumanContainer->FindIndexById(wTargetId);
    if (index < 0 || index >= m_pHumanContainer->Capacity()) return;
    JHuman* target = m_pHumanContainer->GetHuman(index);
    if (target == nullptr) return;
    const float d = field_effects::Distance(PositionOf(*pAttacker), PositionOf(*target));
    int skill = 0;
    // Bit 1 is tested first, so flags of 3 give the first skill; with neither bit set there is no
    // flight.
    if ((pAttacker->m_byAttackFlags & 1) != 0) {
        skill = kDeathFlightSkillA;
    } else if ((pAttacker->m_byAttackFlags & 2) != 0) {
        skill = kDeathFlightSkillB;
    } else {
        return;
    }
    const int slot = FindFreeProjectileSlot();
    if (slot < 0) return;
    ProjectileEntry& entry = m_Projectiles[slot];
    // The slot may still hold the values of an earlier flight, and only some fields are set below,
    // so the whole entry is cleared first. The start time on the next line then marks it as taken.
    entry = {};
    entry.dwStartTime = GameTime();
    entry.nSkill = skill;
    // Both flights take the first skill's speed, signed, in single precision.
    const float product = static_cast<float>(SkillView(kDeathFlightSkillA).TravelSpeed()) * d / 10.0f;
    // A negative product becomes 0 here, which the minimums below can still lift. With speed 50
    // and distance 1 the product is 5 ms: the first skill gets 300 because the target is nearer
    // than 1.5, the second 400. At distance 2 it is 10 ms, which the first skill keeps and the
    // second again raises to 400.
    entry.dwTravelTime = ToTime(product);
    if (skill == kDeathFlightSkillA && entry.dwTravelTime < kShortestDeathFlightA && d < kNearDeathFlight)
        entry.dwTravelTime = kShortestDeathFlightA;
    if (skill == kDeathFlightSkillB && entry.dwTravelTime < kShortestDeathFlightB)
        entry.dwTravelTime = kShortestDeathFlightB;
    entry.pAttacker = pAttacker;
    entry.pTarget = target;
    // The entry must be complete by now, since the call reads its skill, attacker and target. It
    // works out the effects' flight time on its own and does not read dwTravelTime, so the two
    // times can differ.
    StartProjectileEffects(target, slot, entry.dwStartTime);
}

// Two roles are kept apart: the entry's attacker and target give the path, while pStruck gives the
// priority, the riding state and the table in which the handles are registered. The checks come
// before the first write, so a refused call leaves the entry as it was.
void JFieldSceneAB::StartProjectileEffects(JHuman* pStruck, int nSlot, DWORD dwStartTime) {
    if (pStruck == nullptr || nSlot < 0 || nSlot >= kProjectileCount) return;
    ProjectileEntry& entry = m_Projectiles[nSlot];
    const SkillView skill(entry.nSkill);
    const EffectDefinition* definition = Definition(skill.TravelEffect());
    if (definition == nullptr || entry.pAttacker == nullptr || entry.pTarget == nullptr) return;
    // This replaces the time the entry was queued with; a 0 passed in would turn the slot back
    // into a free one.
    entry.dwStartTime = dwStartTime;
    const D3DVECTOR a = PositionOf(*entry.pAttacker);
    const D3DVECTOR t = PositionOf(*entry.pTarget);
    // With the flight time kind a speed of 350 means 350 ms at whatever distance. Other kinds
    // scale by the distance in all three axes. The minimum after this applies to both, so a result
    // of 30 becomes 200.
    DWORD flight = skill.TravelKind() == kFlightTimeKind ? static_cast<uint32_t>(skill.TravelSpeed())
                                                         : FlightOver(field_effects::Distance(a, t), skill);
    flight = std::max(flight, kShortestFlight);

    // The part list ends at the first zero letter or after kEffectParts entries.
    for (int p = 0; p < kEffectParts && definition->cPartKind[p] != 0; ++p) {
        const char letter = definition->cPartKind[p];
        int point = definition->byAttachPoint[p];
        const int second = definition->bySecondAttachPoint[p];
        int mount = 0;
        // A placeholder as first point means the part has a separate point for riders. It is used,
        // with the mount flag, only when the struck character rides; otherwise the placeholder
        // stays as the point. If both points are placeholders the loop ends, and later parts are
        // not started either.
        if (point == kSecondPointPlaceholder) {
            if (second == kSecondPointPlaceholder) break;
            if (IsMounted(*pStruck)) {
                point = second;
                mount = 1;
            }
        }
        const int group = PlacedGroup(letter);
        if (group < 0) continue;
        int32_t handle = -1;
        JEffect* effect =
            g_pEffectManager->AcquireEffect(group, &handle, static_cast<int8_t>(pStruck->m_byPriority));
        // When no effect could be acquired the remaining parts are given up; those started before
        // it keep running.
        if (effect == nullptr) break;
        const int index = definition->sPartIndex[p];
        const bool placed = point == kWorldPoint || point == kGroundPoint;
        // A 'C' part is registered with the struck character at every point, an 'S' part at none,
        // the others only at the two world points and when their record follows its owner. This
        // happens before StartPart, whose failure branch relies on the handle to take the entry
        // out again.
        if (letter == 'C' || (letter != 'S' && placed && FollowsOwner(letter, index)))
            pStruck->AttachEffectHandle(point, static_cast<int16_t>(handle), mount);

        // A part at the ground point stands at the target from the start: life 0, no direction,
        // not travelling. The others begin at the attacker and get the flight time as life.
        const bool at_end = point == kGroundPoint;
        const D3DVECTOR dir = letter == 'C' && !at_end ? UnitVector(a, t) : D3DVECTOR{0, 0, 0};
        const DWORD life = at_end ? 0 : flight;
        if (!StartPart(*effect, letter, handle, index, at_end ? t : a, life, life, dir)) continue;
        effect->m_bTravelling = at_end ? 0 : 1;
        // The cycle is copied from the period the composite holds after its start, so this cannot
        // move above StartPart.
        if (letter == 'C' && !at_end) {
            auto* contain = static_cast<JEffectContain*>(effect);
            contain->m_dwCycleLength = contain->m_dwPeriod;
        }
        if (letter == 'S' || letter == 'M' || letter == 'P' || letter == 'C')
            effect->m_fYaw = entry.pAttacker->m_fFacing;
        if (letter == 'M' || letter == 'D' || letter == 'P' || (letter == 'C' && !at_end))
            effect->m_nAttachPoint = point;
        FinishFlightEffect(*effect, t, dwStartTime);
    }
}

// Here the path ends at the ground point stored in the entry, and the attacker is optional.
// Without one, start and end are the same spot and the yaw is 0. A cPriority of 0 means that the
// attacker's own priority is taken if there is one.
void JFieldSceneAB::StartPointProjectileEffects(int nSlot, DWORD dwStartTime, int8_t cPriority) {
    if (nSlot < 0 || nSlot >= kProjectileCount) return;
    ProjectileEntry& entry = m_Projectiles[nSlot];
    const SkillView skill(entry.nSkill);
    const EffectDefinition* definition = Definition(skill.TravelEffect());
    if (definition == nullptr) return;
    D3DVECTOR t = {entry.fTargetX, GetHeight(entry.fTargetX, entry.fTargetZ, nullptr, 1, -1), entry.fTargetZ};
    entry.dwStartTime = dwStartTime;
    D3DVECTOR a = t;
    float yaw = 0;
    if (const JHuman* attacker = entry.pAttacker) {
        a = PositionOf(*attacker);
        // With x as the first argument the angle counts from +z toward +x: a target straight along
        // +z gives 0, one along +x gives half pi.
        yaw = std::atan2(t.x - a.x, t.z - a.z);
        // When the ground at the target lies more than 10 units above or below the attacker, the
        // flight stays level: with ground at 25 and the attacker at 5, the end height becomes 5.
        // This must precede the flight time and the directions, which are computed from t.
        if (std::fabs(t.y - a.y) > kGroundFlightHeightBand) t.y = a.y;
        if (cPriority == 0) cPriority = static_cast<int8_t>(attacker->m_byPriority);
    }
    // Only skills of target type 23 fly for a time; with another type the parts start with life 0.
    // An entry without attacker has distance 0 and so gets the 200 ms minimum.
    DWORD flight = 0;
    if (skill.TargetType() == kGroundFlightTargetType)
        flight = std::max(kShortestFlight, FlightOver(field_effects::Distance(a, t), skill));

    for (int p = 0; p < kEffectParts && definition->cPartKind[p] != 0; ++p) {
        const char letter = definition->cPartKind[p];
        const int group = PlacedGroup(letter);
        if (group < 0) continue;
        int32_t handle = -1;
        JEffect* effect = g_pEffectManager->AcquireEffect(group, &handle, cPriority);
        if (effect == nullptr) break;
        const int point = definition->byAttachPoint[p];
        const bool at_end = point == kGroundPoint;
        // A billboard at the end point keeps the flight time as its life, unlike the other
        // letters, which get 0 there.
        const DWORD life = at_end && letter != 'B' ? 0 : flight;
        const D3DVECTOR dir = letter == 'C' && !at_end ? UnitVector(a, t) : D3DVECTOR{0, 0, 0};
        // The composite's point is stored before its Start runs, and for the ground point too;
        // StartProjectileEffects stores it afterwards and leaves the ground point out.
        if (letter == 'C') effect->m_nAttachPoint = point;
        if (!StartPart(*effect, letter, handle, definition->sPartIndex[p], at_end ? t : a, life, life, dir))
            continue;
        if (letter != 'D') effect->m_fYaw = yaw;
        effect->m_bTravelling = at_end ? 0 : 1;
        FinishFlightEffect(*effect, t, dwStartTime);
    }
}

// Starts the definition's parts at one spot, with life, period and direction all zero.
// ShowMoveMarker uses it for the walk's ground marker. An id outside the table or without a
// definition starts nothing.
void JFieldSceneAB::PlayEffectAt(EffectPlacement placement) {
    if (placement.dwEffect >= static_cast<uint32_t>(kSkillEffectCount)) return;
    const EffectDefinition* definition = Definition(static_cast<int>(placement.dwEffect));
    if (definition == nullptr) return;
    // A start time of 0 in the placement stands for now.
    const DWORD start = placement.dwStartTime != 0 ? placement.dwStartTime : GameTime();
    const D3DVECTOR at = {placement.x, placement.fHeight, placement.z};
    for (int p = 0; p < kEffectParts && definition->cPartKind[p] != 0; ++p) {
        const char letter = definition->cPartKind[p];
        const int group = PlacedGroup(letter);
        if (group < 0) continue;
        int32_t handle = -1;
        JEffect* effect = g_pEffectManager->AcquireEffect(group, &handle, placement.cPriority);
        if (effect == nullptr) break;
        const int point = definition->byAttachPoint[p];
        effect->m_cVehicleKey = placement.byVehicleKey;
        if (letter == 'C') effect->m_nAttachPoint = point;
        if (!StartPart(*effect, letter, handle, definition->sPartIndex[p], at, 0, 0, {0, 0, 0})) continue;
        // Start and end point are the same here, so a part marked as travelling below still has no
        // distance to cover.
        effect->m_vEndPos = at;
        effect->m_bTravelling = point == kGroundPoint ? 0 : 1;
        if (letter == 'S' || letter == 'M' || letter == 'P' || letter == 'C') effect->m_fYaw = placement.fYaw;
        if (letter != 'B') effect->SetPosition(at.x, at.y, at.z, 0);
        effect->m_dwStartTime = start;
        effect->m_bDelayedStart = 1;
        effect->m_cOwnerTag = placement.cOwnerTag;
    }
}
