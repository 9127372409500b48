// The player of a recording of the game connection's message stream (base/packet_recorder.h holds
// the recorder and its state).
#pragma once

#include <cstdint>

#include "base/packet_recorder.h"

// The player's step at game time `dwNow` (VeylApp::StepReplay with the clock's time): dispatches
// every recorded message due before then, in file order; at the end of the recording, or at a
// record that does not fit it, the replay stops and the current scene's notice panel says so.
void ReplayDueMessages(uint32_t dwNow);
