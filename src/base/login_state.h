// What the player chose at login and the rest of the client reads afterwards.
#pragma once

#include <cstdint>

// The server group (0 to 6) chosen at login; the login scene sets it when the game server accepts
// the login. Item names with a nation take the nation's name from this group.
extern int g_nServerGroup;
// The own character's id, set when the game server accepts the login; every request carries it as
// sender id.
extern uint16_t OwnCharacterId;

// The channel (0 to 24) of the chosen server.
extern int CurrentChannelIndex;
// The login server's answer: the session id and the key the game login and the server move send.
extern int32_t LoginSessionId;
extern uint32_t LoginKey;
// The account as the game login sent it.
inline constexpr int kLoginAccountNameSize = 32;
extern char LoginAccountName[kLoginAccountNameSize];
// The move key of the server's move order, sent back in the login on the new server.
extern int32_t g_nMoveKey;
// The character list the game server answered the login with; character selection reads it.
inline constexpr int kCharacterListRecordSize = 336;
extern uint8_t CharacterListRecord[kCharacterListRecordSize];
// The first four characters of the keypad code, kept when the game server accepts.
extern char LoginPinPrefix[4];
// The server list's sort mode (0 to 3), drawn at random.
extern int ServerSortMode;
// Per-channel values of the channel list's reply (channels 0 to 14), shown in the channel rows and
// read by the in-game server window.
inline constexpr int kChannelValueCount = 15;
extern int32_t ChannelValuesA[kChannelValueCount];
extern int32_t ChannelValuesB[kChannelValueCount];
// The account number of the login; it names the quest-log file and marks its owner.
extern int32_t g_nAccountNumber;
// The character slot (0 to 2) chosen in the character selection.
extern uint8_t g_nSelectedSlot;
