// Characters, monsters, NPCs and Prans entering and leaving view: the spawn record (full and short
// form), the removal, and the four small messages that change one value of a character in view.
// The spawn runs the own character's path (record values, gauges, vehicle, region code, nation,
// the first-spawn clock) or places another object in the scene's character array, then sets the
// character up from the record in a fixed order.
#include "field/messages/spawn_messages.h"
#include "field/messages/message_sending.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/app_state.h"
#include "base/edition.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/message_types.h"
#include "base/options.h"
#include "base/timer_manager.h"
#include "base/world_entry.h"
#include "data/abilities.h"
#include "data/item_ids.h"
#include "data/item_record.h"
#include "data/object_manager_state.h"
#include "data/shared_rules.h"
#include "data/startup_records.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_tables.h"
#include "effect/effect_manager.h"
#include "effect/effect_records.h"
#include "effect/jblur.h"
#include "environment/jcamera.h"
#include "environment/jground.h"
#include "field/core/field_scene.h"
#include "field/messages/message_support.h"
#include "field/windows/battle_room_window.h"
#include "scene/loader_threads.h"
#include "ui/scontrol.h"
#include "ui/scontrol_container.h"
#include "ui/smessage_panel.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "ui/tooltip_panels.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/jvehicle.h"
#include "world/mesh_manager.h"

namespace {

constexpr int kSpecialServer = 16;
constexpr int kNationServer = 17;
constexpr int kZoneUnits = 256;
constexpr float kWorldUnits = 4096.0f;
constexpr int kEventRegion = 100;
constexpr int kOwnSpeedLimit = 70;
constexpr int kSlowSpeed = 45;
constexpr int kDeferredLoadWindowMs = 5000;
constexpr DWORD kHourMs = 3600000;
constexpr int kLyingMotion = 31;
constexpr int kAppearMotion = 24;
constexpr int kPlayerAppearEffect = 14;
constexpr int kObjectAppearEffect = 28;
constexpr int kPranBirthEffect = 130;
constexpr int kStageEffect = 1522;
constexpr int kGateMob = 1757;
constexpr int kTeamBattle = 2;
constexpr int kRoomExtraIndex = 47;
constexpr int kExtraLimits = 5;
constexpr int kMobNumberLimit = 4096;

constexpr int kMoneyInputPanel = 10641;
constexpr int kMoneyInput = 10642;
constexpr int kRegionControl = 20768;
constexpr int kRegionCounterControl = 20803;
constexpr int kRegionRequestWindows[] = {22272, 22273};
constexpr int kMinimapWindow = 11777;
constexpr int kMinimapPointer = 11782;
constexpr int kPartyHint = 16129;
constexpr int kScoreboard = 17809;
constexpr int kBattleCountdown = 18645;
constexpr int kRootWindow = 8192;
constexpr int kOwnWindowsToHide[] = {17921, 28855};
constexpr int kPranPortraits[] = {8529,  8530,  12063, 12064, 8550,  8551,
                                  12066, 12067, 19733, 19734, 19735, 12065};
constexpr int kPranGoneControls[] = {8529, 8530, 8550, 8551};

using namespace field_controls;

// Guards the item table lookups: 0, negative ids and ids past the last item all count as no item.
bool ValidItem(int nItemId) {
    return nItemId >= 1 && nItemId <= kLastItemId;
}

// The mob number of a monster's or NPC's name (its decimal text); 0 when the text is no number of
// a mob.
int MobNumberOf(const char* szName) {
    // The limit is tested after each digit, so the number is at most 4095 before the next step and
    // cannot overflow, however long the text is. "4095" gives 4095, while "4096", "12a" and an
    // empty name give 0.
    int number = 0;
    if (szName[0] == '\0') return 0;
    for (const char* p = szName; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return 0;
        number = number * 10 + (*p - '0');
        if (number >= kMobNumberLimit) return 0;
    }
    return number;
}

// An aura id as the edition shows it: edition 8 has its own pair, the editions but 1 and 8 move
// the five ids 1510..1514 by 17.
int EditionAura(int nId, bool bFirst) {
    if (g_nEdition == 8) {
        // Id 1510 depends on the place: the first aura becomes 1530 and the second 1531. Id 1514
        // becomes 1531 in either place, and other ids stay.
        if (bFirst && nId == 1510) return 1530;
        if (nId == 1514 || (!bFirst && nId == 1510)) return 1531;
        return nId;
    }
    if (g_nEdition != 1 && nId >= 1510 && nId <= 1514) return nId + 17;
    return nId;
}

// A monster of body model 73 holding item 1501 in body slot 6 comes without the appear effect.
bool AppearsQuietly(const JHuman& human, const MSG_SpawnObject& rec) {
    if (human.IsPlayer()) return false;
    const ItemRecord* body = ValidItem(rec.sEquip[0]) ? game_tables::FindItem(rec.sEquip[0]) : nullptr;
    return body != nullptr && body->sModel == 73 && rec.sEquip[6] == 1501;
}

// The index of the fixed point the character stands on (whole units); -1 none.
int FixedPointAt(const std::vector<FixedPoint>& points, size_t limit, const JHuman& human) {
    // Positions lose their fraction before they are compared, so a character at 120.9 stands on
    // the point with x 120. The first match wins, and points at or past the limit are not looked
    // at.
    const int x = static_cast<int>(human.m_fX);
    const int z = static_cast<int>(human.m_fZ);
    for (size_t i = 0; i < points.size() && i < limit; ++i) {
        if (points[i].x == x && points[i].z == z) return static_cast<int>(i);
    }
    return -1;
}

// The own character lives again: the death darkening of the blur is switched off.
void ClearDeathBlur() {
    if (g_pBlur == nullptr || g_Options.BlurEffect == 0) return;
    g_pBlur->m_bTrailWanted = 0;
    g_pBlur->m_bWarmTint = 0;
}

}  // namespace

// Read by MarkArenaPoint when a character is placed and again by OnPacketRemoveObject. While the
// list is empty no character matches a point, and both skip their arena step.
std::vector<FixedPoint> g_ArenaPoints;
std::vector<FixedPoint> g_AuraPositions[2];

// ---- record helpers ----

void ExpandShortSpawn(const MSG_SpawnObjectShort& s, MSG_SpawnObject* pOut) {
    // Everything the short form lacks, such as guild name, buffs, refine values and vehicle key,
    // reads as zero from here on. The rest of the spawn code can then treat both forms alike.
    std::memset(pOut, 0, sizeof(*pOut));
    MSG_SpawnObject& r = *pOut;
    // The size must be that of the full form, because OnPacketSpawnObject refuses a record with
    // any other size.
    r.Header.Size = sizeof(MSG_SpawnObject);
    r.Header.Type = kMsgSpawnObject;
    r.Header.SenderId = s.Header.SenderId;
    r.Header.TimeStamp = s.Header.TimeStamp;
    // The short form carries eight items. The remaining equipment rows keep the zero from the
    // memset and count as empty.
    for (int i = 0; i < 8; ++i) r.sEquip[i] = s.sEquip[i];
    r.fX = s.fX;
    r.fZ = s.fZ;
    r.sFacing = static_cast<int16_t>(s.wFacing);
    r.wValue66 = s.wValue66;
    r.nMaxHP = s.nMaxHP;
    r.nMaxMP = s.nMaxMP;
    r.nHP = s.nHP;
    r.nMP = s.nMP;
    r.cValue84 = static_cast<int8_t>(s.byValue84);
    r.cSpeed = static_cast<int8_t>(s.bySpeed);
    r.byLevel = s.byLevel;
    r.byKind = s.byKind;
    r.sNpcCode = static_cast<int16_t>(s.wNpcCode);
    r.cStance = static_cast<int8_t>(s.byStance);
    r.cRelation = static_cast<int8_t>(s.byRelation);
    r.bySecondFlags = s.bySecondFlags;
    r.cMotion = static_cast<int8_t>(s.byMotion);
    r.byAppearFlags = s.byAppearFlags;
    std::memcpy(r.byShape, s.byShape, sizeof(r.byShape));
    r.byCellKind = s.byCellKind;
    r.byValue501 = s.byValue501;
    // The nation goes into the top four bits and the title index below it stays 0. Nation 3
    // becomes 0x3000, which SpawnNation turns back into 3.
    r.wNationTitle = static_cast<uint16_t>(static_cast<uint16_t>(s.cNation) << 12);
    // The short form sends the name as a number. It is written as decimal text because MobNumberOf
    // and the name comparison in ReviveInPlace expect text, as in the full form.
    std::snprintf(r.szName, sizeof(r.szName), "%d", s.sNameNumber);
    r.sFaction = static_cast<int16_t>(s.wFaction);
    r.wValue490 = s.wValue490;
}

// The top four bits are read as a signed number: 0x3005 gives nation 3, but 0xF005 gives -1.
// Callers must expect negative values; SetUpCharacter shows them as nation 0.
int SpawnNation(const MSG_SpawnObject& record) {
    return static_cast<int16_t>(record.wNationTitle) >> 12;
}

int SpawnTitleIndex(const MSG_SpawnObject& record) {
    return record.wNationTitle & 0x0FFF;
}

// Two slots share a byte, the even slot in the low half and the odd one in the high half. If byte
// 2 is 0xA7, slot 4 has refine 7 and slot 5 has refine 10.
int SpawnRefine(const MSG_SpawnObject& record, int nSlot) {
    const uint8_t packed = record.byRefine[nSlot / 2];
    return nSlot % 2 == 0 ? packed & 0x0F : packed >> 4;
}

// ---- scene services these handlers use ----

// ---- the spawn ----

bool JFieldScene::CharacterLoaderRunning() {
    return LoaderThreadsRunning();
}

void JFieldScene::OnPacketSpawnObjectShort(char* pMsg) {
    MSG_SpawnObjectShort shortForm;
    std::memcpy(&shortForm, pMsg, sizeof(shortForm));
    // Just the exact size is accepted, so the expansion below never works on a message of another
    // form.
    if (shortForm.Header.Size != sizeof(MSG_SpawnObjectShort)) return;
    MSG_SpawnObject record;
    ExpandShortSpawn(shortForm, &record);
    OnPacketSpawnObject(reinterpret_cast<char*>(&record));
}

// Works in a fixed order: refuse what cannot be shown, find the character's slot, clear or revive
// what the slot held, remember the record where that is wanted, then hand over to SetUpCharacter.
// The own character has its own slot, m_pMyHuman, and does not take one from the container.
void JFieldScene::OnPacketSpawnObject(char* pMsg) {
    if (pMsg == nullptr) return;
    MSG_SpawnObject rec;
    std::memcpy(&rec, pMsg, sizeof(rec));
    if (rec.Header.Size != sizeof(MSG_SpawnObject) || g_pObjectManager == nullptr) return;
    // The name and the guild name end within their fields whatever the server sent.
    rec.szName[14] = rec.szName[15] = '\0';
    rec.szGuildName[30] = rec.szGuildName[31] = '\0';
    const int nation = SpawnNation(rec);
    const int title = SpawnTitleIndex(rec);
    const int id = rec.Header.SenderId;
    const int ownPranId = OwnCharacterId + kFirstPranId;
    // In modes 0 to 2 of this event the own Pran is left out altogether, before any slot is
    // searched or changed.
    if (m_cEventMode10AA >= 0 && m_cEventMode10AA <= 2 && id == ownPranId) return;
    const DWORD now = GameTime();
    const bool own = id == OwnCharacterId;
    // A position that is no number or lies off the map is never placed: no float-to-int step
    // may meet it.
    const bool placeable = std::isfinite(rec.fX) && std::isfinite(rec.fZ) && rec.fX >= 0 &&
                           rec.fX <= kWorldUnits && rec.fZ >= 0 && rec.fZ <= kWorldUnits;

    if (own) {
        // False means there is nothing more to set up, not that nothing happened: the own record's
        // points may already hold the new values.
        if (!SpawnOwnCharacter(rec, nation, placeable)) return;
    } else if (!placeable || !InLoadedZones(rec)) {
        return;
    }

    // Eviction level and slot.
    const int priority = GetSpawnPriority(rec);
    const bool special = rec.byKind == 1 && rec.sEquip[0] == 359;
    JHuman* human = nullptr;
    bool isNew = false;
    // Records are remembered on this one channel and in regions below 100. The test for the mesh
    // manager is part of the condition because StoreSpawnRecord uses it unchecked.
    const bool cacheable =
        CurrentChannelIndex == kSpecialServer && g_pMeshManager != nullptr && m_sLandNumber < 100;
    if (own) {
        human = m_pMyHuman;
    } else {
        if (m_pHumanContainer == nullptr) return;
        // A character already known by its id keeps its slot and counts as a refresh. Only an
        // unknown id asks for a free slot, with the own character's position, or 0, 0 while there
        // is none.
        int index = m_pHumanContainer->FindIndexById(id);
        if (index < 0) {
            float ox = 0, oz = 0;
            if (m_pMyHuman != nullptr) {
                ox = m_pMyHuman->m_fX;
                oz = m_pMyHuman->m_fZ;
            }
            index = m_pHumanContainer->FindFreeSlot(ox, oz);
            isNew = true;
        }
        if (index >= 0) human = m_pHumanContainer->GetHuman(index);
        // No slot was to be had, so the character is not shown. Its record is still stored, with
        // hold 0; a character that gets a slot is stored with hold 1.
        if (human == nullptr) {
            if (cacheable) StoreSpawnRecord(rec, now, 0);
            return;
        }
    }
    if (human == nullptr) return;

    // Reuse of the slot.
    if (human->m_bRemoved) {
        for (const HumanEffectSlot& slot : human->m_EffectSlots) {
            if (slot.nEffectId != 0) {
                human->ResetEffects();
                break;
            }
        }
    }
    // The slot may have belonged to someone else, so the old character leaves the scene first and
    // the fade, delay and arena marks are reset. Left in place, they would act on the newcomer.
    if (isNew) {
        human->RemoveFromScene();
        human->m_bDeadFade = 0;
        human->m_dwRemoveFadeDuration = 0;
        human->m_bRemoved = 0;
        human->m_dwDelayedSpawnTime = 0;
        human->m_cArenaPoint = -1;
    } else if (human->m_bDeadFade) {
        if (!human->m_bRemoved) {
            // True ends the spawn here, so neither the stored record nor the full set-up follows.
            // False means the slot now shows someone else or other equipment, and everything is
            // set up again.
            if (ReviveInPlace(*human, rec, priority)) return;
        } else {
            human->RemoveFromScene();
        }
    }
    // Stored after the slot was cleared, which would drop the entry again.
    if (!own && cacheable) StoreSpawnRecord(rec, now, 1);
    human->SetPriority(static_cast<uint8_t>(priority));
    human->m_bNewObject = isNew ? 1 : 0;
    human->m_bSpecialObject = special ? 1 : 0;

    SetUpCharacter(*human, rec, nation, title, priority, special, isNew, now);
}

bool JFieldScene::SpawnOwnCharacter(const MSG_SpawnObject& rec, int nation, bool bPlaceable) {
    CharacterRecord& record = OwnRecord();
    UpdateDurabilityWarning();
    WarnExpiringPageItems();
    m_nMoveSpeed = g_nSpeedCap > 0 ? kSlowSpeed : std::min<int>(rec.cSpeed, kOwnSpeedLimit);
    record.nMaxHP = rec.nMaxHP;
    record.nHP = rec.nHP;
    record.nMaxMP = rec.nMaxMP;
    record.nMP = rec.nMP;
    m_byOwnRelation = static_cast<uint8_t>(rec.cRelation);
    if (rec.nMaxHP == 0 || rec.nMaxMP == 0) return false;

    SizeOwnGauges(*this, rec.nHP, rec.nMaxHP, rec.nMP, rec.nMaxMP);
    ClearDeathBlur();
    // Off the map there is nothing to place: the values above are all an own spawn may change.
    if (!bPlaceable) return false;

    JHuman* own = m_pMyHuman;
    if (own == nullptr) return false;
    const DWORD arrived = GameTime();
    m_dwArrivalTime = arrived != 0 ? arrived : 1;
    float x = rec.fX;
    float z = rec.fZ;
    own->m_cVehicleKey = static_cast<int8_t>(rec.byVehicleKey);
    own->m_byRideState = 0;
    if (rec.byVehicleKey != 0) {
        own->m_byRideState = 1;
        g_fCameraMaxDistance = 30.0f;
        if (JVehicle* vehicle = VehicleOfKey(rec.byVehicleKey)) {
            float displacement[2], travel[2];
            GetVehicleOffsets(vehicle, displacement, travel);
            x += displacement[0];
            z += displacement[1];
            m_nStandingVehicleKey = travel[0] == 0 && travel[1] == 0 ? rec.byVehicleKey : 0;
        }
    } else {
        m_bCameraDistRestore = 1;
    }

    m_fMoveGoalX = x;
    m_fMoveGoalZ = z;
    // Where the server has the own character: the walk's steps start there.
    m_fServerPosX = x;
    m_fServerPosZ = z;
    if (x >= 256 && x < 512 && z >= 0 && z < 256 && Shown(Find(*this, kMoneyInputPanel))) {
        Show(Find(*this, kMoneyInputPanel), false);
        SetText(Find(*this, kMoneyInput), "");
        if (m_pControlContainer != nullptr) m_pControlContainer->SetFocus(nullptr);
    }

    UpdateOwnRegion(x, z);

    RefreshHotKeyBars(-3);
    if (m_bWarpOnSpawn == 1) {
        m_bWarpOnSpawn = 0;
        Warp(0, static_cast<int>(x), static_cast<int>(z), 0);
        RefreshAllHotKeys(1);
        if (m_bRegionIndicatorFlag == 0) ShowLandLoadingPicture(-1);
    } else {
        RefreshAllHotKeys(rec.sNpcCode == 0 ? 2 : 0);
    }

    if (nation >= 1) record.cNation = static_cast<int8_t>(nation);
    ShowOwnNationMarks(nation);

    if (!m_bOwnSpawned) {
        const DWORD before = GameTime();
        if (g_pTimerManager != nullptr)
            g_pTimerManager->SetServerTime(static_cast<int>(rec.Header.TimeStamp));
        const DWORD now = GameTime();
        // A frame drawn before the own character came (it may come a read or more after the
        // entry) began the world's fade-in on the clock as it was: the fade keeps its place, so
        // that a clock set far back or ahead neither holds the fade nor the first clicks.
        if (m_dwFadeStartTime != 0) m_dwFadeStartTime += now - before;
        m_dwFirstSpawnTime = now;
        if (m_pNoticePanel != nullptr) m_pNoticePanel->ResetRowTimes();
        m_bOwnSpawned = 1;
        m_dwHourlyReminderDue = ReaimedHourlyReminder(m_dwHourlyReminderDue, now);
        RefreshTimeTexts();
    }
    m_sOwnFacing = rec.sFacing;
    return true;
}

// Keeps the hourly reminder within reach after a clock change. A reminder 600000 ms late moves to
// 3000000 ms from now, one hour after it was due. One more than an hour ahead becomes due at once,
// and one within the hour stays. One late by an hour or more is returned unchanged.
DWORD ReaimedHourlyReminder(DWORD dwDue, DWORD dwNow) {
    const int32_t ahead = static_cast<int32_t>(dwDue - dwNow);
    if (ahead <= 0 && static_cast<DWORD>(-ahead) < kHourMs)
        return dwNow + kHourMs - static_cast<DWORD>(-ahead);
    if (ahead > static_cast<int32_t>(kHourMs)) return dwNow;
    return dwDue;
}

void JFieldScene::UpdateOwnRegion(float x, float z) {
    // The old region is kept because the steps below depend on the change: regions from 100 up are
    // event regions, and leaving one needs other work than entering one.
    const int before = m_sLandNumber;
    const int region = CheckMoveLand(x, z);
    m_sLandNumber = static_cast<int16_t>(region);
    const bool special = CurrentChannelIndex == kSpecialServer;
    // The stored records describe characters around the old region, so on this channel a change of
    // region drops them.
    if (special && region != before && g_pMeshManager != nullptr) g_pMeshManager->ClearSpawnRecords();
    // Leaving an event region ends a scene the own character still takes part in. The server is
    // told only if the event flag is set, which must be looked at before ClearEventFlag.
    if (before >= kEventRegion && region < kEventRegion) {
        if (m_pMyHuman != nullptr && m_pMyHuman->m_byEventState >= 1) {
            if (g_pObjectManager->m_bEventObject) {
                SendHeaderOnly(kMsgStopEventScene);
                g_pObjectManager->ClearEventFlag();
            }
            g_pObjectManager->StopEventScene(1);
        }
        m_bRegionEventFlag = 0;
    }
    if (region < kEventRegion) {
        if (special) {
            Show(Find(*this, kRegionControl), true);
            if (m_nRegionCounters[0] != 0 || m_nRegionCounters[1] != 0)
                Show(Find(*this, kRegionCounterControl), true);
            // The region indicator goes before the event stage: with both set, kind 5 wins. Stages
            // 1 to 3 give 6, stage 4 gives 7, and with any other stage the kind stays as it was.
            if (m_bRegionIndicatorFlag)
                m_nEventMusicKind = 5;
            else if (m_cEventStage >= 1 && m_cEventStage <= 3)
                m_nEventMusicKind = 6;
            else if (m_cEventStage == 4)
                m_nEventMusicKind = 7;
        }
        return;
    }
    Show(Find(*this, kRegionControl), false);
    Show(Find(*this, kRegionCounterControl), false);
    m_nEventMusicKind = 0;
    // A first value of -1 means that no request is open. An open one is reset, its windows are
    // closed and the server gets a cancel, so no request is carried into an event region.
    if (m_nRegionRequest[0] != -1) {
        m_nRegionRequest[0] = m_nRegionRequest[1] = m_nRegionRequest[2] = -1;
        for (int window : kRegionRequestWindows) Show(Find(*this, window), false);
        SendHeaderOnly(kMsgCancel);
    }
    SendScenePacket12296();
}

// A character is accepted only if the ground zone beneath it is loaded. Zones are 256 units wide,
// so x 600 and z 300 lie in zone 2, 1. For a rider the vehicle's travel is added first.
bool JFieldScene::InLoadedZones(const MSG_SpawnObject& rec) {
    float x = rec.fX;
    float z = rec.fZ;
    if (JVehicle* vehicle = VehicleOfKey(rec.byVehicleKey)) {
        float displacement[2], travel[2];
        GetVehicleOffsets(vehicle, displacement, travel);
        x += travel[0];
        z += travel[1];
        // The caller checked the position as sent, but the vehicle's offset has been added since.
        // The sum is checked again before it is turned into whole numbers.
        if (!std::isfinite(x) || !std::isfinite(z)) return false;
    }
    const int zx = static_cast<int>(x) / kZoneUnits;
    const int zz = static_cast<int>(z) / kZoneUnits;
    for (auto& row : m_pGround) {
        for (JGround* ground : row) {
            if (ground != nullptr && ground->m_nZoneX == zx && ground->m_nZoneZ == zz) return true;
        }
    }
    return false;
}

JVehicle* JFieldScene::VehicleOfKey(int nKey) {
    // Key 0 means not riding, so it is answered before the search and can never match a vehicle.
    if (nKey == 0) return nullptr;
    for (JVehicle* vehicle : m_pVehicles) {
        if (vehicle != nullptr && vehicle->m_cKey == nKey) return vehicle;
    }
    return nullptr;
}

void JFieldScene::StoreSpawnRecord(const MSG_SpawnObject& rec, DWORD dwNow, uint32_t dwHold) {
    // One entry per id: a refreshed character keeps its entry.
    SpawnRecordEntry* entry = g_pMeshManager->FindSpawnRecord(rec.Header.SenderId);
    if (entry == nullptr) entry = g_pMeshManager->AllocSpawnRecord(dwNow);
    if (entry == nullptr) return;
    std::memcpy(entry->byMessage, &rec, sizeof(rec));
    // A refreshed entry gets a new time and hold as well as the new message, so both always belong
    // to the record stored with them.
    entry->dwStoredTime = dwNow;
    entry->dwHold = dwHold;
}

// Brings a dead character back in its own slot and tells whether it is still the same one. On
// false the changes made here do no harm to the result, since SetUpCharacter then sets place,
// points and motion again.
bool JFieldScene::ReviveInPlace(JHuman& human, const MSG_SpawnObject& rec, int priority) {
    human.m_bDeadFade = 0;
    human.m_dwRemoveFadeDuration = 0;
    human.m_dwDeathTime = 0;
    // The whole byte must be 1, not just its lowest bit. Then the character is put at the new
    // place with new points and the appear effect; with any other value it is sent there through
    // MoveTo.
    if (rec.byAppearFlags == 1) {
        float x = rec.fX;
        float z = rec.fZ;
        human.m_cVehicleKey = static_cast<int8_t>(rec.byVehicleKey);
        human.m_byRideState = rec.byVehicleKey != 0 ? 1 : 0;
        for (JVehicle* vehicle : m_pVehicles) {
            if (vehicle == nullptr || rec.byVehicleKey == 0 || vehicle->m_cKey != rec.byVehicleKey) continue;
            float displacement[2], travel[2];
            GetVehicleOffsets(vehicle, displacement, travel);
            x += travel[0];
            z += travel[1];
        }
        human.SetPosition(x, GetHeight(x, z, nullptr, m_bUseNaviMesh, human.m_nId), z);
        human.SetHitPoints(rec.nHP, rec.nMaxHP);
        human.SetManaPoints(rec.nMP, rec.nMaxMP);
        // The lying motion is skipped because the character lives again, and numbers outside the
        // motion range never reach SetMotion.
        if (rec.cMotion != kLyingMotion && rec.cMotion >= 0 && rec.cMotion < kHumanMotions)
            human.SetMotion(rec.cMotion);
        if (!AppearsQuietly(human, rec))
            human.AddEffect(human.IsPlayer() ? kPlayerAppearEffect : kObjectAppearEffect);
        MarkArenaPoint(human);
    } else {
        human.MoveTo(rec.fX, rec.fZ, 4, 0, 0);
    }
    ApplyPartyMarks(human);
    bool same = std::strcmp(human.m_NameLabel.GetText(), rec.szName) == 0;
    // A monster's name is a number in text form, so its identity is judged by mob number, a known
    // mob name and all equipment rows instead of the label. One changed item is enough for a full
    // set-up.
    if (human.IsMonsterOrNpc() && !human.IsPran()) {
        const char* mobName = BASE_GetMobName(MobNumberOf(rec.szName));
        same = human.m_sMobNumber == MobNumberOf(rec.szName) && mobName != nullptr;
        for (int slot = 0; slot < kEquipRows && same; ++slot) same = human.m_sEquip[slot] == rec.sEquip[slot];
    }
    if (!same) return false;
    human.SetPriority(static_cast<uint8_t>(priority));
    return true;
}

// Fills a slot from the record. The order carries meaning: equipment comes before the model, the
// place before the arena and aura steps that look it up, and the load state before stance and
// motion, which depend on it.
void JFieldScene::SetUpCharacter(JHuman& human, const MSG_SpawnObject& rec, int nation, int title,
                                 int priority, bool special, bool isNew, DWORD now) {
    const int id = rec.Header.SenderId;
    const bool own = &human == m_pMyHuman;
    const bool player = id < kFirstMonsterId;

    // Full set-up: nothing the slot ran before outlives it; the buff, aura and weapon steps below
    // start again what this character carries.
    human.ClearEffectTable();
    human.m_nId = id;
    for (int16_t& item : human.m_sEquip) item = 0;
    const ItemRecord* setItem = ValidItem(rec.sSetItem) ? game_tables::FindItem(rec.sSetItem) : nullptr;
    // The set item is accepted only if the item table knows it and its slot mask is 4; otherwise
    // the character has none.
    human.m_sSetItem = setItem != nullptr && setItem->nSlotMask == 4 ? rec.sSetItem : 0;
    human.m_PartRecord = {};
    int16_t equip[kEquipRows];
    // Ids outside the item table become 0, so such a slot is simply empty.
    for (int slot = 0; slot < kEquipRows; ++slot)
        equip[slot] = ValidItem(rec.sEquip[slot]) ? rec.sEquip[slot] : 0;
    if (m_cEventMode1099 >= 1 && m_cEventMode1099 <= 5) {
        // The event costume table holds no rows yet: the record's items stay.
        if (own) RestoreMinimapWindow();
    } else if (m_cEventMode1099 == 0 && own) {
        SControl* minimap = Find(*this, kMinimapWindow);
        if (Shown(minimap)) {
            m_sMinimapSavedPos[0] = minimap->m_sX;
            m_sMinimapSavedPos[1] = minimap->m_sY;
            minimap->SetPosition(-9999, -9999);
        }
    }
    for (int slot = 0; slot < kEquipRows; ++slot) human.SetEquip(slot, equip[slot], SpawnRefine(rec, slot));
    // Slot 9 of the own character opens the mount information when it holds an item.
    if (own && equip[9] != 0) ShowMountInfo(-1);

    // Facing and place.
    human.SetAngleNow(human.m_vAngle[0], static_cast<float>(rec.sFacing) * 3.1415927f / 180.0f,
                      human.m_vAngle[2]);
    human.m_cVehicleKey = static_cast<int8_t>(rec.byVehicleKey);
    // Any key but 0 counts as riding, even if no such vehicle is in the scene. In that case the
    // position stays as sent.
    human.m_byRideState = rec.byVehicleKey != 0 ? 1 : 0;
    float x = rec.fX;
    float z = rec.fZ;
    if (JVehicle* vehicle = VehicleOfKey(rec.byVehicleKey)) {
        float displacement[2], travel[2];
        GetVehicleOffsets(vehicle, displacement, travel);
        x += travel[0];
        z += travel[1];
    }
    human.SetPosition(x, GetHeight(x, z, nullptr, m_bUseNaviMesh, human.m_nId), z);

    // The model: at once, or by the loader thread.
    const int body = rec.sEquip[0];
    const bool now_load = body == 221 || body == 465 || body == 466 || body == 467 ||
                          !CharacterLoaderRunning() || special || rec.byKind == 2 ||
                          (rec.bySecondFlags & 2) != 0 || priority > 1 ||
                          (m_bOwnSpawned && now - m_dwFirstSpawnTime < kDeferredLoadWindowMs);
    if (now_load) {
        human.m_dwDelayedSpawnTime = 0;
        human.m_cLoadState = kModelReady;
        human.Init();
    } else {
        // Until the loader is done the slot shows as pending. Only a new character gets the delay
        // time, and while that is not 0 OnPacketRemoveObject fades for 10 seconds whatever the
        // message asks.
        human.m_sSkinType = kPendingSkinType;
        human.m_cLoadState = kModelQueued;
        if (isNew) human.m_dwDelayedSpawnTime = now;
    }

    // Values.
    if (id > kFirstPranId) human.SetTint(rec.byTint);
    human.m_cLevel = rec.byLevel;
    human.m_cMoveSpeed = own ? static_cast<int8_t>(std::min<int>(rec.cSpeed, kOwnSpeedLimit)) : rec.cSpeed;
    human.m_sSpawnValue84 = rec.cValue84;
    human.m_sNpcIndex = rec.sNpcCode;
    // Negative nations count as 0. On this channel the listed kinds show the player's own nation
    // instead of the one sent.
    int shownNation = nation > 0 ? nation : 0;
    const int kind = rec.byKind;
    if (CurrentChannelIndex == kNationServer &&
        (kind == 10 || kind == 12 || kind == 13 || kind == 16 || kind == 17 || kind == 20))
        shownNation = OwnRecord().cNation;
    human.m_cNation = static_cast<uint8_t>(shownNation);
    human.m_byNamePlateMark = 254;
    // The plate counts nations from 0, so nation 1 is stored as 0 and no nation as -1.
    human.m_cNamePlateNation = static_cast<int8_t>(shownNation - 1);
    human.m_sTitleIndex = static_cast<int16_t>(title);
    if (player)
        human.m_wPlayerValue490 = rec.wValue490;
    else
        human.m_wObjectValue490 = rec.wValue490;
    human.m_cKind = rec.byKind;
    human.m_bySpawnValue501 = rec.byValue501;
    human.m_wSpawnValue66 = rec.wValue66;
    human.m_sFaction = rec.sFaction;
    if (player && g_bBattleRunning && m_nBattleRoomKind == kTeamBattle)
        human.m_nBattleMemberValue = BattleMemberValue(id);

    if (own) ApplyOwnSpawnValues(rec);

    // Name plate.
    human.m_byBand = static_cast<uint8_t>(BASE_GetBand(rec.cBandCount));
    // Only ids between the first monster and the first Pran have a number for a name. A player
    // called "123" must not be taken for mob 123.
    const int mob = player || id >= kFirstPranId ? 0 : MobNumberOf(rec.szName);
    human.m_sMobNumber = static_cast<int16_t>(mob);
    GetNameColor(&human, rec);
    SetGuildLabel(human, rec);

    // Title texts, points, motion.
    human.m_byTitleText[0] = rec.byTitleText[0];
    human.m_byTitleText[1] = rec.byTitleText[1];
    human.SetHitPoints(rec.nHP, rec.nMaxHP);
    human.SetManaPoints(rec.nMP, rec.nMaxMP);
    const int motion = rec.cMotion >= 0 && rec.cMotion < kHumanMotions ? rec.cMotion : 0;
    // Hit points decide whether the slot counts as alive, not the motion that was sent.
    if (rec.nHP > 0) human.m_bRemoved = 0;
    human.SetBodyShape(rec.byShape[0], rec.byShape[1], rec.byShape[2], 1);
    human.UpdateShadow();
    // Without hit points the character lies down, and all but players begin the dead fade at once.
    // With hit points a lying motion is replaced by 0, so nobody alive is shown as dead.
    if (rec.nHP <= 0) {
        human.SetMotion(kLyingMotion);
        if (!player) human.m_bDeadFade = 1;
    } else {
        human.SetMotion(motion == kLyingMotion ? 0 : motion);
        // The model is not there yet, so the motion is also kept as pending for when it is.
        if (human.m_cLoadState != kModelReady) human.SetPendingMotion(motion == kLyingMotion ? 0 : motion);
        human.m_bDeadFade = 0;
        human.m_dwRemoveFadeDuration = 0;
    }
    MarkArenaPoint(human);

    // The own Pran.
    if (id == OwnCharacterId + kFirstPranId) {
        // Points into the container's slot, which may be reused. OnPacketRemoveObject clears the
        // pointer as soon as the Pran leaves.
        m_pOwnPran = &human;
        const int pranItem = OwnRecord().Equip[kEquipSlotPran].wItemId;
        SetPranPortraitImages(93, pranItem, rec.wValue490);
        ShowPranPortraits(pranItem);
        m_nPranModelKind = human.m_sSkinType;
    }

    ApplyPartyMarks(human);

    // Buffs: the record the buff messages carry, built from the two blocks.
    uint8_t buffs[372] = {};
    MSG_Header header{};
    header.Size = sizeof(buffs);
    header.SenderId = static_cast<uint16_t>(id);
    header.Type = 0x100B;
    std::memcpy(buffs, &header, sizeof(header));
    // The two blocks go to the fixed offsets 12 and 132 of the 372-byte record. What they do not
    // cover stays zero.
    std::memcpy(buffs + 12, rec.BuffBlock1, sizeof(rec.BuffBlock1));
    std::memcpy(buffs + 132, rec.BuffBlock2, sizeof(rec.BuffBlock2));
    ApplyBuffRecord(reinterpret_cast<char*>(buffs), isNew ? 1 : 0);

    ApplyAura(human, rec);

    // Stance and relation.
    const int stance = player && rec.sNpcCode == 3 ? 10 : rec.cStance;
    if (human.m_cLoadState == kModelReady)
        human.SetStance(stance);
    else
        human.m_cPendingStance = static_cast<int8_t>(stance);
    human.SetRelationFlag(static_cast<uint8_t>(rec.cRelation));

    if (own) {
        if (SControl* pointer = Find(*this, kMinimapPointer)) {
            // The facing is turned into radians and set back by a quarter turn, so a facing of 90
            // degrees gives rotation 0.
            if (auto* panel = dynamic_cast<SPanel*>(pointer))
                panel->m_Sprite.fRotation =
                    static_cast<float>(rec.sFacing) * 3.1415927f / 180.0f - 3.1415927f / 2;
        }
        if (OwnRecord().llExp == 0) PlayIntroCamera();
        if (Shown(Find(*this, kPartyHint)) && human.m_bPartyMember == 0) Show(Find(*this, kPartyHint), false);
    }

    // Flags.
    ApplyEntityFlags(&human, rec.byAppearFlags, rec.bySecondFlags);
    human.m_bySecondFlags = rec.bySecondFlags;
    // The first flag bit marks an appearance. A blocking character gets neither effect nor motion;
    // a quiet monster gets the motion without the effect.
    if ((rec.byAppearFlags & 1) != 0 && human.m_byBlocking == 0) {
        if (!AppearsQuietly(human, rec)) human.AddEffect(player ? kPlayerAppearEffect : kObjectAppearEffect);
        human.SetMotion(kAppearMotion);
    }
    // The second bit marks the birth of a Pran and counts only with display option 1. Everybody
    // sees the effect, but the camera path, the hidden root window and the halt are for the owner
    // alone.
    if ((rec.byAppearFlags & 2) != 0 && g_Options.Pran == 1) {
        human.AddEffect(kPranBirthEffect);
        if (&human == m_pOwnPran) {
            if (g_pObjectManager != nullptr && g_pObjectManager->GetCamera() != nullptr)
                g_pObjectManager->GetCamera()->m_pTarget = &human;
            g_nCameraCompanionMode = 1;
            human.SetMotion(1);
            Show(Find(*this, kRootWindow), false);
            LoadCameraPath("UI\\CreatePranCamAction");
            StartCameraPath(3);
            StopMovement();
        }
    }

    // The special object takes the camera where it stands.
    if (special && m_pMyHuman != nullptr && m_nSpecialCameraState == 0) {
        const int ozx = static_cast<int>(m_pMyHuman->m_fX) / kZoneUnits;
        const int ozz = static_cast<int>(m_pMyHuman->m_fZ) / kZoneUnits;
        // The own character must stand in zone 13 or 14 by 12, that is x from 3328 up to 3840 and
        // z from 3072 up to 3328. Elsewhere the special object appears without taking the camera.
        if ((ozx == 13 || ozx == 14) && ozz == 12) {
            FocusCameraOnEntity(&human);
            human.SetMotion(0);
        }
    }

    RefreshMenuButtons();
    human.m_byCellKind = rec.byCellKind >= 1 && rec.byCellKind <= 63 ? rec.byCellKind : 0;
    RaiseRefreshFlags();
    if (own && g_bBattleRunning) human.m_sHitReaction = -1;
    // The gate's arrival sets request 1 and the room flag. OnPacketRemoveObject does the reverse
    // with request 2 when it goes.
    if (human.m_sMobNumber == kGateMob && g_bBattleRunning && m_nBattleRoomKind == 2) {
        m_nBattleGateRequest = 1;
        m_bBattleRoomFlag = 1;
    }
    // Has to stay last: in this mode a character shows no effects, and this also takes off those
    // that the buff, aura and appear steps have just added.
    if (m_cEventMode1099 == 0) {
        human.ResetEffects();
        human.ClearEffectTable();
    }
}

// The first question about an id fixes its value, and later ones get it from the map even if the
// room has changed since. A room setting of 5 or more gives 0. Only the low byte is kept, so a
// limit of 300 would be 44.
int JFieldScene::BattleMemberValue(int nId) {
    const auto key = static_cast<uint16_t>(nId);
    const auto known = m_BattleMemberMap.find(key);
    if (known != m_BattleMemberMap.end()) return known->second;
    const BattlefieldRecord& row = battle_room::ModeRow(kTeamBattle);
    const int extra = m_BattleRoom.Header[kRoomExtraIndex];
    const auto value = static_cast<uint8_t>(extra < kExtraLimits ? row.nField80[extra] & 0xFF : 0);
    m_BattleMemberMap[key] = value;
    return value;
}

void JFieldScene::RaiseRefreshFlags() {
    // Hover tooltips are filled again and a battle's rosters take in who came or went.
    TooltipStale = 1;
    m_bBattleNewCharacters = 1;
}

void JFieldScene::RestoreMinimapWindow() {
    SControl* minimap = Find(*this, kMinimapWindow);
    // The position -9999 is the mark that SetUpCharacter moved the window away. A window that
    // stands anywhere else is left there.
    if (minimap != nullptr && minimap->m_sX == -9999)
        minimap->SetPosition(m_sMinimapSavedPos[0], m_sMinimapSavedPos[1]);
}

void JFieldScene::ApplyOwnSpawnValues(const MSG_SpawnObject& rec) {
    CharacterRecord& record = OwnRecord();
    for (int window : kOwnWindowsToHide) {
        if (Shown(Find(*this, window))) Show(Find(*this, window), false);
    }
    record.sBandCount = rec.cBandCount;
    g_sOwnFaction = rec.sFaction;
    SControl* scoreboard = Find(*this, kScoreboard);
    SControl* countdown = Find(*this, kBattleCountdown);
    // Faction 0 means the character is on no side, so everything of a battle is closed and the
    // rest of the method is skipped.
    if (rec.sFaction == 0) {
        m_nBattleEntryState = 0;
        if (Shown(scoreboard)) {
            Show(scoreboard, false);
            m_nBattleSecondsLeft = 0;
        }
        const bool groupOk = g_nServerGroup >= 0 && g_nServerGroup < kServerGroupCount;
        const bool channelOk = CurrentChannelIndex >= 0 && CurrentChannelIndex < kServerChannelCount;
        // The server table is read only with both indexes in range; otherwise the channel counts
        // as nation 0. The countdown closes only if the own nation differs from the channel's.
        const int serverNation =
            groupOk && channelOk ? g_ServerTable[g_nServerGroup][CurrentChannelIndex].nNation : 0;
        if (record.cNation != serverNation) {
            Show(countdown, false);
            m_byBattleCountdownResult = 255;
        }
        return;
    }
    SendScenePacket12296();
    if (Shown(Find(*this, kMoneyInputPanel))) {
        Show(Find(*this, kMoneyInputPanel), false);
        SetText(Find(*this, kMoneyInput), "");
    }
    if (Shown(countdown)) {
        Show(countdown, false);
        m_byBattleCountdownResult = 255;
    }
    // State 1 becomes 2 here, so a further spawn does not start the countdown again. The end lies
    // a minute past the seconds left: 300 seconds give 360000 ms from now.
    if (!g_bBattleRunning && m_nBattleEntryState == 1) {
        RequestToggleCharacterState(0, 1);
        m_nBattleEntryState = 2;
        std::memset(m_nBattleCounters, 0, sizeof(m_nBattleCounters));
        m_dwBattleCountdownEnd = GameTime() + static_cast<DWORD>((m_nBattleSecondsLeft + 60) * 1000);
        if (scoreboard != nullptr && !Shown(scoreboard)) {
            Show(scoreboard, true);
            SetText(Find(*this, 17814), StrDef(1221));
            Show(Find(*this, 17816), true);
            Show(Find(*this, 17817), true);
            SetText(Find(*this, 17810), StrDef(1225));
            SetText(Find(*this, 17812), StrDef(1226));
            // The marker stands on the left for faction 1 and on the right for every other side.
            if (SControl* marker = Find(*this, 17818)) marker->SetPosition(rec.sFaction == 1 ? 8 : 189, 19);
            Show(Find(*this, 17811), true);
            Show(Find(*this, 17813), true);
        }
    } else if (m_cEventMode1099 >= 0 && m_cEventMode1099 <= 4) {
        // Factions 1001 to 2000 are the second side. One pair of texts is gold for it and the
        // other for everybody else, so exactly one pair stands out.
        const bool second = rec.sFaction >= 1001 && rec.sFaction <= 2000;
        const uint32_t gold = 0xFFFFD144;
        const uint32_t white = 0xFFFFFFFF;
        SetTextColour(Find(*this, 24738), second ? gold : white);
        SetTextColour(Find(*this, 24740), second ? gold : white);
        SetTextColour(Find(*this, 24739), second ? white : gold);
        SetTextColour(Find(*this, 24741), second ? white : gold);
    }
}

// Builds the text under the name: nothing without a guild, the guild in angle brackets as a rule,
// nothing for players on a side while an event hides guilds, and a side text for Prans during
// events.
void JFieldScene::SetGuildLabel(JHuman& human, const MSG_SpawnObject& rec) {
    const int id = rec.Header.SenderId;
    char guild[sizeof(rec.szGuildName)];
    std::memcpy(guild, rec.szGuildName, sizeof(guild));
    char label[sizeof(guild) + 8] = {};
    const bool eventFlag = m_bInEvent1099 != 0 || m_bInEvent10AA != 0;
    if (guild[0] != '\0') {
        if (id < kFirstPranId || !eventFlag) {
            const bool hide =
                id < kFirstMonsterId && rec.sFaction != 0 && (m_bInEvent1099 != 0 || m_cEventMode10AA >= 0);
            if (!hide) std::snprintf(label, sizeof(label), "<%s>", guild);
        } else {
            // A Pran's label names its owner's side; an owner out of view gives an empty side.
            JHuman* owner = FindHumanById(id - kFirstPranId);
            // During a battle, or when the owner is in view without a side, this step is skipped
            // and the Pran keeps its guild name.
            if (!g_bBattleRunning && (owner == nullptr || owner->m_sFaction != 0)) {
                char side[256] = {};
                const int faction = owner != nullptr ? owner->m_sFaction : 0;
                const bool eventA = m_cEventMode1099 >= 0;
                const bool eventB = m_cEventMode10AA >= 0;
                if (owner != nullptr && (eventA || eventB) && faction >= 1 && faction <= 2000) {
                    // Factions up to 1000 are the first side and those from 1001 to 2000 the
                    // second, each counted from 1. Faction 1005 is therefore shown as number 5 of
                    // the second side.
                    const bool first = faction <= 1000;
                    if (g_nEdition == 6)
                        std::snprintf(side, sizeof(side), "%s",
                                      first && !eventA ? owner->m_NameLabel.GetText() : rec.szName);
                    else if (first)
                        FormatTableText(side, sizeof(side), StrDef(eventA ? 1998 : 2115), faction);
                    else
                        FormatTableText(side, sizeof(side), StrDef(eventA ? 1999 : 2116), faction - 1000);
                }
                FormatTableText(guild, sizeof(guild), StrDef(2003), static_cast<const char*>(side));
            }
            std::snprintf(label, sizeof(label), "<%s>", guild);
        }
    }
    human.m_GuildLabel.SetText(label);
}

void JFieldScene::ShowPranPortraits(int nPranItem) {
    auto show = [this](int nControl, bool bShown) { Show(Find(*this, nControl), bShown); };
    // Items below 105 hide all portraits, 105 to 110 show the first group and hide the second, and
    // 111 to 116 show both. Above 116 nothing changes.
    if (nPranItem < 105) {
        for (int control : kPranPortraits) show(control, false);
    } else if (nPranItem <= 110) {
        for (int control : {8529, 8530, 12063, 12064, 19733, 19734, 19735}) show(control, true);
        for (int control : {8550, 8551, 12066, 12067}) show(control, false);
    } else if (nPranItem <= 116) {
        for (int control : kPranPortraits) show(control, true);
    }
}

void JFieldScene::ApplyPartyMarks(JHuman& human) {
    const int id = human.m_nId;
    // An id of 0 would match every party place that holds 0, so it is turned away before the
    // search.
    if (id <= 0) return;
    for (int list = 0; list < 4; ++list) {
        const PartyGroupRecord& team = m_PartyTable.Groups[list];
        for (int place = 0; place < 6; ++place) {
            if (team.sIds[place] != id) continue;
            m_PartyTable.sOutOfView[list][place] = 0;
            const bool leader = team.sLeaderId == id;
            // List 0 gets mark 2 and priority 4, the other three mark 8 and priority 3. Outside
            // list 0 the leader's colour is used only for the active list; leaders of the others
            // look like plain members.
            if (list == 0) {
                human.m_byMarkKind = 2;
                human.m_dwMarkColour = leader ? 0xFF4DABE4 : 0xAA88AAFF;
                human.SetPriority(4);
            } else {
                human.m_byMarkKind = 8;
                human.m_dwMarkColour = leader && m_nActivePartyList == list ? 0xFF46DC19 : 0xAAAAFFAA;
                human.SetPriority(3);
            }
            human.m_bPartyMember = 1;
            MSG_PartyTargetMarks marks;
            std::memcpy(&marks, m_PartyMarkMessage, sizeof(marks));
            // The kept message carries this id only while it is sent. Afterwards the id is set
            // back to 0, and the other values stay for the next member.
            marks.nId = id;
            std::memcpy(m_PartyMarkMessage, &marks, sizeof(marks));
            SendClientMessage(m_PartyMarkMessage, sizeof(m_PartyMarkMessage));
            marks.nId = 0;
            std::memcpy(m_PartyMarkMessage, &marks, sizeof(marks));
            RefreshPartyRowColours();
        }
    }
}

void JFieldScene::ApplyAura(JHuman& human, const MSG_SpawnObject& rec) {
    int16_t aura[2] = {rec.sAura, 0};
    uint8_t level = 0;
    // For a mob the record's aura field is not an aura but its level, taken from the low byte. The
    // auras come from the mob's effect record, or are 0 if it has none.
    if (human.m_sMobNumber != 0) {
        aura[0] = aura[1] = 0;
        if (g_pEffectManager != nullptr) {
            if (const MobEffectRecord* mob = g_pEffectManager->GetMobEffect(human.m_sMobNumber)) {
                aura[0] = mob->Ani1Effect1;
                aura[1] = mob->Ani1Effect2;
            }
        }
        level = static_cast<uint8_t>(rec.sAura & 0xFF);
    }
    aura[0] = static_cast<int16_t>(EditionAura(aura[0], true));
    aura[1] = static_cast<int16_t>(EditionAura(aura[1], false));
    // For body 221 the place chooses the aura: standing on point 3 gives aura 94. The lists are
    // searched in turn, so a match in the second replaces one from the first.
    if (rec.sEquip[0] == 221) {
        for (const std::vector<FixedPoint>& list : g_AuraPositions) {
            const int index = FixedPointAt(list, kAuraPositionLimit, human);
            if (index >= 0) aura[0] = static_cast<int16_t>(91 + index);
        }
    }
    // If one of the two differs, both old effects are taken off. The new pair must be stored
    // before ReapplyWeaponEffects is called.
    if (aura[0] != human.m_sAura[0] || aura[1] != human.m_sAura[1]) {
        for (int16_t old : human.m_sAura) {
            if (old > 0) human.RemoveEffect(old);
        }
    }
    human.m_sAura[0] = aura[0];
    human.m_sAura[1] = aura[1];
    human.m_byAuraLevel = level;
    human.ReapplyWeaponEffects(1);
    if (rec.byKind == 24 && m_cEventStage < 4) {
        // Removed first, so that a refreshed character does not carry the effect twice.
        human.RemoveEffect(kStageEffect);
        human.AddEffect(kStageEffect);
    }
}

void JFieldScene::MarkArenaPoint(JHuman& human) {
    // Runs in one event mode and never for players. The position must be set before, as the point
    // is found by where the character stands.
    if (m_cEventMode1094 != 2 || human.IsPlayer()) return;
    const int point = FixedPointAt(g_ArenaPoints, kArenaPointLimit, human);
    if (point < 0) return;
    human.m_cArenaPoint = static_cast<int8_t>(point);
    human.m_nArenaValue = g_ArenaPoints[static_cast<size_t>(point)].value;
    // The hold lasts 5 seconds from the moment of placing.
    human.m_dwStillUntil = GameTime() + 5000;
}

// ---- leaving view ----

void JFieldScene::OnPacketRemoveObject(char* pMsg) {
    MSG_RemoveObject msg;
    std::memcpy(&msg, pMsg, sizeof(msg));
    const int id = msg.wId;
    // Done before the search for the slot, so the pointer is dropped and the controls are hidden
    // even if the Pran is no longer in the container.
    if (id == OwnCharacterId + kFirstPranId) {
        m_pOwnPran = nullptr;
        for (int control : kPranGoneControls) Show(Find(*this, control), false);
        if (g_pObjectManager != nullptr && OwnRecord().Equip[kEquipSlotPran].wItemId != 0)
            SetPranPortraitImages(93, 100, 0);
    }
    // The own character is never removed by this message; its slot lives outside the container's
    // coming and going.
    if (id == 0 || id == OwnCharacterId || m_pHumanContainer == nullptr) return;
    const int index = m_pHumanContainer->FindIndexById(id);
    JHuman* human = index >= 0 ? m_pHumanContainer->GetHuman(index) : nullptr;
    if (human == nullptr) return;
    if (m_cEventStage == 4 && m_bStageFlag != 0 && (human->m_cKind == 23 || human->m_cKind == 24)) return;

    for (int list = 0; list < 4; ++list) {
        for (int place = 0; place < 6; ++place) {
            if (m_PartyTable.Groups[list].sIds[place] != id) continue;
            // The member stays in the party and is only marked as out of view. ApplyPartyMarks
            // takes the mark back when the character returns.
            m_PartyTable.sOutOfView[list][place] = 1;
            RefreshPartyRowColours();
        }
    }

    int kind = msg.nKind;
    // In a battle the kind that was sent does not count: the gate fades for 3 seconds and
    // everybody else goes at once.
    if (g_bBattleRunning) {
        if (human->m_sMobNumber == kGateMob) {
            m_nBattleGateRequest = 2;
            m_bBattleRoomFlag = 0;
            UpdateHotKeySkillStates();
            for (int16_t aura : human->m_sAura) {
                if (aura > 0) human->ExpireEffect(aura);
            }
            kind = 1;
        } else {
            kind = 0;
        }
    }

    // Comes after the battle rule and overrides it: a character still standing on its arena point
    // goes without a fade.
    if (human->m_cArenaPoint >= 0 && FixedPointAt(g_ArenaPoints, kArenaPointLimit, *human) >= 0) kind = 0;

    const DWORD now = GameTime();
    auto removeNow = [&]() {
        RaiseRefreshFlags();
        if (g_bBattleRunning) m_RecentlyGone[id] = now;
        // An observer's camera must not stay on a slot that is about to be reused.
        JCamera* camera = g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
        if (camera != nullptr && camera->m_pTarget == human) SetCameraFocusEntity(nullptr);
        RemovePartyTargetMark(id);
        human->RemoveFromScene();
    };
    // The slot stays taken while it fades. Both marks are set together, which tells a spawn of the
    // same id to clear the slot instead of reviving the character.
    auto fade = [&](DWORD dwTime) {
        human->m_bDeadFade = 1;
        human->m_bRemoved = 1;
        human->m_dwSpawnTime = 0;
        human->m_dwRemoveFadeStart = now;
        human->m_dwRemoveFadeDuration = human->m_dwDelayedSpawnTime != 0 ? 10000 : dwTime;
    };
    switch (kind) {
        case 0:
            removeNow();
            break;
        case 1:
            fade(3000);
            break;
        case 2:
            fade(10000);
            break;
        case 3:
            fade(1000);
            human->AddEffect(id >= kFirstMonsterId ? kObjectAppearEffect : kPlayerAppearEffect);
            break;
        // During an event scene the fade lasts as long as the current step, from its start to the
        // end of its wait. Without such a step the character is removed as in the default case.
        case 5:
            if ((human->m_byEventState & 4) != 0 && g_pObjectManager != nullptr &&
                g_pObjectManager->m_dwEventWaitUntil != g_pObjectManager->m_dwEventStepStart) {
                fade(g_pObjectManager->m_dwEventWaitUntil - g_pObjectManager->m_dwEventStepStart);
                break;
            }
            [[fallthrough]];
        default:
            // The scene is stopped before the slot is cleared, so it does not go on with an actor
            // that has left. The server is told only if this character is the scene's actor.
            if (human->m_byEventState >= 1 && g_pObjectManager != nullptr) {
                if (g_pObjectManager->m_bEventObject && g_pObjectManager->m_pEventActor == human) {
                    SendHeaderOnly(kMsgStopEventScene);
                    g_pObjectManager->ClearEventFlag();
                }
                g_pObjectManager->StopEventScene(1);
            }
            RemovePartyTargetMark(id);
            human->RemoveFromScene();
            break;
    }
}

// ---- one value of a character in view ----

void JFieldScene::OnPacketObjectStateByte(char* pMsg) {
    MSG_ObjectStateByte msg;
    std::memcpy(&msg, pMsg, sizeof(msg));
    if (msg.Header.Size != sizeof(msg)) return;
    // Ids have 16 bits, though the message sends 32. A larger value becomes -1 and is not cut
    // down: 0x10005 would otherwise hit character 5.
    JHuman* human = FindHumanById(
        static_cast<int>(msg.dwId & 0xFFFF) == static_cast<int>(msg.dwId) ? static_cast<int>(msg.dwId) : -1);
    if (human == nullptr) return;
    // The own relation is also kept in the scene, as in SpawnOwnCharacter, so both have to change
    // together.
    if (human == m_pMyHuman) m_byOwnRelation = static_cast<uint8_t>(msg.dwRelation);
    human->SetRelationFlag(static_cast<int>(msg.dwRelation & 0xFF));
}

void JFieldScene::OnPacketObjectValues(char* pMsg) {
    MSG_ObjectValues msg;
    std::memcpy(&msg, pMsg, sizeof(msg));
    JHuman* human = FindHumanById(msg.wId);
    if (human == nullptr) return;
    human->m_wDisplayValue = msg.wValue;
    human->m_byAttackFlags = msg.byAttackFlags;
}

void JFieldScene::OnPacketObjectTitle(char* pMsg) {
    MSG_ObjectTitle msg;
    std::memcpy(&msg, pMsg, sizeof(msg));
    JHuman* human = FindHumanById(
        static_cast<int>(msg.dwId & 0xFFFF) == static_cast<int>(msg.dwId) ? static_cast<int>(msg.dwId) : -1);
    if (human == nullptr) return;
    if (human == m_pMyHuman && g_pObjectManager != nullptr) {
        OwnRecord().sBandCount = static_cast<int16_t>(msg.dwBandCount & 0xFFFF);
        UpdateStatDetailText();
    }
    // The count is held to 255 before the band is looked up, so 300 gives the same band as 255.
    human->m_byBand =
        static_cast<uint8_t>(BASE_GetBand(static_cast<int>(std::min<uint32_t>(msg.dwBandCount, 255))));
    // Must follow the new band, so that the colour is worked out from the character's present
    // values.
    human->m_NameLabel.SetColor(human->GetNameColor());
}

void JFieldScene::OnPacketSpecialObjectGone(char* pMsg) {
    MSG_SpecialObjectGone msg;
    std::memcpy(&msg, pMsg, sizeof(msg));
    if (msg.Header.Size != sizeof(msg)) return;
    for (int slot = 0; slot < kVehicleSlots; ++slot) {
        JVehicle* vehicle = m_pVehicles[slot];
        // Empty places and vehicles with a negative key are passed over. The search ends with the
        // first vehicle that has the key.
        if (vehicle == nullptr || vehicle->m_cKey < 0 || vehicle->m_cKey != msg.wVehicleKey) continue;
        vehicle->StampDeck(1);
        vehicle->ResetRoute();
        if (m_pHumanContainer != nullptr) m_pHumanContainer->SetRideStateForKey(slot, 0);
        break;
    }
}
