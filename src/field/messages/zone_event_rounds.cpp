// The zone event played in rounds around its two event objects: the round start and timer with
// their titles, texts and event music, the objects' move, the event's end, the zone state that
// keeps code 4071 in the zone code list, and the status panel's modes.
#include <cstdio>
#include <cstring>

#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene_b.h"
#include "field/messages/message_reading.h"
#include "field/messages/message_support.h"
#include "field/messages/zone_event_objects.h"
#include "field/ui/interface_binding.h"
#include "render/colours.h"
#include "ui/spanel.h"
#include "ui/sprogress_bar.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

namespace {

using field_messages::HoldsFields;

// Ids of the event's controls, looked up with ControlById each time they are used. The two title
// lines sit in kTitles, and kTitlePanel is the one that gets the banner's colour.
constexpr int kStateIcon = 20768;
constexpr int kGaugeIcon = 20769;
constexpr int kGaugeFill = 20770;
constexpr int kTimeText = 20771;
constexpr int kRoundText = 20772;
constexpr int kCountText = 20773;
constexpr int kTitlePanel = 20774;
constexpr int kTitles[2] = {20775, 20776};

// Values of m_nEventMusicKind. The handlers store the new kind first and call RestartEventMusic
// after it; both round handlers compare with the stored kind, so a repeated message does not start
// the track again.
constexpr int kMusicNone = 0;
constexpr int kMusicRunning = 5;
constexpr int kMusicRounds = 6;
constexpr int kMusicLastRound = 7;
using zone_event::EventObject;
using zone_event::kFirstObjectKind;
using zone_event::kObjectMoveKind;
using zone_event::kSecondObjectKind;
constexpr int kObjectMotion = 39;
constexpr int kZoneCode = 4071;
// SetEventPanelMode shows the state icon only on lands numbered below this.
constexpr int kFirstInstanceLand = 100;

constexpr uint32_t kRed = 0xFFFF4742;
constexpr uint32_t kGreen = 0xFF73FF42;
constexpr uint32_t kPaleGreen = 0xFFAAFFAA;
constexpr uint32_t kSand = 0xFFDED9BE;

// The proximity point of the running mode without a value and the squared distance it reaches.
constexpr float kProximityX = 842.0f;
constexpr float kProximityZ = 1675.0f;
// Being squared, 9100 is a radius of about 95 units around the point.
constexpr int kProximityRange = 9100;

// The cast yields null for a missing control as well as for one that is not a panel, so callers
// need not check the id first.
void SetFrame(JFieldSceneB& s, int nId, int nFrame) {
    if (auto* panel = dynamic_cast<SPanel*>(s.ControlById(nId))) panel->SetFrame(nFrame);
}
void SetText(JFieldSceneB& s, int nId, const char* szText) {
    field_ui::SetText(s.ControlById(nId), szText);
}
void SetTitles(JFieldSceneB& s, int nFirst, int nSecond) {
    SetText(s, kTitles[0], StrDef(nFirst));
    SetText(s, kTitles[1], StrDef(nSecond));
}
// The round's text (text 1636 with the round) and the count text "count/total".
void ShowRound(JFieldSceneB& s, int nRound, int nCount, int nTotal) {
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof(text), StrDef(1636), nRound);
    SetText(s, kRoundText, text);
    std::snprintf(text, sizeof(text), "%d/%d", nCount, nTotal);
    SetText(s, kCountText, text);
}
}  // namespace

// The kind is used as the character's key. The index found goes to GetHuman unchecked, so GetHuman
// has to answer for a key nobody holds.
JHuman* zone_event::EventObject(JFieldSceneB& s, int nKind) {
    JHumanContainer* humans = s.m_pHumanContainer;
    return humans != nullptr ? humans->GetHuman(humans->FindIndexByKey(nKind)) : nullptr;
}

// Does nothing without a sound manager, while the music is held or when music is switched off. The
// caller's new kind stays stored even then.
void JFieldSceneB::RestartEventMusic() {
    FModManager* sound = g_pFModManager;
    if (sound == nullptr || m_bBgmHold != 0 || sound->m_bMusicOn == 0) return;
    sound->StopBGM();
    sound->PlayBGM(GetAreaKind(), 0);
    m_dwBgmStartTime = GameTime();
    // Track length in milliseconds plus one second: a track of 90000 ms gives an interval of
    // 91000.
    m_dwBgmInterval = static_cast<DWORD>(sound->GetBGMLengthMs()) + 1000;
}

// Reads seconds at byte 12, the value at 16, the round at 17 and the 16-bit total at 18, hence the
// 20 bytes required. The result is 1 even for a message that is too short.
int JFieldSceneB::OnPacketEventRoundStart(char* pMsg) {
    if (!HoldsFields(pMsg, 20)) return 1;
    int32_t seconds = 0;
    int16_t total = 0;
    std::memcpy(&seconds, pMsg + 12, sizeof(seconds));
    const uint8_t value = static_cast<uint8_t>(pMsg[16]);
    const uint8_t round = static_cast<uint8_t>(pMsg[17]);
    std::memcpy(&total, pMsg + 18, sizeof(total));
    const DWORD now = GameTime();
    m_cEventStage = static_cast<int8_t>(round);
    m_ZoneEvent.sTotal = total;
    m_ZoneEvent.sCount = 0;
    if (m_nEventMusicKind != kMusicRunning) {
        m_nEventMusicKind = kMusicRunning;
        RestartEventMusic();
    }
    // Each round has its own pair of title texts: round 1 takes 1639 and 1640, round 2 takes 1641
    // and 1642.
    SetTitles(*this, 1637 + 2 * round, 1638 + 2 * round);
    field_ui::SetColour(ControlById(kTitlePanel), kRed);
    m_dwBannerStart = now;
    ShowRound(*this, round, m_ZoneEvent.sCount, total);
    m_ZoneEvent.nValue = value;
    // A round without time left stops the countdown of the round before.
    m_dwEventCountdownEnd = seconds;
    if (seconds > 0) {
        char text[kStrDefLength * 2];
        // Up to 60 the text shows seconds. Above that it shows whole minutes plus one: 61 and 119
        // both give 2, 120 gives 3.
        if (seconds < 61)
            FormatTableText(text, sizeof(text), StrDef(1224), static_cast<int>(seconds));
        else
            FormatTableText(text, sizeof(text), StrDef(1223), static_cast<int>(seconds / 60 + 1));
        SetText(*this, kTimeText, text);
        // The end is kept in whole seconds of the game clock, not milliseconds: at 50400 ms with
        // 90 seconds left it is 50 + 90 = 140.
        m_dwEventCountdownEnd = static_cast<int32_t>(now / 1000 + static_cast<DWORD>(seconds));
    }
    // Only the first round announces the event in the system rows and resets the progress.
    if (round == 1) {
        AddSystemRow(StrDef(1677), kPaleGreen);
        AddSystemRow(StrDef(1621), kPaleGreen);
        m_nEventProgress = 0;
        SetFrame(*this, kStateIcon, 3);
    }
    return 1;
}

// Same layout as the round start, with one more byte at 20 that asks for the system rows. Unlike
// the round start it also clears both counters and sets the countdown's end even for 0 seconds.
void JFieldSceneB::OnPacketEventRoundTimer(char* pMsg) {
    if (!HoldsFields(pMsg, 21)) return;
    int32_t seconds = 0;
    int16_t total = 0;
    std::memcpy(&seconds, pMsg + 12, sizeof(seconds));
    const uint8_t value = static_cast<uint8_t>(pMsg[16]);
    const uint8_t round = static_cast<uint8_t>(pMsg[17]);
    std::memcpy(&total, pMsg + 18, sizeof(total));
    const bool announce = pMsg[20] != 0;
    m_dwEventCountdownEnd = static_cast<int32_t>(GameTime() / 1000 + static_cast<DWORD>(seconds));
    m_ZoneEvent.nValue = value;
    m_cEventStage = static_cast<int8_t>(round);
    m_ZoneEvent.sTotal = total;
    m_ZoneEvent.sCount = 0;
    m_ZoneEvent.nCounters[0] = m_ZoneEvent.nCounters[1] = 0;
    // Rounds 1 to 3 share one kind and round 4 has its own. Any other round keeps the current
    // kind, so the comparison below leaves the music alone.
    const int music = round >= 1 && round <= 3 ? kMusicRounds
                      : round == 4             ? kMusicLastRound
                                               : m_nEventMusicKind;
    if (music != m_nEventMusicKind) {
        m_nEventMusicKind = music;
        RestartEventMusic();
    }
    SetFrame(*this, kStateIcon, 1);
    SetFrame(*this, kGaugeIcon, 6);
    SetFrame(*this, kGaugeFill, 1);
    // The value is a percentage here: 75 fills the bar to 0.75.
    if (auto* fill = dynamic_cast<SProgressBar2*>(ControlById(kGaugeFill)))
        fill->m_fFraction = static_cast<float>(value) / 100.0f;
    ShowRound(*this, round, m_ZoneEvent.sCount, total);
    for (int id : {kRoundText, kCountText, kTimeText}) field_controls::SetTextColour(ControlById(id), kWhite);
    // Takes away the title panel that the round start coloured for its banner.
    field_controls::Show(ControlById(kTitlePanel), false);
    if (announce) {
        AddSystemRow(StrDef(1753), kPaleGreen);
        AddSystemRow(StrDef(1675), kSand);
        AddSystemRow(StrDef(1676), kSand);
    }
}

void JFieldSceneB::OnPacketEventObjects(char*) {
    // Stamped before the lookup, so the time is set even when one of the objects is missing.
    m_ZoneEvent.dwMoveTime = GameTime();
    JHuman* first = EventObject(*this, kFirstObjectKind);
    JHuman* second = EventObject(*this, kSecondObjectKind);
    if (first == nullptr || second == nullptr) return;
    // The walk runs along X only, since the first object keeps its own Z. The motion below is set
    // even when both already share the same X and no walk starts.
    if (first->m_fX != second->m_fX) first->MoveTo(second->m_fX, first->m_fZ, kObjectMoveKind, 0, 0);
    first->SetMotion(kObjectMotion);
}

// A result other than 0 gives titles 1741 and 1742 and refreshes the panel; 0 gives 1743 and 1744.
// The countdown, stage, count and objects are cleared first, so RefreshEventPanel already sees the
// ended state.
void JFieldSceneB::OnPacketEventEnd(char* pMsg) {
    if (!HoldsFields(pMsg, 16)) return;
    int32_t result = 0;
    std::memcpy(&result, pMsg + 12, sizeof(result));
    m_dwEventCountdownEnd = 0;
    m_cEventStage = 0;
    m_ZoneEvent.sCount = 0;
    m_ZoneEvent.sObjects[0] = m_ZoneEvent.sObjects[1] = -1;
    m_ZoneEvent.dwMoveTime = 0;
    field_controls::Show(ControlById(kTitlePanel), false);
    const bool titles = ControlById(kTitlePanel) != nullptr;
    if (result != 0) {
        SetFrame(*this, kStateIcon, 0);
        RefreshEventPanel();
        if (titles) SetTitles(*this, 1741, 1742);
    } else {
        SetFrame(*this, kStateIcon, 1);
        if (titles) SetTitles(*this, 1743, 1744);
    }
    field_ui::SetColour(ControlById(kTitlePanel), kGreen);
    m_dwBannerStart = GameTime();
    // No comparison with the old kind here: the end always asks for a restart.
    m_nEventMusicKind = kMusicNone;
    RestartEventMusic();
}

void JFieldSceneB::OnPacketEventZoneState(char*) {
    // While the event runs the zone drops code 4071; otherwise it keeps it in its first free
    // entry (or the one already holding it).
    if (m_sZoneEventFlag != 0) {
        for (int32_t& code : m_ZoneCodes) {
            if (code == kZoneCode) {
                // Zero marks an entry as free, so the branch below can use it again.
                code = 0;
                break;
            }
        }
        return;
    }
    // A list with neither a free entry nor the code stays unchanged.
    for (int32_t& code : m_ZoneCodes) {
        if (code == 0 || code == kZoneCode) {
            code = kZoneCode;
            break;
        }
    }
}

// Mode 0 shows frame 0. Any other mode depends on the value the round messages stored: frame 2
// when it is not 0, otherwise frame 1 with the proximity reckoned anew.
void JFieldSceneB::SetEventPanelMode(int nMode) {
    const DWORD now = GameTime();
    if (m_sLandNumber < kFirstInstanceLand) field_controls::Show(ControlById(kStateIcon), true);
    if (nMode == 0) {
        SetFrame(*this, kStateIcon, 0);
        SetTitles(*this, 1659, 1660);
        // Backdated so that the banner counts as 1250 ms old already. The unsigned difference to
        // now stays 1250 even if the subtraction wraps.
        m_dwBannerStart = now - 1250;
    } else if (m_ZoneEvent.nValue != 0) {
        SetFrame(*this, kStateIcon, 2);
        SetTitles(*this, 1663, 1664);
        m_dwBannerStart = now - 1250;
    } else {
        // Without an own character the distance stays 0, which counts as standing on the point.
        int distance = 0;
        if (m_pMyHuman != nullptr) {
            const float dx = m_pMyHuman->m_fX - kProximityX;
            const float dz = m_pMyHuman->m_fZ - kProximityZ;
            const float squared = dx * dx + dz * dz;
            // Compared as a float before the cast, so a far position never has to fit an int.
            distance =
                squared < static_cast<float>(kProximityRange) ? static_cast<int>(squared) : kProximityRange;
        }
        if (distance < kProximityRange) {
            const int left = kProximityRange - distance;
            // Grows towards the point in steps. At 70 units the square is 4900, which leaves 4200:
            // (2 + 1) * 10 + 1 = 31. On the point 9100 is left, giving 52. Out of range the former
            // proximity and its time remain.
            m_nEventProximity = (left / 2000 + 1) * 10 + left / 4000;
            m_dwEventProximityTime = now;
        }
        SetFrame(*this, kStateIcon, 1);
        SetTitles(*this, 1661, 1662);
        m_dwBannerStart = now;
    }
    field_ui::SetColour(ControlById(kTitlePanel), kRed);
}
