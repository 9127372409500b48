#include "ui/control_host.h"

#include <atomic>

#include "ui/scene_ids.h"

namespace {

class NoScene final : public IControlScene {
public:
    SControlContainer* ControlContainer() const override { return nullptr; }
    SControl* ImeIndicator() const override { return nullptr; }
    int SceneId() const override { return kSceneNone; }
    bool HasOwnCharacter() const override { return false; }
    IWorldControls* WorldControls() const override { return nullptr; }
    IWorldGuide* WorldGuide() const override { return nullptr; }
};

class NoApplication final : public IControlApplication {
public:
    int SceneState() const override { return kSceneNone; }
    const uint8_t* TrackedQuests() const override { return nullptr; }
    int TitleCondition3() const override { return 0; }
    const SkillCooldownDisplay* SkillCooldowns() const override { return nullptr; }
    bool NameSlot(int, const char**, int32_t*) const override { return false; }
    IControlInput* Input() const override { return nullptr; }
    bool ScreenSize(int*, int*) const override { return false; }
};

NoScene g_NoScene;
NoApplication g_NoApplication;
// Set on the main thread; a loader thread may ask too.
constinit std::atomic<IControlScene*> g_pControlScene{&g_NoScene};
constinit std::atomic<IControlApplication*> g_pControlApplication{&g_NoApplication};

}  // namespace

IControlScene& ControlScene() {
    return *g_pControlScene.load();
}

IControlApplication& ControlApplication() {
    return *g_pControlApplication.load();
}

void SetControlScene(IControlScene* pScene) {
    g_pControlScene.store(pScene != nullptr ? pScene : &g_NoScene);
}

void SetControlApplication(IControlApplication* pApplication) {
    g_pControlApplication.store(pApplication != nullptr ? pApplication : &g_NoApplication);
}
