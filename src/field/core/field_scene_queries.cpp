// Queries of the AB layer that windows, checks and handlers ask (the area kind of the own
// position, searches over the own bag and equipment, party places) and the three movement steps
// that turn a wish to move into a reachable point.
#include <cmath>
#include <cstring>

#include "data/character_record.h"
#include "data/item_record.h"
#include "data/map_attribute.h"
#include "data/map_tables.h"
#include "field/core/field_scene.h"
#include "frame/event_translator.h"
#include "frame/hot_keys.h"
#include "world/jhuman.h"
#include "world/jvehicle.h"

namespace {

constexpr int kWalkMask = 13;
constexpr int kWideWalkMask = 26;
constexpr int kSpecialMoveKind = 25;
constexpr int kFirstItemId = 1;
constexpr int kLastItemId = 25999;

bool Inside(const MapRect& rect, int x, int z) {
    return rect.nLeft <= x && x < rect.nRight && rect.nTop <= z && z < rect.nBottom;
}

// The record of a slot's item; null for an empty slot or an id outside the table.
const ItemRecord* SlotItem(const ItemInstance& item) {
    if (item.wItemId < kFirstItemId || item.wItemId > kLastItemId) return nullptr;
    return game_tables::FindItem(item.wItemId);
}

bool WalkKeyHeld(int nEntry) {
    const EventTranslator* translator = g_pEventTranslator;
    if (translator == nullptr || nEntry < 0 || nEntry >= kHotKeyCount) return false;
    const HotKeyEntry& key = translator->m_HotKey[nEntry];
    return translator->m_nKeyState[key.byKey] != 0 && translator->m_nModifier == key.byModifier;
}

// The walk from cell (x0, z0) toward (x1, z1) stays inside the attribute window's coordinates.
bool CellInRange(int v) {
    return v >= 1 && v <= 4095;
}

}  // namespace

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
    if (Inside(g_MapRegionRect[2], x, z)) return m_bTimedPromptActive ? 16 : 5;
    if (Inside(MapRect{3094, 3226, 3180, 3312}, x, z)) return 32;
    for (int region = 0; region < kMapRegionCount; ++region) {
        if (Inside(g_MapRegionRect[region], x, z)) return g_nMapAreaKind[region];
    }
    const uint16_t attr = BASE_GetMapAttr(x, z);
    if (attr & 0x0004) return 1;
    if (attr & 0x0010) return 3;
    return 2;
}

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

int JFieldSceneAB::FindInventorySlotInBag(int nItemId) {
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

int JFieldSceneAB::CountGroupItems(int nGroup) {
    const CharacterRecord* record = g_pCharacterRecord;
    if (record == nullptr) return 0;
    int count = 0;
    for (const ItemInstance& slot : record->Bag) {
        const ItemRecord* item = SlotItem(slot);
        if (item != nullptr && item->nField452 == nGroup) ++count;
    }
    for (int slot = 2; slot < kEquipSlotCount; ++slot) {
        if (slot == 9 || slot == 10) continue;
        const ItemRecord* item = SlotItem(record->Equip[slot]);
        if (item != nullptr && item->nField452 == nGroup) ++count;
    }
    return count;
}

int JFieldSceneAB::CountBagItemsOfKind(int nItemKind) {
    const CharacterRecord* record = g_pCharacterRecord;
    if (record == nullptr) return 0;
    int count = 0;
    for (const ItemInstance& slot : record->Bag) {
        const ItemRecord* item = SlotItem(slot);
        if (item != nullptr && item->sKind == nItemKind) ++count;
    }
    return count;
}

int JFieldSceneAB::FindPartyMemberIndex(int nCharacterId) {
    for (int i = 0; i < 24; ++i) {
        const int group = i / 6;
        int16_t id = 0;
        std::memcpy(&id, &m_PartyGroups[group][2 * (i - 6 * group)], sizeof(id));
        if (id == nCharacterId) return i;
    }
    return -1;
}

int JFieldSceneAB::GetKeyMovePoint(float fYaw, float* pOut, int, int bMoving, float fOffset, int nDivisor) {
    JHuman* own = m_pMyHuman;
    // Without an own character there is nothing to move: refused.
    if (own == nullptr || pOut == nullptr) return 0;
    const float direction = fYaw + fOffset;
    const float c = std::cos(direction);
    const float s = std::sin(direction);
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
        const float height = vehicle->FollowGround(pOut[0], pOut[1], 1, 0);
        if (height == -30000.0f) {
            FindMountedPartner(m_fDeckPosX, m_fDeckPosZ);
            return 0;
        }
        m_vDeckStep[0] = pOut[0];
        m_vDeckStep[1] = height;
        m_vDeckStep[2] = pOut[1];
        return 1;
    }

    const int x0 = static_cast<int>(own->m_fX);
    const int z0 = static_cast<int>(own->m_fZ);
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

void JFieldSceneAB::WalkTo(float x, float z) {
    JHuman* own = m_pMyHuman;
    if (own == nullptr) return;
    const int x0 = static_cast<int>(own->m_fX);
    const int z0 = static_cast<int>(own->m_fZ);
    const int x1 = static_cast<int>(x);
    const int z1 = static_cast<int>(z);
    if (!CellInRange(x0) || !CellInRange(z0) || !CellInRange(x1) || !CellInRange(z1)) return;
    int rx = 0, rz = 0;
    BASE_WalkLine(x0, z0, x1, z1, &rx, &rz, kWideWalkMask);
    if (rx == 0 || rz == 0) return;
    m_PathPoints[0][0] = own->m_fX;
    m_PathPoints[0][1] = own->m_fZ;
    m_PathPoints[1][0] = static_cast<float>(rx) + 0.4f;
    m_PathPoints[1][1] = static_cast<float>(rz) + 0.4f;
    m_nPathIndex = 1;
    m_nPathCount = 2;
    m_fMoveGoalX = m_PathPoints[1][0];
    m_fMoveGoalZ = m_PathPoints[1][1];
}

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
    int rx = x0, rz = z0;
    int result = 1;
    if (!onVehicle) result = inRange ? BASE_WalkLine(x0, z0, x1, z1, &rx, &rz, mask) : 0;

    if (x0 != x1 || z0 != z1) {
        float px = x, pz = z;
        if (result == 0) {
            if (m_wMoveKind == kSpecialMoveKind && inRange) {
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
        MovePlayerTo(px, pz, m_wMoveKind);
        SendMove(px, fHeight, pz, dwTime, 0);
    }

    if (static_cast<int>(own->m_fX * 10) == static_cast<int>(m_fMoveGoalX * 10) &&
        static_cast<int>(own->m_fZ * 10) == static_cast<int>(m_fMoveGoalZ * 10)) {
        ++m_nPathIndex;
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

    if (result == 0) {
        m_wPathMoving = 0;
        if (m_wMoveKind == kSpecialMoveKind) own->SetMotion(25);
        return 0;
    }
    return 1;
}
