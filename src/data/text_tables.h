// Name and text tables: monster and nation names, the curse-word and ban-word lists, the user
// groups of the login scene, loading tips, effect and random-option texts and the navigation list.
// Every text of these tables ends with a 0 inside its slot once read.
#pragma once

#include <cstdint>

inline constexpr int kMonsterNameCount = 4096;
inline constexpr int kNationNameCount = 35;
inline constexpr int kWordListCount = 6144;
inline constexpr int kUserGroupCount = 2;
inline constexpr int kLoadTipCount = 30;

struct CurseEntry {
    char szWord[48];
    char szReplacement[48];
};
static_assert(sizeof(CurseEntry) == 96);

// Name of monster id n (1 to 4095); entry 0 stays empty.
extern char g_szMonsterName[kMonsterNameCount][128];
// Seven server groups of five nations: name (group * 5 + nation - 1).
extern char g_szNationName[kNationNameCount][32];
extern CurseEntry g_CurseWord[kWordListCount];
extern char g_szBanWord[kWordListCount][48];
// Words in use of g_szBanWord; the reader keeps it within 0..6144.
extern int32_t g_nBanWordCount;

// Per group: group code, account prefix, display name.
extern char g_szUserGroup[kUserGroupCount][3][128];
extern int g_nUserGroup;  // the chosen group, 0 or 1

// Each tip is five lines of 128 bytes.
extern char g_szLoadTip[kLoadTipCount][5][128];
// 1 plus the highest tip number whose text is not empty (1 when all are empty).
extern int g_nLoadTipCount;

// Ability id -> format of an option's text (512 texts of 96 bytes), and the second effect table.
extern char g_szEffectDesc[512][96];
extern uint8_t g_RandomOptionStr2[49152];
extern uint8_t g_RandomOption[8160];
extern uint8_t g_RandomOptionStr[21760];
extern uint8_t g_Navi[7600];
// Effect\MSwing.bin, read whole; nothing reads the table.
extern uint8_t g_MSwing[114688];

int BASE_LoadMN();
int BASE_LoadNN();
int BASE_LoadCurse();
int BASE_LoadBW();
// Reads "UserGroup.ini"; a missing file shows "Can't open UserGroup.ini" and posts the quit message.
void BASE_LoadUserGroup();
// The source name is not read (it may be null); only the table is.
int BASE_LoadLoadText(const char* source_name, const char* table_name);
int BASE_LoadEFDesc();
int BASE_LoadRandomOption();
int BASE_LoadNavi();
// Clears the weapon swing table and reads Effect\MSwing.bin; 0 when missing. Nothing calls it.
int BASE_LoadMSwing();
