// The world scene entered through the scene manager, with the real effect pool, characters the test
// adds (found by id; the first is the own character) and a ground at a height the test sets, for the
// tests of the hit queue, the flights, the positioned effects, the paths and the ambience.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "data/skill_record.h"
#include "effect/effect_manager.h"
#include "effect/jeffect.h"
#include "field_core_fixture.h"
#include "support/skin_model_fake.h"
#include "world/mesh_manager.h"

namespace field_core_test {

class GroundWorld : public JFieldScene {
public:
    float GetHeight(float, float, JGround**, int, int) override { return ground; }
    float ground = 0;
};

// The test's characters; slot 0 is the one the world takes for its own.
class TestHumans : public JHumanContainer {
public:
    int FindFreeSlot(float, float) override { return 0; }
    void Clear() override {}
    JHuman* GetHuman(int nIndex) override {
        return nIndex >= 0 && nIndex < static_cast<int>(list.size()) ? list[nIndex] : nullptr;
    }
    int FindIndexById(int nId) override {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i]->m_nId == nId) return static_cast<int>(i);
        }
        return -1;
    }
    std::vector<JHuman*> list;
};

class WorldEffectsTest : public FieldCoreTest {
protected:
    void SetUp() override {
        FieldCoreTest::SetUp();
        effects = std::make_unique<EffectManager>();
        own = Add(5, 0, 0);
        OwnCharacterId = 5;
        world = dynamic_cast<GroundWorld*>(&Enter());
        ASSERT_NE(world, nullptr);
        ASSERT_EQ(world->m_pMyHuman, own);
        own->m_nId = 5;
        now = Tick(0);
    }
    void TearDown() override {
        FieldCoreTest::TearDown();
        people.clear();
        effects.reset();
        std::memset(g_SkillData, 0, sizeof(g_SkillData));
        for (int kind : used_kinds) g_SkinKinds[kind] = SkinKind{};
        g_nShakeSkill = 0;
        g_dwShakeStart = 0;
    }
    JScene* MakeScene(int state) override {
        if (state != kSceneField) return FieldCoreTest::MakeScene(state);
        auto* scene = new GroundWorld;
        delete scene->m_pHumanContainer;
        characters = new TestHumans;
        characters->list = list;
        scene->m_pHumanContainer = characters;
        return scene;
    }

    // A character of id `id` at (x, 0, z), skin type 0, known to the world's container.
    JHuman* Add(int id, float x, float z) {
        people.push_back(std::make_unique<JHuman>(0));
        JHuman* human = people.back().get();
        human->m_nId = id;
        human->m_fX = x;
        human->m_fZ = z;
        list.push_back(human);
        if (characters != nullptr) characters->list = list;
        return human;
    }
    // Gives the character a finished model of skin type `kind` playing animation `animation`, whose
    // data names the hits at these frames; one frame lasts 40 ms. Returns the game time the motion
    // started at.
    DWORD GiveModel(JHuman& human, int kind, int animation, std::vector<uint32_t> frames) {
        human.m_sSkinType = static_cast<int16_t>(kind);
        auto model = test_support::FakeSkinModel(kind, {{0, 0, 0}});
        model->m_nMotion = animation;
        model->m_wFrameTime = 20;
        model->m_cTicksPerKey = 2;
        model->m_dwStartTime = now + static_cast<DWORD>(model->PhaseOffset());
        delete human.m_pSkinModel;
        human.m_pSkinModel = model.release();
        SkinKind& data = g_SkinKinds[kind];
        data.dwAniValue[animation] = static_cast<uint32_t>(frames.size());
        for (size_t j = 0; j < frames.size() && j < kEventsPerAnimation; ++j)
            data.Events[animation][j].dwValue = frames[j];
        used_kinds.push_back(kind);
        return now;
    }
    // Moves the clock on and returns the new game time.
    DWORD Advance(uint32_t ms) { return now = Tick(ms); }
    SkillRecord& Skill(int id) { return g_SkillData[id]; }
    EffectTables& Tables() { return *effects->m_pTables; }
    // Definition `id` of parts (letter, record, point, second point).
    struct Part {
        char letter;
        int16_t index;
        uint8_t point;
        uint8_t second;
    };
    void Define(int id, std::vector<Part> parts) {
        EffectDefinition& d = Tables().SkillEffect[id];
        d = {};
        int n = 0;
        for (const Part& p : parts) {
            d.cPartKind[n] = p.letter;
            d.sPartIndex[n] = p.index;
            d.byAttachPoint[n] = p.point;
            d.bySecondAttachPoint[n] = p.second;
            ++n;
        }
    }
    JEffect* Effect(int handle) const { return effects->GetEffect(handle); }
    int LiveCount() const {
        int live = 0;
        for (int i = 0; i < kEffectPoolSize; ++i) live += effects->m_pEffects[i]->m_bFree ? 0 : 1;
        return live;
    }
    // Which pool entries are live, and the live ones that were not before, in pool order.
    std::vector<bool> Live() const {
        std::vector<bool> live(kEffectPoolSize);
        for (int i = 0; i < kEffectPoolSize; ++i) live[i] = !effects->m_pEffects[i]->m_bFree;
        return live;
    }
    std::vector<JEffect*> Started(const std::vector<bool>& before) const {
        std::vector<JEffect*> out;
        for (int i = 0; i < kEffectPoolSize; ++i) {
            if (!before[i] && !effects->m_pEffects[i]->m_bFree) out.push_back(effects->m_pEffects[i]);
        }
        return out;
    }
    // Takes every free entry of a pool group.
    void FillGroup(int group) {
        for (int i = 0; i < effects->GroupCount(group); ++i) {
            if (JEffect* e = effects->AcquireEffect(group, nullptr, 127)) e->m_bFree = 0;
        }
    }

    std::unique_ptr<EffectManager> effects;
    std::vector<std::unique_ptr<JHuman>> people;
    std::vector<JHuman*> list;
    std::vector<int> used_kinds;
    TestHumans* characters = nullptr;
    GroundWorld* world = nullptr;
    JHuman* own = nullptr;
    DWORD now = 0;
};

}  // namespace field_core_test
