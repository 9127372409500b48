// The tables read by start-up before the application object exists. Each returns 1 when the table
// was read and 0 when it failed.
#pragma once

// The edition's text table "UI/strdef%d.bin" into StrDefTable.
int BASE_LoadStrDef();
// "SL.bin"; start-up ends when it fails.
int BASE_ReadSL();
// "UI/TCC.bin".
int BASE_LoadTCC();
