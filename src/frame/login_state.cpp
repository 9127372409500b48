#include "frame/login_state.h"

int g_nServerGroup = 0;
int g_nServerChannel = 0;
uint16_t OwnCharacterId = 0;
