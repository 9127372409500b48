// The composite effect's start, per-frame timeline, life and culling, and how it stops itself and
// its children.
#include "effect/jeffect_contain.h"

#include <algorithm>
#include <cmath>

#include "effect/effect_common.h"
#include "effect/effect_manager.h"
#include "platform/system/system.h"
#include "world/jhuman.h"
#include "world/world_scene_base.h"

using namespace effect_common;

namespace {

// A children switch above 1 has no meaning of its own: the record holds one list of children.
bool StartsChildren(const ContainEffectRecord& record) {
    return record.cChildrenSwitch >= 1;
}

// The child count the arrays allow.
int ChildCount(const ContainEffectRecord& record) {
    // The clamp keeps the loop inside the 16-entry child arrays: a record count of 20 gives 16,
    // and -1 gives 0.
    return std::clamp<int>(record.cChildCount, 0, kContainChildren);
}

float RandomTenth() {
    return static_cast<float>(platform::Rand() % 10) * 0.1f - 0.5f;
}

// One draw of a random offset over the record's ranges (x, then y, then z).
D3DVECTOR RandomOffset(const ContainEffectRecord& record) {
    // The ranges are stored in tenths: byRandomRangeXZ 20 makes xz 2.0, so x and z land between
    // -1.0 and 0.8.
    const float xz = record.byRandomRangeXZ * 0.1f;
    const float y = record.byRandomRangeY * 0.1f;
    D3DVECTOR v;
    v.x = RandomTenth() * xz;
    v.y = RandomTenth() * y;
    v.z = RandomTenth() * xz;
    return v;
}

// Searches the handle row that the owner keeps for this attachment point on its second model. The
// point is checked before it indexes the array, and the pool index is narrowed to 16 bits because
// the row holds 16-bit handles.
bool SecondModelAttached(const JEffect& effect, const JHuman* owner) {
    const int point = effect.m_nAttachPoint;
    if (owner == nullptr || point < 0 || point >= kHumanEffectPoints || owner->m_pSecondModel == nullptr)
        return false;
    const int16_t* row = owner->m_SecondEffectHandles[point];
    return std::find(row, row + kHumanSecondEffectHandles, static_cast<int16_t>(effect.m_nPoolIndex)) !=
           row + kHumanSecondEffectHandles;
}

}  // namespace

const ContainEffectRecord* ContainRecordOf(const JEffect& effect) {
    if (effect.m_sKind != kEffectKindContain || g_pEffectManager == nullptr) return nullptr;
    return g_pEffectManager->GetContainRecord(effect.m_nDefIndex);
}

// A parent index of 0 or less means no parent. The kind test is what makes the static_cast valid,
// since the pool entry could hold an effect of another class.
JEffectContain* CompositeParentOf(const JEffect& effect) {
    if (effect.m_nParentIndex <= 0 || g_pEffectManager == nullptr) return nullptr;
    JEffect* parent = g_pEffectManager->GetEffect(effect.m_nParentIndex);
    return parent != nullptr && parent->m_sKind == kEffectKindContain ? static_cast<JEffectContain*>(parent)
                                                                      : nullptr;
}

JEffectContain::JEffectContain() {
    m_sKind = kEffectKindContain;
    // The matrix has no initialiser in the class, so without this it would hold garbage until the
    // first motion update.
    D3DXMatrixIdentity(&m_matPlacement);
}

void JEffectContain::DrawCycleOffset(const ContainEffectRecord& record) {
    m_vCycleRandomOffset = record.byRandomMode == 2 ? RandomOffset(record) : D3DVECTOR{};
}

// Reads m_nAttachPoint, m_sOwnerIndex and m_bWorldEffect as they already stand, so the caller sets
// those before the call. Returns 0 with nothing changed for a bad record number; the parameter is
// unsigned, so a negative number arrives as a huge one and is refused too.
int JEffectContain::Start(int nHandle, uint32_t nRecord, float x, float y, float z, DWORD dwLife,
                          DWORD dwPeriod, float fPositionScale, float fDirX, float fDirY, float fDirZ,
                          int8_t cWorldFlag, int32_t nTailValue, float fSizeScale, float fMotionScale) {
    if (g_pEffectManager == nullptr || nRecord >= static_cast<uint32_t>(kContainEffectCount)) return 0;
    const ContainEffectRecord& record = *g_pEffectManager->GetContainRecord(static_cast<int>(nRecord));
    m_nPoolIndex = nHandle;
    m_nDefIndex = static_cast<int32_t>(nRecord);
    std::fill(std::begin(m_bSpawned), std::end(m_bSpawned), uint8_t{0});
    std::fill(std::begin(m_sChildHandles), std::end(m_sChildHandles), int16_t{0});
    if (nTailValue != 0) m_nTailValue = nTailValue;
    m_dwLife = dwLife != 0 ? dwLife : record.dwLife;
    m_dwPeriod = dwPeriod != 0 ? dwPeriod : record.dwPeriod;
    // Falls back to the period settled one line above, so the order matters: a record cycle of 0
    // with dwPeriod 3000 gives a cycle of 3000 ms. If both end up 0, FrameMove stops the effect
    // before dividing by them.
    m_dwCycleLength = record.dwCycle != 0 ? record.dwCycle : m_dwPeriod;
    m_vChildPoint = m_vStartPos = m_vEndPos = {x, y, z};
    SetPosition(x, y, z, 0);
    if (m_nAttachPoint == 19) m_vPathBase = {x, y, z};
    if (cWorldFlag > 0) m_bWorldEffect = cWorldFlag;
    m_sMotionType = record.cMotionType;
    m_dwStartTime = m_dwLastWrap = Now();
    m_fSpeedScale = fMotionScale;
    m_fOffsetScale = fPositionScale;
    m_fSizeScale = fSizeScale;
    m_bFree = 0;
    if (record.cFollowMode == 3) {
        m_fYaw = std::atan2(fDirX, fDirZ);
        m_fPitch = std::atan2(fDirY, fDirZ);
        m_fRoll = 0;
    }
    // Yaw is measured from +z towards +x: direction (0, 0, 1) gives 0 and (1, 0, 0) gives a
    // quarter turn. A zero direction leaves the present yaw alone, except in follow mode 3, where
    // the block above has already set it to 0.
    if (fDirX != 0 || fDirY != 0 || fDirZ != 0) m_fYaw = std::atan2(fDirX, fDirZ);
    if (m_sMotionType > 0) {
        RestartMotion(record, m_dwStartTime, LookupOwner(m_sOwnerIndex).pHuman);
    } else {
        DrawCycleOffset(record);
    }
    m_byFinishState = 0;
    return 1;
}

int JEffectContain::FrameMove(DWORD dwNow) {
    const ContainEffectRecord* found =
        g_pEffectManager != nullptr ? g_pEffectManager->GetContainRecord(m_nDefIndex) : nullptr;
    if (found == nullptr) return 1;
    const ContainEffectRecord& record = *found;
    if (m_dwPeriod == 0 || m_dwCycleLength == 0) {
        StopChildren();
        return 1;
    }
    if (static_cast<int32_t>(dwNow - m_dwStartTime) < 0) {
        if (m_bDelayedStart == 1) {
            m_bVisible = 0;
        } else if (m_bDelayedStart == 0) {
            StopChildren();
            m_bVisible = 0;
        }
        return 1;
    }
    m_fFrameFactor = m_dwLastUpdate != 0 ? static_cast<float>(dwNow - m_dwLastUpdate) / 20.0f : 0.0f;
    m_dwLastUpdate = dwNow;
    const DWORD elapsed = dwNow - m_dwStartTime;
    m_fCycle = static_cast<float>(elapsed % m_dwPeriod) / static_cast<float>(m_dwPeriod);
    m_fCycleProgress = static_cast<float>(elapsed % m_dwCycleLength) / static_cast<float>(m_dwCycleLength);

    if (m_fPrevCycle > 0.9f && m_fCycleProgress < 0.2f &&
        (record.byRepeatMode == 1 || record.byRepeatMode == 3)) {
        if (m_byFinishState == 1) {
            // The effect lives one more cycle.
            m_dwLife = m_dwCycleLength;
            m_dwStartTime = dwNow;
            m_byFinishState = 2;
        }
        m_dwLastWrap = dwNow;
        std::fill(std::begin(m_bSpawned), std::end(m_bSpawned), uint8_t{0});
        DrawCycleOffset(record);
        ++m_nCycleCount;
    }

    const Owner owner = LookupOwner(m_sOwnerIndex);
    if (owner.bMissing) return 1;
    const bool second_model = SecondModelAttached(*this, owner.pHuman);

    WorldSceneBase* scene = CurrentSceneBase();
    const bool selection = scene != nullptr && scene->GetSceneId() == kSceneSelChar;
    const bool life_over = m_dwLife != 0 && dwNow - m_dwStartTime >= m_dwLife;
    if (!selection && life_over) {
        StopChildren();
        m_bVisible = 0;
        return 1;
    }
    m_bVisible = 1;
    D3DVECTOR position;
    GetPosition(&position);
    const float view = record.fViewDistance > 0 ? record.fViewDistance : 200.0f;
    if (EyeDistanceSq(position) > view * view) {
        m_bVisible = 0;
        return 0;
    }
    if (selection && life_over) {
        StopChildren();
        m_bVisible = 0;
        return 0;
    }

    UpdateMotion(record, dwNow, record.cFollowMode, record.cOrientationMode, owner.pHuman);

    if (StartsChildren(record)) {
        D3DVECTOR base = {};
        if (!m_bTravelling && m_nAttachPoint != 19) {
            const float u = 1 - m_fCycle;
            base = {u * record.fOffsetX[0] + record.fOffsetX[1] + m_vEndPos.x,
                    u * record.fOffsetY[0] + record.fOffsetY[1] + m_vEndPos.y,
                    u * record.fOffsetZ[0] + record.fOffsetZ[1] + m_vEndPos.z};
        }
        // A base that truncates to zero in every component is taken as an offset from here.
        if (std::fabs(base.x) < 1 && std::fabs(base.y) < 1 && std::fabs(base.z) < 1) {
            GetPosition(&position);
            base = Add(base, position);
        }
        D3DVECTOR random = record.byRandomMode == 2 ? m_vCycleRandomOffset : D3DVECTOR{};
        const int count = ChildCount(record);
        for (int k = 0; k < count; ++k) {
            if (m_bSpawned[k] || !(record.fChildStart[k] < m_fCycleProgress) || m_byFinishState != 0)
                continue;
            if (record.byRandomMode == 1) random = Add(random, RandomOffset(record));
            const double late =
                (static_cast<double>(m_fCycleProgress) - record.fChildStart[k]) * m_dwCycleLength;
            const auto delay = static_cast<DWORD>(std::clamp(late, 0.0, 4294967295.0));
            if (StartChild(record, k, base, delay, random, owner.pHuman, second_model ? 1 : 0) == 0) return 0;
        }
    }
    m_fPrevCycle = m_fCycleProgress;
    return 1;
}

void JEffectContain::StopChildren() {
    const ContainEffectRecord* record =
        g_pEffectManager != nullptr ? g_pEffectManager->GetContainRecord(m_nDefIndex) : nullptr;
    if (record == nullptr || record->cChildrenSwitch < 0) return;
    m_bChildrenLive = 0;
    if (record->cChildCount < 0 || record->cChildCount > kContainChildren) return;
    const int32_t handle = m_nPoolIndex;
    if (record->byRepeatMode == 1 || record->byRepeatMode == 3) {
        // Children of earlier cycles are no longer in the list: find them by their parent.
        if (handle > 0) {
            for (int i = 1; i < g_nEffectPoolTotal; ++i) {
                JEffect* child = g_pEffectManager->GetEffect(i);
                if (child != nullptr && !child->m_bFree && child->m_nParentIndex == handle) child->Stop();
            }
        }
    } else {
        for (int k = 0; k < record->cChildCount; ++k) {
            // The slot may have been freed and taken by another effect since, so the handle counts
            // only if the entry still names this composite as its parent.
            const int16_t h = m_sChildHandles[k];
            JEffect* child = h >= 1 ? g_pEffectManager->GetEffect(h) : nullptr;
            if (child != nullptr && handle > 0 && child->m_nParentIndex == handle) child->Stop();
        }
    }
    m_sTargetIndex = -1;
    JEffect::Stop();
    m_byFinishState = 0;
    m_nCycleCount = 0;
    m_vMotionOffset = {};
}
