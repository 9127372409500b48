// The skill definition record: skills, buffs, passive states and special abilities. Record n of the
// skill table is skill id n (1 to 11999); record 0 is never used and an id outside the table means
// no skill.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kSkillRecordCount = 12000;

// 720 bytes of 32-bit little-endian values and two texts. Fields named by offset are carried from
// the source unchanged; the client gives them no single meaning.
struct SkillRecord {
    int32_t nField0;             // shared by the buff lists and party buff icons
    int32_t nReqLevel;           // the trainer list greys the skill below this minus 1
    int32_t nMaxLevel;           // of the group of 16 ids, read from the group's first skill
    int32_t nLevel;              // shown before the name
    int32_t nField16;            //
    char szFirstName[64];        //
    char szName[64];             // display name
    int32_t nReqValue;           // required amount of a 16-bit value of the character record
    int32_t nReqValue64;         // required amount of a 64-bit value, compared as 64-bit
    int32_t nClass;              // 0 every class, else a class code admitting its whole family
    int32_t nField160;           //
    int32_t nField164;           //
    int32_t nKind;               // kind 4 is timed by nFireTime and nCastTime together
    int32_t nField172;           // read when a skill is used
    int32_t nField176;           // read when a skill is used
    int32_t nField180;           //
    int32_t nCooldown;           // ms; the skill-cooldown message overwrites it with the server's value
    int32_t nField188;           //
    int32_t nTargetType;         // 1-4 ahead, 5 ground ahead at 0.9 range, 11-14 ground area, else target
    int32_t nField196;           //
    int32_t nField200;           //
    int32_t nRange;              //
    int32_t nAreaRadius;         // of a ground-area skill (its cursor is drawn twice as wide)
    int32_t nField212;           //
    int32_t nField216;           // read by attacks, skill use and automatic actions
    int32_t nField220;           //
    int32_t nField224;           // read with the buff lists, timed states and party buff icons
    int32_t nField228;           //
    int32_t nField232;           //
    int32_t nEffectAbility[3];   // what a use of the skill does
    int32_t nEffectValue[3];     //
    int32_t nBuffAbility[4];     // what the skill grants while in a buff list
    int32_t nBuffValue[4];       //
    int32_t nField292;           //
    int32_t nPassiveAbility[3];  // what a learned passive grants
    int32_t nPassiveValue[3];    //
    int32_t nCastTime;           // ms until the cast fires; kind 4: the longest the cast may run
    int32_t nField324;           //
    int32_t nFireTime;           // kind 4: ms after which the cast fires
    int32_t nField332;           //
    int32_t nField336;           //
    int32_t nField340;           //
    int32_t nField344;           //
    int32_t nField348;           //
    int32_t nField352;           // read by the spell start, cooldowns, animations and action results
    int32_t nField356;
    int32_t nField360;
    int32_t nField364;
    int32_t nField368;
    int32_t nField372;
    int32_t nField376;
    int32_t nField380;
    int32_t nField384;
    int32_t nField388;
    int32_t nField392;
    int32_t nField396;
    int32_t nField400;
    int32_t nField404;
    int32_t nField408;
    int32_t nGroundEffect;    // shown under the ground-area cursor
    int32_t nField416;        // written from hexadecimal
    int32_t nField420;        //
    uint32_t dwField424;      //
    char szDescription[256];  //
    int32_t nField684;        //
    int32_t nField688;        //
    int32_t nBuffGroup;       // two skills of one non-zero group do not stand together
    int32_t nBuffSubType;     // asked for when a buff is sought by ability
    int32_t nField700;        //
    int32_t nField704;        //
    int32_t nField708;        //
    int32_t nField712;        //
    int32_t nField716;        //
};
static_assert(sizeof(SkillRecord) == 720);
static_assert(offsetof(SkillRecord, nReqLevel) == 4);
static_assert(offsetof(SkillRecord, nLevel) == 12);
static_assert(offsetof(SkillRecord, szFirstName) == 20);
static_assert(offsetof(SkillRecord, szName) == 84);
static_assert(offsetof(SkillRecord, nReqValue) == 148);
static_assert(offsetof(SkillRecord, nClass) == 156);
static_assert(offsetof(SkillRecord, nKind) == 168);
static_assert(offsetof(SkillRecord, nCooldown) == 184);
static_assert(offsetof(SkillRecord, nTargetType) == 192);
static_assert(offsetof(SkillRecord, nRange) == 204);
static_assert(offsetof(SkillRecord, nAreaRadius) == 208);
static_assert(offsetof(SkillRecord, nEffectAbility) == 236);
static_assert(offsetof(SkillRecord, nEffectValue) == 248);
static_assert(offsetof(SkillRecord, nBuffAbility) == 260);
static_assert(offsetof(SkillRecord, nBuffValue) == 276);
static_assert(offsetof(SkillRecord, nPassiveAbility) == 296);
static_assert(offsetof(SkillRecord, nPassiveValue) == 308);
static_assert(offsetof(SkillRecord, nCastTime) == 320);
static_assert(offsetof(SkillRecord, nFireTime) == 328);
static_assert(offsetof(SkillRecord, nField352) == 352);
static_assert(offsetof(SkillRecord, nField356) == 356);
static_assert(offsetof(SkillRecord, nField408) == 408);
static_assert(offsetof(SkillRecord, nGroundEffect) == 412);
static_assert(offsetof(SkillRecord, dwField424) == 424);
static_assert(offsetof(SkillRecord, szDescription) == 428);
static_assert(offsetof(SkillRecord, nField684) == 684);
static_assert(offsetof(SkillRecord, nBuffGroup) == 692);
static_assert(offsetof(SkillRecord, nBuffSubType) == 696);
static_assert(offsetof(SkillRecord, nField716) == 716);

extern SkillRecord g_SkillData[kSkillRecordCount];
// The 12-byte version text of the skill table; the game login request carries it.
extern char g_szSkillDataVersion[12];

namespace game_tables {

// The record of a skill id, null outside 1..11999. The mutable form is for the skill-cooldown
// message, the one writer of the table after loading.
const SkillRecord* FindSkill(int skill_id);
SkillRecord* FindSkillForCooldown(int skill_id);

// The three kinds of (ability, value) pairs of a skill.
enum class SkillPairs : uint8_t { kEffect, kBuff, kPassive };
// The largest value among the pairs of that kind whose ability id equals `ability`; 0 when none
// matches.
int32_t LargestSkillPairValue(const SkillRecord& skill, SkillPairs pairs, int ability);

}  // namespace game_tables
