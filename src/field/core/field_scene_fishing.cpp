// The fishing game of the B layer: the cast at a point of water (with a rod in the weapon slot and
// a bait in the ammunition slot), and the three steps the layer's timers run every frame: the reel
// phase of 12 s with its swinging marker and target zone, the fade of the fishing window, and the
// automatic bait's re-cast 2 s after its answer. The server's fishing state message starts the reel
// phase; Space (the key handling) answers it.
#include <algorithm>
#include <cstdio>

#include "base/message_types.h"
#include "base/msg_header.h"
#include "data/character_record.h"
#include "data/inventory.h"
#include "data/map_attribute.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/ui/interface_binding.h"
#include "platform/system/system.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "world/jhuman.h"

using field_rules::ItemKind;

namespace {
constexpr uint16_t kAttrWater = 0x1000;
constexpr int kBaitAtPoint = 102;
constexpr int kBaitAuto = 103;
constexpr int kGroundPickRange = 24;
constexpr DWORD kReelTime = 12000;
constexpr DWORD kZoneDelay = 5000;
constexpr DWORD kSwingTime = 1000;
constexpr DWORD kFadeTime = 8000;
constexpr DWORD kRecastDelay = 2000;
// The marker's travel runs from 0 to 295 and is drawn kGaugeStart further right, so it moves
// between x 30 and 325.
constexpr int kGaugeLength = 295;
constexpr int kGaugeStart = 30;
constexpr int kZoneMargin = 50;
constexpr int kMarkerY = 6;
constexpr int kPulseLarge = 52;
constexpr int kPulseSmall = 42;
constexpr int kAutoAnswerRange = 300;

#pragma pack(push, 1)
// Packed so that the fields follow the header without padding: 12 bytes of header and five 4-byte
// fields make 32. The asserts below stop the build if the layout moves.
struct MSG_FishingCast {
    MSG_Header Header;
    float fX;
    float fZ;
    int32_t nUnused20;
    int32_t nAtTargetPoint;
    int32_t nUnused28;
};
#pragma pack(pop)
static_assert(sizeof(MSG_FishingCast) == 32);
static_assert(offsetof(MSG_FishingCast, fX) == 12);
static_assert(offsetof(MSG_FishingCast, fZ) == 16);
static_assert(offsetof(MSG_FishingCast, nAtTargetPoint) == 24);

// The signed difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms. A
// start later than now gives a negative number, which passes none of the "longer than" tests.
int32_t Since(DWORD dwNow, DWORD dwThen) {
    return static_cast<int32_t>(dwNow - dwThen);
}

}  // namespace

// An answer of 1 means that the checks here passed, not that a request went out: SendFishingCast
// can still refuse a point without water. The cast needs m_bFishCastCursor to be set.
int JFieldSceneB::TryFishingCast() {
    if (m_bFishCastCursor == 0 || g_pObjectManager == nullptr) return 0;
    m_bAreaAimActive = 0;
    const CharacterRecord& record = OwnRecord();
    // Remembered for the end of the reel phase, where UpdateFishingReel chooses its answer by this
    // bait even if the slot has changed since.
    m_nFishBaitItem = record.Equip[field_rules::kEquipSlotAmmunition].wItemId;
    if (ItemKind(record.Equip[kEquipSlotWeapon].wItemId) != field_rules::kFishingRodKind) return 0;
    const int bait = ItemKind(m_nFishBaitItem);
    if (bait != kBaitAtPoint && bait != kBaitAuto) {
        ShowNoticeText(1815);
        return 0;
    }
    D3DXVECTOR3 point{};
    PickGroundPoint(&point, kGroundPickRange, 0);
    // Either start time being set means that a game is running, so a second cast is dropped
    // without a notice.
    if (m_dwFishSwingStart != 0 || m_dwFishReelStart != 0) return 0;
    // Refused only when both places are full; one free slot in the character's bags or in the
    // Pran's bag is enough.
    if (BASE_CountEmptyInvenSlots(&record) <= 0 &&
        BASE_FindEmptyPranBagSlot(&g_pObjectManager->m_PranRecord) < 0) {
        ShowNoticeText(998);
        return 0;
    }
    // The automatic bait is cast at the point of the last world click.
    float x = point.x;
    float z = point.z;
    if (bait == kBaitAuto && m_pMyHuman != nullptr) {
        x = m_pMyHuman->m_vAimPoint[0];
        z = m_pMyHuman->m_vAimPoint[2];
    }
    // The map attribute is read at whole coordinates, with the fraction cut off: 1203.7 becomes
    // 1203. The message keeps the exact floats.
    SendFishingCast(BASE_GetMapAttr(static_cast<int>(x), static_cast<int>(z)), x, z, bait == kBaitAuto);
    return 1;
}

void JFieldSceneB::SendFishingCast(int nMapAttribute, float x, float z, bool bAtTargetPoint) {
    if ((nMapAttribute & kAttrWater) == 0) {
        ShowNoticeText(1814);
        return;
    }
    MSG_FishingCast msg{};
    msg.fX = x;
    msg.fZ = z;
    msg.nAtTargetPoint = bAtTargetPoint ? 1 : 0;
    SendTypedRecord(msg, kMsgGaugeSkillStart);
}

// Runs only while both start times are set. Each control is tested on its own, so a missing one
// loses its display while the timing and the answer at the end go on.
void JFieldSceneB::UpdateFishingReel(DWORD t) {
    if (m_dwFishSwingStart == 0 || m_dwFishReelStart == 0) return;
    SControl* marker = m_pFishingControls[0];
    SControl* zone = m_pFishingControls[1];
    SControl* gauge = m_pFishingControls[2];
    SControl* timeText = m_pFishingControls[3];

    // After the first 5 s the target zone shows, and the marker speeds up or slows down in it.
    if (Since(t, m_dwFishReelStart) > static_cast<int32_t>(kZoneDelay)) {
        const int zoneWidth = zone != nullptr ? zone->m_sW : 0;
        if (zone != nullptr) {
            zone->SetPosition(ToControlCoord(m_nFishTargetX), 5);
            zone->Show(1);
        }
        // The zone reaches 50 beyond both sides of the target and is cut to the gauge: target 100
        // with a zone 40 wide gives 50 to 190, target 20 starts at 0.
        const int lo = std::max(0, m_nFishTargetX - kZoneMargin);
        const int hi = std::min(kGaugeLength, m_nFishTargetX + kZoneMargin + zoneWidth);
        if (marker != nullptr && lo < marker->m_sX && marker->m_sX < hi)
            m_nFishTravel = static_cast<int16_t>(m_nFishDir == 1 ? m_nFishTravel + m_nFishSpeed
                                                                 : m_nFishTravel - m_nFishSpeed);
    }

    // A swing without a length has ended as soon as it starts.
    const float swing = m_nFishSwingPeriod > 0 ? static_cast<float>(Since(t, m_dwFishSwingStart)) /
                                                     static_cast<float>(m_nFishSwingPeriod)
                                               : 1.0f;
    const float f = std::min(1.0f, swing);
    if (marker != nullptr) {
        if (m_nFishDir == 1) {
            // In direction 1 the marker moves right as f grows: travel 295 at f 0.5 gives 147.5 +
            // 30, drawn at 177. The other branch uses 1 - f and moves back to 30.
            const float x = static_cast<float>(m_nFishTravel) * f;
            marker->SetPosition(x <= kGaugeLength ? static_cast<int16_t>(x + kGaugeStart)
                                                  : static_cast<int16_t>(kGaugeLength + kGaugeStart),
                                kMarkerY);
        } else {
            marker->SetPosition(
                static_cast<int16_t>(static_cast<float>(m_nFishTravel) * (1.0f - f) + kGaugeStart), kMarkerY);
        }
    }
    if (Since(t, m_dwFishSwingStart) > static_cast<int32_t>(kSwingTime)) {
        // The start advances by exactly one swing rather than to t, so a late frame loses no time:
        // at 1016 ms the next swing is already 16 ms old.
        m_dwFishSwingStart += kSwingTime;
        m_nFishDir = m_nFishDir == 1 ? 0 : 1;
        // A new speed is drawn only on turning to direction 1 with the zone visible. The remainder
        // is taken before the multiplication, so the steps are 0, 3, 6, 9 or 12.
        if (m_nFishDir == 1 && zone != nullptr && zone->m_bVisible != 0)
            m_nFishSpeed = static_cast<int16_t>(platform::Rand() % 5 * 3);
        // Each swing starts with the full travel, which drops the speed changes gathered in the
        // last one.
        m_nFishTravel = kGaugeLength;
    }

    const DWORD elapsed = t - m_dwFishReelStart;
    char text[kStrDefLength + 16];
    // The subtraction is unsigned, so it is done only while time is left; past 12 s it would wrap
    // to a huge number. At 3500 ms the text shows 8.5.
    const float left = elapsed > kReelTime ? 0.0f : static_cast<float>(kReelTime - elapsed) * 0.001f;
    std::snprintf(text, sizeof(text), "%4.1f%s", left, StrDef(78));
    if (auto* label = dynamic_cast<SText*>(timeText)) label->SetText(text);
    if (gauge != nullptr) {
        // After 3000 ms a quarter is used, and the gauge is 221 wide.
        const float used = std::min(1.0f, static_cast<float>(elapsed) / static_cast<float>(kReelTime));
        gauge->SetSize(static_cast<int16_t>((1.0f - used) * kGaugeLength), 11);
    }

    if (Since(t, m_dwFishReelStart) > static_cast<int32_t>(kReelTime)) {
        // Clearing both start times ends the phase, so the answer is sent once, and lets
        // TryFishingCast accept a new cast.
        m_dwFishSwingStart = 0;
        m_dwFishReelStart = 0;
        if (ItemKind(m_nFishBaitItem) == kBaitAuto) {
            // The automatic bait answers with a random number from 1 to 300 and starts the wait
            // for UpdateFishingRecast; other baits send -1.
            SendRequest3063(platform::Rand() % kAutoAnswerRange + 1);
            m_dwFishRecastWait = t;
        } else {
            SendRequest3063(-1);
        }
    }
}

// A start time of 0 means that no fade is running. The panel's pulse moves by frames, while the
// fade itself follows the clock.
void JFieldSceneB::UpdateFishingFade(DWORD t) {
    if (m_dwFishGaugeFade == 0) return;
    // The pulse panel grows to its large size once, then shrinks back.
    if (SControl* pulse = m_pFishingControls[4]) {
        // Growing by 2 while moving by -1 keeps the panel centred. From width 46 it goes 48, 50,
        // 52; the next call clears the flag, and it shrinks by 2 a call down to 42.
        if (pulse->m_sW < kPulseLarge && m_bFishPulse != 0) {
            pulse->SetSize(ToControlCoord(pulse->m_sW + 2), ToControlCoord(pulse->m_sH + 2));
            pulse->SetPosition(ToControlCoord(pulse->m_sX - 1), ToControlCoord(pulse->m_sY - 1));
        } else {
            m_bFishPulse = 0;
            if (pulse->m_sW > kPulseSmall) {
                pulse->SetSize(ToControlCoord(pulse->m_sW - 2), ToControlCoord(pulse->m_sH - 2));
                pulse->SetPosition(ToControlCoord(pulse->m_sX + 1), ToControlCoord(pulse->m_sY + 1));
            }
        }
    }
    const float faded =
        std::min(1.0f, static_cast<float>(t - m_dwFishGaugeFade) / static_cast<float>(kFadeTime));
    const float alpha = 1.0f - faded;
    // Only the alpha byte changes, the colour stays white: after 2000 of 8000 ms alpha is 0.75,
    // giving 191 and the colour 0xBFFFFFFF.
    const uint32_t colour = (static_cast<uint32_t>(alpha * 255) << 24) | 0x00FFFFFF;
    for (SControl* part : {m_pFishingWnd, m_pFishingControls[0], m_pFishingControls[1], m_pFishingControls[2],
                           m_pFishingControls[4]})
        field_ui::SetColour(part, colour);
    if (alpha > 0) return;
    m_dwFishGaugeFade = 0;
    if (m_pFishingControls[3] != nullptr) m_pFishingControls[3]->Show(0);
    if (m_pFishingWnd != nullptr) m_pFishingWnd->Show(0);
}

// Control 3, the time text, takes no part in the fade, and this wait runs independently of it.
void JFieldSceneB::UpdateFishingRecast(DWORD t) {
    if (m_dwFishRecastWait == 0 || Since(t, m_dwFishRecastWait) <= static_cast<int32_t>(kRecastDelay)) return;
    // Cleared before the cast, so a refused attempt is not repeated every frame.
    m_dwFishRecastWait = 0;
    // TryFishingCast gives up at once without this flag, so it is set here in place of the
    // player's choice.
    m_bFishCastCursor = 1;
    TryFishingCast();
}
