// What the effect store's tests stand on: a program folder holding the effect tables, a current
// scene with its character container, and the store itself.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "base/options.h"
#include "effect/effect_manager.h"
#include "effect/jeffect.h"
#include "scene/jscene.h"
#include "support/fakes.h"
#include "support/temp_folder.h"
#include "support/writers/effect_writers.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

namespace effect_test {

using test_support::kSampleBillRecord;
using test_support::kSampleContainRecord;

class TestScene : public JScene {
public:
    TestScene() { m_nSceneID = kSceneLogin; }
    int OnControlEvent(int, int) override { return 0; }
};

class EffectStore : public testing::Test {
protected:
    void SetUp() override {
        g_nCharacterSlots = 8;
        ASSERT_TRUE(test_support::WriteEffectTables(folder.Path(), false));
        scene = std::make_unique<TestScene>();
        g_pCurrentScene.store(scene.get());
        effects = std::make_unique<EffectManager>();
    }
    void TearDown() override {
        effects.reset();
        g_pCurrentScene.store(nullptr);
        scene.reset();
        g_nCharacterSlots = 210;
    }
    // A started effect of the group: live, with the given priority.
    JEffect* Start(int group, int8_t priority = 0, int32_t* handle = nullptr) {
        int32_t taken = -1;
        JEffect* effect = effects->AcquireEffect(group, &taken, priority);
        if (effect == nullptr) return nullptr;
        effect->m_nPoolIndex = taken;
        effect->m_nDefIndex = 1;
        effect->m_bFree = 0;
        if (handle != nullptr) *handle = taken;
        return effect;
    }
    int LiveCount() const {
        int live = 0;
        for (int i = 0; i < kEffectPoolSize; ++i) live += effects->m_pEffects[i]->m_bFree ? 0 : 1;
        return live;
    }

    test_support::TempProgramFolder folder;
    std::unique_ptr<TestScene> scene;
    std::unique_ptr<EffectManager> effects;
};

}  // namespace effect_test
