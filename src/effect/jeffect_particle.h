// The particle emitter effect (pool group 4). The class's own start, update and drawing arrive with
// its own work; until then the pool holds objects that carry the class's kind and the base's
// behaviour.
#pragma once

#include <cstdint>

#include "effect/effect_records.h"
#include "effect/jeffect.h"

class JEffectParticle : public JEffect {
public:
    JEffectParticle() { m_sKind = kEffectKindParticle; }
};
