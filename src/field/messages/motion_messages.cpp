// Another character's facing, its motions and its casts. A motion from the server yields to what
// the character is busy with: moving, attacking and reacting motions keep playing.
#include "field/messages/motion_messages.h"

#include <cstddef>
#include <cstring>

#include "base/game_clock.h"
#include "base/login_state.h"
#include "field/core/field_scene.h"
#include "field/messages/message_support.h"
#include "world/jhuman.h"
#include "world/jskin_mesh.h"

namespace {

using field_controls::Reaches;
using field_controls::ReadMessage;

constexpr float kDegreesToRadians = 3.1415927f / 180.0f;
// The get-up motion: a character knocked down holds its pose locked until it plays.
constexpr int kGetUpMotion = 33;
constexpr int kJumpMotion = 25;
constexpr int kPinnedMotion = 36;
constexpr int kPinnedReply = 41;
// The kind of character that shows effect 1523 while it gets up.
constexpr int kGetUpEffectKind = 21;
constexpr int kGetUpEffect = 1523;

// The character that sent the message, when it is in view.
JHuman* Sender(JFieldSceneAB& scene, const MSG_Header& header) {
    return field_controls::InView(scene, header.SenderId);
}

void PlayServerMotion(JHuman& human, int nMotion, int nVariant) {
    human.SetMotion(nMotion, nVariant, 1, 0, 1, 0, 1.0f);
}

}  // namespace

bool TakesServerMotion(int nCurrent) {
    const int s = static_cast<int8_t>(nCurrent);
    return s < 3 || s == 22 || (s >= 39 && s <= 43) || s >= 59;
}

void JFieldScene::OnPacketObjectRotate(char* pMsg) {
    const auto msg = ReadMessage<MSG_ObjectRotate>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    if (JHuman* human = Sender(*this, msg.Header))
        human->SetTargetAngle(static_cast<float>(msg.nDegrees) * kDegreesToRadians);
}

void JFieldScene::OnPacketMotion(char* pMsg) {
    const auto msg = ReadMessage<MSG_Motion>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    JHuman* human = Sender(*this, msg.Header);
    if (human == nullptr || (human->m_byControl & 1) != 0) return;
    if (TakesServerMotion(human->m_nMotion)) {
        PlayServerMotion(*human, msg.nMotion, msg.nVariant);
    } else if (static_cast<int8_t>(human->m_nMotion) == kPinnedMotion) {
        PlayServerMotion(*human, kPinnedReply, 0);
    } else if (msg.nMotion == kGetUpMotion && human->m_pSkinModel != nullptr) {
        // The server lets a character that was knocked down walk again.
        human->m_pSkinModel->m_byLock = 0;
    }
    if (msg.nMotion == kJumpMotion) human->m_dwHopStart = GameTime();
}

void JFieldScene::OnPacketSetMotion(char* pMsg) {
    const auto msg = ReadMessage<MSG_Motion>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    JHuman* human = Sender(*this, msg.Header);
    if (human == nullptr) return;
    if (human->m_cKind == kGetUpEffectKind && msg.nMotion == kGetUpMotion &&
        human->m_nMotion != kGetUpMotion) {
        human->RemoveEffect(kGetUpEffect);
        human->AddEffect(kGetUpEffect, 0, 0, 0, 0, nullptr, 0, human->m_fSizeScale);
    }
    PlayServerMotion(*human, msg.nMotion, msg.nVariant);
}

void JFieldScene::OnPacketCast(char* pMsg) {
    const auto msg = ReadMessage<MSG_Cast>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    JHuman* caster = Sender(*this, msg.Header);
    if (caster == nullptr) {
        if (msg.Header.SenderId != 0) RequestEntityInfo(msg.Header.SenderId, 0);
        return;
    }
    const bool pushes = caster->m_nId != OwnCharacterId && caster->m_nId != OwnCharacterId + kFirstMonsterId;
    for (int i = 0; i < kCastTargets; ++i) {
        JHuman* target = msg.wTargetId[i] != 0 ? FindHumanById(msg.wTargetId[i]) : nullptr;
        if (target == nullptr) continue;
        // The push plays on the caster as a motion of its own, without facing or a skill.
        if (i == 0 && pushes) caster->PlaySkillMotion(msg.sPush, 0, 0, 1.0f);
        QueueHitDamage(caster, target, 0, 0, 0, 0, 0, 1, 0);
    }
}
