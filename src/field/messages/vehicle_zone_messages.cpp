// The zone's moving vehicles (placed, moved, their riders), the zone's five timed records, the
// premium panel's time limits, the second buff set with its own colours, the phases of the
// status-panel event, the speed limit, the version notice that ends the program, the premium
// values and the quest reward the server chose.
#include "field/messages/vehicle_zone_messages.h"

#include <algorithm>
#include <cstring>

#include "base/game_clock.h"
#include "base/options.h"
#include "base/world_entry.h"
#include "data/item_record.h"
#include "data/mount_tables.h"
#include "data/object_manager_state.h"
#include "data/skill_record.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene.h"
#include "field/messages/message_reading.h"
#include "field/messages/message_support.h"
#include "platform/system/system.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/jvehicle.h"

int32_t g_nPremiumValues[3] = {};

namespace {

using namespace field_controls;
using field_messages::HoldsFields;

constexpr int kPlaceVehicle = 1;
constexpr int kStateMoving = 1;
constexpr int kStateStart = 2;
constexpr int kStateDropRiders = 3;
constexpr int kZoneRecordCounter = 18;
constexpr int kZoneControls[] = {15728, 11070};
constexpr int kTimeLimitUnit = 79;
constexpr int kSecondBuffPanel = 10654;
constexpr int kSecondBuffIcons = 10657;
constexpr int kSecondBuffFrames = 10689;
constexpr int kEventWindows[] = {28913, 28895};
constexpr int kChoiceWindow = 28870;
constexpr int kEntryBox = 24945;
constexpr int kCountdownBox = 18645;
constexpr int kLastEventPhase = 5;
constexpr int kTimedPhases[] = {2, 3};
constexpr int kEndPhase = 4;
// The speed limit's walking speed, also given to the items it slows.
constexpr int kLimitedSpeed = 45;
constexpr int kFirstLimitedItem = 10;
constexpr int kLastLimitedItem = 69;
constexpr int kVersionText = 1120;
constexpr int kRewardWindow = 12303;

struct BuffColours {
    uint32_t icon, frame;
};
// The second buff set's colours by buff category: unlike the main bar, every category from 6 on is
// green and category 1 has no colour of its own.
BuffColours SecondBuffColours(int nCategory) {
    if (nCategory >= 2 && nCategory <= 4) return {0xFFFF0000, 0xFFD26565};
    if (nCategory == 5) return {0xFFAA00FF, 0xFFAF54DC};
    if (nCategory >= 6) return {0xFFAAFFAA, 0xFF88AA88};
    return {0xFFFFFFFF, 0xFFCCCCCC};
}

void HideAll(JFieldSceneAB& scene, std::initializer_list<int> ids) {
    for (int id : ids) Show(Find(scene, id), false);
}

}  // namespace

// ---- vehicles ----

void JFieldScene::OnPacketVehicle(char* pMsg) {
    const auto msg = ReadMessage<MSG_Vehicle>(pMsg);
    if (msg.Header.Size != sizeof(msg) || msg.wIndex >= kVehicleIndexes) return;
    const int index = msg.wIndex;
    const auto x = static_cast<float>(msg.nX);
    const auto z = static_cast<float>(msg.nZ);
    int found = -1;
    if (msg.byKind == kPlaceVehicle) {
        for (int slot = 0; slot < kVehicleSlots && found < 0; ++slot) {
            if (m_pVehicles[slot] != nullptr && m_pVehicles[slot]->m_cKey == index) found = slot;
        }
        for (int slot = 0; slot < kVehicleSlots && found < 0; ++slot) {
            if (m_pVehicles[slot] == nullptr) m_pVehicles[slot] = new JVehicle;
            if (m_pVehicles[slot]->m_cKey == -1) found = slot;
        }
        if (found >= 0) {
            VehicleInfoRecord route;
            GetVehicleInfo(index, &route);
            m_pVehicles[found]->Init(index, x, route.fStartHeight, z, msg.byPlacement);
        }
        if (m_nPendingVehicleWarp == index) {
            Warp(0, msg.nX, msg.nZ, 0);
            m_nPendingVehicleWarp = -1;
        }
    } else if (msg.byKind == 0 || msg.byKind == 2) {
        // Only keys above 0 carry riders.
        const bool riding = index != 0 && m_pMyHuman != nullptr && m_pMyHuman->m_cVehicleKey == index;
        for (int slot = 0; slot < kVehicleSlots; ++slot) {
            JVehicle* vehicle = m_pVehicles[slot];
            if (vehicle == nullptr || vehicle->m_cKey != index) continue;
            // The own character moves with its vehicle once, by the vehicle's step.
            if (riding && found < 0) {
                m_fServerPosX += x - vehicle->m_fToX;
                m_fServerPosZ += z - vehicle->m_fToZ;
            }
            vehicle->MoveTo(x, z);
            found = slot;
        }
    } else {
        return;
    }
    if (found < 0) return;
    JVehicle* vehicle = m_pVehicles[found];
    if (msg.sState == kStateMoving) {
        vehicle->m_sRouteState = 1;
    } else if (msg.sState == kStateStart && vehicle->m_sRouteState == 1) {
        vehicle->SetMotion(1, 0, 1);
    } else if (msg.sState == kStateDropRiders) {
        vehicle->DropRiders();
        vehicle->StampDeck(0);
    }
    // The riders carry the vehicle's key (key 0 is every character on foot, so it has none).
    if (m_pHumanContainer != nullptr && index != 0) m_pHumanContainer->SetRideStateForKey(index, msg.sState);
}

// ---- zone records, time limits and the second buff set ----

void JFieldScene::OnPacketZoneValues(char* pMsg) {
    const auto msg = ReadMessage<MSG_ZoneRecords>(pMsg);
    if (msg.Header.Size != sizeof(msg)) return;
    std::memcpy(m_ZoneRecords, msg.Records, sizeof(m_ZoneRecords));
    for (int r = 0; r < 5; ++r) std::memset(m_ZoneRecords + 20 * r + kZoneRecordCounter, 0, 2);
    g_bFactionZone = 1;
    if (m_pHumanContainer != nullptr) m_pHumanContainer->UpdateNameColours();
    for (int id : kZoneControls) Show(Find(*this, id), false);
    m_dwZoneCountdownEnd = GameTime() + static_cast<DWORD>(msg.nSeconds) * 1000u;
}

void JFieldScene::OnPacketTimeLimits(char* pMsg) {
    const auto msg = ReadMessage<MSG_TwoValues>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg)) || g_pObjectManager == nullptr) return;
    for (int i = 0; i < 2; ++i) {
        g_pObjectManager->m_nTimeLimits[i] = msg.nValue[i];
        char text[kStrDefLength * 2];
        FormatTableText(text, sizeof text, "%d %s", msg.nValue[i] / 60, StrDef(kTimeLimitUnit));
        SetText(m_pWnd16897Controls[i], text);
    }
}

void JFieldScene::OnPacketTimedState(char* pMsg) {
    const auto msg = ReadMessage<MSG_SecondBuffSet>(pMsg);
    if (msg.Header.Size != sizeof(msg) || g_pObjectManager == nullptr) return;
    ObjectManagerState& manager = *g_pObjectManager;
    // The end times are the server's clock: the offset brings them to the local one.
    const int64_t now = platform::GetWallClockSeconds() + ServerClockOffset;
    int order[kSecondBuffEntries];
    for (int i = 0; i < kSecondBuffEntries; ++i) {
        manager.m_wSecondBuffIds[i] = msg.wSkill[i];
        manager.m_dwSecondBuffEnds[i] = msg.dwEnd[i];
        manager.m_nSecondBuffLeft[i] =
            static_cast<int32_t>(std::clamp<int64_t>(int64_t{msg.dwEnd[i]} - now, 0, INT32_MAX));
        order[i] = i;
    }
    // Latest end first; a stable sort keeps equal ends in their order.
    std::stable_sort(order, order + kSecondBuffEntries,
                     [&msg](int a, int b) { return msg.dwEnd[a] > msg.dwEnd[b]; });
    bool any = false;
    for (int at = 0; at < kSecondBuffEntries; ++at) {
        const int id = msg.wSkill[order[at]];
        SControl* icon = Find(*this, kSecondBuffIcons + at);
        SControl* frame = Find(*this, kSecondBuffFrames + at);
        const SkillRecord* skill = id != 0 ? game_tables::FindSkill(id) : nullptr;
        manager.m_wSecondBuffShown[at] = static_cast<uint16_t>(skill != nullptr ? id : 0);
        if (skill == nullptr) {
            Show(icon, false);
            Show(frame, false);
            continue;
        }
        const BuffColours colours = SecondBuffColours(skill->nField224);
        SetFrame(icon, skill->nField0);
        if (auto* panel = dynamic_cast<SPanel*>(icon)) panel->SetColor(colours.icon);
        if (auto* panel = dynamic_cast<SPanel*>(frame)) panel->SetColor(colours.frame);
        Show(icon, true);
        Show(frame, true);
        any = true;
    }
    Show(Find(*this, kSecondBuffPanel), any);
}

// ---- the status-panel event ----

void JFieldScene::OnPacketEventPhase(char* pMsg) {
    const auto msg = ReadMessage<MSG_TwoValues>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg))) return;
    const int32_t phase = msg.nValue[0];
    const int32_t seconds = msg.nValue[1];
    if (phase < 0 || phase > kLastEventPhase) return;
    m_nStatusEventPhase = phase;
    if (seconds != 0 &&
        std::find(std::begin(kTimedPhases), std::end(kTimedPhases), phase) != std::end(kTimedPhases)) {
        HideAll(*this, {kEventWindows[0], kEventWindows[1]});
        ShowStatusPanel();
        m_dwStatusCountdown = static_cast<DWORD>(seconds) * 1000u;
        m_dwStatusCountdownTick = GameTime();
        HideAll(*this, {kEntryBox, kCountdownBox});
    } else if (phase == kEndPhase) {
        HideAll(*this, {kEventWindows[0], kEventWindows[1], kChoiceWindow});
        if (m_pWnd28932 != nullptr) {
            m_dwTimedGaugeStart = m_dwTimedGaugeLength = 0;
            Show(m_pWnd28932, false);
        }
    }
}

void JFieldScene::OnPacketEventReset(char*) {
    m_nStatusEventPhase = 0;
    m_dwTimedGaugeStart = m_dwTimedGaugeLength = 0;
    Show(m_pWnd28932, false);
    HideAll(*this, {kChoiceWindow, kEventWindows[0], kEventWindows[1]});
}

// ---- speed limit, version, premium values and the quest reward ----

void JFieldScene::OnPacketSpeedLimit(char* pMsg) {
    const auto msg = ReadMessage<MSG_OneValue>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg))) return;
    // The one speed limit of the session: character selection sets it too, and the own spawn and
    // the attributes cap the own speed by it.
    g_nSpeedCap = msg.nValue;
    if (msg.nValue <= 0) return;
    m_nMoveSpeed = kLimitedSpeed;
    // Kept as the server left it: nothing restores the items' speed when the limit ends.
    for (int id = kFirstLimitedItem; id <= kLastLimitedItem; ++id)
        g_ItemList[id].sBaseAbility46 = kLimitedSpeed;
}

void JFieldScene::OnPacketNoticeGuard(char* pMsg) {
    const auto msg = ReadMessage<MSG_OneValue>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg)) || msg.nValue == g_Options.Version) return;
    ShowNoticeText(kVersionText);
    // The exit countdown then closes the program whatever else was asked.
    const DWORD now = GameTime();
    m_dwExitCountdownStart = now != 0 ? now : 1;
    m_bExitQuit = 1;
}

void JFieldScene::OnPacketPremiumValues(char* pMsg) {
    const auto msg = ReadMessage<MSG_PremiumValues>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg))) return;
    std::copy(std::begin(msg.nValue), std::end(msg.nValue), g_nPremiumValues);
    RefreshPremiumShopPage();
}

void JFieldScene::OnPacketQuestRewardChoice(char* pMsg) {
    const auto msg = ReadMessage<MSG_OneValue>(pMsg);
    if (!HoldsFields(pMsg, sizeof(msg))) return;
    // The quest offering the choice; the choice window copies its rewards.
    m_nPendingRewardQuest = msg.nValue;
    ShowQuestRewardChoice();
    Show(Find(*this, kRewardWindow), true);
}
