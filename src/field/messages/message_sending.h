// The in-game scene's way to send: the checked send of base/outgoing_messages.h (SendClientMessage,
// SendRecord, SendTypedRecord, SendHeaderOnly), which the sign-in, the character selection and the
// world's objects share, so that every message of the game connection meets one check.
#pragma once

#include "base/outgoing_messages.h"
