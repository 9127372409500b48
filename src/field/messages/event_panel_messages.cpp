// The zone event's panel messages: the percentage gauge with its icon, the event item and its
// timer, the score value and pair, boosts and bonuses, the mode and phase bars, announcements,
// ground effects, the burst around the own character, the event timer window, the own appearance
// and the reward slot. The panel's layout and the per-frame countdowns belong to the panel's own
// operations; these handlers set the values and texts.
#include <cstdio>
#include <cstring>

#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "data/item_record.h"
#include "data/mount_tables.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene_b.h"
#include "field/messages/message_reading.h"
#include "field/messages/message_support.h"
#include "field/messages/zone_event_objects.h"
#include "field/ui/interface_binding.h"
#include "platform/system/system.h"
#include "render/colours.h"
#include "ui/hotkey_rows.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_panel.h"
#include "ui/sprogress_bar.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

namespace {

using field_messages::HoldsFields;

// Ids of the panel's controls, looked up through ControlById when a handler runs, so no control
// pointer is kept between messages.
constexpr int kEventIcon = 20768;
constexpr int kGaugeIcon = 20769;
constexpr int kGaugeFill = 20770;
constexpr int kGaugeText = 20771;
constexpr int kEventText = 20772;
constexpr int kScoreText = 20773;
constexpr int kAnnouncePanel = 20774;
constexpr int kAnnounceLines[2] = {20775, 20776};
constexpr int kPhaseWindow = 20801;
constexpr int kPhaseBar = 20802;
constexpr int kBonusIcon = 20803;
constexpr int kPhaseText = 20807;
constexpr int kTimerWindow = 19472;
constexpr int kTimerText = 19475;
constexpr int kRewardPanel = 25472;
constexpr int kRewardList = 25474;

// The character code of 'd' is 100, so this is the percentage 100 as it stands in m_cEventPercent.
constexpr uint8_t kPhaseFinished = 'd';
// In OnPacketEventItem this item selects panel mode 0 and any other item mode 1.
constexpr int kPlainItem = 6454;
// The two bonus handlers show their icon on land numbers below this one.
constexpr int kFirstInstanceMap = 100;
constexpr uint32_t kGreen = 0xFF73FF42;
constexpr uint32_t kRed = 0xFFFF4742;
constexpr uint32_t kViolet = 0xFFDB42FF;
constexpr uint32_t kPaleGreen = 0xFFAAFFAA;
constexpr uint32_t kSand = 0xFFDED9BE;

constexpr int kGroundEffect = 1235;
constexpr int kBurstEffect = 575;
constexpr int kBurstSound = 2303;
constexpr float kWorldVolume = 0.7f;

// Copies the bytes because a field in the message need not be aligned for its type. There is no
// length check here: the handler must first call HoldsFields with a size that reaches past the
// last byte it reads, so 16 covers a 4-byte value at offset 12.
int32_t I32(const char* pMsg, size_t nOffset) {
    int32_t v;
    std::memcpy(&v, pMsg + nOffset, sizeof(v));
    return v;
}
int16_t I16(const char* pMsg, size_t nOffset) {
    int16_t v;
    std::memcpy(&v, pMsg + nOffset, sizeof(v));
    return v;
}

// Seconds below 61 read with text 1224, longer times as minutes with text 1223.
void FormatEventTime(char* szOut, size_t nSize, int32_t nSeconds) {
    // A time of 60 still reads as seconds, and 61 is the first to read as minutes. The division
    // drops the rest: 119 gives 1 minute, 120 gives 2.
    if (nSeconds < 61)
        FormatTableText(szOut, nSize, StrDef(1224), static_cast<int>(nSeconds));
    else
        FormatTableText(szOut, nSize, StrDef(1223), static_cast<int>(nSeconds / 60));
}

}  // namespace

namespace event_panel {

// Gives null both for a missing control and for one of another type, so callers test the result
// before using it.
SPanel* Panel(JFieldSceneAB& s, int nId) {
    return dynamic_cast<SPanel*>(s.ControlById(nId));
}
SProgressBar2* Fill(JFieldSceneAB& s) {
    return dynamic_cast<SProgressBar2*>(s.ControlById(kGaugeFill));
}
// The fraction runs from 0 for empty to 1 for full and is stored as given, without clamping.
void SetFill(JFieldSceneAB& s, float fFraction) {
    if (SProgressBar2* fill = Fill(s)) fill->m_fFraction = fFraction;
}
void SetFrame(JFieldSceneAB& s, int nId, int nFrame) {
    if (SPanel* panel = Panel(s, nId)) panel->SetFrame(nFrame);
}
void SetText(JFieldSceneAB& s, int nId, const char* szText) {
    field_ui::SetText(s.ControlById(nId), szText);
}
// The announcement's two lines and colour, shown from `dwAt` for 6 s.
void Announce(JFieldSceneAB& s, const char* szFirst, const char* szSecond, uint32_t dwColour, DWORD dwAt) {
    // The start is in milliseconds of game time and may lie ahead, as for kind 3 of
    // OnPacketEventAnnounce. The texts and colour are replaced at once, whatever the start.
    SetText(s, kAnnounceLines[0], szFirst);
    SetText(s, kAnnounceLines[1], szSecond);
    field_ui::SetColour(s.ControlById(kAnnouncePanel), dwColour);
    s.m_dwBannerStart = dwAt;
}
// A second text id of 0 empties the second line, so nothing of an earlier announcement stays
// there.
void AnnounceTexts(JFieldSceneAB& s, int nFirst, int nSecond, uint32_t dwColour, DWORD dwAt) {
    Announce(s, StrDef(nFirst), nSecond > 0 ? StrDef(nSecond) : "", dwColour, dwAt);
}

}  // namespace event_panel

using namespace event_panel;

// The position arrives as whole numbers. The ground height is looked up here for the sound; the
// effect call takes x and z alone.
void JFieldSceneB::OnPacketEventGroundEffect(char* pMsg) {
    if (!HoldsFields(pMsg, 24)) return;
    const float x = static_cast<float>(I32(pMsg, 12));
    const float z = static_cast<float>(I32(pMsg, 16));
    const int32_t kind = I32(pMsg, 20);
    const float height = GetHeight(x, z, nullptr, 1, -1);
    field_controls::PlayEffectOnGround(*this, kGroundEffect, x, z);
    if (g_pFModManager != nullptr)
        g_pFModManager->PlaySound(kind == 1 ? 2329 : 2162, 0, x, height, z, kWorldVolume);
}

// Shows a percentage that empties the gauge as it rises: 30 gives "30%", a fill of 0.7 and icon
// frame 0; 50 gives 0.5 and frame 1; 100 gives 0 and frame 2. The boost, the first bonus and their
// end times are cleared first.
void JFieldSceneB::OnPacketEventGauge(char* pMsg) {
    if (!HoldsFields(pMsg, 16)) return;
    const int32_t value = I32(pMsg, 12);
    m_nEventProgress = value;
    m_dwEventEndC = 0;
    m_nEventBoost = 0;
    m_dwEventEndA = 0;
    m_nBarTotal1 = 0;
    m_dwBarEnd1 = 0;
    char text[32] = "";
    float fill = 1.0f;
    // With a negative value, or once the phase stands at 100, the text stays empty and the gauge
    // full. The icon frame below still follows the value.
    if (value >= 0 && static_cast<uint8_t>(m_cEventPercent) != kPhaseFinished) {
        std::snprintf(text, sizeof(text), "%d%%", value);
        fill = 1.0f - static_cast<float>(value) / 100.0f;
    }
    SetText(*this, kGaugeText, text);
    SetFill(*this, fill);
    SetFrame(*this, kGaugeIcon, value > 99 ? 2 : value >= 50 ? 1 : 0);
}

int JFieldSceneB::OnPacketEventStatus(char* pMsg) {
    if (!HoldsFields(pMsg, 36)) return 1;
    const DWORD now = GameTime() / 1000;
    m_nEventProgress = I32(pMsg, 12);
    m_nEventItem = I32(pMsg, 16);
    const int32_t itemSeconds = I32(pMsg, 20);
    m_dwEventEndC = static_cast<DWORD>(itemSeconds);
    m_nEventBoost = 0;
    m_sZoneEventFlag = 0;
    SetFill(*this, 0.0f);
    m_cEventPercent = static_cast<int8_t>(pMsg[24]);
    const int32_t mode = I32(pMsg, 28);
    const int32_t seconds = I32(pMsg, 32);
    // The end is kept in whole seconds of game time, and 0 means that no countdown runs. At second
    // 5000 a message with 90 gives 5090.
    m_dwEventCountdownEnd = seconds != 0 ? static_cast<int32_t>(now + static_cast<DWORD>(seconds)) : 0;
    // The refresh is left out when the phase is finished and no countdown was sent. The cast makes
    // the signed member compare as the byte that came in the message.
    if (static_cast<uint8_t>(m_cEventPercent) != kPhaseFinished || m_dwEventCountdownEnd != 0)
        RefreshEventPanel();
    // Mode 1 clears the flag and any other mode sets it. It is kept in a member because
    // OnPacketEventMode applies it again later.
    m_bEventModeFlag = mode != 1 ? 1 : 0;
    SetEventPanelMode(m_bEventModeFlag);
    // A countdown without item time gives the waiting look: fixed frames, a full gauge and no
    // texts. It comes after the refresh and the mode change so that nothing later in this handler
    // alters it.
    if (m_dwEventCountdownEnd != 0 && itemSeconds == 0) {
        SetFrame(*this, kEventIcon, 1);
        SetFrame(*this, kGaugeFill, 1);
        SetFill(*this, 1.0f);
        SetFrame(*this, kGaugeIcon, 6);
        for (int id : {kGaugeText, kEventText, kScoreText}) SetText(*this, id, "");
    }
    return 1;
}

// Starts or ends the event item. A time of 0 ends it, and an item below 1 also leaves the timer at
// 0; the item number is stored in either case.
void JFieldSceneB::OnPacketEventItem(char* pMsg) {
    if (!HoldsFields(pMsg, 20)) return;
    const int32_t item = I32(pMsg, 12);
    const int32_t seconds = I32(pMsg, 16);
    m_nEventItem = item;
    m_nEventProgress = 0;
    m_nEventBoost = 0;
    // The mode changes when an item starts; a message with time 0 leaves the panel's mode as it
    // was.
    if (seconds != 0) SetEventPanelMode(item != kPlainItem ? 1 : 0);
    if (seconds != 0 && item >= 1) {
        const ItemRecord* record = game_tables::FindItem(item);
        // An item without a record counts as kind 0 and gets icon frame 0, the same as any kind
        // other than 1 and 2.
        const int kind = record != nullptr ? record->sKind : 0;
        if (kind == 1) {
            SetFrame(*this, kGaugeIcon, 4);
            SetFill(*this, 1.0f);
        } else if (kind == 2) {
            SetFrame(*this, kGaugeIcon, 5);
            SetFill(*this, 0.0f);
        } else {
            SetFrame(*this, kGaugeIcon, 0);
            SetFill(*this, 1.0f);
        }
        char text[kStrDefLength * 2];
        FormatEventTime(text, sizeof(text), seconds);
        SetText(*this, kGaugeText, text);
        SetFill(*this, 1.0f);
        // GameTime counts milliseconds, so it is divided before the seconds are added.
        m_dwEventEndC = GameTime() / 1000 + static_cast<DWORD>(seconds);
    } else {
        m_dwEventEndC = 0;
    }
    // When the item ends while the countdown still runs, the panel returns to the same waiting
    // look as in OnPacketEventStatus. The text colours are also set back to white here.
    if (m_dwEventCountdownEnd != 0 && seconds == 0) {
        m_dwEventEndC = 0;
        SetFrame(*this, kEventIcon, 1);
        SetFrame(*this, kGaugeFill, 1);
        SetFill(*this, 1.0f);
        SetFrame(*this, kGaugeIcon, 6);
        for (int id : {kEventText, kScoreText, kGaugeText}) {
            SetText(*this, id, "");
            field_controls::SetTextColour(ControlById(id), kWhite);
        }
    }
}

void JFieldSceneB::OnPacketEventScoreValue(char* pMsg) {
    if (!HoldsFields(pMsg, 16)) return;
    // The previous value must be read before it is overwritten: the blink and the changes to and
    // from zero below compare the two.
    const int32_t old = m_nEventScoreValue;
    const int32_t value = I32(pMsg, 12);
    m_nEventScoreValue = value;
    SetFill(*this, static_cast<float>(value) / 100.0f);
    // A notice appears at every multiple of five, 0 included: 35 shows one, 36 does not.
    if (value % 5 == 0) {
        char text[kStrDefLength * 2];
        FormatTableText(text, sizeof(text), StrDef(1622), static_cast<int>(value));
        if (m_pNoticePanel != nullptr) m_pNoticePanel->ShowNotice(text, 0, 0, 3000);
    }
    // Outside a zone event the message ends here, with the gauge and the notice updated but no
    // announcement or object effect.
    if (m_sZoneEventFlag == 0) return;
    const DWORD now = GameTime();
    // A drop in the value sets the blink's end one second ahead, in milliseconds, unlike the
    // panel's end times in seconds.
    if (value < old) m_dwEventBlinkEnd = now + 1000;
    JHuman* object = zone_event::EventObject(*this, zone_event::kFirstObjectKind);
    // What follows concerns changes to or from zero. From 20 to 15 returns here; from 0 to 0
    // passes but matches neither branch below.
    if (old != 0 && value != 0) return;
    const bool announce = ControlById(kAnnouncePanel) != nullptr;
    // Reaching zero leaves effects 1523 and 1524 on the object, and leaving zero leaves 1522. All
    // three are removed first, so the effects of the former state do not remain beside the new
    // ones. Without the object the announcement still appears.
    if (old != 0 && value == 0) {
        if (announce) AnnounceTexts(*this, 1766, 1767, kGreen, now);
        if (object != nullptr) {
            for (int id : {1522, 1523, 1524}) object->RemoveEffect(id);
            object->AddEffect(1523);
            object->AddEffect(1524);
        }
    } else if (old == 0 && value != 0) {
        if (announce) AnnounceTexts(*this, 1768, 1769, kGreen, now);
        if (object != nullptr) {
            for (int id : {1522, 1523, 1524}) object->RemoveEffect(id);
            object->AddEffect(1522);
        }
    }
}

// A time of 0 skips the gauge, the system rows and the end time, but the announcement and the icon
// frame still follow.
void JFieldSceneB::OnPacketEventBoost(char* pMsg) {
    if (!HoldsFields(pMsg, 16)) return;
    const int32_t seconds = I32(pMsg, 12);
    m_nEventBoost = seconds;
    m_nEventProgress = 0;
    m_nEventItem = 0;
    if (seconds != 0) {
        char text[kStrDefLength * 2];
        FormatEventTime(text, sizeof(text), seconds);
        SetText(*this, kGaugeText, text);
        SetFill(*this, 0.0f);
        AddSystemRow(StrDef(1677), kPaleGreen);
        AddSystemRow(StrDef(1619), kPaleGreen);
        FormatTableText(text, sizeof(text), StrDef(1620), static_cast<int>(seconds));
        AddSystemRow(text, kPaleGreen);
        AddSystemRow(StrDef(1675), kSand);
        AddSystemRow(StrDef(1676), kSand);
        m_dwEventEndA = GameTime() / 1000 + static_cast<DWORD>(seconds);
    }
    if (ControlById(kAnnouncePanel) != nullptr) AnnounceTexts(*this, 1637, 1638, kRed, GameTime());
    SetFrame(*this, kGaugeIcon, 2);
}

void JFieldSceneB::OnPacketEventPanelReset(char*) {
    // The test is for exactly 1, while OnPacketEventScoreValue accepts any flag other than 0.
    if (m_sZoneEventFlag == 1) SetEventPanelMode(1);
    m_nEventProgress = 0;
    m_nEventBoost = 0;
    m_dwEventEndA = 0;
    SetFill(*this, 0.0f);
    FModManager* sound = g_pFModManager;
    // The area's music is started again if music is on and a track is set; a negative track number
    // means there is none to replace.
    if (sound != nullptr && sound->m_bMusicOn && sound->m_nCurrentBGM >= 0) {
        const int area = GetAreaKind();
        sound->PlayBGM(area, 0);
        m_dwBgmStartTime = GameTime();
    }
    SetFill(*this, 1.0f);
    SetFrame(*this, kGaugeIcon, 0);
    AddSystemRow(StrDef(1623), kPaleGreen);
}

// The message carries the first number alone. The second is the one already held in
// m_sEventScore[1], so the text joins a new value with a stored one.
void JFieldSceneB::OnPacketEventScorePair(char* pMsg) {
    if (!HoldsFields(pMsg, 14)) return;
    m_sEventScore[0] = I16(pMsg, 12);
    char text[32];
    std::snprintf(text, sizeof(text), "%d/%d", m_sEventScore[0], m_sEventScore[1]);
    SetText(*this, kScoreText, text);
}

void JFieldSceneB::OnPacketEventBonus(char* pMsg) {
    if (!HoldsFields(pMsg, 16)) return;
    const int32_t seconds = I32(pMsg, 12);
    // The total keeps the longest time seen, so a shorter message does not make the bar's full
    // length shrink. With a total of 60, a message of 30 keeps 60 and sets the end 30 seconds
    // ahead; a message of 90 raises the total to 90. OnPacketEventGauge sets it back to 0.
    if (m_nBarTotal1 == 0 || m_nBarTotal1 < seconds) m_nBarTotal1 = seconds;
    m_dwBarEnd1 = static_cast<int32_t>(GameTime() / 1000 + static_cast<DWORD>(seconds));
    if (m_sLandNumber < kFirstInstanceMap) field_controls::Show(ControlById(kBonusIcon), true);
}

// The message does not carry the panel flag, so the one last stored by OnPacketEventStatus is
// applied again, after the new mode and its end are in place.
int JFieldSceneB::OnPacketEventMode(char* pMsg) {
    if (!HoldsFields(pMsg, 17)) return 1;
    const int32_t seconds = I32(pMsg, 12);
    m_byEventMode = static_cast<uint8_t>(pMsg[16]);
    m_dwEventModeEnd = GameTime() / 1000 + static_cast<DWORD>(seconds);
    SetEventPanelMode(m_bEventModeFlag);
    return 1;
}

void JFieldSceneB::OnPacketZoneEventFlag(char* pMsg) {
    if (!HoldsFields(pMsg, 13)) return;
    // The flag is stored before the same message goes on to OnPacketEventZoneState, so that call
    // already finds the new value.
    m_sZoneEventFlag = static_cast<uint8_t>(pMsg[12]);
    OnPacketEventZoneState(pMsg);
}

void JFieldSceneB::OnPacketEventPhaseBar(char* pMsg) {
    if (!HoldsFields(pMsg, 20)) return;
    const uint8_t phase = static_cast<uint8_t>(pMsg[12]);
    const int32_t seconds = I32(pMsg, 16);
    const DWORD now = GameTime();
    // A phase of 100 equals kPhaseFinished, and from then on OnPacketEventGauge shows no
    // percentage.
    m_cEventPercent = static_cast<int8_t>(phase);
    if (SPanel* bar = Panel(*this, kPhaseBar)) {
        bar->SetFrame(9);
        // The full bar is 139 wide and the division rounds down: phase 50 gives 69, phase 100
        // gives 139.
        bar->SetImageSize(static_cast<int16_t>(phase * 139 / 100), 9);
    }
    // This end is in milliseconds, while the countdown's end below is in seconds; the two must not
    // be compared with the same clock value.
    m_dwBlinkEnd20802 = now + 1000;
    char text[32];
    std::snprintf(text, sizeof(text), "%d%%", phase);
    SetText(*this, kPhaseText, text);
    m_dwEventCountdownEnd = seconds != 0 ? static_cast<int32_t>(now / 1000 + static_cast<DWORD>(seconds)) : 0;
    (void)kPhaseWindow;
}

// Unlike the first bonus, each message replaces the total, even with a shorter time. A time of 0
// clears the bar and hides the icon, which both bonuses share. The message then goes on to
// OnPacketEventObjects in either case.
void JFieldSceneB::OnPacketEventSecondBonus(char* pMsg) {
    if (!HoldsFields(pMsg, 16)) return;
    const int32_t seconds = I32(pMsg, 12);
    if (seconds != 0) {
        m_nBarTotal2 = seconds;
        m_dwBarEnd2 = static_cast<int32_t>(GameTime() / 1000 + static_cast<DWORD>(seconds));
        if (m_sLandNumber < kFirstInstanceMap) field_controls::Show(ControlById(kBonusIcon), true);
    } else {
        m_nBarTotal2 = 0;
        m_dwBarEnd2 = 0;
        field_controls::Show(ControlById(kBonusIcon), false);
    }
    OnPacketEventObjects(pMsg);
}

// Plays one burst at the own character and one in each of the four diagonal directions around it,
// with a single sound at the centre. A smaller strength spreads the outer bursts wider.
int JFieldSceneB::OnPacketEventBurst(char* pMsg) {
    if (!HoldsFields(pMsg, 16) || m_pMyHuman == nullptr) return 1;
    const int32_t strength = I32(pMsg, 12);
    const float x = m_pMyHuman->m_fX;
    const float z = m_pMyHuman->m_fZ;
    auto burstAt = [this](float px, float pz) {
        field_controls::PlayEffectOnGround(*this, kBurstEffect, px, pz);
    };
    burstAt(x, z);
    if (g_pFModManager != nullptr)
        g_pFModManager->PlaySound(kBurstSound, 0, x, GetHeight(x, z, nullptr, 1, -1), z, kWorldVolume);
    // In 64 bits: the server's strength may be any value, and so may the distance it gives.
    int64_t d = (int64_t{10} - strength) / 3 * 5;
    // The lower limit also keeps the remainder below from dividing by zero. Strength 10 gives 0
    // and becomes 10; strength -50 gives 60 / 3 * 5 = 100; a strength above 10 never gives more
    // than 0 and so becomes 10 too.
    if (d < 10) d = 10;
    const int64_t half = d / 2;
    // Each call draws a new distance from d - half up to d - half + d - 1: 5 to 14 for d = 10, 50
    // to 149 for d = 100. The outer bursts therefore keep clear of the centre.
    auto offset = [d, half] { return static_cast<float>(d - half + platform::Rand() % d); };
    // The signs for x and z, one pair for each quadrant, since the drawn offsets are positive.
    constexpr int kQuadrants[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (const auto& q : kQuadrants) {
        // Two statements fix the order of the two draws; as arguments of one call their order
        // would be left to the compiler.
        const float dx = offset();
        const float dz = offset();
        burstAt(x + q[0] * dx, z + q[1] * dz);
    }
    return 1;
}

int JFieldSceneB::OnPacketEventValue2(char* pMsg) {
    if (!HoldsFields(pMsg, 16) || m_pHumanContainer == nullptr) return 1;
    m_pHumanContainer->DamageAllPlayers(I32(pMsg, 12));
    return 1;
}

// Without the announcement panel nothing happens at all, not even the sounds or the random draw.
void JFieldSceneB::OnPacketEventAnnounce(char* pMsg) {
    if (!HoldsFields(pMsg, 20) || ControlById(kAnnouncePanel) == nullptr) return;
    const int32_t kind = I32(pMsg, 12);
    const int32_t sub = I32(pMsg, 16);
    const DWORD now = GameTime();
    switch (kind) {
        case 1: {
            // A second id of 0 means an announcement of one line.
            static constexpr int kTexts[4][2] = {{1732, 1733}, {1734, 1735}, {1736, 0}, {1783, 1784}};
            if (sub >= 1 && sub <= 4) {
                AnnounceTexts(*this, kTexts[sub - 1][0], kTexts[sub - 1][1], kViolet, now);
                // Each of the four announcements has its own sound, 2330 to 2333.
                field_controls::PlayFlatSound(2329 + sub);
            } else {
                // Any other sub-kind keeps the texts already in the panel and shows them again
                // from now in violet.
                field_ui::SetColour(ControlById(kAnnouncePanel), kViolet);
                m_dwBannerStart = now;
            }
            break;
        }
        case 2: {
            static constexpr int kTexts[4][2] = {{1759, 1760}, {1761, 0}, {1762, 1763}, {1764, 1765}};
            // The text is drawn on the client, so the sub-kind from the message plays no part and
            // players may see different lines.
            const int pick = platform::Rand() % 4;
            AnnounceTexts(*this, kTexts[pick][0], kTexts[pick][1], kGreen, now);
            break;
        }
        case 3:
            // The text ids come in pairs: sub-kind 1 gives 1724 and 1725, sub-kind 4 gives 1730
            // and 1731. The start is set 6 seconds ahead.
            if (sub >= 1 && sub <= 4)
                AnnounceTexts(*this, 1722 + 2 * sub, 1723 + 2 * sub, kGreen, now + 6000);
            break;
        case 4:
            // From 0 upwards the sub-kind wraps round four texts: 0 gives 1737, 3 gives 1740 and 5
            // gives 1738 again.
            AnnounceTexts(*this, 1737 + sub % 4, 0, kRed, now);
            field_controls::PlayFlatSound(2334);
            break;
        default:
            break;
    }
}

// The fields are not packed: byte 13 and bytes 19 to 23 are passed over, so the offsets cannot be
// worked out from the field sizes.
void JFieldSceneB::OnPacketEventValues(char* pMsg) {
    if (!HoldsFields(pMsg, 28)) return;
    m_EventValues.byA = static_cast<uint8_t>(pMsg[12]);
    m_EventValues.sB = I16(pMsg, 14);
    m_EventValues.sC = I16(pMsg, 16);
    m_EventValues.byD = static_cast<uint8_t>(pMsg[18]);
    m_EventValues.nE = I32(pMsg, 24);
}

void JFieldSceneB::OnPacketEventTimer(char* pMsg) {
    if (!HoldsFields(pMsg, 16)) return;
    const int32_t seconds = I32(pMsg, 12);
    m_dwTimedWindowEnd = GameTime() / 1000 + static_cast<DWORD>(seconds);
    field_controls::Show(ControlById(kTimerWindow), true);
    char text[kStrDefLength * 2];
    // Minutes begin at 60 here, not at 61 as in FormatEventTime: 59 shows 59 with text 78, while
    // 60 and 90 both show 1 with text 79. The text is the starting value; the end time is kept in
    // seconds.
    if (seconds / 60 >= 1)
        FormatTableText(text, sizeof(text), StrDef(1562), static_cast<int>(seconds / 60), StrDef(79));
    else
        FormatTableText(text, sizeof(text), StrDef(1562), static_cast<int>(seconds), StrDef(78));
    SetText(*this, kTimerText, text);
}

void JFieldSceneB::OnPacketEventAppearance(char* pMsg) {
    if (!HoldsFields(pMsg, 20) || m_pMyHuman == nullptr) return;
    const int16_t index = I16(pMsg, 18);
    // The index from the message and the stored page are both checked before they select an entry,
    // as the index goes straight into the entry's item array.
    if (index < 0 || index >= kMountChangeItems) return;
    if (m_wMountLookPage < 0 || m_wMountLookPage >= kMountChangeEntries) return;
    const ItemRecord* mount = game_tables::FindItem(m_MountChangeItem.wItemId);
    // The level of the mount item picks the group of entries; without a record for that item,
    // group 1 is used.
    const int group = mount != nullptr ? mount->nLevel : 1;
    const MountChangeEntry* entry = game_tables::FindMountChange(group, m_wMountLookPage);
    if (entry == nullptr) return;
    const int id = entry->Item[index].sItemId;
    // An entry may hold no usable item; an id outside 1 to 25999 leaves the present mount
    // unchanged.
    if (id < 1 || id > 25999) return;
    m_pMyHuman->SetMount(-1, id);
    m_dwAppearanceChangeTime = GameTime();
}

void JFieldSceneB::OnPacketEventRewardSlot(char* pMsg) {
    if (!HoldsFields(pMsg, 28)) return;
    // A first value other than 0 leaves the slot and its panel as they are.
    if (I32(pMsg, 12) != 0) return;
    const int16_t item = I16(pMsg, 16);
    int32_t seconds = I32(pMsg, 20);
    // A negative time would turn into a huge unsigned one, so it counts as already over.
    if (seconds < 0) seconds = 0;
    m_sRewardItem = item;
    // This end is in milliseconds: 90 seconds give the present time plus 90000.
    m_dwRewardEnd = GameTime() + 1000u * static_cast<DWORD>(seconds);
    m_nRewardValue = I32(pMsg, 24);
    SControl* panel = ControlById(kRewardPanel);
    // An item outside the range hides the panel, but the item, end and value stored above have
    // already replaced the old ones.
    if (item < 1 || item > 25999) {
        field_controls::Show(panel, false);
        return;
    }
    field_controls::Show(panel, true);
    if (auto* list = dynamic_cast<SListBox*>(ControlById(kRewardList))) {
        // The list is emptied first so that it holds the new reward alone and repeated messages do
        // not add rows.
        list->Clear();
        list->AddItem(new SListBoxHotKeyItem(0, kHotKeyItem, static_cast<uint32_t>(item), 0));
    }
}
