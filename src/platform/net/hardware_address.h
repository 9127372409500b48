// The machine's network hardware address and a node value made once per run, for the callers that
// identify the machine to a server.
#pragma once

#include <cstdint>

namespace platform::net {

// The hardware address of the first network interface that is not the loopback one: its length
// (at most 8 bytes are written to `out`), or 0 when there is none.
int FirstHardwareAddress(uint8_t out[8]);

// Six random bytes with the multicast bit set (as a random UUID node is made), the same for the
// whole run.
void RunNodeId(uint8_t out[6]);

}  // namespace platform::net
