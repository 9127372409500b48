#include "effect/jblur.h"

JBlur* g_pBlur = nullptr;
