// Moved to data/battle_records.h, where the controls can read it too.
#pragma once

#include "data/battle_records.h"
