// The three tables the program entry reads before the window exists. Their storage: StrDefTable
// (data/strdef_table.h), g_ServerTable and g_TCC (data/startup_records.h).
#pragma once

// Reads the edition's text table "UI/strdef%d.bin"; 0 when it does not open (texts stay empty).
int BASE_LoadStrDef();
inline constexpr const char* kServerListFile = "SL.bin";
// Reads and descrambles "SL.bin"; 0 when it does not open, which ends start-up.
int BASE_ReadSL();
// Reads "UI/TCC.bin" after clearing it; 0 when missing.
int BASE_LoadTCC();
