// The skill definition record. Record n of the skill table is skill id n (1 to 11999).
#pragma once

#include <cstdint>

inline constexpr int kSkillRecordCount = 12000;

// 720 bytes; fields are named by the skill rules that read them.
struct SkillRecord {
    uint8_t Data[720];
};
static_assert(sizeof(SkillRecord) == 720);

extern SkillRecord g_SkillData[kSkillRecordCount];
// The 12-byte version text of the skill table; the game login request carries it.
extern char g_szSkillDataVersion[12];
