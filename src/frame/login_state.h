// What the player chose at login and the rest of the client reads afterwards.
#pragma once

#include <cstdint>

// The server group (0 to 6) chosen at login; the login scene sets it when the game server accepts
// the login. Item names with a nation take the nation's name from this group.
extern int g_nServerGroup;
// The own character's id, set on entering the world; every request carries it as sender id.
extern uint16_t OwnCharacterId;
// The current channel index (0 to 31) within the server group.
extern int g_nChannel;
// The account name (32 bytes, zero-terminated) and number of the login; the number names the
// quest-log file and marks its owner.
extern char g_szAccount[32];
extern int32_t g_nAccountNumber;
// The character slot (0 to 2) chosen in the character selection.
extern uint8_t g_nSelectedSlot;
