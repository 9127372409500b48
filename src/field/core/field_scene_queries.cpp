// Queries of the AB layer that windows, checks and handlers ask (the area kind of the own
// position, searches over the own bag and equipment, party places) and the three movement steps
// that turn a wish to move into a reachable point.
#include <cmath>
#include <cstring>

#include "base/hot_keys.h"
#include "data/abilities.h"
#include "data/battle_tables.h"
#include "data/character_record.h"
#include "data/item_ids.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/map_attribute.h"
#include "data/map_tables.h"
#include "data/relic_records.h"
#include "field/core/field_scene_b.h"
#include "field/windows/navi_guide.h"
#include "scene/event_translator_state.h"
#include "ui/list_rows.h"
#include "ui/scontrol_container.h"
#include "ui/sgrid_box.h"
#include "world/jhuman.h"
#include "world/jskin_mesh.h"
#include "world/jvehicle.h"

namespace {

// The two masks share only the bit of value 8 (13 = 8 + 4 + 1, 26 = 16 + 8 + 2), so neither
// includes the other and they cannot be swapped for one another.
constexpr int kWalkMask = 13;
constexpr int kWideWalkMask = 26;
// This move kind makes StepAlongPath use the wide mask, try BASE_WalkLineBlocked after a failed
// line and set motion 25 when the step ends blocked.
constexpr int kSpecialMoveKind = 25;
constexpr int kFirstItemId = 1;
constexpr int kSecondBuffWindow = 10576;
constexpr int kCooldownAbility = 48;
constexpr int kBuffListCooldownAbility = 212;

// Left and top belong to the rectangle, right and bottom do not, so two rectangles that share an
// edge do not both claim it. With 3376 to 3427, x = 3426 is inside and 3427 is not.
bool Inside(const MapRect& rect, int x, int z) {
    return rect.nLeft <= x && x < rect.nRight && rect.nTop <= z && z < rect.nBottom;
}

// The record of a slot's item; null for an empty slot or an id outside the table.
const ItemRecord* SlotItem(const ItemInstance& item) {
    if (item.wItemId < kFirstItemId || item.wItemId > kLastItemId) return nullptr;
    return game_tables::FindItem(item.wItemId);
}

bool WalkKeyHeld(int nEntry) {
    const EventTranslatorState* translator = g_pEventTranslator;
    if (translator == nullptr || nEntry < 0 || nEntry >= kHotKeyCount) return false;
    const HotKeyEntry& key = translator->m_HotKey[nEntry];
    return translator->m_nKeyState[key.byKey] != 0 && translator->m_nModifier == key.byModifier;
}

// The walk from cell (x0, z0) toward (x1, z1) stays inside the attribute window's coordinates.
bool CellInRange(int v) {
    return v >= 1 && v <= 4095;
}

}  // namespace

// The first match wins, so the order of the tests is the priority: event music kind, the fixed
// rectangles, the region table, then the cell's attribute. Without an own character the position
// (0, 0) is looked up.
int JFieldSceneAB::GetAreaKind() {
    if (m_nEventMusicKind == 5) return 38;
    if (m_nEventMusicKind == 6) return 41;
    if (m_nEventMusicKind == 7) return 42;
    int x = 0, z = 0;
    if (m_pMyHuman != nullptr) {
        x = static_cast<int>(m_pMyHuman->m_fX);
        z = static_cast<int>(m_pMyHuman->m_fZ);
    }
    if (Inside(MapRect{3376, 3738, 3427, 3786}, x, z)) return 4;
    // Region 2 is tested ahead of the loop because its answer depends on the timed prompt; the
    // loop would return its fixed table value instead.
    if (Inside(g_MapRegionRect[2], x, z)) return m_bTimedPromptActive ? 16 : 5;
    if (Inside(MapRect{3094, 3226, 3180, 3312}, x, z)) return 32;
    for (int region = 0; region < kMapRegionCount; ++region) {
        if (Inside(g_MapRegionRect[region], x, z)) return g_nMapAreaKind[region];
    }
    // Outside the regions the attribute bits decide, and 0x0004 goes before 0x0010: an attribute
    // of 0x0014 gives 1. With neither bit set the kind is 2.
    const uint16_t attr = BASE_GetMapAttr(x, z);
    if (attr & 0x0004) return 1;
    if (attr & 0x0010) return 3;
    return 2;
}

int JFieldSceneAB::GetPlayerRegion() {
    if (m_pMyHuman == nullptr) return -1;
    return BASE_GetRegionIndexAt(static_cast<int>(m_pMyHuman->m_fX), static_cast<int>(m_pMyHuman->m_fZ));
}

// Returns the first bag slot whose item has the kind. A negative nValue accepts any level,
// otherwise the level must be equal. The result is a plain index into Bag, unlike that of
// FindInventorySlotInBag.
int JFieldSceneAB::FindInventorySlotByKind(int nItemKind, int nValue) {
    const CharacterRecord* record = g_pCharacterRecord;
    if (record == nullptr) return -1;
    for (int slot = 0; slot < kBagSlotCount; ++slot) {
        const ItemRecord* item = SlotItem(record->Bag[slot]);
        if (item == nullptr || item->sKind != nItemKind) continue;
        if (nValue < 0 || item->nLevel == nValue) return slot;
    }
    return -1;
}

int JFieldSceneB::FindInventorySlotInBag(int nItemId) {
    const CharacterRecord* record = g_pCharacterRecord;
    if (record == nullptr) return -1;
    // Pages 1 to 4 are bag slots 0..79 (20 each); the result counts from 20, past the page slots.
    for (int page = 1; page <= kBagPageCount; ++page) {
        if (record->BagPage[page - 1].wItemId == 0) continue;
        for (int slot = 20 * page - 20; slot < 20 * page; ++slot) {
            if (static_cast<int16_t>(record->Bag[slot].wItemId) == static_cast<int16_t>(nItemId))
                return slot + 20;
        }
    }
    return -1;
}

// Counts slots, not amounts, in the whole bag and in the equipment.
int JFieldSceneAB::CountGroupItems(int nGroup) {
    const CharacterRecord* record = g_pCharacterRecord;
    if (record == nullptr) return 0;
    int count = 0;
    for (const ItemInstance& slot : record->Bag) {
        const ItemRecord* item = SlotItem(slot);
        if (item != nullptr && item->nField452 == nGroup) ++count;
    }
    // Equipment slots 0, 1, 9 and 10 are left out of the count.
    for (int slot = 2; slot < kEquipSlotCount; ++slot) {
        if (slot == 9 || slot == 10) continue;
        const ItemRecord* item = SlotItem(record->Equip[slot]);
        if (item != nullptr && item->nField452 == nGroup) ++count;
    }
    return count;
}

int JFieldSceneB::CountBagItemsOfKind(int nItemKind) {
    const CharacterRecord* record = g_pCharacterRecord;
    if (record == nullptr) return 0;
    int count = 0;
    for (const ItemInstance& slot : record->Bag) {
        const ItemRecord* item = SlotItem(slot);
        if (item != nullptr && item->sKind == nItemKind) ++count;
    }
    return count;
}

int JFieldSceneAB::GetInventorySlotMark(int nSlot) {
    const CharacterRecord* record = g_pCharacterRecord;
    if (record == nullptr || nSlot < 0 || nSlot >= kBagSlotCount) return 0;
    if (SlotItem(record->Bag[nSlot]) == nullptr) return 0;
    // The slot number splits into page, column and row. With pages of 20, slot 47 is on page index
    // 2 at column 47 % 5 = 2 and row 7 / 5 = 1.
    SGridBox* grid = m_pBagPageGrids[nSlot / kBagPageSize];
    if (grid == nullptr) return 0;
    SListBoxItem* icon = grid->GetIconAt(nSlot % 5, (nSlot % kBagPageSize) / 5);
    return icon != nullptr ? GetIconRowMark(icon) : 0;
}

// Adds up the ability from equipment and record, from both buff lists under their own ability
// number, and from stat points. The second list contributes only while its window is visible.
int JFieldSceneAB::GetCooldownReduction() {
    const CharacterRecord* record = g_pCharacterRecord;
    if (record == nullptr) return 0;
    // Points of the cooldown stat above the class family's base buy a reduction of their own.
    int from_points = 0;
    // Dividing by 10 turns the class into its family: class 23 reads stat row 2.
    if (const StatRow* base = game_tables::FindStat(record->cClass / 10)) {
        const int above = record->sStat[2] - base->sValue[2];
        // The difference is the row number in the status point table, so it must stay between 1
        // and the last row. Outside that range the points add nothing.
        if (above >= 1 && above <= kStatusPointCount - 1) {
            if (const StatusPointRow* row = game_tables::FindStatusPoint(above))
                from_points = row->nValue[12];
        }
    }
    int sets[kSetListLength] = {};
    // The set list must be collected before the total, which takes it as input.
    BASE_CollectEquippedSets(record, sets, kSetListLength, g_pPranRecord);
    const int total = BASE_GetTotalAbility(record, g_pPranRecord, kCooldownAbility, sets);
    return total + SumSecondBuffListAbility(kBuffListCooldownAbility) +
           SumBuffListAbility(kBuffListCooldownAbility) + from_points;
}

namespace {

// The ability an item of that id carries on its own (no refine, no options).
int BareItemAbility(int16_t sItemId, int nAbility) {
    ItemInstance item{};
    item.wItemId = static_cast<uint16_t>(sItemId);
    return BASE_GetItemAbility(&item, nAbility, 0, 0, 0);
}

}  // namespace

int JFieldSceneAB::SumBuffListAbility(int nAbility) {
    int sum = 0;
    for (const int16_t id : m_BuffItems) sum += BareItemAbility(id, nAbility);
    return sum;
}

// Sums the second buff list with the race rule applied. A missing or hidden window makes the
// result 0 whatever the list holds.
int JFieldSceneAB::SumSecondBuffListAbility(int nAbility) {
    SControlContainer* container = GetControlContainer();
    SControl* window = container != nullptr ? container->FindControl(kSecondBuffWindow) : nullptr;
    if (window == nullptr || !window->m_bVisible) return 0;
    const SafetimeValueRecord* bonuses = game_tables::FindSafetimeValue(nAbility);
    int sum = 0;
    for (const int16_t id : m_SecondBuffItems) {
        const int v = BareItemAbility(id, nAbility);
        if (m_wRaceShown == 1) {
            sum = 0;
        } else if (m_wRaceShown == 2) {
            const ItemRecord* item =
                id >= kFirstItemId && id <= kLastItemId ? game_tables::FindItem(id) : nullptr;
            const int k = item != nullptr ? item->sReqLevel : -1;
            // The item's sReqLevel serves as the index of one of three bonus columns, so values
            // outside 0 to 2 are passed over. An item that lacks the ability itself gets no bonus
            // either.
            if (v == 0 || bonuses == nullptr || k < 0 || k > 2) continue;
            // Kind 1 adds a fixed value and kind 2 a percentage: for v = 10, a value of 5 gives 15
            // with kind 1, and a value of 50 gives 10 + 10 * 50 / 100 = 15 with kind 2. Other
            // kinds add nothing. The product is formed in 64 bits so that it cannot overflow an
            // int.
            if (bonuses->byKind[k] == 1) sum += v + bonuses->sValue[k];
            if (bonuses->byKind[k] == 2)
                sum += static_cast<int>(v + static_cast<int64_t>(v) * bonuses->sValue[k] / 100);
        } else {
            sum += v;
        }
    }
    return sum;
}

// A matching row with a zero value does not end the search, so a later row with the same key can
// still supply the icon.
int JFieldSceneAB::GetReliqueIcon(int nKey, int nIcon) {
    if (nIcon != 1 && nIcon != 2) return 0;
    for (const ReliqueIconRow& row : g_ReliqueIcon) {
        if (row.nItemId == nKey && row.nValue[nIcon - 1] != 0) return row.nValue[nIcon - 1];
    }
    return 0;
}

namespace {

// The model whose motion must survive an equipment rebuild: the ride model while one is ridden.
JSkinMesh* OwnAnimatedModel(JHuman* own) {
    if (own == nullptr) return nullptr;
    if (own->m_pSecondModel != nullptr && own->m_sMountIndex >= 0) return own->m_pSecondModel;
    return own->m_pSkinModel;
}

}  // namespace

// Saves the motion state as nine integers in the order SetOwnModelState reads them back; change
// both together. While the model is missing or loading pOut stays untouched and no result tells
// so, hence the caller should fill the array beforehand.
void JFieldSceneAB::GetOwnModelState(int32_t* pOut) {
    JSkinMesh* model = OwnAnimatedModel(m_pMyHuman);
    if (model == nullptr || pOut == nullptr || model->m_bLoading.load() != 0) return;
    pOut[0] = model->m_nStartFrame;
    pOut[1] = model->m_nMotion;
    pOut[2] = model->m_nBlendMotion;
    pOut[3] = model->m_nBlendKeyBase;
    pOut[4] = model->m_nPhaseOffset;
    pOut[5] = model->m_nFrame;
    pOut[6] = static_cast<int32_t>(model->m_dwChangeTime);
    pOut[7] = static_cast<int32_t>(model->m_dwStartTime);
    pOut[8] = model->m_wFrameTime;
}

// After writing the state it returns the frame time from pState[8]. While the model is still
// loading nothing is written and the result is the part number, 0 or 2.
int JFieldSceneAB::SetOwnModelState(const int32_t* pState) {
    JSkinMesh* model = OwnAnimatedModel(m_pMyHuman);
    if (model == nullptr || pState == nullptr) return 0;
    // The riding model is part 2, the body part 0.
    if (model->m_bLoading.load() != 0) return model == m_pMyHuman->m_pSkinModel ? 0 : 2;
    model->m_nStartFrame = pState[0];
    model->m_nMotion = pState[1];
    model->m_nBlendMotion = pState[2];
    model->m_nBlendKeyBase = pState[3];
    model->m_nPhaseOffset = pState[4];
    model->m_nFrame = pState[5];
    model->m_dwChangeTime = static_cast<uint32_t>(pState[6]);
    model->m_dwStartTime = static_cast<uint32_t>(pState[7]);
    model->m_wFrameTime = static_cast<uint16_t>(pState[8]);
    return pState[8];
}

// Walks all groups as one flat list: the quotient of the index is the group, the remainder the
// place in it. An id of 0 is compared like any other, which is why IsTeamMember turns 0 away
// first.
int JFieldSceneAB::FindPartyMemberIndex(int nCharacterId) {
    for (int i = 0; i < kPartyGroups * kPartyGroupMembers; ++i) {
        if (m_PartyTable.Groups[i / kPartyGroupMembers].sIds[i % kPartyGroupMembers] == nCharacterId)
            return i;
    }
    return -1;
}

int JFieldSceneAB::IsTeamMember(int nCharacterId) {
    return nCharacterId != 0 && FindPartyMemberIndex(nCharacterId) >= 0 ? 1 : 0;
}

// Works out the next point for a direction key. 0 means refused, and pOut may then hold a rejected
// point; 1 is a step on a vehicle deck; on land -1 reports a point that can be walked to. Move
// kind and animation speed are set before the checks, so they change even when the step is
// refused.
int JFieldSceneAB::GetKeyMovePoint(float fYaw, float* pOut, int, int bMoving, float fOffset, int nDivisor) {
    JHuman* own = m_pMyHuman;
    // Without an own character there is nothing to move: refused.
    if (own == nullptr || pOut == nullptr) return 0;
    const float direction = fYaw + fOffset;
    // Here the cosine goes to x and the sine to z, so direction 0 points along +x.
    const float c = std::cos(direction);
    const float s = std::sin(direction);
    // Speed 40 gives a step of 6. The 0.1 step replaces it when moving straight on with a small
    // divisor, and a held walk key outside typing run replaces both with 2.
    float step = static_cast<float>(m_nMoveSpeed) * 0.15f;
    if (bMoving == 1 && fOffset == 0 && nDivisor < 3) step = 0.1f;
    if (WalkKeyHeld(m_nWalkKey) && m_bTypingRun == 0) {
        step = 2.0f;
        m_wMoveKind = 3;
        own->m_byAnimSpeed = static_cast<uint8_t>(m_nMoveSpeed < 20 ? m_nMoveSpeed : 20);
    } else {
        own->m_byAnimSpeed = static_cast<uint8_t>(m_nMoveSpeed);
        m_wMoveKind = m_nMoveSpeed <= 25 ? 3 : 4;
    }

    // On a vehicle the step is halved and counted from the deck position; the deck height, not the
    // walk grid, decides whether the point exists.
    if (own->m_cVehicleKey != 0) {
        step *= 0.5f;
        pOut[0] = m_fDeckPosX + c * step;
        pOut[1] = m_fDeckPosZ + s * step;
        JVehicle* vehicle = nullptr;
        for (JVehicle* candidate : m_pVehicles) {
            if (candidate != nullptr && candidate->m_cKey == own->m_cVehicleKey) {
                vehicle = candidate;
                break;
            }
        }
        if (vehicle == nullptr) return -1;
        const float height = vehicle->GetDeckHeight(pOut[0], pOut[1], 1, 0);
        // -30000 is an exact marker value for no deck at that point, so the comparison with
        // equality is intended; the character is stopped there.
        if (height == -30000.0f) {
            StopOnVehicle();
            return 0;
        }
        m_vDeckStep[0] = pOut[0];
        m_vDeckStep[1] = height;
        m_vDeckStep[2] = pOut[1];
        return 1;
    }

    const int x0 = static_cast<int>(own->m_fX);
    const int z0 = static_cast<int>(own->m_fZ);
    // The wanted step is tried first, then 3.4 and 2.0, and the first length with a clear line
    // wins. At speed 40 that is 6, 3.4 and 2. A length that leaves the coordinate range is
    // skipped, not treated as the end of the search.
    for (const float length : {step, 3.4f, 2.0f}) {
        pOut[0] = own->m_fX + c * length;
        pOut[1] = own->m_fZ + s * length;
        const int x1 = static_cast<int>(pOut[0]);
        const int z1 = static_cast<int>(pOut[1]);
        if (!CellInRange(x0) || !CellInRange(z0) || !CellInRange(x1) || !CellInRange(z1)) continue;
        int rx = 0, rz = 0;
        if (BASE_WalkLine(x0, z0, x1, z1, &rx, &rz, kWalkMask) != 0) return -1;
    }
    return 0;
}

// Replaces the current path with one straight leg toward the point, using the wide mask.
void JFieldSceneAB::WalkTo(float x, float z) {
    JHuman* own = m_pMyHuman;
    if (own == nullptr) return;
    const int x0 = static_cast<int>(own->m_fX);
    const int z0 = static_cast<int>(own->m_fZ);
    const int x1 = static_cast<int>(x);
    const int z1 = static_cast<int>(z);
    if (!CellInRange(x0) || !CellInRange(z0) || !CellInRange(x1) || !CellInRange(z1)) return;
    int rx = 0, rz = 0;
    // The return value is not needed: rx and rz receive the cell the line reached, and that cell
    // becomes the goal even if it falls short of the point. Zero in either means no cell was
    // reached, and the old path stays.
    BASE_WalkLine(x0, z0, x1, z1, &rx, &rz, kWideWalkMask);
    if (rx == 0 || rz == 0) return;
    m_PathPoints[0][0] = own->m_fX;
    m_PathPoints[0][1] = own->m_fZ;
    // The 0.4 puts the goal inside the cell, so truncating it gives the same cell again: cell 2100
    // becomes 2100.4.
    m_PathPoints[1][0] = static_cast<float>(rx) + 0.4f;
    m_PathPoints[1][1] = static_cast<float>(rz) + 0.4f;
    m_nPathIndex = 1;
    m_nPathCount = 2;
    m_fMoveGoalX = m_PathPoints[1][0];
    m_fMoveGoalZ = m_PathPoints[1][1];
}

// Checks one movement step, applies and sends it, then moves on to the next waypoint if the
// current one is reached. It returns 0 when the step was blocked and 1 otherwise, also when there
// is no character or the height is below -1000 and nothing is done.
int JFieldSceneAB::StepAlongPath(DWORD dwTime, float x, float fHeight, float z) {
    JHuman* own = m_pMyHuman;
    if (fHeight < -1000.0f || own == nullptr) return 1;
    const bool onVehicle = own->m_cVehicleKey != 0;
    const int x0 = static_cast<int>(onVehicle ? m_fDeckPosX : m_fServerPosX);
    const int z0 = static_cast<int>(onVehicle ? m_fDeckPosZ : m_fServerPosZ);
    const int x1 = static_cast<int>(x);
    const int z1 = static_cast<int>(z);
    const int mask = m_wMoveKind == kSpecialMoveKind ? kWideWalkMask : kWalkMask;
    const bool inRange = CellInRange(x0) && CellInRange(z0) && CellInRange(x1) && CellInRange(z1);
    // The reached cell starts as the start cell, so an out-of-range step, for which no line is
    // walked, falls back to where the character already stands.
    int rx = x0, rz = z0;
    int result = 1;
    if (!onVehicle) result = inRange ? BASE_WalkLine(x0, z0, x1, z1, &rx, &rz, mask) : 0;

    // Within one cell nothing is moved or sent, but the waypoint test below still runs.
    if (x0 != x1 || z0 != z1) {
        float px = x, pz = z;
        if (result == 0) {
            if (m_wMoveKind == kSpecialMoveKind && inRange) {
                // A negative result means the walk ends at the cell in rx and rz. Otherwise the
                // wanted point is kept and the returned value becomes the step's result.
                const int blocked = BASE_WalkLineBlocked(x0, z0, x1, z1, &rx, &rz, mask);
                if (blocked >= 0) {
                    result = blocked;
                } else {
                    result = 0;
                    px = static_cast<float>(rx) + 0.4f;
                    pz = static_cast<float>(rz) + 0.4f;
                }
            } else {
                px = static_cast<float>(rx) + 0.4f;
                pz = static_cast<float>(rz) + 0.4f;
            }
        }
        // Both calls get the same corrected point, so the shown and the sent position agree.
        MovePlayerTo(px, pz, m_wMoveKind);
        SendMove(px, fHeight, pz, dwTime, 0);
    }

    // Positions are compared in tenths of a unit, as float values rarely meet exactly: 2100.43 and
    // 2100.4 both give 21004. The test follows MovePlayerTo, so it sees the position after this
    // step.
    if (static_cast<int>(own->m_fX * 10) == static_cast<int>(m_fMoveGoalX * 10) &&
        static_cast<int>(own->m_fZ * 10) == static_cast<int>(m_fMoveGoalZ * 10)) {
        ++m_nPathIndex;
        // The limit of 64 is the length of the waypoint list. Past the last waypoint the path is
        // cleared and m_bMoveToGoal is set.
        if (m_nPathCount > 0 && m_nPathIndex < m_nPathCount && m_nPathIndex < 64) {
            m_dwKeyMoveTime = dwTime;
            m_fMoveGoalX = m_PathPoints[m_nPathIndex][0];
            m_fMoveGoalZ = m_PathPoints[m_nPathIndex][1];
            m_wPathMoving = 1;
        } else {
            m_bMoveToGoal = 1;
            m_nPathCount = 0;
            m_nPathIndex = 0;
            m_wPathMoving = 0;
        }
    }

    // This comes after the waypoint step so that a blocked move clears m_wPathMoving even if the
    // next waypoint was just taken up.
    if (result == 0) {
        m_wPathMoving = 0;
        if (m_wMoveKind == kSpecialMoveKind) own->SetMotion(25);
        return 0;
    }
    return 1;
}
