// The title tables of UI/Title.bin: by title index 1 to 255 (0 stays empty) and level 0 to 3.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

inline constexpr int kTitleCount = 256;
inline constexpr int kTitleLevelCount = 4;
inline constexpr int kTitleAbilityCount = 3;

// One level of a title: 56 bytes at index * 224 + level * 56 of the file.
struct TitleLevelRecord {
    uint8_t byField0;                      //
    uint8_t byQualifyType;                 // 0 to 26
    int16_t sField2;                       //
    int16_t sAbility[kTitleAbilityCount];  // ability ids the level grants
    int16_t sValue[kTitleAbilityCount];    // their values
    char szName[32];                       // NUL-padded; may fill all 32 bytes
    uint8_t byField48;                     // read by the title list
    uint8_t byField49;                     //
    int16_t sField50;                      // always 0
    int32_t nField52;                      // written from hexadecimal
};
static_assert(sizeof(TitleLevelRecord) == 56);
static_assert(offsetof(TitleLevelRecord, byQualifyType) == 1);
static_assert(offsetof(TitleLevelRecord, sField2) == 2);
static_assert(offsetof(TitleLevelRecord, sAbility) == 4);
static_assert(offsetof(TitleLevelRecord, sValue) == 10);
static_assert(offsetof(TitleLevelRecord, szName) == 16);
static_assert(offsetof(TitleLevelRecord, byField48) == 48);
static_assert(offsetof(TitleLevelRecord, byField49) == 49);
static_assert(offsetof(TitleLevelRecord, nField52) == 52);

extern TitleLevelRecord g_TitleLevel[kTitleCount][kTitleLevelCount];
extern char g_szTitleLevelText[kTitleCount][kTitleLevelCount][64];
extern char g_szTitleText[kTitleCount][128];

namespace game_tables {

// By title index (1 to 255) and level (0 to 3); null outside.
const TitleLevelRecord* FindTitleLevel(int title, int level);
const char* FindTitleLevelText(int title, int level);
const char* FindTitleText(int title);
// The level's name: the converter copies it with a bound of 32 bytes, so it may fill the field
// without a terminator.
std::string_view TitleName(const TitleLevelRecord& level);

}  // namespace game_tables
