// The scene operations the in-game interface overrides: the Windows key, the mouse wheel over the
// interface's lists, the decals drawn after the world and the intro camera.
#include <algorithm>
#include <cstdint>

#include "base/game_clock.h"
#include "base/options.h"
#include "data/skill_record.h"
#include "data/skill_sets.h"
#include "effect/jblur.h"
#include "environment/jcamera.h"
#include "environment/jdecal.h"
#include "field/core/field_scene.h"
#include "field/core/field_scene_rules.h"
#include "render/render_device.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/sscroll_bar.h"
#include "world/jhuman.h"

namespace {

constexpr int kWheelRequiredWindow = 18945;
constexpr int kSkillKind = 2;
constexpr int kLastCooldownGroup = 42;
constexpr DWORD kLeastAreaTime = 2000;
constexpr int kIntroMotion = 24;
constexpr int kIntroEffect = 1012;
// Three quarters of a turn in radians.
constexpr float kIntroYawBase = 4.712389f;

bool Visible(const SControl* pControl) {
    return pControl != nullptr && pControl->m_bVisible != 0;
}

bool Inside(int x, int y, int left, int top, int w, int h) {
    return x >= left && x < left + w && y >= top && y < top + h;
}

// One row toward the first row (bUp) or the last.
void StepList(SListBox& list, bool bUp) {
    // The bar is not checked, so callers must pass a list that has one. Its position is read back
    // after the move so that the list follows what the bar accepted.
    SScrollBar* bar = list.m_pScrollBar;
    bar->SetPosition(bar->GetPosition() + (bUp ? -1 : 1));
    list.SetTopIndex(bar->GetPosition());
}

}  // namespace

int JFieldScene::OnWindowsKey() {
    return 1;
}

// Returns 1 when a list was moved and 0 otherwise. One call moves one row however large nDelta is.
int JFieldScene::OnMouseWheel(int nDelta) {
    if (nDelta == 0 || ControlById(kWheelRequiredWindow) == nullptr) return 0;
    SControlContainer* container = m_pControlContainer;
    const int x = m_nCursorX;
    const int y = m_nCursorY;
    // Gives null for a missing control, one of another type or a list without a scroll bar, which
    // is what makes StepList's use of the bar valid.
    auto list = [this](int nId) -> SListBox* {
        auto* l = dynamic_cast<SListBox*>(ControlById(nId));
        return l != nullptr && l->m_pScrollBar != nullptr ? l : nullptr;
    };
    // A list's position is relative to its window, so both are added before comparing with the
    // cursor; dx and dy cover a further offset inside the window.
    auto under = [&](const SControl* pWindow, const SListBox* pList, int dx, int dy) {
        return Inside(x, y, pWindow->m_sX + pList->m_sX + dx, pWindow->m_sY + pList->m_sY + dy, pList->m_sW,
                      pList->m_sH);
    };
    auto focused = [&](const SControl* pWindow) {
        return Visible(pWindow) && container != nullptr && container->m_pFocus == pWindow;
    };
    auto active = [&](const SControl* pWindow) {
        return Visible(pWindow) && container != nullptr && container->m_pActiveWindow == pWindow;
    };

    SListBox* chosen = nullptr;
    SControl* keys = ControlById(18048);
    SControl* window12289 = ControlById(12289);
    SControl* window18945 = ControlById(kWheelRequiredWindow);
    // The first match wins: lists under the cursor come before those picked by focus, and those
    // picked by the active window come last. List 18060 lies another 125, 57 into its window.
    if (SListBox* l = list(18060); Visible(keys) && l != nullptr && under(keys, l, 125, 57)) {
        chosen = l;
    } else if (SListBox* a = list(12294); Visible(window12289) && Visible(a) && under(window12289, a, 0, 0)) {
        chosen = a;
    } else if (SListBox* b = list(12295); Visible(window12289) && Visible(b) && under(window12289, b, 0, 0)) {
        chosen = b;
    } else if (focused(ControlById(22433)) && list(22449) != nullptr) {
        chosen = list(22449);
    } else if (focused(ControlById(22465)) && list(22468) != nullptr) {
        chosen = list(22468);
    }
    if (chosen == nullptr && focused(window18945)) {
        if (Visible(ControlById(19017)) && list(19017) != nullptr)
            chosen = list(19017);
        else if (Visible(ControlById(19048)) && list(19048) != nullptr)
            chosen = list(19048);
    }
    if (chosen == nullptr) {
        SControl* window11793 = ControlById(11793);
        SControl* window14337 = ControlById(14337);
        if (SListBox* l = list(19650); active(window11793) && Visible(l)) {
            chosen = l;
        } else if (SListBox* m = list(22578);
                   active(window14337) && m != nullptr && under(window14337, m, 0, 0)) {
            chosen = m;
        } else if (Visible(ControlById(24665))) {
            // This may be null, in which case the wheel is reported as unused.
            chosen = list(24668);
        }
    }
    if (chosen == nullptr) return 0;
    // Option value 1 reverses the wheel: a positive delta goes up with 0 and down with 1.
    const bool up = (nDelta > 0 && g_Options.Mouse == 0) || (nDelta < 0 && g_Options.Mouse == 1);
    StepList(*chosen, up);
    return 1;
}

int JFieldScene::Render() {
    // The answer is the world's: 0 while there is no centre tile to draw.
    const int drawn = JScene::Render();
    JHuman* target = m_pSelectedTarget;
    // The decals lie as built in ground mode 1 (the navigation mesh's, where the frame update has
    // placed them already) and under a target off the ground; under one on the ground they are
    // fitted to the terrain first.
    const bool direct = m_bUseNaviMesh == 1 || (target != nullptr && target->m_bShadowAboveGround == 0);
    if (m_pSelectDecal != nullptr && target != nullptr) {
        if (RenderDevice* rd = g_pRenderDevice) {
            // With stages 1 and 2 off, only the first texture stage colours the decal.
            rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
            rd->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
        }
        if (direct)
            m_pSelectDecal->Render(0, 0, -1);
        else
            m_pSelectDecal->DrawQuad(0, 0);
    }

    if (m_bSkillAreaMarker == 0 || m_pAreaDecal == nullptr) return drawn;
    const int slot = field_rules::SelectedQuickSlot(*this, nullptr);
    if (slot < 0 || slot >= 32) return drawn;
    const uint32_t word = field_rules::QuickSlotWord(OwnRecord(), slot);
    if (HotKeySlotKind(word) != kSkillKind) return drawn;
    const int skillId = HotKeySlotId(word);
    // Ids 960 apart share a group, and each group spans 16 ids: skill 977 gives 976 % 960 = 16, so
    // group 1. Results reach 59, hence the check against the last group.
    const int group = skillId >= 1 ? ((skillId - 1) % 960) / 16 : -1;
    if (group < 0 || group > kLastCooldownGroup) return drawn;
    const SkillRecord* skill = game_tables::FindSkill(skillId);
    // Added in 64 bits so the sum cannot overflow before it is clamped. A missing skill counts as
    // 0 and gets the least time, 2000.
    const int64_t timing = skill != nullptr ? static_cast<int64_t>(skill->nCastTime) + skill->nField324 : 0;
    const DWORD total = static_cast<DWORD>(std::clamp<int64_t>(timing, kLeastAreaTime, INT32_MAX));
    // A start of 0 means the group is not running, and the decal is drawn with the colour it has.
    if (m_dwGroupStart[group] != 0) {
        const DWORD elapsed = GameTime() - m_dwGroupStart[group];
        if (elapsed > total) {
            // The fade has left the colour nearly transparent, so it is set back to opaque white
            // for the next use before the marker is switched off.
            m_pAreaDecal->SetColor(0xFFFFFFFF);
            m_bSkillAreaMarker = 0;
            return drawn;
        }
        const float half = static_cast<float>(total) * 0.5f;
        // Opaque for the first half, then fading evenly: with total 2000 and elapsed 1500, x is
        // 0.5 and alpha 127.
        const float x =
            static_cast<float>(elapsed) > half ? (static_cast<float>(elapsed) - half) / half : 0.0f;
        const auto alpha = static_cast<uint32_t>(std::clamp(255.0f * (1.0f - x), 0.0f, 255.0f));
        m_pAreaDecal->SetColor(alpha << 24 | 0xFFFFFFu);
    }
    if (direct)
        m_pAreaDecal->Render(0, 0, -1);
    else
        m_pAreaDecal->DrawQuad(0, 0);
    return drawn;
}

void JFieldScene::UpdateSpecialCamera() {
    JCamera* camera = CurrentCamera();
    if (camera == nullptr) return;
    // The cast gives null when the camera follows something that is not a JHuman, and the sweep
    // then waits.
    auto* subject = dynamic_cast<JHuman*>(camera->m_pTarget != nullptr ? camera->m_pTarget : m_pMyHuman);
    if (subject == nullptr) return;
    const DWORD t = GameTime() - m_dwSpecialCameraStart;
    // The camera closes in from body height + 12 to body height + 2 over the first 1000 ticks. t /
    // 100 is a whole number, so it moves in steps: at 350 the distance is height + 9.
    camera->m_fDistance = subject->BodyHeight() + 12.0f - std::min(static_cast<float>(t / 100), 10.0f);
    camera->m_fPitch = m_fIntroCameraValue;
    camera->m_fEyeHeightOffset = 0.5f;
    camera->m_fYaw = kIntroYawBase - subject->m_fFacing;
    if (t > 1000) {
        // The step lets the motion and its effect start once. It is not reset here, so a new sweep
        // plays them only if it begins with step 0.
        if (subject->m_nMotion != kIntroMotion && m_nSpecialCameraStep == 0) {
            subject->SetMotion(kIntroMotion, 1, 1, 0, 1, 0, 1.0f);
            subject->AddEffect(kIntroEffect);
            m_nSpecialCameraStep = 1;
        }
        // The eye rises only while the motion plays, from 0.5 by 0.01 a tick: 5.5 at t = 1500.
        if (subject->m_nMotion == kIntroMotion)
            camera->m_fEyeHeightOffset = static_cast<float>(t - 1000) * 0.01f + 0.5f;
    }
    // Ends the sweep by handing the camera back to the player's character with the saved yaw,
    // pitch and distance. This must follow the lines above, which have set the same fields in this
    // call.
    if (t > 2000 && m_pMyHuman != nullptr) {
        m_dwSpecialCameraStart = 0;
        m_nCameraMode = -1;
        camera->m_pTarget = m_pMyHuman;
        camera->m_fEyeHeightOffset = 0;
        camera->m_fYaw = m_fTalkCameraSaved[0];
        camera->m_fPitch = m_fTalkCameraSaved[1];
        camera->m_fDistance = m_fTalkCameraSaved[2];
        // The tint the focus gave the screen ends with the sweep.
        if (g_Options.BlurEffect != 0 && g_pBlur != nullptr) g_pBlur->m_bCustomTint = 0;
    }
}
