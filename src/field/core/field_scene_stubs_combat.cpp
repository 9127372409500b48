// Stubs of combat, skills, movement and the Pran until they are built: the mouse goes to the scene
// base, the per-frame steps do nothing, no move is ordered or sent. Resetting the field state
// empties the dialogue cache, which the scene's own files rely on.
#include <algorithm>
#include <cstring>

#include "field/core/field_scene.h"
#include "field/core/field_scene_rules.h"
#include "frame/game_clock.h"

int JFieldSceneAB::OnMouse(int nMessage, int nKeyState, int x, int y) {
    return JScene::OnMouse(nMessage, nKeyState, x, y);
}

void JFieldSceneAB::UpdateCasting(DWORD) {}
void JFieldSceneAB::UpdateAutoAttack(DWORD) {}
void JFieldSceneAB::UpdateMovement(DWORD, int) {}
void JFieldSceneAB::UpdateFollowStep() {}
void JFieldSceneAB::MovePlayerTo(float, float, int) {}
void JFieldSceneAB::ApplyActionResult(char*, int) {}
void JFieldSceneAB::SendMove(float, float, float, DWORD, int) {}

int JFieldSceneAB::FindMountedPartner(float, float) {
    return 0;
}

void JFieldSceneAB::RefreshPranHairWindow() {}

void JFieldSceneAB::ResetFieldState() {
    m_nDialogIndex = -1;
    std::memset(&m_DialogRecord, 0, sizeof(m_DialogRecord));
}

// Targeting, skill casts, movement orders and the Pran interaction's panel: the selection is
// only remembered, no cast or move starts, every class may use every skill, and nothing is
// restricted.
void JFieldSceneAB::SelectTarget(JHuman* pTarget) {
    m_pSelectedTarget = pTarget;
}
void JFieldSceneAB::StopMovement() {}
// The target frame's buff icons and the Pran's quick bar and skill list are not drawn.
void JFieldSceneAB::UpdateTargetBuffIcons(JHuman*) {}
void JFieldSceneAB::RefreshPranQuickBar() {}
void JFieldSceneAB::RefreshPranSkillList() {}

// Until skill use is built the group starts with the skill's own cooldown, at least 1000 ms (group
// 0 400 ms); no reduction is applied.
int JFieldSceneAB::StartSkillCooldown(int nSkillId) {
    const int group = CooldownGroupOf(nSkillId);
    if (group < 0) return 0;
    if (m_dwGroupStart[group] != 0 && m_dwGroupEnd[group] != 0) {
        ShowNoticeText(286);
        return 0;
    }
    const DWORD now = GameTime();
    const DWORD length =
        group == 0 ? 400 : static_cast<DWORD>(std::max(field_rules::SkillView(nSkillId).Cooldown(), 1000));
    m_dwGroupStart[group] = field_rules::RunningTime(now);
    m_dwGroupEnd[group] = field_rules::RunningTime(now + length);
    return 1;
}
int JFieldSceneAB::BeginSkillCast(int) {
    return 0;
}
void JFieldSceneAB::UseSkillOnTarget(int, JHuman*) {}
void JFieldSceneAB::ApproachTarget(JHuman*) {}
void JFieldSceneAB::AutoTargetOnClick(int) {}
int JFieldSceneAB::CheckClassSkill(int) {
    return 1;
}
int JFieldSceneAB::IsRestrictedSkill(int) {
    return 0;
}
void JFieldSceneAB::GetPranStageIcon(int) {}
void JFieldSceneAB::SetPranCameraZoom(float) {}
void JFieldSceneAB::SetPranCaptionLines(int) {}

// What input hands to combat and movement: no mark, quick slot, world click or hover acts.
int JFieldSceneAB::MarkPartyTarget(int) {
    return 0;
}
int JFieldSceneAB::ActivateQuickSlot(int) {
    return 0;
}
int JFieldSceneAB::OnWorldClick(int, int, int) {
    return 0;
}
int JFieldSceneAB::HandleWorldClick(int, int, int, int) {
    return 0;
}
int JFieldSceneAB::OnLButtonUp(int, int, int) {
    return 0;
}
int JFieldSceneAB::OnRButtonDown(int, int, int) {
    return 0;
}
int JFieldSceneAB::OnRButtonUp(int, int, int) {
    return 0;
}
int JFieldSceneAB::OnMouseMoveHover(int, int, int) {
    return 0;
}

// What the control-event stages hand to combat, skills and the Pran: no option, Pran panel or
// interaction mode changes.
int JFieldSceneAB::OnControl11085() {
    return 0;
}
int JFieldSceneAB::OnControl14936(int) {
    return 0;
}
int JFieldSceneAB::OnControl14939(int) {
    return 0;
}
int JFieldSceneAB::OnControl14942() {
    return 0;
}
int JFieldSceneAB::OnControl20233(int) {
    return 0;
}
int JFieldSceneAB::OnControl8585(int) {
    return 0;
}
int JFieldSceneAB::RefreshSkillResetWindow() {
    return 0;
}
int JFieldSceneAB::SetPranInteractionMode(int) {
    return 0;
}
int JFieldSceneAB::ShowPranPanel(int) {
    return 0;
}
