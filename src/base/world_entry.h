// What entering the world leaves behind for the in-game subsystems: the measured round trip to the
// game server and the latency allowance the attack timing subtracts, the server's clock offset,
// the session number, the chosen character's intro flag and the character-selection state read
// after it.
#pragma once

#include <cstdint>

// The last measured round trip (ms, signed) to the game server: the enter-world request's, then
// each ping reply's.
extern int32_t PingRoundTrip;
// 0 before a round trip is known or after a negative one, else 2 x round trip + 10 held within
// 150..200 ms.
extern int32_t LatencyAllowance;
// The allowance of a round trip, computed in 64 bits so that no round trip wraps.
int32_t LatencyAllowanceFor(int64_t nRoundTrip);
// Measures a round trip: stores it and its allowance.
void SetPingRoundTrip(int32_t nRoundTrip);

// Server wall-clock seconds minus the local wall-clock seconds at entering the world; turns the
// server's expiry times into local ones.
extern int32_t ServerClockOffset;
// The session number of the enter-world data; the login after a server move sends it.
extern int32_t g_nSessionNumber;
// The chosen character's intro flag, for the world's intro camera.
extern int8_t g_cIntroFlag;
// The own record's option value (record byte 76), read by the options window.
extern uint32_t g_dwCharacterOptionValue;
// The speed cap of the game server (message 4169); above 0 the own character's walking speed is
// capped.
extern int32_t g_nSpeedCap;

// The slot (0 to 2) chosen in character selection, -1 while none is.
extern int SelectedCharacterSlot;
// Set while the new character's story sequence plays.
extern int32_t g_bStoryRunning;
