// Moved to data/mail_entry.h, where the controls can read it too.
#pragma once

#include "data/mail_entry.h"
