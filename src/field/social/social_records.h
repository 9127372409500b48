// Moved to data/social_records.h, where the controls can read it too.
#pragma once

#include "data/social_records.h"
