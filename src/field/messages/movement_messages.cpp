// A character in view moving or placed, its state byte, stance, hit points and mana, an item's
// result, its nation and guild label, and the own character's mount-skill cooldown and state
// icon. The own character's placement by the server loads the zones around it behind the fade
// panel and closes the work windows; its walk orders go through the own movement.
#include "field/messages/movement_messages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/app_state.h"
#include "base/edition.h"
#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "data/character_record.h"
#include "data/mount_tables.h"
#include "data/object_manager_state.h"
#include "data/skill_record.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_tables.h"
#include "environment/jsky.h"
#include "field/core/field_scene.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/message_support.h"
#include "field/messages/spawn_messages.h"
#include "render/colours.h"
#include "render/jfont3.h"
#include "render/jfont3_manager.h"
#include "ui/sbutton.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/jskin_mesh.h"
#include "world/jvehicle.h"
#include "world/mesh_manager.h"

// Follows the own character's state byte; ApplyObjectState writes it, from the button's selection
// where that button exists.
int32_t g_bSeated = 0;
// The effect OnPacketObjectHpMp adds to a character that gains hit points in mode 2. At 0 or below
// no effect is added.
int32_t g_nHealEffect = 0;

namespace {

using namespace field_controls;
using field_rules::RunningTime;

constexpr int kSpecialServer = 16;
constexpr int kEventRegion = 100;
constexpr float kWorldUnits = 4096.0f;
constexpr float kDegreesToRadians = 3.1415927f / 180.0f;
// A walk of more than 80 units is a jump the character makes at once.
constexpr float kFarMoveSquared = 6400.0f;
constexpr int kPlacedEffect = 14;
constexpr int kNormalCursor = 0;

constexpr int kItemProcessSubWindow = 13201;
constexpr int kItemWindow = 13153;
constexpr int kEventWindow = 19713;
constexpr int kEventWindowKind = 33;
constexpr int kTimedActionDialog = 8337;
constexpr int kPranWindow = 8518;
constexpr int kPranNameLabel = 8521;
constexpr int kNationMark = 8531;
constexpr int kNationText = 8562;
constexpr int kNationIcon = 11038;
constexpr int kNationNameCopies[] = {11028, 15643};
constexpr int kNoNationText = 276;
constexpr int kPranStanceText = 911;
constexpr int kRevivedText = 747;

// The timed actions the server's hit points end: a revive wait, and the timed revive.
constexpr int kTimedReviveWait = 6;
constexpr int kTimedRevive = 8;
// The scene message box's purpose of the revive choice.
constexpr int kRevivePurpose = 5;
constexpr int kHuntingSound = 65;

constexpr int kFallMotion = 30;
constexpr int kLyingMotion = 31;
constexpr int kKnockedMotion = 29;

constexpr uint32_t kHostileBar = 0xAAFF2200;
constexpr uint32_t kFriendlyBar = 0x8800AA00;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kOwnHealColour = 0xFF44FF44;
constexpr uint32_t kManaColour = 0xFF5555FF;

// Both edges count as on the map, so 0 and 4096 pass, while NaN and the infinities fail.
bool OnMap(float v) {
    return std::isfinite(v) && v >= 0 && v <= kWorldUnits;
}

// A coordinate as a whole number; never out of the int range.
int Trunc(float v) {
    // Converting a float beyond the int range is undefined in C++, so the value is clamped first.
    // NaN and the infinities give 0, and the fraction is cut towards zero: -1.7 gives -1.
    return std::isfinite(v) ? static_cast<int>(std::clamp(v, -1.0e9f, 1.0e9f)) : 0;
}

// A character named by a 32-bit id field; none for an id no character can have.
JHuman* FindBy32(JFieldSceneAB& scene, uint32_t dwId) {
    // The range is checked before the id is narrowed to int, so 0xFFFFFFFF cannot turn into -1 and
    // be looked up. Id 0 passes the check and gives null in InView.
    return dwId <= 0xFFFF ? InView(scene, static_cast<int>(dwId)) : nullptr;
}

// The name of a nation of the current server group; null for a nation outside 1..5 or a group
// outside 0..6.
const char* NationName(int nNation) {
    if (nNation < 1 || nNation > 5 || g_nServerGroup < 0 || g_nServerGroup > 6) return nullptr;
    // The table is flat with five names to a group: group 2, nation 3 is entry 2 * 5 + 3 - 1 = 12.
    return g_szNationName[g_nServerGroup * 5 + nNation - 1];
}

// A number floating up from above the character for 800 ms.
void FloatNumber(JFieldSceneAB& scene, const JHuman& human, int64_t nValue, uint32_t dwColour) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(nValue));
    FloatText(scene, human, digits, dwColour, 0, 800);
}

}  // namespace

void field_controls::FloatText(JFieldSceneAB& scene, const JHuman& human, const char* szText,
                               uint32_t dwColour, DWORD dwDelay, DWORD dwDuration, float fScale) {
    // The text is dropped silently when there is no pool or no free entry, so callers need not
    // check for either.
    if (scene.m_pFloatingTexts == nullptr) return;
    JFont3* text = scene.m_pFloatingTexts->Alloc();
    if (text == nullptr) return;
    const int height = g_pApp != nullptr ? g_pApp->m_nScreenHeight : 600;
    const int x = Trunc(human.m_NameLabel.m_TextSprite.fX);
    // The rise scales with the screen height: 100 pixels at 600 lines, 180 at 1080. Multiplying
    // before dividing keeps the whole-number result from losing the fraction early.
    const int y = Trunc(human.m_NameLabel.m_TextSprite.fY) - 100 * height / 600;
    text->Start(szText, x, y, dwColour, fScale, dwDelay, 0, dwDuration, 0, 130);
}

// Speeds 21 to 25 count as 20 while 26 and above stay as sent, so 23 gives 20 and 26 gives 26.
int ObjectMoveSpeed(const MSG_ObjectMove& msg) {
    return msg.cSpeed >= 21 && msg.cSpeed <= 25 ? 20 : msg.cSpeed;
}

// The first rule that fits decides: a kind named in the message, then the run flag, then the
// speed. As the speed is the adjusted one, 23 counts as 20 and gives kind 3, while 26 gives kind
// 4.
int ObjectMoveKind(const MSG_ObjectMove& msg) {
    if (msg.cMoveKind > 0) return msg.cMoveKind;
    if ((msg.byFlags & kMoveRun) != 0) return 25;
    return ObjectMoveSpeed(msg) > 25 ? 4 : 3;
}

// ---- moving and placing ----

void JFieldScene::OnPacketObjectMove(char* pMsg) {
    const auto msg = ReadMessage<MSG_ObjectMove>(pMsg);
    if (!Reaches(msg.Header, offsetof(MSG_ObjectMove, byVehicle) + 1)) return;
    // A position that is no number or lies off the map is never used.
    if (!OnMap(msg.fX) || !OnMap(msg.fZ)) return;
    const int id = msg.Header.SenderId;
    JHuman* human = InView(*this, id);
    const DWORD now = GameTime();
    if (human == nullptr) {
        // On this channel, for land numbers below 100, spawn records are kept for characters out
        // of view. The move then updates the record and nothing is asked of the server; elsewhere
        // the character's data is requested. Without a stored record the move is dropped.
        const bool cached = g_pMeshManager != nullptr && CurrentChannelIndex == kSpecialServer &&
                            m_sLandNumber < kEventRegion;
        if (!cached) {
            RequestEntityInfo(id, 0);
            return;
        }
        if (SpawnRecordEntry* entry = g_pMeshManager->FindSpawnRecord(static_cast<uint16_t>(id))) {
            // The stored message is plain bytes, so it is copied into a record, given the new
            // position and copied back. Without the second copy the change would be lost.
            MSG_SpawnObject record;
            std::memcpy(&record, entry->byMessage, sizeof(record));
            record.fX = msg.fX;
            record.fZ = msg.fZ;
            std::memcpy(entry->byMessage, &record, sizeof(record));
            if (entry->dwHold == 1) entry->dwHold = 0;
            entry->dwStoredTime = now;
        }
        return;
    }
    const bool own = human == m_pMyHuman;

    human->m_cVehicleKey = static_cast<int8_t>(msg.byVehicle);
    // Cleared for every move and set to 2 below when a vehicle is named, so a move with vehicle 0
    // also ends an earlier ride.
    human->m_byRideState = 0;

    // The sender is looked for in four groups of six places. The first match sets its flag,
    // recolours the rows and ends both loops; a sender in no group still gets the member mark.
    if ((msg.byFlags & kMovePartyMark) != 0 && !own) {
        human->m_bPartyMember = 1;
        bool found = false;
        for (int list = 0; list < 4 && !found; ++list) {
            for (int place = 0; place < 6 && !found; ++place) {
                if (m_PartyTable.Groups[list].sIds[place] != id) continue;
                m_PartyTable.sOutOfView[list][place] = 1;
                RefreshPartyRowColours();
                found = true;
            }
        }
    }

    // The world point and the point on the vehicle the character stands on.
    float world[2] = {msg.fX, msg.fZ};
    // Both points start as the message's own and part when a vehicle with the named key is found:
    // world gains the vehicle's displacement and local gains its travel. Without a vehicle they
    // stay equal.
    float local[2] = {msg.fX, msg.fZ};
    if (msg.byVehicle != 0) {
        human->m_byRideState = 2;
        for (JVehicle* vehicle : m_pVehicles) {
            if (vehicle == nullptr || vehicle->m_cKey < 0 || vehicle->m_cKey != msg.byVehicle) continue;
            float displacement[2], travel[2];
            GetVehicleOffsets(vehicle, displacement, travel);
            world[0] += displacement[0];
            world[1] += displacement[1];
            local[0] += travel[0];
            local[1] += travel[1];
        }
        // The check at the top covered the message's coordinates alone. The offsets added since
        // could make the sums infinite or NaN, which must not reach the character's position.
        if (!std::isfinite(world[0]) || !std::isfinite(world[1]) || !std::isfinite(local[0]) ||
            !std::isfinite(local[1]))
            return;
    }

    if ((msg.byFlags & kMovePlaced) != 0) {
        PlaceMovedObject(*human, msg, world, local);
        return;
    }

    human->m_cMoveSpeed = static_cast<int8_t>(ObjectMoveSpeed(msg));
    const int kind = ObjectMoveKind(msg);
    // The own character walks through MovePlayerTo and its companions, which also need the
    // server's position and the goals. Other characters walk with their own MoveTo below.
    if (own) {
        m_bConfirmedWalk = 1;
        m_fServerPosX = local[0];
        m_fServerPosZ = local[1];
        MovePlayerTo(msg.fX, msg.fZ, kind);
        MovePlayerOnVehicle(world[0], human->m_fHeight, world[1]);
        SetOwnMoveGoals(msg.fX, msg.fZ, 1, 2);
        m_wPathMoving = 0;
        m_dwServerMoveOrderTime = RunningTime(now);
        return;
    }
    // MoveTo comes first because the distance is taken from the path's start and target
    // afterwards. A path of 60 by 60 gives 7200, above 6400, so the character is placed at once;
    // 48 by 64 gives exactly 6400 and stays a walk.
    human->MoveTo(msg.fX, msg.fZ, kind, 0, 0);
    const float dx = human->m_fPathTargetX - human->m_fPathStartX;
    const float dz = human->m_fPathTargetZ - human->m_fPathStartZ;
    if (dx * dx + dz * dz > kFarMoveSquared) PlaceMovedObject(*human, msg, world, local);
}

void JFieldScene::PlaceMovedObject(JHuman& human, const MSG_ObjectMove& msg, const float* world,
                                   const float* local) {
    // Any character gets its position and heading here, also when a walk turned out too long. The
    // rest, from the zones to the windows and the move state, is done for the own character alone.
    const bool own = &human == m_pMyHuman;
    if (own) {
        m_sLandNumber = static_cast<int16_t>(
            CheckMoveLand(static_cast<float>(Trunc(world[0])), static_cast<float>(Trunc(world[1]))));
        // The placement loads the zones itself: the next own spawn need not.
        m_bWarpOnSpawn = 0;
        // An automatic run would carry on towards its former goal after the placement, so it ends
        // here, and its button is released to match.
        m_bAutoRun = 0;
        if (m_pAutoRunButton != nullptr) m_pAutoRunButton->SetSelected(0);
        if (m_pSky != nullptr) m_pSky->StopTransition();
    }
    auto place = [&]() {
        // The height is looked up anew on each call, at the world point. That matters for the own
        // character, which is placed a second time after Warp.
        human.SetPosition(world[0], GetHeight(world[0], world[1], nullptr, m_bUseNaviMesh, human.m_nId),
                          world[1]);
        // This call takes the message's own point, without the vehicle's offsets.
        human.SetPositionNow(msg.fX, msg.fZ);
    };
    place();
    // The heading comes in degrees and is turned to radians, so 90 becomes about 1.571. The other
    // two angles are kept.
    human.SetAngleNow(human.m_vAngle[0], static_cast<float>(msg.sHeading) * kDegreesToRadians,
                      human.m_vAngle[2]);
    if (!own) return;

    // Every stored point is overwritten, so no position from before the placement is left in the
    // history.
    for (float* point : m_fPositionHistory) {
        point[0] = msg.fX;
        point[1] = msg.fZ;
    }
    m_fServerPosX = msg.fX;
    m_fServerPosZ = msg.fZ;
    m_bConfirmedWalk = 0;
    // The deck position takes the point with the vehicle's travel added, while the server position
    // above takes the message's point. Off a vehicle the two are the same.
    m_fDeckPosX = local[0];
    m_fDeckPosZ = local[1];
    m_wPathMoving = 0;
    m_dwServerMoveOrderTime = RunningTime(GameTime());
    m_dwArrivalTime = m_dwServerMoveOrderTime;

    // The panel goes up before Warp so that the zones load behind it.
    if (g_pObjectManager != nullptr) g_pObjectManager->ShowFadePanel();
    Warp(0, Trunc(world[0]), Trunc(world[1]), 0);
    // The first placement read its height before the zones around the target were loaded, so it is
    // repeated now that the ground there is available.
    place();
    if (human.m_bHidden == 0) human.AddEffect(kPlacedEffect);
    MovePlayerOnVehicle(local[0], human.m_fHeight, local[1]);
    SetOwnMoveGoals(msg.fX, msg.fZ, 0, 0);

    SControl* processing = Find(*this, kItemProcessSubWindow);
    if (Shown(processing)) {
        Show(processing, false);
        // The marks belong to the processing window just hidden; left in place they would outlast
        // it.
        ClearInventoryMarks(-1);
    }
    SControl* itemWindow = Find(*this, kItemWindow);
    // The item window is not hidden by this line while a timed action is running, that is, while
    // its start time is nonzero.
    if (Shown(itemWindow) && m_dwTimedActionStart == 0) Show(itemWindow, false);
    if (m_dwProcessStart != 0) ResetServiceWindow();
    CloseAllWindows();
    SControl* eventWindow = Find(*this, kEventWindow);
    if (Shown(eventWindow)) {
        // An open message box is put away along with the event window, and the close notice for
        // kind 33 is sent before the window is hidden.
        if (Shown(m_pMessageBox)) m_pMessageBox->Show(0);
        SendCloseNotice(kEventWindowKind);
        Show(eventWindow, false);
    }
    SetCursor(g_hCursors[kNormalCursor]);
}

// Sets the goal and every follow point to one place, leaving each point's middle coordinate alone.
// A walk ordered by the server passes the states 1 and 2; a placement passes 0 and 0, with no
// movement left to finish.
void JFieldScene::SetOwnMoveGoals(float x, float z, int nFirstState, int nSecondState) {
    m_fMoveGoalX = x;
    m_fMoveGoalZ = z;
    for (float* point : m_fFollowPoints) {
        point[0] = x;
        point[2] = z;
    }
    m_nAutoMoveState[0] = nFirstState;
    m_nAutoMoveState[1] = nSecondState;
}

// ---- state, stance and item results ----

void JFieldScene::OnPacketObjectMode(char* pMsg) {
    const auto msg = ReadMessage<MSG_ObjectMode>(pMsg);
    if (!Reaches(msg.Header, offsetof(MSG_ObjectMode, cState) + 1)) return;
    if (JHuman* human = InView(*this, msg.Header.SenderId)) ApplyObjectState(human, msg.cState);
}

void JFieldSceneB::ApplyObjectState(JHuman* pHuman, int nState) {
    pHuman->m_byNameState = static_cast<uint8_t>(nState);
    if (pHuman == m_pMyHuman) {
        if (m_pHudButton8243 != nullptr) {
            m_pHudButton8243->SetSelected(nState != 0 ? 1 : 0);
            g_bSeated = m_pHudButton8243->m_bSelected;
        } else {
            g_bSeated = nState != 0 ? 1 : 0;
        }
        if (m_pHumanContainer != nullptr) m_pHumanContainer->UpdateNameColours();
        if (m_pSelectedTarget != nullptr) SelectTarget(m_pSelectedTarget);
    }
    const bool hostile = pHuman->IsHostile() != 0;
    pHuman->m_HpBar.dwColor = hostile ? kHostileBar : kFriendlyBar;
    if (g_bBattle == 0) return;
    if (pHuman->IsPlayer()) pHuman->m_NameLabel.SetColor(hostile ? kRed : kWhite);
    if (!hostile && pHuman->m_byNameState != 0) pHuman->m_NameLabel.SetColor(pHuman->GetNameColor());
}

void JFieldScene::OnPacketObjectStance(char* pMsg) {
    const auto msg = ReadMessage<MSG_ObjectStance>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    // The own pran has the own id plus a fixed offset. Stance 1 hides its window; any other stance
    // shows a notice with its name, opens the window and starts motion 1.
    if (msg.dwId == static_cast<uint32_t>(OwnCharacterId + kFirstPranId)) {
        SControl* window = Find(*this, kPranWindow);
        if (msg.nStance == 1) {
            Show(window, false);
        } else {
            // The name comes from the window's label. If that control is missing or is no text,
            // the notice is made with an empty name.
            auto* label = dynamic_cast<SText*>(Find(*this, kPranNameLabel));
            char text[kStrDefLength * 2];
            FormatTableText(text, sizeof text, StrDef(kPranStanceText),
                            label != nullptr ? label->GetText() : "");
            if (m_pNoticePanel != nullptr) m_pNoticePanel->ShowNotice(text, 0, 0, 3000);
            Show(window, true);
            if (JHuman* pran = FindBy32(*this, msg.dwId)) pran->SetMotion(1);
        }
    }
    // Runs for the own pran too, after the branch above, so its stance is applied after motion 1
    // was started.
    if (JHuman* human = FindBy32(*this, msg.dwId)) human->SetStance(msg.nStance);
}

void JFieldScene::OnPacketItemUseEffect(char* pMsg) {
    const auto msg = ReadMessage<MSG_ItemUseEffect>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    if (JHuman* human = FindBy32(*this, msg.dwId)) OnItemUseResult(human, msg.nValue);
}

// ---- hit points and mana ----

void JFieldScene::OnPacketObjectHpMp(char* pMsg) {
    auto msg = ReadMessage<MSG_ObjectHpMp>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    const int id = msg.Header.SenderId;
    // Points above the maximum are cut to it before anything uses them: 1200 of 1000 counts as
    // 1000. Values below zero pass unchanged.
    msg.nHP = std::min(msg.nHP, msg.nMaxHP);
    if (g_pObjectManager == nullptr) return;

    // The pran's record is updated before the view check further down, so its points stay current
    // even while the pran is not in view.
    if (id == OwnCharacterId + kFirstPranId) {
        PranRecord& pran = g_pObjectManager->m_PranRecord;
        pran.nHP = msg.nHP;
        pran.nMP = msg.nMP;
        pran.nMaxHP = msg.nMaxHP;
        pran.nMaxMP = msg.nMaxMP;
        RefreshPranHpMp();
    }
    if (g_pMeshManager != nullptr && CurrentChannelIndex == kSpecialServer && m_nSceneID == kSceneField &&
        m_sLandNumber < kEventRegion && id != 0) {
        if (SpawnRecordEntry* entry = g_pMeshManager->FindSpawnRecord(static_cast<uint16_t>(id))) {
            MSG_SpawnObject record;
            std::memcpy(&record, entry->byMessage, sizeof(record));
            record.nHP = msg.nHP;
            record.nMaxMP = msg.nMaxMP;
            std::memcpy(entry->byMessage, &record, sizeof(record));
        }
    }

    const bool own = id == OwnCharacterId;
    JHuman* human = InView(*this, id);
    if (human == nullptr) return;
    // A reference to the own record, which keeps the former points until the end of this handler.
    // The revival check below relies on that.
    CharacterRecord& record = OwnRecord();

    // Own hit points above zero end a pending revive of either type. The type is tested for the
    // timed revive before it is cleared, since that one alone sets the revived mark.
    if (own && msg.nHP > 0 &&
        (m_nTimedActionType == kTimedReviveWait || m_nTimedActionType == kTimedRevive)) {
        if (m_nTimedActionType == kTimedRevive) m_bRevived = 1;
        Show(Find(*this, kTimedActionDialog), false);
        m_nTimedActionType = 0;
        m_nTimedActionLength = 0;
        m_dwTimedActionStart = 0;
    }

    // Taken before SetHitPoints overwrites it; the floating numbers and the tests for death and
    // revival compare against it.
    const int before = human->m_nHP;
    // Mode 0 changes the points without floating numbers, and so does a hidden root window.
    if (msg.nMode != 0 && Shown(m_pRootWindow)) {
        // The difference of two 32-bit values can exceed 32 bits, so it is taken in 64. A fall
        // from 500 to 380 gives -120 and floats as 120.
        const int64_t change = static_cast<int64_t>(msg.nHP) - before;
        if (change < 0) FloatNumber(*this, *human, -change, own ? kRed : kWhite);
        if (change > 0) {
            FloatNumber(*this, *human, change, own ? kOwnHealColour : kWhite);
            if (msg.nMode == 2 && g_nHealEffect > 0) human->AddEffect(g_nHealEffect);
        }
        // Mana floats when it rises; spending it shows no number.
        const int64_t manaGain = static_cast<int64_t>(msg.nMP) - human->m_nMP;
        if (manaGain > 0) FloatNumber(*this, *human, manaGain, kManaColour);
    }

    if (before <= 0 && msg.nHP > 0) {
        if (own && g_pFModManager != nullptr) g_pFModManager->StopSound(kHuntingSound);
        // The motion is remembered once, so both tests below see the one from before any change. A
        // falling character goes through the lying motion and then to motion 0, a lying one
        // straight to 0, and other motions continue.
        const int motion = human->m_nMotion;
        if (motion == kFallMotion) human->SetMotion(kLyingMotion);
        if (motion == kFallMotion || motion == kLyingMotion) human->SetMotion(0);
        if (own) {
            m_dwOwnReviveTime = RunningTime(GameTime());
            if (human->m_pSkinModel != nullptr) {
                human->m_pSkinModel->m_bHoldFrame = 0;
                human->m_pSkinModel->m_bDeathPlayed = 0;
            }
        }
    } else if (before != 0 && msg.nHP <= 0) {
        // Reached when the points end at zero or below after a value other than 0, so going from 0
        // to 0 starts no fall. A character already knocked, falling or lying is not made to fall
        // again.
        const int motion = human->m_nMotion;
        if (motion != kKnockedMotion && motion != kFallMotion && motion != kLyingMotion)
            human->SetMotion(kFallMotion);
        UpdateDurabilityWarning();
    }

    // Uses the record's former points, not the character's, so the notice appears once: the record
    // is brought up to date at the end of this handler.
    if (own && record.nHP <= 0 && msg.nHP > 0) {
        // The box is shared, so it is closed only if it is asking the revive question; a box open
        // for another purpose stays.
        if (Shown(m_pMessageBox) && MessageBoxPurpose() == kRevivePurpose) m_pMessageBox->Show(0);
        ShowNoticeText(kRevivedText);
    }

    // For ids above the first monster id, a maximum of 0 or less leaves the hit points as they
    // were. The mana is set in either case.
    if (id <= kFirstMonsterId || msg.nMaxHP > 0) human->SetHitPoints(msg.nHP, msg.nMaxHP);
    human->SetManaPoints(msg.nMP, msg.nMaxMP);
    if (msg.nHP > 0) human->m_bDeadFade = 0;

    if (!own) return;
    record.nHP = msg.nHP;
    record.nMP = msg.nMP;
    record.nMaxHP = msg.nMaxHP;
    record.nMaxMP = msg.nMaxMP;
    SizeOwnGauges(*this, msg.nHP, msg.nMaxHP, msg.nMP, msg.nMaxMP);
    RefreshHpMpText();
}

// ---- nation and guild label ----

void JFieldScene::OnPacketObjectGuildName(char* pMsg) {
    const auto msg = ReadMessage<MSG_ObjectGuildName>(pMsg);
    // The message needs to reach just the first byte of the name. One that ends sooner than the
    // field is still taken, as the zeros of the receive copy end the name.
    if (!Reaches(msg.Header, offsetof(MSG_ObjectGuildName, szGuildName) + 1)) return;
    JHuman* human = FindBy32(*this, msg.dwId);
    if (human == nullptr) return;
    const int nation = msg.sNation;
    // The character's own marks change only while both event modes are negative. The own record
    // and interface further down follow the message in either case.
    if (m_cEventMode1099 < 0 && m_cEventMode10AA < 0) {
        // The nation is kept counted from 1 with 0 for none, the name plate's from 0: nation 3 is
        // stored as 3 and 2, nation 0 as 0 and -1.
        human->m_cNation = static_cast<uint8_t>(nation > 0 ? nation : 0);
        human->m_cNamePlateNation = static_cast<int8_t>(nation - 1);
        human->SetGuildIndex(msg.sGuild);
        human->m_sGroup2 = msg.sGuild2;
        char label[sizeof(msg.szGuildName) + 8] = {};
        // At most 30 characters of the name are taken, and an empty name leaves the label empty
        // instead of showing bare brackets.
        if (msg.szGuildName[0] != '\0') std::snprintf(label, sizeof label, "<%.30s>", msg.szGuildName);
        human->m_GuildLabel.SetText(label);
    }
    if (human == m_pMyHuman) {
        CharacterRecord& record = OwnRecord();
        record.cNation = static_cast<int8_t>(nation);
        record.sGuildId = msg.sGuild;
        SetFrame(m_pGuildMark, msg.sGuild);
        ShowOwnNationMarks(nation);
        RefreshMenuButtons();
    }
    // Repeated for all names, since a new nation or guild can change how characters stand to each
    // other.
    if (m_pHumanContainer != nullptr) m_pHumanContainer->UpdateNameColours();
}

void JFieldSceneB::ShowOwnNationMarks(int nNation) {
    const char* name = NationName(nNation);
    SControl* label = Find(*this, kNationText);
    SControl* mark = Find(*this, kNationMark);
    if (nNation >= 1) {
        SetText(label, name != nullptr ? name : "");
        if (mark != nullptr) {
            const int width = name != nullptr ? static_cast<int>(std::strlen(name)) * 8 : 0;
            if (label != nullptr) mark->SetPosition(static_cast<int16_t>(label->m_sX + width), mark->m_sY);
            SetFrame(mark, nNation - 1);
        }
    } else {
        SetText(label, StrDef(kNoNationText));
    }
    Show(mark, nNation >= 1);
    if (nNation < 1 || nNation > 31) return;
    SetFrame(Find(*this, kNationIcon), nNation - 1);
    for (int copy : kNationNameCopies) SetText(Find(*this, copy), name != nullptr ? name : "");
}

// ---- the own character's mount-skill cooldown and state icon ----

void JFieldScene::OnPacketSpecialCooldown(char* pMsg) {
    const auto msg = ReadMessage<MSG_SpecialCooldown>(pMsg);
    if (!Reaches(msg.Header, offsetof(MSG_SpecialCooldown, byEntry) + 1)) return;
    // A mount form has two skill entries here, 0 and 1. A remaining time of 0 is ignored, so this
    // message never ends a cooldown early.
    if (msg.byEntry > 1 || m_pMyHuman == nullptr || msg.dwRemaining == 0) return;
    if (m_nMountForm < 0 || m_nMountForm >= kMountCount) return;
    const int skill = g_Mount[m_nMountForm].sSkill[msg.byEntry];
    if (skill <= 0) return;
    const int64_t length = field_rules::SkillView(skill).Cooldown();
    const int64_t remaining = msg.dwRemaining;
    // With as much or more remaining than the whole cooldown, the start would lie at or after the
    // present, so the message is ignored.
    if (remaining >= length) return;
    // The cooldown began as long ago as it has run already.
    const DWORD start = GameTime() + static_cast<DWORD>(remaining - length);
    // With a length of 10000, 4000 remaining and a clock of 50000, the start is 44000. The
    // negative difference wraps as a DWORD and the sum wraps back to the right time.
    m_dwMountSkillStart[msg.byEntry] = RunningTime(start);
    // The end is at least 1000 after the start, even for a shorter cooldown; in the example above
    // it is 54000.
    m_dwMountSkillEnd[msg.byEntry] = RunningTime(start + static_cast<DWORD>(std::max<int64_t>(length, 1000)));
}

void JFieldScene::OnPacketStateIcon(char* pMsg) {
    const auto msg = ReadMessage<MSG_StateIcon>(pMsg);
    if (!Reaches(msg.Header, offsetof(MSG_StateIcon, byValue) + 1)) return;
    if (g_pObjectManager == nullptr) return;
    // A reference, so the assignments in the switch below change the object manager's value
    // itself.
    uint8_t& stored = g_pObjectManager->m_byStateIcon;
    stored = msg.byValue;
    // Without the ornament the value stays stored exactly as received; the replacements below are
    // made only together with a frame.
    if (m_pEditionOrnament == nullptr) return;
    int frame = 0;
    switch (msg.byValue) {
        case 1:
            frame = 1;
            stored = 2;
            break;
        case 3:
            // Edition 3 shows frame 3 and keeps the value 3. In other editions 3 is treated like
            // 1: frame 1, with 2 stored.
            frame = g_nEdition == 3 ? 3 : 1;
            if (g_nEdition != 3) stored = 2;
            break;
        case 2:
        case 4:
            // Values 2 and 4 show frame 2 and are stored as 1, the counterpart of value 1, which
            // is stored as 2. A value outside 1 to 4 shows frame 0 and stays as sent.
            frame = 2;
            stored = 1;
            break;
        default:
            break;
    }
    SetFrame(m_pEditionOrnament, frame);
}
