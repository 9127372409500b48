// The current target: choosing it and showing it in the target frame, the fan search in front of
// the camera that the target key cycles through, the party leader's marks, the target's buff icons
// and their tooltips, forgetting a character that leaves, and the cursor effects on the picking
// ray. No message tells the server of a selection; the requests that use the target do.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/app_state.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/message_types.h"
#include "data/item_record.h"
#include "data/object_manager_state.h"
#include "data/skill_record.h"
#include "data/strdef_table.h"
#include "effect/effect_manager.h"
#include "effect/jeffect.h"
#include "environment/jcamera.h"
#include "field/combat/combat_requests.h"
#include "field/core/field_scene_ab.h"
#include "field/core/field_scene_rules.h"
#include "field/items/item_requests.h"
#include "field/messages/message_sending.h"
#include "field/messages/spawn_messages.h"
#include "field/windows/follow_target.h"
#include "navigation/auto_hunting.h"
#include "platform/gfx/dx/d3dx_math.h"
#include "render/render_device.h"
#include "ui/scontrol_container.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "ui/tooltip_panels.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

using namespace field_rules;

namespace {
// ControlById can return null for these ids, so the code below tests the result or goes through
// the null-tolerant helpers Place and Show.
constexpr int kTargetFrame = 8545;
constexpr int kTargetNameLabel = 8546;
constexpr int kTargetHpBar = 8547;
constexpr int kTargetClassIcon = 8548;
constexpr int kTargetGradeCaption = 8549;
constexpr int kTargetBuffPanel = 26689;
constexpr int kFirstTargetBuffIcon = 26690;
constexpr int kPopupMenu = 12545;
constexpr int kWndDescription = 11953;
constexpr int kBarFullWidth = 200;
constexpr int kBarHeight = 8;
// First of a run of grade texts: the level added to it is capped at kLastGrade, so the highest id
// used is 295 + 7 = 302.
constexpr int kGradeTexts = 295;
constexpr int kLastGrade = 7;
constexpr int kRepeatingCast = 4;
constexpr int kMarkCount = 8;
constexpr int kBuffIconStep = 20;
constexpr int kBuffIconSize = 18;
// Buff ids the target's panel leaves out.
constexpr int16_t kHiddenBuffs[] = {4302, 3961};
// Friendly guards: characters of this kind byte serve the nation that owns the territory.
constexpr int kGuardKind = 10;

// The 64-bit fields make Cross form its products in 64 bits instead of int.
struct CellPoint {
    int64_t x, z;
};

// (b - a) x (p - a): positive on one side of the edge a-b, 0 on it.
int64_t Cross(const CellPoint& a, const CellPoint& b, const CellPoint& p) {
    return (b.x - a.x) * (p.z - a.z) - (b.z - a.z) * (p.x - a.x);
}

// The fan ahead of the camera as a convex quadrilateral of whole cells; a point on an edge is
// inside.
struct Fan {
    // Neighbouring entries must be neighbours on the outline, because Holds joins each entry to
    // the next and the last to the first. Either winding works.
    CellPoint corner[4];
    bool Holds(const CellPoint& p) const {
        bool anyNegative = false, anyPositive = false;
        for (int i = 0; i < 4; ++i) {
            // A point inside lies on one side of all four edges, so mixed signs mean outside. With
            // corners (0,0), (4,0), (4,4), (0,4), the point (2,1) gives 4, 8, 12, 8 and is inside,
            // while (5,1) gives 4 and then -4 and is outside.
            const int64_t side = Cross(corner[i], corner[(i + 1) % 4], p);
            anyNegative = anyNegative || side < 0;
            anyPositive = anyPositive || side > 0;
        }
        return !(anyNegative && anyPositive);
    }
};

// Builds the fan from the side directions at yaw minus and plus a quarter turn and the forward
// direction at yaw. It is 3 units wide at the start and 45 wide 50 units ahead: for yaw 0 the
// corners before rounding to cells are (cx, cz-1.5), (cx+50, cz-22.5), (cx+50, cz+22.5), (cx,
// cz+1.5). The corners are listed around the outline, as Holds needs.
Fan FanAhead(float cx, float cz, float yaw) {
    constexpr float kHalfPi = 1.5707964f;
    const float sx = std::cos(yaw - kHalfPi), sz = std::sin(yaw - kHalfPi);
    const float tx = std::cos(yaw + kHalfPi), tz = std::sin(yaw + kHalfPi);
    const float fx = std::cos(yaw), fz = std::sin(yaw);
    auto cell = [](float x, float z) { return CellPoint{combat::CellOf(x), combat::CellOf(z)}; };
    return Fan{
        {cell(cx + 1.5f * sx, cz + 1.5f * sz), cell(cx + 22.5f * sx + 50 * fx, cz + 22.5f * sz + 50 * fz),
         cell(cx + 22.5f * tx + 50 * fx, cz + 22.5f * tz + 50 * fz), cell(cx + 1.5f * tx, cz + 1.5f * tz)}};
}

bool AnyWindowSlotShown(const JFieldSceneAB& scene) {
    const SControlContainer* container = scene.m_pControlContainer;
    if (container == nullptr) return false;
    return std::any_of(std::begin(container->m_pWindowSlots), std::end(container->m_pWindowSlots),
                       [](const SControl* window) { return window != nullptr && window->m_bVisible != 0; });
}

// Whether the territory under the own character belongs to the own side (or nobody's side is
// known: a character of no nation).
bool TerritoryIsOwn(const JFieldSceneAB& scene, int nOwnNation) {
    if (nOwnNation == 0) return true;
    const int zone = scene.m_nZoneX;
    // Both indices of the owner table are checked before the read; outside its range the territory
    // counts as foreign.
    if (zone < 0 || zone >= kOwnedZones || g_nServerGroup < 0 || g_nServerGroup >= 7) return false;
    const int owner = g_nZoneOwner[zone][g_nServerGroup];
    return owner == nOwnNation || owner == g_sAlliedNation;
}

// A null control is skipped, so a lookup result can be passed straight in. Coordinates are
// narrowed to 16 bits.
void Place(SControl* pControl, int x, int y) {
    if (pControl != nullptr) pControl->SetPosition(static_cast<int16_t>(x), static_cast<int16_t>(y));
}
void Show(SControl* pControl, bool bShown) {
    if (pControl != nullptr) pControl->Show(bShown ? 1 : 0);
}

}  // namespace

// ---- the current target ----

void JFieldSceneAB::SelectTarget(JHuman* pTarget) {
    if (pTarget == nullptr) {
        if (m_bTimedPromptActive != 0) {
            MSG_PromptTarget cancel{};
            cancel.nValue = m_nTimedActionValues[0];
            SendTypedRecord(cancel, kMsgPromptCancelled);
            m_nTimedActionType = 0;
        }
        if (SkillView(m_nCastingSkill).CostKind() != kRepeatingCast) StopSkillCast(1);
        m_pSelectedTarget = nullptr;
        Show(ControlById(kTargetFrame), false);
        if (SControl* menu = ControlById(kPopupMenu); menu != nullptr && menu->m_bVisible != 0) menu->Show(0);
        UpdateHotKeySkillStates();
        return;
    }
    if ((pTarget->m_bRemoved != 0 || pTarget->m_bHidden != 0) && g_bObserverMode == 0) return;
    if (m_dwCastStartTime != 0) return;

    m_pSelectedTarget = pTarget;
    SetRingColor(pTarget->IsHostile() != 0 ? kRingYellow : kRingGreen);
    // A maximum of 0 or less shows an empty bar; the bar never leaves its frame.
    const int64_t width =
        pTarget->m_nHPMax > 0
            ? std::clamp<int64_t>(int64_t{pTarget->m_nHP} * kBarFullWidth / pTarget->m_nHPMax, 0,
                                  kBarFullWidth)
            : 0;
    m_nTargetBar = static_cast<int32_t>(width);
    if (SControl* bar = ControlById(kTargetHpBar)) bar->SetSize(static_cast<int16_t>(width), kBarHeight);
    auto* name = dynamic_cast<SText*>(ControlById(kTargetNameLabel));
    if (name != nullptr) {
        name->SetText(pTarget->m_NameLabel.GetText());
        name->SetColor(pTarget->m_NameLabel.m_TextSprite.dwColor);
    }
    Show(ControlById(kTargetFrame), true);

    SControl* grade = ControlById(kTargetGradeCaption);
    SControl* icon = ControlById(kTargetClassIcon);
    if (pTarget->m_nId >= kFirstMonsterId && pTarget->m_sNpcIndex == 0) {
        if (auto* caption = dynamic_cast<SText*>(grade))
            caption->SetText(StrDef(kGradeTexts + std::min<int>(pTarget->m_byAuraLevel, kLastGrade)));
        Show(grade, true);
        if (auto* panel = dynamic_cast<SPanel*>(icon)) {
            panel->SetFrame(pTarget->m_cKind == 20 ? 1 : pTarget->m_cKind);
            const int textWidth = name != nullptr ? name->GetTextWidth() : 0;
            const int labelWidth = name != nullptr ? name->m_sW : 0;
            Place(panel, (labelWidth - textWidth) / 2 - panel->m_sW - 2, 3);
        }
        Show(icon, true);
    } else {
        Show(grade, false);
        Show(icon, false);
    }
    UpdateTargetBuffIcons(pTarget);
    if (m_bPartyMarkKeyHeld != 0) RemovePartyTargetMark(pTarget->m_nId);
    const ItemRecord* weapon = game_tables::FindItem(pTarget->m_sEquip[kEquipSlotWeapon]);
    m_sTargetDecalStyle = weapon != nullptr && weapon->sAppearanceA[0] != 0 ? 1 : 0;
    UpdateHotKeySkillStates();
}

// Must run while the pointer still identifies the character, before its memory is freed or reused.
// It compares addresses and drops the matching pointers itself instead of going through
// SelectTarget, so no cancel message is sent from here.
void JFieldSceneAB::ForgetEntity(JHuman* pHuman) {
    if (m_pSelectedTarget == pHuman) m_pSelectedTarget = nullptr;
    if (m_pPickedHuman == pHuman) m_pPickedHuman = nullptr;
    // Before the character is freed: following must not outlive it.
    if (m_pFollowTarget != nullptr) m_pFollowTarget->ClearIf(pHuman);
    // A camera left on a removed character would look at a freed slot: follow the own one again.
    const JCamera* camera = g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
    // The test of pHuman keeps a null argument from matching a camera that has no target.
    if (pHuman != nullptr && camera != nullptr && camera->m_pTarget == pHuman) SetCameraFocusEntity(nullptr);
}

// Copies the character's buff ids into m_TargetBuffSkills, from which ShowTargetBuffTooltip works,
// and sets up the icons from the same pass. A null character changes nothing.
void JFieldSceneAB::UpdateTargetBuffIcons(JHuman* pHuman) {
    if (pHuman == nullptr) return;
    SControl* panel = ControlById(kTargetBuffPanel);
    const bool npc = pHuman->m_sNpcIndex != 0 && pHuman->m_nId >= kFirstMonsterId;
    // NPCs get no buff panel, apart from kinds 12 and 13.
    if (npc && pHuman->m_cKind != 12 && pHuman->m_cKind != 13) {
        Show(panel, false);
        return;
    }
    Show(panel, true);
    int shown = 0;
    for (int i = 0; i < kHumanBuffs; ++i) {
        int16_t id = pHuman->m_Buffs[i];
        if (std::find(std::begin(kHiddenBuffs), std::end(kHiddenBuffs), id) != std::end(kHiddenBuffs)) id = 0;
        // A hidden buff is stored as 0, the value for an empty entry, so the tooltip search passes
        // over it too.
        m_TargetBuffSkills[i] = id;
        SControl* icon = ControlById(kFirstTargetBuffIcon + i);
        if (icon == nullptr) continue;
        const SkillRecord* skill = game_tables::FindSkill(id);
        if (id == 0 || skill == nullptr) {
            icon->Show(0);
            continue;
        }
        if (auto* picture = dynamic_cast<SPanel*>(icon)) picture->SetFrame(skill->nField0);
        // The counter moves on for icons that are shown, which closes the gaps: buffs in entries
        // 0, 3 and 7 land at x 0, 20 and 40.
        Place(icon, kBuffIconStep * shown++, 0);
        icon->Show(1);
    }
}

// Turns the cursor position into panel coordinates and walks the stored ids in steps of one icon.
// Returns 1 when it has shown a tooltip, otherwise 0.
int JFieldSceneAB::ShowTargetBuffTooltip(int x, int y) {
    if (!IsControlShown(kTargetFrame)) return 0;
    SControl* panel = ControlById(kTargetBuffPanel);
    if (panel == nullptr) return 0;
    int left = 0, top = 0;
    panel->GetAbsolutePosition(&left, &top);
    const int px = x - left, py = y - top;
    if (px < 0 || py < 0 || px >= panel->m_sW || py >= panel->m_sH) return 0;
    int shown = 0;
    for (int16_t id : m_TargetBuffSkills) {
        if (id == 0) continue;
        const int cellX = kBuffIconStep * shown++;
        // Icons are 18 wide in steps of 20, so the second one covers x 20 to 37, and 38 and 39 are
        // a gap that shows nothing.
        if (px >= cellX && px < cellX + kBuffIconSize && py < kBuffIconSize) {
            ShowSkillRecordTooltip(id);
            PlaceTooltipAtCursor();
            return 1;
        }
    }
    return 0;
}

// ---- the fan search ----

int JFieldSceneAB::TargetInFront(int nMode) {
    // Collects the characters in the fan, sorts them by distance and selects the nearest or the
    // one after the current target. Mode 0 looks for targetable characters, other modes for NPCs
    // and guards. The result is 1 on every path, found or not.
    if (m_dwCastStartTime != 0 || IsControlShown(kWndDescription)) return 1;
    if (m_cBattleMode == 0) {
        ShowNoticeText(1011);
        return 1;
    }
    // Open windows hold back the player's search but not that of a running automatic hunt.
    const bool hunting = m_pAutoHunting != nullptr && m_pAutoHunting->m_bRunning != 0;
    if (!hunting && AnyWindowSlotShown(*this)) return 1;
    const JCamera* camera = g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
    int16_t* candidates = m_pTargetInFrontWork;
    if (camera == nullptr || candidates == nullptr || m_pHumanContainer == nullptr) return 1;

    // The work buffer limits the list, whatever the size of the character container.
    const int capacity = std::min(m_nTargetInFrontCount, m_pHumanContainer->Capacity());
    int count = 0;
    candidates[0] = -1;
    const Fan fan = FanAhead(camera->m_fLookAtX, camera->m_fLookAtZ, camera->m_fYaw);
    const int ownNation = OwnRecord().cNation;
    // Once the list is full, further characters are left out in slot order, since sorting comes
    // later.
    auto add = [&](int nSlot) {
        if (count < capacity) candidates[count++] = static_cast<int16_t>(nSlot);
    };
    // Slots are stored as 16-bit numbers, so the loop ends at the largest one that fits.
    for (int slot = 0; slot < m_pHumanContainer->Capacity() && slot <= INT16_MAX; ++slot) {
        JHuman* human = m_pHumanContainer->GetHuman(slot);
        if (human == nullptr || human->m_nId < 0 || human->m_sSkinType == kFreeSkinType) continue;
        // During a zone event the dead of other factions are skipped; the dead of the own faction
        // pass this test.
        if (g_bZoneEvent != 0 && human->m_nHP <= 0 && human->m_sFaction != g_sOwnFaction) continue;
        // The fan starts at the camera's look-at point, not at the own character, and the
        // comparison is made in whole cells.
        if (!fan.Holds({combat::CellOf(human->m_fX), combat::CellOf(human->m_fZ)})) continue;
        if (nMode != 0) {
            if (human->m_sNpcIndex != 0 && human->m_nId >= kFirstMonsterId && human->m_nId < kFirstPranId)
                add(slot);
            if (human->m_cKind == kGuardKind && TerritoryIsOwn(*this, ownNation)) add(slot);
        } else if (human->IsTargetable() != 0 &&
                   (m_pAutoHunting == nullptr || m_pAutoHunting->IsValidTarget(human) != 0)) {
            // The hunting filter applies whenever the object exists, even if the hunt is not
            // running.
            add(slot);
        }
    }
    // Nearest first; slot 0 stands for an empty entry and keeps its place.
    auto distance = [&](int nSlot) { return m_pHumanContainer->GetHuman(nSlot)->m_fEyeDistSq; };
    // Bubble sort on squared distance, which orders like the distance itself. Distances 9, 4, 1
    // become 4, 1, 9 after one pass and 1, 4, 9 after two; equal ones keep their order.
    for (int pass = 0; pass < count; ++pass) {
        for (int j = 0; j + 1 < count; ++j) {
            const int a = candidates[j], b = candidates[j + 1];
            if (a != 0 && b != 0 && distance(b) < distance(a)) std::swap(candidates[j], candidates[j + 1]);
        }
    }

    // With an empty list the current target stays chosen.
    JHuman* chosen = m_pSelectedTarget;
    if (count > 0) {
        int at = -1;
        for (int i = 0; i < count && chosen != nullptr; ++i) {
            if (m_pHumanContainer->GetHuman(candidates[i]) == chosen) {
                at = i;
                break;
            }
        }
        // The cycle goes on from a current target that is listed and shown; otherwise it starts at
        // the nearest. In the list 7, 3, 12 the target in slot 3 leads to 12, and the one in 12
        // wraps round to 7.
        if (chosen != nullptr && at >= 0 && chosen->m_bShown.load() == 1) {
            const int next = candidates[(at + 1) % count];
            if (next != 0) chosen = m_pHumanContainer->GetHuman(next);
        } else if (candidates[0] != 0) {
            chosen = m_pHumanContainer->GetHuman(candidates[0]);
        }
    }
    // Choosing the same target again is useful: it refreshes the HP bar and the buff icons.
    if (chosen != nullptr) SelectTarget(chosen);
    return 1;
}

// ---- the party leader's marks ----

int JFieldSceneAB::MarkPartyTarget(int nMark) {
    // Cleared before the tests, so a refused marking ends the hold too.
    m_bPartyMarkKeyHeld = 0;
    JHuman* target = m_pSelectedTarget;
    const JHuman* own = m_pMyHuman;
    if (target == nullptr || (own != nullptr && own->m_bPartyMember == 0)) return 1;
    // Marks can be set by the party leader alone, and while they are switched on.
    if (own == nullptr || m_wPartyLeader != own->m_nId || m_bPartyMarksOn == 0) return 1;
    if (nMark < 0 || nMark >= kMarkCount) return 1;
    MSG_PartyTargetMarks marks;
    static_assert(sizeof(marks) == sizeof(m_PartyMarkMessage));
    // The stored message is a byte array, so it is copied into the typed struct instead of being
    // cast; the assertion above keeps the two sizes equal.
    std::memcpy(&marks, m_PartyMarkMessage, sizeof(marks));
    // A target carries one mark at a time. If it has mark 2 and is given mark 5, entry 2 is
    // emptied here and entry 5 is filled below, replacing whoever held it.
    for (int i = 0; i < kMarkCount; ++i) {
        if (marks.sMarkedId[i] != target->m_nId) continue;
        marks.sMarkedId[i] = 0;
        marks.byMarkKind[i] = 0;
    }
    marks.Header.Size = sizeof(marks);
    marks.Header.SenderId = OwnCharacterId;
    marks.Header.Type = kMsgPartyMarks;
    marks.sMarkedId[nMark] = static_cast<int16_t>(target->m_nId);
    marks.byMarkKind[nMark] = 1;
    uint8_t bytes[sizeof(marks)];
    std::memcpy(bytes, &marks, sizeof(marks));
    // The send below reads m_PartyMarkMessage, not these local bytes, so the marks must be applied
    // before it.
    ApplyPartyTargetMarks(bytes);
    SendClientMessage(m_PartyMarkMessage, sizeof(m_PartyMarkMessage));
    return 1;
}

// ---- the cursor effects ----

int JFieldSceneAB::PlaceCursorEffects(float x, float y) {
    // Returns 1 if at least one effect was moved, 0 if none was or the ray could not be formed.
    const RenderDevice* device = g_pRenderDevice;
    if (device == nullptr || g_pEffectManager == nullptr) return 0;
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    // Depth 0 is the near plane and depth 1 the far plane; with an identity world matrix the
    // unprojected points are in world space.
    const D3DXVECTOR3 nearScreen(x, y, 0.0f), farScreen(x, y, 1.0f);
    D3DXVECTOR3 nearPoint, farPoint;
    if (D3DXVec3Unproject(&nearPoint, &nearScreen, &device->m_Viewport, &device->m_matProj,
                          &device->m_matView, &world) == nullptr ||
        D3DXVec3Unproject(&farPoint, &farScreen, &device->m_Viewport, &device->m_matProj, &device->m_matView,
                          &world) == nullptr)
        return 0;
    D3DXVECTOR3 ray(farPoint.x - nearPoint.x, farPoint.y - nearPoint.y, farPoint.z - nearPoint.z);
    D3DXVec3Normalize(&ray, &ray);
    int moved = 0;
    for (int16_t handle : m_CursorEffects) {
        if (handle == 0) continue;
        JEffect* effect = g_pEffectManager->GetEffect(handle);
        if (effect == nullptr || effect->m_bFree != 0) continue;
        // The normalized ray puts the effects one unit beyond the near plane, under the cursor.
        effect->SetPosition(nearPoint.x + ray.x, nearPoint.y + ray.y, nearPoint.z + ray.z, 0);
        moved = 1;
    }
    return moved;
}
