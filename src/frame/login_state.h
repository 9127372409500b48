// What the player chose at login and the rest of the client reads afterwards.
#pragma once

#include <cstdint>

// The server group (0 to 6) chosen at login; the login scene sets it when the game server accepts
// the login. Item names with a nation take the nation's name from this group.
extern int g_nServerGroup;
// The own character's id, set on entering the world; every request carries it as sender id.
extern uint16_t OwnCharacterId;
// The channel (0 to 31) of the server group chosen at login; channel 16 is a special channel.
extern int g_nServerChannel;
