/*
 * Finds a walking target for the quest selected in the quest window and hands it to the scene's
 * route navigator. RefreshGoButton turns the selected list row into a quest id, looks up its
 * progress entry and shows the button only if a target passes the route and region checks. StartGo
 * runs that refresh first, takes its id and then chooses the target itself, going through the
 * objectives in order. A finished quest leads to its clearing NPC, an unfinished one to a point
 * from the monster-position table. The point (0, 0) stands for no target throughout.
 */
#include "field/windows/navi_guide.h"

#include <cmath>
#include <cstdint>

#include "data/map_attribute.h"
#include "data/quest_record.h"
#include "field/core/field_scene_ab.h"
#include "field/social/quest_slots.h"
#include "field/windows/control_events.h"
#include "navigation/route_navigator.h"
#include "ui/quest_rows.h"
#include "ui/slist_box.h"
#include "world/jhuman.h"

namespace {

constexpr int kQuestLists[2] = {12294, 12295};
constexpr int kMobPosGroups = 4096;
constexpr int kMobPosPoints = 50;
constexpr int kFirstNpc = 1;
constexpr int kLastNpc = 2047;
constexpr int kKindMonsters = 1;
constexpr int kKindPositions = 2;
constexpr int kAreaNoNavigation = 0;

// Kinds 2 and 3 are the areas a route may neither enter nor leave; IsRegionReachable relies on
// this.
bool IsClosedArea(int nKind) {
    return nKind == 2 || nKind == 3;
}

bool IsZero(const MapPoint& p) {
    return p.nX == 0 && p.nZ == 0;
}

// The zone of a point: z div 256 in the high byte, x div 256 in the low byte.
uint16_t ZoneKey(const MapPoint& p) {
    // For example x 1300 and z 2600 give 5 and 10, so the key is 0x0A05.
    return static_cast<uint16_t>(((p.nZ / 256) & 0xFF) << 8 | ((p.nX / 256) & 0xFF));
}

// The squares are taken in double because they could overflow an int. The fraction is dropped, so
// points less than one unit apart in distance can tie.
int64_t Distance(int x0, int z0, const MapPoint& p) {
    const double dx = static_cast<double>(p.nX) - x0;
    const double dz = static_cast<double>(p.nZ) - z0;
    return static_cast<int64_t>(std::sqrt(dx * dx + dz * dz));
}

// Writes the outputs only on success. The limit of 1e9 also keeps the conversion to int within
// range, and NaN must be refused before it.
bool OwnPosition(const JFieldSceneAB* pScene, int* pX, int* pZ) {
    if (pScene == nullptr || pScene->m_pMyHuman == nullptr) return false;
    const float x = pScene->m_pMyHuman->m_fX;
    const float z = pScene->m_pMyHuman->m_fZ;
    // A position no region can hold is no position.
    if (!std::isfinite(x) || !std::isfinite(z) || std::fabs(x) > 1e9f || std::fabs(z) > 1e9f) return false;
    *pX = static_cast<int>(x);
    *pZ = static_cast<int>(z);
    return true;
}

// Returns the slot of the quest, or -1 with pEntry untouched. Id 0 marks an empty slot, so looking
// for quest 0 finds nothing.
int FindEntry(const JFieldSceneAB& scene, int nQuestId, QuestProgress* pEntry) {
    for (int k = 0; k < quest_slots::kSlots; ++k) {
        const QuestProgress entry = quest_slots::Read(scene, k);
        if (entry.sQuestId != 0 && entry.sQuestId == nQuestId) {
            *pEntry = entry;
            return k;
        }
    }
    return -1;
}

// The monster-position group of a position entry: the low 16 bits of its value.
int EntryGroup(const QuestEntry& entry) {
    // The result can reach 65535, beyond the table's 4096 groups; NearestMobPosition turns such a
    // group into (0, 0).
    return static_cast<uint16_t>(entry.nValue3 & 0xFFFF);
}

}  // namespace

int NaviGuide::FindRegion(int x, int z) {
    return BASE_GetRegionIndexAt(x, z);
}

bool NaviGuide::IsRegionReachable(int x, int z) const {
    int ownX = 0, ownZ = 0;
    if (!OwnPosition(m_pScene, &ownX, &ownZ)) return false;
    const int from = FindRegion(ownX, ownZ);
    // The test for a negative index must come first, as the index goes straight into the area
    // table.
    if (from < 0 || g_nMapAreaKind[from] == kAreaNoNavigation) return false;
    const int to = FindRegion(x, z);
    if (to < 0 || g_nMapAreaKind[to] == kAreaNoNavigation) return false;
    const bool fromClosed = IsClosedArea(g_nMapAreaKind[from]);
    if (fromClosed != IsClosedArea(g_nMapAreaKind[to])) return false;
    // Two open regions connect even when they differ; a closed one connects only to itself, so
    // going from one closed region to another fails although both kinds match.
    return !fromClosed || from == to;
}

MapPoint NaviGuide::NearestMobPosition(int g) const {
    MapPoint best{0, 0};
    int ownX = 0, ownZ = 0;
    if (g < 0 || g >= kMobPosGroups || !OwnPosition(m_pScene, &ownX, &ownZ)) return best;
    // -1 means nothing found yet, so the first used point is accepted at any distance.
    int64_t bestDistance = -1;
    for (int k = 0; k < kMobPosPoints; ++k) {
        const MapPoint& p = g_MobPos[g].Pos[k];
        // One zero coordinate is enough to mark a point as unused, which is stricter than IsZero.
        if (p.nX == 0 || p.nZ == 0) continue;
        const int64_t distance = Distance(ownX, ownZ, p);
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = p;
        }
    }
    return best;
}

void NaviGuide::SetControlActive(bool bOn) {
    if (m_pGoButton == nullptr) return;
    m_pGoButton->Enable(bOn ? 1 : 0);
    m_pGoButton->Show(bOn ? 1 : 0);
}

// Returning the quest id does not mean the button is on: a quest without a progress entry, an
// objective of another kind or an unreachable monster point also return it with the button off.
int NaviGuide::RefreshGoButton() {
    // Switched off up front so that every early return below leaves the button hidden.
    SetControlActive(false);
    if (m_pScene == nullptr) return -1;
    JFieldSceneAB& scene = *m_pScene;
    int q = -1;
    const int tab = scene.m_nQuestTab == 1 ? 1 : 0;
    if (SListBox* list = control_events::ListById(scene, kQuestLists[tab])) {
        // With no selected quest row the cast gives null and q stays -1.
        if (const auto* row = dynamic_cast<const SListBoxQuestItem*>(list->GetItem(list->m_nSelection)))
            q = row->m_sQuestIndex;
    }
    int ownX = 0, ownZ = 0;
    if (!OwnPosition(m_pScene, &ownX, &ownZ)) return -1;
    const int region = FindRegion(ownX, ownZ);
    if (region < 0 || g_nMapAreaKind[region] == kAreaNoNavigation) return -1;
    QuestProgress entry{};
    if (FindEntry(scene, q, &entry) < 0) return q;
    const QuestRecord* quest = quest_slots::Quest(q);
    const RouteNavigator* navigator = scene.m_pRouteNavigator;
    // A target counts only if the navigator has at least one route point in the target's 256 by
    // 256 zone.
    const auto holdsRoute = [navigator](const MapPoint& p) {
        return navigator != nullptr && navigator->CountPointsInCell(ZoneKey(p)) != 0;
    };

    if (entry.byDone != 0) {
        // A missing quest record gives NPC 0, which the range check below rejects.
        const int npc = quest != nullptr ? quest->sClearNpc : 0;
        if (npc < kFirstNpc || npc > kLastNpc) return -1;
        const MapPoint p = BASE_GetNpcPosition(npc);
        if (!holdsRoute(p) || !IsRegionReachable(p.nX, p.nZ)) return -1;
        SetControlActive(true);
        return q;
    }
    switch (entry.byKind[0]) {
        case kKindMonsters: {
            const MapPoint p = NearestMobPosition(entry.sTarget[0]);
            if (!holdsRoute(p)) return -1;
            if (IsZero(p) || !IsRegionReachable(p.nX, p.nZ)) return q;
            SetControlActive(true);
            return q;
        }
        case kKindPositions: {
            if (quest == nullptr) return -1;
            // The first entry that holds an item decides alone: its point either turns the button
            // on or ends the search with -1.
            for (const QuestEntry& drop : quest->Drop) {
                if (drop.Item.wItemId == 0) continue;
                const MapPoint p = NearestMobPosition(EntryGroup(drop));
                if (IsZero(p) || !IsRegionReachable(p.nX, p.nZ)) return -1;
                SetControlActive(true);
                return q;
            }
            return -1;
        }
        default:
            return q;
    }
}

void NaviGuide::StartGo() {
    const int q = RefreshGoButton();
    if (q < 0 || m_pScene == nullptr) return;
    QuestProgress entry{};
    if (FindEntry(*m_pScene, q, &entry) < 0) return;
    const QuestRecord* quest = quest_slots::Quest(q);
    if (entry.byDone != 0) {
        const int npc = quest != nullptr ? quest->sClearNpc : 0;
        if (npc < kFirstNpc || npc > kLastNpc) return;
        const MapPoint p = BASE_GetNpcPosition(npc);
        if (!IsZero(p)) StartRoute(p);
        return;
    }
    for (int k = 0; k < kQuestObjectiveCount; ++k) {
        // Equal counts mean the objective is met. With 5 of 5 and then 2 of 8, the route goes to
        // the second objective.
        if (entry.byCount[k] == entry.byRequired[k]) continue;
        if (entry.byKind[k] == kKindMonsters) {
            const MapPoint p = NearestMobPosition(entry.sTarget[k]);
            if (!IsZero(p)) StartRoute(p);
            return;
        }
        if (entry.byKind[k] == kKindPositions) {
            if (quest == nullptr) return;
            int ownX = 0, ownZ = 0;
            if (!OwnPosition(m_pScene, &ownX, &ownZ)) return;
            MapPoint best{0, 0};
            int64_t bestDistance = -1;
            // Several entries may drop the wanted item, each with its own group; the nearest point
            // over all of them wins.
            for (const QuestEntry& drop : quest->Drop) {
                // The cast compares both ids as unsigned 16-bit values, so a target held as -25536
                // matches item 40000.
                if (drop.Item.wItemId == 0 || drop.Item.wItemId != static_cast<uint16_t>(entry.sTarget[k]))
                    continue;
                const MapPoint p = NearestMobPosition(EntryGroup(drop));
                if (IsZero(p)) continue;
                const int64_t distance = Distance(ownX, ownZ, p);
                if (bestDistance < 0 || distance < bestDistance) {
                    bestDistance = distance;
                    best = p;
                }
            }
            if (bestDistance >= 0) StartRoute(best);
            return;
        }
    }
}

// Needs a scene, which StartGo has checked before calling.
void NaviGuide::StartRoute(const MapPoint& target) {
    JFieldSceneAB& scene = *m_pScene;
    // Cleared before the guards, so the point-to-point movement flag is dropped even when no route
    // can start.
    scene.m_bMoveToGoal = 0;
    if (scene.m_pRouteNavigator == nullptr || scene.m_pMyHuman == nullptr) return;
    scene.m_pRouteNavigator->StartRoute(1, scene.m_pMyHuman->m_fX, scene.m_pMyHuman->m_fZ,
                                        static_cast<float>(target.nX), static_cast<float>(target.nZ));
}
