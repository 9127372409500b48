// The head-up display's other per-frame steps: the hourly notices and slow periodic jobs, the
// facing report after a stop, the ten-minute countdown, the camera's ease back to the own
// character, the target ring, the area-skill cursor and the mouse cursor; and the hit-point and
// mana texts, refreshed when the vitals change.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/app_state.h"
#include "base/message_types.h"
#include "data/character_record.h"
#include "data/object_manager_state.h"
#include "data/skill_sets.h"
#include "data/strdef_table.h"
#include "environment/jcamera.h"
#include "environment/jdecal.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/motion_messages.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "field/windows/hud_text.h"
#include "field/windows/window_requests.h"
#include "platform/system/system.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"
#include "world/jhuman.h"

namespace {

// Turns the frame clock, the selection and the mouse pick into notices, camera values, decals and
// cursors. The timed steps keep their start in a scene field and subtract it from the clock as
// unsigned milliseconds, which stays right when the clock wraps; one-shot steps put that field
// back to 0. UpdateSelectionMarker hands the cursor to UpdateAreaTargetMarker while an area skill
// is aimed, and both place their decals by the decal's own fitting or by LayFlat. RefreshHpMpText
// takes no clock and reads the own record when called.
constexpr DWORD kHourMs = 3600000;
constexpr int kHourlyFirstText = 1158;
constexpr int kHourlyLastIndex = 20;
constexpr int kNoticeMs = 3000;
constexpr uint32_t kSystemRowColour = 0xFFAAAAAA;
constexpr uint32_t kSystemRowShade = 0xFF535353;
constexpr DWORD kQuestRefreshDelay = 1000;
constexpr DWORD kAltCaptionPeriod = 3000;
constexpr int kAltCaptionControl = 10843;
constexpr int kQuestList = 12296;
constexpr DWORD kFacingDelay = 300;
constexpr float kDegreesPerRadian = 180.0f / 3.1415927f;
// Stays below the int32 limit of 2147483647, because converting a float outside that range to an
// integer is undefined.
constexpr float kLargestHeading = 2.0e9f;

constexpr DWORD kCountdownLength = 600000;
constexpr DWORD kMinuteMs = 60000;

constexpr float kThreeHalfPi = 4.712389f;
constexpr float kMountedHeight = 1.7f;
constexpr float kPranCameraDistance = 1.8f;

constexpr int kCursorDefault = 0;
constexpr int kCursorIdentify = 2;
constexpr int kCursorNo = 3;
constexpr int kCursorAttack = 4;
constexpr int kCursorTalk = 5;
constexpr int kCursorRepair = 6;
constexpr int kCursorFishing = 17;
constexpr int kInventoryWindow = 29585;
constexpr int kWindow8449 = 8449;
constexpr uint32_t kHostileNameColour = 0xAAFF2200;
constexpr int kFirstPranCharacter = 10240;
constexpr int kLastAimedSlot = 31;
constexpr int kSkillKind = 2;
constexpr int kLastCooldownGroup = 42;
constexpr float kNoTerrain = -1000.0f;
constexpr float kNoNaviHeight = -9000.0f;
constexpr float kNothingPicked = -5000.0f;
constexpr float kAreaDecalSize = 2.0f;
constexpr float kOffGroundBand = 0.5f;
constexpr float kFitSpare = 2.0f;
// Tangent along z; an unmoved decal keeps its fit instead of being clipped again every frame.
constexpr int kFitAxes = 0;

// Texts that begin with '-', a blank or end at once stand for "no notice".
bool IsBlankNotice(const char* szText) {
    return szText == nullptr || szText[0] == '\0' || szText[0] == '-' || szText[0] == ' ';
}

// The texts come in pairs, so the index moves by 2 and stays even: 18 gives 20, and 20 would give
// 22, which wraps to 0.
int NextHourlyIndex(int nIndex) {
    nIndex += 2;
    return nIndex > kHourlyLastIndex ? 0 : nIndex;
}

// The index is not checked; callers pass the kCursor constants.
HCURSOR Cursor(int nIndex) {
    return g_hCursors[nIndex];
}

// Null while there is no object manager, so callers test the result before using it.
JCamera* SceneCamera() {
    return g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
}

// A decal laid flat, moved back along z by a quarter of its size.
void LayFlat(JDecal& decal, JGround* pTile, D3DVECTOR p) {
    p.z -= decal.m_fSize * 0.25f;
    decal.SetQuad(pTile, p, 1);
}

}  // namespace

void JFieldSceneB::UpdateHourlyNotice(DWORD dwTime) {
    // The time 0 stands for "never shown", so that the first pair comes on the first frame.
    if (m_dwHourlyNoticeTime == 0 || dwTime - m_dwHourlyNoticeTime > kHourMs) {
        m_dwHourlyNoticeTime = dwTime;
        // The pairs start at a random one.
        if (m_nHourlyNoticeIndex < 0) m_nHourlyNoticeIndex = 2 * static_cast<int>(platform::Rand() % 10);
        int index = NextHourlyIndex(m_nHourlyNoticeIndex);
        if (IsBlankNotice(StrDef(kHourlyFirstText + index))) index = NextHourlyIndex(index);
        m_nHourlyNoticeIndex = index;
        if (m_pSystemMessageList != nullptr) {
            for (int text : {kHourlyFirstText + index, kHourlyFirstText + 1 + index}) {
                const char* line = StrDef(text);
                if (IsBlankNotice(line)) continue;
                if (m_pNoticePanel != nullptr) m_pNoticePanel->ShowNotice(line, 0, 0, kNoticeMs);
                m_pSystemMessageList->AddItem(
                    new SListBoxItem(line, kSystemRowColour, 0, 0, 0, 0, 0, kSystemRowShade, 0, 0));
            }
        }
    }
    if (m_dwAuctionRefreshTime != 0 && dwTime - m_dwAuctionRefreshTime > kHourMs) {
        ClaimExpiredAuctions(dwTime);
        RefreshAuctionList(0);
    }
    if (m_szAltCaptions[1][0] != '\0') {
        const int shown = static_cast<int>((dwTime / kAltCaptionPeriod) % 2);
        if (shown != m_nAltCaptionShown) {
            m_nAltCaptionShown = shown;
            control_events::SetTextOf(*this, kAltCaptionControl, m_szAltCaptions[shown]);
        }
    }
    if (m_dwQuestUpdateTime != 0 && dwTime - m_dwQuestUpdateTime > kQuestRefreshDelay) {
        if (m_nSceneID == kSceneField) {
            UpdateNaviMarker();
            if (SListBox* list = control_events::ListById(*this, kQuestList)) list->Clear();
            RefreshQuestList(1);
        }
        m_dwQuestUpdateTime = 0;
    }
    if (m_nCameraMode >= 0 && m_dwCaptionScriptStart != 0 && m_nCaptionScript >= 0 &&
        m_nCaptionScript < kActionTextGroups && m_nActionTextStep >= 0 &&
        m_nActionTextStep < kActionTextCaptions) {
        const ActionCaption& step = m_ActionText[m_nCaptionScript][m_nActionTextStep];
        if (static_cast<int64_t>(dwTime - m_dwCaptionScriptStart) > static_cast<int64_t>(step.nTime)) {
            char text[sizeof(step.szText) + 1] = {};
            std::memcpy(text, step.szText, sizeof(step.szText));
            if (m_pCinemaLines[1] != nullptr) field_ui::SetText(m_pCinemaLines[1], text);
            ++m_nActionTextStep;
        }
    }
}

void JFieldSceneB::SendFacing(DWORD dwTime) {
    // The stop's time, not the steering's throttled report (m_dwFacingSendTime): sharing one field
    // made every steering report send a second one 300 ms later.
    if (m_dwLastStopTime == 0 || dwTime - m_dwLastStopTime <= kFacingDelay) return;
    m_dwLastStopTime = 0;
    // Truncated toward zero; a heading that is no number reports 0.
    const float degrees = m_pMyHuman != nullptr ? m_pMyHuman->m_fFacing * kDegreesPerRadian : 0.0f;
    const int32_t heading =
        std::isfinite(degrees) && std::fabs(degrees) < kLargestHeading ? static_cast<int32_t>(degrees) : 0;
    MSG_ObjectRotate msg{};
    msg.nDegrees = heading;
    SendTypedRecord(msg, kMsgObjectRotate);
}

void JFieldSceneB::UpdateCountdownText(DWORD dwTime) {
    if (m_dwCountdownStart == 0) return;
    const DWORD end = m_dwCountdownStart + kCountdownLength;
    const int32_t ahead = static_cast<int32_t>(end - dwTime);
    char text[kStrDefLength * 2];
    if (ahead > static_cast<int32_t>(kMinuteMs)) {
        std::snprintf(text, sizeof(text), "%d %s", ahead / static_cast<int32_t>(kMinuteMs), StrDef(79));
    } else {
        const int seconds = ahead > 0 ? (ahead % static_cast<int32_t>(kMinuteMs)) / 1000 : 0;
        std::snprintf(text, sizeof(text), "%d %s", seconds, StrDef(78));
    }
    field_ui::SetText(m_pWnd18401Controls[1], text);  // 18407
}

void JFieldSceneB::UpdateFocusTimer(DWORD dwTime) {
    JHuman* own = m_pMyHuman;
    JCamera* camera = SceneCamera();
    if (own == nullptr || camera == nullptr) return;
    camera->m_pTarget = own;
    // A float, so that the ease runs smoothly through the second instead of jumping at its end.
    const float t = static_cast<float>(dwTime - m_dwFocusTime) / 1000.0f;
    const float base = own->m_fHeight + (own->m_sMountIndex >= 0 ? kMountedHeight : 0.0f);
    const float yaw = kThreeHalfPi + own->m_fFacing;
    if (t >= 1.0f) {
        camera->m_fHeightOffset = base;
        camera->m_fYaw = yaw;
        camera->m_fPitch = 0;
        m_dwFocusTime = 0;
        return;
    }
    const float f = 1.0f - t;
    camera->m_fHeightOffset = base + m_fOwnCameraSaved[0] * f;
    camera->m_fYaw = yaw + m_fOwnCameraSaved[1] * f;
    camera->m_fPitch = m_fOwnCameraSaved[2] * f;
}

void JFieldSceneB::UpdateSelectionMarker() {
    JHuman* target = m_pSelectedTarget;
    if (m_pSelectDecal != nullptr && target != nullptr) {
        JDecal& decal = *m_pSelectDecal;
        const D3DVECTOR p{target->m_fX, target->m_fHeight, target->m_fZ};
        decal.m_fSize = target->ModelRadius();
        if (m_bUseNaviMesh == 1) {
            const float ground = GetHeight(p.x, p.z, nullptr, 0, -1);
            if (ground != kNoTerrain && p.y > ground)
                decal.SetPosition(p, kFitSpare, kFitAxes, 0, 0);
            else
                decal.SetPositionOnGround(m_pCurrentGround, p, kFitSpare, kFitAxes);
        } else if (target->m_bShadowAboveGround != 0) {
            LayFlat(decal, m_pCurrentGround, p);
        } else {
            decal.SetPositionOnGround(m_pCurrentGround, p, kFitSpare, kFitAxes);
        }
    }

    int bar = -1;
    const int slot = field_rules::SelectedQuickSlot(*this, &bar);
    const bool boxShown = m_pMessageBox != nullptr && m_pMessageBox->m_bVisible != 0;
    if (MouseOverInterface != 0 || boxShown) {
        const bool itemWindow = m_pControlContainer != nullptr &&
                                m_pControlContainer->m_pActiveWindow != nullptr &&
                                (m_pControlContainer->m_pActiveWindow->m_nId == kInventoryWindow ||
                                 m_pControlContainer->m_pActiveWindow->m_nId == kWindow8449);
        if (itemWindow && m_nIdentifyValues[0] != -1)
            SetCursor(Cursor(kCursorIdentify));
        else if (itemWindow && m_nPendingRepairSlot != -1)
            SetCursor(Cursor(kCursorRepair));
        else
            SetCursor(Cursor(kCursorDefault));
    } else if (m_pAreaDecal != nullptr && m_bGroundTargetMode != 0 && slot >= 0 && slot <= kLastAimedSlot) {
        UpdateAreaTargetMarker(kNoTerrain, slot);
    } else if (m_hCursor != nullptr && m_hCursor == Cursor(kCursorNo)) {
        SetCursor(Cursor(kCursorDefault));
    } else if (g_nPranInteractionMode != 0) {
        UpdatePranCursor();
    } else {
        const JHuman* h = m_pPickedHuman;
        const bool talk = field_rules::IsNpcAtOrAbove2048(h);
        const bool hostile = h != nullptr && h->m_dwNameColour == kHostileNameColour;
        HCURSOR next = Cursor(kCursorDefault);
        if (h != nullptr && h->m_nId < kFirstPranCharacter) {
            if (m_hCursor == Cursor(kCursorDefault)) {
                next =
                    talk ? Cursor(kCursorTalk)
                         : (hostile && g_bObserverMode == 0 ? Cursor(kCursorAttack) : Cursor(kCursorDefault));
            } else if (m_hCursor == Cursor(kCursorTalk)) {
                next =
                    talk ? Cursor(kCursorTalk) : (hostile ? Cursor(kCursorAttack) : Cursor(kCursorDefault));
            } else if (m_hCursor == Cursor(kCursorAttack)) {
                next = talk ? Cursor(kCursorTalk) : m_hCursor;
            }
        }
        if (next != m_hCursor) SetCursor(next);
    }

    // The Pran being handled holds the camera while the interaction mode lasts.
    JCamera* camera = SceneCamera();
    if (g_nPranInteractionMode != 0 && m_pOwnPran != nullptr && camera != nullptr) {
        camera->m_pTarget = m_pOwnPran;
        camera->m_fYaw = kThreeHalfPi - m_pOwnPran->m_fFacing;
        camera->m_fPitch = 0;
        camera->m_fDistance = kPranCameraDistance;
    }
}

// Each early return leaves both the decal and the cursor as they were. The slot must hold a skill
// whose cooldown group is not running.
void JFieldSceneAB::UpdateAreaTargetMarker(float, int nSlot) {
    if (m_pAreaDecal == nullptr || nSlot < 0 || nSlot > kLastAimedSlot || g_pObjectManager == nullptr) return;
    const uint32_t word = field_rules::QuickSlotWord(OwnRecord(), nSlot);
    if (HotKeySlotKind(word) != kSkillKind) return;
    const int skill = HotKeySlotId(word);
    // Skill ids run in blocks of 16 per group and repeat their groups every 960 ids: skill 17
    // gives 16 / 16 = 1, and skill 977 gives 976 % 960 = 16, again group 1. An id below 1 gives
    // -1, which the next test rejects.
    const int group = skill >= 1 ? ((skill - 1) % 960) / 16 : -1;
    if (group < 0 || group > kLastCooldownGroup || m_dwGroupStart[group] != 0) return;

    // Starts just below the limit of -5000, so a pick that leaves x untouched is read as a miss
    // when the cursor is chosen.
    D3DXVECTOR3 point{kNothingPicked - 1, 0, 0};
    bool inRange = false;
    const bool navi = m_bUseNaviMesh == 1;
    if (navi) {
        PickNaviPos(&point);
        // A height this low counts as no hit on the navigation mesh. The ground pick then takes
        // over with the same range limits, and inRange stays false, so the decal is fitted to the
        // ground.
        if (point.y <= kNoNaviHeight) {
            PickGroundPointAt(&point, m_nGroundTargetRange, m_nGroundTargetMinRange);
        } else if (m_pMyHuman != nullptr) {
            const float dx = point.x - m_pMyHuman->m_fX;
            const float dz = point.z - m_pMyHuman->m_fZ;
            const float d = std::sqrt(dx * dx + dz * dz);
            // Measured in the x-z plane with both limits included: offsets of 3 and 4 give 5,
            // which is still in range for a maximum of 5.
            inRange = d >= static_cast<float>(m_nGroundTargetMinRange) &&
                      d <= static_cast<float>(m_nGroundTargetRange);
        }
    } else {
        PickGroundPoint(&point, m_nGroundTargetRange, m_nGroundTargetMinRange);
    }
    JDecal& decal = *m_pAreaDecal;
    const D3DVECTOR p{point.x, point.y, point.z};
    decal.SetCenter(p);
    if (point.x < kNothingPicked)
        SetCursor(Cursor(kCursorNo));
    else
        SetCursor(Cursor(m_bFishCastCursor != 0 ? kCursorFishing : kCursorDefault));
    decal.m_fSize = kAreaDecalSize;
    if (navi) {
        if (inRange)
            decal.SetPosition(p, kFitSpare, kFitAxes, 0, 0);
        else
            decal.SetPositionOnGround(m_pCurrentGround, p, kFitSpare, kFitAxes);
        return;
    }
    // A picked point more than 0.5 above or below the terrain is not on it, so the decal is laid
    // flat at the point's own height. With terrain at 2.0, a point at 2.8 is laid flat and one at
    // 2.3 is fitted to the ground.
    const float ground = GetHeight(p.x, p.z, nullptr, 0, -1);
    if (std::fabs(p.y - ground) > kOffGroundBand)
        LayFlat(decal, m_pCurrentGround, p);
    else
        decal.SetPositionOnGround(m_pCurrentGround, p, kFitSpare, kFitAxes);
}

void JFieldSceneAB::RefreshHpMpText() {
    if (g_pObjectManager == nullptr) return;
    const CharacterRecord& own = OwnRecord();
    // Large enough for two 32-bit numbers of up to 11 characters each, the slash and the
    // terminator, 24 bytes in all.
    char text[32];
    std::snprintf(text, sizeof(text), "%d/%d", own.nHP, own.nMaxHP);
    field_ui::SetText(m_pStatusControls[4], text);  // 8505
    std::snprintf(text, sizeof(text), "%d/%d", own.nMP, own.nMaxMP);
    field_ui::SetText(m_pStatusControls[5], text);  // 8506
}
