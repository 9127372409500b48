#include "frame/login_state.h"

int g_nServerGroup = 0;
