// Moved to data/special_items.h, where the controls can read it too.
#pragma once

#include "data/special_items.h"
