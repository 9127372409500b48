#include "world/world_field_state.h"

int32_t g_bNpcTalkView = 0;
int32_t g_nPranInteractionMode = 0;
int32_t g_bObserverMode = 0;
int32_t g_bZoneEvent = 0;
int32_t g_bBattleRunning = 0;
int16_t g_sOwnBattleTeam = 0;
int32_t g_nCurrentNation = 0;
uint8_t g_bTeamHpBars = 0;
int16_t g_sAlliedNation = 0;
int32_t g_bBattle = 0;
