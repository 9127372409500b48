// What the combat files share: riding and its buff, the buff drop, the cooldown notice, the walk
// toggle, following, and the point ahead of a character.
#include <cmath>

#include "data/abilities.h"
#include "data/strdef_table.h"
#include "field/combat/combat_requests.h"
#include "field/core/field_scene_ab.h"
#include "field/core/field_scene_rules.h"
#include "field/windows/follow_target.h"
#include "ui/sbutton.h"
#include "world/jhuman.h"

int32_t g_bMoveStopped = 0;
int32_t g_bHotKeysChanged = 0;

namespace combat {

namespace {

constexpr int kMountRow = 9;

}  // namespace

// A mount item alone is not riding: equip row 9 must be filled and the mount index must be 0 or
// more, so an index of -1 means on foot.
bool Rides(const JHuman& human) {
    return human.m_sEquip[kMountRow] > 0 && human.m_sMountIndex >= 0;
}

int RidingBuffIndex() {
    if (g_pCharacterRecord == nullptr) return 0;
    return BASE_FindBuffByAbility(g_pCharacterRecord, kRidingAbility, 0);
}

void SendCancelBuff(int nBuffIndex) {
    MSG_CancelBuff msg{};
    msg.nBuffIndex = nBuffIndex;
    SendTypedRecord(msg, kMsgAction);
}

void ShowCooldownNotice(JFieldSceneAB& scene) {
    scene.ShowNoticeText(kTextCooldown);
    scene.AddSystemRow(StrDef(kTextCooldown));
}

void SwitchOffWalkToggle(JFieldSceneAB& scene) {
    if (scene.m_bAutoRun == 0) return;
    scene.m_bAutoRun = 0;
    if (scene.m_pAutoRunButton != nullptr) scene.m_pAutoRunButton->SetSelected(0);
}

void DropFollowOrder(JFieldSceneAB& scene) {
    if (scene.m_pFollowTarget != nullptr) scene.m_pFollowTarget->Set(nullptr, 0, 1, 2.0f);
}

// Facing turns from the z axis towards x, hence the quarter turn: facing 0 gives a point one unit
// further along z, facing 1.5707964 one unit further along x.
void PointAhead(const JHuman& human, float* pX, float* pZ) {
    constexpr float kHalfPi = 1.5707964f;
    *pX = human.m_fX + std::cos(kHalfPi - human.m_fFacing);
    *pZ = human.m_fZ + std::sin(kHalfPi - human.m_fFacing);
}

int CellOf(float fCoordinate) {
    constexpr float kFarthest = 1.0e7f;
    // The negated range test also catches NaN, which fails both comparisons, and the bound keeps
    // the cast within int. The cast cuts towards zero: 12.9 gives 12, -0.5 gives 0.
    if (!(fCoordinate > -kFarthest && fCoordinate < kFarthest)) return 0;
    return static_cast<int>(fCoordinate);
}

}  // namespace combat
