// Small pieces the combat and window code call: pointing the orbit camera at an entity (a clicked
// one, the own character, an NPC that opens a conversation) and the experience bar and text of the
// head-up display.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/game_clock.h"
#include "base/options.h"
#include "data/character_record.h"
#include "data/exp_tables.h"
#include "data/object_manager_state.h"
#include "data/startup_records.h"
#include "data/strdef_table.h"
#include "effect/jblur.h"
#include "environment/jcamera.h"
#include "field/core/field_scene_ab.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace {

// Points the orbit camera at entities and keeps the experience bar and its label current. The
// camera functions steer through the camera's target pointer, where null stands for the own
// character, and two of them also store the view in scene members as it was at the call.
// FormatExpText is independent of them: it turns the character record and a level table, or a
// fixed cycle for one class tier, into a bar width and a line of text.
constexpr int kExpBar = 8503;
constexpr int kExpText = 8504;
constexpr int kExpBarWidth = 753;
constexpr int kGrowthTier = 3;
constexpr float kMountedHeight = 1.7f;
constexpr float kThreeHalfPi = 4.712389f;
constexpr int16_t kSpecialCamera = -3;

// Gives null while there is no object manager, so each caller tests the result before using it.
JCamera* Camera() {
    return g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
}

}  // namespace

// An entity without hit points is refused and the present target stays; null passes the test and
// clears the target.
void JFieldSceneAB::SetCameraFocusEntity(JHuman* pHuman) {
    JCamera* camera = Camera();
    if (camera == nullptr || (pHuman != nullptr && pHuman->m_nHP <= 0)) return;
    // None follows the own character again.
    camera->m_pTarget = pHuman;
}

void JFieldSceneAB::FocusSelf() {
    JHuman* own = m_pMyHuman;
    JCamera* camera = Camera();
    if (own == nullptr || camera == nullptr) return;
    camera->m_pTarget = nullptr;
    const float mounted = own->m_sMountIndex >= 0 ? kMountedHeight : 0.0f;
    // Height and yaw are kept relative to the character, not as world values. With a facing of
    // 1.0, a camera yaw of 5.712389 is stored as 0; the difference is not wrapped into one turn.
    m_fOwnCameraSaved[0] = camera->m_fHeightOffset - mounted - own->m_fHeight;
    m_fOwnCameraSaved[1] = camera->m_fYaw - kThreeHalfPi - own->m_fFacing;
    m_fOwnCameraSaved[2] = camera->m_fPitch;
    m_dwFocusTime = GameTime();
}

void JFieldSceneAB::FocusCameraOnEntity(JHuman* pHuman) {
    // While the lock is 1 the call changes nothing, so the view saved by an earlier call is not
    // overwritten.
    if (m_bTalkCameraLock == 1) return;
    m_nSpecialCameraStep = 0;
    m_nCameraMode = kSpecialCamera;
    m_dwSpecialCameraStart = GameTime();
    if (g_Options.BlurEffect != 0 && g_pBlur != nullptr) {
        g_pBlur->m_bCustomTint = 1;
        const float tint[3] = {0.7f, 0.5f, 0.5f};
        std::copy(std::begin(tint), std::end(tint), g_pBlur->m_vTintA);
        std::copy(std::begin(tint), std::end(tint), g_pBlur->m_vTintB);
    }
    JCamera* camera = Camera();
    if (camera == nullptr) return;
    m_fTalkCameraSaved[0] = camera->m_fYaw;
    m_fTalkCameraSaved[1] = camera->m_fPitch;
    m_fTalkCameraSaved[2] = camera->m_fDistance;
    camera->m_pTarget = pHuman;
}

// ---- the experience bar ----

int JFieldSceneAB::FormatExpText() {
    const CharacterRecord& record = OwnRecord();
    const int cap = std::clamp(MaxLevel, kMinLevelCap, kMaxLevelCap);
    // The level ends up in 0..cap - 1 whatever the record holds, because it indexes the table
    // below.
    const int level = std::clamp<int>(record.sLevel, 0, cap - 1);
    // A level past the table's end measures against its last step.
    const int step = std::min(level, kExpLevelCount - 2);
    int64_t have = 0, need = 0;
    const bool growth = record.cClass % 10 == kGrowthTier;
    if (!growth) {
        // The differences wrap rather than overflow for tables of any content.
        have = static_cast<int64_t>(static_cast<uint64_t>(record.llExp) -
                                    static_cast<uint64_t>(g_ExpTable[step]));
        // With table entries 1000 and 3000 and 1500 experience, have is 500 and need 2000: 25.0 %
        // and a bar 188 wide.
        need = static_cast<int64_t>(static_cast<uint64_t>(g_ExpTable[step + 1]) -
                                    static_cast<uint64_t>(g_ExpTable[step]));
    } else {
        int64_t value = 0;
        // The record's field is read as one 64-bit number; copying the bytes asks nothing of its
        // declared type or alignment.
        std::memcpy(&value, record.nCurrentValue, sizeof(value));
        const int64_t cycle = g_TCC.llTier3ExpStep;
        need = cycle;
        if (cycle > 0) {
            have = value % cycle;
            // A value on an exact multiple leaves remainder 0, which would draw an empty bar. When
            // the mark matches it counts as a full cycle: value 200 with cycle 100 shows 100.0 %.
            if (have == 0 && record.sTitleListValue == g_TCC.byTier3Mark) have = cycle;
        }
    }
    // Without a positive step there is nothing to measure: 0.0 % and an empty bar.
    const double percent = need > 0 ? static_cast<double>(have) * 100.0 / static_cast<double>(need) : 0.0;
    // Experience outside the level's range gives a percentage below 0 or above 100, so the width
    // is clamped.
    const double width = std::clamp(percent * kExpBarWidth / 100.0, 0.0, static_cast<double>(kExpBarWidth));
    if (SControl* bar = ControlById(kExpBar))
        bar->SetSize(static_cast<int16_t>(width), g_nEdition == 6 ? 9 : 5);

    char percentText[32];
    std::snprintf(percentText, sizeof(percentText), "%3.1f%%", percent);
    char target[32];
    std::snprintf(target, sizeof(target), "%" PRId64, growth ? g_TCC.llTier3ExpStep : g_ExpTable[step + 1]);
    char text[128];
    // The normal text shows total experience against the next level's total, while the percentage
    // covers the current level alone.
    std::snprintf(text, sizeof(text), "%" PRId64 " / %s (%s)",
                  growth ? have : static_cast<int64_t>(record.llExp), target, percentText);
    if (auto* label = dynamic_cast<SText*>(ControlById(kExpText))) label->SetText(text);
    return 1;
}
