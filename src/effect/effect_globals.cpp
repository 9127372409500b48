#include "effect/effect_manager.h"
#include "effect/jblur.h"

JBlur* g_pBlur = nullptr;
EffectManager* g_pEffectManager = nullptr;
