#include "frame/login_state.h"

int g_nServerGroup = 0;
uint16_t OwnCharacterId = 0;
int g_nChannel = 0;
char g_szAccount[32] = {};
int32_t g_nAccountNumber = 0;
uint8_t g_nSelectedSlot = 0;
