// The server's cut-scenes and the party effect: a scripted sequence played and stopped by the
// scene manager, and the members of the own party and raid gathered in a pose with a marker effect
// and released. The scene manager's cut-scene steps call the same two party operations.
#include <cstring>

#include "base/login_state.h"
#include "data/object_manager_state.h"
#include "field/core/field_scene_ab.h"
#include "field/messages/message_reading.h"
#include "field/messages/message_support.h"
#include "field/ui/interface_binding.h"
#include "field/windows/follow_target.h"
#include "world/jhuman.h"

namespace {

using field_messages::HoldsFields;

constexpr int kSequences = 10;
constexpr int kActorAway = 2;
constexpr int kPartyEffect = 241;
constexpr int kGatherMotion = 34;
constexpr int kGatherMoveKind = 34;
constexpr int kStandMotion = 2;
constexpr int kNoMotionType = 29;

bool IsPlayerId(int nId) {
    return nId >= 1 && nId <= 2047;
}

}  // namespace

void JFieldSceneAB::OnPacketPlayEventScene(char* pMsg) {
    if (!HoldsFields(pMsg, 16) || g_pObjectManager == nullptr) return;
    int32_t sequence = 0;
    std::memcpy(&sequence, pMsg + 12, sizeof(sequence));
    if (sequence < 1 || sequence > kSequences) return;
    const int started = g_pObjectManager->PlayEventScene(sequence);
    m_bCutSceneRunning = 1;
    m_cEventSceneState = started == kActorAway ? 2 : 1;
}

void JFieldSceneAB::OnPacketStopEventScene(char*) {
    if (g_pObjectManager != nullptr) g_pObjectManager->StopEventScene(1);
    m_bCutSceneRunning = 0;
}

void JFieldSceneAB::OnPacketPartyEffectStart(char*) {
    MarkPartyForCutScene();
}

void JFieldSceneAB::OnPacketPartyEffectEnd(char*) {
    ReleasePartyFromCutScene();
}

void JFieldSceneAB::MarkPartyForCutScene() {
    for (const PartyGroupRecord& group : m_PartyTable.Groups) {
        for (int16_t id : group.sIds) {
            if (!IsPlayerId(id)) continue;
            JHuman* human = field_controls::InView(*this, id);
            if (human == nullptr || human->m_byPartyEffect == 1) continue;
            human->m_byPartyEffect = 1;
            if (human == m_pMyHuman) {
                // Any automatic walk stops where the character stands.
                const float x = human->m_fX, z = human->m_fZ;
                m_fMoveGoalX = x;
                m_fMoveGoalZ = z;
                m_fMoveGoalY = GetHeight(x, z, nullptr, 1, -1);
                m_bMoveToGoal = 0;
                if (m_pFollowTarget != nullptr) m_pFollowTarget->Set(nullptr, 0, 1, 2.0f);
                MovePlayerOnVehicle(x, m_fMoveGoalY, z);
                human->SetPositionOnVehicle(x, z, 1);
                // The stop reaches the server with the next movement report, without its delay.
                g_bMoveDirty = 1;
                human->MoveTo(x, z, kGatherMoveKind, 0, 0);
                StopSkillCast(0);
                if (const int16_t* effects = StanceEffects(human->m_byStance)) {
                    for (int k = 0; k < kStanceEffectCount; ++k)
                        if (effects[k] > 0) human->RemoveEffect(effects[k]);
                }
            }
            human->RemoveEffect(kPartyEffect);
            human->AddEffect(kPartyEffect);
            human->SetMotion(kGatherMotion, 1);
        }
    }
}

void JFieldSceneAB::ReleasePartyFromCutScene() {
    for (const PartyGroupRecord& group : m_PartyTable.Groups) {
        for (int16_t id : group.sIds) {
            if (!IsPlayerId(id)) continue;
            JHuman* human = field_controls::InView(*this, id);
            if (human == nullptr) continue;
            human->RemoveEffect(kPartyEffect);
            if (human->m_byPartyEffect != 0 && human->m_sSkinType != kNoMotionType)
                human->SetMotion(kStandMotion, 1);
            human->m_byPartyEffect = 0;
        }
    }
}
