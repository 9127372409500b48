// The billboard effect: a textured quad over a key cycle (pool group 5). The class's own start, update and
// drawing arrive with its own work; until then the pool holds objects that carry the class's kind and the
// base's behaviour.
#pragma once

#include <cstdint>

#include "effect/effect_records.h"
#include "effect/jeffect.h"

class JEffectBillBoard : public JEffect {
public:
    JEffectBillBoard() { m_sKind = kEffectKindBillboard; }
};
