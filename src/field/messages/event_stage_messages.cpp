// The staged zone event and its small windows: the stage with its window, counter and
// announcement, the entry period of the stage-opened window, the timed ground markers and their
// sweep, the step track with its moving marker, and the round window. The handlers only set the
// scene's fields and the windows' texts; the per-frame interface step counts the timers down.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "data/character_record.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/ui_tables.h"
#include "field/core/field_scene.h"
#include "field/messages/message_reading.h"
#include "field/messages/message_support.h"
#include "field/messages/service_window_messages.h"
#include "field/ui/interface_binding.h"
#include "scene/cmsgbox.h"
#include "ui/smessage_panel.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

namespace {

using field_messages::HoldsFields;

// Turns server messages into scene fields, window texts and effects for the staged event, the step
// track and the round window. Handlers that read data test the length first and copy their fields
// from byte 12 onwards. The stage in m_cEventMode1094 ties the event part together:
// OnPacketEventStage sets the total that OnPacketEventCounter later counts against, and an entry
// period opened after an ended event empties the ground markers. Marker messages fill those slots
// again, and the sweep reads them to choose where its effect plays. Event and round ends are kept
// in clock seconds, banner and marker times in milliseconds.
constexpr int kRequestBoxStageEntry = 24945;
constexpr int kEntryCodeLength = 4;
constexpr int kStageEnded = -2;
constexpr int kStageEntryOpen = -1;
constexpr int kLastStage = 6;
constexpr int kSettingStages = 5;

// "UI\ETSMsg.bin": nine 200-byte records (colour, delay in seconds, stage, two texts).
constexpr int kStageRecords = 9;
constexpr int kStageRecordSize = 200;
// "UI\ETSSetting.bin": one 256-byte record per stage 0..4 (title, two texts).
constexpr int kSettingSize = 256;
// "UI\ETSSCMsg.bin": six 64-byte rows (lowest and highest level, entry length, name).
constexpr int kLevelRows = 6;
constexpr int kLevelRowSize = 64;
// "UI\ETSStage2Obj.bin": 350 two-byte entries (half side, duration in seconds).
constexpr int kMarkerTypes = 350;

constexpr int kSweepSound = 2303;
constexpr int kSweepEffect = 575;
constexpr float kSweepVolume = 0.7f;
// Used on both axes, these give a 4 by 4 grid with 12 units between neighbours, centred on the
// character. None of them is 0, so the sweep plays the centre point separately.
constexpr int kSweepOffsets[4] = {-18, -6, 6, 18};

constexpr int kFriendWindow = 14081;
constexpr uint32_t kFriendlyMark = 0x8800AA00;

constexpr int kStepTrackMotion = 29;
constexpr int kStepTrackEffect = 1;
constexpr int kStepIconSlots = 16;
constexpr int kStepIconFull = 2540;
constexpr int kStepIconEmpty = 2541;
constexpr int kLastStep = 26;
constexpr int kStepMarkerX = 64;
constexpr int kStepWidth = 20;

// Every entry is zero. StanceEffects returns this array rather than null, so a caller can read
// kStanceEffectCount entries without a test.
const int16_t kNoStanceEffects[JFieldSceneAB::kStanceEffectCount] = {};

// A fixed-width text of a table, always ended.
template <size_t N>
void TableText(char (&szOut)[N], const uint8_t* pField, size_t nWidth) {
    // The precision stops the read after nWidth bytes when the field has no terminator, and
    // snprintf ends the result within N. A full 64-byte field therefore needs a 65-byte buffer to
    // arrive uncut.
    std::snprintf(szOut, N, "%.*s", static_cast<int>(nWidth), reinterpret_cast<const char*>(pField));
}

// Null for a stage without a record, which covers -2 and -1 as well as 5 and 6, so the result must
// be tested before use. Stage 4 starts at byte 1024 and is the last record.
const uint8_t* SettingRecord(int nStage) {
    return nStage >= 0 && nStage < kSettingStages ? g_ETSSetting + nStage * kSettingSize : nullptr;
}

// The red number is the total minus the current value, so it rises while the current value falls:
// total 50 and current 47 show 003 / 050.
void ShowCounter(SControl* pText, int nTotal, int nCurrent) {
    char text[64];
    std::snprintf(text, sizeof(text), "<R>%03d</R><W> / %03d</W>", nTotal - nCurrent, nTotal);
    field_ui::SetText(pText, text);
}

// Copied with memcpy because a field inside a byte table need not be aligned for a 16-bit read.
int16_t ReadI16(const uint8_t* p) {
    int16_t v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

void CoverStageStart(JFieldSceneAB& scene) {
    // The friend window would cover the event.
    if (SControl* friends = scene.ControlById(kFriendWindow);
        friends != nullptr && friends->m_bVisible != 0) {
        friends->Show(0);
        if (scene.m_pControlContainer != nullptr && scene.m_pControlContainer->m_pActiveWindow == friends)
            scene.m_pControlContainer->m_pActiveWindow = nullptr;
    }
    // The own character's marks start from the friendly ones.
    if (scene.m_pMyHuman == nullptr) return;
    if (scene.m_pHumanContainer != nullptr) scene.m_pHumanContainer->UpdateNameColours();
    if (scene.m_pSelectedTarget != nullptr) scene.SelectTarget(scene.m_pSelectedTarget);
    scene.m_pMyHuman->m_HpBar.dwColor = kFriendlyMark;
}

}  // namespace

const int16_t* JFieldSceneAB::StanceEffects(int) const {
    // No stance of this client lists effects of its own; the party effect start removes none.
    return kNoStanceEffects;
}

void JFieldSceneAB::OnPacketEventStage(char* pMsg) {
    if (!HoldsFields(pMsg, 24)) return;
    int32_t stage = 0, counter = 0, seconds = 0;
    std::memcpy(&stage, pMsg + 12, sizeof(stage));
    std::memcpy(&counter, pMsg + 16, sizeof(counter));
    std::memcpy(&seconds, pMsg + 20, sizeof(seconds));
    if (stage < kStageEnded || stage > kLastStage) return;
    const DWORD now = GameTime();
    SControl** c = m_pIndexWnd24949Controls;
    m_cEventMode1094 = static_cast<int8_t>(stage);
    m_dwEventStageEnd = now / 1000 + static_cast<DWORD>(seconds);

    // Stages 5 and 6 have no settings record: their texts stay empty.
    const uint8_t* setting = SettingRecord(stage);
    char title[65] = "", line[97] = "";
    if (setting != nullptr) TableText(title, setting, 64);
    for (int k = 0; k < 2; ++k) {
        line[0] = '\0';
        if (setting != nullptr) TableText(line, setting + 64 + 96 * k, 96);
        field_ui::SetText(c[4 + k], line);
    }
    if (m_pIndexWnd24949 != nullptr) m_pIndexWnd24949->Show(1);

    char text[96];
    auto closeEntryBox = [this] {
        if (m_pMsgBox == nullptr) return;
        const int box = m_pMsgBox->FindSlotByType(kRequestBoxStageEntry);
        if (box >= 0) m_pMsgBox->Close(-1, box);
    };
    switch (stage) {
        case 0:
            CoverStageStart(*this);
            closeEntryBox();
            field_ui::SetText(c[0], "");
            std::snprintf(text, sizeof(text), "<R>%s</R>", title);
            field_ui::SetText(c[2], text);
            break;
        case 1:
        case 3:
            field_ui::SetText(c[0], title);
            m_sEventCountTotal = m_sEventCount = static_cast<int16_t>(counter);
            ShowCounter(c[2], m_sEventCountTotal, m_sEventCount);
            break;
        case 2:
            field_ui::SetText(c[0], title);
            field_ui::SetText(c[2], "");
            break;
        case 4: {
            field_ui::SetText(c[0], "");
            std::snprintf(text, sizeof(text), "<R>%s</R>", title);
            field_ui::SetText(c[2], text);
            const int notice = counter != 0 ? 2000 : 2001;
            ShowNoticeText(notice);
            AddSystemRow(StrDef(notice));
            break;
        }
        case kStageEnded:
            SelectTarget(nullptr);
            if (m_pIndexWnd24949 != nullptr) m_pIndexWnd24949->Show(0);
            closeEntryBox();
            if (m_pWnd24945 != nullptr) m_pWnd24945->Show(0);
            RefreshNationViews(*this);
            m_cEventStep = 0;
            m_dwEventStageEnd = 0;
            return;
        default:
            break;
    }

    for (int index = 0; index < kStageRecords; ++index) {
        const uint8_t* record = g_ETSMsg + index * kStageRecordSize;
        if (static_cast<int8_t>(record[6]) != stage) continue;
        m_cEventStep = static_cast<int8_t>(index + 1);
        const int16_t delay = ReadI16(record + 4);
        m_dwBannerStart = now + 1000u * static_cast<DWORD>(delay);
        m_wEventStageSeconds = static_cast<int16_t>(seconds);
        for (int k = 0; k < 2; ++k) {
            TableText(line, record + 8 + 96 * k, 96);
            field_ui::SetText(m_pEventNoticeLines[k], line);
        }
        uint32_t colour = 0;
        std::memcpy(&colour, record, sizeof(colour));
        field_ui::SetColour(m_pEventNoticePanel, colour);
        break;
    }
}

void JFieldSceneAB::OnPacketEventStageOpened(char* pMsg) {
    if (!HoldsFields(pMsg, 16)) return;
    int32_t seconds = 0;
    std::memcpy(&seconds, pMsg + 12, sizeof(seconds));
    // Cleared before the checks below, so a missing object manager or a level outside the rows
    // leaves no end time from an earlier message.
    m_dwEventStageEnd = 0;
    if (g_pObjectManager == nullptr) return;
    // The record's level is raised by one for the lookup, so a stored 49 is searched as 50. Both
    // bounds of a row are included and the first fitting row is taken.
    const int level = g_pObjectManager->m_CharacterRecord.sLevel + 1;
    int row = -1;
    for (int r = 0; r < kLevelRows; ++r) {
        const uint8_t* entry = g_ETSSCMsg + r * kLevelRowSize;
        if (level >= entry[0] && level <= entry[1]) {
            row = r;
            break;
        }
    }
    if (row < 0) return;
    m_wEventGaugeTable = static_cast<int16_t>(row);
    // The period ends 30 seconds before the time given: at clock 100000 ms with 300 seconds, the
    // end is 100 + 300 - 30 = 370. It must be set before the code request below, which receives
    // it.
    m_dwEventStageEnd = GameTime() / 1000 + static_cast<DWORD>(seconds) - 30;
    char name[61], text[80];
    TableText(name, g_ETSSCMsg + row * kLevelRowSize + 4, 60);
    std::snprintf(text, sizeof(text), "<G>%s</G>", name);
    field_ui::SetText(m_pWnd24945Controls[0], text);
    if (m_pWnd24945 != nullptr) m_pWnd24945->Show(1);
    // The old mode has to be tested before it is overwritten below. Only a change from the ended
    // event asks for the code and empties the markers; a repeat while the period is open just
    // renews the window and its end.
    if (m_cEventMode1094 == kStageEnded) {
        if (m_pMsgBox != nullptr)
            m_pMsgBox->ShowCodeRequest(kRequestBoxStageEntry, kEntryCodeLength, row,
                                       static_cast<int>(m_dwEventStageEnd), kLayoutTwoButtons);
        std::memset(m_EventMarkers, 0, sizeof(m_EventMarkers));
    }
    m_cEventMode1094 = kStageEntryOpen;
}

// The message carries the current value alone. The total is the one left by the last stage 1 or 3
// message.
void JFieldSceneAB::OnPacketEventCounter(char* pMsg) {
    if (!HoldsFields(pMsg, 14)) return;
    uint16_t current = 0;
    std::memcpy(&current, pMsg + 12, sizeof(current));
    m_sEventCount = static_cast<int16_t>(current);
    ShowCounter(m_pIndexWnd24949Controls[2], m_sEventCountTotal, m_sEventCount);
}

// Takes the first free slot and returns. When no slot is free, the loop runs out and the marker is
// dropped.
void JFieldSceneAB::OnPacketEventMarker(char* pMsg) {
    if (!HoldsFields(pMsg, 22)) return;
    int32_t type = 0;
    int16_t x = 0, z = 0;
    std::memcpy(&type, pMsg + 12, sizeof(type));
    std::memcpy(&x, pMsg + 16, sizeof(x));
    std::memcpy(&z, pMsg + 20, sizeof(z));
    // Types count from 1 and table entries from 0, so type 350 reads bytes 698 and 699, the last
    // entry.
    if (type < 1 || type > kMarkerTypes) return;
    const int t = type - 1;
    for (EventGroundMarker& marker : m_EventMarkers) {
        if (marker.nEndTime != 0) continue;
        // With a half side of 6 and a duration of 20, the square is 12 wide and the marker ends 15
        // seconds from now.
        const int8_t kind = static_cast<int8_t>(g_ETSStage2Obj[2 * t]);
        const uint8_t duration = g_ETSStage2Obj[2 * t + 1];
        marker.sKind = kind;
        marker.sX = x;
        marker.sZ = z;
        // Five seconds short of the table's duration: a short marker is already expired, yet it
        // keeps its slot (and its square) until the frame update frees it. 0 would mean free.
        const DWORD end = GameTime() + 1000u * duration - 5000u;
        marker.nEndTime = static_cast<int32_t>(end != 0 ? end : 1);
        return;
    }
}

// Plays the effect at the character and at up to 16 grid points around it, leaving out points
// inside a marker's square. The message itself is not read.
void JFieldSceneAB::OnPacketEventSweep(char*) {
    if (m_pMyHuman == nullptr) return;
    const float x = m_pMyHuman->m_fX;
    const float z = m_pMyHuman->m_fZ;
    const float height = GetHeight(x, z, nullptr, 1, -1);
    if (g_pFModManager != nullptr) g_pFModManager->PlaySound(kSweepSound, 0, x, height, z, kSweepVolume);
    auto covered = [this](int px, int pz) {
        for (const EventGroundMarker& marker : m_EventMarkers) {
            if (marker.nEndTime == 0) continue;
            const int left = marker.sX - marker.sKind;
            const int top = marker.sZ - marker.sKind;
            const int side = 2 * marker.sKind;
            // The near edges belong to the square and the far edges do not: a marker at 100 with
            // half side 6 covers 94 to 105. An expired marker still counts until its end time is
            // set to 0.
            if (px >= left && px < left + side && pz >= top && pz < top + side) return true;
        }
        return false;
    };
    auto playAt = [this](float px, float pz) {
        field_controls::PlayEffectOnGround(*this, kSweepEffect, px, pz);
    };
    if (!covered(static_cast<int>(x), static_cast<int>(z))) playAt(x, z);
    for (int dx : kSweepOffsets) {
        for (int dz : kSweepOffsets) {
            const float px = x + static_cast<float>(dx);
            const float pz = z + static_cast<float>(dz);
            if (!covered(static_cast<int>(px), static_cast<int>(pz))) playAt(px, pz);
        }
    }
}

void JFieldSceneAB::OnPacketEventValue(char* pMsg) {
    if (!HoldsFields(pMsg, 16) || m_pHumanContainer == nullptr) return;
    int32_t value = 0;
    std::memcpy(&value, pMsg + 12, sizeof(value));
    m_pHumanContainer->DamagePlayersInAreas(value);
}

void JFieldSceneAB::OnPacketStepTrackStart(char* pMsg) {
    if (!HoldsFields(pMsg, 20)) return;
    int16_t count = 0;
    int32_t id = 0;
    std::memcpy(&count, pMsg + 12, sizeof(count));
    std::memcpy(&id, pMsg + 16, sizeof(id));
    JHuman* human = field_controls::InView(*this, id);
    if (human == nullptr) return;
    m_dwStageResultTime = GameTime();
    human->SetMotion(kStepTrackMotion);
    m_wStageGain = count;
    // Emptied first, or a smaller count than last time would leave old icons behind the new ones.
    std::memset(m_StepTrackIcons, 0, sizeof(m_StepTrackIcons));
    // The table has sixteen slots: a larger count fills them all.
    const int image = count < 0 ? kStepIconEmpty : kStepIconFull;
    // A count of 7 gives seven full icons, 20 is cut to sixteen, 0 shows none, and a negative
    // count shows five empty ones.
    const int slots = count < 0 ? 5 : std::min<int>(count, kStepIconSlots);
    for (int k = 0; k < slots; ++k)
        m_StepTrackIcons[k] = StepTrackIcon{80, static_cast<int16_t>(image), static_cast<uint8_t>(k), 24};
    // The effect draws from the icon table, so it is added after the table has been filled.
    human->AddEffect(kStepTrackEffect);
}

void JFieldSceneAB::OnPacketStepTrackStep(char* pMsg) {
    if (!HoldsFields(pMsg, 14)) return;
    int16_t step = 0;
    std::memcpy(&step, pMsg + 12, sizeof(step));
    SControl* marker = m_pWnd22048Controls[1];
    if (marker == nullptr) return;
    // A step outside the track moves nothing.
    if (step < 0 || step > kLastStep) return;
    m_wStage = step;
    // The marker moves along x only: step 26 lands at 64 + 20 * 26 = 584, and its y is kept.
    marker->SetPosition(static_cast<int16_t>(kStepMarkerX + kStepWidth * step), marker->m_sY);
    m_wStageHintKind = StageHintKind(step);
    char text[kStrDefLength * 2];
    // The two ends of the track have fixed texts; the steps between share a format that takes the
    // number.
    if (step == 0) {
        std::snprintf(text, sizeof(text), "%s", StrDef(1879));
    } else if (step == kLastStep) {
        std::snprintf(text, sizeof(text), "%s", StrDef(1881));
    } else {
        FormatTableText(text, sizeof(text), StrDef(1880), static_cast<int>(step));
    }
    field_ui::SetText(m_pWnd22048Controls[0], text);
    m_dwStageHintTime = GameTime();
}

void JFieldSceneAB::OnPacketStepTrackReset(char*) {
    if (m_pWnd22048 == nullptr) return;
    m_pWnd22048->Show(1);
    m_wStage = 0;
    m_wStageHintKind = 0;
    if (SControl* marker = m_pWnd22048Controls[1]) marker->SetPosition(kStepMarkerX, marker->m_sY);
    field_ui::SetText(m_pWnd22048Controls[0], StrDef(1879));
    m_dwStageHintTime = GameTime();
}

int JFieldSceneAB::StageHintKind(int) const {
    // No step of the track names a hint of its own.
    return -1;
}

// ---- the round window ----

void JFieldScene::OnPacketRoundWindowReset(char*) {
    if (m_pIndexWnd26369 != nullptr) m_pIndexWnd26369->Show(1);
    // Index 1 holds the round, where -1 means none has come yet, although the text below already
    // shows 1.
    m_nIndexValues[0] = 0;
    m_nIndexValues[1] = -1;
    m_nIndexValues[2] = 0;
    m_dwIndexEnd = 0;
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof(text), StrDef(2058), 0);
    field_ui::SetText(m_pIndexWnd26369Controls[0], text);
    FormatTableText(text, sizeof(text), StrDef(2059), 1);
    field_ui::SetText(m_pIndexWnd26369Controls[2], text);
}

void JFieldScene::OnPacketValue(char* pMsg) {
    if (!HoldsFields(pMsg, 16)) return;
    int32_t value = 0;
    std::memcpy(&value, pMsg + 12, sizeof(value));
    m_nIndexValues[2] = value;
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof(text), StrDef(2058), value);
    field_ui::SetText(m_pIndexWnd26369Controls[0], text);
}

void JFieldScene::OnPacketIndex(char* pMsg) {
    if (!HoldsFields(pMsg, 20)) return;
    int32_t round = 0, seconds = 0;
    std::memcpy(&round, pMsg + 12, sizeof(round));
    std::memcpy(&seconds, pMsg + 16, sizeof(seconds));
    m_nIndexValues[1] = round;
    // Rounds count from 0 and are shown from 1, so 2 reads as 3. The upper limit keeps round + 1
    // from overflowing. A negative round is stored but leaves the old text standing.
    if (round >= 0 && round < INT32_MAX) {
        char text[kStrDefLength * 2];
        FormatTableText(text, sizeof(text), StrDef(2059), round + 1);
        field_ui::SetText(m_pIndexWnd26369Controls[2], text);
    }
    // Zero or negative seconds leave an end time that is already set as it is.
    if (seconds > 0) m_dwIndexEnd = GameTime() / 1000 + static_cast<DWORD>(seconds);
}

// Hides the window and forgets the round and its end. The value at index 2 and the texts remain
// until the reset message.
void JFieldScene::OnPacketRoundCleared(char*) {
    m_nIndexValues[1] = -1;
    m_dwIndexEnd = 0;
    if (m_pIndexWnd26369 != nullptr) m_pIndexWnd26369->Show(0);
}
