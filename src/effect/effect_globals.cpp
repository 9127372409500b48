/*
 * Defines the global blur pointer, null until other code sets it.
 */
#include "effect/effect_manager.h"
#include "effect/jblur.h"

JBlur* g_pBlur = nullptr;
