// Moved to data/party_match_records.h, where the controls can read it too.
#pragma once

#include "data/party_match_records.h"
