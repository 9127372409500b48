// The trailing ribbon effect (pool group 6). The class's own start, update and drawing arrive with
// its own work; until then the pool holds objects that carry the class's kind and the base's
// behaviour.
#pragma once

#include <cstdint>

#include "effect/effect_records.h"
#include "effect/jeffect.h"

class JEffectTail : public JEffect {
public:
    JEffectTail() { m_sKind = kEffectKindTail; }
};
