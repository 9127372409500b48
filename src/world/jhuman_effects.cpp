// The effects a character carries: the 36 effect slots that track running definitions with their
// durations and delays, and the two handle tables of started pool effects by attachment point.
#include <algorithm>
#include <iterator>

#include "base/game_clock.h"
#include "data/item_record.h"
#include "data/set_item_record.h"
#include "effect/effect_manager.h"
#include "effect/jeffect_mesh.h"
#include "world/jhuman.h"

namespace {

constexpr int kMaxEffectParts = 16;

bool ValidEffectId(int nEffectId) {
    return nEffectId >= 1 && nEffectId <= kLastEffectId;
}

JEffect* PoolEffect(int16_t sHandle) {
    return g_pEffectManager != nullptr ? g_pEffectManager->GetEffect(sHandle) : nullptr;
}

bool IsTail(int16_t sHandle) {
    const JEffect* effect = PoolEffect(sHandle);
    return effect != nullptr && effect->m_sKind == kEffectKindTail;
}

// A definition with a trailing ribbon is not restarted after a rebuild: its ribbon still runs.
bool HasTailPart(int nEffectId) {
    const EffectDefinition* definition =
        g_pEffectManager != nullptr ? g_pEffectManager->GetDefinition(nEffectId) : nullptr;
    if (definition == nullptr) return false;
    return std::find(std::begin(definition->cPartKind), std::end(definition->cPartKind), 'T') !=
           std::end(definition->cPartKind);
}

// Weapon and set glows keep their place in a full handle row.
bool IsItemGlow(int16_t sHandle) {
    const JEffect* effect = PoolEffect(sHandle);
    return effect != nullptr && effect->m_sKind == kEffectKindMesh &&
           static_cast<const JEffectMesh*>(effect)->m_bItemGlow;
}

}  // namespace

void JHuman::StopHandles(int16_t* pHandles, int nCount, bool bKeepTails) {
    // Most lists are empty, every entry negative: the AND of all entries keeps the sign bit only
    // then, and takes a few vector operations.
    int16_t all = -1;
    for (int i = 0; i < nCount; ++i) all = static_cast<int16_t>(all & pHandles[i]);
    if (all < 0) return;
    for (int i = 0; i < nCount; ++i) {
        if (pHandles[i] < 0) continue;
        if (bKeepTails && IsTail(pHandles[i])) continue;
        StopPoolEffect(pHandles[i]);
        pHandles[i] = kNoHandle;
    }
}

int JHuman::AttachEffectHandle(int nPoint, int16_t sHandle, int bOnMount) {
    if (sHandle < 0 || m_cLoadState.load() != kModelReady || m_sSkinType < 0 || m_sSkinType >= kSkinTypeCount)
        return -1;
    if (IsUnarmedSkin51(m_sSkinType)) {
        if (nPoint == 7) nPoint = 13;
        if (nPoint == 6) nPoint = 14;
    }
    JEffect* effect = PoolEffect(sHandle);
    if (effect != nullptr) {
        const int index = ArrayIndex();
        if (index >= 0) effect->m_sOwnerIndex = static_cast<int16_t>(index);
    }
    if (nPoint < 0 || nPoint >= kHumanEffectPoints) return -1;
    int16_t* row = bOnMount ? m_SecondEffectHandles[nPoint] : m_EffectHandles[nPoint];
    const int count = bOnMount ? kHumanSecondEffectHandles : kHumanEffectHandles;
    const auto record = [&](int i) {
        row[i] = sHandle;
        if (effect != nullptr) effect->m_nAttachPoint = nPoint;
        return i;
    };
    for (int i = 0; i < count; ++i)
        if (row[i] == kNoHandle) return record(i);
    // A full row gives up its oldest effect, but never a weapon glow.
    const auto is_glow = [this](int16_t handle) {
        return IsItemGlow(handle) || std::find(std::begin(m_sWeaponGlow), std::end(m_sWeaponGlow), handle) !=
                                         std::end(m_sWeaponGlow);
    };
    for (int i = 0; i < count; ++i) {
        if (is_glow(row[i])) continue;
        StopPoolEffect(row[i]);
        return record(i);
    }
    return -1;
}

int JHuman::FindEffect(int nEffectId) const {
    if (!ValidEffectId(nEffectId) || ReadyModel() == nullptr) return -1;
    for (int i = 0; i < kHumanEffectSlots; ++i)
        if (m_EffectSlots[i].nEffectId == nEffectId) return i;
    return -1;
}

void JHuman::RemoveEffect(int nEffectId) {
    if (!ValidEffectId(nEffectId)) return;
    for (HumanEffectSlot& slot : m_EffectSlots) {
        if (slot.nEffectId != nEffectId) continue;
        slot = HumanEffectSlot{};
        break;
    }
    for (int part = 0; part < kMaxEffectParts; ++part)
        if (StopEffectPart(nEffectId, part) == 0) break;
}

void JHuman::ClearEffectTable() {
    std::fill(std::begin(m_EffectSlots), std::end(m_EffectSlots), HumanEffectSlot{});
    // Trailing ribbons survive a model rebuild; their slots are not restarted.
    for (auto& row : m_EffectHandles) StopHandles(row, kHumanEffectHandles, true);
    for (auto& row : m_SecondEffectHandles) StopHandles(row, kHumanSecondEffectHandles, true);
}

void JHuman::ResetEffects() {
    std::fill(std::begin(m_sWeaponGlow), std::end(m_sWeaponGlow), kNoHandle);
    std::fill(std::begin(m_Buffs), std::end(m_Buffs), int16_t{0});
    std::fill(std::begin(m_EffectSlots), std::end(m_EffectSlots), HumanEffectSlot{});
    for (auto& row : m_EffectHandles) StopHandles(row, kHumanEffectHandles);
    for (auto& row : m_SecondEffectHandles) StopHandles(row, kHumanSecondEffectHandles);
}

void JHuman::UpdateEffectSlots(DWORD dwNow) {
    for (HumanEffectSlot& slot : m_EffectSlots) {
        if (!ValidEffectId(slot.nEffectId) || slot.dwStartTime == 0) continue;
        const auto elapsed = static_cast<int64_t>(static_cast<int32_t>(dwNow - slot.dwStartTime));
        if (slot.nDuration > 0 && slot.nDuration < elapsed) {
            RemoveEffect(slot.nEffectId);
            continue;
        }
        const EffectDefinition* definition =
            g_pEffectManager != nullptr ? g_pEffectManager->GetDefinition(slot.nEffectId) : nullptr;
        const int64_t life = definition != nullptr ? definition->LifeTime : 0;
        const bool lived = life > 0 && life < elapsed;
        // A definition that has run its own life frees its slot; a delayed one counts its life from
        // the start of its parts.
        if (slot.nDuration <= 0 && slot.nDelay <= 0 && lived) {
            slot = HumanEffectSlot{};
            continue;
        }
        // A delayed slot starts its parts once; the start clears the delay.
        if (slot.nDelay > 0 && slot.nDelay < elapsed) {
            slot.bySlot = static_cast<uint8_t>(&slot - m_EffectSlots);
            const HumanEffectPlace& place = m_EffectPlaces[&slot - m_EffectSlots];
            AddEffect(slot.nEffectId, slot.nDuration, slot.nDelay, place.fX, place.fZ, nullptr, 0, m_fScale,
                      &slot, 0, slot.byScaleMode);
            continue;
        }
        // A chained definition within its duration gives its slot's time up to the next one.
        if (lived && definition->NextIndex > 0 && slot.nDuration > 0 && elapsed <= slot.nDuration)
            slot.dwStartTime = 0;
    }
}

void JHuman::ReapplyEffectSlots(DWORD dwNow) {
    const bool any = std::any_of(std::begin(m_EffectSlots), std::end(m_EffectSlots),
                                 [](const HumanEffectSlot& slot) { return slot.nEffectId != 0; });
    if (!any) return;
    HumanEffectSlot saved[kHumanEffectSlots];
    HumanEffectPlace places[kHumanEffectSlots];
    std::copy(std::begin(m_EffectSlots), std::end(m_EffectSlots), saved);
    std::copy(std::begin(m_EffectPlaces), std::end(m_EffectPlaces), places);
    ClearEffectTable();
    const float scale = m_byMoveMode == 1 ? 1.0f : m_fScale;
    for (const HumanEffectSlot& slot : saved) {
        const HumanEffectPlace& place = places[&slot - saved];
        if (!ValidEffectId(slot.nEffectId) || slot.dwStartTime == 0 || HasTailPart(slot.nEffectId)) continue;
        int remaining = 0;
        if (slot.nDuration > 0) {
            const auto left =
                static_cast<int32_t>(slot.dwStartTime + static_cast<DWORD>(slot.nDuration) - dwNow);
            if (left < 0) continue;
            remaining = left;
        }
        AddEffect(slot.nEffectId, remaining, slot.nDelay, place.fX, place.fZ, nullptr, 0, scale, nullptr, 0,
                  slot.byScaleMode);
    }
}

int JHuman::FindCompleteSet() const {
    int16_t worn_items[kEquipRows - 2];
    bool wears_any = false;
    for (int row = 2; row < kEquipRows; ++row) {
        worn_items[row - 2] = row == 2 && m_sAppearanceItem != 0 ? m_sAppearanceItem : m_sEquip[row];
        wears_any = wears_any || worn_items[row - 2] > 0;
    }
    // A set is complete only with its first piece worn: without any item worn none is, and most
    // sets are passed over by their first piece alone.
    if (!wears_any) return -1;
    const auto worn = [&](int16_t item) {
        return item > 0 &&
               std::find(std::begin(worn_items), std::end(worn_items), item) != std::end(worn_items);
    };
    for (int id = 1; id < kSetItemCount; ++id) {
        const SetItemRecord* set = game_tables::FindSet(id);
        if (set == nullptr || !worn(set->sPiece[0])) continue;
        const int count = game_tables::SetPieceCount(*set);
        if (count == 0) continue;
        bool complete = true;
        for (int piece = 1; piece < count && complete; ++piece) complete = worn(set->sPiece[piece]);
        if (complete) return set->sCompleteEffect - 1;
    }
    return -1;
}

void JHuman::ApplySetEffects(int nSet) {
    for (int group = 0; group < 3; ++group) {
        for (int16_t& handle : m_sSetEffects[group]) {
            if (handle < 0) continue;
            for (auto& row : m_EffectHandles) std::replace(std::begin(row), std::end(row), handle, kNoHandle);
            StopHandles(&handle, 1);
        }
    }
    const SetItemEffectRecord* set =
        g_pEffectManager != nullptr ? g_pEffectManager->GetSetItemEffect(nSet) : nullptr;
    if (set == nullptr) return;
    const ItemRecord* right = m_sEquip[6] > 0 ? game_tables::FindItem(m_sEquip[6]) : nullptr;
    // A weapon held in both hands shows the set's effects on the second weapon part too.
    const bool both_hands = right != nullptr && right->sKind == 1005;
    int used[3] = {};
    // Each started effect takes the next of the group's eight handles.
    const auto keep = [&](int group, int16_t handle, int point) {
        if (handle < 0 || used[group] >= 8) return;
        m_sSetEffects[group][used[group]] = handle;
        m_bySetEffectPoint[group][used[group]++] = static_cast<uint8_t>(point);
    };
    const auto other_hand = [](int point) { return point < 20 ? point + 4 : point - 4; };
    for (int i = 0; i < 4; ++i) {
        for (int copy = 0; copy < (both_hands ? 2 : 1); ++copy) {
            if (set->sMesh[i] > 0) {
                const int point = copy == 0 ? set->byMeshPoint[i] : other_hand(set->byMeshPoint[i]);
                const auto colour = static_cast<uint32_t>(set->nMeshValue[i]);
                keep(0, StartWeaponMeshEffect(set->sMesh[i], point, colour, 1.0f), point);
            }
            if (set->sParticle[i] > 0) {
                const int point = copy == 0 ? set->byParticlePoint[i] : other_hand(set->byParticlePoint[i]);
                keep(1,
                     StartSetPart('P', set->sParticle[i], point,
                                  static_cast<uint32_t>(set->nParticleValue[i])),
                     point);
            }
            if (set->sContain[i] > 0) {
                const int point = copy == 0 ? set->byContainPoint[i] : other_hand(set->byContainPoint[i]);
                keep(2,
                     StartSetPart('C', set->sContain[i], point, static_cast<uint32_t>(set->nContainValue[i])),
                     point);
            }
        }
    }
}
