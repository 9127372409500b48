// The in-game scene on the scene manager of the scene tests, with a one-slot characters' container
// that records its clearing.
#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "base/deploy_settings.h"
#include "base/login_state.h"
#include "field/core/field_scene.h"
#include "scene/scene_fixture.h"
#include "support/writers/table_writers.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

namespace field_core_test {

using test_support::Trace;

// Records the facing it is asked to turn to.
class TurningHuman : public JHuman {
public:
    void SetTargetAngle(float fAngle) override { target_angle = fAngle; }
    float target_angle = 0;
};

// One slot, found near any point unless `full`.
class OneSlotHumans : public JHumanContainer {
public:
    explicit OneSlotHumans(Trace& trace) : trace_(trace) {}
    void Clear() override { trace_.push_back("Clear"); }
    int FindFreeSlot(float, float) override { return full ? -1 : 0; }
    JHuman* GetHuman(int nIndex) override { return nIndex == 0 ? &human : nullptr; }
    TurningHuman human;
    bool full = false;

private:
    Trace& trace_;
};

// The in-game scene without the B layer's share of the interface, for the tests of the earlier
// builders: the B layer gives the head-up display its own form over theirs.
class SceneBeforeBLayer : public JFieldScene {
public:
    void InitUIB() override {}
};

class FieldCoreTest : public scene_test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        DeploySettings().Clear();
        test_support::UseSampleKeys();
        g_nAccountNumber = 0;
        LoginAccountName[0] = '\0';
        CurrentChannelIndex = 0;
        g_nSelectedSlot = 0;
        g_nServerGroup = 0;
        OwnCharacterId = 0;
    }
    void TearDown() override {
        delete app.m_pObjectManager;
        app.m_pObjectManager = nullptr;
        DeploySettings().Clear();
        g_nAccountNumber = 0;
        LoginAccountName[0] = '\0';
        CurrentChannelIndex = 0;
        SceneFixture::TearDown();
    }
    JScene* MakeScene(int state) override {
        if (state != kSceneField) return frame_test::AppFixture::MakeScene(state);
        JFieldScene* world = without_b_layer ? new SceneBeforeBLayer : new JFieldScene;
        delete world->m_pHumanContainer;
        humans = new OneSlotHumans(trace);
        humans->full = no_free_slot;
        world->m_pHumanContainer = humans;
        return world;
    }
    // Enters the world through the scene manager: the scene is made, made current and initialised.
    JFieldScene& Enter() {
        app.m_pObjectManager->SetCurrentState(kSceneField, 0, 0);
        return World();
    }
    // What the own character and the characters' container recorded (the recording scenes'
    // lines, named "scene.operation", left out).
    std::vector<std::string> HumanTrace() const {
        std::vector<std::string> lines;
        for (const std::string& line : trace) {
            if (line.find('.') == std::string::npos) lines.push_back(line);
        }
        return lines;
    }
    JFieldScene& World() { return *dynamic_cast<JFieldScene*>(g_pCurrentScene.load()); }
    CharacterRecord& Record() { return app.m_pObjectManager->m_CharacterRecord; }
    void WriteBytes(std::string_view path, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(Write(path, bytes));
    }

    OneSlotHumans* humans = nullptr;
    bool no_free_slot = false;
    // The scene made builds its interface without the B layer's share.
    bool without_b_layer = false;
};

}  // namespace field_core_test
