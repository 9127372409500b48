// Moved to data/trade_entries.h, where the controls can read it too.
#pragma once

#include "data/trade_entries.h"
