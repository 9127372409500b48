// The player's mouse on the world: a left click selects a character, walks up to the clicked
// target, places a ground skill or walks to the clicked ground; dropping a hot-key icon on the
// world takes it off its bar; a short right click on a player opens the player menu; moving the
// mouse shows the tooltips of some windows. Clicks are held back for 500 ms after a skill or an
// attack request.
#include <cstdlib>

#include "base/app_state.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/options.h"
#include "data/map_attribute.h"
#include "data/object_manager_state.h"
#include "data/skill_record.h"
#include "data/skill_sets.h"
#include "environment/jcamera.h"
#include "field/combat/combat_requests.h"
#include "field/core/field_input_common.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/windows/follow_target.h"
#include "scene/event_translator_state.h"
#include "ui/hotkey_rows.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/sgrid_box.h"
#include "ui/smessage_box.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "ui/tooltip_panels.h"
#include "world/jhuman.h"

using namespace field_rules;
using namespace combat;

namespace {

// Least time between two approaches or click walks, and between ground-skill clicks and the last
// target action.
constexpr DWORD kClickSpacing = 300;
constexpr DWORD kWorldSettleMs = 2000;
constexpr int kMotionHoldingAction = 25;
constexpr int kMotionSeated = 33;
constexpr int kMotionStandUp = 32;
constexpr int kMotionSpecialPose = 36;
constexpr int kMotionLeavePose = 41;
constexpr int kClickWalkRadius = 24;
constexpr int kWideWalkRadius = 70;
// A picked height equal to this value means no ground. Heights above kGroundFound are accepted;
// what lies between leads to a second pick with the wider radius.
constexpr float kNoGround = -30000.0f;
constexpr float kGroundFound = -5000.0f;
constexpr uint16_t kProtectedEntry = 0x0010;
constexpr int kDragNone = -1;
constexpr int kDragHotKeyIcon = 19;
constexpr int kSlotsPerBar = 8;
// In the normal hot-key mode slots 0 to 23 are changed by a request to the server, and 24 to 31
// live in the local skill sets.
constexpr int kServerSlots = 24;
constexpr int kRightClickSlack = 2;
constexpr int kWindowedRightClickSlack = 10;
constexpr DWORD kRightClickLongest = 200;
// Windows by id.
constexpr int kWndTimedPrompt = 24656;
constexpr int kWndPopupMenu = 12545;
constexpr int kWndDetail = 11825;
constexpr int kWndMemberMenu = 10810;
constexpr int kWndTimedAction = 8337;
constexpr int kWndSearchField = 20484;
constexpr int kWndOwnBuffs = 8256;
constexpr int kWndBuffIcons = 19434;
constexpr int kExchangeWindows[] = {9825, 9841};
constexpr int kClickBlockingA[] = {14593, 17665};
// The refusing lists make HandleWorldClick return 0 and the taking list makes it return 1; in both
// cases the click goes no further.
constexpr int kClickRefusingWindows[] = {13057, 13153, 13201, 9217,  29597, 9729,  9809,
                                         10241, 10833, 11953, 13233, 26113, 17153, 18945};
constexpr int kClickTakingWindows[] = {17969, 18022, 18065};
constexpr int kClickRefusingWindowsB[] = {19488, 19713, 18350, 28673};
constexpr int kRightDownHidden[] = {16065, 11282, 17841, 10801, 10810, 14161, 14116};

template <size_t N>
bool AnyShown(JFieldSceneAB& scene, const int (&ids)[N]) {
    for (int id : ids) {
        if (scene.IsControlShown(id)) return true;
    }
    return false;
}

void HideIfShown(JFieldSceneAB& scene, int nId) {
    if (SControl* control = scene.ControlById(nId); control != nullptr && control->m_bVisible != 0)
        control->Show(0);
}

bool AnyWindowSlotShown(const JFieldSceneAB& scene) {
    const SControlContainer* container = scene.m_pControlContainer;
    if (container == nullptr) return false;
    for (const SControl* window : container->m_pWindowSlots) {
        if (window != nullptr && window->m_bVisible != 0) return true;
    }
    return false;
}

bool MovementKeyHeld(const JFieldSceneAB& scene) {
    using field_input::HotKeyHeld;
    return HotKeyHeld(0) || HotKeyHeld(1) || HotKeyHeld(scene.m_nStrafeKey[0]) ||
           HotKeyHeld(scene.m_nStrafeKey[1]) || HotKeyHeld(scene.m_nTurnKey[0]) ||
           HotKeyHeld(scene.m_nTurnKey[1]);
}

// Full opaque black counts; a fade still on its way has another alpha value and does not.
bool FadedToBlack() {
    const SPanel* fade = g_pObjectManager != nullptr ? g_pObjectManager->m_pFadePanel : nullptr;
    return fade != nullptr && fade->m_bVisible != 0 && fade->m_Sprite.dwColor == 0xFF000000;
}

}  // namespace

// The flag is lifted here, by the first question after the time has passed, not by a timer.
// Blocked until 10500, a click at 10200 is refused, and one at 10600 clears the flag and goes
// through.
bool JFieldSceneAB::WorldClickBlocked(DWORD dwNow) {
    if (m_bWorldClickBlocked != 0 && !TimeBefore(m_dwWorldClickBlockedUntil, dwNow)) return true;
    m_bWorldClickBlocked = 0;
    return false;
}

// Hands back a pointer to the point, so a caller can pick and test the height in one expression.
D3DXVECTOR3* JFieldSceneAB::PickClickGround(D3DXVECTOR3* pOut, int nRadius, int nArea) {
    return PickGroundPoint(pOut, nRadius, nArea);
}

void JFieldSceneAB::RequestMotion(int, int nMotion) {
    if (m_pMyHuman == nullptr) return;
    MSG_MotionRequest msg{};
    msg.nMotion = nMotion;
    SendTypedRecord(msg, kMsgSetMotion);
}

// ---- left clicks ----

int JFieldSceneB::OnWorldClick(int nKeyState, int x, int y) {
    JHuman* own = m_pMyHuman;
    if (own == nullptr || WorldClickBlocked(GameTime())) return 1;
    JHuman* target = m_pSelectedTarget;
    if (g_bObserverMode != 0 && target != nullptr && target->m_nId < kFirstMonsterId) {
        const bool watches =
            g_bObserverMode >= 2 || (g_bObserverMode == 1 && target->m_sTeam == own->m_sTeam);
        if (watches && target->m_nHP > 0) SetCameraFocusEntity(target);
        return 1;
    }
    // A click on the target being walked up to lets the approach go on.
    if (target != nullptr && target == m_pPickedHuman && (own->m_nMotion == 3 || own->m_nMotion == 4) &&
        (m_dwRingColor == kRingOrange || m_dwRingColor == kRingGreen))
        return 1;
    AutoTargetOnClick(0);
    HandleWorldClick(nKeyState, x, y, 1);
    return 1;
}

// Works down a fixed order, and the first case that applies ends the click: observing, death,
// prompts and windows, posture, ground skill, the selected target, a new selection, walking. A new
// case has to stand before those it should override, since the walking part drops the quick-slot
// selection and stops a cast.
int JFieldSceneAB::HandleWorldClick(int, int, int, int nFlag) {
    JHuman* own = m_pMyHuman;
    if (own == nullptr) return 0;
    JHuman* picked = m_pPickedHuman;
    if (g_bObserverMode != 0) {
        if (picked != nullptr && picked->m_nHP > 0) SelectTarget(picked);
        return 1;
    }
    const DWORD now = GameTime();

    // The dead choose how to come back.
    if (own->m_nHP <= 0) {
        // True when the prompt window exists but is not open, so repeated clicks do not call for
        // it again while it is up.
        const bool regionPrompt = m_nRegionId == 3 && GetPlayerRegion() == kRegionNoTravel &&
                                  ControlById(28932) != nullptr && !IsControlShown(28932);
        if (g_sOwnFaction != 0 && g_bZoneEvent == 0) {
            if (m_cBattleMode >= 0 || m_cBattleMode2 >= 0) {
                OnOwnDeath();
                return 0;
            }
            if (!regionPrompt) return 0;
            ShowRevivePrompt();
            return 0;
        }
        if (m_dwRevivePendingTime == 0) {
            OnOwnDeath();
            m_cAutoMode = 0;
        } else if ((m_pMessageBox == nullptr || m_pMessageBox->m_bVisible == 0) && g_bFactionZone != 0 &&
                   (!IsControlShown(kWndTimedAction) || m_nTimedActionType != 5)) {
            // Forgets the pending revive when neither a message box nor a timed action of type 5
            // is open, so the next click starts again with OnOwnDeath.
            m_dwRevivePendingTime = 0;
        }
        return 0;
    }
    // The click that closes this prompt does nothing else.
    if (IsControlShown(kWndTimedPrompt)) {
        ControlById(kWndTimedPrompt)->Show(0);
        return 0;
    }
    if (AnyShown(*this, kExchangeWindows) || g_bCinematic != 0 || g_nPranInteractionMode != 0 ||
        m_bRenderEnabled == 0 || m_bInputLockBuff != 0 || own->m_byDisabled != 0 || m_bShiftingWindow != 0 ||
        AnyShown(*this, kClickBlockingA))
        return 0;
    // With an edit box in focus the first click just takes the focus away.
    if (m_pControlContainer != nullptr && m_pControlContainer->m_pFocus != nullptr &&
        m_pControlContainer->m_pFocus->m_nKind == kControlKindEditBox) {
        m_pControlContainer->SetFocus(nullptr);
        return 1;
    }
    const DWORD worldStart =
        TimeBefore(m_dwFadeStartTime, m_dwFirstSpawnTime) ? m_dwFirstSpawnTime : m_dwFadeStartTime;
    // Counts from the later of fade start and first spawn: with 5000 and 6200, clicks before 8200
    // are ignored. A start of 0 sets no wait.
    if ((worldStart != 0 && TimeBefore(now, worldStart + kWorldSettleMs)) || FadedToBlack()) return 0;
    // Closed before the window tests, so the menu goes away even if the click is then refused.
    HideIfShown(*this, kWndMemberMenu);
    if (AnyWindowSlotShown(*this)) return 1;
    if (AnyShown(*this, kClickRefusingWindows) || own->m_nMotion == kMotionHoldingAction) return 0;
    if (AnyShown(*this, kClickTakingWindows)) return 1;
    if (AnyShown(*this, kClickRefusingWindowsB) || m_bPickBlocked == 1) return 0;
    // Keyboard movement has priority: while such a key is held a click neither selects nor walks.
    if (MovementKeyHeld(*this)) return 1;

    // Standing up from a seat or leaving the special pose.
    const JSkinMesh* model = own->ReadyModel();
    // A locked model keeps the character seated until the lock is gone, and the click falls
    // through to the cases below.
    if (own->m_nMotion == kMotionSeated && own->m_nHP > 0 && (model == nullptr || model->m_byLock == 0)) {
        if (IsWorldInputBlocked(now) == 0) {
            // The request informs the server, and the local motion starts at once without waiting
            // for an answer.
            RequestMotion(own->m_nId, kMotionStandUp);
            own->SetMotion(kMotionStandUp);
        }
        return 1;
    }
    if (own->m_nMotion == kMotionSpecialPose) {
        RequestMotion(own->m_nId, kMotionLeavePose);
        own->SetMotion(kMotionLeavePose);
        return 1;
    }

    // Placing a ground skill of the bars' repeat slot.
    const int slot = SelectedQuickSlot(*this, nullptr);
    if (m_bGroundTargetMode != 0 && slot >= 0 && slot < 32) {
        // Comes before the checks, so a ground-skill click that is then refused still halts the
        // character.
        StopMovement();
        if (IsWorldInputBlocked(now) != 0 || TimeBefore(now, m_dwLastTargetActionTime + kClickSpacing))
            return 1;
        const uint32_t word = QuickSlotWord(OwnRecord(), slot);
        const int skillId = HotKeySlotId(word);
        // The shade's group rule, with an unsigned remainder.
        const uint32_t group = (static_cast<uint32_t>(skillId - 1) % kSkillsPerFamily) / kSkillsPerGroup;
        // The group's upper bound is tested before it indexes the cooldown arrays, and the
        // unsigned remainder rules out a negative index. Both times must be 0, meaning the group
        // is not cooling down.
        if (HotKeySlotKind(word) != 2 || group >= kCooldownGroupCount || m_dwGroupStart[group] != 0 ||
            m_dwGroupEnd[group] != 0)
            return 1;
        const SkillView skill(skillId);
        // Cost kinds 0 and 4 are compared with mana, and having exactly enough passes: a cost of
        // 120 with 120 MP goes on, with 119 MP it shows the notice.
        if ((skill.CostKind() == 0 || skill.CostKind() == 4) && skill.CostAmount() > OwnRecord().nMP) {
            ShowNoticeText(kTextMana);
            return 1;
        }
        const SkillRecord* record = skill.Record();
        D3DXVECTOR3 point;
        // A skill without a record is picked with range 0 and area 0.
        PickClickGround(&point, record != nullptr ? record->nRange : 0,
                        record != nullptr ? record->nAreaRadius : 0);
        UseSkill(skillId, 0, point.x, point.z, 0);
        return 1;
    }

    JHuman* target = m_pSelectedTarget;
    // The second click on a character gets here; the first one selected it further down.
    if (target != nullptr && target == picked) {
        // Characters other than players are walked up to; the approach driver attacks or talks.
        if (IsWorldInputBlocked(now) != 0 || TimeBefore(now, m_dwApproachTime + kClickSpacing) ||
            target->m_nId < kFirstMonsterId || (m_bAutoAttack != 0 && own->m_nMotion > 2) ||
            m_bMoveLockBuff != 0)
            return 1;
        // Set before ApproachTarget, and the time is noted after it, so that clicks within the
        // next 300 ms do not start the approach again.
        m_bAutoAttack = 1;
        m_bStopPending = 0;
        ApproachTarget(0);
        m_dwApproachTime = now;
        return 1;
    }
    // A dead character under the cursor is not selected, and the click goes on to walking.
    if (picked != nullptr && picked->m_nHP > 0) {
        if (IsWorldInputBlocked(now) == 0) SelectTarget(picked);
        return 1;
    }

    // Walking by click.
    if (TimeBefore(now, m_dwApproachTime + kClickSpacing) || own->m_byDisabled != 0 || m_bMoveLockBuff != 0)
        return 1;
    if (g_Options.MouseMove == 0) {
        m_dwApproachTime = now;
        return 0;
    }
    // Calls from OnWorldClick end here; walking needs a caller that passes another flag.
    if (nFlag == 1) return 1;
    D3DXVECTOR3 point;
    PickClickGround(&point, kClickWalkRadius, 0);
    // A walk to a chosen place replaces following, so the order is dropped before the new path is
    // planned.
    DropFollowOrder(*this);
    auto walkTo = [&](const D3DXVECTOR3& goal) {
        m_fMoveGoalX = goal.x;
        m_fMoveGoalZ = goal.z;
        ShowMoveMarker();
        // When the planner returns 0 the character is sent to the goal by WalkTo instead.
        if (PlanPath(goal.x, goal.z, true, false) == 0) WalkTo(goal.x, goal.z);
        m_bClickWalkStep = 1;
        m_cAutoMode = 0;
    };
    if (point.y == kNoGround) {
        // No ground under the cursor: the goal becomes the own position and the path is emptied,
        // which leaves nothing to walk.
        m_fMoveGoalX = own->m_fX;
        m_fMoveGoalZ = own->m_fZ;
        m_nPathIndex = 0;
        m_nPathCount = 0;
    } else if (point.y > kGroundFound) {
        walkTo(point);
    } else if (PickClickGround(&point, kWideWalkRadius, 0)->y > kGroundFound) {
        // The second pick has overwritten the point, so this walks to the one found within radius
        // 70. A first height of -20 is accepted at once, one of -8000 leads here.
        walkTo(point);
    } else {
        m_fMoveGoalX = own->m_fX;
        m_fMoveGoalZ = own->m_fZ;
    }
    if (m_dwCastStartTime != 0) StopSkillCast(1);
    // Orange marks a target being approached; walking elsewhere ends that, so the ring goes back
    // to the hostile colour.
    if (m_dwRingColor == kRingOrange && target != nullptr) SetRingColor(kRingYellow);
    m_bStopPending = 0;
    m_bAutoAttack = 0;

    // Reads the goal written above, so it must come after the walk has been set up. Where no
    // ground was found, the goal is the own position and both ends agree.
    const bool fromProtected = (BASE_GetMapAttr(CellOf(own->m_fX), CellOf(own->m_fZ)) & kProtectedEntry) != 0;
    const bool toProtected =
        (BASE_GetMapAttr(CellOf(m_fMoveGoalX), CellOf(m_fMoveGoalZ)) & kProtectedEntry) != 0;
    if (fromProtected && toProtected) {
        m_nProtectedCrossing = 3;
    } else {
        // From open ground into a protected cell gives 2, the way out gives 1, and neither gives
        // 0. The entry state starts over in these cases but is kept when crossing.
        m_nProtectedCrossing = fromProtected ? 1 : toProtected ? 2 : 0;
        m_nProtectedEntry = 0;
    }
    ClearQuickSlotSelection();
    // The click that switches path movement on leaves without noting the time; clicks made while
    // it is already on are spaced by the line below.
    if (m_wPathMoving != 1) {
        m_wPathMoving = 1;
        return 1;
    }
    m_dwApproachTime = now;
    return 0;
}

int JFieldSceneB::OnLButtonUp(int, int, int) {
    if (m_bAutoRun != 0) ToggleHudButton8242();
    SCursor* cursor = m_pControlContainer != nullptr ? m_pControlContainer->m_pCursor : nullptr;
    if (cursor == nullptr || cursor->m_nDragKind == kDragNone) {
        HideIfShown(*this, kWndPopupMenu);
        HideIfShown(*this, kWndDetail);
        return 0;
    }
    if (cursor->m_nDragKind != kDragHotKeyIcon) return 0;
    const int slot = cursor->m_nDragSlot;
    if (slot < 0 || slot >= 32) {
        DropHeldIcon();
        return 1;
    }
    const int bar = slot / kSlotsPerBar;
    const int column = slot % kSlotsPerBar;
    auto* grid = dynamic_cast<SGridBox*>(ControlById(kQuickSlotGrids[bar]));
    const CharacterRecord& record = OwnRecord();
    EventTranslatorState* keys = g_pEventTranslator;
    auto clearLocally = [&](uint32_t* pWord) {
        if (grid != nullptr) {
            delete grid->RemoveIconAt(column, 0);
            grid->AddIconAt(new SListBoxHotKeyItem(slot, 0), column, 0);
        }
        if (pWord != nullptr) *pWord = 0;
        g_bHotKeysChanged = 1;
    };
    if (keys != nullptr && keys->m_bBattleHotKeyMode != 0) {
        const int set = keys->FindBASkillSet(record.szName);
        clearLocally(set >= 0 ? &keys->m_BASkillSets[set].dwSlot[slot] : nullptr);
    } else if (slot < kServerSlots) {
        MSG_HotKeySlot msg{};
        msg.nSlot = slot;
        msg.nKind = cursor->m_sDragFromSet == 1 ? 3 : 0;
        SendTypedRecord(msg, kMsgHotkeySlot);
    } else {
        const int set = keys != nullptr ? keys->FindSkillSet(record.szName) : -1;
        clearLocally(set >= 0 ? &keys->m_SkillSets[set].dwSlot[slot - kServerSlots] : nullptr);
    }
    if (grid != nullptr && grid->m_nSelected == column) grid->m_nSelected = -1;
    DropHeldIcon();
    return 1;
}

int JFieldSceneAB::OnMouse(int nMessage, int nKeyState, int x, int y) {
    // The base scene sees the message first, and any result other than 1 ends the handling here.
    if (JScene::OnMouse(nMessage, nKeyState, x, y) != 1) return 0;
    // The first touch of the premium shop's search field clears its hint.
    if (m_bPremiumHintShown != 0 && IsControlShown(kWndSearchField)) {
        m_bPremiumHintShown = 0;
        if (auto* field = dynamic_cast<SText*>(ControlById(kWndSearchField))) field->SetText("");
    }
    return 1;
}

// ---- right clicks ----

int JFieldSceneB::OnRButtonDown(int, int x, int y) {
    if (IsControlShown(kWndTimedPrompt)) {
        ControlById(kWndTimedPrompt)->Show(0);
        return 0;
    }
    if (AnyShown(*this, kExchangeWindows)) return 0;
    HideIfShown(*this, kWndPopupMenu);
    for (int id : kRightDownHidden) HideIfShown(*this, id);
    m_sPopup14161Entry = -1;
    DropHeldIcon();
    ShowOnePanel(nullptr);
    // A right press also folds the sale market's filter drop-downs.
    CloseSaleFilterLists(0);
    m_nRightDownPoint[0] = x;
    m_nRightDownPoint[1] = y;
    return 0;
}

int JFieldSceneB::OnRButtonUp(int, int x, int y) {
    // A drag of the camera is no click: it moved, or it was held too long.
    const bool sameHeight =
        g_Options.FullScreen == 0 && g_pApp != nullptr && BackBufferHeight() == g_pApp->m_nScreenHeight;
    const int slack = sameHeight ? kWindowedRightClickSlack : kRightClickSlack;
    if (std::abs(x - m_nRightDownPoint[0]) > kRightClickSlack || std::abs(y - m_nRightDownPoint[1]) > slack)
        return 1;
    const DWORD pressed = g_pEventTranslator != nullptr ? g_pEventTranslator->m_dwRightButtonTime : 0;
    if (GameTime() - pressed > kRightClickLongest || m_pMyHuman == nullptr || m_pMyHuman->m_nHP <= 0)
        return 1;
    if (OpenPlayerContextMenu(x, y, m_pPickedHuman, nullptr) != 0) return 1;
    HideIfShown(*this, kWndDetail);
    return 0;
}

// ---- hovering ----

int JFieldSceneB::OnMouseMoveHover(int, int x, int y) {
    if (SControl* buffs = ControlById(kWndOwnBuffs); buffs != nullptr && buffs->m_bVisible != 0) {
        int left = 0, top = 0;
        buffs->GetAbsolutePosition(&left, &top);
        const int px = x - left, py = y - top - 16;
        const int row = py >= 0 ? py / 27 : -1;
        int entry = -1;
        if (px >= 81 && px < 163 && row >= 0 && row < 40) entry = row;
        if (px >= 0 && px < 81 && row >= 0 && row < 20) entry = 40 + row;
        if (entry >= 0 && m_ActiveBuffs[entry] > 0) {
            ShowSkillRecordTooltip(m_ActiveBuffs[entry]);
            PlaceTooltipAtCursor();
        }
    }
    ShowBuffIconTooltip(x, y);
    ShowTargetBuffTooltip(x, y);
    if (SControl* window = ControlById(kWndBuffIcons); window != nullptr && window->m_bVisible != 0) {
        int left = 0, top = 0;
        window->GetAbsolutePosition(&left, &top);
        const int px = x - left, py = y - top;
        for (int k = 0; k < 3; ++k) {
            if (px >= 234 && px <= 257 && py >= 178 + 35 * k && py <= 201 + 35 * k) {
                ShowSkillRecordTooltip(8093 + k);
                PlaceTooltipAtCursor();
            }
        }
    }
    return 1;
}
