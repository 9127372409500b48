// The requests the combat code sends besides the spell start (spell_messages.h): a motion change,
// the revive request and a hot-key slot cleared; the buff dropped and the fire request of a cast or
// basic attack, which the request boxes send too, are in base/shared_requests.h. And what the combat
// files share: the refusal notices, the riding test and the own position the server last heard.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/message_types.h"
#include "base/msg_header.h"
#include "base/shared_requests.h"

class JFieldSceneAB;
class JHuman;

#pragma pack(push, 1)
struct MSG_MotionRequest {
    MSG_Header Header;
    int32_t nMotion;
    int32_t nZero;
};

struct MSG_Revive {
    MSG_Header Header;
};

// A hot-key slot set or cleared; the server sends the same record to set a slot, and answers a
// clear with the slot's update.
struct MSG_HotKeySlot {
    MSG_Header Header;
    int32_t nSlot;  // 0..31 (0..2 on the Pran's bar); below 0 from the server: clear all
    int32_t nKind;
    int32_t nId;
};
#pragma pack(pop)

static_assert(sizeof(MSG_MotionRequest) == 20);
static_assert(sizeof(MSG_Revive) == 12);
static_assert(sizeof(MSG_HotKeySlot) == 24);
static_assert(offsetof(MSG_HotKeySlot, nKind) == 16);

namespace combat {

// Skill ids the combat code sends: 1..11999 (0 is the basic attack); target ids at most 10239.
inline constexpr int kLastSkillId = 11999;
inline constexpr int kLastTargetId = 10239;
// Buff abilities: the riding buff, a skill that adds a buff.
inline constexpr int kRidingAbility = 262;
inline constexpr int kBuffAddingAbility = 162;
// Notices of the refusals.
inline constexpr int kTextActionsLocked = 2130;
inline constexpr int kTextCooldown = 286;
inline constexpr int kTextMana = 263;
inline constexpr int kTextHitPoints = 264;

// The own character rides: it has a mount item and a riding index.
bool Rides(const JHuman& human);
// The index of the own buff of the riding ability (0 or less: none).
int RidingBuffIndex();
// Sends the buff drop for a buff slot.
void SendCancelBuff(int nBuffIndex);
// The cooldown notice and its grey row of the system list.
void ShowCooldownNotice(JFieldSceneAB& scene);
// Turns the head-up display's walk toggle off when it is on.
void SwitchOffWalkToggle(JFieldSceneAB& scene);
// Stops following anyone.
void DropFollowOrder(JFieldSceneAB& scene);
// The point one unit ahead of a character, along its facing.
void PointAhead(const JHuman& human, float* pX, float* pZ);
// A world coordinate as the integer cell the map rules take; a coordinate that is no number, or
// lies far outside any map, reads as cell 0 (an empty cell outside the loaded window).
int CellOf(float fCoordinate);

}  // namespace combat
