// The readers of the fixed-size game tables of the catalogue that have no module of their own.
// Each takes no arguments and returns 1 when its files opened (and passed their check), else 0;
// the few without a result are marked. Storage: map_tables.h, crafting_records.h,
// refining_records.h, battle_tables.h, relic_records.h, title_records.h, mount_tables.h,
// ui_tables.h.
#pragma once

// Map and positions.
void BASE_LoadMap();
// The source name is not read; only the table is. Keeps the count within 0..2048.
int BASE_LoadNpcPos(const char* source_name, const char* table_name);
int BASE_LoadMobPosInfo();
int BASE_LoadObjPosInfo();
int BASE_LoadWoodenSign();
int BASE_LoadMapAtt();

// Crafting and refining.
int BASE_LoadMakeItems();
int BASE_LoadRecipe();
int BASE_LoadRecipeRate();
int BASE_LoadReinforceAW();
int BASE_LoadReinforce2();
int BASE_LoadReinforce3();
int BASE_LoadGearCore();
int BASE_LoadConvertCore();
int BASE_LoadOverCore();
int BASE_LoadStoneTables();
int BASE_LoadEventTrade();
int BASE_LoadDU();

// Battle, relic, title and arena tables.
int BASE_LoadBF();
int BASE_LoadSPosition();
int BASE_LoadBPosition();
int BASE_LoadEasing();
int BASE_LoadSiege01();
int BASE_LoadSiege02();
int BASE_LoadDun();
int BASE_LoadExtractEvent();
int BASE_LoadPRR();
int BASE_LoadRU();
int BASE_LoadRSV();
int BASE_LoadReliqueIcon();
int BASE_LoadTitle();
int BASE_InitArenaCharInfo();

// Mounts, vehicles and the Pran.
// The source name is not read (it may be null); only the table is.
int BASE_LoadMount(const char* source_name, const char* table_name);
int ReadMountChange();
int BASE_InitVehicleInfo();
int BASE_InitMeshVehicle();
int BASE_LoadPranRSP02();
// A missing file shows "Can't read UI\AdultPranWing.bin"; the caller goes on.
int BASE_LoadAdultPranWing();

// Interface tables.
void BASE_LoadDiceDun();
void BASE_LoadBK();
int BASE_InitFBName();
int BASE_LoadART();
int BASE_LoadCCEG();
int BASE_LoadETSSCMsg();
int BASE_LoadETSMsg();
int BASE_LoadETSSetting();
int BASE_LoadETSStage2Obj();
int BASE_LoadEAMsg();
int BASE_LoadGCDesc();
int BASE_LoadConvertCoreDesc();
int BASE_LoadOverCoreDesc();
int BASE_LoadEventTradeDesc();
int BASE_LoadPuzzleShopMenu();
int BASE_LoadPuzzleCoupon();
int BASE_LoadPuzzleShop();
int BASE_LoadEMD();
int BASE_LoadMM();
// Fails also when the bytes, summed as signed values, give 0.
int BASE_LoadGM();
int BASE_LoadGuild();
// Read each time the world scene builds its interface; a missing file leaves both blocks zero.
int BASE_LoadSaleType();
