/*
 * Holds the bytes of the pending trade message, zeroed at start-up.
 */
#include "data/trade_entries.h"

uint8_t g_PendingTrade[kPendingTradeSize] = {};
