// The developer converters that turn spreadsheet and text sources into the binary tables the
// readers load. Nothing in the client calls them. Each reads one source from the program folder,
// checks it row by row, fills the same global table the reader fills and writes the file the
// reader expects; 1 on success, 0 on failure. A failure before the output is written leaves no
// file, and an output is written beside the old file and renamed over it, so a failed write keeps
// the old one.
#pragma once

#include <cstdint>

// "./Itemlist%d.csv" of the edition into "ItemList%d.bin" (g_ItemList, g_szItemListVersion).
// 1 when no row was faulty. Strict mode ends the conversion at the first faulty row with a box and
// no file; lenient mode counts the fault, stores the row and returns 0 after writing the file.
int BASE_InitItemList(int strict);
// "./Skilldata%d.csv" into "SkillData%d.bin" (g_SkillData, g_szSkillDataVersion). 1 when no row
// was faulty and skill 2913's class reads 31.
int BASE_InitSkillData(int strict);

// Monster names: "UI/MobName.txt" (else "../../MobName.txt", which the path resolver refuses as
// outside the program folder) into "UI/MN.bin", each byte plus its position.
int BASE_InitMobName();
// Ban words from the named source into "UI/BW.bin" with the word count after the table.
int BASE_InitBanWord(const char* source_name);
// "UI/Stat.csv" into "UI/Stat.bin" (g_Stat).
int BASE_InitStat();

namespace table_converters {

// Fields of the item and skill converters that can be checked without a source file.
inline constexpr int kItemColumns = 96;
inline constexpr int kSkillColumns = 89;
inline constexpr int kCheckValue = -99;

}  // namespace table_converters

// The battle, class and event tables: each its source into its file and global table.
int BASE_InitStatusPoint();  // "UI/StatusPoint.csv"; a row number above 2000 fails without a file
int BASE_InitSiege01();      // "UI/Siege01.csv", `TableKey`
int BASE_InitSiege02();      // "UI/Siege02.csv", `TableKey`
int BASE_InitEasing();       // "UI/Easing01.csv" into "UI/Easing.bin", `TableKey`
int BASE_InitDungeon();      // "UI/Dungeon.csv" into "UI/Dun.bin"
int BASE_InitBF();           // "UI/BFSetting.csv" into "UI/BF.bin"
// "UI\BattlePosition.csv" and "UI\StartPosition.csv" into "UI\BPosition.bin" and "UI\SPosition.bin";
// a text without a comma fails without a file.
int BASE_InitBattlePosition();
int BASE_InitStartPosition();
// "UI/ExtractWeaponEvent.csv" then "UI/ExtractArmorEvent.csv" into "UI/ExtractEvent.bin".
int BASE_InitDisassembleEventItem();
// "UI/PrisonRandReward.csv" into "UI/PRR.bin"; reads the largest stacks of g_ItemList.
int BASE_InitPrisonRandReward();
// "UI/SetItem.csv" into g_SetItem (zeroed first), written by BASE_WriteSetItem.
int BASE_InitSetItem();

// "UI/MountChange.csv" into "UI/MountChange.bin" (g_MountChange); a wrong check value or an
// eleventh entry of a group fails without a file.
int BASE_InitMountChange();
// "UI/pranRSP02.csv" into g_PranDraw (zeroed first); every block's weights must add up to 1000.
// Writes no file: BASE_WritePranRSP02 does.
int BASE_InitPranRSP02();

// Crafting: "UI/MakeItems.csv" (a row needing less than 1 ends it; `report` shows the box),
// "UI/Recipe.csv" (then the rate converter, whose result it returns), "UI/RecipeRate.csv" and
// "UI/GearCore.csv", each into its ".bin" beside it.
int BASE_InitMakeItems(int report);
int BASE_InitRecipe();
int BASE_InitRecipeRate();
int BASE_InitGearCore();

// The premium shop: "UI/Premium.csv" into "UI/PI.bin" (g_PremiumItem), scrambled with
// `ItemTableKey` and checksummed from offset 320. A wrong check value ends it without a file;
// `report` shows the failures in boxes, else they are silent.
int BASE_InitPremium(int report);
// "UI/Title.csv" into "UI/Title.bin" (g_TitleLevel, g_szTitleLevelText, g_szTitleText); the first
// bad row ends it with a box captioned "Title.csv" and no file.
int BASE_InitTitle();
// Relics: "UI/ReliqueUpgrade.csv" into "UI/RU.bin" (g_RelicUpgrade) in source order, and
// "UI/ReliqueSafetimeValue.csv" into "UI/RSV.bin" (g_SafetimeValue) by effect name.
int BASE_InitReliqueUpgrade();
int BASE_InitReliqueSafetimeValue();
// The second monster-name table: `source` into "MN.bin" (g_szMonsterName), each byte plus its
// position. The usual source lies above the program folder, which the path resolver refuses, so a
// caller that keeps it inside passes its own path.
int BASE_InitRealMobName(const char* source = "../../RealMobName.txt");

// Refining: "UI/Reinforce02.csv" and "UI/Reinforce03.csv" into "UI/Reinforce2.bin" and
// "UI/Reinforce3.bin"; "UI/ReinforceA01.csv" and "UI/ReinforceW01.csv" into their ".bin" files,
// each scrambled with `TableKey` on its own (both sources must open).
int BASE_InitReinforce2();
int BASE_InitReinforce3();
int BASE_InitReinforceAW();
// Stones: the first bad row ends each with a box captioned with the source's name and no file.
int BASE_InitStoneReinforce();   // "UI/StoneReinforce.csv" into "UI/StoneReinforce.bin"
int BASE_InitStoneSynthesize();  // "UI/StoneSynthesize.csv" into "UI/StoneSynthesize.bin"
// "StoneList.csv" into g_StoneList only; listed ids must be items of kind 8 in g_ItemList.
int BASE_InitStoneList();
// "UI/OverCore.csv": a heading, the settings line (two settings, three rates), a heading, then
// (item id, group) pairs, into "UI/OverCore.bin". Settings out of range or a 94th pair fail.
int BASE_InitOverCore();

// Routines kept with the converters that nothing calls: two that only return 1, three that zero
// a table and return 1, and one that makes the folder of the program file the program folder
// (a path without a separator is tried whole; 0 when that is no folder).
inline constexpr int kIconItemListCount = 1024;
// The item ids of the 25-slot icon list (2048 bytes).
extern uint16_t g_IconItemList[kIconItemListCount];
int BASE_InitReserved1();
int BASE_InitReserved2();
int BASE_InitConvertCore();
int BASE_InitIconItemList();
int BASE_InitMapAttWindow();
int BASE_SetWorkingFolder(const char* program_path);
