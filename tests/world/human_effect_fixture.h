// Characters with the real effect pool: a character in slot kSlot of the scene's container, and
// effect definitions a test writes part by part.
#pragma once

#include <memory>

#include "effect/effect_manager.h"
#include "effect/jeffect.h"
#include "human_fixture.h"
#include "world/jhuman_container.h"

namespace human_test {

constexpr int kSlot = 2;

class EffectWorld : public HumanWorld {
protected:
    EffectWorld() {
        effects = std::make_unique<EffectManager>();
        human = scene.m_pHumanContainer->GetHuman(kSlot);
        Build(*human, 3);
        human->m_fX = 100;
        human->m_fHeight = 10;
        human->m_fZ = 200;
    }
    ~EffectWorld() override { human->ResetEffects(); }
    EffectTables& Tables() { return *effects->m_pTables; }
    // Definition `id`: parts of the given letters and record indices at (body, mount) points.
    struct Part {
        char letter;
        int16_t index;
        uint8_t body;
        uint8_t mount;
    };
    void Define(int id, std::initializer_list<Part> parts) {
        EffectDefinition& d = Tables().SkillEffect[id];
        d = {};
        int n = 0;
        for (const Part& p : parts) {
            d.cPartKind[n] = p.letter;
            d.sPartIndex[n] = p.index;
            d.byAttachPoint[n] = p.body;
            d.bySecondAttachPoint[n] = p.mount;
            ++n;
        }
    }
    int LiveCount() const {
        int live = 0;
        for (int i = 0; i < kEffectPoolSize; ++i) live += effects->m_pEffects[i]->m_bFree ? 0 : 1;
        return live;
    }
    JEffect* At(int16_t handle) const { return effects->GetEffect(handle); }

    std::unique_ptr<EffectManager> effects;
    JHuman* human = nullptr;
};

}  // namespace human_test
